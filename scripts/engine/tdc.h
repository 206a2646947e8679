// The test description (.tdc) of a compilation: its framed head, the
// record writer with the "&" continuation of long records, and the item number.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Creates the description file (under a temporary name) and writes the framed head.
bool ptu_tdc_open(const std::string& name, const std::string& echo, const std::string& date);
// Writes one record line unless description records are suspended (switch 5).
void ptu_tdc_write(std::string_view line);
// Writes a V or A record, continuing it on "&" lines beyond 132 characters.
void ptu_tdc_write_long(std::string_view line);
// Closes the file; `remove` drops it (errors were counted).
void ptu_tdc_close(bool remove);
bool ptu_tdc_is_open();
// The base name of E6 and E4 (no directory, cut at the first ".") and the
// version of E5 (its last three characters when longer than three and the
// first two of them are digits).
void ptu_base_name_and_version(std::string_view path, std::string& name, std::string& version);
// The lines a record is written as: 132 characters, then "&"-prefixed rests.
std::vector<std::string> ptu_tdc_pieces(std::string_view line);

// The item number shared by every numbered record of the run (from 1).
int ptu_item_number();
// Returns the current item number and advances it.
int ptu_next_item();
void ptu_set_item_number(int n);
