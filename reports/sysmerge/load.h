// dvsload: loads the report data files of several virtual-tester runs and
// prints their scenarios, messages and printed values side by side.
#pragma once

#include "reports/sysmerge/arblod.h"

#include <string>
#include <vector>

namespace dvsload {

// What loading found wrong with the files (besides a file's syntax error).
struct LoadProblems {
  std::vector<std::string> unopened;  // files that could not be opened
  std::string not_report_data;        // the first file, when its header lacks "DVS_"
  std::vector<std::string> rejected;  // files whose lines do not parse
};

// The parsed elements of one open file, as column `num_rod`; false on a syntax error.
bool load_parse(FILE* in, int num_rod, ElementList& out);
// Loads the files in order and merges their elements into one list.
ElementList load_rod_files(const std::vector<std::string>& names, LoadProblems& problems);

// The program: command line, start lines, loading and the table.
int load_main(int argc, char** argv);

}  // namespace dvsload
