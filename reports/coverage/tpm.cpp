// The coverage report generator's front end of the test-process database:
// its messages go to the standard error stream.
#include "reports/coverage/tpm.h"

#include "reports/tpm/tpmdb.h"

#include <cstdio>

void tpm_report_error(const QString& text) {
  const QByteArray bytes = text.toLocal8Bit();
  std::fflush(stdout);
  std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stderr);
  std::fflush(stderr);
}

int tpm_write_measure(const char* measure, uint32_t key, uint32_t date, const std::vector<int32_t>& values) {
  return tpm_tool_write_measure(tpm_report_error, measure, key, date, values);
}
