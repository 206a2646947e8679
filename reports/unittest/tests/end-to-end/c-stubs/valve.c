/* The valve controller under test: it asks the sensor for the limits and
   the pressure of a channel, and logs a failed reading. */
#include "valve.h"
#include "press.h"

static int checks;

int valve_check(int channel)
{
  struct limits l = {0, 0};
  int value = 0;
  ++checks;
  if (press_read(channel, &value) != 0) {
    press_log("fault");
    return -2;
  }
  press_limits(&l);
  if (value > l.high)
    return 1;
  return value < l.low ? -1 : 0;
}

void valve_reset(void) { checks = 0; }
