// Semantic checks of object tests: components defined twice in one block,
// resolution of every name reference into the node it names, argument
// counts and bindings, and inheritance cycles between test classes.
#pragma once

#include <cstdint>

#include "scripts/object/form.h"

// Checks the chain of siblings from `first` and, depth first, everything
// below them; always 0 (problems are reported and counted).
int chk_walk(FiNode* first);

// 2 when an earlier sibling of `node` has that kind and name, else 3.
int chk_same_kind_and_name(const FiNode* node, int kind, FiText name);
// 2 when an earlier sibling of `node` has that kind, else 3.
int chk_same_kind(const FiNode* node, int kind);
// 2 when an earlier sibling of that kind joins the same two states, else 3.
int chk_same_transition(const FiNode* node, int kind, const FiNode* from, const FiNode* to);

// The child of `scope` that matches `part` for `kind` (FI_RUNNABLE for a
// component of a RUN path), searching the bases of a TEST CLASS scope too;
// the result (or null) is stored in `part`.
FiNode* chk_lookup(FiNode* scope, FiNode* from, FiNameRef* part, int kind);
// Whether `node` matches the reference component `part` for `kind`.
bool chk_match(const FiNode* node, const FiNameRef* part, int kind);

// The base TEST CLASS of `klass`, or null after messages 31 or 32.
FiNode* chk_resolve_base(FiNode* klass, FiNameRef* base_ref);
// The PROC of a CALL, or null after message 32.
FiNode* chk_resolve_call(FiNode* node, FiNameRef* ref);
// The PROPERTY of a CHECK PROPERTY, or null after message 32.
FiNode* chk_resolve_property(FiNode* node, FiNameRef* ref);
// The node named by the last component of a RUN path, or null.
FiNode* chk_resolve_run_element(FiNode* node, FiNameRef* path);
// The top-level component named like a CHECK STUB, or null.
FiNode* chk_resolve_stub(FiNode* node);
// The nearest enclosing TEST CLASS, TEST SUITE, TEST CASE or PROC named `name`.
FiNode* chk_find_enclosing(FiNode* node, FiText name);
// The first UML STATE sibling of `node` named `name`.
FiNode* chk_find_state(FiNode* node, FiText name);
// Binds the arguments of `part` to the formal parameters of `found`; 0, or
// -1 after message 33 at `where`, `line`.
int chk_bind_parameters(FiNode* found, FiNameRef* part, FiText where, uint32_t line);
// 0, or -1 after message 36 for a cycle of bases reached from `klass`.
int chk_inheritance_cycle(FiNode* klass);
