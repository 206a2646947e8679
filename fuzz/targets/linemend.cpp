// Fuzz target: linemend's scanner over any bytes, written to a memory stream.
#include "tools/linemend/scanner.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;  // fmemopen refuses an empty buffer
  FILE* in = ::fmemopen(const_cast<std::uint8_t*>(data), size, "r");
  char* text = nullptr;
  std::size_t length = 0;
  FILE* out = ::open_memstream(&text, &length);
  if (!in || !out) std::abort();
  linemend_filter(in, out, size % 2 == 0);
  std::fclose(in);
  std::fclose(out);
  std::free(text);
  return 0;
}
