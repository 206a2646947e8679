/* Grammar of Ada 95 compilation units for the Ada utilities. Everything is
   recognised; the actions only tell the listener which unit-like constructs
   open and close, where generic parts and subunits begin, and where syntax
   errors are met. */
%code requires {
#include "tools/adakit/scan.h"
}
%code {
#include "tools/adakit/grammar_actions.h"
int ac_yylex(void);
void ac_yyerror(const char* message);
}
%define api.prefix {ac_yy}
%define api.value.type {AcTok}
%define parse.error simple

%token IDENTIFIER STRING CHARLIT NUMBER
%token ARROW DOTDOT EXPON ASSIGN NE GE LE LTLT GTGT BOX TICK
%token K_ABORT K_ABS K_ABSTRACT K_ACCEPT K_ACCESS K_ALIASED K_ALL K_AND K_ARRAY K_AT
%token K_BEGIN K_BODY K_CASE K_CONSTANT K_DECLARE K_DELAY K_DELTA K_DIGITS K_DO
%token K_ELSE K_ELSIF K_END K_ENTRY K_EXCEPTION K_EXIT K_FOR K_FUNCTION K_GENERIC
%token K_GOTO K_IF K_IN K_IS K_LIMITED K_LOOP K_MOD K_NEW K_NOT K_NULL K_OF K_OR
%token K_OTHERS K_OUT K_PACKAGE K_PRAGMA K_PRIVATE K_PROCEDURE K_PROTECTED K_RAISE
%token K_RANGE K_RECORD K_REM K_RENAMES K_REQUEUE K_RETURN K_REVERSE K_SELECT
%token K_SEPARATE K_SUBTYPE K_TAGGED K_TASK K_TERMINATE K_THEN K_TYPE K_UNTIL K_USE
%token K_WHEN K_WHILE K_WITH K_XOR

%%

compilation
  : %empty
  | compilation compilation_element
  ;

compilation_element
  : with_clause
  | use_clause
  | pragma
  | library_item
  | error ';'
  ;

with_clause : K_WITH name_list ';' ;

use_clause
  : K_USE name_list ';'
  | K_USE K_TYPE name_list ';'
  ;

name_list
  : name
  | name_list ',' name
  ;

library_item
  : unit_item
  | K_PRIVATE unit_item
  | separate_head unit_item { ac_separate_end(); }
  ;

separate_head
  : K_SEPARATE '(' dotted_name ')' { ac_separate_begin($3); }
  ;

unit_item
  : subprogram_item
  | package_item
  | generic_declaration
  | task_item
  | protected_item
  ;

pragma
  : K_PRAGMA IDENTIFIER ';'
  | K_PRAGMA IDENTIFIER '(' association_list ')' ';'
  ;

/* Names. */

dotted_name
  : IDENTIFIER
  | dotted_name '.' IDENTIFIER { $$ = $1; $$.text = ac_join($1.text, $3.text); }
  ;

designator
  : dotted_name
  | STRING
  ;

name
  : IDENTIFIER
  | CHARLIT
  | STRING
  | name '.' IDENTIFIER
  | name '.' CHARLIT
  | name '.' STRING
  | name '.' K_ALL
  | name paren_list
  | name TICK attribute_designator
  | name TICK paren_list
  ;

attribute_designator
  : IDENTIFIER
  | K_RANGE
  | K_DIGITS
  | K_DELTA
  | K_ACCESS
  ;

paren_list
  : '(' association_list ')'
  | '(' expression K_WITH association_list ')'
  | '(' expression K_WITH K_NULL K_RECORD ')'
  | '(' K_NULL K_RECORD ')'
  ;

association_list
  : association
  | association_list ',' association
  ;

association
  : value
  | choice_list ARROW value
  | BOX
  | choice_list ARROW BOX
  ;

value
  : expression
  | simple_expression DOTDOT simple_expression
  | name K_RANGE range
  ;

choice_list
  : choice
  | choice_list '|' choice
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
  : NUMBER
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
  : %empty
  | declarative_part declarative_item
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
  | pragma
  | error ';'
  ;

identifier_list
  : IDENTIFIER
  | identifier_list ',' IDENTIFIER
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
  : %empty
  | ASSIGN expression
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

procedure_head : K_PROCEDURE designator { ac_open(AC_OPEN_PROCEDURE, $2, $1); } ;
function_head : K_FUNCTION designator { ac_open(AC_OPEN_FUNCTION, $2, $1); } ;

subprogram_specification
  : procedure_head formal_part_opt
  | function_head formal_part_opt K_RETURN name
  | function_head
  ;

formal_part_opt
  : %empty
  | formal_part
  ;

formal_part : '(' parameter_specifications ')' ;

parameter_specifications
  : parameter_specification
  | parameter_specifications ';' parameter_specification
  ;

parameter_specification : identifier_list ':' mode name initial_opt ;

mode
  : %empty
  | K_IN
  | K_OUT
  | K_IN K_OUT
  | K_ACCESS
  ;

subprogram_item
  : subprogram_specification ';' { ac_close(AC_SPGM_DECL, $2); }
  | subprogram_specification K_IS K_ABSTRACT ';' { ac_close(AC_SPGM_ABSTRACT, $4); }
  | subprogram_specification K_RENAMES name ';' { ac_close(AC_SPGM_RENAMES, $4); }
  | subprogram_specification K_IS K_SEPARATE ';' { ac_close(AC_SPGM_STUB, $4); }
  | subprogram_specification K_IS K_NEW name ';' { ac_close(AC_SPGM_INST, $5); }
  | subprogram_specification K_IS declarative_part K_BEGIN handled_statements K_END end_name_opt ';'
      { ac_close(AC_SPGM_BODY, $8); }
  ;

end_name_opt
  : %empty
  | name
  ;

/* Packages. */

package_head : K_PACKAGE dotted_name { ac_open(AC_OPEN_PACKAGE, $2, $1); } ;
package_body_head : K_PACKAGE K_BODY dotted_name { ac_open(AC_OPEN_PACKAGE_BODY, $3, $1); } ;

package_item
  : package_head K_IS declarative_part private_part_opt K_END end_name_opt ';' { ac_close(AC_PKG_SPEC, $7); }
  | package_head K_IS K_NEW name ';' { ac_close(AC_PKG_INST, $5); }
  | package_head K_RENAMES name ';' { ac_close(AC_PKG_RENAMES, $4); }
  | package_body_head K_IS declarative_part body_statements_opt K_END end_name_opt ';' { ac_close(AC_PKG_BODY, $7); }
  | package_body_head K_IS K_SEPARATE ';' { ac_close(AC_PKG_STUB, $4); }
  ;

private_part_opt
  : %empty
  | K_PRIVATE declarative_part
  ;

body_statements_opt
  : %empty
  | K_BEGIN handled_statements
  ;

/* Generic units. */

generic_head : K_GENERIC { ac_generic_begin(); } generic_formals ;

generic_declaration
  : generic_head subprogram_specification ';' { ac_close(AC_SPGM_DECL, $3); }
  | generic_head subprogram_specification K_RENAMES name ';' { ac_close(AC_SPGM_RENAMES, $5); }
  | generic_head package_head K_IS declarative_part private_part_opt K_END end_name_opt ';' { ac_close(AC_PKG_SPEC, $8); }
  | generic_head package_head K_RENAMES name ';' { ac_close(AC_PKG_RENAMES, $5); }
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

task_head : K_TASK IDENTIFIER { ac_open(AC_OPEN_TASK, $2, $1); } ;
task_type_head : K_TASK K_TYPE IDENTIFIER { ac_open(AC_OPEN_TASK_TYPE, $3, $1); } ;
task_body_head : K_TASK K_BODY IDENTIFIER { ac_open(AC_OPEN_TASK_BODY, $3, $1); } ;

task_item
  : task_head task_definition_opt ';' { ac_close(AC_TASK_SPEC, $3); }
  | task_type_head discriminant_part_opt task_definition_opt ';' { ac_close(AC_TASK_TYPE, $4); }
  | task_body_head K_IS declarative_part K_BEGIN handled_statements K_END end_name_opt ';' { ac_close(AC_TASK_BODY, $8); }
  | task_body_head K_IS K_SEPARATE ';' { ac_close(AC_TASK_STUB, $4); }
  ;

task_definition_opt
  : %empty
  | K_IS declarative_part private_part_opt K_END end_name_opt
  ;

protected_head : K_PROTECTED IDENTIFIER { ac_open(AC_OPEN_PROTECTED, $2, $1); } ;
protected_type_head : K_PROTECTED K_TYPE IDENTIFIER { ac_open(AC_OPEN_PROTECTED_TYPE, $3, $1); } ;
protected_body_head : K_PROTECTED K_BODY IDENTIFIER { ac_open(AC_OPEN_PROTECTED_BODY, $3, $1); } ;

protected_item
  : protected_head K_IS declarative_part private_part_opt K_END end_name_opt ';' { ac_close(AC_PROT_SPEC, $7); }
  | protected_type_head discriminant_part_opt K_IS declarative_part private_part_opt K_END end_name_opt ';'
      { ac_close(AC_PROT_TYPE, $8); }
  | protected_body_head K_IS declarative_part K_END end_name_opt ';' { ac_close(AC_PROT_BODY, $6); }
  | protected_body_head K_IS K_SEPARATE ';' { ac_close(AC_PROT_STUB, $4); }
  ;

entry_head : K_ENTRY IDENTIFIER { ac_open(AC_OPEN_ENTRY, $2, $1); } ;

entry_parameters
  : %empty
  | formal_part
  | '(' discrete_range ')' formal_part_opt
  | '(' K_FOR IDENTIFIER K_IN discrete_range ')' formal_part_opt
  ;

entry_declaration : entry_head entry_parameters ';' { ac_close(AC_ENTRY_DECL, $3); } ;

entry_body
  : entry_head entry_parameters K_WHEN expression K_IS declarative_part K_BEGIN handled_statements
    K_END end_name_opt ';' { ac_close(AC_ENTRY_BODY, $11); }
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

declare_head : K_DECLARE { ac_open(AC_OPEN_BLOCK, $1, $1); } ;

block_statement
  : declare_head declarative_part K_BEGIN handled_statements K_END exit_name_opt ';' { ac_close(AC_BLOCK, $7); }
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
