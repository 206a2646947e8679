// Line and Halstead counts of an Ada source file, shared by the Ada
// instrumentor, the Ada template generator and the Ada metrics tool.
#pragma once

#include <cstdint>
#include <string>

// What the scanner counts in one file.
struct MetricsCounts {
  int32_t code = 0, comment = 0, mixed = 0, empty = 0, total = 0;
  int32_t n1 = 0, n2 = 0, N1 = 0, N2 = 0;
};

// Measures a file; false (counts untouched) when it cannot be read.
bool metrics_count_file(const std::string& path, bool ada83, MetricsCounts* counts);
// Measures a text held in memory.
MetricsCounts metrics_count_text(const std::string& text, bool ada83);
