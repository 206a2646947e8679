// The run of dravoada: start-up, command line, the front end, the walk and
// the end of the run.
#pragma once

#include <cstdio>

// The whole run; returns the exit status (fatal paths end the process themselves).
int instr_main(int argc, char** argv);
// True for -VERSION or an abbreviation of it down to -V, in any letter case.
bool is_version_word(const char* text);
// Writes the banner lines, each between the prefix and the suffix.
void banner_write(std::FILE* stream, const char* prefix, const char* suffix);
