// Expression values: text forms for each language and expected type, the
// operator table, absolute values, designators, and the generic symbol
// table. The scanner and grammar run as a process in calc_cases.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/expr.h"
#include "foundation/files_settings.h"
#include "foundation/messages.h"
#include "foundation/symtab.h"
#include "foundation/textlib.h"

namespace {

using C = ExprClass;

ExprValue integer(int n) {
  Pint p;
  pint_from_int(p, n);
  return expr_integer(p);
}

ExprValue real(const char* text) {
  Pfloat x;
  bool negative = text[0] == '-';
  pfloat_from_text(x, text + (negative ? 1 : 0));
  if (negative) pfloat_sub(x, pfloat_zero, x);
  return expr_real(x);
}

ExprValue str(const std::string& s) { return expr_text(C::STRING_CST, s); }
ExprValue ident(const std::string& s) { return expr_text(C::IDENTIFIER, s); }

struct Counts {
  int errors = err_get_error_count(), warnings = err_get_warning_count();
  int new_errors() const { return err_get_error_count() - errors; }
  int new_warnings() const { return err_get_warning_count() - warnings; }
};

TEST(ExprValueText, WritesEachClassForTheTargetLanguageAndType) {
  struct Case {
    ExprValue value;
    int lang, type, format, bits;
    const char* text;
    int result, errors, warnings;
  };
  const Case cases[] = {
      {integer(300), LANG_C, TYPE_ENTIER, FMT_UNSIGNED, 8, "44", 1, 0, 1},
      {integer(-1), LANG_C, TYPE_ENTIER, FMT_UNSIGNED, 8, "255", 1, 0, 0},
      {integer(-1), LANG_C, TYPE_ENTIER, FMT_DECIMAL, -4, "-1", 1, 0, 0},
      {integer(255), LANG_C, TYPE_ENTIER, FMT_HEXA, 0, "00FFH", 1, 0, 0},
      {integer(5), LANG_C, TYPE_REEL, FMT_DECIMAL_DEF, 0, "0.5E1", 1, 0, 1},
      {integer(5), LANG_C, TYPE_CHAINE, FMT_DECIMAL_DEF, 0, "", 0, 1, 0},
      {real("2.5"), LANG_C, TYPE_ENTIER, FMT_DECIMAL, 0, "2", 1, 0, 1},
      {real("-2.5"), LANG_C, TYPE_ENTIER, FMT_DECIMAL, 0, "-3", 1, 0, 1},
      {real("2.5"), LANG_C, TYPE_REEL, FMT_FLOAT, -3, "2.500", 1, 0, 0},
      {real("2.5"), LANG_C, TYPE_CARACTERE, FMT_DECIMAL_DEF, 0, "", 0, 1, 0},
      {str("it's"), LANG_C, TYPE_CHAINE, FMT_DECIMAL_DEF, 0, "\"it's\"", 1, 0, 0},
      {str("a\"b\\"), LANG_CPP, TYPE_CHAINE, FMT_DECIMAL_DEF, 0, "\"a\\\"b\\\\\"", 1, 0, 0},
      {str("it's"), LANG_PASCAL, TYPE_CHAINE, FMT_DECIMAL_DEF, 0, "'it''s'", 1, 0, 0},
      {str("x"), LANG_ADA, TYPE_CARACTERE, FMT_DECIMAL_DEF, 0, "'x'", 1, 0, 0},
      {str("\n"), LANG_C, TYPE_CARACTERE, FMT_DECIMAL_DEF, 0, "'\\n'", 1, 0, 0},
      {str("\x01"), LANG_C, TYPE_CHAINE, FMT_DECIMAL_DEF, 0, "\"\\001\"", 1, 0, 0},
      {str("'"), LANG_C, TYPE_INCONNU, FMT_DECIMAL_DEF, 0, "'\\''", 1, 0, 0},
      {str("ab"), LANG_C, TYPE_CARACTERE, FMT_DECIMAL_DEF, 0, "", 0, 1, 0},
      {str("ab"), LANG_RIRAD, TYPE_ENTIER, FMT_DECIMAL_DEF, 0, "", 0, 1, 0},
      {str("abc"), LANG_PLM, TYPE_CHAINE, FMT_DECIMAL_DEF, 0, "@('abc',0)", 1, 0, 0},
      {str(""), LANG_PLM, TYPE_CHAINE, FMT_DECIMAL_DEF, 0, "@(0)", 1, 0, 0},
      {str("ab"), LANG_ASM, TYPE_ENTIER, FMT_DECIMAL_DEF, 0, "'ab'", 1, 0, 0},
      {ident("X"), LANG_ADA, TYPE_ENTIER, FMT_DECIMAL_DEF, 0, "X", 1, 0, 0},
  };
  for (const Case& c : cases) {
    Counts counts;
    std::string text = "junk";
    int result = expr_value_text(c.value, c.lang, PROC_NONE, c.type, c.format, c.bits, text);
    SCOPED_TRACE(testing::Message() << c.text << " in language " << c.lang << " type " << c.type);
    EXPECT_EQ(result, c.result);
    if (c.result) {
      EXPECT_EQ(text, c.text);
    }
    EXPECT_EQ(counts.new_errors(), c.errors);
    EXPECT_EQ(counts.new_warnings(), c.warnings);
  }
}

TEST(ExprValueText, AssemblerStringsOfTheSmallProcessorsAreIntegers) {
  std::string text;
  EXPECT_EQ(expr_value_text(str("AB"), LANG_ASM, PROC_M6805, TYPE_ENTIER, FMT_DECIMAL_DEF, 0, text), 1);
  EXPECT_EQ(text, "16706");
}

TEST(ExprApplyOperator, CombinesValuesByTheirClasses) {
  struct Case {
    ExprValue left, right;
    const char* op;
    int lang;
    C cls;
    const char* text;  // the value's text form (expected type INCONNU)
  };
  const Case cases[] = {
      {integer(7), integer(2), "/", LANG_C, C::INTEGER_CST, "3"},
      {integer(1), real("0.5"), "+", LANG_C, C::REAL_CST, "0.15E1"},
      {str("ab"), str("cd"), "+", LANG_C, C::STRING_CST, "\"abcd\""},
      {str("ab"), str("cd"), "&", LANG_ADA, C::STRING_CST, "\"abcd\""},
      {str("ab"), str("cd"), ",", LANG_C, C::IRREDUCTIBLE_EXPRESSION, "\"ab\",\"cd\""},
      {ident("X"), integer(2), "*", LANG_C, C::IRREDUCTIBLE_EXPRESSION, "X*2"},
      {integer(1), integer(2), ",", LANG_C, C::IRREDUCTIBLE_EXPRESSION, "1,2"},
      {ident("S"), str("ab"), "+", LANG_ADA, C::IRREDUCTIBLE_EXPRESSION, "S&\"ab\""},
      {str("ab"), ident("S"), "&", LANG_PASCAL, C::IRREDUCTIBLE_EXPRESSION, "'ab'+S"},
      {integer(1), str("a"), "+", LANG_C, C::ERROR, ""},
      {integer(1), expr_text(C::END_LEX, ""), "+", LANG_C, C::ERROR, ""},
  };
  for (const Case& c : cases) {
    ExprValue result;
    Counts counts;
    expr_apply_operator(result, c.left, c.right, c.op, c.lang, TYPE_INCONNU, 0);
    SCOPED_TRACE(c.text);
    EXPECT_EQ(result.cls, c.cls);
    EXPECT_EQ(counts.new_errors(), c.cls == C::ERROR ? 1 : 0);
    if (c.cls == C::ERROR) continue;
    std::string text;
    expr_value_text(result, c.lang, PROC_NONE, TYPE_INCONNU, FMT_DECIMAL_DEF, 0, text);
    EXPECT_EQ(text, c.text);
  }
}

TEST(ExprApplyOperatorDeathTest, NoOperatorBetweenTwoNumbersIsFatal) {
  ExprValue result;
  EXPECT_EXIT(expr_apply_operator(result, integer(1), integer(2), "", LANG_C, TYPE_INCONNU, 0),
              testing::ExitedWithCode(7), "SIGNEINCO");
}

TEST(ExprScannerDeathTest, ReadingPastTheEndIsFatal) {
  ExprValue value, token;
  ASSERT_EQ(expr_parse("1", value, LANG_C, PROC_NONE, 0, TYPE_INCONNU, 0), 1);
  EXPECT_EXIT(expr_lex_next(token), testing::ExitedWithCode(7), "LEXNOTINI");
}

TEST(ExprParse, RefusesNestingDeeperThanAThousandLevels) {
  auto nested = [](int depth) { return std::string(depth, '(') + "1" + std::string(depth, ')'); };
  ExprValue value;
  Counts counts;
  EXPECT_EQ(expr_parse(nested(999), value, LANG_C, PROC_NONE, 0, TYPE_INCONNU, 0), 1);
  EXPECT_EQ(value.cls, C::INTEGER_CST);
  EXPECT_EQ(expr_parse(nested(1000), value, LANG_C, PROC_NONE, 0, TYPE_INCONNU, 0), 0);
  EXPECT_EQ(value.cls, C::ERROR);
  EXPECT_EQ(counts.new_errors(), 1);
}

// A sign with nothing after it is a syntax error, "+" as "-": an empty
// operand after a sign reached the value's text as an internal error.
TEST(ExprParse, ASignWithoutOperandIsASyntaxError) {
  for (const char* text : {"+", "-", "1 + +", "(+)"}) {
    ExprValue value;
    Counts counts;
    EXPECT_EQ(expr_parse(text, value, LANG_C, PROC_NONE, 0, TYPE_INCONNU, 0), 0) << text;
    EXPECT_EQ(value.cls, C::ERROR) << text;
    EXPECT_EQ(counts.new_errors(), 1) << text;
  }
  ExprValue value;
  ASSERT_EQ(expr_parse("+2", value, LANG_C, PROC_NONE, 0, TYPE_INCONNU, 0), 1);
  EXPECT_EQ(value.cls, C::INTEGER_CST);
}

TEST(ExprAbs, WrapsTextsAndDropsSigns) {
  ExprValue v = ident("X");
  EXPECT_EQ(expr_abs(v, LANG_C), 1);
  EXPECT_EQ(v.text, "PRIV_ABS(X)");
  v = ident("X");
  EXPECT_EQ(expr_abs(v, LANG_ASM), 1);
  EXPECT_EQ(v.text, "X");
  v = integer(-3);
  expr_abs(v, LANG_C);
  EXPECT_EQ(v.integer, integer(3).integer);
  v = real("-2.5");
  expr_abs(v, LANG_C);
  EXPECT_EQ(pfloat_compare(v.real, real("2.5").real), 0);
  Counts counts;
  v = str("s");
  EXPECT_EQ(expr_abs(v, LANG_C), 0);
  EXPECT_EQ(counts.new_errors(), 1);
}

std::string parts(const std::string& designator, int& ok) {
  VarRangePart* chain = nullptr;
  ok = var_range_parse(designator, chain);
  std::string shown;
  for (VarRangePart* p = chain; p; p = p->next) {
    shown += "[" + p->text;
    if (p->has_range) shown += " " + p->low + ".." + p->high;
    shown += "]";
  }
  std::string rebuilt;
  var_range_text(chain, rebuilt);
  var_range_free(chain);
  EXPECT_EQ(chain, nullptr);
  return shown + " " + rebuilt;
}

TEST(VarRange, SplitsDesignatorsAtTheirRanges) {
  tool_settings().current_language = LANG_C;
  struct Case { const char* designator; int ok; const char* parts; };
  const Case cases[] = {
      {"A[1..10]", 1, "[A[ 1..10][]] A[1..10]"},
      {"A[1..2, 3..4]", 1, "[A[ 1..2][, 3..4][]] A[1..2,3..4]"},
      {"A[2]", 1, "[A[2]] A[2]"},
      {"A[ f(1,2) .. N-1 ].x[0..1]", 1, "[A[ f(1,2)..N-1][].x[ 0..1][]] A[f(1,2)..N-1].x[0..1]"},
      {"A[1..]", 0, "[A[] A["},
      {"A[..2]", 0, "[A[] A["},
  };
  for (const Case& c : cases) {
    Counts counts;
    int ok;
    EXPECT_EQ(parts(c.designator, ok), c.parts) << c.designator;
    EXPECT_EQ(ok, c.ok) << c.designator;
    EXPECT_EQ(counts.new_errors(), 1 - c.ok) << c.designator;
  }
}

class Symtab : public testing::Test {
protected:
  void SetUp() override { tool_settings().target_processor = PROC_NONE; }
  int value_of(const std::string& name, int lang) {
    ExprValue v;
    if (!symtab_lookup(name, v, lang)) return -1;
    int n;
    pint_to_int(n, v.integer);
    return n;
  }
};

TEST_F(Symtab, RefusesASecondDefinitionUnlessRemovable) {
  EXPECT_EQ(symtab_define("alpha", 0, integer(1), LANG_ADA), 1);
  EXPECT_EQ(symtab_define("ALPHA", 0, integer(2), LANG_ADA), 0);
  EXPECT_EQ(value_of("Alpha", LANG_ADA), 1);
  // C names keep their case: a different name.
  EXPECT_EQ(symtab_define("alpha", 0, integer(3), LANG_C), 1);
  EXPECT_EQ(value_of("alpha", LANG_C), 3);
  EXPECT_EQ(symtab_define("", 0, integer(3), LANG_C), 0);
}

TEST_F(Symtab, ARemovableDefinitionHidesTheEarlierOneUntilRemoved) {
  EXPECT_EQ(symtab_define("N", 0, integer(5), LANG_C), 1);
  EXPECT_EQ(symtab_define("N", 1, integer(6), LANG_C), 1);
  EXPECT_EQ(value_of("N", LANG_C), 6);
  symtab_remove("N", LANG_C);
  EXPECT_EQ(value_of("N", LANG_C), 5);
  symtab_remove("N", LANG_C);
  EXPECT_EQ(value_of("N", LANG_C), 5);
}

TEST_F(Symtab, LongNamesAreFoundAgainAndKeptApart) {
  const std::string base(70, 'L');
  EXPECT_EQ(symtab_define(base + "1", 0, integer(1), LANG_C), 1);
  EXPECT_EQ(symtab_define(base + "2", 0, integer(2), LANG_C), 1);
  EXPECT_EQ(value_of(base + "1", LANG_C), 1);
  EXPECT_EQ(value_of(base + "2", LANG_C), 2);
  EXPECT_EQ(value_of(base, LANG_C), -1);
}

TEST_F(Symtab, ForeachWalksTheChainsInByteOrder) {
  symtab_define("zz_walk", 0, integer(1), LANG_C);
  symtab_define("\xe9_walk", 0, integer(2), LANG_C);
  symtab_define("za_walk", 0, integer(3), LANG_C);
  std::vector<std::string> seen;
  symtab_foreach([&](const std::string& name, const ExprValue&) {
    if (name.ends_with("_walk")) seen.push_back(name);
  });
  EXPECT_EQ(seen, (std::vector<std::string>{"za_walk", "zz_walk", "\xe9_walk"}));
}

}  // namespace
