// The C compiler's dispatcher and the statements whose C form is its own.
#include "scripts/c/statements.h"

#include "analysis/c/cana_expr.h"
#include "foundation/system.h"
#include "foundation/textlib.h"
#include "scripts/c/analysis.h"
#include "scripts/c/expressions.h"
#include "scripts/engine/diag.h"
#include "scripts/engine/reader.h"
#include "scripts/engine/scripts.h"
#include "scripts/engine/settings.h"
#include "scripts/engine/statements.h"
#include "scripts/engine/tdc.h"
#include "scripts/engine/texts.h"
#include "scripts/engine/variables.h"
#include "scripts/engine/vocab.h"

#include <vector>

namespace {

const char* word(Word w) { return ptu_word(w, ptu_script_language()); }

// Statements whose handler runs only when they have parameters.
bool needs_parameters(int code)
{
  switch (code) {
    case ST_HEADER: case ST_ENVIRONMENT: case ST_USE: case ST_SERVICE_TYPE: case ST_END:
    case ST_EXCEPTION: case ST_INCLUDE: case ST_DEFINE: case ST_FIELD: case ST_DECLARE:
    case ST_INHERITE:
      return true;
    default:
      return false;
  }
}

// The tested variables, framed by an element of their own in sequence mode.
void variables(const std::string& operand, int code)
{
  StatementState& st = ptu_state();
  if (st.sequence_mode)
    ptu_element();
  ptu_var_statement(operand, code != ST_VAR, code == ST_STRUCTURE, false);
  if (st.sequence_mode)
    ptu_end_element();
}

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

void run_handler(int code, const std::string& statement, const std::string& operand)
{
  StatementState& st = ptu_state();
  const bool analysed = ptu_settings().analysed;
  switch (code) {
    case ST_CONST: ptu_const(operand); break;
    case ST_HEADER: ptuc_header(operand); break;
    case ST_SERVICE: ptu_service(operand); break;
    case ST_FSERV: ptu_end_service(); break;
    case ST_TEST: {
      std::string first, after;
      split_word(operand, first, after);
      st.next_test_base = first;
      st.last_family_text.clear();
      st.next_test_phase = 1;
      ptu_test(operand);
      break;
    }
    case ST_FTEST:
      st.next_test_base.clear();
      st.last_family_text.clear();
      st.next_test_phase = 0;
      ptu_end_test();
      break;
    case ST_FAMILY:
      st.last_family_text = operand;
      ptu_family(operand);
      break;
    case ST_FFAM: ptu_end_family(); break;
    case ST_ELEMENT: ptu_element(); break;
    case ST_FEL: ptu_end_element(); break;
    case ST_VAR:
    case ST_ARRAY:
    case ST_STRUCTURE: variables(operand, code); break;
    case ST_REGISTER: break;
    case ST_SIMUL: ptu_simul(); break;
    case ST_FSIMUL: ptu_end_simul(); break;
    case ST_ELSE_SIMUL: ptu_else_simul(); break;
    case ST_COMMENT: ptu_comment(operand); break;
    case ST_ENVIRONMENT: ptu_environment(operand); break;
    case ST_FENVIR: ptu_end_environment(); break;
    case ST_USE: ptu_use(operand); break;
    case ST_SEGMENT: ptu_segment(operand); break;
    case ST_FSEGMENT: ptu_end_segment(); break;
    case ST_SYSTEM: ptu_system(operand); break;
    case ST_FAR: ptu_far(); break;
    case ST_FFAR: ptu_end_far(); break;
    case ST_NEAR: ptu_near(); break;
    case ST_FNEAR: ptu_end_near(); break;
    case ST_BEGIN: ptu_begin(); break;
    case ST_SERVICE_TYPE: ptu_service_type(operand); break;
    case ST_END: ptu_end_statement(operand); break;
    // The C harness has no exceptions.
    case ST_EXCEPTION: ptu_warning("STXMETAIN", "EXCEPTION"); break;
    case ST_INCLUDE: ptu_include_statement(operand); break;
    case ST_DEFINE: ptu_define_statement(operand); break;
    case ST_FIELD: ptu_field(operand); break;
    case ST_IF: ptu_if(operand); break;
    case ST_ELSE: ptu_else(); break;
    case ST_ENDIF: ptu_end_if(); break;
    case ST_DECLARE: ptu_declare(operand); break;
    case ST_INITIALIZATION: ptu_initialization(); break;
    case ST_TERMINATION: ptu_termination(); break;
    case ST_ACCESS: ptu_access(operand); break;
    case ST_SERVICE_ACCESS: ptu_service_access(operand); break;
    case ST_TABLE: ptu_table(operand); break;
    case ST_INIT_BASE: ptu_init_base(operand); break;
    case ST_INHERITE: ptu_inherite(operand); break;
    case ST_FORMAT:
      if (analysed)
        ptu_format(operand);
      else
        ptu_warning("MOTCLEANA", statement);
      break;
    case ST_STUB:
      if (analysed)
        ptuc_stub(operand);
      else
        ptu_warning("MOTCLEANA", statement);
      break;
    case ST_NEXT_TEST: ptu_next_test(operand); break;
    case ST_SEQUENCE: st.sequence_mode = true; break;
    default: ptu_warning("STXMETAIN", statement); break;
  }
}

}  // namespace

void ptuc_dispatch_statement(const std::string& statement)
{
  std::string first, rest;
  split_word(statement, first, rest);
  const std::string operand = ptu_trim(rest);
  const KeywordSpelling* k = ptu_find_keyword(ptu_statement_keywords(), first);
  if (k == nullptr || !ptu_keyword_language(k->mark)) {
    ptu_warning("STXMETAIN", statement);
    return;
  }
  if (operand.empty()) {
    if (k->operand == OPERAND_REQUIRED)
      ptu_error("STXVALEXP", statement);
    else if (k->operand == OPERAND_EXPECTED)
      ptu_warning("STXVALEXP", statement);
  } else if (operand.back() == ';' && k->code != ST_COMMENT) {
    ptu_warning("LIGNERRON", statement);
  }
  if (ptu_settings().analysed)
    ptuc_native_flush();
  if (needs_parameters(k->code) && operand.empty())
    return;
  run_handler(k->code, statement, operand);
}

void ptuc_header(const std::string& operand)
{
  StatementState& st = ptu_state();
  if (st.header_seen) {
    ptu_warning("MOTDOUBLE", word(W_HEADER));
    return;
  }
  st.header_seen = true;
  // Module name, module version, an optional extra field, test-plan version.
  std::vector<std::string> fields(4);
  std::string rest = operand;
  std::size_t comma = rest.find(',');
  if (comma == std::string::npos) {
    fields[0] = rest;
    ptu_warning("FORMENTET", operand);
  } else {
    fields[0] = rest.substr(0, comma);
    rest = rest.substr(comma + 1);
    comma = rest.find(',');
    if (comma == std::string::npos) {
      fields[1] = rest;
      ptu_warning("FORMENTET", operand);
    } else {
      fields[1] = rest.substr(0, comma);
      rest = rest.substr(comma + 1);
      comma = rest.find(',');
      if (comma != std::string::npos) {
        fields[2] = rest.substr(0, comma);
        rest = rest.substr(comma + 1);
      }
      fields[3] = rest;
    }
  }
  for (std::string& f : fields)
    f = header_field(f);
  const std::string &module = fields[0], &version = fields[1], &extra = fields[2],
                    &plan = fields[3];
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
  // The generated call checks of stubs are not provided by this compiler
  // yet: the statement fails the run rather than being dropped.
  ptu_unsupported_statement(std::string(word(W_STUB)) + " " + text);
}

void ptuc_native_line(const std::string& line)
{
  if (!ptu_settings().analysed || !ptu_generation_active() || line.empty() || line[0] == '@')
    return;
  ptuc_native_append(line.substr(1), ptu_current_line());
}

bool ptuc_repeat_count(std::string& count, bool& constant)
{
  constant = false;
  std::string expanded;
  ptuc_preprocess_text(count, ptu_current_line(), true, expanded);
  if (!expanded.empty())
    count = ptuc_flatten_cpp_text(expanded);
  CanaExprNode* tree = ptuc_parse_c_expr(count);
  bool accepted = false;
  switch (ptuc_expr_value_class(tree)) {
    case 1:
    case 5:
      accepted = true;
      break;
    case 2: {
      const int value = ptuc_eval_const_expr(tree);
      if (value < 1) {
        ptu_error("VALBOUCER", "");
      } else {
        accepted = constant = true;
        count = std::to_string(value);
      }
      break;
    }
    default:
      ptu_error("TYPBOUCLE", "");
  }
  if (accepted && !constant) {
    count.clear();
    cana_print_expression(tree, count);
  }
  cana_expr_free(&tree);
  return accepted;
}
