// Fuzz target: the report generator reading the results of a run (.rio)
// against the description of a module test.
#include "fuzz/targets/postpro.h"

namespace {
std::string g_description;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_set_environment();
  g_description = fuzz_source_text("reports/unittest/tests/fixtures/module.tdc");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz_postpro(reinterpret_cast<const std::uint8_t*>(g_description.data()), g_description.size(), data, size);
  return 0;
}
