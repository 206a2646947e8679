/* A heating controller for the zones of a building: each zone keeps its
   last temperature readings (tenths of a degree) and decides whether its
   radiator heats, idles or boosts; a plant polls the zones' sensors. */
#ifndef HEATING_H
#define HEATING_H

#ifdef __cplusplus
extern "C" {
#endif

#define HEAT_ZONES 4    /* zones of a plant */
#define HEAT_HISTORY 5  /* readings a zone keeps */
#define HEAT_BAND 5     /* dead band around the set point, tenths of a degree */
#define HEAT_BOOST_GAP 30 /* below the set point by this much: boost */

enum heat_mode { HEAT_IDLE, HEAT_ON, HEAT_BOOST };

struct heat_zone {
  char name[12];
  int setpoint;               /* tenths of a degree */
  int history[HEAT_HISTORY];  /* newest first */
  int samples;                /* readings kept, at most HEAT_HISTORY */
  enum heat_mode mode;
};

struct heat_plant {
  struct heat_zone zones[HEAT_ZONES];
  int count;                  /* zones in use */
  int faults;                 /* sensor faults seen */
};

/* Clears a plant. */
void heat_init(struct heat_plant *plant);
/* Adds a zone; its index, or -1 when the plant is full or the name too long. */
int heat_add_zone(struct heat_plant *plant, const char *name, int setpoint);
/* Keeps a reading, newest first; returns the number of readings kept. */
int heat_record(struct heat_zone *zone, int reading);
/* The mean of the readings kept (rounded down), 0 without readings. */
int heat_average(const struct heat_zone *zone);
/* The mode the zone's readings call for. */
enum heat_mode heat_decide(const struct heat_zone *zone);
/* Reads every zone's sensor, records and decides; returns the number of
   zones that heat (on or boost). A faulty sensor leaves its zone idle. */
int heat_poll(struct heat_plant *plant);

#ifdef __cplusplus
}
#endif

#endif
