/* The grammar of resource texts: tagged entries holding values, lists and
   groups. The actions build entries through resource_build.cpp. */
%define api.pure full
%define api.prefix {qdres_}
%locations
%param {ResParse* ctx} {yyscan_t scanner}

%code requires {
#include "toolkit/resource_parse.h"
}

%code {
int qdres_lex(QDRES_STYPE* value, QDRES_LTYPE* location, ResParse* ctx, yyscan_t scanner);
static void qdres_error(QDRES_LTYPE*, ResParse* ctx, yyscan_t, const char* message) {
  res_syntax_error(ctx, message);
}
/* Nesting deeper than this is refused as a stack overflow. */
#define YYMAXDEPTH 500
}

%union {
  int integer;
  float real;
  int character;
  QByteArray* text;
  QDRes* entry;
  ResChain* chain;
}

%token <integer> INTEGER
%token <real> FLOAT
%token <character> CHARACTER
%token <text> STRING IDENTIFIER
%token KW_RGB KW_TRUE KW_FALSE KW_TRANSLATE KW_TR

%type <text> tag
%type <entry> entry body value
%type <chain> entries elements sequence

%destructor { delete $$; } <text> <entry> <chain>

%%

file
  : entries                     { ctx->result = $1->release(); delete $1; }
  ;

entries
  : %empty                      { $$ = new ResChain; }
  | entries entry               { $$ = res_chain($1, $2); }
  ;

entry
  : tag body                    { $$ = res_entry(ctx, $1, @1.first_line, @1.first_column, $2); }
  ;

tag
  : IDENTIFIER                  { $$ = $1; }
  | KW_RGB                         { $$ = new QByteArray("rgb"); }
  | KW_TRUE                        { $$ = new QByteArray("true"); }
  | KW_FALSE                       { $$ = new QByteArray("false"); }
  | KW_TRANSLATE                   { $$ = new QByteArray("QT_TRANSLATE_NOOP"); }
  | KW_TR                          { $$ = new QByteArray("QT_TR_NOOP"); }
  ;

body
  : '{' entries '}' semicolon   { $$ = res_group($2); }
  | '=' '{' entries '}' semicolon { $$ = res_group($3); }
  | '=' value ';'               { $$ = $2; }
  ;

semicolon
  : %empty
  | ';'
  ;

value
  : INTEGER                     { $$ = new QDResInt(QByteArray(), $1); }
  | FLOAT                       { $$ = new QDResFloat(QByteArray(), $1); }
  | CHARACTER                   { $$ = new QDResChar(QByteArray(), QChar(char16_t($1))); }
  | STRING                      { $$ = res_string($1); }
  | IDENTIFIER                  { $$ = new QDResIdentifier(QByteArray(), *$1); delete $1; }
  | KW_TRUE                        { $$ = new QDResBoolean(QByteArray(), true); }
  | KW_FALSE                       { $$ = new QDResBoolean(QByteArray(), false); }
  | KW_RGB '(' INTEGER ',' INTEGER ',' INTEGER ')'
      { const int v[3] = {$3, $5, $7};
        const int l[3] = {@3.first_line, @5.first_line, @7.first_line};
        const int c[3] = {@3.first_column, @5.first_column, @7.first_column};
        $$ = res_rgb(ctx, v, l, c); }
  | KW_TRANSLATE '(' STRING ',' STRING ')'            { $$ = res_translated($3, $5, nullptr); }
  | KW_TRANSLATE '(' STRING ',' STRING ',' STRING ')' { $$ = res_translated($3, $5, $7); }
  | KW_TR '(' STRING ')'                              { $$ = res_translated(nullptr, $3, nullptr); }
  | KW_TR '(' STRING ',' STRING ')'                   { $$ = res_translated(nullptr, $3, $5); }
  | '(' elements ')'            { $$ = res_list($2); }
  ;

elements
  : %empty                      { $$ = new ResChain; }
  | sequence                    { $$ = $1; }
  | ',' sequence                { $$ = $2; }
  ;

sequence
  : value                       { $$ = res_chain(new ResChain, $1); }
  | sequence ',' value          { $$ = res_chain($1, $3); }
  ;
