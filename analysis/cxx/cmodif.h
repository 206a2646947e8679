// Modifier words: words the lexers pass over as type modifiers (the
// parameter-direction words of stubs, the words of the type_modifier pragma).
#pragma once

// One word of a modifier list (doubly linked, held as first/last pointers).
struct CmodifEntry {
  const char* word;        // interned text, compared case-sensitively
  int code;                // the caller's code, not interpreted here
  CmodifEntry* next;
  CmodifEntry* previous;
};

// The ten parameter-direction words, indexed by their code.
extern const char* const cmodif_direction_words[10];

// The analyser's modifier list, consulted by its lexers.
extern CmodifEntry* cmodif_first;
extern CmodifEntry* cmodif_last;

// Appends `word` (interned) with `code`; does not look for duplicates.
void cmodif_add(const char* word, int code, CmodifEntry** first, CmodifEntry** last);
// The first entry whose word equals `word`, or null.
CmodifEntry* cmodif_find(const char* word, CmodifEntry** first, CmodifEntry** last);
// Unlinks and frees the first entry whose word equals `word`.
void cmodif_remove(const char* word, CmodifEntry** first, CmodifEntry** last);
// Frees every entry and sets *first to null (*last is left as it was).
void cmodif_clear(CmodifEntry** first);
// Both words given: the interned text "a b"; only one: that one; none: null.
const char* cmodif_join(const char* a, const char* b);
