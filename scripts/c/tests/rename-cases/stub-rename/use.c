/* The code under test of the case: it calls one function of the device. */
#include "dev.h"

int sample(int channel)
{
  int level = 0;
  return dev_read(channel, &level) == 0 ? level : -1;
}
