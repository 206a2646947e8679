/* The module under test of the C compiler's cases. */
#include "calc.h"

#include <stdio.h>

int add(int a, int b) { return a + b; }
long scale(long value, int factor) { return value * factor; }
double ratio(int a, int b) { return b == 0 ? 0.0 : (double)a / b; }
char grade(int score) { return score >= 50 ? 'P' : 'F'; }
void label(char *out, int n) { sprintf(out, "item%d", n); }

const int *find(const int *values, int count, int wanted)
{
  int i;
  for (i = 0; i < count; ++i)
    if (values[i] == wanted)
      return &values[i];
  return 0;
}
