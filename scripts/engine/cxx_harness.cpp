// The C++ flavour: the fixed texts of the C++ test harness (prologue,
// service functions, tests, elements, the harness class and main) and the
// flavour table of dravopreproCPP.
#include "scripts/engine/engine.h"
#include "scripts/engine/run_state.h"

#include "foundation/expr.h"
#include "foundation/messages.h"
#include "foundation/symtab.h"
#include "foundation/textlib.h"
#include "scripts/engine/cxx_analysis.h"
#include "scripts/engine/cxx_checks.h"
#include "scripts/engine/cxx_stubs.h"
#include "scripts/engine/cxx_typing.h"
#include "scripts/engine/diag.h"
#include "scripts/engine/output.h"
#include "scripts/engine/settings.h"
#include "scripts/engine/statements.h"
#include "scripts/engine/vocab.h"

#include <vector>

namespace {

// Members, constructor and destructor lines of the harness class.
std::vector<std::string> class_members;
std::vector<std::string> constructor_lines;
std::vector<std::string> destructor_lines;
[[maybe_unused]] const int run_state = ptu_run_state(class_members, constructor_lines, destructor_lines);

bool noexcep() { return ptu_noexcep(); }
bool noedit() { return ptu_settings().no_edit; }
const std::string& class_name() { return ptu_settings().class_name; }

void line(std::string_view text) { gen_write_line(text); }
void wrapped(std::string_view text) { gen_write_wrapped(text, LANG_CPP); }
void check_part(std::string_view text) { gen_write_element_trailer(text, LANG_CPP); }
void class_part(std::string_view text) { gen_write_wrapped_aux(text, LANG_CPP); }

std::string n(int value) { return std::to_string(value); }

void open_results(const std::string& path) { line("dravo_run.OPF_CPP(" + gen_c_string(path) + ");"); line(""); }
void close_results(const std::string& path) { line("dravo_run.CLF_CPP(" + gen_c_string(path) + ");"); line(""); }

void program_prologue(const std::string& program_name)
{
  for (const char* text : {"#ifndef USE_DVU", "#define USE_DVU 1", "#endif",
                           "#ifndef DVL_CPLUSPLUS_LANGUAGE", "#define DVL_CPLUSPLUS_LANGUAGE 1",
                           "#endif"})
    line(text);
  line("// PROGRAM " + program_name);
  line("#include " + ptu_runtime_include());
  // The runtime's declarations are known to the statements that follow.
  if (ptu_settings().analysed) {
    std::string out;
    ptu_preprocess_text("#include " + ptu_runtime_include(), ptu_current_line(), true, out);
    ptu_native_append_prepared(out);
  }
}

void class_part_include(const std::string& class_part_name)
{
  line("#include " + gen_include_name(class_part_name));
}

// One constant of the script as a #define; nothing when its value has no C++ text.
void constant_define(const std::string& name, const ExprValue& value)
{
  std::string text;
  if (!expr_value_text(value, LANG_CPP, PROC_NONE, TYPE_INCONNU, FMT_DECIMAL_DEF, 0, text))
    return;
  std::string trimmed;
  str_trim(text, trimmed);
  gen_write_const_line("#define " + name + " " + trimmed);
}

void constants_block()
{
  gen_write_const_line("// declaration des constantes ");
  bool any = false;
  symtab_foreach([&any](const std::string& name, const ExprValue& value) {
    any = true;
    constant_define(name, value);
  });
  gen_write_const_line(any ? "// fin de la declaration des constantes" : "// aucune constante");
}

void constant_definition(const std::string& name, const std::string& value)
{
  ptu_define_macro(name, value);
  line("#define " + name + " " + value);
}

void service_function_head(const std::string& service)
{
  line("void " + class_name() + "::TEST_" + service + " (void) { ");
  if (!noexcep())
    line("try {");
}

void procedure_begin(const std::string& name)
{
  if (!noexcep())
    line("try {");
  line("// BEGIN  PROCEDURE " + name);
}

void procedure_end(const std::string& name)
{
  if (!noexcep()) {
    line("}");
    line(noedit() ? "catch (...) { }" : "catch (...) { dravo_run.EXCEP_CPP(0);}");
    line("}");
    line("catch (...) { }");
  }
  line("}// PROCEDURE " + name);
}

void service_number(int number) { line("dravo_run.NUM_OPERATION = " + n(number) + ";"); }

void declare_service(int item, const std::string& name)
{
  wrapped("dravo_run.DCL_OP_CPP(" + n(item) + ", " + gen_c_string(name) + ");");
}

void declare_test(int item, const std::string& name)
{
  wrapped("dravo_run.DCL_TST_CPP(" + n(item) + ", " + gen_c_string(name) + ");");
  if (!noexcep()) {
    gen_write_wrapped_main("try {", LANG_CPP);
    wrapped("try {");
  }
}

void open_test_without_declaration()
{
  if (!noexcep()) {
    wrapped("try {");
    gen_write_wrapped_main("try {", LANG_CPP);
  }
}

void test_number(int number) { line("dravo_run.NUM_TEST = " + n(number) + ";"); }

std::string repeat_loop(const std::string& count)
{
  gen_take_table_number();
  const std::string j = "J" + n(gen_take_loop_index());
  ++ptu_state().dynamic_loop_count;
  gen_write_wrapped_main("for (" + j + " = 1 ; " + j + "<=" + count + ";" + j + "++ ){", LANG_CPP);
  gen_write_test_trailer("}");
  return j;
}

void declare_repeat(int item, const std::string& count)
{
  check_part("dravo_run.DCL_FAC_REP_CPP(" + n(item) + "," + count + ");");
}

void element_open(int service, int test, int element)
{
  if (!noexcep())
    wrapped("#define exception exception_" + n(service) + "_" + n(test) + "_" + n(element));
  if (noedit()) {
    if (!noexcep()) {
      wrapped("try {");
      line("try {");
    }
    return;
  }
  line("dravo_run.START_CHRONO_CPP();");
  check_part("dravo_run.STOP_CHRONO_CPP();");
  if (!noexcep()) {
    wrapped("try {");
    line("try {");
    check_part("try {");
  }
}

void element_close(int service, int test, int element, const std::string& expected)
{
  if (noexcep())
    return;
  const std::string type = expected.substr(0, expected.find('('));
  if (!expected.empty()) {
    const std::string member = "exception_" + n(service) + "_" + n(test) + "_" + n(element);
    class_members.push_back(type + " *" + member + ";");
    constructor_lines.push_back("    " + member + " = new " + expected + ";");
    destructor_lines.push_back("    delete " + member + ";");
  }
  if (noedit()) {
    wrapped("} catch (...) { }");
    line("} catch (...) { }");
  } else {
    wrapped("} catch (...) {dravo_run.EXCEP_CPP(1);}");
    if (!expected.empty()) {
      const std::string quoted = gen_c_string(type);
      line("dravo_run.EXCEP_CPP(5," + quoted + ");");
      line("} catch ( " + type + "  e ) { DVW_EXCEP_REFCPY(exception, e);  dravo_run.EXCEP_CPP(6," +
           quoted + "); }");
      line("  catch ( " + type + " *e ) { DVW_EXCEP_PTRCPY(exception, e);  dravo_run.EXCEP_CPP(6," +
           quoted + "); }");
      line("catch (...) { dravo_run.EXCEP_CPP(2);}");
    } else {
      line("} catch (...) { dravo_run.EXCEP_CPP(2);}");
    }
    check_part("} catch (...) { dravo_run.EXCEP_CPP(3);}");
  }
  check_part("#undef exception");
}

void test_close()
{
  if (noexcep())
    return;
  const char* catch_line = noedit() ? "} catch (...) { " : "} catch (...) { dravo_run.EXCEP_CPP(1);";
  gen_write_test_trailer(catch_line);
  gen_write_test_trailer("} ");
  line(catch_line);
  line("}");
}

void finish_program(bool any_service)
{
  const GenerationNames& names = ptu_generation_names();
  StatementState& st = ptu_state();
  for (const char* text : {"#ifdef KOLV_MAIN_HEADER", " KOLV_MAIN_HEADER", "#else",
                           "int main(int argc, char ** argv)", "{", "#endif"})
    line(text);
  if (!noexcep())
    line("try {");
  line("   DVU_INIT_DATA");
  procedure_begin(names.program_name);
  if (!noedit())
    open_results(names.results_path);
  class_part("class " + class_name() + " {");
  class_part("public:");
  gen_flush_section(3);
  if (any_service) {
    for (const std::string& m : class_members)
      class_part("    " + m);
    if (!noexcep()) {
      class_part("    " + class_name() + "() {");
      for (const std::string& c : constructor_lines)
        class_part("    " + c);
      class_part("    };");
      class_part("    ~" + class_name() + "() {");
      for (const std::string& d : destructor_lines)
        class_part("    " + d);
      class_part("    };");
    }
    class_members.clear();
    constructor_lines.clear();
    destructor_lines.clear();
    for (const std::string& service : st.generated_services) {
      line("dravo.TEST_" + service + "();");
      class_part("    void TEST_" + service + "();");
    }
  } else {
    ptu_error("PROG_VIDE", " ");
  }
  gen_flush_section(4);
  class_part("};");
  class_part(class_name() + " dravo;");
  if (!noedit())
    close_results(names.results_path);
  if (!noexcep()) {
    if (noedit()) {
      line("} catch (...) {}");
    } else {
      line("} catch (...) { dravo_run.EXCEP_CPP(0);");
      close_results(names.results_path);
      line("}");
    }
    line("}");
    line("catch (...) { }");
  }
  for (const char* text : {"", "#ifdef KOLV_MAIN_RETURN", " KOLV_MAIN_RETURN", "#else",
                           " return(0);", "#endif", ""})
    line(text);
  line("}// end " + names.program_name);
  if (ptu_settings().analysed) {
    ptu_preprocess_end();
    if (!ptu_settings().symbtab.empty())
      ptu_write_symbol_file(ptu_settings().command_echo);
    ptu_cxx_undo_level_bindings(0);
  }
}

void trailer()
{
  line("");
  line("DVU_TRACES_FILE(" + gen_c_string(ptu_generation_names().results_path) + ")");
  line("");
}

const PtuHarness cxx_harness = {
    program_prologue,  class_part_include,  constants_block,
    constant_definition, service_function_head, procedure_begin,
    procedure_end,     service_number,      declare_service,
    declare_test,      open_test_without_declaration, test_number,
    repeat_loop,       declare_repeat,      element_open,
    element_close,     test_close,          finish_program,
    trailer,           &cxx_variable_texts(),
};

void register_catalogues()
{
  msg_load_modbas_catalogue();
  msg_load_bibli_catalogue();
  msg_load_anaccpp_catalogue();
  msg_load_prepro_catalogue();
}

// The end of a level: its FORMAT bindings, and at the end of an element
// the variable `exception`.
void level_released(int level)
{
  ptu_cxx_undo_level_bindings(level);
  if (level == 3)
    ptu_exception_forget();
}

// Before each statement the native declarations met since the last one are analysed.
bool statement(int, const std::string&, const std::string&)
{
  if (ptu_settings().analysed)
    ptu_cxx_native_flush();
  return false;
}

}  // namespace

const PtuFlavour& ptu_cxx_flavour()
{
  static const PtuFlavour flavour = {
      "Deprecated C++ Test Script Compiler",
      "dravoprepro",
      {"prepro_", "kolvident_", "modbas_", "bibli_", "anaccpp_", "cab_"},
      register_catalogues,
      {{"", "C++", 6, {0, 5}, "PC/NT"}, {"C++", "C++", 6, {0, 5}, "PC/NT"}},
      "DRAVOCPPINC",
      &cxx_harness,
      true,
      nullptr,
      ptu_analysis_phase,
      statement,
      false,
      ptu_native_line,
      ptu_cxx_repeat_count,
      ptu_cxx_analyse_variable,
      nullptr,
      ptu_is_macro_defined,
      level_released,
      ptu_cxx_stub_block_end,
  };
  return flavour;
}
