// Names out of signature texts: a small tokenizer and the declarator walk.
#include "instrument/cxx/signature.h"

#include <cctype>
#include <cstring>

namespace cxxi {
namespace {

bool ident_start(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_' || c == '$'; }
bool ident_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$'; }
bool is_ident(const std::string& t) { return !t.empty() && ident_start(t[0]); }

// Punctuators of more than one character, longest first.
const char* const kPunctuators[] = {"->*", "...", "<<=", ">>=", "<=>", "::", "->", "==", "!=", "<=", ">=", "&&",
                                    "||",  "++",  "--",  "+=",  "-=",  "*=", "/=", "%=", "&=", "|=", "^=", "<<", ".*"};

// Words that look like a declarator name before "(" but are not one.
bool not_a_name(const std::string& t) {
  static const char* const kWords[] = {"decltype", "__attribute__", "__attribute", "alignas", "throw", "noexcept",
                                       "__declspec", "sizeof", "alignof", "__typeof__", "typeof", "static_assert"};
  for (const char* w : kWords)
    if (t == w) return true;
  return false;
}

// Index after the group opened at `open` ("(" "[" "{" or "<"), or npos.
size_t skip_group(const std::vector<std::string>& t, size_t open) {
  const std::string o = t[open];
  const std::string c = o == "(" ? ")" : o == "[" ? "]" : o == "{" ? "}" : ">";
  int depth = 0;
  for (size_t i = open; i < t.size(); ++i) {
    if (t[i] == o) ++depth;
    else if (t[i] == c && --depth == 0) return i + 1;
    // Inside angle brackets, round brackets hold whatever they like.
    else if (o == "<" && t[i] == "(") {
      const size_t after = skip_group(t, i);
      if (after == std::string::npos) return after;
      i = after - 1;
    }
  }
  return std::string::npos;
}

// The tokens after the leading "template <...>" heads.
size_t after_template_heads(const std::vector<std::string>& t) {
  size_t i = 0;
  while (i + 1 < t.size() && t[i] == "template" && t[i + 1] == "<") {
    const size_t after = skip_group(t, i + 1);
    if (after == std::string::npos) return t.size();
    i = after;
  }
  return i;
}

// The qualified name that ends with the name token at `last` (walking back
// over "::" and template arguments).
std::vector<std::string> qualified_before(const std::vector<std::string>& t, size_t first_allowed, size_t last,
                                          std::string name) {
  std::vector<std::string> parts{std::move(name)};
  size_t i = last;  // index of the first token of the current part
  while (i >= first_allowed + 2 && t[i - 1] == "::") {
    size_t j = i - 2;
    if (t[j] == ">") {
      int depth = 0;
      while (true) {
        if (t[j] == ">") ++depth;
        else if (t[j] == "<" && --depth == 0) break;
        if (j == first_allowed) return parts;
        --j;
      }
      if (j == first_allowed) return parts;
      --j;
    }
    if (!is_ident(t[j])) break;
    parts.insert(parts.begin(), t[j]);
    i = j;
  }
  return parts;
}

std::string join(const std::vector<std::string>& tokens, size_t from, size_t to) {
  std::string out;
  for (size_t i = from; i < to; ++i) {
    if (!out.empty()) out += ' ';
    out += tokens[i];
  }
  return out;
}

}  // namespace

std::vector<std::string> cxx_tokens(const std::string& s) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < s.size()) {
    const char c = s[i];
    if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
    } else if (c == '/' && i + 1 < s.size() && s[i + 1] == '/') {
      while (i < s.size() && s[i] != '\n') ++i;
    } else if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
      const size_t end = s.find("*/", i + 2);
      i = end == std::string::npos ? s.size() : end + 2;
    } else if (c == '"' || c == '\'') {
      size_t j = i + 1;
      while (j < s.size() && s[j] != c) j += s[j] == '\\' ? 2 : 1;
      j = std::min(j + 1, s.size());
      out.push_back(s.substr(i, j - i));
      i = j;
    } else if (ident_start(c)) {
      size_t j = i;
      while (j < s.size() && ident_char(s[j])) ++j;
      out.push_back(s.substr(i, j - i));
      i = j;
    } else if (std::isdigit(static_cast<unsigned char>(c))) {
      size_t j = i;
      while (j < s.size() && (ident_char(s[j]) || s[j] == '.' || s[j] == '\'')) ++j;
      out.push_back(s.substr(i, j - i));
      i = j;
    } else {
      size_t length = 1;
      for (const char* p : kPunctuators)
        if (s.compare(i, std::strlen(p), p) == 0) {
          length = std::strlen(p);
          break;
        }
      out.push_back(s.substr(i, length));
      i += length;
    }
  }
  return out;
}

std::string normalized(const std::string& text) {
  const std::vector<std::string> t = cxx_tokens(text);
  return join(t, 0, t.size());
}

std::string joined_name(const std::vector<std::string>& name) {
  std::string out;
  for (const std::string& part : name) out += (out.empty() ? "" : "::") + part;
  return out;
}

std::vector<std::string> class_signature_name(const std::string& text) {
  const std::vector<std::string> t = cxx_tokens(text);
  size_t i = after_template_heads(t);
  while (i < t.size() && (t[i] == "class" || t[i] == "struct" || t[i] == "union" || t[i] == "typename")) ++i;
  // Attributes before the name.
  while (i + 1 < t.size() && t[i] == "[" && t[i + 1] == "[") {
    const size_t after = skip_group(t, i);
    if (after == std::string::npos) return {};
    i = after;
  }
  std::vector<std::string> parts;
  if (i < t.size() && t[i] == "::") ++i;
  while (i < t.size() && is_ident(t[i])) {
    parts.push_back(t[i++]);
    if (i < t.size() && t[i] == "<") {
      i = skip_group(t, i);
      if (i == std::string::npos) return {};
    }
    if (i < t.size() && t[i] == "::") {
      ++i;
      continue;
    }
    break;
  }
  return parts;
}

bool function_signature(const std::string& text, FunctionSignature& out) {
  out = FunctionSignature();
  const std::vector<std::string> t = cxx_tokens(text);
  const size_t first = after_template_heads(t);
  size_t open = std::string::npos;
  for (size_t i = first; i < t.size(); ++i) {
    if (t[i] == "operator") {
      // operator() names itself before its parameter list.
      size_t j = i + 1;
      std::string name = "operator";
      if (j + 1 < t.size() && t[j] == "(" && t[j + 1] == ")") {
        name += "()";
        j += 2;
      }
      bool word = false;
      for (; j < t.size() && t[j] != "("; ++j) {
        // A conversion operator keeps one blank before its type's words.
        if (is_ident(t[j]) && (name == "operator" || word)) name += ' ';
        word = is_ident(t[j]);
        name += t[j];
      }
      if (j >= t.size()) return false;
      out.name = qualified_before(t, first, i, name);
      open = j;
      break;
    }
    if (t[i] == "<" && i > first && is_ident(t[i - 1])) {
      const size_t after = skip_group(t, i);
      if (after == std::string::npos) return false;
      i = after - 1;
      continue;
    }
    if (t[i] == "[") {
      const size_t after = skip_group(t, i);
      if (after == std::string::npos) return false;
      i = after - 1;
      continue;
    }
    if (t[i] == "(") {
      if (i > first && is_ident(t[i - 1]) && !not_a_name(t[i - 1])) {
        std::string name = t[i - 1];
        size_t name_at = i - 1;
        if (name_at > first && t[name_at - 1] == "~") {
          name = "~" + name;
          --name_at;
        }
        out.name = qualified_before(t, first, name_at, name);
        open = i;
        break;
      }
      const size_t after = skip_group(t, i);
      if (after == std::string::npos) return false;
      i = after - 1;
    }
  }
  if (open == std::string::npos) return false;
  const size_t close = skip_group(t, open);
  if (close == std::string::npos) return false;
  // Parameters: split at the commas outside any bracket, default values cut.
  const size_t last = close - 1;  // the closing parenthesis
  auto add = [&](size_t from, size_t to) {
    size_t cut = from;
    int d = 0;
    for (; cut < to; ++cut) {
      const std::string& q = t[cut];
      if (q == "(" || q == "[" || q == "{" || q == "<") ++d;
      else if ((q == ")" || q == "]" || q == "}" || q == ">") && d > 0) --d;
      else if (q == "=" && d == 0) break;
    }
    if (cut > from) out.parameters.push_back(join(t, from, cut));
  };
  size_t start = open + 1;
  int depth = 0;
  for (size_t i = open + 1; i < last; ++i) {
    const std::string& k = t[i];
    if (k == "(" || k == "[" || k == "{" || k == "<") ++depth;
    else if ((k == ")" || k == "]" || k == "}" || k == ">") && depth > 0) --depth;
    else if (k == "," && depth == 0) {
      add(start, i);
      start = i + 1;
    }
  }
  add(start, last);
  if (out.parameters.size() == 1 && out.parameters[0] == "void") out.parameters.clear();
  if (!out.parameters.empty() && out.parameters.back() == "...") {
    out.parameters.pop_back();
    out.variadic = true;
  }
  for (size_t i = close; i < t.size(); ++i) {
    if (t[i] == "{" || t[i] == "->" || t[i] == "=" || t[i] == ":" || t[i] == "throw" || t[i] == "noexcept" ||
        t[i] == "REQUIRE" || t[i] == "ENSURE")
      break;
    if (t[i] == "const") out.isConst = true;
  }
  return !out.name.empty();
}

}  // namespace cxxi
