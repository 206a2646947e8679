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
  unsigned long block;
  /* A loop entered by a jump into its body never set its record up. */
  if (loop->guard != _DVC_LOOP_GUARD(loop->table, loop->first)) return;
  /* What the record leaves on the stack must not pass for a record later. */
  loop->guard = 0;
  if (loop->runs_once) {
    if (loop->iterations == 0) return;
    block = loop->first + loop->iterations - 1;
  } else {
    block = loop->first + loop->iterations;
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
static unsigned long dvc_count(const struct _dvc_file *f, int cls, unsigned long n) {
  const _dvc_cell *table = f->table[cls];
  if (f->mode == 1) return (unsigned long)((table[n >> 6] >> (n & 63)) & 1u);
  return table[n] > 0xFFFFFFFFull ? 0xFFFFFFFFul : (unsigned long)table[n];
}

static int dvc_file_hit(const struct _dvc_file *f) {
  int cls;
  unsigned long n;
  for (cls = 0; cls < 4; ++cls)
    for (n = 0; f->table[cls] && n < f->count[cls]; ++n)
      if (dvc_count(f, cls, n)) return 1;
  return 0;
}

static void dvc_clear(struct _dvc_file *f) {
  int cls;
  for (cls = 0; cls < 4; ++cls) {
    unsigned long cells = f->mode == 1 ? (f->count[cls] + 63) / 64 : f->count[cls];
    if (f->table[cls]) memset(f->table[cls], 0, cells * sizeof *f->table[cls]);
  }
}

void _dvc_dump(void) {
  static const char *const marks[4] = {"TP ", "TA ", "TB ", "TE "};
  struct dv_text t = {0, 0, 0, 0};
  struct _dvc_file *f;
  const char *path = getenv("DVC_TIO_NAME");
  int counts = 0, any = 0, cls;
  unsigned int errors = 0;
  for (f = __atomic_load_n(&dvc_files, __ATOMIC_ACQUIRE); f; f = f->next) {
    errors |= f->errors;
    f->errors = 0;
    if (!dvc_file_hit(f)) continue;
    any = 1;
    if (f->mode == 2) counts = 1;
  }
  if (!any && !errors) return;
  dv_text_put(&t, "NT\nDT ");
  dvc_put_number(&t, (unsigned long)time(NULL));
  dv_text_put(&t, counts ? "\nCO\n" : "\n");
  /* The codes of the errors: 0x31 an unexpected outcome, 0x32 an unexpected vector. */
  if (errors & _DVC_ERROR_RESULT) dv_text_put(&t, "EI 13\n");
  if (errors & _DVC_ERROR_VECTOR) dv_text_put(&t, "EI 23\n");
  for (f = __atomic_load_n(&dvc_files, __ATOMIC_ACQUIRE); f; f = f->next) {
    unsigned long n;
    if (!dvc_file_hit(f)) continue;
    dv_text_put(&t, "FT ");
    dvc_put_number(&t, f->key);
    dv_text_put(&t, "\nDC ");
    dvc_put_number(&t, f->checksum);
    dv_text_put(&t, "\n");
    for (cls = 0; cls < 4; ++cls) {
      for (n = 0; f->table[cls] && n < f->count[cls]; ++n) {
        unsigned long count = dvc_count(f, cls, n);
        if (!count) continue;
        dv_text_put(&t, marks[cls]);
        dvc_put_number(&t, n);
        if (counts) {
          dv_text_put(&t, " ");
          dvc_put_number(&t, count);
        }
        dv_text_put(&t, "\n");
      }
    }
    dvc_clear(f);
  }
  if (t.failed)
    fprintf(stderr, "dvcov: no memory left for the coverage trace\n");
  else
    dv_text_append_to(path && *path ? path : DVC_TIO_DEFAULT, &t, "dvcov: cannot write the coverage trace");
  free(t.data);
}

void _dvl_end_exec(void) {
  _dvc_dump();
}

/* Runs after the program's own exit handlers, so that what they reach is
   in the trace too. */
__attribute__((destructor)) static void dvc_at_exit(void) {
  _dvc_dump();
}
