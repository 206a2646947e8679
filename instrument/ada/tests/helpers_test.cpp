// The text helpers of the Ada instrumentor and the line and Halstead scanner.
#include "instrument/ada/instr.h"
#include "instrument/ada/metrics.h"

#include <gtest/gtest.h>

TEST(AdaHelpers, IdentifiersKeepLettersAndDigitsAfterALetter) {
  const std::pair<const char*, const char*> cases[] = {
      {"my-file.2.adb", "my_file_2_adb"}, {"12_ab", "ab"}, {"a..b", "a_b"}, {"123", ""}, {"_x_", "x"},
      {"my-unit.adb", "my_unit_adb"}};
  for (const auto& [text, ident] : cases) EXPECT_EQ(ident_from_text(text), ident) << text;
}

TEST(AdaHelpers, LetterCodesGiveTheLow16BitsHighNibbleFirst) {
  EXPECT_EQ(letter_code4_xor(0x1234, 0), "BCDE");
  EXPECT_EQ(letter_code4_xor(0xFFFF, 0), "PPPP");
  EXPECT_EQ(letter_code4_xor(0, 0), "AAAA");
  EXPECT_EQ(letter_code4_xor(0xF0F0, 0x0F0F), "PPPP");
}

TEST(AdaHelpers, HexDigitsAreWrittenLeastSignificantFirst) {
  EXPECT_EQ(hex_digits_reversed(0), "0");
  EXPECT_EQ(hex_digits_reversed(0x1a2b), "b2a1");
  EXPECT_EQ(hex_digits_reversed(0xFFFFFFFFu), "ffffffff");
}

TEST(AdaHelpers, ExcerptsDropCommentsAndFoldBlanks) {
  bool cut = false;
  std::string text = "A -- note\n   and B";
  EXPECT_EQ(source_excerpt(text, 0, static_cast<int>(text.size()) - 1, 1024, false, true, &cut), "A and B");
  EXPECT_FALSE(cut);
  std::string longer(60, 'x');
  std::string e = source_excerpt(longer, 0, 59, 20, false, true, &cut);
  EXPECT_TRUE(cut);
  EXPECT_EQ(e.size(), 19u);
  EXPECT_EQ(e.substr(16), "...");
  // A name of any length survives when the room allows it.
  std::string huge(5000, 'n');
  EXPECT_EQ(source_excerpt(huge, 0, 4999, 6000, false, true, &cut), huge);
}

TEST(AdaMetrics, CountsLinesAndHalsteadMeasures) {
  MetricsCounts m = metrics_count_text("procedure P is\nbegin\nnull;\nend P;\n", false);
  EXPECT_EQ(m.code, 4);
  EXPECT_EQ(m.total, 4);
  EXPECT_EQ(m.n1, 6);
  EXPECT_EQ(m.N1, 7);
  EXPECT_EQ(m.n2, 1);
  EXPECT_EQ(m.N2, 2);
}

TEST(AdaMetrics, ClassifiesMixedCommentAndEmptyLines) {
  MetricsCounts m = metrics_count_text("X := 1; -- set\nS := \"--\";\n  \t\n   -- only\nlast", false);
  EXPECT_EQ(m.mixed, 1);
  EXPECT_EQ(m.code, 1);
  EXPECT_EQ(m.empty, 1);
  EXPECT_EQ(m.comment, 1);
  EXPECT_EQ(m.total, 4);  // the last line has no line end
}

TEST(AdaMetrics, DistinguishesOperandsByCaseAndReservedWordsByNone) {
  MetricsCounts m = metrics_count_text("Count COUNT\nBEGIN begin\n", false);
  EXPECT_EQ(m.n2, 2);
  EXPECT_EQ(m.n1, 1);
  EXPECT_EQ(m.N1, 2);
  MetricsCounts lits = metrics_count_text("\"abc\" %abc% 1 2.5 16#FF#\n", false);
  EXPECT_EQ(lits.n2, 2);
  EXPECT_EQ(lits.N2, 5);
  EXPECT_EQ(metrics_count_text("tagged\n", true).n2, 1);
  EXPECT_EQ(metrics_count_text("tagged\n", false).n1, 1);
  MetricsCounts attr = metrics_count_text("X'First X'Range\n", false);
  EXPECT_EQ(attr.N1, 3);  // two ticks and RANGE
  EXPECT_EQ(attr.N2, 3);
}

TEST(AdaMetrics, AnUnreadableFileGivesNoCounts) {
  MetricsCounts m;
  m.code = 42;
  EXPECT_FALSE(metrics_count_file("/nonexistent/file.adb", false, &m));
  EXPECT_EQ(m.code, 42);
}
