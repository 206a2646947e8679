/* Every way out of a function: int, double, structure, void and pointer
   returns, returns of calls, recursion, a function that returns a function
   pointer, a switch that returns, exit() from a nested call and from main;
   globals and block-scope statics for memory profiling. Every function's
   body opens on the line of its name. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

struct point { int x, y; };
typedef unsigned long ulong_t;
typedef int (*unary_fn)(int);

int total;
static char *last_name;
const char *greeting = "hello";

static int twice(int v) { return 2 * v; }
static double half(double v) { return v / 2; }
static double half_of_twice(int v) { return half(twice(v)); }
static struct point make_point(int x) { struct point p; p.x = x; p.y = twice(x); return p; }
static struct point next_point(int x) { return make_point(x + 1); }
static void add(int v) { total += v; }
static void add_twice(int v) { return add(twice(v)); }
static void *grab(size_t n) { return malloc(n); }
static char *copy(const char *s) { return strcpy(grab(strlen(s) + 1), s); }
static ulong_t widen(int v) { return (ulong_t)twice(v); }
static int (*pick(int which))(int) {
  if (which) return twice;
  return 0;
}
static int (*pick_again(int which))(int) { return pick(which); }
static int apply(int v) { return pick_again(1)(v); }
static int fact(int n) {
  if (n <= 1) return 1;
  return n * fact(n - 1);
}
static unary_fn choose(int w) { return w ? pick(w) : 0; }
static int counted(void) {
  static int calls;
  calls++;
  return calls;
}
static void stop_if(int code) {
  if (code > 0) {
    printf("stopping with %d\n", code);
    fflush(stdout);
    exit(code);
  }
}
static int classify(int v) {
  switch (v) {
    case 0: return 10;
    case 1: return fact(3);
    default: break;
  }
  return -1;
}
long sum_to(int n) {
  long s = 0;
  int i;
  for (i = 1; i <= n; i++) {
    static int seen;
    seen = i;
    s += seen;
  }
  return s;
}

int main(int argc, char **argv) {
  int n = argc > 1 ? atoi(argv[1]) : 3;
  struct point p = next_point(n);
  last_name = copy(greeting);
  add_twice(p.y);
  printf("%d %d %s %.2f %lu %d %d %d %d %ld\n", p.x, p.y, last_name, half_of_twice(n), widen(n), apply(n), fact(n),
         choose(1)(n), classify(n % 3), sum_to(n));
  counted();
  free(last_name);
  if (argc > 2) stop_if(atoi(argv[2]));
  if (argc > 3) exit(atoi(argv[3]));
  printf("total %d, %d calls\n", total, counted());
  return twice(0);
}
