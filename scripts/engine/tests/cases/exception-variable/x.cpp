#include "x.h"
int risky(int v) { if (v < 0) throw Fault(v * 2); return v; }
