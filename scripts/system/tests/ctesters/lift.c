/* The lift of samples/lift in C: a cabin moving one floor a step towards
   the floor it was sent to, reporting each floor it passes and its arrival
   on a small queue of status messages. */
#include "lift.h"

#define LIFT_QUEUE 16

int lift_moves;
int lift_visits[LIFT_FLOORS];

static LiftStatus queue[LIFT_QUEUE];
static int head, count;
static int cabin, target, door;

static void report(int kind, int floor, int open)
{
  LiftStatus *s;
  if (count == LIFT_QUEUE)
    return;
  s = &queue[(head + count++) % LIFT_QUEUE];
  s->kind = kind;
  s->floor = floor;
  s->door = open;
}

void lift_reset(void)
{
  int f;
  head = count = 0;
  cabin = target = 0;
  door = 1;
  lift_moves = 0;
  for (f = 0; f < LIFT_FLOORS; ++f)
    lift_visits[f] = 0;
}

int lift_post(LiftPort port, const LiftCommand *command)
{
  if (port <= 0 || !command)
    return -1;
  if (command->kind == 2) {
    target = cabin;
    return 0;
  }
  if (command->kind != 1 || command->floor < 0 || command->floor >= LIFT_FLOORS) {
    report(3, command->floor, door);
    return -1;
  }
  target = command->floor;
  door = 0;
  return 0;
}

void lift_step(void)
{
  if (cabin == target)
    return;
  cabin += target > cabin ? 1 : -1;
  ++lift_moves;
  if (cabin != target) {
    report(2, cabin, 0);
    return;
  }
  door = 1;
  ++lift_visits[cabin];
  report(1, cabin, door);
}

int lift_poll(LiftPort port, LiftStatus *status)
{
  if (port <= 0 || !status || count == 0)
    return 0;
  *status = queue[head];
  head = (head + 1) % LIFT_QUEUE;
  --count;
  return 1;
}

int lift_floor(void) { return cabin; }
