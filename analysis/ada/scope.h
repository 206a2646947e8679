// Scopes of the Ada front end: the stack of declarative regions, their
// declarations, visibility chains, continuations and use clauses.
#pragma once

#include "analysis/ada/node.h"

#include <unordered_map>
#include <vector>

// One declarative region.
struct FeScope {
  FeScope* up = nullptr;
  FeScope* chain = nullptr;
  FeScope* saved = nullptr;
  // Declarations by name; homonyms in declaration order (the newest last).
  std::unordered_map<const fe_name*, std::vector<fe_node*>> declarations;
  fe_node* owner = nullptr;
  Cell* uses = nullptr;
  Cell* use_types = nullptr;
  bool open = false;
  bool transparent = false;
  FeScope* continuation = nullptr;
  FeScope* associate = nullptr;
};

// Where a lookup stopped: the scope and the homonym index in it.
struct ScopeCursor {
  FeScope* scope = nullptr;
  long index = -1;
};

// Opens a scope owned by a node (or by nothing) over the current one.
FeScope* scope_create(fe_node* owner);
// Closes the current scope and returns the new current one.
FeScope* scope_close();
FeScope* scope_current();
FeScope* scope_library();
FeScope* scope_current_or_library();
void scope_set_current(FeScope* scope);
void scope_set_library(FeScope* scope);
// Saves the current scope stack and leaves no current scope; and back.
void scope_switch_none();
void scope_back();
void scope_set_transparent();
// The scope reused by every stub declaration, made current.
void scope_enter_stub_context();
FeScope* scope_stub_context();
// Gives the current scope an owner (or opens one for it).
void scope_set_owner(fe_node* list);
void scope_replace_owner(fe_node* list);
// Visibility chain edits.
void scope_insert(FeScope* scope);
void scope_insert_chain(FeScope* scope);
void scope_insert_direct(FeScope* scope);
void scope_link(FeScope* scope, FeScope* other);
void scope_assoc(FeScope* scope, FeScope* other, bool keep_chain);
// True when the node's scope can be seen from the current position.
bool scope_is_open(const fe_node* node);
bool scope_is_open_scope(const FeScope* scope);
// Declares a node: mode 0 redefinition is an error, 1 it replaces, 2 homonyms coexist.
void scope_add(fe_node* node, int mode);
void scope_add_in(FeScope* target, fe_node* node, int mode);
void scope_add_up(fe_node* node, int mode);
void scope_add_or_replace(fe_node* node);
void scope_add_library_unit(fe_node* node);
void scope_add_unit(fe_node* node);
void scope_add_use(fe_node* node);
void scope_add_use_type(fe_node* node);
// Enters a character literal in the run-wide scope of character literals.
void scope_add_character_literal(fe_node* literal);
FeScope* scope_character_literals();
// The newest declaration of a name in a scope or its continuations.
fe_node* scope_lookup(FeScope* scope, const fe_node* name_node, ScopeCursor* cursor);
fe_node* scope_lookup_name(FeScope* scope, const fe_name* name, ScopeCursor* cursor);
// The next homonym after the cursor.
fe_node* scope_lookup_next(const fe_name* name, ScopeCursor* cursor);
// The declarations of a name in one scope only, newest first.
std::vector<fe_node*> scope_homonyms(const FeScope* scope, const fe_name* name);
bool scope_is_unique(const fe_node* node);
// Removes a node from a scope's declarations.
void scope_remove(FeScope* scope, fe_node* node);
// The scope that a name chain lookup starts from (the current scope, or
// the library scope when none is open).
FeScope* scope_search_start();
