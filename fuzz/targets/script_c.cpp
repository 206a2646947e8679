// Fuzz target: the C test-script compiler (dravopreproC) reading a script.
#include "fuzz/targets/script.h"
#include "scripts/c/c_flavour.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_set_environment();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz_script(ptuc_flavour(), "dravopreproC", data, size);
  return 0;
}
