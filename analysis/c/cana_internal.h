// Helpers shared by the C analyser's own modules; not part of its contract.
#pragma once

#include <string>
#include <string_view>

#include "analysis/c/cana_decl.h"

// The string-id store's copy of a text (null for an empty text).
const char* cana_intern(std::string_view text);

// 1-based position of the last occurrence of word in text, 0 when absent.
int cana_strrpos(const char* text, const char* word);

// Texts compared as texts; a null text equals nothing.
inline bool cana_same_text(const char* a, const char* b) {
  if (a == b) return a != nullptr;
  if (!a || !b) return false;
  return std::string_view(a) == std::string_view(b);
}

// Owners compared as texts, a null owner counting as the empty text.
inline bool cana_same_owner(const char* a, const char* b) {
  return std::string_view(a ? a : "") == std::string_view(b ? b : "");
}

// Diagnostic with a std::string argument.
inline void cana_emit(unsigned severity, const char* code, const std::string& argument, const char* file,
                      int line) {
  cana_emit_message(severity, code, argument.c_str(), file, line);
}

// Releases a descriptor that is no longer needed at the end of the parse.
inline void cana_discard(CanaTypeDesc* type) {
  if (type) cana_defer_push(type, 0);
}

// The enumerator constant that a name stands for in dimension texts, or null.
const char* cana_enum_constant_text(std::string_view name);
// Forgets every enumerator constant.
void cana_enum_constants_reset();
// Returns the analyser's process-wide state to that of a new run.
void cana_reset_run();

// Bodies of the analyser's message texts, for the development probe.
const char* cana_message_text(const char* code);

// The number of elements that an initialiser text gives an array declared
// with []: its element count for a brace list, -1 for an empty text or
// expression, 1 for anything else.
int cana_initializer_count(const char* text, const char* location);

// Number of descriptors on a deferred-release list.
int cana_defer_size(int index);
// Releases what was pushed on list index after it held size descriptors.
void cana_defer_release_to(int index, int size, CanaSymbolTable* table);

// The word that stands for all remaining elements in the script's language.
const char* cana_others_word();

// Run-wide state kept by the lexers and the grammar.
int& cana_anonymous_members();
bool& cana_placement_suffixes();
struct CanaMultibyte {
  bool checked = false;
  bool off = false;
};
CanaMultibyte& cana_multibyte();
