/* Macro uses of every shape around coverage items: with and without
   arguments, nested, over several lines, expanding to nothing, to a
   statement or to a decision; comments and conditional code around them;
   "@" in literals and comments. */
#include <stdio.h>
#include <string.h>

#define MAX(a, b) ((a) > (b) ? (a) : (b))
#define CHECK(x) if (x) return -1
#define LIMIT 10
#define EMPTY
#define TWICE(s) do { s; s; } while (0)
#define BOTH(a, b) ((a) && (b))
#define FOREACH(i, n) for ((i) = 0; (i) < (n); (i)++)
#define CALL(f, x) f(x)

#if 0
static int dead(int x) { return x; } /* never compiled */
#else
static int alive(int x) { return x + 1; }
#endif

#ifdef NOT_DEFINED
# define EXTRA 1
#endif

static int shapes(int a, int b) /* trailing */
{
  int k = MAX(a, b), i; // max @ here
  CHECK(a > LIMIT);
  EMPTY k += 1;
  if (a && MAX(a,
               b) > 3)
    k = 2;
  TWICE(k++);
  if (BOTH(a > 0, b > 0) || BOTH(a < 0, MAX(b, 0) == 0))
    k += CALL(alive, k);
  /* a block
     comment */
  FOREACH(i, LIMIT) k += i;
  while (k < LIMIT) k++;
  switch (k) {
  case LIMIT:
    k = MAX(MAX(a, b), MAX(k, LIMIT));
    break;
  default:
    break;
  }
  return k;
}

int main(void)
{
  char text[] = "mail@example";
  printf("%d @ %s\n", shapes(1, 2), strchr(text, '@') ? "yes" : "no");
  return 0;
}
