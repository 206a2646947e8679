// Lexer of preprocessed C: position bookkeeping, literals, directive lines,
// line markers and the rules that pragmas attach to words.
#include "instrument/c/lexer.h"
#include "foundation/run_state.h"

#include "instrument/c/alpha.h"
#include "instrument/c/lexer_rules.h"
#include "instrument/c/messages.h"
#include "instrument/c/paths.h"
#include "instrument/c/pragmas.h"

#include <QString>

#include <cctype>
#include <cstring>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

[[maybe_unused]] const char ident[] = "@(#) Kolvane C instrumentor lexer 7.0.0.1";

struct LexState {
  alpha* file = nullptr;
  alpha* dir = nullptr;
  uint32_t line = 1;
  uint32_t phys_line = 1;
  uint32_t column = 1;
  uint32_t prev_length = 0;
  uint32_t last_length = 0;
  TokenValue value{};
  LexPendingSpan span{};
  bool instr_stopped = false;
  bool analysis_stopped = false;
  int extra_depth = 0;
  bool no_interpret = false;
  uint32_t directive_line = 0;
  uint32_t directive_phys_line = 0;
  // The last line reported to the line sink.
  uint32_t reported_phys_line = 0;
  alpha* reported_file = nullptr;
  alpha* reported_dir = nullptr;
  LexLineSink sink;
  // Tokens read ahead by a handler and given back, oldest first.
  std::vector<std::pair<int, TokenValue>> pushed_back;
  // Calls of clex_next_token in progress.
  int nesting = 0;
  // The first word dropped since the last token handed to the parser.
  bool lead_set = false;
  SrcPos lead{};
};

LexState g;
// Tokens preceded by dropped words: token position -> position of the first dropped word.
std::unordered_map<uint64_t, SrcPos> g_leads;
// A run ended early leaves its scanner behind.
[[maybe_unused]] const int run_state_kept = (run_state_add(clex_release), run_state(g, g_leads));

uint64_t position_key(const SrcPos& pos) {
  return (static_cast<uint64_t>(pos.phys_line) << 32) | pos.column;
}

void note_dropped_word(const SrcPos& pos) {
  if (!g.lead_set) {
    g.lead = pos;
    g.lead_set = true;
  }
}
constexpr int LEX_MAX_NESTING = 2000;

QString qs(std::string_view s) {
  return QString::fromLocal8Bit(s.data(), static_cast<qsizetype>(s.size()));
}

// Every lexeme first moves the column past the previous one.
void advance(std::size_t length) {
  g.column += g.prev_length;
  g.prev_length = static_cast<uint32_t>(length);
  g.last_length = static_cast<uint32_t>(length);
}

void count_newline() {
  g.prev_length = 0;
  g.line += 1;
  g.phys_line += 1;
  g.column = 1;
}

// Position bookkeeping of one character read inside a lexeme.
void count_char(int c) {
  if (c == '\n')
    count_newline();
  else
    g.prev_length += 1;
}

// Accounts for a lexeme that may span lines (its text as read).
void count_text(std::string_view text) {
  g.column += g.prev_length;
  g.prev_length = 0;
  for (char c : text) count_char(c);
  g.last_length = static_cast<uint32_t>(text.size());
}

// Reads one character with position bookkeeping; -1 at the end.
int read_char() {
  int c = clex_input();
  if (c >= 0) count_char(c);
  return c;
}

std::string reference_at(const SrcPos& pos) {
  return location_format_dir(alpha_view(pos.dir), alpha_view(pos.file), pos.line);
}

void warn(const char* text, const std::string& reference) {
  msg_warning(tr_text("User Warning", text).arg(qs(reference)));
}

// Removes line splices and raw line breaks from a literal and counts them.
alpha* literal_text(std::string_view raw, uint32_t* breaks, uint32_t* after_last_break) {
  std::string text;
  text.reserve(raw.size());
  *breaks = 0;
  *after_last_break = 0;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    char c = raw[i];
    if (c == '\\' && i + 1 < raw.size() && raw[i + 1] == '\n') {
      ++i;
    } else if (c == '\\' && i + 2 < raw.size() && raw[i + 1] == '\r' && raw[i + 2] == '\n') {
      i += 2;
    } else if (c == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') {
      ++i;
    } else if (c != '\n') {
      text += c;
      ++*after_last_break;
      continue;
    }
    ++*breaks;
    *after_last_break = 0;
  }
  return alpha_intern(std::string_view(text));
}

// A literal as read (possibly over several lines): stamps it, counts its lines and
// saves the span so that the node built from it ends at its closing quote.
int literal_token(std::string_view raw, int code) {
  uint32_t breaks, after;
  g.column += g.prev_length;
  g.prev_length = 0;
  g.last_length = static_cast<uint32_t>(raw.size());
  lex_stamp_token();
  g.value.text = literal_text(raw, &breaks, &after);
  g.value.length = static_cast<uint32_t>(raw.size());
  if (breaks) {
    g.line += breaks;
    g.phys_line += breaks;
    g.column = 1;
    g.prev_length = after;
  } else {
    g.prev_length = static_cast<uint32_t>(raw.size());
  }
  g.span.lines = breaks;
  g.span.columns = breaks ? after : 0;
  g.span.pos = g.value.pos;
  g.value.span_lines = g.span.lines;
  g.value.span_columns = g.span.columns;
  return code;
}

// Universal character names are spelled with lower-case hexadecimal digits.
std::string lower_ucn_digits(std::string_view text) {
  std::string out(text);
  for (std::size_t i = 0; i + 1 < out.size(); ++i) {
    if (out[i] != '\\' || (out[i + 1] != 'u' && out[i + 1] != 'U')) continue;
    std::size_t n = out[i + 1] == 'u' ? 4 : 8;
    for (std::size_t k = i + 2; k < i + 2 + n && k < out.size(); ++k)
      if (out[k] >= 'A' && out[k] <= 'F') out[k] = static_cast<char>(out[k] - 'A' + 'a');
    i += 1 + n;
  }
  return out;
}

int inline_assembler(alpha* word);
int gnu_extension();

// What the marks of an interned word make of it; 0 drops the word.
int word_token(alpha* word, bool identifier) {
  uint32_t marks = word->marks;
  if (identifier && (marks & MARK_SPECIAL_EXTENSION)) {
    uint32_t handler = alpha_handler_of(marks);
    if (handler == 0) return inline_assembler(word);
    if (handler == 1) return gnu_extension();
    msg_warning(tr_text("User Warning", "Cannot have specific meaning and generic meaning for %1 in dravo pragmas")
                    .arg(qs(alpha_view(word))));
  }
  if (identifier && (marks & MARK_TYPEDEF)) return TYPE_NAME;
  if (identifier && (marks & MARK_TYPE_MODIFIER)) return 0;
  if (marks & MARK_ACCEPT_CODE) return accept_code_of(word);
  if (marks & MARK_ACCEPT_UPTO) return lex_skip_upto(word);
  switch (marks & MARK_REDUCE_MASK) {
    case MARK_REDUCE_IDENTIFIER: return lex_reduce_sequence(IDENTIFIER, '(', ')');
    case MARK_REDUCE_TYPENAME: return lex_reduce_sequence(TYPE_NAME, '(', ')');
    case MARK_REDUCE_NULL: lex_reduce_sequence(0, '(', ')'); return 0;
    case MARK_REDUCE_EMPTY:
      if (identifier) return lex_reduce_sequence(EMPTY, '(', ')');
      break;
    case MARK_REDUCE_CODE:
      if (identifier) return lex_reduce_sequence(accept_code_of(word), '(', ')');
      break;
    default: break;
  }
  if (marks & MARK_FCTREDUCE) {
    lex_reduce_sequence(0, '{', '}');
    return 0;
  }
  if (identifier) return (marks & MARK_ACCEPT) ? 0 : IDENTIFIER;
  return -1;
}

// Sets the pending span from a token's position to the last character read.
void span_to_last_read(const SrcPos& from) {
  uint32_t last_column = g.column + g.prev_length - 1;
  uint32_t crossed = g.phys_line - from.phys_line;
  g.span.lines = crossed;
  g.span.columns = crossed ? last_column : last_column - from.column;
  g.span.pos = from;
}

// The token handed on covers the span: its value keeps it for the node built from it.
void keep_span_in_value() {
  g.value.span_lines = g.span.lines;
  g.value.span_columns = g.span.columns;
}

// _asm / __asm: a line of assembler, or a braced block of it.
int inline_assembler(alpha* word) {
  std::string collected(alpha_view(word));
  SrcPos start = g.value.pos;
  int c;
  for (;;) {
    c = read_char();
    if (c <= 0 || c == '{' || std::isalpha(c)) break;
    collected += static_cast<char>(c);
  }
  if (c == '{') {
    for (int depth = 1; depth > 0;) {
      c = read_char();
      if (c <= 0) {
        warn("_asm keyword used with { but without } : %1", reference_at(start));
        break;
      }
      if (c == '{') ++depth;
      if (c == '}') --depth;
    }
    span_to_last_read(start);
    g.value.pos = start;
    g.value.text = word;
    keep_span_in_value();
  return ASM_BLOCK;
  }
  while (c > 0) {
    collected += static_cast<char>(c);
    c = clex_input();
    if (c == '\n' || c == '}' || c <= 0) break;
    count_char(c);
  }
  span_to_last_read(start);
  if (c == '}') {
    // The closing brace of an enclosing block ends the assembler line and stays a token.
    clex_unput('}');
    return 0;
  }
  if (c == '\n') count_char(c);
  g.value.pos = start;
  g.value.text = alpha_intern(std::string_view(collected));
  keep_span_in_value();
  return ASM_BLOCK;
}

// True for the tokens that begin a type name.
bool starts_type_name(int token) {
  switch (token) {
    case TYPE_NAME: case VOID: case CHAR: case SHORT: case INT: case LONG: case FLOAT: case DOUBLE:
    case SIGNED: case UNSIGNED: case CONST: case VOLATILE: case STRUCT: case UNION: case ENUM:
    case EXTRA_QUALIFIER:
      return true;
    default:
      return false;
  }
}

// __extension__: the token after it, or a parenthesised group standing as one identifier.
int gnu_extension() {
  TokenValue word = g.value;
  int token = clex_next_token();
  if (token == FLOAT_CONSTANT) return token;
  if (token == VOLATILE) token = clex_next_token();
  if (token != PAREN) {
    // Keywords and punctuation take the place of the word; tokens with a spelling keep their own.
    bool spelled = g.value.text && token >= IDENTIFIER && token <= TYPE_NAME;
    if (token != 0 && spelled) note_dropped_word(word.pos);
    if (token != 0 && !spelled) g.value.pos = word.pos;
    return token;
  }
  TokenValue paren = g.value;
  int next = clex_next_token();
  if (starts_type_name(next)) {
    // A cast or compound literal: the group is no GNU expression, so the word is dropped
    // and both tokens are handed on.
    g.pushed_back.emplace_back(next, g.value);
    g.value = paren;
    return PAREN;
  }
  if (next == 0) {
    warn("Non terminated gnu __extension__ beginning at %1", reference_at(word.pos));
  } else if (next != RPAREN) {
    g.extra_depth = next == PAREN ? 1 : 0;
    if (lex_skip_balanced('(', ')') < 0)
      warn("Non terminated gnu __extension__ beginning at %1", reference_at(word.pos));
    g.extra_depth = 0;
  }
  span_to_last_read(word.pos);
  g.value = word;
  g.value.text = alpha_intern("__extension__");
  keep_span_in_value();
  return IDENTIFIER;
}
}  // namespace

// ---- scanner actions ----

void lex_rule_blanks(std::size_t length) {
  advance(length);
}

void lex_rule_newline() {
  count_newline();
}

int lex_rule_directive(const char* text, std::size_t length) {
  std::string line(text, length);
  g.directive_line = g.line;
  g.directive_phys_line = g.phys_line;
  // The directive's own line end is counted first, then its continuations.
  count_newline();
  for (std::size_t i = 0; i + 1 < line.size(); ++i)
    if (line[i] == '\\' && (line[i + 1] == '\n' || (line[i + 1] == '\r' && i + 2 < line.size() && line[i + 2] == '\n')))
      count_newline();
  // The scanner sees one logical line.
  std::string joined;
  joined.reserve(line.size());
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '\\' && i + 1 < line.size() && line[i + 1] == '\n') { ++i; continue; }
    if (line[i] == '\\' && i + 2 < line.size() && line[i + 1] == '\r' && line[i + 2] == '\n') { i += 2; continue; }
    joined += line[i];
  }
  return directive_line_scan(joined);
}

void lex_rule_comment(const char* text, std::size_t length, bool terminated) {
  SrcPos start{g.instr_stopped, g.line, g.file, g.dir, g.phys_line, g.column + g.prev_length};
  count_text(std::string_view(text, length));
  if (!terminated) warn("End-of-file in C-style comment, started at %1", reference_at(start));
}

int lex_rule_punct(int code, std::size_t length) {
  advance(length);
  lex_stamp_token();
  g.value.span_lines = g.value.span_columns = 0;
  g.value.length = static_cast<uint32_t>(length);
  return code;
}

int lex_rule_identifier(const char* text, std::size_t length) {
  advance(length);
  lex_stamp_token();
  g.value.span_lines = g.value.span_columns = 0;
  g.value.text = nullptr;
  g.value.length = static_cast<uint32_t>(length);
  std::string_view spelling(text, length);
  std::string lowered;
  if (spelling.find('\\') != std::string_view::npos) {
    lowered = lower_ucn_digits(spelling);
    spelling = lowered;
  }
  int keyword = keyword_lookup(spelling.data(), spelling.size());
  if (keyword != IDENTIFIER) return keyword;
  alpha* word = alpha_intern(spelling);
  g.value.text = word;
  SrcPos at = g.value.pos;
  int token = word_token(word, true);
  if (token == 0) note_dropped_word(at);
  return token;
}

int lex_rule_literal(const char* text, std::size_t length, int code) {
  return literal_token(std::string_view(text, length), code);
}

int lex_rule_constant(const char* text, std::size_t length, int code) {
  advance(length);
  lex_stamp_token();
  g.value.span_lines = g.value.span_columns = 0;
  g.value.text = alpha_intern(std::string_view(text, length));
  g.value.length = static_cast<uint32_t>(length);
  return code;
}

int lex_rule_lone_quote(char quote) {
  // A literal the literal rules cannot take (a raw line break in it, or no end).
  std::string raw(1, quote);
  int backslashes = 0;
  for (int c; (c = clex_input()) >= 0;) {
    raw += static_cast<char>(c);
    if (c == quote && backslashes % 2 == 0) break;
    backslashes = c == '\\' ? backslashes + 1 : 0;
  }
  return literal_token(raw, quote == '"' ? STRING_LITERAL : CHAR_CONSTANT);
}

int lex_rule_other(char c) {
  advance(1);
  lex_stamp_token();
  g.value.span_lines = g.value.span_columns = 0;
  g.value.length = 1;
  alpha* word = alpha_intern(std::string_view(&c, 1));
  int token = word_token(word, false);
  if (token >= 0) return token;
  if (!g.analysis_stopped)
    msg_warning(tr_text("User Warning", "Lexical input ignored : %1 at %2")
                    .arg(qs(alpha_view(word)), qs(reference_at(g.value.pos))));
  return 0;
}

// ---- public operations ----

int clex_next_token() {
  // Word rules and handlers pull tokens from inside the scanner; a run of such words nests
  // these calls, so their depth is bounded before it can exhaust the stack.
  struct Nesting {
    Nesting() {
      if (++g.nesting > LEX_MAX_NESTING)
        msg_fatal_error(tr_text("Fatal Error", "Lexical sequences nested more than %1 levels deep at %2")
                            .arg(LEX_MAX_NESTING)
                            .arg(qs(reference_at(g.value.pos))));
    }
    ~Nesting() { --g.nesting; }
  } nesting;
  int token;
  if (!g.pushed_back.empty()) {
    auto [pushed, value] = g.pushed_back.front();
    g.pushed_back.erase(g.pushed_back.begin());
    g.value = value;
    token = pushed;
  } else {
    token = clex_scan();
  }
  // Only a token handed to the parser takes the dropped words before it.
  if (g.nesting == 1 && token != 0 && g.lead_set) {
    g_leads[position_key(g.value.pos)] = g.lead;
    g.lead_set = false;
  }
  return token;
}

const TokenValue& lex_value() {
  return g.value;
}

void lex_set_value(const TokenValue& value) {
  g.value = value;
}

int keyword_lookup(const char* text, std::size_t length) {
  // The keywords grouped by length, each group in ascending order.
  static const char* const by_length[9] = {
    nullptr, nullptr,
    "do" "if",
    "for" "int",
    "auto" "case" "char" "else" "enum" "goto" "long" "void",
    "break" "const" "float" "short" "union" "while",
    "double" "extern" "return" "signed" "sizeof" "static" "struct" "switch",
    "default" "typedef",
    "continue" "register" "unsigned" "volatile",
  };
  static const int codes_2[] = {DO, IF};
  static const int codes_3[] = {FOR, INT};
  static const int codes_4[] = {AUTO, CASE, CHAR, ELSE, ENUM, GOTO, LONG, VOID};
  static const int codes_5[] = {BREAK, CONST, FLOAT, SHORT, UNION, WHILE};
  static const int codes_6[] = {DOUBLE, EXTERN, RETURN, SIGNED, SIZEOF, STATIC, STRUCT, SWITCH};
  static const int codes_7[] = {DEFAULT, TYPEDEF};
  static const int codes_8[] = {CONTINUE, REGISTER, UNSIGNED, VOLATILE};
  static const int* const codes[9] = {nullptr, nullptr, codes_2, codes_3, codes_4, codes_5, codes_6, codes_7, codes_8};
  if (length < 2 || length > 8) return IDENTIFIER;
  const char* group = by_length[length];
  std::size_t count = std::strlen(group) / length;
  for (std::size_t i = 0; i < count; ++i) {
    int cmp = std::memcmp(group + i * length, text, length);
    if (cmp == 0) return codes[length][i];
    if (cmp > 0) break;
  }
  return IDENTIFIER;
}

void lex_stamp_token() {
  g.value.pos = SrcPos{g.instr_stopped ? 1u : 0u, g.line, g.file, g.dir, g.phys_line, g.column};
  if (g.phys_line == g.reported_phys_line) return;
  g.reported_phys_line = g.phys_line;
  if (g.file == g.reported_file && g.dir == g.reported_dir) {
    if (g.sink.line) g.sink.line(g.line);
  } else {
    g.reported_file = g.file;
    g.reported_dir = g.dir;
    if (g.sink.file_line) g.sink.file_line(g.file, g.dir, g.line);
  }
}

int lex_skip_balanced(int open, int close) {
  int depth = 1 + g.extra_depth;
  bool escape = false;
  char quote = 0;
  int c = -1;
  while (depth > 0) {
    c = read_char();
    if (c < 0) return -1;
    if (escape) {
      escape = false;
      continue;
    }
    if (c == '\\') {
      escape = true;
      continue;
    }
    if (quote) {
      if (c == quote) quote = 0;
      continue;
    }
    if (c == '"' || c == '\'') quote = static_cast<char>(c);
    else if (c == open) ++depth;
    else if (c == close) --depth;
  }
  return c;
}

int lex_reduce_sequence(int token, int open, int close) {
  TokenValue word = g.value;
  for (;;) {
    int c = read_char();
    if (c < 0) {
      warn("Malformed reduced sequence beginning at %1", reference_at(word.pos));
      break;
    }
    if (c == open) {
      if (lex_skip_balanced(open, close) < 0)
        warn("Non terminated reduced sequence beginning at %1", reference_at(word.pos));
      break;
    }
  }
  if (token == 0) {
    g.span.lines = 0;
    g.span.columns = 0;
    return 0;
  }
  span_to_last_read(word.pos);
  g.value = word;
  keep_span_in_value();
  return token;
}

int lex_skip_upto(alpha* word) {
  const AcceptUptoEntry& entry = accept_upto_select(word);
  const std::vector<int> codes = entry.codes;
  const bool up = entry.up;
  SrcPos start = g.value.pos;
  for (;;) {
    int token = clex_next_token();
    if (token == 0) {
      warn("Non terminated lexical-accepted sequence beginning at %1", reference_at(start));
      return 0;
    }
    for (int code : codes)
      if (code == token) return up ? clex_next_token() : token;
  }
}

namespace {

// The file name of a line marker: between the first two double quotes after the number.
std::string marker_file_name(std::string_view text, std::size_t from) {
  std::size_t open = text.find('"', from);
  if (open == std::string_view::npos) return {};
  std::size_t close = text.find('"', open + 1);
  if (close == std::string_view::npos) return {};
  std::string_view raw = text.substr(open + 1, close - open - 1);
  if (g.no_interpret) return std::string(raw);
  std::string name;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    char c = raw[i];
    if (c != '\\' || i + 1 >= raw.size()) {
      name += c;
      continue;
    }
    char n = raw[i + 1];
    if (n == '\\' || n == '"' || n == ' ') {
      name += n;
      ++i;
    } else if (n == 't') {
      name += '\t';
      ++i;
    } else if (i + 3 < raw.size() + 0 && n >= '0' && n <= '7' && raw[i + 2] >= '0' && raw[i + 2] <= '7' &&
               raw[i + 3] >= '0' && raw[i + 3] <= '7') {
      name += static_cast<char>(((n - '0') << 6) | ((raw[i + 2] - '0') << 3) | (raw[i + 3] - '0'));
      i += 3;
    } else {
      name += c;
    }
  }
  return name;
}

void switch_file(const std::string& name) {
  if (name.empty()) return;
  alpha *file, *dir;
  file_name_keys_cached(name.c_str(), &file, &dir);
  if (file) g.file = file;
  if (dir) g.dir = dir;
}

}  // namespace

void line_marker(const char* text) {
  std::string_view t(text);
  std::size_t i = t.find('#') + 1;
  while (i < t.size() && (t[i] == ' ' || t[i] == '\t')) ++i;
  if (t.substr(i, 4) == "line") {
    i += 4;
    while (i < t.size() && (t[i] == ' ' || t[i] == '\t')) ++i;
  }
  uint64_t number = 0;
  if (i >= t.size() || t[i] < '1' || t[i] > '9')
    msg_internal_error(tr_text("Assertion", "Line number not readable"));
  for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i) number = number * 10 + static_cast<uint64_t>(t[i] - '0');
  g.line = static_cast<uint32_t>(number);
  switch_file(marker_file_name(t, i));
}

void file_marker(const char* text) {
  std::string_view t(text);
  std::size_t at = t.find("file");
  if (at == std::string_view::npos || t.find('"', at) == std::string_view::npos)
    msg_internal_error(tr_text("Assertion", "File name not readable"));
  g.line = 1;
  switch_file(marker_file_name(t, at + 4));
}

void lex_start(FILE* in, alpha* file, alpha* dir, bool instr_stopped) {
  LexLineSink sink = g.sink;
  bool no_interpret = g.no_interpret;
  g = LexState{};
  g.sink = sink;
  g.no_interpret = no_interpret;
  g.file = file;
  g.dir = dir;
  g_leads.clear();
  g.instr_stopped = instr_stopped;
  clex_restart(in);
}

bool lex_leading_position(const SrcPos& token, SrcPos* lead) {
  auto found = g_leads.find(position_key(token));
  if (found == g_leads.end()) return false;
  *lead = found->second;
  return true;
}

void lex_finish() {
  clex_release();
}

LexPendingSpan& lex_pending_span() {
  return g.span;
}

uint32_t lex_last_length() {
  return g.last_length;
}

alpha* lex_file() { return g.file; }
alpha* lex_dir() { return g.dir; }
uint32_t lex_line() { return g.line; }
uint32_t lex_directive_line() { return g.directive_line; }
uint32_t lex_directive_phys_line() { return g.directive_phys_line; }

std::string lex_reference() {
  return location_format_dir(alpha_view(g.dir), alpha_view(g.file), g.line);
}

std::string lex_reference(uint32_t line) {
  return location_format_dir(alpha_view(g.dir), alpha_view(g.file), line);
}

std::string lex_reference(const SrcPos& pos) {
  return reference_at(pos);
}

bool lex_instr_stopped() { return g.instr_stopped; }
void lex_set_instr_stopped(bool stopped) { g.instr_stopped = stopped; }
bool lex_analysis_stopped() { return g.analysis_stopped; }
void lex_set_analysis_stopped(bool stopped) { g.analysis_stopped = stopped; }
void lex_set_no_interpret() { g.no_interpret = true; }
void lex_set_line_sink(const LexLineSink& sink) { g.sink = sink; }
