#define N 4
#define C(x) ((x) > 0)
int f(int a, int b)
{
  if (a >= N || b) return 1;
  if (C(a) && b) return 2;
  if (b && a >= N) return 3;
  return 0;
}
