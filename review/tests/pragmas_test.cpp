// The analysis pragmas: keywords, expressions and the stop and start words.
#include "capture.h"

#include <vector>

namespace {

// Records what the pragmas ask of the front end.
class RecordingActions : public PragmaActions {
public:
  void skip_to_start_word() override { log.push_back("skip"); }
  void define_empty_macro(const std::string& word) override { log.push_back("define " + word); }
  void add_system_include(const std::string& d) override { log.push_back("include [" + d + "]"); }
  void justify(const std::string& rule, const std::string& lines, bool all,
               const std::string& comment) override {
    log.push_back("justify " + rule + " [" + lines + "] " + (all ? "all " : "") + "[" + comment + "]");
  }
  std::vector<std::string> log;
};

class AnalysisPragmas : public ReviewFixture {};

TEST_F(AnalysisPragmas, DoWhatTheirKeywordAsks) {
  const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
      {"#pragma dravo stop_analyse", {"skip"}},
      {"#pragma dravo stop_analyze  ", {"skip"}},
      {"#pragma dravo start_analyse", {}},
      {"# pragma   dravo\ttype_modifier = far", {"define far"}},
      {"#pragma dravo type_modifier = 2far", {}},
      {"#pragma dravo incl_std = \"/opt/my include\", /usr/inc2 ,x, \"/q\"",
       {"include [/opt/my include]", "include [/usr/inc2]", "include [/q]"}},
      {"#pragma dravo crc_justify(CRC_140_40, 2, \"reviewed\")", {"justify CRC_140_40 [2] [reviewed]"}},
      {"#pragma dravo crc_justify( \"CRC_140_40\" , , \"\" )", {"justify CRC_140_40 [] []"}},
      {"#pragma dravo crc_justify(NOGOTO, \"no count\")", {"justify NOGOTO [1] [no count]"}},
      {"#pragma dravo crc_justify_all(CRC_140_40, 3, \"all of them\")",
       {"justify CRC_140_40 [3] all [all of them]"}},
      {"#pragma dravo crc_justify(X, 1, \"too short a rule\")", {}},
      {"#pragma dravo crc_justify(CRC_140_40, 1, \"c\") /* trailing */", {}},
      {"#pragma dravo crc_justifyX(CRC_140_40, 1, \"c\")", {}},
      {"#pragma dravo dvq_insert anything at all", {}},
      {"#pragma dravo unknown_keyword", {}},
      {"#pragma other", {}},
  };
  for (const auto& [text, expected] : cases) {
    RecordingActions actions;
    crc_pragma(text, actions);
    EXPECT_EQ(actions.log, expected) << text;
  }
}

TEST_F(AnalysisPragmas, RegisterStopAndStartWordsThatSkipTheSource) {
  RecordingActions actions;
  crc_pragma("#pragma dravo pragma LEGACY_OFF = stop_analyze", actions);
  crc_pragma("#pragma dravo pragma LEGACY_ON = start_analyse", actions);
  crc_pragma("#pragma dravo stop_analyze_pragma OLD_OFF", actions);
  crc_pragma("#pragma dravo start_analyze_pragma=OLD_ON", actions);
  crc_pragma("#pragma dravo pragma BAD = stop", actions);
  EXPECT_EQ(pragma_word_kind("LEGACY_OFF"), PRAGMA_STOP_WORD);
  EXPECT_EQ(pragma_word_kind("LEGACY_ON"), PRAGMA_START_WORD);
  EXPECT_EQ(pragma_word_kind("OLD_OFF"), PRAGMA_STOP_WORD);
  EXPECT_EQ(pragma_word_kind("OLD_ON"), PRAGMA_START_WORD);
  EXPECT_EQ(pragma_word_kind("BAD"), PRAGMA_NO_WORD);
  pragma_word_check("LEGACY_ON", actions);
  pragma_word_check("pack", actions);
  EXPECT_TRUE(actions.log.empty());
  pragma_word_check("LEGACY_OFF", actions);
  EXPECT_EQ(actions.log, std::vector<std::string>{"skip"});
  // A later registration replaces the word's kind.
  crc_pragma("#pragma dravo pragma LEGACY_OFF = start_analyze", actions);
  EXPECT_EQ(pragma_word_kind("LEGACY_OFF"), PRAGMA_START_WORD);
}

}  // namespace
