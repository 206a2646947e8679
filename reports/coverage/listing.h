// Annotated listings (.lsc): each selected source file with a mark before
// every line and, under it, the branches of that line never hit.
#pragma once

#include <string>

struct ArgType;

// Writes the listings of every selected file; failures are warnings.
void lst_run(const ArgType& options);
// The path with the extension of its last component replaced (or appended).
std::string lst_change_extension(const std::string& path, const char* extension);
