// The grammar's actions for compilation units, context clauses, subunits,
// subprogram and package units, names, literals and aggregates.
#include "analysis/ada/actions.h"

#include "analysis/ada/scan.h"

#include <cstring>

#include <string>
#include <vector>

namespace {

struct Open {
  fe_node* unit;
  std::string full_name;
};

struct Level {
  std::vector<Open> units;
  std::vector<std::string> separate_parents;
};

std::vector<Level>& levels() {
  static std::vector<Level> l(1);
  return l;
}

Level& level() { return levels().back(); }

std::string upper(std::string s) {
  for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string last_component(const std::string& dotted) {
  std::size_t dot = dotted.rfind('.');
  return dot == std::string::npos ? dotted : dotted.substr(dot + 1);
}

// The registry name of a unit closing at library level.
std::string library_name(const std::string& name) {
  const auto& parents = level().separate_parents;
  return parents.empty() ? upper(name) : upper(parents.back()) + "." + upper(last_component(name));
}

void set_end(fe_node* node, fe_node* last) {
  if (node && last) node->end = last->end;
}

bool at_library_level() { return level().units.size() == 1; }

void register_unit(fe_node* unit, const std::string& full, int which) {
  t_signature* sig = fe_signature_of(unit);
  std::string name = library_name(full);
  if (sig) sig->library_unit_name = fe_name_intern(name);
  if (level().separate_parents.empty()) unit_set_node(name, which, unit, true);
}

}  // namespace

int fe_generic_level() { return 0; }

fe_node* fe_append(fe_node* list, fe_node* node) { return node_list_append(list, node); }

void fe_loaded_begin() { levels().emplace_back(); }

fe_node* fe_loaded_end(fe_node*, fe_node* compilation) {
  if (levels().size() > 1) levels().pop_back();
  fe_continue_loading();
  node_mark(compilation, 2);
  return nullptr;
}

fe_node* fe_with_unit(fe_node* dotted) {
  fe_node* with = nullptr;
  fe_load_unit(fe_name_text(dotted->name), FE_LOAD_WITH, &with);
  return with;
}

fe_node* fe_make_use(fe_node* keyword, fe_node* names, int nature) {
  keyword->nature = nature;
  keyword->V.use.names = names;
  return keyword;
}

fe_node* fe_wrap_name(fe_node* chain) {
  if (!chain || !chain->next) return chain;
  fe_node* ref = node_new_lexical(chain->name, 0, chain->file, chain->begin.line, chain->begin.column,
                                  chain->begin.offset, 1);
  ref->nature = N_REFERENCE;
  ref->V.call.selecteur = chain;
  return ref;
}

fe_node* fe_set_unit_param(fe_node* unit, fe_node* private_keyword) {
  if (!unit) return nullptr;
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
  node_mark(unit, 2);
  return unit;
}

fe_node* fe_subunit_begin(fe_node* separate_keyword, fe_node* parent) {
  separate_keyword->name = parent->name;
  separate_keyword->work[0] = parent->begin.line;
  level().separate_parents.push_back(fe_name_text(parent->name));
  return separate_keyword;
}

fe_node* fe_subunit_end(fe_node* separate_node, fe_node* unit) {
  std::string parent = upper(fe_name_text(separate_node->name));
  if (!level().separate_parents.empty()) level().separate_parents.pop_back();
  if (!unit) return nullptr;
  t_signature* sig = fe_signature_of(unit);
  if (sig) {
    sig->separate_kw = separate_node->begin;
    if (FeUnit* p = unit_find(parent)) sig->parent_unit = p->body_node;
  }
  std::string name = parent + "." + upper(fe_name_text(unit->name));
  if (sig) sig->library_unit_name = fe_name_intern(name);
  unit_set_node(name, 0, unit, true);
  node_mark(unit, 2);
  return unit;
}

fe_node* fe_make_pragma(fe_node* keyword, fe_node* name, fe_node* args, fe_node* semicolon) {
  keyword->nature = N_PRAGMA;
  keyword->name = name->name;
  keyword->V.pragma.args = args;
  set_end(keyword, semicolon);
  return keyword;
}

fe_node* fe_dotted(fe_node* prefix, fe_node* selector) {
  prefix->name = fe_name_intern(std::string(fe_name_text(prefix->name)) + "." + fe_name_text(selector->name));
  prefix->end = selector->end;
  return prefix;
}

fe_node* fe_operator_symbol(fe_node* string) {
  string->nature = N_STRING_VALUE;
  string->name = fe_name_intern(upper(fe_name_text(string->name)));
  return string;
}

fe_node* fe_select(fe_node* prefix, fe_node*, fe_node* selector) { return node_list_append(prefix, selector); }

fe_node* fe_suffix(fe_node* prefix, fe_node* aggregate) { return node_list_append(prefix, aggregate); }

fe_node* fe_attribute(fe_node* prefix, fe_node*, fe_node* designator) {
  designator->nature = N_ATTRIBUTE;
  std::memset(&designator->V, 0, sizeof designator->V);
  designator->V.attrib.left = prefix;
  designator->V.attrib.att_index = -1;
  designator->begin = prefix->begin;
  return designator;
}

fe_node* fe_qualified(fe_node* prefix, fe_node* tick, fe_node* aggregate) {
  tick->nature = N_QUALIFIED;
  tick->V.slot[0].node = prefix;
  tick->V.slot[1].node = aggregate;
  tick->begin = prefix->begin;
  tick->end = aggregate->end;
  return tick;
}

fe_node* fe_aggregate(fe_node* open, fe_node* associations, fe_node* ancestor, fe_node* close) {
  open->nature = N_AGGREGATE;
  std::memset(&open->V, 0, sizeof open->V);
  open->V.aggregate.assoc_list = associations;
  open->V.aggregate.expression = ancestor;
  node_set_parent(open, associations);
  set_end(open, close);
  return open;
}

fe_node* fe_assoc(fe_node* choices, fe_node* value) {
  if (!value) return nullptr;
  if (value->nature == N_ASSOC) return value;
  fe_node* assoc = node_new_lexical(nullptr, 0, value->file, value->begin.line, value->begin.column,
                                    value->begin.offset, 1);
  assoc->nature = N_ASSOC;
  assoc->consumed = true;
  assoc->end = value->end;
  assoc->V.assoc.choice_list = choices;
  assoc->V.assoc.expression = value;
  if (choices) assoc->begin = choices->begin;
  value->parent = assoc;
  return assoc;
}

fe_node* fe_unit_open(fe_node* keyword, fe_node* name, int nature) {
  std::string full = fe_name_text(name->name);
  keyword->nature = nature;
  std::memset(&keyword->V, 0, sizeof keyword->V);
  keyword->name = fe_name_intern(nature == N_SPGM_SPEC && !full.empty() && full[0] == '"' ? full : last_component(full));
  keyword->V.slot[0].sig = fe_new_signature(keyword);
  keyword->V.slot[0].sig->begin_name = name->begin;
  keyword->V.slot[0].sig->end_name = name->end;
  keyword->end = name->end;
  level().units.push_back({keyword, full});
  return keyword;
}

fe_node* fe_unit_close(fe_node* unit, fe_node* last) {
  set_end(unit, last);
  if (!level().units.empty()) level().units.pop_back();
  return unit;
}

fe_node* fe_spgm_spec(fe_node* spec, fe_node* params, fe_node* result, int lookahead) {
  spec->V.spgm_spec.formal_parameters = params;
  spec->V.spgm_spec.type_return = result;
  if (result) spec->V.spgm_spec.flags |= 1;
  long count = 0, mandatory = 0;
  for (fe_node* p = params; p; p = p->next) {
    count++;
    if (!p->V.param_spec.default_value) mandatory++;
  }
  spec->V.spgm_spec.max_param = count;
  spec->V.spgm_spec.min_param = mandatory;
  node_set_parent(spec, params);
  if (at_library_level() && level().separate_parents.empty()) {
    const std::string& full = level().units.back().full_name;
    if (full.find('.') != std::string::npos) {
      if (lookahead == 315 || lookahead == ';' || lookahead == 335) fe_load_unit(full, FE_LOAD_PACKAGE, nullptr);
    } else if (lookahead == 315) {
      fe_load_spec_if_elsewhere(full);
    }
  }
  return spec;
}

fe_node* fe_params(fe_node* identifiers, fe_node* mode, fe_node* type, fe_node* default_value) {
  long m = mode ? mode->work[0] : 0;
  for (fe_node* p = identifiers; p; p = p->next) {
    p->nature = N_PARAM_SPEC;
    std::memset(&p->V, 0, sizeof p->V);
    p->V.param_spec.type = type;
    p->V.param_spec.default_value = default_value;
    p->V.param_spec.mode = m;
    p->V.param_spec.mode_present = mode ? 1 : 0;
  }
  return identifiers;
}

fe_node* fe_spgm_close(fe_node* spec, int nature, fe_node* other, fe_node*, fe_node* last) {
  std::string full = level().units.empty() ? std::string() : level().units.back().full_name;
  bool library = at_library_level();
  fe_unit_close(spec, last);
  if (nature != N_SPGM_SPEC) spec->nature = nature;
  if (nature == N_SPGM_SPEC_RENAMES) spec->V.spgm_spec.body_spgm = other;
  if (nature == N_GEN_SPGM_INST) {
    t_signature* sig = spec->V.slot[0].sig;
    fe_node* params = spec->V.spgm_spec.formal_parameters;
    std::memset(&spec->V, 0, sizeof spec->V);
    spec->V.gen_inst.sig = sig;
    spec->V.gen_inst.model = other;
    (void)params;
  }
  if (nature == N_SEPARATE_SPGM_BODY) return spec;
  if (library) register_unit(spec, full, 1);
  return spec;
}

fe_node* fe_spgm_body(fe_node* spec, fe_node* is_keyword, fe_node* declarations, fe_node* begin_keyword,
                      fe_node* statements, fe_node* last) {
  std::string full = level().units.empty() ? std::string() : level().units.back().full_name;
  bool library = at_library_level();
  fe_unit_close(spec, last);
  fe_node* body = node_new_lexical(spec->name, 0, spec->file, spec->begin.line, spec->begin.column, spec->begin.offset, 1);
  body->nature = N_SPGM_BODY;
  body->consumed = true;
  body->end = last ? last->end : spec->end;
  body->V.spgm_body.sig = fe_new_signature(body);
  body->V.spgm_body.sig->is_kw = is_keyword->begin;
  if (begin_keyword) body->V.spgm_body.sig->begin_kw = begin_keyword->begin;
  body->V.spgm_body.sig->begin_name = spec->V.slot[0].sig->begin_name;
  body->V.spgm_body.specif = spec;
  body->V.spgm_body.parameters = spec->V.spgm_spec.formal_parameters;
  body->V.spgm_body.declaration = declarations;
  body->V.spgm_body.statements = statements;
  node_set_parent(body, declarations);
  spec->parent = body;
  if (library) {
    std::string name = library_name(full);
    FeUnit* u = unit_find(name);
    if (level().separate_parents.empty() && (!u || !u->spec_node)) {
      spec->V.spgm_spec.flags |= 64;
      register_unit(spec, full, 1);
    }
    register_unit(body, full, 0);
  }
  return body;
}

fe_node* fe_package_head(fe_node* keyword, fe_node* name, int nature) {
  fe_node* unit = fe_unit_open(keyword, name, nature);
  if (at_library_level() && level().separate_parents.empty()) {
    std::string full = fe_name_text(name->name);
    if (nature == N_PKG_BODY) fe_load_spec_if_elsewhere(full);
    else if (full.find('.') != std::string::npos) fe_load_unit(full, FE_LOAD_PACKAGE, nullptr);
  }
  return unit;
}

fe_node* fe_package_close(fe_node* unit, int nature, fe_node* part1, fe_node* part2, fe_node*, fe_node* last) {
  std::string full = level().units.empty() ? std::string() : level().units.back().full_name;
  bool library = at_library_level();
  fe_unit_close(unit, last);
  t_signature* sig = unit->V.slot[0].sig;
  unit->nature = nature;
  switch (nature) {
    case N_PKG_SPEC: case N_GEN_PKG:
      unit->V.pkg_spec.public_part = part1;
      unit->V.pkg_spec.private_part = part2;
      node_set_parent(unit, part1);
      node_set_parent(unit, part2);
      break;
    case N_PKG_BODY:
      unit->V.pkg_body.decl_part = part1;
      unit->V.pkg_body.body_part = part2;
      node_set_parent(unit, part1);
      if (FeUnit* u = unit_find(library_name(full))) unit->V.pkg_body.spec_pkg = u->spec_node;
      break;
    case N_GEN_PKG_INST:
      unit->V.gen_inst.model = part1;
      break;
    case N_PKG_RENAMES: case N_GEN_PKG_RENAMES:
      unit->V.unit_renames.original = part1;
      break;
    default:
      return unit;
  }
  if (sig && last) sig->end_kw = last->begin;
  if (library) register_unit(unit, full, nature == N_PKG_BODY ? 0 : 1);
  return unit;
}
