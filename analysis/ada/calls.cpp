// Calls and operators: whether a candidate fits the arguments written, the
// parameter associations of a resolved call, the operator check and the
// matching of access-to-subprogram values.
#include "analysis/ada/sem.h"

#include "analysis/ada/fe.h"
#include "analysis/ada/messages.h"

#include <cstring>
#include <vector>

namespace {

fe_node* formal_type(fe_node* formal) {
  if (!formal) return nullptr;
  if (formal->V.param_spec.mode == 3 && formal->type) return formal->type;
  fe_node* t = fe_subtype_of(formal);
  return t;
}

std::vector<fe_node*> formals_of(fe_node* callee) {
  std::vector<fe_node*> out;
  for (fe_node* p = get_param(callee); p; p = p->next) out.push_back(p);
  return out;
}

fe_node* choice_of(fe_node* assoc) { return assoc->nature == N_ASSOC ? assoc->V.assoc.choice_list : nullptr; }
fe_node* value_of(fe_node* assoc) {
  if (assoc->nature == N_ASSOC) return assoc->V.assoc.expression;
  if (assoc->nature == N_PARAM_ASSOC) return assoc->V.param_assoc.param_value;
  return assoc;
}

fe_node* new_param_assoc(fe_node* formal, fe_node* where) {
  fe_node* a = node_new_at(N_PARAM_ASSOC, formal ? formal->name : nullptr, where);
  a->V.param_assoc.param_name = formal;
  return a;
}

}  // namespace

fe_node* get_param(fe_node* entity) {
  fe_node* x = entity;
  if (!x) return nullptr;
  if (x->nature == N_GEN_SPGM_INST) x = get_object(x->V.gen_spgm_inst.model);
  if (x && x->nature == N_INST_TYPE) x = x->V.inst_type.model;
  if (!x) return nullptr;
  switch (x->nature) {
    case N_TYPE: case N_GENERIC_TYPE: {
      int tn = type_nature(x);
      return tn == TN_ACCESS_SUBPRG || tn == TN_G_ACCESS_SPGM ? x->V.type.p12.node : nullptr;
    }
    case N_SPGM_SPEC: case N_SPGM_SPEC_RENAMES: case N_GENERIC_SUBROUTINE_PARAM: case N_GEN_SPGM:
      return x->V.spgm_spec.formal_parameters;
    case N_ENTRY_DECLARATION: return x->V.entry_declaration.parametres;
    case N_SPGM_BODY_RENAMES: return x->V.spgm_body_renames.parameters;
    case N_ENTRY_BODY: return x->V.entry_body.parametres;
    case N_STUB_SPGM: return x->V.stub_spgm.parameters;
    case N_CST_ENUM: return nullptr;
    default:
      fe_report(FE_Trace, 9, x, {fe_nature_name(x->nature), "sement", "get_param"});
      return nullptr;
  }
}

bool check_call(fe_node* callee, fe_node* args, fe_node* call, fe_node** dispatch) {
  int depth = instance_depth();
  if (dispatch) *dispatch = nullptr;
  fe_node* s = callee;
  if (s && s->nature == N_GEN_SPGM_INST) {
    enter_instance(s);
    s = get_object(s->V.gen_spgm_inst.model);
  }
  std::vector<fe_node*> formals = formals_of(s);
  std::vector<fe_node*> actuals(formals.size(), nullptr);
  bool ok = true;
  int line = args ? args->begin.line : 0;
  if (args && args->nature == N_AGGREGATE) {
    std::size_t next = 0;
    bool named = false;
    for (fe_node* a = args->V.aggregate.assoc_list; a && ok; a = a->next) {
      fe_node* choice = choice_of(a);
      if (!choice) {
        if (named) {
          fe_trace_printf("check_call: unnamed args follow named args line %d\n", line);
          ok = false;
          break;
        }
        if (next >= formals.size()) {
          fe_trace_printf("check_call : too many args line %d\n", line);
          ok = false;
          break;
        }
        actuals[next++] = value_of(a);
        continue;
      }
      named = true;
      if (choice->next || choice->nature == N_OTHERS) {
        ok = false;
        break;
      }
      std::size_t k = 0;
      for (; k < formals.size(); ++k)
        if (formals[k]->name == choice->name) break;
      if (k == formals.size()) {
        fe_trace_printf("parametre %s not found\n", fe_name_text(choice->name));
        ok = false;
        break;
      }
      if (actuals[k]) {
        fe_trace_printf("parametre %s allready has value line %d\n", fe_name_text(choice->name), line);
        ok = false;
        break;
      }
      actuals[k] = value_of(a);
    }
  } else if (args) {
    fe_trace_printf("check_call: args nature %s ???", fe_nature_name(args->nature));
    ok = false;
  }
  for (std::size_t k = 0; ok && k < formals.size(); ++k) {
    fe_node* f = formals[k];
    if (!actuals[k]) {
      if (!f->V.param_spec.default_value) {
        fe_trace_printf("parametre %s has no value line %d\n", fe_name_text(f->name), line);
        ok = false;
      }
      continue;
    }
    fe_node* t = formal_type(f);
    if (!t) continue;
    fe_node* d = nullptr;
    fe_node* r = resolve_expression(actuals[k], t);
    fe_node* fit = r ? resolve_expected_type(t, r, 1, nullptr, &d) : nullptr;
    if (!fit) {
      ok = false;
      break;
    }
    if (call && call->note < fit->note) call->note = fit->note;
    if (dispatch && d && !*dispatch) *dispatch = d;
    actuals[k] = fit;
  }
  release_instance(depth);
  return ok;
}

void associate_parameters(fe_node* callee, fe_node* args, fe_node* call) {
  int depth = instance_depth();
  enter_instance_context(call);
  fe_node* s = callee;
  if (s && s->nature == N_GEN_SPGM_INST) {
    enter_instance(s);
    s = get_object(s->V.gen_spgm_inst.model);
  }
  std::vector<fe_node*> formals = formals_of(s);
  std::vector<fe_node*> assocs;
  fe_node* previous = nullptr;
  for (fe_node* f : formals) {
    fe_node* a = new_param_assoc(f, call);
    a->V.param_assoc.param_value = f->V.param_spec.default_value;
    a->V.param_assoc.flags = 1;
    a->parent = call;
    if (previous) previous->V.param_assoc.next_assoc = a;
    else call->V.call.formal_associations = a;
    previous = a;
    assocs.push_back(a);
  }
  fe_node* written = nullptr;
  if (args && args->nature == N_AGGREGATE) {
    std::size_t next = 0;
    fe_node* list = args->V.aggregate.assoc_list;
    bool too_many = false;
    for (fe_node* a = list; a; a = a->next)
      if (!choice_of(a)) {
        if (next >= assocs.size()) too_many = true;
        next++;
      }
    next = 0;
    for (fe_node* a = list; a; a = a->next) {
      fe_node* choice = choice_of(a);
      fe_node* target = nullptr;
      if (!choice) {
        if (next < assocs.size()) target = assocs[next++];
      } else if (!too_many) {
        for (fe_node* fa : assocs)
          if (fa->name == choice->name) target = fa;
        if (target) target->V.param_assoc.flags |= 2;
      }
      if (!target) continue;
      target->V.param_assoc.param_value = value_of(a);
      target->V.param_assoc.flags &= ~1L;
      target->begin = a->begin;
      target->end = a->end;
      target->file = a->file;
      target->name_pos = a->begin;
      target->next = nullptr;
      written = node_list_append(written, target);
    }
  }
  call->V.call.param_association = written;
  node_set_parent(call, written);
  for (std::size_t k = 0; k < assocs.size(); ++k) {
    fe_node* a = assocs[k];
    a->parent = call;
    fe_node* v = a->V.param_assoc.param_value;
    if (!v || (a->V.param_assoc.flags & 1)) continue;
    fe_node* t = formal_type(formals[k]);
    if (t) {
      fe_node* r = best_solution(t, resolve_expression(v, t));
      if (r) v = r;
    } else {
      v = best_solution(any_type_marker(), v);
    }
    if (v && v->nature == N_MULTI_SOL) v = nth_solution(v, 0);
    a->V.param_assoc.param_value = v;
    if (v) v->parent = a;
    if (call->V.call.dispatch && v && (v->nature == N_SPGM_CALL) && !v->V.call.dispatch && v->V.call.object &&
        (v->V.call.object->V.spgm_spec.flags & SF_PRIMITIVE_TAG)) {
      v->V.call.dispatch = call->V.call.dispatch;
      propagate_dispatch(v);
    }
  }
  release_instance(depth);
}

void propagate_dispatch(fe_node* call) {
  fe_node* d = call->V.call.dispatch;
  if (!d) return;
  for (fe_node* a = call->V.call.formal_associations; a; a = a->V.param_assoc.next_assoc) {
    fe_node* v = a->V.param_assoc.param_value;
    if (!v || v->nature != N_SPGM_CALL || v->V.call.dispatch) continue;
    fe_node* spec = v->V.call.object;
    if (!spec || spec->nature != N_SPGM_SPEC || !(spec->V.spgm_spec.flags & SF_PRIMITIVE_TAG)) continue;
    if (fe_base_type_of(spec->V.spgm_spec.type_return) != d) continue;
    v->V.call.dispatch = d;
    propagate_dispatch(v);
  }
}

fe_node* check_oper(fe_node* op, fe_node* prefix, fe_node* candidate, fe_node* left, fe_node* right,
                    fe_node* instance) {
  int depth = instance_depth();
  if (depth > 0) enter_instance(nullptr);
  if (prefix) enter_instance_of(get_object(prefix));
  if (instance) enter_instance_of(instance);
  fe_node* f1 = get_param(candidate);
  fe_node* f2 = f1 ? f1->next : nullptr;
  fe_node* t1 = formal_type(f1);
  fe_node* t2 = formal_type(f2);
  fe_trace_printf("check_oper :%d:%d: candidat %s %s[%s:%d/%d]\n", op->begin.line, op->begin.column,
                  t1 && t1->name ? fe_name_text(t1->name) : "???",
                  f2 ? (t2 && t2->name ? fe_name_text(t2->name) : "???") : "---",
                  candidate->file ? fe_name_text(candidate->file->name) : "???", candidate->begin.line,
                  candidate->begin.column);
  fe_node* call = nullptr;
  fe_node* d = nullptr;
  if (left && f2 && !f2->next && t1 && t2) {
    fe_node* l = resolve_expression(left, t1);
    fe_node* r = l ? resolve_expression(right, t2) : nullptr;
    fe_node* lf = l ? resolve_expected_type(t1, l, 1, nullptr, &d) : nullptr;
    fe_node* rf = lf && r ? resolve_expected_type(t2, r, 1, nullptr, &d) : nullptr;
    if (lf && rf) {
      call = node_new_at(op->nature, op->name, op);
      call->begin = op->begin;
      call->end = op->end;
      fe_node* la = new_param_assoc(nullptr, left);
      la->name = fe_name_intern("LEFT");
      la->V.param_assoc.param_name = f1;
      la->V.param_assoc.param_value = best_solution(t1, lf);
      fe_node* ra = new_param_assoc(nullptr, right);
      ra->name = fe_name_intern("RIGHT");
      ra->V.param_assoc.param_name = f2;
      ra->V.param_assoc.param_value = best_solution(t2, rf);
      la->begin = left->begin;
      la->end = last_token_end(left);
      ra->begin = right->begin;
      ra->end = last_token_end(right);
      la->next = ra;
      la->V.param_assoc.next_assoc = ra;
      call->V.call.param_association = la;
      call->V.call.formal_associations = la;
      node_set_parent(call, la);
      la->V.param_assoc.param_value->parent = la;
      ra->V.param_assoc.param_value->parent = ra;
      call->note = std::uint8_t(max_fit(la->V.param_assoc.param_value, ra->V.param_assoc.param_value));
    }
  } else if (!left && !f2 && t1) {
    fe_node* r = resolve_expression(right, t1);
    fe_node* rf = r ? resolve_expected_type(t1, r, 1, nullptr, &d) : nullptr;
    if (rf) {
      call = node_new_at(op->nature, op->name, op);
      call->begin = op->begin;
      call->end = op->end;
      fe_node* ra = new_param_assoc(nullptr, right);
      ra->name = fe_name_intern("RIGHT");
      ra->V.param_assoc.param_name = f1;
      ra->V.param_assoc.param_value = best_solution(t1, rf);
      ra->begin = right->begin;
      ra->end = last_token_end(right);
      call->V.call.param_association = ra;
      call->V.call.formal_associations = ra;
      node_set_parent(call, ra);
      ra->V.param_assoc.param_value->parent = ra;
      call->note = ra->V.param_assoc.param_value->note;
    }
  }
  if (call) {
    call->V.call.object = candidate;
    call->V.call.flags = CF_OPERATOR_CALL;
    call->V.call.dispatch = d;
    call->V.call.begin_name = op->begin;
    call->V.call.end_name = op->end;
    if (candidate->V.spgm_spec.flags & SF_RETURN_INCOMPLET_TYPE) {
      if (get_is_incomplet_type(candidate->V.spgm_spec.type_return)) call->V.call.flags |= CF_RETURN_INCOMPLET_TYPE;
    }
    call->type = fe_subtype_of(candidate->V.spgm_spec.type_return);
    if (left) call->begin = left->begin;
    call->end = last_token_end(right);
  }
  release_instance(depth);
  fe_trace_printf("check_oper :%d:%d: candidat %s %s %s\n", op->begin.line, op->begin.column,
                  t1 && t1->name ? fe_name_text(t1->name) : "???",
                  f2 ? (t2 && t2->name ? fe_name_text(t2->name) : "???") : "---", call ? "accepte" : "rejete");
  if (call && prefix) {
    fe_node* use = node_new_at(N_USE_REFERENCE, prefix->name, nullptr);
    use->V.call.object = prefix;
    use->V.call.following = call;
    use->note = call->note;
    call->V.call.selecteur = use;
  }
  return call;
}

fe_node* get_is_proc_comp(fe_node* access_type, fe_node* spec) {
  if (spec && spec->nature == N_SPGM_BODY) spec = spec->V.spgm_body.specif;
  if (!spec) return nullptr;
  if (spec->nature != N_SPGM_SPEC && spec->nature != N_SPGM_SPEC_RENAMES &&
      spec->nature != N_GENERIC_SUBROUTINE_PARAM && spec->nature != N_GEN_SPGM) {
    fe_report(FE_Trace, 9, spec, {fe_nature_name(spec->nature), "sement", "get_is_proc_comp"});
    return nullptr;
  }
  fe_node* a = fe_base_type_of(access_type);
  if (!a) return nullptr;
  fe_node* ar = a->V.type.p13.node ? fe_base_type_of(a->V.type.p13.node) : nullptr;
  fe_node* sr = spec->V.spgm_spec.type_return ? fe_base_type_of(spec->V.spgm_spec.type_return) : nullptr;
  if (ar != sr) return nullptr;
  fe_node* p = a->V.type.p12.node;
  fe_node* q = spec->V.spgm_spec.formal_parameters;
  for (; p && q; p = p->next, q = q->next) {
    if (fe_base_type_of(p) != fe_base_type_of(q)) return nullptr;
    if (p->V.param_spec.mode != q->V.param_spec.mode) return nullptr;
  }
  return p || q ? nullptr : spec;
}

fe_node* match_access_attribute(fe_node* access_type, fe_node* attribute) {
  fe_node* prefix = attribute->V.attrib.left;
  if (prefix && prefix->nature == N_MULTI_SOL) {
    int count = solution_count(prefix);
    for (int i = 0; i < count; ++i) {
      fe_node* s = nth_solution(prefix, i);
      if (s->nature == N_SPGM_CALL) s->nature = N_REFERENCE;
      fe_node* d = get_object(s);
      if (get_is_proc_comp(access_type, d)) {
        fe_node* copy = node_copy(attribute);
        copy->V.attrib.left = s;
        copy->V.attrib.type_return = d;
        s->parent = copy;
        return copy;
      }
    }
    return nullptr;
  }
  fe_node* d = get_object(prefix);
  if (d && get_is_proc_comp(access_type, d)) return attribute;
  return nullptr;
}

namespace {

// The written actuals, the formal associations and the generic unit of an
// instance node.
struct InstanceParts {
  fe_node** written = nullptr;
  fe_node** associations = nullptr;
  fe_node* generic = nullptr;
};

InstanceParts instance_parts(fe_node* instance) {
  InstanceParts p;
  fe_node* model = nullptr;
  switch (instance->nature) {
    case N_GEN_PKG_INST:
      p.written = &instance->V.gen_pkg_inst.param_inst;
      p.associations = &instance->V.gen_pkg_inst.formal_associations;
      model = instance->V.gen_pkg_inst.model;
      break;
    case N_GEN_SPGM_INST:
      p.written = &instance->V.gen_spgm_inst.param_inst;
      p.associations = &instance->V.gen_spgm_inst.formal_associations;
      model = instance->V.gen_spgm_inst.model;
      break;
    case N_GENERIC_PACKAGE_PARAM:
      p.written = &instance->V.generic_package_param.list_assoc_param_generic;
      p.associations = &instance->V.generic_package_param.formal_associations;
      model = instance->V.generic_package_param.model_package_name;
      break;
    default:
      return p;
  }
  fe_node* g = get_object(model);
  for (int guard = 0; g && (g->nature == N_GEN_PKG_RENAMES || g->nature == N_GEN_SPGM_RENAMES) && guard < 100; ++guard)
    g = get_object(g->V.gen_renames.original_spec);
  p.generic = g;
  return p;
}

fe_node* generic_formals(fe_node* generic) {
  if (!generic) return nullptr;
  if (generic->nature == N_GEN_PKG) return generic->V.pkg_spec.generic_parameters;
  if (generic->nature == N_GEN_SPGM) return generic->V.spgm_spec.generic_parameters;
  return nullptr;
}

// An actual kept as written: a name chain, possibly wrapped in parentheses
// by the association list.
fe_node* written_actual(fe_node* value) {
  if (value && value->nature == N_PARENT && value->V.parent_.expr && value->V.parent_.expr->next)
    return value->V.parent_.expr;
  return value;
}

bool has_attribute(const fe_node* chain) {
  for (const fe_node* t = chain; t; t = t->next)
    if (t->nature == N_ATTRIBUTE) return true;
  return false;
}

// The subprogram an actual names, chosen by the formal's profile.
fe_node* subprogram_actual(fe_node* value, fe_node* formal) {
  if (!value || (value->nature != N_LEXICAL && value->nature != N_CHOICE && value->nature != N_STRING_VALUE) ||
      has_attribute(value))
    return resolve_name(value, true);
  fe_node* found = search_name(value, false, formal, 2, 6);
  if (found) {
    if (found->nature == N_MULTI_SOL) found = nth_solution(found, 0);
    if (found->nature == N_SPGM_CALL || found->nature == N_ENTRY_CALL) found->nature = N_REFERENCE;
    return found;
  }
  // A profile the matching cannot decide: the name as written.
  fe_node* any = search_name(value, true, nullptr, 2, 0);
  if (any && any->nature == N_MULTI_SOL) any = nth_solution(any, 0);
  if (any && (any->nature == N_SPGM_CALL || any->nature == N_ENTRY_CALL)) any->nature = N_REFERENCE;
  return any ? any : value;
}

}  // namespace

void resolv_generic_instance(fe_node* instance) {
  if (!instance) return;
  InstanceParts parts = instance_parts(instance);
  if (!parts.written) {
    fe_report(FE_Trace, 9, instance, {fe_nature_name(instance->nature), "sement", "resolv_generic_instance"});
    return;
  }
  fe_node* written = *parts.written;
  // A formal package's (<>) leaves every actual to the instance it is given.
  if (written && (written->nature == N_BOX || (value_of(written) && value_of(written)->nature == N_BOX))) return;
  int depth = instance_depth();
  std::vector<fe_node*> formals;
  for (fe_node* f = generic_formals(parts.generic); f; f = f->next)
    if (f->nature != N_USE && f->nature != N_USE_TYPE && f->nature != N_PRAGMA) formals.push_back(f);
  std::vector<fe_node*> assocs;
  std::vector<fe_node*> values(formals.size(), nullptr);
  std::vector<fe_node*> sources(formals.size(), nullptr);
  for (fe_node* f : formals) {
    fe_node* a = new_param_assoc(f, instance);
    a->V.param_assoc.flags = 1;
    a->parent = instance;
    assocs.push_back(a);
  }
  std::size_t positional = 0;
  std::size_t count = 0;
  for (fe_node* a = written; a; a = a->next)
    if (!choice_of(a)) count++;
  for (fe_node* a = written; a; a = a->next) {
    fe_node* choice = choice_of(a);
    if (!choice) {
      if (positional < assocs.size()) {
        values[positional] = value_of(a);
        sources[positional] = a;
        fe_node* pa = assocs[positional++];
        pa->begin = a->begin;
        pa->end = a->end;
        pa->file = a->file;
        pa->name_pos = a->begin;
      }
      continue;
    }
    if (count > formals.size()) continue;
    for (fe_node* name = choice; name; name = name->next) {
      std::size_t k = 0;
      while (k < formals.size() && formals[k]->name != name->name) ++k;
      if (k == formals.size()) {
        fe_report(FE_Erreur, 20, name, {fe_name_text(name->name)});
        continue;
      }
      values[k] = value_of(a);
      sources[k] = a;
      fe_node* pa = assocs[k];
      pa->V.param_assoc.flags |= 2;
      pa->begin = name->begin;
      pa->end = name->end;
      pa->file = name->file;
      pa->name_pos = name->begin;
    }
  }
  // The associations are chained as they are made, so that the actuals
  // resolved later see the bindings of the earlier ones.
  fe_node* last = nullptr;
  *parts.associations = nullptr;
  for (std::size_t k = 0; k < formals.size(); ++k) {
    fe_node* f = formals[k];
    fe_node* pa = assocs[k];
    if (last) last->V.param_assoc.next_assoc = pa;
    else *parts.associations = pa;
    last = pa;
    fe_node* v = written_actual(values[k]);
    if (!v || v->nature == N_BOX) continue;
    release_instance(depth);
    enter_instance(instance);
    fe_node* r = v;
    switch (f->nature) {
      case N_PARAM_SPEC: {
        fe_node* t = formal_type(f);
        r = t ? best_solution(t, resolve_expression(v, t)) : best_solution(any_type_marker(), resolve_expression(v, nullptr));
        break;
      }
      case N_GENERIC_SUBROUTINE_PARAM:
        r = subprogram_actual(v, f);
        break;
      default:
        r = resolve_name(v, true);
        break;
    }
    if (r && r->nature == N_MULTI_SOL) r = nth_solution(r, 0);
    if (!r) r = v;
    pa->V.param_assoc.param_value = r;
    pa->V.param_assoc.flags &= ~1L;
    if (fe_node* source = sources[k]; source && source->nature == N_ASSOC) {
      source->V.assoc.expression = r;
      r->parent = source;
    }
  }
  release_instance(depth);
}
