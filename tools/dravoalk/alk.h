// The link-file builder: for every Ada source of a list of directories, a
// header line with its path and time and a line for each library unit.
#pragma once

#include <string>
#include <vector>

// A file recorded in an earlier link file: its header and unit lines.
struct AlkOldRecord {
  std::string path;
  long long time = 0;
  std::vector<std::string> unit_lines;  // each with its newline
};

// Reads the records of a link file; lines before the first header are ignored.
std::vector<AlkOldRecord> alk_read_link_file(const std::string& name);
// The path of `target` as seen from `base` (both absolute), "." when equal.
std::string alk_relative_path(const std::string& base, const std::string& target);
// The header path of a file of a directory text.
std::string alk_header_path(const std::string& directory, const std::string& file);
// Runs dravoalk over its arguments and returns the exit status.
int alk_run(int argc, char** argv);
