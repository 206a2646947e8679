struct pair { int a, b; };
typedef struct pair pair_t;
int helper(int v);
void leave(int code);
void *alloc(unsigned n);
int total;
static int used_once;
#pragma dravo return_type "pinned"="long"

int add(int a, int b) { return a + b; }
double scaled(double x) { return x * helper(2); }
pair_t make(int a) { pair_t p; p.a = p.b = a; return p; }
pair_t remake(int a) { return make(helper(a)); }
void log_it(int v) { total += v; }
void log_twice(int v) { return log_it(helper(v)); }
void *get(unsigned n) { return alloc(n); }
void const *get_const(unsigned n) { return alloc(n); }
char *as_text(unsigned n) { return (char *)alloc(n); }
const char *name_of(int v) { return v ? "one" : 0; }
int (*chooser(void))(int) { return helper; }
int (*chooser_of(int v))(int) { return v ? chooser() : 0; }
long pinned(int v) { return helper(v); }
int count(void) {
  static int calls;
  int local = 0;
  calls++;
  {
    static int inner;
    int x = inner;
  }
  return calls + local;
}
int from_header(int v) {
  int r = v;
#include "part.h"
  return r;
}
void bye(int code) {
  if (code)
    leave(code);
  log_it(code);
}
int main(void) {
  used_once = add(1, 2);
  return add(used_once, helper(0));
}
