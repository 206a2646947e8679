#include "dev.h"
Device device;
// Reads two channels, logs the first result and lets the level be adjusted.
int Device::poll(int channel)
{
  int v = 0;
  int r = sensor_read(channel, &v);
  log_event(r, "read");
  int level = 4;
  r += adjust(level);
  last.raw = v;
  last.scaled = v / 2.0;
  history[0] = level;
  status.all = 0;
  r += sensor_read(channel + 1, &v);
  return r + v;
}
