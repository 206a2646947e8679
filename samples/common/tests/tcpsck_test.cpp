// The socket layer: its three tables of error texts, address slots, and a
// real loopback connection (a closed peer, waiting for data).
#include "samples/common/tcpsck.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace {

struct Row {
  const char* text;
  std::vector<int> windows, solaris;
};

// The table of texts with the codes of each platform.
const Row kRows[] = {
    {"Interrupted system call", {10004}, {4}},
    {"Not a valid file descriptor", {10009}, {9}},
    {"The requested address is protected", {10013}, {13}},
    {"Not a valid pointer", {10014}, {14}},
    {"The socket has already been shut down", {10022, 10058}, {22}},
    {"The per-process descriptor table is full", {10024}, {24}},
    {"The requested operation would block", {10035}, {11}},
    {"The connection cannot be completed immediately", {10036}, {150}},
    {"Previous connection attempt has not yet completed", {10037}, {149}},
    {"Not a socket descriptor", {10038}, {95}},
    {"No bind address was established", {10039}, {96}},
    {"A length in the msghdr structure is invalid", {10040}, {97}},
    {"The type of socket and protocol do not match", {10041}, {98}},
    {"The specified protocol is not supported", {10042, 10043}, {120}},
    {"The specified address family is not supported", {10044, 10045, 10046, 10047}, {124, 121}},
    {"The address is already in use", {10048}, {125}},
    {"The specified address is not available on this machine", {10049}, {126}},
    {"The interface was not in the initialized state", {10050}, {127}},
    {"The network is not reachable from this host", {10051, 10052}, {128}},
    {"A connection was forcibly closed by a peer", {10053, 10054, 10101}, {131}},
    {"No buffer space is available", {10055}, {132}},
    {"The socket is already connected", {10056}, {133}},
    {"Receive on a socket that is not yet connected", {10057}, {134}},
    {"Too many references", {10059}, {}},
    {"A timeout occurred", {10060}, {5}},
    {"The attempt to connect was forcefully rejected", {10061}, {146}},
    {"Loop detected", {10062}, {}},
    {"Name too long", {10063}, {}},
    {"The networking subsystem has not been started up", {10064}, {147}},
    {"The host is not reachable", {10065, 10071}, {}},
    {"Not empty", {10066}, {}},
    {"Unknown error", {10067, 10068, 10069, 10070, 10093, 0, -1}, {0, 3, 10004}},
    {"Connection establishment timed ou", {}, {145}},
    {"Non-existent interface", {}, {19}},
    {"All available virtual circuits are in use", {}, {28}},
    {"Socket type does not support this call", {}, {122}},
};

TEST(TcpErrorTexts, NameEachWindowsAndSolarisCode) {
  for (const Row& row : kRows) {
    for (int code : row.windows) EXPECT_STREQ(tcpsck_lookup_error(tcpsck_windows_errors, code), row.text) << code;
    for (int code : row.solaris) EXPECT_STREQ(tcpsck_lookup_error(tcpsck_solaris_errors, code), row.text) << code;
  }
}

TEST(TcpErrorTexts, NameThisHostsErrorsByTheirConstants) {
  EXPECT_STREQ(tcpsck_get_error_message(ECONNREFUSED), "The attempt to connect was forcefully rejected");
  EXPECT_STREQ(tcpsck_get_error_message(ECONNRESET), "A connection was forcibly closed by a peer");
  EXPECT_STREQ(tcpsck_get_error_message(EPIPE), "A connection was forcibly closed by a peer");
  EXPECT_STREQ(tcpsck_get_error_message(EADDRINUSE), "The address is already in use");
  EXPECT_STREQ(tcpsck_get_error_message(ENOENT), "Unknown error");
  EXPECT_STREQ(tcpsck_get_error_message(0), "Unknown error");
}

TEST(TcpSockets, HandOutAddressSlotsUntilTheyRunOut) {
  struct sockaddr_in* slot = nullptr;
  tcpsck_end();
  EXPECT_EQ(tcpsck_new_socket(), -1);
  ASSERT_EQ(tcpsck_init(), 0);
  ASSERT_EQ(tcpsck_set_addr(&slot, nullptr, 1810), 0);
  EXPECT_EQ(slot->sin_family, AF_INET);
  EXPECT_EQ(slot->sin_port, htons(1810));
  EXPECT_EQ(slot->sin_addr.s_addr, htonl(INADDR_ANY));
  ASSERT_EQ(tcpsck_set_addr(&slot, "127.0.0.1", 80), 0);
  EXPECT_EQ(slot->sin_addr.s_addr, htonl(INADDR_LOOPBACK));
  EXPECT_EQ(tcpsck_set_addr(&slot, "no-such-host.invalid", 80), -1);
  EXPECT_EQ(tcpsck_set_addr(&slot, nullptr, 70000), -1);
  for (int i = 2; i < TCPSCK_ADDRESS_SLOTS; ++i) ASSERT_EQ(tcpsck_set_addr(&slot, nullptr, 1), 0);
  EXPECT_EQ(tcpsck_set_addr(&slot, nullptr, 1), -1);
  EXPECT_STREQ(tcpsck_get_error_message(tcpsck_get_last_error()), "No buffer space is available");
}

TEST(TcpSockets, SeeAPeerCloseWithoutASignal) {
  ASSERT_EQ(tcpsck_init(), 0);
  struct sockaddr_in* address = nullptr;
  int listener = tcpsck_new_socket();
  ASSERT_GE(listener, 0);
  ASSERT_EQ(tcpsck_set_addr(&address, "127.0.0.1", 0), 0);
  ASSERT_EQ(tcpsck_bind_and_listen(listener, address), 0);
  int port = tcpsck_get_port(listener);
  ASSERT_GT(port, 0);
  struct sockaddr_in* target = nullptr;
  ASSERT_EQ(tcpsck_set_addr(&target, "127.0.0.1", port), 0);
  int client = tcpsck_new_socket();
  ASSERT_EQ(tcpsck_connect(client, target), 0);
  struct sockaddr_in peer;
  int server = tcpsck_accept(listener, &peer);
  ASSERT_GE(server, 0);
  EXPECT_EQ(peer.sin_addr.s_addr, htonl(INADDR_LOOPBACK));

  auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(tcpsck_data_ready(server, 0));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
  ASSERT_EQ(tcpsck_send(client, "S0I0I0", 6), 6);
  EXPECT_TRUE(tcpsck_data_ready(server, 1));
  char buffer[16];
  EXPECT_EQ(tcpsck_recv(server, buffer, sizeof buffer), 6);
  EXPECT_EQ(std::string(buffer, 7), std::string("S0I0I0\0", 7));

  tcpsck_close(client);
  EXPECT_TRUE(tcpsck_data_ready(server, 1));
  std::fill(std::begin(buffer), std::end(buffer), 'x');
  EXPECT_EQ(tcpsck_recv(server, buffer, sizeof buffer), 0);
  EXPECT_EQ(std::string(buffer, sizeof buffer), std::string(sizeof buffer, '\0'));
  // The first send may still be taken; the peer's reset makes a later one fail.
  int result = 0;
  for (int i = 0; i < 50 && result != -1; ++i) result = tcpsck_send(server, "S0I0I0", 6);
  EXPECT_EQ(result, -1);
  EXPECT_STREQ(tcpsck_get_error_message(tcpsck_get_last_error()), "A connection was forcibly closed by a peer");
  tcpsck_close(server);
  tcpsck_close(listener);
}

}  // namespace
