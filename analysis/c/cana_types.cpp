// Type descriptors of the C analyser: constructors, copy, release and the
// questions the script compiler asks about a type.
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "analysis/c/cana_internal.h"
#include "analysis/c/cana_symtab.h"
#include "analysis/c/cana_types.h"
#include "foundation/textlib.h"

CanaTypeDesc* cana_type_new(int32_t kind, void* data) {
  return new CanaTypeDesc{kind, -1, 6, 0, data, nullptr};
}

CanaQualifier* cana_entry_new(const char* word) {
  return new CanaQualifier{word, nullptr, 0, 0};
}

CanaTypeDesc* cana_qualifier_type_new(const char* word) {
  return cana_type_new(CANA_QUALIFIER, cana_entry_new(word));
}

CanaIntData* cana_int_data_new(const char* name, int32_t signedSize, int32_t charFlag) {
  return new CanaIntData{name, signedSize, charFlag};
}

CanaFloatData* cana_float_data_new(const char* name) {
  return new CanaFloatData{name};
}

CanaPointerBox* cana_pointer_box_new(CanaTypeDesc* pointee) {
  return new CanaPointerBox{pointee};
}

CanaStructData* cana_struct_data_new(const char* tag, int32_t count, CanaMember* first, CanaMember* last) {
  return new CanaStructData{tag, count, first, last, 0};
}

CanaUnionData* cana_union_data_new(const char* tag, int32_t count, CanaMember* first, CanaMember* last) {
  return new CanaUnionData{tag, count, first, last, 0};
}

CanaFunctionData* cana_function_data_new(CanaTypeDesc* ret, int32_t count, CanaParam* first, CanaParam* last) {
  return new CanaFunctionData{ret, nullptr, 0, count, first, last};
}

CanaTypedefData* cana_typedef_data_new(CanaTypeDesc* named, const char* name) {
  return new CanaTypedefData{name, named};
}

CanaMember* cana_member_new(CanaDecl* decl, CanaMember* next, CanaMember* prev) {
  return new CanaMember{decl, next, prev, 0, nullptr};
}

CanaParam* cana_param_new(CanaDecl* decl, CanaParam* next, CanaParam* prev) {
  return new CanaParam{decl, next, prev, nullptr, 0, 0, 0};
}

CanaEnumerator* cana_enumerator_new(const char* name, const char* valueExpr, CanaEnumerator* next,
                                    CanaEnumerator* prev) {
  auto* e = new CanaEnumerator{};
  e->name = name;
  e->valueExpr = valueExpr;
  pint_from_int(e->value, 0);
  e->valueKnown = 0;
  e->next = next;
  e->prev = prev;
  return e;
}

// ---------------------------------------------------------------------------
// Enumerator constants: what each enumerator name stands for in a dimension.
// The newest record of a name wins; the index keeps lookups constant-time.

namespace {
struct EnumConstants {
  std::unordered_map<std::string, const char*> newest;
};
EnumConstants& enum_constants() {
  static EnumConstants constants;
  return constants;
}
}  // namespace

const char* cana_enum_constant_text(std::string_view name) {
  auto& map = enum_constants().newest;
  auto it = map.find(std::string(name));
  return it == map.end() ? nullptr : it->second;
}

void cana_enum_constants_reset() {
  enum_constants().newest.clear();
}

CanaEnumData* cana_enum_data_new(const char* tag, int32_t count, CanaEnumerator* first, CanaEnumerator* last) {
  auto* data = new CanaEnumData{tag, count, 0, first, last};
  if (cana_settings().recording) return data;
  const char* lastExpr = nullptr;
  int offset = 0;
  for (CanaEnumerator* e = first; e; e = e->next) {
    const char* text;
    if (e->valueExpr) {
      text = e->valueExpr;
      lastExpr = e->valueExpr;
      offset = 0;
    } else if (lastExpr) {
      std::string t;
      str_trim(lastExpr, t);
      text = cana_intern(t + "+" + std::to_string(offset));
    } else {
      text = cana_intern(std::to_string(offset));
    }
    offset++;
    if (e->name) enum_constants().newest[e->name] = text;
  }
  return data;
}

CanaArrayData* cana_array_data_new(CanaTypeDesc* element, const char* dimText, const char* dimValue) {
  const char* dim = nullptr;
  if (dimText) {
    std::string t = dimText;
    cana_normalize_dimension(t);
    dim = cana_intern(t);
  }
  return new CanaArrayData{element, dim, dimValue};
}

// ---------------------------------------------------------------------------
// Copy.

static CanaTypeDesc* clone_shallow(CanaTypeDesc* t, CanaSymbolTable* table, CanaTypeDesc* repl,
                                   CanaTypeDesc* self) {
  return cana_type_clone(nullptr, t, table, false, repl, self);
}

static CanaDecl* clone_entry(const CanaDecl* d, CanaTypeDesc* type) {
  CanaDecl* n = cana_decl_new(d->name, type, d->owner);
  n->storage = d->storage;
  n->unit = d->unit;
  n->init = d->init;
  return n;
}

CanaTypeDesc* cana_type_clone(CanaTypeDesc* target, CanaTypeDesc* src, CanaSymbolTable* table, bool deep,
                              CanaTypeDesc* repl, CanaTypeDesc* self) {
  if (!src) return nullptr;
  auto fresh = [&](void* data) { return cana_type_new(src->kind, data); };
  auto copyNext = [&](CanaTypeDesc* t) {
    t->next = src->next ? clone_shallow(src->next, table, repl, self) : nullptr;
    return t;
  };
  switch (src->kind) {
    case CANA_INTEGRAL: {
      auto* d = src->intData();
      CanaTypeDesc* t = fresh(cana_int_data_new(d->name, d->signedSize, d->charFlag));
      t->valueClass = src->valueClass;
      return copyNext(t);
    }
    case CANA_FLOATING:
      return copyNext(fresh(cana_float_data_new(src->floatData()->name)));
    case CANA_STRUCT:
    case CANA_UNION: {
      if (!deep) return src == self && repl ? repl : src;
      auto* sd = src->structData();
      CanaStructData* nd = src->kind == CANA_STRUCT ? cana_struct_data_new(sd ? sd->tag : nullptr, 0, nullptr, nullptr)
                                                    : cana_union_data_new(sd ? sd->tag : nullptr, 0, nullptr, nullptr);
      CanaTypeDesc* t = target ? target : fresh(nullptr);
      t->kind = src->kind;
      t->data = nd;
      if (sd) {
        nd->count = sd->count;
        for (CanaMember* m = sd->first; m; m = m->next) {
          CanaDecl* e = clone_entry(m->decl, m->decl ? clone_shallow(m->decl->type, table, t, src) : nullptr);
          if (!m->decl) e->name = nullptr;
          CanaMember* nm = cana_member_new(e, nullptr, nd->last);
          nm->width = m->width;
          if (src->kind == CANA_STRUCT) nm->flags = m->flags;
          if (nd->last) nd->last->next = nm; else nd->first = nm;
          nd->last = nm;
        }
      }
      return t;
    }
    case CANA_POINTER:
      return copyNext(fresh(cana_pointer_box_new(clone_shallow(src->box()->pointee, table, repl, self))));
    case CANA_ARRAY: {
      auto* ad = src->arrayData();
      auto* nd = new CanaArrayData{clone_shallow(ad->element, table, repl, self), ad->dimText, ad->dimValue};
      return copyNext(fresh(nd));
    }
    case CANA_ENUM: {
      if (!deep) return src;
      auto* ed = src->enumData();
      auto* nd = new CanaEnumData{ed ? ed->tag : nullptr, ed ? ed->count : 0, 0, nullptr, nullptr};
      if (ed) {
        for (CanaEnumerator* e = ed->first; e; e = e->next) {
          CanaEnumerator* ne = cana_enumerator_new(e->name, e->valueExpr, nullptr, nd->last);
          if (nd->last) nd->last->next = ne; else nd->first = ne;
          nd->last = ne;
        }
      }
      CanaTypeDesc* t = target ? target : fresh(nullptr);
      t->kind = CANA_ENUM;
      t->data = nd;
      return t;
    }
    case CANA_TYPEDEF: {
      if (!deep) return cana_declared_type(src, table);
      auto* td = src->typedefData();
      CanaTypeDesc* t = target ? target : fresh(nullptr);
      t->kind = CANA_TYPEDEF;
      t->data = cana_typedef_data_new(td ? clone_shallow(td->named, table, repl, self) : nullptr,
                                      td ? td->name : nullptr);
      return t;
    }
    case CANA_FUNCTION: {
      auto* fd = src->functionData();
      auto* nd = cana_function_data_new(clone_shallow(fd->ret, table, repl, self), fd->count, nullptr, nullptr);
      nd->aux = fd->aux;
      nd->attributes = fd->attributes;
      for (CanaParam* p = fd->first; p; p = p->next) {
        CanaDecl* e = p->decl ? clone_entry(p->decl, clone_shallow(p->decl->type, table, repl, self)) : nullptr;
        CanaParam* np = cana_param_new(e, nullptr, nd->last);
        np->flag1 = p->flag1;
        np->flag2 = p->flag2;
        np->word = p->word;
        np->second = clone_shallow(p->second, table, repl, self);
        if (nd->last) nd->last->next = np; else nd->first = np;
        nd->last = np;
      }
      return copyNext(fresh(nd));
    }
    case CANA_VOID:
      return copyNext(fresh(nullptr));
    case CANA_ELLIPSIS:
      return fresh(nullptr);
    case CANA_QUALIFIER: {
      auto* q = src->qualifier();
      auto* nq = cana_entry_new(q->word);
      nq->placement = q->placement;
      nq->chainedOnly = q->chainedOnly;
      nq->qualified = clone_shallow(q->qualified, table, repl, self);
      return fresh(nq);
    }
    default:
      return nullptr;
  }
}

// ---------------------------------------------------------------------------
// Release.

static void free_plain(CanaTypeDesc** slot, CanaSymbolTable* table) {
  cana_type_free(slot, table, false, false, false);
}

// A type held by a member, parameter or return slot is released unless the
// table owns it through a tag or typedef declaration.
static void free_unless_owned(CanaTypeDesc** slot, CanaSymbolTable* table) {
  if (*slot && table && cana_declared_type(*slot, table) == *slot) {
    *slot = nullptr;
    return;
  }
  free_plain(slot, table);
}

static void free_entry(CanaDecl* d) {
  if (!d) return;
  for (CanaTypeList* l = d->further; l;) {
    CanaTypeList* n = l->next;
    delete l;
    l = n;
  }
  delete d;
}

void cana_type_free(CanaTypeDesc** slot, CanaSymbolTable* table, bool tagFlag, bool typedefFlag,
                    bool descriptorFlag) {
  if (!slot || !*slot) return;
  CanaTypeDesc* t = *slot;
  bool freeDescriptor = false;
  switch (t->kind) {
    case CANA_INTEGRAL:
      delete t->intData();
      free_plain(&t->next, table);
      freeDescriptor = true;
      break;
    case CANA_FLOATING:
      delete t->floatData();
      free_plain(&t->next, table);
      freeDescriptor = true;
      break;
    case CANA_STRUCT:
    case CANA_UNION: {
      if (!tagFlag) return;
      if (auto* sd = t->structData()) {
        for (CanaMember* m = sd->first; m;) {
          CanaMember* n = m->next;
          if (m->decl) free_unless_owned(&m->decl->type, table);
          free_entry(m->decl);
          delete m;
          m = n;
        }
        delete sd;
      }
      t->data = nullptr;
      freeDescriptor = descriptorFlag;
      break;
    }
    case CANA_POINTER:
      if (t->box()) {
        free_plain(&t->box()->pointee, table);
        delete t->box();
      }
      free_plain(&t->next, table);
      freeDescriptor = true;
      break;
    case CANA_ARRAY:
      if (t->arrayData()) {
        free_plain(&t->arrayData()->element, table);
        delete t->arrayData();
      }
      free_plain(&t->next, table);
      freeDescriptor = true;
      break;
    case CANA_ENUM:
      if (!tagFlag) return;
      if (auto* ed = t->enumData()) {
        for (CanaEnumerator* e = ed->first; e;) {
          CanaEnumerator* n = e->next;
          delete e;
          e = n;
        }
        delete ed;
      }
      t->data = nullptr;
      freeDescriptor = descriptorFlag;
      break;
    case CANA_TYPEDEF:
      if (!typedefFlag) return;
      if (auto* td = t->typedefData()) {
        free_plain(&td->named, table);
        delete td;
      }
      t->data = nullptr;
      freeDescriptor = descriptorFlag;
      break;
    case CANA_FUNCTION:
      if (auto* fd = t->functionData()) {
        free_unless_owned(&fd->ret, table);
        for (CanaParam* p = fd->first; p;) {
          CanaParam* n = p->next;
          if (p->decl) free_unless_owned(&p->decl->type, table);
          free_entry(p->decl);
          free_plain(&p->second, table);
          delete p;
          p = n;
        }
        delete fd;
      }
      free_plain(&t->next, table);
      freeDescriptor = true;
      break;
    case CANA_VOID:
      free_plain(&t->next, table);
      freeDescriptor = true;
      break;
    case CANA_ELLIPSIS:
      freeDescriptor = true;
      break;
    case CANA_QUALIFIER:
      if (auto* q = t->qualifier()) {
        free_plain(&q->qualified, table);
        delete q;
      }
      freeDescriptor = true;
      break;
    default:
      return;
  }
  if (freeDescriptor) {
    delete t;
    *slot = nullptr;
  }
}

// ---------------------------------------------------------------------------
// Queries.

CanaTypeDesc* cana_type_resolve(CanaTypeDesc* t) {
  while (t && (t->kind == CANA_TYPEDEF || t->kind == CANA_QUALIFIER)) {
    if (!t->data) return nullptr;
    t = t->kind == CANA_TYPEDEF ? t->typedefData()->named : t->qualifier()->qualified;
  }
  return t;
}

static CanaTypeDesc* resolve_typedefs(CanaTypeDesc* t) {
  while (t && t->kind == CANA_TYPEDEF) t = t->data ? t->typedefData()->named : nullptr;
  return t;
}

CanaTypeDesc* cana_pointee_type(CanaTypeDesc* type) {
  CanaTypeDesc* t = cana_type_resolve(type);
  return t && t->kind == CANA_POINTER && t->box() ? t->box()->pointee : nullptr;
}

int cana_is_modifiable_pointer(CanaTypeDesc* type) {
  CanaTypeDesc* t = cana_type_resolve(type);
  if (!t || t->kind != CANA_POINTER || !t->box()) return 0;
  CanaTypeDesc* p = t->box()->pointee;
  if (cana_type_is_const(p)) return 0;
  CanaTypeDesc* r = cana_type_resolve(p);
  if (r && (r->kind == CANA_VOID || r->kind == CANA_FUNCTION)) return 0;
  return 1;
}

int cana_is_function_pointer(CanaTypeDesc* type) {
  CanaTypeDesc* r = cana_type_resolve(cana_pointee_type(type));
  CanaTypeDesc* t = cana_type_resolve(type);
  return t && t->kind == CANA_POINTER && r && r->kind == CANA_FUNCTION;
}

int cana_type_is_char_string(CanaTypeDesc* type) {
  CanaTypeDesc* t = cana_type_resolve(type);
  if (!t) return 0;
  CanaTypeDesc* e = nullptr;
  if (t->kind == CANA_POINTER && t->box()) e = t->box()->pointee;
  else if (t->kind == CANA_ARRAY && t->arrayData()) e = t->arrayData()->element;
  else return 0;
  e = cana_type_resolve(e);
  return e && e->kind == CANA_INTEGRAL && e->intData()->charFlag && e->intData()->signedSize < 0;
}

int cana_type_is_const(CanaTypeDesc* t) {
  if (!t) return 0;
  switch (t->kind) {
    case CANA_INTEGRAL:
    case CANA_FLOATING:
    case CANA_POINTER:
    case CANA_VOID:
    case CANA_ELLIPSIS:
      return cana_type_is_const(t->next);
    case CANA_ARRAY:
      return t->arrayData() ? cana_type_is_const(t->arrayData()->element) : 0;
    case CANA_FUNCTION:
      return t->functionData() ? cana_type_is_const(t->functionData()->ret) : 0;
    case CANA_QUALIFIER:
      if (!t->qualifier()) return 0;
      if (cana_strrpos(t->qualifier()->word, "const")) return 1;
      return cana_type_is_const(t->qualifier()->qualified);
    default:
      return 0;
  }
}

int cana_scalar_count(CanaTypeDesc* t) {
  if (!t) return 0;
  switch (t->kind) {
    case CANA_STRUCT: {
      int n = 0;
      if (t->structData())
        for (CanaMember* m = t->structData()->first; m; m = m->next) n += cana_scalar_count(m->decl ? m->decl->type : nullptr);
      return n;
    }
    case CANA_ARRAY:
      return t->arrayData() ? cana_scalar_count(t->arrayData()->element) : 0;
    case CANA_UNION: {
      auto* sd = t->structData();
      if (sd && sd->selected >= 1) {
        CanaMember* m = sd->first;
        for (int i = 1; m && i < sd->selected; i++) m = m->next;
        return m && m->decl ? cana_scalar_count(m->decl->type) : 0;
      }
      return 1;
    }
    case CANA_TYPEDEF:
      return t->typedefData() ? cana_scalar_count(t->typedefData()->named) : 0;
    case CANA_QUALIFIER:
      return t->qualifier() ? cana_scalar_count(t->qualifier()->qualified) : 0;
    default:
      return 1;
  }
}

CanaMember* cana_member_path(CanaTypeDesc* type, int n, int* counter, std::string& text, bool flatten) {
  CanaTypeDesc* t = type;
  while (t && (t->kind == CANA_TYPEDEF || t->kind == CANA_QUALIFIER))
    t = t->kind == CANA_TYPEDEF ? (t->typedefData() ? t->typedefData()->named : nullptr)
                                : (t->qualifier() ? t->qualifier()->qualified : nullptr);
  if (!t) return nullptr;
  if (t->kind == CANA_UNION) {
    CanaMember* m = t->structData() ? t->structData()->first : nullptr;
    while (m && *counter + 1 < n) {
      m = m->next;
      ++*counter;
    }
    if (!m) return nullptr;
    text += ".";
    if (m->decl && m->decl->name) text += m->decl->name;
    return m;
  }
  if (t->kind != CANA_STRUCT) return nullptr;
  for (CanaMember* m = t->structData() ? t->structData()->first : nullptr; m; m = m->next) {
    if (*counter >= n) return nullptr;
    CanaTypeDesc* mt = m->decl ? m->decl->type : nullptr;
    if (flatten) {
      int c = cana_scalar_count(mt);
      if (*counter + c < n) {
        *counter += c;
        continue;
      }
    } else if (*counter + 1 < n) {
      ++*counter;
      continue;
    }
    CanaTypeDesc* r = resolve_typedefs(mt);
    if (!r) return nullptr;
    text += ".";
    if (m->decl && m->decl->name) text += m->decl->name;
    if (r->kind == CANA_STRUCT && flatten) return cana_member_path(r, n, counter, text, flatten);
    return m;
  }
  return nullptr;
}

int cana_member_index(CanaTypeDesc* t, const char* name) {
  if (!t) return 1;
  switch (t->kind) {
    case CANA_STRUCT:
    case CANA_UNION: {
      int i = 1;
      for (CanaMember* m = t->structData() ? t->structData()->first : nullptr; m; m = m->next, i++)
        if (m->decl && cana_same_text(m->decl->name, name)) return i;
      return 0;
    }
    case CANA_ENUM: {
      int i = 1;
      for (CanaEnumerator* e = t->enumData() ? t->enumData()->first : nullptr; e; e = e->next, i++)
        if (cana_same_text(e->name, name)) return i;
      return (t->enumData() ? t->enumData()->count : 0) + 1;
    }
    case CANA_TYPEDEF:
      return cana_member_index(t->typedefData() ? t->typedefData()->named : nullptr, name);
    case CANA_QUALIFIER:
      return cana_member_index(t->qualifier() ? t->qualifier()->qualified : nullptr, name);
    default:
      return 1;
  }
}

// ---------------------------------------------------------------------------
// Comparison.

static int compare_one_sided(CanaTypeDesc* t) {
  while (t) {
    switch (t->kind) {
      case CANA_INTEGRAL: return 1;
      case CANA_TYPEDEF: t = t->typedefData() ? t->typedefData()->named : nullptr; break;
      case CANA_QUALIFIER: t = t->qualifier() ? t->qualifier()->qualified : nullptr; break;
      case CANA_FUNCTION: t = t->functionData() ? t->functionData()->ret : nullptr; break;
      default: return 2;
    }
  }
  return 2;
}

static int compare_structures(CanaTypeDesc* a, CanaTypeDesc* b) {
  if (a == b || a->data == b->data) return 0;
  auto* da = a->structData();
  auto* db = b->structData();
  const char* ta = da ? da->tag : nullptr;
  const char* tb = db ? db->tag : nullptr;
  if (ta && tb) return cana_same_text(ta, tb) ? 0 : 2;
  if (ta || tb) return 2;
  int result = 0;
  CanaMember* ma = da ? da->first : nullptr;
  CanaMember* mb = db ? db->first : nullptr;
  for (; ma && mb; ma = ma->next, mb = mb->next) {
    const char* na = ma->decl ? ma->decl->name : nullptr;
    const char* nb = mb->decl ? mb->decl->name : nullptr;
    if (na != nb && !cana_same_text(na, nb)) return 2;
    int r = cana_type_compare(ma->decl ? ma->decl->type : nullptr, mb->decl ? mb->decl->type : nullptr);
    if (r == 2) return 2;
    if (r == 1) result = 1;
  }
  return ma || mb ? 2 : result;
}

static int compare_enums(CanaTypeDesc* a, CanaTypeDesc* b) {
  if (a == b || a->data == b->data) return 0;
  auto* da = a->enumData();
  auto* db = b->enumData();
  const char* ta = da ? da->tag : nullptr;
  const char* tb = db ? db->tag : nullptr;
  if (ta && tb && cana_same_text(ta, tb)) return 0;
  if (ta || tb) return 2;
  CanaEnumerator* ea = da ? da->first : nullptr;
  CanaEnumerator* eb = db ? db->first : nullptr;
  while (ea && eb && cana_same_text(ea->name, eb->name)) {
    ea = ea->next;
    eb = eb->next;
  }
  return !ea && !eb ? 0 : 2;
}

int cana_type_compare(CanaTypeDesc* a, CanaTypeDesc* b) {
  if (!a && !b) return 2;
  if (!a) return compare_one_sided(b);
  if (!b) return compare_one_sided(a);
  // b's typedef-name and qualifier layers are looked through first.
  if (a->kind != CANA_TYPEDEF) {
    while (b && (b->kind == CANA_TYPEDEF || b->kind == CANA_QUALIFIER))
      b = b->kind == CANA_TYPEDEF ? (b->typedefData() ? b->typedefData()->named : nullptr)
                                  : (b->qualifier() ? b->qualifier()->qualified : nullptr);
    if (!b) return compare_one_sided(a);
  }
  auto pointee = [](CanaTypeDesc* t) { return t->box() ? t->box()->pointee : nullptr; };
  auto element = [](CanaTypeDesc* t) { return t->arrayData() ? t->arrayData()->element : nullptr; };
  auto bFunction = [&]() -> int { return cana_type_compare(a, b->functionData() ? b->functionData()->ret : nullptr); };
  switch (a->kind) {
    case CANA_INTEGRAL:
      switch (b->kind) {
        case CANA_INTEGRAL: return 0;
        case CANA_FLOATING: case CANA_POINTER: case CANA_ENUM: return 1;
        case CANA_FUNCTION: return bFunction();
        default: return 2;
      }
    case CANA_FLOATING:
      switch (b->kind) {
        case CANA_INTEGRAL: return 1;
        case CANA_FLOATING: return 0;
        case CANA_FUNCTION: return bFunction();
        default: return 2;
      }
    case CANA_STRUCT:
    case CANA_UNION:
      if (b->kind == a->kind) return compare_structures(a, b);
      if (b->kind == CANA_POINTER) return cana_type_compare(a, pointee(b)) == 2 ? 2 : 1;
      if (b->kind == CANA_FUNCTION) return bFunction();
      return 2;
    case CANA_POINTER:
      switch (b->kind) {
        case CANA_INTEGRAL: return 1;
        case CANA_POINTER: return cana_type_compare(pointee(a), pointee(b)) == 0 ? 0 : 1;
        case CANA_ARRAY: { int r = cana_type_compare(pointee(a), element(b)); return r == 2 ? 1 : r; }
        case CANA_FUNCTION: return bFunction();
        default: return 2;
      }
    case CANA_ARRAY:
      switch (b->kind) {
        case CANA_POINTER: { int r = cana_type_compare(element(a), pointee(b)); return r == 2 ? 1 : r; }
        case CANA_ARRAY: return cana_type_compare(element(a), element(b));
        case CANA_FUNCTION: return bFunction();
        default: return 2;
      }
    case CANA_ENUM:
      switch (b->kind) {
        case CANA_INTEGRAL: return 1;
        case CANA_POINTER: return cana_type_compare(a, pointee(b));
        case CANA_FUNCTION: return bFunction();
        case CANA_ENUM: return compare_enums(a, b);
        default: return 2;
      }
    case CANA_TYPEDEF: {
      if (b->kind == CANA_TYPEDEF && (a == b || (a->typedefData() && b->typedefData() &&
                                                 cana_same_text(a->typedefData()->name, b->typedefData()->name))))
        return 0;
      if (!a->typedefData()) return 2;
      return cana_type_compare(a->typedefData()->named, b);
    }
    case CANA_FUNCTION:
      return a->functionData() ? cana_type_compare(a->functionData()->ret, b) : 2;
    case CANA_VOID:
      if (b->kind == CANA_VOID) return 0;
      if (b->kind == CANA_FUNCTION) return bFunction();
      return 2;
    case CANA_ELLIPSIS:
      return 0;
    case CANA_QUALIFIER:
      return a->qualifier() ? cana_type_compare(a->qualifier()->qualified, b) : 2;
    default:
      return 2;
  }
}

// ---------------------------------------------------------------------------
// Dimension texts.

int cana_type_word_length(const char* text) {
  if (!text) return 0;
  size_t n = 0;
  while (text[n] && cana_is_ident_char(static_cast<unsigned char>(text[n]))) n++;
  if (n == 0) return 0;
  std::string_view w(text, n);
  for (const char* k : {"unsigned", "signed", "short", "char", "long", "int"})
    if (w == k) return static_cast<int>(n);
  std::string word(w);
  CanaLink* l = cana_lookup_symbol(word.c_str(), cana_current_table(), nullptr);
  if (l && l->decl && !l->decl->owner && l->decl->type && l->decl->type->kind == CANA_TYPEDEF)
    return static_cast<int>(n);
  return 0;
}

// Beyond this length the text is left as it stands rather than expanded
// further, so that chains of constants cannot blow the text up.
static const size_t kDimensionLimit = 20000;

// Copies text into out with enumerator constants replaced by their values;
// a constant is never replaced again inside its own replacement.
static void expand_constants(std::string_view text, std::string& out, std::vector<std::string_view>& active) {
  size_t i = 0;
  bool afterSizeof = false;
  while (i < text.size()) {
    unsigned char c = text[i];
    if (c == '(' && !afterSizeof) {
      size_t j = i + 1;
      bool any = true;
      for (;;) {
        while (j < text.size() && (text[j] == ' ' || text[j] == '\t')) j++;
        if (j < text.size() && text[j] == ')') break;
        std::string rest(text.substr(j, 64));
        int len = cana_type_word_length(rest.c_str());
        if (len == 0) { any = false; break; }
        j += len;
        if (j < text.size() && text[j] != ' ' && text[j] != '\t' && text[j] != ')') { any = false; break; }
      }
      if (any && j < text.size() && text[j] == ')') {
        out.append(j + 1 - i, ' ');
        i = j + 1;
        continue;
      }
      out += static_cast<char>(c);
      i++;
      continue;
    }
    if (!cana_is_ident_char(c)) {
      out += static_cast<char>(c);
      i++;
      continue;
    }
    size_t j = i;
    while (j < text.size() && cana_is_ident_char(static_cast<unsigned char>(text[j]))) j++;
    std::string_view word = text.substr(i, j - i);
    i = j;
    if (word == "sizeof") {
      afterSizeof = true;
      out += word;
      continue;
    }
    afterSizeof = false;
    if (word[0] >= '0' && word[0] <= '9') {
      for (char ch : word) out += (ch == 'U' || ch == 'u' || ch == 'L' || ch == 'l') ? ' ' : ch;
      continue;
    }
    const char* value = cana_enum_constant_text(word);
    bool busy = false;
    for (auto a : active) busy = busy || a == word;
    if (!value || busy || out.size() + strlen(value) > kDimensionLimit) {
      out += word;
      continue;
    }
    active.push_back(word);
    expand_constants(value, out, active);
    active.pop_back();
  }
}

void cana_normalize_dimension(std::string& text) {
  if (text.empty()) return;
  for (char& c : text)
    if (static_cast<unsigned char>(c) < ' ') c = ' ';
  std::string expanded;
  std::vector<std::string_view> active;
  expand_constants(text, expanded, active);
  std::string out;
  for (size_t i = 0; i < expanded.size(); i++) {
    char c = expanded[i];
    if (c != ' ') {
      out += c;
      continue;
    }
    size_t j = i;
    while (j < expanded.size() && expanded[j] == ' ') j++;
    if (!out.empty() && j < expanded.size() && cana_is_ident_char(static_cast<unsigned char>(out.back())) &&
        cana_is_ident_char(static_cast<unsigned char>(expanded[j])))
      out += ' ';
    i = j - 1;
  }
  text = out;
}
