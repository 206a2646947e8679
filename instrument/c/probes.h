// The probe inserter: walks the syntax tree of the source and turns each
// construct that a selected coverage level observes into records of the
// coverage description files and texts inserted into the instrumented copy.
#pragma once

#include "instrument/c/modif.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct alpha;
struct CNode;
struct Cc1Options;
struct SrcPos;
struct fdc_file;
struct CompoundCollector;

// Order keys of inserted texts; d is the nesting depth.
constexpr int32_t OUTER_KEY = 0x7fffffff;  // - d: sequence blocks
constexpr int32_t PROBE_KEY = 0x7ffffffe;  // - d: most probe texts
constexpr int32_t INNER_KEY = 0x7ffffffd;  // - d: body blocks, terminating calls
constexpr int32_t LINK_KEY = 0x7ffffffe;   // link probes, no depth
constexpr int32_t CLOSEST_KEY = 2;         // texts nearest to their character

// One case entry of a switch being walked; a null node marks the block after the switch.
struct SwitchEntry {
  bool has_condition;
  CNode* node;
  long block;
};

// A switch being walked.
struct SwitchRecord {
  bool has_condition = false;
  CNode* node = nullptr;
  CNode* end = nullptr;  // ends the body: its BLOCK, else the last token; null while hidden
  std::vector<SwitchEntry> entries;
};

// State of one run of the probe inserter.
struct ProbeState {
  const Cc1Options* options = nullptr;
  fdc_file* fdc = nullptr;          // current coverage description
  CNode* function = nullptr;        // current FUNCTION_DEF
  alpha* function_name = nullptr;
  alpha* main_name = nullptr;
  int depth = 0;
  std::string path;                 // block path of the current block
  SwitchRecord* current_switch = nullptr;
  uint32_t features = 0;            // 2 coverage, 4 trace, 8 memory, 16 performance profiling
  alpha* main_file = nullptr;       // -NOINCLUDE: the main source file
  alpha* main_dir = nullptr;
  modif_list modifs;
};

ProbeState& probe_state();
// Prepares the state for one instrumentation.
void probe_state_start(const Cc1Options* options, CNode* translation_unit);
// Releases what the state holds.
void probe_state_free();

// ---- the walking engine ----

// Walks every function definition of the translation unit.
void InstrTopLevel(CNode* unit);
// One function: statements, entry, exit and link probes.
void InstrFunction(CNode* fd);
// One statement; true when it contains a jump out of an enclosing decision.
bool InstrStatement(CNode* s);
// One expression (conditions are walked with is_condition set; the operands of a
// compound decision with the collector of its basic conditions).
void InstrExpression(CNode* e, bool is_condition, CompoundCollector* compound = nullptr);

// Selection of files, directories and functions.
bool FileIsInstrumented(alpha* dir, alpha* file);
bool FileNotExcluded(const SrcPos& pos);
bool DirectoryIsInstrumented(alpha* dir);
bool UnitIsInstrumented(alpha* name);
// Selects the coverage description of the position's file; false when none may be used.
bool UseFileFdc(const SrcPos& pos);

// Control cannot leave the statement normally.
bool NeverCompletes(const CNode* s);
// The statement can transfer control out of an enclosing decision (context: 1 switch, 2 loop).
bool ContainsJump(const CNode* s, int context);

// The first and last tokens of a construct.
struct Extent {
  const CNode* first;
  const CNode* last;
};
Extent SubtreeExtent(const CNode* node);

// ---- helpers shared by the probe kinds ----

bool coverage_has(uint16_t bits);
// Coverage or runtime analysis selected.
bool instrumenting();
bool in_main_function();
// Inserts a text before or after the character of a position.
void insert_before(const SrcPos& pos, int32_t key, std::string_view text);
void insert_after(const SrcPos& pos, int32_t key, std::string_view text);
// The number of the current coverage description (first argument of its probes).
int fdc_number();
// Block path steps.
void path_push(const char* word);
void path_pop();
// Texts of the form "<prefix>(<file>,<number>)<suffix>".
std::string probe_text(const char* prefix, long number, const char* suffix);
// Where a statement whose first token is given begins: before the words the
// lexer dropped in front of that token (attributes, __extension__), if any.
SrcPos statement_start(const CNode* first);
// The next sibling starts a statement that may take a sequence block.
bool may_follow_jump(const CNode* next);

// ---- function, block, loop and call probes ----

long InstrFunctionStart(CNode* fd);
void InstrFunctionEnd(CNode* body);
void InstrReturn(CNode* s);
void InstrCall(CNode* call);
long InstrBlock(CNode* x);
void InstrTernaryBlock(CNode* branch);
long InstrCaseBlock(CNode* label, CNode* end, bool* has_condition);
long InstrImplicitElse(CNode* s);
void InstrSwitchEnd(SwitchRecord* record);
long InstrSequenceBlock(CNode* n);
void InstrForLoop(CNode* s);
void InstrWhileLoop(CNode* s);
void InstrDoLoop(CNode* s);
