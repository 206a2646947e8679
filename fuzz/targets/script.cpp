// Fuzz targets of the test-script compilers: a script compiled by
// dravopreproCPP or, built with FUZZ_C_FLAVOUR=1, by dravopreproC, in
// process: what a compilation leaves in the compilers' globals is put back
// before the next one.
#include "fuzz/support.h"
#include "scripts/engine/engine.h"
#include "scripts/engine/run_state.h"
#include "scripts/engine/variables.h"
#if FUZZ_C_FLAVOUR
#include "scripts/c/c_flavour.h"
#endif

#include <QCoreApplication>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz_set_environment();
  static QCoreApplication app(*argc, *argv);
  // Each element checked one by one costs a fifth of a millisecond under
  // the sanitizers: a tenth of the tools' limit keeps an input within two
  // seconds, and the limit is reached the same way.
  ptu_set_elements_limit(kPtuMaxElementsOneByOne / 10);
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
  ptu_reset_run_state();
  // The compilers free nothing a process's end frees for them (the
  // analysers' tables): what they keep is not a leak of the input's making.
  if (fuzz_run_tool_unchecked([&]() -> int { ptu_main(args.argc(), args.argv(), flavour); }) == 9)
    std::abort();
  return 0;
}
