// Overload resolution: the interpretations of a name through the scopes,
// use clauses and use type clauses, their reference chains and solution
// sets, the operator search and the choice by expected type.
#include "analysis/ada/sem.h"

#include "analysis/ada/actions.h"
#include "analysis/ada/fe.h"
#include "analysis/ada/messages.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

int search_generation = 0;

// One component of a name under interpretation.
struct Component {
  const Component* prev = nullptr;
  fe_node* token = nullptr;
  fe_node* decl = nullptr;
  // The type of the component's value, or the declaration a selection
  // looks into (a package, a type denoted as such).
  fe_node* entity = nullptr;
  bool denotes_type = false;
  fe_node* family = nullptr;
  int nature = N_REFERENCE;
  FeScope* found_in = nullptr;
  fe_node* args = nullptr;
  fe_node* dispatch = nullptr;
  bool implicit_deref = false;
};

struct Search {
  fe_node* result = nullptr;
  bool stop = false;
  bool stop_after_first = false;
  int mode = 1;
  int kind = 0;
  fe_node* profile = nullptr;
  int generation = 0;
  std::set<std::vector<const fe_node*>> seen;
};

bool is_spec_like(const fe_node* n) {
  return n && (n->nature == N_SPGM_SPEC || n->nature == N_SPGM_SPEC_RENAMES || n->nature == N_GENERIC_SUBROUTINE_PARAM ||
               n->nature == N_GEN_SPGM);
}

bool is_overloadable(const fe_node* n) {
  return n && (is_spec_like(n) || n->nature == N_ENTRY_DECLARATION || n->nature == N_GEN_SPGM_INST ||
               n->nature == N_CST_ENUM);
}

bool is_type_decl(const fe_node* n) {
  return n && (n->nature == N_TYPE || n->nature == N_TYPEINC || n->nature == N_SUBTYPE || n->nature == N_GENERIC_TYPE ||
               n->nature == N_INST_TYPE || n->nature == N_TYPE_TASK_SPEC || n->nature == N_TYPE_PROTECTED_SPEC);
}

bool is_value_decl(const fe_node* n) {
  return n && (n->nature == N_OBJECT || n->nature == N_PARAM_SPEC || n->nature == N_OBJECT_RENAMES ||
               n->nature == N_FOR_IND || n->nature == N_NAMED_NUMBER || n->nature == N_OBJECT_TASK_SPEC ||
               n->nature == N_OBJECT_PROTECTED_SPEC || n->nature == N_INIT);
}

long& mark_of(fe_node* n) {
  return n->nature == N_CST_ENUM ? n->V.cst_enum.search_mark : n->V.spgm_spec.search_mark;
}

bool marked(fe_node* n, int generation) { return (is_spec_like(n) || n->nature == N_CST_ENUM) && mark_of(n) == generation; }

void set_mark(fe_node* n, int generation) {
  if (is_spec_like(n) || n->nature == N_CST_ENUM) mark_of(n) = generation;
}

bool is_name_token(const fe_node* t) {
  return t && (t->nature == N_LEXICAL || t->nature == N_CHOICE || t->nature == N_STRING_VALUE) &&
         (t->V.lex.token == 354 || t->V.lex.token == 353 || t->V.lex.token == 356 || t->nature == N_CHOICE ||
          t->nature == N_STRING_VALUE);
}

bool is_all_token(const fe_node* t) { return t && t->nature == N_LEXICAL && t->V.lex.token == 289; }

// The text of a name for messages.
std::string name_text(fe_node* first) {
  std::string text;
  for (fe_node* t = first; t; t = t->next) {
    if (t->nature == N_AGGREGATE) continue;
    if (!t->name) continue;
    if (!text.empty()) text += t->nature == N_ATTRIBUTE ? "'" : ".";
    text += fe_name_text(t->name);
  }
  return text;
}

// The type of a value declaration.
fe_node* value_type(fe_node* decl) { return fe_subtype_of(decl); }

// The result subtype of something callable.
fe_node* result_of(fe_node* decl) {
  if (!decl) return nullptr;
  // A formal result type stands for its actual in the instances in force.
  if (is_spec_like(decl))
    return decl->V.spgm_spec.type_return ? instantiate_type(fe_subtype_of(decl->V.spgm_spec.type_return)) : nullptr;
  if (decl->nature == N_GEN_SPGM_INST) {
    fe_node* model = get_object(decl->V.gen_spgm_inst.model);
    if (!model || !is_spec_like(model)) return nullptr;
    int depth = instance_depth();
    enter_instance(decl);
    fe_node* result = result_of(model);
    release_instance(depth);
    return result;
  }
  if (decl->nature == N_CST_ENUM) return decl->V.cst_enum.type_return;
  return nullptr;
}

bool is_function(fe_node* decl) {
  if (is_spec_like(decl)) return decl->V.spgm_spec.type_return != nullptr;
  if (decl && decl->nature == N_GEN_SPGM_INST) return result_of(decl) != nullptr;
  return false;
}

fe_node* follow_type(fe_node* t) {
  fe_node* x = t;
  if (x && x->nature == N_SUBTYPE) x = fe_base_type_of(x);
  if (x && x->nature == N_INST_TYPE) x = x->V.inst_type.model;
  if (x && x->nature == N_TYPEINC && x->V.type.p12.node) x = fe_base_type_of(x);
  return x;
}

int access_kind(fe_node* type) {
  fe_node* t = follow_type(type);
  for (int guard = 0; t && guard < 50; ++guard) {
    if (t->nature != N_TYPE && t->nature != N_GENERIC_TYPE) return 0;
    int tn = type_nature(t);
    if (tn == TN_ACCESS || tn == TN_G_ACCESS) return 1;
    if (tn == TN_ACCESS_SUBPRG || tn == TN_G_ACCESS_SPGM) return 2;
    if (tn == TN_DERIVED) t = follow_type(fe_base_type_of(t->V.type.p13.node));
    else return 0;
  }
  return 0;
}

bool is_array_type(fe_node* type) {
  fe_node* t = follow_type(type);
  for (int guard = 0; t && guard < 50; ++guard) {
    if (t->nature != N_TYPE && t->nature != N_GENERIC_TYPE) return false;
    int tn = type_nature(t);
    if (tn == TN_UNCONSTR_ARRAY || tn == TN_CONSTR_ARRAY || tn == TN_G_ARRAY) return true;
    if (tn == TN_DERIVED || tn == TN_G_DERIVED) t = follow_type(fe_base_type_of(t->V.type.p13.node));
    else return false;
  }
  return false;
}

fe_node* add_to(Search& s, fe_node* node, int fit) {
  s.result = add_solution(s.result, node, fit);
  s.stop = s.stop_after_first;
  return node;
}

void affine_uniq(Search& s, fe_node* token, bool inside, Component* prefix);

// Prepares a component once the declaration it denotes is known.
void prepare_component(Component& c) {
  fe_node* d = c.decl;
  if (!d) return;
  if (d->nature == N_WITH_UNIT) {
    fe_node* unit = get_object(d);
    if (unit) d = c.decl = unit;
  }
  if (d->nature == N_INST_TYPE) d = c.decl = fe_skip_inst_type(d);
  // What is selected in an instance is seen with the instance's actuals.
  enter_instance_of(d);
  switch (d->nature) {
    case N_REFERENCE: c.nature = N_USE_REFERENCE; break;
    case N_SPGM_SPEC: case N_SPGM_SPEC_RENAMES: case N_GENERIC_SUBROUTINE_PARAM: case N_GEN_SPGM_INST: case N_GEN_SPGM:
      c.nature = N_SPGM_CALL;
      break;
    case N_ENTRY_DECLARATION: case N_ENTRY_ACCEPT: c.nature = N_ENTRY_CALL; break;
    default: break;
  }
  if (is_type_decl(d)) {
    c.entity = d;
    c.denotes_type = true;
  } else if (is_value_decl(d)) {
    c.entity = value_type(d);
  } else if (d->nature == N_CST_ENUM) {
    c.entity = d->V.cst_enum.type_return;
  } else if (d->nature == N_PKG_SPEC || d->nature == N_GEN_PKG || d->nature == N_GEN_PKG_INST ||
             d->nature == N_PKG_RENAMES || d->nature == N_PKG_BODY || d->nature == N_GENERIC_PACKAGE_PARAM ||
             d->nature == N_LOOP || d->nature == N_LOOP_FOR || d->nature == N_LOOP_WHILE || d->nature == N_BLOCK ||
             d->nature == N_SPGM_BODY || d->nature == N_TASK_BODY || d->nature == N_ENTRY_ACCEPT ||
             d->nature == N_PROTECTED_BODY || d->nature == N_EXCEPTION || d->nature == N_EXCEPTION_RENAMES ||
             d->nature == N_LEXICAL) {
    c.entity = d;
  } else if (is_spec_like(d) || d->nature == N_GEN_SPGM_INST || d->nature == N_ENTRY_DECLARATION) {
    c.entity = d;
  } else if (d->nature == N_ATTRIBUTE) {
    c.entity = d->V.attrib.type_return;
  } else {
    fe_trace_printf("erreur j'ai pas pu matcher %s \n", fe_nature_name(d->nature));
    c.entity = d;
  }
}

// The declaration a component stands for, for the filters.
fe_node* filtered_declaration(fe_node* d) {
  if (d && d->nature == N_SPGM_BODY) return d->V.spgm_body.specif;
  return d;
}

fe_node* build_reference_chain(Search& s, const Component* last) {
  std::vector<const Component*> components;
  for (const Component* c = last; c; c = c->prev) components.push_back(c);
  fe_node* previous = nullptr;
  fe_node* node = nullptr;
  bool overloadable = false;
  const Component* first = components.back();
  for (auto it = components.rbegin(); it != components.rend(); ++it) {
    const Component* c = *it;
    fe_node* where = c->token ? c->token : (c->args ? c->args : (previous ? previous : first->token));
    fe_name* name = c->token && c->token->nature != N_AGGREGATE ? c->token->name : (c->decl ? c->decl->name : nullptr);
    node = node_new_at(c->nature, name, where);
    node->V.call.object = c->decl;
    node->V.call.param_association = c->args;
    node->V.call.family_idx = c->family;
    node->V.call.dispatch = c->dispatch;
    node->V.call.selecteur = previous;
    if (previous) previous->V.call.following = node;
    if (c->token && c->token->nature != N_AGGREGATE) {
      node->V.call.begin_name = c->token->begin;
      node->V.call.end_name = c->token->end;
      node->work[1] = reinterpret_cast<long>(c->token);
    } else if (c->args) {
      node->V.call.begin_name = c->args->begin;
      node->V.call.end_name = c->args->end;
    } else if (where) {
      node->V.call.begin_name = where->begin;
      node->V.call.end_name = where->end;
    }
    if (c->implicit_deref) node->V.call.flags |= CF_IMPLICIT_DEREF;
    if (c->nature == N_SPGM_CALL && c->decl && is_spec_like(c->decl) &&
        (c->decl->V.spgm_spec.flags & SF_RETURN_INCOMPLET_TYPE))
      node->V.call.flags |= CF_RETURN_INCOMPLET_TYPE;
    if (c->args) {
      node->end = c->args->end;
      if (c->nature == N_TYPE_CONV) {
        fe_node* a = c->args->nature == N_AGGREGATE ? c->args->V.aggregate.assoc_list : nullptr;
        if (a && a->nature == N_ASSOC && a->V.assoc.expression && a->V.assoc.expression->nature == N_MULTI_SOL) {
          fe_node* chosen = conversion_operand(c->entity, a->V.assoc.expression);
          if (chosen) a->V.assoc.expression = chosen;
        }
      }
    }
    node->type = c->denotes_type ? c->decl : instantiate_type(c->entity);
    if (c->nature == N_REFERENCE && c->decl && (c->decl->nature == N_PKG_SPEC || c->decl->nature == N_GEN_PKG ||
                                                c->decl->nature == N_GEN_PKG_INST || c->decl->nature == N_PKG_RENAMES ||
                                                c->decl->nature == N_EXCEPTION))
      node->type = nullptr;
    if (is_overloadable(c->decl)) overloadable = true;
    fe_var_note_reference(c->decl);
    previous = node;
  }
  // Every node of the chain begins where the name begins.
  if (first->token) {
    for (fe_node* n = node; n; n = n->V.call.selecteur)
      if (n->begin.line) n->begin = first->token->begin;
  }
  s.stop_after_first = !overloadable;
  node->note = 0;
  add_to(s, node, 0);
  return node;
}

void accept_interpretation(Search& s, Component* last) {
  fe_node* d = filtered_declaration(last->decl);
  switch (s.kind) {
    case 1:
      if (!d || d->nature != N_ENTRY_DECLARATION) return;
      break;
    case 6:
      if (d && !matching_spgm(d, s.profile)) return;
      break;
    case 11:
      if (!d || (d->nature != N_GEN_SPGM && d->nature != N_GEN_SPGM_RENAMES && d->nature != N_GEN_PKG &&
                 d->nature != N_GEN_PKG_RENAMES))
        return;
      break;
    case 12:
      if (d && (d->nature == N_PKG_SPEC || d->nature == N_PKG_BODY)) return;
      if (d && is_spec_like(d) && last->nature == N_SPGM_CALL && !last->args && d->V.spgm_spec.min_param > 0) return;
      break;
    default:
      break;
  }
  // The same interpretation reached twice (through a use clause, an
  // enclosing unit) is one solution.
  std::vector<const fe_node*> key;
  for (const Component* c = last; c; c = c->prev) {
    key.push_back(c->decl);
    key.push_back(reinterpret_cast<const fe_node*>(long(c->nature)));
    key.push_back(c->args);
  }
  if (!s.seen.insert(key).second) return;
  if (s.mode == 0) {
    s.stop_after_first = true;
    add_to(s, last->decl, 0);
  } else {
    build_reference_chain(s, last);
  }
  if (s.kind == 6) s.stop = true;
}

// Tries each declaration of a name in a selection scope as the next component.
void select_in(Search& s, FeScope* scope, fe_node* token, bool inside, Component* prefix) {
  if (!scope) return;
  ScopeCursor cursor;
  for (fe_node* d = scope_lookup(scope, token, &cursor); d && !s.stop; d = scope_lookup_next(token->name, &cursor)) {
    int depth = instance_depth();
    Component c;
    c.prev = prefix;
    c.token = token;
    c.decl = d;
    c.found_in = cursor.scope;
    prepare_component(c);
    affine_uniq(s, token->next, inside && scope_is_open_scope(scope), &c);
    release_instance(depth);
  }
}

// The scope a selected component looks into, for a prefix that denotes a
// value of a type or a type.
FeScope* type_selection_scope(fe_node* type) {
  fe_node* t = type;
  if (t && t->nature == N_SUBTYPE) t = fe_base_type_of(t);
  if (!t) return nullptr;
  return get_sub_scope(t);
}

bool unit_open(fe_node* decl) {
  if (is_spec_like(decl)) return decl->V.spgm_spec.open != 0;
  if (decl->nature == N_PKG_SPEC || decl->nature == N_GEN_PKG)
    return (decl->V.pkg_spec.is_private & 4) || scope_is_open_scope(decl->V.pkg_spec.scope);
  return false;
}

void interpret_value_with_list(Search& s, fe_node* token, Component* prefix, fe_node* type);

void interpret_call(Search& s, fe_node* token, Component* prefix, bool entry) {
  fe_node* decl = prefix->decl;
  fe_node* list = token;
  fe_node* dispatch = nullptr;
  // A call with this list as its arguments.
  if (check_call(decl, list, nullptr, &dispatch)) {
    Component c = *prefix;
    c.args = list;
    c.nature = entry ? N_ENTRY_CALL : N_SPGM_CALL;
    c.entity = result_of(decl);
    c.denotes_type = false;
    c.dispatch = dispatch;
    affine_uniq(s, token->next, false, &c);
  }
  if (s.stop) return;
  // A call without arguments whose result the list applies to.
  if (check_call(decl, nullptr, nullptr, &dispatch) && is_function(decl)) {
    Component c = *prefix;
    c.nature = entry ? N_ENTRY_CALL : N_SPGM_CALL;
    c.entity = result_of(decl);
    c.denotes_type = false;
    c.dispatch = dispatch;
    interpret_value_with_list(s, token, &c, c.entity);
  }
}

// An argument list applied to a value of a type: a call through an access
// to subprogram, a dereference, indexing or slicing.
void interpret_value_with_list(Search& s, fe_node* token, Component* prefix, fe_node* type) {
  int kind = access_kind(type);
  if (kind == 2) {
    fe_node* access = follow_type(type);
    if (check_call(access, token, nullptr, nullptr)) {
      Component c;
      c.prev = prefix;
      c.decl = nullptr;
      c.nature = N_ACCESS_CALL;
      c.args = token;
      c.implicit_deref = true;
      c.entity = fe_access_subprogram_result(access) ? fe_subtype_of(fe_access_subprogram_result(access)) : nullptr;
      affine_uniq(s, token->next, false, &c);
    }
    return;
  }
  if (kind == 1) {
    Component c;
    c.prev = prefix;
    c.nature = N_DEREF;
    c.implicit_deref = true;
    c.entity = fe_access_designated(follow_type(type));
    c.decl = nullptr;
    if (c.entity) interpret_value_with_list(s, token, &c, c.entity);
    return;
  }
  if (!is_array_type(type)) return;
  fe_node* list = token->V.aggregate.assoc_list;
  if (!index_list_fits(list, type)) return;
  Component c;
  c.prev = prefix;
  c.args = token;
  fe_node* first_value = list && list->nature == N_ASSOC ? list->V.assoc.expression : nullptr;
  bool slice = first_value && (first_value->nature == N_RANGE || is_range(first_value)) &&
               !(first_value->nature == N_REFERENCE && is_value_decl(first_value->V.call.object));
  if (first_value && first_value->nature == N_REFERENCE && first_value->V.call.object &&
      is_type_decl(first_value->V.call.object))
    slice = true;
  if (first_value && first_value->nature == N_ATTRIBUTE && first_value->V.attrib.att_nature == 4) slice = true;
  c.nature = slice ? N_ARRAY_SLICE : N_ARRAY_INDEX;
  c.entity = slice ? type : fe_subtype_of(fe_array_element_type(follow_type(type)));
  affine_uniq(s, token->next, false, &c);
}

void affine_uniq(Search& s, fe_node* token, bool inside, Component* prefix) {
  if (s.stop) return;
  int depth = instance_depth();
  if (!token) {
    accept_interpretation(s, prefix);
    release_instance(depth);
    return;
  }
  fe_node* decl = prefix->decl;
  if (!prefix->entity && !decl) {
    release_instance(depth);
    return;
  }
  if (is_all_token(token)) {
    fe_node* type = prefix->denotes_type ? nullptr : prefix->entity;
    int kind = type ? access_kind(type) : 0;
    if (decl && decl->nature == N_PARAM_SPEC && decl->V.param_spec.mode == 3) kind = 1;
    if (kind == 1) {
      Component c;
      c.prev = prefix;
      c.token = token;
      c.nature = N_DEREF;
      c.entity = decl && decl->nature == N_PARAM_SPEC && decl->V.param_spec.mode == 3
                     ? fe_base_type_of(decl->V.param_spec.type)
                     : fe_access_designated(follow_type(type));
      affine_uniq(s, token->next, false, &c);
    } else if (kind == 2) {
      fe_node* access = follow_type(type);
      Component c;
      c.prev = prefix;
      c.token = token;
      c.nature = N_ACCESS_CALL;
      fe_node* next = token->next;
      if (next && next->nature == N_AGGREGATE) {
        c.args = next;
        next = next->next;
      }
      c.entity = fe_access_subprogram_result(access) ? fe_subtype_of(fe_access_subprogram_result(access)) : nullptr;
      affine_uniq(s, next, false, &c);
    }
    release_instance(depth);
    return;
  }
  if (is_name_token(token)) {
    if (!decl) {
      // A component that stands for a value (an implicit dereference, an
      // indexing, a call) selects in its type.
      fe_node* type = prefix->entity;
      if (access_kind(type) == 1) {
        Component c;
        c.prev = prefix;
        c.nature = N_DEREF;
        c.implicit_deref = true;
        c.entity = fe_access_designated(follow_type(type));
        affine_uniq(s, token, false, &c);
      } else {
        select_in(s, type_selection_scope(type), token, false, prefix);
      }
      release_instance(depth);
      return;
    }
    // A single task or protected object: its entries and operations.
    if ((decl->nature == N_OBJECT_TASK_SPEC || decl->nature == N_OBJECT_PROTECTED_SPEC) && prefix->nature == N_REFERENCE) {
      select_in(s, get_sub_scope(decl), token, inside, prefix);
      release_instance(depth);
      return;
    }
    if (is_type_decl(decl) || is_value_decl(decl) || prefix->nature == N_SPGM_CALL || prefix->nature == N_ENTRY_CALL) {
      if (prefix->nature == N_SPGM_CALL && prefix->args == nullptr && is_spec_like(decl) && !prefix->denotes_type &&
          prefix->entity == decl) {
        // A subprogram name: an expanded name while it is open, else a call.
        if (unit_open(decl)) {
          select_in(s, get_sub_scope(decl), token, inside, prefix);
        } else if (check_call(decl, nullptr, nullptr, nullptr) && is_function(decl)) {
          Component c = *prefix;
          c.entity = result_of(decl);
          if (access_kind(c.entity) == 1) {
            Component d;
            d.prev = &c;
            d.nature = N_DEREF;
            d.implicit_deref = true;
            d.entity = fe_access_designated(follow_type(c.entity));
            select_in(s, type_selection_scope(d.entity), token, false, &d);
          } else {
            select_in(s, type_selection_scope(c.entity), token, false, &c);
          }
        }
        release_instance(depth);
        return;
      }
      fe_node* type = prefix->entity;
      if (!prefix->denotes_type && access_kind(type) == 1) {
        Component c;
        c.prev = prefix;
        c.nature = N_DEREF;
        c.implicit_deref = true;
        c.entity = fe_access_designated(follow_type(type));
        affine_uniq(s, token, false, &c);
      } else if (prefix->denotes_type && (decl->nature == N_TYPE_TASK_SPEC || decl->nature == N_TYPE_PROTECTED_SPEC)) {
        select_in(s, get_sub_scope(decl), token, inside, prefix);
      } else if (!prefix->denotes_type) {
        select_in(s, type_selection_scope(type), token, false, prefix);
      } else if (scope_is_open_scope(get_sub_scope(decl))) {
        select_in(s, get_sub_scope(decl), token, inside, prefix);
      }
      release_instance(depth);
      return;
    }
    switch (decl->nature) {
      case N_PKG_SPEC: case N_GEN_PKG: {
        FeScope* scope = decl->V.pkg_spec.scope;
        if (decl->V.pkg_spec.body_pkg && unit_open(decl)) scope = get_sub_scope(decl->V.pkg_spec.body_pkg);
        select_in(s, scope, token, inside, prefix);
        break;
      }
      case N_GEN_PKG_INST: case N_OBJECT_TASK_SPEC: case N_OBJECT_PROTECTED_SPEC: case N_PKG_RENAMES:
      case N_LOOP: case N_LOOP_FOR: case N_LOOP_WHILE: case N_BLOCK: case N_ENTRY_ACCEPT:
      case N_GENERIC_PACKAGE_PARAM:
        select_in(s, get_sub_scope(decl), token, inside, prefix);
        break;
      case N_SPGM_BODY: case N_PKG_BODY: case N_TASK_BODY: case N_PROTECTED_BODY:
        if (inside) select_in(s, get_sub_scope(decl), token, inside, prefix);
        break;
      case N_GEN_SPGM_INST:
        if (check_call(decl, nullptr, nullptr, nullptr)) {
          Component c = *prefix;
          c.entity = result_of(decl);
          select_in(s, type_selection_scope(c.entity), token, false, &c);
        }
        break;
      default:
        if (is_spec_like(decl)) {
          if (unit_open(decl)) select_in(s, get_sub_scope(decl), token, inside, prefix);
          else if (check_call(decl, nullptr, nullptr, nullptr) && is_function(decl)) {
            Component c = *prefix;
            c.entity = result_of(decl);
            select_in(s, type_selection_scope(c.entity), token, false, &c);
          }
          break;
        }
        fe_trace_printf("nature %s : %s ? %s\n", fe_nature_name(decl->nature), fe_name_text(decl->name),
                        fe_name_text(token->name));
        break;
    }
    release_instance(depth);
    return;
  }
  if (token->nature == N_AGGREGATE) {
    if (!decl) {
      interpret_value_with_list(s, token, prefix, prefix->entity);
      release_instance(depth);
      return;
    }
    if (prefix->denotes_type && prefix->args == nullptr) {
      Component c = *prefix;
      c.nature = N_TYPE_CONV;
      c.args = token;
      c.denotes_type = false;
      c.entity = decl->nature == N_TYPEINC && decl->V.type.p12.node ? decl->V.type.p12.node : decl;
      affine_uniq(s, token->next, false, &c);
    } else if (is_value_decl(decl) || (prefix->denotes_type && prefix->args)) {
      interpret_value_with_list(s, token, prefix, prefix->entity);
    } else if (is_spec_like(decl) || decl->nature == N_GEN_SPGM_INST) {
      if (decl->nature == N_GEN_SPGM && !unit_open(decl)) {
        fe_trace_printf("erreur appel d'un sous programme generique\n");
      } else if (prefix->nature == N_SPGM_CALL && prefix->entity == decl && !prefix->args) {
        interpret_call(s, token, prefix, false);
      } else {
        interpret_value_with_list(s, token, prefix, prefix->entity);
      }
    } else if (decl->nature == N_ENTRY_DECLARATION) {
      if (!decl->V.entry_declaration.subtype_def || prefix->family) {
        interpret_call(s, token, prefix, true);
      } else {
        Component c = *prefix;
        c.family = token;
        affine_uniq(s, token->next, false, &c);
      }
    } else if (decl->nature == N_CST_ENUM) {
      // An enumeration literal followed by a list is a value indexed or called.
    } else {
      fe_trace_printf("nature %s : ( )\n", fe_nature_name(decl->nature));
    }
    release_instance(depth);
    return;
  }
  if (token->nature == N_ATTRIBUTE) {
    fe_node* next = token->next;
    fe_node* args = next && next->nature == N_AGGREGATE ? next : nullptr;
    fe_node* t = controle_attrib(token, args);
    Component c;
    c.prev = prefix;
    c.token = token;
    c.decl = token;
    c.entity = t;
    affine_uniq(s, token->next, false, &c);
    release_instance(depth);
    return;
  }
  fe_trace_printf("token %s ?\n", fe_nature_name(token->nature));
  release_instance(depth);
}

// Tries one declaration found for the first token.
void try_first(Search& s, fe_node* first, fe_node* decl, FeScope* where, bool inside, fe_node* use_prefix) {
  Component use;
  Component c;
  if (use_prefix) {
    use.token = nullptr;
    use.decl = use_prefix;
    use.nature = N_USE_REFERENCE;
    use.entity = use_prefix;
    c.prev = &use;
    enter_instance_of(use_prefix);
  }
  c.token = first;
  c.decl = decl;
  c.found_in = where;
  prepare_component(c);
  affine_uniq(s, first->next, inside, &c);
}

// Walks the enclosing units of an expanded name that starts with an
// enclosing unit's name.
void search_expanded_unit_name(Search& s, fe_node* first, fe_node* owner, FeScope* where) {
  Component c;
  c.token = first;
  c.decl = owner;
  c.found_in = where;
  prepare_component(c);
  affine_uniq(s, first->next, true, &c);
}

// Tries the homonyms of one scope (and its continuations); returns true when
// a declaration that is not overloadable ended the walk.
bool try_scope(Search& s, FeScope* scope, fe_node* first, bool inside, fe_node* use_prefix) {
  ScopeCursor cursor;
  bool ended = false;
  for (fe_node* d = scope_lookup(scope, first, &cursor); d && !s.stop; d = scope_lookup_next(first->name, &cursor)) {
    if (marked(d, s.generation)) continue;
    fe_node* before = s.result;
    int depth = instance_depth();
    try_first(s, first, d, cursor.scope, inside, use_prefix);
    bool produced = s.result != before;
    bool unchanged_depth = instance_depth() == depth;
    release_instance(depth);
    if (is_spec_like(d)) {
      if (produced && (!use_prefix || (unchanged_depth && d->generic_level == 0))) set_mark(d, s.generation);
      continue;
    }
    if (d->nature == N_ENTRY_DECLARATION || d->nature == N_GEN_SPGM_INST) continue;
    if (d->nature == N_CST_ENUM) {
      if (produced) set_mark(d, s.generation);
      continue;
    }
    ended = true;
    if (s.result) s.stop = true;
    break;
  }
  return ended;
}

void report_not_found(fe_node* first, const std::string& text) {
  bool once = first->nature == N_LEXICAL || first->nature == N_CHOICE || first->nature == N_STRING_VALUE;
  if (once && first->V.lex.resolv_fail) return;
  if (first->nature == N_UNRESOLVED_CALL && first->V.unresolved_call.resolv_fail) return;
  fe_report(FE_Erreur, 20, first, {text});
  if (once) first->V.lex.resolv_fail = 1;
  if (first->nature == N_UNRESOLVED_CALL) first->V.unresolved_call.resolv_fail = 1;
}

// A call of an operator that exists only for a pseudo type: implicit and
// declared in no file.
bool is_pseudo_operator(const fe_node* call) {
  if (!call || !(call->nature >= N_OR && call->nature <= N_ABS)) return false;
  const fe_node* op = call->V.call.object;
  return op && op->nature == N_SPGM_SPEC && (op->V.spgm_spec.flags & SF_IMPLICIT) && !op->file;
}

// The declaration an interpretation denotes.
const fe_node* denotation(const fe_node* s) {
  for (int guard = 0; s && guard < 100; ++guard) {
    if (s->nature == N_PARENT) {
      s = s->V.parent_.expr;
      continue;
    }
    switch (s->nature) {
      case N_REFERENCE: case N_SPGM_CALL: case N_ENTRY_CALL: case N_TYPE_CONV: case N_USE_REFERENCE:
        return s->V.call.object ? s->V.call.object : s;
      default:
        if (s->nature >= N_OR && s->nature <= N_ABS) return s->V.call.object ? s->V.call.object : s;
        return s;
    }
  }
  return s;
}

bool of_root_numeric_type(fe_node* s) {
  fe_node* t = fe_base_type_of(s);
  return t && (t == internal_integer_type() || t == internal_float_type() || t == universal_integer_type() ||
               t == universal_float_type());
}

bool already_resolved(const fe_node* n) {
  if (!n) return false;
  switch (n->nature) {
    case N_REFERENCE: case N_INT_VALUE: case N_SPGM_CALL: case N_ENTRY_CALL: case N_MULTI_SOL: case N_DEREF:
    case N_ACCESS_CALL: case N_ARRAY_INDEX: case N_TYPE_CONV: case N_USE_REFERENCE: case N_ARRAY_SLICE:
      return true;
    default:
      return n->nature >= N_OR && n->nature <= N_ABS;
  }
}

}  // namespace

int next_search_generation() { return ++search_generation; }

fe_node* add_solution(fe_node* set, fe_node* node, int fit) {
  if (!node) return set;
  if (node->nature == N_REFERENCE) node->note = std::uint8_t(fit);
  if (!set) return node;
  if (set->nature != N_MULTI_SOL) {
    fe_node* multi = node_new_at(N_MULTI_SOL, set->name, set);
    multi->end = set->end;
    Cell* a = cell_push(nullptr, set);
    Cell* b = cell_push(nullptr, node);
    a->next = b;
    multi->V.multi_sol.solutions = a;
    multi->V.multi_sol.tail = b;
    multi->V.multi_sol.count = 2;
    return multi;
  }
  Cell* c = cell_push(nullptr, node);
  if (set->V.multi_sol.tail) set->V.multi_sol.tail->next = c;
  else set->V.multi_sol.solutions = c;
  set->V.multi_sol.tail = c;
  set->V.multi_sol.count++;
  return set;
}

int solution_count(fe_node* set) {
  if (!set) return 0;
  if (set->nature != N_MULTI_SOL) return 1;
  return int(set->V.multi_sol.count);
}

fe_node* nth_solution(fe_node* set, int index) {
  if (!set) return nullptr;
  if (set->nature != N_MULTI_SOL) return index == 0 ? set : nullptr;
  Cell* c = set->V.multi_sol.solutions;
  for (int i = 0; c && i < index; ++i) c = c->next;
  return c ? c->node : nullptr;
}

fe_node* search_name(fe_node* first, bool report, fe_node* profile, int mode, int kind) {
  if (!first) return nullptr;
  int depth = instance_depth();
  Search s;
  s.mode = mode;
  s.kind = kind;
  s.profile = profile;
  s.generation = next_search_generation();
  std::string text = name_text(first);
  if (first->nature == N_ATTRIBUTE) {
    fe_node* next = first->next;
    controle_attrib(first, next && next->nature == N_AGGREGATE ? next : nullptr);
    release_instance(depth);
    return first;
  }
  if (first->nature == N_LEXICAL && first->V.lex.token == 353) {
    if (FeScope* chars = scope_character_literals()) {
      for (fe_node* d : scope_homonyms(chars, first->name)) {
        if (s.stop) break;
        if (marked(d, s.generation)) continue;
        fe_node* before = s.result;
        try_first(s, first, d, chars, false, nullptr);
        if (s.result != before) set_mark(d, s.generation);
      }
    }
  } else {
    // Direct visibility, from the innermost scope outwards.
    std::vector<FeScope*> chain;
    for (FeScope* sc = scope_search_start(); sc; sc = sc->chain) {
      chain.push_back(sc);
      if (chain.size() > 10000) break;
    }
    if (chain.empty() || chain.back() != scope_library()) {
      if (scope_library()) chain.push_back(scope_library());
    }
    for (FeScope* sc : chain) {
      if (s.stop) break;
      bool declared = scope_lookup(sc, first, nullptr) != nullptr;
      if (declared) {
        try_scope(s, sc, first, true, nullptr);
      } else if (sc->owner && sc->owner->name == first->name && is_name_token(first) && sc->owner->nature != N_LEXICAL) {
        // A subprogram's own name not followed by a selection is a call of
        // it (a recursion), found where it is declared.
        bool subprogram = sc->owner->nature == N_SPGM_BODY || is_spec_like(sc->owner);
        if (subprogram && (!first->next || first->next->nature == N_AGGREGATE)) continue;
        search_expanded_unit_name(s, first, sc->owner, sc);
      }
    }
    // Use clauses.
    if (!s.stop) {
      std::vector<fe_node*> used;
      for (FeScope* sc : chain)
        for (FeScope* c = sc; c; c = c->continuation) {
          for (Cell* u = c->uses; u; u = u->next) used.push_back(u->node);
          if (c->continuation == sc) break;
        }
      for (fe_node* package : used) {
        if (s.stop) break;
        fe_node* target = get_object(package);
        while (target && target->nature == N_PKG_RENAMES) target = get_object(target->V.pkg_renames.original_pkg_spec);
        FeScope* scope = target ? get_sub_scope(target) : nullptr;
        if (!scope) continue;
        for (fe_node* d : scope_homonyms(scope, first->name)) {
          if (s.stop) break;
          if (marked(d, s.generation)) continue;
          fe_node* before = s.result;
          int d0 = instance_depth();
          try_first(s, first, d, scope, false, target);
          bool unchanged = instance_depth() == d0;
          release_instance(d0);
          if (s.result != before && (is_spec_like(d) || d->nature == N_CST_ENUM) && unchanged && d->generic_level == 0)
            set_mark(d, s.generation);
          if (!is_overloadable(d)) {
            if (s.result) s.stop = true;
            break;
          }
        }
      }
    }
    // Use type clauses.
    bool list_follows = first->next && first->next->nature == N_AGGREGATE;
    if (!s.stop && ((profile && !first->next) || list_follows)) {
      for (FeScope* sc : chain)
        for (Cell* u = sc->use_types; u && !s.stop; u = u->next) {
          fe_node* type = fe_base_type_of(u->node);
          Cell** ops = primitive_list_of(type);
          for (Cell* c = ops ? *ops : nullptr; c && !s.stop; c = c->next) {
            fe_node* d = c->node;
            if (!d || d->name != first->name || marked(d, s.generation)) continue;
            fe_node* before = s.result;
            try_first(s, first, d, sc, false, nullptr);
            if (s.result != before) set_mark(d, s.generation);
          }
        }
    }
  }
  if (!s.result && report) {
    report_not_found(first, text);
    fe_trace_printf("scope   : search %s : not_found %d/%d\n", text.c_str(), first->begin.line, first->begin.column);
  }
  release_instance(depth);
  return s.result;
}

fe_node* resolve_name(fe_node* chain, bool report) {
  if (!chain || already_resolved(chain)) return chain;
  if (!fe_semantics()) return chain;
  if (chain->nature == N_ATTRIBUTE) {
    fe_node* r = search_name(chain, report, nullptr, 1, 2);
    return r ? r : chain;
  }
  if (chain->nature == N_PARENT || chain->nature == N_QUALIFIED) return chain;
  fe_node* r = search_name(chain, report, nullptr, 1, 2);
  return r ? r : chain;
}

// A NULL or a lone string literal among the tokens of a name becomes the
// literal's node.
bool literal_token(fe_node* chain) {
  if (chain->V.lex.token == 321) {
    chain->nature = N_NULL_PTR;
    return true;
  }
  if (chain->V.lex.token == 356 && !chain->next) {
    chain->nature = N_STRING_VALUE;
    return true;
  }
  return false;
}

fe_node* search_object(fe_node* chain, bool report, int mode) {
  if (!chain) return nullptr;
  switch (chain->nature) {
    case N_LEXICAL:
      if (literal_token(chain)) return chain;
      break;
    case N_CHOICE: case N_UNRESOLVED_CALL: break;
    case N_STRING_VALUE:
      if (!chain->next) return chain;
      break;
    case N_ATTRIBUTE: {
      if (chain->V.attrib.att_index >= 0 && chain->V.attrib.args) return chain;
      fe_node* next = chain->next;
      fe_node* args = next && next->nature == N_AGGREGATE ? next : nullptr;
      controle_attrib(chain, args);
      if (chain->V.attrib.att_nature == 3 && chain->next && chain->next->nature == N_AGGREGATE) {
        fe_node* list = chain->next;
        fe_node* conv = node_new_at(N_TYPE_CONV, chain->name, chain);
        conv->end = list->end;
        conv->V.call.object = chain;
        conv->V.call.param_association = list;
        conv->type = chain->V.attrib.type_return;
        chain->next = list->next;
        list->next = nullptr;
        return conv;
      }
      if (chain->next && chain->next->nature == N_AGGREGATE && chain->V.attrib.type_return) {
        // A function attribute's value indexed or called further.
        return chain;
      }
      return chain;
    }
    default:
      return chain;
  }
  fe_node* r = search_name(chain, report, nullptr, mode, 0);
  return r ? r : chain;
}

fe_node* search_expr(fe_node* chain, bool report) {
  if (!chain) return nullptr;
  if (!fe_semantics()) return chain;
  fe_node* r = chain;
  switch (chain->nature) {
    case N_LEXICAL:
      if (literal_token(chain)) return chain;
      r = search_name(chain, report, nullptr, 1, 12);
      break;
    case N_CHOICE: case N_UNRESOLVED_CALL:
      r = search_name(chain, report, nullptr, 1, 12);
      break;
    case N_STRING_VALUE:
      if (!chain->next) return chain;
      r = search_name(chain, report, nullptr, 1, 12);
      break;
    case N_ATTRIBUTE:
      r = search_object(chain, report, 1);
      break;
    case N_QUALIFIED: case N_OR_ELSE: case N_AND_THEN:
      return chain;
    default:
      return chain;
  }
  if (!r) return chain;
  if (r->nature != N_MULTI_SOL) finish_calls(r);
  return r;
}

fe_node* resolve_type_mark(fe_node* chain) {
  if (!chain || !fe_semantics()) return chain;
  if (already_resolved(chain)) return chain;
  if (chain->nature == N_ATTRIBUTE) return search_object(chain, true, 1);
  if (chain->nature == N_PARENT || chain->nature == N_SUBTYPE) return chain;
  fe_node* r = search_name(chain, true, nullptr, 1, 0);
  if (r && r->nature == N_MULTI_SOL) {
    // A type mark names one type; keep the first type among the solutions.
    int count = solution_count(r);
    for (int i = 0; i < count; ++i)
      if (is_type_decl(get_object(nth_solution(r, i)))) return nth_solution(r, i);
    return nth_solution(r, 0);
  }
  return r ? r : chain;
}

fe_node* resolve_generic_model(fe_node* chain) {
  if (!chain || !fe_semantics()) return chain;
  if (already_resolved(chain)) return chain;
  fe_node* r = search_name(chain, true, nullptr, 1, 11);
  if (!r) return chain;
  if (r->nature == N_MULTI_SOL) {
    fe_report(FE_Erreur, 29, chain);
    r = nth_solution(r, 0);
  }
  if (r->nature == N_SPGM_CALL) r->nature = N_REFERENCE;
  return r;
}

fe_node* search_profile(fe_node* chain, fe_node* profile) {
  if (!chain || !fe_semantics()) return chain;
  if (already_resolved(chain)) return chain;
  fe_node* r = search_name(chain, true, profile, 2, 6);
  if (!r) return chain;
  if (r->nature == N_MULTI_SOL) r = nth_solution(r, 0);
  if (r->nature == N_SPGM_CALL || r->nature == N_ENTRY_CALL) r->nature = N_REFERENCE;
  return r;
}

namespace {

fe_node* resolved_operand(fe_node* x) {
  if (!x) return nullptr;
  if (x->nature == N_LEXICAL || x->nature == N_CHOICE || x->nature == N_STRING_VALUE || x->nature == N_ATTRIBUTE) {
    fe_node* r = search_expr(x, true);
    return r ? r : x;
  }
  return x;
}

fe_node* unresolved_operator(fe_node* op, fe_node* left, fe_node* right) {
  std::memset(&op->V, 0, sizeof op->V);
  op->V.call.begin_name = op->begin;
  op->V.call.end_name = op->end;
  op->V.call.flags = CF_OPERATOR_CALL | CF_UNRESOLVED;
  fe_node* ra = node_new_at(N_PARAM_ASSOC, fe_name_intern("RIGHT"), right);
  ra->V.param_assoc.param_value = right;
  ra->end = last_token_end(right);
  if (left) {
    fe_node* la = node_new_at(N_PARAM_ASSOC, fe_name_intern("LEFT"), left);
    la->V.param_assoc.param_value = left;
    la->end = last_token_end(left);
    la->next = ra;
    la->V.param_assoc.next_assoc = ra;
    op->V.call.param_association = la;
    op->begin = left->begin;
  } else {
    op->V.call.param_association = ra;
  }
  node_set_parent(op, op->V.call.param_association);
  op->end = last_token_end(right);
  return op;
}

void try_operator_candidates(fe_node*& set, int generation, FeScope* scope, fe_node* op, fe_node* prefix,
                             fe_node* left, fe_node* right, bool in_use, int& count, bool& stop,
                             fe_node* used = nullptr) {
  for (fe_node* d : scope_homonyms(scope, op->name)) {
    if (marked(d, generation)) continue;
    if (is_spec_like(d)) {
      int depth = instance_depth();
      fe_node* call = check_oper(op, prefix, d, left, right, used);
      bool unchanged = !used && instance_depth() == depth;
      release_instance(depth);
      if (call) {
        set = add_solution(set, call, call->note);
        count++;
        if (!in_use || (unchanged && d->generic_level == 0)) set_mark(d, generation);
      }
      continue;
    }
    if (d->nature == N_ENTRY_DECLARATION || d->nature == N_GEN_SPGM_INST || d->nature == N_CST_ENUM) continue;
    if (set) stop = true;
    break;
  }
}

}  // namespace

fe_node* search_operator(fe_node* op, fe_node* left, fe_node* right, int) {
  int depth = instance_depth();
  int generation = next_search_generation();
  fe_node* set = nullptr;
  int count = 0;
  bool stop = false;
  fe_node* l = resolved_operand(left);
  fe_node* r = resolved_operand(right);
  std::vector<FeScope*> chain;
  for (FeScope* sc = scope_search_start(); sc; sc = sc->chain) chain.push_back(sc);
  if (chain.empty() || chain.back() != scope_library()) {
    if (scope_library()) chain.push_back(scope_library());
  }
  for (FeScope* sc : chain) {
    if (stop) break;
    for (FeScope* c = sc; c && !stop; c = c->continuation) {
      try_operator_candidates(set, generation, c, op, nullptr, l, r, false, count, stop);
      if (c->continuation == sc) break;
    }
  }
  if (!stop) {
    for (FeScope* sc : chain)
      for (FeScope* c = sc; c; c = c->continuation) {
        for (Cell* u = c->uses; u; u = u->next) {
          fe_node* target = get_object(u->node);
          while (target && target->nature == N_PKG_RENAMES) target = get_object(target->V.pkg_renames.original_pkg_spec);
          FeScope* scope = target ? get_sub_scope(target) : nullptr;
          if (scope) try_operator_candidates(set, generation, scope, op, nullptr, l, r, true, count, stop,
                                              target->nature == N_GEN_PKG_INST ? target : nullptr);
        }
        for (Cell* u = c->use_types; u; u = u->next) {
          fe_node* type = fe_base_type_of(u->node);
          Cell** ops = primitive_list_of(type);
          for (Cell* o = ops ? *ops : nullptr; o; o = o->next) {
            fe_node* d = o->node;
            if (!d || d->name != op->name || marked(d, generation) || !is_spec_like(d)) continue;
            fe_node* call = check_oper(op, nullptr, d, l, r);
            if (call) {
              set = add_solution(set, call, call->note);
              count++;
              set_mark(d, generation);
            }
          }
        }
        if (c->continuation == sc) break;
      }
  }
  fe_trace_printf("scope   : search %s :  %d/%d  found %d solutions\n", fe_name_text(op->name), op->begin.line,
                  op->begin.column, count);
  release_instance(depth);
  if (!set) {
    fe_report(FE_Erreur, 20, op, {fe_name_text(op->name)});
    return unresolved_operator(op, l, r);
  }
  return set;
}

fe_node* resolve_expected_type(fe_node* expected, fe_node* x, int flags, int* fit_out, fe_node** dispatch) {
  if (!x) return nullptr;
  fe_node* e = expected;
  if (e && e != any_type_marker() && !is_type_node(e)) {
    fe_node* b = fe_base_type_of(e);
    if (b) e = b;
  }
  if (x->nature == N_MULTI_SOL) {
    fe_node* set = nullptr;
    int count = solution_count(x);
    for (int i = 0; i < count; ++i) {
      fe_node* s = nth_solution(x, i);
      int fit = 0, changed = 0;
      fe_node* d = nullptr;
      fe_node* accepted = get_param_compatx(e, s, &fit, flags, &changed, &d);
      if (accepted) {
        accepted->note = std::uint8_t(fit);
        set = add_solution(set, accepted, fit);
        if (dispatch && d && !*dispatch) *dispatch = d;
      }
    }
    if (!set) return nullptr;
    if ((flags & 1) && set->nature == N_MULTI_SOL) {
      // The lowest fit level wins, the first on ties; but an operator of a
      // pseudo type (the fixed-point operators with universal operands)
      // yields to a declared one that fits as well, as a declared
      // "*" (T, INTEGER) takes the place of the predefined one.
      fe_node* winner = nullptr;
      int best = 1 << 30;
      int n = solution_count(set);
      std::vector<fe_node*> accepted;
      for (int i = 0; i < n; ++i) {
        fe_node* s = nth_solution(set, i);
        accepted.push_back(s);
        if (s->note < best || (s->note == best && is_pseudo_operator(winner) && !is_pseudo_operator(s))) {
          best = s->note;
          winner = s;
        }
      }
      winner->ambiguous = equally_fitting(accepted);
      set = winner;
    }
    if (set->nature != N_MULTI_SOL) finish_calls(set);
    if (fit_out) *fit_out = set->note;
    return set;
  }
  int fit = 0, changed = 0;
  fe_node* d = nullptr;
  fe_node* accepted = get_param_compatx(e, x, &fit, flags, &changed, &d);
  if (!accepted) return nullptr;
  accepted->note = std::uint8_t(fit);
  if (dispatch && d) *dispatch = d;
  if (fit_out) *fit_out = fit;
  return accepted;
}

fe_node* conversion_operand(fe_node* type, fe_node* operand) {
  if (!operand || operand->nature != N_MULTI_SOL) return operand;
  fe_node* best = nullptr;
  int best_fit = 1 << 30;
  int count = solution_count(operand);
  for (int i = 0; i < count; ++i) {
    fe_node* s = nth_solution(operand, i);
    int fit = 0, changed = 0;
    if (get_param_compatx(type, s, &fit, 0, &changed, nullptr) && fit < best_fit) {
      best_fit = fit;
      best = s;
    }
  }
  if (!best) {
    for (int i = 0; i < count; ++i) {
      fe_node* s = nth_solution(operand, i);
      if (!best || s->note < best->note) best = s;
    }
  }
  finish_calls(best);
  return best;
}

fe_node* finish_calls(fe_node* head) {
  for (fe_node* n = head; n; n = n->V.call.selecteur) {
    int nature = n->nature;
    bool callish = nature == N_REFERENCE || nature == N_SPGM_CALL || nature == N_ENTRY_CALL ||
                   (nature >= N_OR_ELSE && nature <= N_NOT_IN) || (nature >= N_REF_FIELD && nature <= N_USE_REFERENCE) ||
                   nature == N_ARRAY_SLICE;
    if (!callish) break;
    fe_node* args = n->V.call.param_association;
    if ((nature == N_SPGM_CALL || nature == N_ENTRY_CALL || nature == N_ACCESS_CALL) && args &&
        args->nature == N_AGGREGATE) {
      fe_node* decl = n->V.call.object;
      if (nature == N_SPGM_CALL && decl && decl->name && fe_name_text(decl->name)[0] == '"') {
        for (int code = N_OR; code <= N_ABS; ++code) {
          (void)code;
        }
        static const struct {
          const char* symbol;
          int nature;
        } kOperators[] = {{"\"OR\"", N_OR}, {"\"AND\"", N_AND}, {"\"XOR\"", N_XOR}, {"\"NOT\"", N_NOT},
                          {"\"+\"", N_PLUS}, {"\"-\"", N_MOINS}, {"\"*\"", N_MULT}, {"\"/\"", N_DIV},
                          {"\"&\"", N_CONCAT}, {"\"<\"", N_LT}, {"\"<=\"", N_LE}, {"\"/=\"", N_NE},
                          {"\"=\"", N_EQ}, {"\">=\"", N_GE}, {"\">\"", N_GT}, {"\"**\"", N_EXPON},
                          {"\"MOD\"", N_MOD}, {"\"REM\"", N_REM}, {"\"ABS\"", N_ABS}};
        for (const auto& o : kOperators)
          if (!std::strcmp(fe_name_text(decl->name), o.symbol)) n->nature = o.nature;
      }
      n->end = args->end;
      n->V.call.flags &= ~(CF_OPERATOR_CALL | CF_UNRESOLVED);
      fe_node* callee = decl;
      if (nature == N_ACCESS_CALL) {
        fe_node* prefix = n->V.call.selecteur;
        callee = prefix ? follow_type(fe_base_type_of(prefix)) : nullptr;
      }
      if (callee) associate_parameters(callee, args, n);
    }
    if ((nature == N_ARRAY_INDEX || nature == N_ARRAY_SLICE || nature == N_TYPE_CONV || nature == N_ENTRY_CALL) &&
        args && args->nature == N_AGGREGATE) {
      fe_node* prefix_type = n->V.call.selecteur ? fe_base_type_of(n->V.call.selecteur) : nullptr;
      if (nature == N_TYPE_CONV) {
        fe_node* a = args->V.aggregate.assoc_list;
        if (a && a->nature == N_ASSOC && a->V.assoc.expression) {
          fe_node* v = a->V.assoc.expression;
          if (v->nature == N_MULTI_SOL) v = conversion_operand(n->type, v);
          else finish_calls(v);
          a->V.assoc.expression = v;
        }
      } else if (prefix_type) {
        fe_node* resolved = resolve_index_list(args->V.aggregate.assoc_list, prefix_type);
        if (resolved != args->V.aggregate.assoc_list) {
          fe_node* copy = node_copy(args);
          copy->V.aggregate.assoc_list = resolved;
          node_set_parent(copy, resolved);
          n->V.call.param_association = copy;
        }
      }
    }
  }
  return head;
}

bool matching_spgm(fe_node* declaration, fe_node* profile) {
  if (!declaration || !profile) return false;
  fe_node* d = declaration;
  if (d->nature == N_PKG_SPEC || d->nature == N_ENTRY_ACCEPT) return false;
  if (d->nature == N_GEN_SPGM_INST) d = get_object(d->V.gen_spgm_inst.model);
  if (d && d->nature == N_GEN_SPGM_RENAMES) d = get_object(d->V.gen_renames.original_spec);
  if (!d) return false;
  auto base = [](fe_node* mark) { return mark ? fe_base_type_of(mark) : nullptr; };
  fe_node* want_result = is_spec_like(profile) ? base(profile->V.spgm_spec.type_return) : nullptr;
  fe_node* want_params = is_spec_like(profile) ? profile->V.spgm_spec.formal_parameters : nullptr;
  if (d->nature == N_CST_ENUM) return !want_params && want_result == d->V.cst_enum.type_return;
  fe_node* params = nullptr;
  fe_node* result = nullptr;
  if (is_spec_like(d)) {
    params = d->V.spgm_spec.formal_parameters;
    result = base(d->V.spgm_spec.type_return);
  } else if (d->nature == N_ENTRY_DECLARATION) {
    params = d->V.entry_declaration.parametres;
  } else {
    fe_report(FE_Trace, 9, d, {fe_nature_name(d->nature), "resolv", "matching_spgm"});
    return false;
  }
  auto same = [](fe_node* a, fe_node* b) {
    if (a == b) return true;
    if (!a || !b) return false;
    if (a->nature == N_INST_TYPE && a->V.inst_type.model == b) return true;
    if (b->nature == N_INST_TYPE && b->V.inst_type.model == a) return true;
    if (a->nature == N_TYPEINC && a->V.type.p12.node == b) return true;
    if (b->nature == N_TYPEINC && b->V.type.p12.node == a) return true;
    return false;
  };
  if (!same(result, want_result)) return false;
  fe_node* p = params;
  fe_node* q = want_params;
  for (; p && q; p = p->next, q = q->next) {
    fe_node* pt = p->V.param_spec.mode == 3 ? base(p->V.param_spec.type) : base(p);
    fe_node* qt = q->V.param_spec.mode == 3 ? base(q->V.param_spec.type) : base(q);
    if (!same(pt, qt)) return false;
  }
  return !p && !q;
}

fe_node* find_homograph(FeScope* scope, fe_node* spec) {
  if (!scope || !spec) return nullptr;
  for (fe_node* d : scope_homonyms(scope, spec->name)) {
    if (d == spec || !is_spec_like(d)) continue;
    if (matching_spgm(d, spec)) return d;
  }
  return nullptr;
}

void complete_use_type_clauses() {
  FeScope* current = scope_current();
  if (!current) return;
  for (Cell* c = current->use_types; c; c = c->next)
    if (c->node && c->node->nature == N_LEXICAL) c->node = resolve_name(c->node, true);
}

bool equally_fitting(const std::vector<fe_node*>& accepted) {
  std::vector<const fe_node*> denoted;
  std::vector<fe_node*> kept;
  bool declared_operator = false;
  for (fe_node* s : accepted)
    if (!is_pseudo_operator(s)) declared_operator = true;
  for (fe_node* s : accepted) {
    if (declared_operator && is_pseudo_operator(s)) continue;
    const fe_node* d = denotation(s);
    bool known = false;
    for (const fe_node* e : denoted) {
      // A subprogram and its completion (a body or a renaming as body)
      // are one entity: two declarations of one profile and one full name.
      auto* a = const_cast<fe_node*>(d);
      auto* b = const_cast<fe_node*>(e);
      known = known || d == e ||
              (is_spec_like(a) && is_spec_like(b) && matching_spgm(a, b) && matching_spgm(b, a) &&
               fe_full_name(a) == fe_full_name(b));
    }
    if (known) continue;
    denoted.push_back(d);
    kept.push_back(s);
  }
  if (kept.size() < 2) return false;
  // The language prefers the operators of the root numeric types (the
  // universal and root types stand for the same ones here).
  for (fe_node* s : kept)
    if (of_root_numeric_type(s)) return false;
  return true;
}
