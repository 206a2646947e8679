// The C++ compiler's view of the code under test: its preprocessing phase
// (the script preprocessor itself is the engine's), the symbol table of
// the analysed unit, the native declarations of the script, script
// expressions and their constant values, and the symbol file.
#pragma once

#include "analysis/cxx/cerror.h"
#include "scripts/engine/preprocessor.h"

#include <string>

struct CxxExprNode;
struct CxxSymbolTable;
struct CxxTypeDesc;

// --- Preprocessing of script texts (the engine's preprocessor). ---

// The preprocessing phase: the analysed unit emptied and named DRAVO, the
// preprocessor set up with -DEFINE, -INCL (then the port's lib directory
// and the host's headers) and the -STD_DEFINE file analysed.
void ptu_analysis_phase();
// The callback through which the analyser reports at the script position.
AnaMessageCallback ptu_cxx_message_callback();

// --- The analysed unit. ---

CxxSymbolTable& ptu_cxx_symbols();
// Analyses C++ declarations into the analysed unit at the current script
// position; `class_filter` names the class whose members they are ("" none).
void ptu_analyse_declarations(const std::string& text, const std::string& class_filter);
// Before a statement: the native lines met since the last one are
// preprocessed and analysed as declarations (kept while a DEFINE STUB
// block is open).
void ptu_cxx_native_flush();
// The native text gathered inside a DEFINE STUB block, preprocessed; the
// buffer is emptied.
std::string ptu_cxx_native_take();

// --- Script expressions. ---

// Parses a script expression with the analyser's expression parser, names
// looked up in the analysed unit from the service's class, constant
// operations left unfolded (quietly: an unreadable text gives an empty or
// invalid tree); null for an empty text. Release the tree with
// ptu_expr_release.
CxxExprNode* ptu_parse_script_expr(const std::string& text);
void ptu_expr_release(CxxExprNode*& tree);
// The value of an integer constant expression as a 32-bit int: computed in
// 64 bits and wrapped explicitly; every refusal is a warning (CONSTINIT,
// DIVBYZERO, OVERFLOW) and gives 0.
int ptu_eval_const_expr(const CxxExprNode* tree);
// Value class: 1 symbolic, 2 integer, 3 real, 4 string, 5 composed,
// 10 member access, 12 address or allocation, 18 unknown.
int ptu_expr_value_class(const CxxExprNode* tree);
// Whether a value whose type has class `value_class` may be given to a
// variable of `variable_class` (ScriptTypeClass); TYPEINCOM otherwise.
bool ptu_check_value_class(int value_class, int variable_class, const std::string& text);
// A constant expression text evaluated when its class is integer or real;
// false (value 0) otherwise.
bool ptu_eval_const_text(const std::string& text, int& value);

// --- The symbol file (-SYMBTAB). ---
void ptu_write_symbol_file(const std::string& source_text);

// --- The repetition count of a TEST (the flavour's repeat_count hook). ---

// The count expanded and classified: a name, a composite value or a member
// access is counted at run time, an integer constant must be at least 1
// and becomes its value (VALBOUCER), anything else is TYPBOUCLE.
bool ptu_cxx_repeat_count(std::string& count, bool& constant);
