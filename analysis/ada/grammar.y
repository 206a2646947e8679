/* The grammar of the Ada front end: Ada 95 compilation units, declarative
   parts and expressions, with the loaded-units slots through which the
   units a text needs are parsed in place. Every action is one call into
   the action modules (actions.h). */
%code requires {
#define FE_GRAMMAR_TOKENS
#include "analysis/ada/fe.h"
}
%code {
#include "analysis/ada/actions.h"
#include "analysis/ada/scan.h"
int fe_yylex_value(long depth);
/* The scanner learns the depth of the parser's stack: 500 states above the
   start of the innermost compilation are the limit (fe_yylex_value), so
   that units loaded in the middle of a parse do not count against it. */
#define fe_yylex() fe_yylex_value(long(yyssp - yyss))
void fe_yyerror(const char* message);
#define YYMAXDEPTH 200000
#define YYINITDEPTH 500
}
%define api.prefix {fe_yy}
%define api.value.type {fe_node*}
%define parse.error simple

%token SEL_COMPILATION 257 SEL_BEGIN 258 SEL_DECLAR 259 SEL_EXPR 260 SEL_VAR 261 SEL_STUB 262
%token SEL_STUB_DECLS 263 SEL_SEPARATE_STUB 264 SEL_BEGIN_LINE 265 SEL_CONST 266
%token TICK 271 DOTDOT 272 LTLT 273 BOX 274 LE 275 EXPON 276 NE 277 GTGT 278 GE 279 ASSIGN 280 ARROW 281
%token K_ABORT 282 K_ABS 283 K_ABSTRACT 284 K_ACCEPT 285 K_ACCESS 286 K_ALIASED 287 K_ALL 289 K_AND 290
%token K_ARRAY 291 K_AT 292 K_BEGIN 293 K_BODY 294 K_CASE 295 K_CONSTANT 296 K_DECLARE 297 K_DELAY 298
%token K_DELTA 299 K_DIGITS 300 K_DO 301 K_ELSE 302 K_ELSIF 303 K_END 304 K_ENTRY 305 K_EXCEPTION 306
%token K_EXIT 307 K_FOR 308 K_FUNCTION 309 K_GENERIC 310 K_GOTO 311 K_IF 312 K_IN 313 K_IS 315
%token K_LIMITED 316 K_LOOP 317 K_MOD 318 K_NEW 319 K_NOT 320 K_NULL 321 K_OF 322 K_OR 323 K_OTHERS 324
%token K_OUT 325 K_PACKAGE 326 K_PRAGMA 327 K_PRIVATE 328 K_PROCEDURE 329 K_PROTECTED 330 K_RAISE 331
%token K_RANGE 332 K_RECORD 333 K_REM 334 K_RENAMES 335 K_REQUEUE 336 K_RETURN 337 K_REVERSE 338
%token K_SELECT 339 K_SEPARATE 340 K_SUBTYPE 341 K_TAGGED 342 K_TASK 343 K_TERMINATE 344 K_THEN 345
%token K_TYPE 346 K_UNTIL 347 K_USE 348 K_WHEN 349 K_WHILE 350 K_WITH 351 K_XOR 352
%token K_INTERNAL 367 K_NO 355
%token CHARLIT 353 IDENTIFIER 354 STRING 356 DECNUM 357 BASEDNUM 358 UNIT_BEGIN 359 UNIT_END 360
%token W_INIT 371 W_FROM 372 W_NB_VALUE 373 W_NB_RANDOM 374 W_BOUNDS 375 W_EV 376 W_MIN 377 W_MAX 378
%token EQEQ 379 W_STEP 380 BASED_BOUNDS 382 BOUNDS_NUM 383

%start goal

%%

goal
  : SEL_COMPILATION compilation { fe_parse_result = fe_goal_compilation($2); }
  | SEL_DECLAR declarative_part { fe_parse_result = fe_goal_declarations($2); }
  | SEL_EXPR expression { fe_parse_result = fe_goal_expression($2); }
  | SEL_BEGIN script_context { fe_parse_result = $2; }
  | SEL_BEGIN_LINE begin_line { fe_parse_result = $2; }
  | SEL_CONST identifier '=' expression { fe_parse_result = fe_script_constant($2, $3, $4); }
  | SEL_VAR { fe_var_open(); } var_input { fe_parse_result = fe_var_close($3); }
  ;

/* A tested variable of a script: the variable, an optional display head,
   its initialisation and its expected value in either order, a tolerance.
   The comma rules switch the scanner to script words before the next token
   is read. */
var_input
  : var_head var_init var_switch var_ev var_delta { $$ = fe_var_assemble($1, $2, $4, $5); }
  | var_head var_ev var_switch var_delta_first var_init { $$ = fe_var_assemble($1, $5, $2, $4); }
  | var_head var_ev { $$ = fe_var_assemble($1, nullptr, $2, nullptr); }
  | error { $$ = nullptr; }
  ;

var_switch
  : ',' { fe_scan_script_words(); $$ = $1; }
  ;

var_variable
  : expression ',' { fe_var_variable($1, $2); $$ = nullptr; }
  ;

var_head
  : var_variable { $$ = nullptr; }
  | var_variable identifier ',' { $$ = fe_var_head($2, nullptr, nullptr, $3); }
  | var_variable identifier '#' var_basis ',' { $$ = fe_var_head($2, $4, nullptr, $5); }
  | var_variable identifier '(' name ')' ',' { $$ = fe_var_head($2, nullptr, $4, $6); }
  | var_variable identifier '#' var_basis '(' name ')' ',' { $$ = fe_var_head($2, $4, $6, $8); }
  | var_variable identifier '(' name ')' '#' var_basis ',' { $$ = fe_var_head($2, $7, $4, $8); }
  ;

var_basis
  : identifier
  | DECNUM
  ;

var_init
  : %empty { $$ = nullptr; }
  | W_INIT '=' expression { $$ = fe_var_init($1, 0, nullptr, $3, nullptr, nullptr); }
  | W_INIT EQEQ { $$ = fe_var_init($1, 7, nullptr, nullptr, nullptr, nullptr); }
  | W_INIT EQEQ expression { $$ = fe_var_init($1, 7, nullptr, $3, nullptr, nullptr); }
  | W_INIT K_IN '(' var_list ')' { $$ = fe_var_init($1, 1, nullptr, $4, nullptr, nullptr); }
  | W_INIT '(' name ')' K_IN '(' var_list ')' { $$ = fe_var_init($1, 2, $3, $7, nullptr, nullptr); }
  | W_INIT '(' name ')' K_WITH '(' var_list ')' { $$ = fe_var_init($1, 2, $3, $7, nullptr, nullptr); }
  | W_INIT W_FROM expression identifier expression var_count expression { $$ = fe_var_init($1, 3, $3, $5, $7, $6); }
  | W_INIT W_FROM expression identifier expression var_count var_bounds { $$ = fe_var_init($1, 6, $3, $5, $7, $6); }
  ;

var_count
  : identifier
  | W_STEP
  | W_NB_VALUE
  | W_NB_RANDOM
  | W_BOUNDS
  ;

var_bounds
  : BOUNDS_NUM
  | BASED_BOUNDS
  ;

var_list
  : expression { $$ = fe_var_list(nullptr, nullptr, $1); }
  | var_list ',' expression { $$ = fe_var_list($1, $2, $3); }
  ;

var_ev
  : W_EV '=' expression { $$ = fe_var_ev($1, 0, $3, nullptr); }
  | W_EV ARROW expression { $$ = fe_var_ev($1, 5, $3, nullptr); }
  | W_EV EQEQ { $$ = fe_var_ev($1, 4, nullptr, nullptr); }
  | W_EV EQEQ expression { $$ = fe_var_ev($1, 4, $3, nullptr); }
  | W_EV K_IN '(' var_list ')' { $$ = fe_var_ev($1, 2, $4, nullptr); }
  | W_EV '(' name ')' K_IN '(' var_list ')' { $$ = fe_var_ev($1, 3, $7, $3); }
  | W_EV '(' name ')' K_WITH '(' var_list ')' { $$ = fe_var_ev($1, 3, $7, $3); }
  | W_MIN '=' expression var_minmax W_MAX '=' expression { $$ = fe_var_ev($1, 1, $3, $7); }
  | W_MAX '=' expression var_minmax W_MIN '=' expression { $$ = fe_var_ev($1, 1, $7, $3); }
  ;

var_minmax
  : ',' { fe_var_first_operand(); fe_scan_script_words(); $$ = $1; }
  ;

var_delta
  : %empty { $$ = nullptr; }
  | ',' K_DELTA '=' var_tolerance { $$ = $4; }
  ;

var_delta_first
  : %empty { $$ = nullptr; }
  | K_DELTA '=' var_tolerance ',' { fe_scan_script_words(); $$ = $3; }
  ;

var_tolerance
  : expression { $$ = fe_var_tolerance($1, nullptr); }
  | expression '%' { $$ = fe_var_tolerance($1, $2); }
  ;

/* The header of a test script: the context clauses of the harness, read in
   the program's scope. */
script_context
  : %empty { $$ = nullptr; }
  | script_context with_clause { $$ = $1; }
  | script_context use_clause { $$ = $1; }
  | script_context pragma { $$ = $1; }
  | script_context error ';' { $$ = $1; }
  ;

/* The begin line of a test script: the unit the harness is a separate
   body of (or a generic and its instance), and the test procedure. */
begin_line
  : %empty { $$ = fe_begin_line(nullptr, nullptr, nullptr, false); }
  | dotted_name { $$ = fe_begin_line($1, $1, nullptr, false); }
  | dotted_name ',' identifier { $$ = fe_begin_line($1, $1, $3, false); }
  | K_GENERIC '(' dotted_name ',' dotted_name ')' { $$ = fe_begin_line($3, $5, nullptr, true); }
  | K_GENERIC '(' dotted_name ',' dotted_name ')' ',' identifier { $$ = fe_begin_line($3, $5, $8, true); }
  ;

compilation
  : %empty { $$ = nullptr; }
  | compilation compilation_element { $$ = fe_append($1, $2); }
  ;

loaded_units_opt
  : %empty { $$ = nullptr; }
  | loaded_units_opt UNIT_BEGIN { fe_loaded_begin(); } compilation UNIT_END { $$ = fe_loaded_end($1, $4); }
  ;

compilation_element
  : with_clause { $$ = nullptr; }
  | use_clause { $$ = fe_context_use($1); }
  | pragma { $$ = fe_compilation_pragma($1); }
  | library_item
  | error ';' { $$ = fe_compilation_error(); }
  ;

with_clause : K_WITH with_names ';' loaded_units_opt { $$ = fe_with_clause($1, $2, $3); } ;

with_names
  : with_name
  | with_names ',' loaded_units_opt with_name { $$ = $1 ? $1 : $4; }
  ;

with_name : dotted_name { $$ = fe_with_unit($1); } ;

use_clause
  : K_USE name_list ';' { $$ = fe_use_clause($1, $2, N_USE); }
  | K_USE K_TYPE name_list ';' { $$ = fe_use_clause($1, $3, N_USE_TYPE); }
  ;

name_list
  : name { $$ = fe_wrap_name($1); }
  | name_list ',' name { $$ = fe_append($1, fe_wrap_name($3)); }
  ;

library_item
  : unit_item { $$ = fe_set_unit_param($1, nullptr); }
  | K_PRIVATE unit_item { $$ = fe_set_unit_param($2, $1); }
  | K_INTERNAL unit_item { $$ = fe_internal_unit($2); }
  | separate_head unit_item { $$ = fe_subunit_end($1, $2); }
  ;

separate_head
  : K_SEPARATE '(' separate_parent ')' loaded_units_opt { $$ = fe_subunit_begin($1, $3, $4); }
  ;

separate_parent : dotted_name { $$ = fe_subunit_parent($1); } ;

unit_item
  : subprogram_item
  | package_item
  | generic_declaration
  | task_item
  | protected_item
  ;

pragma
  : K_PRAGMA identifier ';' { $$ = fe_make_pragma($1, $2, nullptr, $3); }
  | K_PRAGMA identifier '(' pragma_arguments ')' ';' { $$ = fe_make_pragma($1, $2, $4, $6); }
  ;

pragma_arguments
  : pragma_argument
  | pragma_arguments ',' pragma_argument { $$ = fe_append($1, $3); }
  ;

pragma_argument
  : expression { $$ = fe_pragma_argument(nullptr, nullptr, $1); }
  | identifier ARROW expression { $$ = fe_pragma_argument($1, $2, $3); }
  ;

/* Names. */

dotted_name
  : identifier
  | dotted_name '.' identifier { $$ = fe_dotted($1, $2, $3); }
  ;

identifier
  : IDENTIFIER
  | K_NO { $$ = fe_identifier($1); }
  ;

designator
  : dotted_name
  | STRING { $$ = fe_operator_symbol($1); }
  ;

name
  : identifier
  | CHARLIT
  | STRING
  | name '.' identifier { $$ = fe_select($1, $2, $3); }
  | name '.' CHARLIT { $$ = fe_select($1, $2, $3); }
  | name '.' STRING { $$ = fe_select($1, $2, fe_operator_symbol($3)); }
  | name '.' K_ALL { $$ = fe_select($1, $2, $3); }
  | name paren_list { $$ = fe_suffix($1, $2); }
  | name TICK attribute_designator { $$ = fe_attribute($1, $2, $3); }
  | name TICK paren_list { $$ = fe_qualified($1, $2, $3); }
  ;

attribute_designator
  : identifier
  | K_RANGE
  | K_DIGITS
  | K_DELTA
  | K_ACCESS
  ;

paren_list
  : '(' association_list ')' { $$ = fe_aggregate($1, $2, nullptr, $3); }
  | '(' expression K_WITH association_list ')' { $$ = fe_aggregate($1, $4, $2, $5); }
  | '(' expression K_WITH K_NULL K_RECORD ')' { $$ = fe_aggregate($1, nullptr, $2, $6); }
  | '(' K_NULL K_RECORD ')' { $$ = fe_aggregate($1, nullptr, nullptr, $4); }
  ;

association_list
  : association
  | association_list ',' association { $$ = fe_append($1, $3); }
  ;

association
  : value { $$ = fe_positional($1); }
  | choice_list ARROW value { $$ = fe_named($1, $2, $3); }
  | BOX { $$ = fe_positional(fe_actual_box($1)); }
  | choice_list ARROW BOX { $$ = fe_named($1, $2, fe_actual_box($3)); }
  ;

value
  : expression
  | range_value
  ;

range_value
  : simple_expression DOTDOT simple_expression { $$ = fe_range($1, $2, $3); }
  | name K_RANGE range { $$ = fe_subtype_range($1, $2, $3); }
  ;

choice_list
  : choice
  | choice_list '|' choice { $$ = fe_append($1, $3); }
  ;

choice
  : value { $$ = fe_choice($1); }
  | K_OTHERS { $$ = fe_others($1); }
  ;

/* Expressions. */

expression
  : relation
  | and_list
  | and_then_list
  | or_list
  | or_else_list
  | xor_list
  ;

and_list
  : relation K_AND relation { $$ = constr_oper($1, $2, $3, FE_CLASS_ANY_TYPE); }
  | and_list K_AND relation { $$ = constr_oper($1, $2, $3, FE_CLASS_ANY_TYPE); }
  ;
and_then_list
  : relation K_AND K_THEN relation { $$ = constr_oper($1, fe_two_words($2, $3, 368), $4, FE_CLASS_ANY_BOOLEAN); }
  | and_then_list K_AND K_THEN relation { $$ = constr_oper($1, fe_two_words($2, $3, 368), $4, FE_CLASS_ANY_BOOLEAN); }
  ;
or_list
  : relation K_OR relation { $$ = constr_oper($1, $2, $3, FE_CLASS_ANY_TYPE); }
  | or_list K_OR relation { $$ = constr_oper($1, $2, $3, FE_CLASS_ANY_TYPE); }
  ;
or_else_list
  : relation K_OR K_ELSE relation { $$ = constr_oper($1, fe_two_words($2, $3, 369), $4, FE_CLASS_ANY_BOOLEAN); }
  | or_else_list K_OR K_ELSE relation { $$ = constr_oper($1, fe_two_words($2, $3, 369), $4, FE_CLASS_ANY_BOOLEAN); }
  ;
xor_list
  : relation K_XOR relation { $$ = constr_oper($1, $2, $3, FE_CLASS_ANY_TYPE); }
  | xor_list K_XOR relation { $$ = constr_oper($1, $2, $3, FE_CLASS_ANY_TYPE); }
  ;

relation
  : simple_expression
  | simple_expression relational_operator simple_expression { $$ = constr_oper($1, $2, $3, FE_CLASS_ANY_TYPE); }
  | simple_expression K_IN membership { $$ = fe_membership($1, $2, $3); }
  | simple_expression K_NOT K_IN membership { $$ = fe_membership($1, fe_two_words($2, $3, 370), $4); }
  ;

relational_operator : '=' | NE | '<' | LE | '>' | GE ;

membership
  : simple_expression
  | simple_expression DOTDOT simple_expression { $$ = fe_range($1, $2, $3); }
  ;

simple_expression
  : term
  | '+' term { $$ = constr_oper(nullptr, $1, $2, FE_CLASS_ANY_TYPE); }
  | '-' term { $$ = constr_oper(nullptr, $1, $2, FE_CLASS_ANY_TYPE); }
  | simple_expression '+' term { $$ = constr_oper($1, $2, $3, FE_CLASS_ANY_TYPE); }
  | simple_expression '-' term { $$ = constr_oper($1, $2, $3, FE_CLASS_ANY_TYPE); }
  | simple_expression '&' term { $$ = constr_oper($1, $2, $3, FE_CLASS_ANY_TYPE); }
  ;

term
  : factor
  | term '*' factor { $$ = constr_oper($1, $2, $3, FE_CLASS_ANY_TYPE); }
  | term '/' factor { $$ = constr_oper($1, $2, $3, FE_CLASS_ANY_TYPE); }
  | term K_MOD factor { $$ = constr_oper($1, $2, $3, FE_CLASS_ANY_TYPE); }
  | term K_REM factor { $$ = constr_oper($1, $2, $3, FE_CLASS_ANY_TYPE); }
  ;

factor
  : primary
  | primary EXPON primary { $$ = constr_oper($1, $2, $3, FE_CLASS_ANY_TYPE); }
  | K_ABS primary { $$ = constr_oper(nullptr, $1, $2, FE_CLASS_ANY_TYPE); }
  | K_NOT primary { $$ = constr_oper(nullptr, $1, $2, FE_CLASS_ANY_TYPE); }
  ;

primary
  : DECNUM { $$ = fe_numeral($1); }
  | BASEDNUM { $$ = fe_numeral($1); }
  | K_NULL { $$ = fe_null_literal($1); }
  | name { $$ = fe_primary_name($1); }
  | paren_list { $$ = fe_parenthesised($1); }
  | K_NEW name { $$ = fe_allocator($1, $2); }
  ;

range
  : simple_expression { $$ = fe_range_name($1); }
  | simple_expression DOTDOT simple_expression { $$ = fe_range($1, $2, $3); }
  ;

discrete_range
  : range
  | name K_RANGE range { $$ = fe_subtype_range($1, $2, $3); }
  ;

subtype_indication
  : name { $$ = fe_subtype_indication($1, nullptr, nullptr, nullptr); }
  | name K_RANGE range { $$ = fe_subtype_indication($1, $2, nullptr, $3); }
  | name K_DIGITS expression { $$ = fe_subtype_indication($1, $2, $3, nullptr); }
  | name K_DIGITS expression K_RANGE range { $$ = fe_subtype_indication($1, $2, $3, $5); }
  | name K_DELTA expression { $$ = fe_subtype_indication($1, $2, $3, nullptr); }
  | name K_DELTA expression K_RANGE range { $$ = fe_subtype_indication($1, $2, $3, $5); }
  ;

/* Declarations. */

declarative_part
  : %empty { $$ = nullptr; }
  | declarative_part declarative_item { $$ = fe_declarative_item($1, $2); }
  ;

declarative_item
  : object_declaration
  | type_declaration
  | subtype_declaration
  | unit_item
  | entry_declaration
  | entry_body
  | use_clause
  | representation_clause
  | pragma { $$ = fe_declarative_pragma($1); }
  | error ';' { $$ = nullptr; }
  ;

identifier_list
  : identifier
  | identifier_list ',' identifier { $$ = fe_append($1, $3); }
  ;

object_declaration
  : identifier_list ':' object_definition initial_opt ';' { $$ = fe_object_declaration($1, $3, $4, $5); }
  | identifier_list ':' K_CONSTANT ASSIGN expression ';' { $$ = fe_number_declaration($1, $5, $6); }
  | identifier_list ':' K_EXCEPTION ';' { $$ = fe_exception_declaration($1, $4); }
  | identifier_list ':' K_EXCEPTION K_RENAMES name ';' { $$ = fe_exception_renames($1, $5, $6); }
  | identifier_list ':' name K_RENAMES name ';' { $$ = fe_object_renames($1, $3, $5, $6); }
  ;

object_definition
  : subtype_indication
  | K_ALIASED subtype_indication { $$ = fe_object_mode($2, OF_ALIASED); }
  | K_CONSTANT subtype_indication { $$ = fe_object_mode($2, OF_CONSTANT); }
  | K_ALIASED K_CONSTANT subtype_indication { $$ = fe_object_mode($3, OF_ALIASED | OF_CONSTANT); }
  | array_type_definition { $$ = fe_object_mode(fe_anonymous_array($1), 0); }
  | K_ALIASED array_type_definition { $$ = fe_object_mode(fe_anonymous_array($2), OF_ALIASED); }
  | K_CONSTANT array_type_definition { $$ = fe_object_mode(fe_anonymous_array($2), OF_CONSTANT); }
  | K_ALIASED K_CONSTANT array_type_definition { $$ = fe_object_mode(fe_anonymous_array($3), OF_ALIASED | OF_CONSTANT); }
  ;

initial_opt
  : %empty { $$ = nullptr; }
  | ASSIGN expression { $$ = $2; }
  ;

type_declaration
  : type_head discriminant_part_opt ';' { $$ = fe_type_incomplete($1, $2, $3); }
  | type_head discriminant_part_opt K_IS type_definition ';' { $$ = fe_type_full($1, $2, $4, $5); }
  ;

type_head : K_TYPE identifier { $$ = fe_type_begin($1, $2); } ;

subtype_declaration : K_SUBTYPE identifier K_IS subtype_indication ';' { $$ = fe_subtype_declaration($1, $2, $4, $5); } ;

discriminant_part_opt
  : %empty { $$ = nullptr; }
  | '(' BOX ')' { $$ = fe_box($2); }
  | '(' discriminant_specifications ')' { $$ = $2; }
  ;

discriminant_specifications
  : discriminant_specification
  | discriminant_specifications ';' discriminant_specification { $$ = fe_append($1, $3); }
  ;

discriminant_specification
  : identifier_list ':' name initial_opt { $$ = fe_discriminant_specification($1, nullptr, $3, $4); }
  | identifier_list ':' K_ACCESS name initial_opt { $$ = fe_discriminant_specification($1, $3, $4, $5); }
  | identifier_list ':' K_NOT K_NULL K_ACCESS name initial_opt { $$ = fe_discriminant_specification($1, $5, $6, $7); }
  | error { $$ = nullptr; }
  ;

type_definition
  : '(' enumeration_literals ')' { $$ = fe_enumeration_type($1, $2, $3); }
  | K_RANGE range { $$ = fe_integer_type($1, $2); }
  | K_MOD expression { $$ = fe_modular_type($1, $2); }
  | K_DIGITS expression { $$ = fe_float_type($1, $2, nullptr); }
  | K_DIGITS expression K_RANGE range { $$ = fe_float_type($1, $2, $4); }
  | K_DELTA expression K_RANGE range { $$ = fe_fixed_type($1, $2, nullptr, $4); }
  | K_DELTA expression K_DIGITS expression { $$ = fe_fixed_type($1, $2, $4, nullptr); }
  | K_DELTA expression K_DIGITS expression K_RANGE range { $$ = fe_fixed_type($1, $2, $4, $6); }
  | array_type_definition
  | access_type_definition
  | record_type_definition
  | private_type_definition
  | derived_definition
  | K_ABSTRACT derived_definition { $$ = fe_abstract_derived($1, $2); }
  | K_INTERNAL '(' identifier ')' { $$ = fe_internal_type($1, $3); }
  ;

enumeration_literals
  : enumeration_literal
  | enumeration_literals ',' enumeration_literal { $$ = fe_append($1, $3); }
  ;

enumeration_literal : identifier | CHARLIT ;

array_type_definition
  : K_ARRAY '(' index_list ')' K_OF component_definition { $$ = fe_array_type($1, $3, $6); }
  ;

index_list
  : index
  | index_list ',' index { $$ = fe_append($1, $3); }
  ;

index
  : name K_RANGE BOX { $$ = fe_index_subtype($1); }
  | discrete_range { $$ = fe_index_range($1); }
  ;

component_definition
  : subtype_indication
  | K_ALIASED subtype_indication { $$ = fe_object_mode($2, OF_ALIASED); }
  ;

record_type_definition
  : record_definition
  | K_TAGGED record_definition { $$ = fe_tagged_record($1, nullptr, nullptr, $2); }
  | K_TAGGED K_LIMITED record_definition { $$ = fe_tagged_record($1, nullptr, $2, $3); }
  | K_ABSTRACT K_TAGGED record_definition { $$ = fe_tagged_record($2, $1, nullptr, $3); }
  | K_ABSTRACT K_TAGGED K_LIMITED record_definition { $$ = fe_tagged_record($2, $1, $3, $4); }
  | K_LIMITED record_definition { $$ = fe_tagged_record(nullptr, nullptr, $1, $2); }
  ;

private_type_definition
  : K_PRIVATE { $$ = fe_private_type(nullptr, nullptr, nullptr, $1); }
  | K_LIMITED K_PRIVATE { $$ = fe_private_type(nullptr, nullptr, $1, $2); }
  | K_TAGGED K_PRIVATE { $$ = fe_private_type(nullptr, $1, nullptr, $2); }
  | K_TAGGED K_LIMITED K_PRIVATE { $$ = fe_private_type(nullptr, $1, $2, $3); }
  | K_ABSTRACT K_TAGGED K_PRIVATE { $$ = fe_private_type($1, $2, nullptr, $3); }
  | K_ABSTRACT K_TAGGED K_LIMITED K_PRIVATE { $$ = fe_private_type($1, $2, $3, $4); }
  ;

record_definition
  : K_RECORD component_list K_END K_RECORD { $$ = fe_record_type($1, $2, $4); }
  | K_NULL K_RECORD { $$ = fe_record_type($1, nullptr, $2); }
  ;

derived_definition
  : derived_head { $$ = fe_derived_type($1, nullptr, nullptr); }
  | derived_head K_WITH K_PRIVATE { $$ = fe_derived_type($1, $2, $3); }
  | derived_head K_WITH record_definition { $$ = fe_derived_type($1, $2, $3); }
  ;

derived_head : K_NEW subtype_indication { $$ = fe_derived_head($1, $2); } ;

component_list
  : component_item
  | component_list component_item { $$ = fe_append($1, $2); }
  ;

component_item
  : identifier_list ':' component_definition initial_opt ';' { $$ = fe_component_declaration($1, $3, $4, $5); }
  | K_NULL ';' { $$ = nullptr; }
  | variant_head K_IS variants K_END K_CASE ';' { $$ = fe_variant_part($1, $3, $6); }
  | pragma { $$ = nullptr; }
  | error ';' { $$ = nullptr; }
  ;

variant_head : K_CASE name { $$ = fe_variant_part_begin($1, $2); } ;

variants
  : variant
  | variants variant { $$ = fe_append($1, $2); }
  ;

variant : K_WHEN choice_list ARROW component_list { $$ = fe_variant($1, $2, $4); } ;

access_type_definition
  : K_ACCESS subtype_indication { $$ = fe_access_type($1, nullptr, $2); }
  | K_ACCESS K_ALL subtype_indication { $$ = fe_access_type($1, $2, $3); }
  | K_ACCESS K_CONSTANT subtype_indication { $$ = fe_access_type($1, $2, $3); }
  | K_ACCESS K_PROCEDURE formal_part_opt { $$ = fe_access_subprogram($1, nullptr, $3, nullptr); }
  | K_ACCESS K_PROTECTED K_PROCEDURE formal_part_opt { $$ = fe_access_subprogram($1, $2, $4, nullptr); }
  | K_ACCESS K_FUNCTION formal_part_opt K_RETURN name { $$ = fe_access_subprogram($1, nullptr, $3, $5); }
  | K_ACCESS K_PROTECTED K_FUNCTION formal_part_opt K_RETURN name { $$ = fe_access_subprogram($1, $2, $4, $6); }
  ;

representation_clause
  : K_FOR name K_USE expression ';' { $$ = fe_rep_clause($1, $2, $4, $5, 0, nullptr); }
  | K_FOR name K_USE K_AT expression ';' { $$ = fe_rep_clause($1, $2, $5, $6, 1, nullptr); }
  | K_FOR name K_USE K_RECORD alignment_opt component_clauses K_END K_RECORD ';'
      { $$ = fe_rep_clause($1, $2, $5, $9, 2, $6); }
  ;

alignment_opt
  : %empty { $$ = nullptr; }
  | K_AT K_MOD expression ';' { $$ = $3; }
  ;

component_clauses
  : %empty { $$ = nullptr; }
  | component_clauses component_clause { $$ = fe_append($1, $2); }
  | component_clauses pragma { $$ = $1; }
  ;

component_clause : name K_AT expression K_RANGE range ';' { $$ = fe_component_clause($1, $2, $3, $5, $6); } ;

/* Subprograms. */

procedure_head : K_PROCEDURE designator { $$ = fe_spgm_head($1, $2, false); } ;
function_head : K_FUNCTION designator { $$ = fe_spgm_head($1, $2, true); } ;

subprogram_specification
  : procedure_head formal_part_opt { $$ = fe_spgm_spec($1, $2, nullptr, yychar); }
  | function_head formal_part_opt K_RETURN name { $$ = fe_spgm_spec($1, $2, $4, yychar); }
  | function_head { $$ = fe_spgm_spec($1, nullptr, nullptr, yychar); }
  ;

formal_part_opt
  : %empty { $$ = nullptr; }
  | formal_part
  ;

formal_part : '(' parameter_specifications ')' { $$ = $2; } ;

parameter_specifications
  : parameter_specification
  | parameter_specifications ';' parameter_specification { $$ = fe_append($1, $3); }
  ;

parameter_specification : identifier_list ':' mode name initial_opt { $$ = fe_params($1, $3, $4, $5); } ;

mode
  : %empty { $$ = nullptr; }
  | K_IN { $$ = fe_mode($1, nullptr, 0); }
  | K_OUT { $$ = fe_mode($1, nullptr, 1); }
  | K_IN K_OUT { $$ = fe_mode($1, $2, 2); }
  | K_ACCESS { $$ = fe_mode($1, nullptr, 3); }
  | K_NOT K_NULL K_ACCESS { $$ = fe_mode($3, nullptr, 3); }
  ;

subprogram_item
  : subprogram_specification ';' spec_units { $$ = fe_spgm_declaration($1, $2, false); }
  | subprogram_specification K_IS spec_units K_ABSTRACT ';' { $$ = fe_spgm_declaration($1, $5, true); }
  | subprogram_specification K_RENAMES spec_units name ';' { $$ = fe_spgm_renames($1, $2, $4, $5); }
  | subprogram_specification K_IS spec_units K_SEPARATE ';' { $$ = fe_spgm_stub($1, $4, $5); }
  | subprogram_specification K_IS spec_units K_NEW generic_actuals_on name ';'
      { fe_generic_actuals(false); $$ = fe_spgm_instance($1, $6, $7); }
  | subprogram_body_head declarative_part body_begin handled_statements K_END end_name_opt ';'
      { $$ = fe_end_name(fe_spgm_body_end($1, $2, $3, $4, $7), $6); }
  ;

subprogram_body_head : subprogram_specification K_IS spec_units { $$ = fe_spgm_body_begin($1, $2); } ;

/* The units a library subprogram needs (its parent, its declaration) are
   asked for once the word after its specification is read. */
spec_units : spec_units_load loaded_units_opt ;
generic_actuals_on : %empty { fe_generic_actuals(true); $$ = nullptr; } ;
spec_units_load : %empty { fe_spgm_load_units(); $$ = nullptr; } ;

end_name_opt
  : %empty { $$ = nullptr; }
  | name
  ;

/* Packages. */

package_head : K_PACKAGE dotted_name { $$ = fe_package_head($1, $2, N_PKG_SPEC); } ;
package_body_head : K_PACKAGE K_BODY dotted_name { $$ = fe_package_head($1, $3, N_PKG_BODY); } ;

package_item
  : package_spec_head declarative_part private_part_opt K_END end_name_opt ';'
      { $$ = fe_end_name(fe_package_spec_end($1, $2, $3, $4, $6), $5); }
  | package_head K_IS loaded_units_opt K_NEW generic_actuals_on name ';'
      { fe_generic_actuals(false); $$ = fe_package_instance($1, $6, $7); }
  | package_head K_RENAMES loaded_units_opt name ';' { $$ = fe_package_renames($1, $4, $5); }
  | package_body_begin declarative_part body_statements_opt K_END end_name_opt ';'
      { $$ = fe_end_name(fe_package_body_end($1, $2, $3, $6), $5); }
  | package_body_head K_IS loaded_units_opt K_SEPARATE ';' { $$ = fe_package_stub($1, $5); }
  ;

package_spec_head : package_head K_IS loaded_units_opt { $$ = fe_package_spec_begin($1, $2); } ;
package_body_begin : package_body_head K_IS loaded_units_opt { $$ = fe_package_body_begin($1, $2); } ;

private_part_opt
  : %empty { $$ = nullptr; }
  | private_keyword declarative_part { $$ = fe_private_part_end($2); }
  ;

private_keyword : K_PRIVATE { $$ = fe_private_part_begin($1); } ;

body_statements_opt
  : %empty { $$ = nullptr; }
  | body_begin handled_statements { $$ = fe_body_statements($1, $2); }
  ;

/* BEGIN of a body, and of a block after its declarations: the raise
   statements that follow are bound to the handlers of the construct. */
body_begin : K_BEGIN { $$ = fe_frame_begin($1, false); } ;
block_begin : K_BEGIN { $$ = fe_frame_begin($1, true); } ;

/* Generic units. */

generic_head : K_GENERIC { $$ = fe_generic_begin($1); } generic_formals { $$ = fe_generic_formals($2, $3); } ;

generic_declaration
  : generic_head subprogram_specification ';' spec_units { $$ = fe_generic_subprogram($1, $2, $3); }
  | generic_head subprogram_specification K_RENAMES spec_units name ';' { $$ = fe_generic_renames($1, $2, $5, $6); }
  | generic_head package_spec_head declarative_part private_part_opt K_END end_name_opt ';'
      { $$ = fe_generic_package($1, fe_end_name(fe_package_spec_end($2, $3, $4, $5, $7), $6)); }
  | generic_head package_head K_RENAMES loaded_units_opt name ';' { $$ = fe_generic_renames($1, $2, $5, $6); }
  ;

generic_formals
  : %empty { $$ = nullptr; }
  | generic_formals generic_formal { $$ = fe_append($1, $2); }
  ;

generic_formal
  : identifier_list ':' mode name initial_opt ';' { $$ = fe_generic_object($1, $3, $4, $5, $6); }
  | type_head discriminant_part_opt K_IS formal_type_definition ';' { $$ = fe_generic_type($1, $2, $4, $5); }
  | K_WITH procedure_head formal_part_opt subprogram_default_opt ';'
      { $$ = fe_generic_subprogram_param($1, fe_spgm_spec($2, $3, nullptr, 0), $4, $5); }
  | K_WITH function_head formal_part_opt K_RETURN name subprogram_default_opt ';'
      { $$ = fe_generic_subprogram_param($1, fe_spgm_spec($2, $3, $5, 0), $6, $7); }
  | K_WITH K_PACKAGE { fe_formal_package_actuals(true); } identifier K_IS K_NEW generic_actuals_on name ';'
      { fe_formal_package_actuals(false); fe_generic_actuals(false); $$ = fe_generic_package_param($1, $4, $8, $9); }
  | use_clause
  | pragma { $$ = nullptr; }
  | error ';' { $$ = nullptr; }
  ;

formal_type_definition
  : '(' BOX ')' { $$ = fe_formal_type($1, TN_G_DISCRETE, nullptr); }
  | K_RANGE BOX { $$ = fe_formal_type($1, TN_G_INTEGER, nullptr); }
  | K_MOD BOX { $$ = fe_formal_type($1, TN_G_MODULAR, nullptr); }
  | K_DIGITS BOX { $$ = fe_formal_type($1, TN_G_DIGITS, nullptr); }
  | K_DELTA BOX { $$ = fe_formal_type($1, TN_G_DELTA, nullptr); }
  | K_DELTA BOX K_DIGITS BOX { $$ = fe_formal_type($1, TN_G_DELTA_DIGITS, nullptr); }
  | array_type_definition { $$ = fe_formal_type($1, TN_G_ARRAY, nullptr); }
  | access_type_definition { $$ = fe_formal_type($1, TN_G_ACCESS, nullptr); }
  | private_type_definition { $$ = fe_formal_type($1, TN_G_PRIVATE, nullptr); }
  | derived_head { $$ = fe_formal_type($1, TN_G_DERIVED, nullptr); }
  | derived_head K_WITH K_PRIVATE { $$ = fe_formal_type($1, TN_G_DERIVED_WITH_PRIVATE, $3); }
  | K_ABSTRACT derived_head K_WITH K_PRIVATE { $$ = fe_formal_type($2, TN_G_DERIVED_WITH_PRIVATE, $1); }
  ;

subprogram_default_opt
  : %empty { $$ = nullptr; }
  | K_IS name { $$ = $2; }
  | K_IS BOX { $$ = fe_box($2); }
  ;

/* Tasks and protected units. */

task_head : K_TASK identifier { $$ = fe_unit_open($1, $2, N_OBJECT_TASK_SPEC); } ;
task_type_head : K_TASK K_TYPE identifier { $$ = fe_unit_open($1, $3, N_TYPE_TASK_SPEC); } ;
task_body_head : K_TASK K_BODY identifier { $$ = fe_unit_open($1, $3, N_TASK_BODY); } ;

task_item
  : task_head ';' { $$ = fe_unit_close($1, $2); }
  | task_head task_definition { $$ = $2; }
  | task_type_head discriminant_part_opt ';' { $$ = fe_unit_close(fe_unit_discriminants($1, $2), $3); }
  | task_type_head discriminant_part_opt { fe_unit_discriminants($1, $2); $$ = $1; } task_definition { $$ = $4; }
  | task_body_head K_IS declarative_part body_begin handled_statements K_END end_name_opt ';'
      { $$ = fe_end_name(fe_task_body_end(fe_unit_is($1, $2), $3, $4, $5, $8), $7); }
  | task_body_head K_IS K_SEPARATE ';' { $$ = fe_unit_stub($1, $4); }
  ;

/* The unit whose definition follows is the value of the symbol before it. */
task_definition
  : K_IS declarative_part private_part_opt K_END end_name_opt ';'
      { $$ = fe_end_name(fe_task_spec_end(fe_unit_is($0, $1), $2, $3, $4, $6), $5); }
  ;

protected_head : K_PROTECTED identifier { $$ = fe_unit_open($1, $2, N_OBJECT_PROTECTED_SPEC); } ;
protected_type_head : K_PROTECTED K_TYPE identifier { $$ = fe_unit_open($1, $3, N_TYPE_PROTECTED_SPEC); } ;
protected_body_head : K_PROTECTED K_BODY identifier { $$ = fe_unit_open($1, $3, N_PROTECTED_BODY); } ;

protected_item
  : protected_head task_definition { $$ = $2; }
  | protected_type_head discriminant_part_opt { fe_unit_discriminants($1, $2); $$ = $1; } task_definition { $$ = $4; }
  | protected_body_head K_IS declarative_part K_END end_name_opt ';'
      { $$ = fe_end_name(fe_protected_body_end(fe_unit_is($1, $2), $3, $6), $5); }
  | protected_body_head K_IS K_SEPARATE ';' { $$ = fe_unit_stub($1, $4); }
  ;

entry_head : K_ENTRY identifier { $$ = fe_entry_head($1, $2); } ;

entry_declaration
  : entry_head formal_part_opt ';' { $$ = fe_entry_declaration($1, nullptr, $2, $3); }
  | entry_head '(' discrete_range ')' formal_part_opt ';' { $$ = fe_entry_declaration($1, $3, $5, $6); }
  ;

entry_body_head
  : entry_head formal_part_opt K_WHEN { $$ = fe_entry_body_head($1, nullptr, nullptr, $2); }
  | entry_head '(' K_FOR identifier K_IN discrete_range ')' formal_part_opt K_WHEN
      { $$ = fe_entry_body_head($1, $4, $6, $8); }
  ;

entry_body
  : entry_body_head expression K_IS declarative_part body_begin handled_statements K_END end_name_opt ';'
      { $$ = fe_end_name(fe_entry_body_end(fe_entry_barrier($1, $2), $4, $5, $6, $9), $8); }
  | entry_body_head expression ';' { $$ = fe_entry_body_end(fe_entry_barrier($1, $2), nullptr, nullptr, nullptr, $3); }
  ;

/* Statements. */

handled_statements
  : statements
  | statements exception_keyword handlers { fe_exception_part($2, $3); $$ = $1; }
  ;

exception_keyword : K_EXCEPTION { fe_exception_part_begin(); $$ = $1; } ;

statements
  : pragmas_opt statement { $$ = fe_append($1, fe_statement($2)); }
  | statements statement { $$ = fe_append($1, fe_statement($2)); }
  | statements pragma { $$ = fe_append($1, $2); }
  ;

pragmas_opt
  : %empty { $$ = nullptr; }
  | pragmas_opt pragma { $$ = fe_append($1, $2); }
  ;

handlers
  : handler
  | handlers handler { $$ = fe_append($1, $2); }
  ;

handler
  : K_WHEN exception_choices ARROW statements { $$ = fe_handler($1, $2, $3, $4); }
  | K_WHEN identifier ':' { $$ = fe_handler_parameter($1, $2, $3); } exception_choices ARROW statements
      { $$ = fe_handler($4, $5, $6, $7); }
  ;

exception_choices
  : exception_choice { $$ = fe_exception_choices(nullptr, $1); }
  | exception_choices '|' exception_choice { $$ = fe_exception_choices($1, $3); }
  ;

exception_choice : name | K_OTHERS ;

statement
  : K_NULL ';' { $$ = fe_null_statement($1, $2); }
  | name ASSIGN expression ';' { $$ = fe_assign($1, $2, $3, $4); }
  | name ';' { $$ = fe_call_statement($1, $2); }
  | K_EXIT exit_name_opt ';' { $$ = fe_exit($1, $2, nullptr, $3); }
  | K_EXIT exit_name_opt K_WHEN condition ';' { $$ = fe_exit($1, $2, $4, $5); }
  | K_GOTO name ';' { $$ = fe_goto($1, $2, $3); }
  | K_RETURN ';' { $$ = fe_return($1, nullptr, $2); }
  | K_RETURN expression ';' { $$ = fe_return($1, $2, $3); }
  | K_RAISE ';' { $$ = fe_raise($1, nullptr, $2); }
  | K_RAISE name ';' { $$ = fe_raise($1, $2, $3); }
  | K_DELAY expression ';' { $$ = fe_delay($1, nullptr, $2, $3); }
  | K_DELAY K_UNTIL expression ';' { $$ = fe_delay($1, $2, $3, $4); }
  | K_ABORT name_list ';' { $$ = fe_abort($1, $2, $3); }
  | K_REQUEUE name ';' { $$ = fe_requeue($1, $2, nullptr, $3); }
  | K_REQUEUE name K_WITH K_ABORT ';' { $$ = fe_requeue($1, $2, $3, $5); }
  | K_TERMINATE ';' { $$ = fe_terminate($1, $2); }
  | LTLT identifier GTGT statement { $$ = fe_labelled(fe_label($1, $2, $3), $4); }
  | if_statement
  | case_statement
  | loop_statement
  | statement_name loop_statement { $$ = $2; }
  | block_statement
  | statement_name block_statement { $$ = $2; }
  | accept_statement
  | select_statement
  | error ';' { $$ = nullptr; }
  ;

statement_name : identifier ':' { $$ = fe_statement_name($1, $2); } ;

condition : expression { $$ = fe_condition($1); } ;

exit_name_opt
  : %empty { $$ = nullptr; }
  | name
  ;

if_statement
  : K_IF condition K_THEN statements elsif_parts else_opt K_END K_IF ';'
      { $$ = fe_if($1, $2, $3, $4, $5, $6, $7, $9); }
  ;

elsif_parts
  : %empty { $$ = nullptr; }
  | elsif_parts K_ELSIF condition K_THEN statements { $$ = fe_elsif($1, $2, $3, $4, $5); }
  ;

else_opt
  : %empty { $$ = nullptr; }
  | K_ELSE statements { $$ = fe_else_part($1, $2); }
  ;

case_statement : case_head case_alternatives K_END K_CASE ';' { $$ = fe_case_end($1, $2, $3, $5); } ;

case_head : K_CASE expression K_IS { $$ = fe_case_begin($1, $2, $3); } ;

/* The case node is the value of the symbol before the alternatives. */
case_alternatives
  : case_alternative
  | case_alternatives case_alternative { $$ = fe_append($1, $2); }
  | pragma
  ;

case_alternative : K_WHEN choice_list ARROW statements { $$ = fe_case_alternative(fe_case_node(), $1, $2, $3, $4); } ;

loop_statement : loop_head statements K_END K_LOOP exit_name_opt ';' { $$ = fe_loop_end($1, $2, $3, $5, $6); } ;

loop_head
  : K_LOOP { $$ = fe_loop_begin(nullptr, $1); }
  | K_WHILE condition K_LOOP { $$ = fe_loop_begin(fe_loop_while($1, $2), $3); }
  | loop_for_head K_LOOP { $$ = fe_loop_begin($1, $2); }
  ;

loop_for_head
  : K_FOR identifier K_IN discrete_range { $$ = fe_loop_for_begin($1, $2, nullptr, $4); }
  | K_FOR identifier K_IN K_REVERSE discrete_range { $$ = fe_loop_for_begin($1, $2, $4, $5); }
  ;

declare_head : K_DECLARE { $$ = fe_block_begin($1, true); } ;
begin_head : K_BEGIN { $$ = fe_block_begin($1, false); } ;

block_statement
  : declare_head declarative_part block_begin handled_statements K_END exit_name_opt ';'
      { $$ = fe_block_end($1, $2, $3, $4, $5, $7); }
  | begin_head handled_statements K_END exit_name_opt ';' { $$ = fe_block_end($1, nullptr, nullptr, $2, $3, $5); }
  ;

accept_head
  : K_ACCEPT identifier accept_indexes formal_part_opt { $$ = fe_accept_head($1, $2, $3, $4); }
  ;

accept_indexes
  : %empty { $$ = nullptr; }
  | accept_indexes '(' expression ')' { $$ = fe_append($1, $3); }
  ;

accept_statement
  : accept_head ';' { $$ = fe_accept_end($1, nullptr, nullptr, $2); }
  | accept_head do_keyword handled_statements K_END exit_name_opt ';' { $$ = fe_accept_end($1, $2, $3, $6); }
  ;

do_keyword : K_DO { $$ = fe_frame_begin($1, false); } ;

select_statement
  : K_SELECT select_alternatives else_opt K_END K_SELECT ';' { $$ = fe_select($1, $2, $3, $4, $6); }
  | K_SELECT guard_opt statements K_THEN K_ABORT statements K_END K_SELECT ';'
      { $$ = fe_async_select($1, $3, $4, $5, $6, $7, $9); }
  ;

select_alternatives
  : guard_opt statements { $$ = fe_select_alternative(nullptr, nullptr, $1, $2); }
  | select_alternatives K_OR guard_opt statements { $$ = fe_select_alternative($1, $2, $3, $4); }
  ;

guard_opt
  : %empty { $$ = nullptr; }
  | K_WHEN condition ARROW { $$ = fe_select_guard($1, $2, $3); }
  ;

%%
