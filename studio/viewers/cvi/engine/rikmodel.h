// The records behind the engine's handles: file records of the annotated
// structure, nodes, coverage kinds, branches, elements and tokens, traces
// and tests, and the message layer the readers report through.
#pragma once

#include "apirik.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <deque>
#include <list>
#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

struct DRik;
struct RikBranch;
struct RikElement;

// Thrown by the fatal path: the current engine operation is abandoned.
struct RikFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Message layer.
void rik_message(int level, const char* key, const QStringList& args = {});
[[noreturn]] void rik_internal(const QString& text);
QString rik_text(const char* key, const char* builtin);

// Per-view selected bytes.
struct RikSelection {
  std::vector<uint8_t> bytes;
  bool on(int view) const { return view >= 0 && size_t(view) < bytes.size() && bytes[view]; }
  void set(int view, bool value) {
    if (view < 0) return;
    if (size_t(view) >= bytes.size()) bytes.resize(view + 1, 0);
    bytes[view] = value;
  }
};

struct RikView {
  uint16_t number = 0;
};

struct RikSelecter {
  QString name;
  QChar key;
  bool shown = true;
  bool hasSum = false;
  std::vector<uint32_t> sum;
  int cell = -1;
  RikSelection selected;
  RikSelecter* merged = nullptr;
  std::vector<RikSelecter*> sumKinds;  // resolved basic kinds of the sum
  RikFamily* family = nullptr;
  RikSelecter* next = nullptr;
  bool selectable() const { return !key.isNull() && hasSum; }
  bool basic() const { return hasSum && sum.size() == 1; }
};

struct RikFamily {
  std::vector<std::unique_ptr<RikSelecter>> kinds;
  RikFamily* next = nullptr;
};

struct RikCell {
  uint32_t covered = 0, total = 0;
};

// Base metrics of a node (numbers 0 to 7 of the catalogue).
struct RikMetrics {
  bool has[8] = {};
  uint32_t vg = 0;
  struct Agg1 { uint32_t count = 0, sum = 0, max = 0; double mean = 0, sd = 0; RikNode* maxNode = nullptr; } vgAgg;
  uint32_t inst = 0, nesting = 0;
  struct Agg3 { uint32_t sum = 0, maxInst = 0, maxNest = 0; RikNode* maxInstNode = nullptr; RikNode* maxNestNode = nullptr; } instAgg;
  uint32_t lines[7] = {};  // total, source, source+comment, comment, empty, with source, with comment
  uint32_t comments = 0;
  double commentRate = 0;
  struct Agg5 {
    uint32_t lines[7] = {};
    uint32_t comments = 0, maxTotal = 0, maxSrc = 0;
    double rate = 0, minRate = 3.4e38;
    RikNode* maxTotalNode = nullptr; RikNode* maxSrcNode = nullptr; RikNode* minRateNode = nullptr;
  } linesAgg;
  uint32_t hals[4] = {};
  uint32_t vocabulary = 0, length = 0;
  double volume = 0, difficulty = 0, effort = 0, errors = 0;
  struct Agg7 { double maxEffort = 0, sumEffort = 0; RikNode* maxNode = nullptr; } halsAgg;
};

struct RikLink {
  QString name;
  unsigned line = 0;
  RikNode* node = nullptr;
};

struct RikNode {
  int type = 0;
  QString name;
  unsigned firstLine = 0;
  RikMetrics metrics;
  std::vector<RikLink*> links;
  std::vector<RikCell> cells;
  std::vector<RikBranch*> branches;
  DRik* file = nullptr;  // the record that holds the node
  RikNode* parent = nullptr;
  RikNode* firstChild = nullptr;
  RikNode* prev = nullptr;
  RikNode* next = nullptr;
};

// An id expression: 1 id, 3 or, 4 and, 5 parentheses, 6 range, 7 vector, 8 not,
// 9 the couples of one condition of a compound condition too large to list.
struct RikExpr {
  int kind = 1;
  uint32_t value = 0, last = 0;
  std::unique_ptr<RikExpr> left, right;
  RikBranch* ref = nullptr;      // id: the branch of that id; vector and couples: the range branch
  QByteArray expression;         // couples: the prefix expression
};

struct RikBranch {
  int mark = 0;
  std::unique_ptr<RikExpr> id;
  RikSelecter* kind = nullptr;
  uint32_t hits = 0;
  std::map<uint32_t, uint32_t> rangeHits;  // range: the ids reached, sparse
  uint8_t state = 0;
  bool hasShortcut = false, active = false, excluded = false;
  RikNode* node = nullptr;
  QString key;  // sharing key: kind, mark and expression
  bool single() const { return id && id->kind == 1; }
  bool range() const { return id && id->kind == 6; }
};

struct RikText {
  QString text;
  bool marker = false;   // no text of its own
  bool newline = false;
  uint8_t kind = 0;
  RikElement* owner = nullptr;
  RikText* prev = nullptr;
  RikText* next = nullptr;
};

struct RikJump {
  QString name;
  RikNode* node = nullptr;
  RikLink* link = nullptr;
};

struct RikShortcut {
  int mark = 0;
  uint32_t id = 0;
  RikNode* node = nullptr;
  RikBranch* branch = nullptr;
};

// Element kinds: 10 section, 11 branch, 13 branch without coverage, 14 decision,
// 15 shortcut, 16 alternative, 18 condition text, 19 popup, 20 popup detail,
// 21 link, 22 jump, 23 comment, 24 token.
struct RikElement {
  int kind = 10;
  RikElement* parent = nullptr;
  std::vector<RikElement*> children;
  std::vector<RikElement*> detail;  // popup detail, or the alternative's own text
  RikText* token = nullptr;
  RikText* detailFirst = nullptr;   // first token of the detail / alternative chain
  RikBranch* branch = nullptr;
  RikShortcut* shortcut = nullptr;
  RikJump* jump = nullptr;
  RikNode* node = nullptr;          // node current where the element was read
};

// One annotated-structure section.
struct DRik {
  QString encoding, token, src, dir;
  QByteArray srcRaw, dirRaw;
  uint32_t date = 0, key = 0, checksum = 0;
  std::vector<std::unique_ptr<RikFamily>> families;
  std::vector<RikSelecter*> cellKinds;  // kinds with a sum expression, by cell
  std::map<uint32_t, RikSelecter*> basicKinds;
  RikNode* first = nullptr;
  std::deque<RikNode> nodes;
  std::deque<RikBranch> branches;
  std::deque<RikElement> elements;
  std::deque<RikText> texts;
  std::deque<RikLink> links;
  std::deque<RikJump> jumps;
  std::deque<RikShortcut> shortcuts;
  RikElement* section = nullptr;
  RikText* firstText = nullptr;
  bool counts = false;
  int computedView = -1;
  QString fdcPath;
  qint64 mtime = 0;
  DRik* next = nullptr;  // the next loaded record, set by the build
};

struct RikFilePart {
  uint32_t key = 0, checksum = 0;
  DRik* file = nullptr;
  bool counts = false;
  std::array<std::map<uint32_t, uint32_t>, 4> hits;  // by mark TP TA TB TE, sparse
};

struct RikTraceFile;

struct RikTest {
  QByteArray name;
  bool hasName = false;
  QByteArray date;
  RikTraceFile* owner = nullptr;
  std::vector<std::unique_ptr<RikFilePart>> parts;
  RikSelection selected;
  bool counts = false;
};

struct RikTraceFile {
  std::vector<std::unique_ptr<RikTest>> tests;
  RikTraceFile* next = nullptr;
  QString path;
  qint64 mtime = 0;
};

struct RikCrossRef {
  RikTest* test = nullptr;
  RikCrossRef* next = nullptr;
};

struct RikContext {
  RikNode root;
  std::vector<std::unique_ptr<DRik>> files;
  std::vector<std::unique_ptr<RikTraceFile>> traces;
  std::vector<std::unique_ptr<RikFamily>> merged;
  std::vector<RikSelecter*> mergedCells;
  std::map<uint8_t, QString> errors;
  std::vector<std::pair<uint32_t, QString>> ei;
  std::list<RikView> views;  // a list: releasing one view leaves the others in place
  int highestView = -1;
  bool merge = true;
  float stroud = 18.0f;
  bool countSeen = false, countFirst = false, countReported = false;
  unsigned testCounter = 0;
  bool built = false;
};

// The readers: every section of a description file (null list on any error),
// and one trace file (null on error).
std::vector<std::unique_ptr<DRik>> rik_read_fdc(RikContext* context, const QByteArray& data, const QString& path);
std::unique_ptr<RikTraceFile> rik_read_tio(RikContext* context, const QByteArray& data, const QString& path);

// Compound conditions: the elements and branches of one BITCOND for the current node.
struct RikBitCond {
  std::array<std::vector<RikElement*>, 6> texts;
  QByteArray expression;
  uint32_t firstId = 0;
  int mark = 0;
  uint32_t condKind = 0, vectorKind = 0;
  std::vector<std::vector<RikElement*>> conditions;
};
class RikFdcBuilder;
std::vector<RikElement*> rik_bitcond(RikFdcBuilder& builder, const RikBitCond& cond);
// The 32-bit key of a path.
uint32_t rik_file_key(const QByteArray& path);

// Base metrics: aggregation and the second pass, run by the build.
void rik_metrics_add_base(RikNode* node, int number, const std::vector<uint32_t>& values);
void rik_metrics_aggregate(RikContext* context);
