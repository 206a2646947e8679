/* The program of the trace cases: calls between two files and within one,
   recursion, a second thread running while main calls, and by its argument
   a long jump out of nested calls ("jump"), an exit inside them ("exit"),
   or a signal handler that calls traced functions while main does
   ("signals"). */
#include "shapes.h"

#include <pthread.h>
#include <signal.h>
#include <string.h>
#include <sys/time.h>

static volatile sig_atomic_t ticks;

static void on_tick(int sig) {
  ticks += twice(sig != 0);
}

/* A timer interrupts main's calls thousands of times. */
static int interrupted_calls(void) {
  struct itimerval every = {{0, 20}, {0, 20}}, stop = {{0, 0}, {0, 0}};
  int i, s = 0;
  on_tick(0); /* the handler's functions have run once before the first signal */
  signal(SIGALRM, on_tick);
  setitimer(ITIMER_REAL, &every, 0);
  for (i = 0; i < 30000; ++i) s += sum_of(i, 1);
  setitimer(ITIMER_REAL, &stop, 0);
  return s == 0 || ticks == 0;
}

static int level(int n) {
  if (n == 0) return twice(1);
  return level(n - 1) + 1;
}

int main(int argc, char **argv) {
  const char *mode = argc > 1 ? argv[1] : "";
  pthread_t thread;
  jmp_buf back;
  int i, s = 0;
  s += fact(4);
  s += sum_of(1, 2);
  s += level(3);
  if (strcmp(mode, "jump") == 0) {
    if (setjmp(back) == 0) dive(&back, 3);
    s += twice(5);
    return s == 0;
  }
  if (strcmp(mode, "exit") == 0) leave_now(2);
  if (strcmp(mode, "signals") == 0) return interrupted_calls();
  if (pthread_create(&thread, 0, worker, 0) != 0) return 2;
  for (i = 0; i < 20; ++i) s += sum_of(2, i);
  pthread_join(thread, 0);
  return s == 0;
}
