// Line markers of a C preprocessor's output rewritten as #line directives.
#pragma once

#include <cstddef>
#include <string>

// The #line directive for one marker line (from "#" to its newline included);
// with `strip`, what follows the file name is dropped.
std::string marker_to_line_directive(const char* text, std::size_t length, bool strip);
