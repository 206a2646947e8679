/* Grammar of #if and #elif operands after macro expansion. */
%require "3.8"
%define api.prefix {ppif_}
%define api.pure full
%define api.value.type {IfValue}
%define api.token.prefix {PPIF_}
%param {PpIfParser& p}

%code requires {
#include "analysis/cxx/pp_ifeval.h"
}

%code {
/* The expression's nesting is bounded: deeper is reported as an error. */
#define YYINITDEPTH 150
#define YYMAXDEPTH 150
}

%token NUMBER 257 CHARCONST 258 IDENT 259 SIZEOF 260 INVALID 261
%token OROR 262 ANDAND 263 EQ 264 NE 265 LE 266 GE 267 LSHIFT 268 RSHIFT 269
%token SIZEOF_TYPE 270

%left ','
%right '?' ':'
%left OROR
%left ANDAND
%left '|'
%left '^'
%left '&'
%left EQ NE
%left '<' '>' LE GE
%left LSHIFT RSHIFT
%left '+' '-'
%left '*' '/' '%'
%right UNARY

%%

input: expr                    { ifv_accept(p, $1); }
     ;

expr: e
    | expr ',' e               { $$ = $3; }
    ;

e: e '?' e ':' e               { $$ = ifv_conditional($1, $3, $5); }
 | e OROR e                    { $$ = ifv_binary(IF_OROR, $1, $3); }
 | e ANDAND e                  { $$ = ifv_binary(IF_ANDAND, $1, $3); }
 | e '|' e                     { $$ = ifv_binary('|', $1, $3); }
 | e '^' e                     { $$ = ifv_binary('^', $1, $3); }
 | e '&' e                     { $$ = ifv_binary('&', $1, $3); }
 | e EQ e                      { $$ = ifv_binary(IF_EQ, $1, $3); }
 | e NE e                      { $$ = ifv_binary(IF_NE, $1, $3); }
 | e '<' e                     { $$ = ifv_binary('<', $1, $3); }
 | e '>' e                     { $$ = ifv_binary('>', $1, $3); }
 | e LE e                      { $$ = ifv_binary(IF_LE, $1, $3); }
 | e GE e                      { $$ = ifv_binary(IF_GE, $1, $3); }
 | e LSHIFT e                  { $$ = ifv_binary(IF_LSHIFT, $1, $3); }
 | e RSHIFT e                  { $$ = ifv_binary(IF_RSHIFT, $1, $3); }
 | e '+' e                     { $$ = ifv_binary('+', $1, $3); }
 | e '-' e                     { $$ = ifv_binary('-', $1, $3); }
 | e '*' e                     { $$ = ifv_binary('*', $1, $3); }
 | e '/' e                     { $$ = ifv_binary('/', $1, $3); }
 | e '%' e                     { $$ = ifv_binary('%', $1, $3); }
 | '-' e %prec UNARY           { $$ = ifv_unary('-', $2); }
 | '+' e %prec UNARY           { $$ = ifv_unary('+', $2); }
 | '!' e %prec UNARY           { $$ = ifv_unary('!', $2); }
 | '~' e %prec UNARY           { $$ = ifv_unary('~', $2); }
 | NUMBER
 | CHARCONST
 | IDENT                       { $$ = IfValue{}; }
 | SIZEOF_TYPE
 | '(' expr ')'                { $$ = $2; }
 ;

%%
