/* rules: CRC_130_70 CRC_140_40 CRC_140_50 CRC_140_60 CRC_140_70 CRC_140_71 CRC_140_80 CRC_140_81 CRC_140_82 CRC_140_83 CRC_140_90 CRC_140_91 CRC_140_92 CRC_140_100 CRC_150_10 CRC_150_20 CRC_150_30 CRC_150_31 CRC_150_40 CRC_150_50 CRC_160_70 CRC_80_500 CRC_90_10 */
typedef int INT;
typedef _Bool FLAG;
void a(void);
void b(void);
void c(void);
void take(INT *p);
static INT *kept;
void chains(INT x, INT y)
{
  if (x) { a(); } else if (y) { b(); }
  if (x) { a(); } else if (y) { b(); } else { c(); }
  if (x) { a(); } else { if (y) { b(); } }
  if (1) { }
  while (1) { }
  for (;;) { }
  if (x) a(); else b();
  while (x) a();
  do a(); while (x);
  for (; x;) a();
}
void switches(INT k, INT l, FLAG flag)
{
  switch (k) { case 1: a(); case 2: b(); break; default: c(); }
  switch (k) { case 1: case 2: a(); break; }
  switch (k) { default: a(); break; case 1: b(); break; }
  switch (k) { default: a(); }
  switch (k < l) { case 0: break; default: break; }
  switch (flag) { case 0: break; default: break; }
  switch (k) { case 1: { case 2: a(); } break; default: break; }
  switch (k) case 1: a();
}
void jumps(INT c2)
{
  while (c2) { if (c2 > 1) { break; } if (c2 > 2) { break; } }
  switch (c2) { case 1: break; case 2: break; default: break; }
  for (;;) { continue; }
again:
  goto again;
}
INT returns(INT e)
{
  if (e) return 1;
  { return 2; }
  return 0;
}
void pointers(INT *p, const INT *r, INT *s, INT *t, INT *u, INT *w)
{
  INT *local = p;
  *p = 0;
  take(s);
  t = 0;
  (void)r; (void)u; (void)local; (void)w[0];
}
void first_use(void)
{
  INT x, y, z, arr[2];
  y = x;
  z = 1;
  y = z;
  arr[0] = 1;
  (void)y;
  (void)kept;
}
