// The coverage report generator's writer of the test-process database.
#pragma once

#include <cstdint>
#include <vector>

class QString;

// Appends one record (date 0: now) of `values` for `key` to the measure's
// database under DRAVO_TPM_ROOT; 0 on success, 1 after a printed failure.
int tpm_write_measure(const char* measure, uint32_t key, uint32_t date, const std::vector<int32_t>& values);
// Prints a whole message line of the writer on the standard error stream.
void tpm_report_error(const QString& text);
