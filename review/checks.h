// The analyser's own rule logic that needs no front end: the expression
// context and its operator-context machine, the fitting of constants, the
// integer and floating conversion decisions, the layout of a null
// statement, and the shapes of a macro's replacement list.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The operator tokens the operator context follows, and its two markers.
enum class OpToken {
  none,
  paren_arithmetic, paren_boolean,
  // arithmetic
  plusplus, minusminus, amp, star, plus, minus, tilde, slash, percent, shl, shr, caret, pipe,
  question, min, max,
  // logical
  exclaim, ampamp, pipepipe,
  // relational
  less, greater, lessequal, greaterequal, equalequal, exclaimequal,
  // neutral
  colon, equal, star_equal, slash_equal, percent_equal, plus_equal, minus_equal, shl_equal,
  shr_equal, amp_equal, caret_equal, pipe_equal, comma,
  // outside the groups: ( [ . -> .* ->* and every other token
  other
};

// Groups of operator tokens.
enum class OpGroup { arithmetic, logical, relational, neutral, outside };

// The class of the value last produced.
enum class OperandClass { none, arithmetic, boolean, parenthesis };

// The analyser's one expression context.
struct ExpressionContext {
  int sizeof_depth = 0;
  int conditional_operand_depth = 0;
  int controlling_depth = 0;
  int switch_depth = 0;
  OpToken operator_context = OpToken::none;
  OperandClass operand_class = OperandClass::none;
};

// The group of a token (markers included).
OpGroup op_group(OpToken token);
// Notes `token` in the context; returns the rule to report at the token, or -1.
int operator_context_note(OpToken token, ExpressionContext& context);
// After a parenthesised expression: restores `saved`; returns the rule to
// report at the closing parenthesis, or -1.
int parenthesis_close_check(OpToken saved, OperandClass enclosed, ExpressionContext& context);
// True when the constant (of an integral type no wider than int, written
// without typedef or qualifier: `plain_int_type`) converts implicitly to an
// integral type of `size` bytes.
bool constant_fits(long long value, bool is_signed_type, bool plain_int_type, int size);

// The facts of a conversion the integer and floating checks decide on.
struct ConversionFacts {
  bool target_same_kind = false;   // target integral (integer check) or floating (floating check)
  int target_size = 0;             // bytes; 0 when unknown
  int source_size = 0;
  bool complex_expression = false; // the converted expression is complex
  bool constant_fits = false;      // a constant is given and fits (integer check only)
};
// The rule an implicit (CRC_100_10 / CRC_100_20) or explicit (CRC_100_30 /
// CRC_100_40) conversion raises, or -1.
int integer_conversion_rule(const ConversionFacts& facts, bool is_implicit);
int floating_conversion_rule(const ConversionFacts& facts, bool is_implicit);

// True when the null statement whose ";" is at `column` (0-based) of `line`
// conforms: only blanks before it, a blank right after it, then a comment.
bool null_statement_conforms(std::string_view line, std::size_t column);

// One token of a macro's replacement list: its spelling and whether it is
// an identifier, a number, a character or string literal, or a punctuator.
struct MacroToken {
  enum Kind { identifier, literal, punctuator } kind;
  std::string spelling;
};
// True when the replacement list raises CRC_190_40 (one token that is an
// operator or a statement keyword; unbalanced; or not enclosed).
bool macro_list_violates(const std::vector<MacroToken>& list);
// True when `name` is one of the keyword spellings a macro may not take.
bool is_reserved_keyword(std::string_view name);
// True when `name` is a directive name (not a macro parameter's name).
bool is_directive_name(std::string_view name);
