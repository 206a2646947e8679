// The grammar's actions for statements, exception handlers and the tasking
// statements: each statement becomes one node (its keyword token renamed),
// names are resolved in the statement's context, and raise statements are
// bound to the handlers that catch them.
#include "analysis/ada/actions.h"

#include "analysis/ada/scan.h"
#include "analysis/ada/scope.h"
#include "analysis/ada/sem.h"

#include <cstring>
#include <vector>

namespace {

// Declarative regions opened by DECLARE blocks and bodies.
int block_counter = 0;
// The name written before a loop or block (`L :`), taken by its head.
fe_node* pending_statement_name = nullptr;
// The case statements whose alternatives are being read, innermost last.
std::vector<fe_node*> open_cases;

// One construct that may have handlers: the raise statements met in it
// that no handler bound yet, and the handlers once read.
struct HandlerFrame {
  bool pass_on = false;
  bool closed = false;
  std::vector<fe_node*> raises;
  fe_node* handlers = nullptr;
};

std::vector<HandlerFrame>& frames() {
  static std::vector<HandlerFrame> f;
  return f;
}

fe_node* renamed(fe_node* token, int nature) {
  token->nature = nature;
  std::memset(&token->V, 0, sizeof token->V);
  return token;
}

void free_token(fe_node* token) {
  if (token && token->nature == N_LEXICAL) node_free(&token);
}

// Follows references and exception renamings to the exception declared.
fe_node* true_exception(fe_node* n) {
  for (int guard = 0; n && guard < 100; ++guard) {
    if (n->nature == N_REFERENCE) {
      fe_node* o = get_object(n);
      if (!o || o == n) return n;
      n = o;
    } else if (n->nature == N_EXCEPTION_RENAMES) {
      n = n->V.exception_renames.original_exception;
    } else {
      return n;
    }
  }
  return n;
}

// A name chain resolved as an object or entity, kept as one node.
fe_node* object_name(fe_node* chain) {
  if (!chain) return nullptr;
  if (!fe_semantics()) return chain;
  fe_node* r = search_object(chain, true, 1);
  if (r && r->nature == N_MULTI_SOL) r = nth_solution(r, 0);
  return fe_single(r ? r : chain);
}

// The type a return statement's value takes: the result of the innermost
// enclosing function.
fe_node* return_type(fe_node* owner) {
  if (!owner || owner->nature != N_SPGM_BODY) return nullptr;
  fe_node* spec = owner->V.spgm_body.specif;
  if (!spec) return nullptr;
  if (spec->nature == N_SPGM_SPEC || spec->nature == N_GEN_SPGM) return spec->V.spgm_spec.type_return;
  return nullptr;
}

// Resolves a call statement: the procedure (or entry) among the
// interpretations of the name.
fe_node* call_statement(fe_node* chain) {
  fe_node* found = search_object(chain, true, 1);
  if (!found || found == chain) return chain;
  if (found->nature == N_MULTI_SOL) {
    fe_node* chosen = choose_procedure(found);
    found = chosen ? chosen : nth_solution(found, 0);
  }
  if (found->nature == N_REFERENCE && fe_is_access_subprogram(fe_base_type_of(found))) {
    fe_node* call = node_new_at(N_ACCESS_CALL, found->name, found);
    call->end = found->end;
    call->V.call.selecteur = found;
    call->V.call.flags = CF_IMPLICIT_DEREF;
    found = call;
  } else if (found->nature == N_REFERENCE) {
    fe_node* d = found->V.call.object;
    if (d && d->nature == N_ENTRY_DECLARATION) found->nature = N_ENTRY_CALL;
    else if (d && d->nature != N_OBJECT && d->nature != N_PARAM_SPEC) found->nature = N_SPGM_CALL;
  }
  finish_calls(found);
  return found;
}

}  // namespace

fe_node* fe_single(fe_node* n) {
  if (!n || !n->next || n->nature == N_MULTI_SOL) return n;
  if (!(n->nature == N_LEXICAL || n->nature == N_AGGREGATE || n->nature == N_ATTRIBUTE ||
        n->nature == N_STRING_VALUE || n->nature == N_QUALIFIED))
    return n;
  fe_node* wrapper = node_new_at(N_PARENT, nullptr, n);
  wrapper->V.parent_.expr = n;
  wrapper->end = last_token_end(n);
  return wrapper;
}

int fe_block_counter() { return block_counter; }
void fe_block_counter_add(int delta) { block_counter += delta; }

// --- Handler frames ------------------------------------------------------

void fe_handler_frame_push(bool pass_on) {
  HandlerFrame f;
  f.pass_on = pass_on;
  frames().push_back(f);
}

fe_node* fe_exception_part(fe_node* keyword, fe_node* handlers) {
  if (!frames().empty()) frames().back().handlers = handlers;
  free_token(keyword);
  return handlers;
}

void fe_exception_part_begin() {
  if (!frames().empty()) frames().back().closed = true;
}

fe_node* fe_handler_frame_pop() {
  if (frames().empty()) return nullptr;
  HandlerFrame f = frames().back();
  frames().pop_back();
  std::vector<fe_node*> left;
  for (fe_node* raise : f.raises) {
    fe_node* exception = true_exception(raise->V.raise.exception_name);
    for (fe_node* h = f.handlers; h && !raise->V.raise.exception_handler; h = h->next) {
      if (h->nature != N_WHEN_EXCEPTION) continue;
      for (fe_node* c = h->V.when_exception.liste_choix; c; c = c->next) {
        if (c->nature == N_OTHERS || true_exception(c) == exception) {
          raise->V.raise.exception_handler = h;
          break;
        }
      }
    }
    if (!raise->V.raise.exception_handler) left.push_back(raise);
  }
  // Raises no handler of this construct catches pass to the enclosing one.
  if (f.pass_on && !frames().empty() && !frames().back().closed)
    for (fe_node* r : left) frames().back().raises.push_back(r);
  return f.handlers;
}

fe_node* fe_frame_begin(fe_node* keyword, bool pass_on) {
  fe_handler_frame_push(pass_on);
  return keyword;
}

// --- Simple statements ---------------------------------------------------

fe_node* fe_condition(fe_node* expression) {
  if (!expression) return nullptr;
  fe_node* r = fe_semantics() ? fe_solve_value(expression, any_boolean_type()) : expression;
  r = fe_single(r);
  node_mark(r, 2);
  return r;
}

fe_node* fe_null_statement(fe_node* keyword, fe_node* semicolon) {
  renamed(keyword, N_NULL_STATEMENT);
  fe_set_end(keyword, semicolon);
  free_token(semicolon);
  return keyword;
}

fe_node* fe_assign(fe_node* name, fe_node* assign, fe_node* expression, fe_node* semicolon) {
  renamed(assign, N_ASSIGN);
  assign->begin = name->begin;
  fe_set_end(assign, semicolon);
  free_token(semicolon);
  fe_node* target = name;
  fe_node* value = expression;
  if (fe_semantics()) {
    fe_node* found = search_object(name, true, 1);
    if (found) target = found;
    int count = solution_count(target);
    fe_node* chosen = nullptr;
    for (int i = 0; i < count && !chosen; ++i) {
      fe_node* candidate = nth_solution(target, i);
      fe_node* type = fe_subtype_of(candidate);
      if (!type) continue;
      fe_node* r = resolve_expression(expression, type);
      if (!r) continue;
      r = best_solution(type, r);
      if (r && r->nature == N_MULTI_SOL) r = nth_solution(r, 0);
      chosen = candidate;
      value = r;
    }
    if (chosen) {
      finish_calls(chosen);
      target = chosen;
    } else {
      if (target && target->nature == N_MULTI_SOL) target = nth_solution(target, 0);
      value = fe_solve_value(expression, fe_subtype_of(target));
    }
  }
  assign->V.assign.variable = fe_single(target);
  assign->V.assign.expression = fe_single(value);
  node_set_parent(assign, assign->V.assign.variable);
  if (assign->V.assign.expression) assign->V.assign.expression->parent = assign;
  return assign;
}

fe_node* fe_call_statement(fe_node* name, fe_node* semicolon) {
  fe_node* statement = name;
  if (name->nature == N_QUALIFIED && !name->next) {
    name->nature = N_CODE_STAMNT;
  } else if (fe_semantics()) {
    statement = fe_single(call_statement(name));
  } else {
    statement = fe_single(name);
  }
  fe_set_end(statement, semicolon);
  free_token(semicolon);
  return statement;
}

fe_node* fe_exit(fe_node* keyword, fe_node* name, fe_node* condition, fe_node* semicolon) {
  renamed(keyword, N_EXIT);
  fe_set_end(keyword, semicolon);
  free_token(semicolon);
  fe_node* loop = current_loop();
  if (name && fe_semantics()) {
    fe_node* r = resolve_name(name, true);
    fe_node* d = get_object(r);
    if (d && (d->nature == N_LOOP || d->nature == N_LOOP_WHILE || d->nature == N_LOOP_FOR)) loop = d;
    name = fe_single(r);
  }
  keyword->V.exit.boucle_avortee = loop;
  keyword->V.exit.s1.node = name;
  keyword->V.exit.condition = condition;
  if (condition) condition->parent = keyword;
  return keyword;
}

fe_node* fe_goto(fe_node* keyword, fe_node* name, fe_node* semicolon) {
  renamed(keyword, N_GOTO);
  keyword->V.goto_.destination = name;
  fe_set_end(keyword, semicolon);
  free_token(semicolon);
  return keyword;
}

fe_node* fe_return(fe_node* keyword, fe_node* expression, fe_node* semicolon) {
  renamed(keyword, N_RETURN);
  fe_node* owner = current_return();
  keyword->V.return_.entity = owner;
  if (expression) {
    fe_node* type = return_type(owner);
    fe_node* value = expression;
    if (fe_semantics()) value = fe_solve_value(expression, type ? fe_subtype_of(type) : nullptr);
    keyword->V.return_.expression = fe_single(value);
    keyword->V.return_.expression->parent = keyword;
  }
  fe_set_end(keyword, semicolon);
  free_token(semicolon);
  return keyword;
}

fe_node* fe_raise(fe_node* keyword, fe_node* name, fe_node* semicolon) {
  renamed(keyword, N_RAISE);
  if (name) {
    keyword->V.raise.exception_name = object_name(name);
    keyword->V.raise.exception_name->parent = keyword;
    // Raises of a handler's own statements look for an enclosing handler.
    if (!frames().empty()) {
      std::size_t i = frames().size() - 1;
      if (!frames()[i].closed) frames()[i].raises.push_back(keyword);
      else if (frames()[i].pass_on && i > 0) frames()[i - 1].raises.push_back(keyword);
    }
  }
  fe_set_end(keyword, semicolon);
  free_token(semicolon);
  return keyword;
}

fe_node* fe_label(fe_node* open, fe_node* identifier, fe_node* close) {
  renamed(identifier, N_LABEL);
  identifier->begin = open->begin;
  fe_set_end(identifier, close);
  free_token(open);
  free_token(close);
  if (fe_semantics()) {
    fe_node* next = identifier->next;
    identifier->next = nullptr;
    scope_add(identifier, 2);
    identifier->next = next;
  }
  return identifier;
}

fe_node* fe_labelled(fe_node* label, fe_node* statement) {
  if (!statement) return label;
  return node_list_append(label, statement);
}

fe_node* fe_statement(fe_node* statement) {
  if (statement) node_mark(statement, 2);
  return statement;
}

// --- Compound statements ---------------------------------------------------

fe_node* fe_if(fe_node* keyword, fe_node* condition, fe_node* then_keyword, fe_node* statements, fe_node* elsifs,
               fe_node* else_part, fe_node* end_keyword, fe_node* semicolon) {
  renamed(keyword, N_IF);
  v_if& i = keyword->V.if_;
  i.condition = condition;
  i.then_statements = statements;
  i.first_elsif = elsifs;
  i.then_kw = then_keyword->begin;
  if (else_part) {
    i.else_kw = else_part->begin;
    i.else_statements = reinterpret_cast<fe_node*>(else_part->work[0]);
    node_free(&else_part);
  }
  i.end_kw = end_keyword->begin;
  fe_set_end(keyword, semicolon);
  if (condition) condition->parent = keyword;
  node_set_parent(keyword, statements);
  node_set_parent(keyword, elsifs);
  node_set_parent(keyword, i.else_statements);
  free_token(then_keyword);
  free_token(end_keyword);
  free_token(semicolon);
  return keyword;
}

fe_node* fe_elsif(fe_node* list, fe_node* keyword, fe_node* condition, fe_node* then_keyword, fe_node* statements) {
  renamed(keyword, N_ELSIF);
  keyword->V.elsif.condition = condition;
  keyword->V.elsif.then_statements = statements;
  keyword->V.elsif.then_kw = then_keyword->begin;
  if (condition) condition->parent = keyword;
  node_set_parent(keyword, statements);
  if (statements) keyword->end = fe_chain_last(statements)->end;
  free_token(then_keyword);
  return node_list_append(list, keyword);
}

fe_node* fe_else_part(fe_node* keyword, fe_node* statements) {
  keyword->work[0] = reinterpret_cast<long>(statements);
  return keyword;
}

fe_node* fe_case_begin(fe_node* keyword, fe_node* expression, fe_node* is_keyword) {
  renamed(keyword, N_CASE);
  fe_node* value = expression;
  if (fe_semantics()) value = fe_solve_value(expression, any_discrete_type());
  keyword->V.case_.expression = fe_single(value);
  keyword->V.case_.expression->parent = keyword;
  free_token(is_keyword);
  open_cases.push_back(keyword);
  return keyword;
}

fe_node* fe_case_node() { return open_cases.empty() ? nullptr : open_cases.back(); }

// A choice of a case alternative, resolved against the type of the case
// expression (a value, a range or a subtype mark).
static fe_node* case_choice(fe_node* choice, fe_node* type) {
  if (!choice || choice->nature == N_OTHERS || !fe_semantics()) return choice;
  fe_node* c = choice;
  if (c->nature == N_CHOICE) c->nature = N_LEXICAL;
  fe_node* r = type ? resolve_expression(c, type) : nullptr;
  if (r) r = best_solution(type, r);
  if (!r) r = search_expr(c, true);
  if (r && r->nature == N_MULTI_SOL) r = nth_solution(r, 0);
  return r ? r : choice;
}

fe_node* fe_case_alternative(fe_node* case_node, fe_node* keyword, fe_node* choices, fe_node* arrow,
                             fe_node* statements) {
  renamed(keyword, N_WHEN);
  fe_node* type = case_node && case_node->nature == N_CASE ? fe_base_type_of(case_node->V.case_.expression) : nullptr;
  fe_node* list = nullptr;
  for (fe_node* c = choices; c;) {
    fe_node* next = c->next;
    c->next = nullptr;
    if (c->nature == N_OTHERS) keyword->V.when.when_others = 1;
    list = node_list_append(list, fe_single(case_choice(c, type)));
    c = next;
  }
  keyword->V.when.choice_list = list;
  keyword->V.when.statements = statements;
  node_set_parent(keyword, list);
  node_set_parent(keyword, statements);
  if (statements) keyword->end = fe_chain_last(statements)->end;
  free_token(arrow);
  return keyword;
}

fe_node* fe_case_end(fe_node* case_node, fe_node* alternatives, fe_node* end_keyword, fe_node* semicolon) {
  if (!open_cases.empty()) open_cases.pop_back();
  case_node->V.case_.when_statements = alternatives;
  node_set_parent(case_node, alternatives);
  fe_set_end(case_node, semicolon);
  free_token(end_keyword);
  free_token(semicolon);
  return case_node;
}

fe_node* fe_statement_name(fe_node* identifier, fe_node* colon) {
  pending_statement_name = identifier;
  free_token(colon);
  return identifier;
}

// Gives a loop or block the name written before it and enters it.
static void take_statement_name(fe_node* node) {
  fe_node* name = pending_statement_name;
  pending_statement_name = nullptr;
  if (!name) return;
  node->name = name->name;
  node->begin = name->begin;
  node->name_pos = name->begin;
  node_free(&name);
  node->next = nullptr;
  scope_add(node, 0);
}

fe_node* fe_loop_while(fe_node* keyword, fe_node* condition) {
  renamed(keyword, N_LOOP_WHILE);
  keyword->V.loop.ident_or_expr = condition;
  if (condition) condition->parent = keyword;
  return keyword;
}

fe_node* fe_loop_for_begin(fe_node* keyword, fe_node* identifier, fe_node* reverse, fe_node* range) {
  renamed(keyword, N_LOOP_FOR);
  keyword->name = nullptr;
  take_statement_name(keyword);
  scope_create(keyword);
  keyword->V.loop.scope = scope_current();
  keyword->V.loop.reverse = reverse ? 1 : 0;
  free_token(reverse);
  identifier->nature = N_FOR_IND;
  std::memset(&identifier->V, 0, sizeof identifier->V);
  fe_node* r = fe_single(fe_discrete_range(range));
  if (fe_semantics() && r) {
    fe_node* t = fe_subtype_of(r);
    identifier->type = t ? standard_type_of_universal(t) : nullptr;
  }
  identifier->V.object.object_type = r;
  keyword->V.loop.subtype_ref = r;
  keyword->V.loop.ident_or_expr = identifier;
  identifier->parent = keyword;
  if (r) r->parent = keyword;
  scope_add(identifier, 0);
  identifier->nature = N_OBJECT;
  return keyword;
}

fe_node* fe_loop_begin(fe_node* head, fe_node* loop_keyword) {
  fe_node* loop = head;
  if (!loop) {
    loop = renamed(loop_keyword, N_LOOP);
    loop->name = nullptr;
  }
  if (loop->nature != N_LOOP_FOR) {
    fe_node* name = pending_statement_name;
    take_statement_name(loop);
    if (name) {
      scope_create(loop);
      loop->V.loop.scope = scope_current();
    }
  }
  if (!loop->V.loop.scope) loop->V.loop.scope = scope_current();
  loop->V.loop.loop_kw = loop_keyword->begin;
  if (loop != loop_keyword) free_token(loop_keyword);
  push_loop(loop);
  return loop;
}

fe_node* fe_loop_end(fe_node* loop, fe_node* statements, fe_node* end_keyword, fe_node* end_name,
                     fe_node* semicolon) {
  if (loop->V.loop.scope && scope_current() == loop->V.loop.scope && scope_current()->owner == loop) scope_close();
  loop->V.loop.loop_statements = statements;
  loop->V.loop.end_kw = end_keyword->begin;
  node_set_parent(loop, statements);
  fe_set_end(loop, semicolon);
  pop_loop();
  free_token(end_keyword);
  free_token(semicolon);
  (void)end_name;
  return loop;
}

fe_node* fe_block_begin(fe_node* keyword, bool declare) {
  renamed(keyword, N_BLOCK);
  keyword->V.block.sig = fe_new_signature(keyword);
  keyword->name = nullptr;
  take_statement_name(keyword);
  if (keyword->name) keyword->V.block.sig->begin_name = keyword->begin;
  scope_create(keyword);
  keyword->V.block.scope = scope_current();
  keyword->work[0] = declare ? 1 : 0;
  if (declare) block_counter++;
  else fe_handler_frame_push(true);
  return keyword;
}

fe_node* fe_block_end(fe_node* block, fe_node* declarations, fe_node* begin_keyword, fe_node* statements,
                      fe_node* end_keyword, fe_node* semicolon) {
  if (scope_current() == block->V.block.scope) scope_close();
  if (block->work[0]) {
    block_counter--;
    block->work[0] = 0;
  }
  block->V.block.declaration = declarations;
  block->V.block.statements = statements;
  block->V.block.exceptions = fe_handler_frame_pop();
  t_signature* sig = block->V.block.sig;
  sig->begin_kw = begin_keyword ? begin_keyword->begin : block->begin;
  sig->end_kw = end_keyword->begin;
  node_set_parent(block, declarations);
  node_set_parent(block, statements);
  node_set_parent(block, block->V.block.exceptions);
  fe_set_end(block, semicolon);
  if (begin_keyword && begin_keyword != block) free_token(begin_keyword);
  free_token(end_keyword);
  free_token(semicolon);
  return block;
}

// --- Exception handlers --------------------------------------------------------

fe_node* fe_handler_parameter(fe_node* keyword, fe_node* identifier, fe_node* colon) {
  renamed(identifier, N_WHEN_EXCEPTION);
  identifier->begin = keyword->begin;
  free_token(keyword);
  free_token(colon);
  scope_create(identifier);
  identifier->next = nullptr;
  scope_add(identifier, 0);
  identifier->type = fe_semantics() ? exception_occurrence_type() : nullptr;
  return identifier;
}

fe_node* fe_handler(fe_node* head, fe_node* choices, fe_node* arrow, fe_node* statements) {
  bool parameter = head->nature == N_WHEN_EXCEPTION;
  if (!parameter) renamed(head, N_WHEN_EXCEPTION);
  fe_node* list = nullptr;
  for (fe_node* c = choices; c;) {
    fe_node* next = c->next;
    c->next = nullptr;
    fe_node* choice = c;
    if (c->nature == N_OTHERS) head->V.when_exception.when_others = 1;
    // A dotted name comes wrapped as one element of the list.
    else if (c->nature == N_PARENT && c->V.parent_.expr && c->V.parent_.expr->next) choice = object_name(c->V.parent_.expr);
    else choice = object_name(c);
    list = node_list_append(list, choice);
    c = next;
  }
  head->V.when_exception.liste_choix = list;
  head->V.when_exception.statements = statements;
  node_set_parent(head, list);
  node_set_parent(head, statements);
  if (statements) head->end = fe_chain_last(statements)->end;
  if (parameter && scope_current() && scope_current()->owner == head) scope_close();
  free_token(arrow);
  return head;
}

fe_node* fe_exception_choices(fe_node* list, fe_node* choice) {
  if (choice && choice->nature == N_LEXICAL && choice->V.lex.token == 324) choice->nature = N_OTHERS;
  if (!list) return fe_wrap_choice(choice);
  return node_list_append(list, fe_wrap_choice(choice));
}

fe_node* fe_wrap_choice(fe_node* choice) {
  // A choice written as a dotted name is one element of the list.
  return fe_single(choice);
}

// --- Tasking statements ------------------------------------------------------

fe_node* fe_delay(fe_node* keyword, fe_node* until_keyword, fe_node* expression, fe_node* semicolon) {
  renamed(keyword, N_DELAY);
  keyword->V.delay.until = until_keyword ? 1 : 0;
  fe_node* value = expression;
  if (fe_semantics()) {
    fe_node* type = until_keyword ? calendar_time_type() : std_duration_type();
    fe_node* r = type ? resolve_expression(expression, type) : nullptr;
    if (r) {
      r = best_solution(type, r);
      if (r && r->nature == N_MULTI_SOL) r = nth_solution(r, 0);
      value = r;
    } else {
      // DELAY UNTIL also takes Ada.Real_Time.Time or another time type.
      value = fe_solve_value(expression, nullptr);
    }
  }
  keyword->V.delay.expression = fe_single(value);
  keyword->V.delay.expression->parent = keyword;
  fe_set_end(keyword, semicolon);
  free_token(until_keyword);
  free_token(semicolon);
  return keyword;
}

fe_node* fe_abort(fe_node* keyword, fe_node* names, fe_node* semicolon) {
  fe_node* list = nullptr;
  bool first = true;
  for (fe_node* wrapper = names; wrapper;) {
    fe_node* next = wrapper->next;
    fe_node* chain = wrapper->V.assoc.expression;
    fe_node* node = first ? renamed(keyword, N_ABORT) : node_new_at(N_ABORT, nullptr, chain);
    node->V.abort_.task_aborted = object_name(chain);
    node->V.abort_.first_task = first ? 1 : 0;
    if (node->V.abort_.task_aborted) node->V.abort_.task_aborted->parent = node;
    fe_set_end(node, semicolon);
    node->next = nullptr;
    list = node_list_append(list, node);
    first = false;
    wrapper = next;
  }
  free_token(semicolon);
  return list ? list : keyword;
}

fe_node* fe_requeue(fe_node* keyword, fe_node* name, fe_node* with_keyword, fe_node* semicolon) {
  renamed(keyword, N_REQUEUE);
  fe_node* target = name;
  if (fe_semantics()) {
    fe_node* r = search_object(name, true, 1);
    if (r && r->nature == N_MULTI_SOL) {
      int n = solution_count(r);
      fe_node* entry = nullptr;
      for (int i = 0; i < n && !entry; ++i) {
        fe_node* d = get_object(nth_solution(r, i));
        if (d && (d->nature == N_ENTRY_DECLARATION || d->nature == N_ENTRY_CALL)) entry = nth_solution(r, i);
      }
      r = entry ? entry : nth_solution(r, 0);
    }
    if (r) target = r;
  }
  keyword->V.requeue.entry_name_reference = fe_single(target);
  keyword->V.requeue.with_abort = with_keyword ? 1 : 0;
  fe_set_end(keyword, semicolon);
  free_token(semicolon);
  return keyword;
}

fe_node* fe_terminate(fe_node* keyword, fe_node* semicolon) {
  renamed(keyword, N_TERMINATE);
  fe_set_end(keyword, semicolon);
  free_token(semicolon);
  return keyword;
}

fe_node* fe_select_guard(fe_node* keyword, fe_node* condition, fe_node* arrow) {
  keyword->work[0] = reinterpret_cast<long>(condition);
  keyword->work[1] = reinterpret_cast<long>(arrow);
  return keyword;
}

fe_node* fe_select_alternative(fe_node* list, fe_node* or_keyword, fe_node* guard, fe_node* statements) {
  fe_node* alt = node_new_at(N_OR_SELECT, nullptr, or_keyword ? or_keyword : guard ? guard : statements);
  if (or_keyword) alt->V.or_select.or_kw = or_keyword->begin;
  if (guard) {
    alt->V.or_select.guard_condition = reinterpret_cast<fe_node*>(guard->work[0]);
    auto* arrow = reinterpret_cast<fe_node*>(guard->work[1]);
    alt->V.or_select.when_kw = guard->begin;
    if (arrow) alt->V.or_select.rs_kw = arrow->begin;
    if (alt->V.or_select.guard_condition) alt->V.or_select.guard_condition->parent = alt;
    free_token(arrow);
    free_token(guard);
  }
  alt->V.or_select.alternative = statements;
  node_set_parent(alt, statements);
  if (statements) alt->end = fe_chain_last(statements)->end;
  free_token(or_keyword);
  return node_list_append(list, alt);
}

fe_node* fe_select(fe_node* keyword, fe_node* alternatives, fe_node* else_part, fe_node* end_keyword,
                   fe_node* semicolon) {
  fe_node* first = alternatives;
  fe_node* first_statement = first ? first->V.or_select.alternative : nullptr;
  while (first_statement && (first_statement->nature == N_PRAGMA || first_statement->nature == N_LABEL))
    first_statement = first_statement->next;
  bool entry_call = first_statement && !first->V.or_select.guard_condition &&
                    (first_statement->nature == N_ENTRY_CALL || first_statement->nature == N_SPGM_CALL ||
                     first_statement->nature == N_REFERENCE || first_statement->nature == N_ACCESS_CALL);
  fe_node* rest = first ? first->next : nullptr;
  fe_node* else_statements = else_part ? reinterpret_cast<fe_node*>(else_part->work[0]) : nullptr;
  if (entry_call && !else_part && rest && !rest->next) {
    renamed(keyword, N_TIMED_SELECT);
    keyword->V.timed_select.alternative = first_statement ? first->V.or_select.alternative : nullptr;
    keyword->V.timed_select.or_select = rest->V.or_select.alternative;
    keyword->V.timed_select.or_kw = rest->V.or_select.or_kw;
    keyword->V.timed_select.end_kw = end_keyword->begin;
    node_set_parent(keyword, keyword->V.timed_select.alternative);
    node_set_parent(keyword, keyword->V.timed_select.or_select);
    first->V.or_select.alternative = nullptr;
    rest->V.or_select.alternative = nullptr;
    node_free(&rest);
    first->next = nullptr;
    node_free(&first);
  } else {
    renamed(keyword, entry_call && else_part && !rest ? N_COND_SELECT : N_SELECT);
    v_select& s = keyword->V.select;
    if (first) {
      s.guard_condition = first->V.or_select.guard_condition;
      s.when_kw = first->V.or_select.when_kw;
      s.rs_kw = first->V.or_select.rs_kw;
      s.alternative = first->V.or_select.alternative;
      first->V.or_select.alternative = nullptr;
      first->V.or_select.guard_condition = nullptr;
      first->next = nullptr;
      node_free(&first);
    }
    s.or_select = rest;
    s.else_statements = else_statements;
    if (else_part) s.else_kw = else_part->begin;
    s.end_kw = end_keyword->begin;
    if (s.guard_condition) s.guard_condition->parent = keyword;
    node_set_parent(keyword, s.alternative);
    node_set_parent(keyword, s.or_select);
    node_set_parent(keyword, s.else_statements);
  }
  if (else_part) node_free(&else_part);
  fe_set_end(keyword, semicolon);
  free_token(end_keyword);
  free_token(semicolon);
  return keyword;
}

fe_node* fe_async_select(fe_node* keyword, fe_node* trigger, fe_node* then_keyword, fe_node* abort_keyword,
                         fe_node* statements, fe_node* end_keyword, fe_node* semicolon) {
  renamed(keyword, N_ASYNC_SELECT);
  v_async_select& s = keyword->V.async_select;
  s.alternative = trigger;
  s.then_abort_statements = statements;
  s.then_kw = then_keyword->begin;
  s.abort_kw = abort_keyword->begin;
  s.end_kw = end_keyword->begin;
  node_set_parent(keyword, trigger);
  node_set_parent(keyword, statements);
  fe_set_end(keyword, semicolon);
  free_token(then_keyword);
  free_token(abort_keyword);
  free_token(end_keyword);
  free_token(semicolon);
  return keyword;
}

fe_node* fe_body_statements(fe_node* begin_keyword, fe_node* statements) {
  begin_keyword->work[0] = reinterpret_cast<long>(statements);
  return begin_keyword;
}
