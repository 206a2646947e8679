#define WIDE
#include "util.h"
int use_b(int v) { return clamp(v); }
