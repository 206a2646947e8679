// The C++ virtual-tester generator and the writers of dvspreproCPP.
#pragma once

#include "scripts/system/prepro.h"
#include "scripts/system/writers.h"

// Writes the tester source (or, with a probe kind, the probe library); the
// test description and the static trace must have been written first.
void cgen_generate(const DvsWriterOptions& o, const SemModel& model);

// The options of a run's writers from what the driver hands over and the
// decoded command line; `tool` names the generator in the file headers.
// A -BUFSIZE beyond what the allocation allows is bounded with a warning.
DvsWriterOptions dvs_writer_options(const DvsGeneration& g, const char* tool);
// The largest trace buffer, in kilobytes, for an allocation (1 STACK).
int dvs_buffer_limit_kb(int allocation);

// Logs ("TDC", with a probe kind "_H_") and writes the test description.
void dvs_write_description(const DvsWriterOptions& o, const SemModel& model,
                           void (*log)(const char*, const std::string&));
// Logs ("TSF") and writes the static trace context.
void dvs_write_static_trace(const DvsWriterOptions& o, const SemModel& model,
                            void (*log)(const char*, const std::string&));

// The generator set of the C++ compiler (test description, static trace, source).
const DvsGenerator* dvs_cpp_generator();
