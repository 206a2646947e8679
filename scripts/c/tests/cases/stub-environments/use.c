/* The code under test of the case. */
#include "dev.h"

int sample(int channel)
{
  int level = 0;
  return dev_read(channel, &level) == 0 ? level : -1;
}

void ping(int times)
{
  while (times-- > 0)
    dev_ping();
}
