// The line, word and number readers and the rate rule.
#include "reports/coverage/listing.h"
#include "reports/coverage/run.h"
#include "reports/coverage/tests/support.h"

#include <gtest/gtest.h>

namespace {

using Words = std::vector<std::string>;

TEST(LineReader, CutsWordsAtBlanksAndStopsAtTheLineEnd) {
  struct Case {
    std::string line;
    Words words;
  } cases[] = {
      {"FD 12\n", {"FD", "12", "<none>"}},
      {"FD 12 \n", {"FD", "12", "", "<none>"}},
      {"TB   3  a\r\n", {"TB", "3", "a", "<none>"}},
      {"\n", {"", "<none>"}},
      {std::string("NT\0 1\n", 6), {"<none>"}},
      {std::string("\0NT\n", 4), {"<none>"}},
  };
  for (const Case& c : cases) EXPECT_EQ(words_of(c.line), c.words) << c.line;
}

TEST(LineReader, ReadsLongLinesWholeAndTakesALastLineWithoutEndAsTheEnd) {
  std::string longline = "NT \"" + std::string(5000, 'x') + "\"\n";
  ASSERT_NE(line_from(longline), nullptr);
  EXPECT_EQ(line_next_token(), std::string("NT"));
  auto quoted = line_next_quoted();
  ASSERT_TRUE(quoted);
  EXPECT_EQ(quoted->size(), 5002u);
  EXPECT_EQ(line_from("TB 3"), nullptr);
}

TEST(LineReader, ReadsQuotedTextsWithTheirEscapesUndone) {
  struct Case {
    std::string line;
    std::optional<std::string> quoted;
    std::string next_word;  // what the token reader gives after it
  } cases[] = {
      {"\"a b\" 3\n", "\"a b\"", "3"},
      {"\"say \\\"hi\\\"\" x\n", "\"say \"hi\"\"", "x"},
      {"\"back\\\\slash \\n\"\n", "\"back\\slash \\n\"", "<none>"},
      {"\"end\"\r\n", "\"end\"", ""},
      {"\"glued\"x\n", std::nullopt, "\"glued\"x"},
      {"\"open\n", std::nullopt, "\"open"},
      {"12 \"later\"\n", std::nullopt, "12"},
  };
  for (const Case& c : cases) {
    line_from(c.line);
    EXPECT_EQ(line_next_quoted(), c.quoted) << c.line;
    const char* w = line_next_token();
    EXPECT_EQ(w ? std::string(w) : std::string("<none>"), c.next_word) << c.line;
  }
}

TEST(NumberReader, ReadsReversedHexadecimalAndDecimalWords) {
  const QString file = QStringLiteral("t.tio");
  struct Hex {
    const char* word;
    uint32_t value;
  } hex[] = {{"0", 0}, {"a1", 26}, {"02", 32}, {"ffffffff", 0xFFFFFFFFu}, {"", 0}, {"1A", 0xA1}};
  for (const Hex& h : hex) EXPECT_EQ(read_rhex(h.word, file), h.value) << h.word;
  EXPECT_EQ(read_decimal("4294967295", file), 0xFFFFFFFFu);
  EXPECT_EQ(read_decimal("", file), 0u);
  for (uint32_t v : {0u, 26u, 32u, 4096u, 0xFFFFFFFFu}) EXPECT_EQ(read_rhex(rhex_image(v).c_str(), file), v);
  EXPECT_EQ(rhex_image(26), "a1");
  EXPECT_EQ(rhex_image(0), "0");
}

TEST(NumberReaderDeathTest, RefusesMalformedAndOversizedNumbers) {
  const QString file = QStringLiteral("f.fdc");
  EXPECT_EXIT(read_decimal("4294967296", file), testing::ExitedWithCode(7),
              "FATAL ERROR: Bad decimal number while reading file f.fdc");
  EXPECT_EXIT(read_decimal("12a", file), testing::ExitedWithCode(7), "Bad decimal number while reading file f.fdc");
  EXPECT_EXIT(read_decimal(nullptr, file), testing::ExitedWithCode(7), "Null pointer for value while reading file");
  EXPECT_EXIT(read_rhex("1g", file), testing::ExitedWithCode(7), "Bad hexadecimal number while reading file f.fdc");
  EXPECT_EXIT(read_rhex("123456789", file), testing::ExitedWithCode(7),
              "ERROR: Number overflow while reading file f.fdc\n.*FATAL ERROR: Maybe this Coverage Trace file has "
              "been generated using an older version");
  EXPECT_EXIT(read_rhex_time(nullptr, file), testing::ExitedWithCode(7), "Null pointer for time while reading file");
}

TEST(RateRule, NeverShowsCompleteOrNothingWhenItIsNot) {
  struct Case {
    uint32_t hits, total;
    const char* shown;
  } cases[] = {{1, 2001, "  0.1"},  {2000, 2001, " 99.9"}, {1, 2000, "  0.1"}, {1999, 2000, " 99.9"},
               {3, 4, " 75.0"},     {0, 5, "  0.0"},       {5, 5, "100.0"},   {1, 1999, "  0.1"},
               {1998, 1999, " 99.9"}, {0xFFFFFFFEu, 0xFFFFFFFFu, " 99.9"}};
  for (const Case& c : cases) {
    char text[16];
    std::snprintf(text, sizeof text, "%5.01f", cov_rate(c.hits, c.total));
    EXPECT_STREQ(text, c.shown) << c.hits << "/" << c.total;
  }
}

}  // namespace

namespace {

TEST(ListingName, ChangesTheExtensionOfTheLastComponentOnly) {
  struct Case {
    const char *path, *listing;
  } cases[] = {{"src/calc.c", "src/calc.lsc"},
               {"v1.2/Makefile", "v1.2/Makefile.lsc"},
               {"./calc", "./calc.lsc"},
               {"a.b/c.d.c", "a.b/c.d.lsc"}};
  for (const Case& c : cases) EXPECT_EQ(lst_change_extension(c.path, ".lsc"), c.listing);
}

}  // namespace
