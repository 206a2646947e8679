// The instrumentation step of dravocc1: runs the probe inserter over the
// parsed source and writes the instrumented file and the coverage
// description files.
#pragma once

#include <cstdio>

struct CNode;
struct Cc1Options;
struct SrcPos;

// Writes the instrumented file <instr> and the description files for the parsed translation unit.
void InstrFile(CNode* translation_unit, Cc1Options* options);
// Writes the header texts (macro definitions and declarations) of the instrumented file.
void WriteInstrHeader(FILE* out, const SrcPos& end_of_unit);
// Writes one header text, or queues it at the "nothing before" place when the source has one.
void HeaderPut(FILE* out, const char* text);
// Keeps a copy of the instrumented file beside the source (-KEEP).
void KeepInstrumentedFile(const char* name, const char* dir, const char* instr);
