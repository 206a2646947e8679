// The script preprocessor and the native text: flattening, macro tests, and
// the script lines that diagnostics of native declarations name.
#include "scripts/c/analysis.h"

#include "analysis/c/cana_expr.h"

#include "foundation/messages.h"
#include "foundation/textlib.h"
#include "scripts/engine/diag.h"
#include "scripts/engine/statements.h"
#include "scripts/c/tests/setup.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class ScriptPreprocessor : public ::testing::Test {
protected:
  static void SetUpTestSuite() { ptuc_test_setup({"FROM_COMMAND=7"}); }
};

TEST_F(ScriptPreprocessor, NativeDeclarationFaultsNameTheirScriptLines)
{
  ptu_state().declarations_to_analyse = true;
  ptu_set_current_file("t.ptu");
  ptu_native_add("int a;", 2);
  ptu_native_add("int b c;", 3);
  ptu_native_add("int d;", 5);
  ptu_set_current_line(7);
  testing::internal::CaptureStderr();
  ptuc_native_flush();
  const std::string messages = testing::internal::GetCapturedStderr();
  EXPECT_NE(messages.find("[t.ptu:3]"), std::string::npos) << messages;
  EXPECT_EQ(ptu_current_line(), 7);
}


TEST_F(ScriptPreprocessor, FlatteningJoinsLinesAndDropsLineDirectives)
{
  EXPECT_EQ(ptu_flatten_cpp_text("a\n#line 3 \"f.ptu\"\nb\n"), "a b");
  EXPECT_EQ(ptu_flatten_cpp_text("  \"#line\n\" x  "), "\"#line \" x");
  EXPECT_EQ(ptu_flatten_cpp_text("#x 'a\nb' c"), "#x 'a b' c");
}

TEST_F(ScriptPreprocessor, MacrosOfTheCommandLineAndOfDefinitionsAreKnown)
{
  EXPECT_TRUE(ptu_is_macro_defined("FROM_COMMAND"));
  EXPECT_FALSE(ptu_is_macro_defined("NOT_DEFINED_ANYWHERE"));
  EXPECT_FALSE(ptu_is_macro_defined(""));
  std::string out;
  ptu_preprocess_text("#define LATER 1\n", 1, false, out);
  EXPECT_TRUE(ptu_is_macro_defined("LATER"));
  ptu_preprocess_text("FROM_COMMAND * LATER", 4, true, out);
  std::string flat;
  str_collapse_blanks(ptu_flatten_cpp_text(out), flat, 0);
  EXPECT_EQ(flat, "7 * 1");
}

struct ClassCase {
  const char* text;
  int value_class;
};

class ValueClasses : public ScriptPreprocessor, public ::testing::WithParamInterface<ClassCase> {};

TEST_P(ValueClasses, ClassifyScriptExpressions)
{
  ptuc_parse_declarations("int n; int t[3]; struct P { int f; } s;", "");
  testing::internal::CaptureStderr();
  CanaExprNode* tree = ptuc_parse_c_expr(GetParam().text);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(ptuc_expr_value_class(tree), GetParam().value_class) << GetParam().text;
  cana_expr_free(&tree);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ValueClasses,
    ::testing::Values(ClassCase{"2*3", 2}, ClassCase{"1.5", 3}, ClassCase{"n", 1},
                      ClassCase{"(n)", 1}, ClassCase{"n+1", 1}, ClassCase{"'c'", 4},
                      ClassCase{"\"s\"", 4}, ClassCase{"t[1]", 5}, ClassCase{"{1,2}", 5},
                      ClassCase{"s.f", 10}, ClassCase{"&n", 12}, ClassCase{"", 18}));

}  // namespace
