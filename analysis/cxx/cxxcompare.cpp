// Comparison of types and signatures with conversion ranks, overload
// lookup of declarations, call resolution, and the field counter.
#include "analysis/cxx/cxxsymtab.h"
#include "analysis/cxx/cxxtpl.h"
#include "analysis/cxx/cxxtypetext.h"
#include "foundation/ribbon.h"
#include "foundation/textlib.h"

#include <cstring>
#include <string>

// --- Conversion-rank register. ---

namespace {
int g_rank = 0;
int g_best = 100;
int g_compare_depth = 0;
}  // namespace

void cxx_conv_rank_raise(int rank)
{
  if (rank > g_rank)
    g_rank = rank;
}

int cxx_conv_rank_get()
{
  return g_rank;
}

void cxx_conv_rank_cap(int rank)
{
  if (rank < 6 && g_rank > 6)
    g_rank = 6;
}

void cxx_conv_rank_reset()
{
  g_rank = 0;
}

void cxx_conv_best_reset()
{
  g_best = 100;
}

int cxx_conv_best_improve()
{
  if (g_rank < g_best) {
    g_best = g_rank;
    return 1;
  }
  return 0;
}

// --- Type comparison. ---

namespace {

int compare(CxxTypeDesc* a, CxxTypeDesc* b);

// A conversion of the given rank.
int converts(int rank)
{
  cxx_conv_rank_raise(rank);
  return 1;
}

// x against y, where a match counts as a conversion of `rank`.
int matched_as(CxxTypeDesc* x, CxxTypeDesc* y, int rank)
{
  const int r = compare(x, y);
  return r == 2 ? 2 : converts(rank);
}

std::string qualified_name(CxxTypeDesc* t)
{
  std::string out;
  const CxxScopeRef scope{t->scope_kind ? 1 : 0, t->scope};
  cxx_mangle_operator_name(out, cxx_tag_name(t), &scope, "::", 1);
  return out;
}

std::string full_text(CxxTypeDesc* t)
{
  std::string p, m, s;
  cxx_type_to_text_chained(t, p, m, s, 1, "", 0, 0, 0, nullptr);
  return p + m + s;
}

int null_against(CxxTypeDesc* other)
{
  other = cxx_type_resolve_typedefs(other);
  if (!other)
    return 0;
  switch (other->kind) {
  case CXX_INTEGRAL:
  case CXX_FLOATING:
  case CXX_ENUM: return converts(3);
  case CXX_POINTER: return converts(6);
  case CXX_FUNCTION:
    return other->data ? null_against(other->function_data()->return_type) : 2;
  case CXX_QUALIFIER: {
    const int r = other->data ? null_against(other->qualifier_data()->target) : 2;
    return r == 2 ? 2 : converts(2);
  }
  case CXX_REFERENCE: {
    const int r = other->data ? null_against(other->ref_data()->target) : 2;
    return r == 2 ? 2 : converts(1);
  }
  default: return 2;
  }
}

CxxTypeDesc* target_of(CxxTypeDesc* t)
{
  return cxx_type_target(t);
}

CxxTypeDesc* return_of(CxxTypeDesc* t)
{
  return t && t->data ? t->function_data()->return_type : nullptr;
}

// Two classes or unions of one name: the same when their qualified names
// agree, or, both unnamed, when their whole texts do.
int same_record(CxxTypeDesc* a, CxxTypeDesc* b)
{
  const std::string qa = qualified_name(a), qb = qualified_name(b);
  if (!qa.empty() && qa == qb)
    return 0;
  if (qa.empty() && qb.empty() && full_text(a) == full_text(b))
    return 0;
  return 2;
}

int class_vs_class(CxxTypeDesc* a, CxxTypeDesc* b)
{
  if (!a->data || !b->data)
    return 2;
  const char* na = a->class_data()->name;
  const char* nb = b->class_data()->name;
  if (na != nb) {
    for (CxxBaseNode* x = a->class_data()->first_base; x; x = x->next)
      if (x->type && compare(x->type, b) != 2)
        return converts(4);
    for (CxxBaseNode* x = b->class_data()->first_base; x; x = x->next)
      if (x->type && compare(a, x->type) != 2)
        return converts(4);
    return 2;
  }
  return same_record(a, b);
}

int union_vs_union(CxxTypeDesc* a, CxxTypeDesc* b)
{
  if (!a->data || !b->data || a->union_data()->member_count != b->union_data()->member_count)
    return 2;
  return same_record(a, b);
}

int enum_vs_enum(CxxTypeDesc* a, CxxTypeDesc* b)
{
  if (!a->data || !b->data)
    return 2;
  const char* na = a->enum_data()->name;
  const char* nb = b->enum_data()->name;
  if (na || nb) {
    if (na && nb && std::strcmp(na, nb) == 0 && qualified_name(a) == qualified_name(b))
      return 0;
    return 2;
  }
  CxxEnumerator *x = a->enum_data()->first, *y = b->enum_data()->first;
  for (; x && y; x = x->next, y = y->next)
    if (str_compare_null(x->name, y->name) != 0)
      return 2;
  return x || y ? 2 : 0;
}

// The columns shared by most kinds of `a`.
int common_columns(CxxTypeDesc* a, CxxTypeDesc* b)
{
  switch (b->kind) {
  case CXX_FUNCTION: return compare(a, return_of(b));
  case CXX_QUALIFIER: return matched_as(a, target_of(b), 2);
  case CXX_REFERENCE: return matched_as(a, target_of(b), 1);
  default: return 2;
  }
}

int compare_kinds(CxxTypeDesc* a, CxxTypeDesc* b)
{
  const int bk = b->kind;
  switch (a->kind) {
  case CXX_INTEGRAL:
    if (bk == CXX_INTEGRAL) {
      if (a->data && b->data && a->int_data()->is_char == b->int_data()->is_char &&
          (a->int_data()->name == b->int_data()->name || !a->int_data()->name ||
           !b->int_data()->name))
        return 0;
      return converts(3);
    }
    if (bk == CXX_FLOATING)
      return converts(5);
    if (bk == CXX_POINTER)
      return converts(6);
    if (bk == CXX_ENUM)
      return converts(3);
    return common_columns(a, b);
  case CXX_FLOATING:
    if (bk == CXX_INTEGRAL)
      return converts(3);
    if (bk == CXX_FLOATING)
      return a->data && b->data && str_compare_null(a->float_data()->name, b->float_data()->name) == 0
               ? 0
               : converts(3);
    return common_columns(a, b);
  case CXX_POINTER:
    if (bk == CXX_INTEGRAL)
      return converts(6);
    if (bk == CXX_POINTER) {
      const int r = compare(target_of(a), target_of(b));
      return r == 2 ? converts(6) : r;
    }
    if (bk == CXX_ARRAY)
      return compare(target_of(a), target_of(b));
    return common_columns(a, b);
  case CXX_ARRAY:
    if (bk == CXX_POINTER || bk == CXX_ARRAY)
      return compare(target_of(a), target_of(b));
    return common_columns(a, b);
  case CXX_ENUM:
    if (bk == CXX_INTEGRAL)
      return converts(3);
    if (bk == CXX_POINTER)
      return compare(a, target_of(b));
    if (bk == CXX_ENUM)
      return enum_vs_enum(a, b);
    return common_columns(a, b);
  case CXX_UNION:
    if (bk == CXX_POINTER)
      return compare(a, target_of(b)) != 2 ? converts(6) : 2;
    if (bk == CXX_UNION)
      return union_vs_union(a, b);
    return common_columns(a, b);
  case CXX_TYPEDEF: return 2;
  case CXX_FUNCTION:
    if (bk == CXX_FUNCTION) {
      const int r = cxx_compare_signatures(a, b, 0);
      return r <= 1 ? 0 : r == 2 ? converts(0) : 2;
    }
    return compare(return_of(a), b);
  case CXX_VOID:
    if (bk == CXX_VOID)
      return 0;
    return common_columns(a, b);
  case CXX_CLASS:
    if (bk == CXX_POINTER)
      return compare(a, target_of(b)) != 2 ? converts(6) : 2;
    if (bk == CXX_CLASS)
      return class_vs_class(a, b);
    if (bk == CXX_QUALIFIER) {
      const int r = compare(a, target_of(b));
      if (cxx_record_origin())
        return r;
      return r == 2 ? 2 : converts(2);
    }
    return common_columns(a, b);
  case CXX_QUALIFIER:
    if (bk == CXX_QUALIFIER && a->data && b->data &&
        str_compare_null(a->qualifier_data()->word, b->qualifier_data()->word) == 0)
      return compare(target_of(a), target_of(b));
    return matched_as(target_of(a), bk == CXX_QUALIFIER ? target_of(b) : b, 2);
  case CXX_REFERENCE:
    if (bk == CXX_REFERENCE)
      return compare(target_of(a), target_of(b));
    return matched_as(target_of(a), b, 1);
  case CXX_ELLIPSIS: return 0;
  case CXX_TEMPLATE:
    if (bk == CXX_TEMPLATE)
      return a->data && b->data &&
                 str_compare_null(a->template_data()->name, b->template_data()->name) == 0
               ? 0
               : 2;
    if (bk == CXX_POINTER)
      return compare(a, target_of(b)) != 2 ? converts(6) : 2;
    return common_columns(a, b);
  default: return 2;
  }
}

bool scope_named(CxxTypeDesc* t, const char** name)
{
  return (t->kind == CXX_CLASS || t->kind == CXX_UNION || t->kind == CXX_TEMPLATE) &&
         cxx_scope_name_of_class(t, name) && *name;
}

int compare(CxxTypeDesc* a, CxxTypeDesc* b)
{
  if (g_compare_depth > 200)
    return 2;
  a = cxx_type_resolve_typedefs(a);
  b = cxx_type_resolve_typedefs(b);
  if (a == b)
    return 0;
  if (!a || !b)
    return null_against(a ? a : b);
  const char *na = nullptr, *nb = nullptr;
  const bool a_named = scope_named(a, &na), b_named = scope_named(b, &nb);
  if (a_named || b_named) {
    if (a_named && b_named)
      return std::strcmp(na, nb) == 0 && a->scope == b->scope ? 0 : 2;
    const char* n = a_named ? na : nb;
    CxxTypeDesc* other = a_named ? b : a;
    return other->kind == CXX_CLASS && other->data && other->class_data()->name &&
               std::strcmp(other->class_data()->name, n) == 0
             ? 0
             : 2;
  }
  ++g_compare_depth;
  const int r = compare_kinds(a, b);
  --g_compare_depth;
  return r;
}

bool is_void_param(const CxxParamNode* p)
{
  return p && !p->next && p->decl && !p->decl->name && p->decl->type &&
         p->decl->type->kind == CXX_VOID;
}

bool is_ellipsis(const CxxParamNode* p)
{
  return p && p->decl && p->decl->type && p->decl->type->kind == CXX_ELLIPSIS;
}

}  // namespace

int cxx_type_compare(CxxTypeDesc* a, CxxTypeDesc* b)
{
  return compare(a, b);
}

int cxx_compare_signatures(CxxTypeDesc* f, CxxTypeDesc* g, int directions)
{
  if (!f || !g || f->kind != CXX_FUNCTION || g->kind != CXX_FUNCTION || !f->data || !g->data)
    return 3;
  CxxFunctionDetails* fd = f->function_data()->details;
  CxxFunctionDetails* gd = g->function_data()->details;
  if (!fd && !gd)
    return 0;
  if (!fd || !gd)
    return 3;
  int r = 0;
  if (fd->param_count == gd->param_count) {
    CxxParamNode *p = fd->first_param, *q = gd->first_param;
    for (; p && q && (r == 0 || r == 2); p = p->next, q = q->next) {
      if (!p->decl || !q->decl)
        return 3;
      int c;
      if (directions) {
        const int dir = cxx_param_direction(q->decl->type, 0);
        c = dir < 8 ? cxx_type_compare_direction(p->decl->type, q->decl->type, (dir / 2) * 2)
                    : cxx_type_compare(p->decl->type, q->decl->type);
      } else {
        c = cxx_type_compare(p->decl->type, q->decl->type);
      }
      if (c == 1)
        r = 2;
      else if (c == 2)
        r = 3;
    }
    if (r == 0 && (p || q))
      return 3;
  } else {
    const bool f_none = !fd->first_param, g_none = !gd->first_param;
    if ((f_none && is_void_param(gd->first_param)) || (g_none && is_void_param(fd->first_param)))
      r = 0;
    else
      return 3;
  }
  if (r == 0) {
    CxxTypeDesc* a = fd->this_qualifier;
    CxxTypeDesc* b = gd->this_qualifier;
    if ((a && b && cxx_type_compare(a, b) != 0) || (!a != !b))
      return 1;
  }
  return r;
}

int cxx_match_arguments(CxxTypeDesc* fn, CxxTypeDesc* call)
{
  if (!fn || !call || fn->kind != CXX_FUNCTION || call->kind != CXX_FUNCTION || !fn->data ||
      !call->data || !fn->function_data()->details || !call->function_data()->details)
    return 2;
  CxxFunctionDetails* fd = fn->function_data()->details;
  CxxFunctionDetails* cd = call->function_data()->details;
  if (!cd->first_param)
    return !fd->first_param || is_void_param(fd->first_param) ? 0 : 2;
  int result = 0;
  CxxParamNode* p = fd->first_param;
  CxxParamNode* a = cd->first_param;
  for (; a; a = a->next) {
    if (!p)
      return 2;
    if (is_ellipsis(p))
      return result;
    const int c = cxx_type_compare(p->decl ? p->decl->type : nullptr, a->decl ? a->decl->type : nullptr);
    if (c == 2)
      return 2;
    if (c == 1)
      result = 1;
    p = p->next;
  }
  for (; p; p = p->next)
    if (!is_ellipsis(p) && !(p->decl && p->decl->value))
      return 2;
  return result;
}

CxxDecl* cxx_find_method(const char* name, CxxSymbolTable* table, CxxTypeDesc* fn_type,
                         const CxxScopeRef* scope, int directions)
{
  if (!name)
    return nullptr;
  CxxScopeRef s = scope ? *scope : CxxScopeRef{0, nullptr};
  for (int guard = 0; guard < 1000; ++guard) {
    CxxDecl* result = nullptr;
    if (s.kind == 1 && s.scope && s.scope->kind == CXX_CLASS && s.scope->data) {
      for (CxxMemberNode* m = s.scope->class_data()->first_member; m; m = m->next) {
        CxxDecl* d = m->decl;
        if (!d || !d->name || std::strcmp(d->name, name) != 0 || !d->type ||
            d->type->kind != CXX_FUNCTION)
          continue;
        const int r = cxx_compare_signatures(d->type, fn_type, directions);
        if (r == 0)
          return d;
        if (r == 1 || r == 2)
          result = d;
      }
    } else if (fn_type && fn_type->kind == CXX_FUNCTION && fn_type->data && table) {
      const char* key = strid_find(name);
      if (const std::vector<CxxSymbolEntry*>* entries =
            cxx_symtab_entries_named(table, CXX_FAMILY_NAMES, key)) {
        for (CxxSymbolEntry* e : *entries) {
          CxxDecl* d = e->decl;
          if (!d || !d->type || d->type->kind != CXX_FUNCTION || !d->type->data)
            continue;
          const int r = cxx_compare_signatures(d->type, fn_type, directions);
          if (r == 0) {
            if (s.kind != 0 || d->scope_kind != 0)
              continue;
            return d;
          }
          if ((r == 1 || r == 2) && directions)
            result = d;
        }
      }
    }
    if (result || s.kind != 1)
      return result;
    s = {s.scope && s.scope->scope_kind ? 1 : 0, s.scope ? s.scope->scope : nullptr};
  }
  return nullptr;
}

CxxTypeDesc* cxx_call_signature_new(CxxTypeDesc* const* arg_types, int count,
                                    const CxxScopeRef* scope)
{
  const int32_t sk = scope ? scope->kind : 0;
  CxxTypeDesc* sc = scope ? scope->scope : nullptr;
  CxxParamNode *first = nullptr, *last = nullptr;
  for (int i = 0; i < count; ++i) {
    CxxDecl* d = cxx_decl_new(nullptr,
                              cxx_type_clone(nullptr, arg_types[i], cxx_symtab_current(), 0, nullptr,
                                             nullptr),
                              sk, sc, nullptr);
    auto* n = cxx_param_node_new(d, nullptr, last);
    if (last)
      last->next = n;
    else
      first = n;
    last = n;
  }
  auto* details =
    cxx_function_details_new(count, first, last, nullptr, nullptr, nullptr, nullptr, nullptr, 0, nullptr);
  return cxx_type_new(CXX_FUNCTION, cxx_function_data_new(nullptr, details), sk, sc);
}

CxxDecl* cxx_resolve_call_signature(const char* name, CxxSymbolTable* table, CxxTypeDesc* call,
                                    const CxxScopeRef* scope)
{
  if (!name)
    return nullptr;
  cxx_conv_best_reset();
  CxxScopeRef s = scope ? *scope : CxxScopeRef{0, nullptr};
  bool file_scope_only = !scope || scope->kind == 0;
  for (int guard = 0; guard < 1000; ++guard) {
    CxxDecl* result = nullptr;
    auto consider = [&](CxxDecl* d) -> bool {
      if (!d || !d->name || std::strcmp(d->name, name) != 0 || !d->type ||
          d->type->kind != CXX_FUNCTION || !d->type->data)
        return false;
      cxx_conv_rank_reset();
      const int r = cxx_match_arguments(d->type, call);
      if (r == 0) {
        result = d;
        return true;
      }
      if (r == 1 && cxx_conv_best_improve())
        result = d;
      return false;
    };
    bool exact = false;
    if (s.kind == 1 && s.scope && s.scope->kind == CXX_CLASS && s.scope->data) {
      CxxClassData* cd = s.scope->class_data();
      for (CxxMemberNode* m = cd->first_member; m && !exact; m = m->next)
        exact = consider(m->decl);
      for (CxxMemberNode* m = cd->first_inherited; m && !exact; m = m->next)
        exact = consider(m->decl);
    } else if (file_scope_only && table) {
      const char* key = strid_find(name);
      if (const std::vector<CxxSymbolEntry*>* entries =
            cxx_symtab_entries_named(table, CXX_FAMILY_NAMES, key))
        for (CxxSymbolEntry* e : *entries) {
          if (e->decl && e->decl->scope_kind == 0 && consider(e->decl)) {
            exact = true;
            break;
          }
        }
    }
    if (result || s.kind != 1)
      return result;
    s = {s.scope && s.scope->scope_kind ? 1 : 0, s.scope ? s.scope->scope : nullptr};
    file_scope_only = s.kind == 0;
  }
  return nullptr;
}

// --- Field counter and small helpers. ---

int cxx_type_field_count(CxxTypeDesc* type, int flatten, int access, int depth)
{
  if (--depth <= 0 || !type)
    return 0;
  switch (type->kind) {
  case CXX_ARRAY:
  case CXX_REFERENCE:
  case CXX_TYPEDEF:
  case CXX_QUALIFIER: return cxx_type_field_count(cxx_type_target(type), flatten, access, depth);
  case CXX_UNION: {
    if (!type->data)
      return 1;
    CxxUnionData* u = type->union_data();
    if (u->selected_member >= 1) {
      CxxMemberNode* m = u->first_member;
      for (int i = 1; m && i < u->selected_member; ++i)
        m = m->next;
      return m && m->decl ? cxx_type_field_count(m->decl->type, flatten, access, depth) : 0;
    }
    return 1;
  }
  case CXX_CLASS: {
    if (!type->data)
      return 0;
    CxxClassData* c = type->class_data();
    int n = 0;
    auto count = [&](CxxMemberNode* m) {
      for (; m; m = m->next)
        if (cxx_member_accessible(m, access, c->unit_is_friend))
          n += flatten ? cxx_type_field_count(m->decl->type, flatten, access, depth) : 1;
    };
    count(c->first_member);
    count(c->first_inherited);
    return n;
  }
  case CXX_TEMPLATE: return 0;
  default: return 1;
  }
}

int cxx_type_is_direction_word(CxxTypeDesc* type)
{
  if (!type || type->kind != CXX_QUALIFIER || !type->data)
    return 0;
  for (int i = 0; i < 8; ++i)
    if (str_compare_null(type->qualifier_data()->word, cxx_direction_words[i]) == 0)
      return 1;
  return 0;
}

int cxx_decl_is_new(CxxDeclCell* list, CxxDecl* d)
{
  if (!d || !d->name)
    return 0;
  for (CxxDeclCell* c = list; c; c = c->next) {
    CxxDecl* x = c->decl;
    if (x == d)
      return 0;
    if (x && x->name == d->name && x->scope_kind == d->scope_kind && x->scope == d->scope &&
        cxx_compare_signatures(x->type, d->type, 0) == 0)
      return 0;
  }
  return 1;
}

void cxx_cell_list_free(CxxDeclCell* list)
{
  while (list) {
    CxxDeclCell* next = list->next;
    delete list;
    list = next;
  }
}
