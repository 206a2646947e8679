// The C text of the harness pieces and the writers they go through.
#include "scripts/c/emit.h"

#include "foundation/expr.h"
#include "foundation/system.h"
#include "foundation/textlib.h"
#include "scripts/c/analysis.h"
#include "scripts/c/stubs.h"
#include "scripts/engine/cxx_checks.h"
#include "scripts/engine/run_state.h"
#include "scripts/engine/diag.h"
#include "scripts/engine/engine.h"
#include "scripts/engine/output.h"
#include "scripts/engine/settings.h"
#include "scripts/engine/statements.h"
#include "scripts/engine/texts.h"
#include "scripts/engine/variables.h"

#include <cstdio>

namespace {

bool noedit() { return ptu_settings().no_edit; }
bool ansi() { return ptu_settings().restrictions[R_ANSI]; }
bool analysed() { return ptu_settings().analysed; }
std::string n(int value) { return std::to_string(value); }

void line(const std::string& text) { gen_write_line(text); }
void wrapped(const std::string& text) { gen_write_wrapped(text, LANG_C); }
void check_part(const std::string& text) { gen_write_element_trailer(text, LANG_C); }

// A line of the auxiliary file; under analysis also run through the script
// preprocessor, so that later texts may use what it defines.
void aux_line(const std::string& text, bool declaration)
{
  gen_write_wrapped_aux(text, LANG_C);
  if (!analysed() || !ptu_generation_active())
    return;
  std::string out;
  ptu_preprocess_text(text, ptu_current_line(), true, out);
  if (declaration && !out.empty())
    ptuc_parse_declarations(out, ptu_state().service_open ? ptu_state().service_name : "");
}

std::string upper(std::string text)
{
  str_to_upper(text);
  return text;
}

std::string base_text(int display_kind)
{
  return display_kind == FMT_HEXA ? ",16" : display_kind == FMT_BINAIRE ? ",2" : ",10";
}

std::string canonical(const std::string& text)
{
  return analysed() ? ptuc_canonical_expr_text(text) : text;
}

// A loop around the test's body: its head ahead of the body, its end after it.
void loop_pair(const std::string& head)
{
  gen_write_wrapped_main(head, LANG_C);
  gen_write_test_trailer("}");
}

std::string for_loop(const std::string& j, const std::string& count)
{
  return "for (" + j + " = 1 ; " + j + "<=" + count + ";" + j + "++ ){";
}

int second_table_number;
[[maybe_unused]] const int run_state = ptu_run_state(second_table_number);

void check_list_size(const std::vector<std::string>& items, const std::string& list)
{
  if (items.size() > 100)
    ptu_error("NBVALLIST", list);
}

}  // namespace

void ptuc_emit_open_results(const std::string& path)
{
  line("OPF_C(" + gen_c_string(path) + ");");
  line("");
}

void ptuc_emit_close_results(const std::string& path)
{
  line("CLF_C(" + gen_c_string(path) + ");");
  line("");
}

bool ptuc_emit_constant(const std::string& name, const ExprValue& value)
{
  std::string text;
  if (!expr_value_text(value, LANG_C, PROC_NONE, TYPE_INCONNU, FMT_DECIMAL_DEF, 0, text))
    return false;
  std::string trimmed;
  str_trim(text, trimmed);
  gen_write_const_line("#define " + name + " " + trimmed);
  return true;
}

void ptuc_emit_loop_open(const std::string& low, const std::string& high, int direction,
                         const std::string& index, bool keep)
{
  const std::string& i = index;
  const std::string head = direction >= 0
                               ? "for( " + i + "=" + low + ";" + i + " <= " + high + ";++" + i + "){"
                               : "for( " + i + "=" + low + ";" + i + " >= " + high + ";--" + i + "){";
  if (!keep)
    wrapped(head);
  if (!noedit())
    check_part(head);
}

void ptuc_emit_loop_close(bool keep)
{
  if (!keep)
    wrapped("}");
  if (!noedit())
    check_part("}");
}

int ptuc_emit_break(int depth)
{
  if (noedit())
    return 0;
  check_part("RUPT(" + n(depth) + ");");
  return 1;
}

std::string ptuc_format_check(int number, int value_class, bool va_equal, const std::string& element,
                              std::string min, std::string max, const std::string& dynamic,
                              const std::string& offset, char type_letter, const std::string& cast,
                              int display_kind, bool script_values)
{
  const bool defaults = va_equal && min.empty() && max.empty();
  auto with_defaults = [&](const char* low, const char* high) {
    if (defaults) {
      min = low;
      max = high;
    }
  };
  const std::string head = dynamic + "," + (va_equal ? "1" : "0") + ",";
  const std::string where = offset.empty() ? n(number) : offset + "+" + n(number);
  // An integer form: the macro, its cast, the base and the bounds with P.
  auto integer_form = [&](const char* macro, const char* value_cast, const std::string& p) {
    return macro + head + value_cast + element + ")," + where + base_text(display_kind) + "," +
           value_cast + p + min + ")" + "," + value_cast + p + max + ")" + ");";
  };
  switch (value_class) {
    case 0: {
      std::string p;
      if (!cast.empty() && cast != "long" && cast.compare(0, 5, "enum ") != 0) {
        p = "(" + cast + ")";
        min = ptu_parenthesize_operator_name(min);
        max = ptu_parenthesize_operator_name(max);
      }
      with_defaults("0", "0");
      return type_letter == 'u' ? integer_form("EDV_UNSIGNED_C(", "(dvu_unsigned)(", p)
                                : integer_form("EDV_INTEGER_C(", "(dvu_integer)(", p);
    }
    case 2:
      with_defaults("' '", "' '");
      return "EDV_CHAR_C(" + head + "(char)(" + element + ")," + where + ",(char)(" + min +
             "),(char)(" + max + "));";
    case 3: {
      with_defaults("0.0", "0.0");
      const std::string c = type_letter == 'd' ? "(double)(" : "(float)(";
      return std::string(type_letter == 'd' ? "EDV_DOUBLE_C(" : "EDV_FLOAT_C(") + head + c +
             element + ")," + where + "," + c + min + ")" + "," + c + max + ")" + ");";
    }
    case 4:
    case 9:
      if (defaults) {
        with_defaults("\"\"", "\"\"");
      } else if (script_values) {
        min = canonical(min);
        max = canonical(max);
      }
      return "EDV_STR_C(" + head + "(dvu_charstring)(" + element + ")," + where + ",CONCAT_STR_C(" +
             min + ",(dvu_charstring)0),CONCAT_STR_C(" + max + ",(dvu_charstring)0));";
    case 6: {
      with_defaults("NIL", "");
      const std::string u = upper(min);
      if (u == "NIL" || u == "NONIL")
        min = u;
      return "EDV_POINTER_C(" + head + "(dvu_pointer)(" + element + ")," + where +
             ",(dvu_pointer)(" + min + "));";
    }
    default:
      with_defaults("0", "0");
      return integer_form("EDV_INTEGER_C(", "(dvu_integer)(", "");
  }
}

void ptuc_emit_scalar(const std::string& element, std::string init, const std::string& min,
                      const std::string& max, const CheckedVariable& v, int number,
                      const std::string& offset, bool record, bool bounds)
{
  const char letter = v.type_code.empty() ? ' ' : v.type_code[0];
  const std::string& cast = v.type_word;
  const std::string& d = element;
  const std::string dynamic = bounds && !(v.ev_shown && min.empty() && max.empty()) ? "1" : "0";
  if (!noedit())
    check_part(ptuc_format_check(number, v.type_class, v.ev_shown, d, min, max, dynamic, offset,
                                 letter, cast, v.display_format));
  if (v.init_absent)
    return;

  const std::string where = offset + "+" + n(number);
  const bool recorded = record && !noedit() && ptu_output_enabled();
  switch (v.type_class) {
    case 4:
      wrapped("INI_STR_C((char *)(" + d + "), " + (recorded ? "1" : "0") + ", " + where +
              ", CONCAT_STR_C(" + canonical(init) + ",(dvu_charstring)0));");
      return;
    case 6:
    case 9:
      if (upper(init) == "NIL")
        wrapped(d + " = (" + cast + ")NIL;");
      else if (upper(init) == "NONIL" && !ptuc_stub_input())
        ptu_warning("POINOINIT", d);
      else if (!cast.empty())
        wrapped(d + " = (" + cast + ")(" + init + ");");
      else
        wrapped(d + " = " + init + ";");
      return;
    default:
      wrapped(d + " = " + init + ";");
  }
  if (!recorded)
    return;
  switch (v.type_class) {
    case 0:
      wrapped(letter == 'u' ? "PTU_UNSIGNED_C((dvu_unsigned)(" + d + ")," + where +
                                  base_text(v.display_format) + ");"
                            : "PTU_INTEGER_C((dvu_integer)(" + d + ")," + where +
                                  base_text(v.display_format) + ");");
      break;
    case 1: wrapped("PTU_BOOLEAN_C(" + d + "," + where + ");"); break;
    case 2: wrapped("PTU_CHAR_C((char)(" + d + ")," + where + ");"); break;
    case 3:
      wrapped(letter == 'd' ? "PTU_DOUBLE_C((double)(" + d + ")," + where + ");"
                            : "PTU_FLOAT_C((float)(" + d + ")," + where + ");");
      break;
    default:
      wrapped("PTU_INTEGER_C((dvu_integer)(" + d + ")," + where + base_text(v.display_format) +
              ");");
  }
}

std::string ptuc_value_table_body(const std::vector<std::string>& items, int loop,
                                  const std::string& cast, bool cast_flag)
{
  if (items.size() == 1)
    return cast_flag ? "(" + cast + ")(" + items[0] + ")" : items[0];
  return gen_list_item_expression(items, loop, cast_flag, cast);
}

std::vector<std::string> ptuc_list_items(const std::string& list)
{
  std::vector<std::string> items;
  for (const std::string& item : ptu_split_commas(list))
    items.push_back(ptu_trim(item));
  return items;
}

void ptuc_emit_init_in_items(const std::vector<std::string>& items, const std::string& cast,
                             bool cast_flag, std::string& call, std::string& loop)
{
  const int table = gen_take_table_number();
  const int j = gen_take_loop_index();
  ++ptu_state().dynamic_loop_count;
  loop = "J" + n(j);
  call = "tab_initin" + n(table) + "(" + loop + ")";
  aux_line("#define " + call + " " + ptuc_value_table_body(items, j, cast, cast_flag), false);
}

void ptuc_emit_selector_items(const char* name, const std::vector<std::string>& items,
                              const std::string& cast, int loop, bool cast_flag, std::string& call)
{
  call = name + n(++second_table_number) + "(J" + n(loop) + ")";
  aux_line("#define " + call + " " + ptuc_value_table_body(items, loop, cast, cast_flag), false);
}

void ptuc_emit_init_in_table(const std::string& list, const std::string& cast, bool cast_flag,
                             std::string& call, std::string& loop)
{
  const std::vector<std::string> items = ptuc_list_items(list);
  check_list_size(items, list);
  ptuc_emit_init_in_items(items, cast, cast_flag, call, loop);
  ptuc_emit_list_loop(static_cast<int>(items.size()));
}

void ptuc_emit_va_in_table(const std::string& list, const std::string& cast, int loop,
                           bool cast_flag, std::string& call)
{
  const std::vector<std::string> items = ptuc_list_items(list);
  check_list_size(items, list);
  ptuc_emit_selector_items("tab_vain", items, cast, loop, cast_flag, call);
}

void ptuc_emit_init_with_table(const std::string& list, const std::string& cast, int loop,
                               bool cast_flag, std::string& call)
{
  const std::vector<std::string> items = ptuc_list_items(list);
  check_list_size(items, list);
  ptuc_emit_selector_items("tab_init_avec", items, cast, loop, cast_flag, call);
}

void ptuc_emit_list_loop(int count)
{
  const std::string j = "J" + n(gen_loop_index());
  loop_pair(for_loop(j, n(count)));
}

std::string ptuc_emit_repeat_loop(const std::string& count)
{
  gen_take_table_number();
  const std::string j = "J" + n(gen_take_loop_index());
  ++ptu_state().dynamic_loop_count;
  loop_pair(for_loop(j, count));
  return j;
}

void ptuc_emit_init_from(const std::string& t, int kind, int count, const std::string& f,
                         const std::string& e, const std::string& s, std::string& value,
                         std::string& loop)
{
  const std::string table = n(gen_take_table_number());
  const std::string j = "J" + n(gen_take_loop_index());
  ++ptu_state().dynamic_loop_count;
  loop = j;
  if (kind == 2 || kind == 3) {
    std::string factors;
    for (const std::string& factor : gen_random_factors(kind, count))
      factors += (factors.empty() ? "" : ", ") + factor;
    aux_line("float rand" + table + "[] = { " + factors + "};", true);
  }
  const std::string rand = "rand" + table + "[" + j + "-1]";
  const std::string halves = " + ( ( ((" + f + ")/2) - ((" + e + ")/2) ) * " + rand + " )) ))";
  switch (kind) {
    case 0:
      loop_pair(" for ( " + j + " = 1;((" + s + ">0)&&(" + f + "+(" + s + "*(" + j + "-1))<=" + e +
                    ")) || ((" + s + "<0)&&(" + f + "+(" + s + "*(" + j + "-1))>=" + e + "));" + j +
                    "++ ) {");
      value = "( " + t + " ) ( " + f + " + ( (" + s + ") * (" + j + "-1)) )";
      break;
    case 1:
      loop_pair(" for ( " + j + " = 1; (" + j + "-1) < " + s + "; " + j + "++ ) {");
      value = "( " + t + " ) ( " + f + " + ( ( (double)( " + e + " - (" + f + ") ) / ( " + s +
              " - 1 ) ) * (" + j + "-1) ) )";
      break;
    default:
      loop_pair(" for ( " + j + " = 1; (" + j + "-1) < " + n(count) + " ; " + j + "++ ) {");
      value = kind == 2 ? "( " + t + " ) (  ( (" + e + halves
                        : "( " + t + " ) ( (" + rand + " < -1.0) ? (" + f + " ):( (" + t + ")(" +
                              e + halves;
  }
}

void ptuc_emit_program_prologue(const std::string& program)
{
  for (const char* text : {"#ifndef USE_DVU", "#define USE_DVU 1", "#endif",
                           "#ifndef DVL_CPLUSPLUS_LANGUAGE", "#define DVL_CPLUSPLUS_LANGUAGE 0",
                           "#endif"})
    line(text);
  line("/* PROGRAM " + program + "*/");
}

void ptuc_emit_procedure_header(const std::string& name)
{
  line("void " + name + (ansi() ? " (void) { " : " () { "));
}

void ptuc_emit_procedure_begin_comment(const std::string& name)
{
  line("/* BEGIN  PROCEDURE " + name + " */");
}

void ptuc_emit_procedure_end(const std::string& name) { line("}/* PROCEDURE " + name + "*/"); }

void ptuc_emit_main_header()
{
  line("#ifdef KOLV_MAIN_HEADER");
  line(" KOLV_MAIN_HEADER");
  line("#else");
  if (ansi()) {
    line("int main(int argc, char ** argv)");
  } else {
    line("int main(argc, argv)");
    line("int argc;");
    line("char ** argv;");
  }
  line("{");
  line("#endif");
}

void ptuc_emit_service_call(const std::string& service) { line("TEST_" + service + "();"); }

int ptuc_emit_wrapped(const std::string& text)
{
  if (!ptu_generation_active())
    return 0;
  for (const std::string& piece : gen_wrap_pieces(text, LANG_C))
    gen_write_line(piece);
  return 1;
}
