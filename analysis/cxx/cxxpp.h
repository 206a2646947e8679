// The C/C++ preprocessor of the analyser: set-up, preprocessing of texts
// with line markers, end of run. Diagnostics go to AnaMessageCallback.
#pragma once

#include "analysis/cxx/cerror.h"

#include <string>

struct PpMacro;

// Number of bucket heads of a macro table; the calling tool owns an array
// of this many null-initialised PpMacro pointers and passes it everywhere.
inline constexpr int CXXPP_MACRO_BUCKETS = 1403;

// Sets up a run: options, include directories (when directory_setup is
// non-zero), predefined and option macros, then takes in the directives of
// `file` (may be null). `definitions` and `include_dirs` are null-terminated
// arrays (either may be null).
void cxxpp_run_file(int ansi, int traditional, int language, const char* const* definitions,
                    const char* const* include_dirs, const char* file, PpMacro** macro_table,
                    int directory_setup);

// Preprocesses `text` as the input named `pseudo_name` starting at
// `first_line`; the result, with its line markers, replaces `output`.
// Returns the number of errors (severity 2) reported during the call.
int cxxpp_preprocess_string(const char* text, int analyse_all, const char* pseudo_name,
                            int first_line, std::string& output, PpMacro** macro_table,
                            AnaMessageCallback callback);

// The same for `text` as lines of `name` (not empty) from `line` on: the
// text is read after a "#line" marker naming that line and file.
int cxxpp_preprocess_located(const char* text, const char* name, int line, std::string& output,
                             PpMacro** macro_table, AnaMessageCallback callback);

// Ends a run: reports open conditionals, undefines the user macros, empties
// the modifier words and, when free_directories is set, the include list.
void cxxpp_finish(PpMacro** macro_table, int free_directories);

// Applies a "#pragma dravo sizeof" line met by the analyser (text after "sizeof").
void cxxpp_apply_sizeof_pragma(const char* text, const char* end);
// Applies a "#pragma dravo signof" line met by the analyser (text after "signof").
void cxxpp_apply_signof_pragma(const char* text, const char* end);

// Preprocess-only mode (off by default): exact line synchronisation with
// newlines, missing includes are warnings, optional single backslashes.
void cxxpp_set_preprocess_only(int on);

// Bytes of expanded macro bodies at most for one outermost input (64 MiB
// unless set; the fuzz target lowers it, so that each input stays quick):
// past them the run ends with NBRECURSI.
void cxxpp_set_expansion_limit(size_t bytes);

// Removes every entry of a macro table, built-ins included.
void cxxpp_macro_table_clear(PpMacro** macro_table);

// --- Services of the test-template generators. ---

// Set by the template generators: "#pragma dravo" without a word after it is ignored.
extern int cxxpp_template_mode;
// The replacement text of the user macro `name` of `macro_table`; false
// when it is not a macro or its replacement is empty.
bool cxxpp_macro_value(PpMacro** macro_table, const char* name, std::string& value);
// Defines a macro from a directive text ("NAME value", "F(x) body") unless
// the name is already a macro.
void cxxpp_define_text(PpMacro** macro_table, const char* text);
// Removes the macro named by the first word of `text`.
void cxxpp_undefine_text(PpMacro** macro_table, const char* text);
