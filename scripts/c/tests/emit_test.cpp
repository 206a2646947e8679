// The exact texts of the C harness's checks and value tables, long texts
// written whole, and the script type names of the C compiler.
#include "scripts/c/emit.h"

#include "foundation/messages.h"
#include "foundation/textlib.h"
#include "scripts/c/options.h"
#include "scripts/engine/settings.h"

#include <gtest/gtest.h>

namespace {

struct CheckCase {
  int value_class;
  bool va_equal;
  const char* min;
  const char* max;
  char letter;
  const char* cast;
  int display;
  const char* text;
};

class CheckStatement : public ::testing::TestWithParam<CheckCase> {};

TEST_P(CheckStatement, IsBuiltPieceByPiece)
{
  const CheckCase& c = GetParam();
  ptu_settings().analysed = false;
  EXPECT_EQ(ptuc_format_check(7, c.value_class, c.va_equal, "v", c.min, c.max, "0", "0", c.letter,
                              c.cast, c.display),
            c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, CheckStatement,
    ::testing::Values(
        CheckCase{0, false, "5", "5", 'l', "", FMT_HEXA,
                  "EDV_INTEGER_C(0,0,(dvu_integer)(v),0+7,16,(dvu_integer)(5),(dvu_integer)(5));"},
        // A cast other than long puts the variable's type before each bound.
        CheckCase{0, false, "5", "x+1", 's', "short", FMT_DECIMAL,
                  "EDV_INTEGER_C(0,0,(dvu_integer)(v),0+7,10,(dvu_integer)((short)5),"
                  "(dvu_integer)((short)(x+1)));"},
        CheckCase{0, false, "1", "2", 'e', "enum color", FMT_BINAIRE,
                  "EDV_INTEGER_C(0,0,(dvu_integer)(v),0+7,2,(dvu_integer)(1),(dvu_integer)(2));"},
        CheckCase{0, true, "", "", 'u', "unsigned", FMT_DECIMAL_DEF,
                  "EDV_UNSIGNED_C(0,1,(dvu_unsigned)(v),0+7,10,(dvu_unsigned)((unsigned)0),"
                  "(dvu_unsigned)((unsigned)0));"},
        CheckCase{2, true, "", "", 'c', "char", FMT_DECIMAL_DEF,
                  "EDV_CHAR_C(0,1,(char)(v),0+7,(char)(' '),(char)(' '));"},
        CheckCase{3, false, "0.5", "1.5", 'd', "double", FMT_DECIMAL_DEF,
                  "EDV_DOUBLE_C(0,0,(double)(v),0+7,(double)(0.5),(double)(1.5));"},
        CheckCase{3, true, "", "", 'f', "float", FMT_DECIMAL_DEF,
                  "EDV_FLOAT_C(0,1,(float)(v),0+7,(float)(0.0),(float)(0.0));"},
        CheckCase{4, true, "", "", 'c', "char*", FMT_DECIMAL_DEF,
                  "EDV_STR_C(0,1,(dvu_charstring)(v),0+7,CONCAT_STR_C(\"\",(dvu_charstring)0),"
                  "CONCAT_STR_C(\"\",(dvu_charstring)0));"},
        CheckCase{6, false, "nonil", "", 'v', "char *", FMT_HEXA,
                  "EDV_POINTER_C(0,0,(dvu_pointer)(v),0+7,(dvu_pointer)(NONIL));"},
        CheckCase{6, true, "", "", 'v', "char *", FMT_HEXA,
                  "EDV_POINTER_C(0,1,(dvu_pointer)(v),0+7,(dvu_pointer)(NIL));"},
        CheckCase{1, false, "1", "1", 'i', "int", FMT_DECIMAL_DEF,
                  "EDV_INTEGER_C(0,0,(dvu_integer)(v),0+7,10,(dvu_integer)(1),(dvu_integer)(1));"}));

TEST(CheckStatement, LongBoundsAreWrittenWhole)
{
  ptu_settings().analysed = false;
  const std::string bound(30000, '7');
  const std::string text = ptuc_format_check(1, 0, false, "v", bound, bound, "0", "0", 'l', "",
                                             FMT_DECIMAL);
  EXPECT_GT(text.size(), TEXT_CONCAT_LIMIT);
  const std::string end = bound + "));";
  EXPECT_TRUE(text.size() > end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0);
}

TEST(ValueTables, SelectTheItemOfTheLoopIndex)
{
  EXPECT_EQ(ptuc_value_table_body({"a", "b", "c"}, 1, "", false), "(J1 == 1 ? a :(J1 == 2 ? b :c))");
  EXPECT_EQ(ptuc_value_table_body({"5"}, 2, "", false), "5");
  EXPECT_EQ(ptuc_value_table_body({"5"}, 2, "char*", true), "(char*)(5)");
  EXPECT_EQ(ptuc_value_table_body({"p", "q"}, 3, "T*", true), "(J3 == 1 ? (T*)(p) : (T*)(q))");
}

TEST(ValueTables, HundredLongItemsMakeOneWholeTable)
{
  std::vector<std::string> items;
  for (int i = 0; i < 100; ++i)
    items.push_back(std::string(299, 'x') + std::to_string(i % 10));
  const std::string body = ptuc_value_table_body(items, 1, "", false);
  EXPECT_GT(body.size(), TEXT_CONCAT_LIMIT);
  const std::string end = items.back() + std::string(99, ')');
  EXPECT_TRUE(body.compare(body.size() - end.size(), end.size(), end) == 0);
}

TEST(ValueTables, ListItemsAreCutAtTopLevelCommas)
{
  ptu_settings().language_index = LANG_C;
  EXPECT_EQ(ptuc_list_items(" a, f(b, c) ,\"d,e\", 'x' "),
            (std::vector<std::string>{"a", "f(b, c)", "\"d,e\"", "'x'"}));
}

struct TypeCase {
  const char* text;
  bool check;
  int result;
  const char* c_type;
  int value_class;
  int format;
  int size;
};

class ScriptTypes : public ::testing::TestWithParam<TypeCase> {
protected:
  static void SetUpTestSuite() { msg_load_bibli_catalogue(); }
};

TEST_P(ScriptTypes, GiveTheirCTypeAndClass)
{
  const TypeCase& c = GetParam();
  ptu_settings().analysed = false;
  std::string text = c.text, family;
  int value_class = -1, format = -1, size = 0;
  testing::internal::CaptureStderr();
  EXPECT_EQ(ptuc_lookup_script_type(text, family, value_class, format, c.check, size), c.result);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(text, c.c_type);
  EXPECT_EQ(value_class, c.value_class);
  EXPECT_EQ(format, c.format);
  EXPECT_EQ(size, c.size);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ScriptTypes,
    ::testing::Values(
        TypeCase{"int", false, 1, "long", 0, FMT_DECIMAL_DEF, -32},
        TypeCase{"unsigned", false, 1, "unsigned", 0, FMT_DECIMAL_DEF, 32},
        TypeCase{"int#H", false, 1, "long", 0, FMT_HEXA, -32},
        TypeCase{"pointer", false, 1, "void*", 6, FMT_HEXA, 32},
        TypeCase{"string ( struct name )", true, 1, "struct name", 4, FMT_DECIMAL_DEF, 0},
        // A string type needs its C type when the caller asks (ENUTYPABS).
        TypeCase{"string", true, 0, "char*", 4, FMT_DECIMAL_DEF, 0},
        TypeCase{"string", false, 1, "char*", 4, FMT_DECIMAL_DEF, 0},
        // Not a script type of the C compiler: the outputs stay as they were.
        TypeCase{"longdouble", false, 0, "longdouble", -1, -1, 0},
        TypeCase{"Int", false, 0, "Int", -1, -1, 0}));

}  // namespace
