// The semantic analysis of a system-test script: checks the syntax tree
// against itself and the code under test, reports every problem and builds
// the semantic model; selects scenarios and the instance.
#pragma once

#include "scripts/system/model.h"
#include "scripts/system/syntax.h"

#include <optional>
#include <string>
#include <vector>

// What the driver hands to the analysis.
struct SemOptions {
  std::vector<std::string> families, excluded_families, scenarios, excluded_scenarios;
  bool fast = true;
  int trace_level = 0;                 // 0, 5, 10, 20 or 50
  int usage_flags = 0;                 // of the parse
  std::optional<std::string> instance; // -INSTANCE
};

// What the analysis gives besides the model.
struct SemResult {
  int instance_mode = 0;   // 0 none, 1 asked and declared, 2 declared and none asked, 3 asked, undeclared
  int instance_number = 0; // 1-based position of the asked instance (mode 1)
  int timers = 0;
};

// Analyses the tree into `model`. Problems are reported located at their
// syntax nodes and counted; the analysis goes on after an error.
void pts_analyse_script(SyntaxNode* root, const ScriptFileList& files, const SemOptions& options,
                        SemModel& model, SemResult& result);

// Whether a scenario at `path` passes the name selection of -SCN and -EXSCN.
bool sem_path_selected(const std::string& path, const std::vector<std::string>& scenarios,
                       const std::vector<std::string>& excluded);
