/* The valve controller under test. */
#ifndef VALVE_H
#define VALVE_H

/* 1 when the pressure of the channel is above its high limit, 0 when it
   is within its limits, -1 below them, -2 when the sensor fails. */
int valve_check(int channel);
void valve_reset(void);

#endif
