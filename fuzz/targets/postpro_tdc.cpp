// Fuzz target: the report generator reading a test description (.tdc)
// against the results of a module test.
#include "fuzz/targets/postpro.h"

namespace {
std::string g_results;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_set_environment();
  g_results = fuzz_source_text("reports/unittest/tests/fixtures/module.rio");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz_postpro(data, size, reinterpret_cast<const std::uint8_t*>(g_results.data()), g_results.size());
  return 0;
}
