/* The link between a virtual tester built with DVS_DYNFLW and the
   system-test agent dvsagtd of its host: boot and end on the agent's tester
   port, the live sequence diagram as TSF_ lines, rendezvous on the agent's
   rendezvous port, inter-tester messages. The agent that started the tester
   gives it the ports and the token to present in DVS_PORT_TSTAGT,
   DVS_PORT_RDV and DVS_AGT_TOKEN. Link this file in place of a stand-in. */
#define _POSIX_C_SOURCE 200809L
#include "dvsagent.h"

#include <arpa/inet.h>
#include <errno.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

/* How long the tester waits for the supervisor's answer to a report (ms). */
#define AGTLK_ANSWER_MS 30000

static char g_name[512];     /* the tester's name as booted, in double quotes */
static char g_inbox[65536];  /* bytes received and not yet taken */
static size_t g_inbox_used;
static int g_broken;         /* the agent is gone: reports stop */

static long long now_ms(void)
{
  struct timeval tv;
  gettimeofday(&tv, NULL);
  return (long long)tv.tv_sec * 1000 + tv.tv_usec / 1000;
}

static int send_all(int fd, const char *data, size_t size)
{
  while (size > 0) {
    ssize_t n = send(fd, data, size, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      return -1;
    data += n;
    size -= (size_t)n;
  }
  return 0;
}

static int send_line(int fd, const char *text)
{
  if (send_all(fd, text, strlen(text)) != 0 || send_all(fd, "\r\n", 2) != 0)
    return -1;
  return 0;
}

/* Receives more into the inbox within `wait_ms` (negative: no limit):
   1 when bytes came, 0 on time-out, -1 when the connection is gone. */
static int receive_more(int fd, int wait_ms)
{
  struct pollfd p;
  ssize_t n;
  int r;
  if (g_inbox_used >= sizeof g_inbox)
    return -1;
  p.fd = fd;
  p.events = POLLIN;
  p.revents = 0;
  do
    r = poll(&p, 1, wait_ms);
  while (r < 0 && errno == EINTR);
  if (r == 0)
    return 0;
  if (r < 0)
    return -1;
  do
    n = recv(fd, g_inbox + g_inbox_used, sizeof g_inbox - g_inbox_used, 0);
  while (n < 0 && errno == EINTR);
  if (n <= 0)
    return -1;
  g_inbox_used += (size_t)n;
  return 1;
}

static void take(size_t count)
{
  memmove(g_inbox, g_inbox + count, g_inbox_used - count);
  g_inbox_used -= count;
}

/* Length of the first line in the inbox (to its CR LF), or -1. */
static long first_line(void)
{
  size_t i;
  for (i = 0; i + 1 < g_inbox_used; i++)
    if (g_inbox[i] == '\r' && g_inbox[i + 1] == '\n')
      return (long)i;
  return -1;
}

/* Messages of other testers that came while an answer was awaited. */
static char g_mail[65536];
static size_t g_mail_used;

/* Waits for the supervisor's "Ok" or "Ko": 0 for Ok, 1 for Ko, -1 when
   nothing came in time or the agent is gone (reports then stop). */
static int wait_answer(int fd)
{
  long long deadline = now_ms() + AGTLK_ANSWER_MS;
  for (;;) {
    long line, left;
    if (g_inbox_used >= 2 && (memcmp(g_inbox, "Ok", 2) == 0 || memcmp(g_inbox, "Ko", 2) == 0)) {
      int ko = g_inbox[0] == 'K';
      take(2);
      return ko;
    }
    line = first_line();
    if (line >= 0) {
      /* A message of another tester came first: it waits for INTERRECV. */
      if (g_mail_used + (size_t)line + 2 <= sizeof g_mail) {
        memcpy(g_mail + g_mail_used, g_inbox, (size_t)line + 2);
        g_mail_used += (size_t)line + 2;
      }
      take((size_t)line + 2);
      continue;
    }
    left = (long)(deadline - now_ms());
    if (left <= 0 || receive_more(fd, (int)left) <= 0)
      break;
  }
  g_broken = 1;
  return -1;
}

/* Waits for one line (TOUT or ISND) within `wait_ms` (negative: no limit):
   its length, or -1 on time-out or loss. */
static long wait_line(int fd, int wait_ms, char *line, size_t size)
{
  long long deadline = now_ms() + wait_ms;
  for (;;) {
    const char *from = g_mail_used ? g_mail : g_inbox;
    size_t used = g_mail_used ? g_mail_used : g_inbox_used;
    size_t i;
    for (i = 0; i + 1 < used; i++)
      if (from[i] == '\r' && from[i + 1] == '\n') {
        size_t keep = i < size - 1 ? i : size - 1;
        memcpy(line, from, keep);
        line[keep] = 0;
        if (g_mail_used) {
          memmove(g_mail, g_mail + i + 2, g_mail_used - i - 2);
          g_mail_used -= i + 2;
        } else {
          take(i + 2);
        }
        return (long)keep;
      }
    {
      long long left = wait_ms < 0 ? -1 : deadline - now_ms();
      if (wait_ms >= 0 && left <= 0)
        return -1;
      if (receive_more(fd, (int)left) <= 0)
        return -1;
    }
  }
}

static int env_port(const char *name)
{
  const char *v = getenv(name);
  long port;
  char *end;
  if (!v || !*v)
    return -1;
  port = strtol(v, &end, 10);
  return *end || port <= 0 || port > 65535 ? -1 : (int)port;
}

/* Connects to the agent's port named by `variable` on loopback and
   presents the token; -1 when there is no agent. */
static int connect_agent(const char *variable)
{
  const char *token = getenv("DVS_AGT_TOKEN");
  struct sockaddr_in a;
  int fd, one = 1;
  int port = env_port(variable);
  if (port < 0 || !token || !*token)
    return -1;
  memset(&a, 0, sizeof a);
  a.sin_family = AF_INET;
  a.sin_port = htons((unsigned short)port);
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0)
    return -1;
  if (connect(fd, (struct sockaddr *)&a, sizeof a) != 0 || send_line(fd, token) != 0) {
    close(fd);
    return -1;
  }
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  return fd;
}

/* Whether a text may travel inside one line to the agent. */
static int one_line_text(const char *text)
{
  for (; *text; text++)
    if ((unsigned char)*text < 0x20 || *text == 0x7f)
      return 0;
  return 1;
}

int priv_boot_tagtlk(int *socket_out, const char *instance, const char *naming, int *timeout, int *activated)
{
  char line[64];
  int fd;
  (void)instance;
  *activated = 0;
  if (!naming || strlen(naming) >= sizeof g_name || !one_line_text(naming)) {
    fprintf(stderr, "dvsagtlk: the tester's name cannot be sent to the agent\n");
    return 1;
  }
  fd = connect_agent("DVS_PORT_TSTAGT");
  if (fd < 0) {
    fprintf(stderr, "dvsagtlk: no system-test agent (DVS_PORT_TSTAGT, DVS_AGT_TOKEN)\n");
    return 1;
  }
  strcpy(g_name, naming);
  g_inbox_used = 0;
  g_mail_used = 0;
  g_broken = 0;
  if (send_line(fd, naming) != 0 || wait_answer(fd) != 0) {
    fprintf(stderr, "dvsagtlk: the supervisor refused the tester %s\n", naming);
    close(fd);
    return 1;
  }
  *timeout = 300000;
  if (send_line(fd, "TIMEOUTRQST") == 0 && wait_line(fd, AGTLK_ANSWER_MS, line, sizeof line) > 0)
    *timeout = atoi(line) * 1000;
  *socket_out = fd;
  *activated = 1;
  return 0;
}

void priv_close_tagtlk(int *socket_in)
{
  if (*socket_in > 0)
    close(*socket_in);
  *socket_in = 0;
}

int dvs_agent_rendezvous(int socket_in, const char *name)
{
  char answer[2];
  size_t got = 0;
  int fd;
  (void)socket_in;
  if (!name || !*name || !one_line_text(name))
    return 1;
  fd = connect_agent("DVS_PORT_RDV");
  if (fd < 0 || send_line(fd, name) != 0) {
    if (fd >= 0)
      close(fd);
    return 1;
  }
  /* The supervisor answers when every member came or the rendezvous timed out. */
  while (got < 2) {
    ssize_t n = recv(fd, answer + got, 2 - got, 0);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      break;
    got += (size_t)n;
  }
  close(fd);
  return !(got == 2 && memcmp(answer, "Ok", 2) == 0);
}

/* Appends `text` as a quoted field: \ and " get a backslash. */
static void quoted(char *out, size_t size, const char *text)
{
  size_t n = strlen(out);
  if (n + 1 < size)
    out[n++] = '"';
  for (; *text && n + 3 < size; text++) {
    if (*text == '"' || *text == '\\')
      out[n++] = '\\';
    out[n++] = *text;
  }
  if (n + 1 < size)
    out[n++] = '"';
  out[n] = 0;
}

int dvs_agent_intersend(int socket_in, const char *value, const char *destination)
{
  char line[8192];
  if (g_broken || !one_line_text(value) || !one_line_text(destination))
    return 1;
  strcpy(line, "INTERSEND ");
  quoted(line, sizeof line, value);
  strcat(line, ",");
  quoted(line, sizeof line, destination);
  if (send_line(socket_in, line) != 0)
    return 1;
  return wait_answer(socket_in) != 0;
}

int dvs_agent_interrecv(int socket_in, int timeout, char *buffer, int size, char **sender, char **info)
{
  char line[8192];
  char *mark, *last = NULL;
  size_t message, from;
  if (g_broken || size <= 2)
    return 1;
  if (wait_line(socket_in, timeout, line, sizeof line) < 0)
    return 1;
  /* The message, three double quotes, the sender's name (which holds none). */
  for (mark = strstr(line, "\"\"\""); mark; mark = strstr(mark + 1, "\"\"\""))
    last = mark;
  if (!last)
    return 1;
  message = (size_t)(last - line);
  from = strlen(last + 3);
  if (message + from + 2 > (size_t)size)
    return 1;
  memcpy(buffer, last + 3, from + 1);
  memcpy(buffer + from + 1, line, message);
  buffer[from + 1 + message] = 0;
  *sender = buffer;
  *info = buffer + from + 1;
  return 0;
}

/* Splits a runtime line into its words; quoted words keep their quotes. */
static int split_words(char *text, char **words, int most)
{
  int n = 0;
  while (*text && n < most) {
    while (*text == ' ')
      text++;
    if (!*text)
      break;
    words[n++] = text;
    if (*text == '"') {
      text++;
      while (*text && !(*text == '"' && (text[1] == ' ' || !text[1])))
        text++;
      if (*text)
        text++;
    } else {
      while (*text && *text != ' ')
        text++;
    }
    if (*text)
      *text++ = 0;
  }
  return n;
}

/* The sequence-diagram line of the runtime as the supervisor reads it. */
void dvs_agent_trace(int socket_in, const char *text)
{
  char copy[4096], line[4608], bare[512];
  char *w[8];
  const char *quoted_word = "";
  int n, i, numbers = 0;
  const char *num[6];
  if (g_broken || !text || strlen(text) >= sizeof copy || !one_line_text(text))
    return;
  if (strcmp(text, "END") == 0) {
    snprintf(line, sizeof line, "End_of %s", g_name);
    if (send_line(socket_in, line) == 0)
      wait_answer(socket_in); /* the agent may close instead */
    g_broken = 1;
    return;
  }
  strcpy(copy, text);
  n = split_words(copy, w, 8);
  if (n == 0)
    return;
  /* The name without its quotes, as the supervisor registered it. */
  snprintf(bare, sizeof bare, "%.*s", (int)(strlen(g_name) > 2 ? strlen(g_name) - 2 : 0), g_name + 1);
  for (i = 1; i < n; i++) {
    if (w[i][0] == '"')
      quoted_word = w[i];
    else if (numbers < 6)
      num[numbers++] = w[i];
  }
  for (i = numbers; i < 6; i++)
    num[i] = "0";
  if (strcmp(w[0], "NOTIFY") == 0)
    snprintf(line, sizeof line, "TSF_notify %s %s %s", num[0], num[1], num[2]);
  else if (strcmp(w[0], "DECLARE") == 0)
    snprintf(line, sizeof line, "TSF_declare_ni %s 0 %s", bare, num[0]);
  else if (strcmp(w[0], "BLOCK") == 0)
    snprintf(line, sizeof line, "TSF_inittermexcept %s %s %s %s %s", bare, num[0], num[1], num[2], num[3]);
  else if (strcmp(w[0], "RDV") == 0)
    snprintf(line, sizeof line, "TSF_synchro %s %s %s %s", bare, num[0], num[1], num[2]);
  else if (strcmp(w[0], "SEND") == 0)
    snprintf(line, sizeof line, "TSF_send %s %s %s", bare, num[0], num[1]);
  else if (strcmp(w[0], "WAITTIL") == 0)
    snprintf(line, sizeof line, "TSF_begin_waittil %s %s %s", bare, num[0], num[1]);
  else if (strcmp(w[0], "EVENT") == 0)
    snprintf(line, sizeof line, "TSF_waittil %s %s %s %s", quoted_word[0] ? quoted_word : "\"\"", bare, num[0], num[1]);
  else if (strcmp(w[0], "ENDWAITTIL") == 0)
    snprintf(line, sizeof line, "TSF_end_waittil %s %s %s %s", bare, num[0], num[1], num[2]);
  else if (strcmp(w[0], "INTERSEND") == 0)
    snprintf(line, sizeof line, "TSF_intersend %s %s %s %s", bare, num[0], num[1], quoted_word);
  else if (strcmp(w[0], "INTERRECV") == 0) {
    /* The runtime gives the message, then the sender, both quoted. */
    const char *message = "\"\"", *sender = "\"\"";
    int q = 0;
    for (i = 1; i < n; i++)
      if (w[i][0] == '"') {
        if (q++ == 0)
          message = w[i];
        else
          sender = w[i];
      }
    snprintf(line, sizeof line, "TSF_interrecv %s %s %s %.*s %s", bare, num[0], num[1],
             (int)(strlen(sender) > 2 ? strlen(sender) - 2 : 0), sender + 1, message);
  } else
    return;
  /* A rejected report is the supervisor's business; a lost agent stops the diagram. */
  if (send_line(socket_in, line) != 0)
    g_broken = 1;
  else
    wait_answer(socket_in);
}
