// The built-in message catalogues as tables (for the loaders and the tests).
#pragma once

#include <span>

// One entry of a message catalogue.
struct MsgCatalogueEntry {
  const char* code;
  const char* context;   // translation context; null for a pass-through entry
  const char* text;      // source text, Latin-1
  const char* comment;   // translator comment when not the catalogue's usual one
  bool translated;
};

// The entries of catalogue "prepro", "modbas", "bibli" or "anaccpp" in
// registration order; empty for another name.
std::span<const MsgCatalogueEntry> msg_catalogue_entries(const char* name);
