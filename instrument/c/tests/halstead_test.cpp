// The layout scan of a source file: Halstead base counts, line classes,
// comment and directive spans, conditional regions and the directive errors.
#include "instrument/c/halstead.h"

#include "instrument/c/messages.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

HalsteadCounts scan(const std::string& text, span_list* spans = nullptr, ifdef_region_list* regions = nullptr) {
  HalsteadCounts c;
  span_list s;
  ifdef_region_list r;
  halstead_scan_text(text, "f.c", &c, spans ? spans : &s, regions ? regions : &r);
  return c;
}

std::string lines(const HalsteadCounts& c) {
  return std::to_string(c.lines) + " lines: " + std::to_string(c.code_lines) + " code " +
         std::to_string(c.mixed_lines) + " mixed " + std::to_string(c.comment_lines) + " comment " +
         std::to_string(c.blank_lines) + " blank, " + std::to_string(c.comments) + " comments";
}

std::string halstead(const HalsteadCounts& c) {
  return std::to_string(c.distinct_operators) + "," + std::to_string(c.distinct_operands) + "," +
         std::to_string(c.total_operators) + "," + std::to_string(c.total_operands);
}

struct LayoutCase {
  const char* text;
  const char* lines;
  const char* halstead;  // distinct operators, distinct operands, operators, operands
};

TEST(HalsteadScan, CountsLinesAndTokens) {
  const LayoutCase cases[] = {
    {"x = a + b;", "1 lines: 1 code 0 mixed 0 comment 0 blank, 0 comments", "3,3,3,3"},
    {"if (a) { b[i] = -a; }\n", "1 lines: 1 code 0 mixed 0 comment 0 blank, 0 comments", "7,3,7,4"},
    {"int x; /* c */\n/* only */\n\n   \n", "4 lines: 0 code 1 mixed 1 comment 2 blank, 2 comments", "2,1,2,1"},
    {"int x; /* a\n b\n c */\n", "3 lines: 0 code 1 mixed 2 comment 0 blank, 1 comments", "2,1,2,1"},
    // A line of a block comment that holds nothing is blank, as the definition says.
    {"/* a\n\n*/\n", "3 lines: 0 code 0 mixed 2 comment 1 blank, 1 comments", "0,0,0,0"},
    {"y = 1; // c \\\n  still c\nz;\n", "3 lines: 1 code 1 mixed 1 comment 0 blank, 1 comments", "2,3,3,3"},
    // One operand each; 08 is 0 then 8; L"x" is the word L and a string.
    {"0x1F 017 0b101 12UL 1.5e-3f 08 .5 1. L\"x\" 'a' '\\n'", "1 lines: 1 code 0 mixed 0 comment 0 blank, 0 comments",
     "0,13,0,13"},
    // Closers are not operators: an opening bracket counts for the pair.
    {"a->b <<= c ... <: %>", "1 lines: 1 code 0 mixed 0 comment 0 blank, 0 comments", "4,3,4,3"},
    // A string continued over lines counts each of them.
    {"s = \"a\\\nb\";\n", "2 lines: 2 code 0 mixed 0 comment 0 blank, 0 comments", "2,2,2,2"},
    // Directives: lines of code; a literal in one holds no comment.
    {"#define S \"/*\"\nint x; // c\n", "2 lines: 1 code 1 mixed 0 comment 0 blank, 1 comments", "2,1,2,1"},
    {"#define L(x) \\\n  ((x) + 1) /* c */\nq;", "3 lines: 2 code 1 mixed 0 comment 0 blank, 1 comments", "1,1,1,1"},
    // A comment that goes on after a directive; the line it ends on holds code.
    {"#if 0 /* a\n   b */ int\n", "2 lines: 1 code 1 mixed 0 comment 0 blank, 1 comments", "1,0,1,0"},
    {"  \t", "1 lines: 0 code 0 mixed 0 comment 1 blank, 0 comments", "0,0,0,0"},
    {"/* open", "1 lines: 0 code 0 mixed 1 comment 0 blank, 1 comments", "0,0,0,0"},
  };
  for (const LayoutCase& c : cases) {
    HalsteadCounts counts = scan(c.text);
    EXPECT_EQ(lines(counts), c.lines) << c.text;
    EXPECT_EQ(halstead(counts), c.halstead) << c.text;
  }
}

TEST(HalsteadScan, SpansCoverCommentsAndDirectives) {
  span_list spans;
  std::string text = "#include <a.h>\nint x; /* c */\ny; // d\n#define M /* e\n f */ 1\n";
  scan(text, &spans);
  ASSERT_EQ(spans.size(), 5u);
  auto piece = [&](const span& s) { return text.substr(static_cast<std::size_t>(s.begin),
                                                        static_cast<std::size_t>(s.end - s.begin)); };
  EXPECT_EQ(piece(spans[0]), "#include <a.h>");
  EXPECT_EQ(piece(spans[1]), "/* c */");
  EXPECT_EQ(piece(spans[2]), "// d");
  EXPECT_EQ(piece(spans[3]), "#define M /* e");
  EXPECT_EQ(piece(spans[4]), " f */");
}

TEST(HalsteadScan, RegionsRunFromTheirDirectiveToTheNext) {
  ifdef_region_list regions;
  scan("a;\nb;\n#if A\nc;\n#else\nd;\n#endif\n#ifdef B\n# if C\n#  endif\n#endif\n#ifndef D\n", nullptr, &regions);
  ASSERT_EQ(regions.size(), 5u);
  EXPECT_EQ(regions[0].first_line, 3u);
  EXPECT_EQ(regions[0].last_line, 5u);
  EXPECT_EQ(regions[1].first_line, 5u);
  EXPECT_EQ(regions[1].last_line, 7u);
  EXPECT_EQ(regions[2].first_line, 8u);
  EXPECT_EQ(regions[2].last_line, 11u);
  EXPECT_EQ(regions[3].first_line, 9u);
  EXPECT_EQ(regions[3].last_line, 10u);
  // Still open at the end of the file.
  EXPECT_EQ(regions[4].last_line, 0u);
}

TEST(HalsteadScan, LineMarkerIsAWarning) {
  testing::internal::CaptureStderr();
  scan("# 12 \"f.c\"\n#line 3\n");
  std::string messages = testing::internal::GetCapturedStderr();
  EXPECT_NE(messages.find("WARNING: halstead:Directive() #12 \"f.c\"\n"), std::string::npos) << messages;
  EXPECT_EQ(messages.find("#line"), std::string::npos) << messages;
}

TEST(HalsteadScan, UnmatchedEndifStopsTheRun) {
  std::string path = testing::TempDir() + "endif.c";
  FILE* f = std::fopen(path.c_str(), "w");
  std::fputs("int x;\n#endif\n", f);
  std::fclose(f);
  HalsteadCounts c;
  span_list spans;
  ifdef_region_list regions;
  EXPECT_EXIT(halstead_compute(path.c_str(), &c, &spans, &regions), testing::ExitedWithCode(7),
              "ERROR: \\[.*endif.c,2\\] a #endif preprocessing directive is not associated to a #if(.|\n)*"
              "FATAL ERROR: Fix the errors above before proceeding again");
  // A source that cannot be read is input the tool cannot read, named.
  EXPECT_EXIT(halstead_compute((path + ".none").c_str(), &c, &spans, &regions), testing::ExitedWithCode(7),
              "FATAL ERROR: Halstead calcul : cannot open source file .*endif.c.none");
}

}  // namespace
