// Queries of the semantic analysis to the C/C++ analyser: declarations
// found by name in a class scope (or the global one), types of expression
// texts, and the declarations of one file.
#pragma once

#include <string>
#include <vector>

struct CxxDecl;
struct CxxSymbolTable;
struct CxxTypeDesc;

// The analysed unit of the run (the interface files and the script's native code).
CxxSymbolTable& ana_symbols();
// The declaration of `name` seen from class `class_name` ("" global scope), or null.
CxxDecl* ana_find_declaration(const std::string& name, const std::string& class_name);
// The same, but only a declaration of exactly that scope.
CxxDecl* ana_find_member_declaration(const std::string& name, const std::string& class_name);
// A class, template, typedef-name, enumeration or union named `name`, of
// that scope first, then of the enclosing ones; null when none fits.
CxxTypeDesc* ana_find_type_or_function(const std::string& name, const std::string& class_name);
// The type of an expression text (analysed as the declaration "__dravo_var(text);"),
// null when the analysis reported an error; release it with ana_release_type.
CxxTypeDesc* ana_type_of_expression(const std::string& text);
void ana_release_type(CxxTypeDesc* type);
// Appends the file-scope declarations of `file_name`.
void ana_list_file_declarations(const std::string& file_name, std::vector<CxxDecl*>& list);
// 0 not a data object (function, class declaration), 1 variable, 2 static variable.
int ana_classify_declaration(const CxxDecl* decl);
