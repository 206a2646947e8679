/* Halstead counts n1 10, n2 5, N1 30, N2 20. */
int f(int a, int b)
{
  int c = a + b * 1;
  c = c + a;
  c = c * b;
  c = ((c - 1));
  c = (((a)));
  return c - a;
}
