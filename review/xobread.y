/* Grammar of the code-review object file. Actions are one-line calls into
   xobread.cpp; the error productions skip a damaged element up to the end
   of its tag ('>' or '/>'). */
%define api.pure full
%define api.prefix {xob_}
%define api.value.type {XobNode*}
%define lr.type canonical-lr
%define lr.default-reduction most
%define parse.trace
%parse-param {XobParse& p}
%lex-param {XobParse& p}

%code top {
#define YYFPRINTF xob_trace_printf
}

%code requires {
#include "review/xobread.h"
}

%code {
static int xob_lex(XobNode** value, XobParse& p) { return xob_next_token(value, p); }
static void xob_error(XobParse& p, const char*) { xob_syntax_error(p); }
}

%token SXML STAG ETAG CTAG XTAG ZTAG TEXT IDNT STRG EQ OTHER
%token STAGXOB STAGSRC STAGFIL STAGPOS STAGDECL STAGDEF STAGTYP STAGFIELD STAGENU STAGFCT
%token STAGREF STAGOBJ STAGTRAP STAGJUS
%token ZTAGXOB ZTAGSRC ZTAGFIL ZTAGPOS ZTAGDECL ZTAGDEF ZTAGTYP ZTAGFIELD ZTAGENU ZTAGFCT
%token ZTAGREF ZTAGOBJ ZTAGTRAP ZTAGJUS
%token FILENAME FULLNAME FULLDEF ALEVEL ALINE AROW ASTORAGE ONAME OMODE ADATE ACLE
%token ASYSINCLUDE ACOMMAND TRAPPARAM ANBLINE ACOMMENT AALL ASCOPE ANEWNUM AOLDNUM AFILENUM
%token AINDIR AENUM ASTRUCT

%%

module:
    sxml xobj { xob_module(p, $2); }
  ;

xobj:
    STAGXOB option_filename opt_date opt_cmdline ETAG { $$ = xob_object_begin(p, $2, $3, $4); }
    blocks ztagxob { $$ = xob_object_end(p, $6, $7); }
  ;

blocks:
    %empty { $$ = nullptr; }
  | blocks block { $$ = xob_blocks_append(p, $1, $2); }
  ;

block:
    TEXT { xob_trace(p, "EVBLTEXT"); $$ = nullptr; }
  | element { $$ = nullptr; }
  | declare
  | define
  | reference
  | function
  | fielddef
  | enumdef
  | typedef
  | traprule
  | sourcefile
  | fildef
  | justify
  ;

sourcefile:
    STAGSRC option_filename option_fullname option_date option_cle option_sysinclude opt_filenum ETAG
      { $$ = xob_source_begin(p, $2, $3, $4, $6, $7); }
    blocks ztagsrc { $$ = xob_source_end(p, $9, $10); }
  ;

fildef:
    STAGFIL option_fullname option_sysinclude opt_filenum XTAG { $$ = xob_file(p, $2, $3, $4); }
  ;

function:
    STAGFCT option_name option_fulldef option_storage ETAG position
      { $$ = xob_function_begin(p, $2, $3, $4, $6); }
    blocks position ztagfct { $$ = xob_function_end(p, $7, $8, $9); }
  ;

define:
    STAGDEF option_name option_level option_storage opt_newtypenum opt_indirection opt_scope ETAG position ztagdef
      { $$ = xob_define(p, $2, $3, $4, $5, $6, $7, $9); }
  ;

declare:
    STAGDECL option_name option_level option_storage ETAG position ztagdecl
      { $$ = xob_declare(p, $2, $3, $4, $6); }
  ;

typedef:
    STAGTYP option_name option_level opt_scope opt_newtypenum opt_oldtypenum opt_indirection ETAG position ztagtyp
      { $$ = xob_typedef(p, $2, $3, $5, $6, $7, $9); }
  ;

fielddef:
    STAGFIELD option_name option_structnum opt_newtypenum opt_indirection ETAG position ztagfield
      { $$ = xob_field(p, $2, $3, $4, $5, $7); }
  ;

enumdef:
    STAGENU option_name option_enumnum ETAG position ztagenu { $$ = xob_enum(p, $2, $3, $5); }
  ;

reference:
    STAGREF option_mode ETAG object position ztagref { $$ = xob_reference(p, $2, $4, $5); }
  ;

object:
    STAGOBJ option_name option_mode ETAG position ztagobj { $$ = xob_object(p, $2, $3, $5); }
  ;

traprule:
    STAGTRAP option_name opt_trapparam ETAG ztagtrap { $$ = xob_trap(p, $2, $3, nullptr, nullptr); }
  | STAGTRAP option_name opt_trapparam ETAG position ztagtrap { $$ = xob_trap(p, $2, $3, $5, nullptr); }
  | STAGTRAP option_name opt_trapparam ETAG position position ztagtrap { $$ = xob_trap(p, $2, $3, $5, $6); }
  ;

justify:
    STAGJUS option_name option_nblines option_comment opt_all ETAG position ztagjus
      { $$ = xob_justify(p, $2, $3, $4, $5, $7); }
  ;

position:
    STAGPOS option_filename option_fullname option_line option_row XTAG
      { $$ = xob_position_by_name(p, $2, $3, $4, $5); }
  | STAGPOS option_filenum option_line option_row XTAG { $$ = xob_position_by_number(p, $2, $3, $4); }
  ;

element:
    stag options etag blocks ctag etag { $$ = nullptr; }
  | stag options xtag { $$ = nullptr; }
  | stag options etag blocks ztag { $$ = nullptr; }
  | error etag { xob_trace(p, "EVSERROR"); $$ = nullptr; }
  | error xtag { xob_trace(p, "EVSERROR"); $$ = nullptr; }
  ;

options:
    %empty
  | options option
  ;

option:
    idnt EQ strg
  ;

idnt:
    idnt_token { xob_trace(p, "OPTIDT"); }
  ;

idnt_token:
    IDNT | FILENAME | FULLNAME | FULLDEF | ALEVEL | ALINE | OMODE | ONAME | AROW | ASTORAGE
  | ADATE | ACLE | ASYSINCLUDE | ACOMMAND | TRAPPARAM | ANBLINE | ACOMMENT | AALL | ASCOPE
  | ANEWNUM | AOLDNUM | AFILENUM | AINDIR | AENUM | ASTRUCT
  ;

sxml: SXML ;
stag: STAG { xob_trace(p, ":<: "); } ;
etag: ETAG { xob_trace(p, ":>:"); } ;
ctag: CTAG { xob_trace(p, ":</:"); } ;
xtag: XTAG { xob_trace(p, ":/>:"); } ;
ztag: ZTAG { xob_trace(p, ":</>:"); } ;
strg: STRG { xob_trace(p, "OPTSTR"); } ;

ztagxob: ZTAGXOB | ZTAG ;
ztagsrc: ZTAGSRC | ZTAG ;
ztagfct: ZTAGFCT | ZTAG ;
ztagdef: ZTAGDEF | ZTAG ;
ztagdecl: ZTAGDECL | ZTAG ;
ztagtyp: ZTAGTYP | ZTAG ;
ztagfield: ZTAGFIELD | ZTAG ;
ztagenu: ZTAGENU | ZTAG ;
ztagref: ZTAGREF | ZTAG ;
ztagobj: ZTAGOBJ | ZTAG ;
ztagtrap: ZTAGTRAP | ZTAG ;
ztagjus: ZTAGJUS | ZTAG ;

option_filename: FILENAME EQ STRG { $$ = xob_string(p, $3); } ;
option_fullname: FULLNAME EQ STRG { $$ = xob_string(p, $3); } ;
option_fulldef: FULLDEF EQ STRG { $$ = xob_string(p, $3); } ;
option_storage: ASTORAGE EQ STRG { $$ = xob_string(p, $3); } ;
option_name: ONAME EQ STRG { $$ = xob_string(p, $3); } ;
option_mode: OMODE EQ STRG { $$ = xob_string(p, $3); } ;
option_cle: ACLE EQ STRG { $$ = xob_string(p, $3); } ;
option_comment: ACOMMENT EQ STRG { $$ = xob_string(p, $3); } ;
option_level: ALEVEL EQ STRG { $$ = xob_number(p, $3); } ;
option_line: ALINE EQ STRG { $$ = xob_number(p, $3); } ;
option_row: AROW EQ STRG { $$ = xob_number(p, $3); } ;
option_date: ADATE EQ STRG { $$ = xob_number(p, $3); } ;
option_nblines: ANBLINE EQ STRG { $$ = xob_number(p, $3); } ;
option_structnum: ASTRUCT EQ STRG { $$ = xob_number(p, $3); } ;
option_enumnum: AENUM EQ STRG { $$ = xob_number(p, $3); } ;
option_filenum: AFILENUM EQ STRG { $$ = xob_number(p, $3); } ;
option_sysinclude:
    %empty { $$ = nullptr; }
  | ASYSINCLUDE EQ STRG { $$ = xob_string(p, $3); }
  ;
opt_date: %empty { $$ = nullptr; } | option_date ;
opt_cmdline: %empty { $$ = nullptr; } | ACOMMAND EQ STRG { $$ = xob_string(p, $3); } ;
opt_filenum: %empty { $$ = nullptr; } | option_filenum ;
opt_newtypenum: %empty { $$ = nullptr; } | ANEWNUM EQ STRG { $$ = xob_number(p, $3); } ;
opt_oldtypenum: %empty { $$ = nullptr; } | AOLDNUM EQ STRG { $$ = xob_number(p, $3); } ;
opt_indirection: %empty { $$ = nullptr; } | AINDIR EQ STRG { $$ = xob_string(p, $3); } ;
opt_scope: %empty { $$ = nullptr; } | ASCOPE EQ STRG { $$ = xob_number(p, $3); } ;
opt_trapparam: %empty { $$ = nullptr; } | TRAPPARAM EQ STRG { $$ = xob_string(p, $3); } ;
opt_all: %empty { $$ = nullptr; } | AALL EQ STRG { $$ = xob_number(p, $3); } ;

%%
