// stationsim [<address> [<port>]]: the base station of the sample phones,
// on 127.0.0.1 and port 1810 unless told otherwise. STATIONSIM_TURN_MS makes
// each pause of a turn that long (tests); SIGINT and SIGTERM end it with 0.
#include "samples/station/umtsserver.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

volatile sig_atomic_t g_stop = 0;

void on_signal(int) {
  g_stop = 1;
}

// A decimal number in [low, high], or -1.
long number(const char* text, long low, long high) {
  char* end = nullptr;
  errno = 0;
  long value = std::strtol(text, &end, 10);
  if (errno != 0 || end == text || *end != '\0' || value < low || value > high) return -1;
  return value;
}

}  // namespace

int main(int argc, char** argv) {
  const char* host = "127.0.0.1";
  long port = 1810;
  if (argc > 1) host = argv[1];
  if (argc > 2) port = number(argv[2], 0, 65535);
  if (argc > 3 || port < 0) {
    std::printf("USAGE: %s [\"<address>\" [<port>]]\n", argv[0]);
    return 1;
  }
  long turn = -1;
  if (const char* env = std::getenv("STATIONSIM_TURN_MS"); env && *env && (turn = number(env, 0, 60000)) < 0) {
    std::fprintf(stderr, "BaseStation:STATIONSIM_TURN_MS is not a number of milliseconds up to 60000\n");
    return 1;
  }
  struct sigaction action{};
  action.sa_handler = on_signal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);

  int result = 1;
  try {
    UmtsServer server(10, host, int(port));
    if (turn >= 0) server.setTurn(int(turn), int(2 * turn));
    result = server.exec(&g_stop);
  } catch (const ServerFailure&) {
    return 1;
  }
  std::printf("retcode=%d\n", result);
  return result;
}
