/* Helpers of the first component. */
#include "util.h"

int clamp(int v, int low, int high)
{
  if (v < low) return low;
  if (v > high) return high;
  return v;
}

int sign(int v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }
