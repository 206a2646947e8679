// The Ada unit-test report generator: reads an Ada test description
// (.tdc), its test-data description (.ddt) and the results of its run, and
// writes the report data (.rod).
#pragma once

#include "reports/unittest/postpro.h"

#include <string>

namespace postproada {

// What a run leaves for the program to say besides its messages.
struct AdaRunSummary {
  int unknown_choices = 0;   // choice identifiers other than "o" in the test-data description
  std::string report_file;   // the report data file written
};

// The report root of a report name: a trailing ".ro" or ".rod" is cut off
// (a dot in the first position never starts the suffix).
std::string postproada_report_root(const std::string& report_name);

// One whole run on decoded settings; diagnostics go to `sink`, and a fatal
// or internal error throws postpro::RunEnded when the sink returns.
AdaRunSummary postproada_run(const postpro::ReportSettings& settings, const std::string& root,
                             const std::string& report_name, const std::string& options_text,
                             postpro::MessageSink& sink);

// The whole program: start-up, command line, the run, end of run.
int postproada_main(int argc, char** argv);

}  // namespace postproada
