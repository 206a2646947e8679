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

fe_node* check_oper(fe_node* op, fe_node* prefix, fe_node* candidate, fe_node* left, fe_node* right) {
  int depth = instance_depth();
  if (depth > 0) enter_instance(nullptr);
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
