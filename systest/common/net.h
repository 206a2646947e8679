// IPv4 TCP helpers of the system-test programs. Every descriptor they make
// is close-on-exec, so started programs inherit none of them.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace dvs {

// Listens on `address` ("" or "127.0.0.1": loopback; "0.0.0.0": every
// interface; else a host name or dotted address) at `port` (0: chosen by
// the system) with address reuse; returns the socket or -1, and the bound port.
int net_listen(const std::string& address, int port, int* bound_port);

// Connects to `host` (name or dotted address) at `port`, waiting at most
// `timeout_ms`; returns the socket or -1 (errno tells why).
int net_connect(const std::string& host, int port, int timeout_ms);

// Accepts one connection (retried while interrupted); returns it or -1 and,
// when asked, the peer's dotted address.
int net_accept(int listener, std::string* peer_address = nullptr);

// Waits at most `timeout_ms` for one connection on `listener`; -1 on time-out.
int net_accept_within(int listener, int timeout_ms, std::string* peer_address = nullptr);

// The dotted address of the peer of a connected socket ("" when unknown).
std::string net_peer_address(int fd);

// Sends everything (retried while interrupted); false when the peer is gone.
bool net_send_all(int fd, const char* data, std::size_t size);
inline bool net_send_all(int fd, const std::string& text) { return net_send_all(fd, text.data(), text.size()); }

// Receives at most `size` bytes within `timeout_ms` (negative: no limit):
// the count, 0 when the peer closed, -1 on failure, -2 on time-out.
long net_receive(int fd, char* buffer, std::size_t size, int timeout_ms);

// Waits at most `timeout_ms` for any of `fds` to be readable; returns those that are.
std::vector<int> net_wait_readable(const std::vector<int>& fds, int timeout_ms);

// Monotonic clock in milliseconds.
long long net_now_ms();

}  // namespace dvs
