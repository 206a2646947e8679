// Implicit conversions that lose range or precision.
typedef long LONG;
typedef short SHORT;
typedef double DOUBLE;
typedef float FLOAT;
void narrowing(LONG l, DOUBLE d, unsigned u, int i)
{
  SHORT s = l;
  FLOAT f = d;
  int j = d;
  int k = u;
  FLOAT g = l;
  s += l;
  i = l + 1;
  char c = i;
  (void)s; (void)f; (void)j; (void)k; (void)g; (void)c; (void)i;
}
