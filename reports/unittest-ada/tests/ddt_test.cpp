// The test-data description reader: a table of descriptions with the tables
// they give (as a dump) or the first error they draw.
#include "reports/unittest-ada/ddt.h"

#include <gtest/gtest.h>

namespace postproada {
namespace {

struct DdtCase {
  const char* name;
  std::string text;   // the description
  std::string want;   // the dump, or "CODE argument" of the error
};

void PrintTo(const DdtCase& c, std::ostream* os) { *os << c.name; }

const std::string H = "0_BEGIN 0_ENCRYPTION_KEY 1234 0_MAX_TYPE_NUMBER 6 0_MAX_VARIANT_NUMBER 5\n";
const std::string E = "0_END\n";

std::string read(const std::string& text) {
  DdtDescription d;
  if (auto error = ddt_read_text(text, fe_name_intern("1234"), d)) return error->code + " " + error->argument;
  return ddt_dump(d);
}

class DdtGrammar : public testing::TestWithParam<DdtCase> {};

TEST_P(DdtGrammar, GivesTheTablesOrTheFirstError) {
  EXPECT_EQ(read(GetParam().text), GetParam().want) << GetParam().text;
}

const std::string kHead = "types 6 variants 5 dimensions 1 key -\n";

INSTANTIATE_TEST_SUITE_P(
    Table, DdtGrammar,
    testing::Values(
        DdtCase{"Empty", "", "LEXERRTDC  : 1"},
        DdtCase{"NoBegin", "\n0_TYPE 1", "LEXERRTDC 0_TYPE : 2"},
        DdtCase{"HeaderOnly", "0_BEGIN 0_ENCRYPTION_KEY 1234 0_MAX_TYPE_NUMBER 3 0_MAX_VARIANT_NUMBER 4 0_END",
                "types 3 variants 4 dimensions 1 key -\n"},
        DdtCase{"ClosingKey", H + "0_ENCRYPTION_KEY K77 0_END", "types 6 variants 5 dimensions 1 key K77\n"},
        DdtCase{"RangeStub", H.substr(0, H.size() - 1) + " 0_RANGE_STUB 1 9\n" + E, kHead},
        DdtCase{"KeyMismatch", "0_BEGIN 0_ENCRYPTION_KEY 99 0_MAX_TYPE_NUMBER 3 0_MAX_VARIANT_NUMBER 4 0_END",
                "STXERRTDC DDT file doesn't match with tdc file"},
        DdtCase{"IntegerRange", H + "0_TYPE 2 Count 0_TERMINAL 0_INTEGER 1..1_000 0_END" + E,
                kHead + "T2 Count INTEGER 1..1000\n"},
        DdtCase{"RealAndExponentBounds", H + "0_TYPE 2 R 0_TERMINAL 0_INTEGER -0.5..2E3 0_END" + E,
                kHead + "T2 R INTEGER -0.5..2000\n"},
        DdtCase{"NegativeExponentOfInteger", H + "0_TYPE 2 R 0_TERMINAL 0_INTEGER 5E-1..-9223372036854775808 0_END" + E,
                kHead + "T2 R INTEGER 5..-9223372036854775808\n"},
        DdtCase{"ZeroWithAHugeExponent", H + "0_TYPE 2 Z 0_TERMINAL 0_INTEGER -50..0E6050 0_END" + E,
                kHead + "T2 Z INTEGER -50..0\n"},
        DdtCase{"RealZeroWithAHugeExponent", H + "0_TYPE 2 Z 0_TERMINAL 0_INTEGER 0.0E6050..1 0_END" + E,
                kHead + "T2 Z INTEGER 0..1\n"},
        DdtCase{"SingleIntegerValue", H + "0_TYPE 2 One 0_TERMINAL 0_INTEGER 5 0_END" + E, kHead + "T2 One INTEGER\n"},
        DdtCase{"EmptyTerminalIsPrivate", H + "0_TYPE 1 Secret 0_TERMINAL 0_END" + E, kHead + "T1 Secret PRIVATE\n"},
        DdtCase{"AnonymousType", H + "0_TYPE 1\n0_TERMINAL 0_FLOAT 0_END" + E, kHead + "T1  FLOAT\n"},
        DdtCase{"Enumeration", H + "0_TYPE 3 P.Mode 0_TERMINAL 0_ENUM 0 2 OFF Low 'c' 0_END" + E,
                kHead + "T3 P.Mode ENUMERATION 0..2 OFF Low 'c'\n"},
        DdtCase{"TokenLists", H + "0_TYPE 3 M 0_TERMINAL 0_MODULAR 2**8 - 1 \"s\" %p%% | ! [x] 0_END" + E,
                kHead + "T3 M MODULAR\n"},
        DdtCase{"Array", H + "0_TYPE 4 Grid 0_ARRAY 1 1 3 0_END" + E, "types 6 variants 5 dimensions 2 key -\nT4 Grid ARRAY (1,1) of 3\n"},
        DdtCase{"RecordAndFlags", H + "0_TYPE 5 Rec 0_RECORD 3 A 0_OPT 4 B 0_VARIANT -2 1, 0, -3, 0_END" + E,
                kHead + "T5 Rec RECORD 3:A OPT 4:B\nV2 1 0 3\n"},
        DdtCase{"TaggedRecord", H + "0_TYPE 5 Shape'Class 0_TAGGED 4 'TaG 1 X 0_END" + E,
                kHead + "T5 Shape'Class RECORD tagged 4:'TaG 1:X\n"},
        DdtCase{"Associations", H + "0_TYPE 4 V 0_ARRAY 1 1 0_VARIANT -3 (1|3.5:1, o:0) 0_END" + E,
                kHead + "T4 V ARRAY (1) of 1\nV3 (1|3..5 => 1, others => 0)\n"},
        DdtCase{"NestedAssociationAndBackwardRange", H + "0_TYPE 4 V 0_ARRAY 1 1 1 0_VARIANT -1 (2.-1 (o:-2)) 0_END" + E,
                "types 6 variants 5 dimensions 2 key -\nT4 V ARRAY (1,1) of 1\nV1 (2..-1 (others => -2))\n"},
        DdtCase{"CommentsAndStars", H + "* a comment line\n0_TYPE 1 F 0_TERMINAL 0_FLOAT\n**\n* \n0_END" + E,
                kHead + "T1 F FLOAT\n"},
        DdtCase{"UnknownKeywordIsNumberAndIdent", H + "0_FOO\n" + E, "LEXERRTDC 0 : 2"},
        DdtCase{"IllegalCharacter", H + "0_TYPE 1 F $", "ILLCHAR 24 (F:2)"},
        DdtCase{"HighCharacter", "\x80", "ILLCHAR ffffff80 (?:1)"},
        DdtCase{"TypeNumberOutsideTable", H + "0_TYPE 6 F 0_TERMINAL 0_END" + E,
                "STXERRTDC type number 6 outside the DDT type table (6 entries)"},
        DdtCase{"AccessOutsideTable", H + "0_TYPE 1 A 0_TERMINAL 0_ACCESS 40 0_END" + E,
                "STXERRTDC type number 40 outside the DDT type table (6 entries)"},
        DdtCase{"DerivedOutsideTable", H + "0_TYPE 1 D 0_DERIVED -1 0_END" + E,
                "STXERRTDC type number -1 outside the DDT type table (6 entries)"},
        DdtCase{"ComponentOutsideTable", H + "0_TYPE 1 R 0_RECORD 9 X 0_END" + E,
                "STXERRTDC type number 9 outside the DDT type table (6 entries)"},
        DdtCase{"ArrayElementOutsideTable", H + "0_TYPE 1 R 0_ARRAY 1 7 0_END" + E,
                "STXERRTDC type number 7 outside the DDT type table (6 entries)"},
        DdtCase{"VariantOutsideTable", H + "0_TYPE 1 R 0_RECORD 0_VARIANT -5 1, 0_END" + E,
                "STXERRTDC variant number -5 outside the DDT variant table (5 entries)"},
        DdtCase{"PositiveVariantNumber", H + "0_TYPE 1 R 0_RECORD 0_VARIANT 2 1, 0_END" + E,
                "STXERRTDC variant number 2 outside the DDT variant table (5 entries)"},
        DdtCase{"FlagOutsideTable", H + "0_TYPE 1 R 0_RECORD 0_VARIANT -1 -7, 0_END" + E,
                "STXERRTDC component flag -7 outside the DDT variant table (5 entries)"},
        DdtCase{"MoreLiteralsThanPositions", H + "0_TYPE 1 E 0_TERMINAL 0_ENUM 0 1 A B C 0_END" + E,
                "STXERRTDC enumeration of positions 0 to 1 lists 3 literals"},
        DdtCase{"NegativeTableSize", "0_BEGIN 0_ENCRYPTION_KEY 1234 0_MAX_TYPE_NUMBER -3 0_MAX_VARIANT_NUMBER 4",
                "STXERRTDC negative table size in the DDT header"},
        DdtCase{"DeepNestingIsRefused", H + "0_TYPE 1 R 0_ARRAY 1 1 0_VARIANT -1 " + std::string(600, '('),
                "LEXERRTDC ( : 2"}),
    [](const testing::TestParamInfo<DdtCase>& info) { return std::string(info.param.name); });

TEST(DdtReader, AHugeHeaderCountCostsNoMemoryUntilUsed) {
  DdtDescription d;
  ASSERT_FALSE(ddt_read_text("0_BEGIN 0_ENCRYPTION_KEY 1234 0_MAX_TYPE_NUMBER 2000000000 0_MAX_VARIANT_NUMBER "
                             "21797570629 0_TYPE 1999999999 F 0_TERMINAL 0_FLOAT 0_END 0_END",
                             fe_name_intern("1234"), d));
  EXPECT_EQ(d.types.size(), 1u);
  EXPECT_NE(ddt_type(d, 1999999999), nullptr);
  EXPECT_TRUE(d.variants.empty());
  EXPECT_EQ(d.variant_count, 2147483647);
}

TEST(DdtReader, ReplacesAnEarlierDeclarationOfTheSameNumber) {
  EXPECT_EQ(read(H + "0_TYPE 1 A 0_TERMINAL 0_FLOAT 0_END 0_TYPE 1 B 0_TERMINAL 0_BOOLEAN 0_END" + E),
            kHead + "T1 B BOOLEAN\n");
}

TEST(DdtReader, CountsChoiceIdentifiersOtherThanTheCatchAll) {
  DdtDescription d;
  ASSERT_FALSE(ddt_read_text(H + "0_TYPE 1 V 0_ARRAY 1 1 0_VARIANT -1 (x:1) 0_END" + E, fe_name_intern("1234"), d));
  EXPECT_EQ(d.unknown_choices, 1);
}

TEST(DdtReader, ReadsALongDescriptionInLinearTime) {
  // Many declarations and a literal list of thousands of names.
  std::string text = "0_BEGIN 0_ENCRYPTION_KEY 1234 0_MAX_TYPE_NUMBER 20000 0_MAX_VARIANT_NUMBER 1\n";
  for (int i = 0; i < 10000; ++i) text += "0_TYPE " + std::to_string(i) + " T" + std::to_string(i) + " 0_TERMINAL 0_BOOLEAN 0_END\n";
  text += "0_TYPE 10000 E 0_TERMINAL 0_ENUM 0 4999";
  for (int i = 0; i < 5000; ++i) text += " L" + std::to_string(i);
  text += " 0_END\n0_END\n";
  DdtDescription d;
  ASSERT_FALSE(ddt_read_text(text, fe_name_intern("1234"), d));
  ASSERT_NE(ddt_type(d, 10000), nullptr);
  EXPECT_EQ(ddt_type(d, 10000)->literals.size(), 5000u);
  EXPECT_EQ(ddt_type(d, 20000), nullptr);
}

}  // namespace
}  // namespace postproada
