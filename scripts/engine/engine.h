// The component-test script compiler engine: the entry of a compiler and
// the hook table through which a flavour (C++, C, Ada) supplies what
// differs between them.
#pragma once

#include <string>
#include <utility>
#include <vector>

struct VarStatement;
struct VarWalk;

// One entry of the language table of -LANGUAGE.
struct PtuLanguageEntry {
  const char* match;           // the upper-cased value to match; "" for the option absent
  const char* display;         // display name ("C++")
  int index;                   // language index of the generated code
  int secondary[2];            // further codes handed to the statement processor
  const char* default_target;  // target name when -TARGET is absent
};

// What the texts of one element of a tested variable depend on.
struct CheckedVariable {
  int type_class = 0;         // ScriptTypeClass (0 ENTIER, 1 BOOLEEN, 2 CARACTERE, 3 REEL, ...)
  std::string type_word;      // type of the variable in the generated code ("short", "char*", ...)
  std::string type_code;      // its code: "u..." unsigned; "d..." double, "l..." long double
  int display_format = 6;     // DisplayFormat: 0 hexadecimal, 2 binary, others decimal
  bool ev_shown = false;      // EV ==: the value is shown, not checked
  bool init_absent = false;   // INIT ==: the variable is not initialised
};

// Texts of the harness for tested variables and lists.
struct PtuVariableTexts {
  // The initialisation and the check of one element (designator, INIT, MIN
  // and MAX texts, element number, index expression).
  void (*element)(const std::string& designator, const std::string& init, const std::string& min,
                  const std::string& max, const CheckedVariable& variable, int element,
                  const std::string& index, bool init_not_constant, bool bound_not_constant);
  // A loop over an index of a tested array, around the initialisation
  // (unless `no_init`) and the check.
  void (*index_loop_open)(const std::string& low, const std::string& high, int direction,
                          const std::string& variable, bool no_init);
  void (*index_loop_close)(bool no_init);
  // The row break of a table's checks after the loop of `depth`.
  void (*row_break)(int depth);
  // Brackets of checks: 0 table mode, 1 constant mode, 2 learned block.
  void (*mode)(int mode, bool open, int number);
  // Dynamic value lists: the value expression of the current item and, for
  // the lists that run their own loop, its variable.
  void (*init_in_table)(const std::vector<std::string>& items, const std::string& type_word,
                        bool pointer, std::string& value, std::string& loop_variable);
  void (*value_loop)(const std::string& count);
  void (*ev_in_table)(const std::vector<std::string>& items, const std::string& type_word,
                      int loop, bool pointer, std::string& value);
  void (*init_selector_table)(const std::vector<std::string>& items,
                              const std::string& type_word, int loop, bool pointer,
                              std::string& value);
  void (*init_range_loop)(const std::string& type_word, int kind, int count,
                          const std::string& low, const std::string& high,
                          const std::string& step, std::string& value,
                          std::string& loop_variable);
  // The run-time count of the values of a STEP range, for record `record`.
  void (*range_count)(int record, const std::string& low, const std::string& high,
                      const std::string& step);
  // LIST: clearing (in the initialisation, or in the check part), one
  // insertion, the check of one expected item and of the items left over.
  void (*list_clear)(const std::string& list, bool check_part);
  void (*list_insert)(const std::string& list, const std::string& item);
  void (*list_check_item)(const std::string& list, const std::string& item,
                          const std::string& display, const std::string& number);
  void (*list_check_rest)(const std::string& list, const std::string& number);
};

// Texts of the harness at the fixed places of the block structure.
struct PtuHarness {
  // BEGIN: the program prologue and the include of the runtime header.
  void (*program_prologue)(const std::string& program_name);
  // First SERVICE: the include of the class-part file.
  void (*class_part_include)(const std::string& class_part);
  // First SERVICE without analysis: the constants of the script.
  void (*constants_block)();
  // CONST with analysis: one constant definition.
  void (*constant_definition)(const std::string& name, const std::string& value);
  // SERVICE: head of the service's function.
  void (*service_function_head)(const std::string& service);
  // Begin and end of a procedure (a service's function, or the program).
  void (*procedure_begin)(const std::string& name);
  void (*procedure_end)(const std::string& name);
  // First TEST of a service: the service number of the results.
  void (*service_number)(int number);
  // Declarations of the service and of the test for the results.
  void (*declare_service)(int item, const std::string& name);
  void (*declare_test)(int item, const std::string& name);
  // The test's opening when its declaration is suppressed (-NOEDIT).
  void (*open_test_without_declaration)();
  void (*test_number)(int number);
  // A repetition loop of the test; gives the loop variable's name.
  std::string (*repeat_loop)(const std::string& count);
  // A repetition count known only at run time.
  void (*declare_repeat)(int item, const std::string& count);
  // ELEMENT and END ELEMENT (service, test and element numbers).
  void (*element_open)(int service, int test, int element);
  void (*element_close)(int service, int test, int element, const std::string& expected_exception);
  // END TEST: the closing of the test's blocks.
  void (*test_close)();
  // After the last statement: the program's main part and the end of the harness.
  void (*finish_program)(bool any_service);
  // After the selection reports: the trailing line of the harness.
  void (*trailer)();
  // Tested variables and lists.
  const PtuVariableTexts* variables;
};

// What a flavour of the compiler supplies to the engine.
struct PtuFlavour {
  const char* title;                       // banner and listing title, after the product name
  const char* program_word;                // program name in the command echo and usage
  std::vector<const char*> translation_prefixes;
  void (*register_catalogues)();
  std::vector<PtuLanguageEntry> languages;
  const char* runtime_include_variable;    // overrides the runtime header include; null: no header
  const PtuHarness* harness;
  bool has_analyser;                       // the code under test can be analysed

  // Optional steps of a flavour; null keeps the engine's own.
  // The command line, in place of the engine's option analysis.
  void (*analyse_options)(int argc, char** argv) = nullptr;
  // Set-up of the analysis of the code under test, after the listing head.
  void (*prepare_analysis)() = nullptr;
  // A statement after its keyword and parameter checks: true when the
  // flavour handled it (the engine's handler is then not run).
  bool (*statement)(int code, const std::string& statement, const std::string& operand) = nullptr;
  // Unknown or refused keywords and parameters ending with ";" are warnings
  // (they are an error and an information otherwise).
  bool lenient_statements = false;
  // A native line ("#", "!" or "@" and its text, trimmed) before it is routed.
  void (*native_line)(const std::string& line) = nullptr;
  // The repetition count of a TEST under analysis: false when refused (after
  // its message); `count` becomes its text, `constant` tells a fixed count.
  bool (*repeat_count)(std::string& count, bool& constant) = nullptr;
  // Under analysis, one element of a tested variable analysed against the
  // code under test, in place of ptu_var_analyse (same contract).
  bool (*analyse_variable)(const std::string& operand, VarStatement& statement,
                           std::string& designator, VarWalk& walk) = nullptr;
  // Under analysis, the checks and description records of an analysed
  // variable, in place of the engine's (ptu_var_generate).
  void (*generate_variable)(const VarStatement& statement, const std::string& designator,
                            bool table) = nullptr;
  // Under analysis, whether a name is a constant of the script (learned values).
  bool (*constant_defined)(const std::string& name) = nullptr;
  // The declarations of a nesting level were released (1 service, 2 test, 3 element).
  void (*level_released)(int level) = nullptr;
  // The end of a DEFINE STUB block (END DEFINE, or a statement that closes
  // it), in place of the engine's: the flavour writes the block's stubs.
  void (*stub_block_end)() = nullptr;
  // The statements an environment in use keeps for the flavour
  // (ptu_env_store_statement), when it is written into an element: before
  // its records (`after_variables` false), then after its variables.
  void (*environment_statements)(const std::vector<std::pair<int, std::string>>& statements,
                                 bool after_variables) = nullptr;
  // A script line before it is echoed into the listing: the flavour may mask
  // what must not be shown there (the passwords of database accesses).
  void (*listing_line)(std::string& line) = nullptr;
  // The flavour's first records of the test description, before the
  // script's own ("E11 0").
  void (*description_preamble)() = nullptr;
};

// Runs one compilation with `flavour` and ends the process with its status.
[[noreturn]] void ptu_main(int argc, char** argv, const PtuFlavour& flavour);
// The flavour of the running compilation.
const PtuFlavour& ptu_flavour();
// The C++ flavour (dravopreproCPP).
const PtuFlavour& ptu_cxx_flavour();
