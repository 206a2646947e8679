/* The declaration grammar of the C/C++ analyser: C and C++ declarations
 * (no statements: bodies are cut out as text), with the rule numbers the
 * actions name. Every action is one call into cppana_actions.cpp. The
 * build checks that bison finds exactly 49 shift/reduce and 11
 * reduce/reduce conflicts (resolved the default way: shift, then the
 * lower-numbered rule); a deterministic grammar cannot declare the latter. */

%code requires {
#include "analysis/cxx/cppana_actions.h"
}

%code top {
/* The parse stacks hold 150 entries and never grow. */
#define YYINITDEPTH 151
#define YYMAXDEPTH 151
}

%code {
static int cppana_lex(CppanaValue* value)
{
  return cppana_next_token(value);
}
}

%define api.pure full
%define api.prefix {cppana_}
%define api.value.type {CppanaValue}
%start input

%token IDENTIFIER TYPE_NAME CLASS_NAME TEMPLATE_NAME FUNCTION_TEMPLATE_NAME MODIFIER_WORD
%token STRING_LITERAL CHAR_LITERAL DECIMAL_LITERAL OCTAL_LITERAL HEX_LITERAL FLOAT_LITERAL
%token TEMPLATE_OPEN TEMPLATE_CLOSE SKIPPED_BODY SKIPPED_CTOR_BODY SKIPPED_INITIALISER
/* Statement keywords and two operators of the scripts: tokens that no rule accepts. */
%token KW_BREAK KW_CASE KW_CATCH KW_CONTINUE KW_DEFAULT KW_DO KW_ELSE KW_FOR KW_GOTO KW_IF
%token KW_RETURN KW_SWITCH KW_TRY KW_WHILE DARROW DOTDOT
%token KW_ASM KW_AUTO KW_BOOL KW_CHAR KW_CLASS KW_CONST KW_CONST_CAST KW_DELETE KW_DOUBLE 
%token KW_DYNAMIC_CAST KW_ENUM KW_EXPLICIT KW_EXPORT KW_EXTERN KW_FALSE KW_FLOAT KW_FRIEND KW_INLINE 
%token KW_INT KW_LONG KW_MUTABLE KW_NAMESPACE KW_NEW KW_OPERATOR KW_OVERLOAD KW_PRIVATE KW_PROTECTED 
%token KW_PUBLIC KW_REGISTER KW_REINTERPRET_CAST KW_SHORT KW_SIGNED KW_SIZEOF KW_STATIC KW_STATIC_CAST 
%token KW_STRUCT KW_TEMPLATE KW_THIS KW_THROW KW_TRUE KW_TYPEDEF KW_TYPEID KW_TYPENAME KW_UNION 
%token KW_UNSIGNED KW_USING KW_VIRTUAL KW_VOID KW_VOLATILE KW_WCHAR_T 
%token ADD_ASSIGN ANDAND AND_ASSIGN ARROW ARROWSTAR DECR DIV_ASSIGN DOTSTAR ELLIPSIS EQ GE INCR 
%token LE MOD_ASSIGN MUL_ASSIGN NE OROR OR_ASSIGN SCOPE SHL SHL_ASSIGN SHR SHR_ASSIGN SUB_ASSIGN 
%token XOR_ASSIGN 

%%

/*   1 */ input: %empty { $$ = cpa_null(); } ;
/*   2 */ input: decl_seq ;
/*   3 */ input: linkage_prefix '{' { $$ = cpa_null(); } ;
/*   4 */ input: '}' { $$ = cpa_null(); } ;
/*   5 */ literal: FLOAT_LITERAL ;
/*   6 */ literal: DECIMAL_LITERAL ;
/*   7 */ literal: OCTAL_LITERAL ;
/*   8 */ literal: HEX_LITERAL ;
/*   9 */ literal: CHAR_LITERAL ;
/*  10 */ literal: KW_TRUE { $$ = cpa_text("true"); } ;
/*  11 */ literal: KW_FALSE { $$ = cpa_text("false"); } ;
/*  12 */ mid_typeid: %empty { $$ = cpa_cut(")", 1); } ;
/*  13 */ literal: KW_TYPEID '(' mid_typeid ')' { $$ = cpa_typeid(); } ;
/*  14 */ string_seq: STRING_LITERAL ;
/*  15 */ string_seq: string_seq STRING_LITERAL { $$ = cpa_expr("%1%2", $1, $2); } ;
/*  16 */ id_expr: IDENTIFIER { $$ = cpa_id_decl($1); } ;
/*  17 */ id_expr: operator_function_id { $$ = cpa_id_decl($1); } ;
/*  18 */ id_expr: qualified_id { $$ = cpa_id_from_member($1); } ;
/*  19 */ qualified_id: class_or_type_name SCOPE IDENTIFIER { $$ = cpa_qualified_id($1, $3); } ;
/*  20 */ qualified_id: class_or_type_name SCOPE operator_function_id
            { $$ = cpa_qualified_operator($1, $3); } ;
/*  21 */ qualified_id: class_or_type_name SCOPE '~' CLASS_NAME
            { $$ = cpa_qualified_destructor(21, $1, $4); } ;
/*  22 */ qualified_id: class_or_type_name SCOPE '~' TEMPLATE_NAME
            { $$ = cpa_qualified_destructor(22, $1, $4); } ;
/*  23 */ qualified_id: class_or_type_name SCOPE qualified_id { $$ = $3; } ;
/*  24 */ declarator_id: id_expr { $$ = cpa_declarator_id($1); } ;
/*  25 */ declarator_id: '(' declarator_id ')' { $$ = $2; } ;
/*  26 */ primary_expr: SCOPE IDENTIFIER { $$ = cpa_expr("::%1", $2); } ;
/*  27 */ primary_expr: SCOPE operator_function_id { $$ = cpa_expr("::%1", $2); } ;
/*  28 */ primary_expr: KW_THIS { $$ = cpa_text("this"); } ;
/*  29 */ primary_expr: id_expr { $$ = cpa_expr_name($1); } ;
/*  30 */ primary_expr: literal ;
/*  31 */ primary_expr: string_seq ;
/*  32 */ primary_expr: '(' comma_expr ')' { $$ = cpa_expr("(%1)", $2); } ;
/*  33 */ operator_function_id: KW_OPERATOR overloadable_op { $$ = cpa_expr("operator %1", $2); } ;
/*  34 */ operator_function_id: KW_OPERATOR TEMPLATE_OPEN { $$ = cpa_text("operator <"); } ;
/*  35 */ operator_function_id: KW_OPERATOR TEMPLATE_CLOSE { $$ = cpa_text("operator >"); } ;
/*  36 */ operator_function_id: KW_OPERATOR conv_type conv_ptr_seq
            { $$ = cpa_operator_conv($2, $3); } ;
/*  37 */ operator_function_id: KW_OPERATOR cv_seq conv_ptr_seq { $$ = cpa_operator_cv($2, $3); } ;
/*  38 */ conv_ptr_seq: %empty { $$ = cpa_null(); } ;
/*  39 */ conv_ptr_seq: ptr_op_cv_or_member conv_ptr_seq { $$ = cpa_ptr_seq($1, $2); } ;
/*  40 */ conv_ptr_seq: ptr_op conv_ptr_seq { $$ = cpa_ptr_seq($1, $2); } ;
/*  41 */ overloadable_op: '+' { $$ = cpa_text("+"); } ;
/*  42 */ overloadable_op: '-' { $$ = cpa_text("-"); } ;
/*  43 */ overloadable_op: '*' { $$ = cpa_text("*"); } ;
/*  44 */ overloadable_op: '/' { $$ = cpa_text("/"); } ;
/*  45 */ overloadable_op: '%' { $$ = cpa_text("%"); } ;
/*  46 */ overloadable_op: '^' { $$ = cpa_text("^"); } ;
/*  47 */ overloadable_op: '&' { $$ = cpa_text("&"); } ;
/*  48 */ overloadable_op: '|' { $$ = cpa_text("|"); } ;
/*  49 */ overloadable_op: '~' { $$ = cpa_text("~"); } ;
/*  50 */ overloadable_op: '!' { $$ = cpa_text("!"); } ;
/*  51 */ overloadable_op: '<' { $$ = cpa_text("<"); } ;
/*  52 */ overloadable_op: '>' { $$ = cpa_text(">"); } ;
/*  53 */ overloadable_op: SHL { $$ = cpa_text("<<"); } ;
/*  54 */ overloadable_op: SHR { $$ = cpa_text(">>"); } ;
/*  55 */ overloadable_op: ANDAND { $$ = cpa_text("&&"); } ;
/*  56 */ overloadable_op: OROR { $$ = cpa_text("||"); } ;
/*  57 */ overloadable_op: ARROW { $$ = cpa_text("->"); } ;
/*  58 */ overloadable_op: ARROWSTAR { $$ = cpa_text("->*"); } ;
/*  59 */ overloadable_op: '.' { $$ = cpa_text("."); } ;
/*  60 */ overloadable_op: DOTSTAR { $$ = cpa_text(".*"); } ;
/*  61 */ overloadable_op: INCR { $$ = cpa_text("++"); } ;
/*  62 */ overloadable_op: DECR { $$ = cpa_text("--"); } ;
/*  63 */ overloadable_op: LE { $$ = cpa_text("<="); } ;
/*  64 */ overloadable_op: GE { $$ = cpa_text(">="); } ;
/*  65 */ overloadable_op: EQ { $$ = cpa_text("=="); } ;
/*  66 */ overloadable_op: NE { $$ = cpa_text("!="); } ;
/*  67 */ overloadable_op: assign_op ;
/*  68 */ overloadable_op: '(' ')' { $$ = cpa_text("()"); } ;
/*  69 */ overloadable_op: '[' ']' { $$ = cpa_text("[]"); } ;
/*  70 */ overloadable_op: KW_NEW { $$ = cpa_text("new"); } ;
/*  71 */ overloadable_op: KW_NEW '[' ']' { $$ = cpa_text("new[]"); } ;
/*  72 */ overloadable_op: KW_DELETE { $$ = cpa_text("delete"); } ;
/*  73 */ overloadable_op: KW_DELETE '[' ']' { $$ = cpa_text("delete[]"); } ;
/*  74 */ overloadable_op: ',' { $$ = cpa_text(","); } ;
/*  75 */ opt_cv_seq: %empty { $$ = cpa_null(); } ;
/*  76 */ opt_cv_seq: cv_seq ;
/*  77 */ postfix_expr: primary_expr ;
/*  78 */ postfix_expr: postfix_expr '[' comma_expr ']' { $$ = cpa_expr("%1[%2]", $1, $3); } ;
/*  79 */ postfix_expr: FUNCTION_TEMPLATE_NAME '(' expr_list ')' { $$ = cpa_call($1, $3); } ;
/*  80 */ postfix_expr: postfix_expr '(' ')' { $$ = cpa_expr("%1()", $1); } ;
/*  81 */ postfix_expr: postfix_expr '(' expr_list ')' { $$ = cpa_call($1, $3); } ;
/*  82 */ postfix_expr: postfix_expr '.' member_name { $$ = cpa_expr("%1.%2", $1, $3); } ;
/*  83 */ postfix_expr: postfix_expr ARROW member_name { $$ = cpa_expr("%1->%2", $1, $3); } ;
/*  84 */ postfix_expr: postfix_expr INCR { $$ = cpa_expr("%1++", $1); } ;
/*  85 */ postfix_expr: postfix_expr DECR { $$ = cpa_expr("%1--", $1); } ;
/*  86 */ postfix_expr: named_type '(' ')' { $$ = cpa_type_call($1, cpa_null()); } ;
/*  87 */ postfix_expr: named_type '(' expr_list ')' { $$ = cpa_type_call($1, $3); } ;
/*  88 */ postfix_expr: basic_type_word '(' assign_expr ')' { $$ = cpa_basic_call($1, $3); } ;
/*  89 */ postfix_expr: KW_DYNAMIC_CAST '<' type_id '>' '(' assign_expr ')'
            { $$ = cpa_cast("dynamic_cast", $3, $6); } ;
/*  90 */ postfix_expr: KW_STATIC_CAST '<' type_id '>' '(' assign_expr ')'
            { $$ = cpa_cast("static_cast", $3, $6); } ;
/*  91 */ postfix_expr: KW_REINTERPRET_CAST '<' type_id '>' '(' assign_expr ')'
            { $$ = cpa_cast("reinterpret_cast", $3, $6); } ;
/*  92 */ postfix_expr: KW_CONST_CAST '<' type_id '>' '(' assign_expr ')'
            { $$ = cpa_cast("const_cast", $3, $6); } ;
/*  93 */ postfix_expr: basic_type_word '(' ')' { $$ = cpa_type_call($1, cpa_null()); } ;
/*  94 */ member_name: class_or_type_name ;
/*  95 */ member_name: FUNCTION_TEMPLATE_NAME ;
/*  96 */ member_name: id_expr { $$ = cpa_member_name_decl($1); } ;
/*  97 */ expr_list: assign_expr { $$ = cpa_list_new($1); } ;
/*  98 */ expr_list: expr_list ',' assign_expr { $$ = cpa_list_add($1, $3); } ;
/*  99 */ unary_expr: postfix_expr ;
/* 100 */ unary_expr: INCR unary_expr { $$ = cpa_expr("++%1", $2); } ;
/* 101 */ unary_expr: DECR unary_expr { $$ = cpa_expr("--%1", $2); } ;
/* 102 */ unary_expr: ptr_op cast_expr { $$ = cpa_ptr_seq($1, $2); } ;
/* 103 */ unary_expr: '-' cast_expr { $$ = cpa_expr("-%1", $2); } ;
/* 104 */ unary_expr: '+' cast_expr { $$ = cpa_expr("+%1", $2); } ;
/* 105 */ unary_expr: '~' cast_expr { $$ = cpa_expr("~%1", $2); } ;
/* 106 */ unary_expr: '!' cast_expr { $$ = cpa_expr("!%1", $2); } ;
/* 107 */ unary_expr: KW_SIZEOF unary_expr { $$ = cpa_expr("sizeof %1", $2); } ;
/* 108 */ unary_expr: KW_SIZEOF '(' type_id ')' { $$ = cpa_sizeof_type($3); } ;
/* 109 */ unary_expr: new_expr ;
/* 110 */ new_expr: new_kw '(' type_id ')' new_initialiser { $$ = cpa_new_type($1, $3, $5); } ;
/* 111 */ new_expr: new_kw '(' expr_list ')' '(' type_id ')' new_initialiser
            { $$ = cpa_new_place_type($1, $3, $6, $8); } ;
/* 112 */ new_expr: new_kw new_type_id { $$ = cpa_expr("%1 %2", $1, $2); } ;
/* 113 */ new_expr: new_kw '(' expr_list ')' new_type_id { $$ = cpa_new_place($1, $3, $5); } ;
/* 114 */ new_kw: KW_NEW { $$ = cpa_text("new"); } ;
/* 115 */ new_kw: SCOPE KW_NEW { $$ = cpa_text("::new"); } ;
/* 116 */ new_type_id: cv_seq new_declarator new_initialiser
            { $$ = cpa_new_type_id_cv($1, $2, $3); } ;
/* 117 */ new_type_id: conv_type new_declarator new_initialiser
            { $$ = cpa_new_type_id($1, $2, $3); } ;
/* 118 */ conv_type: spec_no_storage { $$ = cpa_type_text($1); } ;
/* 119 */ conv_type: basic_type_word { $$ = cpa_type_text($1); } ;
/* 120 */ conv_type: class_or_type_name { $$ = cpa_name_or_type($1); } ;
/* 121 */ conv_type: qualified_type { $$ = cpa_type_text($1); } ;
/* 122 */ new_declarator: %empty { $$ = cpa_null(); } ;
/* 123 */ new_declarator: direct_new_declarator ;
/* 124 */ new_declarator: ptr_op new_declarator { $$ = cpa_ptr_seq($1, $2); } ;
/* 125 */ new_declarator: ptr_op_cv_or_member new_declarator { $$ = cpa_ptr_seq($1, $2); } ;
/* 126 */ direct_new_declarator: '[' ']' { $$ = cpa_text("[]"); } ;
/* 127 */ direct_new_declarator: '[' comma_expr ']' { $$ = cpa_expr("[%1]", $2); } ;
/* 128 */ direct_new_declarator: direct_new_declarator '[' comma_expr ']'
            { $$ = cpa_expr("%1[%2]", $1, $3); } ;
/* 129 */ new_initialiser: %empty { $$ = cpa_null(); } ;
/* 130 */ new_initialiser: '(' ')' { $$ = cpa_text("()"); } ;
/* 131 */ new_initialiser: '(' expr_list ')' { $$ = cpa_paren_list($2); } ;
/* 132 */ cast_expr: unary_expr ;
/* 133 */ cast_expr: '(' type_id ')' cast_expr { $$ = cpa_c_cast($2, $4); } ;
/* 134 */ delete_expr: cast_expr ;
/* 135 */ delete_expr: delete_kw delete_expr { $$ = cpa_expr("%1 %2", $1, $2); } ;
/* 136 */ delete_expr: delete_kw '[' comma_expr ']' delete_expr
            { $$ = cpa_expr("%1[%2] %3", $1, $3, $5); } ;
/* 137 */ delete_expr: delete_kw '[' ']' delete_expr { $$ = cpa_expr("%1[] %2", $1, $4); } ;
/* 138 */ delete_kw: KW_DELETE { $$ = cpa_text("delete"); } ;
/* 139 */ delete_kw: SCOPE KW_DELETE { $$ = cpa_text("::delete"); } ;
/* 140 */ pm_expr: delete_expr ;
/* 141 */ pm_expr: pm_expr DOTSTAR delete_expr { $$ = cpa_expr("%1.*%2", $1, $3); } ;
/* 142 */ pm_expr: pm_expr ARROWSTAR delete_expr { $$ = cpa_expr("%1->*%2", $1, $3); } ;
/* 143 */ mul_expr: pm_expr ;
/* 144 */ mul_expr: mul_expr '*' pm_expr { $$ = cpa_expr("%1*%2", $1, $3); } ;
/* 145 */ mul_expr: mul_expr '/' pm_expr { $$ = cpa_expr("%1/%2", $1, $3); } ;
/* 146 */ mul_expr: mul_expr '%' pm_expr { $$ = cpa_expr("%1%%2", $1, $3); } ;
/* 147 */ add_expr: mul_expr ;
/* 148 */ add_expr: add_expr '+' mul_expr { $$ = cpa_expr("%1+%2", $1, $3); } ;
/* 149 */ add_expr: add_expr '-' mul_expr { $$ = cpa_expr("%1-%2", $1, $3); } ;
/* 150 */ shift_expr: add_expr ;
/* 151 */ shift_expr: shift_expr SHL add_expr { $$ = cpa_expr("%1<<%2", $1, $3); } ;
/* 152 */ shift_expr: shift_expr SHR add_expr { $$ = cpa_expr("%1>>%2", $1, $3); } ;
/* 153 */ rel_expr: shift_expr ;
/* 154 */ rel_expr: rel_expr '<' shift_expr { $$ = cpa_expr("%1<%2", $1, $3); } ;
/* 155 */ rel_expr: rel_expr '>' shift_expr { $$ = cpa_expr("%1>%2", $1, $3); } ;
/* 156 */ rel_expr: rel_expr LE shift_expr { $$ = cpa_expr("%1<=%2", $1, $3); } ;
/* 157 */ rel_expr: rel_expr GE shift_expr { $$ = cpa_expr("%1>=%2", $1, $3); } ;
/* 158 */ eq_expr: rel_expr ;
/* 159 */ eq_expr: eq_expr EQ rel_expr { $$ = cpa_expr("%1==%2", $1, $3); } ;
/* 160 */ eq_expr: eq_expr NE rel_expr { $$ = cpa_expr("%1!=%2", $1, $3); } ;
/* 161 */ and_expr: eq_expr ;
/* 162 */ and_expr: and_expr '&' eq_expr { $$ = cpa_expr("%1&%2", $1, $3); } ;
/* 163 */ xor_expr: and_expr ;
/* 164 */ xor_expr: xor_expr '^' and_expr { $$ = cpa_expr("%1^%2", $1, $3); } ;
/* 165 */ or_expr: xor_expr ;
/* 166 */ or_expr: or_expr '|' xor_expr { $$ = cpa_expr("%1|%2", $1, $3); } ;
/* 167 */ land_expr: or_expr ;
/* 168 */ land_expr: land_expr ANDAND or_expr { $$ = cpa_expr("%1&&%2", $1, $3); } ;
/* 169 */ lor_expr: land_expr ;
/* 170 */ lor_expr: lor_expr OROR land_expr { $$ = cpa_expr("%1||%2", $1, $3); } ;
/* 171 */ cond_expr: lor_expr ;
/* 172 */ cond_expr: lor_expr '?' comma_expr ':' cond_expr
            { $$ = cpa_expr("%1?%2:%3", $1, $3, $5); } ;
/* 173 */ assign_expr: cond_expr ;
/* 174 */ assign_expr: unary_expr assign_op assign_expr { $$ = cpa_expr("%1%2%3", $1, $2, $3); } ;
/* 175 */ assign_op: '=' { $$ = cpa_text("="); } ;
/* 176 */ assign_op: MUL_ASSIGN { $$ = cpa_text("*="); } ;
/* 177 */ assign_op: DIV_ASSIGN { $$ = cpa_text("/="); } ;
/* 178 */ assign_op: MOD_ASSIGN { $$ = cpa_text("%="); } ;
/* 179 */ assign_op: ADD_ASSIGN { $$ = cpa_text("+="); } ;
/* 180 */ assign_op: SUB_ASSIGN { $$ = cpa_text("-="); } ;
/* 181 */ assign_op: SHL_ASSIGN { $$ = cpa_text("<<="); } ;
/* 182 */ assign_op: SHR_ASSIGN { $$ = cpa_text(">>="); } ;
/* 183 */ assign_op: AND_ASSIGN { $$ = cpa_text("&="); } ;
/* 184 */ assign_op: XOR_ASSIGN { $$ = cpa_text("^="); } ;
/* 185 */ assign_op: OR_ASSIGN { $$ = cpa_text("|="); } ;
/* 186 */ comma_expr: assign_expr ;
/* 187 */ comma_expr: comma_expr ',' assign_expr { $$ = cpa_expr("%1,%2", $1, $3); } ;
/* 188 */ const_expr_or_body: cond_expr ;
/* 189 */ const_expr_or_body: function_body ;
/* 190 */ block_decl: compound_spec_storage ';' { $$ = cpa_null(); } ;
/* 191 */ block_decl: compound_spec ';' { $$ = cpa_null(); } ;
/* 192 */ block_decl: typed_decl ';' { $$ = $1; } ;
/* 193 */ block_decl: nospec_decl ';' { $$ = $1; } ;
/* 194 */ block_decl: explicit_instance { $$ = cpa_null(); } ;
/* 195 */ block_decl: storage_seq explicit_instance { $$ = cpa_null(); } ;
/* 196 */ block_decl: namespace_def { $$ = cpa_null(); } ;
/* 197 */ block_decl: namespace_alias { $$ = cpa_null(); } ;
/* 198 */ block_decl: using_directive { $$ = cpa_null(); } ;
/* 199 */ block_decl: using_declaration { $$ = cpa_null(); } ;
/* 200 */ nospec_decl: storage_seq declarator opt_initialiser
            { $$ = cpa_nospec_first(200, $1, $2, $3); } ;
/* 201 */ nospec_decl: cv_seq declarator opt_initialiser
            { $$ = cpa_nospec_first(201, $1, $2, $3); } ;
/* 202 */ nospec_decl: nospec_decl ',' declarator opt_initialiser
            { $$ = cpa_nospec_more($1, $3, $4); } ;
/* 203 */ nospec_decl: storage_seq nospec_ctor_arg_declarator
            { $$ = cpa_ctor_arg_decl(203, $1, $2); } ;
/* 204 */ nospec_decl: cv_seq nospec_ctor_arg_declarator { $$ = cpa_ctor_arg_decl(204, $1, $2); } ;
/* 205 */ nospec_decl: nospec_decl ',' nospec_ctor_arg_declarator
            { $$ = cpa_ctor_arg_more(205, $1, $3); } ;
/* 206 */ typed_decl: spec_with_storage typed_declarator opt_initialiser
            { $$ = cpa_typed_first(206, $1, $2, $3); } ;
/* 207 */ typed_decl: spec_no_storage typed_declarator opt_initialiser
            { $$ = cpa_typed_first(207, $1, $2, $3); } ;
/* 208 */ typed_decl: basic_type_word typed_declarator opt_initialiser
            { $$ = cpa_typed_first(208, $1, $2, $3); } ;
/* 209 */ typed_decl: named_type typed_declarator opt_initialiser
            { $$ = cpa_typed_first(209, $1, $2, $3); } ;
/* 210 */ typed_decl: typed_decl ',' typed_declarator opt_initialiser
            { $$ = cpa_typed_more($1, $3, $4); } ;
/* 211 */ typed_decl: spec_with_storage ctor_arg_declarator
            { $$ = cpa_ctor_arg_decl(211, $1, $2); } ;
/* 212 */ typed_decl: spec_no_storage ctor_arg_declarator { $$ = cpa_ctor_arg_decl(212, $1, $2); } ;
/* 213 */ typed_decl: basic_type_word ctor_arg_declarator { $$ = cpa_ctor_arg_decl(213, $1, $2); } ;
/* 214 */ typed_decl: named_type ctor_arg_declarator { $$ = cpa_ctor_arg_decl(214, $1, $2); } ;
/* 215 */ typed_decl: typed_decl ',' ctor_arg_declarator { $$ = cpa_ctor_arg_more(215, $1, $3); } ;
/* 216 */ ctor_arg_declarator: ctor_arg_declarator_core ;
/* 217 */ ctor_arg_declarator: ctor_arg_declarator_paren ;
/* 218 */ ctor_arg_declarator: paren_class_name '(' expr_list ')'
            { $$ = cpa_ctor_args_drop($1, $3, cpa_null()); } ;
/* 219 */ ctor_arg_declarator: paren_class_name declarator_suffix '(' expr_list ')'
            { $$ = cpa_ctor_args_drop($1, $4, $2); } ;
/* 220 */ ctor_arg_declarator: ctor_arg_declarator_type ;
/* 221 */ ctor_arg_declarator: ptr_op ctor_arg_declarator { $$ = cpa_ptr_into($1, $2); } ;
/* 222 */ ctor_arg_declarator: ptr_op_cv_or_member ctor_arg_declarator
            { $$ = cpa_ptr_into($1, $2); } ;
/* 223 */ ctor_arg_declarator_paren: '(' ptr_paren_declarator ')' '(' expr_list ')'
            { $$ = cpa_ctor_args_drop($2, $5, cpa_null()); } ;
/* 224 */ ctor_arg_declarator_paren: '(' ptr_paren_declarator ')' declarator_suffix '(' expr_list ')'
            { $$ = cpa_ctor_args_drop($2, $6, $4); } ;
/* 225 */ ctor_arg_declarator_paren: '(' paren_class_name declarator_suffix ')' '(' expr_list ')'
            { $$ = cpa_ctor_args_suffix_drop($2, $3, $6); } ;
/* 226 */ ctor_arg_declarator_paren: '(' class_or_type_name declarator_suffix ')' '(' expr_list ')'
            { $$ = cpa_ctor_args_named($2, $3, $6); } ;
/* 227 */ ctor_arg_declarator_type: class_or_type_name '(' expr_list ')'
            { $$ = cpa_ctor_args_named($1, cpa_null(), $3); } ;
/* 228 */ ctor_arg_declarator_type: class_or_type_name declarator_suffix '(' expr_list ')'
            { $$ = cpa_ctor_args_named($1, $2, $4); } ;
/* 229 */ ctor_arg_declarator_type: '(' ptr_type_name_declarator ')' '(' expr_list ')'
            { $$ = cpa_ctor_args_drop($2, $5, cpa_null()); } ;
/* 230 */ ctor_arg_declarator_type: '(' ptr_type_name_declarator ')' declarator_suffix '(' expr_list ')'
            { $$ = cpa_ctor_args_drop($2, $6, $4); } ;
/* 231 */ nospec_ctor_arg_declarator: ctor_arg_declarator_core ;
/* 232 */ nospec_ctor_arg_declarator: ptr_op nospec_ctor_arg_declarator
            { $$ = cpa_ptr_into($1, $2); } ;
/* 233 */ nospec_ctor_arg_declarator: ptr_op_cv_or_member nospec_ctor_arg_declarator
            { $$ = cpa_ptr_into($1, $2); } ;
/* 234 */ ctor_arg_declarator_core: declarator_id '(' expr_list ')'
            { $$ = cpa_ctor_args_core($1, cpa_null(), $3, 1); } ;
/* 235 */ ctor_arg_declarator_core: declarator_id declarator_suffix '(' expr_list ')'
            { $$ = cpa_ctor_args_core($1, $2, $4, 1); } ;
/* 236 */ ctor_arg_declarator_core: '(' ptr_declarator ')' '(' expr_list ')'
            { $$ = cpa_ctor_args_core($2, cpa_null(), $5, 1); } ;
/* 237 */ ctor_arg_declarator_core: '(' ptr_declarator ')' declarator_suffix '(' expr_list ')'
            { $$ = cpa_ctor_args_core($2, $4, $6, 1); } ;
/* 238 */ spec_with_storage: basic_spec_storage ;
/* 239 */ spec_with_storage: compound_spec_storage ;
/* 240 */ spec_with_storage: named_spec_storage ;
/* 241 */ spec_no_storage: basic_spec_seq ;
/* 242 */ spec_no_storage: compound_spec ;
/* 243 */ spec_no_storage: named_spec_cv ;
/* 244 */ storage_seq: storage_word { $$ = cpa_null(); } ;
/* 245 */ storage_seq: cv_seq storage_word ;
/* 246 */ storage_seq: storage_seq cv_or_storage { $$ = cpa_chain_qualifiers($1, $2); } ;
/* 247 */ cv_seq: cv_qualifier ;
/* 248 */ cv_seq: cv_seq cv_qualifier { $$ = cpa_chain_qualifiers($1, $2); } ;
/* 249 */ cv_or_storage: cv_qualifier ;
/* 250 */ cv_or_storage: storage_word { $$ = cpa_null(); } ;
/* 251 */ cv_qualifier: KW_CONST { $$ = cpa_qualifier("const", 0); } ;
/* 252 */ cv_qualifier: KW_VOLATILE { $$ = cpa_qualifier("volatile", 0); } ;
/* 253 */ cv_qualifier: MODIFIER_WORD { $$ = cpa_qualifier($1.w[0].text, 0); } ;
/* 254 */ cv_qualifier: '@' KW_CONST { $$ = cpa_qualifier("const", 1); } ;
/* 255 */ cv_qualifier: '@' KW_VOLATILE { $$ = cpa_qualifier("volatile", 1); } ;
/* 256 */ cv_qualifier: '@' MODIFIER_WORD { $$ = cpa_qualifier($2.w[0].text, 1); } ;
/* 257 */ basic_spec_storage: basic_spec_seq storage_word ;
/* 258 */ basic_spec_storage: basic_type_word storage_word ;
/* 259 */ basic_spec_storage: storage_seq basic_type_word { $$ = cpa_compose($1, $2); } ;
/* 260 */ basic_spec_storage: basic_spec_storage cv_or_storage { $$ = cpa_compose($1, $2); } ;
/* 261 */ basic_spec_storage: basic_spec_storage basic_type_word { $$ = cpa_compose($1, $2); } ;
/* 262 */ basic_spec_seq: basic_type_word basic_type_word { $$ = cpa_compose($1, $2); } ;
/* 263 */ basic_spec_seq: basic_type_word cv_qualifier { $$ = cpa_compose($1, $2); } ;
/* 264 */ basic_spec_seq: cv_seq basic_type_word { $$ = cpa_compose($1, $2); } ;
/* 265 */ basic_spec_seq: basic_spec_seq cv_qualifier { $$ = cpa_compose($1, $2); } ;
/* 266 */ basic_spec_seq: basic_spec_seq basic_type_word { $$ = cpa_compose($1, $2); } ;
/* 267 */ compound_spec_storage: compound_spec storage_word ;
/* 268 */ compound_spec_storage: storage_seq class_or_enum_spec { $$ = cpa_compose($1, $2); } ;
/* 269 */ compound_spec_storage: compound_spec_storage cv_or_storage { $$ = cpa_compose($1, $2); } ;
/* 270 */ compound_spec: class_or_enum_spec { $$ = cpa_class_used($1); } ;
/* 271 */ compound_spec: cv_seq class_or_enum_spec { $$ = cpa_compose($1, cpa_class_used($2)); } ;
/* 272 */ compound_spec: compound_spec cv_qualifier { $$ = cpa_compose(cpa_class_used($1), $2); } ;
/* 273 */ named_spec_storage: named_spec_cv storage_word ;
/* 274 */ named_spec_storage: named_type storage_word ;
/* 275 */ named_spec_storage: storage_seq named_type { $$ = cpa_compose($1, $2); } ;
/* 276 */ named_spec_storage: named_spec_storage cv_or_storage { $$ = cpa_compose($1, $2); } ;
/* 277 */ named_spec_cv: named_type cv_qualifier { $$ = cpa_compose($1, $2); } ;
/* 278 */ named_spec_cv: cv_seq named_type { $$ = cpa_compose($1, $2); } ;
/* 279 */ named_spec_cv: named_spec_cv cv_qualifier { $$ = cpa_compose($1, $2); } ;
/* 280 */ storage_word: KW_TYPEDEF { $$ = cpa_storage(CXX_FLAG_TYPEDEF, "typedef"); } ;
/* 281 */ storage_word: KW_EXTERN { $$ = cpa_storage(CXX_FLAG_EXTERN, "extern"); } ;
/* 282 */ storage_word: KW_STATIC { $$ = cpa_storage(CXX_FLAG_STATIC, "static"); } ;
/* 283 */ storage_word: KW_AUTO { $$ = cpa_storage(CXX_FLAG_AUTO, "auto"); } ;
/* 284 */ storage_word: KW_REGISTER { $$ = cpa_storage(CXX_FLAG_REGISTER, "register"); } ;
/* 285 */ storage_word: KW_FRIEND { $$ = cpa_storage(CXX_FLAG_FRIEND, "friend"); } ;
/* 286 */ storage_word: KW_OVERLOAD { $$ = cpa_storage(CXX_FLAG_OVERLOAD, "overload"); } ;
/* 287 */ storage_word: KW_INLINE { $$ = cpa_storage(CXX_FLAG_INLINE, "inline"); } ;
/* 288 */ storage_word: KW_VIRTUAL { $$ = cpa_storage(CXX_FLAG_VIRTUAL, "virtual"); } ;
/* 289 */ storage_word: KW_EXPLICIT { $$ = cpa_storage(CXX_FLAG_EXPLICIT, nullptr); } ;
/* 290 */ storage_word: KW_EXPORT { $$ = cpa_storage(CXX_FLAG_EXPORT, nullptr); } ;
/* 291 */ storage_word: KW_MUTABLE { $$ = cpa_storage(CXX_FLAG_MUTABLE, nullptr); } ;
/* 292 */ basic_type_word: KW_VOID { $$ = cpa_basic("void"); } ;
/* 293 */ basic_type_word: KW_CHAR { $$ = cpa_basic("char"); } ;
/* 294 */ basic_type_word: KW_SHORT { $$ = cpa_basic("short"); } ;
/* 295 */ basic_type_word: KW_INT { $$ = cpa_basic("int"); } ;
/* 296 */ basic_type_word: KW_LONG { $$ = cpa_basic("long"); } ;
/* 297 */ basic_type_word: KW_FLOAT { $$ = cpa_basic("float"); } ;
/* 298 */ basic_type_word: KW_DOUBLE { $$ = cpa_basic("double"); } ;
/* 299 */ basic_type_word: KW_SIGNED { $$ = cpa_basic("signed"); } ;
/* 300 */ basic_type_word: KW_UNSIGNED { $$ = cpa_basic("unsigned"); } ;
/* 301 */ basic_type_word: KW_BOOL { $$ = cpa_basic("bool"); } ;
/* 302 */ basic_type_word: KW_WCHAR_T { $$ = cpa_basic("wchar_t"); } ;
/* 303 */ class_or_enum_spec: class_spec { $$ = cpa_class_spec_done($1); } ;
/* 304 */ class_or_enum_spec: enum_spec ;
/* 305 */ class_head_named: class_key any_name { $$ = cpa_class_head_named($1, $2); } ;
/* 306 */ class_head_named: class_key nested_class_name { $$ = cpa_class_head_nested($1, $2); } ;
/* 307 */ class_template_id: TEMPLATE_NAME TEMPLATE_OPEN template_args TEMPLATE_CLOSE
            { $$ = cpa_class_template_id($1, $3); } ;
/* 308 */ class_spec: class_key '{' member_seq '}'
            { $$ = cpa_class_spec($1.w[0].num, nullptr, cpa_null(), $3); } ;
/* 309 */ class_spec: class_key ':' base_list '{' member_seq '}'
            { $$ = cpa_class_spec($1.w[0].num, nullptr, $3, $5); } ;
/* 310 */ class_spec: class_head_named '{' member_seq '}'
            { $$ = cpa_class_spec($1.w[0].num, $1.w[1].text, cpa_null(), $3); } ;
/* 311 */ class_spec: class_head_named ':' base_list '{' member_seq '}'
            { $$ = cpa_class_spec($1.w[0].num, $1.w[1].text, $3, $5); } ;
/* 312 */ class_spec: class_head_named
            { $$ = cpa_class_spec($1.w[0].num, $1.w[1].text, cpa_null(), cpa_null()); } ;
/* 313 */ class_spec: class_key class_template_id { $$ = cpa_class_template_ref($1, $2); } ;
/* 314 */ class_spec: class_key class_template_id '{' member_seq '}'
            { $$ = cpa_class_specialisation(314, $1, $2, cpa_null(), $4); } ;
/* 315 */ class_spec: class_key class_template_id ':' base_list '{' member_seq '}'
            { $$ = cpa_class_specialisation(315, $1, $2, $4, $6); } ;
/* 316 */ base_list: base_spec { $$ = cpa_base_list_new($1); } ;
/* 317 */ base_list: base_list ',' base_spec { $$ = cpa_base_list_add($1, $3); } ;
/* 318 */ base_spec: named_type { $$ = cpa_base_spec(0, 0, $1); } ;
/* 319 */ base_spec: KW_VIRTUAL opt_access named_type { $$ = cpa_base_spec(1, $2.w[0].num, $3); } ;
/* 320 */ base_spec: access_word opt_virtual named_type
            { $$ = cpa_base_spec_access($2.w[0].num, $1.w[0].num, $3); } ;
/* 321 */ opt_virtual: %empty { $$ = cpa_num(0); } ;
/* 322 */ opt_virtual: KW_VIRTUAL { $$ = cpa_num(1); } ;
/* 323 */ opt_access: %empty { $$ = cpa_num(0); } ;
/* 324 */ opt_access: access_word ;
/* 325 */ access_word: KW_PUBLIC { $$ = cpa_num(CXX_ACCESS_PUBLIC); } ;
/* 326 */ access_word: KW_PRIVATE { $$ = cpa_num(CXX_ACCESS_PRIVATE); } ;
/* 327 */ access_word: KW_PROTECTED { $$ = cpa_num(CXX_ACCESS_PROTECTED); } ;
/* 328 */ class_key: KW_STRUCT { $$ = cpa_class_key(1); } ;
/* 329 */ class_key: KW_UNION { $$ = cpa_class_key(2); } ;
/* 330 */ class_key: KW_CLASS { $$ = cpa_class_key(0); } ;
/* 331 */ namespace_head: KW_NAMESPACE { $$ = cpa_namespace_head(nullptr, nullptr); } ;
/* 332 */ namespace_head: KW_NAMESPACE CLASS_NAME
            { $$ = cpa_namespace_head($2.w[0].text, $2.w[1].type); } ;
/* 333 */ namespace_head: KW_NAMESPACE IDENTIFIER
            { $$ = cpa_namespace_head($2.w[0].text, nullptr); } ;
/* 334 */ namespace_def: namespace_head '{' member_seq '}' { $$ = cpa_namespace_def($1, $3); } ;
/* 335 */ namespace_alias: KW_NAMESPACE any_name '=' named_type ';'
            { $$ = cpa_namespace_alias($2, $4); } ;
/* 336 */ mid_using: %empty
            { $$ = cpa_null(); if (!cpa_using_declaration(&yychar, &yylval)) YYABORT; } ;
/* 337 */ using_declaration: KW_USING mid_using ';' { $$ = cpa_null(); } ;
/* 338 */ using_directive: KW_USING KW_NAMESPACE named_type ';' { $$ = cpa_using_directive($3); } ;
/* 339 */ using_directive: KW_USING KW_NAMESPACE ';' { $$ = cpa_null(); } ;
/* 340 */ member_seq: %empty { $$ = cpa_null(); } ;
/* 341 */ member_seq: member_seq member_decl { $$ = cpa_member_append($1, $2); } ;
/* 342 */ member_seq: member_seq linkage_prefix member_decl { $$ = cpa_member_append($1, $3); } ;
/* 343 */ member_seq: member_seq linkage_prefix '{' member_seq '}'
            { $$ = cpa_member_append($1, $4); } ;
/* 344 */ member_decl: member_typed_decl ';' { $$ = cpa_member_done($1); } ;
/* 345 */ member_decl: member_typed_decl function_body { $$ = cpa_member_done($1); } ;
/* 346 */ member_decl: member_nospec_decl ';' { $$ = cpa_member_done($1); } ;
/* 347 */ member_decl: KW_PUBLIC ':' { $$ = cpa_access_label(CXX_ACCESS_PUBLIC); } ;
/* 348 */ member_decl: KW_PRIVATE ':' { $$ = cpa_access_label(CXX_ACCESS_PRIVATE); } ;
/* 349 */ member_decl: KW_PROTECTED ':' { $$ = cpa_access_label(CXX_ACCESS_PROTECTED); } ;
/* 350 */ member_decl: ptr_declarator ';' { $$ = cpa_member_ptr_declarator($1); } ;
/* 351 */ member_decl: function_def_plain opt_semicolon { $$ = cpa_member_function_def($1); } ;
/* 352 */ member_decl: ctor_decl opt_semicolon { $$ = cpa_member_decl_node($1); } ;
/* 353 */ member_decl: destructor_decl { $$ = cpa_member_decl_node($1); } ;
/* 354 */ member_decl: compound_spec ';' { $$ = cpa_member_nested_tag($1); } ;
/* 355 */ member_decl: qualified_id ';' { $$ = cpa_member_access_decl($1); } ;
/* 356 */ member_decl: qualified_type ';' { $$ = cpa_member_access_type($1); } ;
/* 357 */ member_decl: named_spec_storage ';' { $$ = cpa_member_tag_decl($1); } ;
/* 358 */ member_decl: compound_spec_storage ';' { $$ = cpa_member_tag_decl($1); } ;
/* 359 */ member_decl: error ';' { $$ = cpa_member_error(); } ;
/* 360 */ member_decl: error '}' { $$ = cpa_member_error(); } ;
/* 361 */ member_decl: namespace_def { $$ = cpa_member_namespace($1); } ;
/* 362 */ member_decl: namespace_alias { $$ = cpa_member_namespace($1); } ;
/* 363 */ member_decl: using_directive { $$ = cpa_member_none(); } ;
/* 364 */ member_decl: using_declaration { $$ = cpa_member_none(); } ;
/* 365 */ member_decl: template_decl { $$ = cpa_member_none(); } ;
/* 366 */ opt_semicolon: %empty { $$ = cpa_null(); } ;
/* 367 */ opt_semicolon: ';' { $$ = cpa_null(); } ;
/* 368 */ member_nospec_decl: cv_seq declarator opt_member_init
            { $$ = cpa_member_first(368, $1, $2, $3, 1); } ;
/* 369 */ member_nospec_decl: storage_seq declarator opt_member_init
            { $$ = cpa_member_first(369, $1, $2, $3, 1); } ;
/* 370 */ member_nospec_decl: member_nospec_decl ',' declarator opt_member_init
            { $$ = cpa_member_more($1, $3, $4, 1); } ;
/* 371 */ member_nospec_decl: cv_seq bitfield_tail
            { $$ = cpa_member_first(371, $1, $2, cpa_null(), 0); } ;
/* 372 */ member_nospec_decl: storage_seq bitfield_tail
            { $$ = cpa_member_first(372, $1, $2, cpa_null(), 0); } ;
/* 373 */ member_nospec_decl: member_nospec_decl ',' bitfield_tail
            { $$ = cpa_member_more($1, $3, cpa_null(), 0); } ;
/* 374 */ member_typed_decl: spec_no_storage typed_declarator opt_member_init
            { $$ = cpa_member_first(374, $1, $2, $3, 0); } ;
/* 375 */ member_typed_decl: basic_type_word typed_declarator opt_member_init
            { $$ = cpa_member_first(375, $1, $2, $3, 0); } ;
/* 376 */ member_typed_decl: member_named_decl ;
/* 377 */ member_typed_decl: member_typed_decl ',' typed_declarator opt_member_init
            { $$ = cpa_member_more($1, $3, $4, 0); } ;
/* 378 */ member_typed_decl: spec_no_storage bitfield_declarator
            { $$ = cpa_member_first(378, $1, $2, cpa_null(), 0); } ;
/* 379 */ member_typed_decl: basic_type_word bitfield_declarator
            { $$ = cpa_member_first(379, $1, $2, cpa_null(), 0); } ;
/* 380 */ member_typed_decl: named_type bitfield_declarator
            { $$ = cpa_member_first(380, $1, $2, cpa_null(), 0); } ;
/* 381 */ member_typed_decl: spec_with_storage bitfield_declarator
            { $$ = cpa_member_first(381, $1, $2, cpa_null(), 0); } ;
/* 382 */ member_typed_decl: member_typed_decl ',' bitfield_declarator
            { $$ = cpa_member_more($1, $3, cpa_null(), 0); } ;
/* 383 */ member_named_decl: named_type declarator opt_member_init
            { $$ = cpa_member_first(383, $1, $2, $3, 1); } ;
/* 384 */ member_named_decl: named_type KW_BOOL { $$ = cpa_member_none(); } ;
/* 385 */ member_named_decl: named_type type_name_declarator opt_member_init
            { $$ = cpa_member_first(385, $1, $2, $3, 0); } ;
/* 386 */ member_named_decl: spec_with_storage declarator opt_member_init
            { $$ = cpa_member_first(386, $1, $2, $3, 1); } ;
/* 387 */ member_named_decl: spec_with_storage type_name_declarator opt_member_init
            { $$ = cpa_member_first(387, $1, $2, $3, 0); } ;
/* 388 */ member_named_decl: spec_with_storage paren_class_name opt_member_init
            { $$ = cpa_member_first(388, $1, $2, $3, 0); } ;
/* 389 */ member_named_decl: member_ptr_decl ;
/* 390 */ member_ptr_decl: named_type ptr_op '(' paren_class_name ')' opt_member_init
            { $$ = cpa_member_parts(390, $1, $2, $4, $6); } ;
/* 391 */ member_ptr_decl: named_type ptr_op_cv_or_member '(' paren_class_name ')' opt_member_init
            { $$ = cpa_member_parts(391, $1, $2, $4, $6); } ;
/* 392 */ member_ptr_decl: named_type ptr_op '(' class_or_type_name ')' opt_member_init
            { $$ = cpa_member_parts(392, $1, $2, $4, $6); } ;
/* 393 */ member_ptr_decl: named_type ptr_op_cv_or_member '(' class_or_type_name ')' opt_member_init
            { $$ = cpa_member_parts(393, $1, $2, $4, $6); } ;
/* 394 */ member_ptr_decl: named_type ptr_op ptr_paren_declarator opt_member_init
            { $$ = cpa_member_parts(394, $1, $2, $3, $4); } ;
/* 395 */ member_ptr_decl: named_type ptr_op_cv_or_member ptr_paren_declarator opt_member_init
            { $$ = cpa_member_parts(395, $1, $2, $3, $4); } ;
/* 396 */ member_ptr_decl: spec_with_storage ptr_op '(' paren_class_name ')' opt_member_init
            { $$ = cpa_member_parts(396, $1, $2, $4, $6); } ;
/* 397 */ member_ptr_decl: spec_with_storage ptr_op_cv_or_member '(' paren_class_name ')' opt_member_init
            { $$ = cpa_member_parts(397, $1, $2, $4, $6); } ;
/* 398 */ member_ptr_decl: spec_with_storage ptr_op '(' class_or_type_name ')' opt_member_init
            { $$ = cpa_member_parts(398, $1, $2, $4, $6); } ;
/* 399 */ member_ptr_decl: spec_with_storage ptr_op_cv_or_member '(' class_or_type_name ')' opt_member_init
            { $$ = cpa_member_parts(399, $1, $2, $4, $6); } ;
/* 400 */ member_ptr_decl: spec_with_storage ptr_op ptr_paren_declarator opt_member_init
            { $$ = cpa_member_parts(400, $1, $2, $3, $4); } ;
/* 401 */ member_ptr_decl: spec_with_storage ptr_op_cv_or_member ptr_paren_declarator opt_member_init
            { $$ = cpa_member_parts(401, $1, $2, $3, $4); } ;
/* 402 */ member_ptr_decl: member_paren_decl ;
/* 403 */ member_paren_decl: named_type '(' ptr_paren_declarator ')' opt_member_init
            { $$ = cpa_member_paren(403, $1, $3, cpa_null(), $5); } ;
/* 404 */ member_paren_decl: named_type '(' paren_class_name declarator_suffix ')' opt_member_init
            { $$ = cpa_member_paren(404, $1, $3, $4, $6); } ;
/* 405 */ member_paren_decl: named_type '(' class_or_type_name declarator_suffix ')' opt_member_init
            { $$ = cpa_member_paren(405, $1, $3, $4, $6); } ;
/* 406 */ member_paren_decl: named_type '(' ptr_paren_declarator ')' declarator_suffix opt_member_init
            { $$ = cpa_member_paren(406, $1, $3, $5, $6); } ;
/* 407 */ member_paren_decl: spec_with_storage '(' ptr_paren_declarator ')' opt_member_init
            { $$ = cpa_member_paren(407, $1, $3, cpa_null(), $5); } ;
/* 408 */ member_paren_decl: spec_with_storage '(' paren_class_name declarator_suffix ')' opt_member_init
            { $$ = cpa_member_paren(408, $1, $3, $4, $6); } ;
/* 409 */ member_paren_decl: spec_with_storage '(' class_or_type_name declarator_suffix ')' opt_member_init
            { $$ = cpa_member_paren(409, $1, $3, $4, $6); } ;
/* 410 */ member_paren_decl: spec_with_storage '(' ptr_paren_declarator ')' declarator_suffix opt_member_init
            { $$ = cpa_member_paren(410, $1, $3, $5, $6); } ;
/* 411 */ opt_member_init: %empty { $$ = cpa_null(); } ;
/* 412 */ opt_member_init: '=' const_expr_or_body { $$ = cpa_leaf($2); } ;
/* 413 */ bitfield_declarator: bitfield_tail ;
/* 414 */ bitfield_declarator: class_or_type_name ':' const_expr_or_body
            { $$ = cpa_bitfield($1.w[0].text, $3); } ;
/* 415 */ bitfield_tail: ':' const_expr_or_body { $$ = cpa_bitfield(nullptr, $2); } ;
/* 416 */ bitfield_tail: IDENTIFIER ':' const_expr_or_body
            { $$ = cpa_bitfield($1.w[0].text, $3); } ;
/* 417 */ enum_spec: KW_ENUM '{' opt_enumerator_list '}' { $$ = cpa_enum_spec(nullptr, $3); } ;
/* 418 */ enum_spec: KW_ENUM '{' enumerator_list ',' '}' { $$ = cpa_enum_spec(nullptr, $3); } ;
/* 419 */ enum_spec: KW_ENUM any_name '{' opt_enumerator_list '}'
            { $$ = cpa_enum_spec($2.w[0].text, $4); } ;
/* 420 */ enum_spec: KW_ENUM any_name '{' enumerator_list ',' '}'
            { $$ = cpa_enum_spec($2.w[0].text, $4); } ;
/* 421 */ enum_spec: KW_ENUM any_name { $$ = cpa_enum_spec($2.w[0].text, cpa_null()); } ;
/* 422 */ enum_spec: KW_ENUM qualified_type '{' opt_enumerator_list '}'
            { $$ = cpa_enum_qualified($2, $4, 1); } ;
/* 423 */ enum_spec: KW_ENUM qualified_type '{' enumerator_list ',' '}'
            { $$ = cpa_enum_qualified($2, $4, 1); } ;
/* 424 */ enum_spec: KW_ENUM qualified_type { $$ = cpa_enum_qualified($2, cpa_null(), 0); } ;
/* 425 */ opt_enumerator_list: %empty { $$ = cpa_null(); } ;
/* 426 */ opt_enumerator_list: enumerator_list ;
/* 427 */ enumerator_list: enumerator { $$ = cpa_enumerator_list_new($1); } ;
/* 428 */ enumerator_list: enumerator_list ',' enumerator
            { $$ = cpa_enumerator_list_add($1, $3); } ;
/* 429 */ enumerator: any_name { $$ = cpa_enumerator($1, cpa_null()); } ;
/* 430 */ enumerator: any_name '=' const_expr_or_body { $$ = cpa_enumerator($1, $3); } ;
/* 431 */ param_clause: '(' ')' { $$ = cpa_null(); } ;
/* 432 */ param_clause: '(' type_id ')'
            { $$ = cpa_param_chain(cpa_param_unnamed($2, cpa_null()), 0); } ;
/* 433 */ param_clause: '(' type_id initialiser ')'
            { $$ = cpa_param_chain(cpa_param_unnamed($2, $3), 0); } ;
/* 434 */ param_clause: '(' param_list_ellipsis ')' { $$ = $2; } ;
/* 435 */ param_list_ellipsis: param_list { $$ = cpa_param_chain($1, 1); } ;
/* 436 */ param_list_ellipsis: param_list ellipsis_tail
            { $$ = cpa_param_chain(cpa_param_append($1, $2), 1); } ;
/* 437 */ param_list_ellipsis: type_id ellipsis_tail
            { $$ = cpa_param_chain(cpa_param_append(cpa_param_unnamed($1, cpa_null()), $2), 1); } ;
/* 438 */ param_list_ellipsis: type_id initialiser ellipsis_tail
            { $$ = cpa_param_chain(cpa_param_append(cpa_param_unnamed($1, $2), $3), 1); } ;
/* 439 */ param_list_ellipsis: ELLIPSIS { $$ = cpa_param_chain(cpa_ellipsis(0), 1); } ;
/* 440 */ param_list_ellipsis: error { $$ = cpa_null(); } ;
/* 441 */ ellipsis_tail: ELLIPSIS { $$ = cpa_ellipsis(0); } ;
/* 442 */ ellipsis_tail: ',' ELLIPSIS { $$ = cpa_ellipsis(1); } ;
/* 443 */ param_list: named_param_decl { $$ = cpa_param_node($1, cpa_null()); } ;
/* 444 */ param_list: named_param_decl initialiser { $$ = cpa_param_node($1, $2); } ;
/* 445 */ param_list: type_id ',' param_decl
            { $$ = cpa_param_append(cpa_param_unnamed($1, cpa_null()), $3); } ;
/* 446 */ param_list: type_id initialiser ',' param_decl
            { $$ = cpa_param_append(cpa_param_unnamed($1, $2), $4); } ;
/* 447 */ param_list: param_list ',' param_decl { $$ = cpa_param_append($1, $3); } ;
/* 448 */ param_decl: type_id { $$ = cpa_param_unnamed($1, cpa_null()); } ;
/* 449 */ param_decl: type_id initialiser { $$ = cpa_param_unnamed($1, $2); } ;
/* 450 */ param_decl: named_param_decl { $$ = cpa_param_node($1, cpa_null()); } ;
/* 451 */ param_decl: named_param_decl initialiser { $$ = cpa_param_node($1, $2); } ;
/* 452 */ param_decl: IDENTIFIER { $$ = cpa_param_identifier($1); } ;
/* 453 */ named_param_decl: spec_with_storage { $$ = cpa_named_param(453, $1, cpa_null()); } ;
/* 454 */ named_param_decl: spec_with_storage abstract_declarator
            { $$ = cpa_named_param(454, $1, $2); } ;
/* 455 */ named_param_decl: spec_with_storage declarator { $$ = cpa_named_param(455, $1, $2); } ;
/* 456 */ named_param_decl: spec_with_storage type_name_declarator
            { $$ = cpa_named_param(456, $1, $2); } ;
/* 457 */ named_param_decl: storage_seq { $$ = cpa_named_param(457, $1, cpa_null()); } ;
/* 458 */ named_param_decl: storage_seq abstract_declarator { $$ = cpa_named_param(458, $1, $2); } ;
/* 459 */ named_param_decl: storage_seq declarator { $$ = cpa_named_param(459, $1, $2); } ;
/* 460 */ named_param_decl: spec_no_storage declarator { $$ = cpa_named_param(460, $1, $2); } ;
/* 461 */ named_param_decl: spec_no_storage type_name_declarator
            { $$ = cpa_named_param(461, $1, $2); } ;
/* 462 */ named_param_decl: basic_type_word declarator { $$ = cpa_named_param(462, $1, $2); } ;
/* 463 */ named_param_decl: basic_type_word type_name_declarator
            { $$ = cpa_named_param(463, $1, $2); } ;
/* 464 */ named_param_decl: named_type declarator { $$ = cpa_named_param(464, $1, $2); } ;
/* 465 */ named_param_decl: named_type type_name_declarator { $$ = cpa_named_param(465, $1, $2); } ;
/* 466 */ named_param_decl: cv_seq declarator { $$ = cpa_named_param(466, $1, $2); } ;
/* 467 */ any_name: IDENTIFIER { $$ = cpa_any_name($1); } ;
/* 468 */ any_name: TYPE_NAME { $$ = cpa_any_name($1); } ;
/* 469 */ any_name: CLASS_NAME { $$ = cpa_any_name($1); } ;
/* 470 */ any_name: TEMPLATE_NAME { $$ = cpa_any_name($1); } ;
/* 471 */ any_name: FUNCTION_TEMPLATE_NAME { $$ = cpa_any_name($1); } ;
/* 472 */ type_id: spec_no_storage ;
/* 473 */ type_id: basic_type_word ;
/* 474 */ type_id: named_type ;
/* 475 */ type_id: cv_seq ;
/* 476 */ type_id: spec_no_storage abstract_declarator { $$ = cpa_compose($1, $2); } ;
/* 477 */ type_id: basic_type_word abstract_declarator { $$ = cpa_compose($1, $2); } ;
/* 478 */ type_id: named_type abstract_declarator { $$ = cpa_compose($1, $2); } ;
/* 479 */ type_id: cv_seq abstract_declarator { $$ = cpa_compose($1, $2); } ;
/* 480 */ opt_initialiser: %empty { $$ = cpa_null(); } ;
/* 481 */ opt_initialiser: initialiser ;
/* 482 */ initialiser: '=' init_clause { $$ = $2; } ;
/* 483 */ mid_asm_init: %empty { $$ = cpa_skip_asm(); } ;
/* 484 */ initialiser: KW_ASM '(' mid_asm_init ')' opt_initialiser { $$ = $5; } ;
/* 485 */ init_clause: '{' init_list '}' { $$ = $2; } ;
/* 486 */ init_clause: '{' init_list ',' '}' { $$ = $2; } ;
/* 487 */ init_clause: assign_expr { $$ = cpa_leaf($1); } ;
/* 488 */ init_list: init_clause { $$ = $1; } ;
/* 489 */ init_list: init_list ',' init_clause { $$ = cpa_init_append($1, $3); } ;
/* 490 */ mid_body: %empty { $$ = cpa_cut_body(); } ;
/* 491 */ function_body: '{' mid_body '}' { $$ = cpa_take_slot(); } ;
/* 492 */ kr_param_decls: block_decl { $$ = cpa_kr_params(cpa_null(), $1); } ;
/* 493 */ kr_param_decls: kr_param_decls block_decl { $$ = cpa_kr_params($1, $2); } ;
/* 494 */ decl_seq: top_decl { $$ = cpa_decl_seq(cpa_null(), $1); } ;
/* 495 */ decl_seq: decl_seq top_decl { $$ = cpa_decl_seq($1, $2); } ;
/* 496 */ top_decl: implicit_decl { $$ = cpa_top_implicit($1, nullptr); } ;
/* 497 */ top_decl: function_def { $$ = cpa_top_function($1, nullptr); } ;
/* 498 */ top_decl: block_decl { $$ = cpa_top_block($1, nullptr); } ;
/* 499 */ top_decl: template_decl { $$ = cpa_top_nothing(); } ;
/* 500 */ top_decl: linkage_prefix implicit_decl { $$ = cpa_top_implicit($2, $1.w[0].text); } ;
/* 501 */ top_decl: linkage_prefix function_def { $$ = cpa_top_function($2, $1.w[0].text); } ;
/* 502 */ top_decl: linkage_prefix block_decl { $$ = cpa_top_block($2, $1.w[0].text); } ;
/* 503 */ top_decl: linkage_prefix '{' '}' { $$ = cpa_top_nothing(); } ;
/* 504 */ top_decl: linkage_prefix '{' decl_seq '}' { $$ = cpa_top_nothing(); } ;
/* 505 */ mid_asm_top: %empty { $$ = cpa_skip_asm(); } ;
/* 506 */ top_decl: KW_ASM '(' mid_asm_top ')' opt_semicolon { $$ = cpa_top_nothing(); } ;
/* 507 */ top_decl: error ';' { $$ = cpa_top_nothing(); } ;
/* 508 */ top_decl: error '}' { $$ = cpa_top_nothing(); } ;
/* 509 */ top_decl: ';' { $$ = cpa_top_nothing(); } ;
/* 510 */ linkage_prefix: KW_EXTERN STRING_LITERAL { $$ = $2; } ;
/* 511 */ implicit_decl: declarator ';' { $$ = cpa_implicit_decl($1); } ;
/* 512 */ function_def: function_def_plain ;
/* 513 */ function_def: function_def_kr ;
/* 514 */ function_def: ctor_def_with_inits ;
/* 515 */ function_def_plain: declarator function_body
            { $$ = cpa_function_def(515, cpa_null(), $1, $2); } ;
/* 516 */ function_def_plain: spec_with_storage declarator function_body
            { $$ = cpa_function_def(516, $1, $2, $3); } ;
/* 517 */ function_def_plain: spec_no_storage declarator function_body
            { $$ = cpa_function_def(517, $1, $2, $3); } ;
/* 518 */ function_def_plain: basic_type_word declarator function_body
            { $$ = cpa_function_def(518, $1, $2, $3); } ;
/* 519 */ function_def_plain: named_type declarator function_body
            { $$ = cpa_function_def(519, $1, $2, $3); } ;
/* 520 */ function_def_plain: storage_seq declarator function_body
            { $$ = cpa_function_def(520, $1, $2, $3); } ;
/* 521 */ function_def_plain: cv_seq declarator function_body
            { $$ = cpa_function_def(521, $1, $2, $3); } ;
/* 522 */ function_def_kr: kr_declarator function_body
            { $$ = cpa_function_def_kr(522, cpa_null(), $1, cpa_null(), $2); } ;
/* 523 */ function_def_kr: spec_with_storage kr_declarator function_body
            { $$ = cpa_function_def_kr(523, $1, $2, cpa_null(), $3); } ;
/* 524 */ function_def_kr: spec_no_storage kr_declarator function_body
            { $$ = cpa_function_def_kr(524, $1, $2, cpa_null(), $3); } ;
/* 525 */ function_def_kr: basic_type_word kr_declarator function_body
            { $$ = cpa_function_def_kr(525, $1, $2, cpa_null(), $3); } ;
/* 526 */ function_def_kr: named_type kr_declarator function_body
            { $$ = cpa_function_def_kr(526, $1, $2, cpa_null(), $3); } ;
/* 527 */ function_def_kr: storage_seq kr_declarator function_body
            { $$ = cpa_function_def_kr(527, $1, $2, cpa_null(), $3); } ;
/* 528 */ function_def_kr: cv_seq kr_declarator function_body
            { $$ = cpa_function_def_kr(528, $1, $2, cpa_null(), $3); } ;
/* 529 */ function_def_kr: kr_declarator kr_param_decls function_body
            { $$ = cpa_function_def_kr(529, cpa_null(), $1, $2, $3); } ;
/* 530 */ function_def_kr: spec_with_storage kr_declarator kr_param_decls function_body
            { $$ = cpa_function_def_kr(530, $1, $2, $3, $4); } ;
/* 531 */ function_def_kr: spec_no_storage kr_declarator kr_param_decls function_body
            { $$ = cpa_function_def_kr(531, $1, $2, $3, $4); } ;
/* 532 */ function_def_kr: basic_type_word kr_declarator kr_param_decls function_body
            { $$ = cpa_function_def_kr(532, $1, $2, $3, $4); } ;
/* 533 */ function_def_kr: named_type kr_declarator kr_param_decls function_body
            { $$ = cpa_function_def_kr(533, $1, $2, $3, $4); } ;
/* 534 */ function_def_kr: storage_seq kr_declarator kr_param_decls function_body
            { $$ = cpa_function_def_kr(534, $1, $2, $3, $4); } ;
/* 535 */ function_def_kr: cv_seq kr_declarator kr_param_decls function_body
            { $$ = cpa_function_def_kr(535, $1, $2, $3, $4); } ;
/* 536 */ destructor_decl: storage_seq '~' class_or_type_name destructor_params destructor_tail
            { $$ = cpa_destructor($1, 1, $3, $4, $5); } ;
/* 537 */ destructor_decl: storage_seq '~' TEMPLATE_NAME destructor_params destructor_tail
            { $$ = cpa_destructor($1, 1, $3, $4, $5); } ;
/* 538 */ destructor_decl: '~' class_or_type_name destructor_params destructor_tail
            { $$ = cpa_destructor(cpa_null(), 0, $2, $3, $4); } ;
/* 539 */ destructor_decl: '~' TEMPLATE_NAME destructor_params destructor_tail
            { $$ = cpa_destructor(cpa_null(), 0, $2, $3, $4); } ;
/* 540 */ destructor_params: '(' ')' opt_cv_seq opt_throw_spec
            { $$ = cpa_details(cpa_null(), $3, $4, cpa_null(), cpa_null(), 0); } ;
/* 541 */ destructor_params: '(' KW_VOID ')' opt_cv_seq opt_throw_spec
            { $$ = cpa_details(cpa_void_param(), $4, $5, cpa_null(), cpa_null(), 0); } ;
/* 542 */ destructor_tail: function_body opt_semicolon { $$ = cpa_destructor_body($1); } ;
/* 543 */ destructor_tail: opt_member_init ';' { $$ = cpa_destructor_pure($1); } ;
/* 544 */ ctor_def_with_inits: declarator ctor_inits function_body
            { $$ = cpa_ctor_def(0, cpa_null(), $1, $2, $3); } ;
/* 545 */ ctor_def_with_inits: storage_seq declarator ctor_inits function_body
            { $$ = cpa_ctor_def(1, $1, $2, $3, $4); } ;
/* 546 */ ctor_decl: spec_with_storage ctor_params { $$ = cpa_ctor_decl($1, $2); } ;
/* 547 */ ctor_decl: named_type ctor_params { $$ = cpa_ctor_decl($1, $2); } ;
/* 548 */ ctor_params: '(' ')' opt_cv_seq opt_throw_spec ';'
            { $$ = cpa_details(cpa_null(), $3, $4, cpa_null(), cpa_null(), 0); } ;
/* 549 */ ctor_params: '(' type_id initialiser ')' opt_cv_seq opt_throw_spec ';'
            { $$ = cpa_details_checked(cpa_param_unnamed($2, $3), $5, $6, cpa_null(), cpa_null(), 0); } ;
/* 550 */ ctor_params: '(' param_list_ellipsis ')' opt_cv_seq opt_throw_spec ';'
            { $$ = cpa_details_checked($2, $4, $5, cpa_null(), cpa_null(), 0); } ;
/* 551 */ ctor_params: '(' ')' opt_cv_seq opt_throw_spec opt_ctor_inits function_body
            { $$ = cpa_details(cpa_null(), $3, $4, $5, $6, 1); } ;
/* 552 */ ctor_params: '(' type_id initialiser ')' opt_cv_seq opt_throw_spec opt_ctor_inits function_body
            { $$ = cpa_details_checked(cpa_param_unnamed($2, $3), $5, $6, $7, $8, 1); } ;
/* 553 */ ctor_params: '(' param_list_ellipsis ')' opt_cv_seq opt_throw_spec opt_ctor_inits function_body
            { $$ = cpa_details_checked($2, $4, $5, $6, $7, 1); } ;
/* 554 */ ctor_params: ctor_params_typed ;
/* 555 */ ctor_params_typed: '(' spec_no_storage ')' opt_cv_seq opt_throw_spec ';'
            { $$ = cpa_details(cpa_param_unnamed($2, cpa_null()), $4, $5, cpa_null(), cpa_null(), 0); } ;
/* 556 */ ctor_params_typed: '(' basic_type_word ')' opt_cv_seq opt_throw_spec ';'
            { $$ = cpa_details(cpa_param_unnamed($2, cpa_null()), $4, $5, cpa_null(), cpa_null(), 0); } ;
/* 557 */ ctor_params_typed: '(' named_type ')' ';'
            { $$ = cpa_details(cpa_param_unnamed($2, cpa_null()), cpa_null(), cpa_null(), cpa_null(), cpa_null(), 0); } ;
/* 558 */ ctor_params_typed: '(' named_type ')' throw_spec ';'
            { $$ = cpa_details(cpa_param_unnamed($2, cpa_null()), cpa_null(), $4, cpa_null(), cpa_null(), 0); } ;
/* 559 */ ctor_params_typed: '(' named_type ')' cv_seq opt_throw_spec ';'
            { $$ = cpa_details(cpa_param_unnamed($2, cpa_null()), $4, $5, cpa_null(), cpa_null(), 0); } ;
/* 560 */ ctor_params_typed: '(' cv_seq ')' opt_cv_seq opt_throw_spec ';'
            { $$ = cpa_details(cpa_param_unnamed($2, cpa_null()), $4, $5, cpa_null(), cpa_null(), 0); } ;
/* 561 */ ctor_params_typed: '(' spec_no_storage abstract_declarator ')' opt_cv_seq opt_throw_spec ';'
            { $$ = cpa_details(cpa_param_unnamed(cpa_compose($2, $3), cpa_null()), $5, $6, cpa_null(), cpa_null(), 0); } ;
/* 562 */ ctor_params_typed: '(' basic_type_word abstract_declarator ')' opt_cv_seq opt_throw_spec ';'
            { $$ = cpa_details(cpa_param_unnamed(cpa_compose($2, $3), cpa_null()), $5, $6, cpa_null(), cpa_null(), 0); } ;
/* 563 */ ctor_params_typed: '(' cv_seq abstract_declarator ')' opt_cv_seq opt_throw_spec ';'
            { $$ = cpa_details(cpa_param_unnamed(cpa_compose($2, $3), cpa_null()), $5, $6, cpa_null(), cpa_null(), 0); } ;
/* 564 */ ctor_params_typed: '(' spec_no_storage ')' opt_cv_seq opt_throw_spec opt_ctor_inits function_body
            { $$ = cpa_details(cpa_param_unnamed($2, cpa_null()), $4, $5, $6, $7, 1); } ;
/* 565 */ ctor_params_typed: '(' basic_type_word ')' opt_cv_seq opt_throw_spec opt_ctor_inits function_body
            { $$ = cpa_details(cpa_param_unnamed($2, cpa_null()), $4, $5, $6, $7, 1); } ;
/* 566 */ ctor_params_typed: '(' named_type ')' opt_throw_spec opt_ctor_inits function_body
            { $$ = cpa_details(cpa_param_unnamed($2, cpa_null()), cpa_null(), $4, $5, $6, 1); } ;
/* 567 */ ctor_params_typed: '(' named_type ')' cv_seq opt_throw_spec opt_ctor_inits function_body
            { $$ = cpa_details(cpa_param_unnamed($2, cpa_null()), $4, $5, $6, $7, 1); } ;
/* 568 */ ctor_params_typed: '(' cv_seq ')' opt_cv_seq opt_throw_spec opt_ctor_inits function_body
            { $$ = cpa_details(cpa_param_unnamed($2, cpa_null()), $4, $5, $6, $7, 1); } ;
/* 569 */ ctor_params_typed: '(' spec_no_storage abstract_declarator ')' opt_cv_seq opt_throw_spec opt_ctor_inits function_body
            { $$ = cpa_details(cpa_param_unnamed(cpa_compose($2, $3), cpa_null()), $5, $6, $7, $8, 1); } ;
/* 570 */ ctor_params_typed: '(' basic_type_word abstract_declarator ')' opt_cv_seq opt_throw_spec opt_ctor_inits function_body
            { $$ = cpa_details(cpa_param_unnamed(cpa_compose($2, $3), cpa_null()), $5, $6, $7, $8, 1); } ;
/* 571 */ ctor_params_typed: '(' cv_seq abstract_declarator ')' opt_cv_seq opt_throw_spec opt_ctor_inits function_body
            { $$ = cpa_details(cpa_param_unnamed(cpa_compose($2, $3), cpa_null()), $5, $6, $7, $8, 1); } ;
/* 572 */ ctor_params_typed: ctor_params_abstract ;
/* 573 */ ctor_params_abstract: '(' named_type ptr_abstract ')' opt_cv_seq opt_throw_spec ';'
            { $$ = cpa_details(cpa_param_unnamed(cpa_compose($2, $3), cpa_null()), $5, $6, cpa_null(), cpa_null(), 0); } ;
/* 574 */ ctor_params_abstract: '(' named_type ptr_abstract ')' opt_cv_seq opt_throw_spec opt_ctor_inits function_body
            { $$ = cpa_details(cpa_param_unnamed(cpa_compose($2, $3), cpa_null()), $5, $6, $7, $8, 1); } ;
/* 575 */ ctor_params_abstract: '(' named_type paren_abstract ')' opt_cv_seq opt_throw_spec ';'
            { $$ = cpa_details(cpa_param_unnamed(cpa_compose($2, $3), cpa_null()), $5, $6, cpa_null(), cpa_null(), 0); } ;
/* 576 */ ctor_params_abstract: '(' named_type paren_abstract ')' opt_cv_seq opt_throw_spec opt_ctor_inits function_body
            { $$ = cpa_details(cpa_param_unnamed(cpa_compose($2, $3), cpa_null()), $5, $6, $7, $8, 1); } ;
/* 577 */ ctor_params_abstract: '(' named_type declarator_suffix ')' cv_seq opt_throw_spec ';'
            { $$ = cpa_details(cpa_param_unnamed(cpa_compose($2, $3), cpa_null()), $5, $6, cpa_null(), cpa_null(), 0); } ;
/* 578 */ ctor_params_abstract: '(' named_type declarator_suffix ')' cv_seq opt_throw_spec opt_ctor_inits function_body
            { $$ = cpa_details(cpa_param_unnamed(cpa_compose($2, $3), cpa_null()), $5, $6, $7, $8, 1); } ;
/* 579 */ ctor_params_abstract: '(' named_type declarator_suffix ')' ';'
            { $$ = cpa_details(cpa_param_unnamed(cpa_compose($2, $3), cpa_null()), cpa_null(), cpa_null(), cpa_null(), cpa_null(), 0); } ;
/* 580 */ ctor_params_abstract: '(' named_type declarator_suffix ')' throw_spec ';'
            { $$ = cpa_details(cpa_param_unnamed(cpa_compose($2, $3), cpa_null()), cpa_null(), $5, cpa_null(), cpa_null(), 0); } ;
/* 581 */ ctor_params_abstract: '(' named_type declarator_suffix ')' opt_throw_spec opt_ctor_inits function_body
            { $$ = cpa_details(cpa_param_unnamed(cpa_compose($2, $3), cpa_null()), cpa_null(), $5, $6, $7, 1); } ;
/* 582 */ opt_ctor_inits: %empty { $$ = cpa_null(); } ;
/* 583 */ opt_ctor_inits: ctor_inits ;
/* 584 */ ctor_inits: ':' mem_initialiser { $$ = cpa_init_chain_new($2); } ;
/* 585 */ ctor_inits: ctor_inits ',' mem_initialiser { $$ = cpa_init_chain_add($1, $3); } ;
/* 586 */ mem_initialiser: any_name '(' expr_list ')' { $$ = cpa_mem_init($1.w[0].text, $3); } ;
/* 587 */ mem_initialiser: any_name '(' ')' { $$ = cpa_mem_init($1.w[0].text, cpa_null()); } ;
/* 588 */ mem_initialiser: qualified_type '(' expr_list ')' { $$ = cpa_mem_init_type($1, $3); } ;
/* 589 */ mem_initialiser: qualified_type '(' ')' { $$ = cpa_mem_init_type($1, cpa_null()); } ;
/* 590 */ mem_initialiser: TEMPLATE_NAME TEMPLATE_OPEN template_args TEMPLATE_CLOSE '(' expr_list ')'
            { $$ = cpa_mem_init_template($1, $3, $6); } ;
/* 591 */ mem_initialiser: TEMPLATE_NAME TEMPLATE_OPEN template_args TEMPLATE_CLOSE '(' ')'
            { $$ = cpa_mem_init_template_empty($1, $3); } ;
/* 592 */ mem_initialiser: '(' expr_list ')' { $$ = cpa_mem_init(nullptr, $2); } ;
/* 593 */ mem_initialiser: '(' ')' { $$ = cpa_mem_init(nullptr, cpa_null()); } ;
/* 594 */ typed_declarator: abstract_or_redecl_declarator ;
/* 595 */ typed_declarator: declarator { $$ = cpa_pop_declarator($1); } ;
/* 596 */ abstract_or_redecl_declarator: ptr_paren_declarator ;
/* 597 */ abstract_or_redecl_declarator: paren_class_name ;
/* 598 */ abstract_or_redecl_declarator: type_name_declarator ;
/* 599 */ type_name_declarator: class_or_type_name { $$ = cpa_type_name_decl($1, cpa_null()); } ;
/* 600 */ type_name_declarator: FUNCTION_TEMPLATE_NAME
            { $$ = cpa_type_name_decl($1, cpa_null()); } ;
/* 601 */ type_name_declarator: FUNCTION_TEMPLATE_NAME array_suffix
            { $$ = cpa_type_name_decl($1, $2); } ;
/* 602 */ type_name_declarator: class_or_type_name declarator_suffix
            { $$ = cpa_type_name_decl($1, $2); } ;
/* 603 */ type_name_declarator: ptr_type_name_declarator ;
/* 604 */ ptr_type_name_declarator: paren_type_name_declarator ;
/* 605 */ ptr_type_name_declarator: ptr_op type_name_declarator { $$ = cpa_ptr_into($1, $2); } ;
/* 606 */ ptr_type_name_declarator: ptr_op_cv_or_member type_name_declarator
            { $$ = cpa_ptr_into($1, $2); } ;
/* 607 */ paren_type_name_declarator: '(' ptr_type_name_declarator ')' { $$ = $2; } ;
/* 608 */ paren_type_name_declarator: '(' ptr_type_name_declarator ')' declarator_suffix
            { $$ = cpa_suffix_into($2, $4); } ;
/* 609 */ ptr_paren_declarator: paren_declarator ;
/* 610 */ ptr_paren_declarator: ptr_op '(' paren_class_name ')' { $$ = cpa_ptr_into($1, $3); } ;
/* 611 */ ptr_paren_declarator: ptr_op_cv_or_member '(' paren_class_name ')'
            { $$ = cpa_ptr_into($1, $3); } ;
/* 612 */ ptr_paren_declarator: ptr_op '(' class_or_type_name ')'
            { $$ = cpa_type_name_ptr($1, $3, cpa_null()); } ;
/* 613 */ ptr_paren_declarator: ptr_op_cv_or_member '(' class_or_type_name ')'
            { $$ = cpa_type_name_ptr($1, $3, cpa_null()); } ;
/* 614 */ ptr_paren_declarator: ptr_op ptr_paren_declarator { $$ = cpa_ptr_into($1, $2); } ;
/* 615 */ ptr_paren_declarator: ptr_op_cv_or_member ptr_paren_declarator
            { $$ = cpa_ptr_into($1, $2); } ;
/* 616 */ paren_declarator: '(' ptr_paren_declarator ')' { $$ = $2; } ;
/* 617 */ paren_declarator: '(' paren_class_name declarator_suffix ')'
            { $$ = cpa_suffix_into($2, $3); } ;
/* 618 */ paren_declarator: '(' class_or_type_name declarator_suffix ')'
            { $$ = cpa_type_name_ptr(cpa_null(), $2, $3); } ;
/* 619 */ paren_declarator: '(' ptr_paren_declarator ')' declarator_suffix
            { $$ = cpa_suffix_into($2, $4); } ;
/* 620 */ paren_class_name: '(' class_or_type_name ')'
            { $$ = cpa_type_name_decl($2, cpa_null()); } ;
/* 621 */ paren_class_name: '(' paren_class_name ')' { $$ = $2; } ;
/* 622 */ declarator: ptr_declarator ;
/* 623 */ declarator: declarator_id { $$ = cpa_declarator_plain($1); } ;
/* 624 */ ptr_declarator: direct_declarator { $$ = cpa_ptr_declarator_direct($1); } ;
/* 625 */ ptr_declarator: ptr_op declarator { $$ = cpa_ptr_declarator($1, $2); } ;
/* 626 */ ptr_declarator: ptr_op_cv_or_member declarator { $$ = cpa_ptr_declarator($1, $2); } ;
/* 627 */ direct_declarator: declarator_id declarator_suffix
            { $$ = cpa_direct_declarator(627, $1, $2); } ;
/* 628 */ direct_declarator: declarator_id error { $$ = cpa_declarator_error($1); } ;
/* 629 */ direct_declarator: nested_class_name declarator_suffix
            { $$ = cpa_nested_declarator($1, $2); } ;
/* 630 */ direct_declarator: FUNCTION_TEMPLATE_NAME function_suffix
            { $$ = cpa_function_template_declarator($1, $2); } ;
/* 631 */ direct_declarator: '(' ptr_declarator ')'
            { $$ = cpa_paren_declarator($2, cpa_null(), cpa_null()); } ;
/* 632 */ direct_declarator: '(' cv_seq ptr_declarator ')'
            { $$ = cpa_paren_declarator($3, $2, cpa_null()); } ;
/* 633 */ direct_declarator: '(' ptr_declarator ')' declarator_suffix
            { $$ = cpa_paren_declarator($2, cpa_null(), $4); } ;
/* 634 */ direct_declarator: '(' cv_seq ptr_declarator ')' declarator_suffix
            { $$ = cpa_paren_declarator($3, $2, $5); } ;
/* 635 */ kr_declarator: kr_direct_declarator ;
/* 636 */ kr_declarator: ptr_op kr_declarator { $$ = cpa_ptr_into($1, $2); } ;
/* 637 */ kr_declarator: ptr_op_cv_or_member kr_declarator { $$ = cpa_ptr_into($1, $2); } ;
/* 638 */ kr_direct_declarator: declarator_id '(' expr_list ')' { $$ = cpa_kr_direct($1, $3); } ;
/* 639 */ kr_direct_declarator: nested_class_name '(' expr_list ')'
            { $$ = cpa_kr_nested($1, $3); } ;
/* 640 */ kr_direct_declarator: '(' kr_declarator ')' { $$ = $2; } ;
/* 641 */ kr_direct_declarator: '(' kr_declarator ')' array_or_params
            { $$ = cpa_suffix_into($2, $4); } ;
/* 642 */ array_or_params: array_suffix ;
/* 643 */ array_or_params: param_clause { $$ = cpa_function_suffix($1, cpa_null(), cpa_null()); } ;
/* 644 */ abstract_declarator: ptr_abstract ;
/* 645 */ abstract_declarator: paren_abstract ;
/* 646 */ abstract_declarator: declarator_suffix ;
/* 647 */ declarator_suffix: array_or_params ;
/* 648 */ declarator_suffix: function_suffix_cv ;
/* 649 */ array_suffix: '[' ']' { $$ = cpa_array(nullptr); } ;
/* 650 */ array_suffix: '[' const_expr_or_body ']' { $$ = cpa_array($2.w[0].text); } ;
/* 651 */ array_suffix: array_suffix '[' ']' { $$ = cpa_compose($1, cpa_array(nullptr)); } ;
/* 652 */ array_suffix: array_suffix '[' const_expr_or_body ']'
            { $$ = cpa_compose($1, cpa_array($3.w[0].text)); } ;
/* 653 */ ptr_abstract: ptr_op ;
/* 654 */ ptr_abstract: ptr_op_cv_or_member ;
/* 655 */ ptr_abstract: ptr_op abstract_declarator { $$ = cpa_compose($1, $2); } ;
/* 656 */ ptr_abstract: ptr_op_cv_or_member abstract_declarator { $$ = cpa_compose($1, $2); } ;
/* 657 */ paren_abstract: '(' ptr_abstract ')' { $$ = $2; } ;
/* 658 */ paren_abstract: '(' paren_abstract ')' { $$ = $2; } ;
/* 659 */ paren_abstract: '(' declarator_suffix ')' { $$ = $2; } ;
/* 660 */ paren_abstract: '(' ptr_abstract ')' declarator_suffix { $$ = cpa_compose($4, $2); } ;
/* 661 */ ptr_op: '*' { $$ = cpa_pointer(); } ;
/* 662 */ ptr_op: '&' { $$ = cpa_reference(); } ;
/* 663 */ ptr_op_cv_or_member: class_or_type_name SCOPE '*' opt_cv_seq
            { $$ = cpa_member_pointer($1, $4); } ;
/* 664 */ ptr_op_cv_or_member: ptr_op cv_seq { $$ = cpa_compose($1, $2); } ;
/* 665 */ class_or_type_name: CLASS_NAME { $$ = $1; } ;
/* 666 */ class_or_type_name: TYPE_NAME { $$ = cpa_type_name_token($1); } ;
/* 667 */ class_or_type_name: template_name_args ;
/* 668 */ nested_class_name: class_or_type_name SCOPE CLASS_NAME
            { $$ = cpa_nested_class($1, $3); } ;
/* 669 */ nested_class_name: class_or_type_name SCOPE TEMPLATE_NAME
            { $$ = cpa_nested_template($1, $3); } ;
/* 670 */ nested_class_name: class_or_type_name SCOPE nested_class_name { $$ = $3; } ;
/* 671 */ nested_class_name: KW_TYPENAME SCOPE nested_class_name { $$ = $3; } ;
/* 672 */ nested_class_name: KW_TYPENAME nested_class_name { $$ = $2; } ;
/* 673 */ nested_type_name: class_or_type_name SCOPE TYPE_NAME { $$ = cpa_word1($3); } ;
/* 674 */ nested_type_name: class_or_type_name SCOPE nested_type_name { $$ = $3; } ;
/* 675 */ nested_type_name: KW_TYPENAME SCOPE nested_type_name { $$ = $3; } ;
/* 676 */ nested_type_name: KW_TYPENAME nested_type_name { $$ = $2; } ;
/* 677 */ named_type: class_or_type_name { $$ = cpa_word1($1); } ;
/* 678 */ named_type: qualified_type { $$ = $1; } ;
/* 679 */ named_type: KW_TYPENAME SCOPE class_or_type_name { $$ = cpa_word1($3); } ;
/* 680 */ named_type: KW_TYPENAME class_or_type_name { $$ = cpa_word1($2); } ;
/* 681 */ qualified_type: nested_type_name { $$ = $1; } ;
/* 682 */ qualified_type: nested_class_name { $$ = cpa_nested_type($1); } ;
/* 683 */ qualified_type: SCOPE class_or_type_name { $$ = cpa_word1($2); } ;
/* 684 */ qualified_type: SCOPE nested_type_name { $$ = $2; } ;
/* 685 */ qualified_type: SCOPE nested_class_name { $$ = cpa_nested_type($2); } ;
/* 686 */ function_suffix: param_clause { $$ = cpa_function_suffix($1, cpa_null(), cpa_null()); } ;
/* 687 */ function_suffix: function_suffix_cv ;
/* 688 */ function_suffix_cv: param_clause cv_seq opt_throw_spec
            { $$ = cpa_function_suffix($1, $2, $3); } ;
/* 689 */ function_suffix_cv: param_clause throw_spec
            { $$ = cpa_function_suffix($1, cpa_null(), $2); } ;
/* 690 */ opt_throw_spec: %empty { $$ = cpa_null(); } ;
/* 691 */ opt_throw_spec: throw_spec ;
/* 692 */ throw_spec: KW_THROW '(' ')' { $$ = cpa_throw_list(cpa_null(), cpa_null()); } ;
/* 693 */ throw_spec: KW_THROW '(' type_id_list ')' { $$ = $3; } ;
/* 694 */ type_id_list: type_id { $$ = cpa_throw_list(cpa_null(), $1); } ;
/* 695 */ type_id_list: type_id_list ',' type_id { $$ = cpa_throw_list($1, $3); } ;
/* 696 */ template_kw: KW_TEMPLATE { $$ = cpa_template_kw(); } ;
/* 697 */ tpl_decl_words: tpl_decl_word { $$ = $1; } ;
/* 698 */ tpl_decl_words: tpl_decl_words tpl_decl_word { $$ = cpa_tpl_juxtapose($1, $2); } ;
/* 699 */ tpl_decl_word: tpl_named_item ;
/* 700 */ tpl_decl_word: tpl_operator_call ;
/* 701 */ tpl_decl_word: class_key tpl_qualified_name { $$ = cpa_tpl_class_item($1, $2); } ;
/* 702 */ tpl_decl_word: KW_ENUM tpl_qualified_name
            { $$ = cpa_tpl_prefix_item(CXX_TPL_ENUM, $2); } ;
/* 703 */ mid_tpl_throw: %empty { $$ = cpa_cut(")", 1); } ;
/* 704 */ tpl_decl_word: KW_THROW '(' mid_tpl_throw ')' { $$ = cpa_tpl_slot_item(CXX_TPL_THROW); } ;
/* 705 */ tpl_decl_word: KW_TEMPLATE TEMPLATE_OPEN template_params TEMPLATE_CLOSE
            { $$ = cpa_tpl_nested_header($3); } ;
/* 706 */ tpl_named_item: tpl_declarator ;
/* 707 */ tpl_named_item: tpl_name_or_paren ;
/* 708 */ mid_tpl_call: %empty { $$ = cpa_cut(")", 1); } ;
/* 709 */ tpl_operator_call: tpl_operator_name '(' mid_tpl_call ')'
            { $$ = cpa_tpl_juxtapose($1, cpa_tpl_slot_item(CXX_TPL_LIST)); } ;
/* 710 */ tpl_operator_call: ptr_op tpl_operator_call { $$ = cpa_tpl_pointer_item($1, $2); } ;
/* 711 */ tpl_operator_name: operator_function_id { $$ = cpa_tpl_name_item($1); } ;
/* 712 */ tpl_operator_name: tpl_qualified_name SCOPE operator_function_id
            { $$ = cpa_tpl_qualify($1, cpa_tpl_name_item($3)); } ;
/* 713 */ tpl_name_or_paren: tpl_qualified_name { $$ = $1; } ;
/* 714 */ tpl_name_or_paren: '(' tpl_qualified_name ')'
            { $$ = cpa_tpl_prefix_item(CXX_TPL_PARENS, $2); } ;
/* 715 */ tpl_qualified_name: tpl_name_word { $$ = $1; } ;
/* 716 */ tpl_qualified_name: tpl_qualified_name TEMPLATE_OPEN template_params TEMPLATE_CLOSE
            { $$ = cpa_tpl_drop_params($1, $3); } ;
/* 717 */ tpl_qualified_name: tpl_qualified_name SCOPE tpl_name_word
            { $$ = cpa_tpl_qualify($1, $3); } ;
/* 718 */ tpl_qualified_name: tpl_qualified_name SCOPE '~' tpl_name_word
            { $$ = cpa_tpl_qualify($1, cpa_tpl_prefix_item(CXX_TPL_TILDE, $4)); } ;
/* 719 */ tpl_qualified_name: tpl_qualified_name SCOPE ptr_op tpl_name_word
            { $$ = cpa_tpl_qualify($1, cpa_tpl_pointer_item($3, $4)); } ;
/* 720 */ tpl_name_word: IDENTIFIER { $$ = cpa_tpl_name_item($1); } ;
/* 721 */ tpl_name_word: TYPE_NAME { $$ = cpa_tpl_type_item($1); } ;
/* 722 */ tpl_name_word: CLASS_NAME { $$ = cpa_tpl_type_item($1); } ;
/* 723 */ tpl_name_word: TEMPLATE_NAME { $$ = cpa_tpl_type_item($1); } ;
/* 724 */ tpl_name_word: FUNCTION_TEMPLATE_NAME { $$ = cpa_tpl_type_item($1); } ;
/* 725 */ tpl_name_word: TEMPLATE_NAME TEMPLATE_OPEN template_args TEMPLATE_CLOSE
            { $$ = cpa_tpl_id_item($1, $3); } ;
/* 726 */ tpl_name_word: basic_type_word { $$ = cpa_tpl_type_text_item(CXX_TPL_TYPE_NAME, $1); } ;
/* 727 */ tpl_name_word: storage_word { $$ = cpa_tpl_storage_item($1); } ;
/* 728 */ tpl_name_word: cv_qualifier { $$ = cpa_tpl_type_text_item(CXX_TPL_QUALIFIER, $1); } ;
/* 729 */ tpl_declarator: tpl_direct_declarator ;
/* 730 */ tpl_declarator: ptr_op tpl_named_item { $$ = cpa_tpl_pointer_item($1, $2); } ;
/* 731 */ tpl_direct_declarator: tpl_name_or_paren tpl_suffix { $$ = cpa_tpl_juxtapose($1, $2); } ;
/* 732 */ tpl_direct_declarator: '(' tpl_declarator ')'
            { $$ = cpa_tpl_prefix_item(CXX_TPL_PARENS, $2); } ;
/* 733 */ tpl_direct_declarator: '(' tpl_decl_words tpl_decl_word ')'
            { $$ = cpa_tpl_prefix_item(CXX_TPL_PARENS, cpa_tpl_juxtapose($2, $3)); } ;
/* 734 */ tpl_direct_declarator: '(' tpl_declarator ')' tpl_suffix
            { $$ = cpa_tpl_juxtapose(cpa_tpl_prefix_item(CXX_TPL_PARENS, $2), $4); } ;
/* 735 */ tpl_direct_declarator: '(' tpl_decl_words tpl_decl_word ')' tpl_suffix
            { $$ = cpa_tpl_juxtapose(cpa_tpl_prefix_item(CXX_TPL_PARENS, cpa_tpl_juxtapose($2, $3)), $5); } ;
/* 736 */ mid_tpl_parens: %empty { $$ = cpa_cut(")", 1); } ;
/* 737 */ tpl_suffix: '(' mid_tpl_parens ')' { $$ = cpa_tpl_slot_item(CXX_TPL_LIST); } ;
/* 738 */ tpl_suffix: tpl_array_suffix ;
/* 739 */ mid_tpl_array: %empty { $$ = cpa_cut("]", 1); } ;
/* 740 */ tpl_array_suffix: '[' mid_tpl_array ']' { $$ = cpa_tpl_bound_item(cpa_null()); } ;
/* 741 */ mid_tpl_array2: %empty { $$ = cpa_cut("]", 1); } ;
/* 742 */ tpl_array_suffix: tpl_array_suffix '[' mid_tpl_array2 ']'
            { $$ = cpa_tpl_bound_item($1); } ;
/* 743 */ opt_skipped_initialiser: %empty { $$ = cpa_null(); } ;
/* 744 */ opt_skipped_initialiser: SKIPPED_INITIALISER { $$ = cpa_tpl_init_item($1); } ;
/* 745 */ template_decl: template_kw TEMPLATE_OPEN template_params TEMPLATE_CLOSE tpl_decl_words opt_skipped_initialiser ';'
            { $$ = cpa_template_decl(745, $3, $5, $6); } ;
/* 746 */ template_decl: template_kw TEMPLATE_OPEN template_params TEMPLATE_CLOSE tpl_decl_words SKIPPED_BODY opt_semicolon
            { $$ = cpa_template_decl(746, $3, $5, $6); } ;
/* 747 */ template_decl: template_kw TEMPLATE_OPEN template_params TEMPLATE_CLOSE tpl_decl_words SKIPPED_CTOR_BODY opt_semicolon
            { $$ = cpa_template_decl(747, $3, $5, $6); } ;
/* 748 */ template_decl: template_kw error ';' { $$ = cpa_template_error(); } ;
/* 749 */ explicit_instance: template_kw class_key TEMPLATE_NAME TEMPLATE_OPEN template_args TEMPLATE_CLOSE ';'
            { $$ = cpa_explicit_class_instance(749, $2.w[0].num, $3, $5); } ;
/* 750 */ explicit_instance: template_kw TEMPLATE_NAME TEMPLATE_OPEN template_args TEMPLATE_CLOSE ';'
            { $$ = cpa_explicit_class_instance(750, -1, $2, $4); } ;
/* 751 */ explicit_instance: template_kw basic_type_word instance_declarator ';'
            { $$ = cpa_explicit_function_instance($2, $3); } ;
/* 752 */ explicit_instance: template_kw named_type instance_declarator ';'
            { $$ = cpa_explicit_function_instance($2, $3); } ;
/* 753 */ explicit_instance: template_kw spec_no_storage instance_declarator ';'
            { $$ = cpa_explicit_function_instance($2, $3); } ;
/* 754 */ explicit_instance: template_kw spec_with_storage instance_declarator ';'
            { $$ = cpa_explicit_function_instance($2, $3); } ;
/* 755 */ instance_declarator: instance_direct_declarator ;
/* 756 */ instance_declarator: ptr_op instance_declarator { $$ = cpa_ptr_into($1, $2); } ;
/* 757 */ instance_declarator: ptr_op_cv_or_member instance_declarator
            { $$ = cpa_ptr_into($1, $2); } ;
/* 758 */ instance_direct_declarator: FUNCTION_TEMPLATE_NAME function_suffix
            { $$ = cpa_instance_declarator($1, $2, 0); } ;
/* 759 */ instance_direct_declarator: operator_function_id function_suffix
            { $$ = cpa_instance_declarator($1, $2, 1); } ;
/* 760 */ instance_direct_declarator: '(' instance_declarator ')' { $$ = $2; } ;
/* 761 */ template_params: param_decl { $$ = cpa_template_param($1, cpa_null()); } ;
/* 762 */ template_params: compound_spec '=' type_id
            { $$ = cpa_template_param_default(cpa_null(), $1, $3); } ;
/* 763 */ template_params: template_params ',' compound_spec '=' type_id
            { $$ = cpa_template_param_default($1, $3, $5); } ;
/* 764 */ template_params: template_params ',' param_decl { $$ = cpa_template_param($1, $3); } ;
/* 765 */ template_params: %empty { $$ = cpa_null(); } ;
/* 766 */ template_name_args: TEMPLATE_NAME { $$ = cpa_template_name_alone($1); } ;
/* 767 */ template_name_args: TEMPLATE_NAME TEMPLATE_OPEN template_args TEMPLATE_CLOSE
            { $$ = cpa_template_name_args($1, $3); } ;
/* 768 */ template_args: template_arg { $$ = cpa_template_args(cpa_null(), $1); } ;
/* 769 */ template_args: template_args ',' template_arg { $$ = cpa_template_args($1, $3); } ;
/* 770 */ template_arg: assign_expr { $$ = cpa_template_arg_expr($1); } ;
/* 771 */ template_arg: IDENTIFIER SCOPE type_id { $$ = cpa_template_arg_type($3); } ;
/* 772 */ template_arg: type_id { $$ = cpa_template_arg_type($1); } ;
/* 773 */ template_arg: %empty { $$ = cpa_template_arg_placeholder(); } ;

%%
