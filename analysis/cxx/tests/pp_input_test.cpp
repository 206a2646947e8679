// Inputs, directives, conditionals, the include search and line markers.
#include "analysis/cxx/tests/pp_fixture.h"

namespace {

TEST_F(PpTest, ALineHoldingOnlyAHashOutputsNothing)
{
  EXPECT_EQ(text("#\n# \nx"), "x");
}

TEST_F(PpTest, WordsThatAreNoDirectiveAreCopiedWithTheirMacrosExpanded)
{
  EXPECT_EQ(text("#define W warned\n#error W here\n#ident \"v\""), "#error warned  here\n#ident \"v\"");
  EXPECT_EQ(codes(), "");
}

TEST_F(PpTest, AHashAfterCodeOrInsideAnExpansionIsNoDirective)
{
  EXPECT_EQ(text("a # define X 1\n#define D(x) x\nD(#define Y 1)\nX Y"),
            "a # define X 1\n#define Y 1\nX Y");
}

TEST_F(PpTest, IfZeroTakesTheElseBranchAndASecondElseIsReportedAndSkipped)
{
  EXPECT_EQ(text("#if 0\na\n#else\nb\n#else\nc\n#endif"), "b");
  ASSERT_EQ(codes(), "ELIFAELSE MATCHLINE");
  EXPECT_EQ(recorded_diags()[0].argument, "#else");
  EXPECT_EQ(recorded_diags()[1].argument, " 1");
  EXPECT_EQ(recorded_diags()[1].severity, 4u);
}

TEST_F(PpTest, ElifAfterElseNamesTheFileWhereTheConditionalOpened)
{
  ScratchDir dir;
  dir.write("open.h", "#if 0\n#else\n");
  EXPECT_EQ(text("#include \"open.h\"\n#elif 1\nx\n#endif"), "");
  ASSERT_EQ(codes(), "ELIFAELSE MATCHLINE");
  EXPECT_EQ(recorded_diags()[0].argument, "elif");
  EXPECT_EQ(recorded_diags()[1].argument, " 1 file open.h");
}

struct IfdefCase {
  const char* source;
  const char* text;
  const char* codes;
  friend void PrintTo(const IfdefCase& c, std::ostream* os) { *os << c.source; }
};

class Ifdef : public PpTest, public ::testing::WithParamInterface<IfdefCase> {};

TEST_P(Ifdef, ChoosesItsBranchAndChecksItsName)
{
  EXPECT_EQ(text(GetParam().source), GetParam().text);
  EXPECT_EQ(codes(), GetParam().codes);
}

INSTANTIATE_TEST_SUITE_P(
  Cases, Ifdef,
  ::testing::Values(IfdefCase{"#ifdef\nin\n#endif", "", "NOARGUMEN"},
                    IfdefCase{"#ifndef\nin\n#endif", "in", "NOARGUMEN"},
                    IfdefCase{"#ifdef +\nin\n#endif", "", "ARGPUNCTU"},
                    IfdefCase{"#define X\n#ifdef X junk\nin\n#endif", "in", "INVALIEND"},
                    IfdefCase{"#ifdef 1X\nin\n#endif", "", "STARTDIGI"},
                    IfdefCase{"#ifndef UNDEFINED\nin\n#endif", "in", ""},
                    IfdefCase{"#else\n#elif 1\n#endif", "", "NOCONDITI NOCONDITI UNBAENDIF"}));

TEST_F(PpTest, StrayDirectivesInASkippedGroupAreReportedWithTheirNames)
{
  pp("#if 0\n#if 1\n#else\n#elif 1\n#endif\n#endif");
  ASSERT_EQ(codes(), "ELIFAELSE");
  EXPECT_EQ(recorded_diags()[0].argument, "else or elif");
}

TEST_F(PpTest, AConditionalMaySpanTwoCallsAndOneLeftOpenIsReportedAtTheEnd)
{
  EXPECT_EQ(text("#if 0\nskipped"), "");
  EXPECT_EQ(text("still skipped\n#else\ntaken\n#endif\n#if 1\n#else"), "taken");
  cxxpp_finish(m_table, 1);
  m_started = false;
  ASSERT_EQ(codes(), "UNTERCOND");
  EXPECT_EQ(recorded_diags()[0].argument, "else");
  EXPECT_EQ(recorded_diags()[0].line, 5);
}

TEST_F(PpTest, AnEndifInAnIncludedFileClosesNothingOfItsIncluder)
{
  ScratchDir dir;
  dir.write("close.h", "#endif\n");
  EXPECT_EQ(text("#if 1\n#include \"close.h\"\nin\n#endif\nafter"), "in\nafter");
  EXPECT_EQ(codes(), "UNBAENDIF");
  EXPECT_EQ(recorded_diags()[0].file, "close.h");
}

TEST_F(PpTest, QuotedIncludesSearchTheListThenTheIncludersFolder)
{
  ScratchDir dir;
  dir.write("src/m.c", "#include \"x.h\"\n#include <y.h>\n");
  dir.write("src/x.h", "src_x\n");
  dir.write("src/y.h", "src_y\n");
  start(false, {}, {"d1"});
  EXPECT_EQ(text("#include \"src/m.c\"\n"), "src_x");
  ASSERT_EQ(codes(), "IMPOUVFIC");
  EXPECT_EQ(recorded_diags()[0].argument, "y.h");
  EXPECT_EQ(recorded_diags()[0].severity, 1u);

  dir.write("d1/x.h", "d1_x\n");
  dir.write("d1/y.h", "d1_y\n");
  EXPECT_EQ(text("#include \"src/m.c\"\n"), "d1_x\nd1_y");
  dir.write("x.h", "here_x\n");
  EXPECT_EQ(text("#include \"src/m.c\"\n"), "here_x\nd1_y");
}

TEST_F(PpTest, IncludeNextContinuesAfterTheFolderOfTheCurrentFile)
{
  ScratchDir dir;
  dir.write("a/h.h", "a_h\n#include_next <h.h>\n");
  dir.write("b/h.h", "b_h\n");
  start(false, {}, {"a", "b"});
  EXPECT_EQ(text("#include <h.h>\n"), "a_h\nb_h");
}

TEST_F(PpTest, HostHeadersNeverHideTheProjectsOwnOrThoseOfTheTarget)
{
  unsetenv("DVW_NO_USR_INCLUDE");
  ScratchDir dir;
  // stdio.h and limits.h also exist in /usr/include.
  dir.write("src/m.c", "#include \"stdio.h\"\n#pragma dravo incl_std target\n#include <limits.h>\n");
  dir.write("src/stdio.h", "project_stdio\n");
  dir.write("target/limits.h", "target_limits\n");
  EXPECT_EQ(text("#include \"src/m.c\"\n"), "project_stdio\ntarget_limits");
  EXPECT_EQ(codes(), "");
}

TEST_F(PpTest, HostFoldersComeLastAndTheVariableLeavesThemOut)
{
  ScratchDir dir;
  dir.write("port/lib/only_in_port.h", "port\n");
  setenv("DVUTGT", (dir.path() + "/port").c_str(), 1);
  unsetenv("DVW_NO_USR_INCLUDE");
  start();
  // stddef.h is the compiler's own, found in its folder after /usr/include.
  const std::string both = text("#include <only_in_port.h>\n#include <stddef.h>");
  EXPECT_EQ(both.rfind("port\n", 0), 0u) << both;
  EXPECT_NE(both.find("size_t;"), std::string::npos) << both;
  EXPECT_EQ(codes(), "");
  cxxpp_finish(m_table, 1);
  recorded_diags().clear();
  setenv("DVW_NO_USR_INCLUDE", "1", 1);
  start();
  pp("#include <stdio.h>\n#include <stddef.h>\n");
  EXPECT_EQ(codes(), "IMPOUVFIC IMPOUVFIC");
}

TEST_F(PpTest, RunsThatKeepTheirIncludeListCanBeRepeated)
{
  ScratchDir dir;
  dir.write("d/k.h", "kept\n");
  unsetenv("DVW_NO_USR_INCLUDE");
  for (int run = 0; run < 3; ++run) {
    cxxpp_run_file(1, 0, 6, nullptr, nullptr, nullptr, m_table, 1);
    std::string out;
    cxxpp_preprocess_string(run == 0 ? "#pragma dravo incl_std d\n#include <k.h>\n" : "#include <k.h>\n",
                            1, "t.c", 1, out, m_table, record_diag);
    EXPECT_NE(out.find("kept"), std::string::npos) << "run " << run;
    cxxpp_finish(m_table, 0);
  }
  EXPECT_EQ(codes(), "");
  cxxpp_finish(m_table, 1);
}

TEST_F(PpTest, AnIncludeOperandIsExpandedOnceAndMustThenBeAName)
{
  ScratchDir dir;
  dir.write("n.h", "named\n");
  EXPECT_EQ(text("#define H \"n.h\"\n#include H\n#include nothing\n#include"), "named");
  EXPECT_EQ(codes(), "ERINCLUDE ERINCLUDE");
}

TEST_F(PpTest, AMissingIncludeIsOnlyAWarningInPreprocessOnlyMode)
{
  cxxpp_set_preprocess_only(1);
  pp("#include \"missing.h\"\n");
  ASSERT_EQ(codes(), "FILNOTANA");
  EXPECT_EQ(recorded_diags()[0].severity, 3u);
}

TEST_F(PpTest, AFileIsReadPastItsNulBytesWithAWarning)
{
  ScratchDir dir;
  dir.write("nul.h", std::string("before\nhalf\0way\nafter\n", 22));
  EXPECT_EQ(text("#include \"nul.h\"\n"), "before\nhalf way\nafter");
  ASSERT_EQ(codes(), "CHAINUTIL");
  EXPECT_EQ(recorded_diags()[0].file, "nul.h");
  EXPECT_EQ(recorded_diags()[0].line, 2);
}

TEST_F(PpTest, DiagnosticsCarryTheFileAndLineOfTheNamedInput)
{
  ScratchDir dir;
  dir.write("w.h", "\n\n#define f(a) a\nf(1,2)\n");
  pp("#include \"w.h\"\n");
  ASSERT_EQ(codes(), "TOMANYARG");
  EXPECT_EQ(recorded_diags()[0].file, "w.h");
  EXPECT_EQ(recorded_diags()[0].line, 4);
  EXPECT_EQ(recorded_diags()[0].argument, "f");
}

TEST_F(PpTest, UnterminatedLiteralsAndCommentsAreReportedWhereTheyBegin)
{
  EXPECT_EQ(text("x\n'a\n\"b\nok\n/* open"), "x\n'a\n\"b\nok");
  EXPECT_EQ(codes(), "UNTERSTRI UNTERSTRI UNTERCOMM");
  EXPECT_EQ(recorded_diags()[0].line, 2);
  EXPECT_EQ(recorded_diags()[1].line, 3);
  EXPECT_EQ(recorded_diags()[2].line, 5);
}

TEST_F(PpTest, LiteralsInsideMacroArgumentsAreReportedAtTheFilesLine)
{
  pp("#define id(x) x\n\n\nid(\n1 'a\n\n)\n");
  ASSERT_FALSE(recorded_diags().empty());
  for (const auto& d : recorded_diags()) {
    EXPECT_EQ(d.code, "UNTERSTRI");
    EXPECT_EQ(d.file, "t.c");
    EXPECT_TRUE(d.line >= 5 && d.line <= 7) << d.line;
  }
}

TEST_F(PpTest, TextAfterATwoLineCommentKeepsItsLineWithoutAMarker)
{
  ScratchDir dir;
  dir.write("c.h", "/* one\n   two */ x\ny\n");
  EXPECT_EQ(pp("#include \"c.h\"\n"), "#line 1 \"c.h\"\n \n x\ny\n#line 1 \"t.c\"\n\n");
}

// Two groups: lines 2-3 skipped (short), lines 7-14 skipped (long).
const char* const k_skips = "#if 0\n1\n2\n#endif\nshort\n#if 0\n1\n2\n3\n4\n5\n6\n7\n8\n#endif\nlong\n";

TEST_F(PpTest, OnlyLongSkippedGroupsAreResynchronisedOutsidePreprocessOnlyMode)
{
  ScratchDir dir;
  dir.write("s.h", k_skips);
  // "short" stands on line 5 but is not moved there; "long" is.
  EXPECT_EQ(pp("#include \"s.h\"\n"),
            "#line 1 \"s.h\"\n\nshort\n#line 15 \"s.h\"\n\nlong\n#line 1 \"t.c\"\n\n");
}

TEST_F(PpTest, PreprocessOnlyModeResynchronisesShortSkippedGroupsWithNewlines)
{
  ScratchDir dir;
  dir.write("s.h", k_skips);
  cxxpp_set_preprocess_only(1);
  EXPECT_EQ(pp("#include \"s.h\"\n"),
            "\n#line 1 \"s.h\"\n\n\n\n\nshort\n#line 15 \"s.h\"\n\nlong\n#line 1 \"t.c\"\n\n");
}

TEST_F(PpTest, LineMarkersEscapeTheirNameUnlessAskedNotTo)
{
  ScratchDir dir;
  dir.write("q.h", "q\n");
  EXPECT_EQ(pp("#include \"q.h\"\n", "a\\b\"c"),
            "#line 1 \"q.h\"\nq\n#line 1 \"a\\\\b\\\"c\"\n\n");
  cxxpp_set_preprocess_only(1);
  setenv("DVU_START_PREPRO_ONLY_NO_DOUBLE_BACKSLASH", "1", 1);
  const std::string plain = pp("#include \"q.h\"\n", "a\\b");
  unsetenv("DVU_START_PREPRO_ONLY_NO_DOUBLE_BACKSLASH");
  EXPECT_NE(plain.find("#line 1 \"a\\b\"\n"), std::string::npos) << plain;
}

TEST_F(PpTest, TheSetUpFileOnlyContributesItsDirectives)
{
  ScratchDir dir;
  dir.write("setup.h", "ignored text\n#define FROM_SETUP 1\nmore text UNDEFINED(\n");
  start(false, {}, {}, "setup.h");
  EXPECT_EQ(text("FROM_SETUP"), "1");
  EXPECT_EQ(codes(), "");
}

TEST_F(PpTest, AMissingSetUpFileIsFatal)
{
  start(false, {}, {}, "no-such-setup.h");
  ASSERT_EQ(codes(), "IMPOUVFIC");
  EXPECT_EQ(recorded_diags()[0].severity, 1u);
}

TEST_F(PpTest, TheAnalysedToolsMacrosArePredefined)
{
  EXPECT_EQ(text("DVL_WIN32 USE_DVU DVL_CPLUSPLUS_LANGUAGE USE_DVS"), "1  1  1  USE_DVS");
}

}  // namespace

// A text read as lines of a named file: the same output, diagnostics and
// state (the line the next call starts from, the macros) as the text read
// after a "#line" marker, whether or not the call may leave the marker and
// the scan out.
TEST_F(PpTest, LocatedTextsReadAsAfterALineMarker)
{
  struct Step {
    const char* text;
    const char* name;
    int line;
  };
  const Step steps[] = {
    {"a + 1", "s.ptu", 3},          {"#define N 4", "s.ptu", 4},
    {"N * x", "s.ptu", 5},          {"  y  ", "s.ptu", 5},
    {"1e+N .5 0x1N $v", "s.ptu", 13}, {"#define N 5", "s.ptu", 14},
    {"#define 1x 2", "s.ptu", 2},   {"#undef N", "s.ptu", 0},
    {"#undef __LINE__", "s.ptu", 30}, {"#define F(a) #a", "s.ptu", 31},
    {"F(z) \"s\\\"t\" 'c'", "s.ptu", 32}, {"#define S \"a//b\" /* c */", "s.ptu", 33},
    {"S \"open", "s.ptu", 34},      {"a // c", "s.ptu", 35},
    {"a ??= b <: c", "s.ptu", 36},  {"two\nlines", "s.ptu", 38},
    {"#define D dravo sizeof", "s.ptu", 40}, {"#if 1", "s.ptu", 41},
    {"inside", "s.ptu", 42},        {"#endif", "s.ptu", 43},
    {"x", "odd name.ptu", 44},      {"x", "q\"uote.ptu", 45},
    {"#define Q 1", "q\\back.ptu", 46}, {"", "s.ptu", 50},
    {"a/b", "s.ptu", 49},           {"#undef", "s.ptu", 51},
    {"#defined X", "s.ptu", 52},    {"\\x", "s.ptu", 53},
    {"#define E N + 1", "s.ptu", 54}, {"#define V 'v' * 2.5e+1", "s.ptu", 55},
    {"#define R R", "s.ptu", 56},   {"#define Z", "s.ptu", 57},
    {"V+V Z", "s.ptu", 58},         {"E", "s.ptu", 59},
    {"R x", "s.ptu", 59},           {"#define N 6", "s.ptu", 59},
    {"N S Q", "s.ptu", 60},
  };
  for (const int prepro_only : {0, 1}) {
    std::vector<std::string> runs[2];
    for (int way = 0; way < 2; ++way) {
      start();
      cxxpp_set_preprocess_only(prepro_only);
      recorded_diags().clear();
      for (const Step& s : steps) {
        std::string out;
        int errors;
        if (way == 0) {
          errors = cxxpp_preprocess_located(s.text, s.name, s.line, out, m_table, record_diag);
        } else {
          std::string input = "#line " + std::to_string(std::max(s.line, 1)) + " \"";
          for (const char* p = s.name; *p; ++p)
            input += std::string(*p == '\\' || *p == '"' ? "\\" : "") + *p;
          input += "\"\n" + std::string(s.text);
          errors = cxxpp_preprocess_string(input.c_str(), 1, s.name, std::max(s.line - 1, 0), out,
                                           m_table, record_diag);
        }
        std::string diags;
        for (const RecordedDiag& d : recorded_diags())
          diags += d.code + " " + d.argument + " " + d.file + ":" + std::to_string(d.line) + ";";
        recorded_diags().clear();
        runs[way].push_back(out + "|" + std::to_string(errors) + "|" + diags);
      }
      cxxpp_finish(m_table, 1);
      cxxpp_macro_table_clear(m_table);
      m_started = false;
    }
    ASSERT_EQ(runs[0].size(), runs[1].size());
    for (std::size_t i = 0; i < runs[0].size(); ++i)
      EXPECT_EQ(runs[0][i], runs[1][i]) << "step " << i << ", preprocess-only " << prepro_only;
  }
}
