// Operations on 8-bit texts: blanks, case, searching and splitting outside
// the literals of the language under test, number images, concatenation.
#include "foundation/textlib.h"

#include "foundation/messages.h"

#include <cstdarg>
#include <climits>
#include <cstring>
#include <vector>

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_word_char(char c) { return is_letter(c) || is_digit(c) || c == '_'; }
char to_upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }
char to_lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }
bool in_set(std::string_view set, char c) { return set.find(c) != std::string_view::npos; }

bool c_rules(int lang) { return lang == LANG_C || lang == LANG_CPP; }
bool ada_rules(int lang) { return lang == LANG_ADA; }

char at(std::string_view t, std::size_t i) { return i < t.size() ? t[i] : '\0'; }

std::string_view trimmed(std::string_view t) {
  std::size_t b = 0, e = t.size();
  while (b < e && is_blank(t[b])) ++b;
  while (e > b && is_blank(t[e - 1])) --e;
  return t.substr(b, e - b);
}

// The literal scan shared by str_index_unquoted, str_squeeze_blanks and
// str_upper_unquoted: whether the scan is inside a literal after the
// character (or unit of characters) at a position has been taken in.
class QuoteScan {
public:
  QuoteScan(std::string_view text, int lang, bool count_backslash_run)
      : m_text(text), m_lang(lang), m_count_run(count_backslash_run) {}

  bool inside() const { return m_inside; }

  // Takes in the character at `i`; returns the position of the last
  // character taken (a unit passed over ends further on).
  std::size_t take(std::size_t i) {
    const char c = m_text[i];
    if (c == '"') {
      if (m_inside && i > 0 && m_text[i - 1] == '\'' && at(m_text, i + 1) == '\'') return i;
      if (c_rules(m_lang) && escaped(i)) return i;
      m_inside = !m_inside;
      m_quote = '"';
      return i;
    }
    if (c == '\'') {
      if (m_inside && m_quote == '"') return i;
      if (c_rules(m_lang)) {
        if (m_text.substr(i, 4) == "'\\''") return i + 3;
      } else if (m_text.substr(i, 3) == "'''") {
        return i + 2;
      }
      if (ada_rules(m_lang) && !m_inside && at(m_text, i + 2) != '\'') return i;
      m_inside = !m_inside;
      m_quote = '\'';
    }
    return i;
  }

private:
  // A double quote preceded by a backslash (an odd run of them when
  // counting runs) is escaped.
  bool escaped(std::size_t i) const {
    if (!m_count_run) return i > 0 && m_text[i - 1] == '\\';
    std::size_t run = 0;
    while (run < i && m_text[i - 1 - run] == '\\') ++run;
    return run % 2 == 1;
  }

  std::string_view m_text;
  int m_lang;
  bool m_count_run;
  bool m_inside = false;
  char m_quote = '\0';
};

// Replaces `out` with `value` (which may have been computed from `out`).
std::string& assign(std::string& out, std::string value) {
  out = std::move(value);
  return out;
}

[[noreturn]] void internal_error(const char* argument) {
  err_internal_here("ERRINTFCT", argument);
}

// Appends the texts of a null-ended argument list to `out` up to the
// concatenation limit; `self` is the destination, which may not be listed.
void append_list(std::string& out, const char* self, const char* name, va_list args) {
  while (const char* t = va_arg(args, const char*)) {
    if (t == self) internal_error(name);
    const std::size_t room = out.size() < TEXT_CONCAT_LIMIT ? TEXT_CONCAT_LIMIT - out.size() : 0;
    out.append(t, std::min(std::strlen(t), room));
  }
}

// Writes into `destination` (after its own text when appending) the texts of
// a null-ended list; `name` is the operation, for its internal errors.
void write_list(char* destination, bool append, const char* name, va_list args) {
  if (!destination) internal_error((std::string(name) + " (2)").c_str());
  std::string out(append ? destination : "");
  append_list(out, destination, name, args);
  std::memcpy(destination, out.c_str(), out.size() + 1);
}

void append_views(std::string& out, const std::string& self, const char* name,
                  std::initializer_list<std::string_view> texts) {
  std::string joined;
  for (std::string_view t : texts) {
    const char* data = t.data();
    if (data && data >= self.data() && data <= self.data() + self.size()) internal_error(name);
    const std::size_t used = out.size() + joined.size();
    const std::size_t room = used < TEXT_CONCAT_LIMIT ? TEXT_CONCAT_LIMIT - used : 0;
    joined.append(t.substr(0, room));
  }
  out += joined;
}

}  // namespace

// ---------------------------------------------------------------- basics

std::string& str_copy(std::string& destination, std::string_view source) {
  return assign(destination, std::string(source));
}

const char* str_copy_end(const char* source, std::string& destination) {
  if (!source) {
    destination.clear();
    return nullptr;
  }
  destination = source;
  return source + std::strlen(source);
}

int str_compare_null(const char* a, const char* b) {
  if (!a || !b) return -1;
  while (*a && *a == *b) ++a, ++b;
  return static_cast<signed char>(*a) - static_cast<signed char>(*b);
}

int char_not_ident(int c) {
  const char ch = static_cast<char>(c);
  return (is_letter(ch) || is_digit(ch) || ch == '_' || ch == '$') ? 0 : 1;
}

const char* str_find_char(const char* text, char c) {
  return text ? std::strchr(text, c) : nullptr;
}

int str_index(std::string_view text, std::string_view pattern) {
  if (text.empty()) return -1;
  const std::size_t p = text.find(pattern);
  return p == std::string_view::npos ? -1 : int(p);
}

int str_index_nocase(std::string_view text, std::string_view pattern) {
  if (text.empty()) return -1;
  for (std::size_t i = 0; i + pattern.size() <= text.size(); ++i) {
    std::size_t k = 0;
    while (k < pattern.size() && to_upper(text[i + k]) == to_upper(pattern[k])) ++k;
    if (k == pattern.size()) return int(i);
  }
  return -1;
}

std::string& str_substring(std::string_view source, int position, int length,
                           std::string& destination) {
  const std::size_t from = position < 1 ? 0 : std::size_t(position - 1);
  if (length <= 0 || from >= source.size()) return assign(destination, std::string());
  return assign(destination, std::string(source.substr(from, std::size_t(length))));
}

std::string& str_pad_right(std::string_view source, char fill, int n, std::string& destination) {
  if (n <= 0) return assign(destination, std::string());
  std::string out(source.substr(0, std::size_t(n)));
  out.resize(std::size_t(n), fill);
  return assign(destination, std::move(out));
}

std::string& u64_to_decimal(std::uint32_t low, std::uint32_t high, std::string& destination) {
  const std::uint64_t v = (std::uint64_t(high) << 32) | low;
  return assign(destination, std::to_string(v));
}

// ------------------------------------------------------- blanks and case

std::string_view str_trim_bounds(std::string_view text, int& first, int& length) {
  std::size_t b = 0;
  while (b < text.size() && is_blank(text[b])) ++b;
  const std::string_view rest = trimmed(text.substr(b));
  first = int(b);
  length = int(rest.size());
  return text.substr(b);
}

std::string& str_trim(std::string_view source, std::string& destination) {
  return assign(destination, std::string(trimmed(source)));
}

std::string& str_collapse_blanks(std::string_view source, std::string& destination, int upper) {
  std::string out;
  bool pending_blank = false;
  for (char c : trimmed(source)) {
    if (is_blank(c)) {
      pending_blank = true;
      continue;
    }
    if (pending_blank) out += ' ';
    pending_blank = false;
    out += upper ? to_upper(c) : c;
  }
  return assign(destination, std::move(out));
}

std::string& str_tabs_to_blanks(std::string_view source, std::string& destination, int upper) {
  std::string out(source);
  for (char& c : out) c = c == '\t' ? ' ' : (upper ? to_upper(c) : c);
  return assign(destination, std::move(out));
}

std::string& str_strip_blanks(std::string_view source, std::string& destination, int upper,
                              int keep_dollar) {
  std::string out;
  int depth = 0;
  bool word = false;
  for (char c : source) {
    if (c == '(' || c == ')') {
      out += c;
      depth += c == '(' ? 1 : -1;
      word = false;
    } else if (is_blank(c)) {
      if (depth != 0 && word) out += ' ';
      word = false;
    } else if (c == '$') {
      if (keep_dollar) out += c;
      word = false;
    } else {
      out += upper ? to_upper(c) : c;
      word = true;
    }
  }
  return assign(destination, std::move(out));
}

void str_to_lower(std::string& text) {
  for (char& c : text) c = to_lower(c);
}

void str_to_upper(std::string& text) {
  for (char& c : text) c = to_upper(c);
}

void str_upper_unquoted(std::string& text, int lang) {
  QuoteScan scan(text, lang, false);
  for (std::size_t i = 0; i < text.size(); ++i) {
    i = scan.take(i);
    if (!scan.inside()) text[i] = to_upper(text[i]);
  }
}

std::string& str_squeeze_blanks(std::string_view source, std::string& destination, int lang) {
  std::string out;
  QuoteScan scan(source, lang, true);
  for (std::size_t i = 0; i < source.size(); ++i) {
    const char c = source[i];
    if (is_blank(c)) {
      if (scan.inside() ||
          (!out.empty() && !char_not_ident(out.back()) && i + 1 < source.size() &&
           !char_not_ident(source[i + 1])))
        out += c;
      continue;
    }
    const std::size_t last = scan.take(i);
    out.append(source.substr(i, last - i + 1));
    i = last;
  }
  return assign(destination, std::move(out));
}

// ------------------------------------------------- splitting, searching

int str_split_at(std::string_view source, std::string_view separator, std::string& before,
                 std::string& after) {
  const int p = str_index(source, separator);
  if (p < 0) {
    std::string whole(source);
    before.clear();
    after = std::move(whole);
    return 0;
  }
  std::string head(source.substr(0, std::size_t(p)));
  std::string tail(source.substr(std::size_t(p) + separator.size()));
  before = std::move(head);
  after = std::move(tail);
  return 1;
}

int str_split_at_charset(std::string_view source, std::string_view set, std::string& before,
                         std::string& rest) {
  const std::size_t p = source.find_first_of(set);
  if (p == std::string_view::npos || set.empty()) {
    std::string whole(source);
    rest.clear();
    before = std::move(whole);
    return 0;
  }
  std::string head(source.substr(0, p));
  std::string tail(source.substr(p));
  before = std::move(head);
  rest = std::move(tail);
  return 1;
}

void split_word(std::string_view source, std::string& word, std::string& rest) {
  enum { Before, InWord, After, Rest } state = Before;
  std::string w, r;
  for (char c : trimmed(source)) {
    switch (state) {
      case Before:
        if (is_blank(c)) break;
        if (!char_not_ident(c)) {
          w += to_upper(c);
          state = InWord;
        } else {
          r += c;
          state = Rest;
        }
        break;
      case InWord:
        if (!char_not_ident(c)) {
          w += to_upper(c);
        } else if (is_blank(c)) {
          state = After;
        } else {
          r += c;
          state = Rest;
        }
        break;
      case After:
        if (is_blank(c)) break;
        r += c;
        state = Rest;
        break;
      case Rest:
        r += c;
        break;
    }
  }
  word = std::move(w);
  rest = std::move(r);
}

int str_index_unquoted(std::string_view text, std::string_view pattern, int lang) {
  QuoteScan scan(text, lang, false);
  for (std::size_t i = 0; i < text.size(); ++i) {
    i = scan.take(i);
    if (!scan.inside() && text.substr(i).starts_with(pattern)) return int(i);
  }
  return -1;
}

std::size_t str_width_cut(std::string_view source, std::string_view break_before,
                          std::string_view break_after, int width, int lang) {
  // Break points outside literals.
  std::vector<std::size_t> breaks;
  char quote = '\0';
  for (std::size_t i = 0; i < source.size(); ++i) {
    const char c = source[i];
    if (quote) {
      if (c_rules(lang) && c == '\\') {
        ++i;
      } else if (c == quote) {
        quote = '\0';
      }
      continue;
    }
    if (c == '"' || (c == '\'' && !(ada_rules(lang) && at(source, i + 2) != '\''))) {
      quote = c;
      continue;
    }
    if (in_set(break_before, c) || in_set(break_after, c)) {
      breaks.push_back(i);
      // Only the last break before the width and the first one at or after it
      // count: the rest of a long text need not be scanned.
      if (int(i) >= width) break;
    }
  }
  std::ptrdiff_t chosen = -1;
  for (std::size_t b : breaks)
    if (b >= 1 && int(b) <= width - 1) chosen = std::ptrdiff_t(b);
  if (chosen < 0)
    for (std::size_t b : breaks)
      if (int(b) >= width) {
        chosen = std::ptrdiff_t(b);
        break;
      }
  if (chosen < 0 && !breaks.empty() && breaks.front() == 0) chosen = 0;
  if (chosen < 0) return 0;
  const char c = source[std::size_t(chosen)];
  const std::size_t cut = in_set(break_before, c) ? std::size_t(chosen) : std::size_t(chosen) + 1;
  return cut < source.size() ? cut : 0;
}

int str_split_for_width(std::string_view source, std::string_view break_before,
                        std::string_view break_after, int width, int lang, std::string& head,
                        std::string& tail) {
  // `source` may be a view of `head` or `tail`.
  std::string h(source), t;
  int found = 1;
  if (int(source.size()) > width) {
    const std::size_t cut = str_width_cut(source, break_before, break_after, width, lang);
    if (cut == 0) {
      t = std::move(h);
      h.clear();
      found = 0;
    } else {
      t = h.substr(cut);
      h.resize(cut);
    }
  }
  head = std::move(h);
  tail = std::move(t);
  return found;
}

int str_split_top_level(std::string_view source, std::string_view stop_set, std::string& head,
                        std::string& tail, int lang) {
  const std::string src(trimmed(source));
  const std::size_t n = src.size();
  std::string h, t;
  std::vector<char> stack;  // open brackets and quotes
  int result = 1;
  bool stopped = false;
  auto report = [&] {
    err_error_here("ERRPARENT", src);
    result = 0;
  };
  auto top = [&] { return stack.empty() ? '\0' : stack.back(); };
  auto toggle = [&](char q) {
    if (top() == q)
      stack.pop_back();
    else
      stack.push_back(q);
  };
  for (std::size_t i = 0; i < n; ++i) {
    const char c = src[i];
    if (stopped) {
      t += c;
      continue;
    }
    const char q = top();
    const bool in_literal = q == '"' || q == '\'' || q == '%';
    if (in_literal && c != q) {
      if (c_rules(lang) && c == '\\' && (at(src, i + 1) == q || at(src, i + 1) == '\\')) {
        h += c;
        h += src[++i];
      } else {
        h += c;
      }
      continue;
    }
    if (!in_literal && stack.empty() && in_set(stop_set, c)) {
      stopped = true;
      continue;
    }
    switch (c) {
      case '(':
      case '[':
      case '{':
        stack.push_back(c);
        h += c;
        break;
      case ')':
      case ']':
      case '}': {
        const char opener = c == ')' ? '(' : c == ']' ? '[' : '{';
        if (top() == opener) {
          stack.pop_back();
          h += c;
        } else {
          report();
        }
        break;
      }
      case '"':
        toggle('"');
        h += c;
        break;
      case '\'':
        if (!ada_rules(lang)) {
          toggle('\'');
        } else {
          const bool qualified = at(src, i + 1) == '(' && at(src, i + 2) == '\'' &&
                                 at(src, i + 4) == '\'';
          if (q == '\'' || (!qualified && (n - i < 3 || at(src, i + 2) == '\''))) toggle('\'');
        }
        h += c;
        break;
      case '%':
        if (ada_rules(lang) && !h.empty() && !is_digit(h.back()) &&
            !(i + 1 == n && stack.empty()))
          toggle('%');
        h += c;
        break;
      default:
        h += c;
        break;
    }
  }
  if (!stack.empty()) report();
  head = std::move(h);
  tail = std::move(t);
  return result;
}

int str_list_item(std::string_view source, int n, std::string& item, int lang) {
  const std::string src(trimmed(source));
  if (src.empty()) {
    item.clear();
    return 1;
  }
  if (!(src.front() == '[' && src.back() == ']' && src.size() >= 2)) {
    item = src;
    return 1;
  }
  std::string inside(trimmed(std::string_view(src).substr(1, src.size() - 2)));
  const bool trailing_comma = !inside.empty() && inside.back() == ',';
  int result = 1;
  int taken = 0;
  std::string element, rest = inside;
  while (taken < n + 1 && !rest.empty()) {
    if (rest.front() == ',') {
      element.clear();
      rest.erase(0, 1);
    } else {
      std::string head, tail;
      result = str_split_top_level(rest, ",", head, tail, lang);
      element = std::move(head);
      rest = std::move(tail);
    }
    ++taken;
    if (taken == n) item = element;
  }
  if (taken >= n && n >= 1) {
    // element n was taken above
  } else if (trailing_comma && taken == n - 1) {
    item.clear();
  } else {
    err_error_here("ELEMLISTE", src);
    result = 0;
    item = element;
  }
  str_trim(item, item);
  return result;
}

int split_comment(std::string_view line, std::string_view marker, std::string& code,
                  std::string& comment, int c_rules_flag) {
  if (marker.empty()) internal_error("split_comment");
  std::string out;
  char quote = '\0';
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quote) {
      out += c;
      if (c == '\\' && i + 1 < line.size()) {
        out += line[++i];
      } else if (c == quote) {
        quote = '\0';
      }
      continue;
    }
    if (c == '"' || (c == '\'' && c_rules_flag)) {
      out += c;
      quote = c;
      continue;
    }
    if (c == '\'') {
      if (at(line, i + 2) == '\'') {
        const std::size_t len = at(line, i + 1) == '\'' ? 4 : 3;
        out.append(line.substr(i, len));
        i += len - 1;
      } else {
        out += c;
      }
      continue;
    }
    if (line.substr(i).starts_with(marker)) {
      std::string rest(line.substr(i + marker.size()));
      code = std::move(out);
      comment = std::move(rest);
      return 1;
    }
    out += c;
  }
  code = std::move(out);
  comment.clear();
  return 0;
}

namespace {

// Skips a literal opened by `quote` at `p`; returns its closing quote or null.
const char* skip_literal(const char* p, char quote) {
  for (++p; *p; ++p) {
    if (*p == '\\' && (p[1] == quote || p[1] == '\\')) {
      ++p;
      continue;
    }
    if (*p == quote) return p;
  }
  return nullptr;
}

const char* skip_to(const char* p, const char* set, int c_rules_flag) {
  for (; *p; ++p) {
    const char c = *p;
    switch (c) {
      case '(':
      case '[':
      case '{': {
        const char closer[2] = {c == '(' ? ')' : c == '[' ? ']' : '}', '\0'};
        p = skip_to(p + 1, closer, c_rules_flag);
        if (!p) return nullptr;
        break;
      }
      case '"':
        p = skip_literal(p, '"');
        if (!p) return nullptr;
        break;
      case '\'':
        if (c_rules_flag || (p[1] && p[2] == '\'')) {
          p = skip_literal(p, '\'');
          if (!p) return nullptr;
        }
        break;
      case '%':
        if (!c_rules_flag) {
          // A "%"-delimited string; "%%" stands for one "%".
          ++p;
          while (*p && !(*p == '%' && p[1] != '%')) p += (*p == '%') ? 2 : 1;
          if (!*p) return nullptr;
        }
        break;
      case ')':
      case ',':
      case ';':
      case ']':
      case '}':
        if (std::strchr(set, c)) return p;
        break;
      default:
        break;
    }
  }
  return nullptr;
}

}  // namespace

const char* str_skip_to_delimiter(const char* text, const char* delimiters, int c_rules_flag) {
  if (!text) return nullptr;
  return skip_to(text, delimiters ? delimiters : "", c_rules_flag);
}

void str_replace_word(std::string& text, std::string_view word, std::string_view replacement) {
  if (word.empty()) return;
  std::size_t p = 0;
  while (p <= text.size()) {
    const std::size_t found = text.find(word, p);
    if (found == std::string::npos) return;
    const bool starts = found == 0 || !is_word_char(text[found - 1]);
    const std::size_t end = found + word.size();
    const bool ends = end == text.size() || !is_word_char(text[end]);
    if (!(starts && ends)) {
      p = found + 1;
      continue;
    }
    text.replace(found, word.size(), replacement);
    p = found + replacement.size();
  }
}

// ------------------------------------------------------ numbers, formats

std::string& int_image(int value, int format, int /*unused*/, std::string& destination) {
  static const int bases[3] = {16, 10, 2};
  if (format < 0 || format > 2) format = 1;
  const std::int64_t base = bases[format];
  std::int64_t v = value;
  std::string out;
  if (format == 1 && v < 0) {
    out = "-";
    v = -v;
  }
  std::string digits;
  for (;;) {
    std::int64_t q = v / base, r = v % base;
    if (r < 0) {
      r += base;
      --q;
    }
    digits += "0123456789ABCDEF"[r];
    if (v >= 0 ? q == 0 : (q == -1 && v == -1 && digits.size() % 8 == 0)) break;
    v = q;
  }
  std::string number(digits.rbegin(), digits.rend());
  if (is_letter(number.front())) number.insert(number.begin(), '0');
  out += number;
  if (format == 0) out += 'H';
  if (format == 2) out += 'B';
  return assign(destination, std::move(out));
}

int str_parse_display_format(std::string& text, int& format, int& size) {
  format = FMT_DECIMAL_DEF;
  size = 0;
  const std::size_t hash = text.find('#');
  if (hash == std::string::npos) return 1;
  if (hash + 1 == text.size()) return 0;
  text = text.substr(0, hash + 1) + std::string(trimmed(std::string_view(text).substr(hash + 1)));
  const std::string suffix = text.substr(hash);
  const std::string_view spec = std::string_view(text).substr(hash + 1);
  if (spec == "16") {
    format = FMT_HEXA;
    return 1;
  }
  if (spec == "2") {
    format = FMT_BINAIRE;
    return 1;
  }
  switch (spec.empty() ? '\0' : to_upper(spec[0])) {
    case 'H': format = FMT_HEXA; break;
    case 'D': format = FMT_DECIMAL; break;
    case 'B': format = FMT_BINAIRE; break;
    case 'U': format = FMT_UNSIGNED; break;
    case 'F': format = FMT_FLOAT; size = 6; break;
    case 'E': format = FMT_REAL; size = 48; break;
    default:
      err_error_here("BASEINCON", suffix);
      return 0;
  }
  std::size_t i = 1;
  bool too_large = false;
  if (i < spec.size() && is_digit(spec[i])) {
    size = 0;
    for (; i < spec.size() && is_digit(spec[i]); ++i) {
      const int digit = spec[i] - '0';
      too_large = too_large || size > (INT_MAX - digit) / 10;
      size = too_large ? 0 : size * 10 + digit;
    }
  }
  // A size no int holds is as bad as one with a stray character.
  if (i < spec.size() || too_large) {
    err_error_here("TAILLEERR", suffix);
    size = 0;
    return 0;
  }
  if (format <= FMT_UNSIGNED && size % 8 != 0) {
    err_error_here("TAILLEDIV", suffix);
    size = 0;
    return 0;
  }
  if (format != FMT_UNSIGNED) size = -size;
  return 1;
}

// --------------------------------------------------------- concatenation

char* xstrcpy(char* destination, ...) {
  va_list args;
  va_start(args, destination);
  write_list(destination, false, "xstrcpy", args);
  va_end(args);
  return destination;
}

char* xstrcat(char* destination, ...) {
  va_list args;
  va_start(args, destination);
  write_list(destination, true, "xstrcat", args);
  va_end(args);
  return destination;
}

char* xstrdup_concat(const char* first, ...) {
  std::string out;
  if (first) {
    out.append(first, std::min(std::strlen(first), TEXT_CONCAT_LIMIT));
    va_list args;
    va_start(args, first);
    append_list(out, nullptr, "xstrdup_concat", args);
    va_end(args);
  }
  char* p = static_cast<char*>(xmalloc(out.size() + 1));
  std::memcpy(p, out.c_str(), out.size() + 1);
  return p;
}

std::string& xstrcpy(std::string& destination, std::initializer_list<std::string_view> texts) {
  std::string out;
  append_views(out, destination, "xstrcpy", texts);
  return assign(destination, std::move(out));
}

std::string& xstrcat(std::string& destination, std::initializer_list<std::string_view> texts) {
  std::string out(destination);
  append_views(out, destination, "xstrcat", texts);
  return assign(destination, std::move(out));
}
