/* C side of the harness runtime: result lines of services, tests,
   durations, checks, recordings and tables, written into the results file. */
#define _POSIX_C_SOURCE 200809L
#include "dvrun_c.h"

#include <stdarg.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static char dvu_nonil_marker;
void *const NIL = 0;
void *const NONIL = &dvu_nonil_marker;
int NUM_OPERATION;
int NUM_TEST;
int J1, J2, J3, J4, J5, J6, J7, J8, J9, J10, J11, J12, J13, J14, J15, J16;
int I1, I2, I3, I4, I5, I6, I7, I8, I9, I10, I11, I12, I13, I14, I15, I16;

/* A text that grows as needed. */
typedef struct {
    char *text;
    size_t length;
    size_t size;
} DvuText;

static void text_add(DvuText *t, const char *piece)
{
    size_t n = strlen(piece);
    if (t->length + n + 1 > t->size) {
        size_t size = t->size ? t->size : 64;
        char *grown;
        while (size < t->length + n + 1)
            size *= 2;
        grown = (char *)realloc(t->text, size);
        if (grown == NULL) {
            fprintf(stderr, "dvrun: out of memory\n");
            exit(9);
        }
        t->text = grown;
        t->size = size;
    }
    memcpy(t->text + t->length, piece, n + 1);
    t->length += n;
}

static void text_clear(DvuText *t)
{
    t->length = 0;
    if (t->text != NULL)
        t->text[0] = 0;
}

/* A value written for a result line. */
typedef struct {
    char small[80];
    DvuText large;
    const char *text;
} DvuValue;

static void value_number(DvuValue *v, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    vsnprintf(v->small, sizeof v->small, format, args);
    va_end(args);
    v->large.text = NULL;
    v->text = v->small;
}

static void value_quoted(DvuValue *v, const char *text, char quote)
{
    unsigned long needed;
    v->large.text = NULL;
    if (text == NULL) {
        strcpy(v->small, "NIL");
        v->text = v->small;
        return;
    }
    needed = dvu_rio_quote(NULL, 0, text, quote) + 1;
    v->large.text = (char *)malloc(needed);
    if (v->large.text == NULL) {
        fprintf(stderr, "dvrun: out of memory\n");
        exit(9);
    }
    dvu_rio_quote(v->large.text, needed, text, quote);
    v->text = v->large.text;
}

static void value_char(DvuValue *v, char c)
{
    char text[2];
    text[0] = c;
    text[1] = 0;
    if (c == 0) {
        strcpy(v->small, "'\\000'");
        v->large.text = NULL;
        v->text = v->small;
    } else {
        value_quoted(v, text, '\'');
    }
}

/* A pointer in the form the report reads: hexadecimal digits and "H", with
   a leading 0 when the first digit is a letter. */
static void value_pointer(DvuValue *v, const void *p)
{
    char digits[40];
    v->large.text = NULL;
    v->text = v->small;
    if (p == NULL) {
        strcpy(v->small, "NIL");
        return;
    }
    if (p == NONIL) {
        strcpy(v->small, "NONIL");
        return;
    }
    snprintf(digits, sizeof digits, "%lX", (unsigned long)(uintptr_t)p);
    snprintf(v->small, sizeof v->small, "%s%sH", digits[0] > '9' ? "0" : "", digits);
}

static void value_free(DvuValue *v)
{
    free(v->large.text);
    v->large.text = NULL;
}

/* The stub whose check block was announced (EDV_MUET_CHECK without a call)
   and is not written yet: a stub neither called nor expected to be says
   nothing. */
static int stub_block;

static void stub_block_write(void)
{
    if (stub_block != 0) {
        dvu_rio_line("M%d", stub_block);
        stub_block = 0;
    }
}

/* One result line, after the stub block announced before it. */
static void rio_line(const char *format, ...)
{
    char small[256];
    char *text = small;
    va_list args;
    int n;
    stub_block_write();
    va_start(args, format);
    n = vsnprintf(small, sizeof small, format, args);
    va_end(args);
    if (n < 0)
        return;
    if ((size_t)n >= sizeof small) {
        text = (char *)malloc((size_t)n + 1);
        if (text == NULL) {
            fprintf(stderr, "dvrun: out of memory\n");
            exit(9);
        }
        va_start(args, format);
        vsnprintf(text, (size_t)n + 1, format, args);
        va_end(args);
    }
    dvu_rio_line("%s", text);
    if (text != small)
        free(text);
}

/* State of the run. */
static unsigned long long chrono_start;
static int table;                /* the table being checked, 0 when none */
static long table_rank;          /* its elements checked so far */
static int table_bad;
static DvuText table_sizes;      /* its Z lines, newest first */
static DvuText table_failures;   /* its X lines */
static int table_rows[16];       /* dimensions whose first row has ended */
static int table_row_count;
static int constant;             /* the learned constant being checked, 0 when none */

void dvu_init_data(void)
{
    NUM_OPERATION = 0;
    NUM_TEST = 0;
    chrono_start = 0;
    table = 0;
    table_rank = 0;
    table_bad = 0;
    text_clear(&table_sizes);
    text_clear(&table_failures);
    table_row_count = 0;
    constant = 0;
    stub_block = 0;
}

void OPF_C(const char *path)
{
    dvu_rio_open(path);
}

void CLF_C(const char *path)
{
    (void)path;
    stub_block_write();
    dvu_rio_close();
}

void DCL_OP_C(int item, const char *name)
{
    (void)name;
    rio_line("O%d", item);
}

void DCL_TST_C(int item, const char *name)
{
    (void)name;
    rio_line("T%d", item);
}

void DCL_FAC_REP_C(int item, long count)
{
    rio_line("R%d %ld", item, count);
}

void START_CHRONO_C(void)
{
    chrono_start = dvu_rio_clock_ns();
}

void STOP_CHRONO_C(void)
{
    /* Unit digit 0: milliseconds, here with nanosecond resolution. */
    unsigned long long elapsed = dvu_rio_clock_ns() - chrono_start;
    rio_line("D0 %llu.%06llu", elapsed / 1000000ull, elapsed % 1000000ull);
}

/* One check: a V line, or in table mode one more element of the table (a
   failed one kept as an X line by its rank). In constant mode the value is
   also a part of the learned constant. */
static void check_line(int item, const char *value, int correct, int bounds_computed,
                       const char *min, const char *max)
{
    if (stub_block != 0 && item == 0 && correct && strcmp(value, "0") == 0 &&
        strcmp(min, "0") == 0 && strcmp(max, "0") == 0) {
        stub_block = 0;
        return;
    }
    if (constant != 0)
        rio_line("J%d %s", constant, value);
    if (table != 0) {
        char rank[32];
        ++table_rank;
        if (!correct) {
            table_bad = 1;
            snprintf(rank, sizeof rank, "X%ld ", table_rank);
            text_add(&table_failures, rank);
            text_add(&table_failures, value);
            text_add(&table_failures, " RA=F MI=");
            text_add(&table_failures, min);
            text_add(&table_failures, " MA=");
            text_add(&table_failures, max);
            text_add(&table_failures, "\n");
        }
        return;
    }
    if (bounds_computed)
        rio_line("V%d %s RA=%c MI=%s MA=%s", item, value, correct ? 'T' : 'F', min, max);
    else
        rio_line("V%d %s RA=%c", item, value, correct ? 'T' : 'F');
}

static void check_values(int item, DvuValue *value, int correct, int bounds_computed,
                         DvuValue *min, DvuValue *max)
{
    check_line(item, value->text, correct, bounds_computed, min->text, max->text);
    value_free(value);
    value_free(min);
    value_free(max);
}

void EDV_INTEGER_C(int bounds_computed, int show_only, long value, int item, int radix, long min,
                   long max)
{
    DvuValue v, lo, hi;
    (void)radix;
    value_number(&v, "%ld", value);
    value_number(&lo, "%ld", min);
    value_number(&hi, "%ld", max);
    check_values(item, &v, show_only || (min <= value && value <= max), bounds_computed, &lo, &hi);
}

void EDV_UNSIGNED_C(int bounds_computed, int show_only, unsigned long value, int item, int radix,
                    unsigned long min, unsigned long max)
{
    DvuValue v, lo, hi;
    (void)radix;
    value_number(&v, "%lu", value);
    value_number(&lo, "%lu", min);
    value_number(&hi, "%lu", max);
    check_values(item, &v, show_only || (min <= value && value <= max), bounds_computed, &lo, &hi);
}

void EDV_CHAR_C(int bounds_computed, int show_only, char value, int item, char min, char max)
{
    DvuValue v, lo, hi;
    value_char(&v, value);
    value_char(&lo, min);
    value_char(&hi, max);
    check_values(item, &v, show_only || (min <= value && value <= max), bounds_computed, &lo, &hi);
}

void EDV_FLOAT_C(int bounds_computed, int show_only, double value, int item, double min,
                 double max)
{
    DvuValue v, lo, hi;
    float f = (float)value, fmin = (float)min, fmax = (float)max;
    value_number(&v, "%.9g", f);
    value_number(&lo, "%.9g", fmin);
    value_number(&hi, "%.9g", fmax);
    check_values(item, &v, show_only || (fmin <= f && f <= fmax), bounds_computed, &lo, &hi);
}

void EDV_DOUBLE_C(int bounds_computed, int show_only, double value, int item, double min,
                  double max)
{
    DvuValue v, lo, hi;
    value_number(&v, "%.17g", value);
    value_number(&lo, "%.17g", min);
    value_number(&hi, "%.17g", max);
    check_values(item, &v, show_only || (min <= value && value <= max), bounds_computed, &lo, &hi);
}

void EDV_STR_C(int bounds_computed, int show_only, const char *value, int item, const char *min,
               const char *max)
{
    DvuValue v, lo, hi;
    int correct = show_only != 0;
    if (!correct && value != NULL && min != NULL && max != NULL)
        correct = strcmp(min, value) <= 0 && strcmp(value, max) <= 0;
    value_quoted(&v, value, '"');
    value_quoted(&lo, min, '"');
    value_quoted(&hi, max, '"');
    check_values(item, &v, correct, bounds_computed, &lo, &hi);
}

void EDV_POINTER_C(int bounds_computed, int show_only, const void *value, int item,
                   const void *expected)
{
    DvuValue v, want, again;
    int correct = show_only || (expected == NONIL ? value != NULL : value == expected);
    value_pointer(&v, value);
    value_pointer(&want, expected);
    value_pointer(&again, expected);
    check_values(item, &v, correct, bounds_computed, &want, &again);
}

void PTU_INTEGER_C(long value, int item, int radix)
{
    (void)radix;
    rio_line("N%d %ld", item, value);
}

void PTU_UNSIGNED_C(unsigned long value, int item, int radix)
{
    (void)radix;
    rio_line("N%d %lu", item, value);
}

void PTU_BOOLEAN_C(long value, int item)
{
    rio_line("N%d %ld", item, value);
}

void PTU_CHAR_C(char value, int item)
{
    DvuValue v;
    value_char(&v, value);
    rio_line("N%d %s", item, v.text);
    value_free(&v);
}

void PTU_FLOAT_C(double value, int item)
{
    rio_line("N%d %.9g", item, (float)value);
}

void PTU_DOUBLE_C(double value, int item)
{
    rio_line("N%d %.17g", item, value);
}

void SET_MODE_TAB_C(int item)
{
    table = item;
    table_rank = 0;
    table_bad = 0;
    text_clear(&table_sizes);
    text_clear(&table_failures);
    table_row_count = 0;
}

/* Writes the lines kept in a text, one result line each. */
static void write_lines(DvuText *t)
{
    char *start = t->text;
    char *end;
    while (start != NULL && (end = strchr(start, '\n')) != NULL) {
        *end = 0;
        rio_line("%s", start);
        start = end + 1;
    }
    text_clear(t);
}

void UNSET_MODE_TAB_C(int item)
{
    if (table != item)
        return;
    write_lines(&table_sizes);
    write_lines(&table_failures);
    rio_line("A%d %s RA=%c", item, table_bad ? "BAD" : "OK", table_bad ? 'F' : 'T');
    table = 0;
    table_row_count = 0;
}

void RUPT(int depth)
{
    char line[64];
    DvuText sizes = {NULL, 0, 0};
    int i;
    if (table == 0)
        return;
    for (i = 0; i < table_row_count; ++i)
        if (table_rows[i] == depth)
            return;
    if (table_row_count < (int)(sizeof table_rows / sizeof table_rows[0]))
        table_rows[table_row_count++] = depth;
    /* The first row of the enclosing dimension has ended: the elements
       checked so far are those of one of its indices. The sizes come before
       the failed elements, the newest first, so that the report can name them. */
    snprintf(line, sizeof line, "Z%d %ld\n", depth, table_rank);
    text_add(&sizes, line);
    if (table_sizes.text != NULL)
        text_add(&sizes, table_sizes.text);
    free(table_sizes.text);
    table_sizes = sizes;
}

void SET_MODE_CST_C(int item)
{
    constant = item;
}

void UNSET_MODE_CST_C(int item)
{
    if (constant == item)
        constant = 0;
}

void DRAVO_OPEN_BRA_C(int item)
{
    rio_line("J%d [", item);
}

void DRAVO_CLOSE_BRA_C(int item)
{
    rio_line("J%d ]", item);
}

void INI_STR_C(char *target, int report, int item, const char *value)
{
    DvuValue v;
    if (target == NULL || value == NULL)
        return;
    strcpy(target, value);
    if (!report)
        return;
    value_quoted(&v, value, '"');
    rio_line("N%d %s", item, v.text);
    value_free(&v);
}

char *CONCAT_STR_C(const char *first, ...)
{
    static DvuText ring[8];
    static unsigned next;
    DvuText *t = &ring[next++ % 8];
    const char *piece;
    va_list args;
    text_clear(t);
    text_add(t, "");
    va_start(args, first);
    for (piece = first; piece != NULL; piece = va_arg(args, const char *))
        text_add(t, piece);
    va_end(args);
    return t->text;
}

void EDV_CHRONO_MUET_C(int stub, int incorrect, long call)
{
    rio_line("L%d %c %ld", stub, incorrect ? 'N' : 'O', call);
}

void EDV_MUET_CHECK(int stub, long call)
{
    stub_block_write();
    if (stub != 0 && call == 0)
        stub_block = stub;
    else if (call == 0)
        rio_line("M%d", stub);
    else
        rio_line("M%d %ld", stub, call);
}

int COMP_STR_C(const char *expected, const char *value)
{
    if (expected == NULL || value == NULL)
        return expected != value;
    return strcmp(expected, value) != 0;
}

void *dvu_memcpy(void *target, const void *source, unsigned long size)
{
    return memmove(target, source, size);
}

void dvu_strcpy(char *target, const char *source, unsigned long size)
{
    unsigned long n = 0;
    if (size == 0)
        return;
    while (n + 1 < size && source[n] != 0) {
        target[n] = source[n];
        ++n;
    }
    target[n] = 0;
}

/* --- Database tests (the client itself is dvsgbd.c). --- */

void dvu_sgbd_result(int item, const char *file)
{
    rio_line("G%d %s", item, file);
}

const char *DVU_SGBD_CREDENTIAL(const char *name)
{
    const char *value = name != NULL ? getenv(name) : NULL;
    return value != NULL ? value : "";
}
