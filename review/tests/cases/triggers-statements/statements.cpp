/* rules: CRC_140_60 CRC_140_80 CRC_140_100 CRC_150_20 CRC_150_40 CRC_160_70 CRC_90_10 */
typedef int INT;
void a(void);
void chains(INT x, INT y)
{
  if (x) { a(); } else if (y) { a(); }
  while (x) { if (y) break; if (x) break; }
  switch (x) { case 1: a(); case 2: a(); break; default: break; }
  switch (x < y) { default: break; }
  switch (x) case 1: a();
}
void ref(INT *p, INT &r)
{
  INT v;
  r = v;
  (void)p;
}
