// Initialisations, checks and description records of tested variables
// under analysis: value texts are C expressions put in normal form, array
// dimensions become loops over I1, I2 ... with list values fitted to them,
// and every element gets its V record (or the table its A record).
#include "scripts/c/variables.h"

#include "analysis/c/cana_expr.h"
#include "analysis/c/cana_types.h"
#include "foundation/textlib.h"
#include "scripts/c/analysis.h"
#include "scripts/c/emit.h"
#include "scripts/c/expressions.h"
#include "scripts/c/typing.h"
#include "scripts/engine/diag.h"
#include "scripts/engine/engine.h"
#include "scripts/engine/reader.h"
#include "scripts/engine/scripts.h"
#include "scripts/engine/settings.h"
#include "scripts/engine/statements.h"
#include "scripts/engine/tdc.h"
#include "scripts/engine/texts.h"
#include "scripts/engine/variables.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <vector>

namespace {

std::string n(int value) { return std::to_string(value); }

bool learned(const TestedVariable& v) { return !v.learned.empty() && ptu_settings().learn; }

void undefine_values()
{
  for (const char* name : {"VA", "va", "INIT", "init"})
    ptu_undefine_macro(name);
}

bool is_constant_class(int expression_class)
{
  return expression_class == 2 || expression_class == 3 || expression_class == 4;
}

int expression_class(const std::string& text)
{
  CanaExprNode* tree = ptuc_parse_c_expr_quiet(text);
  const int c = ptuc_expr_value_class(tree);
  cana_expr_free(&tree);
  return c;
}

bool has_range_from(const VarStatement& s, std::size_t at)
{
  for (std::size_t i = at; i < s.parts.size(); ++i)
    if (s.parts[i].has_range)
      return true;
  return false;
}

// The bounds of one dimension, parsed.
struct Bounds {
  std::string low, high;  // normal forms
  int low_class = 18, high_class = 18;
  bool known = false;     // both integer or both character constants
  int first = 0, last = 0;
  int direction = 1;
  int size = 1;
  bool character = false;
};

// The code of a one-character constant ('a'); false for anything else.
bool character_code(const std::string& text, int& code)
{
  if (text.size() == 3 && text.front() == '\'' && text.back() == '\'') {
    code = static_cast<unsigned char>(text[1]);
    return true;
  }
  CanaExprNode* tree = ptuc_parse_c_expr_quiet(text);
  const bool single = tree != nullptr && tree->kind == CANA_EXPR_INT && tree->charFlag &&
                      text.size() > 2 && text.front() == '\'';
  if (single)
    code = ptuc_eval_const_expr(tree);
  cana_expr_free(&tree);
  return single;
}

const char* char_string_words() { return ptu_script_language() == 2 ? "CHAR , STRING" : "CAR , CHAINE"; }

// Reads the bounds of a ranged part; false after TYPESMISM or OVERFLOW.
bool read_bounds(const RangePart& part, Bounds& b)
{
  b.low = ptu_preprocessed_text(part.low);
  b.high = ptu_preprocessed_text(part.high);
  if (b.low.empty() || b.high.empty() || !ptuc_normal_form(b.low) || !ptuc_normal_form(b.high))
    return false;
  b.low_class = expression_class(b.low);
  b.high_class = expression_class(b.high);
  if (b.low_class == 2 && b.high_class == 2) {
    CanaExprNode* low = ptuc_parse_c_expr_quiet(b.low);
    CanaExprNode* high = ptuc_parse_c_expr_quiet(b.high);
    b.first = ptuc_eval_const_expr(low);
    b.last = ptuc_eval_const_expr(high);
    cana_expr_free(&low);
    cana_expr_free(&high);
    b.known = true;
  } else if (b.low_class == 4 && b.high_class == 4) {
    if (!character_code(b.low, b.first) || !character_code(b.high, b.last)) {
      ptu_error("TYPESMISM", char_string_words());
      return false;
    }
    b.known = true;
    b.character = true;
  }
  if (b.known) {
    b.direction = b.last < b.first ? -1 : 1;
    // A range of more elements than an int counts cannot be generated.
    const long long size = std::llabs(static_cast<long long>(b.last) - b.first) + 1;
    if (size > INT_MAX) {
      ptu_error("OVERFLOW", part.low + ".." + part.high);
      return false;
    }
    b.size = static_cast<int>(size);
  }
  return true;
}

// The generic analyser's name of an expression class, for the messages.
const char* class_word(int expression_class)
{
  switch (expression_class) {
    case 1: return "IDENTIFIER";
    case 2: return "INTEGER_CST";
    case 3: return "REAL_CST";
    case 4: return "STRING_CST";
    default: return "IRREDUCTIBLE_EXPRESSION";
  }
}

// The dimensions of the ranged parts from `at` on, for fitting list values.
class Dimensions {
public:
  Dimensions(const VarStatement& s, std::size_t at)
  {
    for (std::size_t i = at; i < s.parts.size(); ++i) {
      if (!s.parts[i].has_range)
        continue;
      CanaExprDimension d{ptuc_parse_c_expr_quiet(ptu_preprocessed_text(s.parts[i].low)),
                          ptuc_parse_c_expr_quiet(ptu_preprocessed_text(s.parts[i].high)), nullptr};
      m_dims.push_back(d);
    }
    for (std::size_t i = 0; i + 1 < m_dims.size(); ++i)
      m_dims[i].next = &m_dims[i + 1];
  }
  Dimensions(const Dimensions&) = delete;
  Dimensions& operator=(const Dimensions&) = delete;
  ~Dimensions()
  {
    for (CanaExprDimension& d : m_dims) {
      cana_expr_free(&d.low);
      cana_expr_free(&d.high);
    }
  }
  // A value fitted to the dimensions: a list becomes the selection of the
  // element of the loop indices from I<depth> on.
  void fit(std::string& text, int depth) const
  {
    if (text.empty() || m_dims.empty())
      return;
    CanaExprNode* tree = ptuc_parse_c_expr(text);
    if (tree == nullptr)
      return;
    int level = depth;
    const bool located = ptu_current_line() >= 0;
    cana_array_initializer(&tree, &m_dims.front(), &level, 0,
                           located ? ptu_current_file().c_str() : "", located ? ptu_current_line() : 0, 0);
    cxx_set_message_callback(ptu_analyser_callback());
    text.clear();
    cana_print_expression(tree, text);
    cana_expr_free(&tree);
  }

private:
  std::vector<CanaExprDimension> m_dims;
};

// --- Fit of strings into their arrays. ---

// The number of characters of a C string literal's text (escapes count one).
int literal_length(const std::string& literal)
{
  int length = 0;
  for (std::size_t i = 1; i + 1 < literal.size(); ++i) {
    ++length;
    if (literal[i] != '\\' || i + 2 >= literal.size())
      continue;
    ++i;
    if (literal[i] >= '0' && literal[i] <= '7') {
      for (int k = 0; k < 2 && i + 2 < literal.size() && literal[i + 1] >= '0' && literal[i + 1] <= '7'; ++k)
        ++i;
    } else if (literal[i] == 'x') {
      while (i + 2 < literal.size() && std::isxdigit(static_cast<unsigned char>(literal[i + 1])))
        ++i;
    }
  }
  return length;
}

// The longest string literal of a value tree, or -1.
int longest_literal(const CanaExprNode* tree)
{
  if (tree == nullptr)
    return -1;
  int longest = -1;
  if (tree->kind == CANA_EXPR_STRING) {
    std::string text;
    cana_print_expression(tree, text);
    longest = literal_length(text);
  }
  for (const CanaExprNode* child : {tree->a, tree->b, tree->c})
    longest = std::max(longest, longest_literal(child));
  for (const CanaExprNode* item : tree->items)
    longest = std::max(longest, longest_literal(item));
  return longest;
}

// The number of characters an array of characters holds, or -1 when the
// element is no such array or its dimension is not a constant.
int character_capacity(const std::string& element)
{
  CanaExprNode* tree = ptuc_parse_c_expr_quiet(element);
  CanaTypeDesc* t = ctype_strip(ptuc_expr_type_quiet(tree));
  cana_expr_free(&tree);
  if (t == nullptr || t->kind != CANA_ARRAY || t->data == nullptr || !cana_type_is_char_string(t) ||
      t->arrayData()->dimText == nullptr)
    return -1;
  CanaExprNode* dimension = ptuc_parse_c_expr_quiet(t->arrayData()->dimText);
  const int capacity = dimension != nullptr && dimension->kind == CANA_EXPR_INT
                           ? ptuc_eval_const_expr(dimension)
                           : -1;
  cana_expr_free(&dimension);
  return capacity;
}

// A string value copied into an array of characters must fit with its
// terminating null character; false after NBVALINCO.
bool string_fits(const std::string& element, const std::string& value)
{
  if (value.empty())
    return true;
  const int capacity = character_capacity(element);
  if (capacity < 0)
    return true;
  std::string expanded = ptu_preprocessed_text(value);
  CanaExprNode* tree = ptuc_parse_c_expr_quiet(expanded.empty() ? value : expanded);
  const int longest = longest_literal(tree);
  cana_expr_free(&tree);
  if (longest < capacity)
    return true;
  ptu_error("NBVALINCO", value);
  return false;
}

// --- Checks of one element. ---

bool gen_scalar(const std::string& written, TestedVariable v, int number, const std::string& offset,
                bool array_mode)
{
  const int errors = ptu_error_count();
  std::string element = ptu_preprocessed_text(written);
  if (element.empty() || !ptuc_normal_form(element))
    return false;
  std::string scratch;
  bool ok = true;
  // The current value of a dynamic list stands as its lookup was written.
  if (!(v.init_absent && v.init.empty()))
    ok = ptuc_prepare_value(v.init_given, v.init, v, "INIT", scratch, !v.init_prepared) && ok;
  if (!(v.ev_shown && v.ev.empty()))
    ok = ptuc_prepare_value(v.ev_given, v.ev, v, "VA", scratch, !v.ev_prepared) && ok;
  ok = ptuc_prepare_value(v.delta_kind != 0, v.delta, v, "DELTA", scratch, true) && ok;
  ok = ptuc_prepare_value(v.min_given, v.min, v, "MIN", scratch, true) && ok;
  ok = ptuc_prepare_value(v.max_given, v.max, v, "MAX", scratch, true) && ok;
  if (ok && v.type_class == 4 && v.init_given && !v.init_absent)
    ok = string_fits(element, v.init);
  if (ok) {
    if (v.delta_kind != 0) {
      const std::string d = v.delta;
      v.delta = d + ">=0?" + d + ":-(" + d + ")";
      ok = ptuc_normal_form(v.delta);
    }
    const bool any_bound = !(v.ev_shown && v.ev.empty());
    auto bound = [&](bool given, std::string& text, const char* sign) {
      if (given || !v.ev_given)
        return;
      text = v.delta_kind != 0 ? "(" + v.ev + ")" + sign + "(" + v.delta + ")" : v.ev;
      if (v.delta_kind != 0)
        ok = ptuc_normal_form(text) && ok;
    };
    bound(v.min_given, v.min, " - ");
    bound(v.max_given, v.max, " + ");
    bool bounds_not_constant = true;
    if (any_bound)
      bounds_not_constant =
          !is_constant_class(expression_class(v.min)) || !is_constant_class(expression_class(v.max));
    bool init_not_constant = false;
    if (v.init_given && !v.init_absent && !array_mode)
      init_not_constant = !is_constant_class(expression_class(v.init));
    if (ok) {
      CheckedVariable c;
      c.type_class = v.type_class;
      c.type_word = v.type_code;
      c.type_code = v.type_word;
      c.display_format = v.display_format;
      c.ev_shown = v.ev_shown;
      c.init_absent = v.init_absent;
      ptuc_emit_scalar(element, v.init, any_bound ? v.min : "", any_bound ? v.max : "", c, number,
                       offset, init_not_constant, bounds_not_constant);
    }
  }
  undefine_values();
  // A check the script asks for that cannot be written fails the run.
  if (!ok && ptu_error_count() == errors)
    ptu_error("TYPEINCOM", element);
  return ok;
}

// The dynamic lists of a variable, once at the innermost element: each
// value text becomes the lookup of the list's current value. False when a
// list was refused; `usable` tells whether the texts were all replaced.
bool dynamic_lists(TestedVariable& v, bool& usable)
{
  bool ok = true;
  usable = true;
  if (v.init_in) {
    const std::string before = v.init;
    ok = (v.init_selector.empty() ? ptuc_gen_init_in(v) : ptuc_gen_string_list(v)) && ok;
    usable = usable && v.init != before;
    v.init_in = false;
    v.init_prepared = true;
  }
  if (v.init_from) {
    const std::string before = v.init;
    ok = ptuc_gen_init_from(v) && ok;
    usable = usable && v.init != before;
    v.init_from = false;
    v.init_prepared = true;
  }
  if (v.ev_in) {
    const std::string before = v.ev;
    ok = ptuc_gen_va_in(v) && ok;
    usable = usable && v.ev != before;
    v.ev_in = false;
    v.ev_prepared = true;
  }
  return ok;
}

// --- Description records. ---

// The INIT part and the expected part of a V or A record.
bool record_parts(TestedVariable& v, std::string& init_part, std::string& expected)
{
  bool ok = true;
  if (v.init_in) {
    ok = ptuc_describe_value_list(v.init, v, "INIT", init_part);
  } else if (v.init_from) {
    ok = ptuc_describe_init_from(v.init, v, "INIT=FROM", init_part);
  } else if (v.init_given && !v.init_absent) {
    ok = ptuc_prepare_value(true, v.init, v, "INIT", init_part, false);
  } else if (v.init_absent && !v.init.empty()) {
    std::string scratch;
    ok = ptuc_prepare_value(true, v.init, v, "INIT", scratch, false);
    init_part = " INIT=? " + v.init + ",";
  } else {
    init_part = "INIT=? ,";
  }
  std::string scratch;
  if (v.ev_in) {
    ok = ptuc_describe_value_list(v.ev, v, "VA", scratch) && ok;
  } else if (!(v.ev_shown && v.ev.empty())) {
    ok = ptuc_prepare_value(v.ev_given, v.ev, v, "VA", scratch, false) && ok;
    if (v.ev_shown)
      v.ev = "? " + v.ev;
  } else {
    v.ev = "? " + (v.learned_known ? v.learned : std::string());
  }
  ok = ptuc_prepare_value(v.delta_kind != 0, v.delta, v, "DELTA", scratch, false) && ok;
  ok = ptuc_prepare_value(v.min_given, v.min, v, "MIN", scratch, false) && ok;
  ok = ptuc_prepare_value(v.max_given, v.max, v, "MAX", scratch, false) && ok;
  expected = ptu_expected_part(v);
  return ok;
}

void describe_scalar(const std::string& written, TestedVariable v)
{
  const int errors = ptu_error_count();
  std::string element = ptu_preprocessed_text(written);
  if (!element.empty() && ptuc_normal_form(element)) {
    std::string init_part, expected;
    if (record_parts(v, init_part, expected)) {
      ptu_write_value_record(element, v, init_part, expected);
    } else if (ptu_error_count() == errors) {
      ptu_error("TYPEINCOM", element);
    }
  }
  undefine_values();
  ptu_next_item();
}

// The k-th item of a bracketed list ("[" "]" or "{" "}"); a text that is no
// list is its own item. False when the list is shorter.
bool list_item(const std::string& text, int k, std::string& item)
{
  const std::string t = ptu_trim(text);
  const bool list = t.size() >= 2 && ((t.front() == '[' && t.back() == ']') ||
                                      (t.front() == '{' && t.back() == '}'));
  if (!list) {
    item = t;
    return true;
  }
  const std::vector<std::string> items = ptu_split_commas(t.substr(1, t.size() - 2));
  if (k < 1 || k > static_cast<int>(items.size()))
    return false;
  item = ptu_trim(items[static_cast<std::size_t>(k - 1)]);
  return true;
}

// The k-th items of the lists inside a list of values (INIT IN, VA IN).
bool distribute_list(std::string& text, int k, const char* code)
{
  const std::string t = ptu_trim(text);
  const bool list = t.size() >= 2 && ((t.front() == '[' && t.back() == ']') ||
                                      (t.front() == '{' && t.back() == '}'));
  if (!list) {
    ptu_error(code, t);
    return false;
  }
  std::string rebuilt = "[";
  for (const std::string& raw : ptu_split_commas(t.substr(1, t.size() - 2))) {
    std::string item;
    if (!list_item(raw, k, item)) {
      ptu_error("LISTEINVA", raw);
      return false;
    }
    rebuilt += item + ",";
  }
  rebuilt.back() = ']';
  text = rebuilt.size() > 1 ? rebuilt : "[]";
  return true;
}

}  // namespace

// --- Generation of one variable. ---

bool ptuc_gen_var(const VarStatement& statement, std::size_t at, const std::string& prefix,
                  int number, const std::string& offset, int& count, int depth, bool array_mode)
{
  VarStatement copy = statement;
  TestedVariable& v = copy.var;
  count = 0;
  if (at >= copy.parts.size())
    return false;
  bool ok = true;
  if (!has_range_from(copy, at)) {
    const std::string element = prefix + copy.parts[at].text;
    if (v.type_class == 4 && v.init_in && !string_fits(element, v.init))
      return false;
    bool usable = true;
    ok = dynamic_lists(v, usable);
    if (!usable)
      return false;
    count = 1;
    return gen_scalar(element, v, number, offset, array_mode) && ok;
  }
  const RangePart& part = copy.parts[at];
  Bounds b;
  if (!read_bounds(part, b))
    return false;
  if (!b.known) {
    const bool character_with_integer =
        (b.low_class == 4 && b.high_class == 2) || (b.low_class == 2 && b.high_class == 4);
    if (!array_mode) {
      ptu_error("TAITABINC", part.text + "..]");
      return false;
    }
    if (character_with_integer) {
      ptu_error("TYPESMISM", std::string(class_word(b.low_class)) + " , " + class_word(b.high_class));
      return false;
    }
  }
  const std::string index = "I" + n(depth);
  if (learned(v))
    ptu_emit_mode(MODE_LEARNED, true, v.j_record);
  ptuc_emit_loop_open(b.low, b.high, b.direction, index, v.init_absent);
  {
    const Dimensions dims(copy, at);
    for (std::string* text : {&v.init, &v.ev, &v.min, &v.max, &v.delta}) {
      const bool list = text == &v.init ? v.init_in || v.init_from : v.ev_in;
      if (list || text->empty())
        continue;
      const std::string expanded = ptu_preprocessed_text(*text);
      if (!expanded.empty())
        *text = expanded;
      dims.fit(*text, depth);
    }
  }
  const std::string low = n(b.first);
  const std::string next_offset =
      array_mode       ? "0"
      : b.direction > 0 ? "((" + offset + ")*" + n(b.size) + ")+" + index + "-(" + low + ")"
                        : "((" + offset + ")*" + n(b.size) + ")-" + index + "+(" + low + ")";
  int inner = 0;
  ok = ptuc_gen_var(copy, at + 1, prefix + part.text + index, number, next_offset, inner, depth + 1,
                    array_mode) &&
       ok;
  // Tables of more elements than an int counts keep the largest count.
  count = static_cast<int>(std::min<long long>(INT_MAX, static_cast<long long>(inner) * b.size));
  ptuc_emit_loop_close(v.init_absent);
  if (array_mode && depth > 1)
    ptuc_emit_break(depth);
  if (learned(v))
    ptu_emit_mode(MODE_LEARNED, false, v.j_record);
  return ok;
}

void ptuc_describe_var(const VarStatement& statement, std::size_t at, const std::string& prefix,
                       int depth)
{
  if (at >= statement.parts.size())
    return;
  const RangePart& part = statement.parts[at];
  if (!part.has_range) {
    describe_scalar(prefix + part.text, statement.var);
    return;
  }
  Bounds b;
  if (!read_bounds(part, b))
    return;
  if (b.low_class != b.high_class) {
    ptu_error("TAITABINC", part.text + "..]");
    return;
  }
  if (!b.known) {
    ptu_error("TYPEBORNE", class_word(b.low_class));
    return;
  }
  const std::string macro = "IDRAVO" + n(depth);
  for (int value = b.first, k = 1;; value += b.direction, ++k) {
    const std::string image =
        b.character ? "'" + std::string(1, static_cast<char>(value)) + "'" : n(value);
    ptu_define_macro(macro, image);
    if (depth == 1)
      ptu_define_macro("IDRAVO", image);
    VarStatement e = statement;
    bool found = true;
    if (e.var.init_in)
      found = distribute_list(e.var.init, k, "LISTEINIT");
    if (e.var.ev_in)
      found = distribute_list(e.var.ev, k, "LISTEVAIN") && found;
    if (found)
      ptuc_describe_var(e, at + 1, prefix + part.text + macro, depth + 1);
    ptu_undefine_macro(macro);
    if (depth == 1)
      ptu_undefine_macro("IDRAVO");
    if (value == b.last)
      break;
  }
}

void ptuc_describe_whole_var(const VarStatement& statement, const std::string& designator)
{
  const int errors = ptu_error_count();
  TestedVariable v = statement.var;
  std::string init_part, expected;
  if (record_parts(v, init_part, expected))
    ptu_tdc_write_long("A" + n(ptu_item_number()) + " " + designator + " RA=" + ptu_display_form(v, false) +
                       "," + init_part + expected);
  else if (ptu_error_count() == errors)
    ptu_error("TYPEINCOM", designator);
  undefine_values();
  ptu_next_item();
}

void ptuc_generate_variable(const VarStatement& statement, const std::string& designator, bool table)
{
  const int errors = ptu_error_count();
  int count = 0;
  bool ok;
  if (table && ptu_has_range(statement.parts)) {
    const int number = ptu_item_number();
    ptu_emit_mode(MODE_TABLE, true, number);
    ok = ptuc_gen_var(statement, 0, "", number, "0", count, 1, true);
    ptu_emit_mode(MODE_TABLE, false, number);
    if (ok)
      ptuc_describe_whole_var(statement, designator);
  } else {
    ok = ptuc_gen_var(statement, 0, "", ptu_item_number(), "0", count, 1, false);
    if (ok && (!ptu_has_range(statement.parts) || ptu_elements_within_limit(count, designator, true)))
      ptuc_describe_var(statement, 0, "", 1);
  }
  // A check the script asks for never vanishes without an error.
  if (!ok && ptu_error_count() == errors)
    ptu_error("TYPEINCOM", designator);
}
