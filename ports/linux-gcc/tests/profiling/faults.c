/* One memory fault a run, chosen by the first argument: the fixtures of
   the memory-profiling runtime, built instrumented (dravocc1 -MEMPRO) and
   plain (for valgrind's memcheck). Each fault sits in a function of its
   own, on a line of its own. */
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

char *held;
static volatile int caught;

static char *make(size_t size) {
  return (char *)malloc(size);
}

static void double_free(void) {
  char *p = make(24);
  free(p);
  free(p);
}

static void interior_free(void) {
  char *p = make(32);
  free(p + 8);
  free(p);
}

static void stack_free(void) {
  char local[16];
  free(local);
}

static void write_past_end(void) {
  char *p = make(10);
  p[10] = 'x';
  free(p);
}

static void write_after_free(void) {
  char *p = make(20);
  free(p);
  p[4] = 'y';
}

static void lost_block(void) {
  char *p = make(48);
  p[0] = 0;
}

static void interior_pointer(void) {
  held = make(64) + 16;
}

static void open_descriptor(void) {
  int fd = open("/dev/null", O_RDONLY);
  (void)fd;
}

static void on_signal(int sig) {
  caught = sig;
}

static void handled_signal(void) {
  signal(SIGUSR1, on_signal);
  raise(SIGUSR1);
}

static void crash(void) {
  /* Through a pointer, so that the call stays a call. */
  void *(*volatile set)(void *, int, size_t) = memset;
  set((void *)(uintptr_t)8, 0, 4);
}

static void failed_allocation(void) {
  char *p = make((size_t)1 << 62);
  if (p) free(p);
}

static void *churn(void *arg) {
  int i;
  for (i = 0; i < 20000; ++i) free(make((size_t)(i % 64) + 1));
  return arg ? make(8) : 0;
}

static void two_threads(void) {
  pthread_t a, b;
  void *kept;
  pthread_create(&a, 0, churn, 0);
  pthread_create(&b, 0, churn, &a);
  pthread_join(a, 0);
  pthread_join(b, &kept);
  kept = 0;
}

int main(int argc, char **argv) {
  static const struct {
    const char *name;
    void (*run)(void);
  } faults[] = {
    {"double-free", double_free},         {"interior-free", interior_free},
    {"stack-free", stack_free},           {"write-past-end", write_past_end},
    {"write-after-free", write_after_free}, {"lost-block", lost_block},
    {"interior-pointer", interior_pointer}, {"open-descriptor", open_descriptor},
    {"handled-signal", handled_signal},   {"crash", crash},
    {"failed-allocation", failed_allocation}, {"two-threads", two_threads},
  };
  size_t i;
  for (i = 0; argc > 1 && i < sizeof faults / sizeof faults[0]; ++i) {
    if (strcmp(argv[1], faults[i].name) == 0) {
      faults[i].run();
      return 0;
    }
  }
  fprintf(stderr, "faults: unknown fault\n");
  return 2;
}
