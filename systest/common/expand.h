// Replacement of variable references ($NAME, ${NAME}, @NAME, @{NAME}) in
// the paths and command lines of the system-test programs.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace dvs {

// The value of a variable, or none when it has none.
using VariableLookup = std::function<std::optional<std::string>(const std::string&)>;

// Replaces every reference made of `marker` and a name (letters, digits,
// underscores) or `marker` and a name in braces by its value; unknown names
// stay as written, braces included. A backslash before the marker gives the
// marker itself (the backslash is dropped) and no expansion.
std::string expand_references(const std::string& text, char marker, const VariableLookup& lookup);

// expand_references with the process environment as lookup.
std::string expand_environment(const std::string& text, char marker);

// The value of an environment variable, whole, or none.
std::optional<std::string> environment_value(const std::string& name);

}  // namespace dvs
