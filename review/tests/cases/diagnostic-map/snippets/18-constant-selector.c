int f(void)
{
  switch (3) {
  default: return 0;
  }
}
