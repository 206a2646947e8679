/* A small plant under test: a tank with a valve, orders in and alarms out
   on a link, and a few functions and variables for the checks. */
#define PLANT_LEVELS 3
typedef struct { int id; int value; } PlantOrder;
typedef struct { int code; int level; } PlantAlarm;
typedef struct { int low; int high; } PlantBand;
typedef struct { PlantBand band; int levels[PLANT_LEVELS]; char tag[8]; } PlantState;
union PlantData { int count; double ratio; };
typedef struct { int kind; union PlantData data; } PlantReport;
typedef int PlantLink;
class PlantError { public: int code; };
class PlantEvent { public: virtual ~PlantEvent() {} int origin; };
class PlantSurge : public PlantEvent { public: int level; };
typedef PlantEvent *PlantEventPtr;

void plant_reset(void);
int plant_open(int valve);
int plant_read(int *level);
double plant_ratio(int a, int b);
const char *plant_name(void);
void plant_fail(int code);
const char *plant_label(void);
void plant_crash(void);
int plant_order(PlantLink link, const PlantOrder *order);
int plant_alarm(PlantLink link, PlantAlarm *alarm);
int plant_event(PlantLink link, PlantEvent **event);
extern int plant_level;
extern PlantState plant_state;
extern long plant_total;
