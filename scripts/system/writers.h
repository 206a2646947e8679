// The writers shared by the system-test compilers: the test description
// (.tdc), the first pass of the probe header and the static trace context
// (_dyn.tsf). They number the entries of the model for the code generators.
#pragma once

#include "scripts/system/model.h"
#include "scripts/system/paths.h"

#include <optional>
#include <string>
#include <vector>

// What one run hands to its writers and generators.
struct DvsWriterOptions {
  std::string script_path, description_path, probe_header_path, static_trace_path, source_path,
      result_path;
  const ScriptFileList* files = nullptr;
  std::vector<std::string> interface_files;
  std::string command_text;        // cut by the driver
  std::string date_text;           // the run's local time, C library form
  int process_id = 0;
  const char* tool = "DVS_C++";    // the generator identifier of the headers
  std::optional<std::string> instance;
  int instance_mode = 0, instance_number = 0, timers = 0;
  int trace_level = 0;             // 0, 5, 10, 20, 50
  int buffer_size = 0;             // trace buffer, characters
  int probe_kind = 0;              // 0 none, 1 DEFAULT, 2 CUSTOM
  int allocation = 0;              // 0 static, 1 STACK, 2 DYNAMIC
  std::string entry_name = "<main>";
  bool not_shared = false;
  std::string filters;             // -SET letters
};

// The generation identifier: the date text, a blank and the process identifier.
std::string dvs_generation_id(const DvsWriterOptions& o);
// The 1-based index of `file_name` in the script-file list counted from its
// end (the main script is 1), 0 when it is not in the list.
int dvs_file_index(const ScriptFileList& files, const char* file_name);
// The sum of (character - 32) over a text, characters taken as signed bytes.
long dvs_text_sum(const std::string& text);
// The two numbers that identify the static trace block of a script file.
long dvs_trace_check_number(const DvsWriterOptions& o, const ScriptFile& file);
// The script files in the order of their numbers 1, 2, ... up to the first gap.
std::vector<const ScriptFile*> dvs_files_by_number(const ScriptFileList& files);

// The variable that receives the output of a call argument: its temporary,
// or its receiving variable; empty when it has none.
std::string dvs_argument_variable(const SemEntry* argument);

// Writes the test description; with a probe kind, opens the probe header
// and writes its first part. Numbers the entries (number, closing_number).
void tdc_generate(const DvsWriterOptions& o, const SemModel& model);
// Writes the static trace context; stores the text numbers (trace_text).
void tsf_generate(const DvsWriterOptions& o, const SemModel& model);

// The probe header between its two passes: appends text, then puts the
// file in place.
void probe_header_append(const std::string& text);
void probe_header_commit();
