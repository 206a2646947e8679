/* rules: CRC_120_30 CRC_120_40 CRC_120_41 CRC_120_70 CRC_120_80 CRC_120_90 CRC_120_100 CRC_120_130 CRC_120_510 CRC_120_520 CRC_130_10 CRC_130_11 CRC_130_30 CRC_150_100 CRC_160_90 CRC_170_40 CRC_100_11 CRC_100_60 CRC_140_20 CRC_160_100 CRC_80_11 */
typedef unsigned int UINT;
typedef unsigned char UCHAR;
typedef int INT;
INT f(void);
void g(INT v);
void expressions(INT a, INT b, INT c, INT i, INT j, INT n, INT k, INT x, UINT u, UCHAR uc,
                 UCHAR mask, double d, INT *p, INT *q, void (*fp)(INT))
{
  if (x = f()) { }
  if (a && (b = c)) { }
  x = c ? f() : 0;
  n = sizeof(i++);
  switch (k++) { default: break; }
  while ((c = f()) != 0) { }
  if (a || b++) { }
  if (a || f()) { }
  x = a ? b : c;
  x = a ?: c;
  for (i = 0, j = 0; i < n; i++) { }
  for (;; i + 1) { break; }
  x = uc << 8;
  x = uc << 7;
  x = u << -1;
  x = ~uc;
  x = uc & mask;
  x = d == 0.0;
  p++;
  p += 2;
  x = p - q;
  x = p[i];
  fp = g;
  fp = &g;
  f();
  (void)f();
  x;
  x = u + 1;
  x = u + i;
  x = u + 1U;
  x = -u;
  x = -a;
  while (b--) { }
  undeclared(x);
}
