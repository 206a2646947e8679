// End of the script: closing of what is still open, the end of the harness
// and the reports on the selection options.
#include "scripts/engine/statements.h"

#include "foundation/files_lists.h"
#include "scripts/engine/diag.h"
#include "scripts/engine/engine.h"
#include "scripts/engine/output.h"
#include "scripts/engine/reader.h"
#include "scripts/engine/settings.h"
#include "scripts/engine/vocab.h"

namespace {

const char* word(Word w) { return ptu_word(w, ptu_script_language()); }

void log_list(const char* title, const std::vector<std::string>& names)
{
  ptu_log_text("");
  ptu_log_text(title);
  for (const std::string& name : names)
    ptu_log_text(name);
}

std::vector<std::string> names_of(const NameListNode* list)
{
  std::vector<std::string> out;
  name_list_foreach(list, [&out](const std::string& name) { out.push_back(name); });
  return out;
}

// Reports the entries of a selection never met; true when there were some.
bool report_unused(const Selection& selection, const char* code)
{
  if (!selection.given)
    return false;
  return !name_list_report_unused(
      selection.names,
      [](const char* c, std::string_view name) { ptu_warning(c, std::string(name)); }, code);
}

void selection_reports()
{
  const PtuSettings& s = ptu_settings();
  StatementState& st = ptu_state();
  if (report_unused(s.exservices, "OPER_INEX")) {
    log_list("liste totale des services ", ptu_all_services());
    log_list("liste des services en exclusion ", names_of(s.exservices.names));
    log_list("liste des services a executer ", names_of(st.executed_services));
  }
  if (report_unused(s.services, "OPER_INEX")) {
    log_list("liste totale des services ", ptu_all_services());
    log_list("liste des services en inclusion ", names_of(s.services.names));
    log_list("liste des services a executer ", names_of(st.executed_services));
  }
  const std::string last = ptu_all_services().empty() ? std::string() : ptu_all_services().back();
  if (st.executed_services == nullptr && !name_list_has(last, s.exservices.names)) {
    report_unused(s.extests, "TEST_INEX");
    report_unused(s.tests, "TEST_INEX");
  }
  if (report_unused(s.exfamilies, "FAMI_INEX")) {
    log_list("liste totale des familles ", names_of(st.all_families));
    log_list("liste en exclusion, des familles ", names_of(s.exfamilies.names));
  }
  if (report_unused(s.families, "FAMI_INEX")) {
    log_list("liste totale des familles ", names_of(st.all_families));
    log_list("liste en inclusion, des familles ", names_of(s.families.names));
  }
}

}  // namespace

void ptu_finish_generation()
{
  StatementState& st = ptu_state();
  const PtuHarness& harness = *ptu_flavour().harness;
  // A script that ends inside a block (a file cut short) says so once, naming
  // the first keyword that its closing supplies, before the repairs.
  if (st.element_open || st.test_open || st.service_open)
    ptu_warning("UNEXP_EOF", word(st.element_open ? W_END_ELEMENT : st.test_open ? W_END_TEST : W_SERVICE_END));
  if (st.service_open) {
    ptu_end_service();
    ptu_warning("MOTCLEABS", word(W_SERVICE_END));
  }
  if (ptu_if_open()) {
    ptu_warning("MOTCLEABS", word(W_END_IF));
    ptu_end_if();
  }
  if (st.initialization_open) {
    ptu_end_initialization();
    ptu_warning("MOTCLEABS", word(W_END_INITIALIZATION));
  }
  if (st.termination_open) {
    ptu_end_termination();
    ptu_warning("MOTCLEABS", word(W_END_TERMINATION));
  }
  if (st.simul_open) {
    ptu_end_simul();
    ptu_warning("MOTCLEABS", word(W_FIN_SIMUL));
  }
  harness.finish_program(!ptu_all_services().empty());
  harness.trailer();
  if (!st.any_test_generated)
    ptu_error("PROGXVIDE", " ");
  selection_reports();
}
