// The cross-reference records of the translation unit (types, fields,
// enumerators, variables, functions, references) and the analyser's own
// checks that stand for front-end diagnostics Clang does not give.
#pragma once

#include "review/clang/analysis.h"

#include <clang/AST/ASTContext.h>

namespace revclang {

// Walks the unit parsed so far and hands its records to the session.
void walk_translation_unit(Analysis& analysis, clang::ASTContext& context);

// The type walk of `type` for its code and indirection text.
TypeWalk type_walk(const clang::ASTContext& context, clang::QualType type);

}  // namespace revclang
