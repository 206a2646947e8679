// linemend's filter: the scanner and the actions of its three patterns.
#pragma once

#include <cstddef>
#include <cstdio>

// Where the scanner writes, and whether marker lines lose what follows the file name.
struct LinemendScan {
  FILE* out;
  bool strip;
};

// Copies `in` to `out`, every line marker rewritten as a #line directive; 0
// when done, -1 when the input could not be read (a folder, a read error) or
// the scanner could not grow its buffer.
int linemend_filter(FILE* in, FILE* out, bool strip);
// Writes the #line directive of a marker line.
void linemend_marker(LinemendScan* scan, const char* text, std::size_t length);
// Copies matched text unchanged.
void linemend_copy(LinemendScan* scan, const char* text, std::size_t length);
// The scanner's own failure (input unreadable, buffer cannot grow): throws
// LinemendScanFailed, which linemend_filter turns into its result.
[[noreturn]] void linemend_scanner_failed(const char* message);
// What linemend_scanner_failed throws.
struct LinemendScanFailed {
  const char* message;
};
