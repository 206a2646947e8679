/* rules: CRC_20_20 CRC_40_10 CRC_40_20 CRC_70_10 CRC_190_10 CRC_190_30 CRC_190_40 CRC_190_50 CRC_190_60 CRC_190_80 CRC_190_90 CRC_190_100 CRC_190_110 CRC_190_120 CRC_190_130 CRC_190_140 CRC_190_150 CRC_190_160 CRC_200_10 CRC_200_120 CRC_30_40 */
#include "guarded.h"
#include "unguarded.h"
#include <cstdio>
#define M(x) x*2
#define S(a) #a ## _t
#define class struct
#define TWICE(a, b) ((a) + (b))
#if NOT_A_MACRO || defined(TWICE)
#endif
#pragma GCC diagnostic ignored "-Wunused"
int value = 017;
const char *text = "\v";
int f()
{
  int sum = TWICE(1, ); // empty at the end
#undef TWICE
  return sum + 0x10 + 00;
}
