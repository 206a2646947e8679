// Actions of the C grammar (cgram.y): each builds a piece of the syntax tree
// or keeps the declaration and scope bookkeeping.
#pragma once

#include "instrument/c/tree.h"

#include <cstddef>

using V = TokenValue;

// Declarator flags carried in TokenValue::flags of declarators.
enum : uint32_t {
  DECL_POINTER = 0x1,
  DECL_FUNCTION_SUFFIX = 0x2,
  DECL_FUNCTION_TYPE = 0x4,
};

// The anachronisms the grammar accepts with a warning.
enum GramAnachronism { GRAM_ANACHRONISM_LABEL, GRAM_ANACHRONISM_CASE, GRAM_ANACHRONISM_DEFAULT, GRAM_ANACHRONISM_QUESTION };

int gram_run();
// The parser's grown stacks: allocated and freed through these, so that a
// run ending in the middle of the parse leaves none behind once the run
// state is put back. gram_stack_blocks() tells how many are live.
void* gram_stack_alloc(std::size_t size);
void gram_stack_free(void* block);
std::size_t gram_stack_blocks();
int gram_lex(V* value);
void gram_syntax_error(const char* message);
void gram_arm(GramAnachronism which);
void gram_disarm();

void gram_translation_unit(V* items);
V gram_items_append(V* list, V* item);
V gram_list_append(V* list, V* item);
V gram_file_declaration(V* declaration);
V gram_file_error();
void gram_discard(V* value);

V gram_function_head(V* specs, V* declarator);
V gram_function_definition(V* head, V* body);
V gram_old_function_definition(V* head, V* body);

V gram_declaration_without_declarator(V* specs);
V gram_declaration(V* list, V* semicolon);
V gram_first_init_declarator(V* specs, V* declarator, V* init, bool typed);
V gram_next_init_declarator(V* list, V* declarator, V* init);
V gram_initializer(V* assign, V* init);

V gram_storage(V* token, int storage);
V gram_keyword_node(V* token, int kind);
V gram_no_node(V* token);
V gram_type_name_node(V* token);
V gram_specs_join(V* list, V* item);
V gram_tag(V* keyword, V* name);
void gram_struct_open();
void gram_struct_close();
void gram_enum_open();
void gram_enum_close();
void gram_enumerator(V* name, V* value);

V gram_declared_name(V* token, int kind);
V gram_paren_name(V* paren, V* inner);
V gram_pointer_declarator(V* star, V* qualifiers, V* inner);
V gram_suffixed_declarator(V* name, V* suffix);
V gram_paren_declarator(V* paren, V* inner, V* suffix);
V gram_old_declarator(V* name);
V gram_function_suffix();
V gram_array_suffix(V* previous, V* bracket, V* size, V* close);
void gram_param_typedef_name(V* specs, V* name, V* suffix);
V gram_abstract_pointer(V* star, V* qualifiers, V* inner);
V gram_abstract_paren(V* paren, V* inner, V* suffix);
V gram_type_desc(V* specs, V* abstract);

V gram_brace_init(V* brace, V* list, V* close);

void gram_block_open();
V gram_block(V* brace, V* items, V* close);
V gram_asm(V* token, V* semicolon);
V gram_label(V* name, V* colon, V* statement);
V gram_case(V* keyword, V* expr, V* ellipsis, V* colon, V* statement);
V gram_case_range(V* keyword, V* low, V* ellipsis, V* high, V* colon, V* statement);
V gram_default(V* keyword, V* colon, V* statement);
V gram_expression_statement(V* expr, V* semicolon);
V gram_if(V* keyword, V* cond, V* then, V* else_keyword, V* else_statement);
V gram_switch(V* keyword, V* expr, V* close, V* body);
V gram_while(V* keyword, V* cond, V* body);
V gram_do(V* keyword, V* body, V* cond, V* semicolon);
V gram_for(V* keyword, V* init, V* cond, V* step, V* body);
void gram_for_open();
V gram_for_declaration(V* keyword, V* declaration, V* cond, V* step, V* body);
V gram_goto(V* keyword, V* name, V* semicolon);
V gram_goto_computed(V* keyword, V* star, V* expr, V* semicolon);
V gram_jump(V* keyword, int kind, V* semicolon);
V gram_return(V* keyword, V* expr, V* semicolon);
V gram_try(V* keyword, V* block, V* except, V* finally);
V gram_keyword_unary(V* keyword, int kind, V* operand);

V gram_operator(V* token, int kind);
V gram_binary(V* op, int kind, V* left, V* right);
V gram_unary(V* op, int kind, V* operand);
V gram_postfix(V* op, int kind, V* operand);
V gram_question(V* cond, V* question, V* then, V* colon, V* otherwise);
V gram_cast(V* paren, V* type, V* close, V* operand);
V gram_sizeof_type(V* keyword, V* type, V* close);
V gram_subscript(V* array, V* bracket, V* index, V* close);
V gram_call(V* callee, V* paren, V* args, V* close);
V gram_member(V* op, int kind, V* object, V* member);
V gram_primary_identifier(V* token);
V gram_paren(V* paren, V* inner, V* close);
V gram_leaf(V* token, int kind);
V gram_empty_constant(V* token);
V gram_string_concat(V* list, V* literal);
