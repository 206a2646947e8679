// The code tables of test descriptions (upper case) and result files
// (lower case): value counts and how an opening record is told from a
// closing one.
#pragma once

#include "reports/system/symtab.h"

namespace dvspost {

// One code: its value count, scope kind (1 opens when the status value
// differs from the marker, 2 when it equals it, 3 plain), status value, marker.
struct RecordCode {
  const char* code;
  int field_count;
  int scope_kind;
  int status_field;
  const char* marker;
};

// The entry of `code` in table 1 (test description) or 2 (result file), or null.
const RecordCode* codgest_lookup(const std::string& code, int table);
// Whether the record's code is `code` in lower or upper case.
bool codgest_is(const RecSymbol* record, const char* code);
// Whether the record opens its scope.
bool codgest_is_opening(const RecSymbol* record);
// Whether the record's code is a scope code of the test description.
bool codgest_is_scope(const RecSymbol* record);

}  // namespace dvspost
