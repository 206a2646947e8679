// Name hash, deferred-release lists, the declaration scope stack and its
// using lists, template instantiation state, saving around nested analyses.
#include "analysis/cxx/cxxscope.h"

#include "analysis/cxx/cerror.h"
#include "analysis/cxx/cxxglobals.h"
#include "analysis/cxx/cxxsymtab.h"
#include "analysis/cxx/cxxtpl.h"
#include "analysis/cxx/cxxtypetext.h"
#include "foundation/ribbon.h"

#include <QString>

#include <cstring>

namespace {

CxxDeferNode* g_defer[4];
CxxScope* g_top;
CxxUsingDirective* g_using_directives;
CxxUsingDecl* g_using_decls;
CxxTemplateBinding* g_bindings;
CxxBindingFrame* g_newest_frame;
const char* g_current_template;
const char* g_current_instance;
CxxLexContext* g_context;

}  // namespace

// --- Location. ---

CxxLexContext* cxx_current_context()
{
  return g_context;
}

void cxx_set_current_context(CxxLexContext* context)
{
  g_context = context;
}

const char* cxx_context_file()
{
  return g_context ? g_context->source_name.c_str() : "";
}

int cxx_context_line()
{
  return g_context ? g_context->line : 0;
}

void cxx_report(unsigned severity, const char* code, const char* argument)
{
  const QString arg = QString::fromUtf8(argument ? argument : "");
  cxx_emit_message(severity, code, &arg, cxx_context_file(), cxx_context_line());
}

// --- Name hash. ---

void cxx_name_hash(const char* name, int* first, int* second)
{
  int sum = 0, length = 0;
  for (const char* p = name ? name : ""; *p; ++p) {
    sum += static_cast<signed char>(*p);
    ++length;
  }
  int d1 = sum % 10;
  if (d1 < 0)
    d1 += 10;
  if (first)
    *first = d1;
  if (second)
    *second = length % 10;
}

// --- Deferred release. ---

CxxDeferNode* cxx_defer_push(CxxTypeDesc* type, int index)
{
  auto* n = new CxxDeferNode{type, nullptr};
  if (index >= 0 && index <= 3) {
    n->next = g_defer[index];
    g_defer[index] = n;
  }
  return n;
}

void cxx_defer_pop(int index, int free_flag, CxxSymbolTable* table)
{
  if (index < 0 || index > 3 || !g_defer[index])
    return;
  CxxDeferNode* n = g_defer[index];
  g_defer[index] = n->next;
  if (free_flag && n->type && index != 3)
    cxx_type_free(&n->type, table, 0, 0, 0);
  delete n;
}

void cxx_defer_release(int index, CxxSymbolTable* table, int free_flag)
{
  if (index < 0 || index > 3)
    return;
  while (g_defer[index])
    cxx_defer_pop(index, free_flag, table);
}

// --- Scope stack. ---

void cxx_scope_push(int32_t access, int mode, const char* name, CxxTypeDesc* cls, int32_t class_kind)
{
  auto* s = new CxxScope{};
  s->access = access;
  s->name = name;
  s->enclosing = g_top;
  if (mode == 1) {
    s->kind = 1;
    if (g_top)
      s->cls = cxx_type_new(class_kind, nullptr, g_top->kind, g_top->cls);
    else if (name)
      s->cls = cxx_symtab_function_slot(strid_get(name), cxx_symtab_current());
    else
      s->cls = cxx_type_new(class_kind, nullptr, 0, nullptr);
  } else if (mode == 2) {
    s->kind = cls ? 1 : 0;
    s->cls = cls;
  }
  g_top = s;
}

void cxx_scope_pop()
{
  if (!g_top)
    return;
  CxxScope* s = g_top;
  g_top = s->enclosing;
  delete s;
}

int cxx_scope_any()
{
  return g_top ? 1 : 0;
}

CxxScope* cxx_scope_top()
{
  return g_top;
}

void cxx_scope_set_access(int32_t access)
{
  if (g_top)
    g_top->access = access;
}

void cxx_scope_set_name(const char* name)
{
  if (g_top)
    g_top->name = name;
}

void cxx_scope_set_reopened(int32_t flag)
{
  if (g_top)
    g_top->reopened = flag;
}

void cxx_scope_clear_specifiers()
{
  if (g_top)
    g_top->specifiers = 0;
}

void cxx_scope_add_specifier(uint32_t bit)
{
  if (g_top)
    g_top->specifiers |= bit;
}

void cxx_scope_set_members(CxxMemberNode* head)
{
  if (g_top && !g_top->members)
    g_top->members = head;
}

void cxx_scope_set_bases(CxxBaseNode* head)
{
  if (g_top && !g_top->bases)
    g_top->bases = head;
}

void cxx_scope_set_params(CxxParamNode* head)
{
  if (g_top && !g_top->parameters)
    g_top->parameters = head;
}

int32_t cxx_scope_access()
{
  return g_top ? g_top->access : 1;
}

int32_t cxx_scope_kind()
{
  return g_top ? g_top->kind : 0;
}

CxxTypeDesc* cxx_scope_class()
{
  return g_top ? g_top->cls : nullptr;
}

const char* cxx_scope_name()
{
  return g_top ? g_top->name : nullptr;
}

uint32_t cxx_scope_specifiers()
{
  return g_top ? g_top->specifiers : 0;
}

int32_t cxx_scope_reopened()
{
  return g_top ? g_top->reopened : 0;
}

uint32_t cxx_scope_outer_specifiers()
{
  return g_top && g_top->enclosing ? g_top->enclosing->specifiers : 0;
}

int32_t cxx_scope_class_scope_kind()
{
  return g_top && g_top->cls ? g_top->cls->scope_kind : 0;
}

CxxTypeDesc* cxx_scope_class_scope_class()
{
  return g_top && g_top->cls ? g_top->cls->scope : nullptr;
}

int32_t cxx_scope_class_outer_kind()
{
  CxxTypeDesc* s = cxx_scope_class_scope_class();
  return s ? s->scope_kind : 0;
}

CxxTypeDesc* cxx_scope_class_outer_class()
{
  CxxTypeDesc* s = cxx_scope_class_scope_class();
  return s ? s->scope : nullptr;
}

CxxScopeRef cxx_scope_ref()
{
  return {cxx_scope_kind(), cxx_scope_class()};
}

bool cxx_scope_name_of_class(const CxxTypeDesc* cls, const char** name)
{
  if (name)
    *name = nullptr;
  if (!cls)
    return false;
  CxxScope* s = g_top;
  while (s && !(s->kind == 1 && s->cls == cls))
    s = s->enclosing;
  if (!s)
    return false;
  if (name) {
    for (CxxScope* t = s; t; t = t->enclosing)
      if (t->kind == 1 && t->cls == cls && t->name) {
        *name = t->name;
        break;
      }
  }
  return true;
}

CxxMemberNode* cxx_scope_members_of(const CxxTypeDesc* cls)
{
  for (CxxScope* s = g_top; s; s = s->enclosing)
    if (s->kind == 1 && s->cls == cls && s->members)
      return s->members;
  return nullptr;
}

CxxBaseNode* cxx_scope_bases_of(const CxxTypeDesc* cls)
{
  for (CxxScope* s = g_top; s; s = s->enclosing)
    if (s->kind == 1 && s->cls == cls && s->bases)
      return s->bases;
  if (cls && cls->kind == CXX_CLASS && cls->data)
    return cls->class_data()->first_base;
  return nullptr;
}

CxxParamNode* cxx_scope_find_param(const char* name, const char** found)
{
  if (found)
    *found = nullptr;
  if (!g_top || !name)
    return nullptr;
  for (CxxParamNode* p = g_top->parameters; p; p = p->next)
    if (p->decl && p->decl->name && std::strcmp(p->decl->name, name) == 0) {
      if (found)
        *found = p->decl->name;
      return p;
    }
  return nullptr;
}

CxxTypeDesc* cxx_scope_find_by_name(const char* name, int include_top)
{
  if (!name)
    return nullptr;
  for (CxxScope* s = include_top ? g_top : (g_top ? g_top->enclosing : nullptr); s;
       s = s->enclosing)
    if (s->name && std::strcmp(s->name, name) == 0)
      return s->cls;
  return nullptr;
}

CxxTypeDesc* cxx_enclosing_template(const CxxTypeDesc* cls)
{
  CxxScope* s = g_top;
  while (s && !(s->kind == 1 && s->cls == cls && s->name))
    s = s->enclosing;
  if (!s)
    return nullptr;
  const char* name = s->name;
  for (CxxScope* t = s; t; t = t->enclosing)
    if (t->cls && t->cls->kind == CXX_TEMPLATE) {
      if (!t->name)
        t->name = name;
      return t->cls;
    }
  return nullptr;
}

void cxx_scope_discard_class()
{
  if (g_top && g_top->kind == 1 && g_top->cls) {
    // A member declaration cut short by a syntax error leaves its entry on
    // the stack, holding the same class: no entry may keep the freed one.
    CxxTypeDesc* cls = g_top->cls;
    cxx_type_free(&g_top->cls, cxx_symtab_current(), 1, 1, 1);
    for (CxxScope* s = g_top; s; s = s->enclosing)
      if (s->cls == cls)
        s->cls = nullptr;
  }
}

// --- Using directives and declarations. ---

void cxx_add_using_directive(CxxTypeDesc* ns)
{
  if (!ns)
    return;
  auto* u = new CxxUsingDirective{nullptr, ns};
  if (g_top && g_top->cls) {
    u->next = g_top->cls->using_directives;
    g_top->cls->using_directives = u;
  } else {
    u->next = g_using_directives;
    g_using_directives = u;
  }
}

void cxx_add_using_decl(const char* qualified, const char* last_name)
{
  auto* u = new CxxUsingDecl{nullptr, qualified, last_name};
  if (g_top && g_top->cls) {
    u->next = g_top->cls->using_decls;
    g_top->cls->using_decls = u;
  } else {
    u->next = g_using_decls;
    g_using_decls = u;
  }
}

CxxUsingDirective* cxx_global_using_directives()
{
  return g_using_directives;
}

CxxUsingDecl* cxx_global_using_decls()
{
  return g_using_decls;
}

namespace {

bool namespace_chain_holds(const CxxTypeDesc* ns, const CxxTypeDesc* cls)
{
  int guard = 0;
  for (const CxxTypeDesc* t = ns; t && ++guard < 100000; t = t->same_namespace_next)
    if (t == cls)
      return true;
  return false;
}

bool directives_name(const CxxUsingDirective* u, const CxxTypeDesc* cls)
{
  for (; u; u = u->next)
    if (namespace_chain_holds(u->ns, cls))
      return true;
  return false;
}

}  // namespace

bool cxx_decl_visible(const CxxSymbolEntry* entry, const CxxScopeRef* scope)
{
  if (!entry || !entry->decl)
    return false;
  const CxxDecl* d = entry->decl;
  if (!scope || scope->kind == 0) {
    if (d->scope_kind == 0)
      return true;
    return directives_name(g_using_directives, d->scope);
  }
  if (d->scope_kind == 1 && d->scope == scope->scope)
    return true;
  return d->scope_kind == 1 && scope->scope &&
         directives_name(scope->scope->using_directives, d->scope);
}

// --- Template instantiation state. ---

namespace {

const char* param_name(const CxxParamNode* p)
{
  if (!p || !p->decl)
    return nullptr;
  if (p->decl->name)
    return p->decl->name;
  const CxxTypeDesc* t = p->decl->type;
  if (t && t->kind == CXX_CLASS && t->data)
    return t->class_data()->name;
  return nullptr;
}

}  // namespace

bool cxx_bind_template_args(const char* instance, CxxParamNode* parameters, CxxParamNode* arguments,
                            CxxClassNameNode* classes, const char* file, int line)
{
  cxx_bindings_free();
  if (!g_newest_frame)
    g_newest_frame = new CxxBindingFrame{};
  g_newest_frame->classes = classes;
  g_newest_frame->instance = instance;
  const char* blank = strid_get(" ");
  CxxTemplateBinding* last = nullptr;
  CxxParamNode* a = arguments;
  for (CxxParamNode* p = parameters; p; p = p->next, a = a ? a->next : nullptr) {
    auto* b = new CxxTemplateBinding{param_name(p), p, nullptr, 0, nullptr};
    if (a && !(a->decl && a->decl->name == blank)) {
      b->argument = a;
    } else if (p->type) {
      CxxDecl* d = cxx_decl_new(nullptr, cxx_type_clone(nullptr, p->type, cxx_symtab_current(), 0,
                                                        nullptr, nullptr),
                                0, nullptr, nullptr);
      b->argument = cxx_param_node_new(d, nullptr, nullptr);
      b->owned = 1;
    } else if (!(p->decl && p->decl->value)) {
      delete b;
      const QString empty;
      cxx_emit_message(3, "TEMINSINC", &empty, file ? file : "", line);
      cxx_bindings_free();
      return false;
    }
    if (last)
      last->next = b;
    else
      g_bindings = b;
    last = b;
  }
  return true;
}

CxxClassNameNode* cxx_collect_arg_classes(CxxParamNode* arguments)
{
  CxxClassNameNode *head = nullptr, *tail = nullptr;
  for (CxxParamNode* a = arguments; a; a = a->next) {
    CxxTypeDesc* t = a->decl ? a->decl->type : nullptr;
    if (!t)
      continue;
    CxxTypeDesc* taken = nullptr;
    const char* name = nullptr;
    if (t->scope && cxx_scope_name_of_class(t->scope, &name))
      taken = t->scope;
    else if (!t->scope && cxx_scope_name_of_class(t, &name))
      taken = t;
    int guard = 0;
    for (CxxTypeDesc* c = taken; c && ++guard < 1000; c = c->scope) {
      bool present = false;
      for (CxxClassNameNode* n = head; n; n = n->next)
        present = present || n->cls == c;
      if (present)
        continue;
      auto* n = new CxxClassNameNode{c, name, nullptr};
      if (tail)
        tail->next = n;
      else
        head = n;
      tail = n;
    }
  }
  return head;
}

bool cxx_lookup_template_param(const char* name, const char** text, CxxTypeDesc** type)
{
  if (text)
    *text = nullptr;
  if (type)
    *type = nullptr;
  if (!name)
    return false;
  for (CxxTemplateBinding* b = g_bindings; b; b = b->next) {
    if (!b->name || std::strcmp(b->name, name) != 0)
      continue;
    if (b->argument && b->argument->decl) {
      CxxDecl* arg = b->argument->decl;
      if (text)
        *text = arg->name;
      CxxTypeDesc* c = cxx_type_clone(nullptr, arg->type, cxx_symtab_current(), 0, nullptr, nullptr);
      if (c && c->kind != CXX_ENUM && c->kind != CXX_UNION && c->kind != CXX_TYPEDEF &&
          c->kind != CXX_CLASS && c->kind != CXX_TEMPLATE) {
        c->origin = b->parameter && b->parameter->decl ? b->parameter->decl->type : nullptr;
        if (c->scope) {
          c->scope = cxx_scope_class();
          c->scope_kind = c->scope ? 1 : 0;
        }
      }
      if (type)
        *type = c;
      else if (c && c != arg->type)
        cxx_type_free(&c, cxx_symtab_current(), 0, 0, 0);
    } else if (text && b->parameter && b->parameter->decl && b->parameter->decl->value) {
      std::string s;
      cval_to_text(b->parameter->decl->value, s);
      *text = strid_get(s.c_str());
    }
    return true;
  }
  return false;
}

bool cxx_lookup_arg_class_name(const char* name, CxxTypeDesc** cls, const char** found)
{
  if (!name || !cls)
    return false;
  for (CxxBindingFrame* f = g_newest_frame; f; f = f->older)
    for (CxxClassNameNode* n = f->classes; n; n = n->next)
      if (n->name && std::strcmp(n->name, name) == 0 && n->cls && n->cls->scope == *cls) {
        *cls = n->cls;
        if (found)
          *found = n->name;
        return true;
      }
  return false;
}

bool cxx_arg_class_name_of(const CxxTypeDesc* cls, const char** found)
{
  for (CxxBindingFrame* f = g_newest_frame; f; f = f->older)
    for (CxxClassNameNode* n = f->classes; n; n = n->next)
      if (n->cls == cls) {
        if (found)
          *found = n->name;
        return true;
      }
  return false;
}

CxxBindingFrame* cxx_binding_frame_find(const char* instance)
{
  for (CxxBindingFrame* f = g_newest_frame; f; f = f->older)
    if (f->instance && f->instance == instance)
      return f;
  return nullptr;
}

bool cxx_bindings_active()
{
  return g_bindings != nullptr;
}

CxxParamNode* cxx_first_binding_arg()
{
  return g_bindings ? g_bindings->argument : nullptr;
}

void cxx_bindings_free()
{
  while (g_bindings) {
    CxxTemplateBinding* b = g_bindings;
    g_bindings = b->next;
    if (b->owned && b->argument) {
      cxx_decl_free(b->argument->decl, cxx_symtab_current());
      delete b->argument;
    }
    delete b;
  }
}

void cxx_class_names_free(CxxClassNameNode* list)
{
  while (list) {
    CxxClassNameNode* next = list->next;
    delete list;
    list = next;
  }
}

void cxx_frame_classes_free()
{
  if (g_newest_frame) {
    cxx_class_names_free(g_newest_frame->classes);
    g_newest_frame->classes = nullptr;
  }
}

void cxx_set_current_instance(const char* tpl, const char* instance)
{
  g_current_template = tpl;
  g_current_instance = instance;
}

const char* cxx_current_template()
{
  return g_current_template;
}

const char* cxx_current_instance_name()
{
  return g_current_instance;
}

// --- Saving around a nested analysis. ---

CxxSavedState* cxx_state_save()
{
  auto* s = new CxxSavedState{};
  for (int i = 0; i < 4; ++i) {
    s->defer[i] = g_defer[i];
    g_defer[i] = nullptr;
  }
  s->scope_top = g_top;
  s->bindings = g_bindings;
  s->current_template = g_current_template;
  s->current_instance = g_current_instance;
  auto* f = new CxxBindingFrame{nullptr, nullptr, nullptr, g_newest_frame};
  if (g_newest_frame)
    g_newest_frame->newer = f;
  g_newest_frame = f;
  g_top = nullptr;
  g_bindings = nullptr;
  g_current_template = nullptr;
  g_current_instance = nullptr;
  return s;
}

void cxx_state_restore(CxxSavedState* saved)
{
  if (!saved)
    return;
  for (int i = 0; i < 4; ++i) {
    // Whatever the nested analysis left on a list stays on it, before the outer entries.
    if (CxxDeferNode* n = g_defer[i]) {
      while (n->next)
        n = n->next;
      n->next = saved->defer[i];
    } else {
      g_defer[i] = saved->defer[i];
    }
  }
  g_top = saved->scope_top;
  g_bindings = saved->bindings;
  g_current_template = saved->current_template;
  g_current_instance = saved->current_instance;
  if (g_newest_frame) {
    CxxBindingFrame* f = g_newest_frame;
    g_newest_frame = f->older;
    if (g_newest_frame)
      g_newest_frame->newer = nullptr;
    delete f;
  }
  delete saved;
}

// --- Text helpers. ---

namespace {

bool is_space(char c)
{
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

const char* skip(const char* p, const char* stop, int after, int* line, int depth)
{
  if (depth > CXX_SKIP_DEPTH_LIMIT) {
    cxx_report(3, "SYNTAXERR", "brackets nested too deep");
    return nullptr;
  }
  while (p) {
    const char c = *p;
    if (!c)
      return nullptr;
    if (is_space(c)) {
      const char* run = p;
      for (; is_space(*p); ++p) {
        if (*p == '\n') {
          if (std::strchr(stop, '\n'))
            return after ? p : run;
          if (line)
            ++*line;
        }
      }
      continue;
    }
    if (c == '"' || c == '\'') {
      ++p;
      while (*p && *p != c) {
        if (*p == '\\' && p[1])
          ++p;
        ++p;
      }
      if (!*p)
        return nullptr;
      ++p;
      continue;
    }
    if (c == '(' || c == '[' || c == '{' || (c == '<' && std::strchr(stop, '>'))) {
      if (!p[1])
        return nullptr;
      const char closer[2] = {c == '(' ? ')' : c == '[' ? ']' : c == '{' ? '}' : '>', 0};
      const char* q = skip(p + 1, closer, 0, line, depth + 1);
      if (!q)
        return nullptr;
      p = q + 1;
      continue;
    }
    if (std::strchr(")],;>}", c) && std::strchr(stop, c))
      return after ? p + 1 : p;
    ++p;
  }
  return nullptr;
}

bool sticky(char c)
{
  return c == '&' || c == '(' || c == ')' || c == '*' || c == ',' || c == '[' || c == ']';
}

}  // namespace

const char* cxx_skip_balanced(const char* text, const char* stop, int after, int* line)
{
  if (!text || !stop)
    return nullptr;
  return skip(text, stop, after, line, 0);
}

std::string cxx_normalise_blanks(const std::string& text)
{
  std::string out;
  out.reserve(text.size());
  bool pending = false;
  for (char c : text) {
    if (c == ' ' || c == '\t') {
      pending = !out.empty();
      continue;
    }
    if (pending && !sticky(c) && !sticky(out.back()))
      out += ' ';
    pending = false;
    out += c;
  }
  return out;
}

const char* cxx_extract_text(const char** cursor, const char* stop, int after, int* line,
                             const char* prefix, int normalise)
{
  if (!cursor || !*cursor)
    return nullptr;
  const char* start = *cursor;
  const char* end = cxx_skip_balanced(start, stop, after, line);
  *cursor = end;
  if (!end || end == start)
    return nullptr;
  std::string text = prefix ? prefix : "";
  text.append(start, end);
  if (normalise)
    text = cxx_normalise_blanks(text);
  if (text.empty())
    return nullptr;
  return strid_get(text.c_str());
}

int cxx_strpos(const char* text, const char* word)
{
  if (!text || !*text || !word)
    return 0;
  const char* p = std::strstr(text, word);
  return p ? static_cast<int>(p - text) + 1 : 0;
}

int cxx_strrpos(const char* text, const char* word)
{
  if (!text || !*text || !word)
    return 0;
  int found = 0;
  for (const char* p = std::strstr(text, word); p; p = *p ? std::strstr(p + 1, word) : nullptr)
    found = static_cast<int>(p - text) + 1;
  return found;
}

void cxx_squeeze_blanks(const char* source, char* destination)
{
  if (!source || !destination)
    return;
  bool quoted = false;
  const char* s = source;
  char* d = destination;
  while (*s) {
    const char c = *s++;
    if (c == '\\') {
      *d++ = c;
      if (*s)
        *d++ = *s++;
      continue;
    }
    if (c == '"' || c == '\'')
      quoted = !quoted;
    if (c == ' ' && !quoted)
      continue;
    *d++ = c;
  }
  *d = 0;
}

CxxTypeDesc* cxx_frame_class_by_name(const char* name, const char** found)
{
  if (!name)
    return nullptr;
  for (CxxBindingFrame* f = g_newest_frame; f; f = f->older)
    for (CxxClassNameNode* n = f->classes; n; n = n->next)
      if (n->name && std::strcmp(n->name, name) == 0) {
        if (found)
          *found = n->name;
        return n->cls;
      }
  return nullptr;
}
