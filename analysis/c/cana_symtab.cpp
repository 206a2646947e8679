// The C symbol table: bucket chains in listing order, an index by name for
// lookups, and the rules that merge repeated declarations.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "analysis/c/cana_internal.h"
#include "analysis/c/cana_symtab.h"

// A symbol's name and the owner that declares it ("" for the global scope).
struct CanaOwnedName {
  std::string_view name, owner;
  bool operator==(const CanaOwnedName&) const = default;
};
struct CanaOwnedNameHash {
  size_t operator()(const CanaOwnedName& k) const {
    const std::hash<std::string_view> h;
    return h(k.name) * 31 + h(k.owner);
  }
};

// Nodes of each family by name, in chain order.
struct CanaNameIndex {
  std::unordered_map<std::string_view, std::vector<CanaLink*>> families[3];
  // Symbols by name: the first entry of each owner and the last global one,
  // so that a lookup does not walk the locals of every service that
  // declares the name. (One map of pairs: a header's names cost one entry
  // each, not a map each.)
  std::unordered_map<CanaOwnedName, CanaLink*, CanaOwnedNameHash> first_by_owner;
  std::unordered_map<std::string_view, CanaLink*> last_global;
};

namespace {

enum Family { SYMBOLS = 0, TAGS = 1, ENUMERATORS = 2 };

CanaBucket* family_buckets(CanaSymbolTable* t, Family f) {
  return f == SYMBOLS ? t->symbols : f == TAGS ? t->tags : t->enumerators;
}

const char* tag_of(const CanaTypeDesc* t) {
  if (!t || !t->data) return nullptr;
  if (t->kind == CANA_STRUCT || t->kind == CANA_UNION) return t->structData()->tag;
  if (t->kind == CANA_ENUM) return t->enumData()->tag;
  return nullptr;
}

// The name a node is found by in its family.
const char* key_of(const CanaLink* node, Family f) {
  if (!node->decl) return nullptr;
  return f == TAGS ? tag_of(node->decl->type) : node->decl->name;
}

CanaNameIndex& index_of(CanaSymbolTable* t) {
  if (!t->index) t->index = new CanaNameIndex;
  return *t->index;
}

void append(CanaSymbolTable* t, Family f, int bucket, CanaLink* node) {
  CanaBucket& b = family_buckets(t, f)[bucket];
  node->next = nullptr;
  node->prev = b.tail;
  if (b.tail) b.tail->next = node; else b.head = node;
  b.tail = node;
  const char* key = key_of(node, f);
  if (!key) return;
  CanaNameIndex& index = index_of(t);
  index.families[f][key].push_back(node);
  if (f == SYMBOLS) {
    const char* owner = node->decl->owner;
    index.first_by_owner.emplace(CanaOwnedName{key, owner ? owner : ""}, node);
    if (!owner || !*owner) index.last_global[key] = node;
  }
}

// After `node` left the list of its name: the owner's first entry and the
// last global entry found again in what remains.
void reindex_owner(CanaNameIndex& index, std::string_view key, const CanaLink* node,
                   const std::vector<CanaLink*>* remaining) {
  const CanaOwnedName owned{key, node->decl->owner ? node->decl->owner : ""};
  auto first = index.first_by_owner.find(owned);
  if (first != index.first_by_owner.end() && first->second == node) {
    index.first_by_owner.erase(first);
    for (CanaLink* n : remaining ? *remaining : std::vector<CanaLink*>{})
      if (cana_same_owner(n->decl->owner, node->decl->owner)) {
        index.first_by_owner.emplace(owned, n);
        break;
      }
  }
  auto last = index.last_global.find(key);
  if (last != index.last_global.end() && last->second == node) {
    index.last_global.erase(last);
    if (remaining)
      for (auto it = remaining->rbegin(); it != remaining->rend(); ++it)
        if (!(*it)->decl->owner || !*(*it)->decl->owner) {
          index.last_global[key] = *it;
          break;
        }
  }
}

void unlink(CanaSymbolTable* t, Family f, int bucket, CanaLink* node) {
  CanaBucket& b = family_buckets(t, f)[bucket];
  if (node->prev) node->prev->next = node->next; else b.head = node->next;
  if (node->next) node->next->prev = node->prev; else b.tail = node->prev;
  node->next = node->prev = nullptr;
  const char* key = key_of(node, f);
  if (key && t->index) {
    auto& map = t->index->families[f];
    auto it = map.find(key);
    if (it != map.end()) {
      auto& v = it->second;
      for (size_t i = 0; i < v.size(); i++)
        if (v[i] == node) {
          v.erase(v.begin() + static_cast<long>(i));
          break;
        }
      if (f == SYMBOLS) reindex_owner(*t->index, it->first, node, v.empty() ? nullptr : &v);
      if (v.empty()) map.erase(it);
    }
  }
}

const std::vector<CanaLink*>* nodes_named(const CanaSymbolTable* t, Family f, const char* name) {
  if (!t || !t->index || !name) return nullptr;
  auto& map = t->index->families[f];
  auto it = map.find(std::string_view(name));
  return it == map.end() ? nullptr : &it->second;
}

void free_further(CanaDecl* d, CanaSymbolTable* table) {
  for (CanaTypeList* l = d->further; l;) {
    CanaTypeList* n = l->next;
    cana_type_free(&l->type, table, false, false, false);
    delete l;
    l = n;
  }
  d->further = nullptr;
}

// Frees an entry whose type has been moved elsewhere or released.
void free_node(CanaLink* node, CanaSymbolTable* table) {
  if (node->decl) {
    free_further(node->decl, table);
    delete node->decl;
  }
  delete node;
}

void release(CanaTypeDesc** slot, CanaSymbolTable* table) {
  cana_type_free(slot, table, false, false, false);
}

bool is_function(const CanaTypeDesc* t) {
  return t && t->kind == CANA_FUNCTION && t->data;
}

bool both_functions(const CanaDecl* e, const CanaDecl* n) {
  return is_function(e->type) && is_function(n->type);
}

bool skips_to_function(CanaTypeDesc* t) {
  while (t && t->kind == CANA_TYPEDEF) t = t->data ? t->typedefData()->named : nullptr;
  return t && t->kind == CANA_FUNCTION;
}

void merge_function_data(CanaDecl* into, const CanaDecl* from) {
  CanaFunctionData* a = into->type->functionData();
  const CanaFunctionData* b = from->type->functionData();
  a->attributes |= b->attributes;
  if (!a->aux) a->aux = b->aux;
}

bool is_typedef_of(const CanaDecl* d) {
  return d->type && d->type->kind == CANA_TYPEDEF && d->type->data && d->type->typedefData()->name == d->name;
}

}  // namespace

int cana_name_bucket(const char* name) {
  if (!name) return 0;
  unsigned sum = 0;
  size_t len = 0;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(name); *p; p++, len++) sum += *p;
  return static_cast<int>((sum % 10) * 10 + len % 10);
}

CanaDecl* cana_decl_new(const char* name, CanaTypeDesc* type, const char* owner) {
  return new CanaDecl{name, type, owner, 0, cana_current_unit(), nullptr, nullptr};
}

CanaLink* cana_link_new(CanaDecl* decl, CanaLink* next, CanaLink* prev) {
  return new CanaLink{decl, next, prev};
}

void cana_symtab_clear(CanaSymbolTable* table) {
  if (!table) return;
  delete table->index;
  *table = CanaSymbolTable{};
}

// ---------------------------------------------------------------------------
// Lookup.

CanaLink* cana_lookup_symbol(const char* name, const CanaSymbolTable* table, const char* owner) {
  if (!table || !table->index || !name) return nullptr;
  const CanaNameIndex& index = *table->index;
  const std::string_view key(name);
  auto first = index.first_by_owner.find(CanaOwnedName{key, owner ? owner : ""});
  if (first != index.first_by_owner.end()) return first->second;
  auto global = index.last_global.find(key);
  return global == index.last_global.end() ? nullptr : global->second;
}

CanaLink* cana_lookup_tag(const char* name, const CanaSymbolTable* table, int kind) {
  if (kind != CANA_STRUCT && kind != CANA_ENUM && kind != CANA_UNION) return nullptr;
  const auto* nodes = nodes_named(table, TAGS, name);
  if (!nodes) return nullptr;
  for (CanaLink* n : *nodes)
    if (n->decl->type && n->decl->type->kind == kind) return n;
  return nullptr;
}

CanaEnumerator* cana_lookup_enumerator(const char* name, const CanaSymbolTable* table, CanaTypeDesc** enumType) {
  const auto* nodes = nodes_named(table, ENUMERATORS, name);
  if (!nodes || nodes->empty()) return nullptr;
  CanaTypeDesc* t = nodes->front()->decl->type;
  if (enumType) *enumType = t;
  if (!t || t->kind != CANA_ENUM || !t->enumData()) return nullptr;
  for (CanaEnumerator* e = t->enumData()->first; e; e = e->next)
    if (cana_same_text(e->name, name)) return e;
  return nullptr;
}

CanaTypeDesc* cana_declared_type(CanaTypeDesc* type, const CanaSymbolTable* table) {
  if (!type) return nullptr;
  if (type->kind == CANA_STRUCT || type->kind == CANA_UNION || type->kind == CANA_ENUM) {
    const char* tag = tag_of(type);
    if (!tag) return nullptr;
    CanaLink* l = cana_lookup_tag(tag, table, type->kind);
    return l ? l->decl->type : nullptr;
  }
  if (type->kind == CANA_TYPEDEF && type->data) {
    CanaLink* l = cana_lookup_symbol(type->typedefData()->name, table, nullptr);
    return l ? l->decl->type : nullptr;
  }
  return nullptr;
}

// ---------------------------------------------------------------------------
// Insertion.

CanaLink* cana_insert_declarations(CanaLink* node, CanaSymbolTable* table, const char* file, int line) {
  if (!table) return nullptr;
  CanaLink* result = nullptr;
  bool firstNode = true;
  while (node) {
    CanaLink* next = node->next;
    node->next = node->prev = nullptr;
    CanaLink* r = nullptr;
    CanaDecl* d = node->decl;
    if (d && d->name) {
      r = cana_insert_symbol(node, table, file, line);
    } else if (d && d->type && (d->type->kind == CANA_STRUCT || d->type->kind == CANA_UNION)) {
      r = cana_insert_tag(node, table, file, line);
    } else if (d && d->type && d->type->kind == CANA_ENUM) {
      r = cana_insert_enum(node, table, file, line);
    } else if (d && !d->type) {
      free_node(node, table);
    } else {
      // A nameless entry of any other type has no place in the table.
      if (d) release(&d->type, table);
      free_node(node, table);
    }
    if (firstNode) result = r;
    firstNode = false;
    node = next;
  }
  return result;
}

CanaLink* cana_insert_symbol(CanaLink* node, CanaSymbolTable* table, const char* file, int line) {
  if (!node || !table) return nullptr;
  CanaDecl* n = node->decl;
  int bucket = cana_name_bucket(n->name);
  auto appendNew = [&]() {
    append(table, SYMBOLS, bucket, node);
    return node;
  };
  if (!table->symbols[bucket].head) return appendNew();
  CanaLink* found = cana_lookup_symbol(n->name, table, n->owner ? n->owner : "");
  if (!found || found->decl->owner != n->owner) return appendNew();
  CanaDecl* e = found->decl;
  bool eExtern = e->storage & CANA_EXTERN, nExtern = n->storage & CANA_EXTERN;
  bool eStatic = e->storage & CANA_STATIC, nStatic = n->storage & CANA_STATIC;
  // The existing entry stays as it is, merged with what the new one adds to
  // a function; the new entry goes.
  auto absorb = [&]() {
    if (n->type) {
      if (both_functions(e, n)) {
        merge_function_data(e, n);
        cana_check_parameters(e->type, n->type, n->name, file, line);
      }
      release(&n->type, table);
    }
    free_node(node, table);
    return found;
  };
  // The existing entry takes the new entry's type, which keeps what the
  // old one knew of the function.
  auto replace = [&]() {
    if (e->type && both_functions(e, n)) merge_function_data(n, e);
    ++table->revisions;
    release(&e->type, table);
    e->type = n->type;
    n->type = nullptr;
    e->unit = n->unit;
    free_node(node, table);
    return found;
  };
  if (eExtern && nExtern) {
    if (n->type) {
      if (both_functions(e, n)) {
        merge_function_data(e, n);
        cana_check_parameters(e->type, n->type, n->name, file, line);
      }
      e->further = new CanaTypeList{e->further, n->type};
      n->type = nullptr;
    }
    e->unit = n->unit;
    free_node(node, table);
    return found;
  }
  if (eExtern && nStatic) {
    if (!both_functions(e, n)) return appendNew();
    e->storage = CANA_STATIC;
    e->unit = n->unit;
    return absorb();
  }
  if (eExtern) {
    e->storage = 0;
    return replace();
  }
  if (eStatic) {
    if (n->unit != e->unit) return appendNew();
    return absorb();
  }
  if (nExtern) return absorb();
  if (nStatic) {
    if (n->unit != e->unit) return appendNew();
    if (!skips_to_function(n->type)) cana_emit_message(3, "REDEFSYMB", n->name, file, line);
    if (both_functions(e, n)) {
      e->storage = CANA_STATIC;
      e->unit = n->unit;
      e->type->functionData()->attributes |= n->type->functionData()->attributes;
      cana_check_parameters(e->type, n->type, n->name, file, line);
    }
    release(&n->type, table);
    free_node(node, table);
    return found;
  }
  // Two plain declarations: the later one holds.
  if (!skips_to_function(n->type)) cana_emit_message(3, "REDEFSYMB", n->name, file, line);
  if (!is_typedef_of(e)) return replace();
  // Every use of the typedef name shares e's descriptor: refill it in place.
  CanaTypeDesc* own = e->type;
  ++table->revisions;
  cana_type_free(&own, table, false, true, false);
  if (n->type) {
    cana_type_clone(own, n->type, table, true, nullptr, nullptr);
    cana_type_free(&n->type, table, false, true, true);
  } else {
    own->data = nullptr;
  }
  e->unit = n->unit;
  free_node(node, table);
  return found;
}

void cana_check_parameters(CanaTypeDesc* existing, CanaTypeDesc* added, const char* name, const char* file,
                           int line) {
  if (!is_function(existing) || !is_function(added)) return;
  CanaParam* a = existing->functionData()->first;
  CanaParam* b = added->functionData()->first;
  CanaParam* a0 = a;
  CanaParam* b0 = b;
  for (; a && b && a->decl && b->decl; a = a->next, b = b->next)
    if (!a->decl->name) a->decl->name = b->decl->name;
  if (!a && !b) return;
  auto isVoid = [](CanaParam* p) {
    return p && !p->next && p->decl && !p->decl->name && p->decl->type && p->decl->type->kind == CANA_VOID;
  };
  if ((!a0 && isVoid(b0)) || (!b0 && isVoid(a0))) return;
  cana_emit_message(3, "REDEFSYMB", name, file, line);
}

// Inserts a struct, union or enum tag entry; *dropped tells that the new
// entry only referred to a tag already known.
static CanaLink* insert_tagged(CanaLink* node, CanaSymbolTable* table, const char* file, int line, bool isEnum,
                               bool* dropped) {
  *dropped = false;
  CanaDecl* n = node->decl;
  CanaTypeDesc* nt = n->type;
  const char* tag = tag_of(nt);
  if (!tag) {
    append(table, TAGS, 0, node);
    return node;
  }
  CanaLink* found = cana_lookup_tag(tag, table, nt->kind);
  if (!found) {
    append(table, TAGS, cana_name_bucket(tag), node);
    return node;
  }
  auto defined = [isEnum](CanaTypeDesc* t) {
    if (!t || !t->data) return false;
    return isEnum ? t->enumData()->first != nullptr : t->structData()->first != nullptr;
  };
  CanaDecl* e = found->decl;
  bool eDefined = defined(e->type), nDefined = defined(nt);
  if (!nDefined) {
    if (nt != e->type) cana_type_free(&n->type, table, true, false, true);
    free_node(node, table);
    *dropped = true;
    return found;
  }
  if (eDefined) cana_emit_message(3, "REDEFSTRU", tag, file, line);
  CanaTypeDesc* own = e->type;
  ++table->revisions;
  cana_type_free(&own, table, true, false, false);
  cana_type_clone(own, nt, table, true, nullptr, nullptr);
  cana_type_free(&n->type, table, true, false, true);
  e->unit = n->unit;
  free_node(node, table);
  return found;
}

CanaLink* cana_insert_tag(CanaLink* node, CanaSymbolTable* table, const char* file, int line) {
  if (!node || !table || !node->decl) return nullptr;
  CanaTypeDesc* t = node->decl->type;
  if (!t || (t->kind != CANA_STRUCT && t->kind != CANA_UNION)) return nullptr;
  bool dropped;
  return insert_tagged(node, table, file, line, false, &dropped);
}

CanaLink* cana_insert_enum(CanaLink* node, CanaSymbolTable* table, const char* file, int line) {
  if (!node || !table || !node->decl) return nullptr;
  CanaTypeDesc* t = node->decl->type;
  if (!t || t->kind != CANA_ENUM) return nullptr;
  bool dropped;
  CanaLink* r = insert_tagged(node, table, file, line, true, &dropped);
  if (dropped) return r;
  CanaTypeDesc* et = r->decl->type;
  for (CanaEnumerator* e = et->enumData() ? et->enumData()->first : nullptr; e; e = e->next) {
    if (!e->name) continue;
    CanaLink* l = cana_link_new(cana_decl_new(e->name, et, r->decl->owner), nullptr, nullptr);
    append(table, ENUMERATORS, cana_name_bucket(e->name), l);
  }
  return r;
}

// ---------------------------------------------------------------------------
// Removal and release.

void cana_unlink_entry(CanaLink** slot, CanaSymbolTable* table, int bucket) {
  if (!slot || !*slot || !table) return;
  CanaLink* node = *slot;
  unlink(table, SYMBOLS, bucket, node);
  if (node->decl) release(&node->decl->type, table);
  free_node(node, table);
  *slot = nullptr;
}

void cana_remove_symbol(const char* name, CanaSymbolTable* table, const char* owner) {
  CanaLink* node = cana_lookup_symbol(name, table, owner);
  if (node) cana_unlink_entry(&node, table, cana_name_bucket(node->decl->name));
}

void cana_detach_shared_types(CanaTypeDesc** slot, CanaDecl* entry, bool inner) {
  if (!slot || !*slot) return;
  CanaTypeDesc* t = *slot;
  switch (t->kind) {
    case CANA_STRUCT:
    case CANA_UNION:
    case CANA_ENUM:
      if ((entry && entry->name) || inner) {
        *slot = nullptr;
      } else if (t->kind != CANA_ENUM && t->data) {
        for (CanaMember* m = t->structData()->first; m; m = m->next)
          if (m->decl) cana_detach_shared_types(&m->decl->type, m->decl, true);
      }
      break;
    case CANA_POINTER:
      if (t->box()) cana_detach_shared_types(&t->box()->pointee, entry, true);
      break;
    case CANA_ARRAY:
      if (t->arrayData()) cana_detach_shared_types(&t->arrayData()->element, entry, true);
      break;
    case CANA_TYPEDEF:
      if (entry && t->data && t->typedefData()->name == entry->name && entry->type == t)
        cana_detach_shared_types(&t->typedefData()->named, entry, true);
      else
        *slot = nullptr;
      break;
    case CANA_FUNCTION:
      if (auto* fd = t->functionData()) {
        cana_detach_shared_types(&fd->ret, entry, true);
        for (CanaParam* p = fd->first; p; p = p->next)
          if (p->decl) cana_detach_shared_types(&p->decl->type, p->decl, true);
      }
      break;
    case CANA_QUALIFIER:
      if (t->qualifier()) cana_detach_shared_types(&t->qualifier()->qualified, entry, inner);
      break;
    default:
      break;
  }
}

void cana_symtab_free(CanaSymbolTable* table) {
  if (!table) return;
  for (CanaBucket* family : {table->tags, table->symbols})
    for (int b = 0; b < 100; b++)
      for (CanaLink* n = family[b].head; n; n = n->next)
        if (n->decl) cana_detach_shared_types(&n->decl->type, n->decl, false);
  for (CanaBucket* family : {table->tags, table->symbols})
    for (int b = 0; b < 100; b++)
      for (CanaLink* n = family[b].head; n;) {
        CanaLink* next = n->next;
        // Shared references are cut by now: nothing needs the table any more.
        if (n->decl) cana_type_free(&n->decl->type, nullptr, true, true, true);
        free_node(n, nullptr);
        n = next;
      }
  for (int b = 0; b < 100; b++)
    for (CanaLink* n = table->enumerators[b].head; n;) {
      CanaLink* next = n->next;
      delete n->decl;
      delete n;
      n = next;
    }
  cana_symtab_clear(table);
}

// ---------------------------------------------------------------------------
// Types written as text.

CanaTypeDesc* cana_type_from_text(const char* text, CanaSymbolTable* table, const char* owner,
                                  const char* location, int line) {
  std::string decl = std::string("__dravo_var(") + (text ? text : "") + ");";
  AnaMessageCallback saved = cxx_message_callback();
  const char* savedUnit = cana_current_unit();
  cxx_reset_message_seen();
  cana_parse_declarations(decl.c_str(), table, owner, location, line, cxx_note_message, 0);
  cxx_set_message_callback(saved);
  cana_set_current_unit(savedUnit);
  CanaTypeDesc* result = nullptr;
  CanaLink* l = cana_lookup_symbol("__dravo_var", table, owner);
  if (!cxx_message_seen() && l && is_function(l->decl->type)) {
    CanaParam* p = l->decl->type->functionData()->first;
    if (p && p->decl && p->decl->type && !p->decl->name)
      result = cana_type_clone(nullptr, p->decl->type, table, false, nullptr, nullptr);
  }
  if (l) cana_remove_symbol("__dravo_var", table, owner);
  return result;
}
