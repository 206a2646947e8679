// The C compiler's view of the code under test: the symbol table of the
// declarations, the parsing of C texts at the script position, and the
// native text (gathered by the engine's script preprocessor) that the
// dispatcher hands to the declaration parser.
#pragma once

#include <string>
#include <vector>

#include "analysis/cxx/cerror.h"
#include "scripts/engine/preprocessor.h"

struct CanaExprNode;
struct CanaSymbolTable;

// The symbol table of the code under test.
CanaSymbolTable& ptuc_symbols();
// Empties it.
void ptuc_clear_symbols();
// Parses C declarations into it for `owner` ("" for the global scope), at
// the current script file and line.
void ptuc_parse_declarations(const std::string& text, const std::string& owner);
// Parses a C expression of the script in the scope of the current service;
// null for an empty text. The caller frees the tree (cana_expr_free).
CanaExprNode* ptuc_parse_c_expr(const std::string& text);
// A C text parsed at the script position and printed back in its normal
// form (a list written in "[" "]" becomes a brace list); false when it does
// not parse (the analyser has reported why).
bool ptuc_normal_form(std::string& text);
// A value text in its normal form, string concatenation written ",";
// empty when it does not parse.
std::string ptuc_canonical_expr_text(const std::string& text);

// Classes of a script expression: 1 name, 2 integer constant, 3 real
// constant, 4 string or character constant, 5 composite, 10 member
// access, 12 address, 18 unknown.
int ptuc_expr_value_class(const CanaExprNode* tree);

// Before a statement: preprocesses the native text and parses it as
// declarations of the current service when declarations are analysed,
// then drops it (it keeps growing inside DEFINE STUB).
void ptuc_native_flush();
