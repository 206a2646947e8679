/* The sample socket layer over POSIX sockets. */
#define _GNU_SOURCE /* accept4 */
#include "samples/common/tcpsck.h"

#include <arpa/inet.h>
#include <errno.h>
#include <netdb.h>
#include <poll.h>
#include <string.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

/* The texts of Windows sockets error numbers, in their table order. */
const TcpErrorText tcpsck_windows_errors[] = {
    {10004, "Interrupted system call"},
    {10009, "Not a valid file descriptor"},
    {10013, "The requested address is protected"},
    {10014, "Not a valid pointer"},
    {10022, "The socket has already been shut down"},
    {10058, "The socket has already been shut down"},
    {10024, "The per-process descriptor table is full"},
    {10035, "The requested operation would block"},
    {10036, "The connection cannot be completed immediately"},
    {10037, "Previous connection attempt has not yet completed"},
    {10038, "Not a socket descriptor"},
    {10039, "No bind address was established"},
    {10040, "A length in the msghdr structure is invalid"},
    {10041, "The type of socket and protocol do not match"},
    {10042, "The specified protocol is not supported"},
    {10043, "The specified protocol is not supported"},
    {10044, "The specified address family is not supported"},
    {10045, "The specified address family is not supported"},
    {10046, "The specified address family is not supported"},
    {10047, "The specified address family is not supported"},
    {10048, "The address is already in use"},
    {10049, "The specified address is not available on this machine"},
    {10050, "The interface was not in the initialized state"},
    {10051, "The network is not reachable from this host"},
    {10052, "The network is not reachable from this host"},
    {10053, "A connection was forcibly closed by a peer"},
    {10054, "A connection was forcibly closed by a peer"},
    {10101, "A connection was forcibly closed by a peer"},
    {10055, "No buffer space is available"},
    {10056, "The socket is already connected"},
    {10057, "Receive on a socket that is not yet connected"},
    {10059, "Too many references"},
    {10060, "A timeout occurred"},
    {10061, "The attempt to connect was forcefully rejected"},
    {10062, "Loop detected"},
    {10063, "Name too long"},
    {10064, "The networking subsystem has not been started up"},
    {10065, "The host is not reachable"},
    {10071, "The host is not reachable"},
    {10066, "Not empty"},
    {10067, "Unknown error"},
    {10068, "Unknown error"},
    {10069, "Unknown error"},
    {10070, "Unknown error"},
    {0, "Unknown error"},
};

/* The texts of Solaris errno values, in their table order. */
const TcpErrorText tcpsck_solaris_errors[] = {
    {4, "Interrupted system call"},
    {9, "Not a valid file descriptor"},
    {13, "The requested address is protected"},
    {14, "Not a valid pointer"},
    {22, "The socket has already been shut down"},
    {24, "The per-process descriptor table is full"},
    {11, "The requested operation would block"},
    {150, "The connection cannot be completed immediately"},
    {149, "Previous connection attempt has not yet completed"},
    {95, "Not a socket descriptor"},
    {96, "No bind address was established"},
    {97, "A length in the msghdr structure is invalid"},
    {98, "The type of socket and protocol do not match"},
    {120, "The specified protocol is not supported"},
    {124, "The specified address family is not supported"},
    {121, "The specified address family is not supported"},
    {125, "The address is already in use"},
    {126, "The specified address is not available on this machine"},
    {127, "The interface was not in the initialized state"},
    {128, "The network is not reachable from this host"},
    {131, "A connection was forcibly closed by a peer"},
    {132, "No buffer space is available"},
    {133, "The socket is already connected"},
    {134, "Receive on a socket that is not yet connected"},
    {5, "A timeout occurred"},
    {146, "The attempt to connect was forcefully rejected"},
    {147, "The networking subsystem has not been started up"},
    {145, "Connection establishment timed ou"},
    {19, "Non-existent interface"},
    {28, "All available virtual circuits are in use"},
    {122, "Socket type does not support this call"},
    {0, "Unknown error"},
};

/* The same texts for this host's errno constants. */
const TcpErrorText tcpsck_host_errors[] = {
    {EINTR, "Interrupted system call"},
    {EBADF, "Not a valid file descriptor"},
    {EACCES, "The requested address is protected"},
    {EFAULT, "Not a valid pointer"},
    {EINVAL, "The socket has already been shut down"},
    {ESHUTDOWN, "The socket has already been shut down"},
    {EMFILE, "The per-process descriptor table is full"},
    {EAGAIN, "The requested operation would block"},
    {EINPROGRESS, "The connection cannot be completed immediately"},
    {EALREADY, "Previous connection attempt has not yet completed"},
    {ENOTSOCK, "Not a socket descriptor"},
    {EDESTADDRREQ, "No bind address was established"},
    {EMSGSIZE, "A length in the msghdr structure is invalid"},
    {EPROTOTYPE, "The type of socket and protocol do not match"},
    {ENOPROTOOPT, "The specified protocol is not supported"},
    {EPROTONOSUPPORT, "The specified protocol is not supported"},
    {ESOCKTNOSUPPORT, "The specified address family is not supported"},
    {EPFNOSUPPORT, "The specified address family is not supported"},
    {EAFNOSUPPORT, "The specified address family is not supported"},
    {EOPNOTSUPP, "Socket type does not support this call"},
    {EADDRINUSE, "The address is already in use"},
    {EADDRNOTAVAIL, "The specified address is not available on this machine"},
    {ENETDOWN, "The interface was not in the initialized state"},
    {ENETUNREACH, "The network is not reachable from this host"},
    {ENETRESET, "The network is not reachable from this host"},
    {ECONNABORTED, "A connection was forcibly closed by a peer"},
    {ECONNRESET, "A connection was forcibly closed by a peer"},
    {EPIPE, "A connection was forcibly closed by a peer"},
    {ENOBUFS, "No buffer space is available"},
    {EISCONN, "The socket is already connected"},
    {ENOTCONN, "Receive on a socket that is not yet connected"},
    {ETOOMANYREFS, "Too many references"},
    {ETIMEDOUT, "A timeout occurred"},
    {ECONNREFUSED, "The attempt to connect was forcefully rejected"},
    {ELOOP, "Loop detected"},
    {ENAMETOOLONG, "Name too long"},
    {EHOSTDOWN, "The host is not reachable"},
    {EHOSTUNREACH, "The host is not reachable"},
    {ENOTEMPTY, "Not empty"},
    {ENODEV, "Non-existent interface"},
    {0, "Unknown error"},
};

static int initialised = 0;
static struct sockaddr_in slots[TCPSCK_ADDRESS_SLOTS];
static int slots_used = 0;

int tcpsck_init(void) {
  memset(slots, 0, sizeof slots);
  slots_used = 0;
  initialised = 1;
  return 0;
}

void tcpsck_end(void) {
#ifndef TCPSCK_SOLARIS
  initialised = 0;
#endif
}

int tcpsck_new_socket(void) {
  if (!initialised) {
    errno = ENETDOWN;
    return -1;
  }
  int sock = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (sock < 0) return -1;
  int on = 1;
  if (setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0) {
    int saved = errno;
    close(sock);
    errno = saved;
    return -1;
  }
  return sock;
}

int tcpsck_set_addr(struct sockaddr_in **slot, const char *host, int port) {
  if (!initialised) {
    errno = ENETDOWN;
    return -1;
  }
  if (slots_used == TCPSCK_ADDRESS_SLOTS) {
    errno = ENOBUFS;
    return -1;
  }
  if (port < 0 || port > 65535) {
    errno = EINVAL;
    return -1;
  }
  struct sockaddr_in address;
  memset(&address, 0, sizeof address);
  address.sin_family = AF_INET;
  address.sin_port = htons((unsigned short)port);
  if (host == NULL) {
    address.sin_addr.s_addr = htonl(INADDR_ANY);
  } else {
    struct addrinfo hints, *found = NULL;
    memset(&hints, 0, sizeof hints);
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    if (getaddrinfo(host, NULL, &hints, &found) != 0 || found == NULL) {
      errno = EHOSTUNREACH;
      return -1;
    }
    address.sin_addr = ((const struct sockaddr_in *)found->ai_addr)->sin_addr;
    freeaddrinfo(found);
  }
  slots[slots_used] = address;
  *slot = &slots[slots_used++];
  return 0;
}

int tcpsck_bind_and_listen(int sock, const struct sockaddr_in *slot) {
  if (bind(sock, (const struct sockaddr *)slot, sizeof *slot) != 0) return -1;
  return listen(sock, 20) == 0 ? 0 : -1;
}

int tcpsck_accept(int sock, struct sockaddr_in *slot) {
  socklen_t size = sizeof *slot;
  int result;
  do result = accept4(sock, (struct sockaddr *)slot, &size, SOCK_CLOEXEC);
  while (result < 0 && errno == EINTR);
  return result;
}

int tcpsck_connect(int sock, const struct sockaddr_in *slot) {
  return connect(sock, (const struct sockaddr *)slot, sizeof *slot);
}

int tcpsck_send(int sock, const char *bytes, int length) {
  int sent = 0;
  while (sent < length) {
    ssize_t n = send(sock, bytes + sent, (size_t)(length - sent), MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    sent += (int)n;
  }
  return sent;
}

int tcpsck_recv(int sock, char *buffer, int length) {
  memset(buffer, 0, (size_t)length);
  ssize_t n;
  do n = recv(sock, buffer, (size_t)length, 0);
  while (n < 0 && errno == EINTR);
  return (int)n;
}

int tcpsck_data_ready_ms(int sock, int milliseconds) {
  struct pollfd p;
  p.fd = sock;
  p.events = POLLIN;
  p.revents = 0;
  struct timespec start;
  clock_gettime(CLOCK_MONOTONIC, &start);
  int left = milliseconds;
  while (1) {
    int n = poll(&p, 1, left);
    if (n > 0) return (p.revents & (POLLIN | POLLHUP | POLLERR)) != 0;
    if (n == 0 || errno != EINTR) return 0;
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    long spent = (now.tv_sec - start.tv_sec) * 1000L + (now.tv_nsec - start.tv_nsec) / 1000000L;
    left = spent >= milliseconds ? 0 : milliseconds - (int)spent;
  }
}

int tcpsck_data_ready(int sock, int seconds) {
  return tcpsck_data_ready_ms(sock, seconds * 1000);
}

int tcpsck_close(int sock) {
  return close(sock);
}

int tcpsck_get_last_error(void) {
  return errno;
}

const char *tcpsck_lookup_error(const TcpErrorText *table, int code) {
  const TcpErrorText *pair = table;
  while (pair->code != 0 && pair->code != code) ++pair;
  return pair->text;
}

const char *tcpsck_get_error_message(int code) {
  return tcpsck_lookup_error(tcpsck_host_errors, code);
}

int tcpsck_gethostname(char *buffer, int length) {
  if (length <= 0) return -1;
  if (gethostname(buffer, (size_t)length) != 0) return -1;
  buffer[length - 1] = '\0';
  return 0;
}

int tcpsck_get_port(int sock) {
  struct sockaddr_in address;
  socklen_t size = sizeof address;
  if (getsockname(sock, (struct sockaddr *)&address, &size) != 0) return -1;
  return ntohs(address.sin_port);
}
