// The tester registry, the answers to tester reports and the trace records.
#include "systest/supervisor/testers.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

using namespace spv;

namespace {

struct Sent {
  std::vector<std::pair<int, std::string>> agent;
  std::vector<std::string> studio;
};

class TestersTest : public ::testing::Test {
protected:
  TestersTest()
      : testers([this](int a, const std::string& l) { sent.agent.emplace_back(a, l); },
                [this](const std::string& l) { sent.studio.push_back(l); }) {}

  // The studio lines after the stream start, with the times of TM records blanked.
  std::vector<std::string> studio_after_start() {
    std::vector<std::string> out;
    for (std::size_t i = 5; i < sent.studio.size(); ++i)
      out.push_back(std::regex_replace(sent.studio[i], std::regex("^TDF 3 TM [0-9]+"), "TDF 3 TM t"));
    return out;
  }

  Sent sent;
  Testers testers;
};

}  // namespace

TEST_F(TestersTest, TheStreamStartsWithItsFixedRecordsAndTheChannel) {
  testers.start_stream(3, true);
  EXPECT_EQ(sent.studio, (std::vector<std::string>{"TDF 3 TU \"ms\"\r\n", "TDF 3 SF 9999 1 1\r\n",
                                                  "TDF 3 NI 1 77777777\r\n", "ID DVSSPV\r\n", "TDFBEGIN 3\r\n"}));
  testers.end_stream();
  EXPECT_EQ(sent.studio.back(), "TDFEND 3\r\n");
}

TEST_F(TestersTest, ADeclaredInstanceSelectsItsBlockAndIsNamedWithItsOwnIdentifier) {
  testers.start_stream(3, true);
  testers.report(700, 5, "700 boot dynfollow : 12 \"Tester1\"", 300);
  testers.report(703, 5, "703 tsf notify dynfollow : 12 TSF_notify 7 11 22", 300);
  testers.report(704, 5, "704 tsf declareinstance dynfollow : 12 TSF_declare_ni Tester1 3 7", 300);
  const uint32_t block = testers.identifiers().block(5, 12, 7);
  const uint32_t instance = testers.identifiers().instance(5, 12);
  EXPECT_EQ(studio_after_start(),
            (std::vector<std::string>{"TDF 3 SF " + std::to_string(block) + " 11 22\r\n",
                                      "TDF 3 CS " + std::to_string(block) + "\r\n", "TDF 3 TM t\r\n",
                                      "TDF 3 NI 4 " + std::to_string(instance) + " \"Tester1\"\r\n"}));
  EXPECT_EQ(sent.agent, (std::vector<std::pair<int, std::string>>{
                            {5, "DFOK 12\r\n"}, {5, "DFOK 12\r\n"}, {5, "DFOK 12\r\n"}}));
}

TEST_F(TestersTest, IdentifiersNeverCollideWhereDigitsWrittenTogetherWould) {
  TraceIdentifiers ids;
  std::set<uint32_t> blocks, instances;
  const int triples[][3] = {{1, 12, 3}, {11, 2, 3}, {1, 1, 23}, {112, 3, 0}, {2147483, 647, 1}, {0, 0, 0}};
  for (const auto& t : triples) EXPECT_TRUE(blocks.insert(ids.block(t[0], t[1], t[2])).second);
  const int pairs[][2] = {{1, 12}, {11, 2}, {110, 2}, {1, 102}, {2147483, 6470}};
  for (const auto& p : pairs) EXPECT_TRUE(instances.insert(ids.instance(p[0], p[1])).second);
  EXPECT_EQ(ids.block(11, 2, 3), ids.block(11, 2, 3));
  EXPECT_EQ(ids.instance(1, 12), ids.instance(1, 12));
  for (uint32_t v : instances) EXPECT_NE(v, 77777777u);
}

TEST_F(TestersTest, RegistrationRefusesASecondTesterOfTheSameName) {
  testers.report(700, 1, "700 boot dynfollow : 4 \"T_1\"", 300);
  testers.report(700, 2, "700 boot dynfollow : 4 \"T_1\"", 300);
  testers.report(702, 1, "702 end dynfollow : 4 End_of \"T_1\"", 300);
  testers.report(702, 1, "702 end dynfollow : 4 End_of \"T_1\"", 300);
  EXPECT_EQ(sent.agent, (std::vector<std::pair<int, std::string>>{
                            {1, "DFOK 4\r\n"}, {2, "DFKO 4\r\n"}, {1, "DFOK 4\r\n"}, {1, "DFKO 4\r\n"}}));
  EXPECT_TRUE(sent.studio.empty());
}

TEST_F(TestersTest, MessagesBetweenTestersAreRoutedByNameAndUnknownAddresseesRefused) {
  testers.report(700, 1, "700 boot dynfollow : 4 \"A_1\"", 300);
  testers.report(700, 2, "700 boot dynfollow : 9 \"B_1\"", 300);
  sent.agent.clear();
  testers.report(720, 1, "720 INTERSEND : 4 INTERSEND \"hello, you\",\"B_1\"", 300);
  testers.report(720, 1, "720 INTERSEND : 4 INTERSEND \"x\",\"C_1\"", 300);
  testers.report(722, 2, "722 timeout request : 9 TIMEOUTRQST", 45);
  testers.report(800, 2, "800 tester asks for studio availability : 9 STDIOLKAVAIL", 45);
  EXPECT_EQ(sent.agent, (std::vector<std::pair<int, std::string>>{{1, "DFOK 4\r\n"},
                                                                 {2, "ISND 9 hello, you\"\"\"A_1\r\n"},
                                                                 {1, "DFKO 4\r\n"},
                                                                 {2, "TOUT 9 45\r\n"},
                                                                 {2, "AVAI 9 0\r\n"}}));
}

TEST(TesterFields, QuotesCommasAndQuestionMarksDelimitFields) {
  const std::vector<std::pair<std::string, std::vector<std::string>>> table{
      {"\"a, b\",\"c\"", {"a, b", "c"}},
      {"  x ,y", {"x", "y"}},
      {"1?2,3", {"1?", "2"}},
      {"\"q?\",r", {"q?", "r"}},
      {"\"say \\\"hi\\\"\",z", {"say \\\"hi\\\"", "z"}},
      {"only", {"only", ""}},
  };
  for (const auto& [text, want] : table) EXPECT_EQ(read_fields(text, 2), want) << text;
}

TEST_F(TestersTest, AMessageFromATesterThatHasEndedStillNamesItsSender) {
  testers.start_stream(3, true);
  testers.report(700, 1, "700 boot dynfollow : 4 \"north_0\"", 300);
  testers.report(700, 2, "700 boot dynfollow : 6 \"south_0\"", 300);
  testers.report(702, 1, "702 end dynfollow : 4 End_of \"north_0\"", 300);
  sent.agent.clear();
  testers.report(709, 2, "709 tsf interrecv_message dynfollow : 6 TSF_interrecv south_0 8 2 north_0 \"42\"", 300);
  testers.report(709, 2, "709 tsf interrecv_message dynfollow : 6 TSF_interrecv south_0 8 2 nobody_0 \"42\"", 300);
  const std::string north = std::to_string(testers.identifiers().instance(1, 4));
  const std::string south = std::to_string(testers.identifiers().instance(2, 6));
  const std::vector<std::string> got = studio_after_start();
  ASSERT_GE(got.size(), 4u);
  EXPECT_EQ(got[got.size() - 3], "TDF 3 CI " + north + "\r\n");
  EXPECT_EQ(got.back(), "TDF 3 ME 8 " + south + " \"42\"\r\n");
  EXPECT_EQ(sent.agent, (std::vector<std::pair<int, std::string>>{{2, "DFOK 6\r\n"}, {2, "DFKO 6\r\n"}}));
}

TEST_F(TestersTest, AWaitedMessageIsLabelledWithItsTypeAndQuotesStayInsideTheText) {
  testers.start_stream(3, true);
  testers.report(707, 1, "707 tsf waittil_message dynfollow : 4 TSF_waittil \"PlantAlarm\" 9 17 2", 300);
  testers.report(704, 1, "704 tsf declareinstance dynfollow : 4 TSF_declare_ni odd\"name 0 2", 300);
  const std::string me = std::to_string(testers.identifiers().instance(1, 4));
  const std::vector<std::string> got = studio_after_start();
  ASSERT_EQ(got.size(), 7u);
  EXPECT_EQ(got[1], "TDF 3 CI 77777777\r\n");
  EXPECT_EQ(got[3], "TDF 3 ME 17 " + me + " \"(type PlantAlarm)\"\r\n");
  EXPECT_EQ(got[6], "TDF 3 NI 1 " + me + " \"odd\\\"name\"\r\n");
}
