# 1 "a.c"
int main(void)
{
  return 0;
}
