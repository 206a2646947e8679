// The ident-marker scanner of `what`: finds "@(#)" in a stream of bytes and
// gives the text after each marker, up to a NUL, newline or carriage return.
#pragma once

#include <cstddef>
#include <string>

// Scans one file's bytes, fed in blocks of any size; a marker or its text
// may straddle two blocks.
class WhatScanner {
 public:
  // Each marker found appends a tab, its text and a newline to `out`.
  explicit WhatScanner(std::string* out) : out_(out) {}
  // Scans the next block of the file.
  void feed(const char* data, std::size_t size);
  // The end of the file: a text still being copied ends there.
  void finish();

 private:
  static constexpr int kCopying = 4;
  int matched_ = 0;  // bytes of the marker seen so far, or kCopying after a whole one
  std::string* out_;
};
