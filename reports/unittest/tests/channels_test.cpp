// File channels: logical lines, folding, report names, and reports that
// are put in place only when complete.
#include "reports/unittest/tests/support.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace postpro::test {
namespace {

class Channels : public ::testing::Test {
protected:
  RecordingSink sink;
  std::unique_ptr<postpro::Run> run = make_run(sink);
  Scratch dir;

  std::vector<std::string> records(int channel) {
    std::vector<std::string> out;
    std::string r;
    while (fic_read_record(*run, channel, r)) out.push_back(r);
    return out;
  }
};

TEST_F(Channels, ResultRecordsJoinContinuationsAndSkipOtherResultKinds) {
  write_file(dir / "r.rio",
             "* heading\nED trace\nV1 a RA=T\nED 12 trace between\n&bc\n&de\n*comment\nTI 3\nV2 b RA=F\n&\n");
  ASSERT_TRUE(fic_open(*run, dir / "r", CH_RIO));
  EXPECT_EQ(records(CH_RIO), (std::vector<std::string>{"V1 a RA=Tbcde", "*comment", "V2 b RA=F"}));
}

TEST_F(Channels, DescriptionKeepsLinesThatLookLikeOtherResultKinds) {
  write_file(dir / "d.tdc", "***\nE7 PC\nED1 x\n&y\n");
  ASSERT_TRUE(fic_open(*run, dir / "d", CH_TDC));
  std::string first;
  ASSERT_TRUE(fic_read_record(*run, CH_TDC, first));
  EXPECT_EQ(first, "E7 PC");
  EXPECT_EQ(fic_peek_char(*run, CH_TDC), 'E');
  EXPECT_EQ(records(CH_TDC), (std::vector<std::string>{"ED1 xy"}));
  EXPECT_EQ(fic_peek_char(*run, CH_TDC), 0);
}

TEST_F(Channels, MissingDescriptionIsFatalAndMissingResultsAreNot) {
  EXPECT_FALSE(fic_open(*run, dir / "none", CH_RIO));
  EXPECT_TRUE(sink.messages.empty());
  EXPECT_EQ(status_of(sink, [&] { fic_open(*run, dir / "none", CH_TDC); }), 7);
  ASSERT_EQ(sink.codes(), (std::vector<std::string>{"IMPOUVFIC"}));
  EXPECT_EQ(sink.messages[0].argument, dir / "none.tdc");
}

TEST_F(Channels, FoldedTextOfTheCopyReadsBackWhole) {
  std::string text;
  for (int i = 0; i < 300; ++i) text += static_cast<char>('a' + i % 26);
  ASSERT_TRUE(fic_open(*run, "", CH_TDC_TMP));
  fic_write_folded(*run, text);
  fic_rewind(*run, CH_TDC_TMP);
  std::string copy = read_file(run->channel[CH_TDC_TMP].path);
  std::vector<std::string> lines;
  std::istringstream in(copy);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].size(), 132u);
  EXPECT_EQ(lines[1].size(), 132u);
  EXPECT_EQ(lines[2].size(), 38u);
  EXPECT_EQ(lines[1][0], '&');
  EXPECT_EQ(lines[2][0], '&');
  std::string back;
  ASSERT_TRUE(fic_read_record(*run, CH_TDC_TMP, back));
  EXPECT_EQ(back, text);
  std::string path = run->channel[CH_TDC_TMP].path;
  fic_close(*run, CH_TDC_TMP, true);
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(Channels, ReportNamesFollowTheReportNameAndTheEnvironment) {
  struct {
    bool option_ro;
    const char* name;
    const char* ro;
    const char* rod;
  } cases[] = {
      {false, "report.rod", "report.ro", "report.rod"},
      {false, "report", "report.ro", "report.rod"},
      {false, "out.d/report", "out.d/report.ro", "out.d/report.rod"},
      {false, "report.txt", "report.txt.ro", "report.txt"},
      {true, "report.ro", "report.ro", "report.rod"},
      {true, "report", "report.ro", "report.rod"},
  };
  for (const auto& c : cases) {
    run->settings.option_ro_env = c.option_ro;
    EXPECT_EQ(fic_ro_name(*run, c.name), c.ro) << c.name;
    EXPECT_EQ(fic_rod_name(*run, c.name), c.rod) << c.name;
  }
}

TEST_F(Channels, AnOpenChannelIsNotOpenedAgain) {
  EXPECT_TRUE(fic_open(*run, dir / "report", CH_RO));
  EXPECT_FALSE(fic_open(*run, dir / "report", CH_RO));
  fic_close(*run, CH_RO, true);
}

TEST_F(Channels, ReportDataAppearsAndIsAnnouncedOnlyWhenClosed) {
  run->settings.studio_log_file = dir / "studio.log";
  ASSERT_TRUE(fic_open(*run, dir / "report", CH_ROD));
  fic_write_line(*run, CH_ROD, "MO calc");
  EXPECT_FALSE(std::filesystem::exists(dir / "report.rod"));
  EXPECT_FALSE(std::filesystem::exists(dir / "studio.log"));
  fic_close(*run, CH_ROD, false);
  EXPECT_EQ(read_file(dir / "report.rod"), "MO calc\n");
  EXPECT_EQ(read_file(dir / "studio.log"), "ROD " + (dir / "report.rod") + "\n");
}

TEST_F(Channels, AFailedWriteLeavesThePreviousReportDataAndNoAnnouncement) {
  write_file(dir / "report.rod", "previous\n");
  run->settings.studio_log_file = dir / "studio.log";
  ASSERT_TRUE(fic_open(*run, dir / "report", CH_ROD));
  fic_write_line(*run, CH_ROD, "MO half");
  // A stream error, as a full disk gives it.
  std::FILE* stream = run->channel[CH_ROD].stream;
  run->channel[CH_ROD].stream = std::fopen("/dev/full", "w");
  std::fclose(stream);
  std::setvbuf(run->channel[CH_ROD].stream, nullptr, _IONBF, 0);
  EXPECT_EQ(status_of(sink, [&] { fic_write_line(*run, CH_ROD, "MO more"); }), 7);
  EXPECT_EQ(sink.codes(), (std::vector<std::string>{"IMPECRFIC"}));
  EXPECT_EQ(read_file(dir / "report.rod"), "previous\n");
  EXPECT_FALSE(std::filesystem::exists(dir / "studio.log"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST_F(Channels, AFatalEndKeepsTheReportDataWrittenAndDropsTheTextReport) {
  write_file(dir / "report.ro", "previous text report\n");
  run->settings.option_ro_env = true;
  ASSERT_TRUE(fic_open(*run, dir / "report", CH_RO));
  ASSERT_TRUE(fic_open(*run, dir / "report", CH_ROD));
  fic_write_line(*run, CH_RO, "half a report");
  fic_write_line(*run, CH_ROD, "MO calc");
  fic_close_all(*run);
  EXPECT_EQ(read_file(dir / "report.ro"), "previous text report\n");
  EXPECT_EQ(read_file(dir / "report.rod"), "MO calc\n");
}

TEST_F(Channels, TestPathsCompareUpToTheShorterIndexPart) {
  struct {
    std::vector<int> a, b;
    int result;
  } cases[] = {
      {{1, 2, 5}, {1, 2, 5}, 0},
      {{1, 2, 5}, {1, 3, 5}, 1},
      {{2, 5}, {1, 5}, -1},
      {{1, 2, 5}, {1, 5}, 0},
      {{3, 2, 5}, {1, 5}, -1},
      {{}, {}, 0},
  };
  for (const auto& c : cases) {
    run->test_path[0] = c.a;
    run->test_path[1] = c.b;
    EXPECT_EQ(fic_compare_test_paths(*run), c.result);
  }
  fic_set_test_path(*run, 9, "-1,x2", CH_RIO);
  EXPECT_EQ(run->test_path[0], (std::vector<int>{-1, 2, 9}));
}

}  // namespace
}  // namespace postpro::test
