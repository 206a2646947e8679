# 1 "merge.c"
int VE;
int f(int a)
{



  return a;
}
