// Reporting: the console line, the gate, the system-header filter, the
// justification ranges and the replay in translation-unit order.
#include "capture.h"

#include "review/options.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

class Reporting : public ReviewFixture {
protected:
  void SetUp() override {
    ReviewFixture::SetUp();
    check_sys_include = 0;
    SourceFile main;
    main.written = main.opened = "a.c";
    m_main = review_enter_file(main);
    SourceFile def;
    def.written = def.opened = "x.def";
    def.preincluded = def.before_gate = true;
    def.order_path = {0};
    m_def = review_enter_file(def);
    review_leave_file(m_def);
    review_open_gate();
  }
  void TearDown() override {
    check_sys_include = 0;
    ReviewFixture::TearDown();
  }

  SourcePosition at(int file, int line, int column) const {
    return SourcePosition{file, line, column, std::uint32_t(line * 100 + column)};
  }
  // Replays into a closed writer: only the console.
  void finish() {
    XobWriter closed;
    review_finish(closed);
  }

  int m_main = -1;
  int m_def = -1;
};

TEST_F(Reporting, PrintsTheConsoleLineWithItsPaddedFields) {
  rule_configure("CRC_120_510", "L1", "Ternary expression '?:' should not be used.", "", 2, 0, "", nullptr);
  crc_trap(83, at(m_main, 12, 5));
  finish();
  rule_catalogue_reset();
  crc_trap(83, at(m_main, 12, 5));
  crc_trap_name(CRC_200_100, at(m_main, 7, 1234), std::string("malloc"));
  finish();
  EXPECT_EQ(out,
            "a.c:12:          row 5    L1:Ternary expression '?:' should not be used.\n"
            "a.c:12:Warning:  row 5    CRC_120_510:Ternary expression '?:' should not be used.\n"
            "a.c:7:          row 1234  CRC_200_100:The library function 'malloc' should not be used.\n");
}

TEST_F(Reporting, PrintsMessagesWithNamesAndEntitiesTurnedBack) {
  EXPECT_EQ(rule_message_print(CRC_50_20, std::nullopt),
            "Identifier '%name%' in an inner scope hides the same identifier in an outer scope : %location%.");
  EXPECT_EQ(rule_message_print(18, std::string("ab")),
            "Identifiers 'ab' and 'ab' are identical in the first '%param%' characters.");
  EXPECT_EQ(rule_message_print(143, std::nullopt),
            "Filenames with the #include directive should always use the <filename> or \"filename\" syntax.");
  EXPECT_EQ(rule_message_print(71, std::nullopt),
            "An expression that contains a side effect should not be used in the right-hand operand "
            "of a logical && or || operator.");
}

TEST_F(Reporting, ReportsWithoutAPositionAfterTheGateOnly) {
  review_session_reset();
  crc_trap(CRC_140_20, SourcePosition{});  // before the gate: dropped
  review_open_gate();
  crc_trap(82, SourcePosition{});
  crc_trap(CRC_140_20, SourcePosition{});
  finish();
  EXPECT_EQ(out, "--:--:Warning: " + std::string(10, ' ') +
                     "CRC_120_130:The increment '++' or the decrement '--' operators should not be "
                     "used with other operators in an expression.\n"
                     "--:--:" + std::string(19, ' ') +
                     "CRC_140_20:A non-null statement should either have a side effect or change "
                     "the control flow.\n");
}

TEST_F(Reporting, KeepsTheDefinitionsAndSystemFilesSilentUnlessAsked) {
  SourceFile sys;
  sys.written = sys.opened = "sys/s.h";
  sys.system = true;
  sys.order_path = {50};
  const int s = review_enter_file(sys);
  crc_trap(CRC_140_20, at(m_def, 1, 1));
  crc_trap(CRC_140_20, at(s, 2, 3));
  finish();
  EXPECT_EQ(out, "");
  check_sys_include = 1;
  crc_trap(CRC_140_20, at(m_def, 1, 1));
  crc_trap(CRC_140_20, at(s, 2, 3));
  finish();
  EXPECT_EQ(out, "sys/s.h:2:          row 3    CRC_140_20:A non-null statement should either have a "
                 "side effect or change the control flow.\n");
}

TEST_F(Reporting, ExcusesViolationsInJustifiedRanges) {
  // A counted range excuses one violation; an "all" range every one; two
  // ranges on one line excuse two; an unknown rule excuses nothing.
  justify_pragma("CRC_140_40", at(m_main, 10, 1), "2", false, "one");
  crc_trap(98, at(m_main, 10, 5));
  crc_trap(98, at(m_main, 11, 5));
  justify_pragma("crc_140_40", at(m_main, 20, 1), "0", true, "all");
  crc_trap(98, at(m_main, 20, 5));
  crc_trap(98, at(m_main, 20, 9));
  crc_trap(98, at(m_main, 21, 5));
  justify_pragma("CRC_140_40", at(m_main, 30, 1), "", false, "a");
  justify_pragma("CRC_140_40", at(m_main, 30, 2), "x", false, "b");
  crc_trap(98, at(m_main, 30, 5));
  crc_trap(98, at(m_main, 30, 6));
  crc_trap(98, at(m_main, 30, 7));
  justify_pragma("NOT_A_RULE", at(m_main, 40, 1), "5", false, "c");
  crc_trap(98, at(m_main, 41, 5));
  finish();
  const std::string goto_text = "CRC_140_40:Do not use the goto statement.\n";
  EXPECT_EQ(out, "a.c:11:          row 5    " + goto_text + "a.c:21:          row 5    " + goto_text +
                     "a.c:30:          row 7    " + goto_text + "a.c:41:          row 5    " + goto_text);
}

TEST_F(Reporting, JustifiesByLabelAndKeepsRangesToTheirFileEntry) {
  rule_configure("CRC_140_40", "NOGOTO", "", "", 2, 0, "", nullptr);
  SourceFile header;
  header.written = header.opened = "b.h";
  header.order_path = {200};
  const int h = review_enter_file(header);
  justify_pragma("NOGOTO", at(m_main, 1, 1), "5", true, "c");
  crc_trap(98, at(m_main, 2, 1));
  crc_trap(98, at(h, 2, 1));
  finish();
  EXPECT_EQ(out, "b.h:2:          row 1    NOGOTO:\n");
}

TEST_F(Reporting, ReplaysInTranslationUnitOrder) {
  // Reported out of order (look-ahead, tree walk): printed in source order,
  // a header's reports where it is included.
  SourceFile header;
  header.written = header.opened = "b.h";
  header.order_path = {351};  // just past the #include line
  crc_trap(98, at(m_main, 5, 1));
  const int h = review_enter_file(header);
  crc_trap(98, at(h, 1, 1));
  review_leave_file(h);
  crc_trap(98, at(m_main, 2, 1));
  crc_trap(98, at(m_main, 3, 1));
  finish();
  const std::string t = "CRC_140_40:Do not use the goto statement.\n";
  EXPECT_EQ(out, "a.c:2:          row 1    " + t + "a.c:3:          row 1    " + t +
                     "b.h:1:          row 1    " + t + "a.c:5:          row 1    " + t);
}

}  // namespace
