// The one form in which the test-management adapters pass a node path: the
// console adapter encloses a path holding a blank in double quotes for the
// host's "Test Node" option, the execution adapter takes the quotes off
// before the path becomes one argument of the studio.
#pragma once

#include <string>

// The path, in double quotes when it holds a blank.
inline std::string kolvane_quote_node_path(const std::string& path) {
  if (path.find(' ') == std::string::npos) return path;
  return '"' + path + '"';
}

// The path without one pair of enclosing double quotes.
inline std::string kolvane_unquote_node_path(const std::string& value) {
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') return value.substr(1, value.size() - 2);
  return value;
}
