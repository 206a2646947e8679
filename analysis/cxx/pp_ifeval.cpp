// Evaluation of #if operands: the lexer of the expression grammar and the
// arithmetic of its values, done in intmax_t without overflow traps.
#include "analysis/cxx/pp_ifeval.h"

#include "analysis/cxx/cxxglobals.h"
#include "analysis/cxx/pp_internal.h"
#include "foundation/messages.h"

#include <climits>
#include <cstring>
#include <string>

namespace {

constexpr int kValueBits = static_cast<int>(sizeof(intmax_t) * CHAR_BIT);

uintmax_t bits(IfValue a)
{
  return static_cast<uintmax_t>(a.v);
}

IfValue make(uintmax_t v, bool uns)
{
  IfValue r;
  r.v = static_cast<intmax_t>(v);
  r.uns = uns;
  return r;
}

// Reports a lexer or syntax error with the text consumed so far.
void report_bad_expression(const PpIfParser& p)
{
  std::string_view consumed(p.start, static_cast<size_t>(p.pos - p.start));
  if (consumed.size() >= 41)
    consumed = consumed.substr(consumed.size() - 39);
  cxxpp_diag(MSG_WARNING, nullptr, "EXPERRONE", consumed);
}

int lexer_error(PpIfParser& p)
{
  p.lexer_error = true;
  report_bad_expression(p);
  return IF_INVALID;
}

int hex_digit(char c)
{
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return -1;
}

// Reads one character of a character constant (an escape after a backslash).
int read_char(const char*& s)
{
  if (*s != '\\')
    return static_cast<unsigned char>(*s++);
  ++s;
  const char c = *s;
  if (!c)
    return 0;
  ++s;
  switch (c) {
  case 'a': return 7;
  case 'b': return 8;
  case 'e': return 27;
  case 'f': return 12;
  case 'n': return 10;
  case 'r': return 13;
  case 't': return 9;
  case 'v': return 11;
  case '^': {
    if (*s == '?') {
      ++s;
      return 127;
    }
    return read_char(s) & 0x9F;
  }
  case 'x': {
    unsigned value = 0;
    bool big = false;
    int d;
    while ((d = hex_digit(*s)) >= 0) {
      value = value * 16 + static_cast<unsigned>(d);
      big = big || value > 255;
      value &= 0xFFFFFFu;
      ++s;
    }
    if (big)
      cxxpp_diag(MSG_WARNING, nullptr, "NOFITBYTE");
    return static_cast<int>(value & 0xFF);
  }
  default:
    if (c >= '0' && c <= '7') {
      unsigned value = static_cast<unsigned>(c - '0');
      for (int n = 1; n < 3 && *s >= '0' && *s <= '7'; ++n)
        value = value * 8 + static_cast<unsigned>(*s++ - '0');
      if (value > 255)
        cxxpp_diag(MSG_WARNING, nullptr, "NOFITBYTE");
      return static_cast<int>(value & 0xFF);
    }
    return static_cast<unsigned char>(c);
  }
}

int lex_number(PpIfParser& p, IfValue* value)
{
  const char* s = p.pos;
  const char* e = s;
  bool dot = false;
  for (; pp_is_ident(*e) || *e == '.'; ++e)
    dot = dot || *e == '.';
  p.pos = e;
  if (dot)
    return lexer_error(p);
  int base = 10;
  const char* d = s;
  if (e - s >= 3 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    base = 16;
    d += 2;
  } else if (s[0] == '0') {
    base = 8;
  }
  uintmax_t v = 0;
  for (;; ++d) {
    int digit = -1;
    if (*d >= '0' && *d <= '9')
      digit = *d - '0';
    else if (base == 16)
      digit = hex_digit(*d);
    if (digit < 0)
      break;
    v = v * static_cast<uintmax_t>(base) + static_cast<uintmax_t>(digit);
  }
  bool uns = false;
  for (; d < e; ++d) {
    if (*d == 'u' || *d == 'U')
      uns = true;
    else if (*d != 'l' && *d != 'L')
      return lexer_error(p);
  }
  *value = make(v, uns || v > static_cast<uintmax_t>(INTMAX_MAX));
  return IF_NUMBER;
}

int lex_char_constant(PpIfParser& p, IfValue* value)
{
  const char* s = p.pos + 1;
  int c = read_char(s);
  if (*s == '\'') {
    p.pos = s + 1;
    const bool unsigned_char = cxxpp_macro_lookup("__CHAR_UNSIGNED__", 17, -1) != nullptr;
    if (c >= 128 && !unsigned_char)
      c -= 256;
    *value = IfValue{c, false};
    return IF_CHARCONST;
  }
  // A multi-character constant: a non-zero unsigned value made from its characters.
  s = p.pos + 1;
  uint32_t v = 0;
  int count = 0;
  while (*s && *s != '\'' && *s != '\n' && *s != '\r') {
    v = (v << 8) | static_cast<uint32_t>(read_char(s) & 0xFF);
    if (++count > 999) {
      p.pos = s;
      return lexer_error(p);
    }
  }
  if (*s == '\'')
    ++s;
  p.pos = s;
  *value = make(v ? v : 1, true);
  return IF_NUMBER;
}

// sizeof ( type ): the size of the type in the target model.
int lex_sizeof(PpIfParser& p, IfValue* value)
{
  const char* s = p.pos;
  while (pp_is_white(*s))
    ++s;
  if (*s != '(')
    return IF_SIZEOF;
  const char* type = ++s;
  int depth = 0;
  for (; *s; ++s) {
    if (*s == '(' || *s == '[')
      ++depth;
    else if (*s == ')' || *s == ']') {
      if (depth == 0)
        break;
      --depth;
    }
  }
  if (*s != ')') {
    p.pos = s;
    return lexer_error(p);
  }
  const std::string_view name(type, static_cast<size_t>(s - type));
  p.pos = s + 1;
  int size = 0;
  if (name == "char")
    size = cxx_target.char_bits / 8;
  else if (name == "short")
    size = cxx_target.short_bits / 8;
  else if (name == "long")
    size = cxx_target.long_bits / 8;
  else if (name == "long long")
    size = cxx_target.long_long_bits / 8;
  else if (name == "int")
    size = cxx_target.int_bits / 8;
  if (const CxxTypeSize* record = cxx_type_size_find(name))
    size = record->bytes;
  *value = IfValue{size, false};
  return IF_SIZEOF_TYPE;
}

IfValue shift(IfValue a, IfValue b, bool left)
{
  uintmax_t count = bits(b);
  if (!b.uns && b.v < 0) {
    // A negative count shifts the other way.
    left = !left;
    count = 0 - count;
  }
  if (left)
    return make(count >= static_cast<uintmax_t>(kValueBits) ? 0 : bits(a) << count, a.uns);
  if (count >= static_cast<uintmax_t>(kValueBits))
    return make(!a.uns && a.v < 0 ? UINTMAX_MAX : 0, a.uns);
  if (a.uns)
    return make(bits(a) >> count, true);
  return IfValue{a.v >> count, false};
}

}  // namespace

int ppif_lex(IfValue* value, PpIfParser& p)
{
  *value = IfValue{};
  while (pp_is_white(*p.pos))
    ++p.pos;
  const char* s = p.pos;
  static const struct {
    char a, b;
    int token;
  } pairs[] = {{'&', '&', IF_ANDAND}, {'|', '|', IF_OROR},   {'<', '<', IF_LSHIFT},
               {'>', '>', IF_RSHIFT}, {'=', '=', IF_EQ},     {'!', '=', IF_NE},
               {'<', '=', IF_LE},     {'>', '=', IF_GE}};
  for (const auto& pair : pairs)
    if (s[0] == pair.a && s[1] == pair.b) {
      p.pos += 2;
      return pair.token;
    }
  const char c = *s;
  if (!c)
    return IF_END;
  if (std::strchr("!%&()*+,-./:<=>?@[]^{|}~", c)) {
    ++p.pos;
    return static_cast<unsigned char>(c);
  }
  if (c == '"') {
    ++p.pos;
    return lexer_error(p);
  }
  if (pp_is_digit(c))
    return lex_number(p, value);
  if (c == '\'')
    return lex_char_constant(p, value);
  if (pp_is_ident_start(c)) {
    const char* e = s;
    while (pp_is_ident(*e))
      ++e;
    p.pos = e;
    if (e - s == 6 && std::memcmp(s, "sizeof", 6) == 0)
      return lex_sizeof(p, value);
    return IF_IDENT;
  }
  ++p.pos;
  return lexer_error(p);
}

void ppif_error(PpIfParser& p, const char*)
{
  if (p.complete && !p.lexer_error) {
    cxxpp_diag(MSG_WARNING, nullptr, "ERRAFTEND");
    return;
  }
  p.complete = false;
  report_bad_expression(p);
}

void ifv_accept(PpIfParser& p, IfValue v)
{
  p.complete = true;
  p.result = v;
}

IfValue ifv_binary(int op, IfValue a, IfValue b)
{
  const bool either = a.uns || b.uns;
  switch (op) {
  case '*': return make(bits(a) * bits(b), either);
  case '+': return make(bits(a) + bits(b), either);
  case '-': return make(bits(a) - bits(b), either);
  case '&': return make(bits(a) & bits(b), either);
  case '^': return make(bits(a) ^ bits(b), either);
  case '|': return make(bits(a) | bits(b), either);
  case '/':
  case '%':
    if (b.v == 0) {
      cxxpp_diag(MSG_WARNING, nullptr, "DIVISZERO", "#if");
      return make(0, either);
    }
    if (either)
      return make(op == '/' ? bits(a) / bits(b) : bits(a) % bits(b), true);
    if (a.v == INTMAX_MIN && b.v == -1)
      return op == '/' ? a : IfValue{};
    return IfValue{op == '/' ? a.v / b.v : a.v % b.v, false};
  case IF_LSHIFT: return shift(a, b, true);
  case IF_RSHIFT: return shift(a, b, false);
  case IF_EQ: return IfValue{a.v == b.v, false};
  case IF_NE: return IfValue{a.v != b.v, false};
  case '<': return IfValue{either ? bits(a) < bits(b) : a.v < b.v, false};
  case '>': return IfValue{either ? bits(a) > bits(b) : a.v > b.v, false};
  case IF_LE: return IfValue{either ? bits(a) <= bits(b) : a.v <= b.v, false};
  case IF_GE: return IfValue{either ? bits(a) >= bits(b) : a.v >= b.v, false};
  case IF_ANDAND: return IfValue{a.v != 0 && b.v != 0, false};
  case IF_OROR: return IfValue{a.v != 0 || b.v != 0, false};
  default: return IfValue{};
  }
}

IfValue ifv_unary(int op, IfValue a)
{
  switch (op) {
  case '-': return make(0 - bits(a), a.uns);
  case '!': return IfValue{a.v == 0, false};
  case '~': return make(~bits(a), a.uns);
  default: return a;
  }
}

IfValue ifv_conditional(IfValue c, IfValue a, IfValue b)
{
  IfValue r = c.v != 0 ? a : b;
  r.uns = a.uns || b.uns;
  return r;
}

intmax_t cxxpp_eval_if(const char* text)
{
  const char* s = text;
  while (s && pp_is_white(*s))
    ++s;
  if (!s || !*s) {
    cxxpp_diag(MSG_WARNING, nullptr, "EMPTYEXPR", "#if");
    return 0;
  }
  PpIfParser p;
  p.start = p.pos = text;
  const int failed = ppif_parse(p);
  if (failed && !(p.complete && !p.lexer_error))
    return 0;
  if (p.lexer_error)
    return 0;
  return p.result.v;
}
