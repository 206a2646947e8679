// The Ada source image: regenerates Ada text from a tree (an expression, a
// declaration, a statement or a unit) and hands it piece by piece to a
// callback that builds the lines. The mode chooses the qualification of
// names, the completion of values for the variable that receives them and
// whether declarations are written in full.
#include "analysis/ada/image.h"
#include "analysis/ada/fe.h"

#include "analysis/ada/messages.h"
#include "analysis/ada/sem.h"

#include <string>
#include <unordered_set>
#include <vector>

namespace {

enum : int { LINE_BEGIN = 1, LINE_END = 2, LINE_SEPARATOR = 4 };

// The state of one image (written anew by each call of fe_emit_image).
struct ImageState {
  FeImageCallback callback;
  fe_node* init_value = nullptr;
  int mode = 0;
  bool qualify = false;
  std::string prefix;
  bool has_prefix = false;
  bool context_written = false;
  bool failed = false;
};

ImageState state;
bool context_clause_flag = false;
std::unordered_set<fe_node*> default_marks;
std::vector<fe_node*> default_order;
std::vector<fe_node*> context_pragmas;

void put(const std::string& text, int flags = 0, int indent = 0) {
  if (state.callback) state.callback(flags, indent, text.c_str());
}

void begin_line(const std::string& text, int indent = 0) { put(text, LINE_BEGIN, indent); }
void end_line(const std::string& text, int indent = 0) { put(text, LINE_END, indent); }

void write(fe_node* n, fe_node* context);
void write_list(fe_node* list, const char* separator, fe_node* context);
void write_declaration(fe_node* n);
void write_statements(fe_node* list);

bool is_reference_nature(int nature) {
  switch (nature) {
    case N_REFERENCE: case N_SPGM_CALL: case N_ENTRY_CALL: case N_ACCESS_CALL: case N_USE_REFERENCE: case N_REF_FIELD:
    case N_DEREF: case N_ARRAY_INDEX: case N_TYPE_CONV: case N_ARRAY_SLICE:
      return true;
    default:
      return false;
  }
}

bool is_operator(int nature) { return nature >= N_OR && nature <= N_ABS; }

// The name of a reference as written.
std::string written(fe_node* n) {
  if (is_reference_nature(n->nature) || is_operator(n->nature)) {
    const auto* token = reinterpret_cast<const fe_node*>(n->work[1]);
    if (token && token->name && token->nature != N_FREED && n->nature != N_TYPE_CONV) return fe_name_text(token->name);
  }
  return fe_name_text(n->name);
}

// The package (or generic package) whose full name qualifies a
// declaration, or null when the declaration is not in a package.
fe_node* declaring_package(fe_node* d) {
  if (!d) return nullptr;
  fe_node* p = d->nature == N_CST_ENUM && d->V.cst_enum.type_return ? d->V.cst_enum.type_return->parent : d->parent;
  for (int guard = 0; p && guard < 1000; ++guard, p = p->parent) {
    switch (p->nature) {
      case N_PKG_SPEC: case N_GEN_PKG: case N_GEN_PKG_INST: return p->name ? p : nullptr;
      case N_TYPE: case N_TYPEINC: case N_SUBTYPE: case N_OBJECT: case N_PARAM_SPEC: case N_SPGM_SPEC:
      case N_GEN_SPGM: case N_GENERIC_SUBROUTINE_PARAM: case N_DISCRIM_CASE: case N_VARIANT:
        // Components, discriminants and parameters are named through their
        // record or subprogram, never by a package prefix.
        if (d->nature == N_CST_ENUM && p->nature == N_TYPE) continue;
        return nullptr;
      default: return nullptr;
    }
  }
  return nullptr;
}

// A full name starting with a library unit that a declaration inside the
// package hides (a type named as its package) starts at STANDARD.
std::string unhidden(const std::string& full, fe_node* package) {
  if (full.empty() || !package) return full;
  std::string first = full.substr(0, full.find('.'));
  fe_name* name = fe_name_intern(first);
  for (fe_node* p = package; p; p = declaring_package(p)) {
    FeScope* scope = get_sub_scope(p);
    if (!scope) break;
    for (fe_node* d : scope_homonyms(scope, name))
      if (d != p) return "STANDARD." + full;
  }
  return full;
}

std::string package_prefix(fe_node* d) {
  fe_node* package = declaring_package(d);
  if (!package) return std::string();
  std::string full = unhidden(fe_full_name(package), package);
  return full.empty() ? full : full + ".";
}

fe_node* object_of(fe_node* n) { return n->V.call.object; }

// A prefix the resolution added (a package reached through a use clause)
// was not written and is not part of the image.
bool written_prefix(fe_node* prefix) {
  if (is_reference_nature(prefix->nature)) return prefix->V.call.begin_name.line > 0;
  return prefix->begin.line > 0;
}

// The arguments of a call or indexing as written: an aggregate of
// associations, or the parameter associations of an operator.
void write_arguments(fe_node* args, fe_node* context) {
  if (!args) return;
  if (args->nature == N_AGGREGATE) {
    put("(");
    write_list(args->V.aggregate.assoc_list, ",", context);
    put(")");
    return;
  }
  // The associations of a resolved call: the values given, in formal order.
  bool any = false;
  for (fe_node* a = args; a; a = a->next) {
    if (a->nature == N_PARAM_ASSOC && (a->V.param_assoc.flags & 1)) continue;
    put(any ? "," : "(");
    any = true;
    write(a, context);
  }
  if (any) put(")");
}

bool slice_prefix_only() { return state.mode == 1 || state.mode == 5; }

// The package that a use clause made a name visible through, when it is an
// instance or a renaming standing for the package that declares the name:
// the full name is written through it (the generic or the renamed unit may
// not be visible where the image goes).
fe_node* used_unit_for(fe_node* prefix, fe_node* package) {
  if (!prefix || prefix->nature != N_USE_REFERENCE || !package) return nullptr;
  fe_node* used = prefix->V.call.object ? prefix->V.call.object : prefix->type;
  for (int guard = 0; used && guard < 100; ++guard) {
    if (used->nature == N_REFERENCE || used->nature == N_USE_REFERENCE) used = used->V.call.object;
    else if (used->nature == N_WITH_UNIT) {
      // The unit as named in the with clause, renaming or not.
      if (!used->V.with_unit.unit) used = get_object(used);
      else used = used->V.with_unit.unit;
    } else {
      break;
    }
  }
  // A use clause naming a library unit renaming leads to the renamed
  // package itself: the registry knows the name used for a renaming.
  if (used && used->nature == N_PKG_SPEC && prefix->name && fe_full_name(used) != fe_name_text(prefix->name)) {
    FeUnit* u = unit_find(fe_name_text(prefix->name));
    if (u && u->spec_node && u->spec_node->nature == N_PKG_RENAMES) used = u->spec_node;
  }
  if (!used || (used->nature != N_GEN_PKG_INST && used->nature != N_PKG_RENAMES)) return nullptr;
  // What the used unit stands for.
  fe_node* target = used;
  for (int guard = 0; target && guard < 100; ++guard) {
    if (target->nature == N_PKG_RENAMES) target = get_object(target->V.pkg_renames.original_pkg_spec);
    else if (target->nature == N_GEN_PKG_INST) target = get_object(target->V.gen_pkg_inst.model);
    else if (target->nature == N_GEN_PKG_RENAMES) target = get_object(target->V.gen_renames.original_spec);
    else break;
  }
  return target == package ? used : nullptr;
}

void write_reference(fe_node* n, fe_node* context) {
  fe_node* d = object_of(n);
  fe_node* prefix = n->V.call.selecteur;
  if (n->nature == N_ARRAY_SLICE && slice_prefix_only() && prefix) {
    write(prefix, context);
    return;
  }
  if (n->nature == N_DEREF) {
    if (prefix) write(prefix, context);
    put(".ALL");
    return;
  }
  bool conversion_by_name = n->nature == N_TYPE_CONV && d && d->nature != N_ATTRIBUTE;
  if (!conversion_by_name && (n->nature == N_TYPE_CONV || n->nature == N_ARRAY_INDEX || n->nature == N_ARRAY_SLICE ||
                              n->nature == N_ACCESS_CALL)) {
    if (n->nature == N_TYPE_CONV && d) write(d, context);
    else if (prefix) write(prefix, context);
    if (n->V.call.family_idx) {
      put("(");
      write(n->V.call.family_idx, context);
      put(")");
    }
    write_arguments(n->V.call.param_association, context);
    return;
  }
  bool qualified = state.qualify || state.mode == 3;
  // Inside an instance the written prefix names the instance, not the generic.
  fe_node* package = qualified && d ? declaring_package(d) : nullptr;
  std::string qualifier;
  if (package && package->nature == N_GEN_PKG && prefix) {
    fe_node* instance = get_object(prefix);
    if (instance && (instance->nature == N_GEN_PKG_INST || instance->nature == N_PKG_RENAMES)) {
      std::string full = fe_full_name(instance);
      if (!full.empty()) qualifier = full + ".";
    }
    if (qualifier.empty() && written_prefix(prefix)) qualified = false;
  }
  if (qualifier.empty() && package) {
    if (fe_node* used = used_unit_for(prefix, package)) {
      std::string full = fe_full_name(used);
      if (!full.empty()) qualifier = full + ".";
    }
  }
  if (qualifier.empty() && qualified && d) qualifier = package_prefix(d);
  if (!qualifier.empty()) {
    put(qualifier);
  } else if (prefix && written_prefix(prefix)) {
    write(prefix, context);
    put(".");
  }
  if (state.mode != 8 && d && d->nature == N_NULL_PTR) put("Null");
  else if (state.mode != 8 && d && d->nature == N_INIT && state.init_value) write(state.init_value, context);
  else put(written(n));
  if (n->V.call.family_idx) {
    put("(");
    write(n->V.call.family_idx, context);
    put(")");
  }
  write_arguments(n->V.call.param_association, context);
}

const char* operator_symbol(int nature) {
  switch (nature) {
    case N_OR: return "OR"; case N_AND: return "AND"; case N_XOR: return "XOR"; case N_NOT: return "NOT";
    case N_PLUS: return "+"; case N_MOINS: return "-"; case N_MULT: return "*"; case N_DIV: return "/";
    case N_CONCAT: return "&"; case N_LT: return "<"; case N_LE: return "<="; case N_NE: return "/=";
    case N_EQ: return "="; case N_GE: return ">="; case N_GT: return ">"; case N_EXPON: return "**";
    case N_MOD: return "MOD"; case N_REM: return "REM"; case N_ABS: return "ABS";
    default: return "?";
  }
}

// The operand values of an operator node, LEFT first.
std::vector<fe_node*> operands(fe_node* n) {
  std::vector<fe_node*> out;
  fe_node* args = n->V.call.param_association;
  if (args && args->nature == N_AGGREGATE) args = args->V.aggregate.assoc_list;
  for (fe_node* a = args; a; a = a->next) {
    if (a->nature == N_PARAM_ASSOC) out.push_back(a->V.param_assoc.param_value);
    else if (a->nature == N_ASSOC) out.push_back(a->V.assoc.expression);
    else out.push_back(a);
  }
  return out;
}

void write_operator(fe_node* n, fe_node* context) {
  std::vector<fe_node*> ops = operands(n);
  bool infix = (n->V.call.flags & CF_OPERATOR_CALL) && !state.qualify && state.mode != 3;
  if (n->nature == N_OR_ELSE || n->nature == N_AND_THEN || n->nature == N_IN || n->nature == N_NOT_IN) infix = true;
  if (infix) {
    const char* symbol = n->nature == N_OR_ELSE ? "OR ELSE" : n->nature == N_AND_THEN ? "AND THEN"
                         : n->nature == N_IN ? "IN" : n->nature == N_NOT_IN ? "NOT IN" : operator_symbol(n->nature);
    if (ops.size() >= 2) {
      write(ops[0], context);
      put(std::string(" ") + symbol + " ");
      write(ops[1], context);
    } else {
      put(std::string(symbol) + " ");
      if (!ops.empty()) write(ops[0], context);
    }
    return;
  }
  fe_node* d = object_of(n);
  std::string qualifier = d ? package_prefix(d) : std::string();
  if (qualifier.empty() && (state.qualify || state.mode == 3) && d && !d->file) qualifier = "STANDARD.";
  if (!qualifier.empty()) put(qualifier);
  else if (n->V.call.selecteur) {
    write(n->V.call.selecteur, context);
    put(".");
  }
  put(std::string("\"") + operator_symbol(n->nature) + "\"");
  put("(");
  for (std::size_t i = 0; i < ops.size(); ++i) {
    if (i) put(",");
    write(ops[i], context);
  }
  put(")");
}

// --- Values in the context of a variable (mode 5) -------------------------------

int static_length(fe_node* type) {
  fe_node* indexes = nullptr;
  // The constraint of the subtype that receives the value, else the index
  // of its array type.
  for (fe_node* t = type; t && t->nature == N_SUBTYPE && !indexes; t = get_object(t->V.subtype.type_parent)) {
    fe_node* c = t->V.subtype.constraint;
    if (c && c->nature == N_ASSOC) c = c->V.assoc.expression;
    if (c) indexes = c;
  }
  if (!indexes) indexes = fe_array_index_definition(type);
  if (!indexes) return -1;
  static_value v;
  calc_static_value_x(indexes, v);
  if (v.kind != 4) {
    fe_node* r = indexes->nature == N_SUBTYPE ? indexes->V.subtype.type_parent : indexes;
    calc_RANGE_value(r, 1, v);
  }
  if (v.kind != 4) return -1;
  int low = 0, high = 0;
  pint_to_int(low, v.low);
  pint_to_int(high, v.high);
  return high < low ? 0 : high - low + 1;
}

bool constrained_array(fe_node* type) {
  int tn = get_type_nature(type);
  return tn == TN_CONSTR_ARRAY || (tn == TN_UNCONSTR_ARRAY && fe_named_subtype_of(type) &&
                                   fe_named_subtype_of(type)->nature == N_SUBTYPE);
}

void write_string(fe_node* n, fe_node* context) {
  std::string text = fe_name_text(n->name);
  if (state.mode != 5 || !context || !constrained_array(context)) {
    put(text);
    return;
  }
  std::string chars;
  for (std::size_t i = 1; i + 1 < text.size(); ++i) {
    chars += text[i];
    if (text[i] == '"' && i + 2 < text.size() && text[i + 1] == '"') ++i;
  }
  int length = static_length(context);
  if (length < 0 || length == int(chars.size())) {
    put(text);
    return;
  }
  if (chars.empty()) {
    // No aggregate of length 0 fills an array of another length.
    state.failed = true;
    fe_report(FE_Erreur, 30, n, {" : empty string for a constrained array of another length"});
    put(text);
    return;
  }
  std::string out = "(";
  for (std::size_t i = 0; i < chars.size(); ++i) {
    if (i) out += ",";
    if (i + 1 == chars.size()) out += "others=>";
    out += chars[i] == '\'' ? std::string("character'val(39)") : std::string("'") + chars[i] + "'";
  }
  put(out + ")");
}

// A subtype written in a declaration (not declared by name) stands for its mark.
fe_node* named_mark(fe_node* t) {
  for (int guard = 0; t && t->nature == N_SUBTYPE && !(t->in_scope & 1) && guard < 100; ++guard)
    t = get_object(t->V.subtype.type_parent);
  return t;
}

std::string visible(fe_node* entity) {
  entity = named_mark(entity);
  std::string name;
  fe_visible_name(entity, nullptr, name, nullptr);
  if (name.empty() && entity && entity->name) name = fe_name_text(entity->name);
  return name;
}

void mark_default(fe_node* type) {
  if (type && default_marks.insert(type).second) default_order.push_back(type);
}

std::string default_text() { return state.has_prefix ? state.prefix + ".Dravo_Default" : "Dravo_Default"; }

bool composite_nature(int tn) {
  return tn == TN_UNCONSTR_ARRAY || tn == TN_CONSTR_ARRAY || tn == TN_RECORD || tn == TN_PRIVATE ||
         tn == TN_TAG_EXTENDED || tn == TN_CLASSE || tn == TN_DERIVED;
}

// A scalar value of a subtype: its first value ('First of the subtype, or
// the low bound of an anonymous constraint).
void write_first_value(fe_node* subtype) {
  fe_node* named = fe_named_subtype_of(subtype);
  if (subtype && subtype->nature == N_SUBTYPE && !subtype->V.subtype.type_parent->name) named = nullptr;
  if (subtype && subtype->nature == N_SUBTYPE && subtype->V.subtype.constraint &&
      subtype->V.subtype.constraint->nature == N_RANGE && (!named || named == subtype)) {
    write(subtype->V.subtype.constraint->V.range.first, nullptr);
    return;
  }
  fe_node* mark = subtype && subtype->nature == N_SUBTYPE ? get_object(subtype->V.subtype.type_parent) : subtype;
  put(visible(mark ? mark : subtype) + "'First");
}

// The value a record component takes when the aggregate gives it none.
void write_default(fe_node* component_subtype) {
  fe_node* base = fe_base_type_of(component_subtype);
  int tn = get_type_nature(base);
  if (tn == TN_UNCONSTR_ARRAY || tn == TN_CONSTR_ARRAY) {
    int dims = get_array_dim(base);
    if (dims < 1) dims = 1;
    for (int i = 0; i < dims; ++i) put("(Others=>");
    fe_node* element = fe_array_element_type(base);
    int etn = get_type_nature(element);
    if (composite_nature(etn)) {
      mark_default(fe_base_type_of(element));
      put(default_text());
    } else {
      write_first_value(element);
    }
    for (int i = 0; i < dims; ++i) put(")");
    return;
  }
  if (composite_nature(tn)) {
    mark_default(base);
    put(default_text());
    return;
  }
  write_first_value(component_subtype);
}

void write_record_components(fe_node* list, bool& first);

void write_component(fe_node* c, bool& first) {
  if (!c) return;
  if (c->nature == N_DISCRIM_CASE) {
    fe_node* chosen = determ_variant(c);
    if (chosen && chosen->nature == N_VARIANT) write_record_components(chosen->V.variant.field_list, first);
    return;
  }
  if (c->nature != N_OBJECT) return;
  if (!first) put(",");
  first = false;
  put(std::string(fe_name_text(c->name)) + "=>");
  fe_node* value = c->V.object.current_value;
  fe_node* subtype = fe_subtype_of(c);
  if (value) write(value, subtype);
  else if (c->V.object.expression) write(c->V.object.expression, subtype);
  else write_default(c->V.object.object_type ? c->V.object.object_type : subtype);
}

void write_record_components(fe_node* list, bool& first) {
  for (fe_node* c = list; c; c = c->next) write_component(c, first);
}

// Writes a record aggregate in full named form, from the root of the
// derivation chain down to the type.
void write_record_aggregate(fe_node* aggregate, fe_node* type) {
  std::vector<fe_node*> chain;
  for (fe_node* t = fe_base_type_of(type); t && chain.size() < 100; t = fe_base_type_of(fe_derived_from(t))) {
    chain.insert(chain.begin(), t);
    int tn = type_nature(t);
    if (tn != TN_TAG_EXTENDED && tn != TN_DERIVED) break;
  }
  put("(");
  bool first = true;
  if (fe_node* discriminants = fe_type_discriminants(chain.empty() ? type : chain.back()))
    write_record_components(discriminants, first);
  for (fe_node* t : chain) {
    int tn = type_nature(t);
    if (tn == TN_RECORD) write_record_components(t->V.type.p12.node, first);
    else if (tn == TN_TAG_EXTENDED) write_record_components(t->V.type.p15.node, first);
  }
  if (first) put("NULL RECORD");
  put(")");
  (void)aggregate;
}

void write_array_aggregate(fe_node* aggregate, fe_node* type) {
  fe_node* element = fe_array_element_type(fe_base_type_of(type));
  fe_node* element_subtype = element ? fe_subtype_of(element) : nullptr;
  put("(");
  bool others_seen = false;
  for (fe_node* a = aggregate->V.aggregate.assoc_list; a; a = a->next) {
    if (a != aggregate->V.aggregate.assoc_list) put(",");
    fe_node* choices = a->nature == N_ASSOC ? a->V.assoc.choice_list : nullptr;
    fe_node* value = a->nature == N_ASSOC ? a->V.assoc.expression : a;
    for (fe_node* c = choices; c; c = c->next)
      if (c->nature == N_OTHERS) others_seen = true;
    if (!a->next && !others_seen && !choices) {
      put("Others=>");
    } else if (choices) {
      write_list(choices, "|", nullptr);
      put("=>");
    }
    write(value, element_subtype);
  }
  put(")");
}

// Forgets the values an earlier match recorded on the components.
void clear_component_values(fe_node* type) {
  for (fe_node* t = fe_base_type_of(type); t; t = fe_base_type_of(fe_derived_from(t))) {
    reset_variant_values(fe_type_discriminants(t));
    int tn = type_nature(t);
    if (tn == TN_RECORD) reset_variant_values(t->V.type.p12.node);
    else if (tn == TN_TAG_EXTENDED) reset_variant_values(t->V.type.p15.node);
    if (tn != TN_TAG_EXTENDED && tn != TN_DERIVED) break;
  }
}

void write_aggregate(fe_node* n, fe_node* context) {
  if (n->V.aggregate.expression) {
    put("(");
    write(n->V.aggregate.expression, nullptr);
    put(" WITH ");
    if (n->V.aggregate.assoc_list) write_list(n->V.aggregate.assoc_list, ",", nullptr);
    else put("NULL RECORD ");
    put(")");
    return;
  }
  if (state.mode == 5 && context) {
    fe_node* base = fe_base_type_of(context);
    int tn = get_type_nature(base);
    if (tn == TN_RECORD || tn == TN_TAG_EXTENDED || tn == TN_CLASSE || tn == TN_DERIVED) {
      fe_node* record = tn == TN_CLASSE ? base->V.type.p12.node : base;
      int changed = 0;
      fe_node* fits = record_aggregate_fits(record, n, 0, &changed);
      if (!fits && fe_type_discriminants(record))
        fe_report(FE_Erreur, 30, n, {" : aggregate for discriminant type must be complete"});
      clear_component_values(record);
      fe_node* matched = record_aggregate_fits(record, n, 0x10, &changed);
      if (matched) {
        write_record_aggregate(n, record);
        return;
      }
    } else if (constrained_array(context) || (tn == TN_CONSTR_ARRAY)) {
      write_array_aggregate(n, context);
      return;
    }
  }
  fe_node* element = context ? fe_array_element_type(fe_base_type_of(context)) : nullptr;
  put("(");
  if (!n->V.aggregate.assoc_list) put("NULL RECORD");
  write_list(n->V.aggregate.assoc_list, ",", element ? fe_subtype_of(element) : nullptr);
  put(")");
}

void write_static_or(fe_node* n, fe_node* context) {
  static_value v;
  calc_static_value_x(n, v);
  if (v.kind == 0 && n->nature == N_ATTRIBUTE && n->V.attrib.value) calc_static_value_x(n->V.attrib.value, v);
  if (v.kind == 1) {
    std::string t;
    pint_image(v.low, 1, 0, t);
    put(t);
  } else if (v.kind == 4) {
    std::string a, b;
    pint_image(v.low, 1, 0, a);
    pint_image(v.high, 1, 0, b);
    put(a + "." + b);
  } else {
    write(n, context);
  }
}

void write_range(fe_node* n, fe_node* context) {
  if (state.mode == 4) {
    static_value v;
    calc_static_value_x(n, v);
    if (v.kind == 4) {
      write_static_or(n, context);
      return;
    }
  }
  if (n->V.range.subtype) {
    write(n->V.range.subtype, nullptr);
    if (!n->V.range.first) return;
    put(" RANGE ");
  }
  if (n->V.range.first && !n->V.range.last) {
    write(n->V.range.first, context);
    return;
  }
  write(n->V.range.first, context);
  put(" .. ");
  write(n->V.range.last, context);
}

// A subtype indication: the type mark and its constraint.
void write_indication(fe_node* n) {
  if (!n) {
    put("NULL");
    return;
  }
  if (n->nature != N_SUBTYPE) {
    write(n, nullptr);
    return;
  }
  write(n->V.subtype.type_parent, nullptr);
  if (n->work[1] == 1) {
    put(" RANGE <>");
    return;
  }
  fe_node* c = n->V.subtype.constraint;
  if (!c) return;
  if (c->nature == N_RANGE) {
    put(" RANGE ");
    write(c, nullptr);
  } else if (c->nature == N_CONSTR_DIGIT || c->nature == N_CONSTR_DELTA) {
    put(c->nature == N_CONSTR_DIGIT ? " DIGITS " : " DELTA ");
    write(c->V.constr.expr, nullptr);
    if (c->V.constr.range) {
      put(" RANGE ");
      write(c->V.constr.range, nullptr);
    }
  } else if (c->nature == N_ASSOC || c->next) {
    put("(");
    write_list(c, ",", nullptr);
    put(")");
  } else if (c->nature == N_AGGREGATE) {
    write(c, nullptr);
  } else {
    // A range attribute or a subtype mark standing for a range.
    put(" RANGE ");
    write(c, nullptr);
  }
}

void write_attribute(fe_node* n, fe_node* context) {
  if (state.mode == 4) {
    static_value v;
    calc_static_value_x(n, v);
    if (v.kind == 0 && n->V.attrib.value) calc_static_value_x(n->V.attrib.value, v);
    if (v.kind == 1 || v.kind == 4) {
      write_static_or(n, context);
      return;
    }
  }
  write(n->V.attrib.left, nullptr);
  put(std::string("'") + fe_name_text(n->name));
  fe_node* args = n->V.attrib.args;
  if (args) write_arguments(args, nullptr);
}

void write_expression(fe_node* n, fe_node* context) {
  switch (n->nature) {
    case N_INT_VALUE: case N_FLOAT_VALUE: case N_CST_ENUM: case N_CHOICE: case N_NONIL:
      put(fe_name_text(n->name));
      return;
    case N_NULL_PTR: put("Null"); return;
    case N_OTHERS: put(state.mode == 4 ? "o" : "OTHERS"); return;
    case N_BOX: put("<>"); return;
    case N_MULTI_SOL: write(nth_solution(n, 0), context); return;
    case N_STRING_VALUE: write_string(n, context); return;
    case N_ATTRIBUTE: write_attribute(n, context); return;
    case N_PARENT:
      if (n->V.parent_.expr && n->V.parent_.expr->next) {
        // A name kept as its tokens.
        for (fe_node* t = n->V.parent_.expr; t; t = t->next) {
          if (t != n->V.parent_.expr && t->nature != N_AGGREGATE) put(".");
          write(t, context);
        }
        return;
      }
      put("(");
      write(n->V.parent_.expr, context);
      put(")");
      return;
    case N_QUALIFIED: {
      write(n->V.qualified.type, nullptr);
      put("'");
      fe_node* e = n->V.qualified.expression;
      fe_node* t = fe_subtype_of(n->V.qualified.type);
      bool parens = !e || (e->nature != N_AGGREGATE && e->nature != N_PARENT);
      if (parens) put("(");
      write(e, t);
      if (parens) put(")");
      return;
    }
    case N_ALLOC:
      put(" NEW ");
      write_indication(n->V.alloc.type);
      if (n->V.alloc.expression) {
        put("'");
        bool parens = n->V.alloc.expression->nature != N_AGGREGATE && n->V.alloc.expression->nature != N_PARENT;
        if (parens) put("(");
        write(n->V.alloc.expression, fe_subtype_of(n->V.alloc.type));
        if (parens) put(")");
      }
      return;
    case N_AGGREGATE: write_aggregate(n, context); return;
    case N_RANGE: write_range(n, context); return;
    case N_ASSOC: {
      if (n->V.assoc.choice_list) {
        for (fe_node* c = n->V.assoc.choice_list; c; c = c->next) {
          if (c != n->V.assoc.choice_list) put("|");
          if (state.mode == 4) write_static_or(c, nullptr);
          else write(c, nullptr);
        }
        put("=>");
      }
      write(n->V.assoc.expression, context);
      return;
    }
    case N_PARAM_ASSOC:
      if ((n->V.param_assoc.flags & 2) && n->V.param_assoc.param_name)
        put(std::string(fe_name_text(n->V.param_assoc.param_name->name)) + "=>");
      write(n->V.param_assoc.param_value, context);
      return;
    case N_SUBTYPE: write_indication(n); return;
    case N_LEXICAL:
      put(fe_name_text(n->name));
      return;
    case N_SIGNATURE: write(n->V.signature.object, context); return;
    default: break;
  }
  if (is_reference_nature(n->nature)) {
    write_reference(n, context);
    return;
  }
  if (is_operator(n->nature) || n->nature == N_OR_ELSE || n->nature == N_AND_THEN || n->nature == N_IN ||
      n->nature == N_NOT_IN) {
    write_operator(n, context);
    return;
  }
  write_declaration(n);
}

void write(fe_node* n, fe_node* context) {
  if (!n) {
    put("NULL");
    return;
  }
  write_expression(n, context);
}

void write_list(fe_node* list, const char* separator, fe_node* context) {
  for (fe_node* n = list; n; n = n->next) {
    if (n != list) put(separator);
    write(n, context);
  }
}

// --- Declarations -------------------------------------------------------------

bool full_declarations() { return state.mode == 2 || state.mode == 3 || state.mode == 6; }

const char* mode_text(const fe_node* p) {
  if (!p->V.param_spec.mode_present) return "";
  switch (p->V.param_spec.mode) {
    case 1: return "OUT ";
    case 2: return "IN OUT ";
    case 3: return "ACCESS ";
    default: return "IN ";
  }
}

void write_parameters(fe_node* params) {
  if (!params) return;
  put("(");
  for (fe_node* p = params; p; p = p->next) {
    put(fe_name_text(p->name));
    bool shares = p->next && p->next->work[0] == 0 && p->next->work[1] == p->work[1] && p->work[1];
    if (shares) {
      put(",");
      continue;
    }
    put(":");
    put(mode_text(p));
    write(p->V.param_spec.type, nullptr);
    if (p->V.param_spec.default_value) {
      put(":=");
      write(p->V.param_spec.default_value, fe_subtype_of(p));
    }
    if (p->next) put(";");
  }
  put(")");
}

std::string unit_name(fe_node* n) {
  t_signature* sig = fe_signature_of(n);
  if (sig && sig->library_unit_name) return fe_name_text(sig->library_unit_name);
  return fe_name_text(n->name);
}

void write_spec_head(fe_node* n) {
  bool function = n->V.spgm_spec.flags & SF_FUNCTION;
  begin_line(function ? "FUNCTION " : "PROCEDURE ");
  put(unit_name(n));
  write_parameters(n->V.spgm_spec.formal_parameters);
  if (function) {
    put(" RETURN ");
    write(n->V.spgm_spec.type_return, nullptr);
  }
}

void write_discriminants(fe_node* d) {
  if (!d) return;
  if (d->nature == N_BOX) {
    put("(<>)");
    return;
  }
  put("(");
  for (fe_node* o = d; o; o = o->next) {
    put(std::string(fe_name_text(o->name)) + ":");
    if (o->V.object.flags & OF_ACCESS_OBJECT) put("ACCESS ");
    write(o->V.object.object_type, nullptr);
    if (o->V.object.expression) {
      put(":=");
      write(o->V.object.expression, fe_subtype_of(o));
    }
    if (o->next) put(";");
  }
  put(")");
}

void write_components(fe_node* list) {
  if (!list) {
    end_line("NULL;");
    return;
  }
  for (fe_node* c = list; c; c = c->next) {
    if (c->nature == N_OBJECT) {
      begin_line(std::string(fe_name_text(c->name)) + ":");
      if (c->V.object.flags & OF_ALIASED) put("ALIASED ");
      write_indication(c->V.object.object_type);
      if (c->V.object.expression) {
        put(":=");
        write(c->V.object.expression, fe_subtype_of(c));
      }
      end_line(";");
    } else if (c->nature == N_DISCRIM_CASE) {
      begin_line("CASE ");
      write(c->V.discrim_case.discriminant_name, nullptr);
      end_line(" IS", 1);
      for (fe_node* v = c->V.discrim_case.variant_list; v; v = v->next) {
        begin_line("WHEN ");
        write_list(v->V.variant.lst_choice, "|", nullptr);
        end_line(" =>", 1);
        write_components(v->V.variant.field_list);
        put("", 0, -1);
      }
      put("", 0, -1);
      put("END CASE;", LINE_BEGIN | LINE_END);
    } else if (c->nature == N_PRAGMA) {
      write_declaration(c);
    }
  }
}

void write_type_definition(fe_node* n) {
  int tn = type_nature(n);
  const v_type& t = n->V.type;
  switch (tn) {
    case TN_BOOLEAN: case TN_ENUMERED: case TN_ENUMERED_CHAR: case TN_CHARACTER: case TN_WIDE_CHARACTER:
      put("(");
      write_list(t.p15.node, ",", nullptr);
      put(")");
      break;
    case TN_INTEGER:
      put("RANGE ");
      write(t.p12.node, nullptr);
      break;
    case TN_MODULAR:
      put("MOD ");
      write(t.p12.node, nullptr);
      break;
    case TN_ACCESS:
      put("ACCESS ");
      if (t.p12.num & 1) put("ALL ");
      if (type_flag(n, TF_ACCESS_CONSTANT)) put("CONSTANT ");
      write_indication(t.p13.node);
      break;
    case TN_FLOAT:
      put("DIGITS ");
      write(t.p12.node, nullptr);
      if (t.p13.node) {
        put(" RANGE ");
        write(t.p13.node, nullptr);
      }
      break;
    case TN_FIXED:
      put("DELTA ");
      write(t.p12.node, nullptr);
      put(" RANGE ");
      write(t.p13.node, nullptr);
      break;
    case TN_FIXED_DIGIT:
      put("DELTA ");
      write(t.p13.node, nullptr);
      put(" DIGITS ");
      write(t.p12.node, nullptr);
      if (t.p14.node) {
        put(" RANGE ");
        write(t.p14.node, nullptr);
      }
      break;
    case TN_UNCONSTR_ARRAY: case TN_CONSTR_ARRAY: case TN_G_ARRAY:
      put("ARRAY(");
      for (fe_node* i = t.p13.node; i; i = i->next) {
        if (i != t.p13.node) put(",");
        write_indication(i);
      }
      put(")OF ");
      if (t.p12.node && t.p12.node->work[0] & OF_ALIASED) put("ALIASED ");
      write_indication(t.p12.node);
      break;
    case TN_RECORD:
      if (type_flag(n, TF_ABSTRACT)) put("ABSTRACT ");
      if (t.tagged) put("TAGGED ");
      if (type_flag(n, TF_LIMITED)) put("LIMITED ");
      if (!t.p12.node) {
        put("NULL RECORD");
        break;
      }
      end_line("RECORD", 1);
      write_components(t.p12.node);
      put("", 0, -1);
      begin_line("END RECORD");
      break;
    case TN_ACCESS_SUBPRG: case TN_G_ACCESS_SPGM:
      put("ACCESS ");
      if (type_flag(n, TF_PROTECTED_PROFILE)) put("PROTECTED ");
      put(t.p13.node ? "FUNCTION" : "PROCEDURE");
      write_parameters(t.p12.node);
      if (t.p13.node) {
        put(" RETURN ");
        write(t.p13.node, nullptr);
      }
      break;
    case TN_DERIVED: case TN_G_DERIVED:
      if (type_flag(n, TF_ABSTRACT)) put("ABSTRACT ");
      put("NEW ");
      write_indication(t.p13.node);
      break;
    case TN_TAG_EXTENDED:
      if (type_flag(n, TF_ABSTRACT)) put("ABSTRACT ");
      put("NEW ");
      write_indication(t.p13.node);
      if (!t.p15.node) {
        put(" WITH NULL RECORD");
        break;
      }
      end_line(" WITH RECORD", 1);
      write_components(t.p15.node);
      put("", 0, -1);
      begin_line("END RECORD");
      break;
    case TN_G_DERIVED_WITH_PRIVATE:
      if (type_flag(n, TF_ABSTRACT)) put("ABSTRACT ");
      put("NEW ");
      write_indication(t.p13.node);
      put(" WITH PRIVATE");
      break;
    case TN_G_PRIVATE: case TN_G_LIMITED_PRIVATE:
      if (type_flag(n, TF_ABSTRACT)) put("ABSTRACT ");
      if (t.tagged) put("TAGGED ");
      put(tn == TN_G_LIMITED_PRIVATE || type_flag(n, TF_LIMITED) ? "LIMITED PRIVATE" : "PRIVATE");
      break;
    case TN_G_DISCRETE: put("(<>)"); break;
    case TN_G_INTEGER: put("RANGE <>"); break;
    case TN_G_MODULAR: put("MOD <>"); break;
    case TN_G_DIGITS: put("DIGITS <>"); break;
    case TN_G_DELTA: put("DELTA <>"); break;
    case TN_G_DELTA_DIGITS: put("DELTA <> DIGITS <>"); break;
    case TN_G_ACCESS:
      put("ACCESS ");
      write_indication(t.p12.node);
      break;
    default:
      put(fe_type_nature_name(tn));
      break;
  }
}

void write_context_clause(fe_node* unit) {
  t_signature* sig = fe_signature_of(unit);
  if (!sig || context_clause_flag) return;
  context_clause_flag = true;
  for (fe_node* w = sig->with_unit; w; w = w->next) {
    if (w->nature != N_WITH_UNIT) continue;
    put(std::string("WITH ") + fe_name_text(w->name) + ";", LINE_BEGIN | LINE_END);
  }
  for (fe_node* u = sig->context_uses; u; u = u->next) write_declaration(u);
  for (fe_node* p : context_pragmas) write_declaration(p);
  context_pragmas.clear();
}

void end_library_unit(fe_node* unit) {
  t_signature* sig = fe_signature_of(unit);
  if (sig && sig->library_unit_name) context_clause_flag = false;
}

void write_declarations(fe_node* list) {
  for (fe_node* d = list; d; d = d->next) write_declaration(d);
}

void write_handlers(fe_node* handlers) {
  if (!handlers) return;
  put("EXCEPTION", LINE_BEGIN | LINE_END | LINE_SEPARATOR, -1);
  put("", 0, 1);
  for (fe_node* h = handlers; h; h = h->next) {
    begin_line("WHEN ");
    if (h->name && h->nature == N_WHEN_EXCEPTION && h->V.when_exception.liste_choix != nullptr &&
        std::string(fe_name_text(h->name)) != "WHEN")
      put(std::string(fe_name_text(h->name)) + ":");
    write_list(h->V.when_exception.liste_choix, "|", nullptr);
    end_line("=>", 1);
    write_statements(h->V.when_exception.statements);
    put("", 0, -1);
  }
}

void write_body(const char* begin_word, fe_node* declarations, fe_node* statements, fe_node* handlers,
                const std::string& end_name) {
  put("", 0, 1);
  write_declarations(declarations);
  put(begin_word, LINE_BEGIN | LINE_END | LINE_SEPARATOR, -1);
  put("", 0, 1);
  write_statements(statements);
  if (!statements) end_line("NULL;");
  write_handlers(handlers);
  put("", 0, -1);
  put("END " + end_name + ";", LINE_BEGIN | LINE_END);
}

void write_generic_formals(fe_node* formals) {
  begin_line("GENERIC");
  put("", LINE_END, 1);
  for (fe_node* f = formals; f; f = f->next) {
    if (f->nature == N_PARAM_SPEC) {
      begin_line(std::string(fe_name_text(f->name)) + ":");
      put(mode_text(f));
      write(f->V.param_spec.type, nullptr);
      if (f->V.param_spec.default_value) {
        put(":=");
        write(f->V.param_spec.default_value, fe_subtype_of(f));
      }
      end_line(";");
    } else {
      write_declaration(f);
    }
  }
  put("", 0, -1);
}

void write_statement(fe_node* s);

void write_statements(fe_node* list) {
  for (fe_node* s = list; s; s = s->next) write_statement(s);
}

void write_statement(fe_node* s) {
  switch (s->nature) {
    case N_NULL_STATEMENT: put("NULL;", LINE_BEGIN | LINE_END); return;
    case N_TERMINATE: put("TERMINATE;", LINE_BEGIN | LINE_END); return;
    case N_LABEL: put(std::string("<<") + fe_name_text(s->name) + ">>", LINE_BEGIN | LINE_END); return;
    case N_ASSIGN:
      begin_line("");
      write(s->V.assign.variable, nullptr);
      put(":=");
      write(s->V.assign.expression, fe_subtype_of(s->V.assign.variable));
      end_line(";");
      return;
    case N_IF: {
      begin_line("IF ");
      write(s->V.if_.condition, nullptr);
      end_line(" THEN", 1);
      write_statements(s->V.if_.then_statements);
      for (fe_node* e = s->V.if_.first_elsif; e; e = e->next) {
        put("ELSIF ", LINE_BEGIN | LINE_SEPARATOR, -1);
        write(e->V.elsif.condition, nullptr);
        end_line(" THEN", 1);
        write_statements(e->V.elsif.then_statements);
      }
      if (s->V.if_.else_statements) {
        put("ELSE", LINE_BEGIN | LINE_END | LINE_SEPARATOR, -1);
        put("", 0, 1);
        write_statements(s->V.if_.else_statements);
      }
      put("END IF;", LINE_BEGIN | LINE_END, -1);
      return;
    }
    case N_CASE:
      begin_line("CASE ");
      write(s->V.case_.expression, nullptr);
      end_line(" IS", 1);
      for (fe_node* w = s->V.case_.when_statements; w; w = w->next) {
        if (w->nature != N_WHEN) {
          write_statement(w);
          continue;
        }
        begin_line("WHEN ");
        write_list(w->V.when.choice_list, "|", nullptr);
        end_line(" =>", 1);
        write_statements(w->V.when.statements);
        put("", 0, -1);
      }
      put("END CASE;", LINE_BEGIN | LINE_END, -1);
      return;
    case N_LOOP: case N_LOOP_WHILE: case N_LOOP_FOR: {
      begin_line(s->name ? std::string(fe_name_text(s->name)) + ":" : std::string());
      if (s->nature == N_LOOP_WHILE) {
        put("WHILE ");
        write(s->V.loop.ident_or_expr, nullptr);
        put(" ");
      } else if (s->nature == N_LOOP_FOR) {
        put(std::string("FOR ") + fe_name_text(s->V.loop.ident_or_expr->name) + " IN ");
        if (s->V.loop.reverse) put("REVERSE ");
        write(s->V.loop.subtype_ref, nullptr);
        put(" ");
      }
      end_line("LOOP", 1);
      write_statements(s->V.loop.loop_statements);
      put(std::string("END LOOP") + (s->name ? std::string(" ") + fe_name_text(s->name) : "") + ";",
          LINE_BEGIN | LINE_END, -1);
      return;
    }
    case N_BLOCK: {
      std::string label = s->name ? fe_name_text(s->name) : "";
      if (!label.empty()) put(label + ":", LINE_BEGIN | LINE_END);
      if (s->V.block.declaration) {
        put("DECLARE", LINE_BEGIN | LINE_END);
      } else {
        put("BEGIN", LINE_BEGIN | LINE_END);
        put("", 0, 1);
        write_statements(s->V.block.statements);
        write_handlers(s->V.block.exceptions);
        put("", 0, -1);
        put("END" + (label.empty() ? std::string() : " " + label) + ";", LINE_BEGIN | LINE_END);
        return;
      }
      write_body("BEGIN", s->V.block.declaration, s->V.block.statements, s->V.block.exceptions, label);
      return;
    }
    case N_EXIT:
      begin_line("EXIT");
      if (s->V.exit.s1.node) {
        put(" ");
        write(s->V.exit.s1.node, nullptr);
      }
      if (s->V.exit.condition) {
        put(" WHEN ");
        write(s->V.exit.condition, nullptr);
      }
      end_line(";");
      return;
    case N_GOTO:
      begin_line("GOTO ");
      for (fe_node* t = s->V.goto_.destination; t; t = t->next) {
        if (t != s->V.goto_.destination) put(".");
        put(fe_name_text(t->name));
      }
      end_line(";");
      return;
    case N_RETURN:
      begin_line("RETURN");
      if (s->V.return_.expression) {
        put(" ");
        write(s->V.return_.expression, nullptr);
      }
      end_line(";");
      return;
    case N_RAISE:
      begin_line("RAISE");
      if (s->V.raise.exception_name) {
        put(" ");
        write(s->V.raise.exception_name, nullptr);
      }
      end_line(";");
      return;
    case N_ABORT: {
      if (!s->V.abort_.first_task) return;
      begin_line("ABORT ");
      for (fe_node* a = s; a && a->nature == N_ABORT; a = a->next) {
        if (a != s) {
          if (a->V.abort_.first_task) break;
          put(",");
        }
        write(a->V.abort_.task_aborted, nullptr);
      }
      end_line(";");
      return;
    }
    case N_REQUEUE:
      begin_line("REQUEUE ");
      write(s->V.requeue.entry_name_reference, nullptr);
      end_line(s->V.requeue.with_abort ? " WITH ABORT;" : ";");
      return;
    case N_DELAY:
      begin_line(s->V.delay.until ? "DELAY UNTIL " : "DELAY ");
      write(s->V.delay.expression, nullptr);
      end_line(";");
      return;
    case N_SELECT: case N_COND_SELECT: {
      const v_select& v = s->V.select;
      put("SELECT", LINE_BEGIN | LINE_END, 1);
      if (v.guard_condition) {
        begin_line("WHEN ");
        write(v.guard_condition, nullptr);
        end_line("=>");
      }
      write_statements(v.alternative);
      for (fe_node* o = v.or_select; o; o = o->next) {
        put("OR", LINE_BEGIN | LINE_END | LINE_SEPARATOR, -1);
        put("", 0, 1);
        if (o->V.or_select.guard_condition) {
          begin_line("WHEN ");
          write(o->V.or_select.guard_condition, nullptr);
          end_line("=>");
        }
        write_statements(o->V.or_select.alternative);
      }
      if (v.else_statements) {
        put("ELSE", LINE_BEGIN | LINE_END | LINE_SEPARATOR, -1);
        put("", 0, 1);
        write_statements(v.else_statements);
      }
      put("END SELECT;", LINE_BEGIN | LINE_END, -1);
      return;
    }
    case N_TIMED_SELECT:
      put("SELECT", LINE_BEGIN | LINE_END, 1);
      write_statements(s->V.timed_select.alternative);
      put("OR", LINE_BEGIN | LINE_END | LINE_SEPARATOR, -1);
      put("", 0, 1);
      write_statements(s->V.timed_select.or_select);
      put("END SELECT;", LINE_BEGIN | LINE_END, -1);
      return;
    case N_ASYNC_SELECT:
      put("SELECT", LINE_BEGIN | LINE_END, 1);
      write_statements(s->V.async_select.alternative);
      put("THEN ABORT", LINE_BEGIN | LINE_END | LINE_SEPARATOR, -1);
      put("", 0, 1);
      write_statements(s->V.async_select.then_abort_statements);
      put("END SELECT;", LINE_BEGIN | LINE_END, -1);
      return;
    case N_ENTRY_ACCEPT: {
      const v_entry_accept& a = s->V.entry_accept;
      begin_line(std::string("ACCEPT ") + fe_name_text(s->name));
      for (fe_node* i = a.entry_index; i; i = i->next) {
        put("(");
        write(i, nullptr);
        put(")");
      }
      write_parameters(a.parametres);
      if (!a.statements) {
        end_line(";");
        return;
      }
      end_line(" DO", 1);
      write_statements(a.statements);
      write_handlers(a.exceptions);
      put(std::string("END ") + fe_name_text(s->name) + ";", LINE_BEGIN | LINE_END, -1);
      return;
    }
    case N_PRAGMA: case N_CODE_STAMNT:
      if (s->nature == N_CODE_STAMNT) {
        begin_line("");
        s->nature = N_QUALIFIED;
        write(s, nullptr);
        s->nature = N_CODE_STAMNT;
        end_line(";");
        return;
      }
      write_declaration(s);
      return;
    default:
      if (is_reference_nature(s->nature) || is_operator(s->nature)) {
        begin_line("");
        write(s, nullptr);
        end_line(";");
        return;
      }
      write_declaration(s);
      return;
  }
}

void write_task_or_protected(fe_node* n) {
  bool task = n->nature == N_OBJECT_TASK_SPEC || n->nature == N_TYPE_TASK_SPEC;
  bool type = n->nature == N_TYPE_TASK_SPEC || n->nature == N_TYPE_PROTECTED_SPEC;
  std::string word = task ? "TASK " : "PROTECTED ";
  begin_line(word + (type ? "TYPE " : "") + fe_name_text(n->name));
  fe_node* discriminants = n->nature == N_TYPE_TASK_SPEC ? n->V.type_task_spec.discriminant
                           : n->nature == N_TYPE_PROTECTED_SPEC ? n->V.type_protected_spec.discriminant : nullptr;
  write_discriminants(discriminants);
  int pub = type ? 3 : 2;
  fe_node* public_part = n->V.slot[pub].node;
  fe_node* private_part = n->V.slot[pub + 1].node;
  t_signature* sig = n->V.slot[0].sig;
  if (task && !public_part && !private_part && sig && !sig->is_kw.line) {
    end_line(";");
    return;
  }
  end_line(" IS", 1);
  write_declarations(public_part);
  if (private_part) {
    put("PRIVATE", LINE_BEGIN | LINE_END | LINE_SEPARATOR, -1);
    put("", 0, 1);
    write_declarations(private_part);
  }
  put(std::string("END ") + fe_name_text(n->name) + ";", LINE_BEGIN | LINE_END, -1);
}

void write_declaration(fe_node* n) {
  switch (n->nature) {
    case N_PKG_SPEC: case N_GEN_PKG: {
      write_context_clause(n);
      // A private child unit.
      if (n->V.pkg_spec.is_private & 1) put("PRIVATE", LINE_BEGIN | LINE_END, 0);
      if (n->nature == N_GEN_PKG) write_generic_formals(n->V.pkg_spec.generic_parameters);
      begin_line("PACKAGE " + unit_name(n));
      end_line(" IS", 1);
      write_declarations(n->V.pkg_spec.public_part);
      if (n->V.pkg_spec.private_part) {
        put("PRIVATE", LINE_BEGIN | LINE_END | LINE_SEPARATOR, -1);
        put("", 0, 1);
        write_declarations(n->V.pkg_spec.private_part);
      }
      put("END " + unit_name(n) + ";", LINE_BEGIN | LINE_END, -1);
      end_library_unit(n);
      return;
    }
    case N_PKG_BODY: {
      write_context_clause(n);
      begin_line("PACKAGE BODY " + unit_name(n));
      end_line(" IS", 1);
      write_declarations(n->V.pkg_body.decl_part);
      if (n->V.pkg_body.body_part) {
        put("BEGIN", LINE_BEGIN | LINE_END | LINE_SEPARATOR, -1);
        put("", 0, 1);
        write_statements(n->V.pkg_body.body_part);
        write_handlers(n->V.pkg_body.exception_part);
      }
      put("END " + unit_name(n) + ";", LINE_BEGIN | LINE_END, -1);
      end_library_unit(n);
      return;
    }
    case N_SPGM_SPEC: case N_GEN_SPGM:
      if (n->V.spgm_spec.flags & (SF_IMPLICIT | SF_DERIVED)) return;
      write_context_clause(n);
      if (n->nature == N_GEN_SPGM) write_generic_formals(n->V.spgm_spec.generic_parameters);
      write_spec_head(n);
      end_line(n->V.spgm_spec.flags & SF_ABSTRACT ? " IS ABSTRACT;" : ";");
      end_library_unit(n);
      return;
    case N_SPGM_BODY: {
      write_context_clause(n);
      fe_node* spec = n->V.spgm_body.specif;
      if (spec && (spec->nature == N_SPGM_SPEC || spec->nature == N_GEN_SPGM)) write_spec_head(spec);
      else begin_line(unit_name(n));
      end_line(" IS");
      write_body("BEGIN", n->V.spgm_body.declaration, n->V.spgm_body.statements, n->V.spgm_body.exceptions,
                 fe_name_text(n->name));
      end_library_unit(n);
      return;
    }
    case N_SPGM_SPEC_RENAMES:
      write_context_clause(n);
      write_spec_head(n);
      put(" RENAMES ");
      write(n->V.spgm_spec.body_spgm, nullptr);
      end_line(";");
      end_library_unit(n);
      return;
    case N_SPGM_BODY_RENAMES:
      write_spec_head(n->V.spgm_body_renames.specif);
      put(" RENAMES ");
      write(n->V.spgm_body_renames.original_spec, nullptr);
      end_line(";");
      return;
    case N_PKG_RENAMES:
      write_context_clause(n);
      begin_line("PACKAGE " + unit_name(n) + " RENAMES ");
      write(n->V.pkg_renames.original_pkg_spec, nullptr);
      end_line(";");
      end_library_unit(n);
      return;
    case N_GEN_PKG_RENAMES: case N_GEN_SPGM_RENAMES: {
      write_context_clause(n);
      fe_node* original = get_object(n->V.gen_renames.original_spec);
      std::string word = n->nature == N_GEN_PKG_RENAMES ? "GENERIC PACKAGE "
                         : original && (original->V.spgm_spec.flags & SF_FUNCTION) ? "GENERIC FUNCTION "
                                                                                   : "GENERIC PROCEDURE ";
      begin_line(word + unit_name(n) + " RENAMES ");
      write(n->V.gen_renames.original_spec, nullptr);
      end_line(";");
      end_library_unit(n);
      return;
    }
    case N_GEN_PKG_INST: case N_GEN_SPGM_INST: {
      write_context_clause(n);
      bool package = n->nature == N_GEN_PKG_INST;
      std::string word = package ? "PACKAGE " : n->work[0] ? "FUNCTION " : "PROCEDURE ";
      begin_line(word + unit_name(n) + " IS NEW ");
      write(package ? n->V.gen_pkg_inst.model : n->V.gen_spgm_inst.model, nullptr);
      fe_node* actuals = package ? n->V.gen_pkg_inst.param_inst : n->V.gen_spgm_inst.param_inst;
      if (actuals) {
        put("(");
        write_list(actuals, ",", nullptr);
        put(")");
      }
      end_line(";");
      end_library_unit(n);
      return;
    }
    case N_GENERIC_SUBROUTINE_PARAM: {
      bool function = n->V.spgm_spec.flags & SF_FUNCTION;
      begin_line(std::string("WITH ") + (function ? "FUNCTION " : "PROCEDURE ") + fe_name_text(n->name));
      write_parameters(n->V.spgm_spec.formal_parameters);
      if (function) {
        put(" RETURN ");
        write(n->V.spgm_spec.type_return, nullptr);
      }
      if (fe_node* d = n->V.spgm_spec.body_spgm) {
        if (d->nature == N_BOX) put(" IS <>");
        else {
          put(" IS ");
          write(d, nullptr);
        }
      }
      end_line(";");
      return;
    }
    case N_GENERIC_PACKAGE_PARAM: {
      begin_line(std::string("WITH PACKAGE ") + fe_name_text(n->name) + " IS NEW ");
      write(n->V.generic_package_param.model_package_name, nullptr);
      fe_node* actuals = n->V.generic_package_param.list_assoc_param_generic;
      if (!actuals) {
        put("(<>)");
      } else if (actuals->nature == N_BOX || (actuals->nature == N_ASSOC && !actuals->next &&
                                              actuals->V.assoc.expression &&
                                              actuals->V.assoc.expression->nature == N_BOX && !actuals->V.assoc.choice_list)) {
        put("(<>)");
      } else {
        put("(");
        write_list(actuals, ",", nullptr);
        put(")");
      }
      end_line(";");
      return;
    }
    case N_TYPE: case N_GENERIC_TYPE: {
      if (!full_declarations() && n->nature == N_TYPE) {
        put(visible(n));
        return;
      }
      if (type_nature(n) == TN_CLASSE) return;
      begin_line(std::string("TYPE ") + fe_name_text(n->name));
      write_discriminants(n->V.type.discriminant);
      put(" IS ");
      write_type_definition(n);
      end_line(";");
      return;
    }
    case N_TYPEINC:
      if (!full_declarations()) {
        put(visible(n));
        return;
      }
      begin_line(std::string("TYPE ") + fe_name_text(n->name));
      write_discriminants(n->V.type.discriminant);
      if (type_flag(n, TF_IS_PRIVATE)) {
        put(" IS ");
        if (n->V.type.p13.node) {
          if (type_flag(n, TF_ABSTRACT)) put("ABSTRACT ");
          put("NEW ");
          write_indication(n->V.type.p13.node);
          put(" WITH PRIVATE");
        } else {
          if (type_flag(n, TF_ABSTRACT)) put("ABSTRACT ");
          if (n->V.type.tagged) put("TAGGED ");
          put(type_flag(n, TF_LIMITED) ? "LIMITED PRIVATE" : "PRIVATE");
        }
      }
      end_line(";");
      return;
    case N_SUBTYPE:
      if (!full_declarations() || !n->name) {
        write_indication(n);
        return;
      }
      begin_line(std::string("SUBTYPE ") + fe_name_text(n->name) + " IS ");
      write_indication(n);
      end_line(";");
      return;
    case N_OBJECT: {
      if (!full_declarations()) {
        put(fe_name_text(n->name));
        return;
      }
      begin_line(std::string(fe_name_text(n->name)) + ":");
      if (n->V.object.flags & OF_ALIASED) put("ALIASED ");
      if (n->V.object.flags & OF_CONSTANT) put("CONSTANT ");
      write_indication(n->V.object.object_type);
      if (n->V.object.expression) {
        put(":=");
        write(n->V.object.expression, fe_subtype_of(n));
      }
      end_line(";");
      return;
    }
    case N_OBJECT_RENAMES:
      if (!full_declarations()) {
        put(fe_name_text(n->name));
        return;
      }
      begin_line(std::string(fe_name_text(n->name)) + ":");
      write_indication(n->V.object_renames.object_type);
      put(" RENAMES ");
      write(n->V.object_renames.original_object, nullptr);
      end_line(";");
      return;
    case N_NAMED_NUMBER:
      if (!full_declarations()) {
        put(fe_name_text(n->name));
        return;
      }
      begin_line(std::string(fe_name_text(n->name)) + ":CONSTANT:= ");
      write(n->V.object.expression, nullptr);
      end_line(";");
      return;
    case N_EXCEPTION:
      if (!full_declarations()) {
        put(fe_name_text(n->name));
        return;
      }
      put(std::string(fe_name_text(n->name)) + ": EXCEPTION;", LINE_BEGIN | LINE_END);
      return;
    case N_EXCEPTION_RENAMES:
      if (!full_declarations()) {
        put(fe_name_text(n->name));
        return;
      }
      begin_line(std::string(fe_name_text(n->name)) + ": EXCEPTION RENAMES ");
      write(n->V.exception_renames.original_exception, nullptr);
      end_line(";");
      return;
    case N_OBJECT_TASK_SPEC: case N_TYPE_TASK_SPEC: case N_OBJECT_PROTECTED_SPEC: case N_TYPE_PROTECTED_SPEC:
      write_task_or_protected(n);
      return;
    case N_TASK_BODY:
      begin_line(std::string("TASK BODY ") + fe_name_text(n->name));
      end_line(" IS");
      write_body("BEGIN", n->V.task_body.decl_part, n->V.task_body.body_part, n->V.task_body.exception_part,
                 fe_name_text(n->name));
      return;
    case N_PROTECTED_BODY:
      begin_line(std::string("PROTECTED BODY ") + fe_name_text(n->name));
      end_line(" IS", 1);
      write_declarations(n->V.protected_body.body_part);
      put(std::string("END ") + fe_name_text(n->name) + ";", LINE_BEGIN | LINE_END, -1);
      return;
    case N_ENTRY_DECLARATION:
      begin_line(std::string("ENTRY ") + fe_name_text(n->name));
      if (n->V.entry_declaration.subtype_def) {
        put("(");
        write_indication(n->V.entry_declaration.subtype_def);
        put(")");
      }
      write_parameters(n->V.entry_declaration.parametres);
      end_line(";");
      return;
    case N_ENTRY_BODY: {
      const v_entry_body& b = n->V.entry_body;
      begin_line(std::string("ENTRY ") + fe_name_text(n->name));
      if (b.entry_index_ident) {
        put(std::string("(FOR ") + fe_name_text(b.entry_index_ident->name) + " IN ");
        write_indication(b.entry_index_subtype);
        put(")");
      }
      write_parameters(b.parametres);
      put(" WHEN ");
      write(b.entry_barrier_condition, nullptr);
      end_line(" IS");
      write_body("BEGIN", b.declaration, b.statements, b.exceptions, fe_name_text(n->name));
      return;
    }
    case N_SEPARATE_SPGM_BODY: case N_SEPARATE_PKG: case N_SEPARATE_TASK: case N_SEPARATE_PROTECTED: {
      fe_node* spec = n->V.separate_stub.spec;
      if (n->nature == N_SEPARATE_SPGM_BODY && spec && (spec->nature == N_SPGM_SPEC || spec->nature == N_GEN_SPGM)) {
        write_spec_head(spec);
      } else {
        const char* word = n->nature == N_SEPARATE_PKG ? "PACKAGE BODY " : n->nature == N_SEPARATE_TASK ? "TASK BODY "
                           : "PROTECTED BODY ";
        begin_line(std::string(word) + fe_name_text(n->name));
      }
      end_line(" IS SEPARATE;");
      return;
    }
    case N_USE: case N_USE_TYPE:
      begin_line(n->nature == N_USE ? "USE " : "USE TYPE ");
      write(n->V.use.names, nullptr);
      end_line(";");
      return;
    case N_WITH_UNIT:
      put(std::string("WITH ") + fe_name_text(n->name) + ";", LINE_BEGIN | LINE_END);
      return;
    case N_PRAGMA: {
      if (n->name && !strcasecmp(fe_name_text(n->name), "DRAVO_RANGE")) return;
      begin_line(std::string("PRAGMA ") + fe_name_text(n->name));
      if (n->V.pragma.args) {
        bool qualify = state.qualify;
        state.qualify = false;
        put("(");
        write_list(n->V.pragma.args, ",", nullptr);
        put(")");
        state.qualify = qualify;
      }
      end_line(";");
      return;
    }
    case N_REP_CLAUSE: {
      begin_line("FOR ");
      // The entity of a representation item is named by its simple name.
      bool qualify = state.qualify;
      state.qualify = false;
      write(n->V.rep_clause.object, nullptr);
      state.qualify = qualify;
      fe_node* d = n->V.rep_clause.description;
      if (n->work[1] == 2) {
        put(" USE RECORD");
        if (d) {
          put(" AT MOD ");
          write(d, nullptr);
          put(";");
        }
        put("", LINE_END, 1);
        for (fe_node* c = n->V.rep_clause.s0.node; c; c = c->next) {
          begin_line("");
          write(c->V.rep_clause.object, nullptr);
          put(" AT ");
          write(c->V.rep_clause.description, nullptr);
          put(" RANGE ");
          write(c->V.slot[3].node, nullptr);
          end_line(";");
        }
        put("END RECORD;", LINE_BEGIN | LINE_END, -1);
        return;
      }
      put(n->work[1] == 1 ? " USE AT " : " USE ");
      write(d, nullptr);
      end_line(";");
      return;
    }
    default:
      put(fe_nature_name(n->nature));
      return;
  }
}

}  // namespace

void fe_emit_image(fe_node* node, const FeImageCallback& callback, fe_node* callback_data, int mode, fe_node* entity,
                   const char* prefix) {
  int depth = instance_depth();
  state.callback = callback;
  state.init_value = callback_data;
  state.mode = mode == 6 ? 2 : mode;
  state.qualify = mode == 6 || mode == 3;
  state.has_prefix = prefix != nullptr;
  state.prefix = prefix ? prefix : "";
  state.failed = false;
  fe_node* context = nullptr;
  if (entity) {
    fe_node* base = fe_base_type_of(entity);
    fe_node* subtype = fe_subtype_of(entity);
    context = subtype ? subtype : base;
    fe_node* named = fe_named_subtype_of(entity);
    bool anonymous = subtype && subtype != base && subtype->nature == N_SUBTYPE && named && named != subtype;
    // The constraint subtype qualifies the aggregate on its own: a second
    // qualification after it would be no Ada.
    bool constraint_written = false;
    if (state.mode == 7 && node && node->nature == N_AGGREGATE) {
      put("Dravo_Constraint'");
      state.mode = 5;
      constraint_written = true;
    }
    if (state.mode == 5 && node && node->nature == N_AGGREGATE && base) {
      int tn = get_type_nature(base);
      bool tagged = tn == TN_RECORD && base->V.type.tagged;
      if (tn == TN_UNCONSTR_ARRAY && !(named && named->nature == N_SUBTYPE)) {
        state.mode = 0;
      } else if (constraint_written) {
      } else if (tn == TN_CLASSE) {
        fe_node* root = fe_root_type(base->V.type.p12.node);
        put(visible(root ? root : base->V.type.p12.node) + "'");
      } else if (tn == TN_UNCONSTR_ARRAY || tn == TN_TAG_EXTENDED || tagged) {
        fe_node* mark = anonymous ? named : (named ? named : base);
        // A value written for a constrained variable may end in "others",
        // which no unconstrained qualification admits.
        bool unconstrained_mark = tn == TN_UNCONSTR_ARRAY && constrained_array(context) &&
                                  (!mark || mark->nature != N_SUBTYPE || visible(mark) == visible(base));
        if (!unconstrained_mark) put(visible(mark) + "'");
      }
    }
  } else if (state.mode == 7) {
    state.mode = 5;
  }
  write(node, context);
  release_instance(depth);
}

bool fe_image_failed() { return state.failed; }

void fe_image_context_pragma(fe_node* pragma) { context_pragmas.push_back(pragma); }

bool fe_needs_default(fe_node* type) { return default_marks.count(type) != 0; }

const std::vector<fe_node*>& fe_default_types() { return default_order; }

std::string fe_image_text(fe_node* node, int mode, fe_node* entity, const char* prefix) {
  std::string out;
  fe_emit_image(node, [&out](int, int, const char* text) { out += text; }, nullptr, mode, entity, prefix);
  return out;
}
