// The implicitly declared operations: predefined operators, the "/=" of a
// user "=", the operations a derived type inherits, and the primitive
// lists of types.
#include "analysis/ada/sem.h"

#include "analysis/ada/fe.h"
#include "analysis/ada/messages.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

void trace_not_handled(fe_node* n, const char* function, const char* what = nullptr) {
  fe_report(FE_Trace, 9, n, {what ? what : fe_nature_name(n ? n->nature : 0), "sement", function});
}

fe_node* new_spec(fe_name* name, fe_node* where) {
  fe_node* s = node_new_lexical(name, 0, where ? where->file : nullptr, where ? where->begin.line : 0,
                                where ? where->begin.column : 1, where ? where->begin.offset : 1, 1);
  s->nature = N_SPGM_SPEC;
  std::memset(&s->V, 0, sizeof s->V);
  s->consumed = true;
  return s;
}

fe_node* new_param(const char* name, fe_node* type, fe_node* where) {
  fe_node* p = new_spec(fe_name_intern(name), where);
  p->nature = N_PARAM_SPEC;
  std::memset(&p->V, 0, sizeof p->V);
  p->V.param_spec.type = type;
  p->type = type;
  p->work[0] = 1;
  return p;
}

// The declaration that a parameter's type mark or a result mark names.
fe_node* mark_type(fe_node* mark) {
  if (!mark) return nullptr;
  if (is_type_node(mark)) return mark;
  return fe_base_type_of(mark);
}

fe_node* param_type(fe_node* p) { return p->type ? fe_base_type_of(p->type) : mark_type(p->V.param_spec.type); }

// True when a type (read as `view` where it is `type`) equals another.
bool same_reading(fe_node* a, fe_node* b, fe_node* type, fe_node* view) {
  fe_node* x = a == type ? view : a;
  fe_node* y = b == type ? view : b;
  return x == y;
}

bool operator_exists(fe_node* view, fe_name* name, fe_node* left, fe_node* right, fe_node* result, fe_node* type) {
  for (Cell* c = view->V.type.primitive_list; c; c = c->next) {
    fe_node* s = c->node;
    if (!s || s->nature != N_SPGM_SPEC || s->name != name) continue;
    fe_node* r = mark_type(s->V.spgm_spec.type_return);
    if (!same_reading(result, r, type, view) && r != result) continue;
    fe_node* p = s->V.spgm_spec.formal_parameters;
    fe_node* first = p;
    fe_node* second = p ? p->next : nullptr;
    if (left) {
      if (!first || !second || second->next) continue;
      if (!same_reading(left, param_type(first), type, view) && param_type(first) != left) continue;
      if (!same_reading(right, param_type(second), type, view) && param_type(second) != right) continue;
    } else {
      if (!first || first->next) continue;
      if (!same_reading(right, param_type(first), type, view) && param_type(first) != right) continue;
    }
    return true;
  }
  return false;
}

FeScope* target_scope(fe_node* type, bool enclosing) {
  FeScope* current = scope_current();
  if (!current) return scope_library();
  if (enclosing && type && type->nature != N_GENERIC_TYPE && current->up) return current->up;
  return current;
}

void relational(fe_node* t, fe_node* v, bool enclosing) {
  fe_node* b = std_boolean_type();
  for (const char* op : {"\"=\"", "\"/=\"", "\"<\"", "\"<=\"", "\">\"", "\">=\""})
    declare_operator(t, op, t, t, b, v, enclosing);
}

void equality(fe_node* t, fe_node* v, bool enclosing) {
  fe_node* b = std_boolean_type();
  declare_operator(t, "\"=\"", t, t, b, v, enclosing);
  declare_operator(t, "\"/=\"", t, t, b, v, enclosing);
}

void unary(fe_node* t, const char* op, fe_node* v, bool enclosing) { declare_operator(t, op, nullptr, t, t, v, enclosing); }
void binary(fe_node* t, const char* op, fe_node* v, bool enclosing) { declare_operator(t, op, t, t, t, v, enclosing); }

void integer_right(fe_node* t, const char* op, fe_node* v, bool enclosing) {
  visible_integer_type();
  fe_node* i = visible_integer_slot();
  declare_operator(t, op, t, i ? i : t, t, v, enclosing);
}

void integer_left(fe_node* t, const char* op, fe_node* v, bool enclosing) {
  visible_integer_type();
  fe_node* i = visible_integer_slot();
  declare_operator(t, op, i, t, t, v, enclosing);
}

void add_concat_op(fe_node* t, fe_node* v, bool enclosing) {
  fe_node* c = fe_base_type_of(t->V.type.p12.node);
  if (!c) return;
  declare_operator(t, "\"&\"", t, t, t, v, enclosing);
  declare_operator(t, "\"&\"", c, t, t, v, enclosing);
  declare_operator(t, "\"&\"", t, c, t, v, enclosing);
  declare_operator(t, "\"&\"", c, c, t, v, enclosing);
}

fe_node* spec_scope_type(fe_node* mark, fe_node* spec) {
  fe_node* t = mark_type(mark);
  if (!t) return nullptr;
  if (t->nature != N_TYPE && t->nature != N_TYPEINC && t->nature != N_TYPE_TASK_SPEC &&
      t->nature != N_TYPE_PROTECTED_SPEC)
    return nullptr;
  FeScope* where = t->scope;
  if (t->nature == N_TYPE && t->V.type.type_inc) where = t->V.type.type_inc->scope;
  FeScope* spec_scope = spec->scope;
  return where && where == spec_scope ? t : nullptr;
}

}  // namespace

Cell** primitive_list_of(fe_node* type) {
  if (!type) return nullptr;
  if (is_type_node(type)) return &type->V.type.primitive_list;
  if (type->nature == N_TYPE_TASK_SPEC) return &type->V.type_task_spec.primitive_list;
  if (type->nature == N_TYPE_PROTECTED_SPEC) return &type->V.type_protected_spec.primitive_list;
  if (type->nature == N_INST_TYPE) return &type->V.inst_type.operations;
  return nullptr;
}

void push_primitive(fe_node* type, fe_node* spec) {
  Cell** list = primitive_list_of(type);
  if (list) *list = cell_push(*list, spec);
}

fe_node* declare_operator(fe_node* type, const char* text, fe_node* left, fe_node* right, fe_node* result,
                          fe_node* incomplete, bool enclosing) {
  fe_name* name = fe_name_intern(text);
  if (incomplete && operator_exists(incomplete, name, left, right, result, type)) return nullptr;
  fe_node* spec = new_spec(name, type);
  spec->V.spgm_spec.min_param = spec->V.spgm_spec.max_param = left ? 2 : 1;
  fe_node* rparam = new_param("RIGHT", right, type);
  if (left) {
    fe_node* lparam = new_param("LEFT", left, type);
    lparam->next = rparam;
    spec->V.spgm_spec.formal_parameters = lparam;
  } else {
    spec->V.spgm_spec.formal_parameters = rparam;
  }
  node_set_parent(spec, spec->V.spgm_spec.formal_parameters);
  spec->V.spgm_spec.type_return = result;
  spec->V.spgm_spec.flags = SF_FUNCTION | SF_IMPLICIT;
  if (get_is_incomplet_type(type)) spec->V.spgm_spec.flags |= SF_RETURN_INCOMPLET_TYPE;
  spec->parent = type;
  spec->in_scope |= 0x80;
  scope_add_in(target_scope(type, enclosing), spec, 2);
  push_primitive(type, spec);
  return spec;
}

void add_primitives(fe_node* t, fe_node* v, bool enclosing) {
  if (!t) return;
  if (!is_type_node(t)) return;
  if (t->nature == N_TYPEINC) {
    if (type_flag(t, TF_IS_PRIVATE) && !type_flag(t, TF_LIMITED)) equality(t, v, enclosing);
    return;
  }
  int tn = type_nature(t);
  switch (tn) {
    case 1: case 2: case 3: case 4: case 5: case 23:
      relational(t, v, enclosing);
      if (type_flag(t, TF_IS_BOOLEAN) && tn != 23) {
        unary(t, "\"NOT\"", v, enclosing);
        binary(t, "\"AND\"", v, enclosing);
        binary(t, "\"XOR\"", v, enclosing);
        binary(t, "\"OR\"", v, enclosing);
      }
      return;
    case 6: case 24:
      unary(t, "\"+\"", v, enclosing);
      unary(t, "\"-\"", v, enclosing);
      for (const char* op : {"\"+\"", "\"-\"", "\"*\"", "\"/\"", "\"REM\"", "\"MOD\""}) binary(t, op, v, enclosing);
      unary(t, "\"ABS\"", v, enclosing);
      integer_right(t, "\"**\"", v, enclosing);
      relational(t, v, enclosing);
      return;
    case 7: case 25:
      unary(t, "\"+\"", v, enclosing);
      unary(t, "\"-\"", v, enclosing);
      unary(t, "\"NOT\"", v, enclosing);
      for (const char* op : {"\"+\"", "\"-\"", "\"*\"", "\"/\"", "\"AND\"", "\"XOR\"", "\"OR\"", "\"REM\"", "\"MOD\""})
        binary(t, op, v, enclosing);
      unary(t, "\"ABS\"", v, enclosing);
      integer_right(t, "\"**\"", v, enclosing);
      relational(t, v, enclosing);
      for (const char* op : {"SHIFT_LEFT", "SHIFT_RIGHT", "SHIFT_RIGHT_ARITHMETIC", "ROTATE_LEFT", "ROTATE_RIGHT"})
        integer_right(t, op, v, enclosing);
      return;
    case 8: case 30: case 14: case 19: case 15: case 31:
      equality(t, v, enclosing);
      return;
    case 9: case 26:
      unary(t, "\"+\"", v, enclosing);
      unary(t, "\"-\"", v, enclosing);
      for (const char* op : {"\"+\"", "\"-\"", "\"*\"", "\"/\""}) binary(t, op, v, enclosing);
      unary(t, "\"ABS\"", v, enclosing);
      integer_right(t, "\"**\"", v, enclosing);
      relational(t, v, enclosing);
      return;
    case 10: case 11: case 27: case 28:
      unary(t, "\"+\"", v, enclosing);
      unary(t, "\"-\"", v, enclosing);
      for (const char* op : {"\"+\"", "\"-\"", "\"*\"", "\"/\""}) binary(t, op, v, enclosing);
      integer_left(t, "\"*\"", v, enclosing);
      integer_right(t, "\"/\"", v, enclosing);
      integer_right(t, "\"*\"", v, enclosing);
      unary(t, "\"ABS\"", v, enclosing);
      integer_right(t, "\"**\"", v, enclosing);
      relational(t, v, enclosing);
      return;
    case 12: case 13: case 29: {
      fe_node* component = t->V.type.p12.node;
      fe_node* waiting = find_item(component);
      if (waiting) {
        waiting->V.type.p15.cells = cell_push(waiting->V.type.p15.cells, v ? v : t);
        return;
      }
      equality(t, v, enclosing);
      if (t->V.type.p14.num > 1) return;
      add_concat_op(t, v, enclosing);
      if (is_boolean(component)) {
        binary(t, "\"AND\"", v, enclosing);
        binary(t, "\"OR\"", v, enclosing);
        binary(t, "\"XOR\"", v, enclosing);
        unary(t, "\"NOT\"", v, enclosing);
      }
      if (is_discret(component)) {
        fe_node* b = std_boolean_type();
        for (const char* op : {"\"<\"", "\"<=\"", "\">\"", "\">=\""}) declare_operator(t, op, t, t, b, v, enclosing);
      }
      return;
    }
    case 18:
      if (!type_flag(t, TF_LIMITED)) equality(t, v, enclosing);
      return;
    case 0: case 16: case 17: case 20: case 21: case 22:
      return;
    default:
      trace_not_handled(t, "add_primitives", fe_type_nature_name(tn));
      return;
  }
}

void declare_pending_operators(fe_node* incomplete, bool enclosing) {
  if (!incomplete || incomplete->nature != N_TYPEINC) return;
  Cell* list = incomplete->V.type.p15.cells;
  incomplete->V.type.p15.cells = nullptr;
  for (Cell* c = list; c;) {
    Cell* next = c->next;
    fe_node* w = c->node;
    if (w && w->nature == N_TYPEINC) add_primitives(w->V.type.p12.node, w, enclosing);
    else add_primitives(w, nullptr, enclosing);
    std::free(c);
    c = next;
  }
}

void declare_implicit_ne(fe_node* s, bool enclosing) {
  if (!s) return;
  if (s->nature != N_SPGM_SPEC && s->nature != N_SPGM_SPEC_RENAMES && s->nature != N_GENERIC_SUBROUTINE_PARAM &&
      s->nature != N_GEN_SPGM)
    return;
  if (s->name != fe_name_intern("\"=\"")) return;
  fe_node* result = fe_base_type_of(s->V.spgm_spec.type_return);
  if (!result || result != std_boolean_type()) return;
  fe_node* ne = new_spec(fe_name_intern("\"/=\""), s);
  ne->V.spgm_spec.min_param = s->V.spgm_spec.min_param;
  ne->V.spgm_spec.max_param = s->V.spgm_spec.max_param;
  ne->V.spgm_spec.type_return = s->V.spgm_spec.type_return;
  fe_node* list = nullptr;
  for (fe_node* p = s->V.spgm_spec.formal_parameters; p; p = p->next) {
    fe_node* copy = new_param(fe_name_text(p->name), p->V.param_spec.type, s);
    copy->type = p->type;
    copy->V.param_spec.default_value = p->V.param_spec.default_value;
    copy->V.param_spec.mode = p->V.param_spec.mode;
    copy->V.param_spec.mode_copy = p->V.param_spec.mode_copy;
    copy->V.param_spec.disable = p->V.param_spec.disable;
    copy->V.param_spec.mode_present = p->V.param_spec.mode_present;
    copy->work[0] = p->work[0];
    list = node_list_append(list, copy);
  }
  ne->V.spgm_spec.formal_parameters = list;
  node_set_parent(ne, list);
  ne->V.spgm_spec.body_spgm = s;
  ne->V.spgm_spec.flags = SF_FUNCTION | SF_IMPLICIT;
  ne->scope = s->scope;
  ne->parent = s->parent;
  FeScope* target = s->scope ? s->scope : scope_current();
  if (enclosing && target && target->up) target = target->up;
  scope_add_in(target, ne, 2);
  add_if_primitive(ne);
  node_mark(ne, 2);
}

void add_cond_primitive(fe_node* type, fe_node* spec) {
  if (!type) return;
  fe_trace_printf("add_cond_primitive%s\n", fe_nature_name(type->nature));
  Cell** list = nullptr;
  if (type->nature == N_TYPE || type->nature == N_GENERIC_TYPE) list = &type->V.type.primitive_list;
  else if (type->nature == N_TYPEINC) {
    if (type->V.type.p12.node) {
      add_cond_primitive(type->V.type.p12.node, spec);
      return;
    }
    list = &type->V.type.primitive_list;
  } else if (type->nature == N_TYPE_TASK_SPEC || type->nature == N_TYPE_PROTECTED_SPEC) {
    list = primitive_list_of(type);
  } else {
    trace_not_handled(type, "add_cond_primitive");
    return;
  }
  for (Cell* c = *list; c; c = c->next)
    if (c->node == spec) return;
  fe_trace_printf("add_primitive %s on %s \n", fe_name_text(spec->name), fe_name_text(type->name));
  *list = cell_push(*list, spec);
  fe_trace_printf("added\n");
}

void add_if_primitive(fe_node* spec) {
  if (!spec || (spec->nature != N_SPGM_SPEC && spec->nature != N_SPGM_SPEC_RENAMES &&
                spec->nature != N_GENERIC_SUBROUTINE_PARAM))
    return;
  fe_trace_printf("add_if_primitive %s %d/%d \n", fe_name_text(spec->name), spec->begin.line, spec->begin.column);
  if (fe_node* t = spec_scope_type(spec->V.spgm_spec.type_return, spec)) {
    if (is_type_node(t) && t->V.type.tagged) spec->V.spgm_spec.flags |= SF_PRIMITIVE_TAG;
    add_cond_primitive(t, spec);
  }
  for (fe_node* p = spec->V.spgm_spec.formal_parameters; p; p = p->next) {
    if (p->work[0] != 1) continue;
    fe_node* mark = p->V.param_spec.type;
    if (mark && mark->nature == N_ATTRIBUTE) continue;
    if (fe_node* t = spec_scope_type(mark, spec)) add_cond_primitive(t, spec);
  }
}

bool exist_derived(fe_node* op, fe_node* base, fe_node* new_type) {
  Cell** list = primitive_list_of(new_type);
  if (!list) return false;
  auto same = [&](fe_node* a, fe_node* b) {
    fe_node* x = mark_type(a);
    fe_node* y = mark_type(b);
    return x == y || (x == base && y == new_type);
  };
  for (Cell* c = *list; c; c = c->next) {
    fe_node* s = c->node;
    if (!s || s->name != op->name) continue;
    if (op->nature == N_CST_ENUM) {
      if (s->nature == N_CST_ENUM) return true;
      if ((s->nature == N_SPGM_SPEC) && !s->V.spgm_spec.formal_parameters &&
          mark_type(s->V.spgm_spec.type_return) == new_type)
        return true;
      continue;
    }
    if (op->nature != N_SPGM_SPEC && op->nature != N_SPGM_SPEC_RENAMES && op->nature != N_GENERIC_SUBROUTINE_PARAM) {
      trace_not_handled(op, "exist_derived");
      return false;
    }
    if (s->nature != N_SPGM_SPEC && s->nature != N_SPGM_SPEC_RENAMES) continue;
    if (!same(op->V.spgm_spec.type_return, s->V.spgm_spec.type_return) &&
        !(op->V.spgm_spec.type_return == nullptr && s->V.spgm_spec.type_return == nullptr))
      continue;
    fe_node* a = op->V.spgm_spec.formal_parameters;
    fe_node* b = s->V.spgm_spec.formal_parameters;
    bool ok = true;
    for (; a && b; a = a->next, b = b->next)
      if (!same(a->V.param_spec.type, b->V.param_spec.type)) ok = false;
    if (ok && !a && !b) return true;
  }
  return false;
}

namespace {

// True when a scope already holds an explicit declaration of the profile of
// a derived operation; the new type may still be the completion of the
// partial view that declaration names.
bool explicitly_declared(FeScope* scope, fe_node* derived, fe_node* new_type, fe_node* partial_view) {
  auto same = [new_type, partial_view](fe_node* a, fe_node* b) {
    fe_node* x = a ? fe_base_type_of(a) : nullptr;
    fe_node* y = b ? fe_base_type_of(b) : nullptr;
    if (x == y) return true;
    auto partial = [new_type, partial_view](fe_node* t) {
      return t && t->nature == N_TYPEINC &&
             (t->V.type.p12.node == new_type || t->name == new_type->name || t == partial_view);
    };
    return (partial(x) && y == new_type) || (partial(y) && x == new_type);
  };
  for (fe_node* e : scope_homonyms(scope, derived->name)) {
    if (e->nature != N_SPGM_SPEC || (e->V.spgm_spec.flags & (SF_IMPLICIT | SF_DERIVED))) continue;
    if (!same(e->V.spgm_spec.type_return, derived->V.spgm_spec.type_return)) continue;
    fe_node* a = e->V.spgm_spec.formal_parameters;
    fe_node* b = derived->V.spgm_spec.formal_parameters;
    bool ok = true;
    for (; a && b && ok; a = a->next, b = b->next) ok = same(a->V.param_spec.type, b->V.param_spec.type);
    if (ok && !a && !b) return true;
  }
  return false;
}

}  // namespace

fe_node* derive_fct(fe_node* op, fe_node* base, fe_node* new_type, bool enter, fe_node* full_view) {
  fe_trace_printf("derive %s from %s to %s\n", fe_name_text(op->name), fe_name_text(base ? base->name : nullptr),
                  fe_name_text(new_type->name));
  fe_node* f = full_view ? full_view : base;
  auto is_parent = [&](fe_node* mark) {
    fe_node* t = mark_type(mark);
    if (!t) return false;
    if (t->nature == N_TYPE && type_nature(t) == TN_CLASSE) return false;
    fe_node* b = get_base_type(t);
    // The full view of a private parent stands for the parent too.
    fe_node* full = fe_full_view(base);
    return b == base || b == f || t == base || t == f || b == full || t == full;
  };
  fe_node* d = nullptr;
  if (op->nature == N_SPGM_SPEC || op->nature == N_GENERIC_SUBROUTINE_PARAM || op->nature == N_SPGM_SPEC_RENAMES) {
    bool renames = op->nature == N_SPGM_SPEC_RENAMES;
    d = new_spec(op->name, new_type);
    fe_node* result = op->V.spgm_spec.type_return;
    fe_node* boolean = std_boolean_type();
    static const char* const kRelational[] = {"\"=\"", "\"/=\"", "\"<\"", "\"<=\"", "\">\"", "\">=\""};
    bool keep_boolean = false;
    if (!renames && base == boolean)
      for (const char* r : kRelational)
        if (op->name == fe_name_intern(r)) keep_boolean = true;
    if (result && is_parent(result) && !keep_boolean) result = new_type;
    d->V.spgm_spec.type_return = result;
    fe_node* list = nullptr;
    long count = 0, mandatory = 0;
    int index = 0;
    for (fe_node* p = op->V.spgm_spec.formal_parameters; p; p = p->next, ++index) {
      fe_node* type = p->V.param_spec.type;
      bool keep = !renames && op->name == fe_name_intern("\"**\"") && index == 1 && base == std_integer_type();
      if (is_parent(type) && !keep) type = new_type;
      fe_node* copy = new_param(fe_name_text(p->name), type, new_type);
      copy->type = type == new_type ? new_type : p->type;
      copy->V.param_spec.default_value = p->V.param_spec.default_value;
      copy->V.param_spec.mode = p->V.param_spec.mode;
      copy->V.param_spec.mode_copy = p->V.param_spec.mode_copy;
      copy->V.param_spec.disable = p->V.param_spec.disable;
      copy->V.param_spec.mode_present = p->V.param_spec.mode_present;
      list = node_list_append(list, copy);
      count++;
      if (!copy->V.param_spec.default_value) mandatory++;
    }
    d->V.spgm_spec.formal_parameters = list;
    node_set_parent(d, list);
    if (renames) {
      d->V.spgm_spec.min_param = mandatory;
      d->V.spgm_spec.max_param = count;
      d->V.spgm_spec.flags = result ? SF_FUNCTION : 0;
    } else {
      d->V.spgm_spec.min_param = op->V.spgm_spec.min_param;
      d->V.spgm_spec.max_param = op->V.spgm_spec.max_param;
      d->V.spgm_spec.flags = op->V.spgm_spec.flags & SF_FUNCTION;
    }
    d->V.spgm_spec.body_spgm = op;
    d->V.spgm_spec.signature = op->V.spgm_spec.signature;
    d->V.spgm_spec.flags |= (op->V.spgm_spec.flags & (SF_IMPLICIT | SF_PRIMITIVE_TAG)) | SF_DERIVED;
  } else if (op->nature == N_CST_ENUM) {
    d = new_spec(op->name, new_type);
    d->nature = N_CST_ENUM;
    std::memset(&d->V, 0, sizeof d->V);
    d->V.cst_enum.type_return = new_type;
    d->V.cst_enum.signature = op->V.cst_enum.signature;
    d->V.cst_enum.pos = op->V.cst_enum.pos;
    d->V.cst_enum.internal_value = op->V.cst_enum.internal_value;
    d->V.cst_enum.character = op->V.cst_enum.character;
    d->type = new_type;
    d->parent = new_type;
    d->work[1] = reinterpret_cast<long>(op);
    if (d->V.cst_enum.character) scope_add_character_literal(d);
  } else {
    trace_not_handled(new_type, "derive_fct");
    return nullptr;
  }
  d->in_scope |= 0x80;
  if (!enter) return d;
  FeScope* target = scope_current();
  // The partial view that the type being declared completes, if any.
  fe_node* partial = fe_partial_view_being_completed();
  if (new_type->nature != N_GENERIC_TYPE && target && target->up) target = target->up;
  // An operation declared explicitly before the full type (the partial view
  // was in the visible part) overrides the one derived here.
  if (d->nature == N_SPGM_SPEC && explicitly_declared(target, d, new_type, partial)) return d;
  scope_add_in(target, d, 2);
  if (new_type->nature == N_GENERIC_TYPE) node_mark(d, 2);
  if (d->nature != N_CST_ENUM) add_if_primitive(d);
  return d;
}

Cell* derive_primitives(fe_node* parent_mark, fe_node* new_type, fe_node* existing) {
  fe_node* b = get_base_type(parent_mark);
  Cell* result = existing ? *primitive_list_of(existing) : nullptr;
  if (!b) return result;
  Cell* ops = nullptr;
  fe_node* full = nullptr;
  if (b->nature == N_TYPE || b->nature == N_GENERIC_TYPE) {
    ops = b->V.type.primitive_list;
  } else if (b->nature == N_TYPEINC) {
    if (b->V.type.p12.node && scope_is_open(b)) {
      for (Cell* c = b->V.type.primitive_list; c; c = c->next) {
        if (!c->node || (existing && exist_derived(c->node, b, existing))) continue;
        fe_node* d = derive_fct(c->node, b, new_type, true, nullptr);
        if (d) result = cell_push(result, d);
      }
      ops = b->V.type.p12.node->V.type.primitive_list;
      full = b->V.type.p12.node;
    } else {
      ops = b->V.type.primitive_list;
    }
  } else if (b->nature == N_TYPE_TASK_SPEC || b->nature == N_TYPE_PROTECTED_SPEC) {
    ops = *primitive_list_of(b);
  } else {
    trace_not_handled(new_type, "derive_primitives");
    return result;
  }
  int depth = instance_depth();
  // Derive in declaration order, so the newest derived operation comes first.
  std::vector<fe_node*> order;
  for (Cell* c = ops; c; c = c->next) order.push_back(c->node);
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    fe_node* op = *it;
    if (!op || (existing && exist_derived(op, b, existing))) continue;
    fe_node* d = derive_fct(op, b, new_type, true, full);
    if (d) result = cell_push(result, d);
    release_instance(depth);
  }
  return result;
}
