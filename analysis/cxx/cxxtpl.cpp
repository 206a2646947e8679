// Template item trees, template argument lists, generalisation of the
// types of class template instances, and type utilities of the grammar.
#include "analysis/cxx/cxxtpl.h"

#include "analysis/cxx/cerror.h"
#include "analysis/cxx/cxxana.h"
#include "analysis/cxx/cxxsymtab.h"
#include "analysis/cxx/cxxtypetext.h"
#include "foundation/ribbon.h"

#include <QString>

#include <cstring>
#include <string>

// --- Items. ---

CxxTplItem* cxx_tpl_item_new(int32_t kind, int32_t line)
{
  auto* i = new CxxTplItem{};
  i->kind = kind;
  i->line = line;
  return i;
}

namespace {

CxxTplItem* clone_item(const CxxTplItem* item, int depth)
{
  if (!item || depth > 10000)
    return nullptr;
  auto* c = new CxxTplItem{};
  c->kind = item->kind;
  c->text = item->text;
  c->type = item->type;
  c->line = item->line;
  c->next = clone_item(item->next, depth + 1);
  c->inner = clone_item(item->inner, depth + 1);
  for (CxxTplItem* p = c->next; p; p = p->inner)
    p->outer = c;
  return c;
}

void free_item(CxxTplItem* item)
{
  // Iterative over the following parts, recursive over operands.
  while (item) {
    CxxTplItem* inner = item->inner;
    free_item(item->next);
    delete item;
    item = inner;
  }
}

void item_text(const CxxTplItem* item, std::string& out, int depth)
{
  if (!item || depth > 10000)
    return;
  auto text = [&] {
    if (item->text)
      out += item->text;
  };
  switch (item->kind) {
  case CXX_TPL_COMPOSE:
    for (const CxxTplItem* p = item->next; p; p = p->inner) {
      if (p != item->next)
        out += " ";
      item_text(p, out, depth + 1);
    }
    return;
  case CXX_TPL_CLASS: out += "class "; break;
  case CXX_TPL_STRUCT: out += "struct "; break;
  case CXX_TPL_UNION: out += "union "; break;
  case CXX_TPL_ENUM: out += "enum "; break;
  case CXX_TPL_LIST:
    out += "(";
    text();
    out += ")";
    return;
  case CXX_TPL_QUALIFY:
    if (item->next) {
      item_text(item->next, out, depth + 1);
      out += "::";
      item_text(item->next->inner, out, depth + 1);
    }
    return;
  case CXX_TPL_PARENS:
    out += "(";
    item_text(item->next, out, depth + 1);
    out += ")";
    return;
  case CXX_TPL_TILDE: out += "~"; break;
  case CXX_TPL_STAR: out += "*"; break;
  case CXX_TPL_AMP: out += "&"; break;
  case CXX_TPL_NAME:
  case CXX_TPL_INIT:
  case CXX_TPL_TYPE_NAME:
  case CXX_TPL_STORAGE:
  case CXX_TPL_QUALIFIER: text(); return;
  case CXX_TPL_BOUND:
    item_text(item->next, out, depth + 1);
    out += "[";
    text();
    out += "]";
    return;
  case CXX_TPL_ID:
    if (item->next)
      item_text(item->next->inner, out, depth + 1);
    return;
  case CXX_TPL_THROW:
    out += "throw (";
    text();
    out += ")";
    return;
  default: return;
  }
  item_text(item->next, out, depth + 1);
}

}  // namespace

CxxTplItem* cxx_tpl_item_clone(const CxxTplItem* item)
{
  return clone_item(item, 0);
}

void cxx_tpl_item_free(CxxTplItem** item)
{
  if (!item)
    return;
  free_item(*item);
  *item = nullptr;
}

void cxx_tpl_item_text(const CxxTplItem* item, std::string& out)
{
  item_text(item, out, 0);
}

CxxTplItem* cxx_tpl_item_function(CxxTplItem* item)
{
  for (int guard = 0; item && guard < 10000; ++guard) {
    switch (item->kind) {
    case CXX_TPL_COMPOSE: {
      CxxTplItem* first = item->next;
      CxxTplItem* second = first ? first->inner : nullptr;
      if (!second)
        return nullptr;
      item = second->kind == CXX_TPL_THROW || second->kind == CXX_TPL_QUALIFIER ? first : second;
      break;
    }
    case CXX_TPL_LIST: return item;
    case CXX_TPL_STAR:
    case CXX_TPL_AMP: item = item->next; break;
    default: return nullptr;
    }
  }
  return nullptr;
}

CxxTplItem* cxx_tpl_compose(int32_t kind, CxxTplItem* first, CxxTplItem* second, int32_t line)
{
  if (!first)
    return second;
  if (!second)
    return first;
  CxxTplItem* c = cxx_tpl_item_new(kind, line);
  c->next = first;
  first->inner = second;
  first->outer = c;
  second->outer = c;
  return c;
}

CxxTplItem* cxx_tpl_prefix(int32_t kind, CxxTplItem* operand, int32_t line)
{
  CxxTplItem* c = cxx_tpl_item_new(kind, line);
  c->next = operand;
  if (operand)
    operand->outer = c;
  return c;
}

// --- Template arguments. ---

const char* cxx_instance_name(const char* template_name, CxxParamNode* arguments)
{
  std::string s = template_name ? template_name : "";
  s += "<";
  for (CxxParamNode* a = arguments; a; a = a->next) {
    if (a != arguments)
      s += ", ";
    CxxDecl* d = a->decl;
    std::string p, m, x;
    if (d && d->type) {
      cxx_type_to_text_chained(d->type, p, m, x, 0, "", 0, 0, CXX_MODE_NO_CLASS_KEY, nullptr);
      s += p + m;
    }
    if (d && d->type && d->name)
      s += " ";
    if (d && d->name)
      s += d->name;
    s += x;
  }
  s += "> ";
  return strid_get(s.c_str());
}

namespace {

const char* template_param_name(const CxxParamNode* p)
{
  if (!p || !p->decl)
    return nullptr;
  if (p->decl->name)
    return p->decl->name;
  const CxxTypeDesc* t = p->decl->type;
  return t && t->kind == CXX_CLASS && t->data ? t->class_data()->name : nullptr;
}

}  // namespace

int cxx_template_args_match(CxxParamNode* arguments, CxxParamNode* parameters)
{
  CxxParamNode *a = arguments, *p = parameters;
  for (; a && p; a = a->next, p = p->next) {
    CxxDecl* d = a->decl;
    if (!d)
      continue;
    if (d->type && cxx_type_uses_template_param(d->type))
      return 0;
    if (d->type && d->name)
      return 0;
    const char* pn = template_param_name(p);
    if (!d->type && d->name && pn && std::strcmp(d->name, pn) == 0)
      return 0;
  }
  return a ? 0 : 1;
}

int cxx_type_uses_template_param(CxxTypeDesc* type)
{
  for (int guard = 0; type && guard < 1000; ++guard) {
    switch (type->kind) {
    case CXX_POINTER:
    case CXX_QUALIFIER:
    case CXX_REFERENCE:
    case CXX_ARRAY: type = cxx_type_target(type); break;
    case CXX_FUNCTION: {
      if (!type->data)
        return 0;
      if (cxx_type_uses_template_param(type->function_data()->return_type))
        return 1;
      if (CxxFunctionDetails* d = type->function_data()->details)
        for (CxxParamNode* p = d->first_param; p; p = p->next)
          if (p->decl && cxx_type_uses_template_param(p->decl->type))
            return 1;
      return 0;
    }
    case CXX_CLASS: return type->data && type->class_data()->template_relation == 3 ? 1 : 0;
    default: return 0;
    }
  }
  return 0;
}

void cxx_template_args_free(CxxParamNode** list)
{
  if (!list)
    return;
  CxxSymbolTable* table = cxx_symtab_current();
  for (CxxParamNode* p = *list; p;) {
    CxxParamNode* next = p->next;
    if (p->decl) {
      cxx_type_free(&p->decl->type, table, 0, 0, 0);
      cxx_type_free(&p->type, table, 0, 0, 0);
      cval_free(&p->decl->value);
      delete p->decl;
    }
    delete p;
    p = next;
  }
  *list = nullptr;
}

CxxSymbolEntry* cxx_find_function_template(const char* name, CxxTplItem* item, CxxSymbolTable* table)
{
  if (!name || !table)
    return nullptr;
  const char* key = strid_find(name);
  if (!key)
    return nullptr;
  const std::vector<CxxSymbolEntry*>* entries = cxx_symtab_entries_named(table, CXX_FAMILY_TAGS, key);
  if (!entries)
    return nullptr;
  std::string wanted;
  cxx_tpl_item_text(item, wanted);
  for (CxxSymbolEntry* e : *entries) {
    CxxTypeDesc* t = e->decl ? e->decl->type : nullptr;
    if (!t || t->kind != CXX_TEMPLATE || !t->data || t->template_data()->name != key ||
        !t->template_data()->declaration)
      continue;
    std::string text;
    cxx_tpl_item_text(t->template_data()->declaration, text);
    if (text == wanted)
      return e;
  }
  return nullptr;
}

CxxParamNode* cxx_template_binding_find(CxxTypeDesc* type, CxxParamNode* bindings)
{
  for (CxxParamNode* b = bindings; b; b = b->next)
    if (b->decl && cxx_type_compare(b->decl->type, type) == 0)
      return b;
  return nullptr;
}

// --- Generalisation. ---

namespace {

struct Generaliser {
  CxxParamNode** first;
  CxxParamNode** last;
  CxxTypeDesc* scope_class;
  const char* file;
  int line;

  void add_binding(CxxDecl* d)
  {
    auto* n = cxx_param_node_new(d, nullptr, *last);
    if (*last)
      (*last)->next = n;
    else
      *first = n;
    *last = n;
  }

  // A deep copy of `type` placed in the scope class; a class copy is entered.
  CxxTypeDesc* placed_copy(CxxTypeDesc* type)
  {
    CxxTypeDesc* c = cxx_type_clone(nullptr, type, cxx_symtab_current(), 1, nullptr, nullptr);
    if (!c)
      return nullptr;
    c->scope_kind = scope_class ? 1 : 0;
    c->scope = scope_class;
    if (c->kind == CXX_CLASS) {
      CxxDecl* d = cxx_decl_new(nullptr, c, c->scope_kind, scope_class, cxx_analysis_file_name());
      CxxSymbolEntry* e =
        cxx_enter_declarations(cxx_entry_new(d, nullptr, nullptr), cxx_symtab_current(), file, line, 0);
      if (e && e->decl && e->decl->type)
        return e->decl->type;
    }
    return c;
  }

  CxxTypeDesc* run(CxxTypeDesc* type, int depth)
  {
    if (!type || depth > 200)
      return nullptr;
    CxxSymbolTable* table = cxx_symtab_current();
    if (type->origin) {
      if (type->kind == CXX_CLASS) {
        CxxTypeDesc* tpl = type->origin;
        auto* data = new CxxInstanceData{};
        for (CxxParamNode* p = tpl->data ? tpl->template_data()->first_param : nullptr; p;
             p = p->next) {
          CxxDecl* d = cxx_decl_new(template_param_name(p), nullptr, scope_class ? 1 : 0,
                                    scope_class, cxx_analysis_file_name());
          auto* n = cxx_param_node_new(d, nullptr, data->last);
          n->flag = p->flag;
          CxxTypeDesc* ptype = p->decl ? p->decl->type : nullptr;
          if (ptype) {
            CxxParamNode* found = cxx_template_binding_find(ptype, *first);
            if (!found) {
              CxxDecl* bd = cxx_decl_new(nullptr, placed_copy(ptype), scope_class ? 1 : 0,
                                         scope_class, cxx_analysis_file_name());
              add_binding(bd);
              found = *last;
            }
            d->type = cxx_type_clone(nullptr, found->decl->type, table, 0, nullptr, nullptr);
          }
          if (data->last)
            data->last->next = n;
          else
            data->first = n;
          data->last = n;
        }
        CxxTypeDesc* r = cxx_type_new(CXX_TEMPLATE_INSTANCE, data, scope_class ? 1 : 0, scope_class);
        r->origin = tpl;
        return r;
      }
      if (CxxParamNode* b = cxx_template_binding_find(type->origin, *first))
        return cxx_type_clone(nullptr, b->decl->type, table, 0, nullptr, nullptr);
      CxxTypeDesc* c = placed_copy(type->origin);
      add_binding(cxx_decl_new(nullptr, c, scope_class ? 1 : 0, scope_class, cxx_analysis_file_name()));
      return c && c->kind == CXX_CLASS ? c : nullptr;
    }
    const int32_t sk = scope_class ? 1 : 0;
    switch (type->kind) {
    case CXX_POINTER: {
      CxxTypeDesc* r = cxx_type_new(
        CXX_POINTER,
        cxx_pointer_data_new(run(type->data ? type->pointer_data()->target : nullptr, depth + 1),
                             type->data ? type->pointer_data()->member_of : nullptr),
        sk, scope_class);
      r->next_word = run(type->next_word, depth + 1);
      return r;
    }
    case CXX_ARRAY: {
      CxxTypeDesc* r = cxx_type_new(
        CXX_ARRAY, cxx_array_data_new(run(cxx_type_target(type), depth + 1), nullptr, nullptr), sk,
        scope_class);
      r->next_word = run(type->next_word, depth + 1);
      return r;
    }
    case CXX_QUALIFIER: {
      auto* q = cxx_qualifier_data_new(type->data ? type->qualifier_data()->word : nullptr);
      if (type->data) {
        q->postfix = type->qualifier_data()->postfix;
        q->at_marked = type->qualifier_data()->at_marked;
        q->target = run(type->qualifier_data()->target, depth + 1);
      }
      return cxx_type_new(CXX_QUALIFIER, q, sk, scope_class);
    }
    case CXX_REFERENCE: {
      CxxTypeDesc* r =
        cxx_type_new(CXX_REFERENCE, cxx_name_box_new(run(cxx_type_target(type), depth + 1)), sk,
                     scope_class);
      r->next_word = run(type->next_word, depth + 1);
      return r;
    }
    case CXX_FUNCTION: {
      // The generalised parts make a new function type (bindings made on
      // the way stay in the list).
      if (!type->data)
        return nullptr;
      CxxFunctionData* f = type->function_data();
      CxxFunctionDetails* details = nullptr;
      if (CxxFunctionDetails* d = f->details) {
        details = cxx_function_details_new(d->param_count, nullptr, nullptr, nullptr, nullptr, nullptr,
                                           nullptr, nullptr, 0, nullptr);
        for (CxxParamNode* p = d->first_param; p; p = p->next) {
          CxxDecl* pd = nullptr;
          if (p->decl) {
            pd = cxx_decl_new(p->decl->name, run(p->decl->type, depth + 1), sk, scope_class,
                              p->decl->origin);
            pd->flags = p->decl->flags;
          }
          auto* n = cxx_param_node_new(pd, nullptr, details->last_param);
          n->flag = p->flag;
          if (details->last_param)
            details->last_param->next = n;
          else
            details->first_param = n;
          details->last_param = n;
        }
      }
      return cxx_type_new(CXX_FUNCTION,
                          cxx_function_data_new(run(f->return_type, depth + 1), details), sk,
                          scope_class);
    }
    default: return cxx_type_clone(nullptr, type, table, 0, nullptr, nullptr);
    }
  }
};

}  // namespace

CxxTypeDesc* cxx_type_generalise(CxxTypeDesc* type, CxxParamNode** first, CxxParamNode** last,
                                 CxxTypeDesc* scope_class, const char* file, int line)
{
  if (!type || !first || !last)
    return nullptr;
  Generaliser g{first, last, scope_class, file, line};
  return g.run(type, 0);
}

int cxx_friend_template_signature(const char* name, CxxTypeDesc* fn_type, CxxParamNode** bindings,
                                  CxxTplItem** tree, CxxTypeDesc* tpl, const char* file, int line)
{
  if (!fn_type || fn_type->kind != CXX_FUNCTION || !fn_type->data ||
      !fn_type->function_data()->details || !bindings || !tree)
    return 0;
  CxxParamNode *first = nullptr, *last = nullptr;
  Generaliser g{&first, &last, tpl, file, line};
  CxxTypeDesc* generic = g.run(fn_type, 0);
  CxxFunctionDetails* d = fn_type->function_data()->details;
  CxxTplItem* extra = nullptr;
  if (d->this_qualifier) {
    extra = cxx_tpl_item_new(CXX_TPL_QUALIFIER, line);
    extra->text = strid_get(cxx_type_text(d->this_qualifier).c_str());
  }
  if (d->first_throw) {
    std::string list;
    for (CxxThrowNode* t = d->first_throw; t; t = t->next) {
      if (t != d->first_throw)
        list += ",";
      if (t->type)
        list += cxx_type_text(t->type);
    }
    CxxTplItem* th = cxx_tpl_item_new(CXX_TPL_THROW, line);
    th->text = strid_get(list.c_str());
    extra = extra ? cxx_tpl_compose(CXX_TPL_COMPOSE, extra, th, line) : th;
  }
  std::string p, m, s;
  cxx_type_to_text_chained(generic, p, m, s, 0, "", 0, 0, 0, nullptr);
  const size_t throw_at = s.find("throw");
  std::string params = throw_at == std::string::npos ? s : s.substr(0, throw_at);
  const size_t close = params.rfind(')');
  if (close != std::string::npos)
    params = params.substr(0, close);
  if (!params.empty() && params[0] == '(')
    params = params.substr(1);
  params = cxx_normalise_blanks(params);
  CxxTplItem* name_item = cxx_tpl_item_new(CXX_TPL_NAME, line);
  name_item->text = name;
  CxxTplItem* list = cxx_tpl_item_new(CXX_TPL_LIST, line);
  list->text = strid_get(params.c_str());
  CxxTplItem* declarator = cxx_tpl_compose(CXX_TPL_COMPOSE, name_item, list, line);
  // One "*" or "&" for each pointer or reference level of the return type, outermost first.
  std::string levels;
  for (CxxTypeDesc* r = fn_type->function_data()->return_type; r;) {
    if (r->kind == CXX_POINTER)
      levels += '*';
    else if (r->kind == CXX_REFERENCE)
      levels += '&';
    else if (r->kind != CXX_QUALIFIER)
      break;
    r = cxx_type_target(r);
  }
  for (auto it = levels.rbegin(); it != levels.rend(); ++it)
    declarator = cxx_tpl_prefix(*it == '*' ? CXX_TPL_STAR : CXX_TPL_AMP, declarator, line);
  CxxTplItem* result = extra ? cxx_tpl_compose(CXX_TPL_COMPOSE, declarator, extra, line) : declarator;
  cxx_type_free(&generic, cxx_symtab_current(), 0, 0, 0);
  if (first) {
    *bindings = first;
    *tree = result;
    return 1;
  }
  cxx_tpl_item_free(&result);
  return 0;
}

// --- Re-scoping. ---

namespace {

bool pair_is(int32_t kind, const CxxTypeDesc* scope, const CxxScopeRef& ref)
{
  return (kind ? 1 : 0) == ref.kind && (ref.kind == 0 || scope == ref.scope);
}

void move_entry(CxxSymbolTable* table, int family, CxxSymbolEntry* e, const CxxScopeRef& old_scope,
                const CxxScopeRef& new_scope)
{
  if (e && e->decl && pair_is(e->decl->scope_kind, e->decl->scope, old_scope))
    cxx_symtab_move_entry(table, family, e, new_scope.kind, new_scope.scope);
}

void rescope(CxxTypeDesc* type, const CxxScopeRef& o, const CxxScopeRef& n, CxxSymbolTable* table,
             int depth)
{
  if (!type || depth > 200)
    return;
  if (type->kind == CXX_KIND_UNUSED || type->kind == CXX_TEMPLATE_INSTANCE)
    return;
  const bool matched = pair_is(type->scope_kind, type->scope, o);
  if (matched) {
    type->scope_kind = n.kind;
    type->scope = n.scope;
  }
  switch (type->kind) {
  case CXX_POINTER:
  case CXX_QUALIFIER:
  case CXX_ARRAY:
  case CXX_REFERENCE: rescope(cxx_type_target(type), o, n, table, depth + 1); break;
  case CXX_TYPEDEF:
    if (matched && type->data) {
      move_entry(table, CXX_FAMILY_NAMES, cxx_lookup_symbol(type->typedef_data()->name, table, &o), o, n);
      rescope(type->typedef_data()->target, o, n, table, depth + 1);
    }
    break;
  case CXX_FUNCTION:
    if (type->data) {
      if (CxxFunctionDetails* d = type->function_data()->details)
        for (CxxParamNode* p = d->first_param; p; p = p->next)
          if (p->decl)
            rescope(p->decl->type, o, n, table, depth + 1);
      rescope(type->function_data()->return_type, o, n, table, depth + 1);
    }
    break;
  case CXX_ENUM:
    if (matched && type->data) {
      if (const char* name = type->enum_data()->name)
        move_entry(table, CXX_FAMILY_TAGS, cxx_lookup_tag(name, table, CXX_ENUM, &o), o, n);
      for (CxxEnumerator* en = type->enum_data()->first; en; en = en->next) {
        CxxSymbolEntry* e = nullptr;
        if (en->name && cxx_lookup_enumerator(en->name, table, nullptr, &e, &o, 0))
          move_entry(table, CXX_FAMILY_ENUMERATORS, e, o, n);
      }
    }
    break;
  case CXX_UNION:
  case CXX_CLASS:
    if (const char* name = cxx_tag_name(type))
      move_entry(table, CXX_FAMILY_TAGS, cxx_lookup_tag(name, table, type->kind, &o), o, n);
    break;
  default: break;
  }
}

}  // namespace

void cxx_type_rescope(CxxTypeDesc* type, CxxScopeRef old_scope, CxxScopeRef new_scope,
                      CxxSymbolTable* table)
{
  rescope(type, old_scope, new_scope, table, 0);
}

// --- Type from text. ---

CxxTypeDesc* cxx_type_from_text(const char* text, CxxSymbolTable* table, const char* file, int line)
{
  if (!text || !table)
    return nullptr;
  // A prototype, so that a lone typedef name is read as a type, not as a parameter name.
  const std::string decl = std::string("void __dravo_var(") + text + ");";
  cxx_reset_message_seen();
  AnaMessageCallback kept = cxx_message_callback();
  const char* context = cxx_analysis_context_name();
  cxx_analyse_text(decl.c_str(), table, context ? context : "", file, line, cxx_note_message, 0, 0);
  cxx_set_message_callback(kept);
  const bool failed = cxx_message_seen();
  CxxTypeDesc* slot = context ? cxx_symtab_find(strid_get(context), table) : nullptr;
  const CxxScopeRef scope{slot ? 1 : 0, slot};
  const char* var = strid_get("__dravo_var");
  CxxTypeDesc* result = nullptr;
  CxxSymbolEntry* e = cxx_lookup_symbol(var, table, &scope);
  if (!failed && e && e->decl && e->decl->type && e->decl->type->kind == CXX_FUNCTION &&
      e->decl->type->data && e->decl->type->function_data()->details) {
    CxxParamNode* p = e->decl->type->function_data()->details->first_param;
    if (p && p->decl && p->decl->type && !p->decl->name)
      result = cxx_type_clone(nullptr, p->decl->type, table, 0, nullptr, nullptr);
  }
  while (cxx_lookup_symbol(var, table, &scope))
    cxx_remove_symbol(var, table, &scope);
  return result;
}

// --- Bases. ---

namespace {

CxxSymbolEntry* in_bases(const char* name, CxxBaseNode* bases, CxxSymbolTable* table, int depth)
{
  if (depth > 100)
    return nullptr;
  for (CxxBaseNode* b = bases; b; b = b->next) {
    if (!b->type)
      continue;
    const CxxScopeRef scope{1, b->type};
    if (CxxSymbolEntry* e = cxx_lookup_type_name(name, table, &scope))
      return e;
    if (b->type->kind == CXX_CLASS && b->type->data)
      if (CxxSymbolEntry* e = in_bases(name, b->type->class_data()->first_base, table, depth + 1))
        return e;
  }
  return nullptr;
}

CxxMemberNode* member_in_bases(CxxTypeDesc* cls, const char* name, CxxTypeDesc** base, int depth)
{
  if (!cls || cls->kind != CXX_CLASS || !cls->data || depth > 100)
    return nullptr;
  for (CxxBaseNode* b = cls->class_data()->first_base; b; b = b->next) {
    CxxTypeDesc* t = b->type;
    if (!t || t->kind != CXX_CLASS || !t->data)
      continue;
    for (CxxMemberNode* m = t->class_data()->first_member; m; m = m->next)
      if (m->decl && m->decl->name == name && !(m->decl->flags & CXX_FLAG_FRIEND)) {
        if (base)
          *base = t;
        return m;
      }
    if (CxxMemberNode* m = member_in_bases(t, name, base, depth + 1))
      return m;
  }
  return nullptr;
}

}  // namespace

CxxSymbolEntry* cxx_lookup_in_bases(const char* name, CxxBaseNode* bases, CxxSymbolTable* table)
{
  if (!name || !table)
    return nullptr;
  return in_bases(name, bases, table, 0);
}

CxxMemberNode* cxx_base_member_find(CxxTypeDesc* cls, const char* name, CxxTypeDesc** base)
{
  return member_in_bases(cls, name ? strid_get(name) : nullptr, base, 0);
}

// --- Direction-aware comparison. ---

int cxx_type_compare_direction(CxxTypeDesc* declared, CxxTypeDesc* stub, int direction)
{
  for (int guard = 0; guard < 1000; ++guard) {
    // The direction word itself is no part of the type being matched.
    while (stub && cxx_type_is_direction_word(stub))
      stub = cxx_type_target(stub);
    if (!declared && !stub)
      return 0;
    if (!declared || !stub)
      return 2;
    const bool outward = direction == 2 || direction == 4;
    switch (declared->kind) {
    case CXX_INTEGRAL:
    case CXX_FLOATING:
    case CXX_ENUM:
    case CXX_VOID: return outward ? 2 : cxx_type_compare(declared, stub);
    case CXX_ARRAY:
    case CXX_UNION:
    case CXX_CLASS:
    case CXX_TEMPLATE: return cxx_type_compare(declared, stub);
    case CXX_POINTER: {
      if (!outward)
        return cxx_type_compare(declared, stub);
      if (cxx_type_is_char_string(stub))
        return cxx_type_compare(declared, stub);
      const int r = cxx_type_compare(cxx_type_target(declared), stub);
      return cxx_recording() ? 2 : r;
    }
    case CXX_REFERENCE:
      return outward ? cxx_type_compare(cxx_type_target(declared), stub)
                     : cxx_type_compare(declared, stub);
    case CXX_TYPEDEF:
      if (!outward)
        return cxx_type_compare(declared, stub);
      declared = cxx_type_target(declared);
      continue;
    case CXX_QUALIFIER: declared = cxx_type_target(declared); continue;
    case CXX_ELLIPSIS: return stub->kind == CXX_ELLIPSIS ? 0 : 1;
    default: return 2;
    }
  }
  return 2;
}

int CPP_modify_param_name(CxxTypeDesc* decl_type, CxxTypeDesc* def_type, const char* file, int line)
{
  if (!decl_type || !def_type || decl_type->kind != CXX_FUNCTION || def_type->kind != CXX_FUNCTION ||
      !decl_type->data || !def_type->data || !decl_type->function_data()->details ||
      !def_type->function_data()->details)
    return 0;
  CxxFunctionDetails* a = decl_type->function_data()->details;
  CxxFunctionDetails* b = def_type->function_data()->details;
  auto void_only = [](const CxxParamNode* p) {
    return p && !p->next && p->decl && !p->decl->name && p->decl->type &&
           p->decl->type->kind == CXX_VOID;
  };
  if (a->first_param && b->first_param) {
    CxxParamNode *p = a->first_param, *q = b->first_param;
    for (; p && q && p->decl && q->decl; p = p->next, q = q->next)
      p->decl->name = q->decl->name;
    if (!p && !q)
      return 1;
    if (p && q)
      return 1;
  } else if ((!a->first_param && !b->first_param) || void_only(a->first_param) ||
             void_only(b->first_param)) {
    return 1;
  }
  const QString arg = QStringLiteral("CPP_modify_param_name");
  cxx_emit_message(0, "ERRINTERN", &arg, file ? file : "", line);
  return 0;
}

int cxx_same_base_type(CxxTypeDesc* a, CxxTypeDesc* b)
{
  if (!a || !b)
    return 0;
  auto strip = [](CxxTypeDesc* t) -> CxxTypeDesc* {
    if (!t || !t->data)
      return nullptr;
    switch (t->kind) {
    case CXX_POINTER:
    case CXX_TYPEDEF:
    case CXX_ARRAY: return cxx_type_target(t);
    case CXX_FUNCTION: return t->function_data()->return_type;
    default: return nullptr;
    }
  };
  for (int guard = 0; guard < 1000; ++guard) {
    if (CxxTypeDesc* s = strip(b)) {
      b = s;
      continue;
    }
    if (CxxTypeDesc* s = strip(a)) {
      a = s;
      continue;
    }
    return a == b ? 1 : 0;
  }
  return 0;
}
