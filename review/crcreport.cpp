// The code-review report: a report document (XROD markup) holding the
// summary, one node per analysed file with its functions and findings, the
// disabled rules and the rule statistics. Every text is escaped.
#include "review/linkout.h"

#include "review/revxml.h"
#include "review/rules.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

// What the report shows of a finding class.
struct FindingClass {
  const char* type;
  const char* icon;
  const char* style;
};

// Classes 1 warning, 2 error, 3 justified; any other enabled severity is an error.
const FindingClass& finding_class(int cls) {
  static const FindingClass classes[] = {{"Warning", "svi_warning.xpm", "Warning"},
                                         {"Error", "svi_error.xpm", "Title3 Failed"},
                                         {"Justified", "svi_info.xpm", "Title3"}};
  return classes[cls == 1 ? 0 : cls == 3 ? 2 : 1];
}

// The class of a rule's findings: 0 disabled, 1 warning, 2 error (also for
// severities a configuration left outside 0 to 2).
int severity_class(int severity) { return severity == 0 ? 0 : severity == 1 ? 1 : 2; }

std::string esc(std::string_view text) { return xml_escape(text); }

// The label of a rule, its identifier when a configuration gave it an empty one.
std::string display_name(int rule) {
  std::string label = rule_label(rule);
  const RuleEntry* e = rule_entry(rule);
  return label.empty() && e ? std::string(e->identifier) : label;
}

// A text of the rule catalogue or of a rule configuration, which keep
// their entities (apostrophes aside), escaped as every other text.
std::string catalogue_text(std::string_view text) { return xml_escape(xml_unescape(text, false)); }

const char* verdict(int count) { return count ? "Failed" : "Passed"; }

std::string base_name(std::string_view path) {
  std::size_t cut = path.rfind('/');
  if (cut == std::string_view::npos) cut = path.rfind('\\');
  if (cut == std::string_view::npos) cut = path.rfind(':');
  return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

std::string extension_of(const std::string& base) {
  const std::size_t dot = base.rfind('.');
  return dot == std::string::npos ? std::string() : base.substr(dot);
}

// State of one pass over the finding table.
struct Pass {
  int skip = 0;
  FindingEntry* source = nullptr;
  FindingEntry* function = nullptr;
  std::vector<FindingEntry*> justifications;
  int justified = 0, warnings = 0, errors = 0;

  void keep_justification(FindingEntry* j) {
    if (!justifications.empty() && justifications.front()->place.file != j->place.file)
      justifications.clear();
    justifications.push_back(j);
  }
};

void report_count_entry(Pass& p, FindingEntry& e) {
  switch (e.kind) {
    case SOURCE_BEGIN:
      if (e.flag) {
        ++p.skip;
        p.source = nullptr;
      } else {
        e.counter = 0;
        p.source = &e;
      }
      break;
    case FUNCTION_BEGIN:
      if (p.skip > 0) break;
      e.counter = 0;
      p.function = &e;
      break;
    case JUSTIFICATION:
      e.counter = 0;
      p.keep_justification(&e);
      break;
    case FINDING: {
      if (p.skip > 0) break;
      if (justification_find(p.justifications, e)) {
        ++p.justified;
        break;
      }
      rule_count_hit(e.rule);
      if (severity_class(rule_severity(e.rule)) == 1)
        ++p.warnings;
      else
        ++p.errors;
      if (p.function) ++p.function->counter;
      if (p.source) ++p.source->counter;
      break;
    }
    case FUNCTION_END: p.function = nullptr; break;
    case SOURCE_END:
      if (p.skip > 0) --p.skip;
      p.source = nullptr;
      break;
  }
}

void put(ReportWriter& w, std::string_view text) {
  if (w.out) w.out->put(text);
}

void summary_row(ReportWriter& w, const char* label, const std::string& value, const char* style) {
  put(w, "<ROW>\n<CELL_TEXT STYLE=\"" + std::string(style) + "\">" + label + "</CELL_TEXT>\n");
  put(w, "<CELL_TEXT STYLE=\"" + std::string(style) + "\">" + value + "</CELL_TEXT>\n</ROW>\n");
}

void xrd_summary(ReportWriter& w, const Pass& p, const std::string& path,
                 const std::optional<std::string>& rule_file, const std::string& now) {
  const LinkModel& m = link_model();
  put(w, "<SECTION TAG=\"ccR1\">\n<TABLE BORDER=\"1\">\n");
  put(w, "<ROW STYLE=\"Array Title\">\n<CELL_TEXT COLSPAN=\"1\" ROWSPAN=\"0\">Kolvane Code Review Report"
         "</CELL_TEXT>\n</ROW>\n");
  put(w, "<ROW STYLE=\"Array Title\">\n<CELL_TEXT COLSPAN=\"1\" ROWSPAN=\"0\">Kolvane. All rights reserved."
         "</CELL_TEXT>\n</ROW>\n");
  summary_row(w, "Configuration file", rule_file ? esc(*rule_file) : "default rule settings", "Array");
  summary_row(w, "Report file", esc(path), "Array");
  summary_row(w, "Generation time", esc(now), "Array");
  summary_row(w, "Analyzed files", std::to_string(m.analysed_files), "Array");
  const auto counted = [&](const char* label, int n) {
    summary_row(w, label, std::to_string(n), n ? "Array Failed" : "Array Passed");
  };
  counted("Files with errors or warnings", m.files_with_findings);
  counted("Number of errors", p.errors);
  counted("Number of warnings", p.warnings);
  put(w, "</TABLE>\n</SECTION>\n");
}

void xrd_file_open(ReportWriter& w, const std::string& file_name, const std::string& full_name,
                   int count, const std::string& date) {
  const std::string base = base_name(file_name);
  w.extension = extension_of(base);
  put(w, "<XROD:NODE name=\"" + esc(base) + "\" type=\"Files " + esc(w.extension) + "\" state=\"" +
             (count ? "ko" : "ok") + "\" sum=\"1\" icone=\"referencefile.xpm\" base=\"" + esc(full_name) +
             "\">\n");
  const std::string n = std::to_string(w.file_counter);
  put(w, "<SECTION TAG=\"ccF" + n + "\">\n");
  put(w, "<TITLE LEVEL=\"0\" TAG=\"cctF" + n + "\" STYLE=\"Title1 " + verdict(count) + "\">\n");
  put(w, "<LINK TARGET=\" line 1\" >\n");
  put(w, "<TEXT STYLE=\"Title1 " + std::string(verdict(count)) + "\" >" + esc(full_name) + "</TEXT>\n");
  put(w, "</LINK>\n</TITLE>\n<TABLE BORDER=\"1\">\n");
  put(w, "<ROW>\n<CELL_TEXT STYLE=\"Array\">File date</CELL_TEXT>\n<CELL_TEXT STYLE=\"Array\">" + esc(date) +
             "</CELL_TEXT>\n</ROW>\n");
  put(w, "<ROW>\n<CELL_TEXT STYLE=\"Array\">Number of errors and warnings</CELL_TEXT>\n<CELL_TEXT STYLE=\"Array " +
             std::string(verdict(count)) + "\">" + std::to_string(count) + "</CELL_TEXT>\n</ROW>\n");
  put(w, "</TABLE>\n");
  ++w.file_counter;
}

void xrd_file_close(ReportWriter& w) { put(w, "</SECTION>\n</XROD:NODE>\n"); }

void xrd_function_open(ReportWriter& w, const std::string& name, int count, const std::string& full_name,
                       int line) {
  w.inside_function = true;
  put(w, "<XROD:NODE name=\"" + esc(name) + "\" type=\"Files " + esc(w.extension) + "\" icone=\"method.xpm\">\n");
  put(w, "<TITLE LEVEL=\"1\" TAG=\"ccM" + std::to_string(w.function_counter) + "\" STYLE=\"Title2 " +
             verdict(count) + "\">\n");
  put(w, "<LINK TARGET=\"" + esc(full_name) + " line " + std::to_string(line) + "\">\n");
  put(w, "<TEXT STYLE=\"Title2 " + std::string(verdict(count)) + "\">" + esc(name) + "</TEXT>\n");
  put(w, "</LINK>\n</TITLE>\n");
  ++w.function_counter;
}

void xrd_function_close(ReportWriter& w) {
  w.inside_function = false;
  put(w, "</XROD:NODE>\n");
}

// What one finding node shows.
struct FindingNode {
  int cls = 0;
  std::string name, category, message, param;
  std::string file;    // full name of the finding's file
  int line = 0, row = 0;
  std::string target;  // file of the earlier place, "?" for none
  int target_line = 0, target_row = 0;
  std::vector<std::string> names;
  const NameEntry* paragraph = nullptr;
};

void xrd_finding_node(ReportWriter& w, const FindingNode& f) {
  if (f.cls == 0) return;
  const FindingClass& c = finding_class(f.cls);
  put(w, "<XROD:NODE name=\"" + catalogue_text(f.name) + "\" type=\"" + c.type + " " + catalogue_text(f.category) + "\" icone=\"" +
             c.icon + "\">\n");
  put(w, "<TITLE LEVEL=\"" + std::string(w.inside_function ? "2" : "1") + "\" TAG=\"ccl" +
             std::to_string(w.finding_counter) + "\" STYLE=\"" + c.style + "\">\n");
  put(w, "<LINK TARGET=\" line " + std::to_string(f.line) + "\">\n");
  std::string title = "<TEXT>line " + std::to_string(f.line);
  if (f.row != 0) title += " row " + std::to_string(f.row);
  put(w, title + ": " + catalogue_text(f.name) + " </TEXT>\n");
  put(w, "</LINK>\n</TITLE>\n");
  std::string text = "<TEXT>" + std::string(c.type) + ": ";
  std::size_t next_name = 0;
  const std::string& m = f.message;
  for (std::size_t i = 0; i < m.size();) {
    if (m.compare(i, 10, "%location%") == 0) {
      const std::string where = esc(f.target) + " line " + std::to_string(f.target_line);
      text += "</TEXT>\n";
      text += f.target == f.file ? "<LINK TARGET=\" line " + std::to_string(f.target_line) + "\">\n"
                                 : "<LINK TARGET=\"" + where + "\">\n";
      text += "<TEXT STYLE=\"Link\" >" + where + "</TEXT>\n</LINK>\n";
      text += f.target_row != 0 ? "<TEXT> row " + std::to_string(f.target_row) + " " : "<TEXT> ";
      i += 10;
    } else if (m.compare(i, 6, "%name%") == 0) {
      // A template that quotes the name itself gets it bare.
      const std::string name = esc(next_name < f.names.size() ? f.names[next_name] : "??");
      text += i > 0 && m[i - 1] == '\'' ? name : "'" + name + "'";
      ++next_name;
      i += 6;
    } else if (m.compare(i, 7, "%param%") == 0) {
      text += catalogue_text(f.param);
      i += 7;
    } else {
      const std::size_t next = std::min(m.find('%', i + 1), m.size());
      text += catalogue_text(std::string_view(m).substr(i, next - i));
      i = next;
    }
  }
  put(w, text + "</TEXT>\n");
  if (f.paragraph) put(w, "<PARAGRAPH><TEXT>" + esc(name_text(f.paragraph)) + "</TEXT></PARAGRAPH>\n");
  put(w, "</XROD:NODE>\n");
  ++w.finding_counter;
}

std::vector<std::string> split_names(const NameEntry* param) {
  std::vector<std::string> names;
  if (!param) return names;
  const std::string& t = param->text;
  std::size_t start = 0;
  for (std::size_t hash; (hash = t.find('#', start)) != std::string::npos; start = hash + 1)
    names.push_back(t.substr(start, hash - start));
  names.push_back(t.substr(start));
  return names;
}

void report_write_finding(ReportWriter& w, Pass& p, const FindingEntry& e) {
  FindingNode f;
  f.file = name_text(file_full_name(e.place.file));
  f.line = e.place.line;
  f.row = e.place.row;
  f.target = "?";
  if (e.second.line >= 0) {
    f.target = name_text(file_full_name(e.second.file));
    f.target_line = e.second.line;
    f.target_row = e.second.row;
  }
  f.names = split_names(e.text);
  if (FindingEntry* j = justification_find(p.justifications, e)) {
    f.cls = 3;
    f.paragraph = j->text;
  } else {
    f.cls = severity_class(rule_severity(e.rule));
  }
  f.name = display_name(e.rule);
  f.category = rule_category(e.rule);
  f.message = rule_message(e.rule);
  f.param = rule_param(e.rule);
  xrd_finding_node(w, f);
}

std::string file_date_text(long long date) {
  std::string text = ctime_text(date);
  const auto cut = std::find_if(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 32; });
  text.erase(cut, text.end());
  return text;
}

void report_write_entry(ReportWriter& w, Pass& p, FindingEntry& e) {
  switch (e.kind) {
    case SOURCE_BEGIN:
      if (e.flag) {
        ++p.skip;
      } else if (p.skip == 0) {
        xrd_file_open(w, name_text(file_short_name(e.place.file)), name_text(file_full_name(e.place.file)),
                      e.counter, file_date_text(e.date));
      }
      break;
    case FUNCTION_BEGIN:
      if (p.skip == 0)
        xrd_function_open(w, name_text(e.text), e.counter, name_text(file_full_name(e.place.file)), e.place.line);
      break;
    case JUSTIFICATION:
      e.counter = 0;
      p.keep_justification(&e);
      break;
    case FINDING:
      if (p.skip == 0) report_write_finding(w, p, e);
      break;
    case FUNCTION_END:
      if (p.skip == 0 && w.inside_function) xrd_function_close(w);
      break;
    case SOURCE_END:
      if (p.skip > 0)
        --p.skip;
      else
        xrd_file_close(w);
      break;
  }
}

void section_open(ReportWriter& w, const char* name, const char* tag, const char* table) {
  put(w, std::string("<XROD:NODE name=\"") + name + "\" type=\"" + name + "\" icone=\"svi_info.xpm\">\n");
  put(w, std::string("<SECTION TAG=\"") + tag + "\">\n<TEXT> </TEXT>\n" + table + "\n");
}

void title_row(ReportWriter& w, const char* cell, const char* text) {
  put(w, std::string("<ROW STYLE=\"Array Title\">\n") + cell + "\n<PARAGRAPH ALIGN=\"CENTER\">\n<TEXT >" + text +
             "</TEXT>\n</PARAGRAPH>\n</CELL>\n</ROW>\n");
}

void section_close(ReportWriter& w) { put(w, "</TABLE>\n<TEXT> </TEXT>\n</SECTION>\n</XROD:NODE>\n"); }

void xrd_disabled_rule_row(ReportWriter& w, const std::string& name, const std::string& message) {
  if (!w.disabled_open) {
    w.disabled_open = true;
    section_open(w, "desactivated rules", "ccR2", "<TABLE WIDTH=\"20,80\" BORDER=\"1\">");
    title_row(w, "<CELL COLSPAN=\"1\">", "Desactivated rules");
  }
  put(w, "<ROW STYLE=\"Array\">\n<CELL_TEXT STYLE=\"Array\" >" + catalogue_text(name) + "</CELL_TEXT>\n");
  put(w, "<CELL_TEXT STYLE=\"Array\" >" + catalogue_text(message) + "</CELL_TEXT>\n</ROW>\n");
}

void xrd_disabled_rules_end(ReportWriter& w) {
  if (!w.disabled_open) {
    section_open(w, "desactivated rules", "ccR2", "<TABLE BORDER=\"1\">");
    title_row(w, "<CELL>", "All rules are active");
  }
  section_close(w);
}

void statistics_head(ReportWriter& w, const char* table) {
  section_open(w, "rules statistics", "ccR3", table);
  title_row(w, "<CELL COLSPAN=\"2\">", "Rules statistics");
}

void xrd_statistics_row(ReportWriter& w, int count, int severity, const std::string& name,
                        const std::string& message) {
  if (!w.statistics_open) {
    w.statistics_open = true;
    statistics_head(w, "<TABLE WIDTH=\"7,13,80\" BORDER=\"1\">");
    put(w, "<ROW STYLE=\"Array Title\">\n<CELL><PARAGRAPH ALIGN=\"CENTER\">\n<TEXT >Occurences</TEXT>\n"
           "</PARAGRAPH></CELL>\n<CELL><PARAGRAPH ALIGN=\"CENTER\">\n<TEXT >Rule ID</TEXT>\n</PARAGRAPH></CELL>\n"
           "<CELL_TEXT >  Description</CELL_TEXT>\n</ROW>\n");
  }
  put(w, "<ROW STYLE=\"Array\">\n<CELL><PARAGRAPH ALIGN=\"RIGHT\">\n<TEXT  >" + std::to_string(count) +
             "   </TEXT>\n</PARAGRAPH></CELL>\n<CELL_TEXT  > " + catalogue_text(name) + "</CELL_TEXT>\n<CELL>\n<IMAGE NAME=\"" +
             finding_class(severity_class(severity)).icon + "\" />\n<TEXT > " + catalogue_text(message) +
             "</TEXT>\n</CELL>\n</ROW>\n");
}

void xrd_statistics_end(ReportWriter& w) {
  if (!w.statistics_open) {
    statistics_head(w, "<TABLE WIDTH=\"10,15,75\" BORDER=\"1\">");
    title_row(w, "<CELL COLSPAN=\"2\">", "No occurences of any rules");
  }
  section_close(w);
}

void xrd_close(ReportWriter& w) { put(w, "</DOCUMENT>\n</REPDOC>\n</XROD>\n"); }

}  // namespace

std::string xml_comment_text(std::string_view text) {
  std::string safe(text);
  for (std::size_t at; (at = safe.find("--")) != std::string::npos;) safe.replace(at, 2, "- -");
  if (!safe.empty() && safe.back() == '-') safe += ' ';
  return safe;
}

std::string report_tag(std::string_view path) {
  std::string tag = base_name(path);
  if (tag.size() > 4) tag[tag.size() - 4] = '_';
  return tag;
}

std::string ctime_text(long long seconds) {
  const std::time_t t = static_cast<std::time_t>(seconds);
  char buffer[64];
  struct tm local {};
  if (!localtime_r(&t, &local) || std::strftime(buffer, sizeof buffer, "%a %b %e %H:%M:%S %Y\n", &local) == 0)
    return "???\n";
  return buffer;
}

void xrd_open(ReportWriter& w, const std::string& path) {
  put(w, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<XROD>\n<REPDOC>\n");
  put(w, "<DOCUMENT TITLE=\"" + esc(path) + "\" TAG=\"" + esc(report_tag(path)) + "\">\n");
}

void xrd_xob_comment(ReportWriter& w, const std::string& object_file, const XobNode* date,
                     const XobNode* command) {
  std::string text = "<!-- xob: " + xml_comment_text(object_file) + " \n";
  text += "   generated : " + (date ? xml_comment_text(ctime_text(date->number)) : std::string("???\n"));
  text += command ? "   generate command : " + xml_comment_text(name_text(command->name)) + "\n"
                  : std::string("   generate command : ??? ");
  put(w, text + "-->\n");
}

void report_generate(ReportWriter& w, const std::string& path, const std::optional<std::string>& rule_file,
                     const std::string& now) {
  LinkModel& m = link_model();
  Pass count;
  for (auto& [key, entry] : m.findings) report_count_entry(count, entry);
  xrd_summary(w, count, path, rule_file, now);
  Pass write;
  for (auto& [key, entry] : m.findings) report_write_entry(w, write, entry);
  std::vector<int> statistics;
  for (int i = 0; i < RULE_COUNT; ++i) {
    if (rule_severity(i) == 0)
      xrd_disabled_rule_row(w, display_name(i), rule_message(i));
    else
      statistics.push_back(i);
  }
  xrd_disabled_rules_end(w);
  const auto hits = [](int i) { const RuleEntry* e = rule_entry(i); return e ? e->hits : 0; };
  std::stable_sort(statistics.begin(), statistics.end(), [&](int a, int b) {
    return hits(a) != hits(b) ? hits(a) > hits(b) : a > b;
  });
  for (int i : statistics)
    if (hits(i) != 0) xrd_statistics_row(w, hits(i), rule_severity(i), display_name(i), rule_message(i));
  xrd_statistics_end(w);
  xrd_close(w);
}
