// The C flavour: the harness texts at the fixed places of the block
// structure (prologue, services, tests, elements, main function), the texts
// of tested variables, and the flavour table of dravopreproC.
#include "scripts/c/c_flavour.h"

#include "analysis/c/cana_expr.h"
#include "analysis/c/cana_text.h"
#include "foundation/expr.h"
#include "foundation/files.h"
#include "foundation/files_lists.h"
#include "foundation/messages.h"
#include "foundation/symtab.h"
#include "foundation/system.h"
#include "foundation/textlib.h"
#include "scripts/c/analysis.h"
#include "scripts/c/database.h"
#include "scripts/c/emit.h"
#include "scripts/c/options.h"
#include "scripts/c/statements.h"
#include "scripts/c/stubs.h"
#include "scripts/c/typing.h"
#include "scripts/c/variables.h"
#include "scripts/engine/diag.h"
#include "scripts/engine/engine.h"
#include "scripts/engine/output.h"
#include "scripts/engine/settings.h"
#include "scripts/engine/statements.h"
#include "scripts/engine/vocab.h"

#include <cstdlib>

namespace {

bool noedit() { return ptu_settings().no_edit; }
bool analysed() { return ptu_settings().analysed; }
std::string n(int value) { return std::to_string(value); }
void line(const std::string& text) { gen_write_line(text); }
void check_part(const std::string& text) { gen_write_element_trailer(text, LANG_C); }

// The include text of the database header: DRAVOCSGBD, else the runtime header.
std::string database_include()
{
  const char* over = std::getenv("DRAVOCSGBD");
  return over != nullptr && *over != '\0' ? gen_include_name(over) : ptu_runtime_include();
}

// --- Block structure. ---

void program_prologue(const std::string& program)
{
  const bool database = ptu_settings().database;
  ptuc_emit_program_prologue(program);
  std::string includes = "#include " + ptu_runtime_include();
  line(includes);
  line("");
  for (const char* type : {"integer long", "unsigned unsigned long", "pointer char *",
                           "charstring char *"}) {
    const std::string t = type;
    const std::string name = "dvu_" + t.substr(0, t.find(' '));
    line("#ifndef " + name);
    line("#define " + name + " " + t.substr(t.find(' ') + 1));
    line("#endif");
    line("");
  }
  if (database) {
    line("#include " + database_include());
    includes += "\n#include " + database_include();
  }
  // The runtime's declarations are known to the statements that follow.
  if (analysed() && ptu_generation_active()) {
    std::string out;
    ptu_preprocess_text(includes, ptu_current_line(), true, out);
    ptu_native_append_prepared(out);
  }
}

void class_part_include(const std::string& auxiliary)
{
  line("#include " + gen_include_name(auxiliary));
  ptuc_emit_stub_registry();
}

void constants_block()
{
  gen_write_const_line("/* declaration des constantes */");
  bool any = false;
  symtab_foreach([&any](const std::string& name, const ExprValue& value) {
    any = true;
    ptuc_emit_constant(name, value);
  });
  gen_write_const_line(any ? "/* fin de la declaration des constantes */" : "/* aucune constante */");
}

void constant_definition(const std::string& name, const std::string& value)
{
  const std::string define = "#define " + name + " " + value;
  std::string out;
  ptu_preprocess_text(define, ptu_current_line(), true, out);
  line(define);
}

void service_function_head(const std::string& service) { ptuc_emit_procedure_header("TEST_" + service); }
void service_number(int number) { line("NUM_OPERATION = " + n(number) + ";"); }

void declare_service(int item, const std::string& name)
{
  gen_write_wrapped("DCL_OP_C(" + n(item) + ", " + gen_c_string(name) + ");", LANG_C);
  ptuc_database_service_start();
}

void declare_test(int item, const std::string& name)
{
  gen_write_wrapped("DCL_TST_C(" + n(item) + ", " + gen_c_string(name) + ");", LANG_C);
  ptuc_database_test_start();
}

void open_test_without_declaration() {}
void test_number(int number) { line("NUM_TEST = " + n(number) + ";"); }

void declare_repeat(int item, const std::string& count)
{
  check_part("DCL_FAC_REP_C(" + n(item) + "," + count + ");");
}

void element_open(int, int, int)
{
  if (!noedit()) {
    line("START_CHRONO_C();");
    check_part("STOP_CHRONO_C();");
  }
  ptuc_call_stub_init();
  if (!noedit())
    ptuc_call_stub_check();
}

void element_close(int, int, int, const std::string&)
{
  ptuc_reset_stub_ranges();
  ptuc_database_element_end();
}

void test_close() { ptuc_database_test_end(); }

void procedure_end(const std::string& name)
{
  ptuc_database_service_end();
  ptuc_emit_procedure_end(name);
}

void level_released(int level)
{
  ptuc_undo_level_bindings(level);
  ptuc_database_level_released(level);
}

void finish_program(bool any_service)
{
  const GenerationNames& names = ptu_generation_names();
  ptuc_emit_main_header();
  line("   DVU_INIT_DATA");
  ptuc_emit_procedure_begin_comment(names.program_name);
  if (!noedit())
    ptuc_emit_open_results(names.results_path);
  line("#pragma dravo testing_tool_call_place");
  ptuc_database_main_start();
  gen_flush_section(3);
  if (any_service) {
    for (const std::string& service : ptu_state().generated_services)
      ptuc_emit_service_call(service);
  } else {
    ptu_error("PROG_VIDE", " ");
  }
  gen_flush_section(4);
  if (!noedit())
    ptuc_emit_close_results(names.results_path);
  ptuc_database_main_end();
  ptuc_rename_list_close();
  for (const char* text :
       {"", "#ifdef KOLV_MAIN_RETURN", " KOLV_MAIN_RETURN", "#else", " return(0);", "#endif", ""})
    line(text);
  line("}/* end " + names.program_name + " */");
  if (analysed()) {
    ptu_preprocess_end();
    if (!ptu_settings().symbtab.empty())
      ptuc_write_symbol_listing(ptu_settings().command_echo);
    // The declarations get their own types back from FORMAT.
    for (int level = 3; level >= 0; --level)
      ptuc_undo_level_bindings(level);
  }
}

void trailer()
{
  line("");
  line("DVU_TRACES_FILE(" + gen_c_string(ptu_generation_names().results_path) + ")");
  line("");
}

// --- Tested variables. ---

void element(const std::string& designator, const std::string& init, const std::string& min,
             const std::string& max, const CheckedVariable& variable, int number,
             const std::string& offset, bool init_not_constant, bool bound_not_constant)
{
  ptuc_emit_scalar(designator, init, min, max, variable, number, offset, init_not_constant,
                   bound_not_constant);
}

void index_loop_open(const std::string& low, const std::string& high, int direction,
                     const std::string& index, bool keep)
{
  ptuc_emit_loop_open(low, high, direction, index, keep);
}

void row_break(int depth) { ptuc_emit_break(depth); }

void mode(int kind, bool open, int number)
{
  static const char* const opening[] = {"SET_MODE_TAB_C(", "SET_MODE_CST_C(", "DRAVO_OPEN_BRA_C("};
  static const char* const closing[] = {"UNSET_MODE_TAB_C(", "UNSET_MODE_CST_C(",
                                        "DRAVO_CLOSE_BRA_C("};
  if (!noedit())
    check_part((open ? opening : closing)[kind] + n(number) + ");");
}

void init_in_table(const std::vector<std::string>& items, const std::string& cast, bool pointer,
                   std::string& value, std::string& loop)
{
  ptuc_emit_init_in_items(items, cast, pointer, value, loop);
}

void ev_in_table(const std::vector<std::string>& items, const std::string& cast, int loop,
                 bool pointer, std::string& value)
{
  ptuc_emit_selector_items("tab_vain", items, cast, loop, pointer, value);
}

void init_selector_table(const std::vector<std::string>& items, const std::string& cast, int loop,
                         bool pointer, std::string& value)
{
  ptuc_emit_selector_items("tab_init_avec", items, cast, loop, pointer, value);
}

void value_loop(const std::string& count) { ptuc_emit_list_loop(std::atoi(count.c_str())); }

void range_count(int record, const std::string& low, const std::string& high,
                 const std::string& step)
{
  check_part("DCL_FAC_REP_C(" + n(record) + ",(int)((" + high + " - (" + low + "))/" + step +
             " + 1));");
}

// LIST is not a statement of the C compiler: these texts are never asked for.
void list_clear(const std::string&, bool) {}
void list_insert(const std::string&, const std::string&) {}
void list_check_item(const std::string&, const std::string&, const std::string&, const std::string&) {}
void list_check_rest(const std::string&, const std::string&) {}

const PtuVariableTexts c_variable_texts = {
    element,       index_loop_open,     ptuc_emit_loop_close, row_break,
    mode,          init_in_table,       value_loop,           ev_in_table,
    init_selector_table, ptuc_emit_init_from, range_count,    list_clear,
    list_insert,   list_check_item,     list_check_rest,
};

const PtuHarness c_harness = {
    program_prologue,   class_part_include,    constants_block,
    constant_definition, service_function_head, ptuc_emit_procedure_begin_comment,
    procedure_end,      service_number,   declare_service,
    declare_test,       open_test_without_declaration, test_number,
    ptuc_emit_repeat_loop, declare_repeat,     element_open,
    element_close,      test_close,            finish_program,
    trailer,            &c_variable_texts,
};

// A native line is content of the test, or of the element it stands in: code
// the harness runs (or, "!", declarations the checks may use).
void native_line(const std::string& line)
{
  ptu_native_line(line);
  StatementState& st = ptu_state();
  if (line.size() < 2 || !st.test_open)
    return;
  if (st.element_open)
    st.element_has_content = true;
  else
    st.test_has_content = true;
}

void register_catalogues()
{
  msg_load_modbas_catalogue();
  msg_load_bibli_catalogue();
  msg_load_anaccpp_catalogue();
  msg_load_prepro_catalogue();
}

std::vector<PtuLanguageEntry> language_table()
{
  int count = 0;
  const PtuLanguageEntry* entries = ptuc_languages(count);
  return std::vector<PtuLanguageEntry>(entries, entries + count);
}

}  // namespace

void ptuc_preprocessor_setup()
{
  PtuSettings& s = ptu_settings();
  ptuc_clear_symbols();
  std::vector<std::string> definitions;
  name_list_foreach(s.defines, [&definitions](const std::string& d) { definitions.push_back(d); });
  // Native lines outside tests are declarations from the start.
  const std::string std_define =
      ptu_preprocessor_start(s.restrictions[R_ANSI], s.restrictions[R_KR], 0, definitions);
  if (!std_define.empty())
    ptuc_parse_declarations(std_define, "");
}

void ptuc_write_symbol_listing(const std::string& command)
{
  std::string name = ptu_settings().symbtab;
  std::string directory, file;
  file_split_path(name, directory, file);
  if (file.find('.') == std::string::npos)
    name += std::string(".") + file_kind_extension(7);
  std::string services = "{";
  for (const std::string& s : ptu_state().generated_services)
    services += (services.size() > 1 ? "," : "") + s;
  services += "}";
  CanaExprNode* list = cana_parse_expression(services.c_str(), "", 0, cxx_note_message);
  std::string date;
  date_now_text(date);
  FILE* stream = nullptr;
  gio_create_output(name.c_str(), stream);
  cana_write_symbol_listing(stream, name.c_str(), &ptuc_symbols(), list, "C Test Script Compiler",
                            "7.0.0.1.031.001", command.c_str(), date.c_str(),
                            [](const char* file_name, FILE* f, const std::string& text) {
                              gio_write_line(file_name, f, text);
                            });
  gio_close(name.c_str(), stream, 0);
  cana_expr_free(&list);
}

const PtuFlavour& ptuc_flavour()
{
  static const PtuFlavour flavour = {
      "C Test Script Compiler",
      "dravoprepro",
      {"prepro_", "kolvident_", "modbas_", "bibli_", "anaccpp_", "cab_"},
      register_catalogues,
      language_table(),
      "DRAVOCINC",
      &c_harness,
      true,
      ptuc_analyse_options,
      ptuc_preprocessor_setup,
      ptuc_statement,
      true,
      native_line,
      ptuc_repeat_count,
      ptuc_analyse_var,
      ptuc_generate_variable,
      ptu_is_macro_defined,
      level_released,
      ptuc_end_stub_block,
      ptuc_environment_statements,
      ptuc_mask_password,
  };
  return flavour;
}
