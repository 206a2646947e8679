/* Long jumps out of nested calls: the records of the functions jumped over
   are abandoned, those of the others balance. */
#include <setjmp.h>
#include <stdio.h>
#include <stdlib.h>

static jmp_buf env;
static int deepest;

static void dive(int n) {
  deepest = n;
  if (n == 0) longjmp(env, 1);
  dive(n - 1);
}

static int attempt(int n) {
  if (setjmp(env)) return -1;
  if (n >= 0) dive(n);
  return 0;
}

int main(int argc, char **argv) {
  int i;
  for (i = 1; i < argc; i++) printf("%d: %d (%d)\n", atoi(argv[i]), attempt(atoi(argv[i])), deepest);
  return 0;
}
