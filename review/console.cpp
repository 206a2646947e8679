// The process-wide console of the code-review programs.
#include "review/console.h"

#include <cstdio>

ReviewConsole& review_console() {
  static ReviewConsole console{
      [](const std::string& text) { std::fwrite(text.data(), 1, text.size(), stdout); },
      [](const std::string& text) {
        std::fflush(stdout);
        std::fwrite(text.data(), 1, text.size(), stderr);
      }};
  return console;
}

void console_out(const std::string& text) { review_console().out(text); }

void console_err(const std::string& text) { review_console().err(text); }
