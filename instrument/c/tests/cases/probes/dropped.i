# 1 "a.c"
int f(int x)
{
  switch (x)
  {
  case 1:
    if (x)
      break;
    __attribute__((fallthrough));
  case 2:
    if (x > 1)
      return 0;
    __extension__ x = 3;
  }
  return x;
}
