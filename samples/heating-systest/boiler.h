/* The boiler of a heating plant and the thermostat's demand on it: the
   system under test of the sample system test, in C. Powers are percents. */
#ifndef BOILER_H
#define BOILER_H

#ifdef __cplusplus
extern "C" {
#endif

#define BOILER_MAX 80     /* the most the boiler ever gives, in percent */
#define BOILER_GAIN 2     /* percent asked per tenth of a degree too cold */

/* The power the boiler gives now. */
extern int boiler_power;

/* Stops the boiler. */
void boiler_reset(void);
/* The power a room at temperature (tenths of a degree) asks for to reach
   its set point, 0 to 100, stored in *power; 0, or -1 (and *power left as
   it was) when the set point is below freezing or above 30 degrees. */
int boiler_request(int temperature, int setpoint, long *power);
/* Sets the boiler to the power asked, limited to BOILER_MAX; returns the
   power given. */
int boiler_apply(long power);

#ifdef __cplusplus
}
#endif

#endif
