// Values of curve files: numbers, character literals, binary and hexadecimal
// values, ranges.
#include "reports/xrd/xrd.h"

#include <gtest/gtest.h>

namespace {

TEST(KvxValues, ConvertsEachFormOfValue) {
  struct Case {
    RodText in;
    bool unsigned_mode;
    const char* out;
  } cases[] = {
      {"0FFh", false, "255"},   {"0ffh", false, "0"},     {"101B", false, "5"},     {"'A'", false, "65"},
      {"'\\101'", false, "65"}, {"'\\377'", false, "-1"}, {"'\\377'", true, "255"}, {"'~'", false, "126"},
      {"'\\t'", false, "9"},    {"'\\''", false, "39"},   {"  -12", false, "-12"},  {"1.5e3", false, "1.5e3"},
      {"BAD ARRAY", false, "BAD ARRAY"}, {"hall", false, "0"},   {std::nullopt, false, "0"}, {"", false, "0"},
      // An escape far too long wraps around instead of overflowing.
      {"'\\77777777777'", true, "-1"},
  };
  for (const Case& c : cases) EXPECT_EQ(kvx_value(c.in, c.unsigned_mode), c.out) << c.in.value_or("(none)");
}

TEST(KvxValues, RangesAreNumericWhenBothPartsAre) {
  EXPECT_TRUE(kvx_numeric(RodText("1<=..<=5")));
  EXPECT_FALSE(kvx_numeric(RodText("1<=..<=x")));
  // A value ending just after its first "<=" is no range: its first character decides.
  EXPECT_NO_THROW(EXPECT_TRUE(kvx_numeric(RodText("1<="))));
  EXPECT_NO_THROW(EXPECT_FALSE(kvx_numeric(RodText("x<=."))));
  EXPECT_FALSE(kvx_numeric(RodText("\"hall\"")));
  EXPECT_TRUE(kvx_numeric(RodText("\\n")));
}

}  // namespace
