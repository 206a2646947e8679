int VE;
int f(int a)
{
#ifdef TWO
  if (a) return 2; /* @ */
#endif
  return a;
}
