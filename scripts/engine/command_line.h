// Command line of the component-test script compilers: the decoder tables,
// the settings taken from them and the canonical echo of the command line.
#pragma once

#include <string>
#include <vector>

// Decodes the command line into the run settings; ends the run with a fatal
// message (CMDFATALE, LANGINCON) when it cannot.
void ptu_analyse_command_line(int argc, char** argv);
// Declares the parameters, options and usage texts to the decoder, decodes
// the command line (fatal CMDFATALE when it cannot) and takes the three
// parameters into the run settings.
void ptu_decode_command_line(int argc, char** argv);
// The values of a decoded option, by its English name; none when it is
// absent or given in its NO form.
std::vector<std::string> ptu_option_values(const char* name);
// The options every compiler reads alike into the run settings: learning
// mode, data, constants, studio log, results name, the flags, the source,
// the version string and the generation switches (OPINCOMPA for COMPRESS
// with EXPAND). The COMMAND text and NOANALYZE are the compiler's.
void ptu_read_common_options();
// The trace levels of /XT, each announced "active trace N".
void ptu_read_trace_levels();
