/* Declarations the features module shares with its users. */
#ifndef FEATURES_H
#define FEATURES_H
struct pt { int x; int y; };
typedef struct pt pt_t;
struct wide {
  int alpha_member; int bravo_member; int charlie_member; int delta_member;
  int echo_member; int foxtrot_member; int golf_member; int hotel_member;
  int india_member; int juliett_member; int kilo_member; int lima_member;
  int mike_member; int november_member; int oscar_member; int papa_member;
};
typedef struct wide wide_t;
extern int shared_level;
int sensor_get(int channel);
#endif
