int pick(int k)
{
  switch (k) {
  case 1: return 10;
  default: return 0;
  }
}
