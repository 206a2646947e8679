// The generic expression analyser of the script languages: values, the
// scanner and grammar that fold expression texts, the operators, the text
// forms of values for the language under test, and variable designators
// with index ranges.
#pragma once

#include <string>
#include <string_view>

#include "foundation/pint.h"

// Value classes, also the token classes of the scanner.
enum class ExprClass : int {
  OPERATOR = 0,
  IDENTIFIER = 1,
  INTEGER_CST = 2,
  REAL_CST = 3,
  STRING_CST = 4,
  IRREDUCTIBLE_EXPRESSION = 5,
  LP = 6,
  RP = 7,
  LSB = 8,
  RSB = 9,
  DOT = 10,
  DOT_DOT = 11,
  POINTER = 12,
  QUOTE = 13,
  STR_POINT = 14,
  AROBASQUE = 15,
  COMMA = 16,
  END_LEX = 17,
  ERROR = 18,
  SHARP = 19,
  ARROW_STAR = 20,
  DOT_STAR = 21,
  SCOPE_RESOLUTION_OERATOR = 22,
  INFERIOR = 23,
  SUPERIOR = 24,
  L_BRACKET = 25,
  R_BRACKET = 26
};

// Number of value classes.
inline constexpr int EXPR_CLASS_COUNT = 27;

// The type that the target of a value has (the expected type).
enum ScriptTypeClass : int {
  TYPE_ENTIER = 0, TYPE_BOOLEEN = 1, TYPE_CARACTERE = 2, TYPE_REEL = 3,
  TYPE_CHAINE = 4, TYPE_ENUM = 5, TYPE_POINTEUR = 6, TYPE_BIT = 7,
  TYPE_INCONNU = 8, TYPE_PTR_CHAINE = 9, TYPE_PRIVATE = 10, TYPE_NORA = 11
};

// Target processors; PROC_NONE when none is set.
enum ProcessorCode : int {
  PROC_IAPX386 = 0, PROC_IAPX186 = 1, PROC_M68HC11 = 2, PROC_TMS370 = 3,
  PROC_M6805 = 4, PROC_NONE = 5
};

// Operator codes of OPERATOR tokens: "+", "-", "*", "/", "&".
enum ExprOperator : int { OP_PLUS = 0, OP_MINUS = 1, OP_TIMES = 2, OP_DIVIDE = 3, OP_AMPERSAND = 4 };

// A value of the analyser: its class and the datum that goes with it.
struct ExprValue {
  ExprClass cls = ExprClass::ERROR;
  int op = 0;         // OPERATOR: the operator code
  Pint integer;       // INTEGER_CST
  Pfloat real;        // REAL_CST
  std::string text;   // IDENTIFIER, STRING_CST, IRREDUCTIBLE_EXPRESSION
};

// An integer value.
ExprValue expr_integer(const Pint& value);
// A real value.
ExprValue expr_real(const Pfloat& value);
// A value of a text class (IDENTIFIER, STRING_CST, IRREDUCTIBLE_EXPRESSION).
ExprValue expr_text(ExprClass cls, std::string text);

// The name of a value class in the current message language.
const char* expr_class_name(ExprClass cls);
// The name of an expected type (ENTIER … NORA).
const char* expr_type_name(int type);

// --- Analysis of an expression text. ---

// Analyses `text` into `value`: 1 when an expression was read up to the end,
// else 0 (value ERROR; a blank text gives 0 and leaves `value` alone). With
// `percent`, each "%" reads as a percentage of the expected value VA.
int expr_parse(std::string_view text, ExprValue& value, int language, int processor, int percent,
               int expected_type, int bits);

// Saved scanner state, for trying an alternative and coming back.
struct ExprLexState {
  int marking = 0;
  int initialised = 0;
  int position = 0;
  int token_start = 0;
  ExprValue token;
};

// Prepares the scanner for `text`.
void expr_lex_init(std::string_view text, int language, int processor, int percent,
                   int expected_type);
// Reads the next token (fatal LEXNOTINI when the scanner is not prepared).
void expr_lex_next(ExprValue& token);
// Saves the scanner state and `current`, and stops the reporting of faults.
void expr_lex_save(ExprLexState& saved, const ExprValue& current);
// Puts back a saved scanner state and current token.
void expr_lex_restore(const ExprLexState& saved, ExprValue& current);
// Reports the first syntax fault of the expression: the text, a caret line, then the error.
void expr_error_mark(const char* code, std::string_view argument);

// The grammar rules on the scanner's current token; 1, or 0 with `result` ERROR.
int expr_parse_expression(ExprValue& result);
int expr_parse_term(ExprValue& result);
int expr_parse_factor(ExprValue& result);
int expr_parse_selectors(ExprValue& result);

// --- Values. ---

// The text of `value` for the target language and expected type; 1, or 0 after a type fault.
int expr_value_text(const ExprValue& value, int language, int processor, int expected_type,
                    int format, int bits, std::string& text);
// As expr_value_text, without the PL/M wrapping of strings.
int expr_value_image(const ExprValue& value, int language, int processor, int expected_type,
                     int format, int bits, std::string& text);
// result = left <op> right by the classes of the operands; class ERROR when it does not apply.
void expr_apply_operator(ExprValue& result, const ExprValue& left, const ExprValue& right,
                         std::string_view op, int language, int expected_type, int bits);
// Absolute value in place; 0 (error VALABSIMP) for a value that has none.
int expr_abs(ExprValue& value, int language);

// --- Variable designators with index ranges such as A[1..10]. ---

// One part of a designator: the text before a range and the range's bounds.
struct VarRangePart {
  std::string text;          // text before the range, its opening "[", "(" or "," included
  int has_range = 0;         // this part carries a range
  int designator_ranged = 0; // the designator has a range (set with has_range)
  std::string low;           // low bound text
  std::string high;          // high bound text
  VarRangePart* next = nullptr;
};

// Splits `designator` into a chain of parts; 1 when well formed, else error
// NOMVARINC and 0 (the chain built so far is the caller's either way).
int var_range_parse(std::string_view designator, VarRangePart*& head);
// Splits the first range off `text`; `more` tells that the previous range ended with ",".
int var_range_split(std::string_view text, std::string& part, std::string& low, std::string& high,
                    std::string& rest, int& more);
// Frees the chain and clears `head`.
void var_range_free(VarRangePart*& head);
// The designator rebuilt from its chain (without blanks).
void var_range_text(const VarRangePart* head, std::string& text);
