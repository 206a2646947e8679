// The actions of the front end's grammar: one call per rule.
#pragma once

#include "analysis/ada/fe.h"

// Goals.
fe_node* fe_goal_compilation(fe_node* compilation);
fe_node* fe_goal_declarations(fe_node* declarations);
fe_node* fe_goal_expression(fe_node* expression);

// Script texts (actions_script.cpp): the begin line, a named constant.
fe_node* fe_begin_line(fe_node* parent, fe_node* instance, fe_node* procedure, bool generic);
fe_node* fe_script_constant(fe_node* identifier, fe_node* equal, fe_node* expression);
// A tested variable (the VAR goal): its scope opened and closed around it,
// the variable (its INIT object and index objects declared), the display
// head, the initialisation, the expected value and the tolerance as holders,
// a value list, and their assembly into one N_DRAVO_VAR_NODE.
void fe_var_open();
fe_node* fe_var_close(fe_node* variable);
void fe_var_variable(fe_node* expression, fe_node* comma);
fe_node* fe_var_head(fe_node* identifier, fe_node* basis, fe_node* native, fe_node* comma);
fe_node* fe_var_init(fe_node* word, int kind, fe_node* a, fe_node* b, fe_node* c, fe_node* count_word);
fe_node* fe_var_list(fe_node* list, fe_node* comma, fe_node* expression);
fe_node* fe_var_ev(fe_node* word, int kind, fe_node* value, fe_node* expression);
void fe_var_first_operand();
fe_node* fe_var_tolerance(fe_node* expression, fe_node* percent);
fe_node* fe_var_assemble(fe_node* head, fe_node* init, fe_node* ev, fe_node* tolerance);
// A name resolved to `declaration`: notes references to INIT and to index
// objects while a tested variable is read.
void fe_var_note_reference(const fe_node* declaration);

// Compilation units, context clauses and subunits.
fe_node* fe_append(fe_node* list, fe_node* node);
void fe_loaded_begin();
fe_node* fe_loaded_end(fe_node* list, fe_node* compilation);
fe_node* fe_compilation_pragma(fe_node* pragma);
fe_node* fe_context_use(fe_node* uses);
fe_node* fe_end_name(fe_node* unit, fe_node* name);
fe_node* fe_compilation_error();
fe_node* fe_with_unit(fe_node* dotted);
fe_node* fe_with_clause(fe_node* keyword, fe_node* names, fe_node* semicolon);
fe_node* fe_use_clause(fe_node* keyword, fe_node* names, int nature);
fe_node* fe_wrap_name(fe_node* chain);
fe_node* fe_set_unit_param(fe_node* unit, fe_node* private_keyword);
fe_node* fe_internal_unit(fe_node* unit);
fe_node* fe_subunit_parent(fe_node* dotted);
fe_node* fe_subunit_begin(fe_node* separate_keyword, fe_node* parent, fe_node* close);
fe_node* fe_subunit_end(fe_node* separate_node, fe_node* unit);
fe_node* fe_make_pragma(fe_node* keyword, fe_node* name, fe_node* args, fe_node* semicolon);
fe_node* fe_pragma_argument(fe_node* name, fe_node* arrow, fe_node* value);
fe_node* fe_declarative_pragma(fe_node* pragma);
fe_node* fe_declarative_item(fe_node* list, fe_node* item);

// Names and literals.
fe_node* fe_dotted(fe_node* prefix, fe_node* dot, fe_node* selector);
fe_node* fe_operator_symbol(fe_node* string);
fe_node* fe_select(fe_node* prefix, fe_node* dot, fe_node* selector);
fe_node* fe_suffix(fe_node* prefix, fe_node* aggregate);
fe_node* fe_attribute(fe_node* prefix, fe_node* tick, fe_node* designator);
fe_node* fe_qualified(fe_node* prefix, fe_node* tick, fe_node* aggregate);
fe_node* fe_aggregate(fe_node* open, fe_node* associations, fe_node* ancestor, fe_node* close);
fe_node* fe_positional(fe_node* value);
fe_node* fe_named(fe_node* choices, fe_node* arrow, fe_node* value);
fe_node* fe_choice(fe_node* value);
fe_node* fe_others(fe_node* token);
fe_node* fe_box(fe_node* token);
// The word NO used as an identifier.
fe_node* fe_identifier(fe_node* token);
// A box standing for an actual: only in the actual part of a formal package.
fe_node* fe_actual_box(fe_node* token);
void fe_formal_package_actuals(bool on);
// Brackets the generic unit name and actual part of an instantiation.
void fe_generic_actuals(bool on);
fe_node* fe_numeral(fe_node* token);
fe_node* fe_null_literal(fe_node* token);
fe_node* fe_primary_name(fe_node* chain);
fe_node* fe_parenthesised(fe_node* aggregate);
fe_node* fe_allocator(fe_node* keyword, fe_node* name);

// Expressions.
fe_node* constr_oper(fe_node* left, fe_node* op, fe_node* right, int context);
fe_node* fe_two_words(fe_node* first, fe_node* second, int code);
fe_node* fe_membership(fe_node* left, fe_node* op, fe_node* right);
fe_node* fe_range(fe_node* first, fe_node* dotdot, fe_node* last);
fe_node* fe_range_name(fe_node* expression);
fe_node* fe_subtype_range(fe_node* mark, fe_node* keyword, fe_node* range);

// Subprograms, packages, generics, tasks and protected units.
fe_node* fe_spgm_head(fe_node* keyword, fe_node* designator, bool function);
fe_node* fe_spgm_spec(fe_node* spec, fe_node* params, fe_node* result, int lookahead);
// Asks for the units a library subprogram needs, after the word that follows its specification.
void fe_spgm_load_units();
fe_node* fe_params(fe_node* identifiers, fe_node* mode, fe_node* type, fe_node* default_value);
fe_node* fe_mode(fe_node* first, fe_node* second, int mode);
fe_node* fe_spgm_declaration(fe_node* spec, fe_node* semicolon, bool abstract);
fe_node* fe_spgm_renames(fe_node* spec, fe_node* renames_keyword, fe_node* name, fe_node* semicolon);
fe_node* fe_spgm_stub(fe_node* spec, fe_node* separate_keyword, fe_node* semicolon);
fe_node* fe_spgm_instance(fe_node* spec, fe_node* name, fe_node* semicolon);
fe_node* fe_spgm_body_begin(fe_node* spec, fe_node* is_keyword);
fe_node* fe_spgm_body_end(fe_node* body, fe_node* declarations, fe_node* begin_keyword, fe_node* statements,
                          fe_node* semicolon);
fe_node* fe_package_head(fe_node* keyword, fe_node* name, int nature);
fe_node* fe_package_spec_begin(fe_node* unit, fe_node* is_keyword);
fe_node* fe_package_spec_end(fe_node* unit, fe_node* declarations, fe_node* private_declarations,
                             fe_node* end_keyword, fe_node* semicolon);
fe_node* fe_private_part_begin(fe_node* keyword);
fe_node* fe_private_part_end(fe_node* declarations);
fe_node* fe_package_instance(fe_node* unit, fe_node* name, fe_node* semicolon);
fe_node* fe_package_renames(fe_node* unit, fe_node* name, fe_node* semicolon);
fe_node* fe_package_body_begin(fe_node* unit, fe_node* is_keyword);
fe_node* fe_package_body_end(fe_node* unit, fe_node* declarations, fe_node* begin_keyword, fe_node* semicolon);
// The statements after a body's BEGIN, kept on the keyword.
fe_node* fe_body_statements(fe_node* begin_keyword, fe_node* statements);
fe_node* fe_package_stub(fe_node* unit, fe_node* semicolon);
fe_node* fe_generic_begin(fe_node* keyword);
fe_node* fe_generic_formals(fe_node* keyword, fe_node* formals);
fe_node* fe_generic_subprogram(fe_node* generic, fe_node* spec, fe_node* semicolon);
fe_node* fe_generic_package(fe_node* generic, fe_node* package);
fe_node* fe_generic_renames(fe_node* generic, fe_node* unit, fe_node* name, fe_node* semicolon);
fe_node* fe_generic_object(fe_node* identifiers, fe_node* mode, fe_node* type, fe_node* default_value,
                           fe_node* semicolon);
fe_node* fe_generic_type(fe_node* head, fe_node* discriminants, fe_node* definition, fe_node* semicolon);
fe_node* fe_formal_type(fe_node* token, int nature, fe_node* extra);
fe_node* fe_generic_subprogram_param(fe_node* with_keyword, fe_node* spec, fe_node* default_name,
                                     fe_node* semicolon);
fe_node* fe_generic_package_param(fe_node* with_keyword, fe_node* name, fe_node* model, fe_node* semicolon);
fe_node* fe_unit_open(fe_node* keyword, fe_node* name, int nature);
fe_node* fe_unit_close(fe_node* unit, fe_node* last);

// Declarations and types.
fe_node* fe_object_declaration(fe_node* identifiers, fe_node* indication, fe_node* init, fe_node* semicolon);
fe_node* fe_object_mode(fe_node* indication, long flags);
fe_node* fe_anonymous_array(fe_node* array_type);
fe_node* fe_number_declaration(fe_node* identifiers, fe_node* expression, fe_node* semicolon);
fe_node* fe_exception_declaration(fe_node* identifiers, fe_node* semicolon);
fe_node* fe_exception_renames(fe_node* identifiers, fe_node* name, fe_node* semicolon);
fe_node* fe_object_renames(fe_node* identifiers, fe_node* type_name, fe_node* name, fe_node* semicolon);
fe_node* fe_type_begin(fe_node* keyword, fe_node* identifier);
fe_node* fe_type_incomplete(fe_node* head, fe_node* discriminants, fe_node* semicolon);
fe_node* fe_type_full(fe_node* head, fe_node* discriminants, fe_node* definition, fe_node* semicolon);
fe_node* fe_subtype_declaration(fe_node* keyword, fe_node* identifier, fe_node* indication, fe_node* semicolon);
fe_node* fe_subtype_indication(fe_node* mark, fe_node* keyword, fe_node* expression, fe_node* range);
fe_node* fe_discriminant_specification(fe_node* identifiers, fe_node* access_keyword, fe_node* mark,
                                       fe_node* init);
fe_node* fe_enumeration_type(fe_node* open, fe_node* literals, fe_node* close);
fe_node* fe_integer_type(fe_node* keyword, fe_node* range);
fe_node* fe_modular_type(fe_node* keyword, fe_node* expression);
fe_node* fe_float_type(fe_node* keyword, fe_node* digits, fe_node* range);
fe_node* fe_fixed_type(fe_node* keyword, fe_node* delta, fe_node* digits, fe_node* range);
fe_node* fe_internal_type(fe_node* keyword, fe_node* identifier);
fe_node* fe_array_type(fe_node* keyword, fe_node* indexes, fe_node* component);
fe_node* fe_index_subtype(fe_node* mark);
fe_node* fe_index_range(fe_node* range);
fe_node* fe_record_type(fe_node* keyword, fe_node* components, fe_node* last);
fe_node* fe_tagged_record(fe_node* tagged_keyword, fe_node* abstract_keyword, fe_node* limited_keyword,
                          fe_node* record);
fe_node* fe_private_type(fe_node* abstract_keyword, fe_node* tagged_keyword, fe_node* limited_keyword,
                         fe_node* private_keyword);
fe_node* fe_derived_head(fe_node* keyword, fe_node* indication);
fe_node* fe_derived_type(fe_node* head, fe_node* with_keyword, fe_node* extension);
fe_node* fe_abstract_derived(fe_node* keyword, fe_node* type);
fe_node* fe_component_declaration(fe_node* identifiers, fe_node* indication, fe_node* init, fe_node* semicolon);
fe_node* fe_variant_part_begin(fe_node* keyword, fe_node* name);
fe_node* fe_variant_part(fe_node* discrim_case, fe_node* variants, fe_node* semicolon);
fe_node* fe_variant(fe_node* keyword, fe_node* choices, fe_node* components);
fe_node* fe_access_type(fe_node* keyword, fe_node* modifier, fe_node* indication);
fe_node* fe_access_subprogram(fe_node* keyword, fe_node* protected_keyword, fe_node* params, fe_node* result);
// kind 0 attribute definition, 1 address clause (USE AT), 2 record representation.
fe_node* fe_rep_clause(fe_node* keyword, fe_node* name, fe_node* description, fe_node* semicolon, int kind,
                       fe_node* components);
// A component clause: kept (as an N_REP_CLAUSE) in the instrumentor's build only.
fe_node* fe_component_clause(fe_node* name, fe_node* at_keyword, fe_node* position, fe_node* range,
                             fe_node* semicolon);

// Tasks, protected units and entries.
fe_node* fe_task_spec_end(fe_node* unit, fe_node* declarations, fe_node* private_declarations, fe_node* end_keyword,
                          fe_node* semicolon);
fe_node* fe_unit_discriminants(fe_node* unit, fe_node* discriminants);
fe_node* fe_unit_is(fe_node* unit, fe_node* is_keyword);
fe_node* fe_task_body_end(fe_node* unit, fe_node* declarations, fe_node* begin_keyword, fe_node* statements,
                          fe_node* semicolon);
fe_node* fe_protected_body_end(fe_node* unit, fe_node* items, fe_node* semicolon);
fe_node* fe_unit_stub(fe_node* unit, fe_node* semicolon);
fe_node* fe_entry_head(fe_node* keyword, fe_node* identifier);
fe_node* fe_entry_declaration(fe_node* entry, fe_node* family, fe_node* params, fe_node* semicolon);
fe_node* fe_entry_body_head(fe_node* entry, fe_node* index, fe_node* index_range, fe_node* params);
fe_node* fe_entry_barrier(fe_node* entry, fe_node* condition);
fe_node* fe_entry_body_end(fe_node* entry, fe_node* declarations, fe_node* begin_keyword, fe_node* statements,
                           fe_node* semicolon);
fe_node* fe_accept_head(fe_node* keyword, fe_node* identifier, fe_node* indexes, fe_node* params);
fe_node* fe_accept_end(fe_node* accept, fe_node* do_keyword, fe_node* statements, fe_node* semicolon);

// Statements and exception handlers.
int fe_block_counter();
void fe_block_counter_add(int delta);
void fe_handler_frame_push(bool pass_on);
fe_node* fe_handler_frame_pop();
fe_node* fe_frame_begin(fe_node* keyword, bool pass_on);
void fe_exception_part_begin();
fe_node* fe_exception_part(fe_node* keyword, fe_node* handlers);
fe_node* fe_condition(fe_node* expression);
fe_node* fe_statement(fe_node* statement);
fe_node* fe_null_statement(fe_node* keyword, fe_node* semicolon);
fe_node* fe_assign(fe_node* name, fe_node* assign, fe_node* expression, fe_node* semicolon);
fe_node* fe_call_statement(fe_node* name, fe_node* semicolon);
fe_node* fe_exit(fe_node* keyword, fe_node* name, fe_node* condition, fe_node* semicolon);
fe_node* fe_goto(fe_node* keyword, fe_node* name, fe_node* semicolon);
fe_node* fe_return(fe_node* keyword, fe_node* expression, fe_node* semicolon);
fe_node* fe_raise(fe_node* keyword, fe_node* name, fe_node* semicolon);
fe_node* fe_label(fe_node* open, fe_node* identifier, fe_node* close);
fe_node* fe_labelled(fe_node* label, fe_node* statement);
fe_node* fe_if(fe_node* keyword, fe_node* condition, fe_node* then_keyword, fe_node* statements, fe_node* elsifs,
               fe_node* else_part, fe_node* end_keyword, fe_node* semicolon);
fe_node* fe_elsif(fe_node* list, fe_node* keyword, fe_node* condition, fe_node* then_keyword, fe_node* statements);
fe_node* fe_else_part(fe_node* keyword, fe_node* statements);
fe_node* fe_case_begin(fe_node* keyword, fe_node* expression, fe_node* is_keyword);
// The case statement whose alternatives are being read.
fe_node* fe_case_node();
fe_node* fe_case_alternative(fe_node* case_node, fe_node* keyword, fe_node* choices, fe_node* arrow,
                             fe_node* statements);
fe_node* fe_case_end(fe_node* case_node, fe_node* alternatives, fe_node* end_keyword, fe_node* semicolon);
fe_node* fe_statement_name(fe_node* identifier, fe_node* colon);
fe_node* fe_loop_while(fe_node* keyword, fe_node* condition);
fe_node* fe_loop_for_begin(fe_node* keyword, fe_node* identifier, fe_node* reverse, fe_node* range);
fe_node* fe_loop_begin(fe_node* head, fe_node* loop_keyword);
fe_node* fe_loop_end(fe_node* loop, fe_node* statements, fe_node* end_keyword, fe_node* end_name, fe_node* semicolon);
fe_node* fe_block_begin(fe_node* keyword, bool declare);
fe_node* fe_block_end(fe_node* block, fe_node* declarations, fe_node* begin_keyword, fe_node* statements,
                      fe_node* end_keyword, fe_node* semicolon);
fe_node* fe_handler_parameter(fe_node* keyword, fe_node* identifier, fe_node* colon);
fe_node* fe_handler(fe_node* head, fe_node* choices, fe_node* arrow, fe_node* statements);
fe_node* fe_exception_choices(fe_node* list, fe_node* choice);
fe_node* fe_wrap_choice(fe_node* choice);
fe_node* fe_delay(fe_node* keyword, fe_node* until_keyword, fe_node* expression, fe_node* semicolon);
fe_node* fe_abort(fe_node* keyword, fe_node* names, fe_node* semicolon);
fe_node* fe_requeue(fe_node* keyword, fe_node* name, fe_node* with_keyword, fe_node* semicolon);
fe_node* fe_terminate(fe_node* keyword, fe_node* semicolon);
fe_node* fe_select_guard(fe_node* keyword, fe_node* condition, fe_node* arrow);
fe_node* fe_select_alternative(fe_node* list, fe_node* or_keyword, fe_node* guard, fe_node* statements);
fe_node* fe_select(fe_node* keyword, fe_node* alternatives, fe_node* else_part, fe_node* end_keyword,
                   fe_node* semicolon);
fe_node* fe_async_select(fe_node* keyword, fe_node* trigger, fe_node* then_keyword, fe_node* abort_keyword,
                         fe_node* statements, fe_node* end_keyword, fe_node* semicolon);

// Helpers shared by the action modules.
// A value resolved against a type (any type when null), one interpretation kept.
fe_node* fe_solve_value(fe_node* value, fe_node* type);
// A discrete subtype definition (a range or a subtype mark) resolved as one node.
fe_node* fe_discrete_range(fe_node* range);
// A name chain still made of tokens wrapped so that it is one node.
fe_node* fe_single(fe_node* node);
// Resolves the type marks and defaults of a parameter list and counts it.
void fe_resolve_parameters(fe_node* params, long* min_param, long* max_param);
// The text "A.B.C" of a chain of identifier tokens.
std::string fe_chain_text(const fe_node* chain);
// The last node of a chain.
fe_node* fe_chain_last(fe_node* chain);
// True while the parser is at library level (no unit open in this compilation).
bool fe_at_library_level();
// True while a private part of a package specification is open.
bool fe_in_private_part();
// The private-types list: the types declared while one is open (a private
// part, a package body, a whole generic package specification unless
// DRAVO_INSTTYPE is set); stored on the package node that ends it.
void fe_note_private_type(fe_node* type);
// True when the semantic analysis runs.
bool fe_semantics();
// Spans a node to the end of another.
void fe_set_end(fe_node* node, const fe_node* last);
