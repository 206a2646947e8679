// Variable designators with index ranges: A[1..2,3..4] splits into the
// parts "A[" 1..2, "," 3..4 and "]".
#include "foundation/expr.h"
#include "foundation/files_messages.h"
#include "foundation/files_settings.h"
#include "foundation/textlib.h"

namespace {
[[maybe_unused]] const char ident[] = "@(#) Kolvane foundation ranges 1.0";

constexpr std::size_t npos = std::string::npos;

// The delimiter that opens the range whose ".." is at `dots`: the first "["
// met walking back while brackets balance, or a "," or "(" at depth 0.
std::size_t opening_delimiter(const std::string& s, std::size_t dots) {
  int depth = 0;
  for (std::size_t i = dots; i-- > 0;) {
    char c = s[i];
    if (c == ')' || c == ']') {
      ++depth;
    } else if (c == '[' || c == '(') {
      if (depth == 0) return i;
      --depth;
    } else if (c == ',' && depth == 0) {
      return i;
    }
  }
  return npos;
}

// The delimiter that closes it: the first ",", ")" or "]" at depth 0.
std::size_t closing_delimiter(const std::string& s, std::size_t from) {
  int depth = 0;
  for (std::size_t i = from; i < s.size(); ++i) {
    char c = s[i];
    if (c == '(' || c == '[') {
      ++depth;
    } else if (c == ')' || c == ']') {
      if (depth == 0) return i;
      --depth;
    } else if (c == ',' && depth == 0) {
      return i;
    }
  }
  return npos;
}

bool delimiters_match(char open, char close) {
  if (open == '(') return close == ')';
  return (open == '[' || open == ',') && (close == ']' || close == ',');
}
}  // namespace

int var_range_split(std::string_view text, std::string& part, std::string& low, std::string& high,
                    std::string& rest, int& more) {
  std::string s;
  str_squeeze_blanks(text, s, tool_settings().current_language);
  part.clear();
  low.clear();
  high.clear();
  rest.clear();
  std::size_t start = s.find(more ? ',' : '[');
  std::size_t dots = start == npos ? npos : s.find("..", start);
  std::size_t bracket = dots == npos ? npos : s.find(']', dots + 2);
  if (bracket == npos) {
    part = s;
    return 1;
  }
  std::size_t open = opening_delimiter(s, dots);
  std::size_t close = closing_delimiter(s, dots + 2);
  if (open == npos || close == npos || !delimiters_match(s[open], s[close])) {
    part = s;
    more = 0;
    return 0;
  }
  more = s[close] == ',' ? 1 : 0;
  part = s.substr(0, open + 1);
  low = s.substr(open + 1, dots - open - 1);
  high = s.substr(dots + 2, close - dots - 2);
  rest = s.substr(close);
  return !low.empty() && !high.empty();
}

int var_range_parse(std::string_view designator, VarRangePart*& head) {
  head = new VarRangePart;
  VarRangePart* last = head;
  std::string text(designator), rest;
  int more = 0;
  for (;;) {
    int ok = var_range_split(text, last->text, last->low, last->high, rest, more);
    if (!ok) {
      err_error_text("NOMVARINC", designator);
      return 0;
    }
    if (last->low.empty()) return 1;
    last->has_range = last->designator_ranged = 1;
    last->next = new VarRangePart;
    last = last->next;
    text = rest;
  }
}

void var_range_free(VarRangePart*& head) {
  while (head) {
    VarRangePart* next = head->next;
    delete head;
    head = next;
  }
}

void var_range_text(const VarRangePart* head, std::string& text) {
  text.clear();
  for (; head; head = head->next) {
    text += head->text;
    if (head->has_range) text += head->low + ".." + head->high;
  }
}
