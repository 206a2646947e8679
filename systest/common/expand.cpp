// Replacement of variable references.
#include "systest/common/expand.h"

#include <cctype>
#include <cstdlib>

namespace dvs {
namespace {
bool is_name_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }
}  // namespace

std::string expand_references(const std::string& text, char marker, const VariableLookup& lookup) {
  std::string out;
  out.reserve(text.size());
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n; ++i) {
    const char c = text[i];
    if (c == '\\' && i + 1 < n && text[i + 1] == marker) {
      out += marker;
      ++i;
      continue;
    }
    if (c != marker) {
      out += c;
      continue;
    }
    std::size_t j = i + 1;
    std::string name;
    std::size_t end;
    if (j < n && text[j] == '{') {
      std::size_t k = j + 1;
      while (k < n && is_name_char(text[k])) ++k;
      if (k == j + 1 || k >= n || text[k] != '}') {
        out += c;
        continue;
      }
      name = text.substr(j + 1, k - j - 1);
      end = k + 1;
    } else {
      std::size_t k = j;
      while (k < n && is_name_char(text[k])) ++k;
      if (k == j) {
        out += c;
        continue;
      }
      name = text.substr(j, k - j);
      end = k;
    }
    if (std::optional<std::string> value = lookup(name))
      out += *value;
    else
      out.append(text, i, end - i);
    i = end - 1;
  }
  return out;
}

std::optional<std::string> environment_value(const std::string& name) {
  const char* v = std::getenv(name.c_str());
  if (!v) return std::nullopt;
  return std::string(v);
}

std::string expand_environment(const std::string& text, char marker) {
  return expand_references(text, marker, environment_value);
}

}  // namespace dvs
