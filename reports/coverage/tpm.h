// The writer of the test-process database: appends one record of a measure
// under the measure's lock file.
#pragma once

#include <cstdint>
#include <vector>

class QString;

// Appends one record (date 0: now) of `values` for `key` to the measure's
// files under DRAVO_TPM_ROOT; 0 on success, 1 after a printed failure.
int tpm_write_measure(const char* measure, uint32_t key, uint32_t date, const std::vector<int32_t>& values);
// Prints a message of the writer: "<product> - Test Process Monitor: <text>".
void tpm_report_error(const QString& text);
// Seconds after which a lock file that no live writer holds is taken as left by a dead one.
constexpr int TPM_STALE_LOCK_SECONDS = 10;
