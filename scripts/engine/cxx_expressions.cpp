// Script expressions of the C++ compiler: the texts the statements hand
// over (values, designators, capacities, counts) parsed by the analyser's
// expression parser into CxxExprNode trees, their value classes and the
// evaluation of integer constant expressions with explicit 32-bit wrapping.
#include "scripts/engine/cxx_analysis.h"

#include "analysis/cxx/cxxexpr.h"
#include "analysis/cxx/cxxsymtab.h"
#include "foundation/expr.h"
#include "foundation/textlib.h"
#include "scripts/engine/cxx_typing.h"
#include "scripts/engine/diag.h"

#include <climits>
#include <cstdint>

namespace {

// The value of a constant as an int; the warning OVERFLOW and 0 when it
// does not fit.
int int_value(const Pint& p)
{
  if (!pint_fits_signed(p, 31)) {
    ptu_warning("OVERFLOW", "");
    return 0;
  }
  int v = 0;
  pint_to_int(v, p);
  return v;
}

int wrap32(long long v) { return static_cast<int>(static_cast<std::uint32_t>(v)); }

// The script's own rules, not C's: the trees come unfolded, every
// operation is computed here in 64 bits and wrapped to 32 explicitly.
int eval(const CxxExprNode* t)
{
  if (t == nullptr) {
    ptu_warning("CONSTINIT", "");
    return 0;
  }
  switch (t->kind) {
    case CXX_EXPR_INT: return int_value(t->value);
    case CXX_EXPR_FLOAT: {
      // The integer part of the constant.
      Pfloat magnitude = t->fvalue;
      magnitude.negative = 0;
      Pint whole;
      if (pfloat_to_pint(whole, magnitude) == 0) {
        ptu_warning("OVERFLOW", "");
        return 0;
      }
      const long long v = int_value(whole);
      return t->fvalue.negative != 0 ? wrap32(-v) : static_cast<int>(v);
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
        default: return wrap32(~a);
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
  // Names are looked up in the analysed unit, from the class of the
  // current service; the analyser's messages on the way are not the
  // script's (the statements report what they refuse themselves).
  cxx_symtab_set_current(&ptu_cxx_symbols());
  const AnaMessageCallback saved = cxx_set_message_callback(cxx_note_message);
  CxxExprNode* tree = cxx_parse_expression_unfolded(trimmed.c_str(), ptu_service_class_name(), "",
                                                    0, cxx_note_message);
  cxx_set_message_callback(saved);
  return tree;
}

void ptu_expr_release(CxxExprNode*& tree) { cxx_expr_free(&tree); }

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
