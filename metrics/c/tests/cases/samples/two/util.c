/* Helpers of the second component: the same file name, other functions. */
int count_bits(unsigned v)
{
  int n = 0;
  while (v) {
    n += v & 1;
    v >>= 1;
  }
  return n;
}

int classify(int c)
{
  switch (c) {
  case ' ': case '\t': return 0;
  case '\n': return 1;
  default: return c >= '0' && c <= '9' ? 2 : 3;
  }
}
