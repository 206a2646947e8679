// Script type words of tested variables: the C++ type, class, display
// format and size each gives, with display suffixes and type names.
#include "foundation/expr.h"
#include "foundation/messages.h"
#include "foundation/textlib.h"
#include "scripts/engine/variables.h"

#include <gtest/gtest.h>

namespace {

struct TypeWordCase {
  const char* word;
  bool known;
  const char* cpp_type;
  int type_class;
  int format;
  int size;
};

class ScriptTypeWords : public ::testing::TestWithParam<TypeWordCase> {};

TEST_P(ScriptTypeWords, GiveTheTypeClassFormatAndSize)
{
  const TypeWordCase& c = GetParam();
  msg_load_bibli_catalogue();
  msg_load_prepro_catalogue();
  std::string text = c.word, french;
  int type_class = -1, format = FMT_DECIMAL_DEF, size = 0;
  testing::internal::CaptureStderr();
  const bool known = ptu_lookup_script_type(text, french, type_class, format, true, size);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(known, c.known);
  if (!c.known)
    return;
  EXPECT_EQ(text, c.cpp_type);
  EXPECT_EQ(type_class, c.type_class);
  EXPECT_EQ(format, c.format);
  EXPECT_EQ(size, c.size);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptTypeWords,
    ::testing::Values(TypeWordCase{"int", true, "long", TYPE_ENTIER, FMT_DECIMAL_DEF, -32},
                      TypeWordCase{"int#H", true, "long", TYPE_ENTIER, FMT_HEXA, -32},
                      TypeWordCase{"unsigned # D16", true, "unsigned", TYPE_ENTIER, FMT_DECIMAL, -16},
                      TypeWordCase{"pointer", true, "void*", TYPE_POINTEUR, FMT_HEXA, 32},
                      TypeWordCase{"pointer(struct  node *)", true, "struct node *", TYPE_POINTEUR,
                                   FMT_HEXA, 32},
                      TypeWordCase{"enum(Colour)", true, "Colour", TYPE_ENTIER, FMT_DECIMAL_DEF, -32},
                      TypeWordCase{"double#F2", true, "double", TYPE_REEL, FMT_FLOAT, -2},
                      TypeWordCase{"longdouble", true, "long double", TYPE_REEL, FMT_DECIMAL_DEF, 0},
                      TypeWordCase{"string(char[8])", true, "char[8]", TYPE_CHAINE, FMT_DECIMAL_DEF, 0},
                      // A string needs the name of its type when it is asked for.
                      TypeWordCase{"string", false, "", 0, 0, 0},
                      TypeWordCase{"Int", false, "", 0, 0, 0},
                      TypeWordCase{"int#Q", false, "", 0, 0, 0}));

TEST(OperatorNames, AreParenthesisedOnlyWhenTheyHoldAnOperator)
{
  EXPECT_EQ(ptu_parenthesize_operator_name("operator+"), "(operator+)");
  EXPECT_EQ(ptu_parenthesize_operator_name("count"), "count");
  EXPECT_EQ(ptu_parenthesize_operator_name("a-1"), "(a-1)");
}

}  // namespace
