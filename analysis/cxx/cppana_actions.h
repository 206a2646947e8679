// The semantic actions of the declaration grammar, one function per
// construct; the grammar's actions are one-line calls of these.
#pragma once

#include "analysis/cxx/cppana_value.h"

using CpaValue = CppanaValue;

// Values and texts.
CpaValue cpa_null();
CpaValue cpa_num(intptr_t n);
CpaValue cpa_text(const char* text);
// A text made from `format` where %1, %2, %3 stand for the operands' texts;
// null when an operand it names is null.
CpaValue cpa_expr(const char* format, const CpaValue& a, const CpaValue& b = cpa_null(),
                  const CpaValue& c = cpa_null());
CpaValue cpa_cut(const char* stop, int normalise);
CpaValue cpa_typeid();
CpaValue cpa_cut_body();
CpaValue cpa_take_slot();
CpaValue cpa_skip_asm();
CpaValue cpa_leaf(const CpaValue& text);
CpaValue cpa_init_append(const CpaValue& list, const CpaValue& clause);

// Expressions.
CpaValue cpa_expr_name(const CpaValue& decl);
CpaValue cpa_operator_conv(const CpaValue& type_text, const CpaValue& ptrs);
CpaValue cpa_operator_cv(const CpaValue& qualifiers, const CpaValue& ptrs);
CpaValue cpa_ptr_seq(const CpaValue& ptr, const CpaValue& rest);
CpaValue cpa_call(const CpaValue& callee, const CpaValue& list);
CpaValue cpa_type_call(const CpaValue& type, const CpaValue& list);
CpaValue cpa_basic_call(const CpaValue& type, const CpaValue& arg);
CpaValue cpa_cast(const char* kind, const CpaValue& type, const CpaValue& arg);
CpaValue cpa_member_name_decl(const CpaValue& decl);
CpaValue cpa_list_new(const CpaValue& text);
CpaValue cpa_list_add(const CpaValue& list, const CpaValue& text);
CpaValue cpa_sizeof_type(const CpaValue& type);
CpaValue cpa_new_type(const CpaValue& kw, const CpaValue& type, const CpaValue& init);
CpaValue cpa_new_place_type(const CpaValue& kw, const CpaValue& list, const CpaValue& type,
                            const CpaValue& init);
CpaValue cpa_new_place(const CpaValue& kw, const CpaValue& list, const CpaValue& type_id);
CpaValue cpa_new_type_id_cv(const CpaValue& qualifiers, const CpaValue& declarator,
                            const CpaValue& init);
CpaValue cpa_new_type_id(const CpaValue& type, const CpaValue& declarator, const CpaValue& init);
CpaValue cpa_type_text(const CpaValue& type);
CpaValue cpa_name_or_type(const CpaValue& name);
CpaValue cpa_paren_list(const CpaValue& list);
CpaValue cpa_c_cast(const CpaValue& type, const CpaValue& operand);

// Names.
CpaValue cpa_id_decl(const CpaValue& text);
CpaValue cpa_id_from_member(const CpaValue& member);
CpaValue cpa_qualified_id(const CpaValue& outer, const CpaValue& name);
CpaValue cpa_qualified_operator(const CpaValue& outer, const CpaValue& op);
CpaValue cpa_qualified_destructor(int rule, const CpaValue& outer, const CpaValue& name);
CpaValue cpa_declarator_id(const CpaValue& decl);
CpaValue cpa_any_name(const CpaValue& name);
CpaValue cpa_type_name_token(const CpaValue& token);
CpaValue cpa_word1(const CpaValue& v);
CpaValue cpa_nested_class(const CpaValue& outer, const CpaValue& name);
CpaValue cpa_nested_template(const CpaValue& outer, const CpaValue& name);
CpaValue cpa_nested_type(const CpaValue& member);

// Specifiers.
CpaValue cpa_storage(uint32_t bit, const char* word);
CpaValue cpa_basic(const char* word);
CpaValue cpa_qualifier(const char* word, int at_marked);
CpaValue cpa_chain_qualifiers(const CpaValue& first, const CpaValue& second);
CpaValue cpa_compose(const CpaValue& a, const CpaValue& b);

// Declarators.
CpaValue cpa_pointer();
CpaValue cpa_reference();
CpaValue cpa_member_pointer(const CpaValue& cls, const CpaValue& qualifiers);
CpaValue cpa_array(const char* bound);
CpaValue cpa_function_suffix(const CpaValue& params, const CpaValue& qualifiers,
                             const CpaValue& throws);
CpaValue cpa_throw_list(const CpaValue& list, const CpaValue& type);
CpaValue cpa_declarator_plain(const CpaValue& decl);
CpaValue cpa_ptr_declarator_direct(const CpaValue& decl);
CpaValue cpa_ptr_declarator(const CpaValue& ptr, const CpaValue& decl);
CpaValue cpa_direct_declarator(int rule, const CpaValue& decl, const CpaValue& suffix);
CpaValue cpa_declarator_error(const CpaValue& decl);
CpaValue cpa_nested_declarator(const CpaValue& member, const CpaValue& suffix);
CpaValue cpa_function_template_declarator(const CpaValue& token, const CpaValue& suffix);
CpaValue cpa_paren_declarator(const CpaValue& decl, const CpaValue& qualifiers,
                              const CpaValue& suffix);
CpaValue cpa_kr_direct(const CpaValue& decl, const CpaValue& list);
CpaValue cpa_kr_nested(const CpaValue& member, const CpaValue& list);
CpaValue cpa_pop_declarator(const CpaValue& decl);
CpaValue cpa_type_name_decl(const CpaValue& name, const CpaValue& suffix);
CpaValue cpa_suffix_into(const CpaValue& decl, const CpaValue& suffix);
CpaValue cpa_type_name_ptr(const CpaValue& ptr, const CpaValue& name, const CpaValue& suffix);
CpaValue cpa_ptr_into(const CpaValue& ptr, const CpaValue& decl);

// Parameters.
CpaValue cpa_param_unnamed(const CpaValue& type, const CpaValue& init);
CpaValue cpa_param_node(const CpaValue& decl, const CpaValue& init);
CpaValue cpa_param_append(const CpaValue& list, const CpaValue& node);
CpaValue cpa_param_chain(const CpaValue& list, int record);
CpaValue cpa_ellipsis(int after_comma);
CpaValue cpa_param_identifier(const CpaValue& name);
CpaValue cpa_named_param(int rule, const CpaValue& spec, const CpaValue& decl);
CpaValue cpa_void_param();

// Simple declarations and the top level.
CpaValue cpa_nospec_first(int rule, const CpaValue& spec, const CpaValue& decl, const CpaValue& init);
CpaValue cpa_nospec_more(const CpaValue& list, const CpaValue& decl, const CpaValue& init);
CpaValue cpa_typed_first(int rule, const CpaValue& spec, const CpaValue& decl, const CpaValue& init);
CpaValue cpa_typed_more(const CpaValue& list, const CpaValue& decl, const CpaValue& init);
CpaValue cpa_ctor_arg_decl(int rule, const CpaValue& spec, const CpaValue& decl);
CpaValue cpa_ctor_arg_more(int rule, const CpaValue& list, const CpaValue& decl);
CpaValue cpa_ctor_args_drop(const CpaValue& decl, const CpaValue& list, const CpaValue& suffix);
CpaValue cpa_ctor_args_suffix_drop(const CpaValue& decl, const CpaValue& suffix, const CpaValue& list);
CpaValue cpa_ctor_args_named(const CpaValue& name, const CpaValue& suffix, const CpaValue& list);
CpaValue cpa_ctor_args_core(const CpaValue& decl, const CpaValue& suffix, const CpaValue& list, int pop);
CpaValue cpa_decl_seq(const CpaValue& seq, const CpaValue& chain);
CpaValue cpa_top_implicit(const CpaValue& decl, const char* linkage);
CpaValue cpa_top_function(const CpaValue& decl, const char* linkage);
CpaValue cpa_top_block(const CpaValue& chain, const char* linkage);
CpaValue cpa_top_nothing();
CpaValue cpa_implicit_decl(const CpaValue& decl);
CpaValue cpa_kr_params(const CpaValue& list, const CpaValue& block);

// Functions, constructors and destructors.
CpaValue cpa_function_def(int rule, const CpaValue& spec, const CpaValue& decl, const CpaValue& body);
CpaValue cpa_function_def_kr(int rule, const CpaValue& spec, const CpaValue& decl,
                             const CpaValue& params, const CpaValue& body);
CpaValue cpa_details(const CpaValue& params, const CpaValue& qualifiers, const CpaValue& throws,
                     const CpaValue& inits, const CpaValue& body, int has_body);
CpaValue cpa_details_checked(const CpaValue& params, const CpaValue& qualifiers,
                             const CpaValue& throws, const CpaValue& inits, const CpaValue& body,
                             int has_body);
CpaValue cpa_destructor(const CpaValue& storage, int has_storage, const CpaValue& name,
                        const CpaValue& details, const CpaValue& tail);
CpaValue cpa_destructor_body(const CpaValue& body);
CpaValue cpa_destructor_pure(const CpaValue& init);
CpaValue cpa_ctor_def(int with_storage, const CpaValue& storage, const CpaValue& decl,
                      const CpaValue& inits, const CpaValue& body);
CpaValue cpa_ctor_decl(const CpaValue& named, const CpaValue& details);
CpaValue cpa_init_chain_new(const CpaValue& init);
CpaValue cpa_init_chain_add(const CpaValue& list, const CpaValue& init);
CpaValue cpa_mem_init(const char* name, const CpaValue& list);
CpaValue cpa_mem_init_type(const CpaValue& type, const CpaValue& list);
CpaValue cpa_mem_init_template(const CpaValue& token, const CpaValue& args, const CpaValue& list);
CpaValue cpa_mem_init_template_empty(const CpaValue& token, const CpaValue& args);

// Classes, members, enumerations, namespaces and using.
CpaValue cpa_class_key(int key);
CpaValue cpa_class_head_named(const CpaValue& key, const CpaValue& name);
CpaValue cpa_class_head_nested(const CpaValue& key, const CpaValue& member);
CpaValue cpa_class_spec(intptr_t key, const char* name, const CpaValue& bases, const CpaValue& members);
CpaValue cpa_class_spec_done(const CpaValue& spec);
CpaValue cpa_class_used(const CpaValue& spec);
CpaValue cpa_base_list_new(const CpaValue& base);
CpaValue cpa_base_list_add(const CpaValue& list, const CpaValue& base);
CpaValue cpa_base_spec(int is_virtual, intptr_t access, const CpaValue& type);
CpaValue cpa_base_spec_access(intptr_t is_virtual, intptr_t access, const CpaValue& type);
CpaValue cpa_member_append(const CpaValue& seq, const CpaValue& node);
CpaValue cpa_member_done(const CpaValue& node);
CpaValue cpa_access_label(int access);
CpaValue cpa_member_ptr_declarator(const CpaValue& decl);
CpaValue cpa_member_function_def(const CpaValue& decl);
CpaValue cpa_member_decl_node(const CpaValue& decl);
CpaValue cpa_member_nested_tag(const CpaValue& type);
CpaValue cpa_member_access_decl(const CpaValue& member);
CpaValue cpa_member_access_type(const CpaValue& type);
CpaValue cpa_member_tag_decl(const CpaValue& type);
CpaValue cpa_member_error();
CpaValue cpa_member_namespace(const CpaValue& type);
CpaValue cpa_member_none();
CpaValue cpa_member_first(int rule, const CpaValue& spec, const CpaValue& decl, const CpaValue& init,
                          int pops);
CpaValue cpa_member_more(const CpaValue& list, const CpaValue& decl, const CpaValue& init, int pops);
CpaValue cpa_member_parts(int rule, const CpaValue& spec, const CpaValue& ptr, const CpaValue& inner,
                          const CpaValue& init);
CpaValue cpa_member_paren(int rule, const CpaValue& spec, const CpaValue& inner,
                          const CpaValue& suffix, const CpaValue& init);
CpaValue cpa_bitfield(const char* name, const CpaValue& width);
CpaValue cpa_enum_spec(const char* name, const CpaValue& list);
CpaValue cpa_enum_qualified(const CpaValue& type, const CpaValue& list, int with_body);
CpaValue cpa_enumerator_list_new(const CpaValue& e);
CpaValue cpa_enumerator_list_add(const CpaValue& list, const CpaValue& e);
CpaValue cpa_enumerator(const CpaValue& name, const CpaValue& value);
CpaValue cpa_namespace_head(const char* name, CxxTypeDesc* existing);
CpaValue cpa_namespace_def(const CpaValue& head, const CpaValue& members);
CpaValue cpa_namespace_alias(const CpaValue& name, const CpaValue& target);
// Reads the tokens of a using-declaration up to ";" into the look-ahead;
// false when the input ends first (the parse is then abandoned).
bool cpa_using_declaration(int* lookahead, CppanaValue* lookahead_value);
CpaValue cpa_using_directive(const CpaValue& type);

// Templates.
CpaValue cpa_template_kw();
CpaValue cpa_template_param(const CpaValue& list, const CpaValue& param);
CpaValue cpa_template_param_default(const CpaValue& list, const CpaValue& cls, const CpaValue& type);
CpaValue cpa_template_args(const CpaValue& list, const CpaValue& arg);
CpaValue cpa_template_arg_expr(const CpaValue& text);
CpaValue cpa_template_arg_type(const CpaValue& type);
CpaValue cpa_template_arg_placeholder();
CpaValue cpa_template_name_alone(const CpaValue& token);
CpaValue cpa_template_name_args(const CpaValue& token, const CpaValue& args);
CpaValue cpa_class_template_id(const CpaValue& token, const CpaValue& args);
CpaValue cpa_class_template_ref(const CpaValue& key, const CpaValue& id);
CpaValue cpa_class_specialisation(int rule, const CpaValue& key, const CpaValue& id,
                                  const CpaValue& bases, const CpaValue& members);
CpaValue cpa_tpl_juxtapose(const CpaValue& a, const CpaValue& b);
CpaValue cpa_tpl_class_item(const CpaValue& key, const CpaValue& name);
CpaValue cpa_tpl_prefix_item(int kind, const CpaValue& operand);
CpaValue cpa_tpl_slot_item(int kind);
CpaValue cpa_tpl_nested_header(const CpaValue& params);
CpaValue cpa_tpl_pointer_item(const CpaValue& ptr, const CpaValue& operand);
CpaValue cpa_tpl_name_item(const CpaValue& name);
CpaValue cpa_tpl_qualify(const CpaValue& a, const CpaValue& b);
CpaValue cpa_tpl_drop_params(const CpaValue& a, const CpaValue& params);
CpaValue cpa_tpl_type_item(const CpaValue& token);
CpaValue cpa_tpl_id_item(const CpaValue& token, const CpaValue& args);
CpaValue cpa_tpl_type_text_item(int kind, const CpaValue& type);
CpaValue cpa_tpl_storage_item(const CpaValue& word);
CpaValue cpa_tpl_bound_item(const CpaValue& previous);
CpaValue cpa_tpl_init_item(const CpaValue& init);
CpaValue cpa_template_decl(int rule, const CpaValue& params, const CpaValue& tree, const CpaValue& tail);
CpaValue cpa_template_error();
CpaValue cpa_explicit_class_instance(int rule, intptr_t key, const CpaValue& token,
                                     const CpaValue& args);
CpaValue cpa_explicit_function_instance(const CpaValue& spec, const CpaValue& decl);
CpaValue cpa_instance_declarator(const CpaValue& token, const CpaValue& suffix, int is_operator);

// The state the actions share, reset and saved around nested parses.
void cppana_actions_reset();
void* cppana_actions_save();
void cppana_actions_restore(void* saved);
