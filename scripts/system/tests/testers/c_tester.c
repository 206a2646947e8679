/* The tester of c_tester.pts as a C system-test compiler would write it: C89
   over the runtime's C core alone, the generator identifier "DVS_C", the
   numbers of the description dvspreproCPP writes for the script, and the
   generation of that description given as GENERATION. */
#include "dvscore.h"

#ifndef SEVEN
#define SEVEN 7
#endif

static DVL_T_CTXRUN run;

/* The system under test. */
static int seven(void) { return SEVEN; }

int main(int argc, char **argv)
{
  dvs_value initial = {0}, expected = {0}, actual = {0};
  int failed;
  dvs_init(&run);
  dvs_set_trace_functions(&run);
  run.dvl_ctxnuminstance = 1;
  dvs_set_lstflt(&run, argc, argv, "");
  dvs_set_riofilename(&run, argc, argv, "c_tester.rio");
  dvs_set_occid(&run, argc, argv, 0);
  dvs_set_instancevalid(&run, 1);
  dvs_set_instancerequired(&run, 0);
  dvs_initrio(&run, "DVS_C", GENERATION, "", 0);
  dvs_startchronomarkloop(&run, 16, 8, 0, 0);
  dvs_startchronomarkloop(&run, 15, 9, 1, 1);
  dvs_plain(&run, "c", 10);
  dvs_print(&run, 11, 42UL);
  dvs_bcf(&run, 12);
  expected.i = 7;
  actual.i = seven();
  dvs_call_check(&run, DVS_INT, 1, initial, expected, actual, 13);
  failed = dvs_cf(&run, 14);
  dvs_stopchronomarkloop(&run, failed ? 1 : 0, 15, 1, 1);
  dvs_stopchronomarkloop(&run, failed ? 2 : 0, 16, 0, 0);
  dvs_end(&run);
  return failed != 0;
}
