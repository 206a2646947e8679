// Test values against declared types: array values over their dimensions,
// structure values member by member, constant indices, and enumerators.
#include "cana_fixture.h"

using Strings = std::vector<std::string>;

class CanaValues : public CanaTest {
protected:
  std::vector<CanaExprDimension> dims;

  void dimensions(std::vector<std::pair<int, int>> bounds) {
    for (CanaExprDimension& d : dims) {
      cana_expr_free(&d.low);
      cana_expr_free(&d.high);
    }
    dims.clear();
    for (auto [lo, hi] : bounds)
      dims.push_back({value(std::to_string(lo).c_str()), value(std::to_string(hi).c_str()), nullptr});
    for (size_t i = 0; i + 1 < dims.size(); i++) dims[i].next = &dims[i + 1];
  }

  std::string array(const char* text) {
    CanaExprNode* v = value(text);
    int level = 1;
    cana_array_initializer(&v, dims.empty() ? nullptr : &dims[0], &level, 0, "v.ptu", 7, 0);
    std::string out = print(v);
    cana_expr_free(&v);
    return out;
  }

  std::string structure(const char* tagName, const char* text) {
    CanaExprNode* v = value(text);
    cana_struct_initializer(&v, tag(tagName), "v.ptu", 7);
    std::string out = print(v);
    cana_expr_free(&v);
    return out;
  }

  void TearDown() override {
    dimensions({});
    CanaTest::TearDown();
  }
};

TEST_F(CanaValues, ArrayValuesAreCheckedAndExpanded) {
  struct Case {
    std::vector<std::pair<int, int>> bounds;
    const char* text;
    const char* expanded;
    Strings expected;
  } cases[] = {
      {{{0, 2}}, "{1, 2, 3}", "((I1==0?1:((I1==1?2:3))))", {}},
      {{{1, 3}}, "{1, 2, 3}", "((I1==1?1:((I1==2?2:3))))", {}},
      {{{0, 2}}, "{7}", "7", {}},
      {{{0, 2}}, "{others => 0}", "0", {}},
      {{{0, 2}}, "{x => 0}", "{x=>0}", {"LISTEINVA {x=>0}"}},
      {{{0, 0}}, "{1 => 4}", "{1=>4}", {"INDICEINC {1=>4}"}},
      {{{0, 0}}, "{0 => 4}", "4", {}},
      {{{0, 2}}, "{}", "", {}},
      {{{0, 2}}, "{1, 2, 3, 4}", "{1,2,3,4}", {"NBVALINCO {1,2,3,4}"}},
      {{{0, 2}}, "{1, 2}", "((I1==0?1:2))", {"OMIVALTAB {1,2}"}},
      {{{0, 9}}, "{3..1 => 0, others => 1}", "((((I1>=3)&&(I1<=1))?0:1))", {"TABEXPINC {3..1=>0,others=>1}"}},
      {{{0, 9}}, "{2 => 5, 4..6 => 7, others => 0}", "((I1==2?5:((((I1>=4)&&(I1<=6))?7:0))))", {}},
      {{{0, 2}}, "{5 => 1, others => 0}", "((I1==5?1:0))", {"INDICEINC 5=>1"}},
      {{{0, 2}}, "{1, , 3}", "((I1==0?1:3))", {"OMIVALTAB {1,,3}"}},
      {{{0, 1}, {0, 1}}, "{{1, 2}, {3, 4}}", "((I1==0?((I2==0?1:2)):((I2==0?3:4))))", {}},
      {{}, "{1, 2}", "((I1==0?1:2))", {}},
      {{{0, 2}}, "5", "5", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    cana_test_messages().clear();
    dimensions(c.bounds);
    EXPECT_EQ(array(c.text), c.expanded);
    EXPECT_EQ(messages(), c.expected);
  }
}

TEST_F(CanaValues, StructureValuesGetOneElementPerMember) {
  parse("struct T3 { int a; int b; int c; };");
  struct Case {
    const char* text;
    const char* rebuilt;
    Strings expected;
  } cases[] = {
      {"{1, 2}", "{1,2,}", {}},
      {"{b => 5, others => 0}", "{0,5,0}", {}},
      {"{2..3 => 9, 1}", "{,9,9}", {}},
      {"{4 => 1}", "{,,}", {"NUMCHAINC 4", "NUMCHAINC 4", "NUMCHAINC 4"}},
      {"{1, 2, 3, 4}", "{1,2,3}", {"NBVALINCO {1,2,3,4}"}},
      {"0", "{0,0,0}", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    cana_test_messages().clear();
    EXPECT_EQ(structure("T3", c.text), c.rebuilt);
    EXPECT_EQ(messages(), c.expected);
  }
}

TEST_F(CanaValues, ConstantIndicesAreCheckedAgainstTheirArrays) {
  parse("enum { N = 2 }; int t[5]; int u[] = {1, 2}; int m[2][3]; struct { int v[4]; } s; int i;");
  struct Case {
    const char* text;
    Strings expected;
  } cases[] = {
      {"t[5]", {"INDICEINC 5"}}, {"t[-1]", {"INDICEINC -1"}}, {"t[4]", {}}, {"t[i]", {}}, {"t[N]", {}},
      {"u[2]", {"INDICEINC 2"}}, {"m[1][3]", {"INDICEINC 3"}}, {"m[2][0]", {"INDICEINC 2"}},
      {"s.v[4]", {"INDICEINC 4"}}, {"t[1..5]", {"INDICEINC 5"}}, {"&t[7]", {"INDICEINC 7"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    cana_test_messages().clear();
    CanaExprNode* v = value(c.text);
    cana_check_indices(v, "v.ptu", 7, nullptr, cana_test_collect);
    EXPECT_EQ(messages(), c.expected);
    cana_expr_free(&v);
  }
}

TEST_F(CanaValues, EnumeratorsFoldToTheirValues) {
  parse("enum { A = 2, B = A * 3, C }; enum { N = N }; enum { P = Q, Q = P }; enum { U = X + 1, W };");
  struct Case {
    const char* text;
    const char* folded;
  } cases[] = {
      {"B", "6"}, {"C", "7"}, {"(A + B) * 2", "16"}, {"A ? B : C", "6"}, {"(char)300.7", "300"},
      {"(double)2", "0.2E1"}, {"-A", "-2"}, {"N", "N"}, {"P", "P"}, {"W", "(X+1)+1"}, {"x", "x"},
      {"(x + 1) * 2", "(x+1)*2"},
  };
  for (const Case& c : cases) {
    CanaExprNode* v = value(c.text);
    CanaExprNode* f = cana_fold_constant(v, nullptr, "v.ptu", 7);
    EXPECT_EQ(print(f), c.folded) << c.text;
    cana_expr_free(&v);
    cana_expr_free(&f);
  }
  // __alignof has no text of its own to fold through: it stays as it is.
  CanaExprNode* v = value("__alignof x");
  CanaExprNode* f = cana_fold_constant(v, nullptr, "v.ptu", 7);
  EXPECT_EQ(f->kind, CANA_EXPR_UNARY);
  EXPECT_EQ(f->op, CANA_OP_ALIGNOF);
  EXPECT_EQ(f->a->kind, CANA_EXPR_NAME);
  cana_expr_free(&v);
  cana_expr_free(&f);
  v = value("(char)300.7");
  f = cana_fold_constant(v, nullptr, "v.ptu", 7);
  EXPECT_EQ(f->typeWidth, -8);
  EXPECT_EQ(f->charFlag, 1);
  cana_expr_free(&v);
  cana_expr_free(&f);
}

TEST_F(CanaValues, ValueTextsAreNormalisedWithCommasForConcatenation) {
  parse("char *s;");
  std::string text = "{ s + \"x\", 2 * 3 }";
  cana_normalize_value_text(text, "v.ptu", 7);
  EXPECT_EQ(text, "{s,\"x\",6}");
  EXPECT_FALSE(cana_comma_mode());
}

TEST_F(CanaValues, ValuesAreShapedByTheDeclaredType) {
  parse("typedef struct { int a; int b; } P; int m[2][3]; int w[] = {1, 2}; P p;");
  cxx_set_message_callback(cana_test_collect);
  CanaExprNode* v = value("{{1, 2, 3}, {4, 5, 6}}");
  cana_check_initializer(&v, symbol("m")->type, "v.ptu", 7);
  EXPECT_EQ(print(v), "((I1==0?((I2==0?1:((I2==1?2:3)))):((I2==0?4:((I2==1?5:6))))))");
  cana_expr_free(&v);
  v = value("{1, 2, 3}");
  cana_check_initializer(&v, symbol("w")->type, "v.ptu", 7);
  EXPECT_EQ(messages(), Strings{"NBVALINCO {1,2,3}"});
  cana_expr_free(&v);
  v = value("{b => 1, others => 0}");
  cana_check_initializer(&v, symbol("p")->type, "v.ptu", 7);
  EXPECT_EQ(print(v), "{0,1}");
  cana_expr_free(&v);
}
