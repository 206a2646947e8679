// The result tree: node kinds, the file registry, the node index and the
// reader of object-test symbol files (.ots).
#include "reports/object/otsresult.h"

#include <QCoreApplication>

#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <unordered_map>

namespace {

struct KindInfo {
  const char* tag;
  const char* name;
  bool tree, section, check, reach;
};

// Indexed by kind code, 1 to 31.
const KindInfo kKinds[32] = {
    {"", "", false, false, false, false},
    {"CB", "Prologue", true, false, false, false},
    {"CE", "Epilogue", true, false, false, false},
    {"CH", "Check Expression", true, false, true, false},
    {"CK", "Checksum", false, false, false, false},
    {"CL", "Class", true, false, false, false},
    {"CM", "Check Method", true, false, true, false},
    {"CO", "Comment", true, false, true, false},
    {"CP", "Call", false, false, false, false},
    {"CS", "Check Stub", true, false, true, true},
    {"CX", "Check Exception", true, false, true, false},
    {"CY", "Check Property", true, false, true, false},
    {"EN", "Post Condition", true, false, true, false},
    {"EX", "Expression", true, false, false, false},
    {"NC", "# ", false, false, false, false},
    {"OF", "Test Driver", false, true, false, false},
    {"IV", "Invariant", true, false, true, false},
    {"PC", "Proc", true, true, false, true},
    {"PR", "Print", true, false, true, false},
    {"PY", "Property", false, false, false, false},
    {"RC", "Run Component", true, false, false, false},
    {"RQ", "Pre Condition", true, false, true, false},
    {"RU", "Run", false, false, false, false},
    {"SB", "Stub", true, true, false, true},
    {"SL", "Single Class", true, false, false, false},
    {"ST", "State", true, false, true, false},
    {"TC", "Test Case", true, true, false, true},
    {"TL", "Test Class", true, true, false, false},
    {"TR", "Transition", true, false, true, false},
    {"TS", "Test Suite", true, true, false, false},
    {"WR", "Method Contract", true, false, false, false},
    {"OS", "Observation State", true, false, true, false},
};

bool valid_kind(int kind) { return kind > 0 && kind < 32; }

struct ResultTree {
  std::vector<OtsFileEntry*> entries;  // front first
  // First node read with a key wins: later ones with the same key are not indexed.
  std::unordered_map<uint64_t, OtsNode*> index;
  std::vector<std::unique_ptr<OtsNode>> nodes;
  std::vector<std::unique_ptr<OtsFileEntry>> owned;
};

ResultTree& tree() {
  static ResultTree t;
  return t;
}

uint64_t key(int fileNo, uint32_t id) { return (uint64_t(uint32_t(fileNo)) << 32) | id; }

// Counts a new node in its root or in its class.
void count_node(OtsNode* node) {
  switch (node->kind) {
    case OTS_PROLOGUE: case OTS_EPILOGUE: case OTS_CLASS: case OTS_PROC: case OTS_STUB:
    case OTS_SINGLE_CLASS: case OTS_TEST_CASE: case OTS_TEST_CLASS: case OTS_TEST_SUITE: {
      OtsNode* root = node->parent;
      while (root && root->parent) root = root->parent;
      if (!root) return;
      FileSummary& s = root->fileSummary;
      switch (node->kind) {
        case OTS_PROLOGUE: ++s.prologues; break;
        case OTS_EPILOGUE: ++s.epilogues; break;
        case OTS_CLASS: case OTS_SINGLE_CLASS: ++s.classes; break;
        case OTS_PROC: ++s.procs; break;
        case OTS_STUB: ++s.stubs; break;
        case OTS_TEST_CASE: ++s.testCases; break;
        case OTS_TEST_CLASS: ++s.testClasses; break;
        case OTS_TEST_SUITE: ++s.testSuites; break;
      }
      return;
    }
    case OTS_INVARIANT: case OTS_STATE: case OTS_TRANSITION: case OTS_METHOD_CONTRACT: {
      OtsNode* klass = node->parent;
      while (klass && !ots_is_class_kind(klass->kind)) klass = klass->parent;
      if (!klass) return;
      ClassSummary& s = klass->classSummary;
      if (node->kind == OTS_INVARIANT) ++s.invariants;
      else if (node->kind == OTS_STATE) ++s.states;
      else if (node->kind == OTS_TRANSITION) ++s.transitions;
      else ++s.contracts;
      return;
    }
    default: return;
  }
}

// A cursor over the bytes of a symbol file.
struct Bytes {
  std::string data;
  size_t pos = 0;
  bool atEnd() const { return pos >= data.size(); }
  int peek() const { return atEnd() ? -1 : static_cast<unsigned char>(data[pos]); }
  // The characters up to (not including) `stop`, which is consumed; line
  // feeds are dropped. With `in_line`, a line end also stops.
  std::string until(char stop, bool in_line = false) {
    std::string out;
    while (!atEnd()) {
      const char c = data[pos++];
      if (c == stop) break;
      if (c == '\n') {
        if (in_line) break;
        continue;
      }
      out += c;
    }
    return out;
  }
  std::string restOfLine() {
    std::string out;
    while (!atEnd() && data[pos] != '\n') out += data[pos++];
    if (!atEnd()) ++pos;
    if (!out.empty() && out.back() == '\r') out.pop_back();
    return out;
  }
};

uint32_t hex_value(const std::string& text) { return ots_hex_value(text, 16); }

uint32_t dec_value(const std::string& text) {
  uint32_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    v = v * 10 + uint32_t(c - '0');
  }
  return v;
}

// The text of a node record: up to `" line=`; a backslash escapes the next
// byte, which is taken as it is and can never be part of the delimiter.
bool read_record_text(Bytes& in, std::string& text) {
  static const char kDelimiter[] = "\" line=";
  const size_t length = sizeof kDelimiter - 1;
  while (!in.atEnd()) {
    const char c = in.data[in.pos];
    if (c == '\\' && in.pos + 1 < in.data.size()) {
      const char escaped = in.data[in.pos + 1];
      in.pos += 2;
      if (escaped != '\n' && text.size() < 1985) text += escaped;
      continue;
    }
    if (c == '"' && in.data.compare(in.pos, length, kDelimiter) == 0) {
      in.pos += length;
      return true;
    }
    ++in.pos;
    if (c != '\n' && text.size() < 1985) text += c;
  }
  return false;
}

void read_node_record(Bytes& in, int fileNo, int kind) {
  const uint32_t id = hex_value(in.until(' ', true));
  if (in.atEnd()) return;
  ++in.pos;  // the opening quote
  std::string text;
  if (!read_record_text(in, text)) return;  // cut short by the end of the file
  const uint32_t line = dec_value(in.until(' ', true));
  // The parent id: after the next "=", up to ";" or a blank.
  while (!in.atEnd() && in.data[in.pos] != '=' && in.data[in.pos] != '\n') ++in.pos;
  if (in.atEnd() || in.data[in.pos] != '=') return;
  ++in.pos;
  std::string parent;
  char stop = 0;
  while (!in.atEnd()) {
    const char c = in.data[in.pos++];
    if (c == ';' || c == ' ' || c == '\n') {
      stop = c;
      break;
    }
    parent += c;
  }
  if (parent.empty()) return;
  uint32_t stub = 0;
  if (stop == ' ') {
    // " stb=%lxh;" of a Check Stub record, in the same line.
    const std::string rest = in.restOfLine();
    const size_t equal = rest.find('=');
    if (equal != std::string::npos) stub = hex_value(rest.substr(equal + 1));
  } else if (stop == ';') {
    in.restOfLine();
  }
  attachResultNode(fileNo, kind, id, text, hex_value(parent), line, stub);
}

}  // namespace

uint32_t ots_hex_value(const std::string& text, int digits) {
  uint32_t v = 0;
  int count = 0;
  for (char c : text) {
    int d;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else break;
    if (++count > digits) break;
    v = v * 16 + uint32_t(d);
  }
  return v;
}

void ots_post_order(OtsNode* node, const std::function<void(OtsNode*)>& visit) {
  const std::vector<OtsNode*> children = node->children;
  for (OtsNode* child : children) ots_post_order(child, visit);
  visit(node);
}

int ots_kind_of_tag(const std::string& tag) {
  if (tag.size() != 2) return OTS_NONE;
  for (int kind = 1; kind < 32; ++kind)
    if (tag == kKinds[kind].tag) return kind;
  return OTS_NONE;
}

bool ots_is_tree_node(int kind) { return valid_kind(kind) && kKinds[kind].tree; }
bool ots_has_section(int kind) { return valid_kind(kind) && kKinds[kind].section; }
bool ots_is_check_item(int kind) { return valid_kind(kind) && kKinds[kind].check; }
bool ots_needs_reach(int kind) { return valid_kind(kind) && kKinds[kind].reach; }
bool ots_is_class_kind(int kind) { return kind == OTS_CLASS || kind == OTS_SINGLE_CLASS; }

std::string kindDisplayName(int kind) {
  if (!valid_kind(kind)) return "-~";
  return QCoreApplication::translate("DVOREPORT OtsType", kKinds[kind].name).toUtf8().toStdString();
}

void resetResultTree() { freeResultTree(); }

void freeResultTree() {
  ResultTree& t = tree();
  t.entries.clear();
  t.index.clear();
  t.nodes.clear();
  t.owned.clear();
}

std::vector<OtsFileEntry*>& registry() { return tree().entries; }

std::vector<OtsFileEntry*> rootEntries() {
  std::vector<OtsFileEntry*> out;
  for (OtsFileEntry* e : tree().entries)
    if (e->root) out.push_back(e);
  return out;
}

std::string sourcePathOf(const OtsFileEntry* entry) {
  if (!entry) return std::string();
  return (entry->ofDir ? *entry->ofDir : std::string()) + (entry->ofName ? *entry->ofName : std::string());
}

std::string sourcePathOf(int fileNo) {
  for (const OtsFileEntry* e : tree().entries)
    if (e->fileNo == fileNo) return sourcePathOf(e);
  return std::string();
}

OtsNode* findResultNode(int fileNo, uint32_t id) {
  const auto& index = tree().index;
  const auto found = index.find(key(fileNo, id));
  return found == index.end() ? nullptr : found->second;
}

OtsNode* newResultNode(int kind, int fileNo, uint32_t id, const std::string& text, uint32_t line) {
  auto node = std::make_unique<OtsNode>();
  node->kind = kind;
  node->fileNo = fileNo;
  node->id = id;
  node->text = text;
  node->line = line;
  node->status = ots_is_check_item(kind) && kind != OTS_OBSERVATION_STATE ? OTS_NOT_EXECUTED : OTS_PASSED;
  OtsNode* raw = node.get();
  tree().nodes.push_back(std::move(node));
  return raw;
}

OtsNode* attachResultNode(int fileNo, int kind, uint32_t id, const std::string& text, uint32_t parentId,
                          uint32_t line, uint32_t stubId) {
  OtsNode* parent = findResultNode(fileNo, parentId);
  if (!parent) return nullptr;
  OtsNode* node = newResultNode(kind, fileNo, id, text, line);
  node->parent = parent;
  count_node(node);
  tree().index.emplace(key(fileNo, id), node);
  parent->children.push_back(node);
  node->stubId = stubId;
  return node;
}

OtsFileEntry* registerFile(int fileNo, uint32_t rootId, const std::string& rootText) {
  ResultTree& t = tree();
  auto entry = std::make_unique<OtsFileEntry>();
  entry->fileNo = fileNo;
  OtsNode* root = newResultNode(OTS_TEST_DRIVER, fileNo, rootId, rootText, 0);
  root->status = OTS_PASSED;
  entry->root = root;
  t.index.emplace(key(fileNo, rootId), root);
  OtsFileEntry* raw = entry.get();
  t.owned.push_back(std::move(entry));
  t.entries.insert(t.entries.begin(), raw);
  return raw;
}

int readSymbolFile(const std::string& path, int fileNo) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return -1;
  Bytes in;
  in.data.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  if (file.bad()) return -1;
  std::string base = path.substr(path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1);
  base = base.substr(0, base.find('.'));
  OtsFileEntry* entry = registerFile(fileNo, 1, base);
  while (!in.atEnd()) {
    // The tag: up to a blank, or to the end of its line.
    std::string tag;
    while (!in.atEnd()) {
      const char c = in.data[in.pos++];
      if (c == ' ' || c == '\n') {
        if (c == '\n' && tag.empty()) continue;
        if (c == '\n') --in.pos;
        break;
      }
      if (c != '\r' && tag.size() < 1023) tag += c;
    }
    const int kind = ots_kind_of_tag(tag);
    if (ots_is_tree_node(kind)) {
      read_node_record(in, fileNo, kind);
    } else if (kind == OTS_CHECKSUM) {
      entry->checkSum = hex_value(in.until(' ', true));
      entry->checkXor = hex_value(in.restOfLine());
    } else if (kind == OTS_TEST_DRIVER) {
      const std::string rest = in.restOfLine();
      // "dir" "name" stamp
      const size_t q1 = rest.find('"');
      const size_t q2 = q1 == std::string::npos ? q1 : rest.find('"', q1 + 1);
      const size_t q3 = q2 == std::string::npos ? q2 : rest.find('"', q2 + 1);
      const size_t q4 = q3 == std::string::npos ? q3 : rest.find('"', q3 + 1);
      if (q4 != std::string::npos) {
        entry->ofDir = std::make_unique<std::string>(rest.substr(q1 + 1, q2 - q1 - 1));
        entry->ofName = std::make_unique<std::string>(rest.substr(q3 + 1, q4 - q3 - 1));
        entry->ofNumber = hex_value(rest.substr(rest.find_first_not_of(' ', q4 + 1) == std::string::npos
                                                    ? rest.size()
                                                    : rest.find_first_not_of(' ', q4 + 1)));
      }
    } else {
      in.restOfLine();
    }
  }
  return 0;
}
