#include "ct.h"
int drive(int target) { Motor m(3); return m.speed(target); }
int result;
