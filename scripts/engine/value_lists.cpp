// Value texts of the clauses of tested variables, and the dynamic value
// lists of a test (INIT IN, INIT with a selector, INIT FROM, EV IN), without
// analysis of the code under test: texts are evaluated by the generic
// expression analyser.
#include "scripts/engine/variables.h"

#include "foundation/expr.h"
#include "foundation/symtab.h"
#include "scripts/engine/cxx_analysis.h"
#include "scripts/engine/diag.h"
#include "scripts/engine/engine.h"
#include "scripts/engine/output.h"
#include "scripts/engine/statements.h"
#include "scripts/engine/texts.h"

#include <cctype>

namespace {

const PtuVariableTexts& texts() { return *ptu_flavour().harness->variables; }

// A C++ value text as the engine holds it: an integer constant by its
// value (counts of ranges), anything else as written.
ExprValue analysed_value(const std::string& text)
{
  if (!text.empty() && text.size() < 10 &&
      text.find_first_not_of("0123456789") == std::string::npos) {
    Pint p;
    pint_from_int(p, std::stoi(text));
    return expr_integer(p);
  }
  return expr_text(ExprClass::IRREDUCTIBLE_EXPRESSION, text);
}

// The pseudo-macros of an analysed element ("init" and "INIT", "va" and "VA").
void define_value_macros(const std::string& clause, const std::string& text)
{
  std::string lower = clause;
  for (char& c : lower)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  ptu_define_macro(lower, text);
  ptu_define_macro(clause, text);
}

// Analyses `text` for the variable and writes its value text; the text of
// harness code is written in decimal (the display forms H and B are not
// literals of the generated code's language).
bool evaluate(const std::string& text, const TestedVariable& v, int type_class, int format,
              int language, bool percent, ExprValue& value, std::string& out)
{
  // A variable typed against the code under test takes C++ values.
  if (v.analysed) {
    if (!ptu_cxx_value_text(text, type_class == TYPE_INCONNU ? -1 : type_class, false, out))
      return false;
    value = analysed_value(out);
    return true;
  }
  // Under the C++ analysis an address (&x, a new object) is C++ text the
  // generic analyser has no form for: it is kept as written.
  if (ptu_settings().analysed && ptu_lang() == LANG_CPP && !percent) {
    CxxExprNode* tree = ptu_parse_script_expr(text);
    const bool address = ptu_expr_value_class(tree) == 12;
    ptu_expr_release(tree);
    if (address) {
      out = ptu_trim(text);
      value = expr_text(ExprClass::IRREDUCTIBLE_EXPRESSION, out);
      return true;
    }
  }
  if (!expr_parse(text, value, ptu_lang(), PROC_NONE, percent ? 1 : 0, type_class, v.size))
    return false;
  if (!expr_value_text(value, language, PROC_NONE, type_class, format, v.size, out))
    return false;
  out = ptu_trim(out);
  return true;
}

// The sign of an integer or real value (0 for any other class).
int sign_of(const ExprValue& value)
{
  if (value.cls == ExprClass::INTEGER_CST) {
    Pint zero;
    pint_from_int(zero, 0);
    return pint_compare(value.integer, zero);
  }
  if (value.cls == ExprClass::REAL_CST) {
    Pfloat zero;
    pfloat_from_text(zero, "0");
    return pfloat_compare(value.real, zero);
  }
  return 0;
}

int compare_values(const ExprValue& a, const ExprValue& b)
{
  if (a.cls == ExprClass::INTEGER_CST)
    return pint_compare(a.integer, b.integer);
  return pfloat_compare(a.real, b.real);
}

bool is_pointer(const TestedVariable& v) { return v.type_class == TYPE_POINTEUR; }

// Counts a new dynamic list of the test; false (NBINITDYN) beyond 8.
bool count_dynamic_list()
{
  StatementState& s = ptu_state();
  ++s.dynamic_list_number;
  if (s.dynamic_list_number > 8) {
    ptu_error("NBINITDYN", "");
    return false;
  }
  return true;
}

// Steps shared by INIT IN and EV IN: the list evaluated, its items.
bool evaluated_list(const std::string& written, const TestedVariable& v, const char* code,
                    std::vector<std::string>& items)
{
  const std::string text = ptu_trim(written);
  if (text.size() < 3) {
    ptu_error(code, text);
    return false;
  }
  ExprValue value;
  std::string evaluated;
  if (v.analysed) {
    // The list as a whole; its items are checked one by one below.
    if (!ptu_cxx_value_text(text, -1, true, evaluated))
      return false;
  } else if (!evaluate(text, v, v.type_class, FMT_DECIMAL_DEF, ptu_lang(), false, value,
                       evaluated)) {
    return false;
  }
  if (evaluated.size() >= 2 && ((evaluated.front() == '[' && evaluated.back() == ']') ||
                                 (v.analysed && evaluated.front() == '{' && evaluated.back() == '}')))
    evaluated = ptu_trim(evaluated.substr(1, evaluated.size() - 2));
  items = ptu_list_items(evaluated);
  if (v.analysed)
    for (std::string& item : items)
      if (!evaluate(item, v, v.type_class, FMT_DECIMAL_DEF, ptu_lang(), false, value, item))
        return false;
  return true;
}

}  // namespace

std::vector<std::string> ptu_list_items(const std::string& list)
{
  std::string text = ptu_trim(list);
  if (text.size() >= 2 && text.front() == '[' && text.back() == ']')
    text = text.substr(1, text.size() - 2);
  std::vector<std::string> items;
  if (ptu_trim(text).empty())
    return items;
  for (const std::string& item : ptu_split_commas(text))
    items.push_back(ptu_trim(item));
  return items;
}

// --- Value texts. ---

bool ptu_value_text(bool given, std::string& text, const TestedVariable& v, bool define,
                    const char* clause, std::string& line, bool delta, bool code,
                    ExprValue* value_out)
{
  if (!given)
    return true;
  if (v.analysed) {
    // A percentage is relative to the expected value, VA, defined before.
    const std::string source =
        delta && v.delta_kind == 1 ? text + "*(VA)/100" + (v.type_class == TYPE_REEL ? ".0" : "")
                                   : text;
    std::string out;
    const int check = code && !delta ? v.type_class : -1;
    if (!ptu_cxx_value_text(source, check, !code, out))
      return false;
    text = out;
    line += std::string(" ") + clause + "=" + text + ",";
    if (define)
      define_value_macros(clause, text);
    if (value_out != nullptr)
      *value_out = analysed_value(text);
    return true;
  }
  const std::string source = delta && v.delta_kind == 1 ? text + "%" : text;
  ExprValue value;
  std::string out;
  if (!evaluate(source, v, v.type_class, code ? FMT_DECIMAL_DEF : v.display_format, ptu_lang(),
                delta, value, out))
    return false;
  text = out;
  line += std::string(" ") + clause + "=" + text + ",";
  if (define)
    symtab_define(clause, 1, value, ptu_lang());
  if (value_out != nullptr)
    *value_out = value;
  return true;
}

void ptu_remove_value_names()
{
  symtab_remove("VA", ptu_lang());
  symtab_remove("INIT", ptu_lang());
  if (ptu_settings().analysed)
    for (const char* name : {"VA", "va", "INIT", "init"})
      ptu_undefine_macro(name);
}

bool ptu_range_text(const TestedVariable& v, std::string& text, const char* clause,
                    std::string& line)
{
  if (!v.init_given)
    return true;
  std::string low, high, n;
  if (!ptu_split_range(text, low, high, n))
    return false;
  ExprValue value;
  const int n_class = v.init_from_kind == 0 ? v.type_class : static_cast<int>(TYPE_ENTIER);
  if (!evaluate(low, v, v.type_class, v.display_format, ptu_lang(), false, value, low) ||
      !evaluate(high, v, v.type_class, v.display_format, ptu_lang(), false, value, high) ||
      !evaluate(n, v, n_class, FMT_DECIMAL_DEF, ptu_lang(), false, value, n))
    return false;
  static const char* const kKinds[] = {"STEP", "TIMES", "RANDOM", "RANDOM"};
  line += std::string(" ") + clause + "=" + low + " TO " + high + " " +
          kKinds[v.init_from_kind] + " " + n + (v.init_from_kind == 3 ? " +BOUNDS" : "") + ",";
  text = line;
  return true;
}

bool ptu_list_text(std::string& list, const TestedVariable& v, const char* clause,
                   std::string& line)
{
  const std::string text = ptu_trim(list);
  if (text.size() < 3) {
    ptu_error("LISTEINVA", text);
    return false;
  }
  line += std::string(" ") + clause + " IN [";
  std::string rebuilt = "[";
  bool ok = true;
  for (const std::string& element : ptu_list_items(text.substr(1, text.size() - 2))) {
    if (is_pointer(v) && std::string(clause) == "INIT") {
      std::string upper = element;
      str_to_upper(upper);
      if (upper == "NONIL") {
        ptu_error("POINTINIT", clause);
        ok = false;
        continue;
      }
    }
    ExprValue value;
    std::string out;
    if (!evaluate(element, v, v.type_class, v.display_format, LANG_RIRAD, false, value, out)) {
      ok = false;
      continue;
    }
    line += out + ",";
    rebuilt += out + ",";
  }
  if (!ok)
    return false;
  if (rebuilt.back() == ',')
    rebuilt.back() = ']';
  else
    rebuilt += "]";
  if (line.back() == ',')
    line.back() = ']';
  else
    line += "]";
  line += ",";
  list = rebuilt;
  return true;
}

// --- Dynamic lists. ---

bool ptu_dyn_init_in(TestedVariable& v)
{
  std::vector<std::string> items;
  if (!evaluated_list(v.init, v, "LISTEINIT", items))
    return false;
  if (items.size() > 100)
    ptu_error("NBVALLIST", v.init);
  std::string value, loop_variable;
  texts().init_in_table(items, v.type_code, is_pointer(v), value, loop_variable);
  texts().value_loop(std::to_string(items.size()));
  v.init = value;
  return count_dynamic_list();
}

bool ptu_dyn_init_selector(TestedVariable& v)
{
  std::string text = ptu_trim(v.init);
  if (text.size() >= 2)
    text = text.substr(1, text.size() - 2);
  std::vector<std::string> items;
  for (const std::string& element : ptu_list_items(text)) {
    ExprValue value;
    std::string out;
    items.push_back(evaluate(element, v, v.type_class, FMT_DECIMAL_DEF, ptu_lang(), false, value,
                             out)
                        ? out
                        : element);
  }
  if (items.size() > 100)
    ptu_error("NBVALLIST", v.init);
  std::string value;
  texts().init_selector_table(items, v.type_code, v.init_loop_counter, is_pointer(v), value);
  v.init = value;
  return true;
}

bool ptu_dyn_init_range(TestedVariable& v)
{
  std::string low, high, n;
  if (!ptu_split_range(v.init, low, high, n))
    return false;
  ExprValue lv, hv, nv;
  std::string ignored;
  if (!evaluate(low, v, TYPE_INCONNU, FMT_DECIMAL_DEF, ptu_lang(), false, lv, ignored) ||
      !evaluate(high, v, TYPE_INCONNU, FMT_DECIMAL_DEF, ptu_lang(), false, hv, ignored) ||
      !evaluate(n, v, TYPE_INCONNU, FMT_DECIMAL_DEF, ptu_lang(), false, nv, ignored))
    return false;
  const std::string n_written = n;
  const int n_class = v.init_from_kind == 0 ? v.type_class : static_cast<int>(TYPE_ENTIER);
  if (!expr_value_text(lv, ptu_lang(), PROC_NONE, v.type_class, FMT_DECIMAL_DEF, v.size, low) ||
      !expr_value_text(hv, ptu_lang(), PROC_NONE, v.type_class, FMT_DECIMAL_DEF, v.size, high) ||
      !expr_value_text(nv, ptu_lang(), PROC_NONE, n_class, FMT_DECIMAL_DEF, v.size, n))
    return false;
  if (v.init_from_kind == 0 && !v.analysed) {
    const bool numbers = (lv.cls == ExprClass::INTEGER_CST && hv.cls == ExprClass::INTEGER_CST) ||
                         (lv.cls == ExprClass::REAL_CST && hv.cls == ExprClass::REAL_CST);
    if (numbers) {
      const int order = compare_values(lv, hv);
      const int step = sign_of(nv);
      if ((order < 0 && step <= 0) || (order == 0 && step == 0) || (order > 0 && step >= 0))
        ptu_error("INCREMENT", n_written);
    }
  } else if (v.init_from_kind != 0) {
    int count = 0;
    const bool integer = nv.cls == ExprClass::INTEGER_CST;
    if (integer)
      pint_to_int(count, nv.integer);
    if (!integer || count <= (v.init_from_kind == 1 ? 1 : 0)) {
      ptu_error("INTSUPEUN", n_written);
      return false;
    }
  }
  std::string value, loop_variable;
  texts().init_range_loop(v.type_code, v.init_from_kind, v.init_count, ptu_trim(low),
                          ptu_trim(high), ptu_trim(n), value, loop_variable);
  v.init = value;
  return count_dynamic_list();
}

bool ptu_dyn_ev_in(TestedVariable& v)
{
  std::vector<std::string> items;
  if (!evaluated_list(v.ev, v, "LISTEVAIN", items))
    return false;
  if (items.size() > 100)
    ptu_error("NBVALLIST", v.ev);
  std::string value;
  texts().ev_in_table(items, v.type_code, v.ev_loop_counter, is_pointer(v), value);
  v.ev = value;
  if (ptu_state().dynamic_loop_count > 64) {
    ptu_error("NBVAINOVE", "");
    return false;
  }
  return true;
}
