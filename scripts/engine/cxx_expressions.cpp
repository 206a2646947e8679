// Script expressions of the C++ compiler: a parser of the expression forms
// the statements hand over (values, designators, capacities, counts) into
// CxxExprNode trees, their value classes and the evaluation of integer
// constant expressions with explicit 32-bit wrapping.
#include "scripts/engine/cxx_analysis.h"

#include "analysis/cxx/cxxexpr.h"
#include "foundation/expr.h"
#include "foundation/ribbon.h"
#include "foundation/textlib.h"
#include "scripts/engine/diag.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

CxxExprNode* node(int32_t kind)
{
  auto* n = new CxxExprNode{};
  n->kind = kind;
  return n;
}

// --- Integers held in the 168-bit Pint of a node. ---

Pint pint_of(long long v)
{
  Pint p;
  const auto u = static_cast<unsigned long long>(v);
  for (int k = 1; k <= 20; ++k)
    p.b[k] = k <= 8 ? static_cast<std::uint8_t>(u >> (8 * (k - 1))) : (v < 0 ? 0xFF : 0);
  p.b[0] = v < 0 ? 0xFF : 0;
  return p;
}

// The value when it fits 64 bits.
bool pint_value(const Pint& p, long long& out)
{
  unsigned long long u = 0;
  for (int k = 1; k <= 8; ++k)
    u |= static_cast<unsigned long long>(p.b[k]) << (8 * (k - 1));
  out = static_cast<long long>(u);
  const std::uint8_t fill = out < 0 ? 0xFF : 0;
  for (int k = 9; k <= 20; ++k)
    if (p.b[k] != fill)
      return false;
  return p.b[0] == fill;
}

// --- The parser. ---

class Parser {
public:
  explicit Parser(const std::string& text) : s_(text) {}

  CxxExprNode* parse()
  {
    CxxExprNode* tree = conditional();
    skip();
    if (tree == nullptr || p_ < s_.size()) {
      ptu_expr_release(tree);
      return node(CXX_EXPR_INVALID);
    }
    return tree;
  }

private:
  const std::string& s_;
  std::size_t p_ = 0;

  void skip()
  {
    while (p_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[p_])))
      ++p_;
  }
  bool at(const char* token)
  {
    skip();
    return s_.compare(p_, std::char_traits<char>::length(token), token) == 0;
  }
  bool eat(const char* token)
  {
    if (!at(token))
      return false;
    p_ += std::char_traits<char>::length(token);
    return true;
  }
  static bool ident_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

  std::string identifier()
  {
    skip();
    const std::size_t start = p_;
    if (p_ < s_.size() && (std::isalpha(static_cast<unsigned char>(s_[p_])) || s_[p_] == '_'))
      while (p_ < s_.size() && ident_char(s_[p_]))
        ++p_;
    return s_.substr(start, p_ - start);
  }

  static CxxExprNode* binary(int op, CxxExprNode* left, CxxExprNode* right)
  {
    CxxExprNode* n = node(CXX_EXPR_BINARY);
    n->op = op;
    n->left = left;
    n->right = right;
    return n;
  }

  CxxExprNode* conditional()
  {
    CxxExprNode* c = binary_level(0);
    if (c == nullptr || !at("?"))
      return c;
    eat("?");
    CxxExprNode* n = node(CXX_EXPR_COND);
    n->condition = c;
    n->if_true = conditional();
    if (n->if_true == nullptr || !eat(":")) {
      ptu_expr_release(n);
      return nullptr;
    }
    n->if_false = conditional();
    if (n->if_false == nullptr) {
      ptu_expr_release(n);
      return nullptr;
    }
    return n;
  }

  // Binary operators by precedence, loosest first; longer tokens first.
  struct Op {
    const char* token;
    int code;
    const char* not_before;  // a token this one must not begin
  };
  static const std::vector<std::vector<Op>>& levels()
  {
    static const std::vector<std::vector<Op>> table = {
        {{"||", CXX_BOP_OROR, nullptr}},
        {{"&&", CXX_BOP_ANDAND, nullptr}},
        {{"|", CXX_BOP_OR, "|"}},
        {{"^", CXX_BOP_XOR, nullptr}},
        {{"&", CXX_BOP_AND, "&"}},
        {{"==", CXX_BOP_EQ, nullptr}, {"!=", CXX_BOP_NE, nullptr}},
        {{"<=", CXX_BOP_LE, nullptr}, {">=", CXX_BOP_GE, nullptr}, {"<", CXX_BOP_LT, "<"},
         {">", CXX_BOP_GT, ">"}},
        {{"<<", CXX_BOP_SHL, nullptr}, {">>", CXX_BOP_SHR, nullptr}},
        {{"+", CXX_BOP_ADD, nullptr}, {"-", CXX_BOP_SUB, ">"}},
        {{"*", CXX_BOP_MUL, nullptr}, {"/", CXX_BOP_DIV, nullptr}, {"%", CXX_BOP_MOD, nullptr}},
    };
    return table;
  }

  const Op* operator_at(std::size_t level)
  {
    for (const Op& op : levels()[level]) {
      if (!at(op.token))
        continue;
      const std::size_t after = p_ + std::char_traits<char>::length(op.token);
      if (op.not_before != nullptr && s_.compare(after, 1, op.not_before) == 0)
        continue;
      // "=" after a comparison or shift starts another operator.
      if (after < s_.size() && s_[after] == '=' && op.code != CXX_BOP_LE && op.code != CXX_BOP_GE &&
          op.code != CXX_BOP_EQ && op.code != CXX_BOP_NE)
        continue;
      return &op;
    }
    return nullptr;
  }

  CxxExprNode* binary_level(std::size_t level)
  {
    if (level == levels().size())
      return unary();
    CxxExprNode* left = binary_level(level + 1);
    while (left != nullptr) {
      const Op* op = operator_at(level);
      if (op == nullptr)
        break;
      eat(op->token);
      CxxExprNode* right = binary_level(level + 1);
      if (right == nullptr) {
        ptu_expr_release(left);
        return nullptr;
      }
      left = binary(op->code, left, right);
    }
    return left;
  }

  CxxExprNode* unary()
  {
    struct U {
      const char* token;
      int kind;
      int op;
    };
    static const U forms[] = {{"-", CXX_EXPR_UNARY, CXX_UOP_MINUS},
                              {"!", CXX_EXPR_UNARY, CXX_UOP_NOT},
                              {"~", CXX_EXPR_UNARY, CXX_UOP_COMPLEMENT},
                              {"*", CXX_EXPR_DEREF, 0},
                              {"&", CXX_EXPR_ADDRESS, 0}};
    if (at("+") && !at("++")) {
      eat("+");
      return unary();
    }
    for (const U& u : forms) {
      if (at(u.token) && !at("->") && !at("--") && !at("&&")) {
        eat(u.token);
        CxxExprNode* operand = unary();
        if (operand == nullptr)
          return nullptr;
        CxxExprNode* n = node(u.kind);
        n->op = u.op;
        n->operand = operand;
        return n;
      }
    }
    skip();
    if (s_.compare(p_, 6, "sizeof") == 0 && (p_ + 6 >= s_.size() || !ident_char(s_[p_ + 6]))) {
      p_ += 6;
      CxxExprNode* operand = unary();
      if (operand == nullptr)
        return nullptr;
      CxxExprNode* n = node(CXX_EXPR_UNARY);
      n->op = CXX_UOP_SIZEOF;
      n->operand = operand;
      return n;
    }
    if (CxxExprNode* cast = cast_form())
      return cast;
    return postfix(primary());
  }

  // "(" basic type words ")" operand.
  CxxExprNode* cast_form()
  {
    if (!at("("))
      return nullptr;
    const std::size_t start = p_;
    const std::size_t close = s_.find(')', start);
    if (close == std::string::npos)
      return nullptr;
    static const char* const words[] = {"int", "char", "short", "long", "unsigned", "signed",
                                        "float", "double", "bool", "void", "const"};
    std::string inner = s_.substr(start + 1, close - start - 1);
    std::string rest;
    bool any = false;
    for (std::size_t i = 0; i < inner.size();) {
      if (std::isspace(static_cast<unsigned char>(inner[i])) || inner[i] == '*') {
        ++i;
        continue;
      }
      std::size_t j = i;
      while (j < inner.size() && ident_char(inner[j]))
        ++j;
      const std::string w = inner.substr(i, j - i);
      bool known = false;
      for (const char* k : words)
        known = known || w == k;
      if (!known)
        return nullptr;
      any = true;
      i = j;
    }
    if (!any)
      return nullptr;
    p_ = close + 1;
    CxxExprNode* operand = unary();
    if (operand == nullptr) {
      p_ = start;
      return nullptr;
    }
    CxxExprNode* n = node(CXX_EXPR_CAST);
    n->type = node(CXX_EXPR_NAME);
    n->type->name = strid_get(inner.c_str());
    n->operand = operand;
    return n;
  }

  CxxExprNode* postfix(CxxExprNode* base)
  {
    while (base != nullptr) {
      if (eat("[")) {
        CxxExprNode* low = conditional();
        CxxExprNode* n = nullptr;
        if (low != nullptr && eat("..")) {
          n = node(CXX_EXPR_SLICE);
          n->low = low;
          n->high = conditional();
        } else {
          n = node(CXX_EXPR_INDEX);
          n->index = low;
        }
        n->base = base;
        if (low == nullptr || (n->kind == CXX_EXPR_SLICE && n->high == nullptr) || !eat("]")) {
          ptu_expr_release(n);
          return nullptr;
        }
        base = n;
      } else if (at("(")) {
        eat("(");
        CxxExprNode* n = node(CXX_EXPR_CALL);
        n->callee = base;
        if (!eat(")")) {
          do {
            CxxExprNode* arg = conditional();
            if (arg == nullptr) {
              ptu_expr_release(n);
              return nullptr;
            }
            CxxExprNode* e = node(CXX_EXPR_ELEMENT);
            e->item = arg;
            e->prev = n->last_arg;
            (n->last_arg != nullptr ? n->last_arg->next : n->first_arg) = e;
            n->last_arg = e;
            ++n->arg_count;
          } while (eat(","));
          if (!eat(")")) {
            ptu_expr_release(n);
            return nullptr;
          }
        }
        base = n;
      } else if (at(".") && !at("..")) {
        base = member(base, false);
      } else if (eat("->")) {
        base = member(base, true);
      } else {
        break;
      }
    }
    return base;
  }

  CxxExprNode* member(CxxExprNode* object, bool arrow)
  {
    if (!arrow)
      eat(".");
    const std::string name = identifier();
    if (name.empty()) {
      ptu_expr_release(object);
      return nullptr;
    }
    CxxExprNode* n = node(CXX_EXPR_MEMBER);
    n->arrow = arrow ? 1 : 0;
    n->object = object;
    n->member = node(CXX_EXPR_NAME);
    n->member->name = strid_get(name.c_str());
    return n;
  }

  CxxExprNode* number()
  {
    const std::size_t start = p_;
    const char* begin = s_.c_str() + p_;
    char* end = nullptr;
    bool real = false;
    const bool hex = s_.compare(p_, 2, "0x") == 0 || s_.compare(p_, 2, "0X") == 0;
    if (!hex) {
      std::size_t q = p_;
      while (q < s_.size() && std::isdigit(static_cast<unsigned char>(s_[q])))
        ++q;
      real = q < s_.size() && (s_[q] == 'e' || s_[q] == 'E' ||
                               (s_[q] == '.' && s_.compare(q, 2, "..") != 0));
    }
    if (real) {
      std::strtod(begin, &end);
      p_ += static_cast<std::size_t>(end - begin);
      while (p_ < s_.size() && (s_[p_] == 'f' || s_[p_] == 'F' || s_[p_] == 'l' || s_[p_] == 'L'))
        ++p_;
      CxxExprNode* n = node(CXX_EXPR_FLOAT);
      n->text = strid_get(s_.substr(start, p_ - start).c_str());
      return n;
    }
    errno = 0;
    const unsigned long long v = std::strtoull(begin, &end, 0);
    const bool too_big = errno == ERANGE;
    p_ += static_cast<std::size_t>(end - begin);
    CxxExprNode* n = node(CXX_EXPR_INT);
    n->signed_size = -32;
    while (p_ < s_.size() && std::strchr("uUlL", s_[p_]) != nullptr) {
      if (s_[p_] == 'u' || s_[p_] == 'U')
        n->signed_size = 32;
      else
        ++n->long_rank;
      ++p_;
    }
    n->value = pint_of(static_cast<long long>(v));
    if (too_big || (v > static_cast<unsigned long long>(LLONG_MAX))) {
      // Beyond 64 bits or above the signed range: a value that never fits an int.
      n->value = pint_of(LLONG_MAX);
      n->value.b[9] = 1;
    }
    return n;
  }

  CxxExprNode* literal(char quote)
  {
    const std::size_t start = p_;
    for (++p_; p_ < s_.size() && s_[p_] != quote; ++p_)
      if (s_[p_] == '\\')
        ++p_;
    if (p_ >= s_.size())
      return nullptr;
    ++p_;
    const std::string body = s_.substr(start + 1, p_ - start - 2);
    if (quote == '"') {
      CxxExprNode* n = node(CXX_EXPR_STRING);
      n->text = strid_get(body.c_str());
      return n;
    }
    CxxExprNode* n = node(CXX_EXPR_INT);
    n->is_char = 1;
    n->signed_size = -8;
    int c = body.empty() ? 0 : static_cast<unsigned char>(body[0]);
    if (body.size() > 1 && body[0] == '\\') {
      static const char escapes[] = "n\nt\tr\rb\bf\fv\va\a0\0\\\\''\"\"";
      c = body[1];
      for (std::size_t i = 0; i + 1 < sizeof escapes; i += 2)
        if (escapes[i] == body[1]) {
          c = escapes[i + 1];
          break;
        }
      if (body[1] == 'x')
        c = static_cast<int>(std::strtol(body.c_str() + 2, nullptr, 16));
      else if (std::isdigit(static_cast<unsigned char>(body[1])))
        c = static_cast<int>(std::strtol(body.c_str() + 1, nullptr, 8));
    }
    n->value = pint_of(c);
    return n;
  }

  CxxExprNode* list()
  {
    CxxExprNode* n = node(CXX_EXPR_LIST);
    std::vector<CxxExprNode*> elements;
    auto fail = [&]() {
      for (CxxExprNode* e : elements)
        ptu_expr_release(e);
      ptu_expr_release(n);
      return nullptr;
    };
    if (!eat("}")) {
      do {
        if (at("}") || at(",")) {
          elements.push_back(node(CXX_EXPR_EMPTY));
          continue;
        }
        CxxExprNode* e = conditional();
        if (e == nullptr)
          return fail();
        if (eat("..")) {
          CxxExprNode* a = node(CXX_EXPR_ASSOC);
          a->low = e;
          a->high = conditional();
          elements.push_back(a);
          if (a->high == nullptr || !eat("=>"))
            return fail();
          a->value_node = conditional();
          if (a->value_node == nullptr)
            return fail();
        } else if (eat("=>")) {
          CxxExprNode* a = node(CXX_EXPR_ASSOC);
          a->low = e;
          elements.push_back(a);
          a->value_node = conditional();
          if (a->value_node == nullptr)
            return fail();
        } else {
          elements.push_back(e);
        }
      } while (eat(","));
      if (!eat("}"))
        return fail();
    }
    n->count = static_cast<int32_t>(elements.size());
    n->elements = new CxxExprNode*[elements.size() + 1];
    for (std::size_t i = 0; i < elements.size(); ++i)
      n->elements[i] = elements[i];
    return n;
  }

  CxxExprNode* primary()
  {
    skip();
    if (p_ >= s_.size())
      return nullptr;
    const char c = s_[p_];
    if (std::isdigit(static_cast<unsigned char>(c)) ||
        (c == '.' && p_ + 1 < s_.size() && std::isdigit(static_cast<unsigned char>(s_[p_ + 1]))))
      return number();
    if (c == '"' || c == '\'')
      return literal(c);
    if (eat("(")) {
      CxxExprNode* inner = conditional();
      if (inner == nullptr || !eat(")")) {
        ptu_expr_release(inner);
        return nullptr;
      }
      CxxExprNode* n = node(CXX_EXPR_PAREN);
      n->operand = inner;
      return n;
    }
    if (eat("{"))
      return list();
    if (eat("::")) {
      const std::string name = identifier();
      if (name.empty())
        return nullptr;
      CxxExprNode* n = node(CXX_EXPR_GLOBAL);
      n->member = node(CXX_EXPR_NAME);
      n->member->name = strid_get(name.c_str());
      return n;
    }
    std::string name = identifier();
    if (name.empty())
      return nullptr;
    if (name == "this")
      return node(CXX_EXPR_THIS);
    CxxExprNode* n = node(CXX_EXPR_NAME);
    n->name = strid_get(name.c_str());
    while (at("::")) {
      eat("::");
      const std::string member = identifier();
      if (member.empty()) {
        ptu_expr_release(n);
        return nullptr;
      }
      CxxExprNode* q = node(CXX_EXPR_QUALIFIED);
      q->scope = n;
      q->member = node(CXX_EXPR_NAME);
      q->member->name = strid_get(member.c_str());
      n = q;
    }
    return n;
  }
};

// --- Evaluation. ---

int wrap32(long long v) { return static_cast<int>(static_cast<std::uint32_t>(v)); }

int eval(const CxxExprNode* t)
{
  if (t == nullptr) {
    ptu_warning("CONSTINIT", "");
    return 0;
  }
  switch (t->kind) {
    case CXX_EXPR_INT: {
      long long v = 0;
      if (!pint_value(t->value, v) || v < INT_MIN || v > INT_MAX) {
        ptu_warning("OVERFLOW", "");
        return 0;
      }
      return static_cast<int>(v);
    }
    case CXX_EXPR_FLOAT: {
      const double d = std::floor(std::strtod(t->text != nullptr ? t->text : "0", nullptr));
      if (!(d >= INT_MIN && d <= INT_MAX)) {
        ptu_warning("OVERFLOW", "");
        return 0;
      }
      return static_cast<int>(d);
    }
    case CXX_EXPR_NAME: {
      const std::string name = t->name != nullptr ? t->name : "";
      if (name == "true")
        return 1;
      if (name != "false")
        ptu_warning("CONSTINIT", name);
      return 0;
    }
    case CXX_EXPR_PAREN:
    case CXX_EXPR_CAST: return eval(t->operand);
    case CXX_EXPR_UNARY: {
      // sizeof has no value here; its operand is not evaluated.
      if (t->op != CXX_UOP_MINUS && t->op != CXX_UOP_NOT && t->op != CXX_UOP_COMPLEMENT) {
        ptu_warning("CONSTINIT", "");
        return 0;
      }
      const long long a = eval(t->operand);
      switch (t->op) {
        case CXX_UOP_MINUS: return wrap32(-a);
        case CXX_UOP_NOT: return a == 0 ? 1 : 0;
        case CXX_UOP_COMPLEMENT: return wrap32(~a);
        default: ptu_warning("CONSTINIT", ""); return 0;
      }
    }
    case CXX_EXPR_BINARY: {
      // Both sides are evaluated first, so that the warnings of both appear.
      const long long a = eval(t->left);
      const long long b = eval(t->right);
      const auto pattern = static_cast<std::uint32_t>(a);
      const int count = static_cast<int>(b & 31);
      switch (t->op) {
        case CXX_BOP_ADD: return wrap32(a + b);
        case CXX_BOP_SUB: return wrap32(a - b);
        case CXX_BOP_MUL: return wrap32(a * b);
        case CXX_BOP_DIV:
        case CXX_BOP_MOD:
          if (b == 0) {
            ptu_warning("DIVBYZERO", "");
            return 0;
          }
          // The quotient of INT_MIN by -1 does not fit: it wraps to INT_MIN.
          if (t->op == CXX_BOP_DIV && a == INT_MIN && b == -1)
            ptu_warning("OVERFLOW", "");
          return wrap32(t->op == CXX_BOP_DIV ? a / b : a % b);
        case CXX_BOP_LT: return a < b;
        case CXX_BOP_GT: return a > b;
        case CXX_BOP_LE: return a <= b;
        case CXX_BOP_GE: return a >= b;
        case CXX_BOP_NE: return a != b;
        case CXX_BOP_EQ: return a == b;
        case CXX_BOP_AND: return wrap32(a & b);
        case CXX_BOP_OR: return wrap32(a | b);
        case CXX_BOP_XOR: return wrap32(a ^ b);
        case CXX_BOP_ANDAND: return a != 0 && b != 0;
        case CXX_BOP_OROR: return a != 0 || b != 0;
        // Shifts work on the 32-bit pattern; the right shift propagates the sign.
        case CXX_BOP_SHL: return static_cast<int>(pattern << count);
        case CXX_BOP_SHR: {
          const std::uint32_t shifted = pattern >> count;
          const bool negative = (pattern & 0x80000000u) != 0;
          const std::uint32_t fill = negative && count > 0 ? ~(0xFFFFFFFFu >> count) : 0;
          return static_cast<int>(shifted | fill);
        }
        default: ptu_warning("CONSTINIT", ""); return 0;
      }
    }
    default: ptu_warning("CONSTINIT", ""); return 0;
  }
}

}  // namespace

CxxExprNode* ptu_parse_script_expr(const std::string& text)
{
  std::string trimmed;
  str_trim(text, trimmed);
  if (trimmed.empty())
    return nullptr;
  return Parser(trimmed).parse();
}

void ptu_expr_release(CxxExprNode*& tree)
{
  if (tree == nullptr)
    return;
  for (CxxExprNode** child :
       {&tree->operand, &tree->base, &tree->index, &tree->low, &tree->high, &tree->value_node,
        &tree->callee, &tree->object, &tree->member, &tree->left, &tree->right, &tree->condition,
        &tree->if_true, &tree->if_false, &tree->type, &tree->item, &tree->scope})
    ptu_expr_release(*child);
  for (CxxExprNode* e = tree->first_arg; e != nullptr;) {
    CxxExprNode* next = e->next;
    ptu_expr_release(e);
    e = next;
  }
  for (int i = 0; i < tree->count && tree->elements != nullptr; ++i)
    ptu_expr_release(tree->elements[i]);
  delete[] tree->elements;
  delete tree;
  tree = nullptr;
}

int ptu_eval_const_expr(const CxxExprNode* tree) { return eval(tree); }

int ptu_expr_value_class(const CxxExprNode* t)
{
  if (t == nullptr)
    return 18;
  switch (t->kind) {
    case CXX_EXPR_INT: return 2;
    case CXX_EXPR_FLOAT: return 3;
    case CXX_EXPR_NAME:
    case CXX_EXPR_GLOBAL:
    case CXX_EXPR_TEMPLATE_ID: return 1;
    case CXX_EXPR_STRING: return 4;
    case CXX_EXPR_PAREN:
    case CXX_EXPR_UNARY:
    case CXX_EXPR_CAST: return ptu_expr_value_class(t->operand);
    case CXX_EXPR_BINARY: {
      const int left = ptu_expr_value_class(t->left);
      return left == 2 || left == 3 ? ptu_expr_value_class(t->right) : left;
    }
    case CXX_EXPR_INDEX:
    case CXX_EXPR_SLICE:
    case CXX_EXPR_CALL:
    case CXX_EXPR_CONSTRUCT:
    case CXX_EXPR_ASSOC:
    case CXX_EXPR_LIST:
    case CXX_EXPR_COND:
    case CXX_EXPR_DEREF: return 5;
    case CXX_EXPR_MEMBER:
    case CXX_EXPR_QUALIFIED:
    case CXX_EXPR_MEMBER_POINTER: return 10;
    case CXX_EXPR_ADDRESS:
    case CXX_EXPR_NEW: return 12;
    default: return 18;
  }
}

bool ptu_check_value_class(int value_class, int variable_class, const std::string& text)
{
  // The variable classes each value class may be given to, as bits.
  auto bits = [](std::initializer_list<int> classes) {
    unsigned mask = 0;
    for (int c : classes)
      mask |= 1u << c;
    return mask;
  };
  unsigned accepted = 0;
  switch (value_class) {
    case TYPE_ENTIER:
      accepted = bits({TYPE_ENTIER, TYPE_BOOLEEN, TYPE_CARACTERE, TYPE_REEL, TYPE_POINTEUR});
      break;
    case TYPE_BOOLEEN: accepted = bits({TYPE_ENTIER, TYPE_BOOLEEN}); break;
    case TYPE_CARACTERE:
    case TYPE_REEL: accepted = bits({TYPE_ENTIER, TYPE_CARACTERE, TYPE_REEL}); break;
    case TYPE_CHAINE:
    case TYPE_PTR_CHAINE: accepted = bits({TYPE_CHAINE, TYPE_POINTEUR, TYPE_PTR_CHAINE}); break;
    case TYPE_ENUM: accepted = bits({TYPE_ENUM}); break;
    case TYPE_POINTEUR:
      accepted = bits({TYPE_ENTIER, TYPE_CHAINE, TYPE_POINTEUR, TYPE_PTR_CHAINE});
      break;
    case TYPE_INCONNU: accepted = bits({TYPE_INCONNU}); break;
    default: break;
  }
  if (variable_class >= 0 && variable_class < 32 && (accepted & (1u << variable_class)) != 0)
    return true;
  ptu_warning("TYPEINCOM", text);
  return false;
}

bool ptu_eval_const_text(const std::string& text, int& value)
{
  value = 0;
  CxxExprNode* tree = ptu_parse_script_expr(text);
  const int cls = ptu_expr_value_class(tree);
  const bool constant = cls == 2 || cls == 3;
  if (constant)
    value = ptu_eval_const_expr(tree);
  ptu_expr_release(tree);
  return constant;
}
