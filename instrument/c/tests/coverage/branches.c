/* Decisions of every kind, driven by the arguments: each block's first
   statement has a line of its own, so that gcov's line counts tell which
   blocks ran. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

struct pair
{
  int low;
  int high;
};

static int sign(int x)
{
  if (x < 0)
    return -1;
  if (x == 0)
    return 0;
  return 1;
}

static const char *kind(int x)
{
  switch (x % 5)
  {
  case 0:
    return "zero";
  case 1:
  case -1:
    x = x * 3;
    break;
  case 2:
    x = x + 1;
    /* falls through */
  case 3:
    if (x > 100)
      return "big";
    x--;
    break;
  default:
    return "other";
  }
  if (x & 1)
    return "odd";
  return "even";
}

static struct pair order(int a, int b)
{
  struct pair p;
  if (a < b)
  {
    p.low = a;
    p.high = b;
  }
  else
  {
    p.low = b;
    p.high = a;
  }
  return p;
}

static int depth(const char *s)
{
  int level = 0, deepest = 0;
  for (; *s; s++)
  {
    if (*s == '(')
    {
      level++;
      if (level > deepest)
        deepest = level;
    }
    else if (*s == ')')
    {
      if (level == 0)
        goto unbalanced;
      level--;
    }
  }
  if (level != 0)
    goto unbalanced;
  return deepest;
unbalanced:
  return -1;
}

static int classify(int (*f)(int), int v)
{
  int r = f(v);
  return r > 0 ? 1 : r < 0 ? -1 : 0;
}

int main(int argc, char **argv)
{
  int i;
  int total = 0;
  if (argc < 2)
  {
    printf("no arguments\n");
    return 2;
  }
  for (i = 1; i < argc; i++)
  {
    const char *arg = argv[i];
    if (strchr(arg, '(') || strchr(arg, ')'))
    {
      printf("%s depth %d\n", arg, depth(arg));
      continue;
    }
    int v = atoi(arg);
    struct pair p = order(v, total);
    printf("%d %s sign %d pair %d..%d\n", v, kind(v), classify(sign, v), p.low, p.high);
    total += v;
    if (total > 1000)
      break;
  }
  return total % 7;
}
