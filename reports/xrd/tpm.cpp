// Measures of the test-process database: the passed and failed tests of each
// converted report appended to the measure "UnitTesting" of the user.
#include "reports/xrd/xrd.h"

#include "reports/tpm/tpmdb.h"

#include "instrument/c/paths.h"

#include <cstdlib>

int tpm_write_measure(const char* measure, uint32_t key, uint32_t time, const std::vector<int32_t>& values,
                      const XrdMessageSink& sink) {
  return tpm_tool_write_measure(sink, measure, key, time, values);
}

void tpm_add_report(const std::string& document_path, const RodReport& report, const XrdMessageSink& sink) {
  if (!std::getenv("DRAVO_TPM_ROOT")) return;
  tpm_write_measure("UnitTesting", file_key(document_path.c_str()), 0,
                    {rod_passed_count(report), rod_failed_count(report)}, sink);
}
