// Values of the expression analyser: their text forms for the language
// under test, the operator table, and the absolute value.
#include <cstdio>

#include "foundation/expr.h"
#include "foundation/files_messages.h"
#include "foundation/files_settings.h"
#include "foundation/textlib.h"

namespace {
[[maybe_unused]] const char ident[] = "@(#) Kolvane foundation expression values 1.0";

using C = ExprClass;

// Concatenation operator and absolute-value wrapping of each language.
const char* const concatenation[8] = {"&", "+", ",", ",", "+", "+", ",", "+"};
const char* const abs_prefix[8] = {"ABS(", "ABS(", "ABS(", "PRIV_ABS(", "", "", "PRIV_ABS(", "ABS("};
const char* const abs_suffix[8] = {")", ")", ")", ")", "", "", ")", ")"};

bool is_c_family(int lang) { return lang == LANG_C || lang == LANG_CPP; }
bool escapes_controls(int lang) { return lang == LANG_C || lang == LANG_RIRAD || lang == LANG_CPP; }
bool is_text_class(C c) { return c == C::IDENTIFIER || c == C::IRREDUCTIBLE_EXPRESSION; }
int lang_index(int lang) { return lang >= 0 && lang < 8 ? lang : LANG_RIRAD; }

// A control character as C writes it inside a literal.
std::string control_escape(unsigned char c) {
  switch (c) {
    case '\n': return "\\n";
    case '\r': return "\\r";
    case '\t': return "\\t";
    case '\f': return "\\f";
    default: {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\%03o", c);
      return buffer;
    }
  }
}

// `s` between quotes: in C and C++ the characters of `c_escaped` take a
// backslash, elsewhere the quote is doubled when `double_quote`; C, RIRAD
// and C++ escape control characters.
std::string quoted(const std::string& s, char quote, int lang, std::string_view c_escaped,
                   bool double_quote) {
  std::string text(1, quote);
  for (unsigned char c : s) {
    if (is_c_family(lang) && c_escaped.find(char(c)) != std::string_view::npos)
      text += '\\', text += char(c);
    else if (!is_c_family(lang) && double_quote && c == (unsigned char)quote)
      text += char(c), text += char(c);
    else if (escapes_controls(lang) && c < 32)
      text += control_escape(c);
    else
      text += char(c);
  }
  text += quote;
  return text;
}

std::string conversion(C from, C to) {
  return std::string(expr_class_name(from)) + " -> " + expr_class_name(to);
}

std::string mismatch(std::string_view a, std::string_view b) {
  return std::string(a) + "," + std::string(b);
}

// The text of a real for an expected type that takes reals.
void real_text(const Pfloat& real, int format, int bits, std::string& text) {
  if (format == FMT_FLOAT)
    pfloat_image_fixed(real, text, bits);
  else if (format == FMT_REAL)
    pfloat_image(real, text, bits < 0 ? -bits : bits);
  else
    pfloat_image(real, text, 19);
  str_trim(text, text);
}

int integer_text(Pint value, int lang, int expected, int format, int bits, std::string& text) {
  bool integral = expected == TYPE_ENTIER || expected == TYPE_BOOLEEN ||
                  expected == TYPE_POINTEUR || expected == TYPE_BIT || expected == TYPE_INCONNU;
  if (integral || lang == LANG_ASM) {
    bool decimal = format == FMT_DECIMAL || format == FMT_UNSIGNED || format == FMT_DECIMAL_DEF;
    if (decimal && bits != 0) {
      int width = bits < 0 ? -bits : bits;
      bool is_unsigned = format == FMT_UNSIGNED || (format == FMT_DECIMAL_DEF && bits > 0);
      if (!pint_fits_signed(value, width)) {
        std::string w;
        err_warning_text("BITIGNORE", int_image(width, 1, 0, w));
      }
      if (is_unsigned)
        pint_truncate(value, width);
      else
        pint_sign_extend(value, width);
    }
    pint_image(value, format, bits, text);
    return 1;
  }
  if (expected == TYPE_REEL) {
    Pfloat real;
    pfloat_from_pint(real, value);
    pfloat_image(real, text, 19);
    err_warning_text("CONVERTYP", conversion(C::INTEGER_CST, C::REAL_CST));
    return 1;
  }
  err_error_text("TYPESMISM", mismatch(expr_class_name(C::INTEGER_CST), expr_type_name(expected)));
  return 0;
}

int real_value_text(const Pfloat& real, int lang, int expected, int format, int bits,
                    std::string& text) {
  if (expected == TYPE_REEL || expected == TYPE_INCONNU) {
    real_text(real, format, bits, text);
    return 1;
  }
  if (expected == TYPE_ENTIER || expected == TYPE_BOOLEEN || expected == TYPE_POINTEUR ||
      lang == LANG_ASM) {
    Pint integer;
    int converted = pfloat_to_pint(integer, real);
    if (converted || expected != TYPE_BOOLEEN || lang == LANG_ASM) {
      pint_image(integer, format, bits, text);
      err_warning_text("CONVERTYP", conversion(C::REAL_CST, C::INTEGER_CST));
    } else {
      real_text(real, format, bits, text);
    }
    return 1;
  }
  err_error_text("TYPESMISM", mismatch(expr_class_name(C::REAL_CST), expr_type_name(expected)));
  return 0;
}

int string_text(const std::string& s, int lang, int expected, std::string& text) {
  bool allowed = expected == TYPE_CARACTERE || expected == TYPE_CHAINE ||
                 expected == TYPE_INCONNU || expected == TYPE_PTR_CHAINE ||
                 (expected == TYPE_POINTEUR && is_c_family(lang)) || lang == LANG_ASM;
  if (!allowed) {
    err_error_text("TYPESMISM", mismatch(expr_type_name(expected), "CHAINE"));
    return 0;
  }
  if (expected == TYPE_CARACTERE && s.size() >= 2 && lang != LANG_ASM) {
    err_error_text("TYPESMISM", mismatch(expr_class_name(C::STRING_CST), "CARACTERE"));
    return 0;
  }
  bool wide_quotes = expected == TYPE_CHAINE || expected == TYPE_POINTEUR ||
                     expected == TYPE_INCONNU || expected == TYPE_PTR_CHAINE;
  bool double_quote = lang == LANG_RIRAD ||
                      (wide_quotes && (lang == LANG_ADA || is_c_family(lang)));
  char quote = double_quote ? '"' : '\'';
  char char_quote = lang == LANG_RIRAD ? '"' : '\'';

  bool character = s.size() < 2 && (expected == TYPE_CARACTERE ||
                                    (expected == TYPE_INCONNU && (lang == LANG_ADA || is_c_family(lang))));
  if (character) {
    text = quoted(s, char_quote, lang, "'\"\\", false);
    return 1;
  }
  if (lang == LANG_PLM && s.empty()) {
    text = "@(0)";
    return 1;
  }
  text = quoted(s, quote, lang, std::string{quote, '\\'}, true);
  return 1;
}

// The text of an operand inside a text result.
int operand_text(const ExprValue& v, int lang, int expected, int bits, std::string& text) {
  switch (v.cls) {
    case C::IDENTIFIER:
    case C::IRREDUCTIBLE_EXPRESSION:
      text = v.text;
      return 1;
    case C::INTEGER_CST:
      pint_image(v.integer, FMT_DECIMAL, 0, text);
      return 1;
    default:
      return expr_value_image(v, lang, PROC_NONE, expected, FMT_DECIMAL_DEF, bits, text);
  }
}

bool is_number(C c) { return c == C::INTEGER_CST || c == C::REAL_CST; }
bool is_operand(C c) { return is_text_class(c) || is_number(c) || c == C::STRING_CST; }

void arithmetic(ExprValue& result, const ExprValue& a, const ExprValue& b, char op) {
  if (a.cls == C::INTEGER_CST && b.cls == C::INTEGER_CST) {
    result = expr_integer(Pint{});
    Pint remainder;
    switch (op) {
      case '+': pint_add(result.integer, a.integer, b.integer); break;
      case '-': pint_sub(result.integer, a.integer, b.integer); break;
      case '*': pint_mul(result.integer, a.integer, b.integer); break;
      default: pint_divmod(result.integer, a.integer, b.integer, remainder); break;
    }
    return;
  }
  Pfloat x = a.real, y = b.real;
  if (a.cls == C::INTEGER_CST) pfloat_from_pint(x, a.integer);
  if (b.cls == C::INTEGER_CST) pfloat_from_pint(y, b.integer);
  Pfloat r;
  switch (op) {
    case '+': pfloat_add(r, x, y); break;
    case '-': pfloat_sub(r, x, y); break;
    case '*': pfloat_mul(r, x, y); break;
    default: pfloat_div(r, x, y); break;
  }
  result = expr_real(r);
}
}  // namespace

ExprValue expr_integer(const Pint& value) {
  ExprValue v;
  v.cls = C::INTEGER_CST;
  v.integer = value;
  return v;
}

ExprValue expr_real(const Pfloat& value) {
  ExprValue v;
  v.cls = C::REAL_CST;
  v.real = value;
  return v;
}

ExprValue expr_text(ExprClass cls, std::string text) {
  ExprValue v;
  v.cls = cls;
  v.text = std::move(text);
  return v;
}

const char* expr_class_name(ExprClass cls) {
  int lang = tool_settings().message_language;
  int c = int(cls);
  if (lang < 0 || lang > 2) lang = 2;
  if (c < 0 || c >= EXPR_CLASS_COUNT) return "";
  return kw_value_classes[lang][c];
}

const char* expr_type_name(int type) { return type >= 0 && type < 12 ? kw_expected_types[type] : ""; }

int expr_value_image(const ExprValue& value, int language, int processor, int expected_type,
                     int format, int bits, std::string& text) {
  text.clear();
  int lang = lang_index(language);
  ExprValue v = value;
  if (lang == LANG_ASM && (processor == PROC_M68HC11 || processor == PROC_M6805) &&
      v.cls == C::STRING_CST) {
    Pint n;
    for (char c : v.text) {
      pint_mul_int(n, n, 256);
      pint_add_int(n, n, (signed char)c);
    }
    v = expr_integer(n);
  }
  switch (v.cls) {
    case C::IDENTIFIER:
    case C::IRREDUCTIBLE_EXPRESSION:
      text = v.text;
      return 1;
    case C::INTEGER_CST:
      return integer_text(v.integer, lang, expected_type, format, bits, text);
    case C::REAL_CST:
      return real_value_text(v.real, lang, expected_type, format, bits, text);
    case C::STRING_CST:
      return string_text(v.text, lang, expected_type, text);
    default:
      err_internal_text("ANAEXPERR", expr_class_name(v.cls));
  }
}

int expr_value_text(const ExprValue& value, int language, int processor, int expected_type,
                    int format, int bits, std::string& text) {
  int result = expr_value_image(value, language, processor, expected_type, format, bits, text);
  if (language == LANG_PLM && text.size() >= 2 && text.front() == '\'' && text.back() == '\'' &&
      ((expected_type == TYPE_CHAINE) || (expected_type == TYPE_INCONNU && text.size() > 4)))
    text = "@(" + text + ",0)";
  return result;
}

void expr_apply_operator(ExprValue& result, const ExprValue& left, const ExprValue& right,
                         std::string_view op, int language, int expected_type, int bits) {
  const ExprValue a = left, b = right;
  const std::string op_text(op);
  int lang = lang_index(language);
  result = ExprValue{};
  if (op_text.starts_with(",")) expected_type = TYPE_INCONNU;

  if (!is_operand(a.cls) || !is_operand(b.cls) ||
      (a.cls == C::STRING_CST && is_number(b.cls)) || (is_number(a.cls) && b.cls == C::STRING_CST)) {
    err_error_text("TYPESMISM", mismatch(expr_class_name(a.cls), expr_class_name(b.cls)));
    return;
  }
  char first = op_text.empty() ? '\0' : op_text[0];
  if (is_number(a.cls) && is_number(b.cls)) {
    if (op_text.empty()) err_fatal_text("SIGNEINCO", "");
    if (first == '+' || first == '-' || first == '*' || first == '/') {
      arithmetic(result, a, b, first);
      return;
    }
  }
  if (a.cls == C::STRING_CST && b.cls == C::STRING_CST && (first == '+' || first == '&')) {
    result = expr_text(C::STRING_CST, a.text + b.text);
    return;
  }
  // A text result; next to a string operand "+" and "&" become the
  // language's concatenation.
  std::string joiner = op_text;
  bool one_string = (a.cls == C::STRING_CST) != (b.cls == C::STRING_CST);
  if (one_string && (op_text == "+" || op_text == "&")) joiner = concatenation[lang];
  std::string ta, tb;
  if (!operand_text(a, lang, expected_type, bits, ta) ||
      !operand_text(b, lang, expected_type, bits, tb))
    return;
  result = expr_text(C::IRREDUCTIBLE_EXPRESSION, ta + joiner + tb);
}

int expr_abs(ExprValue& value, int language) {
  int lang = lang_index(language);
  switch (value.cls) {
    case C::IDENTIFIER:
    case C::IRREDUCTIBLE_EXPRESSION:
      value = expr_text(C::IRREDUCTIBLE_EXPRESSION,
                        std::string(abs_prefix[lang]) + value.text + abs_suffix[lang]);
      return 1;
    case C::INTEGER_CST:
      if (pint_compare(value.integer, pint_const[0]) < 0)
        pint_sub(value.integer, pint_const[0], value.integer);
      return 1;
    case C::REAL_CST:
      value.real.negative = 0;
      return 1;
    default:
      err_error_text("VALABSIMP", "");
      return 0;
  }
}
