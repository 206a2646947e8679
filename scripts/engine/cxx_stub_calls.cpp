// STUB statements of C++ scripts: the calls a stub is to receive in a test,
// read against the stub's parameters and turned into variable statements
// on its data arrays (inputs expected, outputs and return values given,
// the number of calls checked).
#include "analysis/cxx/cxxtypes.h"
#include "scripts/engine/cxx_typing.h"
#include "scripts/engine/cxx_analysis.h"
#include "scripts/engine/cxx_stubs.h"
#include "scripts/engine/diag.h"
#include "scripts/engine/reader.h"
#include "scripts/engine/statements.h"
#include "scripts/engine/texts.h"
#include "scripts/engine/variables.h"
#include "scripts/engine/vocab.h"

namespace {

// One value of a call: the designator of a stub data object, the value to
// give and the value to expect (empty for none), the call number (0: the
// call counter).
struct CallValue {
  std::string designator;
  std::string give;
  std::string expect;
  int call = 0;
  bool array = false;  // marks of the zero value of the element type
  bool structure = false;
};

std::string squeezed(const std::string& text)
{
  std::string out;
  str_squeeze_blanks(text, out, LANG_CPP);
  return ptu_trim(out);
}

// "(" inner ")" rest: false when the text does not open with a parenthesis
// that closes.
bool split_parenthesized(const std::string& text, std::string& inner, std::string& rest)
{
  if (text.empty() || text[0] != '(')
    return false;
  const std::size_t close = ptu_scan_outside_literals(text, [](std::size_t, char c, int depth) {
    return (c == ')' || c == ']' || c == '}') && depth == 1;
  });
  if (close == std::string::npos)
    return false;
  inner = text.substr(1, close - 1);
  rest = ptu_trim(text.substr(close + 1));
  return true;
}

bool ends_with_others(const std::string& designation)
{
  if (designation.size() < 8)
    return false;
  const char before = designation[designation.size() - 7];
  if (before != ' ' && before != '\t')
    return false;
  std::string tail = designation.substr(designation.size() - 6);
  str_to_lower(tail);
  return tail == "others";
}

std::size_t values_needed(const StubRecord& r)
{
  std::size_t n = 0;
  for (const StubParam& p : r.params)
    n += p.no_value || p.mode == 6 ? 0 : 1;
  return n;
}

// How well the values of a call fit the parameters of a record: 0 each
// value of the class of its parameter (integer, real, string), 1 some
// other, 2 a count of values the record cannot take.
int fit(const StubRecord& r, const std::vector<std::string>& values)
{
  if (values_needed(r) != values.size())
    return 2;
  int worst = 0;
  std::size_t next = 0;
  for (const StubParam& p : r.params) {
    if (p.no_value || p.mode == 6)
      continue;
    std::string value = values[next++];
    std::string inner, rest;
    if (p.mode == 4 && split_parenthesized(value, inner, rest))
      value = ptu_split_commas(inner).front();
    CxxExprNode* tree = ptu_parse_script_expr(value);
    const int cls = ptu_expr_value_class(tree);
    ptu_expr_release(tree);
    const char kind = p.type_word.empty() ? 'i' : p.type_word[0];
    const bool real = kind == 'd' || kind == 'f' || kind == 'l';
    const bool text = kind == 's';
    const bool exact = (cls == 2 && !real && !text) || (cls == 3 && real) || (cls == 4 && text);
    if (!exact)
      worst = 1;
  }
  return worst;
}

// The record of the statement: its stub name (any when empty) and
// designation; among overloads the one whose parameters the values of the
// first call fit best (the first of equal ones).
const StubRecord* select(const std::string& stub_name, const std::string& designation,
                         const std::string& selection)
{
  std::vector<std::string> values;
  if (!ptu_trim(selection).empty())
    for (const std::string& v : ptu_split_commas(selection))
      values.push_back(ptu_trim(v));
  const StubRecord* best = nullptr;
  const StubRecord* first = nullptr;
  int best_fit = 3;
  for (const StubRecord& r : ptu_stub_records()) {
    if ((!stub_name.empty() && r.stub_name != stub_name) || squeezed(r.qualified) != designation)
      continue;
    if (first == nullptr)
      first = &r;
    const int f = fit(r, values);
    if (f < best_fit) {
      best = &r;
      best_fit = f;
    }
  }
  return best_fit < 2 ? best : first;
}

// Reads the call descriptions; false after a warning that refuses the statement.
bool read_calls(const std::string& calls, const StubRecord& r, bool count_check,
                std::vector<CallValue>& values)
{
  int count = 0;
  for (const std::string& raw : ptu_split_commas(calls)) {
    const std::string description = ptu_trim(raw);
    ++count;
    // A call beyond the capacity would address elements past the end of the
    // stub's arrays: the statement is refused.
    if (r.capacity > 0 && count > r.capacity) {
      ptu_error("NBAPPMUET", r.stub_name);
      return false;
    }
    std::string inner, ret;
    if (!split_parenthesized(description, inner, ret)) {
      ptu_warning("NBVALMUET", description);
      continue;
    }
    std::vector<std::string> given;
    if (!ptu_trim(inner).empty())
      for (const std::string& v : ptu_split_commas(inner))
        given.push_back(ptu_trim(v));
    std::size_t next = 0;
    if (!given.empty()) {
      for (const StubParam& p : r.params) {
        if (p.no_value || p.mode == 6)
          continue;
        if (next >= given.size()) {
          ptu_warning("NBVALMUET", r.qualified);
          return false;
        }
        const std::string& value = given[next++];
        if (value.empty()) {
          ptu_warning("VALOMIPAR", p.name);
          return false;
        }
        const std::string in = r.prefix + p.name + "_in";
        const std::string out = r.prefix + p.name + "_out";
        if (p.mode == 0) {
          if (p.in_array)
            values.push_back({in, "", value, count, p.zero_array, p.zero_structure});
        } else if (p.mode == 2) {
          values.push_back({out, value, "", count, p.zero_array, p.zero_structure});
        } else {
          std::string pair, after;
          std::vector<std::string> parts;
          if (split_parenthesized(value, pair, after) && after.empty())
            parts = ptu_split_commas(pair);
          if (parts.size() != 2) {
            ptu_warning("VALOMIPAR", p.name);
            return false;
          }
          values.push_back({in, "", ptu_trim(parts[0]), count, p.zero_array, p.zero_structure});
          values.push_back({out, ptu_trim(parts[1]), "", count, p.zero_array, p.zero_structure});
        }
      }
      if (next < given.size()) {
        ptu_warning("NBVALMUET", r.qualified);
        return false;
      }
    } else {
      for (const StubParam& p : r.params) {
        if (p.mode == 6)
          continue;
        if (!p.no_value) {
          ptu_warning("VALOMIMUE", r.qualified);
          return false;
        }
        break;
      }
    }
    if (ret.empty() == r.returns) {
      ptu_warning("VALRETMUE", ret);
      return false;
    }
    if (r.returns)
      values.push_back({r.prefix + "ret", ret, "", count, false, false});
  }
  values.push_back({r.prefix + "indice", "0", count_check ? std::to_string(count) : "=", 0, false, false});
  return true;
}

void write_statements(const std::vector<CallValue>& values)
{
  for (const CallValue& v : values) {
    std::string text = v.call == 0 ? v.designator
                                   : v.designator + "[" + std::to_string(v.call - 1) + "]";
    if (!v.give.empty() && !v.expect.empty())
      text += ", init = " + v.give + ", va =" + v.expect;
    else if (!v.give.empty())
      text += ", init = " + v.give + ", va ==";
    else
      text += ", init ==, va =" + v.expect;
    ptu_var_statement(text, v.call != 0 && v.array, v.call != 0 && v.structure, v.expect.empty());
  }
}

}  // namespace

void ptu_cxx_stub(const std::string& operand)
{
  StatementState& st = ptu_state();
  if (!st.element_open && !st.environment_open && ptu_generation_active()) {
    ptu_element();
    ptu_warning("MOTCLEABS", ptu_word(W_ELEMENT, ptu_script_language()));
  }
  if (!ptu_generation_active())
    return;
  std::string text;
  str_tabs_to_blanks(operand, text, 0);
  text = ptu_trim(text);
  const std::size_t paren = text.find('(');
  if (text.empty() || paren == std::string::npos) {
    ptu_warning("STXMETAIN", ptu_word(W_STUB, ptu_script_language()));
    return;
  }
  const std::string head = text.substr(0, paren);
  std::string calls = text.substr(paren);
  const std::size_t dot = head.find('.');
  const std::string stub_name = dot == std::string::npos ? std::string() : squeezed(head.substr(0, dot));
  std::string designation = squeezed(dot == std::string::npos ? head : head.substr(dot + 1));

  bool count_check = true;
  if (designation.size() >= 2 && designation.compare(designation.size() - 2, 2, "=>") == 0) {
    designation = ptu_trim(designation.substr(0, designation.size() - 2));
    if (ends_with_others(designation)) {
      designation = ptu_trim(designation.substr(0, designation.size() - 7));
      count_check = false;
    }
  }
  calls = ptu_trim(squeezed(ptu_expand_script_text(calls)));
  designation = squeezed(ptu_expand_script_text(designation));

  std::string first, rest, selection, after;
  ptu_split_comma(calls, first, rest);
  if (!split_parenthesized(ptu_trim(first), selection, after))
    selection.clear();
  const StubRecord* record = select(stub_name, designation, selection);
  if (record == nullptr) {
    ptu_warning("MUETUNDEF", designation);
    return;
  }
  std::vector<CallValue> values;
  if (read_calls(calls, *record, count_check, values))
    write_statements(values);
  st.element_has_content = true;
}
