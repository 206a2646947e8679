// Expression and type helpers of the C compiler.
#include "scripts/c/expressions.h"

#include "analysis/c/cana_expr.h"
#include "analysis/c/cana_types.h"
#include "foundation/pint.h"
#include "foundation/ribbon.h"
#include "scripts/engine/diag.h"
#include "scripts/engine/texts.h"

#include <climits>
#include <cstdint>

namespace {

// A result of the evaluator that must stand as an int.
std::int64_t as_int(std::int64_t value, const std::string& what)
{
  if (value < INT_MIN || value > INT_MAX) {
    ptu_warning("OVERFLOW", what);
    return 0;
  }
  return value;
}

std::int64_t pint_value(const Pint& p)
{
  if (!pint_fits_signed(p, 31)) {
    std::string text;
    pint_image(p, FMT_DECIMAL, 0, text);
    ptu_warning("OVERFLOW", text);
    return 0;
  }
  int value = 0;
  pint_to_int(value, p);
  return value;
}

std::int64_t not_constant(const std::string& what)
{
  ptu_warning("CONSTINIT", what);
  return 0;
}

std::int64_t eval(const CanaExprNode* n);

std::int64_t eval_unary(const CanaExprNode* n)
{
  const std::int64_t v = eval(n->a);
  switch (n->op) {
    case CANA_OP_NEG: return as_int(-v, "-");
    case CANA_OP_NOT: return v == 0 ? 1 : 0;
    case CANA_OP_COMPL: return ~v;
    default: return not_constant("");
  }
}

std::int64_t eval_binary(const CanaExprNode* n)
{
  // Both operands are evaluated, so that the warnings of both appear.
  const std::int64_t l = eval(n->a);
  const std::int64_t r = eval(n->b);
  switch (n->op) {
    case CANA_OP_ADD: return as_int(l + r, "+");
    case CANA_OP_SUB: return as_int(l - r, "-");
    case CANA_OP_MUL: return as_int(l * r, "*");
    case CANA_OP_DIV:
    case CANA_OP_MOD:
      if (r == 0) {
        ptu_warning("DIVBYZERO", "");
        return 0;
      }
      return n->op == CANA_OP_DIV ? as_int(l / r, "/") : l % r;
    case CANA_OP_LT: return l < r;
    case CANA_OP_GT: return l > r;
    case CANA_OP_LE: return l <= r;
    case CANA_OP_GE: return l >= r;
    case CANA_OP_NE: return l != r;
    case CANA_OP_EQ: return l == r;
    case CANA_OP_BITAND: return l & r;
    case CANA_OP_BITOR: return l | r;
    case CANA_OP_XOR: return l ^ r;
    case CANA_OP_AND: return l != 0 && r != 0;
    case CANA_OP_OR: return l != 0 || r != 0;
    // Shifts work on the 32-bit pattern, their count taken modulo 32.
    case CANA_OP_SHL:
      return static_cast<std::int32_t>(static_cast<std::uint32_t>(l) << (r & 31));
    case CANA_OP_SHR: return l >> (r & 31);
    default: return not_constant("");
  }
}

std::int64_t eval(const CanaExprNode* n)
{
  if (n == nullptr)
    return not_constant("");
  switch (n->kind) {
    case CANA_EXPR_INT: return pint_value(n->ival);
    case CANA_EXPR_FLOAT: {
      Pint floor{};
      if (pfloat_to_pint(floor, n->fval) == 0)
        return as_int(INT64_MAX, "");
      return pint_value(floor);
    }
    case CANA_EXPR_NAME: return not_constant(n->text != nullptr ? n->text : "");
    case CANA_EXPR_PAREN: return eval(n->a);
    case CANA_EXPR_CAST: return eval(n->b);
    case CANA_EXPR_UNARY: return eval_unary(n);
    case CANA_EXPR_BINARY: return eval_binary(n);
    default: return not_constant("");
  }
}

bool is_signed_char(CanaTypeDesc* type)
{
  CanaTypeDesc* t = ctype_strip(type);
  return t != nullptr && t->kind == CANA_INTEGRAL && t->data != nullptr &&
         t->intData()->charFlag != 0 && t->intData()->signedSize < 0;
}

}  // namespace

int ptuc_eval_const_expr(const CanaExprNode* tree) { return static_cast<int>(eval(tree)); }

int ptuc_expr_kind(const CanaExprNode* tree)
{
  if (tree == nullptr)
    return -1;
  switch (tree->kind) {
    case CANA_EXPR_NAME:
    case CANA_EXPR_INDEX:
    case CANA_EXPR_SLICE:
    case CANA_EXPR_MEMBER:
    case CANA_EXPR_DEREF: return tree->kind;
    case CANA_EXPR_PAREN: return ptuc_expr_kind(tree->a);
    case CANA_EXPR_CAST: return ptuc_expr_kind(tree->b);
    default: return -1;
  }
}

CanaTypeDesc* ctype_strip(CanaTypeDesc* type)
{
  while (type != nullptr && type->data != nullptr &&
         (type->kind == CANA_TYPEDEF || type->kind == CANA_QUALIFIER))
    type = type->kind == CANA_TYPEDEF ? type->typedefData()->named : type->qualifier()->qualified;
  return type;
}

bool ctype_is_pointer(CanaTypeDesc* type)
{
  CanaTypeDesc* t = ctype_strip(type);
  return t != nullptr && t->kind == CANA_POINTER;
}

bool ctype_is_void(CanaTypeDesc* type)
{
  CanaTypeDesc* t = ctype_strip(type);
  return t != nullptr && t->kind == CANA_VOID;
}

bool ctype_is_char_pointer(CanaTypeDesc* type)
{
  CanaTypeDesc* t = ctype_strip(type);
  return ctype_is_pointer(t) && t->data != nullptr && is_signed_char(t->box()->pointee);
}

bool ctype_is_void_pointer(CanaTypeDesc* type)
{
  CanaTypeDesc* t = ctype_strip(type);
  return ctype_is_pointer(t) && t->data != nullptr && ctype_is_void(t->box()->pointee);
}

void ctype_zero_initializer(CanaTypeDesc* type, std::string& out)
{
  if (type == nullptr) {
    out += "0";
    return;
  }
  switch (type->kind) {
    case CANA_INTEGRAL:
    case CANA_POINTER:
    case CANA_ARRAY:
    case CANA_ENUM:
    case CANA_FUNCTION: out += "0"; break;
    case CANA_FLOATING: out += "0.0"; break;
    case CANA_STRUCT:
    case CANA_UNION: {
      const CanaStructData* s = type->structData();
      const CanaMember* first = s != nullptr ? s->first : nullptr;
      if (type->kind == CANA_UNION && first == nullptr) {
        out += "{0}";
        break;
      }
      out += "{";
      for (const CanaMember* m = first; m != nullptr; m = m->next) {
        if (m != first)
          out += ",";
        ctype_zero_initializer(m->decl != nullptr ? m->decl->type : nullptr, out);
        if (type->kind == CANA_UNION)
          break;
      }
      out += "}";
      break;
    }
    case CANA_TYPEDEF:
      ctype_zero_initializer(type->data != nullptr ? type->typedefData()->named : nullptr, out);
      break;
    case CANA_QUALIFIER:
      ctype_zero_initializer(type->data != nullptr ? type->qualifier()->qualified : nullptr, out);
      break;
    default: break;
  }
}

void ptuc_table_insert(PtucColumnNode*& root, Ribbon*& ribbon, const int values[4],
                       const std::string& name)
{
  auto* node = new PtucColumnNode;
  node->entry.name = ribbon_intern(name, ribbon);
  for (int i = 0; i < 4; ++i)
    node->entry.values[i] = values[i];
  PtucColumnNode** link = &root;
  while (*link != nullptr) {
    PtucColumnNode* here = *link;
    const int order = ribbon_compare_brackets(here->entry.name, name, ribbon);
    if (order == 0) {
      node->equal = here->equal;
      here->equal = node;
      return;
    }
    link = order < 0 ? &here->left : &here->right;
  }
  *link = node;
}

const PtucColumn* ptuc_table_find(const std::string& name, const PtucColumnNode* root,
                                  const Ribbon* ribbon)
{
  while (root != nullptr) {
    const int order = ribbon_compare_brackets(root->entry.name, name, ribbon);
    if (order == 0)
      return &root->entry;
    root = order < 0 ? root->left : root->right;
  }
  return nullptr;
}

void ptuc_table_free(PtucColumnNode*& root)
{
  if (root == nullptr)
    return;
  ptuc_table_free(root->left);
  ptuc_table_free(root->equal);
  ptuc_table_free(root->right);
  delete root;
  root = nullptr;
}

std::string ptuc_strip_brackets(const std::string& text)
{
  std::string out;
  for (const char c : text)
    if (c != '[' && c != ']')
      out += c;
  return out;
}

PtucWordAndRest ptuc_first_word(const std::string& text)
{
  const std::size_t blank = text.find_first_of(" \t");
  if (blank == std::string::npos)
    return {text, std::string()};
  return {text.substr(0, blank), ptu_trim(text.substr(blank))};
}
