// Interned texts and counted lists of the C instrumentor.
#include "instrument/c/alpha.h"
#include "foundation/run_state.h"

#include "instrument/c/messages.h"

#include <cstring>
#include <iterator>
#include <map>
#include <unordered_map>

namespace {
[[maybe_unused]] const char ident[] = "@(#) Kolvane C instrumentor interned texts 7.0.0.1";
}

// A hash index in front of the chains: a lookup of an existing text costs one
// probe, while the chains keep their documented order for creation.
struct alpha_index {
  std::unordered_map<std::string_view, alpha*> map;
  // Per bucket, the last record of each length: where a new text is linked.
  std::map<uint32_t, alpha*> last_of_length[ALPHA_BUCKETS];
};

namespace {

alpha_table g_table{};

alpha_table* table_or_global(alpha_table* table) {
  return table ? table : &g_table;
}

// A run ended early leaves its texts in the global table.
[[maybe_unused]] const int run_state_kept = (run_state_add([] { alpha_table_free(nullptr); }), 0);

}  // namespace

void alpha_hash(std::string_view text, uint32_t* bucket, uint32_t* length) {
  uint32_t h = 0x4A4A4A4Au;
  uint32_t k = 0;
  for (unsigned char b : text) {
    h ^= static_cast<uint32_t>(b) << (8 * (k % 4));
    ++k;
  }
  *bucket = h % ALPHA_BUCKETS;
  *length = k;
}

bool alpha_lookup(std::string_view text, uint32_t* bucket, uint32_t* length, alpha** place,
                  alpha_table* table, alpha** found) {
  table = table_or_global(table);
  alpha_hash(text, bucket, length);
  *place = nullptr;
  *found = nullptr;
  for (alpha* a = table->buckets[*bucket]; a; a = a->next) {
    if (a->length < *length) {
      *place = a;
      continue;
    }
    if (a->length > *length) break;
    if (std::memcmp(a->text, text.data(), *length) == 0) {
      *found = a;
      return true;
    }
    *place = a;
  }
  return false;
}

alpha* alpha_create(std::string_view text, uint32_t bucket, uint32_t length, alpha* place,
                    alpha_table* table) {
  table = table_or_global(table);
  auto* a = static_cast<alpha*>(mem_alloc(sizeof(alpha)));
  a->text = static_cast<char*>(mem_alloc(length + 1));
  std::memcpy(a->text, text.data(), length);
  a->text[length] = '\0';
  a->length = length;
  if (place) {
    a->next = place->next;
    place->next = a;
  } else {
    a->next = table->buckets[bucket];
    table->buckets[bucket] = a;
  }
  if (!table->index) table->index = new alpha_index;
  table->index->map.emplace(std::string_view(a->text, a->length), a);
  table->index->last_of_length[bucket][length] = a;
  return a;
}

alpha* alpha_intern(std::string_view text, alpha_table* table) {
  if (text.empty()) return nullptr;
  alpha_table* t = table_or_global(table);
  if (t->index) {
    auto it = t->index->map.find(text);
    if (it != t->index->map.end()) return it->second;
  }
  uint32_t bucket, length;
  alpha_hash(text, &bucket, &length);
  // The new record goes behind the last record not longer than it (the chain's head when none).
  alpha* place = nullptr;
  if (t->index) {
    const auto& lengths = t->index->last_of_length[bucket];
    auto after = lengths.upper_bound(length);
    if (after != lengths.begin()) place = std::prev(after)->second;
  }
  return alpha_create(text, bucket, length, place, t);
}

alpha* alpha_intern(const char* text, alpha_table* table) {
  if (!text) return nullptr;
  return alpha_intern(std::string_view(text), table);
}

void alpha_table_init(alpha_table** table) {
  if (table) {
    *table = new alpha_table{};
    return;
  }
  // Empties the global table without freeing what it held.
  for (alpha*& head : g_table.buckets) head = nullptr;
  delete g_table.index;
  g_table.index = nullptr;
}

void alpha_table_free(alpha_table* table) {
  alpha_table* t = table_or_global(table);
  for (alpha*& head : t->buckets) {
    for (alpha* a = head; a;) {
      alpha* next = a->next;
      mem_free(a->text);
      mem_free(a);
      a = next;
    }
    head = nullptr;
  }
  delete t->index;
  t->index = nullptr;
  if (table) delete table;
}

uint32_t counted_list_add(counted_list** head, void* key) {
  counted_list** link = head;
  for (counted_list* c = *head; c; c = c->next) {
    if (c->key == key) return ++c->count;
    link = &c->next;
  }
  auto* cell = static_cast<counted_list*>(mem_alloc(sizeof(counted_list)));
  cell->key = key;
  cell->count = 1;
  *link = cell;
  return 1;
}

counted_list* counted_list_free(counted_list* head) {
  while (head) {
    counted_list* next = head->next;
    mem_free(head);
    head = next;
  }
  return nullptr;
}
