/* The C lift instrumented by hand with the probe macros: it records the
   command it receives and the status it answers, as the instance "cabin".
   With the argument "many" it opens more probes than the probe table
   holds, under a path longer than a short name buffer. */
#include "lift.h"
#include "probe.h"

#include <string.h>

int main(int argc, char **argv)
{
  DVL_CTX_PRB ctx;
  LiftCommand command;
  LiftStatus status;
  if (argc > 1 && strcmp(argv[1], "many") == 0) {
    char path[160];
    int i;
    memset(path, 'p', 150);
    path[150] = '/';
    path[151] = 0;
    for (i = 0; i < 17; i++) {
      DVL_CTX_PRB extra;
      dvl_start_trace(extra, path, spare, 0);
      dvl_end_trace(extra);
    }
    return 0;
  }
  dvl_start_trace(ctx, (DVL_PT_CAR) "", cabin, 0);
  command.kind = 1;
  command.floor = 2;
  dvl_send_trace(ctx, cabin, &command, LiftCommand, go_to_2);
  status.kind = 1;
  status.floor = 2;
  status.door = 1;
  dvl_recv_trace(ctx, cabin, &status, LiftStatus, at_2);
  dvl_end_trace(ctx);
  dvl_dump_trace();
  return 0;
}
