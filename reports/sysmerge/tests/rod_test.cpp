// The report data of dvsmerge: line splitting, shaping of small files, the
// scenario merge, clock alignment, instance names and the checksum.
#include "reports/sysmerge/merge.h"
#include "reports/sysmerge/rod.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

using namespace dvsmerge;

namespace {

// Each test writes into a folder of its own: ctest runs the tests of this
// program side by side, and they use the same file names.
std::string write_rod(const std::string& name, const std::string& body) {
  const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
  const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) /
                                    ("rod_test_" + std::string(test->test_suite_name()) + "_" + test->name() + "_" +
                                     std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::string path = (dir / name).string();
  std::ofstream(path) << "DRAVO Gravenel \"v2.6a\" \"DVS_C++\" \"ROD file\" \"date\"\n" << body;
  return path;
}

RodTree load(const std::string& name, const std::string& body, int id, bool timed = false) {
  RodRecord first;
  return rod_load_file(write_rod(name, body), id, timed, first);
}

std::string print(const RodTree& t) {
  char* buf = nullptr;
  size_t len = 0;
  std::FILE* out = open_memstream(&buf, &len);
  rod_print_tree(out, t);
  std::fclose(out);
  std::string text(buf, len);
  free(buf);
  return text;
}

std::string stop_code(const std::string& body) {
  try {
    load("stop.rod", body, 1);
  } catch (const MergeStop& s) {
    return s.code;
  }
  return "none";
}

// One tester's run of scenario "s": its conclusion, clock start and instance name.
std::string run(const std::string& conclusion, long start, const std::string& instance, const std::string& loop) {
  return "RE \"t\" \"1\" \"x\"\nIE \"0\" \"" + instance + "\" \"\" \"1\" \"\"\n" +
         "SY \"host\" \"" + std::to_string(start) + "\" \"0\" \"1000\" \"1\" \"ms\"\n" +
         "DS \"s\" \"n\" \"f.pts\" \"" + loop + "\" \"100\" \"1\" \"20\"\n" +
         "SN \"a\" \"b\" \"OK\" \"1\" \"2\" \"150\" \"1\" \"21\"\nCH \"x\" \"1\" \"1\" \"21\"\n" +
         "FS \"s\" \"10\" \"" + conclusion + "\" \"1\" \"30\"\nDB \"x\"\nBF \"y\"\n";
}

}  // namespace

TEST(RodLine, KeepsFieldsWithQuotesAndDoubledQuotes) {
  const RodRecord r = rod_parse_line("SN \"a\" \"say \"\"hi\"\"\" \"c\"\n");
  EXPECT_EQ(r.tag, "SN");
  ASSERT_EQ(r.elems.size(), 3u);
  EXPECT_EQ(std::get<std::string>(r.elems[1]), "\"say \"\"hi\"\"\"");
  EXPECT_TRUE(rod_parse_line("XX\n").elems.empty());
  EXPECT_THROW(rod_parse_line("SN \"open\n"), MergeStop);
}

TEST(RodShape, ReportsMalformedFilesAsUnexpectedEnd) {
  // A block left open, a comment run up to the end, an unknown tag.
  EXPECT_EQ(stop_code("RE \"t\"\nDS \"s\" \"n\" \"f\" \"\" \"1\" \"1\" \"2\"\nDB \"x\"\nBF \"y\"\n"), "UNEXPTEOF");
  EXPECT_EQ(stop_code("RE \"t\"\nCO \"c\"\n"), "UNEXPTEOF");
  EXPECT_EQ(stop_code("RE \"t\"\nZZ \"t\"\nDB \"x\"\nBF \"y\"\n"), "ERRINTERN");
}

TEST(RodShape, WaitEndMovesByItsLengthAndUnflaggedCoverageGoes) {
  RodTree t = load("wait.rod",
                   "RE \"t\"\nDS \"s\" \"n\" \"f\" \"\" \"1\" \"1\" \"2\"\n"
                   "DW \"OK\" \"c\" \"200\" \"50\" \"1000\" \"1\" \"3\"\nDX \"m\" \"OK\" \"1\" \"4\"\n"
                   "PP \"0\" \"p\" \"1\" \"5\"\nPQ \"0\" \"p\" \"2\" \"1\" \"6\"\n"
                   "PP \"0\" \"q\" \"1\" \"7\"\nPQ \"1\" \"q\" \"2\" \"1\" \"8\"\n"
                   "FS \"s\" \"10\" \"1\" \"1\" \"9\"\nDB \"x\"\nBF \"y\"\n",
                   1);
  const std::string text = print(t);
  EXPECT_NE(text.find("FW \"OK\" \"c\" \"250\" \"50\" \"1050\" \"1\" \"3\" \n"), std::string::npos) << text;
  EXPECT_EQ(text.find("\"p\""), std::string::npos) << text;
  EXPECT_NE(text.find("PP \"0\" \"q\" \"1\" \"7\" \n"), std::string::npos) << text;
  EXPECT_EQ(text.find("TP"), std::string::npos);
}

TEST(RodMerge, SameScenarioBecomesOneRunAndConclusionsRank) {
  struct Case {
    const char* first;
    const char* second;
    const char* merged;
  };
  for (const Case& c : {Case{"0", "2", "2"}, Case{"1", "2", "1"}, Case{"2", "0", "2"}}) {
    RodTree merged;
    rod_merge(merged, load("a.rod", run(c.first, 10, "Pump", "1"), 1), false);
    RodTree second = load("b.rod", run(c.second, 10, "Pump", "1"), 2);
    rod_synchronise(merged, second, false);
    rod_merge(merged, std::move(second), false);
    const std::string text = print(merged);
    EXPECT_NE(text.find("DS \"s\" \"n\" \"f.pts\" \"1\" \"100\" \"1\" \"4\" \"2\" \"4\" \n"), std::string::npos) << text;
    EXPECT_NE(text.find(std::string("FS \"s\" \"10\" \"") + c.merged + "\" \"1\" \"7\" \"2\" \"7\" \n"),
              std::string::npos)
        << text;
  }
}

TEST(RodMerge, OtherLoopStaysARunOfItsOwn) {
  RodTree merged;
  rod_merge(merged, load("a.rod", run("1", 10, "Pump", "1"), 1), false);
  rod_merge(merged, load("b.rod", run("1", 10, "Pump", "2"), 2), false);
  const std::string text = print(merged);
  EXPECT_NE(text.find("DS \"s\" \"n\" \"f.pts\" \"1\" \"100\" \"1\" \"4\" \n"), std::string::npos) << text;
  EXPECT_NE(text.find("DS \"s\" \"n\" \"f.pts\" \"2\" \"100\" \"2\" \"4\" \n"), std::string::npos) << text;
}

TEST(RodMerge, SameHostClocksAlignAndInstanceNamesAreNumbered) {
  RodTree merged;
  rod_merge(merged, load("a.rod", run("1", 10, "Pump", "1"), 1), false);
  for (int id : {2, 3}) {
    RodTree later = load("b.rod", run("1", 12, "Pump", "1"), id);
    rod_synchronise(merged, later, false);
    rod_merge(merged, std::move(later), false);
  }
  rod_number_duplicates(merged);
  const std::string text = print(merged);
  // Started 2 s later: the later trees' times grow by 2000 and their start moves 2000 back.
  EXPECT_NE(text.find("SN \"a\" \"b\" \"OK\" \"1\" \"2\" \"150\" \"1\" \"5\" \n"), std::string::npos) << text;
  EXPECT_NE(text.find("SN \"a\" \"b\" \"OK\" \"1\" \"2\" \"2150\" \"2\" \"5\" \n"), std::string::npos) << text;
  EXPECT_NE(text.find("SY \"host\" \"10\" \"0\" \"1000\" \"1\" \"ms\" \"2\" \"3\" \n"), std::string::npos) << text;
  EXPECT_NE(text.find("\"Pump 2\""), std::string::npos) << text;
  EXPECT_NE(text.find("\"Pump 3\""), std::string::npos) << text;
}

TEST(RodFileInfo, ChecksumHasTheCheckValueAndOneRecordReplacesOldOnes) {
  EXPECT_EQ(rod_crc16("123456789"), 0x2189u);
  const std::string body = "RE \"t\"\nIE \"0\" \"r\" \"\" \"1\" \"\"\nCF \"a\"\nCF \"b\"\n"
                           "DS \"s\" \"n\" \"f\" \"\" \"1\" \"1\" \"2\"\nXI \"1\" \"1\" \"3\"\nYI \"1\" \"4\"\n"
                           "FS \"s\" \"1\" \"1\" \"1\" \"5\"\nDB \"x\"\nBF \"y\"\n";
  RodTree t = load("cf.rod", body, 4);
  rod_add_file_info(t, write_rod("cf.rod", body), 4);
  const std::string text = print(t);
  EXPECT_EQ(text.find("CF \"a\""), std::string::npos);
  EXPECT_EQ(text.find("CF \"b\""), std::string::npos);
  EXPECT_NE(text.find("IE \"0\" \"r\" \"\" \"1\" \"\" \"4\" \"2\" \nCF \"cf.rod\" "), std::string::npos) << text;
}
