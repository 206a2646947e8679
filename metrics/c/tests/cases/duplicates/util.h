/* A header whose function depends on a macro of the unit that includes it. */
static int clamp(int v)
{
#ifdef WIDE
  if (v > 1000 || v < -1000) return 0;
#endif
  return v > 10 ? 10 : v;
}
static int twice(int v) { return 2 * v; }
