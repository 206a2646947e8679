int good1;
int bad1 bad2;
struct s { int ok; float wrong wrong; int ok2; };
int x = ;
int y == 3;
short long z;
# 40 "other.h"
int good2 \q;
#pxyz
int f(a) int a, b; { }
int v[3
