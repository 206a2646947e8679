/* rules: CRC_20_20 CRC_40_10 CRC_40_20 CRC_70_10 CRC_190_10 CRC_190_30 CRC_190_40 CRC_190_50 CRC_190_60 CRC_190_80 CRC_190_90 CRC_190_100 CRC_190_110 CRC_190_120 CRC_190_130 CRC_190_140 CRC_190_150 CRC_190_160 CRC_200_10 CRC_200_120 CRC_30_40 */
#include "guarded.h"
#include "guarded.h"
#include "once.h"
#include "unguarded.h"
#include "empty.h"
#include <stdio.h>
#define HDR "guarded.h"
#include HDR
#define M(x) x*2
#define P(x) ((x)*2)
#define S(a) #a ## _t
#define HASH #
#define BLOCK do { f(); } while (0)
#define NEG -1
#define CONST const
#define STAT static
#define INC ++
#define int long
#undef int
#define in 5
#define Q(if) (if)
#define CAT(a, b) a ## b
#define PAIR(a, b, c) ((a) + (b) + (c))
#define UNBALANCED (1
#if UNDEFINED_NAME
#endif
#if defined(P Q)
#endif
#if defined P
#endif
#if 0
#frobnicate
#else
#endif
#undef __LINE__
#pragma pack(1)
#pragma dravo justify CRC_10_10 1 "nothing"
int value = 010;
int zero = 0 + 00 + 0x10;
const char *text = "\v and \e and \\v";
const char *tri = "??-";
int f(void)
{
  int sum = PAIR(1,,3); /* CRC_190_80 */
#define LOCAL 1
  return sum + LOCAL; // line comment
}
#include "guarded.h"
