int g(int);
int f(int a, int b, int c, int *p)
{
  int k = 0;
  if (a > 0)
    k = 1;
  while (p ? *p : b) break;
  for (;;) { if (a && b) break; }
  switch (c) {
  case 1:
  case 2:
    k = g(a || b);
    break;
  }
  switch (k) {
  case 3: k = 4; break;
  default: k = 5;
  }
  if (!(a || b)) k = 6;
  k = a && b;
  k = (a && !b) || c;
  return k;
}
