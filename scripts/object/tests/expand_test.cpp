// Parameter substitution of the expansion: whole words outside strings,
// characters and comments, pairs in order, blocked pairs, unchanged texts.
#include <gtest/gtest.h>

#include "scripts/object/expand.h"

namespace {

class ExpandTest : public ::testing::Test {
 protected:
  void SetUp() override { text_pool_clear(); }
  FiText t(const char* text) { return text_pool_intern(text); }
};

struct ReplaceCase {
  const char* text;
  const char* expected;
};

TEST_F(ExpandTest, ReplacesWholeWordsOutsideStringsCharactersAndComments) {
  const ReplaceCase cases[] = {
      {"a", "X"},
      {"a + ab + a_1 + 1a + _a + a", "X + ab + a_1 + 1a + _a + X"},
      {"\"a\" + 'a' + a", "\"a\" + 'a' + X"},
      {"\"say \\\"a\\\" a\" a", "\"say \\\"a\\\" a\" X"},
      {"a // a\na", "X // a\nX"},
      {"a /* a */ a", "X /* a */ X"},
      {"a /*/ a */ a", "X /*/ a */ X"},
      {"f(a,a)", "f(X,X)"},
      {"q->a", "q->X"},
      {"\\a a", "\\a X"},
  };
  for (const ReplaceCase& c : cases) {
    FiText result = exp_replace_word(t(c.text), t("a"), t("X"));
    ASSERT_NE(result, nullptr) << c.text;
    EXPECT_EQ(*result, c.expected) << c.text;
  }
}

TEST_F(ExpandTest, GivesTheSameTextWhenNothingIsReplaced) {
  FiText text = t("ab + \"a\" /* a */");
  EXPECT_EQ(exp_replace_word(text, t("a"), t("X")), text);
  EXPECT_EQ(*exp_replace_word(t("a+b"), t("a+b"), t("1")), "1");
}

TEST_F(ExpandTest, AppliesActivePairsInOrderOnEachOthersResult) {
  FiWord* params = fi_split_words("a, b");
  FiWord* args = fi_split_arguments("b,c");
  ASSERT_NE(params, nullptr);
  ASSERT_NE(args, nullptr);
  args->param = params->text;
  args->next->param = params->next->text;
  SubstPair* pairs = exp_subst_pairs(args, nullptr);
  // a -> b, then b -> c: an actual that holds a later formal is replaced again.
  EXPECT_EQ(*exp_substitute_text(t("a + b"), pairs), "c + c");
  // A node's own parameter b blocks the second pair under that node.
  SubstBlock* blocks = exp_block_pairs(fi_split_words("b"), pairs);
  EXPECT_EQ(*exp_substitute_text(t("a + b"), pairs), "b + b");
  exp_unblock_pairs(blocks);
  EXPECT_EQ(*exp_substitute_text(t("a + b"), pairs), "c + c");
  exp_free_pairs(pairs);
}

}  // namespace
