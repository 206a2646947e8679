/* The dynamic trace writer of the linux-gcc port runtime: every call of a
   traced function becomes a message (ME) from the instance of its caller's
   file to the instance of its own file, every way out a return (MR), in the
   record language of the trace viewer, against the definition blocks the
   instrumentor wrote in the static trace (.tsf).

   The file is named by DVT_TDF_NAME (default tracer.tdf) and rewritten by
   the first traced call of the process. DVT_TIMESTAMP=0 leaves out the time
   stamps (TM, in nanoseconds from the first call), DVT_THREAD_INFO=0 the
   thread records (TI). Records go through one buffer under a lock, written
   out when it fills, every 100 ms, at a dump, at the end of the execution
   and at exit. See TRACE.md. */
#include "dvtdf.h"
#include "dvtrace.h"

#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

/* Records deeper than this are neither written nor returned. */
#define DVT_DEPTH 2048
#define DVT_BUFFER 65536
/* The longest record written: opcode, a few numbers and a short name. */
#define DVT_RECORD_MAX 160
#define DVT_FLUSH_NS 100000000ll
/* The static instance of the file in every block the instrumentor writes. */
#define DVT_FILE_INSTANCE 33u

/* The open traced call at one place of a thread's stack. */
struct dvt_open {
  unsigned sf;             /* its block's SF number (its file's instance); 0 when none */
  unsigned source;         /* the instance it was called from, 0 for the world */
  unsigned long routine;
};

/* A static trace met so far: its block and SF number. */
struct dvt_block {
  const struct _dvl_trace *trace;
  unsigned long key, checksum;
  unsigned sf;
};

static pthread_mutex_t dvt_lock = PTHREAD_MUTEX_INITIALIZER;
static int dvt_state;          /* 0 not started, 1 writing, 2 stopped */
static int dvt_fd = -1;
static int dvt_at_exit;
static int dvt_times = 1, dvt_threads = 1;
static char dvt_buffer[DVT_BUFFER];
static size_t dvt_used;
static long long dvt_start, dvt_flushed;
static struct dvt_block *dvt_blocks;
static size_t dvt_block_count, dvt_block_room;
/* What the reader of the file holds as current. */
static unsigned dvt_cur_block, dvt_cur_instance, dvt_cur_thread;
static unsigned dvt_next_thread = 1, dvt_next_sf = 1;

static __thread struct dvt_open *dvt_opens;
static __thread unsigned long dvt_top;  /* place + 1 of the innermost open traced call */
static __thread unsigned dvt_thread;    /* its number in the trace, 0 until its first record */
static __thread int dvt_thread_named;
/* Set while the thread writes: a signal handler that calls traced functions
   then is not traced, rather than wait for the lock its thread holds. */
static __thread volatile int dvt_busy;
static pthread_key_t dvt_thread_key;
static pthread_once_t dvt_key_once = PTHREAD_ONCE_INIT;

static long long dvt_clock(void) {
  struct timespec t;
  if (clock_gettime(CLOCK_MONOTONIC, &t) != 0) return 0;
  return (long long)t.tv_sec * 1000000000ll + t.tv_nsec;
}

/* ---- the buffer ---- */

static void dvt_write_out(void) {
  size_t done = 0;
  while (done < dvt_used && dvt_state == 1) {
    ssize_t n = write(dvt_fd, dvt_buffer + done, dvt_used - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      fprintf(stderr, "dvtrace: cannot write the dynamic trace: %s\n", n < 0 ? strerror(errno) : "nothing written");
      dvt_state = 2;
      break;
    }
    done += (size_t)n;
  }
  dvt_used = 0;
}

static void dvt_put(const char *text) {
  size_t n = strlen(text);
  memcpy(dvt_buffer + dvt_used, text, n);
  dvt_used += n;
}

/* A 32-bit number as the trace writer writes it: decimal up to 999999,
   else lower-case hexadecimal ending in h (0 first before a letter). */
static void dvt_number(unsigned long v) {
  char text[16];
  if (v <= 999999ul) {
    snprintf(text, sizeof text, "%lu", v);
  } else {
    snprintf(text + 1, sizeof text - 1, "%lxh", v & 0xFFFFFFFFul);
    if (text[1] >= 'a' && text[1] <= 'f') {
      text[0] = '0';
    } else {
      memmove(text, text + 1, strlen(text + 1) + 1);
    }
  }
  dvt_put(text);
}

static void dvt_record(const char *opcode, unsigned long a) {
  dvt_put(opcode);
  dvt_number(a);
  dvt_put("\n");
}

/* ---- starting ---- */

static void dvt_fork_prepare(void) { pthread_mutex_lock(&dvt_lock); }
static void dvt_fork_parent(void) { pthread_mutex_unlock(&dvt_lock); }
/* A forked child would interleave its records with its parent's: it writes none. */
static void dvt_fork_child(void) {
  dvt_state = 2;
  dvt_used = 0;
  if (dvt_fd >= 0) close(dvt_fd);
  dvt_fd = -1;
  pthread_mutex_unlock(&dvt_lock);
}

static int dvt_off(const char *name) {
  const char *v = getenv(name);
  return v && strcmp(v, "0") == 0;
}

/* Opens the trace at the first record; 0 when it cannot be written. */
static int dvt_begin(long long now) {
  const char *path;
  if (dvt_state) return dvt_state == 1;
  dvt_state = 2;
  path = getenv("DVT_TDF_NAME");
  if (!path || !*path) path = "tracer.tdf";
  dvt_fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (dvt_fd < 0) {
    fprintf(stderr, "dvtrace: cannot write the dynamic trace %s: %s\n", path, strerror(errno));
    return 0;
  }
  dvt_state = 1;
  dvt_times = !dvt_off("DVT_TIMESTAMP");
  dvt_threads = !dvt_off("DVT_THREAD_INFO");
  pthread_atfork(dvt_fork_prepare, dvt_fork_parent, dvt_fork_child);
  dvt_start = dvt_flushed = now;
  if (dvt_times) dvt_put("TU \"ns\"\n");
  return 1;
}

/* The SF number of a static trace; its SF and NI records the first time. */
static unsigned dvt_block_of(const struct _dvl_trace *trace) {
  size_t i;
  struct dvt_block *b;
  for (i = 0; i < dvt_block_count; ++i)
    if (dvt_blocks[i].trace == trace) return dvt_blocks[i].sf;
  if (dvt_block_count == dvt_block_room) {
    size_t room = dvt_block_room ? dvt_block_room * 2 : 16;
    struct dvt_block *grown = (struct dvt_block *)realloc(dvt_blocks, room * sizeof *grown);
    if (!grown) return 0;
    dvt_blocks = grown;
    dvt_block_room = room;
  }
  b = &dvt_blocks[dvt_block_count++];
  b->trace = trace;
  b->key = trace->key;
  b->checksum = trace->checksum;
  /* Two files may hold the same block (a header's functions): one instance. */
  for (i = 0; i + 1 < dvt_block_count; ++i) {
    if (dvt_blocks[i].key == b->key && dvt_blocks[i].checksum == b->checksum) {
      b->sf = dvt_blocks[i].sf;
      return b->sf;
    }
  }
  b->sf = dvt_next_sf++;
  dvt_put("SF ");
  dvt_number(b->sf);
  dvt_put(" ");
  dvt_number(b->key);
  dvt_put(" ");
  dvt_number(b->checksum);
  dvt_put("\nNI 33 ");
  dvt_number(b->sf);
  dvt_put("\n");
  /* SF selects the block, NI makes the file's instance current. */
  dvt_cur_block = b->sf;
  dvt_cur_instance = b->sf;
  return b->sf;
}

static void dvt_forget_thread(void *opens) {
  free(opens);
}

static void dvt_make_key(void) {
  pthread_key_create(&dvt_thread_key, dvt_forget_thread);
}

/* The calls of this thread, allocated at its first traced call. */
static struct dvt_open *dvt_thread_opens(void) {
  if (!dvt_opens) {
    dvt_opens = (struct dvt_open *)calloc(DVT_DEPTH, sizeof *dvt_opens);
    if (!dvt_opens) return 0;
    pthread_once(&dvt_key_once, dvt_make_key);
    pthread_setspecific(dvt_thread_key, dvt_opens);
  }
  return dvt_opens;
}

/* ---- the records ---- */

/* Selects the block, the thread and the time of a record. */
static void dvt_context(unsigned sf, long long now) {
  if (dvt_cur_block != sf) {
    dvt_record("CS ", sf);
    dvt_cur_block = sf;
  }
  if (dvt_threads && dvt_cur_thread != dvt_thread) {
    dvt_put("TI ");
    dvt_number(dvt_thread);
    if (!dvt_thread_named) {
      /* The thread's first record names it. */
      char name[48];
      long tid = (long)syscall(SYS_gettid);
      if (tid == (long)getpid())
        snprintf(name, sizeof name, " 1 0 \"main\"\n");
      else
        snprintf(name, sizeof name, " 1 0 \"thread %ld\"\n", tid);
      dvt_put(name);
      dvt_thread_named = 1;
    } else {
      dvt_put(" 1 0\n");
    }
    dvt_cur_thread = dvt_thread;
  }
  if (dvt_times) {
    /* Another thread may have read its clock just before the first record. */
    unsigned long long t = now > dvt_start ? (unsigned long long)(now - dvt_start) : 0;
    dvt_put("TM ");
    if (t >> 32) {
      dvt_number((unsigned long)(t >> 32));
      dvt_put(" ");
    }
    dvt_number((unsigned long)(t & 0xFFFFFFFFull));
    dvt_put("\n");
  }
}

static void dvt_after_record(long long now) {
  if (dvt_at_exit || now - dvt_flushed >= DVT_FLUSH_NS) {
    dvt_write_out();
    dvt_flushed = now;
  }
}

static void dvt_make_room(void) {
  if (dvt_used + 4 * DVT_RECORD_MAX > DVT_BUFFER) dvt_write_out();
}

/* Writes the return of an open call (the lock held). */
static void dvt_return(struct dvt_open *open, long long now) {
  if (dvt_state == 1) {
    dvt_make_room();
    dvt_context(open->sf, now);
    dvt_record("MR ", open->routine);
    dvt_cur_instance = open->source;
  }
  open->sf = 0;
}

void _dvt_call(const struct _dvl_frame *frame) {
  struct dvt_open *opens;
  unsigned long index = frame->index;
  unsigned source, sf;
  long long now;
  if (dvt_busy || index >= DVT_DEPTH || !frame->trace || !(opens = dvt_thread_opens())) return;
  now = dvt_clock();
  dvt_busy = 1;
  pthread_mutex_lock(&dvt_lock);
  if (!dvt_begin(now)) {
    pthread_mutex_unlock(&dvt_lock);
    dvt_busy = 0;
    return;
  }
  if (!dvt_thread) dvt_thread = dvt_next_thread++;
  source = dvt_top ? opens[dvt_top - 1].sf : 0;
  dvt_make_room();
  sf = dvt_block_of(frame->trace);
  if (sf) {
    dvt_context(sf, now);
    if (dvt_cur_instance != source) {
      dvt_record("CI ", source);
      dvt_cur_instance = source;
    }
    dvt_put("ME ");
    dvt_number(frame->routine);
    dvt_put(" ");
    dvt_number(sf);
    dvt_put("\n");
    dvt_cur_instance = sf;
  }
  dvt_after_record(now);
  pthread_mutex_unlock(&dvt_lock);
  dvt_busy = 0;
  if (!sf) return;
  opens[index].sf = sf;
  opens[index].source = source;
  opens[index].routine = frame->routine;
  dvt_top = index + 1;
}

void _dvt_leave(unsigned long index, unsigned long depth) {
  struct dvt_open *opens = dvt_opens;
  unsigned long i, top;
  long long now;
  if (dvt_busy || !opens || index >= DVT_DEPTH) return;
  top = depth < DVT_DEPTH ? depth : DVT_DEPTH;
  /* The entries are the thread's own: look before taking the lock. */
  for (i = index; i < top && !opens[i].sf; ++i) {
  }
  if (i >= top) return;
  now = dvt_clock();
  dvt_busy = 1;
  pthread_mutex_lock(&dvt_lock);
  /* The calls above the record were left by a long jump: they return first. */
  for (i = top; i-- > index;)
    if (opens[i].sf) dvt_return(&opens[i], now);
  if (dvt_state == 1) dvt_after_record(now);
  pthread_mutex_unlock(&dvt_lock);
  dvt_busy = 0;
  while (index > 0 && !opens[index - 1].sf) --index;
  dvt_top = index;
}

void _dvt_flush(void) {
  if (dvt_busy) return;
  dvt_busy = 1;
  pthread_mutex_lock(&dvt_lock);
  if (dvt_state == 1) {
    dvt_write_out();
    dvt_flushed = dvt_clock();
  }
  pthread_mutex_unlock(&dvt_lock);
  dvt_busy = 0;
}

/* Calls traced after this (other exit handlers) are written at once. */
__attribute__((destructor)) static void dvt_end(void) {
  pthread_mutex_lock(&dvt_lock);
  dvt_at_exit = 1;
  if (dvt_state == 1) dvt_write_out();
  pthread_mutex_unlock(&dvt_lock);
}
