// The Ada metrics pass: walks the front end's tree of a tested unit (and the
// units after it in its file) into a metrics file record, one item per unit
// body, block, instance and generic with its VG, Statements and NestedLevel,
// and adds the file's line and Halstead counts. Shared by dravostartADA
// -METRICS and adameter.
#pragma once

#include "templates/metfile/metfile.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

struct fe_node;

// What a run of the pass needs besides the tested unit.
struct AdaMetricsRun {
  // The studio log to append "MET <path>" to; empty for none.
  std::string studio_log;
  // The run's language: scan the source as Ada 83 (true) or Ada 95 (false);
  // unset, the language the link files give the unit (else Ada 95).
  std::optional<bool> ada83;
  // Receives the walk's notes on unresolved names and calls (default: stderr).
  std::function<void(const std::string&)> note;
};

// The metrics of the source file of `unit`: the walk of `unit` and the units
// that follow it in its compilation, then the scanner's line and Halstead
// counts (or the scan error in the record's output).
std::unique_ptr<MetFile> ada_metrics_measure(fe_node* unit, const AdaMetricsRun& run);

// The whole pass: measures the source file of `unit`, writes
// <metrics_dir>/<file name>.met (detail flag clear) and, when a studio log is
// given, appends "MET <path>" to it. 0 when written, 1 when the metrics file
// could not be written (the writer said why). `written` receives the path.
int ada_metrics_run(fe_node* unit, const std::string& metrics_dir, const AdaMetricsRun& run,
                    std::string* written = nullptr);
