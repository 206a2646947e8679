// Fuzz targets of the test-script compilers: a script compiled by
// dravopreproCPP or, built with FUZZ_C_FLAVOUR=1, by dravopreproC, in a child
// process (the compilers keep their state in globals).
#include "fuzz/support.h"
#include "scripts/engine/engine.h"
#if FUZZ_C_FLAVOUR
#include "scripts/c/c_flavour.h"
#endif

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_set_environment();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
#if FUZZ_C_FLAVOUR
  const PtuFlavour& flavour = ptuc_flavour();
#else
  const PtuFlavour& flavour = ptu_cxx_flavour();
#endif
  const std::string dir = fuzz_work_dir();
  fuzz_write_file("t.ptu", data, size);
  FuzzArgs args{"dravoprepro", dir + "/t.ptu", dir + "/t.out"};
  fuzz_run_tool_forked([&]() -> int { ptu_main(args.argc(), args.argv(), flavour); });
  return 0;
}
