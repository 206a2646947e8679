// Fuzz target of the Ada report generator's readers: a test-data
// description read whole, or a test description read into the report tree
// (its E99 and E98 records read the heater fixture's test-data and stub
// descriptions, whatever file they name).
#include "reports/unittest-ada/tree.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

class QuietSink : public postpro::MessageSink {
public:
  void report(postpro::Severity, const char*, const QString&) override {}
};

const char* const kDdt =
    "0_BEGIN 0_ENCRYPTION_KEY 1797570629 0_MAX_TYPE_NUMBER 4 0_MAX_VARIANT_NUMBER 2\n"
    "0_TYPE 1 C 0_TERMINAL 0_INTEGER -50..150 0_END 0_END\n";
const char* const kMdt = "E97 1797570629\nM1 PROCEDURE LOG(STANDARD.INTEGER)\nV1 1 0_NAME Code\nM0\n";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  using namespace postproada;
  if (text.rfind("0_BEGIN", 0) == 0 || text.find("0_TYPE") != std::string::npos) {
    DdtDescription d;
    ddt_read_text(text, fe_name_intern("1797570629"), d);
    return 0;
  }
  ReportTree tree;
  QuietSink sink;
  bool stubs = false;
  TdcReader reader(tree, sink, [&stubs](const std::string&, std::string& out) {
    out = stubs ? kMdt : kDdt;
    stubs = !stubs;
    return true;
  });
  for (const std::string& record : tdc_records(text))
    if (reader.record(record)) break;
  return 0;
}
