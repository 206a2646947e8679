// Integer constant expressions of enumerator values and array bounds.
#include "analysis/cxx/cxxsymtab.h"
#include "foundation/ribbon.h"

#include <cctype>
#include <cstring>
#include <string>

namespace {

class Eval {
public:
  Eval(const char* text, const CxxScopeRef* scope) : m_p(text), m_scope(scope) {}

  bool run(long long* out)
  {
    long long v = 0;
    if (!conditional(v))
      return false;
    blanks();
    if (*m_p)
      return false;
    *out = v;
    return true;
  }

private:
  const char* m_p;
  const CxxScopeRef* m_scope;
  int m_depth = 0;

  void blanks()
  {
    while (*m_p == ' ' || *m_p == '\t' || *m_p == '\n' || *m_p == '\r')
      ++m_p;
  }

  bool eat(const char* op)
  {
    blanks();
    const size_t n = std::strlen(op);
    if (std::strncmp(m_p, op, n) != 0)
      return false;
    // An operator must not be the start of a longer one ("<" of "<<", "<=").
    static const char* const longer[] = {"<<=", ">>=", "<<", ">>", "<=", ">=", "==", "!=", "&&",
                                         "||",  "&=",  "|=", "^=", "+=", "-=", "*=", "/=", "%=",
                                         "->", nullptr};
    for (int i = 0; longer[i]; ++i) {
      const size_t k = std::strlen(longer[i]);
      if (k > n && std::strncmp(m_p, longer[i], k) == 0)
        return false;
    }
    m_p += n;
    return true;
  }

  bool conditional(long long& v)
  {
    if (++m_depth > 200)
      return false;
    bool ok = logical_or(v);
    if (ok && eat("?")) {
      long long a = 0, b = 0;
      ok = conditional(a) && eat(":") && conditional(b);
      v = v ? a : b;
    }
    --m_depth;
    return ok;
  }

  template <class Next>
  bool binary(long long& v, const char* const* ops, Next next,
              long long (*apply)(int, long long, long long, bool&))
  {
    if (!(this->*next)(v))
      return false;
    for (;;) {
      int k = -1;
      for (int i = 0; ops[i]; ++i)
        if (eat(ops[i])) {
          k = i;
          break;
        }
      if (k < 0)
        return true;
      long long r = 0;
      if (!(this->*next)(r))
        return false;
      bool ok = true;
      v = apply(k, v, r, ok);
      if (!ok)
        return false;
    }
  }

  bool logical_or(long long& v)
  {
    static const char* const ops[] = {"||", nullptr};
    return binary(v, ops, &Eval::logical_and,
                  [](int, long long a, long long b, bool&) -> long long { return a || b; });
  }
  bool logical_and(long long& v)
  {
    static const char* const ops[] = {"&&", nullptr};
    return binary(v, ops, &Eval::bit_or,
                  [](int, long long a, long long b, bool&) -> long long { return a && b; });
  }
  bool bit_or(long long& v)
  {
    static const char* const ops[] = {"|", nullptr};
    return binary(v, ops, &Eval::bit_xor,
                  [](int, long long a, long long b, bool&) -> long long { return a | b; });
  }
  bool bit_xor(long long& v)
  {
    static const char* const ops[] = {"^", nullptr};
    return binary(v, ops, &Eval::bit_and,
                  [](int, long long a, long long b, bool&) -> long long { return a ^ b; });
  }
  bool bit_and(long long& v)
  {
    static const char* const ops[] = {"&", nullptr};
    return binary(v, ops, &Eval::equality,
                  [](int, long long a, long long b, bool&) -> long long { return a & b; });
  }
  bool equality(long long& v)
  {
    static const char* const ops[] = {"==", "!=", nullptr};
    return binary(v, ops, &Eval::relation, [](int k, long long a, long long b, bool&) -> long long {
      return k == 0 ? a == b : a != b;
    });
  }
  bool relation(long long& v)
  {
    static const char* const ops[] = {"<=", ">=", "<", ">", nullptr};
    return binary(v, ops, &Eval::shift, [](int k, long long a, long long b, bool&) -> long long {
      return k == 0 ? a <= b : k == 1 ? a >= b : k == 2 ? a < b : a > b;
    });
  }
  bool shift(long long& v)
  {
    static const char* const ops[] = {"<<", ">>", nullptr};
    return binary(v, ops, &Eval::additive, [](int k, long long a, long long b, bool& ok) -> long long {
      if (b < 0 || b > 63) {
        ok = false;
        return 0;
      }
      return k == 0 ? static_cast<long long>(static_cast<unsigned long long>(a) << b) : a >> b;
    });
  }
  bool additive(long long& v)
  {
    static const char* const ops[] = {"+", "-", nullptr};
    return binary(v, ops, &Eval::multiplicative,
                  [](int k, long long a, long long b, bool&) -> long long {
                    const auto ua = static_cast<unsigned long long>(a);
                    const auto ub = static_cast<unsigned long long>(b);
                    return static_cast<long long>(k == 0 ? ua + ub : ua - ub);
                  });
  }
  bool multiplicative(long long& v)
  {
    static const char* const ops[] = {"*", "/", "%", nullptr};
    return binary(v, ops, &Eval::unary, [](int k, long long a, long long b, bool& ok) -> long long {
      if (k == 0)
        return static_cast<long long>(static_cast<unsigned long long>(a) *
                                      static_cast<unsigned long long>(b));
      if (b == 0 || (a == (-9223372036854775807LL - 1) && b == -1)) {
        ok = false;
        return 0;
      }
      return k == 1 ? a / b : a % b;
    });
  }

  bool basic_type_words()
  {
    static const char* const words[] = {"unsigned", "signed", "char", "short", "int",
                                         "long", "bool", nullptr};
    bool any = false;
    for (;;) {
      blanks();
      bool hit = false;
      for (int i = 0; words[i]; ++i) {
        const size_t n = std::strlen(words[i]);
        if (std::strncmp(m_p, words[i], n) == 0 && !std::isalnum(static_cast<unsigned char>(m_p[n])) &&
            m_p[n] != '_') {
          m_p += n;
          hit = any = true;
          break;
        }
      }
      if (!hit)
        return any;
    }
  }

  bool unary(long long& v)
  {
    if (++m_depth > 400)
      return false;
    const bool ok = unary_inner(v);
    --m_depth;
    return ok;
  }

  bool unary_inner(long long& v)
  {
    blanks();
    if (eat("-"))
      return unary(v) && (v = static_cast<long long>(0ULL - static_cast<unsigned long long>(v)), true);
    if (eat("+"))
      return unary(v);
    if (eat("~"))
      return unary(v) && (v = ~v, true);
    if (eat("!"))
      return unary(v) && (v = !v, true);
    if (*m_p == '(') {
      const char* save = m_p;
      ++m_p;
      if (basic_type_words() && eat(")"))
        return unary(v);
      m_p = save + 1;
      if (++m_depth > 200)
        return false;
      const bool ok = conditional(v) && eat(")");
      --m_depth;
      return ok;
    }
    return primary(v);
  }

  bool primary(long long& v)
  {
    blanks();
    if (std::isdigit(static_cast<unsigned char>(*m_p))) {
      unsigned long long u = 0;
      if (m_p[0] == '0' && (m_p[1] == 'x' || m_p[1] == 'X')) {
        m_p += 2;
        if (!std::isxdigit(static_cast<unsigned char>(*m_p)))
          return false;
        for (; std::isxdigit(static_cast<unsigned char>(*m_p)); ++m_p)
          u = u * 16 + static_cast<unsigned>(std::isdigit(static_cast<unsigned char>(*m_p))
                                                 ? *m_p - '0'
                                                 : (std::tolower(*m_p) - 'a' + 10));
      } else if (m_p[0] == '0') {
        for (; *m_p >= '0' && *m_p <= '7'; ++m_p)
          u = u * 8 + static_cast<unsigned>(*m_p - '0');
      } else {
        for (; std::isdigit(static_cast<unsigned char>(*m_p)); ++m_p)
          u = u * 10 + static_cast<unsigned>(*m_p - '0');
      }
      while (*m_p == 'u' || *m_p == 'U' || *m_p == 'l' || *m_p == 'L')
        ++m_p;
      if (std::isalnum(static_cast<unsigned char>(*m_p)) || *m_p == '.' || *m_p == '_')
        return false;
      v = static_cast<long long>(u);
      return true;
    }
    if (*m_p == '\'' || (m_p[0] == 'L' && m_p[1] == '\''))
      return character(v);
    if (std::isalpha(static_cast<unsigned char>(*m_p)) || *m_p == '_') {
      const char* start = m_p;
      while (std::isalnum(static_cast<unsigned char>(*m_p)) || *m_p == '_' || *m_p == '$')
        ++m_p;
      const std::string name(start, m_p);
      if (name == "true" || name == "false") {
        v = name == "true";
        return true;
      }
      const char* unique = strid_find(name.c_str());
      CxxTypeDesc* type = nullptr;
      CxxSymbolEntry* entry = nullptr;
      CxxEnumerator* e = unique ? cxx_lookup_enumerator(unique, cxx_symtab_current(), &type,
                                                        &entry, m_scope, 1)
                                : nullptr;
      if (!e)
        return false;
      if (type && type->data && !type->enum_data()->evaluated)
        cxx_enum_evaluate(type, nullptr, nullptr, 0);
      if (!e->value_known)
        return false;
      v = cxx_enumerator_value(e);
      return true;
    }
    return false;
  }

  bool character(long long& v)
  {
    if (*m_p == 'L')
      ++m_p;
    ++m_p;
    long long c = 0;
    if (*m_p == '\\') {
      ++m_p;
      const char e = *m_p++;
      switch (e) {
      case 'n': c = 10; break;
      case 't': c = 9; break;
      case 'r': c = 13; break;
      case 'a': c = 7; break;
      case 'b': c = 8; break;
      case 'f': c = 12; break;
      case 'v': c = 11; break;
      case 'x':
        while (std::isxdigit(static_cast<unsigned char>(*m_p))) {
          c = c * 16 + (std::isdigit(static_cast<unsigned char>(*m_p)) ? *m_p - '0'
                                                                       : std::tolower(*m_p) - 'a' + 10);
          ++m_p;
        }
        break;
      default:
        if (e >= '0' && e <= '7') {
          c = e - '0';
          for (int i = 0; i < 2 && *m_p >= '0' && *m_p <= '7'; ++i)
            c = c * 8 + (*m_p++ - '0');
        } else {
          c = static_cast<unsigned char>(e);
        }
      }
    } else if (*m_p) {
      c = static_cast<signed char>(*m_p++);
    }
    if (*m_p != '\'')
      return false;
    ++m_p;
    v = c;
    return true;
  }
};

}  // namespace

bool cxx_const_eval(const char* text, const CxxScopeRef* scope, long long* value)
{
  if (!text || !*text || !value)
    return false;
  Eval e(text, scope);
  return e.run(value);
}
