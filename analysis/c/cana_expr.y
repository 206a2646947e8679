/* Grammar of test values: C expressions and brace initialisers with the
   designations ("index => value", "low..high => value", "others => value")
   and sub-array ranges of the test scripts. Constant operands are folded
   as rules are reduced. */
%code requires {
#include "analysis/c/cana_expr_grammar.h"
}
%code {
int cana_expr_yylex(CANA_EXPR_YYSTYPE* value);
void cana_expr_yyerror(const char* message) { cana_expr_error(message); }
#define YYMAXDEPTH 600
#define YYINITDEPTH 600
}
%define api.prefix {cana_expr_yy}
%define api.pure full
%define parse.error simple

%union {
  CanaExprNode* node;
}

%token <node> IDENTIFIER 257 CONSTANT 258 STRING_LITERAL 259 SIZEOF 260 TYPE_NAME 261 ALIGNOF 305
%token PTR_OP 262 INC_OP 263 DEC_OP 264 LEFT_OP 265 RIGHT_OP 266 LE_OP 267 GE_OP 268 EQ_OP 269 NE_OP 270
%token AND_OP 271 OR_OP 272 MUL_ASSIGN 273 DIV_ASSIGN 274 MOD_ASSIGN 275 ADD_ASSIGN 276 SUB_ASSIGN 277
%token AND_ASSIGN 278 XOR_ASSIGN 279 OR_ASSIGN 280 ASSIGN 281 AMP 282 BAR 283 STAR 284 SLASH 285
%token PERCENT 286 PLUS 287 BANG 288 TILDE 289 MINUS 290 CARET 291 LESS 292 GREATER 293 RANGE 294
%token DESIGNATE 295

%type <node> initialiser list element assignment expression conditional logical_or logical_and
%type <node> inclusive_or exclusive_or and equality relational shift additive multiplicative cast unary
%type <node> postfix arguments primary strings

%destructor { cana_expr_free(&$$); } <node>

%expect 1

%%

value
  : %empty { ex_result(cana_expr_new(CANA_EXPR_EMPTY)); }
  | initialiser { ex_result($1); }
  ;

initialiser
  : assignment { $$ = $1; }
  | '{' list '}' { $$ = $2; }
  | '[' list ']' { $$ = $2; }
  ;

list
  : element { $$ = ex_list($1); }
  | list ',' element { $$ = ex_list_append($1, $3); }
  ;

element
  : %empty { $$ = cana_expr_new(CANA_EXPR_EMPTY); }
  | initialiser { $$ = $1; }
  | conditional DESIGNATE initialiser { $$ = ex_designated($1, nullptr, $3); }
  | conditional RANGE conditional DESIGNATE initialiser { $$ = ex_designated($1, $3, $5); }
  ;

assignment
  : conditional { $$ = $1; }
  | cast assignment_operator assignment { $$ = ex_reject("AFFECTATI", $1, $3); }
  | '[' primary RANGE primary ']' { $$ = ex_bracket_range($2, $4); }
  | '[' primary RANGE ']' { $$ = ex_bracket_range($2, nullptr); }
  | '[' RANGE primary ']' { $$ = ex_bracket_range(nullptr, $3); }
  ;

assignment_operator
  : ASSIGN | MUL_ASSIGN | DIV_ASSIGN | MOD_ASSIGN | ADD_ASSIGN | SUB_ASSIGN | AND_ASSIGN | XOR_ASSIGN | OR_ASSIGN
  ;

expression
  : assignment { $$ = $1; }
  | expression ',' assignment { $$ = ex_reject("SOUSEXPRE", $1, $3); }
  ;

conditional
  : logical_or { $$ = $1; }
  | logical_or '?' logical_or ':' conditional { $$ = ex_conditional($1, $3, $5); }
  ;

logical_or
  : logical_and { $$ = $1; }
  | logical_or OR_OP logical_and { $$ = ex_binary(CANA_OP_OR, $1, $3); }
  ;

logical_and
  : inclusive_or { $$ = $1; }
  | logical_and AND_OP inclusive_or { $$ = ex_binary(CANA_OP_AND, $1, $3); }
  ;

inclusive_or
  : exclusive_or { $$ = $1; }
  | inclusive_or BAR exclusive_or { $$ = ex_binary(CANA_OP_BITOR, $1, $3); }
  ;

exclusive_or
  : and { $$ = $1; }
  | exclusive_or CARET and { $$ = ex_binary(CANA_OP_XOR, $1, $3); }
  ;

and
  : equality { $$ = $1; }
  | and AMP equality { $$ = ex_binary(CANA_OP_BITAND, $1, $3); }
  ;

equality
  : relational { $$ = $1; }
  | equality EQ_OP relational { $$ = ex_binary(CANA_OP_EQ, $1, $3); }
  | equality NE_OP relational { $$ = ex_binary(CANA_OP_NE, $1, $3); }
  ;

relational
  : shift { $$ = $1; }
  | relational LESS shift { $$ = ex_binary(CANA_OP_LT, $1, $3); }
  | relational GREATER shift { $$ = ex_binary(CANA_OP_GT, $1, $3); }
  | relational LE_OP shift { $$ = ex_binary(CANA_OP_LE, $1, $3); }
  | relational GE_OP shift { $$ = ex_binary(CANA_OP_GE, $1, $3); }
  ;

shift
  : additive { $$ = $1; }
  | shift LEFT_OP additive { $$ = ex_binary(CANA_OP_SHL, $1, $3); }
  | shift RIGHT_OP additive { $$ = ex_binary(CANA_OP_SHR, $1, $3); }
  ;

additive
  : multiplicative { $$ = $1; }
  | additive PLUS multiplicative { $$ = ex_binary(CANA_OP_ADD, $1, $3); }
  | additive MINUS multiplicative { $$ = ex_binary(CANA_OP_SUB, $1, $3); }
  ;

multiplicative
  : cast { $$ = $1; }
  | multiplicative STAR cast { $$ = ex_binary(CANA_OP_MUL, $1, $3); }
  | multiplicative SLASH cast { $$ = ex_binary(CANA_OP_DIV, $1, $3); }
  | multiplicative PERCENT cast { $$ = ex_binary(CANA_OP_MOD, $1, $3); }
  ;

cast
  : unary { $$ = $1; }
  | '(' TYPE_NAME ')' cast { $$ = ex_cast($2, $4); }
  ;

unary
  : postfix { $$ = $1; }
  | INC_OP unary { $$ = ex_reject("POSTINCRE", $2, nullptr); }
  | DEC_OP unary { $$ = ex_reject("POSTDECRE", $2, nullptr); }
  | AMP cast { $$ = ex_wrap(CANA_EXPR_ADDRESS, $2); }
  | STAR cast { $$ = ex_wrap(CANA_EXPR_DEREF, $2); }
  | PLUS cast { $$ = $2; }
  | MINUS cast { $$ = ex_unary(CANA_OP_NEG, $2); }
  | TILDE cast { $$ = ex_unary(CANA_OP_COMPL, $2); }
  | BANG cast { $$ = ex_unary(CANA_OP_NOT, $2); }
  | SIZEOF unary { $$ = ex_sizeof($2); cana_expr_free(&$1); }
  | SIZEOF '(' TYPE_NAME ')' { $$ = ex_sizeof_type($1, $3); }
  | ALIGNOF unary { $$ = ex_unary_node(CANA_OP_ALIGNOF, $2); cana_expr_free(&$1); }
  ;

postfix
  : primary { $$ = $1; }
  | postfix '[' expression ']' { $$ = ex_pair(CANA_EXPR_INDEX, $1, $3); }
  | postfix '[' expression RANGE expression ']' { $$ = ex_slice($1, $3, $5); }
  | postfix '(' ')' { $$ = ex_call($1, nullptr); }
  | postfix '(' arguments ')' { $$ = ex_call($1, $3); }
  | postfix '.' IDENTIFIER { $$ = ex_member($1, $3, 0); }
  | postfix PTR_OP IDENTIFIER { $$ = ex_member($1, $3, 1); }
  | postfix INC_OP { $$ = ex_reject("POSTINCRE", $1, nullptr); }
  | postfix DEC_OP { $$ = ex_reject("POSTDECRE", $1, nullptr); }
  ;

arguments
  : assignment { $$ = ex_arguments(nullptr, $1); }
  | arguments ',' assignment { $$ = ex_arguments($1, $3); }
  ;

primary
  : IDENTIFIER { $$ = $1; }
  | CONSTANT { $$ = $1; }
  | strings { $$ = $1; }
  | '(' expression ')' { $$ = ex_parenthesised($2); }
  | '(' error ')' { $$ = cana_expr_new(CANA_EXPR_INVALID); }
  ;

strings
  : STRING_LITERAL { $$ = $1; }
  | strings STRING_LITERAL { $$ = ex_strings($1, $2); }
  ;

%%
