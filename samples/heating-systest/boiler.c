/* The boiler of a heating plant and the thermostat's demand on it. */
#include "boiler.h"

int boiler_power;

void boiler_reset(void)
{
  boiler_power = 0;
}

int boiler_request(int temperature, int setpoint, long *power)
{
  long asked;
  if (setpoint < 0 || setpoint > 300)
    return -1;
  asked = (long)(setpoint - temperature) * BOILER_GAIN;
  if (asked < 0)
    asked = 0;
  if (asked > 100)
    asked = 100;
  *power = asked;
  return 0;
}

int boiler_apply(long power)
{
  if (power < 0)
    power = 0;
  if (power > BOILER_MAX)
    power = BOILER_MAX;
  boiler_power = (int)power;
  return boiler_power;
}
