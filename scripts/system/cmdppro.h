// The command line of the system-test script compilers: the option table,
// the decoded options and their accessors, and the normalised command text.
#pragma once

#include <optional>
#include <string>
#include <vector>

// Decodes the arguments; on success fills the options and `command_text`
// (the program word, the file arguments and the given options in a fixed
// order) and returns 1; returns 0 after the decoder printed its diagnostic.
// A -BUFSIZE value that is not all digits is fatal BADBSZVAL.
int cmdp_parse_command_line(int argc, const char* const* argv, std::string& command_text);

// The decoded values; reading one before decoding is internal error INITPBRLM.
const std::string& cmdp_get_script_file();
const std::vector<std::string>& cmdp_get_interface_files();
const std::string& cmdp_get_root_name();
const std::vector<std::string>& cmdp_get_include_dirs();
const std::vector<std::string>& cmdp_get_defines();
const std::optional<std::string>& cmdp_get_std_define();
const std::vector<std::string>& cmdp_get_families();
const std::vector<std::string>& cmdp_get_excluded_families();
const std::vector<std::string>& cmdp_get_scenarios();
const std::vector<std::string>& cmdp_get_excluded_scenarios();
const std::optional<std::string>& cmdp_get_instance();
const std::optional<std::string>& cmdp_get_filters();
const std::optional<std::string>& cmdp_get_studio_log();
int cmdp_get_restriction();   // 2 absent, 0 KR, 1 ANSI
int cmdp_get_fast();          // 1 unless -NOFAST
int cmdp_get_log();           // 1 unless -NOLOG
int cmdp_get_allocation();    // 0 absent, 1 STACK, 2 DYNAMIC
const std::string& cmdp_get_thread();  // "<main>", "<start>" or the routine
int cmdp_get_not_shared();
int cmdp_get_no_path();
int cmdp_get_comment();       // 0 with -NOCOMMENT
int cmdp_get_trace_level();   // 0, 5 ERROR, 10 SCN, 20 TIME, 50 CIRCULAR
int cmdp_get_buffer_size();   // 10 when absent or 0
int cmdp_get_probe();         // 0 absent, 1 DEFAULT, 2 CUSTOM
int cmdp_get_spvgen();
// Forgets a decoded command line (a new run in the same process).
void cmdp_reset();
