/* The dynamic trace writer of the linux-gcc port runtime (dvtdf.c): what
   the stack records of dvtrace.c hand it. A program links dvtdf.c when its
   files are instrumented for runtime tracing (dravocc1 -TRACE); dvtrace.c
   reaches these functions through weak references, so a program without
   tracing does not need them. See TRACE.md. */
#ifndef DVRUN_DVTDF_H
#define DVRUN_DVTDF_H

#ifdef __cplusplus
extern "C" {
#endif

struct _dvl_frame;

/* A traced function was entered: its stack record (on the C stack) has its
   place on the thread's shadow stack, its static trace and its routine. */
void _dvt_call(const struct _dvl_frame *frame);
/* The record at `index` is taken off a stack `depth` records deep: the
   traced functions from depth - 1 down to index return. */
void _dvt_leave(unsigned long index, unsigned long depth);
/* Writes what the trace holds so far (a dump, the end of the execution). */
void _dvt_flush(void);

#ifdef __cplusplus
}
#endif

#endif
