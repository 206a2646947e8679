// The driver of the C template generator: the runs of dravostartC.bin and
// of the C metrics tool that one dravostartC command line asks for.
#pragma once

#include <functional>
#include <string>
#include <vector>

// Statuses the driver gives itself (besides a tool's exit status).
enum StartCStatus { STARTC_CANNOT_START = -1, STARTC_NO_INPUT = -6 };

// Starts a program with its argument vector (the first word is the
// program's path, searched on PATH when it has no directory) and waits:
// its exit status, -1 when it cannot be started, -4 when a signal ended it.
using StartCRunner = std::function<int(const std::vector<std::string>& words)>;

// The real runner: no shell, every word passed as it stands.
int startc_run_program(const std::vector<std::string>& words);

// The path of a tool beside the driver: the directory part of the driver's
// own first word, "/" and the tool's name; the bare name without one.
std::string startc_tool_path(const std::string& own_word, const std::string& tool);

// The whole run of dravostartC over its argument words (the first is the
// driver's own); `work_dir` is a private folder for the preprocessed files
// of the metrics mode. Returns the driver's status; the tool names the runs
// are made with are reported through `current_tool`.
int startc_main(const std::vector<std::string>& args, const StartCRunner& run,
                const std::string& work_dir, std::string& current_tool);

// The message of a status (empty for a status that has none).
std::string startc_status_message(int status, const std::string& tool);
