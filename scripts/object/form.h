// The internal form of object tests: one tree of FiNode records built by the
// parser, resolved by the checker and walked by the writers, with the text
// pool, split word lists, dotted references, script files and run context.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

// A pooled text: one shared copy per distinct text, owned by the text pool;
// two pooled texts are equal exactly when they are the same pointer.
using FiText = const std::string*;

// Node kinds: the token code that opens a construct, or one of the two
// kinds that are no token.
enum FiKind : int {
  FI_SCRIPT = 999,
  TK_TEST_CLASS = 1000,
  TK_TEST_SUITE = 1001,
  TK_TEST_CASE = 1002,
  TK_SINGLE_CLASS = 1050,
  TK_CHECK_EXCEPTION = 1100,
  TK_CHECK_PROPERTY = 1101,
  TK_CHECK_STUB = 1102,
  TK_CHECK_METHOD = 1103,
  TK_ON_ERROR = 1300,
  TK_PRINT = 1400,
  TK_BYPASS = 1401,
  TK_CALL = 1402,
  TK_CONTINUE = 1404,
  TK_ENSURE = 1406,
  TK_EXIT = 1407,
  TK_INVARIANT = 1409,
  TK_PROC = 1411,
  TK_REQUIRE = 1413,
  TK_WRAP = 1418,
  TK_RUN = 1419,
  TK_INCLUDE = 1420,
  FI_RUN_ELEMENT = 1425,
  FI_RUNNABLE = 1426,  // lookup kind of a test component named in a RUN path
  TK_SIGNATURE = 1427,
  TK_PROLOGUE = 1430,
  TK_EPILOGUE = 1431,
  TK_STATE = 1436,
  TK_TRANSITION = 1437,
  TK_TO = 1438,
  TK_LBRACE = 5000,
  TK_RBRACE = 5001,
  TK_LPAREN = 5002,
  TK_RPAREN = 5003,
  TK_COLON = 5004,
  TK_COMMA = 5005,
  TK_STAR = 5007,
  TK_SEMICOLON = 5008,
  TK_HASH = 5009,
  TK_DOT = 5010,
  TK_QUOTE = 5011,
  TK_LBRACKET = 5012,
  TK_RBRACKET = 5013,
  TK_LESS = 5014,
  TK_GREATER = 5015,
  TK_PERCENT = 5016,
  TK_QUESTION = 5017,
  TK_MINUS = 5019,
  TK_CARET = 5020,
  TK_AMPERSAND = 5021,
  TK_BAR = 5022,
  TK_TILDE = 5023,
  TK_EXCLAIM = 5024,
  TK_EQUAL = 5025,
  TK_BACKSLASH = 5026,
  TK_BACKQUOTE = 5027,
  TK_APOSTROPHE = 5028,
  TK_SCOPE = 5103,
  TK_ELLIPSIS = 5200,
  TK_STRING = 8000,
  TK_NATIVE_EXPR = 8001,
  TK_COMMENT_LINE = 8002,
  TK_COMMENT_BLOCK = 8003,
  TK_LINE_COMMENT = 8004,
  TK_BLOCK_COMMENT = 8005,
  TK_NATIVE_LINE = 8006,
  TK_NATIVE_BLOCK = 8007,
  TK_CPP_LINE = 8008,
  TK_CPP_BLOCK = 8009,
  TK_JAVA_LINE = 8010,
  TK_JAVA_BLOCK = 8011,
  TK_CHECK = 9000,
  TK_PROPERTY = 9001,
  TK_STUB = 9002,
  TK_IDENT = 9500,
  TK_CLASS = 9601,
};

// Tags of split words.
enum : int { FI_WORD_PARAM = 300, FI_WORD_ARG = 301 };

// Language codes of the generated harness.
enum : int { FI_LANG_CPP = 555, FI_LANG_JAVA = 777 };

struct FiNode;

// One element of a split parameter or argument list.
struct FiWord {
  FiText text = nullptr;
  int tag = 0;             // FI_WORD_PARAM or FI_WORD_ARG
  FiText param = nullptr;  // argument: the formal parameter it was bound to
  FiWord* next = nullptr;
};

// One component of a dotted reference: a name with its optional arguments.
struct FiNameRef {
  FiText name = nullptr;
  FiWord* arguments = nullptr;
  FiNode* target = nullptr;  // set by the checker
  FiNameRef* next = nullptr;
};

// A plain list cell (script names, working lists of nodes).
struct FiCell {
  const void* value = nullptr;
  FiCell* next = nullptr;
};

// Kind records; a field marked (R) is set by the checker.
struct FiTestClassRec {
  FiWord* params = nullptr;
  FiNameRef* base = nullptr;
  FiNode* baseNode = nullptr;  // (R)
};
struct FiCheckPropertyRec {
  FiNameRef* ref = nullptr;
  FiWord* args = nullptr;
  FiText label = nullptr;
  FiNode* property = nullptr;  // (R)
  uint32_t checkFirstLine = 0, checkLastLine = 0, checkFirstColumn = 0, checkLastColumn = 0;
};
struct FiCheckStubRec {
  FiNode* stub = nullptr;  // (R)
};
struct FiOnErrorRec {
  int action = TK_CONTINUE;  // TK_CONTINUE, TK_EXIT or TK_BYPASS
  FiText bypassName = nullptr;
  FiNode* bypassNode = nullptr;  // (R)
};
// PRINT (its arguments), PROC and PROPERTY (their formal parameters).
struct FiValueRec {
  FiWord* words = nullptr;
};
struct FiCallRec {
  FiNameRef* ref = nullptr;
  FiWord* args = nullptr;
  FiNode* proc = nullptr;  // (R)
};
// REQUIRE, ENSURE, INVARIANT: the span of the expression.
struct FiConditionRec {
  uint32_t exprFirstLine = 0, exprLastLine = 0, exprFirstColumn = 0, exprLastColumn = 0;
};
struct FiCheckRec {
  FiText label = nullptr;
  FiText expr = nullptr;
  uint32_t checkFirstLine = 0, checkLastLine = 0, checkFirstColumn = 0, checkLastColumn = 0;
};
struct FiRunElementRec {
  FiNameRef* path = nullptr;
  FiNode* target = nullptr;  // (R)
};
struct FiUmlStateRec {
  uint32_t stateNumber = 0;
  uint32_t transitionCount = 0;
};
struct FiTransitionRec {
  FiText fromName = nullptr, toName = nullptr;
  FiNode* fromNode = nullptr;  // (R)
  FiNode* toNode = nullptr;    // (R)
};
struct FiStubRec {
  FiText signature = nullptr;
  uint32_t flag = 1;
  // Texts before, of and after the CHECK STUB cases, filled by the generation walk.
  std::string text1, text2, text3;
};

// The record of a node; the large STUB record is held apart so that every
// other node stays small.
using FiData = std::variant<std::monostate, FiTestClassRec, FiCheckPropertyRec, FiCheckStubRec,
                            FiOnErrorRec, FiValueRec, FiCallRec, FiConditionRec, FiCheckRec,
                            FiRunElementRec, FiUmlStateRec, FiTransitionRec,
                            std::unique_ptr<FiStubRec>>;

// One node of the tree.
struct FiNode {
  int kind = 0;
  FiText name = nullptr;
  uint32_t id = 0;   // identity of the construct (kept by expansion copies)
  uint32_t sid = 0;  // serial number of this node instance
  FiText dir = nullptr;       // directory of the script file, ending with "/"
  FiText baseName = nullptr;  // file name of the script file
  FiText where = nullptr;     // display path of the script file
  int32_t fileNo = 0;
  uint32_t firstLine = 0, lastLine = 0, firstColumn = 0, lastColumn = 0;
  uint32_t line = 0;  // line named in messages about the node
  int32_t depth = 0;
  FiData data;
  FiNode* parent = nullptr;
  FiNode* firstChild = nullptr;
  FiNode* lastChild = nullptr;
  FiNode* prev = nullptr;
  FiNode* next = nullptr;

  // Nodes come from a pool of their own: a run makes many and keeps them
  // all to its end.
  static void* operator new(size_t size);
  static void operator delete(void* block, size_t size) noexcept;
};

// The record of type R of a node, or null when the node holds another kind.
template <class R>
R* fi_rec(FiNode* node) {
  return node ? std::get_if<R>(&node->data) : nullptr;
}
template <class R>
const R* fi_rec(const FiNode* node) {
  return node ? std::get_if<R>(&node->data) : nullptr;
}
template <>
inline FiStubRec* fi_rec<FiStubRec>(FiNode* node) {
  auto* held = node ? std::get_if<std::unique_ptr<FiStubRec>>(&node->data) : nullptr;
  return held ? held->get() : nullptr;
}
template <>
inline const FiStubRec* fi_rec<FiStubRec>(const FiNode* node) {
  auto* held = node ? std::get_if<std::unique_ptr<FiStubRec>>(&node->data) : nullptr;
  return held ? held->get() : nullptr;
}

// One script file read in the run.
struct FiSourceFile {
  FiText tsfName = nullptr;
  FILE* tsfStream = nullptr;
  FiText otsName = nullptr;
  FILE* otsStream = nullptr;
  int32_t fileNo = 0;
  uint32_t checkSum = 0;
  uint32_t checkXor = 0;
  FiText baseName = nullptr;
  FiText dir = nullptr;
  int32_t stamp = 0;  // last modification, seconds since 1970
  FiSourceFile* next = nullptr;
};

// The run's context: every option value and the run-wide outputs.
struct FiCompilation {
  FiCell* sources = nullptr;  // script names of the command line (FiText values)
  FiSourceFile* files = nullptr;
  int32_t fileCount = 0;
  int language = FI_LANG_CPP;
  const char* version = "7.0.0.1.031.001";
  const char* featureTitle = "Component Testing for C++";
  const char* toolTitle = "C++ Test Compiler";
  FiText currentDir = nullptr;
  FiText targetDir = nullptr;
  FiText outputName = nullptr;
  FILE* outputStream = nullptr;
  FiText otiName = nullptr;
  FILE* otiStream = nullptr;
  FiText tdfName = nullptr;
  uint32_t maxErrors = 30;
  int noLineDirectives = 0;
  int noPath = 0;
  FiText studioLogName = nullptr;
  FILE* studioLog = nullptr;
  std::string* pendingText = nullptr;  // buffer the harness writer collects into
};

// --- Run-wide values. ---

// The next id/sid to give (2 before the first script: the root is 1).
extern uint32_t fi_node_counter;
// Number of the script file being read.
extern int32_t fi_current_file;
// The run's context, or null before it is made.
extern FiCompilation* fi_compilation;
// Raised by every fi_new_script, so that what indexes a tree knows when it
// was replaced by another.
extern uint32_t fi_tree_generation;

// --- Text pool. ---

// Empties the pool.
void text_pool_clear();
// The pooled copy of `text`.
FiText text_pool_intern(std::string_view text);
// Releases every pooled text (the very last step of a run).
void text_pool_free();
// Number of distinct texts held.
size_t text_pool_size();
// Raised whenever the pool is emptied, so that what keeps pooled texts
// between calls knows when they are gone.
uint32_t text_pool_epoch();

// --- Nodes. ---

// The root of a run (kind FI_SCRIPT, id 1, sid 0).
FiNode* fi_new_script();
// A node appended as the last child of `parent` (null without a parent).
FiNode* fi_new_node(FiNode* parent, int kind, FiText name, FiText dir, FiText baseName,
                    uint32_t firstLine, uint32_t lastLine, uint32_t firstColumn,
                    uint32_t lastColumn, uint32_t line, int32_t depth);

// Where a typed node is made: the common arguments of fi_new_node.
struct FiPlace {
  FiNode* parent = nullptr;
  FiText dir = nullptr;
  FiText baseName = nullptr;
  uint32_t firstLine = 0, lastLine = 0, firstColumn = 0, lastColumn = 0;
  uint32_t line = 0;
  int32_t depth = 0;
};

// A span of four positions (check parts and expressions).
struct FiSpan {
  uint32_t firstLine = 0, lastLine = 0, firstColumn = 0, lastColumn = 0;
};

// Typed constructors: each makes the node and its record.
FiNode* fi_new_plain(const FiPlace& at, int kind, FiText name);
FiNode* fi_new_check_stub(const FiPlace& at, FiText name);
FiNode* fi_new_uml_state(const FiPlace& at, FiText name);
FiNode* fi_new_on_error(const FiPlace& at, FiText name);
FiNode* fi_new_with_value(const FiPlace& at, int kind, FiText name, FiWord* words);
FiNode* fi_new_test_class(const FiPlace& at, FiText name, FiWord* params, FiNameRef* base);
FiNode* fi_new_call(const FiPlace& at, FiText name, FiNameRef* ref, FiWord* args);
FiNode* fi_new_check_property(const FiPlace& at, FiText label, FiText name, FiNameRef* ref,
                              FiWord* args, const FiSpan& check);
FiNode* fi_new_check(const FiPlace& at, FiText label, FiText expr, const FiSpan& check);
FiNode* fi_new_condition(const FiPlace& at, int kind, FiText expr, const FiSpan& span);
FiNode* fi_new_invariant(const FiPlace& at, FiText expr, const FiSpan& span);
FiNode* fi_new_run_element(const FiPlace& at, FiText name, FiNameRef* path);
FiNode* fi_new_transition(const FiPlace& at, FiText name, FiText fromName, FiText toName);
FiNode* fi_new_stub(const FiPlace& at, FiText name, FiText signature);

// Navigation; each gives null for a null node.
FiNode* fi_parent(const FiNode* node);
FiNode* fi_first_child(const FiNode* node);
FiNode* fi_last_child(const FiNode* node);
FiNode* fi_prev(const FiNode* node);
FiNode* fi_next(const FiNode* node);
// The topmost ancestor (the node itself without a parent).
FiNode* fi_root(FiNode* node);
// Releases the node, its following siblings and everything below them
// (message 48 for a node of an unknown kind).
void fi_free_tree(FiNode* node);
// Whether `kind` is one of the kinds a node may have.
bool fi_known_kind(int kind);
// The name of a node kind ("TK_TEST_CLASS"), or null for an unknown kind.
const char* fi_kind_name(int kind);

// --- Lists and texts. ---

// Appends a reference component; the list head, or null.
FiNameRef* fi_append_name_ref(FiNameRef* head, FiText name, FiWord* arguments);
FiNameRef* fi_name_ref_next(const FiNameRef* ref);
FiWord* fi_word_next(const FiWord* word);
// Appends the component names joined by ".".
void fi_write_dotted(std::string& buffer, const FiNameRef* ref);
// A parameter list (tag 300), or null when the text is not one.
FiWord* fi_split_words(std::string_view text);
// An argument list (tag 301), or null when the text is not one.
FiWord* fi_split_arguments(std::string_view text);
// A new list of the same words (texts, tags and bound parameters).
FiWord* fi_copy_words(const FiWord* words);
// Release every reference component or word ever made.
void fi_free_name_refs();
void fi_free_words();
// Number of words and reference components made so far.
size_t fi_word_count();
size_t fi_name_ref_count();
// Appends a cell after the list's last cell; the new cell.
FiCell* fi_list_append(FiCell* list, const void* value);
// Releases the cells (not their values).
void fi_list_free(FiCell* first);
// Pools `text` and appends it as a cell; the list head.
FiCell* fi_append_string(FiCell* head, std::string_view text);
// Appends `text` to a growable buffer.
std::string* fi_append_text(std::string* buffer, std::string_view text);
// Empties the three texts of a STUB node.
void fi_free_stub_texts(FiNode* stub);

// --- Files and context. ---

// Appends a script-file record (output names formed from name and number).
FiSourceFile* fi_add_source_file(FiSourceFile* head, int32_t fileNo, FiText dir, FiText baseName,
                                 int32_t stamp);
// The run's script file with that number, or null.
FiSourceFile* fi_find_source_file(int32_t fileNo);
// A new context with its defaults (its current directory pooled), or null.
FiCompilation* fi_new_compilation();
// Releases the context, its script-name cells and its file records.
void fi_free_compilation(FiCompilation* context);
