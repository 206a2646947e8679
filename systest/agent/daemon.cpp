// The agent daemon: listens, and hands every supervisor connection to a
// session process of its own, up to a number of sessions at once.
#include "systest/agent/agent.h"
#include "systest/common/net.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace dvs {
namespace {

bool read_int(const std::string& text, int low, int high, int& out) {
  if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  const long v = std::strtol(text.c_str(), nullptr, 10);
  if (v < low || v > high) return false;
  out = static_cast<int>(v);
  return true;
}

}  // namespace

bool parse_agent_options(int argc, char** argv, AgentOptions& options, std::string& error) {
  if (const char* v = std::getenv("DVS_AGT_WAIT_MS"); v && *v && !read_int(v, 1, 3600000, options.wait_ms)) {
    error = "DVS_AGT_WAIT_MS must be a number of milliseconds";
    return false;
  }
  if (const char* v = std::getenv("DVS_AGT_IDLE_MS"); v && *v && !read_int(v, 1, 3600000, options.idle_ms)) {
    error = "DVS_AGT_IDLE_MS must be a number of milliseconds";
    return false;
  }
  bool have_port = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&](const char* name, std::string& out) {
      const std::size_t len = std::strlen(name);
      if (a.compare(0, len, name) != 0) return false;
      out = a.substr(len);
      return true;
    };
    std::string v;
    if (value("-LISTEN=", v)) {
      options.listen.clear();
      std::size_t start = 0;
      for (;;) {
        const std::size_t comma = v.find(',', start);
        const std::string one = v.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (!one.empty()) options.listen.push_back(one);
        if (comma == std::string::npos) break;
        start = comma + 1;
      }
      if (options.listen.empty()) {
        error = "-LISTEN= needs an interface address";
        return false;
      }
    } else if (value("-KEY=", v)) {
      options.key_file = v;
    } else if (value("-ACCESS=", v)) {
      options.access_file = v;
    } else if (value("-MAXSESSIONS=", v)) {
      if (!read_int(v, 1, 10000, options.max_sessions)) {
        error = "-MAXSESSIONS= needs a number from 1 to 10000";
        return false;
      }
    } else if (value("-WAIT=", v)) {
      if (!read_int(v, 1, 3600000, options.wait_ms)) {
        error = "-WAIT= needs a number of milliseconds";
        return false;
      }
    } else if (value("-IDLE=", v)) {
      if (!read_int(v, 1, 3600000, options.idle_ms)) {
        error = "-IDLE= needs a number of milliseconds";
        return false;
      }
    } else if (!have_port && read_int(a, 0, 65535, options.port)) {
      have_port = true;
    } else {
      error = "unknown argument " + a;
      return false;
    }
  }
  if (!have_port) {
    error = "no port";
    return false;
  }
  return true;
}

int run_agent_daemon(const AgentOptions& options, const std::string& secret) {
  std::vector<int> listeners;
  int port = options.port;
  for (const std::string& address : options.listen) {
    int bound = 0;
    const int fd = net_listen(address == "*" ? "0.0.0.0" : address, port, &bound);
    if (fd < 0) {
      std::printf("dvsagtd.bin : Fatal error, unable to bind to the port %d\n", port);
      return 1;
    }
    // A port chosen by the system is then used on every interface named.
    port = bound;
    listeners.push_back(fd);
  }
  if (options.port == 0) std::printf("dvsagtd: listening on port %d\n", port);
  std::fflush(stdout);
  // The daemon reaps its sessions itself.
  std::signal(SIGPIPE, SIG_IGN);
  int live = 0;
  for (;;) {
    int status;
    while (::waitpid(-1, &status, WNOHANG) > 0) --live;
    std::vector<pollfd> fds;
    for (int fd : listeners) fds.push_back({fd, POLLIN, 0});
    const int n = ::poll(fds.data(), fds.size(), 500);
    if (n <= 0) continue;
    for (const pollfd& p : fds) {
      if (!(p.revents & POLLIN)) continue;
      const int fd = net_accept_within(p.fd, 0);
      if (fd < 0) {
        if (errno != ETIMEDOUT && errno != EAGAIN) std::fprintf(stderr, "TCPIPaccept_stream: %s\n", std::strerror(errno));
        continue;
      }
      while (::waitpid(-1, &status, WNOHANG) > 0) --live;
      if (live >= options.max_sessions) {
        net_send_all(fd, "421 too many sessions, try again later\r\n");
        ::close(fd);
        continue;
      }
      std::fflush(stdout);
      const pid_t pid = ::fork();
      if (pid == 0) {
        for (int l : listeners) ::close(l);
        ::_exit(run_agent_session(options, secret, fd));
      }
      if (pid > 0) ++live;
      else std::fprintf(stderr, "dvsagtd: cannot start a session: %s\n", std::strerror(errno));
      ::close(fd);
    }
  }
}

}  // namespace dvs
