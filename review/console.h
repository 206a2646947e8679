// Where the code-review programs' ordinary output goes: the standard output
// stream (violations, configuration messages) and the standard error stream
// (front-end and attribute messages). Tests install their own sinks.
#pragma once

#include <functional>
#include <string>

struct ReviewConsole {
  std::function<void(const std::string&)> out;  // standard output stream
  std::function<void(const std::string&)> err;  // standard error stream
};

// The process-wide console; writes to stdout and stderr until replaced.
ReviewConsole& review_console();
// Writes to the console's standard output side.
void console_out(const std::string& text);
// Writes to the console's standard error side.
void console_err(const std::string& text);
