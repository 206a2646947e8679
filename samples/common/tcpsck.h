/* The sample socket layer: plain functions over TCP sockets shared by the
   phone and the base station. Each returns the system's result or -1 and
   prints nothing; callers name a failure with tcpsck_get_last_error and
   tcpsck_get_error_message. Built twice: the default build, and with
   TCPSCK_SOLARIS for the station's Solaris flavour (tcpsck_end does
   nothing there). */
#ifndef TCPSCK_H
#define TCPSCK_H

#include <netinet/in.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Address slots handed out by tcpsck_set_addr; never given back. */
#define TCPSCK_ADDRESS_SLOTS 8

/* One pair of an error table: a code and its text. A table ends with the
   pair (0, "Unknown error"). */
typedef struct TcpErrorText {
  int code;
  const char *text;
} TcpErrorText;

/* The texts keyed by Windows sockets codes, by Solaris errno values, and by
   this host's errno constants (the table the programs use). */
extern const TcpErrorText tcpsck_windows_errors[];
extern const TcpErrorText tcpsck_solaris_errors[];
extern const TcpErrorText tcpsck_host_errors[];

/* Empties the address table and marks the layer initialised; 0. */
int tcpsck_init(void);
/* Marks the layer not initialised (nothing in the Solaris flavour). */
void tcpsck_end(void);
/* A TCP stream socket with address reuse on; -1 when not initialised or on failure. */
int tcpsck_new_socket(void);
/* Takes the next address slot for the host (any address when NULL) and
   port; 0, or -1 when not initialised, out of slots or the name unknown. */
int tcpsck_set_addr(struct sockaddr_in **slot, const char *host, int port);
/* Binds the socket to the slot's address and listens (backlog 20); 0 or -1. */
int tcpsck_bind_and_listen(int sock, const struct sockaddr_in *slot);
/* Accepts a connection, the peer's address going into the slot; its socket or -1. */
int tcpsck_accept(int sock, struct sockaddr_in *slot);
/* Connects the socket to the slot's address; 0 or -1. */
int tcpsck_connect(int sock, const struct sockaddr_in *slot);
/* Sends all the bytes (a closed peer gives -1, never a signal); the count or -1. */
int tcpsck_send(int sock, const char *bytes, int length);
/* Clears `length` bytes of the buffer and receives at most that many; the
   count, 0 when the peer closed, or -1. */
int tcpsck_recv(int sock, char *buffer, int length);
/* 1 when the socket becomes readable (or closed) within whole seconds; a wait of 0 only polls. */
int tcpsck_data_ready(int sock, int seconds);
/* The same with a wait in milliseconds. */
int tcpsck_data_ready_ms(int sock, int milliseconds);
/* Closes the socket; the system's result. */
int tcpsck_close(int sock);
/* The last socket error code (errno). */
int tcpsck_get_last_error(void);
/* The text of an error code of this host. */
const char *tcpsck_get_error_message(int code);
/* The text of a code in a table: the first equal pair, else "Unknown error". */
const char *tcpsck_lookup_error(const TcpErrorText *table, int code);
/* The machine's host name; 0 or -1. */
int tcpsck_gethostname(char *buffer, int length);
/* The local port of a socket, or -1. */
int tcpsck_get_port(int sock);

#ifdef __cplusplus
}
#endif

#endif
