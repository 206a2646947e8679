// C++ side of the harness runtime: the object dravo_run whose *_CPP members
// a generated C++ test harness calls, and the macros the harness uses.
#ifndef DVRUN_CPP_H
#define DVRUN_CPP_H

#include "dvrun_rio.h"

// The script compiler reads this header to learn the target (g++ never
// sees these lines): long is 64 bits on this host, as in the harness.
#ifndef __GNUC__
#pragma dravo sizeof long 64
#endif

// The size of the texts a stub records or answers for a character pointer.
#ifndef DVU_STRING_SIZE
#define DVU_STRING_SIZE 256
#endif

// The null pointer of the scripts, and the "any pointer but null" marker.
#define NIL 0
extern "C" char dvu_nonil_marker;
#define NONIL ((void *)&dvu_nonil_marker)

// Runtime object of a test run: every call writes its result lines into
// the results file opened by OPF_CPP.
class DvRunCpp {
public:
    int NUM_OPERATION = 0;  // number of the service being run
    int NUM_TEST = 0;       // number of the test being run, in its service

    // Start of main: resets the per-run state.
    void INIT_CPP();
    // Opens the results file; every later call writes into it.
    void OPF_CPP(const char *path);
    // Closes the results file (a second call does nothing).
    void CLF_CPP(const char *path);

    // Declares the service and the test that the following results belong to.
    void DCL_OP_CPP(int item, const char *name);
    void DCL_TST_CPP(int item, const char *name);
    // Repetition count of a test whose count is known only at run time.
    void DCL_FAC_REP_CPP(int item, long count);

    // Times the call of the code under test of one element.
    void START_CHRONO_CPP();
    void STOP_CHRONO_CPP();

    // An exception event: 0 outside tests, 1 initialisation, 2 call of the code
    // under test, 3 checks, 5 expected exception not raised, 6 expected exception caught.
    void EXCEP_CPP(int code);
    void EXCEP_CPP(int code, const char *name);

    // Checks of one element of a tested variable: bounds_computed is 1 when
    // the bounds were computed at run time (they are then reported),
    // show_only 1 when the value is shown and not judged.
    void EDV_INTEGER_CPP(int bounds_computed, int show_only, long value, int item, int radix,
                         long min, long max);
    void EDV_UNSIGNED_CPP(int bounds_computed, int show_only, unsigned long value, int item,
                          int radix, unsigned long min, unsigned long max);
    void EDV_CHAR_CPP(int bounds_computed, int show_only, char value, int item, char min, char max);
    void EDV_FLOAT_CPP(int bounds_computed, int show_only, float value, int item, float min,
                       float max);
    void EDV_DOUBLE_CPP(int bounds_computed, int show_only, double value, int item, double min,
                        double max);
    void EDV_LONG_DOUBLE_CPP(int bounds_computed, int show_only, long double value, int item,
                             long double min, long double max);
    void EDV_STR_CPP(int bounds_computed, int show_only, const char *value, int item,
                     const char *min, const char *max);
    void EDV_POINTER_CPP(int bounds_computed, int show_only, void *value, int item, void *expected);

    // Reports of initial values computed at run time.
    void PTU_INTEGER_CPP(long value, int item, int radix);
    void PTU_UNSIGNED_CPP(unsigned long value, int item, int radix);
    void PTU_BOOLEAN_CPP(long value, int item);
    void PTU_CHAR_CPP(char value, int item);
    void PTU_FLOAT_CPP(float value, int item);
    void PTU_DOUBLE_CPP(double value, int item);
    void PTU_LONG_DOUBLE_CPP(long double value, int item);

    // Table mode: the checks of table `item` are gathered into one result
    // (its failing elements reported one by one when it ends).
    void SET_MODE_TAB_CPP(int item);
    void UNSET_MODE_TAB_CPP(int item);
    // The end of a row of a table after the loop of dimension `depth`.
    void RUPT_CPP(int depth);
    // An exception raised while table or constant `item` was being checked.
    void ERV_CPP(int item);
    // Constant mode: the values checked are also the parts of learned constant
    // `item`, in brackets for arrays.
    void SET_MODE_CST_CPP(int item);
    void UNSET_MODE_CST_CPP(int item);
    void OPEN_BRA_CPP(int item);
    void CLOSE_BRA_CPP(int item);

    // Checks of the items of list `item`: an expected item missing, an item
    // compared with the expected one, items left over.
    void EDV_LST_ITEM_NOT_FOUND_CPP(const char *expected, int item);
    void EDV_LST_TEST_ITEM_CPP(const char *expected, bool equal, int item);
    void EDV_LST_ITEM_NOT_EXPECTED_CPP(int item);

    // One call of stub `stub` (its number in the test description), call number
    // `call` from 1: an L line, "N" when an input differed from the expected one.
    void EDV_CHRONO_MUET_CPP(int stub, int incorrect, long call);

    // Copies a text into a character array of `size` characters, cut to fit
    // (a null text gives an empty one): the texts a stub records.
    void STR_COPY_CPP(char *target, unsigned long size, const char *value);

    // Initialises a character array with a text, reporting it when asked.
    void INI_STR_CPP(char *target, int report, int item, const char *value);
    // The concatenation of texts up to a null one; the result stays valid
    // for the next few calls, so one check may use two of them.
    char *CONCAT_STR_CPP(const char *first, ...);

private:
    // The failed elements and row sizes of the table being checked (kept out
    // of this header, which the script compiler analyses).
    struct Tables;
    Tables &tables();
    // One check: a V line, or in table mode one more element of the table.
    void check_line(int item, const char *value, bool correct, int bounds_computed,
                    const char *min, const char *max);
    // One item of a list: a Y line for a failed one.
    void list_item(const char *marker, bool correct, int item);

    unsigned long long chrono_start_ = 0;
    int table_ = 0;                  // the table being checked, 0 when none
    long table_rank_ = 0;            // its elements checked so far
    bool table_bad_ = false;
    Tables *tables_ = nullptr;
    int constant_ = 0;               // the learned constant being checked, 0 when none
};

extern DvRunCpp dravo_run;

// Loop variables of the harness: J1, J2, ... run the repeated tests and
// dynamic value lists of a test, I1, I2, ... the dimensions of tested arrays.
extern int J1, J2, J3, J4, J5, J6, J7, J8, J9, J10, J11, J12, J13, J14, J15, J16;
extern int I1, I2, I3, I4, I5, I6, I7, I8, I9, I10, I11, I12, I13, I14, I15, I16;

// Start of main and the name of the trace file of the run.
#define DVU_INIT_DATA dravo_run.INIT_CPP();
#define DVU_TRACES_FILE(path) extern "C" { const char *dvu_traces_file = (path); }
extern "C" const char *dvu_traces_file;

// Copies of a caught expected exception into the harness's exception object.
#define DVW_EXCEP_REFCPY(target, caught) (*(target) = (caught))
#define DVW_EXCEP_PTRCPY(target, caught) (*(target) = *(caught))

// Lists of the code under test, as containers with front insertion and removal.
#define DVW_LST_CLEAR(list) ((list).clear())
#define DVW_LST_INSERT_BEGIN(list, ...) ((list).insert((list).begin(), __VA_ARGS__))
#define DVW_LST_EMPTY(list) ((list).empty())
#define DVW_LST_FRONT(list) ((list).front())
#define DVW_LST_COMPARE(obtained, expected) ((obtained) == (expected))
#define DVW_LST_ERASE_BEGIN(list) ((list).erase((list).begin()))

#endif
