// dvspostpro: the report generator of one virtual tester's run.
#pragma once

#include "reports/system/settings.h"

#include <string>

namespace dvspost {

// The file names of a run from the two parameters and the environment.
struct FileNames {
  std::string result, tdc, report, data;
};

// The extension of a name: the text after the last "." behind the last "/", or empty.
std::string path_extension(const std::string& name);
// The name without its extension.
std::string path_without_extension(const std::string& name);
// The four file names of a run (`tdc_option` empty when -TDC is absent).
FileNames derive_file_names(const std::string& rio, const std::string& result,
                            const std::string& tdc_option);

// Decodes the command line into `settings`; false after the decoder printed why.
bool decode_command_line(int argc, char** argv, RunSettings& settings);

// Reads the description and the result file and writes both reports;
// messages go to the sink, a stop is thrown as dvspost::Stop.
void postpro_run(const RunSettings& settings);

// The whole program: returns (or exits with) the run's status.
int postpro_main(int argc, char** argv);

}  // namespace dvspost
