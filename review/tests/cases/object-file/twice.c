#include "b.h"
#include "b.h"
int **p[3];
typedef struct S { int a; } T;
T t;
enum E { A, B };
enum E e;
struct F;
struct F { int x : 2; unsigned : 3; };
extern int n;
int n = 1;
static int counter(int a, int b) { int x = a; x = x + 1; x += b; return x; }
int use(void) { int *q = &n; void (*fp)(int, int) = counter; fp(1, 2); (*fp)(3, 4); return *q + n; }
