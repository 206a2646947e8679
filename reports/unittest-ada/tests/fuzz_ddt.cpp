// Fuzz target of the Ada report generator's readers: a test-data
// description read whole, or a test description's header records (whose
// E99 record reads the heater fixture's test-data description).
#include "reports/unittest-ada/description.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  using namespace postproada;
  if (text.rfind("0_BEGIN", 0) == 0 || text.find("0_TYPE") != std::string::npos) {
    DdtDescription d;
    ddt_read_text(text, fe_name_intern("1797570629"), d);
    return 0;
  }
  const std::string fixture =
      "0_BEGIN 0_ENCRYPTION_KEY 1797570629 0_MAX_TYPE_NUMBER 4 0_MAX_VARIANT_NUMBER 2\n"
      "0_TYPE 1 C 0_TERMINAL 0_INTEGER -50..150 0_END 0_END\n";
  TdcHeader header;
  DdtDescription d;
  std::size_t begin = 0;
  while (begin <= text.size()) {
    std::size_t end = text.find('\n', begin);
    if (end == std::string::npos) end = text.size();
    const std::string record = text.substr(begin, end - begin);
    if (tdc_header_record(record, header, d, [&](const std::string&, std::string& out) {
          out = fixture;
          return true;
        }))
      break;
    begin = end + 1;
  }
  return 0;
}
