/* A growing text and its locked append to a file: how the coverage and
   trace runtimes write what they gathered when a program ends. Included by
   their .c files only. */
#ifndef DVTEXT_H
#define DVTEXT_H

#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <unistd.h>

#if defined(__GNUC__)
#define DVT_UNUSED __attribute__((unused))
#else
#define DVT_UNUSED
#endif

struct dv_text {
  char *data;
  size_t size, room;
  int failed;
};

/* Makes room for `extra` more characters and the terminating zero; a
   failed allocation marks the text failed and answers 0. */
static DVT_UNUSED int dv_text_reserve(struct dv_text *t, size_t extra) {
  size_t room;
  char *grown;
  if (t->failed) return 0;
  if (t->size + extra + 1 <= t->room) return 1;
  room = t->room ? t->room * 2 : 4096;
  while (room < t->size + extra + 1) room *= 2;
  grown = (char *)realloc(t->data, room);
  if (!grown) {
    t->failed = 1;
    return 0;
  }
  t->data = grown;
  t->room = room;
  return 1;
}

static DVT_UNUSED void dv_text_put(struct dv_text *t, const char *s) {
  size_t n = strlen(s);
  if (!dv_text_reserve(t, n)) return;
  memcpy(t->data + t->size, s, n + 1);
  t->size += n;
}

static DVT_UNUSED void dv_text_printf(struct dv_text *t, const char *format, ...) {
  va_list args;
  int n;
  if (t->failed) return;
  va_start(args, format);
  n = vsnprintf(NULL, 0, format, args);
  va_end(args);
  if (n < 0) {
    t->failed = 1;
    return;
  }
  if (!dv_text_reserve(t, (size_t)n)) return;
  va_start(args, format);
  vsnprintf(t->data + t->size, (size_t)n + 1, format, args);
  va_end(args);
  t->size += (size_t)n;
}

/* Appends the text to the file under an exclusive lock: runs of several
   programs may end together. A failure is told on the standard error
   after `failure` ("dvcov: cannot write the coverage trace"). */
static DVT_UNUSED void dv_text_append_to(const char *path, const struct dv_text *t,
                                         const char *failure) {
  int fd = open(path, O_WRONLY | O_APPEND | O_CREAT, 0666);
  size_t done = 0;
  if (fd < 0) {
    fprintf(stderr, "%s %s: %s\n", failure, path, strerror(errno));
    return;
  }
  while (flock(fd, LOCK_EX) != 0 && errno == EINTR) {
  }
  while (done < t->size) {
    ssize_t n = write(fd, t->data + done, t->size - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      fprintf(stderr, "%s %s: %s\n", failure, path, strerror(errno));
      break;
    }
    done += (size_t)n;
  }
  close(fd);
}

#endif
