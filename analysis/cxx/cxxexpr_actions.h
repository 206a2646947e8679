// The actions of the expression grammar: each builds the value of one rule
// from the values of its symbols (taking over what they own). Private to
// the expression analyser.
#pragma once

#include "analysis/cxx/cxxexpr_internal.h"

using CxxExprValue = CxxExprNode;

// Frees what a value on the parse stack owns (the value itself is not heap memory).
void cea_release(CxxExprNode& v);
// The result of the parse: nothing, or `v`.
void cea_accept_empty();
void cea_accept(CxxExprNode& v);

// A text node (kind 2) holding the unique text of `text`.
CxxExprNode cea_text(const char* text);
// Value lists and associations.
CxxExprNode cea_list_first(CxxExprNode& item);
CxxExprNode cea_list_append(CxxExprNode& list, CxxExprNode& item);
CxxExprNode cea_assoc(CxxExprNode& low, CxxExprNode* high, CxxExprNode& value);
// A refused construct: the warning `code` and an invalid node.
CxxExprNode cea_refuse(const char* code, CxxExprNode& a, CxxExprNode* b);
// A bracketed range used as an expression.
CxxExprNode cea_refuse_range(CxxExprNode& a, CxxExprNode* b);

// Operators (folded when the operands are constants).
CxxExprNode cea_conditional(CxxExprNode& c, CxxExprNode& t, CxxExprNode& f);
CxxExprNode cea_binary(int op, CxxExprNode& l, CxxExprNode& r);
CxxExprNode cea_unary(int op, CxxExprNode& operand);
CxxExprNode cea_member_pointer(CxxExprNode& object, CxxExprNode& member, int arrow);
CxxExprNode cea_cast(CxxExprNode& type, CxxExprNode& operand);
CxxExprNode cea_wrap(int kind, CxxExprNode& operand);
CxxExprNode cea_sizeof_expr(CxxExprNode& operand);
CxxExprNode cea_sizeof_type(CxxExprNode& type);
// Discarded delete expressions: an empty node.
CxxExprNode cea_drop2(CxxExprNode& a, CxxExprNode& b);
CxxExprNode cea_drop3(CxxExprNode& a, CxxExprNode& b, CxxExprNode& c);

// Postfix forms and primaries.
CxxExprNode cea_index(CxxExprNode& base, CxxExprNode& index);
CxxExprNode cea_slice(CxxExprNode& base, CxxExprNode& low, CxxExprNode& high);
CxxExprNode cea_call(CxxExprNode& callee, CxxExprNode* args);
CxxExprNode cea_construct(CxxExprNode& name, CxxExprNode* args);
CxxExprNode cea_member(CxxExprNode& object, CxxExprNode& member, int arrow);
CxxExprNode cea_args_first(CxxExprNode& item);
CxxExprNode cea_args_append(CxxExprNode& list, CxxExprNode& item);
CxxExprNode cea_args_first_empty();
CxxExprNode cea_parenthesis(CxxExprNode& inner);
CxxExprNode cea_string_join(CxxExprNode& a, CxxExprNode& b);
CxxExprNode cea_qualified(CxxExprNode& scope, CxxExprNode& member);
CxxExprNode cea_template_id(CxxExprNode& name, CxxExprNode& args);
CxxExprNode cea_typeid(CxxExprNode& text);
// Raw source text up to `stop` (the look-ahead token, when one was read, is read again).
CxxExprNode cea_raw_text(const char* stop, int* lookahead, int empty_token, int for_typeid);

// Texts of type ids and names.
CxxExprNode cea_as_text(CxxExprNode& v);
CxxExprNode cea_join(CxxExprNode& a, CxxExprNode& b);
CxxExprNode cea_join3(CxxExprNode a, CxxExprNode& b, CxxExprNode& c);
CxxExprNode cea_join_or_first(CxxExprNode& a, CxxExprNode& b);
CxxExprNode cea_join_texts(CxxExprNode& a, const char* separator, CxxExprNode& b);
CxxExprNode cea_operator_name(CxxExprNode& op, CxxExprNode* rest);
CxxExprNode cea_paren_text(CxxExprNode& inner, CxxExprNode* suffix);
CxxExprNode cea_wrap_text(CxxExprNode* before, const char* open, CxxExprNode& inner,
                          const char* close);
CxxExprNode cea_function_text(CxxExprNode& params, CxxExprNode& cv);
CxxExprNode cea_member_pointer_text(CxxExprNode& name, CxxExprNode& cv);
CxxExprNode cea_class_text(CxxExprNode& key, CxxExprNode* name, CxxExprNode base,
                           CxxExprNode* body);
CxxExprNode cea_prefix_text(const char* prefix, CxxExprNode& v);
CxxExprNode cea_enum_text(CxxExprNode* name, CxxExprNode* body);
CxxExprNode cea_bracketed(CxxExprNode* before, CxxExprNode& expr);

// new expressions.
CxxExprNode cea_new_typed(CxxExprNode& keyword, CxxExprNode* placement, CxxExprNode& type,
                          CxxExprNode& init);
CxxExprNode cea_new_finish(CxxExprNode& keyword, CxxExprNode* placement, CxxExprNode& node);
CxxExprNode cea_new_type(CxxExprNode& spec, CxxExprNode& declarator, CxxExprNode& init);
