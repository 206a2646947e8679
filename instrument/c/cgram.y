/* C grammar of the instrumentor: C90 with the C99 additions embedded
   compilers accept, GNU forms, Microsoft structured exception handling and
   inline assembler, old-style function definitions and implicit int. Every
   action is one call into grammar.cpp, which builds the tree and keeps the
   typedef scopes. */
%require "3.8"
%define api.pure full
%define api.prefix {cgram_}
%define api.value.type {TokenValue}
%define api.token.prefix {TOK_}
%expect 2

%code top {
/* The stacks start with room for 150 entries and grow while memory lasts.
   Grown stacks come from grammar.cpp, which frees one a run left behind
   when it ended in the middle of the parse. */
#include <cstddef>
void* gram_stack_alloc(std::size_t size);
void gram_stack_free(void* block);
#define YYINITDEPTH 150
#define YYMAXDEPTH 100000000
#define YYMALLOC gram_stack_alloc
#define YYFREE gram_stack_free
}

%code requires {
#include "instrument/c/tree.h"
}

%code {
#include "instrument/c/grammar.h"
static int cgram_lex(TokenValue* value) { return gram_lex(value); }
static void cgram_error(const char* message) { gram_syntax_error(message); }
}

%token AUTO 257 DOUBLE 258 INT 259 STRUCT 260 BREAK 261 ELSE 262 LONG 263 SWITCH 264 CASE 265
%token ENUM 266 REGISTER 267 TYPEDEF 268 CHAR 269 EXTERN 270 RETURN 271 UNION 272 CONST 273
%token FLOAT 274 SHORT 275 UNSIGNED 276 CONTINUE 277 FOR 278 SIGNED 279 VOID 280 DEFAULT 281
%token GOTO 282 SIZEOF 283 VOLATILE 284 DO 285 IF 286 STATIC 287 WHILE 288
%token IDENTIFIER 289 STRING_LITERAL 290 FLOAT_CONSTANT 291 DEC_CONSTANT 292 CHAR_CONSTANT 293
%token OCT_CONSTANT 294 HEX_CONSTANT 295 TYPE_NAME 296
%token PTR_OP 297 "->" POST_INC 298 "++" POST_DEC 299 "--" LEFT_OP 300 "<<" RIGHT_OP 301 ">>"
%token LE_OP 302 "<=" GE_OP 303 ">=" EQ_OP 304 "==" NE_OP 305 "!=" AND_OP 306 "&&" OR_OP 307 "||"
%token ELLIPSIS 308 "..." MUL_ASSIGN 309 "*=" DIV_ASSIGN 310 "/=" MOD_ASSIGN 311 "%="
%token ADD_ASSIGN 312 "+=" SUB_ASSIGN 313 "-=" LEFT_ASSIGN 314 "<<=" RIGHT_ASSIGN 315 ">>="
%token AND_ASSIGN 316 "&=" XOR_ASSIGN 317 "^=" OR_ASSIGN 318 "|="
%token NOT 319 "!" QUESTION 320 "?" DOT 321 "." AMP 322 "&" TILDE 323 "~" ASSIGN 324 "="
%token LT 325 "<" GT 326 ">" PLUS 327 "+" MINUS 328 "-" STAR 329 "*" SLASH 330 "/"
%token SEMICOLON 331 ";" COMMA 332 "," COLON 333 ":" PAREN 334 "(" RPAREN 335 ")"
%token BRACKET 336 "[" RBRACKET 337 "]" BLOCK 338 "{" RBRACE 339 "}"
%token PERCENT 340 "%" CARET 341 "^" BAR 342 "|"
%token EXTRA_QUALIFIER 343 TRY 344 EXCEPT 345 FINALLY 346 LEAVE 347 BIN_CONSTANT 348
%token EMPTY 367 ASM_BLOCK 368

/* Binary operators, loosest first. */
%left "||"
%left "&&"
%left "|"
%left "^"
%left "&"
%left "==" "!="
%left "<" ">" "<=" ">="
%left "<<" ">>"
%left "+" "-"
%left "*" "/" "%"

%start file

%%

/* ---------------- file level ---------------- */

file
  : external_items                              { gram_translation_unit(&$1); }
  ;

external_items
  : %empty                                      { $$ = V{}; }
  | external_items external_item                { $$ = gram_items_append(&$1, &$2); }
  ;

external_item
  : function_definition
  | declaration                                 { $$ = gram_file_declaration(&$1); }
  | bare_declarator_list ";"                    { $$ = gram_file_declaration(&$1); }
  | EMPTY                                       { $$ = V{}; }
  | ";"                                         { $$ = V{}; }
  | error                                       { $$ = gram_file_error(); }
  ;

function_definition
  : function_head compound_statement            { $$ = gram_function_definition(&$1, &$2); }
  | old_function_head kr_declarations kr_ellipsis compound_statement
                                                { $$ = gram_old_function_definition(&$1, &$4); }
  ;

function_head
  : typed_specs tdeclarator                     { $$ = gram_function_head(&$1, &$2); }
  | untyped_specs declarator                    { $$ = gram_function_head(&$1, &$2); }
  | declarator                                  { $$ = gram_function_head(nullptr, &$1); }
  ;

old_function_head
  : typed_specs old_tdeclarator                 { $$ = gram_function_head(&$1, &$2); }
  | untyped_specs old_declarator                { $$ = gram_function_head(&$1, &$2); }
  | old_declarator                              { $$ = gram_function_head(nullptr, &$1); }
  ;

kr_declarations
  : %empty                                      { $$ = V{}; }
  | kr_declarations declaration                 { gram_discard(&$2); $$ = V{}; }
  ;

kr_ellipsis
  : %empty
  | "..."
  ;

/* ---------------- declarations ---------------- */

declaration
  : tag_specs ";"                               { $$ = gram_declaration_without_declarator(&$1); }
  | tag_specs_ws ";"                            { $$ = gram_declaration_without_declarator(&$1); }
  | typed_declarator_list ";"                   { $$ = gram_declaration(&$1, &$2); }
  | untyped_declarator_list ";"                 { $$ = gram_declaration(&$1, &$2); }
  ;

typed_declarator_list
  : typed_specs tdeclarator init_part           { $$ = gram_first_init_declarator(&$1, &$2, &$3, true); }
  | typed_declarator_list "," tdeclarator init_part
                                                { $$ = gram_next_init_declarator(&$1, &$3, &$4); }
  ;

untyped_declarator_list
  : untyped_specs declarator init_part          { $$ = gram_first_init_declarator(&$1, &$2, &$3, false); }
  | untyped_declarator_list "," declarator init_part
                                                { $$ = gram_next_init_declarator(&$1, &$3, &$4); }
  ;

/* Old C: at file scope a declaration may have no specifier at all (implicit int). */
bare_declarator_list
  : declarator init_part                        { $$ = gram_first_init_declarator(nullptr, &$1, &$2, false); }
  | bare_declarator_list "," declarator init_part
                                                { $$ = gram_next_init_declarator(&$1, &$3, &$4); }
  ;

init_part
  : %empty                                      { $$ = V{}; }
  | "=" initializer                             { $$ = gram_initializer(&$1, &$2); }
  | EMPTY                                       { $$ = V{}; }
  ;

/* Specifier lists: with a type (basic, tag or typedef name) or without one,
   with or without a storage class. Storage classes leave no node. */

storage_class
  : TYPEDEF                                     { $$ = gram_storage(&$1, TYPEDEF); }
  | EXTERN                                      { $$ = gram_storage(&$1, EXTERN); }
  | STATIC                                      { $$ = gram_storage(&$1, STATIC); }
  | AUTO                                        { $$ = gram_storage(&$1, AUTO); }
  | REGISTER                                    { $$ = gram_storage(&$1, REGISTER); }
  ;

qualifier
  : CONST                                       { $$ = gram_keyword_node(&$1, CONST); }
  | VOLATILE                                    { $$ = gram_keyword_node(&$1, VOLATILE); }
  | EXTRA_QUALIFIER                             { $$ = gram_no_node(&$1); }
  ;

basic_type
  : VOID                                        { $$ = gram_keyword_node(&$1, VOID); }
  | CHAR                                        { $$ = gram_keyword_node(&$1, CHAR); }
  | SHORT                                       { $$ = gram_keyword_node(&$1, SHORT); }
  | INT                                         { $$ = gram_keyword_node(&$1, INT); }
  | LONG                                        { $$ = gram_keyword_node(&$1, LONG); }
  | FLOAT                                       { $$ = gram_keyword_node(&$1, FLOAT); }
  | DOUBLE                                      { $$ = gram_keyword_node(&$1, DOUBLE); }
  | SIGNED                                      { $$ = gram_keyword_node(&$1, SIGNED); }
  | UNSIGNED                                    { $$ = gram_keyword_node(&$1, UNSIGNED); }
  ;

qualifier_list
  : qualifier
  | qualifier_list qualifier                    { $$ = gram_specs_join(&$1, &$2); }
  ;

qualifier_list_opt
  : %empty                                      { $$ = V{}; }
  | qualifier_list
  ;

storage_specs
  : storage_class
  | qualifier_list storage_class                { $$ = gram_specs_join(&$1, &$2); }
  | storage_specs storage_class                 { $$ = gram_specs_join(&$1, &$2); }
  | storage_specs qualifier                     { $$ = gram_specs_join(&$1, &$2); }
  ;

untyped_specs
  : storage_specs
  | qualifier_list
  ;

basic_specs
  : basic_type
  | qualifier_list basic_type                   { $$ = gram_specs_join(&$1, &$2); }
  | basic_specs basic_type                      { $$ = gram_specs_join(&$1, &$2); }
  | basic_specs qualifier                       { $$ = gram_specs_join(&$1, &$2); }
  ;

basic_specs_ws
  : storage_specs basic_type                    { $$ = gram_specs_join(&$1, &$2); }
  | basic_specs storage_class                   { $$ = gram_specs_join(&$1, &$2); }
  | basic_specs_ws basic_type                   { $$ = gram_specs_join(&$1, &$2); }
  | basic_specs_ws qualifier                    { $$ = gram_specs_join(&$1, &$2); }
  | basic_specs_ws storage_class                { $$ = gram_specs_join(&$1, &$2); }
  ;

tag_specs
  : tag_specifier
  | qualifier_list tag_specifier                { $$ = gram_specs_join(&$1, &$2); }
  | tag_specs qualifier                         { $$ = gram_specs_join(&$1, &$2); }
  ;

tag_specs_ws
  : storage_specs tag_specifier                 { $$ = gram_specs_join(&$1, &$2); }
  | tag_specs storage_class                     { $$ = gram_specs_join(&$1, &$2); }
  | tag_specs_ws qualifier                      { $$ = gram_specs_join(&$1, &$2); }
  | tag_specs_ws storage_class                  { $$ = gram_specs_join(&$1, &$2); }
  ;

typedef_head
  : TYPE_NAME                                   { $$ = gram_type_name_node(&$1); }
  | TYPE_NAME basic_type                        { $$ = gram_type_name_node(&$1); gram_discard(&$2); }
  ;

typedef_specs
  : typedef_head
  | qualifier_list typedef_head                 { $$ = gram_specs_join(&$1, &$2); }
  | typedef_specs qualifier                     { $$ = gram_specs_join(&$1, &$2); }
  ;

typedef_specs_ws
  : storage_specs typedef_head                  { $$ = gram_specs_join(&$1, &$2); }
  | typedef_specs storage_class                 { $$ = gram_specs_join(&$1, &$2); }
  | typedef_specs_ws qualifier                  { $$ = gram_specs_join(&$1, &$2); }
  | typedef_specs_ws storage_class              { $$ = gram_specs_join(&$1, &$2); }
  ;

/* Specifier lists that hold a type, with or without a storage class. */
typed_specs
  : basic_specs
  | basic_specs_ws
  | tag_specs
  | tag_specs_ws
  | typedef_specs
  | typedef_specs_ws
  ;

/* The same without a storage class (members, type names). */
plain_typed_specs
  : basic_specs
  | tag_specs
  | typedef_specs
  ;

tag_specifier
  : struct_or_union "{" struct_open member_list "}"
                                                { gram_struct_close(); $$ = gram_tag(&$1, nullptr); }
  | struct_or_union any_name "{" struct_open member_list "}"
                                                { gram_struct_close(); $$ = gram_tag(&$1, &$2); }
  | struct_or_union any_name                    { $$ = gram_tag(&$1, &$2); }
  | enum_specifier                              { $$ = V{}; }
  ;

struct_open
  : %empty                                      { gram_struct_open(); }
  ;

struct_or_union
  : STRUCT                                      { $$ = gram_keyword_node(&$1, STRUCT); }
  | UNION                                       { $$ = gram_keyword_node(&$1, UNION); }
  ;

member_list
  : %empty
  | member_list member_declaration
  ;

member_declaration
  : tag_specs ";"                               { gram_discard(&$1); }
  | plain_typed_specs member_declarators ";"    { gram_discard(&$1); }
  | qualifier_list untyped_member_declarators ";" { gram_discard(&$1); }
  | ";"
  ;

member_declarators
  : member_declarator
  | member_declarators "," member_declarator
  ;

member_declarator
  : tdeclarator                                 { gram_discard(&$1); }
  | tdeclarator ":" constant_expr               { gram_discard(&$1); gram_discard(&$3); }
  | ":" constant_expr                           { gram_discard(&$2); }
  ;

untyped_member_declarators
  : untyped_member_declarator
  | untyped_member_declarators "," untyped_member_declarator
  ;

untyped_member_declarator
  : declarator                                  { gram_discard(&$1); }
  | declarator ":" constant_expr                { gram_discard(&$1); gram_discard(&$3); }
  | ":" constant_expr                           { gram_discard(&$2); }
  ;

enum_specifier
  : ENUM "{" enum_open enumerators comma_opt "}"            { gram_enum_close(); }
  | ENUM any_name "{" enum_open enumerators comma_opt "}"   { gram_enum_close(); gram_discard(&$2); }
  | ENUM any_name                                           { gram_discard(&$2); }
  ;

enum_open
  : %empty                                      { gram_enum_open(); }
  ;

enumerators
  : enumerator
  | enumerators "," enumerator
  ;

enumerator
  : any_name                                    { gram_enumerator(&$1, nullptr); }
  | any_name "=" constant_expr                  { gram_enumerator(&$1, &$3); }
  ;

comma_opt
  : %empty
  | ","
  ;

/* ---------------- declarators ---------------- */

/* Declarators whose name is an identifier. */
declarator
  : "*" qualifier_list_opt declarator           { $$ = gram_pointer_declarator(&$1, &$2, &$3); }
  | direct_name
  | direct_name suffix                          { $$ = gram_suffixed_declarator(&$1, &$2); }
  | "(" pointer_declarator ")"                  { $$ = gram_paren_declarator(&$1, &$2, nullptr); }
  | "(" pointer_declarator ")" suffix           { $$ = gram_paren_declarator(&$1, &$2, &$4); }
  ;

pointer_declarator
  : "*" qualifier_list_opt declarator           { $$ = gram_pointer_declarator(&$1, &$2, &$3); }
  ;

direct_name
  : IDENTIFIER                                  { $$ = gram_declared_name(&$1, IDENTIFIER); }
  | "(" direct_name ")"                         { $$ = gram_paren_name(&$1, &$2); }
  ;

/* Declarators whose name may also be a typedef name, redeclared. */
tdeclarator
  : "*" qualifier_list_opt tdeclarator          { $$ = gram_pointer_declarator(&$1, &$2, &$3); }
  | tdirect_name
  | tdirect_name suffix                         { $$ = gram_suffixed_declarator(&$1, &$2); }
  | "(" tpointer_declarator ")"                 { $$ = gram_paren_declarator(&$1, &$2, nullptr); }
  | "(" tpointer_declarator ")" suffix          { $$ = gram_paren_declarator(&$1, &$2, &$4); }
  ;

tpointer_declarator
  : "*" qualifier_list_opt tdeclarator          { $$ = gram_pointer_declarator(&$1, &$2, &$3); }
  ;

tdirect_name
  : IDENTIFIER                                  { $$ = gram_declared_name(&$1, IDENTIFIER); }
  | TYPE_NAME                                   { $$ = gram_declared_name(&$1, TYPE_NAME); }
  | "(" tdirect_name ")"                        { $$ = gram_paren_name(&$1, &$2); }
  ;

old_declarator
  : direct_name "(" identifier_list ")"         { $$ = gram_old_declarator(&$1); }
  | "(" old_declarator ")"                      { $$ = gram_paren_name(&$1, &$2); }
  | "(" old_declarator ")" suffix               { $$ = gram_suffixed_declarator(&$2, &$4); }
  | "*" qualifier_list_opt old_declarator       { $$ = gram_pointer_declarator(&$1, &$2, &$3); }
  ;

old_tdeclarator
  : tdirect_name "(" identifier_list ")"        { $$ = gram_old_declarator(&$1); }
  | "(" old_tdeclarator ")"                     { $$ = gram_paren_name(&$1, &$2); }
  | "(" old_tdeclarator ")" suffix              { $$ = gram_suffixed_declarator(&$2, &$4); }
  | "*" qualifier_list_opt old_tdeclarator      { $$ = gram_pointer_declarator(&$1, &$2, &$3); }
  ;

identifier_list
  : IDENTIFIER
  | identifier_list "," IDENTIFIER
  ;

suffix
  : array_suffixes
  | "(" ")"                                     { $$ = gram_function_suffix(); }
  | "(" parameter_type_list ")"                 { $$ = gram_function_suffix(); }
  ;

array_suffixes
  : "[" array_size "]"                          { $$ = gram_array_suffix(nullptr, &$1, &$2, &$3); }
  | array_suffixes "[" array_size "]"           { $$ = gram_array_suffix(&$1, &$2, &$3, &$4); }
  ;

array_size
  : %empty                                      { $$ = V{}; }
  | qualifier_list                              { gram_discard(&$1); $$ = V{}; }
  | assignment_expr
  | qualifier_list assignment_expr              { gram_discard(&$1); $$ = $2; }
  | STATIC qualifier_list_opt assignment_expr   { gram_discard(&$2); $$ = $3; }
  | qualifier_list STATIC assignment_expr       { gram_discard(&$1); $$ = $3; }
  | "*"                                         { $$ = gram_keyword_node(&$1, STAR); }
  | qualifier_list "*"                          { gram_discard(&$1); $$ = gram_keyword_node(&$2, STAR); }
  ;

parameter_type_list
  : parameter_list
  | parameter_list "," "..."
  ;

parameter_list
  : parameter_declaration
  | parameter_list "," parameter_declaration
  ;

parameter_declaration
  : typed_specs                                 { gram_discard(&$1); }
  | typed_specs declarator                      { gram_discard(&$1); gram_discard(&$2); }
  | typed_specs abstract_declarator             { gram_discard(&$1); gram_discard(&$2); }
  | typed_specs TYPE_NAME                       { gram_param_typedef_name(&$1, &$2, nullptr); }
  | typed_specs TYPE_NAME suffix                { gram_param_typedef_name(&$1, &$2, &$3); }
  | untyped_specs                               { gram_discard(&$1); }
  | untyped_specs declarator                    { gram_discard(&$1); gram_discard(&$2); }
  | untyped_specs abstract_declarator           { gram_discard(&$1); gram_discard(&$2); }
  ;

abstract_declarator
  : "*" qualifier_list_opt                      { $$ = gram_abstract_pointer(&$1, &$2, nullptr); }
  | "*" qualifier_list_opt abstract_declarator  { $$ = gram_abstract_pointer(&$1, &$2, &$3); }
  | "(" abstract_declarator ")"                 { $$ = gram_abstract_paren(&$1, &$2, nullptr); }
  | "(" abstract_declarator ")" suffix          { $$ = gram_abstract_paren(&$1, &$2, &$4); }
  | suffix
  ;

type_name
  : plain_typed_specs                           { $$ = gram_type_desc(&$1, nullptr); }
  | plain_typed_specs abstract_declarator       { $$ = gram_type_desc(&$1, &$2); }
  | qualifier_list                              { $$ = gram_type_desc(&$1, nullptr); }
  | qualifier_list abstract_declarator          { $$ = gram_type_desc(&$1, &$2); }
  ;

/* ---------------- initializers ---------------- */

initializer
  : assignment_expr
  | brace_initializer
  | any_name ":" initializer                    { gram_discard(&$1); $$ = $3; }
  ;

brace_initializer
  : "{" initializer_list comma_opt "}"          { $$ = gram_brace_init(&$1, &$2, &$4); }
  | "{" "}"                                     { $$ = gram_brace_init(&$1, nullptr, &$2); }
  ;

initializer_list
  : designation initializer                     { $$ = $2; }
  | initializer
  | initializer_list "," designation initializer { $$ = gram_list_append(&$1, &$4); }
  | initializer_list "," initializer            { $$ = gram_list_append(&$1, &$3); }
  ;

designation
  : designators "="
  ;

designators
  : designator
  | designators designator
  ;

designator
  : "[" assignment_expr "]"                     { gram_discard(&$2); }
  | "." any_name                                { gram_discard(&$2); }
  ;

/* ---------------- statements ---------------- */

compound_statement
  : "{" block_open block_items "}"              { $$ = gram_block(&$1, &$3, &$4); }
  ;

block_open
  : %empty                                      { gram_block_open(); }
  ;

block_items
  : %empty                                      { $$ = V{}; }
  | block_items declaration                     { $$ = gram_items_append(&$1, &$2); }
  | block_items statement                       { $$ = gram_items_append(&$1, &$2); }
  ;

statement
  : labeled_statement
  | compound_statement
  | expression_statement
  | selection_statement
  | iteration_statement
  | jump_statement
  | try_statement
  | ASM_BLOCK                                   { $$ = gram_asm(&$1, nullptr); }
  | ASM_BLOCK ";"                               { $$ = gram_asm(&$1, &$2); }
  ;

labeled_statement
  : any_name ":" statement                      { $$ = gram_label(&$1, &$2, &$3); }
  | any_name ":" arm_label error                { $$ = gram_label(&$1, &$2, nullptr); yyerrok; gram_disarm(); }
  | CASE constant_expr ":" statement            { $$ = gram_case(&$1, &$2, nullptr, &$3, &$4); }
  | CASE constant_expr ":" arm_case error       { $$ = gram_case(&$1, &$2, nullptr, &$3, nullptr); yyerrok; gram_disarm(); }
  | CASE constant_expr "..." constant_expr ":" statement
                                                { $$ = gram_case_range(&$1, &$2, &$3, &$4, &$5, &$6); }
  | CASE constant_expr "..." constant_expr ":" arm_case error
                                                { $$ = gram_case_range(&$1, &$2, &$3, &$4, &$5, nullptr); yyerrok; gram_disarm(); }
  | DEFAULT ":" statement                       { $$ = gram_default(&$1, &$2, &$3); }
  | DEFAULT ":" arm_default error               { $$ = gram_default(&$1, &$2, nullptr); yyerrok; gram_disarm(); }
  ;

arm_label   : %empty  { gram_arm(GRAM_ANACHRONISM_LABEL); } ;
arm_case    : %empty  { gram_arm(GRAM_ANACHRONISM_CASE); } ;
arm_default : %empty  { gram_arm(GRAM_ANACHRONISM_DEFAULT); } ;

expression_statement
  : ";"                                         { $$ = gram_expression_statement(nullptr, &$1); }
  | expression ";"                              { $$ = gram_expression_statement(&$1, &$2); }
  ;

selection_statement
  : IF "(" expression ")" statement             { $$ = gram_if(&$1, &$3, &$5, nullptr, nullptr); }
  | IF "(" expression ")" statement ELSE statement
                                                { $$ = gram_if(&$1, &$3, &$5, &$6, &$7); }
  | SWITCH "(" expression ")" statement         { $$ = gram_switch(&$1, &$3, &$4, &$5); }
  ;

iteration_statement
  : WHILE "(" expression ")" statement          { $$ = gram_while(&$1, &$3, &$5); }
  | DO statement WHILE "(" expression ")" ";"   { $$ = gram_do(&$1, &$2, &$5, &$7); }
  | FOR "(" expression_opt ";" expression_opt ";" expression_opt ")" statement
                                                { $$ = gram_for(&$1, &$3, &$5, &$7, &$9); }
  | FOR "(" for_open declaration expression_opt ";" expression_opt ")" statement
                                                { $$ = gram_for_declaration(&$1, &$4, &$5, &$7, &$9); }
  ;

for_open
  : %empty                                      { gram_for_open(); }
  ;

expression_opt
  : %empty                                      { $$ = V{}; }
  | expression
  ;

jump_statement
  : GOTO any_name ";"                           { $$ = gram_goto(&$1, &$2, &$3); }
  | GOTO "*" cast_expr ";"                      { $$ = gram_goto_computed(&$1, &$2, &$3, &$4); }
  | CONTINUE ";"                                { $$ = gram_jump(&$1, CONTINUE, &$2); }
  | BREAK ";"                                   { $$ = gram_jump(&$1, BREAK, &$2); }
  | LEAVE ";"                                   { $$ = gram_jump(&$1, CONTINUE, &$2); }
  | RETURN ";"                                  { $$ = gram_return(&$1, nullptr, &$2); }
  | RETURN expression ";"                       { $$ = gram_return(&$1, &$2, &$3); }
  ;

try_statement
  : TRY compound_statement except_clause        { $$ = gram_try(&$1, &$2, &$3, nullptr); }
  | TRY compound_statement finally_clause       { $$ = gram_try(&$1, &$2, nullptr, &$3); }
  | TRY compound_statement except_clause finally_clause
                                                { $$ = gram_try(&$1, &$2, &$3, &$4); }
  ;

except_clause
  : EXCEPT compound_statement                   { $$ = gram_keyword_unary(&$1, EXCEPT, &$2); }
  ;

finally_clause
  : FINALLY compound_statement                  { $$ = gram_keyword_unary(&$1, FINALLY, &$2); }
  ;

/* ---------------- expressions ---------------- */

expression
  : assignment_expr
  | expression "," assignment_expr              { $$ = gram_binary(&$2, COMMA, &$1, &$3); }
  ;

assignment_expr
  : conditional_expr
  | cast_expr assignment_operator assignment_expr
                                                { $$ = gram_binary(&$2, $2.flags, &$1, &$3); }
  ;

assignment_operator
  : "="                                         { $$ = gram_operator(&$1, ASSIGN); }
  | "*="                                        { $$ = gram_operator(&$1, MUL_ASSIGN); }
  | "/="                                        { $$ = gram_operator(&$1, DIV_ASSIGN); }
  | "%="                                        { $$ = gram_operator(&$1, MOD_ASSIGN); }
  | "+="                                        { $$ = gram_operator(&$1, ADD_ASSIGN); }
  | "-="                                        { $$ = gram_operator(&$1, SUB_ASSIGN); }
  | "<<="                                       { $$ = gram_operator(&$1, LEFT_ASSIGN); }
  | ">>="                                       { $$ = gram_operator(&$1, RIGHT_ASSIGN); }
  | "&="                                        { $$ = gram_operator(&$1, AND_ASSIGN); }
  | "^="                                        { $$ = gram_operator(&$1, XOR_ASSIGN); }
  | "|="                                        { $$ = gram_operator(&$1, OR_ASSIGN); }
  | "..."                                       { $$ = gram_operator(&$1, ELLIPSIS); }
  ;

conditional_expr
  : binary_expr
  | binary_expr "?" expression ":" conditional_expr
                                                { $$ = gram_question(&$1, &$2, &$3, &$4, &$5); }
  | binary_expr "?" arm_question error ":" conditional_expr
                                                { $$ = gram_question(&$1, &$2, nullptr, &$5, &$6); yyerrok; gram_disarm(); }
  ;

arm_question : %empty  { gram_arm(GRAM_ANACHRONISM_QUESTION); } ;

constant_expr
  : conditional_expr
  ;

/* The binary operators, one level of the grammar: their precedence and
   left associativity come from the declarations at the top, so an operand
   reaches its operator in one reduction instead of one per level. */
binary_expr
  : cast_expr
  | binary_expr "||" binary_expr                { $$ = gram_binary(&$2, OR_OP, &$1, &$3); }
  | binary_expr "&&" binary_expr                { $$ = gram_binary(&$2, AND_OP, &$1, &$3); }
  | binary_expr "|" binary_expr                 { $$ = gram_binary(&$2, BAR, &$1, &$3); }
  | binary_expr "^" binary_expr                 { $$ = gram_binary(&$2, CARET, &$1, &$3); }
  | binary_expr "&" binary_expr                 { $$ = gram_binary(&$2, AMP, &$1, &$3); }
  | binary_expr "==" binary_expr                { $$ = gram_binary(&$2, EQ_OP, &$1, &$3); }
  | binary_expr "!=" binary_expr                { $$ = gram_binary(&$2, NE_OP, &$1, &$3); }
  | binary_expr "<" binary_expr                 { $$ = gram_binary(&$2, LT, &$1, &$3); }
  | binary_expr ">" binary_expr                 { $$ = gram_binary(&$2, GT, &$1, &$3); }
  | binary_expr "<=" binary_expr                { $$ = gram_binary(&$2, LE_OP, &$1, &$3); }
  | binary_expr ">=" binary_expr                { $$ = gram_binary(&$2, GE_OP, &$1, &$3); }
  | binary_expr "<<" binary_expr                { $$ = gram_binary(&$2, LEFT_OP, &$1, &$3); }
  | binary_expr ">>" binary_expr                { $$ = gram_binary(&$2, RIGHT_OP, &$1, &$3); }
  | binary_expr "+" binary_expr                 { $$ = gram_binary(&$2, PLUS, &$1, &$3); }
  | binary_expr "-" binary_expr                 { $$ = gram_binary(&$2, MINUS, &$1, &$3); }
  | binary_expr "*" binary_expr                 { $$ = gram_binary(&$2, STAR, &$1, &$3); }
  | binary_expr "/" binary_expr                 { $$ = gram_binary(&$2, SLASH, &$1, &$3); }
  | binary_expr "%" binary_expr                 { $$ = gram_binary(&$2, PERCENT, &$1, &$3); }
  ;

cast_expr
  : unary_expr
  | "(" type_name ")" cast_expr                 { $$ = gram_cast(&$1, &$2, &$3, &$4); }
  ;

unary_expr
  : postfix_expr
  | "++" cast_expr                              { $$ = gram_unary(&$1, PRE_INC, &$2); }
  | "--" cast_expr                              { $$ = gram_unary(&$1, PRE_DEC, &$2); }
  | "&" cast_expr                               { $$ = gram_unary(&$1, AMP, &$2); }
  | "*" cast_expr                               { $$ = gram_unary(&$1, STAR, &$2); }
  | "+" cast_expr                               { $$ = gram_unary(&$1, PLUS, &$2); }
  | "-" cast_expr                               { $$ = gram_unary(&$1, MINUS, &$2); }
  | "~" cast_expr                               { $$ = gram_unary(&$1, TILDE, &$2); }
  | "!" cast_expr                               { $$ = gram_unary(&$1, NOT, &$2); }
  | SIZEOF unary_expr                           { $$ = gram_unary(&$1, SIZEOF, &$2); }
  | SIZEOF "(" type_name ")"                    { $$ = gram_sizeof_type(&$1, &$3, &$4); }
  | SIZEOF "(" type_name "," argument_list ")"  { gram_discard(&$5); $$ = gram_sizeof_type(&$1, &$3, &$6); }
  ;

/* The primary expressions stand here themselves: one reduction less for
   every operand. */
postfix_expr
  : IDENTIFIER                                  { $$ = gram_primary_identifier(&$1); }
  | constant
  | string_list
  | "(" compound_statement ")"                  { $$ = $2; }
  | "(" expression ")"                          { $$ = gram_paren(&$1, &$2, &$3); }
  | "&&" any_name                               { $$ = $2; }
  | postfix_expr "[" expression "]"             { $$ = gram_subscript(&$1, &$2, &$3, &$4); }
  | postfix_expr "(" ")"                        { $$ = gram_call(&$1, &$2, nullptr, &$3); }
  | postfix_expr "(" argument_list ")"          { $$ = gram_call(&$1, &$2, &$3, &$4); }
  | postfix_expr "." any_name                   { $$ = gram_member(&$2, DOT, &$1, &$3); }
  | postfix_expr "." constant                   { $$ = gram_member(&$2, DOT, &$1, &$3); }
  | postfix_expr constant                       { $$ = gram_member(&$2, DOT, &$1, &$2); }
  | postfix_expr "->" any_name                  { $$ = gram_member(&$2, PTR_OP, &$1, &$3); }
  | postfix_expr "++"                           { $$ = gram_postfix(&$2, POST_INC, &$1); }
  | postfix_expr "--"                           { $$ = gram_postfix(&$2, POST_DEC, &$1); }
  | "(" type_name ")" brace_initializer         { $$ = gram_cast(&$1, &$2, &$3, &$4); }
  ;

argument_list
  : assignment_expr
  | argument_list "," assignment_expr           { $$ = gram_list_append(&$1, &$3); }
  ;

constant
  : FLOAT_CONSTANT                              { $$ = gram_leaf(&$1, FLOAT_CONSTANT); }
  | DEC_CONSTANT                                { $$ = gram_leaf(&$1, DEC_CONSTANT); }
  | OCT_CONSTANT                                { $$ = gram_leaf(&$1, OCT_CONSTANT); }
  | BIN_CONSTANT                                { $$ = gram_leaf(&$1, BIN_CONSTANT); }
  | HEX_CONSTANT                                { $$ = gram_leaf(&$1, HEX_CONSTANT); }
  | CHAR_CONSTANT                               { $$ = gram_leaf(&$1, CHAR_CONSTANT); }
  | EMPTY                                       { $$ = gram_empty_constant(&$1); }
  ;

string_list
  : STRING_LITERAL                              { $$ = gram_leaf(&$1, STRING_LITERAL); }
  | string_list STRING_LITERAL                  { $$ = gram_string_concat(&$1, &$2); }
  ;

any_name
  : IDENTIFIER                                  { $$ = gram_leaf(&$1, IDENTIFIER); }
  | TYPE_NAME                                   { $$ = gram_leaf(&$1, TYPE_NAME); }
  ;

%%

int gram_run() {
  return cgram_parse();
}
