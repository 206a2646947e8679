// The store of interned names.
#include "analysis/ada/names.h"

#include <memory>
#include <unordered_map>

fe_name* fe_name_intern(const std::string& text) {
  static std::unordered_map<std::string, std::unique_ptr<fe_name>> store;
  auto found = store.find(text);
  if (found != store.end()) return found->second.get();
  auto record = std::make_unique<fe_name>();
  record->text = text;
  fe_name* result = record.get();
  store.emplace(text, std::move(record));
  return result;
}

const char* fe_name_text(const fe_name* name) { return name ? name->text.c_str() : ""; }
