int f(void)
{
  return;
}
