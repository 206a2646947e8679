// Message helpers that take plain 8-bit texts, reported at the current
// message location; the fatal and internal forms discard the generated files first.
#pragma once

#include <string_view>

// Information message with a plain-text argument.
void err_info_text(const char* code, std::string_view text);
// Counted warning with a plain-text argument.
void err_warning_text(const char* code, std::string_view text);
// Counted error with a plain-text argument.
void err_error_text(const char* code, std::string_view text);
// Discards the generated files, then ends the run with a fatal error (status 7).
[[noreturn]] void err_fatal_text(const char* code, std::string_view text);
// Discards the generated files, then ends the run with an internal error (status 9).
[[noreturn]] void err_internal_text(const char* code, std::string_view text);
