// The coverage description reader: sorts the command-line files into
// descriptions, loaded into the coverage model, and the others (traces).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct alpha;
class QString;

// Loads one file: its description sections join the model; a file whose first
// line is not a `VE` line is appended to `rejected`.
void fdc_load_file(const std::string& path, uint16_t requested, std::vector<std::string>* rejected);
// The next quoted text of the current line, unquoted and interned. With a field
// description the text is required (its absence or emptiness is fatal); without,
// both give none.
alpha* fdc_read_string(const char* field, const QString& path);
