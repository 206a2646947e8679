// Visible and full names of entities: the shortest dotted name that denotes
// an entity from a place, and the full expanded name.
#include "analysis/ada/sem.h"

#include "analysis/ada/fe.h"

#include <string>
#include <vector>

namespace {

fe_node* unit_parent(fe_node* node) {
  t_signature* sig = fe_signature_of(node);
  if (sig && sig->parent_unit) return sig->parent_unit;
  return node->parent;
}

// The entity a declaration node stands for when it is named.
fe_node* named_entity(fe_node* entity) {
  fe_node* e = entity;
  if (e && e->nature == N_ATTRIBUTE && e->V.attrib.att_nature == 3) e = get_object(e->V.attrib.left);
  if (e && e->nature == N_SIGNATURE) e = e->V.signature.object;
  return e;
}

// The scopes seen from a context, innermost first.
std::vector<FeScope*> scopes_from(fe_node* context) {
  std::vector<FeScope*> out;
  FeScope* start = context ? get_sub_scope(context) : scope_search_start();
  for (FeScope* s = start; s; s = s->up) {
    for (FeScope* c = s; c; c = c->continuation) {
      out.push_back(c);
      if (c->continuation == s) break;
    }
  }
  if (scope_library()) out.push_back(scope_library());
  return out;
}

}  // namespace

fe_node* search_from_context(fe_node* context, fe_node* chain) {
  if (!chain) return nullptr;
  fe_node* result = nullptr;
  for (FeScope* s : scopes_from(context)) {
    std::vector<fe_node*> found = scope_homonyms(s, chain->name);
    if (found.empty()) continue;
    for (fe_node* d : found) result = add_solution(result, d, 0);
    bool overloadable = false;
    for (fe_node* d : found)
      if (d->nature == N_SPGM_SPEC || d->nature == N_CST_ENUM || d->nature == N_SPGM_SPEC_RENAMES ||
          d->nature == N_GEN_SPGM_INST || d->nature == N_ENTRY_DECLARATION)
        overloadable = true;
    if (!overloadable) break;
  }
  return result;
}

bool fe_visible_name(fe_node* entity, fe_node* context, std::string& out, fe_name** library_unit) {
  out.clear();
  if (library_unit) *library_unit = nullptr;
  fe_node* e = named_entity(entity);
  if (!e) return true;
  if (fe_fqn_switch()) {
    out = fe_full_name(e);
    return true;
  }
  std::vector<std::string> path;
  fe_name* remembered = nullptr;
  bool found = false;
  fe_node* node = e;
  for (int guard = 0; node && guard < 1000 && !found; ++guard) {
    if (node->nature == N_SUBTYPE && !node->name) node = get_object(node->V.subtype.type_parent);
    if (!node) break;
    t_signature* sig = fe_signature_of(node);
    if (sig && sig->library_unit_name && !remembered) remembered = sig->library_unit_name;
    if (node->nature == N_PARAM_SPEC) {
      found = true;
    } else if (node->name) {
      fe_node* token = node_new_lexical(node->name, 354, nullptr, 0, 1, 1, 1);
      fe_node* seen = search_from_context(context, token);
      if (seen && seen->nature != N_MULTI_SOL) {
        if (seen == node || (seen->nature == N_TYPEINC && seen->V.type.p12.node == e)) found = true;
      }
      node_free(&token);
    }
    if (sig && sig->library_unit_name && !found && !unit_parent(node)) {
      path.insert(path.begin(), fe_name_text(sig->library_unit_name));
      node = nullptr;
      break;
    }
    path.insert(path.begin(), fe_name_text(node->name));
    if (found) break;
    node = unit_parent(node);
  }
  if (!found && library_unit) *library_unit = remembered;
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (i) out += ".";
    out += path[i];
  }
  return true;
}

std::string fe_full_name(fe_node* entity) {
  fe_node* e = named_entity(entity);
  if (!e || !e->name) return std::string();
  t_signature* sig = fe_signature_of(e);
  if (sig && sig->library_unit_name) return fe_name_text(sig->library_unit_name);
  fe_node* parent = e->nature == N_CST_ENUM && e->V.cst_enum.type_return ? e->V.cst_enum.type_return->parent
                                                                         : unit_parent(e);
  std::string prefix;
  for (fe_node* p = parent; p; p = p->parent) {
    if (p->name && (fe_signature_of(p) || p->nature == N_TYPE || p->nature == N_TYPEINC)) {
      prefix = fe_full_name(p);
      break;
    }
  }
  return prefix.empty() ? std::string(fe_name_text(e->name)) : prefix + "." + fe_name_text(e->name);
}
