// The rule logic without the front end: the operator context run over
// token sequences, constants that fit, conversion decisions, null
// statements and macro replacement lists.
#include "review/checks.h"
#include "review/rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using T = OpToken;

// One expression as the walk meets it: operator tokens, and the markers
// "(" … ")" of a parenthesised expression with the class it leaves.
struct Step {
  enum Kind { note, open, close } kind;
  T token = T::none;
  OperandClass enclosed = OperandClass::none;
};

Step op(T t) { return {Step::note, t}; }
Step open() { return {Step::open}; }
Step close(OperandClass c) { return {Step::close, T::none, c}; }

// The rules the steps raise, in order.
std::vector<int> run(const std::vector<Step>& steps) {
  ExpressionContext c;
  std::vector<T> saved;
  std::vector<int> rules;
  for (const Step& s : steps) {
    int rule = -1;
    if (s.kind == Step::note) {
      rule = operator_context_note(s.token, c);
    } else if (s.kind == Step::open) {
      saved.push_back(c.operator_context);
      c.operator_context = T::other;
    } else {
      rule = parenthesis_close_check(saved.back(), s.enclosed, c);
      saved.pop_back();
    }
    if (rule >= 0) rules.push_back(rule);
  }
  return rules;
}

struct OperatorCase {
  const char* expression;
  std::vector<Step> steps;
  std::vector<int> rules;
};

TEST(OperatorContext, RaisesPrecedenceAndBooleanOperandRulesAsTheOperatorsMeet) {
  const OperandClass A = OperandClass::arithmetic, B = OperandClass::boolean;
  const std::vector<OperatorCase> cases = {
      {"x = a + b + c", {op(T::equal), op(T::plus), op(T::plus)}, {}},
      {"x = a * b * c", {op(T::equal), op(T::star), op(T::star)}, {}},
      {"x = a - b + c", {op(T::equal), op(T::minus), op(T::plus)}, {CRC_120_10}},
      {"a - b - c", {op(T::minus), op(T::minus)}, {CRC_120_10}},
      {"a / b / c", {op(T::slash), op(T::slash)}, {CRC_120_10}},
      {"a + b * c", {op(T::plus), op(T::star)}, {CRC_120_10}},
      {"a * b + c", {op(T::star), op(T::plus)}, {CRC_120_10}},
      {"(a + b) * c", {open(), op(T::plus), close(A), op(T::star)}, {}},
      {"(a < b) + 1", {open(), op(T::less), close(B), op(T::plus)}, {CRC_120_61}},
      {"!(a + 1)", {op(T::exclaim), open(), op(T::plus), close(A)}, {CRC_120_60}},
      {"x + (a < b)", {op(T::plus), open(), op(T::less), close(B)}, {CRC_120_61}},
      {"a && b && c", {op(T::ampamp), op(T::ampamp)}, {}},
      {"a && (b || c)", {op(T::ampamp), open(), op(T::pipepipe), close(B)}, {}},
      {"a && b || c", {op(T::ampamp), op(T::pipepipe)}, {CRC_120_50}},
      {"a && b == c", {op(T::ampamp), op(T::equalequal)}, {CRC_120_50}},
      {"a == b && c", {op(T::equalequal), op(T::ampamp)}, {CRC_120_50}},
      {"a < b == c", {op(T::less), op(T::equalequal)}, {CRC_120_61}},
      {"!a + b", {op(T::exclaim), op(T::plus)}, {CRC_120_61}},
      {"a + b && c", {op(T::plus), op(T::ampamp)}, {CRC_120_60}},
      {"a < b + c (context stays <)", {op(T::less), op(T::plus), op(T::minus)}, {CRC_120_10, CRC_120_10}},
      {"a.b + c", {op(T::other), op(T::plus)}, {}},
      {"a = b, c - d", {op(T::equal), op(T::comma), op(T::minus)}, {}},
  };
  for (const OperatorCase& c : cases) EXPECT_EQ(run(c.steps), c.rules) << c.expression;
}

TEST(OperatorContext, PutsTheOperatorBackAfterARuleOfMixedOperands) {
  ExpressionContext c;
  operator_context_note(T::less, c);
  EXPECT_EQ(operator_context_note(T::plus, c), CRC_120_10);
  EXPECT_EQ(c.operator_context, T::less);
  operator_context_note(T::exclaim, c);
  EXPECT_EQ(operator_context_note(T::plus, c), CRC_120_61);
  EXPECT_EQ(c.operator_context, T::exclaim);
}

TEST(ConstantFitting, CountsTheBitsOfTheValueAgainstTheTarget) {
  for (long long v : {0LL, 1LL, 127LL, -1LL, -64LL}) EXPECT_TRUE(constant_fits(v, true, true, 1)) << v;
  for (long long v : {128LL, 200LL, -65LL, 300LL}) EXPECT_FALSE(constant_fits(v, true, true, 1)) << v;
  EXPECT_TRUE(constant_fits(32767, true, true, 2));
  EXPECT_FALSE(constant_fits(32768, true, true, 2));
  EXPECT_FALSE(constant_fits(10, true, false, 1)) << "typedef names and qualified types never fit";
}

TEST(Conversions, ReportNarrowingAndTheWideningOfComplexExpressions) {
  struct Case {
    const char* what;
    ConversionFacts facts;
    bool implicit;
    int integer_rule, floating_rule;
  };
  const std::vector<Case> cases = {
      {"long l = a * b", {true, 8, 4, true, false}, true, CRC_100_10, CRC_100_20},
      {"long m = a", {true, 8, 4, false, false}, true, -1, -1},
      {"short s = a", {true, 2, 4, false, false}, true, CRC_100_10, CRC_100_20},
      {"int i = u + v (equal sizes)", {true, 4, 4, true, false}, true, -1, -1},
      {"signed char c = 10", {true, 1, 4, false, true}, true, -1, CRC_100_20},
      {"double d = i", {false, 8, 4, false, false}, true, CRC_100_10, CRC_100_20},
      {"(long)(a + b)", {true, 8, 4, true, false}, false, CRC_100_30, CRC_100_40},
      {"(short)(a + b)", {true, 2, 4, true, false}, false, -1, -1},
      {"(long)a", {true, 8, 4, false, false}, false, -1, -1},
      {"(double)(a + b)", {false, 8, 4, true, false}, false, CRC_100_30, CRC_100_40},
      {"an incomplete size", {true, 0, 4, true, false}, true, -1, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(integer_conversion_rule(c.facts, c.implicit), c.integer_rule) << c.what;
    EXPECT_EQ(floating_conversion_rule(c.facts, c.implicit), c.floating_rule) << c.what;
  }
}

TEST(NullStatements, ConformAloneOnTheirLineWithABlankAndAComment) {
  struct Case {
    std::string line;
    std::size_t column;
    bool conforms;
  };
  const std::vector<Case> cases = {
      {"    ;   /* nothing */", 4, true}, {"  ;  // two blanks", 2, true},
      {"\t;\t/* tab */", 1, true},       {"  ;", 2, false},
      {"  x = 1; ; /* after code */", 9, false}, {"  ;/* no blank */", 2, false},
      {"  ; x = 1;", 2, false}};
  for (const Case& c : cases) EXPECT_EQ(null_statement_conforms(c.line, c.column), c.conforms) << c.line;
}

std::vector<MacroToken> tokens(const std::vector<std::string>& words) {
  std::vector<MacroToken> list;
  for (const std::string& w : words) {
    const bool identifier = std::isalpha(static_cast<unsigned char>(w[0])) || w[0] == '_';
    const bool literal = std::isdigit(static_cast<unsigned char>(w[0])) || w[0] == '"';
    list.push_back({identifier ? MacroToken::identifier : literal ? MacroToken::literal : MacroToken::punctuator, w});
  }
  return list;
}

TEST(MacroLists, AcceptConstantsEnclosedExpressionsAndDoWhileZero) {
  const std::vector<std::pair<std::vector<std::string>, bool>> cases = {
      {{}, false},
      {{"42"}, false},
      {{"name"}, false},
      {{"const"}, false},
      {{"static"}, false},
      {{"long"}, true},
      {{"++"}, true},
      {{"#"}, true},
      {{"-", "1"}, true},
      {{"(", "(", "x", ")", "*", "2", ")"}, false},
      {{"x", "*", "2"}, true},
      {{"{", "1", ",", "2", "}"}, false},
      {{"do", "{", "f", "(", ")", ";", "}", "while", "(", "0", ")"}, false},
      {{"do", "{", "f", "(", ")", ";", "}", "while", "(", "x", ")"}, true},
      {{"(", "1"}, true},
      {{"(", "a", ")", "+", "(", "b", ")"}, false},
  };
  for (const auto& [words, violates] : cases) {
    std::string text;
    for (const std::string& w : words) text += w + " ";
    EXPECT_EQ(macro_list_violates(tokens(words)), violates) << text;
  }
}

TEST(MacroLists, KnowTheReservedSpellingsAndDirectiveNames) {
  EXPECT_TRUE(is_reserved_keyword("int"));
  EXPECT_TRUE(is_reserved_keyword("__attribute__"));
  EXPECT_FALSE(is_reserved_keyword("in"));
  EXPECT_TRUE(is_directive_name("if"));
  EXPECT_TRUE(is_directive_name("include_next"));
  EXPECT_FALSE(is_directive_name("x"));
}

}  // namespace
