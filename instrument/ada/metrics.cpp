// The Ada line and Halstead scanner: one pass over the text, each token an
// operator class, an operand class or nothing, each line end closing a line
// of one of four kinds.
#include "instrument/ada/metrics.h"

#include <array>
#include <cctype>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string_view>
#include <unordered_set>

namespace {

const char* const kReserved[] = {
    "abort",   "abs",     "abstract", "accept",   "access",    "aliased",   "all",     "and",    "array",
    "at",      "begin",   "body",     "case",     "constant",  "declare",   "delay",   "delta",  "digits",
    "do",      "else",    "elsif",    "end",      "entry",     "exception", "exit",    "for",    "function",
    "generic", "goto",    "if",       "in",       "is",        "limited",   "loop",    "mod",    "new",
    "not",     "null",    "of",       "or",       "others",    "out",       "package", "pragma", "private",
    "procedure", "protected", "raise", "range",   "record",    "requeue",   "rem",     "renames", "return",
    "reverse", "select",  "separate", "subtype",  "tagged",    "task",      "terminate", "then", "type",
    "until",   "use",     "when",     "while",    "with",      "xor"};
const char* const kCompound[] = {"=>", "..", "**", ":=", "/=", ">=", "<=", "<<", "<>"};
const char kSingle[] = "&(*+,-./:;<=>";
const char* const kNotReserved83[] = {"abstract", "aliased", "protected", "requeue", "tagged", "until"};

constexpr int kTick = 92, kCharLit = 93, kStringLit = 94, kNumber = 95, kIdent = 96;

bool is_letter(unsigned char c) {
  return std::isalpha(c) != 0;
}

int reserved_class(std::string_view word, bool ada83) {
  std::string lower(word);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (ada83)
    for (const char* w : kNotReserved83)
      if (lower == w) return -1;
  for (int i = 0; i < 69; ++i)
    if (lower == kReserved[i]) return i;
  return -1;
}

}  // namespace

MetricsCounts metrics_count_text(const std::string& text, bool ada83) {
  std::array<long, 97> classes{};
  std::unordered_set<std::string> identifiers;
  MetricsCounts m;
  bool code_on_line = false;
  const std::size_t n = text.size();
  std::size_t i = 0;
  auto end_line = [&](bool comment) {
    if (comment) ++(code_on_line ? m.mixed : m.comment);
    else ++(code_on_line ? m.code : m.empty);
    ++m.total;
    code_on_line = false;
  };
  while (i < n) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\n') {
      end_line(false);
      ++i;
      continue;
    }
    if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
      ++i;
      continue;
    }
    if (c == '-' && i + 1 < n && text[i + 1] == '-') {
      std::size_t e = text.find('\n', i);
      if (e == std::string::npos) break;  // a last line without its end is not counted
      end_line(true);
      i = e + 1;
      continue;
    }
    code_on_line = true;
    if (is_letter(c)) {
      std::size_t e = i + 1;
      while (e < n && (std::isalnum(static_cast<unsigned char>(text[e])) ||
                       (text[e] == '_' && e + 1 < n && std::isalnum(static_cast<unsigned char>(text[e + 1])))))
        ++e;
      std::string_view word(text.data() + i, e - i);
      int cls = reserved_class(word, ada83);
      if (cls >= 0) {
        ++classes[cls];
      } else {
        ++classes[kIdent];
        identifiers.emplace(word);
      }
      i = e;
      continue;
    }
    if (std::isdigit(c)) {
      std::size_t e = i;
      auto digits = [&](bool extended) {
        while (e < n && (std::isdigit(static_cast<unsigned char>(text[e])) || text[e] == '_' ||
                         (extended && std::isxdigit(static_cast<unsigned char>(text[e])))))
          ++e;
      };
      digits(false);
      if (e < n && (text[e] == '#' || text[e] == ':')) {
        char mark = text[e];
        std::size_t save = e++;
        digits(true);
        if (e < n && text[e] == '.') {
          ++e;
          digits(true);
        }
        if (e < n && text[e] == mark) ++e;
        else e = save;
      } else if (e + 1 < n && text[e] == '.' && std::isdigit(static_cast<unsigned char>(text[e + 1]))) {
        ++e;
        digits(false);
      }
      if (e < n && (text[e] == 'e' || text[e] == 'E')) {
        std::size_t f = e + 1;
        if (f < n && (text[f] == '+' || text[f] == '-')) ++f;
        if (f < n && std::isdigit(static_cast<unsigned char>(text[f]))) {
          e = f;
          digits(false);
        }
      }
      ++classes[kNumber];
      i = e;
      continue;
    }
    if (c == '"' || c == '%') {
      std::size_t e = i + 1;
      while (e < n && text[e] != '\n') {
        if (text[e] == static_cast<char>(c)) {
          if (e + 1 < n && text[e + 1] == static_cast<char>(c)) {
            e += 2;
            continue;
          }
          break;
        }
        ++e;
      }
      if (e < n && text[e] == static_cast<char>(c)) {
        ++classes[kStringLit];
        i = e + 1;
        continue;
      }
      if (c == '"') {  // an unterminated string counts nothing
        i = e;
        continue;
      }
      i += 1;
      continue;
    }
    if (c == '\'') {
      // T'('a'): the tick alone; 'x': a character literal.
      if (i + 3 < n && text[i + 1] == '(' && text[i + 2] == '\'' && text[i + 4 < n ? i + 4 : i] == '\'') {
        ++classes[kTick];
        ++i;
        continue;
      }
      if (i + 2 < n && text[i + 2] == '\'' && text[i + 1] != '\n') {
        ++classes[kCharLit];
        i += 3;
        continue;
      }
      ++classes[kTick];
      ++i;
      continue;
    }
    bool matched = false;
    for (int k = 0; k < 9; ++k) {
      if (i + 1 < n && text[i] == kCompound[k][0] && text[i + 1] == kCompound[k][1]) {
        ++classes[69 + k];
        i += 2;
        matched = true;
        break;
      }
    }
    if (matched) continue;
    if (c == '>' && i + 1 < n && text[i + 1] == '>') {
      i += 2;
      continue;
    }
    if (const char* p = std::strchr(kSingle, c); p && c) {
      ++classes[78 + (p - kSingle)];
    } else if (c == '|' || c == '!') {
      ++classes[91];
    }
    ++i;
  }
  for (int k = 0; k <= 92; ++k)
    if (classes[k]) {
      ++m.n1;
      m.N1 += static_cast<int32_t>(classes[k]);
    }
  for (int k = 93; k <= 95; ++k)
    if (classes[k]) ++m.n2;
  m.n2 += static_cast<int32_t>(identifiers.size());
  for (int k = 93; k <= 96; ++k) m.N2 += static_cast<int32_t>(classes[k]);
  return m;
}

bool metrics_count_file(const std::string& path, bool ada83, MetricsCounts* counts) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  *counts = metrics_count_text(text, ada83);
  return true;
}
