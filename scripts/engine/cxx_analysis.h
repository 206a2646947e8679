// The C++ compiler's view of the code under test: its preprocessing phase
// (the script preprocessor itself is the engine's), the symbol table of
// the analysed unit, the native declarations of the script, script
// expressions and their constant values, and the symbol file.
#pragma once

#include "analysis/cxx/cerror.h"
#include "scripts/engine/preprocessor.h"

#include <string>
#include <vector>

struct CxxDimBounds;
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

// The text of element `position` (from 0) of a brace list: a plain
// element at that position, or the value of an association whose index
// (or range) holds it; the OTHERS word holds every position (with
// `prefix`, the text reads "others=>" and the value). A tree that is no list
// gives its whole text. Returns 1 when the element came through OTHERS or
// the tree is no list, else 0 (`out` unchanged when the list has none).
int ptu_list_element_text(int position, const CxxExprNode* tree, std::string& out, bool prefix);
// The parsed bounds of the ranged parts of a designator (low, high), in
// order; free them with ptu_range_bounds_free.
CxxDimBounds* ptu_range_bounds_parse(const std::vector<std::string>& lows,
                                     const std::vector<std::string>& highs);
void ptu_range_bounds_free(CxxDimBounds*& bounds);
// A brace-list value fitted to the bounds (LISTEINVA, INDICEINC...): it
// becomes the expression over I<depth>... that selects each element.
void ptu_list_fit_bounds(CxxExprNode*& tree, CxxDimBounds* bounds, int depth);
// The class (ScriptTypeClass) of a value of `type`: integers ENTIER,
// signed characters CARACTERE, reals REEL, character strings CHAINE, other
// pointers and arrays POINTEUR, classes and unions INCONNU.
int ptu_type_class(CxxTypeDesc* type);
// The class of the type of an expression, or -1 when it has no known type.
int ptu_value_type_class(CxxExprNode* tree);

// --- The symbol file (-SYMBTAB). ---
void ptu_write_symbol_file(const std::string& source_text);

// --- The repetition count of a TEST (the flavour's repeat_count hook). ---

// The count expanded and classified: a name, a composite value or a member
// access is counted at run time, an integer constant must be at least 1
// and becomes its value (VALBOUCER), anything else is TYPBOUCLE.
bool ptu_cxx_repeat_count(std::string& count, bool& constant);
