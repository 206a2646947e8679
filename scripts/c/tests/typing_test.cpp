// C typing of script variables: C types in the script's terms, the walk of
// structured variables over their scalar elements, FORMAT bindings per
// level and enumerators in ranges.
#include "scripts/c/typing.h"

#include "analysis/c/cana_expr.h"
#include "scripts/c/analysis.h"
#include "scripts/engine/diag.h"
#include "scripts/engine/statements.h"
#include "scripts/c/tests/setup.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class CTyping : public ::testing::Test {
protected:
  static void SetUpTestSuite()
  {
    ptuc_test_setup({});
    ptu_set_current_file("t.ptu");
    ptu_set_current_line(1);
    ptuc_parse_declarations(
        "int a; unsigned u; char c; unsigned char uc; double d; float f; long double ld;"
        "char s[8]; char *p; int *ip; int arr[3]; int other[3]; enum e { RED, GREEN = 5, BLUE } en;"
        "struct S { int x; double y; } st, st0, sa[2];"
        "typedef int myint; myint mi; const int ci = 1;"
        "union U { int i; char ch; } un; int m[2][3]; char names[3][8]; extern int open[];"
        "struct F { struct S in; int v[2]; } fr;",
        "");
  }

  static CanaTypeDesc* type_of(const std::string& designator)
  {
    CanaExprNode* tree = ptuc_parse_c_expr_quiet(designator);
    CanaTypeDesc* t = ptuc_expr_type_quiet(tree);
    cana_expr_free(&tree);
    return t;
  }
};

struct Described {
  const char* designator;
  int value_class;
  const char* name;
  const char* c_text;
  int size;
};

TEST_F(CTyping, DescribesCTypesInTheScriptsTerms)
{
  const Described table[] = {
      {"a", 0, "entier", "int", -32},           {"u", 0, "unsigned", "unsigned", 32},
      {"c", 2, "caractere", "char", -8},        {"uc", 0, "unsigned", "unsigned char", 8},
      {"d", 3, "double", "double", 0},          {"f", 3, "float", "float", 0},
      {"ld", 3, "double", "long double", 0},    {"s", 4, "chaine", "char[8]", 0},
      {"p", 4, "chaine", "char *", 0},          {"ip", 6, "pointeur", "int *", 0},
      {"arr", 6, "pointeur", "int[3]", 0},     {"en", 0, "entier", "enum e", 0},
      {"st", 8, "", "struct S", 0},             {"mi", 0, "entier", "myint", -32},
      {"ci", 0, "entier", "const int", -32},
  };
  for (const Described& row : table) {
    const PtucTypeDescription d = ptuc_describe_type(type_of(row.designator));
    EXPECT_EQ(d.value_class, row.value_class) << row.designator;
    EXPECT_EQ(d.name, row.name) << row.designator;
    EXPECT_EQ(d.c_text, row.c_text) << row.designator;
    EXPECT_EQ(d.size, row.size) << row.designator;
  }
  const PtucTypeDescription none = ptuc_describe_type(nullptr);
  EXPECT_EQ(none.c_text, "int");
  // Pointers display in hexadecimal unless told otherwise; unsigned in
  // unsigned decimal; others in their type's own format.
  EXPECT_EQ(ptuc_type_class(type_of("ip")).base, 0);
  EXPECT_EQ(ptuc_type_class(type_of("u")).base, 3);
  EXPECT_EQ(ptuc_type_class(type_of("mi")).base, 6);
  EXPECT_EQ(ptuc_type_class(type_of("a")).format_class, -1);
}

struct Element {
  std::string designator, init, ev;
};

struct WalkCase {
  const char* name;
  const char* init;
  const char* ev;
  bool structured;
  std::vector<Element> elements;
};

TEST_F(CTyping, WalksStructuredVariablesElementByElement)
{
  const WalkCase table[] = {
      {"a", "1", "2", false, {{"a", "1", "2"}}},
      {"st", "{1,2.5}", "st0", true, {{"st.x", "1", "st0.x"}, {"st.y", "0.25E1", "st0.y"}}},
      {"st", "{y=>1.0}", "INIT", true, {{"st.x", "", "INIT"}, {"st.y", "0.1E1", "INIT"}}},
      {"m", "0", "{{1,2,3},{4,5,6}}", false, {{"m[0..1][0..2]", "0", "{{1,2,3},{4,5,6}}"}}},
      {"arr", "other", "0", false, {{"arr[0..2]", "other[I1]", "0"}}},
      {"names", "{\"a\",\"b\",\"c\"}", "", false, {{"names[0..2]", "{\"a\",\"b\",\"c\"}", ""}}},
      {"sa", "{{1,0.5},{2,1.5}}", "", true,
       {{"sa[0..1].x", "{1,2}", ""}, {"sa[0..1].y", "{0.5,0.15E1}", ""}}},
      {"sa[0..1]", "{st0,st0}", "", true,
       {{"sa[0..1].x", "{st0.x,st0.x}", ""}, {"sa[0..1].y", "{st0.y,st0.y}", ""}}},
      {"un", "{ch=>'a'}", "{ch=>'b'}", false, {{"un.ch", "'a'", "'b'"}}},
      {"fr", "{{1,2.0},{3,4}}", "", true,
       {{"fr.in.x", "1", ""}, {"fr.in.y", "0.2E1", ""}, {"fr.v[0..1]", "{3,4}", ""}}},
  };
  for (const WalkCase& row : table) {
    PtucElementWalk walk;
    std::size_t k = 0;
    do {
      PtucValueTexts texts;
      texts.text[PV_INIT] = row.init;
      texts.text[PV_EV] = row.ev;
      std::string designator;
      ASSERT_TRUE(ptuc_next_scalar_element(row.name, designator, walk, texts, false)) << row.name;
      ASSERT_LT(k, row.elements.size()) << row.name << " gives too many elements";
      EXPECT_EQ(designator, row.elements[k].designator) << row.name;
      EXPECT_EQ(texts.text[PV_INIT], row.elements[k].init) << row.name << " " << designator;
      EXPECT_EQ(texts.text[PV_EV], row.elements[k].ev) << row.name << " " << designator;
      EXPECT_EQ(walk.structured, row.structured) << row.name;
      ++k;
    } while (!walk.last);
    EXPECT_EQ(k, row.elements.size()) << row.name;
  }
}

TEST_F(CTyping, AnArrayWithoutDimensionIsWalkedAsOneElement)
{
  testing::internal::CaptureStderr();
  EXPECT_EQ(ptuc_array_bounds_text("open"), "open[0..0]");
  const std::string messages = testing::internal::GetCapturedStderr();
  EXPECT_NE(messages.find("ERTAILTAB"), std::string::npos) << messages;
  EXPECT_EQ(ptuc_array_bounds_text("m"), "m[0..1][0..2]");
  EXPECT_EQ(ptuc_array_bounds_text("s"), "s");
}

TEST_F(CTyping, FormatBindingsLastUntilTheirLevelEnds)
{
  auto base = [](const char* designator) { return ptuc_type_class(type_of(designator)).base; };
  ptuc_resolve_variable(1, "a", "#H");
  EXPECT_EQ(base("a"), 0);
  ptuc_resolve_variable(3, "a", "#B");
  EXPECT_EQ(base("a"), 2);
  testing::internal::CaptureStderr();
  ptuc_resolve_variable(3, "a", "#D");
  EXPECT_NE(testing::internal::GetCapturedStderr().find("FORMREDEF"), std::string::npos);
  EXPECT_EQ(base("a"), 1);
  ptuc_undo_level_bindings(3);
  EXPECT_EQ(base("a"), 0);
  ptuc_undo_level_bindings(1);
  EXPECT_EQ(base("a"), 6);

  // The element mark binds the element type below every dimension.
  ptuc_resolve_variable(2, "m[]", "#H");
  EXPECT_EQ(base("m[0][1]"), 0);
  ptuc_undo_level_bindings(2);
  EXPECT_EQ(base("m[0][1]"), 6);

  // A script type name changes the class only.
  ptuc_resolve_variable(2, "ip", "string");
  const PtucDisplay display = ptuc_type_class(type_of("ip"));
  EXPECT_EQ(display.format_class, 4);
  EXPECT_EQ(type_of("ip")->kind, CANA_POINTER);
  ptuc_undo_level_bindings(2);
  EXPECT_EQ(ptuc_type_class(type_of("ip")).format_class, -1);
}

TEST_F(CTyping, EnumeratorsInRangesStandForTheirValues)
{
  EXPECT_EQ(ptuc_range_text("arr[RED..BLUE]"), "arr[0..6]");
  EXPECT_EQ(ptuc_range_text("arr[GREEN]"), "arr[5]");
  EXPECT_EQ(ptuc_range_text("arr[0..2]"), "arr[0..2]");
  testing::internal::CaptureStderr();
  EXPECT_EQ(ptuc_range_text("arr[RED..a]"), "arr[0]");
  EXPECT_NE(testing::internal::GetCapturedStderr().find("BORSUPINC"), std::string::npos);
}

}  // namespace
