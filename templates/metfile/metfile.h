// The metrics file (.met): the records of one measured source file and its
// tree of measured items, and the writer of their XML form. Every tool that
// measures sources (dravostartADA -METRICS, adameter, cmeter1) writes its
// metrics files through this module; nothing else writes .met text.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// One entry of the metric catalogue.
struct MetricDescriptor {
  const char* name;
  int group;  // 1 Halstead counts, 2 line counts, 0 complexity, 3 size
  bool optional;
};

// The fifteen metrics in the order they are written: n1 n2 N1 N2, Total Src1
// Src2 Comment1 Comment2 Empty, VG EXTCOMPCALL EXTVARUSE, Statements NestedLevel.
extern const std::array<MetricDescriptor, 15> metrics_catalogue;

// A file's table holds the first ten catalogue entries, an item's all fifteen.
constexpr std::size_t METRICS_FILE_CELLS = 10;
constexpr std::size_t METRICS_ITEM_CELLS = 15;
// The value of a metric that is not set.
constexpr int32_t METRICS_UNSET = -1;

// Item kinds; the element name of each is metrics_kind_name.
enum MetricsKind : int32_t {
  MET_CLASS = 0, MET_METHOD, MET_FUNCTION, MET_PROCEDURE, MET_INTERFACE, MET_PACKAGE_SPEC,
  MET_PACKAGE, MET_PACKAGE_GEN, MET_PACKAGE_INST, MET_TASK_TYPE, MET_TASK_OBJECT, MET_TASK,
  MET_FUNCTION_DECL, MET_FUNCTION_GEN, MET_FUNCTION_INST, MET_PROCEDURE_DECL, MET_PROCEDURE_GEN,
  MET_PROCEDURE_INST, MET_CONSTRUCTOR, MET_DESTRUCTOR, MET_PROTECTED_TYPE, MET_PROTECTED_OBJECT,
  MET_PROTECTED, MET_ENTRY_DECL, MET_ENTRY_BODY, MET_LABEL, MET_DECLARE, MET_STATE,
  MET_TRANSITION, MET_CAPSULE, MET_CHOICE_POINT,
};

// One measured item (unit, subprogram, class, block ...) and its children.
struct SourceItem {
  int32_t kind = 0;
  int32_t line = 0;
  std::string name;
  std::string klass;  // the class of a METHOD, CONSTRUCTOR or DESTRUCTOR
  std::array<int32_t, METRICS_ITEM_CELLS> values;
  // Children in creation order; they are written newest first.
  std::vector<std::unique_ptr<SourceItem>> children;
};

// One measured source file: its items, file metrics and diagnostics.
struct MetFile {
  std::string path;
  std::string file_name;
  std::string directory;
  int32_t output_count = 0;
  std::string output;
  // Top-level items in creation order; they are written newest first.
  std::vector<std::unique_ptr<SourceItem>> items;
  std::array<int32_t, METRICS_FILE_CELLS> values;
  int detail = 1;
};

// The element name of an item kind; null outside 0 to 30.
const char* metrics_kind_name(int32_t kind);

// A new record for `path`: its last component, its absolute directory, no
// items, every metric unset, no output, detail flag set.
std::unique_ptr<MetFile> metrics_file_new(const std::string& path);
// The file name of a record.
const std::string& metrics_file_name(const MetFile& file);
// The absolute directory of a record.
const std::string& metrics_file_dir(const MetFile& file);
// Sets the detail flag (0: optional metrics are not written).
void metrics_file_set_detail(MetFile& file, int flag);
// Counts one diagnostic and appends it to the output text.
void metrics_file_add_output(MetFile& file, const std::string& text);

// A new item: a top-level item of `file` when a file is given, else a child
// of `parent` (unattached with neither; the caller then owns nothing and the
// result is null).
SourceItem* metrics_item_new(MetFile* file, SourceItem* parent, int32_t kind, int32_t line,
                             const std::string& name);

// Sets a metric by name; 0 when set, 1 (and a warning) for an unknown name.
int metrics_item_set(SourceItem& item, std::string_view name, int32_t value);
// Sets a file metric by name; 0 when set, 1 (and a warning) for an unknown name.
int metrics_set(MetFile& file, std::string_view name, int32_t value);
// The value of a metric by name; METRICS_UNSET when unset or unknown.
int32_t metrics_item_get(const SourceItem& item, std::string_view name);
// The value of a file metric by name; METRICS_UNSET when unset or unknown.
int32_t metrics_get(const MetFile& file, std::string_view name);

// The whole XML text of a record, as metrics_file_write writes it.
std::string metrics_file_text(const MetFile& file);
// Writes the record to `target` (beside it first, then renamed over it);
// 0 when written, 1 when the target cannot be written.
int metrics_file_write(const MetFile& file, const std::string& target);

// True when two item trees hold the same kinds, lines, names and values.
bool metrics_items_equal(const SourceItem& a, const SourceItem& b);
// True when two records have the same path and equal top-level items.
bool metrics_file_equal(const MetFile& a, const MetFile& b);

// Where the writer's warnings and errors go (translated text with its line
// break); by default the standard error stream.
using MetricsDiagnosticSink = std::function<void(const std::string&)>;
void metrics_set_diagnostic_sink(MetricsDiagnosticSink sink);
