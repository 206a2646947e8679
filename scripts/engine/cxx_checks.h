// C++ harness texts of tested variables: the check and the initialisation
// of one element, its loops, and the dynamic value lists of a test.
#pragma once

#include <string>
#include <vector>

// What the texts of one tested variable depend on.
struct CheckedVariable {
  int type_class = 0;         // ScriptTypeClass (0 ENTIER, 1 BOOLEEN, 2 CARACTERE, 3 REEL, ...)
  std::string type_word;      // C++ type of the variable ("short", "char*", ...)
  std::string type_code;      // its code: "u..." unsigned; "d..." double, "l..." long double
  int display_format = 6;     // DisplayFormat: 0 hexadecimal, 2 binary, others decimal
  bool ev_shown = false;      // EV ==: the value is shown, not checked
  bool init_absent = false;   // INIT ==: the variable is not initialised
};

// The texts of one element of a tested variable.
struct ElementTexts {
  std::string check;                 // the runtime check call; empty when none
  std::vector<std::string> init;     // initialisation and report of the initial value
  bool pointer_without_init = false; // INIT NONIL on a pointer: POINOINIT
};

// Builds the check and initialisation texts of one element (designator D,
// INIT, MIN and MAX texts, element number, index expression).
ElementTexts cxx_element_texts(const std::string& designator, const std::string& init,
                               const std::string& min, const std::string& max,
                               const CheckedVariable& variable, int element,
                               const std::string& index, bool init_not_constant,
                               bool bound_not_constant);
// Writes the code of one element: the check into the element's check part,
// the initialisation into the test.
void gen_variable_check(const std::string& designator, const std::string& init,
                        const std::string& min, const std::string& max,
                        const CheckedVariable& variable, int element, const std::string& index,
                        bool init_not_constant, bool bound_not_constant);

// A loop over an index of a tested array, opened and closed in the
// initialisation (unless `no_init`) and in the check part.
void gen_for_open(const std::string& low, const std::string& high, int direction,
                  const std::string& variable, bool no_init);
void gen_for_close(const std::string& low, const std::string& high, int direction,
                   const std::string& variable, bool no_init);
// The loop of the current J variable over `count` values.
void gen_index_loop(const std::string& count);
// The row break of compressed table checks.
void gen_interrupt(int row);

// The value of a list of items taken by the loop variable J<j>.
std::string gen_list_item_expression(const std::vector<std::string>& items, int j,
                                     bool pointer, const std::string& type_word);
// An INIT IN list: the macro of the class-part file; gives the value
// expression and the loop variable.
void gen_init_in_table(const std::string& list, const std::string& type_word, bool pointer,
                       std::string& value, std::string& loop_variable);
// EV IN and INIT selector lists taken by the loop J<loop>.
void gen_ev_in_table(const std::string& list, const std::string& type_word, int loop,
                     bool pointer, std::string& value);
void gen_init_selector_table(const std::string& list, const std::string& type_word, int loop,
                             bool pointer, std::string& value);
// INIT FROM ranges: kind 0 STEP, 1 NB_VALUE or NB_TIMES, 2 NB_RANDOM,
// 3 NB_RANDOM with +BOUNDS; `count` is the number of random values.
void gen_init_range_loop(const std::string& type_word, int kind, int count,
                         const std::string& low, const std::string& high,
                         const std::string& step, std::string& value, std::string& loop_variable);
// The factors of a random table of `count` values (kind 2 or 3).
std::vector<std::string> gen_random_factors(int kind, int count);
