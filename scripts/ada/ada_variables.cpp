// Tested variables of Ada scripts: the clause reader, the Ada texts of
// initialisations, checks and value loops, the V and R description
// records, and the environments' variables for what an element left
// uncovered.
#include "scripts/ada/ada_variables.h"

#include "scripts/ada/ada_masks.h"
#include "scripts/ada/ada_types.h"
#include "scripts/ada/ada_units.h"
#include "scripts/engine/diag.h"
#include "scripts/engine/environments.h"
#include "scripts/engine/output.h"
#include "scripts/engine/scripts.h"
#include "scripts/engine/settings.h"
#include "scripts/engine/statements.h"
#include "scripts/engine/tdc.h"
#include "scripts/engine/vocab.h"
#include "foundation/textlib.h"
#include "analysis/ada/fe.h"
#include "analysis/ada/messages.h"
#include "analysis/ada/names.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <set>

namespace {

// The number of the next checked variable (V records and runtime calls).
int memo_number = 1;
std::string value_package;
unsigned long long run_stamp = 0;
// Whether the value functions were used, and the largest random count.
bool values_used = false;
int random_count = 0;
// What the element (and the environments generated after it) covered:
// designators, upper-cased, by side.
std::set<std::string> covered_init;
std::set<std::string> covered_ev;
// The elements of arrays the element covered, as masks, by root and side.
std::map<std::string, std::vector<std::string>> masks_init;
std::map<std::string, std::vector<std::string>> masks_ev;
// The loops of the variables of the element with multiple values: index
// name and number of values (0: known only at run time), by designator.
std::map<std::string, std::pair<std::string, int>> element_loops;
// The components of records the element covered, by root and side.
std::map<std::string, std::set<std::string>> fields_init;
std::map<std::string, std::set<std::string>> fields_ev;
// Partial masks registered for each array or record subtype (numbered from 2).
std::map<std::string, std::vector<std::string>> registered_masks;

std::string upper(const std::string& text) { return ada_upper(text); }
std::string trim(const std::string& text) { return ada_trim(text); }

std::string n(long long value) { return std::to_string(value); }

// The first word of a text (letters, digits, "_", or a run of "=", ">"), and the rest.
void first_word(const std::string& text, std::string& word, std::string& rest)
{
  const std::string t = trim(text);
  std::size_t i = 0;
  if (i < t.size() && (t[i] == '=' || t[i] == '>')) {
    while (i < t.size() && (t[i] == '=' || t[i] == '>'))
      ++i;
  } else {
    while (i < t.size() && (std::isalnum(static_cast<unsigned char>(t[i])) || t[i] == '_'))
      ++i;
  }
  word = upper(t.substr(0, i));
  rest = trim(t.substr(i));
}

// A list "(a, b)" or "[a, b]" into its items.
bool read_list(const std::string& text, std::vector<std::string>& items)
{
  const std::string t = trim(text);
  if (t.size() < 2 || !((t.front() == '(' && t.back() == ')') || (t.front() == '[' && t.back() == ']')))
    return false;
  items.clear();
  for (const std::string& item : ada_split_top_level(t.substr(1, t.size() - 2), ','))
    if (!trim(item).empty())
      items.push_back(trim(item));
  return !items.empty();
}

// The top-level words of a text, with the expressions between them.
std::vector<std::string> top_words(const std::string& text)
{
  return ada_split_top_level(text, ' ');
}

// "(name) IN (list)" (also WITH, DANS, AVEC): the variable whose values the
// list follows, and the list.
bool read_with(const std::string& text, std::string& name, std::vector<std::string>& list)
{
  const std::string t = trim(text);
  if (t.empty() || t[0] != '(')
    return false;
  std::size_t close = 0;
  for (int depth = 0; close < t.size(); ++close) {
    depth += t[close] == '(' ? 1 : t[close] == ')' ? -1 : 0;
    if (depth == 0)
      break;
  }
  if (close >= t.size())
    return false;
  name = trim(t.substr(1, close - 1));
  std::string word, rest;
  first_word(t.substr(close + 1), word, rest);
  return !name.empty() && (word == "IN" || word == "WITH" || word == "DANS" || word == "AVEC") &&
         read_list(rest, list);
}

bool is_zero(const std::string& text)
{
  const std::string t = trim(text);
  if (t.empty())
    return false;
  for (char c : t)
    if (c != '0' && c != '.' && c != '_')
      return false;
  return true;
}

bool parse_from(const std::string& rest, AdaVarClauses& c, std::string& problem)
{
  // FROM a TO b (STEP|INCREMENT|NB_VALUE|NB_TIMES|NB_RANDOM ...) c
  std::vector<std::string> words;
  for (const std::string& w : top_words(rest))
    if (!trim(w).empty())
      words.push_back(trim(w));
  std::size_t to = 0, kind = 0;
  for (std::size_t i = 1; i < words.size(); ++i) {
    const std::string w = upper(words[i]);
    if (to == 0 && (w == "TO" || w == "A" || w == "JUSQUA"))
      to = i;
    else if (to != 0 && kind == 0 &&
             (w == "STEP" || w == "INCREMENT" || w == "PAS" || w.rfind("NB_", 0) == 0))
      kind = i;
  }
  if (to == 0 || kind == 0 || kind + 1 >= words.size() + 0 || kind == to + 1) {
    problem = "INIT FROM";
    return false;
  }
  auto join = [&](std::size_t a, std::size_t b) {
    std::string out;
    for (std::size_t i = a; i < b; ++i)
      out += (out.empty() ? "" : " ") + words[i];
    return out;
  };
  c.from = join(0, to);
  c.to = join(to + 1, kind);
  c.by = join(kind + 1, words.size());
  const std::string k = upper(words[kind]);
  const std::string by = upper(c.by);
  if (by.size() > 7 && (by.substr(by.size() - 7) == "+BOUNDS" || by.substr(by.size() - 7) == "+BORNES")) {
    c.init = INIT_BOUNDS;
    c.by = trim(c.by.substr(0, c.by.size() - 7));
  } else if (k == "STEP" || k == "INCREMENT" || k == "PAS") {
    c.init = INIT_STEP;
  } else if (k == "NB_RANDOM" || k == "NB_HAZARD" || k == "NB_HASARD") {
    c.init = INIT_RANDOM;
  } else {
    c.init = INIT_VALUE;
  }
  if (c.from.empty() || c.to.empty() || c.by.empty()) {
    problem = "INIT FROM";
    return false;
  }
  return true;
}

// --- Ada texts of one variable. ---

struct Generated {
  AdaVariableType type;
  std::string var;       // the variable as the harness writes it
  std::string loop;      // the loop index of the values ("J1"), or empty
  std::string memo;      // the memo variable of computed values, or empty
  int count = 0;         // the number of values of the loop
};

std::string big(const std::string& e) { return "Dravo.Dravo_big_int(" + e + ")"; }
std::string flt(const std::string& e) { return "Dravo.Dravo_Float(" + e + ")"; }

// A value of the variable's subtype, qualified so that literals and
// aggregates resolve.
std::string qualified(const Generated& g, const std::string& value)
{
  // The mark of an array object with an anonymous constraint is
  // unconstrained: an "others" choice takes the object's index ranges.
  std::string v = value;
  std::size_t at = 0;
  for (const std::string& range : g.type.index_ranges) {
    std::size_t p = v.find_first_not_of(" \t", at);
    if (p == std::string::npos || v[p] != '(')
      break;
    p = v.find_first_not_of(" \t", p + 1);
    if (p == std::string::npos || ada_upper(v.substr(p, 6)) != "OTHERS")
      break;
    const std::size_t arrow = v.find_first_not_of(" \t", p + 6);
    if (arrow == std::string::npos || v.compare(arrow, 2, "=>") != 0)
      break;
    v.replace(p, 6, range);
    at = arrow - 6 + range.size() + 2;
  }
  return g.type.subtype + "'(" + v + ")";
}

void init_line(const std::string& text) { gen_write_wrapped(text, LANG_ADA); }
void check_line(const std::string& text) { gen_write_element_trailer(text, LANG_ADA); }

// The check call of one expected value (or of MIN .. MAX) for variable N.
std::string check_call(const Generated& g, int number, const std::string& mode, const std::string& min,
                       const std::string& max, const std::string& delta, bool percent)
{
  const std::string& v = g.var;
  const std::string& t = g.type.subtype;
  switch (g.type.kind) {
    case ADA_KIND_INTEGER: {
      std::string lo = big(qualified(g, min)), hi = big(qualified(g, max));
      if (!delta.empty()) {
        // Bounds computed in the widest integer: a wide range must not overflow.
        const std::string d = percent ? "Dravo.Dravo_big_int(Standard.\"/\"(Standard.\"*\"(Standard.\"abs\"(" +
                                            flt(qualified(g, min)) + ")," + flt(delta) + "),100.0))"
                                      : big(delta);
        lo = "Standard.\"-\"(" + lo + "," + d + ")";
        hi = "Standard.\"+\"(" + hi + "," + d + ")";
      }
      return "Dravo.Edv_Ada(" + mode + "," + big(v) + "," + n(number) + "," + lo + "," + hi + ");";
    }
    case ADA_KIND_REAL: {
      std::string lo = flt(qualified(g, min)), hi = flt(qualified(g, max));
      if (!delta.empty()) {
        const std::string d = percent ? "Standard.\"/\"(Standard.\"*\"(Standard.\"abs\"(" + lo + ")," + flt(delta) +
                                            "),100.0)"
                                      : flt(delta);
        lo = "Standard.\"-\"(" + lo + "," + d + ")";
        hi = "Standard.\"+\"(" + hi + "," + d + ")";
      }
      return "Dravo.Edv_Ada(" + mode + "," + flt(v) + "," + n(number) + "," + lo + "," + hi + ");";
    }
    case ADA_KIND_DISCRETE:
      // Without images, through the check procedure of the type (by
      // position, or by its position function without 'Pos either).
      if (ptu_settings().restrictions[R_NOIMAGE])
        return ada_type_support_prefix(g.type.node, value_package) + "Edp" +
               n(ada_type_number(g.type.node, "", USE_CHECK)) + "(" + n(number) + "," +
               mode + ",Dravo.StdValue,1," + v + "," + qualified(g, min) + "," + qualified(g, max) + ");";
      return "Dravo.Edv_Ada(" + mode + "," + t + "'Image(" + v + ")," + big(t + "'Pos(" + v + ")") + "," +
             n(number) + "," + t + "'Image(" + min + ")," + big(t + "'Pos(" + min + ")") + "," + t + "'Image(" +
             max + ")," + big(t + "'Pos(" + max + ")") + ");";
    case ADA_KIND_STRING:
      return "Dravo.Edv_Ada(" + mode + ",Standard.String(" + v + ")," + n(number) + ",Standard.String(" +
             qualified(g, min) + "));";
    case ADA_KIND_CLASSWIDE: {
      // The expected value is the constant of the class-wide type the check
      // declares (its tag and components), or the variable itself.
      const std::string expected = min == v ? v : std::string("Dravo_Value");
      if (const int type = ada_type_checked(g.type.node))
        return ada_type_support_prefix(g.type.node, value_package) + "Edp" + n(type) + "_1(" + n(number) + "," + mode + ",1," + v + "," + expected + ");";
      return "Dravo.Edv_Ada(" + mode + ",Dravo_Same(" + v + "," + expected + ")," + n(number) + ");";
    }
    case ADA_KIND_RECORD:
    case ADA_KIND_ARRAY:
    case ADA_KIND_ACCESS:
      // Through the check procedures of the type, which report each
      // component against its expected value.
      if (const int type = ada_type_checked(g.type.node)) {
        const std::string edp = ada_type_support_prefix(g.type.node, value_package) + "Edp" + n(type);
        if (min == max)
          return edp + "_1(" + n(number) + "," + mode + ",1," + v + "," + qualified(g, min) + ");";
        return edp + "(" + n(number) + "," + mode + ",Dravo.StdValue,1," + v + "," + qualified(g, min) + "," +
               qualified(g, max) + ");";
      }
      [[fallthrough]];
    default:
      return "Dravo.Edv_Ada(" + mode + ",Dravo_Same(" + v + "," + qualified(g, min) + ")," + n(number) + ");";
  }
}

// The initialisation of the variable with a value: the call of its type's
// Init procedure, which assigns and reports the value, or an assignment
// where the type has no such procedure.
std::string assign(const Generated& g, int number, const std::string& value)
{
  const int type = g.type.node != nullptr ? ada_type_initialised(g.type.node) : 0;
  if (type == 0)
    return g.var + " := " + value + ";";
  return ada_type_support_prefix(g.type.node, value_package) + "Init" + n(type) + "(" + n(number) + ",1," + g.var + "," + value + ");";
}

bool ordered(const Generated& g)
{
  return g.type.kind == ADA_KIND_INTEGER || g.type.kind == ADA_KIND_DISCRETE || g.type.kind == ADA_KIND_REAL;
}

// The value of a computed position `pos` (Dravo_big_int or Dravo_Float) as the variable's subtype.
std::string from_number(const Generated& g, const std::string& pos)
{
  if (g.type.kind == ADA_KIND_REAL)
    return g.type.subtype + "(" + pos + ")";
  return g.type.subtype + "'Val(" + pos + ")";
}
std::string to_number(const Generated& g, const std::string& value)
{
  if (g.type.kind == ADA_KIND_REAL)
    return flt(value);
  if (g.type.kind == ADA_KIND_DISCRETE)
    return big(g.type.subtype + "'Pos(" + value + ")");
  return big(qualified(g, value));
}

std::string without_blanks(const std::string& text)
{
  std::string out;
  for (char ch : text)
    if (ch != ' ' && ch != '\t')
      out += ch;
  return out;
}

// The loop of multiple values, around the whole test; false when refused.
bool open_value_loop(const AdaVarClauses& c, Generated& g, int number)
{
  if (c.init == INIT_NONE || c.init == INIT_SIMPLE || c.init == INIT_NOVALUE) {
    if (c.ev == EV_IN) {
      ptu_error("ASYNTAXER", "Multiple ev can't occur without multiple init");
      return false;
    }
    return true;
  }
  if (c.init == INIT_WITH) {
    // The values follow the loop of another variable of the element.
    const auto found = element_loops.find(upper(without_blanks(c.init_with)));
    if (found == element_loops.end()) {
      ptu_error("ASYNTAXER", "reference to a variable not in test");
      return false;
    }
    if (found->second.second == 0) {
      ptu_error("NOTSUPPORTED", "'init with' on a 'init step'");
      return false;
    }
    if (found->second.second != static_cast<int>(c.init_list.size())) {
      ptu_error("ASYNTAXER", "bad argument number");
      return false;
    }
    g.loop = found->second.first;
    g.count = found->second.second;
    return true;
  }
  const bool computed = c.init != INIT_IN;
  if (computed && !ordered(g)) {
    ptu_error("ASYNTAXER", c.init == INIT_STEP ? "'init step' must be on a scalar"
                                               : "'init nbvalue' must be on float or integer");
    return false;
  }
  if (c.init == INIT_STEP && is_zero(c.by)) {
    ptu_error("ASYNTAXER", "infinite loop (step == 0)");
    return false;
  }
  // The number of values is checked before anything of the loop is written.
  if (c.init == INIT_IN) {
    g.count = static_cast<int>(c.init_list.size());
  } else if (c.init != INIT_STEP) {
    char* end = nullptr;
    const long count = std::strtol(c.by.c_str(), &end, 10);
    if (end == c.by.c_str() || *end != '\0' || count < 1 || count > 1000000) {
      ptu_error("ASYNTAXER", "trying to make an 'init from' or 'init random' with non-integer number");
      return false;
    }
    g.count = static_cast<int>(count) + (c.init == INIT_BOUNDS ? 2 : 0);
  }
  const int k = gen_take_loop_index();
  ++ptu_state().dynamic_loop_count;
  g.loop = "J" + n(k);
  auto main = [](const std::string& text) { gen_write_wrapped_main(text, LANG_ADA); };
  main("Declare");
  if (computed) {
    g.memo = "Dravo_Memo_" + n(number);
    main("  " + g.memo + " : " + g.type.subtype + ";");
  }
  if (c.init == INIT_STEP) {
    const bool real = g.type.kind == ADA_KIND_REAL;
    const std::string num = real ? "Dravo.Dravo_Float" : "Dravo.Dravo_big_int";
    main("  " + g.loop + " : Dravo.Dravo_int := 0;");
    main("  Run" + n(k) + " : Standard.Boolean := True;");
    main("  Next" + n(k) + " : " + num + ";");
    main("  Step" + n(k) + " : constant " + num + " := " + num + "(" + c.by + ");");
    main("  Last" + n(k) + " : constant " + num + " := " + to_number(g, c.to) + ";");
    main("Begin");
    main("While Run" + n(k) + " Loop");
    main("  " + g.loop + " := Standard.\"+\"(" + g.loop + ",1);");
    main("  Dravo.Set_Multi_Test(" + n(number) + "," + n(k) + "," + g.loop + ");");
    main("  If (Standard.\"=\"(" + g.loop + ",1)) Then");
    main("    Next" + n(k) + " := " + to_number(g, c.from) + ";");
    main("  Else");
    main("    Next" + n(k) + " := Standard.\"+\"(" + to_number(g, g.memo) + ",Step" + n(k) + ");");
    main("  End If;");
    main("  " + g.memo + " := " + from_number(g, "Next" + n(k)) + ";");
    // The range is ordered by the step's sign: a descending loop runs to its end.
    main("  If (Standard.\">\"(Step" + n(k) + ",0" + (real ? ".0" : "") + ") And Then Standard.\">\"(Standard.\"+\"(Next" +
         n(k) + ",Step" + n(k) + "),Last" + n(k) + ")) Or Else (Standard.\"<\"(Step" + n(k) + ",0" +
         (real ? ".0" : "") + ") And Then Standard.\"<\"(Standard.\"+\"(Next" + n(k) + ",Step" + n(k) + "),Last" + n(k) +
         ")) Then");
    main("    Run" + n(k) + " := False;");
    main("  End If;");
    gen_write_test_trailer("End Loop;");
    gen_write_test_trailer("End;");
    g.count = 0;
    return true;
  }
  main("Begin");
  main("For " + g.loop + " In 1.." + n(g.count) + " Loop");
  main("  Dravo.Set_Multi_Test(" + n(number) + "," + n(k) + "," + g.loop + ");");
  gen_write_test_trailer("End Loop;");
  gen_write_test_trailer("End;");
  return true;
}

// The value-function call that computes the J-th value of a FROM clause.
std::string computed_value(const AdaVarClauses& c, const Generated& g, int number, int element)
{
  values_used = true;
  const std::string lo = to_number(g, c.from), hi = to_number(g, c.to);
  if (c.init == INIT_VALUE)
    return from_number(g, value_package + ".Eval_Nbvalue(" + lo + "," + hi + "," + n(g.count) + "," + g.loop + ")");
  const int size = g.count - (c.init == INIT_BOUNDS ? 2 : 0);
  random_count = std::max(random_count, size);
  const std::string j = c.init == INIT_BOUNDS ? "Standard.\"-\"(" + g.loop + ",1)" : g.loop;
  return from_number(g, value_package + ".Random(" + lo + "," + hi + "," + j + "," + n(number) + "," +
                            n(element) + "," + n(size) + ")");
}

// Values of a list in a V record.
std::string joined(const std::vector<std::string>& items)
{
  std::string out;
  for (const std::string& i : items)
    out += (out.empty() ? "" : " 0_SEP ") + i;
  return out;
}

// The texts of the init part and the ev part of the V record.
std::string record_init_part(const AdaVarClauses& c)
{
  switch (c.init) {
    case INIT_SIMPLE: return c.init_value;
    case INIT_IN:
    case INIT_WITH: return joined(c.init_list);
    case INIT_STEP: return "0_STEP " + c.from + " 0_SEP " + c.to + " 0_SEP " + c.by;
    case INIT_VALUE: return "0_VALUE " + c.from + " 0_SEP " + c.to;
    case INIT_RANDOM: return "0_RANDOM " + c.from + " 0_SEP " + c.to;
    case INIT_BOUNDS: return "0_BOUNDS " + c.from + " 0_SEP " + c.to;
    case INIT_NOVALUE: return c.init_value.empty() ? "0_NO" : "0_NO " + c.init_value;
    default: return "0_NO";
  }
}

std::string record_ev_part(const AdaVarClauses& c)
{
  switch (c.ev) {
    case EV_SIMPLE:
      if (c.ev_is_init)
        return " 0_EV " + (c.init == INIT_IN || c.init == INIT_WITH ? joined(c.init_list) : record_init_part(c));
      return " 0_EV " + c.ev_value;
    case EV_MINMAX: return " 0_MIN " + c.ev_value + " 0_MAX " + c.ev_max;
    case EV_IN:
    case EV_WITH: return " 0_EV " + joined(c.ev_list);
    case EV_NOVALUE: return c.ev_value.empty() ? " 0_EV 0_NO" : " 0_EV 0_NO " + c.ev_value;
    default: return "";
  }
}

// The number of the registered type of a variable (the type registry).
int type_number(const AdaVariableType& type) { return ada_type_number(type.node, "", USE_NONE); }

// Whether a designator (or one that encloses it) is covered on a side.
bool covered(const std::set<std::string>& side, const std::string& designator)
{
  const std::string d = upper(designator);
  for (const std::string& c : side)
    if (d == c || (d.size() > c.size() && d.compare(0, c.size(), c) == 0 && (d[c.size()] == '.' || d[c.size()] == '(')))
      return true;
  return false;
}

// The index lists of a designator written as its root and one list of
// indices ("Pkg.A(3, 1..2)"); false for any other form.
bool root_indices(const std::string& designator, const std::string& root, std::vector<std::string>& indices)
{
  const std::string d = without_blanks(designator), r = without_blanks(root);
  if (d.size() <= r.size() + 2 || upper(d.substr(0, r.size())) != upper(r) || d[r.size()] != '(' || d.back() != ')')
    return false;
  const std::string inside = d.substr(r.size() + 1, d.size() - r.size() - 2);
  indices = ada_split_top_level(inside, ',');
  return inside.find('(') == std::string::npos;
}

int register_mask(const std::string& subtype, const std::string& text)
{
  std::vector<std::string>& masks = registered_masks[upper(subtype)];
  for (std::size_t k = 0; k < masks.size(); ++k)
    if (masks[k] == text)
      return static_cast<int>(k) + 2;
  masks.push_back(text);
  return static_cast<int>(masks.size()) + 1;
}

// The component a designator names when it is its root and one selector
// ("Pkg.R.F" gives "F"); empty otherwise.
std::string root_field(const std::string& designator, const std::string& root)
{
  const std::string d = without_blanks(designator), r = without_blanks(root);
  if (d.size() <= r.size() + 1 || upper(d.substr(0, r.size())) != upper(r) || d[r.size()] != '.')
    return std::string();
  const std::string field = d.substr(r.size() + 1);
  for (char ch : field)
    if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '_')
      return std::string();
  return field;
}

// What an element's statement covers on one side: elements of an array
// named by whole-number indices as a mask of the root, a component of a
// record without discriminants by its name, anything else whole.
void cover(std::set<std::string>& side, std::map<std::string, std::vector<std::string>>& masks,
           std::map<std::string, std::set<std::string>>& fields, const AdaVarClauses& c, const Generated& g,
           bool environment)
{
  std::vector<std::string> indices;
  std::vector<AdaComponent> components;
  std::string mask, problem;
  AdaVariableType root;
  const std::string field = root_field(c.designator, g.type.root);
  std::vector<std::string> ds, common, variants;
  if (!environment && !field.empty() &&
      (ada_record_components(g.type.root, components) || ada_discriminated_record(g.type.root, ds, common, variants))) {
    fields[upper(without_blanks(g.type.root))].insert(upper(field));
    return;
  }
  if (!environment && root_indices(c.designator, g.type.root, indices) &&
      ada_type_variable(g.type.root, root, problem) &&
      (root.kind == ADA_KIND_ARRAY || root.kind == ADA_KIND_STRING) &&
      root.dimensions == static_cast<int>(indices.size()) && mask_of_indices(indices, mask)) {
    masks[upper(g.type.root)].push_back(mask);
    return;
  }
  side.insert(upper(c.designator));
}

// How an environment's statement applies on one side: not at all, whole,
// or to the elements of its array (`mask`) or the components of its record
// (`left`) that the element left, numbered `number` as a partial mask.
enum class Share { none, whole, partial };
// The mask text of the record components the last partial share left.
std::string last_record_mask;
// Of a record with discriminants partly covered by the element: the
// components it named (type "C" before the variant part, "V" in a variant)
// and the record's discriminants.
std::vector<AdaComponent> kept_components;
std::vector<std::string> kept_discriminants;

// Copies into Dravo_Value the components of `var` that the element covers;
// one inside a variant only when both have the same discriminants.
void keep_components(const std::vector<AdaComponent>& kept, const std::string& var,
                     const std::function<void(const std::string&)>& out)
{
  std::string same;
  for (const std::string& d : kept_discriminants)
    // A membership test: the discriminant's "=" may not be directly visible.
    same += (same.empty() ? "" : " And Then ") + std::string("Dravo_Value.") + d + " In " + var + "." + d + " .. " +
            var + "." + d;
  for (const AdaComponent& k : kept) {
    const std::string copy = "Dravo_Value." + k.name + " := " + var + "." + k.name + ";";
    out(k.type == "V" ? "  If " + same + " Then " + copy + " End If;" : "  " + copy);
  }
}
Share share(const std::set<std::string>& side, const std::map<std::string, std::vector<std::string>>& masks,
            const std::map<std::string, std::set<std::string>>& fields, const AdaVarClauses& c,
            const Generated& g, std::string& mask, std::vector<AdaComponent>& left, int& number)
{
  if (covered(side, c.designator))
    return Share::none;
  const auto record = fields.find(upper(without_blanks(c.designator)));
  std::vector<AdaComponent> components;
  // A record with discriminants: the environment takes the whole value but
  // keeps the components the element named; when the element named a
  // discriminant, the variant is the element's and the record too.
  std::vector<std::string> ds, common, variants;
  kept_components.clear();
  if (record != fields.end() && g.type.kind == ADA_KIND_RECORD &&
      ada_discriminated_record(c.designator, ds, common, variants)) {
    std::string text;
    for (const std::vector<std::string>* part : {&ds, &common, &variants})
      for (const std::string& name : *part) {
        const bool taken = record->second.count(name) != 0;
        if (taken && part == &ds)
          return Share::none;
        if (taken)
          kept_components.push_back({name, part == &variants ? "V" : "C"});
        text += taken ? "0," : "1,";
      }
    if (kept_components.empty())
      return Share::whole;
    kept_discriminants = ds;
    number = register_mask(g.type.subtype, text);
    last_record_mask = text;
    return Share::partial;
  }
  if (record != fields.end() && g.type.kind == ADA_KIND_RECORD &&
      ada_record_components(c.designator, components)) {
    // The record mask: one item a component, 1 left to the environment.
    std::string text;
    for (const AdaComponent& component : components) {
      const bool taken = record->second.count(upper(component.name)) != 0;
      text += taken ? "0," : "1,";
      if (!taken)
        left.push_back(component);
    }
    if (left.empty())
      return Share::none;
    if (left.size() == components.size())
      return Share::whole;
    number = register_mask(g.type.subtype, text);
    last_record_mask = text;
    return Share::partial;
  }
  const auto found = masks.find(upper(c.designator));
  if (found == masks.end() || (g.type.kind != ADA_KIND_ARRAY && g.type.kind != ADA_KIND_STRING) ||
      without_blanks(upper(c.designator)) != without_blanks(upper(g.type.root)))
    return Share::whole;
  std::string text = mask_full_array(g.type.dimensions), error;
  for (const std::string& m : found->second)
    text += "!" + m;
  const int r = mask_subtract_text(text, [&](const std::string& t) { return register_mask(g.type.subtype, t); }, error);
  if (r < 0) {
    ptu_error("INTERNERR", error);
    return Share::none;
  }
  if (r == 0)
    return Share::none;
  if (r == 1)
    return Share::whole;
  mask = text;
  number = r;
  return Share::partial;
}

// The loops over every index of an array and the condition of a mask:
// the opening lines, the condition and the closing lines.
void index_loops(const Generated& g, const std::string& mask, std::vector<std::string>& open,
                 std::string& condition, std::vector<std::string>& close, std::string& index)
{
  std::vector<std::string> names;
  for (int d = 1; d <= g.type.dimensions; ++d) {
    names.push_back("Dravo_I" + n(d));
    open.push_back(std::string(static_cast<std::size_t>(d), ' ') + " For Dravo_I" + n(d) + " In " + g.var + "'Range(" +
                   n(d) + ") Loop");
    close.insert(close.begin(), std::string(static_cast<std::size_t>(d), ' ') + " End Loop;");
    index += (d > 1 ? "," : "") + names.back();
  }
  condition = mask_condition(mask, names);
}

// Generates one statement; in an environment (`environment`) the sides the
// element covered are left out.
// --- Clauses read by the front end. ---

fe_message_handler run_handler = nullptr;

// The front end's messages about the statement being read, kept until it
// is known whether they are shown.
struct HeldMessage {
  int severity, number;
  const fe_name* file;
  int line, column;
  FeArgs args;
};
std::vector<HeldMessage> held_messages;

void hold(int severity, int number, const fe_name* file, int line, int column, const FeArgs& args)
{
  held_messages.push_back({severity, number, file, line, column, args});
}

// A value as written in the statement (the front end's nodes span it).
std::string written(const std::string& operand, const fe_node* n)
{
  if (n == nullptr)
    return "";
  const int begin = n->begin.offset, end = n->end.offset;
  if (begin < 0 || end < begin || end >= int(operand.size()))
    return "";
  return trim(operand.substr(std::size_t(begin), std::size_t(end - begin + 1)));
}

std::vector<std::string> written_list(const std::string& operand, const fe_node* list)
{
  std::vector<std::string> items;
  for (const fe_node* e = list; e; e = e->next)
    items.push_back(written(operand, e));
  return items;
}

// The clauses of the front end's variable node.
void clauses_of(const std::string& operand, const fe_node* node, AdaVarClauses& c)
{
  const v_dravo_var_node& d = node->V.dravo_var_node;
  c = AdaVarClauses();
  c.designator = written(operand, d.var_descriptor);
  switch (d.init_id) {
    case 0:
      c.init = d.dravo_var_node_field_2 ? INIT_SIMPLE : INIT_NONE;
      c.init_value = written(operand, d.dravo_var_node_field_2);
      break;
    case 1:
      c.init = INIT_IN;
      c.init_list = written_list(operand, d.dravo_var_node_field_2);
      break;
    case 2:
      c.init = INIT_WITH;
      c.init_with = written(operand, d.dravo_var_node_field_1);
      c.init_list = written_list(operand, d.dravo_var_node_field_2);
      break;
    case 7:
      c.init = INIT_NOVALUE;
      c.init_value = written(operand, d.dravo_var_node_field_2);
      break;
    default: {
      c.init = AdaInitKind(d.init_id);
      c.from = written(operand, d.dravo_var_node_field_1);
      c.to = written(operand, d.dravo_var_node_field_2);
      if (d.init_id == 6) {
        // The count of "n+BOUNDS".
        const std::string count = d.dravo_var_node_field_3 ? fe_name_text(d.dravo_var_node_field_3->name) : "";
        c.by = trim(count.substr(0, count.find('+')));
      } else {
        c.by = written(operand, d.dravo_var_node_field_3);
      }
      break;
    }
  }
  c.ev_given = true;
  c.ev = AdaEvKind(d.ev_id);
  switch (d.ev_id) {
    case EV_MINMAX:
      c.ev_value = written(operand, d.ev_value);
      c.ev_max = written(operand, d.ev_expression);
      break;
    case EV_IN:
      c.ev_list = written_list(operand, d.ev_value);
      break;
    case EV_WITH:
      c.ev_list = written_list(operand, d.ev_value);
      c.ev_with = written(operand, d.ev_expression);
      break;
    default:
      c.ev_value = written(operand, d.ev_value);
      break;
  }
  c.ev_is_init = c.ev == EV_SIMPLE && upper(c.ev_value) == "INIT";
  c.delta = written(operand, d.ev_delta);
  c.delta_percent = d.ev_delta != nullptr && (d.ev_delta_pourcent & 1) != 0;
}

// Clauses that do not go together; false with `problem` set.
bool clauses_agree(const AdaVarClauses& c, std::string& problem)
{
  if (c.ev == EV_MINMAX && (c.ev_value.empty() || c.ev_max.empty())) {
    problem = "MIN MAX";
    return false;
  }
  if (c.ev_is_init && c.init == INIT_NONE) {
    problem = "EV = INIT";
    return false;
  }
  if (!c.delta.empty() && c.ev != EV_SIMPLE) {
    problem = "DELTA";
    return false;
  }
  return true;
}

// Reads a statement's clauses through the front end, in the scopes of the
// unit under test and of the script's open blocks. The front end's messages
// are shown once it has read the statement; a statement about which it
// reported an error is not generated (false with `problem` empty). A text
// it returns no variable for without a message is read again by the clause
// reader, which names what is wrong in the script's own terms.
bool read_clauses(const std::string& operand, AdaVarClauses& c, std::string& problem)
{
  const int errors = fe_message_count(FE_Erreur) + fe_message_count(FE_Fatale);
  held_messages.clear();
  fe_set_message_handler(hold);
  const std::string& file = ptu_current_file();
  fe_node* node = fe_analyse_variable(operand.c_str(), file.c_str(), std::max(ptu_current_line(), 0));
  fe_set_message_handler(run_handler);
  const std::vector<HeldMessage> messages = std::move(held_messages);
  held_messages.clear();
  if (run_handler != nullptr)
    for (const HeldMessage& m : messages)
      run_handler(m.severity, m.number, m.file, m.line, m.column, m.args);
  if (fe_message_count(FE_Erreur) + fe_message_count(FE_Fatale) != errors) {
    problem.clear();
    return false;
  }
  if (node == nullptr || node->nature != N_DRAVO_VAR_NODE)
    return ada_parse_var_clauses(operand, c, problem);
  clauses_of(operand, node, c);
  return clauses_agree(c, problem);
}

void generate(const std::string& operand, int var_flag, bool environment)
{
  AdaVarClauses c;
  std::string problem;
  if (!read_clauses(operand, c, problem)) {
    if (!problem.empty())
      ptu_error("ASYNTAXER", problem);
    return;
  }
  Generated g;
  if (!ada_type_variable(c.designator, g.type, problem)) {
    ptu_error("NOMVARINC", problem);
    return;
  }
  g.var = c.designator;
  bool do_init = c.init != INIT_NONE && c.init != INIT_NOVALUE;
  bool do_check = c.ev != EV_LEARN;
  std::string init_mask, ev_mask;
  std::vector<AdaComponent> init_fields, ev_fields, init_kept, ev_kept;
  int init_number = 1, ev_number = 1;
  bool init_partial = false, ev_partial = false;
  if (environment) {
    last_record_mask.clear();
    const Share init_share = share(covered_init, masks_init, fields_init, c, g, init_mask, init_fields, init_number);
    init_kept = kept_components;
    // A record partly covered is a variant of its type in the registry.
    if (init_share == Share::partial && (!init_fields.empty() || !init_kept.empty()) && do_init)
      ada_type_number(g.type.node, last_record_mask, USE_INIT);
    last_record_mask.clear();
    const Share ev_share = share(covered_ev, masks_ev, fields_ev, c, g, ev_mask, ev_fields, ev_number);
    ev_kept = kept_components;
    if (ev_share == Share::partial && (!ev_fields.empty() || !ev_kept.empty()) && do_check)
      ada_type_number(g.type.node, last_record_mask, USE_CHECK);
    do_init = do_init && init_share != Share::none;
    do_check = do_check && ev_share != Share::none;
    init_partial = init_share == Share::partial;
    ev_partial = ev_share == Share::partial;
    if (c.init != INIT_SIMPLE && c.init != INIT_NONE && c.init != INIT_NOVALUE) {
      ptu_error("NOTSUPPORTED", c.init == INIT_WITH ? "'init with' in environment" : "'init in' in environment");
      return;
    }
    if (c.ev == EV_IN || c.ev == EV_WITH) {
      ptu_error("NOTSUPPORTED", c.ev == EV_WITH ? "'ev with' in environment" : "'ev in' in environment");
      return;
    }
    if (!do_init && !do_check)
      return;
  }
  if (c.ev == EV_LEARN) {
    ptu_error("NOTSUPPORTED", "EV =>");
    return;
  }
  if (!c.delta.empty() && g.type.kind != ADA_KIND_INTEGER && g.type.kind != ADA_KIND_REAL) {
    ptu_error("ASYNTAXER", "delta must be on float or integer");
    return;
  }
  // The types the harness initialises and checks get their support.
  if (do_init)
    ada_type_number(g.type.node, "", USE_INIT);
  if (do_check) {
    ada_type_number(g.type.node, "", USE_CHECK);
    ada_type_set_flags(g.type.node, TYPE_SINGLE);
  }
  const int number = memo_number;
  if (!open_value_loop(c, g, number))
    return;
  const int element = ptu_state().element_number;
  const bool whole = !ordered(g) && g.type.kind != ADA_KIND_STRING;

  // An environment initialises and checks only the elements of an array
  // that the element left.
  if (do_init && init_partial && !init_kept.empty()) {
    init_line("Declare");
    init_line("  Dravo_Value : " + g.type.subtype + " := " + qualified(g, c.init_value) + ";");
    init_line("Begin");
    keep_components(init_kept, g.var, init_line);
    init_line("  " + g.var + " := Dravo_Value;");
    if (!ptu_noexcep())
      init_line("Exception When Others => Dravo.Excep_Ada(1);");
    init_line("End;");
    do_init = false;
  }
  if (do_init && init_partial && !init_fields.empty()) {
    init_line("Declare");
    init_line("  Dravo_Value : Constant " + g.type.subtype + " := " + qualified(g, c.init_value) + ";");
    init_line("Begin");
    for (const AdaComponent& component : init_fields)
      init_line("  " + g.var + "." + component.name + " := Dravo_Value." + component.name + ";");
    if (!ptu_noexcep())
      init_line("Exception When Others => Dravo.Excep_Ada(1);");
    init_line("End;");
    do_init = false;
  }
  if (do_init && init_partial) {
    std::vector<std::string> open, close;
    std::string condition, index;
    index_loops(g, init_mask, open, condition, close, index);
    init_line("Declare");
    init_line("  Dravo_Value : Constant " + g.type.subtype + " := " + qualified(g, c.init_value) + ";");
    init_line("Begin");
    for (const std::string& l : open)
      init_line(l);
    init_line("  If " + condition + " Then");
    init_line("    " + g.var + "(" + index + ") := Dravo_Value(" + index + ");");
    init_line("  End If;");
    for (const std::string& l : close)
      init_line(l);
    if (!ptu_noexcep())
      init_line("Exception When Others => Dravo.Excep_Ada(1);");
    init_line("End;");
    do_init = false;
  }

  // The initialisation, before the call under test. A class-wide value is
  // first a constant of the class-wide type (the value of a specific type
  // converts there implicitly; gnat 12 copies a converted aggregate wrongly).
  const bool classwide = g.type.kind == ADA_KIND_CLASSWIDE;
  if (do_init) {
    if (classwide && c.init == INIT_SIMPLE) {
      init_line("Declare");
      init_line("  Dravo_Value : Constant " + g.type.subtype + " := " + c.init_value + ";");
    }
    init_line("Begin");
    switch (c.init) {
      case INIT_SIMPLE:
        init_line("  " + assign(g, number, classwide ? std::string("Dravo_Value") : qualified(g, c.init_value)));
        break;
      case INIT_IN:
      case INIT_WITH:
        init_line("  Case " + g.loop + " is");
        for (std::size_t i = 0; i < c.init_list.size(); ++i)
          init_line("    When " + n(static_cast<long long>(i) + 1) + " => " + assign(g, number, qualified(g, c.init_list[i])));
        init_line("    When Others => Null;");
        init_line("  End Case;");
        break;
      case INIT_STEP: init_line("  " + assign(g, number, g.memo)); break;
      default:
        init_line("  " + g.memo + " := " + computed_value(c, g, number, element) + ";");
        init_line("  " + assign(g, number, g.memo));
        break;
    }
    if (!ptu_noexcep())
      init_line("Exception When Others => Dravo.Excep_Ada(1);");
    init_line("End;");
    cover(covered_init, masks_init, fields_init, c, g, environment);
  }

  // The check, after the call under test.
  // EV (name) WITH: the expected values follow the loop of another variable.
  std::string ev_loop = g.loop;
  if (do_check && c.ev == EV_WITH) {
    const auto found = element_loops.find(upper(without_blanks(c.ev_with)));
    if (found == element_loops.end()) {
      ptu_error("ASYNTAXER", "reference to a variable not in test");
      return;
    }
    if (found->second.second == 0) {
      ptu_error("NOTSUPPORTED", "'ev with' with reference to 'init step'");
      return;
    }
    if (found->second.second != static_cast<int>(c.ev_list.size())) {
      ptu_error("ASYNTAXER", "bad argument number");
      return;
    }
    ev_loop = found->second.first;
  }
  if (do_check && ev_partial && c.ev != EV_SIMPLE) {
    ptu_error("NOTSUPPORTED", "a partial check of " + c.designator + " without one expected value");
    do_check = false;
  }
  if (do_check) {
    const std::string check = c.ev == EV_NOVALUE ? "Dravo.UnCheck" : "Dravo.Check";
    if (ev_partial && !ev_kept.empty()) {
      // The whole record, but for the components the element checks.
      check_line("Declare");
      check_line("  Dravo_Value : " + g.type.subtype + " := " +
                 qualified(g, c.ev_is_init ? c.init_value : c.ev_value) + ";");
      check_line("  Function Dravo_Same Is New Dravo.Same(" + g.type.subtype + ");");
      check_line("Begin");
      keep_components(ev_kept, g.var, check_line);
      check_line("  Dravo.Edv_Ada(" + check + ",Dravo_Same(" + g.var + ",Dravo_Value)," + n(number) + ");");
    } else if (ev_partial && !ev_fields.empty()) {
      // The components the element left, checked as one table.
      check_line("Declare");
      check_line("  Dravo_Value : Constant " + g.type.subtype + " := " +
                 qualified(g, c.ev_is_init ? c.init_value : c.ev_value) + ";");
      for (std::size_t k = 0; k < ev_fields.size(); ++k)
        check_line("  Function Dravo_Same_" + n(static_cast<long long>(k) + 1) + " Is New Dravo.Same(" +
                   ev_fields[k].type + ");");
      check_line("Begin");
      check_line("  Dravo.Set_Mode_Tab_Ada(" + n(number) + ",1);");
      for (std::size_t k = 0; k < ev_fields.size(); ++k)
        check_line("  Dravo.Edv_Ada(" + check + ",Dravo_Same_" + n(static_cast<long long>(k) + 1) + "(" + g.var + "." +
                   ev_fields[k].name + ",Dravo_Value." + ev_fields[k].name + ")," + n(number) + ");");
      check_line("  Dravo.Unset_Mode_Tab_Ada(" + n(number) + ",1);");
    } else if (ev_partial) {
      // The elements the element left, checked as one table.
      std::vector<std::string> open, close;
      std::string condition, index;
      index_loops(g, ev_mask, open, condition, close, index);
      check_line("Declare");
      check_line("  Dravo_Value : Constant " + g.type.subtype + " := " +
                 qualified(g, c.ev_is_init ? c.init_value : c.ev_value) + ";");
      check_line("  Function Dravo_Same Is New Dravo.Same(" + g.type.element + ");");
      check_line("Begin");
      check_line("  Dravo.Set_Mode_Tab_Ada(" + n(number) + "," + n(g.type.dimensions) + ");");
      for (const std::string& l : open)
        check_line(l);
      check_line("  If " + condition + " Then");
      check_line("    Dravo.Edv_Ada(" + check + ",Dravo_Same(" + g.var + "(" + index + "),Dravo_Value(" + index + "))," +
                 n(number) + ");");
      check_line("  End If;");
      for (const std::string& l : close)
        check_line(l);
      check_line("  Dravo.Unset_Mode_Tab_Ada(" + n(number) + "," + n(g.type.dimensions) + ");");
    } else if (whole) {
      check_line("Declare");
      check_line("  Function Dravo_Same Is New Dravo.Same(" + g.type.subtype + ");");
      if (classwide && c.ev == EV_SIMPLE)
        check_line("  Dravo_Value : Constant " + g.type.subtype + " := " +
                   (c.ev_is_init ? c.init_value : c.ev_value) + ";");
    }
    if (!ev_partial)
      check_line("Begin");
    // The value the init clause gave, for EV = INIT.
    auto init_value = [&]() -> std::string {
      if (!g.memo.empty())
        return g.memo;
      return c.init_value;
    };
    switch (ev_partial ? EV_LEARN : c.ev) {
      case EV_LEARN: break;
      case EV_SIMPLE:
        if (c.ev_is_init && (c.init == INIT_IN || c.init == INIT_WITH)) {
          check_line("  Case " + g.loop + " is");
          for (std::size_t i = 0; i < c.init_list.size(); ++i)
            check_line("    When " + n(static_cast<long long>(i) + 1) + " => " +
                       check_call(g, number, check, c.init_list[i], c.init_list[i], c.delta, c.delta_percent));
          check_line("    When Others => Null;");
          check_line("  End Case;");
        } else {
          const std::string e = c.ev_is_init ? init_value() : c.ev_value;
          check_line("  " + check_call(g, number, check, e, e, c.delta, c.delta_percent));
        }
        break;
      case EV_MINMAX:
        if (!ordered(g)) {
          ptu_error("ASYNTAXER", "MIN MAX on a composite value");
          break;
        }
        check_line("  " + check_call(g, number, check, c.ev_value, c.ev_max, "", false));
        break;
      case EV_IN:
      case EV_WITH:
        check_line("  Case " + ev_loop + " is");
        for (std::size_t i = 0; i < c.ev_list.size(); ++i)
          check_line("    When " + n(static_cast<long long>(i) + 1) + " => " +
                     check_call(g, number, check, c.ev_list[i], c.ev_list[i], c.delta, c.delta_percent));
        check_line("    When Others => Null;");
        check_line("  End Case;");
        break;
      default: {
        // EV ==: the value is shown, not checked.
        const std::string shown = c.ev_value.empty() ? g.var : c.ev_value;
        check_line("  " + check_call(g, number, check, whole ? g.var : shown, whole ? g.var : shown, "", false));
        break;
      }
    }
    if (!ptu_noexcep())
      check_line("Exception When Others => Dravo.Erv_ada(Dravo.Dravo_int(" + n(number) + "));");
    check_line("End;");
    cover(covered_ev, masks_ev, fields_ev, c, g, environment);

    // The description records: the loop, then the variable.
    std::string loop_record;
    if (!g.loop.empty()) {
      loop_record = "R" + n(number) + " 0_INIT " + g.loop.substr(1) + " " + (c.init == INIT_STEP ? "0_NO" : n(g.count));
      if (c.ev == EV_IN || c.ev == EV_WITH)
        loop_record += " 0_EV " + ev_loop.substr(1) + " " + n(static_cast<long long>(c.ev_list.size()));
      else if (c.ev_is_init)
        loop_record += " 0_EV " + g.loop.substr(1) + " " + (c.init == INIT_STEP ? "0_NO" : n(g.count));
    } else if (c.ev == EV_WITH) {
      loop_record = "R" + n(number) + " 0_EV " + ev_loop.substr(1) + " " + n(static_cast<long long>(c.ev_list.size()));
    }
    if (!loop_record.empty())
      ptu_tdc_write_long(loop_record);
    ptu_tdc_write_long("V" + n(number) + " " + n(ev_number) + " " + n(var_flag) + " " + n(type_number(g.type)) + " 0_LINE " +
                       n(ptu_script_file_index()) + " " + n(ptu_current_line()) + " 0_NAME " + c.designator +
                       " 0_INIT " + record_init_part(c) + record_ev_part(c));
    ++memo_number;
  }
  if (!g.loop.empty() && !environment && c.init != INIT_WITH)
    element_loops[upper(without_blanks(c.designator))] = {g.loop, g.count};
  ptu_state().element_has_content = true;
}

}  // namespace

std::vector<std::string> ada_split_top_level(const std::string& text, char separator)
{
  std::vector<std::string> pieces;
  std::string current;
  int depth = 0;
  bool in_string = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char ch = text[i];
    if (in_string) {
      current += ch;
      if (ch == '"')
        in_string = false;
      continue;
    }
    // A character literal: 'x' (an attribute tick is followed by a letter and no quote).
    if (ch == '\'' && i + 2 < text.size() && text[i + 2] == '\'') {
      current += text.substr(i, 3);
      i += 2;
      continue;
    }
    if (ch == '"')
      in_string = true;
    else if (ch == '(' || ch == '[')
      ++depth;
    else if ((ch == ')' || ch == ']') && depth > 0)
      --depth;
    if (ch == separator && depth == 0) {
      pieces.push_back(current);
      current.clear();
      continue;
    }
    current += ch;
  }
  pieces.push_back(current);
  return pieces;
}

bool ada_parse_var_clauses(const std::string& operand, AdaVarClauses& c, std::string& problem)
{
  c = AdaVarClauses();
  const std::vector<std::string> pieces = ada_split_top_level(operand, ',');
  c.designator = trim(pieces[0]);
  if (c.designator.empty()) {
    problem = "Var";
    return false;
  }
  bool init_seen = false;
  for (std::size_t i = 1; i < pieces.size(); ++i) {
    std::string word, rest;
    first_word(pieces[i], word, rest);
    std::string sign, value;
    first_word(rest, sign, value);
    if (word == "INIT") {
      if (init_seen) {
        problem = "INIT";
        return false;
      }
      init_seen = true;
      if (sign == "==") {
        c.init = INIT_NOVALUE;
        c.init_value = value;
      } else if (sign == "=" && !value.empty()) {
        c.init = INIT_SIMPLE;
        c.init_value = value;
      } else if ((sign == "IN" || sign == "DANS") && read_list(value, c.init_list)) {
        c.init = INIT_IN;
      } else if (sign.empty() && read_with(rest, c.init_with, c.init_list)) {
        c.init = INIT_WITH;
      } else if (sign == "FROM" || sign == "DE") {
        if (!parse_from(value, c, problem))
          return false;
      } else {
        problem = trim(pieces[i]);
        return false;
      }
    } else if (word == "EV" || word == "VA") {
      if (c.ev_given) {
        problem = "EV";
        return false;
      }
      c.ev_given = true;
      if (sign == "==") {
        c.ev = EV_NOVALUE;
        c.ev_value = value;
      } else if (sign == "=>") {
        c.ev = EV_LEARN;
        c.ev_value = value;
      } else if (sign == "=" && !value.empty()) {
        c.ev = EV_SIMPLE;
        c.ev_value = value;
        c.ev_is_init = upper(value) == "INIT";
      } else if ((sign == "IN" || sign == "DANS") && read_list(value, c.ev_list)) {
        c.ev = EV_IN;
      } else if (sign.empty() && read_with(rest, c.ev_with, c.ev_list)) {
        c.ev = EV_WITH;
      } else {
        problem = trim(pieces[i]);
        return false;
      }
    } else if ((word == "MIN" || word == "MAX") && sign == "=" && !value.empty()) {
      if (c.ev_given && c.ev != EV_MINMAX) {
        problem = "EV";
        return false;
      }
      c.ev_given = true;
      c.ev = EV_MINMAX;
      (word == "MIN" ? c.ev_value : c.ev_max) = value;
    } else if (word == "DELTA" && sign == "=" && !value.empty()) {
      c.delta = value;
      if (c.delta.back() == '%') {
        c.delta_percent = true;
        c.delta = trim(c.delta.substr(0, c.delta.size() - 1));
      }
    } else {
      problem = trim(pieces[i]);
      return false;
    }
  }
  return clauses_agree(c, problem);
}

void ada_var_statement(const std::string& operand, int var_flag)
{
  StatementState& st = ptu_state();
  if (st.environment_open) {
    ptu_env_store_statement(var_flag ? ST_VAR : ST_ARRAY, operand);
    return;
  }
  if (!st.element_open && ptu_generation_active()) {
    ptu_element();
    ptu_warning("MOTCLEABS", "ELEMENT");
  }
  if (!ptu_generation_active())
    return;
  generate(operand, var_flag, false);
}

void ada_environment_statements(const std::vector<std::pair<int, std::string>>& statements,
                                bool after_variables)
{
  if (!after_variables)
    return;
  bool any = false;
  for (const auto& [code, operand] : statements)
    any = any || code == ST_VAR || code == ST_ARRAY || code == ST_STRUCTURE;
  if (!any)
    return;
  init_line("-- Begin environment init part");
  check_line("-- Begin environment ev part");
  for (const auto& [code, operand] : statements)
    if (code == ST_VAR || code == ST_ARRAY || code == ST_STRUCTURE)
      generate(operand, code == ST_VAR ? 1 : 0, true);
  init_line("-- End environment init part");
  check_line("-- End environment ev part");
}

void ada_variables_message_handler(fe_message_handler handler) { run_handler = handler; }

void ada_element_started()
{
  covered_init.clear();
  covered_ev.clear();
  masks_init.clear();
  masks_ev.clear();
  fields_init.clear();
  fields_ev.clear();
  element_loops.clear();
}

std::string ada_identifier(const std::string& text)
{
  std::string id;
  bool cut = false;
  for (char ch : text) {
    if (std::isalnum(static_cast<unsigned char>(ch))) {
      if (cut && !id.empty())
        id += '_';
      if (!id.empty() || std::isalpha(static_cast<unsigned char>(ch)))
        id += ch;
      cut = false;
    } else {
      cut = true;
    }
  }
  return id.empty() ? "Dravo" : id;
}

void ada_set_value_package(const std::string& base_name)
{
  // A base name without a letter gives no identifier (the package is still
  // named, so that the run goes on to its other messages).
  if (std::none_of(base_name.begin(), base_name.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)); }))
    ptu_error("ASYNTAXER", "name can't be '_', '~' or ' '");
  value_package = ada_identifier(base_name) + "_var_simule";
}

const std::string& ada_value_package() { return value_package; }

void ada_set_run_stamp(unsigned long long stamp) { run_stamp = stamp; }

std::vector<int> ada_random_table(unsigned long long stamp, int count)
{
  // splitmix64: the same table for the same stamp on every host; values
  // beyond the last whole multiple of 1001 are drawn again, so that each of
  // 0..1000 is equally likely.
  std::vector<int> table;
  unsigned long long state = stamp;
  const unsigned long long limit = ~0ULL - (~0ULL % 1001ULL);
  while (static_cast<int>(table.size()) < count) {
    state += 0x9E3779B97F4A7C15ULL;
    unsigned long long z = state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    z ^= z >> 31;
    if (z >= limit)
      continue;
    table.push_back(static_cast<int>(z % 1001ULL));
  }
  return table;
}

void ada_write_value_functions(const std::function<void(const std::string&)>& spec,
                               const std::function<void(const std::string&)>& body)
{
  auto line = spec;
  const int size = std::max(5, random_count);
  const std::vector<int> table = ada_random_table(run_stamp, size);
  const std::string i = "Dravo.Dravo_big_int";
  const std::string f = "Dravo.Dravo_Float";
  line("  Function random(Min : " + i + "; Max : " + i + "; Num_Loop : Dravo.Dravo_Int;");
  line("    Num_var : Dravo.Dravo_Int; Num_Test : Dravo.Dravo_Int; Size : Dravo.Dravo_Int) Return " + i + ";");
  line("  Function random(Min : " + f + "; Max : " + f + "; Num_Loop : Dravo.Dravo_Int;");
  line("    Num_var : Dravo.Dravo_Int; Num_Test : Dravo.Dravo_Int; Size : Dravo.Dravo_Int) Return " + f + ";");
  line("  Function Eval_Nbvalue(Min : " + i + "; Max : " + i + "; Nb : Dravo.Dravo_int;");
  line("    Idx : Dravo.Dravo_int) return " + i + ";");
  line("  Function Eval_Nbvalue(Min : " + f + "; Max : " + f + "; Nb : Dravo.Dravo_Int;");
  line("    Idx : Dravo.Dravo_Int) return " + f + ";");
  line = body;
  std::string items;
  for (std::size_t k = 0; k < table.size(); ++k)
    items += (k ? "," : "") + std::to_string(table[k]);
  line("  Aleat_tab : Constant Array (0.." + n(size - 1) + ") Of " + i + " := (" + items + ");");
  const std::string s = n(size);
  const std::string index = "Standard.\"mod\"(Standard.\"+\"(Standard.\"+\"(Aleat_tab(Standard.\"mod\"(Num_Loop," + s +
                            ")),Aleat_tab(Standard.\"mod\"(Num_Var," + s + "))),Aleat_tab(Standard.\"mod\"(Num_Test," +
                            s + "))),Dravo.Dravo_big_int(" + s + "))";
  for (const std::string& t : {i, f}) {
    const bool real = t == f;
    line("  Function random(Min : " + t + "; Max : " + t + "; Num_Loop : Dravo.Dravo_Int;");
    line("    Num_Var : Dravo.Dravo_Int; Num_Test : Dravo.Dravo_Int; Size : Dravo.Dravo_Int) Return " + t + " Is");
    line("    Aleat_idx : Dravo.Dravo_Int;");
    line("  Begin");
    line("    If Standard.\"=\"(Num_Loop,0) Then");
    line("      Return Min;");
    line("    End If;");
    line("    If Standard.\"=\"(Num_Loop,Standard.\"-\"(Size,1)) Then");
    line("      Return Max;");
    line("    End If;");
    line("    Aleat_idx := Dravo.Dravo_Int(" + index + ");");
    // (Max - Min) * value is computed in the widest type: a wide range does not overflow.
    if (real)
      line("    Return Standard.\"+\"(Min,Standard.\"/\"(Standard.\"*\"(Standard.\"-\"(Max,Min)," + f +
           "(Aleat_tab(Aleat_idx))),1000.0));");
    else
      line("    Return Standard.\"+\"(Min,Standard.\"/\"(Standard.\"*\"(Standard.\"-\"(Max,Min),Aleat_tab(Aleat_idx)),1000));");
    line("  End; -- Function Random");
  }
  for (const std::string& t : {i, f}) {
    const bool real = t == f;
    line("  Function Eval_Nbvalue(Min : " + t + "; Max : " + t + "; Nb : Dravo.Dravo_int;");
    line("    Idx : Dravo.Dravo_int) return " + t + " Is");
    line("  Begin");
    line("    If (Standard.\"<\"(Nb,2)) Then");
    line("      Return Min;");
    line("    Else");
    if (real)
      line("      Return Standard.\"+\"(Min,Standard.\"/\"(Standard.\"*\"(Standard.\"-\"(Max,Min)," + f +
           "(Standard.\"-\"(Idx,1)))," + f + "(Standard.\"-\"(Nb,1))));");
    else
      line("      Return Standard.\"+\"(Min,Standard.\"/\"(Standard.\"*\"(Standard.\"-\"(Max,Min)," + i +
           "(Standard.\"-\"(Idx,1)))," + i + "(Standard.\"-\"(Nb,1))));");
    line("    End If; -- Nb < 2");
    line("  End; -- Function Eval_Nbvalue");
  }
}
