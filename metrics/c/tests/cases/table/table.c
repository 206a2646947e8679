/* One function a row of the table: VG, Statements, NestedLevel. */
int empty_body(void) { }                                    /* 1 0 0 */

int and_condition(int a, int b)                             /* 3 3 2 */
{
  if (a > 0 && b > 0)
    return 1;
  return 0;
}

int switch_default(int k)                                   /* 5 11 2 */
{
  switch (k) {
  case 1: k++; break;
  case 2:
  case 3: k--; break;
  default: k = 0;
  }
  return k;
}

int conditional(int a)                                      /* 2 2 2 */
{
  int r;
  r = a > 0 ? a : -a;
  return r;
}

int nested_conditional(int a, int b)                        /* 4 1 3 */
{
  return a ? (b ? 1 : 2) : (a || b);
}

int loops(int n)                                            /* 5 7 4 */
{
  int s = 0, i, j;
  for (i = 0; i < n; i++)
    for (j = 0; j < i; j++)
      while (s < 100) s += j;
  do s--; while (s > 50);
  return s;
}

int else_if(int v)                                          /* 3 5 3 */
{
  if (v < 0) return -1;
  else if (v > 0) return 1;
  return 0;
}

int jumps(int v)                                            /* 2 5 2 */
{
again:
  if (v-- > 0) goto again;
  ;
  return v;
}
