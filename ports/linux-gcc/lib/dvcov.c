/* Coverage side of the linux-gcc port runtime: the files that instrumented
   code links, the logical blocks of loops, and the coverage trace (.tio)
   written at the end of the execution.

   The trace goes to the file named by the environment variable
   DVC_TIO_NAME, else to DVC_TIO_DEFAULT ("dravocov.tio" in the current
   directory). Each execution appends one test: an NT line, its date, CO
   when counts are kept, then per file an FT and a DC line and one hit line
   per branch reached. Numbers are hexadecimal, lowest digit first. */
#include "dvcov.h"
#include "dvtext.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#ifndef DVC_TIO_DEFAULT
#define DVC_TIO_DEFAULT "dravocov.tio"
#endif

static struct _dvc_file *dvc_files;

void _dvc_link(struct _dvc_file *file) {
  int expected = 0;
  struct _dvc_file *head;
  if (!__atomic_compare_exchange_n(&file->linked, &expected, 1, 0, __ATOMIC_ACQ_REL, __ATOMIC_ACQUIRE)) return;
  head = __atomic_load_n(&dvc_files, __ATOMIC_ACQUIRE);
  do {
    file->next = head;
  } while (!__atomic_compare_exchange_n(&dvc_files, &head, file, 1, __ATOMIC_RELEASE, __ATOMIC_ACQUIRE));
}

static void dvc_hit(_dvc_cell *table, int mode, unsigned long n) {
  if (mode == 1)
    table[n >> 6] |= 1ull << (n & 63);
  else if (mode == 2)
    ++table[n];
  else
    table[n] = 1u;
}

void _dvc_loop_end(struct _dvc_loop *loop) {
  unsigned long iterations = loop->iterations < 2 ? loop->iterations : 2, block;
  /* A loop entered by a jump into its body never set its record up. */
  if (loop->guard != _DVC_LOOP_GUARD(loop->table, loop->first)) return;
  /* What the record leaves on the stack must not pass for a record later. */
  loop->guard = 0;
  if (loop->runs_once) {
    if (iterations == 0) return;
    block = loop->first + iterations - 1;
  } else {
    block = loop->first + iterations;
  }
  dvc_hit(loop->table, loop->mode, block);
}

int _dvc_cond_end(struct _dvc_file *file, _dvc_cell *conditions, const unsigned long *values, unsigned long first,
                  int n, const unsigned short *table, unsigned long vectors, unsigned long true_vectors, int mode,
                  int outcome) {
  /* The vector reached, in the groups of the table: condition j of a group in bits 2j and 2j + 1. */
  unsigned short reached[4] = {0, 0, 0, 0};
  int groups = (n + 7) / 8, g, i;
  unsigned long r;
  if (n < 1 || n > 32) {
    file->errors |= _DVC_ERROR_VECTOR;
    return outcome;
  }
  for (i = 0; i < n; ++i) reached[i / 8] = (unsigned short)(reached[i / 8] | (values[i] & 3u) << (2 * (i % 8)));
  for (r = 0; r < vectors; ++r) {
    const unsigned short *v = table + r * (unsigned long)groups;
    for (g = 0; g < groups && v[g] == reached[g]; ++g) {
    }
    if (g < groups) continue;
    if ((r < true_vectors) != (outcome != 0)) file->errors |= _DVC_ERROR_RESULT;
    dvc_hit(conditions, mode, first + r);
    return outcome;
  }
  file->errors |= _DVC_ERROR_VECTOR;
  return outcome;
}

/* A number in the trace notation: hexadecimal, lowest digit first. */
static void dvc_put_number(struct dv_text *t, unsigned long value) {
  static const char digits[] = "0123456789abcdef";
  char word[2 * sizeof value + 1];
  int i = 0;
  value &= 0xFFFFFFFFul;
  do {
    word[i++] = digits[value & 15];
    value >>= 4;
  } while (value);
  word[i] = '\0';
  dv_text_put(t, word);
}

/* The hits of a branch as the trace writes them: counts stop at 2^32 - 1. */
static unsigned long dvc_cell_count(const _dvc_cell *table, int mode, unsigned long n) {
  if (mode == 1) return (unsigned long)((table[n >> 6] >> (n & 63)) & 1u);
  return table[n] > 0xFFFFFFFFull ? 0xFFFFFFFFul : (unsigned long)table[n];
}

static unsigned long dvc_cells(const struct _dvc_file *f, int cls) {
  return f->mode == 1 ? (f->count[cls] + 63) / 64 : f->count[cls];
}

/* The hits of the tables as they were written at the end of the execution
   (the test written then stays open to the hits that still come). */
struct dvc_snapshot {
  struct _dvc_file *file;
  _dvc_cell *table[4];
  struct dvc_snapshot *next;
};

struct dvc_end_place {
  dev_t device;             /* the trace file and where the test stands in it */
  ino_t inode;
  off_t start, end;
};

static struct {
  int open;                 /* a test was written at the end of the execution */
  dev_t device;
  ino_t inode;
  off_t start, end;
  unsigned int errors;      /* the runtime errors that test holds */
  struct dvc_snapshot *snapshots;
} dvc_end;

static const _dvc_cell *dvc_snapshot_of(const struct _dvc_file *f, int cls) {
  struct dvc_snapshot *s;
  for (s = dvc_end.snapshots; s; s = s->next)
    if (s->file == f) return s->table[cls];
  return 0;
}

/* The hits of branch n: all of them, or (`since_end`) those after the
   test written at the end of the execution. */
static unsigned long dvc_count(const struct _dvc_file *f, int cls, unsigned long n, int since_end) {
  unsigned long now = dvc_cell_count(f->table[cls], f->mode, n), before;
  const _dvc_cell *old = since_end ? dvc_snapshot_of(f, cls) : 0;
  if (!old) return now;
  before = dvc_cell_count(old, f->mode, n);
  if (f->mode == 2) return now > before ? now - before : 0;
  return now && !before;
}

static int dvc_file_hit(const struct _dvc_file *f, int since_end) {
  int cls;
  unsigned long n;
  for (cls = 0; cls < 4; ++cls)
    for (n = 0; f->table[cls] && n < f->count[cls]; ++n)
      if (dvc_count(f, cls, n, since_end)) return 1;
  return 0;
}

static void dvc_clear(struct _dvc_file *f) {
  int cls;
  for (cls = 0; cls < 4; ++cls)
    if (f->table[cls]) memset(f->table[cls], 0, dvc_cells(f, cls) * sizeof *f->table[cls]);
}

/* One test of the trace: the hits of every file (since the end of the
   execution with `since_end`); 0 when there is none and no error. */
static int dvc_test_text(struct dv_text *t, int since_end) {
  static const char *const marks[4] = {"TP ", "TA ", "TB ", "TE "};
  struct _dvc_file *f;
  int counts = 0, any = 0, cls;
  unsigned int errors = 0;
  if (!since_end && dvc_end.open) errors = dvc_end.errors;
  for (f = __atomic_load_n(&dvc_files, __ATOMIC_ACQUIRE); f; f = f->next) {
    errors |= f->errors;
    if (!dvc_file_hit(f, since_end)) continue;
    any = 1;
    if (f->mode == 2) counts = 1;
  }
  if (!any && !errors) return 0;
  dv_text_put(t, "NT\nDT ");
  dvc_put_number(t, (unsigned long)time(NULL));
  dv_text_put(t, counts ? "\nCO\n" : "\n");
  /* The codes of the errors: 0x31 an unexpected outcome, 0x32 an unexpected vector. */
  if (errors & _DVC_ERROR_RESULT) dv_text_put(t, "EI 13\n");
  if (errors & _DVC_ERROR_VECTOR) dv_text_put(t, "EI 23\n");
  for (f = __atomic_load_n(&dvc_files, __ATOMIC_ACQUIRE); f; f = f->next) {
    unsigned long n;
    if (!dvc_file_hit(f, since_end)) continue;
    dv_text_put(t, "FT ");
    dvc_put_number(t, f->key);
    dv_text_put(t, "\nDC ");
    dvc_put_number(t, f->checksum);
    dv_text_put(t, "\n");
    for (cls = 0; cls < 4; ++cls) {
      for (n = 0; f->table[cls] && n < f->count[cls]; ++n) {
        unsigned long count = dvc_count(f, cls, n, since_end);
        if (!count) continue;
        dv_text_put(t, marks[cls]);
        dvc_put_number(t, n);
        if (counts) {
          dv_text_put(t, " ");
          dvc_put_number(t, count);
        }
        dv_text_put(t, "\n");
      }
    }
  }
  return 1;
}

static const char *dvc_trace_path(void) {
  const char *path = getenv("DVC_TIO_NAME");
  return path && *path ? path : DVC_TIO_DEFAULT;
}

static int dvc_write_all(int fd, const struct dv_text *t) {
  size_t done = 0;
  while (done < t->size) {
    ssize_t n = write(fd, t->data + done, t->size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    done += (size_t)n;
  }
  return 0;
}

/* Writes a test into the trace under an exclusive lock: `whole` over the
   test written at the end of the execution when nothing was appended after
   that one, else `added` (or `whole` when there is no end test) at the
   end of the file. With `remember`, notes where the test stands. Returns
   1 when `whole` was written, 0 otherwise. */
static int dvc_write_test(const struct dv_text *whole, const struct dv_text *added, int remember) {
  const char *path = dvc_trace_path();
  const struct dv_text *t = added ? added : whole;
  int fd = open(path, O_WRONLY | O_CREAT, 0666);
  struct stat st;
  int failed = fd < 0;
  while (!failed && flock(fd, LOCK_EX) != 0 && errno == EINTR) {
  }
  if (!failed && fstat(fd, &st) != 0) failed = 1;
  if (!failed) {
    off_t at = st.st_size;
    if (dvc_end.open && st.st_dev == dvc_end.device && st.st_ino == dvc_end.inode && st.st_size == dvc_end.end &&
        ftruncate(fd, dvc_end.start) == 0) {
      at = dvc_end.start;
      t = whole;
    }
    failed = lseek(fd, at, SEEK_SET) < 0 || dvc_write_all(fd, t) != 0;
    if (!failed && remember) {
      dvc_end.device = st.st_dev;
      dvc_end.inode = st.st_ino;
      dvc_end.start = at;
      dvc_end.end = at + (off_t)t->size;
    }
  }
  if (failed) fprintf(stderr, "dvcov: cannot write the coverage trace %s: %s\n", path, strerror(errno));
  if (fd >= 0) close(fd);
  return !failed && t == whole;
}

static void dvc_forget_end(void) {
  struct dvc_snapshot *s = dvc_end.snapshots, *next;
  int cls;
  for (; s; s = next) {
    next = s->next;
    for (cls = 0; cls < 4; ++cls) free(s->table[cls]);
    free(s);
  }
  memset(&dvc_end, 0, sizeof dvc_end);
}

/* Keeps the tables as they were written at the end of the execution. */
static void dvc_take_snapshots(void) {
  struct _dvc_file *f;
  int cls;
  for (f = __atomic_load_n(&dvc_files, __ATOMIC_ACQUIRE); f; f = f->next) {
    struct dvc_snapshot *s = (struct dvc_snapshot *)calloc(1, sizeof *s);
    if (!s) return;
    s->file = f;
    for (cls = 0; cls < 4; ++cls) {
      size_t size = dvc_cells(f, cls) * sizeof *f->table[cls];
      if (!f->table[cls] || !size) continue;
      s->table[cls] = (_dvc_cell *)malloc(size);
      if (s->table[cls]) memcpy(s->table[cls], f->table[cls], size);
    }
    s->next = dvc_end.snapshots;
    dvc_end.snapshots = s;
  }
}

/* Writes the hits gathered so far as one test. After the end of the
   execution (`end`), the test stays open: what the process still reaches (a
   return expression of main, exit handlers) is written into that same test,
   not into one more. */
static void dvc_dump_test(int end) {
  struct dv_text whole = {0, 0, 0, 0}, added = {0, 0, 0, 0};
  struct _dvc_file *f;
  unsigned int errors = 0;
  const int after_end = dvc_end.open;
  if (after_end ? !dvc_test_text(&added, 1) : !dvc_test_text(&whole, 0)) {
    /* Nothing (new) to write. */
    free(added.data);
    free(whole.data);
    if (!end) dvc_forget_end();
    return;
  }
  /* After the end of the execution: the test written then, with what came
     after it; only what came after it when another run wrote since. */
  if (after_end) dvc_test_text(&whole, 0);
  if (whole.failed || added.failed)
    fprintf(stderr, "dvcov: no memory left for the coverage trace\n");
  else if (!dvc_write_test(&whole, after_end ? &added : 0, end))
    /* Another test stands after ours: later hits go into tests of their own. */
    dvc_end.inode = 0;
  free(whole.data);
  free(added.data);
  for (f = __atomic_load_n(&dvc_files, __ATOMIC_ACQUIRE); f; f = f->next) {
    errors |= f->errors;
    f->errors = 0;
  }
  if (end) {
    /* The tables stay as written, so that the next hits join this test. */
    const struct dvc_end_place place = {dvc_end.device, dvc_end.inode, dvc_end.start, dvc_end.end};
    errors |= dvc_end.errors;
    dvc_forget_end();
    dvc_end.open = 1;
    dvc_end.device = place.device;
    dvc_end.inode = place.inode;
    dvc_end.start = place.start;
    dvc_end.end = place.end;
    dvc_end.errors = errors;
    dvc_take_snapshots();
    return;
  }
  dvc_forget_end();
  for (f = __atomic_load_n(&dvc_files, __ATOMIC_ACQUIRE); f; f = f->next) dvc_clear(f);
}

void _dvc_dump(void) {
  dvc_dump_test(0);
}

void _dvl_end_exec(void) {
  dvc_dump_test(1);
}

/* Runs after the program's own exit handlers, so that what they reach is
   in the trace too. */
__attribute__((destructor)) static void dvc_at_exit(void) {
  dvc_dump_test(1);
}
