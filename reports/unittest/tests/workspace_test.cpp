// The constants workspace and the naming of array elements.
#include "reports/unittest/tests/support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <csignal>
#include <sys/resource.h>

namespace postpro::test {
namespace {

class Constants : public ::testing::Test {
protected:
  RecordingSink sink;
  std::unique_ptr<postpro::Run> run = make_run(sink);
  Scratch dir;

  std::string rewrite() {
    run->header.h0 = "Mon Jan  5 10:00:00 2026";
    run->header.c0 = "dravoprepro t.ptu t.cc";
    ws_write_constants(*run, dir / "consts");
    return read_file(dir / "consts");
  }
};

TEST_F(Constants, BadLinesAreReportedAndSkipped) {
  write_file(dir / "consts", "CONST A=1\n-- note\nCONST B\nVALUE C=2\nLONELY\nCONST D=[1,\n& 2]\n");
  ws_read_constants(*run, dir / "consts");
  EXPECT_EQ(sink.codes(), (std::vector<std::string>{"LIGCSTINC", "SYNTAXERR", "LIGNTRAIT", "LIGCSTINC",
                                                    "SYNTAXERR", "LIGNTRAIT", "LIGCSTINC", "LIGNTRAIT"}));
  EXPECT_EQ(sink.messages[1].argument, "'='");
  EXPECT_EQ(sink.messages[4].argument, "CONST");
  ASSERT_EQ(run->ws.constants.size(), 2u);
  EXPECT_EQ(run->ws.constants[0].name, "A");
  EXPECT_EQ(run->ws.constants[1].value, "[1,2]");
}

TEST_F(Constants, TheRewrittenFileNamesWhatTheTestInsertedAndModified) {
  write_file(dir / "consts", "CONST A=1\nCONST B=2\n");
  ws_read_constants(*run, dir / "consts");
  ws_insert(*run, "J4 A");
  ws_insert(*run, "J5 C");
  ws_add_value(*run, "J4 10");
  ws_add_value(*run, "J5 [");
  ws_add_value(*run, "J5 5");
  ws_add_value(*run, "J5 5");
  EXPECT_EQ(run->ws.constants[2].value, "[5,5");
  ws_add_value(*run, "J5 ]");
  EXPECT_TRUE(sink.messages.empty());
  const std::string rule(132, '-');
  EXPECT_EQ(rewrite(), rule + "\n" +
                           "-- Program execution date and time : Mon Jan  5 10:00:00 2026\n"
                           "-- Command line of the tool: dravoprepro t.ptu t.cc\n"
                           "-- \n"
                           "-- Modification of A\n"
                           "-- Insertion of C\n" +
                           rule + "\n" +
                           "CONST A=10\n"
                           "CONST B=2\n"
                           "CONST C=5\n");
}

TEST_F(Constants, ValuesTooLongKeepTheOldValue) {
  write_file(dir / "consts", "CONST A=1\n");
  ws_read_constants(*run, dir / "consts");
  ws_insert(*run, "J4 A");
  ws_add_value(*run, "J4 " + std::string(5000, 'x'));
  ws_add_value(*run, "J4 " + std::string(5000, 'y'));
  ws_add_value(*run, "J4 z");
  EXPECT_EQ(sink.codes(), (std::vector<std::string>{"CSTTOLONG"}));
  EXPECT_EQ(sink.messages[0].argument, "A");
  std::string text = rewrite();
  EXPECT_NE(text.find("-- Error: too long constant:  A\n"), std::string::npos);
  EXPECT_NE(text.find("\nCONST A=1\n"), std::string::npos);
}

TEST_F(Constants, AConstantWithoutNewValueKeepsItsValue) {
  write_file(dir / "consts", "CONST A=1\n");
  ws_read_constants(*run, dir / "consts");
  ws_insert(*run, "J4 A");
  ws_insert(*run, "J5 NEW");
  std::string text = rewrite();
  EXPECT_NE(text.find("\nCONST A=1\n"), std::string::npos);
  EXPECT_EQ(text.find("CONST NEW"), std::string::npos);
}

TEST_F(Constants, AFileThatCannotBeReplacedStaysAsItWas) {
  write_file(dir / "consts", "CONST A=1\n");
  ws_read_constants(*run, dir / "consts");
  ws_insert(*run, "J4 A");
  ws_add_value(*run, "J4 2");
  // A file size limit makes the new file fail as a full disk would.
  struct rlimit limit;
  getrlimit(RLIMIT_FSIZE, &limit);
  struct rlimit small = limit;
  small.rlim_cur = 64;
  auto previous = std::signal(SIGXFSZ, SIG_IGN);
  setrlimit(RLIMIT_FSIZE, &small);
  int status = status_of(sink, [&] { ws_write_constants(*run, dir / "consts"); });
  setrlimit(RLIMIT_FSIZE, &limit);
  std::signal(SIGXFSZ, previous);
  EXPECT_EQ(status, 7);
  EXPECT_EQ(sink.codes(), (std::vector<std::string>{"IMPECRFIC"}));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
  EXPECT_EQ(read_file(dir / "consts"), "CONST A=1\n");
}

TEST_F(Constants, ValuesOfUnknownConstantsAreReported) {
  ws_add_value(*run, "J9 3");
  EXPECT_EQ(sink.codes(), (std::vector<std::string>{"INCLIGRIO", "LIGNTRAIT"}));
  EXPECT_EQ(status_of(sink, [&] { ws_add_value(*run, "J9"); }), 7);
}

TEST_F(Constants, ABracketedListOfEqualItemsCollapses) {
  struct {
    const char* before;
    const char* after;
  } cases[] = {{"a,[7,7,7]", "a,7"}, {"[1,2]", "[1,2]"}, {"[5,5]", "5"}, {"[[1],[1]]", "[[1],[1]]"}};
  for (const auto& c : cases) {
    std::string v = c.before;
    ws_simplify(*run, v);
    EXPECT_EQ(v, c.after) << c.before;
  }
  std::string none = "plain";
  EXPECT_EQ(status_of(sink, [&] { ws_simplify(*run, none); }), 9);
}

TEST(ArrayElements, TemplatesTakeTheIndexPath) {
  std::vector<std::string> parts = ext_split_template("T[..][..]", 3);
  EXPECT_EQ(ext_element_name("2,3!17", parts), "T[2][3]");
  EXPECT_EQ(ext_element_name("4!0", ext_split_template("\"a..b\"[..]", 3)), "\"a..b\"[..]");
  EXPECT_EQ(ext_split_template("a..b..c..d", 2), (std::vector<std::string>{"a", "b..c..d"}));
}

TEST(ArrayElements, RangesNameTheNthElementFirstIndexSlowest) {
  RecordingSink sink;
  auto run = make_run(sink);
  run->lang_code = LANG_CPP;
  std::vector<ArrayDimension> chain;
  ASSERT_TRUE(dim_build(*run, "T[1..3][0..1]", true, false, chain));
  VariableRecord rec;
  rec.initial = "[10,20,30]";
  rec.expected = "5";
  std::string name, initial, expected;
  dim_element(*run, chain, 4, rec, name, initial, expected);
  EXPECT_EQ(name, "T[2][1]");
  EXPECT_EQ(initial, "20");
  EXPECT_EQ(expected, "5");
  dim_element(*run, chain, 6, rec, name, initial, expected);
  EXPECT_EQ(name, "T[3][1]");
  ASSERT_TRUE(dim_build(*run, "D[3..1]", false, false, chain));
  dim_element(*run, chain, 1, rec, name, initial, expected);
  EXPECT_EQ(name, "D[3]");
  dim_element(*run, chain, 3, rec, name, initial, expected);
  EXPECT_EQ(name, "D[1]");
  dim_set_count(*run, chain, 4, 9);
  EXPECT_EQ(sink.codes(), (std::vector<std::string>{"INCTDCRIO"}));
}

}  // namespace
}  // namespace postpro::test
