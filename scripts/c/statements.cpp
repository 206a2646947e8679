// The C statements whose form is the C compiler's own, and the steps the
// engine hands to the flavour: native declarations and repetition counts.
#include "scripts/c/statements.h"

#include "analysis/c/cana_expr.h"
#include "foundation/system.h"
#include "foundation/textlib.h"
#include "scripts/c/analysis.h"
#include "scripts/c/database.h"
#include "scripts/c/expressions.h"
#include "scripts/c/stubs.h"
#include "scripts/c/typing.h"
#include "scripts/engine/diag.h"
#include "scripts/engine/environments.h"
#include "scripts/engine/reader.h"
#include "scripts/engine/settings.h"
#include "scripts/engine/statements.h"
#include "scripts/engine/tdc.h"
#include "scripts/engine/texts.h"
#include "scripts/engine/vocab.h"

#include <vector>

namespace {

const char* word(Word w) { return ptu_word(w, ptu_script_language()); }

// A HEADER field: squeezed; "$NAME" stands for the variable's value.
std::string header_field(const std::string& raw)
{
  std::string field;
  str_squeeze_blanks(raw, field, LANG_C);
  if (!field.empty() && field[0] == '$') {
    std::string value;
    env_logical_name(field.substr(1).c_str(), "", value);
    return value;
  }
  return field;
}

std::string upper_trimmed(const std::string& text)
{
  std::string out = ptu_trim(text);
  str_to_upper(out);
  return out;
}

}  // namespace

bool ptuc_statement(int code, const std::string& statement, const std::string& operand)
{
  if (ptu_settings().analysed) {
    // The types made while typing the previous statement are no longer used.
    ptuc_release_deferred_types();
    ptuc_native_flush();
  }
  switch (code) {
    case ST_HEADER:
      if (!operand.empty())
        ptuc_header(operand);
      return true;
    // The C harness has no exceptions.
    case ST_EXCEPTION:
      if (!operand.empty())
        ptu_warning("STXMETAIN", "EXCEPTION");
      return true;
    case ST_STUB:
      if (!ptu_settings().analysed)
        return false;
      ptuc_stub(operand);
      return true;
    case ST_DEFINE: {
      // DEFINE STUB is the C compiler's; DEFINE STRUCTURE the engine's.
      const std::size_t blank = operand.find_first_of(" \t");
      std::string second = operand.substr(0, blank);
      str_to_upper(second);
      const KeywordSpelling* k = ptu_find_keyword(ptu_define_keywords(), second);
      if (!ptu_settings().analysed || k == nullptr || k->code != 2 || !ptu_keyword_language(k->mark))
        return false;
      ptuc_define_stub(blank == std::string::npos ? std::string() : operand.substr(blank));
      return true;
    }
    case ST_FORMAT:
      if (!ptu_settings().analysed)
        return false;
      ptuc_format(operand);
      return true;
    case ST_ACCESS:
      ptuc_access(operand);
      return true;
    case ST_SERVICE_ACCESS:
      ptuc_service_access(operand);
      return true;
    case ST_TABLE:
      ptuc_table(operand);
      return true;
    case ST_INIT_BASE:
      ptuc_init_base(operand);
      return true;
    case ST_LIST:
    case ST_COV:
      ptu_warning("STXMETAIN", statement);
      return true;
    default:
      return false;
  }
}

void ptuc_header(const std::string& operand)
{
  StatementState& st = ptu_state();
  if (st.header_seen) {
    ptu_warning("MOTDOUBLE", word(W_HEADER));
    return;
  }
  st.header_seen = true;
  // Module name, module version, an optional extra field and the test-plan
  // version, which takes all that follows the third comma.
  std::vector<std::string> parts;
  std::string rest = operand;
  for (std::size_t comma; parts.size() < 3 && (comma = rest.find(',')) != std::string::npos;) {
    parts.push_back(header_field(rest.substr(0, comma)));
    rest = rest.substr(comma + 1);
  }
  parts.push_back(header_field(rest));
  if (parts.size() < 3)
    ptu_warning("FORMENTET", operand);
  const std::string module = parts[0];
  const std::string version = parts.size() > 1 ? parts[1] : "";
  const std::string extra = parts.size() == 4 ? parts[2] : "";
  const std::string plan = parts.size() > 2 ? parts.back() : "";
  ptu_tdc_write("E1 " + module);
  const std::string scanned = upper_trimmed(ptu_generation_names().version);
  if (!scanned.empty()) {
    ptu_tdc_write("E2 " + scanned);
    if (!version.empty() && upper_trimmed(version) != scanned)
      ptu_warning("MISMNUVER", std::string(word(W_ORIGIN)) + scanned + " / PTU : " + version);
  } else {
    ptu_tdc_write("E2 " + version);
  }
  ptu_tdc_write("E10 " + plan);
  ptu_tdc_write("E0 " + module + " , " + version + (extra.empty() ? "" : " , " + extra) + " , " +
                plan);
}

void ptuc_format(const std::string& operand)
{
  std::string variable, format;
  if (ptu_format_operand(operand, variable, format))
    ptuc_resolve_variable(ptu_state().level, variable, format);
}

void ptuc_stub(const std::string& operand)
{
  StatementState& st = ptu_state();
  if (!st.element_open && !st.environment_open && ptu_generation_active()) {
    ptu_element();
    ptu_warning("MOTCLEABS", word(W_ELEMENT));
  }
  if (!ptu_generation_active())
    return;
  std::string text;
  str_tabs_to_blanks(operand, text, 0);
  text = ptu_trim(text);
  std::size_t name_end = 0;
  while (name_end < text.size() && text[name_end] != ' ' && text[name_end] != '(')
    ++name_end;
  if (text.empty() || name_end == text.size()) {
    ptu_warning("STXMETAIN", word(W_STUB));
    return;
  }
  std::string name = text.substr(0, name_end);
  const std::string entries = ptu_trim(text.substr(name_end));
  std::string group;
  if (const std::size_t dot = name.find('.'); dot != std::string::npos) {
    group = name.substr(0, dot);
    name = name.substr(dot + 1);
  }
  std::string squeezed;
  group = str_squeeze_blanks(group, squeezed, LANG_C);
  name = str_squeeze_blanks(name, squeezed, LANG_C);
  if (st.environment_open) {
    ptu_env_store_statement(ST_STUB, group + "." + name + " " + entries);
    return;
  }
  ptuc_stub_call_statement(group, name, entries, false);
  st.element_has_content = true;
}

bool ptuc_repeat_count(std::string& count, bool& constant)
{
  count = ptu_expand_script_text(count);
  CanaExprNode* tree = ptuc_parse_c_expr(count);
  const bool accepted = ptu_repeat_count_verdict(
      ptuc_expr_value_class(tree), false,
      [](const void* t) { return ptuc_eval_const_expr(static_cast<const CanaExprNode*>(t)); }, tree,
      count, constant);
  if (accepted && !constant) {
    count.clear();
    cana_print_expression(tree, count);
  }
  cana_expr_free(&tree);
  return accepted;
}

void ptuc_environment_statements(const std::vector<std::pair<int, std::string>>& statements,
                                 bool after_variables)
{
  if (after_variables) {
    ptuc_database_environment(statements, true);
    return;
  }
  // The element's own STUB statements come before those of its environments.
  ptuc_mark_element_entries_given();
  for (const auto& [code, operand] : statements) {
    if (code != ST_STUB)
      continue;
    const std::size_t blank = operand.find(' ');
    const std::string name = operand.substr(0, blank);
    const std::size_t dot = name.find('.');
    ptuc_stub_call_statement(name.substr(0, dot), name.substr(dot + 1),
                             blank == std::string::npos ? std::string() : operand.substr(blank + 1),
                             true);
  }
  ptuc_mark_stub_entries_given();
  ptuc_database_environment(statements, false);
}
