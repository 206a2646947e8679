// The expression analyser as a library: lexing, refusals, printing, list
// elements, evaluation, typing decisions, index checks and value lists.
// (Folding, printing and types are also checked against the compilers by
// cxxexpr-oracle.pl.)
#include "ana_fixture.h"

#include "analysis/cxx/cxxexpr.h"
#include "analysis/cxx/pp_internal.h"

#include <string>
#include <vector>

// Under AddressSanitizer the symbol tables of the fixture, kept until the
// end of the run, are not leaks to report.
extern "C" const char* __asan_default_options()
{
  return "detect_leaks=0";
}

namespace {

class Expr : public AnaTest {
protected:
  void SetUp() override
  {
    AnaTest::SetUp();
    pp.language = 2;
    analyse("enum E { E0, E1 = 4 }; struct S3 { int a; int b; int c; }; struct S3 s;"
            "int arr[10]; int one[1]; int* p; int x; char* str;"
            "template <class T> struct A { T v; };");
  }

  void TearDown() override
  {
    for (CxxExprNode*& t : m_trees)
      cxx_expr_free(&t);
    AnaTest::TearDown();
  }

  CxxExprNode* parse(const std::string& text)
  {
    m_trees.push_back(cxx_parse_expression(text.c_str(), nullptr, "t.ptu", 3, ana_record));
    return m_trees.back();
  }

  static std::string print(const CxxExprNode* t)
  {
    std::string s;
    cxx_expr_to_text(t, s, "t.ptu", 3, ana_record);
    return s;
  }

  std::string printed(const std::string& text) { return print(parse(text)); }

  static std::string codes()
  {
    std::string s;
    for (const AnaDiag& d : ana_diags())
      s += (s.empty() ? "" : " ") + d.code + (d.argument.empty() ? "" : "(" + d.argument + ")");
    ana_diags().clear();
    return s;
  }

  // The selector expression of `list` for the bounds "lo..hi", as text.
  std::string selector(const std::string& list, int lo, int hi)
  {
    CxxExprNode* tree = parse(list);
    CxxDimBounds b{cxx_parse_expression(std::to_string(lo).c_str(), nullptr, "t", 1, ana_record),
                   cxx_parse_expression(std::to_string(hi).c_str(), nullptr, "t", 1, ana_record),
                   nullptr};
    int depth = 1;
    cxx_expr_array_values(&m_trees.back(), &b, &depth, nullptr, "t.ptu", 3);
    EXPECT_EQ(depth, 1);
    cxx_expr_free(&b.low);
    cxx_expr_free(&b.high);
    (void)tree;
    return print(m_trees.back());
  }

  std::vector<CxxExprNode*> m_trees;
};

struct Case {
  const char* text;
  const char* expected;
};

TEST_F(Expr, RefusedConstructsGiveTheirWarningAndAnInvalidNode)
{
  const Case cases[] = {{"x = 1", "AFFECTATI"},     {"x += 1", "AFFECTATI"},
                        {"x++", "POSTINCRE"},       {"++x", "POSTINCRE"},
                        {"x--", "POSTDECRE"},       {"--x", "POSTDECRE"},
                        {"x, 1", "SOUSEXPRE"},      {"arr[(x, 1)]", "SOUSEXPRE"},
                        {"[1..2]", "SYNTAXERR([min..max])"}};
  for (const Case& c : cases) {
    CxxExprNode* t = parse(c.text);
    EXPECT_EQ(codes(), c.expected) << c.text;
    ASSERT_TRUE(t) << c.text;
    if (std::string(c.text) == "arr[(x, 1)]")
      EXPECT_EQ(t->index->kind, CXX_EXPR_INVALID);
    else
      EXPECT_EQ(t->kind, CXX_EXPR_INVALID) << c.text;
  }
}

TEST_F(Expr, ASyntaxErrorGivesTheWholeTextAndAnEmptyTree)
{
  CxxExprNode* t = parse("1 + * ");
  EXPECT_EQ(codes(), "EXPERRONE(1 + * )");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->kind, CXX_EXPR_EMPTY);
  EXPECT_EQ(ana_diags().size(), 0u);
  EXPECT_EQ(parse(""), nullptr);
  EXPECT_EQ(parse("   ")->kind, CXX_EXPR_EMPTY);
}

TEST_F(Expr, LiteralsAndStrayCharacters)
{
  const Case cases[] = {
    {"0x1FUL", "31UL"},          {"10LL", "10LL"},
    {"0101B", "5"},              {"0FFH", "255"},
    {"'\\101'", "'A'"},          {"'ab'", "\"ab\""},
    {"L'ab'", "97 TOLOCSTCA"},   {"'\\x'", "'\\00' NOHEXDIGI"},
    {"'\\q'", "'q' SEQUEINCO"},  {"@x", "x CHAINUTIL(@)"},
    {"x\xC3", "x CHAINUTIL(\\303)"},
    {"99999999999999999999", "-1ULL ENTOUTRAN"},
    {"\"ab\" \"cd\"", "\"abcd\""},
    {"1.", ""},
  };
  for (const Case& c : cases) {
    std::string out = printed(c.text);
    const std::string messages = codes();
    if (!messages.empty())
      out += " " + messages;
    if (std::string(c.text) == "99999999999999999999")
      EXPECT_NE(out.find("ENTOUTRAN"), std::string::npos) << out;
    else if (std::string(c.text) == "1.")
      EXPECT_NE(out.find("EXPERRONE"), std::string::npos) << out;
    else
      EXPECT_EQ(out, c.expected) << c.text;
  }
}

TEST_F(Expr, EachParseStartsTheLexerAfresh)
{
  // A text that ends inside a template argument list, then one whose ">"
  // must be a plain comparison again.
  parse("A<int");
  codes();
  CxxExprNode* t = parse("x>1");
  EXPECT_EQ(codes(), "");
  ASSERT_TRUE(t);
  ASSERT_EQ(t->kind, CXX_EXPR_BINARY);
  EXPECT_EQ(t->op, CXX_BOP_GT);
  EXPECT_EQ(printed("A<A<int>>::v"), "A<A<int> > ::v");
}

TEST_F(Expr, PrintingPutsABlankOnlyWhereTokensWouldFuse)
{
  const Case cases[] = {
    {"x  +  1", "x+1"},       {"(x)", "(x)"},          {"(1)", "1"},
    {"x - -x", "x- -x"},      {"x / *p", "x/ *p"},     {"x & &x", "x& &x"},
    {"- -x", "- -x"},         {"x + +x", "x+x"},       {"x<::x", "x< ::x"},
    {"'\\0'", "'\\00'"},       {"'\\377'", "'\\377'"},  {"\"\\0011\"", "\"\\0011\""},
    {"\"a\\\"b\\t\"", "\"a\\\"b\\t\""}, {"L\"w\"", "L\"w\""},
    {"x()", "x()"},           {"new (p) int (1,2)", "new (p) (int) (1,2)"},
    {"{1,,3}", "{1,,3}"},     {"{0..2 => 1, others => 0}", "{0..2=>1,others=>0}"},
    {"arr[1..2]", "arr[1..2]"}, {"int(x+1)", "(int)(x+1)"},
    {"0x7FFFFFFF+1", "(-2147483647-1)"}, {"5UL", "5UL"}, {"-1", "-1"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(printed(c.text), c.expected) << c.text;
  EXPECT_EQ(codes(), "");
}

TEST_F(Expr, StringConcatenationIsWrittenAsACommaOnRequest)
{
  std::string text = "str + \"x\"";
  cxx_expr_rewrite_text(text, nullptr, "t.ptu", 3);
  EXPECT_EQ(text, "str,\"x\"");
  EXPECT_EQ(printed("str + \"x\""), "str+\"x\"");
  EXPECT_EQ(parse("str + \"x\"")->op, CXX_BOP_CONCAT);
  EXPECT_EQ(parse("x + 1")->op, CXX_BOP_ADD);
}

TEST_F(Expr, ListElementsAndCopies)
{
  CxxExprNode* list = parse("{1, 2}");
  std::string out = "kept";
  EXPECT_EQ(cxx_expr_list_element(1, list, out, "t.ptu", 3), 1);
  EXPECT_EQ(out, "2");
  EXPECT_EQ(cxx_expr_list_element(2, list, out, "t.ptu", 3), 0);
  EXPECT_EQ(codes(), "ELEMENTLS({1,2})");
  EXPECT_EQ(cxx_expr_list_element(5, parse("x+1"), out, "t.ptu", 3), 1);
  EXPECT_EQ(out, "x+1");
  EXPECT_EQ(cxx_expr_list_element(0, nullptr, out, "t.ptu", 3), 1);

  CxxExprNode* call = parse("x(1, arr[2], 3)");
  ASSERT_EQ(call->arg_count, 3);
  CxxExprNode* copy = nullptr;
  cxx_expr_clone(&copy, call);
  m_trees.push_back(copy);
  EXPECT_EQ(print(copy), "x(1,arr[2],3)");
  EXPECT_EQ(copy->last_arg->prev->prev, copy->first_arg);
  EXPECT_NE(copy->first_arg, call->first_arg);
}

TEST_F(Expr, EvaluationReplacesEnumeratorsAndFoldsCasts)
{
  const Case cases[] = {{"E1 + 1", "5"},   {"(E1)*E1", "16"}, {"(char)321", "'A'"},
                        {"(int)-2.5", "-2"}, {"(double)3", "0.3E1"}, {"x ? 1 : 2", "(x?1:2)"},
                        {"(E1 - 4) ? x : 7", "7"}, {"-E1", "-4"}};
  for (const Case& c : cases) {
    CxxExprNode* v = cxx_expr_evaluate(parse(c.text), nullptr, "t.ptu", 3);
    m_trees.push_back(v);
    EXPECT_EQ(print(v), c.expected) << c.text;
  }
  EXPECT_EQ(codes(), "");
}

TEST_F(Expr, AnUnfoldedParseKeepsConstantOperationsAsWritten)
{
  struct Kept {
    const char* text;
    int kind;
    const char* printed;
  };
  const Kept cases[] = {{"(-2147483647 - 1) / -1", CXX_EXPR_BINARY, "(-2147483647-1)/-1"},
                        {"-1", CXX_EXPR_UNARY, "-1"},
                        {"~0u", CXX_EXPR_UNARY, "~0U"},
                        {"1 ? 2 : 3", CXX_EXPR_COND, "(1?2:3)"},
                        {"sizeof(int)", CXX_EXPR_UNARY, "sizeof(int)"},
                        {"sizeof x", CXX_EXPR_UNARY, "sizeof(x)"},
                        {"1 << 2 + E1", CXX_EXPR_BINARY, "1<<2+E1"}};
  for (const Kept& c : cases) {
    CxxExprNode* t = cxx_parse_expression_unfolded(c.text, nullptr, "t.ptu", 3, ana_record);
    m_trees.push_back(t);
    ASSERT_TRUE(t) << c.text;
    EXPECT_EQ(t->kind, c.kind) << c.text;
    EXPECT_EQ(print(t), c.printed) << c.text;
  }
  EXPECT_EQ(codes(), "");
  // Evaluation still folds such a tree, and the next ordinary parse folds again.
  CxxExprNode* v = cxx_expr_evaluate(m_trees.back(), nullptr, "t.ptu", 3);
  m_trees.push_back(v);
  EXPECT_EQ(print(v), "64");
  EXPECT_EQ(printed("(-2147483647 - 1) / -1"), "(-2147483647-1)");
  EXPECT_EQ(parse("1 ? 2 : 3")->kind, CXX_EXPR_INT);
}

TEST_F(Expr, TypingFollowsC)
{
  auto type = [&](const char* text) {
    CxxTypeDesc* t = cxx_expression_type(parse(text), "t.ptu", 3, nullptr, ana_record);
    return t ? cxx_type_text(t) : std::string("(none)");
  };
  // The quotient of two integers is an integer.
  EXPECT_EQ(type("7/2"), "int");
  EXPECT_EQ(type("x/2"), "int");
  EXPECT_EQ(type("x/2.0"), "double");
  EXPECT_EQ(type("1u+x"), "unsigned int");
  EXPECT_EQ(type("x ? 1 : s"), "int");
  EXPECT_EQ(codes(), "TYPESDIFF");
  EXPECT_EQ(type("x ? 1 : 1.0"), "int");
  EXPECT_EQ(type("nowhere(1)"), "int");
  EXPECT_EQ(codes(), "");
  EXPECT_EQ(type("sizeof x"), "int");
}

TEST_F(Expr, ConstantIndexesOutsideTheArrayAreReported)
{
  const Case cases[] = {{"arr[10]", "INDICEINC(10)"}, {"arr[9]", ""},      {"arr[-1]", "INDICEINC(-1)"},
                        {"arr[E1*3]", "INDICEINC(E1*3)"}, {"arr[x]", ""},     {"one[1]", "INDICEINC(1)"},
                        {"one[0]", ""},                {"&arr[2+8]", "INDICEINC(10)"}};
  for (const Case& c : cases) {
    cxx_expr_check_indexes(parse(c.text), nullptr, "t.ptu", 3, ana_record);
    EXPECT_EQ(codes(), c.expected) << c.text;
  }
}

TEST_F(Expr, StructureValuesOneForEachField)
{
  CxxTypeDesc* s3 = tag("S3");
  ASSERT_TRUE(s3);
  struct Row {
    const char* list;
    const char* fields;
    const char* messages;
  } rows[] = {
    {"{1, 2, 3}", "1|2|3", ""},
    {"{2 => 5, others => 0}", "0|5|0", ""},
    {"{c => 3, 1}", "-|1|3", ""},
    {"0", "0|0|0", ""},
    {"{1, 2, 3, 4}", "1|2|3", "NBVALINCO({1,2,3,4})"},
    {"{5 => 1}", "-|-|-", "NUMCHAINC(5) NUMCHAINC(5) NUMCHAINC(5)"},
    {"{d => 1}", "-|-|-", "NUMCHAINC(0) NUMCHAINC(0) NUMCHAINC(0)"},
  };
  for (const Row& r : rows) {
    parse(r.list);
    codes();
    cxx_expr_struct_values(&m_trees.back(), s3, "t.ptu", 3);
    CxxExprNode* t = m_trees.back();
    ASSERT_EQ(t->kind, CXX_EXPR_LIST) << r.list;
    std::string fields;
    for (int i = 0; i < t->count; ++i)
      fields += (i ? "|" : "") + (t->elements[i] ? print(t->elements[i]) : std::string("-"));
    EXPECT_EQ(fields, r.fields) << r.list;
    EXPECT_EQ(codes(), r.messages) << r.list;
  }
}

TEST_F(Expr, ValueCountsAndRangeBounds)
{
  const std::pair<const char*, int> counts[] = {{"{1, 2, 3}", 3},         {"{0..4 => 1}", 5},
                                                {"{4..1 => 1}", -2},      {"{1, others => 0}", 0},
                                                {"{x => 1}", -1},         {"7", 0}};
  for (const auto& [text, n] : counts)
    EXPECT_EQ(cxx_expr_list_value_count(parse(text)), n) << text;
  int lo = -5, hi = -5;
  EXPECT_EQ(cxx_expr_range_bounds(parse("0"), parse("9"), &lo, &hi), 10);
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 9);
  EXPECT_EQ(cxx_expr_range_bounds(parse("1.5"), parse("3"), &lo, &hi), 3);
  EXPECT_EQ(lo, 1);
  EXPECT_EQ(cxx_expr_range_bounds(parse("x"), parse("3"), &lo, &hi), 0);
  EXPECT_EQ(lo + hi, 0);
}

TEST_F(Expr, ArrayValuesBecomeSelectorsOverTheIndexVariables)
{
  struct Row {
    const char* list;
    int lo, hi;
    const char* result;
    const char* messages;
  } rows[] = {
    {"{1, 2, 3}", 0, 2, "(I1==0?1:(I1==1?2:3))", ""},
    {"{0 => 5, 1..3 => 6, others => 0}", 0, 9, "(I1==0?5:(((I1>=1)&&(I1<=3))?6:0))", ""},
    {"{1, 2}", 0, 2, "(I1==0?1:2)", "OMIVALTAB({1,2})"},
    {"{1, 2, 3, 4}", 0, 2, "{1,2,3,4}", "NBVALINCO({1,2,3,4})"},
    {"{7}", 0, 9, "7", ""},
    {"{others => 7}", 0, 9, "7", ""},
    {"{x => 7}", 0, 9, "{x=>7}", "LISTEINVA({x=>7})"},
    {"{3 => 7}", 0, 9, "7", "OMIVALTAB({3=>7})"},
    {"{0 => 7}", 0, 0, "7", ""},
    {"{1 => 7}", 0, 0, "{1=>7}", "INDICEINC({1=>7})"},
    {"{1,,3}", 0, 2, "(I1==0?1:3)", "OMIVALTAB"},
    {"{1,2,}", 0, 2, "(I1==0?1:(I1==1?2:0))", "OMIVALTAB"},
    {"{12 => 1, others => 2}", 0, 9, "2", "INDICEINC(12=>1)"},
  };
  for (const Row& r : rows) {
    const std::string s = selector(r.list, r.lo, r.hi);
    // The tree is printed without the blanks of the selector text.
    EXPECT_EQ(s, r.result) << r.list;
    EXPECT_EQ(codes(), r.messages) << r.list;
  }
}

TEST_F(Expr, SelectorTextWithoutBounds)
{
  std::string out;
  int depth = 1;
  cxx_expr_array_selector_text(parse("{1, 2, 3, 4}"), nullptr, out, &depth, "t.ptu", 3);
  EXPECT_EQ(out, "(I1 == (0)?1:(I1 == (1)?2:(I1 == (2)?3:4)))");
  out.clear();
  cxx_expr_array_selector_text(parse("{{1, 2}, {3, 4}}"), nullptr, out, &depth, "t.ptu", 3);
  EXPECT_EQ(out, "(I1 == (0)?(I2 == (0)?1:2):(I2 == (0)?3:4))");
  EXPECT_EQ(depth, 1);
}

}  // namespace

namespace {

TEST_F(Expr, EnumeratorValuesFoldCastsAndSizeof)
{
  analyse("typedef unsigned char byte;"
          "enum F { FA = (byte)300, FB = sizeof(int)*2, FC = FA + FB, FD = (int)2.9, FE = -(char)200 };");
  const std::pair<const char*, long long> values[] = {
    {"FA", 44}, {"FB", 8}, {"FC", 52}, {"FD", 2}, {"FE", 56}};
  for (const auto& [name, value] : values) {
    CxxTypeDesc* type = nullptr;
    CxxEnumerator* e = cxx_lookup_enumerator(strid_get(name), table(), &type, nullptr, nullptr, 1);
    ASSERT_TRUE(e) << name;
    if (type && !type->enum_data()->evaluated)
      cxx_enum_evaluate(type, nullptr, "t.h", 1);
    EXPECT_TRUE(e->value_known) << name;
    EXPECT_EQ(cxx_enumerator_value(e), value) << name;
  }
  EXPECT_TRUE(ana_diags().empty());
}

}  // namespace

namespace {

TEST_F(Expr, CallsTakeTheOverloadTheArgumentsSelect)
{
  analyse("int over(int v); double over(double v); char* over(char* s, int n);"
          "struct V { int operator[](int i); double operator()(int a); int z; };"
          "struct P { V* operator->(); }; V vec; P ptr;");
  auto type = [&](const char* text) {
    CxxTypeDesc* t = cxx_expression_type(parse(text), "t.ptu", 3, nullptr, ana_record);
    return t ? cxx_type_text(t) : std::string("(none)");
  };
  EXPECT_EQ(type("over(1)"), "int");
  EXPECT_EQ(type("over(1.5)"), "double");
  EXPECT_EQ(type("over(str, 2)"), "char*");
  EXPECT_EQ(type("vec[2]"), "int");
  EXPECT_EQ(type("vec(2)"), "double");
  EXPECT_EQ(type("ptr->z"), "int");
  EXPECT_EQ(codes(), "");
  EXPECT_EQ(type("x(1)"), "(none)");
  EXPECT_EQ(codes(), "NONFONCTI");
}

}  // namespace

namespace {

TEST_F(Expr, TreesTooDeepToWalkAreRefused)
{
  std::string chain = "x";
  for (int i = 0; i < 20000; ++i)
    chain += "+x";
  CxxExprNode* t = parse(chain);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->kind, CXX_EXPR_EMPTY);
  ASSERT_EQ(ana_diags().size(), 1u);
  EXPECT_EQ(ana_diags()[0].code, "EXPERRONE");
  codes();
  // Nesting deeper than the parser's stack is a syntax error too.
  EXPECT_EQ(parse(std::string(5000, '(') + "1" + std::string(5000, ')'))->kind, CXX_EXPR_EMPTY);
  EXPECT_EQ(codes(), "EXPERRONE(" + std::string(5000, '(') + "1" + std::string(5000, ')') + ")");
  EXPECT_EQ(parse("x+x")->depth, 2);
}

TEST_F(Expr, TokenSoupNeverBreaksTheAnalyser)
{
  static const char* const tokens[] = {
    "(", ")", "[", "]", "{", "}", ",", "=>", "..", "+", "-", "*", "/", "%", "<<", ">>", "<", ">",
    "?", ":", "&", "&&", "|", "!", "~", ".", "->", "::", "sizeof", "new", "delete", "int",
    "unsigned", "A", "arr", "s", "p", "x", "1", "0x7f", "1.5e3", "'a'", "\"s\\t\"", "operator",
    "this", "typeid", "struct", "S3", "enum", "E1", "=", "++", "\\", "@", "\xff", "template", "const"};
  unsigned seed = 12345;
  auto next = [&]() { return (seed = seed * 1103515245u + 12345u) >> 16; };
  for (int line = 0; line < 400; ++line) {
    std::string text;
    const unsigned n = 1 + next() % 20;
    for (unsigned i = 0; i < n; ++i)
      text += std::string(tokens[next() % (sizeof tokens / sizeof *tokens)]) + " ";
    CxxExprNode* t = parse(text);
    ASSERT_TRUE(t) << text;
    std::string out;
    cxx_expression_type(t, "t.ptu", 3, nullptr, ana_record);
    m_trees.push_back(cxx_expr_evaluate(t, nullptr, "t.ptu", 3));
    cxx_expr_check_indexes(t, nullptr, "t.ptu", 3, ana_record);
    print(t);
    if (line % 2)
      parse("{" + text + "}");
    int depth = 1;
    cxx_expr_array_values(&m_trees.back(), nullptr, &depth, nullptr, "t.ptu", 3);
  }
  ana_diags().clear();
}

}  // namespace
