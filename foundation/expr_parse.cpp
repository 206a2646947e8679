// The scanner and the recursive-descent grammar of the expression analyser:
// constants are folded, the rest is rebuilt as text of the target language,
// and the first syntax fault is shown with a caret under its token.
#include <cstdio>

#include "foundation/expr.h"
#include "foundation/files_messages.h"
#include "foundation/files_settings.h"
#include "foundation/symtab.h"
#include "foundation/textlib.h"

namespace {
[[maybe_unused]] const char ident[] = "@(#) Kolvane foundation expression analyser 1.0";

using C = ExprClass;

// The scanner, one per process.
struct Scanner {
  std::string text;  // the prepared text followed by four blanks
  int position = 0;
  int length = 0;
  int token_start = 0;
  bool initialised = false;
  int language = LANG_RIRAD;
  int processor = PROC_NONE;
  bool marking = false;
};

// The analysis under way: the current token and the parameters given to
// every operator.
struct Analysis {
  ExprValue token;
  int language = LANG_RIRAD;
  int expected = TYPE_INCONNU;
  int bits = 0;
};

Scanner scanner;
Analysis analysis;

// Nesting of expressions inside one another; deeper texts are refused
// before the analyser's recursion exhausts the stack.
constexpr int max_nesting = 1000;
int nesting = 0;

struct NestingLevel {
  NestingLevel() { ++nesting; }
  ~NestingLevel() { --nesting; }
};

const char* const factor_expected = "'(' ou '[' ou '@' ou <CONSTANTE> ou <IDENTIFICATEUR>";

// What a syntax fault says was expected, in the message language: the French
// texts as written, their English forms in an English run.
std::string_view expected_text(std::string_view french) {
  static const struct {
    const char* french;
    const char* english;
  } kForms[] = {
      {"'(' ou '[' ou '@' ou <CONSTANTE> ou <IDENTIFICATEUR>", "'(' or '[' or '@' or <CONSTANT> or <IDENTIFIER>"},
      {"'(' ou <IDENTIFICATEUR>", "'(' or <IDENTIFIER>"},
      {"':' ou <CONSTANTE> ou <IDENTIFICATEUR>", "':' or <CONSTANT> or <IDENTIFIER>"},
      {"'(' ou <CONSTANTE> ou <IDENTIFICATEUR>", "'(' or <CONSTANT> or <IDENTIFIER>"},
      {"<IDENTIFICATEUR>", "<IDENTIFIER>"},
      {"<fin d'expression>", "<end of expression>"},
      {"<TERME>", "<TERM>"},
      {"<FACTEUR>", "<FACTOR>"},
  };
  if (tool_settings().message_language != 2) return french;
  for (const auto& f : kForms)
    if (french == f.french) return f.english;
  return french;
}

bool c_family(int lang) { return lang == LANG_C || lang == LANG_CPP; }
bool pointer_language(int lang) { return lang == LANG_PASCAL || lang == LANG_MODULA2; }
bool dotted_assembler() {
  return scanner.language == LANG_ASM &&
         (scanner.processor == PROC_M68HC11 || scanner.processor == PROC_M6805);
}
bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

char peek(int offset) {
  int i = scanner.position + offset;
  return i >= 0 && i < int(scanner.text.size()) ? scanner.text[std::size_t(i)] : '\0';
}

// An IRREDUCTIBLE_EXPRESSION of the parts joined.
ExprValue irreducible(std::initializer_list<std::string_view> parts) {
  std::string text;
  for (std::string_view p : parts) text.append(p);
  return expr_text(C::IRREDUCTIBLE_EXPRESSION, std::move(text));
}

ExprValue token_of(C cls) {
  ExprValue v;
  v.cls = cls;
  return v;
}

ExprValue operator_token(int code) {
  ExprValue v = token_of(C::OPERATOR);
  v.op = code;
  return v;
}

// A token that could not be read.
ExprValue lexical_fault() {
  expr_error_mark("ERRLEXCAL", "");
  return token_of(C::ERROR);
}

ExprValue invalid_character(std::string_view shown) {
  expr_error_mark("CHARINVAL", shown);
  return lexical_fault();
}

ExprValue read_identifier() {
  std::string name;
  auto continues = [](char c) { return c == '$' || c == '_' || is_digit(c) || is_letter(c); };
  name += peek(0);
  ++scanner.position;
  while (continues(peek(0)) || (peek(0) == '.' && dotted_assembler())) {
    name += peek(0);
    ++scanner.position;
  }
  if (names_upper_cased(scanner.language)) str_to_upper(name);
  return expr_text(C::IDENTIFIER, name);
}

ExprValue read_literal() {
  char quote = peek(0);
  bool escapes = c_family(scanner.language);
  std::string contents;
  ++scanner.position;
  for (;;) {
    if (scanner.position >= scanner.length) return lexical_fault();
    char c = peek(0);
    if (c == quote) {
      if (peek(1) != quote) {
        ++scanner.position;
        return expr_text(C::STRING_CST, contents);
      }
      contents += quote;
      scanner.position += 2;
      continue;
    }
    if (c == '\\' && escapes) {
      char e = peek(1);
      int octal = 0, digits = 0;
      while (digits < 3 && peek(1 + digits) >= '0' && peek(1 + digits) <= '7')
        octal = octal * 8 + (peek(1 + digits++) - '0');
      if (digits) {
        contents += char(octal);
        scanner.position += 1 + digits;
        continue;
      }
      static const std::string simple = "\"'?\\", letters = "abfnrtv";
      static const char codes[] = {7, 8, 12, 10, 13, 9, 11};
      if (simple.find(e) != std::string::npos && e)
        contents += e;
      else if (letters.find(e) != std::string::npos && e)
        contents += codes[letters.find(e)];
      else
        contents += std::string{'\\', e};
      scanner.position += 2;
      continue;
    }
    contents += c;
    ++scanner.position;
  }
}

// Character classes and transitions of the number automaton.
int number_class(int at) {
  char c = peek(at);
  if (c == '0' || c == '1') return 0;
  if (c >= '2' && c <= '9') return 1;
  switch (c) {
    case 'A': case 'a': case 'C': case 'c': case 'D': case 'd': case 'F': case 'f': return 2;
    case 'B': case 'b': return 3;
    case 'E': case 'e': return 4;
    case '+': case '-': return 5;
    case '.': return peek(at + 1) == '.' ? 8 : 6;
    case 'H': case 'h': return 7;
    default: return 8;
  }
}

const int number_states[11][9] = {
    {0, 2, 3, 1, 4, 12, 10, 6, 12},      {3, 3, 3, 3, 3, 11, 11, 6, 11},
    {2, 2, 3, 3, 4, 12, 10, 6, 12},      {3, 3, 3, 3, 3, 15, 15, 6, 15},
    {7, 7, 3, 3, 3, 9, 15, 6, 15},       {5, 5, 14, 14, 8, 14, 14, 14, 14},
    {13, 13, 13, 13, 13, 13, 13, 13, 13}, {7, 7, 3, 3, 3, 14, 14, 6, 14},
    {9, 9, 15, 15, 15, 9, 15, 15, 15},   {9, 9, 14, 14, 14, 14, 14, 14, 14},
    {5, 5, 15, 15, 15, 15, 15, 15, 15}};

// A binary or hexadecimal constant; the letters L are skipped as the
// automaton skips them. False for a digit outside the base.
bool read_radix(std::string_view digits, int base, Pint& value) {
  value = Pint{};
  for (char c : digits) {
    if (c == 'L' || c == 'l') continue;
    int d = is_digit(c) ? c - '0' : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : 99;
    if (d >= base) return false;
    pint_mul_int(value, value, base);
    pint_add_int(value, value, d);
  }
  return true;
}

ExprValue read_number() {
  int start = scanner.position;
  Pint accumulator;
  int fraction_digits = 0, exponent = 0;
  bool exponent_negative = false;
  int state = 0;
  auto add_digit = [&](char c) {
    pint_mul_int(accumulator, accumulator, 10);
    pint_add_int(accumulator, accumulator, c - '0');
  };
  add_digit(peek(0));
  ++scanner.position;
  for (;;) {
    char c = peek(0);
    if (c == 'L' || c == 'l') {
      ++scanner.position;
      continue;
    }
    int next = number_states[state][number_class(0)];
    if (next >= 11) {
      state = next;
      break;
    }
    state = next;
    if (state == 0 || state == 2 || state == 5) {
      add_digit(c);
      if (state == 5) ++fraction_digits;
    } else if (state == 7 || state == 9) {
      if (c == '-')
        exponent_negative = true;
      else if (is_digit(c) && exponent < 100000000)
        exponent = exponent * 10 + (c - '0');
    }
    ++scanner.position;
  }
  // The digits of a binary or hexadecimal constant: the text without its
  // base letter (and the letters L around it).
  std::string_view written(scanner.text.data() + start, std::size_t(scanner.position - start));
  while (!written.empty() && (written.back() == 'L' || written.back() == 'l')) written.remove_suffix(1);
  if (!written.empty() && (state == 11 || state == 13)) written.remove_suffix(1);
  switch (state) {
    case 11: {
      Pint value;
      if (!read_radix(written, 2, value)) return lexical_fault();
      return expr_integer(value);
    }
    case 12:
      return expr_integer(accumulator);
    case 13: {
      Pint value;
      if (!read_radix(written, 16, value)) return lexical_fault();
      return expr_integer(value);
    }
    case 14: {
      Pfloat real;
      pfloat_from_pint(real, accumulator);
      pfloat_scale10(real, (exponent_negative ? -exponent : exponent) - fraction_digits);
      return expr_real(real);
    }
    default:
      return lexical_fault();
  }
}

ExprValue read_token() {
  int lang = scanner.language;
  char c = peek(0);
  auto take = [](int n, ExprValue v) {
    scanner.position += n;
    return v;
  };
  switch (c) {
    case '#': return take(1, token_of(C::SHARP));
    case '&': return take(1, operator_token(OP_AMPERSAND));
    case '*': return take(1, operator_token(OP_TIMES));
    case '+': return take(1, operator_token(OP_PLUS));
    case '/': return take(1, operator_token(OP_DIVIDE));
    case '-':
      if (c_family(lang) && peek(1) == '>') {
        if (peek(2) == '*') {
          if (lang == LANG_CPP) return take(3, token_of(C::ARROW_STAR));
          scanner.position += 3;
          return invalid_character("*");
        }
        return take(2, token_of(C::STR_POINT));
      }
      return take(1, operator_token(OP_MINUS));
    case '\'':
      if (lang == LANG_ADA && peek(2) != '\'') return take(1, token_of(C::QUOTE));
      return read_literal();
    case '"': return read_literal();
    case '(': return take(1, token_of(C::LP));
    case ')': return take(1, token_of(C::RP));
    case '[': return take(1, token_of(C::LSB));
    case ']': return take(1, token_of(C::RSB));
    case '{': return take(1, token_of(C::L_BRACKET));
    case '}': return take(1, token_of(C::R_BRACKET));
    case ',': return take(1, token_of(C::COMMA));
    case '.':
      if (dotted_assembler()) return read_identifier();
      if (lang == LANG_CPP && peek(1) == '*') return take(2, token_of(C::DOT_STAR));
      if (peek(1) == '.') return take(2, token_of(C::DOT_DOT));
      return take(1, token_of(C::DOT));
    case ':':
      if (lang == LANG_CPP && peek(1) == ':') return take(2, token_of(C::SCOPE_RESOLUTION_OERATOR));
      ++scanner.position;
      return invalid_character(":");
    case '<':
    case '>':
      if (lang == LANG_CPP) return take(1, token_of(c == '<' ? C::INFERIOR : C::SUPERIOR));
      ++scanner.position;
      return invalid_character(std::string(1, c));
    case '@':
      if (lang == LANG_PLM) return take(1, token_of(C::AROBASQUE));
      ++scanner.position;
      return invalid_character("@");
    case '^':
      if (pointer_language(lang)) return take(1, token_of(C::POINTER));
      ++scanner.position;
      return invalid_character("^");
    default:
      break;
  }
  if (is_letter(c) || c == '$' || c == '_') return read_identifier();
  if (is_digit(c)) return read_number();
  ++scanner.position;
  char code[16];
  std::snprintf(code, sizeof code, "%x", unsigned(int(static_cast<signed char>(c))));
  return invalid_character(code);
}

// --- The grammar. ---

ExprValue& current() { return analysis.token; }
bool at(C cls) { return current().cls == cls; }
bool at_operator(int code) { return at(C::OPERATOR) && current().op == code; }
bool at_operator() { return at(C::OPERATOR); }

// Reads the next token; at the end of the text the end stays current.
void advance() {
  if (!at(C::END_LEX)) expr_lex_next(analysis.token);
}

int fail(ExprValue& result) {
  result = token_of(C::ERROR);
  return 0;
}

int mark_expected(ExprValue& result, std::string_view what) {
  expr_error_mark("SYNTAXERO", expected_text(what));
  return fail(result);
}

bool apply(ExprValue& result, const ExprValue& left, const ExprValue& right, std::string_view op,
           int expected) {
  expr_apply_operator(result, left, right, op, analysis.language, expected, analysis.bits);
  return result.cls != C::ERROR;
}

bool apply(ExprValue& result, const ExprValue& left, const ExprValue& right, std::string_view op) {
  return apply(result, left, right, op, analysis.expected);
}

const char* operator_text(int code) {
  static const char* const texts[] = {"+", "-", "*", "/", "&"};
  return code >= 0 && code < 5 ? texts[code] : "";
}

// The text of an operand written after "@", "#" or "::".
std::string text_of(const ExprValue& v) {
  if (v.cls == C::IDENTIFIER || v.cls == C::IRREDUCTIBLE_EXPRESSION) return v.text;
  ExprValue joined;
  if (!apply(joined, expr_text(C::IRREDUCTIBLE_EXPRESSION, ""), v, "", TYPE_INCONNU)) return "";
  return joined.text;
}

// The rest of a list after its first element: ", element" while a comma
// follows, joined with "," into `list`.
bool list_tail(ExprValue& list) {
  while (at(C::COMMA)) {
    advance();
    ExprValue element;
    if (!expr_parse_expression(element)) return false;
    if (!apply(list, list, element, ",", TYPE_INCONNU)) return false;
  }
  return true;
}

// The elements of a bracketed selector, from its opening token.
bool bracketed_elements(ExprValue& sel, const char* open, C close, const char* fault,
                        bool empty_allowed, bool single) {
  ExprValue acc = expr_text(C::IRREDUCTIBLE_EXPRESSION, open);
  advance();
  if (!(empty_allowed && at(close))) {
    ExprValue element;
    if (!expr_parse_expression(element) || !apply(acc, acc, element, "", TYPE_INCONNU))
      return false;
    while (!single && (at(C::COMMA) || at(C::DOT_DOT))) {
      const char* separator = at(C::COMMA) ? "," : "..";
      advance();
      if (!expr_parse_expression(element) || !apply(acc, acc, element, separator, TYPE_INCONNU))
        return false;
    }
  }
  if (!at(close)) {
    expr_error_mark("SYNTAXERO", fault);
    return false;
  }
  static const char* const closers[] = {")", "]", ">", "}"};
  const char* closer = close == C::RP ? closers[0] : close == C::RSB ? closers[1]
                       : close == C::SUPERIOR ? closers[2] : closers[3];
  sel.text += acc.text + closer;
  advance();
  return true;
}

// A selector written as a mark followed by an identifier ("." x, "->" x …).
bool named_selector(ExprValue& sel, const char* mark) {
  advance();
  if (!at(C::IDENTIFIER)) {
    expr_error_mark("SYNTAXERO", expected_text("<IDENTIFICATEUR>"));
    return false;
  }
  sel.text += mark + current().text;
  advance();
  return true;
}

// SELECTORS following an operand, if any: "(" or "[" lists, "." x, and so on.
bool selectors_then(ExprValue& value) {
  ExprValue sel;
  if (!expr_parse_selectors(sel)) return false;
  if (!sel.text.empty()) return apply(value, value, sel, "");
  return true;
}

bool is_type_word(const std::string& word) {
  static const char* const words[] = {"struct", "union", "unsigned", "signed", "short", "long"};
  for (const char* w : words)
    if (word == w) return true;
  return false;
}

bool factor_identifier(ExprValue& value) {
  int lang = analysis.language;
  if (c_family(lang) && is_type_word(current().text)) {
    std::string words;
    while (at(C::IDENTIFIER) && is_type_word(current().text)) {
      words += current().text + " ";
      advance();
    }
    if (at(C::IDENTIFIER)) {
      words += current().text;
      advance();
    } else {
      str_trim(words, words);
    }
    value = expr_text(C::IRREDUCTIBLE_EXPRESSION, words);
    return true;
  }
  std::string name = current().text, upper = name;
  str_to_upper(upper);
  if (upper == "VA" || upper == "INIT") name = upper;
  if (symtab_lookup(name, value, lang)) {
    advance();
    return true;
  }
  value = expr_text(C::IDENTIFIER, name);
  advance();
  ExprValue sel;
  if (!expr_parse_selectors(sel)) return false;
  if (!sel.text.empty()) value = irreducible({name, sel.text});
  return true;
}

bool factor_parenthesis(ExprValue& value) {
  int lang = analysis.language;
  advance();
  if (!expr_parse_expression(value)) return false;
  if (!at(C::RP)) {
    if (!list_tail(value)) return false;
    if (!at(C::RP)) {
      expr_error_mark("SYNTAXERO", "')'");
      return false;
    }
    value = irreducible({"(", text_of(value), ")"});
    advance();
    return true;
  }
  if (value.cls == C::IDENTIFIER || value.cls == C::IRREDUCTIBLE_EXPRESSION)
    value = irreducible({"(", value.text, ")"});
  advance();
  ExprValue sel;
  if (!expr_parse_selectors(sel)) return false;
  if (!sel.text.empty()) return apply(value, value, sel, "");
  // In C and C++ a parenthesised type followed by an operand is a cast.
  if (c_family(lang) && !at_operator() && value.cls == C::IRREDUCTIBLE_EXPRESSION) {
    ExprLexState saved;
    expr_lex_save(saved, current());
    ExprValue operand;
    if (expr_parse_expression(operand) && operand.cls != C::END_LEX)
      return apply(value, value, operand, "");
    expr_lex_restore(saved, current());
  }
  return true;
}

bool factor_bracket(ExprValue& value) {
  int lang = analysis.language;
  advance();
  if (pointer_language(lang) && at(C::RSB)) {
    value = irreducible({"[]"});
    advance();
    return true;
  }
  if (!expr_parse_expression(value)) return false;
  if (at(C::COMMA)) {
    if (!list_tail(value)) return false;
    if (!at(C::RSB)) {
      expr_error_mark("SYNTAXERO", "']'");
      return false;
    }
    value = irreducible({"[", text_of(value), "]"});
    advance();
    return true;
  }
  if (!at(C::RSB)) {
    expr_error_mark("SYNTAXERO", "']'");
    return false;
  }
  if (value.cls == C::IRREDUCTIBLE_EXPRESSION || pointer_language(lang))
    value = irreducible({"[", text_of(value), "]"});
  advance();
  return selectors_then(value);
}

bool factor_prefixed(ExprValue& value, const char* mark) {
  advance();
  ExprValue operand;
  if (!expr_parse_expression(operand)) return false;
  value = irreducible({mark, text_of(operand)});
  return true;
}

bool factor_at_sign(ExprValue& value) {
  advance();
  ExprValue operand;
  if (at(C::IDENTIFIER)) {
    if (!expr_parse_factor(operand)) return false;
  } else if (at(C::LP)) {
    if (!expr_parse_selectors(operand)) return false;
  } else {
    expr_error_mark("SYNTAXERO", expected_text("'(' ou <IDENTIFICATEUR>"));
    return false;
  }
  value = irreducible({"@", text_of(operand)});
  return true;
}

bool factor_body(ExprValue& value) {
  int lang = analysis.language;
  switch (current().cls) {
    case C::OPERATOR:
      if (c_family(lang) && (at_operator(OP_TIMES) || at_operator(OP_AMPERSAND))) {
        const char* op = operator_text(current().op);
        advance();
        ExprValue operand;
        if (!expr_parse_expression(operand)) return false;
        return apply(value, expr_text(C::IRREDUCTIBLE_EXPRESSION, ""), operand, op);
      }
      expr_error_mark("SYNTAXERO", expected_text(factor_expected));
      return false;
    case C::IDENTIFIER:
      return factor_identifier(value);
    case C::INTEGER_CST:
    case C::REAL_CST:
    case C::STRING_CST:
      value = current();
      advance();
      return true;
    case C::LP:
      return factor_parenthesis(value);
    case C::LSB:
      return factor_bracket(value);
    case C::AROBASQUE:
      return factor_at_sign(value);
    case C::SHARP:
      if (lang != LANG_ASM) break;
      return factor_prefixed(value, "#");
    case C::SCOPE_RESOLUTION_OERATOR:
      if (lang != LANG_CPP) {
        expr_error_mark("SYNTAXERO", expected_text("':' ou <CONSTANTE> ou <IDENTIFICATEUR>"));
        return false;
      }
      return factor_prefixed(value, "::");
    case C::END_LEX:
      value = current();
      return true;
    default:
      break;
  }
  expr_error_mark("SYNTAXERO", expected_text(factor_expected));
  return false;
}
}  // namespace

void expr_lex_init(std::string_view text, int language, int processor, int percent,
                   int expected_type) {
  std::string trimmed;
  str_trim(text, trimmed);
  std::string prepared;
  for (char c : trimmed) {
    if (c == '%' && percent == 1)
      prepared += expected_type == TYPE_REEL ? "*(VA)/100.0" : "*(VA)/100";
    else
      prepared += c;
  }
  scanner.length = int(prepared.size());
  scanner.text = prepared + "    ";
  scanner.position = 0;
  scanner.token_start = 0;
  scanner.initialised = true;
  scanner.marking = true;
  scanner.language = language;
  scanner.processor = processor;
}

void expr_lex_next(ExprValue& token) {
  if (!scanner.initialised) err_fatal_text("LEXNOTINI", "");
  while (scanner.position < scanner.length &&
         (peek(0) == ' ' || peek(0) == '\t'))
    ++scanner.position;
  scanner.token_start = scanner.position;
  if (scanner.position >= scanner.length) {
    scanner.initialised = false;
    token = token_of(C::END_LEX);
    return;
  }
  token = read_token();
}

void expr_lex_save(ExprLexState& saved, const ExprValue& current_token) {
  saved.marking = scanner.marking;
  saved.initialised = scanner.initialised;
  saved.position = scanner.position;
  saved.token_start = scanner.token_start;
  saved.token = current_token;
  scanner.marking = false;
}

void expr_lex_restore(const ExprLexState& saved, ExprValue& current_token) {
  scanner.marking = saved.marking;
  scanner.initialised = saved.initialised;
  scanner.position = saved.position;
  scanner.token_start = saved.token_start;
  current_token = saved.token;
}

void expr_error_mark(const char* code, std::string_view argument) {
  if (!scanner.marking) return;
  scanner.marking = false;
  err_info_text("EXPERRONE", scanner.text);
  err_info_text("POSIT_ERR", std::string(std::size_t(scanner.token_start + 1), ' ') + "^");
  err_error_text(code, argument);
}

int expr_parse_expression(ExprValue& result) {
  NestingLevel level;
  if (nesting > max_nesting) return mark_expected(result, "<fin d'expression>");
  ExprValue left;
  if (!expr_parse_term(left)) return fail(result);
  if (left.cls == C::STRING_CST) {
    bool join_with_comma = analysis.language == LANG_PLM || c_family(analysis.language);
    while (at_operator(OP_PLUS) || at_operator(OP_AMPERSAND)) {
      const char* op = operator_text(current().op);
      advance();
      ExprValue right;
      if (!expr_parse_factor(right)) return fail(result);
      if (join_with_comma && (left.cls == C::IRREDUCTIBLE_EXPRESSION ||
                              right.cls == C::IDENTIFIER ||
                              right.cls == C::IRREDUCTIBLE_EXPRESSION))
        op = ",";
      if (!apply(left, left, right, op)) return fail(result);
    }
  } else {
    while (at_operator(OP_PLUS) || at_operator(OP_MINUS)) {
      const char* op = operator_text(current().op);
      advance();
      if (at(C::END_LEX)) return mark_expected(result, "<TERME>");
      ExprValue right;
      if (!expr_parse_term(right) || !apply(left, left, right, op)) return fail(result);
    }
  }
  result = left;
  return 1;
}

int expr_parse_term(ExprValue& result) {
  ExprValue left;
  if (!expr_parse_factor(left)) return fail(result);
  while (at_operator(OP_TIMES) || at_operator(OP_DIVIDE) || at_operator(OP_AMPERSAND)) {
    int code = current().op;
    advance();
    if (at(C::END_LEX)) return mark_expected(result, "<FACTEUR>");
    // In C and C++ "T *" before ")" or another "*" is a pointer type in a cast.
    if (c_family(analysis.language) && code == OP_TIMES &&
        (left.cls == C::IDENTIFIER || left.cls == C::IRREDUCTIBLE_EXPRESSION) &&
        (at(C::RP) || at_operator(OP_TIMES))) {
      left = irreducible({left.text, " *"});
      continue;
    }
    ExprValue right;
    if (!expr_parse_factor(right) || !apply(left, left, right, operator_text(code)))
      return fail(result);
  }
  result = left;
  return 1;
}

int expr_parse_factor(ExprValue& result) {
  bool minus = false;
  // In C and C++ a leading "&" takes an address (the factor keeps it); in
  // the other languages it is read past like "+".
  bool ampersand_sign = at_operator(OP_AMPERSAND) && !c_family(analysis.language);
  const bool signed_factor = at_operator(OP_PLUS) || at_operator(OP_MINUS) || ampersand_sign;
  if (signed_factor) {
    minus = at_operator(OP_MINUS);
    advance();
  }
  ExprValue value;
  if (!factor_body(value)) return fail(result);
  // A sign needs an operand, as "-" does below: "+" alone is no empty operand.
  if (signed_factor && value.cls == C::END_LEX)
    return mark_expected(result, "'(' ou <CONSTANTE> ou <IDENTIFICATEUR>");
  if (minus) {
    switch (value.cls) {
      case C::IDENTIFIER:
      case C::IRREDUCTIBLE_EXPRESSION:
        value = irreducible({"-", value.text});
        break;
      case C::INTEGER_CST:
        pint_sub(value.integer, pint_const[0], value.integer);
        break;
      case C::REAL_CST:
        pfloat_sub(value.real, pfloat_zero, value.real);
        break;
      default:
        return mark_expected(result, "'(' ou <CONSTANTE> ou <IDENTIFICATEUR>");
    }
  }
  result = value;
  return 1;
}

int expr_parse_selectors(ExprValue& result) {
  int lang = analysis.language;
  ExprValue sel = expr_text(C::IRREDUCTIBLE_EXPRESSION, "");
  for (;;) {
    bool ok;
    switch (current().cls) {
      case C::LP: ok = bracketed_elements(sel, "(", C::RP, "')'", c_family(lang), false); break;
      case C::LSB: ok = bracketed_elements(sel, "[", C::RSB, "']'", c_family(lang), false); break;
      case C::DOT: ok = named_selector(sel, "."); break;
      case C::POINTER:
        sel.text += "^";
        advance();
        ok = true;
        break;
      case C::QUOTE: ok = named_selector(sel, "'"); break;
      case C::STR_POINT: ok = named_selector(sel, "->"); break;
      case C::ARROW_STAR: ok = named_selector(sel, "->*"); break;
      case C::DOT_STAR: ok = named_selector(sel, ".*"); break;
      case C::SCOPE_RESOLUTION_OERATOR: ok = named_selector(sel, "::"); break;
      case C::INFERIOR: ok = bracketed_elements(sel, "<", C::SUPERIOR, "'>'", lang == LANG_CPP, true); break;
      case C::L_BRACKET:
        if (lang != LANG_MODULA2) {
          result = sel;
          return 1;
        }
        ok = bracketed_elements(sel, "{", C::R_BRACKET, "'}'", false, false);
        break;
      default:
        result = sel;
        return 1;
    }
    if (!ok) return fail(result);
  }
}

int expr_parse(std::string_view text, ExprValue& value, int language, int processor, int percent,
               int expected_type, int bits) {
  // A text of blanks holds no expression, like an empty one.
  if (text.find_first_not_of(" \t") == std::string_view::npos) return 0;
  analysis.language = language;
  analysis.expected = expected_type;
  analysis.bits = bits;
  expr_lex_init(text, language, processor, percent, expected_type);
  expr_lex_next(analysis.token);
  int ok = expr_parse_expression(value);
  if (ok && !at(C::END_LEX)) {
    expr_error_mark("SYNTAXERO", expected_text("<fin d'expression>"));
    value = token_of(C::ERROR);
    return 0;
  }
  return ok;
}
