// The semantic analysis of the Ada front end: navigation, type natures
// and predefined types, static values and attributes, predefined and
// derived operations, type compatibility, calls, aggregates, overload
// resolution and visible names.
#pragma once

#include "analysis/ada/node.h"
#include "analysis/ada/scope.h"

#include <functional>
#include <string>
#include <vector>

// --- Navigation and generic instances -------------------------------------

// The declaration that a name denotes.
fe_node* get_object(fe_node* node);
// The scope that a declaration opens.
FeScope* get_sub_scope(fe_node* node);
// The incomplete type behind a name, or null.
fe_node* find_item(fe_node* node);
bool is_boolean(fe_node* node);
bool is_discret(fe_node* node);
bool is_range(fe_node* node);
// The type of an expression or entity: mode 0 the type, 1 stops at any
// subtype, 3 at a named subtype.
fe_node* get_typex(fe_node* node, int mode);
fe_node* fe_base_type_of(fe_node* node);
fe_node* fe_subtype_of(fe_node* node);
fe_node* fe_named_subtype_of(fe_node* node);
// Enters the generic instances through which a name reaches its declaration.
void enter_instance_context(fe_node* node);
// Enters the instance that a package name denotes (an instance, a renaming
// of one, a formal package); nothing for other declarations.
void enter_instance_of(fe_node* decl);
// The actual bound to a generic formal by the innermost instance in force
// that associates it, or null.
fe_node* instance_actual(const fe_node* formal);
void enter_instance(fe_node* instance);
int instance_depth();
void release_instance(int depth);
// A formal type replaced by the subtype of its actual in the instances in force.
fe_node* instantiate_type(fe_node* type);
// Type access helpers.
fe_node* fe_array_element_type(fe_node* type);
fe_node* fe_array_index_definition(fe_node* entity);
fe_node* fe_own_array_index_definition(fe_node* type);
fe_node* fe_access_designated(fe_node* type);
fe_node* fe_derived_from(fe_node* type);
bool fe_is_access_subprogram(fe_node* type);
fe_node* fe_access_subprogram_result(fe_node* type);
fe_node* fe_effective_constraint(fe_node* type);
fe_node* fe_type_discriminants(fe_node* entity);
fe_node* fe_inherited_discriminants(fe_node* type);
fe_node* fe_skip_inst_type(fe_node* type);
fe_node* fe_range_pragma_value(fe_node* type);
bool get_is_incomplet_type(fe_node* node);
// The full view of an incomplete or private type when one is known.
fe_node* fe_full_view(fe_node* type);

// --- Type natures and predefined types ------------------------------------

int get_type_nature(fe_node* entity);
int get_array_dim(fe_node* entity);
fe_node* fe_root_type(fe_node* entity);
fe_node* get_base_type(fe_node* entity);
fe_node* standard_type_of_universal(fe_node* type);
fe_node* std_boolean_type();
fe_node* universal_integer_type();
fe_node* universal_integer_type2();
fe_node* universal_access_type();
fe_node* universal_float_type();
fe_node* universal_float_type2();
fe_node* universal_string_type();
fe_node* any_type_marker();
fe_node* any_boolean_type();
fe_node* any_discrete_type();
fe_node* any_scalar_type();
void any_fixed_type();
fe_node* any_fixed_type_node();
fe_node* std_float_type();
fe_node* exception_occurrence_type();
fe_node* tags_tag_type();
fe_node* root_storage_pool_type();
fe_node* std_duration_type();
fe_node* calendar_time_type();
fe_node* std_integer_type();
fe_node* std_string_type();
fe_node* system_address_type();
fe_node* address_attribute_type();
// STANDARD.WIDE_STRING, or null with `available` false when it does not resolve.
fe_node* std_wide_string_type(bool* available = nullptr);
fe_node* task_id_type();
fe_node* exception_id_type();
void visible_integer_type();
fe_node* visible_integer_slot();
fe_node* internal_integer_type();
fe_node* internal_float_type();
fe_node* internal_type(fe_name* name);
// True for the universal and _ANY_ types.
bool is_pseudo_type(fe_node* type);
// The full-name switch of the DRAVO_FQN pragma.
bool fe_fqn_switch();
void fe_set_fqn_switch();

// --- Static values and attributes -----------------------------------------

struct static_value {
  int kind = 0;  // 0 none, 1 integer, 2 real, 4 integer range, 5 real range
  Pint low, high;
  Pfloat flow, fhigh;
};

void calc_static_value_x(fe_node* node, static_value& out);
void calc_RANGE_value(fe_node* entity, int n, static_value& out);
int static_int_value(fe_node* node);
bool static_choice_covers(int value, fe_node* choice);
fe_node* controle_attrib(fe_node* attribute, fe_node* args);
void attribute_node_init(fe_node* node);
fe_node* anonymous_access_type(fe_node* type);
void named_number_type(fe_node* number);
// The text of a static value ("12", "1.5E+00", "1 .. 10").
std::string static_value_text(const static_value& v);

// --- Predefined operators, derived operations, primitives ------------------

// The partial view that the type declaration being read completes, or null.
fe_node* fe_partial_view_being_completed();

void add_primitives(fe_node* type, fe_node* incomplete, bool enclosing);
void declare_pending_operators(fe_node* incomplete, bool enclosing);
void declare_implicit_ne(fe_node* spec, bool enclosing);
void add_cond_primitive(fe_node* type, fe_node* spec);
void push_primitive(fe_node* type, fe_node* spec);
void add_if_primitive(fe_node* spec);
Cell* derive_primitives(fe_node* parent_mark, fe_node* new_type, fe_node* existing);
fe_node* derive_fct(fe_node* op, fe_node* base, fe_node* new_type, bool enter, fe_node* full_view);
bool exist_derived(fe_node* op, fe_node* base, fe_node* new_type);
// The primitive list of a type node (or of a task or protected type).
Cell** primitive_list_of(fe_node* type);
// Declares an operator symbol function on a type.
fe_node* declare_operator(fe_node* type, const char* text, fe_node* left, fe_node* right, fe_node* result,
                          fe_node* incomplete, bool enclosing);

// --- Type compatibility and expression analysis ----------------------------

fe_node* get_param_compatx(fe_node* expected, fe_node* x, int* fit, int flags, int* changed, fe_node** dispatch);
fe_node* resolve_expression(fe_node* x, fe_node* expected);
fe_node* filter_solutions(fe_node* expected, fe_node* multi);
fe_node* best_solution(fe_node* expected, fe_node* x);
int max_fit(fe_node* a, fe_node* b);
fe_node* resolve_range_pair(fe_node* range);
fe_node* resolve_operand_pair(fe_node* node);
fe_node* resolve_constraint(fe_node* constraint, fe_node* type);
fe_node* others_aggregate(fe_node* value);
fe_node* resolve_with_others(fe_node* type, fe_node* value);
bool index_list_fits(fe_node* list, fe_node* type);
fe_node* resolve_index_list(fe_node* list, fe_node* type);
fe_node* choose_procedure(fe_node* multi);

// --- Calls and operators ----------------------------------------------------

fe_node* get_param(fe_node* entity);
bool check_call(fe_node* callee, fe_node* args, fe_node* call, fe_node** dispatch);
void associate_parameters(fe_node* callee, fe_node* args, fe_node* call);
void propagate_dispatch(fe_node* call);
fe_node* check_oper(fe_node* op, fe_node* prefix, fe_node* candidate, fe_node* left, fe_node* right, fe_node* instance = nullptr);
fe_node* get_is_proc_comp(fe_node* access_type, fe_node* spec);
fe_node* match_access_attribute(fe_node* access_type, fe_node* attribute);

// --- Aggregates -------------------------------------------------------------

fe_node* array_aggregate_fits(fe_node* indexes, fe_node* x, fe_node* component, int* fit, int flags, int* changed);
fe_node* record_aggregate_fits(fe_node* type, fe_node* x, int flags, int* changed);
fe_node* determ_variant(fe_node* discrim_case);
void reset_variant_values(fe_node* list);
// The first component name of the last record aggregate that matched nothing.
fe_name*& unknown_component_name();

// --- Overload resolution -----------------------------------------------------

fe_node* search_name(fe_node* first, bool report, fe_node* profile, int mode, int kind);
// Associates the actuals of an instantiation (or formal package) with the
// generic's formals, resolving each against its formal.
void resolv_generic_instance(fe_node* instance);
// The number of the next instance (the first is 1).
long next_instance_number();
fe_node* resolve_name(fe_node* chain, bool report);
fe_node* search_object(fe_node* chain, bool report, int mode);
fe_node* search_expr(fe_node* chain, bool report);
fe_node* resolve_type_mark(fe_node* chain);
fe_node* resolve_generic_model(fe_node* chain);
fe_node* search_profile(fe_node* chain, fe_node* profile);
fe_node* search_operator(fe_node* op, fe_node* left, fe_node* right, int context);
fe_node* resolve_expected_type(fe_node* expected, fe_node* x, int flags, int* fit, fe_node** dispatch);
// Whether the interpretations that fit a context leave the choice open as
// the language sees it (two denote different declarations and none of them
// is of a root numeric type, which the language prefers).
bool equally_fitting(const std::vector<fe_node*>& accepted);
// Calls visit once for every node of a tree: the children, the argument
// associations of calls and operators and the list links.
void fe_walk_tree(fe_node* list, const std::function<void(fe_node*)>& visit);
fe_node* finish_calls(fe_node* head);
bool matching_spgm(fe_node* declaration, fe_node* profile);
fe_node* add_solution(fe_node* set, fe_node* node, int fit);
// The solutions of a set in order (one node gives itself).
int solution_count(fe_node* set);
fe_node* nth_solution(fe_node* set, int index);
// A declaration of the same profile as a specification in the scope, or null.
fe_node* find_homograph(FeScope* scope, fe_node* spec);
// The choice for a type conversion's operand.
fe_node* conversion_operand(fe_node* type, fe_node* operand);
// The next search generation.
int next_search_generation();
void complete_use_type_clauses();

// --- Visible and full names --------------------------------------------------

bool fe_visible_name(fe_node* entity, fe_node* context, std::string& out, fe_name** library_unit);
std::string fe_full_name(fe_node* entity);
fe_node* search_from_context(fe_node* context, fe_node* chain);

// --- Pragmas and signature texts ---------------------------------------------

// Sets the full-name switch when the pragma is DRAVO_FQN; returns that name.
fe_name* note_fqn_pragma(fe_node* pragma);
// Gives a pragma its meaning; null when the pragma leaves the declarations.
fe_node* analyse_pragma(fe_node* pragma);
// Turns `target` into the signature node of a subprogram-like node: its
// name is "!NAME(TYPE,...)RESULT" (mode 0) or "#NAME(IN TYPE,...)RESULT" (1).
fe_node* make_signature(fe_node* target, fe_node* spgm, int mode);
// Appends the text of a parameter's type mark to a signature text.
void append_type_mark_text(fe_node* mark, std::string& text, int mode, bool instance, int param_mode);
