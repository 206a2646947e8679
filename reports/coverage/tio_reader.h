// The coverage trace reader: reads the trace files test by test, marks the
// model and drives the report writers.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

struct ArgType;

// Reads every trace file in order and writes the text report (and the CIO
// file, the cleaned trace and the measures the options ask for).
void tio_run(FILE* report, const std::vector<std::string>& trace_files, const ArgType& options, int language);
// The position of a trace opcode in NT DT CO FT DC TP TA TB TE EI; 10 for any other word.
int tio_opcode(const char* word);
// The explanation of a runtime error code of an `EI` line.
const char* tio_error_text(uint32_t code);
