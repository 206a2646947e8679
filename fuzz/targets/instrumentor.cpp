// Fuzz target: dravocc1 instrumenting a preprocessed C file with the port's
// definition file; the first byte picks the instrumentation asked for. Runs
// follow one another in the process, with the run state put back between them.
#include "fuzz/support.h"
#include "instrument/c/alpha.h"
#include "instrument/c/driver.h"
#include "instrument/c/tree.h"

#include <QCoreApplication>

#include <cstdlib>
#include <filesystem>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_set_environment();
  const std::string ana = fuzz_work_dir() + "/port/ana";
  std::filesystem::create_directories(ana);
  const std::string def = fuzz_source_text("ports/linux-gcc/ana/dvct.def");
  fuzz_write_file("port/ana/dvct.def", reinterpret_cast<const std::uint8_t*>(def.data()), def.size());
  ::setenv("DVLTGT", (fuzz_work_dir() + "/port").c_str(), 1);
  // One application object for every run (cc1_main makes one only when the
  // process has none).
  static int argc = 1;
  static char name[] = "dravocc1";
  static char* argv[] = {name, nullptr};
  static QCoreApplication app(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const char* const kModes[][4] = {
      {"-NOINFO", nullptr},
      {"-PROC=RET", "-BLOCK=LOGICAL", "-CALL", "-COND=MODIFIED"},
      {"-TRACE", "-MEMPRO", "-PERFPRO", nullptr},
      {"-METRICS", "-COND=COMPOUND", "-COUNT", nullptr},
  };
  const auto& mode = kModes[size ? data[0] % 4 : 0];
  const std::string dir = fuzz_work_dir();
  // Every input starts from a work folder holding only the port: the
  // descriptions of earlier inputs (merged into at close, growing with each
  // run) would make a run depend on what ran before it, and slow.
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    if (entry.path().filename() != "port") std::filesystem::remove_all(entry.path());
  fuzz_write_file("t.i", data, size);
  FuzzArgs args{"dravocc1", dir + "/t.i", dir + "/t.c", "dvct.def", "-FDCNAME=" + dir + "/t.fdc",
                mode[0] ? mode[0] : "", mode[1] ? mode[1] : "",
                mode[2] ? mode[2] : "", mode[3] ? mode[3] : ""};
  // The state the previous input left goes first; the end of this run (its
  // temporaries, its unfinished descriptions) goes as the process's end
  // would take it, before the leak check.
  cc1_reset_run_state();
  const int status = fuzz_run_tool([&] {
    int argc = args.argc();
    while (argc > 1 && !*args.argv()[argc - 1]) --argc;
    return cc1_main(argc, args.argv());
  });
  cc1_reset_run_state();
  if (status == 9) std::abort();
  return 0;
}
