// Type compatibility with fit levels, the analysis of an expression against
// an expected type, the choice among solutions and the resolution of
// constraints.
#include "analysis/ada/sem.h"

#include "analysis/ada/fe.h"
#include "analysis/ada/messages.h"

#include <cstring>

namespace {

void raise_note(fe_node* n, int level) {
  if (n && n->note < level) n->note = std::uint8_t(level > 255 ? 255 : level);
}

// The type a node of an expression stands for in the test.
fe_node* expression_type(fe_node* x) {
  fe_node* t = fe_base_type_of(x);
  if (t && t->nature == N_SUBTYPE) t = fe_base_type_of(t);
  return t;
}

bool is_class_wide(const fe_node* t) { return t && t->nature == N_TYPE && type_nature(t) == TN_CLASSE; }

fe_node* class_root(fe_node* cw) { return cw ? fe_base_type_of(cw->V.type.p12.node) : nullptr; }

fe_node* designated(fe_node* access) {
  if (!access || access->nature != N_TYPE) return nullptr;
  if (type_nature(access) == TN_ACCESS) return access->V.type.p13.node ? fe_base_type_of(access->V.type.p13.node) : nullptr;
  return nullptr;
}

// The parent of a type in a derivation, for the class-wide test.
fe_node* ancestor(fe_node* t) {
  if (!t) return nullptr;
  if (t->nature == N_INST_TYPE) return t->V.inst_type.model;
  if (t->nature == N_TYPEINC) {
    if (t->V.type.p13.node) return fe_base_type_of(t->V.type.p13.node);
    if (t->V.type.p12.node) return ancestor(t->V.type.p12.node);
    return nullptr;
  }
  if (t->nature != N_TYPE && t->nature != N_GENERIC_TYPE) return nullptr;
  int tn = type_nature(t);
  if (tn == TN_TAG_EXTENDED || tn == TN_DERIVED || tn == TN_G_DERIVED || tn == TN_G_DERIVED_WITH_PRIVATE)
    return fe_base_type_of(t->V.type.p13.node);
  return nullptr;
}

// The partial and full views of a type stand for one another.
bool same_type(fe_node* a, fe_node* b) {
  if (a == b) return true;
  if (!a || !b) return false;
  if (a->nature == N_TYPEINC && a->V.type.p12.node == b) return true;
  if (b->nature == N_TYPEINC && b->V.type.p12.node == a) return true;
  return false;
}

void trace_decision(bool accept, fe_node* x, fe_node* e, fe_node* t, int fit) {
  if (accept)
    fe_trace_printf("check_compat :%d:%d: accept : %s(%s)attendu  %s(%s)trouve %d\n", x ? x->begin.line : 0,
                    x ? x->begin.column : 0, e && e->name ? fe_name_text(e->name) : "???",
                    e ? fe_nature_name(e->nature) : "???", t && t->name ? fe_name_text(t->name) : "???",
                    t ? fe_nature_name(t->nature) : "???", fit);
  else
    fe_trace_printf("check_compat :%d:%d: reject : %s(%s)attendu<%08lx>  %s(%s)trouve<%08lx> \n",
                    x ? x->begin.line : 0, x ? x->begin.column : 0, e && e->name ? fe_name_text(e->name) : "???",
                    e ? fe_nature_name(e->nature) : "???", long(reinterpret_cast<std::uintptr_t>(e) & 0xffffffff),
                    t && t->name ? fe_name_text(t->name) : "???", t ? fe_nature_name(t->nature) : "???",
                    long(reinterpret_cast<std::uintptr_t>(t) & 0xffffffff));
}

// The nested test of designated types and of class-wide roots.
bool types_fit(fe_node* e, fe_node* t, int* fit, fe_node** dispatch, int depth);

}  // namespace

int max_fit(fe_node* a, fe_node* b) {
  int x = a ? a->note : 0, y = b ? b->note : 0;
  return x > y ? x : y;
}

namespace {

bool types_fit(fe_node* e, fe_node* t, int* fit, fe_node** dispatch, int depth) {
  if (!e || !t || depth > 20) return false;
  if (same_type(e, t)) return true;
  if (e->nature == N_TYPEINC && e->V.type.p12.node && scope_is_open(e)) e = e->V.type.p12.node;
  if (same_type(e, t)) return true;
  if (!is_type_node(e) || !is_type_node(t)) return false;
  int en = get_type_nature(e);
  int tn_t = get_type_nature(t);
  switch (en) {
    case TN_BOOLEAN: return e == any_boolean_type() && tn_t == TN_BOOLEAN;
    case TN_INTEGER:
      if (t == universal_integer_type()) {
        *fit = e == internal_integer_type() ? 1 : e == std_integer_type() ? 5 : 10;
        return true;
      }
      return e == universal_integer_type() && (tn_t == TN_INTEGER || tn_t == TN_MODULAR);
    case TN_MODULAR: return t == universal_integer_type();
    case TN_ACCESS: {
      if (t == universal_access_type()) return true;
      fe_node* de = designated(e);
      fe_node* dt = designated(t);
      if (de && t == anonymous_access_type(de)) return true;
      if (dt && e == anonymous_access_type(dt)) return true;
      if (e == universal_access_type() && (tn_t == TN_ACCESS || tn_t == TN_ACCESS_SUBPRG)) return true;
      if (de && dt) {
        int inner = 0;
        if (types_fit(de, dt, &inner, dispatch, depth + 1)) {
          *fit = inner + 20;
          return true;
        }
        if (is_class_wide(dt)) {
          fe_node* root = class_root(dt);
          int f2 = 0;
          if (types_fit(root, de, &f2, dispatch, depth + 1) || types_fit(de, root, &f2, dispatch, depth + 1)) {
            if (dispatch) *dispatch = root;
            fe_trace_printf("dispatch\n");
            *fit = f2;
            return true;
          }
        }
      }
      return false;
    }
    case TN_FLOAT:
      if (t == internal_float_type() || t == universal_float_type()) {
        *fit = e == internal_float_type() ? 1 : e == std_float_type() ? 5 : 10;
        return true;
      }
      return e == universal_float_type() &&
             (tn_t == TN_FLOAT || tn_t == TN_FIXED || tn_t == TN_FIXED_DIGIT || tn_t == TN_ANY_FIXED);
    case TN_FIXED: case TN_FIXED_DIGIT:
      if (t == any_fixed_type_node()) {
        *fit = 5;
        return true;
      }
      if (t == universal_float_type()) {
        *fit = 10;
        return true;
      }
      return false;
    case TN_UNCONSTR_ARRAY: case TN_CONSTR_ARRAY: {
      if (t == universal_string_type()) {
        if (get_array_dim(e) != 1) return false;
        int cn = get_type_nature(fe_array_element_type(e));
        return cn == TN_ENUMERED_CHAR || cn == TN_CHARACTER || cn == TN_WIDE_CHARACTER;
      }
      return false;
    }
    case TN_ACCESS_SUBPRG:
      return t == universal_access_type();
    case TN_G_DISCRETE:
      if ((tn_t >= 1 && tn_t <= 7) || (tn_t >= 23 && tn_t <= 25)) {
        if (*fit < 3) *fit = 3;
        return true;
      }
      return false;
    case TN_ANY_FIXED:
      if ((tn_t == TN_FLOAT || tn_t == TN_G_DIGITS) && t == universal_float_type()) {
        *fit = 3;
        return true;
      }
      if (tn_t == TN_FIXED || tn_t == TN_FIXED_DIGIT || tn_t == 27 || tn_t == 28 || tn_t == TN_ANY_FIXED) {
        if (*fit < 3) *fit = 3;
        return true;
      }
      return false;
    case TN_ANY_SCALAR:
      if ((tn_t >= 1 && tn_t <= 7) || (tn_t >= 9 && tn_t <= 11) || (tn_t >= 23 && tn_t <= 28) || tn_t == 32 ||
          tn_t == 33) {
        if (*fit < 3) *fit = 3;
        return true;
      }
      return false;
    case TN_CLASSE: {
      fe_node* root = class_root(e);
      // A class-wide value of a descendant belongs to the ancestor's class.
      fe_node* start = is_class_wide(t) ? class_root(t) : t;
      for (fe_node* a = start; a; a = ancestor(a)) {
        int f = 0;
        if (same_type(a, root) || types_fit(root, a, &f, dispatch, depth + 1)) {
          *fit = 2;
          return true;
        }
        if (a == ancestor(a)) break;
      }
      return false;
    }
    default:
      return false;
  }
}

}  // namespace

fe_node* get_param_compatx(fe_node* expected, fe_node* x, int* fit_out, int flags, int* changed, fe_node** dispatch) {
  int depth = instance_depth();
  int fit = x ? x->note : 0;
  fe_node* result = nullptr;
  fe_node* e = expected;
  fe_node* t = nullptr;
  bool aggregate = x && x->nature == N_AGGREGATE;
  bool attribute = x && x->nature == N_ATTRIBUTE;
  if (!x) goto done;
  if (e == any_type_marker()) {
    if (fit > 0) fit--;
    result = x;
    goto done;
  }
  if (e && e->nature != N_TYPE && e->nature != N_TYPEINC && e->nature != N_GENERIC_TYPE) e = fe_base_type_of(e);
  if (e && e->nature == N_GENERIC_TYPE && instance_actual(e)) e = fe_base_type_of(e);
  t = expression_type(x);
  if (!t && (aggregate || attribute)) t = x;
  if (!e || !t) goto done;
  if (t != e && is_class_wide(t) && !is_class_wide(e)) {
    t = class_root(t);
    if (dispatch) *dispatch = t;
    fe_trace_printf("dispatch\n");
  }
  if (same_type(e, t) ||
      (t->nature == N_TYPEINC && t->V.type.p12.node && fe_base_type_of(t->V.type.p12.node) == e) ||
      (e->nature == N_TYPEINC && e->V.type.p12.node && t == e->V.type.p12.node)) {
    if (fit > 0) fit--;
    result = x;
    goto done;
  }
  if (e->nature == N_TYPEINC && e->V.type.p12.node && scope_is_open(e)) e = e->V.type.p12.node;
  if (same_type(e, t)) {
    if (fit > 0) fit--;
    result = x;
    goto done;
  }
  if (!is_type_node(e)) goto done;
  if (aggregate) {
    int en = get_type_nature(e);
    if (en == TN_UNCONSTR_ARRAY || en == TN_CONSTR_ARRAY) {
      fe_node* indexes = fe_array_index_definition(e);
      int level = fit;
      result = array_aggregate_fits(indexes, x, fe_array_element_type(e), &level, flags, changed);
      if (result) {
        fit = level > fit ? level : fit;
        result->type = e;
      }
    } else if (en == TN_RECORD || en == TN_TAG_EXTENDED) {
      reset_variant_values(fe_type_discriminants(e));
      result = record_aggregate_fits(e, x, flags, changed);
      if (result) result->type = e;
    }
    goto done;
  }
  if (attribute && get_type_nature(e) == TN_ACCESS_SUBPRG && x->V.attrib.att_nature == 1) {
    result = match_access_attribute(e, x);
    goto done;
  }
  if (!is_type_node(t)) goto done;
  {
    int level = fit;
    if (types_fit(e, t, &level, dispatch, 0)) {
      fit = level > fit ? level : fit;
      result = x;
    }
  }
done:
  if (result) {
    trace_decision(true, x, e, t, fit);
    raise_note(result, fit);
    if (result->nature == N_SPGM_CALL && result->V.call.dispatch) {
      fe_node* spec = result->V.call.object;
      if (spec && (spec->nature == N_SPGM_SPEC) && (spec->V.spgm_spec.flags & SF_PRIMITIVE_TAG)) {
        if (dispatch && !*dispatch) *dispatch = result->V.call.dispatch;
        fe_trace_printf("dispatch\n");
      }
    }
  } else if (x) {
    trace_decision(false, x, e, t, fit);
  }
  if (fit_out) *fit_out = fit;
  release_instance(depth);
  return result;
}

fe_node* filter_solutions(fe_node* expected, fe_node* multi) {
  fe_node* set = nullptr;
  int count = solution_count(multi);
  for (int i = 0; i < count; ++i) {
    fe_node* s = nth_solution(multi, i);
    int fit = 0, changed = 0;
    fe_node* accepted = get_param_compatx(expected, s, &fit, 0, &changed, nullptr);
    if (accepted) set = add_solution(set, accepted, fit);
  }
  if (set && set->nature != N_MULTI_SOL) finish_calls(set);
  return set;
}

fe_node* best_solution(fe_node* expected, fe_node* x) {
  if (!x) return nullptr;
  if (x->nature != N_MULTI_SOL) {
    finish_calls(x);
    return x;
  }
  fe_node* winner = nullptr;
  int best = 1 << 30;
  int count = solution_count(x);
  std::vector<fe_node*> fitting;
  for (int i = 0; i < count; ++i) {
    fe_node* s = nth_solution(x, i);
    int fit = 0, changed = 0;
    fe_node* accepted = get_param_compatx(expected, s, &fit, 1, &changed, nullptr);
    if (accepted) fitting.push_back(accepted);
    if (accepted && fit < best) {
      best = fit;
      winner = accepted;
    }
  }
  if (winner) winner->ambiguous = equally_fitting(fitting);
  fe_node* chosen = winner ? winner : x;
  finish_calls(chosen);
  return chosen;
}

fe_node* resolve_expression(fe_node* x, fe_node* expected) {
  if (!x) return nullptr;
  bool given = expected && expected != any_type_marker();
  fe_node* result = x;
  switch (x->nature) {
    case N_LEXICAL: case N_ATTRIBUTE: case N_CHOICE: case N_STRING_VALUE: {
      fe_node* found = search_expr(x, true);
      result = found;
      if (given && found) {
        fe_node* narrowed = resolve_expected_type(expected, found, 0, nullptr, nullptr);
        if (narrowed) result = narrowed;
        else result = found->nature == N_MULTI_SOL ? nullptr : found;
      }
      return result;
    }
    case N_INT_VALUE: case N_FLOAT_VALUE: {
      if (!given) return x;
      int fit = 0, changed = 0;
      return get_param_compatx(expected, x, &fit, 0, &changed, nullptr);
    }
    case N_RANGE: {
      fe_node* pairs = resolve_range_pair(x);
      if (!given || !pairs) return pairs;
      if (pairs->nature == N_MULTI_SOL) return filter_solutions(expected, pairs);
      int fit = 0, changed = 0;
      return get_param_compatx(expected, pairs, &fit, 0, &changed, nullptr);
    }
    case N_AGGREGATE: {
      if (!given) return x;
      int fit = 0, changed = 0;
      fe_node* r = get_param_compatx(expected, x, &fit, 0, &changed, nullptr);
      if (r && changed) {
        // The type the first match left on the aggregate must not stand for
        // the rebuilding match.
        x->type = nullptr;
        r = get_param_compatx(expected, x, &fit, 1, &changed, nullptr);
      }
      return r;
    }
    case N_PARENT: {
      fe_node* inner = resolve_expression(x->V.parent_.expr, expected);
      if (!inner) return given ? nullptr : x;
      if (inner->nature == N_MULTI_SOL) {
        fe_node* set = nullptr;
        int count = solution_count(inner);
        for (int i = 0; i < count; ++i) {
          fe_node* s = nth_solution(inner, i);
          fe_node* copy = node_copy(x);
          copy->V.parent_.expr = s;
          copy->note = s->note;
          s->parent = copy;
          copy->type = fe_base_type_of(s);
          set = add_solution(set, copy, s->note);
        }
        return set;
      }
      finish_calls(inner);
      x->V.parent_.expr = inner;
      inner->parent = x;
      x->note = inner->note;
      x->type = fe_base_type_of(inner);
      return x;
    }
    case N_CONSTR_DELTA: {
      fe_node* e = resolve_expression(x->V.constr.expr, expected);
      if (e) x->V.constr.expr = given ? best_solution(expected, e) : e;
      if (x->V.constr.range) {
        fe_node* r = resolve_expression(x->V.constr.range, expected);
        if (r) x->V.constr.range = given ? best_solution(expected, r) : best_solution(any_type_marker(), r);
      }
      return x;
    }
    case N_CONSTR_DIGIT: {
      if (x->V.constr.range) {
        fe_node* r = resolve_expression(x->V.constr.range, expected);
        if (r) x->V.constr.range = given ? best_solution(expected, r) : best_solution(any_type_marker(), r);
      }
      return x;
    }
    default:
      break;
  }
  if (given && result && result->nature == N_MULTI_SOL) return filter_solutions(expected, result);
  return result;
}

fe_node* resolve_range_pair(fe_node* range) {
  if (!range || range->nature != N_RANGE) return range;
  fe_node* first = range->V.range.first;
  fe_node* last = range->V.range.last;
  if (first && (first->nature == N_LEXICAL || first->nature == N_CHOICE || first->nature == N_ATTRIBUTE ||
                first->nature == N_STRING_VALUE)) {
    fe_node* r = search_expr(first, true);
    if (r) range->V.range.first = first = r;
  }
  if (last && (last->nature == N_LEXICAL || last->nature == N_CHOICE || last->nature == N_ATTRIBUTE ||
               last->nature == N_STRING_VALUE)) {
    fe_node* r = search_expr(last, true);
    if (r) range->V.range.last = last = r;
  }
  bool multi_first = first && first->nature == N_MULTI_SOL;
  bool multi_last = last && last->nature == N_MULTI_SOL;
  auto make = [&](fe_node* f, fe_node* l) {
    fe_node* copy = node_copy(range);
    copy->V.range.first = f;
    copy->V.range.last = l;
    if (f) f->parent = copy;
    if (l) l->parent = copy;
    copy->note = std::uint8_t(max_fit(f, l));
    return copy;
  };
  if (multi_first && multi_last) {
    fe_node* set = nullptr;
    int count = solution_count(first);
    for (int i = 0; i < count; ++i) {
      fe_node* s = nth_solution(first, i);
      fe_node* narrowed = filter_solutions(fe_base_type_of(s), last);
      int n = solution_count(narrowed);
      for (int j = 0; j < n; ++j) {
        fe_node* t = nth_solution(narrowed, j);
        fe_node* copy = make(s, t);
        set = add_solution(set, copy, copy->note);
      }
    }
    return set;
  }
  if (multi_first || multi_last) {
    fe_node* ambiguous = multi_first ? first : last;
    fe_node* other = multi_first ? last : first;
    fe_node* other_type = fe_base_type_of(other);
    fe_node* narrowed = ambiguous;
    if (other_type && !is_pseudo_type(other_type)) narrowed = filter_solutions(other_type, ambiguous);
    int n = solution_count(narrowed);
    if (n == 1) {
      fe_node* s = nth_solution(narrowed, 0);
      finish_calls(s);
      finish_calls(other);
      if (multi_first) range->V.range.first = s;
      else range->V.range.last = s;
      s->parent = range;
      range->note = std::uint8_t(max_fit(range->V.range.first, range->V.range.last));
      return range;
    }
    fe_node* set = nullptr;
    for (int i = 0; i < n; ++i) {
      fe_node* s = nth_solution(narrowed, i);
      fe_node* copy = multi_first ? make(s, other) : make(other, s);
      set = add_solution(set, copy, copy->note);
    }
    return set;
  }
  finish_calls(first);
  finish_calls(last);
  range->type = nullptr;
  return range;
}

fe_node* resolve_operand_pair(fe_node* node) {
  fe_node* left = node->V.call.param_association;
  fe_node* right = left ? left->next : nullptr;
  if (!left || !right) return node;
  fe_node* a = left->V.param_assoc.param_value;
  fe_node* b = right->V.param_assoc.param_value;
  bool ma = a && a->nature == N_MULTI_SOL, mb = b && b->nature == N_MULTI_SOL;
  if (!ma && !mb) {
    finish_calls(a);
    finish_calls(b);
    node->note = std::uint8_t(max_fit(a, b));
    return node;
  }
  fe_node* set = nullptr;
  int na = ma ? solution_count(a) : 1;
  for (int i = 0; i < na; ++i) {
    fe_node* s = ma ? nth_solution(a, i) : a;
    fe_node* others = mb ? filter_solutions(fe_base_type_of(s), b) : b;
    int nb = mb ? solution_count(others) : 1;
    for (int j = 0; j < nb; ++j) {
      fe_node* t = mb ? nth_solution(others, j) : b;
      fe_node* copy = node_copy(node);
      fe_node* l = node_copy(left);
      fe_node* r = node_copy(right);
      l->nature = r->nature = N_PARAM_ASSOC;
      l->V.param_assoc.param_value = s;
      r->V.param_assoc.param_value = t;
      l->next = r;
      r->next = nullptr;
      l->V.param_assoc.next_assoc = r;
      copy->V.call.param_association = l;
      node_set_parent(copy, l);
      copy->note = std::uint8_t(max_fit(s, t));
      set = add_solution(set, copy, copy->note);
    }
  }
  return set;
}

namespace {

fe_node* resolve_constraint_discr(fe_node* discriminants, fe_node* c) {
  fe_trace_printf("resolve_constraint_discr :%d:%d:\n", c ? c->begin.line : 0, c ? c->begin.column : 0);
  fe_node* d = discriminants;
  fe_node* a = c;
  for (; a && a->nature == N_ASSOC && !a->V.assoc.choice_list && d; a = a->next, d = d->next) {
    fe_node* t = fe_subtype_of(d);
    fe_node* r = best_solution(t, resolve_expression(a->V.assoc.expression, t));
    if (r) {
      a->V.assoc.expression = r;
      r->parent = a;
    }
    a->work[1] = reinterpret_cast<long>(d);
  }
  for (; a && a->nature == N_ASSOC; a = a->next) {
    fe_node* choice = a->V.assoc.choice_list;
    fe_node* target = nullptr;
    for (fe_node* x = discriminants; x && choice; x = x->next)
      if (x->name == choice->name) target = x;
    if (!target) continue;
    fe_node* t = fe_subtype_of(target);
    fe_node* r = best_solution(t, resolve_expression(a->V.assoc.expression, t));
    if (r) {
      a->V.assoc.expression = r;
      r->parent = a;
    }
    a->work[1] = reinterpret_cast<long>(target);
    choice->V.slot[1].node = target;
  }
  return c;
}

fe_node* resolve_constraint_array(fe_node* c, fe_node* type) {
  fe_trace_printf("resolve_constraint_array :%d:%d:\n", c ? c->begin.line : 0, c ? c->begin.column : 0);
  fe_node* index = fe_own_array_index_definition(type);
  for (fe_node* a = c; a; a = a->next) {
    fe_node* value = a->nature == N_ASSOC ? a->V.assoc.expression : a;
    fe_node* t = index ? fe_base_type_of(index) : nullptr;
    if (t) t = standard_type_of_universal(t);
    fe_node* r = nullptr;
    if (value && value->nature == N_RANGE && t) {
      r = best_solution(t, resolve_expression(value, t));
    } else if (value && t) {
      r = best_solution(t, resolve_expression(value, t));
    }
    if (r && a->nature == N_ASSOC) {
      a->V.assoc.expression = r;
      r->parent = a;
    }
    if (index) index = index->next;
  }
  return c;
}

}  // namespace

fe_node* resolve_constraint(fe_node* c, fe_node* type) {
  if (!c || !type) return c;
  if (c->nature != N_ASSOC) {
    if (c->nature == N_CONSTR_DELTA || c->nature == N_CONSTR_DIGIT) return resolve_expression(c, type);
    return best_solution(type, resolve_expression(c, type));
  }
  fe_node* t = type;
  if (t->nature == N_TYPE_TASK_SPEC || t->nature == N_TYPE_PROTECTED_SPEC)
    return resolve_constraint_discr(fe_type_discriminants(t), c);
  if (t->nature == N_INST_TYPE) t = t->V.inst_type.model;
  if (!is_type_node(t)) {
    fe_report(FE_Trace, 9, t, {fe_nature_name(t->nature), "sement", "resolve_constraint"});
    return c;
  }
  for (int guard = 0; t && guard < 50; ++guard) {
    if (fe_type_discriminants(t)) break;
    fe_node* d = fe_access_designated(t);
    if (!d) d = fe_derived_from(t) ? fe_base_type_of(fe_derived_from(t)) : nullptr;
    if (!d) break;
    t = d;
  }
  if (fe_node* discriminants = fe_type_discriminants(t)) return resolve_constraint_discr(discriminants, c);
  return resolve_constraint_array(c, fe_full_view(t));
}

fe_node* others_aggregate(fe_node* value) {
  fe_node* aggregate = node_new_at(N_AGGREGATE, nullptr, value);
  fe_node* assoc = node_new_at(N_ASSOC, nullptr, value);
  fe_node* others = node_new_at(N_OTHERS, fe_name_intern("OTHERS"), value);
  assoc->V.assoc.choice_list = others;
  assoc->V.assoc.expression = value;
  aggregate->V.aggregate.assoc_list = assoc;
  others->parent = assoc;
  value->parent = assoc;
  assoc->parent = aggregate;
  return aggregate;
}

fe_node* resolve_with_others(fe_node* type, fe_node* value) {
  int count = 0;
  fe_node* t = type;
  fe_node* r = nullptr;
  for (int guard = 0; t && guard < 20; ++guard) {
    r = resolve_expected_type(t, value, 0, nullptr, nullptr);
    if (r) break;
    if (get_array_dim(t) == 0) break;
    count += get_array_dim(t);
    t = fe_base_type_of(fe_array_element_type(t));
  }
  if (!r) return best_solution(type, value);
  for (int i = 0; i < count; ++i) r = others_aggregate(r);
  if (r->nature == N_MULTI_SOL) r = best_solution(type, r);
  return r;
}

namespace {

fe_node* index_owner(fe_node* type, bool follow_access) {
  fe_node* t = type;
  for (int guard = 0; t && guard < 50; ++guard) {
    if (t->nature == N_INST_TYPE) t = t->V.inst_type.model;
    else if (t->nature == N_TYPEINC && t->V.type.p12.node) t = t->V.type.p12.node;
    else if ((t->nature == N_TYPE || t->nature == N_GENERIC_TYPE) &&
             (type_nature(t) == TN_DERIVED || type_nature(t) == TN_G_DERIVED))
      t = fe_base_type_of(t->V.type.p13.node);
    else if (follow_access && t->nature == N_TYPE && type_nature(t) == TN_ACCESS)
      t = fe_base_type_of(t->V.type.p13.node);
    else if (follow_access && t->nature == N_GENERIC_TYPE && type_nature(t) == TN_G_ACCESS)
      t = fe_base_type_of(t->V.type.p12.node);
    else
      break;
  }
  return t;
}

}  // namespace

bool index_list_fits(fe_node* list, fe_node* type) {
  fe_node* t = index_owner(type, true);
  fe_node* index = fe_own_array_index_definition(t);
  if (!index) return false;
  fe_node* a = list;
  for (; a && index; a = a->next, index = index->next) {
    fe_node* value = a->nature == N_ASSOC ? a->V.assoc.expression : a;
    if (a->nature == N_ASSOC && a->V.assoc.choice_list) return false;
    fe_node* it = standard_type_of_universal(fe_base_type_of(index));
    if (!it) return false;
    if (!resolve_expression(value, it)) return false;
  }
  return !a && !index;
}

fe_node* resolve_index_list(fe_node* list, fe_node* type) {
  fe_node* t = index_owner(type, false);
  bool any_multi = false;
  for (fe_node* a = list; a; a = a->next) {
    fe_node* value = a->nature == N_ASSOC ? a->V.assoc.expression : a;
    if (value && (value->nature == N_MULTI_SOL || value->nature == N_RANGE)) any_multi = true;
  }
  if (!any_multi) return list;
  fe_node* index = fe_own_array_index_definition(t);
  fe_node* copies = nullptr;
  for (fe_node* a = list; a; a = a->next) {
    fe_node* copy = node_copy(a);
    copy->next = nullptr;
    fe_node* it = index ? standard_type_of_universal(fe_base_type_of(index)) : nullptr;
    if (copy->nature == N_ASSOC && it) {
      fe_node* r = best_solution(it, resolve_expression(copy->V.assoc.expression, it));
      if (r) {
        copy->V.assoc.expression = r;
        r->parent = copy;
      }
    }
    copies = node_list_append(copies, copy);
    if (index) index = index->next;
  }
  return copies;
}

fe_node* choose_procedure(fe_node* multi) {
  int count = solution_count(multi);
  for (int i = 0; i < count; ++i) {
    fe_node* s = nth_solution(multi, i);
    fe_node* d = s->nature == N_SPGM_CALL || s->nature == N_ENTRY_CALL ? s->V.call.object : get_object(s);
    if (!d) continue;
    if (d->nature == N_ENTRY_DECLARATION) return s;
    if ((d->nature == N_SPGM_SPEC || d->nature == N_SPGM_SPEC_RENAMES || d->nature == N_GENERIC_SUBROUTINE_PARAM) &&
        !(d->V.spgm_spec.flags & SF_FUNCTION) && (s->V.call.param_association || d->V.spgm_spec.min_param == 0))
      return s;
  }
  return nullptr;
}
