#define MAX(a, b) ((a) > (b) ? (a) : (b))
int m(int x, int y)
{
  if (MAX(x, y) > 2 && x) /* @ */
    return 1;
  return 0;
}
