/* The grammar of the Ada front end: Ada 95 compilation units, declarative
   parts and expressions, with the loaded-units slots through which the
   units a text needs are parsed in place. The actions are calls into
   actions.cpp. */
%code requires {
#define FE_GRAMMAR_TOKENS
#include "analysis/ada/fe.h"
}
%code {
#include "analysis/ada/actions.h"
#include "analysis/ada/scan.h"
int fe_yylex_value(void);
#define fe_yylex() fe_yylex_value()
void fe_yyerror(const char* message);
#define YYMAXDEPTH 500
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
%token K_INTERNAL 367
%token CHARLIT 353 IDENTIFIER 354 STRING 356 DECNUM 357 BASEDNUM 358 UNIT_BEGIN 359 UNIT_END 360

%start goal

%%

goal
  : SEL_COMPILATION compilation { fe_parse_result = $2; }
  | SEL_DECLAR declarative_part { fe_parse_result = $2; }
  | SEL_EXPR expression { fe_parse_result = $2; }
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
  | use_clause { $$ = nullptr; }
  | pragma { $$ = $1; }
  | library_item { $$ = $1; }
  | error ';' { $$ = nullptr; }
  ;

with_clause : K_WITH with_names ';' loaded_units_opt { $$ = nullptr; } ;

with_names
  : with_name
  | with_names ',' loaded_units_opt with_name
  ;

with_name : dotted_name { $$ = fe_with_unit($1); } ;

use_clause
  : K_USE name_list ';' { $$ = fe_make_use($1, $2, N_USE); }
  | K_USE K_TYPE name_list ';' { $$ = fe_make_use($1, $3, N_USE_TYPE); }
  ;

name_list
  : name { $$ = fe_wrap_name($1); }
  | name_list ',' name { $$ = fe_append($1, fe_wrap_name($3)); }
  ;

library_item
  : unit_item { $$ = fe_set_unit_param($1, nullptr); }
  | K_PRIVATE unit_item { $$ = fe_set_unit_param($2, $1); }
  | K_INTERNAL unit_item { $$ = fe_set_unit_param($2, nullptr); if (fe_signature_of($2)) fe_signature_of($2)->internal = true; }
  | separate_head unit_item { $$ = fe_subunit_end($1, $2); }
  ;

separate_head
  : K_SEPARATE '(' separate_parent ')' loaded_units_opt { $$ = fe_subunit_begin($1, $3); }
  ;

separate_parent : dotted_name { $$ = $1; fe_load_unit(fe_name_text($1->name), FE_LOAD_SEPARATE, nullptr); } ;

unit_item
  : subprogram_item
  | package_item
  | generic_declaration
  | task_item
  | protected_item
  ;

pragma
  : K_PRAGMA IDENTIFIER ';' { $$ = fe_make_pragma($1, $2, nullptr, $3); }
  | K_PRAGMA IDENTIFIER '(' association_list ')' ';' { $$ = fe_make_pragma($1, $2, $4, $6); }
  ;

/* Names. */

dotted_name
  : IDENTIFIER
  | dotted_name '.' IDENTIFIER { $$ = fe_dotted($1, $3); }
  ;

designator
  : dotted_name
  | STRING
  ;

name
  : IDENTIFIER
  | CHARLIT
  | STRING { $$ = fe_operator_symbol($1); }
  | name '.' IDENTIFIER { $$ = fe_select($1, $2, $3); }
  | name '.' CHARLIT { $$ = fe_select($1, $2, $3); }
  | name '.' STRING { $$ = fe_select($1, $2, fe_operator_symbol($3)); }
  | name '.' K_ALL { $$ = fe_select($1, $2, $3); }
  | name paren_list { $$ = fe_suffix($1, $2); }
  | name TICK attribute_designator { $$ = fe_attribute($1, $2, $3); }
  | name TICK paren_list { $$ = fe_qualified($1, $2, $3); }
  ;

attribute_designator
  : IDENTIFIER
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
  : association { $$ = fe_assoc(nullptr, $1); }
  | association_list ',' association { $$ = fe_append($1, fe_assoc(nullptr, $3)); }
  ;

association
  : value
  | choice_list ARROW value { $$ = fe_assoc($1, $3); }
  | BOX
  | choice_list ARROW BOX { $$ = fe_assoc($1, $3); }
  ;

value
  : expression
  | simple_expression DOTDOT simple_expression
  | name K_RANGE range
  ;

choice_list
  : choice { $$ = fe_wrap_name($1); }
  | choice_list '|' choice { $$ = fe_append($1, fe_wrap_name($3)); }
  ;

choice
  : value
  | K_OTHERS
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

and_list : relation K_AND relation | and_list K_AND relation ;
and_then_list : relation K_AND K_THEN relation | and_then_list K_AND K_THEN relation ;
or_list : relation K_OR relation | or_list K_OR relation ;
or_else_list : relation K_OR K_ELSE relation | or_else_list K_OR K_ELSE relation ;
xor_list : relation K_XOR relation | xor_list K_XOR relation ;

relation
  : simple_expression
  | simple_expression relational_operator simple_expression
  | simple_expression K_IN membership
  | simple_expression K_NOT K_IN membership
  ;

relational_operator : '=' | NE | '<' | LE | '>' | GE ;

membership
  : simple_expression
  | simple_expression DOTDOT simple_expression
  ;

simple_expression
  : term
  | '+' term
  | '-' term
  | simple_expression '+' term
  | simple_expression '-' term
  | simple_expression '&' term
  ;

term
  : factor
  | term '*' factor
  | term '/' factor
  | term K_MOD factor
  | term K_REM factor
  ;

factor
  : primary
  | primary EXPON primary
  | K_ABS primary
  | K_NOT primary
  ;

primary
  : DECNUM { fe_convert_numeral($1); $$ = $1; }
  | BASEDNUM { fe_convert_numeral($1); $$ = $1; }
  | K_NULL
  | name
  | paren_list
  | K_NEW name
  ;

range
  : simple_expression
  | simple_expression DOTDOT simple_expression
  ;

discrete_range
  : range
  | name K_RANGE range
  ;

subtype_indication
  : name
  | name K_RANGE range
  | name K_DIGITS expression
  | name K_DIGITS expression K_RANGE range
  | name K_DELTA expression
  | name K_DELTA expression K_RANGE range
  ;

/* Declarations. */

declarative_part
  : %empty { $$ = nullptr; }
  | declarative_part declarative_item { $$ = fe_append($1, $2); }
  ;

declarative_item
  : object_declaration { $$ = nullptr; }
  | type_declaration { $$ = nullptr; }
  | subtype_declaration { $$ = nullptr; }
  | unit_item
  | entry_declaration { $$ = nullptr; }
  | entry_body { $$ = nullptr; }
  | use_clause
  | representation_clause { $$ = nullptr; }
  | pragma
  | error ';' { $$ = nullptr; }
  ;

identifier_list
  : IDENTIFIER
  | identifier_list ',' IDENTIFIER { $$ = fe_append($1, $3); }
  ;

object_declaration
  : identifier_list ':' object_definition initial_opt ';'
  | identifier_list ':' K_CONSTANT ASSIGN expression ';'
  | identifier_list ':' K_EXCEPTION ';'
  | identifier_list ':' K_EXCEPTION K_RENAMES name ';'
  | identifier_list ':' name K_RENAMES name ';'
  ;

object_definition
  : subtype_indication
  | K_ALIASED subtype_indication
  | K_CONSTANT subtype_indication
  | K_ALIASED K_CONSTANT subtype_indication
  | array_type_definition
  | K_ALIASED array_type_definition
  | K_CONSTANT array_type_definition
  | K_ALIASED K_CONSTANT array_type_definition
  ;

initial_opt
  : %empty { $$ = nullptr; }
  | ASSIGN expression { $$ = $2; }
  ;

type_declaration
  : K_TYPE IDENTIFIER discriminant_part_opt ';'
  | K_TYPE IDENTIFIER discriminant_part_opt K_IS type_definition ';'
  ;

subtype_declaration : K_SUBTYPE IDENTIFIER K_IS subtype_indication ';' ;

discriminant_part_opt
  : %empty
  | '(' BOX ')'
  | '(' discriminant_specifications ')'
  ;

discriminant_specifications
  : discriminant_specification
  | discriminant_specifications ';' discriminant_specification
  ;

discriminant_specification
  : identifier_list ':' name initial_opt
  | identifier_list ':' K_ACCESS name initial_opt
  ;

type_definition
  : '(' enumeration_literals ')'
  | '(' BOX ')'
  | K_RANGE range
  | K_RANGE BOX
  | K_MOD expression
  | K_MOD BOX
  | K_DIGITS expression
  | K_DIGITS expression K_RANGE range
  | K_DIGITS BOX
  | K_DELTA expression
  | K_DELTA expression K_RANGE range
  | K_DELTA expression K_DIGITS expression
  | K_DELTA expression K_DIGITS expression K_RANGE range
  | K_DELTA BOX
  | K_DELTA BOX K_DIGITS BOX
  | array_type_definition
  | access_type_definition
  | tagged_definition
  | derived_definition
  | K_ABSTRACT derived_definition
  ;

enumeration_literals
  : enumeration_literal
  | enumeration_literals ',' enumeration_literal
  ;

enumeration_literal : IDENTIFIER | CHARLIT ;

array_type_definition
  : K_ARRAY '(' index_list ')' K_OF component_definition
  ;

index_list
  : index
  | index_list ',' index
  ;

index
  : name K_RANGE BOX
  | discrete_range
  ;

component_definition
  : subtype_indication
  | K_ALIASED subtype_indication
  ;

tagged_definition
  : limited_definition
  | K_TAGGED limited_definition
  | K_ABSTRACT K_TAGGED limited_definition
  ;

limited_definition
  : record_or_private
  | K_LIMITED record_or_private
  ;

record_or_private
  : record_definition
  | K_PRIVATE
  ;

record_definition
  : K_RECORD component_list K_END K_RECORD
  | K_NULL K_RECORD
  ;

derived_definition
  : K_NEW subtype_indication
  | K_NEW subtype_indication K_WITH K_PRIVATE
  | K_NEW subtype_indication K_WITH record_definition
  ;

component_list
  : component_item
  | component_list component_item
  ;

component_item
  : identifier_list ':' component_definition initial_opt ';'
  | K_NULL ';'
  | K_CASE name K_IS variants K_END K_CASE ';'
  | pragma
  | error ';'
  ;

variants
  : variant
  | variants variant
  ;

variant : K_WHEN choice_list ARROW component_list ;

access_type_definition
  : K_ACCESS subtype_indication
  | K_ACCESS K_ALL subtype_indication
  | K_ACCESS K_CONSTANT subtype_indication
  | K_ACCESS K_PROCEDURE formal_part_opt
  | K_ACCESS K_PROTECTED K_PROCEDURE formal_part_opt
  | K_ACCESS K_FUNCTION formal_part_opt K_RETURN name
  | K_ACCESS K_PROTECTED K_FUNCTION formal_part_opt K_RETURN name
  ;

representation_clause
  : K_FOR name K_USE expression ';'
  | K_FOR name K_USE K_AT expression ';'
  | K_FOR name K_USE K_RECORD alignment_opt component_clauses K_END K_RECORD ';'
  ;

alignment_opt
  : %empty
  | K_AT K_MOD expression ';'
  ;

component_clauses
  : %empty
  | component_clauses name K_AT expression K_RANGE range ';'
  | component_clauses pragma
  ;

/* Subprograms. */

procedure_head : K_PROCEDURE designator { $$ = fe_unit_open($1, $2, N_SPGM_SPEC); } ;
function_head : K_FUNCTION designator { $$ = fe_unit_open($1, $2, N_SPGM_SPEC); } ;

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
  | K_IN { $1->work[0] = 0; $$ = $1; }
  | K_OUT { $1->work[0] = 1; $$ = $1; }
  | K_IN K_OUT { $1->work[0] = 2; $1->V.lex.token = 314; $1->end = $2->end; $$ = $1; }
  | K_ACCESS { $1->work[0] = 3; $$ = $1; }
  ;

subprogram_item
  : subprogram_specification ';' loaded_units_opt { $$ = fe_spgm_close($1, N_SPGM_SPEC, nullptr, nullptr, $2); }
  | subprogram_specification K_IS loaded_units_opt K_ABSTRACT ';' { $1->V.spgm_spec.flags |= 16; $$ = fe_spgm_close($1, N_SPGM_SPEC, nullptr, nullptr, $5); }
  | subprogram_specification K_RENAMES loaded_units_opt name ';' { $$ = fe_spgm_close($1, N_SPGM_SPEC_RENAMES, $4, nullptr, $5); }
  | subprogram_specification K_IS loaded_units_opt K_SEPARATE ';' { $$ = fe_spgm_close($1, N_SEPARATE_SPGM_BODY, nullptr, nullptr, $5); }
  | subprogram_specification K_IS loaded_units_opt K_NEW name ';' { $$ = fe_spgm_close($1, N_GEN_SPGM_INST, $5, nullptr, $6); }
  | subprogram_specification K_IS loaded_units_opt declarative_part K_BEGIN handled_statements K_END end_name_opt ';'
      { $$ = fe_spgm_body($1, $2, $4, $5, $6, $9); }
  ;

end_name_opt
  : %empty { $$ = nullptr; }
  | name
  ;

/* Packages. */

package_head : K_PACKAGE dotted_name { $$ = fe_package_head($1, $2, N_PKG_SPEC); } ;
package_body_head : K_PACKAGE K_BODY dotted_name { $$ = fe_package_head($1, $3, N_PKG_BODY); } ;

package_item
  : package_head K_IS loaded_units_opt declarative_part private_part_opt K_END end_name_opt ';'
      { $$ = fe_package_close($1, N_PKG_SPEC, $4, $5, nullptr, $8); }
  | package_head K_IS loaded_units_opt K_NEW name ';' { $$ = fe_package_close($1, N_GEN_PKG_INST, $5, nullptr, nullptr, $6); }
  | package_head K_RENAMES loaded_units_opt name ';' { $$ = fe_package_close($1, N_PKG_RENAMES, $4, nullptr, nullptr, $5); }
  | package_body_head K_IS loaded_units_opt declarative_part body_statements_opt K_END end_name_opt ';'
      { $$ = fe_package_close($1, N_PKG_BODY, $4, $5, nullptr, $8); }
  | package_body_head K_IS loaded_units_opt K_SEPARATE ';' { $$ = fe_package_close($1, N_SEPARATE_PKG, nullptr, nullptr, nullptr, $5); }
  ;

private_part_opt
  : %empty { $$ = nullptr; }
  | K_PRIVATE declarative_part { $$ = $2; }
  ;

body_statements_opt
  : %empty { $$ = nullptr; }
  | K_BEGIN handled_statements { $$ = $2; }
  ;

/* Generic units. */

generic_head : K_GENERIC generic_formals { $$ = nullptr; } ;

generic_declaration
  : generic_head subprogram_specification ';' loaded_units_opt { $$ = fe_spgm_close($2, N_GEN_SPGM, nullptr, nullptr, $3); }
  | generic_head subprogram_specification K_RENAMES loaded_units_opt name ';' { $$ = fe_spgm_close($2, N_GEN_SPGM_RENAMES, $5, nullptr, $6); }
  | generic_head package_head K_IS loaded_units_opt declarative_part private_part_opt K_END end_name_opt ';'
      { $$ = fe_package_close($2, N_GEN_PKG, $5, $6, nullptr, $9); }
  | generic_head package_head K_RENAMES loaded_units_opt name ';' { $$ = fe_package_close($2, N_GEN_PKG_RENAMES, $5, nullptr, nullptr, $6); }
  ;

generic_formals
  : %empty
  | generic_formals generic_formal
  ;

generic_formal
  : identifier_list ':' mode name initial_opt ';'
  | K_TYPE IDENTIFIER discriminant_part_opt K_IS type_definition ';'
  | K_WITH K_PROCEDURE designator formal_part_opt subprogram_default_opt ';'
  | K_WITH K_FUNCTION designator formal_part_opt K_RETURN name subprogram_default_opt ';'
  | K_WITH K_PACKAGE IDENTIFIER K_IS K_NEW name ';'
  | use_clause
  | pragma
  | error ';'
  ;

subprogram_default_opt
  : %empty
  | K_IS name
  | K_IS BOX
  ;

/* Tasks and protected units. */

task_head : K_TASK IDENTIFIER { $$ = fe_unit_open($1, $2, N_OBJECT_TASK_SPEC); } ;
task_type_head : K_TASK K_TYPE IDENTIFIER { $$ = fe_unit_open($1, $3, N_TYPE_TASK_SPEC); } ;
task_body_head : K_TASK K_BODY IDENTIFIER { $$ = fe_unit_open($1, $3, N_TASK_BODY); } ;

task_item
  : task_head task_definition_opt ';' { $$ = fe_unit_close($1, $3); }
  | task_type_head discriminant_part_opt task_definition_opt ';' { $$ = fe_unit_close($1, $4); }
  | task_body_head K_IS declarative_part K_BEGIN handled_statements K_END end_name_opt ';' { $$ = fe_unit_close($1, $8); }
  | task_body_head K_IS K_SEPARATE ';' { $$ = fe_unit_close($1, $4); }
  ;

task_definition_opt
  : %empty
  | K_IS declarative_part private_part_opt K_END end_name_opt
  ;

protected_head : K_PROTECTED IDENTIFIER { $$ = fe_unit_open($1, $2, N_OBJECT_PROTECTED_SPEC); } ;
protected_type_head : K_PROTECTED K_TYPE IDENTIFIER { $$ = fe_unit_open($1, $3, N_TYPE_PROTECTED_SPEC); } ;
protected_body_head : K_PROTECTED K_BODY IDENTIFIER { $$ = fe_unit_open($1, $3, N_PROTECTED_BODY); } ;

protected_item
  : protected_head K_IS declarative_part private_part_opt K_END end_name_opt ';' { $$ = fe_unit_close($1, $7); }
  | protected_type_head discriminant_part_opt K_IS declarative_part private_part_opt K_END end_name_opt ';'
      { $$ = fe_unit_close($1, $8); }
  | protected_body_head K_IS declarative_part K_END end_name_opt ';' { $$ = fe_unit_close($1, $6); }
  | protected_body_head K_IS K_SEPARATE ';' { $$ = fe_unit_close($1, $4); }
  ;

entry_head : K_ENTRY IDENTIFIER  ;

entry_parameters
  : %empty
  | formal_part
  | '(' discrete_range ')' formal_part_opt
  | '(' K_FOR IDENTIFIER K_IN discrete_range ')' formal_part_opt
  ;

entry_declaration : entry_head entry_parameters ';'  ;

entry_body
  : entry_head entry_parameters K_WHEN expression K_IS declarative_part K_BEGIN handled_statements
    K_END end_name_opt ';' 
  ;

/* Statements. */

handled_statements
  : statements
  | statements K_EXCEPTION handlers
  ;

statements
  : statement
  | statements statement
  ;

handlers
  : handler
  | handlers handler
  ;

handler
  : K_WHEN exception_choices ARROW statements
  | K_WHEN IDENTIFIER ':' exception_choices ARROW statements
  ;

exception_choices
  : exception_choice
  | exception_choices '|' exception_choice
  ;

exception_choice : name | K_OTHERS ;

statement
  : K_NULL ';'
  | name ASSIGN expression ';'
  | name ';'
  | K_EXIT exit_name_opt ';'
  | K_EXIT exit_name_opt K_WHEN expression ';'
  | K_GOTO name ';'
  | K_RETURN ';'
  | K_RETURN expression ';'
  | K_RAISE ';'
  | K_RAISE name ';'
  | K_DELAY expression ';'
  | K_DELAY K_UNTIL expression ';'
  | K_ABORT name_list ';'
  | K_REQUEUE name ';'
  | K_REQUEUE name K_WITH K_ABORT ';'
  | K_TERMINATE ';'
  | LTLT IDENTIFIER GTGT
  | pragma
  | if_statement
  | case_statement
  | loop_statement
  | IDENTIFIER ':' loop_statement
  | block_statement
  | IDENTIFIER ':' block_statement
  | accept_statement
  | select_statement
  | error ';'
  ;

exit_name_opt
  : %empty
  | name
  ;

if_statement
  : K_IF expression K_THEN statements elsif_parts else_opt K_END K_IF ';'
  ;

elsif_parts
  : %empty
  | elsif_parts K_ELSIF expression K_THEN statements
  ;

else_opt
  : %empty
  | K_ELSE statements
  ;

case_statement : K_CASE expression K_IS case_alternatives K_END K_CASE ';' ;

case_alternatives
  : case_alternative
  | case_alternatives case_alternative
  | pragma
  ;

case_alternative : K_WHEN choice_list ARROW statements ;

loop_statement
  : K_LOOP statements K_END K_LOOP exit_name_opt ';'
  | K_WHILE expression K_LOOP statements K_END K_LOOP exit_name_opt ';'
  | K_FOR IDENTIFIER K_IN discrete_range K_LOOP statements K_END K_LOOP exit_name_opt ';'
  | K_FOR IDENTIFIER K_IN K_REVERSE discrete_range K_LOOP statements K_END K_LOOP exit_name_opt ';'
  ;

declare_head : K_DECLARE  ;

block_statement
  : declare_head declarative_part K_BEGIN handled_statements K_END exit_name_opt ';' 
  | K_BEGIN handled_statements K_END exit_name_opt ';'
  ;

accept_statement
  : K_ACCEPT IDENTIFIER entry_parameters ';'
  | K_ACCEPT IDENTIFIER entry_parameters K_DO handled_statements K_END exit_name_opt ';'
  ;

select_statement
  : K_SELECT select_alternatives else_opt K_END K_SELECT ';'
  | K_SELECT statements K_THEN K_ABORT statements K_END K_SELECT ';'
  ;

select_alternatives
  : select_alternative
  | select_alternatives K_OR select_alternative
  ;

select_alternative
  : statements
  | K_WHEN expression ARROW statements
  ;

%%
