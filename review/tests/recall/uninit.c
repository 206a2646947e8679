/* Local variables read before any value is given to them. */
int uninit(int a)
{
  int x;
  int y;
  int z;
  int w;
  int r = x + a;
  y = 2;
  r += y;
  if (a) {
    r += z;
  }
  w = r;
  return r + w;
}
