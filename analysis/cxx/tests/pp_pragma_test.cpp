// The "#pragma dravo" words, pragma aliases, #line, -D options, and the
// trigraph and digraph rewriting.
#include "analysis/cxx/cmodif.h"
#include "analysis/cxx/cxxglobals.h"
#include "analysis/cxx/pp_internal.h"
#include "analysis/cxx/tests/pp_fixture.h"

#include <cstring>

namespace {

// Preprocesses with analysis switched by the pragmas (analyse-all off).
std::string analysed(PpMacro** table, const std::string& source)
{
  std::string out;
  cxxpp_preprocess_string(source.c_str(), 0, "t.c", 1, out, table, record_diag);
  std::string kept;
  for (char c : out)
    if (c != '\n' && c != ' ')
      kept += c;
  return kept;
}

TEST_F(PpTest, StopAnalyseHidesTextAndDirectivesUpToStartAnalyse)
{
  start();
  EXPECT_EQ(analysed(m_table, "a\n#pragma dravo st\nb\n#define HIDDEN 1\n"
                              "#pragma   dravo   start_analyse\nc HIDDEN"),
            "ac" "HIDDEN");
  EXPECT_EQ(codes(), "");
}

TEST_F(PpTest, AnAliasOfTheStartPragmaAlsoEndsTheHiddenPart)
{
  start();
  EXPECT_EQ(analysed(m_table, "#pragma dravo p \"go\" = \"#pragma dravo start_analyse\"\n"
                              "#pragma dravo stop_analyse\nhidden\n#pragma  go \nshown"),
            "shown");
}

TEST_F(PpTest, AnAliasRunsItsReplacementAndCanBeRedefined)
{
  EXPECT_EQ(text("#pragma dravo pragma \"def x\" = \"#define X 1\"\n#pragma def   x\nX\n"
                 "#pragma dravo pragma \"def x\" = \"#define X 2\"\n#pragma defx\nX"),
            "1\n2");
  EXPECT_EQ(codes(), "IDENREDEF");
}

struct PragmaCase {
  const char* source;
  const char* codes;
  const char* argument;
  friend void PrintTo(const PragmaCase& c, std::ostream* os) { *os << c.source; }
};

class PragmaDiagnostics : public PpTest, public ::testing::WithParamInterface<PragmaCase> {};

TEST_P(PragmaDiagnostics, AreReported)
{
  EXPECT_EQ(text(GetParam().source), "");
  ASSERT_EQ(codes(), GetParam().codes);
  EXPECT_EQ(recorded_diags()[0].argument, GetParam().argument);
}

INSTANTIATE_TEST_SUITE_P(
  Cases, PragmaDiagnostics,
  ::testing::Values(PragmaCase{"#pragma dravo", "PRAGMAINC", ""},
                    PragmaCase{"#pragma dravo +x", "PRAGMAINC", "+"},
                    PragmaCase{"#pragma dravo sizeofx int 2", "PRAGMAINC", "sizeofx"},
                    PragmaCase{"#pragma dravo incl_std", "SYNTAXERR", "empty pragma dravo incl_std"},
                    PragmaCase{"#pragma dravo type_modifier word", "TYPMODINC", ""},
                    PragmaCase{"#pragma dravo type_modifier =", "TYPMODINC", ""}));

TEST_F(PpTest, TypeModifierAddsEachWordOnce)
{
  pp("#pragma dravo type_modifier = __far\n#pragma dravo t=__far\n#pragma dravo t = __near");
  ASSERT_NE(cmodif_find("__far", &cmodif_first, &cmodif_last), nullptr);
  EXPECT_EQ(cmodif_find("__far", &cmodif_first, &cmodif_last)->next->word, std::string("__near"));
  EXPECT_EQ(cmodif_find("__far", &cmodif_first, &cmodif_last)->next->next, nullptr);
  cxxpp_finish(m_table, 1);
  m_started = false;
  EXPECT_EQ(cmodif_first, nullptr);
}

TEST_F(PpTest, InclStdAppendsEachListedFolder)
{
  ScratchDir dir;
  dir.write("one/a.h", "a\n");
  dir.write("two words/b.h", "b\n");
  dir.write("three/c.h", "c\n");
  EXPECT_EQ(text("#pragma dravo incl_std one, \"two words\" three\n"
                 "#include <a.h>\n#include <b.h>\n#include <c.h>"),
            "a\nb\nc");
  EXPECT_EQ(codes(), "");
}

TEST_F(PpTest, LineDirectiveRenamesAndRenumbersTheInput)
{
  ScratchDir dir;
  dir.write("l.h", "#line 40 \"m.c\"\nforty __LINE__ __FILE__\n#line 7\nstill\n#line 9 a b\nnine __FILE__\n");
  EXPECT_EQ(pp("#include \"l.h\"\n"),
            "#line 1 \"l.h\"\n\n#line 40 \"m.c\"\nforty 40 \"m.c\"\n\nstill\n\n#line 9 \"a\"\n"
            "nine \"a\"\n#line 1 \"t.c\"\n\n");
}

TEST_F(PpTest, DefinitionsFromOptions)
{
  start(false, {"TWO=2", "ONE", "F(a)=a", "=3", "LINES=a\\\nb"});
  EXPECT_EQ(text("TWO ONE F(1) LINES"), "2  1  F(1) ab");
  ASSERT_EQ(codes(), "MALFOROPT MALFOROPT");
  EXPECT_EQ(recorded_diags()[0].argument, "-DF(a)=a");
  EXPECT_EQ(recorded_diags()[0].file, "");
}

struct RewriteCase {
  const char* source;
  const char* rewritten;
  friend void PrintTo(const RewriteCase& c, std::ostream* os) { *os << c.source; }
};

class Trigraphs : public ::testing::TestWithParam<RewriteCase> {};

TEST_P(Trigraphs, AreRewrittenKeepingEachLinesLength)
{
  std::string t = GetParam().source;
  cxxpp_replace_trigraphs(t);
  EXPECT_EQ(t, GetParam().rewritten);
}

INSTANTIATE_TEST_SUITE_P(
  Cases, Trigraphs,
  ::testing::Values(RewriteCase{"a ?\?! b\n", "a | b  \n"},
                    RewriteCase{"?\?=define X ?\?( ?\?)\nnext\n", "#define X [ ]      \nnext\n"},
                    RewriteCase{"s = \"?\?<\";", "s = \"{\";  "},
                    RewriteCase{"x ?\?/\ny\n", "x   \\\ny\n"},
                    RewriteCase{"x ?\?/   \r\ny\n", "x      \\\r\ny\n"},
                    RewriteCase{"?\?! ?\?/\n", "|     \\\n"},
                    RewriteCase{"?\?\?=?", "?#?  "},
                    RewriteCase{"?\?a ?\?", "?\?a ?\?"}));

class Digraphs : public ::testing::TestWithParam<RewriteCase> {};

TEST_P(Digraphs, AreRewrittenOutsideLiteralsAndComments)
{
  std::string t = GetParam().source;
  cxxpp_replace_digraphs(t);
  EXPECT_EQ(t, GetParam().rewritten);
}

INSTANTIATE_TEST_SUITE_P(
  Cases, Digraphs,
  ::testing::Values(RewriteCase{"int a<:2:> = <%1%>;\n", "int a[2] = {1};    \n"},
                    RewriteCase{"%:define X\n", "#define X \n"},
                    RewriteCase{"s = \"<%\"; c = '<:';\n", "s = \"<%\"; c = '<:';\n"},
                    RewriteCase{"s = \"\\\"<%\"; <%\n", "s = \"\\\"<%\"; { \n"},
                    RewriteCase{"// <% \n<%\n", "// <% \n{ \n"},
                    RewriteCase{"/* <%\n<% */ <%\n", "/* <%\n<% */ { \n"},
                    RewriteCase{"a<::b> x<:::> y<::>\n", "a<::b> x[:] y[]    \n"},
                    RewriteCase{"#define B <% \\\n  x %>\n", "#define B {  \\\n  x } \n"}));

TEST_F(PpTest, DigraphsInLiteralsStayButDigraphsInCodeAreDirectives)
{
  EXPECT_EQ(text("%:define S \"<%\"\nS <%"), "\"<%\"  {");
}

}  // namespace
