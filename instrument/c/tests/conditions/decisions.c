/* Decisions of many shapes, driven by the numbers on the command line: every
   condition is free of side effects that a forced evaluation would repeat,
   so the program behaves the same under every -COND form. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define IN_RANGE(x, lo, hi) ((x) >= (lo) && (x) <= (hi))
#define EITHER(a, b) ((a) || (b))

struct point {
  int x, y;
};

static int positive(int v)
{
  return v > 0;
}

static int classify(int a, int b, int c)
{
  int k = 0;
  if (a > 0 && b > 0)
    k += 1;
  else if (a < 0 || (b < 0 && c != 0))
    k += 2;
  if (!(a == b || b == c))
    k += 4;
  if (IN_RANGE(a, -3, 3) && !EITHER(b > 10, c > 10))
    k += 8;
  k += (a & 1) && (b & 1) ? 16 : 0;
  k += positive(a && b) && positive(c || a) ? 32 : 0;
  return k;
}

static int loops(int n, int m)
{
  int i = 0, j = 0, total = 0;
  while (i < n && (total < 50 || i % 2 == 0)) {
    total += i;
    i++;
  }
  for (j = 0; j < m && !(j > 3 && total > 20); j++)
    total -= j;
  do {
    total++;
  } while (total < 0 && (n > 2 || m > 2));
  while (n > 0 ? total > 5 : total < -5) total /= 2;
  return total;
}

static const char *word(int v)
{
  switch (v) {
  case 0:
    return "zero";
  case 1:
  case 2:
    return "small";
  case 3:
    if (v == 3 && v != 4) return "three";
    break;
  default:
    return "other";
  }
  return "unreached";
}

static int bits(int v)
{
  int n = 0;
  switch (v & 3)
    case 1: n = 1;
  switch (v & 12) {
  case 4: n += 4; break;
  case 8: n += 8; break;
  }
  return n;
}

static int points(const struct point *p, const struct point *q, double ratio)
{
  int inside = p != NULL && q != NULL && p->x < q->x && p->y < q->y;
  if (ratio && (ratio > 0.5 || ratio < -0.5))
    inside += 2;
  return inside;
}

static int many(int v)
{
  /* Twelve basic conditions. */
  return (v & 1) && (v & 2 || v & 4) && !(v & 8) && (v & 16 || v & 32 || v & 64)
         && (v & 128 || !(v & 256)) && (v & 512 || v & 1024) && !(v & 2048);
}

int main(int argc, char **argv)
{
  int i;
  for (i = 1; i < argc; i++) {
    int v = atoi(argv[i]);
    struct point p = {v, v % 5}, q = {v + 2, 2};
    printf("%d: %d %d %s %d %d %d %d\n", v, classify(v, v - 2, v % 3), loops(v, v % 7), word(v), bits(v),
           points(&p, &q, v / 4.0), points(&q, &p, 0.0), many(v * 21 + 1));
  }
  return argc > 1 && strcmp(argv[1], "0") == 0;
}
