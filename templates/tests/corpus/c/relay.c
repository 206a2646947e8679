/* Relays switched through the board: functions and a variable that only
   the board provides, and one function known by no header at all. */
#include "board.h"

int relay_state[4];

static int clamp(int v)
{
  return v < 0 ? 0 : v > 1 ? 1 : v;
}

int relay_set(int relay, int on)
{
  if (relay < 0 || relay >= 4)
    return -1;
  relay_state[relay] = clamp(on);
  board_write(relay, relay_state[relay]);
  return board_ticks;
}

int relay_sense(int relay)
{
  int level = board_read(relay);
  watchdog_kick();
  return level > 512;
}
