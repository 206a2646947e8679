// The component-test script compiler engine: the entry of a compiler and
// the hook table through which a flavour (C++, C, Ada) supplies what
// differs between them.
#pragma once

#include <string>
#include <vector>

// One entry of the language table of -LANGUAGE.
struct PtuLanguageEntry {
  const char* match;           // the upper-cased value to match; "" for the option absent
  const char* display;         // display name ("C++")
  int index;                   // language index of the generated code
  int secondary[2];            // further codes handed to the statement processor
  const char* default_target;  // target name when -TARGET is absent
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
};

// What a flavour of the compiler supplies to the engine.
struct PtuFlavour {
  const char* title;                       // banner and listing title, after the product name
  const char* program_word;                // program name in the command echo and usage
  std::vector<const char*> translation_prefixes;
  void (*register_catalogues)();
  std::vector<PtuLanguageEntry> languages;
  const char* runtime_include_variable;    // overrides the runtime header include
  const PtuHarness* harness;
  bool has_analyser;                       // the code under test can be analysed
};

// Runs one compilation with `flavour` and ends the process with its status.
[[noreturn]] void ptu_main(int argc, char** argv, const PtuFlavour& flavour);
// The flavour of the running compilation.
const PtuFlavour& ptu_flavour();
// The C++ flavour (dravopreproCPP).
const PtuFlavour& ptu_cxx_flavour();
