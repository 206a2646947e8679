/* The temperature sensors of the plant, read through the board's driver
   (not part of the module under test). */
#ifndef SENSOR_H
#define SENSOR_H

#ifdef __cplusplus
extern "C" {
#endif

#define SENSOR_FAULT (-9999)

/* The temperature of a channel in tenths of a degree, or SENSOR_FAULT. */
int sensor_read(int channel);

#ifdef __cplusplus
}
#endif

#endif
