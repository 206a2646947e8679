/* rules: CRC_100_10 CRC_100_11 CRC_100_30 CRC_100_60 CRC_110_50 CRC_180_10 */
struct S;
class K;
namespace n { struct In; }
class Holder { struct Inner; };
struct Open { struct Hidden; };
void take(unsigned u);
void conversions(int a, int b, unsigned u, const char *pc)
{
  long l = a * b;
  long k = (long)(a + b);
  unsigned v = a;
  unsigned w = 1;
  take(a);
  take(2);
  char *q = (char *)pc;
  (void)l; (void)k; (void)v; (void)w; (void)q; (void)u;
}
