/* Common glibc headers, as gcc -E leaves them. */
#define _GNU_SOURCE
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <math.h>
#include <pthread.h>
#include <assert.h>
#include <ctype.h>
#include <errno.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>
#include <fcntl.h>
#include <setjmp.h>
#include <stdint.h>
#include <inttypes.h>
#include <stdbool.h>
#include <limits.h>
#include <float.h>
#include <wchar.h>
#include <locale.h>
#include <complex.h>
#include <stdatomic.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/socket.h>
#include <netinet/in.h>
#include <arpa/inet.h>
#include <dirent.h>
#include <immintrin.h>

static void *worker(void *arg) {
  return arg;
}

int main(int argc, char **argv) {
  char buffer[64];
  snprintf(buffer, sizeof buffer, "%d %s", argc, argv[0]);
  assert(argc > 0);
  bool alpha = isalpha((unsigned char)buffer[0]);
  double root = sqrt(2.0) + fabs(-1.0) + creal(1.0 + 2.0 * I);
  pthread_t thread;
  pthread_create(&thread, NULL, worker, NULL);
  pthread_join(thread, NULL);
  struct stat info;
  stat(argv[0], &info);
  uint64_t big = UINT64_C(1) << 40;
  printf("%" PRIu64 " %zu\n", big, strlen(buffer));
  atomic_int counter = ATOMIC_VAR_INIT(0);
  atomic_fetch_add(&counter, 1);
  __m128 zero = _mm_setzero_ps();
  (void)zero;
  return alpha + (int)root + (int)(info.st_size & 0) + errno * 0 + (int)isnan(root);
}
