// Lexer of test values: C tokens plus the range "..", the designation "=>",
// numbers with a trailing b or h radix letter, multibyte character
// constants, and parenthesised type names recognised by trial declaration.
#include <cctype>
#include <cstdlib>
#include <string>
#include <string_view>

#include "analysis/c/cana_expr_grammar.h"
#include "analysis/c/cana_keywords.h"
#include "analysis/c/cana_symtab.h"
#include "analysis/cxx/cmodif.h"
#include "cana_expr_parser.hpp"

namespace {

CanaExprParse& S() { return cana_expr_state(); }

void warn(const char* code, const std::string& argument = "") {
  cana_emit(3, code, argument, S().file, S().line);
}

int get() {
  CanaExprParse& s = S();
  if (!*s.cursor) return 0;
  return static_cast<unsigned char>(*s.cursor++);
}

int peek(size_t ahead = 0) {
  const char* p = S().cursor;
  for (size_t i = 0; i < ahead; i++)
    if (!p[i]) return 0;
  return static_cast<unsigned char>(p[ahead]);
}

bool is_space(int c) { return c == ' ' || (c >= 8 && c <= 13); }
bool is_letter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_digit(int c) { return c >= '0' && c <= '9'; }
bool is_alnum(int c) { return is_letter(c) || is_digit(c); }

}  // namespace

// The multibyte form of character constants: checked once per run.
CanaMultibyte& cana_multibyte() {
  static CanaMultibyte m;
  return m;
}

namespace {

int skip_blanks(int c) {
  for (;;) {
    if (is_space(c)) {
      c = get();
    } else if (c == '\\') {
      warn("CHAINUTIL", "\\");
      get();
      c = get();
    } else {
      return c;
    }
  }
}

// ---------------------------------------------------------------------------
// Numbers.

bool suffix_follows(const char* p) {
  while (*p == ' ' || *p == '\t') p++;
  return !*p || *p == ',' || *p == ']' || *p == '}';
}

int number(int first, CANA_EXPR_YYSTYPE* value) {
  CanaExprParse& s = S();
  const CanaSettings& cfg = cana_settings();
  std::string& text = s.token;
  const char* start = s.cursor - 1;
  int radix = 10;
  bool floating = false;
  bool dotStart = first == '.';
  if (!dotStart) {
    const char* p = start;
    while (is_alnum(static_cast<unsigned char>(*p))) p++;
    char lastLetter = p > start ? p[-1] : 0;
    if (lastLetter == 'b' || lastLetter == 'B') radix = 2;
    if (lastLetter == 'h' || lastLetter == 'H') radix = 16;
  }
  Pint v = pint_const[0];
  int digits = 0;
  int maxDigit = 0;
  auto addDigit = [&](int d) {
    pint_mul_int(v, v, radix);
    pint_add_int(v, v, d);
    if (d > maxDigit) maxDigit = d;
    digits++;
  };
  text.clear();
  if (radix == 16 && !(first == '0' && (peek() == 'x' || peek() == 'X'))) text = "0x";
  if (first == '0') {
    if (peek() == 'x' || peek() == 'X') {
      radix = 16;
      text += "0";
      text += static_cast<char>(get());
    } else if (radix != 16 && (peek() == 'b' || peek() == 'B') && is_digit(peek(1))) {
      radix = 2;
      text += "0";
      text += static_cast<char>(get());
    } else {
      if (radix != 2 && radix != 16) radix = 8;
      text += "0";
      addDigit(0);
    }
  } else if (dotStart) {
    text += "0.";
    floating = true;
    radix = 10;
  } else {
    text += static_cast<char>(first);
    addDigit(first - '0');
  }
  // Digits, letters of the radix and points.
  for (;;) {
    int c = peek();
    if (c == '.') {
      if (peek(1) == '.') break;
      if (radix == 16) warn("CSTBASE16");
      else if (floating) warn("CSTINCORR");
      floating = true;
      radix = 10;
      text += static_cast<char>(get());
      continue;
    }
    if (is_digit(c)) {
      text += static_cast<char>(get());
      if (!floating) addDigit(c - '0');
      else digits++;
      continue;
    }
    if (!is_letter(c)) break;
    if (c == 'l' || c == 'L' || c == 'u' || c == 'U') break;
    if (floating && (c == 'f' || c == 'F')) break;
    if (radix == 16) {
      if ((c == 'h' || c == 'H') && suffix_follows(s.cursor + 1)) {
        get();
        break;
      }
      text += static_cast<char>(get());
      addDigit(10 + ((c | 0x20) - 'a'));
      continue;
    }
    if (c == 'e' || c == 'E') {
      floating = true;
      radix = 10;
      break;
    }
    if (radix == 2 && (c == 'b' || c == 'B') && suffix_follows(s.cursor + 1)) {
      get();
      break;
    }
    // A letter in a decimal, octal or binary number: inside the number it
    // is a non-digit, at its end it ends the number.
    if (is_alnum(peek(1))) {
      warn("CARNONNUM");
      text += static_cast<char>(get());
      continue;
    }
    break;
  }
  if (digits == 0) warn("CSTNUMERI");
  else if (!floating && maxDigit >= radix) warn("CARNUMERI");
  auto invalidEnd = [&]() {
    warn("INVFINNUM");
    while (is_alnum(peek())) get();
  };
  if (floating) {
    if (peek() == 'e' || peek() == 'E') {
      text += static_cast<char>(get());
      if (peek() == '+' || peek() == '-') text += static_cast<char>(get());
      if (!is_digit(peek())) warn("ERREXPOSA");
      while (is_digit(peek())) text += static_cast<char>(get());
    }
    int fs = 0, ls = 0;
    while (is_alnum(peek())) {
      int c = peek();
      if (c == 'f' || c == 'F' || c == 'l' || c == 'L') {
        int& n = (c == 'f' || c == 'F') ? fs : ls;
        if (++n > 1) warn("CARDOUFLO");
        get();
      } else {
        invalidEnd();
        break;
      }
    }
    CanaExprNode* n = cana_expr_new(CANA_EXPR_FLOAT);
    pfloat_from_text(n->fval, text);
    value->node = n;
    return CONSTANT;
  }
  int ls = 0, us = 0;
  while (is_alnum(peek())) {
    int c = peek();
    if (c == 'l' || c == 'L') {
      if (++ls > 2) warn("CARTRIINT");
      get();
    } else if (c == 'u' || c == 'U') {
      if (++us > 1) warn("CARDOUINT");
      get();
    } else {
      invalidEnd();
      break;
    }
  }
  int marker = ls >= 2 ? 2 : ls;
  // "ll" is 64 bits wide whatever the size of long.
  int width = marker == 2 ? 64 : marker == 1 ? cfg.longSize : cfg.intSize;
  if (!pint_fits_signed(v, width)) warn("ENTOUTRAN");
  if (us) pint_truncate(v, width);
  else if (radix != 10) pint_sign_extend(v, width);
  value->node = cana_expr_int(v, us ? width : -width, 0, marker);
  return CONSTANT;
}

// ---------------------------------------------------------------------------
// Character constants and strings.

int read_escape() {
  int c = get();
  switch (c) {
    case '"': case '\'': case '(': case '?': case '[': case '\\': case '{':
      return c;
    case 'a': return 7;
    case 'b': return 8;
    case 'f': return 12;
    case 'n': return 10;
    case 'r': return 13;
    case 't': return 9;
    case 'v': return 11;
    case 'E': return 27;
    case 'x': {
      if (!isxdigit(peek())) {
        warn("NOHEXDIGI");
        return 0;
      }
      unsigned v = 0;
      while (isxdigit(peek())) {
        int d = get();
        v = v * 16 + static_cast<unsigned>(is_digit(d) ? d - '0' : (d | 0x20) - 'a' + 10);
      }
      return static_cast<int>(v);
    }
    default:
      break;
  }
  if (c >= '0' && c <= '7') {
    int v = c - '0';
    for (int i = 0; i < 2 && peek() >= '0' && peek() <= '7'; i++) v = v * 8 + (get() - '0');
    return v;
  }
  warn("SEQUEINCO");
  if (c >= 0x80) return c - 256;
  return c;
}

int char_constant(bool wide, CANA_EXPR_YYSTYPE* value) {
  const CanaSettings& cfg = cana_settings();
  int unit = wide ? cfg.intSize : cfg.charSize;
  int fit = unit > 0 ? cfg.intSize / unit : 1;
  if (fit < 1) fit = 1;
  Pint v = pint_const[0];
  long long packed = 0;
  int positions = 0;
  bool closed = false;
  int ender = 0;
  std::string chars;
  for (;;) {
    int c = peek();
    if (c == 0) break;
    get();
    if (c == '\'') {
      closed = true;
      ender = c;
      break;
    }
    if (c == 0xFF) {
      ender = c;
      break;
    }
    int ch = c;
    if (c == '\\') {
      ch = read_escape();
      if (ch < 0) continue;
      if (!wide && unit < 31 && ch >= (1 << unit)) warn("SEQOUTRAN");
    }
    chars += static_cast<char>(ch);
    positions++;
    if (positions <= fit) {
      if (wide) {
        pint_from_int(v, ch);
      } else {
        Pint shift, part;
        pint_from_int(shift, unit);
        pint_shift_left(v, v, shift);
        pint_from_int(part, ch);
        pint_truncate(part, unit);
        pint_or(v, v, part);
      }
    }
    if (positions <= 4) packed = (packed << 8) | (ch & 0xFF);
  }
  if (closed && positions >= 2 && positions <= 4) {
    CanaMultibyte& m = cana_multibyte();
    if (!m.checked) {
      m.checked = true;
      if (std::getenv("DV_NOWCHAR")) m.off = true;
      else cana_emit(4, "MULTIBYTE", "", S().file, S().line);
    }
    if (!m.off) {
      Pint p;
      pint_from_int(p, static_cast<int>(packed));
      if (positions == 4) pint_truncate(p, 32), pint_sign_extend(p, 32);
      value->node = cana_expr_int(p, -cfg.longSize, 0, 0);
      return CONSTANT;
    }
  }
  if (!wide && closed && positions != 1) {
    warn("SYNTAXERR", "deprecated use of single quote strings");
    CanaExprNode* n = cana_expr_new(CANA_EXPR_STRING);
    n->text = cana_intern(chars);
    value->node = n;
    return STRING_LITERAL;
  }
  bool bad = true;
  if (!closed) warn("INVCSTCAR");
  else if (positions == 0) warn("CSTCARVID");
  else if (positions > fit) warn("TOLOCSTCA");
  else bad = false;
  if (bad) pint_from_int(v, ender);
  if (wide) {
    pint_truncate(v, cfg.intSize);
    pint_sign_extend(v, cfg.intSize);
    value->node = cana_expr_int(v, -cfg.intSize, 0, 0);
    return CONSTANT;
  }
  int bits = (positions > 0 ? (positions < fit ? positions : fit) : 1) * cfg.charSize;
  pint_truncate(v, bits);
  bool top = pint_fits_signed(v, bits - 1) == false;
  int width = cfg.charSize;
  if (!cfg.charUnsigned && top) {
    pint_sign_extend(v, bits);
    width = -cfg.charSize;
  }
  value->node = cana_expr_int(v, width, 1, 0);
  return CONSTANT;
}

int string_literal(bool wide, CANA_EXPR_YYSTYPE* value) {
  const CanaSettings& cfg = cana_settings();
  std::string chars;
  while (peek() && peek() != '"') {
    int c = get();
    if (c == '\\') {
      c = read_escape();
      if (c < 0) continue;
      if (!wide && cfg.charSize < 31 && c >= (1 << cfg.charSize)) warn("SEQOUTRAN");
    }
    chars += static_cast<char>(c);
  }
  if (peek() == '"') get();
  CanaExprNode* n = cana_expr_new(CANA_EXPR_STRING);
  n->op = wide ? 1 : 0;
  n->text = cana_intern(chars);
  value->node = n;
  return STRING_LITERAL;
}

// ---------------------------------------------------------------------------
// Identifiers and type names.

// True when the trial declaration of `text` (which starts with a word) is
// sure to fail at the token after that word, having declared nothing: the
// word is a plain identifier (no keyword, modifier word or typedef name),
// so the parameter list can only be a list of names, and the next
// token is no "," or ")". Texts with characters that make the declaration
// lexer act beyond the parse (line ends with their directives, placement
// suffixes, typeof operands) or that end the failed declaration early
// ("}", ";") are always tried.
bool trial_surely_fails(std::string_view text, CanaSymbolTable* table) {
  if (text.empty() || !(is_letter(static_cast<unsigned char>(text[0])) || text[0] == '_' || text[0] == '$'))
    return false;
  if (text.find_first_of("\n@};") != std::string_view::npos || text.find("typeof") != std::string_view::npos)
    return false;
  size_t end = 1;
  while (end < text.size() && cana_is_ident_char(static_cast<unsigned char>(text[end]))) end++;
  const std::string word(text.substr(0, end));
  // As the declaration lexer tells them: a keyword, a typedef name or a
  // modifier word may begin a type name.
  auto plain_identifier = [table](const std::string& w) {
    if (cana_keyword_lookup(w.data(), w.size()) || cmodif_find(w.c_str(), &cmodif_first, &cmodif_last))
      return false;
    const CanaLink* l = cana_lookup_symbol(w.c_str(), table, "");
    return !(l && l->decl->type && l->decl->type->kind == CANA_TYPEDEF && l->decl->type->data &&
             l->decl->type->typedefData()->name == l->decl->name);
  };
  if (!plain_identifier(word) || !plain_identifier("__dravo_var")) return false;
  auto blank = [](char c) { return c == ' ' || c == '\b' || c == '\t' || c == '\v' || c == '\f' || c == '\r'; };
  while (end < text.size() && blank(text[end])) end++;
  return end < text.size() && text[end] != ',';
}

// After "(", a text that declares as the parameter of a dummy function is
// a type name.
int type_name_trial(const char* start, CANA_EXPR_YYSTYPE* value, bool* failed) {
  CanaExprParse& s = S();
  int line = 0;
  const char* stop = cana_scan_balanced(start, ")", false, &line);
  if (!stop) {
    warn("SYNTAXERR", "')' ?");
    *failed = true;
    return 0;
  }
  CanaSymbolTable* table = cana_current_table();
  const char* owner = cana_expr_owner();
  // Nested parentheses would each try the whole rest of a long value: a
  // trial that cannot succeed leaves only what the declaration parser
  // leaves after a failure (unless a dummy function is left to remove).
  if (!cana_lookup_symbol("__dravo_var", table, owner) &&
      trial_surely_fails(std::string_view(start, static_cast<size_t>(stop - start)), table)) {
    cana_set_current_owner(owner && *owner ? cana_intern(owner) : nullptr);
    cana_defer_release(0, true, table);
    return -1;
  }
  std::string text(start, stop);
  AnaMessageCallback saved = cxx_message_callback();
  const char* savedUnit = cana_current_unit();
  cxx_reset_message_seen();
  std::string decl = " __dravo_var(" + text + ");";
  cana_parse_declarations(decl.c_str(), table, owner, s.file, s.line, cxx_note_message, 0);
  cxx_set_message_callback(saved);
  cana_set_current_unit(savedUnit);
  CanaLink* l = cana_lookup_symbol("__dravo_var", table, owner);
  bool typeName = false;
  if (!cxx_message_seen() && l && l->decl->type && l->decl->type->kind == CANA_FUNCTION) {
    CanaParam* p = l->decl->type->functionData()->first;
    typeName = p && p->decl && p->decl->type && !p->decl->name;
  }
  if (l) cana_remove_symbol("__dravo_var", table, owner);
  if (!typeName) return -1;
  CanaExprNode* n = cana_expr_new(CANA_EXPR_NAME);
  n->text = cana_intern(text);
  value->node = n;
  s.cursor = stop;
  s.token = text;
  return TYPE_NAME;
}

int identifier(int first, CANA_EXPR_YYSTYPE* value) {
  CanaExprParse& s = S();
  const char* start = s.cursor - 1;
  if (s.lastChar == '(') {
    bool failed = false;
    int t = type_name_trial(start, value, &failed);
    if (failed) return 0;
    if (t > 0) return t;
  }
  s.token.assign(1, static_cast<char>(first));
  while (cana_is_ident_char(peek())) s.token += static_cast<char>(get());
  CanaExprNode* n = cana_expr_new(CANA_EXPR_NAME);
  n->text = cana_intern(s.token);
  value->node = n;
  const CanaKeyword* k = cana_keyword_lookup(s.token.data(), s.token.size());
  if (!k) return IDENTIFIER;
  if (k->code != KW_SIZEOF && k->code != KW_ALIGNOF) {
    // Other keywords have no place in a test value: the parse fails on them.
    cana_expr_free(&value->node);
  }
  return k->code;
}

int operator_token(int c) {
  int n = peek();
  if (n == '=') {
    get();
    switch (c) {
      case '!': return NE_OP;
      case '%': return MOD_ASSIGN;
      case '&': return AND_ASSIGN;
      case '*': return MUL_ASSIGN;
      case '+': return ADD_ASSIGN;
      case '-': return SUB_ASSIGN;
      case '/': return DIV_ASSIGN;
      case '<': return LE_OP;
      case '=': return EQ_OP;
      case '>': return GE_OP;
      case '^': return XOR_ASSIGN;
      default: return OR_ASSIGN;
    }
  }
  if (n == c) {
    switch (c) {
      case '&': get(); return AND_OP;
      case '+': get(); return INC_OP;
      case '-': get(); return DEC_OP;
      case '<': get(); return LEFT_OP;
      case '>': get(); return RIGHT_OP;
      case '|': get(); return OR_OP;
      default: break;
    }
  }
  if (c == '-' && n == '>') {
    get();
    return PTR_OP;
  }
  if (c == '=' && n == '>') {
    get();
    return DESIGNATE;
  }
  switch (c) {
    case '&': return AMP;
    case '|': return BAR;
    case '*': return STAR;
    case '/': return SLASH;
    case '%': return PERCENT;
    case '+': return PLUS;
    case '!': return BANG;
    case '-': return MINUS;
    case '^': return CARET;
    case '<': return LESS;
    case '>': return GREATER;
    default: return ASSIGN;
  }
}

int lex(CANA_EXPR_YYSTYPE* value) {
  CanaExprParse& s = S();
  value->node = nullptr;
  int c = skip_blanks(get());
  s.token.assign(1, static_cast<char>(c));
  int last = c;
  int token;
  if (c == 0) {
    return 0;
  } else if (c == 0xFF) {
    return -1;
  } else if (c == 'L' && (peek() == '\'' || peek() == '"')) {
    int q = get();
    token = q == '\'' ? char_constant(true, value) : string_literal(true, value);
    last = q;
  } else if (is_letter(c) || c == '_' || c == '$') {
    token = identifier(c, value);
    last = peek();
  } else if (is_digit(c) || (c == '.' && is_digit(peek()))) {
    token = number(c, value);
    last = peek();
  } else if (c == '\'') {
    token = char_constant(false, value);
  } else if (c == '"') {
    token = string_literal(false, value);
  } else if (c == '.' && peek() == '.') {
    get();
    token = RANGE;
  } else if (c == '~') {
    token = TILDE;
  } else if (std::string_view("!%&*+-/<=>^|").find(static_cast<char>(c)) != std::string_view::npos) {
    token = operator_token(c);
  } else {
    token = c;
  }
  if (!is_space(last) && last != 0) s.lastChar = last;
  return token;
}

}  // namespace

int cana_expr_yylex(CANA_EXPR_YYSTYPE* value) { return lex(value); }
