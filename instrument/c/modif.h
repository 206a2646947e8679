// Source modifications of the instrumented file: texts inserted at positions
// of the preprocessed input, kept in order and applied to a copy of it; and
// the insertion points of the insertion pragmas, which turn a pragma line
// into code of the instrumented file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

struct alpha;
struct SrcPos;

// A character of the preprocessed input: 1-based physical line and column.
struct ModifPos {
  uint32_t line;
  uint32_t column;
};

// The physical line and column of a tree position.
ModifPos modif_pos(const SrcPos& pos);

// One text to insert.
struct modif {
  bool positioned;  // false: written at the end of the file
  ModifPos pos;
  int32_t key;      // signed order: +key after the character, -key before it
  const char* text;
  uint64_t seq;     // order of creation
};

// The modifications of one instrumented file, applied in the order of modif_before.
struct modif_list {
  std::vector<modif> items;
  std::deque<std::string> owned;  // copied texts, at stable addresses
  uint64_t next_seq = 0;
  bool sorted = true;
};

// Order of two positions with their signed keys (none: at the end of the file):
// by line, column, then key; equal keys keep insertion order when positive.
bool source_pos_before(const ModifPos* a, int32_t key_a, const ModifPos* b, int32_t key_b);
// True when a comes before b: position, then signed order, then creation
// (older first for positive orders, newer first otherwise).
bool modif_before(const modif& a, const modif& b);
// Adds a text at a position (none: at the end of the file), after or before its character.
void modif_add(modif_list* list, const ModifPos* pos, int32_t key, bool after, bool copy, const char* text);
// The first modification in order, or nullptr.
const modif* modif_first(modif_list* list);
// Copies the input to the output with every modification; returns the line count
// (1 + line ends of the input + line ends of the end texts).
long modif_apply(const char* input, FILE* out, modif_list* list, bool binary);
// Frees every modification and every copied text.
void modif_free(modif_list* list);

// An insertion point recorded by an insertion pragma.
struct refp {
  ModifPos start;      // the pragma's line, column 1
  ModifPos end;        // last character to comment out
  uint32_t kind;       // 2, 4, 8, 16, 30 or 32
  ModifPos rel_start;  // "@RELFLINE", column 0 when absent
  ModifPos rel_end;
  alpha* file;
  alpha* dir;
  uint32_t orig_line;  // logical line of the pragma
};

// Appends an insertion point (in source order).
void refp_add(uint32_t pragma_line, uint32_t end_column, uint32_t kind, uint32_t rel_column, uint32_t rel_end_column,
              alpha* file, alpha* dir, uint32_t orig_line);
// Turns the points of the active kinds that lie in a function body into code.
void refp_activate(modif_list* list, ModifPos body_start, ModifPos body_end, uint32_t active_kinds, alpha* file,
                   alpha* dir, uint32_t function_line);
// The first point of a kind, or nullptr.
const refp* refp_find_kind(uint32_t kind);
// Forgets every insertion point.
void refp_free_all();
