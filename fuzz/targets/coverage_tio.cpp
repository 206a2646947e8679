// Fuzz target: dravocov reading a coverage trace (.tio) against the
// description of the report cases.
#include "fuzz/targets/coverage.h"

namespace {
std::string g_description;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_set_environment();
  g_description = fuzz_source_text("reports/coverage/tests/fixtures/calc.fdc");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz_coverage(reinterpret_cast<const std::uint8_t*>(g_description.data()), g_description.size(), data, size);
  return 0;
}
