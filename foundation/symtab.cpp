// The generic symbol table: 256 chains by the first character of the name,
// each kept in ascending byte order. Names are stored whole.
#include "foundation/symtab.h"

#include <array>
#include <list>

#include "foundation/files_settings.h"
#include "foundation/textlib.h"

namespace {
[[maybe_unused]] const char ident[] = "@(#) Kolvane foundation symtab 1.0";

struct SymtabEntry {
  std::string name;
  int removable = 0;
  ExprValue value;
};

using Chain = std::list<SymtabEntry>;

std::array<Chain, 256>& chains() {
  static std::array<Chain, 256> table;
  return table;
}

// Compares names as unsigned bytes.
int compare_names(std::string_view a, std::string_view b) {
  std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i)
    if (a[i] != b[i]) return (unsigned char)a[i] < (unsigned char)b[i] ? -1 : 1;
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

std::string case_folded(std::string_view name, int language) {
  std::string key(name);
  if (names_upper_cased(language)) str_to_upper(key);
  return key;
}

// The chain of `key` and the first entry whose name is not smaller.
Chain::iterator place(const std::string& key, Chain*& chain) {
  chain = &chains()[(unsigned char)key[0]];
  auto it = chain->begin();
  while (it != chain->end() && compare_names(it->name, key) < 0) ++it;
  return it;
}
}  // namespace

int symtab_define(std::string_view name, int removable, const ExprValue& value, int language) {
  if (name.empty()) return 0;
  std::string key = case_folded(name, language);
  Chain* chain;
  auto it = place(key, chain);
  if (it != chain->end() && it->name == key && !removable) return 0;
  chain->insert(it, SymtabEntry{key, removable, value});
  return 1;
}

int symtab_lookup(std::string_view name, ExprValue& value, int language) {
  if (name.empty()) return 0;
  std::string key = case_folded(name, language);
  Chain* chain;
  auto it = place(key, chain);
  if (it == chain->end() || it->name != key) return 0;
  value = it->value;
  return 1;
}

void symtab_remove(std::string_view name, int language) {
  if (name.empty()) return;
  std::string key = case_folded(name, language);
  Chain* chain;
  auto it = place(key, chain);
  if (it != chain->end() && it->name == key && it->removable) chain->erase(it);
}

void symtab_foreach(const std::function<void(const std::string&, const ExprValue&)>& function) {
  for (const Chain& chain : chains())
    for (const SymtabEntry& e : chain) function(e.name, e.value);
}
