// The call-message coder: the byte strings of the protocol both ways, zeros
// in the phone's and the station's forms, messages cut short or that do not
// fit their record.
#include "samples/common/umtsmsg.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

UmtsMsg record(const char* command, const char* argument, int32_t phone, int32_t session) {
  UmtsMsg m;
  std::memset(&m, 0, sizeof m);
  std::strcpy(m.command, command);
  std::strcpy(m.argument, argument);
  m.phoneId = phone;
  m.sessionId = session;
  return m;
}

std::string code(const UmtsMsg& m, UmtsZeroForm form = UMTS_ZERO_ONE_DIGIT) {
  umts_set_zero_form(form);
  char text[UMTS_TEXT_SIZE];
  UmtsMsg_code(&m, text);
  umts_set_zero_form(UMTS_ZERO_ONE_DIGIT);
  return text;
}

// Decodes a whole text; the status, and the record when there is one.
int decode(const std::string& text, UmtsMsg* out, std::size_t* used = nullptr) {
  UmtsMsg* m = nullptr;
  std::size_t n = 0;
  int status = UmtsMsg_decode(&m, text.data(), text.size(), &n);
  if (m) {
    *out = *m;
    std::free(m);
  }
  if (used) *used = n;
  return status;
}

struct Example {
  UmtsMsg message;
  UmtsZeroForm form;
  const char* text;
};

const Example kExamples[] = {
    {record("CNX RQ", "", 20001018, 0), UMTS_ZERO_NO_DIGIT, "S6CNX RQI881010002"},
    {record("CNX OK", "", 0, 6796), UMTS_ZERO_ONE_DIGIT, "S6CNX OKI10I46976"},
    {record("CALL", "5550001", 20001018, 6796), UMTS_ZERO_NO_DIGIT, "S4CALLS75550001I881010002I46976"},
    {record("ACCEPTED", "5550001", 20001018, 6796), UMTS_ZERO_ONE_DIGIT, "S8ACCEPTEDS75550001I881010002I46976"},
    {record("", "", 0, 0), UMTS_ZERO_ONE_DIGIT, "S0I10I10"},
    {record("", "", 0, 0), UMTS_ZERO_NO_DIGIT, "S0I0I0"},
    {record("SHUTDOWN", "", 20001018, 6796), UMTS_ZERO_NO_DIGIT, "S8SHUTDOWNI881010002I46976"},
    {record("NYI", "", INT32_MIN, INT32_MAX), UMTS_ZERO_ONE_DIGIT,
     "S3NYII:(,*-(,),/.I:7463847412"},
};

TEST(UmtsMsgCoder, WritesAndReadsTheProtocolsByteStrings) {
  for (const Example& e : kExamples) {
    EXPECT_EQ(code(e.message, e.form), e.text);
    UmtsMsg got;
    std::size_t used = 0;
    ASSERT_EQ(decode(e.text, &got, &used), UMTS_DECODED) << e.text;
    EXPECT_EQ(used, std::strlen(e.text));
    EXPECT_STREQ(got.command, e.message.command);
    EXPECT_STREQ(got.argument, e.message.argument);
    EXPECT_EQ(got.phoneId, e.message.phoneId);
    EXPECT_EQ(got.sessionId, e.message.sessionId) << e.text;
  }
}

TEST(UmtsMsgCoder, GivesThePhonesMessageBackExceptThatAZeroTakesOneDigit) {
  UmtsMsg got;
  ASSERT_EQ(decode("S4CALLS75550001I0I46976", &got), UMTS_DECODED);
  EXPECT_EQ(got.phoneId, 0);
  EXPECT_EQ(code(got), "S4CALLS75550001I10I46976");
}

TEST(UmtsMsgCoder, WaitsForTheRestOfAMessageCutAnywhere) {
  for (const Example& e : kExamples) {
    std::string text = e.text;
    for (std::size_t cut = 0; cut < text.size(); ++cut) {
      UmtsMsg got;
      EXPECT_EQ(decode(text.substr(0, cut), &got), UMTS_PARTIAL) << text << " cut at " << cut;
    }
  }
}

TEST(UmtsMsgCoder, TakesOneMessageOfTwoInARow) {
  std::string two = std::string("S6CNX RQI881010002") + "S3ENDS75550001I881010002I46976";
  UmtsMsg got;
  std::size_t used = 0;
  ASSERT_EQ(decode(two, &got, &used), UMTS_DECODED);
  EXPECT_EQ(used, 18u);
  ASSERT_EQ(decode(two.substr(used), &got, &used), UMTS_DECODED);
  EXPECT_STREQ(got.command, "END");
  EXPECT_STREQ(got.argument, "5550001");
}

TEST(UmtsMsgCoder, RefusesWhatDoesNotFitItsRecord) {
  const std::string refused[] = {
      std::string("S") + char('0' + 79) + std::string(79, 'x') + "I10I10",    // count byte of 79
      std::string("S") + char('0' + 30) + std::string(30, 'C') + "I10I10",    // a command of 30 bytes
      std::string("S4CALLS") + char('0' + 22) + std::string(22, '5') + "I10I10",  // a number of 22 digits
      "X0I10I10",                                                               // no text field
      "S0S0I10",                                                                // no integer field
      "S0I;99999999999I10",                                                     // eleven digits
      "S0I:9999999999I10",                                                      // past 32 bits
      "S0I1AI10",                                                               // a digit of 17
      "S0I/0I10",                                                               // a negative digit count
  };
  for (const std::string& text : refused) {
    UmtsMsg got;
    EXPECT_EQ(decode(text, &got), UMTS_REJECTED) << text;
  }
}

TEST(UmtsMsgCoder, ReadsACountBelowOneAsAnEmptyText) {
  UmtsMsg got;
  ASSERT_EQ(decode("S/I10I10", &got), UMTS_DECODED);
  EXPECT_STREQ(got.command, "");
  ASSERT_EQ(decode(std::string("S\xffI10I10"), &got), UMTS_DECODED);
  EXPECT_STREQ(got.command, "");
}

TEST(UmtsMsgCoder, WritesAtMostTheRoomOfEachField) {
  UmtsMsg m;
  std::memset(&m, 'x', sizeof m);  // no NUL in either text
  std::strcpy(m.command, "CALL");
  m.phoneId = 1;
  m.sessionId = 2;
  std::string text = code(m);
  EXPECT_EQ(text, "S4CALLS" + std::string(1, char('0' + 21)) + std::string(21, 'x') + "I11I12");
  UmtsMsg got;
  ASSERT_EQ(decode(text, &got), UMTS_DECODED);
  EXPECT_EQ(std::string(got.argument), std::string(21, 'x'));
}

TEST(UmtsMsgCoder, CarriesNoSessionInAConnectionRequest) {
  UmtsMsg got;
  ASSERT_EQ(decode("S6CNX RQI881010002", &got), UMTS_DECODED);
  EXPECT_EQ(got.sessionId, 0);
  EXPECT_EQ(code(record("CNX RQ", "", 20001018, 6796)), "S6CNX RQI881010002");
}

}  // namespace
