// Active lines of the instrumented sources: which lines of which source file
// reached the compiler, their sum (part of the description files'
// checksums), and the spans and conditional regions of a source file.
#pragma once

#include <cstdint>
#include <vector>

struct alpha;

// The active lines of one source file: pairs (b, e) standing for lines b+1 to e.
struct valid_file {
  alpha* file;
  alpha* dir;
  std::vector<uint32_t> ranges;
  uint32_t sum;  // sum of every line number marked, wrapping at 32 bits
};

// Makes (file, dir) current, creating its record, and marks the line.
void valid_file_line(alpha* file, alpha* dir, uint32_t line);
// Marks a line of the current record.
void ValidLine(uint32_t line);
// The record of (file, dir), or nullptr.
valid_file* valid_file_find(alpha* file, alpha* dir);
// The sum of the marked lines of (file, dir); 0 without a record.
uint32_t valid_lines_sum(alpha* file, alpha* dir);
// Forgets every record.
void valid_files_free();

// Character spans of comments and directive lines of a source file (both ends included).
struct span {
  long begin;
  long end;
};
using span_list = std::vector<span>;
void span_list_add(span_list* list, long begin, long end);
void span_list_free(span_list* list);

// A conditional region of a source file: from its opening #if, #ifdef, #ifndef,
// #elif or #else to the directive that closes it (0 while open).
struct ifdef_region {
  bool active;
  uint32_t first_line;
  uint32_t last_line;
};
using ifdef_region_list = std::vector<ifdef_region>;
// Appends a region (inactive); returns its index.
std::size_t ifdef_region_add(ifdef_region_list* list, uint32_t first_line, uint32_t last_line);
// Marks active the regions of (file, dir) that hold at least one active line.
void SetIfdefs(ifdef_region_list* regions, alpha* file, alpha* dir);
// From the region at `from` on, the first inactive region starting at or after
// the line; the list's size when there is none.
std::size_t ifdef_next_inactive(const ifdef_region_list& regions, std::size_t from, uint32_t line);
void ifdef_regions_free(ifdef_region_list* list);
