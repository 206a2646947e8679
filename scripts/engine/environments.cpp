// Environment memory (declared environments, the stack of environments in
// use with one mark per nesting level, instantiation with the actual texts
// of a USE) and the generation of the environments in use into an element,
// each variable cut against what the element declared already.
#include "scripts/engine/environments.h"
#include "scripts/engine/run_state.h"

#include "foundation/expr.h"
#include "foundation/textlib.h"
#include "scripts/engine/designator.h"
#include "scripts/engine/diag.h"
#include "scripts/engine/engine.h"
#include "scripts/engine/name_trees.h"
#include "scripts/engine/scripts.h"
#include "scripts/engine/statements.h"
#include "scripts/engine/tdc.h"
#include "scripts/engine/texts.h"
#include "scripts/engine/variables.h"

#include <map>
#include <memory>

namespace {

// A variable stored by an environment.
struct EnvVar {
  VarStatement statement;
  IndexedName name;
  bool silent = false;
  int kind = 0;  // 1: generated as one table
  int file = 0;
  int line = 0;
};

struct Environment {
  std::string name;
  std::string exception;
  bool has_exception = false;
  std::vector<std::string> params;
  int level = 0;
  std::vector<EnvVar> vars;
  std::vector<std::pair<int, std::string>> statements;  // kept for the flavour
  bool generated = false;
  int file = 0;
  int line = 0;
};

// The environments in name order (byte comparison).
std::map<std::string, std::unique_ptr<Environment>> environments;
Environment* declaring;

struct UseEntry {
  Environment* environment;
  std::vector<std::string> arguments;
};
// The environments in use, oldest first, and per level the number of
// entries visible there.
std::vector<UseEntry> uses;
std::size_t marks[4];
[[maybe_unused]] const int run_state = [] {
  ptu_run_state_add([] { environments.clear(); });
  return ptu_run_state(declaring, uses, marks);
}();

// The variable as an environment keeps it; false, after the message, for a
// designator whose name cannot be kept: a literal bound too large for an
// int (OVERFLOW) or an index the designator parser cannot follow
// (NOMVARINC), which could not be written back when the environment is used.
bool make_var(const VarStatement& statement, const std::string& designator, int kind,
              bool silent, EnvVar& v)
{
  v.statement = statement;
  v.silent = silent;
  v.kind = kind;
  v.file = ptu_script_file_index();
  v.line = ptu_current_line();
  v.name = ptu_parse_designator(designator);
  if (!v.name.bounds_fit) {
    ptu_error("OVERFLOW", designator);
    return false;
  }
  if (!ptu_indexed_name_complete(v.name)) {
    ptu_error("NOMVARINC", designator);
    return false;
  }
  v.name.init_in = statement.var.init_in;
  v.name.value_count = statement.var.init_count;
  return true;
}

// --- Instantiation. ---

void substitute(std::string& text, const std::vector<std::pair<std::string, std::string>>& pairs)
{
  for (const auto& [formal, actual] : pairs)
    str_replace_word(text, formal, actual);
}

std::unique_ptr<Environment> instantiate(const Environment& e,
                                         const std::vector<std::string>& arguments)
{
  auto c = std::make_unique<Environment>();
  c->name = e.name;
  c->level = e.level;
  c->file = ptu_script_file_index();
  c->line = ptu_current_line();
  std::vector<std::pair<std::string, std::string>> pairs;
  for (std::size_t i = 0; i < e.params.size() && i < arguments.size(); ++i)
    pairs.emplace_back(e.params[i], arguments[i]);
  if (e.has_exception) {
    // An exception named by a parameter takes the actual text; any other
    // stays the environment's own.
    c->exception = e.exception;
    c->has_exception = true;
    for (const auto& [formal, actual] : pairs) {
      if (formal == e.exception) {
        c->exception = actual;
        break;
      }
    }
  }
  for (const auto& [code, operand] : e.statements) {
    std::string text = operand;
    substitute(text, pairs);
    c->statements.emplace_back(code, text);
  }
  for (const EnvVar& v : e.vars) {
    VarStatement s = v.statement;
    for (RangePart& p : s.parts) {
      substitute(p.text, pairs);
      substitute(p.low, pairs);
      substitute(p.high, pairs);
    }
    TestedVariable& t = s.var;
    for (std::string* text : {&t.init, &t.ev, &t.max, &t.min, &t.delta, &t.ev_selector,
                              &t.init_selector, &t.learned})
      substitute(*text, pairs);
    const std::string designator = ptu_ranges_text(s.parts);
    std::vector<RangePart> reparsed;
    if (ptu_split_ranges(designator, reparsed))
      s.parts = reparsed;
    // An actual text may make the designator one that cannot be kept: that
    // variable is left out of this use.
    EnvVar instance;
    if (make_var(s, designator, v.kind, v.silent, instance))
      c->vars.push_back(std::move(instance));
  }
  return c;
}

// --- Generation into an element. ---

// Cuts V against the element's names: false when no declaration of its
// name intersects it; otherwise `parts` holds what remains to generate.
// V's name is registered in the element's tree either way.
bool split(const EnvVar& v, std::vector<EnvVar>& parts)
{
  NameTree& tree = ptu_element_names();
  const std::string& key = v.name.name_template;
  bool result = false;
  if (const std::vector<NameEntry>* chain = tree.chain(key)) {
    std::vector<IndexedName> left{v.name};
    for (const NameEntry& d : *chain) {
      for (std::size_t i = 0; i < left.size();) {
        std::vector<IndexedName> outside;
        if (!ptu_range_intersect(left[i], key, d.name, &outside)) {
          ++i;
          continue;
        }
        result = true;
        left.erase(left.begin() + static_cast<std::ptrdiff_t>(i));
        left.insert(left.begin() + static_cast<std::ptrdiff_t>(i), outside.begin(), outside.end());
        i += outside.size();
      }
    }
    if (result) {
      for (const IndexedName& n : left) {
        EnvVar part = v;
        std::string designator = ptu_indexed_name_text(n);
        if (v.statement.var.type_class == TYPE_BIT)
          designator = designator.substr(0, designator.rfind('('));
        ptu_split_ranges(designator, part.statement.parts);
        TestedVariable& t = part.statement.var;
        auto slice = [&](std::string& text) {
          std::string sliced;
          if (ptu_slice_expected_value(v.name, n, text, sliced))
            text = sliced;
        };
        if (!t.init_in && !t.init_from)
          slice(t.init);
        if (!t.ev_in)
          slice(t.ev);
        slice(t.max);
        slice(t.min);
        slice(t.delta);
        part.name = n;
        parts.push_back(std::move(part));
      }
    }
  }
  tree.insert(key, v.name, "", false);
  return result;
}

// Generates one environment variable or one part of it.
void generate_one(VarStatement s, IndexedName m, int kind, const std::string& key)
{
  TestedVariable& v = s.var;
  const std::string designator = ptu_ranges_text(s.parts);
  ptu_var_resolve_ev_in(v, designator);
  m.init_in = v.init_in;
  m.value_count = v.init_count;
  if (!ptu_var_init_loop(v, m)) {
    // The name registered for the variable iterates with these numbers.
    if (std::vector<NameEntry>* chain = ptu_element_names().chain(key)) {
      NameEntry& registered = chain->size() > 1 ? (*chain)[1] : chain->front();
      registered.name.loop_counter = m.loop_counter;
      registered.name.loop_level = m.loop_level;
    }
  }
  if (v.ev_in && v.ev_selector.empty()) {
    v.ev_loop_counter = m.loop_counter;
    v.ev_loop_level = m.loop_level;
  }
  if (ptu_var_skipped_exception(designator))
    return;
  const int j_record = ptu_var_learned_open(v, 0);
  ptu_gen_value_count_record(s);
  const bool table = kind == 1 && ptu_has_range(s.parts);
  ptu_var_generate(s, table ? ptu_indexed_name_text(m) : designator, table);
  ptu_var_learned_close(v, j_record);
}

void generate_environment(const Environment& e)
{
  for (const EnvVar& v : e.vars) {
    ptu_tdc_write("E12 " + std::to_string(v.file) + " " + std::to_string(v.line));
    ptu_set_location_written(true);
    if (v.silent)
      ptu_skip_set(5);
    std::vector<EnvVar> parts;
    if (!split(v, parts)) {
      generate_one(v.statement, v.name, v.kind, v.name.name_template);
    } else {
      for (const EnvVar& p : parts)
        generate_one(p.statement, p.name, v.kind, v.name.name_template);
    }
    ptu_skip_clear(5);
    ptu_set_location_written(false);
  }
}

}  // namespace

// --- Declaration. ---

bool ptu_env_create(const std::string& name, int level, int file, int line)
{
  declaring = nullptr;
  if (environments.count(name) != 0) {
    ptu_error("DUPENVNAM", name);
    return false;
  }
  auto e = std::make_unique<Environment>();
  e->name = name;
  e->level = level;
  e->file = file;
  e->line = line;
  declaring = e.get();
  environments.emplace(name, std::move(e));
  return true;
}

bool ptu_env_declaring() { return declaring != nullptr; }

void ptu_env_add_parameter(const std::string& name)
{
  if (declaring != nullptr)
    declaring->params.push_back(name);
}

void ptu_env_set_exception(const std::string& name)
{
  if (declaring == nullptr)
    return;
  if (declaring->has_exception) {
    ptu_warning("DBL_EXCEP", name);
    return;
  }
  declaring->exception = name;
  declaring->has_exception = true;
}

bool ptu_env_store_var(const VarStatement& statement, const std::string& designator, int kind,
                       bool silent)
{
  if (declaring == nullptr)
    return true;
  EnvVar v;
  if (!make_var(statement, designator, kind, silent, v))
    return false;
  declaring->vars.push_back(std::move(v));
  return true;
}

void ptu_env_store_statement(int code, const std::string& operand)
{
  if (declaring != nullptr)
    declaring->statements.emplace_back(code, operand);
}

bool ptu_env_has_entries()
{
  return declaring != nullptr && (!declaring->vars.empty() || !declaring->statements.empty());
}

void ptu_env_close() { declaring = nullptr; }

// --- Use. ---

void ptu_env_use(const std::string& name, int level, const std::vector<std::string>& arguments)
{
  const auto found = environments.find(name);
  if (found == environments.end()) {
    ptu_error("ENV_INCON", name);
    return;
  }
  if (found->second->params.size() != arguments.size()) {
    ptu_error("NBPARADIF", name);
    return;
  }
  uses.push_back(UseEntry{found->second.get(), arguments});
  if (level >= 0 && level <= 3) {
    ++marks[level];
    for (int l = level + 1; l <= 3; ++l)
      marks[l] = marks[level];
  }
}

bool ptu_envs_in_use() { return !uses.empty(); }

void ptu_pop_used_envs(int level)
{
  if (level < 1 || level > 3)
    ptu_internal_error("ERRINTERN", "DEPILE_UTILISE");
  const std::size_t count = marks[level - 1];
  for (int l = level; l <= 3; ++l)
    marks[l] = count;
  if (uses.size() > count)
    uses.resize(count);
}

void ptu_free_envs_of_level(int level)
{
  for (auto it = environments.begin(); it != environments.end();) {
    if (it->second->level == level) {
      if (declaring == it->second.get())
        declaring = nullptr;
      // A use recorded at an outer level (a script whose blocks nest
      // wrongly) outlives the environment: it no longer names one.
      for (UseEntry& u : uses)
        if (u.environment == it->second.get())
          u.environment = nullptr;
      it = environments.erase(it);
    } else {
      ++it;
    }
  }
}

bool ptu_env_generate_used(std::string& expected_exception)
{
  bool any = false;
  for (std::size_t i = uses.size(); i-- > 0;) {
    Environment* e = uses[i].environment;
    if (e == nullptr || e->generated)
      continue;
    std::unique_ptr<Environment> instance;
    const Environment* g = e;
    if (!e->params.empty()) {
      instance = instantiate(*e, uses[i].arguments);
      g = instance.get();
    }
    if (expected_exception.empty() && g->has_exception)
      expected_exception = g->exception;
    const auto flavour_statements = ptu_flavour().environment_statements;
    if (flavour_statements != nullptr)
      flavour_statements(g->statements, false);
    ptu_tdc_write("E15 " + std::to_string(g->file) + " " + std::to_string(g->line));
    std::string record = "U" + std::to_string(ptu_next_item()) + "  " + e->name;
    if (!e->params.empty()) {
      record += "(";
      for (std::size_t a = 0; a < uses[i].arguments.size(); ++a)
        record += (a ? "," : "") + uses[i].arguments[a];
      record += ")";
    }
    ptu_tdc_write(record);
    generate_environment(*g);
    if (flavour_statements != nullptr)
      flavour_statements(g->statements, true);
    if (!instance)
      e->generated = true;
    any = true;
  }
  for (UseEntry& u : uses)
    if (u.environment != nullptr)
      u.environment->generated = false;
  return any;
}
