/* rules: CRC_100_10 CRC_100_20 CRC_100_30 CRC_100_40 CRC_100_60 CRC_110_10 CRC_110_20 CRC_110_30 CRC_110_40 CRC_110_41 CRC_110_50 CRC_180_10 CRC_160_90 */
struct A { int x; };
struct B { int y; };
struct C { char c[3]; };
struct S;
struct T;
struct T { int t; };
typedef int (*Fn)(int);
int g(int v);
void conversions(int a, int b, float f, float h, double d, const char *pc, struct B *pb, void *pv,
                 char **pp)
{
  signed char c1 = 300;
  signed char c2 = 10;
  long l = a * b;
  long m = a;
  short s = a;
  double e = f;
  double e2 = f * h;
  float f2 = d;
  long k = (long)(a + b);
  short t = (short)(a + b);
  char *q = (char *)pc;
  long pi = (long)pc;
  struct A *qa = (struct A *)pb;
  struct C *qc = (struct C *)pb;
  void *v = (void *)pc;
  struct A *qv = (struct A *)pv;
  const char **cq = (const char **)pp;
  Fn fn = (Fn)g;
  void *fv = (void *)g;
  l = k + m + s + t + (long)e + (long)e2 + (long)f2 + pi;
  (void)c1; (void)c2; (void)q; (void)qa; (void)qc; (void)v; (void)qv; (void)cq; (void)fn; (void)fv;
}
