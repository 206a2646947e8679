// The lexer of single expressions: tokens of the expression grammar, names
// classified through the symbol table, literals converted into leaf nodes,
// and the template argument lists tracked through three start conditions.
#include "analysis/cxx/cmodif.h"
#include "analysis/cxx/cxxexpr_internal.h"
#include "analysis/cxx/cxxglobals.h"
#include "analysis/cxx/cxxsymtab.h"
#include "analysis/cxx/cxxtypes.h"
#include "foundation/ribbon.h"

#include "cxxexpr_gram.hpp"

#include <QString>

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

enum Mode { Normal, TemplateKeyword, TemplateParams };

struct LexState {
  const char* cursor = nullptr;
  const char* text_start = nullptr;
  std::string lexeme;
  int mode = Normal;
  int depth = 0;
  int last_token = 0;
  int after_scope = 0;
  CxxTypeDesc* qualifier = nullptr;
  CxxScopeRef default_scope{0, nullptr};
  CxxLexContext* context = nullptr;
  CxxLexContext* outer_context = nullptr;
  bool active = false;
};

LexState g_lex;
// The state before the last token was read, to read it again.
LexState g_before_token;
// The states (and the states before their last token) of the parses a
// nested parse interrupted.
std::vector<std::pair<LexState, LexState>> g_interrupted;
// The parse-result stack.
std::vector<CxxExprNode> g_results;

const struct Keyword {
  const char* word;
  int token;
} keywords[] = {
  {"asm", EXP_KW_ASM},
  {"auto", EXP_KW_AUTO},
  {"bool", EXP_KW_BOOL},
  {"break", EXP_KW_BREAK},
  {"case", EXP_KW_CASE},
  {"catch", EXP_KW_CATCH},
  {"char", EXP_KW_CHAR},
  {"class", EXP_KW_CLASS},
  {"const", EXP_KW_CONST},
  {"const_cast", EXP_KW_CONST_CAST},
  {"continue", EXP_KW_CONTINUE},
  {"default", EXP_KW_DEFAULT},
  {"delete", EXP_KW_DELETE},
  {"do", EXP_KW_DO},
  {"double", EXP_KW_DOUBLE},
  {"dynamic_cast", EXP_KW_DYNAMIC_CAST},
  {"else", EXP_KW_ELSE},
  {"enum", EXP_KW_ENUM},
  {"explicit", EXP_KW_EXPLICIT},
  {"export", EXP_KW_EXPORT},
  {"extern", EXP_KW_EXTERN},
  {"false", EXP_KW_FALSE},
  {"float", EXP_KW_FLOAT},
  {"for", EXP_KW_FOR},
  {"friend", EXP_KW_FRIEND},
  {"goto", EXP_KW_GOTO},
  {"if", EXP_KW_IF},
  {"inline", EXP_KW_INLINE},
  {"int", EXP_KW_INT},
  {"long", EXP_KW_LONG},
  {"mutable", EXP_KW_MUTABLE},
  {"namespace", EXP_KW_NAMESPACE},
  {"new", EXP_KW_NEW},
  {"operator", EXP_KW_OPERATOR},
  {"overload", EXP_KW_OVERLOAD},
  {"private", EXP_KW_PRIVATE},
  {"protected", EXP_KW_PROTECTED},
  {"public", EXP_KW_PUBLIC},
  {"register", EXP_KW_REGISTER},
  {"reinterpret_cast", EXP_KW_REINTERPRET_CAST},
  {"return", EXP_KW_RETURN},
  {"short", EXP_KW_SHORT},
  {"signed", EXP_KW_SIGNED},
  {"sizeof", EXP_KW_SIZEOF},
  {"static", EXP_KW_STATIC},
  {"static_cast", EXP_KW_STATIC_CAST},
  {"struct", EXP_KW_STRUCT},
  {"switch", EXP_KW_SWITCH},
  {"template", EXP_KW_TEMPLATE},
  {"this", EXP_KW_THIS},
  {"throw", EXP_KW_THROW},
  {"true", EXP_KW_TRUE},
  {"try", EXP_KW_TRY},
  {"typedef", EXP_KW_TYPEDEF},
  {"typeid", EXP_KW_TYPEID},
  {"typename", EXP_KW_TYPENAME},
  {"union", EXP_KW_UNION},
  {"unsigned", EXP_KW_UNSIGNED},
  {"using", EXP_KW_USING},
  {"virtual", EXP_KW_VIRTUAL},
  {"void", EXP_KW_VOID},
  {"volatile", EXP_KW_VOLATILE},
  {"while", EXP_KW_WHILE},
  {"wchar_t", EXP_KW_WCHAR_T},
};

// Operators and punctuators of more than one character (longest first);
// single characters are their own tokens.
const struct Operator {
  const char* text;
  int token;
} operators[] = {
  {"->*", EXP_ARROWSTAR}, {"<<=", EXP_SHL_ASSIGN}, {">>=", EXP_SHR_ASSIGN}, {"...", EXP_ELLIPSIS},
  {".*", EXP_DOTSTAR},    {"::", EXP_SCOPE},       {"->", EXP_ARROW},       {"++", EXP_INCR},
  {"--", EXP_DECR},       {"<<", EXP_SHL},         {">>", EXP_SHR},         {"<=", EXP_LE},
  {">=", EXP_GE},         {"==", EXP_EQ},          {"!=", EXP_NE},          {"&&", EXP_ANDAND},
  {"||", EXP_OROR},       {"*=", EXP_MUL_ASSIGN},  {"/=", EXP_DIV_ASSIGN},  {"%=", EXP_MOD_ASSIGN},
  {"+=", EXP_ADD_ASSIGN}, {"-=", EXP_SUB_ASSIGN},  {"&=", EXP_AND_ASSIGN},  {"^=", EXP_XOR_ASSIGN},
  {"|=", EXP_OR_ASSIGN},  {"=>", EXP_DARROW},      {"..", EXP_DOTDOT},
};

const char single_tokens[] = "(),#{}[].&*+-~!/%<>^|?:;=";

bool ident_start(char c)
{
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$';
}

bool digit(char c)
{
  return c >= '0' && c <= '9';
}

bool ident_char(char c)
{
  return ident_start(c) || digit(c);
}

bool hex_digit(char c)
{
  return digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

int hex_value(char c)
{
  return digit(c) ? c - '0' : (c | 0x20) - 'a' + 10;
}

const char* location_file()
{
  return g_lex.context ? g_lex.context->source_name.c_str() : "";
}

int location_line()
{
  return g_lex.context ? g_lex.context->line : 0;
}

// Literal warnings carry no location.
void literal_warning(const char* code)
{
  const QString empty;
  cxx_emit_message(3, code, &empty, "", 0);
}

// --- Literal forms: the length each one matches at p, 0 for none. ---

// An integer suffix: u or U, l, L, ll or LL, one of each kind in either order.
size_t suffix_length(const char* p)
{
  auto longs = [](const char* q) -> size_t {
    if ((q[0] == 'l' && q[1] == 'l') || (q[0] == 'L' && q[1] == 'L'))
      return 2;
    return q[0] == 'l' || q[0] == 'L' ? 1 : 0;
  };
  size_t n = 0;
  if (p[0] == 'u' || p[0] == 'U') {
    n = 1;
    n += longs(p + n);
  } else if (size_t l = longs(p)) {
    n = l;
    if (p[n] == 'u' || p[n] == 'U')
      ++n;
  }
  return n;
}

size_t decimal_length(const char* p)
{
  if (*p < '1' || *p > '9')
    return 0;
  const char* q = p;
  while (digit(*q))
    ++q;
  return static_cast<size_t>(q - p) + suffix_length(q);
}

size_t octal_length(const char* p)
{
  if (*p != '0')
    return 0;
  const char* q = p + 1;
  while (*q >= '0' && *q <= '7')
    ++q;
  return static_cast<size_t>(q - p) + suffix_length(q);
}

size_t hex_length(const char* p)
{
  if (p[0] != '0' || (p[1] != 'x' && p[1] != 'X') || !hex_digit(p[2]))
    return 0;
  const char* q = p + 2;
  while (hex_digit(*q))
    ++q;
  return static_cast<size_t>(q - p) + suffix_length(q);
}

size_t binary_length(const char* p)
{
  const char* q = p;
  while (*q == '0' || *q == '1')
    ++q;
  if (q == p || (*q != 'b' && *q != 'B'))
    return 0;
  return static_cast<size_t>(q + 1 - p);
}

size_t hex_h_length(const char* p)
{
  if (!digit(*p))
    return 0;
  const char* q = p + 1;
  while (hex_digit(*q))
    ++q;
  return *q == 'h' || *q == 'H' ? static_cast<size_t>(q + 1 - p) : 0;
}

size_t float_length(const char* p)
{
  const char* q = p;
  bool before = false, after = false, point = false, exponent = false;
  while (digit(*q)) {
    ++q;
    before = true;
  }
  if (*q == '.' && digit(q[1])) {
    point = true;
    ++q;
    while (digit(*q)) {
      ++q;
      after = true;
    }
  }
  if (!before && !after)
    return 0;
  if (*q == 'e' || *q == 'E') {
    const char* e = q + 1;
    if (*e == '+' || *e == '-')
      ++e;
    if (digit(*e)) {
      while (digit(*e))
        ++e;
      q = e;
      exponent = true;
    }
  }
  if (!point && !exponent)
    return 0;
  if (*q == 'f' || *q == 'F' || *q == 'l' || *q == 'L')
    ++q;
  return static_cast<size_t>(q - p);
}

// --- Literal values. ---

// Accumulates digits of `base` from p to the first non-digit (or `stop`);
// the value stops growing past 2^100, which is far out of every range.
Pint accumulate(const char* p, const char* end, int base, const char** stop)
{
  Pint v{};
  Pint limit{};
  limit.b[13] = 0x10;  // 2^100
  for (; p < end; ++p) {
    const char c = *p;
    int d = -1;
    if (digit(c))
      d = c - '0';
    else if (base == 16 && hex_digit(c))
      d = hex_value(c);
    if (d < 0 || d >= base)
      break;
    if (pint_compare(v, limit) < 0) {
      pint_mul_int(v, v, base);
      pint_add_int(v, v, d);
    }
  }
  if (stop)
    *stop = p;
  return v;
}

struct Candidate {
  bool is_unsigned;
  int rank;
};

int rank_bits(int rank)
{
  return rank == 0 ? cxx_target.int_bits : rank == 1 ? cxx_target.long_bits : cxx_target.long_long_bits;
}

bool fits(const Pint& v, int bits, bool is_unsigned)
{
  if (pint_compare(v, pint_const[0]) < 0)
    return false;
  Pint copy = v;
  if (is_unsigned) {
    pint_truncate(copy, bits);
    return copy == v;
  }
  return pint_fits_signed(v, bits - 1);
}

// An integer constant of the first type of the literal's list that holds
// its value (the lists of C); ENTOUTRAN when none does.
CxxExprNode integer_constant(const Pint& v, bool decimal, const char* suffix)
{
  bool u = false;
  int longs = 0;
  for (const char* s = suffix; *s; ++s) {
    if (*s == 'u' || *s == 'U')
      u = true;
    else if (*s == 'l' || *s == 'L')
      ++longs;
  }
  std::vector<Candidate> list;
  for (int rank = longs; rank <= 2; ++rank) {
    if (!u)
      list.push_back({false, rank});
    if (u || !decimal)
      list.push_back({true, rank});
  }
  CxxIntType type{rank_bits(2), true, 2};
  bool found = false;
  for (const Candidate& c : list)
    if (fits(v, rank_bits(c.rank), c.is_unsigned)) {
      type = {rank_bits(c.rank), c.is_unsigned, c.rank};
      found = true;
      break;
    }
  if (!found)
    literal_warning("ENTOUTRAN");
  return cxx_int_constant(v, type);
}

CxxExprNode int_literal(const std::string& lexeme, int base)
{
  const char* p = lexeme.c_str();
  const char* end = p + lexeme.size();
  if (base == 8 || base == 16)
    p += base == 16 ? 2 : 1;
  const char* stop = nullptr;
  const Pint v = accumulate(p, end, base, &stop);
  return integer_constant(v, base == 10, stop);
}

// Binary and H-suffixed literals: digits up to the letter, typed as hexadecimal ones.
CxxExprNode lettered_literal(const std::string& lexeme, int base)
{
  const char* p = lexeme.c_str();
  const Pint v = accumulate(p, p + lexeme.size() - 1, base, nullptr);
  return integer_constant(v, false, "");
}

CxxExprNode float_literal(const std::string& lexeme)
{
  CxxExprNode n = cxx_expr_node(CXX_EXPR_FLOAT);
  std::string digits = lexeme;
  if (!digits.empty() && std::strchr("fFlL", digits.back()))
    digits.pop_back();
  pfloat_from_text(n.fvalue, digits);
  return n;
}

}  // namespace

// Decodes the escape sequence whose backslash is under *cursor and leaves
// the cursor on its last character.
int cxx_expr_escape(const char** cursor)
{
  const char* p = *cursor + 1;
  const char c = *p;
  int value = 0;
  switch (c) {
  case 'a': value = 7; break;
  case 'b': value = 8; break;
  case 'f': value = 12; break;
  case 'n': value = 10; break;
  case 'r': value = 13; break;
  case 't': value = 9; break;
  case 'v': value = 11; break;
  case 'E': value = 27; break;
  case '"':
  case '\'':
  case '\\':
  case '(':
  case '?':
  case '[':
  case '{': value = c; break;
  case 'x':
    if (!hex_digit(p[1])) {
      literal_warning("NOHEXDIGI");
      value = 0;
      break;
    }
    while (hex_digit(p[1])) {
      ++p;
      value = ((value << 4) | hex_value(*p)) & 0x7fffffff;
    }
    break;
  case '\0':
    // A backslash that ends the text stands for itself.
    *cursor = p - 1;
    return '\\';
  default:
    if (c >= '0' && c <= '7') {
      value = c - '0';
      for (int i = 0; i < 2 && p[1] >= '0' && p[1] <= '7'; ++i) {
        ++p;
        value = value * 8 + (*p - '0');
      }
    } else {
      literal_warning("SEQUEINCO");
      value = static_cast<unsigned char>(c);
    }
  }
  *cursor = p;
  return value;
}

// A string node from the lexeme of a string (or of a multi-character
// literal between single quotes).
CxxExprNode cxx_expr_string_literal(const std::string& lexeme, char quote)
{
  CxxExprNode n = cxx_expr_node(CXX_EXPR_STRING);
  const char* p = lexeme.c_str();
  if (*p == 'L') {
    n.wide = 1;
    ++p;
  }
  if (*p)
    ++p;
  std::string text;
  for (; *p && *p != quote; ++p) {
    if (*p != '\\') {
      text += *p;
      continue;
    }
    const int c = cxx_expr_escape(&p) & 0xff;
    if (c == 0)
      break;
    text += static_cast<char>(c);
  }
  n.text = strid_get(text.c_str());
  return n;
}

// A character literal: an integer constant of char (or of int when wide),
// or a string node for a literal of no or several characters.
CxxExprNode cxx_expr_char_literal(const std::string& lexeme)
{
  const CxxTargetModel& m = cxx_target;
  const char* p = lexeme.c_str();
  const bool wide = *p == 'L';
  if (wide)
    ++p;
  ++p;
  const int size = wide ? m.int_bits : m.char_bits;
  const int max = wide ? 1 : (m.char_bits > 0 ? m.int_bits / m.char_bits : 1);
  const unsigned long long mask = size >= 64 ? ~0ULL : (1ULL << size) - 1;
  unsigned long long acc = 0;
  int count = 0;
  bool closed = false;
  for (; *p; ++p) {
    if (*p == '\'') {
      closed = true;
      break;
    }
    int code = static_cast<unsigned char>(*p);
    if (*p == '\\')
      code = cxx_expr_escape(&p);
    ++count;
    if (count <= max)
      acc = size >= 32 ? (static_cast<unsigned long long>(code) & mask)
                       : ((acc << size) | (static_cast<unsigned long long>(code) & mask));
  }
  if (!wide && closed && count != 1)
    return cxx_expr_string_literal(lexeme, '\'');
  if (!closed)
    literal_warning("INVCSTCAR");
  else if (count == 0)
    literal_warning("CSTCARVID");
  if (count > max) {
    literal_warning("TOLOCSTCA");
    count = max;
  }
  Pint v{};
  for (int k = 1; k <= 8; ++k)
    v.b[static_cast<size_t>(k)] = static_cast<std::uint8_t>(acc >> (8 * (k - 1)));
  CxxExprNode n = cxx_expr_node(CXX_EXPR_INT);
  if (wide) {
    pint_sign_extend(v, m.int_bits);
    n.value = v;
    n.signed_size = -m.int_bits;
    return n;
  }
  const int bits = count * size;
  const bool top_set = bits > 0 && bits <= 64 && ((acc >> (bits - 1)) & 1);
  if (m.char_unsigned || !top_set) {
    n.signed_size = m.char_bits;
  } else {
    pint_sign_extend(v, bits);
    n.signed_size = -m.char_bits;
  }
  n.value = v;
  n.is_char = 1;
  return n;
}

namespace {

// Reads the body of a character or string literal after its opening quote
// into the lexeme: up to the first unescaped quote of its kind (included)
// or the end of the text.
void read_quoted(char quote)
{
  const char* p = g_lex.cursor;
  while (*p && *p != quote) {
    if (*p == '\\' && p[1])
      g_lex.lexeme += *p++;
    g_lex.lexeme += *p++;
  }
  if (*p)
    g_lex.lexeme += *p++;
  g_lex.cursor = p;
}

int classify(CxxExprNode* value)
{
  const char* name = strid_get(g_lex.lexeme.c_str());
  *value = cxx_expr_node(CXX_EXPR_NAME);
  value->name = name;
  CxxSymbolTable* table = cxx_symtab_current();
  CxxScopeRef scope = g_lex.default_scope;
  const bool after_scope = g_lex.last_token == EXP_SCOPE || (g_lex.last_token == '~' && g_lex.after_scope);
  if (after_scope && g_lex.qualifier)
    scope = {1, g_lex.qualifier};
  if (CxxSymbolEntry* e = table ? cxx_lookup_symbol(name, table, &scope) : nullptr) {
    g_lex.qualifier = nullptr;
    CxxTypeDesc* t = e->decl ? e->decl->type : nullptr;
    const bool typedef_name =
      t && t->kind == CXX_TYPEDEF && t->data && t->typedef_data()->name == e->decl->name;
    return typedef_name ? EXP_TYPE_NAME : EXP_IDENTIFIER;
  }
  if (CxxSymbolEntry* e = table ? cxx_lookup_type_name(name, table, &scope) : nullptr) {
    CxxTypeDesc* t = e->decl ? e->decl->type : nullptr;
    g_lex.qualifier = t;
    const bool class_template =
      t && t->kind == CXX_TEMPLATE && t->data && t->template_data()->body_text;
    return class_template ? EXP_TEMPLATE_NAME : EXP_TYPE_NAME;
  }
  g_lex.qualifier = nullptr;
  if (cmodif_find(name, &cmodif_first, &cmodif_last))
    return EXP_MODIFIER_WORD;
  if (cxx_scope_find_by_name(name, 1))
    return EXP_TYPE_NAME;
  return EXP_IDENTIFIER;
}

// The argument of CHAINUTIL: the character, or its octal escape.
QString stray_text(unsigned char c)
{
  if (c >= 32 && c < 127)
    return QString(QChar(c));
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "\\%03o", c);
  return QString::fromLatin1(buffer);
}

int finish(int token)
{
  g_lex.last_token = token;
  return token;
}

int next_token(CxxExprNode* value)
{
  for (;;) {
    const char* p = g_lex.cursor;
    if (!p || !*p)
      return 0;
    const char c = *p;
    if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v' || c == '\n') {
      ++g_lex.cursor;
      g_lex.last_token = 0;
      continue;
    }
    if (c == '<' && p[1] == '>') {
      g_lex.cursor += 2;
      continue;
    }
    // Names and keywords; an L before a quote opens a wide literal.
    if (ident_start(c) && !(c == 'L' && (p[1] == '\'' || p[1] == '"'))) {
      const char* q = p;
      while (ident_char(*q))
        ++q;
      g_lex.lexeme.assign(p, q);
      g_lex.cursor = q;
      g_lex.after_scope = 0;
      for (const Keyword& k : keywords)
        if (g_lex.lexeme == k.word) {
          *value = cxx_expr_node(CXX_EXPR_EMPTY);
          return finish(k.token);
        }
      int token = classify(value);
      if (token == EXP_TEMPLATE_NAME) {
        if (g_lex.mode == Normal)
          g_lex.mode = TemplateKeyword;
        token = EXP_TYPE_NAME;
      }
      return finish(token);
    }
    // Character and string literals: the body is read here.
    if (c == '\'' || c == '"' || c == 'L') {
      const char quote = c == 'L' ? p[1] : c;
      const size_t open = c == 'L' ? 2 : 1;
      g_lex.lexeme.assign(p, open);
      g_lex.cursor = p + open;
      read_quoted(quote);
      g_lex.after_scope = 0;
      if (g_lex.mode == TemplateKeyword)
        g_lex.mode = Normal;
      *value = quote == '"' ? cxx_expr_string_literal(g_lex.lexeme, '"')
                            : cxx_expr_char_literal(g_lex.lexeme);
      return finish(quote == '"' ? EXP_STRING_LITERAL : EXP_CHAR_LITERAL);
    }
    // Numbers: the longest form wins, the first listed among equals.
    if (digit(c) || (c == '.' && digit(p[1]))) {
      const size_t lengths[] = {decimal_length(p), octal_length(p), hex_length(p),
                                binary_length(p),  hex_h_length(p), float_length(p)};
      static const int tokens[] = {EXP_DECIMAL_LITERAL, EXP_OCTAL_LITERAL,   EXP_HEX_LITERAL,
                                   EXP_BINARY_LITERAL,  EXP_HEX_H_LITERAL,   EXP_FLOAT_LITERAL};
      size_t best = 0;
      for (size_t i = 1; i < 6; ++i)
        if (lengths[i] > lengths[best])
          best = i;
      g_lex.lexeme.assign(p, lengths[best]);
      g_lex.cursor = p + lengths[best];
      g_lex.after_scope = 0;
      if (g_lex.mode == TemplateKeyword)
        g_lex.mode = Normal;
      switch (tokens[best]) {
      case EXP_DECIMAL_LITERAL: *value = int_literal(g_lex.lexeme, 10); break;
      case EXP_OCTAL_LITERAL: *value = int_literal(g_lex.lexeme, 8); break;
      case EXP_HEX_LITERAL: *value = int_literal(g_lex.lexeme, 16); break;
      case EXP_BINARY_LITERAL: *value = lettered_literal(g_lex.lexeme, 2); break;
      case EXP_HEX_H_LITERAL: *value = lettered_literal(g_lex.lexeme, 16); break;
      default: *value = float_literal(g_lex.lexeme); break;
      }
      return finish(tokens[best]);
    }
    // Operators and punctuators. In a template argument list ">>" is two ">".
    int token = 0;
    size_t n = 0;
    for (const Operator& o : operators) {
      const size_t len = std::strlen(o.text);
      if (std::strncmp(p, o.text, len) != 0)
        continue;
      if (g_lex.mode == TemplateParams && (o.token == EXP_SHR || o.token == EXP_SHR_ASSIGN))
        continue;
      token = o.token;
      n = len;
      break;
    }
    if (!token && std::strchr(single_tokens, c)) {
      token = c;
      n = 1;
    }
    if (!token) {
      // A character no rule reads is dropped, with a warning.
      const QString arg = stray_text(static_cast<unsigned char>(c));
      cxx_emit_message(3, "CHAINUTIL", &arg, location_file(), location_line());
      ++g_lex.cursor;
      continue;
    }
    g_lex.lexeme.assign(p, n);
    g_lex.cursor = p + n;
    *value = cxx_expr_node(CXX_EXPR_EMPTY);
    if (token == EXP_SCOPE)
      g_lex.after_scope = 1;
    else if (token != '~')
      g_lex.after_scope = 0;
    switch (g_lex.mode) {
    case TemplateKeyword:
      if (token == '<') {
        g_lex.mode = TemplateParams;
        return finish(EXP_TEMPLATE_OPEN);
      }
      g_lex.mode = Normal;
      return finish(token);
    case TemplateParams:
      if (token == '<') {
        ++g_lex.depth;
        return finish(EXP_TEMPLATE_OPEN);
      }
      if (token == '>') {
        if (g_lex.depth == 0)
          g_lex.mode = Normal;
        else
          --g_lex.depth;
        return finish(EXP_TEMPLATE_CLOSE);
      }
      return finish(token);
    default: return finish(token);
    }
  }
}

}  // namespace

// --- Interface. ---

void cxx_expr_lex_begin(const char* text, const CxxScopeRef& default_scope, const char* file,
                        int line)
{
  if (g_lex.active)
    g_interrupted.emplace_back(g_lex, g_before_token);
  // Every parse starts afresh: no start condition, template depth or
  // characters carry over from a parse that stopped early.
  g_lex = LexState{};
  g_lex.active = true;
  g_lex.cursor = text;
  g_lex.text_start = text;
  g_lex.default_scope = default_scope;
  g_lex.outer_context = cxx_current_context();
  g_lex.context = cxx_lex_context_new(g_lex.outer_context, file ? file : "", line, 50, 50);
  cxx_set_current_context(g_lex.context);
  g_before_token = g_lex;
  cxx_expr_push_empty();
}

void cxx_expr_lex_end()
{
  cxx_set_current_context(g_lex.outer_context);
  if (g_lex.context)
    cxx_lex_context_free(g_lex.context);
  cxx_expr_pop();
  if (!g_interrupted.empty()) {
    g_lex = g_interrupted.back().first;
    g_before_token = g_interrupted.back().second;
    g_interrupted.pop_back();
  } else {
    g_lex = LexState{};
    g_before_token = g_lex;
  }
}

int cxx_expr_lex_active()
{
  return g_lex.active ? 1 : 0;
}

int CPP_exp_lex(CxxExprNode* value)
{
  g_before_token = g_lex;
  return next_token(value);
}

void cxx_expr_syntax_error(const char*)
{
  const QString arg = QString::fromUtf8(g_lex.text_start ? g_lex.text_start : "");
  if (g_lex.cursor)
    cxx_emit_message(3, "EXPERRONE", &arg, location_file(), location_line());
  else
    cxx_emit_message(2, "UNEXP_EOF", &arg, location_file(), location_line());
}

const char* cxx_expr_raw_text(const char* stop, int* lookahead, int empty_token)
{
  if (lookahead && *lookahead != empty_token) {
    g_lex = g_before_token;
    *lookahead = empty_token;
  }
  int* line = g_lex.context ? &g_lex.context->line : nullptr;
  int scratch = 0;
  return cxx_extract_text(&g_lex.cursor, stop, 0, line ? line : &scratch, "", 1);
}

void cxx_expr_push_empty()
{
  g_results.push_back(cxx_expr_node(CXX_EXPR_EMPTY));
}

void cxx_expr_pop()
{
  if (!g_results.empty())
    g_results.pop_back();
}

CxxExprNode* cxx_expr_result_top()
{
  return g_results.empty() ? nullptr : &g_results.back();
}
