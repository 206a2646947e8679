/* System-test runtime of the linux-gcc port, its C core: the result file
   of one tester (one record a line, flushed as written), event dates, the
   scope times, execution filters, the trace levels with their buffer, the
   checks and the link to the agent. All state lives in the tester's run
   context, so testers running as threads of one process do not meet. */
#define _POSIX_C_SOURCE 200809L
#include "dvscore.h"

#include "dvsagent.h"

#include <errno.h>
#include <stdarg.h>
#include <stdio.h>
#include <string.h>
#include <sys/utsname.h>
#include <time.h>
#include <unistd.h>

/* Record priorities: what a trace level keeps of a passing scenario. */
#define P_DIRECT 100 /* preamble and end: written at once, never buffered */
#define P_ALWAYS 50 /* scenarios */
#define P_BLOCK 20  /* blocks and procedures */
#define P_STEP 10   /* statements: calls, sends, waits, rendezvous... */
#define P_FAILED 5  /* elements that failed */
#define P_DETAIL 1  /* everything else */

/* A value longer than this is cut and ends with "(...)". */
#define DVS_VALUE_LIMIT 4000

struct dvs_text {
  char *data;
  size_t size, room;
};

struct dvs_private {
  FILE *rio;
  char rio_name[4096];
  int rio_off, write_failed, valid, required, ended;
  unsigned long long start_us, waittil_start, irecv_start;
  unsigned long long *scopes;
  size_t scope_count, scope_room;
  int root_close, root_state;
  int var_open, var_failed, cmp_open, cmp_match, call_failed;
  int tracing, lost;
  struct dvs_text line, flushed;
};

#if defined(__GNUC__)
static __thread DVL_T_CTXRUN *current_context;
#else
static DVL_T_CTXRUN *current_context;
#endif

void dvs_message(const char *format, ...)
{
  va_list args;
  fputs("dvsrun: ", stderr);
  va_start(args, format);
  vfprintf(stderr, format, args);
  va_end(args);
  fputc('\n', stderr);
}

static void out_of_memory(void)
{
  dvs_message("out of memory");
  exit(2);
}

static struct dvs_private *priv(DVL_T_CTXRUN *c)
{
  if (!c->dvs_private) {
    c->dvs_private = (struct dvs_private *)calloc(1, sizeof(struct dvs_private));
    if (!c->dvs_private)
      out_of_memory();
    c->dvs_private->valid = 1;
    c->dvs_private->tracing = 1;
  }
  return c->dvs_private;
}

static unsigned long long now_us(void)
{
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (unsigned long long)t.tv_sec * 1000000ULL + (unsigned long long)t.tv_nsec / 1000ULL;
}

/* ---- growable texts ---- */

static void text_reserve(struct dvs_text *t, size_t extra)
{
  size_t room;
  char *grown;
  if (t->size + extra + 1 <= t->room)
    return;
  room = t->room ? t->room * 2 : 256;
  while (room < t->size + extra + 1)
    room *= 2;
  grown = (char *)realloc(t->data, room);
  if (!grown)
    out_of_memory();
  t->data = grown;
  t->room = room;
}

static void text_put(struct dvs_text *t, const char *s, size_t n)
{
  text_reserve(t, n);
  memcpy(t->data + t->size, s, n);
  t->size += n;
  t->data[t->size] = 0;
}

static void text_char(struct dvs_text *t, char ch) { text_put(t, &ch, 1); }

static void text_string(struct dvs_text *t, const char *s) { text_put(t, s, strlen(s)); }

static void text_clear(struct dvs_text *t)
{
  t->size = 0;
  if (t->data)
    t->data[0] = 0;
}

static void text_free(struct dvs_text *t)
{
  free(t->data);
  t->data = NULL;
  t->size = t->room = 0;
}

/* A value between double quotes: quotes doubled, backslashes and control
   bytes escaped, cut after DVS_VALUE_LIMIT bytes. */
static void quote_value(struct dvs_text *t, const char *v)
{
  size_t i;
  char escape[8];
  text_char(t, '"');
  for (i = 0; v[i] != 0; i++) {
    const unsigned char ch = (unsigned char)v[i];
    if (i == DVS_VALUE_LIMIT) {
      text_put(t, "(...)", 5);
      break;
    }
    if (ch == '"')
      text_put(t, "\"\"", 2);
    else if (ch == '\\')
      text_put(t, "\\\\", 2);
    else if (ch == '\n')
      text_put(t, "\\n", 2);
    else if (ch == '\r')
      text_put(t, "\\r", 2);
    else if (ch == '\t')
      text_put(t, "\\t", 2);
    else if (ch < 32 || ch == 127) {
      snprintf(escape, sizeof escape, "\\x%02X", ch);
      text_put(t, escape, strlen(escape));
    } else
      text_char(t, (char)ch);
  }
  text_char(t, '"');
}

/* ---- the result file ---- */

static void write_line(DVL_T_CTXRUN *c, const char *line)
{
  struct dvs_private *p = c->dvs_private;
  if (!p->rio || p->write_failed)
    return;
  if (fputs(line, p->rio) == EOF || fputc('\n', p->rio) == EOF || fflush(p->rio) == EOF) {
    dvs_message("cannot write the result file %s: %s", p->rio_name, strerror(errno));
    p->write_failed = 1;
  }
}

static int buffered(const DVL_T_CTXRUN *c)
{
  return c->dvl_ctxtracepriority > 0 && c->dvl_ctxbuffertrace && c->dvl_ctxbuffersize > 2 &&
         c->dvl_ctxcurrentline && c->dvl_ctxlinetoerase;
}

/* The ring of buffered records: a priority byte, the line and a line feed each. */
static void ring_put_byte(DVL_T_CTXRUN *c, char ch)
{
  char *end = c->dvl_ctxbuffertrace + c->dvl_ctxbuffersize;
  *c->dvl_ctxcurrentline++ = ch;
  if (c->dvl_ctxcurrentline >= end)
    c->dvl_ctxcurrentline = c->dvl_ctxbuffertrace;
  c->dvl_ctxbuffersizeleft--;
}

static char ring_take_byte(DVL_T_CTXRUN *c)
{
  char *end = c->dvl_ctxbuffertrace + c->dvl_ctxbuffersize;
  const char ch = *c->dvl_ctxlinetoerase++;
  if (c->dvl_ctxlinetoerase >= end)
    c->dvl_ctxlinetoerase = c->dvl_ctxbuffertrace;
  c->dvl_ctxbuffersizeleft++;
  return ch;
}

static int ring_empty(const DVL_T_CTXRUN *c) { return c->dvl_ctxbuffersizeleft >= c->dvl_ctxbuffersize; }

static void ring_reset(DVL_T_CTXRUN *c)
{
  c->dvl_ctxcurrentline = c->dvl_ctxlinetoerase = c->dvl_ctxlastline = c->dvl_ctxbuffertrace;
  c->dvl_ctxbuffersizeleft = c->dvl_ctxbuffersize;
}

static void erase_oldest(DVL_T_CTXRUN *c)
{
  while (!ring_empty(c))
    if (ring_take_byte(c) == '\n')
      break;
}

static void write_time_record(DVL_T_CTXRUN *c, const char *code, int n, unsigned long long us);

void dvs_flush_circular_buffer(DVL_T_CTXRUN *c, int priority)
{
  struct dvs_private *p = priv(c);
  if (!buffered(c))
    return;
  if (p->lost) {
    p->lost = 0;
    write_time_record(c, "fb", 5, now_us() - p->start_us);
  }
  while (!ring_empty(c)) {
    const int record_priority = (unsigned char)ring_take_byte(c);
    char ch;
    text_clear(&p->flushed);
    while (!ring_empty(c) && (ch = ring_take_byte(c)) != '\n')
      text_char(&p->flushed, ch);
    /* The highest priority asks for every record (after a failure, at the end). */
    if ((priority >= K_TRACECTX_MAX_PRIORITY || record_priority >= priority) && p->flushed.data)
      write_line(c, p->flushed.data);
  }
  ring_reset(c);
}

static void ring_put(DVL_T_CTXRUN *c, int priority, const char *line)
{
  struct dvs_private *p = c->dvs_private;
  const int level = c->dvl_ctxtracepriority;
  const size_t length = strlen(line), need = length + 2;
  size_t i;
  if (need > (size_t)c->dvl_ctxbuffersize) {
    p->lost = 1;
    if (level != K_TRACECTX_MAX_PRIORITY) {
      dvs_flush_circular_buffer(c, level);
      if (priority >= level)
        write_line(c, line);
    }
    return;
  }
  while ((size_t)c->dvl_ctxbuffersizeleft < need) {
    p->lost = 1;
    if (level == K_TRACECTX_MAX_PRIORITY)
      erase_oldest(c);
    else
      dvs_flush_circular_buffer(c, level);
  }
  c->dvl_ctxlastline = c->dvl_ctxcurrentline;
  ring_put_byte(c, (char)priority);
  for (i = 0; i < length; i++)
    ring_put_byte(c, line[i]);
  ring_put_byte(c, '\n');
}

static void emit(DVL_T_CTXRUN *c, int priority, const char *line)
{
  struct dvs_private *p = c->dvs_private;
  if (!p->rio || (p->rio_off && priority != P_DIRECT))
    return;
  if (!buffered(c) || priority == P_DIRECT) {
    write_line(c, line);
    return;
  }
  if (!p->tracing && priority < P_ALWAYS)
    return;
  ring_put(c, priority, line);
}

/* Records: a code and number, then values (NULL is the unknown value ?). */
static struct dvs_text *record_begin(DVL_T_CTXRUN *c, const char *code, int n)
{
  struct dvs_private *p = priv(c);
  char number[32];
  text_clear(&p->line);
  text_put(&p->line, code, strlen(code));
  snprintf(number, sizeof number, "%d", n);
  text_put(&p->line, number, strlen(number));
  return &p->line;
}

static void record_value(struct dvs_text *t, int first, const char *v)
{
  text_put(t, first ? " " : ", ", first ? 1u : 2u);
  if (v)
    quote_value(t, v);
  else
    text_char(t, '?');
}

static void record(DVL_T_CTXRUN *c, int priority, const char *code, int n, int count, ...)
{
  struct dvs_text *t = record_begin(c, code, n);
  va_list args;
  int i;
  va_start(args, count);
  for (i = 0; i < count; i++)
    record_value(t, i == 0, va_arg(args, const char *));
  va_end(args);
  emit(c, priority, t->data);
}

static const char *number_text(char *buffer, size_t size, unsigned long long value)
{
  snprintf(buffer, size, "%llu", value);
  return buffer;
}

static void write_time_record(DVL_T_CTXRUN *c, const char *code, int n, unsigned long long us)
{
  char time[32];
  struct dvs_text *t = record_begin(c, code, n);
  record_value(t, 1, number_text(time, sizeof time, us));
  write_line(c, t->data);
}

/* ---- times ---- */

static unsigned long long run_time(DVL_T_CTXRUN *c) { return now_us() - priv(c)->start_us; }

/* Time since the start of the innermost scenario, block or procedure. */
static unsigned long long scope_time(DVL_T_CTXRUN *c)
{
  struct dvs_private *p = priv(c);
  const unsigned long long now = run_time(c);
  if (p->scope_count == 0)
    return now;
  return now - p->scopes[p->scope_count - 1];
}

static unsigned long long push_scope(DVL_T_CTXRUN *c)
{
  struct dvs_private *p = priv(c);
  const unsigned long long now = run_time(c);
  if (p->scope_count == p->scope_room) {
    size_t room = p->scope_room ? p->scope_room * 2 : 16;
    unsigned long long *grown = (unsigned long long *)realloc(p->scopes, room * sizeof *grown);
    if (!grown)
      out_of_memory();
    p->scopes = grown;
    p->scope_room = room;
  }
  p->scopes[p->scope_count++] = now;
  return now;
}

static unsigned long long pop_scope(DVL_T_CTXRUN *c)
{
  struct dvs_private *p = priv(c);
  const unsigned long long now = run_time(c);
  if (p->scope_count == 0)
    return 0;
  return now - p->scopes[--p->scope_count];
}

DVL_T_ULONG dvs_getevtdate(DVL_T_CTXRUN *c) { return (DVL_T_ULONG)run_time(c); }

DVL_T_ULONG dvs_getwtime(DVL_T_CTXRUN *c)
{
  return (DVL_T_ULONG)((run_time(c) - priv(c)->waittil_start) / dvl_gran);
}

void dvl_get_date(DVL_T_DATE *date)
{
  if (date)
    *date = (DVL_T_DATE)now_us();
}

DVL_T_ULONG dvs_elapsed_ms(const DVL_T_DATE *date)
{
  return date ? (DVL_T_ULONG)((now_us() - *date) / 1000ULL) : 0;
}

void dvl_sleep(DVL_T_ULONG microseconds)
{
  struct timespec t;
  t.tv_sec = (time_t)(microseconds / 1000000UL);
  t.tv_nsec = (long)(microseconds % 1000000UL) * 1000L;
  while (nanosleep(&t, &t) != 0 && errno == EINTR)
    ;
}

void dvs_pause(DVL_T_ULONG milliseconds) { dvl_sleep(milliseconds * 1000UL); }

/* ---- set-up ---- */

void dvs_init(DVL_T_CTXRUN *c)
{
  memset(c, 0, sizeof *c);
  c->dvl_instancename = c->dvs_instance;
  c->dvl_ctxnuminstance = 1;
}

void dvs_set_trace_functions(DVL_T_CTXRUN *c)
{
  priv(c);
  if (buffered(c))
    ring_reset(c);
}

/* The value of option `name` ("-RIO=") in the tester's arguments, or NULL. */
static const char *option(int argc, char **argv, const char *name)
{
  const size_t length = strlen(name);
  const char *found = NULL;
  int i;
  for (i = 1; argv && i < argc; i++)
    if (argv[i] && strncmp(argv[i], name, length) == 0)
      found = argv[i] + length;
  return found;
}

static void copy_bounded(char *target, size_t size, const char *value, const char *what)
{
  if (strlen(value) >= size) {
    dvs_message("%s too long (%lu characters, at most %lu)", what, (unsigned long)strlen(value),
                (unsigned long)(size - 1));
    exit(2);
  }
  strcpy(target, value);
}

static void add_filters(DVL_T_CTXRUN *c, const char *letters, const char *what)
{
  const char *l;
  if (strlen(letters) > 256) {
    dvs_message("%s too long (%lu characters, at most 256)", what, (unsigned long)strlen(letters));
    exit(2);
  }
  for (l = letters; *l; l++) {
    if (*l < 'A' || *l > 'Z') {
      dvs_message("%s: the filters must be upper case letters", what);
      exit(2);
    }
    c->dvl_ctxfilter[*l - 'A'] = 1;
  }
}

void dvs_set_lstflt(DVL_T_CTXRUN *c, int argc, char **argv, const char *letters)
{
  const char *given = option(argc, argv, "-SET=");
  priv(c);
  if (letters)
    add_filters(c, letters, "filter list");
  if (given)
    add_filters(c, given, "-SET=");
}

void dvs_set_riofilename(DVL_T_CTXRUN *c, int argc, char **argv, const char *name)
{
  struct dvs_private *p = priv(c);
  const char *given = option(argc, argv, "-RIO=");
  copy_bounded(p->rio_name, sizeof p->rio_name, given ? given : name ? name : "dvs.rio",
               given ? "-RIO=" : "result file name");
}

void dvs_set_instancename(DVL_T_CTXRUN *c, int argc, char **argv, const char *name)
{
  const char *given = option(argc, argv, "-INSTANCE=");
  priv(c);
  if (given) {
    copy_bounded(c->dvs_instance, sizeof c->dvs_instance, given, "-INSTANCE=");
    /* A named instance is valid only once the tester found it among its own. */
    c->dvl_ctxnuminstance = -1;
  } else if (name && name != c->dvl_instancename) {
    copy_bounded(c->dvs_instance, sizeof c->dvs_instance, name, "instance name");
  }
}

void dvs_set_occid(DVL_T_CTXRUN *c, int argc, char **argv, int occid)
{
  const char *given = option(argc, argv, "-OCCID=");
  char *end = NULL;
  priv(c);
  c->dvl_ctxoccid = occid;
  if (given) {
    const long value = strtol(given, &end, 10);
    if (!*given || *end || value < 0 || value > 1000000) {
      dvs_message("-OCCID=%s: the occurrence must be a number from 0 to 1000000", given);
      exit(2);
    }
    c->dvl_ctxoccid = (int)value;
  }
}

void dvs_set_testernaming(DVL_T_CTXRUN *c)
{
  snprintf(c->dvl_ctxtesternaming, sizeof c->dvl_ctxtesternaming, "%.200s_%d",
           c->dvl_instancename[0] ? c->dvl_instancename : "tester", c->dvl_ctxoccid);
}

void dvs_set_instancevalid(DVL_T_CTXRUN *c, int valid) { priv(c)->valid = valid; }
void dvs_set_instancerequired(DVL_T_CTXRUN *c, int required) { priv(c)->required = required; }

void dvs_initrio(DVL_T_CTXRUN *c, const char *tool, const char *generation, const char *debug,
                 int dynamic_following)
{
  struct dvs_private *p = priv(c);
  struct utsname host;
  char date[64], number[32], filters[27];
  time_t now = time(NULL);
  struct tm local;
  int i, k = 0;
  struct dvs_text header = {NULL, 0, 0};
  (void)dynamic_following;
  if (!p->valid) {
    dvs_message("instance %s is not one of the script's instances", c->dvl_instancename);
    exit(2);
  }
  p->rio = fopen(p->rio_name, "w");
  if (!p->rio) {
    dvs_message("cannot create the result file %s: %s", p->rio_name, strerror(errno));
    exit(2);
  }
  current_context = c;
  p->start_us = now_us();
  text_put(&header, "DRAVO Gravenel ", 15);
  quote_value(&header, "v2.6a");
  text_put(&header, ", ", 2);
  quote_value(&header, tool ? tool : "DVS_C++");
  text_put(&header, ", ", 2);
  quote_value(&header, "RIO file");
  text_put(&header, ", ", 2);
  quote_value(&header, generation ? generation : "");
  write_line(c, header.data);
  text_free(&header);
  if (uname(&host) != 0)
    memset(&host, 0, sizeof host);
  record(c, P_DIRECT, "g", 0, 5, host.sysname, host.nodename, host.release, host.version, host.machine);
  localtime_r(&now, &local);
  if (!strftime(date, sizeof date, "%a %b %d %H:%M:%S %Y", &local))
    date[0] = 0;
  record(c, P_DIRECT, "h", 1, 2, date, "1");
  for (i = 0; i < 26; i++)
    if (c->dvl_ctxfilter[i])
      filters[k++] = (char)('A' + i);
  filters[k] = 0;
  record(c, P_DIRECT, "f", 2, 1, filters);
  record(c, P_DIRECT, "ie", 4, 3, c->dvl_instancename, number_text(number, sizeof number, (unsigned long long)
         (c->dvl_ctxnuminstance < 0 ? 0 : c->dvl_ctxnuminstance)), debug ? debug : "");
}

void dvs_end(DVL_T_CTXRUN *c)
{
  struct dvs_private *p = priv(c);
  char status[8], duration[32];
  if (p->ended)
    return;
  p->ended = 1;
  p->rio_off = 0;
  dvs_flush_circular_buffer(c, K_TRACECTX_MAX_PRIORITY);
  snprintf(status, sizeof status, "%d", p->root_state == 0 ? 0 : 1);
  record(c, P_DIRECT, "x", p->root_close, 2, status, number_text(duration, sizeof duration, run_time(c)));
  if (p->rio && fclose(p->rio) != 0 && !p->write_failed)
    dvs_message("cannot write the result file %s: %s", p->rio_name, strerror(errno));
  p->rio = NULL;
  dvs_discard(c);
}

void dvs_rio_on(DVL_T_CTXRUN *c) { priv(c)->rio_off = 0; }
void dvs_rio_off(DVL_T_CTXRUN *c) { priv(c)->rio_off = 1; }

/* ---- steps ---- */

void dvs_startchronomarkloop(DVL_T_CTXRUN *c, int close, int n, int depth, int loop)
{
  char d[16], l[16], t[32];
  struct dvs_private *p = priv(c);
  const unsigned long long start = push_scope(c);
  if (depth == 0)
    p->root_close = close;
  snprintf(d, sizeof d, "%d", depth);
  snprintf(l, sizeof l, "%d", loop);
  record(c, P_ALWAYS, "s", n, 4, d, (const char *)NULL, l, number_text(t, sizeof t, start));
}

void dvs_stopchronomarkloop(DVL_T_CTXRUN *c, int state, int close, int depth, int loop)
{
  char t[32];
  const unsigned long long duration = pop_scope(c);
  const char *conclusion = state == 0 ? "0" : state == 2 || state == 4 ? "2" : "1";
  (void)loop;
  if (depth == 0)
    priv(c)->root_state = state;
  record(c, P_ALWAYS, "s", close, 4, conclusion, number_text(t, sizeof t, duration), (const char *)NULL,
         (const char *)NULL);
}

void dvs_block_begin(DVL_T_CTXRUN *c, int close, int n, int depth, int loop)
{
  char t[32];
  (void)close, (void)depth, (void)loop;
  record(c, P_BLOCK, "z", n, 2, (const char *)NULL, number_text(t, sizeof t, push_scope(c)));
}

void dvs_block_end(DVL_T_CTXRUN *c, int failed, int close, int depth, int loop)
{
  (void)depth, (void)loop;
  pop_scope(c);
  record(c, P_BLOCK, "z", close, 2, failed ? "1" : "0", (const char *)NULL);
}

void dvs_bproc(DVL_T_CTXRUN *c, int n)
{
  char t[32];
  record(c, P_BLOCK, "p", n, 2, "b", number_text(t, sizeof t, push_scope(c)));
}

void dvs_aproc(DVL_T_CTXRUN *c, int close)
{
  char t[32];
  record(c, P_BLOCK, "p", close, 2, "a", number_text(t, sizeof t, pop_scope(c)));
}

void dvs_plain(DVL_T_CTXRUN *c, const char *code, int n) { record(c, P_STEP, code, n, 0); }

void dvs_timed(DVL_T_CTXRUN *c, const char *code, int n)
{
  char t[32];
  record(c, P_STEP, code, n, 1, number_text(t, sizeof t, scope_time(c)));
}

void dvs_error_code(DVL_T_CTXRUN *c, int n, int code)
{
  char text[16];
  snprintf(text, sizeof text, "%d", code);
  record(c, P_STEP, "o", n, 1, text);
}

void dvs_setfilter(DVL_T_CTXRUN *c, const char *letters, int n, int set)
{
  char active[27];
  const char *l;
  int i, k = 0;
  for (l = letters ? letters : ""; *l; l++)
    if (*l >= 'A' && *l <= 'Z')
      c->dvl_ctxfilter[*l - 'A'] = set;
  for (i = 0; i < 26; i++)
    if (c->dvl_ctxfilter[i])
      active[k++] = (char)('A' + i);
  active[k] = 0;
  record(c, P_STEP, set ? "j" : "u", n, 1, active);
}

void dvs_trace_switch(DVL_T_CTXRUN *c, int n, int on)
{
  struct dvs_private *p = priv(c);
  if (on)
    p->tracing = 1;
  dvs_timed(c, on ? "tn" : "tf", n);
  if (!on)
    p->tracing = 0;
}

void dvs_print(DVL_T_CTXRUN *c, int n, DVL_T_ULONG value)
{
  char text[32];
  record(c, P_STEP, "m", n, 1, number_text(text, sizeof text, value));
}

void dvs_msgdate(DVL_T_CTXRUN *c, int n)
{
  struct dvs_private *p = priv(c);
  c->dvl_logdate = (DVL_T_ULONG)(run_time(c) - p->waittil_start);
  record(c, P_STEP, "o", n, 1, "0");
}

void dvs_bcf(DVL_T_CTXRUN *c, int n)
{
  char t[32];
  priv(c)->call_failed = 0;
  record(c, P_STEP, "a", n, 2, number_text(t, sizeof t, scope_time(c)), (const char *)NULL);
}

int dvs_cf(DVL_T_CTXRUN *c, int close)
{
  char t[32];
  struct dvs_private *p = priv(c);
  const int failed = p->call_failed;
  record(c, P_STEP, "a", close, 2, failed ? "1" : "0", number_text(t, sizeof t, scope_time(c)));
  p->call_failed = 0;
  return failed;
}

void dvs_catch(DVL_T_CTXRUN *c) { priv(c)->call_failed = 1; }

void dvs_send(DVL_T_CTXRUN *c, int n, const char *name)
{
  char t[32];
  (void)name;
  record(c, P_STEP, "sd", n, 2, (const char *)NULL, number_text(t, sizeof t, scope_time(c)));
}

void dvs_endsend(DVL_T_CTXRUN *c, int state, int close)
{
  char t[32];
  record(c, P_STEP, "sd", close, 2, state ? "1" : "0", number_text(t, sizeof t, scope_time(c)));
}

void dvs_waittil(DVL_T_CTXRUN *c, int n)
{
  char t[32];
  struct dvs_private *p = priv(c);
  p->waittil_start = run_time(c);
  c->dvl_logdate = 0;
  record(c, P_STEP, "w", n, 3, "0", number_text(t, sizeof t, scope_time(c)), (const char *)NULL);
}

void dvs_waittil_error(DVL_T_CTXRUN *c, int n, int code)
{
  char t[32], text[16];
  snprintf(text, sizeof text, "%d", code);
  record(c, P_STEP, "w", n, 3, text, number_text(t, sizeof t, scope_time(c)), (const char *)NULL);
}

void dvs_evt(DVL_T_CTXRUN *c, int n, int channel, int dynamic, const char *type)
{
  char t[32], w[32], ch[16];
  struct dvs_private *p = priv(c);
  const unsigned long long since = run_time(c) - p->waittil_start;
  snprintf(ch, sizeof ch, "%d", channel);
  record(c, P_DETAIL, "t", n, 5, number_text(t, sizeof t, since), number_text(w, sizeof w, since / dvl_gran), ch,
         dynamic ? "1" : "0", dynamic && type ? type : " ");
}

void dvs_endevt(DVL_T_CTXRUN *c, int close)
{
  char t[32];
  record(c, P_DETAIL, "t", close, 5, number_text(t, sizeof t, run_time(c) - priv(c)->waittil_start),
         (const char *)NULL, (const char *)NULL, (const char *)NULL, (const char *)NULL);
}

void dvs_def_msg(DVL_T_CTXRUN *c, int n) { record(c, P_DETAIL, "v", n, 0); }

void dvs_endwaittil(DVL_T_CTXRUN *c, int status, int close, const char *type)
{
  char s[16], start[32], end[32];
  struct dvs_private *p = priv(c);
  const unsigned long long scope_start = p->scope_count ? p->scopes[p->scope_count - 1] : 0;
  (void)type;
  snprintf(s, sizeof s, "%d", status);
  record(c, P_STEP, "w", close, 3, s, number_text(start, sizeof start, p->waittil_start - scope_start),
         number_text(end, sizeof end, scope_time(c)));
}

void dvs_state(DVL_T_CTXRUN *c, int value, int n)
{
  record(c, value ? P_DETAIL : P_FAILED, "y", n, 1, value ? "0" : "1");
}

void dvs_brdv(DVL_T_CTXRUN *c, int n, const char *name)
{
  char t[32];
  (void)name;
  record(c, P_STEP, "n", n, 2, (const char *)NULL, number_text(t, sizeof t, scope_time(c)));
}

void dvs_ardv(DVL_T_CTXRUN *c, int n, int failed, const char *name)
{
  char t[32];
  (void)name;
  record(c, P_STEP, "n", n, 2, failed ? "1" : "0", number_text(t, sizeof t, scope_time(c)));
}

static int agent_connected(const DVL_T_CTXRUN *c)
{
  return c && c->dvl_ctxtagtcommactivated && c->dvl_ctxtagtsocket > 0;
}

int dvs_rdv(DVL_T_CTXRUN *c, const char *name)
{
  if (!agent_connected(c) || !dvs_agent_rendezvous) {
    dvs_message("RENDEZVOUS %s: no system-test agent (the tester is not built with DVS_DYNFLW)", name);
    return 1;
  }
  return dvs_agent_rendezvous(c->dvl_ctxtagtsocket, name);
}

int dvs_intersend(DVL_T_CTXRUN *c, const char *value, const char *destination)
{
  if (!agent_connected(c) || !dvs_agent_intersend) {
    dvs_message("INTERSEND to %s: no system-test agent (the tester is not built with DVS_DYNFLW)",
                destination ? destination : "");
    return 1;
  }
  return dvs_agent_intersend(c->dvl_ctxtagtsocket, value ? value : "", destination ? destination : "");
}

void dvs_isend(DVL_T_CTXRUN *c, int n, int failed, const char *value, const char *destination)
{
  char t[32];
  record(c, P_STEP, "id", n, 4, failed ? "1" : "0", number_text(t, sizeof t, scope_time(c)), value ? value : "",
         destination ? destination : "");
}

void dvs_irecv(DVL_T_CTXRUN *c, int n)
{
  char t[32];
  priv(c)->irecv_start = run_time(c);
  record(c, P_STEP, "ic", n, 4, (const char *)NULL, (const char *)NULL, (const char *)NULL,
         number_text(t, sizeof t, scope_time(c)));
}

void dvs_end_irecv(DVL_T_CTXRUN *c, int n, int status, const char *sender, const char *info)
{
  char t[32];
  record(c, P_STEP, "ic", n, 4, status == 0 ? "0" : "1", sender, info,
         number_text(t, sizeof t, run_time(c) - priv(c)->irecv_start));
}

int dvs_interrecv(DVL_T_CTXRUN *c, char *buffer, int size, char **sender, char **info)
{
  if (!agent_connected(c) || !dvs_agent_interrecv) {
    dvs_message("INTERRECV: no system-test agent (the tester is not built with DVS_DYNFLW)");
    return 1;
  }
  return dvs_agent_interrecv(c->dvl_ctxtagtsocket, c->dvl_ctxtagttimeout, buffer, size, sender, info);
}

int priv_interrecv(DVL_T_INT *socket, DVL_T_INT timeout, char *buffer, int size, char **sender, char **info)
{
  DVL_T_CTXRUN *c = current_context;
  (void)socket, (void)timeout;
  if (!buffer || size <= 0)
    return 1;
  buffer[0] = 0;
  return dvs_interrecv(c, buffer, size, sender, info);
}

void dvs_dynamic(DVL_T_CTXRUN *c, const char *text)
{
  if (agent_connected(c) && dvs_agent_trace)
    dvs_agent_trace(c->dvl_ctxtagtsocket, text);
}

DVL_T_CTXRUN *dvs_current(void) { return current_context; }

void dvs_discard(DVL_T_CTXRUN *c)
{
  struct dvs_private *p = c->dvs_private;
  if (!p)
    return;
  if (p->rio)
    fclose(p->rio);
  if (current_context == c)
    current_context = NULL;
  text_free(&p->line);
  text_free(&p->flushed);
  free(p->scopes);
  free(p);
  c->dvs_private = NULL;
}

void priv_exit(int state) { exit(state); }

void dvl_probe_refused(const char *instance, int limit)
{
  dvs_message("probe %s refused: the system under test already has %d probes", instance ? instance : "",
              limit);
}

/* ---- checks ---- */

int dvs_var(DVL_T_CTXRUN *c, int n)
{
  struct dvs_private *p = priv(c);
  if (!p->var_open) {
    p->var_open = 1;
    p->var_failed = 0;
    record(c, P_DETAIL, "k", n, 1, (const char *)NULL);
    return 0;
  }
  p->var_open = 0;
  record(c, p->var_failed ? P_FAILED : P_DETAIL, "k", n, 1, p->var_failed ? "1" : "0");
  return p->var_failed;
}

void dvs_vartab(DVL_T_CTXRUN *c, int n) { record(c, P_DETAIL, "b", n, 0); }
void dvs_varstruct(DVL_T_CTXRUN *c, int n) { record(c, P_DETAIL, "d", n, 0); }

void dvs_varplage(DVL_T_CTXRUN *c, int n, int low, int high)
{
  char l[16], h[16];
  if (low == -1 && high == -1) {
    record(c, P_DETAIL, "l", n, 2, (const char *)NULL, (const char *)NULL);
    return;
  }
  snprintf(l, sizeof l, "%d", low);
  snprintf(h, sizeof h, "%d", high);
  record(c, P_DETAIL, "l", n, 2, l, h);
}

void dvs_var_catch(DVL_T_CTXRUN *c, int n)
{
  priv(c)->var_failed = 1;
  record(c, P_FAILED, "i", n, 5, "1", (const char *)NULL, (const char *)NULL, (const char *)NULL,
         "exception");
}

int dvs_cmp(DVL_T_CTXRUN *c)
{
  struct dvs_private *p = priv(c);
  if (!p->cmp_open) {
    p->cmp_open = 1;
    p->cmp_match = 1;
    return 0;
  }
  p->cmp_open = 0;
  return p->cmp_match;
}

void dvs_setflagrt(DVL_T_CTXRUN *c) { priv(c)->cmp_match = 0; }

static int is_real(int kind) { return kind == DVS_FLOAT || kind == DVS_DOUBLE; }

static int equal(int kind, dvs_value a, dvs_value b)
{
  switch (kind) {
    case DVS_FLOAT: return (float)a.f == (float)b.f;
    case DVS_DOUBLE: return a.f == b.f;
    case DVS_STRING:
      if (!a.s || !b.s)
        return a.s == b.s;
      return strcmp(a.s, b.s) == 0;
    case DVS_NONIL: return a.p != NULL;
    case DVS_POINTER: return a.p == b.p;
    default: return a.i == b.i;
  }
}

static int compare(int kind, dvs_value a, dvs_value b)
{
  if (is_real(kind))
    return a.f < b.f ? -1 : a.f > b.f ? 1 : 0;
  return a.i < b.i ? -1 : a.i > b.i ? 1 : 0;
}

static void binary(char *out, size_t size, unsigned long long v)
{
  char digits[72];
  int k = 0;
  do {
    digits[k++] = (char)('0' + (int)(v & 1ULL));
    v >>= 1;
  } while (v && k < 64);
  snprintf(out, size, "0b");
  while (k > 0 && strlen(out) + 1 < size) {
    const size_t l = strlen(out);
    out[l] = digits[--k];
    out[l + 1] = 0;
  }
}

/* A value as the report shows it; `base` 16, 10, 2 or -1 for the kind's own form. */
static const char *format(char *out, size_t size, int kind, dvs_value v, int base)
{
  switch (kind) {
    case DVS_FLOAT: snprintf(out, size, "%.9g", v.f); return out;
    case DVS_DOUBLE: snprintf(out, size, "%.17g", v.f); return out;
    case DVS_STRING: return v.s ? v.s : "NULL";
    case DVS_NONIL: case DVS_POINTER:
      if (!v.p)
        return "NULL";
      snprintf(out, size, "%p", v.p);
      return out;
    case DVS_CHAR:
      out[0] = (char)v.i;
      out[1] = 0;
      return out;
    case DVS_BYTETAB: snprintf(out, size, "0x%02X", (unsigned)(v.i & 0xFF)); return out;
    default:
      if (base == 16) {
        if (v.i < 0)
          snprintf(out, size, "-0x%llX", (unsigned long long)(-(v.i + 1)) + 1ULL);
        else
          snprintf(out, size, "0x%llX", (unsigned long long)v.i);
      } else if (base == 2) {
        binary(out, size, (unsigned long long)v.i);
      } else {
        snprintf(out, size, "%lld", v.i);
      }
      return out;
  }
}

static void element(DVL_T_CTXRUN *c, int ok, int n, int index, int bound, const char *expected,
                    const char *obtained)
{
  char idx[16];
  const char *i = NULL;
  if (bound >= 0) {
    snprintf(idx, sizeof idx, "%d", index);
    i = idx;
  }
  record(c, ok ? P_DETAIL : P_FAILED, "i", n, 5, ok ? "0" : "1", i, i, expected, obtained);
}

void dvs_check(DVL_T_CTXRUN *c, int mode, int kind, int n, dvs_value actual, dvs_value expected, int base,
               int index, int bound)
{
  char a[96], e[96];
  struct dvs_private *p = priv(c);
  int ok;
  if (mode == DVS_DMP) {
    element(c, 1, n, index, bound, NULL, format(a, sizeof a, kind, actual, base));
    return;
  }
  ok = equal(kind, actual, expected);
  if (mode == DVS_CMP) {
    if (!ok)
      p->cmp_match = 0;
    return;
  }
  if (!ok)
    p->var_failed = 1;
  element(c, ok, n, index, bound,
          kind == DVS_NONIL ? "NONIL" : format(e, sizeof e, kind, expected, base),
          format(a, sizeof a, kind, actual, base));
}

void dvs_check_range(DVL_T_CTXRUN *c, int mode, int kind, int n, dvs_value actual, int has_min,
                     dvs_value min, int has_max, dvs_value max, int base, int index, int bound)
{
  char a[96], lo[96], hi[96];
  struct dvs_text interval = {NULL, 0, 0};
  struct dvs_private *p = priv(c);
  const int ok = (!has_min || compare(kind, actual, min) >= 0) && (!has_max || compare(kind, actual, max) <= 0);
  if (mode == DVS_CMP) {
    if (!ok)
      p->cmp_match = 0;
    return;
  }
  text_char(&interval, '[');
  if (has_min)
    text_string(&interval, format(lo, sizeof lo, kind, min, base));
  text_put(&interval, "..", 2);
  if (has_max)
    text_string(&interval, format(hi, sizeof hi, kind, max, base));
  text_char(&interval, ']');
  if (mode == DVS_DMP) {
    element(c, 1, n, index, bound, NULL, interval.data);
  } else {
    if (!ok)
      p->var_failed = 1;
    element(c, ok, n, index, bound, interval.data, format(a, sizeof a, kind, actual, base));
  }
  text_free(&interval);
}

void dvs_call_check(DVL_T_CTXRUN *c, int kind, int flag, dvs_value initial, dvs_value expected,
                    dvs_value actual, int n)
{
  char i[96], e[96], a[96];
  struct dvs_text interval = {NULL, 0, 0};
  struct dvs_private *p = priv(c);
  int ok = 1;
  const char *expected_text = NULL, *initial_text = NULL;
  if (flag == 1) {
    ok = equal(kind, actual, expected);
    expected_text = kind == DVS_NONIL ? "NONIL" : format(e, sizeof e, kind, expected, 10);
    initial_text = format(i, sizeof i, kind, initial, 10);
  } else if (flag == 2) {
    ok = compare(kind, actual, initial) >= 0 && compare(kind, actual, expected) <= 0;
    text_char(&interval, '[');
    text_string(&interval, format(i, sizeof i, kind, initial, 10));
    text_put(&interval, "..", 2);
    text_string(&interval, format(e, sizeof e, kind, expected, 10));
    text_char(&interval, ']');
    expected_text = interval.data;
  }
  if (!ok)
    p->call_failed = 1;
  record(c, ok ? P_DETAIL : P_FAILED, "r", n, 4, ok ? "0" : "1", initial_text, expected_text,
         format(a, sizeof a, kind, actual, 10));
  text_free(&interval);
}
