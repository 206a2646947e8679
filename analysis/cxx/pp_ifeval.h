// Values and parser state of the #if expression grammar (pp_ifexpr.y);
// the grammar's actions call the operations declared here.
#pragma once

#include <cstdint>

// A value of an #if expression: evaluated in intmax_t, with the unsigned flag.
struct IfValue {
  intmax_t v = 0;
  bool uns = false;
};

// Token codes of the lexer (single characters stand for themselves).
enum PpIfToken : int {
  IF_END = 0, IF_NUMBER = 257, IF_CHARCONST = 258, IF_IDENT = 259, IF_SIZEOF = 260,
  IF_INVALID = 261, IF_OROR = 262, IF_ANDAND = 263, IF_EQ = 264, IF_NE = 265, IF_LE = 266,
  IF_GE = 267, IF_LSHIFT = 268, IF_RSHIFT = 269, IF_SIZEOF_TYPE = 270
};

// State of one evaluation.
struct PpIfParser {
  const char* start = nullptr;   // the expression text
  const char* pos = nullptr;     // scan position
  bool lexer_error = false;      // the lexer reported an error
  bool complete = false;         // a whole expression was reduced
  IfValue result;
};

// Reads the next token; its value goes to *value.
int ppif_lex(IfValue* value, PpIfParser& p);
// Syntax errors and stack overflow.
void ppif_error(PpIfParser& p, const char* message);
// The grammar's start rule: the value of the whole expression.
void ifv_accept(PpIfParser& p, IfValue v);
// Binary operators (a character, or the token codes of the two-character ones).
IfValue ifv_binary(int op, IfValue a, IfValue b);
// Prefix operators - + ! ~.
IfValue ifv_unary(int op, IfValue a);
// c ? a : b.
IfValue ifv_conditional(IfValue c, IfValue a, IfValue b);
// Runs the generated parser.
int ppif_parse(PpIfParser& p);
