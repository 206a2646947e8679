// The scanner's state: sources read whole with their continuation lines
// joined, line counting over what the rules consume, the mode flags, the
// native-expression accumulator, and INCLUDE with its loop check.
#include "scripts/system/scanner_state.h"

#include "grammar.hpp"
#include "scripts/system/messages.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// Longest token text, the accumulated expression included.
constexpr std::size_t kTokenLimit = 15000;

enum Mode { kStatement = 0, kOperand = 1, kExpression = 2 };

// One file being read: its text with "\n&" continuations removed, where
// each one was removed, and how far the rules have consumed it.
struct Source {
  ScriptFile* file = nullptr;
  std::string text;
  std::vector<std::size_t> continuations;  // offsets of the characters after a removed "\n&"
  std::size_t offset = 0;
  std::size_t next_continuation = 0;
  int line = 1;
  void* buffer = nullptr;
  // State before the current match, for yyless.
  std::size_t mark_offset = 0;
  std::size_t mark_continuation = 0;
  int mark_line = 1;
};

struct Scanner {
  ScriptFileList* files = nullptr;
  std::vector<std::string> include_dirs;
  std::vector<std::unique_ptr<Source>> stack;  // the include stack; back() is being read
  bool at_start = true;
  bool open_expressions = true;
  bool include_line = false;
  int usage = 0;
  std::string accumulated;
  int parens = 0;
  int brackets = 0;
  int match_token = TK_MATCHING;
  int last_token = 0;
};

Scanner g;

Source& current() { return *g.stack.back(); }

// Whether a raw line is an INCLUDE line (its continuation is not looked for).
bool is_include_line(const std::string& raw, std::size_t begin, std::size_t end)
{
  while (begin < end && (raw[begin] == ' ' || raw[begin] == '\t'))
    ++begin;
  return raw.compare(begin, 7, "INCLUDE") == 0 &&
         (begin + 7 >= end || !(std::isalnum(static_cast<unsigned char>(raw[begin + 7])) ||
                               raw[begin + 7] == '_' || raw[begin + 7] == '$'));
}

// Reads a whole script: carriage returns before line feeds dropped, a line
// that begins with "&" joined to the line before.
std::unique_ptr<Source> load_source(std::FILE* stream, ScriptFile* file)
{
  std::string raw;
  char chunk[8192];
  std::rewind(stream);
  for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, stream)) > 0;)
    raw.append(chunk, n);
  std::string lf;
  lf.reserve(raw.size());
  for (std::size_t i = 0; i < raw.size(); ++i)
    if (!(raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n'))
      lf += raw[i];
  auto src = std::make_unique<Source>();
  src->file = file;
  std::size_t line_begin = 0;
  for (std::size_t i = 0; i < lf.size(); ++i) {
    const char c = lf[i];
    if (c == '\n' && i + 1 < lf.size() && lf[i + 1] == '&' && !is_include_line(lf, line_begin, i)) {
      src->continuations.push_back(src->text.size());
      // The character after "&" is delivered as it is.
      if (i + 2 < lf.size()) {
        src->text += lf[i + 2];
        if (lf[i + 2] == '\n')
          line_begin = i + 3;
      }
      i += 2;
      continue;
    }
    src->text += c;
    if (c == '\n')
      line_begin = i + 1;
  }
  return src;
}

void advance(Source& s, const char* text, int length)
{
  for (int i = 0; i < length; ++i) {
    while (s.next_continuation < s.continuations.size() &&
           s.continuations[s.next_continuation] <= s.offset) {
      ++s.line;
      ++s.next_continuation;
    }
    if (text[i] == '\n')
      ++s.line;
    ++s.offset;
  }
}

void check_length(std::size_t length, const std::string& text)
{
  if (length >= kTokenLimit)
    err_display_positioned_dvs(MSG_FATAL, "LEXTKTLNG", text, pts_scan_file_name(),
                               pts_scan_line());
}

std::FILE* open_include(const std::string& name, std::string& opened)
{
  if (std::FILE* f = std::fopen(name.c_str(), "rb")) {
    opened = name;
    return f;
  }
  for (const std::string& dir : g.include_dirs) {
    const std::string candidate = path_join(dir, name);
    if (std::FILE* f = std::fopen(candidate.c_str(), "rb")) {
      opened = candidate;
      return f;
    }
  }
  return nullptr;
}

void push_source(std::FILE* stream, const std::string& name)
{
  g.files->push_front(ScriptFile());
  ScriptFile& file = g.files->front();
  if (file_registry_register(stream, name, file) < 0)
    err_display_positioned_dvs(MSG_FATAL, "INCLOVFLW", "", pts_scan_file_name(), pts_scan_line());
  std::unique_ptr<Source> src = load_source(stream, &file);
  std::fclose(stream);
  src->buffer = scan_buffer_open(src->text);
  g.stack.push_back(std::move(src));
}

}  // namespace

void pts_scan_begin(std::FILE* stream, const std::string& name, ScriptFileList& files,
                    const std::vector<std::string>& include_dirs)
{
  scan_reset_flex();
  g = Scanner();
  g.files = &files;
  g.include_dirs = include_dirs;
  push_source(stream, name);
  scan_set_start_condition(scan_start_condition(kStatement));
}

void pts_scan_include(const std::string& name)
{
  std::string opened;
  std::FILE* f = open_include(name, opened);
  if (!f)
    err_display_positioned_dvs(MSG_FATAL, "CANNOTOPN", name, pts_scan_file_name(),
                               pts_scan_line());
  // A file that is still being read is an include loop, whatever name reaches it.
  char* real = ::realpath(opened.c_str(), nullptr);
  const std::string canonical = real ? real : opened;
  std::free(real);
  for (const auto& s : g.stack)
    if (s->file->canonical == canonical) {
      std::fclose(f);
      err_display_positioned_dvs(MSG_FATAL, "INCLOOPDT", "", pts_scan_file_name(),
                                 pts_scan_line());
    }
  push_source(f, opened);
}

int pts_scan_end()
{
  for (auto& s : g.stack)
    scan_buffer_close(s->buffer);
  g.stack.clear();
  scan_reset_flex();
  return g.usage;
}

int pts_scan_line() { return g.stack.empty() ? 0 : current().line; }

const char* pts_scan_file_name()
{
  return g.stack.empty() ? "" : current().file->name.c_str();
}

int pts_scan_file_number() { return g.stack.empty() ? 0 : current().file->number; }

bool scan_end_of_file()
{
  if (g.stack.size() <= 1)
    return false;
  scan_buffer_close(current().buffer);
  g.stack.pop_back();
  scan_buffer_switch(current().buffer);
  return true;
}

void scan_consume(const char* text, int length)
{
  Source& s = current();
  s.mark_offset = s.offset;
  s.mark_continuation = s.next_continuation;
  s.mark_line = s.line;
  advance(s, text, length);
  check_length(std::size_t(length), text);
}

void scan_rewind(const char* text, int keep)
{
  Source& s = current();
  s.offset = s.mark_offset;
  s.next_continuation = s.mark_continuation;
  s.line = s.mark_line;
  advance(s, text, keep);
}

void scan_token(int token)
{
  g.at_start = false;
  g.last_token = token;
}

int pts_scan_last_token() { return g.last_token; }

bool scan_newline()
{
  if (g.at_start)
    return false;
  g.include_line = false;
  g.at_start = true;
  g.open_expressions = true;
  scan_set_start_condition(scan_start_condition(kStatement));
  return true;
}

void scan_open_expression()
{
  if (g.open_expressions)
    scan_enter_expression();
}

void scan_clear_open() { g.open_expressions = false; }
void scan_set_include_line() { g.include_line = true; }

void scan_enter_expression()
{
  g.accumulated.clear();
  g.parens = 0;
  g.brackets = 0;
  scan_set_start_condition(scan_start_condition(kExpression));
}

void scan_drop_expression() { g.accumulated.clear(); }

int scan_usage(int bit, int token)
{
  const int other = bit == PTS_USES_COMMTYPE ? PTS_USES_TRIGGER : PTS_USES_COMMTYPE;
  if (g.usage & other)
    return TK_UNKNOWN;
  g.usage |= bit;
  return token;
}

std::string scan_string_text(const char* text)
{
  std::string out;
  for (const char* p = text; *p; ++p) {
    if (*p == '\\' && (p[1] == '"' || p[1] == '\\'))
      ++p;
    out += *p;
  }
  return out;
}

void scan_append(const char* text)
{
  g.accumulated += text;
  check_length(g.accumulated.size(), g.accumulated);
}

void scan_depth_paren(int step) { g.parens += step; }

void scan_depth_bracket(int step)
{
  if (step > 0 || g.brackets > 0)
    g.brackets += step;
}

bool scan_closes_paren()
{
  if (g.parens > 0) {
    --g.parens;
    scan_append(")");
    return false;
  }
  if (g.brackets == 0)
    return true;
  scan_append(")");
  return false;
}

bool scan_nested() { return g.parens > 0 || g.brackets > 0; }

std::string scan_take_expression(char terminator)
{
  std::string text = g.accumulated + terminator;
  g.accumulated.clear();
  return text;
}

void scan_set_match(const char* text)
{
  const std::string word(text);
  g.match_token = word.rfind("NOTMATCHING", 0) == 0 ? TK_NOTMATCHING
                : word.rfind("NOTMATCHED", 0) == 0  ? TK_NOTMATCHED
                : word.rfind("MATCHING", 0) == 0    ? TK_MATCHING
                                                    : TK_MATCHED;
}

int scan_match_token() { return g.match_token; }
