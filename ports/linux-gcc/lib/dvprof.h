/* What the memory-profiling (dvmem.c) and performance-profiling (dvperf.c)
   runtimes of the linux-gcc port share: the record text of their result
   files (numbers in hexadecimal, least significant digit first, 64-bit
   values as "high,low", quoted strings with backslash escapes), built in a
   fixed buffer with no allocation and written with write(2), so that the
   crash path of a dying program can use it too; and the names of the unit
   and the test. Included by their .c files only. See PROFILING.md. */
#ifndef DVPROF_H
#define DVPROF_H

#include <errno.h>
#include <stddef.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#if defined(__GNUC__)
#define DVPROF_UNUSED __attribute__((unused))
#else
#define DVPROF_UNUSED
#endif

/* The longest text a quoted string of a record keeps (names, dates). */
#define DVPROF_STRING_MAX 200

/* One record, or a few, being built. A text that does not fit is cut at a
   record's end by the caller checking `room`. */
struct dvprof_line {
  char text[8192];
  size_t size;
};

static DVPROF_UNUSED size_t dvprof_room(const struct dvprof_line *l) {
  return sizeof l->text - l->size;
}

static DVPROF_UNUSED void dvprof_put(struct dvprof_line *l, const char *s) {
  size_t n = strlen(s);
  if (n > dvprof_room(l)) n = dvprof_room(l);
  memcpy(l->text + l->size, s, n);
  l->size += n;
}

static DVPROF_UNUSED void dvprof_char(struct dvprof_line *l, char c) {
  if (l->size < sizeof l->text) l->text[l->size++] = c;
}

/* A 32-bit number: hexadecimal digits, least significant first ("a1" is 0x1A). */
static DVPROF_UNUSED void dvprof_number(struct dvprof_line *l, unsigned long v) {
  static const char digits[] = "0123456789abcdef";
  v &= 0xFFFFFFFFul;
  do {
    dvprof_char(l, digits[v & 15u]);
    v >>= 4;
  } while (v);
}

/* A 64-bit value: one number, or the high half, a comma and the low half. */
static DVPROF_UNUSED void dvprof_long(struct dvprof_line *l, unsigned long long v) {
  if (v >> 32) {
    dvprof_number(l, (unsigned long)(v >> 32));
    dvprof_char(l, ',');
  }
  dvprof_number(l, (unsigned long)(v & 0xFFFFFFFFull));
}

/* A decimal number (exit codes). */
static DVPROF_UNUSED void dvprof_decimal(struct dvprof_line *l, unsigned long v) {
  char text[24];
  size_t n = 0;
  do {
    text[n++] = (char)('0' + v % 10);
    v /= 10;
  } while (v);
  while (n) dvprof_char(l, text[--n]);
}

/* A quoted string; a double quote or a backslash is escaped with a backslash,
   a line break becomes a blank (a record is one line). */
static DVPROF_UNUSED void dvprof_string(struct dvprof_line *l, const char *s) {
  size_t n = 0;
  dvprof_char(l, '"');
  for (; s && *s && n < DVPROF_STRING_MAX; ++s, ++n) {
    char c = *s;
    if (c == '\n' || c == '\r') c = ' ';
    if (c == '"' || c == '\\') dvprof_char(l, '\\');
    dvprof_char(l, c);
  }
  dvprof_char(l, '"');
}

/* Writes the whole text; 0 when the file refused it. */
static DVPROF_UNUSED int dvprof_write(int fd, const char *text, size_t size) {
  size_t done = 0;
  while (done < size) {
    ssize_t n = write(fd, text + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return 0;
    done += (size_t)n;
  }
  return 1;
}

static DVPROF_UNUSED int dvprof_flush(int fd, struct dvprof_line *l) {
  int ok = fd >= 0 && dvprof_write(fd, l->text, l->size);
  l->size = 0;
  return ok;
}

/* The name of the node (DVL_NODE_NAME), null when unset. */
static DVPROF_UNUSED const char *dvprof_node_name(void) {
  const char *v = getenv("DVL_NODE_NAME");
  return v && *v ? v : 0;
}

/* The name of the test: DVL_TEST_NAME, else the program's name. */
static DVPROF_UNUSED const char *dvprof_test_name(void) {
  extern char *program_invocation_short_name;
  const char *v = getenv("DVL_TEST_NAME");
  if (v && *v) return v;
  return program_invocation_short_name && *program_invocation_short_name ? program_invocation_short_name : "test";
}

/* The local date and time of the run, "YYYY-MM-DD hh:mm:ss". */
static DVPROF_UNUSED void dvprof_date(char *text, size_t room) {
  time_t now = time(0);
  struct tm t;
  if (!localtime_r(&now, &t) || !strftime(text, room, "%Y-%m-%d %H:%M:%S", &t)) {
    if (room) text[0] = 0;
  }
}

#endif
