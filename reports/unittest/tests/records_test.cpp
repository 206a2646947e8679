// Decoding of result lines and description records, and the number helpers.
#include "reports/unittest/tests/support.h"

#include <gtest/gtest.h>

namespace postpro::test {
namespace {

class Records : public ::testing::Test {
protected:
  RecordingSink sink;
  std::unique_ptr<postpro::Run> run = make_run(sink);
};

struct LineCase {
  const char* line;
  char kind;
  int number;
  const char* value;
  int verdict;
  const char* minimum;
  const char* maximum;
};

TEST_F(Records, CheckLinesDecodeIntoNumberValueVerdictAndBounds) {
  const LineCase cases[] = {
      {"V3 12 RA=T", 'V', 3, "12", 1, "", ""},
      {"V4 2.5 RA=F MI=1.0 MA=2.0", 'V', 4, "2.5", 0, "1.0", "2.0"},
      {"A8 BAD RA=F", 'A', 8, "BAD", 0, "", ""},
      {"V9 \"a b\" RA=T", 'V', 9, "\"a b\"", 1, "", ""},
      {"V10 f(1, 2)\tRA=T", 'V', 10, "f(1, 2)", 1, "", ""},
      {"Y7 ! RA=F", 'Y', 7, "NOT EXPECTED ITEM", 0, "", ""},
      {"Y7 # RA=F", 'Y', 7, "BAD ITEM", 0, "", ""},
      {"Y7 ? RA=F", 'Y', 7, "EXPECTED ITEM", 0, "", ""},
      {"X2 -4 RA=T MI= -5 MA= 0", 'X', 2, "-4", 1, "-5", "0"},
      {"O12", 'O', 12, "", 1, "", ""},
      {"T0FH", 'T', 15, "", 1, "", ""},
      {"W2 Overflow", 'W', 2, "Overflow", 1, "", ""},
      {"M4 3", 'M', 4, "3", 1, "", ""},
  };
  for (const LineCase& c : cases) {
    RioLine d;
    rio_decode_line(*run, c.line, CH_RIO, d);
    EXPECT_EQ(d.kind, c.kind) << c.line;
    EXPECT_EQ(d.number, c.number) << c.line;
    EXPECT_EQ(d.value, c.value) << c.line;
    EXPECT_EQ(d.verdict, c.verdict) << c.line;
    EXPECT_EQ(d.minimum, c.minimum) << c.line;
    EXPECT_EQ(d.maximum, c.maximum) << c.line;
  }
  EXPECT_TRUE(sink.messages.empty());
}

TEST_F(Records, ExtendedArrayLineKeepsItsIndexPathAsTheTestPath) {
  RioLine d;
  rio_decode_line(*run, "K5 1,2!17 RA=T", CH_RIO, d);
  EXPECT_EQ(d.value, "1,2!17");
  EXPECT_EQ(d.index_path, "1,2!");
  EXPECT_EQ(run->test_path[0], (std::vector<int>{1, 2, 5}));
  rio_decode_line(*run, "K5 1,3!17 RA=T", CH_RIO2, d);
  EXPECT_EQ(run->test_path[1], (std::vector<int>{1, 3, 5}));
  EXPECT_EQ(fic_compare_test_paths(*run), 1);
}

TEST_F(Records, MalformedCheckLinesEndTheRunWithASyntaxError) {
  const char* lines[] = {"V4 2.5 RA=F MI=1.0", "V3", "Vx 1 RA=T", "V3 12 RA=X", "V3 12", "T", "O-1",
                         "V3 f(1 RA=T"};
  for (const char* line : lines) {
    RecordingSink s;
    auto r = make_run(s);
    RioLine d;
    EXPECT_EQ(status_of(s, [&] { rio_decode_line(*r, line, CH_RIO, d); }), 7) << line;
    ASSERT_FALSE(s.messages.empty());
    EXPECT_EQ(s.messages.back().code, "STXERRRIO") << line;
  }
}

TEST_F(Records, UnknownAndEmptyResultLinesAreWarnings) {
  RioLine d;
  rio_decode_line(*run, "Q12 x", CH_RIO, d);
  rio_decode_line(*run, "", CH_RIO, d);
  ASSERT_EQ(sink.codes(), (std::vector<std::string>{"UNKNOWLIN", "UNKNOWLIN"}));
  EXPECT_EQ(sink.messages[0].argument, "DECRIO2 - unknown type of line : Q");
  EXPECT_EQ(sink.messages[1].argument, "DECRIO2 : empty line, not handled");
}

TEST_F(Records, IntegersAreDecimalOrHexadecimalWithAnHSuffix) {
  EXPECT_EQ(str_parse_int(*run, "12"), 12);
  EXPECT_EQ(str_parse_int(*run, "  42 rest"), 42);
  EXPECT_EQ(str_parse_int(*run, "0FFH"), 255);
  EXPECT_EQ(str_parse_int(*run, "1a"), 1);
  EXPECT_EQ(str_parse_int(*run, "99999999999999"), 2147483647);
  // A number that is none is damage in the files read: a fatal error.
  EXPECT_EQ(status_of(sink, [&] { str_parse_int(*run, "x1"); }), 7);
  EXPECT_EQ(sink.codes(), (std::vector<std::string>{"TRFSTRINT"}));
}

TEST_F(Records, RealsCountTheirDecimalsAndPrintCutAfterHalfAUnit) {
  int decimals = 0;
  EXPECT_DOUBLE_EQ(str_parse_real(*run, "2,25", decimals), 2.25);
  EXPECT_EQ(decimals, 2);
  struct {
    double value;
    int decimals;
    const char* text;
  } cases[] = {{3.75, 2, "3.75"}, {7, 3, "7.000"}, {0.000481, 6, "0.000481"}, {2.0049, 2, "2.00"},
               {2.0051, 2, "2.01"}, {-1.5, 0, "-2"}, {0.5, 0, "1"}, {12345.678, 1, "12345.7"}};
  for (const auto& c : cases) EXPECT_EQ(real_to_text(c.value, c.decimals), c.text) << c.value;
}

TEST_F(Records, VariableRecordsGiveNameFormatInitialAndExpectedValues) {
  struct {
    const char* record;
    const char* name;
    const char* format;
    const char* initial;
    const char* expected;
    bool initial_list;
    bool expected_list;
    int count;
  } cases[] = {
      {"V12 x RA=FORM=C, INIT=0, VA=5", "x", "C", "0", "5", false, false, 0},
      {"V7 x RA=FORM=CD32, INIT=1, VA=2,", "x", "CD32", "1", "2", false, false, 0},
      {"V8 y RA=FORM=CD32, INIT=0, VA=1<=VA<=9,", "y", "CD32", "0", "1<=VA<=9", false, false, 0},
      {"V9 t[a, b] RA=FORM=CH8, INIT=f(1, 2), VA=10 +/- 2,", "t[a, b]", "CH8", "f(1, 2)", "10 +/- 2", false,
       false, 0},
      {"V10 z RA=FORM=N, INIT IN [1,2,3], VA IN (3) [4,5,6]", "z", "N", "[1,2,3]", "[4,5,6]", true, true, 3},
      {"V11 w RA=FORM=C, INIT=VAL, VA=?;", "w", "C", "VAL", "?", false, false, 0},
  };
  for (const auto& c : cases) {
    VariableRecord v;
    tdc_decode_variable(*run, c.record, v);
    EXPECT_EQ(v.name, c.name) << c.record;
    EXPECT_EQ(v.format, c.format) << c.record;
    EXPECT_EQ(v.initial, c.initial) << c.record;
    EXPECT_EQ(v.expected, c.expected) << c.record;
    EXPECT_EQ(v.initial_list, c.initial_list) << c.record;
    EXPECT_EQ(v.expected_list, c.expected_list) << c.record;
    EXPECT_EQ(v.list_count, c.count) << c.record;
  }
  VariableRecord v;
  EXPECT_EQ(status_of(sink, [&] { tdc_decode_variable(*run, "V3 x RA=FORM=C, INIT~0, VA=1", v); }), 7);
  EXPECT_EQ(sink.codes(), (std::vector<std::string>{"STXERRRIO"}));
}

TEST_F(Records, TableCheckRecordsSplitIntoSevenFields) {
  TableCheck t;
  ASSERT_TRUE(tdc_decode_table_check("G14 price,FORM=C,INIT=3,VA=4,VO=p.dat,INCLUS=[1,2]", t));
  EXPECT_EQ(t.field[0], "G14");
  EXPECT_EQ(t.field[1], "price");
  EXPECT_EQ(t.field[2], "C");
  EXPECT_EQ(t.field[3], "INIT=3");
  EXPECT_EQ(t.init_kind, 1);
  EXPECT_EQ(t.field[4], "VA=4");
  EXPECT_EQ(t.expected_kind, 1);
  EXPECT_EQ(t.field[5], "p.dat");
  EXPECT_EQ(t.field[6], "INCLUS=[1,2]");
  EXPECT_FALSE(tdc_decode_table_check("G14 price,INIT=3,VA=4", t));
}

TEST_F(Records, DescriptionRecordsNeedAKindAndADigit) {
  char kind;
  std::string name, format;
  int count;
  EXPECT_EQ(tdc_decode_record(*run, "R5 ?", kind, name, format, count), 5);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(tdc_decode_record(*run, "R6 3", kind, name, format, count), 6);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(tdc_decode_record(*run, "V2 x RA=FORM=CD32, INIT=0, VA=1", kind, name, format, count), 2);
  EXPECT_EQ(format, "CD32");
  EXPECT_EQ(tdc_decode_record(*run, "Z1 what", kind, name, format, count), -1);
  EXPECT_EQ(tdc_decode_record(*run, "Vx", kind, name, format, count), -1);
  EXPECT_EQ(sink.codes(), (std::vector<std::string>{"INCLIGTDC", "STXERRTDC"}));
  EXPECT_EQ(status_of(sink, [&] { tdc_decode_record(*run, "T4", kind, name, format, count); }), 7);
  EXPECT_EQ(status_of(sink, [&] { tdc_decode_record(*run, "R4 many", kind, name, format, count); }), 7);
}

TEST_F(Records, FoldingCutsAtSeparatorsOrElseAtTheWidth) {
  std::string first, rest;
  str_fold_for_width("short", "]),", "[(", 10, LANG_CPP, first, rest);
  EXPECT_EQ(first, "short");
  EXPECT_EQ(rest, "");
  str_fold_for_width("[1,2,3,4,5,6]", "]),", "[(", 8, LANG_CPP, first, rest);
  EXPECT_EQ(first, "[1,2,3");
  EXPECT_EQ(rest, ",4,5,6]");
  str_fold_for_width("abcdefghijkl", "]),", "[(", 5, LANG_CPP, first, rest);
  EXPECT_EQ(first, "abcde");
  EXPECT_EQ(rest, "fghijkl");
}

}  // namespace
}  // namespace postpro::test
