// The tool wrapper: a copy of tdpwrap stands in for a port's tool moved aside
// as <name>_org and hands each call to <name>.pl beside it, or to the tool.
#pragma once

#include <string>
#include <vector>

// What one call of the wrapper does.
struct WrapPlan {
  std::string own_name;              // argument 0 after its last separator, without ".exe"
  std::string wrapper_dir;           // the directory of the wrapper's program file, "" when not found
  std::vector<std::string> command;  // the program (a path) and its arguments
  std::string notice;                // a line for standard output before the run, or ""
  bool usage = false;                // only the usage line is printed (status 1)
};

// True for the one argument that asks for the usage line ("-v..." or "/?").
bool tdpwrap_is_usage(const std::vector<std::string>& args);
// The usage line of a wrapper with that own name.
std::string tdpwrap_usage_line(const std::string& own_name);
// Decides what runs: the script with the installation's Perl, else the real
// tool beside the wrapper. `install_dir` is KOLVANEDIR (null when unset).
WrapPlan tdpwrap_plan(const char* argv0, const std::vector<std::string>& args, const char* install_dir);
