// The code tables of test descriptions and result files.
#include "reports/system/codes.h"

#include "reports/system/diag.h"

#include <cctype>
#include <cstring>
#include <unordered_map>

namespace dvspost {

namespace {

const RecordCode kTdcCodes[] = {
    {"DRAVO Gravenel", 4, 3, 0, ""}, {"A", 4, 1, 1, "?"},  {"B", 5, 1, 3, "?"},
    {"C", 3, 3, 0, ""},  {"D", 3, 1, 1, "?"},  {"E", 5, 3, 0, ""},  {"F", 1, 3, 0, ""},
    {"G", 1, 3, 0, ""},  {"H", 1, 3, 0, ""},   {"I", 4, 3, 0, ""},  {"J", 3, 3, 0, ""},
    {"K", 3, 1, 1, "?"}, {"L", 3, 1, 1, "?"},  {"M", 4, 3, 0, ""},  {"N", 3, 3, 0, ""},
    {"O", 3, 3, 0, ""},  {"P", 3, 1, 1, "?"},  {"Q", 2, 3, 0, ""},  {"R", 6, 3, 0, ""},
    {"S", 6, 1, 3, "?"}, {"T", 3, 1, 1, "?"},  {"U", 3, 3, 0, ""},  {"V", 2, 3, 0, ""},
    {"W", 4, 1, 2, "?"}, {"X", 2, 3, 0, ""},   {"Y", 3, 3, 0, ""},  {"Z", 4, 1, 1, "?"},
    {"CF", 5, 3, 0, ""}, {"IL", 1, 3, 0, ""},  {"SD", 4, 1, 1, "?"}, {"CN", 1, 3, 0, ""},
    {"FT", 2, 3, 0, ""}, {"TN", 2, 3, 0, ""},  {"TF", 2, 3, 0, ""}, {"FB", 1, 3, 0, ""},
    {"ID", 3, 3, 1, ""}, {"IC", 3, 3, 1, ""},  {nullptr, 0, 0, 0, nullptr}};

// The end record carries the end status and the duration of the run.
const RecordCode kRioCodes[] = {
    {"DRAVO Gravenel", 4, 3, 0, ""}, {"a", 2, 2, 2, "?"}, {"b", 0, 1, 3, "?"},
    {"c", 0, 3, 0, ""},  {"d", 0, 1, 1, "?"},  {"e", 0, 3, 0, ""},  {"f", 1, 3, 0, ""},
    {"g", 5, 3, 0, ""},  {"h", 2, 3, 0, ""},   {"i", 5, 3, 0, ""},  {"j", 1, 3, 0, ""},
    {"k", 1, 1, 1, "?"}, {"l", 2, 1, 1, "?"},  {"m", 1, 3, 0, ""},  {"n", 2, 2, 1, "?"},
    {"o", 1, 3, 0, ""},  {"p", 2, 1, 1, "a"},  {"q", 0, 3, 0, ""},  {"r", 4, 3, 0, ""},
    {"s", 4, 2, 2, "?"}, {"t", 5, 1, 2, "?"},  {"u", 1, 3, 0, ""},  {"v", 0, 3, 0, ""},
    {"w", 3, 1, 2, "?"}, {"x", 2, 3, 0, ""},   {"y", 1, 3, 0, ""},  {"z", 2, 1, 1, "?"},
    {"ie", 3, 3, 0, ""}, {"sd", 2, 2, 1, "?"}, {"ft", 1, 3, 0, ""}, {"tn", 1, 3, 0, ""},
    {"tf", 1, 3, 0, ""}, {"fb", 1, 3, 0, ""},  {"id", 4, 3, 0, "?"}, {"ic", 4, 2, 1, "?"},
    {nullptr, 0, 0, 0, nullptr}};

}  // namespace

// The entries of a table by code, built on first use: every record of a
// long result file is looked up.
const std::unordered_map<std::string, const RecordCode*>& index_of(const RecordCode* table) {
  static std::unordered_map<std::string, const RecordCode*> indexes[2];
  auto& index = indexes[table == kTdcCodes ? 0 : 1];
  if (index.empty())
    for (const RecordCode* t = table; t->code; ++t) index.emplace(t->code, t);
  return index;
}

const RecordCode* codgest_lookup(const std::string& code, int table) {
  const RecordCode* t = table == 1 ? kTdcCodes : table == 2 ? kRioCodes : nullptr;
  if (!t) fatal("ERRINTERN");
  const auto& index = index_of(t);
  const auto found = index.find(code);
  return found == index.end() ? nullptr : found->second;
}

bool codgest_is(const RecSymbol* record, const char* code) {
  if (!record) internal("BADPARAMS", QStringLiteral("codgest"));
  const std::string& c = record->code;
  if (c.size() != std::strlen(code)) return false;
  for (std::size_t i = 0; i < c.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(c[i])) != code[i]) return false;
  return true;
}

bool codgest_is_opening(const RecSymbol* record) {
  if (!record) internal("BADPARAMS", QStringLiteral("codgest"));
  bool result_table = true;
  const RecordCode* entry = codgest_lookup(record->code, 2);
  if (!entry) {
    result_table = false;
    entry = codgest_lookup(record->code, 1);
  }
  if (!entry) internal("BADPARAMS", QStringLiteral("codgest"));
  if (entry->scope_kind == 3) return false;
  const std::string* status = record->value(entry->status_field);
  if (!status) internal("BADPARAMS", QStringLiteral("codgest"));
  if (result_table && record->code == "z") return *status != "0" && *status != "1";
  if (entry->scope_kind == 1) return *status != entry->marker;
  return *status == entry->marker;
}

bool codgest_is_scope(const RecSymbol* record) {
  const RecordCode* entry = codgest_lookup(record->code, 1);
  return entry && entry->scope_kind != 3;
}

}  // namespace dvspost
