// Fuzz targets of dravocov: the input is a coverage description (.fdc) read
// with the trace of the report cases or, built with FUZZ_READS_TRACE=1, a
// coverage trace (.tio) read against their description. What a run leaves in
// the model and the interned texts is released after it.
#include "foundation/cmdline.h"
#include "fuzz/support.h"
#include "instrument/c/alpha.h"
#include "reports/coverage/driver.h"
#include "reports/coverage/model.h"

#include <cstdlib>

namespace {
std::string g_fixture;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_set_environment();
  g_fixture = fuzz_source_text(FUZZ_READS_TRACE ? "reports/coverage/tests/fixtures/calc.fdc"
                                                : "reports/coverage/tests/fixtures/run.tio");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto* fixture = reinterpret_cast<const std::uint8_t*>(g_fixture.data());
  const std::string dir = fuzz_work_dir();
  fuzz_write_file("t.fdc", FUZZ_READS_TRACE ? fixture : data, FUZZ_READS_TRACE ? g_fixture.size() : size);
  fuzz_write_file("t.tio", FUZZ_READS_TRACE ? data : fixture, FUZZ_READS_TRACE ? size : g_fixture.size());
  FuzzArgs args{"dravocov", dir + "/t.fdc", dir + "/t.tio", "-OUTPUT=" + dir + "/report.txt",
                "-CIO=" + dir + "/t.cio", "-CLEAN=" + dir + "/clean.tio"};
  if (fuzz_run_tool([&] { return covreport_main(args.argc(), args.argv()); }) == 9) std::abort();
  // What the run left (the tool frees it by ending the process), and what
  // the command line left when a fatal error ended the run early.
  cov_files_free();
  alpha_table_free(nullptr);
  cmd_free_all();
  return 0;
}
