// C typing of script variables: C types described in the script's terms
// (value class, type name, cast text, size, display format), the FORMAT
// bindings of each nesting level, the walk that turns a structured variable
// into its scalar elements with their share of the value texts, and the
// range and array-bound texts of designators.
#pragma once

#include <string>

struct CanaDecl;
struct CanaExprNode;
struct CanaTypeDesc;

// A C type in the script's terms.
struct PtucTypeDescription {
  int value_class = 0;  // 0 integer, 1 boolean, 2 character, 3 floating, 4 string, 6 pointer, 8 composite, 9 string pointer
  std::string name;     // "entier", "unsigned", "caractere", "double", "float", "chaine", "pointeur", "ptr_chaine"
  std::string c_text;   // the declaration text of the type (the cast of the harness)
  int size = 0;         // bits, negative when signed
};
// Describes a type (null: int).
PtucTypeDescription ptuc_describe_type(CanaTypeDesc* type);

// The display format of a type: base (0 hexadecimal ... 6 default), size
// in bits and the value class imposed by FORMAT (-1 when none).
struct PtucDisplay {
  int base = 6;
  int size = 0;
  int format_class = -1;
};
PtucDisplay ptuc_type_class(CanaTypeDesc* type);

// The type of a script expression in the scope of the current service,
// without diagnostics; null when it has none. Types it makes are released
// with the deferred types.
CanaTypeDesc* ptuc_expr_type_quiet(CanaExprNode* tree);
// A script expression parsed without diagnostics (null for an empty text).
CanaExprNode* ptuc_parse_c_expr_quiet(const std::string& text);
// Releases the types made by typing since the last release.
void ptuc_release_deferred_types();
// The declaration a variable name (or designator) refers to, or null.
CanaDecl* ptuc_find_variable(const std::string& name);

// FORMAT: binds the type text (a C type, a script type, or a display
// suffix "#..." alone) to the variable's type slot at `level`.
void ptuc_resolve_variable(int level, const std::string& designator, const std::string& type_text);
// Gives the slots bound at `level` back the types they had before.
void ptuc_undo_level_bindings(int level);
// While the table reads declarations it frees and refills its own types
// only: suspending gives every bound slot its declared type back, resuming
// binds them again (after `revised`, those whose declaration is untouched).
void ptuc_suspend_bindings();
void ptuc_resume_bindings(bool revised);
// Forgets the bindings, leaving every slot its declared type (a read that
// ended in the middle).
void ptuc_drop_bindings();

// The value texts of a variable, in the order the walk narrows them.
enum PtucValueKind : int { PV_INIT = 0, PV_EV = 1, PV_MIN = 2, PV_MAX = 3, PV_DELTA = 4 };
struct PtucValueTexts {
  std::string text[5];
};

// The walk of a variable over its scalar elements, one call per element.
struct PtucElementWalk {
  int element = 0;          // the element handed out last (from 1)
  bool structured = false;  // the variable holds a struct or union on the way
  bool is_const = false;    // the element's type is const
  bool last = false;        // no element follows
};
// The next scalar element of the variable `name`: its designator (ranges
// written low..high for the arrays on its way) and its share of the value
// texts (narrowed in place). False when the name does not parse.
bool ptuc_next_scalar_element(const std::string& name, std::string& designator,
                              PtucElementWalk& walk, PtucValueTexts& texts, bool learn_given);

// The designator with the ranges of its array dimensions appended
// ("[0..N-1]" per dimension; not for a character string).
std::string ptuc_array_bounds_text(const std::string& designator);
// A designator whose subscripts name enumerators, with their values in
// their place (BORSUPINC for an upper bound outside the enumeration).
std::string ptuc_range_text(const std::string& designator);
