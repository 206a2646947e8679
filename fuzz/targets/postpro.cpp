// Fuzz targets of dravopostpro: the input is a test description (.tdc) read
// with the results of the module fixture or, built with FUZZ_READS_RESULTS=1,
// results (.rio) read against its description.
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

std::string g_fixture;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_set_environment();
  g_fixture = fuzz_source_text(FUZZ_READS_RESULTS ? "reports/unittest/tests/fixtures/module.tdc"
                                                  : "reports/unittest/tests/fixtures/module.rio");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto* fixture = reinterpret_cast<const std::uint8_t*>(g_fixture.data());
  fuzz_write_file("t.tdc", FUZZ_READS_RESULTS ? fixture : data, FUZZ_READS_RESULTS ? g_fixture.size() : size);
  fuzz_write_file("t.rio", FUZZ_READS_RESULTS ? data : fixture, FUZZ_READS_RESULTS ? size : g_fixture.size());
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
  return 0;
}
