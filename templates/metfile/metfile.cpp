// The metrics file records and their XML writer. Numbers are formatted with
// std::to_chars, which never reads the process locale: a tool whose
// application object set a French LC_NUMERIC still writes "195.34".
#include "templates/metfile/metfile.h"

#include "foundation/messages.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

const std::array<MetricDescriptor, 15> metrics_catalogue = {{
    {"n1", 1, false},       {"n2", 1, false},       {"N1", 1, false},
    {"N2", 1, false},       {"Total", 2, false},    {"Src1", 2, false},
    {"Src2", 2, false},     {"Comment1", 2, false}, {"Comment2", 2, false},
    {"Empty", 2, false},    {"VG", 0, false},       {"EXTCOMPCALL", 0, true},
    {"EXTVARUSE", 0, true}, {"Statements", 3, false}, {"NestedLevel", 3, false},
}};

namespace {

const char* const kind_names[] = {
    "CLASS",         "METHOD",           "FUNCTION",       "PROCEDURE",      "INTERFACE",
    "PACKAGE_SPEC",  "PACKAGE",          "PACKAGE_GEN",    "PACKAGE_INST",   "TASK_TYPE",
    "TASK_OBJECT",   "TASK",             "FUNCTION_DECL",  "FUNCTION_GEN",   "FUNCTION_INST",
    "PROCEDURE_DECL", "PROCEDURE_GEN",   "PROCEDURE_INST", "CONSTRUCTOR",    "DESTRUCTOR",
    "PROTECTED_TYPE", "PROTECTED_OBJECT", "PROTECTED",     "ENTRY_DECL",     "ENTRY_BODY",
    "LABEL",         "DECLARE",          "STATE",          "TRANSITION",     "CAPSULE",
    "CHOICE_POINT",
};

MetricsDiagnosticSink& sink() {
  static MetricsDiagnosticSink s;
  return s;
}

// Sends a translated diagnostic where the tool asked, else to stderr.
void diagnose(const char* context, const char* text, const std::string& argument,
              bool has_argument) {
  QString message = i18n_translate(context, text);
  if (has_argument) message = message.arg(QString::fromStdString(argument));
  const std::string utf8 = message.toStdString();
  if (sink()) {
    sink()(utf8);
  } else {
    std::fputs(utf8.c_str(), stderr);
    std::fflush(stderr);
  }
}

int find_cell(std::string_view name, std::size_t cells) {
  for (std::size_t i = 0; i < cells; ++i)
    if (name == metrics_catalogue[i].name) return static_cast<int>(i);
  return -1;
}

template <std::size_t N>
int set_cell(std::array<int32_t, N>& values, std::string_view name, int32_t value) {
  const int i = find_cell(name, N);
  if (i < 0) {
    diagnose("Warning", "Warning : unknown metric name [%1]\n", std::string(name), true);
    return 1;
  }
  values[static_cast<std::size_t>(i)] = value;
  return 0;
}

void escape_into(std::string& out, std::string_view text) {
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
}

void attribute(std::string& out, const char* name, std::string_view value) {
  out += ' ';
  out += name;
  out += "=\"";
  escape_into(out, value);
  out += '"';
}

std::string decimal(int64_t value) {
  char buffer[24];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, r.ptr);
}

std::string fixed2(double value) {
  char buffer[64];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
  if (r.ec != std::errc()) return "0.00";
  return std::string(buffer, r.ptr);
}

void metric_line(std::string& out, std::string_view key, const std::string& value) {
  out += "<METRIC";
  attribute(out, "Key", key);
  attribute(out, "Value", value);
  out += "/>\n";
}

// The derived Halstead measures of the file. A file whose counts were never
// set (its scan failed) gets no Halstead lines rather than figures computed
// from the unset values.
void write_halstead(std::string& out, const std::array<int32_t, METRICS_FILE_CELLS>& values) {
  static const char* const base[] = {"n1", "n2", "N1", "N2"};
  int32_t count[4];
  for (int k = 0; k < 4; ++k) {
    const int i = find_cell(base[k], METRICS_FILE_CELLS);
    if (i < 0) {
      diagnose("Error", (std::string("Error : can't find Halstead metric ") + base[k] + "\n").c_str(),
               {}, false);
      return;
    }
    count[k] = values[static_cast<std::size_t>(i)];
    if (count[k] == METRICS_UNSET) return;
  }
  const int64_t n1 = count[0], n2 = count[1], N1 = count[2], N2 = count[3];
  const int64_t n = n1 + n2, N = N1 + N2;
  const double volume = n == 0 ? 0.0 : static_cast<double>(N) * std::log2(static_cast<double>(n));
  const double difficulty =
      n2 == 0 ? 0.0 : (static_cast<double>(n1) / 2.0) * (static_cast<double>(N2) / static_cast<double>(n2));
  const double effort = volume * difficulty;
  metric_line(out, "n1_n2", decimal(n));
  metric_line(out, "N1_N2", decimal(N));
  metric_line(out, "Volume", fixed2(volume));
  metric_line(out, "Difficulty", fixed2(difficulty));
  metric_line(out, "Effort", fixed2(effort));
  metric_line(out, "Errors", fixed2(volume / 3000.0));
  metric_line(out, "TestingTime", fixed2(effort / 18.0));
}

bool has_item_metrics(const SourceItem& item) {
  for (std::size_t i = 0; i < METRICS_ITEM_CELLS; ++i) {
    const int g = metrics_catalogue[i].group;
    if ((g == 0 || g == 3) && item.values[i] != METRICS_UNSET) return true;
  }
  return false;
}

void write_item(std::string& out, const SourceItem& item, const std::string& class_context,
                int detail);

void write_items(std::string& out, const std::vector<std::unique_ptr<SourceItem>>& list,
                 const std::string& class_context, int detail) {
  out += "<ITEMS>\n";
  // The newest item comes first.
  for (auto it = list.rbegin(); it != list.rend(); ++it) write_item(out, **it, class_context, detail);
  out += "</ITEMS>\n";
}

void write_item(std::string& out, const SourceItem& item, const std::string& class_context,
                int detail) {
  const char* element = metrics_kind_name(item.kind);
  if (!element) {
    diagnose("Error", "Unknown item type : %1\n", decimal(item.kind), true);
    return;
  }
  const bool metrics = has_item_metrics(item);
  if (!metrics && item.children.empty()) return;
  out += '<';
  out += element;
  attribute(out, "Name", item.name);
  attribute(out, "Line", decimal(item.line));
  out += ' ';
  if (item.kind == MET_METHOD || item.kind == MET_CONSTRUCTOR || item.kind == MET_DESTRUCTOR)
    attribute(out, "Class", item.klass.empty() ? class_context : item.klass);
  out += ">\n";
  if (metrics) {
    out += "<METRICS>\n";
    for (int group : {0, 3}) {
      for (std::size_t i = 0; i < METRICS_ITEM_CELLS; ++i) {
        const MetricDescriptor& d = metrics_catalogue[i];
        if (d.group != group || item.values[i] == METRICS_UNSET) continue;
        if (d.optional && !detail) continue;
        metric_line(out, d.name, decimal(item.values[i]));
      }
    }
    out += "</METRICS>\n";
  }
  if (!item.children.empty())
    write_items(out, item.children, item.kind == MET_CLASS ? item.name : class_context, detail);
  out += "</";
  out += element;
  out += ">\n";
}

}  // namespace

const char* metrics_kind_name(int32_t kind) {
  if (kind < 0 || kind > MET_CHOICE_POINT) return nullptr;
  return kind_names[kind];
}

std::unique_ptr<MetFile> metrics_file_new(const std::string& path) {
  auto file = std::make_unique<MetFile>();
  file->path = path;
  const std::filesystem::path p(path);
  file->file_name = p.filename().string();
  std::error_code ec;
  std::filesystem::path absolute = std::filesystem::absolute(p, ec);
  if (ec) absolute = p;
  file->directory = absolute.lexically_normal().parent_path().string();
  file->values.fill(METRICS_UNSET);
  return file;
}

const std::string& metrics_file_name(const MetFile& file) { return file.file_name; }
const std::string& metrics_file_dir(const MetFile& file) { return file.directory; }

void metrics_file_set_detail(MetFile& file, int flag) { file.detail = flag; }

void metrics_file_add_output(MetFile& file, const std::string& text) {
  ++file.output_count;
  if (!file.output.empty()) file.output += '\n';
  file.output += text;
}

SourceItem* metrics_item_new(MetFile* file, SourceItem* parent, int32_t kind, int32_t line,
                             const std::string& name) {
  std::vector<std::unique_ptr<SourceItem>>* list =
      file ? &file->items : parent ? &parent->children : nullptr;
  if (!list) return nullptr;
  auto item = std::make_unique<SourceItem>();
  item->kind = kind;
  item->line = line;
  item->name = name;
  item->values.fill(METRICS_UNSET);
  list->push_back(std::move(item));
  return list->back().get();
}

int metrics_item_set(SourceItem& item, std::string_view name, int32_t value) {
  return set_cell(item.values, name, value);
}

int metrics_set(MetFile& file, std::string_view name, int32_t value) {
  return set_cell(file.values, name, value);
}

int32_t metrics_item_get(const SourceItem& item, std::string_view name) {
  const int i = find_cell(name, METRICS_ITEM_CELLS);
  return i < 0 ? METRICS_UNSET : item.values[static_cast<std::size_t>(i)];
}

int32_t metrics_get(const MetFile& file, std::string_view name) {
  const int i = find_cell(name, METRICS_FILE_CELLS);
  return i < 0 ? METRICS_UNSET : file.values[static_cast<std::size_t>(i)];
}

std::string metrics_file_text(const MetFile& file) {
  std::string out;
  out += "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
  out += "<!-- Metrics Writer V1.0 -->\n";
  out += "<FILE";
  attribute(out, "Name", file.file_name);
  attribute(out, "Dir", file.directory);
  out += ">\n";
  if (!file.items.empty()) write_items(out, file.items, std::string(), file.detail);
  out += "<METRICS>\n";
  write_halstead(out, file.values);
  for (std::size_t i = 0; i < METRICS_FILE_CELLS; ++i)
    if (metrics_catalogue[i].group == 2 && file.values[i] != METRICS_UNSET)
      metric_line(out, metrics_catalogue[i].name, decimal(file.values[i]));
  out += "</METRICS>\n";
  if (file.output_count > 0) {
    out += "<OUTPUT Error=\"1\">\n";
    escape_into(out, file.output);
    out += "\n</OUTPUT>\n";
  } else {
    out += "<OUTPUT Error=\"0\">\n</OUTPUT>\n";
  }
  out += "</FILE>\n";
  return out;
}

int metrics_file_write(const MetFile& file, const std::string& target) {
  const std::string text = metrics_file_text(file);
  // Written beside the target and renamed over it, so a failed write leaves
  // an earlier metrics file as it was.
  const std::string temporary = target + ".tmp" + std::to_string(::getpid());
  bool ok = ::access(target.c_str(), F_OK) != 0 || ::access(target.c_str(), W_OK) == 0;
  if (ok) {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    ok = static_cast<bool>(out);
    if (ok) {
      out.write(text.data(), static_cast<std::streamsize>(text.size()));
      out.close();
      ok = static_cast<bool>(out);
    }
    if (ok) ok = std::rename(temporary.c_str(), target.c_str()) == 0;
    if (!ok) std::remove(temporary.c_str());
  }
  if (!ok) {
    diagnose("Error", "Cannot open the file %1 for writing\n", target, true);
    return 1;
  }
  return 0;
}

bool metrics_items_equal(const SourceItem& a, const SourceItem& b) {
  if (a.kind != b.kind || a.line != b.line || a.name != b.name || a.values != b.values ||
      a.children.size() != b.children.size())
    return false;
  for (std::size_t i = 0; i < a.children.size(); ++i)
    if (!metrics_items_equal(*a.children[i], *b.children[i])) return false;
  return true;
}

bool metrics_file_equal(const MetFile& a, const MetFile& b) {
  if (a.path != b.path || a.items.size() != b.items.size()) return false;
  for (std::size_t i = 0; i < a.items.size(); ++i)
    if (!metrics_items_equal(*a.items[i], *b.items[i])) return false;
  return true;
}

void metrics_set_diagnostic_sink(MetricsDiagnosticSink sink_function) {
  sink() = std::move(sink_function);
}
