/* Grammar of the test-data description. Actions are one-line calls into
   ddt.cpp; the first error ends the parse (no recovery). */
%define api.pure full
%define api.prefix {ddt_}
%define api.value.type {postproada::DdtNode*}
%parse-param {postproada::DdtParse& p}
%lex-param {postproada::DdtParse& p}

%code requires {
#include "reports/unittest-ada/ddt_parse.h"
/* Deeper nesting than this is refused as a syntax error. */
#define YYMAXDEPTH 500
#define YYINITDEPTH 200
}

%code {
static int ddt_lex(postproada::DdtNode** value, postproada::DdtParse& p) { return postproada::ddt_scan(value, p); }
static void ddt_error(postproada::DdtParse& p, const char*) { postproada::ddt_syntax_error(p); }
#define CHECK(ok) do { if (!(ok)) YYABORT; } while (0)
}

%token DDT_NUMBER DDT_IDENT DDT_STRING DDT_CHAR DDT_DOTDOT DDT_POW DDT_LEXFAIL
%token K_ACCESS K_ARRAY K_BEGIN K_BOOLEAN K_CHAR K_END K_ENUM K_FLOAT K_INTEGER
%token K_MAX_TYPE_NUMBER K_MAX_VARIANT_NUMBER K_RANGE_STUB K_OPT K_RECORD K_TAGGED
%token K_STRING K_TERMINAL K_MODULAR K_DERIVED K_PRIVATE K_VARIANT K_TYPE K_ENCRYPTION_KEY

%%

description:
    K_BEGIN header type_declarations closing_key K_END
  ;

header:
    K_ENCRYPTION_KEY key K_MAX_TYPE_NUMBER DDT_NUMBER K_MAX_VARIANT_NUMBER DDT_NUMBER range_stub
      { CHECK(postproada::ddt_header(p, $2, $4, $6)); }
  ;

key: DDT_IDENT | DDT_NUMBER ;

range_stub:
    %empty
  | K_RANGE_STUB DDT_NUMBER DDT_NUMBER
  ;

closing_key:
    %empty
  | K_ENCRYPTION_KEY key { postproada::ddt_set_result_key(p, $2); }
  ;

type_declarations:
    %empty
  | type_declarations type_declaration
  ;

type_declaration:
    K_TYPE DDT_NUMBER type_name definition { CHECK(postproada::ddt_define_type(p, $2, $3, $4)); }
    variants K_END
  ;

/* An anonymous type is written without a name. */
type_name:
    %empty { $$ = nullptr; }
  | DDT_IDENT
  ;

definition:
    K_TERMINAL terminal_definition { $$ = $2; }
  | K_DERIVED DDT_NUMBER token_list { $$ = postproada::ddt_make_derived(p, $2); CHECK($$); }
  | K_TAGGED element elements { $$ = postproada::ddt_make_record($1, $2, $3); }
  | K_RECORD elements { $$ = postproada::ddt_make_record($1, nullptr, $2); }
  | K_ARRAY index_types DDT_NUMBER { $$ = postproada::ddt_make_array(p, $2, $3); CHECK($$); }
  ;

index_types:
    DDT_NUMBER
  | index_types DDT_NUMBER { $$ = postproada::ddt_append($1, $2); }
  ;

elements:
    %empty { $$ = nullptr; }
  | elements element { $$ = postproada::ddt_append($1, $2); }
  ;

element:
    K_OPT { $$ = postproada::ddt_make_kind($1, postproada::DDT_OPTIONAL); }
  | DDT_NUMBER DDT_IDENT { $$ = postproada::ddt_make_component(p, $1, $2); CHECK($$); }
  ;

terminal_definition:
    K_ENUM DDT_NUMBER DDT_NUMBER literals { $$ = postproada::ddt_make_enumeration(p, $2, $3, $4); CHECK($$); }
  | K_INTEGER integer_range { $$ = postproada::ddt_make_integer(p, $1, $2, $2 ? $2->next : nullptr); }
  | K_MODULAR token_list { $$ = postproada::ddt_make_kind($1, postproada::DDT_MODULAR); }
  | K_FLOAT token_list { $$ = postproada::ddt_make_kind($1, postproada::DDT_FLOAT); }
  | K_CHAR token_list { $$ = postproada::ddt_make_kind($1, postproada::DDT_CHARACTER); }
  | K_ACCESS DDT_NUMBER { $$ = postproada::ddt_make_access(p, $2); CHECK($$); }
  | K_BOOLEAN token_list { $$ = postproada::ddt_make_kind($1, postproada::DDT_BOOLEAN); }
  | K_STRING token_list { $$ = postproada::ddt_make_kind($1, postproada::DDT_STRING); }
  | K_PRIVATE token_list { $$ = postproada::ddt_make_kind($1, postproada::DDT_PRIVATE); }
  | %empty { $$ = postproada::ddt_make_private(p); }
  ;

literals:
    %empty { $$ = nullptr; }
  | literals DDT_IDENT { $$ = postproada::ddt_append($1, $2); }
  | literals DDT_CHAR { $$ = postproada::ddt_append($1, $2); }
  ;

/* The script compiler writes a single value when the range of a type is
   one value; that value bounds nothing and is dropped. */
integer_range:
    %empty { $$ = nullptr; }
  | DDT_NUMBER { $$ = nullptr; }
  | DDT_NUMBER DDT_DOTDOT DDT_NUMBER { $1->next = $3; $$ = $1; }
  ;

token_list:
    %empty
  | token_list any_token
  ;

any_token:
    DDT_NUMBER | DDT_IDENT | DDT_STRING | DDT_CHAR | DDT_DOTDOT | DDT_POW | '|'
  | '.' | '<' | '(' | '+' | ')' | ';' | '-' | '/' | ',' | '%' | '[' | ']' | '>' | ':' | '#' | '='
  | '&' | '*'
  ;

variants:
    %empty
  | variant variants
  ;

variant:
    K_VARIANT DDT_NUMBER flag_list { CHECK(postproada::ddt_define_variant(p, $2, $3)); }
  | K_VARIANT DDT_NUMBER association_group { CHECK(postproada::ddt_define_variant(p, $2, $3)); }
  ;

flag_list:
    DDT_NUMBER ',' { $$ = postproada::ddt_flag(p, $1); CHECK($$); }
  | flag_list DDT_NUMBER ',' { postproada::DdtNode* f = postproada::ddt_flag(p, $2); CHECK(f); $$ = postproada::ddt_append($1, f); }
  ;

association_group:
    '(' associations ')' { $$ = $2; }
  ;

associations:
    association
  | associations ',' association { $$ = postproada::ddt_append($1, $3); }
  ;

association:
    choices ':' DDT_NUMBER { $$ = postproada::ddt_association(p, $1, $3, nullptr); }
  | choices association_group { $$ = postproada::ddt_association(p, $1, nullptr, $2); }
  ;

choices:
    choice
  | choices '|' choice { $$ = postproada::ddt_append($1, $3); }
  ;

choice:
    DDT_IDENT { $$ = postproada::ddt_choice_ident(p, $1); }
  | DDT_NUMBER { $$ = postproada::ddt_choice_number($1); }
  | DDT_NUMBER '.' DDT_NUMBER { $$ = postproada::ddt_choice_range($1, $3); }
  ;
