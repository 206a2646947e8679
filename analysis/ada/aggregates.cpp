// Aggregates matched against array and record types, and the selection of
// the variants of records with discriminants.
#include "analysis/ada/sem.h"

#include "analysis/ada/fe.h"
#include "analysis/ada/messages.h"

#include <vector>

namespace {

fe_name* unknown_name = nullptr;

bool is_others(const fe_node* choice) { return choice && choice->nature == N_OTHERS; }

void record_value(fe_node* declaration, fe_node* value, bool others) {
  declaration->V.object.current_value = value;
  if (others) declaration->V.object.flags |= OF_OTHERS_VALUE;
}

bool has_value(const fe_node* declaration) { return declaration->V.object.current_value != nullptr; }

// The components of a record level in order; a discriminant case is
// replaced by the components of the variant that the recorded values select.
bool collect_components(fe_node* list, std::vector<fe_node*>& out) {
  for (fe_node* c = list; c; c = c->next) {
    if (c->nature == N_OBJECT) {
      out.push_back(c);
    } else if (c->nature == N_DISCRIM_CASE) {
      fe_node* selected = determ_variant(c);
      if (selected == c) return false;
      if (!collect_components(selected, out)) return false;
    }
  }
  return true;
}

// Tests a value against a declaration's type and records it.
bool give_value(fe_node* declaration, fe_node* value, int flags, bool others) {
  fe_node* t = fe_subtype_of(declaration);
  if (!t) return false;
  fe_node* r = resolve_expression(value, t);
  fe_node* fit = r ? resolve_expected_type(t, r, flags & 0x10, nullptr, nullptr) : nullptr;
  if (!fit) return false;
  record_value(declaration, fit, others);
  return true;
}

// The aggregate rebuilt with each value resolved against the type of the
// discriminant or component it gave a value to; the written one stays.
fe_node* rebuild_record(fe_node* x, const std::vector<std::pair<fe_node*, fe_node*>>& targets) {
  fe_node* copy = node_copy(x);
  fe_node* list = nullptr;
  for (fe_node* a = x->V.aggregate.assoc_list; a; a = a->next) {
    fe_node* na = node_copy(a);
    na->next = nullptr;
    na->parent = copy;
    fe_node* target = nullptr;
    for (const auto& t : targets)
      if (t.first == a) target = t.second;
    fe_node* type = target ? fe_subtype_of(target) : nullptr;
    fe_node* value = a->nature == N_ASSOC ? a->V.assoc.expression : nullptr;
    if (type && value) {
      fe_node* r = best_solution(type, resolve_expression(value, type));
      if (r && r->nature != N_MULTI_SOL) {
        na->V.assoc.expression = r;
        r->parent = na;
      }
    }
    list = node_list_append(list, na);
  }
  copy->V.aggregate.assoc_list = list;
  return copy;
}

fe_node* match_record(fe_node* discriminants, std::vector<fe_node*> levels, fe_node* x, int flags, int* changed,
                      bool honour_partial) {
  std::vector<fe_node*> discs;
  for (fe_node* d = discriminants; d; d = d->next)
    if (d->nature == N_OBJECT) discs.push_back(d);
  // Each association with the discriminant or component it gave a value
  // to (for "others", the first one); whether a value was resolved to
  // another node than written.
  std::vector<std::pair<fe_node*, fe_node*>> targets;
  bool any_changed = false;
  auto given = [&](fe_node* assoc, fe_node* declaration, fe_node* value) {
    bool known = false;
    for (const auto& t : targets) known = known || t.first == assoc;
    if (!known) targets.emplace_back(assoc, declaration);
    if (declaration->V.object.current_value != value) any_changed = true;
  };
  fe_node* assoc = x->V.aggregate.assoc_list;
  // Positional associations fill the discriminants, then the components.
  std::size_t d_index = 0;
  std::vector<fe_node*> components;
  bool collected = false;
  std::size_t c_index = 0;
  for (; assoc && assoc->nature == N_ASSOC && !assoc->V.assoc.choice_list; assoc = assoc->next) {
    fe_node* value = assoc->V.assoc.expression;
    if (d_index < discs.size()) {
      fe_node* d = discs[d_index++];
      if (!give_value(d, value, flags, false)) return nullptr;
      given(assoc, d, value);
      continue;
    }
    if (!collected) {
      for (fe_node* level : levels)
        if (!collect_components(level, components)) return nullptr;
      collected = true;
    }
    if (c_index >= components.size()) return nullptr;
    fe_node* c = components[c_index++];
    if (!give_value(c, value, flags, false)) return nullptr;
    given(assoc, c, value);
  }
  for (fe_node* a = assoc; a; a = a->next) {
    if (a->nature != N_ASSOC) continue;
    if (!a->V.assoc.choice_list) {
      fe_report(FE_Erreur, 11, a);
      return nullptr;
    }
    fe_node* value = a->V.assoc.expression;
    for (fe_node* choice = a->V.assoc.choice_list; choice; choice = choice->next) {
      if (is_others(choice)) {
        for (fe_node* d : discs)
          if (!has_value(d) && give_value(d, value, flags, true)) given(a, d, value);
        std::vector<fe_node*> all;
        for (fe_node* level : levels)
          if (!collect_components(level, all)) return nullptr;
        for (fe_node* c : all) {
          if (has_value(c)) continue;
          if (!give_value(c, value, flags, true)) return nullptr;
          given(a, c, value);
        }
        continue;
      }
      fe_node* target = nullptr;
      for (fe_node* d : discs)
        if (d->name == choice->name) target = d;
      if (!target) {
        std::vector<fe_node*> all;
        for (fe_node* level : levels) collect_components(level, all);
        for (fe_node* c : all)
          if (c->name == choice->name) target = c;
      }
      if (!target) {
        if (!unknown_name) unknown_name = choice->name;
        return nullptr;
      }
      if (choice->nature == N_CHOICE) choice->V.slot[1].node = target;
      if (has_value(target)) continue;
      if (!give_value(target, value, flags, false)) return nullptr;
      given(a, target, value);
    }
  }
  for (fe_node* d : discs)
    if (!has_value(d)) return honour_partial && (flags & 0x10) ? x : nullptr;
  std::vector<fe_node*> all;
  for (fe_node* level : levels)
    if (!collect_components(level, all)) return honour_partial && (flags & 0x10) ? x : nullptr;
  for (fe_node* c : all)
    if (!has_value(c)) return honour_partial && (flags & 0x10) ? x : nullptr;
  if (any_changed && changed) *changed |= 1;
  if (any_changed && (flags & 1)) return rebuild_record(x, targets);
  return x;
}

fe_node* root_record(fe_node* type) {
  fe_node* t = type;
  for (int guard = 0; t && guard < 50; ++guard) {
    if (t->nature == N_INST_TYPE) t = t->V.inst_type.model;
    else if (t->nature == N_TYPEINC && t->V.type.p12.node) t = t->V.type.p12.node;
    else if ((t->nature == N_TYPE || t->nature == N_GENERIC_TYPE) &&
             (type_nature(t) == TN_DERIVED || type_nature(t) == TN_G_DERIVED))
      t = fe_base_type_of(t->V.type.p13.node);
    else
      break;
  }
  return t;
}

}  // namespace

fe_name*& unknown_component_name() { return unknown_name; }

void reset_variant_values(fe_node* list) {
  for (fe_node* n = list; n; n = n->next) {
    if (n->nature == N_OBJECT || n->nature == N_NAMED_NUMBER) {
      n->V.object.current_value = nullptr;
      n->V.object.flags &= ~OF_OTHERS_VALUE;
    } else if (n->nature == N_DISCRIM_CASE) {
      n->V.discrim_case.current_variant = nullptr;
      for (fe_node* v = n->V.discrim_case.variant_list; v; v = v->next) reset_variant_values(v->V.variant.field_list);
    }
  }
}

fe_node* determ_variant(fe_node* discrim_case) {
  fe_node* current = discrim_case;
  fe_node* p = get_object(discrim_case->V.discrim_case.discriminant_name);
  for (int guard = 0; current && current->nature == N_DISCRIM_CASE && p && guard < 50; ++guard) {
    if (p->nature != N_OBJECT || !p->V.object.current_value) break;
    int v = static_int_value(p->V.object.current_value);
    fe_node* chosen = nullptr;
    for (fe_node* variant = current->V.discrim_case.variant_list; variant && !chosen; variant = variant->next) {
      fe_node* first = variant->V.variant.lst_choice;
      if (is_others(first)) {
        chosen = variant;
        break;
      }
      for (fe_node* c = first; c; c = c->next)
        if (static_choice_covers(v, c)) {
          chosen = variant;
          break;
        }
    }
    if (!chosen) return current;
    current->V.discrim_case.current_variant = chosen;
    fe_node* list = chosen->V.variant.field_list;
    current = list;
    fe_node* inner = list;
    while (inner && inner->nature != N_DISCRIM_CASE) inner = inner->next;
    if (!inner) return list;
    p = get_object(inner->V.discrim_case.discriminant_name);
    if (list->nature != N_DISCRIM_CASE) return list;
  }
  if (p && p->nature == N_OBJECT && !p->V.object.current_value)
    fe_trace_printf("determ_variant discriminant non initialise \n");
  return current;
}

fe_node* array_aggregate_fits(fe_node* indexes, fe_node* x, fe_node* component, int* fit, int flags, int* changed) {
  if (!indexes) {
    fe_node* t = fe_subtype_of(component);
    fe_node* r = resolve_expression(x, t);
    return r ? resolve_expected_type(t, r, flags, fit, nullptr) : nullptr;
  }
  if (x->nature == N_AGGREGATE) {
    if (x->V.aggregate.expression) return nullptr;
    fe_node* index_type = standard_type_of_universal(fe_base_type_of(indexes));
    // Per association: its choices resolved against the index type and its
    // value matched against the remaining dimensions.
    struct Matched {
      fe_node* assoc;
      std::vector<fe_node*> choices;
      fe_node* value;
    };
    std::vector<Matched> matched;
    bool any_changed = false;
    for (fe_node* a = x->V.aggregate.assoc_list; a; a = a->next) {
      if (a->nature != N_ASSOC) return nullptr;
      Matched m{a, {}, nullptr};
      fe_node* choice = a->V.assoc.choice_list;
      if (choice && !is_others(choice)) {
        for (fe_node* c = choice; c; c = c->next) {
          if (c->nature == N_CHOICE) {
            fe_node* r = search_expr(c, false);
            if (!r || r == c || r->nature == N_CHOICE) return nullptr;
          }
          fe_node* rc = c;
          if (index_type) {
            rc = resolve_expression(c, index_type);
            if (!rc) return nullptr;
            rc = best_solution(index_type, rc);
          }
          if (rc != c) any_changed = true;
          m.choices.push_back(rc);
        }
      }
      fe_node* value = a->V.assoc.expression;
      int inner = 0;
      // Sub-aggregates are rebuilt along with this one.
      m.value = array_aggregate_fits(indexes->next, value, component, &inner, flags & 1, changed);
      if (!m.value) return nullptr;
      if (m.value != value) any_changed = true;
      if (fit && inner > *fit) *fit = inner;
      matched.push_back(std::move(m));
    }
    if (any_changed && changed) *changed |= 1;
    if (!any_changed || !(flags & 1)) return x;
    // The rebuilt aggregate: copies of the associations with the resolved
    // choices and values; the written aggregate stays as it was, for the
    // other interpretations that may still test it.
    fe_node* copy = node_copy(x);
    fe_node* list = nullptr;
    for (Matched& m : matched) {
      fe_node* a = node_copy(m.assoc);
      a->next = nullptr;
      a->parent = copy;
      if (!m.choices.empty()) {
        fe_node* previous = nullptr;
        for (fe_node* c : m.choices) {
          fe_node* cc = c->nature == N_MULTI_SOL ? c : node_copy(c);
          cc->next = nullptr;
          cc->parent = a;
          if (previous) previous->next = cc;
          else a->V.assoc.choice_list = cc;
          previous = cc;
        }
      }
      a->V.assoc.expression = m.value;
      m.value->parent = a;
      list = node_list_append(list, a);
    }
    copy->V.aggregate.assoc_list = list;
    return copy;
  }
  if (!indexes->next && (x->nature == N_STRING_VALUE || (x->nature == N_LEXICAL && x->V.lex.token == 356))) {
    fe_node* c = fe_base_type_of(component);
    int cn = get_type_nature(c);
    if (cn == TN_ENUMERED_CHAR || cn == TN_CHARACTER || cn == TN_WIDE_CHARACTER) return x;
  }
  return nullptr;
}

fe_node* record_aggregate_fits(fe_node* type, fe_node* x, int flags, int* changed) {
  unknown_name = nullptr;
  fe_node* r = root_record(type);
  if (!r) return nullptr;
  int tn = get_type_nature(r);
  if (tn == TN_TAG_EXTENDED) {
    // Components of every level, from the root record down to the type.
    std::vector<fe_node*> chain;
    fe_node* t = r;
    fe_node* discriminants = nullptr;
    for (int guard = 0; t && guard < 50; ++guard) {
      t = root_record(t);
      if (!t) break;
      if (t->nature == N_TYPE && type_nature(t) == TN_TAG_EXTENDED) {
        chain.insert(chain.begin(), t->V.type.p15.node);
        if (!discriminants) discriminants = t->V.type.discriminant;
        t = fe_base_type_of(t->V.type.p13.node);
        continue;
      }
      if (t->nature == N_TYPE && type_nature(t) == TN_RECORD) {
        chain.insert(chain.begin(), t->V.type.p12.node);
        if (!discriminants) discriminants = t->V.type.discriminant;
      }
      break;
    }
    if (x->V.aggregate.expression) {
      // An extension aggregate gives the components below the ancestor's type.
      fe_node* ancestor_type = fe_base_type_of(x->V.aggregate.expression);
      std::vector<fe_node*> below;
      fe_node* level = r;
      for (int guard = 0; level && guard < 50; ++guard) {
        level = root_record(level);
        if (!level || level == ancestor_type || fe_full_view(ancestor_type) == level) break;
        if (level->nature == N_TYPE && type_nature(level) == TN_TAG_EXTENDED) {
          below.insert(below.begin(), level->V.type.p15.node);
          level = fe_base_type_of(level->V.type.p13.node);
        } else {
          break;
        }
      }
      for (fe_node* l : below) reset_variant_values(l);
      return match_record(nullptr, below, x, flags & ~0x10, changed, false);
    }
    for (fe_node* l : chain) reset_variant_values(l);
    reset_variant_values(discriminants);
    return match_record(discriminants, chain, x, flags & ~0x10, changed, false);
  }
  if (tn != TN_RECORD) {
    fe_report(FE_Warning, 3, x, {fe_type_nature_name(tn)});
    return nullptr;
  }
  if (x->V.aggregate.expression) {
    fe_report(FE_Warning, 3, x, {"AGGR_EXT"});
    return nullptr;
  }
  fe_node* full = fe_full_view(r);
  reset_variant_values(full->V.type.p12.node);
  reset_variant_values(fe_type_discriminants(full));
  return match_record(fe_type_discriminants(full), {full->V.type.p12.node}, x, flags, changed, true);
}
