// Designator parser (a table-driven automaton of 44 states over 9 character
// classes) and the simplification of parentheses in designators.
#include "scripts/engine/designator.h"

#include "foundation/textlib.h"

#include <cctype>
#include <climits>

namespace {

// Transition: next state and action; state 43 ignores the rest of the text.
struct Step {
  unsigned char next;
  unsigned char action;
};

constexpr Step X{43, 0};  // "-" in the table: go to 43, no action

// Columns: 0 digit, 1 name character, 2 double quote, 3 single quote,
// 4 "[", 5 "]", 6 ".", 7 ",", 8 other.
constexpr Step table[44][9] = {
    /* 0 */ {{1, 1}, {1, 1}, {2, 1}, {3, 1}, {1, 1}, X, {1, 1}, X, X},
    /* 1 */ {{1, 1}, {1, 1}, {2, 1}, {1, 1}, {4, 13}, {1, 1}, {1, 1}, X, X},
    /* 2 */ {{2, 1}, {2, 1}, {1, 1}, {2, 1}, {2, 1}, {2, 1}, {2, 1}, {2, 1}, {2, 1}},
    /* 3 */ {{3, 1}, {3, 1}, {3, 1}, {1, 1}, {3, 1}, {3, 1}, {3, 1}, {3, 1}, {3, 1}},
    /* 4 */ {{6, 4}, {7, 2}, {30, 0}, {5, 0}, {17, 17}, {1, 15}, X, X, X},
    /* 5 */ {{9, 9}, {9, 9}, {9, 9}, {8, 9}, {9, 9}, {9, 9}, {9, 9}, {9, 9}, {9, 9}},
    /* 6 */ {{6, 5}, X, X, X, X, {1, 15}, {11, 0}, {4, 18}, X},
    /* 7 */ {{7, 3}, {7, 3}, X, {7, 3}, {17, 14}, {1, 15}, {7, 3}, {4, 18}, X},
    /* 8 */ {X, X, X, {9, 0}, X, X, X, X, X},
    /* 9 */ {X, X, X, {10, 0}, X, X, X, X, X},
    /* 10 */ {X, X, X, X, X, {1, 15}, {11, 0}, {4, 18}, X},
    /* 11 */ {X, X, X, X, X, X, {12, 0}, X, X},
    /* 12 */ {{13, 7}, {7, 12}, {36, 0}, {14, 0}, X, X, X, X, X},
    /* 13 */ {{13, 8}, X, X, X, X, {1, 15}, X, {4, 18}, X},
    /* 14 */ {{16, 11}, {16, 11}, {16, 11}, {15, 11}, {16, 11}, {16, 11}, {16, 11}, {16, 11}, {16, 11}},
    /* 15 */ {X, X, X, {16, 0}, X, X, X, X, X},
    /* 16 */ {X, X, X, {42, 0}, X, X, X, X, X},
    /* 17 */ {{22, 6}, {7, 3}, {33, 0}, {18, 0}, {17, 14}, {7, 16}, X, X, X},
    /* 18 */ {{20, 10}, {20, 10}, {20, 10}, {19, 10}, {20, 10}, {20, 10}, {20, 10}, {20, 10}, {20, 10}},
    /* 19 */ {X, X, X, {20, 0}, X, X, X, X, X},
    /* 20 */ {X, X, X, {21, 0}, X, X, X, X, X},
    /* 21 */ {X, X, X, X, X, {7, 16}, {23, 0}, {17, 3}, X},
    /* 22 */ {{22, 5}, {22, 5}, X, X, X, {7, 16}, {23, 0}, {17, 3}, X},
    /* 23 */ {X, X, X, X, X, X, {24, 0}, X, X},
    /* 24 */ {{29, 7}, {7, 12}, {39, 0}, {25, 0}, X, X, X, X, X},
    /* 25 */ {{27, 11}, {27, 11}, {27, 11}, {26, 11}, {27, 11}, {27, 11}, {27, 11}, {27, 11}, {27, 11}},
    /* 26 */ {X, X, X, {27, 0}, X, X, X, X, X},
    /* 27 */ {X, X, X, {28, 0}, X, X, X, X, X},
    /* 28 */ {X, X, X, X, X, {7, 16}, X, {17, 3}, X},
    /* 29 */ {{29, 8}, X, X, X, X, {7, 16}, X, {17, 3}, X},
    /* 30 */ {{32, 9}, {32, 9}, {31, 9}, {32, 9}, {32, 9}, {32, 9}, {32, 9}, {32, 9}, {32, 9}},
    /* 31 */ {X, X, {32, 0}, X, X, X, X, X, X},
    /* 32 */ {X, X, {10, 0}, X, X, X, X, X, X},
    /* 33 */ {{35, 10}, {35, 10}, {34, 10}, {35, 10}, {35, 10}, {35, 10}, {35, 10}, {35, 10}, {35, 10}},
    /* 34 */ {X, X, {35, 0}, X, X, X, X, X, X},
    /* 35 */ {X, X, {21, 0}, X, X, X, X, X, X},
    /* 36 */ {{38, 11}, {38, 11}, {37, 11}, {38, 11}, {38, 11}, {38, 11}, {38, 11}, {38, 11}, {38, 11}},
    /* 37 */ {X, X, {38, 0}, X, X, X, X, X, X},
    /* 38 */ {X, X, {42, 0}, X, X, X, X, X, X},
    /* 39 */ {{41, 11}, {41, 11}, {40, 11}, {41, 11}, {41, 11}, {41, 11}, {41, 11}, {41, 11}, {41, 11}},
    /* 40 */ {X, X, {41, 0}, X, X, X, X, X, X},
    /* 41 */ {X, X, {28, 0}, X, X, X, X, X, X},
    /* 42 */ {X, X, X, X, X, {1, 15}, X, {4, 18}, X},
    /* 43 */ {X, X, X, X, X, X, X, X, X},
};

int char_class(std::string_view text, std::size_t i, int state)
{
  const char c = text[i];
  const bool arrow = c == '-' && i + 1 < text.size() && text[i + 1] == '>';
  if (std::isdigit(static_cast<unsigned char>(c)) || (c == '-' && !arrow))
    return 0;
  if (c == '*')
    return state == 0 ? 4 : 1;
  if (std::isalpha(static_cast<unsigned char>(c)) || arrow)
    return 1;
  switch (c) {
    case '_': case '$': case '^': case '@': case '+': case '/': case '&': case ':': case '>':
    case '(': case ')':
      return 1;
    case '"': return 2;
    case '\'': return 3;
    case '[': return 4;
    case ']': return 5;
    case '.': return 6;
    case ',': return 7;
    default: return 8;
  }
}

// A letter l or L right after the digits of a number is a suffix, not part of the name.
std::string drop_long_suffixes(std::string_view text)
{
  std::string out(text);
  for (std::size_t i = 1; i < out.size(); ++i) {
    if ((out[i] != 'l' && out[i] != 'L') || !std::isdigit(static_cast<unsigned char>(out[i - 1])))
      continue;
    std::size_t start = i;
    while (start > 0 && std::isdigit(static_cast<unsigned char>(out[start - 1])))
      --start;
    const bool in_identifier =
        start > 0 && (std::isalpha(static_cast<unsigned char>(out[start - 1])) ||
                      out[start - 1] == '_' || out[start - 1] == '$');
    if (!in_identifier)
      out[i] = ' ';
  }
  return out;
}

class DesignatorAutomaton {
public:
  IndexedName run(std::string_view text)
  {
    int state = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
      const Step step = table[state][char_class(text, i, state)];
      state = act(step.action, text[i]) ? 7 : step.next;
    }
    if (!x_.empty())
      set_current_text();
    out_.name_template = gen_simplify_designator(n_);
    return out_;
  }

private:
  using Range = IndexRange;

  Range& last() { return out_.ranges.back(); }

  void new_range()
  {
    out_.ranges.emplace_back();
    if (c_ < 0)
      c_ = static_cast<int>(out_.ranges.size()) - 1;
  }

  void set_current_text()
  {
    if (c_ >= 0 && !x_.empty()) {
      out_.ranges[c_].has_text = true;
      out_.ranges[c_].text = x_;
    }
    x_.clear();
  }

  static int digit(char c) { return c - '0'; }

  // Next digit of a bound; a bound that would leave the range of an int
  // keeps its value and marks the name.
  void add_digit(char c, int& bound)
  {
    const long long next = static_cast<long long>(bound) * 10 + digit(c) * s_;
    if (next > INT_MAX || next < INT_MIN) {
      out_.bounds_fit = false;
      return;
    }
    bound = static_cast<int>(next);
  }

  // Sign or first digit of a number: A4's second half.
  void start_number(char c, int& bound)
  {
    if (c == '-') {
      s_ = -1;
      bound = 0;
    } else {
      s_ = 1;
      bound = digit(c);
    }
  }

  // Runs one action; true when A15 sends the automaton to state 7.
  bool act(int action, char c)
  {
    switch (action) {
      case 0: break;
      case 1: n_ += c; break;
      case 2: new_range(); x_ += c; break;
      case 3: x_ += c; break;
      case 4:
        new_range();
        last().known = true;
        last().character = false;
        start_number(c, last().low);
        last().high = last().low;
        break;
      case 5:
        if (!out_.ranges.empty()) {
          add_digit(c, last().low);
          last().high = last().low;
          last().known = true;
        }
        break;
      case 6:
        if (out_.ranges.empty() || last().known) {
          out_.ranges.emplace_back();
          last().known = true;
        }
        if (c_ < 0)
          c_ = static_cast<int>(out_.ranges.size()) - 1;
        last().low = 0;
        last().character = false;
        start_number(c, last().low);
        last().known = true;
        last().high = last().low;
        break;
      case 7:
        if (!out_.ranges.empty()) {
          last().high = 0;
          last().character = false;
          start_number(c, last().high);
        }
        break;
      case 8:
        if (!out_.ranges.empty())
          add_digit(c, last().high);
        break;
      case 9:
        out_.ranges.emplace_back();
        last().character = true;
        last().known = true;
        last().low = last().high = static_cast<unsigned char>(c);
        if (c_ < 0)
          c_ = static_cast<int>(out_.ranges.size()) - 1;
        break;
      case 10:
        if (!out_.ranges.empty()) {
          last().character = true;
          last().low = last().high = static_cast<unsigned char>(c);
          last().known = true;
        }
        break;
      case 11:
        if (!out_.ranges.empty())
          last().high = static_cast<unsigned char>(c);
        break;
      case 12:
        if (!out_.ranges.empty()) {
          if (last().character) {
            x_ += '\'';
            x_ += static_cast<char>(last().low);
            if (last().low == '\'')
              x_ += '\'';
            x_ += '\'';
          } else {
            x_ += std::to_string(last().low);
          }
          x_ += "..";
          x_ += c;
          last().known = false;
        }
        break;
      case 13: n_ += c; ++d_; break;
      case 14: x_ += c; ++d_; break;
      case 15:
        if (d_ > 0) {
          --d_;
          if (d_ > 0) {
            x_ += c;
            return true;
          }
          if (!x_.empty())
            set_current_text();
          c_ = -1;
        }
        n_ += c;
        break;
      case 16: --d_; x_ += c; break;
      case 17: new_range(); x_ += c; ++d_; break;
      case 18:
        n_ += c;
        set_current_text();
        c_ = -1;
        break;
    }
    return false;
  }

  IndexedName out_;
  std::string n_;
  std::string x_;
  int c_ = -1;  // the range whose text X is building
  int d_ = 0;
  int s_ = 1;
};

// Index of the ")" matching the "(" at `open`, or npos.
std::size_t matching_paren(std::string_view text, std::size_t open)
{
  int depth = 0;
  for (std::size_t i = open; i < text.size(); ++i) {
    if (text[i] == '(')
      ++depth;
    else if (text[i] == ')' && --depth == 0)
      return i;
  }
  return std::string_view::npos;
}

}  // namespace

IndexedName ptu_parse_designator(std::string_view designator)
{
  std::string trimmed;
  str_trim(drop_long_suffixes(designator), trimmed);
  std::string squeezed;
  str_squeeze_blanks(trimmed, squeezed, LANG_CPP);
  return DesignatorAutomaton().run(squeezed);
}

std::string gen_simplify_designator(std::string_view source)
{
  std::string out;
  for (std::size_t i = 0; i < source.size(); ++i) {
    const char c = source[i];
    if (c == ')')
      continue;  // a ")" without its "(" is dropped
    if (c != '(') {
      out += c;
      continue;
    }
    const std::size_t close = matching_paren(source, i);
    if (close == std::string_view::npos)
      break;  // an unterminated group is dropped
    out += '(';
    out += gen_simplify_designator(source.substr(i + 1, close - i - 1));
    out += ')';
    i = close;
  }
  if (out.size() >= 2 && out.front() == '(') {
    const std::size_t close = matching_paren(out, 0);
    if (out.back() == ')' && close == out.size() - 1) {
      out = out.substr(1, out.size() - 2);
    } else if (close != std::string::npos && close + 1 < out.size() && out[close + 1] == '.') {
      const std::string inner = out.substr(1, close - 1);
      const std::string rest = out.substr(close + 2);
      if (!inner.empty() && inner.front() == '*')
        out = inner.substr(1) + "->" + rest;
      else
        out = inner + "." + rest;
    }
  } else if (out.size() >= 3 && out[0] == '*' && out[1] == '(' && out.back() == ')') {
    out = "*" + out.substr(2, out.size() - 3);
  }
  return out;
}

std::string gen_member_designator(const std::string& object, const std::string& member)
{
  if (!object.empty() && object[0] == '*')
    return gen_simplify_designator("(" + object + ")." + member);
  return object + "." + member;
}
