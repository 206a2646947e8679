// The result tree of an object test: one tree per symbol file (or per
// definition block of a static trace), its file registry and node index,
// the readers of symbol files, static traces and dynamic traces, the status
// passes and the report document. dvoreport and dvojreport are made of it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Node kinds, by the tag of their symbol-file record.
enum OtsKind : int {
  OTS_NONE = 0, OTS_PROLOGUE = 1, OTS_EPILOGUE = 2, OTS_CHECK_EXPRESSION = 3, OTS_CHECKSUM = 4,
  OTS_CLASS = 5, OTS_CHECK_METHOD = 6, OTS_COMMENT = 7, OTS_CALL = 8, OTS_CHECK_STUB = 9,
  OTS_CHECK_EXCEPTION = 10, OTS_CHECK_PROPERTY = 11, OTS_POST_CONDITION = 12, OTS_EXPRESSION = 13,
  OTS_NATIVE = 14, OTS_TEST_DRIVER = 15, OTS_INVARIANT = 16, OTS_PROC = 17, OTS_PRINT = 18,
  OTS_PROPERTY = 19, OTS_RUN_COMPONENT = 20, OTS_PRE_CONDITION = 21, OTS_RUN = 22, OTS_STUB = 23,
  OTS_SINGLE_CLASS = 24, OTS_STATE = 25, OTS_TEST_CASE = 26, OTS_TEST_CLASS = 27,
  OTS_TRANSITION = 28, OTS_TEST_SUITE = 29, OTS_METHOD_CONTRACT = 30, OTS_OBSERVATION_STATE = 31,
};

// Statuses of a node (4 only in the Java variant: left out of the report).
enum OtsStatus : int { OTS_NOT_EXECUTED = 0, OTS_REACHED = 1, OTS_FAILED = 2, OTS_PASSED = 3, OTS_NOT_RUN = 4 };

struct CheckCounters {
  uint32_t executed = 0, passed = 0, failed = 0, illegalExits = 0, multipleExits = 0;
};

struct ClassSummary {
  uint32_t contracts = 0, invariants = 0, states = 0, transitions = 0;
  int statesStatus = OTS_REACHED, chartStatus = OTS_PASSED, transitionsStatus = OTS_REACHED,
      contractsStatus = OTS_REACHED, invariantsStatus = OTS_REACHED;
};

struct FileSummary {
  uint32_t classes = 0, testClasses = 0, testSuites = 0, testCases = 0, epilogues = 0,
           prologues = 0, procs = 0, stubs = 0;
};

struct OtsNode {
  int kind = OTS_NONE;
  int fileNo = 0;
  uint32_t id = 0;
  uint32_t stubId = 0;
  std::string text;  // bytes in the local 8-bit encoding
  uint32_t line = 0;
  int status = OTS_PASSED;
  CheckCounters counters;     // check items
  ClassSummary classSummary;  // class kinds
  FileSummary fileSummary;    // roots
  std::vector<std::string> notes;
  OtsNode* parent = nullptr;
  std::vector<OtsNode*> children;
};

struct OtsFileEntry {
  int fileNo = 0;
  uint32_t traceFileId = 0;
  uint32_t ofNumber = 0;
  uint32_t checkSum = 0, checkXor = 0;
  std::unique_ptr<std::string> ofDir, ofName;  // absent until an OF record is read
  OtsNode* root = nullptr;                     // null in alias entries
};

// --- Kinds. ---
// The kind of a symbol-file tag (OTS_NONE for an unknown tag).
int ots_kind_of_tag(const std::string& tag);
bool ots_is_tree_node(int kind);
bool ots_has_section(int kind);
bool ots_is_check_item(int kind);
bool ots_needs_reach(int kind);
bool ots_is_class_kind(int kind);
// The translated display name of a kind.
std::string kindDisplayName(int kind);

// Visits a tree in post-order (children first, over a copy of each list of
// children, so that a visit may move children away).
void ots_post_order(OtsNode* node, const std::function<void(OtsNode*)>& visit);
// The hexadecimal number at the start of `text` (at most `digits` digits).
uint32_t ots_hex_value(const std::string& text, int digits = 8);

// --- The tree, the registry and the index. ---
void resetResultTree();
void freeResultTree();
// Registers the file and reads its records; 0, or -1 when it cannot be read.
int readSymbolFile(const std::string& path, int fileNo);
OtsNode* findResultNode(int fileNo, uint32_t id);
// Makes a node under the node (fileNo, parentId); null when that is unknown.
OtsNode* attachResultNode(int fileNo, int kind, uint32_t id, const std::string& text,
                          uint32_t parentId, uint32_t line, uint32_t stubId);
// A node that is not indexed, with the initial status and summary of its kind.
OtsNode* newResultNode(int kind, int fileNo, uint32_t id, const std::string& text, uint32_t line);
// Registers an entry with a root "Test Driver" node of that id and text.
OtsFileEntry* registerFile(int fileNo, uint32_t rootId, const std::string& rootText);
// The registry, front first.
std::vector<OtsFileEntry*>& registry();
// The entries that have a root, front first.
std::vector<OtsFileEntry*> rootEntries();
// The source path of the first entry of that file number ("" without an OF record).
std::string sourcePathOf(int fileNo);
std::string sourcePathOf(const OtsFileEntry* entry);

// --- The dynamic trace. ---
int combineStatus(int a, int b);
void applyTraceMark(OtsNode* node, int mark);
// Reads the trace into the tree; 0, or -1 when it cannot be read.
int readDynamicTrace(const std::string& path);
// Reads one hexadecimal number of the trace; messages for a bad one.
uint32_t readTraceNumber(const std::string& field, bool report);
// Decodes the text of a note (codec, quotes, escapes) into local 8-bit bytes.
std::string decodeNote(const std::string& rest);
// Binds a trace file id to the first entry with that checksum pair.
void bindTraceFile(uint32_t traceFileId, uint32_t sum, uint32_t xorValue);
// The file number bound to a trace file id, or -1.
int fileOfTraceId(uint32_t traceFileId);
// Stub regrouping, then the status pass.
void decideStatuses();
// The status pass alone.
void statusPass();

// --- The Java variant. ---
int readStaticTrace(const std::string& path, int& fileCounter);
int readJavaTrace(const std::string& path);
void decideJavaStatuses();

// --- The report. ---
enum class ReportFlavour { Cpp, Java };
// Writes the report document; 0, or -1 when it cannot be created.
int writeResultReport(const std::string& path, ReportFlavour flavour);

// --- The run. ---
// The whole run of dvoreport or dvojreport; the exit status.
int ots_main(int argc, char** argv, ReportFlavour flavour);
// Where the run's printed texts go (the standard error stream by default).
void ots_print(const std::string& text);
