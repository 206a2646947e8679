// The C compiler's view of the code under test: the script preprocessor
// (the C preprocessor with the run's macro table), the symbol table of the
// declarations, the parsing of C texts at the script position, and the
// native text that the dispatcher hands to the declaration parser.
#pragma once

#include <string>
#include <vector>

#include "analysis/cxx/cerror.h"

struct CanaExprNode;
struct CanaSymbolTable;

// Sets the preprocessor up for the run: C mode, the ANSI and K&R flags, the
// macro definitions and include directories (the port's lib directory and
// the host's follow), no file read.
void ptuc_pp_init(bool ansi, bool kr, const std::vector<std::string>& definitions,
                  const std::vector<std::string>& include_dirs);
// Runs `text` through the preprocessor as script lines from `line` on (at
// the current script file when `located`, else unnamed); `out` is the
// result, empty when nothing results. Returns the number of errors.
int ptuc_preprocess_text(const std::string& text, int line, bool located, std::string& out);
// Preprocessed text in one line: newlines become blanks, line directives
// go, literals are kept, the result is trimmed.
std::string ptuc_flatten_cpp_text(const std::string& text);
// A script text preprocessed at the current script line and flattened;
// empty when nothing results.
std::string ptuc_preprocessed(const std::string& text);
// Defines (or with an empty value text, undefines) a macro of the script
// preprocessor.
void ptuc_define_macro(const std::string& name, const std::string& value);
void ptuc_undefine_macro(const std::string& name);
// Ends the preprocessing of the run (UNTERCOND for an open conditional).
void ptuc_preprocess_end();
// True when `name` is a defined macro of the script preprocessor.
bool ptuc_is_macro_defined(const std::string& name);

// The callback through which the analysers report at the script position.
AnaMessageCallback ptuc_message_callback();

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

// The native text of "#" and "!" lines met since the last statement.
void ptuc_native_append(const std::string& text, int line);
// Text already preprocessed (the runtime header) to parse with it.
void ptuc_native_append_prepared(const std::string& text);
// Before a statement: preprocesses the native text and parses it as
// declarations of the current service when declarations are analysed,
// then drops it (it keeps growing inside DEFINE STUB).
void ptuc_native_flush();
// The native text gathered inside a DEFINE STUB block, preprocessed; the
// buffer is emptied.
std::string ptuc_native_take();
