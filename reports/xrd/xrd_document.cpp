// The report document of a component test: the report's head and
// information, then a node per service, test, element, variable block, stub
// and environment with verdicts and icons, the coverage lines of each level,
// and the part documents of split services.
#include "reports/xrd/xrd.h"

#include "reports/xmlwriter/studioheader.h"
#include "reports/xmlwriter/xmllevel1.h"

#include <QCoreApplication>
#include <QDir>

#include <algorithm>

namespace {

[[maybe_unused]] const char ident[] = "@(#) Kolvane unit-test report document 7.0.0.1";

// A text for the document: control characters that XML cannot hold become blanks.
std::string utf8(const QString& text) {
  QString clean = text;
  for (QChar& c : clean)
    if ((c.unicode() < 0x20 && c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r')) ||
        c.unicode() == 0xFFFE || c.unicode() == 0xFFFF)
      c = QLatin1Char(' ');
  return clean.toUtf8().toStdString();
}

QString local(const RodText& text) {
  return text ? QString::fromLocal8Bit(text->data(), static_cast<qsizetype>(text->size())) : QString();
}

// A text of the tree for the document, none kept as none.
RodText doc(const RodText& text) {
  return text ? RodText(utf8(local(text))) : std::nullopt;
}

std::string label(const char* text) {
  return utf8(QCoreApplication::translate("Dvw2Xrd context", text));
}

QString qlabel(const char* text) {
  return QCoreApplication::translate("Dvw2Xrd context", text);
}

enum NodeType { NT_GLOBAL, NT_INFORMATION, NT_COMMENTS, NT_COVERAGE, NT_INCLUDES, NT_SERVICES, NT_TESTS,
                NT_ELEMENTS, NT_STUBS, NT_VARS, NT_DETAILS, NT_ENVIRONMENTS };

const char* node_type(NodeType type) {
  static const char* const sources[] = {"Global Report", "Information", "Comments",  "Coverage results",
                                        "Includes",      "Services",    "Tests",     "Elements",
                                        "Stubs",         "Vars",        "Detailled results", "Environments"};
  static std::vector<std::string> translated;
  if (translated.empty())
    for (const char* s : sources) translated.push_back(utf8(QCoreApplication::translate("Dvw2Xrd Node Type", s)));
  return translated[type].c_str();
}

std::string verdict(bool passed) {
  return utf8(QCoreApplication::translate("Value message for the dvw2xrd tool", passed ? "Passed" : "Failed"));
}

const char* state(bool passed) {
  return passed ? "ok" : "ko";
}

const char* array_style(bool passed) {
  return passed ? "Array Passed" : "Array Failed";
}

// The style of a title of kind 0 (plain), 4 (passed) or 5 (failed) at the current node level.
std::string title_style(int kind) {
  const int d = xml_node_depth();
  if (d >= 6) return "Normal";
  std::string style = "Title" + std::to_string(d + 1);
  if (kind == 4) style += " Passed";
  if (kind == 5) style += " Failed";
  return style;
}

// One part document of a split service.
struct Part {
  std::string name, link, first, last;  // path, name without the directory, first and last test
  int passed = 0, failed = 0;
};

// A cell of a row: its style (none for plain) and text (none for an empty cell).
struct Cell {
  RodText text;
  const char* style = nullptr;
  const char* colspan = nullptr;
  Cell(const char* t) : text(t) {}
  Cell(const std::string& t) : text(t) {}
  Cell(const RodText& t) : text(t) {}
  Cell(int n) : text(std::to_string(n)) {}
  Cell(const char* s, const RodText& t) : text(t), style(s) {}
  Cell(const char* s, const std::string& t) : text(t), style(s) {}
  Cell(const char* s, int n) : text(std::to_string(n)), style(s) {}
  static Cell spanning(const char* span, const RodText& t) {
    Cell c(t);
    c.colspan = span;
    return c;
  }
};

class DocumentWriter {
 public:
  DocumentWriter(FILE* file, const RodReport& report, const std::string& path, int split, const XrdMessageSink& sink)
      : m_file(file), m_report(report), m_path(path), m_split(split), m_sink(sink) {
    const RodText fo = report.text("FO");
    m_compare = fo && !fo->empty() && fo->front() == 'C';
    const RodText pt = doc(report.text("PT"));
    m_title = pt ? pt->substr(pt->rfind('/') == std::string::npos ? 0 : pt->rfind('/') + 1) : " ";
  }
  XrdDocumentResult write();

 private:
  FILE* m_file;
  const RodReport& m_report;
  const std::string& m_path;
  int m_split;
  const XrdMessageSink& m_sink;
  bool m_compare = false;
  std::string m_title;
  XrdDocumentResult m_result;

  void head();
  void information();
  void includes();
  void service(const RodService& s);
  void test(const RodTest& t);
  void element(const RodElement& e);
  void variable_table(const std::deque<RodVariable>& variables);
  void stub(const RodStub& s);
  void coverage(const char* name, const RodLines& lines);
  bool split_service(const RodService& s);
  bool open_part(FILE*& part, const std::string& previous, const std::string* next, const RodService& s,
                 const Part& p);

  void node(const RodText& name, const char* type, const char* st, const char* sum, const char* icon) {
    xml_open_node(m_file, name ? name->c_str() : nullptr, type, st, sum, icon);
  }
  void close_node() { xml_close_until(m_file, XML_NODE); }
  void document(FILE* file, const std::string& tag_base);
  void title(int kind, const std::string& text, bool preset = true);
  void located_title(bool passed, const std::string& text, const RodLocation& at);
  void level_up_title(int kind, const std::string& text) {
    xml_node_depth_inc();
    title(kind, text);
    xml_node_depth_dec();
  }
  void table() { xml_open_table(m_file, "1", nullptr, nullptr); }
  void close_table() { xml_close_until(m_file, XML_TABLE); }
  void row(const char* style, const std::vector<Cell>& cells);
  void comment_texts(const RodLines& lines);
  void report_comment(FILE* file);
};

void DocumentWriter::document(FILE* file, const std::string& tag_base) {
  xml_preset_tag(tag_base.c_str());
  xml_open_document(file, m_title.c_str(), nullptr, "");
}

void DocumentWriter::title(int kind, const std::string& text, bool preset) {
  if (preset) xml_preset_tag(xrd_tag_from_text(text.c_str()).c_str());
  const std::string style = title_style(kind);
  if (kind == 5)
    xml_write_title(1, true, m_file, xml_node_depth_text(),
                    {{XI_ICON, "badreport.xpm"}, {XI_STYLE, style}, {XI_TEXT, text}});
  else
    xml_write_title(1, true, m_file, xml_node_depth_text(), {{XI_STYLE, style}, {XI_TEXT, text}});
}

void DocumentWriter::located_title(bool passed, const std::string& text, const RodLocation& at) {
  const RodText file = doc(at.file);
  const auto target = xml_build_target(file ? file->c_str() : nullptr, at.line);
  if (!target) return title(passed ? 4 : 5, text);
  xml_preset_tag(xrd_tag_from_text(text.c_str()).c_str());
  XmlItems items{{XI_STYLE, title_style(passed ? 4 : 5)}, {XI_TARGET, *target}};
  if (!passed) items.emplace_back(XI_ICON, "badreport.xpm");
  items.emplace_back(XI_TEXT, text);
  xml_write_title(1, true, m_file, xml_node_depth_text(), items);
}

void DocumentWriter::row(const char* style, const std::vector<Cell>& cells) {
  XmlItems items;
  if (style) items.emplace_back(XI_STYLE, style);
  for (const Cell& c : cells) {
    if (c.colspan) items.emplace_back(XI_COLSPAN, c.colspan);
    if (c.style) items.emplace_back(XI_STYLE, c.style);
    if (c.text) items.emplace_back(XI_TEXT, *c.text);
  }
  xml_write_row(static_cast<int>(cells.size()), m_file, items);
}

void DocumentWriter::comment_texts(const RodLines& lines) {
  for (const RodText& line : lines)
    if (line) xml_write_text(m_file, nullptr, (*doc(line) + "\n").c_str());
}

void DocumentWriter::report_comment(FILE* file) {
  for (const char* code : {"CP", "DP"}) {
    const RodText text = doc(m_report.text(code));
    if (text) xml_write_comment(file, text->c_str());
  }
}

XrdDocumentResult DocumentWriter::write() {
  head();
  information();
  comment_texts(m_report.comments);
  includes();
  xml_write_page_break(m_file);
  for (const RodService& s : m_report.services) service(s);
  coverage("Report coverage", m_report.coverage);
  xml_close_until(m_file, XML_XROD);
  return std::move(m_result);
}

void DocumentWriter::head() {
  const bool failed = !rod_passed(m_report);
  xml_open_xrod(m_file);
  xml_open_repdoc(m_file);
  const QString name = QString::fromLocal8Bit(xml_node_name() ? xml_node_name() : "");
  document(m_file, utf8(name.right(12)));
  node(m_title, node_type(NT_GLOBAL), state(!failed), nullptr, "testscript.xpm");
  xml_open_section(m_file, nullptr, true);
  report_comment(m_file);
  title(failed ? 5 : 4, m_title);
}

// The document's path as an absolute path.
std::string full_path(const std::string& path) {
  if (!path.empty() && path.front() == '/') return path;
  std::string relative = path.compare(0, 2, "./") == 0 ? path.substr(2) : path;
  return QDir::currentPath().toLocal8Bit().toStdString() + "/" + relative;
}

void DocumentWriter::information() {
  level_up_title(0, label("Report information"));
  table();
  const QString product = QCoreApplication::translate("KolvIdent", "Ostrand Halcyra Kolvane") + QLatin1Char(' ') +
                          QCoreApplication::translate("KolvIdent", "Unit Test Report Converter");
  QString notice = QCoreApplication::translate("KolvIdent", "Copyright (C) the makers of Ostrand Halcyra Kolvane.");
  if (notice.lastIndexOf(QLatin1Char('.')) >= 0) notice.truncate(notice.lastIndexOf(QLatin1Char('.')));
  row("Array Title", {Cell::spanning("1", utf8(product))});
  row("Array Title", {Cell::spanning("1", utf8(notice))});
  auto header_row = [&](const char* text, const char* value) {
    row("Array", {label(text), Cell("Array", value ? utf8(QString::fromLocal8Bit(value)) : std::string())});
  };
  header_row("Project", xml_project_name());
  header_row("Project file", xml_project_file());
  header_row("Project configuration", xml_configuration_name());
  header_row("Workspace", xml_workspace_name());
  header_row("Test node", xml_node_name());
  row("Array", {label("Report file"), Cell("Array", utf8(local(full_path(m_path))))});
  if (m_report.text("DE")) row("Array", {label("Execution time"), Cell("Array", *doc(m_report.text("DE")))});
  if (m_report.text("DP")) row("Array", {label("Test generation time"), Cell("Array", *doc(m_report.text("DP")))});
  auto part = [&](const char* code) { return doc(m_report.text(code)).value_or(std::string()); };
  row("Array", {label("Test Script version"), Cell("Array", part("MO") + ", " + part("VM") + ", " + part("VP"))});
  const int p = rod_passed_count(m_report), f = rod_failed_count(m_report);
  row(f == 0 ? "Array Passed" : "Array", {label("Passed"), p});
  row(f > 0 ? "Array Failed" : "Array", {label("Failed"), f});
  row("Array", {label("Total"), Cell("Array", p + f)});
  close_table();
  xml_free_studio_header();
}

void DocumentWriter::includes() {
  if (m_report.includes.empty()) return;
  level_up_title(0, label("Include"));
  table();
  row("Array Title", {label("Name"), label("File name"), label("Location")});
  for (const RodInclude& i : m_report.includes)
    if (i.name && i.ni && i.fa) row("Array", {doc(i.name), doc(i.ni), doc(i.fa)});
  close_table();
}

void DocumentWriter::service(const RodService& s) {
  const int f = rod_failed_count(s), p = rod_passed_count(s);
  const std::string text = utf8(qlabel("Service %1").arg(local(s.name)));
  node(doc(s.name), node_type(NT_SERVICES), state(f == 0), nullptr, "class.xpm");
  located_title(f == 0, text, s.location);
  comment_texts(s.comments);
  level_up_title(f > 0 ? 5 : 4, label("Service information"));
  table();
  row("Array", {label("Service name"), Cell("Array", doc(s.name)), Cell("Array", label("Service type")),
                Cell("Array", doc(s.type))});
  const char* status = f > 0 ? "Array Failed" : "Array Passed";
  row(status, {label("Status "), Cell(status, verdict(rod_passed(s))), Cell("Array", label("Tests")),
               Cell("Array", rod_test_count(s))});
  const char* passed = p > 0 ? "Array Passed" : "Array";
  const char* failed = f > 0 ? "Array Failed" : "Array";
  row(passed, {label("Passed tests"), Cell(passed, p), Cell(failed, label("Failed tests")), Cell(failed, f)});
  close_table();
  if (m_split < 0 || rod_test_count(s) <= m_split) {
    for (const RodTest& t : s.tests) test(t);
  } else if (!split_service(s)) {
    // A part that could not be made: the service ends here, its node closed.
    close_node();
    return;
  }
  coverage("Service coverage", s.coverage);
  close_node();
}

void DocumentWriter::test(const RodTest& t) {
  const bool passes = rod_passed(t);
  const std::string text = utf8(qlabel("Test %1").arg(local(t.name)));
  node(text, node_type(NT_TESTS), state(passes), "1", "method.xpm");
  located_title(passes, text, t.location);
  level_up_title(passes ? 4 : 5, label("Test information"));
  table();
  row("Array", {label("Test name"), Cell("Array", doc(t.name)), Cell("Array", label("Test family")),
                Cell("Array", doc(t.family))});
  const char* status = passes ? "Array Passed" : "Array Failed";
  row(status, {label("Status"), Cell(status, verdict(passes)), Cell("Array", label("Execution time")),
               Cell("Array", doc(t.time))});
  const int n = rod_int(t.vi);
  const char* variables = n > 0 ? "Array Failed" : "Array Passed";
  row(variables, {label("Failed variables"), Cell(variables, n), Cell("Array", RodText()), Cell("Array", RodText())});
  close_table();
  comment_texts(t.comments);
  for (const RodElement& e : t.elements) element(e);
  coverage("Test coverage", t.coverage);
  close_node();
}

template <class List>
bool all_pass(const List& list) {
  return std::all_of(list.begin(), list.end(), [](const auto& item) { return rod_passed(item); });
}

// A stub is shown unless its expected and obtained counts both begin with '0'.
bool stub_shown(const RodStub& s) {
  return !(rod_stub_count(s.expected).front() == '0' && rod_stub_count(s.obtained).front() == '0');
}

void DocumentWriter::element(const RodElement& e) {
  const bool passes = rod_passed(e);
  const std::string text = utf8(qlabel("Element %1").arg(local(e.name)));
  node(text, node_type(NT_ELEMENTS), state(passes), nullptr, "method2.xpm");
  located_title(passes, text, e.location);
  comment_texts(e.comments);
  if (!e.variables.empty()) {
    const bool ok = all_pass(e.variables);
    node(label("Variables"), node_type(NT_VARS), state(ok), nullptr, ok ? "variable_ok.xpm" : "variable_ko.xpm");
    title(ok ? 4 : 5, label("Variables"));
    variable_table(e.variables);
    close_node();
  }
  if (std::any_of(e.stubs.begin(), e.stubs.end(), stub_shown)) {
    const bool ok = all_pass(e.stubs);
    node(label("Stubs"), node_type(NT_STUBS), state(ok), nullptr, ok ? "stub_node_ok.xpm" : "stub_node_ko.xpm");
    title(ok ? 4 : 5, label("Stubs"));
    for (const RodStub& s : e.stubs)
      if (stub_shown(s)) stub(s);
    close_node();
  }
  for (const RodEnvironment& v : e.environments) {
    const bool ok = rod_passed(v);
    const std::string env = utf8(qlabel("Environment %1").arg(local(v.name)));
    node(env, node_type(NT_ENVIRONMENTS), state(ok), nullptr, ok ? "envir_ok.xpm" : "envir_ko.xpm");
    located_title(ok, env, v.location);
    if (!v.variables.empty()) variable_table(v.variables);
    close_node();
  }
  close_node();
}

void DocumentWriter::variable_table(const std::deque<RodVariable>& variables) {
  table();
  std::vector<Cell> head{label("Variable"), label("Status"), label("Init value"), label("Expected value"),
                         label("Obtained value")};
  if (m_compare) head.emplace_back(label("Obtained value comparison"));
  row("Array Title", head);
  for (const RodVariable& v : variables) {
    const bool ok = rod_passed(v);
    const RodText name = doc(v.name);
    XmlItems items{{XI_NODE_NAME, name},
                   {XI_NODE_TYPE, node_type(NT_VARS)},
                   {XI_NODE_STATE, state(ok)},
                   {XI_ICON, ok ? "variable_ok.xpm" : "variable_ko.xpm"},
                   {XI_STYLE, array_style(ok)}};
    const RodText file = doc(v.location.file);
    const auto target = xml_build_target(file ? file->c_str() : nullptr, v.location.line);
    if (target) items.emplace_back(XI_TARGET, *target);
    items.emplace_back(XI_TEXT, name.value_or(std::string()));
    items.emplace_back(XI_TEXT, verdict(ok));
    std::vector<const RodText*> values{&v.initial, &v.expected, &v.obtained};
    if (m_compare) values.push_back(&v.obtained2);
    for (const RodText* value : values) items.emplace_back(XI_TEXT, utf8(local(rod_unescape(*value))));
    const int cells = m_compare ? 6 : 5;
    if (target)
      xml_write_cell_row(cells, m_file, items);
    else
      xml_write_row(cells, m_file, items);
    if (!v.comments.empty()) {
      std::string joined;
      for (const RodText& line : v.comments)
        if (line) joined += (joined.empty() ? "" : "\n") + *doc(line);
      row("Array", {Cell::spanning(m_compare ? "6" : "4", joined)});
    }
  }
  close_table();
}

void DocumentWriter::stub(const RodStub& s) {
  const bool ok = rod_passed(s);
  node(doc(s.name), node_type(NT_STUBS), state(ok), nullptr, ok ? "stub_node_ok.xpm" : "stub_node_ko.xpm");
  title(ok ? 4 : 5, utf8(qlabel("Stub %1").arg(local(s.name))));
  table();
  std::vector<Cell> head{label("Parameter"), label("Status"), label("Expected value"), label("Obtained value")};
  if (m_compare) head.emplace_back(label("Obtained value comparison"));
  row("Array Title", head);
  std::vector<Cell> counts{label("Call"), verdict(ok), doc(rod_stub_count(s.expected)),
                           doc(rod_stub_count(s.obtained))};
  if (m_compare) counts.emplace_back(doc(rod_stub_count(s.obtained2)));
  row(array_style(ok), counts);
  for (const RodCall& c : s.calls) {
    row("Array", {Cell::spanning(m_compare ? "4" : "3", utf8(qlabel("Call %1").arg(local(c.name))))});
    for (const RodVariable& p : c.parameters) {
      const bool passed = rod_passed(p);
      std::vector<Cell> cells{doc(p.name), verdict(passed), doc(p.expected).value_or(""),
                              doc(p.obtained).value_or("")};
      if (m_compare) cells.emplace_back(doc(p.obtained2).value_or(""));
      row(array_style(passed), cells);
    }
  }
  close_node();
}

void DocumentWriter::coverage(const char* name, const RodLines& lines) {
  if (lines.empty()) return;
  const std::string text = label(name);
  node(text, text.c_str(), "NO_STATE", nullptr, "referencefile.xpm");
  title(0, text);
  table();
  for (const RodText& line : lines) {
    if (!line) continue;
    const std::string l = *doc(line);
    const std::size_t tab = l.rfind('\t');
    if (tab != std::string::npos)
      row("Array", {l.substr(0, tab), Cell("Array", l.substr(tab + 1))});
    else
      row("Array Title", {Cell::spanning("1", l)});
  }
  close_table();
  close_node();
}

std::string base_name(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool DocumentWriter::split_service(const RodService& s) {
  const std::string file_name = base_name(m_path);
  const std::size_t slash = m_path.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : m_path.substr(0, slash);
  const std::string stem = file_name.substr(0, file_name.find('.'));
  const std::string service_part = xrd_part_name(s.name.value_or(std::string()));
  const int t = rod_test_count(s), n = m_split;
  const int count = t / n + (t % n ? 1 : 0);
  std::vector<Part> parts(static_cast<std::size_t>(count));
  for (int k = 0; k < count; ++k) {
    Part& p = parts[static_cast<std::size_t>(k)];
    p.link = stem + "_" + service_part + "_" + std::to_string(k) + ".xrd";
    p.name = dir + "/" + p.link;
    const int last = std::min(k * n + n, t) - 1;
    p.first = utf8(local(s.tests[static_cast<std::size_t>(k * n)].name.value_or(std::string())));
    p.last = utf8(local(s.tests[static_cast<std::size_t>(last)].name.value_or(std::string())));
    for (int i = k * n; i <= last; ++i) (rod_passed(s.tests[static_cast<std::size_t>(i)]) ? p.passed : p.failed)++;
  }
  FILE* const main = m_file;
  FILE* part = nullptr;
  bool written = true;
  for (int k = 0; k < count && written; ++k) {
    const Part& p = parts[static_cast<std::size_t>(k)];
    const std::string previous = k == 0 ? file_name : parts[static_cast<std::size_t>(k - 1)].link;
    const std::string* next = k + 1 < count ? &parts[static_cast<std::size_t>(k + 1)].link : nullptr;
    m_file = main;
    if (part) {
      xml_close_until(part, XML_XROD);
      if (std::fclose(part) != 0) {
        xml_report_error(1, parts[static_cast<std::size_t>(k - 1)].name.c_str());
        m_result.failed = true;
      }
      part = nullptr;
    }
    m_result.parts.push_back(p.name);
    written = open_part(part, previous, next, s, p);
    if (!written) break;
    m_file = part;
    for (int i = k * n; i < std::min(k * n + n, t); ++i) test(s.tests[static_cast<std::size_t>(i)]);
  }
  m_file = main;
  if (part) {
    xml_close_until(part, XML_XROD);
    if (std::fclose(part) != 0) {
      xml_report_error(1, parts.back().name.c_str());
      m_result.failed = true;
    }
  }
  if (!written) return false;
  const int f = rod_failed_count(s);
  xml_node_depth_inc();
  title(f > 0 ? 5 : 4, label("List of split Tests"), false);
  xml_node_depth_dec();
  table();
  xml_open_row(m_file, nullptr);
  const QString range = qlabel("Range of Test %1 to Test %2");
  const std::string all = utf8(range.arg(QString::fromUtf8(parts.front().first), QString::fromUtf8(parts.back().last)));
  for (const std::string& text : {all, label("Passed"), label("Failed")})
    xml_write_cell_text(m_file, nullptr, nullptr, "Array Title", text.c_str());
  xml_close_until(m_file, XML_ROW);
  for (const Part& p : parts) {
    const std::string r = utf8(range.arg(QString::fromUtf8(p.first), QString::fromUtf8(p.last)));
    const char* style = p.failed > 0 ? "Array Failed" : "Array Passed";
    node(r, node_type(NT_TESTS), "ko", std::to_string(p.failed).c_str(), "method.xpm");
    close_node();
    node(r, node_type(NT_TESTS), "ok", std::to_string(p.passed).c_str(), "method.xpm");
    close_node();
    xml_open_row(m_file, style);
    xml_open_cell(m_file, nullptr, nullptr, style);
    xml_open_link(m_file, ("xrdlink://" + p.link).c_str(), nullptr);
    xml_write_image(m_file, "reporter_link_16.xpm", nullptr);
    xml_write_text(m_file, nullptr, r.c_str());
    xml_close_until(m_file, XML_CELL);
    xml_write_cell_text(m_file, nullptr, nullptr, "Array Passed", std::to_string(p.passed).c_str());
    xml_write_cell_text(m_file, nullptr, nullptr, "Array Failed", std::to_string(p.failed).c_str());
    xml_close_until(m_file, XML_ROW);
  }
  close_table();
  return true;
}

bool DocumentWriter::open_part(FILE*& part, const std::string& previous, const std::string* next,
                               const RodService& s, const Part& p) {
  part = std::fopen(p.name.c_str(), "wb");
  if (!part) {
    m_sink(xrd_message_text(2, QString::fromLocal8Bit(p.name.c_str())));
    m_sink(xrd_message_text(2, QString::fromLatin1(p.name.c_str())));
    m_result.failed = true;
    return false;
  }
  FILE* const main = m_file;
  m_file = part;
  xml_write_header(part);
  xml_open_xrod(part);
  xml_open_repdoc(part);
  document(part, p.link.substr(0, p.link.find('.')));
  xml_open_section(part, nullptr, true);
  report_comment(part);
  xml_open_table(part, "0", nullptr, nullptr);
  xml_open_row(part, nullptr);
  auto link_cell = [&](const std::string* target, const char* text) {
    xml_open_cell(part, nullptr, nullptr, nullptr);
    if (target) xml_open_link(part, ("xrdlink://" + *target).c_str(), "Link");
    xml_write_text(part, nullptr, label(text).c_str());
    xml_close_until(part, XML_CELL);
  };
  const std::string home = base_name(m_path);
  link_cell(&previous, "Previous");
  link_cell(&home, "Home");
  link_cell(next, "Next");
  xml_close_until(part, XML_TABLE);
  const int kind = p.failed > 0 ? 5 : 4;
  xml_node_depth_dec();
  title(kind, utf8(qlabel("Service %1").arg(local(s.name))));
  xml_node_depth_inc();
  title(kind, utf8(qlabel("Range of Test %1 to Test %2").arg(QString::fromUtf8(p.first), QString::fromUtf8(p.last))));
  m_file = main;
  return true;
}

}  // namespace

std::string xrd_part_name(const std::string& service) {
  std::string name = service;
  for (char& c : name)
    if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20) c = '_';
  return name;
}

QString xrd_message_text(int number, const QString& first, const QString& second) {
  const char* context = "Error message for the dvw2xrd tool";
  const QString tool = QStringLiteral("dvwxrd");
  switch (number) {
    case 0:
      return QCoreApplication::translate(context, "%1: Not enought memory.\n", "%1 is the file name of the tool involved")
          .arg(tool);
    case 2:
      return QCoreApplication::translate(context, "%1: Unable to open file \"%2\".\n",
                                         "%1 is the file name of the tool involved, %2 a name of file")
          .arg(tool, first);
    case 3:
      return QCoreApplication::translate(context, "%1: bad value for the option \"%2\".\n",
                                         "%1 is the value, %2 is the option")
          .arg(first, second);
    default:
      return QCoreApplication::translate(context, "%1: Unknown error.", "%1 is the file name of the tool involved")
          .arg(tool);
  }
}

XrdDocumentResult xrd_write_document(FILE* file, const RodReport& report, const std::string& document_path,
                                     int split_size, const XrdMessageSink& sink) {
  return DocumentWriter(file, report, document_path, split_size, sink).write();
}
