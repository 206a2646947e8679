# 1 "e.c"
int f(int x)
{
  switch (x)
  {
  default:
    x++;
    while (x > 10)
      x--;
    if (x == 3)
      break;
    return x;
  }
}
