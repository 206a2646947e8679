// dvsagtd: the system-test agent daemon of a host.
#include "systest/agent/agent.h"
#include "systest/common/auth.h"

#include <cstdio>

int main(int argc, char** argv) {
  dvs::AgentOptions options;
  std::string error;
  if (!dvs::parse_agent_options(argc, argv, options, error)) {
    if (argc > 1) std::fprintf(stderr, "dvsagtd: %s\n", error.c_str());
    std::fprintf(stderr, "Kolvane-I-USAGE: dvsagtd.exe <TCP port number> \n");
    return 1;
  }
  std::string secret;
  if (!dvs::read_key_file(dvs::key_file_path(options.key_file), secret, error)) {
    std::fprintf(stderr, "dvsagtd: %s\n", error.c_str());
    return 1;
  }
  return dvs::run_agent_daemon(options, secret);
}
