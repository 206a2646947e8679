// The tags writer: one tags line for every subprogram, package, task,
// protected unit, entry and declare block of an Ada source.
#pragma once

#include <cstdio>
#include <string>

// Analyses one source and writes its tags lines; returns the number of
// syntax errors met. `report` prints each error on standard error.
int marks_write_file(std::FILE* input, const std::string& file_name, bool ada83, bool report, std::FILE* tags);
// Runs adamarks over its arguments and returns the exit status.
int marks_run(int argc, char** argv);
