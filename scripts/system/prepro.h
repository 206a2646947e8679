// The run of a system-test script compiler: translations and catalogues,
// the command line, the names of every file read or written, the analyser
// set-up, the parse, the analysis, and the scenario tree or the generated
// outputs, each announced in the studio log.
#pragma once

#include "scripts/system/model.h"
#include "scripts/system/paths.h"

#include <optional>
#include <string>
#include <vector>

// The names of the files a run reads and writes, from the decoded options
// and the DVS_* extension variables.
struct DvsFileNames {
  std::string script, listing, std_define, scenario_tree, description, probe_header,
      static_trace, result, source;
};
// `source_extension` is the generated source's own when the root has none.
DvsFileNames dvs_file_names(const char* source_extension = "cc");
// The normalised command text as the test description records it (cut
// after 1900 characters, then " (...)").
std::string dvs_recorded_command(const std::string& command_text);
// The current local date and time in the C library's form, without its line end.
std::string run_date_text();
// Analyses each interface file as the text `#include "file"` with the run's analyser.
void cmdp_analyse_interface_files(const std::vector<std::string>& interface_files);
// The entry routine of the tester: "<main>", the -THREAD value, or for
// -THREAD alone the root's file name less its extension and "_start".
std::string dvs_thread_routine();

// What the writers of the generated outputs receive.
struct DvsGeneration {
  DvsFileNames names;
  const ScriptFileList* files = nullptr;
  const SemModel* model = nullptr;
  std::string command_text;       // cut to 1900 characters and " (...)"
  std::string date_text;          // the run's local time, C library form
  std::optional<std::string> instance;  // dropped when undeclared
  int instance_mode = 0, instance_number = 0, timers = 0;
  std::string thread_routine;     // "<main>", or the routine name
  int usage_flags = 0;            // of the front end: 1 message style, 2 event-API style
};

// The writers of the test description, probe header, static trace and
// tester source; each logs its file through `log` ("TDC", "_H_", "TSF", "SRC").
struct DvsGenerator {
  void (*write_description)(const DvsGeneration&, void (*log)(const char* kind, const std::string& path));
  void (*write_static_trace)(const DvsGeneration&, void (*log)(const char* kind, const std::string& path));
  void (*write_source)(const DvsGeneration&, void (*log)(const char* kind, const std::string& path));
  const char* source_extension = "cc";   // of a root without one (DVS_SRC unset)
};

// Runs the compiler and ends the process with its status. `title` is the
// banner's program title; without a generator a clean run stops after the
// analysis (and the scenario tree with -SPVGEN).
[[noreturn]] void dvs_run(int argc, char** argv, const char* title, const DvsGenerator* generator);
