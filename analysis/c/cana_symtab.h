// C analyser symbol table: declarations, tags and enumerators of the code
// under test, with the rules that merge repeated declarations.
#pragma once

#include "analysis/c/cana_types.h"

struct CanaNameIndex;

// Storage flags of a declaration entry.
enum CanaStorage : int32_t {
  CANA_TYPEDEF_CLASS = 1,
  CANA_EXTERN = 2,
  CANA_STATIC = 4,
  CANA_AUTO = 8,
  CANA_REGISTER = 16,
};

// One type of a later extern declaration of an extern name.
struct CanaTypeList {
  CanaTypeList* next;
  CanaTypeDesc* type;
};

// One declaration: name (null for a tag), type, owner service, storage
// flags, source unit, later extern types and the initialiser text.
struct CanaDecl {
  const char* name;
  CanaTypeDesc* type;
  const char* owner;
  int32_t storage;
  const char* unit;
  CanaTypeList* further;
  const char* init;
};

// A node of a bucket chain.
struct CanaLink {
  CanaDecl* decl;
  CanaLink* next;
  CanaLink* prev;
};

struct CanaBucket {
  CanaLink* head;
  CanaLink* tail;
};

// Three families of 100 buckets (symbols, tags, enumerators); buckets keep
// the order of the listing, the index finds names without walking them.
// An empty table is all zeros.
struct CanaSymbolTable {
  CanaBucket symbols[100];
  CanaBucket tags[100];
  CanaBucket enumerators[100];
  CanaNameIndex* index;
  // Counts the declarations whose type the table has freed or refilled in
  // place for a later declaration of the name or tag: who keeps pointers
  // into the table's types sees from it that they may be gone.
  unsigned long revisions;
};

CanaDecl* cana_decl_new(const char* name, CanaTypeDesc* type, const char* owner);
CanaLink* cana_link_new(CanaDecl* decl, CanaLink* next, CanaLink* prev);
// The bucket (0 to 99) of a name: character sum mod 10 times 10 plus length mod 10.
int cana_name_bucket(const char* name);

// Empties every bucket without freeing anything.
void cana_symtab_clear(CanaSymbolTable* table);
// Frees every entry, its owned types and every node, then clears the table.
void cana_symtab_free(CanaSymbolTable* table);

// The node of the declaration of name visible to owner (its local one first).
CanaLink* cana_lookup_symbol(const char* name, const CanaSymbolTable* table, const char* owner);
// The node of a tag declaration of the kind (2 struct, 5 enum, 6 union).
CanaLink* cana_lookup_tag(const char* name, const CanaSymbolTable* table, int kind);
// The enumerator of that name; its enum type goes to enumType.
CanaEnumerator* cana_lookup_enumerator(const char* name, const CanaSymbolTable* table, CanaTypeDesc** enumType);
// The table's own descriptor behind a tag or typedef-name type, or null.
CanaTypeDesc* cana_declared_type(CanaTypeDesc* type, const CanaSymbolTable* table);

// Inserts every node of the chain; the result is what the first gave.
CanaLink* cana_insert_declarations(CanaLink* first, CanaSymbolTable* table, const char* file, int line);
CanaLink* cana_insert_symbol(CanaLink* node, CanaSymbolTable* table, const char* file, int line);
CanaLink* cana_insert_tag(CanaLink* node, CanaSymbolTable* table, const char* file, int line);
CanaLink* cana_insert_enum(CanaLink* node, CanaSymbolTable* table, const char* file, int line);
// Compares two parameter lists and names unnamed parameters of the first.
void cana_check_parameters(CanaTypeDesc* existing, CanaTypeDesc* added, const char* name, const char* file,
                           int line);
// Unlinks and frees the declaration that cana_lookup_symbol finds.
void cana_remove_symbol(const char* name, CanaSymbolTable* table, const char* owner);
// Unlinks a node from its symbol bucket and frees its entry and type.
void cana_unlink_entry(CanaLink** slot, CanaSymbolTable* table, int bucket);
// Cuts references to types owned by other entries before the table is freed.
void cana_detach_shared_types(CanaTypeDesc** slot, CanaDecl* entry, bool inner);
// A new descriptor for a type written as text, or null when it does not parse.
CanaTypeDesc* cana_type_from_text(const char* text, CanaSymbolTable* table, const char* owner,
                                  const char* location, int line);
