/* Calls of the trace cases in a second source file: recursion inside a
   returned expression, a return whose expression calls two functions, a
   thread's body, and calls that leave by a long jump or by exit. */
#include "shapes.h"

#include <stdlib.h>

int twice(int x) {
  return x * 2;
}

int fact(int n) {
  return n <= 1 ? 1 : n * fact(n - 1);
}

int sum_of(int a, int b) {
  return twice(a) + twice(b);
}

void *worker(void *arg) {
  long s = 0;
  int i;
  (void)arg;
  for (i = 0; i < 20; ++i) s += sum_of(i, 1);
  return (void *)s;
}

void dive(jmp_buf *back, int depth) {
  if (depth == 0) longjmp(*back, 1);
  dive(back, depth - 1);
  twice(depth);
}

void leave_now(int depth) {
  if (depth == 0) exit(0);
  leave_now(depth - 1);
}
