// What the parts of the expression analyser share among themselves: the
// lexer's interface to the grammar, the parse in an explicit scope, the
// C integer model of folding and typing, and the printer's pieces.
// Private to the analyser.
#pragma once

#include "analysis/cxx/cxxexpr.h"
#include "analysis/cxx/cxxscope.h"

#include <string>

// --- Lexer. ---
// Starts reading `text`: a new input context named `file` at `line`, an
// empty node on the result stack, and a lexer state fresh for this text.
void cxx_expr_lex_begin(const char* text, const CxxScopeRef& default_scope, const char* file,
                        int line);
// Frees the input context and pops the result node.
void cxx_expr_lex_end();
// The next token (0 at the end of the text) and its value.
int CPP_exp_lex(CxxExprNode* value);
// The grammar's error report: EXPERRONE with the whole text (UNEXP_EOF without one).
void cxx_expr_syntax_error(const char* message);
// Cuts the raw text up to the first `stop` at bracket depth 0 out of the
// input; when the parser holds a look-ahead token (`*lookahead` not empty),
// reading restarts at that token. Null when nothing lies before the stop.
const char* cxx_expr_raw_text(const char* stop, int* lookahead, int empty_token);
// The top node of the result stack, which receives the parse result.
CxxExprNode* cxx_expr_result_top();
// 1 while a text is being read.
int cxx_expr_lex_active();

// The parser (generated): 0 accepted, 1 stopped on an error.
int CPP_exp_parse();

// A message callback that drops every message (for lookups made on the side).
void cxx_expr_quiet_message(unsigned int severity, const char* code, const QString* argument,
                            const char* file, int line);

// --- Nodes. ---
// A new node holding `value` (which passes its operands on to it).
CxxExprNode* cxx_expr_heap(const CxxExprNode& value);
// Frees the operands that `n` owns (not `n` itself).
void cxx_expr_free_operands(CxxExprNode& n);
// The text of `tree` as cxx_expr_to_text writes it.
std::string cxx_expr_text(const CxxExprNode* tree);
// The file name of the latest parse (null without one).
const char* cxx_expr_latest_file();
// 1 while cxx_parse_expression_unfolded parses: constant operations are not folded.
int cxx_expr_keeps_operations();

// --- Literals (the lexer). ---
// Decodes the escape whose backslash is under *cursor; the cursor ends on its last character.
int cxx_expr_escape(const char** cursor);
// A string node from a string lexeme (or a character lexeme of several characters).
CxxExprNode cxx_expr_string_literal(const std::string& lexeme, char quote);
// A character constant from its lexeme.
CxxExprNode cxx_expr_char_literal(const std::string& lexeme);

// --- Parsing and evaluation in an explicit scope. ---
// Parses `text` with names looked up from `scope`.
CxxExprNode* cxx_expr_parse_in(const char* text, const CxxScopeRef& scope, const char* file,
                               int line);
// Evaluates `tree` with enumerators looked up from `scope`.
CxxExprNode* cxx_expr_evaluate_in(const CxxExprNode* tree, const CxxScopeRef& scope,
                                  const char* file, int line);
// The lookup scope of a class name: (1, the class) when the table knows it, else (0, null).
CxxScopeRef cxx_expr_class_scope(const char* class_name);
// The class name of the latest parse (null without one).
const char* cxx_expr_latest_class();
// 1 inside cxx_expr_rewrite_text: "+" of strings prints as ",".
int cxx_expr_concat_as_comma();

// --- C integer types of constants. ---
// An integer type as folding sees it: width, signedness and rank
// (0 int, 1 long, 2 long long).
struct CxxIntType {
  int bits;
  bool is_unsigned;
  int rank;
};
// The type of an integer constant node.
CxxIntType cxx_int_type_of(const CxxExprNode& n);
// The type of an integral type descriptor (after promotion when `promote`).
CxxIntType cxx_int_type_of_desc(const CxxTypeDesc* t, bool promote);
// The type after the integer promotions.
CxxIntType cxx_int_promote(CxxIntType t);
// The common type of the usual arithmetic conversions.
CxxIntType cxx_int_common(CxxIntType a, CxxIntType b);
// The plain int of the target.
CxxIntType cxx_int_plain();
// The unique name of an integral type ("unsigned long", "char"...).
const char* cxx_int_name(int signed_size, int is_char, int rank);
// Wraps `value` to the range of `t`.
void cxx_int_wrap(Pint& value, const CxxIntType& t);
// An integer constant of type `t` (value wrapped, not a character).
CxxExprNode cxx_int_constant(const Pint& value, const CxxIntType& t);
// An integer constant of plain int from a small value.
CxxExprNode cxx_int_constant_small(int value);
// The descriptor of a new integral type (recorded for release) of type `t`.
CxxTypeDesc* cxx_int_type_desc(const CxxIntType& t, const CxxScopeRef& scope);

// --- Folding (C semantics). ---
// Folds `op` over two constants into *out; false when it does not fold
// (a message is given for a division by zero).
bool cxx_fold_binary(int op, const CxxExprNode& left, const CxxExprNode& right, CxxExprNode* out);
// Folds a unary minus, "!" or "~" of a constant into *out; false when it does not fold.
bool cxx_fold_unary(int op, const CxxExprNode& operand, CxxExprNode* out);
// Converts an integer or floating constant to the integral type `t`
// (character when `is_char`); false for another node.
bool cxx_fold_to_integral(const CxxExprNode& operand, const CxxIntType& t, int is_char,
                          CxxExprNode* out);

// --- Printing. ---
// Appends `piece` to `out` with one blank where the two would fuse into one token.
void cxx_expr_append(std::string& out, const std::string& piece);
// The spelling of a binary operator (string concatenation as "+" or ",").
const char* cxx_expr_binary_spelling(int op);
// The others word of value lists ("others", or "autres" in French).
const char* cxx_expr_others_word();

// --- Typing helpers. ---
// Strips typedefs only.
CxxTypeDesc* cxx_expr_through_typedefs(CxxTypeDesc* t);
// Strips typedefs, qualifiers and references.
CxxTypeDesc* cxx_expr_stripped(CxxTypeDesc* t);
// Records a type computed by the typing for release later and returns it.
CxxTypeDesc* cxx_expr_type_record(CxxTypeDesc* t, const CxxScopeRef& scope);
