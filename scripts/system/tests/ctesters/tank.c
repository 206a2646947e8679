/* A small tank, the C code under test of the C system-test cases. */
#include "tank.h"

#include <string.h>

#ifndef TANK_FAULT
#define TANK_FAULT 0
#endif

int tank_level;
char tank_label[16];

void tank_reset(void)
{
  tank_level = 0;
  strcpy(tank_label, "tank");
}

int tank_fill(int amount)
{
  if (amount < 0 || tank_level + amount > 100)
    return -1;
  tank_level += amount + TANK_FAULT;
  return amount;
}

int tank_drain(int amount)
{
  if (amount > tank_level)
    amount = tank_level;
  tank_level -= amount;
  return amount;
}

double tank_ratio(int part, int whole) { return whole ? (double)part / whole : 0.0; }

const char *tank_name(void) { return tank_label; }

int tank_read(int *out)
{
  *out = tank_level;
  return 0;
}
