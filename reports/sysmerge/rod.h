// The report data of dvsmerge: records read from the report data files,
// shaped into blocks and runs, merged over all testers and printed as the
// merged result description.
#pragma once

#include <cstdio>
#include <string>
#include <variant>
#include <vector>

namespace dvsmerge {

// One field: its text as written (quotes included), or a number.
using RodValue = std::variant<std::string, long long>;

// One record: its tag, type, field count and elements 1, 2, ... (fields, then id/num pairs).
struct RodRecord {
  std::string tag;
  int type = -1;
  int nfields = 0;
  std::vector<RodValue> elems;
  const RodValue& at(int k) const { return elems.at(k - 1); }
  RodValue& at(int k) { return elems.at(k - 1); }
};

// A record, a block (items: begin record first), a list of runs or one run.
struct RodElem {
  enum Kind { Record, Block, Runs, Run } kind = Record;
  RodRecord rec;
  std::vector<RodElem> items;
};

// The shaped report data of one file: head part, body, tail part.
struct RodTree {
  std::vector<RodElem> heads, body, tails;
  bool has_body = false;
};

// The type of a tag by its first two characters; throws ERRINTERN for others.
int rod_type_of_tag(const std::string& tag);

// The element that holds the time of a record type, 0 for none.
int rod_time_element(int type);

// Splits one line into its tag and quoted fields; throws UNEXPTEOF on an open quote.
RodRecord rod_parse_line(const std::string& line);

// Reads a report data file and shapes it; the first line goes to `first`.
RodTree rod_load_file(const std::string& path, int id, bool timed, RodRecord& first);

// Adds the file description record of a report data file behind the first "IE".
void rod_add_file_info(RodTree& tree, const std::string& path, int id);

// Merges a file's tree into the merged tree (empty at first).
void rod_merge(RodTree& merged, RodTree&& file, bool timed);

// Brings the new tree's clock onto the merged tree's (`timed`: trees shaped
// for the merge by time, which hold no run records).
void rod_synchronise(RodTree& merged, RodTree& file, bool timed);

// Numbers equal instance names: "Pump", "Pump 2", "Pump 3".
void rod_number_duplicates(RodTree& merged);

// Writes the record lines of the merged tree.
void rod_print_tree(std::FILE* out, const RodTree& merged);

// The 16-bit checksum of a file's content (reflected polynomial 0x1021, initial 0).
unsigned rod_crc16(const std::string& data);

}  // namespace dvsmerge
