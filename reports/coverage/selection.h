// Selection of files, services and tests: the predicates every writer asks,
// and the check of the selection against the loaded descriptions.
#pragma once

#include <cstdint>
#include <string_view>

struct alpha;
struct ArgType;

// True when the source file of that name is selected (an empty name follows the default).
bool GetFileAuth(std::string_view source_name, const ArgType& options);
bool GetFileAuth(const alpha* source_name, const ArgType& options);
// True when the service is selected; none is an internal error.
bool GetServiceAuth(const alpha* service, const ArgType& options);
// True when the test is selected (none follows the default).
bool GetTestAuth(const alpha* test, const ArgType& options);
// Warns about selected names that match nothing, drops files without a selected
// service, and ends the run when nothing is left to report.
void tio_check_selection(const ArgType& options);
