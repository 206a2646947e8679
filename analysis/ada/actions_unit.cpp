// The grammar's actions for compilation units, context clauses, subunits,
// subprogram, package, generic, task and protected units.
#include "analysis/ada/actions.h"

#include "analysis/ada/scan.h"
#include "analysis/ada/scope.h"
#include "analysis/ada/sem.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// The parser's state of one compilation (a loaded unit has its own).
struct Compilation {
  int level = 0;
  int in_subunit = 0;
  std::vector<std::string> separate_parents;
  int private_parts = 0;
  // The private-types list and how many open constructs share it.
  Cell* private_types = nullptr;
  int private_lists = 0;
  // The next package specification is a generic package's own.
  bool generic_package_next = false;
  // The generic package specifications whose list is open, innermost last.
  std::vector<fe_node*> generic_lists;
  // The full dotted names of the open units, innermost last.
  std::vector<std::string> names;
  // The use clauses of the context clause being read.
  fe_node* context_uses = nullptr;
};

std::vector<Compilation>& compilations() {
  static std::vector<Compilation> c(1);
  return c;
}

Compilation& comp() { return compilations().back(); }

bool syntax_only_flag = false;
// Open generic formal parts: their scope belongs to the generic unit that
// follows, not to a formal subprogram.
int formal_parts = 0;

std::string upper(std::string s) {
  for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string last_component(const std::string& dotted) {
  std::size_t dot = dotted.rfind('.');
  return dot == std::string::npos ? dotted : dotted.substr(dot + 1);
}

std::string parent_name(const std::string& dotted) {
  std::size_t dot = dotted.rfind('.');
  return dot == std::string::npos ? std::string() : dotted.substr(0, dot);
}

// The registry name of a unit of the current compilation at library level.
std::string library_name(const std::string& name) {
  const auto& parents = comp().separate_parents;
  return parents.empty() ? upper(name) : upper(parents.back()) + "." + upper(last_component(name));
}

// Records a library unit's node in the registry and gives it its full name.
void register_unit(fe_node* unit, const std::string& full, int which) {
  t_signature* sig = fe_signature_of(unit);
  std::string name = library_name(full);
  if (sig) {
    sig->library_unit_name = fe_name_intern(name);
    std::string parent = parent_name(name);
    if (!parent.empty() && comp().separate_parents.empty()) {
      if (FeUnit* p = unit_find(parent)) sig->parent_unit = p->spec_node;
    }
  }
  if (comp().separate_parents.empty()) unit_set_node(name, which, unit, true);
}

// Makes the parent package's declarations visible to a child unit when the
// parent is in memory (it never loads anything).
void insert_parent_scopes(const std::string& full) {
  std::string parent = parent_name(upper(full));
  while (!parent.empty()) {
    FeUnit* u = unit_find(parent);
    if (u && u->spec_node) {
      scope_insert_chain(get_sub_scope(u->spec_node));
      return;
    }
    parent = parent_name(parent);
  }
}

// Closes the scopes a library item left open.
void close_library_scopes() {
  while (scope_current()) scope_close();
}

std::vector<FeNamePart> name_parts(const fe_node* chain) {
  std::vector<FeNamePart> parts;
  for (const fe_node* t = chain; t; t = t->next) parts.push_back({t->name, t->begin});
  return parts;
}

// The actuals written after a generic unit's name (detached from the name,
// null without them); the name is resolved to the generic unit.
fe_node* instance_actuals(fe_node*& model) {
  fe_node* actuals = nullptr;
  fe_node* last = fe_chain_last(model);
  if (last && last->nature == N_AGGREGATE && last != model) {
    for (fe_node* n = model; n; n = n->next)
      if (n->next == last) n->next = nullptr;
    actuals = last;
  }
  if (fe_semantics()) {
    fe_node* found = resolve_generic_model(model);
    if (found) model = found;
  }
  return actuals;
}

void make_unit(fe_node* node, fe_node* name_token, int nature) {
  node->nature = nature;
  std::memset(&node->V, 0, sizeof node->V);
  node->V.slot[0].sig = fe_new_signature(node);
  t_signature* sig = node->V.slot[0].sig;
  sig->begin_name = name_token->begin;
  sig->end_name = fe_chain_last(name_token)->end;
  sig->head_parts = name_parts(name_token);
  node->name_pos = fe_chain_last(name_token)->begin;
}

fe_node* enclosing_unit_node = nullptr;

}  // namespace

// --- Helpers -------------------------------------------------------------

void fe_set_syntax_only(bool on) { syntax_only_flag = on; }
bool fe_syntax_only() { return syntax_only_flag; }
bool fe_semantics() { return !syntax_only_flag; }

std::string fe_chain_text(const fe_node* chain) {
  std::string text;
  for (const fe_node* n = chain; n; n = n->next) {
    if (!text.empty()) text += ".";
    text += fe_name_text(n->name);
  }
  return text;
}

fe_node* fe_chain_last(fe_node* chain) {
  if (!chain) return nullptr;
  while (chain->next) chain = chain->next;
  return chain;
}

bool fe_at_library_level() { return comp().level == 0; }
bool fe_in_private_part() { return comp().private_parts > 0 && fe_block_counter() == 0; }

void fe_note_private_type(fe_node* type) {
  if (comp().private_lists > 0) comp().private_types = cell_push(comp().private_types, type);
}

namespace {

// Opens the private-types list, or joins the one already open.
void open_private_list() {
  if (comp().private_lists++ == 0) comp().private_types = nullptr;
}

// Leaves the private-types list; true when that closed it.
bool close_private_list() {
  if (comp().private_lists == 0) return false;
  return --comp().private_lists == 0;
}

// Whether the types of a generic package's visible part go on its list too.
bool collect_visible_generic_types() { return std::getenv("DRAVO_INSTTYPE") == nullptr; }

}  // namespace

void fe_set_end(fe_node* node, const fe_node* last) {
  if (node && last) node->end = last->end;
}

fe_node* fe_append(fe_node* list, fe_node* node) { return node_list_extend(list, node); }

// --- Goals ---------------------------------------------------------------

fe_node* fe_goal_compilation(fe_node* compilation) { return compilation; }

fe_node* fe_goal_declarations(fe_node* declarations) { return declarations; }

fe_node* fe_goal_expression(fe_node* expression) {
  if (!fe_semantics() || !expression) return expression;
  fe_node* x = resolve_expression(expression, any_type_marker());
  return x ? x : expression;
}

// --- Compilation units ---------------------------------------------------

void fe_loaded_begin() { compilations().emplace_back(); }

fe_node* fe_loaded_end(fe_node*, fe_node* compilation) {
  if (compilations().size() > 1) compilations().pop_back();
  fe_continue_loading();
  if (fe_semantics()) complete_use_type_clauses();
  node_mark(compilation, 2);
  return nullptr;
}

fe_node* fe_compilation_pragma(fe_node* pragma) {
  node_mark(pragma, 2);
  return pragma;
}

fe_node* fe_context_use(fe_node* uses) {
  comp().context_uses = node_list_append(comp().context_uses, uses);
  return nullptr;
}

// Hands the use clauses of the context clause to the unit's signature.
static void take_context_uses(t_signature* sig) {
  if (sig) sig->context_uses = comp().context_uses;
  comp().context_uses = nullptr;
}

fe_node* fe_end_name(fe_node* unit, fe_node* name) {
  if (t_signature* sig = fe_signature_of(unit)) sig->end_parts = name_parts(name);
  return unit;
}

fe_node* fe_compilation_error() {
  close_library_scopes();
  comp() = Compilation();
  return nullptr;
}

fe_node* fe_with_unit(fe_node* dotted) {
  if (!scope_current()) scope_create(nullptr);
  std::string name = upper(fe_chain_text(dotted));
  fe_node* with = nullptr;
  if (syntax_only_flag) {
    with = node_new_at(N_WITH_UNIT, fe_name_intern(name), dotted);
    with->in_scope |= 0x80;
  } else {
    fe_load_unit(name, FE_LOAD_WITH, &with);
  }
  if (with) with->V.slot[1].node = dotted;
  return with;
}

fe_node* fe_with_clause(fe_node* keyword, fe_node* names, fe_node* semicolon) {
  if (names) {
    names->begin = keyword->begin;
    fe_set_end(names, semicolon);
  }
  return names;
}

fe_node* fe_wrap_name(fe_node* chain) {
  if (!chain) return nullptr;
  fe_node* ref = node_new_at(N_ASSOC, nullptr, chain);
  ref->V.assoc.expression = chain;
  ref->end = fe_chain_last(chain)->end;
  return ref;
}

fe_node* fe_use_clause(fe_node* keyword, fe_node* names, int nature) {
  if (!scope_current()) scope_create(nullptr);
  fe_node* list = nullptr;
  for (fe_node* wrapper = names; wrapper;) {
    fe_node* next = wrapper->next;
    fe_node* chain = wrapper->V.assoc.expression;
    fe_node* use = node_new_at(nature, chain ? chain->name : nullptr, chain);
    use->V.use.names = chain;
    if (fe_semantics() && chain) {
      fe_node* found = nature == N_USE ? resolve_name(chain, true) : resolve_type_mark(chain);
      use->V.use.names = found;
      fe_node* target = get_object(found);
      if (nature == N_USE) {
        if (target && (target->nature == N_PKG_SPEC || target->nature == N_GEN_PKG_INST ||
                       target->nature == N_PKG_RENAMES || target->nature == N_GEN_PKG ||
                       target->nature == N_WITH_UNIT || target->nature == N_GENERIC_PACKAGE_PARAM))
          scope_add_use(target);
      } else if (target) {
        scope_add_use_type(target);
      }
    }
    use->in_scope |= 0x80;
    list = node_list_append(list, use);
    wrapper = next;
  }
  (void)keyword;
  return list;
}

fe_node* fe_set_unit_param(fe_node* unit, fe_node* private_keyword) {
  if (!unit) {
    take_context_uses(nullptr);
    close_library_scopes();
    return nullptr;
  }
  t_signature* sig = fe_signature_of(unit);
  if (sig) {
    if (private_keyword) sig->private_kw = private_keyword->begin;
    if (unit->file) {
      sig->with_unit = unit->file->first_with;
      if (sig->with_unit) sig->with_kw = sig->with_unit->begin;
      unit->file->first_with = nullptr;
      unit->file->last_with = nullptr;
    }
  }
  take_context_uses(sig);
  bool is_private = private_keyword != nullptr;
  switch (unit->nature) {
    case N_SPGM_SPEC: case N_SPGM_SPEC_RENAMES: case N_GENERIC_SUBROUTINE_PARAM: case N_GEN_SPGM:
      if (is_private) unit->V.spgm_spec.flags |= SF_IS_PRIVATE;
      break;
    case N_SPGM_BODY: unit->V.spgm_body.is_private = is_private; break;
    case N_PKG_SPEC: case N_GEN_PKG:
      if (is_private) unit->V.pkg_spec.is_private |= 1;
      break;
    case N_PKG_BODY: unit->V.pkg_body.is_private = is_private; break;
    case N_PKG_RENAMES: unit->V.pkg_renames.is_private = is_private; break;
    case N_GEN_PKG_RENAMES: case N_GEN_SPGM_RENAMES: unit->V.gen_renames.is_private = is_private; break;
    case N_GEN_PKG_INST: unit->V.gen_pkg_inst.is_private = is_private; break;
    case N_GEN_SPGM_INST: unit->V.gen_spgm_inst.is_private = is_private; break;
    case N_TASK_BODY: unit->V.task_body.is_private = is_private; break;
    case N_PROTECTED_BODY: unit->V.protected_body.is_private = is_private; break;
    case N_ENTRY_BODY: unit->V.entry_body.is_private = is_private; break;
    case N_SEPARATE_SPGM_BODY: case N_SEPARATE_PKG: case N_SEPARATE_TASK: case N_SEPARATE_PROTECTED:
    case N_OBJECT_TASK_SPEC: case N_TYPE_TASK_SPEC: case N_OBJECT_PROTECTED_SPEC: case N_TYPE_PROTECTED_SPEC:
      break;
    default:
      fe_report(FE_Trace, 9, unit, {fe_nature_name(unit->nature), "noeud", "set_unit_param"});
      break;
  }
  close_library_scopes();
  node_mark(unit, 2);
  fe_node* next = unit->next;
  unit->next = nullptr;
  fe_compute_full_names(unit);
  unit->next = next;
  return unit;
}

fe_node* fe_internal_unit(fe_node* unit) {
  fe_node* u = fe_set_unit_param(unit, nullptr);
  if (t_signature* sig = fe_signature_of(u)) sig->internal = true;
  return u;
}

fe_node* fe_subunit_parent(fe_node* dotted) {
  if (!syntax_only_flag) fe_load_unit(upper(fe_chain_text(dotted)), FE_LOAD_SEPARATE, nullptr);
  return dotted;
}

fe_node* fe_subunit_begin(fe_node* separate_keyword, fe_node* parent, fe_node* close) {
  std::string name = upper(fe_chain_text(parent));
  separate_keyword->name = fe_name_intern(name);
  separate_keyword->work[0] = reinterpret_cast<long>(parent);
  separate_keyword->end = close->end;
  comp().separate_parents.push_back(name);
  if (!scope_current()) scope_create(nullptr);
  if (FeUnit* u = unit_find(name)) {
    if (u->body_node) scope_insert_direct(get_sub_scope(u->body_node));
    insert_parent_scopes(name + ".X");
  }
  comp().level++;
  comp().in_subunit = 1;
  return separate_keyword;
}

fe_node* fe_subunit_end(fe_node* separate_node, fe_node* unit) {
  std::string parent = fe_name_text(separate_node->name);
  if (!comp().separate_parents.empty()) comp().separate_parents.pop_back();
  if (comp().level > 0) comp().level--;
  comp().in_subunit = 0;
  if (!unit) {
    close_library_scopes();
    return nullptr;
  }
  t_signature* sig = fe_signature_of(unit);
  std::string name = parent + "." + upper(fe_name_text(unit->name));
  if (sig) {
    sig->separate_kw = separate_node->begin;
    auto* parent_chain = reinterpret_cast<fe_node*>(separate_node->work[0]);
    if (parent_chain) {
      sig->separate_name_begin = parent_chain->begin;
      sig->separate_name_end = fe_chain_last(parent_chain)->end;
    }
    if (FeUnit* p = unit_find(parent)) sig->parent_unit = p->body_node;
    sig->library_unit_name = fe_name_intern(name);
  }
  unit_set_node(name, 0, unit, true);
  fe_compute_full_names(unit);
  if (unit->file && unit->file->first_with && sig) {
    sig->with_unit = unit->file->first_with;
    sig->with_kw = sig->with_unit->begin;
    unit->file->first_with = unit->file->last_with = nullptr;
  }
  take_context_uses(sig);
  close_library_scopes();
  node_mark(unit, 2);
  return unit;
}

namespace {

// The arguments of a pragma that name entities: every argument, or only the
// one at a given position or with a given name.
struct EntityArguments {
  const char* pragma;
  int position;  // 0: every argument
  const char* argument;
};

const EntityArguments entity_arguments[] = {
    {"INLINE", 0, nullptr},          {"INLINE_ALWAYS", 0, nullptr}, {"NO_RETURN", 0, nullptr},
    {"ELABORATE", 0, nullptr},       {"ELABORATE_ALL", 0, nullptr}, {"PACK", 0, nullptr},
    {"VOLATILE", 0, nullptr},        {"ATOMIC", 0, nullptr},        {"VOLATILE_COMPONENTS", 0, nullptr},
    {"ATOMIC_COMPONENTS", 0, nullptr}, {"CONTROLLED", 0, nullptr},  {"DISCARD_NAMES", 0, nullptr},
    {"ASYNCHRONOUS", 0, nullptr},    {"PURE_FUNCTION", 0, nullptr}, {"UNREFERENCED", 0, nullptr},
    {"UNCHECKED_UNION", 0, nullptr}, {"CONVENTION", 2, "ENTITY"},   {"IMPORT", 2, "ENTITY"},
    {"EXPORT", 2, "ENTITY"},         {"INTERFACE", 2, "ENTITY"},    {"SUPPRESS", 2, "ON"},
    {"UNSUPPRESS", 2, "ON"},         {"WARNINGS", 2, "ENTITY"},
};

// Resolves, without messages, the arguments of a pragma that name
// declarations; an argument that does not denote one declaration stays as
// it was written.
void resolve_pragma_names(fe_node* pragma) {
  if (!fe_semantics() || syntax_only_flag || !pragma->name) return;
  const std::string name = upper(fe_name_text(pragma->name));
  const EntityArguments* e = nullptr;
  for (const auto& row : entity_arguments)
    if (name == row.pragma) e = &row;
  if (!e) return;
  int position = 0;
  for (fe_node* assoc = pragma->V.pragma.args; assoc; assoc = assoc->next) {
    ++position;
    fe_node* arg = assoc->V.assoc.expression;
    if (e->position) {
      fe_node* named = assoc->V.assoc.choice_list;
      if (named ? upper(fe_name_text(named->name)) != e->argument : position != e->position) continue;
    }
    if (!arg || arg->nature != N_LEXICAL || arg->V.lex.token == 356) continue;
    fe_node* r = nullptr;
    if (!arg->next) {
      // A subprogram named alone: the one declaration of that name in the
      // enclosing declarative region.
      std::vector<fe_node*> local = scope_homonyms(scope_current(), arg->name);
      if (local.size() == 1) {
        r = node_new_at(N_REFERENCE, arg->name, arg);
        r->V.call.object = local[0];
        r->V.call.begin_name = arg->begin;
        r->V.call.end_name = arg->end;
        r->work[1] = reinterpret_cast<long>(arg);
      }
    }
    if (!r) r = resolve_name(arg, false);
    if (!r || r == arg || r->nature != N_REFERENCE) {
      // A subprogram named by its own name: whatever its profile.
      fe_node* any = search_name(arg, false, nullptr, 2, 0);
      if (any && any->nature == N_MULTI_SOL) any = solution_count(any) == 1 ? nth_solution(any, 0) : nullptr;
      if (any && (any->nature == N_SPGM_CALL || any->nature == N_ENTRY_CALL)) any->nature = N_REFERENCE;
      if (any) r = any;
    }
    if (r && r != arg && r->nature == N_REFERENCE) {
      assoc->V.assoc.expression = r;
      r->parent = assoc;
    }
  }
}

}  // namespace

fe_node* fe_make_pragma(fe_node* keyword, fe_node* name, fe_node* args, fe_node* semicolon) {
  name->nature = N_PRAGMA;
  std::memset(&name->V, 0, sizeof name->V);
  name->V.pragma.args = args;
  node_set_parent(name, args);
  name->begin = keyword->begin;
  fe_set_end(name, semicolon);
  resolve_pragma_names(name);
  note_fqn_pragma(name);
  node_mark(name, 2);
  return name;
}

fe_node* fe_pragma_argument(fe_node* name, fe_node* arrow, fe_node* value) {
  fe_node* assoc = arrow ? arrow : node_new_at(N_ASSOC, nullptr, value);
  assoc->nature = N_ASSOC;
  std::memset(&assoc->V, 0, sizeof assoc->V);
  assoc->V.assoc.choice_list = name;
  assoc->V.assoc.expression = value;
  if (name) assoc->begin = name->begin;
  else assoc->begin = value->begin;
  assoc->end = last_token_end(value);
  value->parent = assoc;
  if (name) name->parent = assoc;
  node_mark(assoc, 2);
  return assoc;
}

fe_node* fe_declarative_pragma(fe_node* pragma) { return fe_semantics() ? analyse_pragma(pragma) : pragma; }

fe_node* fe_declarative_item(fe_node* list, fe_node* item) {
  if (!item) return list;
  node_mark(item, 2);
  return node_list_extend(list, item);
}

// --- Subprograms ---------------------------------------------------------

fe_node* fe_spgm_head(fe_node* keyword, fe_node* designator, bool function) {
  fe_node* last = fe_chain_last(designator);
  std::string full = designator->nature == N_STRING_VALUE ? fe_name_text(designator->name) : fe_chain_text(designator);
  make_unit(last, designator, N_SPGM_SPEC);
  last->begin = last->name_pos;
  if (function) last->V.spgm_spec.flags |= SF_FUNCTION;
  last->V.spgm_spec.sig->begin_name = designator->begin;
  last->work[0] = reinterpret_cast<long>(keyword);
  comp().names.push_back(full);
  if (formal_parts > 0) scope_create(last);
  else scope_set_owner(last);
  last->V.spgm_spec.scope = scope_current();
  if (fe_at_library_level()) insert_parent_scopes(full);
  return last;
}

fe_node* fe_spgm_spec(fe_node* spec, fe_node* params, fe_node* result, int lookahead) {
  spec->V.spgm_spec.formal_parameters = params;
  spec->V.spgm_spec.type_return = result;
  if (result) spec->V.spgm_spec.flags |= SF_FUNCTION;
  long count = 0, mandatory = 0;
  for (fe_node* p = params; p; p = p->next) {
    count++;
    if (!p->V.param_spec.default_value) mandatory++;
  }
  spec->V.spgm_spec.max_param = count;
  spec->V.spgm_spec.min_param = mandatory;
  node_set_parent(spec, params);
  (void)lookahead;
  return spec;
}

void fe_spgm_load_units() {
  if (!fe_at_library_level() || !comp().separate_parents.empty() || syntax_only_flag || comp().names.empty()) return;
  // The word just read after the subprogram's profile: IS, ";" or RENAMES.
  long word = fe_last_value ? fe_last_value->V.lex.token : 0;
  const std::string full = upper(comp().names.back());
  if (full.find('.') != std::string::npos) {
    if (word == 315 || word == ';' || word == 335) fe_load_unit(full, FE_LOAD_PACKAGE, nullptr);
  } else if (word == 315) {
    fe_load_spec_if_elsewhere(full);
  }
}

fe_node* fe_mode(fe_node* first, fe_node* second, int mode) {
  first->work[0] = mode;
  if (second) {
    first->V.lex.token = 314;
    first->end = second->end;
    first->name = fe_name_intern("IN OUT");
  }
  return first;
}

fe_node* fe_params(fe_node* identifiers, fe_node* mode, fe_node* type, fe_node* default_value) {
  long m = mode ? mode->work[0] : 0;
  for (fe_node* p = identifiers; p; p = p->next) {
    p->nature = N_PARAM_SPEC;
    std::memset(&p->V, 0, sizeof p->V);
    p->V.param_spec.type = type;
    p->V.param_spec.default_value = default_value;
    p->V.param_spec.mode = m;
    p->V.param_spec.mode_copy = m;
    p->V.param_spec.mode_present = mode ? 1 : 0;
    // The first identifier heads the group that shares type and default.
    p->work[0] = p == identifiers ? 1 : 0;
    p->work[1] = reinterpret_cast<long>(identifiers);
  }
  return identifiers;
}

namespace {

// Resolves the result type and the parameter types of a specification and
// counts its parameters.
void resolve_profile(fe_node* spec) {
  if (!fe_semantics()) return;
  v_spgm_spec& s = spec->V.spgm_spec;
  if (s.type_return && (s.type_return->nature == N_LEXICAL || s.type_return->nature == N_ATTRIBUTE)) {
    fe_node* t = resolve_type_mark(s.type_return);
    if (t) s.type_return = t;
    s.type_return->parent = spec;
  }
  if (s.type_return && get_is_incomplet_type(s.type_return)) s.flags |= SF_RETURN_INCOMPLET_TYPE;
  fe_resolve_parameters(s.formal_parameters, &s.min_param, &s.max_param);
}

void declare_parameters(fe_node* params);

}  // namespace

void fe_resolve_parameters(fe_node* params, long* min_param, long* max_param) {
  long count = 0, mandatory = 0;
  fe_node* head = nullptr;
  for (fe_node* p = params; p; p = p->next) {
    count++;
    if (!fe_semantics()) {
      if (!p->V.param_spec.default_value) mandatory++;
      continue;
    }
    if (p->work[0] == 1 || !head) {
      head = p;
      fe_node* mark = p->V.param_spec.type;
      if (mark && mark->nature != N_REFERENCE && mark->nature != N_TYPE_CONV && mark->nature != N_MULTI_SOL) {
        fe_node* t = resolve_type_mark(mark);
        if (t) p->V.param_spec.type = t;
      }
      if (p->V.param_spec.type) p->V.param_spec.type->parent = p;
      fe_node* t = fe_subtype_of(p->V.param_spec.type);
      if (p->V.param_spec.mode == 3 && t) p->type = anonymous_access_type(fe_base_type_of(p->V.param_spec.type));
      else p->type = t;
      if (fe_node* d = p->V.param_spec.default_value) {
        fe_node* r = best_solution(t, resolve_expression(d, t));
        if (r) p->V.param_spec.default_value = r;
        p->V.param_spec.default_value->parent = p;
      }
    } else {
      p->V.param_spec.type = head->V.param_spec.type;
      p->V.param_spec.default_value = head->V.param_spec.default_value;
      p->type = head->type;
    }
    if (!p->V.param_spec.default_value) mandatory++;
  }
  if (max_param) *max_param = count;
  if (min_param) *min_param = mandatory;
}

namespace {

void declare_parameters(fe_node* params) {
  for (fe_node* p = params; p; p = p->next) {
    if (!(p->in_scope & 1)) scope_add(p, 0);
  }
}

// Enters a subprogram specification in a scope, or merges it into an
// implicit homograph it overrides; returns the node that stands for it.
fe_node* enter_spgm(FeScope* target, fe_node* spec) {
  if (fe_semantics()) {
    fe_node* earlier = find_homograph(target, spec);
    if (earlier && earlier != spec && (earlier->V.spgm_spec.flags & (SF_IMPLICIT | SF_DERIVED))) {
      // The explicit declaration takes the place of the implicit one.
      fe_node* keep_next = earlier->next;
      FeScope* keep_scope = earlier->scope;
      std::uint8_t keep_flags = earlier->in_scope;
      node_overwrite(spec, earlier);
      earlier->next = keep_next;
      earlier->scope = keep_scope;
      earlier->in_scope = keep_flags;
      earlier->V.spgm_spec.flags &= ~(SF_IMPLICIT | SF_DERIVED);
      spec->work[1] = reinterpret_cast<long>(earlier);
      add_if_primitive(earlier);
      return earlier;
    }
  }
  scope_add_in(target, spec, 2);
  if (fe_semantics()) {
    add_if_primitive(spec);
    declare_implicit_ne(spec, false);
  }
  return spec;
}

// The explicit declaration of the same profile as a body's specification in
// a scope (operations derived later in the region do not count).
fe_node* declared_homograph(FeScope* scope, fe_node* spec) {
  if (!scope) return nullptr;
  for (fe_node* d : scope_homonyms(scope, spec->name)) {
    if (d == spec || (d->nature != N_SPGM_SPEC && d->nature != N_GEN_SPGM)) continue;
    if (d->V.spgm_spec.flags & (SF_IMPLICIT | SF_DERIVED)) continue;
    if (matching_spgm(d, spec)) return d;
  }
  return nullptr;
}

// The scope below the profile's own parameter scope.
FeScope* enclosing_scope(fe_node* spec) {
  FeScope* own = spec->V.spgm_spec.scope;
  return own ? own->up : scope_current();
}

}  // namespace

fe_node* fe_spgm_declaration(fe_node* spec, fe_node* semicolon, bool abstract) {
  std::string full = comp().names.empty() ? fe_name_text(spec->name) : comp().names.back();
  if (!comp().names.empty()) comp().names.pop_back();
  if (abstract) spec->V.spgm_spec.flags |= SF_ABSTRACT;
  resolve_profile(spec);
  fe_set_end(spec, semicolon);
  if (semicolon) {
    make_signature(semicolon, spec, 0);
    spec->V.spgm_spec.signature = semicolon;
  }
  FeScope* enclosing = enclosing_scope(spec);
  if (scope_current() == spec->V.spgm_spec.scope) scope_close();
  fe_node* result = spec;
  if (fe_at_library_level()) {
    register_unit(spec, full, 1);
  } else {
    result = enter_spgm(enclosing, spec);
  }
  node_mark(result, 2);
  return result;
}

namespace {

// The declaration, without a body yet, that a subprogram renaming in a
// declarative part completes (a renaming as body), or null.
fe_node* completed_declaration(FeScope* enclosing, fe_node* spec) {
  if (!fe_semantics()) return nullptr;
  fe_node* earlier = declared_homograph(enclosing, spec);
  if (!earlier && enclosing && enclosing->continuation) earlier = declared_homograph(enclosing->continuation, spec);
  if (!earlier || earlier->nature != N_SPGM_SPEC || earlier->V.spgm_spec.body_spgm) return nullptr;
  return earlier;
}

}  // namespace

fe_node* fe_spgm_renames(fe_node* spec, fe_node* renames_keyword, fe_node* name, fe_node* semicolon) {
  std::string full = comp().names.empty() ? fe_name_text(spec->name) : comp().names.back();
  if (!comp().names.empty()) comp().names.pop_back();
  resolve_profile(spec);
  spec->nature = N_SPGM_SPEC_RENAMES;
  spec->V.spgm_spec.sig->is_kw = renames_keyword->begin;
  fe_set_end(spec, semicolon);
  fe_node* renamed = name;
  if (fe_semantics()) {
    fe_node* found = search_profile(name, spec);
    if (found && found != name) renamed = found;
  }
  spec->V.spgm_spec.body_spgm = renamed;
  FeScope* enclosing = enclosing_scope(spec);
  if (scope_current() == spec->V.spgm_spec.scope) scope_close();
  fe_node* result = spec;
  if (fe_at_library_level()) {
    register_unit(spec, full, 1);
  } else if (fe_node* completed = completed_declaration(enclosing, spec)) {
    // A renaming as body: the names keep denoting the declaration it
    // completes.
    completed->V.spgm_spec.body_spgm = spec;
  } else {
    result = enter_spgm(enclosing, spec);
  }
  node_mark(result, 2);
  return result;
}

fe_node* fe_spgm_stub(fe_node* spec, fe_node* separate_keyword, fe_node* semicolon) {
  if (!comp().names.empty()) comp().names.pop_back();
  resolve_profile(spec);
  FeScope* enclosing = enclosing_scope(spec);
  if (scope_current() == spec->V.spgm_spec.scope) scope_close();
  fe_node* earlier = fe_semantics() ? find_homograph(enclosing, spec) : nullptr;
  separate_keyword->nature = N_SEPARATE_SPGM_BODY;
  std::memset(&separate_keyword->V, 0, sizeof separate_keyword->V);
  separate_keyword->name = spec->name;
  separate_keyword->V.separate_stub.sig = spec->V.spgm_spec.sig;
  separate_keyword->begin = spec->begin;
  fe_set_end(separate_keyword, semicolon);
  if (earlier) {
    separate_keyword->V.separate_stub.spec = earlier;
    earlier->V.spgm_spec.body_stub = separate_keyword;
  } else {
    spec->V.spgm_spec.flags |= SF_BODY_SPEC;
    spec->V.spgm_spec.body_stub = separate_keyword;
    separate_keyword->V.separate_stub.spec = enter_spgm(enclosing, spec);
  }
  return separate_keyword;
}

fe_node* fe_spgm_instance(fe_node* spec, fe_node* name, fe_node* semicolon) {
  std::string full = comp().names.empty() ? fe_name_text(spec->name) : comp().names.back();
  if (!comp().names.empty()) comp().names.pop_back();
  FeScope* enclosing = enclosing_scope(spec);
  if (scope_current() == spec->V.spgm_spec.scope) scope_close();
  t_signature* sig = spec->V.spgm_spec.sig;
  bool function = spec->V.spgm_spec.flags & SF_FUNCTION;
  spec->nature = N_GEN_SPGM_INST;
  std::memset(&spec->V, 0, sizeof spec->V);
  spec->V.gen_spgm_inst.sig = sig;
  spec->work[0] = function;
  fe_node* model = name;
  fe_node* actuals = instance_actuals(model);
  spec->V.gen_spgm_inst.model = model;
  spec->V.gen_spgm_inst.param_inst = actuals ? actuals->V.aggregate.assoc_list : nullptr;
  spec->V.gen_spgm_inst.inst_rng = next_instance_number();
  if (fe_semantics()) resolv_generic_instance(spec);
  fe_set_end(spec, semicolon);
  if (fe_at_library_level()) register_unit(spec, full, 1);
  else scope_add_in(enclosing, spec, 2);
  node_mark(spec, 2);
  return spec;
}

fe_node* fe_spgm_body_begin(fe_node* spec, fe_node* is_keyword) {
  std::string full = comp().names.empty() ? fe_name_text(spec->name) : comp().names.back();
  spec->V.spgm_spec.sig->is_kw = is_keyword->begin;
  FeScope* enclosing = enclosing_scope(spec);
  // The profile of a generic subprogram's body names its generic formals.
  if (fe_semantics()) {
    fe_node* generic = nullptr;
    if (fe_at_library_level()) {
      FeUnit* u = comp().separate_parents.empty() ? unit_find(library_name(full)) : nullptr;
      if (u && u->spec_node && u->spec_node->nature == N_GEN_SPGM) generic = u->spec_node;
    } else {
      for (FeScope* sc = enclosing; sc && !generic; sc = sc == enclosing ? enclosing->continuation : nullptr)
        for (fe_node* d : scope_homonyms(sc, spec->name))
          if (d->nature == N_GEN_SPGM) generic = d;
    }
    fe_node* formal = generic ? generic->V.spgm_spec.generic_parameters : nullptr;
    if (formal && formal->scope && formal->scope != scope_current()) scope_insert(formal->scope);
  }
  resolve_profile(spec);
  fe_node* chosen = spec;
  if (fe_at_library_level()) {
    FeUnit* u = comp().separate_parents.empty() ? unit_find(library_name(full)) : nullptr;
    fe_node* earlier = u ? u->spec_node : nullptr;
    if (earlier && (earlier->nature == N_SPGM_SPEC || earlier->nature == N_GEN_SPGM)) {
      chosen = earlier;
      scope_insert(get_sub_scope(earlier));
    } else if (comp().separate_parents.empty()) {
      spec->V.spgm_spec.flags |= SF_BODY_SPEC;
      register_unit(spec, full, 1);
    }
  } else if (fe_semantics()) {
    fe_node* earlier = declared_homograph(enclosing, spec);
    // The declaration of a body in a package or protected body stands in
    // the region of the unit's declaration.
    if (!earlier && enclosing && enclosing->continuation) earlier = declared_homograph(enclosing->continuation, spec);
    if (earlier) {
      chosen = earlier;
    } else {
      spec->V.spgm_spec.flags |= SF_BODY_SPEC;
      chosen = enter_spgm(enclosing, spec);
    }
  } else {
    scope_add_in(enclosing, spec, 2);
  }
  node_mark(chosen, 2);
  // Inside the body its own name denotes the declaration it completes.
  if (chosen != spec && spec->V.spgm_spec.scope && spec->V.spgm_spec.scope->owner == spec)
    spec->V.spgm_spec.scope->owner = chosen;
  fe_node* body = node_new_at(N_SPGM_BODY, spec->name, spec);
  body->V.spgm_body.sig = fe_new_signature(body);
  body->V.spgm_body.sig->is_kw = is_keyword->begin;
  body->V.spgm_body.sig->begin_name = spec->V.spgm_spec.sig->begin_name;
  body->V.spgm_body.sig->end_name = spec->V.spgm_spec.sig->end_name;
  body->V.spgm_body.sig->head_parts = spec->V.spgm_spec.sig->head_parts;
  body->V.spgm_body.specif = chosen;
  if (chosen != spec) body->V.spgm_body.written_spec = spec;
  body->V.spgm_body.parameters = chosen->nature == N_SPGM_SPEC || chosen->nature == N_GEN_SPGM
                                     ? chosen->V.spgm_spec.formal_parameters
                                     : spec->V.spgm_spec.formal_parameters;
  if (!chosen->parent) chosen->parent = body;
  spec->parent = body;
  chosen->V.spgm_spec.open = 1;
  if (chosen->nature == N_SPGM_SPEC || chosen->nature == N_GEN_SPGM) chosen->V.spgm_spec.body_spgm = body;
  body->V.spgm_body.s7.scope = spec->V.spgm_spec.scope;
  scope_create(body);
  body->V.spgm_body.scope = scope_current();
  if (chosen != spec) scope_link(body->V.spgm_body.scope, get_sub_scope(chosen));
  // The body of a generic subprogram sees its generic formals.
  if (chosen != spec && chosen->nature == N_GEN_SPGM) {
    fe_node* formal = chosen->V.spgm_spec.generic_parameters;
    if (formal && formal->scope && formal->scope != scope_current()) scope_insert(formal->scope);
  }
  declare_parameters(body->V.spgm_body.parameters);
  if (fe_at_library_level()) {
    if (comp().separate_parents.empty()) register_unit(body, full, 0);
  }
  comp().level++;
  fe_block_counter_add(1);
  push_return(body);
  return body;
}

fe_node* fe_spgm_body_end(fe_node* body, fe_node* declarations, fe_node* begin_keyword, fe_node* statements,
                          fe_node* semicolon) {
  if (!comp().names.empty()) comp().names.pop_back();
  pop_return(body);
  fe_block_counter_add(-1);
  body->V.spgm_body.declaration = declarations;
  body->V.spgm_body.statements = statements;
  body->V.spgm_body.exceptions = fe_handler_frame_pop();
  node_set_parent(body, statements);
  node_set_parent(body, body->V.spgm_body.exceptions);
  node_set_parent(body, declarations);
  if (begin_keyword) body->V.spgm_body.sig->begin_kw = begin_keyword->begin;
  fe_set_end(body, semicolon);
  if (semicolon) body->V.spgm_body.sig->end_kw = semicolon->begin;
  fe_node* specif = body->V.spgm_body.specif;
  if (specif) specif->V.spgm_spec.open = 0;
  if (scope_current() == body->V.spgm_body.scope) scope_close();
  if (scope_current() && scope_current() == body->V.spgm_body.s7.scope) scope_close();
  if (comp().level > 0) comp().level--;
  node_mark(body, 2);
  return body;
}

// --- Packages ------------------------------------------------------------

fe_node* fe_package_head(fe_node* keyword, fe_node* name, int nature) {
  std::string full = fe_chain_text(name);
  make_unit(keyword, name, nature);
  keyword->name = fe_chain_last(name)->name;
  keyword->work[0] = reinterpret_cast<long>(name);
  comp().names.push_back(full);
  scope_set_owner(keyword);
  if (nature == N_PKG_SPEC) keyword->V.pkg_spec.scope = scope_current();
  else keyword->V.pkg_body.scope = scope_current();
  if (fe_at_library_level() && comp().separate_parents.empty() && !syntax_only_flag) {
    if (nature == N_PKG_BODY) fe_load_spec_if_elsewhere(upper(full));
    else if (full.find('.') != std::string::npos) fe_load_unit(upper(full), FE_LOAD_PACKAGE, nullptr);
  }
  return keyword;
}

fe_node* fe_package_spec_begin(fe_node* unit, fe_node* is_keyword) {
  unit->V.pkg_spec.sig->is_kw = is_keyword->begin;
  const std::string& full = comp().names.back();
  if (fe_at_library_level()) {
    insert_parent_scopes(full);
    register_unit(unit, full, 1);
  } else {
    FeScope* own = unit->V.pkg_spec.scope;
    scope_add_in(own && own->up ? own->up : scope_current(), unit, 0);
  }
  comp().level++;
  if (comp().generic_package_next) {
    comp().generic_package_next = false;
    // The generic's list takes the types of its whole specification.
    if (collect_visible_generic_types()) {
      open_private_list();
      comp().generic_lists.push_back(unit);
    }
  }
  return unit;
}

fe_node* fe_private_part_begin(fe_node* keyword) {
  comp().private_parts++;
  open_private_list();
  return keyword;
}

fe_node* fe_private_part_end(fe_node* declarations) {
  if (comp().private_parts > 0) comp().private_parts--;
  close_private_list();
  return declarations ? declarations : nullptr;
}

fe_node* fe_package_spec_end(fe_node* unit, fe_node* declarations, fe_node* private_declarations,
                             fe_node* end_keyword, fe_node* semicolon) {
  if (!comp().names.empty()) comp().names.pop_back();
  unit->V.pkg_spec.public_part = declarations;
  unit->V.pkg_spec.private_part = private_declarations;
  node_set_parent(unit, declarations);
  node_set_parent(unit, private_declarations);
  if (end_keyword) unit->V.pkg_spec.sig->end_kw = end_keyword->begin;
  // A generic package's own list ends with its specification.
  bool generic_list = !comp().generic_lists.empty() && comp().generic_lists.back() == unit;
  if (generic_list) comp().generic_lists.pop_back();
  if (generic_list && close_private_list()) unit->V.pkg_spec.private_types = comp().private_types;
  else if (!generic_list && private_declarations && comp().private_lists == 0)
    unit->V.pkg_spec.private_types = comp().private_types;
  fe_set_end(unit, semicolon);
  if (scope_current() == unit->V.pkg_spec.scope) scope_close();
  if (comp().level > 0) comp().level--;
  node_mark(unit, 2);
  return unit;
}

fe_node* fe_package_instance(fe_node* unit, fe_node* name, fe_node* semicolon) {
  std::string full = comp().names.empty() ? fe_name_text(unit->name) : comp().names.back();
  if (!comp().names.empty()) comp().names.pop_back();
  FeScope* own = unit->V.pkg_spec.scope;
  t_signature* sig = unit->V.slot[0].sig;
  unit->nature = N_GEN_PKG_INST;
  std::memset(&unit->V, 0, sizeof unit->V);
  unit->V.gen_pkg_inst.sig = sig;
  fe_node* model = name;
  fe_node* actuals = instance_actuals(model);
  unit->V.gen_pkg_inst.model = model;
  unit->V.gen_pkg_inst.param_inst = actuals ? actuals->V.aggregate.assoc_list : nullptr;
  unit->V.gen_pkg_inst.inst_rng = next_instance_number();
  if (fe_semantics()) resolv_generic_instance(unit);
  fe_node* generic = get_object(model);
  while (generic && generic->nature == N_GEN_PKG_RENAMES) generic = get_object(generic->V.gen_renames.original_spec);
  if (generic && generic->nature == N_GEN_PKG) unit->V.gen_pkg_inst.scope = generic->V.pkg_spec.scope;
  fe_set_end(unit, semicolon);
  if (scope_current() == own) scope_close();
  if (fe_at_library_level()) register_unit(unit, full, 1);
  else scope_add(unit, 0);
  node_mark(unit, 2);
  return unit;
}

fe_node* fe_package_renames(fe_node* unit, fe_node* name, fe_node* semicolon) {
  std::string full = comp().names.empty() ? fe_name_text(unit->name) : comp().names.back();
  if (!comp().names.empty()) comp().names.pop_back();
  FeScope* own = unit->V.pkg_spec.scope;
  t_signature* sig = unit->V.slot[0].sig;
  unit->nature = N_PKG_RENAMES;
  std::memset(&unit->V, 0, sizeof unit->V);
  unit->V.pkg_renames.sig = sig;
  fe_node* original = name;
  if (fe_semantics()) {
    fe_node* found = resolve_name(name, true);
    if (found) original = found;
  }
  unit->V.pkg_renames.original_pkg_spec = original;
  fe_node* target = get_object(original);
  while (target && target->nature == N_PKG_RENAMES) target = get_object(target->V.pkg_renames.original_pkg_spec);
  if (target) {
    unit->V.pkg_renames.scope = get_sub_scope(target);
    unit->V.pkg_renames.instance = target->nature == N_GEN_PKG_INST;
  }
  fe_set_end(unit, semicolon);
  if (scope_current() == own) scope_close();
  if (fe_at_library_level()) register_unit(unit, full, 1);
  else scope_add(unit, 0);
  node_mark(unit, 2);
  return unit;
}

fe_node* fe_package_body_begin(fe_node* unit, fe_node* is_keyword) {
  unit->V.pkg_body.sig->is_kw = is_keyword->begin;
  const std::string& full = comp().names.back();
  fe_node* spec = nullptr;
  if (fe_at_library_level()) {
    if (comp().separate_parents.empty()) {
      if (FeUnit* u = unit_find(upper(full))) spec = u->spec_node;
      insert_parent_scopes(full);
    }
    if (comp().separate_parents.empty()) register_unit(unit, full, 0);
    else unit->V.pkg_body.sig->library_unit_name = fe_name_intern(library_name(full));
  } else {
    FeScope* own = unit->V.pkg_body.scope;
    FeScope* enclosing = own && own->up ? own->up : scope_current();
    for (fe_node* d : scope_homonyms(enclosing, unit->name))
      if (d->nature == N_PKG_SPEC || d->nature == N_GEN_PKG) {
        spec = d;
        break;
      }
    if (!spec) spec = scope_lookup(enclosing, unit, nullptr);
    if (spec && spec->nature != N_PKG_SPEC && spec->nature != N_GEN_PKG) spec = nullptr;
  }
  if (spec) {
    unit->V.pkg_body.spec_pkg = spec;
    spec->V.pkg_spec.body_pkg = unit;
    spec->V.pkg_spec.is_private |= 4;
    scope_link(unit->V.pkg_body.scope, get_sub_scope(spec));
    if (t_signature* spec_sig = spec->V.pkg_spec.sig; spec_sig && fe_at_library_level())
      unit->V.pkg_body.sig->parent_unit = spec_sig->parent_unit;
  }
  unit->work[1] = fe_at_library_level() ? 0 : 1;
  if (unit->work[1]) fe_block_counter_add(1);
  comp().level++;
  open_private_list();
  return unit;
}

fe_node* fe_package_body_end(fe_node* unit, fe_node* declarations, fe_node* begin_keyword, fe_node* semicolon) {
  if (!comp().names.empty()) comp().names.pop_back();
  fe_node* statements = begin_keyword ? reinterpret_cast<fe_node*>(begin_keyword->work[0]) : nullptr;
  if (begin_keyword) unit->V.pkg_body.sig->begin_kw = begin_keyword->begin;
  unit->V.pkg_body.decl_part = declarations;
  unit->V.pkg_body.body_part = statements;
  if (begin_keyword) {
    unit->V.pkg_body.exception_part = fe_handler_frame_pop();
    node_free(&begin_keyword);
  }
  if (unit->work[1]) fe_block_counter_add(-1);
  unit->work[1] = 0;
  if (close_private_list()) unit->V.pkg_body.private_types = comp().private_types;
  node_set_parent(unit, declarations);
  node_set_parent(unit, statements);
  node_set_parent(unit, unit->V.pkg_body.exception_part);
  fe_set_end(unit, semicolon);
  if (semicolon) unit->V.pkg_body.sig->end_kw = semicolon->begin;
  if (fe_node* spec = unit->V.pkg_body.spec_pkg) spec->V.pkg_spec.is_private &= ~4L;
  if (scope_current() == unit->V.pkg_body.scope) scope_close();
  if (comp().level > 0) comp().level--;
  node_mark(unit, 2);
  return unit;
}

fe_node* fe_package_stub(fe_node* unit, fe_node* semicolon) {
  if (!comp().names.empty()) comp().names.pop_back();
  FeScope* own = unit->V.pkg_body.scope;
  t_signature* sig = unit->V.slot[0].sig;
  unit->nature = N_SEPARATE_PKG;
  std::memset(&unit->V, 0, sizeof unit->V);
  unit->V.separate_stub.sig = sig;
  fe_set_end(unit, semicolon);
  if (scope_current() == own) scope_close();
  fe_node* spec = scope_lookup(scope_current(), unit, nullptr);
  if (spec && (spec->nature == N_PKG_SPEC || spec->nature == N_GEN_PKG)) {
    unit->V.separate_stub.spec = spec;
    spec->V.pkg_spec.body_stub = unit;
  }
  return unit;
}

// --- Generic units -------------------------------------------------------

fe_node* fe_generic_begin(fe_node* keyword) {
  if (!scope_current() || scope_current()->owner) scope_create(nullptr);
  fe_set_generic_level(fe_generic_level() + 1);
  formal_parts++;
  return keyword;
}

fe_node* fe_generic_formals(fe_node* keyword, fe_node* formals) {
  if (formal_parts > 0) formal_parts--;
  comp().generic_package_next = true;
  keyword->work[0] = reinterpret_cast<long>(formals);
  return keyword;
}

fe_node* fe_generic_subprogram(fe_node* generic, fe_node* spec, fe_node* semicolon) {
  comp().generic_package_next = false;
  fe_set_generic_level(fe_generic_level() > 0 ? fe_generic_level() - 1 : 0);
  std::string full = comp().names.empty() ? fe_name_text(spec->name) : comp().names.back();
  if (!comp().names.empty()) comp().names.pop_back();
  resolve_profile(spec);
  spec->nature = N_GEN_SPGM;
  spec->V.spgm_spec.generic_parameters = reinterpret_cast<fe_node*>(generic->work[0]);
  spec->V.spgm_spec.sig->generic_kw = generic->begin;
  node_set_parent(spec, spec->V.spgm_spec.generic_parameters);
  spec->begin = generic->begin;
  fe_set_end(spec, semicolon);
  FeScope* enclosing = enclosing_scope(spec);
  if (scope_current() == spec->V.spgm_spec.scope) scope_close();
  if (fe_at_library_level()) register_unit(spec, full, 1);
  else scope_add_in(enclosing, spec, 2);
  node_mark(spec, 2);
  return spec;
}

fe_node* fe_generic_package(fe_node* generic, fe_node* package) {
  fe_set_generic_level(fe_generic_level() > 0 ? fe_generic_level() - 1 : 0);
  package->nature = N_GEN_PKG;
  package->V.pkg_spec.generic_parameters = reinterpret_cast<fe_node*>(generic->work[0]);
  package->V.pkg_spec.sig->generic_kw = generic->begin;
  node_set_parent(package, package->V.pkg_spec.generic_parameters);
  package->begin = generic->begin;
  node_mark(package, 2);
  return package;
}

fe_node* fe_generic_renames(fe_node* generic, fe_node* unit, fe_node* name, fe_node* semicolon) {
  comp().generic_package_next = false;
  fe_set_generic_level(fe_generic_level() > 0 ? fe_generic_level() - 1 : 0);
  std::string full = comp().names.empty() ? fe_name_text(unit->name) : comp().names.back();
  if (!comp().names.empty()) comp().names.pop_back();
  bool package = unit->nature == N_PKG_SPEC;
  FeScope* own = package ? unit->V.pkg_spec.scope : unit->V.spgm_spec.scope;
  t_signature* sig = unit->V.slot[0].sig;
  unit->nature = package ? N_GEN_PKG_RENAMES : N_GEN_SPGM_RENAMES;
  std::memset(&unit->V, 0, sizeof unit->V);
  unit->V.gen_renames.sig = sig;
  fe_node* original = name;
  if (fe_semantics()) {
    fe_node* found = resolve_generic_model(name);
    if (found) original = found;
  }
  unit->V.gen_renames.original_spec = original;
  fe_set_end(unit, semicolon);
  (void)generic;
  if (scope_current() == own) scope_close();
  if (fe_at_library_level()) register_unit(unit, full, 1);
  else scope_add(unit, 0);
  node_mark(unit, 2);
  return unit;
}

fe_node* fe_generic_object(fe_node* identifiers, fe_node* mode, fe_node* type, fe_node* default_value,
                           fe_node* semicolon) {
  fe_node* params = fe_params(identifiers, mode, type, default_value);
  fe_node* t = fe_semantics() ? resolve_type_mark(type) : nullptr;
  for (fe_node* p = params; p; p = p->next) {
    if (t) p->V.param_spec.type = t;
    p->type = fe_semantics() ? fe_subtype_of(p->V.param_spec.type) : nullptr;
    p->end = semicolon->end;
    scope_add(p, 0);
  }
  return params;
}

fe_node* fe_formal_type(fe_node* token, int nature, fe_node* extra) {
  fe_node* t = token;
  if (t->nature != N_TYPE && t->nature != N_TYPEINC) {
    t->nature = N_TYPE;
    std::memset(&t->V, 0, sizeof t->V);
  }
  int old = type_nature(t);
  fe_node* derived = t->V.type.p13.node;
  if (nature == TN_G_ARRAY && old != TN_UNCONSTR_ARRAY && old != TN_CONSTR_ARRAY) nature = TN_G_PRIVATE;
  if (nature == TN_G_ACCESS && old == TN_ACCESS_SUBPRG) nature = TN_G_ACCESS_SPGM;
  if (nature == TN_G_PRIVATE && t->nature == N_TYPEINC) {
    long flags = t->V.type.flags;
    std::memset(&t->V, 0, sizeof t->V);
    t->V.type.flags = flags & (TF_LIMITED | TF_ABSTRACT);
    if (flags & TF_LIMITED) nature = TN_G_LIMITED_PRIVATE;
  }
  t->nature = N_GENERIC_TYPE;
  set_type_nature(t, nature);
  if (nature == TN_G_ACCESS) t->V.type.p12.node = t->V.type.p13.node;
  if (nature == TN_G_DERIVED || nature == TN_G_DERIVED_WITH_PRIVATE) t->V.type.p13.node = derived;
  if (nature == TN_G_DISCRETE || nature == TN_G_INTEGER || nature == TN_G_MODULAR || nature == TN_G_DIGITS ||
      nature == TN_G_DELTA || nature == TN_G_DELTA_DIGITS)
    std::memset(&t->V.type.p12, 0, 4 * sizeof(Slot));
  if (extra && extra->V.lex.token == 284) set_type_flag(t, TF_ABSTRACT, true);
  return t;
}

fe_node* fe_generic_type(fe_node* head, fe_node* discriminants, fe_node* definition, fe_node* semicolon) {
  fe_node* type = fe_type_full(head, discriminants, definition, semicolon);
  return type;
}

fe_node* fe_generic_subprogram_param(fe_node* with_keyword, fe_node* spec, fe_node* default_name,
                                     fe_node* semicolon) {
  if (!comp().names.empty()) comp().names.pop_back();
  resolve_profile(spec);
  spec->nature = N_GENERIC_SUBROUTINE_PARAM;
  spec->V.spgm_spec.flags |= SF_GENERIC_FORMAL;
  spec->V.spgm_spec.body_spgm = default_name;
  spec->begin = with_keyword->begin;
  fe_set_end(spec, semicolon);
  FeScope* enclosing = enclosing_scope(spec);
  if (scope_current() == spec->V.spgm_spec.scope) scope_close();
  scope_add_in(enclosing, spec, 2);
  if (fe_semantics()) declare_implicit_ne(spec, false);
  return spec;
}

fe_node* fe_generic_package_param(fe_node* with_keyword, fe_node* name, fe_node* model, fe_node* semicolon) {
  name->nature = N_GENERIC_PACKAGE_PARAM;
  std::memset(&name->V, 0, sizeof name->V);
  fe_node* actuals = instance_actuals(model);
  name->V.generic_package_param.model_package_name = model;
  name->V.generic_package_param.list_assoc_param_generic = actuals ? actuals->V.aggregate.assoc_list : nullptr;
  if (fe_semantics()) {
    name->V.generic_package_param.instance_range = next_instance_number();
    resolv_generic_instance(name);
  }
  name->begin = with_keyword->begin;
  fe_set_end(name, semicolon);
  scope_add(name, 0);
  return name;
}

// --- Tasks and protected units -----------------------------------------------

namespace {

bool is_task_or_protected_spec(const fe_node* n) {
  return n && (n->nature == N_OBJECT_TASK_SPEC || n->nature == N_TYPE_TASK_SPEC ||
               n->nature == N_OBJECT_PROTECTED_SPEC || n->nature == N_TYPE_PROTECTED_SPEC);
}

// The declaration a task or protected body completes, in the visible scopes.
fe_node* unit_declaration(fe_node* body) {
  if (!fe_semantics()) return nullptr;
  fe_node* token = node_new_at(N_LEXICAL, body->name, body);
  token->V.lex.token = 354;
  FeScope* keep = scope_current();
  scope_set_current(keep ? keep->up : nullptr);
  fe_node* found = search_name(token, false, nullptr, 0, 0);
  scope_set_current(keep);
  node_free(&token);
  if (found && found->nature == N_MULTI_SOL) found = nth_solution(found, 0);
  if (found && found->nature == N_TYPEINC && found->V.type.p12.node) found = found->V.type.p12.node;
  return found;
}

}  // namespace

fe_node* fe_unit_open(fe_node* keyword, fe_node* name, int nature) {
  keyword->nature = nature;
  std::memset(&keyword->V, 0, sizeof keyword->V);
  keyword->name = name->name;
  keyword->name_pos = name->begin;
  keyword->V.slot[0].sig = fe_new_signature(keyword);
  keyword->V.slot[0].sig->begin_name = name->begin;
  keyword->V.slot[0].sig->end_name = name->end;
  keyword->V.slot[0].sig->head_parts = name_parts(name);
  keyword->end = name->end;
  comp().names.push_back(fe_name_text(name->name));
  bool spec = is_task_or_protected_spec(keyword);
  if (spec) {
    // A task or protected type may complete an incomplete type declared
    // before it in the same region.
    fe_node* earlier = nullptr;
    if (fe_semantics() && (nature == N_TYPE_TASK_SPEC || nature == N_TYPE_PROTECTED_SPEC))
      for (fe_node* d : scope_homonyms(scope_current(), keyword->name))
        if (d->nature == N_TYPEINC && !d->V.type.p12.node) earlier = d;
    if (earlier) {
      earlier->V.type.p12.node = keyword;
      if (nature == N_TYPE_TASK_SPEC) keyword->V.type_task_spec.type_inc = earlier;
      else keyword->V.type_protected_spec.type_inc = earlier;
    } else {
      scope_add(keyword, 0);
    }
  }
  scope_create(keyword);
  int slot = nature == N_OBJECT_TASK_SPEC ? 5 : nature == N_TYPE_TASK_SPEC ? 7 : nature == N_TASK_BODY ? 7
             : nature == N_OBJECT_PROTECTED_SPEC ? 6 : nature == N_TYPE_PROTECTED_SPEC ? 7 : 5;
  keyword->V.slot[slot].scope = scope_current();
  if (nature == N_OBJECT_PROTECTED_SPEC || nature == N_TYPE_PROTECTED_SPEC) comp().level++;
  if (nature == N_TASK_BODY || nature == N_PROTECTED_BODY) {
    fe_node* declaration = unit_declaration(keyword);
    if (!declaration && !fe_semantics()) declaration = scope_lookup(scope_current()->up, keyword, nullptr);
    bool task = nature == N_TASK_BODY;
    bool matches = task ? declaration && (declaration->nature == N_OBJECT_TASK_SPEC ||
                                          declaration->nature == N_TYPE_TASK_SPEC)
                        : declaration && (declaration->nature == N_OBJECT_PROTECTED_SPEC ||
                                          declaration->nature == N_TYPE_PROTECTED_SPEC);
    if (matches) {
      if (task) {
        keyword->V.task_body.spec_task = declaration;
        if (declaration->nature == N_OBJECT_TASK_SPEC) declaration->V.object_task_spec.body_task = keyword;
        else declaration->V.type_task_spec.body_task = keyword;
      } else {
        keyword->V.protected_body.prot_spec = declaration;
        if (declaration->nature == N_OBJECT_PROTECTED_SPEC) declaration->V.object_protected_spec.body_protected = keyword;
        else declaration->V.type_protected_spec.body_protected = keyword;
      }
      scope_link(scope_current(), get_sub_scope(declaration));
    } else {
      fe_trace_printf(task ? "erreur de resolution task\n" : "erreur de resolution protected\n");
      if (!task && fe_semantics()) fe_report(FE_Erreur, 21, keyword, {"PROTECTED BODY", fe_name_text(keyword->name)});
    }
    fe_block_counter_add(1);
    if (!task) comp().level++;
  }
  return keyword;
}

fe_node* fe_unit_close(fe_node* unit, fe_node* last) {
  if (!comp().names.empty()) comp().names.pop_back();
  fe_set_end(unit, last);
  scope_close();
  if (unit->nature == N_OBJECT_PROTECTED_SPEC || unit->nature == N_TYPE_PROTECTED_SPEC) {
    if (comp().level > 0) comp().level--;
  }
  node_mark(unit, 2);
  return unit;
}

fe_node* fe_task_spec_end(fe_node* unit, fe_node* declarations, fe_node* private_declarations, fe_node* end_keyword,
                          fe_node* semicolon) {
  int pub = 2, priv = 3;
  if (unit->nature == N_TYPE_TASK_SPEC) pub = 3, priv = 4;
  else if (unit->nature == N_TYPE_PROTECTED_SPEC) pub = 3, priv = 4;
  unit->V.slot[pub].node = declarations;
  unit->V.slot[priv].node = private_declarations;
  node_set_parent(unit, declarations);
  node_set_parent(unit, private_declarations);
  if (end_keyword) unit->V.slot[0].sig->end_kw = end_keyword->begin;
  return fe_unit_close(unit, semicolon);
}

fe_node* fe_unit_discriminants(fe_node* unit, fe_node* discriminants) {
  if (unit->nature == N_TYPE_TASK_SPEC) unit->V.type_task_spec.discriminant = discriminants;
  else if (unit->nature == N_TYPE_PROTECTED_SPEC) unit->V.type_protected_spec.discriminant = discriminants;
  node_set_parent(unit, discriminants);
  return unit;
}

fe_node* fe_unit_is(fe_node* unit, fe_node* is_keyword) {
  if (t_signature* sig = fe_signature_of(unit)) sig->is_kw = is_keyword->begin;
  return unit;
}

fe_node* fe_task_body_end(fe_node* unit, fe_node* declarations, fe_node* begin_keyword, fe_node* statements,
                          fe_node* semicolon) {
  unit->V.task_body.decl_part = declarations;
  unit->V.task_body.body_part = statements;
  unit->V.task_body.exception_part = fe_handler_frame_pop();
  node_set_parent(unit, declarations);
  node_set_parent(unit, statements);
  node_set_parent(unit, unit->V.task_body.exception_part);
  t_signature* sig = unit->V.task_body.sig;
  if (begin_keyword) sig->begin_kw = begin_keyword->begin;
  if (semicolon) sig->end_kw = semicolon->begin;
  fe_block_counter_add(-1);
  return fe_unit_close(unit, semicolon);
}

fe_node* fe_protected_body_end(fe_node* unit, fe_node* items, fe_node* semicolon) {
  unit->V.protected_body.body_part = items;
  node_set_parent(unit, items);
  fe_block_counter_add(-1);
  if (comp().level > 0) comp().level--;
  return fe_unit_close(unit, semicolon);
}

fe_node* fe_unit_stub(fe_node* unit, fe_node* semicolon) {
  bool task = unit->nature == N_TASK_BODY;
  fe_node* declaration = task ? unit->V.task_body.spec_task : unit->V.protected_body.prot_spec;
  fe_block_counter_add(-1);
  if (!task && comp().level > 0) comp().level--;
  if (!comp().names.empty()) comp().names.pop_back();
  scope_close();
  t_signature* sig = unit->V.slot[0].sig;
  unit->nature = task ? N_SEPARATE_TASK : N_SEPARATE_PROTECTED;
  std::memset(&unit->V, 0, sizeof unit->V);
  unit->V.separate_stub.sig = sig;
  unit->V.separate_stub.spec = declaration;
  if (declaration) {
    int slot = declaration->nature == N_OBJECT_TASK_SPEC || declaration->nature == N_OBJECT_PROTECTED_SPEC ? 4 : 5;
    declaration->V.slot[slot].node = unit;
  }
  fe_set_end(unit, semicolon);
  node_mark(unit, 2);
  return unit;
}

// --- Entries -----------------------------------------------------------------

namespace {

// The parameters of an entry or accept: resolved, counted and entered in
// the entry's scope.
void entry_parameters(fe_node* params) {
  fe_resolve_parameters(params, nullptr, nullptr);
  for (fe_node* p = params; p; p = p->next) {
    fe_node* next = p->next;
    p->next = nullptr;
    if (!(p->in_scope & 1)) scope_add(p, 0);
    p->next = next;
  }
}

// The parameters of an accept statement or entry body: the names inside
// denote the parameters of the entry's declaration when there is one with
// as many parameters, else the ones written here.
void completing_entry_parameters(fe_node* params, fe_node* entry_decl) {
  if (!fe_semantics() || !entry_decl || entry_decl->nature != N_ENTRY_DECLARATION) {
    entry_parameters(params);
    return;
  }
  fe_resolve_parameters(params, nullptr, nullptr);
  fe_node* declared = entry_decl->V.entry_declaration.parametres;
  int written_count = 0, declared_count = 0;
  for (fe_node* p = params; p; p = p->next) ++written_count;
  for (fe_node* p = declared; p; p = p->next) ++declared_count;
  if (written_count != declared_count) {
    entry_parameters(params);
    return;
  }
  // Each accept statement of the entry sees the same declarations.
  for (fe_node* p = declared; p; p = p->next) scope_add_in(scope_current(), p, 0);
}

}  // namespace

fe_node* fe_discrete_range(fe_node* range) {
  if (!range || !fe_semantics()) return range;
  fe_node* r = range;
  if (r->nature == N_RANGE) {
    fe_node* solved = best_solution(any_type_marker(), resolve_range_pair(r));
    if (solved && solved->nature == N_MULTI_SOL) solved = nth_solution(solved, 0);
    if (solved) r = solved;
  } else if (r->nature != N_SUBTYPE) {
    fe_node* t = resolve_type_mark(r);
    if (t) r = t;
  }
  return fe_single(r);
}


fe_node* fe_entry_head(fe_node* keyword, fe_node* identifier) {
  identifier->nature = N_ENTRY_DECLARATION;
  std::memset(&identifier->V, 0, sizeof identifier->V);
  identifier->V.entry_declaration.sig = fe_new_signature(identifier);
  identifier->V.entry_declaration.sig->begin_name = identifier->begin;
  identifier->V.entry_declaration.sig->end_name = identifier->end;
  identifier->name_pos = identifier->begin;
  identifier->begin = keyword->begin;
  node_free(&keyword);
  scope_create(identifier);
  identifier->V.entry_declaration.scope = scope_current();
  return identifier;
}

fe_node* fe_entry_declaration(fe_node* entry, fe_node* family, fe_node* params, fe_node* semicolon) {
  v_entry_declaration& e = entry->V.entry_declaration;
  e.subtype_def = fe_discrete_range(family);
  if (e.subtype_def) e.subtype_def->parent = entry;
  e.parametres = params;
  fe_resolve_parameters(params, nullptr, nullptr);
  node_set_parent(entry, params);
  fe_set_end(entry, semicolon);
  if (scope_current() == e.scope) scope_close();
  if (semicolon) {
    e.signature = semicolon;
    if (fe_semantics()) make_signature(semicolon, entry, 0);
  }
  if (fe_semantics() || true) {
    fe_node* next = entry->next;
    entry->next = nullptr;
    scope_add(entry, 2);
    entry->next = next;
  }
  node_mark(entry, 2);
  return entry;
}

fe_node* fe_entry_body_head(fe_node* entry, fe_node* index, fe_node* index_range, fe_node* params) {
  FeScope* scope = entry->V.entry_declaration.scope;
  t_signature* sig = entry->V.entry_declaration.sig;
  entry->nature = N_ENTRY_BODY;
  std::memset(&entry->V, 0, sizeof entry->V);
  v_entry_body& b = entry->V.entry_body;
  b.sig = sig;
  b.scope = scope;
  if (index) {
    index->nature = N_PARAM_SPEC;
    std::memset(&index->V, 0, sizeof index->V);
    fe_node* r = fe_discrete_range(index_range);
    index->V.param_spec.type = r;
    index->type = fe_semantics() ? fe_subtype_of(r) : nullptr;
    b.entry_index_ident = index;
    b.entry_index_subtype = r;
    index->parent = entry;
    if (r) r->parent = entry;
    index->next = nullptr;
    scope_add(index, 0);
  }
  b.parametres = params;
  if (fe_semantics()) {
    FeScope* enclosing = scope ? scope->up : nullptr;
    // The declaration stands in the protected unit's specification.
    for (FeScope* s = enclosing; s && !b.entry_decl; s = s == enclosing ? enclosing->continuation : nullptr) {
      ScopeCursor cursor;
      for (fe_node* d = scope_lookup(s, entry, &cursor); d; d = scope_lookup_next(entry->name, &cursor))
        if (d->nature == N_ENTRY_DECLARATION) {
          b.entry_decl = d;
          break;
        }
    }
    if (b.entry_decl) b.entry_decl->V.entry_declaration.entry_body = entry;
  }
  completing_entry_parameters(params, b.entry_decl);
  node_set_parent(entry, params);
  push_return(entry);
  return entry;
}

fe_node* fe_entry_barrier(fe_node* entry, fe_node* condition) {
  fe_node* c = condition;
  if (fe_semantics()) c = fe_solve_value(condition, std_boolean_type());
  entry->V.entry_body.entry_barrier_condition = fe_single(c);
  if (c) entry->V.entry_body.entry_barrier_condition->parent = entry;
  return entry;
}

fe_node* fe_entry_body_end(fe_node* entry, fe_node* declarations, fe_node* begin_keyword, fe_node* statements,
                           fe_node* semicolon) {
  v_entry_body& b = entry->V.entry_body;
  b.declaration = declarations;
  b.statements = statements;
  if (begin_keyword) {
    b.exceptions = fe_handler_frame_pop();
    b.sig->begin_kw = begin_keyword->begin;
  }
  node_set_parent(entry, declarations);
  node_set_parent(entry, statements);
  node_set_parent(entry, b.exceptions);
  pop_return(entry);
  if (scope_current() == b.scope) scope_close();
  fe_set_end(entry, semicolon);
  if (semicolon) b.sig->end_kw = semicolon->begin;
  node_mark(entry, 2);
  return entry;
}

fe_node* fe_accept_head(fe_node* keyword, fe_node* identifier, fe_node* indexes, fe_node* params) {
  keyword->nature = N_ENTRY_ACCEPT;
  std::memset(&keyword->V, 0, sizeof keyword->V);
  v_entry_accept& a = keyword->V.entry_accept;
  a.sig = fe_new_signature(keyword);
  keyword->name = identifier->name;
  keyword->name_pos = identifier->begin;
  a.sig->begin_name = identifier->begin;
  a.sig->end_name = identifier->end;
  keyword->end = identifier->end;
  fe_node* entry = nullptr;
  if (fe_semantics()) {
    fe_node* found = search_name(identifier, true, nullptr, 0, 1);
    if (found && found->nature == N_MULTI_SOL) found = nth_solution(found, 0);
    entry = found;
  }
  a.entry_decl = entry;
  fe_node* index_type = entry && entry->nature == N_ENTRY_DECLARATION ? entry->V.entry_declaration.subtype_def : nullptr;
  fe_node* list = nullptr;
  for (fe_node* x = indexes; x;) {
    fe_node* next = x->next;
    x->next = nullptr;
    fe_node* v = x;
    if (fe_semantics()) v = fe_solve_value(x, index_type ? fe_subtype_of(index_type) : nullptr);
    list = node_list_append(list, fe_single(v));
    x = next;
  }
  a.entry_index = list;
  node_set_parent(keyword, list);
  scope_create(keyword);
  a.scope = scope_current();
  a.parametres = params;
  completing_entry_parameters(params, entry);
  node_set_parent(keyword, params);
  node_free(&identifier);
  push_return(keyword);
  return keyword;
}

fe_node* fe_accept_end(fe_node* accept, fe_node* do_keyword, fe_node* statements, fe_node* semicolon) {
  v_entry_accept& a = accept->V.entry_accept;
  a.statements = statements;
  if (do_keyword) {
    a.exceptions = fe_handler_frame_pop();
    a.sig->begin_kw = do_keyword->begin;
  }
  node_set_parent(accept, statements);
  node_set_parent(accept, a.exceptions);
  pop_return(accept);
  if (scope_current() == a.scope) scope_close();
  fe_set_end(accept, semicolon);
  if (semicolon) a.sig->end_kw = semicolon->begin;
  return accept;
}

