/* The grammar of dvsload over the record lines of one report data file:
   scenarios with their blocks, procedures, waits, sends and prints. */
%code requires {
#include "reports/sysmerge/loadbuild.h"
#include <string>
typedef void* yyscan_t;
}
%{
#include <cstdio>
#include <cstring>
#define YYMAXDEPTH 150
#define YYINITDEPTH 50
%}
%define api.pure full
%define api.prefix {dvsloadyy}
%lex-param {yyscan_t scanner}
%parse-param {yyscan_t scanner} {dvsload::ParseState* state}

%union {
  std::string* line;
  dvsload::ElementList* list;
  dvsload::ScenarioHead* head;
}
%{
int dvsloadyylex(DVSLOADYYSTYPE* yylval_param, yyscan_t yyscanner);
static void dvsloadyyerror(yyscan_t, dvsload::ParseState*, const char* msg) {
  // The depth limit is reported in the words users of this tool know.
  std::fprintf(stderr, "yyerror: %s\n", std::strcmp(msg, "memory exhausted") == 0 ? "yacc stack overflow" : msg);
}
%}

%token <line> TOKEN_CH TOKEN_DP TOKEN_DS TOKEN_DT TOKEN_DW TOKEN_SN TOKEN_DX TOKEN_EV
%token <line> TOKEN_FE TOKEN_FP TOKEN_FS TOKEN_PT TOKEN_XE TOKEN_XI TOKEN_YI TOKEN_YT
%type <list> Scenarios_ Scenario Scenario_Debut Scenario_Debut_Suite Scenario_Fin
%type <list> Bloc_Terminaison Bloc_Terminaison_Suite Bloc_Exception Bloc_Exception_Suite
%type <list> Instructions Elts_Scenario Instruction Elt_Scenario Procedure Procedure_Suite
%type <list> CmdWaittil EltsWaittil EltWaittil Bloc_EV Bloc_DX
%type <head> Scenario_Instr
%destructor { delete $$; } <line> <list> <head>

%start Scenarios

%%

Scenarios : Scenarios_ { state->result = std::move(*$1); delete $1; } ;
Scenarios_ : Scenario Scenarios_ { $$ = dvsload::join($1, $2); } | %empty { $$ = dvsload::empty(); } ;
Scenario : Scenario_Debut Scenario_Instr Scenario_Fin { $$ = dvsload::scenario(*state, $1, $2, $3); } ;
Scenario_Debut : TOKEN_XI Scenario_Debut_Suite { delete $1; $$ = $2; } | %empty { $$ = dvsload::empty(); } ;
Scenario_Debut_Suite : Instructions TOKEN_YI { delete $2; $$ = $1; } | TOKEN_YI { delete $1; $$ = dvsload::empty(); } ;
Scenario_Instr : TOKEN_DS Elts_Scenario TOKEN_FS { delete $1; $$ = dvsload::head($3, $2); }
               | TOKEN_DS TOKEN_FS { delete $1; $$ = dvsload::head($2, dvsload::empty()); } ;
Scenario_Fin : %empty { $$ = dvsload::empty(); } | Bloc_Terminaison | Bloc_Exception ;
Bloc_Terminaison : TOKEN_DT Bloc_Terminaison_Suite { delete $1; $$ = $2; } ;
Bloc_Terminaison_Suite : Instructions TOKEN_YT { delete $2; $$ = $1; } | TOKEN_YT { delete $1; $$ = dvsload::empty(); } ;
Bloc_Exception : TOKEN_XE Bloc_Exception_Suite { delete $1; $$ = $2; } ;
Bloc_Exception_Suite : Instructions TOKEN_FE { delete $2; $$ = $1; } | TOKEN_FE { delete $1; $$ = dvsload::empty(); } ;
Instructions : Instructions Instruction { $$ = dvsload::join($1, $2); } | Instruction ;
Elts_Scenario : Elts_Scenario Elt_Scenario { $$ = dvsload::join($1, $2); } | Elt_Scenario ;
Instruction : Procedure | CmdWaittil
            | TOKEN_SN Lignes_CH { $$ = dvsload::send(*state, $1); }
            | TOKEN_PT { $$ = dvsload::print(*state, $1); } ;
Elt_Scenario : Scenario | Instruction ;
Procedure : TOKEN_DP Procedure_Suite { $$ = dvsload::procedure($1, $2); } ;
Procedure_Suite : Instructions TOKEN_FP { delete $2; $$ = $1; } | TOKEN_FP { delete $1; $$ = dvsload::empty(); } ;
CmdWaittil : TOKEN_DW EltsWaittil { $$ = dvsload::waittil($1, $2); } ;
EltsWaittil : EltWaittil EltsWaittil { $$ = dvsload::join($1, $2); } | %empty { $$ = dvsload::empty(); } ;
EltWaittil : Bloc_EV | Bloc_DX ;
Bloc_EV : TOKEN_EV Lignes_CH { $$ = dvsload::event(*state, $1); } ;
Bloc_DX : TOKEN_DX Lignes_CH { delete $1; $$ = dvsload::empty(); } ;
Lignes_CH : Lignes_CH TOKEN_CH { delete $2; } | %empty ;

%%
