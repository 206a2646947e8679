// Names out of the signature texts of a contract or driver script: the
// qualified name a class or function signature declares, and what its
// parameter list says for choosing among overloads.
#pragma once

#include <string>
#include <vector>

namespace cxxi {

// What a function signature declares.
struct FunctionSignature {
  std::vector<std::string> name;        // qualified name, template arguments left out ("Stack", "push")
  std::vector<std::string> parameters;  // each parameter's tokens joined by blanks, default value left out
  bool isConst = false;                 // "const" after the parameter list
  bool variadic = false;                // "..." ends the parameter list
};

// The tokens of a C++ text, comments left out (identifiers, numbers,
// literals and punctuators; "::" and "->" are one token).
std::vector<std::string> cxx_tokens(const std::string& text);

// The qualified name a class signature names ("template <class T> class
// ns::Stack<T> : public Base" gives "ns", "Stack"); empty when it names none.
std::vector<std::string> class_signature_name(const std::string& text);

// The function a signature declares; false when no declarator with a
// parameter list is found.
bool function_signature(const std::string& text, FunctionSignature& out);

// The tokens of a text joined by one blank: two spellings of one
// declaration compare equal.
std::string normalized(const std::string& text);

// A qualified name written with "::".
std::string joined_name(const std::vector<std::string>& name);

}  // namespace cxxi
