/* An event structure of the event-API style: a sensor reading. */
#ifndef EVENTS_H
#define EVENTS_H

typedef struct { int kind; int value; } Sensor;

/* Fills a reading from the descriptor it came on (written in fctri_c). */
void Sensor_Init(Sensor *current, int id);

#endif
