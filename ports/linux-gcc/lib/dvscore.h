/* System-test runtime of the linux-gcc port, its C core: the types and
   constants of generated virtual testers, the run context of one tester and
   the operations that write its result file (.rio). The C++ runtime class
   and the C interface are thin layers over it. The contract between the
   generated code, this runtime and the report generator is SYSTEM-TEST.md.
   This header stays C89. */
#ifndef DVSCORE_H
#define DVSCORE_H

#include <stddef.h>
#include <stdlib.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef int DVL_T_INT;
typedef unsigned int DVL_T_UINT;
typedef unsigned int *DVL_PT_UINT;
typedef unsigned long DVL_T_ULONG;
typedef char DVL_T_CAR;
typedef char *DVL_PT_CAR;
typedef int DVL_T_ENUM;
typedef long DVL_T_LONG;
typedef float DVL_T_REAL;
typedef double DVL_T_DOUBLE;
typedef void *DVL_PT_VOID;
/* A date: microseconds of the monotonic clock. */
typedef unsigned long DVL_T_DATE;
typedef struct { DVL_T_DATE timer; } DVL_T_TIMER;

/* States of awaited messages (bit flags of the channel states). */
#define DVL_NOEVT 0
#define DVL_EVTOK 1
#define DVL_EVTKO 2
/* Conditions of a WAITTIL (generated code) over a message (and a channel state). */
#define DVL_MATCHING_1(m) ((m).dvl_state == DVL_EVTOK)
#define DVL_MATCHED_1(m) ((m).dvl_stateok != 0)
#define DVL_NOTMATCHING_1(m) ((m).dvl_state == DVL_EVTKO)
#define DVL_NOTMATCHED_1(m) ((m).dvl_stateko != 0)
#define DVL_MATCHING_2(m, c) ((((m).c) & DVL_EVTOK) != 0 && (m).dvl_state == DVL_EVTOK)
#define DVL_MATCHED_2(m, c) ((((m).c) & DVL_EVTOK) != 0)
#define DVL_NOTMATCHING_2(m, c) ((((m).c) & DVL_EVTKO) != 0 && (m).dvl_state == DVL_EVTKO)
#define DVL_NOTMATCHED_2(m, c) ((((m).c) & DVL_EVTKO) != 0)

/* Results of procsends and callbacks; 1 is a failure. */
#define DVL_MESSAGE_SENT 0
#define DVL_MESSAGE_READ 5
#define DVL_NO_MESSAGE 6

#define DVL_K_ID_SIZE 16
#define DVS_TAGTBUF_SIZE 1024
#define K_TRACECTX_MAX_PRIORITY 50
/* Event dates are in microseconds; a WAITTIL time-out and WTIME in milliseconds. */
#define DVL_WTIME_TO_TIME 1000UL
#define dvl_gran 1000UL
#define DVS_NAME_SIZE 256

/* The run context of one tester. The dvl_ctx* members are read and written
   by the generated code; dvs_private belongs to the core. */
typedef struct dvl_s_ctxrun {
  DVL_T_INT dvl_ctxfilter[26];
  DVL_T_INT dvl_ctxnuminstance;
  DVL_T_INT dvl_ctxoccid;
  DVL_T_ULONG dvl_ctxtimeout;
  DVL_T_INT dvl_ctxtagtsocket;
  DVL_T_INT dvl_ctxtagttimeout;
  DVL_T_INT dvl_ctxtagtcommactivated;
  DVL_T_CAR *dvl_ctxbuffertrace;
  DVL_T_INT dvl_ctxbuffersize;
  DVL_T_INT dvl_ctxbuffersizeleft;
  DVL_T_INT dvl_ctxtracepriority;
  DVL_T_CAR *dvl_ctxcurrentline;
  DVL_T_CAR *dvl_ctxlinetoerase;
  DVL_T_CAR *dvl_ctxlastline;
  DVL_T_CAR *dvl_instancename; /* points to dvs_instance */
  DVL_T_CAR dvl_ctxtesternaming[DVS_NAME_SIZE];
  DVL_T_INT dvl_ctxflagprobe;
  DVL_T_ULONG dvl_logdate;
  DVL_T_DATE dvl_ctxusrdate;
  DVL_T_ULONG dvl_ctxwtime;
  DVL_T_ULONG dvl_ctxlwait;
  DVL_T_ULONG dvl_ctxrcvtime;
  struct dvs_private *dvs_private;
  DVL_T_CAR dvs_instance[DVS_NAME_SIZE];
} DVL_T_CTXRUN;

/* Value kinds of the checks. */
enum dvs_kind { DVS_INT, DVS_LONG, DVS_FLOAT, DVS_DOUBLE, DVS_CHAR, DVS_BYTE, DVS_BYTETAB,
                DVS_STRING, DVS_NONIL, DVS_POINTER };
/* The widest integer of a check; GCC takes it in C89 too. */
#ifdef __GNUC__
__extension__ typedef long long dvs_integer;
#else
typedef long long dvs_integer;
#endif
/* A value of a check: the member its kind names is used. */
typedef struct dvs_value {
  dvs_integer i;
  double f;
  const char *s;
  const void *p;
} dvs_value;
/* Check modes: a VAR check, a message comparison, a dump. */
enum dvs_mode { DVS_VAR = 0, DVS_CMP = 1, DVS_DMP = 2 };

/* Set-up: every context starts zeroed. */
void dvs_init(DVL_T_CTXRUN *c);
void dvs_set_trace_functions(DVL_T_CTXRUN *c);
/* Tester command line: -RIO=<file>, -SET=<letters>, -INSTANCE=<name>,
   -OCCID=<n>; a bad or overlong argument ends the run with status 2. */
void dvs_set_lstflt(DVL_T_CTXRUN *c, int argc, char **argv, const char *letters);
void dvs_set_riofilename(DVL_T_CTXRUN *c, int argc, char **argv, const char *name);
void dvs_set_instancename(DVL_T_CTXRUN *c, int argc, char **argv, const char *name);
void dvs_set_occid(DVL_T_CTXRUN *c, int argc, char **argv, int occid);
void dvs_set_testernaming(DVL_T_CTXRUN *c);
void dvs_set_instancevalid(DVL_T_CTXRUN *c, int valid);
void dvs_set_instancerequired(DVL_T_CTXRUN *c, int required);
/* Opens the result file and writes its header and preamble; `tool` is the
   generator identifier ("DVS_C++", "DVS_C"), `generation` the date and
   process identifier of the test description, `debug` "D" or "". */
void dvs_initrio(DVL_T_CTXRUN *c, const char *tool, const char *generation, const char *debug,
                 int dynamic_following);
/* Writes the end record and closes the result file. */
void dvs_end(DVL_T_CTXRUN *c);

/* Trace buffer (trace levels 5, 10, 20, 50): writes the buffered records of
   at least `priority` (every record for K_TRACECTX_MAX_PRIORITY) and
   empties the buffer. */
void dvs_flush_circular_buffer(DVL_T_CTXRUN *c, int priority);
void dvs_rio_on(DVL_T_CTXRUN *c);
void dvs_rio_off(DVL_T_CTXRUN *c);

/* Steps; n is a record number of the test description, close its closing one. */
void dvs_startchronomarkloop(DVL_T_CTXRUN *c, int close, int n, int depth, int loop);
void dvs_stopchronomarkloop(DVL_T_CTXRUN *c, int state, int close, int depth, int loop);
void dvs_block_begin(DVL_T_CTXRUN *c, int close, int n, int depth, int loop);
void dvs_block_end(DVL_T_CTXRUN *c, int failed, int close, int depth, int loop);
void dvs_bproc(DVL_T_CTXRUN *c, int n);
void dvs_aproc(DVL_T_CTXRUN *c, int close);
void dvs_plain(DVL_T_CTXRUN *c, const char *code, int n);
void dvs_timed(DVL_T_CTXRUN *c, const char *code, int n);
void dvs_error_code(DVL_T_CTXRUN *c, int n, int code);
void dvs_setfilter(DVL_T_CTXRUN *c, const char *letters, int n, int set);
void dvs_trace_switch(DVL_T_CTXRUN *c, int n, int on);
void dvs_print(DVL_T_CTXRUN *c, int n, DVL_T_ULONG value);
void dvs_pause(DVL_T_ULONG milliseconds);
void dvs_msgdate(DVL_T_CTXRUN *c, int n);
void dvs_bcf(DVL_T_CTXRUN *c, int n);
int dvs_cf(DVL_T_CTXRUN *c, int close);
void dvs_catch(DVL_T_CTXRUN *c);
void dvs_send(DVL_T_CTXRUN *c, int n, const char *name);
void dvs_endsend(DVL_T_CTXRUN *c, int state, int close);
void dvs_waittil(DVL_T_CTXRUN *c, int n);
void dvs_waittil_error(DVL_T_CTXRUN *c, int n, int code);
void dvs_evt(DVL_T_CTXRUN *c, int n, int channel, int dynamic, const char *type);
void dvs_endevt(DVL_T_CTXRUN *c, int close);
void dvs_def_msg(DVL_T_CTXRUN *c, int n);
void dvs_endwaittil(DVL_T_CTXRUN *c, int status, int close, const char *type);
void dvs_state(DVL_T_CTXRUN *c, int value, int n);
DVL_T_ULONG dvs_getevtdate(DVL_T_CTXRUN *c);
DVL_T_ULONG dvs_getwtime(DVL_T_CTXRUN *c);
void dvs_brdv(DVL_T_CTXRUN *c, int n, const char *name);
void dvs_ardv(DVL_T_CTXRUN *c, int n, int failed, const char *name);
int dvs_intersend(DVL_T_CTXRUN *c, const char *value, const char *destination);
void dvs_isend(DVL_T_CTXRUN *c, int n, int failed, const char *value, const char *destination);
void dvs_irecv(DVL_T_CTXRUN *c, int n);
void dvs_end_irecv(DVL_T_CTXRUN *c, int n, int status, const char *sender, const char *info);
int dvs_rdv(DVL_T_CTXRUN *c, const char *name);
int dvs_interrecv(DVL_T_CTXRUN *c, char *buffer, int size, char **sender, char **info);

/* Checks and dumps. */
/* Opens a check list, or closes the open one; the close answers nonzero
   when a check of the list failed. */
int dvs_var(DVL_T_CTXRUN *c, int n);
void dvs_vartab(DVL_T_CTXRUN *c, int n);
void dvs_varstruct(DVL_T_CTXRUN *c, int n);
void dvs_varplage(DVL_T_CTXRUN *c, int n, int low, int high);
void dvs_var_catch(DVL_T_CTXRUN *c, int n);
int dvs_cmp(DVL_T_CTXRUN *c);
void dvs_setflagrt(DVL_T_CTXRUN *c);
/* One element: `expected` unused in dumps and comparisons write nothing. */
void dvs_check(DVL_T_CTXRUN *c, int mode, int kind, int n, dvs_value actual, dvs_value expected, int base,
               int index, int bound);
/* A MIN/MAX element; a flag 0 leaves that bound open. */
void dvs_check_range(DVL_T_CTXRUN *c, int mode, int kind, int n, dvs_value actual, int has_min,
                     dvs_value min, int has_max, dvs_value max, int base, int index, int bound);
/* An argument or return value of a call: flag 1 compares with `expected`,
   2 checks `initial` to `expected` as an interval, 0 records only. */
void dvs_call_check(DVL_T_CTXRUN *c, int kind, int flag, dvs_value initial, dvs_value expected,
                    dvs_value actual, int n);

/* The context of the tester that last opened its result file in this thread. */
DVL_T_CTXRUN *dvs_current(void);
/* Frees what a context holds without writing (a tester that never ended). */
void dvs_discard(DVL_T_CTXRUN *c);

/* Live sequence diagram: the text goes to the agent when one is connected. */
void dvs_dynamic(DVL_T_CTXRUN *c, const char *text);

/* Free functions of the generated code. */
void dvl_get_date(DVL_T_DATE *date);
DVL_T_ULONG dvs_elapsed_ms(const DVL_T_DATE *date);
void dvl_sleep(DVL_T_ULONG microseconds);
void priv_exit(int state)
#if defined(__GNUC__)
    __attribute__((noreturn))
#endif
    ;
/* The inter-tester receipt: fails at once without a connected agent. */
int priv_interrecv(DVL_T_INT *socket, DVL_T_INT timeout, char *buffer, int size, char **sender, char **info);
/* A probe beyond the probe table of the system under test. */
void dvl_probe_refused(const char *instance, int limit);
/* Writes a runtime message on the standard error stream. */
void dvs_message(const char *format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

#ifdef __cplusplus
}
#endif

#endif
