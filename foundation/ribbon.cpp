// Ribbons (interned texts kept in pages that never move, named by entries
// in length chains) and the process-wide string-id store.
#include "foundation/ribbon.h"

#include "foundation/messages.h"
#include "foundation/textlib.h"

#include <cstring>
#include <memory>
#include <unordered_set>
#include <vector>

namespace {

constexpr int kChains = 51;            // lengths 0..49, and 50 or more
constexpr std::int32_t kPageSize = 1000;

}  // namespace

struct Ribbon {
  RibbonEntry* chains[kChains] = {};
  std::vector<std::unique_ptr<char[]>> pages;  // allocated as characters reach them
  std::int32_t count = 0;                      // characters stored; next position
};

namespace {

Ribbon* g_global_ribbon = nullptr;

int chain_of(std::size_t length) { return length >= kChains - 1 ? kChains - 1 : int(length); }

[[noreturn]] void ribbon_internal(const char* code) { err_internal_here(code, ""); }

int compare(const RibbonEntry* entry, std::string_view text, const Ribbon* ribbon,
            bool brackets) {
  if (!entry || !ribbon) return 1;
  const std::int32_t n = std::min<std::int32_t>(entry->length, std::int32_t(text.size()));
  if (brackets && n <= 0) return 1;
  auto canon = [brackets](char c) {
    if (brackets && c == '[') return '(';
    if (brackets && c == ']') return ')';
    return c;
  };
  for (std::int32_t i = 0; i < n; ++i) {
    const auto e = static_cast<signed char>(canon(ribbon_get_char(entry->start + i, ribbon)));
    const auto t = static_cast<signed char>(canon(text[std::size_t(i)]));
    if (e != t) return t < e ? -1 : 1;
  }
  if (std::int32_t(text.size()) > n) return 1;
  return entry->length > n ? -1 : 0;
}

}  // namespace

void ribbon_put_char(char c, Ribbon* ribbon) {
  if (!ribbon) ribbon_internal("RUBNOTINI");
  const std::size_t page = std::size_t(ribbon->count / kPageSize);
  if (page >= ribbon->pages.size()) ribbon->pages.push_back(std::make_unique<char[]>(kPageSize));
  ribbon->pages[page][ribbon->count % kPageSize] = c;
  ++ribbon->count;
}

void ribbon_put_text(std::string_view text, Ribbon* ribbon) {
  for (char c : text) ribbon_put_char(c, ribbon);
}

char ribbon_get_char(std::int32_t position, const Ribbon* ribbon) {
  if (!ribbon) ribbon_internal("RUBNOTINI");
  if (position < 0 || std::size_t(position / kPageSize) >= ribbon->pages.size())
    ribbon_internal("DEBORUBAN");
  return ribbon->pages[std::size_t(position / kPageSize)][position % kPageSize];
}

RibbonEntry* ribbon_new_entry(std::string_view text, Ribbon*& ribbon, RibbonEntry* after) {
  if (!ribbon) ribbon = new Ribbon;
  auto* entry = new RibbonEntry;
  entry->start = ribbon->count;
  entry->length = std::int32_t(text.size());
  RibbonEntry*& link = after ? after->next : ribbon->chains[chain_of(text.size())];
  entry->next = link;
  link = entry;
  ribbon_put_text(text, ribbon);
  return entry;
}

void ribbon_get_text(const RibbonEntry* entry, std::string& out, const Ribbon* ribbon) {
  if (!entry || !ribbon) {
    out.clear();
    ribbon_internal("DEBORUBAN");
  }
  std::string text;
  text.reserve(std::size_t(entry->length));
  for (std::int32_t i = 0; i < entry->length; ++i)
    text += ribbon_get_char(entry->start + i, ribbon);
  out = std::move(text);
}

int ribbon_compare(const RibbonEntry* entry, std::string_view text, const Ribbon* ribbon) {
  return compare(entry, text, ribbon, false);
}

int ribbon_compare_brackets(const RibbonEntry* entry, std::string_view text,
                            const Ribbon* ribbon) {
  return compare(entry, text, ribbon, true);
}

RibbonEntry* ribbon_intern(std::string_view text, Ribbon*& ribbon) {
  const std::int32_t length = std::int32_t(text.size());
  RibbonEntry* after = nullptr;
  if (ribbon) {
    RibbonEntry* e = ribbon->chains[chain_of(text.size())];
    while (e && e->length > length) {
      after = e;
      e = e->next;
    }
    while (e && e->length == length && ribbon_compare(e, text, ribbon) > 0) {
      after = e;
      e = e->next;
    }
    if (e && e->length == length && ribbon_compare(e, text, ribbon) == 0) return e;
  }
  return ribbon_new_entry(text, ribbon, after);
}

void ribbon_clear(Ribbon* ribbon) {
  if (!ribbon) return;
  for (RibbonEntry*& head : ribbon->chains) {
    while (head) {
      RibbonEntry* next = head->next;
      delete head;
      head = next;
    }
  }
  ribbon->count = 0;
}

void ribbon_text(const RibbonEntry* entry, std::string& out) {
  ribbon_get_text(entry, out, g_global_ribbon);
}

RibbonEntry* ribbon_intern_global(std::string_view text) {
  return ribbon_intern(text, g_global_ribbon);
}

int ribbon_compare_global(const RibbonEntry* entry, std::string_view text) {
  return ribbon_compare(entry, text, g_global_ribbon);
}

Ribbon* ribbon_global() { return g_global_ribbon; }

// ------------------------------------------------------- string-id store

namespace {

// The store's index only needs a well-spread hash; the foundation's hash
// code has too few values for stores of hundreds of thousands of names.
using StrIdHash = std::hash<std::string_view>;

// Stored texts live in pool blocks that are never freed or reused, so a
// stored text never moves; the set only indexes them.
struct StrIdStore {
  static constexpr std::size_t kInitialBlock = 100000;
  std::size_t block_size = kInitialBlock;
  std::size_t used = 0;
  std::vector<std::unique_ptr<char[]>> blocks;
  std::unordered_set<std::string_view, StrIdHash> texts;

  const char* store(std::string_view text) {
    const std::size_t need = text.size() + 1;
    if (blocks.empty() || used + need >= block_size) {
      if (block_size <= need) block_size += need;
      blocks.push_back(std::make_unique<char[]>(block_size));
      used = 0;
    }
    char* copy = blocks.back().get() + used;
    std::memcpy(copy, text.data(), text.size());
    copy[text.size()] = '\0';
    used += need;
    texts.insert(std::string_view(copy, text.size()));
    return copy;
  }
};

StrIdStore& strid_store() {
  static StrIdStore* store = new StrIdStore;
  return *store;
}

const char kEmptyText[] = "";

}  // namespace

void strid_init() {
  StrIdStore& s = strid_store();
  if (s.texts.empty()) s.texts.reserve(10000);
}

const char* strid_get(const char* text) {
  if (!text || !*text) return nullptr;
  StrIdStore& s = strid_store();
  auto it = s.texts.find(std::string_view(text));
  if (it != s.texts.end()) return it->data();
  return s.store(text);
}

const char* strid_find(const char* text) {
  if (!text || !*text) return nullptr;
  StrIdStore& s = strid_store();
  auto it = s.texts.find(std::string_view(text));
  return it == s.texts.end() ? nullptr : it->data();
}

const char* strid_or_empty(const char* text) { return text ? text : kEmptyText; }
