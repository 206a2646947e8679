// The rules raised while Clang reads characters, tokens and directives:
// comments, literals, macro definitions and invocations, conditional
// inclusion, includes and their guards, pragmas.
#pragma once

#include "review/clang/analysis.h"

namespace revclang {

// Hooks the lexical checks into the preprocessor (callbacks, comment
// handler and token watcher); the comment handler is kept by `analysis`.
void add_lexical_checks(clang::Preprocessor& pp, Analysis& analysis);

}  // namespace revclang
