/* Runs that end early: exit() from a nested call, abort(), and a normal
   return; the trace must hold what ran before each end. */
#include <stdio.h>
#include <stdlib.h>

static void check(int v)
{
  if (v < 0)
  {
    printf("negative, stopping\n");
    fflush(stdout);
    exit(3);
  }
  if (v == 13)
  {
    printf("unlucky\n");
    fflush(stdout);
    abort();
  }
}

static int twice(int v)
{
  check(v);
  return 2 * v;
}

int main(int argc, char **argv)
{
  int i;
  int sum = 0;
  for (i = 1; i < argc; i++)
    sum += twice(atoi(argv[i]));
  printf("sum %d\n", sum);
  return 0;
}
