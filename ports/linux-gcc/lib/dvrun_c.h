/* C side of the harness runtime: the calls a generated C test harness
   makes (results file, services and tests, durations, checks, recordings,
   tables) and the names it uses. Plain C89 declarations, so that harnesses
   built for old compilers and the script compiler's analyser read it too. */
#ifndef DVRUN_C_H
#define DVRUN_C_H

#include "dvrun_rio.h"

/* The null pointer of the scripts, and the "any pointer but null" marker.
   They are objects, not macros, so that the script compiler's analyser,
   which reads this header, keeps the words NIL and NONIL of the scripts. */
extern void *const NIL;
extern void *const NONIL;

/* Numbers of the service and of the test being run. */
extern int NUM_OPERATION;
extern int NUM_TEST;

/* Loop variables: J1, J2, ... run the repeated tests and the value lists of
   a test, I1, I2, ... the dimensions of tested arrays. */
extern int J1, J2, J3, J4, J5, J6, J7, J8, J9, J10, J11, J12, J13, J14, J15, J16;
extern int I1, I2, I3, I4, I5, I6, I7, I8, I9, I10, I11, I12, I13, I14, I15, I16;

/* Start of main, and the name of the trace file of the run. */
void dvu_init_data(void);
#define DVU_INIT_DATA dvu_init_data();
extern const char *dvu_traces_file;
#define DVU_TRACES_FILE(path) const char *dvu_traces_file = (path);

/* Opens (truncates) and closes the results file. */
void OPF_C(const char *path);
void CLF_C(const char *path);

/* The service and the test that the following results belong to, and the
   repetition count of a test known only at run time. */
void DCL_OP_C(int item, const char *name);
void DCL_TST_C(int item, const char *name);
void DCL_FAC_REP_C(int item, long count);

/* Times the call of the code under test of one element. */
void START_CHRONO_C(void);
void STOP_CHRONO_C(void);

/* Checks of one element: bounds_computed is 1 when the bounds were
   computed at run time (they are then reported), show_only 1 when the
   value is shown and not judged; item is the description number. */
void EDV_INTEGER_C(int bounds_computed, int show_only, long value, int item, int radix, long min,
                   long max);
void EDV_UNSIGNED_C(int bounds_computed, int show_only, unsigned long value, int item, int radix,
                    unsigned long min, unsigned long max);
void EDV_CHAR_C(int bounds_computed, int show_only, char value, int item, char min, char max);
void EDV_FLOAT_C(int bounds_computed, int show_only, double value, int item, double min,
                 double max);
void EDV_DOUBLE_C(int bounds_computed, int show_only, double value, int item, double min,
                  double max);
void EDV_STR_C(int bounds_computed, int show_only, const char *value, int item, const char *min,
               const char *max);
void EDV_POINTER_C(int bounds_computed, int show_only, const void *value, int item,
                   const void *expected);

/* Reports of initial values computed at run time. */
void PTU_INTEGER_C(long value, int item, int radix);
void PTU_UNSIGNED_C(unsigned long value, int item, int radix);
void PTU_BOOLEAN_C(long value, int item);
void PTU_CHAR_C(char value, int item);
void PTU_FLOAT_C(double value, int item);
void PTU_DOUBLE_C(double value, int item);

/* Table mode: the checks of table `item` make one result, its failed
   elements reported when it ends; RUPT ends a row of the dimension
   before `depth`. Constant mode: the values checked are also the parts of
   learned constant `item`, in brackets for arrays. */
void SET_MODE_TAB_C(int item);
void UNSET_MODE_TAB_C(int item);
void RUPT(int depth);
void SET_MODE_CST_C(int item);
void UNSET_MODE_CST_C(int item);
void DRAVO_OPEN_BRA_C(int item);
void DRAVO_CLOSE_BRA_C(int item);

/* Stubs. EDV_CHRONO_MUET_C reports one call of stub `stub` (its number
   in the description) with the verdict of its inputs (`incorrect` not 0:
   an input differs from the expected one): an L line. EDV_MUET_CHECK
   starts the checks of a stub after an element: of its number of calls
   when `call` is 0, else of the inputs of that call (an M line); stub 0
   ends the stub checks of the element. A stub neither called nor expected
   to be writes nothing: its M line waits for the line after it, and both
   are dropped when that line is its count check "V0 0 RA=T MI=0 MA=0". */
void EDV_CHRONO_MUET_C(int stub, int incorrect, long call);
void EDV_MUET_CHECK(int stub, long call);
/* Nonzero when two texts differ (a null text equals only a null one). */
int COMP_STR_C(const char *expected, const char *value);
/* Copies of a stub's recorded and answered values: DVU_STRCPY copies a
   text into a character array, bounded by the size of that array. */
void *dvu_memcpy(void *target, const void *source, unsigned long size);
void dvu_strcpy(char *target, const char *source, unsigned long size);
#define DVU_MEMCPY(target, source, size) dvu_memcpy((target), (source), (unsigned long)(size))
#define DVU_STRCPY(target, source) dvu_strcpy((target), (source), (unsigned long)sizeof(target))
/* The size of the text a stub returning a character pointer answers with. */
#ifndef DVU_STRING_SIZE
#define DVU_STRING_SIZE 256
#endif
/* The comparison functions of stubs compare texts and pointers. */
extern int strcmp(const char *, const char *);
#ifndef NULL
#define NULL ((void *)0)
#endif

/* Database tests (CSQL scripts), in dvsgbd.c: the database client of this
   port is SQLite, a base an SQLite database file. DCL_ACCES declares (and
   connects) a base, UNDCL_ACCES releases it; CONNECT and DECONNECT open and
   close the harness's own connection around the tested call; LOAD replaces
   the rows of a table by those of a data file; UNLOAD writes the rows of a
   table into a data file and, after the call (item not 0, not kept),
   reports that file as the result of the table's check (a G line);
   INIT_BASE runs SQL scripts on the connected bases. The password of an
   access is read at run time: DVU_SGBD_CREDENTIAL gives the environment
   variable the script names (SQLite itself asks for none). */
void DRAVO_START_SGBD_C(int language);
void DRAVO_DCL_ACCES_SGBD_C(const char *base, const char *user, const char *password,
                            const char *option);
void DRAVO_UNDCL_ACCES_SGBD_C(const char *base, const char *user);
void DRAVO_CONNECT_SGBD_C(const char *base);
void DRAVO_DECONNECT_SGBD_C(const char *base);
void DRAVO_LOAD_SGBD_C(const char *table, const char *file, int saved);
void DRAVO_UNLOAD_SGBD_C(int item, const char *table, const char *file, int saved, int learned,
                         int kept);
void DRAVO_INIT_BASE_C(const char *first, const char *second);
/* The result line of a table check: "G<item> <file>". */
void dvu_sgbd_result(int item, const char *file);
const char *DVU_SGBD_CREDENTIAL(const char *name);

/* Copies a text into a character array, reporting it when asked. */
void INI_STR_C(char *target, int report, int item, const char *value);
/* The concatenation of texts up to a null one; the result stays valid for
   the next few calls, so that one check may use two of them. */
char *CONCAT_STR_C(const char *first, ...);

#endif
