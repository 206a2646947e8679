// tdpwrap: copied by a port over one of its tools (moved aside as <name>_org),
// it runs <name>.pl beside it with the installation's Perl, else the tool.
#include "tools/tdpwrap/wrapper.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  WrapPlan plan = tdpwrap_plan(argc > 0 ? argv[0] : "", args, std::getenv("KOLVANEDIR"));
  if (!plan.notice.empty()) {
    std::fputs(plan.notice.c_str(), stdout);
    std::fflush(stdout);
  }
  if (plan.usage) return 1;
  // The wrapper becomes the command: its output, signals and status are the tool's.
  const std::string& program = plan.command[0];
  if (program.find('/') != std::string::npos) {
    std::vector<char*> words;
    for (std::string& w : plan.command) words.push_back(w.data());
    words.push_back(nullptr);
    ::execv(program.c_str(), words.data());
  } else {
    errno = ENOENT;
  }
  std::fprintf(stderr, "%s: %s: %s\n", plan.own_name.c_str(), program.c_str(), std::strerror(errno));
  return errno == ENOENT ? 127 : 126;
}
