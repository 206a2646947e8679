// The constant evaluator (64-bit arithmetic, results that must fit an int),
// predicates and zero initialisers on C types, the column tree.
#include "scripts/c/expressions.h"

#include "analysis/c/cana_expr.h"
#include "analysis/c/cana_symtab.h"
#include "foundation/messages.h"
#include "foundation/pint.h"
#include "foundation/ribbon.h"
#include "scripts/c/analysis.h"
#include "scripts/engine/settings.h"
#include "scripts/engine/variables.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>

namespace {

// --- Trees of the evaluator, built by hand: the parser folds constants. ---

CanaExprNode* integer(long long value)
{
  Pint p, digit;
  pint_from_int(p, 0);
  const std::string text = std::to_string(value < 0 ? -value : value);
  for (const char c : text) {
    pint_mul_int(p, p, 10);
    pint_from_int(digit, c - '0');
    pint_add(p, p, digit);
  }
  if (value < 0) {
    Pint zero;
    pint_from_int(zero, 0);
    pint_sub(p, zero, p);
  }
  return cana_expr_int(p, -32, 0, 0);
}

CanaExprNode* real(const char* text, bool negative = false)
{
  CanaExprNode* n = cana_expr_new(CANA_EXPR_FLOAT);
  pfloat_from_text(n->fval, text);
  n->fval.negative = negative ? 1 : 0;
  return n;
}

CanaExprNode* name(const char* text)
{
  CanaExprNode* n = cana_expr_new(CANA_EXPR_NAME);
  n->text = text;
  return n;
}

CanaExprNode* unary(int op, CanaExprNode* a)
{
  CanaExprNode* n = cana_expr_new(CANA_EXPR_UNARY);
  n->op = op;
  n->a = a;
  return n;
}

CanaExprNode* binary(CanaExprNode* a, int op, CanaExprNode* b)
{
  CanaExprNode* n = cana_expr_new(CANA_EXPR_BINARY);
  n->op = op;
  n->a = a;
  n->b = b;
  return n;
}

CanaExprNode* cast(CanaExprNode* operand)
{
  CanaExprNode* n = cana_expr_new(CANA_EXPR_CAST);
  n->a = name("int");
  n->b = operand;
  return n;
}

struct EvalCase {
  const char* text;  // what the tree stands for
  std::function<CanaExprNode*()> tree;
  int value;
  int warnings;
};

class ConstantEvaluator : public ::testing::TestWithParam<EvalCase> {
protected:
  static void SetUpTestSuite()
  {
    msg_load_modbas_catalogue();
    msg_load_bibli_catalogue();
  }
};

TEST_P(ConstantEvaluator, GivesTheValueOrZeroWithAWarning)
{
  const EvalCase& c = GetParam();
  CanaExprNode* tree = c.tree();
  const int before = err_get_warning_count();
  testing::internal::CaptureStderr();
  const int value = ptuc_eval_const_expr(tree);
  const std::string messages = testing::internal::GetCapturedStderr();
  EXPECT_EQ(value, c.value) << c.text;
  EXPECT_EQ(err_get_warning_count() - before, c.warnings) << c.text << "\n" << messages;
  // Names are not the tree's own: detach them before it is freed.
  std::function<void(CanaExprNode*)> detach = [&](CanaExprNode* n) {
    if (n == nullptr)
      return;
    if (n->kind == CANA_EXPR_NAME)
      n->text = nullptr;
    detach(n->a);
    detach(n->b);
  };
  detach(tree);
  cana_expr_free(&tree);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ConstantEvaluator,
    ::testing::Values(
        EvalCase{"10 / 0", [] { return binary(integer(10), CANA_OP_DIV, integer(0)); }, 0, 1},
        EvalCase{"10 % 0", [] { return binary(integer(10), CANA_OP_MOD, integer(0)); }, 0, 1},
        EvalCase{"-7 / 2", [] { return binary(integer(-7), CANA_OP_DIV, integer(2)); }, -3, 0},
        EvalCase{"-7 % 2", [] { return binary(integer(-7), CANA_OP_MOD, integer(2)); }, -1, 0},
        EvalCase{"2 && 4", [] { return binary(integer(2), CANA_OP_AND, integer(4)); }, 1, 0},
        EvalCase{"2 & 4", [] { return binary(integer(2), CANA_OP_BITAND, integer(4)); }, 0, 0},
        EvalCase{"0 || 0", [] { return binary(integer(0), CANA_OP_OR, integer(0)); }, 0, 0},
        EvalCase{"5 ^ 3", [] { return binary(integer(5), CANA_OP_XOR, integer(3)); }, 6, 0},
        EvalCase{"3 <= 3", [] { return binary(integer(3), CANA_OP_LE, integer(3)); }, 1, 0},
        EvalCase{"-1 > 0", [] { return binary(integer(-1), CANA_OP_GT, integer(0)); }, 0, 0},
        EvalCase{"1 << 33", [] { return binary(integer(1), CANA_OP_SHL, integer(33)); }, 2, 0},
        EvalCase{"1 << 31", [] { return binary(integer(1), CANA_OP_SHL, integer(31)); }, INT_MIN, 0},
        EvalCase{"-8 >> 1", [] { return binary(integer(-8), CANA_OP_SHR, integer(1)); }, -4, 0},
        EvalCase{"(int)3.9", [] { return cast(real("3.9")); }, 3, 0},
        EvalCase{"-3.5", [] { return real("3.5", true); }, -4, 0},
        EvalCase{"!0", [] { return unary(CANA_OP_NOT, integer(0)); }, 1, 0},
        EvalCase{"~0", [] { return unary(CANA_OP_COMPL, integer(0)); }, -1, 0},
        EvalCase{"-(5)", [] { return unary(CANA_OP_NEG, integer(5)); }, -5, 0},
        EvalCase{"sizeof 5", [] { return unary(CANA_OP_SIZEOF, integer(5)); }, 0, 1},
        EvalCase{"x", [] { return name("x"); }, 0, 1},
        // Both operands are evaluated: the name still warns.
        EvalCase{"x || 1", [] { return binary(name("x"), CANA_OP_OR, integer(1)); }, 1, 1},
        EvalCase{"\"s\"", [] { return cana_expr_new(CANA_EXPR_STRING); }, 0, 1},
        // Results that do not fit an int are refused, never wrapped or undefined.
        EvalCase{"2147483648", [] { return integer(2147483648LL); }, 0, 1},
        EvalCase{"(-2147483647 - 1) / -1",
                 [] {
                   return binary(binary(integer(-2147483647), CANA_OP_SUB, integer(1)),
                                 CANA_OP_DIV, integer(-1));
                 },
                 0, 1},
        EvalCase{"(-2147483647 - 1) % -1",
                 [] {
                   return binary(binary(integer(-2147483647), CANA_OP_SUB, integer(1)),
                                 CANA_OP_MOD, integer(-1));
                 },
                 0, 0},
        EvalCase{"2147483647 + 1", [] { return binary(integer(INT_MAX), CANA_OP_ADD, integer(1)); }, 0, 1},
        EvalCase{"65536 * 65536", [] { return binary(integer(65536), CANA_OP_MUL, integer(65536)); }, 0, 1},
        EvalCase{"-(-2147483647 - 1)",
                 [] {
                   return unary(CANA_OP_NEG, binary(integer(-2147483647), CANA_OP_SUB, integer(1)));
                 },
                 0, 1},
        EvalCase{"1e30", [] { return real("1e30"); }, 0, 1},
        EvalCase{"1e60", [] { return real("1e60"); }, 0, 1}),
    [](const ::testing::TestParamInfo<EvalCase>& info) {
      std::string name;
      for (const char c : std::string(info.param.text))
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name + "_" + std::to_string(info.index);
    });

// --- C types of declarations. ---

class CTypes : public ::testing::Test {
protected:
  static void SetUpTestSuite()
  {
    ptuc_parse_declarations(
        "union V { char c; int i; };\n"
        "struct S { int a; double b; union V u; };\n"
        "typedef const char *text_t;\n"
        "struct S s; char *cp; unsigned char *up; void *vp; text_t tp; int i; float f;\n"
        "int *ip; int a[3];\n",
        "");
  }
  static CanaTypeDesc* type_of(const char* text)
  {
    CanaLink* l = cana_lookup_symbol(strid_get(text), &ptuc_symbols(), nullptr);
    return l != nullptr ? l->decl->type : nullptr;
  }
  static std::string zero(const char* text)
  {
    std::string out;
    ctype_zero_initializer(type_of(text), out);
    return out;
  }
};

TEST_F(CTypes, ZeroInitialisersFollowTheMembers)
{
  EXPECT_EQ(zero("s"), "{0,0.0,{0}}");
  EXPECT_EQ(zero("i"), "0");
  EXPECT_EQ(zero("f"), "0.0");
  EXPECT_EQ(zero("tp"), "0");
  EXPECT_EQ(zero("a"), "0");
  std::string none;
  ctype_zero_initializer(nullptr, none);
  EXPECT_EQ(none, "0");
}

TEST_F(CTypes, PredicatesLookThroughTypedefsAndQualifiers)
{
  EXPECT_TRUE(ctype_is_char_pointer(type_of("cp")));
  EXPECT_TRUE(ctype_is_char_pointer(type_of("tp")));
  EXPECT_FALSE(ctype_is_char_pointer(type_of("up")));
  EXPECT_FALSE(ctype_is_char_pointer(type_of("ip")));
  EXPECT_TRUE(ctype_is_void_pointer(type_of("vp")));
  EXPECT_FALSE(ctype_is_void_pointer(type_of("cp")));
  EXPECT_TRUE(ctype_is_pointer(type_of("tp")));
  EXPECT_FALSE(ctype_is_pointer(type_of("a")));
  EXPECT_EQ(ctype_strip(nullptr), nullptr);
}

TEST(DesignatorKinds, LookThroughParenthesesAndCasts)
{
  CanaExprNode* paren = cana_expr_new(CANA_EXPR_PAREN);
  paren->a = cana_expr_new(CANA_EXPR_INDEX);
  EXPECT_EQ(ptuc_expr_kind(paren), CANA_EXPR_INDEX);
  CanaExprNode* sum = cana_expr_new(CANA_EXPR_BINARY);
  EXPECT_EQ(ptuc_expr_kind(sum), -1);
  EXPECT_EQ(ptuc_expr_kind(nullptr), -1);
  cana_expr_free(&paren);
  cana_expr_free(&sum);
}

// --- Columns of database tests. ---

TEST(ColumnTree, NamesDifferingOnlyInBracketKindsAreEqual)
{
  PtucColumnNode* root = nullptr;
  Ribbon* ribbon = nullptr;
  const int first[4] = {1, 0, 0, 0}, second[4] = {2, 0, 0, 0}, other[4] = {3, 0, 0, 0};
  ptuc_table_insert(root, ribbon, first, "col[1]");
  ptuc_table_insert(root, ribbon, other, "age");
  ptuc_table_insert(root, ribbon, second, "col(1)");
  ptuc_table_insert(root, ribbon, other, "zone");
  const PtucColumn* found = ptuc_table_find("col(1)", root, ribbon);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->values[0], 1);
  ASSERT_NE(root->equal, nullptr);
  EXPECT_EQ(root->equal->entry.values[0], 2);
  ASSERT_NE(ptuc_table_find("zone", root, ribbon), nullptr);
  EXPECT_EQ(ptuc_table_find("name", root, ribbon), nullptr);
  ptuc_table_free(root);
  EXPECT_EQ(root, nullptr);
}

TEST(BracketRemover, DropsSquareBracketsOnly)
{
  EXPECT_EQ(ptuc_strip_brackets("t[1][j](k)"), "t1j(k)");
}

}  // namespace
