#define WIDE
#include "../one/util.h"
int wide(int v) { return limit(v); }
