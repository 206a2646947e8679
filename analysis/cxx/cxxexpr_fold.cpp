// Folding of constant operations as a C compiler does it: integer
// promotions and the usual arithmetic conversions over the target's integer
// model, truncating division, results wrapped to their type; floating
// operations in exact decimal arithmetic.
#include "analysis/cxx/cxxexpr_internal.h"
#include "analysis/cxx/cxxglobals.h"
#include "analysis/cxx/cxxscope.h"
#include "foundation/ribbon.h"

#include <QString>

namespace {

using u128 = unsigned __int128;
using s128 = __int128;

// The low 128 bits of a value.
u128 to_u128(const Pint& v)
{
  u128 r = 0;
  for (int k = 16; k >= 1; --k)
    r = (r << 8) | v.b[static_cast<size_t>(k)];
  return r;
}

// A value of `t` from its 128-bit pattern (wrapped to `t`).
Pint from_u128(u128 x, const CxxIntType& t)
{
  Pint v{};
  for (int k = 1; k <= 16; ++k) {
    v.b[static_cast<size_t>(k)] = static_cast<std::uint8_t>(x & 0xff);
    x >>= 8;
  }
  // Bits 128 and up copy bit 127, then the value is wrapped to its type.
  const std::uint8_t fill = (v.b[16] & 0x80) ? 0xff : 0;
  for (int k = 17; k <= 20; ++k)
    v.b[static_cast<size_t>(k)] = fill;
  v.b[0] = fill;
  cxx_int_wrap(v, t);
  return v;
}

// The value of a constant already wrapped to `t`, as a signed 128-bit number.
s128 signed_value(const Pint& v, const CxxIntType& t)
{
  Pint w = v;
  cxx_int_wrap(w, t);
  return static_cast<s128>(to_u128(w));
}

bool foldable(const CxxIntType& t)
{
  return t.bits > 0 && t.bits <= 128;
}

void report_division_by_zero()
{
  const QString empty;
  cxx_emit_message(2, "DIVBYZERO", &empty, cxx_context_file(), cxx_context_line());
}

bool is_zero(const Pfloat& x)
{
  return pfloat_compare(x, pfloat_zero) == 0;
}

Pfloat as_float(const CxxExprNode& n)
{
  if (n.kind == CXX_EXPR_FLOAT)
    return n.fvalue;
  Pfloat f;
  pfloat_from_pint(f, n.value);
  return f;
}

CxxExprNode float_constant(const Pfloat& f)
{
  CxxExprNode n = cxx_expr_node(CXX_EXPR_FLOAT);
  n.fvalue = f;
  return n;
}

// The int 1 or 0 that comparison `op` gives for an ordering c (<0, 0, >0).
CxxExprNode comparison(int op, int c)
{
  const bool v = op == CXX_BOP_LT   ? c < 0
               : op == CXX_BOP_GT   ? c > 0
               : op == CXX_BOP_LE   ? c <= 0
               : op == CXX_BOP_GE   ? c >= 0
               : op == CXX_BOP_NE   ? c != 0
                                    : c == 0;
  return cxx_int_constant_small(v ? 1 : 0);
}

bool fold_float(int op, const CxxExprNode& l, const CxxExprNode& r, CxxExprNode* out)
{
  const Pfloat a = as_float(l);
  const Pfloat b = as_float(r);
  Pfloat f;
  switch (op) {
  case CXX_BOP_ADD: pfloat_add(f, a, b); break;
  case CXX_BOP_SUB: pfloat_sub(f, a, b); break;
  case CXX_BOP_MUL: pfloat_mul(f, a, b); break;
  case CXX_BOP_DIV:
    if (is_zero(b)) {
      report_division_by_zero();
      return false;
    }
    pfloat_div(f, a, b);
    break;
  case CXX_BOP_LT:
  case CXX_BOP_GT:
  case CXX_BOP_LE:
  case CXX_BOP_GE:
  case CXX_BOP_NE:
  case CXX_BOP_EQ: {
    *out = comparison(op, pfloat_compare(a, b));
    return true;
  }
  default: return false;
  }
  *out = float_constant(f);
  return true;
}

}  // namespace

// --- The integer model. ---

CxxIntType cxx_int_plain()
{
  return {cxx_target.int_bits, false, 0};
}

CxxIntType cxx_int_type_of(const CxxExprNode& n)
{
  const int bits = n.signed_size < 0 ? -n.signed_size : n.signed_size;
  return {bits ? bits : cxx_target.int_bits, n.signed_size > 0, n.long_rank};
}

CxxIntType cxx_int_promote(CxxIntType t)
{
  if (t.rank == 0 && t.bits < cxx_target.int_bits)
    return cxx_int_plain();
  if (t.rank == 0 && t.bits == cxx_target.int_bits)
    return {t.bits, t.is_unsigned, 0};
  return t;
}

CxxIntType cxx_int_type_of_desc(const CxxTypeDesc* t, bool promote)
{
  CxxIntType r = cxx_int_plain();
  if (t && t->kind == CXX_INTEGRAL && t->data) {
    const CxxIntData* d = t->int_data();
    const int bits = d->signed_size < 0 ? -d->signed_size : d->signed_size;
    r = {bits ? bits : cxx_target.int_bits, d->signed_size > 0, 0};
    if (r.bits > cxx_target.int_bits)
      r.rank = r.bits > cxx_target.long_bits ? 2 : 1;
    if (d->name && std::string_view(d->name).find("long long") != std::string_view::npos)
      r.rank = 2;
    else if (d->name && std::string_view(d->name).find("long") != std::string_view::npos)
      r.rank = r.rank > 1 ? r.rank : 1;
  }
  return promote ? cxx_int_promote(r) : r;
}

CxxIntType cxx_int_common(CxxIntType a, CxxIntType b)
{
  a = cxx_int_promote(a);
  b = cxx_int_promote(b);
  if (a.is_unsigned == b.is_unsigned)
    return a.rank >= b.rank ? a : b;
  const CxxIntType& u = a.is_unsigned ? a : b;
  const CxxIntType& s = a.is_unsigned ? b : a;
  if (u.rank >= s.rank)
    return u;
  if (s.bits > u.bits)
    return s;
  return {s.bits, true, s.rank};
}

void cxx_int_wrap(Pint& value, const CxxIntType& t)
{
  pint_truncate(value, t.bits);
  if (!t.is_unsigned)
    pint_sign_extend(value, t.bits);
}

CxxExprNode cxx_int_constant(const Pint& value, const CxxIntType& t)
{
  CxxExprNode n = cxx_expr_node(CXX_EXPR_INT);
  n.value = value;
  cxx_int_wrap(n.value, t);
  n.signed_size = t.is_unsigned ? t.bits : -t.bits;
  n.long_rank = t.rank;
  return n;
}

CxxExprNode cxx_int_constant_small(int value)
{
  Pint v{};
  pint_from_int(v, value);
  return cxx_int_constant(v, cxx_int_plain());
}

CxxTypeDesc* cxx_int_type_desc(const CxxIntType& t, const CxxScopeRef& scope)
{
  const char* name = cxx_int_name(t.is_unsigned ? t.bits : -t.bits, 0, t.rank);
  CxxTypeDesc* d = cxx_type_new(
    CXX_INTEGRAL, cxx_int_type_data_new(name, t.is_unsigned ? t.bits : -t.bits, 0), scope.kind,
    scope.scope);
  return cxx_expr_type_record(d, scope);
}

// --- Folding. ---

bool cxx_fold_binary(int op, const CxxExprNode& left, const CxxExprNode& right, CxxExprNode* out)
{
  const bool lnum = left.kind == CXX_EXPR_INT || left.kind == CXX_EXPR_FLOAT;
  const bool rnum = right.kind == CXX_EXPR_INT || right.kind == CXX_EXPR_FLOAT;
  if (!lnum || !rnum)
    return false;
  if (left.kind == CXX_EXPR_FLOAT || right.kind == CXX_EXPR_FLOAT)
    return fold_float(op, left, right, out);

  const CxxIntType lt = cxx_int_type_of(left);
  const CxxIntType rt = cxx_int_type_of(right);
  if (op == CXX_BOP_ANDAND || op == CXX_BOP_OROR) {
    const bool a = !(left.value == pint_const[0]);
    const bool b = !(right.value == pint_const[0]);
    *out = cxx_int_constant_small(op == CXX_BOP_ANDAND ? (a && b) : (a || b));
    return true;
  }
  if (op == CXX_BOP_SHL || op == CXX_BOP_SHR) {
    const CxxIntType t = cxx_int_promote(lt);
    if (!foldable(t) || !foldable(cxx_int_promote(rt)))
      return false;
    const s128 count = signed_value(right.value, cxx_int_promote(rt));
    // Shifts by a negative count or by the width or more are undefined: left as they are.
    if (count < 0 || count >= t.bits)
      return false;
    const int c = static_cast<int>(count);
    const s128 v = signed_value(left.value, t);
    u128 r;
    if (op == CXX_BOP_SHL)
      r = static_cast<u128>(v) << c;
    else if (t.is_unsigned)
      r = (static_cast<u128>(v) & (t.bits == 128 ? ~u128(0) : ((u128(1) << t.bits) - 1))) >> c;
    else
      r = static_cast<u128>(v >> c);
    *out = cxx_int_constant(from_u128(r, t), t);
    return true;
  }

  const CxxIntType t = cxx_int_common(lt, rt);
  if (!foldable(t))
    return false;
  const s128 a = signed_value(left.value, t);
  const s128 b = signed_value(right.value, t);
  const u128 ua = static_cast<u128>(a);
  const u128 ub = static_cast<u128>(b);
  const u128 mask = t.bits == 128 ? ~u128(0) : ((u128(1) << t.bits) - 1);
  u128 r = 0;
  switch (op) {
  case CXX_BOP_ADD: r = ua + ub; break;
  case CXX_BOP_SUB: r = ua - ub; break;
  case CXX_BOP_MUL: r = ua * ub; break;
  case CXX_BOP_DIV:
  case CXX_BOP_MOD:
    if (b == 0) {
      report_division_by_zero();
      return false;
    }
    if (t.is_unsigned) {
      r = op == CXX_BOP_DIV ? (ua & mask) / (ub & mask) : (ua & mask) % (ub & mask);
    } else {
      if (t.bits == 128 && b == -1)
        return false;
      // C divides towards zero; the remainder takes the dividend's sign.
      r = static_cast<u128>(op == CXX_BOP_DIV ? a / b : a % b);
    }
    break;
  case CXX_BOP_AND: r = ua & ub; break;
  case CXX_BOP_OR: r = ua | ub; break;
  case CXX_BOP_XOR: r = ua ^ ub; break;
  case CXX_BOP_LT:
  case CXX_BOP_GT:
  case CXX_BOP_LE:
  case CXX_BOP_GE:
  case CXX_BOP_NE:
  case CXX_BOP_EQ: {
    int c;
    if (t.is_unsigned)
      c = (ua & mask) < (ub & mask) ? -1 : (ua & mask) > (ub & mask) ? 1 : 0;
    else
      c = a < b ? -1 : a > b ? 1 : 0;
    *out = comparison(op, c);
    return true;
  }
  default: return false;
  }
  *out = cxx_int_constant(from_u128(r, t), t);
  return true;
}

bool cxx_fold_unary(int op, const CxxExprNode& operand, CxxExprNode* out)
{
  if (operand.kind == CXX_EXPR_FLOAT) {
    if (op == CXX_UOP_MINUS) {
      Pfloat f;
      pfloat_sub(f, pfloat_zero, operand.fvalue);
      *out = float_constant(f);
      return true;
    }
    if (op == CXX_UOP_NOT) {
      Pint v{};
      pfloat_logical_not(v, operand.fvalue);
      *out = cxx_int_constant(v, cxx_int_plain());
      return true;
    }
    return false;
  }
  if (operand.kind != CXX_EXPR_INT)
    return false;
  if (op == CXX_UOP_NOT) {
    *out = cxx_int_constant_small(operand.value == pint_const[0] ? 1 : 0);
    return true;
  }
  const CxxIntType t = cxx_int_promote(cxx_int_type_of(operand));
  if (!foldable(t))
    return false;
  const u128 v = static_cast<u128>(signed_value(operand.value, t));
  if (op == CXX_UOP_MINUS)
    *out = cxx_int_constant(from_u128(u128(0) - v, t), t);
  else if (op == CXX_UOP_COMPLEMENT)
    *out = cxx_int_constant(from_u128(~v, t), t);
  else
    return false;
  return true;
}

bool cxx_fold_to_integral(const CxxExprNode& operand, const CxxIntType& t, int is_char,
                          CxxExprNode* out)
{
  Pint v{};
  if (operand.kind == CXX_EXPR_INT) {
    v = operand.value;
  } else if (operand.kind == CXX_EXPR_FLOAT) {
    // C converts towards zero.
    Pfloat magnitude = operand.fvalue;
    magnitude.negative = 0;
    if (!pfloat_to_pint(v, magnitude))
      return false;
    if (operand.fvalue.negative)
      pint_sub(v, pint_const[0], v);
  } else {
    return false;
  }
  *out = cxx_int_constant(v, t);
  out->is_char = is_char;
  return true;
}

const char* cxx_int_name(int signed_size, int is_char, int rank)
{
  const bool is_unsigned = signed_size > 0;
  const int bits = is_unsigned ? signed_size : -signed_size;
  std::string name;
  if (is_char)
    name = is_unsigned == (cxx_target.char_unsigned != 0) ? "char"
         : is_unsigned                                   ? "unsigned char"
                                                         : "signed char";
  else if (rank >= 2 || (rank == 0 && bits > cxx_target.long_bits))
    name = is_unsigned ? "unsigned long long" : "long long";
  else if (rank == 1 || (rank == 0 && bits > cxx_target.int_bits))
    name = is_unsigned ? "unsigned long" : "long";
  else if (bits <= cxx_target.char_bits)
    name = is_unsigned ? "unsigned char" : "signed char";
  else if (bits <= cxx_target.short_bits)
    name = is_unsigned ? "unsigned short" : "short";
  else
    name = is_unsigned ? "unsigned int" : "int";
  return strid_get(name.c_str());
}
