// The ident-marker scanner of `what`.
#include "tools/what/scanner.h"

#include <cstring>

namespace {
[[maybe_unused]] const char ident[] = "@(#) Kolvane what scanner 7.0.0.1";
const char kMarker[] = "@(#)";
}  // namespace

void WhatScanner::feed(const char* data, std::size_t size) {
  const char* p = data;
  const char* end = data + size;
  while (p < end) {
    if (matched_ == kCopying) {
      const char* start = p;
      while (p < end && *p != '\0' && *p != '\n' && *p != '\r') ++p;
      out_->append(start, std::size_t(p - start));
      if (p == end) return;
      // The terminating byte ends the text; the search resumes after it.
      out_->push_back('\n');
      matched_ = 0;
      ++p;
      continue;
    }
    if (matched_ == 0) {
      const void* at = std::memchr(p, '@', std::size_t(end - p));
      if (!at) return;
      p = static_cast<const char*>(at) + 1;
      matched_ = 1;
      continue;
    }
    char c = *p++;
    if (c == kMarker[matched_]) {
      if (++matched_ == 4) {
        out_->push_back('\t');
        matched_ = kCopying;
      }
    } else {
      // A byte that breaks the marker may start the next one: "@@(#)".
      matched_ = c == '@' ? 1 : 0;
    }
  }
}

void WhatScanner::finish() {
  if (matched_ == kCopying) out_->push_back('\n');
  matched_ = 0;
}
