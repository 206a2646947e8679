// The harness generation walk: which components are generated, in which
// order and nesting, with which numbers, ON ERROR and argument bindings.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "scripts/object/errors.h"
#include "scripts/object/expand.h"
#include "scripts/object/harness.h"
#include "scripts/object/outputs.h"
#include "scripts/object/phases.h"
#include "scripts/object/utils.h"

namespace {

struct BindingFrame {
  const FiNode* scope = nullptr;
  SubstPair* pairs = nullptr;
};

// The run-wide state of one generation.
struct Generation {
  std::vector<BindingFrame> bindings;
  uint32_t componentNumber = 1;
  const FiNode* onError = nullptr;
  std::vector<const FiNode*> runChain;
  std::vector<const FiNode*> procChain;
  std::set<uint32_t> declaredMethods;
};
Generation* gen = nullptr;

const char* where_of(const FiNode* node) { return node->where ? node->where->c_str() : nullptr; }

int unknown(const FiNode* node) {
  ot_report(48, where_of(node), node->line, ot_text(node->name));
  return -1;
}

bool native_fragment(int kind) { return kind >= TK_NATIVE_LINE && kind <= TK_JAVA_BLOCK; }
bool comment_kind(int kind) { return kind == TK_COMMENT_LINE || kind == TK_COMMENT_BLOCK; }

uint32_t take_number() { return gen->componentNumber++; }

const FiNode* first_child_of_kind(const FiNode* node, int kind) {
  for (const FiNode* child = node ? node->firstChild : nullptr; child; child = child->next)
    if (child->kind == kind) return child;
  return nullptr;
}

bool is_ancestor_or_self(const FiNode* scope, const FiNode* node) {
  for (; node; node = node->parent)
    if (node == scope) return true;
  return false;
}

// ---- bindings ----

FiText bind_text(FiText text, const FiNode* node) {
  for (auto frame = gen->bindings.rbegin(); frame != gen->bindings.rend() && text; ++frame)
    if (is_ancestor_or_self(frame->scope, node)) text = exp_substitute_text(text, frame->pairs);
  return text;
}

// Pushes a frame binding the parameters of `scope` to `arguments`, each seen
// from `node`; the stack size before, for exp_pop_binding.
size_t push_binding(const FiNode* node, const FiNode* scope, const FiWord* arguments) {
  const size_t mark = gen->bindings.size();
  if (!arguments) return mark;
  SubstPair* pairs = exp_subst_pairs(arguments, nullptr);
  for (SubstPair* p = pairs; p; p = p->next) p->actual = bind_text(p->actual, node);
  gen->bindings.push_back({scope, pairs});
  return mark;
}

void pop_binding(size_t mark) {
  while (gen->bindings.size() > mark) {
    exp_free_pairs(gen->bindings.back().pairs);
    gen->bindings.pop_back();
  }
}

// ---- statements ----

int gen_statement_native(const FiNode* node, int depth) { return gen_native(node, depth, bind_text(node->name, node)); }

int gen_statement_comment(const FiNode* node, int depth) { return gen_comment(node, depth, node->name); }

int gen_statement_print(const FiNode* node, int depth) {
  gen_print_start(node, depth);
  const auto* value = fi_rec<FiValueRec>(node);
  for (const FiWord* w = value ? value->words : nullptr; w; w = w->next)
    gen_print_item(node, depth, bind_text(w->text, node), ot_literal_safe(ot_text(w->text)));
  gen_print_end(depth);
  return 0;
}

// A PRINT, COMMENT or native fragment; message 48 for any other kind.
int gen_plain_statement(const FiNode* node, int depth) {
  if (node->kind == TK_PRINT) return gen_statement_print(node, depth);
  if (comment_kind(node->kind)) return gen_statement_comment(node, depth);
  if (native_fragment(node->kind)) return gen_statement_native(node, depth);
  return unknown(node);
}

int exp_gen_on_error(const FiNode* on_error, const FiNode* component, uint32_t number, int depth) {
  if (!on_error) {
    gen_on_error_enter(component, depth);
    return 0;
  }
  gen_on_error_try_begin(on_error, depth);
  for (const FiNode* child = on_error->firstChild; child; child = child->next) {
    if (gen_plain_statement(child, depth + 1) != 0) return -1;
  }
  const auto* record = fi_rec<FiOnErrorRec>(on_error);
  return gen_on_error_try_end(on_error, record ? record->action : TK_CONTINUE,
                              record ? record->bypassNode : nullptr, component, number, depth);
}

int exp_gen_catch_all(const FiNode* on_error, const FiNode* component, uint32_t number, int depth) {
  gen_catch_all_begin(component, depth);
  if (exp_gen_on_error(on_error, component, number, depth) != 0) return -1;
  gen_catch_all_end(depth);
  return 0;
}

int exp_gen_check(const FiNode* check, const FiNode* component, uint32_t number, bool in_stub, int depth) {
  const auto* record = fi_rec<FiCheckRec>(check);
  gen_check_expression(check, depth, bind_text(record ? record->expr : nullptr, check));
  if (exp_gen_on_error(in_stub ? nullptr : gen->onError, component, number, depth) != 0) return -1;
  gen_close_block(depth);
  return 0;
}

int exp_gen_condition(const FiNode* node, const FiNode* component, uint32_t number, int depth) {
  gen_check_condition(node, depth, bind_text(node->name, node));
  if (exp_gen_on_error(gen->onError, component, number, depth) != 0) return -1;
  gen_close_block(depth);
  return 0;
}

int exp_gen_property(const FiNode* property, int depth, const FiNode* check) {
  gen_property_begin(property, depth);
  bool first = true;
  for (const FiNode* child = property->firstChild; child; child = child->next) {
    if (child->kind != TK_NATIVE_EXPR) return unknown(child);
    if (!first) gen_property_and(depth);
    first = false;
    gen_property_expression(child, depth + 1, bind_text(child->name, child));
  }
  gen_property_verdict(property, depth, check);
  return 0;
}

int exp_gen_check_property(const FiNode* node, const FiNode* component, uint32_t number, int depth) {
  const auto* record = fi_rec<FiCheckPropertyRec>(node);
  const FiNode* property = record ? record->property : nullptr;
  if (!property) return unknown(node);
  gen_check_property_comment(node, depth);
  const size_t mark = push_binding(node, property, record->args);
  int status = exp_gen_property(property, depth, node);
  if (status == 0) status = exp_gen_on_error(gen->onError, component, number, depth);
  if (status == 0) gen_close_block(depth);
  pop_binding(mark);
  return status;
}

int exp_gen_exception_catch(const FiNode* check_exception, int depth) {
  gen_exception_catch_begin(check_exception, depth);
  gen_check_exception_verdict(check_exception, 1, depth + 1);
  for (const FiNode* child = check_exception->firstChild; child; child = child->next) {
    if (gen_plain_statement(child, depth + 1) != 0) return -1;
  }
  gen_exception_catch_end(depth);
  return 0;
}

FiNode* stub_of(const FiNode* check_stub) {
  const auto* record = fi_rec<FiCheckStubRec>(check_stub);
  return record ? record->stub : nullptr;
}

// The case of a CHECK STUB in the prepared body of its stub.
int exp_gen_check_stub_case(const FiNode* check_stub, uint32_t selector, int depth) {
  FiNode* stub = stub_of(check_stub);
  auto* record = fi_rec<FiStubRec>(stub);
  if (!record) return unknown(check_stub);
  std::string* saved = fi_compilation->pendingText;
  fi_compilation->pendingText = &record->text2;
  const uint32_t n = take_number();
  gen_stub_case(selector, depth);
  int status = 0;
  for (const FiNode* child = check_stub->firstChild; child && status == 0; child = child->next) {
    status = child->kind == TK_CHECK ? exp_gen_check(child, check_stub, n, true, depth + 1)
                                     : gen_plain_statement(child, depth + 1);
  }
  if (status == 0) gen_stub_case_break(depth);
  fi_compilation->pendingText = saved;
  return status;
}

int exp_gen_call(const FiNode* call, const FiNode* component, uint32_t number, int depth);

// The body of a TEST CASE or of a PROC (reached by `call`).
int exp_gen_body(const FiNode* body, int depth, const FiNode* origin, const FiNode* call) {
  const bool is_proc = body->kind == TK_PROC;
  const int d = depth + 1;
  const uint32_t n = take_number();
  const FiNode* saved_on_error = gen->onError;
  if (is_proc) {
    gen_proc_enter(body, d, n, call);
    if (std::find(gen->procChain.begin(), gen->procChain.end(), body) != gen->procChain.end()) {
      ot_report(38, where_of(call), call->line, ot_text(call->name));
      return -1;
    }
    gen->procChain.push_back(body);
  } else {
    gen_case_begin(body, depth);
    gen_test_case_enter(body, d, n, origin);
  }
  if (const FiNode* on_error = first_child_of_kind(body, TK_ON_ERROR)) gen->onError = on_error;
  gen_try_begin(d);

  // Counter pass. A CHECK STUB's selector is taken here, so that the case
  // written later for it in the stub's body is the one its test selects,
  // whatever CALLs come in between.
  std::vector<std::pair<const FiNode*, uint32_t>> selectors;
  bool tests = false;
  for (const FiNode* child = body->firstChild; child; child = child->next) {
    if (child->kind == TK_CHECK_STUB) {
      FiNode* stub = stub_of(child);
      auto* record = fi_rec<FiStubRec>(stub);
      if (!record) return unknown(child);
      selectors.push_back({child, record->flag});
      gen_check_stub_save(child, stub, record->flag++, d);
      tests = true;
    } else if (child->kind == TK_CHECK_METHOD) {
      gen_check_method_save(child, d);
      oti_method(child);
      tests = true;
    }
  }

  const FiNode* check_exception = nullptr;
  int status = 0;
  for (const FiNode* child = body->firstChild; child && status == 0; child = child->next) {
    switch (child->kind) {
      case TK_PRINT: status = gen_statement_print(child, d); break;
      case TK_CALL: status = exp_gen_call(child, body, n, d); break;
      case TK_CHECK: status = exp_gen_check(child, body, n, false, d); break;
      case TK_REQUIRE:
      case TK_ENSURE: status = is_proc ? exp_gen_condition(child, body, n, d) : unknown(child); break;
      case TK_CHECK_STUB: {
        uint32_t selector = 0;
        for (const auto& s : selectors)
          if (s.first == child) selector = s.second;
        status = exp_gen_check_stub_case(child, selector, 2);
        break;
      }
      case TK_CHECK_PROPERTY: status = exp_gen_check_property(child, body, n, d); break;
      case TK_CHECK_EXCEPTION: check_exception = child; break;
      case TK_CHECK_METHOD:
      case TK_ON_ERROR: break;
      default:
        if (comment_kind(child->kind)) status = gen_statement_comment(child, d);
        else if (native_fragment(child->kind)) status = gen_statement_native(child, d);
        else status = unknown(child);
        break;
    }
  }
  if (status != 0) return -1;

  if (tests)
    for (const FiNode* child = body->firstChild; child; child = child->next) {
      if (child->kind == TK_CHECK_STUB) {
        gen_check_stub_test(child, stub_of(child), d);
        if (exp_gen_on_error(gen->onError, body, n, d) != 0) return -1;
        gen_check_stub_else(child, d);
      } else if (child->kind == TK_CHECK_METHOD) {
        gen_check_method_test(child, d);
        if (exp_gen_on_error(gen->onError, body, n, d) != 0) return -1;
        gen_check_method_else(child, d);
      }
    }
  if (check_exception) {
    gen_check_exception_verdict(check_exception, 0, d);
    if (exp_gen_on_error(gen->onError, body, n, depth) != 0) return -1;
  }
  gen_try_end(d);
  if (check_exception && exp_gen_exception_catch(check_exception, d) != 0) return -1;
  if (exp_gen_catch_all(gen->onError, body, n, d) != 0) return -1;
  if (is_proc) {
    gen->procChain.pop_back();
    gen_proc_end_label(body, d, n);
  } else {
    gen_test_case_end_label(body, d, n);
  }
  for (const auto& s : selectors) gen_check_stub_reset(s.first, stub_of(s.first), d);
  if (is_proc) {
    gen_proc_exit(body, d);
  } else {
    gen_test_case_exit(body, d, origin);
    gen_case_end(depth);
  }
  gen->onError = saved_on_error;
  return 0;
}

int exp_gen_call(const FiNode* call, const FiNode* component, uint32_t number, int depth) {
  const auto* record = fi_rec<FiCallRec>(call);
  const FiNode* proc = record ? record->proc : nullptr;
  if (!proc) return unknown(call);
  gen_run_proc_comment(call, depth);
  const size_t mark = push_binding(call, proc, record->args);
  int status = exp_gen_body(proc, depth, nullptr, call);
  pop_binding(mark);
  if (status != 0) return -1;
  return gen_proc_on_error_test(proc, component, number, depth + 1);
}

// ---- blocks and components ----

int exp_gen_prologue(const FiNode* block, int depth) {
  if (gen_block_begin(block, depth) != 0) return -1;
  for (const FiNode* child = block->firstChild; child; child = child->next) {
    if (gen_plain_statement(child, depth) != 0) return -1;
  }
  return gen_block_end(block, depth);
}

int exp_gen_run(const FiNode* run, int depth);

int exp_gen_block_of_kind(int kind, const FiNode* owner, int depth) {
  const FiNode* block = first_child_of_kind(owner, kind);
  if (!block) return 0;
  if (kind == TK_RUN) return exp_gen_run(block, depth);
  return exp_gen_prologue(block, depth);
}

// The frame of a component that runs others: its case, its entry, its
// PROLOGUE, a state machine around `inner`, its EPILOGUE, its handlers.
template <class Inner>
int exp_gen_container(const FiNode* node, int depth, uint32_t n, const FiNode* origin,
                      const FiWord* arguments, const FiNode* binding_node, Inner inner) {
  const bool suite = node->kind == TK_TEST_SUITE;
  gen_case_begin(node, depth);
  const size_t mark = push_binding(binding_node, node, arguments);
  if (suite)
    gen_test_suite_enter(node, depth + 1, n, origin);
  else
    gen_test_class_enter(node, depth + 1, n, origin);
  if (const FiNode* on_error = first_child_of_kind(node, TK_ON_ERROR)) gen->onError = on_error;
  gen_try_begin(depth + 1);
  int status = exp_gen_block_of_kind(TK_PROLOGUE, node, depth + 1);
  if (status == 0) {
    const uint32_t saved_state = gen_state_number;
    gen_state_number = 0;
    gen_machine_begin(depth + 1);
    gen_switch_begin(depth + 1);
    status = inner();
    if (status == 0) {
      gen_case_go_to_next(node, depth + 1);
      gen_switch_end(depth + 1);
      gen_machine_end(depth + 1);
    }
    gen_state_number = saved_state;
  }
  if (status == 0) status = exp_gen_block_of_kind(TK_EPILOGUE, node, depth + 1);
  if (status == 0) {
    gen_try_end(depth + 1);
    status = exp_gen_catch_all(gen->onError, node, n, depth + 1);
  }
  if (status == 0) {
    if (suite)
      gen_test_suite_exit(node, depth + 1, n, origin);
    else
      gen_test_class_exit(node, depth + 1, n, origin);
  }
  pop_binding(mark);
  if (status == 0) gen_case_end(depth);
  return status;
}

int exp_gen_test_suite(const FiNode* suite, int depth, const FiNode* origin) {
  const uint32_t n = take_number();
  const FiNode* saved = gen->onError;
  const int status = exp_gen_container(suite, depth, n, origin, nullptr, suite, [&] {
    for (const FiNode* child = suite->firstChild; child; child = child->next) {
      int s = 0;
      switch (child->kind) {
        case TK_TEST_SUITE: s = exp_gen_test_suite(child, depth + 1, child); break;
        case TK_TEST_CASE: s = exp_gen_body(child, depth + 1, child, nullptr); break;
        case TK_PROLOGUE: case TK_EPILOGUE: case TK_ON_ERROR: case TK_PROC: case TK_PROPERTY: break;
        default: s = unknown(child); break;
      }
      if (s != 0) return -1;
    }
    return 0;
  });
  gen->onError = saved;
  return status;
}

int exp_gen_test_class(const FiNode* klass, int depth, const FiWord* arguments, const FiNode* origin) {
  const uint32_t n = take_number();
  const FiNode* saved = gen->onError;
  const int status = exp_gen_container(klass, depth, n, origin, arguments, origin,
                                       [&] { return exp_gen_block_of_kind(TK_RUN, klass, depth + 1); });
  gen->onError = saved;
  return status;
}

int exp_gen_run_element(const FiNode* element, const FiNameRef* component, int depth, const FiNode* origin) {
  const FiNode* target = component ? component->target : nullptr;
  if (!target) return unknown(element);
  const uint32_t n = take_number();
  const FiNode* saved = gen->onError;
  int status;
  if (component->next) {
    const FiNameRef* next = component->next;
    status = exp_gen_container(target, depth, n, origin, component->arguments, element, [&] {
      return exp_gen_run_element(element, next, depth + 1, next->target);
    });
  } else if (std::find(gen->runChain.begin(), gen->runChain.end(), target) != gen->runChain.end()) {
    ot_report(37, where_of(element), element->line, ot_text(target->name));
    status = -1;
  } else {
    gen->runChain.push_back(target);
    switch (target->kind) {
      case TK_TEST_CLASS: status = exp_gen_test_class(target, depth, component->arguments, origin); break;
      case TK_TEST_SUITE: status = exp_gen_test_suite(target, depth, origin); break;
      case TK_TEST_CASE: status = exp_gen_body(target, depth, origin, nullptr); break;
      default: status = unknown(target); break;
    }
    gen->runChain.pop_back();
  }
  gen->onError = saved;
  return status;
}

int exp_gen_run(const FiNode* run, int depth) {
  for (const FiNode* child = run->firstChild; child; child = child->next) {
    if (child->kind != FI_RUN_ELEMENT) return unknown(child);
    const auto* record = fi_rec<FiRunElementRec>(child);
    if (exp_gen_run_element(child, record ? record->path : nullptr, depth, child) != 0) return -1;
  }
  return 0;
}

int exp_gen_main_run(const FiNode* root, const FiNode* run) {
  gen_test_class_head();
  const uint32_t saved_state = gen_state_number;
  gen_state_number = 0;
  if (const FiNode* on_error = first_child_of_kind(root, TK_ON_ERROR)) gen->onError = on_error;
  gen_machine_begin(1);
  gen_switch_begin(1);
  if (exp_gen_run(run, 1) != 0) return -1;
  gen_case_go_to_next(root, 1);
  gen_switch_end(1);
  gen_machine_end(1);
  gen_state_number = saved_state;
  gen_run_tail();
  gen_init_calls();
  gen_main_tail();
  gen->onError = nullptr;
  return 0;
}

// ---- stubs and classes ----

int exp_gen_stub(FiNode* stub, int depth) {
  auto* record = fi_rec<FiStubRec>(stub);
  if (!record) return unknown(stub);
  const uint32_t n = take_number();
  oti_stub(stub);
  FiCompilation* c = fi_compilation;
  c->pendingText = &record->text1;
  gen_stub_begin(stub, depth);
  bool switched = false, required = false, ensured = false;
  for (const FiNode* child = stub->firstChild; child; child = child->next) {
    int status = 0;
    if (child->kind == TK_CHECK) status = exp_gen_check(child, stub, n, true, depth + 1);
    else if (child->kind == TK_REQUIRE) {
      oti_stub_contract(stub, child, TK_REQUIRE);
      required = true;
    } else if (child->kind == TK_ENSURE) {
      if (!required) oti_stub_contract(stub, nullptr, TK_REQUIRE);
      required = ensured = true;
      oti_stub_contract(stub, child, TK_ENSURE);
    } else if (child->kind == TK_ELLIPSIS && !switched) {
      gen_stub_switch(stub, depth);
      c->pendingText = &record->text3;
      gen_stub_switch_end(depth);
      switched = true;
    } else {
      status = gen_plain_statement(child, depth + 1);
    }
    if (status != 0) {
      c->pendingText = nullptr;
      return -1;
    }
  }
  if (!switched) {
    gen_stub_switch(stub, depth);
    c->pendingText = &record->text3;
    gen_stub_switch_end(depth);
  }
  if (!required) oti_stub_contract(stub, nullptr, TK_REQUIRE);
  if (!ensured) oti_stub_contract(stub, nullptr, TK_ENSURE);
  gen_stub_end(depth);
  c->pendingText = nullptr;
  return 0;
}

int exp_gen_class(FiNode* klass) {
  oti_class(klass);
  std::vector<const FiNode*> states;
  std::vector<const FiNode*> transitions;
  for (FiNode* child = klass->firstChild; child; child = child->next) {
    switch (child->kind) {
      case TK_INVARIANT: oti_invariant(child); break;
      case TK_WRAP:
        oti_wrap(child);
        for (const FiNode* c = child->firstChild; c; c = c->next) {
          if (c->kind != TK_REQUIRE && c->kind != TK_ENSURE) return unknown(c);
          oti_contract(c);
        }
        break;
      case TK_STATE:
        if (auto* s = fi_rec<FiUmlStateRec>(child)) s->stateNumber = uint32_t(states.size());
        states.push_back(child);
        break;
      case TK_TRANSITION: {
        const auto* t = fi_rec<FiTransitionRec>(child);
        if (auto* from = fi_rec<FiUmlStateRec>(t ? t->fromNode : nullptr)) ++from->transitionCount;
        transitions.push_back(child);
        break;
      }
      default: return unknown(child);
    }
  }
  if (states.empty()) return 0;
  oti_state_chart_begin();
  for (const FiNode* state : states) {
    oti_transitions_begin(state);
    for (const FiNode* t : transitions) {
      const auto* record = fi_rec<FiTransitionRec>(t);
      if (record && record->fromName == state->name) oti_transition(t);
    }
    oti_transitions_end();
  }
  oti_states_begin(uint32_t(states.size()));
  for (size_t i = 0; i < states.size(); ++i) oti_state(states[i], i == 0);
  oti_states_end();
  oti_state_machine(klass);
  oti_state_check_begin();
  for (const FiNode* state : states) {
    oti_state_case(state);
    uint32_t index = 0;
    for (const FiNode* e = state->firstChild; e; e = e->next) {
      if (e->kind != TK_NATIVE_EXPR) return unknown(e);
      oti_state_condition(e, e->name, index++);
    }
    oti_state_case_end();
  }
  oti_state_check_end();
  return 0;
}

void exp_declare_counters(const FiNode* node) {
  for (const FiNode* child = node->firstChild; child; child = child->next) {
    // A member inherited by several classes is one counter: copies keep the id.
    if ((child->kind == TK_CHECK_METHOD || child->kind == TK_STUB) && gen->declaredMethods.insert(child->id).second) {
      if (child->kind == TK_CHECK_METHOD)
        gen_check_method_decl(child);
      else
        gen_stub_counters_decl(child);
    }
    exp_declare_counters(child);
  }
}

int generate(FiNode* root) {
  FiCompilation* c = fi_compilation;
  if (!c->noLineDirectives) oti_begin();
  gen_file_head();
  exp_declare_counters(root);
  for (FiNode* child = root->firstChild; child; child = child->next)
    if (child->kind == TK_STUB && exp_gen_stub(child, 0) != 0) return -1;
  bool stubs = false;
  for (FiNode* child = root->firstChild; child; child = child->next) {
    int status = 0;
    switch (child->kind) {
      case TK_INCLUDE: case TK_TEST_CLASS: case TK_TEST_SUITE: case TK_ON_ERROR: break;
      case TK_STUB: stubs = true; break;
      case TK_CLASS: case TK_SINGLE_CLASS: status = exp_gen_class(child); break;
      case TK_RUN: status = exp_gen_main_run(root, child); break;
      default: status = native_fragment(child->kind) ? gen_statement_native(child, 0) : unknown(child); break;
    }
    if (status != 0) return -1;
  }
  if (stubs)
    for (FiNode* child = root->firstChild; child; child = child->next)
      if (child->kind == TK_STUB) gen_stub_texts(child);
  return 0;
}

}  // namespace

int exp_generate(FiNode* root) {
  FiCompilation* c = fi_compilation;
  if (!c || !root) return -1;
  c->outputStream = output_open(c->outputName->c_str(), OUT_HARNESS);
  if (!c->outputStream) {
    ot_report(43, nullptr, 0, ot_text(c->outputName));
    return -1;
  }
  c->otiStream = output_open(c->otiName->c_str(), OUT_DIRECTIVES);
  if (!c->otiStream) {
    ot_report(43, nullptr, 0, ot_text(c->otiName));
    return -1;
  }
  Generation state;
  gen = &state;
  gen_open(c->outputStream);
  oti_open(c->otiStream);
  const int status = generate(root);
  c->pendingText = nullptr;
  pop_binding(0);
  const bool harness_ok = gen_close();
  const bool oti_ok = oti_close();
  gen = nullptr;
  // A write that failed (a full disk) leaves a file that does not compile.
  if (!harness_ok) ot_report(44, nullptr, 0, ot_text(c->outputName));
  if (!oti_ok) ot_report(44, nullptr, 0, ot_text(c->otiName));
  return status;
}
