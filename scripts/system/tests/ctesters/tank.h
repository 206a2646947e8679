/* A small tank, the C code under test of the C system-test cases. */
#ifndef TANK_H
#define TANK_H

extern int tank_level;
extern char tank_label[16];

void tank_reset(void);
int tank_fill(int amount);
int tank_drain(int amount);
double tank_ratio(int part, int whole);
const char *tank_name(void);
int tank_read(int *out);

#endif
