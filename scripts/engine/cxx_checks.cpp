// C++ harness texts of tested variables and lists: checks, initialisations,
// their loops and mode wrappers, the dynamic value lists and the list
// macros, as calls of the port's runtime (the hook table of the flavour).
#include "scripts/engine/cxx_checks.h"

#include "foundation/expr.h"
#include "foundation/system.h"
#include "foundation/textlib.h"
#include "scripts/engine/diag.h"
#include "scripts/engine/output.h"
#include "scripts/engine/run_state.h"
#include "scripts/engine/settings.h"
#include "scripts/engine/statements.h"

#include <cstdlib>

namespace {

bool noexcep() { return ptu_noexcep(); }
bool noedit() { return ptu_settings().no_edit; }
std::string n(int value) { return std::to_string(value); }

std::string upper(std::string text)
{
  str_to_upper(text);
  return text;
}

// A name holding an operator character, between parentheses.
std::string parenthesize_operator_name(const std::string& name)
{
  return name.find_first_of("!%&*+-/:<=>?|~") == std::string::npos ? name : "(" + name + ")";
}

std::string radix(int display_format)
{
  return display_format == FMT_HEXA ? ",16" : display_format == FMT_BINAIRE ? ",2" : ",10";
}

// The cast and the check and report calls of a real type, by its code letter.
struct RealKind {
  const char* check;
  const char* report;
  const char* cast;
};

RealKind real_kind(const std::string& type_code)
{
  const char letter = type_code.empty() ? 'f' : type_code[0];
  if (letter == 'd')
    return {"dravo_run.EDV_DOUBLE_CPP(", "dravo_run.PTU_DOUBLE_CPP(", "(double)("};
  if (letter == 'l')
    return {"dravo_run.EDV_LONG_DOUBLE_CPP(", "dravo_run.PTU_LONG_DOUBLE_CPP(", "(long double)("};
  return {"dravo_run.EDV_FLOAT_CPP(", "dravo_run.PTU_FLOAT_CPP(", "(float)("};
}

bool is_unsigned(const CheckedVariable& v) { return !v.type_code.empty() && v.type_code[0] == 'u'; }

std::string check_text(const std::string& d, std::string m, std::string w,
                       const CheckedVariable& v, const std::string& where, bool bound_not_constant)
{
  const bool defaults = v.ev_shown && m.empty() && w.empty();
  const std::string b = bound_not_constant && !defaults ? "1" : "0";
  const std::string s = v.ev_shown ? "1" : "0";
  auto with_defaults = [&](const char* value) {
    if (defaults)
      m = w = value;
  };
  switch (v.type_class) {
    case TYPE_ENTIER: {
      with_defaults("0");
      std::string p;
      if (!v.type_word.empty() && v.type_word != "long") {
        p = "(" + v.type_word + ")";
        m = parenthesize_operator_name(m);
        w = parenthesize_operator_name(w);
      }
      const bool u = is_unsigned(v);
      const std::string f = u ? "dravo_run.EDV_UNSIGNED_CPP(" : "dravo_run.EDV_INTEGER_CPP(";
      const std::string cast = u ? "(unsigned long)(" : "(long)(";
      return f + b + "," + s + "," + cast + d + ")," + where + radix(v.display_format) + ", " +
             cast + p + m + ")" + ", " + cast + p + w + ")" + ");";
    }
    case TYPE_CARACTERE:
      with_defaults("' '");
      return "dravo_run.EDV_CHAR_CPP(" + b + "," + s + ",(char)(" + d + ")," + where +
             ",(char)(" + m + "),(char)(" + w + "));";
    case TYPE_REEL: {
      with_defaults("0.0");
      const RealKind k = real_kind(v.type_code);
      return std::string(k.check) + b + (v.ev_shown ? ",1," : ",0, ") + k.cast + d + ")," +
             where + "," + k.cast + m + ")" + "," + k.cast + w + ")" + ");";
    }
    case TYPE_CHAINE:
    case TYPE_PTR_CHAINE:
      with_defaults("\"\"");
      return "dravo_run.EDV_STR_CPP(" + b + "," + s + ",(const char *)(" + d + ")," + where +
             ",dravo_run.CONCAT_STR_CPP(" + m + ",(char *)0),dravo_run.CONCAT_STR_CPP(" + w +
             ",(char *)0));";
    case TYPE_POINTEUR: {
      if (m.empty())
        m = "NIL";
      const std::string u = upper(m);
      if (u == "NIL" || u == "NONIL")
        m = u;
      return "dravo_run.EDV_POINTER_CPP(" + b + "," + s + ",(void*)(" + d + ")," + where +
             ",(void*)(" + m + "));";
    }
    default:
      with_defaults("0");
      return "dravo_run.EDV_INTEGER_CPP(" + b + "," + s + ",(long)(" + d + ")," + where +
             radix(v.display_format) + ", " + "(long)(" + m + ")" + ", " + "(long)(" + w + "));";
  }
}

}  // namespace

ElementTexts cxx_element_texts(const std::string& d, const std::string& i, const std::string& m,
                               const std::string& w, const CheckedVariable& v, int element,
                               const std::string& index, bool init_not_constant,
                               bool bound_not_constant)
{
  ElementTexts texts;
  const std::string where = index + "+" + n(element);
  std::string first, rest;
  split_word(d.substr(d.find_first_not_of('(') == std::string::npos ? d.size()
                                                                      : d.find_first_not_of('(')),
             first, rest);
  const bool skipped = first == "EXCEPTION" && noexcep();
  if (!skipped)
    texts.check = check_text(d, m, w, v, where, bound_not_constant);
  if (v.init_absent)
    return texts;
  if (!skipped) {
    switch (v.type_class) {
      case TYPE_CHAINE:
        texts.init.push_back("dravo_run.INI_STR_CPP((char *)(" + d + "), " +
                             (init_not_constant && !noedit() ? "1" : "0") + ", " + where +
                             " , dravo_run.CONCAT_STR_CPP(" + i + ",(char *)0));");
        break;
      case TYPE_POINTEUR:
      case TYPE_PTR_CHAINE: {
        const std::string u = upper(i);
        if (u == "NIL")
          texts.init.push_back(d + " = (" + v.type_word + ")NIL;");
        else if (u == "NONIL")
          texts.pointer_without_init = true;
        else
          texts.init.push_back(d + " = (" + v.type_word + ")(" + i + ");");
        break;
      }
      default:
        texts.init.push_back(d + " = " + i + ";");
    }
  }
  if (!init_not_constant || noedit())
    return texts;
  switch (v.type_class) {
    case TYPE_ENTIER:
      texts.init.push_back(std::string(is_unsigned(v) ? "dravo_run.PTU_UNSIGNED_CPP((unsigned long)("
                                                      : "dravo_run.PTU_INTEGER_CPP((long)(") +
                           d + ")," + where + radix(v.display_format) + ");");
      break;
    case TYPE_BOOLEEN:
      texts.init.push_back("dravo_run.PTU_BOOLEAN_CPP(" + d + "," + where + ");");
      break;
    case TYPE_CARACTERE:
      texts.init.push_back("dravo_run.PTU_CHAR_CPP((char)(" + d + ")," + where + ");");
      break;
    case TYPE_REEL: {
      const RealKind k = real_kind(v.type_code);
      texts.init.push_back(std::string(k.report) + k.cast + d + ")," + where + ");");
      break;
    }
    case TYPE_CHAINE:
    case TYPE_POINTEUR:
    case TYPE_PTR_CHAINE:
      break;
    default:
      texts.init.push_back("dravo_run.PTU_INTEGER_CPP((long)(" + d + ")," + where +
                           radix(v.display_format) + ");");
  }
  return texts;
}

namespace {

void check_part(const std::string& text) { gen_write_element_trailer(text, LANG_CPP); }

void variable_check(const std::string& designator, const std::string& init,
                    const std::string& min, const std::string& max,
                    const CheckedVariable& variable, int element, const std::string& index,
                    bool init_not_constant, bool bound_not_constant)
{
  const ElementTexts texts = cxx_element_texts(designator, init, min, max, variable, element,
                                               index, init_not_constant, bound_not_constant);
  if (!texts.check.empty() && !noedit()) {
    if (!noexcep())
      check_part("try {");
    check_part(texts.check);
    if (!noexcep())
      check_part(" } catch (...) { }");
  }
  if (texts.pointer_without_init)
    ptu_warning("POINOINIT", designator);
  for (const std::string& line : texts.init)
    gen_write_wrapped(line, LANG_CPP);
}

// --- Loops and mode wrappers. ---

std::string for_head(const std::string& low, const std::string& high, int direction,
                     const std::string& v)
{
  return direction >= 0 ? "for( " + v + "=" + low + ";" + v + " <= " + high + ";++" + v + "){"
                        : "for( " + v + "=" + low + ";" + v + " >= " + high + ";--" + v + "){";
}

void loop_line(const std::string& text, bool no_init)
{
  if (!no_init)
    gen_write_wrapped(text, LANG_CPP);
  if (!noedit())
    check_part(text);
}

void index_loop_open(const std::string& low, const std::string& high, int direction,
                     const std::string& variable, bool no_init)
{
  loop_line(for_head(low, high, direction, variable), no_init);
}

void index_loop_close(bool no_init) { loop_line("}", no_init); }

void row_break(int depth)
{
  if (!noedit())
    check_part("dravo_run.RUPT_CPP(" + n(depth) + ");");
}

void mode(int kind, bool open, int number)
{
  if (noedit())
    return;
  static const char* const kOpen[] = {"dravo_run.SET_MODE_TAB_CPP(", "dravo_run.SET_MODE_CST_CPP(",
                                      "dravo_run.OPEN_BRA_CPP("};
  static const char* const kClose[] = {"dravo_run.UNSET_MODE_TAB_CPP(",
                                       "dravo_run.UNSET_MODE_CST_CPP(", "dravo_run.CLOSE_BRA_CPP("};
  if (open) {
    if (!noexcep())
      check_part("try {");
    check_part(kOpen[kind] + n(number) + ");");
    return;
  }
  check_part(kClose[kind] + n(number) + ");");
  if (!noexcep()) {
    check_part("} catch (...) {");
    check_part("dravo_run.ERV_CPP(" + n(number) + ");");
    check_part("}");
  }
}

void range_count(int record, const std::string& low, const std::string& high,
                 const std::string& step)
{
  check_part("dravo_run.DCL_FAC_REP_CPP(" + n(record) + ",(int)(" + "(" + high + " - (" + low +
             "))/" + step + " + 1" + "));");
}

// --- Dynamic value lists. ---

void value_loop(const std::string& count)
{
  const std::string j = "J" + n(gen_loop_index());
  gen_write_wrapped_main("for (" + j + " = 1 ; " + j + "<=" + count + ";" + j + "++ ){", LANG_CPP);
  gen_write_test_trailer("}");
}

void init_in_table(const std::vector<std::string>& items, const std::string& type_word,
                   bool pointer, std::string& value, std::string& loop_variable)
{
  const int t = gen_take_table_number();
  const int j = gen_take_loop_index();
  ++ptu_state().dynamic_loop_count;
  const std::string macro = "tab_initin" + n(t) + "(J" + n(j) + ")";
  gen_write_wrapped_aux("#define " + macro + " " +
                            gen_list_item_expression(items, j, pointer, type_word),
                        LANG_CPP);
  value = macro;
  loop_variable = "J" + n(j);
}

// EV IN and INIT selector lists share one numbering of their tables.
int ev_table_number;
[[maybe_unused]] const int run_state = ptu_run_state(ev_table_number);

void selector_table(const char* name, const std::vector<std::string>& items,
                    const std::string& type_word, int loop, bool pointer, std::string& value)
{
  const std::string macro = name + n(++ev_table_number) + "(J" + n(loop) + ")";
  gen_write_wrapped_aux("#define " + macro + " " +
                            gen_list_item_expression(items, loop, pointer, type_word),
                        LANG_CPP);
  value = macro;
}

void ev_in_table(const std::vector<std::string>& items, const std::string& type_word, int loop,
                 bool pointer, std::string& value)
{
  selector_table("tab_vain", items, type_word, loop, pointer, value);
}

void init_selector_table(const std::vector<std::string>& items, const std::string& type_word,
                         int loop, bool pointer, std::string& value)
{
  selector_table("tab_init_avec", items, type_word, loop, pointer, value);
}

void init_range_loop(const std::string& type_word, int kind, int count, const std::string& low,
                     const std::string& high, const std::string& step, std::string& value,
                     std::string& loop_variable)
{
  const int t = gen_take_table_number();
  const int j = gen_take_loop_index();
  ++ptu_state().dynamic_loop_count;
  const std::string jj = "J" + n(j);
  const std::string &l = low, &h = high, &q = step, &tw = type_word;
  if (kind == 2 || kind == 3) {
    std::string table = "float rand" + n(t) + "[] = { ";
    const std::vector<std::string> factors = gen_random_factors(kind, count);
    for (std::size_t k = 0; k < factors.size(); ++k)
      table += (k ? ", " : "") + factors[k];
    gen_write_wrapped_aux(table + "};", LANG_CPP);
  }
  const std::string rand = "rand" + n(t) + "[" + jj + "-1]";
  std::string head;
  switch (kind) {
    case 0:
      head = " for ( " + jj + " = 1;((" + q + ">0)&&(" + l + "+(" + q + "*(" + jj + "-1))<=" + h +
             ")) || ((" + q + "<0)&&(" + l + "+(" + q + "*(" + jj + "-1))>=" + h + "));" + jj +
             "++ ) {";
      value = "( " + tw + " ) ( " + l + " + ( (" + q + ") * (" + jj + "-1)) )";
      break;
    case 1:
      head = " for ( " + jj + " = 1; (" + jj + "-1) < " + q + "; " + jj + "++ ) {";
      value = "( " + tw + " ) ( " + l + " + ( ( (double)( " + h + " - (" + l + ") ) / ( " + q +
              " - 1 ) ) * (" + jj + "-1) ) )";
      break;
    case 2:
      head = " for ( " + jj + " = 1; (" + jj + "-1) < " + n(count) + " ; " + jj + "++ ) {";
      value = "( " + tw + " ) (  ( (" + h + " + ( ( ((" + l + ")/2) - ((" + h + ")/2) ) * " +
              rand + " )) ))";
      break;
    default:
      head = " for ( " + jj + " = 1; (" + jj + "-1) < " + n(count) + " ; " + jj + "++ ) {";
      value = "( " + tw + " ) ( (" + rand + " < -1.0) ? (" + l + " ):( (" + tw + ")(" + h +
              " + ( ( ((" + l + ")/2) - ((" + h + ")/2) ) * " + rand + " )) ))";
      break;
  }
  gen_write_wrapped_main(head, kind == 2 ? LANG_C : LANG_CPP);
  gen_write_test_trailer("}");
  loop_variable = jj;
}

// --- LIST. ---

void list_clear(const std::string& list, bool in_check_part)
{
  const std::string text = "   DVW_LST_CLEAR(" + list + ");";
  if (in_check_part)
    check_part(text);
  else
    gen_write_wrapped(text, LANG_CPP);
}

void list_insert(const std::string& list, const std::string& item)
{
  gen_write_wrapped("   DVW_LST_INSERT_BEGIN(" + list + ", " + item + ");", LANG_CPP);
}

void list_check_item(const std::string& list, const std::string& item,
                     const std::string& display, const std::string& number)
{
  check_part(" if (DVW_LST_EMPTY(" + list + ")) {");
  check_part("  dravo_run.EDV_LST_ITEM_NOT_FOUND_CPP(\"" + display + "\" ," + number + ");");
  check_part(" }");
  check_part(" else {");
  check_part("   dravo_run.EDV_LST_TEST_ITEM_CPP(\"" + display + "\",");
  check_part("     DVW_LST_COMPARE(DVW_LST_FRONT(" + list + "), (" + item + "))," + number +
             ") ;");
  check_part("   DVW_LST_ERASE_BEGIN(" + list + ");");
  check_part(" }");
}

void list_check_rest(const std::string& list, const std::string& number)
{
  check_part(" if (!DVW_LST_EMPTY(" + list + ")) {");
  check_part("  dravo_run.EDV_LST_ITEM_NOT_EXPECTED_CPP(" + number + ");");
  check_part(" }");
}

}  // namespace

std::string gen_list_item_expression(const std::vector<std::string>& items, int j, bool pointer,
                                     const std::string& type_word)
{
  auto value = [&](const std::string& item, bool last) {
    if (!pointer)
      return item;
    return std::string(last ? " " : "") + "(" + type_word + ")(" + item + ")";
  };
  if (items.size() == 1)
    return value(items[0], true);
  std::string text;
  for (std::size_t k = 0; k + 1 < items.size(); ++k)
    text += "(J" + n(j) + " == " + n(static_cast<int>(k) + 1) + " ? " + value(items[k], false) + " :";
  text += value(items.back(), true);
  text += std::string(items.size() - 1, ')');
  return text;
}

std::vector<std::string> gen_random_factors(int kind, int count)
{
  std::vector<std::string> factors;
  for (int k = 0; k < count; ++k) {
    if (kind == 3 && k == 0) {
      factors.push_back("0.0");
    } else if (kind == 3 && count > 1 && k == count - 1) {
      factors.push_back("-10.0");
    } else {
      const int r = std::abs(random_int()) % 1999 + 1;
      factors.push_back((r < 1000 ? "0." : "1.") + n(r % 1000));
    }
  }
  return factors;
}

const PtuVariableTexts& cxx_variable_texts()
{
  static const PtuVariableTexts table = {
      variable_check,  index_loop_open,     index_loop_close, row_break,
      mode,            init_in_table,       value_loop,       ev_in_table,
      init_selector_table, init_range_loop, range_count,      list_clear,
      list_insert,     list_check_item,     list_check_rest,
  };
  return table;
}
