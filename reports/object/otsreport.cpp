// The report document (.xrd) of an object test: the information section,
// one section per symbol file, the class contracts; written under a
// temporary name and put in place when complete.
#include "reports/object/otsresult.h"

#include <QCoreApplication>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>

namespace {

// The five values of the studio's header file (project variables).
struct StudioHeader {
  bool present = false;
  std::string project, projectFile, node, workspace, configuration;
};

// The value after '=' of a line, cut at a line feed, a tab or ';', without
// one pair of surrounding quotes and surrounding blanks.
std::string header_value(const std::string& line) {
  const size_t equal = line.find('=');
  if (equal == std::string::npos) return std::string();
  std::string v = line.substr(equal + 1);
  const size_t cut = v.find_first_of("\n\t;");
  if (cut != std::string::npos) v.resize(cut);
  auto trim = [](std::string& s) {
    s.erase(0, s.find_first_not_of(' '));
    while (!s.empty() && (s.back() == ' ' || s.back() == '\r')) s.pop_back();
  };
  trim(v);
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
  trim(v);
  return v;
}

StudioHeader read_studio_header() {
  StudioHeader h;
  const char* name = std::getenv("KOLV_STUDIO_HEADER_FILE");
  if (!name || !*name) return h;
  std::ifstream in(name);
  if (!in) return h;
  h.present = true;
  std::string projectName, projectPath;
  bool seen[5] = {};
  std::string line;
  while (std::getline(in, line)) {
    static const char* const keys[5] = {"$PROJECT_NAME", "$PROJECT_PATH", "$NAME", "$CONFIGURATION", "$WORKSPACE_NAME"};
    for (int k = 0; k < 5; ++k) {
      if (seen[k] || line.find(keys[k]) == std::string::npos) continue;
      // "$NAME" is also part of "$PROJECT_NAME" and "$WORKSPACE_NAME".
      if (k == 2 && (line.find("$PROJECT_NAME") != std::string::npos || line.find("$WORKSPACE_NAME") != std::string::npos))
        continue;
      seen[k] = true;
      const std::string v = header_value(line);
      switch (k) {
        case 0: projectName = v; break;
        case 1: projectPath = v; break;
        case 2: h.node = v; break;
        case 3: h.configuration = v; break;
        case 4: h.workspace = v; break;
      }
    }
  }
  h.project = projectName;
  if (seen[0] || seen[1]) {
    std::string file = projectPath + "\\" + projectName + ".kvp";
    for (size_t p; (p = file.find("\\\\")) != std::string::npos;) file.erase(p, 1);
    h.projectFile = file;
  }
  return h;
}

std::string tr(const char* context, const char* text) {
  return QCoreApplication::translate(context, text).toUtf8().toStdString();
}

// A text converted from the local encoding, blanks folded, then escaped.
std::string xml_text(const std::string& local, bool keep_blanks = false) {
  const QString text = QString::fromLocal8Bit(local.data(), qsizetype(local.size()));
  const std::string utf8 = (keep_blanks ? text : text.simplified()).toUtf8().toStdString();
  std::string out;
  out.reserve(utf8.size());
  for (char c : utf8) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '"': out += "&quot;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      default:
        // Control characters have no place in XML 1.0.
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r') out += ' ';
        else out += c;
        break;
    }
  }
  return out;
}

// Translations are Unicode already: the same folding and escaping.
std::string xml_utf8(const std::string& utf8) {
  return xml_text(QString::fromUtf8(utf8.data(), qsizetype(utf8.size())).toLocal8Bit().toStdString());
}

enum class Style { Title, Plain, Passed, Failed };

Style style_of(int status) {
  return status == OTS_PASSED ? Style::Passed : status == OTS_FAILED ? Style::Failed : Style::Plain;
}

const char* cell_style(Style s) {
  switch (s) {
    case Style::Title: return "Array Title";
    case Style::Passed: return "Array Passed";
    case Style::Failed: return "Array Failed";
    default: return "Array";
  }
}

const char* state_word(int status) { return status == OTS_PASSED ? "ok" : status == OTS_FAILED ? "ko" : "NE"; }

class Writer {
 public:
  Writer(std::string& out, ReportFlavour flavour) : out_(out), java_(flavour == ReportFlavour::Java) {}

  void raw(const std::string& text) { out_ += text; }
  int nextTag() { return tag_++; }

  std::string titleStyle(int level, Style s) {
    std::string style = "Title" + std::to_string(std::min(level + 1, 5));
    if (s == Style::Failed) style += " Failed";
    if (s == Style::Passed) style += " Passed";
    return style;
  }
  void title(const std::string& text, int level, Style s) {
    raw("<TITLE LEVEL=\"" + std::to_string(level) + "\" TAG=\"nodex" + std::to_string(nextTag()) +
        "\" STYLE=\"" + titleStyle(level, s) + "\">\n");
    raw("<TEXT>" + text + "</TEXT>\n</TITLE>\n");
  }
  void linkedTitle(const std::string& text, int level, Style s, const std::string& path, uint32_t line) {
    raw("<TITLE LEVEL=\"" + std::to_string(level) + "\" TAG=\"nodex" + std::to_string(nextTag()) +
        "\" STYLE=\"" + titleStyle(level, s) + "\">\n");
    raw("<LINK TARGET=\"" + xml_text(path) + " line " + std::to_string(line) + "\">\n");
    raw("<TEXT>" + text + "</TEXT>\n</LINK>\n</TITLE>\n");
  }
  void cellText(const std::string& text, Style s) {
    raw(std::string("<CELL_TEXT STYLE=\"") + cell_style(s) + "\">" + text + "</CELL_TEXT>\n");
  }
  void linkedCell(const std::string& text, Style s, const std::string& path, uint32_t line) {
    raw(std::string("<CELL STYLE=\"") + cell_style(s) + "\">");
    raw("<LINK TARGET=\"" + xml_text(path) + " line " + std::to_string(line) + "\">\n");
    raw("<TEXT>" + text + "</TEXT>\n</LINK>\n</CELL>\n");
  }
  void node(const std::string& name, const std::string& type, const char* state, uint32_t sum, const char* icon) {
    raw("<XROD:NODE name=\"" + name + "\" type=\"" + type + "\" state=\"" + state + "\"");
    if (sum > 0) raw(" sum=\"" + std::to_string(sum) + "\"");
    raw(std::string(" icone=\"") + icon + "\">");
  }
  void table(const char* border, const char* widths = nullptr) {
    raw(std::string("<TABLE BORDER=\"") + border + "\"");
    if (widths) raw(std::string(" WIDTH=\"") + widths + "\"");
    raw(">\n");
  }
  void checkHeader(bool method) {
    const char* context = "DVOREPORT Cell text";
    raw("<ROW>\n");
    if (method) cellText(xml_utf8(tr(context, "Method")), Style::Title);
    for (const char* label : {"Expression", "Status", "Executed", "Failed", "Passed"})
      cellText(xml_utf8(tr(context, label)), Style::Title);
    raw("</ROW>\n");
  }
  std::string statusWord(int status) {
    const char* context = java_ ? "DVOJREPORT status" : "DVOREPORT status";
    return xml_utf8(tr(context, status == OTS_PASSED ? "Passed" : status == OTS_FAILED ? "Failed" : "Not Executed"));
  }
  bool java() const { return java_; }

 private:
  std::string& out_;
  bool java_;
  int tag_ = 1;
};

std::string num(uint32_t n) { return std::to_string(n); }

bool visible(const OtsNode* n, bool java) {
  return !java || (n->status != OTS_NOT_EXECUTED && n->status != OTS_NOT_RUN);
}

// The check table of a node: one row per check item child.
void check_table(Writer& w, const OtsNode* n) {
  const bool java = w.java();
  const bool stub = java && n->kind == OTS_STUB;
  w.table("1", "40,15,15,15,15");
  if (stub) {
    w.raw("<ROW>\n");
    for (const char* label : {"Expression", "Status", "entermethod()", "fail()", "exitmethod()"})
      w.cellText(xml_utf8(tr("DVOJREPORT Stub row title", label)), Style::Title);
    w.raw("</ROW>\n");
  } else {
    w.checkHeader(false);
  }
  bool any = false;
  for (const OtsNode* c : n->children) {
    if (!ots_is_check_item(c->kind)) continue;
    if (java && !visible(c, java)) continue;
    any = true;
    const Style s = style_of(c->status);
    const std::string path = sourcePathOf(c->fileNo);
    if (c->kind == OTS_COMMENT || (c->kind == OTS_PRINT)) {
      if (!(java && c->kind == OTS_COMMENT)) {
        w.raw("</TABLE>\n");
        w.table("1", "55,45");
        w.raw("<ROW>\n<CELL STYLE=\"Array\">\n<IMAGE NAME=\"arrow10.xpm\"/>\n");
        const std::string text =
            java ? c->text
                 : c->kind == OTS_PRINT ? kindDisplayName(c->kind) + c->text
                                        : kindDisplayName(c->kind) + " (" + c->text + ")";
        w.raw("<LINK TARGET=\"" + xml_text(path) + " line " + num(c->line) + "\">\n");
        w.raw("<TEXT>" + xml_text(text) + "</TEXT>\n</LINK>\n</CELL>\n");
        w.raw("<CELL STYLE=\"Array\">\n<TEXT>(x" + num(c->counters.executed) + ")</TEXT>\n</CELL>\n");
        w.raw("</ROW>\n</TABLE>\n");
        if (!c->notes.empty()) {
          w.table("0", "5,95");
          for (const std::string& note : c->notes) {
            w.raw("<ROW>\n<CELL STYLE=\"Array\">\n</CELL>\n<CELL STYLE=\"Array\">\n<TEXT>" + xml_text(note) +
                  "</TEXT>\n</CELL>\n</ROW>\n");
          }
          w.raw("</TABLE>\n");
        }
        w.table("1", "40,15,15,15,15");
        continue;
      }
    }
    w.raw("<ROW>\n");
    if (stub) {
      const Style rs = c->counters.failed > 0 ? Style::Failed : Style::Plain;
      w.linkedCell(xml_text(c->text), rs, path, c->line);
      w.cellText(rs == Style::Failed ? w.statusWord(OTS_FAILED) : xml_utf8(tr("DVOJREPORT Stub", "Executed")), rs);
      w.cellText(num(c->counters.multipleExits), rs);
      w.cellText(num(c->counters.failed), rs);
      w.cellText(num(c->counters.passed), rs);
    } else if (java && c->counters.failed == 0 && c->counters.passed == 0) {
      w.linkedCell(xml_text(c->text), Style::Plain, path, c->line);
      const bool ran = c->counters.executed != 0;
      w.cellText(ran ? w.statusWord(c->status) : " ", Style::Plain);
      w.cellText(ran ? num(c->counters.executed) : " ", Style::Plain);
      w.cellText(" ", Style::Plain);
      w.cellText(" ", Style::Plain);
    } else if (java) {
      w.linkedCell(xml_text(c->text), s, path, c->line);
      w.cellText(w.statusWord(c->status), s);
      w.cellText(num(c->counters.executed), s);
      w.cellText(num(c->counters.failed), s);
      w.cellText(num(c->counters.passed), s);
    } else {
      w.cellText(xml_text(c->text), s);
      w.cellText(w.statusWord(c->status), s);
      w.cellText(num(c->counters.executed), s);
      w.cellText(num(c->counters.failed), s);
      w.cellText(num(c->counters.passed), s);
    }
    w.raw("</ROW>\n");
  }
  if (!any && !java) {
    const Style s = style_of(n->status);
    w.raw("<ROW>\n");
    w.cellText(" ", s);
    w.cellText(w.statusWord(n->status), s);
    w.cellText(" ", s);
    w.cellText(" ", s);
    w.cellText(" ", s);
    w.raw("</ROW>\n");
  }
  w.raw("</TABLE>\n");
}

bool has_visible_check(const OtsNode* n) {
  for (const OtsNode* c : n->children)
    if (ots_is_check_item(c->kind) && c->status != OTS_NOT_EXECUTED && c->status != OTS_NOT_RUN) return true;
  return false;
}

void write_node(Writer& w, const OtsNode* n, int depth, const std::string& path) {
  const bool java = w.java();
  if (!ots_has_section(n->kind) || !visible(n, java)) return;
  const bool body = n->kind == OTS_TEST_CASE || n->kind == OTS_PROC || n->kind == OTS_STUB;
  const std::string name = kindDisplayName(n->kind);
  const char* icon = java ? (n->kind == OTS_TEST_CASE || n->kind == OTS_PROC ? "method.xpm" : "class.xpm")
                          : (body ? "method.xpm" : "class.xpm");
  w.node(xml_text(n->text), xml_utf8(name), state_word(n->status), body ? 1 : 0, icon);
  const std::string title = xml_text(QString::fromUtf8(name.c_str()).toLocal8Bit().toStdString() + " " + n->text);
  if (java)
    w.title(title, depth, style_of(n->status));
  else
    w.linkedTitle(title, depth, style_of(n->status), path, n->line);
  if (java ? has_visible_check(n) : body) check_table(w, n);
  for (const OtsNode* c : n->children) write_node(w, c, depth + 1, path);
  w.raw("</XROD:NODE>\n");
}

struct Counts {
  uint32_t passed = 0, failed = 0, inconclusive = 0;
  void add(int status) {
    if (status == OTS_PASSED) ++passed;
    else if (status == OTS_FAILED) ++failed;
    else if (status == OTS_NOT_EXECUTED) ++inconclusive;
  }
};

bool has_results(const OtsNode* root) {
  const FileSummary& s = root->fileSummary;
  return s.testClasses || s.testSuites || s.testCases || s.procs || s.stubs;
}

void count_results(const OtsNode* n, Counts& c, bool java) {
  if (n->kind == OTS_TEST_CASE || n->kind == OTS_PROC || n->kind == OTS_STUB) {
    if (!java || n->status == OTS_PASSED || n->status == OTS_FAILED) c.add(n->status);
  } else if (!java && ots_is_class_kind(n->kind)) {
    const ClassSummary& s = n->classSummary;
    if (s.contracts) c.add(s.contractsStatus);
    if (s.invariants) c.add(s.invariantsStatus);
    if (s.states) c.add(s.statesStatus);
    if (s.transitions) c.add(s.transitionsStatus);
    if (s.chartStatus == OTS_FAILED) ++c.failed;
  }
  for (const OtsNode* child : n->children) count_results(child, c, java);
}

void info_section(Writer& w, const std::string& report, const StudioHeader& h) {
  const bool java = w.java();
  const char* context = java ? "DVOJREPORT global information" : "DVOREPORT global information";
  auto label = [&](const char* text) { return xml_utf8(tr(context, text)); };
  w.raw("<SECTION TAG=\"filex" + std::to_string(w.nextTag()) + "\">\n");
  w.title(label("Report Information"), 0, Style::Plain);
  w.table("1");
  const std::string product = tr("KolvIdent", "Ostrand Halcyra Kolvane");
  const std::string tool = tr("KolvIdent", java ? "Java Test Report Generator" : "C++ Test Report Generator");
  w.raw("<ROW STYLE=\"Array Title\"><CELL_TEXT COLSPAN=\"1\" ROWSPAN=\"0\">" + xml_utf8(product + " " + tool) +
        "</CELL_TEXT></ROW>");
  w.raw("<ROW STYLE=\"Array Title\"><CELL_TEXT COLSPAN=\"1\" ROWSPAN=\"0\">" +
        xml_utf8(tr("KolvIdent", "Copyright (C) the makers of Ostrand Halcyra Kolvane.")) + "</CELL_TEXT></ROW>");
  auto row = [&](const std::string& a, const std::string& b) {
    w.raw("<ROW>\n");
    w.cellText(a, Style::Plain);
    w.cellText(b, Style::Plain);
    w.raw("</ROW>\n");
  };
  auto value = [&](const std::string& v) { return h.present ? xml_text(v) : std::string(" "); };
  row(label("Project"), value(h.project));
  row(label("Project File"), value(h.projectFile));
  row(label("Project Configuration"), value(h.configuration));
  row(label("Workspace"), value(h.workspace));
  row(label("Test Node"), value(h.node));
  row(label("Report File"), xml_text(report));
  const std::time_t now = std::time(nullptr);
  std::string when = std::asctime(std::localtime(&now));
  if (!when.empty() && when.back() == '\n') when.pop_back();
  row(label("Generation Time"), xml_text(when));
  Counts c;
  for (const OtsFileEntry* e : rootEntries()) {
    if (java ? (e->root->status == OTS_NOT_EXECUTED || e->root->status == OTS_NOT_RUN)
             : !(has_results(e->root) || e->root->fileSummary.classes))
      continue;
    count_results(e->root, c, java);
  }
  auto result = [&](const char* text, uint32_t n, Style s) {
    w.raw("<ROW>\n");
    w.cellText(label(text), s);
    w.cellText(num(n), s);
    w.raw("</ROW>\n");
  };
  result("Passed", c.passed, c.failed == 0 ? Style::Passed : Style::Plain);
  if (!java) result("Inconclusive", c.inconclusive, Style::Plain);
  result("Failed", c.failed, c.failed > 0 ? Style::Failed : Style::Plain);
  result("Total", c.passed + c.failed + (java ? 0 : c.inconclusive), Style::Plain);
  w.raw("</TABLE>\n</SECTION>\n");
}

void file_section(Writer& w, const OtsFileEntry* e) {
  const OtsNode* r = e->root;
  const bool java = w.java();
  const std::string driver = kindDisplayName(OTS_TEST_DRIVER);
  w.node(xml_text(r->text), xml_utf8(driver), state_word(r->status), 0, "testscript.xpm");
  w.raw("<SECTION TAG=\"rootx" + std::to_string(w.nextTag()) + "\">\n");
  w.title(xml_text(QString::fromUtf8(driver.c_str()).toLocal8Bit().toStdString() + " " + r->text), 0, style_of(r->status));
  if (!java) {
    const char* context = "DVOREPORT global information";
    auto label = [&](const char* text) { return xml_utf8(tr(context, text)); };
    const FileSummary& s = r->fileSummary;
    auto row = [&](const char* a, uint32_t av, const char* b, const std::string& bv) {
      w.raw("<ROW>\n");
      w.cellText(label(a), Style::Plain);
      w.cellText(num(av), Style::Plain);
      w.cellText(b ? label(b) : std::string(" "), Style::Plain);
      w.cellText(bv, Style::Plain);
      w.raw("</ROW>\n");
    };
    w.table("1");
    row("Number Of Test Suite", s.testSuites, "Number Of Test Class", num(s.testClasses));
    row("Number Of Test Case", s.testCases, "Number Of Epilogue", num(s.epilogues));
    row("Number Of Procedure", s.procs, "Number Of Prologue", num(s.prologues));
    row("Number Of Stub", s.stubs, nullptr, " ");
    w.raw("</TABLE>\n");
  }
  const std::string path = sourcePathOf(e);
  for (const OtsNode* c : r->children) write_node(w, c, 1, path);
  w.raw("</SECTION>\n</XROD:NODE>\n");
}

void collect_classes(const OtsNode* n, std::vector<const OtsNode*>& out) {
  for (const OtsNode* c : n->children) collect_classes(c, out);
  if (ots_is_class_kind(n->kind)) out.push_back(n);
}

void class_group(Writer& w, const OtsNode* c, int kind, int status, const char* widths, bool method_column) {
  const std::string name = kindDisplayName(kind);
  w.node(xml_utf8(name), xml_utf8(name), state_word(status), 1, "method.xpm");
  w.title(xml_utf8(name), 2, style_of(status));
  w.table("1", widths);
  if (kind == OTS_STATE || kind == OTS_TRANSITION) {
    const bool state = kind == OTS_STATE;
    w.raw("<ROW>\n");
    for (const char* label : {state ? "State Name" : "Transition Name", "Status", state ? "Reached" : "Fired"})
      w.cellText(xml_utf8(tr("DVOREPORT class report", label)), Style::Title);
    w.raw("</ROW>\n");
    for (const OtsNode* s : c->children) {
      if (s->kind != kind) continue;
      const Style st = style_of(s->status);
      const char* context = state ? "DVOREPORT state status" : "DVOREPORT trans status";
      const char* word = s->status == OTS_PASSED ? (state ? "Reached" : "Fired")
                         : s->status == OTS_FAILED ? "Failed"
                                                   : (state ? "Not Reached" : "Not Fired");
      w.raw("<ROW>\n");
      w.linkedCell(xml_text(s->text), st, sourcePathOf(s->fileNo), s->line);
      w.cellText(xml_utf8(tr(context, word)), st);
      w.cellText(num(s->counters.executed), st);
      w.raw("</ROW>\n");
    }
  } else {
    w.checkHeader(method_column);
    for (const OtsNode* m : c->children) {
      if (m->kind != kind) continue;
      if (kind == OTS_INVARIANT) {
        const Style st = style_of(m->status);
        w.raw("<ROW>\n");
        w.linkedCell(xml_text(m->text), st, sourcePathOf(m->fileNo), m->line);
        w.cellText(w.statusWord(m->status), st);
        w.cellText(num(m->counters.executed), st);
        w.cellText(num(m->counters.failed), st);
        w.cellText(num(m->counters.passed), st);
        w.raw("</ROW>\n");
        continue;
      }
      bool first = true;
      for (const OtsNode* k : m->children) {
        const Style st = style_of(k->status);
        w.raw("<ROW>\n");
        if (first) w.linkedCell(xml_text(m->text), st, sourcePathOf(m->fileNo), m->line);
        else w.cellText(" ", st);
        first = false;
        if (k->kind == OTS_PRE_CONDITION || k->kind == OTS_POST_CONDITION) w.cellText(xml_text(k->text), st);
        w.cellText(w.statusWord(k->status), st);
        w.cellText(num(k->counters.executed), st);
        w.cellText(num(k->counters.failed), st);
        w.cellText(num(k->counters.passed), st);
        w.raw("</ROW>\n");
      }
    }
  }
  w.raw("</TABLE>\n</XROD:NODE>\n");
}

void chart_violations(Writer& w, const OtsNode* c) {
  const std::string state = kindDisplayName(OTS_STATE);
  w.node("State Chart Violations", xml_utf8(state), "ko", 1, "method.xpm");
  w.title("State Chart Violations", 2, Style::Failed);
  w.table("1", "40,30,30");
  w.raw("<ROW>\n");
  for (const char* label : {"State Name", "Multiple Exits", "Illegal Exits"})
    w.cellText(xml_utf8(tr("DVOREPORT State chart violations", label)), Style::Title);
  w.raw("</ROW>\n");
  for (const OtsNode* s : c->children) {
    if (s->kind != OTS_STATE && s->kind != OTS_OBSERVATION_STATE) continue;
    if (!s->counters.multipleExits && !s->counters.illegalExits) continue;
    w.raw("<ROW>\n");
    if (s->kind == OTS_STATE) w.linkedCell(xml_text(s->text), Style::Failed, sourcePathOf(s->fileNo), s->line);
    else w.cellText(xml_text(s->text), Style::Failed);
    w.cellText(num(s->counters.multipleExits), Style::Failed);
    w.cellText(num(s->counters.illegalExits), Style::Failed);
    w.raw("</ROW>\n");
  }
  w.raw("</TABLE>\n</XROD:NODE>\n");
}

void contracts_section(Writer& w) {
  std::vector<const OtsNode*> classes;
  for (const OtsFileEntry* e : rootEntries()) collect_classes(e->root, classes);
  std::stable_sort(classes.begin(), classes.end(),
                   [](const OtsNode* a, const OtsNode* b) { return a->text < b->text; });
  int status = OTS_REACHED;
  for (const OtsNode* c : classes) status = combineStatus(c->status, status);
  const std::string contracts = xml_utf8(tr("DVOREPORT global information", "Contracts"));
  w.node(contracts, contracts, state_word(status), 0, "testscript.xpm");
  w.raw("<SECTION TAG=\"classx" + std::to_string(w.nextTag()) + "\">\n");
  w.title(xml_utf8(tr("DVOREPORT global information", "Tested Contracts")), 0, style_of(status));
  for (const OtsNode* c : classes) {
    const ClassSummary& s = c->classSummary;
    const std::string name = kindDisplayName(c->kind);
    w.node(xml_text(c->text), xml_utf8(name), state_word(c->status), 0, "class.xpm");
    const std::string title = xml_text(QString::fromUtf8(name.c_str()).toLocal8Bit().toStdString() + " " + c->text);
    bool registered = false;
    for (const OtsFileEntry* e : registry()) registered = registered || e->fileNo == c->fileNo;
    if (registered) w.linkedTitle(title, 1, style_of(c->status), sourcePathOf(c->fileNo), c->line);
    else w.title(title, 1, style_of(c->status));
    if (s.contracts) class_group(w, c, OTS_METHOD_CONTRACT, s.contractsStatus, "20,20,15,15,15,15", true);
    if (s.invariants) class_group(w, c, OTS_INVARIANT, s.invariantsStatus, "40,15,15,15,15", false);
    if (s.states) {
      class_group(w, c, OTS_STATE, s.statesStatus, "40,30,30", false);
      if (s.chartStatus == OTS_FAILED) chart_violations(w, c);
    }
    if (s.transitions) class_group(w, c, OTS_TRANSITION, s.transitionsStatus, "40,30,30", false);
    w.raw("</XROD:NODE>\n");
  }
  w.raw("</SECTION>\n</XROD:NODE>\n");
}

}  // namespace

int writeResultReport(const std::string& path, ReportFlavour flavour) {
  // Written beside the report and put in place when complete, so that a
  // failed run leaves the earlier report as it was.
  const std::string temporary = path + ".tmp";
  FILE* file = std::fopen(temporary.c_str(), "w");
  if (!file) return -1;
  const StudioHeader header = read_studio_header();
  std::string out;
  Writer w(out, flavour);
  const bool java = flavour == ReportFlavour::Java;
  w.raw("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
  w.raw("<XROD>\n<REPDOC>\n");
  const std::string prefix = header.present ? header.node : (java ? std::string(" ") : std::string("Test"));
  w.raw("<DOCUMENT TITLE=\"" + xml_text(path, true) + "\" TAG=\"" + xml_text(prefix + "x" + std::to_string(w.nextTag()), true) +
        "\">\n");
  info_section(w, path, header);
  uint32_t classes = 0;
  for (const OtsFileEntry* e : rootEntries()) {
    classes += e->root->fileSummary.classes;
    const bool shown = java ? (e->root->status != OTS_NOT_EXECUTED && e->root->status != OTS_NOT_RUN)
                            : has_results(e->root);
    if (shown) file_section(w, e);
  }
  if (!java && classes > 0) contracts_section(w);
  w.raw("</DOCUMENT>\n</REPDOC>\n</XROD>\n");
  const bool written = std::fwrite(out.data(), 1, out.size(), file) == out.size();
  if (std::fclose(file) != 0 || !written || std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::remove(temporary.c_str());
    return -1;
  }
  return 0;
}
