// Typedef scopes and inspected variables: keeps the typedef flag of names
// right while declarations are read and blocks open and close, and collects
// the variables that memory profiling inspects.
#pragma once

#include <cstdint>

struct alpha;
struct CNode;
struct counted_list;

// The declaration being read, as the registration of its names needs it.
struct DeclState {
  int storage = 0;                  // 0, TYPEDEF, EXTERN, STATIC, AUTO or REGISTER
  CNode* specs = nullptr;           // first specifier node given to the inspection test
  bool function_suffix_seen = false;
  bool function_type = false;
  bool pointer_seen = false;
  bool old_style_seen = false;
  bool extern_excluded = false;
};
DeclState& decl_state();

// Registers one declared name (an enumerator has no declarator).
void decl_register(alpha* name, CNode* declarator);
// Marks a function declared as returning a pointer to void; returns the declarator.
CNode* decl_mark_void_pointer(CNode* first_specifier, CNode* declarator);
// Opens a block scope (hiding the typedef names used as parameter names).
void scope_push();
// Closes the current scope; the used block-scope statics, or nullptr.
counted_list* scope_pop();
// Closes every open scope (after a syntax error left some open).
void scope_unwind_all();
// The inspection test of memory profiling.
bool decl_is_inspectable(CNode* first_specifier, CNode* declarator);
// False for a directory excluded from inspection.
bool dir_is_inspected(alpha* dir);
// True when a declarator has an array dimension without size.
bool declarator_has_open_array(const CNode* node);

// Starts a parse: no scope open, flags clear, inspected globals empty; the definition
// file's parse also forgets the file-scope typedef names.
void scopes_parse_start(bool definition_mode, counted_list* noinspect_dirs, bool extern_excluded);
// Typedef names redeclared as parameter names since the list was last emptied.
void param_typedef_add(alpha* name);
void param_typedef_clear();
// The file-scope variables that pass the inspection test; the caller owns the list.
counted_list* inspected_globals_take();
// Frees the maps kept from start-up to the end of the run.
void parse_maps_free();
