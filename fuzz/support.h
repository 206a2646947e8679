// Helpers of the fuzz targets: a private work folder, inputs written as
// files, and a tool's run driven in process with its end caught.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The target's private work folder (created on first use, removed at exit).
const std::string& fuzz_work_dir();
// Writes `size` bytes as the file `name` of the work folder; returns its path.
std::string fuzz_write_file(const std::string& name, const std::uint8_t* data, std::size_t size);
// The text of a file of the source tree (a path relative to its root).
std::string fuzz_source_text(const std::string& relative);
// Runs `run` with the end of run routed to an exception and returns the
// status the run ended with (or the one `run` returned).
int fuzz_run_tool(const std::function<int()>& run);
// Runs `run` as fuzz_run_tool does, with the leak checks of a sanitized
// build off during the run: for tools that leave their tables to the end of
// the process.
int fuzz_run_tool_unchecked(const std::function<int()>& run);
// Runs `run` as fuzz_run_tool does, but in a child process, for tools whose
// state lives in globals that one run leaves behind: the child's coverage
// counters are handed back, so the fuzzer still sees what the run reached.
// A child that crashes, or runs longer than `seconds`, aborts the target.
int fuzz_run_tool_forked(const std::function<int()>& run, unsigned seconds = 10);
// Sets the environment a tool needs to find its installation and port
// (KOLVANEDIR, DVUTGT...), keeping values already set, and makes the work
// folder the current one.
void fuzz_set_environment();
// An argument vector for a tool's main function, kept alive by the object.
class FuzzArgs {
public:
  FuzzArgs(std::initializer_list<std::string> words);
  FuzzArgs(const FuzzArgs&) = delete;
  FuzzArgs& operator=(const FuzzArgs&) = delete;
  int argc() const { return int(m_words.size()); }
  char** argv() { return m_pointers.data(); }

private:
  std::vector<std::string> m_words;
  std::vector<char*> m_pointers;
};
