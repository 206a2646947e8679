// The grammar's actions for object, number, exception, type and subtype
// declarations, type definitions, records, discriminants, variants and
// access types.
#include "analysis/ada/actions.h"

#include "analysis/ada/scope.h"
#include "analysis/ada/sem.h"

#include <cstring>
#include <string>

namespace {

bool raw_chain(const fe_node* n) {
  return n && (n->nature == N_LEXICAL || n->nature == N_AGGREGATE || n->nature == N_ATTRIBUTE ||
               n->nature == N_STRING_VALUE) && n->next;
}

// A node that stands alone (no list link) for a name chain.
// Enters one identifier of a list in the current scope, alone.
void add_alone(fe_node* id) {
  fe_node* next = id->next;
  id->next = nullptr;
  scope_add(id, 0);
  id->next = next;
}

fe_node* single(fe_node* n) {
  if (!raw_chain(n)) return n;
  fe_node* wrapper = node_new_at(N_PARENT, nullptr, n);
  wrapper->V.parent_.expr = n;
  wrapper->end = last_token_end(n);
  return wrapper;
}

fe_node* make_type(fe_node* token, int nature) {
  token->nature = N_TYPE;
  std::memset(&token->V, 0, sizeof token->V);
  set_type_nature(token, nature);
  return token;
}

// Resolves a range whose bounds may still have several interpretations.
fe_node* solve_range(fe_node* range, fe_node* expected) {
  if (!fe_semantics() || !range) return range;
  if (range->nature != N_RANGE) {
    fe_node* r = best_solution(expected, resolve_expression(range, expected));
    return r ? r : range;
  }
  fe_node* pairs = resolve_range_pair(range);
  if (!pairs) return range;
  fe_node* r = best_solution(expected ? expected : any_type_marker(), pairs);
  if (r && r->nature == N_MULTI_SOL) r = nth_solution(r, 0);
  return r ? r : range;
}

// Resolves a real range: against the universal real type, else the universal integer type.
fe_node* solve_real_range(fe_node* range) {
  if (!fe_semantics() || !range) return range;
  fe_node* r = solve_range(range, universal_float_type());
  if (r && r != range) return r;
  return solve_range(range, universal_integer_type());
}

fe_node* solve_value(fe_node* value, fe_node* type) {
  if (!fe_semantics() || !value) return value;
  fe_node* expected = type ? type : any_type_marker();
  fe_node* r = best_solution(expected, resolve_expression(value, expected));
  if (r && r->nature == N_MULTI_SOL) r = nth_solution(r, 0);
  return r ? r : value;
}

// The first node of an expression (its operands, arguments, prefixes,
// associations, never the declarations it names) chosen among equally
// fitting interpretations.
fe_node* ambiguous_part(fe_node* n, int depth) {
  if (!n || depth > 200) return nullptr;
  if (n->ambiguous) return n;
  auto list = [depth](fe_node* first) -> fe_node* {
    for (fe_node* a = first; a; a = a->next)
      if (fe_node* f = ambiguous_part(a, depth + 1)) return f;
    return nullptr;
  };
  switch (n->nature) {
    case N_PARENT: return ambiguous_part(n->V.parent_.expr, depth + 1);
    case N_PARAM_ASSOC: return ambiguous_part(n->V.param_assoc.param_value, depth + 1);
    case N_ASSOC: return ambiguous_part(n->V.assoc.expression, depth + 1);
    case N_AGGREGATE: {
      if (fe_node* f = ambiguous_part(n->V.aggregate.expression, depth + 1)) return f;
      return list(n->V.aggregate.assoc_list);
    }
    case N_QUALIFIED: return ambiguous_part(n->V.qualified.expression, depth + 1);
    case N_RANGE: {
      if (fe_node* f = ambiguous_part(n->V.range.first, depth + 1)) return f;
      return ambiguous_part(n->V.range.last, depth + 1);
    }
    case N_REFERENCE: case N_SPGM_CALL: case N_ENTRY_CALL: case N_TYPE_CONV: case N_ARRAY_INDEX:
    case N_ARRAY_SLICE: case N_DEREF: case N_ACCESS_CALL: {
      if (fe_node* f = ambiguous_part(n->V.call.selecteur, depth + 1)) return f;
      return list(n->V.call.param_association);
    }
    default:
      if (n->nature >= N_OR_ELSE && n->nature <= N_NOT_IN) return list(n->V.call.param_association);
      return nullptr;
  }
}

// Reports the first interpretation of a resolved value that was chosen
// among equally fitting ones.
void report_ambiguity(fe_node* value) {
  fe_node* found = ambiguous_part(value, 0);
  if (!found) return;
  bool named = found->nature == N_REFERENCE || found->nature == N_SPGM_CALL || found->nature == N_ENTRY_CALL ||
               (found->nature >= N_OR && found->nature <= N_ABS);
  FePos at = named && found->V.call.begin_name.line > 0 ? found->V.call.begin_name : found->begin;
  fe_report_at(FE_Erreur, 35, found->file ? found->file->name : nullptr, at.line, at.column,
               {found->name ? fe_name_text(found->name) : ""});
}

// Reports a value that no interpretation fits to its declared type: an
// aggregate of a record type names what it misses.
void report_misfit(fe_node* value, fe_node* type) {
  fe_node* base = fe_base_type_of(type);
  int tn = base ? get_type_nature(base) : -1;
  if (value->nature == N_AGGREGATE && (tn == TN_RECORD || tn == TN_TAG_EXTENDED)) {
    bool discriminants = fe_type_discriminants(base) != nullptr;
    fe_report(FE_Erreur, 30, value,
              {discriminants ? " : aggregate for discriminant type must be complete" : " : every component needs one value"});
    return;
  }
  fe_report(FE_Erreur, 36, value, {base && base->name ? fe_name_text(base->name) : ""});
}

// An initial value resolved against its declared type; a value that fits
// no interpretation, or that several fit equally, is reported (unless its
// resolution already reported an error).
fe_node* solve_initial_value(fe_node* value, fe_node* type) {
  if (!fe_semantics() || !value) return value;
  if (!type || type == any_type_marker()) return solve_value(value, type);
  int errors = fe_message_count(FE_Erreur);
  fe_node* r = resolve_expression(value, type);
  if (!r) {
    if (fe_message_count(FE_Erreur) == errors && fe_generic_level() == 0) report_misfit(value, type);
    return value;
  }
  r = best_solution(type, r);
  if (r && r->nature == N_MULTI_SOL) r = nth_solution(r, 0);
  if (!r) return value;
  if (fe_message_count(FE_Erreur) == errors) report_ambiguity(r);
  return r;
}

// The scope in which the type being declared is entered.
FeScope* declaring_scope() {
  FeScope* s = scope_current();
  return s ? s->up : nullptr;
}

void enter_enumeration_literals(fe_node* type) {
  FeScope* target = declaring_scope();
  for (fe_node* lit = type->V.type.p15.node; lit; lit = lit->next) {
    scope_add_in(target, lit, 2);
    if (lit->V.cst_enum.character) scope_add_character_literal(lit);
    push_primitive(type, lit);
  }
}

// Declares a new object, completing a deferred constant when one waits.
void declare_object(fe_node* object) {
  FeScope* current = scope_current();
  fe_node* earlier = nullptr;
  for (fe_node* d : scope_homonyms(current, object->name)) {
    earlier = d;
    break;
  }
  if (!earlier && current && current->continuation) {
    fe_node* d = scope_lookup_name(current->continuation, object->name, nullptr);
    if (d && d->nature == N_OBJECT && (d->V.object.flags & OF_CONSTANT) && !d->V.object.expression &&
        !d->V.object.private_decl)
      earlier = d;
  }
  if (!earlier) {
    scope_add(object, 0);
    return;
  }
  if (earlier->nature == N_OBJECT && (earlier->V.object.flags & OF_CONSTANT) && !earlier->V.object.expression &&
      !earlier->V.object.private_decl) {
    earlier->V.object.private_decl = object;
    object->V.object.public_decl = earlier;
    return;
  }
  if (earlier->nature == N_SPGM_SPEC || earlier->nature == N_SPGM_SPEC_RENAMES || earlier->nature == N_CST_ENUM) {
    scope_add(object, 2);
    return;
  }
  scope_add(object, 0);
}

}  // namespace

// --- Objects and numbers ------------------------------------------------

fe_node* fe_subtype_indication(fe_node* mark, fe_node* keyword, fe_node* expression, fe_node* range) {
  fe_node* subtype = node_new_at(N_SUBTYPE, mark->name, mark);
  fe_node* constraint = nullptr;
  fe_node* last = fe_chain_last(mark);
  if (last && last->nature == N_AGGREGATE && last != mark) {
    for (fe_node* n = mark; n; n = n->next)
      if (n->next == last) n->next = nullptr;
    constraint = last;
  }
  if (keyword && keyword->V.lex.token == 332) {
    constraint = range;
  } else if (keyword) {
    keyword->nature = keyword->V.lex.token == 300 ? N_CONSTR_DIGIT : N_CONSTR_DELTA;
    std::memset(&keyword->V, 0, sizeof keyword->V);
    keyword->V.constr.expr = expression;
    keyword->V.constr.range = range;
    constraint = keyword;
  }
  fe_node* type_mark = mark;
  if (fe_semantics()) {
    fe_node* r = resolve_type_mark(mark);
    if (r && !raw_chain(r)) type_mark = r;
  }
  subtype->V.subtype.type_parent = single(type_mark);
  subtype->V.subtype.type_parent->parent = subtype;
  subtype->end = last_token_end(range ? range : expression ? expression : constraint ? constraint : mark);
  if (fe_semantics()) {
    fe_node* type = fe_base_type_of(subtype->V.subtype.type_parent);
    subtype->type = type;
    if (constraint && constraint->nature == N_AGGREGATE) {
      constraint = resolve_constraint(constraint->V.aggregate.assoc_list, type);
    } else if (constraint && constraint->nature == N_RANGE) {
      constraint = solve_range(constraint, type);
    } else if (constraint && (constraint->nature == N_CONSTR_DIGIT || constraint->nature == N_CONSTR_DELTA)) {
      constraint = resolve_constraint(constraint, type);
    } else if (constraint) {
      constraint = solve_value(constraint, type);
    }
    if (type && is_boolean(type)) subtype->V.subtype.is_boolean = 1;
  } else if (constraint && constraint->nature == N_AGGREGATE) {
    constraint = constraint->V.aggregate.assoc_list;
  }
  subtype->V.subtype.constraint = single(constraint);
  node_set_parent(subtype, subtype->V.subtype.constraint);
  return subtype;
}

fe_node* fe_object_mode(fe_node* indication, long flags) {
  if (indication) indication->work[0] |= flags;
  return indication;
}

fe_node* fe_anonymous_array(fe_node* array_type) {
  if (fe_semantics()) add_primitives(array_type, nullptr, false);
  return array_type;
}

fe_node* fe_object_declaration(fe_node* identifiers, fe_node* indication, fe_node* init, fe_node* semicolon) {
  long flags = indication ? indication->work[0] : 0;
  fe_node* type = fe_semantics() ? fe_subtype_of(indication) : nullptr;
  fe_node* value = init;
  if (init && fe_semantics()) value = solve_initial_value(init, type ? type : any_type_marker());
  if (value) value = single(value);
  bool first = true;
  for (fe_node* id = identifiers; id;) {
    fe_node* next = id->next;
    id->nature = N_OBJECT;
    std::memset(&id->V, 0, sizeof id->V);
    id->V.object.object_type = indication;
    id->V.object.expression = value;
    id->V.object.flags = flags & (OF_ALIASED | OF_CONSTANT);
    if (fe_in_private_part()) id->V.object.flags |= OF_PRIVATE_PART;
    id->type = type;
    id->work[0] = first ? 1 : 0;
    fe_set_end(id, semicolon);
    if (first) {
      if (indication) indication->parent = id;
      if (value) value->parent = id;
    }
    if ((flags & OF_CONSTANT) && type && type->nature == N_TYPE && !type->V.type.first_constant &&
        type->scope == scope_current()) {
      fe_node* ref = node_new_at(N_REFERENCE, id->name, id);
      ref->V.call.object = id;
      type->V.type.first_constant = ref;
    }
    id->next = nullptr;
    declare_object(id);
    id->next = next;
    first = false;
    id = next;
  }
  return identifiers;
}

fe_node* fe_number_declaration(fe_node* identifiers, fe_node* expression, fe_node* semicolon) {
  fe_node* value = expression;
  // The interpretations stay open here: the number's type is the universal
  // type that one of them has (a user type's "-" must not make -1 a value
  // of that type).
  if (fe_semantics()) {
    fe_node* r = resolve_expression(expression, any_type_marker());
    if (r) value = r;
  }
  value = single(value);
  bool first = true;
  for (fe_node* id = identifiers; id; id = id->next) {
    id->nature = N_NAMED_NUMBER;
    std::memset(&id->V, 0, sizeof id->V);
    id->V.object.expression = value;
    id->V.object.flags = OF_CONSTANT;
    fe_set_end(id, semicolon);
    if (first) value->parent = id;
    if (fe_semantics()) {
      named_number_type(id);
      fe_node*& e = id->V.object.expression;
      if (e && e->nature == N_MULTI_SOL) {
        e = best_solution(any_type_marker(), e);
        if (e && e->nature == N_MULTI_SOL) e = nth_solution(e, 0);
        if (first && e) e->parent = id;
        id->V.object.object_type = id->type = fe_base_type_of(e);
      }
    }
    first = false;
  }
  for (fe_node* id = identifiers; id;) {
    fe_node* next = id->next;
    add_alone(id);
    id = next;
  }
  return identifiers;
}

fe_node* fe_exception_declaration(fe_node* identifiers, fe_node* semicolon) {
  for (fe_node* id = identifiers; id;) {
    fe_node* next = id->next;
    id->nature = N_EXCEPTION;
    std::memset(&id->V, 0, sizeof id->V);
    fe_set_end(id, semicolon);
    add_alone(id);
    id = next;
  }
  return identifiers;
}

fe_node* fe_exception_renames(fe_node* identifiers, fe_node* name, fe_node* semicolon) {
  fe_node* original = name;
  if (fe_semantics()) {
    fe_node* r = resolve_name(name, true);
    if (r) original = r;
  }
  original = single(original);
  for (fe_node* id = identifiers; id;) {
    fe_node* next = id->next;
    id->nature = N_EXCEPTION_RENAMES;
    std::memset(&id->V, 0, sizeof id->V);
    id->V.exception_renames.original_exception = original;
    fe_set_end(id, semicolon);
    add_alone(id);
    id = next;
  }
  return identifiers;
}

fe_node* fe_object_renames(fe_node* identifiers, fe_node* type_name, fe_node* name, fe_node* semicolon) {
  fe_node* mark = type_name;
  fe_node* original = name;
  fe_node* type = nullptr;
  if (fe_semantics()) {
    fe_node* r = resolve_type_mark(type_name);
    if (r) mark = r;
    type = fe_subtype_of(mark);
    fe_node* o = search_object(name, true, 1);
    if (o && type) o = best_solution(type, resolve_expression(o, type));
    if (o) original = o;
  }
  mark = single(mark);
  original = single(original);
  for (fe_node* id = identifiers; id;) {
    fe_node* next = id->next;
    id->nature = N_OBJECT_RENAMES;
    std::memset(&id->V, 0, sizeof id->V);
    id->V.object_renames.object_type = mark;
    id->V.object_renames.original_object = original;
    id->type = type;
    fe_set_end(id, semicolon);
    id->next = nullptr;
    fe_node* earlier = nullptr;
    for (fe_node* d : scope_homonyms(scope_current(), id->name)) {
      earlier = d;
      break;
    }
    if (earlier && earlier->nature == N_CST_ENUM) scope_add(id, 2);
    else scope_add(id, 0);
    id->next = next;
    id = next;
  }
  return identifiers;
}

// --- Types and subtypes ---------------------------------------------------

namespace {
// The partial view (or incomplete type) that the type declaration being
// read completes.
fe_node* completed_partial_view = nullptr;
}  // namespace

fe_node* fe_partial_view_being_completed() { return completed_partial_view; }

fe_node* fe_type_begin(fe_node* keyword, fe_node* identifier) {
  FeScope* current = scope_current();
  fe_node* earlier = nullptr;
  for (fe_node* d : scope_homonyms(current, identifier->name)) {
    earlier = d;
    break;
  }
  if (!earlier && current && current->continuation) {
    fe_node* d = scope_lookup_name(current->continuation, identifier->name, nullptr);
    if (d && d->nature == N_TYPEINC && !d->V.type.p12.node) earlier = d;
  }
  if (earlier && earlier->nature != N_TYPEINC) {
    fe_report(FE_Erreur, 22, identifier, {fe_name_text(identifier->name)});
    fe_report(FE_Information, 23, earlier, {fe_name_text(earlier->name)});
    earlier = nullptr;
    identifier->work[1] = 1;
  }
  if (earlier && earlier->V.type.p12.node) earlier = nullptr;
  identifier->work[0] = reinterpret_cast<long>(earlier);
  completed_partial_view = earlier;
  identifier->V.lex.resolv_fail = reinterpret_cast<long>(keyword);
  if (!current) scope_create(nullptr);
  scope_create(nullptr);
  return identifier;
}

fe_node* fe_type_incomplete(fe_node* head, fe_node* discriminants, fe_node* semicolon) {
  auto* keyword = reinterpret_cast<fe_node*>(head->V.lex.resolv_fail);
  auto* earlier = reinterpret_cast<fe_node*>(head->work[0]);
  bool refused = head->work[1] == 1;
  head->nature = N_TYPEINC;
  std::memset(&head->V, 0, sizeof head->V);
  scope_set_owner(head);
  head->V.type.scope = scope_current();
  head->V.type.discriminant = discriminants;
  node_set_parent(head, discriminants);
  if (keyword) head->begin = keyword->begin;
  fe_set_end(head, semicolon);
  scope_close();
  head->work[0] = head->work[1] = 0;
  if (!earlier && !refused) scope_add(head, 0);
  return head;
}

fe_node* fe_type_full(fe_node* head, fe_node* discriminants, fe_node* definition, fe_node* semicolon) {
  auto* keyword = reinterpret_cast<fe_node*>(head->V.lex.resolv_fail);
  auto* earlier = reinterpret_cast<fe_node*>(head->work[0]);
  bool refused = head->work[1] == 1;
  fe_node* type = definition;
  if (!type) {
    scope_close();
    return nullptr;
  }
  type->name = head->name;
  type->name_pos = head->begin;
  type->file = head->file;
  if (keyword) type->begin = keyword->begin;
  fe_set_end(type, semicolon);
  scope_set_owner(type);
  if (type->nature == N_TYPE || type->nature == N_TYPEINC || type->nature == N_GENERIC_TYPE)
    type->V.type.scope = scope_current();
  int tn = type->nature == N_TYPEINC ? TN_INCOMPLET : type_nature(type);
  if (type->nature == N_TYPE && tn >= TN_BOOLEAN && tn <= TN_WIDE_CHARACTER && type_origin(type) != 1)
    enter_enumeration_literals(type);
  scope_close();
  if (is_type_node(type)) {
    type->V.type.discriminant = discriminants;
    node_set_parent(type, discriminants);
    if (fe_node* cw = type->V.type.tagged) {
      if (earlier && earlier->V.type.tagged) {
        type->V.type.tagged = earlier->V.type.tagged;
        type->V.type.tagged->V.type.p12.node = type;
      } else {
        cw->name = fe_name_intern(std::string(fe_name_text(type->name)) + "'CLASS");
        cw->name_pos = type->name_pos;
        cw->parent = type;
        cw->in_scope |= 0x80;
      }
    }
    if (fe_in_private_part() && !earlier && type->nature == N_TYPEINC) type->V.type.private_in = type;
  }
  if (earlier) {
    earlier->V.type.p12.node = type;
    if (is_type_node(type)) type->V.type.type_inc = earlier;
    type->scope = earlier->scope;
    if (fe_semantics()) declare_pending_operators(earlier, false);
  } else if (!refused) {
    scope_add(type, 0);
  }
  if (fe_semantics() && is_type_node(type)) {
    bool own_operators = true;
    if (type->nature == N_TYPE && (tn == TN_DERIVED || tn == TN_TAG_EXTENDED)) own_operators = false;
    if (type->nature == N_TYPE && type_origin(type) == 1 && tn != TN_INTEGER && tn != TN_FLOAT) own_operators = true;
    if (type->nature == N_TYPEINC && type->V.type.p13.node) own_operators = false;
    if (type->nature == N_GENERIC_TYPE && (tn == TN_G_DERIVED || tn == TN_G_DERIVED_WITH_PRIVATE)) own_operators = false;
    if (own_operators) add_primitives(type, earlier, false);
  }
  if (is_type_node(type)) fe_note_private_type(type);
  head->work[0] = head->work[1] = 0;
  return type;
}

fe_node* fe_subtype_declaration(fe_node* keyword, fe_node* identifier, fe_node* indication, fe_node* semicolon) {
  if (!indication) return nullptr;
  indication->name = identifier->name;
  indication->name_pos = identifier->begin;
  indication->begin = keyword->begin;
  fe_set_end(indication, semicolon);
  scope_add(indication, 0);
  return indication;
}

fe_node* fe_discriminant_specification(fe_node* identifiers, fe_node* access_keyword, fe_node* mark,
                                       fe_node* init) {
  fe_node* type_mark = mark;
  fe_node* type = nullptr;
  if (fe_semantics()) {
    fe_node* r = resolve_type_mark(mark);
    if (r) type_mark = r;
    type = fe_subtype_of(type_mark);
    if (access_keyword && type) type = anonymous_access_type(fe_base_type_of(type_mark));
  }
  type_mark = single(type_mark);
  fe_node* value = init ? single(solve_value(init, type)) : nullptr;
  bool first = true;
  for (fe_node* id = identifiers; id;) {
    fe_node* next = id->next;
    id->nature = N_OBJECT;
    std::memset(&id->V, 0, sizeof id->V);
    id->V.object.object_type = type_mark;
    id->V.object.expression = value;
    if (access_keyword) id->V.object.flags |= OF_ACCESS_OBJECT;
    id->type = type;
    id->work[0] = first ? 1 : 0;
    if (first) {
      type_mark->parent = id;
      if (value) value->parent = id;
    }
    add_alone(id);
    first = false;
    id = next;
  }
  return identifiers;
}

// --- Type definitions -------------------------------------------------------

fe_node* fe_enumeration_type(fe_node* open, fe_node* literals, fe_node* close) {
  bool character = false;
  long count = 0;
  for (fe_node* lit = literals; lit; lit = lit->next) {
    bool is_char = lit->V.lex.token == 353;
    character |= is_char;
    lit->nature = N_CST_ENUM;
    std::memset(&lit->V, 0, sizeof lit->V);
    lit->V.cst_enum.pos = count;
    lit->V.cst_enum.internal_value = count;
    lit->V.cst_enum.character = is_char;
    count++;
  }
  make_type(open, character ? TN_ENUMERED_CHAR : TN_ENUMERED);
  open->V.type.p12.num = character ? 1 : 0;
  open->V.type.p13.num = 0;
  open->V.type.p14.num = count - 1;
  open->V.type.p15.node = literals;
  for (fe_node* lit = literals; lit; lit = lit->next) {
    lit->V.cst_enum.type_return = open;
    lit->type = open;
    lit->parent = open;
  }
  fe_set_end(open, close);
  return open;
}

fe_node* fe_integer_type(fe_node* keyword, fe_node* range) {
  make_type(keyword, TN_INTEGER);
  keyword->V.type.p12.node = single(solve_range(range, any_type_marker()));
  keyword->V.type.p12.node->parent = keyword;
  return keyword;
}

fe_node* fe_modular_type(fe_node* keyword, fe_node* expression) {
  make_type(keyword, TN_MODULAR);
  keyword->V.type.p12.node = single(solve_value(expression, any_type_marker()));
  keyword->V.type.p12.node->parent = keyword;
  return keyword;
}

fe_node* fe_float_type(fe_node* keyword, fe_node* digits, fe_node* range) {
  make_type(keyword, TN_FLOAT);
  keyword->V.type.p12.node = single(solve_value(digits, any_type_marker()));
  keyword->V.type.p13.node = range ? single(solve_real_range(range)) : nullptr;
  node_set_parent(keyword, keyword->V.type.p12.node);
  if (keyword->V.type.p13.node) keyword->V.type.p13.node->parent = keyword;
  return keyword;
}

fe_node* fe_fixed_type(fe_node* keyword, fe_node* delta, fe_node* digits, fe_node* range) {
  make_type(keyword, digits ? TN_FIXED_DIGIT : TN_FIXED);
  fe_node* d = single(solve_value(delta, any_type_marker()));
  fe_node* r = range ? single(solve_real_range(range)) : nullptr;
  if (digits) {
    keyword->V.type.p12.node = single(solve_value(digits, any_type_marker()));
    keyword->V.type.p13.node = d;
    keyword->V.type.p14.node = r;
  } else {
    keyword->V.type.p12.node = d;
    keyword->V.type.p13.node = r;
  }
  for (Slot* s = &keyword->V.type.p12; s <= &keyword->V.type.p14; ++s)
    if (s->node) s->node->parent = keyword;
  return keyword;
}

fe_node* fe_internal_type(fe_node* keyword, fe_node* identifier) {
  fe_node* type = fe_semantics() ? internal_type(identifier->name) : nullptr;
  if (!type) return make_type(keyword, TN_PRIVATE);
  return type;
}

fe_node* fe_index_subtype(fe_node* mark) {
  fe_node* subtype = node_new_at(N_SUBTYPE, mark->name, mark);
  fe_node* type_mark = mark;
  if (fe_semantics()) {
    fe_node* r = resolve_type_mark(mark);
    if (r) type_mark = r;
    subtype->type = fe_base_type_of(type_mark);
  }
  subtype->V.subtype.type_parent = single(type_mark);
  subtype->V.subtype.type_parent->parent = subtype;
  subtype->work[1] = 1;
  return subtype;
}

fe_node* fe_index_range(fe_node* range) {
  if (range->nature == N_RANGE) {
    if (range->V.range.subtype) return range;
    return solve_range(range, any_type_marker());
  }
  return fe_subtype_indication(range, nullptr, nullptr, nullptr);
}

fe_node* fe_array_type(fe_node* keyword, fe_node* indexes, fe_node* component) {
  bool unconstrained = indexes && indexes->nature == N_SUBTYPE && indexes->work[1] == 1;
  make_type(keyword, unconstrained ? TN_UNCONSTR_ARRAY : TN_CONSTR_ARRAY);
  long count = 0;
  for (fe_node* i = indexes; i; i = i->next) count++;
  keyword->V.type.p12.node = component;
  keyword->V.type.p13.node = indexes;
  keyword->V.type.p14.num = count;
  node_set_parent(keyword, indexes);
  if (component) {
    component->parent = keyword;
    if (component->work[0] & OF_ALIASED) component->V.subtype.aliased = 1;
  }
  keyword->end = component ? component->end : keyword->end;
  return keyword;
}

fe_node* fe_record_type(fe_node* keyword, fe_node* components, fe_node* last) {
  make_type(keyword, TN_RECORD);
  keyword->V.type.p12.node = components;
  node_set_parent(keyword, components);
  fe_set_end(keyword, last);
  return keyword;
}

fe_node* fe_tagged_record(fe_node* tagged_keyword, fe_node* abstract_keyword, fe_node* limited_keyword,
                          fe_node* record) {
  if (limited_keyword) set_type_flag(record, TF_LIMITED, true);
  if (abstract_keyword) set_type_flag(record, TF_ABSTRACT, true);
  if (tagged_keyword) {
    fe_node* cw = make_type(tagged_keyword, TN_CLASSE);
    cw->V.type.p12.node = record;
    record->V.type.tagged = cw;
  }
  return record;
}

fe_node* fe_private_type(fe_node* abstract_keyword, fe_node* tagged_keyword, fe_node* limited_keyword,
                         fe_node* private_keyword) {
  fe_node* t = private_keyword;
  t->nature = N_TYPEINC;
  std::memset(&t->V, 0, sizeof t->V);
  set_type_flag(t, TF_IS_PRIVATE, true);
  if (limited_keyword) set_type_flag(t, TF_LIMITED, true);
  if (abstract_keyword) set_type_flag(t, TF_ABSTRACT, true);
  if (tagged_keyword) {
    fe_node* cw = make_type(tagged_keyword, TN_CLASSE);
    cw->V.type.p12.node = t;
    t->V.type.tagged = cw;
  }
  return t;
}

fe_node* fe_derived_head(fe_node* keyword, fe_node* indication) {
  make_type(keyword, TN_DERIVED);
  fe_node* parent_mark = indication ? indication->V.subtype.type_parent : nullptr;
  keyword->V.type.p13.node = parent_mark;
  keyword->V.type.p14.node = indication ? indication->V.subtype.constraint : nullptr;
  if (indication) node_set_parent(keyword, indication);
  if (!fe_semantics() || !indication) return keyword;
  int depth = instance_depth();
  fe_node* parent_type = fe_base_type_of(parent_mark);
  if (!parent_type) {
    fe_report(FE_Erreur, 19, keyword, {fe_chain_text(parent_mark)});
  } else {
    if (is_boolean(parent_type)) set_type_flag(keyword, TF_IS_BOOLEAN, true);
    keyword->V.type.primitive_list = derive_primitives(parent_mark, keyword, nullptr);
    scope_link(scope_current(), get_sub_scope(parent_type));
  }
  release_instance(depth);
  return keyword;
}

fe_node* fe_derived_type(fe_node* head, fe_node* with_keyword, fe_node* extension) {
  if (!with_keyword) return head;
  if (extension && extension->V.lex.token == 328 && extension->nature != N_TYPE) {
    // A private extension.
    fe_node* parent = head->V.type.p13.node;
    Cell* primitives = head->V.type.primitive_list;
    long flags = head->V.type.flags;
    head->nature = N_TYPEINC;
    std::memset(&head->V, 0, sizeof head->V);
    head->V.type.flags = flags & (TF_IS_BOOLEAN | TF_ABSTRACT);
    set_type_nature(head, TN_INCOMPLET);
    set_type_flag(head, TF_IS_PRIVATE, true);
    head->V.type.p13.node = parent;
    head->V.type.primitive_list = primitives;
    fe_node* cw = make_type(with_keyword, TN_CLASSE);
    cw->V.type.p12.node = head;
    head->V.type.tagged = cw;
    return head;
  }
  set_type_nature(head, TN_TAG_EXTENDED);
  if (extension) {
    head->V.type.p15.node = extension->V.type.p12.node;
    node_set_parent(head, head->V.type.p15.node);
    head->end = extension->end;
  }
  fe_node* cw = make_type(with_keyword, TN_CLASSE);
  cw->V.type.p12.node = head;
  head->V.type.tagged = cw;
  return head;
}

fe_node* fe_abstract_derived(fe_node* keyword, fe_node* type) {
  set_type_flag(type, TF_ABSTRACT, true);
  type->begin = keyword->begin;
  return type;
}

fe_node* fe_component_declaration(fe_node* identifiers, fe_node* indication, fe_node* init, fe_node* semicolon) {
  fe_node* type = fe_semantics() ? fe_subtype_of(indication) : nullptr;
  fe_node* value = init ? single(solve_value(init, type)) : nullptr;
  bool first = true;
  for (fe_node* id = identifiers; id;) {
    fe_node* next = id->next;
    id->nature = N_OBJECT;
    std::memset(&id->V, 0, sizeof id->V);
    id->V.object.object_type = indication;
    id->V.object.expression = value;
    if (indication && (indication->work[0] & OF_ALIASED)) id->V.object.flags |= OF_ALIASED;
    id->type = type;
    id->work[0] = first ? 1 : 0;
    fe_set_end(id, semicolon);
    if (first) {
      if (indication) indication->parent = id;
      if (value) value->parent = id;
    }
    add_alone(id);
    first = false;
    id = next;
  }
  return identifiers;
}

fe_node* fe_variant_part_begin(fe_node* keyword, fe_node* name) {
  keyword->nature = N_DISCRIM_CASE;
  std::memset(&keyword->V, 0, sizeof keyword->V);
  keyword->name = fe_chain_last(name)->name;
  keyword->name_pos = name->begin;
  fe_node* discriminant = name;
  if (fe_semantics()) {
    fe_node* r = resolve_name(name, true);
    if (r) discriminant = r;
    if (r && solution_count(r) > 1) discriminant = best_solution(any_discrete_type(), r);
  }
  keyword->V.discrim_case.discriminant_name = single(discriminant);
  keyword->V.discrim_case.discriminant_name->parent = keyword;
  return keyword;
}

fe_node* fe_variant(fe_node* keyword, fe_node* choices, fe_node* components) {
  keyword->nature = N_VARIANT;
  std::memset(&keyword->V, 0, sizeof keyword->V);
  keyword->V.variant.lst_choice = choices;
  keyword->V.variant.field_list = components;
  node_set_parent(keyword, choices);
  node_set_parent(keyword, components);
  return keyword;
}

fe_node* fe_variant_part(fe_node* discrim_case, fe_node* variants, fe_node* semicolon) {
  fe_set_end(discrim_case, semicolon);
  discrim_case->V.discrim_case.variant_list = variants;
  node_set_parent(discrim_case, variants);
  if (!fe_semantics()) return discrim_case;
  fe_node* type = fe_base_type_of(discrim_case->V.discrim_case.discriminant_name);
  for (fe_node* v = variants; v; v = v->next) {
    fe_node* rebuilt = nullptr;
    for (fe_node* c = v->V.variant.lst_choice; c;) {
      fe_node* next = c->next;
      c->next = nullptr;
      fe_node* r = c;
      if (c->nature != N_OTHERS) {
        fe_node* solved = c->nature == N_RANGE ? solve_range(c, type) : solve_value(c, type);
        if (solved && solved->nature == N_MULTI_SOL) solved = nth_solution(solved, 0);
        if (solved) r = solved;
      }
      r->next = nullptr;
      rebuilt = node_list_append(rebuilt, r);
      c = next;
    }
    v->V.variant.lst_choice = rebuilt;
    node_set_parent(v, rebuilt);
  }
  return discrim_case;
}

fe_node* fe_access_type(fe_node* keyword, fe_node* modifier, fe_node* indication) {
  make_type(keyword, TN_ACCESS);
  if (modifier && modifier->V.lex.token == 289) keyword->V.type.p12.num = 1;
  if (modifier && modifier->V.lex.token == 296) set_type_flag(keyword, TF_ACCESS_CONSTANT, true);
  keyword->V.type.p13.node = indication;
  if (indication) {
    indication->parent = keyword;
    keyword->end = indication->end;
  }
  return keyword;
}

fe_node* fe_access_subprogram(fe_node* keyword, fe_node* protected_keyword, fe_node* params, fe_node* result) {
  make_type(keyword, TN_ACCESS_SUBPRG);
  if (protected_keyword) set_type_flag(keyword, TF_PROTECTED_PROFILE, true);
  keyword->V.type.p12.node = params;
  node_set_parent(keyword, params);
  fe_resolve_parameters(params, nullptr, nullptr);
  fe_node* r = result;
  if (result && fe_semantics()) {
    fe_node* t = resolve_type_mark(result);
    if (t) r = t;
  }
  keyword->V.type.p13.node = single(r);
  if (r) keyword->V.type.p13.node->parent = keyword;
  return keyword;
}

fe_node* fe_component_clause(fe_node* name, fe_node* at_keyword, fe_node* position, fe_node* range,
                             fe_node* semicolon) {
#if FE_SCRIPT_BUILD
  (void)name, (void)position, (void)range, (void)semicolon;
  return nullptr;
#else
  at_keyword->nature = N_REP_CLAUSE;
  std::memset(&at_keyword->V, 0, sizeof at_keyword->V);
  at_keyword->begin = name->begin;
  at_keyword->name = fe_chain_last(name)->name;
  fe_set_end(at_keyword, semicolon);
  fe_node* universal = universal_integer_type();
  at_keyword->V.rep_clause.object = single(name);
  at_keyword->V.rep_clause.description = single(solve_value(position, universal));
  at_keyword->V.slot[3].node = single(solve_range(range, universal));
  node_set_parent(at_keyword, at_keyword->V.rep_clause.object);
  node_set_parent(at_keyword, at_keyword->V.rep_clause.description);
  node_set_parent(at_keyword, at_keyword->V.slot[3].node);
  return at_keyword;
#endif
}

fe_node* fe_rep_clause(fe_node* keyword, fe_node* name, fe_node* description, fe_node* semicolon, int kind,
                       fe_node* components) {
  keyword->nature = N_REP_CLAUSE;
  std::memset(&keyword->V, 0, sizeof keyword->V);
  fe_set_end(keyword, semicolon);
  keyword->work[1] = kind;
  keyword->V.rep_clause.s0.node = components;
  node_set_parent(keyword, components);
  fe_node* object = name;
  fe_node* value = description;
  if (fe_semantics()) {
    fe_node* r = resolve_name(name, true);
    if (r) object = r;
    fe_node* expected = kind == 2 && !FE_SCRIPT_BUILD ? universal_integer_type() : any_type_marker();
    if (description) value = solve_value(description, expected);
  }
  keyword->V.rep_clause.object = single(object);
  keyword->V.rep_clause.description = single(value);
  if (fe_semantics()) {
    fe_node* entity = get_object(object);
    if (entity && entity->nature == N_ATTRIBUTE) entity = get_object(entity->V.attrib.left);
    if (entity && entity->nature == N_TYPEINC && entity->V.type.p12.node) entity = entity->V.type.p12.node;
    if (entity && (entity->nature == N_TYPE || entity->nature == N_GENERIC_TYPE)) {
      keyword->next = nullptr;
      keyword->work[0] = reinterpret_cast<long>(entity->V.type.rep_clause);
      entity->V.type.rep_clause = keyword;
    }
  }
  return keyword;
}

fe_node* fe_solve_value(fe_node* value, fe_node* type) { return solve_value(value, type); }
