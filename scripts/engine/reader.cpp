// Script reader and statement dispatcher.
#include "scripts/engine/reader.h"
#include "scripts/engine/run_state.h"

#include "foundation/files_settings.h"
#include "foundation/textlib.h"
#include "scripts/engine/diag.h"
#include "scripts/engine/engine.h"
#include "scripts/engine/output.h"
#include "scripts/engine/scripts.h"
#include "scripts/engine/settings.h"
#include "scripts/engine/statements.h"
#include "scripts/engine/variables.h"
#include "scripts/engine/vocab.h"

namespace {

int script_language = 2;
bool switch_allowed = true;
[[maybe_unused]] const int run_state = ptu_run_state(script_language, switch_allowed);

std::string trimmed(std::string_view text)
{
  std::string out;
  str_trim(text, out);
  return out;
}

// The statement text of a line: its comment ("--") cut off, trimmed.
std::string statement_part(std::string_view line)
{
  std::string code, comment;
  if (!split_comment(line, "--", code, comment, ptu_settings().language_index == 3 ||
                                                     ptu_settings().language_index == 6))
    code = std::string(line);
  return trimmed(code);
}

// A script line echoed into the listing, once the flavour has masked what
// must not be shown there.
void log_script_line(const std::string& line)
{
  if (ptu_flavour().listing_line == nullptr) {
    ptu_log_text(line);
    return;
  }
  std::string shown = line;
  ptu_flavour().listing_line(shown);
  ptu_log_text(shown);
}

void trace_comment(const std::string& line)
{
  if (!ptu_settings().trace[2])
    return;
  const LanguageConstants& lc = ptu_language_constants(ptu_settings().language_index);
  gen_write_line(std::string(lc.comment_start) + " " + line + " " + lc.comment_end);
}

// The first two words, upper-cased.
void first_two_words(const std::string& statement, std::string& first, std::string& second)
{
  std::string rest, after;
  split_word(statement, first, rest);
  split_word(rest, second, after);
}

}  // namespace

int ptu_script_language() { return script_language; }

void ptu_set_script_language(int language)
{
  script_language = language;
  tool_settings().message_language = language;
  switch_allowed = true;
}

bool ptu_keyword_language(int mark)
{
  if (script_language < 0 || script_language > 2) {
    ptu_warning("LANGANDEF", "");
    return false;
  }
  const bool english = script_language == 2;
  if (mark != (english ? KW_FRENCH : KW_ENGLISH)) {
    switch_allowed = false;
    return true;
  }
  // Until a keyword fixes the language, one of the other language switches to it.
  if (!switch_allowed)
    return false;
  script_language = english ? 0 : 2;
  tool_settings().message_language = script_language;
  ptu_info("LANSWITCH", english ? "it should be 'FR'" : "elle devrait etre 'GB'");
  return true;
}

bool ptu_is_include_ptu(const std::string& statement)
{
  std::string first, second;
  first_two_words(statement, first, second);
  return (first == "INCLUDE" || first == "INCLURE") && second == "PTU";
}

bool ptu_is_include_code(const std::string& statement)
{
  std::string first, second;
  first_two_words(statement, first, second);
  return (first == "INCLUDE" || first == "INCLURE") && second == "CODE";
}

void ptu_unknown_keyword(const std::string& text)
{
  if (ptu_flavour().lenient_statements)
    ptu_warning("STXMETAIN", text);
  else
    ptu_error("STXMETAIN", text);
}

void ptu_read_script()
{
  StatementState& st = ptu_state();
  std::string line;
  std::string statement;
  bool pending = false;
  bool reprocess = false;
  bool found = false;

  int statement_line = -1;
  bool at_end = false;  // the statement was ended by the end of its file
  auto dispatch = [&] {
    const std::string text = trimmed(statement);
    statement.clear();
    pending = false;
    reprocess = true;
    if (text.empty())
      return;
    // Messages and position records name the line the statement began on.
    const int depth = ptu_script_depth();
    const int line_read = ptu_current_line();
    ptu_set_current_line(statement_line);
    ptu_dispatch_statement(text);
    found = true;
    if (ptu_script_depth() <= depth) {
      ptu_set_current_line(line_read);
    } else {
      // Reading goes on in the included script; the line that ended the
      // statement is taken up again when that script ends.
      ptu_save_including_line(at_end ? nullptr : &line, line_read);
      line.clear();
      reprocess = false;
    }
  };

  for (;;) {
    if (reprocess) {
      reprocess = false;
    } else if (!ptu_read_script_line(line)) {
      if (pending) {
        // A statement pending at the end of a file is completed there, so
        // that it belongs to that file.
        at_end = true;
        dispatch();
        at_end = false;
        reprocess = false;
        continue;
      }
      if (ptu_in_included_script()) {
        ptu_close_script_file();
        ptu_restore_script_position();
        if (!ptu_including_saved_line(line))
          continue;
      } else {
        break;
      }
    }

    const std::string t = trimmed(line);
    if (!pending) {
      log_script_line(line);
      if (t.empty()) {
        gen_write_line(line);
        continue;
      }
      const char first = t[0];
      if (first == '!' || first == '#' || first == '@') {
        if (ptu_flavour().native_line != nullptr)
          ptu_flavour().native_line(t);
        if (first == '!')
          continue;
        const std::string text = t.substr(1);
        if (st.initialization_open)
          gen_write_start_section(text);
        else if (st.termination_open)
          gen_write_end_section(text);
        else if (!st.segment_open && !st.stub_open)
          gen_write_line(text);
        continue;
      }
      trace_comment(line);
      statement = statement_part(t);
      statement_line = ptu_current_line();
      pending = true;
      continue;
    }

    if (t.empty()) {
      dispatch();
      continue;
    }
    if (t[0] == '&') {
      log_script_line(line);
      trace_comment(line);
      const std::string more = statement_part(t.substr(1));
      if (statement.size() + 1 + more.size() >= 8192)
        ptu_fatal("LINETOLON", "");
      statement += " " + more;
      continue;
    }
    if (t.compare(0, 2, "--") == 0) {
      log_script_line(line);
      continue;
    }
    dispatch();
  }

  if (pending)
    dispatch();
  if (!found)
    ptu_fatal("AUCUNMETA", "");
}

namespace {

bool has_operand_only(int code)
{
  switch (code) {
    case 1: case 2: case 11: case 12: case 13: case 18: case 20: case 29: case 30: case 31:
    case 32: case 34: case 35: case 39: case 40: case 47: case 62:
      return true;
    default:
      return false;
  }
}

void dispatch_end(const std::string& operand)
{
  std::string rest;
  const KeywordSpelling* k = ptu_second_keyword(ptu_end_keywords(), W_END, operand, rest);
  if (k == nullptr)
    return;
  switch (k->code) {
    case END_SERVICE: ptu_end_service(); break;
    case END_TEST:
      ptu_state().next_test_base.clear();
      ptu_state().last_family_text.clear();
      ptu_state().next_test_phase = 0;
      ptu_end_test();
      break;
    case END_FAMILY: ptu_end_family(); break;
    case END_ELEMENT: ptu_end_element(); break;
    case END_SIMUL: ptu_end_simul(); break;
    case END_ENVIRONMENT: ptu_end_environment(); break;
    case END_SEGMENT: ptu_end_segment(); break;
    case END_FAR: ptu_end_far(); break;
    case END_NEAR: ptu_end_near(); break;
    case END_DEFINE: ptu_end_define(); break;
    case END_IF: ptu_end_if(); break;
    case END_INITIALIZATION: ptu_end_initialization(); break;
    case END_TERMINATION: ptu_end_termination(); break;
    case END_SEQUENCE: ptu_state().sequence_mode = false; break;
    default: ptu_internal_error("ERRINTFCT", "gene_fin ");
  }
}

void dispatch_define(const std::string& operand)
{
  const int language = ptu_script_language();
  std::string rest;
  const KeywordSpelling* k = ptu_second_keyword(ptu_define_keywords(), W_DEFINE, operand, rest);
  if (k == nullptr)
    return;
  if (k->code == 1) {
    ptu_define_structure(rest);
  } else if (ptu_settings().analysed) {
    ptu_define_stub(rest);
  } else {
    ptu_warning("MOTCLEANA", std::string(ptu_word(W_DEFINE, language)) + " " + operand);
  }
}

}  // namespace

void ptu_dispatch_statement(const std::string& statement)
{
  StatementState& st = ptu_state();
  std::string word, rest;
  split_word(statement, word, rest);
  const std::string operand = trimmed(rest);

  const KeywordSpelling* k = ptu_find_keyword(ptu_statement_keywords(), word);
  if (k == nullptr || !ptu_keyword_language(k->mark)) {
    ptu_unknown_keyword(statement);
    return;
  }
  if (operand.empty()) {
    if (k->operand == OPERAND_REQUIRED)
      ptu_error("STXVALEXP", statement);
    else if (k->operand == OPERAND_EXPECTED)
      ptu_warning("STXVALEXP", statement);
  } else if (operand.back() == ';' && k->code != ST_COMMENT) {
    if (ptu_flavour().lenient_statements)
      ptu_warning("LIGNERRON", statement);
    else
      ptu_info("LIGNERRON", statement);
  }
  if (ptu_flavour().statement != nullptr && ptu_flavour().statement(k->code, statement, operand))
    return;
  if (has_operand_only(k->code) && operand.empty())
    return;

  switch (k->code) {
    case ST_CONST: ptu_const(operand); break;
    case ST_HEADER: ptu_header(operand); break;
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
    case ST_STRUCTURE:
      if (st.sequence_mode)
        ptu_element();
      ptu_var_statement(operand, k->code != ST_VAR, k->code == ST_STRUCTURE, false);
      if (st.sequence_mode)
        ptu_end_element();
      break;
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
    case ST_END: dispatch_end(operand); break;
    case ST_EXCEPTION: ptu_exception(operand); break;
    case ST_INCLUDE: ptu_include_statement(operand); break;
    case ST_DEFINE: dispatch_define(operand); break;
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
    case ST_STUB:
      if (!ptu_settings().analysed)
        ptu_warning("MOTCLEANA", statement);
      else if (k->code == ST_FORMAT)
        ptu_format(operand);
      else
        ptu_stub(operand);
      break;
    case ST_NEXT_TEST: ptu_next_test(operand); break;
    case ST_SEQUENCE: st.sequence_mode = true; break;
    case ST_LIST: ptu_list(operand); break;
    default: ptu_warning("STXMETAIN", statement); break;
  }
}

const KeywordSpelling* ptu_second_keyword(const std::vector<KeywordSpelling>& table, int leading,
                                          const std::string& operand, std::string& rest)
{
  std::string word;
  split_word(operand, word, rest);
  const KeywordSpelling* k = ptu_find_keyword(table, word);
  if (k == nullptr || !ptu_keyword_language(k->mark)) {
    ptu_unknown_keyword(std::string(ptu_word(static_cast<Word>(leading), ptu_script_language())) +
                        " " + operand);
    return nullptr;
  }
  return k;
}
