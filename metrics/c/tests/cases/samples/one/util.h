/* A header with a function of its own. */
static int limit(int v)
{
#ifdef WIDE
  if (v > 1000 && v < 2000) return 1000;
#endif
  return v;
}
int clamp(int v, int low, int high);
