// The path trace: the branches each test went through, in trace order.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

struct ArgType;

// Reads the trace files again and writes the path trace of the selected tests and files.
void flow_generate(FILE* out, const std::vector<std::string>& trace_files, const ArgType& options, int language);
