/* The performance-profiling runtime of the linux-gcc port: for every
   routine of a file instrumented by dravocc1 -PERFPRO, its calls, the time
   spent in the routine itself (F), in the routine and what it called (F+D,
   recursive calls counted once, in their outermost call) and the shortest
   and longest single call, written as Q records of a performance-profiling
   result file (.tzf) when the process ends, or when it dies of a signal.

   The stack records of dvtrace.c hand over each profiled record when it
   is entered (_dvq_enter) and when it is taken off (_dvq_leave); each
   thread keeps its open calls in a table of its own, the figures of a
   routine are shared by all threads and updated with atomic operations.
   Nothing here allocates through malloc, so the figures can be written from
   a signal handler. See PROFILING.md. */
#define _GNU_SOURCE
#include "dvtrace.h"
#include "dvprof.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

#define DVQ_DEPTH 2048               /* the shadow stack's capacity (dvtrace.c) */
#define DVQ_BUCKETS 8192
#define DVQ_ACTIVE 8192              /* routines a thread can tell apart for recursion */
#define DVQ_ARENA (1u << 20)

/* The figures of one routine of one static trace. */
struct dvq_routine {
  struct dvq_routine *next;        /* in its bucket */
  struct dvq_routine *sibling;     /* the next routine of the same trace */
  const struct _dvl_trace *trace;
  unsigned long id;
  unsigned long long calls, self, total, min, max;
};

/* A static trace met so far, with its routines. */
struct dvq_trace {
  const struct _dvl_trace *trace;
  struct dvq_routine *routines;
};

/* One open call of a thread, at the place of its record on the shadow stack. */
struct dvq_open {
  struct dvq_routine *routine;
  long long start;
  long long children;              /* F+D time of the profiled calls it made */
  int clock;
  int outermost;                   /* no call of the same routine below it */
};

/* How many calls of a routine a thread has open. */
struct dvq_active {
  struct dvq_routine *routine;
  unsigned long count;
};

struct dvq_thread {
  struct dvq_open opens[DVQ_DEPTH];
  struct dvq_active active[DVQ_ACTIVE];
};

static struct dvq_routine *dvq_buckets[DVQ_BUCKETS];
static struct dvq_trace dvq_traces[4096];
static unsigned dvq_trace_count;
static int dvq_lock_word;
static char *dvq_arena;
static size_t dvq_arena_used, dvq_arena_size;
static int dvq_written;
static char dvq_run_date[32];
/* The settings, read at the start: the crash path reads no environment. */
static const char *dvq_path, *dvq_node, *dvq_test;
static int dvq_forked;

static __thread struct dvq_thread *dvq_self;
static pthread_key_t dvq_thread_key;
static pthread_once_t dvq_key_once = PTHREAD_ONCE_INIT;

/* The memory-profiling runtime, when linked, owns the crash handlers. */
extern int _dvp_owns_crashes __attribute__((weak));
void _dvq_write_results(int at_crash);

static void dvq_lock(void) {
  while (__atomic_exchange_n(&dvq_lock_word, 1, __ATOMIC_ACQUIRE)) {
  }
}

static void dvq_unlock(void) {
  __atomic_store_n(&dvq_lock_word, 0, __ATOMIC_RELEASE);
}

static long long dvq_clock(int kind) {
  struct timespec t;
  if (clock_gettime(kind == 2 ? CLOCK_PROCESS_CPUTIME_ID : CLOCK_MONOTONIC, &t) != 0) return 0;
  return (long long)t.tv_sec * 1000000000ll + t.tv_nsec;
}

/* Memory of the runtime itself, from the system and never from malloc: a
   program that interposes malloc keeps its own counts. */
static void *dvq_map(size_t size) {
  void *p = mmap(0, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  return p == MAP_FAILED ? 0 : p;
}

/* The figures of a routine, made on its first call (the lock held). */
static struct dvq_routine *dvq_new_routine(const struct _dvl_trace *trace, unsigned long id) {
  struct dvq_routine *r;
  unsigned i;
  if (!dvq_arena || dvq_arena_used + sizeof *r > dvq_arena_size) {
    dvq_arena = (char *)dvq_map(DVQ_ARENA);
    if (!dvq_arena) return 0;
    dvq_arena_size = DVQ_ARENA;
    dvq_arena_used = 0;
  }
  for (i = 0; i < dvq_trace_count && dvq_traces[i].trace != trace; ++i) {
  }
  if (i == dvq_trace_count) {
    if (i == sizeof dvq_traces / sizeof dvq_traces[0]) return 0;
    dvq_traces[i].trace = trace;
    dvq_traces[i].routines = 0;
    __atomic_store_n(&dvq_trace_count, i + 1, __ATOMIC_RELEASE);
  }
  r = (struct dvq_routine *)(dvq_arena + dvq_arena_used);
  dvq_arena_used += (sizeof *r + 15u) & ~(size_t)15u;
  memset(r, 0, sizeof *r);
  r->trace = trace;
  r->id = id;
  r->min = ~0ull;
  r->sibling = dvq_traces[i].routines;
  __atomic_store_n(&dvq_traces[i].routines, r, __ATOMIC_RELEASE);
  return r;
}

static struct dvq_routine *dvq_routine(const struct _dvl_trace *trace, unsigned long id) {
  unsigned long bucket = (((unsigned long)trace >> 4) * 31u + id) % DVQ_BUCKETS;
  struct dvq_routine *r;
  for (r = __atomic_load_n(&dvq_buckets[bucket], __ATOMIC_ACQUIRE); r; r = r->next)
    if (r->trace == trace && r->id == id) return r;
  dvq_lock();
  for (r = dvq_buckets[bucket]; r; r = r->next)
    if (r->trace == trace && r->id == id) break;
  if (!r && (r = dvq_new_routine(trace, id)) != 0) {
    r->next = dvq_buckets[bucket];
    __atomic_store_n(&dvq_buckets[bucket], r, __ATOMIC_RELEASE);
  }
  dvq_unlock();
  return r;
}

static void dvq_forget_thread(void *self) {
  munmap(self, sizeof(struct dvq_thread));
}

static void dvq_make_key(void) {
  pthread_key_create(&dvq_thread_key, dvq_forget_thread);
}

static struct dvq_thread *dvq_thread(void) {
  if (!dvq_self) {
    dvq_self = (struct dvq_thread *)dvq_map(sizeof(struct dvq_thread));
    if (!dvq_self) return 0;
    pthread_once(&dvq_key_once, dvq_make_key);
    pthread_setspecific(dvq_thread_key, dvq_self);
  }
  return dvq_self;
}

/* The count of open calls of a routine in the thread; null when the table is full. */
static unsigned long *dvq_active(struct dvq_thread *t, struct dvq_routine *r) {
  unsigned long i = ((unsigned long)r >> 4) % DVQ_ACTIVE, n;
  for (n = 0; n < DVQ_ACTIVE; ++n, i = (i + 1) % DVQ_ACTIVE) {
    if (t->active[i].routine == r) return &t->active[i].count;
    if (!t->active[i].routine) {
      t->active[i].routine = r;
      return &t->active[i].count;
    }
  }
  return 0;
}

static void dvq_add(unsigned long long *to, unsigned long long v) {
  __atomic_fetch_add(to, v, __ATOMIC_RELAXED);
}

static void dvq_lower(unsigned long long *to, unsigned long long v) {
  unsigned long long seen = __atomic_load_n(to, __ATOMIC_RELAXED);
  while (v < seen && !__atomic_compare_exchange_n(to, &seen, v, 1, __ATOMIC_RELAXED, __ATOMIC_RELAXED)) {
  }
}

static void dvq_raise(unsigned long long *to, unsigned long long v) {
  unsigned long long seen = __atomic_load_n(to, __ATOMIC_RELAXED);
  while (v > seen && !__atomic_compare_exchange_n(to, &seen, v, 1, __ATOMIC_RELAXED, __ATOMIC_RELAXED)) {
  }
}

void _dvq_enter(struct _dvl_frame *frame) {
  struct dvq_thread *t;
  struct dvq_open *o;
  unsigned long *active;
  if (frame->index >= DVQ_DEPTH || !frame->trace || !(t = dvq_thread())) return;
  o = &t->opens[frame->index];
  o->routine = dvq_routine(frame->trace, frame->routine);
  if (!o->routine) return;
  o->start = frame->q_start;
  o->clock = frame->q_clock;
  o->children = 0;
  active = dvq_active(t, o->routine);
  o->outermost = !active || (*active)++ == 0;
}

/* Ends the open call at `i` at the time `now` and takes it off. */
static void dvq_finish(struct dvq_thread *t, unsigned long i, long long now) {
  unsigned long *active;
  struct dvq_open *o = &t->opens[i];
  unsigned long long total, self;
  unsigned long j;
  if (!o->routine) return;
  total = now > o->start ? (unsigned long long)(now - o->start) : 0;
  self = total > (unsigned long long)o->children ? total - (unsigned long long)o->children : 0;
  dvq_add(&o->routine->calls, 1);
  dvq_add(&o->routine->self, self);
  if (o->outermost) dvq_add(&o->routine->total, total);
  dvq_lower(&o->routine->min, total);
  dvq_raise(&o->routine->max, total);
  /* The caller's own time leaves out this call: the nearest profiled record below. */
  for (j = i; j-- > 0;) {
    if (t->opens[j].routine) {
      t->opens[j].children += (long long)total;
      break;
    }
  }
  active = dvq_active(t, o->routine);
  if (active && *active) --*active;
  o->routine = 0;
}

void _dvq_leave(unsigned long index, unsigned long depth) {
  struct dvq_thread *t = dvq_self;
  unsigned long i, top;
  long long now[3] = {0, 0, 0};
  if (!t || index >= DVQ_DEPTH) return;
  top = depth < DVQ_DEPTH ? depth : DVQ_DEPTH;
  /* Calls above the record were left by a long jump: they end now too. */
  for (i = top; i-- > index;) {
    struct dvq_open *o = &t->opens[i];
    int k;
    if (!o->routine) continue;
    k = o->clock == 2 ? 2 : 1;
    if (!now[k]) now[k] = dvq_clock(k);
    dvq_finish(t, i, now[k]);
  }
}

/* ---- the result file ---- */

static void dvq_flush_if_full(int fd, struct dvprof_line *l) {
  if (dvprof_room(l) < 256) dvprof_flush(fd, l);
}

/* Writes the Q records of the run. At a crash only async-signal-safe calls
   are made; the calls still open in the thread that ends the process are
   counted as ending now (the others are lost with their threads). */
void _dvq_write_results(int at_crash) {
  const char *path = dvq_path;
  struct dvprof_line line;
  struct dvq_thread *t = dvq_self;
  unsigned i, traces;
  int fd;
  if (dvq_forked || __atomic_exchange_n(&dvq_written, 1, __ATOMIC_ACQ_REL)) return;
  if (t) {
    long long now[3] = {0, 0, 0};
    for (i = DVQ_DEPTH; i-- > 0;) {
      int k;
      if (!t->opens[i].routine) continue;
      k = t->opens[i].clock == 2 ? 2 : 1;
      if (!now[k]) now[k] = dvq_clock(k);
      dvq_finish(t, i, now[k]);
    }
  }
  if (!path || !*path) path = "perfprof.tzf";
  fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) {
    static const char text[] = "dvperf: cannot write the performance-profiling results\n";
    if (!dvprof_write(2, text, sizeof text - 1)) return;
    return;
  }
  line.size = 0;
  dvprof_put(&line, "QU ");
  dvprof_string(&line, "ns");
  dvprof_char(&line, ' ');
  if (dvq_node) dvprof_string(&line, dvq_node);
  dvprof_put(&line, "\nQT ");
  dvprof_string(&line, dvq_test);
  dvprof_put(&line, "\nQD ");
  dvprof_string(&line, dvq_run_date);
  dvprof_char(&line, '\n');
  traces = __atomic_load_n(&dvq_trace_count, __ATOMIC_ACQUIRE);
  for (i = 0; i < traces; ++i) {
    const struct dvq_routine *r = __atomic_load_n(&dvq_traces[i].routines, __ATOMIC_ACQUIRE);
    if (!r) continue;
    dvprof_put(&line, "QS ");
    dvprof_number(&line, dvq_traces[i].trace->key);
    dvprof_char(&line, ' ');
    dvprof_number(&line, dvq_traces[i].trace->checksum);
    dvprof_char(&line, '\n');
    for (; r; r = r->sibling) {
      if (!r->calls) continue;
      dvprof_put(&line, "QF ");
      dvprof_number(&line, r->id);
      dvprof_char(&line, ' ');
      /* The record holds 32-bit calls: a count past it is held at its largest. */
      dvprof_number(&line, r->calls > 0xFFFFFFFFull ? 0xFFFFFFFFul : (unsigned long)r->calls);
      dvprof_char(&line, ' ');
      dvprof_long(&line, r->self);
      dvprof_char(&line, ' ');
      dvprof_long(&line, r->total);
      dvprof_char(&line, ' ');
      dvprof_long(&line, r->min);
      dvprof_char(&line, ' ');
      dvprof_long(&line, r->max);
      dvprof_char(&line, '\n');
      dvq_flush_if_full(fd, &line);
    }
  }
  if (!dvprof_flush(fd, &line) && !at_crash) {
    static const char text[] = "dvperf: cannot write the performance-profiling results\n";
    if (!dvprof_write(2, text, sizeof text - 1)) {
    }
  }
  close(fd);
}

/* ---- start and end of the process ---- */

static void dvq_fork_child(void) {
  dvq_forked = 1;
}

static const int dvq_fatal[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP, SIGSYS};

static void dvq_on_crash(int sig) {
  _dvq_write_results(1);
  signal(sig, SIG_DFL);
  raise(sig);
}

static void dvq_at_exit(int status, void *unused) {
  (void)status;
  (void)unused;
  _dvq_write_results(0);
}

__attribute__((constructor)) static void dvq_start(void) {
  unsigned i;
  dvq_path = getenv("DVQ_TZF_NAME");
  dvq_node = dvprof_node_name();
  dvq_test = dvprof_test_name();
  dvprof_date(dvq_run_date, sizeof dvq_run_date);
  pthread_atfork(0, 0, dvq_fork_child);
  on_exit(dvq_at_exit, 0);
  /* A crash keeps the figures so far, unless the memory profiler reports it (it writes them then). */
  if (&_dvp_owns_crashes) return;
  for (i = 0; i < sizeof dvq_fatal / sizeof dvq_fatal[0]; ++i) {
    struct sigaction old;
    if (sigaction(dvq_fatal[i], 0, &old) == 0 && old.sa_handler == SIG_DFL) signal(dvq_fatal[i], dvq_on_crash);
  }
}
