// Generation of the initialisations and checks of tested variables (the
// harness walks the index ranges in loops, or unrolls them when value lists
// are distributed over the elements) and their description records (V, A,
// R), without analysis of the code under test.
#include "scripts/engine/variables.h"
#include "scripts/engine/run_state.h"

#include "foundation/expr.h"
#include "foundation/files_lists.h"
#include "foundation/symtab.h"
#include "scripts/engine/diag.h"
#include "scripts/engine/engine.h"
#include "scripts/engine/reader.h"
#include "scripts/engine/scripts.h"
#include "scripts/engine/tdc.h"
#include "scripts/engine/texts.h"
#include "scripts/engine/vocab.h"
#include "scripts/engine/preprocessor.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <memory>

namespace {

const PtuVariableTexts& texts() { return *ptu_flavour().harness->variables; }
std::string n(int value) { return std::to_string(value); }

bool location_written;
// Elements the run has checked one by one so far.
long long elements_checked = 0;
[[maybe_unused]] const int run_state = ptu_run_state(location_written, elements_checked);
// A setting, not the run's state: it stays as set across runs.
long long elements_limit = kPtuMaxElementsOneByOne;

bool is_constant(const ExprValue& v)
{
  return v.cls == ExprClass::INTEGER_CST || v.cls == ExprClass::REAL_CST ||
         v.cls == ExprClass::STRING_CST;
}

// The loop variable of the dimension at `depth`.
std::string loop_variable(int depth, bool character)
{
  const int l = ptu_lang();
  if (l == LANG_ADA || l == LANG_C || l == LANG_CPP)
    return "I" + n(depth);
  return (character ? "CSELVIK" : "ISELVIK") + n(depth);
}

// The bounds of a dimension evaluated by the expression analyser.
struct Bounds {
  ExprValue low, high;
  bool integer = false;    // both integer constants
  bool character = false;  // both one-character constants
  int first = 0, last = 0; // their values (character codes)
  int direction = 1;
  int size = 1;
  std::string low_text, high_text;
};

bool one_character(const ExprValue& v) { return v.text.size() == 1; }

const char* char_string_word() { return ptu_word(W_CHAR_STRING, ptu_script_language()); }

// Evaluates the bounds of `part`; false when they cannot be evaluated.
bool evaluate_bounds(const RangePart& part, Bounds& b)
{
  if (!expr_parse(part.low, b.low, ptu_lang(), PROC_NONE, 0, TYPE_INCONNU, 0) ||
      !expr_parse(part.high, b.high, ptu_lang(), PROC_NONE, 0, TYPE_INCONNU, 0))
    return false;
  expr_value_text(b.low, ptu_lang(), PROC_NONE, TYPE_INCONNU, FMT_DECIMAL_DEF, 0, b.low_text);
  expr_value_text(b.high, ptu_lang(), PROC_NONE, TYPE_INCONNU, FMT_DECIMAL_DEF, 0, b.high_text);
  b.low_text = ptu_trim(b.low_text);
  b.high_text = ptu_trim(b.high_text);
  if (b.low.cls == ExprClass::INTEGER_CST && b.high.cls == ExprClass::INTEGER_CST) {
    b.integer = true;
    pint_to_int(b.first, b.low.integer);
    pint_to_int(b.last, b.high.integer);
  } else if (b.low.cls == ExprClass::STRING_CST && b.high.cls == ExprClass::STRING_CST &&
             one_character(b.low) && one_character(b.high)) {
    b.character = true;
    b.first = static_cast<unsigned char>(b.low.text[0]);
    b.last = static_cast<unsigned char>(b.high.text[0]);
  }
  b.direction = b.first <= b.last ? 1 : -1;
  // A range of more elements than an int counts cannot be generated.
  const long long size = std::llabs(static_cast<long long>(b.last) - b.first) + 1;
  if (size > INT_MAX) {
    ptu_error("OVERFLOW", part.low + ".." + part.high);
    return false;
  }
  b.size = static_cast<int>(size);
  return true;
}

// The bounds of a range of an analysed variable may name macros of the code.
RangePart analysed_part(const RangePart& part, const TestedVariable& v)
{
  if (!v.analysed)
    return part;
  RangePart expanded = part;
  expanded.low = ptu_expand_script_text(part.low);
  expanded.high = ptu_expand_script_text(part.high);
  return expanded;
}

// The value of an index: an integer, or a character.
ExprValue index_value(const Bounds& b, int value)
{
  if (b.character)
    return expr_text(ExprClass::STRING_CST, std::string(1, static_cast<char>(value)));
  Pint p;
  pint_from_int(p, value);
  return expr_integer(p);
}

// Enters the index names of a dimension (and "I" at depth 1) with `value`.
void define_index(const std::string& name, int depth, const ExprValue& value)
{
  symtab_define(name, 1, value, ptu_lang());
  if (depth == 1)
    symtab_define("I", 1, value, ptu_lang());
}

void remove_index(const std::string& name, int depth)
{
  symtab_remove(name, ptu_lang());
  if (depth == 1)
    symtab_remove("I", ptu_lang());
}

bool written_as_list(const std::string& text)
{
  const std::string t = ptu_trim(text);
  return t.size() >= 2 && t.front() == '[' && t.back() == ']';
}

// A list parsed for the items distributed over a dimension.
using ParsedList = std::unique_ptr<ListValue, void (*)(ListValue*)>;
ParsedList parse_list(const std::string& text)
{
  return ParsedList(list_parse(text, ptu_lang()), [](ListValue* l) { list_free(l); });
}

// The clauses whose lists are distributed over the elements of a dimension.
enum Clause { C_INIT, C_EV, C_MIN, C_MAX, C_DELTA };

std::string& clause_text(TestedVariable& v, Clause c)
{
  switch (c) {
    case C_INIT: return v.init;
    case C_EV: return v.ev;
    case C_MIN: return v.min;
    case C_MAX: return v.max;
    default: return v.delta;
  }
}

std::vector<Clause> distributed_clauses(const TestedVariable& v)
{
  std::vector<Clause> out;
  if (v.init_given && !v.init_in && !v.init_from && !v.init_prepared &&
      !(v.init_absent && v.init.empty()))
    out.push_back(C_INIT);
  if (v.ev_given && !v.ev_in && !v.ev_prepared && !(v.ev_shown && v.ev.empty()))
    out.push_back(C_EV);
  if (v.min_given)
    out.push_back(C_MIN);
  if (v.max_given)
    out.push_back(C_MAX);
  if (v.delta_kind != 0)
    out.push_back(C_DELTA);
  return out;
}

// The k-th items of the distributed clauses of `source` go to `target`
// (a text that is no list stays whole); false after ELEMLISTE.
bool choose_items(TestedVariable& target, TestedVariable& source, int k)
{
  bool ok = true;
  for (const Clause c : distributed_clauses(source)) {
    ParsedList list = parse_list(clause_text(source, c));
    std::string item;
    if (!list_item(list.get(), k, item))
      ok = false;
    clause_text(target, c) = item;
  }
  return ok;
}

// The clause texts that name a script constant take its value; true when
// one of them is then a list to distribute over the elements.
bool take_constants(TestedVariable& v)
{
  bool lists = false;
  for (const Clause c : distributed_clauses(v)) {
    std::string& text = clause_text(v, c);
    text = ptu_trim(ptu_constant_or_text(text));
    if (written_as_list(text))
      lists = true;
  }
  return lists;
}

// --- Checks of one element. ---

std::string value_image(const ExprValue& value, const TestedVariable& v)
{
  std::string text;
  expr_value_text(value, ptu_lang(), PROC_NONE, v.type_class, FMT_DECIMAL_DEF, v.size, text);
  return ptu_trim(text);
}

// MIN above MAX for values of one class (strings: neither less nor equal).
bool min_above_max(const ExprValue& min, const ExprValue& max)
{
  if (min.cls != max.cls)
    return false;
  switch (min.cls) {
    case ExprClass::INTEGER_CST: return pint_compare(min.integer, max.integer) > 0;
    case ExprClass::REAL_CST: return pfloat_compare(min.real, max.real) > 0;
    case ExprClass::STRING_CST: return min.text > max.text;
    default: return false;
  }
}

bool gen_element(const std::string& designator, TestedVariable v, int element,
                 const std::string& index, bool compressed)
{
  const int errors = ptu_error_count();
  ExprValue dv;
  std::string d;
  if (!expr_parse(designator, dv, ptu_lang(), PROC_NONE, 0, v.type_class, v.size) ||
      !expr_value_text(dv, ptu_lang(), PROC_NONE, v.type_class, FMT_DECIMAL_DEF, v.size, d))
    return false;
  d = ptu_trim(d);

  std::string line;
  ExprValue init, ev, delta, min, max;
  bool ok = true;
  // The current value of a dynamic list stands as it was written.
  auto prepared = [&](const char* name, const std::string& text, ExprValue& value) {
    value = expr_text(ExprClass::IRREDUCTIBLE_EXPRESSION, text);
    symtab_define(name, 1, value, ptu_lang());
  };
  if (v.init_prepared)
    prepared("INIT", v.init, init);
  else if (!(v.init_absent && v.init.empty()))
    ok = ptu_value_text(v.init_given, v.init, v, true, "INIT", line, false, true, &init) && ok;
  if (v.ev_prepared)
    prepared("VA", v.ev, ev);
  else if (!(v.ev_shown && v.ev.empty()))
    ok = ptu_value_text(v.ev_given, v.ev, v, true, "VA", line, false, true, &ev) && ok;
  ok = ptu_value_text(v.delta_kind != 0, v.delta, v, false, "DELTA", line, true, true, &delta) &&
       ok;
  ok = ptu_value_text(v.min_given, v.min, v, false, "MIN", line, false, true, &min) && ok;
  ok = ptu_value_text(v.max_given, v.max, v, false, "MAX", line, false, true, &max) && ok;
  if (ok && v.delta_kind != 0) {
    ok = expr_abs(delta, ptu_lang()) != 0;
    v.delta = value_image(delta, v);
  }
  if (ok) {
    auto bound = [&](bool given, ExprValue& value, const char* op) {
      if (given)
        return;
      if (v.delta_kind != 0)
        expr_apply_operator(value, ev, delta, op, ptu_lang(), v.type_class, v.size);
      else
        value = ev;
    };
    bound(v.min_given, min, "-");
    bound(v.max_given, max, "+");
    std::string min_text, max_text;
    bool bound_not_constant = false;
    if (!(v.ev_shown && v.ev.empty() && !v.min_given && !v.max_given)) {
      if (min.cls == ExprClass::ERROR || max.cls == ExprClass::ERROR) {
        ok = false;
      } else {
        min_text = value_image(min, v);
        max_text = value_image(max, v);
        bound_not_constant = !is_constant(min) || !is_constant(max);
        if (min_above_max(min, max))
          ptu_warning("MINMAXVAL", "");
      }
    }
    const bool init_not_constant =
        !compressed && v.init_given && !v.init_absent && !is_constant(init);
    if (ok) {
      CheckedVariable c;
      c.type_class = v.type_class;
      c.type_word = v.type_code;
      c.type_code = v.type_code;
      c.display_format = v.display_format;
      c.ev_shown = v.ev_shown;
      c.init_absent = v.init_absent;
      texts().element(d, v.init, min_text, max_text, c, element, index, init_not_constant,
                      bound_not_constant);
    }
  }
  ptu_remove_value_names();
  // A check the script asks for that cannot be written fails the run.
  if (!ok && ptu_error_count() == errors)
    ptu_error("TYPEINCOM", designator);
  return ok;
}

// The same for a variable typed against the code under test: C++ texts,
// the bounds computed by the harness from EV and DELTA.
bool gen_element_analysed(const std::string& designator, TestedVariable v, int element,
                          const std::string& index, bool compressed)
{
  const int errors = ptu_error_count();
  std::string line;
  bool ok = true;
  if (v.init_prepared) {
    ptu_define_macro("init", v.init);
    ptu_define_macro("INIT", v.init);
  } else if (!(v.init_absent && v.init.empty())) {
    ok = ptu_value_text(v.init_given, v.init, v, true, "INIT", line, false, true, nullptr) && ok;
  }
  if (v.ev_prepared) {
    ptu_define_macro("va", v.ev);
    ptu_define_macro("VA", v.ev);
  } else if (!(v.ev_shown && v.ev.empty())) {
    ok = ptu_value_text(v.ev_given, v.ev, v, true, "VA", line, false, true, nullptr) && ok;
  }
  ok = ptu_value_text(v.delta_kind != 0, v.delta, v, false, "DELTA", line, true, true, nullptr) &&
       ok;
  ok = ptu_value_text(v.min_given, v.min, v, false, "MIN", line, false, true, nullptr) && ok;
  ok = ptu_value_text(v.max_given, v.max, v, false, "MAX", line, false, true, nullptr) && ok;
  auto canonical = [&ok](const std::string& text) {
    std::string out;
    ok = ptu_cxx_value_text(text, -1, false, out) && ok;
    return out;
  };
  if (ok && v.delta_kind != 0) {
    const std::string& d = v.delta;
    v.delta = canonical(d + ">=0?" + d + ":-(" + d + ")");
  }
  if (ok) {
    std::string min_text, max_text;
    bool bound_not_constant = false;
    if (!(v.ev_shown && v.ev.empty() && !v.min_given && !v.max_given)) {
      auto bound = [&](bool given, const std::string& text, const char* op) {
        if (given)
          return text;
        if (v.delta_kind != 0)
          return canonical("(" + v.ev + ") " + op + " (" + v.delta + ")");
        return v.ev;
      };
      min_text = bound(v.min_given, v.min, "-");
      max_text = bound(v.max_given, v.max, "+");
      bound_not_constant = !ptu_cxx_constant_text(min_text) || !ptu_cxx_constant_text(max_text);
    }
    const bool init_not_constant =
        !compressed && v.init_given && !v.init_absent && !ptu_cxx_constant_text(v.init);
    if (ok) {
      CheckedVariable c;
      c.type_class = v.type_class;
      // Integers are compared at the width of long: a bound the variable
      // cannot hold is not cut to fit it.
      c.type_word = v.type_class == TYPE_ENTIER && !v.c_type.empty() ? "long" : v.type_code;
      c.type_code = v.type_code;
      c.display_format = v.display_format;
      c.ev_shown = v.ev_shown;
      c.init_absent = v.init_absent;
      texts().element(designator, v.init, min_text, max_text, c, element, index,
                      init_not_constant, bound_not_constant);
    }
  }
  ptu_remove_value_names();
  if (!ok && ptu_error_count() == errors)
    ptu_error("TYPEINCOM", designator);
  return ok;
}

// --- The walk of the checks. ---

// `outer` is the number of elements of the enclosing ranges; `refused` is
// set when the elements unrolled one by one pass the limit, which ends the
// whole walk.
bool walk_checks(VarStatement& s, std::size_t at, const std::string& prefix, int element,
                 const std::string& index, int& count, int depth, bool compressed,
                 long long outer, bool& refused)
{
  count = 0;
  if (at >= s.parts.size())
    return false;
  const RangePart& part = s.parts[at];
  if (!part.has_range) {
    if (!(s.var.analysed ? gen_element_analysed : gen_element)(prefix + part.text, s.var, element,
                                                               index, compressed))
      return false;
    count = 1;
    return true;
  }
  TestedVariable& v = s.var;
  // Values of the code under test are never distributed by the compiler:
  // their lists are fitted to the ranges below and selected at run time.
  const bool unrolled = !v.analysed && take_constants(v);
  Bounds b;
  if (!evaluate_bounds(analysed_part(part, v), b))
    return false;
  const std::string variable = loop_variable(depth, b.character);
  const std::string element_prefix = prefix + part.text + variable;
  if (!b.integer && !b.character) {
    const bool low_string = b.low.cls == ExprClass::STRING_CST;
    const bool high_string = b.high.cls == ExprClass::STRING_CST;
    if (low_string && high_string) {
      ptu_error("TYPESMISM", char_string_word());
      return false;
    }
    if ((low_string && b.high.cls == ExprClass::INTEGER_CST) ||
        (high_string && b.low.cls == ExprClass::INTEGER_CST)) {
      ptu_error("TYPESMISM", std::string(expr_class_name(b.low.cls)) + " , " +
                                 expr_class_name(b.high.cls));
      return false;
    }
    if (!compressed || unrolled || ptu_lang() == LANG_PASCAL || ptu_lang() == LANG_MODULA2) {
      ptu_error("TAITABINC", part.text + "..]");
      return false;
    }
    b.direction = 1;
    b.size = 1;
  }
  const bool learned = !v.learned.empty() && ptu_settings().learn;
  if (learned)
    ptu_emit_mode(MODE_LEARNED, true, v.j_record);
  bool ok = true;
  // Past the limit the count only needs to stay past it.
  const long long inner_outer = std::min(outer * b.size, elements_limit + 1);
  if (unrolled) {
    if (!ptu_elements_within_limit(outer * b.size, ptu_ranges_text(s.parts), false)) {
      refused = true;
      ok = false;
    }
    int k = 1;
    for (int value = b.first; !refused; value += b.direction, ++k) {
      define_index(variable, depth, index_value(b, value));
      VarStatement e = s;
      int c = 0;
      if (choose_items(e.var, v, k) &&
          walk_checks(e, at + 1, element_prefix, element, index, c, depth + 1, compressed,
                      inner_outer, refused)) {
        count += c;
        element += c;
      } else {
        ok = false;
      }
      remove_index(variable, depth);
      if (value == b.last)
        break;
    }
  } else {
    texts().index_loop_open(b.low_text, b.high_text, b.direction, variable, v.init_absent);
    const std::string low = n(b.first);
    const std::string next_index =
        compressed ? "0"
        : b.direction > 0
            ? "((" + index + ")*" + n(b.size) + ")+" + variable + "-(" + low + ")"
            : "((" + index + ")*" + n(b.size) + ")-" + variable + "+(" + low + ")";
    int c = 0;
    if (v.analysed) {
      VarStatement e = s;
      ptu_cxx_fit_lists(e.var, s.parts, at, depth);
      ok = walk_checks(e, at + 1, element_prefix, element, next_index, c, depth + 1, compressed,
                       inner_outer, refused);
    } else {
      ok = walk_checks(s, at + 1, element_prefix, element, next_index, c, depth + 1, compressed,
                       inner_outer, refused);
    }
    // Tables of more elements than an int counts keep the largest count.
    count = static_cast<int>(std::min<long long>(INT_MAX, static_cast<long long>(c) * b.size));
    texts().index_loop_close(v.init_absent);
    if (compressed && depth > 1)
      texts().row_break(depth);
  }
  if (learned)
    ptu_emit_mode(MODE_LEARNED, false, v.j_record);
  return ok;
}

// --- Description records. ---

void write_location(const char* tag, int file, int line)
{
  ptu_tdc_write(std::string(tag) + " " + n(file) + " " + n(line));
}

// "FORM=" with N (shown) or C (checked) and the letter and size of the display.
std::string display_form(const TestedVariable& v, bool with_pointers)
{
  std::string form = std::string("FORM=") + (v.ev_shown ? "N" : "C");
  const int size = v.size < 0 ? -v.size : v.size;
  if (v.type_class == TYPE_ENTIER || (with_pointers && v.type_class == TYPE_POINTEUR)) {
    const char* letters = "HDBU";
    if (v.display_format >= FMT_HEXA && v.display_format <= FMT_UNSIGNED)
      form += letters[v.display_format] + n(size);
    else if (v.display_format == FMT_DECIMAL_DEF)
      form += (v.size < 0 ? "D" : "U") + n(size);
  } else if (v.type_class == TYPE_REEL) {
    if (v.display_format == FMT_FLOAT)
      form += "F" + n(size);
    else if (v.display_format == FMT_REAL)
      form += "E" + n(size);
  }
  return form;
}

// The INIT part and the expected part of a V or A record; false when a
// value text fails.
bool record_parts(TestedVariable& v, std::string& init_part, std::string& expected)
{
  bool ok = true;
  if (v.init_in) {
    ok = ptu_list_text(v.init, v, "INIT", init_part);
  } else if (v.init_from) {
    std::string text = v.init;
    ok = ptu_range_text(v, text, "INIT=FROM", init_part);
  } else if (!(v.init_absent && v.init.empty())) {
    ok = ptu_value_text(v.init_given, v.init, v, true, "INIT", init_part, false, false, nullptr);
    if (ok && v.init_absent) {
      const std::size_t eq = init_part.find('=');
      const std::string rest = eq == std::string::npos ? std::string() : init_part.substr(eq + 1);
      init_part = init_part.substr(0, eq) + "=?" + (rest.empty() ? "," : " " + rest);
    }
  } else {
    // The C compiler writes this part without a leading blank, under analysis or not.
    init_part = ptu_lang() == LANG_C ? "INIT=? ," : " INIT=? ,";
  }
  std::string scratch;
  if (v.ev_in) {
    ok = ptu_list_text(v.ev, v, "VA", scratch) && ok;
  } else if (!(v.ev_shown && v.ev.empty())) {
    ok = ptu_value_text(v.ev_given, v.ev, v, true, "VA", scratch, false, false, nullptr) && ok;
    if (v.ev_shown)
      v.ev = "? " + v.ev;
  } else {
    v.ev = "? " + (v.learned_known ? v.learned : std::string());
  }
  ok = ptu_value_text(v.delta_kind != 0, v.delta, v, false, "DELTA", scratch, true, false,
                      nullptr) && ok;
  ok = ptu_value_text(v.min_given, v.min, v, false, "MIN", scratch, false, false, nullptr) && ok;
  ok = ptu_value_text(v.max_given, v.max, v, false, "MAX", scratch, false, false, nullptr) && ok;
  expected = ptu_expected_part(v);
  return ok;
}

void gen_record(const std::string& designator, TestedVariable v)
{
  const int errors = ptu_error_count();
  ExprValue dv;
  std::string d = designator;
  if (!v.analysed &&
      (!expr_parse(designator, dv, ptu_lang(), PROC_NONE, 0, v.type_class, v.size) ||
       !expr_value_text(dv, ptu_lang(), PROC_NONE, v.type_class, FMT_DECIMAL_DEF, v.size, d)))
    return;
  d = ptu_trim(d);
  std::string init_part, expected;
  const bool ok = record_parts(v, init_part, expected);
  if (ok) {
    ptu_write_value_record(d, v, init_part, expected);
  } else if (ptu_error_count() == errors) {
    ptu_error("TYPEINCOM", d);
  }
  ptu_remove_value_names();
  ptu_next_item();
}

void walk_records(VarStatement& s, std::size_t at, const std::string& prefix, int depth);

// The records of the elements of a range of an analysed variable: each
// element takes its own element of the brace lists of its clauses.
void walk_records_analysed(VarStatement& s, std::size_t at, const std::string& prefix, int depth,
                           const Bounds& b)
{
  const RangePart& part = s.parts[at];
  const TestedVariable& v = s.var;
  int k = 1;
  for (int value = b.first;; value += b.direction, ++k) {
    const std::string index =
        b.character ? "'" + std::string(1, static_cast<char>(value)) + "'" : n(value);
    VarStatement e = s;
    bool ok = true;
    auto take = [&](bool taken, std::string& text) {
      if (taken && !ptu_cxx_list_element(text, k - 1, text)) {
        ptu_error("LISTEINVA", text);
        ok = false;
      }
    };
    take(v.init_given && !v.init_in && !v.init_from, e.var.init);
    take(v.ev_given && !v.ev_in, e.var.ev);
    take(v.min_given, e.var.min);
    take(v.max_given, e.var.max);
    take(v.delta_kind != 0, e.var.delta);
    if (ok)
      walk_records(e, at + 1, prefix + part.text + index, depth + 1);
    if (value == b.last)
      break;
  }
}

void walk_records(VarStatement& s, std::size_t at, const std::string& prefix, int depth)
{
  if (at >= s.parts.size())
    return;
  const RangePart& part = s.parts[at];
  if (!part.has_range) {
    gen_record(prefix + part.text, s.var);
    return;
  }
  Bounds b;
  if (!evaluate_bounds(analysed_part(part, s.var), b))
    return;
  if (b.low.cls != b.high.cls) {
    ptu_error("TAITABINC", part.text + "..]");
    return;
  }
  if (b.low.cls != ExprClass::INTEGER_CST && b.low.cls != ExprClass::STRING_CST) {
    ptu_error("TYPEBORNE", expr_class_name(b.low.cls));
    return;
  }
  if (!b.integer && !b.character) {
    ptu_error("TYPESMISM", char_string_word());
    return;
  }
  const std::string variable = loop_variable(depth, b.character);
  const std::string element_prefix = prefix + part.text + variable;
  TestedVariable& v = s.var;
  if (v.analysed) {
    walk_records_analysed(s, at, prefix, depth, b);
    return;
  }
  take_constants(v);
  int k = 1;
  for (int value = b.first;; value += b.direction, ++k) {
    define_index(variable, depth, index_value(b, value));
    VarStatement e = s;
    bool ok = true;
    auto take = [&](std::string& text, const char* code) {
      // A list of values (INIT IN, EV IN): each of its elements gives its k-th item.
      if (!written_as_list(text)) {
        ptu_error(code, text);
        ok = false;
        return;
      }
      std::string rebuilt = "[";
      for (const std::string& element : ptu_list_items(text)) {
        ParsedList l = parse_list(element);
        std::string item;
        ok = list_item(l.get(), k, item) != 0 && ok;
        rebuilt += item + ",";
      }
      if (rebuilt.back() == ',')
        rebuilt.back() = ']';
      else
        rebuilt += "]";
      text = rebuilt;
    };
    if (v.init_in)
      take(e.var.init, "LISTEINIT");
    if (v.ev_in)
      take(e.var.ev, "LISTEVAIN");
    ok = choose_items(e.var, v, k) && ok;
    if (ok)
      walk_records(e, at + 1, element_prefix, depth + 1);
    remove_index(variable, depth);
    if (value == b.last)
      break;
  }
}

}  // namespace

bool ptu_gen_var_checks(const VarStatement& statement, const std::string& prefix, int element,
                        const std::string& index, int& count, int depth, bool compressed)
{
  VarStatement copy = statement;
  TestedVariable& v = copy.var;
  bool ok = true;
  // The dynamic lists run for the whole test: prepared once, their current
  // value stands in the clause for every element.
  if (v.init_in) {
    ok = (v.init_selector.empty() ? ptu_dyn_init_in(v) : ptu_dyn_init_selector(v)) && ok;
    v.init_in = false;
    v.init_prepared = true;
  }
  if (v.init_from) {
    ok = ptu_dyn_init_range(v) && ok;
    v.init_from = false;
    v.init_prepared = true;
  }
  if (v.ev_in) {
    ok = ptu_dyn_ev_in(v) && ok;
    v.ev_in = false;
    v.ev_prepared = true;
  }
  // An element whose list was refused is not generated: its clause would
  // still hold the list text.
  if (!ok)
    return false;
  bool refused = false;
  return walk_checks(copy, 0, prefix, element, index, count, depth, compressed, 1, refused);
}

void ptu_set_elements_limit(long long limit)
{
  elements_limit = limit;
}

bool ptu_elements_within_limit(long long elements, const std::string& designator, bool take)
{
  if (elements > elements_limit - elements_checked) {
    ptu_error("NBELEMVAR", designator);
    return false;
  }
  if (take)
    elements_checked += elements;
  return true;
}

void ptu_emit_mode(ModeWrapper mode, bool open, int number)
{
  texts().mode(mode, open, number);
}

void ptu_gen_var_records(const VarStatement& statement, const std::string& prefix, int depth)
{
  VarStatement copy = statement;
  walk_records(copy, 0, prefix, depth);
}

void ptu_gen_var_table_record(const VarStatement& statement, const std::string& designator)
{
  const int errors = ptu_error_count();
  const int number = ptu_next_item();
  TestedVariable v = statement.var;
  std::string init_part, expected;
  if (record_parts(v, init_part, expected))
    ptu_tdc_write_long("A" + n(number) + " " + designator + " RA=" + display_form(v, false) +
                       "," + init_part + expected);
  else if (ptu_error_count() == errors)
    ptu_error("TYPEINCOM", designator);
  ptu_remove_value_names();
}

void ptu_gen_value_count_record(const VarStatement& statement)
{
  const TestedVariable& v = statement.var;
  if (v.init_in && !v.init_selector.empty()) {
    ptu_tdc_write("R0 " + n(v.init_loop_counter));
    return;
  }
  if (v.init_in) {
    ptu_tdc_write("R" + n(ptu_next_item()) + " " + n(v.init_count));
    return;
  }
  if (!v.init_from)
    return;
  const int number = ptu_next_item();
  if (v.init_count != 0) {
    ptu_tdc_write("R" + n(number) + " " + n(v.init_count));
    return;
  }
  ptu_tdc_write("R" + n(number) + " ?");
  std::string low, high, step;
  if (v.init_from_kind == 0 && !ptu_settings().no_edit && ptu_split_range(v.init, low, high, step))
    texts().range_count(number, low, high, step);
}

std::string ptu_display_form(const TestedVariable& v, bool with_pointers)
{
  return display_form(v, with_pointers);
}

void ptu_set_location_written(bool written) { location_written = written; }

bool ptu_location_written() { return location_written; }

std::string ptu_expected_part(const TestedVariable& v)
{
  if (v.ev_in)
    return " VA IN (" + n(v.ev_loop_level) + ") " + v.ev;
  if (v.ev_given)
    return " VA=" + v.ev + (v.delta_kind != 0 ? " +/- " + v.delta : "");
  return " VA=" + v.min + "<=VA<=" + v.max;
}

void ptu_write_value_record(const std::string& designator, const TestedVariable& v,
                            const std::string& init_part, const std::string& expected)
{
  if (!location_written)
    write_location("E12", ptu_script_file_index(), ptu_current_line());
  ptu_tdc_write_long("V" + n(ptu_item_number()) + " " + designator + " RA=" + display_form(v, true) +
                     "," + init_part + expected + ",");
}
