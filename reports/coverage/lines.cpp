// Line, word and number reading of the coverage description and trace readers.
#include "reports/coverage/lines.h"

#include "reports/coverage/covmsg.h"

#include <cstdlib>
#include <cstring>

namespace {

[[maybe_unused]] const char ident[] = "@(#) Kolvane coverage report lines and numbers 7.0.0.1";

// The current line, terminated by a zero byte that the readers move forward
// as they cut it; getline's buffer, reused from line to line.
char* g_line = nullptr;
std::size_t g_capacity = 0;
std::size_t g_cursor = 0;
char g_empty[1] = {'\0'};

char* line_base() {
  return g_line ? g_line : g_empty;
}

bool is_line_end(char c) {
  return c == '\r' || c == '\n';
}

[[noreturn]] void number_fatal(const char* context, const char* text, const QString& file) {
  msg_fatal_error(cov_tr(context, text, "%1 is the file name", file));
}

// A number word must be there.
void require(const char* word, const QString& file, bool time) {
  if (!word)
    number_fatal("Assertion",
                 time ? "Null pointer for time while reading file %1" : "Null pointer for value while reading file %1",
                 file);
}

uint32_t decimal(const char* word, const QString& file, bool time) {
  require(word, file, time);
  uint64_t value = 0;
  for (const char* p = word; *p; ++p) {
    // A number beyond 32 bits is refused rather than wrapped.
    if (*p < '0' || *p > '9' || (value = value * 10 + static_cast<uint64_t>(*p - '0')) > 0xFFFFFFFFu)
      number_fatal("Assertion", "Bad decimal number while reading file %1", file);
  }
  return static_cast<uint32_t>(value);
}

uint32_t rhex(const char* word, const QString& file, bool time) {
  require(word, file, time);
  uint32_t value = 0;
  for (int i = 0; word[i]; ++i) {
    char c = word[i];
    uint32_t digit;
    if (c >= '0' && c <= '9') digit = static_cast<uint32_t>(c - '0');
    else if (c >= 'a' && c <= 'f') digit = static_cast<uint32_t>(c - 'a' + 10);
    else if (c >= 'A' && c <= 'F') digit = static_cast<uint32_t>(c - 'A' + 10);
    else number_fatal(time ? "Assertion" : "Fatal Error", "Bad hexadecimal number while reading file %1", file);
    if (i == 8) {
      msg_error(cov_tr("User Error", "Number overflow while reading file %1", "%1 is the file name", file));
      msg_fatal_error(tr_text("Fatal Error", "Maybe this Coverage Trace file has been generated using an older "
                                             "version of the Divize Dizizivazo Dazi"));
    }
    value |= digit << (4 * i);
  }
  return value;
}

}  // namespace

const char* read_text_line(FILE* stream) {
  g_cursor = 0;
  ssize_t n = stream ? getline(&g_line, &g_capacity, stream) : -1;
  if (n <= 0) {
    if (g_line) g_line[0] = '\0';
    return nullptr;
  }
  // A line without its line end is the end of the file; its characters stay current.
  return is_line_end(g_line[n - 1]) ? g_line : nullptr;
}

bool line_cut_at_end() {
  const char* line = line_base();
  const std::size_t n = std::strlen(line);
  return n > 0 && !is_line_end(line[n - 1]);
}

const char* line_next_token() {
  char* base = line_base();
  char* s = base + g_cursor;
  while (*s == ' ') ++s;
  char* start = s;
  while (*s && *s != ' ' && !is_line_end(*s)) ++s;
  if (*s == ' ') {
    *s = '\0';
    g_cursor = static_cast<std::size_t>(s + 1 - base);
    return start;
  }
  g_cursor = static_cast<std::size_t>(s - base);
  if (!*s) return nullptr;
  *s = '\0';
  return start;
}

std::optional<std::string> line_next_quoted() {
  char* base = line_base();
  char* s = base + g_cursor;
  while (*s == ' ') ++s;
  while (*s && *s != '"' && *s != ' ' && !is_line_end(*s)) ++s;
  if (*s != '"') return std::nullopt;
  char* open = s++;
  while (*s && *s != '"') {
    if (*s == '\\' && s[1]) ++s;
    ++s;
  }
  if (*s != '"') return std::nullopt;
  char* close = s;
  if (close[1] != ' ' && !is_line_end(close[1])) return std::nullopt;
  close[1] = '\0';
  g_cursor = static_cast<std::size_t>(close + 2 - base);
  std::string text;
  text.reserve(static_cast<std::size_t>(close - open + 1));
  for (char* p = open; p <= close; ++p) {
    if (*p == '\\' && p < close && (p[1] == '\\' || p[1] == '"')) ++p;
    text.push_back(*p);
  }
  return text;
}

const char* line_rest() {
  return line_base() + g_cursor;
}

uint32_t read_decimal(const char* word, const QString& file) {
  return decimal(word, file, false);
}

uint32_t read_decimal_time(const char* word, const QString& file) {
  return decimal(word, file, true);
}

uint32_t read_rhex(const char* word, const QString& file) {
  return rhex(word, file, false);
}

uint32_t read_rhex_time(const char* word, const QString& file) {
  return rhex(word, file, true);
}

std::string rhex_image(uint32_t value) {
  static const char digits[] = "0123456789abcdef";
  std::string text;
  do {
    text.push_back(digits[value & 0xF]);
    value >>= 4;
  } while (value);
  return text;
}

int cov_report_language() {
  const char* value = env_get("DRAVOCOV_LAN", false);
  if (!value || std::strcmp(value, "GB") == 0) return 0;
  if (std::strcmp(value, "FR") == 0 || std::strcmp(value, "FA") == 0) return 1;
  msg_warning(QStringLiteral("%1 environment variable is badly defined,choice in GB (default), FR or FA")
                  .arg(QStringLiteral("DRAVOCOV_LAN")));
  return 0;
}
