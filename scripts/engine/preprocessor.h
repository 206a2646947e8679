// The script preprocessor of a run, shared by the compilers: the macro
// table, the preprocessing of script texts at the script position, the
// macro test and definitions, and the native text ("#" and "!" lines)
// gathered between statements and preprocessed for the declaration
// analyser of the flavour.
#pragma once

#include "analysis/cxx/cerror.h"

#include <string>
#include <vector>

// --- The preprocessor. ---

// Sets the preprocessor up for the run: the ANSI and K&R flags, the
// language standard, the macro definitions and the include directories
// of the settings (the port's lib directory and the host's follow), no file
// read. The -STD_DEFINE file name gets its default extension; native lines
// are declarations from here on. Returns the -STD_DEFINE file preprocessed
// (empty without one), for the flavour to analyse.
std::string ptu_preprocessor_start(bool ansi, bool kr, int standard,
                                   const std::vector<std::string>& definitions);
// Runs a text through the preprocessor as lines of the current script from
// `line` on (`located`), or unnamed; `out` is empty when nothing results.
// Returns the number of errors.
int ptu_preprocess_text(const std::string& text, int line, bool located, std::string& out);
// Preprocessed text in one line: newlines become blanks, line directives
// go, literals are kept as they are, the result is trimmed.
std::string ptu_flatten_cpp_text(const std::string& text);
// A script text preprocessed at the current script line and flattened;
// empty when nothing results.
std::string ptu_preprocessed_text(const std::string& text);
// The same, but the text itself when nothing results.
std::string ptu_expand_script_text(const std::string& text);
// True when `name` is a defined macro of the run.
bool ptu_is_macro_defined(const std::string& name);
// Defines a macro of the run ("#define name value") or undefines it.
void ptu_define_macro(const std::string& name, const std::string& value);
void ptu_undefine_macro(const std::string& name);
// Ends preprocessing for the run (UNTERCOND for each open conditional).
void ptu_preprocess_end();
// The callback through which the analysers report at their own position;
// the script position is put back afterwards.
AnaMessageCallback ptu_analyser_callback();

// --- The native text. ---

// A native line ("#", "!" or "@" and its text) met by the reader: kept
// while the code is analysed and generation is active ("@" lines are not
// declarations).
void ptu_native_line(const std::string& line);
// A native line's text (its "#" or "!" dropped) at script line `line`;
// lines of another script (INCLUDE PTU) start a text of their own, the
// previous one preprocessed first while declarations are analysed.
void ptu_native_add(const std::string& text, int line);
// Text already preprocessed (the runtime header) to read with it.
void ptu_native_append_prepared(const std::string& text);
// The lines gathered so far, padded up to the current statement's line,
// preprocessed into the prepared text.
void ptu_native_close_raw();
// The prepared text.
const std::string& ptu_native_prepared();
// Forgets the native text.
void ptu_native_reset();
// The native text preprocessed; the buffer is emptied.
std::string ptu_native_take();
