// Fuzz target: the C++ test-script compiler (dravopreproCPP) reading a script.
#include "fuzz/targets/script.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_set_environment();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz_script(ptu_cxx_flavour(), "dravopreproCPP", data, size);
  return 0;
}
