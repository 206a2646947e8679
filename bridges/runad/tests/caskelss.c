/* A stand-in for the host's script-services library: every call is written
 * to standard output, so a test sees what the adapter asked of the host.
 * CASKELSS_CONNECT is VoxConnect's answer (0 by default); CASKELSS_LOG_DIR
 * is VoxGetPath(2)'s (none when unset). */
#include <stdio.h>
#include <stdlib.h>

int VoxConnect(const char* connection, short value16, int value32) {
  const char* answer = getenv("CASKELSS_CONNECT");
  printf("caskelss: VoxConnect(%s, %d, %d)\n", connection ? connection : "(null)", value16, value32);
  fflush(stdout);
  return answer ? atoi(answer) : 0;
}

int VoxLogEvent(const char* event, int result, const char* description, int pairs, const char* const* nameValues) {
  printf("caskelss: VoxLogEvent(%s, %d)\n", event, result);
  for (const char* p = description; p && *p;) {
    const char* end = p;
    while (*end && *end != '\n') ++end;
    printf("caskelss:   | %.*s\n", (int)(end - p), p);
    p = *end ? end + 1 : end;
  }
  for (int i = 0; i < pairs; ++i) printf("caskelss:   %s = %s\n", nameValues[2 * i], nameValues[2 * i + 1]);
  fflush(stdout);
  return 0;
}

const char* VoxGetPath(int index) {
  const char* dir = index == 2 ? getenv("CASKELSS_LOG_DIR") : NULL;
  printf("caskelss: VoxGetPath(%d)\n", index);
  fflush(stdout);
  return dir;
}
