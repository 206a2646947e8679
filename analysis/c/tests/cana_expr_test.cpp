// Test values: the lexer's constants and tokens, folding while parsing,
// the typing of expressions, and the checks against declared types.
#include <cstdlib>

#include "cana_fixture.h"

using Strings = std::vector<std::string>;

class CanaExpressionLexer : public CanaTest {};

// Each constant as the parser sees it: value, type width, character flag,
// long marker, and the diagnostics it gives.
TEST_F(CanaExpressionLexer, ConstantsHaveTheirValueAndType) {
  struct Case {
    const char* text;
    int value;
    int width;
    int charFlag;
    Strings expected;
  } cases[] = {
      {"0x1F", 31, -32, 0, {}}, {"1Fh", 31, -32, 0, {}}, {"31", 31, -32, 0, {}}, {"037", 31, -32, 0, {}},
      {"101b", 5, -32, 0, {}}, {"0b101", 5, -32, 0, {}}, {"0xFFFFFFFF", -1, -32, 0, {}},
      {"0xFFFFFFFFu", -1, 32, 0, {}}, {"08", 8, -32, 0, {"CARNUMERI "}}, {"1lll", 1, -64, 0, {"CARTRIINT "}},
      {"1uu", 1, 32, 0, {"CARDOUINT "}}, {"1x", 1, -32, 0, {"INVFINNUM "}}, {"1a2", 12, -32, 0, {"CARNONNUM "}},
      {"'a'", 97, 8, 1, {}}, {"'\\377'", -1, -8, 1, {}}, {"'\\n'", 10, 8, 1, {}}, {"L'a'", 97, -32, 0, {}},
      {"'\\x41'", 65, 8, 1, {}}, {"'\\q'", 'q', 8, 1, {"SEQUEINCO "}}, {"'\\x'", 0, 8, 1, {"NOHEXDIGI "}},
      {"L''", '\'', -32, 0, {"CSTCARVID "}}, {"'a", 0, 8, 1, {"INVCSTCAR "}},
      {"'ab'", 24930, -32, 0, {"MULTIBYTE "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    cana_reset_run();
    cana_test_messages().clear();
    CanaExprNode* n = value(c.text);
    ASSERT_EQ(n->kind, CANA_EXPR_INT);
    if (std::string(c.text) != "0xFFFFFFFFu") EXPECT_EQ(integer(n), c.value);
    EXPECT_EQ(n->typeWidth, c.width);
    EXPECT_EQ(n->charFlag, c.charFlag);
    EXPECT_EQ(messages(), c.expected);
    cana_expr_free(&n);
  }
  CanaExprNode* big = value("4294967295");
  EXPECT_EQ(print(big), "4294967295");
  cana_expr_free(&big);
  big = value("4294967296");
  EXPECT_EQ(messages().back(), "ENTOUTRAN ");
  cana_expr_free(&big);
}

TEST_F(CanaExpressionLexer, NumbersRangesAndStrings) {
  struct Case {
    const char* text;
    const char* printed;
    int kind;
    Strings expected;
  } cases[] = {
      {"1.5", "0.15E1", CANA_EXPR_FLOAT, {}},
      {"1.2.3", "0.12E1", CANA_EXPR_FLOAT, {"CSTINCORR "}},
      {"1e", "0.1E1", CANA_EXPR_FLOAT, {"ERREXPOSA "}},
      {"2.5e2f", "0.25E3", CANA_EXPR_FLOAT, {}},
      {"1.0ff", "0.1E1", CANA_EXPR_FLOAT, {"CARDOUFLO "}},
      {"x[1..3]", "x[1..3]", CANA_EXPR_SLICE, {}},
      {"\"a\\tb\" \"c\"", "\"a\\tbc\"", CANA_EXPR_STRING, {}},
      {"'abcde'", "\"abcde\"", CANA_EXPR_STRING, {"SYNTAXERR deprecated use of single quote strings"}},
      {"L\"w\"", "L\"w\"", CANA_EXPR_STRING, {}},
      {"a <<= 1", "", CANA_EXPR_EMPTY, {"EXPERRONE a <<= 1"}},
      {"(x", "", CANA_EXPR_EMPTY, {"SYNTAXERR ')' ?", "EXPERRONE (x"}},
      {"int", "", CANA_EXPR_EMPTY, {"EXPERRONE int"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    cana_test_messages().clear();
    CanaExprNode* n = value(c.text);
    EXPECT_EQ(n->kind, c.kind);
    EXPECT_EQ(print(n), c.printed);
    EXPECT_EQ(messages(), c.expected);
    cana_expr_free(&n);
  }
}

TEST_F(CanaExpressionLexer, MultibyteConstantsBecomeStringsWithDvNowchar) {
  setenv("DV_NOWCHAR", "", 1);
  CanaExprNode* n = value("'ab'");
  unsetenv("DV_NOWCHAR");
  EXPECT_EQ(n->kind, CANA_EXPR_STRING);
  EXPECT_EQ(messages(), Strings{"SYNTAXERR deprecated use of single quote strings"});
  cana_expr_free(&n);
}

TEST_F(CanaExpressionLexer, TypeNamesAreRecognisedAfterAParenthesis) {
  parse("typedef int T; int v;");
  CanaExprNode* n = value("(T)v + (unsigned char)2 + (v)");
  EXPECT_EQ(print(n), "(T)v+(unsigned char)2+(v)");
  cana_expr_free(&n);
  EXPECT_EQ(symbol("__dravo_var"), nullptr);
  EXPECT_EQ(messages(), Strings{});
}

// A value that nests a parenthesis in each of its conditionals (the
// harness's selection of a list item by the loop index) reads the same
// without a trial declaration of the whole rest of the value after each
// parenthesis: a name that can begin no type name makes no cast.
TEST_F(CanaExpressionLexer, NestedConditionalsKeepTheirCastsAndNames) {
  parse("int J1; typedef int T;");
  const int depth = 60;
  std::string text, closing, printed, printed_closing;
  for (int i = 1; i < depth; ++i) {
    text += "(J1 == " + std::to_string(i) + " ? " + std::to_string(i - 1) + " : (";
    printed += "(J1==" + std::to_string(i) + "?" + std::to_string(i - 1) + ":(";
    closing += "))";
  }
  text += "(T)J1" + closing;
  CanaExprNode* n = value(text);
  EXPECT_EQ(print(n), "(" + printed + "(T)J1" + closing + ")");
  cana_expr_free(&n);
  EXPECT_EQ(symbol("__dravo_var"), nullptr);
  EXPECT_EQ(messages(), Strings{});
}

// What follows the name decides: a list of names or a name alone is still
// tried (and is no type name), a typedef name or a keyword is a cast.
TEST_F(CanaExpressionLexer, ParenthesesBeforeNamesKeepTheirMeaning) {
  parse("typedef int T; int v, w;");
  struct Case {
    const char* text;
    const char* printed;
  } cases[] = {
      {"(v)+(T)w", "(v)+(T)w"},
      {"(v - 1)*(const int)w", "(v-1)*(const int)w"},
      {"(v ,w)", ""},
      {"(T*)&v", "(T*)&v"},
      {"(v == \"a;b\")", "(v==\"a;b\")"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CanaExprNode* n = value(c.text);
    EXPECT_EQ(print(n), c.printed);
    cana_expr_free(&n);
  }
  EXPECT_EQ(symbol("__dravo_var"), nullptr);
}

// A character constant, a number and a name begin new tokens whatever the
// previous parse left behind.
TEST_F(CanaExpressionLexer, EachParseStartsAfresh) {
  CanaExprNode* a = value("(");
  cana_expr_free(&a);
  parse("int x;");
  CanaExprNode* b = value("x");
  EXPECT_EQ(b->kind, CANA_EXPR_NAME);
  cana_expr_free(&b);
}

// ---------------------------------------------------------------------------

class CanaFolding : public CanaTest {};

TEST_F(CanaFolding, ConstantOperandsFoldWhileParsing) {
  parse("int x; int s[3];");
  struct Case {
    const char* text;
    const char* printed;
    int kind;
    Strings expected;
  } cases[] = {
      {"2*8+1", "17", CANA_EXPR_INT, {}},
      {"7/2", "3", CANA_EXPR_INT, {}},
      {"-7/2", "-3", CANA_EXPR_INT, {}},
      {"-7%2", "-1", CANA_EXPR_INT, {}},
      {"7%2.0", "7%0.2E1", CANA_EXPR_BINARY, {}},
      {"1.5*2", "0.3E1", CANA_EXPR_FLOAT, {}},
      {"1<<4|1", "17", CANA_EXPR_INT, {}},
      {"2 && 3", "1", CANA_EXPR_INT, {}},
      {"0 || 0", "0", CANA_EXPR_INT, {}},
      {"1 ? 5 : 6", "5", CANA_EXPR_INT, {}},
      {"x ? 5 : 6", "(x?5:6)", CANA_EXPR_COND, {}},
      {"~0", "-1", CANA_EXPR_INT, {}},
      {"!2.5", "0", CANA_EXPR_INT, {}},
      {"x - -1", "x-(-1)", CANA_EXPR_BINARY, {}},
      {"(x)", "(x)", CANA_EXPR_PAREN, {}},
      {"(3)", "3", CANA_EXPR_INT, {}},
      {"(s[1])", "s[1]", CANA_EXPR_INDEX, {}},
      {"{ 1, , 3 }", "{1,,3}", CANA_EXPR_LIST, {}},
      {"{ 2 => 5, 0..1 => 7, others => 0 }", "{2=>5,0..1=>7,others=>0}", CANA_EXPR_LIST, {}},
      {"[1, 2]", "{1,2}", CANA_EXPR_LIST, {}},
      {"\"ab\" \"cd\"", "\"abcd\"", CANA_EXPR_STRING, {}},
      {"x + \"s\"", "x+\"s\"", CANA_EXPR_BINARY, {}},
      {"f()", "f()", CANA_EXPR_CALL, {}},
      {"   ", "", CANA_EXPR_EMPTY, {}},
      {"x++", "", CANA_EXPR_INVALID, {"POSTINCRE "}},
      {"--x", "", CANA_EXPR_INVALID, {"POSTDECRE "}},
      {"x = 1", "", CANA_EXPR_INVALID, {"AFFECTATI "}},
      {"(1, 2)", "", CANA_EXPR_INVALID, {"SOUSEXPRE "}},
      {"[1..5]", "", CANA_EXPR_INVALID, {"SYNTAXERR [min..max]"}},
      {"1/0", "0", CANA_EXPR_INT, {}},
      {"'\\033'", "'\\033'", CANA_EXPR_INT, {}},
      {"'\\\\'", "'\\\\'", CANA_EXPR_INT, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    cana_test_messages().clear();
    CanaExprNode* n = value(c.text);
    EXPECT_EQ(n->kind, c.kind);
    EXPECT_EQ(print(n), c.printed);
    EXPECT_EQ(messages(), c.expected);
    cana_expr_free(&n);
  }
  EXPECT_EQ(value(""), nullptr);
}

TEST_F(CanaFolding, FoldedConstantsKeepTheNarrowerWidth) {
  CanaExprNode* n = value("'a'*2");
  EXPECT_EQ(integer(n), 194);
  EXPECT_EQ(n->typeWidth, -8);
  EXPECT_EQ(n->charFlag, 0);
  cana_expr_free(&n);
  n = value("1 < 2");
  EXPECT_EQ(n->typeWidth, -32);
  cana_expr_free(&n);
  n = value("1L + 2LL");
  EXPECT_EQ(n->longMarker, 2);
  cana_expr_free(&n);
}

TEST_F(CanaFolding, SizeofFoldsIntegralTypes) {
  parse("char c; struct S { int a; } s; typedef long L;");
  struct Case {
    const char* text;
    const char* printed;
  } cases[] = {{"sizeof(char)", "1"}, {"sizeof c", "1"}, {"sizeof(L)", "4"}, {"sizeof(unsigned long long)", "8"},
               {"sizeof s", "sizeof(s)"}, {"sizeof(struct S)", "sizeof(struct S)"}};
  for (const Case& c : cases) {
    CanaExprNode* n = value(c.text);
    EXPECT_EQ(print(n), c.printed) << c.text;
    cana_expr_free(&n);
  }
  EXPECT_EQ(symbol("__dravo_var"), nullptr);
  EXPECT_EQ(messages(), Strings{});
}

// ---------------------------------------------------------------------------

class CanaTyping : public CanaTest {
protected:
  // A type made by the typing as "int<size>[c]", "real" or "<pointee>*";
  // a declared type as its C text.
  static std::string describe(CanaTypeDesc* t) {
    if (!t) return "none";
    if (t->kind == CANA_INTEGRAL && !t->intData()->name)
      return "int" + std::to_string(t->intData()->signedSize) + (t->intData()->charFlag ? "c" : "");
    if (t->kind == CANA_FLOATING && !t->floatData()->name) return "real";
    if (t->kind == CANA_POINTER) return describe(t->box()->pointee) + "*";
    std::string b, p, s;
    cana_type_to_text(t, b, p, s, false, "", 0, 0);
    return b + p + s;
  }

  std::string type(const char* text) {
    CanaExprNode* n = value(text);
    std::string out = describe(cana_expression_type(n, "v.ptu", 7, nullptr, cana_test_collect));
    cana_expr_free(&n);
    return out;
  }
};

TEST_F(CanaTyping, ExpressionsGetTheirCTypes) {
  parse("char c; int i; short t[5]; int *p; struct S { int f; } s; struct S *ps; enum E { A } e; int fn(int);"
        "double d;");
  struct Case {
    const char* text;
    const char* type;
    Strings expected;
  } cases[] = {
      {"unknown", "none", {"IDENTIINC unknown"}},
      {"A", "int-32", {}},
      {"undeclared(1)", "int-32", {}},
      {"fn(2)", "int", {}},
      {"s.f", "int", {}},
      {"ps->f", "int", {}},
      {"s->f", "none", {"NOPOSTRUC s->f"}},
      {"ps.f", "none", {"POINSTRUC ps.f"}},
      {"i.f", "none", {"INVCHASTR i.f"}},
      {"s.g", "none", {"CHAMPINCO g"}},
      {"t[2]", "short", {}},
      {"i[2]", "none", {"NONTABLEA i"}},
      {"*i", "none", {"NONPOINTE i"}},
      {"&i", "int*", {}},
      {"c + 1", "int-32", {}},
      {"c * c", "int-8c", {}},
      {"p + 1", "real", {}},
      {"7 / i", "real", {}},
      {"c < d", "int-32", {}},
      {"-s", "struct S ", {"OPERARITH  \"-\" "}},
      {"~d", "double", {"OPERENTIE \"~\""}},
      {"!s", "int-32", {"OPERSCALA \"!\""}},
      {"i | d", "none", {"NONFONCTI d"}},
      {"(char)i", "char", {}},
      {"(Unknown)i", "none", {"EXPERRONE (Unknown)i"}},
      {"c ? 1 : s", "int-32", {"TYPESDIFF "}},
      {"\"ab\"", "int-8c*", {}},
      {"{1, 2}", "struct ", {}},
      {"sizeof s", "int32", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    cana_test_messages().clear();
    EXPECT_EQ(type(c.text), c.type);
    EXPECT_EQ(messages(), c.expected);
  }
  cana_defer_release(1, true, &table);
}

TEST_F(CanaTyping, NamesRecordTheirDeclaration) {
  parse("struct S { int f; } s; int loc;");
  parse("char loc;", "svc");
  CanaExprNode* n = value("s.f");
  cana_expression_type(n, "v", 1, nullptr, cana_test_collect);
  EXPECT_EQ(n->a->link, cana_lookup_symbol(strid_get("s"), &table, nullptr));
  EXPECT_EQ(n->member, tag("S")->structData()->first);
  cana_expr_free(&n);
  n = value("loc");
  EXPECT_EQ(cana_expression_type(n, "v", 1, "svc", cana_test_collect)->intData()->signedSize, -8);
  EXPECT_EQ(cana_expression_type(n, "v", 1, "other", cana_test_collect)->intData()->signedSize, -32);
  cana_expr_free(&n);
}

// Values of any size come through whole or are refused with a message:
// nothing is cut at a fixed length and nothing overflows the stack.
TEST_F(CanaFolding, LargeValuesAreHandledWholeOrRefused) {
  parse("int x; typedef struct { int a; } " + std::string(2500, 'T') + ";");
  std::string sum = "x";
  for (int i = 0; i < 3000; i++) sum += "+x";
  CanaExprNode* n = value(sum);
  EXPECT_EQ(n->kind, CANA_EXPR_EMPTY);
  EXPECT_EQ(messages().size(), 1u);
  EXPECT_EQ(cana_test_messages()[0].code, "EXPERRONE");
  cana_expr_free(&n);
  cana_test_messages().clear();
  n = value(std::string(700, '(') + "1" + std::string(700, ')'));
  EXPECT_EQ(messages().size(), 1u);
  cana_expr_free(&n);
  cana_test_messages().clear();
  n = value("sizeof(" + std::string(2500, 'T') + ")");
  EXPECT_EQ(print(n), "sizeof(" + std::string(2500, 'T') + ")");
  cana_expr_free(&n);
  std::string part(1500, 'a');
  n = value("\"" + part + "\" \"" + part + "\"");
  EXPECT_EQ(print(n), "\"" + part + part + "\"");
  cana_expr_free(&n);
  EXPECT_EQ(messages(), Strings{});
}

TEST_F(CanaFolding, BracketedRangesAreValuesInRangeMode) {
  cana_expr_set_range_mode(true);
  for (const char* text : {"[1..5]", "[1..]", "[..5]"}) {
    CanaExprNode* n = value(text);
    EXPECT_EQ(n->kind, CANA_EXPR_RANGE) << text;
    EXPECT_EQ(print(n), text);
    cana_expr_free(&n);
  }
  cana_expr_set_range_mode(false);
  EXPECT_EQ(messages(), Strings{});
}
