// The "#pragma dravo" handler and the handler of pragmas Clang does not know.
#pragma once

#include "review/clang/analysis.h"

namespace revclang {

// Registers both handlers with the preprocessor (which owns them).
void add_pragma_handlers(clang::Preprocessor& pp, Analysis& analysis);

}  // namespace revclang
