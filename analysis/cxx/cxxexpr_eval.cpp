// Evaluation of expression trees to constants (enumerators replaced by
// their values, operations and casts folded) and the checks of constant
// array indexes against the declared bounds.
#include "analysis/cxx/cxxexpr_actions.h"
#include "analysis/cxx/cxxexpr_internal.h"
#include "analysis/cxx/cxxsymtab.h"
#include "foundation/ribbon.h"

#include <QString>

namespace {

CxxExprNode* copy(const CxxExprNode* t)
{
  CxxExprNode* c = nullptr;
  cxx_expr_clone(&c, t);
  return c;
}

CxxExprNode* evaluate(const CxxExprNode* t, const char* class_name, const CxxScopeRef& scope,
                      const char* file, int line);

CxxExprNode* enumerator_value(const CxxExprNode* t, const char* class_name,
                              const CxxScopeRef& scope, const char* file, int line)
{
  // Enumerators whose values name each other in a circle stop here.
  static int depth = 0;
  if (depth > 64)
    return copy(t);
  CxxSymbolTable* table = cxx_symtab_current();
  CxxTypeDesc* enum_type = nullptr;
  CxxEnumerator* e = t->name && table
                       ? cxx_lookup_enumerator(t->name, table, &enum_type, nullptr, &scope, 1)
                       : nullptr;
  if (!e)
    return copy(t);
  if (enum_type && enum_type->data && !enum_type->enum_data()->evaluated)
    cxx_enum_evaluate(enum_type, class_name, file, line);
  std::string text;
  if (e->value_known)
    pint_image(e->int_value, 1, -32, text);
  else
    cval_to_text(e->value, text);
  ++depth;
  CxxExprNode* parsed = cxx_expr_parse_in(text.c_str(), scope, file, line);
  CxxExprNode* r = parsed ? evaluate(parsed, class_name, scope, file, line) : nullptr;
  --depth;
  cxx_expr_free(&parsed);
  return r ? r : copy(t);
}

CxxExprNode* cast_value(const CxxExprNode* t, const char* class_name, const CxxScopeRef& scope,
                        const char* file, int line)
{
  CxxExprNode probe = *t;
  CxxTypeDesc* target = cxx_expr_stripped(cxx_expr_type_in(&probe, nullptr, file, line, &scope));
  CxxExprNode* operand = evaluate(t->operand, class_name, scope, file, line);
  CxxExprNode out;
  bool done = false;
  if (target && operand && target->kind == CXX_INTEGRAL && target->data) {
    done = cxx_fold_to_integral(*operand, cxx_int_type_of_desc(target, false),
                                target->int_data()->is_char, &out);
  } else if (target && operand && target->kind == CXX_FLOATING) {
    if (operand->kind == CXX_EXPR_INT) {
      out = cxx_expr_node(CXX_EXPR_FLOAT);
      pfloat_from_pint(out.fvalue, operand->value);
      done = true;
    } else if (operand->kind == CXX_EXPR_FLOAT) {
      out = *operand;
      done = true;
    }
  }
  cxx_expr_free(&operand);
  return done ? cxx_expr_heap(out) : copy(t);
}

CxxExprNode* evaluate(const CxxExprNode* t, const char* class_name, const CxxScopeRef& scope,
                      const char* file, int line)
{
  if (!t)
    return nullptr;
  switch (t->kind) {
  case CXX_EXPR_INT:
  case CXX_EXPR_FLOAT:
  case CXX_EXPR_STRING: return copy(t);
  case CXX_EXPR_NAME: return enumerator_value(t, class_name, scope, file, line);
  case CXX_EXPR_PAREN: return evaluate(t->operand, class_name, scope, file, line);
  case CXX_EXPR_UNARY: {
    CxxExprNode* o = evaluate(t->operand, class_name, scope, file, line);
    if (!o)
      return nullptr;
    if (t->op == CXX_UOP_SIZEOF) {
      const std::string text = "sizeof(" + cxx_expr_text(o) + ")";
      cxx_expr_free(&o);
      return cxx_expr_parse_in(text.c_str(), scope, file, line);
    }
    CxxExprNode operand = *o;
    delete o;
    return cxx_expr_heap(cea_unary(t->op, operand));
  }
  case CXX_EXPR_BINARY: {
    CxxExprNode* l = evaluate(t->left, class_name, scope, file, line);
    CxxExprNode* r = evaluate(t->right, class_name, scope, file, line);
    if (!l || !r) {
      cxx_expr_free(&l);
      cxx_expr_free(&r);
      return nullptr;
    }
    // Operands that are not constants keep their grouping.
    auto grouped = [](CxxExprNode* n) {
      if (n->kind != CXX_EXPR_BINARY && n->kind != CXX_EXPR_COND)
        return n;
      CxxExprNode p = cxx_expr_node(CXX_EXPR_PAREN);
      p.operand = n;
      return cxx_expr_heap(p);
    };
    l = grouped(l);
    r = grouped(r);
    CxxExprNode left = *l;
    CxxExprNode right = *r;
    delete l;
    delete r;
    return cxx_expr_heap(cea_binary(t->op, left, right));
  }
  case CXX_EXPR_COND: {
    CxxExprNode* c = evaluate(t->condition, class_name, scope, file, line);
    if (c && c->kind == CXX_EXPR_INT) {
      const bool nonzero = !(c->value == pint_const[0]);
      cxx_expr_free(&c);
      return evaluate(nonzero ? t->if_true : t->if_false, class_name, scope, file, line);
    }
    CxxExprNode n = cxx_expr_node(CXX_EXPR_COND);
    n.condition = c;
    n.if_true = evaluate(t->if_true, class_name, scope, file, line);
    n.if_false = evaluate(t->if_false, class_name, scope, file, line);
    return cxx_expr_heap(n);
  }
  case CXX_EXPR_CAST: return cast_value(t, class_name, scope, file, line);
  default: return nullptr;
  }
}

void warn_index(unsigned severity, const CxxExprNode* index, const char* file, int line)
{
  const QString arg = QString::fromStdString(cxx_expr_text(index));
  cxx_emit_message(severity, "INDICEINC", &arg, file ? file : "", line);
}

}  // namespace

CxxExprNode* cxx_expr_evaluate_in(const CxxExprNode* tree, const CxxScopeRef& scope,
                                  const char* file, int line)
{
  return evaluate(tree, cxx_expr_latest_class(), scope, file, line);
}

CxxExprNode* cxx_expr_evaluate(const CxxExprNode* tree, const char* class_name, const char* file,
                               int line)
{
  return evaluate(tree, class_name, cxx_expr_class_scope(class_name), file, line);
}

void cxx_expr_check_index(CxxExprNode* index, CxxTypeDesc* array_type, const char* class_name,
                          const char* file, int line, AnaMessageCallback callback)
{
  cxx_set_message_callback(callback);
  CxxTypeDesc* a = cxx_expr_stripped(array_type);
  if (!index || !a || a->kind != CXX_ARRAY || !a->data)
    return;
  const CxxScopeRef scope = cxx_expr_class_scope(class_name);
  // Parsed again and evaluated, so that constants and enumerators fold.
  CxxExprNode* parsed = cxx_expr_parse_in(cxx_expr_text(index).c_str(), scope, file, line);
  CxxExprNode* value = parsed ? evaluate(parsed, class_name, scope, file, line) : nullptr;
  cxx_expr_free(&parsed);
  if (!value || value->kind != CXX_EXPR_INT) {
    cxx_expr_free(&value);
    return;
  }
  if (value->signed_size < 0 && (value->value.b[0] & 0x80)) {
    warn_index(3, index, file, line);
    cxx_expr_free(&value);
    return;
  }
  const CxxArrayData* d = a->array_data();
  CxxExprNode* bound = nullptr;
  if (d->dim_text && *d->dim_text) {
    bound = cxx_expr_parse_in(d->dim_text, scope, file, line);
  } else if (d->dim_value) {
    std::string text;
    cval_to_text(d->dim_value, text);
    CxxExprNode* v = cxx_expr_parse_in(text.c_str(), scope, file, line);
    if (v && v->kind == CXX_EXPR_LIST)
      bound = cxx_expr_heap(cxx_int_constant_small(v->count));
    else if (v && v->kind != CXX_EXPR_EMPTY)
      bound = cxx_expr_heap(cxx_int_constant_small(1));
    cxx_expr_free(&v);
  }
  // The index must stay below the bound: bound - index > 0.
  CxxExprNode difference;
  if (bound && bound->kind == CXX_EXPR_INT &&
      cxx_fold_binary(CXX_BOP_SUB, *bound, *value, &difference) && difference.kind == CXX_EXPR_INT) {
    const bool negative = difference.signed_size < 0 && (difference.value.b[0] & 0x80);
    if (negative || difference.value == pint_const[0])
      warn_index(3, index, file, line);
  }
  cxx_expr_free(&bound);
  cxx_expr_free(&value);
}

void cxx_expr_check_indexes(CxxExprNode* tree, const char* class_name, const char* file, int line,
                            AnaMessageCallback callback)
{
  cxx_set_message_callback(callback);
  if (!tree)
    return;
  switch (tree->kind) {
  case CXX_EXPR_PAREN:
  case CXX_EXPR_ADDRESS:
  case CXX_EXPR_DEREF:
  case CXX_EXPR_CAST: cxx_expr_check_indexes(tree->operand, class_name, file, line, callback); break;
  case CXX_EXPR_GLOBAL: cxx_expr_check_indexes(tree->member, class_name, file, line, callback); break;
  case CXX_EXPR_MEMBER:
  case CXX_EXPR_MEMBER_POINTER:
    cxx_expr_check_indexes(tree->object, class_name, file, line, callback);
    cxx_expr_check_indexes(tree->member, class_name, file, line, callback);
    break;
  case CXX_EXPR_QUALIFIED:
    cxx_expr_check_indexes(tree->scope, class_name, file, line, callback);
    cxx_expr_check_indexes(tree->member, class_name, file, line, callback);
    break;
  case CXX_EXPR_INDEX:
  case CXX_EXPR_SLICE: {
    cxx_expr_check_indexes(tree->base, class_name, file, line, callback);
    CxxTypeDesc* t = cxx_expression_type(tree->base, file, line, class_name, callback);
    if (tree->kind == CXX_EXPR_INDEX) {
      cxx_expr_check_index(tree->index, t, class_name, file, line, callback);
    } else {
      cxx_expr_check_index(tree->low, t, class_name, file, line, callback);
      cxx_expr_check_index(tree->high, t, class_name, file, line, callback);
    }
    break;
  }
  default: break;
  }
}
