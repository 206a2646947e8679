// The semantic model of a system-test script: scopes holding entries in
// source order, each entry with an optional descriptor of the facts the
// writers and generators need. Built by the semantic analysis.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct SemScope;
struct SemEntry;
struct SemDescriptor;

// Entry kinds.
enum SemKind : int {
  SE_SCENARIO = 0, SE_HEADER = 1, SE_PROC = 3, SE_CALL = 4, SE_FAMILY = 5, SE_COMMENT = 6,
  SE_DISABLE_CLEANUP = 10, SE_ENABLE_CLEANUP = 11, SE_WAITTIL = 12, SE_HASH_LINE = 13,
  SE_AT_LINE = 14, SE_WHILE = 15, SE_IF = 16, SE_CASE = 17, SE_WHEN_LABEL = 18, SE_ERROR = 19,
  SE_EXIT = 20, SE_INITIALIZATION = 21, SE_TERMINATION = 22, SE_VALUE_CHECK = 23,
  SE_ARRAY_LEVEL = 24, SE_SET = 25, SE_UNSET = 26, SE_CALL_ARG = 27, SE_WHEN_BRANCH = 28,
  SE_API_FUNCTION = 33, SE_API_PARAM = 34, SE_TEMPORARY = 35, SE_EXCEPTION = 36,
  SE_PROC_PARAM = 37, SE_STRUCT_LEVEL = 38, SE_ELEMENT = 39, SE_LEAF_VALUE = 40, SE_SHARE = 41,
  SE_RENDEZVOUS = 42, SE_LEAF_RANGE = 43, SE_DEF_MESSAGE = 44, SE_MESSAGE_VALUE = 45,
  SE_MESSAGE = 46, SE_MESSAGE_TYPE = 47, SE_CHANNEL = 49, SE_COMMTYPE = 50, SE_CALLBACK = 51,
  SE_NO_MESSAGE = 52, SE_MESSAGE_DATE = 53, SE_WAIT_BINDING = 54, SE_ADD_ID = 55,
  SE_CLEAR_ID = 56, SE_MATCH_ITEM = 57, SE_WAIT_CONDITION = 58, SE_UNION_LEVEL = 59,
  SE_TIMER_START = 60, SE_TIMER_DECL = 61, SE_RESET = 63, SE_PAUSE = 64, SE_PRINT = 65,
  SE_CATCH = 66, SE_SEND = 67, SE_PROCSEND = 68, SE_DECLARE_INSTANCE = 69,
  SE_INSTANCE_DECL_BEGIN = 70, SE_INSTANCE_DECL_END = 71, SE_NATIVE_SECTION_BEGIN = 72,
  SE_NATIVE_SECTION_END = 73, SE_INSTR_SECTION_BEGIN = 74, SE_INSTR_SECTION_END = 75,
  SE_BLOCK_INSTANCE = 76, SE_LEAF_OTHER = 77, SE_FLUSH_TRACE = 78, SE_TRACE_ON = 79,
  SE_TRACE_OFF = 80, SE_OBJECT_TYPE = 81, SE_INTERSEND = 82, SE_INTERRECV = 83,
};
inline constexpr int kSemKindMax = 83;

// Descriptor codes.
enum SemCode : int {
  SD_SCENARIO = 101, SD_HEADER = 102, SD_PROC = 104, SD_CALL = 105, SD_CALL_ARG = 107,
  SD_WAITTIL = 108, SD_IF = 109, SD_CASE = 110, SD_WHEN_BRANCH = 111, SD_VALUE_INIT = 112,
  SD_VALUE_CHECK = 113, SD_WHILE = 114, SD_INITIALIZATION = 115, SD_TERMINATION = 116,
  SD_API_FUNCTION = 125, SD_API_PARAM = 126, SD_TEMPORARY = 127, SD_EXCEPTION = 128,
  SD_PROC_PARAM = 130, SD_DEF_MESSAGE = 131, SD_MESSAGE_VALUE = 132, SD_MESSAGE = 133,
  SD_MESSAGE_TYPE = 134, SD_VALUE_MESSAGE = 135, SD_CHANNEL = 137, SD_COMMTYPE = 138,
  SD_CALLBACK = 139, SD_WAIT_BINDING = 140, SD_ADD_ID = 141, SD_CLEAR_ID = 142,
  SD_MATCH_ITEM = 143, SD_TIMER = 146, SD_PRINT = 149, SD_CATCH = 150, SD_SEND = 151,
  SD_PROCSEND = 152, SD_DECLARE_INSTANCE = 153, SD_BLOCK_INSTANCE = 154, SD_INTERSEND = 155,
  SD_INTERRECV = 156, SD_RENDEZVOUS = 157,
};

// A scope: the entries of one block.
struct SemScope {
  SemScope* parent = nullptr;
  SemDescriptor* owner = nullptr;   // null for the root
  SemEntry* first = nullptr;
  SemEntry* last = nullptr;
  SemEntry* numbered = nullptr;     // root only: the numbered chain, newest first
  // The first named entry of each kind and name, for the lookups.
  std::unordered_map<std::string, SemEntry*> named;
};

// An entry of a scope.
struct SemEntry {
  SemScope* scope = nullptr;
  int kind = 0;
  bool has_name = false;
  std::string name;
  SemDescriptor* descriptor = nullptr;
  SemEntry* next = nullptr;
  SemEntry* previous = nullptr;
  bool has_filter = false;
  std::string filter;               // execution filter letters of the instruction line
  int number = 0;                   // written by the test-description writer
  int line = 0;
  const char* file_name = "";       // owned by the script-file list
  int file_number = 0;
  SemEntry* chain = nullptr;        // next entry of the numbered chain
};

// The facts of an entry; which fields a kind uses is said beside them.
struct SemDescriptor {
  SemScope* subscope = nullptr;     // the block owned through this descriptor
  SemEntry* owner = nullptr;
  int code = 0;

  // SCENARIO: declaring file, dotted path, selection, leaf, FAMILY names
  // (kind-5 entries), LOOP count, first line of the body minus 1.
  std::string file;
  std::string path;
  bool selected = false;
  bool leaf = true;
  SemScope* families = nullptr;
  long loop_count = 0;
  int body_line = 0;

  // HEADER: second and third fields.
  std::string field2, field3;

  // PROC, CALLBACK, PROCSEND, MESSAGE, COMMTYPE, CHANNEL: used mark.
  bool used = false;
  // PROC: its parameters (kind-37 entries).
  SemScope* parameters = nullptr;

  // CALL: expected return, receiving variable, classes, callee.
  std::string expected;             // CALL return; argument: expected value
  std::string second;               // argument: value after the second "@"
  std::string receiver;             // CALL: receiving variable (or holder); argument: output
  int value_class = -1;             // class of the expected value (or of the argument)
  int receiver_class = -1;
  SemEntry* proc = nullptr;         // CALL, INIT/TERM/EXC, CATCH, cleanup: the PROC
  SemEntry* api = nullptr;          // CALL: the API function entry
  bool holder_generated = false;
  // Call argument: pass mode (0 plain, 1 REF), parameter, temporary flag.
  int pass_mode = 0;
  SemEntry* parameter = nullptr;
  bool temporary = false;

  // WAITTIL: condition and timeout in generated form, limit, as written,
  // channel bindings (kind-54 entries), number.
  std::string condition_generated, timeout_generated, timeout_limit;
  std::string condition_text, timeout_text;
  SemScope* bindings = nullptr;
  int waittil_number = 0;

  // IF: the ELSE statements.
  SemScope* else_scope = nullptr;

  // INITIALIZATION, TERMINATION, EXCEPTION: line.
  int block_line = 0;

  // API function and parameters, PROC parameters: type class and text.
  int type_class = -1;
  std::string type_text;

  // Value items: index range (order key: low), leaf data.
  long low = 0, high = 0;
  bool others = false;
  std::string value_text, value_max;  // one value, or an interval's bounds
  int format = 6;                     // display format code
  bool message_reception = false;     // the value is "dvl_msgrcv"

  // Messages: type entry, DEF_MESSAGE value entry, index, counts, numbers.
  SemEntry* message = nullptr;
  SemEntry* message_type = nullptr;
  SemEntry* value_entry = nullptr;
  int index = 0;                      // message in its type, channel in its COMMTYPE,
                                      // timer, instance
  int count = 0;                      // message type: variables; COMMTYPE: channels
  int type_number = 0;
  std::string declaration;            // message type: declaration text for generated code
  SemScope* checks = nullptr;         // message type: reception check; message value: check scope
  bool outside_proc = false;
  int def_number = 0;

  // COMMTYPE: identifier type, MULTIPLEXING; CALLBACK/PROCSEND: links and flags.
  std::string id_type;
  bool multiplexing = false;
  SemEntry* commtype = nullptr;
  SemEntry* channel = nullptr;
  SemEntry* callback = nullptr;       // binding: callback; SEND: procsend
  bool is_virtual = false;
  // CALLBACK, PROCSEND: the names of the message, connection and count variables.
  std::string message_variable, connection_variable, count_variable;

  // Match item: script and generated forms.
  std::string script_form, generated_form;

  // PRINT: printed expression; SEND and others: link to the declaring entry.
  std::string expression;
  SemEntry* declaration_entry = nullptr;  // block instance: its DECLARE_INSTANCE

  // CALL: class of the expected return; call argument: the argument as
  // written and the class of its expected output; value leaves: class of the
  // checked variable.
  int expected_class = -1;
  std::string argument_text;
  int target_class = -1;

  // Filled by the writers: closing record number and static-trace numbers.
  int closing_number = 0;
  int trace_text = 0;
};

// The model of one script; owns every scope, entry and descriptor.
struct SemModel {
  SemScope* root = nullptr;
  std::vector<std::unique_ptr<SemScope>> scopes;
  std::vector<std::unique_ptr<SemEntry>> entries;
  std::vector<std::unique_ptr<SemDescriptor>> descriptors;
};

// Where an entry comes from.
struct SemOrigin {
  const char* file_name = "";
  int file_number = 0;
  int line = 0;
  const std::string* filter = nullptr;
};

// A new scope; with an owner it becomes the owner's subscope.
SemScope* pts_new_scope(SemModel& model, SemDescriptor* owner, SemScope* parent);
// A new entry appended at the end of `scope` (null: internal error SCPBADPTR).
SemEntry* pts_add_entry(SemModel& model, SemScope* scope, int kind, const std::string* name,
                        const SemOrigin& origin);
// A new entry inserted before the first entry whose `low` exceeds `key`.
SemEntry* pts_insert_entry_ordered(SemModel& model, SemScope* scope, int kind, long key,
                                   const SemOrigin& origin);
// A new entry at the head of `scope`.
SemEntry* pts_prepend_entry(SemModel& model, SemScope* scope, int kind, const std::string* name,
                            const SemOrigin& origin);
// A new entry at the head of the nearest enclosing function body (scenario,
// procedure, block, callback, procsend, native INSTANCE section) or the root.
SemEntry* pts_hoist_entry(SemModel& model, SemScope* scope, int kind, const std::string* name,
                          const SemOrigin& origin);
// A new entry before the first SCENARIO entry of `scope`, else at its end.
SemEntry* pts_insert_before_scenarios(SemModel& model, SemScope* scope, int kind,
                                      const std::string* name, const SemOrigin& origin);
// Makes and links the descriptor of `entry` (a code outside 101..157: DSCCODUNK).
SemDescriptor* pts_attach_descriptor(SemModel& model, SemEntry* entry, int code);
// First entry of `kind` named `name` in `scope` (names as plain text).
SemEntry* pts_find_in_scope(const SemScope* scope, int kind, const std::string& name);
// Lookups in the root scope; the communication type and channel lookups mark them used.
SemEntry* pts_find_procedure(const SemModel& model, const std::string& name);
SemEntry* pts_find_message(const SemModel& model, const std::string& name);
SemEntry* pts_find_message_type(const SemModel& model, const std::string& name);
SemEntry* pts_find_comm_type(const SemModel& model, const std::string& name);
SemEntry* pts_find_channel(const SemModel& model, const std::string& name);
SemEntry* pts_find_instance(const SemModel& model, const std::string& name);
// Puts `entry` at the head of the numbered chain of the root.
void pts_chain_entry(SemModel& model, SemEntry* entry);
// Releases the model.
void pts_free_semantic_tree(SemModel* model);
