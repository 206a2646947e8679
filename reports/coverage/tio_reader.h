// The coverage trace reader: reads the trace files test by test, marks the
// model and drives the report writers.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

struct ArgType;
struct alpha;
class QString;

// Reads every trace file in order and writes the text report (and the CIO
// file, the cleaned trace and the measures the options ask for).
void tio_run(FILE* report, const std::vector<std::string>& trace_files, const ArgType& options, int language);
// The position of a trace opcode in NT DT CO FT DC TP TA TB TE EI; 10 for any other word.
int tio_opcode(const char* word);
// Reads the rest of a `DT` line: its date text, or none.
alpha* tio_read_date(const QString& trace);
// Reads the rest of an `FT` line and the `DC` line that must follow it.
void tio_read_part(FILE* in, const QString& trace, uint32_t* key, uint32_t* checksum);
// Reads the rest of an `EI` line and warns about the runtime error it records.
void tio_runtime_error(const QString& trace);
