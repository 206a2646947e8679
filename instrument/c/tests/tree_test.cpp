// Tree building blocks and the bounded expression printer.
#include "instrument/c/tests/tree_probe.h"

#include "instrument/c/alpha.h"
#include "instrument/c/messages.h"
#include "instrument/c/tree.h"

#include <gtest/gtest.h>

#include <string>

namespace {

CNode* leaf(int kind, const char* text) {
  CNode* n = tree_new_node(kind, nullptr);
  n->text = alpha_intern(text);
  return n;
}

// The expression of `return <expr>;` in a parsed function.
const CNode* returned(CNode* tree) {
  return tree->child->child->next->child->child;
}

TEST(Tree, ChainsAndChildren) {
  CNode* x = leaf(IDENTIFIER, "x");
  EXPECT_EQ(tree_concat(nullptr, x), x);
  EXPECT_EQ(tree_concat(x, nullptr), x);
  CNode* y = leaf(IDENTIFIER, "y");
  CNode* z = leaf(IDENTIFIER, "z");
  EXPECT_EQ(tree_concat(tree_concat(x, y), z), x);
  EXPECT_EQ(x->next, y);
  EXPECT_EQ(y->next, z);
  CNode* only = tree_new_binary(PLUS, nullptr, nullptr, leaf(DEC_CONSTANT, "2"));
  EXPECT_EQ(probe_sexpr(only), "PLUS(DEC_CONSTANT:2)");
  tree_concat_reset();
  tree_free(x);
  tree_free(only);
}

TEST(Tree, PrintsExpressionsAsOneLine) {
  msg_set_program(QStringLiteral("Kolvane"), QStringLiteral("dravocc1"), "CCOV");
  struct Case {
    const char* expr;
    const char* text;
  };
  const Case cases[] = {
      {"a + b * c", "a + b * c"},
      {"-x", "-x"},
      {"f(a, b)", "f (a, b)"},
      {"(int)x", "(type-cast)x"},
      {"sizeof x", "sizeof (x)"},
      {"sizeof(x)", "sizeof ((x))"},
      {"sizeof(int *)", "sizeof ( int *)"},
      {"c ? 1 : 2", "c ? 1 : 2"},
      {"p->m.n[i]++ , --x", "p->m.n[i]++, --x"},
      {"a << 2 >= b && !c || ~d != e % f", "a << 2 >= b && !c || ~d != e % f"},
      {"x = y |= z ^ 1", "x = y |= z ^ 1"},
      {"&v + *p", "&v + *p"},
      {"\"a\" \"b\"", "\"a\" \"b\""},
      {"(struct S){1}", "(type-cast){...}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expr);
    CNode* tree = nullptr;
    ASSERT_EQ(probe_parse_text("", std::string("struct S { int a; } *p; int f(int, int); int x, y, z, v, c, "
                                               "a, b, d, e, i; int g(void) { return ") +
                                       c.expr + "; }",
                               &tree),
              0);
    EXPECT_EQ(tree_print_expr(returned(tree), 200), c.text);
    tree_free(tree);
  }
}

TEST(Tree, PrintingStopsAtTheLimitWithAMarker) {
  CNode* sum = tree_new_binary(PLUS, nullptr, leaf(IDENTIFIER, "alpha"), leaf(IDENTIFIER, "beta"));
  EXPECT_EQ(tree_print_expr(sum, 10), "alpha  ...");
  EXPECT_EQ(tree_print_expr(sum, 12), "alpha + beta");
  EXPECT_EQ(tree_print_expr(sum, 11), "alpha + ...");
  EXPECT_EQ(tree_print_expr(nullptr, 10), "");
  CNode* statement = tree_new_node(IF, nullptr);
  EXPECT_EQ(tree_print_expr(statement, 10), "<?>");
  tree_free(sum);
  tree_free(statement);
}

TEST(Tree, DeepTreesArePrintedAndFreedWithoutExhaustingTheStack) {
  CNode* chain = leaf(IDENTIFIER, "x");
  for (int i = 0; i < 200000; ++i) chain = tree_new_binary(PLUS, nullptr, chain, leaf(IDENTIFIER, "y"));
  std::string text = tree_print_expr(chain, 40);
  EXPECT_LE(text.size(), 40u);
  EXPECT_EQ(text.substr(text.size() - 4), " ...");
  tree_free(chain);
}

}  // namespace
