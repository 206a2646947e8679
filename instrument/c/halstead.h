// Halstead base counts and layout of a source file as written on disk: line
// classes, comments, the spans of comments and directives and the
// conditional regions, gathered in one scan for the annotated structure.
#pragma once

#include "instrument/c/active_lines.h"

#include <cstdint>
#include <string>
#include <string_view>

// The counts of one scan, in the order the annotated structure prints them.
struct HalsteadCounts {
  uint32_t distinct_operators = 0;
  uint32_t distinct_operands = 0;
  uint32_t total_operators = 0;
  uint32_t total_operands = 0;
  uint32_t lines = 0;
  uint32_t code_lines = 0;      // code and no comment
  uint32_t mixed_lines = 0;     // code and a comment
  uint32_t comment_lines = 0;   // no code, not blank
  uint32_t blank_lines = 0;     // blanks and tabs only
  uint32_t comments = 0;
};

// Scans a source file; spans get the comments and directives ([begin, end)
// offsets over the text with its line ends read as one character), regions
// the #if ... #endif regions. An unreadable file is an internal error; an
// unmatched #elif, #else or #endif ends the run after the scan. The text
// read is handed to `text` when given (as read_text_file reads it).
void halstead_compute(const char* path, HalsteadCounts* counts, span_list* spans, ifdef_region_list* regions,
                      std::string* text = nullptr);
// The same scan over a text; `path` names it in messages.
void halstead_scan_text(std::string_view text, const std::string& path, HalsteadCounts* counts, span_list* spans,
                        ifdef_region_list* regions);
// A text file as the scans read it: every "\r\n" read as "\n".
bool read_text_file(const char* path, std::string* text);
