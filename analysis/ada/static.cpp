// Static values in exact arithmetic, the table of attributes, their
// resolution and their static values.
#include "analysis/ada/sem.h"

#include "analysis/ada/fe.h"
#include "analysis/ada/messages.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

enum AttributeTypeKind { T_UNIV_INT, T_UNIV_REAL, T_BOOL, T_ADDR, T_STRIN, T_WSTRIN, T_PROC, T_BASE, T_TAG,
                         T_STORAGE_POOL, T_OTH };

const char* const kTypeKindNames[] = {"t_univ_int", "t_univ_real", "t_bool", "t_addr", "t_strin", "t_wstrin",
                                      "t_proc", "t_base", "t_tag", "t_storage_pool", "t_oth"};

using ResolutionHandler = fe_node* (*)(fe_node*, fe_node*);
using StaticHandler = void (*)(fe_node*, static_value&);

fe_node* attrib_access(fe_node*, fe_node*);
fe_node* attrib_address(fe_node*, fe_node*);
fe_node* attrib_entry(fe_node*, fe_node*);
fe_node* attrib_first(fe_node*, fe_node*);
fe_node* attrib_class(fe_node*, fe_node*);
void attrib_first_last_value(fe_node*, static_value&);
void attrib_max(fe_node*, static_value&);
void attrib_min(fe_node*, static_value&);
void attrib_pos(fe_node*, static_value&);
void attrib_pred(fe_node*, static_value&);
void attrib_succ(fe_node*, static_value&);
void attrib_val(fe_node*, static_value&);

struct Attribute {
  const char* name;
  int kind;
  int args;
  int result;
  int argument;
  ResolutionHandler resolve;
  StaticHandler value;
};

// The attributes, sorted by name.
const Attribute kAttributes[] = {
    {"ACCESS", 1, 0, T_OTH, T_OTH, attrib_access, nullptr},
    {"ADDRESS", 2, 0, T_ADDR, T_OTH, attrib_address, nullptr},
    {"ADDRESS_SIZE", 2, 0, T_UNIV_INT, T_OTH, nullptr, nullptr},
    {"ADJACENT", 6, 2, T_BASE, T_BASE, nullptr, nullptr},
    {"AFT", 2, 0, T_UNIV_INT, T_OTH, nullptr, nullptr},
    {"ALIGNMENT", 2, 0, T_UNIV_INT, T_OTH, nullptr, nullptr},
    {"BASE", 3, 0, T_BASE, T_OTH, nullptr, nullptr},
    {"BIT_ORDER", 2, 0, T_OTH, T_OTH, nullptr, nullptr},
    {"BODY_VERSION", 2, 0, T_STRIN, T_OTH, nullptr, nullptr},
    {"CALLABLE", 2, 0, T_BOOL, T_OTH, nullptr, nullptr},
    {"CALLER", 2, 0, T_OTH, T_OTH, attrib_entry, nullptr},
    {"CEILING", 6, 1, T_BASE, T_BASE, nullptr, nullptr},
    {"CLASS", 3, 0, T_BASE, T_OTH, attrib_class, nullptr},
    {"COMPONENT_SIZE", 2, 0, T_UNIV_INT, T_OTH, nullptr, nullptr},
    {"COMPOSE", 6, 2, T_BASE, T_OTH, nullptr, nullptr},
    {"CONSTRAINED", 2, 0, T_BOOL, T_OTH, nullptr, nullptr},
    {"COPY_SIGN", 6, 2, T_BASE, T_BASE, nullptr, nullptr},
    {"COUNT", 2, 0, T_UNIV_INT, T_OTH, attrib_entry, nullptr},
    {"DEFAULT_BIT_ORDER", 2, 0, T_UNIV_INT, T_OTH, nullptr, nullptr},
    {"DEFINITE", 2, 0, T_BOOL, T_OTH, nullptr, nullptr},
    {"DELTA", 2, 0, T_UNIV_REAL, T_OTH, nullptr, nullptr},
    {"DENORM", 2, 0, T_BOOL, T_OTH, nullptr, nullptr},
    {"DIGITS", 2, 0, T_UNIV_INT, T_OTH, nullptr, nullptr},
    {"EMAX", 2, 0, T_UNIV_INT, T_OTH, nullptr, nullptr},
    {"EMIN", 2, 0, T_UNIV_INT, T_OTH, nullptr, nullptr},
    {"EPSILON", 2, 0, T_UNIV_REAL, T_OTH, nullptr, nullptr},
    {"EXPONENT", 6, 1, T_UNIV_INT, T_BASE, nullptr, nullptr},
    {"EXTERNAL_TAG", 2, 0, T_STRIN, T_OTH, nullptr, nullptr},
    {"FIRST", 2, -1, T_OTH, T_OTH, attrib_first, attrib_first_last_value},
    {"FIRST_BIT", 2, 0, T_UNIV_INT, T_OTH, nullptr, nullptr},
    {"FLOOR", 6, 1, T_BASE, T_BASE, nullptr, nullptr},
    {"FORE", 2, 0, T_UNIV_INT, T_OTH, nullptr, nullptr},
    {"FRACTION", 6, 1, T_BASE, T_BASE, nullptr, nullptr},
    {"IDENTITY", 2, 0, T_OTH, T_OTH, attrib_entry, nullptr},
    {"IMAGE", 6, 1, T_STRIN, T_BASE, nullptr, nullptr},
    {"IMPORT", 6, 2, T_ADDR, T_STRIN, nullptr, nullptr},
    {"INPUT", 6, 1, T_BASE, T_OTH, nullptr, nullptr},
    {"LARGE", 2, 0, T_UNIV_REAL, T_OTH, nullptr, nullptr},
    {"LAST", 2, -1, T_OTH, T_OTH, attrib_first, attrib_first_last_value},
    {"LAST_BIT", 2, 0, T_UNIV_INT, T_OTH, nullptr, nullptr},
    {"LEADING_PART", 6, 2, T_BASE, T_OTH, nullptr, nullptr},
    {"LENGTH", 2, -1, T_UNIV_INT, T_UNIV_INT, nullptr, nullptr},
    {"MACHINE", 6, 1, T_BASE, T_BASE, nullptr, nullptr},
    {"MACHINE_EMAX", 2, 0, T_UNIV_INT, T_OTH, nullptr, nullptr},
    {"MACHINE_EMIN", 2, 0, T_UNIV_INT, T_OTH, nullptr, nullptr},
    {"MACHINE_MANTISSA", 2, 0, T_UNIV_INT, T_OTH, nullptr, nullptr},
    {"MACHINE_OVERFLOWS", 2, 0, T_BOOL, T_OTH, nullptr, nullptr},
    {"MACHINE_RADIX", 2, 0, T_UNIV_INT, T_OTH, nullptr, nullptr},
    {"MACHINE_ROUNDS", 2, 0, T_BOOL, T_OTH, nullptr, nullptr},
    {"MANTISSA", 2, 0, T_UNIV_INT, T_OTH, nullptr, nullptr},
    {"MAX", 6, 2, T_BASE, T_BASE, nullptr, attrib_max},
    {"MAXIMUM_ALIGNMENT", 2, 0, T_UNIV_INT, T_OTH, nullptr, nullptr},
    {"MAX_INTERRUPT_PRIORITY", 2, 0, T_UNIV_INT, T_OTH, nullptr, nullptr},
    {"MAX_PRIORITY", 2, 0, T_UNIV_INT, T_OTH, nullptr, nullptr},
    {"MAX_SIZE_IN_STORAGE_ELEMENTS", 2, 0, T_UNIV_INT, T_OTH, nullptr, nullptr},
    {"MIN", 6, 2, T_BASE, T_BASE, nullptr, attrib_min},
    {"MODEL", 6, 1, T_BASE, T_BASE, nullptr, nullptr},
    {"MODEL_EMAX", 2, 0, T_UNIV_INT, T_OTH, nullptr, nullptr},
    {"MODEL_EMIN", 2, 0, T_UNIV_INT, T_OTH, nullptr, nullptr},
    {"MODEL_EPSILON", 2, 0, T_UNIV_REAL, T_OTH, nullptr, nullptr},
    {"MODEL_MANTISSA", 2, 0, T_UNIV_INT, T_OTH, nullptr, nullptr},
    {"MODEL_SMALL", 2, 0, T_UNIV_REAL, T_OTH, nullptr, nullptr},
    {"MODULUS", 2, 0, T_UNIV_INT, T_OTH, nullptr, nullptr},
    {"OBJECT_SIZE", 2, 0, T_UNIV_INT, T_OTH, nullptr, nullptr},
    {"OUTPUT", 5, 2, T_PROC, T_OTH, nullptr, nullptr},
    {"PARTITION_ID", 2, 0, T_UNIV_INT, T_OTH, nullptr, nullptr},
    {"POS", 6, 1, T_UNIV_INT, T_BASE, nullptr, attrib_pos},
    {"POSITION", 2, 0, T_UNIV_INT, T_OTH, nullptr, nullptr},
    {"PRED", 6, 1, T_BASE, T_BASE, nullptr, attrib_pred},
    {"RANGE", 4, -1, T_OTH, T_OTH, attrib_first, attrib_first_last_value},
    {"READ", 5, 2, T_PROC, T_OTH, nullptr, nullptr},
    {"REMAINDER", 6, 2, T_BASE, T_BASE, nullptr, nullptr},
    {"ROUND", 6, 1, T_BASE, T_UNIV_REAL, nullptr, nullptr},
    {"ROUNDING", 6, 1, T_BASE, T_BASE, nullptr, nullptr},
    {"SAFE_EMAX", 2, 0, T_UNIV_INT, T_OTH, nullptr, nullptr},
    {"SAFE_EMIN", 2, 0, T_UNIV_INT, T_OTH, nullptr, nullptr},
    {"SAFE_FIRST", 2, 0, T_UNIV_REAL, T_OTH, nullptr, nullptr},
    {"SAFE_LARGE", 2, 0, T_UNIV_REAL, T_OTH, nullptr, nullptr},
    {"SAFE_LAST", 2, 0, T_UNIV_REAL, T_OTH, nullptr, nullptr},
    {"SAFE_SMALL", 2, 0, T_UNIV_REAL, T_OTH, nullptr, nullptr},
    {"SCALE", 2, 0, T_UNIV_INT, T_OTH, nullptr, nullptr},
    {"SCALING", 6, 2, T_BASE, T_OTH, nullptr, nullptr},
    {"SIGNED_ZEROS", 2, 0, T_BOOL, T_OTH, nullptr, nullptr},
    {"SIZE", 2, 0, T_UNIV_INT, T_OTH, nullptr, nullptr},
    {"SMALL", 2, 0, T_UNIV_REAL, T_OTH, nullptr, nullptr},
    {"STORAGE_POOL", 2, 0, T_STORAGE_POOL, T_OTH, nullptr, nullptr},
    {"STORAGE_SIZE", 2, 0, T_UNIV_INT, T_OTH, nullptr, nullptr},
    {"STORAGE_UNIT", 2, 0, T_UNIV_INT, T_OTH, nullptr, nullptr},
    {"SUCC", 6, 1, T_BASE, T_BASE, nullptr, attrib_succ},
    {"TAG", 2, 0, T_TAG, T_OTH, nullptr, nullptr},
    {"TERMINATED", 2, 0, T_BOOL, T_OTH, nullptr, nullptr},
    {"TICK", 2, 0, T_UNIV_REAL, T_OTH, nullptr, nullptr},
    {"TRUNCATION", 6, 1, T_BASE, T_BASE, nullptr, nullptr},
    {"UNBIASED_ROUNDING", 6, 1, T_BASE, T_BASE, nullptr, nullptr},
    {"UNCHECKED_ACCESS", 1, 0, T_OTH, T_OTH, attrib_access, nullptr},
    {"UNRESTRICTED_ACCESS", 1, 0, T_OTH, T_OTH, attrib_access, nullptr},
    {"VAL", 6, 1, T_BASE, T_UNIV_INT, nullptr, attrib_val},
    {"VALID", 2, 0, T_BOOL, T_OTH, nullptr, nullptr},
    {"VALUE", 6, 1, T_BASE, T_STRIN, nullptr, nullptr},
    {"VERSION", 2, 0, T_STRIN, T_OTH, nullptr, nullptr},
    {"WIDE_IMAGE", 6, 1, T_WSTRIN, T_BASE, nullptr, nullptr},
    {"WIDE_VALUE", 6, 1, T_BASE, T_WSTRIN, nullptr, nullptr},
    {"WIDE_WIDTH", 2, 0, T_UNIV_INT, T_OTH, nullptr, nullptr},
    {"WIDTH", 2, 0, T_UNIV_INT, T_OTH, nullptr, nullptr},
    {"WORD_SIZE", 2, 0, T_UNIV_INT, T_OTH, nullptr, nullptr},
    {"WRITE", 5, 2, T_PROC, T_OTH, nullptr, nullptr},
};
constexpr int kAttributeCount = int(sizeof kAttributes / sizeof kAttributes[0]);
static_assert(kAttributeCount == 106, "the attribute table has 106 rows");

void trace_not_handled(fe_node* n, const char* function, const char* what = nullptr) {
  fe_report(FE_Trace, 9, n, {what ? what : fe_nature_name(n ? n->nature : 0), "sement", function});
}

void set_int(static_value& v, const Pint& x) {
  v.kind = 1;
  v.low = x;
}

void set_real(static_value& v, const Pfloat& x) {
  v.kind = 2;
  v.flow = x;
}

// The number of characters a string literal's text stands for.
long string_value_length(const std::string& text) {
  if (text.size() < 2) return 0;
  char quote = text[0];
  long n = 0;
  for (std::size_t i = 1; i + 1 < text.size(); ++i) {
    if (text[i] == quote && i + 2 < text.size() && text[i + 1] == quote) ++i;
    n++;
  }
  return n;
}

void string_range(fe_node* literal, static_value& out) {
  out.kind = 4;
  pint_from_int(out.low, 1);
  pint_from_int(out.high, int(string_value_length(fe_name_text(literal->name))));
}

fe_node* argument(fe_node* node, int index) {
  fe_node* a = node->V.call.param_association;
  for (int i = 0; a && i < index; ++i) a = a->next;
  if (!a) return nullptr;
  if (a->nature == N_PARAM_ASSOC) return a->V.param_assoc.param_value;
  if (a->nature == N_ASSOC) return a->V.assoc.expression;
  return a;
}

fe_node* attribute_argument(fe_node* attr, int index) {
  fe_node* a = attr->V.attrib.args;
  for (int i = 0; a && i < index; ++i) a = a->next;
  if (!a) return nullptr;
  if (a->nature == N_ASSOC) return a->V.assoc.expression;
  if (a->nature == N_PARAM_ASSOC) return a->V.param_assoc.param_value;
  return a;
}

bool to_reals(static_value& a, static_value& b) {
  if (a.kind == 1 && b.kind == 1) return false;
  if (a.kind == 1) {
    pfloat_from_pint(a.flow, a.low);
    a.kind = 2;
  }
  if (b.kind == 1) {
    pfloat_from_pint(b.flow, b.low);
    b.kind = 2;
  }
  return true;
}

// Ada's division of integers: the quotient rounded toward zero.
void int_divide(const Pint& a, const Pint& b, Pint& quotient) {
  Pint q, r;
  pint_divmod(q, a, b, r);
  Pint zero;
  bool negative_a = pint_compare(a, zero) < 0, negative_b = pint_compare(b, zero) < 0;
  if (negative_a != negative_b && pint_compare(r, zero) != 0) pint_add_int(q, q, 1);
  quotient = q;
}

void operator_value(fe_node* node, static_value& out) {
  static_value a, b;
  fe_node* first = argument(node, 0);
  fe_node* second = argument(node, 1);
  bool unary = !second;
  if (first) calc_static_value_x(first, a);
  if (second) calc_static_value_x(second, b);
  Pint zero;
  switch (node->nature) {
    case N_PLUS:
      if (unary) {
        out = a;
        return;
      }
      if (a.kind == 1 && b.kind == 1) {
        Pint r;
        pint_add(r, a.low, b.low);
        set_int(out, r);
      } else if ((a.kind == 1 || a.kind == 2) && (b.kind == 1 || b.kind == 2)) {
        to_reals(a, b);
        Pfloat r;
        pfloat_add(r, a.flow, b.flow);
        set_real(out, r);
      }
      return;
    case N_MOINS:
      if (unary) {
        if (a.kind == 1) {
          Pint r;
          pint_mul_int(r, a.low, -1);
          set_int(out, r);
        } else if (a.kind == 2) {
          Pfloat r;
          pfloat_sub(r, pfloat_zero, a.flow);
          set_real(out, r);
        }
        return;
      }
      if (a.kind == 1 && b.kind == 1) {
        Pint r;
        pint_sub(r, a.low, b.low);
        set_int(out, r);
      } else if ((a.kind == 1 || a.kind == 2) && (b.kind == 1 || b.kind == 2)) {
        to_reals(a, b);
        Pfloat r;
        pfloat_sub(r, a.flow, b.flow);
        set_real(out, r);
      }
      return;
    case N_MULT:
      if (a.kind == 1 && b.kind == 1) {
        Pint r;
        pint_mul(r, a.low, b.low);
        set_int(out, r);
      } else if ((a.kind == 1 || a.kind == 2) && (b.kind == 1 || b.kind == 2)) {
        to_reals(a, b);
        Pfloat r;
        pfloat_mul(r, a.flow, b.flow);
        set_real(out, r);
      }
      return;
    case N_DIV:
      if (a.kind == 1 && b.kind == 1) {
        if (pint_compare(b.low, zero) == 0) {
          Pint q, r;
          pint_divmod(q, a.low, b.low, r);
          set_int(out, zero);
          return;
        }
        Pint q;
        int_divide(a.low, b.low, q);
        set_int(out, q);
      } else if (a.kind == 2 && (b.kind == 1 || b.kind == 2)) {
        // An integer divided by a real has no static value (Ada rejects it).
        to_reals(a, b);
        Pfloat r;
        pfloat_div(r, a.flow, b.flow);
        set_real(out, r);
      }
      return;
    case N_EXPON:
      if (a.kind == 1 && b.kind == 1) {
        Pint r;
        pint_power_by_text(r, a.low, b.low);
        set_int(out, r);
      } else if (a.kind == 2 && b.kind == 1) {
        Pfloat r;
        pfloat_power_by_text(r, a.flow, b.low);
        set_real(out, r);
      }
      return;
    case N_MOD: case N_REM: {
      if (a.kind != 1 || b.kind != 1) return;
      if (pint_compare(b.low, zero) == 0) {
        Pint q, r;
        pint_divmod(q, a.low, b.low, r);
        set_int(out, zero);
        return;
      }
      Pint q;
      int_divide(a.low, b.low, q);
      Pint product, rem;
      pint_mul(product, q, b.low);
      pint_sub(rem, a.low, product);
      if (node->nature == N_MOD && pint_compare(rem, zero) != 0 &&
          (pint_compare(rem, zero) < 0) != (pint_compare(b.low, zero) < 0))
        pint_add(rem, rem, b.low);
      set_int(out, rem);
      return;
    }
    case N_ABS:
      if (a.kind == 1) {
        Pint r = a.low;
        if (pint_compare(r, zero) < 0) pint_mul_int(r, r, -1);
        set_int(out, r);
      } else if (a.kind == 2) {
        Pfloat r = a.flow;
        if (pfloat_compare(r, pfloat_zero) < 0) pfloat_sub(r, pfloat_zero, a.flow);
        set_real(out, r);
      }
      return;
    case N_LT: case N_LE: case N_NE: case N_EQ: case N_GE: case N_GT: {
      if (!((a.kind == 1 || a.kind == 2) && (b.kind == 1 || b.kind == 2))) return;
      int c;
      if (a.kind == 1 && b.kind == 1) c = pint_compare(a.low, b.low);
      else {
        to_reals(a, b);
        c = pfloat_compare(a.flow, b.flow);
        c = c < 0 ? -1 : c > 0 ? 1 : 0;
      }
      bool r = node->nature == N_LT ? c < 0 : node->nature == N_LE ? c <= 0 : node->nature == N_NE ? c != 0
               : node->nature == N_EQ ? c == 0 : node->nature == N_GE ? c >= 0 : c > 0;
      Pint v;
      pint_from_int(v, r ? 1 : 0);
      set_int(out, v);
      return;
    }
    case N_NOT:
      if (a.kind == 1) {
        Pint v;
        pint_from_int(v, pint_compare(a.low, zero) == 0 ? 1 : 0);
        set_int(out, v);
      }
      return;
    case N_OR: case N_OR_ELSE:
      if (a.kind == 1 && pint_compare(a.low, zero) == 0) out = b;
      else out = a;
      return;
    case N_AND: case N_AND_THEN:
      if (a.kind == 1 && pint_compare(a.low, zero) != 0) out = b;
      else out = a;
      return;
    case N_XOR:
      if (a.kind == 1 && b.kind == 1) {
        Pint v;
        pint_from_int(v, pint_compare(a.low, b.low) != 0 ? 1 : 0);
        set_int(out, v);
      } else {
        out = a;
      }
      return;
    default:
      return;
  }
}

}  // namespace

void calc_static_value_x(fe_node* node, static_value& out) {
  out = static_value();
  if (!node || node->nature > N_NONIL) return;
  switch (node->nature) {
    case N_INT_VALUE: set_int(out, node->V.int_value.value); return;
    case N_FLOAT_VALUE: set_real(out, node->V.float_value.value); return;
    case N_CST_ENUM: {
      Pint v;
      pint_from_int(v, int(node->V.cst_enum.pos));
      set_int(out, v);
      return;
    }
    case N_STRING_VALUE: string_range(node, out); return;
    case N_REFERENCE: calc_static_value_x(node->V.call.object, out); return;
    case N_USE_REFERENCE:
      calc_static_value_x(node->V.call.following ? node->V.call.following : node->V.call.object, out);
      return;
    case N_ATTRIBUTE: {
      long i = node->V.attrib.att_index;
      if (i >= 0 && i < kAttributeCount && kAttributes[i].value) kAttributes[i].value(node, out);
      return;
    }
    case N_TYPE: {
      int tn = type_nature(node);
      if (tn >= TN_BOOLEAN && tn <= TN_WIDE_CHARACTER) {
        out.kind = 4;
        pint_from_int(out.low, int(node->V.type.p13.num));
        pint_from_int(out.high, int(node->V.type.p14.num));
      } else if (tn == TN_INTEGER || tn == TN_MODULAR) {
        calc_static_value_x(node->V.type.p12.node, out);
      } else if (tn == TN_FLOAT || tn == TN_FIXED) {
        calc_static_value_x(node->V.type.p13.node, out);
      } else if (tn == TN_FIXED_DIGIT) {
        calc_static_value_x(node->V.type.p14.node, out);
      } else if (tn == TN_DERIVED) {
        if (node->V.type.p14.node) calc_static_value_x(node->V.type.p14.node, out);
        else calc_static_value_x(get_object(node->V.type.p13.node), out);
      } else {
        trace_not_handled(node, "calc_static_value_x");
      }
      return;
    }
    case N_TYPEINC:
      if (node->V.type.p12.node) calc_static_value_x(node->V.type.p12.node, out);
      return;
    case N_SUBTYPE:
      if (node->V.subtype.constraint) calc_static_value_x(node->V.subtype.constraint, out);
      if (out.kind == 0) calc_static_value_x(get_object(node->V.subtype.type_parent), out);
      return;
    case N_OBJECT:
      if (node->V.object.flags & OF_CONSTANT) {
        if (node->V.object.expression) calc_static_value_x(node->V.object.expression, out);
        else if (node->V.object.private_decl) calc_static_value_x(node->V.object.private_decl, out);
      } else if (node->V.object.current_value) {
        calc_static_value_x(node->V.object.current_value, out);
      }
      return;
    case N_DISCRIM_CASE: calc_static_value_x(node->V.discrim_case.discriminant_name, out); return;
    case N_ASSOC: calc_static_value_x(node->V.assoc.expression, out); return;
    case N_PARAM_ASSOC: calc_static_value_x(node->V.param_assoc.param_value, out); return;
    case N_RANGE: {
      static_value a, b;
      calc_static_value_x(node->V.range.first, a);
      calc_static_value_x(node->V.range.last, b);
      if (a.kind == 1 && b.kind == 1) {
        out.kind = 4;
        out.low = a.low;
        out.high = b.low;
      } else if (a.kind == 2 && b.kind == 2) {
        out.kind = 5;
        out.flow = a.flow;
        out.fhigh = b.flow;
      }
      return;
    }
    case N_CHOICE: return;
    case N_MULTI_SOL: calc_static_value_x(nth_solution(node, 0), out); return;
    case N_INST_TYPE: calc_static_value_x(node->V.inst_type.model, out); return;
    case N_PARENT: calc_static_value_x(node->V.parent_.expr, out); return;
    case N_NAMED_NUMBER: calc_static_value_x(node->V.object.expression, out); return;
    case N_TYPE_CONV: calc_static_value_x(argument(node, 0), out); return;
    case N_QUALIFIED: calc_static_value_x(node->V.qualified.expression, out); return;
    case N_CONSTR_DELTA: case N_CONSTR_DIGIT: calc_static_value_x(node->V.constr.range, out); return;
    case N_CONCAT: return;
    case N_SPGM_CALL: case N_NULL_PTR: case N_AGGREGATE: case N_LEXICAL: case N_ALLOC: case N_DEREF:
    case N_ARRAY_INDEX: case N_ARRAY_SLICE: case N_ACCESS_CALL: case N_PARAM_SPEC: case N_OBJECT_RENAMES:
    case N_EXCEPTION: case N_FOR_IND: case N_ENTRY_CALL: case N_IN: case N_NOT_IN: case N_GENERIC_TYPE:
      return;
    default:
      if (node->nature >= N_OR_ELSE && node->nature <= N_ABS) {
        operator_value(node, out);
        return;
      }
      trace_not_handled(node, "calc_static_value_x");
      return;
  }
}

void calc_RANGE_value(fe_node* entity, int n, static_value& out) {
  out = static_value();
  fe_node* q = entity;
  for (int guard = 0; q && guard < 1000; ++guard) {
    switch (q->nature) {
      case N_TYPE: case N_GENERIC_TYPE: {
        int tn = type_nature(q);
        if (tn >= TN_BOOLEAN && tn <= TN_WIDE_CHARACTER) {
          out.kind = 4;
          pint_from_int(out.low, int(q->V.type.p13.num));
          pint_from_int(out.high, int(q->V.type.p14.num));
          return;
        }
        if (tn == TN_INTEGER) {
          q = q->V.type.p12.node;
          break;
        }
        if (tn == TN_MODULAR) {
          static_value m;
          calc_static_value_x(q->V.type.p12.node, m);
          if (m.kind == 1) {
            out.kind = 4;
            pint_from_int(out.low, 0);
            pint_add_int(out.high, m.low, -1);
          } else {
            fe_report(FE_Warning, 15, q);
          }
          return;
        }
        if (tn == TN_ACCESS || tn == TN_FLOAT || tn == TN_FIXED) {
          q = q->V.type.p13.node;
          break;
        }
        if (tn == TN_FIXED_DIGIT) {
          q = q->V.type.p14.node;
          break;
        }
        if (tn == TN_UNCONSTR_ARRAY || tn == TN_RECORD || tn == TN_ACCESS_SUBPRG || tn == TN_PRIVATE) {
          fe_report(FE_Warning, 1, entity);
          return;
        }
        if (tn == TN_CONSTR_ARRAY || tn == TN_G_ARRAY) {
          fe_node* index = q->V.type.p13.node;
          for (int i = 1; index && i < n; ++i) index = index->next;
          q = index;
          break;
        }
        if (tn == TN_DERIVED) {
          q = q->V.type.p14.node ? q->V.type.p14.node : get_object(q->V.type.p13.node);
          break;
        }
        if (tn == TN_TAG_EXTENDED || (tn >= TN_G_DISCRETE && tn <= TN_G_DELTA_DIGITS)) return;
        trace_not_handled(q, "calc_RANGE_value");
        return;
      }
      case N_TYPEINC:
        q = q->V.type.p12.node;
        break;
      case N_SUBTYPE: {
        fe_node* c = q->V.subtype.constraint;
        if (c && c->nature != N_CONSTR_DELTA && c->nature != N_CONSTR_DIGIT) {
          q = c;
        } else if (c && c->V.constr.range) {
          q = c->V.constr.range;
        } else {
          q = get_object(q->V.subtype.type_parent);
        }
        break;
      }
      case N_CONSTR_DELTA: case N_CONSTR_DIGIT: q = q->V.constr.range; break;
      case N_INST_TYPE: q = q->V.inst_type.model; break;
      case N_OBJECT: case N_FOR_IND: {
        // An object of an unconstrained array type takes its bounds from its
        // initial value: the type itself has none and is not wrong here.
        fe_node* t = get_object(q->V.object.object_type);
        while (t && t->nature == N_SUBTYPE && !t->V.subtype.constraint) t = get_object(t->V.subtype.type_parent);
        bool unconstrained = t && t->nature == N_TYPE && type_nature(t) == TN_UNCONSTR_ARRAY;
        if (!unconstrained) calc_RANGE_value(q->V.object.object_type, n, out);
        fe_node* e = q->V.object.expression;
        while (e && e->nature == N_PARENT) e = e->V.parent_.expr;
        if (out.kind == 0 && e && (e->nature == N_STRING_VALUE || (e->nature == N_LEXICAL && e->V.lex.token == 356))) {
          e->nature = N_STRING_VALUE;
          string_range(e, out);
        }
        return;
      }
      case N_ASSOC: {
        fe_node* a = q;
        for (int i = 1; a->next && i < n; ++i) a = a->next;
        q = a->V.assoc.expression;
        break;
      }
      case N_RANGE: {
        fe_node* r = q;
        int i = 1;
        for (; r && i < n; ++i) r = r->next;
        if (r) calc_static_value_x(r, out);
        return;
      }
      case N_REFERENCE: case N_USE_REFERENCE: q = q->V.call.following ? q->V.call.following : q->V.call.object; break;
      case N_PARENT: q = q->V.parent_.expr; break;
      case N_ATTRIBUTE: calc_static_value_x(q, out); return;
      case N_PARAM_SPEC: q = q->type ? q->type : q->V.param_spec.type; break;
      case N_NAMED_NUMBER: calc_static_value_x(q, out); return;
      case N_STRING_VALUE: string_range(q, out); return;
      case N_DEREF: {
        fe_node* d = q;
        while (d && !d->V.call.object) d = d->V.call.selecteur;
        q = d ? d->V.call.object : nullptr;
        break;
      }
      case N_MULTI_SOL: q = nth_solution(q, 0); break;
      default:
        trace_not_handled(q, "calc_RANGE_value");
        return;
    }
  }
}

int static_int_value(fe_node* node) {
  static_value v;
  calc_static_value_x(node, v);
  if (v.kind != 1) {
    fe_report(FE_Warning, 15, node);
    return 0;
  }
  int out = 0;
  pint_to_int(out, v.low);
  return out;
}

bool static_choice_covers(int value, fe_node* choice) {
  static_value v;
  calc_static_value_x(choice, v);
  Pint x;
  pint_from_int(x, value);
  if (v.kind == 1) return pint_compare(x, v.low) == 0;
  if (v.kind == 4) return pint_compare(v.low, x) <= 0 && pint_compare(x, v.high) <= 0;
  fe_report(FE_Warning, 15, choice);
  return false;
}

std::string static_value_text(const static_value& v) {
  std::string a, b;
  switch (v.kind) {
    case 1: pint_image(v.low, 1, 0, a); return a;
    case 2: pfloat_image(v.flow, a, 19); return a;
    case 4:
      pint_image(v.low, 1, 0, a);
      pint_image(v.high, 1, 0, b);
      return a + " .. " + b;
    case 5:
      pfloat_image(v.flow, a, 19);
      pfloat_image(v.fhigh, b, 19);
      return a + " .. " + b;
    default: return "";
  }
}

// --- Attributes -------------------------------------------------------------

void attribute_node_init(fe_node* node) {
  node->nature = N_ATTRIBUTE;
  std::memset(&node->V, 0, sizeof node->V);
  node->V.attrib.att_index = -1;
}

fe_node* anonymous_access_type(fe_node* type) {
  if (!type) return nullptr;
  fe_node** slot = nullptr;
  if (is_type_node(type)) slot = &type->V.type.anonymous_access;
  else if (type->nature == N_TYPE_TASK_SPEC) slot = &type->V.type_task_spec.anonymous_access;
  else if (type->nature == N_TYPE_PROTECTED_SPEC) slot = &type->V.type_protected_spec.anonymous_access;
  else if (type->nature == N_INST_TYPE) slot = &type->V.inst_type.s1.node;
  if (slot && *slot) return *slot;
  fe_node* a = node_new_lexical(type->name, 0, nullptr, 0, 1, 1, 1);
  a->nature = N_TYPE;
  std::memset(&a->V, 0, sizeof a->V);
  set_type_nature(a, TN_ACCESS);
  a->V.type.p13.node = type;
  a->in_scope |= 0x80;
  if (slot) *slot = a;
  return a;
}

namespace {

fe_node* prefix_type(fe_node* attr) {
  fe_node* t = fe_base_type_of(attr->V.attrib.left);
  if (t && t->nature == N_INST_TYPE) t = t->V.inst_type.model;
  return t;
}

fe_node* result_type(int kind, fe_node* attr) {
  switch (kind) {
    case T_UNIV_INT: return universal_integer_type();
    case T_UNIV_REAL: return universal_float_type();
    case T_BOOL: return std_boolean_type();
    case T_ADDR: return address_attribute_type();
    case T_STRIN: return std_string_type();
    case T_WSTRIN: return std_wide_string_type();
    case T_BASE: return fe_base_type_of(attr->V.attrib.left);
    case T_TAG: return tags_tag_type();
    case T_STORAGE_POOL: return root_storage_pool_type();
    default: return nullptr;
  }
}

fe_node* argument_type(int kind, fe_node* attr) {
  switch (kind) {
    case T_UNIV_INT: return universal_integer_type();
    case T_UNIV_REAL: return universal_float_type();
    case T_STRIN: return std_string_type();
    case T_WSTRIN: return std_wide_string_type();
    case T_BASE: return fe_base_type_of(attr->V.attrib.left);
    default: return nullptr;
  }
}

void attach_arguments(fe_node* attr, fe_node* list, const Attribute& row) {
  if (!list || list->nature != N_AGGREGATE || row.args == 0) return;
  attr->V.attrib.args = list->V.aggregate.assoc_list;
  node_set_parent(attr, attr->V.attrib.args);
  if (attr->next == list) attr->next = list->next;
  if (row.argument == T_OTH) return;
  fe_node* expected = argument_type(row.argument, attr);
  int count = row.args < 0 ? 1 : row.args;
  fe_node* a = attr->V.attrib.args;
  for (int i = 0; a && i < count; ++i, a = a->next) {
    if (a->nature != N_ASSOC) continue;
    if (!expected && row.argument != T_BASE && row.argument != T_UNIV_INT && row.argument != T_UNIV_REAL &&
        row.argument != T_STRIN && row.argument != T_WSTRIN) {
      trace_not_handled(attr, "controle_attrib", kTypeKindNames[row.argument]);
      continue;
    }
    if (!expected) continue;
    fe_node* r = best_solution(expected, resolve_expression(a->V.assoc.expression, expected));
    if (r) {
      a->V.assoc.expression = r;
      r->parent = a;
    }
  }
}

const Attribute* find_attribute(const fe_name* name) {
  const char* text = fe_name_text(name);
  const Attribute* end = kAttributes + kAttributeCount;
  const Attribute* found = std::lower_bound(kAttributes, end, text, [](const Attribute& a, const char* t) {
    return std::strcmp(a.name, t) < 0;
  });
  if (found != end && !std::strcmp(found->name, text)) return found;
  return nullptr;
}

fe_node* attrib_access(fe_node* attr, fe_node*) {
  fe_node* prefix = attr->V.attrib.left;
  if (prefix && prefix->nature == N_SPGM_CALL) prefix->nature = N_REFERENCE;
  attr->V.attrib.att_nature = 1;
  if (prefix && prefix->nature == N_MULTI_SOL) prefix = nth_solution(prefix, 0);
  fe_node* decl = get_object(prefix);
  if (decl && (decl->nature == N_SPGM_SPEC || decl->nature == N_SPGM_SPEC_RENAMES ||
               decl->nature == N_GENERIC_SUBROUTINE_PARAM || decl->nature == N_GEN_SPGM_INST ||
               decl->nature == N_ENTRY_DECLARATION)) {
    attr->V.attrib.type_return = decl;
    return decl;
  }
  fe_node* t = fe_base_type_of(prefix);
  attr->V.attrib.type_return = t ? anonymous_access_type(t) : nullptr;
  return attr->V.attrib.type_return;
}

fe_node* attrib_address(fe_node* attr, fe_node*) {
  fe_node* prefix = attr->V.attrib.left;
  if (prefix && prefix->nature == N_SPGM_CALL) prefix->nature = N_REFERENCE;
  attr->V.attrib.type_return = address_attribute_type();
  return attr->V.attrib.type_return;
}

fe_node* attrib_entry(fe_node* attr, fe_node* list) {
  const Attribute& row = kAttributes[attr->V.attrib.att_index];
  attach_arguments(attr, list, row);
  fe_node* prefix = attr->V.attrib.left;
  if (prefix && prefix->nature == N_ENTRY_CALL) prefix->nature = N_REFERENCE;
  if (row.result == T_OTH) {
    fe_node* d = get_object(prefix);
    attr->V.attrib.type_return =
        d && (d->nature == N_EXCEPTION || d->nature == N_EXCEPTION_RENAMES) ? exception_id_type() : task_id_type();
  } else {
    attr->V.attrib.type_return = result_type(row.result, attr);
  }
  return attr->V.attrib.type_return;
}

fe_node* attrib_class(fe_node* attr, fe_node*) {
  fe_node* t = prefix_type(attr);
  int tn = get_type_nature(t);
  fe_node* root = fe_root_type(t);
  if (tn == TN_RECORD || tn == TN_TAG_EXTENDED || tn == TN_PRIVATE || tn == TN_G_PRIVATE ||
      tn == TN_G_DERIVED_WITH_PRIVATE) {
    fe_node* base = fe_base_type_of(attr->V.attrib.left);
    fe_node* typed = base && is_type_node(base) ? base : root;
    if (typed && is_type_node(typed) && !typed->V.type.tagged && typed->nature == N_TYPE && typed->V.type.type_inc)
      typed = typed->V.type.type_inc;
    if (typed && is_type_node(typed) && typed->V.type.tagged) {
      attr->V.attrib.type_return = typed->V.type.tagged;
      return typed->V.type.tagged;
    }
    if (typed && typed->nature == N_TYPEINC && typed->V.type.p12.node && typed->V.type.p12.node->V.type.tagged) {
      attr->V.attrib.type_return = typed->V.type.p12.node->V.type.tagged;
      return attr->V.attrib.type_return;
    }
    return nullptr;
  }
  if (tn == TN_INCOMPLET || tn == TN_G_LIMITED_PRIVATE || tn == TN_G_DERIVED) {
    trace_not_handled(attr, "attrib_first", fe_type_nature_name(tn));
    return nullptr;
  }
  if (tn <= 29) fe_report(FE_Erreur, 24, attr, {fe_type_nature_name(tn)});
  trace_not_handled(attr, "attrib_first", fe_type_nature_name(tn));
  return nullptr;
}

fe_node* attrib_first(fe_node* attr, fe_node* list) {
  fe_node* t = prefix_type(attr);
  int derefs = 0;
  for (int guard = 0; t && guard < 100; ++guard) {
    if ((t->nature == N_TYPE || t->nature == N_GENERIC_TYPE) &&
        (type_nature(t) == TN_ACCESS || type_nature(t) == TN_G_ACCESS)) {
      derefs++;
      t = fe_access_designated(t);
    } else if ((t->nature == N_TYPE && type_nature(t) == TN_DERIVED) ||
               (t->nature == N_GENERIC_TYPE && type_nature(t) == TN_G_DERIVED)) {
      t = fe_base_type_of(t->V.type.p13.node);
    } else {
      break;
    }
  }
  int tn = get_type_nature(t);
  fe_node* result = nullptr;
  if ((tn >= 1 && tn <= 11) || tn == 17 || (tn >= 23 && tn <= 28)) {
    if (list && list->nature == N_AGGREGATE) {
      attr->V.attrib.args = list->V.aggregate.assoc_list;
      if (attr->next == list) attr->next = list->next;
      static_value v;
      fe_node* a = attr->V.attrib.args;
      if (a && a->nature == N_ASSOC) {
        fe_node* r = best_solution(universal_integer_type(),
                                   resolve_expression(a->V.assoc.expression, universal_integer_type()));
        if (r) a->V.assoc.expression = r;
      }
      calc_static_value_x(a, v);
      Pint one;
      pint_from_int(one, 1);
      if (v.kind != 1 || pint_compare(v.low, one) != 0) fe_report(FE_Warning, 0, list);
    }
    result = fe_base_type_of(attr->V.attrib.left);
    if (derefs) result = t;
  } else if (tn == 12 || tn == 13 || tn == 29) {
    int n = 1;
    if (list && list->nature == N_AGGREGATE) {
      attr->V.attrib.args = list->V.aggregate.assoc_list;
      if (attr->next == list) attr->next = list->next;
      fe_node* a = attr->V.attrib.args;
      if (a && a->next) fe_report(FE_Warning, 2, list);
      if (a && a->nature == N_ASSOC) {
        fe_node* r = best_solution(universal_integer_type(),
                                   resolve_expression(a->V.assoc.expression, universal_integer_type()));
        if (r) a->V.assoc.expression = r;
      }
      n = static_int_value(a);
    } else if (attr->V.attrib.args) {
      n = static_int_value(attr->V.attrib.args);
    }
    fe_node* index = fe_array_index_definition(t);
    for (int i = 1; index && i < n; ++i) index = index->next;
    if (!index) {
      fe_report(FE_Warning, 4, attr);
      return nullptr;
    }
    result = fe_base_type_of(index);
    if (result) result = standard_type_of_universal(result);
  } else if (tn == 14 || tn == 15 || tn == 18) {
    fe_report(FE_Warning, 1, attr);
    return nullptr;
  } else if (tn == 16) {
    return nullptr;
  } else {
    trace_not_handled(attr, "attrib_first", fe_type_nature_name(tn));
    return nullptr;
  }
  attr->V.attrib.type_return = result;
  for (int i = 0; i < derefs; ++i) {
    fe_node* prefix = attr->V.attrib.left;
    fe_node* d = node_new_at(N_DEREF, prefix ? prefix->name : nullptr, prefix);
    d->V.call.selecteur = prefix;
    d->V.call.flags = CF_IMPLICIT_DEREF;
    if (prefix) prefix->V.call.following = d;
    d->type = t;
    attr->V.attrib.left = d;
  }
  return result;
}

void attrib_first_last_value(fe_node* attr, static_value& out) {
  int n = 1;
  if (fe_node* a = attr->V.attrib.args) n = static_int_value(a);
  fe_node* prefix = get_object(attr->V.attrib.left);
  if (prefix && prefix->nature == N_DEREF) prefix = get_object(prefix->V.call.selecteur);
  static_value r;
  calc_RANGE_value(prefix, n, r);
  const char* name = fe_name_text(attr->name);
  if (!std::strcmp(name, "RANGE")) {
    out = r;
    return;
  }
  bool last = !std::strcmp(name, "LAST");
  if (r.kind == 4) {
    out.kind = 1;
    out.low = last ? r.high : r.low;
  } else if (r.kind == 5) {
    out.kind = 2;
    out.flow = last ? r.fhigh : r.flow;
  }
}

void attrib_max(fe_node* attr, static_value& out) {
  static_value a, b;
  calc_static_value_x(attribute_argument(attr, 0), a);
  calc_static_value_x(attribute_argument(attr, 1), b);
  if (a.kind != b.kind) return;
  if (a.kind == 1) out = pint_compare(a.low, b.low) <= 0 ? b : a;
  else if (a.kind == 2) out = pfloat_compare(a.flow, b.flow) <= 0 ? b : a;
}

void attrib_min(fe_node* attr, static_value& out) {
  static_value a, b;
  calc_static_value_x(attribute_argument(attr, 0), a);
  calc_static_value_x(attribute_argument(attr, 1), b);
  if (a.kind != b.kind) return;
  if (a.kind == 1) out = pint_compare(a.low, b.low) <= 0 ? a : b;
  else if (a.kind == 2) out = pfloat_compare(a.flow, b.flow) <= 0 ? a : b;
}

void attrib_pos(fe_node* attr, static_value& out) { calc_static_value_x(attribute_argument(attr, 0), out); }
void attrib_val(fe_node* attr, static_value& out) { calc_static_value_x(attribute_argument(attr, 0), out); }

void attrib_pred(fe_node* attr, static_value& out) {
  static_value a;
  calc_static_value_x(attribute_argument(attr, 0), a);
  if (a.kind != 1) return;
  out.kind = 1;
  pint_add_int(out.low, a.low, -1);
}

void attrib_succ(fe_node* attr, static_value& out) {
  static_value a;
  calc_static_value_x(attribute_argument(attr, 0), a);
  if (a.kind != 1) return;
  out.kind = 1;
  pint_add_int(out.low, a.low, 1);
}

}  // namespace

fe_node* controle_attrib(fe_node* attr, fe_node* args) {
  const Attribute* row = find_attribute(attr->name);
  if (!row) {
    fe_report(FE_Warning, 16, attr, {fe_name_text(attr->name)});
    return nullptr;
  }
  attr->V.attrib.att_nature = row->kind;
  attr->V.attrib.att_index = row - kAttributes;
  if (row->resolve) return row->resolve(attr, args);
  if (attr->V.attrib.left) finish_calls(attr->V.attrib.left);
  attach_arguments(attr, args, *row);
  if (row->result == T_OTH) return attr->V.attrib.type_return;
  if (row->result == T_PROC) return nullptr;
  attr->V.attrib.type_return = result_type(row->result, attr);
  return attr->V.attrib.type_return;
}

void named_number_type(fe_node* number) {
  fe_node* e = number->V.object.expression;
  fe_node* type = nullptr;
  if (e && e->nature == N_MULTI_SOL) {
    fe_node* r = resolve_expected_type(universal_integer_type(), e, 1, nullptr, nullptr);
    if (r) {
      number->V.object.expression = r;
      type = universal_integer_type();
    } else {
      r = resolve_expected_type(universal_float_type(), e, 1, nullptr, nullptr);
      if (r) {
        number->V.object.expression = r;
        type = universal_float_type();
      }
    }
  }
  if (!type) type = fe_base_type_of(number->V.object.expression);
  number->V.object.object_type = type;
  number->type = type;
}
