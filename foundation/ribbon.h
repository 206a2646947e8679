// Interned texts: ribbons (texts kept once per ribbon, named by entries)
// and the process-wide string-id store (one stored copy per text).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// One text held by a ribbon: where its characters start and how many.
struct RibbonEntry {
  RibbonEntry* next = nullptr;  // next entry of the same length chain
  std::int32_t start = 0;       // position of the first character in the ribbon
  std::int32_t length = 0;      // number of characters
};

// A store of texts that grows in pages and never moves them (opaque).
struct Ribbon;

// Stores one character at the end of the ribbon (internal error RUBNOTINI for null).
void ribbon_put_char(char c, Ribbon* ribbon);
// Stores the characters of `text` at the end of the ribbon.
void ribbon_put_text(std::string_view text, Ribbon* ribbon);
// The character at `position` (internal errors RUBNOTINI, DEBORUBAN).
char ribbon_get_char(std::int32_t position, const Ribbon* ribbon);
// Creates the ribbon when null, stores `text` and links a new entry after
// `after` (or at the head of its length chain).
RibbonEntry* ribbon_new_entry(std::string_view text, Ribbon*& ribbon, RibbonEntry* after);
// Copies the entry's characters into `out` (internal error DEBORUBAN for null).
void ribbon_get_text(const RibbonEntry* entry, std::string& out, const Ribbon* ribbon);
// Where `text` stands against the entry's text: -1 before, 0 equal, 1 after.
int ribbon_compare(const RibbonEntry* entry, std::string_view text, const Ribbon* ribbon);
// As ribbon_compare with "(" equal to "[" and ")" equal to "]"; an empty side gives 1.
int ribbon_compare_brackets(const RibbonEntry* entry, std::string_view text, const Ribbon* ribbon);
// The entry holding `text`, made when absent (creates the ribbon when null).
RibbonEntry* ribbon_intern(std::string_view text, Ribbon*& ribbon);
// Frees every entry and empties the ribbon; its entries become invalid.
void ribbon_clear(Ribbon* ribbon);

// ribbon_get_text on the global ribbon.
void ribbon_text(const RibbonEntry* entry, std::string& out);
// ribbon_intern on the global ribbon.
RibbonEntry* ribbon_intern_global(std::string_view text);
// ribbon_compare on the global ribbon.
int ribbon_compare_global(const RibbonEntry* entry, std::string_view text);
// The global ribbon (null until the first text is interned in it).
Ribbon* ribbon_global();

// Prepares the string-id store; does nothing once a text was stored.
void strid_init();
// The store's unique copy of `text` (equal texts give the same pointer);
// null for a null or empty text. Stored texts never move or change.
const char* strid_get(const char* text);
// The stored copy when the store already holds `text`, else null; stores nothing.
const char* strid_find(const char* text);
// `text` itself, or the store's static empty text for null.
const char* strid_or_empty(const char* text);
