// Library tests of the engine's text algorithms: the designator automaton,
// designator simplification, wrapping at column 80, continuation of long
// description records, base names and versions, C string literals.
#include "foundation/textlib.h"
#include "scripts/engine/designator.h"
#include "scripts/engine/output.h"
#include "scripts/engine/tdc.h"

#include <gtest/gtest.h>

namespace {

struct RangeCase {
  int low, high;
  bool known, character;
  const char* text;  // null: no text
};

struct DesignatorCase {
  const char* input;
  const char* name_template;
  std::vector<RangeCase> ranges;
};

class DesignatorParser : public ::testing::TestWithParam<DesignatorCase> {};

TEST_P(DesignatorParser, GivesTemplateAndRanges)
{
  const DesignatorCase& c = GetParam();
  const IndexedName d = ptu_parse_designator(c.input);
  EXPECT_EQ(d.name_template, c.name_template);
  ASSERT_EQ(d.ranges.size(), c.ranges.size());
  for (std::size_t i = 0; i < c.ranges.size(); ++i) {
    SCOPED_TRACE(i);
    const RangeCase& want = c.ranges[i];
    const IndexRange& got = d.ranges[i];
    EXPECT_EQ(got.known, want.known);
    EXPECT_EQ(got.character, want.character);
    if (want.known) {
      EXPECT_EQ(got.low, want.low);
      EXPECT_EQ(got.high, want.high);
    }
    EXPECT_EQ(got.has_text, want.text != nullptr);
    if (want.text != nullptr) {
      EXPECT_EQ(got.text, want.text);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DesignatorParser,
    ::testing::Values(
        DesignatorCase{"T[1..10]", "T[]", {{1, 10, true, false, nullptr}}},
        DesignatorCase{"M[1..2][0..4]", "M[][]",
                       {{1, 2, true, false, nullptr}, {0, 4, true, false, nullptr}}},
        DesignatorCase{"T[-3..-1]", "T[]", {{-3, -1, true, false, nullptr}}},
        DesignatorCase{"T[-12..-1]", "T[]", {{-12, -1, true, false, nullptr}}},
        DesignatorCase{"T['a'..'z']", "T[]", {{'a', 'z', true, true, nullptr}}},
        DesignatorCase{"T['''']", "T[]", {{'\'', '\'', true, true, nullptr}}},
        DesignatorCase{"T[\"a\"..\"c\"]", "T[]", {{'a', 'c', true, true, nullptr}}},
        DesignatorCase{"T[i]", "T[]", {{0, 0, false, false, "i"}}},
        DesignatorCase{"T[1..n]", "T[]", {{0, 0, false, false, "1..n"}}},
        DesignatorCase{"T['a'..n]", "T[]", {{0, 0, false, true, "'a'..n"}}},
        DesignatorCase{"T[10L]", "T[]", {{10, 10, true, false, nullptr}}},
        DesignatorCase{"T[ 1 .. 4 ]", "T[]", {{1, 4, true, false, nullptr}}},
        DesignatorCase{"T[1,2..3]", "T[,]",
                       {{1, 1, true, false, nullptr}, {2, 3, true, false, nullptr}}},
        DesignatorCase{"T[a[1]]", "T[]", {{1, 1, true, false, "a[]"}}},
        DesignatorCase{"s.f[0..3].g", "s.f[].g", {{0, 3, true, false, nullptr}}},
        DesignatorCase{"(*p).x[2]", "p->x[]", {{2, 2, true, false, nullptr}}},
        DesignatorCase{"x", "x", {}},
        DesignatorCase{"x1L", "x1L", {}},
        // A character the automaton cannot follow ends the parse.
        DesignatorCase{"T[1..2]%junk[3]", "T[]", {{1, 2, true, false, nullptr}}}),
    [](const ::testing::TestParamInfo<DesignatorCase>& info) {
      std::string name;
      for (const char c : std::string(info.param.input))
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name + "_" + std::to_string(info.index);
    });

TEST(DesignatorSimplification, RemovesRedundantParentheses)
{
  const std::pair<const char*, const char*> cases[] = {
      {"(*p).x", "p->x"}, {"(p).x", "p.x"},   {"((a))", "a"},     {"*(q)", "*q"},
      {"a)", "a"},        {"(a", ""},         {"(a).b.c", "a.b.c"}, {"f(x)", "f(x)"},
      {"((*p)).x", "p->x"}, {"a[(i)]", "a[(i)]"},
  };
  for (const auto& [in, out] : cases)
    EXPECT_EQ(gen_simplify_designator(in), out) << in;
}

TEST(Wrapping, CutsLongLinesAtTheLastSeparatorWithinColumn80)
{
  const std::string a79(79, 'a');
  // 80 characters stay whole; 81 are cut at the last separator.
  EXPECT_EQ(gen_wrap_pieces(a79 + "b", LANG_CPP), std::vector<std::string>{a79 + "b"});
  EXPECT_EQ(gen_wrap_pieces(std::string(70, 'a') + " bbbbbbbbbb", LANG_CPP),
            (std::vector<std::string>{std::string(70, 'a') + " ", "bbbbbbbbbb"}));
  EXPECT_EQ(gen_wrap_pieces("f(" + std::string(40, 'x') + "," + std::string(40, 'y') + ");",
                            LANG_CPP),
            (std::vector<std::string>{"f(" + std::string(40, 'x') + ",",
                                      std::string(40, 'y') + ");"}));
  // A separator inside a string literal is no break point; past the last
  // one within the width, the first one beyond it is taken.
  const std::string literal = "\"" + std::string(50, 'q') + " " + std::string(40, 'q') + "\"";
  EXPECT_EQ(gen_wrap_pieces("x(" + literal + ");", LANG_CPP),
            (std::vector<std::string>{"x(", literal + ")", ";"}));
  // Without any separator the line is written whole; assembler is never cut.
  EXPECT_EQ(gen_wrap_pieces(std::string(100, 'z'), LANG_CPP).size(), 1u);
  EXPECT_EQ(gen_wrap_pieces(std::string(90, 'a') + " b", LANG_ASM).size(), 1u);
  // A long line is cut as many times as needed, each piece within 80 columns.
  std::string many;
  for (int i = 0; i < 30; ++i)
    many += "item" + std::to_string(i) + ", ";
  for (const std::string& piece : gen_wrap_pieces(many, LANG_CPP))
    EXPECT_LE(piece.size(), 80u) << piece;
}

TEST(Wrapping, KeepsAnAdaCommentACommentOnTheNextLine)
{
  const auto pieces = gen_wrap_pieces("X := 1; -- " + std::string(70, 'c') + " more", LANG_ADA);
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_EQ(pieces[0], "X := 1; -- ");
  EXPECT_EQ(pieces[1], "--" + std::string(70, 'c') + " more");
}

TEST(Wrapping, CutsAVeryLongLineInLinearTime)
{
  // 280,000 characters of items and Ada comments: cutting them once copied
  // the whole rest for each piece; each piece is now cut in place.
  std::string line, comments = "X := 1;";
  for (int i = 0; i < 40000; ++i)
    line += "item" + std::to_string(i % 10) + ", ";
  for (int i = 0; i < 8000; ++i)
    comments += " -- " + std::string(40, 'c');
  const auto pieces = gen_wrap_pieces(line, LANG_CPP);
  EXPECT_GT(pieces.size(), 3500u);
  std::string joined;
  for (const std::string& piece : pieces) {
    EXPECT_LE(piece.size(), 80u);
    joined += piece;
  }
  EXPECT_EQ(joined, line);
  const auto ada = gen_wrap_pieces(comments, LANG_ADA);
  ASSERT_GT(ada.size(), 1u);
  for (std::size_t i = 1; i < ada.size(); ++i)
    EXPECT_EQ(ada[i].substr(0, 2), "--") << i;
}

TEST(DescriptionRecords, ContinueBeyond132CharactersOnAmpersandLines)
{
  EXPECT_EQ(ptu_tdc_pieces(std::string(132, 'v')), std::vector<std::string>{std::string(132, 'v')});
  EXPECT_EQ(ptu_tdc_pieces(std::string(133, 'v')),
            (std::vector<std::string>{std::string(132, 'v'), "&v"}));
  const auto pieces = ptu_tdc_pieces(std::string(300, 'v'));
  ASSERT_EQ(pieces.size(), 3u);
  EXPECT_EQ(pieces[0].size(), 132u);
  EXPECT_EQ(pieces[1], "&" + std::string(131, 'v'));
  EXPECT_EQ(pieces[2], "&" + std::string(37, 'v'));
}

TEST(DescriptionRecords, BaseNameAndVersionOfScriptsAndSources)
{
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"tests/p.v2.ptu", "p", ""}, {"f123.c", "f123", "123"}, {"f1a3.c", "f1a3", ""},
      {"123.c", "123", ""},        {"d/x99z.c", "x99z", "99z"}, {"ab", "ab", ""},
  };
  for (const auto& [path, name, version] : cases) {
    std::string n, v;
    ptu_base_name_and_version(path, n, v);
    EXPECT_EQ(n, name) << path;
    EXPECT_EQ(v, version) << path;
  }
}

TEST(HarnessText, CStringLiteralsEscapeEverythingThatCouldEndThem)
{
  EXPECT_EQ(gen_c_string("a\\b\"c"), "\"a\\\\b\\\"c\"");
  EXPECT_EQ(gen_c_string("x\ny\t\x01"), "\"x\\ny\\t\\001\"");
  EXPECT_EQ(gen_c_string("C:\\dir\\a.rio"), "\"C:\\\\dir\\\\a.rio\"");
}

}  // namespace
