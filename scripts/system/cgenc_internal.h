// What the pieces of the C tester generator share: the macros and members
// of the context structure that the shared statement code reaches, and
// the probe output.
#pragma once

#include "scripts/system/cgenc.h"

struct SemEntry;

// The context members of the index and repeat variables (I0..I20, J0..J20).
void cgenc_index_members();
// The selector structure of a message type with unions, as a context member.
void cgenc_selector_member(const SemEntry* type);
// The macros through which the shared code reaches the context: the flag of
// the last check, the index and repeat variables, the union selectors.
void cgenc_shared_macros();
// Undefines the names that bodies bound by reference.
void cgenc_release_bound_names();
// The probe source and the probe header's second part (-PROBE).
void cgenc_probe_output();
