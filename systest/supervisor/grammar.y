/* Grammar of supervisor scripts: statements end with a line end; each
   action builds one node. */
%define api.prefix {spv_yy}
%code requires {
#include "systest/supervisor/parse_internal.h"
}
%code {
int spv_yylex(SPV_YYSTYPE* value) { return spv::next_token(value); }
void spv_yyerror(const char*) { spv::report_syntax_error(); }
using spv::make_node;
namespace {
spv::Node* word(const spv::Value& v) { return make_node(spv::N_WORD, nullptr, nullptr, nullptr, v.text, v.line); }
spv::Node* str(const spv::Value& v) { return make_node(spv::N_STRING, nullptr, nullptr, nullptr, v.text, v.line); }
spv::Node* num(const spv::Value& v) { return make_node(spv::N_NUMBER, nullptr, nullptr, nullptr, v.text, v.line); }
spv::Node* rest(const spv::Value& v) { return make_node(spv::N_REST, nullptr, nullptr, nullptr, v.text, v.line); }
spv::Node* bin(int kind, const spv::Value& a, const spv::Value& b) {
  return make_node(kind, a.node, b.node, nullptr, nullptr, a.node ? a.node->line : 0);
}
spv::Node* append_statement(spv::Node* list, spv::Node* stmt) {
  if (!stmt) return list;
  spv::Node* cell = make_node(spv::N_LIST, stmt, nullptr, nullptr, nullptr, stmt->line);
  if (!list) return cell;
  spv::Node* last = list;
  while (last->second) last = last->second;
  last->second = cell;
  return list;
}
void current_program_root(spv::Node* list) {
  spv::current_program().root = make_node(spv::N_PROGRAM, list, nullptr, nullptr, nullptr, 0);
}
}  // namespace
}
%define api.pure
%define api.value.type {spv::Value}

%token T_EOL T_NUMBER T_STRING T_ID T_ENVREF T_HOSTNAME T_REST T_WORD T_ASCII T_UNKNOWN
%token T_ASSIGN T_EQ T_NE T_GT T_GE T_LT T_LE T_PLUS T_MINUS T_MUL T_DIV T_MOD T_AND T_OR T_NOT
%token T_LPAR T_RPAR T_COLON T_SHL
%token K_CHDIR K_COPY K_DELETE K_DO K_ELSE K_END K_ENDOF K_ERROR K_EXECUTE K_EXIT K_FROM K_HOST K_IF
%token K_INCLUDE K_IS K_MEMBERS K_MKDIR K_OFF K_ON K_PAUSE K_PRINT K_PRINTLN K_RENDEZVOUS K_RMDIR
%token K_SET K_SHELL K_STATUS K_STOP K_THEN K_TIMEOUT K_TRACE K_UNSET K_WHILE
/* Unary minus binds like binary + and -: -a * b is -(a * b), -a + b is (-a) + b. */
%left T_PLUS T_MINUS
%left T_MUL T_DIV T_MOD

%%

program: stmts { current_program_root($1.node); }
       ;

stmts: %empty { $$.node = nullptr; }
     | stmts stmt { $$.node = append_statement($1.node, $2.node); }
     ;

stmt: K_HOST T_ID K_IS hostname opt_port opt_pair T_EOL
        { $$.node = make_node(spv::N_HOST, word($2), make_node(spv::N_HOSTPART, $4.node, $5.node, $6.node, nullptr, $1.line), nullptr, nullptr, $1.line); }
    | K_INCLUDE T_STRING T_EOL { $$.node = make_node(spv::N_INCLUDE, nullptr, nullptr, nullptr, $2.text, $1.line); }
    | K_PRINT T_STRING T_EOL { $$.node = make_node(spv::N_PRINT, str($2), nullptr, nullptr, nullptr, $1.line); }
    | K_PRINT expr T_EOL { $$.node = make_node(spv::N_PRINT, $2.node, nullptr, nullptr, nullptr, $1.line); }
    | K_PRINTLN T_EOL { $$.node = make_node(spv::N_PRINTLN, nullptr, nullptr, nullptr, nullptr, $1.line); }
    | K_PRINTLN T_STRING T_EOL { $$.node = make_node(spv::N_PRINTLN, str($2), nullptr, nullptr, nullptr, $1.line); }
    | K_PRINTLN expr T_EOL { $$.node = make_node(spv::N_PRINTLN, $2.node, nullptr, nullptr, nullptr, $1.line); }
    | K_COPY w w T_COLON w opt_ascii T_EOL
        { $$.node = make_node($6.line ? spv::N_COPY_TO_TEXT : spv::N_COPY_TO, $2.node, $3.node, $5.node, nullptr, $1.line); }
    | K_COPY w T_COLON w w opt_ascii T_EOL
        { $$.node = make_node($6.line ? spv::N_COPY_FROM_TEXT : spv::N_COPY_FROM, $2.node, $4.node, $5.node, nullptr, $1.line); }
    | K_DELETE w T_COLON w T_EOL { $$.node = make_node(spv::N_DELETE, $2.node, $4.node, nullptr, nullptr, $1.line); }
    | K_DELETE w T_EOL { $$.node = make_node(spv::N_DELETE, nullptr, $2.node, nullptr, nullptr, $1.line); }
    | dirkw w T_COLON w T_EOL { $$.node = make_node($1.line, $2.node, $4.node, nullptr, nullptr, $2.node->line); }
    | dirkw w T_EOL { $$.node = make_node($1.line, nullptr, $2.node, nullptr, nullptr, $2.node->line); }
    | startkw T_ID K_IS T_ID T_COLON T_REST T_EOL
        { $$.node = make_node($1.line, word($2), word($4), rest($6), nullptr, $2.line); }
    | startkw T_ID T_COLON T_REST T_EOL
        { $$.node = make_node($1.line, nullptr, word($2), rest($4), nullptr, $2.line); }
    | K_STOP T_ID T_EOL { $$.node = make_node(spv::N_STOP, word($2), nullptr, nullptr, nullptr, $1.line); }
    | K_SET T_ID T_COLON T_ID T_ASSIGN T_REST T_EOL
        { $$.node = make_node(spv::N_SET, word($2), word($4), rest($6), nullptr, $1.line); }
    | K_SET T_ID T_ASSIGN T_REST T_EOL { $$.node = make_node(spv::N_SET, nullptr, word($2), rest($4), nullptr, $1.line); }
    | K_SET T_ID T_COLON T_ID T_SHL expr T_EOL
        { $$.node = make_node(spv::N_SET, word($2), word($4), $6.node, nullptr, $1.line); }
    | K_SET T_ID T_SHL expr T_EOL { $$.node = make_node(spv::N_SET, nullptr, word($2), $4.node, nullptr, $1.line); }
    | K_UNSET T_ID T_COLON T_ID T_EOL { $$.node = make_node(spv::N_UNSET, word($2), word($4), nullptr, nullptr, $1.line); }
    | K_UNSET T_ID T_EOL { $$.node = make_node(spv::N_UNSET, nullptr, word($2), nullptr, nullptr, $1.line); }
    | K_IF expr K_THEN T_EOL stmts K_ELSE T_EOL stmts K_END K_IF T_EOL
        { $$.node = make_node(spv::N_IF, $2.node, $5.node, $8.node, nullptr, $1.line); }
    | K_IF expr K_THEN T_EOL stmts K_END K_IF T_EOL
        { $$.node = make_node(spv::N_IF, $2.node, $5.node, nullptr, nullptr, $1.line); }
    | K_WHILE expr T_EOL stmts K_END K_WHILE T_EOL
        { $$.node = make_node(spv::N_WHILE, $2.node, $4.node, nullptr, nullptr, $1.line); }
    | T_ID T_ASSIGN expr T_EOL { $$.node = make_node(spv::N_ASSIGN, word($1), $3.node, nullptr, nullptr, $1.line); }
    | K_SHELL T_REST T_EOL { $$.node = make_node(spv::N_SHELL, rest($2), nullptr, nullptr, nullptr, $1.line); }
    | K_ERROR K_ON T_EOL { $$.node = make_node(spv::N_ERROR_ON, nullptr, nullptr, nullptr, nullptr, $1.line); }
    | K_ERROR K_OFF T_EOL { $$.node = make_node(spv::N_ERROR_OFF, nullptr, nullptr, nullptr, nullptr, $1.line); }
    | K_EXIT T_EOL { $$.node = make_node(spv::N_EXIT, nullptr, nullptr, nullptr, nullptr, $1.line); }
    | K_EXIT T_STRING T_EOL { $$.node = make_node(spv::N_EXIT, str($2), nullptr, nullptr, nullptr, $1.line); }
    | K_TRACE K_ON T_EOL { $$.node = make_node(spv::N_TRACE_ON, nullptr, nullptr, nullptr, nullptr, $1.line); }
    | K_TRACE K_OFF T_EOL { $$.node = make_node(spv::N_TRACE_OFF, nullptr, nullptr, nullptr, nullptr, $1.line); }
    | K_TRACE K_ON K_FROM T_ID T_EOL { $$.node = make_node(spv::N_TRACE_ON, word($4), nullptr, nullptr, nullptr, $1.line); }
    | K_TRACE K_OFF K_FROM T_ID T_EOL { $$.node = make_node(spv::N_TRACE_OFF, word($4), nullptr, nullptr, nullptr, $1.line); }
    | K_MEMBERS T_ID T_ID T_EOL { $$.node = make_node(spv::N_MEMBERS, word($2), word($3), nullptr, nullptr, $1.line); }
    | K_MEMBERS T_ID T_NUMBER T_EOL { $$.node = make_node(spv::N_MEMBERS, word($2), num($3), nullptr, nullptr, $1.line); }
    | K_TIMEOUT T_NUMBER T_EOL { $$.node = make_node(spv::N_TIMEOUT, num($2), nullptr, nullptr, nullptr, $1.line); }
    | K_RENDEZVOUS T_ID T_EOL { $$.node = make_node(spv::N_RENDEZVOUS, word($2), nullptr, nullptr, nullptr, $1.line); }
    | K_PAUSE expr T_EOL { $$.node = make_node(spv::N_PAUSE, $2.node, nullptr, nullptr, nullptr, $1.line); }
    | error T_EOL { yyerrok; $$.node = nullptr; }
    ;

dirkw: K_MKDIR { $$.line = spv::N_MKDIR; } | K_RMDIR { $$.line = spv::N_RMDIR; } | K_CHDIR { $$.line = spv::N_CHDIR; } ;
startkw: K_EXECUTE { $$.line = spv::N_EXECUTE; } | K_DO { $$.line = spv::N_DO; } ;

hostname: T_HOSTNAME { $$.node = make_node(spv::N_HOSTNAME, nullptr, nullptr, nullptr, $1.text, $1.line); } ;
opt_port: %empty { $$.node = nullptr; }
        | T_LPAR expr T_RPAR { $$.node = make_node(spv::N_PORT, $2.node, nullptr, nullptr, nullptr, $1.line); }
        ;
opt_pair: %empty { $$.node = nullptr; }
        | T_ID T_ID { $$.node = make_node(spv::N_PAIR, word($1), word($2), nullptr, nullptr, $1.line); }
        ;
opt_ascii: %empty { $$.line = 0; } | T_ASCII { $$.line = 1; } ;

w: T_WORD { $$.node = word($1); }
 | T_STRING { $$.node = str($1); }
 ;

expr: or_e ;
or_e: and_e | or_e T_OR and_e { $$.node = bin(spv::N_OR, $1, $3); } ;
and_e: eq_e | and_e T_AND eq_e { $$.node = bin(spv::N_AND, $1, $3); } ;
eq_e: ne_e | eq_e T_EQ ne_e { $$.node = bin(spv::N_EQ, $1, $3); } ;
ne_e: gt_e | ne_e T_NE gt_e { $$.node = bin(spv::N_NE, $1, $3); } ;
gt_e: ge_e | gt_e T_GT ge_e { $$.node = bin(spv::N_GT, $1, $3); } ;
ge_e: lt_e | ge_e T_GE lt_e { $$.node = bin(spv::N_GE, $1, $3); } ;
lt_e: le_e | lt_e T_LT le_e { $$.node = bin(spv::N_LT, $1, $3); } ;
le_e: arith | le_e T_LE arith { $$.node = bin(spv::N_LE, $1, $3); } ;
arith: not_e
     | T_MINUS arith %prec T_MINUS { $$.node = make_node(spv::N_NEG, $2.node, nullptr, nullptr, nullptr, $1.line); }
     | arith T_PLUS arith { $$.node = bin(spv::N_PLUS, $1, $3); }
     | arith T_MINUS arith { $$.node = bin(spv::N_MINUS, $1, $3); }
     | arith T_MUL arith { $$.node = bin(spv::N_MUL, $1, $3); }
     | arith T_DIV arith { $$.node = bin(spv::N_DIV, $1, $3); }
     | arith T_MOD arith { $$.node = bin(spv::N_MOD, $1, $3); }
     ;
not_e: primary | T_NOT not_e { $$.node = make_node(spv::N_NOT, $2.node, nullptr, nullptr, nullptr, $1.line); } ;
primary: T_NUMBER { $$.node = num($1); }
       | T_ID { $$.node = word($1); }
       | T_ENVREF { $$.node = make_node(spv::N_ENVREF, nullptr, nullptr, nullptr, $1.text, $1.line); }
       | K_ENDOF T_LPAR T_ID T_RPAR { $$.node = make_node(spv::N_ENDOF, word($3), nullptr, nullptr, nullptr, $1.line); }
       | K_STATUS T_LPAR T_ID T_RPAR { $$.node = make_node(spv::N_STATUS, word($3), nullptr, nullptr, nullptr, $1.line); }
       | T_LPAR expr T_RPAR { $$.node = make_node(spv::N_PAREN, $2.node, nullptr, nullptr, nullptr, $1.line); }
       ;

%%
