/* rules: CRC_120_30 CRC_120_40 CRC_120_41 CRC_120_510 CRC_120_530 CRC_130_10 CRC_150_100 CRC_160_90 CRC_100_11 CRC_100_60 CRC_140_20 CRC_160_100 */
typedef unsigned int UINT;
typedef int INT;
typedef long LONG;
INT f(void);
struct Base { virtual INT v(void); INT n(void); void w(void); };
void expressions(Base &o, INT a, INT b, INT x, LONG l, UINT u, INT (Base::*pm)(void))
{
  if (x = f()) { }
  x = a ? b : 0;
  l = a ? l : b;
  o.n();
  o.w();
  o.v();
  (o.*pm)();
  x == a;
  u = a;
  u = 1;
  n:
  x = sizeof(f());
}
