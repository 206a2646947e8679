// Small text helpers shared by the statement handlers of tested variables,
// lists and environments.
#pragma once

#include "foundation/files_settings.h"
#include "foundation/textlib.h"
#include "scripts/engine/settings.h"

#include <string>
#include <string_view>
#include <vector>

// The language code of the generated code (6 for C++).
inline int ptu_lang() { return ptu_settings().language_index; }

// `text` without its leading and trailing blanks.
inline std::string ptu_trim(std::string_view text)
{
  std::string out;
  str_trim(text, out);
  return out;
}

// True when the names of the generated code's language ignore case.
inline bool ptu_upper_names() { return names_upper_cased(ptu_lang()); }

// Splits at the first top-level comma; false after ERRPARENT.
inline bool ptu_split_comma(std::string_view text, std::string& head, std::string& tail)
{
  return str_split_top_level(text, ",", head, tail, ptu_lang()) != 0;
}

// Splits the text "low,high,n" of a range at its two top-level commas.
inline bool ptu_split_range(std::string_view text, std::string& low, std::string& high,
                            std::string& n)
{
  std::string rest;
  if (!ptu_split_comma(text, low, rest) || !ptu_split_comma(rest, high, n))
    return false;
  low = ptu_trim(low);
  high = ptu_trim(high);
  n = ptu_trim(n);
  return true;
}

// True when `text` begins with `word` in any case.
inline bool ptu_starts_nocase(std::string_view text, std::string_view word)
{
  if (text.size() < word.size())
    return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    const char a = text[i] >= 'a' && text[i] <= 'z' ? static_cast<char>(text[i] - 32) : text[i];
    const char b = word[i] >= 'a' && word[i] <= 'z' ? static_cast<char>(word[i] - 32) : word[i];
    if (a != b)
      return false;
  }
  return true;
}

// Walks the characters of `text` that stand outside literals (quotes
// escaped by a backslash in C and C++, doubled in the other languages):
// `visit(position, character, depth)` gets the bracket depth before the
// character and returns true to stop there. Returns where it stopped, or npos.
template <class Visit> std::size_t ptu_scan_outside_literals(std::string_view text, Visit visit)
{
  const bool c_rules = ptu_lang() == LANG_C || ptu_lang() == LANG_CPP;
  char quote = 0;
  int depth = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quote != 0) {
      if (c_rules && c == '\\' && i + 1 < text.size())
        ++i;
      else if (c == quote)
        quote = 0;
      continue;
    }
    if (c == '"' || c == '\'') {
      quote = c;
      continue;
    }
    if (visit(i, c, depth))
      return i;
    if (c == '(' || c == '[' || c == '{')
      ++depth;
    else if (c == ')' || c == ']' || c == '}')
      --depth;
  }
  return std::string_view::npos;
}

// The parts of a text between its commas outside brackets and literals.
inline std::vector<std::string> ptu_split_commas(std::string_view text)
{
  std::vector<std::string> parts;
  std::size_t start = 0;
  ptu_scan_outside_literals(text, [&](std::size_t i, char c, int depth) {
    if (c == ',' && depth == 0) {
      parts.emplace_back(text.substr(start, i - start));
      start = i + 1;
    }
    return false;
  });
  parts.emplace_back(text.substr(start));
  return parts;
}
