// C++ text of types and declarations: the type writer, the declaration
// writer and its modes, specifier words, re-indentation of stored bodies,
// identifier forms of qualified and operator names, and the member queries
// used to walk structured variables.
#pragma once

#include "analysis/cxx/cxxscope.h"
#include "analysis/cxx/cxxtypes.h"

#include <string>

// Modes shared by the type writer and the declaration writer.
enum CxxTextMode {
  CXX_MODE_PLAIN = 0,
  CXX_MODE_RETURN_VALUE = 1,
  CXX_MODE_CALL = 2,
  CXX_MODE_PROTOTYPE = 3,
  CXX_MODE_STUB = 4,
  CXX_MODE_OBJECT_POINTER = 5,
  CXX_MODE_CREATE = 6,
  CXX_MODE_VARIABLE = 7,
  CXX_MODE_DELETE = 8,
  CXX_MODE_TEMPLATE_ARGS = 9,
  CXX_MODE_CLASS_KEY = 10,
  CXX_MODE_NO_CLASS_KEY = 11,
};

// Writes `type` (following next_word chains) as prefix + middle + name + suffix.
int cxx_type_to_text_chained(CxxTypeDesc* type, std::string& prefix, std::string& middle,
                             std::string& suffix, int expand, const char* indent, int depth,
                             int definition, int mode, CxxTypeDesc* context_class);
// The same writer with an explicit chain flag.
int cxx_type_to_text(CxxTypeDesc* type, std::string& prefix, std::string& middle,
                     std::string& suffix, int expand, const char* indent, int depth, int definition,
                     int mode, CxxTypeDesc* context_class, int chain);
// The three parts joined around an empty name.
std::string cxx_type_text(CxxTypeDesc* type, int mode = 0, CxxTypeDesc* context_class = nullptr);
// Writes one declaration into `out` in the given mode.
int cxx_decl_to_text(CxxDecl* decl, std::string& out, const char* name_text, int mode, int expand,
                     int with_storage, const char* indent, const char* object_text);
// The specifier words of a declaration's flags.
void cxx_specifier_words(uint32_t flags, std::string& out);
// Copies a stored body with new indentation.
void cxx_reindent_text(const char* text, const char* work, const char* indent, int count,
                       int final_newline, std::string& out);
// Appends the qualified name of `name` declared in `scope`; keep == 0 makes it an identifier.
void cxx_mangle_operator_name(std::string& out, const char* name, const CxxScopeRef* scope,
                              const char* separator, int keep);
int cxx_member_index(CxxTypeDesc* type, const char* name, int include_functions);
CxxMemberNode* cxx_member_path(CxxTypeDesc* type, int n, int* counter, std::string& path,
                               int flatten);
int cxx_scalar_count(CxxTypeDesc* type, int flatten, int include_functions);
int cxx_member_accessible(const CxxMemberNode* member, int include_functions, int unit_is_friend);
