/* Shifts by as many bits as the operand has, or more. */
unsigned shifts(unsigned u, unsigned char c, unsigned long long w)
{
  unsigned r = u << 31U;
  r = u << 32U;
  r = u >> 40U;
  r = (unsigned)(c << 8U);
  w = w << 63U;
  w = w << 64U;
  return r + (unsigned)w;
}
