#include "util.h"
int use_a(int v) { return clamp(v) + twice(v); }
