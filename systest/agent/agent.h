// The system-test agent: a daemon that serves each supervisor connection in
// a session process of its own.
#pragma once

#include <string>
#include <vector>

namespace dvs {

// What the command line and the environment set.
struct AgentOptions {
  int port = -1;                               // listening port (0: chosen by the system, printed)
  std::vector<std::string> listen = {"127.0.0.1"};  // interfaces to listen on
  std::string key_file;                        // -KEY=
  std::string access_file;                     // -ACCESS=
  int max_sessions = 16;                       // sessions served at once
  int wait_ms = 30000;                         // accept and handshake deadline of side connections
  int idle_ms = 30000;                         // deadline of the challenge and of an unfinished line
};

// Reads the command line (and DVS_AGT_WAIT_MS, DVS_AGT_IDLE_MS); false with
// a message in `error` when it is not one the agent understands.
bool parse_agent_options(int argc, char** argv, AgentOptions& options, std::string& error);

// Serves connections until killed; returns the exit status when it cannot start.
int run_agent_daemon(const AgentOptions& options, const std::string& secret);

// Serves one supervisor connection `fd` (the session process); returns its exit status.
int run_agent_session(const AgentOptions& options, const std::string& secret, int fd);

}  // namespace dvs
