/* Results file of a test run: one stream, one line per result, flushed as it
   is written. Plain C, shared by the C and C++ sides of the runtime. */
#define _POSIX_C_SOURCE 200809L
#include "dvrun_rio.h"

#include <stdarg.h>
#include <stdio.h>
#include <time.h>

static FILE *rio_stream;

int dvu_rio_open(const char *path)
{
    dvu_rio_close();
    rio_stream = fopen(path, "w");
    if (rio_stream == NULL) {
        fprintf(stderr, "dvrun: cannot create the results file %s\n", path);
        return -1;
    }
    return 0;
}

void dvu_rio_close(void)
{
    if (rio_stream != NULL) {
        fclose(rio_stream);
        rio_stream = NULL;
    }
}

int dvu_rio_is_open(void)
{
    return rio_stream != NULL;
}

void dvu_rio_line(const char *format, ...)
{
    va_list args;
    if (rio_stream == NULL)
        return;
    va_start(args, format);
    vfprintf(rio_stream, format, args);
    va_end(args);
    fputc('\n', rio_stream);
    fflush(rio_stream);
}

unsigned long dvu_rio_quote(char *buffer, unsigned long size, const char *text, char quote)
{
    unsigned long n = 0;
    const unsigned char *p;
    char piece[8];
    const char *q;
#define DVU_PUT(c) do { if (n + 1 < size) buffer[n] = (c); n++; } while (0)
    DVU_PUT(quote);
    for (p = (const unsigned char *)text; *p != 0; p++) {
        switch (*p) {
        case '\n': q = "\\n"; break;
        case '\t': q = "\\t"; break;
        case '\r': q = "\\r"; break;
        case '\\': q = "\\\\"; break;
        default:
            if (*p == (unsigned char)quote) {
                piece[0] = '\\'; piece[1] = (char)quote; piece[2] = 0;
            } else if (*p < 32 || *p == 127) {
                snprintf(piece, sizeof piece, "\\%03o", *p);
            } else {
                piece[0] = (char)*p; piece[1] = 0;
            }
            q = piece;
        }
        for (; *q != 0; q++)
            DVU_PUT(*q);
    }
    DVU_PUT(quote);
#undef DVU_PUT
    if (size > 0)
        buffer[n < size ? n : size - 1] = 0;
    return n;
}

unsigned long long dvu_rio_clock_ns(void)
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (unsigned long long)now.tv_sec * 1000000000ull + (unsigned long long)now.tv_nsec;
}
