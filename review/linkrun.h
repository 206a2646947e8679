// The code-review linker's command line and run: the object files read into
// one link model, the link checks, and the report or the cross-reference file.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the command line asks of the run.
struct RevlinkSettings {
  std::optional<std::string> report;  // -CRC=
  std::optional<std::string> xref;    // -XREF=
  std::optional<std::string> rule;    // -RULE=
  std::vector<std::string> objects;   // the object files, in order
  bool test = false;                  // -TEST
};

// Decodes the command line (response files expanded); false after the
// decoder reported an error.
bool revlink_parse_args(int argc, char** argv, RevlinkSettings& settings);
// The values of one word: separated by the no-break space character (U+00A0).
std::vector<std::string> revlink_split_word(std::string_view word);
// True when `path` ends with the extension of a C or C++ source or header (any letter case).
bool is_source_extension(std::string_view path);
// The program: the exit status of the run.
int revlink_main(int argc, char** argv);
