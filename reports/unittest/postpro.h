// The unit-test report generator: reads a test description (.tdc) and the
// results of its run (.rio), judges every check and writes the report data
// (.rod) and, on demand, the text test report (.ro).
#pragma once

#include <QString>
#include <string>

class QCoreApplication;

namespace postpro {

// Settings of one run, filled from the command line and the environment.
struct ReportSettings {
  int report_mode = 1;       // -RA: 0 absent, 1 no value, 2 TEST, 3 COLLAPSE, 4 ERROR
  int eval_mode = 1;         // -VA: 0 NOEVAL, 1 EVAL, 2 COMBINED
  int report_language = 2;   // -LE: 0 FR, 1 FA, 2 GB
  int message_language = 2;  // from DRAVOLAN: 0 FR, 1 FA, 2 GB
  bool compare_mode = false;     // -COMPARE: a second results file is read
  bool compare_strict = false;   // -COMPARE=STRICT
  bool write_ro = false;     // the text report is written
  bool write_rod = true;     // the report data is written
  bool portrait = true;      // 80 columns; false: landscape, 132 columns
  bool option_ro_env = false;    // DRAVO_OPTION_RO is set
  bool viewer_enabled = true;    // false when DRAVO_NOVIEWER is set
  std::string cio_file;          // coverage report to merge, empty when none
  std::string studio_log_file;   // studio log receiving "RO"/"ROD" lines
  // File extensions, each with its leading dot.
  std::string ext_tdc = ".tdc", ext_ro = ".ro", ext_rod = ".rod", ext_rio = ".rio",
              ext_rio2 = ".ri2";
};

// Severity of a diagnostic, numbered as the message layer numbers them.
enum class Severity { Internal = 0, Fatal = 1, Error = 2, Warning = 3, Info = 4 };

// Receives every diagnostic of a run; the tool forwards them to the message
// layer, tests record them.
class MessageSink {
public:
  virtual ~MessageSink() = default;
  // One coded message with its argument (%2 of the catalogue text).
  virtual void report(Severity severity, const char* code, const QString& argument) = 0;
};

// Thrown after a fatal (status 7) or internal (status 9) diagnostic when the
// sink returned instead of ending the process.
struct RunEnded {
  int status;
};

// The sink that forwards diagnostics to the message layer (which ends the
// process on fatal and internal errors).
MessageSink& rep_message_layer_sink();

// Reads the description and the results named by `root` and writes the
// reports named from `report_name`; every diagnostic goes to `sink`.
void postpro_run(const ReportSettings& settings, const std::string& root,
                 const std::string& report_name, MessageSink& sink);

// Installs the report generators' translations and loads their message
// catalogues: the start every report generator makes.
void rep_load_messages(QCoreApplication& app);

// Fills the five extensions from the file kinds (DRAVOTDC ... overrides).
void rep_set_extensions(ReportSettings& settings);

// Decodes the command line of the tool into the results root, the report
// name and `settings`; errors go to `sink` (fatal ones throw RunEnded when
// the sink returns).
void rep_decode_command_line(int argc, char** argv, std::string& root, std::string& report_name,
                             ReportSettings& settings, MessageSink& sink);

// The whole program: start-up, command line, both passes, end of run.
int postpro_main(int argc, char** argv);

// Registers once the report generator's own catalogue entries.
void msg_load_postpro_catalogue();

}  // namespace postpro
