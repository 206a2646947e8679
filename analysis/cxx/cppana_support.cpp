// Function definitions, enumerations, classes and templates as the
// declaration grammar hands them over, and the instances of class templates
// made by analysing the template's body again inside the analysis under way.
#include "analysis/cxx/cppana_support.h"

#include "analysis/cxx/cppana_value.h"
#include "analysis/cxx/cxxana.h"
#include "analysis/cxx/cxxsymtab.h"
#include "analysis/cxx/cxxtypetext.h"
#include "foundation/ribbon.h"

#include <cstring>
#include <string>

namespace {

CxxSymbolTable* table()
{
  return cxx_symtab_current();
}

const char* file()
{
  return cxx_analysis_file_name();
}

CxxTypeDesc* compose(CxxTypeDesc* a, CxxTypeDesc* b)
{
  return CPP_compose_type(a, b, cxx_context_file(), cxx_context_line());
}

CxxSymbolEntry* enter(CxxDecl* d)
{
  return cxx_enter_declarations(cxx_entry_new(d, nullptr, nullptr), table(), cxx_context_file(),
                                cxx_context_line(), 0);
}

bool is_function_template(const CxxTypeDesc* t)
{
  return t && t->kind == CXX_TEMPLATE && t->data && t->template_data()->declaration;
}

}  // namespace

void cppana_drop_template(CxxTypeDesc* tpl)
{
  if (!tpl)
    return;
  cxx_remove_scope_tags(table(), 1, tpl, 1, 1, 1, nullptr);
  // The descriptor may still be the scope of what was parsed under it.
  cxx_type_free(&tpl, table(), 1, 1, 0);
}

// --- Function definitions. ---

CxxDecl* cppana_function_definition(CxxTypeDesc** spec_slot, CxxDecl* decl, const char* body,
                                    int spec_flag)
{
  if (!decl || !decl->type || decl->type->kind != CXX_FUNCTION)
    return nullptr;
  decl->flags |= cxx_scope_specifiers();
  const CxxScopeRef scope{decl->scope_kind, decl->scope};
  CxxDecl* found = cxx_find_method(decl->name, table(), decl->type, &scope,
                                   cxx_analysis_direction_flag());
  CxxDecl* result = nullptr;
  if (found && found->scope_kind == decl->scope_kind &&
      (found->scope_kind == 0 || found->scope == decl->scope)) {
    found->origin = file();
    CPP_modify_param_name(found->type, decl->type, cxx_context_file(), cxx_context_line());
    if (found != decl)
      decl->type = nullptr;
    if (spec_flag && spec_slot)
      *spec_slot = nullptr;
    if (cxx_recording())
      cxx_record_decl_mark(found);
    result = found;
  } else if (cxx_scope_class() == decl->scope || (decl->flags & CXX_FLAG_FRIEND)) {
    if (spec_slot)
      decl->type = compose(*spec_slot, decl->type);
    result = decl;
    if (cxx_recording())
      cxx_record_decl(decl);
  } else {
    if (spec_flag && spec_slot)
      cxx_type_free(spec_slot, table(), 0, 0, 0);
    std::string name;
    cxx_mangle_operator_name(name, decl->name, &scope, "::", 1);
    cxx_type_free(&decl->type, table(), 0, 0, 0);
    cval_free(&decl->value);
    delete decl;
    cxx_report(3, "FUNCT_DEF", name.c_str());
    return nullptr;
  }
  if (result && result->type) {
    result->origin = file();
    if (result->type->kind == CXX_FUNCTION && result->type->data)
      if (CxxFunctionDetails* d = result->type->function_data()->details) {
        d->has_body = 1;
        d->body_text = body;
      }
  }
  return result;
}

// --- Enumerations. ---

CxxTypeDesc* cppana_enum_type(const char* name, CxxEnumerator* first, int32_t scope_kind,
                              CxxTypeDesc* scope)
{
  int count = 0;
  CxxEnumerator* last = nullptr;
  for (CxxEnumerator* e = first; e; e = e->next) {
    ++count;
    last = e;
  }
  CxxTypeDesc* t =
    cxx_type_new(CXX_ENUM, cxx_enum_data_new(name, count, first, last), scope_kind, scope);
  CxxSymbolEntry* e = enter(cxx_decl_new(nullptr, t, scope_kind, scope, file()));
  return e && e->decl && e->decl->type ? e->decl->type : t;
}

// --- Classes, unions and namespaces. ---

namespace {
// The class last declared in the enclosing namespace because a class named it.
CxxTypeDesc* g_outer_reference;
}  // namespace

bool cppana_forget_outer_reference(CxxTypeDesc* type)
{
  if (!type || type != g_outer_reference)
    return false;
  g_outer_reference = nullptr;
  const CxxScopeRef scope{type->scope_kind ? 1 : 0, type->scope};
  CxxSymbolEntry* e = cxx_lookup_tag(cxx_tag_name(type), table(), type->kind, &scope);
  if (!e || e->decl->type != type)
    return false;
  int d1 = 0, d2 = 0;
  cxx_name_hash(cxx_tag_name(type), &d1, &d2);
  e->decl->type = nullptr;
  cxx_symtab_unlink_entry(&e, table(), CXX_FAMILY_TAGS, d1, d2);
  return true;
}

CxxTypeDesc* cppana_class_type(int key, const char* name, CxxBaseNode* bases, CxxMemberNode* members,
                               int mode)
{
  CxxTypeDesc* prov = cxx_scope_class();
  if (name && !members && !bases) {
    const CxxScopeRef scope{prov && prov->scope_kind ? 1 : 0, prov ? prov->scope : nullptr};
    CxxSymbolEntry* e = cxx_lookup_tag(name, table(), key == 2 ? CXX_UNION : CXX_CLASS, &scope);
    if (e && e->decl && e->decl->type && e->decl->type != prov) {
      cxx_scope_discard_class();
      return e->decl->type;
    }
    if (CxxTypeDesc* open = cxx_scope_find_by_name(name, 0)) {
      if (open != prov)
        cxx_scope_discard_class();
      return open;
    }
  }
  if (!prov)
    return nullptr;
  if (key == 2) {
    if (bases) {
      cxx_report(3, "SYNTAXERR", "<union>::<type>");
      return nullptr;
    }
    CxxUnionData* into = prov->kind == CXX_UNION ? prov->union_data() : nullptr;
    prov->kind = CXX_UNION;
    prov->data = cxx_union_data_new(into, name, members);
  } else {
    CxxClassData* into = prov->kind == CXX_CLASS ? prov->class_data() : nullptr;
    prov->kind = CXX_CLASS;
    prov->data = cxx_class_data_new(into, name, members, bases, key);
  }
  int32_t sk = prov->scope_kind ? 1 : 0;
  CxxTypeDesc* sc = prov->scope;
  if (cxx_scope_outer_specifiers() & CXX_FLAG_FRIEND) {
    // A class first named by a friend declaration belongs to the scope
    // around the class that names it.
    CxxTypeDesc* around = sc;
    sk = around && around->scope_kind ? 1 : 0;
    sc = around ? around->scope : nullptr;
    if (sc && sc->kind == CXX_TEMPLATE) {
      sk = 0;
      sc = nullptr;
    }
    if (!sc)
      sk = 0;
  } else if (mode == 1 || mode == 2) {
    sk = 0;
    sc = nullptr;
  } else if (name && !members && !bases) {
    // A class only named (struct X *p;) inside a class names a class of the
    // enclosing namespace, as in C and C++; a member declaration made of
    // nothing else declares a nested class of its own.
    while (sc && (sc->kind == CXX_UNION || (sc->kind == CXX_CLASS && sc->data &&
                                             sc->class_data()->class_key != 3))) {
      sk = sc->scope_kind ? 1 : 0;
      sc = sc->scope;
    }
    if (!sc)
      sk = 0;
  }
  const bool outer_reference = mode == 0 && name && !members && !bases && prov->scope != sc;
  prov->scope_kind = sk;
  prov->scope = sc;
  CxxSymbolEntry* e = enter(cxx_decl_new(nullptr, prov, sk, sc, file()));
  if (outer_reference && e && e->decl && e->decl->type == prov)
    g_outer_reference = prov;
  return e && e->decl && e->decl->type ? e->decl->type : prov;
}

// --- Templates. ---

void cppana_class_template(CxxParamNode* params, int is_struct, const char* name, const char* body,
                           int line)
{
  if (!name || !*name) {
    cxx_report(3, "TEMPLADEC", "");
    return;
  }
  CxxTypeDesc* tpl = cxx_scope_class();
  if (!tpl)
    return;
  CxxParamNode* last = params;
  while (last && last->next)
    last = last->next;
  const char* f = cxx_context_file();
  tpl->kind = CXX_TEMPLATE;
  tpl->data = cxx_template_data_new(name, params, last, is_struct, body,
                                    f && *f ? strid_get(f) : nullptr, line, nullptr);
  enter(cxx_decl_new(nullptr, tpl, 0, nullptr, file()));
}

namespace {

// The first part of the composition that holds the function declarator of a tree.
CxxTplItem* declarator_head(CxxTplItem* tree)
{
  CxxTplItem* list = cxx_tpl_item_function(tree);
  if (!list || !list->outer || list->outer->kind != CXX_TPL_COMPOSE)
    return nullptr;
  CxxTplItem* head = list->outer->next;
  return head == list ? nullptr : head;
}

const char* plain_function_name(CxxTplItem* head)
{
  if (!head || !head->text)
    return nullptr;
  if (head->kind == CXX_TPL_NAME)
    return head->text;
  if (head->kind == CXX_TPL_TYPE_NAME && is_function_template(head->type))
    return head->text;
  return nullptr;
}

// The class template a qualified member definition belongs to.
CxxTypeDesc* owning_class_template(CxxTplItem* head)
{
  for (int guard = 0; head && guard < 1000; ++guard) {
    if (head->kind == CXX_TPL_ID) {
      CxxTplItem* name = head->next;
      CxxTypeDesc* t = name ? name->type : nullptr;
      return t && t->kind == CXX_TEMPLATE && t->data && !t->template_data()->declaration ? t
                                                                                          : nullptr;
    }
    if (head->kind == CXX_TPL_QUALIFY || head->kind == CXX_TPL_COMPOSE)
      head = head->next;
    else if (head->kind == CXX_TPL_TILDE || head->kind == CXX_TPL_STAR || head->kind == CXX_TPL_AMP)
      head = head->next;
    else
      return nullptr;
  }
  return nullptr;
}

void append_tpl_list(CxxTplListNode*& first, CxxTplListNode*& last, CxxTplItem* tree)
{
  auto* n = new CxxTplListNode{tree, nullptr};
  if (last)
    last->next = n;
  else
    first = n;
  last = n;
}

CxxTypeDesc* register_function_template(CxxTypeDesc* tpl, CxxParamNode* params, CxxTplItem* tree,
                                        const char* name, int defined)
{
  CxxParamNode* last = params;
  while (last && last->next)
    last = last->next;
  const char* f = cxx_context_file();
  tpl->kind = CXX_TEMPLATE;
  tpl->data = cxx_template_data_new(name, params, last, 0, nullptr, f && *f ? strid_get(f) : nullptr,
                                    cxx_context_line(), tree);
  tpl->template_data()->defined = defined;
  CxxSymbolEntry* e = enter(cxx_decl_new(nullptr, tpl, 0, nullptr, file()));
  return e && e->decl ? e->decl->type : tpl;
}

}  // namespace

CxxTypeDesc* cppana_function_template(CxxParamNode* params, CxxTplItem* tree, CxxTypeDesc* tpl)
{
  CxxTplItem* head = declarator_head(tree);
  const char* name = plain_function_name(head);
  if (!name) {
    cxx_report(3, "TEMPLADEC", "");
    cxx_tpl_item_free(&tree);
    cxx_template_args_free(&params);
    cppana_drop_template(tpl);
    return nullptr;
  }
  if (cxx_find_function_template(name, tree, table())) {
    cxx_tpl_item_free(&tree);
    cxx_template_args_free(&params);
    cppana_drop_template(tpl);
    return nullptr;
  }
  if (!tpl || (tpl->kind != CXX_TEMPLATE))
    return nullptr;
  return register_function_template(tpl, params, tree, name, 0);
}

void cppana_function_template_definition(CxxTypeDesc* tpl, CxxParamNode* params, CxxTplItem* tree,
                                         const char* body)
{
  (void)body;
  CxxTplItem* head = declarator_head(tree);
  const char* name = plain_function_name(head);
  if (params && tree && name) {
    if (CxxSymbolEntry* e = cxx_find_function_template(name, tree, table())) {
      e->decl->type->template_data()->defined = 1;
      cxx_tpl_item_free(&tree);
      cxx_template_args_free(&params);
      cppana_drop_template(tpl);
      return;
    }
    if (tpl && tpl->kind == CXX_TEMPLATE) {
      register_function_template(tpl, params, tree, name, 1);
      return;
    }
  }
  if (tree && head && head->kind == CXX_TPL_QUALIFY) {
    if (CxxTypeDesc* owner = owning_class_template(head)) {
      CxxTemplateData* d = owner->template_data();
      append_tpl_list(d->spec_list_a, d->spec_list_a_last, tree);
      tree = nullptr;
    }
  }
  cxx_tpl_item_free(&tree);
  cxx_template_args_free(&params);
  cppana_drop_template(tpl);
}

void cppana_template_static_member(CxxTplItem* tree, CxxTplItem* second)
{
  CxxTplItem* p = tree;
  CxxTypeDesc* owner = nullptr;
  for (int guard = 0; p && guard < 1000 && !owner; ++guard) {
    switch (p->kind) {
    case CXX_TPL_COMPOSE: {
      CxxTplItem* first = p->next;
      CxxTplItem* second_part = first ? first->inner : nullptr;
      p = second_part && second_part->kind != CXX_TPL_BOUND ? second_part : first;
      break;
    }
    case CXX_TPL_STAR:
    case CXX_TPL_AMP:
    case CXX_TPL_QUALIFY: p = p->next; break;
    case CXX_TPL_ID: owner = owning_class_template(p); p = nullptr; break;
    default: p = nullptr; break;
    }
  }
  if (owner) {
    CxxTemplateData* d = owner->template_data();
    append_tpl_list(d->spec_list_b, d->spec_list_b_last, tree);
    tree = nullptr;
  }
  cxx_tpl_item_free(&second);
  cxx_tpl_item_free(&tree);
}

CxxTypeDesc* cppana_class_instance(int key, const char* template_name, CxxTypeDesc* tpl,
                                   CxxParamNode* args)
{
  if (!template_name || !tpl || !args)
    return nullptr;
  const char* instance = cxx_instance_name(template_name, args);
  const CxxScopeRef file_scope{0, nullptr};
  if (CxxSymbolEntry* e = cxx_lookup_tag(instance, table(), CXX_CLASS, &file_scope)) {
    cxx_scope_discard_class();
    return e->decl->type;
  }
  CxxTypeDesc* cls = cppana_class_type(key, instance, nullptr, nullptr, 1);
  if (cls)
    cls->origin = tpl;
  cppana_instantiate_class_template(tpl, key, instance, args);
  if (CxxSymbolEntry* e = cxx_lookup_tag(cxx_instance_name(template_name, args), table(), CXX_CLASS,
                                         &file_scope)) {
    CxxTypeDesc* t = e->decl->type;
    if (t && t->kind == CXX_CLASS && t->data) {
      t->class_data()->template_relation = 1;
      if (!t->class_data()->first_template_param)
        t->class_data()->first_template_param = args;
    }
  }
  return cls;
}

void cppana_instantiate_class_template(CxxTypeDesc* tpl, int is_struct, const char* instance,
                                       CxxParamNode* args)
{
  if (!tpl || tpl->kind != CXX_TEMPLATE || !tpl->data || !tpl->template_data()->name ||
      !tpl->template_data()->body_text)
    return;
  if (cxx_analysis_depth() >= CXX_INSTANTIATION_DEPTH_LIMIT) {
    // A template that names itself with ever other arguments would nest without end.
    cxx_report(3, "TEMINSINC", instance);
    return;
  }
  CxxTemplateData* d = tpl->template_data();
  std::string text = is_struct ? "struct " : "class ";
  text += instance ? instance : "";
  const size_t head = text.size();
  text += d->body_text;
  text += ";";
  const char* outer_file = cxx_context_file();
  const int outer_line = cxx_context_line();
  const std::string outer_name = outer_file ? outer_file : "";
  const int stub = cxx_analysis_stub_flag();
  const int directions = cxx_analysis_direction_flag();
  CxxSymbolTable* t = table();
  CxxClassNameNode* classes = cxx_collect_arg_classes(args);
  cxx_analysis_push_state();
  if (cxx_bind_template_args(strid_get(instance), d->first_param, args, classes, outer_name.c_str(),
                             outer_line)) {
    // An empty argument list "<>" in the body stands for the defaults; the
    // instance name in front (which may hold one) is left as it is.
    for (size_t i = head; i < text.size(); ++i) {
      if (text[i] != '<')
        continue;
      size_t j = i + 1;
      while (j < text.size() && (text[j] == ' ' || text[j] == '\t' || text[j] == '\n' || text[j] == '\r'))
        ++j;
      if (j < text.size() && text[j] == '>') {
        text[i] = ' ';
        text[j] = ' ';
      }
    }
    cxx_lexer_set_input(text.c_str());
    cxx_scope_push(0, 0, nullptr, nullptr, 0);
    cxx_analysis_begin(t, d->decl_file ? d->decl_file : "", d->decl_line, stub, directions);
    cppana_parse();
    cxx_analysis_end();
    cxx_bindings_free();
    while (cxx_scope_any())
      cxx_scope_pop();
  }
  cxx_frame_classes_free();
  cxx_analysis_pop_state();
}

void cppana_function_instance(CxxTypeDesc* spec, CxxDecl* decl)
{
  if (!decl || !decl->type || decl->type->kind != CXX_FUNCTION)
    return;
  const CxxScopeRef file_scope{0, nullptr};
  CxxSymbolEntry* te = cxx_lookup_tag(decl->name, table(), CXX_TEMPLATE, &file_scope);
  if (!te || !is_function_template(te->decl->type)) {
    cxx_report(3, "TEMINSINC", decl->name);
    return;
  }
  CxxTypeDesc* fn = decl->type;
  decl->type = compose(spec, fn);
  const CxxScopeRef scope{decl->scope_kind, decl->scope};
  CxxDecl* found = cxx_find_method(decl->name, table(), decl->type, &scope,
                                   cxx_analysis_direction_flag());
  if (!found) {
    fn->origin = te->decl->type;
    CxxSymbolEntry* e = enter(decl);
    if (e && cxx_recording())
      cxx_record_decl(e->decl);
    return;
  }
  if (cxx_recording())
    cxx_record_decl_mark(found);
}

// --- Friends. ---

namespace {

bool nested_class_member(const CxxMemberNode* m, const CxxTypeDesc* cls)
{
  const CxxTypeDesc* t = m->decl ? m->decl->type : nullptr;
  return t && (t->kind == CXX_CLASS || t->kind == CXX_UNION) && t->scope_kind == 1 && t->scope == cls &&
         t != cls;
}

CxxMemberNode* members_of(const CxxTypeDesc* t)
{
  if (!t || !t->data)
    return nullptr;
  return t->kind == CXX_CLASS ? t->class_data()->first_member
         : t->kind == CXX_UNION ? t->union_data()->first_member
                                : nullptr;
}

void friends_of(CxxTypeDesc* cls, int depth)
{
  if (depth > 100)
    return;
  for (CxxMemberNode* m = members_of(cls); m; m = m->next) {
    CxxDecl* d = m->decl;
    if (!d)
      continue;
    if ((d->flags & CXX_FLAG_FRIEND) && d->type && d->type->kind == CXX_FUNCTION && d->name) {
      CxxTypeDesc* copy = cxx_type_clone(nullptr, d->type, table(), 0, nullptr, nullptr);
      if (copy) {
        copy->scope_kind = 0;
        copy->scope = nullptr;
      }
      CxxDecl* f = cxx_decl_new(d->name, copy, 0, nullptr, file());
      f->flags = d->flags & ~CXX_FLAG_FRIEND;
      CxxClassData* cd = cls->kind == CXX_CLASS ? cls->class_data() : nullptr;
      CxxTypeDesc* origin = nullptr;
      if (cd && (cd->template_relation == 1 || cd->template_relation == 2) && cls->origin &&
          cls->origin->kind == CXX_TEMPLATE) {
        CxxTypeDesc* tpl = cxx_type_new(CXX_TEMPLATE, nullptr, 0, nullptr);
        CxxParamNode* bindings = nullptr;
        CxxTplItem* tree = nullptr;
        if (cxx_friend_template_signature(d->name, d->type, &bindings, &tree, tpl, cxx_context_file(),
                                          cxx_context_line()))
          origin = cppana_function_template(bindings, tree, tpl);
        else
          delete tpl;
      }
      CxxSymbolEntry* e = enter(f);
      if (origin && e && e->decl && e->decl->type)
        e->decl->type->origin = origin;
    } else if (nested_class_member(m, cls)) {
      friends_of(d->type, depth + 1);
    }
  }
}

bool declared_only_instance(const CxxTypeDesc* t)
{
  return t && t->kind == CXX_CLASS && t->data && t->origin && t->origin->kind == CXX_TEMPLATE &&
         t->origin->data && t->class_data()->name && !t->class_data()->first_member &&
         !t->class_data()->first_base && t->class_data()->first_template_param;
}

void instantiate_declared(CxxTypeDesc* t)
{
  if (cxx_binding_frame_find(t->class_data()->name))
    return;
  cppana_instantiate_class_template(t->origin, t->origin->template_data()->is_struct,
                                    t->class_data()->name, t->class_data()->first_template_param);
}

void friend_instances_of(CxxTypeDesc* cls, int depth)
{
  if (depth > 100)
    return;
  for (CxxMemberNode* m = members_of(cls); m; m = m->next) {
    CxxDecl* d = m->decl;
    if (!d || !d->type)
      continue;
    if ((d->flags & CXX_FLAG_FRIEND) && d->type->kind == CXX_FUNCTION && d->type->data) {
      CxxTypeDesc* r = cxx_type_resolve_typedefs(d->type->function_data()->return_type);
      if (declared_only_instance(r))
        instantiate_declared(r);
    } else if (nested_class_member(m, cls)) {
      friend_instances_of(d->type, depth + 1);
    } else if ((d->flags & CXX_FLAG_FRIEND) && declared_only_instance(d->type)) {
      CxxTypeDesc* t = d->type;
      instantiate_declared(t);
      const CxxScopeRef file_scope{0, nullptr};
      if (CxxSymbolEntry* e = cxx_lookup_tag(t->class_data()->name, table(), CXX_CLASS, &file_scope))
        if (e->decl->type && e->decl->type->data)
          e->decl->type->class_data()->template_relation = 1;
    }
  }
}

}  // namespace

void cppana_class_friends(CxxTypeDesc* cls, const char*, int)
{
  friends_of(cls, 0);
}

void cppana_friend_instances(CxxTypeDesc* cls, const char*, int)
{
  friend_instances_of(cls, 0);
}
