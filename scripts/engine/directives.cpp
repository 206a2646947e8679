// Statement processor: HEADER, BEGIN, CONST, COMMENT, SERVICE_TYPE, SIMUL,
// IF, INITIALIZATION, TERMINATION, ENVIRONMENT, USE, EXCEPTION, structures,
// INCLUDE CODE, and the statements this compiler accepts without effect.
#include "scripts/engine/statements.h"
#include "scripts/engine/run_state.h"

#include "foundation/expr.h"
#include "foundation/files_lists.h"
#include "foundation/files_settings.h"
#include "foundation/symtab.h"
#include "foundation/system.h"
#include "foundation/textlib.h"
#include "scripts/engine/cxx_analysis.h"
#include "scripts/engine/cxx_stubs.h"
#include "scripts/engine/cxx_typing.h"
#include "scripts/engine/diag.h"
#include "scripts/engine/engine.h"
#include "scripts/engine/environments.h"
#include "scripts/engine/output.h"
#include "scripts/engine/reader.h"
#include "scripts/engine/scripts.h"
#include "scripts/engine/settings.h"
#include "scripts/engine/texts.h"
#include "scripts/engine/tdc.h"
#include "scripts/engine/vocab.h"

#include <cstdio>
#include <vector>

namespace {

const char* word(Word w) { return ptu_word(w, ptu_script_language()); }
const PtuHarness& harness() { return *ptu_flavour().harness; }
StatementState& st() { return ptu_state(); }

std::string trim(std::string_view text)
{
  std::string out;
  str_trim(text, out);
  return out;
}

std::string squeeze(std::string_view text)
{
  std::string out;
  str_squeeze_blanks(text, out, ptu_settings().language_index);
  return out;
}

bool upper_names() { return names_upper_cased(ptu_settings().language_index); }

// One IF level: whether the branches of this IF lie in a skipped branch.
struct IfEntry {
  bool outer_skipped = false;
  bool else_seen = false;
};
std::vector<IfEntry> if_stack;
int if_else_count;

ScriptStructure* open_structure;
[[maybe_unused]] const int run_state = ptu_run_state(if_stack, if_else_count, open_structure);

// Splits at commas: A, B, C, D as HEADER reads them.
std::vector<std::string> split_commas(const std::string& text)
{
  std::vector<std::string> parts;
  std::size_t from = 0;
  for (;;) {
    const std::size_t comma = text.find(',', from);
    if (comma == std::string::npos) {
      parts.push_back(text.substr(from));
      return parts;
    }
    parts.push_back(text.substr(from, comma - from));
    from = comma + 1;
  }
}

std::string header_field(const std::string& raw)
{
  std::string field = squeeze(raw);
  if (!field.empty() && field[0] == '$') {
    std::string value;
    env_logical_name(field.substr(1).c_str(), "", value);
    return value;
  }
  return field;
}

bool database_placement(const std::string& keyword)
{
  if (!ptu_settings().dbms_given) {
    ptu_error("OPSGBDIMP", keyword);
    return false;
  }
  return true;
}

}  // namespace

// --- HEADER, BEGIN. ---

void ptu_header(const std::string& operand)
{
  StatementState& s = st();
  if (s.header_seen) {
    ptu_warning("MOTDOUBLE", word(W_HEADER));
    return;
  }
  s.header_seen = true;
  std::string a, b, c, d;
  bool with_c = false;
  const std::size_t first = operand.find(',');
  if (first == std::string::npos) {
    a = operand;
    ptu_warning("FORMENTET", operand);
  } else {
    a = operand.substr(0, first);
    const std::size_t second = operand.find(',', first + 1);
    if (second == std::string::npos) {
      b = operand.substr(first + 1);
      ptu_warning("FORMENTET", operand);
    } else {
      b = operand.substr(first + 1, second - first - 1);
      const std::size_t third = operand.find(',', second + 1);
      if (third == std::string::npos) {
        d = operand.substr(second + 1);
      } else {
        with_c = true;
        c = operand.substr(second + 1, third - second - 1);
        d = operand.substr(third + 1);
      }
    }
  }
  a = header_field(a);
  b = header_field(b);
  c = header_field(c);
  d = header_field(d);
  ptu_tdc_write("E1 " + a);
  const std::string& run_version = ptu_generation_names().version;
  if (!run_version.empty()) {
    const std::string version = trim(run_version);
    const std::string given = trim(b);
    ptu_tdc_write("E2 " + version);
    if (!given.empty() && given != version)
      ptu_warning("MISMNUVER", std::string(word(W_ORIGIN)) + version + " / PTU : " + given);
  } else {
    ptu_tdc_write("E2 " + b);
  }
  ptu_tdc_write("E10 " + d);
  if (with_c)
    ptu_tdc_write("E0 " + a + " , " + b + " , " + c + " , " + d);
  else
    ptu_tdc_write("E0 " + a + " , " + b + " , " + d);
}

void ptu_begin()
{
  StatementState& s = st();
  const PtuSettings& settings = ptu_settings();
  if (s.begin_seen) {
    ptu_warning("MOTDOUBLE", word(W_BEGIN));
    return;
  }
  s.begin_seen = true;
  if (!s.header_seen)
    ptu_warning("ENTETEERR", "");
  ptu_close_environment_message();
  ptu_close_define_message();
  gen_open_section(3);
  gen_open_section(4);
  if (settings.data_given && !settings.data_file.empty()) {
    if (settings.learn) {
      FILE* data = std::fopen(settings.data_file.c_str(), "a+");
      if (data == nullptr)
        ptu_fatal("IMPOUVFIC", settings.data_file);
      std::fclose(data);
    }
    std::string resolved;
    if (ptu_check_include_file(settings.data_file, resolved))
      ptu_open_script_file(resolved);
  }
  harness().program_prologue(ptu_generation_names().program_name);
}

// --- CONST, COMMENT, SERVICE_TYPE. ---

void ptu_const(const std::string& operand)
{
  StatementState& s = st();
  const PtuSettings& settings = ptu_settings();
  ptu_require_begin();
  if (s.service_seen) {
    ptu_error("FORWCONST", operand);
    return;
  }
  if (!ptu_generation_active())
    return;
  s.constants_declared = true;
  std::string name, value;
  if (!str_split_at(operand, "=", name, value)) {
    ptu_error("EGALABSEN", operand);
    ptu_info("LIGNERRON", "CONST " + operand);
  }
  name = trim(name);
  value = trim(value);
  if (name.empty())
    ptu_error("SYNTAXERO", word(W_CONST_NAME));
  if (value.empty())
    ptu_error("SYNTAXERO", word(W_CONST_VALUE));
  if (name.empty() || value.empty())
    return;
  if (upper_names())
    str_to_upper(name);

  if (settings.analysed) {
    gen_write_const_only(operand);
    harness().constant_definition(name, value);
    return;
  }

  const int language = settings.language_index;
  ExprValue result;
  bool ok = true;
  if (value.size() >= 2 && value.front() == '[' && value.back() == ']') {
    std::string rest = value.substr(1, value.size() - 2);
    std::string joined = "[";
    while (ok && !trim(rest).empty()) {
      std::string item, tail;
      if (!str_split_top_level(rest, ",", item, tail, language)) {
        ptu_error("STXERRTYP", rest);
        ok = false;
        break;
      }
      ExprValue v;
      std::string text;
      if (expr_parse(item, v, language, PROC_NONE, 0, TYPE_INCONNU, 0) &&
          expr_value_text(v, language, PROC_NONE, TYPE_INCONNU, FMT_DECIMAL_DEF, 0, text)) {
        if (joined.size() > 1)
          joined += ',';
        joined += trim(text);
      } else {
        ok = false;
      }
      rest = tail;
    }
    joined += ']';
    result = expr_text(ExprClass::IRREDUCTIBLE_EXPRESSION, joined);
  } else {
    ok = expr_parse(value, result, language, PROC_NONE, 0, TYPE_INCONNU, 0) != 0;
  }
  if (!ok)
    return;
  if (!symtab_define(name, 0, result, language)) {
    ptu_error("DUPLCONST", name);
    ptu_info("LIGNERRON", "CONST " + operand);
  }
}

void ptu_comment(const std::string& operand)
{
  StatementState& s = st();
  if (!ptu_generation_active())
    return;
  std::string text = operand;
  if (s.family_pending || s.test_pending || s.service_pending) {
    str_to_upper(text);
    if (text.empty())
      return;
    if (s.family_pending)
      s.family_comments.push_back(text);
    else if (s.test_pending)
      s.test_comments.push_back(text);
    else
      s.service_comments.push_back(text);
    return;
  }
  ptu_tdc_write("C" + std::to_string(ptu_next_item()) + " " + text);
}

void ptu_service_type(const std::string& operand)
{
  StatementState& s = st();
  ptu_close_environment_first();
  ptu_close_define_message();
  if (s.segment_open)
    ptu_warning("MAL_PLACE", word(W_SERVICE_TYPE));
  if (s.service_open) {
    if (s.service_type_given) {
      ptu_warning("MAL_PLACE", word(W_SERVICE_TYPE));
      return;
    }
    if (s.service_pending)
      s.service_type_text = operand;
    else if (ptu_generation_active())
      ptu_tdc_write("S" + std::to_string(ptu_next_item()) + " " + operand);
    s.service_type_given = true;
    return;
  }
  if (s.service_seen || s.program_service_type_given) {
    ptu_warning("MAL_PLACE", word(W_SERVICE_TYPE));
    return;
  }
  s.program_service_type_given = true;
  ptu_tdc_write("E3 " + operand);
}

// --- SIMUL. ---

void ptu_simul()
{
  StatementState& s = st();
  if (s.simul_open) {
    ptu_warning("MOTDOUBLE", word(W_SIMUL));
    return;
  }
  s.simul_open = true;
  if (ptu_settings().no_simulation)
    ptu_skip_set(0);
}

void ptu_else_simul()
{
  StatementState& s = st();
  if (!s.simul_open) {
    ptu_warning("MOTCLEABS", word(W_SIMUL));
    return;
  }
  if (s.else_simul_seen) {
    ptu_warning("MOTDOUBLE", word(W_ELSE_SIMUL));
    return;
  }
  s.else_simul_seen = true;
  if (ptu_settings().no_simulation)
    ptu_skip_clear(0);
  else
    ptu_skip_set(0);
}

void ptu_end_simul()
{
  StatementState& s = st();
  if (!s.simul_open) {
    ptu_warning("MOTCLEABS", word(W_SIMUL));
    return;
  }
  s.simul_open = false;
  s.else_simul_seen = false;
  ptu_skip_clear(0);
}

// --- IF, ELSE, END IF. ---

void ptu_if(const std::string& operand)
{
  const PtuSettings& settings = ptu_settings();
  if (!if_stack.empty())
    if_stack.back().outer_skipped = ptu_skip_is_set(4);
  if_stack.push_back(IfEntry{});
  bool defined = false;
  // Under the C++ analysis a name is defined when it is a macro of the run.
  const bool macros = settings.analysed && settings.language_index == 6;
  for (const std::string& part : split_commas(operand)) {
    std::string name = trim(part);
    if (!macros)
      str_to_upper(name);
    if (!name.empty() && (macros ? ptu_is_macro_defined(name) : name_list_has(name, settings.defines))) {
      defined = true;
      break;
    }
  }
  IfEntry& top = if_stack.back();
  if (defined) {
    top.outer_skipped = ptu_skip_is_set(4);
  } else {
    top.outer_skipped = true;
    ptu_skip_set(4);
  }
}

void ptu_else()
{
  if (if_else_count >= static_cast<int>(if_stack.size())) {
    ptu_error("TROPSINON", "");
    return;
  }
  IfEntry& top = if_stack.back();
  top.else_seen = true;
  ++if_else_count;
  if (if_stack.size() != 1 && if_stack[if_stack.size() - 2].outer_skipped) {
    top.outer_skipped = true;
  } else if (ptu_skip_is_set(4)) {
    top.outer_skipped = false;
    ptu_skip_clear(4);
  } else {
    top.outer_skipped = true;
    ptu_skip_set(4);
  }
}

void ptu_end_if()
{
  if (if_stack.empty()) {
    ptu_warning("TROPFINSI", "");
    return;
  }
  if (if_stack.back().else_seen)
    --if_else_count;
  if_stack.pop_back();
  if (!if_stack.empty() && if_stack.back().outer_skipped)
    ptu_skip_set(4);
  else
    ptu_skip_clear(4);
}

bool ptu_if_open() { return !if_stack.empty(); }

// --- INITIALIZATION, TERMINATION. ---

namespace {

// INITIALIZATION and TERMINATION: their native lines go to main, so a
// service still open is closed first.
void open_program_block(bool& flag)
{
  StatementState& s = st();
  ptu_require_begin();
  if (s.service_open) {
    ptu_warning("MOTCLEABS", word(W_SERVICE_END));
    ptu_end_service();
  }
  flag = true;
  if (ptu_settings().analysed)
    s.declarations_to_analyse = false;
}

void close_program_block(bool& flag)
{
  flag = false;
  if (ptu_settings().analysed)
    st().declarations_to_analyse = true;
}

}  // namespace

void ptu_initialization() { open_program_block(st().initialization_open); }
void ptu_end_initialization() { close_program_block(st().initialization_open); }
void ptu_termination() { open_program_block(st().termination_open); }
void ptu_end_termination() { close_program_block(st().termination_open); }

// --- ENVIRONMENT, USE, EXCEPTION. ---

void ptu_environment(const std::string& operand)
{
  StatementState& s = st();
  s.expected_exception.clear();
  ptu_require_begin();
  ptu_close_init_term();
  ptu_close_environment_message();
  if (!ptu_generation_active())
    return;
  std::string name, rest;
  split_word(operand, name, rest);
  ptu_env_create(name, s.level, ptu_script_file_index(), ptu_current_line());
  s.environment_open = true;
  s.environment_name = name;
  const std::string params = trim(rest);
  if (params.empty())
    return;
  if (params.front() != '(' || params.back() != ')') {
    ptu_error("ENVPARAME", name);
    return;
  }
  const int language = ptu_settings().language_index;
  for (const std::string& part : split_commas(params.substr(1, params.size() - 2))) {
    const std::string p = trim(part);
    ExprValue v;
    if (expr_parse(p, v, language, PROC_NONE, 0, TYPE_INCONNU, 0) &&
        v.cls == ExprClass::IDENTIFIER) {
      std::string kept = p;
      if (upper_names())
        str_to_upper(kept);
      ptu_env_add_parameter(kept);
    } else {
      ptu_error("PARAMENVI", p);
    }
  }
}

void ptu_end_environment()
{
  StatementState& s = st();
  if (!ptu_generation_active())
    return;
  if (!s.environment_open) {
    ptu_error("MOTCLEABS", word(W_ENVIRONMENT));
    return;
  }
  s.environment_open = false;
  if (!ptu_env_has_entries())
    ptu_warning("BLENVVIDE", s.environment_name);
  ptu_env_close();
}

void ptu_use(const std::string& operand)
{
  StatementState& s = st();
  ptu_require_begin();
  ptu_close_environment_message();
  ptu_close_define_message();
  std::string name, rest;
  split_word(operand, name, rest);
  if (s.environment_open || s.segment_open) {
    ptu_error("UTILISERR", ": " + name);
    return;
  }
  if (!ptu_generation_active())
    return;
  const std::string args = trim(rest);
  if (!args.empty() && (args.front() != '(' || args.back() != ')')) {
    ptu_error("UTIPARAME", name);
    return;
  }
  std::vector<std::string> arguments;
  if (!args.empty()) {
    for (const std::string& part : ptu_split_commas(args.substr(1, args.size() - 2))) {
      std::string argument = trim(part);
      if (upper_names())
        str_upper_unquoted(argument, ptu_settings().language_index);
      arguments.push_back(argument);
    }
  }
  ptu_env_use(name, s.level, arguments);
}

void ptu_exception(const std::string& operand)
{
  StatementState& s = st();
  if (!ptu_generation_active())
    return;
  const std::string text = trim(operand);
  if (s.element_open) {
    if (!s.expected_exception.empty())
      ptu_warning("DBL_EXCEP", text);
    else
      s.expected_exception = text;
    // Checks of the element may name `exception`.
    if (ptu_settings().analysed && ptu_settings().language_index == 6)
      ptu_exception_declare(text);
    return;
  }
  if (s.environment_open) {
    ptu_env_set_exception(text);
    return;
  }
  ptu_warning("MOTCLEABS", word(W_ELEMENT));
}

// --- Structures. ---

void ptu_define_structure(const std::string& operand)
{
  StatementState& s = st();
  std::string text = operand;
  if (upper_names())
    str_to_upper(text);
  ptu_close_init_term();
  std::string collapsed;
  str_collapse_blanks(text, collapsed, 0);
  const std::size_t blank = collapsed.find(' ');
  const std::string name = collapsed.substr(0, blank);
  // The aggregate word, in the script's language, outside C++ only.
  const std::string rest = blank == std::string::npos ? std::string() : collapsed.substr(blank + 1);
  std::string rest_upper = rest;
  str_to_upper(rest_upper);
  const bool aggregate = !rest.empty() && ptu_lang() != LANG_CPP &&
                         rest_upper == (ptu_script_language() == 2 ? "AGGREGATE" : "AGREGAT");
  if (!rest.empty() && !aggregate)
    ptu_warning("STXMETAIN", rest);
  ptu_require_begin();
  ptu_close_environment_message();
  ptu_close_define_message();
  open_structure = ptu_struct_define(name, s.level);
  if (open_structure != nullptr)
    open_structure->aggregate = aggregate;
  s.structure_open = true;
  s.structure_name = name;
}

namespace {

// Splits "name = type" at the first top-level "="; false when either side is missing.
bool split_declaration(const std::string& operand, std::string& name, std::string& type)
{
  std::string head, tail;
  if (!str_split_top_level(operand, "=", head, tail, ptu_settings().language_index) ||
      operand.find('=') == std::string::npos || trim(tail).empty())
    return false;
  name = squeeze(head);
  type = trim(tail);
  return true;
}

int dimension_count(const std::string& name)
{
  VarRangePart* parts = nullptr;
  int count = 0;
  if (var_range_parse(name, parts))
    for (VarRangePart* p = parts; p != nullptr; p = p->next)
      count += p->has_range ? 1 : 0;
  var_range_free(parts);
  return count;
}

bool structure_has_field(const std::string& name)
{
  if (open_structure == nullptr)
    return false;
  for (const StructField& f : open_structure->fields)
    if (f.name != nullptr && ribbon_compare(f.name, name, open_structure->ribbon) == 0)
      return true;
  return false;
}

void add_field(const std::string& name, const std::string& type_text)
{
  StructField field;
  Ribbon*& ribbon = ptu_level_ribbon(open_structure->level);
  if (!name.empty())
    field.name = ribbon_intern(name, ribbon);
  field.type_text = ribbon_intern(type_text, ribbon);
  field.dimensions = name.empty() ? 0 : dimension_count(name);
  int amount = 1;
  if (const ScriptTypeWord* w = ptu_lookup_script_type_word(type_text)) {
    field.is_script_type = true;
    field.type_detail = w;
  } else if (ScriptStructure* inner = ptu_struct_find(type_text)) {
    field.structure = inner;
    amount = inner->count;
  } else {
    ptu_error("TYPEINCON", type_text);
    return;
  }
  ptu_struct_add_field(field, open_structure, amount);
}

}  // namespace

void ptu_field(const std::string& operand)
{
  StatementState& s = st();
  std::string text = operand;
  if (upper_names())
    str_to_upper(text);
  if (!s.structure_open) {
    ptu_warning("MOTCLEABS", word(W_DEFINE_STRUCTURE));
    return;
  }
  std::string name, type;
  if (!split_declaration(text, name, type)) {
    ptu_error("STXERRTYP", text);
    return;
  }
  if (structure_has_field(name)) {
    ptu_error("DUPNOMCHP", name);
    return;
  }
  add_field(name, type);
}

void ptu_inherite(const std::string& operand)
{
  if (!st().structure_open) {
    ptu_warning("MOTCLEABS", word(W_DEFINE_STRUCTURE));
    return;
  }
  const std::string type = trim(operand);
  if (ptu_struct_find(type) == nullptr) {
    ptu_error("TYPEINCON", type);
    return;
  }
  add_field("", type);
}

void ptu_end_define()
{
  StatementState& s = st();
  if (s.structure_open) {
    s.structure_open = false;
    if (open_structure == nullptr || open_structure->fields.empty())
      ptu_warning("BLSTRVIDE", s.structure_name);
    open_structure = nullptr;
    return;
  }
  if (s.stub_open) {
    s.stub_open = false;
    if (ptu_flavour().stub_block_end != nullptr)
      ptu_flavour().stub_block_end();
    return;
  }
  ptu_error("MOTCLEABS", word(W_DEFINE));
}

// --- Statements that need the analysis of the code under test. ---

void ptu_define_stub(const std::string& operand) { ptu_cxx_define_stub(operand); }

void ptu_stub(const std::string& operand) { ptu_cxx_stub(operand); }

bool ptu_format_operand(const std::string& operand, std::string& variable, std::string& format)
{
  const StatementState& s = st();
  if (s.initialization_open || s.termination_open || !s.begin_seen || s.environment_open ||
      s.structure_open || s.stub_open)
    ptu_warning("MAL_PLACE", "FORMAT");
  if (!ptu_generation_active())
    return false;
  if (!str_split_top_level(operand, "=", variable, format, ptu_settings().language_index) ||
      operand.find('=') == std::string::npos) {
    ptu_error("STXERRTYP", operand);
    return false;
  }
  variable = trim(variable);
  format = trim(format);
  if (format.empty()) {
    ptu_warning("STXERRTYP", operand);
    return false;
  }
  if (variable.empty()) {
    ptu_warning("NOMVARINC", operand);
    return false;
  }
  return true;
}

void ptu_format(const std::string& operand)
{
  std::string variable, format;
  if (ptu_format_operand(operand, variable, format))
    ptu_cxx_format(st().level, variable, format);
}

void ptu_unsupported_statement(const std::string& statement)
{
  std::string keyword, rest;
  split_word(statement, keyword, rest);
  ptu_error("NOTSUPPORTED", keyword);
  if (st().element_open)
    st().element_has_content = true;
}

// --- INCLUDE CODE and the include records. ---

bool ptu_check_include_file(const std::string& path, std::string& resolved)
{
  resolved = ptu_resolve_include_path(trim(path));
  if (resolved.empty()) {
    ptu_error("FICINCINC", trim(path));
    return false;
  }
  return true;
}

void ptu_include_record(const std::string& text)
{
  ptu_tdc_write("I" + std::to_string(ptu_next_item()) + " " + text);
}

void ptu_environment_record(const std::string& text)
{
  ptu_tdc_write("D" + std::to_string(ptu_next_item()) + " " +
                std::to_string(st().current_test_item) + " " + text);
}

bool ptu_include_code(const std::string& operand)
{
  const std::string resolved = ptu_resolve_include_path(trim(operand));
  if (resolved.empty()) {
    ptu_error("FICINCINC", operand);
    return false;
  }
  FILE* code = std::fopen(resolved.c_str(), "r");
  if (code == nullptr) {
    ptu_error("FICINCINC", operand);
    return false;
  }
  std::string line;
  int c;
  bool any = false;
  while ((c = std::fgetc(code)) != EOF) {
    any = true;
    if (c == '\n') {
      gen_write_line(line);
      line.clear();
      any = false;
    } else {
      line += static_cast<char>(c);
    }
  }
  if (any)
    gen_write_line(line);
  std::fclose(code);
  return true;
}

// --- Segments, far and near blocks: not supported by this compiler. ---

void ptu_include_segment(const std::string&) { ptu_warning("STXMETAIN", word(W_INCLUDE_SEGMENT)); }
void ptu_segment(const std::string&) { ptu_warning("STXMETAIN", word(W_SEGMENT)); }
void ptu_end_segment() { ptu_warning("STXMETAIN", word(W_END_SEGMENT)); }

void ptu_system(const std::string&)
{
  ptu_warning("STXMETAIN", word(W_SYSTEM));
  if (st().system_seen)
    ptu_warning("MOTDOUBLE", word(W_SYSTEM));
  st().system_seen = true;
}

namespace {

void far_near(Word keyword, bool opening)
{
  if (st().service_open) {
    ptu_warning("MAL_PLACE", word(keyword));
    return;
  }
  ptu_require_begin();
  if (opening) {
    ptu_close_environment_message();
    ptu_close_define_message();
  }
  ptu_warning("STXMETAIN", word(keyword));
}

}  // namespace

void ptu_far() { far_near(W_FAR, true); }
void ptu_end_far() { far_near(W_END_FAR, false); }
void ptu_near() { far_near(W_NEAR, true); }
void ptu_end_near() { far_near(W_END_NEAR, false); }

// --- Database statements: placement and the DBMS option only. ---

namespace {

// ACCESS and INIT_BASE: before BEGIN, BEGIN is performed; in an element they are misplaced.
void database_access(Word keyword)
{
  if (!st().begin_seen) {
    ptu_begin();
    ptu_warning("MAL_PLACE", word(keyword));
  } else if (st().element_open) {
    ptu_warning("MAL_PLACE", word(keyword));
  } else {
    database_placement(word(keyword));
  }
}

}  // namespace

void ptu_access(const std::string&) { database_access(W_ACCESS); }
void ptu_init_base(const std::string&) { database_access(W_INIT_BASE); }

void ptu_service_access(const std::string&)
{
  if (!st().begin_seen || st().element_open)
    ptu_warning("MAL_PLACE", word(W_SERVICE_ACCESS));
  else
    database_placement(word(W_SERVICE_ACCESS));
}

void ptu_table(const std::string&)
{
  if (!st().element_open && !st().environment_open)
    ptu_warning("MAL_PLACE", "TABLE");
  else
    database_placement("TABLE");
}
