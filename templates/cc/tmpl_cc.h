// The C and C++ template generators: the preprocessing contexts of the
// analysis, the frame of the skeleton script with its sections in their
// fixed order, and the scan of the tested file's preprocessor directives.
#pragma once

#include "templates/core/tmpl.h"

#include <string>
#include <vector>

struct PpMacro;

// The build of a C or C++ generator: its language word, the translations
// and catalogues of the template generators and the analysers, and the
// template mode of the preprocessor; the program adds its option rules and run.
TmplBuild tmpl_cc_build(const char* language_word);

// What the C and the C++ analyses put inside the frame of the script.
struct TmplLanguage {
  int source_kind;  // default extension of tested, integrated and simulated files
  // Sets up the two analysis contexts (table H with the first, table U with the second).
  void (*setup_contexts)();
  // Analyses native text (pending code lines, an include line) into table H.
  void (*analyse_native)(const std::string& text);
  // A used header, included by the script: analysed into both contexts.
  void (*used_header)(const std::string& header);
  // With -INSERT, the tested file included by the script: analysed into table H.
  void (*inserted_file)(const std::string& tested);
  // The declarations of the tested file, of an integrated file, the stubs of a simulated file.
  void (*tested_declarations)();
  void (*integrated_file)(const std::string& file);
  void (*simulated_stubs)(const std::string& file);
  // The stubs of the functions called without definition (C only; may be null).
  void (*unit_stubs)();
  // The environment of a file; statics too when asked.
  void (*file_environment)(const std::string& file, bool statics);
  // The services of the tested file.
  void (*services)();
  // The symbol-table listing of -SYMBTAB.
  void (*symbol_listing)(const std::string& command_echo);
  // Ends the preprocessing of both contexts.
  void (*finish_contexts)();
  // C++: a native block opened by replayed code and not closed gets "#}".
  bool closes_open_block;
};

// --- Preprocessing contexts (0: the script's headers, table H; 1: table U; 2: one file, table F). ---

// The macro table of a context.
PpMacro** tmpl_macros(int context);
// Starts the preprocessor of a context with the run's options and the
// extra definitions; the first context also sets the include directories.
void tmpl_pp_start(int context, const std::vector<std::string>& extra_definitions);
// Preprocesses `text` as the input named `name` in a context.
std::string tmpl_pp_text(int context, const std::string& text, const std::string& name = "");
// Preprocesses "#include" of a file (a name given as a macro is expanded first).
std::string tmpl_pp_file(int context, const std::string& file);
// Ends the preprocessing of a context.
void tmpl_pp_finish(int context);

// --- The script. ---

// Opens the script and writes the whole of it (sections, listing, close).
void tmpl_generate(const TmplLanguage& language, const std::string& command_echo);
// Completes the names, sets up the contexts, backs up and opens the script
// and writes its header comment; returns 1.
int tmpl_open_script(const TmplLanguage& language, const std::string& command_echo);
// Writes every section in its order.
void tmpl_write_script(const TmplLanguage& language);
// Writes the listing of -SYMBTAB, ends both contexts and closes the script.
void tmpl_finish(const TmplLanguage& language, const std::string& command_echo);
// The preprocess-only mode of the C generator: the tested file preprocessed into the generated file.
void tmpl_preprocess_only(const TmplLanguage& language);

// --- Directive scan of the tested file. ---

// Restates the tested file's includes and the definitions before them.
void tmpl_scan_tested_file(const TmplLanguage& language, const std::string& tested);
// Value of a condition of #if under the definitions of the scan; the fatal
// NBRECURSI ends the run on a definition that refers to itself.
long long tmpl_if_eval(const std::string& text);
// Records a definition ("NAME value") as if met in the scanned file.
void tmpl_on_define(const std::string& text, bool record);
void tmpl_on_undef(const std::string& text, bool record);
bool tmpl_is_defined(const std::string& text);
// Empties the definition and replay lists.
void tmpl_scan_reset();

// --- Shared by the C and C++ sections. ---

// The name of a stub block or an environment: base name, "_", extension,
// with ".", "," and "-" (`dash`) replaced by "_".
std::string tmpl_unit_word(const std::string& file, bool dash = true);
