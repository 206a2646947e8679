// Fuzz target: dvw2xrd's report-data reader, then the report document of
// what it read written to a memory stream, and the curve values of every
// variable.
#include "reports/xmlwriter/xmllevel1.h"
#include "reports/xrd/xrd.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;  // fmemopen refuses an empty buffer
  FILE* in = ::fmemopen(const_cast<std::uint8_t*>(data), size, "r");
  if (!in) std::abort();
  const auto ignore = [](const QString&) {};
  std::unique_ptr<RodReport> report = rod_read_stream(in, "fuzz.rod", ignore);
  std::fclose(in);
  if (!report) return 0;
  char* text = nullptr;
  std::size_t length = 0;
  FILE* out = ::open_memstream(&text, &length);
  if (!out) std::abort();
  xml_init_stack();
  xml_format_int(-1);
  xml_freeze_node_depth(false);
  xrd_write_document(out, *report, "fuzz.xrd", -1, ignore);
  xml_close_until(out, XML_XROD);
  xml_writer_release();
  std::fclose(out);
  std::free(text);
  for (const RodService& s : report->services)
    for (const RodTest& t : s.tests)
      for (const RodElement& e : t.elements)
        for (const RodVariable& v : e.variables)
          for (const RodText* value : {&v.initial, &v.expected, &v.obtained}) {
            kvx_value(*value, false);
            kvx_value(*value, true);
          }
  return 0;
}
