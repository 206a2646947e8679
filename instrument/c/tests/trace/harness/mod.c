#include "mod.h"
int sum_to(int a, int b) { return a + b; }
