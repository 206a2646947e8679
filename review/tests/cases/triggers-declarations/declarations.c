/* rules: CRC_60_30 CRC_60_31 CRC_60_40 CRC_90_20 CRC_90_30 CRC_90_100 CRC_160_10 CRC_160_30 CRC_160_40 CRC_160_50 CRC_170_50 CRC_180_40 CRC_80_10 CRC_80_30 CRC_80_50 CRC_80_51 CRC_80_60 CRC_80_120 */
#include "shared.h"
typedef unsigned int UINT;
typedef int INT;
typedef int **PP;
enum E { E0 };
struct S { int a : 3; signed int b : 3; unsigned int c : 3; unsigned char d : 3; enum E e : 2; UINT g : 2; };
union U { UINT u; float f; };
union U u1;
typedef union U UT;
UINT unsigned_int_x;
unsigned int x1 = 1U;
long x2 = 1;
unsigned long x3 = 1UL;
signed char x4 = 1;
int typedef T;
typedef unsigned U2;
static x5 = 1;
short x6 = 1;
UINT m[2][2] = {1U, 2U, 3U, 4U};
UINT m2[2][2] = {{1U, 2U}, {3U, 4U}};
char s2[2][4] = {"abc", "def"};
enum A { A0, A1, A2 };
enum B { B0 = 1, B1, B2 };
enum C { C0 = 1, C1 = 2, C2 = 3 };
enum D { D0, D1 = 2 };
enum F { F0 = 1, F1, F2 = 5 };
enum G { G0 = 1, G1 = 2, G2 };
void f();
void g(void);
INT printf(const char *fmt, ...);
void h(INT, char *name);
INT ***p3;
INT **p2;
PP *q;
UINT counter;
UINT initialised = 0U;
extern UINT declared;
extern INT table[];
extern INT sized[10];
INT tentative[];
INT k(INT a);
INT k(INT b) { return b; }
INT k2(INT);
INT k2(INT b) { return b; }
INT r(void);
int r(void) { return 0; }
INT defined_first(void) { return 0; }
void outer(void)
{
  void inner(void);
  static INT n;
  INT local;
  local = (int)sizeof(long);
  (void)local; (void)n;
}
