// Semantic actions of the declaration grammar: expression texts, names,
// specifiers, declarators, parameters, simple declarations, functions,
// classes, members, enumerations, namespaces, using and templates.
#include "analysis/cxx/cppana_actions.h"

#include "analysis/cxx/cppana_support.h"
#include "analysis/cxx/cxxana.h"
#include "analysis/cxx/cxxglobals.h"
#include "analysis/cxx/cxxsymtab.h"
#include "analysis/cxx/cxxtypetext.h"
#include "foundation/ribbon.h"

#include "cppana.hpp"

#include <QCoreApplication>
#include <QString>

#include <cstring>
#include <string>

namespace {

struct ActionState {
  CxxTypeDesc* spec = nullptr;   // the specifier type of the declaration being read
  const char* slot = nullptr;    // the last piece of text cut out of the input
};

ActionState g_act;

using V = CpaValue;

V of(void* p)
{
  V v = cpa_null();
  v.w[0].ptr = p;
  return v;
}

V chain(void* first, void* last)
{
  V v = cpa_null();
  v.w[0].ptr = first;
  v.w[3].ptr = last;
  return v;
}

// The chain held in `list` (first node in word 0, last in word 3) with the
// chain from `first` to `last` appended.
template <class Node> V append_chain(const V& list, Node* first, Node* last)
{
  if (!first)
    return list;
  if (!last)
    last = first;
  auto* tail = static_cast<Node*>(list.w[3].ptr);
  if (!list.w[0].ptr || !tail)
    return chain(first, last);
  tail->next = first;
  first->prev = tail;
  return chain(list.w[0].ptr, last);
}

CxxSymbolTable* table()
{
  return cxx_symtab_current();
}

const char* origin()
{
  return cxx_analysis_file_name();
}

int line()
{
  return cxx_context_line();
}

CxxTypeDesc* compose(CxxTypeDesc* a, CxxTypeDesc* b)
{
  return CPP_compose_type(a, b, cxx_context_file(), line());
}

CxxDecl* new_decl(const char* name, CxxTypeDesc* type)
{
  return cxx_decl_new(name, type, cxx_scope_kind(), cxx_scope_class(), origin());
}

CxxTypeDesc* new_type(int32_t kind, void* data)
{
  return cxx_type_new(kind, data, cxx_scope_kind(), cxx_scope_class());
}

const char* intern(const std::string& s)
{
  return strid_get(s.c_str());
}

std::string type_text(CxxTypeDesc* t)
{
  return cxx_type_text(t);
}

// The text of a pointer operator with its qualifiers ("*", "* const", "X::*", "&").
std::string ptr_text(CxxTypeDesc* t)
{
  if (!t)
    return "";
  switch (t->kind) {
  case CXX_POINTER: {
    std::string s;
    if (t->data && t->pointer_data()->member_of)
      s += type_text(t->pointer_data()->member_of) + "::";
    s += "*";
    for (CxxTypeDesc* q = t->next_word; q; q = q->next_word)
      if (q->kind == CXX_QUALIFIER && q->data && q->qualifier_data()->word)
        s += std::string(" ") + q->qualifier_data()->word;
    return s;
  }
  case CXX_REFERENCE: return "&";
  case CXX_QUALIFIER: {
    std::string s = ptr_text(t->data ? t->qualifier_data()->target : nullptr);
    if (t->data && t->qualifier_data()->word)
      s += std::string(" ") + t->qualifier_data()->word;
    return s;
  }
  default: return type_text(t);
  }
}

// The words of a qualifier chain ("const volatile").
std::string words_text(CxxTypeDesc* t)
{
  std::string s;
  for (CxxTypeDesc* q = t; q; q = q->next_word) {
    if (q->kind != CXX_QUALIFIER || !q->data || !q->qualifier_data()->word)
      continue;
    if (!s.empty())
      s += " ";
    s += q->qualifier_data()->word;
  }
  return s;
}

// The argument texts of an expression list, releasing it; false when one is missing.
bool take_list(const V& list, std::string& out)
{
  bool ok = true;
  for (CxxSymbolEntry* e = list.w[0].entry; e;) {
    CxxSymbolEntry* next = e->next;
    if (!e->decl || !e->decl->name)
      ok = false;
    else {
      if (!out.empty())
        out += ", ";
      out += e->decl->name;
    }
    if (e->decl)
      cxx_decl_free(e->decl, table());
    delete e;
    e = next;
  }
  return ok;
}

void release_list(const V& list)
{
  std::string ignored;
  take_list(list, ignored);
}

// The declarations of an expression list moved into parameter nodes (the
// list's entries are released).
void params_of_list(const V& list, CxxParamNode*& first, CxxParamNode*& last)
{
  for (CxxSymbolEntry* e = list.w[0].entry; e;) {
    CxxSymbolEntry* next = e->next;
    cxx_list_append(first, last, cxx_param_node_new(e->decl, nullptr, nullptr));
    delete e;
    e = next;
  }
}

void pop_if(const CxxDecl* d)
{
  if (d)
    cxx_scope_pop();
}

void release_decl(CxxDecl* d)
{
  if (d)
    cxx_decl_free(d, table());
}

bool same_scope_as_current(const CxxDecl* d)
{
  return d->scope == cxx_scope_class();
}

CxxMemberNode* member_copy(const CxxMemberNode* m)
{
  CxxDecl* d = cxx_decl_new(m->decl->name, nullptr, m->decl->scope_kind, m->decl->scope, origin());
  d->flags = m->decl->flags;
  d->type = cxx_type_clone(nullptr, m->decl->type, table(), 0, nullptr, nullptr);
  auto* n = cxx_member_node_new(d, m->access, m->is_access_decl, nullptr, nullptr);
  n->virtual_base = m->virtual_base;
  return n;
}

CxxMemberNode* bare_member(const char* name, CxxTypeDesc* scope, int32_t access)
{
  return cxx_member_node_new(cxx_decl_new(name, nullptr, 1, scope, origin()), access, 0, nullptr,
                             nullptr);
}

void move_to_file_scope(CxxDecl* d)
{
  if (d->type && d->type->scope_kind == d->scope_kind && d->type->scope == d->scope) {
    d->type->scope_kind = 0;
    d->type->scope = nullptr;
  }
  d->scope_kind = 0;
  d->scope = nullptr;
}

// The member list recorded for X, from the scope stack or X's own data.
CxxMemberNode* members_for(CxxTypeDesc* x, bool found_declared, bool* open)
{
  *open = cxx_scope_name_of_class(x, nullptr);
  if (*open)
    return cxx_scope_members_of(x);
  if (found_declared && x && x->kind == CXX_CLASS && x->data && x->class_data()->name) {
    const CxxScopeRef scope{x->scope_kind ? 1 : 0, x->scope};
    CxxSymbolEntry* e = cxx_lookup_tag(x->class_data()->name, table(), CXX_CLASS, &scope);
    CxxTypeDesc* t = e && e->decl ? e->decl->type : x;
    return t && t->data ? t->class_data()->first_member : nullptr;
  }
  return nullptr;
}

const char* type_name_of(const CxxTypeDesc* t)
{
  return t && (t->kind == CXX_UNION || t->kind == CXX_CLASS || t->kind == CXX_TEMPLATE)
           ? cxx_tag_name(t)
           : nullptr;
}

void set_spec(CxxTypeDesc* t)
{
  g_act.spec = t;
}

void clear_declaration()
{
  cxx_scope_clear_specifiers();
  g_act.spec = nullptr;
}

CxxParamNode* param_last(CxxParamNode* p)
{
  while (p && p->next)
    p = p->next;
  return p;
}

int param_count(CxxParamNode* p)
{
  int n = 0;
  for (; p; p = p->next)
    ++n;
  return n;
}

}  // namespace

// --- State. ---

void cppana_actions_reset()
{
  g_act = ActionState{};
}

void* cppana_actions_save()
{
  return new ActionState(g_act);
}

void cppana_actions_restore(void* saved)
{
  if (!saved)
    return;
  auto* s = static_cast<ActionState*>(saved);
  g_act = *s;
  delete s;
}

// --- Values and texts. ---

CpaValue cpa_null()
{
  V v;
  for (auto& w : v.w)
    w.ptr = nullptr;
  return v;
}

CpaValue cpa_num(intptr_t n)
{
  V v = cpa_null();
  v.w[0].num = n;
  return v;
}

CpaValue cpa_text(const char* text)
{
  return of(const_cast<char*>(text ? strid_get(text) : nullptr));
}

CpaValue cpa_expr(const char* format, const CpaValue& a, const CpaValue& b, const CpaValue& c)
{
  const V* operands[3] = {&a, &b, &c};
  std::string out;
  for (const char* p = format; *p; ++p) {
    if (*p == '%' && p[1] >= '1' && p[1] <= '3') {
      const char* t = operands[p[1] - '1']->w[0].text;
      if (!t)
        return cpa_null();
      out += t;
      ++p;
      continue;
    }
    out += *p;
  }
  return cpa_text(out.c_str());
}

CpaValue cpa_cut(const char* stop, int normalise)
{
  g_act.slot = cxx_extract_text(cppana_cursor(), stop, 0, cppana_line_counter(), "", normalise);
  if (!*cppana_cursor())
    cppana_error(nullptr);
  return cpa_null();
}

CpaValue cpa_typeid()
{
  std::string s = "typeid(";
  if (g_act.slot)
    s += g_act.slot;
  s += ")";
  g_act.slot = nullptr;
  return cpa_text(s.c_str());
}

CpaValue cpa_cut_body()
{
  const bool keep = cxx_scope_kind() == 1 || cxx_analysis_stub_flag();
  const char* text = cxx_extract_text(cppana_cursor(), "}", 0, cppana_line_counter(), "", 0);
  if (!*cppana_cursor())
    cppana_error(nullptr);
  g_act.slot = keep ? text : nullptr;
  return cpa_null();
}

CpaValue cpa_take_slot()
{
  V v = of(const_cast<char*>(g_act.slot));
  g_act.slot = nullptr;
  return v;
}

CpaValue cpa_skip_asm()
{
  const char** cursor = cppana_cursor();
  *cursor = cxx_skip_balanced(*cursor, ")", 0, cppana_line_counter());
  return cpa_null();
}

CpaValue cpa_leaf(const CpaValue& text)
{
  return text.w[0].text ? of(cval_new(0, text.w[0].text)) : cpa_null();
}

CpaValue cpa_init_append(const CpaValue& list, const CpaValue& clause)
{
  return of(cval_append(list.w[0].value, clause.w[0].value));
}

// --- Expressions. ---

CpaValue cpa_expr_name(const CpaValue& decl)
{
  CxxDecl* d = decl.w[0].decl;
  if (!d || !d->name)
    return cpa_null();
  std::string text;
  if (same_scope_as_current(d)) {
    text = d->name;
  } else {
    const CxxScopeRef scope{d->scope_kind, d->scope};
    cxx_mangle_operator_name(text, d->name, &scope, "::", 1);
  }
  release_decl(d);
  return cpa_text(text.c_str());
}

CpaValue cpa_operator_conv(const CpaValue& type_text_v, const CpaValue& ptrs)
{
  if (!type_text_v.w[0].text)
    return cpa_null();
  std::string s = std::string("operator ") + type_text_v.w[0].text;
  if (ptrs.w[0].text)
    s += std::string(" ") + ptrs.w[0].text;
  return cpa_text(s.c_str());
}

CpaValue cpa_operator_cv(const CpaValue& qualifiers, const CpaValue& ptrs)
{
  std::string s = "operator " + words_text(qualifiers.w[0].type);
  if (ptrs.w[0].text)
    s += std::string(" ") + ptrs.w[0].text;
  return cpa_text(s.c_str());
}

CpaValue cpa_ptr_seq(const CpaValue& ptr, const CpaValue& rest)
{
  if (!ptr.w[0].type)
    return cpa_null();
  std::string s = ptr_text(ptr.w[0].type);
  if (rest.w[0].text)
    s += rest.w[0].text;
  return cpa_text(s.c_str());
}

CpaValue cpa_call(const CpaValue& callee, const CpaValue& list)
{
  std::string args;
  const bool ok = take_list(list, args);
  if (!callee.w[0].text || !ok)
    return cpa_null();
  return cpa_text((std::string(callee.w[0].text) + "(" + args + ")").c_str());
}

CpaValue cpa_type_call(const CpaValue& type, const CpaValue& list)
{
  std::string args;
  const bool ok = take_list(list, args);
  if (!type.w[0].type || !ok)
    return cpa_null();
  return cpa_text((type_text(type.w[0].type) + "(" + args + ")").c_str());
}

CpaValue cpa_basic_call(const CpaValue& type, const CpaValue& arg)
{
  CxxTypeDesc* t = type.w[0].type;
  const char* name = nullptr;
  if (t && t->kind == CXX_INTEGRAL && t->data)
    name = t->int_data()->name;
  else if (t && t->kind == CXX_FLOATING && t->data)
    name = t->float_data()->name;
  else if (t && t->kind == CXX_VOID)
    name = "void";
  if (!name || !arg.w[0].text)
    return cpa_null();
  return cpa_text((std::string(name) + "(" + arg.w[0].text + ")").c_str());
}

CpaValue cpa_cast(const char* kind, const CpaValue& type, const CpaValue& arg)
{
  if (!type.w[0].type || !arg.w[0].text)
    return cpa_null();
  return cpa_text(
    (std::string(kind) + " <" + type_text(type.w[0].type) + "> (" + arg.w[0].text + ")").c_str());
}

CpaValue cpa_member_name_decl(const CpaValue& decl)
{
  CxxDecl* d = decl.w[0].decl;
  if (!d)
    return cpa_null();
  const char* name = d->name;
  release_decl(d);
  return of(const_cast<char*>(name));
}

CpaValue cpa_list_new(const CpaValue& text)
{
  CxxSymbolEntry* e = cxx_entry_new(new_decl(text.w[0].text, nullptr), nullptr, nullptr);
  return chain(e, e);
}

CpaValue cpa_list_add(const CpaValue& list, const CpaValue& text)
{
  CxxSymbolEntry* e = cxx_entry_new(new_decl(text.w[0].text, nullptr), nullptr, nullptr);
  return append_chain(list, e, e);
}

CpaValue cpa_sizeof_type(const CpaValue& type)
{
  if (!type.w[0].type)
    return cpa_null();
  return cpa_text(("sizeof(" + type_text(type.w[0].type) + ")").c_str());
}

CpaValue cpa_new_type(const CpaValue& kw, const CpaValue& type, const CpaValue& init)
{
  if (!kw.w[0].text || !type.w[0].type)
    return cpa_null();
  std::string s = std::string(kw.w[0].text) + "(" + type_text(type.w[0].type) + ")";
  if (init.w[0].text)
    s += std::string(" ") + init.w[0].text;
  return cpa_text(s.c_str());
}

CpaValue cpa_new_place_type(const CpaValue& kw, const CpaValue& list, const CpaValue& type,
                            const CpaValue& init)
{
  std::string args;
  const bool ok = take_list(list, args);
  if (!ok || !kw.w[0].text || !type.w[0].type)
    return cpa_null();
  std::string s = std::string(kw.w[0].text) + "(" + args + ")(" + type_text(type.w[0].type) + ")";
  if (init.w[0].text)
    s += std::string(" ") + init.w[0].text;
  return cpa_text(s.c_str());
}

CpaValue cpa_new_place(const CpaValue& kw, const CpaValue& list, const CpaValue& type_id)
{
  std::string args;
  const bool ok = take_list(list, args);
  if (!ok || !kw.w[0].text || !type_id.w[0].text)
    return cpa_null();
  return cpa_text((std::string(kw.w[0].text) + "(" + args + ")" + type_id.w[0].text).c_str());
}

CpaValue cpa_new_type_id_cv(const CpaValue& qualifiers, const CpaValue& declarator,
                            const CpaValue& init)
{
  std::string s = words_text(qualifiers.w[0].type);
  if (declarator.w[0].text)
    s += declarator.w[0].text;
  if (init.w[0].text)
    s += init.w[0].text;
  return cpa_text(s.c_str());
}

CpaValue cpa_new_type_id(const CpaValue& type, const CpaValue& declarator, const CpaValue& init)
{
  if (!type.w[0].text)
    return cpa_null();
  std::string s = type.w[0].text;
  if (declarator.w[0].text)
    s += declarator.w[0].text;
  if (init.w[0].text)
    s += init.w[0].text;
  return cpa_text(s.c_str());
}

CpaValue cpa_type_text(const CpaValue& type)
{
  return type.w[0].type ? cpa_text(type_text(type.w[0].type).c_str()) : cpa_null();
}

CpaValue cpa_name_or_type(const CpaValue& name)
{
  if (name.w[0].text)
    return of(const_cast<char*>(name.w[0].text));
  return name.w[1].type ? cpa_text(type_text(name.w[1].type).c_str()) : cpa_null();
}

CpaValue cpa_paren_list(const CpaValue& list)
{
  std::string args;
  if (!take_list(list, args))
    return cpa_null();
  return cpa_text(("(" + args + ")").c_str());
}

CpaValue cpa_c_cast(const CpaValue& type, const CpaValue& operand)
{
  if (!type.w[0].type || !operand.w[0].text)
    return cpa_null();
  return cpa_text(("(" + type_text(type.w[0].type) + ")" + operand.w[0].text).c_str());
}

// --- Names. ---

CpaValue cpa_id_decl(const CpaValue& text)
{
  return text.w[0].text ? of(new_decl(text.w[0].text, nullptr)) : cpa_null();
}

CpaValue cpa_id_from_member(const CpaValue& member)
{
  CxxMemberNode* m = member.w[0].member;
  if (!m)
    return cpa_null();
  CxxDecl* d = m->decl;
  delete m;
  return of(d);
}

namespace {

// The class X of a qualified name X::n (through typedefs when X was found
// declared), whether X is open, and a copy of its member n when it has one.
CxxMemberNode* qualified_member(const CpaValue& outer, const char* n, CxxTypeDesc** x, bool* open)
{
  *x = outer.w[1].type;
  const bool declared = outer.w[2].num != 0;
  if (declared)
    *x = cxx_type_resolve_typedefs(*x);
  for (CxxMemberNode* m = members_for(*x, declared, open); m; m = m->next)
    if (m->decl && m->decl->name == n && !(m->decl->flags & CXX_FLAG_FRIEND))
      return member_copy(m);
  return nullptr;
}

}  // namespace

CpaValue cpa_qualified_id(const CpaValue& outer, const CpaValue& name)
{
  const char* n = name.w[0].text;
  const bool declared = outer.w[2].num != 0;
  CxxTypeDesc* x = nullptr;
  bool open = false;
  if (CxxMemberNode* m = qualified_member(outer, n, &x, &open))
    return of(m);
  if (open || declared) {
    const CxxScopeRef scope{1, x};
    if (x && cxx_lookup_enumerator(n, table(), nullptr, nullptr, &scope, 1))
      return of(bare_member(n, x, CXX_ACCESS_PUBLIC));
  }
  if (!(open || cxx_scope_find_by_name(type_name_of(x), 1) ||
        (x && cxx_base_member_find(x, n, nullptr))))
    cxx_report(3, "CHAMPINCO", n);
  return of(bare_member(n, x, cxx_scope_access()));
}

CpaValue cpa_qualified_operator(const CpaValue& outer, const CpaValue& op)
{
  const char* n = op.w[0].text;
  if (!n)
    return cpa_null();
  CxxTypeDesc* x = nullptr;
  bool open = false;
  if (CxxMemberNode* m = qualified_member(outer, n, &x, &open))
    return of(m);
  if (open || cxx_scope_find_by_name(type_name_of(x), 1))
    return of(bare_member(n, x, cxx_scope_access()));
  cxx_report(3, "CHAMPINCO", n);
  return cpa_null();
}

CpaValue cpa_qualified_destructor(int rule, const CpaValue& outer, const CpaValue& name)
{
  CxxTypeDesc* x = outer.w[1].type;
  const bool declared = outer.w[2].num != 0;
  const std::string dname = std::string("~") + (name.w[0].text ? name.w[0].text : "");
  const char* n = intern(dname);
  if (rule == 22 && !name.w[1].type)
    return cpa_null();
  CxxMemberNode* list = nullptr;
  if (declared && x && x->kind == CXX_CLASS && x->data)
    list = x->class_data()->first_member;
  else
    list = cxx_scope_members_of(x);
  if (rule == 22 && cxx_scope_name_of_class(x, nullptr))
    list = cxx_scope_members_of(x);
  for (CxxMemberNode* m = x ? list : nullptr; m; m = m->next)
    if (m->decl && m->decl->name == n)
      return of(member_copy(m));
  cxx_report(3, "CHAMPINCO", n);
  return cpa_null();
}

CpaValue cpa_declarator_id(const CpaValue& decl)
{
  CxxDecl* d = decl.w[0].decl;
  if (!d)
    return cpa_null();
  if (d->scope == cxx_scope_class()) {
    cxx_scope_push(1, 2, nullptr, d->scope, 0);
  } else if (d->scope) {
    cxx_scope_push(1, 2, nullptr, d->scope, 0);
    cxx_scope_set_reopened(1);
  } else {
    cxx_scope_push(1, 0, nullptr, nullptr, 0);
  }
  return of(d);
}

CpaValue cpa_any_name(const CpaValue& name)
{
  if (!cxx_scope_name())
    cxx_scope_set_name(name.w[0].text);
  return of(const_cast<char*>(name.w[0].text));
}

CpaValue cpa_type_name_token(const CpaValue& token)
{
  V v = token;
  CxxTypeDesc* t = cxx_type_resolve_typedefs(token.w[1].type);
  if (t && t->kind == CXX_CLASS && t->data && t->class_data()->name) {
    v.w[1].type = t;
    v.w[0].text = t->class_data()->name;
  }
  return v;
}

CpaValue cpa_word1(const CpaValue& v)
{
  return of(v.w[1].type);
}

CpaValue cpa_nested_class(const CpaValue& outer, const CpaValue& name)
{
  CxxTypeDesc* x = outer.w[1].type;
  const char* y = name.w[0].text;
  CxxMemberNode* list = nullptr;
  bool found_list = false;
  if (x && cxx_scope_name_of_class(x, nullptr)) {
    list = cxx_scope_members_of(x);
    found_list = true;
  } else if (CxxTypeDesc* open = cxx_scope_find_by_name(type_name_of(x), 1)) {
    list = cxx_scope_members_of(open);
    found_list = true;
  } else if (x && x->kind == CXX_CLASS && x->data) {
    list = x->class_data()->first_member;
    found_list = true;
  }
  if (!found_list)
    cxx_report(3, "CHAMPINCO", type_name_of(x));
  CxxMemberNode* node = nullptr;
  for (CxxMemberNode* m = list; m && !node; m = m->next) {
    CxxDecl* d = m->decl;
    if (!d || !d->type || (d->flags & CXX_FLAG_FRIEND))
      continue;
    const char* member_name = d->name;
    if (!member_name && d->type->kind == CXX_CLASS)
      member_name = cxx_tag_name(d->type);
    if (member_name == y)
      node = member_copy(m);
  }
  if (!node)
    node = cxx_member_node_new(cxx_decl_new(nullptr, name.w[1].type, 1, x, origin()), 1, 0, nullptr,
                               nullptr);
  cxx_scope_push(1, 2, nullptr, node->decl->scope, 0);
  cxx_scope_set_reopened(1);
  return of(node);
}

CpaValue cpa_nested_template(const CpaValue& outer, const CpaValue& name)
{
  CxxTypeDesc* x = outer.w[1].type;
  if (!(x && x->kind == CXX_CLASS && x->data)) {
    cxx_report(3, "CHAMPINCO", name.w[0].text);
    return cpa_null();
  }
  const char* own = x->class_data()->name;
  for (CxxMemberNode* m = x->class_data()->first_member; m; m = m->next) {
    CxxDecl* d = m->decl;
    if (!d || !d->type)
      continue;
    const char* member_name = d->name;
    if (!member_name && d->type->kind == CXX_CLASS)
      member_name = cxx_tag_name(d->type);
    if (member_name == own) {
      CxxMemberNode* node = member_copy(m);
      cxx_scope_push(1, 2, nullptr, node->decl->scope, 0);
      cxx_scope_set_reopened(1);
      return of(node);
    }
  }
  if (cxx_scope_find_by_name(own, 1)) {
    CxxMemberNode* node = bare_member(own, x, cxx_scope_access());
    cxx_scope_push(1, 2, nullptr, x, 0);
    return of(node);
  }
  cxx_report(3, "CHAMPINCO", name.w[0].text);
  return cpa_null();
}

CpaValue cpa_nested_type(const CpaValue& member)
{
  CxxMemberNode* m = member.w[0].member;
  if (!m)
    return cpa_null();
  CxxTypeDesc* t = m->decl ? m->decl->type : nullptr;
  if (m->decl) {
    cval_free(&m->decl->value);
    delete m->decl;
  }
  delete m;
  cxx_scope_pop();
  return of(t);
}

// --- Specifiers. ---

CpaValue cpa_storage(uint32_t bit, const char* word)
{
  cxx_scope_add_specifier(bit);
  return cpa_text(word);
}

CpaValue cpa_basic(const char* word)
{
  const CxxTargetModel& m = cxx_target;
  const int char_size = m.char_unsigned ? m.char_bits : -m.char_bits;
  const std::string w = word;
  if (w == "void")
    return of(new_type(CXX_VOID, nullptr));
  if (w == "float" || w == "double")
    return of(new_type(CXX_FLOATING, cxx_float_type_data_new(word)));
  CxxIntData* d = nullptr;
  if (w == "char")
    d = cxx_int_type_data_new(word, char_size, 1);
  else if (w == "short")
    d = cxx_int_type_data_new(word, -m.short_bits, 0);
  else if (w == "int" || w == "signed")
    d = cxx_int_type_data_new(word, -m.int_bits, 0);
  else if (w == "long")
    d = cxx_int_type_data_new(word, -m.long_bits, 0);
  else if (w == "unsigned")
    d = cxx_int_type_data_new(word, m.int_bits, 0);
  else if (w == "bool")
    d = cxx_int_type_data_new(word, -m.char_bits, 0);
  else
    d = cxx_int_type_data_new(word, char_size, 1);
  return of(new_type(CXX_INTEGRAL, d));
}

CpaValue cpa_qualifier(const char* word, int at_marked)
{
  CxxQualifierData* q = cxx_qualifier_data_new(word ? strid_get(word) : nullptr);
  q->at_marked = at_marked;
  return of(new_type(CXX_QUALIFIER, q));
}

CpaValue cpa_chain_qualifiers(const CpaValue& first, const CpaValue& second)
{
  // Every qualifier written is kept: the new one goes to the end of the
  // chain, and a storage word between qualifiers leaves the chain whole.
  CxxTypeDesc* f = first.w[0].type;
  CxxTypeDesc* s = second.w[0].type;
  if (!f)
    return of(s);
  if (s) {
    CxxTypeDesc* t = f;
    while (t->next_word)
      t = t->next_word;
    t->next_word = s;
  }
  return of(f);
}

CpaValue cpa_compose(const CpaValue& a, const CpaValue& b)
{
  return of(compose(a.w[0].type, b.w[0].type));
}

// --- Declarators. ---

CpaValue cpa_pointer()
{
  return of(new_type(CXX_POINTER, cxx_pointer_data_new(nullptr, nullptr)));
}

CpaValue cpa_reference()
{
  return of(new_type(CXX_REFERENCE, cxx_name_box_new(nullptr)));
}

CpaValue cpa_member_pointer(const CpaValue& cls, const CpaValue& qualifiers)
{
  CxxTypeDesc* p = new_type(CXX_POINTER, cxx_pointer_data_new(nullptr, cls.w[1].type));
  p->next_word = qualifiers.w[0].type;
  return of(p);
}

CpaValue cpa_array(const char* bound)
{
  return of(new_type(CXX_ARRAY, cxx_array_data_new(nullptr, bound, nullptr)));
}

CpaValue cpa_function_suffix(const CpaValue& params, const CpaValue& qualifiers,
                             const CpaValue& throws)
{
  CxxParamNode* first = params.w[0].param;
  CxxThrowNode* first_throw = throws.w[0].thr;
  CxxThrowNode* last_throw = throws.w[3].thr;
  auto* details = cxx_function_details_new(param_count(first), first, param_last(first),
                                           qualifiers.w[0].type, first_throw, last_throw, nullptr,
                                           nullptr, 0, nullptr);
  return of(new_type(CXX_FUNCTION, cxx_function_data_new(nullptr, details)));
}

CpaValue cpa_throw_list(const CpaValue& list, const CpaValue& type)
{
  CxxThrowNode* n = cxx_throw_node_new(type.w[0].type, nullptr, nullptr);
  return append_chain(list, n, n);
}

CpaValue cpa_declarator_plain(const CpaValue& decl)
{
  CxxDecl* d = decl.w[0].decl;
  if (d) {
    cxx_scope_pop();
    cxx_scope_push(1, 2, nullptr, d->scope, 0);
  }
  return decl;
}

namespace {

void push_reentering(CxxDecl* d)
{
  cxx_scope_push(1, 2, nullptr, d->scope, 0);
  if (d->type && d->type->kind == CXX_FUNCTION && d->type->data &&
      d->type->function_data()->details && d->type->function_data()->details->first_param)
    cxx_scope_set_params(d->type->function_data()->details->first_param);
}

// The found method takes a copy of `suffix` that keeps its own return type.
void update_found_method(CxxDecl* found, CxxTypeDesc* suffix)
{
  CxxTypeDesc* ret = found->type && found->type->data ? found->type->function_data()->return_type
                                                      : nullptr;
  CxxTypeDesc* copy = cxx_type_clone(nullptr, suffix, table(), 0, nullptr, nullptr);
  if (copy && copy->data) {
    cxx_type_free(&copy->function_data()->return_type, table(), 0, 0, 0);
    copy->function_data()->return_type = cxx_type_clone(nullptr, ret, table(), 0, nullptr, nullptr);
  }
  found->type = copy;
  found->origin = origin();
  found->flags &= ~CXX_FLAG_INLINE;
}

// The earlier declaration of the function a declaration declares again.
// Stub blocks match parameters through their mode words, but a parameter
// type that merely converts (int and double) declares another overload.
CxxDecl* declared_before(const char* name, CxxTypeDesc* type, const CxxScopeRef* scope)
{
  const int directions = cxx_analysis_direction_flag();
  CxxDecl* found = cxx_find_method(name, table(), type, scope, directions);
  if (found && directions && cxx_compare_signatures(found->type, type, directions) != 0)
    return nullptr;
  return found;
}

// The declaration of a member defined or declared outside its class.
CxxDecl* reopened_member(CxxDecl* d, CxxTypeDesc* suffix)
{
  CxxDecl* nd = cxx_decl_new(d->name, suffix, d->scope_kind, d->scope, origin());
  if (cxx_analysis_direction_flag() && d->name) {
    const CxxScopeRef scope{d->scope_kind, d->scope};
    if (CxxDecl* found = declared_before(d->name, suffix, &scope)) {
      CxxTypeDesc* fr =
        found->type && found->type->data ? found->type->function_data()->return_type : nullptr;
      if (suffix && suffix->data)
        suffix->function_data()->return_type = cxx_type_clone(nullptr, fr, table(), 0, nullptr, nullptr);
      found->type = cxx_type_clone(nullptr, suffix, table(), 0, nullptr, nullptr);
      found->origin = origin();
      found->flags &= ~CXX_FLAG_INLINE;
      cxx_record_decl_mark(found);
    } else if (cxx_recording()) {
      CxxTypeDesc* ret = d->type && d->type->data && d->type->kind == CXX_FUNCTION
                           ? d->type->function_data()->return_type
                           : nullptr;
      d->type = cxx_type_clone(nullptr, suffix, table(), 0, nullptr, nullptr);
      if (d->type && d->type->data)
        d->type->function_data()->return_type = ret;
      d->origin = origin();
      d->flags &= ~CXX_FLAG_INLINE;
      cxx_record_decl(d);
    }
  }
  return nd;
}

bool template_scope_class(const CxxTypeDesc* s)
{
  return s && (s->kind == CXX_TEMPLATE || (s->kind == CXX_CLASS && s->origin));
}

}  // namespace

CpaValue cpa_ptr_declarator_direct(const CpaValue& decl)
{
  if (CxxDecl* d = decl.w[0].decl)
    push_reentering(d);
  return decl;
}

CpaValue cpa_ptr_declarator(const CpaValue& ptr, const CpaValue& decl)
{
  CxxDecl* d = decl.w[0].decl;
  CxxTypeDesc* p = ptr.w[0].type;
  if (!d) {
    cxx_type_free(&p, table(), 0, 0, 0);
    return cpa_null();
  }
  cxx_scope_pop();
  const bool keep_type =
    d->type && d->scope != cxx_scope_class() &&
    ((d->flags & CXX_FLAG_STATIC) ||
     (d->type->kind == CXX_FUNCTION && cxx_analysis_direction_flag()));
  if (!keep_type)
    d->type = compose(p, d->type);
  push_reentering(d);
  return of(d);
}

CpaValue cpa_direct_declarator(int, const CpaValue& decl, const CpaValue& suffix)
{
  CxxDecl* d = decl.w[0].decl;
  CxxTypeDesc* s = suffix.w[0].type;
  if (!d) {
    cxx_type_free(&s, table(), 0, 0, 0);
    return cpa_null();
  }
  if (cxx_scope_reopened()) {
    CxxDecl* result = d;
    if ((d->type && d->type->kind == CXX_FUNCTION) || (!d->type && template_scope_class(d->scope)))
      result = reopened_member(d, s);
    cxx_scope_pop();
    return of(result);
  }
  d->type = compose(d->type, s);
  cxx_scope_pop();
  if (cxx_scope_specifiers() & CXX_FLAG_FRIEND)
    move_to_file_scope(d);
  if (cxx_analysis_direction_flag() && d->name && d->type && d->type->kind == CXX_FUNCTION) {
    const CxxScopeRef scope{d->scope_kind, d->scope};
    CxxDecl* found = declared_before(d->name, d->type, &scope);
    if (found && found != d) {
      update_found_method(found, d->type);
      cxx_record_decl_mark(found);
    }
  }
  return of(d);
}

CpaValue cpa_declarator_error(const CpaValue& decl)
{
  pop_if(decl.w[0].decl);
  return cpa_null();
}

CpaValue cpa_nested_declarator(const CpaValue& member, const CpaValue& suffix)
{
  CxxMemberNode* m = member.w[0].member;
  CxxTypeDesc* s = suffix.w[0].type;
  if (!m)
    return cpa_null();
  CxxDecl* d = m->decl;
  delete m;
  const bool reopened = cxx_scope_reopened();
  cxx_scope_pop();
  if (!d)
    return cpa_null();
  if (reopened) {
    if ((d->type && d->type->kind == CXX_FUNCTION) ||
        (!d->type && d->scope && d->scope->kind == CXX_TEMPLATE))
      return of(reopened_member(d, s));
    return cpa_null();
  }
  d->type = compose(d->type, s);
  return of(d);
}

CpaValue cpa_function_template_declarator(const CpaValue& token, const CpaValue& suffix)
{
  CxxTypeDesc* t = token.w[1].type;
  CxxTypeDesc* s = suffix.w[0].type;
  if (!(t && t->kind == CXX_TEMPLATE && t->data && t->template_data()->declaration))
    return cpa_null();
  CxxDecl* d = new_decl(token.w[0].text, s);
  if (cxx_scope_specifiers() & CXX_FLAG_FRIEND)
    move_to_file_scope(d);
  if (cxx_analysis_direction_flag()) {
    const CxxScopeRef file_scope{0, nullptr};
    if (CxxDecl* found = cxx_find_method(d->name, table(), s, &file_scope, 1)) {
      update_found_method(found, s);
      cxx_record_decl_mark(found);
    } else if (cxx_recording()) {
      d->origin = origin();
      d->flags &= ~CXX_FLAG_INLINE;
      cxx_record_decl(d);
    }
  }
  return of(d);
}

CpaValue cpa_paren_declarator(const CpaValue& decl, const CpaValue& qualifiers,
                              const CpaValue& suffix)
{
  CxxDecl* d = decl.w[0].decl;
  CxxTypeDesc* s = suffix.w[0].type;
  if (!d)
    return cpa_null();
  cxx_scope_pop();
  if (qualifiers.w[0].type && !s)
    d->type = compose(d->type, qualifiers.w[0].type);
  if (!s)
    return of(d);
  if (same_scope_as_current(d)) {
    d->type = compose(s, d->type);
    if (qualifiers.w[0].type)
      d->type = compose(d->type, qualifiers.w[0].type);
    if (cxx_scope_specifiers() & CXX_FLAG_FRIEND)
      move_to_file_scope(d);
    return of(d);
  }
  if (d->type && d->type->kind == CXX_FUNCTION)
    return of(reopened_member(d, s));
  return of(d);
}

namespace {

// The function type of an old-style identifier list (the list is consumed).
CxxTypeDesc* kr_function(const CpaValue& list)
{
  CxxParamNode *first = nullptr, *last = nullptr;
  params_of_list(list, first, last);
  auto* details =
    cxx_function_details_new(param_count(first), first, last, nullptr, nullptr, nullptr, nullptr,
                             nullptr, 0, nullptr);
  return new_type(CXX_FUNCTION, cxx_function_data_new(nullptr, details));
}

}  // namespace

CpaValue cpa_kr_direct(const CpaValue& decl, const CpaValue& list)
{
  CxxDecl* d = decl.w[0].decl;
  CxxTypeDesc* fn = kr_function(list);
  if (!d) {
    cxx_type_free(&fn, table(), 0, 0, 0);
    return cpa_null();
  }
  if (cxx_scope_reopened()) {
    CxxDecl* nd = cxx_decl_new(d->name, fn, d->scope_kind, d->scope, origin());
    cxx_scope_pop();
    release_decl(d);
    return of(nd);
  }
  d->type = compose(d->type, fn);
  cxx_scope_pop();
  if (cxx_scope_specifiers() & CXX_FLAG_FRIEND)
    move_to_file_scope(d);
  return of(d);
}

CpaValue cpa_kr_nested(const CpaValue& member, const CpaValue& list)
{
  CxxTypeDesc* fn = kr_function(list);
  CxxMemberNode* m = member.w[0].member;
  if (!m) {
    cxx_type_free(&fn, table(), 0, 0, 0);
    return cpa_null();
  }
  CxxDecl* d = m->decl;
  delete m;
  cxx_scope_pop();
  if (!d) {
    cxx_type_free(&fn, table(), 0, 0, 0);
    return cpa_null();
  }
  return of(cxx_decl_new(d->name, fn, d->scope_kind, d->scope, origin()));
}

CpaValue cpa_pop_declarator(const CpaValue& decl)
{
  pop_if(decl.w[0].decl);
  return decl;
}

CpaValue cpa_type_name_decl(const CpaValue& name, const CpaValue& suffix)
{
  return of(new_decl(name.w[0].text, suffix.w[0].type));
}

CpaValue cpa_suffix_into(const CpaValue& decl, const CpaValue& suffix)
{
  CxxDecl* d = decl.w[0].decl;
  if (!d)
    return cpa_null();
  d->type = compose(suffix.w[0].type, d->type);
  return decl;
}

CpaValue cpa_type_name_ptr(const CpaValue& ptr, const CpaValue& name, const CpaValue& suffix)
{
  CxxTypeDesc* t = ptr.w[0].type;
  if (suffix.w[0].type)
    t = compose(suffix.w[0].type, t);
  return of(new_decl(name.w[0].text, t));
}

CpaValue cpa_ptr_into(const CpaValue& ptr, const CpaValue& decl)
{
  CxxDecl* d = decl.w[0].decl;
  if (!d) {
    CxxTypeDesc* p = ptr.w[0].type;
    cxx_type_free(&p, table(), 0, 0, 0);
    return cpa_null();
  }
  d->type = compose(ptr.w[0].type, d->type);
  return decl;
}

// --- Parameters. ---

CpaValue cpa_param_unnamed(const CpaValue& type, const CpaValue& init)
{
  CxxDecl* d = new_decl(nullptr, type.w[0].type);
  d->value = init.w[0].value;
  CxxParamNode* n = cxx_param_node_new(d, nullptr, nullptr);
  return chain(n, n);
}

CpaValue cpa_param_node(const CpaValue& decl, const CpaValue& init)
{
  CxxDecl* d = decl.w[0].decl;
  if (!d)
    return cpa_null();
  if (init.w[0].value)
    d->value = init.w[0].value;
  CxxParamNode* n = cxx_param_node_new(d, nullptr, nullptr);
  return chain(n, n);
}

CpaValue cpa_param_append(const CpaValue& list, const CpaValue& node)
{
  return append_chain(list, node.w[0].param, node.w[3].param);
}

CpaValue cpa_param_chain(const CpaValue& list, int record)
{
  if (record && list.w[0].param)
    cxx_scope_set_params(list.w[0].param);
  return list;
}

CpaValue cpa_ellipsis(int after_comma)
{
  CxxDecl* d = new_decl(nullptr, new_type(CXX_ELLIPSIS, cxx_ellipsis_data_new(after_comma)));
  CxxParamNode* n = cxx_param_node_new(d, nullptr, nullptr);
  return chain(n, n);
}

CpaValue cpa_param_identifier(const CpaValue& name)
{
  CxxParamNode* n = cxx_param_node_new(new_decl(name.w[0].text, nullptr), nullptr, nullptr);
  return chain(n, n);
}

CpaValue cpa_named_param(int rule, const CpaValue& spec, const CpaValue& decl)
{
  CxxTypeDesc* s = spec.w[0].type;
  CxxDecl* d = nullptr;
  switch (rule) {
  case 453:
  case 457: d = new_decl(nullptr, s); break;
  case 454:
  case 458: d = new_decl(nullptr, compose(s, decl.w[0].type)); break;
  case 455:
  case 459:
  case 460:
  case 462:
  case 464:
  case 466:
    d = decl.w[0].decl;
    if (!d)
      return cpa_null();
    cxx_scope_pop();
    d->type = compose(s, d->type);
    break;
  default:
    d = decl.w[0].decl;
    if (!d)
      return cpa_null();
    d->type = compose(s, d->type);
    break;
  }
  if (rule == 457 || rule == 458)
    d->flags = cxx_scope_specifiers();
  else if (rule >= 453 && rule <= 459)
    d->flags |= cxx_scope_specifiers();
  return of(d);
}

CpaValue cpa_void_param()
{
  return cpa_param_unnamed(of(new_type(CXX_VOID, nullptr)), cpa_null());
}

// --- Simple declarations. ---

namespace {

CxxSymbolEntry* append_entry(const V& list, CxxSymbolEntry* e, V& out)
{
  if (!list.w[0].entry || list.w[2].num) {
    out = chain(e, e);
    if (list.w[0].entry && list.w[2].num) {
      // The list began with a typedef-name entered at once: keep it as head.
      out = list;
    }
    return e;
  }
  list.w[3].entry->next = e;
  e->prev = list.w[3].entry;
  out = chain(list.w[0].entry, e);
  return e;
}

// A typedef-name entered at once; the current specifier type becomes its target.
CxxSymbolEntry* enter_typedef(CxxTypeDesc* spec, CxxDecl* d, bool at_file_scope)
{
  CxxTypeDesc* composed = compose(spec, d->type);
  const int32_t sk = at_file_scope ? 0 : cxx_scope_kind();
  CxxTypeDesc* sc = at_file_scope ? nullptr : cxx_scope_class();
  d->type = cxx_type_new(CXX_TYPEDEF, cxx_typedef_data_new(composed, d->name), sk, sc);
  d->flags = cxx_scope_specifiers();
  if (at_file_scope) {
    d->scope_kind = 0;
    d->scope = nullptr;
  }
  CxxSymbolEntry* e = cxx_enter_declarations(cxx_entry_new(d, nullptr, nullptr), table(),
                                             cxx_context_file(), line(), 0);
  CxxDecl* entered = e ? e->decl : d;
  g_act.spec = entered->type && entered->type->data ? entered->type->typedef_data()->target : nullptr;
  return e;
}

V typed_declarator(int rule, CxxTypeDesc* spec, CxxDecl* d, CValueNode* init, bool typedef_ok,
                   bool bits, bool shared_spec)
{
  V result = cpa_null();
  if (!d) {
    cval_free(&init);
    return result;
  }
  if (typedef_ok && (cxx_scope_specifiers() & CXX_FLAG_TYPEDEF)) {
    cval_free(&init);
    CxxSymbolEntry* e = enter_typedef(spec, d, false);
    result = chain(e, e);
    result.w[2].num = 1;
    return result;
  }
  if (bits)
    d->flags |= cxx_scope_specifiers();
  d->value = init;
  if (same_scope_as_current(d)) {
    d->type = compose(spec, d->type);
    if (d->type && d->type->kind == CXX_ARRAY && d->type->data && init)
      d->type->array_data()->dim_value = cval_clone(init);
    CxxSymbolEntry* e = cxx_entry_new(d, nullptr, nullptr);
    return chain(e, e);
  }
  // A member of another class (a static data member defined here): dropped.
  // The specifier type stays, as the next declarators of the list copy it.
  (void)rule;
  (void)shared_spec;
  release_decl(d);
  return result;
}

CxxTypeDesc* copy_spec()
{
  return cxx_type_clone(nullptr, g_act.spec, table(), 0, nullptr, nullptr);
}

}  // namespace

CpaValue cpa_nospec_first(int rule, const CpaValue& spec, const CpaValue& decl, const CpaValue& init)
{
  CxxDecl* d = decl.w[0].decl;
  pop_if(d);
  set_spec(spec.w[0].type);
  return typed_declarator(rule, spec.w[0].type, d, init.w[0].value, false, rule == 200, false);
}

CpaValue cpa_nospec_more(const CpaValue& list, const CpaValue& decl, const CpaValue& init)
{
  CxxDecl* d = decl.w[0].decl;
  pop_if(d);
  if (!d || !list.w[0].entry) {
    release_decl(d);
    CValueNode* v = init.w[0].value;
    cval_free(&v);
    return list;
  }
  V one = typed_declarator(202, copy_spec(), d, init.w[0].value, false, false, false);
  if (!one.w[0].entry)
    return list;
  one.w[0].entry->decl->flags = cxx_scope_specifiers();
  V out;
  append_entry(list, one.w[0].entry, out);
  return out;
}

CpaValue cpa_typed_first(int rule, const CpaValue& spec, const CpaValue& decl, const CpaValue& init)
{
  CxxTypeDesc* s = spec.w[0].type;
  set_spec(s);
  CxxDecl* d = decl.w[0].decl;
  if (rule == 209 && !s) {
    release_decl(d);
    CValueNode* v = init.w[0].value;
    cval_free(&v);
    return cpa_null();
  }
  return typed_declarator(rule, s, d, init.w[0].value, rule == 206, rule == 206, rule == 209);
}

CpaValue cpa_typed_more(const CpaValue& list, const CpaValue& decl, const CpaValue& init)
{
  CxxDecl* d = decl.w[0].decl;
  if (!d || !list.w[0].entry) {
    release_decl(d);
    CValueNode* v = init.w[0].value;
    cval_free(&v);
    return list;
  }
  const bool is_typedef = cxx_scope_specifiers() & CXX_FLAG_TYPEDEF;
  CxxTypeDesc* s = is_typedef ? g_act.spec : copy_spec();
  if (is_typedef) {
    CValueNode* v = init.w[0].value;
    cval_free(&v);
    CxxTypeDesc* keep = g_act.spec;
    enter_typedef(cxx_type_clone(nullptr, s, table(), 0, nullptr, nullptr), d, false);
    g_act.spec = keep;
    return list;
  }
  const bool bits = list.w[0].entry->decl && list.w[0].entry->decl->flags;
  V one = typed_declarator(210, s, d, init.w[0].value, false, bits, false);
  if (!one.w[0].entry)
    return list;
  one.w[0].entry->decl->flags |= cxx_scope_specifiers();
  V out;
  append_entry(list, one.w[0].entry, out);
  return out;
}

CpaValue cpa_ctor_arg_decl(int rule, const CpaValue& spec, const CpaValue& decl)
{
  CxxDecl* d = decl.w[0].decl;
  set_spec(spec.w[0].type);
  if (!d)
    return cpa_null();
  if (rule >= 211 && !same_scope_as_current(d)) {
    release_decl(d);
    return cpa_null();
  }
  d->type = compose(spec.w[0].type, d->type);
  if (rule == 203 || rule == 211)
    d->flags |= cxx_scope_specifiers();
  CxxSymbolEntry* e = cxx_entry_new(d, nullptr, nullptr);
  return chain(e, e);
}

CpaValue cpa_ctor_arg_more(int rule, const CpaValue& list, const CpaValue& decl)
{
  CxxDecl* d = decl.w[0].decl;
  if (!d)
    return list;
  if (rule == 215 && !same_scope_as_current(d)) {
    release_decl(d);
    return list;
  }
  d->type = compose(copy_spec(), d->type);
  d->flags |= cxx_scope_specifiers();
  V out;
  append_entry(list, cxx_entry_new(d, nullptr, nullptr), out);
  return out;
}

CpaValue cpa_ctor_args_drop(const CpaValue& decl, const CpaValue& list, const CpaValue& suffix)
{
  release_list(list);
  CxxDecl* d = decl.w[0].decl;
  if (d && suffix.w[0].type)
    d->type = compose(suffix.w[0].type, d->type);
  return decl;
}

CpaValue cpa_ctor_args_suffix_drop(const CpaValue& decl, const CpaValue& suffix, const CpaValue& list)
{
  return cpa_ctor_args_drop(decl, list, suffix);
}

CpaValue cpa_ctor_args_named(const CpaValue& name, const CpaValue& suffix, const CpaValue& list)
{
  release_list(list);
  return of(new_decl(name.w[0].text, suffix.w[0].type));
}

CpaValue cpa_ctor_args_core(const CpaValue& decl, const CpaValue& suffix, const CpaValue& list, int pop)
{
  release_list(list);
  CxxDecl* d = decl.w[0].decl;
  if (d && pop)
    cxx_scope_pop();
  if (d && suffix.w[0].type)
    d->type = d->type ? compose(suffix.w[0].type, d->type) : suffix.w[0].type;
  return decl;
}

// --- The top level. ---

CpaValue cpa_decl_seq(const CpaValue& seq, const CpaValue& chain_v)
{
  CxxSymbolEntry* first = chain_v.w[0].entry;
  if (!first || chain_v.w[2].num)
    return seq.w[0].entry ? seq : chain_v;
  CxxDecl* d = first->decl;
  CxxTypeDesc* t = d ? d->type : nullptr;
  const bool tag_like = !t || t->kind == CXX_ENUM || t->kind == CXX_UNION || t->kind == CXX_CLASS ||
                        t->kind == CXX_TYPEDEF;
  const bool nameless_or_own =
    d && (!d->name || (t && t->kind == CXX_TYPEDEF && t->data && t->typedef_data()->name == d->name));
  if (!(tag_like && nameless_or_own))
    cxx_enter_declarations(first, table(), cxx_context_file(), line(), 0);
  return seq.w[0].entry ? seq : chain_v;
}

namespace {

V single_entry(CxxDecl* d, const char* linkage)
{
  if (!d)
    return cpa_null();
  if (linkage)
    d->linkage = linkage;
  CxxSymbolEntry* e = cxx_entry_new(d, nullptr, nullptr);
  return chain(e, e);
}

}  // namespace

CpaValue cpa_top_implicit(const CpaValue& decl, const char* linkage)
{
  V v = single_entry(decl.w[0].decl, linkage);
  clear_declaration();
  return v;
}

CpaValue cpa_top_function(const CpaValue& decl, const char* linkage)
{
  CxxDecl* d = decl.w[0].decl;
  V v = d && same_scope_as_current(d) ? single_entry(d, linkage) : cpa_null();
  clear_declaration();
  return v;
}

CpaValue cpa_top_block(const CpaValue& chain_v, const char* linkage)
{
  if (linkage) {
    for (CxxSymbolEntry* e = chain_v.w[0].entry; e; e = e->next) {
      if (e->decl)
        e->decl->linkage = linkage;
      if (chain_v.w[2].num || e == chain_v.w[3].entry)
        break;
    }
  }
  clear_declaration();
  return chain_v;
}

CpaValue cpa_top_nothing()
{
  clear_declaration();
  return cpa_null();
}

CpaValue cpa_implicit_decl(const CpaValue& decl)
{
  CxxDecl* d = decl.w[0].decl;
  if (!d)
    return cpa_null();
  cxx_scope_pop();
  if (!same_scope_as_current(d))
    return cpa_null();
  return decl;
}

CpaValue cpa_kr_params(const CpaValue& list, const CpaValue& block)
{
  CxxParamNode* first = list.w[0].param;
  CxxParamNode* last = list.w[3].param;
  for (CxxSymbolEntry* e = block.w[2].num ? nullptr : block.w[0].entry; e;) {
    CxxSymbolEntry* next = e == block.w[3].entry ? nullptr : e->next;
    if (CxxDecl* d = e->decl) {
      CxxDecl* p = cxx_decl_new(d->name, cxx_type_clone(nullptr, d->type, table(), 0, nullptr, nullptr),
                                d->scope_kind, d->scope, d->origin);
      auto* n = cxx_param_node_new(p, nullptr, last);
      if (last)
        last->next = n;
      else
        first = n;
      last = n;
      cxx_decl_free(d, table());
    }
    delete e;
    e = next;
  }
  clear_declaration();
  return chain(first, last);
}

// --- Functions, constructors and destructors. ---

namespace {

bool spec_flag_for(int rule)
{
  switch (rule) {
  case 516:
  case 517:
  case 518:
  case 520:
  case 521:
  case 523:
  case 524:
  case 525:
  case 527:
  case 528:
  case 530:
  case 531:
  case 532:
  case 534:
  case 535: return true;
  default: return false;
  }
}

}  // namespace

CpaValue cpa_function_def(int rule, const CpaValue& spec, const CpaValue& decl, const CpaValue& body)
{
  CxxDecl* d = decl.w[0].decl;
  if (!d)
    return cpa_null();
  cxx_scope_pop();
  CxxTypeDesc* s = spec.w[0].type;
  return of(cppana_function_definition(rule == 515 ? nullptr : &s, d, body.w[0].text,
                                       spec_flag_for(rule)));
}

CpaValue cpa_function_def_kr(int rule, const CpaValue& spec, const CpaValue& decl,
                             const CpaValue& params, const CpaValue& body)
{
  CxxDecl* d = decl.w[0].decl;
  CxxTypeDesc* s = spec.w[0].type;
  const bool has_params = rule >= 529;
  if (has_params) {
    CxxTypeDesc* t = d ? d->type : nullptr;
    if (!t || t->kind != CXX_FUNCTION || !t->data || !t->function_data()->details) {
      cxx_param_chain_free(params.w[0].param, table());
      cppana_error(nullptr);
      return cpa_null();
    }
    CxxFunctionDetails* details = t->function_data()->details;
    cxx_apply_param_declarations(details->first_param, params.w[0].param, d->name,
                                 details->param_count);
  }
  if (!d)
    return cpa_null();
  CxxDecl* r = cppana_function_definition(rule == 522 || rule == 529 ? nullptr : &s, d,
                                          body.w[0].text, spec_flag_for(rule));
  if (!r && has_params)
    cppana_error(nullptr);
  return of(r);
}

CpaValue cpa_details(const CpaValue& params, const CpaValue& qualifiers, const CpaValue& throws,
                     const CpaValue& inits, const CpaValue& body, int has_body)
{
  CxxParamNode* first = params.w[0].param;
  auto* d = cxx_function_details_new(param_count(first), first, param_last(first),
                                     qualifiers.w[0].type, throws.w[0].thr, throws.w[3].thr,
                                     inits.w[0].init, inits.w[3].init, has_body,
                                     has_body ? body.w[0].text : nullptr);
  return of(d);
}

CpaValue cpa_details_checked(const CpaValue& params, const CpaValue& qualifiers,
                             const CpaValue& throws, const CpaValue& inits, const CpaValue& body,
                             int has_body)
{
  if (!params.w[0].param)
    return cpa_null();
  return cpa_details(params, qualifiers, throws, inits, body, has_body);
}

CpaValue cpa_destructor(const CpaValue& storage, int has_storage, const CpaValue& name,
                        const CpaValue& details, const CpaValue& tail)
{
  auto* det = static_cast<CxxFunctionDetails*>(details.w[0].ptr);
  const std::string dname = std::string("~") + (name.w[0].text ? name.w[0].text : "");
  CxxTypeDesc* t = new_type(
    CXX_FUNCTION, cxx_function_data_new(has_storage ? storage.w[0].type : nullptr, det));
  CxxDecl* d = new_decl(intern(dname), t);
  if (has_storage)
    d->flags = cxx_scope_specifiers();
  if (tail.w[2].num == 1) {
    if (det) {
      det->has_body = 1;
      det->body_text = tail.w[0].text;
    }
    d->flags |= CXX_FLAG_INLINE;
  } else if (tail.w[2].num == 2) {
    d->value = tail.w[0].value;
  }
  return of(d);
}

CpaValue cpa_destructor_body(const CpaValue& body)
{
  V v = body;
  v.w[2].num = 1;
  return v;
}

CpaValue cpa_destructor_pure(const CpaValue& init)
{
  V v = init;
  v.w[2].num = 2;
  return v;
}

CpaValue cpa_ctor_def(int with_storage, const CpaValue& storage, const CpaValue& decl,
                      const CpaValue& inits, const CpaValue& body)
{
  CxxDecl* d = decl.w[0].decl;
  if (!d)
    return cpa_null();
  cxx_scope_pop();
  if (!d->type || d->type->kind != CXX_FUNCTION)
    return cpa_null();
  if (with_storage)
    d->flags |= cxx_scope_specifiers();
  const CxxScopeRef scope{d->scope_kind, d->scope};
  CxxDecl* found = declared_before(d->name, d->type, &scope);
  CxxDecl* result = nullptr;
  if (found) {
    CPP_modify_param_name(found->type, d->type, cxx_context_file(), line());
    result = found;
    if (found != d)
      d->type = nullptr;
    cxx_record_decl_mark(found);
  } else if (same_scope_as_current(d) || (d->scope && d->scope->kind == CXX_TEMPLATE)) {
    if (with_storage)
      d->type = compose(storage.w[0].type, d->type);
    result = d;
    cxx_record_decl(d);
  } else {
    std::string name;
    cxx_mangle_operator_name(name, d->name, &scope, "::", 1);
    release_decl(d);
    cxx_report(3, "FUNCT_DEF", name.c_str());
    return cpa_null();
  }
  if (result->type && result->type->kind == CXX_FUNCTION && result->type->data)
    if (CxxFunctionDetails* det = result->type->function_data()->details) {
      result->origin = origin();
      if (det->has_body && !cxx_record_origin())
        cxx_report(3, "REDEFSYMB", result->name);
      det->has_body = 1;
      det->body_text = body.w[0].text;
      det->first_init = inits.w[0].init;
      det->last_init = inits.w[3].init;
    }
  return of(result);
}

CpaValue cpa_ctor_decl(const CpaValue& named, const CpaValue& details)
{
  auto* det = static_cast<CxxFunctionDetails*>(details.w[0].ptr);
  CxxTypeDesc* cls = named.w[0].type;
  if (!det)
    return cpa_null();
  const char* name = nullptr;
  if (!cxx_scope_name_of_class(cls, &name) || !name)
    name = cxx_tag_name(cls);
  CxxTypeDesc* t = new_type(CXX_FUNCTION, cxx_function_data_new(nullptr, det));
  CxxDecl* d = new_decl(name, t);
  if (det->has_body)
    d->flags |= CXX_FLAG_INLINE;
  return of(d);
}

CpaValue cpa_init_chain_new(const CpaValue& init)
{
  return chain(init.w[0].init, init.w[0].init);
}

CpaValue cpa_init_chain_add(const CpaValue& list, const CpaValue& init)
{
  return append_chain(list, init.w[0].init, init.w[0].init);
}

CpaValue cpa_mem_init(const char* name, const CpaValue& list)
{
  CxxParamNode *first = nullptr, *last = nullptr;
  params_of_list(list, first, last);
  return of(cxx_initializer_node_new(name, first, last, nullptr, nullptr));
}

CpaValue cpa_mem_init_type(const CpaValue& type, const CpaValue& list)
{
  return cpa_mem_init(type.w[0].type ? intern(type_text(type.w[0].type)) : nullptr, list);
}

CpaValue cpa_mem_init_template(const CpaValue& token, const CpaValue& args, const CpaValue& list)
{
  CxxTypeDesc* tpl = token.w[1].type;
  CxxParamNode* a = args.w[0].param;
  const char* instance = nullptr;
  if (tpl && tpl->kind == CXX_TEMPLATE && tpl->data && a) {
    instance = cxx_instance_name(token.w[0].text, a);
    const CxxScopeRef file_scope{0, nullptr};
    if (cxx_template_args_match(a, tpl->template_data()->first_param) &&
        !cxx_lookup_tag(instance, table(), CXX_CLASS, &file_scope)) {
      const int is_struct = tpl->template_data()->is_struct;
      cxx_scope_push(is_struct ? 1 : 2, 1, nullptr, nullptr, CXX_CLASS);
      cppana_class_instance(is_struct, token.w[0].text, tpl, a);
      cxx_scope_pop();
    } else {
      cxx_template_args_free(&a);
    }
  }
  return cpa_mem_init(instance, list);
}

CpaValue cpa_mem_init_template_empty(const CpaValue&, const CpaValue& args)
{
  CxxParamNode* a = args.w[0].param;
  cxx_template_args_free(&a);
  return cpa_null();
}

// --- Classes. ---

CpaValue cpa_class_key(int key)
{
  if (key == 2)
    cxx_scope_push(1, 1, nullptr, nullptr, CXX_UNION);
  else
    cxx_scope_push(key == 0 ? 2 : 1, 1, nullptr, nullptr, CXX_CLASS);
  return cpa_num(key);
}

CpaValue cpa_class_head_named(const CpaValue& key, const CpaValue& name)
{
  CxxTypeDesc* c = cxx_scope_class();
  if (c && !c->data) {
    if (key.w[0].num == 2)
      c->data = cxx_union_data_new(nullptr, name.w[0].text, nullptr);
    else
      c->data = cxx_class_data_new(nullptr, name.w[0].text, nullptr, nullptr,
                                   static_cast<int32_t>(key.w[0].num));
  }
  V v = cpa_null();
  v.w[0].num = key.w[0].num;
  v.w[1].text = name.w[0].text;
  v.w[2].num = line();
  return v;
}

CpaValue cpa_class_head_nested(const CpaValue& key, const CpaValue& member)
{
  V v = cpa_null();
  v.w[0].num = key.w[0].num;
  v.w[2].num = line();
  CxxMemberNode* m = member.w[0].member;
  CxxTypeDesc* t = m && m->decl ? m->decl->type : nullptr;
  const bool fits = t && ((key.w[0].num == 2 && t->kind == CXX_UNION) ||
                          (key.w[0].num != 2 && t->kind == CXX_CLASS));
  if (!m)
    return v;
  cxx_scope_pop();
  if (fits) {
    // The class key's own provisional class is not needed: the definition
    // fills the class the qualified name denotes.
    cxx_scope_discard_class();
    cxx_scope_pop();
    cxx_scope_push(t->kind == CXX_UNION ? 1 : 2, 2, nullptr, t, t->kind);
    v.w[1].text = cxx_tag_name(t);
  }
  return v;
}

CpaValue cpa_class_spec(intptr_t key, const char* name, const CpaValue& bases, const CpaValue& members)
{
  return of(cppana_class_type(static_cast<int>(key), name, bases.w[0].base, members.w[0].member, 0));
}

CpaValue cpa_class_spec_done(const CpaValue& spec)
{
  cxx_scope_pop();
  return spec;
}

CpaValue cpa_class_used(const CpaValue& spec)
{
  CxxTypeDesc* t = spec.w[0].type;
  if (t && (t->kind == CXX_CLASS || t->kind == CXX_UNION) &&
      (!t->scope_kind || !t->scope || t->scope->kind == CXX_FUNCTION)) {
    cppana_friend_instances(t, cxx_context_file(), line());
    cppana_class_friends(t, cxx_context_file(), line());
  }
  return spec;
}

CpaValue cpa_base_list_new(const CpaValue& base)
{
  if (base.w[0].base)
    cxx_scope_set_bases(base.w[0].base);
  return chain(base.w[0].base, base.w[0].base);
}

CpaValue cpa_base_list_add(const CpaValue& list, const CpaValue& base)
{
  V v = append_chain(list, base.w[0].base, base.w[0].base);
  if (v.w[0].base)
    cxx_scope_set_bases(v.w[0].base);
  return v;
}

CpaValue cpa_base_spec(int is_virtual, intptr_t access, const CpaValue& type)
{
  CxxTypeDesc* t = type.w[0].type;
  if (!t || t->kind != CXX_CLASS || !t->data)
    return cpa_null();
  // Without an access word, the key of the class being defined decides:
  // public for a struct, private for a class.
  const int32_t a = access ? static_cast<int32_t>(access) : cxx_scope_access();
  return of(cxx_base_node_new(t, is_virtual, a, nullptr, nullptr));
}

CpaValue cpa_base_spec_access(intptr_t is_virtual, intptr_t access, const CpaValue& type)
{
  CxxTypeDesc* t = type.w[0].type;
  if (!t || t->kind != CXX_CLASS)
    return cpa_null();
  return of(cxx_base_node_new(t, static_cast<int32_t>(is_virtual), static_cast<int32_t>(access),
                              nullptr, nullptr));
}

// --- Members. ---

namespace {

// Records a member declaration's result as the class's member-list head
// and ends the member declaration.
V member_result(V v, bool record = true)
{
  if (record && v.w[0].member)
    cxx_scope_set_members(v.w[0].member);
  clear_declaration();
  return v;
}

V node_for(CxxDecl* d)
{
  if (!d)
    return cpa_null();
  CxxMemberNode* n = cxx_member_node_new(d, cxx_scope_access(), 0, nullptr, nullptr);
  return chain(n, n);
}

bool tag_only(const CxxTypeDesc* t)
{
  if (!t)
    return false;
  if (t->kind == CXX_CLASS)
    return !t->data || (!t->class_data()->first_member && !t->class_data()->first_base);
  if (t->kind == CXX_UNION)
    return !t->data || !t->union_data()->first_member;
  if (t->kind == CXX_ENUM)
    return !t->data || !t->enum_data()->first;
  return false;
}

}  // namespace

CpaValue cpa_member_append(const CpaValue& seq, const CpaValue& node)
{
  return append_chain(seq, node.w[0].member, node.w[3].member);
}

CpaValue cpa_member_done(const CpaValue& node)
{
  return member_result(node);
}

CpaValue cpa_access_label(int access)
{
  cxx_scope_set_access(access);
  CxxMemberNode* n = cxx_member_node_new(nullptr, access, 0, nullptr, nullptr);
  return member_result(chain(n, n));
}

CpaValue cpa_member_ptr_declarator(const CpaValue& decl)
{
  CxxDecl* d = decl.w[0].decl;
  pop_if(d);
  return member_result(node_for(d));
}

CpaValue cpa_member_function_def(const CpaValue& decl)
{
  CxxDecl* d = decl.w[0].decl;
  if (!d)
    return member_result(cpa_null());
  if (same_scope_as_current(d))
    d->flags |= CXX_FLAG_INLINE;
  else if (d->flags & CXX_FLAG_FRIEND)
    move_to_file_scope(d);
  else
    return member_result(cpa_null());
  return member_result(node_for(d));
}

CpaValue cpa_member_decl_node(const CpaValue& decl)
{
  return member_result(node_for(decl.w[0].decl));
}

CpaValue cpa_member_nested_tag(const CpaValue& type)
{
  CxxTypeDesc* t = type.w[0].type;
  if (!t)
    return member_result(cpa_null());
  CxxDecl* d = nullptr;
  cppana_forget_outer_reference(t);
  if (t->scope != cxx_scope_class() &&
      (t->kind == CXX_ENUM || t->kind == CXX_UNION || t->kind == CXX_CLASS)) {
    void* data = nullptr;
    const char* name = cxx_tag_name(t);
    if (t->kind == CXX_ENUM)
      data = cxx_enum_data_new(name, 0, nullptr, nullptr);
    else if (t->kind == CXX_UNION)
      data = cxx_union_data_new(nullptr, name, nullptr);
    else
      data = cxx_class_data_new(nullptr, name, nullptr, nullptr,
                                t->data ? t->class_data()->class_key : 1);
    CxxTypeDesc* local = new_type(t->kind, data);
    CxxSymbolEntry* e = cxx_enter_declarations(cxx_entry_new(new_decl(nullptr, local), nullptr, nullptr),
                                               table(), cxx_context_file(), line(), 1);
    d = new_decl(nullptr, e && e->decl ? e->decl->type : local);
  } else {
    d = new_decl(nullptr, t);
  }
  V v = node_for(d);
  v.w[0].member->names_tag_only = tag_only(d->type) ? 1 : 0;
  return member_result(v);
}

CpaValue cpa_member_access_decl(const CpaValue& member)
{
  CxxMemberNode* m = member.w[0].member;
  if (!m)
    return member_result(cpa_null());
  if (m->decl)
    m->decl->origin = origin();
  m->access = cxx_scope_access();
  m->is_access_decl = 1;
  return member_result(chain(m, m));
}

CpaValue cpa_member_access_type(const CpaValue& type)
{
  CxxTypeDesc* t = type.w[0].type;
  if (!t)
    return member_result(cpa_null());
  const char* name = t->kind == CXX_TYPEDEF && t->data ? t->typedef_data()->name : nullptr;
  CxxDecl* d = cxx_decl_new(name, cxx_type_clone(nullptr, t, table(), 0, nullptr, nullptr),
                            t->scope_kind, t->scope, origin());
  V v = node_for(d);
  v.w[0].member->is_access_decl = 1;
  return member_result(v);
}

CpaValue cpa_member_tag_decl(const CpaValue& type)
{
  if (!type.w[0].type)
    return member_result(cpa_null());
  CxxDecl* d = new_decl(nullptr, type.w[0].type);
  d->flags = cxx_scope_specifiers();
  return member_result(node_for(d));
}

CpaValue cpa_member_error()
{
  // Back to the class's own entry: the declarator of the member cut short
  // may have left one of its own above it, holding the same class.
  while (cxx_scope_any()) {
    const CxxScope* top = cxx_scope_top();
    CxxTypeDesc* c = top->cls;
    const bool repeats_enclosing = top->enclosing && top->enclosing->cls == c;
    if (c && (c->kind == CXX_CLASS || c->kind == CXX_UNION) && !repeats_enclosing)
      break;
    cxx_scope_pop();
  }
  clear_declaration();
  return cpa_null();
}

CpaValue cpa_member_namespace(const CpaValue& type)
{
  if (!type.w[0].type)
    return member_result(cpa_null(), false);
  return member_result(node_for(new_decl(nullptr, type.w[0].type)), false);
}

CpaValue cpa_member_none()
{
  clear_declaration();
  return cpa_null();
}

namespace {

bool member_bits(int rule)
{
  switch (rule) {
  case 369:
  case 372:
  case 381:
  case 386:
  case 387:
  case 388:
  case 396:
  case 397:
  case 400:
  case 401:
  case 407:
  case 408:
  case 410: return true;
  default: return false;
  }
}

bool member_typedef_rule(int rule)
{
  return rule == 377 || rule == 386 || rule == 387 || rule == 388 || rule == 396;
}

// The member made of a declarator and the specifier type.
V member_declarator(int rule, CxxTypeDesc* spec, CxxDecl* d, CValueNode* init)
{
  if (!d) {
    cval_free(&init);
    return cpa_null();
  }
  const uint32_t bits = cxx_scope_specifiers();
  if (member_typedef_rule(rule) && (bits & CXX_FLAG_TYPEDEF)) {
    cval_free(&init);
    const bool friend_decl = bits & CXX_FLAG_FRIEND;
    CxxDecl* td = cxx_decl_new(d->name, d->type, cxx_scope_kind(), cxx_scope_class(), origin());
    CxxSymbolEntry* e = enter_typedef(spec, td, friend_decl);
    d->type = cxx_type_clone(nullptr, e && e->decl ? e->decl->type : td->type, table(), 0, nullptr,
                             nullptr);
    d->flags = bits;
    return node_for(d);
  }
  d->type = compose(spec, d->type);
  if (member_bits(rule))
    d->flags |= bits;
  if (rule == 386 && (bits & CXX_FLAG_FRIEND)) {
    move_to_file_scope(d);
    cval_free(&init);
  } else if (init) {
    d->value = init;
    if (!d->type || d->type->kind != CXX_FUNCTION)
      d->flags |= CXX_FLAG_MEMBER_INIT;
  }
  if (rule == 396 && (bits & CXX_FLAG_FRIEND)) {
    CxxTypeDesc* copy = cxx_type_clone(nullptr, d->type, table(), 0, nullptr, nullptr);
    if (copy) {
      copy->scope_kind = 0;
      copy->scope = nullptr;
    }
    CxxDecl* f = cxx_decl_new(d->name, copy, 0, nullptr, origin());
    f->flags = d->flags;
    cxx_enter_declarations(cxx_entry_new(f, nullptr, nullptr), table(), cxx_context_file(), line(), 0);
  }
  return node_for(d);
}

}  // namespace

CpaValue cpa_member_first(int rule, const CpaValue& spec, const CpaValue& decl, const CpaValue& init,
                          int pops)
{
  CxxDecl* d = decl.w[0].decl;
  if (pops)
    pop_if(d);
  set_spec(spec.w[0].type);
  return member_declarator(rule, spec.w[0].type, d, init.w[0].value);
}

CpaValue cpa_member_more(const CpaValue& list, const CpaValue& decl, const CpaValue& init, int pops)
{
  CxxDecl* d = decl.w[0].decl;
  if (pops)
    pop_if(d);
  CxxTypeDesc* s = cxx_scope_name_of_class(g_act.spec, nullptr) ? g_act.spec : copy_spec();
  V one = member_declarator(377, s, d, init.w[0].value);
  if (!one.w[0].member)
    return list;
  if (one.w[0].member->decl && !(cxx_scope_specifiers() & CXX_FLAG_TYPEDEF))
    one.w[0].member->decl->flags = cxx_scope_specifiers();
  return cpa_member_append(list, one);
}

CpaValue cpa_member_parts(int rule, const CpaValue& spec, const CpaValue& ptr, const CpaValue& inner,
                          const CpaValue& init)
{
  set_spec(spec.w[0].type);
  const bool named_by_type = rule == 392 || rule == 393 || rule == 398 || rule == 399;
  CxxDecl* d = named_by_type ? new_decl(inner.w[0].text, nullptr) : inner.w[0].decl;
  if (!d)
    return cpa_null();
  CxxTypeDesc* outer = compose(spec.w[0].type, ptr.w[0].type);
  d->type = compose(outer, d->type);
  return member_declarator(rule == 396 ? 396 : rule, nullptr, d, init.w[0].value);
}

CpaValue cpa_member_paren(int rule, const CpaValue& spec, const CpaValue& inner,
                          const CpaValue& suffix, const CpaValue& init)
{
  set_spec(spec.w[0].type);
  CxxDecl* d = rule == 405 || rule == 409 ? new_decl(inner.w[0].text, nullptr) : inner.w[0].decl;
  if (!d)
    return cpa_null();
  if (suffix.w[0].type)
    d->type = d->type ? compose(suffix.w[0].type, d->type) : suffix.w[0].type;
  d->type = compose(spec.w[0].type, d->type);
  return member_declarator(rule, nullptr, d, init.w[0].value);
}

CpaValue cpa_bitfield(const char* name, const CpaValue& width)
{
  CxxDecl* d = new_decl(name, nullptr);
  if (width.w[0].text)
    d->value = cval_new(0, width.w[0].text);
  return of(d);
}

// --- Enumerations. ---

CpaValue cpa_enum_spec(const char* name, const CpaValue& list)
{
  return of(cppana_enum_type(name, list.w[0].enumerator, cxx_scope_kind(), cxx_scope_class()));
}

CpaValue cpa_enum_qualified(const CpaValue& type, const CpaValue& list, int with_body)
{
  CxxTypeDesc* t = type.w[0].type;
  if (!t || t->kind != CXX_ENUM) {
    cxx_report(3, "SYNTAXERR", "");
    return cpa_null();
  }
  if (!with_body)
    return of(t);
  return of(cppana_enum_type(cxx_tag_name(t), list.w[0].enumerator, t->scope_kind, t->scope));
}

CpaValue cpa_enumerator_list_new(const CpaValue& e)
{
  return chain(e.w[0].enumerator, e.w[0].enumerator);
}

CpaValue cpa_enumerator_list_add(const CpaValue& list, const CpaValue& e)
{
  return append_chain(list, e.w[0].enumerator, e.w[0].enumerator);
}

CpaValue cpa_enumerator(const CpaValue& name, const CpaValue& value)
{
  CValueNode* v = value.w[0].text ? cval_new(0, value.w[0].text) : nullptr;
  return of(cxx_enumerator_new(name.w[0].text, v, nullptr, nullptr));
}

// --- Namespaces and using. ---

CpaValue cpa_namespace_head(const char* name, CxxTypeDesc* existing)
{
  V v = cpa_null();
  if (existing && existing->kind == CXX_CLASS && existing->data &&
      existing->class_data()->class_key == 3 && existing->scope == cxx_scope_class()) {
    cxx_scope_push(1, 2, nullptr, existing, CXX_CLASS);
    v.w[0].text = name;
    v.w[1].type = existing;
    return v;
  }
  const bool unnamed = !name;
  if (unnamed)
    name = cppana_unnamed_namespace_name();
  cxx_scope_push(1, 1, name, nullptr, CXX_CLASS);
  CxxTypeDesc* c = cxx_scope_class();
  c->data = cxx_class_data_new(nullptr, name, nullptr, nullptr, 3);
  c->unnamed_namespace = unnamed ? 1 : 0;
  v.w[0].text = name;
  return v;
}

CpaValue cpa_namespace_def(const CpaValue& head, const CpaValue& members)
{
  if (CxxTypeDesc* ns = head.w[1].type) {
    CxxClassData* d = ns->class_data();
    CxxMemberNode* first = members.w[0].member;
    if (first) {
      if (d->last_member) {
        d->last_member->next = first;
        first->prev = d->last_member;
      } else {
        d->first_member = first;
      }
      // The chain before the new members was counted when it was built.
      for (CxxMemberNode* m = first; m; m = m->next) {
        ++d->member_count;
        d->last_member = m;
      }
    }
    cxx_scope_pop();
    return cpa_null();
  }
  if (!head.w[0].text) {
    cxx_scope_pop();
    return cpa_null();
  }
  const bool unnamed = cxx_scope_class() && cxx_scope_class()->unnamed_namespace;
  CxxTypeDesc* t = cppana_class_type(3, head.w[0].text, nullptr, members.w[0].member, 0);
  cxx_scope_pop();
  if (unnamed && t)
    cxx_add_using_directive(t);
  return of(t);
}

CpaValue cpa_namespace_alias(const CpaValue& name, const CpaValue& target)
{
  CxxTypeDesc* t = target.w[0].type;
  CxxBaseNode* b = cxx_base_node_new(t, 0, 1, nullptr, nullptr);
  cxx_scope_set_bases(b);
  cxx_scope_push(1, 1, name.w[0].text, nullptr, CXX_CLASS);
  CxxTypeDesc* c = cxx_scope_class();
  c->data = cxx_class_data_new(nullptr, name.w[0].text, nullptr, nullptr, 3);
  c->same_namespace_next = t;
  CxxTypeDesc* r = cppana_class_type(3, name.w[0].text, b, nullptr, 0);
  cxx_scope_pop();
  return of(r);
}

bool cpa_using_declaration(int* lookahead, CppanaValue* lookahead_value)
{
  std::string text;
  const char* last = nullptr;
  int token = *lookahead;
  while (token != ';') {
    if (token <= 0) {
      const QString arg = QCoreApplication::translate("Warning Parameter", "'using' without ';'");
      cxx_emit_message(3, "SYNTAXERR", &arg, cxx_context_file(), line());
      return false;
    }
    last = cppana_token_text();
    if (!text.empty())
      text += " ";
    text += last ? last : "";
    token = cppana_next_token(lookahead_value);
  }
  *lookahead = token;
  if (!text.empty())
    cxx_add_using_decl(intern(text), last ? strid_get(last) : nullptr);
  return true;
}

CpaValue cpa_using_directive(const CpaValue& type)
{
  if (type.w[0].type)
    cxx_add_using_directive(type.w[0].type);
  return cpa_null();
}

// --- Templates. ---

CpaValue cpa_template_kw()
{
  cxx_scope_push(1, 1, nullptr, nullptr, CXX_TEMPLATE);
  return cpa_null();
}

CpaValue cpa_template_param(const CpaValue& list, const CpaValue& param)
{
  CxxParamNode* n = param.w[0].param;
  if (n && n->decl && n->decl->type && n->decl->type->kind == CXX_CLASS && n->decl->type->data)
    n->decl->type->class_data()->template_relation = 3;
  return cpa_param_append(list, param);
}

CpaValue cpa_template_param_default(const CpaValue& list, const CpaValue& cls, const CpaValue& type)
{
  CxxTypeDesc* c = cls.w[0].type;
  CxxParamNode* n = cxx_param_node_new(new_decl(nullptr, c), nullptr, nullptr);
  n->type = type.w[0].type ? type.w[0].type
                           : new_type(CXX_INTEGRAL, cxx_int_type_data_new("int", -cxx_target.int_bits, 0));
  if (c && c->kind == CXX_CLASS && c->data)
    c->class_data()->template_relation = 3;
  return cpa_param_append(list, chain(n, n));
}

CpaValue cpa_template_args(const CpaValue& list, const CpaValue& arg)
{
  return cpa_param_append(list, arg);
}

CpaValue cpa_template_arg_expr(const CpaValue& text)
{
  CxxParamNode* n = cxx_param_node_new(new_decl(text.w[0].text, nullptr), nullptr, nullptr);
  return chain(n, n);
}

CpaValue cpa_template_arg_type(const CpaValue& type)
{
  CxxParamNode* n = cxx_param_node_new(new_decl(nullptr, type.w[0].type), nullptr, nullptr);
  return chain(n, n);
}

CpaValue cpa_template_arg_placeholder()
{
  CxxParamNode* n = cxx_param_node_new(new_decl(" ", nullptr), nullptr, nullptr);
  return chain(n, n);
}

CpaValue cpa_template_name_alone(const CpaValue& token)
{
  CxxTypeDesc* tpl = token.w[1].type;
  V v = cpa_null();
  if (!(tpl && tpl->kind == CXX_TEMPLATE && tpl->data)) {
    cppana_set_name_type(nullptr);
    return v;
  }
  const char* name = tpl->template_data()->name;
  const char* current = cxx_current_template();
  if (current && name && std::strcmp(current, name) == 0) {
    if (CxxParamNode* first = cxx_first_binding_arg()) {
      CxxParamNode one = *first;
      one.next = nullptr;
      v.w[0].text = cxx_instance_name(name, &one);
      const CxxScopeRef file_scope{0, nullptr};
      CxxSymbolEntry* e = cxx_lookup_tag(v.w[0].text, table(), CXX_CLASS, &file_scope);
      v.w[1].type = e ? e->decl->type : nullptr;
    } else if (const char* instance = cxx_current_instance_name()) {
      v.w[0].text = instance;
      v.w[1].type = cxx_scope_find_by_name(instance, 1);
      if (!v.w[1].type) {
        cxx_report(3, "TEMINSINC", instance);
        v.w[0].text = name;
      }
    } else {
      cxx_report(3, "TEMINSINC", "");
      v.w[0].text = name;
    }
  } else {
    v.w[0].text = name;
  }
  cppana_set_name_type(v.w[1].type);
  return v;
}

CpaValue cpa_template_name_args(const CpaValue& token, const CpaValue& args)
{
  CxxTypeDesc* tpl = token.w[1].type;
  CxxParamNode* a = args.w[0].param;
  V v = cpa_null();
  if (!(tpl && tpl->kind == CXX_TEMPLATE && tpl->data &&
        cxx_template_args_match(a, tpl->template_data()->first_param))) {
    cxx_template_args_free(&a);
    cppana_set_name_type(nullptr);
    return v;
  }
  const char* name = tpl->template_data()->name;
  const char* instance = cxx_instance_name(name, a);
  v.w[0].text = instance;
  const CxxScopeRef file_scope{0, nullptr};
  if (CxxSymbolEntry* e = cxx_lookup_tag(instance, table(), CXX_CLASS, &file_scope)) {
    v.w[1].type = e->decl->type;
    v.w[2].num = 1;
    cxx_template_args_free(&a);
  } else if (CxxTypeDesc* open = cxx_scope_find_by_name(instance, 1)) {
    v.w[1].type = open;
    cxx_template_args_free(&a);
  } else {
    const int is_struct = tpl->template_data()->is_struct;
    cxx_scope_push(is_struct ? 1 : 2, 1, nullptr, nullptr, CXX_CLASS);
    const bool friend_in_class = (cxx_scope_outer_specifiers() & CXX_FLAG_FRIEND) &&
                                 cxx_scope_top()->enclosing && cxx_scope_top()->enclosing->kind == 1;
    if (friend_in_class) {
      CxxTypeDesc* c = cppana_class_type(is_struct, instance, nullptr, nullptr, 1);
      if (c && c->kind == CXX_CLASS && c->data) {
        c->origin = tpl;
        c->class_data()->first_template_param = a;
      }
      v.w[1].type = c;
    } else {
      v.w[1].type = cppana_class_instance(is_struct, name, tpl, a);
      v.w[2].num = 1;
    }
    cxx_scope_pop();
  }
  cppana_set_name_type(v.w[1].type);
  return v;
}

CpaValue cpa_class_template_id(const CpaValue& token, const CpaValue& args)
{
  CxxTypeDesc* tpl = token.w[1].type;
  CxxParamNode* a = args.w[0].param;
  if (!(tpl && tpl->kind == CXX_TEMPLATE && tpl->data &&
        cxx_template_args_match(a, tpl->template_data()->first_param))) {
    cxx_template_args_free(&a);
    return cpa_null();
  }
  V v = cpa_null();
  v.w[0].type = tpl;
  v.w[1].text = tpl->template_data()->name;
  v.w[2].text = cxx_instance_name(v.w[1].text, a);
  v.w[3].param = a;
  cxx_scope_set_name(v.w[2].text);
  if (!cxx_current_template())
    cxx_set_current_instance(v.w[1].text, v.w[2].text);
  return v;
}

CpaValue cpa_class_template_ref(const CpaValue& key, const CpaValue& id)
{
  CxxTypeDesc* tpl = id.w[0].type;
  if (!(tpl && tpl->kind == CXX_TEMPLATE)) {
    cxx_scope_discard_class();
    return of(tpl);
  }
  const bool friend_in_class = (cxx_scope_outer_specifiers() & CXX_FLAG_FRIEND) &&
                               cxx_scope_top() && cxx_scope_top()->enclosing &&
                               cxx_scope_top()->enclosing->kind == 1;
  if (friend_in_class) {
    if (!id.w[2].text) {
      cppana_error(nullptr);
      return cpa_null();
    }
    const CxxScopeRef file_scope{0, nullptr};
    if (CxxSymbolEntry* e = cxx_lookup_tag(id.w[2].text, table(), CXX_CLASS, &file_scope))
      return of(e->decl->type);
    CxxTypeDesc* c = cppana_class_type(static_cast<int>(key.w[0].num), id.w[2].text, nullptr, nullptr, 1);
    if (c && c->kind == CXX_CLASS && c->data) {
      c->origin = tpl;
      c->class_data()->first_template_param = id.w[3].param;
    }
    return of(c);
  }
  return of(cppana_class_instance(static_cast<int>(key.w[0].num), id.w[1].text, tpl, id.w[3].param));
}

CpaValue cpa_class_specialisation(int rule, const CpaValue& key, const CpaValue& id,
                                  const CpaValue& bases, const CpaValue& members)
{
  CxxTypeDesc* tpl = id.w[0].type;
  CxxTypeDesc* r = nullptr;
  if (tpl && tpl->kind == CXX_TEMPLATE && id.w[2].text && (rule == 314 || id.w[3].param)) {
    r = cppana_class_type(static_cast<int>(key.w[0].num), id.w[2].text, bases.w[0].base,
                          members.w[0].member, 2);
    if (r && r->kind == CXX_CLASS && r->data) {
      r->class_data()->template_relation = 2;
      r->class_data()->first_template_param = id.w[3].param;
      r->origin = tpl;
    }
  } else {
    cxx_scope_discard_class();
    cxx_report(3, "TEMINSINC", id.w[2].text ? id.w[2].text : "");
  }
  cxx_set_current_instance(nullptr, nullptr);
  return of(r);
}

CpaValue cpa_tpl_juxtapose(const CpaValue& a, const CpaValue& b)
{
  return of(cxx_tpl_compose(CXX_TPL_COMPOSE, a.w[0].item, b.w[0].item, line()));
}

CpaValue cpa_tpl_class_item(const CpaValue& key, const CpaValue& name)
{
  cxx_scope_discard_class();
  cxx_scope_pop();
  if (!name.w[0].item)
    return cpa_null();
  const int kind = key.w[0].num == 0 ? CXX_TPL_CLASS : key.w[0].num == 1 ? CXX_TPL_STRUCT : CXX_TPL_UNION;
  return of(cxx_tpl_prefix(kind, name.w[0].item, line()));
}

CpaValue cpa_tpl_prefix_item(int kind, const CpaValue& operand)
{
  if (!operand.w[0].item)
    return cpa_null();
  return of(cxx_tpl_prefix(kind, operand.w[0].item, line()));
}

CpaValue cpa_tpl_slot_item(int kind)
{
  CxxTplItem* i = cxx_tpl_item_new(kind, line());
  i->text = g_act.slot;
  g_act.slot = nullptr;
  return of(i);
}

CpaValue cpa_tpl_nested_header(const CpaValue& params)
{
  CxxParamNode* p = params.w[0].param;
  CxxTplItem* i = cxx_tpl_item_new(CXX_TPL_NAME, line());
  i->text = cxx_instance_name("template", p);
  cxx_template_args_free(&p);
  return of(i);
}

CpaValue cpa_tpl_pointer_item(const CpaValue& ptr, const CpaValue& operand)
{
  CxxTypeDesc* p = ptr.w[0].type;
  const int kind = p && p->kind == CXX_REFERENCE ? CXX_TPL_AMP : CXX_TPL_STAR;
  cxx_type_free(&p, table(), 0, 0, 0);
  if (!operand.w[0].item)
    return cpa_null();
  return of(cxx_tpl_prefix(kind, operand.w[0].item, line()));
}

CpaValue cpa_tpl_name_item(const CpaValue& name)
{
  if (!name.w[0].text)
    return cpa_null();
  CxxTplItem* i = cxx_tpl_item_new(CXX_TPL_NAME, line());
  i->text = name.w[0].text;
  return of(i);
}

CpaValue cpa_tpl_qualify(const CpaValue& a, const CpaValue& b)
{
  CxxTplItem* x = a.w[0].item;
  CxxTplItem* y = b.w[0].item;
  if (!x || !y) {
    cxx_tpl_item_free(&x);
    cxx_tpl_item_free(&y);
    return cpa_null();
  }
  return of(cxx_tpl_compose(CXX_TPL_QUALIFY, x, y, line()));
}

CpaValue cpa_tpl_drop_params(const CpaValue& a, const CpaValue& params)
{
  CxxParamNode* p = params.w[0].param;
  cxx_template_args_free(&p);
  return a;
}

CpaValue cpa_tpl_type_item(const CpaValue& token)
{
  CxxTplItem* i = cxx_tpl_item_new(CXX_TPL_TYPE_NAME, line());
  i->text = token.w[0].text;
  i->type = token.w[1].type;
  return of(i);
}

CpaValue cpa_tpl_id_item(const CpaValue& token, const CpaValue& args)
{
  CxxParamNode* a = args.w[0].param;
  CxxTplItem* id = cxx_tpl_item_new(CXX_TPL_ID, line());
  CxxTplItem* name = cxx_tpl_item_new(CXX_TPL_TYPE_NAME, line());
  name->text = token.w[0].text;
  name->type = token.w[1].type;
  CxxTplItem* inst = cxx_tpl_item_new(CXX_TPL_NAME, line());
  inst->text = cxx_instance_name(token.w[0].text, a);
  id->next = name;
  name->inner = inst;
  name->outer = id;
  inst->outer = id;
  cxx_template_args_free(&a);
  return of(id);
}

CpaValue cpa_tpl_type_text_item(int kind, const CpaValue& type)
{
  CxxTypeDesc* t = type.w[0].type;
  if (!t)
    return cpa_null();
  CxxTplItem* i = cxx_tpl_item_new(kind, line());
  i->text = kind == CXX_TPL_QUALIFIER ? intern(words_text(t)) : intern(type_text(t));
  cxx_type_free(&t, table(), 0, 0, 0);
  return of(i);
}

CpaValue cpa_tpl_storage_item(const CpaValue& word)
{
  CxxTplItem* i = cxx_tpl_item_new(CXX_TPL_STORAGE, line());
  i->text = word.w[0].text;
  return of(i);
}

CpaValue cpa_tpl_bound_item(const CpaValue& previous)
{
  CxxTplItem* i = cxx_tpl_item_new(CXX_TPL_BOUND, line());
  i->text = g_act.slot;
  g_act.slot = nullptr;
  i->next = previous.w[0].item;
  if (i->next)
    i->next->outer = i;
  return of(i);
}

CpaValue cpa_tpl_init_item(const CpaValue& init)
{
  CxxTplItem* i = cxx_tpl_item_new(CXX_TPL_INIT, line());
  i->text = init.w[0].text;
  return of(i);
}

CpaValue cpa_template_decl(int rule, const CpaValue& params, const CpaValue& tree_v,
                           const CpaValue& tail)
{
  CxxParamNode* p = params.w[0].param;
  CxxTplItem* tree = tree_v.w[0].item;
  CxxTypeDesc* tpl = cxx_scope_class();
  const bool class_item = tree && (tree->kind == CXX_TPL_CLASS || tree->kind == CXX_TPL_STRUCT);
  CxxTplItem* name = class_item ? tree->next : nullptr;
  const bool plain_name =
    name && name->text &&
    (name->kind == CXX_TPL_NAME ||
     (name->kind == CXX_TPL_TYPE_NAME && name->type && name->type->kind == CXX_TEMPLATE &&
      !(name->type->data && name->type->template_data()->declaration)));
  if (plain_name) {
    const char* body = rule == 745 ? nullptr : tail.w[0].text;
    cppana_class_template(p, tree->kind == CXX_TPL_STRUCT, name->text, body, name->line);
    cxx_tpl_item_free(&tree);
  } else if (tree && cxx_tpl_item_function(tree)) {
    if (rule == 745)
      cppana_function_template(p, tree, tpl);
    else
      cppana_function_template_definition(tpl, p, tree, tail.w[0].text);
  } else if (rule == 745) {
    CxxTplItem* init = tail.w[0].item;
    cppana_template_static_member(tree, init);
    cxx_template_args_free(&p);
    cppana_drop_template(tpl);
  } else {
    cxx_tpl_item_free(&tree);
    cxx_template_args_free(&p);
    cppana_drop_template(tpl);
  }
  cxx_scope_pop();
  return cpa_null();
}

CpaValue cpa_template_error()
{
  cxx_scope_pop();
  return cpa_null();
}

CpaValue cpa_explicit_class_instance(int rule, intptr_t key, const CpaValue& token,
                                     const CpaValue& args)
{
  CxxTypeDesc* tpl = token.w[1].type;
  CxxParamNode* a = args.w[0].param;
  if (rule == 749) {
    cppana_class_instance(static_cast<int>(key), token.w[0].text, tpl, a);
    cxx_scope_pop();
  } else if (tpl && tpl->kind == CXX_TEMPLATE && tpl->data) {
    const int is_struct = tpl->template_data()->is_struct;
    cxx_scope_push(is_struct ? 1 : 2, 1, nullptr, nullptr, CXX_CLASS);
    cppana_class_instance(is_struct, token.w[0].text, tpl, a);
    cxx_scope_pop();
  } else {
    cxx_template_args_free(&a);
  }
  cxx_scope_discard_class();
  cxx_scope_pop();
  return cpa_null();
}

CpaValue cpa_explicit_function_instance(const CpaValue& spec, const CpaValue& decl)
{
  cxx_scope_discard_class();
  cxx_scope_pop();
  cppana_function_instance(spec.w[0].type, decl.w[0].decl);
  clear_declaration();
  return cpa_null();
}

CpaValue cpa_instance_declarator(const CpaValue& token, const CpaValue& suffix, int is_operator)
{
  CxxTypeDesc* s = suffix.w[0].type;
  const char* name = token.w[0].text;
  CxxTypeDesc* tpl = nullptr;
  if (is_operator) {
    const CxxScopeRef file_scope{0, nullptr};
    CxxSymbolEntry* e = name ? cxx_lookup_tag(name, table(), CXX_TEMPLATE, &file_scope) : nullptr;
    tpl = e ? e->decl->type : nullptr;
  } else {
    tpl = token.w[1].type;
    if (!(tpl && tpl->kind == CXX_TEMPLATE && tpl->data && tpl->template_data()->declaration))
      return cpa_null();
  }
  if (s) {
    s->scope_kind = 0;
    s->scope = nullptr;
  }
  CxxDecl* d = cxx_decl_new(name, s, 0, nullptr, origin());
  if (tpl && tpl->kind == CXX_TEMPLATE && tpl->data && tpl->template_data()->declaration && s &&
      s->data && s->function_data()->details)
    s->function_data()->details->has_body = tpl->template_data()->defined;
  return of(d);
}
