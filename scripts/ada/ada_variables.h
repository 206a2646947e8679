// Tested variables of Ada scripts (VAR, ARRAY, STR): their clauses, the
// initialisation and check written into the harness, their description
// records, the variables of the environments in use, and the package of
// value functions written after the main procedure.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

// Kinds of initialisation and of expected value of a statement.
enum AdaInitKind { INIT_SIMPLE = 0, INIT_IN = 1, INIT_WITH = 2, INIT_STEP = 3, INIT_VALUE = 4,
                   INIT_RANDOM = 5, INIT_BOUNDS = 6, INIT_NOVALUE = 7, INIT_NONE = 8 };
enum AdaEvKind { EV_SIMPLE = 0, EV_MINMAX = 1, EV_IN = 2, EV_WITH = 3, EV_NOVALUE = 4, EV_LEARN = 5 };

// One VAR, ARRAY or STR statement as written.
struct AdaVarClauses {
  std::string designator;
  AdaInitKind init = INIT_NONE;
  std::string init_value;                 // INIT = v, INIT == v
  std::vector<std::string> init_list;     // INIT IN (...)
  std::string from, to, by;               // INIT FROM a TO b STEP/NB_... c
  AdaEvKind ev = EV_NOVALUE;
  bool ev_given = false;
  std::string ev_value, ev_max;           // EV = v; MIN = v, MAX = ev_max
  std::vector<std::string> ev_list;       // EV IN (...)
  std::string init_with, ev_with;         // INIT (name) WITH (...), EV (name) WITH (...)
  bool ev_is_init = false;                // EV = INIT
  std::string delta;
  bool delta_percent = false;
};

// Reads the clauses of a statement's operand; false with `problem` set.
bool ada_parse_var_clauses(const std::string& operand, AdaVarClauses& clauses, std::string& problem);
// The top-level comma-separated pieces of a text (parentheses, brackets and
// literals kept whole).
std::vector<std::string> ada_split_top_level(const std::string& text, char separator);

// A VAR (`flag` 1) or ARRAY/STR (0) statement of a test element.
void ada_var_statement(const std::string& operand, int var_flag);
// The statements an environment in use keeps, written into the element.
void ada_environment_statements(const std::vector<std::pair<int, std::string>>& statements,
                                bool after_variables);
// The handler that takes the front end's messages while the script runs
// (the clause reading silences it for its own trial).
void ada_variables_message_handler(void (*handler)(int, int, const struct fe_name*, int, int,
                                                    const std::vector<std::string>&));
// A new element: its covered variables are forgotten.
void ada_element_started();
// A text made an Ada identifier: letters and digits kept, each run of other
// characters one "_", leading digits dropped ("Dravo" when nothing is left).
std::string ada_identifier(const std::string& text);
// The name of the package of value functions, from the harness's base name.
void ada_set_value_package(const std::string& base_name);
const std::string& ada_value_package();
// The run stamp (seconds) that seeds the value table.
void ada_set_run_stamp(unsigned long long stamp);
// Writes the value functions (Random, Eval_Nbvalue) of the stub-variables
// package: their declarations to `spec`, their bodies to `body`.
void ada_write_value_functions(const std::function<void(const std::string&)>& spec,
                               const std::function<void(const std::string&)>& body);
// Random values drawn from a run stamp, uniform on 0..1000 (the table of
// the value package).
std::vector<int> ada_random_table(unsigned long long stamp, int count);
