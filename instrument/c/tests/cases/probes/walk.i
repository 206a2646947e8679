# 1 "w.c"
int g(int);
void exit(int);
int walk(int x, int *p)
{
  int k = 0;
  if (x)
    k = 1;
  else
    k = 2;
  if (x > 1)
    if (x > 2)
      k = 3;
  switch (x)
    case 1: k = 4;
  switch (x) {
  case 2:
  case 3:
    k = 5;
    break;
  default:
    return k;
  }
  while (x--)
    g(x);
  do {
    k++;
  } while (k < 3);
  for (;;) {
    if (k > 10)
      break;
    k += 2;
  }
  if (k > 20)
    return k ? k : 1;
  int unset;
  char name[] = "n";
  int later = g(k);
  k += later + name[0];
  k = k ?: 2;
  (*(p ? g : g))(k);
  return k;
  k = 9;
}
void stop(int code)
{
  if (code)
    exit(code);
}
int main(void)
{
  return walk(1, 0);
}
