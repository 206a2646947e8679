// Fuzz target: dravocov reading a coverage description (.fdc) with the
// trace of the report cases.
#include "fuzz/targets/coverage.h"

namespace {
std::string g_trace;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_set_environment();
  g_trace = fuzz_source_text("reports/coverage/tests/fixtures/run.tio");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz_coverage(data, size, reinterpret_cast<const std::uint8_t*>(g_trace.data()), g_trace.size());
  return 0;
}
