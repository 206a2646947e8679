// C++ typing of what the script names: designators typed against the
// analysed unit, tested variables walked element by element, FORMAT.
#pragma once

#include <string>

struct CxxExprNode;
struct CxxTypeDesc;
struct VarStatement;
struct VarWalk;

// The name of the current service when the analysed unit declares it as a
// class (the scope of the script's expressions), else null.
const char* ptu_service_class_name();
// The type of a designator tree in the analysed unit (names, members,
// subscripts, slices, dereferences, parentheses), or null.
CxxTypeDesc* ptu_designator_type(const CxxExprNode* tree);
// The type of a designator text, or null.
CxxTypeDesc* ptu_designator_text_type(const std::string& text);
// The script type word of a scalar type ("int", "unsigned", "char",
// "double", "string", "pointer(T*)"...), with the display suffix of a FORMAT
// binding of `designator` when one is in force.
std::string ptu_type_word(CxxTypeDesc* type);
// The declaration text of a type around a name: base + " " + prefix + name + suffix.
std::string ptu_type_declaration(CxxTypeDesc* type, const std::string& name);
// The base text, declarator prefix and suffix of a type.
void ptu_type_parts(CxxTypeDesc* type, std::string& base, std::string& prefix,
                    std::string& suffix);
// The upper bound text of an array type ("9" for [10], "(N)-1" for [N]);
// ERTAILTAB (unless `report` is false) and "0" when it has no size, for
// `designator`. Constants of the analysed unit are folded.
std::string ptu_array_upper(CxxTypeDesc* array, const std::string& designator, bool report = true);

// The analysed counterpart of ptu_var_analyse (flavour hook).
bool ptu_cxx_analyse_variable(const std::string& operand, VarStatement& statement,
                              std::string& designator, VarWalk& walk);
// FORMAT <variable> = <type>[#format] at `level`.
void ptu_cxx_format(int level, const std::string& designator, const std::string& format);
// The FORMAT bindings of a level end with it.
void ptu_cxx_undo_level_bindings(int level);

// The variable `exception` of an element that expects one: declared to the
// analysed unit as a pointer to the exception's type, forgotten at END ELEMENT.
void ptu_exception_declare(const std::string& exception_text);
void ptu_exception_forget();
