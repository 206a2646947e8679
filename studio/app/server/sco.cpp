// The line reader of the studio's command server.
#include "sco.h"

#include <climits>

namespace {

struct CommandWord {
  const char* word;
  int code;
};

const CommandWord kCommands[] = {
    {"HELP", SCO_HELP}, {"PROMPT", SCO_PROMPT}, {"ECHO", SCO_ECHO},         {"ID", SCO_ID},
    {"VERSION", SCO_VERSION}, {"MSG", SCO_MSG}, {"WHO", SCO_WHO},           {"TDF", SCO_TDF},
    {"TDFBEGIN", SCO_TDFBEGIN}, {"TDFEND", SCO_TDFEND},
};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isWordChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || isDigit(c) || c == '_' || c == '.';
}

}  // namespace

int sco_command_code(std::string_view word) {
  for (const CommandWord& c : kCommands)
    if (word == c.word) return c.code;
  return SCO_UNKNOWN;
}

bool sco_copy_line(std::string_view line, std::string& out) {
  out.clear();
  for (size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (c == '\r' && i + 1 < line.size()) {
      if (line[i + 1] == '\n') return true;
      if (line[i + 1] == ' ') ++i;
    }
    if (static_cast<int>(out.size()) == SCO_MAX_LINE) {
      out.clear();
      return false;
    }
    out.push_back(c);
  }
  return true;
}

void sco_split_line(const std::string& line, ScoRequest& request) {
  size_t space = line.find(' ');
  request.word = line.substr(0, space);
  request.hasArgument = space != std::string::npos;
  request.argument = request.hasArgument ? line.substr(space + 1) : std::string();
}

ScoRequest sco_parse_request(std::string_view line) {
  ScoRequest request;
  std::string copy;
  if (!sco_copy_line(line, copy)) return request;
  sco_split_line(copy, request);
  bool digits = true, word = true;
  for (char c : request.word) {
    digits = digits && isDigit(c);
    word = word && isWordChar(c);
  }
  if (digits) {
    request.kind = ScoRequest::Number;
    long long value = 0;
    for (char c : request.word) value = value < INT_MAX ? value * 10 + (c - '0') : value;
    request.value = value > INT_MAX ? INT_MAX : static_cast<int>(value);
  } else if (word) {
    request.kind = ScoRequest::Command;
    request.value = sco_command_code(request.word);
  }
  return request;
}

int sco_channel_id(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i >= text.size() || !isDigit(text[i])) return -1;
  long long value = 0;
  for (; i < text.size() && isDigit(text[i]); ++i)
    if (value <= INT_MAX) value = value * 10 + (text[i] - '0');
  if (value > INT_MAX) value = INT_MAX;
  return static_cast<int>(negative ? -value : value);
}
