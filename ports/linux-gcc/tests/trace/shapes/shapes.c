/* The program of the trace cases: calls between two files and within one,
   recursion, a second thread running while main calls, and by its argument
   a long jump out of nested calls ("jump") or an exit inside them ("exit"). */
#include "shapes.h"

#include <pthread.h>
#include <string.h>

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
  if (pthread_create(&thread, 0, worker, 0) != 0) return 2;
  for (i = 0; i < 20; ++i) s += sum_of(2, i);
  pthread_join(thread, 0);
  return s == 0;
}
