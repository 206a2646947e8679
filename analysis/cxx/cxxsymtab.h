// Symbol tables of the code under test: declared names, tags and
// enumerators in hash families of 100 buckets, function scopes, entering
// with the redefinition rules, lookup from a scope, overload resolution and
// the recorded-declaration list.
#pragma once

#include "analysis/cxx/cxxscope.h"
#include "analysis/cxx/cxxtypes.h"

#include <unordered_map>
#include <vector>

inline constexpr int CXX_BUCKETS = 100;

// The entries of one name in one family.
struct CxxNameIndex {
  std::vector<CxxSymbolEntry*> all;
  // By the scope of the declaration, and (tags) by the scope of the type.
  std::unordered_map<const CxxTypeDesc*, std::vector<CxxSymbolEntry*>> by_scope;
  std::unordered_map<const CxxTypeDesc*, std::vector<CxxSymbolEntry*>> by_type_scope;
};

// A bucket of one family: entries in the order they were appended.
struct CxxBucket {
  CxxSymbolEntry* head;
  CxxSymbolEntry* tail;
};

struct CxxFunctionScope {
  const char* name;
  CxxTypeDesc* scope;
  CxxFunctionScope* next;
};

// Families of a table, as passed to cxx_symtab_unlink_entry.
enum CxxFamily { CXX_FAMILY_NAMES = 0, CXX_FAMILY_TAGS = 1, CXX_FAMILY_ENUMERATORS = 2 };

struct CxxSymbolTable {
  int32_t next_seq = 0;
  CxxFunctionScope* function_scopes[CXX_BUCKETS] = {};
  CxxBucket names[CXX_BUCKETS] = {};
  CxxBucket tags[CXX_BUCKETS] = {};
  CxxBucket enumerators[CXX_BUCKETS] = {};
  // Index by unique name over each family (entries in bucket order, and the
  // same entries grouped by the scope of their declaration), so that a
  // lookup visits only the entries of its name that may be visible.
  std::unordered_map<const char*, CxxNameIndex> index[3];
  // The tags by the scope their type was declared in.
  std::unordered_map<const CxxTypeDesc*, std::vector<CxxSymbolEntry*>> tags_by_scope;
  uint64_t next_ordinal = 0;
  std::unordered_map<const char*, CxxTypeDesc*> function_index;
};

// --- Module state. ---
CxxSymbolTable* cxx_symtab_current();
void cxx_symtab_set_current(CxxSymbolTable* table);
const char* cxx_record_origin();
void cxx_set_record_origin(const char* origin);
int cxx_recording();
void cxx_set_recording(int on);
int cxx_first_match();
void cxx_set_first_match(int on);
const char* cxx_unit_name();
// The direction flag handed to cxx_find_method when entering functions.
void cxx_symtab_set_directions(int directions);

// Bucket of `name` in the three families (d1*10 + d2).
int cxx_bucket_of(const char* name);
int cxx_name_sum_hash(const char* name);

// --- Table operations. ---
void cxx_symtab_reset(CxxSymbolTable* table, const char* unit_name);
CxxTypeDesc* cxx_symtab_function_slot(const char* name, CxxSymbolTable* table);
CxxTypeDesc* cxx_symtab_find(const char* name, CxxSymbolTable* table);
// Every entry of `name` in one family, in bucket order (null when none).
const std::vector<CxxSymbolEntry*>* cxx_symtab_entries_named(CxxSymbolTable* table, int family,
                                                             const char* name);
// Moves the declaration of a table entry to another scope.
void cxx_symtab_move_entry(CxxSymbolTable* table, int family, CxxSymbolEntry* entry, int32_t kind,
                           CxxTypeDesc* scope);
CxxSymbolEntry* cxx_enter_declarations(CxxSymbolEntry* first_entry, CxxSymbolTable* table,
                                       const char* file, int line, int forward_ok);
CxxSymbolEntry* cxx_enter_symbol(CxxSymbolEntry* entry, CxxSymbolTable* table, const char* file,
                                 int line);
CxxSymbolEntry* cxx_enter_class_tag(CxxSymbolEntry* entry, CxxSymbolTable* table, const char* file,
                                    int line, int forward_ok);
CxxSymbolEntry* cxx_enter_enum(CxxSymbolEntry* entry, CxxSymbolTable* table, const char* file,
                               int line, int forward_ok);
CxxSymbolEntry* cxx_enter_template(CxxSymbolEntry* entry, CxxSymbolTable* table, const char* file,
                                   int line);
CxxSymbolEntry* cxx_lookup_symbol(const char* name, CxxSymbolTable* table, const CxxScopeRef* scope);
CxxSymbolEntry* cxx_lookup_tag(const char* name, CxxSymbolTable* table, int kind,
                               const CxxScopeRef* scope);
CxxSymbolEntry* cxx_lookup_type_name(const char* name, CxxSymbolTable* table,
                                     const CxxScopeRef* scope);
CxxEnumerator* cxx_lookup_enumerator(const char* name, CxxSymbolTable* table, CxxTypeDesc** out_type,
                                     CxxSymbolEntry** out_entry, const CxxScopeRef* scope, int climb);
void cxx_remove_symbol(const char* name, CxxSymbolTable* table, const CxxScopeRef* scope);
void cxx_symtab_unlink_entry(CxxSymbolEntry** slot, CxxSymbolTable* table, int family, int d1, int d2);
void cxx_remove_scope_tags(CxxSymbolTable* table, int32_t scope_kind, CxxTypeDesc* scope,
                           int contents, int typedef_contents, int descriptor, CxxTypeDesc* keep);
// Entries of a family in bucket order (bucket 0 to 99), for walkers and dumps.
template <class F> void cxx_symtab_each(CxxSymbolTable* table, int family, F f)
{
  CxxBucket* b = family == CXX_FAMILY_NAMES ? table->names
               : family == CXX_FAMILY_TAGS  ? table->tags
                                            : table->enumerators;
  for (int i = 0; i < CXX_BUCKETS; ++i)
    for (CxxSymbolEntry* e = b[i].head; e; e = e->next)
      f(e);
}

// --- Overloads and comparison. ---
CxxDecl* cxx_find_method(const char* name, CxxSymbolTable* table, CxxTypeDesc* fn_type,
                         const CxxScopeRef* scope, int directions);
// 0 same, 1 convertible (rank raised in the conversion register), 2 different.
int cxx_type_compare(CxxTypeDesc* a, CxxTypeDesc* b);
// 0 same signature, 1 other this-qualifier, 2 compatible parameters, 3 different.
int cxx_compare_signatures(CxxTypeDesc* f, CxxTypeDesc* g, int directions);
// 0 exact, 1 with conversions, 2 no match.
int cxx_match_arguments(CxxTypeDesc* fn, CxxTypeDesc* call);
// A function type without return type whose unnamed parameters copy `arg_types`.
CxxTypeDesc* cxx_call_signature_new(CxxTypeDesc* const* arg_types, int count,
                                    const CxxScopeRef* scope);
// Overload resolution of a call of `name` with the signature `call`.
CxxDecl* cxx_resolve_call_signature(const char* name, CxxSymbolTable* table, CxxTypeDesc* call,
                                    const CxxScopeRef* scope);

// --- Recorded declarations. ---
void cxx_record_decl(CxxDecl* decl);
void cxx_record_decl_mark(CxxDecl* decl);
void cxx_record_reset();
// The recorded declarations in order.
std::vector<CxxDecl*> cxx_recorded_decls();

// --- Conversion-rank register and field counter. ---
void cxx_conv_rank_raise(int rank);
int cxx_conv_rank_get();
void cxx_conv_rank_cap(int rank);
void cxx_conv_rank_reset();
void cxx_conv_best_reset();
int cxx_conv_best_improve();
int cxx_type_field_count(CxxTypeDesc* type, int flatten, int access, int depth);
int cxx_type_is_direction_word(CxxTypeDesc* type);

// A cell {declaration, next} of the lists cxx_decl_is_new walks.
struct CxxDeclCell {
  CxxDecl* decl;
  CxxDeclCell* next;
};
int cxx_decl_is_new(CxxDeclCell* list, CxxDecl* d);
void cxx_cell_list_free(CxxDeclCell* list);

// --- Constant values. ---
// Evaluates an integer constant expression text (literals, operators,
// casts to basic types, enumerators visible from `scope`); false when the
// text is not such an expression.
bool cxx_const_eval(const char* text, const CxxScopeRef* scope, long long* value);
// The value of an enumerator whose value is known, as a 64-bit integer.
long long cxx_enumerator_value(const CxxEnumerator* e);
