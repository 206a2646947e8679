// Type descriptors and declarations: constructors, deep copy with
// substitution, release, detaching of shared tags, and small predicates.
#include "analysis/cxx/cxxtypes.h"

#include "analysis/cxx/cerror.h"
#include "analysis/cxx/cxxsymtab.h"
#include "analysis/cxx/cxxtpl.h"
#include "analysis/cxx/cxxtypetext.h"
#include "foundation/ribbon.h"

#include <QString>

#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>

const char* const cxx_direction_words[10] = {"_in",  "_IN",    "_out", "_OUT", "_inout",
                                             "_INOUT", "_no", "_NO",  "_nocheck", "_NOCHECK"};

// --- Constructors. ---

CxxTypeDesc* cxx_type_new(int32_t kind, void* data, int32_t scope_kind, CxxTypeDesc* scope)
{
  auto* t = new CxxTypeDesc{};
  t->kind = kind;
  t->value_class = 6;
  t->aux_class = 0;
  t->size = -1;
  t->data = data;
  t->scope_kind = scope_kind;
  t->scope = scope;
  return t;
}

CxxDecl* cxx_decl_new(const char* name, CxxTypeDesc* type, int32_t scope_kind, CxxTypeDesc* scope,
                      const char* origin)
{
  auto* d = new CxxDecl{};
  d->name = name ? strid_get(name) : nullptr;
  d->type = type;
  d->scope_kind = scope_kind;
  d->scope = scope;
  d->origin = origin;
  return d;
}

CxxSymbolEntry* cxx_entry_new(CxxDecl* decl, CxxSymbolEntry* next, CxxSymbolEntry* prev)
{
  return new CxxSymbolEntry{decl, 0, 0, next, prev, nullptr, nullptr, nullptr, 0};
}

CxxIntData* cxx_int_type_data_new(const char* name, int32_t signed_size, int32_t is_char)
{
  return new CxxIntData{name ? strid_get(name) : nullptr, signed_size, is_char};
}

CxxFloatData* cxx_float_type_data_new(const char* name)
{
  return new CxxFloatData{name ? strid_get(name) : nullptr};
}

CxxNameBox* cxx_name_box_new(CxxTypeDesc* target)
{
  return new CxxNameBox{target};
}

CxxWordBox* cxx_word_box_new(const char* word)
{
  return new CxxWordBox{word};
}

CxxEllipsisData* cxx_ellipsis_data_new(int32_t after_comma)
{
  return new CxxEllipsisData{after_comma};
}

CxxPointerData* cxx_pointer_data_new(CxxTypeDesc* target, CxxTypeDesc* member_of)
{
  return new CxxPointerData{member_of, target};
}

CxxArrayData* cxx_array_data_new(CxxTypeDesc* element, const char* dim_text, CValueNode* dim_value)
{
  return new CxxArrayData{element, dim_text, dim_value};
}

CxxEnumData* cxx_enum_data_new(const char* name, int32_t count, CxxEnumerator* first,
                               CxxEnumerator* last)
{
  return new CxxEnumData{name, count, 0, first, last};
}

// The enumerators of a long enumeration by name, with the ends of the list
// they were taken from (a list that changed is indexed again).
struct CxxEnumIndex {
  CxxEnumerator* first = nullptr;
  CxxEnumerator* last = nullptr;
  std::unordered_map<std::string_view, CxxEnumerator*> by_name;
};

CxxEnumerator* cxx_enum_find(CxxEnumData* data, const char* name)
{
  if (!data || !name)
    return nullptr;
  // Short enumerations are searched in place.
  constexpr int32_t kIndexFrom = 16;
  if (data->count < kIndexFrom && !data->index) {
    for (CxxEnumerator* n = data->first; n; n = n->next)
      if (n->name && std::strcmp(n->name, name) == 0)
        return n;
    return nullptr;
  }
  if (!data->index)
    data->index = new CxxEnumIndex;
  CxxEnumIndex& x = *data->index;
  if (x.first != data->first || x.last != data->last || (x.by_name.empty() && data->first)) {
    x.by_name.clear();
    for (CxxEnumerator* n = data->first; n; n = n->next)
      if (n->name)
        x.by_name.try_emplace(n->name, n);
    x.first = data->first;
    x.last = data->last;
  }
  auto found = x.by_name.find(name);
  return found == x.by_name.end() ? nullptr : found->second;
}

void cxx_enum_data_free(CxxEnumData* d)
{
  if (!d)
    return;
  for (CxxEnumerator* e = d->first; e;) {
    CxxEnumerator* next = e->next;
    cval_free(&e->value);
    delete e;
    e = next;
  }
  delete d->index;
  delete d;
}

CxxEnumerator* cxx_enumerator_new(const char* name, CValueNode* value, CxxEnumerator* next,
                                  CxxEnumerator* prev)
{
  auto* e = new CxxEnumerator{};
  e->name = name;
  e->value = value;
  e->next = next;
  e->prev = prev;
  return e;
}

CxxTypedefData* cxx_typedef_data_new(CxxTypeDesc* target, const char* name)
{
  return new CxxTypedefData{name, target};
}

CxxFunctionData* cxx_function_data_new(CxxTypeDesc* return_type, CxxFunctionDetails* details)
{
  return new CxxFunctionData{return_type, details};
}

CxxFunctionDetails* cxx_function_details_new(int32_t param_count, CxxParamNode* first_param,
                                             CxxParamNode* last_param, CxxTypeDesc* this_qualifier,
                                             CxxThrowNode* first_throw, CxxThrowNode* last_throw,
                                             CxxInitializerNode* first_init,
                                             CxxInitializerNode* last_init, int32_t has_body,
                                             const char* body_text)
{
  return new CxxFunctionDetails{param_count, first_param, last_param, this_qualifier, first_throw,
                                last_throw,  first_init,  last_init,  has_body,       body_text};
}

CxxQualifierData* cxx_qualifier_data_new(const char* word)
{
  return new CxxQualifierData{word, nullptr, 0, 0};
}

namespace {

char* copy_text(const char* text)
{
  if (!text)
    return nullptr;
  const size_t n = std::strlen(text);
  char* c = new char[n + 1];
  std::memcpy(c, text, n + 1);
  return c;
}

}  // namespace

CxxTemplateData* cxx_template_data_new(const char* name, CxxParamNode* first_param,
                                       CxxParamNode* last_param, int32_t is_struct,
                                       const char* body_text, const char* decl_file,
                                       int32_t decl_line, CxxTplItem* declaration)
{
  auto* d = new CxxTemplateData{};
  d->name = name;
  d->first_param = first_param;
  d->last_param = last_param;
  d->is_struct = is_struct;
  d->body_text = copy_text(body_text);
  d->decl_file = decl_file;
  d->decl_line = decl_line;
  d->declaration = declaration;
  return d;
}

CxxMemberNode* cxx_member_node_new(CxxDecl* decl, int32_t access, int32_t is_access_decl,
                                   CxxMemberNode* next, CxxMemberNode* prev)
{
  return new CxxMemberNode{decl, access, is_access_decl, 0, 0, next, prev};
}

CxxBaseNode* cxx_base_node_new(CxxTypeDesc* type, int32_t is_virtual, int32_t access,
                               CxxBaseNode* prev, CxxBaseNode* next)
{
  return new CxxBaseNode{type, is_virtual, access, prev, next};
}

CxxParamNode* cxx_param_node_new(CxxDecl* decl, CxxParamNode* next, CxxParamNode* prev)
{
  return new CxxParamNode{decl, nullptr, next, prev, 0};
}

CxxThrowNode* cxx_throw_node_new(CxxTypeDesc* type, CxxThrowNode* next, CxxThrowNode* prev)
{
  return new CxxThrowNode{type, next, prev};
}

CxxInitializerNode* cxx_initializer_node_new(const char* name, CxxParamNode* first_arg,
                                             CxxParamNode* last_arg, CxxInitializerNode* next,
                                             CxxInitializerNode* prev)
{
  return new CxxInitializerNode{name, first_arg, last_arg, next, prev};
}

// --- Small accessors. ---

CxxTypeDesc* cxx_type_target(const CxxTypeDesc* type)
{
  if (!type || !type->data)
    return nullptr;
  switch (type->kind) {
  case CXX_POINTER: return type->pointer_data()->target;
  case CXX_QUALIFIER: return type->qualifier_data()->target;
  case CXX_TYPEDEF: return type->typedef_data()->target;
  case CXX_REFERENCE: return type->ref_data()->target;
  case CXX_ARRAY: return type->array_data()->element;
  default: return nullptr;
  }
}

CxxTypeDesc* cxx_type_resolve_typedefs(CxxTypeDesc* type)
{
  int guard = 0;
  while (type && type->kind == CXX_TYPEDEF && type->data && type->typedef_data()->target &&
         ++guard < 1000)
    type = type->typedef_data()->target;
  return type;
}

const char* cxx_tag_name(const CxxTypeDesc* type)
{
  if (!type || !type->data)
    return nullptr;
  switch (type->kind) {
  case CXX_ENUM: return type->enum_data()->name;
  case CXX_UNION: return type->union_data()->name;
  case CXX_CLASS: return type->class_data()->name;
  case CXX_TYPEDEF: return type->typedef_data()->name;
  case CXX_TEMPLATE: return type->template_data()->name;
  default: return nullptr;
  }
}

// --- Release. ---

namespace {

void free_param_chain(CxxParamNode* p, CxxSymbolTable* table)
{
  while (p) {
    CxxParamNode* next = p->next;
    if (p->decl)
      cxx_decl_free(p->decl, table);
    cxx_type_free(&p->type, table, 0, 0, 0);
    delete p;
    p = next;
  }
}

void free_details(CxxFunctionDetails* d, CxxSymbolTable* table)
{
  if (!d)
    return;
  free_param_chain(d->first_param, table);
  cxx_type_free(&d->this_qualifier, table, 0, 0, 0);
  for (CxxThrowNode* t = d->first_throw; t;) {
    CxxThrowNode* next = t->next;
    cxx_type_free(&t->type, table, 0, 0, 0);
    delete t;
    t = next;
  }
  for (CxxInitializerNode* i = d->first_init; i;) {
    CxxInitializerNode* next = i->next;
    free_param_chain(i->first_arg, table);
    delete i;
    i = next;
  }
  delete d;
}

void free_member_types(CxxMemberNode* m, CxxSymbolTable* table)
{
  while (m) {
    CxxMemberNode* next = m->next;
    if (m->decl)
      cxx_type_free(&m->decl->type, table, 0, 0, 0);
    delete m;
    m = next;
  }
}

void free_tpl_list(CxxTplListNode* n)
{
  while (n) {
    CxxTplListNode* next = n->next;
    cxx_tpl_item_free(&n->item);
    delete n;
    n = next;
  }
}

void free_class_contents(CxxTypeDesc* t, CxxSymbolTable* table)
{
  CxxClassData* d = t->class_data();
  free_member_types(d->first_member, table);
  free_member_types(d->first_inherited, table);
  for (CxxBaseNode* b = d->first_base; b;) {
    CxxBaseNode* next = b->next;
    if (b->type && b->type->kind == CXX_TEMPLATE)
      cxx_type_free(&b->type, cxx_symtab_current(), 1, 1, 1);
    delete b;
    b = next;
  }
  cxx_template_args_free(&d->first_template_param);
  delete d;
  t->data = nullptr;
}

}  // namespace

void cxx_decl_free(CxxDecl* decl, CxxSymbolTable* table)
{
  if (!decl)
    return;
  cxx_type_free(&decl->type, table, 0, 0, 0);
  cval_free(&decl->value);
  delete decl;
}

void cxx_param_chain_free(CxxParamNode* first, CxxSymbolTable* table)
{
  free_param_chain(first, table);
}

void cxx_type_free(CxxTypeDesc** slot, CxxSymbolTable* table, int contents, int typedef_contents,
                   int descriptor)
{
  if (!slot || !*slot)
    return;
  CxxTypeDesc* t = *slot;
  switch (t->kind) {
  case CXX_INTEGRAL: delete t->int_data(); break;
  case CXX_FLOATING: delete t->float_data(); break;
  case CXX_POINTER:
    if (t->data) {
      cxx_type_free(&t->pointer_data()->target, table, 0, 0, 0);
      delete t->pointer_data();
    }
    break;
  case CXX_ARRAY:
    if (t->data) {
      cxx_type_free(&t->array_data()->element, table, 0, 0, 0);
      cval_free(&t->array_data()->dim_value);
      delete t->array_data();
    }
    break;
  case CXX_FUNCTION:
    if (t->data) {
      cxx_type_free(&t->function_data()->return_type, table, 0, 0, 0);
      free_details(t->function_data()->details, table);
      delete t->function_data();
    }
    break;
  case CXX_QUALIFIER:
    if (t->data) {
      cxx_type_free(&t->qualifier_data()->target, table, 0, 0, 0);
      delete t->qualifier_data();
    }
    break;
  case CXX_REFERENCE:
    if (t->data) {
      cxx_type_free(&t->ref_data()->target, table, 0, 0, 0);
      delete t->ref_data();
    }
    break;
  case CXX_VOID:
  case CXX_KIND_UNUSED: break;
  case CXX_ELLIPSIS:
    delete t->ellipsis_data();
    delete t;
    *slot = nullptr;
    return;
  case CXX_TEMPLATE_INSTANCE:
    if (t->data) {
      free_param_chain(t->instance_data()->first, table);
      delete t->instance_data();
    }
    delete t;
    *slot = nullptr;
    return;
  default: {
    // Tag kinds: shared descriptors, released only as far as asked.
    cxx_type_free(&t->next_word, table, 0, 0, 0);
    if (t->data) {
      if (t->kind == CXX_ENUM && contents) {
        cxx_enum_data_free(t->enum_data());
        t->data = nullptr;
      } else if (t->kind == CXX_UNION && contents) {
        CxxUnionData* d = t->union_data();
        for (CxxMemberNode* m = d->first_member; m;) {
          CxxMemberNode* next = m->next;
          cxx_decl_free(m->decl, table);
          delete m;
          m = next;
        }
        delete d;
        t->data = nullptr;
      } else if (t->kind == CXX_CLASS && contents) {
        free_class_contents(t, table);
      } else if (t->kind == CXX_TYPEDEF && typedef_contents) {
        cxx_type_free(&t->typedef_data()->target, table, 0, 0, 0);
        delete t->typedef_data();
        t->data = nullptr;
      } else if (t->kind == CXX_TEMPLATE && contents) {
        CxxTemplateData* d = t->template_data();
        cxx_tpl_item_free(&d->declaration);
        free_param_chain(d->first_param, table);
        free_tpl_list(d->spec_list_a);
        free_tpl_list(d->spec_list_b);
        delete[] d->body_text;
        delete d;
        t->data = nullptr;
      }
    }
    if (descriptor) {
      delete t;
      *slot = nullptr;
    }
    return;
  }
  }
  t->data = nullptr;
  cxx_type_free(&t->next_word, table, 0, 0, 0);
  delete t;
  *slot = nullptr;
}

void cxx_type_detach_shared(CxxTypeDesc** slot, const char* owner_name, int inner)
{
  if (!slot || !*slot)
    return;
  CxxTypeDesc* t = *slot;
  auto visit_members = [](CxxMemberNode* m) {
    for (; m; m = m->next)
      if (m->decl)
        cxx_type_detach_shared(&m->decl->type, m->decl->name, 1);
  };
  switch (t->kind) {
  case CXX_ENUM:
    if (inner || owner_name)
      *slot = nullptr;
    return;
  case CXX_UNION:
  case CXX_CLASS:
    if (inner || owner_name) {
      *slot = nullptr;
      return;
    }
    if (!t->data)
      return;
    if (t->kind == CXX_UNION) {
      visit_members(t->union_data()->first_member);
    } else {
      CxxClassData* d = t->class_data();
      visit_members(d->first_member);
      for (CxxMemberNode* m = d->first_inherited; m; m = m->next)
        if (m->decl && m->decl->type && m->decl->type->kind == CXX_TYPEDEF)
          m->decl->type = nullptr;
        else if (m->decl)
          cxx_type_detach_shared(&m->decl->type, m->decl->name, 1);
      for (CxxBaseNode* b = d->first_base; b; b = b->next)
        cxx_type_detach_shared(&b->type, nullptr, 1);
      for (CxxParamNode* p = d->first_template_param; p; p = p->next) {
        if (p->decl)
          cxx_type_detach_shared(&p->decl->type, nullptr, 1);
        cxx_type_detach_shared(&p->type, nullptr, 1);
      }
    }
    return;
  case CXX_TYPEDEF:
    if (!t->data || t->typedef_data()->name != owner_name) {
      *slot = nullptr;
      return;
    }
    cxx_type_detach_shared(&t->typedef_data()->target, nullptr, 1);
    return;
  case CXX_POINTER:
    if (t->data) {
      t->pointer_data()->member_of = nullptr;
      cxx_type_detach_shared(&t->pointer_data()->target, nullptr, 1);
    }
    break;
  case CXX_ARRAY:
  case CXX_QUALIFIER:
  case CXX_REFERENCE:
    if (t->data) {
      CxxTypeDesc** inner_slot = t->kind == CXX_ARRAY       ? &t->array_data()->element
                                 : t->kind == CXX_QUALIFIER ? &t->qualifier_data()->target
                                                            : &t->ref_data()->target;
      cxx_type_detach_shared(inner_slot, nullptr, 1);
    }
    break;
  case CXX_FUNCTION:
    if (t->data) {
      cxx_type_detach_shared(&t->function_data()->return_type, nullptr, 1);
      if (CxxFunctionDetails* d = t->function_data()->details) {
        for (CxxParamNode* p = d->first_param; p; p = p->next)
          if (p->decl)
            cxx_type_detach_shared(&p->decl->type, nullptr, 1);
        for (CxxThrowNode* th = d->first_throw; th; th = th->next)
          th->type = nullptr;
      }
    }
    break;
  case CXX_TEMPLATE:
    if (t->data)
      for (CxxParamNode* p = t->template_data()->first_param; p; p = p->next) {
        if (p->decl)
          cxx_type_detach_shared(&p->decl->type, nullptr, 1);
        cxx_type_detach_shared(&p->type, nullptr, 1);
      }
    if (inner)
      *slot = nullptr;
    return;
  default: break;
  }
  if (t->next_word)
    cxx_type_detach_shared(&t->next_word, nullptr, 1);
}

// --- Deep copy. ---

namespace {

CxxDecl* copy_decl_shallow(const CxxDecl* d)
{
  auto* c = new CxxDecl(*d);
  c->type = nullptr;
  c->value = cval_clone(d->value);
  c->recorded = 0;
  return c;
}

CxxParamNode* clone_params(CxxParamNode* first, CxxParamNode** last_out, CxxSymbolTable* table,
                           CxxTypeDesc* repl_new, CxxTypeDesc* repl_old)
{
  CxxParamNode *head = nullptr, *tail = nullptr;
  for (CxxParamNode* p = first; p; p = p->next) {
    CxxDecl* d = nullptr;
    if (p->decl) {
      d = copy_decl_shallow(p->decl);
      d->type = cxx_type_clone(nullptr, p->decl->type, table, 0, repl_new, repl_old);
    }
    auto* n = cxx_param_node_new(d, nullptr, nullptr);
    n->type = cxx_type_clone(nullptr, p->type, table, 0, repl_new, repl_old);
    n->flag = p->flag;
    cxx_list_append(head, tail, n);
  }
  if (last_out)
    *last_out = tail;
  return head;
}

CxxMemberNode* clone_members(CxxMemberNode* first, CxxMemberNode** last_out, CxxTypeDesc* src,
                             CxxTypeDesc* copy, CxxSymbolTable* table, bool own)
{
  CxxMemberNode *head = nullptr, *tail = nullptr;
  for (CxxMemberNode* m = first; m; m = m->next) {
    CxxDecl* d = nullptr;
    if (m->decl) {
      d = copy_decl_shallow(m->decl);
      if (own && m->decl->scope_kind == 1 && m->decl->scope == src)
        d->scope = copy;
      d->type = cxx_type_clone(nullptr, m->decl->type, table, 0, own ? copy : nullptr,
                               own ? src : nullptr);
      if (own && d->type && m->decl->type && m->decl->type->scope_kind == 1 &&
          m->decl->type->scope == src)
        cxx_type_rescope(d->type, {1, src}, {1, copy}, table);
    }
    auto* n = cxx_member_node_new(d, m->access, m->is_access_decl, nullptr, nullptr);
    n->virtual_base = m->virtual_base;
    n->names_tag_only = m->names_tag_only;
    cxx_list_append(head, tail, n);
  }
  if (last_out)
    *last_out = tail;
  return head;
}

CxxTplListNode* clone_tpl_list(CxxTplListNode* n, CxxTplListNode** last_out)
{
  CxxTplListNode *head = nullptr, *tail = nullptr;
  for (; n; n = n->next) {
    auto* c = new CxxTplListNode{cxx_tpl_item_clone(n->item), nullptr};
    if (tail)
      tail->next = c;
    else
      head = c;
    tail = c;
  }
  if (last_out)
    *last_out = tail;
  return head;
}

}  // namespace

CxxTypeDesc* cxx_type_clone(CxxTypeDesc* into, CxxTypeDesc* src, CxxSymbolTable* table, int deep,
                            CxxTypeDesc* repl_new, CxxTypeDesc* repl_old)
{
  if (!src)
    return nullptr;
  const int kind = src->kind;
  const bool tag = kind == CXX_ENUM || kind == CXX_UNION || kind == CXX_TYPEDEF ||
                   kind == CXX_CLASS;
  if (tag && !deep) {
    if (repl_old && src == repl_old && (kind == CXX_UNION || kind == CXX_CLASS))
      return repl_new;
    return src;
  }
  if (kind == CXX_TEMPLATE && !deep)
    return src->data && src->template_data()->name ? src : nullptr;
  if (kind == CXX_FUNCTION && !src->data)
    return nullptr;
  if (kind == CXX_TEMPLATE && !src->data)
    return nullptr;
  if (kind == CXX_TEMPLATE_INSTANCE || kind == CXX_KIND_UNUSED || kind > CXX_TEMPLATE_INSTANCE ||
      kind < 0)
    return nullptr;

  CxxTypeDesc* c;
  if (tag && into) {
    c = into;
    c->kind = kind;
    c->data = nullptr;
  } else {
    c = cxx_type_new(kind, nullptr, src->scope_kind, src->scope);
  }
  c->origin = src->origin;
  switch (kind) {
  case CXX_INTEGRAL:
    if (src->data)
      c->data = new CxxIntData(*src->int_data());
    break;
  case CXX_FLOATING:
    if (src->data)
      c->data = new CxxFloatData(*src->float_data());
    break;
  case CXX_VOID: break;
  case CXX_POINTER:
    if (src->data)
      c->data = cxx_pointer_data_new(
        cxx_type_clone(nullptr, src->pointer_data()->target, table, 0, repl_new, repl_old),
        src->pointer_data()->member_of);
    break;
  case CXX_ARRAY:
    if (src->data)
      c->data = cxx_array_data_new(
        cxx_type_clone(nullptr, src->array_data()->element, table, 0, repl_new, repl_old),
        src->array_data()->dim_text, cval_clone(src->array_data()->dim_value));
    break;
  case CXX_ENUM:
    if (src->data) {
      CxxEnumData* s = src->enum_data();
      auto* d = cxx_enum_data_new(s->name, s->count, nullptr, nullptr);
      for (CxxEnumerator* e = s->first; e; e = e->next) {
        cxx_list_append(d->first, d->last, cxx_enumerator_new(e->name, cval_clone(e->value), nullptr, nullptr));
      }
      c->data = d;
    }
    break;
  case CXX_UNION:
    if (src->data) {
      CxxUnionData* s = src->union_data();
      auto* d = new CxxUnionData{};
      d->name = s->name;
      d->member_count = s->member_count;
      d->selected_member = s->selected_member;
      d->unit_is_friend = s->unit_is_friend;
      d->first_member = clone_members(s->first_member, &d->last_member, src, c, table, true);
      c->data = d;
    }
    break;
  case CXX_CLASS:
    if (src->data) {
      CxxClassData* s = src->class_data();
      auto* d = new CxxClassData{};
      d->name = s->name;
      d->member_count = s->member_count;
      d->unit_is_friend = s->unit_is_friend;
      d->template_relation = s->template_relation;
      d->class_key = s->class_key;
      d->first_member = clone_members(s->first_member, &d->last_member, src, c, table, true);
      d->first_inherited =
        clone_members(s->first_inherited, &d->last_inherited, src, c, table, false);
      for (CxxBaseNode* b = s->first_base; b; b = b->next) {
        cxx_list_append(d->first_base, d->last_base,
                        cxx_base_node_new(cxx_type_clone(nullptr, b->type, table, 0, c, src),
                                          b->is_virtual, b->access, nullptr, nullptr));
      }
      d->first_template_param = clone_params(s->first_template_param, nullptr, table, nullptr,
                                             nullptr);
      c->data = d;
    }
    break;
  case CXX_TYPEDEF:
    if (src->data)
      c->data = cxx_typedef_data_new(
        cxx_type_clone(nullptr, src->typedef_data()->target, table, 0, repl_new, repl_old),
        src->typedef_data()->name);
    break;
  case CXX_FUNCTION: {
    CxxFunctionData* s = src->function_data();
    CxxFunctionDetails* details = nullptr;
    if (CxxFunctionDetails* sd = s->details) {
      details = cxx_function_details_new(sd->param_count, nullptr, nullptr, nullptr, nullptr,
                                         nullptr, nullptr, nullptr, sd->has_body, sd->body_text);
      details->this_qualifier = cxx_type_clone(nullptr, sd->this_qualifier, table, 0, repl_new,
                                               repl_old);
      for (CxxThrowNode* t = sd->first_throw; t; t = t->next) {
        cxx_list_append(details->first_throw, details->last_throw,
                        cxx_throw_node_new(cxx_type_clone(nullptr, t->type, table, 0, repl_new, repl_old),
                                           nullptr, nullptr));
      }
      for (CxxInitializerNode* i = sd->first_init; i; i = i->next) {
        CxxParamNode* last = nullptr;
        CxxParamNode* first = clone_params(i->first_arg, &last, table, repl_new, repl_old);
        cxx_list_append(details->first_init, details->last_init,
                        cxx_initializer_node_new(i->name, first, last, nullptr, nullptr));
      }
      details->first_param =
        clone_params(sd->first_param, &details->last_param, table, repl_new, repl_old);
    }
    c->data = cxx_function_data_new(
      cxx_type_clone(nullptr, s->return_type, table, 0, repl_new, repl_old), details);
    break;
  }
  case CXX_QUALIFIER:
    if (src->data) {
      CxxQualifierData* s = src->qualifier_data();
      auto* d = cxx_qualifier_data_new(s->word);
      d->target = cxx_type_clone(nullptr, s->target, table, 0, repl_new, repl_old);
      d->postfix = s->postfix;
      d->at_marked = s->at_marked;
      c->data = d;
    }
    break;
  case CXX_REFERENCE:
    if (src->data)
      c->data =
        cxx_name_box_new(cxx_type_clone(nullptr, src->ref_data()->target, table, 0, repl_new,
                                        repl_old));
    break;
  case CXX_ELLIPSIS:
    c->data = cxx_ellipsis_data_new(src->data ? src->ellipsis_data()->after_comma : 0);
    break;
  case CXX_TEMPLATE: {
    CxxTemplateData* s = src->template_data();
    auto* d = cxx_template_data_new(s->name, nullptr, nullptr, s->is_struct, s->body_text,
                                    s->decl_file, s->decl_line,
                                    cxx_tpl_item_clone(s->declaration));
    d->first_param = clone_params(s->first_param, &d->last_param, table, nullptr, nullptr);
    d->spec_list_a = clone_tpl_list(s->spec_list_a, &d->spec_list_a_last);
    d->spec_list_b = clone_tpl_list(s->spec_list_b, &d->spec_list_b_last);
    d->defined = s->defined;
    c->data = d;
    break;
  }
  default: break;
  }
  switch (kind) {
  case CXX_INTEGRAL:
  case CXX_FLOATING:
  case CXX_POINTER:
  case CXX_ARRAY:
  case CXX_FUNCTION:
  case CXX_VOID:
  case CXX_QUALIFIER:
  case CXX_REFERENCE:
    c->next_word = cxx_type_clone(nullptr, src->next_word, table, 0, nullptr, nullptr);
    break;
  default: break;
  }
  return c;
}

// --- Predicates. ---

int cxx_type_is_const(CxxTypeDesc* type)
{
  if (!type)
    return 0;
  switch (type->kind) {
  case CXX_INTEGRAL:
  case CXX_FLOATING:
  case CXX_POINTER:
  case CXX_VOID:
  case CXX_ELLIPSIS: return cxx_type_is_const(type->next_word);
  case CXX_QUALIFIER:
    if (type->data && type->qualifier_data()->word &&
        std::strstr(type->qualifier_data()->word, "const"))
      return 1;
    if (type->data && cxx_type_is_const(type->qualifier_data()->target))
      return 1;
    return cxx_type_is_const(type->next_word);
  case CXX_REFERENCE:
    if (cxx_type_is_const(type->next_word))
      return 1;
    return type->data ? cxx_type_is_const(type->ref_data()->target) : 0;
  case CXX_ARRAY: return type->data ? cxx_type_is_const(type->array_data()->element) : 0;
  case CXX_FUNCTION: return type->data ? cxx_type_is_const(type->function_data()->return_type) : 0;
  default: return 0;
  }
}

CxxTypeDesc* cxx_type_strip_names(CxxTypeDesc* t)
{
  int guard = 0;
  while (t && t->data && ++guard < 1000 &&
         (t->kind == CXX_TYPEDEF || t->kind == CXX_QUALIFIER || t->kind == CXX_REFERENCE))
    t = cxx_type_target(t);
  return t;
}

int cxx_type_is_char_string(CxxTypeDesc* type)
{
  CxxTypeDesc* t = cxx_type_strip_names(type);
  if (!t || !t->data || (t->kind != CXX_POINTER && t->kind != CXX_ARRAY))
    return 0;
  CxxTypeDesc* e = cxx_type_strip_names(cxx_type_target(t));
  return e && e->kind == CXX_INTEGRAL && e->data && e->int_data()->is_char &&
         e->int_data()->signed_size < 0;
}

namespace {

CxxTypeDesc* tag_under(CxxTypeDesc* t)
{
  int guard = 0;
  while (t && ++guard < 1000) {
    if (t->kind == CXX_ENUM || t->kind == CXX_UNION || t->kind == CXX_CLASS)
      return t;
    if (t->kind == CXX_POINTER || t->kind == CXX_QUALIFIER || t->kind == CXX_ARRAY ||
        t->kind == CXX_REFERENCE)
      t = cxx_type_target(t);
    else
      return nullptr;
  }
  return nullptr;
}

}  // namespace

CxxTypeDesc* cxx_type_local_tag(CxxTypeDesc* type, CxxTypeDesc* cls)
{
  CxxTypeDesc* t = tag_under(type);
  return t && t->scope_kind == 1 && t->scope == cls ? t : nullptr;
}

int cxx_type_refers_to(CxxTypeDesc* type, CxxTypeDesc* tag)
{
  CxxTypeDesc* t = tag_under(type);
  return t && t == tag ? 1 : 0;
}

int cxx_members_befriend(CxxMemberNode* first_member, const char* name)
{
  if (!name)
    return 0;
  for (CxxMemberNode* m = first_member; m; m = m->next) {
    if (!m->decl || !(m->decl->flags & CXX_FLAG_FRIEND) || !m->decl->type)
      continue;
    CxxTypeDesc* t = m->decl->type;
    if ((t->kind == CXX_CLASS || t->kind == CXX_TYPEDEF || t->kind == CXX_TEMPLATE) &&
        cxx_tag_name(t) == name)
      return 1;
  }
  return 0;
}

int cxx_param_direction(CxxTypeDesc* type, int clear)
{
  if (!type)
    return 8;
  if (type->next_word) {
    const int r = cxx_param_direction(type->next_word, clear);
    if (r != 8)
      return r;
  }
  if (!type->data)
    return 8;
  switch (type->kind) {
  case CXX_POINTER: return cxx_param_direction(type->pointer_data()->target, clear);
  case CXX_ARRAY: return cxx_param_direction(type->array_data()->element, clear);
  case CXX_FUNCTION: return cxx_param_direction(type->function_data()->return_type, clear);
  case CXX_REFERENCE: return cxx_param_direction(type->ref_data()->target, clear);
  case CXX_QUALIFIER: {
    CxxQualifierData* q = type->qualifier_data();
    for (int i = 0; i < 8 && q->word; ++i)
      if (std::strcmp(q->word, cxx_direction_words[i]) == 0) {
        if (clear)
          q->word = nullptr;
        return i;
      }
    return 8;
  }
  default: return 8;
  }
}

void cxx_apply_param_declarations(CxxParamNode* params, CxxParamNode* declarations,
                                  const char* function_name, int param_count)
{
  CxxSymbolTable* table = cxx_symtab_current();
  int count = 0;
  for (CxxParamNode* d = declarations; d; d = d->next)
    ++count;
  // Old-style declarations may come in any order: each gives its type to
  // the parameter of its name. A declaration naming no parameter is an
  // incorrect definition, like one declaration too many.
  bool stray = false;
  for (CxxParamNode* d = declarations; d; d = d->next) {
    if (!d->decl)
      continue;
    CxxParamNode* p = params;
    while (p && !(p->decl && p->decl->name && p->decl->name == d->decl->name))
      p = p->next;
    if (!p) {
      stray = true;
      continue;
    }
    cxx_type_free(&p->decl->type, table, 0, 0, 0);
    p->decl->type = cxx_type_clone(nullptr, d->decl->type, table, 0, nullptr, nullptr);
  }
  if (count > param_count || stray) {
    cxx_report(3, "FUNCT_DEF", function_name);
  }
  cxx_param_chain_free(declarations, table);
}
