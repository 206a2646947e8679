/* Runtime-analysis side of the linux-gcc port runtime: the shadow call
   stack of the stack records, the checks of their balance, and the counts
   of what the tracing, memory-profiling and performance-profiling probes
   report.

   Each thread has its own shadow stack. A record is pushed on entry; a way
   out either pops it at once or, for a returned expression whose value the
   probes cannot hold, marks it so that the end of its block pops it once
   the value is computed. Faults (a way out of a record that is not at its
   place on the stack, a record left twice, a block left without any way
   out) are counted, the first ones kept as texts. Records above the one
   left are those of functions a long jump went through: they are counted
   as abandoned.

   At the end of the process the counts are appended, under a lock, to the
   file named by the environment variable DVL_TRACE_SUMMARY; nothing is
   written when it is unset. See TRACE.md for the lines. */
#include "dvtrace.h"
#include "dvtdf.h"
#include "dvtext.h"

#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <time.h>
#include <unistd.h>

#ifndef DVL_STACK_CAPACITY
#define DVL_STACK_CAPACITY 2048
#endif
#define DVL_ROUTINE_BUCKETS 4096
#define DVL_FAULT_TEXTS 16

/* The coverage runtime, when the program links it. */
extern void _dvl_end_exec(void) __attribute__((weak));
extern void _dvc_dump(void) __attribute__((weak));
/* The dynamic trace writer (dvtdf.c), when the program is traced. */
extern void _dvt_call(const struct _dvl_frame *) __attribute__((weak));
extern void _dvt_leave(unsigned long, unsigned long) __attribute__((weak));
extern void _dvt_flush(void) __attribute__((weak));
/* The performance-profiling writer (dvperf.c), when the program is profiled. */
extern void _dvq_enter(struct _dvl_frame *) __attribute__((weak));
extern void _dvq_leave(unsigned long, unsigned long) __attribute__((weak));

/* Counts of one routine of one static trace. */
struct _dvl_routine {
  struct _dvl_routine *next;
  const struct _dvl_trace *trace;
  unsigned long id;
  unsigned long long ins, outs, nanoseconds;
};

/* The shadow stack of the thread: the records of the functions running. */
static __thread struct {
  struct _dvl_frame *frames[DVL_STACK_CAPACITY];
  unsigned long depth;
} dvl_stack;

enum dvl_count {
  C_STACK_IN, C_STACK_OUT, C_LEFT_BY_EXPR, C_FAULTS, C_ABANDONED, C_END_EXEC, C_END_EXEC_DEPTH,
  C_T_IN, C_T_OUT, C_P_IN, C_P_OUT, C_Q_IN, C_Q_OUT, C_LINE_OFFSETS, C_DUMPS, C_T_DUMPS,
  C_START_OF_MAIN, C_GLOBALS, C_DEEP_GLOBALS, C_MAX_DEPTH, C_COUNTS
};
static const char *const dvl_count_names[C_COUNTS] = {
  "stack-in", "stack-out", "left-by-expression", "faults", "abandoned", "end-exec", "end-exec-depth",
  "trace-in", "trace-out", "mempro-in", "mempro-out", "perfpro-in", "perfpro-out", "line-offsets", "dumps",
  "trace-dumps", "start-of-main", "globals", "deep-globals", "max-depth"
};
static unsigned long long dvl_counts[C_COUNTS];

static struct _dvl_routine *dvl_routines[DVL_ROUTINE_BUCKETS];
static int dvl_routines_lock;
static char dvl_fault_texts[DVL_FAULT_TEXTS][160];
static int dvl_faults_lock;
static struct _dvp_globals *dvp_files;

/* What the parse of the inspected variables found. */
struct _dvp_parse {
  unsigned long long globals, deep_globals, bytes;
};

/* The counts of a thread, added to the process's when the thread ends and,
   for the thread that ends the process, at its end: a thread still running
   then loses its own. */
static __thread unsigned long long dvl_thread_counts[C_COUNTS];
static __thread int dvl_thread_known;
static __thread unsigned long dvl_thread_max_depth;
static pthread_key_t dvl_thread_key;
static pthread_once_t dvl_thread_key_once = PTHREAD_ONCE_INIT;

static void dvl_flush(void *unused) {
  int c;
  (void)unused;
  for (c = 0; c < C_COUNTS; ++c) {
    if (!dvl_thread_counts[c]) continue;
    __atomic_fetch_add(&dvl_counts[c], dvl_thread_counts[c], __ATOMIC_RELAXED);
    dvl_thread_counts[c] = 0;
  }
}

static void dvl_make_thread_key(void) {
  pthread_key_create(&dvl_thread_key, dvl_flush);
}

static void dvl_count(enum dvl_count which) {
  if (!dvl_thread_known) {
    dvl_thread_known = 1;
    pthread_once(&dvl_thread_key_once, dvl_make_thread_key);
    pthread_setspecific(dvl_thread_key, &dvl_thread_known);
  }
  ++dvl_thread_counts[which];
}

static void dvl_lock(int *lock) {
  while (__atomic_exchange_n(lock, 1, __ATOMIC_ACQUIRE)) {
  }
}

static void dvl_unlock(int *lock) {
  __atomic_store_n(lock, 0, __ATOMIC_RELEASE);
}

static void dvl_fault(const struct _dvl_frame *frame, const char *text) {
  unsigned long long n = __atomic_fetch_add(&dvl_counts[C_FAULTS], 1, __ATOMIC_RELAXED);
  if (n >= DVL_FAULT_TEXTS) return;
  dvl_lock(&dvl_faults_lock);
  snprintf(dvl_fault_texts[n], sizeof dvl_fault_texts[n], "%s (routine %lu of %lu, depth %lu)", text,
           frame ? frame->routine : 0ul, frame && frame->trace ? frame->trace->key : 0ul, dvl_stack.depth);
  dvl_unlock(&dvl_faults_lock);
}

/* The counts of a routine, created on its first run. */
static struct _dvl_routine *dvl_routine(const struct _dvl_trace *trace, unsigned long id) {
  unsigned long bucket = (((unsigned long)trace >> 4) * 31u + id) % DVL_ROUTINE_BUCKETS;
  struct _dvl_routine *r;
  for (r = __atomic_load_n(&dvl_routines[bucket], __ATOMIC_ACQUIRE); r; r = r->next)
    if (r->trace == trace && r->id == id) return r;
  dvl_lock(&dvl_routines_lock);
  for (r = dvl_routines[bucket]; r; r = r->next)
    if (r->trace == trace && r->id == id) break;
  if (!r) {
    r = (struct _dvl_routine *)calloc(1, sizeof *r);
    if (r) {
      r->trace = trace;
      r->id = id;
      r->next = dvl_routines[bucket];
      __atomic_store_n(&dvl_routines[bucket], r, __ATOMIC_RELEASE);
    }
  }
  dvl_unlock(&dvl_routines_lock);
  return r;
}

struct _dvl_frame *const *_dvl_stack_frames(unsigned long *depth) {
  *depth = dvl_stack.depth < DVL_STACK_CAPACITY ? dvl_stack.depth : DVL_STACK_CAPACITY;
  return dvl_stack.frames;
}

/* A record is left at its own place of the stack; records above it are those
   of functions that a long jump left without their ways out. */
static int dvl_on_stack(const struct _dvl_frame *frame) {
  return dvl_stack.depth > frame->index &&
         (frame->index >= DVL_STACK_CAPACITY || dvl_stack.frames[frame->index] == frame);
}

static void dvl_pop(struct _dvl_frame *frame) {
  if (!dvl_on_stack(frame)) {
    dvl_fault(frame, "a record left that is not on the stack");
    frame->state = 2;
    return;
  }
  if (_dvt_leave) _dvt_leave(frame->index, dvl_stack.depth);
  if (_dvq_leave) _dvq_leave(frame->index, dvl_stack.depth);
  /* Records above it belong to functions left by a long jump. */
  if (dvl_stack.depth > frame->index + 1)
    __atomic_fetch_add(&dvl_counts[C_ABANDONED], dvl_stack.depth - frame->index - 1, __ATOMIC_RELAXED);
  dvl_stack.depth = frame->index;
  frame->state = 2;
  dvl_count(C_STACK_OUT);
  if (frame->counts) __atomic_fetch_add(&frame->counts->outs, 1, __ATOMIC_RELAXED);
}

void _dvl_stack_in(struct _dvl_frame *frame, const struct _dvl_trace *trace, unsigned long routine) {
  unsigned long long seen;
  frame->state = 0;
  frame->trace = trace;
  frame->routine = routine;
  frame->index = dvl_stack.depth;
  if (frame->index < DVL_STACK_CAPACITY) dvl_stack.frames[frame->index] = frame;
  if (++dvl_stack.depth > dvl_thread_max_depth) {
    dvl_thread_max_depth = dvl_stack.depth;
    seen = __atomic_load_n(&dvl_counts[C_MAX_DEPTH], __ATOMIC_RELAXED);
    while (dvl_thread_max_depth > seen &&
           !__atomic_compare_exchange_n(&dvl_counts[C_MAX_DEPTH], &seen, dvl_thread_max_depth, 1, __ATOMIC_RELAXED,
                                        __ATOMIC_RELAXED)) {
    }
  }
  dvl_count(C_STACK_IN);
  frame->counts = dvl_routine(trace, routine);
  if (frame->counts) __atomic_fetch_add(&frame->counts->ins, 1, __ATOMIC_RELAXED);
  if (routine & 32u) dvl_fault(frame, "a text identifier given as a routine");
}

void _dvl_stack_out(struct _dvl_frame *frame) {
  if (frame->state == 2) {
    dvl_fault(frame, "a record left twice");
    return;
  }
  dvl_pop(frame);
}

int _dvl_stack_out_expr(struct _dvl_frame *frame, int reports) {
  (void)reports;
  if (frame->state != 0) {
    dvl_fault(frame, "a record left twice");
    return 0;
  }
  if (!dvl_on_stack(frame)) dvl_fault(frame, "a record left that is not on the stack");
  frame->state = 1;
  dvl_count(C_LEFT_BY_EXPR);
  return 0;
}

void _dvl_stack_leave(struct _dvl_frame *frame) {
  if (frame->state == 2) return;
  if (frame->state == 0) dvl_fault(frame, "a function left without a stack-out");
  dvl_pop(frame);
}

int _dvl_report(struct _dvl_frame *frame, int what) {
  static const enum dvl_count counts[] = {C_T_IN, C_T_OUT, C_P_IN, C_P_OUT, C_T_DUMPS};
  if (what < 0 || what >= (int)(sizeof counts / sizeof counts[0])) return 0;
  dvl_count(counts[what]);
  /* The return is written when the record is taken off, once the value is computed. */
  if (counts[what] == C_T_IN && frame && _dvt_call) _dvt_call(frame);
  if (counts[what] == C_T_DUMPS && _dvt_flush) _dvt_flush();
  return 0;
}

static long long dvl_clock(int kind) {
  struct timespec t;
  if (clock_gettime(kind == 2 ? CLOCK_PROCESS_CPUTIME_ID : CLOCK_MONOTONIC, &t) != 0) return 0;
  return (long long)t.tv_sec * 1000000000ll + t.tv_nsec;
}

void _dvq_in(struct _dvl_frame *frame, int clock_kind, const struct _dvl_trace *trace) {
  /* Routine n of a trace has the identifier (n & 31) | ((n & ~31) * 2). */
  unsigned long n = (frame->routine & 31u) | ((frame->routine >> 1) & ~31ul);
  dvl_count(C_Q_IN);
  if (trace && trace->routines && n > trace->routines)
    dvl_fault(frame, "a routine identifier beyond the routines of its trace");
  frame->q_clock = clock_kind;
  frame->q_start = dvl_clock(clock_kind);
  if (_dvq_enter) _dvq_enter(frame);
}

int _dvq_out(struct _dvl_frame *frame) {
  dvl_count(C_Q_OUT);
  if (frame->counts && frame->q_start) {
    long long spent = dvl_clock(frame->q_clock) - frame->q_start;
    if (spent > 0) __atomic_fetch_add(&frame->counts->nanoseconds, (unsigned long long)spent, __ATOMIC_RELAXED);
  }
  return 0;
}

int _dvp_line_offset(struct _dvl_frame *frame, long offset) {
  frame->line = offset;
  dvl_count(C_LINE_OFFSETS);
  return 0;
}

void _dvp_link_globals(struct _dvp_globals *globals) {
  int expected = 0;
  struct _dvp_globals *head;
  if (__atomic_load_n(&globals->linked, __ATOMIC_ACQUIRE)) return;
  if (!__atomic_compare_exchange_n(&globals->linked, &expected, 1, 0, __ATOMIC_ACQ_REL, __ATOMIC_ACQUIRE)) return;
  head = __atomic_load_n(&dvp_files, __ATOMIC_ACQUIRE);
  do {
    globals->next = head;
  } while (!__atomic_compare_exchange_n(&dvp_files, &head, globals, 1, __ATOMIC_RELEASE, __ATOMIC_ACQUIRE));
}

void _dvp_parse_global(struct _dvp_parse *parse, const char *name, const void *address, unsigned long size) {
  (void)name;
  if (!address) return;
  ++parse->globals;
  parse->bytes += size;
}

void _dvp_parse_deep(struct _dvp_parse *parse, const struct _dvp_deep *deep, unsigned long count) {
  unsigned long i;
  for (i = 0; i < count; ++i) {
    if (!deep[i].address) continue; /* its block never ran */
    ++parse->deep_globals;
    parse->bytes += deep[i].size;
  }
}

void _dvp_start_of_main(void) {
  dvl_count(C_START_OF_MAIN);
}

void _dvl_trace_end_exec(void) {
  if (_dvt_flush) _dvt_flush();
  dvl_count(C_END_EXEC);
  __atomic_store_n(&dvl_counts[C_END_EXEC_DEPTH], dvl_stack.depth, __ATOMIC_RELAXED);
  if (_dvl_end_exec) _dvl_end_exec();
}

int _dvl_end_exec_expr(void) {
  _dvl_trace_end_exec();
  return 0;
}

void _dvl_dump(int reset) {
  (void)reset;
  dvl_count(C_DUMPS);
  if (_dvc_dump) _dvc_dump();
}

/* ---- the summary ---- */

/* Runs after the program's own exit handlers; the records still on the
   stack are those of the functions the process ends in. */
__attribute__((destructor)) static void dvl_at_exit(void) {
  const char *path = getenv("DVL_TRACE_SUMMARY");
  struct dv_text t = {0, 0, 0, 0};
  struct _dvp_parse parse = {0, 0, 0};
  struct _dvp_globals *g;
  unsigned long long in, out;
  unsigned long i;
  int c;
  if (!path || !*path) return;
  dvl_flush(0);
  for (g = __atomic_load_n(&dvp_files, __ATOMIC_ACQUIRE); g; g = g->next) g->parse(&parse);
  dvl_counts[C_GLOBALS] = parse.globals;
  dvl_counts[C_DEEP_GLOBALS] = parse.deep_globals;
  dv_text_printf(&t, "run %ld\n", (long)getpid());
  for (c = 0; c < C_COUNTS; ++c) dv_text_printf(&t, "%s %llu\n", dvl_count_names[c], __atomic_load_n(&dvl_counts[c], __ATOMIC_RELAXED));
  in = __atomic_load_n(&dvl_counts[C_STACK_IN], __ATOMIC_RELAXED);
  out = __atomic_load_n(&dvl_counts[C_STACK_OUT], __ATOMIC_RELAXED);
  dv_text_printf(&t, "open %llu\ndepth %lu\n", in - out - dvl_counts[C_ABANDONED], dvl_stack.depth);
  for (i = 0; i < DVL_ROUTINE_BUCKETS; ++i) {
    const struct _dvl_routine *r;
    for (r = __atomic_load_n(&dvl_routines[i], __ATOMIC_ACQUIRE); r; r = r->next)
      dv_text_printf(&t, "routine %lu %lu %lu %llu %llu %llu\n", r->trace->key, r->trace->checksum, r->id, r->ins, r->outs,
              r->nanoseconds);
  }
  for (i = dvl_stack.depth; i-- > 0;) {
    const struct _dvl_frame *f = i < DVL_STACK_CAPACITY ? dvl_stack.frames[i] : 0;
    if (f) dv_text_printf(&t, "frame %lu %lu\n", f->trace->key, f->routine);
  }
  for (i = 0; i < DVL_FAULT_TEXTS && i < dvl_counts[C_FAULTS]; ++i) dv_text_printf(&t, "fault %s\n", dvl_fault_texts[i]);
  dv_text_printf(&t, "end\n");
  if (t.failed)
    fprintf(stderr, "dvtrace: no memory left for the summary\n");
  else
    dv_text_append_to(path, &t, "dvtrace: cannot write the summary");
  free(t.data);
}
