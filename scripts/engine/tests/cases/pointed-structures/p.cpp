#include "p.h"
Point::Point(int a, int b) : x(a), y(b) {}
