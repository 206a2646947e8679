// Declarations of C and C++ code under test: the analysis entry points,
// the state of the analysis under way, and the services the test-script
// compilers call by the names they use.
#pragma once

#include "analysis/cxx/cerror.h"
#include "analysis/cxx/cxxsymtab.h"
#include "analysis/cxx/cxxtypes.h"

// Nested instantiations of class templates deeper than this are refused
// with a warning (a template that names itself with other arguments).
inline constexpr int CXX_INSTANTIATION_DEPTH_LIMIT = 64;

// Analyses a preprocessed C/C++ text into `table`; diagnostics go to
// `callback`. Returns 0, or 1 when the parse was abandoned (which is also
// reported as an error).
int cxx_analyse_text(const char* text, CxxSymbolTable* table, const char* context_name,
                     const char* file_name, int first_line, AnaMessageCallback callback,
                     int stub_flag, int direction_flag);
// Sets the analysis globals and opens an input context.
void cxx_analysis_begin(CxxSymbolTable* table, const char* file_name, int first_line, int stub_flag,
                        int direction_flag);
// Closes the input context and releases deferred list 0.
void cxx_analysis_end();
// Saves the shared, lexer and parser state before a nested analysis and resets them.
void cxx_analysis_push_state();
// Restores what the last push saved.
void cxx_analysis_pop_state();
// Number of analyses now under way (1 inside a top-level analysis).
int cxx_analysis_depth();
// Ends every analysis left open by a run that a fatal message ended in a
// process that goes on (scopes, saved states, depth), as a new process has it.
void cxx_analysis_abandon();

// State of the analysis under way.
const char* cxx_analysis_context_name();
const char* cxx_analysis_file_name();
int cxx_analysis_stub_flag();
int cxx_analysis_direction_flag();
// Sets where the lexer reads (the text must outlive the analysis).
void cxx_lexer_set_input(const char* text);

// The next name of an unnamed namespace ("dravo_unnamed_namespace_<n>").
const char* cppana_unnamed_namespace_name();

// --- Services under the names the test-script compilers use. ---
CxxSymbolEntry* cxx_symtab_entry_new(CxxDecl* decl, CxxSymbolEntry* next, CxxSymbolEntry* prev);
CxxSymbolEntry* cxx_declare(CxxSymbolEntry* entry, CxxSymbolTable* table, const char* file, int line,
                            int forward_ok);
void cxx_symtab_remove(const char* name, CxxSymbolTable* table, const CxxScopeRef* scope);
CxxEnumerator* cxx_find_enumerator(const char* name, CxxSymbolTable* table, CxxTypeDesc** enum_type,
                                   CxxSymbolEntry** entry, const CxxScopeRef* scope, int climb);
void cxx_enum_values(CxxTypeDesc* enum_type, const char* scope_name, const char* file, int line);
CxxTypeDesc* cxx_parse_type_name(const char* text, CxxSymbolTable* table, const char* file, int line);
int cxx_type_compatible(CxxTypeDesc* a, CxxTypeDesc* b);
int cxx_type_mode_word(CxxTypeDesc* type, int clear);
// Ends a block of stub definitions: recording stops and its list is emptied.
void cxx_stub_mode_end();
