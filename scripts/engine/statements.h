// The statement processor: the state shared by the statement handlers and
// the handlers of the block structure, declarations and directives.
#pragma once

#include <string>
#include <vector>

struct NameListNode;

// State of the statement processor for the whole run.
struct StatementState {
  // Blocks.
  bool header_seen = false;
  bool begin_seen = false;
  bool service_seen = false;
  bool header_include_written = false;
  bool service_open = false;
  bool test_open = false;
  bool element_open = false;
  bool family_open = false;
  bool family_or_element_seen = false;
  bool element_seen = false;
  bool test_has_content = false;
  bool element_has_content = false;
  bool environment_open = false;
  bool structure_open = false;
  bool stub_open = false;
  bool initialization_open = false;
  bool termination_open = false;
  bool segment_open = false;
  bool service_type_given = false;
  bool program_service_type_given = false;
  bool sequence_mode = false;
  bool declarations_to_analyse = false;

  // Declarations still to write.
  bool service_pending = false;
  bool test_pending = false;
  bool family_pending = false;
  bool procedure_begin_pending = false;

  int level = 0;  // 0 script, 1 service, 2 test, 3 element

  // Names.
  std::string service_name;
  std::string service_full_name;
  std::string test_name;
  std::string family_text = "INCONNUE";
  std::string repeat_count;
  std::string service_type_text;
  std::string expected_exception;
  std::string next_test_base;
  int next_test_phase = 0;
  std::string last_family_text;
  std::string environment_name;
  std::string structure_name;
  std::string stub_name;
  std::string stub_rest;

  // Counters.
  int service_count = 0;
  int test_number = 0;
  int element_number = 0;
  int current_test_item = 0;
  int dynamic_list_number = 0;
  int dynamic_loop_count = 0;
  bool any_test_generated = false;

  // Name lists.
  NameListNode* all_services = nullptr;
  std::vector<std::string> generated_services;
  NameListNode* executed_services = nullptr;
  NameListNode* tests_of_service = nullptr;
  NameListNode* generated_tests_of_service = nullptr;
  NameListNode* generated_tests = nullptr;
  NameListNode* all_families = nullptr;
  std::vector<std::string> service_comments;
  std::vector<std::string> test_comments;
  std::vector<std::string> family_comments;

  // SIMUL and IF.
  bool simul_open = false;
  bool else_simul_seen = false;
  bool system_seen = false;
  bool constants_declared = false;
};

StatementState& ptu_state();

// Names and switches handed over before the script is read.
struct GenerationNames {
  std::string results_path;
  std::string class_part;
  std::string program_name;
  std::string segment_name;
  std::string version;
  bool system = false;
  bool summary = false;
  bool compress = false;
  bool expand = false;
};
void ptu_set_generation_names(const GenerationNames& names);
const GenerationNames& ptu_generation_names();

// --- Block structure. ---
void ptu_service(const std::string& operand);
void ptu_end_service();
void ptu_test(const std::string& operand);
void ptu_end_test();
void ptu_family(const std::string& operand);
void ptu_end_family();
void ptu_element();
void ptu_end_element();
void ptu_next_test(const std::string& operand);
void ptu_emit_pending_service();
void ptu_emit_pending_test();
void ptu_emit_pending_family();
// The verdict on a TEST's repetition count that an analyser classified
// (`value_class`: 1 name, 2 integer constant, 5 composite, 10 member
// access, others refused): a name or a composite value (a member access
// too when `members`) is counted at run time; an integer constant must be
// at least 1 (else VALBOUCER) and `count` becomes its value, which
// `value(tree)` computes; anything else is TYPBOUCLE. `constant` tells a
// fixed count; false when refused.
bool ptu_repeat_count_verdict(int value_class, bool members, int (*value)(const void* tree),
                              const void* tree, std::string& count, bool& constant);
// Error CHARINVAL when `text` holds a character other than letters, digits and "_".
bool ptu_check_identifier(const std::string& text);
// The service names given so far, in order.
const std::vector<std::string>& ptu_all_services();
// Closes what is still open and writes the end of the harness.
void ptu_finish_generation();

// --- Declarations, directives and conditional blocks. ---
void ptu_header(const std::string& operand);
void ptu_begin();
void ptu_const(const std::string& operand);
void ptu_comment(const std::string& operand);
void ptu_service_type(const std::string& operand);
void ptu_simul();
void ptu_else_simul();
void ptu_end_simul();
void ptu_if(const std::string& operand);
void ptu_else();
void ptu_end_if();
bool ptu_if_open();
void ptu_initialization();
void ptu_end_initialization();
void ptu_termination();
void ptu_end_termination();
void ptu_environment(const std::string& operand);
void ptu_end_environment();
void ptu_use(const std::string& operand);
void ptu_exception(const std::string& operand);
void ptu_define_structure(const std::string& operand);
void ptu_field(const std::string& operand);
void ptu_inherite(const std::string& operand);
void ptu_end_define();
void ptu_define_stub(const std::string& operand);
void ptu_stub(const std::string& operand);
void ptu_declare(const std::string& operand);
void ptu_format(const std::string& operand);
// The checks of a FORMAT operand (place, "variable = format"); false after
// a message or while generation is inactive.
bool ptu_format_operand(const std::string& operand, std::string& variable, std::string& format);
bool ptu_include_code(const std::string& operand);
void ptu_include_segment(const std::string& operand);
void ptu_system(const std::string& operand);
void ptu_segment(const std::string& operand);
void ptu_end_segment();
void ptu_far();
void ptu_end_far();
void ptu_near();
void ptu_end_near();
void ptu_access(const std::string& operand);
void ptu_service_access(const std::string& operand);
void ptu_table(const std::string& operand);
void ptu_init_base(const std::string& operand);
// LIST: fills a list object before the call and checks its items after it.
void ptu_list(const std::string& operand);
// Statements whose processing this compiler does not provide (stubs and
// formats, which need the analysis of the code under test): reported so
// that the run fails.
void ptu_unsupported_statement(const std::string& statement);
// Releases what a level declared when its block ends (1 service, 2 test,
// 3 element): USE entries, environments, structures, DECLARE names.
void ptu_release_level(int level);

// Resolves the path of an include; true when it can be read (else FICINCINC).
bool ptu_check_include_file(const std::string& path, std::string& resolved);
// Writes "I<n> text" and advances the item number.
void ptu_include_record(const std::string& text);
// Writes "D<n> <test item> text" and advances the item number.
void ptu_environment_record(const std::string& text);

// The closing steps that repair an open block (messages in the script language).
void ptu_close_environment_first();    // C1, closing before the message
void ptu_close_environment_message();  // C1, message before closing
void ptu_close_define_first();         // C2, closing before the message
void ptu_close_define_message();       // C2, message before closing
void ptu_require_begin();              // C3
void ptu_close_init_term();            // C4, message before closing
