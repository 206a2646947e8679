// Tests of the text library: hash codes, quote-aware searching and
// splitting, blanks, number images, display formats and concatenation.
#include "foundation/messages.h"
#include "foundation/textlib.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

namespace {

// Counts the errors reported while `f` runs.
template <class F>
int errors_during(F f) {
  const int before = err_get_error_count();
  f();
  return err_get_error_count() - before;
}

TEST(HashCode, MatchesKnownValuesAndStaysInRange) {
  EXPECT_EQ(hash_code(""), 128);
  EXPECT_EQ(hash_code("a"), 2055);
  EXPECT_EQ(hash_code("abc"), 3804);
  std::mt19937 rng(7);
  for (int i = 0; i < 2000; ++i) {
    std::string text(rng() % 40, '\0');
    for (char& c : text) c = char(rng() % 256);
    const int h = hash_code(text);
    EXPECT_GE(h, 0);
    EXPECT_LT(h, HASH_BUCKETS);
  }
}

TEST(Searching, IndexFindsPatternsAsSpecified) {
  EXPECT_EQ(str_index("", ""), -1);
  EXPECT_EQ(str_index("x", ""), 0);
  EXPECT_EQ(str_index("abcabc", "ca"), 2);
  EXPECT_EQ(str_index("abc", "abcd"), -1);
  EXPECT_EQ(str_index_nocase("Hello", "LL"), 2);
  EXPECT_EQ(str_compare_null(nullptr, "a"), -1);
  EXPECT_EQ(str_compare_null("ab", "ab"), 0);
  EXPECT_EQ(str_compare_null("a\x80", "a"), -128);  // characters are signed
}

struct UnquotedCase {
  const char* text;
  const char* pattern;
  int lang;
  int expected;
};

TEST(Searching, IndexUnquotedSkipsLiteralsOfEachLanguage) {
  const UnquotedCase cases[] = {
      {"x = \"a;b\"; y", ";", LANG_CPP, 9},
      {"s = \"a\\\";b\"; t", ";", LANG_C, 11},       // escaped quote does not end the string
      {"x := A'Length -- c", "--", LANG_ADA, 14},    // attribute mark opens nothing
      {"c := '-'; -- c", "-", LANG_ADA, 10},         // character literal of the minus sign
      {"c = '\\''; d", ";", LANG_C, 8},              // escaped apostrophe literal as one unit
      {"\"only\"", "o", LANG_C, -1},
  };
  for (const UnquotedCase& c : cases)
    EXPECT_EQ(str_index_unquoted(c.text, c.pattern, c.lang), c.expected) << c.text;
}

TEST(Blanks, SqueezeKeepsOneBlankBetweenWordsAndLiteralsWhole) {
  std::string out;
  EXPECT_EQ(str_squeeze_blanks("int   x = y ;", out, LANG_CPP), "int x=y;");
  EXPECT_EQ(str_squeeze_blanks("s = \"a  b\" ;", out, LANG_CPP), "s=\"a  b\";");
  // An even run of backslashes escapes nothing: the quote ends the string.
  EXPECT_EQ(str_squeeze_blanks("\"a\\\\\" + b", out, LANG_C), "\"a\\\\\"+b");
  EXPECT_EQ(str_squeeze_blanks("x\t  y", out, LANG_C), "x y");
}

TEST(Blanks, TrimCollapseStripAndTabs) {
  std::string out = "  in place\t";
  EXPECT_EQ(str_trim(out, out), "in place");
  EXPECT_EQ(str_collapse_blanks("  a \t b  c ", out, 1), "A B C");
  EXPECT_EQ(str_strip_blanks("f ( a b ) $x y", out, 0, 0), "f(a b )xy");
  EXPECT_EQ(str_strip_blanks("( $a )", out, 1, 1), "($A )");
  EXPECT_EQ(str_tabs_to_blanks("a\tb", out, 1), "A B");
  int first = 0, length = 0;
  EXPECT_EQ(str_trim_bounds("  ab c  ", first, length), "ab c  ");
  EXPECT_EQ(first, 2);
  EXPECT_EQ(length, 4);
}

TEST(Case, UpperUnquotedLeavesLiteralsAlone) {
  std::string text = "put \"abc\" 'x' to y";
  str_upper_unquoted(text, LANG_C);
  EXPECT_EQ(text, "PUT \"abc\" 'x' TO Y");
  text = "a'first + 'b'";
  str_upper_unquoted(text, LANG_ADA);
  EXPECT_EQ(text, "A'FIRST + 'b'");
}

TEST(Splitting, TopLevelSplitChecksNesting) {
  std::string head, tail;
  EXPECT_EQ(errors_during([&] { EXPECT_EQ(str_split_top_level("f(a,b), c", ",", head, tail, LANG_C), 1); }), 0);
  EXPECT_EQ(head, "f(a,b)");
  EXPECT_EQ(tail, " c");
  EXPECT_EQ(errors_during([&] { EXPECT_EQ(str_split_top_level("f(a", ",", head, tail, LANG_C), 0); }), 1);
  EXPECT_EQ(errors_during([&] { EXPECT_EQ(str_split_top_level("a)", ",", head, tail, LANG_C), 0); }), 1);
  EXPECT_EQ(head, "a");
  EXPECT_EQ(errors_during([&] { EXPECT_EQ(str_split_top_level("(a]", ",", head, tail, LANG_C), 0); }), 2);
  // Literals hide stop characters and brackets.
  str_split_top_level("\"a,(\", b", ",", head, tail, LANG_C);
  EXPECT_EQ(head, "\"a,(\"");
  str_split_top_level("'a\\',b', c", ",", head, tail, LANG_CPP);
  EXPECT_EQ(head, "'a\\',b'");
  // Ada: a qualified character literal, and "%" as a string quote.
  str_split_top_level("T'('x'),y", ",", head, tail, LANG_ADA);
  EXPECT_EQ(head, "T'('x')");
  EXPECT_EQ(tail, "y");
  str_split_top_level("x & %a,b%, c", ",", head, tail, LANG_ADA);
  EXPECT_EQ(head, "x & %a,b%");
  // Without a stop character the whole text is the head.
  EXPECT_EQ(str_split_top_level("  [1, 2]  ", ",", head, tail, LANG_C), 1);
  EXPECT_EQ(head, "[1, 2]");
  EXPECT_EQ(tail, "");
}

struct ListCase {
  const char* list;
  int n;
  int result;
  const char* item;
  int errors;
};

TEST(Splitting, ListItemTakesBracketedElements) {
  const ListCase cases[] = {
      {"[1, , 3]", 2, 1, "", 0},  {"[1,2,]", 3, 1, "", 0}, {"[1,2]", 3, 0, "2", 1},
      {"7", 5, 1, "7", 0},        {"", 1, 1, "", 0},       {"[ a , (b,c) ]", 2, 1, "(b,c)", 0},
      {"[x, 'y,z']", 2, 1, "'y,z'", 0},
  };
  for (const ListCase& c : cases) {
    std::string item = "stale";
    int result = -1;
    EXPECT_EQ(errors_during([&] { result = str_list_item(c.list, c.n, item, LANG_C); }), c.errors)
        << c.list;
    EXPECT_EQ(result, c.result) << c.list;
    EXPECT_EQ(item, c.item) << c.list;
  }
}

TEST(Splitting, SplitForWidthCutsAtTheLastBreakBeforeTheWidth) {
  std::string head, tail;
  EXPECT_EQ(str_split_for_width("aaaa,bbbb,cccc", "", ",", 10, LANG_RIRAD, head, tail), 1);
  EXPECT_EQ(head, "aaaa,bbbb,");
  EXPECT_EQ(tail, "cccc");
  EXPECT_EQ(str_split_for_width("aaaa,bbbb,cccc", "", ",", 3, LANG_RIRAD, head, tail), 1);
  EXPECT_EQ(head, "aaaa,");
  EXPECT_EQ(tail, "bbbb,cccc");
  // A break-before character stays with the tail; quoted ones do not count.
  EXPECT_EQ(str_split_for_width("dir/\"a/b\"/name", "/", "", 12, LANG_C, head, tail), 1);
  EXPECT_EQ(head, "dir/\"a/b\"");
  EXPECT_EQ(tail, "/name");
  EXPECT_EQ(str_split_for_width("abcdefgh", "", ",", 3, LANG_C, head, tail), 0);
  EXPECT_EQ(tail, "abcdefgh");
  EXPECT_EQ(str_split_for_width("short", "", ",", 10, LANG_C, head, tail), 1);
  EXPECT_EQ(head, "short");
}

TEST(Splitting, WordsSeparatorsAndComments) {
  std::string a, b;
  split_word("  open (x)", a, b);
  EXPECT_EQ(a, "OPEN");
  EXPECT_EQ(b, "(x)");
  split_word("(x)", a, b);
  EXPECT_EQ(a, "");
  EXPECT_EQ(b, "(x)");
  split_word("   ", a, b);
  EXPECT_EQ(a + b, "");
  EXPECT_EQ(str_split_at("key=value=2", "=", a, b), 1);
  EXPECT_EQ(a + "|" + b, "key|value=2");
  EXPECT_EQ(str_split_at("none", "=", a, b), 0);
  EXPECT_EQ(a + "|" + b, "|none");
  EXPECT_EQ(str_split_at_charset("abc;def", ";,", a, b), 1);
  EXPECT_EQ(a + "|" + b, "abc|;def");
  EXPECT_EQ(split_comment("s = \"a//b\"; // note", "//", a, b, 1), 1);
  EXPECT_EQ(a, "s = \"a//b\"; ");
  EXPECT_EQ(b, " note");
  EXPECT_EQ(split_comment("c := '-'; -- x", "--", a, b, 0), 1);
  EXPECT_EQ(a, "c := '-'; ");
  EXPECT_EQ(split_comment("x := y;", "--", a, b, 0), 0);
  EXPECT_EQ(a, "x := y;");
  EXPECT_EXIT(split_comment("x", "", a, b, 1), testing::ExitedWithCode(9), "split_comment");
}

TEST(Splitting, SkipToDelimiterPassesNestedBracketsAndLiterals) {
  const char* text = "f(a,b), c";
  EXPECT_EQ(str_skip_to_delimiter(text, ",", 1), text + 6);
  const char* c_text = "'a,b', \"x)\" )";
  EXPECT_EQ(str_skip_to_delimiter(c_text, ")", 1), c_text + 12);
  const char* ada_text = "%a,b%, c";
  EXPECT_EQ(str_skip_to_delimiter(ada_text, ",", 0), ada_text + 5);
  EXPECT_EQ(str_skip_to_delimiter("(a, b", ",", 1), nullptr);
  EXPECT_EQ(str_skip_to_delimiter("a; b", ",", 1), nullptr);
  EXPECT_EQ(str_skip_to_delimiter(nullptr, ",", 1), nullptr);
}

TEST(Replacing, ReplaceWordChangesWholeWordsOnly) {
  const struct {
    const char* text;
    const char* word;
    const char* by;
    const char* expected;
  } cases[] = {
      {"ab a ba", "a", "XY", "ab XY ba"},
      {"ABC ABC", "ABC", "X", "X X"},
      {"X", "X", "(X)", "(X)"},
      {"a_b a.b", "a", "z", "a_b z.b"},
  };
  for (const auto& c : cases) {
    std::string text = c.text;
    str_replace_word(text, c.word, c.by);
    EXPECT_EQ(text, c.expected) << c.text;
  }
}

TEST(Numbers, IntImageInEachFormat) {
  const struct {
    int value;
    int format;
    const char* expected;
  } cases[] = {
      {255, 0, "0FFH"}, {10, 0, "0AH"}, {5, 2, "101B"}, {-1, 0, "0FFFFFFFFH"},
      {-1, 2, "11111111B"}, {-256, 2, "1111111100000000B"}, {0, 1, "0"}, {-42, 1, "-42"},
      {-1, 1, "-1"}, {0, 0, "0H"}, {0, 2, "0B"}, {INT32_MIN, 1, "-2147483648"},
      {0x12345, 0, "12345H"},
  };
  std::string out;
  for (const auto& c : cases) EXPECT_EQ(int_image(c.value, c.format, 0, out), c.expected);
  EXPECT_EQ(u64_to_decimal(0, 0, out), "0");
  EXPECT_EQ(u64_to_decimal(0xFFFFFFFFu, 0xFFFFFFFFu, out), "18446744073709551615");
}

TEST(Numbers, DisplayFormatSuffixes) {
  const struct {
    const char* text;
    int result;
    int format;
    int size;
    int errors;
  } cases[] = {
      {"7", 1, 6, 0, 0},      {"12#H16", 1, 0, -16, 0}, {"12#U8", 1, 3, 8, 0},
      {"1.5#F", 1, 4, -6, 0}, {"1.5#E", 1, 5, -48, 0},  {"5#16", 1, 0, 0, 0},
      {"5#2", 1, 2, 0, 0},    {"5# d32 ", 1, 1, -32, 0}, {"5# d 32", 0, 1, 0, 1}, {"5#", 0, 6, 0, 0},
      {"5#162", 0, 6, 0, 1},  {"5#H12", 0, 0, 0, 1},    {"5#Hx", 0, 0, 0, 1},
      {"5#U2147483640", 1, 3, 2147483640, 0},            {"5#H99999999999", 0, 0, 0, 1},
  };
  for (const auto& c : cases) {
    std::string text = c.text;
    int format = -1, size = -1, result = -1;
    EXPECT_EQ(errors_during([&] { result = str_parse_display_format(text, format, size); }),
              c.errors)
        << c.text;
    EXPECT_EQ(result, c.result) << c.text;
    EXPECT_EQ(format, c.format) << c.text;
    EXPECT_EQ(size, c.size) << c.text;
  }
}

TEST(Copying, SubstringPadAndCopyEnd) {
  std::string out;
  EXPECT_EQ(str_substring("abcdef", 2, 3, out), "bcd");
  EXPECT_EQ(str_substring("abc", 2, 10, out), "bc");
  EXPECT_EQ(str_substring("abc", 9, 1, out), "");
  EXPECT_EQ(str_pad_right("abc", '.', 5, out), "abc..");
  EXPECT_EQ(str_pad_right("abcdef", '.', 4, out), "abcd");
  const char* src = "xyz";
  EXPECT_EQ(str_copy_end(src, out), src + 3);
  EXPECT_EQ(out, "xyz");
  EXPECT_EQ(str_copy_end(nullptr, out), nullptr);
  EXPECT_EQ(out, "");
  EXPECT_EQ(char_not_ident('$'), 0);
  EXPECT_EQ(char_not_ident('-'), 1);
}

TEST(Concatenation, StopsAtTheLimitAndRefusesTheDestinationAsSource) {
  msg_load_bibli_catalogue();
  static char buffer[TEXT_CONCAT_LIMIT + 16];
  EXPECT_STREQ(xstrcpy(buffer, "ab", "", "cd", nullptr), "abcd");
  EXPECT_STREQ(xstrcat(buffer, "ef", nullptr), "abcdef");
  const std::string full(TEXT_CONCAT_LIMIT, 'x');
  xstrcpy(buffer, full.c_str(), "more", nullptr);
  EXPECT_EQ(std::string(buffer).size(), TEXT_CONCAT_LIMIT);
  xstrcat(buffer, "more", nullptr);
  EXPECT_EQ(std::string(buffer).size(), TEXT_CONCAT_LIMIT);
  char* joined = xstrdup_concat("a", "b", "c", nullptr);
  EXPECT_STREQ(joined, "abc");
  xfree(joined);
  std::string s = "12";
  EXPECT_EQ(xstrcat(s, {"3", "45"}), "12345");
  EXPECT_EQ(xstrcpy(s, {"x", "y"}), "xy");
  EXPECT_EXIT(xstrcpy(static_cast<char*>(nullptr), "a", nullptr), testing::ExitedWithCode(9),
              "Internal error in the function xstrcpy \\(2\\)");
  EXPECT_EXIT(xstrcat(buffer, "a", buffer, nullptr), testing::ExitedWithCode(9), "xstrcat");
  EXPECT_EXIT(xstrcat(s, {"a", s}), testing::ExitedWithCode(9), "xstrcat");
}

TEST(Memory, ExhaustionIsAnInternalError) {
  msg_load_bibli_catalogue();
  EXPECT_EXIT(xmalloc(SIZE_MAX / 2), testing::ExitedWithCode(9),
              "Kolvane-S-ERRINTFCT,  Internal error in the function memory overflow");
  volatile std::size_t huge = SIZE_MAX / 2;
  EXPECT_EXIT(::operator delete(::operator new(huge)), testing::ExitedWithCode(9), "memory overflow");
  void* p = xcalloc(4, 8);
  EXPECT_EQ(static_cast<unsigned char*>(p)[31], 0);
  p = xrealloc(p, 64);
  xfree(p);
  xfree(nullptr);
}

}  // namespace
