// The coverage section merged from a CIO coverage report, and the names of
// the iterations of repeated tests.
#include "reports/unittest/tests/support.h"

#include <gtest/gtest.h>

namespace postpro::test {
namespace {

class Coverage : public ::testing::Test {
protected:
  RecordingSink sink;
  std::unique_ptr<postpro::Run> run = make_run(sink);
  Scratch dir;

  void open_reports() {
    ASSERT_TRUE(fic_open(*run, dir / "r", CH_RO));
    ASSERT_TRUE(fic_open(*run, dir / "r", CH_ROD));
  }
  std::string close_ro() {
    fic_close(*run, CH_RO, false);
    return read_file(dir / "r.ro");
  }
  std::string close_rod() {
    fic_close(*run, CH_ROD, false);
    return read_file(dir / "r.rod");
  }
};

TEST_F(Coverage, EntriesPrintOnceEachInFileOrder) {
  write_file(dir / "c.cio", " orphan line\nG\n module 80%\nT3\n first\nT3\n second\no2\n\tservice\nx junk\n");
  run->settings.cio_file = dir / "c.cio";
  open_reports();
  cio_print(*run, 'T', 3);
  cio_print(*run, 'T', 0);
  cio_print(*run, 'T', 9);
  img_emit_kl_lines(*run, 'O', 2);
  img_emit_kl_lines(*run, 'G', 0);
  img_emit_kl_lines(*run, 'O', 2);
  EXPECT_EQ(close_ro(), " \n    first\n \n    second\n \n");
  EXPECT_EQ(close_rod(), "KL service\nKL module 80%\n");
}

TEST_F(Coverage, CoverageChecksMatchALineOfTheTestEntry) {
  write_file(dir / "c.cio", "T4\n    stmt 12\n");
  run->settings.cio_file = dir / "c.cio";
  EXPECT_TRUE(cio_has_line(*run, 'T', 4, "stmt 12"));
  EXPECT_FALSE(cio_has_line(*run, 'T', 4, "stmt 13"));
  EXPECT_FALSE(cio_has_line(*run, 'O', 4, "stmt 12"));
}

TEST_F(Coverage, NothingIsPrintedWithoutACoverageReport) {
  open_reports();
  cio_print(*run, 'G', 0);
  img_emit_kl_lines(*run, 'G', 0);
  EXPECT_EQ(close_ro(), "");
  EXPECT_EQ(close_rod(), "");
}

TEST_F(Coverage, AMissingCoverageReportIsFatal) {
  run->settings.cio_file = dir / "none.cio";
  EXPECT_EQ(status_of(sink, [&] { cio_print(*run, 'G', 0); }), 7);
  ASSERT_EQ(sink.codes(), (std::vector<std::string>{"IMPOUVFIC"}));
  EXPECT_EQ(sink.messages[0].argument, "CIO");
}

TEST(Repetition, IterationsAreNamedFirstFactorSlowest) {
  RecordingSink sink;
  auto run = make_run(sink);
  rep_set_factors(*run, "2,3,");
  std::vector<std::string> names;
  std::vector<long long> indexes;
  for (int a = 1; a <= 6; ++a) names.push_back(rep_iteration_name(*run, "TST", a, &indexes));
  EXPECT_EQ(names, (std::vector<std::string>{"TST_1_1  (1/6)", "TST_1_2  (2/6)", "TST_1_3  (3/6)", "TST_2_1  (4/6)",
                                             "TST_2_2  (5/6)", "TST_2_3  (6/6)"}));
  EXPECT_EQ(indexes, (std::vector<long long>{2, 3}));
}

TEST(Repetition, AProductBeyondThirtyTwoBitsIsFatal) {
  RecordingSink sink;
  auto run = make_run(sink);
  EXPECT_EQ(status_of(sink, [&] { rep_set_factors(*run, "70000,70000,"); }), 7);
  ASSERT_EQ(sink.codes(), (std::vector<std::string>{"OVER_PROD"}));
  EXPECT_EQ(sink.messages[0].argument, "4900000000 max allowed : 4294967295");
  RecordingSink fine;
  auto other = make_run(fine);
  rep_set_factors(*other, "65535,65537,");
  EXPECT_TRUE(fine.messages.empty());
}

TEST(Repetition, MoreThanSixteenFactorsAreNotComputed) {
  RecordingSink sink;
  auto run = make_run(sink);
  std::string text;
  for (int i = 0; i < 17; ++i) text += "2,";
  rep_set_factors(*run, text);
  EXPECT_EQ(rep_iteration_name(*run, "T", 5), "T NON CALCULE - NB FACT REP = 17 > 16 !");
  EXPECT_EQ(status_of(sink, [&] { rep_set_factors(*run, ""); }), 9);
}

}  // namespace
}  // namespace postpro::test
