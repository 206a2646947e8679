/* System-test runtime of the linux-gcc port for C virtual testers: the dvl_
   routines of dvsrun_c.h over the C core. C89. */
#include "dvsrun_c.h"

#include <poll.h>
#include <pthread.h>
#include <stdarg.h>

/* ---- C library wrappers ---- */

static void cut(const char *what, size_t size)
{
  dvs_message("%s cut to %lu characters", what, (unsigned long)(size - 1));
}

char *dvl_copy_within(char *target, size_t size, const char *value)
{
  size_t n = value ? strlen(value) : 0;
  if (size == 0)
    return target;
  if (n >= size) {
    cut("copy", size);
    n = size - 1;
  }
  memmove(target, value ? value : "", n);
  target[n] = 0;
  return target;
}

char *dvl_append_within(char *target, size_t size, const char *value)
{
  size_t used = strlen(target), n = value ? strlen(value) : 0;
  if (used + n >= size) {
    cut("concatenation", size);
    n = used + 1 >= size ? 0 : size - 1 - used;
  }
  memmove(target + used, value ? value : "", n);
  target[used + n] = 0;
  return target;
}

int dvl_strcmp(const char *a, const char *b) { return strcmp(a ? a : "", b ? b : ""); }
int dvl_strncmp(const char *a, const char *b, size_t n) { return strncmp(a ? a : "", b ? b : "", n); }
char *dvl_strstr(const char *text, const char *part) { return strstr(text ? text : "", part ? part : ""); }

int dvl_sprintf(char *target, const char *format, ...)
{
  va_list args;
  int n;
  va_start(args, format);
  n = vsprintf(target, format, args);
  va_end(args);
  return n;
}

void *dvl_memcpy(void *target, const void *source, size_t n) { return memcpy(target, source, n); }
void *dvl_memset(void *target, int value, size_t n) { return memset(target, value, n); }

void *dvl_malloc(size_t size)
{
  void *p = calloc(1, size ? size : 1);
  if (!p) {
    dvs_message("out of memory (%lu bytes)", (unsigned long)size);
    exit(2);
  }
  return p;
}

void dvl_free(void *p) { free(p); }

/* ---- the tester's arguments ---- */

void dvl_argument_copy(char *target, size_t size, const char *value, const char *what)
{
  const size_t n = value ? strlen(value) : 0;
  if (n >= size) {
    dvs_message("%s too long (%lu characters, at most %lu)", what, (unsigned long)n, (unsigned long)(size - 1));
    exit(2);
  }
  memcpy(target, value ? value : "", n + 1);
}

void dvl_argument_append(char *target, size_t size, const char *value, const char *what)
{
  const size_t used = strlen(target), n = value ? strlen(value) : 0;
  if (used + n >= size) {
    dvs_message("%s too long (%lu characters, at most %lu)", what, (unsigned long)(used + n),
                (unsigned long)(size - 1));
    exit(2);
  }
  memcpy(target + used, value ? value : "", n + 1);
}

void dvl_name_tester(DVL_T_RUNCTX *c, const char *name, int occid)
{
  char number[32];
  sprintf(number, "_%d", occid);
  dvl_argument_copy(c->dvl_ctxtesternaming, sizeof c->dvl_ctxtesternaming, name, "tester name");
  dvl_argument_append(c->dvl_ctxtesternaming, sizeof c->dvl_ctxtesternaming, number, "tester name");
}

/* ---- run control ---- */

void dvl_initrun(DVL_T_RUNCTX *c) { dvs_init(c); }
void dvl_set_trace_functions(DVL_T_RUNCTX *c) { dvs_set_trace_functions(c); }

/* Whether the tester is the only instance, or the first, changes nothing here. */
static void initrio(DVL_T_RUNCTX *c, const char *rio, const char *filters, int not_only, int first,
                    const char *instance, int occid, const char *generation, const char *debug,
                    int dynamic_following)
{
  char *none = NULL;
  (void)not_only;
  (void)first;
  dvs_set_riofilename(c, 0, &none, rio && *rio ? rio : NULL);
  if (filters && *filters)
    dvs_set_lstflt(c, 0, &none, filters);
  if (instance)
    dvs_set_instancename(c, 0, &none, instance);
  c->dvl_ctxoccid = occid;
  dvs_set_instancevalid(c, c->dvl_ctxnuminstance >= 0);
  dvs_set_instancerequired(c, 0);
  dvs_initrio(c, "DVS_C", generation, debug, dynamic_following);
}

void dvl_initrio_with_dynamicfollowing(DVL_T_RUNCTX *c, const char *rio, const char *filters, int not_only,
                                       int first, const char *instance, int occid, const char *generation,
                                       const char *debug)
{
  initrio(c, rio, filters, not_only, first, instance, occid, generation, debug, 1);
}

void dvl_initrio_no_dynamicfollowing(DVL_T_RUNCTX *c, const char *rio, const char *filters, int not_only,
                                     int first, const char *instance, int occid, const char *generation,
                                     const char *debug)
{
  initrio(c, rio, filters, not_only, first, instance, occid, generation, debug, 0);
}

void dvl_initrio(DVL_T_RUNCTX *c, const char *rio, const char *filters, int not_only, int first,
                 const char *instance, int occid, const char *generation, const char *debug)
{
  initrio(c, rio, filters, not_only, first, instance, occid, generation, debug, 0);
}

void dvl_end(DVL_T_RUNCTX *c) { dvs_end(c); }
void dvl_flush_circular_buffer(DVL_T_RUNCTX *c, int priority) { dvs_flush_circular_buffer(c, priority); }
void dvl_rio_on(DVL_T_RUNCTX *c) { dvs_rio_on(c); }
void dvl_rio_off(DVL_T_RUNCTX *c) { dvs_rio_off(c); }

void dvl_startchronomarkloop(DVL_T_RUNCTX *c, int close, int n, int depth, int loop, const char *name, int text,
                             int file)
{
  (void)name;
  (void)text;
  (void)file;
  dvs_startchronomarkloop(c, close, n, depth, loop);
}

void dvl_stopchronomarkloop(DVL_T_RUNCTX *c, int state, int close, int depth, int loop, const char *name,
                            int text, int file)
{
  (void)name;
  (void)text;
  (void)file;
  dvs_stopchronomarkloop(c, state, close, depth, loop);
}

void dvl_binit(DVL_T_RUNCTX *c, int close, int n, int depth, int loop) { dvs_block_begin(c, close, n, depth, loop); }
void dvl_bterm(DVL_T_RUNCTX *c, int close, int n, int depth, int loop) { dvs_block_begin(c, close, n, depth, loop); }
void dvl_bexcep(DVL_T_RUNCTX *c, int close, int n, int depth, int loop) { dvs_block_begin(c, close, n, depth, loop); }
void dvl_ainit(DVL_T_RUNCTX *c, int failed, int close, int depth, int loop)
{
  dvs_block_end(c, failed, close, depth, loop);
}
void dvl_aterm(DVL_T_RUNCTX *c, int failed, int close, int depth, int loop)
{
  dvs_block_end(c, failed, close, depth, loop);
}
void dvl_aexcep(DVL_T_RUNCTX *c, int failed, int close, int depth, int loop)
{
  dvs_block_end(c, failed, close, depth, loop);
}
void dvl_bproc(DVL_T_RUNCTX *c, int n) { dvs_bproc(c, n); }
void dvl_aproc(DVL_T_RUNCTX *c, int close) { dvs_aproc(c, close); }
void dvl_comment(DVL_T_RUNCTX *c, int n) { dvs_plain(c, "c", n); }
void dvl_error(DVL_T_RUNCTX *c, int n) { dvs_error_code(c, n, 1); }
void dvl_rioexit(DVL_T_RUNCTX *c, int n) { dvs_plain(c, "q", n); }
void dvl_trace_on(DVL_T_RUNCTX *c, int n) { dvs_trace_switch(c, n, 1); }
void dvl_trace_off(DVL_T_RUNCTX *c, int n) { dvs_trace_switch(c, n, 0); }
void dvl_flush_trace(DVL_T_RUNCTX *c, int n) { dvs_timed(c, "ft", n); }
void dvl_msgdate(DVL_T_RUNCTX *c, int n) { dvs_msgdate(c, n); }
void dvl_nomsg(DVL_T_RUNCTX *c, int n) { dvs_error_code(c, n, 3); }
void dvl_numofid(DVL_T_RUNCTX *c, int n) { dvs_error_code(c, n, 6); }
void dvl_setfilter(DVL_T_RUNCTX *c, const char *letters, int n) { dvs_setfilter(c, letters, n, 1); }
void dvl_unsetfilter(DVL_T_RUNCTX *c, const char *letters, int n) { dvs_setfilter(c, letters, n, 0); }

/* The cleanup procedure is the script's; this runtime records nothing for it. */
void dvl_enable(DVL_T_RUNCTX *c, DVL_T_INT (*cleanup)())
{
  (void)c;
  (void)cleanup;
}
void dvl_disable(DVL_T_RUNCTX *c, DVL_T_INT (*cleanup)())
{
  (void)c;
  (void)cleanup;
}

void dvl_print(DVL_T_RUNCTX *c, int n, DVL_T_ULONG value) { dvs_print(c, n, value); }
void dvl_pause(DVL_T_ULONG milliseconds) { dvs_pause(milliseconds); }
DVL_T_ULONG dvl_time(DVL_T_DATE *date) { return dvs_elapsed_ms(date); }
void dvl_thr_exit(int state) { pthread_exit((void *)(size_t)state); }

/* ---- messages and waiting ---- */

void dvl_send(DVL_T_RUNCTX *c, int n, const char *name) { dvs_send(c, n, name); }
void dvl_end_send(DVL_T_RUNCTX *c, int state, int close) { dvs_endsend(c, state, close); }
void dvl_endsend(DVL_T_RUNCTX *c, int state, int close) { dvs_endsend(c, state, close); }
void dvl_waittil(DVL_T_RUNCTX *c, int n) { dvs_waittil(c, n); }
DVL_T_ULONG dvl_getevtdate(DVL_T_RUNCTX *c) { return dvs_getevtdate(c); }
DVL_T_ULONG dvl_getwtime(DVL_T_RUNCTX *c) { return dvs_getwtime(c); }
void dvl_nodefmsg(DVL_T_RUNCTX *c, int n) { dvs_waittil_error(c, n, 4); }
void dvl_noaddid(DVL_T_RUNCTX *c, int n) { dvs_waittil_error(c, n, 5); }
void dvl_evt(DVL_T_RUNCTX *c, int n, int channel, int dynamic, const char *type)
{
  dvs_evt(c, n, channel, dynamic, type);
}
void dvl_endevt(DVL_T_RUNCTX *c, int close) { dvs_endevt(c, close); }
void dvl_def_msg(DVL_T_RUNCTX *c, int n) { dvs_def_msg(c, n); }
void dvl_state(DVL_T_RUNCTX *c, int value, int n) { dvs_state(c, value, n); }
void dvl_endwaittil(DVL_T_RUNCTX *c, int status, int close, const char *type)
{
  dvs_endwaittil(c, status, close, type);
}
void dvl_brdv(DVL_T_RUNCTX *c, int n, const char *name) { dvs_brdv(c, n, name); }
void dvl_ardv(DVL_T_RUNCTX *c, int n, int failed, const char *name) { dvs_ardv(c, n, failed, name); }
int dvl_rdv(const char *name) { return dvs_rdv(dvs_current(), name ? name : ""); }
int dvl_intersend(DVL_T_RUNCTX *c, const char *value, const char *destination)
{
  return dvs_intersend(c, value, destination);
}
void dvl_isend(DVL_T_RUNCTX *c, int n, int failed, const char *value, const char *destination)
{
  dvs_isend(c, n, failed, value, destination);
}
void dvl_irecv(DVL_T_RUNCTX *c, int n) { dvs_irecv(c, n); }
void dvl_end_irecv(DVL_T_RUNCTX *c, int n, int status, const char *sender, const char *info)
{
  dvs_end_irecv(c, n, status, sender, info);
}
void dvl_endoftester_tagtlk(DVL_T_RUNCTX *c) { dvs_dynamic(c, "END"); }

int dvl_pollevt(int **ids, int n)
{
  int i;
  for (i = 0; ids && i < n && i < DVL_K_ID_SIZE; i++) {
    struct pollfd p;
    if (!ids[i] || *ids[i] <= 0)
      continue;
    p.fd = *ids[i];
    p.events = POLLIN;
    p.revents = 0;
    if (poll(&p, 1, 0) > 0 && (p.revents & POLLIN))
      return *ids[i];
  }
  return 0;
}

/* One line of the live sequence diagram: an operation, numbers, then texts. */
static void follow(DVL_T_RUNCTX *c, const char *operation, int count, const long *numbers, const char *text1,
                   const char *text2)
{
  char line[512];
  size_t used;
  int i;
  used = (size_t)sprintf(line, "%s", operation);
  for (i = 0; i < count; i++)
    used += (size_t)sprintf(line + used, " %ld", numbers[i]);
  if (text1) {
    /* Texts are cut so that the line stays within its array. */
    used += (size_t)sprintf(line + used, " \"%.200s\"", text1);
  }
  if (text2)
    sprintf(line + used, " \"%.200s\"", text2);
  dvs_dynamic(c, line);
}

void dvl_notify_tsf(DVL_T_RUNCTX *c, int file, long identity, long check)
{
  long v[3];
  v[0] = file;
  v[1] = identity;
  v[2] = check;
  follow(c, "NOTIFY", 3, v, NULL, NULL);
}
void dvl_declare_ni_tsf(DVL_T_RUNCTX *c, int file)
{
  long v[1];
  v[0] = file;
  follow(c, "DECLARE", 1, v, NULL, NULL);
}
void dvl_special_block_tsf(DVL_T_RUNCTX *c, int text, int file, int kind, int begin)
{
  long v[4];
  v[0] = text;
  v[1] = file;
  v[2] = kind;
  v[3] = begin;
  follow(c, "BLOCK", 4, v, NULL, NULL);
}
void dvl_send_tsf(DVL_T_RUNCTX *c, int text, int file)
{
  long v[2];
  v[0] = text;
  v[1] = file;
  follow(c, "SEND", 2, v, NULL, NULL);
}
void dvl_begin_waittil_tsf(DVL_T_RUNCTX *c, int text, int file)
{
  long v[2];
  v[0] = text;
  v[1] = file;
  follow(c, "WAITTIL", 2, v, NULL, NULL);
}
void dvl_end_waittil_tsf(DVL_T_RUNCTX *c, int text, int file, int status)
{
  long v[3];
  v[0] = text;
  v[1] = file;
  v[2] = status;
  follow(c, "ENDWAITTIL", 3, v, NULL, NULL);
}
void dvl_waittil_tsf(DVL_T_RUNCTX *c, const char *type, int text, int file)
{
  long v[2];
  v[0] = text;
  v[1] = file;
  follow(c, "EVENT", 2, v, type ? type : "", NULL);
}
void dvl_rdv_reached_tsf(DVL_T_RUNCTX *c, int failed, int text, int file)
{
  long v[3];
  v[0] = failed;
  v[1] = text;
  v[2] = file;
  follow(c, "RDV", 3, v, NULL, NULL);
}
void dvl_intersend_tsf(DVL_T_RUNCTX *c, int text, int file, const char *destination)
{
  long v[2];
  v[0] = text;
  v[1] = file;
  follow(c, "INTERSEND", 2, v, destination ? destination : "", NULL);
}
void dvl_interrecv_tsf(DVL_T_RUNCTX *c, int text, int file, const char *info, const char *sender)
{
  long v[2];
  v[0] = text;
  v[1] = file;
  follow(c, "INTERRECV", 2, v, info ? info : "", sender ? sender : "");
}

/* ---- checks and dumps ---- */

int dvl_var(DVL_T_RUNCTX *c, int n) { return dvs_var(c, n); }
void dvl_var_va(DVL_T_RUNCTX *c, int n) { (void)dvs_var(c, n); }
int dvl_end_var_va(DVL_T_RUNCTX *c, int close) { return dvs_var(c, close); }
void dvl_vartab(DVL_T_RUNCTX *c, int n) { dvs_vartab(c, n); }
void dvl_varstruct(DVL_T_RUNCTX *c, int n) { dvs_varstruct(c, n); }
void dvl_varplage(DVL_T_RUNCTX *c, int n, int low, int high) { dvs_varplage(c, n, low, high); }
void dvl_varreset(DVL_T_RUNCTX *c) { (void)c; }
void dvl_var_catch(DVL_T_RUNCTX *c, int n) { dvs_var_catch(c, n); }
int dvl_cmp(DVL_T_RUNCTX *c) { return dvs_cmp(c); }
void dvl_setflagrt(DVL_T_RUNCTX *c) { dvs_setflagrt(c); }
void dvl_bcf(DVL_T_RUNCTX *c, int n) { dvs_bcf(c, n); }
int dvl_cf(DVL_T_RUNCTX *c, int close) { return dvs_cf(c, close); }
void dvl_catch(DVL_T_RUNCTX *c) { dvs_catch(c); }

static dvs_value ival(long v)
{
  dvs_value x;
  x.i = v;
  x.f = 0.0;
  x.s = NULL;
  x.p = NULL;
  return x;
}
static dvs_value fval(double v)
{
  dvs_value x = ival(0);
  x.f = v;
  return x;
}
static dvs_value sval(const char *v)
{
  dvs_value x = ival(0);
  x.s = v;
  return x;
}
static dvs_value pval(const void *v)
{
  dvs_value x = ival(0);
  x.p = v;
  return x;
}
/* The index of an element is read only when the element stands for an array's. */
static int index_of(int i, int bound) { return bound >= 0 ? i : 0; }

#define DVL_INTEGER_CHECKS(op, kind)                                                                       \
  void dvl_var_##op(DVL_T_RUNCTX *c, int n, long a, long e, int base, int i, int k)                        \
  {                                                                                                        \
    dvs_check(c, DVS_VAR, kind, n, ival(a), ival(e), base, index_of(i, k), k);                             \
  }                                                                                                        \
  void dvl_cmp_##op(DVL_T_RUNCTX *c, int n, long a, long e, int i, int k)                                  \
  {                                                                                                        \
    dvs_check(c, DVS_CMP, kind, n, ival(a), ival(e), -1, index_of(i, k), k);                               \
  }                                                                                                        \
  void dvl_dmp_##op(DVL_T_RUNCTX *c, int n, long a, int base, int i, int k)                                \
  {                                                                                                        \
    dvs_check(c, DVS_DMP, kind, n, ival(a), ival(0), base, index_of(i, k), k);                             \
  }
DVL_INTEGER_CHECKS(int_c, DVS_INT)
DVL_INTEGER_CHECKS(long_c, DVS_LONG)
DVL_INTEGER_CHECKS(byte_c, DVS_BYTE)
#undef DVL_INTEGER_CHECKS

#define DVL_PLAIN_CHECKS(op, kind, type, make, zero)                                                       \
  void dvl_var_##op(DVL_T_RUNCTX *c, int n, type a, type e, int i, int k)                                  \
  {                                                                                                        \
    dvs_check(c, DVS_VAR, kind, n, make(a), make(e), -1, index_of(i, k), k);                               \
  }                                                                                                        \
  void dvl_cmp_##op(DVL_T_RUNCTX *c, int n, type a, type e, int i, int k)                                  \
  {                                                                                                        \
    dvs_check(c, DVS_CMP, kind, n, make(a), make(e), -1, index_of(i, k), k);                               \
  }                                                                                                        \
  void dvl_dmp_##op(DVL_T_RUNCTX *c, int n, type a, int i, int k)                                          \
  {                                                                                                        \
    dvs_check(c, DVS_DMP, kind, n, make(a), make(zero), -1, index_of(i, k), k);                            \
  }
DVL_PLAIN_CHECKS(char_c, DVS_CHAR, long, ival, 0)
DVL_PLAIN_CHECKS(bytetab_c, DVS_BYTETAB, long, ival, 0)
DVL_PLAIN_CHECKS(float_c, DVS_FLOAT, double, fval, 0.0)
DVL_PLAIN_CHECKS(double_c, DVS_DOUBLE, double, fval, 0.0)
DVL_PLAIN_CHECKS(string_c, DVS_STRING, const char *, sval, NULL)
DVL_PLAIN_CHECKS(nonil_c, DVS_NONIL, const void *, pval, NULL)
DVL_PLAIN_CHECKS(pointer_c, DVS_POINTER, const void *, pval, NULL)
#undef DVL_PLAIN_CHECKS

#define DVL_RANGE_CHECKS(op, kind, type, make, zero)                                                       \
  void dvl_var_range_##op(DVL_T_RUNCTX *c, int n, type a, int has_min, type min, int has_max, type max,      \
                          int base, int i, int k)                                                          \
  {                                                                                                        \
    dvs_check_range(c, DVS_VAR, kind, n, make(a), has_min, make(min), has_max, make(max), base,            \
                    index_of(i, k), k);                                                                    \
  }                                                                                                        \
  void dvl_cmp_range_##op(DVL_T_RUNCTX *c, int n, type a, int has_min, type min, int has_max, type max,      \
                          int i, int k)                                                                    \
  {                                                                                                        \
    dvs_check_range(c, DVS_CMP, kind, n, make(a), has_min, make(min), has_max, make(max), -1,              \
                    index_of(i, k), k);                                                                    \
  }                                                                                                        \
  void dvl_dmp_range_##op(DVL_T_RUNCTX *c, int n, int has_min, type min, int has_max, type max, int base,    \
                          int i, int k)                                                                    \
  {                                                                                                        \
    dvs_check_range(c, DVS_DMP, kind, n, make(zero), has_min, make(min), has_max, make(max), base,         \
                    index_of(i, k), k);                                                                    \
  }
DVL_RANGE_CHECKS(int_c, DVS_INT, long, ival, 0)
DVL_RANGE_CHECKS(byte_c, DVS_BYTE, long, ival, 0)
DVL_RANGE_CHECKS(long_c, DVS_LONG, long, ival, 0)
DVL_RANGE_CHECKS(float_c, DVS_FLOAT, double, fval, 0.0)
DVL_RANGE_CHECKS(double_c, DVS_DOUBLE, double, fval, 0.0)
#undef DVL_RANGE_CHECKS

#define DVL_CALL_CHECK(op, kind, type, make)                                                               \
  void dvl_##op(DVL_T_RUNCTX *c, int flag, type initial, type expected, type actual, int n)                \
  {                                                                                                        \
    dvs_call_check(c, kind, flag, make(initial), make(expected), make(actual), n);                         \
  }
DVL_CALL_CHECK(int_c, DVS_INT, long, ival)
DVL_CALL_CHECK(char_c, DVS_CHAR, long, ival)
DVL_CALL_CHECK(long_c, DVS_LONG, long, ival)
DVL_CALL_CHECK(float_c, DVS_FLOAT, double, fval)
DVL_CALL_CHECK(double_c, DVS_DOUBLE, double, fval)
DVL_CALL_CHECK(string_c, DVS_STRING, const char *, sval)
DVL_CALL_CHECK(nonil_c, DVS_NONIL, const void *, pval)
DVL_CALL_CHECK(pointer_c, DVS_POINTER, const void *, pval)
#undef DVL_CALL_CHECK
