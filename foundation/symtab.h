// The generic symbol table: named values of the script languages that the
// expression analyser folds into expressions.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "foundation/expr.h"

// Enters `name` with `value`: 1, or 0 for an empty name or a name already
// defined when `removable` is 0. A removable definition hides an earlier one.
int symtab_define(std::string_view name, int removable, const ExprValue& value, int language);
// Copies the value of `name` into `value`; 1 when found.
int symtab_lookup(std::string_view name, ExprValue& value, int language);
// Removes the visible definition of `name` when it is removable.
void symtab_remove(std::string_view name, int language);
// Calls `function(name, value)` for every entry, chain by chain.
void symtab_foreach(const std::function<void(const std::string&, const ExprValue&)>& function);
