int v;
int f(void)
{
  int v = 0;
  return v;
}
