// Measures the function definitions of a parsed unit (cyclomatic number,
// statements, nesting level), the line and Halstead counts of the sources
// they came from, and merges the records of a unit into the run's list.
#include "metrics/c/cmeter.h"

#include "instrument/c/alpha.h"
#include "instrument/c/halstead.h"
#include "instrument/c/messages.h"
#include "instrument/c/paths.h"
#include "instrument/c/tree.h"

#include <sys/stat.h>

#include <algorithm>
#include <utility>

namespace {

[[maybe_unused]] const char ident[] = "@(#) Kolvane C metrics generator measures 7.0.0.1";

enum class Construct { Other, Statement, Nesting, Conditional };

Construct construct_of(int kind) {
  switch (kind) {
    case BREAK: case CONTINUE: case RETURN: case GOTO: case LEAVE: case CASE: case DEFAULT: case LABEL:
    case EXPR_STMT:
      return Construct::Statement;
    case IF: case SWITCH: case WHILE: case DO: case FOR: case TRY: case EXCEPT: case FINALLY:
      return Construct::Nesting;
    case QUESTION:
      return Construct::Conditional;
    default:
      return Construct::Other;
  }
}

bool is_directory(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A path made absolute from the current directory and normalised, without a final separator.
std::string absolute_path(const std::string& path) {
  std::string whole = path_normalize((path_is_relative(path) ? path_join(cwd_get(), path) : path).c_str());
  if (whole.size() > 1 && whole.back() == PATH_SEPARATOR) whole.pop_back();
  return whole;
}

// The source path of a definition: the directory and file of its line markers.
std::string source_path_of(const CNode* definition) {
  return path_join(alpha_view(definition->start.dir), alpha_view(definition->start.file));
}

bool admitted(const std::vector<std::string>& restrictions, const CNode* definition) {
  return cmeter1_restrict_match(restrictions, source_path_of(definition)) ||
         cmeter1_restrict_match(restrictions, alpha_view(definition->start.dir));
}

// The ten file metrics from the scan of the source on disk.
void set_file_counts(MetFile* record) {
  HalsteadCounts counts;
  span_list spans;
  ifdef_region_list regions;
  halstead_compute(record->path.c_str(), &counts, &spans, &regions);
  const std::pair<const char*, uint32_t> values[] = {
      {"n1", counts.distinct_operators},
      {"n2", counts.distinct_operands},
      {"N1", counts.total_operators},
      {"N2", counts.total_operands},
      {"Total", counts.lines},
      {"Src1", counts.code_lines},
      {"Src2", counts.mixed_lines},
      {"Comment1", counts.comment_lines},
      {"Comment2", counts.comment_lines + counts.mixed_lines},
      {"Empty", counts.blank_lines},
  };
  for (const auto& [name, value] : values)
    if (metrics_set(*record, name, static_cast<int32_t>(value)) != 0)
      metrics_file_add_output(*record, tr_text("Metrics", "Unable to set %1 metric value", "%1 is the metric name")
                                           .arg(QString::fromLatin1(name))
                                           .toStdString());
}

}  // namespace

bool path_is_relative(std::string_view path) {
  if (!path.empty() && (path[0] == '/' || path[0] == '\\')) return false;
  return !(path.size() >= 2 && path[1] == ':');
}

std::string cmeter1_restriction_entry(const std::string& value) {
  std::string entry = absolute_path(value);
  // Only a file that exists is taken as a whole path; anything else, an
  // existing directory above all, admits only what lies below it, so that
  // src does not admit src2.
  if ((is_directory(entry) || !file_exists(entry.c_str())) && entry.back() != PATH_SEPARATOR)
    entry += PATH_SEPARATOR;
  return entry;
}

bool cmeter1_restrict_match(const std::vector<std::string>& restrictions, std::string_view path) {
  if (restrictions.empty()) return true;
  for (const std::string& entry : restrictions) {
    if (entry.empty()) continue;
    if (entry.back() == PATH_SEPARATOR ? path.substr(0, entry.size()) == entry : path == entry) return true;
  }
  return false;
}

void cmeter1_count_statements(const CNode* node, CmeterCounts* counts, int32_t level) {
  struct Visit {
    const CNode* node;
    int32_t level;
  };
  std::vector<Visit> pending;
  if (node) pending.push_back({node, level});
  while (!pending.empty()) {
    Visit v = pending.back();
    pending.pop_back();
    Construct c = construct_of(v.node->kind);
    if (c == Construct::Statement || c == Construct::Nesting) ++counts->statements;
    // A nesting statement and a conditional operator are one level below
    // their parent, with everything inside them.
    int32_t at = v.level + (c == Construct::Nesting || c == Construct::Conditional ? 1 : 0);
    counts->deepest = std::max(counts->deepest, at);
    for (const CNode* child = v.node->child; child; child = child->next) pending.push_back({child, at});
  }
}

void cmeter1_measure_function(const CNode* definition, MetFile* record) {
  std::string name(alpha_view(definition->text));
  SourceItem* item = metrics_item_new(record, nullptr, MET_FUNCTION, static_cast<int32_t>(definition->start.line), name);
  CmeterCounts counts;
  cmeter1_count_statements(definition, &counts, 1);
  metrics_item_set(*item, "VG", static_cast<int32_t>(c_count_decisions(definition)));
  metrics_item_set(*item, "Statements", counts.statements);
  metrics_item_set(*item, "NestedLevel", counts.statements ? counts.deepest : 0);
}

void cmeter1_measure_unit(const CNode* tree, CmeterRunList* run, const std::vector<std::string>& restrictions) {
  // The unit's records, newest first, as the run list keeps them.
  std::vector<std::unique_ptr<MetFile>> unit;
  for (const CNode* n = tree ? tree->child : nullptr; n; n = n->next) {
    if (n->kind != FUNCTION_DEF || !admitted(restrictions, n)) continue;
    std::string source = source_path_of(n);
    auto same = [&](const std::unique_ptr<MetFile>& f) { return same_file(f->path.c_str(), source.c_str()); };
    auto entry = std::find_if(unit.begin(), unit.end(), same);
    if (entry == unit.end()) entry = unit.insert(unit.begin(), metrics_file_new(source));
    cmeter1_measure_function(n, entry->get());
  }
  for (auto& record : unit) set_file_counts(record.get());
  // A record measured alike in an earlier unit (a header's functions) is kept once.
  for (auto& record : unit) {
    int duplicate = 0;
    bool equal = false;
    for (const CmeterRecord& kept : *run) {
      if (kept.file->path != record->path) continue;
      ++duplicate;
      equal = equal || metrics_file_equal(*kept.file, *record);
    }
    if (!equal) run->insert(run->begin(), CmeterRecord{std::move(record), duplicate});
  }
}

std::string cmeter1_target(const std::optional<std::string>& metrics_dir, const CmeterRecord& record) {
  std::string target = path_join(metrics_dir ? *metrics_dir : metrics_file_dir(*record.file),
                                 metrics_file_name(*record.file));
  if (record.duplicate > 0) target += "#" + std::to_string(record.duplicate);
  return target + ".met";
}

void cmeter1_write_all(const std::optional<std::string>& metrics_dir, CmeterRunList* run) {
  for (CmeterRecord& record : *run) {
    std::string target = cmeter1_target(metrics_dir, record);
    metrics_file_set_detail(*record.file, 0);
    // A file that cannot be written is reported by the writer; the others still
    // are. The studio reads the log from its own directory: the path noted is absolute.
    if (metrics_file_write(*record.file, target) == 0) {
      log_studio_file("MET", absolute_path(target).c_str());
    }
  }
  run->clear();
}
