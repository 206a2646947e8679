// The marker scanner fed in blocks: a marker or its text cut at any point
// between two blocks gives what the whole file gives at once.
#include "tools/what/scanner.h"

#include <gtest/gtest.h>

namespace {

std::string scan_in_blocks(const std::string& bytes, std::size_t block) {
  std::string out;
  WhatScanner scanner(&out);
  for (std::size_t i = 0; i < bytes.size(); i += block) scanner.feed(bytes.data() + i, std::min(block, bytes.size() - i));
  scanner.finish();
  return out;
}

TEST(WhatScanner, GivesTheSameTextsWhereverTheBlocksEnd) {
  static const char bytes[] = "a@(#)one\0@@(#)two\r@(#)three @(#)four\n@(#@(#)five\n@(#";
  const std::string file(bytes, sizeof bytes - 1);
  const std::string whole = "\tone\n\ttwo\n\tthree @(#)four\n\tfive\n";
  ASSERT_EQ(scan_in_blocks(file, file.size()), whole);
  for (std::size_t block = 1; block < file.size(); ++block) EXPECT_EQ(scan_in_blocks(file, block), whole) << block;
}

TEST(WhatScanner, EndsATextAtTheEndOfTheFile) {
  EXPECT_EQ(scan_in_blocks("x@(#)", 2), "\t\n");
  EXPECT_EQ(scan_in_blocks("x@(#)tail", 3), "\ttail\n");
  EXPECT_EQ(scan_in_blocks("no marker @(# @( @", 4), "");
}

}  // namespace
