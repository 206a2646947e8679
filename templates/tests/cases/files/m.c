#include "m.h"
int value;
int get(void) { return value + LIMIT; }
