// Symbol tables: buckets, entering with the redefinition rules, lookup of
// names, tags, type names and enumerators, removal, recorded declarations.
#include "analysis/cxx/cxxsymtab.h"

#include "analysis/cxx/cerror.h"
#include "analysis/cxx/cxxtpl.h"
#include "foundation/ribbon.h"

#include <QString>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

struct SymtabState {
  CxxSymbolTable* current = nullptr;
  const char* record_origin = nullptr;
  int first_match = 0;
  int recording = 0;
  int directions = 0;
  std::vector<CxxDecl*> recorded;
  std::string unit_name;
};

SymtabState& state()
{
  static SymtabState s;
  return s;
}

CxxBucket* family_buckets(CxxSymbolTable* t, int family)
{
  return family == CXX_FAMILY_NAMES ? t->names : family == CXX_FAMILY_TAGS ? t->tags : t->enumerators;
}

const char* entry_key(const CxxSymbolEntry* e, int family)
{
  if (!e->decl)
    return nullptr;
  return family == CXX_FAMILY_TAGS ? cxx_tag_name(e->decl->type) : e->decl->name;
}

const CxxTypeDesc* scope_key(const CxxDecl* d)
{
  return d && d->scope_kind ? d->scope : nullptr;
}

void erase_from(std::vector<CxxSymbolEntry*>& v, CxxSymbolEntry* e)
{
  v.erase(std::remove(v.begin(), v.end(), e), v.end());
}

void append(CxxSymbolTable* t, int family, CxxSymbolEntry* e, bool definition)
{
  const char* key = entry_key(e, family);
  const int b = key ? cxx_bucket_of(key) : 0;
  CxxBucket& bucket = family_buckets(t, family)[b];
  e->prev = bucket.tail;
  e->next = nullptr;
  if (bucket.tail)
    bucket.tail->next = e;
  else
    bucket.head = e;
  bucket.tail = e;
  ++t->next_seq;
  if (definition)
    e->def_order = t->next_seq;
  else
    e->decl_order = t->next_seq;
  e->index_key = key;
  e->ordinal = ++t->next_ordinal;
  e->index_scope = scope_key(e->decl);
  if (family == CXX_FAMILY_TAGS && e->decl && e->decl->type) {
    CxxTypeDesc* type = e->decl->type;
    e->type_scope = type->scope_kind ? type->scope : nullptr;
    t->tags_by_scope[e->type_scope].push_back(e);
  }
  if (key) {
    CxxNameIndex& idx = t->index[family][key];
    idx.all.push_back(e);
    idx.by_scope[e->index_scope].push_back(e);
    if (family == CXX_FAMILY_TAGS)
      idx.by_type_scope[e->type_scope].push_back(e);
  }
}

void ungroup(std::unordered_map<const CxxTypeDesc*, std::vector<CxxSymbolEntry*>>& groups,
             const CxxTypeDesc* key, CxxSymbolEntry* e)
{
  auto g = groups.find(key);
  if (g == groups.end())
    return;
  erase_from(g->second, e);
  if (g->second.empty())
    groups.erase(g);
}

void unlink(CxxSymbolTable* t, int family, CxxSymbolEntry* e)
{
  const int b = e->index_key ? cxx_bucket_of(e->index_key) : 0;
  CxxBucket& bucket = family_buckets(t, family)[b];
  if (e->prev)
    e->prev->next = e->next;
  else if (bucket.head == e)
    bucket.head = e->next;
  if (e->next)
    e->next->prev = e->prev;
  else if (bucket.tail == e)
    bucket.tail = e->prev;
  e->next = e->prev = nullptr;
  if (e->index_key) {
    auto it = t->index[family].find(e->index_key);
    if (it != t->index[family].end()) {
      erase_from(it->second.all, e);
      ungroup(it->second.by_scope, e->index_scope, e);
      ungroup(it->second.by_type_scope, e->type_scope, e);
      if (it->second.all.empty())
        t->index[family].erase(it);
    }
  }
  if (family == CXX_FAMILY_TAGS)
    ungroup(t->tags_by_scope, e->type_scope, e);
}

const CxxNameIndex* name_index(CxxSymbolTable* t, int family, const char* name)
{
  if (!t || !name)
    return nullptr;
  const char* key = strid_find(name);
  if (!key)
    return nullptr;
  auto it = t->index[family].find(key);
  return it == t->index[family].end() ? nullptr : &it->second;
}

// The entries of `name` in one family, in bucket order.
const std::vector<CxxSymbolEntry*>* entries_of(CxxSymbolTable* t, int family, const char* name)
{
  const CxxNameIndex* idx = name_index(t, family, name);
  return idx ? &idx->all : nullptr;
}

// The groups of a name's entries whose declarations may be visible from
// `scope`: those of the scope itself and of the namespaces its
// using-directives name (the file's, for file scope).
void visible_groups(const CxxNameIndex& idx, const CxxScopeRef* scope,
                    std::vector<const std::vector<CxxSymbolEntry*>*>& out)
{
  std::vector<const CxxTypeDesc*> keys;
  auto add = [&](const CxxTypeDesc* key) {
    if (std::find(keys.begin(), keys.end(), key) != keys.end())
      return;
    keys.push_back(key);
    auto g = idx.by_scope.find(key);
    if (g != idx.by_scope.end())
      out.push_back(&g->second);
  };
  const bool file_scope = !scope || scope->kind == 0;
  add(file_scope ? nullptr : scope->scope);
  const CxxUsingDirective* u = file_scope ? cxx_global_using_directives()
                               : scope->scope ? scope->scope->using_directives
                                              : nullptr;
  for (; u; u = u->next) {
    int guard = 0;
    for (const CxxTypeDesc* ns = u->ns; ns && ++guard < 100000; ns = ns->same_namespace_next)
      add(ns);
  }
}

// The first (or last) entry of `name` visible from `scope` that `accept` takes.
template <class Accept>
CxxSymbolEntry* visible_entry(CxxSymbolTable* t, int family, const char* name,
                              const CxxScopeRef* scope, bool last, Accept accept)
{
  const CxxNameIndex* idx = name_index(t, family, name);
  if (!idx)
    return nullptr;
  std::vector<const std::vector<CxxSymbolEntry*>*> groups;
  visible_groups(*idx, scope, groups);
  CxxSymbolEntry* best = nullptr;
  for (const auto* g : groups)
    for (CxxSymbolEntry* e : *g) {
      if (best && (last ? e->ordinal < best->ordinal : e->ordinal > best->ordinal))
        continue;
      if (accept(e) && cxx_decl_visible(e, scope))
        best = e;
    }
  return best;
}

bool same_scope(const CxxDecl* a, const CxxDecl* b)
{
  if (a->scope_kind == 0 && b->scope_kind == 0)
    return true;
  return a->scope_kind == 1 && b->scope_kind == 1 && a->scope == b->scope;
}

CxxScopeRef enclosing_of(const CxxTypeDesc* d)
{
  if (!d)
    return {0, nullptr};
  return {d->scope_kind ? 1 : 0, d->scope};
}

void warn(const char* code, const char* name, const char* file, int line)
{
  const QString arg = QString::fromUtf8(name ? name : "");
  cxx_emit_message(3, code, &arg, file ? file : "", line);
}

void release_new(CxxSymbolEntry* entry, CxxSymbolTable*)
{
  if (entry->decl) {
    cval_free(&entry->decl->value);
    delete entry->decl;
  }
  delete entry;
}

bool is_typedef_name(const CxxDecl* d)
{
  return d && d->type && d->type->kind == CXX_TYPEDEF && d->type->data &&
         d->type->typedef_data()->name == d->name;
}

CxxTypeDesc* final_target(CxxTypeDesc* t)
{
  int guard = 0;
  while (t && t->kind == CXX_TYPEDEF && t->data && ++guard < 1000)
    t = t->typedef_data()->target;
  return t;
}

bool has_members(const CxxTypeDesc* t)
{
  if (!t || !t->data)
    return false;
  if (t->kind == CXX_UNION)
    return t->union_data()->first_member != nullptr;
  if (t->kind == CXX_CLASS)
    return t->class_data()->first_member || t->class_data()->first_inherited;
  return false;
}

bool enum_has_enumerators(const CxxTypeDesc* t)
{
  return t && t->data && t->enum_data()->first;
}

}  // namespace

// --- Module state. ---

CxxSymbolTable* cxx_symtab_current()
{
  return state().current;
}

void cxx_symtab_set_current(CxxSymbolTable* table)
{
  state().current = table;
}

const char* cxx_record_origin()
{
  return state().record_origin;
}

void cxx_set_record_origin(const char* origin)
{
  state().record_origin = origin ? strid_get(origin) : nullptr;
}

int cxx_recording()
{
  return state().recording;
}

void cxx_set_recording(int on)
{
  state().recording = on;
}

int cxx_first_match()
{
  return state().first_match;
}

void cxx_set_first_match(int on)
{
  state().first_match = on;
}

const char* cxx_unit_name()
{
  return strid_get(state().unit_name.c_str());
}

void cxx_symtab_set_directions(int directions)
{
  state().directions = directions;
}

int cxx_bucket_of(const char* name)
{
  int d1 = 0, d2 = 0;
  cxx_name_hash(name, &d1, &d2);
  return d1 * 10 + d2;
}

int cxx_name_sum_hash(const char* name)
{
  int sum = 0;
  for (const char* p = name ? name : ""; *p; ++p)
    sum = (sum + static_cast<signed char>(*p)) % 100;
  return sum < 0 ? sum + 100 : sum;
}

// --- Table operations. ---

void cxx_symtab_reset(CxxSymbolTable* table, const char* unit_name)
{
  state().unit_name = unit_name ? unit_name : "";
  if (!table)
    return;
  table->next_seq = 0;
  for (int i = 0; i < CXX_BUCKETS; ++i) {
    table->function_scopes[i] = nullptr;
    table->names[i] = {};
    table->tags[i] = {};
    table->enumerators[i] = {};
  }
  for (auto& m : table->index)
    m.clear();
  table->tags_by_scope.clear();
  table->next_ordinal = 0;
  table->function_index.clear();
}

CxxTypeDesc* cxx_symtab_function_slot(const char* name, CxxSymbolTable* table)
{
  if (!table || !name)
    return nullptr;
  if (CxxTypeDesc* found = cxx_symtab_find(name, table))
    return found;
  auto* n = new CxxFunctionScope{name, cxx_type_new(CXX_FUNCTION, nullptr, 0, nullptr), nullptr};
  CxxFunctionScope** slot = &table->function_scopes[cxx_name_sum_hash(name)];
  while (*slot)
    slot = &(*slot)->next;
  *slot = n;
  table->function_index[name] = n->scope;
  return n->scope;
}

CxxTypeDesc* cxx_symtab_find(const char* name, CxxSymbolTable* table)
{
  if (!table || !name)
    return nullptr;
  auto it = table->function_index.find(name);
  return it == table->function_index.end() ? nullptr : it->second;
}

CxxSymbolEntry* cxx_enter_declarations(CxxSymbolEntry* first_entry, CxxSymbolTable* table,
                                       const char* file, int line, int forward_ok)
{
  CxxSymbolEntry* result = nullptr;
  bool first = true;
  for (CxxSymbolEntry* e = first_entry; e;) {
    CxxSymbolEntry* next = e->next;
    e->next = e->prev = nullptr;
    CxxSymbolEntry* r = nullptr;
    if (!e->decl) {
      delete e;
    } else if (e->decl->name) {
      r = cxx_enter_symbol(e, table, file, line);
    } else if (!e->decl->type) {
      release_new(e, table);
    } else {
      switch (e->decl->type->kind) {
      case CXX_ENUM: r = cxx_enter_enum(e, table, file, line, forward_ok); break;
      case CXX_UNION:
      case CXX_CLASS: r = cxx_enter_class_tag(e, table, file, line, forward_ok); break;
      case CXX_TEMPLATE: r = cxx_enter_template(e, table, file, line); break;
      default: break;
      }
    }
    if (first)
      result = r;
    first = false;
    e = next;
  }
  return result;
}

CxxSymbolEntry* cxx_enter_symbol(CxxSymbolEntry* entry, CxxSymbolTable* table, const char* file,
                                 int line)
{
  if (!entry || !entry->decl || !table)
    return nullptr;
  CxxDecl* d = entry->decl;
  const char* name = d->name;
  CxxSymbolEntry* result = nullptr;
  const CxxScopeRef scope{d->scope_kind, d->scope};
  if (!table->names[cxx_bucket_of(name)].head) {
    append(table, CXX_FAMILY_NAMES, entry, true);
    result = entry;
  } else if ((d->type && d->type->kind == CXX_FUNCTION) || state().record_origin) {
    CxxDecl* found = cxx_find_method(name, table, d->type, &scope, state().directions);
    // Under mode words a parameter type that merely converts declares
    // another overload, not the same function again.
    if (found && state().directions && d->type && d->type->kind == CXX_FUNCTION &&
        cxx_compare_signatures(found->type, d->type, state().directions) != 0)
      found = nullptr;
    if (found) {
      // A definition that completed the earlier declaration arrives as
      // that declaration itself: its type stays.
      if (found != d) {
        if (found->type != d->type)
          cxx_type_free(&found->type, table, 0, 0, 0);
        found->type = d->type;
        d->type = nullptr;
      }
      entry->decl = found;
      if (state().recording)
        found->recorded = 1;
      return nullptr;
    }
    append(table, CXX_FAMILY_NAMES, entry, true);
    result = entry;
  } else {
    CxxSymbolEntry* existing = cxx_lookup_symbol(name, table, &scope);
    if (existing && same_scope(existing->decl, d)) {
      CxxDecl* x = existing->decl;
      const bool x_extern = x->flags & CXX_FLAG_EXTERN, x_static = x->flags & CXX_FLAG_STATIC;
      const bool n_extern = d->flags & CXX_FLAG_EXTERN, n_static = d->flags & CXX_FLAG_STATIC;
      bool distinct = false;
      if (x_extern && !n_extern && !n_static) {
        if (is_typedef_name(x))
          return entry;
        cxx_type_free(&x->type, table, 0, 0, 0);
        x->type = cxx_type_clone(nullptr, d->type, table, 0, nullptr, nullptr);
        cxx_type_free(&d->type, table, 0, 0, 0);
        x->origin = d->origin;
        x->flags = 0;
      } else if (x_extern && n_static) {
        distinct = true;
      } else if (x_extern && n_extern) {
        cxx_type_free(&d->type, table, 0, 0, 0);
        x->origin = d->origin;
      } else if (x_static) {
        if (x->origin != d->origin)
          distinct = true;
        else
          cxx_type_free(&d->type, table, 0, 0, 0);
      } else if (n_extern) {
        cxx_type_free(&d->type, table, 0, 0, 0);
      } else if (n_static) {
        if (x->origin != d->origin) {
          distinct = true;
        } else {
          warn("REDEFSYMB", name, file, line);
          cxx_type_free(&d->type, table, 0, 0, 0);
        }
      } else if (is_typedef_name(x)) {
        const bool same = is_typedef_name(d) &&
                          cxx_type_compare(final_target(x->type), final_target(d->type)) == 0;
        if (!same) {
          warn("REDEFSYMB", name, file, line);
          cxx_type_free(&x->type, table, 1, 1, 0);
          cxx_type_clone(x->type, d->type, table, 1, nullptr, nullptr);
        }
        d->type = nullptr;
        x->origin = d->origin;
      } else {
        cxx_type_free(&x->type, table, 0, 0, 0);
        x->type = cxx_type_clone(nullptr, d->type, table, 0, nullptr, nullptr);
        cxx_type_free(&d->type, table, 0, 0, 0);
        x->origin = d->origin;
      }
      if (distinct) {
        append(table, CXX_FAMILY_NAMES, entry, true);
        result = entry;
      } else {
        release_new(entry, table);
        result = existing;
      }
    } else {
      append(table, CXX_FAMILY_NAMES, entry, true);
      result = entry;
    }
  }
  if (state().recording && result)
    cxx_record_decl(result->decl);
  return result;
}

CxxSymbolEntry* cxx_enter_class_tag(CxxSymbolEntry* entry, CxxSymbolTable* table, const char* file,
                                    int line, int forward_ok)
{
  (void)file;
  (void)line;
  if (!entry || !entry->decl || !entry->decl->type || !table)
    return nullptr;
  CxxTypeDesc* t = entry->decl->type;
  if (t->kind != CXX_UNION && t->kind != CXX_CLASS)
    return nullptr;
  const bool defined =
    has_members(t) || (t->kind == CXX_CLASS && t->data && t->class_data()->first_base);
  const char* name = cxx_tag_name(t);
  if (!name) {
    append(table, CXX_FAMILY_TAGS, entry, true);
    return entry;
  }
  const CxxScopeRef scope{entry->decl->scope_kind, entry->decl->scope};
  CxxSymbolEntry* existing = cxx_lookup_tag(name, table, t->kind, &scope);
  if (existing && !(same_scope(existing->decl, entry->decl) || (!has_members(t) && !forward_ok)))
    existing = nullptr;
  if (existing && existing->decl->type == t)
    return existing;
  if (!existing) {
    append(table, CXX_FAMILY_TAGS, entry, defined);
    return entry;
  }
  CxxTypeDesc* x = existing->decl->type;
  if (defined) {
    cxx_type_free(&x, table, 1, 1, 0);
    cxx_type_clone(x, t, table, 1, nullptr, nullptr);
    existing->decl->origin = entry->decl->origin;
    existing->def_order = ++table->next_seq;
    release_new(entry, table);
  } else if (!has_members(x)) {
    release_new(entry, table);
  } else {
    cxx_type_free(&t, table, 1, 1, 0);
    release_new(entry, table);
  }
  return existing;
}

CxxSymbolEntry* cxx_enter_enum(CxxSymbolEntry* entry, CxxSymbolTable* table, const char* file,
                               int line, int forward_ok)
{
  if (!entry || !entry->decl || !entry->decl->type || !table)
    return nullptr;
  CxxTypeDesc* t = entry->decl->type;
  if (t->kind != CXX_ENUM)
    return nullptr;
  const char* name = cxx_tag_name(t);
  CxxSymbolEntry* result = nullptr;
  bool enter_enumerators = false;
  if (!name) {
    append(table, CXX_FAMILY_TAGS, entry, true);
    result = entry;
    enter_enumerators = true;
  } else {
    const CxxScopeRef scope{entry->decl->scope_kind, entry->decl->scope};
    CxxSymbolEntry* existing = cxx_lookup_tag(name, table, CXX_ENUM, &scope);
    const bool with = enum_has_enumerators(t);
    if (existing && !((existing->decl->scope_kind == 0 && entry->decl->scope_kind == 0) ||
                      same_scope(existing->decl, entry->decl) || (!with && !forward_ok)))
      existing = nullptr;
    if (existing && existing->decl->type == t)
      return existing;
    if (!existing) {
      append(table, CXX_FAMILY_TAGS, entry, with);
      result = entry;
      enter_enumerators = with;
    } else {
      CxxTypeDesc* x = existing->decl->type;
      if (!with) {
        cxx_type_free(&entry->decl->type, table, 1, 1, 1);
        release_new(entry, table);
        return existing;
      }
      if (enum_has_enumerators(x))
        warn("REDEFSTRU", name, file, line);
      cxx_type_free(&x, table, 1, 1, 0);
      cxx_type_clone(x, t, table, 1, nullptr, nullptr);
      cxx_type_free(&entry->decl->type, table, 1, 1, 1);
      existing->decl->origin = entry->decl->origin;
      existing->def_order = ++table->next_seq;
      release_new(entry, table);
      result = existing;
      enter_enumerators = true;
    }
  }
  if (enter_enumerators) {
    CxxTypeDesc* e = result->decl->type;
    for (CxxEnumerator* n = e->enum_data()->first; n; n = n->next) {
      if (!n->name)
        continue;
      CxxDecl* d = cxx_decl_new(n->name, e, e->scope_kind, e->scope, result->decl->origin);
      append(table, CXX_FAMILY_ENUMERATORS, cxx_entry_new(d, nullptr, nullptr), true);
    }
  }
  return result;
}

CxxSymbolEntry* cxx_enter_template(CxxSymbolEntry* entry, CxxSymbolTable* table, const char* file,
                                   int line)
{
  if (!entry || !entry->decl || !entry->decl->type || !table)
    return nullptr;
  CxxTypeDesc* t = entry->decl->type;
  const char* name = cxx_tag_name(t);
  if (t->kind != CXX_TEMPLATE || !name)
    return nullptr;
  CxxTemplateData* td = t->template_data();
  const bool is_function = td->declaration != nullptr;
  const bool defined = is_function ? td->defined : td->body_text != nullptr;
  const CxxScopeRef scope{entry->decl->scope_kind, entry->decl->scope};
  CxxSymbolEntry* existing = cxx_lookup_tag(name, table, CXX_TEMPLATE, &scope);
  if (existing && existing->decl->type == t)
    return existing;
  if (!existing) {
    append(table, CXX_FAMILY_TAGS, entry, defined);
    return entry;
  }
  CxxTypeDesc* x = existing->decl->type;
  const bool x_function = x->kind == CXX_TEMPLATE && x->data && x->template_data()->declaration;
  if (x->kind == CXX_TEMPLATE && x->data && !x_function && !is_function) {
    if (td->body_text)
      existing->def_order = ++table->next_seq;
    // The parameters of the repeated declaration go with it; its descriptor
    // stays, being the scope of what was read under it.
    cxx_remove_scope_tags(table, 1, t, 1, 1, 1, nullptr);
    cxx_type_free(&entry->decl->type, table, 1, 1, 0);
    release_new(entry, table);
    return existing;
  }
  if (x->kind == CXX_TEMPLATE && x_function && is_function) {
    CxxSymbolEntry* same = cxx_find_function_template(name, td->declaration, table);
    if (same) {
      if (defined) {
        same->decl->type->template_data()->defined = 1;
        same->def_order = ++table->next_seq;
      }
      release_new(entry, table);
      return same;
    }
    append(table, CXX_FAMILY_TAGS, entry, defined);
    return entry;
  }
  warn("REDEFSYMB", name, file, line);
  cxx_type_free(&x, table, 1, 1, 0);
  cxx_type_clone(x, t, table, 1, nullptr, nullptr);
  cxx_type_free(&t, table, 1, 1, 0);
  existing->decl->origin = entry->decl->origin;
  if (defined)
    existing->def_order = ++table->next_seq;
  else
    existing->decl_order = ++table->next_seq;
  release_new(entry, table);
  return existing;
}

// --- Lookup. ---

CxxSymbolEntry* cxx_lookup_symbol(const char* name, CxxSymbolTable* table, const CxxScopeRef* scope)
{
  if (!name_index(table, CXX_FAMILY_NAMES, name))
    return nullptr;
  CxxScopeRef s = scope ? *scope : CxxScopeRef{0, nullptr};
  const CxxScopeRef* sp = scope;
  for (int guard = 0; guard < 1000; ++guard) {
    if (CxxSymbolEntry* found = visible_entry(table, CXX_FAMILY_NAMES, name, sp, !state().first_match,
                                              [](CxxSymbolEntry*) { return true; }))
      return found;
    if (!sp || sp->kind != 1)
      return nullptr;
    s = enclosing_of(sp->scope);
    sp = &s;
  }
  return nullptr;
}

CxxSymbolEntry* cxx_lookup_tag(const char* name, CxxSymbolTable* table, int kind,
                               const CxxScopeRef* scope)
{
  const CxxNameIndex* idx = name_index(table, CXX_FAMILY_TAGS, name);
  if (!idx)
    return nullptr;
  auto candidate = [&](CxxSymbolEntry* e) {
    CxxTypeDesc* t = e->decl ? e->decl->type : nullptr;
    return t && t->kind == kind && cxx_tag_name(t) && std::strcmp(cxx_tag_name(t), name) == 0;
  };
  if (CxxSymbolEntry* e = visible_entry(table, CXX_FAMILY_TAGS, name, scope, false, candidate))
    return e;
  if (!scope || scope->kind != 1)
    return nullptr;
  // Not visible: the scopes around `scope`, inside out, each for a candidate
  // declared exactly there (the most recently met first).
  CxxScopeRef level = enclosing_of(scope->scope);
  for (int guard = 0; guard < 1000; ++guard) {
    auto g = idx->by_type_scope.find(level.kind ? level.scope : nullptr);
    if (g != idx->by_type_scope.end())
      for (auto it = g->second.rbegin(); it != g->second.rend(); ++it) {
        CxxTypeDesc* t = (*it)->decl ? (*it)->decl->type : nullptr;
        if (candidate(*it) && (t->scope_kind ? 1 : 0) == level.kind &&
            (level.kind == 0 || t->scope == level.scope))
          return *it;
      }
    if (level.kind == 0)
      break;
    level = enclosing_of(level.scope);
  }
  return nullptr;
}

CxxSymbolEntry* cxx_lookup_type_name(const char* name, CxxSymbolTable* table,
                                     const CxxScopeRef* scope)
{
  if (!table || !name)
    return nullptr;
  auto five = [&](const CxxScopeRef* s, CxxSymbolEntry* r[5]) {
    r[0] = cxx_lookup_tag(name, table, CXX_CLASS, s);
    r[1] = cxx_lookup_tag(name, table, CXX_TEMPLATE, s);
    r[2] = cxx_lookup_symbol(name, table, s);
    if (r[2] && !is_typedef_name(r[2]->decl))
      r[2] = nullptr;
    r[3] = cxx_lookup_tag(name, table, CXX_ENUM, s);
    r[4] = cxx_lookup_tag(name, table, CXX_UNION, s);
  };
  CxxSymbolEntry* r[5];
  five(scope, r);
  for (CxxSymbolEntry* e : r)
    if (e && cxx_decl_visible(e, scope))
      return e;
  if (scope && scope->scope) {
    CxxScopeRef level = enclosing_of(scope->scope);
    for (int guard = 0; guard < 1000; ++guard) {
      for (CxxSymbolEntry* e : r)
        if (e && (e->decl->scope_kind ? 1 : 0) == level.kind &&
            (level.kind == 0 || e->decl->scope == level.scope))
          return e;
      if (level.kind == 0)
        break;
      level = enclosing_of(level.scope);
    }
  }
  five(nullptr, r);
  for (int i = 0; i < 5; ++i)
    if (r[i] && cxx_decl_visible(r[i], i == 2 ? nullptr : scope))
      return r[i];
  return nullptr;
}

namespace {

CxxEnumerator* lookup_enumerator(const char* name, CxxSymbolTable* table, CxxTypeDesc** out_type,
                                 CxxSymbolEntry** out_entry, const CxxScopeRef* scope, int climb,
                                 int depth)
{
  if (depth > 100)
    return nullptr;
  auto enumerator_of = [&](CxxSymbolEntry* e) -> CxxEnumerator* {
    CxxTypeDesc* t = e->decl ? e->decl->type : nullptr;
    if (!t || t->kind != CXX_ENUM || !t->data)
      return nullptr;
    return cxx_enum_find(t->enum_data(), name);
  };
  if (CxxSymbolEntry* e = visible_entry(table, CXX_FAMILY_ENUMERATORS, name, scope, false,
                                        [&](CxxSymbolEntry* c) { return enumerator_of(c) != nullptr; })) {
    if (out_type)
      *out_type = e->decl->type;
    if (out_entry)
      *out_entry = e;
    return enumerator_of(e);
  }
  if (!scope)
    return nullptr;
  if (climb && scope->scope && scope->scope->kind == CXX_CLASS && scope->scope->data)
    for (CxxBaseNode* b = scope->scope->class_data()->first_base; b; b = b->next) {
      const CxxScopeRef s{1, b->type};
      if (b->type)
        if (CxxEnumerator* n =
              lookup_enumerator(name, table, out_type, out_entry, &s, climb, depth + 1))
          return n;
    }
  if (scope->kind == 1) {
    const CxxScopeRef s = enclosing_of(scope->scope);
    return lookup_enumerator(name, table, out_type, out_entry, &s, climb, depth + 1);
  }
  return nullptr;
}

}  // namespace

CxxEnumerator* cxx_lookup_enumerator(const char* name, CxxSymbolTable* table, CxxTypeDesc** out_type,
                                     CxxSymbolEntry** out_entry, const CxxScopeRef* scope, int climb)
{
  if (!table || !name)
    return nullptr;
  return lookup_enumerator(name, table, out_type, out_entry, scope, climb, 0);
}

// --- Removal. ---

void cxx_symtab_unlink_entry(CxxSymbolEntry** slot, CxxSymbolTable* table, int family, int, int)
{
  if (!slot || !*slot || !table)
    return;
  CxxSymbolEntry* e = *slot;
  unlink(table, family, e);
  if (e->decl) {
    cxx_type_free(&e->decl->type, table, 0, 0, 0);
    cval_free(&e->decl->value);
    delete e->decl;
  }
  delete e;
  *slot = nullptr;
}

void cxx_remove_symbol(const char* name, CxxSymbolTable* table, const CxxScopeRef* scope)
{
  CxxSymbolEntry* e = cxx_lookup_symbol(name, table, scope);
  if (!e)
    return;
  int d1 = 0, d2 = 0;
  cxx_name_hash(name, &d1, &d2);
  cxx_symtab_unlink_entry(&e, table, CXX_FAMILY_NAMES, d1, d2);
}

void cxx_remove_scope_tags(CxxSymbolTable* table, int32_t scope_kind, CxxTypeDesc* scope,
                           int contents, int typedef_contents, int descriptor, CxxTypeDesc* keep)
{
  if (!table)
    return;
  std::vector<CxxSymbolEntry*> doomed;
  auto g = table->tags_by_scope.find(scope_kind ? scope : nullptr);
  if (g != table->tags_by_scope.end())
    for (CxxSymbolEntry* e : g->second) {
      CxxTypeDesc* t = e->decl ? e->decl->type : nullptr;
      if (t && t != keep && t->scope_kind == scope_kind && t->scope == scope)
        doomed.push_back(e);
    }
  std::sort(doomed.begin(), doomed.end(),
            [](const CxxSymbolEntry* a, const CxxSymbolEntry* b) { return a->ordinal < b->ordinal; });
  for (CxxSymbolEntry* e : doomed) {
    unlink(table, CXX_FAMILY_TAGS, e);
    cxx_type_detach_shared(&e->decl->type, e->decl->name, 0);
    cxx_type_free(&e->decl->type, table, contents, typedef_contents, descriptor);
    cval_free(&e->decl->value);
    delete e->decl;
    delete e;
  }
}

// --- Recorded declarations. ---

void cxx_record_decl(CxxDecl* decl)
{
  SymtabState& s = state();
  if (!s.recording || !decl)
    return;
  for (CxxDecl* d : s.recorded) {
    if (d == decl)
      return;
    if (d->name == decl->name && same_scope(d, decl) &&
        cxx_compare_signatures(d->type, decl->type, 0) == 0)
      return;
  }
  s.recorded.push_back(decl);
  decl->origin = s.record_origin;
}

void cxx_record_decl_mark(CxxDecl* decl)
{
  if (!state().recording || !decl)
    return;
  cxx_record_decl(decl);
  decl->recorded = 1;
}

void cxx_record_reset()
{
  state().recorded.clear();
  state().record_origin = nullptr;
}

std::vector<CxxDecl*> cxx_recorded_decls()
{
  return state().recorded;
}

// --- Index services. ---

const std::vector<CxxSymbolEntry*>* cxx_symtab_entries_named(CxxSymbolTable* table, int family,
                                                             const char* name)
{
  return entries_of(table, family, name);
}

void cxx_symtab_move_entry(CxxSymbolTable* table, int family, CxxSymbolEntry* entry, int32_t kind,
                           CxxTypeDesc* scope)
{
  if (!table || !entry || !entry->decl)
    return;
  // Regrouped under its new scopes; its place in the bucket is kept.
  const char* key = entry->index_key;
  if (key) {
    CxxNameIndex& idx = table->index[family][key];
    ungroup(idx.by_scope, entry->index_scope, entry);
    if (family == CXX_FAMILY_TAGS)
      ungroup(idx.by_type_scope, entry->type_scope, entry);
  }
  if (family == CXX_FAMILY_TAGS)
    ungroup(table->tags_by_scope, entry->type_scope, entry);
  entry->decl->scope_kind = kind;
  entry->decl->scope = scope;
  entry->index_scope = scope_key(entry->decl);
  if (family == CXX_FAMILY_TAGS && entry->decl->type) {
    CxxTypeDesc* t = entry->decl->type;
    entry->type_scope = t->scope_kind ? t->scope : nullptr;
    table->tags_by_scope[entry->type_scope].push_back(entry);
  }
  if (key) {
    CxxNameIndex& idx = table->index[family][key];
    idx.by_scope[entry->index_scope].push_back(entry);
    if (family == CXX_FAMILY_TAGS)
      idx.by_type_scope[entry->type_scope].push_back(entry);
  }
}
