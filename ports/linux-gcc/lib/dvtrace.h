/* Runtime-analysis side of the linux-gcc port runtime: the probe macros
   that the C instrumentor writes for runtime tracing (_DVT_), memory
   profiling (_DVP_), performance profiling (_DVQ_), the stack records
   (_DVL_), the dumps (_DVCPQ_) and the start of a generated harness's main
   (_DVU_DVP_START_OF_MAIN).

   Each observable function holds one stack record (_DVL_STACK_IN) for the
   time it runs; the runtime keeps, per thread, a shadow call stack of these
   records, checks that every way out pops the record its way in pushed,
   and counts what the probes report. dvtrace.c writes the counts at the
   end of the process to the file named by DVL_TRACE_SUMMARY (nothing when
   it is unset); see TRACE.md.

   TP.h includes this header after the instrumented file's switches
   (USE_DVT, USE_DVP, USE_DVQ, USE_DVC). A file instrumented for code
   coverage alone gets only the dump macros here, which call the coverage
   runtime. Needs gcc or clang: records are left through the cleanup
   attribute and typed returns keep their value with __auto_type. */
#ifndef DVRUN_DVTRACE_H
#define DVRUN_DVTRACE_H

#ifdef __cplusplus
extern "C" {
#endif

/* The static trace of one source file: the key and checksum of its block. */
struct _dvl_trace {
  unsigned long key;
  unsigned long checksum;
  unsigned long routines; /* routine identifiers given, when known (-PERFPRO) */
};

struct _dvl_routine;

/* The stack record of one run of an observable function. */
struct _dvl_frame {
  int state;                    /* 0 in, 1 left (popped when its block ends), 2 popped */
  unsigned long index;          /* its place in the thread's shadow stack */
  const struct _dvl_trace *trace;
  unsigned long routine;
  struct _dvl_routine *counts;
  long line;                    /* last line offset reported (-MEMPRO) */
  long long q_start;            /* clock at _DVQ_IN, in nanoseconds (-PERFPRO) */
  int q_clock;
};

/* Inspected variables of one instrumented file (-MEMPRO). */
struct _dvp_deep {
  const void *address;
  unsigned long size;
  const char *name;
};
struct _dvp_parse;
struct _dvp_globals {
  struct _dvp_globals *next;
  int linked;
  void (*parse)(struct _dvp_parse *);
};

void _dvl_stack_in(struct _dvl_frame *frame, const struct _dvl_trace *trace, unsigned long routine);
/* The function leaves now (statement forms, end of body, calls that never return). */
void _dvl_stack_out(struct _dvl_frame *frame);
/* The function leaves once the returned expression is evaluated: the record
   is popped when its block ends. Returns 0. */
int _dvl_stack_out_expr(struct _dvl_frame *frame, int reports);
/* The end of the record's block (cleanup attribute). */
void _dvl_stack_leave(struct _dvl_frame *frame);
int _dvl_end_exec_expr(void);
void _dvl_trace_end_exec(void);
void _dvl_dump(int reset);
int _dvl_report(struct _dvl_frame *frame, int what);
void _dvq_in(struct _dvl_frame *frame, int clock_kind, const struct _dvl_trace *trace);
int _dvq_out(struct _dvl_frame *frame);
int _dvp_line_offset(struct _dvl_frame *frame, long offset);
void _dvp_link_globals(struct _dvp_globals *globals);
void _dvp_parse_global(struct _dvp_parse *parse, const char *name, const void *address, unsigned long size);
void _dvp_parse_deep(struct _dvp_parse *parse, const struct _dvp_deep *deep, unsigned long count);
void _dvp_start_of_main(void);
/* The records on the calling thread's shadow stack, outermost first; *depth
   is their count, at most the stack's capacity (for the profiling runtimes). */
struct _dvl_frame *const *_dvl_stack_frames(unsigned long *depth);

#ifdef __cplusplus
}
#endif

#define _DVCPQ_RESET 1

#if defined(USE_DVT) || defined(USE_DVP) || defined(USE_DVQ)

/* What _dvl_report counts. */
#define _DVL_REPORT_T_IN 0
#define _DVL_REPORT_T_OUT 1
#define _DVL_REPORT_P_IN 2
#define _DVL_REPORT_P_OUT 3
#define _DVL_REPORT_T_DUMP 4

/* ---- declarations of the instrumented file's header ---- */

#define _DVL_STACK_DECLARE(n, key, sum) \
  static struct _dvl_trace _dvl_trace_##n __attribute__((unused)) = {key, sum, 0};
#define _DVQ_DECLARE(n, count) \
  static const unsigned long _dvq_routines_##n __attribute__((unused)) = (count);

/* ---- entry: "{_DVL_STACK_IN(n,id)_DVQ_IN(n)_DVP_IN(n)_DVT_IN(n)" before the body ---- */

#define _DVL_STACK_IN(n, id)                                                                   \
  struct _dvl_frame _dvl_frame __attribute__((cleanup(_dvl_stack_leave))) = {0, 0, 0, 0, 0, 0, 0, 0}; \
  _dvl_stack_in(&_dvl_frame, &_dvl_trace_##n, (id));
#define _DVT_IN(n) (void)_dvl_report(&_dvl_frame, _DVL_REPORT_T_IN);
#define _DVP_IN(n) _DVP_LINK_PARSE_GLOBALS(void)_dvl_report(&_dvl_frame, _DVL_REPORT_P_IN);
#define _DVQ_IN(n) (_dvl_trace_##n.routines = _dvq_routines_##n, _dvq_in(&_dvl_frame, DVL_CLOCK_KIND, &_dvl_trace_##n));

/* ---- ways out: statements ---- */

#define _DVL_STACK_OUT _dvl_stack_out(&_dvl_frame);
#define _DVT_OUT (void)_dvl_report(&_dvl_frame, _DVL_REPORT_T_OUT);
#define _DVP_OUT (void)_dvl_report(&_dvl_frame, _DVL_REPORT_P_OUT);
#define _DVQ_OUT (void)_dvq_out(&_dvl_frame);

/* ---- ways out: the parts of an expression, each worth 0 ---- */

#define _DVT_OUT_EXPR _dvl_report(&_dvl_frame, _DVL_REPORT_T_OUT)
#define _DVP_OUT_EXPR _dvl_report(&_dvl_frame, _DVL_REPORT_P_OUT)
#define _DVQ_OUT_EXPR _dvq_out(&_dvl_frame)
#define _DVL_END_EXEC_EXPR _dvl_end_exec_expr()

/* "return ((e)_DVL_STACK_OUT_EXPR_END(+reports))": e is an integer or a pointer. */
#define _DVL_STACK_OUT_EXPR_END(reports) +_dvl_stack_out_expr(&_dvl_frame, 0 reports)

/* "{/ *return* /_DVL_STACK_OUT_EXPR_TYPE_START(T)(e)_DVL_STACK_OUT_EXPR_TYPE_END(+reports);}":
   the value is kept, the function left, the value returned. The F forms are
   those of functions returning a function pointer, whose type text is cut. */
#define _DVL_STACK_OUT_EXPR_TYPE_START(type) { __auto_type _dvl_value =
#define _DVL_STACK_OUT_EXPR_TYPE_END(reports) \
  ; (void)(0 reports); _dvl_stack_out(&_dvl_frame); return _dvl_value; }
#define _DVL_STACK_OUT_EXPR_FTYPE_START(type) _DVL_STACK_OUT_EXPR_TYPE_START(type)
#define _DVL_STACK_OUT_EXPR_FTYPE_END(reports) _DVL_STACK_OUT_EXPR_TYPE_END(reports)

/* "(_DVL_STACK_OUT_VOID_EXPR_START(+reports),exit(1))": a call that never returns. */
#define _DVL_STACK_OUT_VOID_EXPR_START(reports) ((void)(0 reports), _dvl_stack_out(&_dvl_frame))

/* ---- memory profiling: line offsets and inspected variables ---- */

#define _DVP_LINE_OFFSET(n, offset) (void)_dvp_line_offset(&_dvl_frame, (offset));
#define _DVP_LINE_OFFSET_EXPR(n, offset) _dvp_line_offset(&_dvl_frame, (offset))
#define _DVP_LINE_OFFSET_EXPR_START(n, offset) _dvp_line_offset(&_dvl_frame, (offset))

#define _DVP_DEFINE_PARSE_GLOBALS                          \
  static void _dvp_parse_globals(struct _dvp_parse *);     \
  static struct _dvp_globals _dvp_globals_of_file = {0, 0, _dvp_parse_globals};
#define _DVP_LINK_PARSE_GLOBALS_ _dvp_link_globals(&_dvp_globals_of_file);
#define _DVP_DEFINE_DEEP_GLOBAL(count) static struct _dvp_deep _dvp_deep_globals[count];
#define _DVP_USE_DEEP_GLOBAL(variable, k)                                                 \
  (_dvp_deep_globals[k].address = (const void *)&(variable),                              \
   _dvp_deep_globals[k].size = sizeof(variable), _dvp_deep_globals[k].name = #variable);

#define _DVP_START_PARSE_GLOBALS static void _dvp_parse_globals(struct _dvp_parse *_dvp_parse_of) {
#define _DVP_PARSE_GLOBAL(variable) \
  _dvp_parse_global(_dvp_parse_of, #variable, (const void *)&(variable), sizeof(variable));
#define _DVP_PARSE_DEEP_GLOBALS(count) _dvp_parse_deep(_dvp_parse_of, _dvp_deep_globals, (count));
#define _DVP_END_PARSE_GLOBALS }

/* The testing tool's call place in a generated harness's main (the header of
   such a file always defines _DVP_LINK_PARSE_GLOBALS). */
#define _DVU_DVP_START_OF_MAIN _DVP_LINK_PARSE_GLOBALS _dvp_start_of_main();

/* ---- dumps and the end of the execution ---- */

#define _DVCPQ_DUMP(reset) _dvl_dump(reset)
#define _DVT_START_DUMP (void)_dvl_report(0, _DVL_REPORT_T_DUMP);
#define _DVT_START_DUMP_EXPR _dvl_report(0, _DVL_REPORT_T_DUMP)

#undef _DVL_END_EXEC
#define _DVL_END_EXEC _dvl_trace_end_exec()

#else /* code coverage alone (dvcov.h): the dumps write the coverage trace */

#define _DVCPQ_DUMP(reset) ((void)(reset), _dvc_dump())

#endif

#endif
