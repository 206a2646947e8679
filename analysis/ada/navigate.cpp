// Navigation from a node to what it denotes, to the scope it opens and to
// its type, the type access helpers, and the stack of generic instances.
#include "analysis/ada/sem.h"

#include "analysis/ada/fe.h"
#include "analysis/ada/messages.h"

#include <set>
#include <unordered_set>
#include <vector>

namespace {

void not_handled(fe_node* n, const char* function) {
  fe_report(FE_Trace, 9, n, {fe_nature_name(n->nature), "noeud", function});
}

std::vector<fe_node*>& instance_stack() {
  static std::vector<fe_node*> stack;
  return stack;
}

// The unit whose registry entry names a with-unit node.
fe_node* with_unit_target(fe_node* with) {
  if (!with->V.with_unit.unit) {
    if (FeUnit* u = unit_find(fe_name_text(with->name))) with->V.with_unit.unit = u->spec_node;
  }
  return with->V.with_unit.unit;
}

bool spec_like(const fe_node* n) {
  return n && (n->nature == N_SPGM_SPEC || n->nature == N_SPGM_SPEC_RENAMES || n->nature == N_GENERIC_SUBROUTINE_PARAM ||
               n->nature == N_GEN_SPGM);
}

// True when a private type's full view is visible at the current position.
bool full_view_visible(fe_node* incomplete) {
  if (!type_flag(incomplete, TF_IS_PRIVATE)) return true;
  fe_node* owner = incomplete->parent;
  if (!owner) return true;
  if ((owner->nature == N_PKG_SPEC || owner->nature == N_GEN_PKG) && (owner->V.pkg_spec.is_private & 6)) return true;
  return scope_is_open(incomplete);
}

// Follows an entity to the next node of the type walk.
fe_node* call_result(fe_node* spec) {
  switch (spec->nature) {
    case N_SPGM_SPEC: case N_SPGM_SPEC_RENAMES: case N_GENERIC_SUBROUTINE_PARAM: case N_GEN_SPGM:
      return spec->V.spgm_spec.type_return;
    case N_GEN_SPGM_INST: {
      fe_node* model = get_object(spec->V.gen_spgm_inst.model);
      return model && spec_like(model) ? model->V.spgm_spec.type_return : nullptr;
    }
    case N_ENTRY_DECLARATION: case N_ENTRY_ACCEPT: case N_ENTRY_BODY:
      return nullptr;
    case N_STUB_SPGM:
      return spec->V.stub_spgm.type_return;
    default:
      return spec;
  }
}

}  // namespace

// --- What a name denotes ----------------------------------------------------

fe_node* get_object(fe_node* node) {
  fe_node* n = node;
  for (int guard = 0; n && guard < 10000; ++guard) {
    switch (n->nature) {
      case N_LEXICAL: return nullptr;
      case N_ATTRIBUTE:
        if (n->name == fe_name_intern("CLASS") || n->name == fe_name_intern("BASE")) {
          n = n->V.attrib.left;
          break;
        }
        return n;
      case N_SIGNATURE: case N_PARENT: n = n->V.slot[0].node; break;
      case N_WITH_UNIT: n = with_unit_target(n); break;
      case N_REFERENCE:
        n = n->V.call.following ? n->V.call.following : n->V.call.object;
        break;
      case N_USE_REFERENCE:
        if (n->V.call.following) n = n->V.call.following;
        else return n->V.call.object ? n->V.call.object : n;
        break;
      case N_ASSOC: case N_PKG_RENAMES: case N_GEN_PKG_RENAMES: case N_GEN_SPGM_RENAMES: n = n->V.slot[1].node; break;
      case N_SPGM_SPEC_RENAMES: return n;
      case N_MULTI_SOL: n = nth_solution(n, 0); break;
      case N_INST_TYPE: case N_INSTANCE_OF: n = n->V.inst_type.model; break;
      case N_DEREF:
        if (n->V.call.following) n = n->V.call.following;
        else return n;
        break;
      case N_INT_VALUE: case N_FLOAT_VALUE: case N_TYPE: case N_TYPEINC: case N_SUBTYPE: case N_OBJECT:
      case N_AGGREGATE: case N_SPGM_SPEC: case N_PARAM_SPEC: case N_SPGM_CALL: case N_ENTRY_CALL: case N_PKG_SPEC:
      case N_OBJECT_RENAMES: case N_EXCEPTION_RENAMES: case N_OBJECT_TASK_SPEC: case N_TYPE_TASK_SPEC:
      case N_OBJECT_PROTECTED_SPEC: case N_TYPE_PROTECTED_SPEC: case N_PROTECTED_BODY: case N_ENTRY_DECLARATION:
      case N_ENTRY_ACCEPT: case N_GEN_PKG_INST: case N_GEN_SPGM_INST: case N_GENERIC_TYPE:
      case N_GENERIC_SUBROUTINE_PARAM: case N_GENERIC_PACKAGE_PARAM: case N_EXCEPTION: case N_QUALIFIED:
      case N_GEN_PKG: case N_GEN_SPGM: case N_RANGE: case N_CST_ENUM: case N_FOR_IND: case N_STRING_VALUE:
      case N_NAMED_NUMBER: case N_ACCESS_CALL: case N_ARRAY_INDEX: case N_TYPE_CONV: case N_ARRAY_SLICE:
      case N_INIT: case N_CODE_STAMNT: case N_PKG_BODY: case N_SPGM_BODY: case N_NULL_PTR: case N_ALLOC:
      case N_DISCRIM_CASE: case N_CHOICE: case N_NONIL: case N_TASK_BODY: case N_LOOP: case N_LOOP_FOR:
      case N_LOOP_WHILE: case N_BLOCK:
        return n;
      default:
        if (n->nature >= N_OR && n->nature <= N_ABS) return n;
        if (n->nature >= N_OR_ELSE && n->nature <= N_NOT_IN) return n;
        not_handled(n, "get_object");
        return n;
    }
  }
  return n;
}

FeScope* get_sub_scope(fe_node* node) {
  fe_node* n = node;
  for (int guard = 0; n && guard < 10000; ++guard) {
    switch (n->nature) {
      case N_LEXICAL: case N_STUB: return n->V.slot[5].scope;
      case N_PKG_SPEC: case N_GEN_PKG: return n->V.pkg_spec.scope;
      case N_PKG_BODY: return n->V.pkg_body.scope;
      case N_SPGM_SPEC: case N_GEN_SPGM: case N_GENERIC_SUBROUTINE_PARAM:
        if (n->V.spgm_spec.open && n->V.spgm_spec.body_spgm && n->V.spgm_spec.body_spgm->nature == N_SPGM_BODY)
          return n->V.spgm_spec.body_spgm->V.spgm_body.scope;
        return n->V.spgm_spec.scope;
      case N_SPGM_BODY: case N_SEPARATE_SPGM_BODY: return n->V.spgm_body.scope;
      case N_BLOCK: return n->V.block.scope;
      case N_LOOP: case N_LOOP_WHILE: case N_LOOP_FOR: return n->V.loop.scope;
      case N_PKG_RENAMES: return n->V.pkg_renames.scope;
      case N_GEN_PKG_INST: return n->V.gen_pkg_inst.scope;
      case N_OBJECT_TASK_SPEC: return n->V.object_task_spec.scope;
      case N_TYPE_TASK_SPEC: return n->V.type_task_spec.scope;
      case N_TASK_BODY: return n->V.task_body.scope;
      case N_OBJECT_PROTECTED_SPEC: return n->V.object_protected_spec.scope;
      case N_TYPE_PROTECTED_SPEC: return n->V.type_protected_spec.scope;
      case N_PROTECTED_BODY: return n->V.protected_body.scope;
      case N_ENTRY_DECLARATION: return n->V.entry_declaration.scope;
      case N_ENTRY_SELECT: return n->V.entry_select.scope;
      case N_ENTRY_BODY: return n->V.entry_body.scope;
      case N_ENTRY_ACCEPT: return n->V.entry_accept.scope;
      case N_ATTRIBUTE:
        if (n->V.attrib.type_return && is_type_node(n->V.attrib.type_return)) n = n->V.attrib.type_return;
        else n = n->V.attrib.left;
        break;
      case N_SIGNATURE: case N_GENERIC_PACKAGE_PARAM: n = n->V.slot[0].node; break;
      case N_OBJECT: case N_PARAM_SPEC: case N_FOR_IND: case N_NAMED_NUMBER: case N_INIT: case N_OBJECT_RENAMES:
        n = n->type ? n->type : n->V.slot[0].node;
        break;
      case N_WITH_UNIT: n = with_unit_target(n); break;
      case N_REFERENCE: case N_USE_REFERENCE:
        n = n->V.call.following ? n->V.call.following : n->V.call.object;
        break;
      case N_SPGM_CALL: case N_DEREF: case N_ARRAY_INDEX: case N_TYPE_CONV: case N_ACCESS_CALL: case N_ARRAY_SLICE:
        if (n->type) n = n->type;
        else n = n->V.call.object;
        break;
      case N_SPGM_SPEC_RENAMES: n = n->V.spgm_spec.body_spgm; break;
      case N_GEN_PKG_RENAMES: case N_GEN_SPGM_RENAMES: case N_GEN_SPGM_INST: n = n->V.slot[1].node; break;
      case N_TYPEINC:
        if (n->V.type.p12.node) n = n->V.type.p12.node;
        else return n->V.type.scope;
        break;
      case N_SUBTYPE:
        if (n->V.subtype.scope) return n->V.subtype.scope;
        n = n->V.subtype.type_parent;
        break;
      case N_INST_TYPE: n = n->V.inst_type.model; break;
      case N_TYPE: {
        int tn = type_nature(n);
        if (tn == TN_ACCESS || tn == TN_DERIVED) {
          fe_node* next = n->V.type.p13.node;
          if (!next) return n->V.type.scope;
          n = next;
        } else if (tn == TN_CLASSE) {
          n = n->V.type.p12.node;
        } else {
          return n->V.type.scope;
        }
        break;
      }
      case N_GENERIC_TYPE: {
        int tn = type_nature(n);
        if (fe_node* actual = instance_actual(n)) n = actual;
        else if (n->V.type.instances && n->V.type.instances->node) n = n->V.type.instances->node;
        else if ((tn == TN_G_DERIVED || tn == TN_G_DERIVED_WITH_PRIVATE) && n->V.type.p13.node) n = n->V.type.p13.node;
        else return n->V.type.scope;
        break;
      }
      case N_PARENT: n = n->V.parent_.expr; break;
      case N_MULTI_SOL: n = nth_solution(n, 0); break;
      case N_EXCEPTION: case N_CST_ENUM: case N_STUB_TASK: case N_STUB_PROTECTED: case N_EXCEPTION_RENAMES:
        return nullptr;
      default:
        not_handled(n, "get_sub_scope");
        return nullptr;
    }
  }
  return nullptr;
}

fe_node* find_item(fe_node* node) {
  fe_node* n = node;
  for (int guard = 0; n && guard < 1000; ++guard) {
    switch (n->nature) {
      case N_OBJECT: case N_FOR_IND: case N_NAMED_NUMBER: n = n->V.object.object_type; break;
      case N_PARAM_SPEC: n = n->V.param_spec.type; break;
      case N_SIGNATURE: n = n->V.signature.object; break;
      case N_REFERENCE: n = n->V.call.object; break;
      case N_SUBTYPE: n = n->V.subtype.type_parent; break;
      case N_TYPEINC: return n->V.type.p12.node ? nullptr : n;
      default: return nullptr;
    }
  }
  return nullptr;
}

bool is_boolean(fe_node* node) {
  fe_node* t = fe_base_type_of(node);
  if (!t) return false;
  t = fe_root_type(t);
  return t && (t->nature == N_TYPE || t->nature == N_GENERIC_TYPE) && type_flag(t, TF_IS_BOOLEAN) &&
         type_nature(t) == TN_BOOLEAN;
}

bool is_discret(fe_node* node) {
  int n = get_type_nature(node);
  return n >= TN_BOOLEAN && n <= TN_MODULAR;
}

bool is_range(fe_node* node) {
  fe_node* n = node;
  while (n && n->nature == N_REFERENCE) n = n->V.call.object;
  if (!n) return false;
  if (n->nature == N_TYPE || n->nature == N_SUBTYPE || n->nature == N_RANGE || n->nature == N_TYPEINC) return true;
  return n->nature == N_ATTRIBUTE && n->V.attrib.att_nature == 4;
}

// --- Types ---------------------------------------------------------------

fe_node* get_typex(fe_node* node, int mode) {
  int depth = instance_depth();
  fe_node* n = node;
  fe_node* result = nullptr;
  for (int guard = 0; n && guard < 10000; ++guard) {
    bool done = false;
    switch (n->nature) {
      case N_GENERIC_TYPE:
        // Within an instance a formal type stands for its actual.
        if (fe_node* actual = instance_actual(n)) {
          n = actual;
          break;
        }
        result = n;
        done = true;
        break;
      case N_TYPE: case N_TYPE_TASK_SPEC: case N_TYPE_PROTECTED_SPEC: case N_INST_TYPE:
        result = n;
        done = true;
        break;
      case N_TYPEINC:
        if (n->V.type.p12.node && full_view_visible(n)) n = n->V.type.p12.node;
        else {
          result = n;
          done = true;
        }
        break;
      case N_SUBTYPE:
        if (mode == 1 || (mode == 3 && n->name)) {
          result = n;
          done = true;
        } else {
          n = n->V.subtype.type_parent;
        }
        break;
      case N_OBJECT: case N_FOR_IND: case N_INIT:
        if (n->V.object.flags & OF_ACCESS_OBJECT) {
          fe_node* t = fe_base_type_of(n->V.object.object_type);
          result = t ? anonymous_access_type(t) : nullptr;
          if (result && result->nature == N_TYPE && type_nature(result) == TN_ACCESS) {
            done = true;
            break;
          }
          n = nullptr;
          break;
        }
        n = n->type ? n->type : n->V.object.object_type;
        break;
      case N_PARAM_SPEC:
        if (n->V.param_spec.mode == 3) {
          fe_node* t = fe_base_type_of(n->V.param_spec.type);
          result = t ? anonymous_access_type(t) : nullptr;
          done = true;
          break;
        }
        n = n->type ? n->type : n->V.param_spec.type;
        break;
      case N_OBJECT_RENAMES:
        n = n->type ? n->type : n->V.object_renames.object_type;
        break;
      case N_NAMED_NUMBER: {
        fe_node* t = n->type ? n->type : n->V.object.object_type;
        if (mode == 0 && t) {
          int tn = get_type_nature(t);
          if (tn == TN_INTEGER || tn == TN_MODULAR) {
            result = universal_integer_type();
            done = true;
            break;
          }
          if (tn == TN_FLOAT || tn == TN_FIXED || tn == TN_FIXED_DIGIT || tn == TN_ANY_FIXED) {
            result = universal_float_type();
            done = true;
            break;
          }
        }
        n = t;
        break;
      }
      case N_REFERENCE: case N_TYPE_CONV: case N_USE_REFERENCE: case N_SPGM_CALL: case N_ENTRY_CALL: case N_DEREF:
      case N_ACCESS_CALL: case N_ARRAY_INDEX: case N_ARRAY_SLICE:
        // A name selected in an instance: its types are seen with the
        // instance's actuals.
        if (n->nature != N_ARRAY_INDEX && n->nature != N_ARRAY_SLICE) enter_instance_context(n);
        if (n->type) {
          n = n->type;
        } else if (n->V.call.object) {
          fe_node* object = n->V.call.object;
          n = (n->nature == N_SPGM_CALL || n->nature == N_ENTRY_CALL || spec_like(object)) ? call_result(object)
                                                                                            : object;
        } else {
          n = nullptr;
        }
        break;
      case N_SPGM_SPEC: case N_SPGM_SPEC_RENAMES: case N_GENERIC_SUBROUTINE_PARAM: case N_GEN_SPGM:
      case N_GEN_SPGM_INST: case N_STUB_SPGM:
        n = call_result(n);
        break;
      case N_ATTRIBUTE:
        if (!n->V.attrib.type_return && n->V.attrib.att_index < 0) controle_attrib(n, nullptr);
        n = n->V.attrib.type_return;
        if (n && n->nature == N_ATTRIBUTE) n = nullptr;
        break;
      case N_QUALIFIED: case N_CODE_STAMNT: n = n->V.qualified.type; break;
      case N_AGGREGATE: case N_ALLOC: n = n->type; break;
      case N_RANGE: {
        fe_node* first = n->V.range.first ? get_typex(n->V.range.first, mode) : nullptr;
        fe_node* last = n->V.range.last ? get_typex(n->V.range.last, mode) : nullptr;
        if ((!first || is_pseudo_type(first)) && last) result = last;
        else result = first;
        // "T range 1 .. 4": literal bounds take the type of the mark.
        if ((!result || is_pseudo_type(result)) && n->V.range.subtype)
          if (fe_node* marked = get_typex(n->V.range.subtype, mode)) result = marked;
        done = true;
        break;
      }
      case N_CST_ENUM: n = n->V.cst_enum.type_return; break;
      case N_AND_THEN: case N_OR_ELSE:
        if (n->type) n = n->type;
        else {
          fe_node* left = n->V.call.param_association;
          n = left ? left->V.param_assoc.param_value : nullptr;
        }
        break;
      case N_IN: case N_NOT_IN: result = std_boolean_type(); done = true; break;
      case N_INT_VALUE: result = universal_integer_type(); done = true; break;
      case N_FLOAT_VALUE: result = universal_float_type(); done = true; break;
      case N_STRING_VALUE: result = universal_string_type(); done = true; break;
      case N_LEXICAL:
        if (n->V.lex.token == 356) result = universal_string_type();
        done = true;
        break;
      case N_NULL_PTR: case N_NONIL: result = universal_access_type(); done = true; break;
      case N_WHEN_EXCEPTION: result = exception_occurrence_type(); done = true; break;
      case N_WITH_UNIT: n = with_unit_target(n); break;
      case N_SIGNATURE: case N_TAB_IDX: n = n->V.slot[0].node; break;
      case N_PARENT: n = n->V.parent_.expr; break;
      case N_PARAM_ASSOC: n = n->V.param_assoc.param_value; break;
      case N_ASSOC: n = n->V.assoc.expression; break;
      case N_MULTI_SOL:
        if (solution_count(n) == 1) n = nth_solution(n, 0);
        else done = true;
        break;
      case N_INSTANCE_OF: n = n->V.inst_type.model; break;
      case N_DISCRIM_CASE: n = n->V.discrim_case.discriminant_name; break;
      default:
        if (n->nature >= N_OR_ELSE && n->nature <= N_NOT_IN) {
          if (n->type) n = n->type;
          else n = n->V.call.object ? call_result(n->V.call.object) : nullptr;
          break;
        }
        done = true;
        break;
    }
    if (done) break;
  }
  release_instance(depth);
  return result;
}

fe_node* fe_base_type_of(fe_node* node) {
  fe_node* t = get_typex(node, 0);
  return t;
}

fe_node* fe_subtype_of(fe_node* node) { return get_typex(node, 1); }
fe_node* fe_named_subtype_of(fe_node* node) { return get_typex(node, 3); }

fe_node* fe_full_view(fe_node* type) {
  if (type && type->nature == N_TYPEINC && type->V.type.p12.node) return type->V.type.p12.node;
  return type;
}

// --- Type access helpers -----------------------------------------------------

namespace {

// A type reduced for the helpers: instantiated types give their model,
// incomplete types their completion.
fe_node* reduce(fe_node* type) {
  fe_node* t = type;
  for (int guard = 0; t && guard < 100; ++guard) {
    if (t->nature == N_INST_TYPE) t = t->V.inst_type.model;
    else if (t->nature == N_TYPEINC && t->V.type.p12.node) t = t->V.type.p12.node;
    else if (t->nature == N_SUBTYPE) t = fe_base_type_of(t);
    else if (t->nature != N_TYPE && t->nature != N_GENERIC_TYPE && t->nature != N_TYPEINC) t = fe_base_type_of(t);
    else break;
  }
  return t;
}

bool is_array_nature(int tn) { return tn == TN_UNCONSTR_ARRAY || tn == TN_CONSTR_ARRAY || tn == TN_G_ARRAY; }

}  // namespace

fe_node* fe_array_element_type(fe_node* type) {
  fe_node* t = reduce(type);
  for (int guard = 0; t && guard < 100; ++guard) {
    if (t->nature != N_TYPE && t->nature != N_GENERIC_TYPE) return nullptr;
    int tn = type_nature(t);
    if (is_array_nature(tn)) return t->V.type.p12.node;
    if (tn == TN_DERIVED || tn == TN_G_DERIVED) t = reduce(fe_base_type_of(t->V.type.p13.node));
    else return nullptr;
  }
  return nullptr;
}

fe_node* fe_own_array_index_definition(fe_node* type) {
  fe_node* t = reduce(type);
  if (t && (t->nature == N_TYPE || t->nature == N_GENERIC_TYPE) && is_array_nature(type_nature(t)))
    return t->V.type.p13.node;
  return nullptr;
}

fe_node* fe_array_index_definition(fe_node* entity) {
  fe_node* t = reduce(fe_base_type_of(entity));
  for (int guard = 0; t && guard < 100; ++guard) {
    if (t->nature != N_TYPE && t->nature != N_GENERIC_TYPE && t->nature != N_TYPEINC) return nullptr;
    int tn = t->nature == N_TYPEINC ? TN_INCOMPLET : type_nature(t);
    if (is_array_nature(tn)) return t->V.type.p13.node;
    if (tn == TN_DERIVED || tn == TN_TAG_EXTENDED || tn == TN_G_DERIVED || tn == TN_G_DERIVED_WITH_PRIVATE ||
        (t->nature == N_TYPEINC && t->V.type.p13.node))
      t = reduce(fe_base_type_of(t->V.type.p13.node));
    else
      return nullptr;
  }
  return nullptr;
}

fe_node* fe_access_designated(fe_node* type) {
  fe_node* t = reduce(type);
  for (int guard = 0; t && guard < 100; ++guard) {
    if (t->nature != N_TYPE && t->nature != N_GENERIC_TYPE) return nullptr;
    int tn = type_nature(t);
    if (tn == TN_ACCESS) return t->V.type.p13.node ? fe_base_type_of(t->V.type.p13.node) : nullptr;
    if (tn == TN_G_ACCESS) return t->V.type.p12.node ? fe_base_type_of(t->V.type.p12.node) : nullptr;
    if (tn == TN_DERIVED) t = reduce(fe_base_type_of(t->V.type.p13.node));
    else return nullptr;
  }
  return nullptr;
}

fe_node* fe_derived_from(fe_node* type) {
  fe_node* t = type;
  if (t && t->nature == N_INST_TYPE) t = t->V.inst_type.model;
  if (!t) return nullptr;
  if (t->nature == N_TYPEINC) return t->V.type.p13.node;
  if (t->nature != N_TYPE && t->nature != N_GENERIC_TYPE) return nullptr;
  int tn = type_nature(t);
  if (tn == TN_DERIVED || tn == TN_TAG_EXTENDED || tn == TN_G_DERIVED || tn == TN_G_DERIVED_WITH_PRIVATE)
    return t->V.type.p13.node;
  return nullptr;
}

bool fe_is_access_subprogram(fe_node* type) {
  fe_node* t = reduce(type);
  for (int guard = 0; t && guard < 100; ++guard) {
    if (t->nature != N_TYPE && t->nature != N_GENERIC_TYPE) return false;
    int tn = type_nature(t);
    if (tn == TN_ACCESS_SUBPRG || tn == TN_G_ACCESS_SPGM) return true;
    if (tn == TN_DERIVED) t = reduce(fe_base_type_of(t->V.type.p13.node));
    else return false;
  }
  return false;
}

fe_node* fe_access_subprogram_result(fe_node* type) {
  fe_node* t = reduce(type);
  for (int guard = 0; t && guard < 100; ++guard) {
    if (t->nature != N_TYPE && t->nature != N_GENERIC_TYPE) return nullptr;
    int tn = type_nature(t);
    if (tn == TN_ACCESS_SUBPRG || tn == TN_G_ACCESS_SPGM) return t->V.type.p13.node;
    if (tn == TN_DERIVED) t = reduce(fe_base_type_of(t->V.type.p13.node));
    else return nullptr;
  }
  return nullptr;
}

fe_node* fe_effective_constraint(fe_node* type) {
  fe_node* t = type;
  for (int guard = 0; t && guard < 100; ++guard) {
    if (t->nature == N_SUBTYPE) {
      if (t->V.subtype.constraint) return t->V.subtype.constraint;
      t = get_object(t->V.subtype.type_parent);
    } else if (t->nature == N_TYPE || t->nature == N_GENERIC_TYPE) {
      int tn = type_nature(t);
      if (tn != TN_DERIVED && tn != TN_TAG_EXTENDED && tn != TN_G_DERIVED) return nullptr;
      if (t->V.type.p14.node && tn != TN_G_DERIVED) return t->V.type.p14.node;
      t = get_object(t->V.type.p13.node);
    } else if (t->nature == N_REFERENCE) {
      t = t->V.call.object;
    } else {
      return nullptr;
    }
  }
  return nullptr;
}

fe_node* fe_type_discriminants(fe_node* entity) {
  fe_node* t = fe_base_type_of(entity);
  if (!t) return nullptr;
  if (t->nature == N_TYPE_TASK_SPEC) return t->V.type_task_spec.discriminant;
  if (t->nature == N_TYPE_PROTECTED_SPEC) return t->V.type_protected_spec.discriminant;
  if (t->nature == N_INST_TYPE) t = t->V.inst_type.model;
  if (is_type_node(t)) {
    if (t->V.type.discriminant) return t->V.type.discriminant;
    if (t->nature == N_TYPE && t->V.type.type_inc) return t->V.type.type_inc->V.type.discriminant;
  }
  return nullptr;
}

fe_node* fe_inherited_discriminants(fe_node* type) {
  fe_node* t = type;
  for (int guard = 0; t && guard < 100; ++guard) {
    fe_node* own = fe_type_discriminants(t);
    if (own) return own;
    fe_node* parent = fe_derived_from(fe_base_type_of(t));
    if (!parent) return nullptr;
    t = parent;
  }
  return nullptr;
}

fe_node* fe_skip_inst_type(fe_node* type) {
  if (!type || type->nature != N_INST_TYPE) return type;
  for (Cell* c = type->V.inst_type.actuals; c; c = c->next) enter_instance(c->node);
  return type->V.inst_type.model;
}

fe_node* fe_range_pragma_value(fe_node* type) {
  fe_node* t = type;
  for (int guard = 0; t && guard < 100; ++guard) {
    if (!is_type_node(t)) return nullptr;
    for (fe_node* p = t->V.type.rep_clause; p; p = reinterpret_cast<fe_node*>(p->work[0])) {
      if (p->nature == N_PRAGMA && p->name == fe_name_intern("DRAVO_RANGE") && p->V.pragma.args)
        return p->V.pragma.args;
    }
    fe_node* parent = fe_derived_from(t);
    t = parent ? fe_base_type_of(parent) : nullptr;
  }
  return nullptr;
}

bool get_is_incomplet_type(fe_node* node) {
  fe_node* t = fe_base_type_of(node);
  for (int guard = 0; t && guard < 100; ++guard) {
    if (t->nature == N_TYPEINC) {
      if (!t->V.type.p12.node) return !type_flag(t, TF_IS_PRIVATE);
      t = t->V.type.p12.node;
      continue;
    }
    if (t->nature != N_TYPE) return false;
    int tn = type_nature(t);
    if (tn == TN_UNCONSTR_ARRAY || tn == TN_CONSTR_ARRAY) {
      fe_node* e = fe_base_type_of(t->V.type.p12.node);
      return e && e->nature == N_TYPEINC && !e->V.type.p12.node && !type_flag(e, TF_IS_PRIVATE);
    }
    return false;
  }
  return false;
}

// --- Generic instances ---------------------------------------------------------

void enter_instance(fe_node* instance) {
  auto& stack = instance_stack();
  if (!instance && !stack.empty() && !stack.back()) return;
  if (!stack.empty() && stack.back() == instance) return;
  stack.push_back(instance);
}

int instance_depth() { return int(instance_stack().size()); }

long next_instance_number() {
  static long counter = 0;
  return ++counter;
}

void release_instance(int depth) {
  auto& stack = instance_stack();
  while (int(stack.size()) > depth) stack.pop_back();
}

namespace {

// The associations of an instance node, formal by formal.
fe_node* associations_of(const fe_node* instance) {
  switch (instance->nature) {
    case N_GEN_PKG_INST: return instance->V.gen_pkg_inst.formal_associations;
    case N_GEN_SPGM_INST: return instance->V.gen_spgm_inst.formal_associations;
    case N_GENERIC_PACKAGE_PARAM: return instance->V.generic_package_param.formal_associations;
    default: return nullptr;
  }
}

// The instance a package name stands for: an instance, a renaming of one,
// or a formal package.
fe_node* instance_denoted(fe_node* decl) {
  fe_node* d = decl;
  for (int guard = 0; d && guard < 100; ++guard) {
    if (d->nature == N_GEN_PKG_INST || d->nature == N_GENERIC_PACKAGE_PARAM || d->nature == N_GEN_SPGM_INST) return d;
    if (d->nature != N_PKG_RENAMES) return nullptr;
    d = get_object(d->V.pkg_renames.original_pkg_spec);
  }
  return nullptr;
}

}  // namespace

fe_node* instance_actual(const fe_node* formal) {
  auto& stack = instance_stack();
  for (std::size_t i = stack.size(); i-- > 0;) {
    const fe_node* instance = stack[i];
    if (!instance) return nullptr;
    for (fe_node* a = associations_of(instance); a; a = a->V.param_assoc.next_assoc)
      if (a->V.param_assoc.param_name == formal) return a->V.param_assoc.param_value;
  }
  return nullptr;
}

void enter_instance_of(fe_node* decl) {
  if (fe_node* instance = decl ? instance_denoted(decl) : nullptr) enter_instance(instance);
}

void enter_instance_context(fe_node* node) {
  std::vector<fe_node*> prefixes;
  for (fe_node* p = node; p && prefixes.size() < 1000; p = p->V.call.selecteur) {
    if (p->nature != N_REFERENCE && p->nature != N_USE_REFERENCE && p->nature != N_SPGM_CALL &&
        p->nature != N_ENTRY_CALL && p->nature != N_TYPE_CONV && !(p->nature >= N_OR && p->nature <= N_ABS))
      break;
    prefixes.push_back(p);
  }
  for (auto it = prefixes.rbegin(); it != prefixes.rend(); ++it) {
    fe_node* object = (*it)->V.call.object;
    if (object && object->nature != N_GEN_SPGM_INST) enter_instance_of(object);
  }
}

fe_node* instantiate_type(fe_node* type) {
  fe_node* t = type;
  for (int guard = 0; t && t->nature == N_GENERIC_TYPE && guard < 100; ++guard) {
    fe_node* actual = instance_actual(t);
    if (!actual) break;
    fe_node* next = fe_subtype_of(actual);
    if (!next || next == t) break;
    t = next;
  }
  return t;
}

namespace {

struct TreeWalk {
  std::unordered_set<fe_node*> seen;
  const std::function<void(fe_node*)>* visit;
};

void walk_list(fe_node* list, void* data);

void walk_one(fe_node* n, TreeWalk& w) {
  if (!n || !w.seen.insert(n).second) return;
  (*w.visit)(n);
  node_for_each_child(n, walk_list, &w);
  switch (n->nature) {
    case N_PARAM_ASSOC:
      for (fe_node* a = n->V.param_assoc.next_assoc; a; a = a->V.param_assoc.next_assoc) walk_one(a, w);
      break;
    case N_REFERENCE: case N_SPGM_CALL: case N_ENTRY_CALL: case N_TYPE_CONV: case N_ARRAY_INDEX: case N_ARRAY_SLICE:
    case N_DEREF: case N_ACCESS_CALL:
      walk_list(n->V.call.formal_associations, &w);
      // A conversion to T'CLASS: the attribute holds the name of T.
      if (n->V.call.object && n->V.call.object->nature == N_ATTRIBUTE) walk_one(n->V.call.object, w);
      break;
    case N_OBJECT_RENAMES: case N_EXCEPTION_RENAMES: break;
    case N_WITH_UNIT: walk_list(n->V.slot[1].node, &w); break;
    case N_DISCRIM_CASE: walk_list(n->V.discrim_case.variant_list, &w); break;
    case N_PARENT: walk_list(n->V.parent_.expr, &w); break;
    case N_SPGM_SPEC_RENAMES: walk_list(n->V.spgm_spec.body_spgm, &w); break;
    default:
      if (n->nature >= N_OR_ELSE && n->nature <= N_NOT_IN) {
        walk_list(n->V.call.formal_associations, &w);
        walk_list(n->V.call.param_association, &w);
      }
      break;
  }
}

// A list is walked up to the first node already met: the rest of the list
// was walked from there (or is being walked), so each list costs its own
// length once, not once per node that points into it.
void walk_list(fe_node* list, void* data) {
  auto& w = *static_cast<TreeWalk*>(data);
  for (fe_node* n = list; n; n = n->next) {
    if (n->nature == N_FREED || w.seen.count(n)) break;
    walk_one(n, w);
  }
}

}  // namespace

void fe_walk_tree(fe_node* list, const std::function<void(fe_node*)>& visit) {
  TreeWalk w;
  w.visit = &visit;
  walk_list(list, &w);
}
