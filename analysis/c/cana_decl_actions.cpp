// Semantic actions of the declaration grammar: declarators grow types
// inside out, specifiers are composed into them, and finished declarations
// go into the symbol table.
#include <cstdio>
#include <string>

#include "analysis/c/cana_decl_grammar.h"
#include "cana_decl_parser.hpp"
#include "foundation/textlib.h"

namespace {

CanaDeclParse& S() { return cana_decl_state(); }
const char* file() { return cana_decl_context().name.c_str(); }
int line() { return cana_decl_context().line; }

CanaTypeDesc* compose(CanaTypeDesc* a, CanaTypeDesc* b) {
  return cana_compose_type(a, b, file(), line());
}

CanaTypeDesc* clone(CanaTypeDesc* t) {
  return cana_type_clone(nullptr, t, S().table, false, nullptr, nullptr);
}

void free_type(CanaTypeDesc* t) {
  cana_type_free(&t, S().table, false, false, false);
}

// Chains under construction keep their tail in the head's prev pointer, so
// that long member, parameter and enumerator lists grow in constant time;
// finish() restores the plain form before a chain is handed on.
template <typename Node>
Node* append(Node* head, Node* node) {
  if (!node) return head;
  node->next = nullptr;
  if (!head) {
    node->prev = node;
    return node;
  }
  Node* tail = head->prev;
  tail->next = node;
  node->prev = tail;
  head->prev = node;
  return head;
}

template <typename Node>
Node* join(Node* a, Node* b) {
  if (!a) return b;
  if (!b) return a;
  Node* aTail = a->prev;
  Node* bTail = b->prev;
  aTail->next = b;
  b->prev = aTail;
  a->prev = bTail;
  return a;
}

// Returns the tail and clears the head's tail link.
template <typename Node>
Node* finish(Node* head) {
  if (!head) return nullptr;
  Node* tail = head->prev;
  head->prev = nullptr;
  return tail;
}

template <typename Node>
int count(Node* head) {
  int n = 0;
  for (Node* p = head; p; p = p->next) n++;
  return n;
}

void free_entry(CanaDecl* d) {
  if (!d) return;
  cana_discard(d->type);
  delete d;
}

// The captured texts of the current rule.
struct Captured {
  const char* text = nullptr;
  bool empty = true;
  bool ended = false;
};
Captured& captured() {
  static Captured c;
  return c;
}

void capture(const char* stops) {
  Captured& c = captured();
  c = Captured{};
  c.text = cana_decl_capture(stops, &c.empty);
  c.ended = !c.text;
}

std::string trimmed(const char* text) {
  std::string out;
  str_trim(text ? text : "", out);
  return out;
}

bool blank_only(const char* text) {
  for (const char* p = text; p && *p; p++)
    if (*p != ' ' && *p != '\t') return false;
  return true;
}

}  // namespace

// The anonymous-member counter lives for the whole run.
int& cana_anonymous_members() {
  static int n = 0;
  return n;
}

namespace {

CanaDeclHolder* holder_suffix(CanaDeclHolder* h, CanaTypeDesc* suffix) {
  if (!h || !h->entry) {
    cana_discard(suffix);
    delete h;
    return nullptr;
  }
  CanaDecl* e = h->entry;
  e->type = h->paren ? compose(suffix, e->type) : compose(e->type, suffix);
  h->paren = 0;
  return h;
}

CanaTypeDesc* array_type() {
  const char* dim = S().dimText;
  return cana_type_new(CANA_ARRAY, cana_array_data_new(nullptr, dim, nullptr));
}

CanaTypeDesc* function_type(CanaParam* params) {
  int n = count(params);
  CanaParam* last = finish(params);
  return cana_type_new(CANA_FUNCTION, cana_function_data_new(nullptr, n, params, last));
}

}  // namespace

// ---------------------------------------------------------------------------
// External declarations and function definitions.

void act_external(CanaLink* chain) {
  CanaDeclParse& s = S();
  if (chain) {
    finish(chain);
    CanaTypeDesc* t = chain->decl ? chain->decl->type : nullptr;
    bool tagOnly = t && (t->kind == CANA_STRUCT || t->kind == CANA_UNION || t->kind == CANA_ENUM);
    if (chain->decl && (chain->decl->name || !tagOnly)) cana_insert_declarations(chain, s.table, file(), line());
    else act_free_links(chain);
  }
  s.storage = 0;
}

void act_clear_body() { S().body = nullptr; }

void act_capture_guard(bool noLookahead) {
  if (!noLookahead) cana_emit_message(0, "ERRINTERN", "C_decl_capture", file(), line());
}

void act_capture_body() {
  capture("}");
  Captured& c = captured();
  S().body = S().mode == 1 && !c.empty && c.text ? c.text : nullptr;
}

CanaLink* act_function_definition(CanaTypeDesc* specs, CanaDecl* e, CanaParam* oldStyle) {
  CanaDeclParse& s = S();
  finish(oldStyle);
  if (!e) {
    cana_discard(specs);
    act_free_params(oldStyle);
    return nullptr;
  }
  if (specs) e->type = compose(specs, e->type);
  if (!e->type || e->type->kind != CANA_FUNCTION || !e->type->data) {
    // A body after a declarator that declares no function defines nothing.
    cana_emit(3, "FUNCT_DEF", e->name ? e->name : "", file(), line());
    act_free_params(oldStyle);
    free_entry(e);
    return nullptr;
  }
  CanaFunctionData* fd = e->type->functionData();
  if (s.mode == 1) fd->aux = s.body;
  fd->attributes = 1;
  cana_record_defined(e->name);
  if (oldStyle) {
    if (fd->count < count(oldStyle)) cana_emit(3, "FUNCT_DEF", e->name ? e->name : "", file(), line());
    CanaParam* d = oldStyle;
    for (CanaParam* p = fd->first; p; p = p->next) {
      if (!p->decl) continue;
      if (d) {
        if (p->decl->type) {
          cana_emit(3, "FUNCT_DEF", e->name ? e->name : "", file(), line());
          cana_type_free(&p->decl->type, s.table, false, false, false);
        }
        p->decl->type = d->decl ? clone(d->decl->type) : nullptr;
        d = d->next;
      } else if (p->decl->type && p->decl->type->kind != CANA_ELLIPSIS) {
        cana_type_free(&p->decl->type, s.table, false, false, false);
      }
    }
    act_free_params(oldStyle);
  }
  if (specs) e->storage = s.storage;
  return cana_link_new(e, nullptr, nullptr);
}

CanaParam* act_old_style(CanaTypeDesc* specs, CanaParam* declarators, int storage) {
  for (CanaParam* p = declarators; p; p = p->next) {
    if (!p->decl) continue;
    p->decl->type = compose(clone(specs), p->decl->type);
    p->decl->storage |= storage;
  }
  free_type(specs);
  return declarators;
}

CanaParam* act_join_params(CanaParam* a, CanaParam* b) { return join(a, b); }

CanaParam* act_param_list(CanaParam* list, CanaDecl* entry) {
  if (!entry) return list;
  return append(list, cana_param_new(entry, nullptr, nullptr));
}

// ---------------------------------------------------------------------------
// Declarations.

CanaLink* act_declaration(CanaTypeDesc* specs, CanaLink* chain) {
  CanaDeclParse& s = S();
  for (CanaLink* l = chain; l; l = l->next) {
    CanaDecl* e = l->decl;
    CanaTypeDesc* copy = specs ? clone(specs) : nullptr;
    if (s.storage == CANA_TYPEDEF_CLASS) {
      CanaTypeDesc* named = compose(copy, e->type);
      e->type = cana_type_new(CANA_TYPEDEF, cana_typedef_data_new(named, e->name));
      e->owner = nullptr;
    } else {
      e->type = compose(copy, e->type);
      e->storage = s.storage;
    }
  }
  free_type(specs);
  return chain;
}

CanaLink* act_discard_specifiers(CanaTypeDesc* specs, CanaTypeDesc* pointer) {
  cana_discard(specs);
  cana_discard(pointer);
  return nullptr;
}

CanaTypeDesc* act_storage(int storage, CanaTypeDesc* specs) {
  S().storage = storage;
  return specs;
}

CanaTypeDesc* act_compose(CanaTypeDesc* first, CanaTypeDesc* second) { return compose(first, second); }

CanaLink* act_init_list(CanaLink* list, CanaDecl* entry) {
  CanaDeclParse& s = S();
  if (entry) {
    CanaTypeDesc* t = entry->type;
    if (t && t->kind == CANA_ARRAY && !t->arrayData()->dimValue) t->arrayData()->dimValue = s.initValue;
    list = append(list, cana_link_new(entry, nullptr, nullptr));
  }
  s.initValue = nullptr;
  s.dimText = nullptr;
  return list;
}

void act_capture_init() {
  S().initLine = line();
  capture(",;");
}

CanaDecl* act_initialiser(CanaDecl* entry) {
  CanaDeclParse& s = S();
  Captured c = captured();
  s.initLine = 0;
  // An initialiser of blanks only is no initialiser: the declarator goes.
  std::string text = c.text ? c.text : "";
  size_t first = text.find_first_not_of(" \t\r\n");
  if (c.ended || first == std::string::npos || !entry) {
    free_entry(entry);
    return nullptr;
  }
  if ((text[first] == '<' || text[first] == '=' || text[first] == '>')) {
    cana_emit(3, "SYNTAXERR", s.token, file(), line());
    free_entry(entry);
    return nullptr;
  }
  entry->init = cana_intern(trimmed(c.text));
  s.initValue = entry->init;
  return entry;
}

void act_skip_paren() { capture(")"); }

// ---------------------------------------------------------------------------
// Type words.

CanaTypeDesc* act_typedef_word(CanaLink* node) { return node->decl->type; }

CanaTypeDesc* act_qualifier(const char* word, int placed) {
  CanaTypeDesc* t = cana_qualifier_type_new(word);
  t->qualifier()->placement = placed;
  return t;
}

CanaTypeDesc* act_basic(int token) {
  const CanaSettings& cfg = cana_settings();
  auto integral = [](const char* name, int size, int charFlag) {
    return cana_type_new(CANA_INTEGRAL, cana_int_data_new(cana_intern(name), size, charFlag));
  };
  switch (token) {
    case CHAR: return integral("char", cfg.charUnsigned ? cfg.charSize : -cfg.charSize, 1);
    case SHORT: return integral("short", -cfg.shortSize, 0);
    case INT: return integral("int", -cfg.intSize, 0);
    case LONG: return integral("long", -cfg.longSize, 0);
    case SIGNED: return integral("signed", -cfg.intSize, 0);
    case UNSIGNED: {
      CanaTypeDesc* t = integral("unsigned", cfg.intSize, 0);
      t->valueClass = 3;
      return t;
    }
    case FLOAT: return cana_type_new(CANA_FLOATING, cana_float_data_new(cana_intern("float")));
    case DOUBLE: return cana_type_new(CANA_FLOATING, cana_float_data_new(cana_intern("double")));
    default: return cana_type_new(CANA_VOID, nullptr);
  }
}

CanaTypeDesc* act_discard_type(CanaTypeDesc* type) {
  cana_discard(type);
  return nullptr;
}

const char* act_word(const char* spelling) { return cana_intern(spelling); }

// ---------------------------------------------------------------------------
// Structs, unions and enums.

CanaTypeDesc* act_struct(int isStruct, const char* tag, CanaMember* members) {
  int n = count(members);
  CanaMember* last = finish(members);
  CanaTypeDesc* t = isStruct ? cana_type_new(CANA_STRUCT, cana_struct_data_new(tag, n, members, last))
                             : cana_type_new(CANA_UNION, cana_union_data_new(tag, n, members, last));
  CanaLink* node = cana_link_new(cana_decl_new(nullptr, t, nullptr), nullptr, nullptr);
  CanaLink* stored = cana_insert_declarations(node, S().table, file(), line());
  return stored ? stored->decl->type : nullptr;
}

const char* act_typedef_tag(CanaLink* node) { return node->decl->name; }

CanaMember* act_join_members(CanaMember* a, CanaMember* b) { return join(a, b); }

CanaMember* act_members(CanaTypeDesc* specs, CanaMember* members) {
  for (CanaMember* m = members; m; m = m->next)
    if (m->decl && specs) m->decl->type = compose(clone(specs), m->decl->type);
  free_type(specs);
  return members;
}

CanaMember* act_anonymous_member(CanaTypeDesc* specs) {
  char name[32];
  std::snprintf(name, sizeof name, "noname%X", ++cana_anonymous_members());
  CanaDecl* e = cana_decl_new(cana_intern(name), clone(specs), S().owner);
  free_type(specs);
  return append<CanaMember>(nullptr, cana_member_new(e, nullptr, nullptr));
}

CanaMember* act_member(CanaDecl* entry) {
  return entry ? cana_member_new(entry, nullptr, nullptr) : nullptr;
}

CanaMember* act_member_list(CanaMember* list, CanaMember* member) { return append(list, member); }

void act_skip_width() { capture(";},"); }

CanaMember* act_bitfield(CanaDecl* entry) {
  Captured c = captured();
  if (!entry) return nullptr;
  CanaMember* m = cana_member_new(entry, nullptr, nullptr);
  if (!c.ended && !c.empty) m->width = c.text;
  return m;
}

CanaDecl* act_member_pointer(CanaDecl* entry) {
  entry->type = compose(cana_type_new(CANA_POINTER, cana_pointer_box_new(nullptr)), entry->type);
  return entry;
}

CanaDecl* act_member_name(CanaLink* node) { return cana_decl_new(node->decl->name, nullptr, S().owner); }

CanaDecl* act_member_array(CanaDecl* entry) {
  entry->type = compose(entry->type, array_type());
  return entry;
}

CanaTypeDesc* act_enum(const char* tag, CanaEnumerator* list, int /*braced*/) {
  int n = count(list);
  CanaEnumerator* last = finish(list);
  CanaTypeDesc* t = cana_type_new(CANA_ENUM, cana_enum_data_new(tag, n, list, last));
  CanaLink* node = cana_link_new(cana_decl_new(nullptr, t, nullptr), nullptr, nullptr);
  CanaLink* stored = cana_insert_declarations(node, S().table, file(), line());
  return stored ? stored->decl->type : nullptr;
}

CanaEnumerator* act_enumerator_list(CanaEnumerator* list, CanaEnumerator* e) { return append(list, e); }

void act_capture_enum_value() { capture(",}"); }

CanaEnumerator* act_enumerator(const char* name, int valued) {
  if (!valued) return cana_enumerator_new(name, nullptr, nullptr, nullptr);
  Captured c = captured();
  if (c.ended) return nullptr;
  const char* value = cana_intern(trimmed(c.text));
  if (!value) return nullptr;
  return cana_enumerator_new(name, value, nullptr, nullptr);
}

// ---------------------------------------------------------------------------
// Declarators.

CanaDecl* act_unwrap(CanaDeclHolder* h) {
  CanaDecl* e = h ? h->entry : nullptr;
  delete h;
  return e;
}

CanaDecl* act_pointer_declarator(CanaTypeDesc* pointer, CanaDeclHolder* h) {
  if (!h || !h->entry) {
    cana_discard(pointer);
    delete h;
    return nullptr;
  }
  CanaDecl* e = h->entry;
  delete h;
  e->type = compose(pointer, e->type);
  return e;
}

CanaDeclHolder* act_name(const char* name) {
  return new CanaDeclHolder{cana_decl_new(name, nullptr, S().owner), 0};
}

CanaDeclHolder* act_paren(CanaDecl* entry, CanaTypeDesc* dropped) {
  cana_discard(dropped);
  return new CanaDeclHolder{entry, 1};
}

void act_capture_dimension(bool raw) {
  capture("]");
  Captured& c = captured();
  const char* text = c.ended ? nullptr : c.text;
  if (text && !*text) text = nullptr;
  if (!raw && blank_only(text)) text = nullptr;
  S().dimText = text;
}

CanaDeclHolder* act_array_suffix(CanaDeclHolder* h) { return holder_suffix(h, array_type()); }

CanaDeclHolder* act_function_suffix(CanaDeclHolder* h, CanaParam* params) {
  return holder_suffix(h, function_type(params));
}

CanaTypeDesc* act_pointer(CanaTypeDesc* qualifiers, CanaTypeDesc* inner) {
  CanaTypeDesc* p = cana_type_new(CANA_POINTER, cana_pointer_box_new(nullptr));
  if (qualifiers) p = compose(p, qualifiers);
  // A star written further left is nearer the base type: it goes innermost.
  return inner ? compose(p, inner) : p;
}

CanaParam* act_ellipsis(CanaParam* list) {
  CanaDecl* e = cana_decl_new(nullptr, cana_type_new(CANA_ELLIPSIS, nullptr), S().owner);
  return append(list, cana_param_new(e, nullptr, nullptr));
}

CanaParam* act_identifier(CanaParam* list, const char* name) {
  return append(list, cana_param_new(cana_decl_new(name, nullptr, S().owner), nullptr, nullptr));
}

CanaParam* act_parameter(CanaTypeDesc* specs, CanaDecl* entry, int storage) {
  if (!entry) {
    if (!specs) return nullptr;
    entry = cana_decl_new(nullptr, specs, S().owner);
  } else {
    entry->type = compose(specs, entry->type);
  }
  entry->storage |= storage;
  return append<CanaParam>(nullptr, cana_param_new(entry, nullptr, nullptr));
}

CanaParam* act_abstract_parameter(CanaTypeDesc* type, int storage) {
  CanaDecl* e = cana_decl_new(nullptr, type, S().owner);
  e->storage |= storage;
  return append<CanaParam>(nullptr, cana_param_new(e, nullptr, nullptr));
}

CanaTypeDesc* act_type_name(CanaTypeDesc* specs, CanaTypeDesc* abstractType) { return compose(specs, abstractType); }

CanaTypeDesc* act_abstract_unwrap(CanaAbsHolder* h) {
  CanaTypeDesc* t = h ? h->type : nullptr;
  delete h;
  return t;
}

CanaTypeDesc* act_abstract_pointer(CanaTypeDesc* pointer, CanaAbsHolder* h) {
  if (!h || !h->type) {
    cana_discard(pointer);
    delete h;
    return nullptr;
  }
  CanaTypeDesc* t = compose(pointer, h->type);
  delete h;
  return t;
}

CanaAbsHolder* act_abstract_paren(CanaTypeDesc* type) { return new CanaAbsHolder{type, 1}; }

static CanaAbsHolder* abstract_suffix(CanaAbsHolder* h, CanaTypeDesc* suffix) {
  if (!h) return new CanaAbsHolder{suffix, 0};
  h->type = h->paren ? compose(suffix, h->type) : compose(h->type, suffix);
  h->paren = 0;
  return h;
}

CanaAbsHolder* act_abstract_array(CanaAbsHolder* h) { return abstract_suffix(h, array_type()); }

CanaAbsHolder* act_abstract_function(CanaAbsHolder* h, CanaParam* params) {
  return abstract_suffix(h, function_type(params));
}

// ---------------------------------------------------------------------------
// Values dropped by error recovery.

void act_free_holder(CanaDeclHolder* h) {
  if (h) free_entry(h->entry);
  delete h;
}

void act_free_abstract(CanaAbsHolder* h) {
  if (h) cana_discard(h->type);
  delete h;
}

void act_free_decl(CanaDecl* entry) { free_entry(entry); }

// A chain of nodes that each hold a declaration entry.
template <typename Node>
static void free_entries(Node* chain) {
  finish(chain);
  for (Node* n = chain; n;) {
    Node* next = n->next;
    free_entry(n->decl);
    delete n;
    n = next;
  }
}

void act_free_links(CanaLink* chain) { free_entries(chain); }
void act_free_members(CanaMember* chain) { free_entries(chain); }
void act_free_params(CanaParam* chain) { free_entries(chain); }

void act_free_enumerators(CanaEnumerator* chain) {
  finish(chain);
  for (CanaEnumerator* e = chain; e;) {
    CanaEnumerator* n = e->next;
    delete e;
    e = n;
  }
}
