/* System-test runtime of the linux-gcc port for C virtual testers (the
   testers dvspreproC writes): the portability macros, the run context type
   and the dvl_ routines the generated code calls, each taking the run
   context "&(dvl_ctx->dvl_ctxrun)" first, over the C core of dvscore.h.
   TP.h includes it for a C file that defines USE_DVS. It stays C89 and,
   with DVL_KR, gives the K&R forms of the function heads. See
   SYSTEM-TEST.md for what each call writes. */
#ifndef DVSRUN_C_H
#define DVSRUN_C_H

#include "dvscore.h"
#include "dvsagent.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Function heads: "f DVL_DP ((a, b)) DVL_BP" then "T a DVL_SP" ... "T b DVL_EP";
   prototypes "f DVL_PP ((T a, T b));". */
#ifdef DVL_KR
#define DVL_DP(args) args
#define DVL_BP
#define DVL_SP ;
#define DVL_EP ;
#define DVL_PP(args) ()
#define DVL_CONST
#else
#define DVL_DP(args) (
#define DVL_BP
#define DVL_SP ,
#define DVL_EP )
#define DVL_PP(args) args
#define DVL_CONST const
#endif

/* A static function that a tester may leave uncalled (a block whose
   scenarios the selection left out). */
#if defined(__GNUC__)
#define DVL_UNUSED __attribute__((unused))
/* The generated shape declares locals that some testers leave unused. */
#pragma GCC diagnostic ignored "-Wunused-variable"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#else
#define DVL_UNUSED
#endif

/* A C tester has no exceptions: a call frame is a plain block. */
#undef DVL_HANDLE_EXCEPTION
#define DVL_TRY {
#define DVL_END_TRY }

#define NIL 0
#define NONIL ((void *)1)

typedef DVL_T_CTXRUN DVL_T_RUNCTX;

/* Thread entry of a tester built with -THREAD. */
typedef void *DVL_T_THREAD_RETURN;
typedef struct dvl_s_arg {
  char *dvl_filters;
  char *dvl_riofilename;
  char *dvl_instance;
  int dvl_occid;
} DVL_T_ARG, *DVL_PT_ARG;

/* ---- C library wrappers ---- */

/* Copies into an array are cut at its size with a message; the target of
   dvl_strcpy and dvl_strcat is always an array in generated code. */
char *dvl_copy_within(char *target, size_t size, const char *value);
char *dvl_append_within(char *target, size_t size, const char *value);
#define dvl_strcpy(d, s) dvl_copy_within((d), sizeof(d), (s))
#define dvl_strcat(d, s) dvl_append_within((d), sizeof(d), (s))
int dvl_strcmp(const char *a, const char *b);
int dvl_strncmp(const char *a, const char *b, size_t n);
char *dvl_strstr(const char *text, const char *part);
int dvl_sprintf(char *target, const char *format, ...);
void *dvl_memcpy(void *target, const void *source, size_t n);
void *dvl_memset(void *target, int value, size_t n);
/* Zero-filled; a failed allocation ends the run with status 2. */
void *dvl_malloc(size_t size);
void dvl_free(void *p);

/* ---- the tester's arguments ---- */

/* Copies a tester argument (or a name made from it) into its array; one
   that does not fit ends the run with a message and the status 2. */
void dvl_argument_copy(char *target, size_t size, const char *value, const char *what);
void dvl_argument_append(char *target, size_t size, const char *value, const char *what);
/* The tester naming: "<name>_<occurrence>" within the context's array. */
void dvl_name_tester(DVL_T_RUNCTX *c, const char *name, int occid);

/* ---- run control ---- */

void dvl_initrun(DVL_T_RUNCTX *c);
void dvl_set_trace_functions(DVL_T_RUNCTX *c);
void dvl_initrio_with_dynamicfollowing(DVL_T_RUNCTX *c, const char *rio, const char *filters, int not_only,
                                       int first, const char *instance, int occid, const char *generation,
                                       const char *debug);
void dvl_initrio_no_dynamicfollowing(DVL_T_RUNCTX *c, const char *rio, const char *filters, int not_only,
                                     int first, const char *instance, int occid, const char *generation,
                                     const char *debug);
/* The result file of a probe (probe mode): no dynamic following. */
void dvl_initrio(DVL_T_RUNCTX *c, const char *rio, const char *filters, int not_only, int first,
                 const char *instance, int occid, const char *generation, const char *debug);
void dvl_end(DVL_T_RUNCTX *c);
void dvl_flush_circular_buffer(DVL_T_RUNCTX *c, int priority);
void dvl_rio_on(DVL_T_RUNCTX *c);
void dvl_rio_off(DVL_T_RUNCTX *c);
void dvl_startchronomarkloop(DVL_T_RUNCTX *c, int close, int n, int depth, int loop, const char *name, int text,
                             int file);
void dvl_stopchronomarkloop(DVL_T_RUNCTX *c, int state, int close, int depth, int loop, const char *name,
                            int text, int file);
void dvl_binit(DVL_T_RUNCTX *c, int close, int n, int depth, int loop);
void dvl_bterm(DVL_T_RUNCTX *c, int close, int n, int depth, int loop);
void dvl_bexcep(DVL_T_RUNCTX *c, int close, int n, int depth, int loop);
void dvl_ainit(DVL_T_RUNCTX *c, int failed, int close, int depth, int loop);
void dvl_aterm(DVL_T_RUNCTX *c, int failed, int close, int depth, int loop);
void dvl_aexcep(DVL_T_RUNCTX *c, int failed, int close, int depth, int loop);
void dvl_bproc(DVL_T_RUNCTX *c, int n);
void dvl_aproc(DVL_T_RUNCTX *c, int close);
void dvl_comment(DVL_T_RUNCTX *c, int n);
void dvl_error(DVL_T_RUNCTX *c, int n);
void dvl_rioexit(DVL_T_RUNCTX *c, int n);
void dvl_trace_on(DVL_T_RUNCTX *c, int n);
void dvl_trace_off(DVL_T_RUNCTX *c, int n);
void dvl_flush_trace(DVL_T_RUNCTX *c, int n);
void dvl_msgdate(DVL_T_RUNCTX *c, int n);
void dvl_nomsg(DVL_T_RUNCTX *c, int n);
void dvl_numofid(DVL_T_RUNCTX *c, int n);
void dvl_setfilter(DVL_T_RUNCTX *c, const char *letters, int n);
void dvl_unsetfilter(DVL_T_RUNCTX *c, const char *letters, int n);
void dvl_enable(DVL_T_RUNCTX *c, DVL_T_INT (*cleanup)());
void dvl_disable(DVL_T_RUNCTX *c, DVL_T_INT (*cleanup)());
void dvl_print(DVL_T_RUNCTX *c, int n, DVL_T_ULONG value);
void dvl_pause(DVL_T_ULONG milliseconds);
/* Milliseconds since the date a timer holds. */
DVL_T_ULONG dvl_time(DVL_T_DATE *date);
void dvl_thr_exit(int state)
#if defined(__GNUC__)
    __attribute__((noreturn))
#endif
    ;

/* ---- messages and waiting ---- */

void dvl_send(DVL_T_RUNCTX *c, int n, const char *name);
void dvl_end_send(DVL_T_RUNCTX *c, int state, int close);
void dvl_endsend(DVL_T_RUNCTX *c, int state, int close);
void dvl_waittil(DVL_T_RUNCTX *c, int n);
DVL_T_ULONG dvl_getevtdate(DVL_T_RUNCTX *c);
DVL_T_ULONG dvl_getwtime(DVL_T_RUNCTX *c);
void dvl_nodefmsg(DVL_T_RUNCTX *c, int n);
void dvl_noaddid(DVL_T_RUNCTX *c, int n);
void dvl_evt(DVL_T_RUNCTX *c, int n, int channel, int dynamic, const char *type);
void dvl_endevt(DVL_T_RUNCTX *c, int close);
void dvl_def_msg(DVL_T_RUNCTX *c, int n);
void dvl_state(DVL_T_RUNCTX *c, int value, int n);
void dvl_endwaittil(DVL_T_RUNCTX *c, int status, int close, const char *type);
void dvl_brdv(DVL_T_RUNCTX *c, int n, const char *name);
void dvl_ardv(DVL_T_RUNCTX *c, int n, int failed, const char *name);
/* Nonzero when the rendezvous failed (at once without an agent). */
int dvl_rdv(const char *name);
int dvl_intersend(DVL_T_RUNCTX *c, const char *value, const char *destination);
void dvl_isend(DVL_T_RUNCTX *c, int n, int failed, const char *value, const char *destination);
void dvl_irecv(DVL_T_RUNCTX *c, int n);
void dvl_end_irecv(DVL_T_RUNCTX *c, int n, int status, const char *sender, const char *info);
void dvl_endoftester_tagtlk(DVL_T_RUNCTX *c);
/* Event-API style: the first of the n descriptors that has data to read,
   or 0 when none has (a null or negative descriptor is skipped). */
int dvl_pollevt(int **ids, int n);

/* Live sequence diagram (DVS_DYNFLW). */
void dvl_notify_tsf(DVL_T_RUNCTX *c, int file, long identity, long check);
void dvl_declare_ni_tsf(DVL_T_RUNCTX *c, int file);
void dvl_special_block_tsf(DVL_T_RUNCTX *c, int text, int file, int kind, int begin);
void dvl_send_tsf(DVL_T_RUNCTX *c, int text, int file);
void dvl_begin_waittil_tsf(DVL_T_RUNCTX *c, int text, int file);
void dvl_end_waittil_tsf(DVL_T_RUNCTX *c, int text, int file, int status);
void dvl_waittil_tsf(DVL_T_RUNCTX *c, const char *type, int text, int file);
void dvl_rdv_reached_tsf(DVL_T_RUNCTX *c, int failed, int text, int file);
void dvl_intersend_tsf(DVL_T_RUNCTX *c, int text, int file, const char *destination);
void dvl_interrecv_tsf(DVL_T_RUNCTX *c, int text, int file, const char *info, const char *sender);

/* ---- checks and dumps ---- */

int dvl_var(DVL_T_RUNCTX *c, int n);
void dvl_var_va(DVL_T_RUNCTX *c, int n);
int dvl_end_var_va(DVL_T_RUNCTX *c, int close);
void dvl_vartab(DVL_T_RUNCTX *c, int n);
void dvl_varstruct(DVL_T_RUNCTX *c, int n);
void dvl_varplage(DVL_T_RUNCTX *c, int n, int low, int high);
void dvl_varreset(DVL_T_RUNCTX *c);
void dvl_var_catch(DVL_T_RUNCTX *c, int n);
int dvl_cmp(DVL_T_RUNCTX *c);
void dvl_setflagrt(DVL_T_RUNCTX *c);
void dvl_bcf(DVL_T_RUNCTX *c, int n);
int dvl_cf(DVL_T_RUNCTX *c, int close);
void dvl_catch(DVL_T_RUNCTX *c);

/* Elementary checks: var_ against an expected value, cmp_ against the
   reference message, dmp_ a dump; the index is read for an element of an
   array (bound 0 or more). Integers travel as long, reals as double. */
#define DVL_INTEGER_CHECKS(op)                                                                             \
  void dvl_var_##op(DVL_T_RUNCTX *c, int n, long a, long e, int base, int i, int k);                       \
  void dvl_cmp_##op(DVL_T_RUNCTX *c, int n, long a, long e, int i, int k);                                 \
  void dvl_dmp_##op(DVL_T_RUNCTX *c, int n, long a, int base, int i, int k);
DVL_INTEGER_CHECKS(int_c)
DVL_INTEGER_CHECKS(long_c)
DVL_INTEGER_CHECKS(byte_c)
#undef DVL_INTEGER_CHECKS
#define DVL_PLAIN_CHECKS(op, type)                                                                         \
  void dvl_var_##op(DVL_T_RUNCTX *c, int n, type a, type e, int i, int k);                                 \
  void dvl_cmp_##op(DVL_T_RUNCTX *c, int n, type a, type e, int i, int k);                                 \
  void dvl_dmp_##op(DVL_T_RUNCTX *c, int n, type a, int i, int k);
DVL_PLAIN_CHECKS(char_c, long)
DVL_PLAIN_CHECKS(bytetab_c, long)
DVL_PLAIN_CHECKS(float_c, double)
DVL_PLAIN_CHECKS(double_c, double)
DVL_PLAIN_CHECKS(string_c, const char *)
DVL_PLAIN_CHECKS(nonil_c, const void *)
DVL_PLAIN_CHECKS(pointer_c, const void *)
#undef DVL_PLAIN_CHECKS
#define DVL_RANGE_CHECKS(op, type)                                                                         \
  void dvl_var_range_##op(DVL_T_RUNCTX *c, int n, type a, int has_min, type min, int has_max, type max,      \
                          int base, int i, int k);                                                         \
  void dvl_cmp_range_##op(DVL_T_RUNCTX *c, int n, type a, int has_min, type min, int has_max, type max,      \
                          int i, int k);                                                                   \
  void dvl_dmp_range_##op(DVL_T_RUNCTX *c, int n, int has_min, type min, int has_max, type max, int base,    \
                          int i, int k);
DVL_RANGE_CHECKS(int_c, long)
DVL_RANGE_CHECKS(byte_c, long)
DVL_RANGE_CHECKS(long_c, long)
DVL_RANGE_CHECKS(float_c, double)
DVL_RANGE_CHECKS(double_c, double)
#undef DVL_RANGE_CHECKS
/* Arguments and results of calls: flag 1 against the expected value, 2 an
   interval from the input to the expected value, 0 recorded only. */
void dvl_int_c(DVL_T_RUNCTX *c, int flag, long initial, long expected, long actual, int n);
void dvl_char_c(DVL_T_RUNCTX *c, int flag, long initial, long expected, long actual, int n);
void dvl_long_c(DVL_T_RUNCTX *c, int flag, long initial, long expected, long actual, int n);
void dvl_float_c(DVL_T_RUNCTX *c, int flag, double initial, double expected, double actual, int n);
void dvl_double_c(DVL_T_RUNCTX *c, int flag, double initial, double expected, double actual, int n);
void dvl_string_c(DVL_T_RUNCTX *c, int flag, const char *initial, const char *expected, const char *actual, int n);
void dvl_nonil_c(DVL_T_RUNCTX *c, int flag, const void *initial, const void *expected, const void *actual, int n);
void dvl_pointer_c(DVL_T_RUNCTX *c, int flag, const void *initial, const void *expected, const void *actual, int n);

#ifdef __cplusplus
}
#endif

#endif
