// System-test runtime of the linux-gcc port for C++ virtual testers: the
// runtime class DVL_C_RUNTIME over the C core, the macros and free
// functions that generated testers call. TP.h includes it when USE_DVS is
// defined. See SYSTEM-TEST.md for what each call writes.
#ifndef DVSRUN_CPP_H
#define DVSRUN_CPP_H

#include "dvscore.h"
#include "dvsagent.h"

#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <type_traits>
#ifdef KOLV_RTTI_NEEDED
#include <typeinfo>
#endif

#if defined(__GNUC__)
// The generated shape declares locals that some testers leave unused: the
// minimum and maximum of a reference message without intervals, the holder
// of a return value that nothing checks.
#pragma GCC diagnostic ignored "-Wunused-variable"
#endif

#ifdef DVL_HANDLE_EXCEPTION
#define DVL_TRY try {
#else
#define DVL_TRY {
#endif
#define DVL_END_TRY }

#define NIL 0
#define NONIL ((void *)1)

// Thread entry of a tester built with -THREAD.
typedef void *DVL_T_THREAD_RETURN;
typedef struct dvl_s_arg {
  char *dvl_filters;
  char *dvl_riofilename;
  char *dvl_instance;
  int dvl_occid;
} DVL_T_ARG, *DVL_PT_ARG;

// Ends the thread of a tester with its failure flag.
[[noreturn]] void dvl_thr_exit(int state);
// Nonzero when the rendezvous failed (at once without an agent).
int dvl_rdv(const char *name);

namespace dvs_detail {
// Copies into an array are cut at its size, with a message.
void cut(const char *what, std::size_t size);
template <std::size_t N> char *copy(char (&d)[N], const char *s, std::true_type)
{
  const std::size_t n = s ? std::strlen(s) : 0;
  if (n >= N)
    cut("copy", N);
  std::memcpy(d, s ? s : "", n < N ? n : N - 1);
  d[n < N ? n : N - 1] = 0;
  return d;
}
inline char *copy(char *d, const char *s, std::false_type) { return std::strcpy(d, s ? s : ""); }
template <std::size_t N> char *append(char (&d)[N], const char *s, std::true_type)
{
  const std::size_t used = std::strlen(d), n = s ? std::strlen(s) : 0;
  if (used + n >= N)
    cut("concatenation", N);
  const std::size_t k = used + n < N ? n : N - 1 - used;
  std::memcpy(d + used, s ? s : "", k);
  d[used + k] = 0;
  return d;
}
inline char *append(char *d, const char *s, std::false_type) { return std::strcat(d, s ? s : ""); }
int vformat(char *d, std::size_t size, const char *format, std::va_list args);
template <class D> using is_array_target = std::is_array<typename std::remove_reference<D>::type>;
}  // namespace dvs_detail

template <class D> char *dvl_strcpy(D &&d, const char *s)
{
  return dvs_detail::copy(d, s, dvs_detail::is_array_target<D>{});
}
template <class D> char *dvl_strcat(D &&d, const char *s)
{
  return dvs_detail::append(d, s, dvs_detail::is_array_target<D>{});
}
// Formats into an array within its size (a longer text is cut, with a message).
template <class D> int dvl_sprintf(D &&d, const char *format, ...)
{
  std::va_list args;
  va_start(args, format);
  const std::size_t size = dvs_detail::is_array_target<D>::value ? sizeof d : static_cast<std::size_t>(-1);
  const int n = dvs_detail::vformat(&d[0], size, format, args);
  va_end(args);
  return n;
}
inline int dvl_strcmp(const char *a, const char *b) { return std::strcmp(a ? a : "", b ? b : ""); }
inline void *dvl_memcpy(void *d, const void *s, std::size_t n) { return std::memcpy(d, s, n); }

using dvs_ll = long long;
using dvs_cstr = const char *;
using dvs_cptr = const void *;

// The runtime of one tester: the run context and the operations the generated code calls.
class DVL_C_RUNTIME : public DVL_T_CTXRUN {
public:
  DVL_C_RUNTIME() { dvs_init(this); }
  ~DVL_C_RUNTIME() { dvs_discard(this); }
  DVL_C_RUNTIME(const DVL_C_RUNTIME &) = delete;
  DVL_C_RUNTIME &operator=(const DVL_C_RUNTIME &) = delete;

  // Set-up and end.
  void dvl_set_trace_functions() { dvs_set_trace_functions(this); }
  void dvl_set_lstflt(int argc, char **argv, const char *letters) { dvs_set_lstflt(this, argc, argv, letters); }
  void dvl_set_riofilename(int argc, char **argv, const char *name) { dvs_set_riofilename(this, argc, argv, name); }
  void dvl_set_instancename(int argc, char **argv, const char *name) { dvs_set_instancename(this, argc, argv, name); }
  void dvl_set_occid(int argc, char **argv, int occid) { dvs_set_occid(this, argc, argv, occid); }
  void dvl_set_testernaming() { dvs_set_testernaming(this); }
  void dvl_set_instancevalid(int valid) { dvs_set_instancevalid(this, valid); }
  void dvl_set_instancerequired(int required) { dvs_set_instancerequired(this, required); }
  void dvl_initrio_with_dynamicfollowing(const char *generation, const char *debug)
  {
    dvs_initrio(this, "DVS_C++", generation, debug, 1);
  }
  void dvl_initrio_no_dynamicfollowing(const char *generation, const char *debug)
  {
    dvs_initrio(this, "DVS_C++", generation, debug, 0);
  }
  void dvl_initrio(const char *generation, const char *debug) { dvs_initrio(this, "DVS_C++", generation, debug, 0); }
  void dvl_end() { dvs_end(this); }
  void dvl_endoftester_tagtlk() { dvs_dynamic(this, "END"); }

  // Trace buffer and result writing.
  void dvl_flush_circular_buffer(int priority) { dvs_flush_circular_buffer(this, priority); }
  void dvl_rio_on() { dvs_rio_on(this); }
  void dvl_rio_off() { dvs_rio_off(this); }

  // Scenarios, blocks and procedures.
  void dvl_startchronomarkloop(int close, int n, int depth, int loop, const char *, int, int)
  {
    dvs_startchronomarkloop(this, close, n, depth, loop);
  }
  void dvl_stopchronomarkloop(int state, int close, int depth, int loop, const char *, int, int)
  {
    dvs_stopchronomarkloop(this, state, close, depth, loop);
  }
  void dvl_binit(int close, int n, int depth, int loop) { dvs_block_begin(this, close, n, depth, loop); }
  void dvl_bterm(int close, int n, int depth, int loop) { dvs_block_begin(this, close, n, depth, loop); }
  void dvl_bexcep(int close, int n, int depth, int loop) { dvs_block_begin(this, close, n, depth, loop); }
  void dvl_ainit(int failed, int close, int depth, int loop) { dvs_block_end(this, failed, close, depth, loop); }
  void dvl_aterm(int failed, int close, int depth, int loop) { dvs_block_end(this, failed, close, depth, loop); }
  void dvl_aexcep(int failed, int close, int depth, int loop) { dvs_block_end(this, failed, close, depth, loop); }
  void dvl_bproc(int n) { dvs_bproc(this, n); }
  void dvl_aproc(int close) { dvs_aproc(this, close); }

  // Simple statements.
  void dvl_comment(int n) { dvs_plain(this, "c", n); }
  void dvl_trace_on(int n) { dvs_trace_switch(this, n, 1); }
  void dvl_trace_off(int n) { dvs_trace_switch(this, n, 0); }
  void dvl_flush_trace(int n) { dvs_timed(this, "ft", n); }
  void dvl_setfilter(const char *letters, int n) { dvs_setfilter(this, letters, n, 1); }
  void dvl_unsetfilter(const char *letters, int n) { dvs_setfilter(this, letters, n, 0); }
  void dvl_error(int n) { dvs_error_code(this, n, 1); }
  void dvl_rioexit(int n) { dvs_plain(this, "q", n); }
  void dvl_pause(DVL_T_ULONG milliseconds) { dvs_pause(milliseconds); }
  void dvl_print(int n, DVL_T_ULONG value) { dvs_print(this, n, value); }
  void dvl_msgdate(int n) { dvs_msgdate(this, n); }
  void dvl_nomsg(int n) { dvs_error_code(this, n, 3); }
  void dvl_numofid(int n) { dvs_error_code(this, n, 6); }
  DVL_T_ULONG dvl_time(DVL_T_DATE *timer) { return dvs_elapsed_ms(timer); }

  // Native calls.
  void dvl_bcf(int n) { dvs_bcf(this, n); }
  int dvl_cf(int close) { return dvs_cf(this, close); }
  void dvl_catch() { dvs_catch(this); }

  // Messages.
  void dvl_send(int n, const char *name) { dvs_send(this, n, name); }
  void dvl_endsend(int state, int close) { dvs_endsend(this, state, close); }
  void dvl_waittil(int n) { dvs_waittil(this, n); }
  DVL_T_ULONG dvl_getevtdate() { return dvs_getevtdate(this); }
  DVL_T_ULONG dvl_getwtime() { return dvs_getwtime(this); }
  void dvl_nodefmsg(int n) { dvs_waittil_error(this, n, 4); }
  void dvl_noaddid(int n) { dvs_waittil_error(this, n, 5); }
  void dvl_evt(int n, int channel, int dynamic, const char *type) { dvs_evt(this, n, channel, dynamic, type); }
  void dvl_endevt(int close) { dvs_endevt(this, close); }
  void dvl_def_msg(int n) { dvs_def_msg(this, n); }
  void dvl_endwaittil(int status, int close, const char *type) { dvs_endwaittil(this, status, close, type); }
  void dvl_state(int value, int n) { dvs_state(this, value, n); }

  // Rendezvous and inter-tester messages.
  void dvl_brdv(int n, const char *name) { dvs_brdv(this, n, name); }
  void dvl_ardv(int n, int failed, const char *name) { dvs_ardv(this, n, failed, name); }
  int dvl_intersend(const char *value, const char *destination) { return dvs_intersend(this, value, destination); }
  void dvl_isend(int n, int failed, const char *value, const char *destination)
  {
    dvs_isend(this, n, failed, value, destination);
  }
  void dvl_irecv(int n) { dvs_irecv(this, n); }
  void dvl_end_irecv(int n, int status, const char *sender, const char *info)
  {
    dvs_end_irecv(this, n, status, sender, info);
  }

  // Check lists.
  int dvl_var(int n) { return dvs_var(this, n); }
  void dvl_vartab(int n) { dvs_vartab(this, n); }
  void dvl_varstruct(int n) { dvs_varstruct(this, n); }
  void dvl_varplage(int n, int low, int high) { dvs_varplage(this, n, low, high); }
  void dvl_varreset() {}
  void dvl_var_catch(int n) { dvs_var_catch(this, n); }
  int dvl_cmp() { return dvs_cmp(this); }
  void dvl_setflagrt() { dvs_setflagrt(this); }

  // Elements: var_ checks, cmp_ comparisons, dmp_ dumps.
#define DVS_INTEGER_CHECKS(op, kind)                                                                       \
  void dvl_var_##op(int n, long long a, long long e, int base, const int &i, int k)                       \
  {                                                                                                        \
    dvs_check(this, DVS_VAR, kind, n, ival(a), ival(e), base, index(i, k), k);                            \
  }                                                                                                        \
  void dvl_cmp_##op(int n, long long a, long long e, const int &i, int k)                                  \
  {                                                                                                        \
    dvs_check(this, DVS_CMP, kind, n, ival(a), ival(e), -1, index(i, k), k);                              \
  }                                                                                                        \
  void dvl_dmp_##op(int n, long long a, int base, const int &i, int k)                                     \
  {                                                                                                        \
    dvs_check(this, DVS_DMP, kind, n, ival(a), ival(0), base, index(i, k), k);                            \
  }
  DVS_INTEGER_CHECKS(int_c, DVS_INT)
  DVS_INTEGER_CHECKS(long_c, DVS_LONG)
  DVS_INTEGER_CHECKS(byte_c, DVS_BYTE)
#undef DVS_INTEGER_CHECKS
  void dvl_var_byte_c(int n, long long a, long long e, const int &i, int k) { dvl_var_byte_c(n, a, e, -1, i, k); }
  void dvl_dmp_byte_c(int n, long long a, const int &i, int k) { dvl_dmp_byte_c(n, a, -1, i, k); }
#define DVS_PLAIN_CHECKS(op, kind, type, make)                                                             \
  void dvl_var_##op(int n, type a, type e, const int &i, int k)                                            \
  {                                                                                                        \
    dvs_check(this, DVS_VAR, kind, n, make(a), make(e), -1, index(i, k), k);                              \
  }                                                                                                        \
  void dvl_cmp_##op(int n, type a, type e, const int &i, int k)                                            \
  {                                                                                                        \
    dvs_check(this, DVS_CMP, kind, n, make(a), make(e), -1, index(i, k), k);                              \
  }                                                                                                        \
  void dvl_dmp_##op(int n, type a, const int &i, int k)                                                    \
  {                                                                                                        \
    dvs_check(this, DVS_DMP, kind, n, make(a), make(type()), -1, index(i, k), k);                         \
  }
  DVS_PLAIN_CHECKS(char_c, DVS_CHAR, dvs_ll, ival)
  DVS_PLAIN_CHECKS(bytetab_c, DVS_BYTETAB, dvs_ll, ival)
  DVS_PLAIN_CHECKS(float_c, DVS_FLOAT, double, fval)
  DVS_PLAIN_CHECKS(double_c, DVS_DOUBLE, double, fval)
  DVS_PLAIN_CHECKS(string_c, DVS_STRING, dvs_cstr, sval)
  DVS_PLAIN_CHECKS(nonil_c, DVS_NONIL, dvs_cptr, pval)
  DVS_PLAIN_CHECKS(pointer_c, DVS_POINTER, dvs_cptr, pval)
#undef DVS_PLAIN_CHECKS

  // MIN/MAX elements.
#define DVS_RANGE_CHECKS(op, kind, type, make)                                                             \
  void dvl_var_range_##op(int n, type a, int has_min, type min, int has_max, type max, int base, const int &i, \
                          int k)                                                                           \
  {                                                                                                        \
    dvs_check_range(this, DVS_VAR, kind, n, make(a), has_min, make(min), has_max, make(max), base,        \
                    index(i, k), k);                                                                       \
  }                                                                                                        \
  void dvl_cmp_range_##op(int n, type a, int has_min, type min, int has_max, type max, const int &i, int k) \
  {                                                                                                        \
    dvs_check_range(this, DVS_CMP, kind, n, make(a), has_min, make(min), has_max, make(max), -1,          \
                    index(i, k), k);                                                                       \
  }                                                                                                        \
  void dvl_dmp_range_##op(int n, int has_min, type min, int has_max, type max, int base, const int &i, int k) \
  {                                                                                                        \
    dvs_check_range(this, DVS_DMP, kind, n, make(type()), has_min, make(min), has_max, make(max), base,   \
                    index(i, k), k);                                                                       \
  }
  DVS_RANGE_CHECKS(int_c, DVS_INT, dvs_ll, ival)
  DVS_RANGE_CHECKS(byte_c, DVS_BYTE, dvs_ll, ival)
  DVS_RANGE_CHECKS(long_c, DVS_LONG, dvs_ll, ival)
  DVS_RANGE_CHECKS(float_c, DVS_FLOAT, double, fval)
  DVS_RANGE_CHECKS(double_c, DVS_DOUBLE, double, fval)
#undef DVS_RANGE_CHECKS

  // Arguments and return values of native calls: flag 1 expected value, 2 interval, 0 none.
#define DVS_CALL_CHECK(op, kind, type, make)                                                               \
  void dvl_##op(int flag, type initial, type expected, type actual, int n)                                 \
  {                                                                                                        \
    dvs_call_check(this, kind, flag, make(initial), make(expected), make(actual), n);                      \
  }
  DVS_CALL_CHECK(int_c, DVS_INT, dvs_ll, ival)
  DVS_CALL_CHECK(char_c, DVS_CHAR, dvs_ll, ival)
  DVS_CALL_CHECK(long_c, DVS_LONG, dvs_ll, ival)
  DVS_CALL_CHECK(float_c, DVS_FLOAT, double, fval)
  DVS_CALL_CHECK(double_c, DVS_DOUBLE, double, fval)
  DVS_CALL_CHECK(string_c, DVS_STRING, dvs_cstr, sval)
  DVS_CALL_CHECK(nonil_c, DVS_NONIL, dvs_cptr, pval)
  DVS_CALL_CHECK(pointer_c, DVS_POINTER, dvs_cptr, pval)
#undef DVS_CALL_CHECK

  // Live sequence diagram (DVS_DYNFLW).
  void dvl_notify_tsf(int file, long identity, long check);
  void dvl_declare_ni_tsf(int file);
  void dvl_special_block_tsf(int text, int file, int kind, int begin);
  void dvl_rdv_reached_tsf(int failed, int text, int file);
  void dvl_send_tsf(int text, int file);
  void dvl_begin_waittil_tsf(int text, int file);
  void dvl_waittil_tsf(const char *type, int text, int file);
  void dvl_end_waittil_tsf(int text, int file, int status);
  void dvl_intersend_tsf(int text, int file, const char *destination);
  void dvl_interrecv_tsf(int text, int file, const char *info, const char *sender);

private:
  // The index of an element is read only when the element stands for an array's.
  static int index(const int &i, int bound) { return bound >= 0 ? i : 0; }
  static dvs_value ival(long long v)
  {
    dvs_value x = {v, 0.0, nullptr, nullptr};
    return x;
  }
  static dvs_value fval(double v)
  {
    dvs_value x = {0, v, nullptr, nullptr};
    return x;
  }
  static dvs_value sval(const char *v)
  {
    dvs_value x = {0, 0.0, v, nullptr};
    return x;
  }
  static dvs_value pval(const void *v)
  {
    dvs_value x = {0, 0.0, nullptr, v};
    return x;
  }
};

#endif
