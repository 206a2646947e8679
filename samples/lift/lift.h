/* A lift serving four floors of a building: it takes commands on its
   port and answers with status messages, one floor a step. */
#ifndef LIFT_H
#define LIFT_H

#define LIFT_FLOORS 4

/* kind 1: go to `floor`; kind 2: stop where the cabin is. */
typedef struct { int kind; int floor; } LiftCommand;
/* kind 1: arrived at `floor` with the door open (door 1); kind 2: passing
   `floor`; kind 3: the command for `floor` was refused. */
typedef struct { int kind; int floor; int door; } LiftStatus;
typedef int LiftPort;

/* Back to floor 0, door open, no command, counters at 0. */
void lift_reset(void);
/* Takes a command on a port: 0, or -1 when it is refused (a status says so). */
int lift_post(LiftPort port, const LiftCommand *command);
/* Moves the cabin one floor towards its target. */
void lift_step(void);
/* Takes the oldest status waiting on a port: 1, or 0 when there is none. */
int lift_poll(LiftPort port, LiftStatus *status);
/* The floor of the cabin. */
int lift_floor(void);

/* Floors travelled since the reset, and arrivals at each floor. */
extern int lift_moves;
extern int lift_visits[LIFT_FLOORS];

#endif
