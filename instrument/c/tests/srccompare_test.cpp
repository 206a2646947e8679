// The source comparison of the annotated structure: alignment of a source
// line with its preprocessed line, and the text written around markers
// (exact columns, macro alternatives, hidden branches, further input lines,
// comments, inactive regions, doubled "@").
#include "instrument/c/srccompare.h"

#include "instrument/c/halstead.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

// A marker placed at an input position of a source line.
struct Mark {
  uint32_t line;
  uint32_t input_line;
  uint32_t column;
  bool include;
  const char* marker;
};

// The source with its markers, comments and inactive regions from its own layout scan.
std::string annotate(const std::string& source, const std::string& input, const std::vector<Mark>& marks,
                     std::vector<uint32_t> inactive_regions = {}) {
  HalsteadCounts counts;
  span_list comments;
  ifdef_region_list regions;
  halstead_scan_text(source, "s.c", &counts, &comments, &regions);
  for (ifdef_region& r : regions) r.active = true;
  for (uint32_t first : inactive_regions)
    for (ifdef_region& r : regions)
      if (r.first_line == first) r.active = false;
  std::string out;
  SourceCompare cmp(&out, comments, regions);
  cmp_reader src, in;
  SourceCompare::open_text(&src, source, "s.c", true);
  SourceCompare::open_text(&in, input, "s.i", false);
  for (const Mark& m : marks) {
    cmp.emit_upto(&src, &in, m.line, ModifPos{m.input_line, m.column}, m.include);
    cmp.put_raw(m.marker);
  }
  cmp.finish(&in);
  cmp.finish(&src);
  return out;
}

std::string entries_of(const std::string& source, const std::string& input) {
  std::vector<cmp_entry> entries;
  if (!cmp_align_lines(source, input, 1, &entries)) return "fails";
  std::string out;
  for (const cmp_entry& e : entries) {
    if (!out.empty()) out += ' ';
    out += std::to_string(e.kind) + ":" + source.substr(e.src_start, e.src_length) + "=" +
           input.substr(e.in_start, e.in_length);
  }
  return out;
}

TEST(SourceCompare, TokensLeaveTheEndOfAnEarlierComment) {
  std::vector<cmp_token> tokens = cmp_tokenize("  end */ x = f(\"a\\\"b\", 'c') /* n */ // l\n");
  std::string kinds;
  for (const cmp_token& t : tokens) kinds += std::to_string(t.kind);
  EXPECT_EQ(kinds, "1614363571891");
}

TEST(SourceCompare, AlignsMacroUsesWithTheirExpansions) {
  struct Case {
    const char* source;
    const char* input;
    const char* entries;
  };
  const Case cases[] = {
    {"y = 1; /* c */\n", "y = 1; \n", "0:y=y 0:=== 0:1=1 0:;=;"},
    {"y = MAX(a, b);\n", "y = ((a) > (b) ? (a) : (b));\n", "0:y=y 0:=== 2:MAX(a, b)=((a) > (b) ? (a) : (b)) 0:;=;"},
    {"y = N + 1;\n", "y = 10 + 1;\n", "0:y=y 0:=== 1:N=10 0:+=+ 0:1=1 0:;=;"},
    {"y = x + N\n", "y = x + 10\n", "0:y=y 0:=== 0:x=x 0:+=+ 1:N=10"},
    // A macro word still in the input was not expanded: the lines differ.
    {"y = X;\n", "y = (X + 1);\n", "fails"},
    // Two places where the rest could resume: the rest is one alternative.
    {"y = A + B;\n", "y = 1 + 2 + 3;\n", "0:y=y 0:=== 1:A + B;=1 + 2 + 3;"},
    // A macro that expands to nothing takes the token that follows.
    {"EMPTY k = 1;\n", "k = 1;\n", "1:EMPTY=k 0:k=k 0:=== 0:1=1 0:;=;"},
  };
  for (const Case& c : cases) EXPECT_EQ(entries_of(c.source, c.input), c.entries) << c.source;
}

TEST(SourceCompare, RemembersAlignmentsOfLinesFullOfMacros) {
  // Each use could resume at every later "+": without remembering what was tried the
  // search doubles with each use.
  std::string source = "y =", input = "y =";
  for (int i = 0; i < 300; ++i) {
    source += i ? " + A" : " A";
    input += i ? " + (x + x)" : " (x + x)";
  }
  source += ";\n";
  input += ";\n";
  auto start = std::chrono::steady_clock::now();
  std::vector<cmp_entry> entries;
  EXPECT_TRUE(cmp_align_lines(source, input, 1, &entries));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
}

TEST(SourceCompare, IdenticalLinesTakeMarkersAtTheirColumns) {
  EXPECT_EQ(annotate("int f;\nx = 1;\ny = 2;\n", "int f;\nx = 1;\ny = 2;\n",
                     {{2, 2, 1, false, "<"}, {2, 2, 5, true, ">"}}),
            "int f;\n<x = 1>;\ny = 2;\n");
}

TEST(SourceCompare, MacroUseIsAnAlternativeClosedBeforeWhatFollows) {
  EXPECT_EQ(annotate("  y = MAX(a, b); // m\n", "  y = ((a) > (b) ? (a) : (b));\n",
                     {{1, 1, 8, false, "<"}, {1, 1, 10, true, ">"}}),
            "  y = @ALT@MAX(a, b)@-ALT@(<(a)> > (b) ? (a) : (b))@/ALT@; @COMMENT@// m@/COMMENT@\n");
}

TEST(SourceCompare, EmptySourceLineShowsItsHiddenBranches) {
  EXPECT_EQ(annotate("a;\n\nb;\n", "a;\nx = 1;\nb;\n", {{2, 2, 1, false, "<"}}),
            "a;\n@ALT@@COMMENT@/*@/COMMENT@ Hidden branches @COMMENT@*/@/COMMENT@@-ALT@\n<x = 1;@/ALT@\nb;\n");
}

TEST(SourceCompare, FurtherInputLinesStayInTheAlternative) {
  EXPECT_EQ(annotate("a = 1; b = 2;\nc;\n", "a = 1;\nb = 2;\nc;\n", {{1, 1, 1, false, "<"}, {1, 2, 1, false, ">"}}),
            "@ALT@a = 1; b = 2;@-ALT@\n<a = 1;\n>b = 2;@/ALT@\nc;\n");
  EXPECT_EQ(annotate("a = 1;\nz;\n", "a = 1;\nb;\n", {{1, 1, 1, false, "<"}, {1, 2, 1, false, ">"}}),
            "<a = 1;@ALT@ @-ALT@a = 1;\n>b;@/ALT@\nz;\n");
}

TEST(SourceCompare, CommentsAndInactiveRegionsAreComments) {
  EXPECT_EQ(annotate("/* c\n d */\n#if 0\nx;\n#endif\ny; /* @ */\n", "\n\n\n\n\ny; \n", {{6, 6, 1, false, "<"}}, {3}),
            "@COMMENT@/* c\n d */@/COMMENT@\n@COMMENT@#if 0\nx;\n@/COMMENT@@COMMENT@#endif@/COMMENT@\n"
            "<y; @COMMENT@/* @@ */@/COMMENT@\n");
}

TEST(SourceCompare, AlternativeInsideACommentClosesAndReopensIt) {
  // The source line lies in an inactive region while the input holds code.
  std::string out = annotate("#if 0\n\n#endif\n", "\nx;\n\n", {{2, 2, 1, false, "<"}}, {1});
  EXPECT_EQ(out, "@COMMENT@#if 0\n/* Hidden branches */@/COMMENT ALT@ Hidden branches@-ALT@\n<x;@/ALT@@COMMENT@\n"
                 "@/COMMENT@@COMMENT@#endif@/COMMENT@\n");
}

}  // namespace
