// The scan of a source file for its Halstead base counts, its line classes
// and comments, the spans of its comments and directives and its
// conditional regions.
#include "instrument/c/halstead.h"

#include "instrument/c/messages.h"
#include "instrument/c/paths.h"
#include "instrument/c/tree.h"

#include <QString>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

[[maybe_unused]] const char ident[] = "@(#) Kolvane C instrumentor Halstead scan 7.0.0.1";

QString qs(std::string_view text) {
  return QString::fromLocal8Bit(text.data(), static_cast<int>(text.size()));
}

constexpr int kOperatorSlots = 78;

// Punctuators with their operator slots, longest first; slot -1 marks a closer.
struct Punctuator {
  const char* text;
  int slot;
};
const Punctuator kPunctuators[] = {
  {"<<=", 49}, {">>=", 50}, {"...", 43},
  {"->", 32}, {"++", 33}, {"--", 34}, {"<<", 35}, {">>", 36}, {"<=", 37}, {">=", 38}, {"==", 39},
  {"!=", 40}, {"&&", 41}, {"||", 42}, {"*=", 44}, {"/=", 45}, {"%=", 46}, {"+=", 47}, {"-=", 48},
  {"&=", 51}, {"^=", 52}, {"|=", 53}, {"<:", 71}, {"<%", 73}, {":>", -1}, {"%>", -1},
  {"!", 54}, {"?", 55}, {".", 56}, {"&", 57}, {"~", 58}, {"=", 59}, {"<", 60}, {">", 61}, {"+", 62},
  {"-", 63}, {"*", 64}, {"/", 65}, {";", 66}, {",", 67}, {":", 68}, {"(", 69}, {"[", 71}, {"{", 73},
  {"%", 75}, {"^", 76}, {"|", 77}, {")", -1}, {"]", -1}, {"}", -1},
};

// The 32 keywords in the order of their operator slots.
constexpr std::string_view kKeywords[] = {
  "auto", "double", "int", "struct", "break", "else", "long", "switch", "case", "enum", "register",
  "typedef", "char", "extern", "return", "union", "const", "float", "short", "unsigned", "continue",
  "for", "signed", "void", "default", "goto", "sizeof", "volatile", "do", "if", "static", "while",
};

bool is_letter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$';
}

// Letters and digits, by character: the scan reads every word of the source.
struct WordChars {
  std::array<bool, 256> in_word{};
  WordChars() {
    for (int c = 0; c < 256; ++c) {
      char ch = static_cast<char>(c);
      in_word[static_cast<std::size_t>(c)] = is_letter(ch) || (ch >= '0' && ch <= '9');
    }
  }
  bool operator()(char c) const { return in_word[static_cast<unsigned char>(c)]; }
};
const WordChars kWordChar;

// A short hash for the operands (words, numbers, literals) that the scan
// keeps to count the distinct ones.
struct OperandHash {
  std::size_t operator()(std::string_view text) const {
    // Eight characters at a time.
    const std::size_t n = text.size();
    uint64_t h = 0x9e3779b97f4a7c15ull * (n + 1);
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
      uint64_t w;
      std::memcpy(&w, text.data() + i, 8);
      h = (h ^ w) * 0xff51afd7ed558ccdull;
      h ^= h >> 32;
    }
    if (i < n) {
      uint64_t w = 0;
      std::memcpy(&w, text.data() + i, n - i);
      h = (h ^ w) * 0xc4ceb9fe1a85ec53ull;
    }
    return static_cast<std::size_t>(h ^ (h >> 29));
  }
};
bool is_digit(char c) {
  return c >= '0' && c <= '9';
}
bool is_alnum(char c) {
  return is_letter(c) || is_digit(c);
}
bool is_hex(char c) {
  return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The words and literals met by a scan, in one open-addressed table: each
// text is looked up once, and tells whether it is a keyword (its slot) or
// an operand already seen.
class WordTable {
 public:
  static constexpr int kNew = -2;      // an operand met for the first time
  static constexpr int kOperand = -1;  // an operand met before

  WordTable() : slots_(1024) {
    for (int i = 0; i < 32; ++i) *place(kKeywords[i], OperandHash{}(kKeywords[i])) = Slot{kKeywords[i], i, true};
    used_ = 32;
  }
  // The keyword slot of a word, else kOperand, or kNew for an operand met
  // for the first time, which is then remembered. (Numbers and literals
  // never read as keywords: they start with a digit, a point or a quote.)
  int classify(std::string_view text) {
    Slot* slot = place(text, OperandHash{}(text));
    if (slot->used) return slot->keyword >= 0 ? slot->keyword : kOperand;
    *slot = Slot{text, -1, true};
    if (++used_ * 2 > slots_.size()) grow();
    return kNew;
  }

 private:
  struct Slot {
    std::string_view text;
    int keyword = -1;
    bool used = false;
  };
  Slot* place(std::string_view text, std::size_t hash) {
    std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask)
      if (!slots_[i].used || slots_[i].text == text) return &slots_[i];
  }
  void grow() {
    std::vector<Slot> old(slots_.size() * 2);
    old.swap(slots_);
    for (const Slot& s : old)
      if (s.used) *place(s.text, OperandHash{}(s.text)) = s;
  }
  std::vector<Slot> slots_;
  std::size_t used_ = 0;
};

class Scanner {
 public:
  Scanner(std::string_view text, const std::string& path, HalsteadCounts* counts, span_list* spans,
          ifdef_region_list* regions)
      : text_(text), path_(path), c_(*counts), spans_(*spans), regions_(*regions) {}

  void run();

 private:
  char at(std::size_t i) const { return i < text_.size() ? text_[i] : '\0'; }
  bool at_line_start() const { return pos_ == 0 || text_[pos_ - 1] == '\n'; }
  // The line begun at line_begin_ holds nothing but blanks and tabs up to `end`.
  bool blank_upto(std::size_t end) const {
    for (std::size_t i = line_begin_; i < end; ++i)
      if (text_[i] != ' ' && text_[i] != '\t') return false;
    return true;
  }
  // A line of a comment ends, or the file ends inside one.
  void comment_line_end(std::size_t end) {
    if (blank_upto(end)) {
      ++c_.lines;
      ++c_.blank_lines;
    } else {
      classify();
    }
  }

  void classify();
  void line_end();
  void count_newlines(std::string_view token);
  void skip_comment(bool block, std::size_t start);
  void directive(std::size_t start, std::size_t length);
  void directive_name(const std::string& copy);
  void operator_slot(int slot);
  void operand(std::string_view token);
  bool blank_line();
  bool directive_line();
  bool continuation();
  bool number();
  std::size_t quoted_end(std::size_t from, char quote) const;
  bool punctuator();

  std::string_view text_;
  const std::string& path_;
  HalsteadCounts& c_;
  span_list& spans_;
  ifdef_region_list& regions_;
  std::size_t pos_ = 0;
  std::size_t line_begin_ = 0;  // offset after the last line end read
  bool line_code_ = false;
  bool line_comment_ = false;
  std::array<bool, kOperatorSlots> seen_operators_{};
  WordTable words_;
  std::vector<std::size_t> open_regions_;
};

void Scanner::classify() {
  ++c_.lines;
  if (!line_code_)
    ++c_.comment_lines;
  else if (line_comment_)
    ++c_.mixed_lines;
  else
    ++c_.code_lines;
}

void Scanner::line_end() {
  classify();
  line_code_ = line_comment_ = false;
}

void Scanner::count_newlines(std::string_view token) {
  for (char ch : token) {
    if (ch != '\n') continue;
    ++c_.lines;
    if (line_comment_) {
      ++c_.mixed_lines;
      line_comment_ = false;
    } else {
      ++c_.code_lines;
    }
  }
  if (token.empty() || token.back() != '\n') line_code_ = true;
}

void Scanner::operator_slot(int slot) {
  ++c_.total_operators;
  if (!seen_operators_[static_cast<std::size_t>(slot)]) {
    seen_operators_[static_cast<std::size_t>(slot)] = true;
    ++c_.distinct_operators;
  }
}

void Scanner::operand(std::string_view token) {
  ++c_.total_operands;
  if (words_.classify(token) == WordTable::kNew) ++c_.distinct_operands;
}

// Reads a comment from its opening characters at `start` (pos_ is past them).
void Scanner::skip_comment(bool block, std::size_t start) {
  ++c_.comments;
  while (pos_ < text_.size()) {
    // Only a line end, or a "*" in a block comment, can matter.
    if (block)
      while (pos_ < text_.size() && text_[pos_] != '*' && text_[pos_] != '\n') ++pos_;
    else
      pos_ = std::min(text_.find('\n', pos_), text_.size());
    if (pos_ >= text_.size()) break;
    char ch = text_[pos_];
    if (block && ch == '*' && at(pos_ + 1) == '/') {
      pos_ += 2;
      span_list_add(&spans_, static_cast<long>(start), static_cast<long>(pos_));
      return;
    }
    if (ch == '\n') {
      bool continued = pos_ > 0 && text_[pos_ - 1] == '\\';
      if (!block && !continued) {
        span_list_add(&spans_, static_cast<long>(start), static_cast<long>(pos_));
        classify();
        line_code_ = false;
        line_comment_ = false;
        line_begin_ = ++pos_;
        return;
      }
      // A line inside a block comment that holds nothing is blank all the same.
      comment_line_end(pos_);
      line_code_ = false;
      line_begin_ = pos_ + 1;
    }
    ++pos_;
  }
  // The end of the file inside a comment: its last line, no span.
  if (line_begin_ < text_.size()) {
    comment_line_end(text_.size());
    line_begin_ = text_.size();
  }
}

bool Scanner::blank_line() {
  std::size_t j = pos_;
  while (j < text_.size() && (text_[j] == ' ' || text_[j] == '\t')) ++j;
  if (j >= text_.size() || text_[j] != '\n') return false;
  ++c_.lines;
  ++c_.blank_lines;
  line_comment_ = false;
  line_begin_ = pos_ = j + 1;
  return true;
}

bool Scanner::directive_line() {
  std::size_t j = pos_;
  while (j < text_.size() && (text_[j] == ' ' || text_[j] == '\t')) ++j;
  if (!(at(j) == '#' || (at(j) == '%' && at(j + 1) == ':'))) return false;
  // Up to and including the line end; a backslash before a line end continues it.
  std::size_t end = j;
  while (end < text_.size()) {
    if (text_[end] == '\n' && !(end > 0 && text_[end - 1] == '\\')) {
      ++end;
      break;
    }
    ++end;
  }
  line_code_ = true;
  line_comment_ = false;
  directive(pos_, end - pos_);
  return true;
}

void Scanner::directive(std::size_t start, std::size_t length) {
  std::string_view original = text_.substr(start, length);
  std::string copy;
  copy.reserve(length);
  for (std::size_t i = 0; i < original.size();) {
    char ch = original[i];
    if ((ch == '<' || ch == '%' || ch == ':') && i + 1 < original.size()) {
      char next = original[i + 1];
      if (ch == '<' && next == ':') copy += '[';
      else if (ch == ':' && next == '>') copy += ']';
      else if (ch == '<' && next == '%') copy += '{';
      else if (ch == '%' && next == '>') copy += '}';
      else if (ch == '%' && next == ':') copy += '#';
      else copy.append(original.substr(i, 2));
      i += 2;
      continue;
    }
    copy += ch;
    ++i;
  }

  enum { NONE, BLOCK, LINE } state = NONE;
  // The quote of a literal being read: a literal holds no comment ("/*" inside quotes opens none).
  char literal = 0;
  for (std::size_t i = 0; i < copy.size(); ++i) {
    char ch = copy[i];
    char next = i + 1 < copy.size() ? copy[i + 1] : '\0';
    if (ch == '\n') {
      // A line end not continued ends a literal left open.
      if (!(i > 0 && copy[i - 1] == '\\')) literal = 0;
      if (state != BLOCK) line_code_ = true;
      if (state == LINE) {
        ++c_.comments;
        state = NONE;
      }
      classify();
      line_code_ = line_comment_ = false;
      continue;
    }
    if (literal) {
      if (ch == '\\' && next != '\n')
        ++i;
      else if (ch == literal)
        literal = 0;
      continue;
    }
    if (state == NONE && (ch == '"' || ch == '\'')) {
      literal = ch;
      continue;
    }
    if (state == NONE && ch == '/' && next == '*') {
      state = BLOCK;
      line_comment_ = true;
      ++i;
    } else if (state == NONE && ch == '/' && next == '/') {
      state = LINE;
      line_comment_ = true;
      ++i;
    } else if (state == BLOCK && ch == '*' && next == '/') {
      ++c_.comments;
      state = NONE;
      ++i;
    }
  }
  bool ends_line = !original.empty() && original.back() == '\n';
  if (!ends_line) {
    if (state == NONE) line_code_ = true;
    if (state == LINE) ++c_.comments;
    line_comment_ = false;
  }
  span_list_add(&spans_, static_cast<long>(start), static_cast<long>(start + length - (ends_line ? 1 : 0)));
  pos_ = start + length;
  if (ends_line) line_begin_ = pos_;
  if (state == BLOCK) skip_comment(true, pos_);
  line_comment_ = false;
  directive_name(copy);
}

void Scanner::directive_name(const std::string& copy) {
  std::size_t i = copy.find('#');
  if (i == std::string::npos) return;
  ++i;
  while (i < copy.size() && (copy[i] == ' ' || copy[i] == '\t')) ++i;
  std::string_view rest = std::string_view(copy).substr(i);
  auto named = [&](std::string_view name) {
    return rest.substr(0, name.size()) == name && !(rest.size() > name.size() && is_alnum(rest[name.size()]));
  };
  auto push = [&] { open_regions_.push_back(ifdef_region_add(&regions_, c_.lines, 0)); };
  auto pop = [&](std::string_view name) {
    if (open_regions_.empty()) {
      msg_error(tr_text("Message", "%1 a #%2 preprocessing directive is not associated to a #if, #ifdef, #ifndef, "
                                   "#elif nor #else.\nCheck that this missing directive is at the beginning of the "
                                   "source line, optionally prefixed with spaces or tabs.")
                    .arg(qs(location_format(path_, c_.lines)), qs(name)));
      return;
    }
    regions_[open_regions_.back()].last_line = c_.lines;
    open_regions_.pop_back();
  };
  if (named("ifndef") || named("ifdef") || named("if")) {
    push();
  } else if (named("elif") || named("else")) {
    pop(named("elif") ? "elif" : "else");
    push();
  } else if (named("endif")) {
    pop("endif");
  } else if (!rest.empty() && is_digit(rest[0])) {
    std::string_view marker = rest;
    while (!marker.empty() && (marker.back() == '\n' || marker.back() == '\r')) marker.remove_suffix(1);
    msg_warning(tr_text("Message", "halstead:Directive()") + QStringLiteral(" #") + qs(marker));
  }
}

bool Scanner::continuation() {
  // A backslash, then line ends, blanks and backslash-line-ends, ending with a line end.
  std::size_t j = pos_ + 1, last_end = 0;
  while (j < text_.size()) {
    char ch = text_[j];
    if (ch == '\n') {
      last_end = ++j;
    } else if (ch == ' ' || ch == '\t') {
      ++j;
    } else if (ch == '\\' && at(j + 1) == '\n') {
      j += 2;
      last_end = j;
    } else {
      break;
    }
  }
  if (last_end == 0) return false;
  line_code_ = true;
  count_newlines(text_.substr(pos_, last_end - pos_));
  line_comment_ = false;
  line_begin_ = pos_ = last_end;
  return true;
}

bool Scanner::number() {
  std::size_t start = pos_, j = pos_;
  auto suffix = [&](const char* letters) {
    while (j < text_.size() && std::strchr(letters, text_[j]) && text_[j]) ++j;
  };
  auto digits = [&] {
    while (j < text_.size() && is_digit(text_[j])) ++j;
  };
  // Floating constants first: digits with a "." and/or an exponent.
  std::size_t k = j;
  while (k < text_.size() && is_digit(text_[k])) ++k;
  bool had_digits = k > j;
  bool floating = false;
  std::size_t f = k;
  if (at(f) == '.' && (had_digits || is_digit(at(f + 1)))) {
    ++f;
    while (f < text_.size() && is_digit(text_[f])) ++f;
    floating = true;
  }
  if (had_digits || floating) {
    std::size_t e = f;
    if (at(e) == 'e' || at(e) == 'E') {
      ++e;
      if (at(e) == '+' || at(e) == '-') ++e;
      if (is_digit(at(e))) {
        while (e < text_.size() && is_digit(text_[e])) ++e;
        f = e;
        floating = true;
      }
    }
  }
  if (floating) {
    j = f;
    if (std::strchr("fFlL", at(j)) && at(j)) ++j;
  } else if (at(j) == '0' && (at(j + 1) == 'x' || at(j + 1) == 'X') && is_hex(at(j + 2))) {
    j += 2;
    while (j < text_.size() && is_hex(text_[j])) ++j;
    suffix("uUlL");
  } else if (at(j) == '0' && (at(j + 1) == 'b' || at(j + 1) == 'B') && (at(j + 2) == '0' || at(j + 2) == '1')) {
    j += 2;
    while (j < text_.size() && (text_[j] == '0' || text_[j] == '1')) ++j;
    suffix("uUlL");
  } else if (at(j) == '0') {
    ++j;
    while (j < text_.size() && text_[j] >= '0' && text_[j] <= '7') ++j;
    suffix("uUlL");
  } else if (is_digit(at(j))) {
    digits();
    suffix("uUlL");
  } else {
    return false;
  }
  line_code_ = true;
  pos_ = j;
  operand(text_.substr(start, j - start));
  return true;
}

// The offset just after the closing quote of a literal opened at `from`, or 0.
std::size_t Scanner::quoted_end(std::size_t from, char quote) const {
  std::size_t j = from + 1;
  if (quote == '\'') {
    // One character or one escape.
    if (at(j) == '\\') {
      ++j;
      if (at(j) == 'x') {
        ++j;
        while (is_hex(at(j))) ++j;
      } else if (at(j) >= '0' && at(j) <= '7') {
        for (int n = 0; n < 3 && at(j) >= '0' && at(j) <= '7'; ++n) ++j;
      } else if (j < text_.size()) {
        ++j;
      }
    } else if (j < text_.size() && at(j) != '\n' && at(j) != '\'') {
      ++j;
    }
    return at(j) == '\'' ? j + 1 : 0;
  }
  while (j < text_.size()) {
    char ch = text_[j];
    if (ch == quote) return j + 1;
    if (ch == '\n') return 0;
    if (ch == '\\') {
      if (j + 1 >= text_.size()) return 0;
      j += 2;
      continue;
    }
    ++j;
  }
  return 0;
}

// The punctuators that begin with each character, longest first, with their lengths.
struct PunctuatorIndex {
  struct Entry {
    const char* text;
    std::size_t length;
    int slot;
  };
  std::array<std::vector<Entry>, 256> by_first;
  PunctuatorIndex() {
    for (const Punctuator& p : kPunctuators)
      by_first[static_cast<unsigned char>(p.text[0])].push_back({p.text, std::strlen(p.text), p.slot});
  }
};
const PunctuatorIndex kPunctuatorIndex;

bool Scanner::punctuator() {
  for (const PunctuatorIndex::Entry& p : kPunctuatorIndex.by_first[static_cast<unsigned char>(text_[pos_])]) {
    if (text_.compare(pos_, p.length, p.text, p.length) != 0) continue;
    line_code_ = true;
    pos_ += p.length;
    if (p.slot >= 0) operator_slot(p.slot);
    return true;
  }
  return false;
}

void Scanner::run() {
  while (pos_ < text_.size()) {
    if (at_line_start() && (blank_line() || directive_line())) continue;
    char ch = text_[pos_];
    switch (ch) {
      case ' ': case '\t': case '\v': case '\f': case '\r': case 26:
        // A run of blanks: none of them ends a line.
        for (++pos_; pos_ < text_.size(); ++pos_) {
          char b = text_[pos_];
          if (b != ' ' && b != '\t' && b != '\v' && b != '\f' && b != '\r' && b != 26) break;
        }
        continue;
      case '\n':
        line_end();
        line_begin_ = ++pos_;
        continue;
      case '\\':
        if (continuation()) continue;
        break;
      case '/':
        if (at(pos_ + 1) == '*' || at(pos_ + 1) == '/') {
          line_comment_ = true;
          std::size_t start = pos_;
          pos_ += 2;
          skip_comment(text_[start + 1] == '*', start);
          continue;
        }
        if (punctuator()) continue;
        break;
      case '"':
      case '\'':
        if (std::size_t end = quoted_end(pos_, ch)) {
          std::string_view token = text_.substr(pos_, end - pos_);
          line_code_ = true;
          count_newlines(token);
          for (std::size_t i = pos_; i < end; ++i)
            if (text_[i] == '\n') line_begin_ = i + 1;
          pos_ = end;
          operand(token);
          continue;
        }
        break;
      default:
        if (is_letter(ch)) {
          std::size_t j = pos_ + 1;
          while (j < text_.size() && kWordChar(text_[j])) ++j;
          std::string_view word = text_.substr(pos_, j - pos_);
          line_code_ = true;
          pos_ = j;
          int slot = words_.classify(word);
          if (slot >= 0) {
            operator_slot(slot);
          } else {
            ++c_.total_operands;
            if (slot == WordTable::kNew) ++c_.distinct_operands;
          }
          continue;
        }
        if (is_digit(ch) || (ch == '.' && is_digit(at(pos_ + 1)))) {
          if (number()) continue;
        }
        if (punctuator()) continue;
        break;
    }
    // Any other character: stray quotes, "@", "\", "#" inside a line, control and non-ASCII bytes.
    line_code_ = true;
    ++pos_;
  }
  // The last line, when it was not ended (blank when it holds nothing but blanks).
  if (line_begin_ < text_.size()) {
    if (blank_upto(text_.size())) {
      ++c_.lines;
      ++c_.blank_lines;
    } else {
      classify();
    }
    line_begin_ = text_.size();
  }
}

}  // namespace

bool read_text_file(const char* path, std::string* text) {
  FILE* in = std::fopen(path, "rb");
  if (!in) return false;
  text->clear();
  file_read_rest(in, text);
  bool ok = !std::ferror(in);
  std::fclose(in);
  // Read as text: a carriage return before a line feed is part of the line end.
  std::size_t first = text->find('\r');
  if (first == std::string::npos) return ok;
  std::size_t out = first;
  for (std::size_t i = first; i < text->size(); ++i) {
    if ((*text)[i] == '\r' && i + 1 < text->size() && (*text)[i + 1] == '\n') continue;
    (*text)[out++] = (*text)[i];
  }
  text->resize(out);
  return ok;
}

void halstead_scan_text(std::string_view text, const std::string& path, HalsteadCounts* counts, span_list* spans,
                        ifdef_region_list* regions) {
  *counts = HalsteadCounts{};
  Scanner scanner(text, path, counts, spans, regions);
  scanner.run();
}

void halstead_compute(const char* path, HalsteadCounts* counts, span_list* spans, ifdef_region_list* regions,
                      std::string* text_read) {
  if (!path) msg_internal_error(tr_text("Internal Error", "Cannot calcul Halstead parameters w/o file name"));
  std::string text;
  // The source is the one the line directives name: one that cannot be read
  // (missing, a folder) is input the tool cannot read, not a fault of its own.
  if (!read_text_file(path, &text))
    msg_fatal_error(tr_text("Fatal Error", "Halstead calcul : cannot open source file %1", "%1 is the file name")
                        .arg(QString::fromLocal8Bit(path)));
  int errors_before = 0, warnings = 0;
  msg_counts(&errors_before, &warnings);
  halstead_scan_text(text, path, counts, spans, regions);
  // Only the errors of this scan stop the run: earlier ones were already judged.
  int errors_after = 0;
  msg_counts(&errors_after, &warnings);
  if (errors_after > errors_before)
    msg_fatal_error(tr_text("Fatal Error", "Fix the errors above before proceeding again"));
  if (text_read) *text_read = std::move(text);
}
