// Statement processor: SERVICE, TEST, FAMILY, ELEMENT, their ends,
// NEXT_TEST, the pending declarations and the repairs of the block structure.
#include "scripts/engine/statements.h"
#include "scripts/engine/run_state.h"

#include "foundation/expr.h"
#include "foundation/files_lists.h"
#include "foundation/symtab.h"
#include "foundation/textlib.h"
#include "scripts/engine/diag.h"
#include "scripts/engine/engine.h"
#include "scripts/engine/environments.h"
#include "scripts/engine/name_trees.h"
#include "scripts/engine/output.h"
#include "scripts/engine/reader.h"
#include "scripts/engine/scripts.h"
#include "scripts/engine/settings.h"
#include "scripts/engine/tdc.h"
#include "scripts/engine/variables.h"
#include "scripts/engine/vocab.h"

#include <algorithm>

namespace {

StatementState state;
GenerationNames names;

const char* word(Word w) { return ptu_word(w, ptu_script_language()); }

const PtuHarness& harness() { return *ptu_flavour().harness; }

bool contains(const std::vector<std::string>& list, const std::string& name)
{
  return std::find(list.begin(), list.end(), name) != list.end();
}

std::string position_record(const char* tag)
{
  return std::string(tag) + " " + std::to_string(ptu_script_file_index()) + " " +
         std::to_string(ptu_current_line());
}

// The service names given so far, in order (a name may come twice: INCONNUE).
std::vector<std::string> all_services;
std::vector<std::string> tests_of_service;
[[maybe_unused]] const int run_state = ptu_run_state(state, names, all_services, tests_of_service);

// Selection: true when the name is in the list (marking it used).
bool selected(const Selection& s, const std::string& name)
{
  return name_list_mark(name, s.names);
}

void service(const std::string& operand, bool with_selection);
void test(const std::string& operand, bool with_selection);

}  // namespace

StatementState& ptu_state() { return state; }

void ptu_release_level(int level)
{
  ptu_pop_used_envs(level);
  ptu_free_envs_of_level(level);
  ptu_free_structs_of_level(level);
  ptu_declare_tree(level).clear();
  if (level == 3)
    ptu_element_names().clear();
  if (ptu_flavour().level_released != nullptr)
    ptu_flavour().level_released(level);
}

void ptu_set_generation_names(const GenerationNames& n) { names = n; }
const GenerationNames& ptu_generation_names() { return names; }

const std::vector<std::string>& ptu_all_services() { return all_services; }

bool ptu_check_identifier(const std::string& text)
{
  for (const char c : text) {
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) {
      ptu_error("CHARINVAL", text);
      return false;
    }
  }
  return true;
}

// --- Closing steps. ---

void ptu_close_environment_first()
{
  if (!state.environment_open)
    return;
  ptu_end_environment();
  ptu_warning("MOTCLEABS", word(W_END_ENVIRONMENT));
}

void ptu_close_environment_message()
{
  if (!state.environment_open)
    return;
  ptu_warning("MOTCLEABS", word(W_END_ENVIRONMENT));
  ptu_end_environment();
}

void ptu_close_define_first()
{
  if (!state.structure_open && !state.stub_open)
    return;
  ptu_end_define();
  ptu_warning("MOTCLEABS", word(W_END_DEFINE));
}

void ptu_close_define_message()
{
  if (!state.structure_open && !state.stub_open)
    return;
  ptu_warning("MOTCLEABS", word(W_END_DEFINE));
  ptu_end_define();
}

void ptu_require_begin()
{
  if (state.begin_seen)
    return;
  ptu_begin();
  ptu_warning("MOTCLEABS", word(W_BEGIN));
}

void ptu_close_init_term()
{
  if (state.initialization_open) {
    ptu_warning("MOTCLEABS", word(W_END_INITIALIZATION));
    ptu_end_initialization();
  }
  if (state.termination_open) {
    ptu_warning("MOTCLEABS", word(W_END_TERMINATION));
    ptu_end_termination();
  }
}

// --- SERVICE. ---

void ptu_service(const std::string& operand) { service(operand, true); }

namespace {

void service(const std::string& operand, bool with_selection)
{
  const PtuSettings& s = ptu_settings();
  ptu_tdc_write(position_record("E17"));
  state.service_type_given = false;
  state.service_type_text.clear();

  ptu_require_begin();
  ptu_close_init_term();
  if (state.service_open) {
    ptu_end_service();
    ptu_warning("MOTCLEABS", word(W_SERVICE_END));
  }
  ptu_close_environment_first();
  ptu_close_define_first();

  if (!state.header_include_written && ptu_generation_active()) {
    harness().class_part_include(names.class_part);
    state.header_include_written = true;
  }
  if (ptu_generation_active() && !state.service_seen) {
    state.service_seen = true;
    if (!s.analysed)
      harness().constants_block();
  }

  std::string text = operand;
  str_to_upper(text);
  ++state.service_count;
  state.test_number = 0;
  state.level = 1;
  tests_of_service.clear();
  name_list_free(state.generated_tests_of_service);

  std::string name, rest;
  str_split_top_level(text, " ", name, rest, LANG_CPP);
  if (!rest.empty())
    ptu_warning("LIGNERRON", text);
  ptu_check_identifier(name);

  if (with_selection) {
    if (s.services.given && !selected(s.services, name))
      ptu_skip_set(1);
    if (s.exservices.given && !s.extests.given && !s.exfamilies.given &&
        selected(s.exservices, name))
      ptu_skip_set(1);
  }

  state.service_full_name = name;
  bool cut = false;
  if (name.size() > 18) {
    cut = true;
    name.resize(18);
    if (name[17] == '_') {
      if (name[16] == '_')
        name[17] = '0';
      else
        name.resize(17);
    }
  }
  if (contains(all_services, name) && name != "INCONNUE") {
    if (!cut)
      ptu_warning("NOMOPEDBL", name);
    for (int k = 1;; ++k) {
      const std::string candidate = name + "_" + std::to_string(k);
      if (!contains(all_services, candidate)) {
        name = candidate;
        break;
      }
    }
  }
  all_services.push_back(name);
  state.service_name = name;

  state.service_open = true;
  state.service_seen = true;
  if (ptu_generation_active()) {
    state.generated_services.push_back(name);
    harness().service_function_head(name);
    state.procedure_begin_pending = true;
    state.service_pending = true;
  }
}

}  // namespace

void ptu_end_service()
{
  const PtuSettings& s = ptu_settings();
  if (!state.service_open) {
    ptu_warning("MAL_PLACE", word(W_SERVICE_END));
    return;
  }
  if (state.test_open) {
    ptu_end_test();
    ptu_warning("MOTCLEABS", word(W_END_TEST));
  }
  ptu_close_environment_message();
  ptu_close_define_message();
  if (state.test_number == 0)
    ptu_warning("OPER_VIDE", state.service_name);
  tests_of_service.clear();

  state.service_open = false;
  state.service_pending = false;
  state.test_pending = false;
  state.level = 0;
  if (s.analysed)
    state.declarations_to_analyse = true;
  ptu_release_level(1);

  if (ptu_generation_active()) {
    if (state.generated_tests_of_service == nullptr && state.executed_services == nullptr &&
        !name_list_has(state.service_full_name, s.exservices.names))
      ptu_info("OPERXVIDE", state.service_name);
    if (state.procedure_begin_pending) {
      state.procedure_begin_pending = false;
      harness().procedure_begin("TEST_" + state.service_name);
    }
    harness().procedure_end("TEST_" + state.service_name);
  }
  state.service_name.clear();
  ptu_skip_clear(1);
}

// --- TEST. ---

void ptu_test(const std::string& operand) { test(operand, true); }

namespace {

bool loop_delimiter(char c)
{
  return c == '\0' || c == '\t' || c == '\n' || c == ' ' || c == '(' || c == ')' || c == ',' ||
         c == '[' || c == ']';
}

// Finds the repetition word (LOOP, or BOUCLE in French scripts) from the
// third character on; npos when absent.
std::size_t find_loop_word(const std::string& operand, const std::string& loop_word)
{
  std::string upper = operand;
  str_to_upper(upper);
  for (std::size_t at = upper.find(loop_word, 2); at != std::string::npos;
       at = upper.find(loop_word, at + 1)) {
    const char before = upper[at - 1];
    const std::size_t end = at + loop_word.size();
    const char after = end < upper.size() ? upper[end] : '\0';
    if (loop_delimiter(before) && loop_delimiter(after))
      return at;
  }
  return std::string::npos;
}

void test(const std::string& operand, bool with_selection)
{
  const PtuSettings& s = ptu_settings();
  ptu_tdc_write(position_record("E16"));
  if (!state.service_open) {
    service("INCONNUE", false);
    ptu_error("MOTCLEABS", word(W_SERVICE));
  }
  if (state.test_open) {
    ptu_end_test();
    ptu_warning("MOTCLEABS", word(W_END_TEST));
  }
  ptu_close_environment_message();
  ptu_close_define_message();
  if (s.analysed)
    state.declarations_to_analyse = false;

  const std::string loop_word = ptu_script_language() == 2 ? "LOOP" : "BOUCLE";
  std::string name_text = operand;
  state.repeat_count.clear();
  const std::size_t at = find_loop_word(operand, loop_word);
  if (at != std::string::npos) {
    str_trim(operand.substr(at + loop_word.size()), state.repeat_count);
    if (state.repeat_count.empty())
      ptu_warning("INDBOUINC", operand);
    str_trim(operand.substr(0, at), name_text);
  }
  str_collapse_blanks(name_text, state.test_name, 1);
  ++state.test_number;
  state.level = 2;
  state.dynamic_list_number = 0;
  state.dynamic_loop_count = 0;
  gen_reset_loop_index();

  if (state.procedure_begin_pending) {
    state.procedure_begin_pending = false;
    harness().procedure_begin("TEST_" + state.service_name);
    harness().service_number(state.service_count);
  }

  if (with_selection) {
    if (s.tests.given && !selected(s.tests, state.test_name))
      ptu_skip_set(2);
    if ((s.extests.given && selected(s.extests, state.test_name)) ||
        (s.exservices.given && selected(s.exservices, state.service_full_name)))
      ptu_skip_set(2);
  }

  if (contains(tests_of_service, state.test_name) && state.test_name != "INCONNU")
    ptu_warning("NOMTSTDBL", state.test_name);
  else
    tests_of_service.push_back(state.test_name);

  state.test_open = true;
  if (ptu_generation_active())
    state.test_pending = true;
}

}  // namespace

void ptu_next_test(const std::string& operand)
{
  if (!state.next_test_base.empty()) {
    ptu_end_test();
    ++state.next_test_phase;
  } else {
    ptu_warning("MOTCLEABS", word(W_TEST));
    state.next_test_base = "TEST";
    state.next_test_phase = 1;
  }
  char built[64];
  std::snprintf(built, sizeof built, "_PHASE_%d ", state.next_test_phase);
  ptu_test(state.next_test_base + built + operand);
  if (!state.last_family_text.empty())
    ptu_family(state.last_family_text);
}

void ptu_end_test()
{
  const PtuSettings& s = ptu_settings();
  if (!state.test_open) {
    if (!state.service_open) {
      ptu_warning("MAL_PLACE", word(W_END_TEST));
    } else {
      ptu_warning("MOTCLEABS", word(W_TEST));
      ptu_info("MAL_PLACE", word(W_END_TEST));
    }
    return;
  }
  if (state.element_open) {
    ptu_end_element();
    ptu_warning("MOTCLEABS", word(W_END_ELEMENT));
  }
  if (state.family_open) {
    ptu_end_family();
    ptu_warning("MOTCLEABS", word(W_END_FAMILY));
  }
  ptu_close_environment_message();
  ptu_close_define_message();

  if (!state.element_seen)
    ptu_warning("BLOC_ABST", word(W_ELEMENT));
  if (!state.test_has_content && state.expected_exception.empty())
    ptu_warning("TEST_VIDE", state.test_name);

  ptu_release_level(2);
  state.test_open = false;
  state.family_or_element_seen = false;
  state.element_seen = false;
  state.test_has_content = false;
  state.element_number = 0;
  state.level = 1;
  state.family_text = "INCONNUE";
  state.repeat_count.clear();

  ptu_emit_pending_family();
  ptu_emit_pending_test();
  state.test_pending = false;

  if (ptu_generation_active()) {
    harness().test_close();
    gen_flush_section(0);
  }
  if (!s.analysed) {
    for (int k = state.dynamic_list_number; k >= 1; --k) {
      if (k == 1)
        symtab_remove("J", s.language_index);
      symtab_remove("J" + std::to_string(k), s.language_index);
    }
  }
  ptu_skip_clear(3);
  ptu_skip_clear(2);
}

// --- FAMILY. ---

void ptu_family(const std::string& operand)
{
  const PtuSettings& s = ptu_settings();
  ptu_close_environment_message();
  ptu_close_define_message();
  if (!state.test_open || state.element_open || state.family_open ||
      state.family_or_element_seen) {
    ptu_warning("MAL_PLACE", word(W_FAMILY));
    return;
  }
  state.family_text = operand;
  auto family_names = [&operand] {
    std::vector<std::string> out;
    std::size_t from = 0;
    for (;;) {
      const std::size_t comma = operand.find(',', from);
      std::string one;
      str_trim(operand.substr(from, comma == std::string::npos ? std::string::npos : comma - from),
               one);
      str_to_upper(one);
      out.push_back(one);
      if (comma == std::string::npos)
        return out;
      from = comma + 1;
    }
  };
  if (s.families.given && !operand.empty()) {
    bool any = false;
    for (const std::string& n : family_names()) {
      name_list_insert(n, state.all_families);
      any = selected(s.families, n) || any;
    }
    if (!any)
      ptu_skip_set(3);
  }
  if (s.exfamilies.given && !operand.empty()) {
    bool all = true;
    for (const std::string& n : family_names()) {
      name_list_insert(n, state.all_families);
      all = selected(s.exfamilies, n) && all;
    }
    if (all)
      ptu_skip_set(3);
  }
  state.family_open = true;
  state.family_or_element_seen = true;
  if (ptu_generation_active())
    state.family_pending = true;
}

void ptu_end_family()
{
  ptu_close_environment_message();
  ptu_close_define_message();
  if (state.test_open && !state.element_open && state.family_open)
    state.family_open = false;
  else
    ptu_warning("MAL_PLACE", word(W_END_FAMILY));
}

// --- ELEMENT. ---

void ptu_element()
{
  if (!state.test_open) {
    test("INCONNU", false);
    ptu_error("MOTCLEABS", word(W_TEST));
  }
  if (state.element_open) {
    ptu_end_element();
    ptu_warning("MOTCLEABS", word(W_END_ELEMENT));
  }
  ptu_close_environment_message();
  ptu_close_define_message();
  if (!state.family_or_element_seen) {
    ptu_warning("BLOC_ABST", word(W_FAMILY));
    state.family_or_element_seen = true;
  }
  state.element_open = true;
  state.element_seen = true;
  state.element_has_content = false;
  ++state.element_number;
  state.level = 3;
  state.family_open = false;
  state.expected_exception.clear();

  if (ptu_generation_active()) {
    gen_open_section(1);
    ptu_emit_pending_family();
    ptu_tdc_write(position_record("E14"));
    const int n = ptu_next_item();
    ptu_tdc_write("B" + std::to_string(n) + " " + std::to_string(state.element_number));
    harness().element_open(state.service_count, state.test_number, state.element_number);
  }
}

void ptu_end_element()
{
  const PtuSettings& s = ptu_settings();
  ptu_close_environment_message();
  ptu_close_define_message();
  const bool was_open = state.element_open;
  if (!was_open) {
    if (state.test_open) {
      ptu_warning("MOTCLEABS", word(W_ELEMENT));
      ptu_info("MAL_PLACE", word(W_END_ELEMENT));
    } else {
      ptu_warning("MAL_PLACE", word(W_END_ELEMENT));
    }
  }
  if (was_open && ptu_generation_active() && ptu_envs_in_use() &&
      ptu_env_generate_used(state.expected_exception))
    state.element_has_content = true;
  const bool content = state.element_has_content || !state.expected_exception.empty() ||
                       (!ptu_generation_active() && s.fast);
  if (content)
    state.test_has_content = true;
  else if (!state.sequence_mode)
    ptu_warning("ELMT_VIDE", "");
  ptu_release_level(3);
  state.element_open = false;
  state.level = 2;

  if (was_open && ptu_generation_active()) {
    harness().element_close(state.service_count, state.test_number, state.element_number,
                            state.expected_exception);
    gen_flush_section(1);
  }
}

// --- Pending declarations. ---

void ptu_emit_pending_service()
{
  const PtuSettings& s = ptu_settings();
  if (!state.service_pending || !ptu_generation_active())
    return;
  state.service_pending = false;
  if (state.service_name != "INCONNUE")
    name_list_insert(state.service_name, state.executed_services);
  const int n = ptu_item_number();
  ptu_tdc_write("O" + std::to_string(n) + " " + state.service_full_name);
  if (s.no_edit)
    return;
  harness().declare_service(n, state.service_name);
  ptu_next_item();
  if (!state.service_type_text.empty()) {
    ptu_tdc_write("S" + std::to_string(ptu_next_item()) + " " + state.service_type_text);
    state.service_type_text.clear();
  }
  for (const std::string& c : state.service_comments)
    ptu_tdc_write("C" + std::to_string(ptu_next_item()) + " " + c);
  state.service_comments.clear();
}

namespace {

// The repetition of a test: the loop, and the R record of its count.
void emit_repetition()
{
  const PtuSettings& s = ptu_settings();
  ExprValue value;
  std::string count = state.repeat_count;
  bool constant = false;
  bool accepted = false;
  // Under analysis the flavour classifies the count with its own parser.
  const bool analysed_count = s.analysed && ptu_flavour().repeat_count != nullptr;
  if (analysed_count) {
    accepted = ptu_flavour().repeat_count(count, constant);
  } else if (expr_parse(count, value, s.language_index, PROC_NONE, 0, TYPE_ENTIER, 32)) {
    switch (value.cls) {
      case ExprClass::IDENTIFIER:
      case ExprClass::IRREDUCTIBLE_EXPRESSION:
        accepted = true;
        break;
      case ExprClass::INTEGER_CST: {
        Pint one;
        pint_from_int(one, 1);
        if (pint_compare(value.integer, one) < 0) {
          ptu_error("VALBOUCER", "");
        } else {
          accepted = true;
          constant = true;
        }
        break;
      }
      default:
        ptu_error("TYPBOUCLE", "");
    }
  } else {
    ptu_error("TYPBOUCLE", "");
  }
  if (!accepted)
    return;
  std::string text;
  if (!analysed_count &&
      expr_value_text(value, s.language_index, PROC_NONE, TYPE_ENTIER, FMT_DECIMAL_DEF, 32, text))
    str_trim(text, count);
  harness().repeat_loop(count);
  ++state.dynamic_list_number;
  const int n = ptu_next_item();
  if (constant) {
    ptu_tdc_write("R" + std::to_string(n) + " " + count);
  } else {
    ptu_tdc_write("R" + std::to_string(n) + " ?");
    if (!s.no_edit)
      harness().declare_repeat(n, count);
  }
}

}  // namespace

void ptu_emit_pending_test()
{
  const PtuSettings& s = ptu_settings();
  ptu_emit_pending_service();
  if (!state.test_pending || !ptu_generation_active())
    return;
  gen_open_section(0);
  state.test_pending = false;
  state.any_test_generated = true;
  if (state.test_name != "INCONNU" && !name_list_has(state.test_name, state.generated_tests_of_service)) {
    name_list_insert(state.test_name, state.generated_tests_of_service);
    name_list_insert(state.test_name, state.generated_tests);
  }
  const int n = ptu_item_number();
  ptu_tdc_write("T" + std::to_string(n) + " " + state.test_name);
  state.current_test_item = n;
  if (!s.no_edit) {
    harness().declare_test(n, state.test_name);
    ptu_next_item();
    for (const std::string& c : state.test_comments)
      ptu_tdc_write("C" + std::to_string(ptu_next_item()) + " " + c);
    state.test_comments.clear();
  } else {
    harness().open_test_without_declaration();
  }
  harness().test_number(state.test_number);
  if (!state.repeat_count.empty())
    emit_repetition();
  state.repeat_count.clear();
}

void ptu_emit_pending_family()
{
  ptu_emit_pending_test();
  if (state.family_pending && ptu_generation_active()) {
    state.family_pending = false;
    ptu_tdc_write("F" + std::to_string(ptu_next_item()) + " " + state.family_text);
    for (const std::string& c : state.family_comments)
      ptu_tdc_write("C" + std::to_string(ptu_next_item()) + " " + c);
    state.family_comments.clear();
  }
  state.family_text = "INCONNUE";
}

bool ptu_repeat_count_verdict(int value_class, bool members, int (*value)(const void* tree),
                              const void* tree, std::string& count, bool& constant)
{
  constant = false;
  if (value_class == 1 || value_class == 5 || (members && value_class == 10))
    return true;
  if (value_class != 2) {
    ptu_error("TYPBOUCLE", "");
    return false;
  }
  const int fixed = value(tree);
  if (fixed < 1) {
    ptu_error("VALBOUCER", "");
    return false;
  }
  constant = true;
  count = std::to_string(fixed);
  return true;
}
