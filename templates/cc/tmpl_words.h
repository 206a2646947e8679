// Words, titles and blocks that the C and C++ skeleton scripts share:
// variable lines, environment blocks, service headers and bodies, stub blocks.
#pragma once

#include "templates/core/tmpl_script.h"

#include <string>
#include <vector>

extern const TmplText TMPL_ENVIRONMENT_WORD;  // ENVIRONMENT
extern const TmplText TMPL_END_WORD;          // END
extern const TmplText TMPL_USE_WORD;          // USE
extern const TmplText TMPL_DEFINE_WORD;       // DEFINE
extern const TmplText TMPL_STUB_WORD;         // STUB
extern const TmplText TMPL_OTHERS_WORD;       // others
extern const TmplText TMPL_ARRAY_WORD;        // ARRAY
extern const TmplText TMPL_EV_WORD;           // ev

// indent, word, " ", name, ",\t\tinit = ", value, ",\t\t", ev word, " = init".
std::string tmpl_var_line(const std::string& indent, const std::string& word,
                          const std::string& name, const std::string& value);

// The environment block of a file: title, ENVIRONMENT, the variable lines,
// END ENVIRONMENT, USE, with E the unit word of the file.
void tmpl_write_file_environment(const std::string& file, const std::vector<std::string>& lines);

// What a service block holds between its header and its end.
struct TmplServiceBody {
  std::vector<std::string> parameters;   // declaration texts, written "    #..."
  std::string return_declaration;        // empty when none
  std::string instance_declaration;      // C++ methods: "Class instance;" (empty when none)
  bool blank_line = true;                // the empty line before the environment
  std::vector<std::string> environment;  // variable lines, indented
  std::vector<std::string> calls;        // texts written "        #..."
};

// Empty line, rule, title and name, rule, SERVICE, SERVICE_TYPE and its word, empty line.
void tmpl_write_service_header(const std::string& title_name, const std::string& service_name,
                               const char* type_word);
// Parameters, return, instance, environment, TEST 1, ELEMENT, call, and the ends.
void tmpl_write_service_body(const std::string& service_name, const TmplServiceBody& body);
// Writes a declaration text as native lines: each of its lines after "    #".
void tmpl_write_native(const std::string& text);
// The word "extern" of the language.
const char* tmpl_extern_word();
// Opens a stub block ("DEFINE STUB name").
void tmpl_stub_block_open(const std::string& name);
// Closes it ("END DEFINE").
void tmpl_stub_block_close();
// The stub block of a simulated file: an empty line, the block with one
// native line a declaration text, an empty line; nothing without texts.
void tmpl_write_file_stubs(const std::string& file, const std::vector<std::string>& texts);
// Empty line, the title of the tested file's global variables, empty line.
void tmpl_globals_title();
// The title of an integrated file with its base name, then an empty line.
void tmpl_integrated_title(const std::string& file);
// Empty line, the title of a simulated file with its base name, empty line.
void tmpl_simulated_title(const std::string& file);
// The text without its leading and trailing blanks and tabs.
std::string tmpl_trimmed(const std::string& text);
// The functions of a listing: "{", the names joined by ",", "}".
std::string tmpl_function_list(const std::vector<std::string>& names);
