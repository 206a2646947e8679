// Typing of expression trees: the declared types of the names found in the
// symbol table, new descriptors for what the operators compute, and the
// diagnostics a compiler would give on the way.
#include "analysis/cxx/cxxexpr_internal.h"
#include "analysis/cxx/cxxglobals.h"
#include "analysis/cxx/cxxsymtab.h"
#include "analysis/cxx/cxxtpl.h"
#include "foundation/ribbon.h"

#include <QCoreApplication>
#include <QString>

#include <cstring>
#include <vector>

CxxTypeDesc* cxx_expr_through_typedefs(CxxTypeDesc* t)
{
  for (int guard = 0; t && t->kind == CXX_TYPEDEF && guard < 1000; ++guard)
    t = cxx_type_target(t);
  return t;
}

CxxTypeDesc* cxx_expr_stripped(CxxTypeDesc* t)
{
  for (int guard = 0; t && guard < 1000; ++guard) {
    if (t->kind != CXX_TYPEDEF && t->kind != CXX_QUALIFIER && t->kind != CXX_REFERENCE)
      break;
    t = cxx_type_target(t);
  }
  return t;
}

CxxTypeDesc* cxx_expr_type_record(CxxTypeDesc* t, const CxxScopeRef& scope)
{
  if (!t)
    return nullptr;
  t->scope_kind = scope.kind;
  t->scope = scope.scope;
  t->next_word = nullptr;
  cxx_defer_push(t, 1);
  return t;
}

const char* cxx_called_name(const CxxExprNode* callee)
{
  for (int guard = 0; callee && guard < 1000; ++guard) {
    switch (callee->kind) {
    case CXX_EXPR_NAME: return callee->name;
    case CXX_EXPR_PAREN: callee = callee->operand; break;
    case CXX_EXPR_MEMBER:
    case CXX_EXPR_QUALIFIED:
    case CXX_EXPR_GLOBAL:
    case CXX_EXPR_MEMBER_POINTER: callee = callee->member; break;
    default: return nullptr;
    }
  }
  return nullptr;
}

namespace {

struct Ctx {
  const char* file;
  int line;
  CxxScopeRef scope;
};

void warn(const Ctx& c, const char* code, const QString& arg = QString())
{
  cxx_emit_message(3, code, &arg, c.file ? c.file : "", c.line);
}

CxxTypeDesc* new_type(const Ctx& c, int kind, void* data)
{
  return cxx_expr_type_record(cxx_type_new(kind, data, c.scope.kind, c.scope.scope), c.scope);
}

CxxTypeDesc* new_int(const Ctx& c)
{
  return new_type(c, CXX_INTEGRAL,
                  cxx_int_type_data_new(cxx_int_name(-cxx_target.int_bits, 0, 0), -cxx_target.int_bits, 0));
}

CxxTypeDesc* new_float(const Ctx& c)
{
  return new_type(c, CXX_FLOATING, cxx_float_type_data_new(strid_get("double")));
}

CxxTypeDesc* new_pointer(const Ctx& c, CxxTypeDesc* target)
{
  return new_type(c, CXX_POINTER, cxx_pointer_data_new(target, nullptr));
}

CxxTypeDesc* clone_type(CxxTypeDesc* t)
{
  return cxx_type_clone(nullptr, t, cxx_symtab_current(), 0, nullptr, nullptr);
}

CxxTypeDesc* decl_type(const Ctx& c, const CxxDecl* d)
{
  return d && d->type ? d->type : new_int(c);
}

// The process-wide type of value lists.
CxxTypeDesc* value_list_type()
{
  static CxxTypeDesc* t = cxx_type_new(
    CXX_CLASS, cxx_class_data_new(nullptr, nullptr, nullptr, nullptr, 1), 0, nullptr);
  return t;
}

CxxTypeDesc* from_text(const Ctx& c, const char* text)
{
  if (!text)
    return nullptr;
  CxxTypeDesc* t = cxx_type_from_text(text, cxx_symtab_current(), c.file, c.line);
  return t ? cxx_expr_type_record(t, c.scope) : nullptr;
}

CxxTypeDesc* type_of(CxxExprNode* t, CxxTypeDesc* cls, const Ctx& c);

// A member named `n` of class or union `cls` (anonymous unions searched in turn).
CxxTypeDesc* member_type(const char* n, CxxTypeDesc* cls, const Ctx& c, int depth = 0)
{
  cls = cxx_expr_stripped(cls);
  if (!cls || !cls->data || depth > 100)
    return nullptr;
  std::vector<CxxMemberNode*> lists;
  if (cls->kind == CXX_CLASS) {
    lists = {cls->class_data()->first_member, cls->class_data()->first_inherited};
  } else if (cls->kind == CXX_UNION) {
    lists = {cls->union_data()->first_member};
  } else {
    return nullptr;
  }
  for (CxxMemberNode* first : lists)
    for (CxxMemberNode* m = first; m; m = m->next) {
      CxxDecl* d = m->decl;
      if (!d)
        continue;
      if (!d->name && d->type && cxx_expr_stripped(d->type) &&
          cxx_expr_stripped(d->type)->kind == CXX_UNION) {
        if (CxxTypeDesc* inner = member_type(n, d->type, c, depth + 1))
          return inner;
        continue;
      }
      if (d->name && std::strcmp(d->name, n) == 0)
        return decl_type(c, d);
      if (d->type && d->type->kind == CXX_CLASS && d->type->data && d->type->class_data()->name &&
          std::strcmp(d->type->class_data()->name, n) == 0)
        return d->type;
    }
  CxxSymbolTable* table = cxx_symtab_current();
  const CxxScopeRef s{1, cls};
  if (table && cxx_lookup_enumerator(n, table, nullptr, nullptr, &s, 1))
    return new_int(c);
  return nullptr;
}

CxxTypeDesc* identifier_type(CxxExprNode* t, CxxTypeDesc* cls, const Ctx& c)
{
  const char* n = t->name;
  if (!n)
    return nullptr;
  if (std::strcmp(n, "true") == 0 || std::strcmp(n, "false") == 0)
    return new_type(c, CXX_INTEGRAL,
                    cxx_int_type_data_new(strid_get("bool"), -cxx_target.char_bits, 0));
  if (cls)
    return member_type(n, cls, c);
  CxxSymbolTable* table = cxx_symtab_current();
  if (!table)
    return nullptr;
  auto through_usings = [&](CxxUsingDecl* decls, CxxUsingDirective* dirs) -> CxxTypeDesc* {
    for (CxxUsingDecl* u = decls; u; u = u->next) {
      if (!u->last_name || std::strcmp(u->last_name, n) != 0 || !u->qualified)
        continue;
      CxxExprNode* q = cxx_expr_parse_in(u->qualified, cxx_expr_class_scope(cxx_expr_latest_class()),
                                         c.file, c.line);
      CxxTypeDesc* r = q ? type_of(q, nullptr, c) : nullptr;
      cxx_expr_free(&q);
      if (r)
        return r;
    }
    for (CxxUsingDirective* u = dirs; u; u = u->next)
      if (u->ns)
        if (CxxTypeDesc* r = member_type(n, u->ns, c))
          return r;
    return nullptr;
  };
  if (c.scope.kind == 1 && c.scope.scope)
    if (CxxTypeDesc* r = through_usings(c.scope.scope->using_decls, c.scope.scope->using_directives))
      return r;
  if (CxxTypeDesc* r = through_usings(cxx_global_using_decls(), cxx_global_using_directives()))
    return r;
  CxxSymbolEntry* e = cxx_lookup_symbol(n, table, &c.scope);
  t->resolved = e;
  if (e)
    return decl_type(c, e->decl);
  if (cxx_lookup_enumerator(n, table, nullptr, nullptr, &c.scope, 1))
    return new_int(c);
  for (int kind : {static_cast<int>(CXX_CLASS), static_cast<int>(CXX_TEMPLATE)})
    if (CxxSymbolEntry* tag = cxx_lookup_tag(n, table, kind, &c.scope))
      if (tag->decl)
        return tag->decl->type;
  warn(c, "IDENTIINC", QString::fromUtf8(n));
  return nullptr;
}

// The identifier `operator <op>` typed as a member of `cls`.
CxxTypeDesc* operator_member(const char* op, CxxTypeDesc* cls, const Ctx& c)
{
  return member_type(strid_get((std::string("operator ") + op).c_str()), cls, c);
}

CxxTypeDesc* return_type(const Ctx& c, CxxTypeDesc* fn)
{
  CxxTypeDesc* r = fn && fn->data ? fn->function_data()->return_type : nullptr;
  return r ? r : new_int(c);
}

CxxTypeDesc* call_type(CxxExprNode* t, CxxTypeDesc* cls, const Ctx& c)
{
  const AnaMessageCallback kept = cxx_set_message_callback(cxx_expr_quiet_message);
  CxxTypeDesc* callee = type_of(t->callee, cls, c);
  cxx_set_message_callback(kept);
  t->resolved = t->callee ? t->callee->resolved : nullptr;
  CxxScopeRef rs = callee ? CxxScopeRef{callee->scope_kind, callee->scope}
                 : cls    ? CxxScopeRef{1, cls}
                          : CxxScopeRef{0, nullptr};
  if (CxxDecl* d = cxx_resolve_call(t->callee, cxx_symtab_current(), t->first_arg, c.file, c.line, &rs))
    return d->type && d->type->kind == CXX_FUNCTION ? return_type(c, d->type) : new_int(c);
  if (!callee)
    return new_int(c);
  CxxTypeDesc* f = cxx_expr_through_typedefs(callee);
  if (f && f->kind == CXX_POINTER)
    f = cxx_expr_stripped(cxx_type_target(f));
  f = cxx_expr_stripped(f);
  if (f && f->kind == CXX_FUNCTION && f->data && f->function_data()->return_type)
    return f->function_data()->return_type;
  if (f && f->kind == CXX_FUNCTION)
    return new_int(c);
  if (f && f->kind == CXX_CLASS)
    if (CxxTypeDesc* r = operator_member("()", f, c)) {
      CxxTypeDesc* fn = cxx_expr_stripped(r);
      return fn && fn->kind == CXX_FUNCTION ? return_type(c, fn) : r;
    }
  warn(c, "NONFONCTI");
  return nullptr;
}

// The member `m` of class or union `target`: CHAMPINCO when absent.
CxxTypeDesc* named_member(CxxExprNode* m, CxxTypeDesc* target, const Ctx& c)
{
  CxxTypeDesc* r = type_of(m, target, c);
  if (!r)
    warn(c, "CHAMPINCO", QString::fromStdString(cxx_expr_text(m)));
  return r;
}

CxxTypeDesc* member_access_type(CxxExprNode* t, CxxTypeDesc* cls, const Ctx& c)
{
  CxxTypeDesc* o = cxx_expr_through_typedefs(type_of(t->object, cls, c));
  if (!o)
    return nullptr;
  CxxTypeDesc* os = cxx_expr_stripped(o);
  if (os && (os->kind == CXX_CLASS || os->kind == CXX_UNION)) {
    if (!t->arrow) {
      CxxTypeDesc* r = named_member(t->member, os, c);
      t->resolved = t->member ? t->member->resolved : nullptr;
      return r;
    }
    if (os->kind == CXX_CLASS)
      if (CxxTypeDesc* op = operator_member("->", os, c)) {
        CxxTypeDesc* fn = cxx_expr_stripped(op);
        CxxTypeDesc* p = fn && fn->kind == CXX_FUNCTION ? return_type(c, fn) : op;
        p = cxx_expr_stripped(p);
        if (p && p->kind == CXX_POINTER)
          return named_member(t->member, cxx_expr_stripped(cxx_type_target(p)), c);
      }
    warn(c, "NOPOSTRUC");
    return nullptr;
  }
  if (os && os->kind == CXX_POINTER) {
    CxxTypeDesc* target = cxx_expr_stripped(cxx_type_target(os));
    if (!target || (target->kind != CXX_CLASS && target->kind != CXX_UNION) || !t->arrow) {
      warn(c, "POINSTRUC");
      return nullptr;
    }
    return named_member(t->member, target, c);
  }
  warn(c, "INVCHASTR");
  return nullptr;
}

CxxTypeDesc* index_type(CxxExprNode* t, CxxTypeDesc* cls, const Ctx& c, bool slice)
{
  CxxTypeDesc* b = cxx_expr_through_typedefs(type_of(t->base, cls, c));
  t->resolved = t->base ? t->base->resolved : nullptr;
  if (!b)
    return nullptr;
  CxxTypeDesc* s = cxx_expr_stripped(b);
  if (s && (s->kind == CXX_ARRAY || s->kind == CXX_POINTER)) {
    CxxTypeDesc* e = cxx_type_target(s);
    return e ? e : new_int(c);
  }
  if (!slice && s && s->kind == CXX_CLASS)
    if (CxxTypeDesc* r = operator_member("[]", s, c)) {
      CxxTypeDesc* fn = cxx_expr_stripped(r);
      return fn && fn->kind == CXX_FUNCTION ? return_type(c, fn) : r;
    }
  warn(c, "NONTABLEA");
  return nullptr;
}

CxxTypeDesc* unary_type(CxxExprNode* t, CxxTypeDesc* cls, const Ctx& c)
{
  if (t->op == CXX_UOP_SIZEOF)
    return new_int(c);
  CxxTypeDesc* o = cxx_expr_through_typedefs(type_of(t->operand, cls, c));
  if (!o)
    return nullptr;
  CxxTypeDesc* s = cxx_expr_stripped(o);
  const int k = s ? s->kind : -1;
  switch (t->op) {
  case CXX_UOP_MINUS:
    if (k != CXX_INTEGRAL && k != CXX_FLOATING)
      warn(c, "OPERARITH", QStringLiteral(" \"-\" "));
    return o;
  case CXX_UOP_NOT:
    if (k != CXX_INTEGRAL && k != CXX_FLOATING && k != CXX_ENUM && k != CXX_POINTER)
      warn(c, "OPERSCALA", QStringLiteral("\"!\""));
    return new_int(c);
  case CXX_UOP_COMPLEMENT:
    if (k != CXX_INTEGRAL)
      warn(c, "OPERENTIE", QStringLiteral("\"~\""));
    return o;
  default: {
    const QString arg = QCoreApplication::translate(
      "Error Parameter", "expression syntax analysis", "Used as a paramter for 'ERRINTERN' error message");
    cxx_emit_message(0, "ERRINTERN", &arg, c.file ? c.file : "", c.line);
    return nullptr;
  }
  }
}

// The integral type of a result over two integral operands: the usual
// arithmetic conversions (a character only when both are characters).
CxxTypeDesc* integral_result(const Ctx& c, CxxTypeDesc* a, CxxTypeDesc* b)
{
  const CxxIntType t = cxx_int_common(cxx_int_type_of_desc(a, true), cxx_int_type_of_desc(b, true));
  return cxx_int_type_desc(t, c.scope);
}

bool integral(CxxTypeDesc* t)
{
  t = cxx_expr_stripped(t);
  return t && (t->kind == CXX_INTEGRAL || t->kind == CXX_ENUM);
}

CxxTypeDesc* binary_type(CxxExprNode* t, CxxTypeDesc* cls, const Ctx& c)
{
  CxxTypeDesc* l = cxx_expr_through_typedefs(type_of(t->left, cls, c));
  CxxTypeDesc* r = cxx_expr_through_typedefs(type_of(t->right, cls, c));
  switch (t->op) {
  case CXX_BOP_ADD:
  case CXX_BOP_SUB:
  case CXX_BOP_MUL:
  case CXX_BOP_DIV: {
    CxxTypeDesc* ls = cxx_expr_stripped(l);
    CxxTypeDesc* rs = cxx_expr_stripped(r);
    // Pointer arithmetic keeps the pointer; the difference of two pointers is an integer.
    if (t->op == CXX_BOP_ADD || t->op == CXX_BOP_SUB) {
      const bool lp = ls && (ls->kind == CXX_POINTER || ls->kind == CXX_ARRAY);
      const bool rp = rs && (rs->kind == CXX_POINTER || rs->kind == CXX_ARRAY);
      if (lp && rp && t->op == CXX_BOP_SUB)
        return new_int(c);
      if (lp && integral(rs))
        return ls->kind == CXX_POINTER ? l : new_pointer(c, clone_type(cxx_type_target(ls)));
      if (rp && integral(ls) && t->op == CXX_BOP_ADD)
        return rs->kind == CXX_POINTER ? r : new_pointer(c, clone_type(cxx_type_target(rs)));
    }
    if (integral(ls) && integral(rs))
      return integral_result(c, ls, rs);
    return new_float(c);
  }
  case CXX_BOP_MOD:
  case CXX_BOP_SHL:
  case CXX_BOP_SHR:
    if (integral(l) && integral(r))
      return t->op == CXX_BOP_MOD ? integral_result(c, cxx_expr_stripped(l), cxx_expr_stripped(r))
                                  : cxx_int_type_desc(cxx_int_type_of_desc(cxx_expr_stripped(l), true),
                                                      c.scope);
    return new_int(c);
  case CXX_BOP_LT:
  case CXX_BOP_GT:
  case CXX_BOP_LE:
  case CXX_BOP_GE:
  case CXX_BOP_NE:
  case CXX_BOP_EQ:
  case CXX_BOP_ANDAND:
  case CXX_BOP_OROR: return new_int(c);
  case CXX_BOP_OR:
  case CXX_BOP_AND:
  case CXX_BOP_XOR: {
    CxxTypeDesc* ls = cxx_expr_stripped(l);
    CxxTypeDesc* rs = cxx_expr_stripped(r);
    if (ls && rs) {
      if (integral(ls) && integral(rs))
        return integral_result(c, ls, rs);
      // Bitwise operations take integers only.
      const CxxExprNode* bad = integral(ls) ? t->right : t->left;
      warn(c, "OPERENTIE", QString::fromStdString(cxx_expr_text(bad)));
      return nullptr;
    }
    CxxTypeDesc* one = ls ? ls : rs;
    return integral(one) ? integral_result(c, one, one) : new_int(c);
  }
  case CXX_BOP_CONCAT: {
    auto wide = [](CxxTypeDesc* x) {
      CxxTypeDesc* s = cxx_expr_stripped(x);
      CxxTypeDesc* e = s ? cxx_expr_stripped(cxx_type_target(s)) : nullptr;
      return e && e->kind == CXX_INTEGRAL && e->data && !e->int_data()->is_char;
    };
    const bool both_wide = wide(l) && wide(r);
    return new_pointer(
      c, new_type(c, CXX_INTEGRAL,
                  cxx_int_type_data_new(both_wide ? strid_get("wchar_t") : cxx_int_name(-cxx_target.char_bits, 1, 0),
                                        both_wide ? -cxx_target.int_bits : -cxx_target.char_bits,
                                        both_wide ? 0 : 1)));
  }
  default: return nullptr;
  }
}

CxxTypeDesc* qualified_type(CxxExprNode* t, CxxTypeDesc* cls, const Ctx& c)
{
  CxxTypeDesc* scope_type = nullptr;
  if (cls && t->scope && t->scope->kind == CXX_EXPR_NAME && t->scope->name) {
    CxxTypeDesc* cs = cxx_expr_stripped(cls);
    if (cs && cs->kind == CXX_CLASS && cs->data)
      for (CxxBaseNode* b = cs->class_data()->first_base; b; b = b->next) {
        const char* bn = b->type ? cxx_tag_name(cxx_expr_stripped(b->type)) : nullptr;
        if (bn && std::strcmp(bn, t->scope->name) == 0) {
          scope_type = b->type;
          break;
        }
      }
  }
  if (!scope_type) {
    const Ctx quiet = c;
    scope_type = type_of(t->scope, nullptr, quiet);
  }
  CxxTypeDesc* s = cxx_expr_stripped(scope_type);
  if (!s)
    return nullptr;
  if (s->kind == CXX_CLASS || s->kind == CXX_UNION)
    return named_member(t->member, s, c);
  warn(c, "INVCHASTR");
  return nullptr;
}

CxxTypeDesc* member_pointer_type(CxxExprNode* t, CxxTypeDesc* cls, const Ctx& c)
{
  CxxTypeDesc* o = cxx_expr_stripped(type_of(t->object, cls, c));
  CxxTypeDesc* m = cxx_expr_stripped(type_of(t->member, cls, c));
  if (o && m && m->kind == CXX_POINTER && m->data && m->pointer_data()->member_of) {
    CxxTypeDesc* owner = cxx_expr_stripped(m->pointer_data()->member_of);
    CxxTypeDesc* obj = t->arrow ? (o->kind == CXX_POINTER ? cxx_expr_stripped(cxx_type_target(o)) : nullptr)
                                : o;
    if (obj && obj == owner)
      return cxx_type_target(m);
  }
  warn(c, "INCPOIMEM");
  return nullptr;
}

CxxTypeDesc* type_of(CxxExprNode* t, CxxTypeDesc* cls, const Ctx& c)
{
  if (!t)
    return nullptr;
  t->resolved = nullptr;
  switch (t->kind) {
  case CXX_EXPR_INVALID:
  case CXX_EXPR_EMPTY:
  case CXX_EXPR_THIS: return nullptr;
  case CXX_EXPR_INT:
    return new_type(c, CXX_INTEGRAL,
                    cxx_int_type_data_new(cxx_int_name(t->signed_size, t->is_char, t->long_rank),
                                          t->signed_size, t->is_char));
  case CXX_EXPR_FLOAT: return new_float(c);
  case CXX_EXPR_NAME: return identifier_type(t, cls, c);
  case CXX_EXPR_PAREN: {
    CxxTypeDesc* r = type_of(t->operand, cls, c);
    t->resolved = t->operand ? t->operand->resolved : nullptr;
    return r;
  }
  case CXX_EXPR_INDEX: return index_type(t, cls, c, false);
  case CXX_EXPR_SLICE: return index_type(t, cls, c, true);
  case CXX_EXPR_CALL: return call_type(t, cls, c);
  case CXX_EXPR_MEMBER: return member_access_type(t, cls, c);
  case CXX_EXPR_UNARY: return unary_type(t, cls, c);
  case CXX_EXPR_BINARY: return binary_type(t, cls, c);
  case CXX_EXPR_ASSOC: {
    CxxTypeDesc* r = type_of(t->value_node, cls, c);
    t->resolved = t->value_node ? t->value_node->resolved : nullptr;
    return r;
  }
  case CXX_EXPR_LIST: return value_list_type();
  case CXX_EXPR_COND: {
    CxxTypeDesc* a = type_of(t->if_true, cls, c);
    CxxTypeDesc* b = type_of(t->if_false, cls, c);
    if (a && b && cxx_type_compare(a, b) == 2)
      warn(c, "TYPESDIFF");
    return a;
  }
  case CXX_EXPR_ADDRESS: {
    CxxTypeDesc* o = cxx_expr_through_typedefs(type_of(t->operand, cls, c));
    if (!o)
      return nullptr;
    if (o->kind == CXX_REFERENCE)
      return cxx_type_target(o);
    return new_pointer(c, clone_type(o));
  }
  case CXX_EXPR_DEREF: {
    CxxTypeDesc* o = cxx_expr_through_typedefs(type_of(t->operand, cls, c));
    if (!o)
      return nullptr;
    CxxTypeDesc* s = cxx_expr_stripped(o);
    if (s && (s->kind == CXX_POINTER || s->kind == CXX_ARRAY)) {
      CxxTypeDesc* e = cxx_type_target(s);
      return e ? e : new_int(c);
    }
    warn(c, "NONPOINTE");
    return nullptr;
  }
  case CXX_EXPR_STRING:
    return new_pointer(c, new_type(c, CXX_INTEGRAL,
                                   cxx_int_type_data_new(t->wide ? strid_get("wchar_t") : cxx_int_name(-cxx_target.char_bits, 1, 0),
                                                         t->wide ? -cxx_target.int_bits : -cxx_target.char_bits,
                                                         t->wide ? 0 : 1)));
  case CXX_EXPR_CAST: return from_text(c, cxx_expr_text(t->type).c_str());
  case CXX_EXPR_ELEMENT: {
    CxxTypeDesc* r = type_of(t->item, cls, c);
    t->resolved = t->item ? t->item->resolved : nullptr;
    return r;
  }
  case CXX_EXPR_CONSTRUCT: {
    const char* n = t->callee ? t->callee->name : nullptr;
    CxxSymbolTable* table = cxx_symtab_current();
    CxxSymbolEntry* e = n && table ? cxx_lookup_tag(n, table, CXX_CLASS, &c.scope) : nullptr;
    if (e && e->decl)
      return e->decl->type;
    warn(c, "CONSTRINC", QString::fromStdString(cxx_expr_text(t->callee)));
    return nullptr;
  }
  case CXX_EXPR_NEW: {
    CxxTypeDesc* ty = from_text(c, cxx_expr_text(t->type).c_str());
    return ty ? new_pointer(c, clone_type(ty)) : nullptr;
  }
  case CXX_EXPR_QUALIFIED: return qualified_type(t, cls, c);
  case CXX_EXPR_GLOBAL: {
    const Ctx global{c.file, c.line, {0, nullptr}};
    return type_of(t->member, nullptr, global);
  }
  case CXX_EXPR_MEMBER_POINTER: return member_pointer_type(t, cls, c);
  case CXX_EXPR_TEMPLATE_ID:
    return t->name_node && t->name_node->name ? from_text(c, t->name_node->name) : nullptr;
  default: {
    const QString arg = QCoreApplication::translate(
      "Internal Error Parameter", "expression type search", "Used as a parameter in 'ERRINTERN' error message");
    cxx_emit_message(0, "ERRINTERN", &arg, c.file ? c.file : "", c.line);
    return nullptr;
  }
  }
}

}  // namespace

CxxTypeDesc* cxx_expr_type_in(CxxExprNode* tree, CxxTypeDesc* cls, const char* file, int line,
                              const CxxScopeRef* scope)
{
  const Ctx c{file, line, scope ? *scope : CxxScopeRef{0, nullptr}};
  return type_of(tree, cls, c);
}

CxxTypeDesc* cxx_expression_type(CxxExprNode* tree, const char* file, int line,
                                 const char* class_name, AnaMessageCallback callback)
{
  cxx_set_message_callback(callback);
  const CxxScopeRef scope = cxx_expr_class_scope(class_name);
  return cxx_expr_type_in(tree, nullptr, file, line, &scope);
}

CxxDecl* cxx_resolve_call(CxxExprNode* callee, CxxSymbolTable* table, CxxExprNode* args,
                          const char* file, int line, const CxxScopeRef* scope)
{
  const char* name = cxx_called_name(callee);
  if (!name || !table)
    return nullptr;
  std::vector<CxxTypeDesc*> types;
  const AnaMessageCallback kept = cxx_set_message_callback(cxx_expr_quiet_message);
  const CxxScopeRef outer = cxx_expr_class_scope(cxx_expr_latest_class());
  bool known = true;
  for (CxxExprNode* e = args; e; e = e->next) {
    CxxTypeDesc* t = cxx_expr_type_in(e->item, nullptr, file, line, &outer);
    if (!t) {
      known = false;
      break;
    }
    types.push_back(t);
  }
  cxx_set_message_callback(kept);
  if (!known)
    return nullptr;
  CxxTypeDesc* call =
    cxx_call_signature_new(types.data(), static_cast<int>(types.size()), scope);
  cxx_defer_push(call, 1);
  return cxx_resolve_call_signature(name, table, call, scope);
}
