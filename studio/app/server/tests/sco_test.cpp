// The line reader: request kinds, copies of lines, channel ids.
#include "sco.h"

#include <gtest/gtest.h>

namespace {

struct ParseCase {
  std::string line;
  int kind;
  int value;
  std::string word;
  bool hasArgument;
  std::string argument;
};

TEST(ScoParse, ClassifiesLinesAsTheProtocolReadsThem) {
  const ParseCase cases[] = {
      {"HELP\r\n", ScoRequest::Command, SCO_HELP, "HELP", false, ""},
      {"help\r\n", ScoRequest::Command, SCO_UNKNOWN, "help", false, ""},
      {"TDFEND 3\r\n", ScoRequest::Command, SCO_TDFEND, "TDFEND", true, "3"},
      {"MSG  two  blanks\r\n", ScoRequest::Command, SCO_MSG, "MSG", true, " two  blanks"},
      {"MSG\r\n", ScoRequest::Command, SCO_MSG, "MSG", false, ""},
      {"MSG \r\n", ScoRequest::Command, SCO_MSG, "MSG", true, ""},
      {"A_b.9\r\n", ScoRequest::Command, SCO_UNKNOWN, "A_b.9", false, ""},
      {"HELP\n", ScoRequest::Invalid, 0, "HELP\n", false, ""},
      {"FOO-BAR x\r\n", ScoRequest::Invalid, 0, "FOO-BAR", true, "x"},
      {"HELP\tx\r\n", ScoRequest::Invalid, 0, "HELP\tx", false, ""},
      {"\r\n", ScoRequest::Number, 0, "", false, ""},
      {"0042\r\n", ScoRequest::Number, 42, "0042", false, ""},
      {" HELP\r\n", ScoRequest::Number, 0, "", true, "HELP"},
      {"MSG a\r b\r\n", ScoRequest::Command, SCO_MSG, "MSG", true, "a\rb"},
      {"MSG a\rb\r\n", ScoRequest::Command, SCO_MSG, "MSG", true, "a\rb"},
      {"ID x\r\ny\r\n", ScoRequest::Command, SCO_ID, "ID", true, "x"},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.line);
    ScoRequest r = sco_parse_request(c.line);
    EXPECT_EQ(r.kind, c.kind);
    EXPECT_EQ(r.value, c.value);
    EXPECT_EQ(r.word, c.word);
    EXPECT_EQ(r.hasArgument, c.hasArgument);
    EXPECT_EQ(r.argument, c.argument);
  }
}

TEST(ScoParse, ALineOf1023CharactersIsReadAndOneOf1024IsRefused) {
  std::string ok = "MSG " + std::string(1019, 'x');
  ScoRequest r = sco_parse_request(ok + "\r\n");
  EXPECT_EQ(r.kind, ScoRequest::Command);
  EXPECT_EQ(r.argument.size(), 1019u);
  r = sco_parse_request(ok + "y\r\n");
  EXPECT_EQ(r.kind, ScoRequest::Invalid);
  EXPECT_EQ(r.word, "");
}

TEST(ScoParse, ChannelIdsAreReadAsCDecimalConversionReadsThem) {
  EXPECT_EQ(sco_channel_id("3 rec"), 3);
  EXPECT_EQ(sco_channel_id("  15x"), 15);
  EXPECT_EQ(sco_channel_id("-2"), -2);
  EXPECT_EQ(sco_channel_id("+7"), 7);
  EXPECT_EQ(sco_channel_id(""), -1);
  EXPECT_EQ(sco_channel_id(" "), -1);
  EXPECT_EQ(sco_channel_id("abc"), -1);
  EXPECT_EQ(sco_channel_id("99999999999999999999"), 2147483647);
}

}  // namespace
