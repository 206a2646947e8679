// The report generator's run over a description and results in the work
// folder, one of them being the fuzzer's input.
#pragma once

#include "fuzz/support.h"
#include "reports/unittest/postpro.h"

#include <cstdlib>

namespace {

// Ends the run like the tool's own sink would, minus the process exit; an
// internal error is a fault of the generator.
class FuzzSink : public postpro::MessageSink {
public:
  void report(postpro::Severity severity, const char*, const QString&) override {
    if (severity == postpro::Severity::Internal) std::abort();
  }
};

// Runs the generator on <work>/t.tdc and <work>/t.rio, both written first.
inline void fuzz_postpro(const std::uint8_t* tdc, std::size_t tdc_size, const std::uint8_t* rio,
                         std::size_t rio_size) {
  fuzz_write_file("t.tdc", tdc, tdc_size);
  fuzz_write_file("t.rio", rio, rio_size);
  postpro::ReportSettings settings;
  settings.write_ro = true;
  FuzzSink sink;
  const std::string root = fuzz_work_dir() + "/t";
  try {
    fuzz_run_tool([&] {
      postpro::postpro_run(settings, root, root, sink);
      return 0;
    });
  } catch (const postpro::RunEnded& end) {
    if (end.status == 9) std::abort();
  }
}

}  // namespace
