#include "util.h"
int scale(int v)
{
  return twice(v) > 3 && v < 100 ? twice(v) : 0;
}
