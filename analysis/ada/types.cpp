// Type natures, type queries, the predefined types of STANDARD and the
// pseudo types that the analysis builds once per run.
#include "analysis/ada/sem.h"

#include "analysis/ada/fe.h"
#include "analysis/ada/messages.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

enum Slot_ {
  S_BOOLEAN = 0, S_UNIV_INTEGER = 1, S_UNIV_ACCESS = 2, S_UNIV_FLOAT = 3, S_UNIV_STRING = 4, S_ANY_TYPE = 5,
  S_ANY_BOOLEAN = 6, S_ANY_DISCRETE = 7, S_ANY_SCALAR = 8, S_ANY_FIXED = 9, S_UNIV_INTEGER2 = 10,
  S_UNIV_FLOAT2 = 11, S_FLOAT = 12, S_EXCEPTION_OCCURRENCE = 13, S_TAG = 14, S_ROOT_STORAGE_POOL = 15,
  S_DURATION = 16, S_TIME = 17, S_INTEGER = 18, S_STRING = 19, S_ADDRESS = 20, S_WIDE_STRING = 21,
  S_VISIBLE_INTEGER = 22, S_CHARACTER_7 = 23, S_CHARACTER_8 = 24, S_WIDE_CHARACTER = 25,
  S_INTERNAL_INTEGER = 26, S_INTERNAL_FLOAT = 27, S_FLOAT83_OPERATORS = 28, S_EXCEPTION_ID = 29, S_TASK_ID = 30,
  S_FQN = 31
};

struct Predef {
  fe_node* slot[32] = {};
  bool flag[32] = {};
  // WIDE_STRING: 0 not looked up yet, 1 available, 2 not available.
  int wide_string_state = 0;
};

Predef& predef() {
  static Predef p;
  return p;
}

fe_node* new_pseudo(const char* name, int node_nature, int type_nature_code) {
  fe_node* t = node_new_lexical(fe_name_intern(name), 0, nullptr, 0, 1, 1, 1);
  t->nature = node_nature;
  if (node_nature != N_LEXICAL) {
    std::memset(&t->V, 0, sizeof t->V);
    set_type_nature(t, type_nature_code);
    set_type_origin(t, 2);
  }
  node_mark(t, 2);
  return t;
}

// The scope that receives the declarations of an internal type: the one
// in which the type being declared is entered.
FeScope* enclosing_declarations() {
  FeScope* s = scope_current();
  if (!s) return scope_library();
  return s->up ? s->up : s;
}

fe_node* new_literal(fe_node* type, const std::string& name, long position, bool character) {
  fe_node* lit = node_new_lexical(fe_name_intern(name), 0, nullptr, 0, 1, 1, 1);
  lit->nature = N_CST_ENUM;
  std::memset(&lit->V, 0, sizeof lit->V);
  lit->V.cst_enum.type_return = type;
  lit->V.cst_enum.pos = position;
  lit->V.cst_enum.internal_value = position;
  lit->V.cst_enum.character = character;
  lit->type = type;
  lit->parent = type;
  lit->in_scope |= 0x80;
  return lit;
}

fe_node* new_internal(const char* name, int nature) {
  fe_node* t = node_new_lexical(fe_name_intern(name), 0, nullptr, 0, 1, 1, 1);
  t->nature = N_TYPE;
  std::memset(&t->V, 0, sizeof t->V);
  set_type_nature(t, nature);
  set_type_origin(t, 1);
  t->in_scope |= 0x80;
  return t;
}

fe_node* character_type(const char* name, int nature, long last, int generated_last, const char* first_name) {
  fe_node* t = new_internal(name, nature);
  t->V.type.p12.num = 1;
  t->V.type.p13.num = 0;
  t->V.type.p14.num = last;
  FeScope* target = enclosing_declarations();
  fe_node* first = new_literal(t, first_name, 0, true);
  fe_node* list = first;
  fe_node* tail = first;
  scope_add_in(target, first, 2);
  for (int code = 32; code <= generated_last; ++code) {
    std::string text = "'";
    text += char(code);
    text += "'";
    fe_node* lit = new_literal(t, text, code, true);
    tail->next = lit;
    tail = lit;
    push_primitive(t, lit);
    scope_add_in(target, lit, 2);
    scope_add_character_literal(lit);
  }
  t->V.type.p15.node = list;
  return t;
}

// Finds a type of a predefined unit by its dotted name, without any scope open.
fe_node* library_type(std::initializer_list<const char*> parts, bool report) {
  FeScope* scope = nullptr;
  fe_node* entity = nullptr;
  std::string text;
  bool first = true;
  for (const char* part : parts) {
    if (!text.empty()) text += ".";
    text += part;
    fe_name* name = fe_name_intern(part);
    if (first) {
      first = false;
      if (!std::strcmp(part, "STANDARD")) {
        if (fe_node* w = fe_standard_with()) entity = w->V.with_unit.unit;
      } else {
        entity = scope_lookup_name(scope_library(), name, nullptr);
      }
    } else {
      entity = scope ? scope_lookup_name(scope, name, nullptr) : nullptr;
    }
    if (!entity) break;
    scope = get_sub_scope(entity);
  }
  if (!entity) {
    if (report) fe_report(FE_Erreur, 20, nullptr, {text});
    return nullptr;
  }
  fe_node* t = fe_base_type_of(entity);
  if (t) node_mark(t, 2);
  return t;
}

fe_node* cached(int slot, std::initializer_list<const char*> parts, bool report) {
  Predef& p = predef();
  if (!p.slot[slot]) p.slot[slot] = library_type(parts, report);
  return p.slot[slot];
}

}  // namespace

// --- Predefined and pseudo types ------------------------------------------

fe_node* std_boolean_type() {
  Predef& p = predef();
  if (!p.slot[S_BOOLEAN]) {
    fe_node* t = library_type({"STANDARD", "BOOLEAN"}, false);
    if (t) p.slot[S_BOOLEAN] = t;
  }
  return p.slot[S_BOOLEAN];
}

fe_node* universal_integer_type() {
  Predef& p = predef();
  if (!p.slot[S_UNIV_INTEGER]) p.slot[S_UNIV_INTEGER] = new_pseudo("_UNIVERSAL_INTEGER", N_TYPE, TN_INTEGER);
  return p.slot[S_UNIV_INTEGER];
}

fe_node* universal_integer_type2() {
  Predef& p = predef();
  if (!p.slot[S_UNIV_INTEGER2]) p.slot[S_UNIV_INTEGER2] = universal_integer_type();
  return p.slot[S_UNIV_INTEGER2];
}

fe_node* universal_float_type() {
  Predef& p = predef();
  if (!p.slot[S_UNIV_FLOAT]) p.slot[S_UNIV_FLOAT] = new_pseudo("_UNIVERSAL_FLOAT", N_TYPE, TN_FLOAT);
  return p.slot[S_UNIV_FLOAT];
}

fe_node* universal_float_type2() {
  Predef& p = predef();
  if (!p.slot[S_UNIV_FLOAT2]) p.slot[S_UNIV_FLOAT2] = universal_float_type();
  return p.slot[S_UNIV_FLOAT2];
}

fe_node* universal_access_type() {
  Predef& p = predef();
  if (!p.slot[S_UNIV_ACCESS]) p.slot[S_UNIV_ACCESS] = new_pseudo("_UNIVERSAL_ACCESS", N_TYPE, TN_ACCESS);
  return p.slot[S_UNIV_ACCESS];
}

fe_node* universal_string_type() {
  Predef& p = predef();
  if (!p.slot[S_UNIV_STRING]) p.slot[S_UNIV_STRING] = new_pseudo("_UNIVERSAL_STRING", N_TYPEINC, TN_INCOMPLET);
  return p.slot[S_UNIV_STRING];
}

fe_node* any_type_marker() {
  Predef& p = predef();
  if (!p.slot[S_ANY_TYPE]) p.slot[S_ANY_TYPE] = new_pseudo("_ANY_TYPE", N_LEXICAL, 0);
  return p.slot[S_ANY_TYPE];
}

fe_node* any_boolean_type() {
  Predef& p = predef();
  if (!p.slot[S_ANY_BOOLEAN]) {
    fe_node* t = new_pseudo("_ANY_BOOLEAN", N_TYPE, TN_BOOLEAN);
    set_type_flag(t, TF_IS_BOOLEAN, true);
    t->V.type.p13.num = 0;
    t->V.type.p14.num = 1;
    p.slot[S_ANY_BOOLEAN] = t;
  }
  return p.slot[S_ANY_BOOLEAN];
}

fe_node* any_discrete_type() {
  Predef& p = predef();
  if (!p.slot[S_ANY_DISCRETE]) {
    fe_node* t = new_pseudo("_ANY_DISCRETE", N_TYPE, TN_G_DISCRETE);
    set_type_flag(t, TF_IS_BOOLEAN, true);
    p.slot[S_ANY_DISCRETE] = t;
  }
  return p.slot[S_ANY_DISCRETE];
}

fe_node* any_scalar_type() {
  Predef& p = predef();
  if (!p.slot[S_ANY_SCALAR]) {
    fe_node* t = new_pseudo("_ANY_SCALAR", N_TYPE, TN_ANY_SCALAR);
    set_type_flag(t, TF_IS_BOOLEAN, true);
    p.slot[S_ANY_SCALAR] = t;
  }
  return p.slot[S_ANY_SCALAR];
}

void any_fixed_type() {
  Predef& p = predef();
  if (p.slot[S_ANY_FIXED]) return;
  fe_node* f = new_pseudo("_ANY_FIXED", N_TYPE, TN_ANY_FIXED);
  set_type_flag(f, TF_IS_BOOLEAN, true);
  p.slot[S_ANY_FIXED] = f;
  fe_node* ui = universal_integer_type();
  declare_operator(f, "\"*\"", f, f, f, nullptr, true);
  declare_operator(f, "\"/\"", f, f, f, nullptr, true);
  declare_operator(f, "\"*\"", ui, f, f, nullptr, true);
  declare_operator(f, "\"*\"", f, ui, f, nullptr, true);
  declare_operator(f, "\"/\"", f, ui, f, nullptr, true);
}

fe_node* any_fixed_type_node() {
  any_fixed_type();
  return predef().slot[S_ANY_FIXED];
}

bool is_pseudo_type(fe_node* type) {
  return type && (type->nature == N_TYPE || type->nature == N_TYPEINC) && type_origin(type) == 2;
}

fe_node* std_float_type() { return cached(S_FLOAT, {"STANDARD", "FLOAT"}, false); }
fe_node* std_integer_type() { return cached(S_INTEGER, {"STANDARD", "INTEGER"}, false); }
fe_node* std_string_type() { return cached(S_STRING, {"STANDARD", "STRING"}, true); }
fe_node* std_duration_type() { return cached(S_DURATION, {"STANDARD", "DURATION"}, true); }
fe_node* system_address_type() { return cached(S_ADDRESS, {"SYSTEM", "ADDRESS"}, false); }
fe_node* address_attribute_type() { return cached(S_ADDRESS, {"SYSTEM", "ADDRESS"}, true); }
fe_node* calendar_time_type() { return cached(S_TIME, {"ADA", "CALENDAR", "TIME"}, false); }
fe_node* tags_tag_type() { return cached(S_TAG, {"ADA", "TAGS", "TAG"}, true); }
fe_node* root_storage_pool_type() {
  return cached(S_ROOT_STORAGE_POOL, {"SYSTEM", "STORAGE_POOLS", "ROOT_STORAGE_POOL"}, true);
}
fe_node* exception_occurrence_type() {
  return cached(S_EXCEPTION_OCCURRENCE, {"ADA", "EXCEPTIONS", "EXCEPTION_OCCURRENCE"}, true);
}
fe_node* exception_id_type() { return cached(S_EXCEPTION_ID, {"ADA", "EXCEPTIONS", "EXCEPTION_ID"}, true); }
fe_node* task_id_type() { return cached(S_TASK_ID, {"ADA", "TASK_IDENTIFICATION", "TASK_ID"}, true); }

fe_node* std_wide_string_type(bool* available) {
  Predef& p = predef();
  if (p.wide_string_state == 0) {
    p.slot[S_WIDE_STRING] = library_type({"STANDARD", "WIDE_STRING"}, false);
    p.wide_string_state = p.slot[S_WIDE_STRING] ? 1 : 2;
  }
  if (available) *available = p.wide_string_state == 1;
  return p.slot[S_WIDE_STRING];
}

void visible_integer_type() {
  Predef& p = predef();
  if (p.slot[S_VISIBLE_INTEGER]) return;
  fe_node* found = scope_lookup_name(scope_library(), fe_name_intern("INTEGER"), nullptr);
  if (found) p.slot[S_VISIBLE_INTEGER] = fe_base_type_of(found);
}

fe_node* visible_integer_slot() { return predef().slot[S_VISIBLE_INTEGER]; }
fe_node* internal_integer_type() { return predef().slot[S_INTERNAL_INTEGER]; }
fe_node* internal_float_type() { return predef().slot[S_INTERNAL_FLOAT]; }

bool fe_fqn_switch() { return predef().flag[S_FQN]; }
void fe_set_fqn_switch() { predef().flag[S_FQN] = true; }

fe_node* internal_type(fe_name* name) {
  any_fixed_type();
  Predef& p = predef();
  std::string text = fe_name_text(name);
  if (text == "BOOLEAN") {
    if (p.slot[S_BOOLEAN]) return p.slot[S_BOOLEAN];
    fe_node* t = new_internal("BOOLEAN", TN_BOOLEAN);
    set_type_flag(t, TF_IS_BOOLEAN, true);
    fe_node* f = new_literal(t, "FALSE", 0, false);
    fe_node* tr = new_literal(t, "TRUE", 1, false);
    f->next = tr;
    t->V.type.p13.num = 0;
    t->V.type.p14.num = 1;
    t->V.type.p15.node = f;
    FeScope* target = enclosing_declarations();
    scope_add_in(target, f, 2);
    scope_add_in(target, tr, 2);
    push_primitive(t, f);
    push_primitive(t, tr);
    p.slot[S_BOOLEAN] = t;
    return t;
  }
  if (text == "CHARACTER_7") {
    if (!p.slot[S_CHARACTER_7]) p.slot[S_CHARACTER_7] = character_type("CHARACTER_7", TN_CHARACTER, 127, 127, "CHARACTER'POS(0)");
    return p.slot[S_CHARACTER_7];
  }
  if (text == "CHARACTER_8") {
    if (!p.slot[S_CHARACTER_8]) p.slot[S_CHARACTER_8] = character_type("CHARACTER_8", TN_CHARACTER, 255, 255, "CHARACTER'POS(0)");
    return p.slot[S_CHARACTER_8];
  }
  if (text == "WIDE_CHARACTER") {
    if (!p.slot[S_WIDE_CHARACTER])
      p.slot[S_WIDE_CHARACTER] = character_type("WIDE_CHARACTER", TN_WIDE_CHARACTER, 65535, 255, "WIDE_CHARACTER'POS(0)");
    return p.slot[S_WIDE_CHARACTER];
  }
  if (text == "INTERNAL_INTEGER") {
    if (!p.slot[S_INTERNAL_INTEGER]) p.slot[S_INTERNAL_INTEGER] = new_internal("INTERNAL_INTEGER", TN_INTEGER);
    return p.slot[S_INTERNAL_INTEGER];
  }
  if (text == "INTERNAL_FLOAT" || text == "INTERNAL_FLOAT83") {
    if (!p.slot[S_INTERNAL_FLOAT]) p.slot[S_INTERNAL_FLOAT] = new_internal("INTERNAL_FLOAT", TN_FLOAT);
    fe_node* r = p.slot[S_INTERNAL_FLOAT];
    if (text == "INTERNAL_FLOAT83" && !p.flag[S_FLOAT83_OPERATORS]) {
      p.flag[S_FLOAT83_OPERATORS] = true;
      fe_node* ui = universal_integer_type();
      declare_operator(r, "\"*\"", ui, r, r, nullptr, true);
      declare_operator(r, "\"*\"", r, ui, r, nullptr, true);
      declare_operator(r, "\"/\"", r, ui, r, nullptr, true);
    }
    return r;
  }
  fe_trace_printf("internal type %s is unknow\n", text.c_str());
  return nullptr;
}

fe_node* standard_type_of_universal(fe_node* type) {
  if (!type) return nullptr;
  Predef& p = predef();
  if (type == p.slot[S_ANY_BOOLEAN] && p.slot[S_BOOLEAN]) return p.slot[S_BOOLEAN];
  if (type == p.slot[S_UNIV_INTEGER] || type == p.slot[S_UNIV_INTEGER2] ||
      (type == p.slot[S_INTERNAL_INTEGER] && type))
    return std_integer_type() ? std_integer_type() : type;
  if (type == p.slot[S_INTERNAL_FLOAT] || type == p.slot[S_UNIV_FLOAT] || type == p.slot[S_UNIV_FLOAT2])
    return std_float_type() ? std_float_type() : type;
  return type;
}

// --- Type queries ---------------------------------------------------------

namespace {

// The declaration that a type mark names, following references and the
// attributes Base and Class, without choosing a view.
fe_node* mark_declaration(fe_node* mark) {
  fe_node* n = mark;
  for (int guard = 0; n && guard < 1000; ++guard) {
    switch (n->nature) {
      case N_REFERENCE: case N_USE_REFERENCE: case N_TYPE_CONV:
        n = n->V.call.object;
        break;
      case N_PARENT: n = n->V.parent_.expr; break;
      case N_ATTRIBUTE:
        if (n->V.attrib.type_return) return n->V.attrib.type_return;
        n = n->V.attrib.left;
        break;
      case N_MULTI_SOL: n = nth_solution(n, 0); break;
      default: return n;
    }
  }
  return n;
}

bool is_typeish(const fe_node* n) {
  return n && (n->nature == N_TYPE || n->nature == N_TYPEINC || n->nature == N_SUBTYPE || n->nature == N_INST_TYPE ||
               n->nature == N_GENERIC_TYPE || n->nature == N_TYPE_TASK_SPEC || n->nature == N_TYPE_PROTECTED_SPEC ||
               n->nature == N_ARRAY_SLICE);
}

}  // namespace

fe_node* fe_root_type(fe_node* entity) {
  fe_node* t = entity;
  for (int guard = 0; t && guard < 1000; ++guard) {
    if (t->nature == N_INST_TYPE) {
      t = fe_skip_inst_type(t);
    } else if (t->nature == N_SUBTYPE) {
      t = mark_declaration(t->V.subtype.type_parent);
    } else if (t->nature == N_TYPE && type_nature(t) == TN_DERIVED) {
      fe_node* parent = mark_declaration(t->V.type.p13.node);
      if (!parent || parent == t) return t;
      t = parent;
    } else if (t->nature == N_GENERIC_TYPE && type_nature(t) == TN_G_DERIVED) {
      fe_node* parent = mark_declaration(t->V.type.p13.node);
      if (!parent || parent == t) return t;
      t = parent;
    } else {
      return t;
    }
  }
  return t;
}

int get_type_nature(fe_node* entity) {
  int depth = instance_depth();
  int result = 18;
  if (!entity) return 18;
  fe_node* start = is_typeish(entity) ? entity : get_typex(entity, 1);
  fe_node* t = fe_root_type(start);
  while (t && t->nature == N_ARRAY_SLICE) t = fe_root_type(fe_base_type_of(t->V.call.selecteur));
  for (int guard = 0; t && guard < 100; ++guard) {
    if (t->nature == N_TYPE) {
      result = type_nature(t);
    } else if (t->nature == N_TYPEINC) {
      if (type_flag(t, TF_IS_PRIVATE) || !t->V.type.p12.node) {
        result = 18;
      } else {
        t = fe_root_type(t->V.type.p12.node);
        continue;
      }
    } else if (t->nature == N_TYPE_TASK_SPEC || t->nature == N_TYPE_PROTECTED_SPEC) {
      result = 18;
    } else if (t->nature == N_GENERIC_TYPE) {
      switch (type_nature(t)) {
        case 19: case 20: case 21: case 22: result = 18; break;
        case 23: result = 2; break;
        case 24: result = 6; break;
        case 25: result = 7; break;
        case 26: result = 9; break;
        case 27: result = 10; break;
        case 28: result = 11; break;
        case 29: result = 12; break;
        case 30: result = 8; break;
        case 31: result = 15; break;
        default:
          fe_report(FE_Trace, 9, t, {fe_type_nature_name(type_nature(t)), "sement", "get_type_nature:1"});
          result = 18;
      }
    } else {
      fe_report(FE_Trace, 9, t, {fe_nature_name(t->nature), "sement", "get_type_nature:2"});
      result = 18;
    }
    break;
  }
  release_instance(depth);
  return result;
}

int get_array_dim(fe_node* entity) {
  int depth = instance_depth();
  int result = 0;
  fe_node* t = entity ? fe_root_type(is_typeish(entity) ? entity : get_typex(entity, 1)) : nullptr;
  while (t && t->nature == N_ARRAY_SLICE) t = fe_root_type(fe_base_type_of(t->V.call.selecteur));
  if (t && t->nature == N_TYPEINC && t->V.type.p12.node) t = fe_root_type(t->V.type.p12.node);
  if (t && (t->nature == N_TYPE || t->nature == N_GENERIC_TYPE)) {
    int n = type_nature(t);
    if (n == TN_UNCONSTR_ARRAY || n == TN_CONSTR_ARRAY || n == TN_G_ARRAY) result = int(t->V.type.p14.num);
  } else if (t && t->nature != N_TYPEINC && t->nature != N_TYPE_TASK_SPEC && t->nature != N_TYPE_PROTECTED_SPEC) {
    fe_report(FE_Trace, 9, t, {fe_nature_name(t->nature), "sement", "get_array_dim:2"});
  }
  release_instance(depth);
  return result;
}

fe_node* get_base_type(fe_node* entity) {
  fe_node* n = entity;
  for (int guard = 0; n && guard < 1000; ++guard) {
    switch (n->nature) {
      case N_REFERENCE: n = n->V.call.object; break;
      case N_SUBTYPE: n = n->V.subtype.type_parent; break;
      case N_ATTRIBUTE:
        if (n->V.attrib.type_return && is_type_node(n->V.attrib.type_return)) n = n->V.attrib.type_return;
        else n = n->V.attrib.left;
        break;
      case N_INST_TYPE: n = fe_skip_inst_type(n); break;
      case N_GENERIC_TYPE:
        if (n->V.type.instances && n->V.type.instances->node) n = n->V.type.instances->node;
        else return n;
        break;
      case N_TYPE: case N_TYPEINC: case N_TYPE_TASK_SPEC: case N_TYPE_PROTECTED_SPEC:
        return n;
      case N_USE_REFERENCE: case N_PARENT: n = n->V.slot[0].node; break;
      default:
        fe_report(FE_Trace, 9, n, {fe_nature_name(n->nature), "sement", "get_base_type"});
        return n;
    }
  }
  return n;
}
