// The grammar's actions for names, literals, aggregates, associations and
// expressions.
#include "analysis/ada/actions.h"

#include "analysis/ada/scan.h"
#include "analysis/ada/sem.h"

#include <cstring>
#include <string>

namespace {

std::string upper(std::string s) {
  for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// True for a name chain of raw tokens that still needs resolving.
bool raw_chain(const fe_node* n) {
  return n && (n->nature == N_LEXICAL || n->nature == N_AGGREGATE || n->nature == N_ATTRIBUTE ||
               n->nature == N_STRING_VALUE || n->nature == N_QUALIFIED) && n->next;
}

// Resolves an element of a list as an expression with every interpretation
// (a solution set), leaving a node that no list chains yet.
// Inside the actual part of an instantiation, names are kept as written:
// each is resolved against its formal once the generic is known.
int generic_actuals = 0;

bool is_generic_actual_name(const fe_node* value) {
  if (generic_actuals <= 0 || !value) return false;
  return value->nature == N_LEXICAL || value->nature == N_CHOICE || value->nature == N_STRING_VALUE;
}

fe_node* resolve_element(fe_node* value) {
  if (!value) return nullptr;
  if (fe_semantics() && !is_generic_actual_name(value)) {
    fe_node* r = value->nature == N_RANGE || value->nature == N_SUBTYPE ? value : search_expr(value, true);
    if (r && !raw_chain(r)) return r;
  }
  if (!value->next) return value;
  fe_node* wrapper = node_new_at(N_PARENT, nullptr, value);
  wrapper->V.parent_.expr = value;
  wrapper->end = last_token_end(value);
  return wrapper;
}

struct OperatorName {
  int token;
  int nature;
  const char* symbol;
};

const OperatorName kOperators[] = {
    {'&', N_CONCAT, "\"&\""}, {'*', N_MULT, "\"*\""}, {'+', N_PLUS, "\"+\""}, {'-', N_MOINS, "\"-\""},
    {'/', N_DIV, "\"/\""}, {'<', N_LT, "\"<\""}, {'=', N_EQ, "\"=\""}, {'>', N_GT, "\">\""},
    {275, N_LE, "\"<=\""}, {276, N_EXPON, "\"**\""}, {277, N_NE, "\"/=\""}, {279, N_GE, "\">=\""},
    {283, N_ABS, "\"ABS\""}, {290, N_AND, "\"AND\""}, {318, N_MOD, "\"MOD\""}, {320, N_NOT, "\"NOT\""},
    {323, N_OR, "\"OR\""}, {334, N_REM, "\"REM\""}, {352, N_XOR, "\"XOR\""},
};

fe_node* new_param_assoc(const char* name, fe_node* value, fe_node* where) {
  fe_node* a = node_new_at(N_PARAM_ASSOC, fe_name_intern(name), where ? where : value);
  a->V.param_assoc.param_value = value;
  if (value) {
    a->begin = value->begin;
    a->end = last_token_end(value);
    value->parent = a;
  }
  return a;
}

// The resolved operands of a binary operator as its LEFT and RIGHT
// associations (placed over the operands as written); the operator spans
// both.
void attach_operands(fe_node* op, fe_node* l, fe_node* r, fe_node* left, fe_node* right) {
  l = resolve_element(l);
  r = resolve_element(r);
  fe_node* la = new_param_assoc("LEFT", l, left);
  fe_node* ra = new_param_assoc("RIGHT", r, right);
  la->V.param_assoc.next_assoc = ra;
  op->V.call.param_association = node_list_append(la, ra);
  node_set_parent(op, op->V.call.param_association);
  op->begin = left->begin;
  op->end = last_token_end(right);
}

}  // namespace

// --- Names ---------------------------------------------------------------

fe_node* fe_dotted(fe_node* prefix, fe_node* dot, fe_node* selector) {
  node_free(&dot);
  return node_list_append(prefix, selector);
}

fe_node* fe_operator_symbol(fe_node* string) {
  string->nature = N_STRING_VALUE;
  string->name = fe_name_intern(upper(fe_name_text(string->name)));
  return string;
}

fe_node* fe_select(fe_node* prefix, fe_node* dot, fe_node* selector) {
  node_free(&dot);
  return node_list_append(prefix, selector);
}

fe_node* fe_suffix(fe_node* prefix, fe_node* aggregate) {
  fe_node* last = fe_chain_last(prefix);
  if (last && last->nature == N_ATTRIBUTE) last->end = aggregate->end;
  return node_list_append(prefix, aggregate);
}

fe_node* fe_attribute(fe_node* prefix, fe_node* tick, fe_node* designator) {
  attribute_node_init(designator);
  designator->name_pos = designator->begin;
  fe_node* left = prefix;
  if (fe_semantics()) {
    fe_node* r = resolve_name(prefix, true);
    if (r && !raw_chain(r)) left = r;
  }
  if (raw_chain(left)) {
    fe_node* wrapper = node_new_at(N_PARENT, nullptr, left);
    wrapper->V.parent_.expr = left;
    left = wrapper;
  }
  designator->V.attrib.left = left;
  left->parent = designator;
  designator->begin = prefix->begin;
  node_free(&tick);
  return designator;
}

fe_node* fe_qualified(fe_node* prefix, fe_node* tick, fe_node* aggregate) {
  tick->nature = N_QUALIFIED;
  std::memset(&tick->V, 0, sizeof tick->V);
  tick->begin = prefix->begin;
  tick->end = aggregate->end;
  tick->name_pos = prefix->begin;
  fe_node* operand = aggregate;
  fe_node* assoc = aggregate->V.aggregate.assoc_list;
  if (assoc && !assoc->next && !assoc->V.assoc.choice_list && !aggregate->V.aggregate.expression)
    operand = assoc->V.assoc.expression;
  tick->V.qualified.type = prefix;
  tick->V.qualified.expression = operand;
  if (fe_semantics()) {
    fe_node* type = resolve_type_mark(prefix);
    if (type && !raw_chain(type)) tick->V.qualified.type = type;
    fe_node* t = fe_subtype_of(tick->V.qualified.type);
    if (t) {
      fe_node* r = best_solution(t, resolve_expression(operand, t));
      if (r) tick->V.qualified.expression = r;
    }
  }
  if (raw_chain(tick->V.qualified.type)) {
    fe_node* wrapper = node_new_at(N_PARENT, nullptr, prefix);
    wrapper->V.parent_.expr = prefix;
    tick->V.qualified.type = wrapper;
  }
  if (tick->V.qualified.type) tick->V.qualified.type->parent = tick;
  if (tick->V.qualified.expression) tick->V.qualified.expression->parent = tick;
  return tick;
}

fe_node* fe_aggregate(fe_node* open, fe_node* associations, fe_node* ancestor, fe_node* close) {
  open->nature = N_AGGREGATE;
  std::memset(&open->V, 0, sizeof open->V);
  open->V.aggregate.assoc_list = associations;
  if (ancestor) ancestor = resolve_element(ancestor);
  open->V.aggregate.expression = ancestor;
  if (ancestor) ancestor->parent = open;
  node_set_parent(open, associations);
  fe_set_end(open, close);
  if (close && close != open) node_free(&close);
  return open;
}

fe_node* fe_positional(fe_node* value) {
  if (!value) return nullptr;
  if (value->nature == N_ASSOC && !value->next) return value;
  fe_node* assoc = node_new_at(N_ASSOC, nullptr, value);
  assoc->end = last_token_end(value);
  fe_node* resolved = resolve_element(value);
  assoc->V.assoc.expression = resolved;
  resolved->parent = assoc;
  return assoc;
}

fe_node* fe_named(fe_node* choices, fe_node* arrow, fe_node* value) {
  arrow->nature = N_ASSOC;
  std::memset(&arrow->V, 0, sizeof arrow->V);
  arrow->V.assoc.choice_list = choices;
  fe_node* resolved = resolve_element(value);
  arrow->V.assoc.expression = resolved;
  if (choices) arrow->begin = choices->begin;
  arrow->name_pos = arrow->begin;
  arrow->end = last_token_end(resolved);
  node_set_parent(arrow, choices);
  resolved->parent = arrow;
  return arrow;
}

fe_node* fe_choice(fe_node* value) {
  if (!value) return nullptr;
  if ((value->nature == N_LEXICAL && value->V.lex.token == 354) && !value->next) {
    value->nature = N_CHOICE;
    return value;
  }
  return resolve_element(value);
}

fe_node* fe_others(fe_node* token) {
  token->nature = N_OTHERS;
  return token;
}

fe_node* fe_box(fe_node* token) {
  token->nature = N_BOX;
  return token;
}

namespace {
int formal_package_actuals = 0;
}  // namespace

void fe_generic_actuals(bool on) { generic_actuals += on ? 1 : -1; }

fe_node* fe_identifier(fe_node* token) {
  token->V.lex.token = 354;
  return token;
}

void fe_formal_package_actuals(bool on) { formal_package_actuals += on ? 1 : -1; }

fe_node* fe_actual_box(fe_node* token) {
  token->nature = N_BOX;
  if (formal_package_actuals <= 0) {
    // Anywhere else a box is not an expression.
    fe_scan_errors++;
    fe_report(FE_Erreur, 6, token, {fe_name_text(token->name)});
  }
  return token;
}

fe_node* fe_numeral(fe_node* token) {
  fe_convert_numeral(token);
  return token;
}

fe_node* fe_null_literal(fe_node* token) {
  token->nature = N_NULL_PTR;
  return token;
}

fe_node* fe_primary_name(fe_node* chain) {
  if (chain && chain->V.lex.token == 356 && chain->nature == N_LEXICAL && !chain->next) chain->nature = N_STRING_VALUE;
  else if (chain && chain->V.lex.token == 356 && chain->nature == N_LEXICAL) fe_operator_symbol(chain);
  return chain;
}

fe_node* fe_parenthesised(fe_node* aggregate) {
  fe_node* assoc = aggregate->V.aggregate.assoc_list;
  if (!assoc || assoc->next || assoc->V.assoc.choice_list || aggregate->V.aggregate.expression) return aggregate;
  aggregate->nature = N_PARENT;
  fe_node* inner = assoc->V.assoc.expression;
  std::memset(&aggregate->V, 0, sizeof aggregate->V);
  aggregate->V.parent_.expr = inner;
  if (inner) inner->parent = aggregate;
  if (!fe_semantics()) return aggregate;
  fe_node* r = resolve_expression(aggregate, any_type_marker());
  return r ? r : aggregate;
}

fe_node* fe_allocator(fe_node* keyword, fe_node* name) {
  keyword->nature = N_ALLOC;
  std::memset(&keyword->V, 0, sizeof keyword->V);
  keyword->end = last_token_end(name);
  if (name->nature == N_QUALIFIED && !name->next) {
    keyword->V.alloc.type = name->V.qualified.type;
    keyword->V.alloc.expression = name->V.qualified.expression;
  } else {
    keyword->V.alloc.type = fe_subtype_indication(name, nullptr, nullptr, nullptr);
  }
  if (keyword->V.alloc.type) keyword->V.alloc.type->parent = keyword;
  if (keyword->V.alloc.expression) keyword->V.alloc.expression->parent = keyword;
  if (fe_semantics()) {
    fe_node* designated = fe_base_type_of(keyword->V.alloc.type);
    if (designated) keyword->type = anonymous_access_type(designated);
  }
  return keyword;
}

// --- Expressions -----------------------------------------------------------

fe_node* fe_two_words(fe_node* first, fe_node* second, int code) {
  first->V.lex.token = code;
  first->name = fe_name_intern(code == 368 ? "AND THEN" : code == 369 ? "OR ELSE" : "NOT IN");
  first->end = second->end;
  node_free(&second);
  return first;
}

fe_node* constr_oper(fe_node* left, fe_node* op, fe_node* right, int context) {
  long token = op->V.lex.token;
  if (token == 368 || token == 369) {
    op->nature = token == 368 ? N_AND_THEN : N_OR_ELSE;
    std::memset(&op->V, 0, sizeof op->V);
    op->V.call.begin_name = op->begin;
    op->V.call.end_name = op->end;
    op->V.call.flags = CF_OPERATOR_CALL;
    fe_node* l = left;
    fe_node* r = right;
    if (fe_semantics()) {
      fe_node* b = any_boolean_type();
      fe_node* lr = best_solution(b, resolve_expression(left, b));
      fe_node* rr = best_solution(b, resolve_expression(right, b));
      if (lr) l = lr;
      if (rr) r = rr;
    }
    attach_operands(op, l, r, left, right);
    if (fe_semantics()) op->type = fe_base_type_of(l);
    return op;
  }
  const OperatorName* found = nullptr;
  for (const auto& o : kOperators)
    if (o.token == token) found = &o;
  if (!found) {
    fe_report(FE_Trace, 9, op, {fe_nature_name(op->nature), "sement", "constr_oper"});
    op->nature = N_SPGM_CALL;
    return op;
  }
  op->nature = found->nature;
  op->name = fe_name_intern(found->symbol);
  if (fe_semantics()) return search_operator(op, left, right, context);
  std::memset(&op->V, 0, sizeof op->V);
  op->V.call.begin_name = op->begin;
  op->V.call.end_name = op->end;
  op->V.call.flags = CF_OPERATOR_CALL | CF_UNRESOLVED;
  fe_node* ra = new_param_assoc("RIGHT", resolve_element(right), right);
  if (left) {
    fe_node* la = new_param_assoc("LEFT", resolve_element(left), left);
    la->V.param_assoc.next_assoc = ra;
    op->V.call.param_association = node_list_append(la, ra);
    op->begin = left->begin;
  } else {
    op->V.call.param_association = ra;
  }
  node_set_parent(op, op->V.call.param_association);
  op->end = last_token_end(right);
  return op;
}

fe_node* fe_membership(fe_node* left, fe_node* op, fe_node* right) {
  bool negated = op->V.lex.token == 370;
  op->nature = negated ? N_NOT_IN : N_IN;
  std::memset(&op->V, 0, sizeof op->V);
  op->V.call.begin_name = op->begin;
  op->V.call.end_name = op->end;
  op->V.call.flags = CF_OPERATOR_CALL;
  fe_node* l = left;
  fe_node* r = right;
  if (fe_semantics()) {
    fe_node* lr = search_expr(left, true);
    if (lr) l = lr;
    if (right->nature == N_RANGE) {
      fe_node* t = nullptr;
      if (solution_count(l) == 1) t = fe_base_type_of(l);
      fe_node* rr = t ? best_solution(t, resolve_expression(right, t)) : resolve_range_pair(right);
      if (rr) r = rr;
      if (!t && r && solution_count(r) >= 1) {
        t = fe_base_type_of(nth_solution(r, 0));
        if (t) l = best_solution(t, resolve_expression(l, t));
      }
    } else {
      fe_node* rr = resolve_type_mark(right);
      if (rr) r = rr;
      fe_node* t = fe_base_type_of(r);
      if (t && l) {
        fe_node* lr2 = best_solution(t, resolve_expression(l, t));
        if (lr2) l = lr2;
      }
    }
    if (l && solution_count(l) > 1) l = best_solution(any_type_marker(), l);
  }
  attach_operands(op, l, r, left, right);
  if (fe_semantics()) op->type = std_boolean_type();
  return op;
}

fe_node* fe_range(fe_node* first, fe_node* dotdot, fe_node* last) {
  dotdot->nature = N_RANGE;
  std::memset(&dotdot->V, 0, sizeof dotdot->V);
  fe_node* f = resolve_element(first);
  fe_node* l = resolve_element(last);
  dotdot->V.range.first = f;
  dotdot->V.range.last = l;
  f->parent = l->parent = dotdot;
  dotdot->begin = first->begin;
  dotdot->name_pos = first->begin;
  dotdot->end = last_token_end(last);
  return dotdot;
}

fe_node* fe_range_name(fe_node* expression) { return expression; }

fe_node* fe_subtype_range(fe_node* mark, fe_node* keyword, fe_node* range) {
  fe_node* mark_node = mark;
  fe_node* type = nullptr;
  if (fe_semantics()) {
    fe_node* r = resolve_type_mark(mark);
    if (r && !raw_chain(r)) mark_node = r;
    type = fe_base_type_of(mark_node);
  }
  if (raw_chain(mark_node)) mark_node = resolve_element(mark_node);
  fe_node* result = range;
  if (range->nature != N_RANGE) {
    // A range attribute or a subtype mark standing for a range.
    result = node_new_at(N_RANGE, nullptr, range);
    result->V.range.first = resolve_element(range);
  }
  if (type && range->nature == N_RANGE) {
    fe_node* solved = best_solution(type, resolve_expression(range, type));
    if (solved && solved->nature == N_RANGE) result = solved;
  }
  result->V.range.subtype = mark_node;
  mark_node->parent = result;
  result->begin = mark->begin;
  node_free(&keyword);
  return result;
}
