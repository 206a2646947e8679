/* The fixture of the performance-profiling runtime: recursion (fib), mutual
   recursion (even, odd), a leaf that loops (spin) and calls from several
   places, scaled by the first argument. Built instrumented (dravocc1
   -PERFPRO) and plain (for valgrind's callgrind). */
#include <stdlib.h>

static volatile unsigned long sink;

static void spin(unsigned long n) {
  unsigned long i;
  for (i = 0; i < n; ++i) sink += i;
}

static unsigned long fib(int n) {
  return n < 2 ? (unsigned long)n : fib(n - 1) + fib(n - 2);
}

static int odd(int n);

static int even(int n) {
  if (n == 0) return 1;
  spin(10);
  return odd(n - 1);
}

static int odd(int n) {
  if (n == 0) return 0;
  return even(n - 1);
}

int main(int argc, char **argv) {
  int scale = argc > 1 ? atoi(argv[1]) : 1, i;
  for (i = 0; i < 10 * scale; ++i) spin(20000);
  sink += fib(15 + (scale > 1 ? 8 : 0));
  for (i = 0; i < 50; ++i) sink += (unsigned long)even(i);
  return 0;
}
