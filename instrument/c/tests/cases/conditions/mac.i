# 1 "mac.c"

int m(int x, int y)
{
  if (((x) > (y) ? (x) : (y)) > 2 && x)
    return 1;
  return 0;
}
