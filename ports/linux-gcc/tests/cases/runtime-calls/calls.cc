// Calls every check and report of the C++ runtime the way a harness does,
// with values inside and outside their bounds.
#include "TP.h"

#include <list>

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

  // A table of 2 x 3 elements: one result line, the failed elements
  // numbered by their rank after the size of a row.
  int m[2][3] = {{0, 0, 0}, {0, 7, 0}};
  dravo_run.SET_MODE_TAB_CPP(33);
  for (I1 = 0; I1 <= 1; ++I1) {
    for (I2 = 0; I2 <= 2; ++I2)
      dravo_run.EDV_INTEGER_CPP(0, 0, (long)(m[I1][I2]), 0 + 33, 10, (long)(0), (long)(0));
    dravo_run.RUPT_CPP(2);
  }
  dravo_run.UNSET_MODE_TAB_CPP(33);
  dravo_run.SET_MODE_TAB_CPP(34);
  dravo_run.EDV_INTEGER_CPP(0, 0, (long)(1), 0 + 34, 10, (long)(1), (long)(1));
  dravo_run.UNSET_MODE_TAB_CPP(34);

  // A list checked item by item: an item that differs, one missing, one left over.
  std::list<int> l;
  DVW_LST_CLEAR(l);
  DVW_LST_INSERT_BEGIN(l, 3);
  DVW_LST_INSERT_BEGIN(l, 1);
  dravo_run.SET_MODE_TAB_CPP(35);
  dravo_run.EDV_LST_TEST_ITEM_CPP("1", DVW_LST_COMPARE(DVW_LST_FRONT(l), (1)), 35);
  DVW_LST_ERASE_BEGIN(l);
  dravo_run.EDV_LST_TEST_ITEM_CPP("2", DVW_LST_COMPARE(DVW_LST_FRONT(l), (2)), 35);
  DVW_LST_ERASE_BEGIN(l);
  dravo_run.EDV_LST_ITEM_NOT_FOUND_CPP("4", 35);
  DVW_LST_INSERT_BEGIN(l, 9);
  if (!DVW_LST_EMPTY(l))
    dravo_run.EDV_LST_ITEM_NOT_EXPECTED_CPP(35);
  dravo_run.UNSET_MODE_TAB_CPP(35);

  // A learned constant: the values checked are also its parts.
  dravo_run.SET_MODE_CST_CPP(36);
  dravo_run.OPEN_BRA_CPP(36);
  dravo_run.EDV_INTEGER_CPP(0, 1, (long)(4), 0 + 37, 10, (long)(0), (long)(0));
  dravo_run.EDV_INTEGER_CPP(0, 1, (long)(5), 0 + 38, 10, (long)(0), (long)(0));
  dravo_run.CLOSE_BRA_CPP(36);
  dravo_run.UNSET_MODE_CST_CPP(36);

  // An exception while a table was checked ends it as failed.
  dravo_run.SET_MODE_TAB_CPP(39);
  dravo_run.ERV_CPP(39);

  dravo_run.EXCEP_CPP(2);
  dravo_run.EXCEP_CPP(6, "Overflow");
  dravo_run.CLF_CPP("calls.rio");
  dravo_run.CLF_CPP("calls.rio");
  dravo_run.EXCEP_CPP(0);  // after the close: written nowhere
  return 0;
}
DVU_TRACES_FILE("calls.rio")
