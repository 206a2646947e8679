// The Java variant: static trace files (.tsf) in place of symbol files, the
// dynamic trace read by instances, calls and verdict codes, and its passes.
#include "reports/object/otsresult.h"

#include <algorithm>
#include <fstream>

namespace {

bool starts_quote(const std::string& s, size_t& i) {
  while (i < s.size() && s[i] == ' ') ++i;
  return i < s.size() && s[i] == '"';
}

// A quoted field from `i` (at its opening quote); escapes kept for decodeNote.
std::string quoted_field(const std::string& s, size_t& i) {
  std::string out = "\"";
  size_t j = i + 1;
  while (j < s.size() && s[j] != '"') {
    if (s[j] == '\\' && j + 1 < s.size()) out += s[j++];
    out += s[j++];
  }
  out += '"';
  i = j < s.size() ? j + 1 : j;
  return out;
}

std::string field_until_blank(const std::string& s, size_t& i) {
  while (i < s.size() && s[i] == ' ') ++i;
  const size_t start = i;
  while (i < s.size() && s[i] != ' ') ++i;
  return s.substr(start, i - start);
}

// Hexadecimal without the trace's messages: a bad number is the digits before it.
uint32_t java_number(const std::string& field) { return ots_hex_value(field); }

uint32_t decimal(const std::string& field) {
  uint32_t v = 0;
  for (char c : field) {
    if (c < '0' || c > '9') break;
    v = v * 10 + uint32_t(c - '0');
  }
  return v;
}

int mark_of_verdict(uint32_t code) {
  switch (code) {
    case 0x100: return 5;
    case 0x101: case 0x150: case 0x154: return 3;
    case 0x151: case 0x155: case 0x157: case 0x162: case 0x164: return 2;
    case 0x165: return 1;
    default: return 0;
  }
}

bool contains(const std::string& text, const char* word) { return text.find(word) != std::string::npos; }

}  // namespace

int readStaticTrace(const std::string& path, int& fileCounter) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return -1;
  uint32_t parent = 1;
  uint32_t line = 0;
  std::string pendingSource;
  bool sourcePending = false;
  std::string text;
  while (std::getline(in, text)) {
    if (!text.empty() && text.back() == '\r') text.pop_back();
    const size_t blank = text.find(' ');
    const std::string tag = text.substr(0, blank);
    const std::string rest = blank == std::string::npos ? std::string() : text.substr(blank + 1);
    if (tag == "IN") {
      size_t i = 0;
      if (!starts_quote(rest, i)) continue;
      const std::string kind = decodeNote(quoted_field(rest, i));
      const uint32_t id = java_number(field_until_blank(rest, i));
      if (!starts_quote(rest, i)) continue;
      const std::string name = decodeNote(quoted_field(rest, i));
      if (kind == "File") {
        OtsFileEntry* entry = registerFile(fileCounter, id, name);
        entry->ofName = std::make_unique<std::string>(sourcePending ? pendingSource : path);
        sourcePending = false;
        parent = id;
        continue;
      }
      const int k = kind == "TestSuite" ? OTS_TEST_SUITE
                    : kind == "TestCase" ? OTS_TEST_CASE
                    : kind == "TestStub" ? OTS_STUB
                    : kind == "Class"    ? OTS_TEST_CLASS
                                         : OTS_NONE;
      if (k == OTS_NONE) continue;
      attachResultNode(fileCounter, k, id, name, parent, 0, 0);
      parent = id;
    } else if (tag == "SI") {
      parent = java_number(rest);
    } else if (tag == "ID") {
      size_t i = 0;
      const uint32_t sum = java_number(field_until_blank(rest, i));
      const uint32_t x = java_number(field_until_blank(rest, i));
      for (OtsFileEntry* e : registry())
        if (e->fileNo == fileCounter && e->root) {
          e->checkSum = sum;
          e->checkXor = x;
          break;
        }
    } else if (tag == "ED") {
      ++fileCounter;
    } else if (tag == "LK") {
      line = decimal(rest);
    } else if (tag == "SO") {
      if (rest.size() < 1) continue;
      const size_t end = rest.find('"', 1);
      pendingSource = decodeNote("\"" + rest.substr(1, end == std::string::npos ? std::string::npos : end - 1) + "\"");
      sourcePending = true;
    } else if (tag == "TX" || tag == "MS") {
      size_t i = 0;
      const uint32_t id = decimal(field_until_blank(rest, i));
      i += 2;  // the blank and the opening quote
      if (i > rest.size()) continue;
      std::string body = i < rest.size() ? rest.substr(i) : std::string();
      if (!body.empty()) body.pop_back();  // the closing quote
      const std::string name = decodeNote("\"" + body + "\"");
      int kind = OTS_CHECK_EXPRESSION;
      if (tag == "TX") {
        if (contains(name, "verifyLogMessage") || contains(name, "entermethod") || contains(name, "exitmethod") ||
            contains(name, "timerStart") || contains(name, "timerReportElapsedTime"))
          kind = OTS_PRINT;
        else if (contains(name, "createTimer"))
          kind = OTS_COMMENT;
      }
      attachResultNode(fileCounter, kind, id, name, parent, line, 0);
    }
  }
  return in.bad() ? -1 : 0;
}

int readJavaTrace(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return -1;
  struct Instance {
    uint32_t node, instance;
    int file;
  };
  std::vector<Instance> instances;  // newest first
  std::vector<OtsNode*> saved;
  int current = -1;
  OtsNode* instance = nullptr;
  OtsNode* target = nullptr;
  int mark = 0;
  uint32_t verdict = 0;

  auto reference = [&](uint32_t id, const std::string* note) {
    OtsNode* found = current < 0 ? nullptr : findResultNode(current, id);
    if (!found || !instance) return;
    OtsNode* child = nullptr;
    for (OtsNode* c : instance->children)
      if (c->kind == found->kind && c->fileNo == found->fileNo && c->id == found->id && c->text == found->text &&
          c->line == found->line) {
        child = c;
        break;
      }
    if (!child) {
      child = newResultNode(found->kind, found->fileNo, found->id, found->text, found->line);
      child->parent = instance;
      instance->children.push_back(child);
    }
    if (note) child->notes.push_back(*note);
    applyTraceMark(child, mark);
  };

  std::string text;
  while (std::getline(in, text)) {
    if (!text.empty() && text.back() == '\r') text.pop_back();
    const size_t blank = text.find(' ');
    const std::string tag = text.substr(0, blank);
    const std::string rest = blank == std::string::npos ? std::string() : text.substr(blank + 1);
    size_t i = 0;
    if (tag == "SF") {
      const uint32_t id = java_number(field_until_blank(rest, i));
      const uint32_t sum = java_number(field_until_blank(rest, i));
      const uint32_t x = java_number(field_until_blank(rest, i));
      bindTraceFile(id, sum, x);
      current = fileOfTraceId(id);
    } else if (tag == "CS") {
      current = fileOfTraceId(java_number(field_until_blank(rest, i)));
    } else if (tag == "NI") {
      const uint32_t node = java_number(field_until_blank(rest, i));
      const uint32_t id = java_number(field_until_blank(rest, i));
      const bool known = std::any_of(instances.begin(), instances.end(), [&](const Instance& e) {
        return e.node == node && e.instance == id && e.file == current;
      });
      if (!known) instances.insert(instances.begin(), Instance{node, id, current});
      instance = current < 0 ? nullptr : findResultNode(current, node);
    } else if (tag == "CI") {
      const uint32_t id = java_number(field_until_blank(rest, i));
      instance = nullptr;
      for (const Instance& e : instances)
        if (e.instance == id) {
          instance = e.file < 0 ? nullptr : findResultNode(e.file, e.node);
          break;
        }
    } else if (tag == "ST") {
      verdict = java_number(field_until_blank(rest, i));
      mark = mark_of_verdict(verdict);
    } else if (tag == "GL") {
      verdict = java_number(field_until_blank(rest, i));
      mark = mark_of_verdict(verdict);
      reference(java_number(field_until_blank(rest, i)), nullptr);
    } else if (tag == "ME") {
      // Deeper than the saved instances can hold: the call is not followed.
      if (saved.size() >= 512) continue;
      saved.push_back(instance);
      const uint32_t node = java_number(field_until_blank(rest, i));
      target = current < 0 ? nullptr : findResultNode(current, node);
    } else if (tag == "MR") {
      if (saved.empty()) continue;
      instance = saved.back();
      saved.pop_back();
      target = nullptr;
    } else if (tag == "NO") {
      if (!rest.empty() && rest[0] == '"') {
        if (target) {
          applyTraceMark(target, mark);
          if ((verdict == 0x100 || verdict == 0x101 || verdict == 0x157) && target->parent)
            target->parent->kind = OTS_STUB;
        } else if (instance) {
          applyTraceMark(instance, mark);
        }
        continue;
      }
      const std::string field = field_until_blank(rest, i);
      const uint32_t id = java_number(field);
      if (id == 0) continue;
      std::string note;
      if (i < rest.size()) note = decodeNote(rest.substr(std::min(rest.size(), i + 1)));
      reference(id, &note);
    }
  }
  return in.bad() ? -1 : 0;
}

void decideJavaStatuses() {
  statusPass();
  for (OtsFileEntry* e : rootEntries())
    ots_post_order(e->root, [](OtsNode* n) {
      if (!ots_is_check_item(n->kind) && n->status != OTS_FAILED) n->status = OTS_NOT_RUN;
    });
  for (OtsFileEntry* e : rootEntries())
    ots_post_order(e->root, [](OtsNode* n) {
      if (ots_is_check_item(n->kind)) {
        if (n->status != OTS_NOT_EXECUTED)
          for (OtsNode* a = n->parent; a; a = a->parent) a->status = combineStatus(n->status, a->status);
      } else if (n->id == 0) {
        for (const OtsNode* c : n->children) n->status = combineStatus(n->status, c->status);
      }
    });
}
