// Starting a program from an argument vector, without a shell, and waiting
// for its end: what the launchers do with the command they chose.
#pragma once

#include <string>
#include <vector>

// How a child program ended.
struct ChildEnd {
  int status = 0;       // its exit status, or 128 + the signal that ended it
  bool signalled = false;
  int spawn_errno = 0;  // non-zero when it could not be started at all
};

// Runs argv[0] (a path: never looked up on PATH) with the arguments as they
// stand and the current environment; the launcher ignores terminal
// interrupts meanwhile so that the child alone decides what they do.
ChildEnd child_run(const std::vector<std::string>& argv);
