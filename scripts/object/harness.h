// Emitters of the C++ test harness and of the instrumentation directives
// file: each writes the text of one step of the generation walk at the
// indentation level it is given; 0, or -1 after a message.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "scripts/object/form.h"

// --- Harness output. ---

// Starts writing the harness to `stream` (line counting from 1).
void gen_open(FILE* stream);
// Stops writing the harness; false when a write failed.
bool gen_close();
// Writes n indentation steps and `text` (to the pending text when one is set).
void gen_put_indented(std::string_view text, int n);
// Writes `text` raw to the harness stream (the prepared texts of a stub).
void gen_put_raw(std::string_view text);
// The line directive of a node's script text, and the one back to the harness.
void gen_line_directive(const FiNode* node);
void gen_line_reset();

// --- State shared with the walk. ---

// The number of states of the machine being written.
extern uint32_t gen_state_number;

// --- File frame. ---
void gen_file_head();
void gen_test_class_head();
void gen_run_tail();
void gen_init_calls();
void gen_main_tail();

// --- State machines. ---
void gen_machine_begin(int L);
void gen_switch_begin(int L);
void gen_case_begin(const FiNode* node, int L);
void gen_case_end(int L);
void gen_case_go_to_next(const FiNode* scope, int L);
void gen_switch_end(int L);
void gen_machine_end(int L);

// --- ON ERROR. ---
void gen_on_error_try_begin(const FiNode* on_error, int L);
int gen_on_error_try_end(const FiNode* on_error, int action, const FiNode* bypass,
                         const FiNode* component, uint32_t number, int L);
void gen_on_error_enter(const FiNode* component, int L);
void gen_catch_all_begin(const FiNode* component, int L);
void gen_catch_all_end(int L);
int gen_proc_on_error_test(const FiNode* scope, const FiNode* body, uint32_t number, int L);
int gen_jump_end(const FiNode* node, uint32_t number, int L);

// --- Test components. ---
void gen_test_class_enter(const FiNode* node, int L, uint32_t number, const FiNode* caller);
void gen_test_class_exit(const FiNode* node, int L, uint32_t number, const FiNode* caller);
void gen_test_suite_enter(const FiNode* node, int L, uint32_t number, const FiNode* caller);
void gen_test_suite_exit(const FiNode* node, int L, uint32_t number, const FiNode* caller);
void gen_test_case_enter(const FiNode* node, int L, uint32_t number, const FiNode* caller);
void gen_test_case_end_label(const FiNode* node, int L, uint32_t number);
void gen_test_case_exit(const FiNode* node, int L, const FiNode* caller);
void gen_proc_enter(const FiNode* node, int L, uint32_t number, const FiNode* call);
void gen_proc_end_label(const FiNode* node, int L, uint32_t number);
void gen_proc_exit(const FiNode* node, int L);
void gen_run_proc_comment(const FiNode* call, int L);
int gen_block_begin(const FiNode* node, int L);
int gen_block_end(const FiNode* node, int L);
void gen_try_begin(int L);
void gen_try_end(int L);

// --- Checks. ---
void gen_check_expression(const FiNode* check, int L, FiText expression);
void gen_check_condition(const FiNode* node, int L, FiText condition);
void gen_close_block(int L);
void gen_check_property_comment(const FiNode* node, int L);
void gen_property_begin(const FiNode* property, int L);
void gen_property_and(int L);
void gen_property_expression(const FiNode* expression, int L, FiText text);
void gen_property_verdict(const FiNode* property, int L, const FiNode* check);
void gen_exception_catch_begin(const FiNode* node, int L);
void gen_check_exception_verdict(const FiNode* node, int verdict, int L);
void gen_exception_catch_end(int L);
void gen_check_method_decl(const FiNode* node);
void gen_check_method_save(const FiNode* node, int L);
void gen_check_method_test(const FiNode* node, int L);
void gen_check_method_else(const FiNode* node, int L);
void gen_stub_counters_decl(const FiNode* stub);
void gen_check_stub_save(const FiNode* check_stub, const FiNode* stub, uint32_t selector, int L);
void gen_check_stub_reset(const FiNode* check_stub, const FiNode* stub, int L);
void gen_check_stub_test(const FiNode* check_stub, const FiNode* stub, int L);
void gen_check_stub_else(const FiNode* check_stub, int L);

// --- Statements. ---
int gen_comment(const FiNode* node, int L, FiText text);
void gen_print_start(const FiNode* node, int L);
void gen_print_item(const FiNode* node, int L, FiText expression, std::string_view text);
void gen_print_end(int L);
int gen_native(const FiNode* node, int L, FiText text);

// --- Stub bodies. ---
void gen_stub_begin(const FiNode* stub, int L);
void gen_stub_switch(const FiNode* stub, int L);
void gen_stub_case(uint32_t selector, int L);
void gen_stub_case_break(int L);
void gen_stub_switch_end(int L);
void gen_stub_end(int L);
void gen_stub_texts(FiNode* stub);

// --- Instrumentation directives (.oti). ---
void oti_open(FILE* stream);
bool oti_close();
void oti_begin();
void oti_class(const FiNode* klass);
void oti_invariant(const FiNode* invariant);
void oti_wrap(const FiNode* wrap);
void oti_contract(const FiNode* condition);
void oti_state_chart_begin();
void oti_transitions_begin(const FiNode* state);
void oti_transition(const FiNode* transition);
void oti_transitions_end();
void oti_states_begin(uint32_t count);
void oti_state(const FiNode* state, bool first);
void oti_states_end();
void oti_state_machine(const FiNode* klass);
void oti_state_check_begin();
void oti_state_case(const FiNode* state);
void oti_state_condition(const FiNode* expression, FiText text, uint32_t index);
void oti_state_case_end();
void oti_state_check_end();
void oti_method(const FiNode* check_method);
void oti_stub(const FiNode* stub);
void oti_stub_contract(const FiNode* stub, const FiNode* condition, int kind);
