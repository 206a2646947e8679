/* The grammar of single C/C++ expressions of the test scripts: values,
 * value lists with associations, slices, casts, sizeof and new, type ids
 * written as text. Constant operations fold while the tree is built;
 * assignments, increments and comma lists are refused. Every action is one
 * call into cxxexpr_actions.cpp. */

%code requires {
#include "analysis/cxx/cxxexpr_actions.h"
}

%code top {
/* At most 600 entries on the parse stacks. */
#define YYINITDEPTH 40
#define YYMAXDEPTH 600
}

%code {
static void CPP_exp_error(const char* message)
{
  cxx_expr_syntax_error(message);
}
}

%define api.pure full
%define api.prefix {CPP_exp_}
%define api.token.prefix {EXP_}
%define api.value.type {CxxExprNode}
%start expr_input
/* The shift wins in each of these (the longest expression, a type id before an expression). */
%expect 26

%token IDENTIFIER TYPE_NAME TEMPLATE_NAME MODIFIER_WORD
%token STRING_LITERAL CHAR_LITERAL DECIMAL_LITERAL OCTAL_LITERAL HEX_LITERAL FLOAT_LITERAL
%token BINARY_LITERAL HEX_H_LITERAL TEMPLATE_OPEN TEMPLATE_CLOSE
%token KW_ASM KW_AUTO KW_BOOL KW_BREAK KW_CASE KW_CATCH KW_CHAR KW_CLASS KW_CONST KW_CONST_CAST
%token KW_CONTINUE KW_DEFAULT KW_DELETE KW_DO KW_DOUBLE KW_DYNAMIC_CAST KW_ELSE KW_ENUM
%token KW_EXPLICIT KW_EXPORT KW_EXTERN KW_FALSE KW_FLOAT KW_FOR KW_FRIEND KW_GOTO KW_IF KW_INLINE
%token KW_INT KW_LONG KW_MUTABLE KW_NAMESPACE KW_NEW KW_OPERATOR KW_OVERLOAD KW_PRIVATE
%token KW_PROTECTED KW_PUBLIC KW_REGISTER KW_REINTERPRET_CAST KW_RETURN KW_SHORT KW_SIGNED
%token KW_SIZEOF KW_STATIC KW_STATIC_CAST KW_STRUCT KW_SWITCH KW_TEMPLATE KW_THIS KW_THROW KW_TRUE
%token KW_TRY KW_TYPEDEF KW_TYPEID KW_TYPENAME KW_UNION KW_UNSIGNED KW_USING KW_VIRTUAL KW_VOID
%token KW_VOLATILE KW_WHILE KW_WCHAR_T
%token ARROWSTAR SHL_ASSIGN SHR_ASSIGN ELLIPSIS DOTSTAR SCOPE ARROW INCR DECR SHL SHR LE GE EQ NE
%token ANDAND OROR MUL_ASSIGN DIV_ASSIGN MOD_ASSIGN ADD_ASSIGN SUB_ASSIGN AND_ASSIGN XOR_ASSIGN
%token OR_ASSIGN DARROW DOTDOT

%destructor { cea_release($$); } <>

%%

expr_input: %empty { cea_accept_empty(); $$ = cxx_expr_node(CXX_EXPR_EMPTY); }
  | top_expression { cea_accept($1); $$ = cxx_expr_node(CXX_EXPR_EMPTY); } ;

top_expression: initialiser
  | top_expression ',' assignment_expr { $$ = cea_refuse("SOUSEXPRE", $1, &$3); } ;

initialiser: assignment_expr
  | '{' init_list '}' { $$ = $2; }
  | '[' init_list ']' { $$ = $2; } ;

init_list: init_item { $$ = cea_list_first($1); }
  | init_list ',' init_item { $$ = cea_list_append($1, $3); } ;

init_item: %empty { $$ = cxx_expr_node(CXX_EXPR_EMPTY); }
  | initialiser
  | conditional_expr DARROW initialiser { $$ = cea_assoc($1, nullptr, $3); }
  | conditional_expr DOTDOT conditional_expr DARROW initialiser { $$ = cea_assoc($1, &$3, $5); } ;

expression: assignment_expr
  | expression ',' assignment_expr { $$ = cea_refuse("SOUSEXPRE", $1, &$3); } ;

assignment_expr: conditional_expr
  | unary_expr assign_op assignment_expr { $$ = cea_refuse("AFFECTATI", $1, &$3); }
  | '[' conditional_expr DOTDOT conditional_expr ']' { $$ = cea_refuse_range($2, &$4); }
  | '[' conditional_expr DOTDOT ']' { $$ = cea_refuse_range($2, nullptr); }
  | '[' DOTDOT conditional_expr ']' { $$ = cea_refuse_range($3, nullptr); } ;

assign_op: '=' { $$ = cea_text("="); } | MUL_ASSIGN { $$ = cea_text("*="); }
  | DIV_ASSIGN { $$ = cea_text("/="); } | MOD_ASSIGN { $$ = cea_text("%="); }
  | ADD_ASSIGN { $$ = cea_text("+="); } | SUB_ASSIGN { $$ = cea_text("-="); }
  | SHL_ASSIGN { $$ = cea_text("<<="); } | SHR_ASSIGN { $$ = cea_text(">>="); }
  | AND_ASSIGN { $$ = cea_text("&="); } | XOR_ASSIGN { $$ = cea_text("^="); }
  | OR_ASSIGN { $$ = cea_text("|="); } ;

conditional_expr: logical_or_expr
  | logical_or_expr '?' logical_or_expr ':' conditional_expr { $$ = cea_conditional($1, $3, $5); } ;

logical_or_expr: logical_and_expr
  | logical_or_expr OROR logical_and_expr { $$ = cea_binary(CXX_BOP_OROR, $1, $3); } ;
logical_and_expr: or_expr
  | logical_and_expr ANDAND or_expr { $$ = cea_binary(CXX_BOP_ANDAND, $1, $3); } ;
or_expr: xor_expr
  | or_expr '|' xor_expr { $$ = cea_binary(CXX_BOP_OR, $1, $3); } ;
xor_expr: and_expr
  | xor_expr '^' and_expr { $$ = cea_binary(CXX_BOP_XOR, $1, $3); } ;
and_expr: equality_expr
  | and_expr '&' equality_expr { $$ = cea_binary(CXX_BOP_AND, $1, $3); } ;
equality_expr: relational_expr
  | equality_expr EQ relational_expr { $$ = cea_binary(CXX_BOP_EQ, $1, $3); }
  | equality_expr NE relational_expr { $$ = cea_binary(CXX_BOP_NE, $1, $3); } ;
relational_expr: shift_expr
  | relational_expr '<' shift_expr { $$ = cea_binary(CXX_BOP_LT, $1, $3); }
  | relational_expr '>' shift_expr { $$ = cea_binary(CXX_BOP_GT, $1, $3); }
  | relational_expr LE shift_expr { $$ = cea_binary(CXX_BOP_LE, $1, $3); }
  | relational_expr GE shift_expr { $$ = cea_binary(CXX_BOP_GE, $1, $3); } ;
shift_expr: additive_expr
  | shift_expr SHL additive_expr { $$ = cea_binary(CXX_BOP_SHL, $1, $3); }
  | shift_expr SHR additive_expr { $$ = cea_binary(CXX_BOP_SHR, $1, $3); } ;
additive_expr: multiplicative_expr
  | additive_expr '+' multiplicative_expr { $$ = cea_binary(CXX_BOP_ADD, $1, $3); }
  | additive_expr '-' multiplicative_expr { $$ = cea_binary(CXX_BOP_SUB, $1, $3); } ;
multiplicative_expr: pm_expr
  | multiplicative_expr '*' pm_expr { $$ = cea_binary(CXX_BOP_MUL, $1, $3); }
  | multiplicative_expr '/' pm_expr { $$ = cea_binary(CXX_BOP_DIV, $1, $3); }
  | multiplicative_expr '%' pm_expr { $$ = cea_binary(CXX_BOP_MOD, $1, $3); } ;
pm_expr: delete_expr
  | pm_expr DOTSTAR delete_expr { $$ = cea_member_pointer($1, $3, 0); }
  | pm_expr ARROWSTAR delete_expr { $$ = cea_member_pointer($1, $3, 1); } ;

delete_expr: cast_expr
  | delete_keyword delete_expr { $$ = cea_drop2($1, $2); }
  | delete_keyword '[' expression ']' delete_expr { $$ = cea_drop3($1, $3, $5); }
  | delete_keyword '[' ']' delete_expr { $$ = cea_drop2($1, $4); } ;
delete_keyword: KW_DELETE | SCOPE KW_DELETE ;

cast_expr: unary_expr
  | '(' type_id ')' cast_expr { $$ = cea_cast($2, $4); } ;

unary_expr: postfix_expr
  | INCR unary_expr { $$ = cea_refuse("POSTINCRE", $2, nullptr); }
  | DECR unary_expr { $$ = cea_refuse("POSTDECRE", $2, nullptr); }
  | '&' cast_expr { $$ = cea_wrap(CXX_EXPR_ADDRESS, $2); }
  | '*' cast_expr { $$ = cea_wrap(CXX_EXPR_DEREF, $2); }
  | '-' cast_expr { $$ = cea_unary(CXX_UOP_MINUS, $2); }
  | '~' cast_expr { $$ = cea_unary(CXX_UOP_COMPLEMENT, $2); }
  | '!' cast_expr { $$ = cea_unary(CXX_UOP_NOT, $2); }
  | '+' cast_expr { $$ = $2; }
  | KW_SIZEOF unary_expr { $$ = cea_sizeof_expr($2); }
  | KW_SIZEOF '(' type_id ')' { $$ = cea_sizeof_type($3); }
  | new_expr ;

postfix_expr: primary_expr
  | postfix_expr '[' expression ']' { $$ = cea_index($1, $3); }
  | postfix_expr '[' expression DOTDOT expression ']' { $$ = cea_slice($1, $3, $5); }
  | postfix_expr '(' ')' { $$ = cea_call($1, nullptr); }
  | postfix_expr '(' argument_list ')' { $$ = cea_call($1, &$3); }
  | postfix_expr '.' member_id { $$ = cea_member($1, $3, 0); }
  | postfix_expr ARROW member_id { $$ = cea_member($1, $3, 1); }
  | postfix_expr INCR { $$ = cea_refuse("POSTINCRE", $1, nullptr); }
  | postfix_expr DECR { $$ = cea_refuse("POSTDECRE", $1, nullptr); }
  | type_name '(' ')' { $$ = cea_construct($1, nullptr); }
  | type_name '(' argument_list ')' { $$ = cea_construct($1, &$3); }
  | basic_type_word '(' assignment_expr ')' { $$ = cea_cast($1, $3); } ;

argument_list: assignment_expr { $$ = cea_args_first($1); }
  | argument_list ',' assignment_expr { $$ = cea_args_append($1, $3); } ;

member_id: type_name | id_expr ;

primary_expr: SCOPE member_name { $$ = cea_wrap(CXX_EXPR_GLOBAL, $2); }
  | SCOPE operator_function_id { $$ = cea_wrap(CXX_EXPR_GLOBAL, $2); }
  | KW_THIS { $$ = cxx_expr_node(CXX_EXPR_THIS); }
  | id_expr
  | literal
  | string_literal
  | '(' expression ')' { $$ = cea_parenthesis($2); }
  | '(' error ')' { $$ = cxx_expr_node(CXX_EXPR_INVALID); } ;

literal: FLOAT_LITERAL | DECIMAL_LITERAL | OCTAL_LITERAL | HEX_LITERAL | CHAR_LITERAL
  | HEX_H_LITERAL | BINARY_LITERAL
  | KW_TRUE { $$ = cea_text("true"); }
  | KW_FALSE { $$ = cea_text("false"); }
  | KW_TYPEID '(' typeid_text ')' { $$ = cea_typeid($3); } ;

typeid_text: %empty { $$ = cea_raw_text(")", &yychar, EXP_CPP_EXP_EMPTY, 1); } ;
array_bound_text: %empty { $$ = cea_raw_text("]", &yychar, EXP_CPP_EXP_EMPTY, 0); } ;
param_text: %empty { $$ = cea_raw_text(")", &yychar, EXP_CPP_EXP_EMPTY, 0); } ;
class_body_text: %empty { $$ = cea_raw_text("}", &yychar, EXP_CPP_EXP_EMPTY, 0); } ;

string_literal: STRING_LITERAL
  | string_literal STRING_LITERAL { $$ = cea_string_join($1, $2); } ;

id_expr: IDENTIFIER | operator_function_id | qualified_id ;

qualified_id: type_name SCOPE member_name { $$ = cea_qualified($1, $3); }
  | type_name SCOPE operator_function_id { $$ = cea_qualified($1, $3); }
  | type_name SCOPE qualified_id { $$ = cea_qualified($1, $3); }
  | type_name SCOPE '~' TYPE_NAME { $$ = cea_refuse("CONSTRUCT", $1, nullptr); }
  | KW_TYPENAME SCOPE qualified_id { $$ = $3; }
  | KW_TYPENAME qualified_id { $$ = $2; } ;

member_name: IDENTIFIER | type_name ;

type_name: TYPE_NAME
  | TYPE_NAME TEMPLATE_OPEN template_args TEMPLATE_CLOSE { $$ = cea_template_id($1, $3); } ;

template_args: template_arg
  | template_args ',' template_arg { $$ = cea_join_texts($1, ", ", $3); } ;

template_arg: assignment_expr { $$ = cea_as_text($1); }
  | type_id ;

operator_function_id: KW_OPERATOR overloadable_op { $$ = cea_operator_name($2, nullptr); }
  | KW_OPERATOR conv_type conv_ptr_seq { $$ = cea_operator_name($2, &$3); }
  | KW_OPERATOR cv_seq conv_ptr_seq { $$ = cea_operator_name($2, &$3); } ;

overloadable_op: '+' { $$ = cea_text("+"); } | '-' { $$ = cea_text("-"); }
  | '*' { $$ = cea_text("*"); } | '/' { $$ = cea_text("/"); } | '%' { $$ = cea_text("%"); }
  | '^' { $$ = cea_text("^"); } | '&' { $$ = cea_text("&"); } | '|' { $$ = cea_text("|"); }
  | '~' { $$ = cea_text("~"); } | '!' { $$ = cea_text("!"); } | '<' { $$ = cea_text("<"); }
  | '>' { $$ = cea_text(">"); } | SHL { $$ = cea_text("<<"); } | SHR { $$ = cea_text(">>"); }
  | ANDAND { $$ = cea_text("&&"); } | OROR { $$ = cea_text("||"); }
  | ARROW { $$ = cea_text("->"); } | ARROWSTAR { $$ = cea_text("->*"); }
  | '.' { $$ = cea_text("."); } | DOTSTAR { $$ = cea_text(".*"); }
  | INCR { $$ = cea_text("++"); } | DECR { $$ = cea_text("--"); }
  | LE { $$ = cea_text("<="); } | GE { $$ = cea_text(">="); }
  | EQ { $$ = cea_text("=="); } | NE { $$ = cea_text("!="); } | ',' { $$ = cea_text(","); }
  | KW_NEW { $$ = cea_text("new"); } | KW_DELETE { $$ = cea_text("delete"); }
  | assign_op
  | '(' ')' { $$ = cea_text("()"); }
  | '[' ']' { $$ = cea_text("[]"); } ;

conv_type: compound_type_spec | basic_type_word | type_name ;
conv_ptr_seq: %empty { $$ = cxx_expr_node(CXX_EXPR_EMPTY); }
  | ptr_cv conv_ptr_seq { $$ = cea_join_or_first($1, $2); }
  | ptr_operator conv_ptr_seq { $$ = cea_join_or_first($1, $2); } ;

new_expr: new_keyword '(' type_id ')' new_initialiser { $$ = cea_new_typed($1, nullptr, $3, $5); }
  | new_keyword '(' argument_list ')' '(' type_id ')' new_initialiser { $$ = cea_new_typed($1, &$3, $6, $8); }
  | new_keyword new_type_id { $$ = cea_new_finish($1, nullptr, $2); }
  | new_keyword '(' argument_list ')' new_type_id { $$ = cea_new_finish($1, &$3, $5); } ;
new_keyword: KW_NEW { $$ = cea_text("new"); }
  | SCOPE KW_NEW { $$ = cea_text("::new"); } ;

new_type_id: cv_seq new_declarator new_initialiser { $$ = cea_new_type($1, $2, $3); }
  | conv_type new_declarator new_initialiser { $$ = cea_new_type($1, $2, $3); } ;
new_declarator: %empty { $$ = cxx_expr_node(CXX_EXPR_EMPTY); }
  | new_array_dims
  | ptr_operator new_declarator { $$ = cea_join_or_first($1, $2); }
  | ptr_cv new_declarator { $$ = cea_join_or_first($1, $2); } ;
new_array_dims: '[' ']' { $$ = cea_text("[]"); }
  | '[' expression ']' { $$ = cea_bracketed(nullptr, $2); }
  | new_array_dims '[' expression ']' { $$ = cea_bracketed(&$1, $3); } ;
new_initialiser: %empty { $$ = cxx_expr_node(CXX_EXPR_EMPTY); }
  | '(' ')' { $$ = cea_args_first_empty(); }
  | '(' argument_list ')' { $$ = $2; } ;

type_id: compound_type_spec | basic_type_word | type_name | cv_seq
  | compound_type_spec abstract_declarator { $$ = cea_join($1, $2); }
  | basic_type_word abstract_declarator { $$ = cea_join($1, $2); }
  | type_name abstract_declarator { $$ = cea_join($1, $2); }
  | cv_seq abstract_declarator { $$ = cea_join($1, $2); } ;

basic_type_word: KW_VOID { $$ = cea_text("void"); } | KW_CHAR { $$ = cea_text("char"); }
  | KW_WCHAR_T { $$ = cea_text("wchar_t"); } | KW_SHORT { $$ = cea_text("short"); }
  | KW_BOOL { $$ = cea_text("bool"); } | KW_INT { $$ = cea_text("int"); }
  | KW_LONG { $$ = cea_text("long"); } | KW_FLOAT { $$ = cea_text("float"); }
  | KW_DOUBLE { $$ = cea_text("double"); } | KW_SIGNED { $$ = cea_text("signed"); }
  | KW_UNSIGNED { $$ = cea_text("unsigned"); } | MODIFIER_WORD ;

cv_seq: cv_qualifier | cv_seq cv_qualifier { $$ = cea_join($1, $2); } ;
cv_qualifier: KW_CONST { $$ = cea_text("const"); } | KW_VOLATILE { $$ = cea_text("volatile"); } ;

compound_type_spec: basic_spec_seq | compound_spec | named_spec_cv ;
basic_spec_seq: basic_type_word basic_type_word { $$ = cea_join($1, $2); }
  | basic_type_word cv_qualifier { $$ = cea_join($1, $2); }
  | cv_seq basic_type_word { $$ = cea_join($1, $2); }
  | basic_spec_seq cv_qualifier { $$ = cea_join($1, $2); }
  | basic_spec_seq basic_type_word { $$ = cea_join($1, $2); } ;
compound_spec: class_or_enum_spec
  | cv_seq class_or_enum_spec { $$ = cea_join($1, $2); }
  | compound_spec cv_qualifier { $$ = cea_join($1, $2); } ;
named_spec_cv: type_name cv_qualifier { $$ = cea_join($1, $2); }
  | cv_seq type_name { $$ = cea_join($1, $2); }
  | named_spec_cv cv_qualifier { $$ = cea_join($1, $2); } ;

abstract_declarator: ptr_abstract_declarator | paren_abstract_declarator
  | suffix_abstract_declarator ;
ptr_abstract_declarator: ptr_operator | ptr_cv
  | ptr_operator abstract_declarator { $$ = cea_join($1, $2); }
  | ptr_cv abstract_declarator { $$ = cea_join($1, $2); } ;
paren_abstract_declarator: '(' ptr_abstract_declarator ')' { $$ = cea_paren_text($2, nullptr); }
  | '(' paren_abstract_declarator ')' { $$ = cea_paren_text($2, nullptr); }
  | '(' suffix_abstract_declarator ')' { $$ = cea_paren_text($2, nullptr); }
  | '(' ptr_abstract_declarator ')' suffix_abstract_declarator { $$ = cea_paren_text($2, &$4); } ;
suffix_abstract_declarator: array_abstract_declarator | function_abstract_declarator ;
array_abstract_declarator: '[' array_bound_text ']' { $$ = cea_wrap_text(nullptr, "[", $2, "]"); }
  | array_abstract_declarator '[' array_bound_text ']' { $$ = cea_wrap_text(&$1, "[", $3, "]"); } ;
function_abstract_declarator: '(' param_text ')' opt_cv_seq { $$ = cea_function_text($2, $4); } ;
ptr_operator: '*' { $$ = cea_text("*"); } | '&' { $$ = cea_text("&"); } ;
ptr_cv: ptr_operator cv_seq { $$ = cea_join($1, $2); }
  | type_name SCOPE '*' opt_cv_seq { $$ = cea_member_pointer_text($1, $4); } ;
opt_cv_seq: %empty { $$ = cxx_expr_node(CXX_EXPR_EMPTY); } | cv_seq ;

class_or_enum_spec: class_spec | enum_spec ;
class_spec: class_key opt_base_clause '{' class_body_text '}' { $$ = cea_class_text($1, nullptr, $2, &$4); }
  | class_key member_name opt_base_clause '{' class_body_text '}' { $$ = cea_class_text($1, &$2, $3, &$5); }
  | class_key member_name { $$ = cea_class_text($1, &$2, cxx_expr_node(CXX_EXPR_EMPTY), nullptr); } ;
class_key: KW_STRUCT { $$ = cea_text("struct"); } | KW_UNION { $$ = cea_text("union"); }
  | KW_CLASS { $$ = cea_text("class"); } ;
opt_base_clause: %empty { $$ = cxx_expr_node(CXX_EXPR_EMPTY); }
  | ':' base_list { $$ = cea_prefix_text(":", $2); } ;
base_list: base_spec | base_list ',' base_spec { $$ = cea_join_texts($1, ",", $3); } ;
base_spec: type_name
  | KW_VIRTUAL opt_access type_name { $$ = cea_join3(cea_text("virtual"), $2, $3); }
  | access_word opt_virtual type_name { $$ = cea_join3($1, $2, $3); } ;
opt_access: %empty { $$ = cxx_expr_node(CXX_EXPR_EMPTY); } | access_word ;
access_word: KW_PUBLIC { $$ = cea_text("public"); } | KW_PRIVATE { $$ = cea_text("private"); }
  | KW_PROTECTED { $$ = cea_text("protected"); } ;
opt_virtual: %empty { $$ = cxx_expr_node(CXX_EXPR_EMPTY); } | KW_VIRTUAL { $$ = cea_text("virtual"); } ;
enum_spec: KW_ENUM '{' class_body_text '}' { $$ = cea_enum_text(nullptr, &$3); }
  | KW_ENUM member_name '{' class_body_text '}' { $$ = cea_enum_text(&$2, &$4); }
  | KW_ENUM member_name { $$ = cea_enum_text(&$2, nullptr); } ;

%%
