#include "o.h"
Clock clock_;
long result;
// Two clock readings, one filled reading, one lookup by its name and both scales.
long sample(int zone)
{
  Reading r = {0, 0.0};
  fill(&r);
  const long t = clock_.now(zone) + clock_.now(zone + 1);
  return t + r.id + static_cast<long>(r.value * 10) + lookup("key") + scale(2) +
         static_cast<long>(scale(0.5));
}
