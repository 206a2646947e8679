// Tested variables of the C compiler analysed against the code under test:
// the VAR, ARRAY and STR operands (designator, type, INIT and VA clauses,
// C typing, element by element), their dynamic value lists, the
// initialisations and checks of the harness and their description records.
// The engine runs the statements and environments; these are its hooks.
#pragma once

#include <string>

struct TestedVariable;
struct VarStatement;
struct VarWalk;

// --- Analysis (the engine's analyse_variable hook). ---

// The next element of a VAR, ARRAY or STR operand: `designator` receives
// the element's designator; false after a reported error (the walk ends).
bool ptuc_analyse_var(const std::string& operand, VarStatement& statement, std::string& designator,
                      VarWalk& walk);
// The number of values of an INIT FROM form (0 when unknown).
int ptuc_from_value_count(const TestedVariable& v);
// True when a value of class `value_class` suits a variable of class
// `variable_class`; else the warning TYPEINCOM with `text`.
bool ptuc_check_value_class(int value_class, int variable_class, const std::string& text);
// The value class of a C value text (0 when it cannot be typed).
int ptuc_value_class_of(const std::string& text);

// --- Dynamic value lists (each replaces the clause text by the lookup of
// the current value; false when the list was refused). ---

bool ptuc_gen_init_in(TestedVariable& v);
bool ptuc_gen_init_from(TestedVariable& v);
bool ptuc_gen_va_in(TestedVariable& v);
bool ptuc_gen_string_list(TestedVariable& v);
// One value of a clause ("INIT", "VA", "DELTA", "MIN", "MAX"): with
// `preprocess` expanded, put in normal form and checked against the
// variable's class; " <clause>=<text>," is appended to `description`; INIT
// and VA become macros of the script preprocessor for the values after them.
bool ptuc_prepare_value(bool given, std::string& text, const TestedVariable& v, const char* clause,
                        std::string& description, bool preprocess);
// The description of an INIT FROM form (`text` becomes it).
bool ptuc_describe_init_from(std::string& text, const TestedVariable& v, const char* clause,
                             std::string& description);
// The description of an INIT IN or VA IN list (`list` becomes "[v1,v2]").
bool ptuc_describe_value_list(std::string& list, const TestedVariable& v, const char* clause,
                              std::string& description);

// --- Generation (the engine's generate_variable hook). ---

// The checks and records of one analysed variable; `table` checks a
// ranged designator as one table (A record).
void ptuc_generate_variable(const VarStatement& statement, const std::string& designator,
                            bool table);
// The initialisations and checks of the variable from its designator part
// `at` on; `count` receives its number of elements. False when a value was refused.
bool ptuc_gen_var(const VarStatement& statement, std::size_t at, const std::string& prefix,
                  int number, const std::string& offset, int& count, int depth, bool array_mode);
// The V records of every element (with its E12 location record).
void ptuc_describe_var(const VarStatement& statement, std::size_t at, const std::string& prefix,
                       int depth);
// The A record of a variable checked as one table.
void ptuc_describe_whole_var(const VarStatement& statement, const std::string& designator);
