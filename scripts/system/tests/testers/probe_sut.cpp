// The plant instrumented by hand with the probe macros: it records the order
// it receives and the alarm it raises, as the instance "tank".
#include "plant.h"
#include "probe.h"

#include <string>

int main(int argc, char** argv)
{
  // "many": more probes than the probe table holds, with a path longer than a name.
  if (argc > 1 && std::string(argv[1]) == "many") {
    std::string path(150, 'p');
    path += "/";
    for (int i = 0; i < 17; ++i) {
      DVL_CTX_PRB extra;
      dvl_start_trace(extra, &path[0], spare, 0);
      dvl_end_trace(extra);
    }
    return 0;
  }
  DVL_CTX_PRB ctx;
  dvl_start_trace(ctx, (DVL_PT_CAR) "", tank, 0);
  PlantOrder order = {1, 50};
  dvl_send_trace(ctx, line1, &order, PlantOrder, open_order);
  PlantAlarm alarm = {2, 50};
  dvl_recv_trace(ctx, line1, &alarm, PlantAlarm, high_alarm);
  dvl_end_trace(ctx);
  dvl_dump_trace();
  return 0;
}
