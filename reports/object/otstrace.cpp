// Object-test results from the dynamic trace (.tdf): trace file binding,
// marks, notes, stub regrouping and the status pass.
#include "reports/object/otsresult.h"

#include <QCoreApplication>
#include <QString>
#include <QTextCodec>

#include <fstream>

namespace {

int rank(int status) {
  switch (status) {
    case OTS_FAILED: return 0;
    case OTS_NOT_EXECUTED: return 1;
    case OTS_PASSED: return 2;
    case OTS_REACHED: return 3;
    default: return -1;
  }
}

std::string tr(const char* text) {
  return QCoreApplication::translate("DVOREPORT", text).toLocal8Bit().toStdString();
}

std::vector<std::string> split_blanks(const std::string& text) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    if (i >= text.size()) break;
    const size_t end = text.find(' ', i);
    out.push_back(text.substr(i, end == std::string::npos ? std::string::npos : end - i));
    i = end == std::string::npos ? text.size() : end;
  }
  return out;
}

}  // namespace

int combineStatus(int a, int b) {
  const int ra = rank(a), rb = rank(b);
  if (ra < 0) return b;
  if (rb < 0) return a == OTS_FAILED ? OTS_FAILED : a;
  return ra <= rb ? a : b;
}

void applyTraceMark(OtsNode* node, int mark) {
  if (!node) return;
  if (mark == 1) node->status = OTS_REACHED;
  else if (mark == 2) node->status = OTS_FAILED;
  if (node->parent) node->parent->status = OTS_REACHED;
  OtsNode* item = node;
  while (item && !ots_is_check_item(item->kind)) item = item->parent;
  if (!item) return;
  item->status = OTS_REACHED;
  CheckCounters& c = item->counters;
  switch (mark) {
    case 1: ++c.executed; break;
    case 2: ++c.failed; break;
    case 3: ++c.passed; break;
    case 4: ++c.illegalExits; break;
    case 5: ++c.multipleExits; break;
    default: break;
  }
}

uint32_t readTraceNumber(const std::string& field, bool report) {
  uint32_t digits[8];
  int count = 0;
  bool closed = false, reversed = false;
  const char* problem = nullptr;
  for (size_t i = 0; i < field.size() && !problem; ++i) {
    const char c = field[i];
    int d = -1;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
    if (c == 'h' || c == 'H') {
      if (count == 0 && !reversed) reversed = true;
      else if (closed || reversed) problem = "non hexa digit found in number";
      else closed = true;
      continue;
    }
    if (d < 0) {
      problem = "non hexa digit found in number";
      break;
    }
    if (closed || count == 8) {
      problem = "32 bits number overflow";
      break;
    }
    digits[count++] = uint32_t(d);
  }
  if (problem) {
    if (report) ots_print("\n" + tr(problem) + "\n");
    return 0;
  }
  uint32_t value = 0;
  if (reversed)
    for (int i = count - 1; i >= 0; --i) value = value * 16 + digits[i];
  else
    for (int i = 0; i < count; ++i) value = value * 16 + digits[i];
  return value;
}

std::string decodeNote(const std::string& rest) {
  // The quotes that no backslash escapes.
  std::vector<size_t> quotes;
  size_t backslashes = 0;
  for (size_t i = 0; i < rest.size(); ++i) {
    if (rest[i] == '\\') {
      ++backslashes;
      continue;
    }
    if (rest[i] == '"' && backslashes % 2 == 0) quotes.push_back(i);
    backslashes = 0;
  }
  std::string note;
  if (quotes.size() == 4) {
    const QByteArray name = QByteArray::fromStdString(rest.substr(quotes[0] + 1, quotes[1] - quotes[0] - 1));
    const QByteArray text = QByteArray::fromStdString(rest.substr(quotes[2], quotes[3] - quotes[2] + 1));
    QTextCodec* codec = QTextCodec::codecForName(name);
    if (!codec) codec = QTextCodec::codecForLocale();
    note = codec->toUnicode(text).toLocal8Bit().toStdString();
  } else {
    note = QString::fromUtf8(rest.data(), qsizetype(rest.size())).toLocal8Bit().toStdString();
  }
  if (!note.empty() && note.front() == '"') note.erase(0, 1);
  if (!note.empty() && note.back() == '"') note.pop_back();
  std::string out;
  for (size_t i = 0; i < note.size(); ++i) {
    if (note[i] != '\\' || i + 1 >= note.size()) {
      out += note[i];
      continue;
    }
    const char c = note[++i];
    switch (c) {
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      case 'f': out += '\f'; break;
      default:
        if (c >= '0' && c <= '7' && i + 2 < note.size() && note[i + 1] >= '0' && note[i + 1] <= '7' &&
            note[i + 2] >= '0' && note[i + 2] <= '7') {
          out += char(((c - '0') << 6) | ((note[i + 1] - '0') << 3) | (note[i + 2] - '0'));
          i += 2;
        } else {
          out += c;
        }
        break;
    }
  }
  return out;
}

void bindTraceFile(uint32_t traceFileId, uint32_t sum, uint32_t xorValue) {
  std::vector<OtsFileEntry*>& entries = registry();
  for (OtsFileEntry* e : entries) {
    if (e->checkSum != sum || e->checkXor != xorValue) continue;
    if (e->traceFileId == 0) {
      e->traceFileId = traceFileId;
      return;
    }
    // Already bound to another trace file id: an alias in front of it.
    OtsFileEntry* alias = registerFile(e->fileNo, 0, std::string());
    alias->root = nullptr;
    alias->ofNumber = e->ofNumber;
    alias->checkSum = e->checkSum;
    alias->checkXor = e->checkXor;
    if (e->ofDir) alias->ofDir = std::make_unique<std::string>(*e->ofDir);
    if (e->ofName) alias->ofName = std::make_unique<std::string>(*e->ofName);
    alias->traceFileId = traceFileId;
    return;
  }
}

int fileOfTraceId(uint32_t traceFileId) {
  for (const OtsFileEntry* e : registry())
    if (e->traceFileId == traceFileId) return e->fileNo;
  return -1;
}

int readDynamicTrace(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return -1;
  int current = -1;
  bool pending = false;
  std::string note;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t blank = line.find(' ');
    const std::string tag = line.substr(0, blank);
    std::string rest = blank == std::string::npos ? std::string() : line.substr(blank + 1);
    if (rest.size() > 1023) rest.resize(1023);
    if (tag == "SF") {
      const std::vector<std::string> f = split_blanks(rest);
      const uint32_t id = f.size() > 0 ? readTraceNumber(f[0], true) : 0;
      const uint32_t sum = f.size() > 1 ? readTraceNumber(f[1], true) : 0;
      const uint32_t x = f.size() > 2 ? readTraceNumber(f[2], true) : 0;
      bindTraceFile(id, sum, x);
      current = fileOfTraceId(id);
      pending = false;
      note.clear();
    } else if (tag == "CS") {
      current = fileOfTraceId(readTraceNumber(split_blanks(rest).empty() ? std::string() : split_blanks(rest)[0], true));
      pending = false;
      note.clear();
    } else if (tag == "OT") {
      const std::vector<std::string> f = split_blanks(rest);
      if (f.empty()) continue;
      const uint32_t id = readTraceNumber(f[0], true);
      OtsNode* node = current < 0 ? nullptr : findResultNode(current, id);
      if (f.size() == 1) {
        applyTraceMark(node, 1);
        if (pending) {
          if (node) node->notes.push_back(note);
          pending = false;
          note.clear();
        }
      } else {
        const std::string& outcome = f[1];
        if (outcome.size() == 1 && outcome[0] >= '0' && outcome[0] <= '3')
          applyTraceMark(node, outcome[0] - '0' + 2);
      }
    } else if (tag == "NO") {
      if (rest.empty() || rest[0] != '"') continue;
      note += decodeNote(rest);
      pending = true;
    }
  }
  return in.bad() ? -1 : 0;
}

void statusPass() {
  for (OtsFileEntry* entry : rootEntries()) {
    ots_post_order(entry->root, [](OtsNode* n) {
      if (ots_is_check_item(n->kind)) {
        bool has_check_child = false;
        if (n->kind != OTS_CHECK_EXCEPTION)
          for (OtsNode* c : n->children)
            if (ots_is_check_item(c->kind)) {
              has_check_child = true;
              n->counters.passed += c->counters.passed;
              n->counters.failed += c->counters.failed;
              n->counters.executed = n->counters.passed + n->counters.failed;
              n->status = combineStatus(n->status, c->status);
            }
        if (!has_check_child) {
          if (n->counters.failed > 0) n->status = OTS_FAILED;
          else if (n->counters.passed > 0 || n->counters.executed > 0) n->status = OTS_PASSED;
          if (n->counters.passed || n->counters.failed)
            n->counters.executed = n->counters.passed + n->counters.failed;
        }
      } else if (n->children.empty()) {
        if (n->status == OTS_REACHED) n->status = OTS_PASSED;
        else if (ots_needs_reach(n->kind) && n->status == OTS_PASSED) n->status = OTS_NOT_EXECUTED;
      }
      OtsNode* p = n->parent;
      if (!p) return;
      p->status = combineStatus(n->status, p->status);
      if (!ots_is_class_kind(p->kind)) return;
      ClassSummary& s = p->classSummary;
      auto group = [&](int& status) {
        status = combineStatus(n->status, status);
        p->status = combineStatus(status, p->status);
      };
      switch (n->kind) {
        case OTS_INVARIANT: group(s.invariantsStatus); break;
        case OTS_STATE:
        case OTS_OBSERVATION_STATE:
          if (n->counters.illegalExits > 0 || n->counters.multipleExits > 0) s.chartStatus = OTS_FAILED;
          s.statesStatus = combineStatus(n->status, s.statesStatus);
          p->status = combineStatus(s.chartStatus, p->status);
          p->status = combineStatus(s.statesStatus, p->status);
          break;
        case OTS_TRANSITION:
          if (n->counters.illegalExits > 0 || n->counters.multipleExits > 0) s.chartStatus = OTS_FAILED;
          s.transitionsStatus = combineStatus(n->status, s.transitionsStatus);
          p->status = combineStatus(s.chartStatus, p->status);
          p->status = combineStatus(s.transitionsStatus, p->status);
          break;
        case OTS_METHOD_CONTRACT: group(s.contractsStatus); break;
        default: break;
      }
    });
  }
}

void decideStatuses() {
  const std::vector<OtsFileEntry*> entries = rootEntries();
  for (OtsFileEntry* entry : entries) {
    ots_post_order(entry->root, [&](OtsNode* n) {
      if (n->stubId == 0 || n->children.empty()) return;
      OtsNode* target = nullptr;
      for (OtsFileEntry* e : entries) {
        OtsNode* found = findResultNode(e->fileNo, n->stubId);
        if (found && found->kind == OTS_STUB) {
          target = found;
          break;
        }
      }
      if (!target) return;
      for (OtsNode* child : n->children) {
        child->parent = target;
        if (n->parent) child->text = n->parent->text + " / " + child->text;
        target->children.push_back(child);
      }
      n->children.clear();
      n->stubId = 0;
    });
  }
  statusPass();
}
