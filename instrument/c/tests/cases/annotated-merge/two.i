# 1 "merge.c"
int VE;
int f(int a)
{

  if (a) return 2;

  return a;
}
