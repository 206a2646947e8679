// dravocov's run over a description and a trace in the work folder, one of
// them being the fuzzer's input; what a run leaves in the model and the
// interned texts is released first.
#pragma once

#include "foundation/cmdline.h"
#include "fuzz/support.h"
#include "instrument/c/alpha.h"
#include "reports/coverage/driver.h"
#include "reports/coverage/model.h"

#include <cstdlib>

namespace {

inline void fuzz_coverage(const std::uint8_t* fdc, std::size_t fdc_size, const std::uint8_t* tio,
                          std::size_t tio_size) {
  const std::string dir = fuzz_work_dir();
  fuzz_write_file("t.fdc", fdc, fdc_size);
  fuzz_write_file("t.tio", tio, tio_size);
  cov_files_free();
  alpha_table_free(nullptr);
  FuzzArgs args{"dravocov", dir + "/t.fdc", dir + "/t.tio", "-OUTPUT=" + dir + "/report.txt",
                "-CIO=" + dir + "/t.cio", "-CLEAN=" + dir + "/clean.tio"};
  if (fuzz_run_tool([&] { return covreport_main(args.argc(), args.argv()); }) == 9) std::abort();
  // What the command line left when a fatal error ended the run early.
  cmd_free_all();
}

}  // namespace
