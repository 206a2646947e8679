// The modifier-word lists of the analyser's lexers.
#include "analysis/cxx/cmodif.h"

#include "foundation/ribbon.h"

#include <cstring>
#include <string>

const char* const cmodif_direction_words[10] = {
  "_in", "_IN", "_out", "_OUT", "_inout", "_INOUT", "_no", "_NO", "_nocheck", "_NOCHECK"};

CmodifEntry* cmodif_first = nullptr;
CmodifEntry* cmodif_last = nullptr;

void cmodif_add(const char* word, int code, CmodifEntry** first, CmodifEntry** last)
{
  if (!first)
    return;
  auto* e = new CmodifEntry{strid_get(word), code, nullptr, nullptr};
  CmodifEntry* tail = *first;
  while (tail && tail->next)
    tail = tail->next;
  e->previous = tail;
  if (tail)
    tail->next = e;
  else
    *first = e;
  if (last)
    *last = e;
}

CmodifEntry* cmodif_find(const char* word, CmodifEntry** first, CmodifEntry**)
{
  if (!first || !word)
    return nullptr;
  for (CmodifEntry* e = *first; e; e = e->next)
    if (e->word && std::strcmp(e->word, word) == 0)
      return e;
  return nullptr;
}

void cmodif_remove(const char* word, CmodifEntry** first, CmodifEntry** last)
{
  CmodifEntry* e = cmodif_find(word, first, last);
  if (!e)
    return;
  if (e->previous)
    e->previous->next = e->next;
  else
    *first = e->next;
  if (e->next)
    e->next->previous = e->previous;
  else if (last)
    *last = e->previous;
  delete e;
}

void cmodif_clear(CmodifEntry** first)
{
  if (!first)
    return;
  for (CmodifEntry* e = *first; e;) {
    CmodifEntry* next = e->next;
    delete e;
    e = next;
  }
  *first = nullptr;
}

const char* cmodif_join(const char* a, const char* b)
{
  if (a && b)
    return strid_get((std::string(a) + ' ' + b).c_str());
  return a ? a : b;
}
