/* A program that runs the C tester built with -THREAD (the routine
   vt_lift_start) twice as a thread, with its own result file and
   occurrence each time, and prints how each run ended. */
#include "dvsrun_c.h"

#include <pthread.h>

DVL_T_THREAD_RETURN vt_lift_start(DVL_PT_ARG arg);

static void *run(void *arg) { return vt_lift_start((DVL_PT_ARG)arg); }

int main(void)
{
  char none[] = "", first_rio[] = "first.rio", second_rio[] = "second.rio";
  DVL_T_ARG args[2];
  int i;
  args[0].dvl_filters = none;
  args[0].dvl_riofilename = first_rio;
  args[0].dvl_instance = NULL;
  args[0].dvl_occid = 1;
  args[1] = args[0];
  args[1].dvl_riofilename = second_rio;
  args[1].dvl_occid = 2;
  for (i = 0; i < 2; i++) {
    pthread_t thread;
    void *state = NULL;
    if (pthread_create(&thread, NULL, run, &args[i]) != 0 || pthread_join(thread, &state) != 0)
      return 2;
    printf("%s: thread state %ld\n", args[i].dvl_riofilename, (long)(size_t)state);
  }
  return 0;
}
