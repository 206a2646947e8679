// The plant instrumented by hand with the probe macros: it records the order
// it receives and the alarm it raises, as the instance "tank".
#include "plant.h"
#include "probe.h"

int main()
{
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
