/* The heating controller: readings, averages and modes of the zones. */
#include "heating.h"
#include "sensor.h"

#include <string.h>

void heat_init(struct heat_plant *plant)
{
  memset(plant, 0, sizeof *plant);
}

int heat_add_zone(struct heat_plant *plant, const char *name, int setpoint)
{
  struct heat_zone *zone;
  if (plant->count >= HEAT_ZONES || strlen(name) >= sizeof zone->name)
    return -1;
  zone = &plant->zones[plant->count];
  memset(zone, 0, sizeof *zone);
  strcpy(zone->name, name);
  zone->setpoint = setpoint;
  zone->mode = HEAT_IDLE;
  return plant->count++;
}

int heat_record(struct heat_zone *zone, int reading)
{
  int i;
  for (i = HEAT_HISTORY - 1; i > 0; --i)
    zone->history[i] = zone->history[i - 1];
  zone->history[0] = reading;
  if (zone->samples < HEAT_HISTORY)
    zone->samples++;
  return zone->samples;
}

int heat_average(const struct heat_zone *zone)
{
  int i, sum = 0;
  if (zone->samples == 0)
    return 0;
  for (i = 0; i < zone->samples; ++i)
    sum += zone->history[i];
  return sum / zone->samples;
}

enum heat_mode heat_decide(const struct heat_zone *zone)
{
  int average;
  if (zone->samples == 0)
    return HEAT_IDLE;
  average = heat_average(zone);
  if (average < zone->setpoint - HEAT_BOOST_GAP)
    return HEAT_BOOST;
  if (average < zone->setpoint - HEAT_BAND)
    return HEAT_ON;
  if (average > zone->setpoint + HEAT_BAND)
    return HEAT_IDLE;
  /* Inside the dead band the zone keeps what it was doing. */
  return zone->mode == HEAT_BOOST ? HEAT_ON : zone->mode;
}

int heat_poll(struct heat_plant *plant)
{
  int i, heating = 0;
  for (i = 0; i < plant->count; ++i) {
    struct heat_zone *zone = &plant->zones[i];
    int reading = sensor_read(i);
    if (reading == SENSOR_FAULT) {
      plant->faults++;
      zone->mode = HEAT_IDLE;
      continue;
    }
    heat_record(zone, reading);
    zone->mode = heat_decide(zone);
    if (zone->mode != HEAT_IDLE)
      heating++;
  }
  return heating;
}
