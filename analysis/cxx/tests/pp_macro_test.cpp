// Macro definition and expansion: the texts they produce and the
// diagnostics of bad definitions and calls.
#include "analysis/cxx/tests/pp_fixture.h"

#include <regex>

namespace {

struct ExpansionCase {
  const char* source;
  const char* expected;
  friend void PrintTo(const ExpansionCase& c, std::ostream* os) { *os << c.source; }
};

class MacroExpansion : public PpTest, public ::testing::WithParamInterface<ExpansionCase> {};

TEST_P(MacroExpansion, ProducesTheExpectedText)
{
  EXPECT_EQ(text(GetParam().source), GetParam().expected) << GetParam().source;
  EXPECT_EQ(codes(), "");
}

INSTANTIATE_TEST_SUITE_P(
  Cases, MacroExpansion,
  ::testing::Values(
    ExpansionCase{"#define N 10\nx = N;", "x = 10 ;"},
    ExpansionCase{"#define f(x) #x\nf(  a  \"b\\n\"  )", "\"a \\\"b\\\\n\\\"\""},
    // Blanks inside a literal are part of its value and survive stringizing.
    ExpansionCase{"#define f(x) #x\nf(\"a   b\"   c)", "\"\\\"a   b\\\" c\""},
    ExpansionCase{"#define c(x) #@x\nc(z)", "'z'"},
    ExpansionCase{"#define cat(a,b) a ## b\ncat(x, 1)", "x1"},
    ExpansionCase{"#define ONE 1\n#define cat(a,b) a ## b\ncat(ONE, 2) cat(ONE,)", "ONE2  1"},
    ExpansionCase{"#define g(x, args...) h(x, args)\ng(1,2,3)", "h(1, 2,3)"},
    ExpansionCase{"#define g(x, args...) h(x, args)\ng(1, 2, 3)", "h(1,  2, 3)"},
    ExpansionCase{"#define v(...) w(__VA_ARGS__)\nv(1,2)", "w(1,2)"},
    ExpansionCase{"#define v(...) __VA_ARG __VA_ARGS__\nv(1)", "__VA_ARG 1"},
    ExpansionCase{"#define A[i] x[i]\nA[3] A(3)", "x[3]  x[3]"},
    ExpansionCase{"#define B(i) y\nB[3]", "B[3]"},
    ExpansionCase{"#define s s + 1\ns", "s + 1"},
    ExpansionCase{"#define FOO 1\nFOO// comment", "1"},
    ExpansionCase{"#define f(x) [x]\nf\n(1)", "[1]"},
    ExpansionCase{"#define f(x) [x]\n#define g f\ng + g(2)", "f  + [2]"},
    ExpansionCase{"#define e()\n#define q(x) <x>\nq(e()) q(())", "< >  <()>"},
    ExpansionCase{"#define str(x) #x\nstr(\n  a   b  \n)", "\"a b\""},
    ExpansionCase{"#define f(x) x\nf(/* c */a/* d */b)", "ab"},
    ExpansionCase{"__STDC__ __FILE__", "0 \"t.c\""}));

struct DiagnosticCase {
  const char* source;
  const char* codes;
  friend void PrintTo(const DiagnosticCase& c, std::ostream* os) { *os << c.source; }
};

class MacroDiagnostics : public PpTest, public ::testing::WithParamInterface<DiagnosticCase> {};

TEST_P(MacroDiagnostics, AreReported)
{
  pp(GetParam().source);
  EXPECT_EQ(codes(), GetParam().codes) << GetParam().source;
}

INSTANTIATE_TEST_SUITE_P(
  Cases, MacroDiagnostics,
  ::testing::Values(
    DiagnosticCase{"#define F() 1\nF(x)", "ARGTOMACR"},
    DiagnosticCase{"#define G(a,b) 1\nG(1)", "NBARGMACR"},
    DiagnosticCase{"#define G(a,b) 1\nG()", "NOARTOMAC"},
    DiagnosticCase{"#define G(a,b) 1\nG(1,2,3)", "TOMANYARG"},
    DiagnosticCase{"#define V(a, ...) 1\nV(1, 2, 3, 4)", ""},
    DiagnosticCase{"#define X 1\n#define X 2", "IDENREDEF"},
    DiagnosticCase{"#define X 1 + 2\n#define X 1   +  2  ", ""},
    DiagnosticCase{"#define X 1+2\n#define X 1 + 2", "IDENREDEF"},
    DiagnosticCase{"#define F(a) a\n#define F(b) b", "IDENREDEF"},
    DiagnosticCase{"#define __STDC__ 1", ""},
    DiagnosticCase{"#define __LINE__ 1", "IDENREDEF"},
    DiagnosticCase{"#undef __LINE__", "UNDEFININ"},
    DiagnosticCase{"#undef defined", "UNDEFININ"},
    DiagnosticCase{"#define defined 1", "INVDEFINE"},
    DiagnosticCase{"#define 3x 1", "INVAMACRO"},
    DiagnosticCase{"#define", "INVAMACRO"},
    DiagnosticCase{"#define f(a,) 1", "PARASTART BADPARDEF"},
    DiagnosticCase{"#define q(x) x\nq()", "NOARTOMAC"},
    DiagnosticCase{"#define f(a...,b) 1", "BADPARDEF"},
    DiagnosticCase{"#define f(a..) 1", "BADPARDEF"},
    DiagnosticCase{"#define f(a b) 1", "BADPARDEF"},
    DiagnosticCase{"#define f(a", "UNTPARDEF"},
    DiagnosticCase{"#define f(a,", "UNTPARDEF"},
    DiagnosticCase{"#define f(1a) 1", "PARASTART"},
    DiagnosticCase{"#define f(x) #y", "OPERMACRO"},
    DiagnosticCase{"#define f(x) # 1", "OPERMACRO"},
    DiagnosticCase{"#define H #", "OPERMACRO"}));

TEST_F(PpTest, UnterminatedCallIsReportedAtItsFirstLineAndStillExpanded)
{
  EXPECT_EQ(text("#define f(a) [a]\n\nf(1"), "[1]");
  ASSERT_EQ(codes(), "ERRINLINE");
  EXPECT_EQ(recorded_diags()[0].argument, "unterminated macro call");
  EXPECT_EQ(recorded_diags()[0].line, 3);
}

TEST_F(PpTest, ExpansionsEndingInCutOffCallsDoNotTakeTurnsForEver)
{
  // f's expansion calls g and g's calls f, each cut off by the end of the text.
  EXPECT_EQ(text("#define f() g(\n#define g() f(\nf("), "g(");
  EXPECT_EQ(codes(), "ERRINLINE ERRINLINE");
}

TEST_F(PpTest, CallsCutOffInsideACutOffArgumentStayAsWritten)
{
  // Expanding them would double the argument at every turn.
  pp("#define g(y) f(y)(\n#define f(x) g(x x)\ng(f(''\"\"f(\"\"");
  EXPECT_LT(recorded_diags().size(), 10u);
  for (const auto& d : recorded_diags())
    EXPECT_EQ(d.code, "ERRINLINE");
}

TEST_F(PpTest, ADeepNestOfCutOffCallsIsReadOnceAndKeptAsWritten)
{
  // Each level used to expand the whole rest of the text again.
  std::string nest;
  for (int i = 0; i < 5000; ++i)
    nest += "f(";
  EXPECT_EQ(text("#define f(x) [x]\n" + nest), "[" + nest.substr(2) + "]");
  EXPECT_EQ(codes(), "ERRINLINE ERRINLINE");
}

TEST_F(PpTest, UndefiningABuiltInRemovesIt)
{
  EXPECT_EQ(text("#undef __LINE__\n__LINE__"), "__LINE__");
}

TEST_F(PpTest, AMacroUndefinedWhileItsArgumentIsExpandedIsNotUsedAfterItsEnd)
{
  // The argument's directive removes the macro whose call is being read.
  EXPECT_EQ(text("#define f(x) <x>\nf(a\n#undef f\n)\nf(b)"), "<a\n>\nf(b)");
}

TEST_F(PpTest, DateAndTimeHaveTheirFormatsAndStayTheSame)
{
  const std::string first = text("__DATE__ __TIME__");
  EXPECT_TRUE(std::regex_match(first, std::regex(R"("[A-Z][a-z]{2} [ 1-3]\d \d{4}" "\d\d:\d\d:\d\d")")))
    << first;
  EXPECT_EQ(text("__DATE__ __TIME__"), first);
}

TEST_F(PpTest, ArgumentOverTwoLinesKeepsItsLineBreakAndTheFollowingLines)
{
  cxxpp_set_preprocess_only(1);
  const std::string out = pp("#define id(x) x\nid(a\nb)\nnext\n");
  // The output starts at line 0, so "next" (line 4) follows four line ends.
  EXPECT_EQ(std::count(out.begin(), out.begin() + static_cast<long>(out.find("next")), '\n'), 4)
    << out;
  EXPECT_NE(out.find("a\nb"), std::string::npos) << out;
}

TEST_F(PpTest, FinishUndefinesUserMacrosAndKeepsBuiltIns)
{
  pp("#define KEEP_ME 1\n");
  cxxpp_finish(m_table, 1);
  m_started = false;
  EXPECT_EQ(text("KEEP_ME __STDC__"), "KEEP_ME 0");
}

TEST_F(PpTest, TraditionalModeReplacesParametersInStringsAndDropsComments)
{
  start(true);
  EXPECT_EQ(text("#define q(x) \"x\"\nq(a b) q(\"s\")"), "\"a b\" \"\\\"s\\\"\"");
  EXPECT_EQ(text("#define paste(a, b) a/**/b\npaste(x, y)"), "xy");
  EXPECT_EQ(text("__STDC__"), "__STDC__");
  // An expansion ends with no blank, so an identifier runs on past it.
  EXPECT_EQ(text("#define id(x) x\n#define abcd joined\nid(ab)cd id(ab) cd"), "joined ab cd");
}

}  // namespace
