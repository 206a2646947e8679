// The failures of a run that decide its exit status.
#include "reports/coverage/covmsg.h"

namespace {
[[maybe_unused]] const char ident[] = "@(#) Kolvane coverage report failures 7.0.0.1";
int g_failures = 0;
}  // namespace

void cov_note_failure() {
  ++g_failures;
}

bool cov_run_failed() {
  int errors = 0;
  msg_counts(&errors, nullptr);
  return errors > 0 || g_failures > 0;
}
