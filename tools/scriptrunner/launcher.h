// The Perl-script launcher: its run-wide values, the option matcher, the
// choice between the tool's Perl script and the compiled tool, and the run.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Exit statuses of the launcher, each with a text (launcher_error_text).
enum LauncherStatus : int {
  LS_OK = 0,
  LS_NO_MEMORY = 1,
  LS_SPAWN = 2,
  LS_FORK = 3,
  LS_EXEC = 4,
  LS_SIGNAL = 5,
  LS_UNKNOWN_EXIT = 6,
  LS_ENVIRONMENT = 7,
  LS_NOT_IN_CMD = 8,
  LS_SCRIPT = 9,
  LS_NO_DVLTGT = 10,
  LS_SYSTEM = 100,
};

// Run-wide values of one launcher run, set once during start-up.
struct Launcher {
  std::string product;       // the product name shown in messages
  std::string own_name;      // the name the launcher was started under
  std::string install_dir;   // KOLVANEDIR as given
  std::string launcher_dir;  // absolute directory of the program file, "" when not found
  std::string port_dir;      // DVLTGT as shown (exported only when derived)
  std::string perl_dir;      // where Kolvaneperl is taken from
  std::string script_dir;    // <install>/lib/scripts
  std::string perl_lib_dir;  // <install>/lib/perl
  bool verbose = false;
  bool dry_run = false;
  bool warned = false;                // an ambiguous option was reported in this run
  std::vector<std::string> args;      // every argument, own options included: what the child gets
  std::vector<std::string> extra;     // the arguments other than the launcher's own options
  int saved_errno = 0;                // the system error of the last failed system call
  std::function<void(const std::string&)> out;  // standard output
  std::function<void(const std::string&)> err;  // standard error
};

// The own name: the file-name part of argument 0 without a final ".exe" (any case).
std::string launcher_own_name(std::string_view argv0);
// Matches an argument against an option name (ASCII letters in any case, at
// least `min_length` characters); warns about ambiguous and empty arguments.
bool launcher_match_option(Launcher& l, const std::string& arg, const char* option, char terminator,
                           std::size_t min_length);
// Start-up once the translations are loaded: names, directories, DVLTGT; 0 or a status.
int launcher_setup(Launcher& l, int argc, char** argv, const std::string& install_dir);
// The whole run after set-up: information block, options, DRAVOBIN, the run; the exit status.
int launcher_main(Launcher& l);
// Writes the information block on standard output.
void launcher_print_info(const Launcher& l);
// The program and arguments to start, and the words echoed after a failure.
std::vector<std::string> launcher_command(const Launcher& l, std::vector<std::string>* echo_words);
// Runs the command (or only shows it in a dry run); 0, or LS_SCRIPT on any failure.
int launcher_run_command(Launcher& l);
// The text of a status (context "Message"); LS_SYSTEM gives the system's text of the error.
std::string launcher_error_text(int status, int saved_errno);
// A command line as a POSIX shell would read it back: words needing it are quoted.
std::string launcher_command_text(const std::vector<std::string>& argv);
