// Dynamic value lists of tested variables under analysis (INIT IN, INIT
// with a linked list, INIT FROM, VA IN), their limits per test, the
// preparation of one value text and the descriptions of the dynamic forms.
#include "scripts/c/variables.h"

#include "analysis/c/cana_expr.h"
#include "foundation/textlib.h"
#include "scripts/c/analysis.h"
#include "scripts/c/emit.h"
#include "scripts/c/expressions.h"
#include "scripts/engine/diag.h"
#include "scripts/engine/statements.h"
#include "scripts/engine/texts.h"
#include "scripts/engine/variables.h"

namespace {

bool is_pointer(const TestedVariable& v) { return v.type_class == 6; }

bool bracketed(const std::string& t)
{
  return t.size() >= 2 &&
         ((t.front() == '[' && t.back() == ']') || (t.front() == '{' && t.back() == '}'));
}

// A list text expanded and in normal form, without its brackets; false
// after `code` (not bracketed, too short) or when it does not parse.
bool list_values(const std::string& written, const char* code, std::string& values)
{
  const std::string text = ptu_trim(written);
  if (text.size() <= 2 || !bracketed(text)) {
    ptu_error(code, text);
    return false;
  }
  std::string list = ptu_preprocessed_text(text);
  if (list.empty() || !ptuc_normal_form(list))
    return false;
  values = bracketed(list) ? ptu_trim(list.substr(1, list.size() - 2)) : list;
  return true;
}

// Counts a new dynamic list of the test; false (NBINITDYN) beyond 8.
bool count_dynamic_list()
{
  if (++ptu_state().dynamic_list_number > 8) {
    ptu_error("NBINITDYN", "");
    return false;
  }
  return true;
}

// A value expanded, in normal form and checked against the variable's
// class; false when it gives nothing, does not parse or does not suit.
bool analysed_value(std::string& text, const TestedVariable& v, bool check_class)
{
  const std::string expanded = ptu_preprocessed_text(text);
  if (expanded.empty())
    return false;
  text = expanded;
  if (!ptuc_normal_form(text))
    return false;
  return !check_class || ptuc_check_value_class(ptuc_value_class_of(text), v.type_class, text);
}

// The FROM, TO and third texts of an INIT FROM form, each analysed.
bool range_texts(const TestedVariable& v, std::string& from, std::string& to, std::string& third)
{
  if (!ptu_split_range(v.init, from, to, third))
    return false;
  bool ok = analysed_value(from, v, true);
  ok = analysed_value(to, v, true) && ok;
  if (!analysed_value(third, v, false))
    return false;
  return ptuc_check_value_class(ptuc_value_class_of(third), 2, third) && ok;
}

}  // namespace

bool ptuc_gen_init_in(TestedVariable& v)
{
  std::string values;
  if (!list_values(v.init, "LISTEINIT", values))
    return false;
  std::string call, loop;
  ptuc_emit_init_in_table(values, v.type_code, is_pointer(v), call, loop);
  v.init = call;
  return count_dynamic_list();
}

bool ptuc_gen_init_from(TestedVariable& v)
{
  std::string from, to, third;
  if (!range_texts(v, from, to, third))
    return false;
  if (v.init_from_kind >= 1) {
    CanaExprNode* tree = ptuc_parse_c_expr(third);
    const bool integer = tree != nullptr && tree->kind == CANA_EXPR_INT;
    const int n = integer ? ptuc_eval_const_expr(tree) : 0;
    cana_expr_free(&tree);
    if (!integer || n <= (v.init_from_kind == 1 ? 1 : 0)) {
      ptu_error("INTSUPEUN", third);
      return false;
    }
  }
  std::string value, loop;
  ptuc_emit_init_from(v.type_code, v.init_from_kind, v.init_count, from, to, third, value, loop);
  v.init = value;
  return count_dynamic_list();
}

bool ptuc_gen_va_in(TestedVariable& v)
{
  std::string values;
  if (!list_values(v.ev, "LISTEVAIN", values))
    return false;
  std::string call;
  ptuc_emit_va_in_table(values, v.type_code, v.ev_loop_counter, is_pointer(v), call);
  v.ev = call;
  if (ptu_state().dynamic_loop_count > 64) {
    ptu_error("NBVAINOVE", "");
    return false;
  }
  return true;
}

bool ptuc_gen_string_list(TestedVariable& v)
{
  std::string list = ptu_preprocessed_text(v.init);
  if (list.empty() || !ptuc_normal_form(list))
    return false;
  const std::string values = list.size() >= 2 ? list.substr(1, list.size() - 2) : std::string();
  std::string call;
  ptuc_emit_init_with_table(values, v.type_code, v.init_loop_counter, false, call);
  v.init = call;
  return true;
}

bool ptuc_prepare_value(bool given, std::string& text, const TestedVariable& v, const char* clause,
                        std::string& description, bool preprocess)
{
  if (!given)
    return true;
  const std::string name = clause;
  if (name == "DELTA" && v.delta_kind == 1)
    text += v.type_class == 3 ? "*(VA)/100.0" : "*(VA)/100";
  if (preprocess && !analysed_value(text, v, true))
    return false;
  // The percentage form refers to VA, which is a macro by now.
  if (name == "DELTA") {
    const std::string expanded = ptu_preprocessed_text(text);
    if (!expanded.empty())
      text = expanded;
  }
  description += " " + name + "=" + text + ",";
  if ((name == "INIT" || name == "VA") && !(!text.empty() && text[0] == '[')) {
    std::string lower = name;
    str_to_lower(lower);
    ptu_define_macro(lower, text);
    ptu_define_macro(name, text);
  }
  return true;
}

bool ptuc_describe_init_from(std::string& text, const TestedVariable& v, const char* clause,
                             std::string& description)
{
  std::string from, to, third;
  if (!range_texts(v, from, to, third))
    return false;
  static const char* const kinds[] = {"STEP", "TIMES", "RANDOM", "RANDOM"};
  if (v.init_from_kind < 0 || v.init_from_kind > 3)
    return false;
  description += std::string(" ") + clause + " " + from + " TO " + to + " " +
                 kinds[v.init_from_kind] + " " + third +
                 (v.init_from_kind == 3 ? " +BOUNDS" : "") + ",";
  text = description;
  return true;
}

bool ptuc_describe_value_list(std::string& list, const TestedVariable& v, const char* clause,
                              std::string& description)
{
  const std::string text = ptu_trim(list);
  if (text.size() < 3) {
    ptu_error("LISTEINVA", text);
    return false;
  }
  const std::string inside = ptu_trim(text.substr(1, text.size() - 2));
  std::string rebuilt = "[";
  description += std::string(" ") + clause + " IN [";
  for (const std::string& item : ptu_split_commas(inside)) {
    std::string value = ptu_trim(item);
    std::string upper = value;
    str_to_upper(upper);
    if (is_pointer(v) && std::string(clause) == "INIT" && upper == "NONIL") {
      ptu_error("POINTINIT", clause);
      return false;
    }
    if (!analysed_value(value, v, true))
      return false;
    description += value + ",";
    rebuilt += value + ",";
  }
  rebuilt.back() = ']';
  description.back() = ']';
  description += ",";
  list = rebuilt;
  return true;
}
