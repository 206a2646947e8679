/* Grammar of C declaration texts: declarations, typedefs, tags, function
   definitions in ANSI and K&R forms, with the embedded-compiler extensions.
   Initialisers, dimensions, bit-field widths, enumerator values and bodies
   are taken as raw text by the capture rules, which run before any further
   token is read. */
%code requires {
#include "analysis/c/cana_decl_grammar.h"
}
%code {
int cana_decl_yylex(CANA_DECL_YYSTYPE* value);
void cana_decl_yyerror(const char* message) { cana_decl_error(message); }
#define YYMAXDEPTH 150
#define YYINITDEPTH 150
}
%define api.prefix {cana_decl_yy}
%define api.pure full
%define parse.error simple

%union {
  int ival;
  CanaTypeDesc* type;
  CanaDecl* decl;
  CanaDeclHolder* holder;
  CanaAbsHolder* aholder;
  CanaLink* link;
  CanaLink* typedefNode;
  CanaMember* member;
  CanaParam* param;
  CanaEnumerator* enumerator;
  const char* text;
}

%token <text> IDENTIFIER MODIFIER_WORD
%token <typedefNode> TYPE_NAME MEMBER_TYPE_NAME
%token ELLIPSIS DIGITS STRING_LITERAL
%token TYPEDEF EXTERN STATIC AUTO REGISTER ASM ATTRIBUTE TYPEOF TYPEOF_EXPR ALIGNOF INLINE
%token CHAR SHORT INT LONG UNSIGNED FLOAT DOUBLE VOID SIGNED CONST VOLATILE
%token STRUCT UNION ENUM SIZEOF STATEMENT_WORD

%type <ival> storage_class struct_or_union
%type <type> type_word type_specifier declaration_specifiers specifier_qualifier_list pointer type_name
%type <type> abstract_declarator
%type <text> type_qualifier
%type <aholder> direct_abstract_declarator
%type <holder> direct_declarator
%type <decl> declarator init_declarator typedef_name_member_declarator typedef_name_member_direct
%type <link> init_declarator_list declaration external_declaration function_definition
%type <member> member_declarator member_declarator_list member_declaration member_declarations
%type <param> parameter_declaration parameter_list parameter_type_list identifier_list identifier_list_params
%type <param> old_style_declarations old_style_declaration declarator_list function_body
%type <enumerator> enumerator enumerator_list

%destructor { act_discard_type($$); } <type>
%destructor { act_free_holder($$); } <holder>
%destructor { act_free_abstract($$); } <aholder>
%destructor { act_free_decl($$); } <decl>
%destructor { act_free_links($$); } <link>
%destructor { act_free_members($$); } <member>
%destructor { act_free_params($$); } <param>
%destructor { act_free_enumerators($$); } <enumerator>

%expect 3

%%

translation_unit
  : %empty
  | external_declaration_list
  ;

external_declaration_list
  : external_declaration { act_external($1); }
  | external_declaration_list external_declaration { act_external($2); }
  ;

external_declaration
  : function_definition { $$ = $1; act_clear_body(); }
  | declaration { $$ = $1; }
  | ASM '(' skip_paren ')' { $$ = nullptr; }
  | error ';' { $$ = nullptr; }
  | error '}' { $$ = nullptr; }
  | ';' { $$ = nullptr; }
  ;

function_definition
  : declarator function_body { $$ = act_function_definition(nullptr, $1, $2); }
  | declaration_specifiers declarator function_body { $$ = act_function_definition($1, $2, $3); }
  ;

function_body
  : compound_body { $$ = nullptr; }
  | old_style_declarations compound_body { $$ = $1; }
  ;

compound_body
  : '{' capture_body '}'
  ;

capture_body
  : %empty { act_capture_guard(yychar == CANA_DECL_YYEMPTY); act_capture_body(); }
  ;

old_style_declarations
  : old_style_declaration { $$ = $1; }
  | old_style_declarations old_style_declaration { $$ = act_join_params($1, $2); }
  ;

old_style_declaration
  : specifier_qualifier_list declarator_list ';' { $$ = act_old_style($1, $2, 0); }
  | REGISTER declarator_list ';' { $$ = act_old_style(nullptr, $2, CANA_REGISTER); }
  | REGISTER specifier_qualifier_list declarator_list ';' { $$ = act_old_style($2, $3, CANA_REGISTER); }
  | specifier_qualifier_list REGISTER declarator_list ';' { $$ = act_old_style($1, $3, CANA_REGISTER); }
  | AUTO declarator_list ';' { $$ = act_old_style(nullptr, $2, CANA_AUTO); }
  | AUTO specifier_qualifier_list declarator_list ';' { $$ = act_old_style($2, $3, CANA_AUTO); }
  | specifier_qualifier_list AUTO declarator_list ';' { $$ = act_old_style($1, $3, CANA_AUTO); }
  ;

declarator_list
  : declarator { $$ = act_param_list(nullptr, $1); }
  | declarator_list ',' declarator { $$ = act_param_list($1, $3); }
  ;

declaration
  : declaration_specifiers ';' { $$ = act_discard_specifiers($1, nullptr); }
  | init_declarator_list ';' { $$ = $1; }
  | declaration_specifiers init_declarator_list ';' { $$ = act_declaration($1, $2); }
  | declaration_specifiers pointer ';' { $$ = act_discard_specifiers($1, $2); }
  ;

declaration_specifiers
  : storage_class { $$ = act_storage($1, nullptr); }
  | storage_class declaration_specifiers { $$ = act_storage($1, $2); }
  | type_word declaration_specifiers { $$ = act_compose($1, $2); }
  | type_word { $$ = $1; }
  ;

init_declarator_list
  : init_declarator { $$ = act_init_list(nullptr, $1); }
  | init_declarator_list ',' init_declarator { $$ = act_init_list($1, $3); }
  ;

init_declarator
  : declarator asm_label_opt attributes_opt { $$ = $1; }
  | declarator asm_label_opt attributes_opt '=' capture_init { $$ = act_initialiser($1); }
  ;

capture_init
  : %empty { act_capture_guard(yychar == CANA_DECL_YYEMPTY); act_capture_init(); }
  ;

asm_label_opt
  : %empty
  | ASM '(' skip_paren ')'
  ;

attributes_opt
  : %empty
  | attributes_opt ATTRIBUTE '(' skip_paren ')'
  ;

skip_paren
  : %empty { act_capture_guard(yychar == CANA_DECL_YYEMPTY); act_skip_paren(); }
  ;

storage_class
  : TYPEDEF { $$ = CANA_TYPEDEF_CLASS; }
  | EXTERN { $$ = CANA_EXTERN; }
  | STATIC { $$ = CANA_STATIC; }
  | AUTO { $$ = CANA_AUTO; }
  | REGISTER { $$ = CANA_REGISTER; }
  ;

type_word
  : type_specifier { $$ = $1; }
  | TYPE_NAME { $$ = act_typedef_word($1); }
  ;

type_specifier
  : type_qualifier { $$ = act_qualifier($1, 0); }
  | '@' type_qualifier { $$ = act_qualifier($2, 1); }
  | '%' type_qualifier { $$ = act_qualifier($2, 1); }
  | CHAR { $$ = act_basic(CHAR); }
  | SHORT { $$ = act_basic(SHORT); }
  | INT { $$ = act_basic(INT); }
  | LONG { $$ = act_basic(LONG); }
  | SIGNED { $$ = act_basic(SIGNED); }
  | UNSIGNED { $$ = act_basic(UNSIGNED); }
  | FLOAT { $$ = act_basic(FLOAT); }
  | DOUBLE { $$ = act_basic(DOUBLE); }
  | VOID { $$ = act_basic(VOID); }
  | struct_or_union_specifier_value { $$ = $<type>1; }
  | enum_specifier_value { $$ = $<type>1; }
  | TYPEOF '(' type_name ')' { $$ = act_discard_type($3); }
  | TYPEOF_EXPR { $$ = nullptr; }
  ;

type_qualifier
  : MODIFIER_WORD { $$ = $1; }
  | INLINE { $$ = act_word("inline"); }
  | VOLATILE { $$ = act_word("volatile"); }
  | CONST { $$ = act_word("const"); }
  ;

struct_or_union_specifier_value
  : struct_or_union IDENTIFIER '{' member_declarations '}' { $<type>$ = act_struct($1, $2, $4); }
  | struct_or_union TYPE_NAME '{' member_declarations '}' { $<type>$ = act_struct($1, act_typedef_tag($2), $4); }
  | struct_or_union '{' member_declarations '}' { $<type>$ = act_struct($1, nullptr, $3); }
  | struct_or_union IDENTIFIER { $<type>$ = act_struct($1, $2, nullptr); }
  | struct_or_union TYPE_NAME { $<type>$ = act_struct($1, act_typedef_tag($2), nullptr); }
  ;

struct_or_union
  : STRUCT { $$ = 1; }
  | UNION { $$ = 0; }
  ;

member_declarations
  : member_declaration { $$ = $1; }
  | member_declarations member_declaration { $$ = act_join_members($1, $2); }
  ;

member_declaration
  : specifier_qualifier_list member_declarator_list ';' { $$ = act_members($1, $2); }
  | type_specifier ';' { $$ = act_anonymous_member($1); }
  | member_declarator_list ';' { $$ = act_members(nullptr, $1); }
  | error ';' { $$ = nullptr; }
  ;

member_declarator_list
  : member_declarator { $$ = act_member_list(nullptr, $1); }
  | member_declarator_list ',' member_declarator { $$ = act_member_list($1, $3); }
  ;

member_declarator
  : declarator attributes_opt { $$ = act_member($1); }
  | typedef_name_member_declarator { $$ = act_member($1); }
  | ':' capture_width { $$ = nullptr; }
  | declarator ':' capture_width { $$ = act_bitfield($1); }
  ;

capture_width
  : %empty { act_capture_guard(yychar == CANA_DECL_YYEMPTY); act_skip_width(); }
  ;

typedef_name_member_declarator
  : typedef_name_member_direct { $$ = $1; }
  | '*' typedef_name_member_declarator { $$ = act_member_pointer($2); }
  ;

typedef_name_member_direct
  : MEMBER_TYPE_NAME { $$ = act_member_name($1); }
  | typedef_name_member_direct '[' capture_dimension ']' { $$ = act_member_array($1); }
  ;

enum_specifier_value
  : ENUM '{' enumerator_list '}' { $<type>$ = act_enum(nullptr, $3, 1); }
  | ENUM '{' '}' { $<type>$ = act_enum(nullptr, nullptr, 1); }
  | ENUM '{' enumerator_list ',' '}' { $<type>$ = act_enum(nullptr, $3, 1); }
  | ENUM IDENTIFIER '{' enumerator_list '}' { $<type>$ = act_enum($2, $4, 1); }
  | ENUM IDENTIFIER '{' '}' { $<type>$ = act_enum($2, nullptr, 1); }
  | ENUM IDENTIFIER '{' enumerator_list ',' '}' { $<type>$ = act_enum($2, $4, 1); }
  | ENUM TYPE_NAME '{' enumerator_list '}' { $<type>$ = act_enum(act_typedef_tag($2), $4, 1); }
  | ENUM TYPE_NAME '{' '}' { $<type>$ = act_enum(act_typedef_tag($2), nullptr, 1); }
  | ENUM TYPE_NAME '{' enumerator_list ',' '}' { $<type>$ = act_enum(act_typedef_tag($2), $4, 1); }
  | ENUM IDENTIFIER { $<type>$ = act_enum($2, nullptr, 0); }
  | ENUM TYPE_NAME { $<type>$ = act_enum(act_typedef_tag($2), nullptr, 0); }
  ;

enumerator_list
  : enumerator { $$ = act_enumerator_list(nullptr, $1); }
  | enumerator_list ',' enumerator { $$ = act_enumerator_list($1, $3); }
  ;

enumerator
  : IDENTIFIER { $$ = act_enumerator($1, 0); }
  | IDENTIFIER '=' capture_enum_value { $$ = act_enumerator($1, 1); }
  ;

capture_enum_value
  : %empty { act_capture_guard(yychar == CANA_DECL_YYEMPTY); act_capture_enum_value(); }
  ;

declarator
  : direct_declarator { $$ = act_unwrap($1); }
  | pointer direct_declarator { $$ = act_pointer_declarator($1, $2); }
  ;

direct_declarator
  : IDENTIFIER { $$ = act_name($1); }
  | '(' declarator ')' { $$ = act_paren($2, nullptr); }
  | '(' type_word declarator ')' { $$ = act_paren($3, $2); }
  | direct_declarator '[' capture_dimension ']' { $$ = act_array_suffix($1); }
  | direct_declarator '(' ')' { $$ = act_function_suffix($1, nullptr); }
  | direct_declarator '(' parameter_type_list ')' { $$ = act_function_suffix($1, $3); }
  | direct_declarator '(' identifier_list_params ')' { $$ = act_function_suffix($1, $3); }
  ;

capture_dimension
  : %empty { act_capture_guard(yychar == CANA_DECL_YYEMPTY); act_capture_dimension(false); }
  ;

pointer
  : '*' { $$ = act_pointer(nullptr, nullptr); }
  | '*' specifier_qualifier_list { $$ = act_pointer($2, nullptr); }
  | '*' pointer { $$ = act_pointer(nullptr, $2); }
  | '*' specifier_qualifier_list pointer { $$ = act_pointer($2, $3); }
  ;

specifier_qualifier_list
  : type_word { $$ = $1; }
  | specifier_qualifier_list type_word { $$ = act_compose($1, $2); }
  ;

parameter_type_list
  : parameter_list { $$ = $1; }
  | parameter_list ',' ELLIPSIS { $$ = act_ellipsis($1); }
  ;

identifier_list_params
  : identifier_list { $$ = $1; }
  | identifier_list ',' ELLIPSIS { $$ = act_ellipsis($1); }
  ;

identifier_list
  : IDENTIFIER { $$ = act_identifier(nullptr, $1); }
  | identifier_list ',' IDENTIFIER { $$ = act_identifier($1, $3); }
  ;

parameter_list
  : parameter_declaration { $$ = act_join_params(nullptr, $1); }
  | parameter_list ',' parameter_declaration { $$ = act_join_params($1, $3); }
  ;

parameter_declaration
  : specifier_qualifier_list declarator { $$ = act_parameter($1, $2, 0); }
  | REGISTER specifier_qualifier_list declarator { $$ = act_parameter($2, $3, CANA_REGISTER); }
  | specifier_qualifier_list REGISTER declarator { $$ = act_parameter($1, $3, CANA_REGISTER); }
  | AUTO specifier_qualifier_list declarator { $$ = act_parameter($2, $3, CANA_AUTO); }
  | specifier_qualifier_list AUTO declarator { $$ = act_parameter($1, $3, CANA_AUTO); }
  | type_name { $$ = act_abstract_parameter($1, 0); }
  | REGISTER type_name { $$ = act_abstract_parameter($2, CANA_REGISTER); }
  | AUTO type_name { $$ = act_abstract_parameter($2, CANA_AUTO); }
  ;

type_name
  : specifier_qualifier_list { $$ = $1; }
  | specifier_qualifier_list abstract_declarator { $$ = act_type_name($1, $2); }
  ;

abstract_declarator
  : pointer { $$ = $1; }
  | direct_abstract_declarator { $$ = act_abstract_unwrap($1); }
  | pointer direct_abstract_declarator { $$ = act_abstract_pointer($1, $2); }
  ;

direct_abstract_declarator
  : '(' abstract_declarator ')' { $$ = act_abstract_paren($2); }
  | '[' capture_raw_dimension ']' { $$ = act_abstract_array(nullptr); }
  | direct_abstract_declarator '[' capture_raw_dimension ']' { $$ = act_abstract_array($1); }
  | '(' ')' { $$ = act_abstract_function(nullptr, nullptr); }
  | '(' parameter_type_list ')' { $$ = act_abstract_function(nullptr, $2); }
  | direct_abstract_declarator '(' ')' { $$ = act_abstract_function($1, nullptr); }
  | direct_abstract_declarator '(' parameter_type_list ')' { $$ = act_abstract_function($1, $3); }
  ;

capture_raw_dimension
  : %empty { act_capture_guard(yychar == CANA_DECL_YYEMPTY); act_capture_dimension(true); }
  ;

%%
