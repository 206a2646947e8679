int f(unsigned u)
{
  return u >= 0;
}
