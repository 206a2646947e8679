// The Ada flavour of the script engine: the fixed texts of the Ada test
// harness (a procedure a service, a block a test and an element, the main
// procedure that opens the results file and calls the services), the
// front end started on the code under test, and the flavour table of
// dravopreproADA.
#include "scripts/ada/ada_flavour.h"
#include "scripts/ada/ada_stubs.h"

#include "analysis/ada/fe.h"
#include "analysis/ada/messages.h"
#include "analysis/ada/names.h"
#include "foundation/expr.h"
#include "foundation/files.h"
#include "foundation/system.h"
#include "foundation/messages.h"
#include "foundation/textlib.h"
#include "scripts/ada/ada_types.h"
#include "scripts/ada/ada_units.h"
#include "scripts/ada/ada_variables.h"
#include "scripts/engine/diag.h"
#include "scripts/engine/environments.h"
#include "scripts/engine/output.h"
#include "scripts/engine/settings.h"
#include "scripts/engine/statements.h"
#include "scripts/engine/tdc.h"
#include "scripts/engine/vocab.h"

#include <cstdlib>
#include <cstring>
#include <ctime>

// Front-end messages as lines of the run: "CODE, [file:line:column] text".
void ada_fe_message_handler(int severity, int number, const fe_name* file, int line_number, int column,
                            const FeArgs& args)
{
  if (severity < 0 || severity > 3)
    return;
  const std::string text = fe_message_text(number, args).toStdString();
  const std::string where = file ? fe_name_text(file) : "--";
  const std::string message = std::string(fe_message_code(number)) + ", [" + where + ":" +
                              std::to_string(line_number) + ":" + std::to_string(column) + "] " + text + "\n";
  // The trace, when asked for, gets a copy; the messages still count.
  fe_trace_text(message.c_str());
  static const unsigned kinds[] = {4, 3, 2, 1};
  err_display_positioned(kinds[severity], "FEADA95", message, nullptr, 0);
}

namespace {

bool noexcep() { return ptu_noexcep(); }
bool noedit() { return ptu_settings().no_edit; }

void line(std::string_view text) { gen_write_line(text); }
void wrapped(std::string_view text) { gen_write_wrapped(text, LANG_ADA); }
void check_part(std::string_view text) { gen_write_element_trailer(text, LANG_ADA); }

std::string n(int value) { return std::to_string(value); }

// An Ada string literal of a text (quotes doubled).
std::string ada_string(const std::string& text)
{
  std::string out = "\"";
  for (char c : text) {
    if (c == '"')
      out += "\"\"";
    else if (static_cast<unsigned char>(c) < 32)
      out += "\" & Character'Val(" + std::to_string(static_cast<unsigned char>(c)) + ") & \"";
    else
      out += c;
  }
  return out + "\"";
}


void prepare_analysis()
{
  fe_set_message_handler(ada_fe_message_handler);
  ada_stubs_message_handler(ada_fe_message_handler);
  ada_variables_message_handler(ada_fe_message_handler);
  if (std::getenv("DRAVO_FE95TRACE") != nullptr)
    fe_trace_open();
  const PtuSettings& s = ptu_settings();
  ada_units_start(s.standard, s.adalink);
}

std::string stamp_text;

// The begin line: empty (the harness is a main procedure), "U [, P]" (the
// harness is the separate body P, Dravo_test by default, of the unit U) or
// "GENERIC (G, I) [, P]" (a separate body of the generic G, called through
// its instance I).
struct BeginLine {
  bool separate = false;
  bool generic = false;
  std::string parent;    // the unit the harness is a subunit of
  std::string instance;  // the unit through which the closing procedure calls it
  std::string proc;      // the separate procedure's name, empty for Dravo_test
};
BeginLine begin_line;

bool unit_name(const std::string& text)
{
  if (text.empty() || text.front() == '.' || text.back() == '.' || text.find("..") != std::string::npos)
    return false;
  std::string word;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == '.') {
      if (ada_identifier(word) != word)
        return false;
      word.clear();
    } else {
      word += text[i];
    }
  }
  return true;
}

// The names of a chain of identifier nodes joined with ".", spelled as the
// text writes them (the front end keeps names in upper case); `from` moves
// past them.
std::string spelled_chain(const std::string& text, const fe_node* chain, std::size_t& from)
{
  const std::string upper_text = ada_upper(text);
  std::string joined;
  for (const fe_node* part = chain; part != nullptr; part = part->next) {
    const std::string name = part->name ? fe_name_text(part->name) : "";
    const std::size_t at = upper_text.find(name, from);
    if (at == std::string::npos)
      return std::string();
    joined += (joined.empty() ? "" : ".") + text.substr(at, name.size());
    from = at + name.size();
  }
  return joined;
}

// Native lines of the script kept for the front end, line for line (so
// that its messages name the script's lines).
struct PendingText {
  std::string text, file;
  int first_line = 0, last_line = 0;

  void add(const std::string& line, const std::string& in_file, int at)
  {
    if (text.empty()) {
      file = in_file;
      first_line = last_line = at;
    } else {
      for (; last_line < at; ++last_line)
        text += '\n';
    }
    text += line;
  }
};
// The context clauses before BEGIN.
PendingText script_header;

// The header and the begin line as the front end reads them (the program's
// scope opened, the begin node returned); false when it refused the line.
bool analyse_begin_line(const std::string& text, BeginLine& b)
{
  fe_node* main = fe_analyse_begin(script_header.text.c_str(), script_header.first_line, text.c_str(),
                                   ptu_current_file().c_str(), ptu_current_line());
  fe_trace_text("callfe:ada_get_compil_unit \n");
  if (main == nullptr || main->nature != N_PTU_MAIN)
    return false;
  const v_ptu_main& p = main->V.ptu_main;
  b.separate = (p.flags & 1) != 0;
  b.generic = (p.flags & 2) != 0;
  std::size_t from = 0;
  b.parent = spelled_chain(text, p.generic_package, from);
  if (p.instance_package != p.generic_package)
    b.instance = spelled_chain(text, p.instance_package, from);
  else
    b.instance = b.parent;
  b.proc = spelled_chain(text, p.dravo_proc, from);
  return true;
}

// Reads the begin line; false with `problem` set when it has another form.
bool read_begin_line(const std::string& operand, BeginLine& b, std::string& problem)
{
  b = BeginLine();
  const std::string text = ada_trim(operand);
  if (ptu_settings().analysed) {
    if (!analyse_begin_line(text, b)) {
      b = BeginLine();
      problem = text;
      return false;
    }
    return true;
  }
  if (text.empty())
    return true;
  std::vector<std::string> parts;
  std::string rest = text;
  if (ada_upper(text.substr(0, 7)) == "GENERIC" && text.size() > 7 &&
      (text[7] == ' ' || text[7] == '(')) {
    const std::size_t open = text.find('('), close = text.find(')');
    if (open == std::string::npos || close == std::string::npos || close < open) {
      problem = text;
      return false;
    }
    const std::vector<std::string> names = ada_split_top_level(text.substr(open + 1, close - open - 1), ',');
    if (names.size() != 2 || !ada_trim(text.substr(7, open - 7)).empty()) {
      problem = text;
      return false;
    }
    b.generic = true;
    b.parent = ada_trim(names[0]);
    b.instance = ada_trim(names[1]);
    rest = ada_trim(text.substr(close + 1));
    if (!rest.empty()) {
      if (rest.front() != ',') {
        problem = text;
        return false;
      }
      b.proc = ada_trim(rest.substr(1));
    }
  } else {
    const std::vector<std::string> names = ada_split_top_level(text, ',');
    if (names.size() > 2) {
      problem = text;
      return false;
    }
    b.parent = b.instance = ada_trim(names[0]);
    if (names.size() == 2)
      b.proc = ada_trim(names[1]);
  }
  b.separate = true;
  if (!unit_name(b.parent) || !unit_name(b.instance) || (!b.proc.empty() && ada_identifier(b.proc) != b.proc) ||
      (b.proc.empty() && b.parent.empty())) {
    problem = text;
    return false;
  }
  return true;
}

// The name of the procedure the harness's test procedures live in.
std::string harness_procedure(const std::string& program)
{
  if (!begin_line.separate)
    return program;
  return begin_line.proc.empty() ? std::string("Dravo_test") : begin_line.proc;
}

// The restrictions of the run as configuration pragmas: they must open the
// harness, before the context clauses of the script's native lines.
void write_configuration_pragmas()
{
  static bool written = false;
  if (written)
    return;
  written = true;
  const PtuSettings& s = ptu_settings();
  if (s.restrictions[R_NOEXCEP])
    line("pragma Restrictions (No_Exception_Handlers);");
  if (s.restrictions[R_NOALLOC])
    line("pragma Restrictions (No_Allocators);");
}

// --- The script's blocks and native declarations in the front end. ---

bool analysed() { return ptu_settings().analysed; }
void trace(const std::string& text) { fe_trace_text(text.c_str()); }

// Front-end scopes stand for the blocks of the script: the program (1), a
// service (2) and a test (3). A block is opened at the next statement, after
// the engine has closed the block it replaces.
struct PendingBlock {
  const char* word = nullptr;
  std::string name;
  int level = 0;
};
PendingBlock pending_block;

void open_block(const char* word, const std::string& name, int level)
{
  trace(std::string("callfe:openblock ") + word + " " + name + " " + n(level) + "\n");
  pending_block = {word, name, level};
}

void sync_blocks()
{
  if (pending_block.word == nullptr)
    return;
  if (fe_script_scope_level() >= 1) {
    fe_close_script_scopes(pending_block.level);
    fe_open_script_scopes(pending_block.level, pending_block.word, pending_block.name.c_str());
  }
  pending_block = PendingBlock();
}

void end_block(const char* word, int level)
{
  trace(std::string("callfe:ADAL_end_block ") + word + " " + n(level) + "\n");
  if (pending_block.level >= level)
    pending_block = PendingBlock();
  fe_close_script_scopes(level);
}

// The engine's levels (1 service, 2 test) are one below the blocks'.
void level_released(int level)
{
  if (!analysed())
    return;
  if (level == 1)
    end_block("SERVICE", 2);
  else if (level == 2)
    end_block("TEST", 3);
}

// Native declarations met since the last statement, in the program and in
// services (a test is a block of statements of its service's procedure).
PendingText pending_declarations;

void native_line(const std::string& text)
{
  write_configuration_pragmas();
  const StatementState& st = ptu_state();
  // The lines of a DEFINE STUB block are the stub's, not the harness's.
  if (st.stub_open && !text.empty() && text.front() == '#')
    ada_stub_block_line(text.substr(1));
  if (!analysed() || !ptu_generation_active() || text.empty() || text[0] != '#' || st.test_open ||
      st.element_open || st.initialization_open || st.termination_open || st.stub_open || st.environment_open ||
      st.structure_open)
    return;
  (st.begin_seen ? pending_declarations : script_header).add(text.substr(1), ptu_current_file(), ptu_current_line());
}

// Analyses native declarations in the current block: their objects become
// known to the tested variables, and the types declared at the program level
// get their support in the harness. 1 when the front end returned a tree.
int analyse_native_declarations(const std::string& text, const std::string& file, int line)
{
  if (text.empty())
    return 0;
  fe_node* list = fe_analyse_declarations(text.c_str(), file.c_str(), line);
  if (fe_script_scope_level() == 1)
    for (fe_node* d = list; d; d = d->next)
      ada_script_type_declared(d);
  return list != nullptr ? 1 : 0;
}

void flush_declarations()
{
  sync_blocks();
  PendingText p = std::move(pending_declarations);
  pending_declarations = PendingText();
  if (!p.text.empty())
    analyse_native_declarations(p.text, p.file, p.first_line);
}

// The run stamp: the time the generation starts, or the time that
// SOURCE_DATE_EPOCH gives for reproducible builds (same stamp, same files).
unsigned long long run_stamp()
{
  const char* fixed = std::getenv("SOURCE_DATE_EPOCH");
  if (fixed != nullptr && *fixed != '\0' && std::strlen(fixed) <= 19 &&
      std::strspn(fixed, "0123456789") == std::strlen(fixed))
    return std::strtoull(fixed, nullptr, 10);
  return static_cast<unsigned long long>(std::time(nullptr));
}

// The run stamp, taken once when the generation starts.
void take_run_stamp()
{
  if (!stamp_text.empty())
    return;
  stamp_text = std::to_string(run_stamp());
  ada_set_run_stamp(std::strtoull(stamp_text.c_str(), nullptr, 10));
}

// The first records of the description: the run stamp, the type description
// and the stub description files (beside the test description).
void description_preamble()
{
  take_run_stamp();
  const PtuSettings& s = ptu_settings();
  const std::string tdc_base = s.tdc_file.substr(0, s.tdc_file.rfind('.'));
  ptu_tdc_write("E97 " + stamp_text);
  ptu_tdc_write("E99 " + tdc_base + "." + file_kind_extension(13));
  ptu_tdc_write("E98 " + tdc_base + "." + file_kind_extension(14));
}

void program_prologue(const std::string& program_name)
{
  const PtuSettings& s = ptu_settings();
  take_run_stamp();
  ada_types_reset();
  ada_stubs_reset();
  ada_set_value_package(s.base_name);
  write_configuration_pragmas();
  line("WITH Dravo;");
  line("WITH " + ada_value_package() + ";");
  line("USE " + ada_value_package() + ".P_NONIL;");
  if (begin_line.separate)
    line("Separate(" + begin_line.parent + ") PROCEDURE " + harness_procedure(program_name) + " IS");
  else
    line("PROCEDURE " + ada_identifier(program_name) + " IS");
}

void class_part_include(const std::string&) {}
void constants_block() {}

// A CONST of the script: a named number, or a constant of the type its
// value's class tells (a real FLOAT, a one-character string CHARACTER,
// another string STRING), the value written as Ada text. A list value
// ("[...]") is no Ada constant.
void constant_definition(const std::string& name, const std::string& value)
{
  ExprValue v;
  std::string type, text = value;
  if (expr_parse(value, v, LANG_ADA, PROC_NONE, 0, TYPE_INCONNU, 0)) {
    if (v.cls == ExprClass::REAL_CST)
      type = "FLOAT ";
    else if (v.cls == ExprClass::STRING_CST)
      type = v.text.size() == 1 ? "CHARACTER " : "STRING ";
    const int cls = static_cast<int>(v.cls);
    std::string written;
    if (cls >= 1 && cls <= 5 && expr_value_text(v, LANG_ADA, PROC_NONE, TYPE_INCONNU, FMT_DECIMAL_DEF, 0, written))
      text = ada_trim(written);
  }
  if (!text.empty() && text.front() == '[')
    return;
  line(name + " : CONSTANT " + type + " := " + text + ";");
  // The front end learns the constant in the current block, so that the
  // script's declarations and values may name it.
  if (analysed() && fe_script_scope_level() > 0) {
    sync_blocks();
    fe_analyse_constant((name + " = " + text).c_str(), ptu_current_file().c_str(), ptu_current_line());
  }
}

// Under the SEPAR restriction the test procedures are subunits of the
// harness procedure: their texts are kept aside and written after it.
bool separ() { return ptu_settings().restrictions[R_SEPAR]; }
std::vector<std::string> separate_tests;

// The full name of the harness procedure, parent of its subunits.
std::string harness_full_name()
{
  const std::string main_name = ada_identifier(ptu_generation_names().program_name);
  return begin_line.separate ? begin_line.parent + "." + harness_procedure(main_name) : main_name;
}

void service_function_head(const std::string& service)
{
  // The support of the types declared at the program level since the last
  // service, declared in the harness procedure's own declarative part.
  if (analysed())
    ada_script_type_stubs([](const std::string& text) { line("  " + text); });
  if (separ()) {
    separate_tests.push_back("TEST_" + service);
    gen_set_separate_output(true);
    line("separate(" + harness_full_name() + ")");
  }
  line("PROCEDURE TEST_" + service + " IS");
}

void procedure_begin(const std::string& name)
{
  line("BEGIN -- PROCEDURE " + name);
  line("  NULL;");
}

void procedure_end(const std::string& name)
{
  if (!noexcep())
    line(noedit() ? "EXCEPTION WHEN OTHERS => NULL;" : "EXCEPTION WHEN OTHERS => DRAVO.EXCEP_ADA(0);");
  line("END " + name + ";");
  gen_set_separate_output(false);
}

void service_number(int) {}

void declare_service(int item, const std::string&)
{
  if (!noedit())
    wrapped("Dravo.Dcl_Op_Ada(" + n(item) + ");");
}

void declare_test(int item, const std::string&)
{
  if (!noedit())
    wrapped("Dravo.Dcl_Tst_Ada(" + n(item) + ");");
  if (!noexcep()) {
    gen_write_wrapped_main("Begin", LANG_ADA);
  }
}

void open_test_without_declaration()
{
  if (!noexcep())
    gen_write_wrapped_main("Begin", LANG_ADA);
}

void test_number(int) {}

std::string repeat_loop(const std::string& count)
{
  const std::string j = "J" + n(gen_take_loop_index());
  ++ptu_state().dynamic_loop_count;
  gen_write_wrapped_main("For " + j + " In 1 .. DRAVO.DRAVO_INT(" + count + ") Loop", LANG_ADA);
  gen_write_test_trailer("End Loop;");
  if (analysed())
    trace("callfe:ADAL_analyse_expr " + count + " \ncallfe:ADAL_define " + j +
          " \ncallfe:ADAL_get_etype  \ncallfe:ADAL_free_tree  \n");
  return j;
}

void declare_repeat(int item, const std::string& count)
{
  if (!noedit())
    check_part("Dravo.Dcl_Fac_Rep_Ada(" + n(item) + "," + count + ");");
}

void element_open(int, int, int)
{
  ada_element_started();
  ada_stubs_element_started();
  if (!noedit()) {
    line("Dravo.Start_Chrono_Ada;");
    check_part("Dravo.Stop_Chrono_Ada;");
  }
  // Each block holds a statement even when the element writes none; the
  // stubs' call tables are set before the call and checked after it.
  wrapped("Begin");
  wrapped("  " + ada_value_package() + ".Init_All;");
  line("Begin");
  line("  Null;");
  check_part("Begin");
  check_part(noedit() ? std::string("  Null;") : "  " + ada_value_package() + ".Check_All;");
}

void element_close(int, int, int, const std::string& expected)
{
  // Without handlers the blocks only close.
  if (noexcep()) {
    wrapped("End;");
    line("End;");
    check_part("End;");
    return;
  }
  if (noedit()) {
    wrapped("Exception When Others => Null; End;");
    line("Exception When Others => Null; End;");
    check_part("Exception When Others => Null; End;");
    return;
  }
  wrapped("Exception When Others => Dravo.Excep_Ada(1); End;");
  if (!expected.empty()) {
    line("Dravo.Excep_Ada(5," + ada_string(expected) + ");");
    line("Exception When " + expected + " => Dravo.Excep_Ada(6," + ada_string(expected) + ");");
    line("  When Others => Dravo.Excep_Ada(2); End;");
  } else {
    line("Exception When Others => Dravo.Excep_Ada(2); End;");
  }
  check_part("Exception When Others => Dravo.Excep_Ada(3); End;");
}

void test_close()
{
  if (noexcep())
    return;
  const char* handler = noedit() ? "Exception When Others => Null; End;"
                                 : "Exception When Others => Dravo.Excep_Ada(1); End;";
  gen_write_test_trailer(handler);
}

void finish_program(bool any_service)
{
  const GenerationNames& names = ptu_generation_names();
  StatementState& st = ptu_state();
  const std::string main_name = ada_identifier(names.program_name);
  const std::string program = harness_procedure(main_name);
  for (const std::string& test : separate_tests)
    line("PROCEDURE " + test + " is separate;");
  procedure_begin(program);
  if (!noedit())
    line("DRAVO.OPF_ADA(" + ada_string(names.results_path) + "," + ada_string(stamp_text) + ");");
  gen_flush_section(3);
  if (any_service) {
    for (const std::string& service : st.generated_services)
      line("TEST_" + service + ";");
  } else {
    ptu_error("PROG_VIDE", " ");
  }
  gen_flush_section(4);
  if (!noedit())
    line("DRAVO.CLF_ADA;");
  if (!noexcep()) {
    if (noedit()) {
      line("EXCEPTION WHEN OTHERS => NULL;");
    } else {
      line("EXCEPTION WHEN OTHERS => DRAVO.EXCEP_ADA(0);");
      line("  DRAVO.CLF_ADA;");
    }
  }
  line("END " + program + ";");
  for (const std::string& text : gen_take_separate_lines())
    line(text);
  if (!begin_line.separate)
    return;
  // The closing procedure: the main program that reaches the separate body.
  line("WITH " + begin_line.instance + ";");
  line("PROCEDURE " + main_name + " Is");
  line("Begin");
  line(ptu_settings().with_separate ? "  " + begin_line.instance + "." + program + ";" : std::string("  Null;"));
  line("End " + main_name + ";");
}

// The stub-variables package (specification and body) and the stub bodies
// file beside the harness: <base>_var_simule, <base>_var_simule_B and
// <base>_fct_simule with the harness's extension. Without stubs the package
// holds the value functions and empty Check_All and Init_All, and the stub
// bodies file a unit of no use, so that each file is a compilation unit.
// Written under temporary names, kept only when the run counted no error.
void write_stub_files()
{
  const PtuSettings& s = ptu_settings();
  std::string dir, name, base, extension;
  file_split_path(s.generated_file, dir, name);
  file_split_extension(name, extension, base);
  if (name.find('.') == std::string::npos) {
    base = name;
    extension.clear();
  }
  if (extension.empty())
    extension = "ada";
  if (!dir.empty() && dir.back() != '/')
    dir += '/';
  const std::string& package = ada_value_package();
  OutputFile spec, body, stubs, ddt, mdt;
  spec.create(dir + base + "_var_simule." + extension);
  body.create(dir + base + "_var_simule_B." + extension);
  stubs.create(dir + base + "_fct_simule." + extension);
  const std::string tdc_base = s.tdc_file.substr(0, s.tdc_file.rfind('.'));
  ddt.create(tdc_base + "." + file_kind_extension(13));
  mdt.create(tdc_base + "." + file_kind_extension(14));
  for (OutputFile* f : {&spec, &body, &stubs})
    gio_write_listing_header(f->path().c_str(), f->stream(), "--", "", s.command_echo.c_str(), s.date_text.c_str());
  mdt.write_line("E97 " + stamp_text);
  auto to_spec = [&spec](const std::string& text) { spec.write_line(text); };
  auto to_body = [&body](const std::string& text) { body.write_line(text); };
  // Description lines longer than 132 characters are cut after their
  // last comma or colon.
  auto to_ddt = [&ddt](const std::string& text) {
    std::string rest = text;
    while (rest.size() > 132) {
      const std::size_t cut = rest.find_last_of(",:", 131);
      if (cut == std::string::npos)
        break;
      ddt.write_line(rest.substr(0, cut + 1));
      rest.erase(0, cut + 1);
    }
    ddt.write_line(rest);
  };
  auto to_stubs = [&stubs](const std::string& text) { stubs.write_line(text); };
  const AdaTypeWriters writers{to_spec, to_body, to_ddt, to_stubs, harness_full_name()};
  ada_stubs_register_types();
  ada_types_close();
  for (const char* text : {"With Dravo;", "With Dravo_Tag;", "With Unchecked_Conversion;"})
    to_spec(text);
  for (const std::string& unit : ada_type_units())
    to_spec("With " + unit + ";");
  to_spec("");
  to_spec("Package " + package + " Is");
  to_spec("");
  for (const char* text : {"With Unchecked_Conversion;", ""})
    to_body(text);
  to_body("Package body " + package + " Is");
  to_body("");
  ada_write_value_functions(to_spec, to_body);
  ada_types_nonil(writers);
  ada_types_generate(writers, package, stamp_text);
  // The call-table packages, stub bodies, Check_All and Init_All.
  const AdaStubWriters stub_writers{to_spec, to_body, [&stubs](const std::string& text) { stubs.write_line(text); },
                                    [&mdt](const std::string& text) { mdt.write_line(text); }};
  ada_stubs_generate(stub_writers, package);
  const bool keep = ptu_error_count() == 0;
  for (OutputFile* f : {&spec, &body, &stubs, &ddt, &mdt})
    f->close(keep);
}

void trailer()
{
  write_stub_files();
  // The symbol table file is the C flavours'; the Ada run only traces it.
  if (analysed() && !ptu_settings().symbtab.empty())
    trace("callfe:ADAL_generer_tabsymb " + ptu_settings().symbtab + " \n");
}

// The end of a DEFINE STUB block: the stub named after DEFINE STUB, with
// the block's lines.
void stub_block_end()
{
  const StatementState& st = ptu_state();
  ada_stub_block_end(st.stub_name + " " + st.stub_rest);
}

// An environment's statements at the end of an element: its STUB
// instructions before its variables.
void environment_statements(const std::vector<std::pair<int, std::string>>& statements, bool after_variables)
{
  if (!after_variables)
    ada_stub_environment(statements);
  ada_environment_statements(statements, after_variables);
}

const PtuVariableTexts no_variable_texts = {};

const PtuHarness ada_harness = {
    program_prologue,  class_part_include,  constants_block,
    constant_definition, service_function_head, procedure_begin,
    procedure_end,     service_number,      declare_service,
    declare_test,      open_test_without_declaration, test_number,
    repeat_loop,       declare_repeat,      element_open,
    element_close,     test_close,          finish_program,
    trailer,           &no_variable_texts,
};

void register_catalogues()
{
  msg_load_modbas_catalogue();
  msg_load_bibli_catalogue();
  msg_load_prepro_catalogue();
}

bool statement(int code, const std::string& statement_text, const std::string& operand)
{
  (void)statement_text;
  if (analysed() && code != ST_BEGIN)
    flush_declarations();
  switch (code) {
    case ST_SERVICE:
    case ST_TEST:
      // The block's name is the first word (a test may go on with LOOP n).
      if (analysed()) {
        const std::string name = ada_trim(operand);
        open_block(code == ST_SERVICE ? "SERVICE" : "TEST", name.substr(0, name.find_first_of(" \t")),
                   code == ST_SERVICE ? 2 : 3);
      }
      return false;
    case ST_BEGIN: {
      std::string problem;
      if (!read_begin_line(operand, begin_line, problem)) {
        ptu_error("ASYNTAXER", problem);
        begin_line = BeginLine();
      }
      if (analysed())
        trace("callfe:openblock DEBUT  1\n");
      return false;  // the engine opens the harness
    }
    case ST_STUB:
      if (!ptu_settings().analysed)
        return false;
      if (ptu_state().environment_open)
        ptu_env_store_statement(ST_STUB, operand);
      else
        ada_stub_instruction(operand, 0);
      return true;
    case ST_FORMAT: {
      // Display formats are the report's: the statement is checked and
      // traced, and no format is recorded.
      std::string variable, format;
      if (ptu_settings().analysed && ptu_format_operand(operand, variable, format))
        trace("callfe:ADA_enregistrer_format " + operand + " \n");
      return ptu_settings().analysed;
    }
    case ST_VAR:
      ada_var_statement(operand, 1);
      return true;
    case ST_ARRAY:
    case ST_STRUCTURE:
      ada_var_statement(operand, 0);
      return true;
    default:
      return false;
  }
}

}  // namespace

const PtuFlavour& ptu_ada_flavour()
{
  static const PtuFlavour flavour = {
      "Ada Test Script Compiler",
      "dravopreproADA",
      {"prepro_", "kolvident_", "modbas_", "bibli_", "cab_"},
      register_catalogues,
      {{"", "ADA", 0, {0, 5}, "PC/NT"}, {"ADA", "ADA", 0, {0, 5}, "PC/NT"}},
      nullptr,
      &ada_harness,
      true,
      nullptr,
      prepare_analysis,
      statement,
      false,
      native_line,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      level_released,
      stub_block_end,
      environment_statements,
      nullptr,
      description_preamble,
  };
  return flavour;
}
