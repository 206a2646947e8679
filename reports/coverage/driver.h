// The run of dravocov: start-up, command line, descriptions, then the
// report, the listings and the path trace in that order.
#pragma once

#include <cstdio>

// The whole run; returns the exit status (fatal paths end the process themselves).
int covreport_main(int argc, char** argv);
// Writes the five lines of the version banner, each between prefix and suffix.
void covreport_print_version(FILE* stream, const char* prefix, const char* suffix);
// Exit status of a run that completed but reported errors or unusable inputs.
constexpr int COVREPORT_STATUS_ERRORS = 5;
