/* A stand-in for the system-test agent of a host, linked into testers built
   with DVS_DYNFLW: every rendezvous is reached, an inter-tester message
   comes back to its sender, and the live sequence diagram lines go to the
   file agent.log. */
#include "dvsagent.h"

#include <stdio.h>
#include <string.h>

static char g_message[256];
static FILE *g_log;

int priv_boot_tagtlk(int *socket, const char *instance, const char *naming, int *timeout, int *activated)
{
  g_log = fopen("agent.log", "w");
  if (!g_log)
    return 1;
  fprintf(g_log, "BOOT %s %s\n", instance, naming);
  *socket = 3;
  *timeout = 1000;
  *activated = 1;
  return 0;
}

void priv_close_tagtlk(int *socket)
{
  *socket = 0;
  if (g_log)
    fclose(g_log);
  g_log = NULL;
}

int dvs_agent_rendezvous(int socket, const char *name)
{
  (void)socket;
  fprintf(g_log, "RENDEZVOUS %s\n", name);
  return 0;
}

int dvs_agent_intersend(int socket, const char *value, const char *destination)
{
  (void)socket;
  fprintf(g_log, "INTERSEND %s %s\n", value, destination);
  snprintf(g_message, sizeof g_message, "%s", value);
  return 0;
}

int dvs_agent_interrecv(int socket, int timeout, char *buffer, int size, char **sender, char **info)
{
  const char *from = "stub";
  (void)socket, (void)timeout;
  if (size < (int)(strlen(from) + strlen(g_message) + 2))
    return 1;
  strcpy(buffer, from);
  strcpy(buffer + strlen(from) + 1, g_message);
  *sender = buffer;
  *info = buffer + strlen(from) + 1;
  return 0;
}

void dvs_agent_trace(int socket, const char *text)
{
  (void)socket;
  fprintf(g_log, "%s\n", text);
}
