/* The grammar of system-test scripts: every reduction builds one syntax node
   (or passes a part through); the actions are one-line calls into syntax.cpp. */
%code requires {
#include "scripts/system/syntax_build.h"
}
%{
#define YYMAXDEPTH 102400
int ptsyylex();
void ptsyyerror(const char*);
%}
%define api.prefix {ptsyy}
%union {
  SyntaxNode* node;
  std::string* text;
}
%destructor { pts_free_syntax_tree($$); } <node>
%destructor { delete $$; } <text>

/* Token numbers follow the scanner's table, from 257. */
%token TK_EOL 257 TK_LPAR 258 TK_RPAR 259 TK_LBRA 260 TK_RBRA 261 TK_ARROW 262 TK_COMMA 263
%token TK_AT 264 TK_CALL 265 TK_CASE 266
%token <text> TK_CHAR 267
%token TK_DEF_TRIGGER 268 TK_DISABLE_CLEANUP 269 TK_ELSE 270 TK_ENABLE_CLEANUP 271 TK_END 272
%token <text> TK_ENVVAR 273
%token TK_ERROR 274 TK_EXCEPTION 275
%token <text> TK_EXPR 276
%token TK_EXIT 277 TK_FAMILY 278 TK_FD_ADD 279 TK_FD_DEL 280
%token <text> TK_FORMAT 281
%token TK_HEADER 282 TK_IF 283 TK_INCLUDE 284 TK_INITIALIZATION 285 TK_IS 286 TK_OTHERS 287
%token TK_ELLIPSIS 288 TK_PROC 289 TK_RENDEZVOUS 290 TK_REF 291 TK_SCENARIO 292 TK_SEMI 293
%token TK_SET 294 TK_SHARE 295 TK_TERMINATION 296 TK_THEN 297 TK_TRIGGER 298 TK_UNSET 299
%token TK_VAR 300
%token <text> TK_INIT_VALUE 301 TK_VA_VALUE 302
%token TK_EV_SELF 303 TK_WAITTIL 304 TK_WHILE 305
%token <text> TK_NUMBER 306 TK_STRING 307 TK_IDENT 308 TK_QUALIFIED 309 TK_FILTER 310
%token <text> TK_FILTER2 311 TK_COMMENT 312 TK_HASH_LINE 313 TK_AT_LINE 314
%token TK_WHEN 315 TK_ADD_ID 316 TK_CALLBACK 317 TK_VIRTUAL_CALLBACK 318 TK_CHANNEL 319
%token TK_CLEAR_ID 320 TK_COLON 321 TK_COMMTYPE 322 TK_DEF_MESSAGE 323 TK_MESSAGE 324
%token TK_MESSAGE_DATE 325 TK_MULTIPLEXING 326 TK_NO_MESSAGE 327 TK_ON 328 TK_TIMEOUT 329
%token TK_WITH 330 TK_MATCHING 331 TK_MATCHED 332 TK_NOTMATCHING 333 TK_NOTMATCHED 334
%token TK_MCOMMA 335 TK_MRPAR 336 TK_TIMER 337 TK_RESET 338 TK_PAUSE 339 TK_PRINT 340
%token TK_UNKNOWN 341 TK_LOOP 342 TK_CATCH 343 TK_SEND 344 TK_PROCSEND 345
%token TK_VIRTUAL_PROCSEND 346 TK_DECLARE_INSTANCE 347 TK_INSTANCE 348 TK_FLUSH_TRACE 349
%token TK_TRACE_ON 350 TK_TRACE_OFF 351 TK_INTERSEND 352 TK_INTERRECV 353

%type <node> script header header_field declaration_list block_declaration_list
%type <node> instance_declaration instance_declaration_block declaration commtype_declaration
%type <node> property_list property channel_declaration channel_name_list message_declaration
%type <node> message_name_list procsend virtual_procsend procsend_name procsend_source callback
%type <node> virtual_callback no_message message_date callback_name callback_source
%type <node> instance_name_list hash_line at_line share_declaration trigger_declaration
%type <node> trigger_name_list procedure parameter_list parameter scenario scenario_body
%type <node> family_part scenario_content scenario_item_list scenario_item include
%type <node> statement_list block_statement_list section_start section_end instruction_list
%type <node> native_line_list instruction_line execution_filter instruction initialization
%type <node> termination exception block_start timer reset pause print rendezvous catch call
%type <node> call_return flush_trace trace_on trace_off intersend intersend_arguments interrecv
%type <node> interrecv_arguments send send_arguments argument_list argument argument_value
%type <node> case when_branch_list when_branch when_label_list when_label when_value comment
%type <node> def_trigger trigger_argument_list disable_cleanup enable_cleanup error_statement
%type <node> family family_name_list format_statement format_head exit if else_part
%type <node> at_line_instruction native_line set unset def_message message_value var var_value
%type <node> waittil while add_id clear_id fd_add fd_del number character_constant others
%type <node> empty expression expression_part matching_call matched_call notmatching_call
%type <node> notmatched_call identifier qualified_identifier text_value environment_variable
%type <node> string

%expect 4

%%

script: header declaration_list scenario_item_list { pts_make_root(pts_node(SN_SCRIPT, $1, $2, $3)); $$ = nullptr; }
  ;
header: TK_HEADER header_field TK_COMMA header_field TK_COMMA header_field TK_EOL
          { $$ = pts_node(SN_HEADER, $2, $4, $6); }
  | TK_EOL header { $$ = $2; }
  ;
header_field: text_value { $$ = $1; } ;

declaration_list: declaration { $$ = pts_node(SN_DECL_ELEMENT, $1, nullptr, nullptr); }
  | instance_declaration { $$ = pts_node(SN_DECL_ELEMENT, nullptr, $1, nullptr); }
  | instance_declaration_block { $$ = pts_node(SN_DECL_ELEMENT, nullptr, $1, nullptr); }
  | declaration declaration_list { $$ = pts_node(SN_DECL_ELEMENT, $1, nullptr, $2); }
  | instance_declaration declaration_list { $$ = pts_node(SN_DECL_ELEMENT, nullptr, $1, $2); }
  | instance_declaration_block declaration_list { $$ = pts_node(SN_DECL_ELEMENT, nullptr, $1, $2); }
  | error TK_EOL { $$ = nullptr; }
  ;
block_declaration_list: declaration { $$ = pts_node(SN_BLOCK_DECL_ELEMENT, $1, nullptr, nullptr); }
  | declaration block_declaration_list { $$ = pts_node(SN_BLOCK_DECL_ELEMENT, $1, nullptr, $2); }
  | error TK_EOL { $$ = nullptr; }
  ;
instance_declaration: TK_DECLARE_INSTANCE instance_name_list TK_EOL
          { $$ = pts_node(SN_DECLARE_INSTANCE, $2); }
  ;
instance_declaration_block: TK_INSTANCE instance_name_list TK_COLON TK_EOL block_declaration_list TK_END TK_INSTANCE TK_EOL
          { $$ = pts_node(SN_INSTANCE_DECL_BLOCK, $2, $5); }
  ;
declaration: hash_line TK_EOL { $$ = $1; }
  | at_line TK_EOL { $$ = $1; }
  | trigger_declaration TK_EOL { $$ = $1; }
  | share_declaration TK_EOL { $$ = $1; }
  | procedure TK_EOL { $$ = $1; }
  | include { $$ = $1; }
  | format_statement TK_EOL { $$ = $1; }
  | catch TK_EOL { $$ = $1; }
  | commtype_declaration TK_EOL { $$ = $1; }
  | channel_declaration TK_EOL { $$ = $1; }
  | message_declaration TK_EOL { $$ = $1; }
  | callback TK_EOL { $$ = $1; }
  | virtual_callback TK_EOL { $$ = $1; }
  | procsend TK_EOL { $$ = $1; }
  | virtual_procsend TK_EOL { $$ = $1; }
  | timer TK_EOL { $$ = $1; }
  | empty TK_EOL { $$ = $1; }
  ;
commtype_declaration: TK_COMMTYPE identifier TK_IS identifier { $$ = pts_node(SN_COMMTYPE, $2, $4); }
  | TK_COMMTYPE identifier TK_IS identifier TK_WITH property_list { $$ = pts_node(SN_COMMTYPE, $2, $4, $6); }
  ;
property_list: property { $$ = pts_node(SN_PROPERTY_ELEMENT, $1); }
  | property TK_COMMA property_list { $$ = pts_node(SN_PROPERTY_ELEMENT, $1, $3); }
  ;
property: TK_MULTIPLEXING { $$ = pts_node(SN_MULTIPLEXING); } ;
channel_declaration: TK_CHANNEL identifier TK_COLON channel_name_list { $$ = pts_node(SN_CHANNEL, $2, $4); } ;
channel_name_list: identifier { $$ = pts_node(SN_CHANNEL_NAME_ELEMENT, $1); }
  | identifier TK_COMMA channel_name_list { $$ = pts_node(SN_CHANNEL_NAME_ELEMENT, $1, $3); }
  ;
message_declaration: TK_MESSAGE identifier TK_COLON message_name_list { $$ = pts_node(SN_MESSAGE, $2, $4); } ;
message_name_list: identifier { $$ = pts_node(SN_MESSAGE_NAME_ELEMENT, $1); }
  | identifier TK_COMMA message_name_list { $$ = pts_node(SN_MESSAGE_NAME_ELEMENT, $1, $3); }
  ;
procsend: TK_PROCSEND procsend_name TK_ON procsend_source TK_EOL statement_list TK_END TK_PROCSEND
          { $$ = pts_node(SN_PROCSEND, $2, $4, $6); }
  ;
virtual_procsend: TK_VIRTUAL_PROCSEND procsend_name TK_ON procsend_source TK_EOL statement_list TK_END TK_PROCSEND
          { $$ = pts_node(SN_VIRTUAL_PROCSEND, $2, $4, $6); }
  ;
procsend_name: identifier TK_COLON identifier { $$ = pts_node(SN_PROCSEND_NAME, $1, $3); } ;
procsend_source: identifier TK_COLON identifier { $$ = pts_node(SN_PROCSEND_SOURCE, $1, $3); } ;
callback: TK_CALLBACK callback_name TK_ON callback_source TK_EOL statement_list TK_END TK_CALLBACK
          { $$ = pts_node(SN_CALLBACK, $2, $4, $6); }
  ;
virtual_callback: TK_VIRTUAL_CALLBACK callback_name TK_ON callback_source TK_EOL statement_list TK_END TK_CALLBACK
          { $$ = pts_node(SN_VIRTUAL_CALLBACK, $2, $4, $6); }
  ;
no_message: TK_NO_MESSAGE { $$ = pts_node(SN_NO_MESSAGE); } ;
message_date: TK_MESSAGE_DATE { $$ = pts_node(SN_MESSAGE_DATE); } ;
callback_name: identifier TK_COLON identifier { $$ = pts_node(SN_CALLBACK_NAME, $1, $3); } ;
callback_source: identifier TK_COLON identifier { $$ = pts_node(SN_CALLBACK_SOURCE, $1, $3); }
  | identifier TK_COLON identifier TK_LBRA identifier TK_RBRA { $$ = pts_node(SN_CALLBACK_SOURCE, $1, $3, $5); }
  ;
instance_name_list: identifier { $$ = pts_node(SN_INSTANCE_NAME_ELEMENT, $1); }
  | identifier TK_COMMA instance_name_list { $$ = pts_node(SN_INSTANCE_NAME_ELEMENT, $1, $3); }
  ;
hash_line: TK_HASH_LINE { $$ = pts_text_node(SN_HASH_LINE, $1, 1); } ;
at_line: TK_AT_LINE { $$ = pts_text_node(SN_AT_LINE, $1, 1); } ;
share_declaration: TK_SHARE identifier { $$ = pts_node(SN_SHARE, $2); } ;
trigger_declaration: TK_TRIGGER identifier trigger_name_list { $$ = pts_node(SN_TRIGGER, $2, $3); } ;
trigger_name_list: identifier { $$ = pts_node(SN_TRIGGER_NAME_ELEMENT, $1); }
  | identifier TK_COMMA trigger_name_list { $$ = pts_node(SN_TRIGGER_NAME_ELEMENT, $1, $3); }
  ;
procedure: TK_PROC identifier TK_LPAR TK_RPAR TK_EOL statement_list TK_END TK_PROC
          { $$ = pts_node(SN_PROC, $2, nullptr, $6); }
  | TK_PROC identifier TK_LPAR parameter_list TK_RPAR TK_EOL statement_list TK_END TK_PROC
          { $$ = pts_node(SN_PROC, $2, $4, $7); }
  ;
parameter_list: parameter { $$ = pts_node(SN_PARAM_ELEMENT, $1); }
  | parameter TK_COMMA parameter_list { $$ = pts_node(SN_PARAM_ELEMENT, $1, $3); }
  ;
parameter: identifier identifier { $$ = pts_node(SN_PARAM, $1, $2); } ;
scenario: TK_SCENARIO identifier scenario_body { $$ = pts_node(SN_SCENARIO, $2, $3); } ;
scenario_body: TK_LOOP number TK_EOL family_part scenario_content TK_END TK_SCENARIO TK_EOL
          { $$ = pts_node(SN_SCENARIO_BODY, $2, $4, $5); }
  | TK_EOL family_part scenario_content TK_END TK_SCENARIO TK_EOL
          { $$ = pts_node(SN_SCENARIO_BODY, nullptr, $2, $3); }
  ;
family_part: empty { $$ = $1; }
  | family TK_EOL { $$ = $1; }
  ;
scenario_content: scenario_item_list { $$ = $1; }
  | statement_list { $$ = $1; }
  ;
scenario_item_list: scenario_item { $$ = pts_node(SN_SCENARIO_ITEM_ELEMENT, $1); }
  | scenario_item scenario_item_list { $$ = pts_node(SN_SCENARIO_ITEM_ELEMENT, $1, $2); }
  ;
scenario_item: scenario { $$ = $1; }
  | initialization TK_EOL { $$ = $1; }
  | termination TK_EOL { $$ = $1; }
  | exception TK_EOL { $$ = $1; }
  | include { $$ = $1; }
  ;
include: TK_INCLUDE string TK_EOL { $$ = pts_include($2); } ;
statement_list: native_line_list { $$ = pts_node(SN_NATIVE_STMT_ELEMENT, $1); }
  | native_line_list statement_list { $$ = pts_node(SN_NATIVE_STMT_ELEMENT, $1, nullptr, $2); }
  | section_start native_line_list section_end { $$ = pts_section(SN_NATIVE_STMT_ELEMENT, $1, $2, $3, nullptr); }
  | section_start native_line_list section_end statement_list { $$ = pts_section(SN_NATIVE_STMT_ELEMENT, $1, $2, $3, $4); }
  | instruction_line { $$ = pts_node(SN_STMT_ELEMENT, $1); }
  | instruction_line statement_list { $$ = pts_node(SN_STMT_ELEMENT, $1, nullptr, $2); }
  | section_start instruction_list section_end { $$ = pts_section(SN_STMT_ELEMENT, $1, $2, $3, nullptr); }
  | section_start instruction_list section_end statement_list { $$ = pts_section(SN_STMT_ELEMENT, $1, $2, $3, $4); }
  ;
block_statement_list: instruction_line { $$ = pts_node(SN_BLOCK_STMT_ELEMENT, $1); }
  | instruction_line block_statement_list { $$ = pts_node(SN_BLOCK_STMT_ELEMENT, $1, nullptr, $2); }
  | section_start instruction_list section_end { $$ = pts_section(SN_BLOCK_STMT_ELEMENT, $1, $2, $3, nullptr); }
  | section_start instruction_list section_end block_statement_list { $$ = pts_section(SN_BLOCK_STMT_ELEMENT, $1, $2, $3, $4); }
  ;
section_start: TK_INSTANCE instance_name_list TK_COLON TK_EOL { $$ = pts_node(SN_SECTION_START, $2); } ;
section_end: TK_END TK_INSTANCE TK_EOL { $$ = pts_node(SN_SECTION_END); } ;
instruction_list: instruction_line { $$ = pts_node(SN_INSTRUCTION_ELEMENT, $1); }
  | instruction_line instruction_list { $$ = pts_node(SN_INSTRUCTION_ELEMENT, $1, $2); }
  ;
native_line_list: native_line TK_EOL { $$ = pts_node(SN_NATIVE_LINE_ELEMENT, $1); }
  | native_line TK_EOL native_line_list { $$ = pts_node(SN_NATIVE_LINE_ELEMENT, $1, $3); }
  ;
instruction_line: execution_filter instruction TK_EOL { $$ = pts_node(SN_INSTRUCTION_LINE, $1, $2); }
  | instruction TK_EOL { $$ = pts_node(SN_INSTRUCTION_LINE, nullptr, $1); }
  | error TK_EOL { $$ = nullptr; }
  ;
execution_filter: TK_FILTER { $$ = pts_text_node(SN_FILTER, $1, 1); }
  | TK_FILTER2 { $$ = pts_text_node(SN_FILTER2, $1, 1); }
  ;
instruction: call | send | catch | case | comment | def_trigger | disable_cleanup
  | enable_cleanup | error_statement | exit | if | at_line_instruction | set | unset | var
  | waittil | while | fd_add | fd_del | rendezvous | format_statement | def_message | add_id
  | clear_id | no_message | message_date | timer | reset | pause | print | flush_trace
  | trace_on | trace_off | intersend | interrecv
  ;
initialization: TK_INITIALIZATION identifier TK_LPAR argument_list TK_RPAR { $$ = pts_node(SN_INITIALIZATION, $2, nullptr, $4); }
  | TK_INITIALIZATION block_start statement_list TK_END TK_INITIALIZATION { $$ = pts_node(SN_INITIALIZATION, nullptr, $3, $2); }
  ;
termination: TK_TERMINATION identifier TK_LPAR argument_list TK_RPAR { $$ = pts_node(SN_TERMINATION, $2, nullptr, $4); }
  | TK_TERMINATION block_start statement_list TK_END TK_TERMINATION { $$ = pts_node(SN_TERMINATION, nullptr, $3, $2); }
  ;
exception: TK_EXCEPTION identifier TK_LPAR argument_list TK_RPAR { $$ = pts_node(SN_EXCEPTION, $2, nullptr, $4); }
  | TK_EXCEPTION block_start statement_list TK_END TK_EXCEPTION { $$ = pts_node(SN_EXCEPTION, nullptr, $3, $2); }
  ;
block_start: TK_EOL { $$ = pts_node(SN_BLOCK_START); } ;
timer: TK_TIMER identifier { $$ = pts_node(SN_TIMER, $2); } ;
reset: TK_RESET identifier { $$ = pts_node(SN_RESET, $2); } ;
pause: TK_PAUSE expression { $$ = pts_node(SN_PAUSE, $2); } ;
print: TK_PRINT identifier TK_COMMA expression { $$ = pts_node(SN_PRINT, $2, $4); } ;
rendezvous: TK_RENDEZVOUS identifier { $$ = pts_node(SN_RENDEZVOUS, $2); } ;
catch: TK_CATCH identifier TK_WITH identifier { $$ = pts_node(SN_CATCH, $2, $4); }
  | TK_CATCH TK_ELLIPSIS TK_WITH identifier { $$ = pts_node(SN_CATCH, nullptr, $4); }
  ;
call: TK_CALL identifier TK_LPAR argument_list TK_RPAR { $$ = pts_node(SN_CALL, $2, $4); }
  | TK_CALL identifier TK_LPAR argument_list TK_RPAR TK_AT call_return { $$ = pts_node(SN_CALL, $2, $4, $7); }
  ;
call_return: expression { $$ = pts_node(SN_CALL_RETURN, $1); }
  | expression TK_AT expression { $$ = pts_node(SN_CALL_RETURN, $1, $3); }
  ;
flush_trace: TK_FLUSH_TRACE { $$ = pts_node(SN_FLUSH_TRACE); } ;
trace_on: TK_TRACE_ON { $$ = pts_node(SN_TRACE_ON); } ;
trace_off: TK_TRACE_OFF { $$ = pts_node(SN_TRACE_OFF); } ;
intersend: TK_INTERSEND TK_LPAR intersend_arguments TK_RPAR { $$ = pts_node(SN_INTERSEND, $3); } ;
intersend_arguments: expression TK_COMMA expression { $$ = pts_node(SN_INTERSEND_ARGS, $1, $3); } ;
interrecv: TK_INTERRECV TK_LPAR interrecv_arguments TK_RPAR { $$ = pts_node(SN_INTERRECV, $3); } ;
interrecv_arguments: expression { $$ = pts_node(SN_INTERRECV_ARGS, $1); }
  | expression TK_COMMA expression { $$ = pts_node(SN_INTERRECV_ARGS, $1, $3); }
  ;
send: TK_SEND TK_LPAR send_arguments TK_RPAR { $$ = pts_node(SN_SEND, $3); } ;
send_arguments: identifier TK_COMMA identifier { $$ = pts_node(SN_SEND_ARGS, $1, $3); } ;
argument_list: argument { $$ = pts_node(SN_CALL_ARG_ELEMENT, $1); }
  | argument TK_COMMA argument_list { $$ = pts_node(SN_CALL_ARG_ELEMENT, $1, $3); }
  ;
argument: TK_REF TK_LPAR argument_value TK_RPAR { $$ = pts_node(SN_REF_ARG, $3); }
  | argument_value { $$ = pts_node(SN_PLAIN_ARG, $1); }
  ;
argument_value: expression { $$ = pts_node(SN_ARG_VALUE, $1); }
  | expression TK_AT expression { $$ = pts_node(SN_ARG_VALUE, $1, $3); }
  | expression TK_AT expression TK_AT expression { $$ = pts_node(SN_ARG_VALUE, $1, $3, $5); }
  ;
case: TK_CASE TK_LPAR expression TK_RPAR TK_IS TK_EOL when_branch_list TK_END TK_CASE { $$ = pts_node(SN_CASE, $3, $7); } ;
when_branch_list: when_branch { $$ = pts_node(SN_WHEN_BRANCH_ELEMENT, $1); }
  | when_branch when_branch_list { $$ = pts_node(SN_WHEN_BRANCH_ELEMENT, $1, $2); }
  ;
when_branch: when_label_list block_statement_list { $$ = pts_node(SN_WHEN_BRANCH, $1, $2); } ;
when_label_list: when_label { $$ = pts_node(SN_WHEN_LABEL_ELEMENT, $1); }
  | when_label when_label_list { $$ = pts_node(SN_WHEN_LABEL_ELEMENT, $1, $2); }
  ;
when_label: TK_WHEN when_value TK_ARROW { $$ = $2; }
  | TK_WHEN when_value TK_ARROW TK_EOL { $$ = $2; }
  ;
when_value: number | others | character_constant | identifier | qualified_identifier ;
comment: TK_COMMENT { $$ = pts_comment($1); } ;
def_trigger: TK_DEF_TRIGGER TK_LPAR expression TK_COMMA trigger_argument_list TK_RPAR { $$ = pts_node(SN_DEF_TRIGGER, $3, $5); } ;
trigger_argument_list: expression { $$ = pts_node(SN_TRIGGER_ARG_ELEMENT, $1); }
  | expression TK_COMMA trigger_argument_list { $$ = pts_node(SN_TRIGGER_ARG_ELEMENT, $1, $3); }
  ;
disable_cleanup: TK_DISABLE_CLEANUP identifier TK_LPAR TK_RPAR { $$ = pts_node(SN_DISABLE_CLEANUP, $2); } ;
enable_cleanup: TK_ENABLE_CLEANUP identifier TK_LPAR TK_RPAR { $$ = pts_node(SN_ENABLE_CLEANUP, $2); } ;
error_statement: TK_ERROR { $$ = pts_node(SN_ERROR); } ;
family: TK_FAMILY family_name_list { $$ = pts_node(SN_FAMILY, $2); } ;
family_name_list: identifier { $$ = pts_node(SN_FAMILY_NAME_ELEMENT, $1); }
  | identifier TK_COMMA family_name_list { $$ = pts_node(SN_FAMILY_NAME_ELEMENT, $1, $3); }
  ;
format_statement: format_head expression { $$ = pts_node(SN_FORMAT, $1, $2); } ;
format_head: TK_FORMAT { $$ = pts_text_node(SN_FORMAT_HEAD, $1, 0); } ;
exit: TK_EXIT { $$ = pts_node(SN_EXIT); } ;
if: TK_IF TK_LPAR expression TK_RPAR TK_THEN TK_EOL block_statement_list else_part TK_END TK_IF
          { $$ = pts_node(SN_IF, $3, $7, $8); }
  ;
else_part: empty { $$ = $1; }
  | TK_ELSE TK_EOL block_statement_list { $$ = pts_node(SN_ELSE, $3); }
  ;
at_line_instruction: at_line { $$ = $1; } ;
native_line: hash_line { $$ = $1; } ;
set: TK_SET TK_LPAR string TK_RPAR { $$ = pts_node(SN_SET, $3); } ;
unset: TK_UNSET TK_LPAR string TK_RPAR { $$ = pts_node(SN_UNSET, $3); } ;
def_message: TK_DEF_MESSAGE expression TK_COMMA message_value { $$ = pts_node(SN_DEF_MESSAGE, $2, $4); } ;
message_value: TK_VA_VALUE { $$ = pts_text_node(SN_VA_VALUE, $1, 0); } ;
var: TK_VAR expression TK_COMMA var_value { $$ = pts_node(SN_VAR, $2, $4); } ;
var_value: TK_INIT_VALUE { $$ = pts_text_node(SN_INIT_VALUE, $1, 0); }
  | TK_VA_VALUE { $$ = pts_text_node(SN_VA_VALUE, $1, 0); }
  | TK_EV_SELF { $$ = pts_node(SN_EV_SELF); }
  ;
waittil: TK_WAITTIL TK_LPAR expression TK_COMMA expression TK_RPAR { $$ = pts_node(SN_WAITTIL, $3, $5); } ;
while: TK_WHILE TK_LPAR expression TK_RPAR TK_EOL block_statement_list TK_END TK_WHILE { $$ = pts_node(SN_WHILE, $3, $6); } ;
add_id: TK_ADD_ID TK_LPAR expression TK_COMMA expression TK_RPAR { $$ = pts_node(SN_ADD_ID, $3, $5); } ;
clear_id: TK_CLEAR_ID TK_LPAR expression TK_RPAR { $$ = pts_node(SN_CLEAR_ID, $3); } ;
fd_add: TK_FD_ADD TK_LPAR expression TK_COMMA expression TK_RPAR { $$ = pts_node(SN_FD_ADD, $3, $5); } ;
fd_del: TK_FD_DEL TK_LPAR expression TK_RPAR { $$ = pts_node(SN_FD_DEL, $3); } ;
number: TK_NUMBER { $$ = pts_text_node(SN_NUMBER, $1, 0); } ;
character_constant: TK_CHAR { $$ = pts_text_node(SN_NUMBER, $1, 0); } ;
others: TK_OTHERS { $$ = pts_node(SN_OTHERS); } ;
empty: %empty { $$ = pts_node(SN_EMPTY); } ;
expression: expression_part expression { $$ = pts_node(SN_EXPR_ELEMENT, $1, $2); }
  | expression_part { $$ = pts_node(SN_EXPR_ELEMENT, $1); }
  ;
expression_part: TK_EXPR { $$ = pts_native_expression($1); }
  | matching_call | notmatching_call | matched_call | notmatched_call
  ;
matching_call: TK_MATCHING identifier TK_MRPAR { $$ = pts_node(SN_MATCHING, $2); }
  | TK_MATCHING identifier TK_MCOMMA identifier TK_MRPAR { $$ = pts_node(SN_MATCHING, $2, $4); }
  ;
matched_call: TK_MATCHED identifier TK_MRPAR { $$ = pts_node(SN_MATCHED, $2); }
  | TK_MATCHED identifier TK_MCOMMA identifier TK_MRPAR { $$ = pts_node(SN_MATCHED, $2, $4); }
  ;
notmatching_call: TK_NOTMATCHING identifier TK_MRPAR { $$ = pts_node(SN_NOTMATCHING, $2); }
  | TK_NOTMATCHING identifier TK_MCOMMA identifier TK_MRPAR { $$ = pts_node(SN_NOTMATCHING, $2, $4); }
  ;
notmatched_call: TK_NOTMATCHED identifier TK_MRPAR { $$ = pts_node(SN_NOTMATCHED, $2); }
  | TK_NOTMATCHED identifier TK_MCOMMA identifier TK_MRPAR { $$ = pts_node(SN_NOTMATCHED, $2, $4); }
  ;
identifier: TK_IDENT { $$ = pts_text_node(SN_IDENTIFIER, $1, 0); } ;
qualified_identifier: TK_QUALIFIED { $$ = pts_text_node(SN_IDENTIFIER, $1, 0); } ;
text_value: string { $$ = $1; }
  | environment_variable { $$ = $1; }
  ;
environment_variable: TK_ENVVAR { $$ = pts_text_node(SN_ENV_VARIABLE, $1, 0); } ;
string: TK_STRING { $$ = pts_text_node(SN_STRING, $1, 0); } ;

%%

void ptsyyerror(const char*) { pts_syntax_error(ptsyychar); }
