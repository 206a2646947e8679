// The statements VAR, ARRAY and STR: each variable of the statement is
// stored in the environment being declared, or registered in the element's
// names and generated (records, checks, learned values, structure groups);
// and the DECLARE statement with its per-level trees of declared names.
#include "scripts/engine/variables.h"
#include "scripts/engine/run_state.h"

#include "foundation/expr.h"
#include "foundation/ribbon.h"
#include "foundation/symtab.h"
#include "scripts/engine/designator.h"
#include "scripts/engine/diag.h"
#include "scripts/engine/engine.h"
#include "scripts/engine/environments.h"
#include "scripts/engine/name_trees.h"
#include "scripts/engine/output.h"
#include "scripts/engine/statements.h"
#include "scripts/engine/tdc.h"
#include "scripts/engine/texts.h"
#include "scripts/engine/vocab.h"

namespace {

NameTree element_names;
NameTree declare_trees[4];
[[maybe_unused]] const int run_state = ptu_run_state(element_names, declare_trees);

std::string n(int value) { return std::to_string(value); }

// The declaration of the selector's variable in the element, or null.
const NameEntry* selector_entry(const std::string& selector)
{
  const IndexedName name = ptu_parse_designator(selector);
  return element_names.find(name, name.name_template, true);
}

// Registers and generates one variable of an element.
void register_and_generate(VarStatement& s, const std::string& designator, const VarWalk& walk,
                           bool compressed, bool structure, const std::string& group,
                           int& j_record)
{
  TestedVariable& v = s.var;
  std::string name_text = designator;
  if (v.type_class == TYPE_BIT)
    name_text += "(" + v.type_word + ")";
  IndexedName entry = ptu_parse_designator(name_text);
  const std::string key = entry.name_template;
  ptu_var_resolve_ev_in(v, designator);
  if (walk.generate && element_names.find(entry, key, true) != nullptr)
    ptu_warning("NOMVARDBL", designator);
  entry.init_in = v.init_in;
  entry.value_count = v.init_count;
  ptu_var_init_loop(v, entry);
  if (v.ev_in && v.ev_selector.empty()) {
    v.ev_loop_counter = entry.loop_counter;
    v.ev_loop_level = entry.loop_level;
  }
  if (walk.generate)
    element_names.insert(key, entry, "", false);
  if (ptu_var_skipped_exception(designator))
    return;
  j_record = ptu_var_learned_open(v, j_record);
  ptu_gen_value_count_record(s);
  const bool grouped = walk.structure && structure;
  if (grouped && walk.field_counter == 1)
    ptu_tdc_write("P" + n(ptu_next_item()) + " " + group);
  if (walk.generate)
    ptu_var_generate(s, ptu_ranges_text(s.parts), compressed);
  if (grouped && walk.last)
    ptu_tdc_write("P" + n(ptu_next_item()));
  ptu_var_learned_close(v, j_record);
}

// DECLARE of one name: script type words and structures (field by field).
void declare(const std::string& name, const std::string& type);

// Declares the fields of a structure for the variable `name`; the fields of
// an inherited structure are fields of this one.
void declare_fields(const std::string& name, const ScriptStructure* structure)
{
  for (const StructField& f : structure->fields) {
    std::string field, field_type;
    if (f.name != nullptr)
      ribbon_get_text(f.name, field, structure->ribbon);
    ribbon_get_text(f.type_text, field_type, structure->ribbon);
    if (field.empty()) {
      if (const ScriptStructure* inherited = ptu_struct_find(field_type))
        declare_fields(name, inherited);
      continue;
    }
    declare(gen_member_designator(name, field), field_type);
  }
}

void declare(const std::string& name, const std::string& type)
{
  std::vector<RangePart> parts;
  if (!ptu_split_ranges(name, parts))
    return;
  const ScriptStructure* structure = ptu_struct_find(type);
  if (ptu_lookup_script_type_word(type) == nullptr && structure == nullptr) {
    ptu_error("TYPEINCON", type);
    return;
  }
  const std::string rebuilt = ptu_ranges_text(parts);
  IndexedName entry = ptu_parse_designator(rebuilt);
  const std::string key = entry.name_template;
  ptu_declare_tree(ptu_state().level).insert(key, std::move(entry), type, false);
  if (structure != nullptr)
    declare_fields(rebuilt, structure);
}

}  // namespace

NameTree& ptu_element_names() { return element_names; }

NameTree& ptu_declare_tree(int level) { return declare_trees[level < 0 ? 0 : level > 3 ? 3 : level]; }

// --- Shared steps. ---

void ptu_var_resolve_ev_in(TestedVariable& v, const std::string& designator)
{
  if (!v.ev_in)
    return;
  if (v.ev_selector.empty()) {
    if (!(v.init_in && v.init_count == v.ev_in_count))
      ptu_error("VAINIT_IN", designator);
    return;
  }
  const NameEntry* e = selector_entry(v.ev_selector);
  if (e == nullptr) {
    ptu_error("VARLIEINC", v.ev_selector);
  } else if (e->name.value_count != v.ev_in_count) {
    ptu_error("VARLIENNB", v.ev_selector);
  } else {
    v.ev_loop_counter = e->name.loop_counter;
    v.ev_loop_level = e->name.loop_level;
  }
}

bool ptu_var_init_loop(TestedVariable& v, IndexedName& name)
{
  if (v.init_in && !v.init_selector.empty()) {
    const NameEntry* e = selector_entry(v.init_selector);
    if (e == nullptr) {
      ptu_error("VARLIEINC", v.init_selector);
    } else if (e->name.value_count != v.init_count) {
      ptu_error("VARLIENNB", v.init_selector);
    } else {
      v.init_loop_counter = name.loop_counter = e->name.loop_counter;
      v.init_loop_level = name.loop_level = e->name.loop_level;
    }
    return true;
  }
  name.loop_level = ptu_state().dynamic_list_number + 1;
  name.loop_counter = gen_next_loop_index();
  return false;
}

bool ptu_var_skipped_exception(const std::string& designator)
{
  if (!ptu_noexcep())
    return false;
  const std::size_t start = designator.find_first_not_of("(* ");
  std::string word, rest;
  split_word(start == std::string::npos ? std::string() : designator.substr(start), word, rest);
  return word == "EXCEPTION";
}

int ptu_var_learned_open(TestedVariable& v, int j_record)
{
  if (v.learned.empty())
    return j_record;
  const PtuSettings& s = ptu_settings();
  if (!s.data_given || s.data_file.empty()) {
    ptu_error("CMDERRDTA", "");
    v.learned.clear();
    return j_record;
  }
  ExprValue value;
  const PtuFlavour& flavour = ptu_flavour();
  v.learned_known = s.analysed && flavour.constant_defined != nullptr
                        ? flavour.constant_defined(v.learned)
                        : symtab_lookup(v.learned, value, ptu_lang()) != 0;
  if (s.learn) {
    if (v.first_element) {
      j_record = ptu_item_number();
      ptu_emit_mode(MODE_CONSTANT, true, j_record);
      if (!v.walk_ended)
        ptu_emit_mode(MODE_LEARNED, true, j_record);
      std::string name = v.learned;
      if (ptu_upper_names())
        str_to_upper(name);
      ptu_tdc_write("J" + n(ptu_next_item()) + " " + name);
    }
    v.j_record = j_record;
    v.ev.clear();
  } else if (!v.learned_known && v.first_element) {
    ptu_error("CONSTINCO", v.learned);
  }
  return j_record;
}

void ptu_var_learned_close(const TestedVariable& v, int j_record)
{
  if (v.learned.empty() || !ptu_settings().learn || !v.walk_ended)
    return;
  if (!v.first_element)
    ptu_emit_mode(MODE_LEARNED, false, j_record);
  ptu_emit_mode(MODE_CONSTANT, false, j_record);
}

void ptu_var_generate(const VarStatement& statement, const std::string& designator,
                      bool compressed)
{
  const PtuFlavour& flavour = ptu_flavour();
  if (ptu_settings().analysed && flavour.generate_variable != nullptr) {
    flavour.generate_variable(statement, designator, compressed);
    return;
  }
  int count = 0;
  if (compressed && ptu_has_range(statement.parts)) {
    const int number = ptu_item_number();
    ptu_emit_mode(MODE_TABLE, true, number);
    const bool ok = ptu_gen_var_checks(statement, "", number, "0", count, 1, true);
    ptu_emit_mode(MODE_TABLE, false, number);
    if (ok)
      ptu_gen_var_table_record(statement, designator);
    return;
  }
  if (ptu_gen_var_checks(statement, "", ptu_item_number(), "0", count, 1, false) &&
      (!ptu_has_range(statement.parts) || ptu_elements_within_limit(count, designator, true)))
    ptu_gen_var_records(statement, "", 1);
}

// --- VAR, ARRAY, STR. ---

void ptu_var_statement(const std::string& text, bool compressed, bool structure, bool silent)
{
  StatementState& st = ptu_state();
  const PtuSettings& settings = ptu_settings();
  const int saved_number = ptu_item_number();
  if (silent)
    ptu_skip_set(5);
  if (ptu_generation_names().expand)
    compressed = structure = false;
  if (ptu_generation_names().compress)
    compressed = structure = true;
  if (!st.element_open && !st.environment_open && ptu_generation_active()) {
    ptu_element();
    ptu_warning("MOTCLEABS", "ELEMENT");
  }
  VarWalk walk;
  int j_record = 0;
  do {
    VarStatement s;
    if (!ptu_generation_active() && settings.fast)
      break;
    std::string group, rest;
    if (!ptu_split_comma(text, group, rest))
      break;
    group = ptu_trim(group);
    if (ptu_upper_names())
      str_to_upper(group);
    std::string designator;
    const PtuFlavour& flavour = ptu_flavour();
    const bool analysed = settings.analysed && flavour.analyse_variable != nullptr;
    if (!(analysed ? flavour.analyse_variable : ptu_var_analyse)(text, s, designator, walk)) {
      ptu_info("LIGNERRON", "VAR " + text);
      break;
    }
    if (!ptu_generation_active())
      continue;
    if (st.environment_open) {
      if (s.var.type_class == TYPE_BIT)
        designator += "(" + s.var.type_word + ")";
      if (walk.generate &&
          !ptu_env_store_var(s, designator, compressed && ptu_has_range(s.parts) ? 1 : 0, silent)) {
        ptu_info("LIGNERRON", "VAR " + text);
        break;
      }
      continue;
    }
    register_and_generate(s, designator, walk, compressed, structure, group, j_record);
    st.element_has_content = true;
  } while (!walk.last);
  if (silent)
    ptu_set_item_number(saved_number);
  ptu_skip_clear(5);
}

// --- DECLARE. ---

void ptu_declare(const std::string& operand)
{
  std::string text = operand;
  if (ptu_upper_names())
    str_to_upper(text);
  std::string name, type;
  if (!str_split_top_level(text, "=", name, type, ptu_lang()) ||
      text.find('=') == std::string::npos) {
    ptu_error("STXERRTYP", text);
    return;
  }
  std::string squeezed;
  str_squeeze_blanks(name, squeezed, ptu_lang());
  declare(squeezed, ptu_trim(type));
}
