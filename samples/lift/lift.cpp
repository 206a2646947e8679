// The lift: a cabin moving one floor a step towards the floor it was sent
// to, reporting each floor it passes and its arrival on a small queue of
// status messages.
#include "lift.h"

int lift_moves;
int lift_visits[LIFT_FLOORS];

namespace {

const int kQueue = 16;
LiftStatus g_queue[kQueue];
int g_head, g_count;
int g_floor, g_target, g_door;

void report(int kind, int floor, int door)
{
  if (g_count == kQueue)
    return;
  LiftStatus& s = g_queue[(g_head + g_count++) % kQueue];
  s.kind = kind;
  s.floor = floor;
  s.door = door;
}

}  // namespace

void lift_reset(void)
{
  g_head = g_count = 0;
  g_floor = g_target = 0;
  g_door = 1;
  lift_moves = 0;
  for (int f = 0; f < LIFT_FLOORS; ++f)
    lift_visits[f] = 0;
}

int lift_post(LiftPort port, const LiftCommand* command)
{
  if (port <= 0 || !command)
    return -1;
  if (command->kind == 2) {
    g_target = g_floor;
    return 0;
  }
  if (command->kind != 1 || command->floor < 0 || command->floor >= LIFT_FLOORS) {
    report(3, command->floor, g_door);
    return -1;
  }
  g_target = command->floor;
  g_door = 0;
  return 0;
}

void lift_step(void)
{
  if (g_floor == g_target)
    return;
  g_floor += g_target > g_floor ? 1 : -1;
  ++lift_moves;
  if (g_floor != g_target) {
    report(2, g_floor, 0);
    return;
  }
  g_door = 1;
  ++lift_visits[g_floor];
  report(1, g_floor, g_door);
}

int lift_poll(LiftPort port, LiftStatus* status)
{
  if (port <= 0 || !status || g_count == 0)
    return 0;
  *status = g_queue[g_head];
  g_head = (g_head + 1) % kQueue;
  --g_count;
  return 1;
}

int lift_floor(void) { return g_floor; }
