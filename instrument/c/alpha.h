// Interned texts (one record per distinct text, with a word of marks) and
// counted lists of the C instrumentor.
#pragma once

#include <cstdint>
#include <string_view>

// One interned text.
struct alpha {
  char* text;
  uint32_t length;
  alpha* next;
  uint32_t marks;
};

constexpr int ALPHA_BUCKETS = 250;

// A table of interned texts: chains ordered by length, then by creation.
struct alpha_index;
struct alpha_table {
  alpha* buckets[ALPHA_BUCKETS];
  // Finds existing records without walking the chains; rebuilt with the table.
  alpha_index* index;
};

// Bits of the marks word shared by the instrumentor's modules.
enum AlphaMark : uint32_t {
  MARK_TYPEDEF = 0x1,
  MARK_FUNCTION_TYPEDEF = 0x2,
  MARK_EXIT_INSTR = 0x10,
  MARK_EXCLUDED_CALL = 0x20,
  MARK_RENAME = 0x40,
  MARK_REMOVE = 0xC0,
  MARK_TYPE_MODIFIER = 0x100,
  MARK_ACCEPT = 0x200,
  MARK_ACCEPT_CODE = 0x400,
  MARK_ACCEPT_UPTO = 0x800,
  MARK_REDUCE_MASK = 0x7000,
  MARK_REDUCE_IDENTIFIER = 0x1000,
  MARK_REDUCE_TYPENAME = 0x2000,
  MARK_REDUCE_NULL = 0x3000,
  MARK_REDUCE_EMPTY = 0x4000,
  MARK_REDUCE_CODE = 0x5000,
  MARK_FCTREDUCE = 0x8000,
  MARK_SPECIAL_EXTENSION = 0x10000,
  MARK_RETURN_TYPE = 0x20000,
  MARK_SELECTED_FILE = 0x80000,
  MARK_EXCLUDED_FILE = 0x100000,
  MARK_SELECTED_UNIT = 0x200000,
  MARK_EXCLUDED = 0x400000,
  MARK_SEEN = 0x800000,
  MARK_DUMP_CALLING = 0x1000000,
  MARK_DUMP_INCOMING = 0x2000000,
  MARK_DUMP_RETURNING = 0x4000000,
  MARK_USED = 0x10000000,
  MARK_NO_INSPECT = 0x20000000,
  MARK_NO_INSPECT_DIR = 0x40000000,
  MARK_RETURNS_VOID_POINTER = 0x80000000,
};

// The handler number of a special extension lives in bits 8 to 15.
constexpr uint32_t alpha_handler_of(uint32_t marks) { return (marks >> 8) & 0xFF; }

// The unique record of a text (the global table when none is given); none for an empty text.
alpha* alpha_intern(std::string_view text, alpha_table* table = nullptr);
// alpha_intern of a NUL-terminated text; none for a null or empty text.
alpha* alpha_intern(const char* text, alpha_table* table = nullptr);
// With an out parameter allocates an empty table; with none empties the global table.
void alpha_table_init(alpha_table** table);
// Frees every record of a table (the global table when none is given; it stays usable).
void alpha_table_free(alpha_table* table);
// The bucket of a text and its length.
void alpha_hash(std::string_view text, uint32_t* bucket, uint32_t* length);
// Looks a text up in its bucket; gives the record, or the place after which to insert it.
bool alpha_lookup(std::string_view text, uint32_t* bucket, uint32_t* length, alpha** place,
                  alpha_table* table, alpha** found);
// Creates the record of a text behind `place` (at the chain's head when none).
alpha* alpha_create(std::string_view text, uint32_t bucket, uint32_t length, alpha* place,
                    alpha_table* table);
// The text of an interned record, empty for none.
inline std::string_view alpha_view(const alpha* a) {
  return a ? std::string_view(a->text, a->length) : std::string_view();
}

// One cell of a counted list.
struct counted_list {
  void* key;
  uint32_t count;
  counted_list* next;
};

// Adds a key (pointer identity): 1 for a new cell, else the cell's new count.
uint32_t counted_list_add(counted_list** head, void* key);
// Frees every cell (not the keys); returns none.
counted_list* counted_list_free(counted_list* head);
