/* Bitwise operators and shifts on signed and unsigned operands. */
unsigned bitwise(int i, unsigned u, unsigned char c, short s)
{
  unsigned r = 0U;
  r = (unsigned)(i & 3);
  r = u | (unsigned)i;
  r = u ^ 1U;
  r = (unsigned)(i << 2);
  r = u >> 1U;
  r = (unsigned)(~i);
  r = (unsigned)(c & 0x0F);
  r = (unsigned)(s | 1);
  r = u & (unsigned)(s >> 1);
  return r;
}
