// Calls every check and report of the C++ runtime the way a harness does,
// with values inside and outside their bounds.
#include "TP.h"

int main()
{
  DVU_INIT_DATA
  dravo_run.OPF_CPP("calls.rio");
  dravo_run.DCL_OP_CPP(1, "S");
  dravo_run.DCL_TST_CPP(2, "T");
  dravo_run.DCL_FAC_REP_CPP(3, 4L);
  dravo_run.START_CHRONO_CPP();
  dravo_run.STOP_CHRONO_CPP();

  long x = 5;
  dravo_run.EDV_INTEGER_CPP(0, 0, (long)(x), 0 + 10, 10, (long)(5), (long)(5));
  dravo_run.EDV_INTEGER_CPP(0, 0, (long)(x), 0 + 11, 16, (long)(0), (long)(4));
  dravo_run.EDV_INTEGER_CPP(1, 0, (long)(x), 0 + 12, 10, (long)(x - 1), (long)(x + 1));
  dravo_run.EDV_INTEGER_CPP(0, 1, (long)(-7), 0 + 13, 10, (long)(0), (long)(0));
  dravo_run.EDV_UNSIGNED_CPP(0, 0, (unsigned long)(3000000000UL), 0 + 14, 10,
                             (unsigned long)(1), (unsigned long)(4000000000UL));
  dravo_run.EDV_CHAR_CPP(0, 0, (char)('b'), 0 + 15, (char)('a'), (char)('c'));
  dravo_run.EDV_CHAR_CPP(0, 0, (char)('\''), 0 + 16, (char)('a'), (char)('a'));
  dravo_run.EDV_FLOAT_CPP(0, 0, (float)(0.5f), 0 + 17, (float)(0.25f), (float)(0.75f));
  dravo_run.EDV_DOUBLE_CPP(0, 0, (double)(2.5), 0 + 18, (double)(1.0), (double)(2.0));
  dravo_run.EDV_LONG_DOUBLE_CPP(0, 1, (long double)(1.5L), 0 + 19, (long double)(0.0L), (long double)(0.0L));

  char name[32];
  dravo_run.INI_STR_CPP((char *)(name), 1, 0 + 20, dravo_run.CONCAT_STR_CPP("say \"hi\"\n", (char *)0));
  dravo_run.EDV_STR_CPP(0, 0, (const char *)(name), 0 + 21,
                        dravo_run.CONCAT_STR_CPP("say ", "\"hi\"\n", (char *)0),
                        dravo_run.CONCAT_STR_CPP("say \"hi\"\n", (char *)0));
  dravo_run.EDV_STR_CPP(0, 0, (const char *)(name), 0 + 22, dravo_run.CONCAT_STR_CPP("x", (char *)0),
                        dravo_run.CONCAT_STR_CPP("y", (char *)0));

  int target = 1;
  int *p = &target;
  int *q = (int *)NIL;
  dravo_run.EDV_POINTER_CPP(0, 0, (void *)(p), 0 + 23, (void *)(NONIL));
  dravo_run.EDV_POINTER_CPP(0, 0, (void *)(q), 0 + 24, (void *)(NONIL));
  dravo_run.EDV_POINTER_CPP(0, 0, (void *)(q), 0 + 25, (void *)(NIL));

  dravo_run.PTU_INTEGER_CPP((long)(x * 2), 0 + 26, 10);
  dravo_run.PTU_UNSIGNED_CPP((unsigned long)(7), 0 + 27, 10);
  dravo_run.PTU_BOOLEAN_CPP(1, 0 + 28);
  dravo_run.PTU_CHAR_CPP((char)('z'), 0 + 29);
  dravo_run.PTU_FLOAT_CPP((float)(0.125f), 0 + 30);
  dravo_run.PTU_DOUBLE_CPP((double)(0.1), 0 + 31);
  dravo_run.PTU_LONG_DOUBLE_CPP((long double)(2.0L), 0 + 32);

  dravo_run.EXCEP_CPP(2);
  dravo_run.EXCEP_CPP(6, "Overflow");
  dravo_run.CLF_CPP("calls.rio");
  dravo_run.CLF_CPP("calls.rio");
  dravo_run.EXCEP_CPP(0);  // after the close: written nowhere
  return 0;
}
DVU_TRACES_FILE("calls.rio")
