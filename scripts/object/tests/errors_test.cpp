// Messages: the line layout, arguments put in one pass, the limit of printed
// messages and the count.
#include <gtest/gtest.h>

#include <string>

#include "scripts/object/tests/run_fixture.h"
#include "scripts/object/errors.h"
#include "scripts/object/form.h"

namespace {

using ObjMessagesTest = DvotRunTest;

TEST_F(ObjMessagesTest, LinesNameTheSeverityThenThePosition) {
  struct Case {
    int code;
    const char* file;
    uint32_t line;
    const char* a1;
    const char* a2;
    const char* printed;
  } cases[] = {
      {57, nullptr, 0, "-E", "", "dvoprepro - error: One argument is needed for the `-E' option.\n"},
      {14, "./x.otd", 12, ";", "EOF", "dvoprepro - syntax error: ./x.otd:12: `;' expected instead of `EOF'.\n"},
      {42, "./x.otd", 0, "y.otd", "", "dvoprepro - error: ./x.otd: Cannot open `y.otd'.\n"},
      {9, "a.otd", 3, "@", "", "dvoprepro - lexical error: a.otd:3: The use of `@' is not allowed here.\n"},
      {36, "a.otd", 4, "B", "A", "dvoprepro - semantic error: a.otd:4: While resolving the TEST CLASS `B', an inheritance cycle was found in `A' .\n"},
      {1, nullptr, 0, "", "", "dvoprepro - fatal: out of memory\n"},
      {30, nullptr, 0, "", "x", "dvoprepro - semantic error: Unable to resolve the x `%2'.\n"},
  };
  for (const Case& c : cases) {
    printed.clear();
    ot_report(c.code, c.file, c.line, c.a1, c.a2);
    EXPECT_EQ(printed, c.printed) << c.code;
  }
  EXPECT_EQ(ot_error_count, 7u);
}

TEST_F(ObjMessagesTest, ArgumentsArePutInOnePassVerbatim) {
  const std::string_view args[] = {"%2 and %1", "second"};
  EXPECT_EQ(ot_place_arguments("`%1' then `%2'", args, 2), "`%2 and %1' then `second'");
  const std::string_view skipped[] = {"", "only"};
  EXPECT_EQ(ot_place_arguments("%1 and %2", skipped, 2), "only and %2");
  const std::string_view gapped[] = {"a", "b"};
  EXPECT_EQ(ot_place_arguments("%3 %1 %3", gapped, 2), "b a b");
  EXPECT_EQ(ot_place_arguments("100% of %1", gapped, 1), "100% of a");
}

TEST_F(ObjMessagesTest, TheLimitPrintsTooManyErrorsOnceAndCountsEverything) {
  fi_compilation->maxErrors = 1;
  ot_report(14, "./a.otd", 1, ";", "x");
  ot_report(14, "./a.otd", 2, ";", "y");
  ot_report(14, "./a.otd", 3, ";", "z");
  EXPECT_EQ(printed,
            "dvoprepro - syntax error: ./a.otd:1: `;' expected instead of `x'.\n"
            "dvoprepro - error: ./a.otd:2: Too many errors.\n");
  EXPECT_EQ(ot_error_count, 3u);
}

TEST_F(ObjMessagesTest, TheDefaultLimitIsThirty) {
  for (int i = 1; i <= 33; ++i) ot_report(59, nullptr, 0);
  size_t lines = 0;
  for (char c : printed) lines += c == '\n';
  EXPECT_EQ(lines, 31u);
  EXPECT_NE(printed.find("error: Too many errors.\n"), std::string::npos);
  EXPECT_EQ(ot_error_count, 33u);
}

TEST_F(ObjMessagesTest, TheSummaryCountsEveryMessage) {
  print_summary(3);
  EXPECT_EQ(printed,
            "\n----------------------------------\n"
            "C++ Test Compiler message : 3 Error(s) detected\n"
            "----------------------------------\n\n");
}

}  // namespace
