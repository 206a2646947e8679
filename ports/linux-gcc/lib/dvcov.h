/* Coverage side of the linux-gcc port runtime: the probe macros that the C
   instrumentor writes into instrumented files. Each instrumented source
   file of a translation unit gets static hit tables and a descriptor; its
   functions link the descriptor into the list that dvcov.c writes, at the
   end of the execution, as a coverage trace (.tio).

   The macros read DVC_INFORMATION (0 branches reached, 1 compact bits,
   2 counts) where they are used, so this header may come before the
   instrumented file's own definitions (gcc -include). */
#ifndef DVRUN_DVCOV_H
#define DVRUN_DVCOV_H

#ifdef __cplusplus
extern "C" {
#endif

/* One cell of a hit table: a flag, 64 bits of a compact table, or a count. */
typedef unsigned long long _dvc_cell;

/* One instrumented source file of a translation unit. */
struct _dvc_file {
  struct _dvc_file *next;   /* the list of linked files */
  int linked;
  unsigned int key;         /* file key and checksum of its coverage description */
  unsigned int checksum;
  int mode;                 /* DVC_INFORMATION of the translation unit */
  unsigned long count[4];   /* branches of each class: procedures, calls, blocks, conditions */
  _dvc_cell *table[4];
};

/* A loop being run: its iterations, for the logical blocks 0, 1 and 2 or more. */
struct _dvc_loop {
  unsigned int iterations;
  _dvc_cell *table;
  unsigned long first;      /* block of "0 loop" (of "1 loop" for do) */
  int mode;
  int runs_once;            /* a do loop: its body runs at least once */
  unsigned long guard;      /* tells a loop entered by its head from one jumped into */
};

/* Adds a file to the list written at the end of the execution. */
void _dvc_link(struct _dvc_file *file);
/* Records the logical block of a loop that ends. */
void _dvc_loop_end(struct _dvc_loop *loop);
/* Writes the hits gathered so far as one test of the trace and clears them. */
void _dvc_dump(void);
/* End of the execution: the trace is written. */
void _dvl_end_exec(void);
/* The check value of a loop record. */
#define _DVC_LOOP_GUARD(table, first) \
  ((unsigned long)(table) ^ ((unsigned long)(first) * 2654435761ul) ^ 0x5D1C0A7Eul)

/* Cells of a hit table of n branches. */
#define _DVC_CELLS(n) (DVC_INFORMATION == 1 ? ((n) + 63) / 64 : (n))

/* Marks branch n of a table: a bit, a count, or a flag. */
#define _DVC_HIT(t, n)                                                       \
  ((void)(DVC_INFORMATION == 1   ? ((t)[(n) >> 6] |= 1ull << ((n) & 63))      \
          : DVC_INFORMATION == 2 ? ++(t)[n]                                  \
                                 : ((t)[n] = 1u)))

#define _DVC_TAB_PROC(f) _dvc_tab_proc_##f
#define _DVC_TAB_CALL(f) _dvc_tab_call_##f
#define _DVC_TAB_BLOC(f) _dvc_tab_bloc_##f
#define _DVC_TAB_COND(f) _dvc_tab_cond_##f

#define _DVC_DECLARE_PROC(f, n) static _dvc_cell _DVC_TAB_PROC(f)[_DVC_CELLS(n)];
#define _DVC_DECLARE_CALL(f, n) static _dvc_cell _DVC_TAB_CALL(f)[_DVC_CELLS(n)];
#define _DVC_DECLARE_BLOC(f, n) static _dvc_cell _DVC_TAB_BLOC(f)[_DVC_CELLS(n)];
#define _DVC_DECLARE_COND(f, n) static _dvc_cell _DVC_TAB_COND(f)[_DVC_CELLS(n)];

#define _DVC_DECLARE(f, key, sum, np, tp, nc, tc, nb, tb, nk, tk)                   \
  static struct _dvc_file _dvc_file_##f __attribute__((unused)) = {                  \
      0, 0, key, sum, DVC_INFORMATION, {np, nc, nb, nk}, {tp, tc, tb, tk}};

#define _DVC_LINK(f) (_dvc_file_##f.linked ? (void)0 : _dvc_link(&_dvc_file_##f))

#define _DVC_PROC(f, n) _DVC_HIT(_DVC_TAB_PROC(f), n)
#define _DVC_PROC_exp(f, n) _DVC_HIT(_DVC_TAB_PROC(f), n)
#define _DVC_CALL(f, n) _DVC_HIT(_DVC_TAB_CALL(f), n)
#define _DVC_BLOC(f, n) _DVC_HIT(_DVC_TAB_BLOC(f), n)
#define _DVC_BLOC_exp(f, n) _DVC_HIT(_DVC_TAB_BLOC(f), n)

/* A loop's record lives in the block that the instrumentor opens before the
   loop and is closed after it, and is read when that block is left. */
#define _DVC_LOOP_RECORD(f, b, once)                                              \
  struct _dvc_loop _dvc_loop_##f##_##b __attribute__((cleanup(_dvc_loop_end))) = { \
      0, _DVC_TAB_BLOC(f), b, DVC_INFORMATION, once, _DVC_LOOP_GUARD(_DVC_TAB_BLOC(f), b)}
#define _DVC_LOOP_bef(f, b) _DVC_LOOP_RECORD(f, b, 0)
#define _DVC_LOOP_bef1(f, b) _DVC_LOOP_RECORD(f, b, 1)
#define _DVC_LOOP_in(f, b) \
  ((void)(_dvc_loop_##f##_##b.iterations += _dvc_loop_##f##_##b.iterations < 2))
#define _DVC_LOOP_in1(f, b) _DVC_LOOP_in(f, b)

#ifndef _DVL_END_EXEC
#define _DVL_END_EXEC _dvl_end_exec()
#endif

#ifdef __cplusplus
}
#endif

#endif
