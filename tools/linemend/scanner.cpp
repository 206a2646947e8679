// Actions of linemend's scanner.
#include "tools/linemend/scanner.h"

#include "tools/linemend/markers.h"

#include <cstdlib>

void linemend_marker(LinemendScan* scan, const char* text, std::size_t length) {
  std::string line = marker_to_line_directive(text, length, scan->strip);
  std::fwrite(line.data(), 1, line.size(), scan->out);
}

void linemend_copy(LinemendScan* scan, const char* text, std::size_t length) {
  std::fwrite(text, 1, length, scan->out);
}

void linemend_scanner_failed(const char* message) {
  throw LinemendScanFailed{message};
}
