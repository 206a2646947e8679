// What the pieces of the C tester generator share: the macros and members
// of the context structure that the shared statement code reaches, and
// the probe output.
#pragma once

#include "scripts/system/cgenc.h"

#include <cctype>
#include <string>
#include <vector>

struct SemEntry;

// Whether a character may stand in a C identifier.
inline bool cgenc_ident_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }
// The number of entries of a kind in the global scope.
int cgenc_count_kind(int kind);

// The C form of the shared statement code: set up for a model, the line
// filter, the first pass that gathers the prototypes of the functions.
void cgenc_lines_begin(const SemModel& model);
void cgenc_line(const std::string& text);
void cgenc_set_gathering(bool gathering);
const std::vector<std::string>& cgenc_prototypes();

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
// The entry function: main, or the -THREAD routine.
void cgenc_entry_function();
