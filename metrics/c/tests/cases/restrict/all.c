#include "src/a.c"
#include "src2/b.c"
int in_unit(int v) { return in_src(v) + in_src2(v); }
