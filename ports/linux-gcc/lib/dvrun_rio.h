/* Results file of a test run: the result lines (.rio) that the report
   generator reads, written by the harness runtime of this port. */
#ifndef DVRUN_RIO_H
#define DVRUN_RIO_H

#ifdef __cplusplus
extern "C" {
#endif

/* Opens (truncates) the results file; 0 on success, -1 when it cannot be created. */
int dvu_rio_open(const char *path);
/* Flushes and closes the results file; does nothing when none is open. */
void dvu_rio_close(void);
/* Nonzero while a results file is open. */
int dvu_rio_is_open(void);
/* Writes one result line (printf format, no line end); the line is flushed at
   once so that a run that crashes keeps every result written before. */
void dvu_rio_line(const char *format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;
/* Appends a C-quoted copy of a text ("..." with backslash escapes) to a buffer
   of the given size; returns the number of characters the full text needs. */
unsigned long dvu_rio_quote(char *buffer, unsigned long size, const char *text, char quote);
/* A monotonic clock in nanoseconds, for the duration lines. */
unsigned long long dvu_rio_clock_ns(void);

#ifdef __cplusplus
}
#endif

#endif
