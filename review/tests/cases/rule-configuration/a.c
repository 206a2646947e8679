#include <stdio.h>
#include <stdlib.h>
int f(int x)
{
  x + LIMIT;
  puts("x");
  abort();
  return x;
}
