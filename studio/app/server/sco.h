// The line reader of the studio's command server: command words, the copy
// of one request line, and its split into word and argument.
#pragma once

#include <string>
#include <string_view>

// One request line, parsed.
struct ScoRequest {
  enum Kind { Invalid = 0, Command = 1, Number = 2 };
  int kind = Invalid;
  // The command code for a command word, the decimal value for a number.
  int value = 0;
  std::string word;
  // The text after the first space; hasArgument is false when the line has none.
  std::string argument;
  bool hasArgument = false;
};

// Command codes of the protocol's words; 0 for any other word.
enum ScoCommand {
  SCO_UNKNOWN = 0, SCO_HELP = 1, SCO_PROMPT = 2, SCO_ECHO = 3, SCO_ID = 4, SCO_VERSION = 5,
  SCO_MSG = 6, SCO_WHO = 7, SCO_TDF = 8, SCO_TDFBEGIN = 9, SCO_TDFEND = 10
};

// The longest request line, in characters, once copied.
constexpr int SCO_MAX_LINE = 1023;

// The code of a command word, compared byte for byte.
int sco_command_code(std::string_view word);
// Copies a received line up to its CR LF (a CR before a space keeps the CR
// and drops the space); false when it needs more than SCO_MAX_LINE characters.
bool sco_copy_line(std::string_view line, std::string& out);
// Splits a copied line at its first space into the request's word and argument.
void sco_split_line(const std::string& line, ScoRequest& request);
// Parses one received line; a line too long gives an invalid request without word.
ScoRequest sco_parse_request(std::string_view line);
// Reads a channel id as C's "%d" would (white space, sign, digits); -1 when no number starts the text.
int sco_channel_id(std::string_view text);
