// Rewrites a preprocessor line marker ("# 12 \"a.c\" 1 3") as a directive
// every compiler accepts ("#line 12 \"a.c\"").
#include "tools/linemend/markers.h"

#include <cstring>

namespace {
[[maybe_unused]] const char ident[] = "@(#) Kolvane linemend markers 7.0.0.1";
}

std::string marker_to_line_directive(const char* text, std::size_t length, bool strip) {
  const char* end = text + length;
  const char* line_end = end;
  if (line_end > text && line_end[-1] == '\n') --line_end;
  const char* number = text;
  while (number < line_end && (*number < '0' || *number > '9')) ++number;
  const char* after = number;
  while (after < line_end && *after >= '0' && *after <= '9') ++after;
  std::string out = "#line ";
  const char* open = static_cast<const char*>(std::memchr(after, '"', std::size_t(line_end - after)));
  if (!open) {
    out.append(number, after);
    out += '\n';
    return out;
  }
  const char* close = static_cast<const char*>(std::memchr(open + 1, '"', std::size_t(line_end - open - 1)));
  if (close && strip && close + 1 < end && close[1] != '\r' && close[1] != '\n') {
    out.append(number, close + 1);
    out += '\n';
    return out;
  }
  out.append(number, end);
  return out;
}
