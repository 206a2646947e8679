// The test-description reader.
#include "reports/system/tdcread.h"

#include "reports/system/codes.h"
#include "reports/system/diag.h"
#include "reports/system/scan.h"

#include <cstdlib>

namespace dvspost {

namespace {

constexpr int kScopeSlots = 70;

int record_number(const std::string& text) {
  const long n = std::strtol(text.c_str(), nullptr, 10);
  if (n < 0 || n > 0x7fffffffL) fatal("ERRINTERN");
  return static_cast<int>(n);
}

RecSymbol* make_record(ScanRecord& line, const RecordCode& entry, RecSymbol* scope) {
  if (static_cast<int>(line.values.size()) < entry.field_count) fatal("ERRINTERN");
  auto* s = new RecSymbol;
  s->code = std::move(line.code);
  s->number = record_number(line.number);
  s->beginScope = scope;
  line.values.resize(entry.field_count);
  s->values = std::move(line.values);
  return s;
}

}  // namespace

std::unique_ptr<RecSymList> tdc_read(const std::string& name, std::string& generator) {
  generator = "NONE";
  ScanFile scan(name);
  auto list = std::make_unique<RecSymList>();
  std::vector<RecSymbol*> scopes;

  ScanRecord line;
  if (!scan.header(line) || line.values.size() != 4 || line.values[2] != "TDC file")
    fatal("NOTDCFILE");
  generator = line.values[1];
  if (line.values[0] != "v2.6a") fatal("TDCBADVER");
  list->append(make_record(line, *codgest_lookup("DRAVO Gravenel", 1), nullptr));

  while (scan.next(line)) {
    const RecordCode* entry = codgest_lookup(line.code, 1);
    if (!entry) continue;  // codes of later versions are passed over
    RecSymbol* s = make_record(line, *entry, scopes.empty() ? nullptr : scopes.back());
    list->append(s);
    if (entry->scope_kind == 3) continue;
    if (*s->value(entry->status_field) != "?") {
      if (static_cast<int>(scopes.size()) + 1 >= kScopeSlots) fatal("ERRINTERN");
      scopes.push_back(s);
      continue;
    }
    if (scopes.empty()) internal("BADPARAMS", QStringLiteral("tdc"));
    RecSymbol* open = scopes.back();
    scopes.pop_back();
    RecSymbol* r = s->prev;
    for (; r && r != open; r = r->prev)
      if (!r->endScope) r->endScope = s;
    if (!r || r->endScope) fatal("ERRINTERN");
    r->endScope = s;
    s->beginScope = open;
  }
  return list;
}

}  // namespace dvspost
