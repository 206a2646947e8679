// IPv4 TCP helpers of the system-test programs.
#include "systest/common/net.h"

#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace dvs {
namespace {

bool resolve(const std::string& host, int port, sockaddr_in& out) {
  std::memset(&out, 0, sizeof out);
  out.sin_family = AF_INET;
  out.sin_port = htons(static_cast<uint16_t>(port));
  if (host.empty()) {
    out.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return true;
  }
  if (inet_pton(AF_INET, host.c_str(), &out.sin_addr) == 1) return true;
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* res = nullptr;
  if (getaddrinfo(host.c_str(), nullptr, &hints, &res) != 0 || !res) {
    errno = EHOSTUNREACH;
    return false;
  }
  out.sin_addr = reinterpret_cast<sockaddr_in*>(res->ai_addr)->sin_addr;
  freeaddrinfo(res);
  return true;
}

// Writes to a peer that left must not end the process.
struct IgnorePipe {
  IgnorePipe() { std::signal(SIGPIPE, SIG_IGN); }
} g_ignore_pipe;

}  // namespace

int net_listen(const std::string& address, int port, int* bound_port) {
  sockaddr_in addr;
  if (!resolve(address, port, addr)) return -1;
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  const int one = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 64) != 0) {
    const int e = errno;
    ::close(fd);
    errno = e;
    return -1;
  }
  if (bound_port) {
    sockaddr_in got{};
    socklen_t len = sizeof got;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&got), &len);
    *bound_port = ntohs(got.sin_port);
  }
  return fd;
}

int net_connect(const std::string& host, int port, int timeout_ms) {
  sockaddr_in addr;
  if (port <= 0 || port > 65535) {
    errno = EINVAL;
    return -1;
  }
  if (!resolve(host, port, addr)) return -1;
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return -1;
  int rc = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  if (rc != 0 && errno == EINPROGRESS) {
    pollfd p{fd, POLLOUT, 0};
    int n;
    do n = ::poll(&p, 1, timeout_ms);
    while (n < 0 && errno == EINTR);
    int err = 0;
    socklen_t len = sizeof err;
    if (n == 1 && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) == 0 && err == 0)
      rc = 0;
    else
      errno = n == 0 ? ETIMEDOUT : (err ? err : errno);
  }
  if (rc != 0) {
    const int e = errno;
    ::close(fd);
    errno = e;
    return -1;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  const int one = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  return fd;
}

int net_accept(int listener, std::string* peer_address) {
  int fd;
  do fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
  while (fd < 0 && errno == EINTR);
  if (fd >= 0) {
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    if (peer_address) *peer_address = net_peer_address(fd);
  }
  return fd;
}

int net_accept_within(int listener, int timeout_ms, std::string* peer_address) {
  pollfd p{listener, POLLIN, 0};
  const long long end = net_now_ms() + timeout_ms;
  for (;;) {
    const long long left = end - net_now_ms();
    if (left < 0) return -1;
    const int n = ::poll(&p, 1, static_cast<int>(left));
    if (n > 0) return net_accept(listener, peer_address);
    if (n == 0) return -1;
    if (errno != EINTR) return -1;
  }
}

std::string net_peer_address(int fd) {
  sockaddr_in addr{};
  socklen_t len = sizeof addr;
  if (::getpeername(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0 || addr.sin_family != AF_INET)
    return std::string();
  char text[INET_ADDRSTRLEN] = {0};
  ::inet_ntop(AF_INET, &addr.sin_addr, text, sizeof text);
  return text;
}

bool net_send_all(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

long net_receive(int fd, char* buffer, std::size_t size, int timeout_ms) {
  if (timeout_ms >= 0) {
    pollfd p{fd, POLLIN, 0};
    const long long end = net_now_ms() + timeout_ms;
    for (;;) {
      const long long left = end - net_now_ms();
      const int n = ::poll(&p, 1, left < 0 ? 0 : static_cast<int>(left));
      if (n > 0) break;
      if (n == 0) return -2;
      if (errno != EINTR) return -1;
    }
  }
  for (;;) {
    const ssize_t n = ::recv(fd, buffer, size, 0);
    if (n >= 0) return static_cast<long>(n);
    if (errno != EINTR) return -1;
  }
}

std::vector<int> net_wait_readable(const std::vector<int>& fds, int timeout_ms) {
  std::vector<pollfd> p;
  p.reserve(fds.size());
  for (int fd : fds) p.push_back(pollfd{fd, POLLIN, 0});
  int n;
  do n = ::poll(p.data(), p.size(), timeout_ms);
  while (n < 0 && errno == EINTR);
  std::vector<int> ready;
  if (n > 0)
    for (const pollfd& q : p)
      if (q.revents & (POLLIN | POLLHUP | POLLERR)) ready.push_back(q.fd);
  return ready;
}

long long net_now_ms() {
  timespec ts;
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

}  // namespace dvs
