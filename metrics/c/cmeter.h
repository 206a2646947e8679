// The C metrics tool cmeter1: measures every function definition of
// preprocessed C files (cyclomatic number, statements, nesting) and the
// line and Halstead counts of the sources they came from, and writes one
// metrics file per source file.
#pragma once

#include "templates/metfile/metfile.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct CNode;

// What the command line asks for.
struct CmeterArgs {
  std::vector<std::string> files;          // preprocessed files, in command-line order
  std::optional<std::string> metrics_dir;  // none: beside each source file
  std::vector<std::string> restrictions;   // normalised entries; empty: no restriction
};

// A kept metrics record and the number that tells apart the records of one
// source measured differently in several units (0 for the first).
struct CmeterRecord {
  std::unique_ptr<MetFile> file;
  int duplicate = 0;
};

// The records of a run, newest first.
using CmeterRunList = std::vector<CmeterRecord>;

// The statements of a function and the deepest nesting level reached.
struct CmeterCounts {
  int32_t statements = 0;
  int32_t deepest = 0;
};

// Decodes the command line (response files first); false after the decoder
// reported an error. Opens the studio log when -STUDIO_LOG is given.
bool cmeter1_parse_args(int argc, char** argv, CmeterArgs* args);
// True when a path neither starts with '/' or '\' nor has ':' as its second character.
bool path_is_relative(std::string_view path);
// A restriction entry of a -RESTRICT_METRICS value: absolute and normalised;
// a directory (existing or not) ends with '/', an existing file does not.
std::string cmeter1_restriction_entry(const std::string& value);
// True when the list is empty or one entry admits the path: a directory
// entry every path below it, a file entry that file alone.
bool cmeter1_restrict_match(const std::vector<std::string>& restrictions, std::string_view path);
// Counts the statements below `node` (the node included) whose level starts at `level`.
void cmeter1_count_statements(const CNode* node, CmeterCounts* counts, int32_t level);
// Adds the FUNCTION item of a definition, with VG, Statements and NestedLevel, to a record.
void cmeter1_measure_function(const CNode* definition, MetFile* record);
// Measures the definitions of one unit's tree that the restrictions admit,
// counts the lines and Halstead measures of their sources and merges the
// records into the run list.
void cmeter1_measure_unit(const CNode* tree, CmeterRunList* run, const std::vector<std::string>& restrictions);
// The metrics file of a record: the directory (none: the source's own), the
// file name, "#k" for a duplicate k above 0, then ".met".
std::string cmeter1_target(const std::optional<std::string>& metrics_dir, const CmeterRecord& record);
// Writes every record, newest first, and notes each file in the studio log.
void cmeter1_write_all(const std::optional<std::string>& metrics_dir, CmeterRunList* run);
// The whole run of cmeter1; returns the exit status (fatal paths end the process).
int cmeter1_main(int argc, char** argv);
