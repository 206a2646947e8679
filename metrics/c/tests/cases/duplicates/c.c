#include "util.h"
int use_c(int v) { return twice(clamp(v)); }
