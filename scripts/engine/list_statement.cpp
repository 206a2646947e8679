// The LIST statement: a list object of the code under test is filled with
// its INIT items before the call and compared item by item with its EV
// items after it; one N record describes it.
#include "scripts/engine/statements.h"

#include "scripts/engine/diag.h"
#include "scripts/engine/engine.h"
#include "scripts/engine/reader.h"
#include "scripts/engine/scripts.h"
#include "scripts/engine/tdc.h"
#include "scripts/engine/texts.h"
#include "scripts/engine/variables.h"
#include "scripts/engine/vocab.h"

namespace {

const PtuVariableTexts& texts() { return *ptu_flavour().harness->variables; }

void expected(const char* what) { ptu_error("SYNTAXERO", what); }

// The state of a scan over literals: double-quoted strings and character
// literals with backslash escapes.
struct LiteralScan {
  bool in_string = false;
  bool in_char = false;
  // Advances over text[i]; true when the character stands outside literals.
  bool outside(const std::string& text, std::size_t i)
  {
    const char c = text[i];
    const bool escaped = i > 0 && text[i - 1] == '\\';
    if (c == '"' && !in_char && !escaped) {
      in_string = !in_string;
      return false;
    }
    if (c == '\'' && !in_string && !escaped) {
      in_char = !in_char;
      return false;
    }
    return !in_string && !in_char;
  }
  // Reports an unterminated literal; true when there was none.
  bool closed() const
  {
    if (in_string)
      expected("\"");
    else if (in_char)
      expected("'");
    return !in_string && !in_char;
  }
};

// Splits an item list at its top-level commas (SYNTAXERO for unbalanced
// literals and brackets; the items are given all the same).
std::vector<std::string> top_level_items(const std::string& text)
{
  std::vector<std::string> items;
  LiteralScan scan;
  int depth = 0;
  std::string item;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (scan.outside(text, i)) {
      if (c == '(' || c == '[' || c == '{') {
        ++depth;
      } else if (c == ')' || c == ']' || c == '}') {
        --depth;
      } else if (c == ',' && depth == 0) {
        items.push_back(item);
        item.clear();
        continue;
      }
    }
    item += c;
  }
  items.push_back(item);
  if (scan.closed()) {
    if (depth > 0)
      expected("},],)");
    else if (depth < 0)
      expected("{,[,(");
  }
  return items;
}

// An item of only white space is SYNTAXERO "expression".
bool present(const std::string& item)
{
  if (item.find_first_not_of(" \t\n\r") != std::string::npos)
    return true;
  expected("expression");
  return false;
}

// The item as shown in messages of the runtime: no quotes, escapes or line ends.
std::string display_copy(const std::string& item)
{
  std::string d = item;
  for (char& c : d)
    if (c == '\t' || c == '\n' || c == '\r' || c == '"' || c == '\'' || c == '\\')
      c = ' ';
  return d;
}

enum ClauseKind { NO_CLAUSE, INIT_CLAUSE, EV_CLAUSE };

// The clause that a keyword starting at `at` opens.
ClauseKind clause_at(const std::string& text, std::size_t at, std::size_t& after)
{
  auto upper = [&](std::size_t i) {
    return i < text.size() ? static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])))
                           : '\0';
  };
  auto ends = [&](std::size_t i) { return i < text.size() && (text[i] == '=' || text[i] == ' '); };
  if (ptu_starts_nocase(std::string_view(text).substr(at), "INIT") && ends(at + 4)) {
    after = at + 4;
    return INIT_CLAUSE;
  }
  if ((upper(at) == 'E' || upper(at) == 'V') && (upper(at + 1) == 'A' || upper(at + 1) == 'V') &&
      ends(at + 2)) {
    after = at + 2;
    return EV_CLAUSE;
  }
  return NO_CLAUSE;
}

}  // namespace

void ptu_list(const std::string& operand)
{
  StatementState& st = ptu_state();
  if (!ptu_generation_active())
    return;
  if (!st.element_open) {
    ptu_warning("MOTCLEABS", ptu_word(W_ELEMENT, ptu_script_language()));
    return;
  }
  std::string text = operand;
  for (char& c : text)
    if (c == '\t' || c == '\n' || c == '\r')
      c = ' ';

  // The clauses: where each starts (its cut) and where its text begins.
  struct Clause {
    ClauseKind kind;
    std::size_t cut;
    std::size_t text;
  };
  std::vector<Clause> clauses;
  LiteralScan scan;
  int depth = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (!scan.outside(text, i))
      continue;
    if (c == '{') {
      if (depth++ == 0)
        text[i] = ' ';
      continue;
    }
    if (c == '}') {
      if (--depth == 0)
        text[i] = ' ';
      continue;
    }
    if (depth != 0 || (c != ',' && c != ' '))
      continue;
    std::size_t after = 0;
    const ClauseKind kind = clause_at(text, i + 1, after);
    if (kind == NO_CLAUSE)
      continue;
    while (after < text.size() && text[after] == ' ')
      ++after;
    if (after >= text.size() || text[after] != '=') {
      expected("=");
      return;
    }
    clauses.push_back({kind, i, after + 1});
    i = after;
  }
  if (!scan.closed())
    return;
  if (depth != 0) {
    expected(depth > 0 ? "}" : "{");
    return;
  }

  std::string name = text;
  std::string init, ev;
  bool has_init = false, has_ev = false;
  if (!clauses.empty()) {
    name = ptu_trim(text.substr(0, clauses.front().cut));
    if (name.empty() || name.back() != ',') {
      expected(",");
      return;
    }
    name = ptu_trim(name.substr(0, name.size() - 1));
  }
  for (std::size_t k = 0; k < clauses.size(); ++k) {
    const std::size_t end = k + 1 < clauses.size() ? clauses[k + 1].cut : text.size();
    std::string value = ptu_trim(text.substr(clauses[k].text, end - clauses[k].text));
    if (clauses[k].kind == INIT_CLAUSE) {
      if (!value.empty() && value.back() == ',')
        value = ptu_trim(value.substr(0, value.size() - 1));
      init = value;
      has_init = true;
    } else {
      ev = value;
      has_ev = true;
    }
  }
  if (!has_init) {
    expected("INIT");
    return;
  }
  if (!has_ev) {
    expected(ptu_script_language() == 2 ? "EV" : "VA");
    return;
  }
  if (name.empty()) {
    expected("identifier");
    return;
  }

  const std::string number = std::to_string(ptu_item_number());
  st.element_has_content = true;
  const bool init_code = !init.empty() && init[0] != '=';
  const bool ev_code = !ev.empty() && ev[0] != '=';
  if (init_code) {
    texts().list_clear(name, false);
    const std::vector<std::string> items = top_level_items(init);
    for (auto item = items.rbegin(); item != items.rend(); ++item)
      if (present(*item))
        texts().list_insert(name, *item);
  }
  ptu_emit_mode(MODE_TABLE, true, ptu_item_number());
  std::size_t count = 0;
  if (ev_code) {
    const std::vector<std::string> items = top_level_items(ev);
    for (const std::string& item : items)
      if (present(item))
        texts().list_check_item(name, item, display_copy(item), number);
    texts().list_check_rest(name, number);
    texts().list_clear(name, true);
    count = items.size();
  }
  ptu_emit_mode(MODE_TABLE, false, ptu_item_number());
  ptu_tdc_write("E12 " + std::to_string(ptu_script_file_index()) + " " +
                std::to_string(ptu_current_line()));
  ptu_tdc_write("N" + number + " " + name + "[1.." + std::to_string(count) + "]" +
                " RA=FORM=CD32" + ", INIT=" + (init_code ? "{" + init + "}" : " ") +
                ", VA=" + (ev_code ? "{" + ev + "}" : " "));
  ptu_next_item();
}
