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
  unsigned int errors;      /* runtime errors met since the last dump (_DVC_ERROR_*) */
};

/* A loop being run: its iterations (counted on; 0, 1 and 2 or more choose
   the logical block), for the logical blocks 0, 1 and 2 or more. */
struct _dvc_loop {
  unsigned long iterations;
  _dvc_cell *table;
  unsigned long first;      /* block of "0 loop" (of "1 loop" for do) */
  int mode;
  int runs_once;            /* a do loop: its body runs at least once */
  unsigned long guard;      /* tells a loop entered by its head from one jumped into */
};

/* Errors that a compound decision can meet, as the trace names them. */
#define _DVC_ERROR_RESULT 1u /* the vector reached belongs to the other outcome */
#define _DVC_ERROR_VECTOR 2u /* the vector reached is not one of the decision's */

/* Adds a file to the list written at the end of the execution. */
void _dvc_link(struct _dvc_file *file);
/* Records the logical block of a loop that ends. */
void _dvc_loop_end(struct _dvc_loop *loop);
/* Writes the hits gathered so far as one test of the trace and clears them. */
void _dvc_dump(void);
/* End of the execution: the trace is written. */
void _dvl_end_exec(void);
/* Records the vector that a compound decision reached (values 2 T, 1 F, 0 X)
   by finding it in the decision's table; returns the outcome. */
int _dvc_cond_end(struct _dvc_file *file, _dvc_cell *conditions, const unsigned long *values, unsigned long first,
                  int n, const unsigned short *table, unsigned long vectors, unsigned long true_vectors, int mode,
                  int outcome);
/* The check value of a loop record. */
#define _DVC_LOOP_GUARD(table, first) ((unsigned long)((table) + (first)) ^ 0x5D1C0A7Eul)

/* Cells of a hit table of n branches. */
#define _DVC_CELLS(n) (DVC_INFORMATION == 1 ? ((n) + 63) / 64 : (n))

/* Marks branch n of a table: a flag, a bit, or a count. The form is chosen
   by pasting DVC_INFORMATION (0, 1 or 2, as the instrumentor writes it), so
   that each probe gives the compiler one store and nothing to fold. */
#define _DVC_HIT(t, n) _DVC_HIT_FORM(DVC_INFORMATION, t, n)
#define _DVC_HIT_FORM(m, t, n) _DVC_HIT_FORM_(m, t, n)
#define _DVC_HIT_FORM_(m, t, n) _DVC_HIT_##m(t, n)
#define _DVC_HIT_0(t, n) ((void)((t)[n] = 1u))
#define _DVC_HIT_1(t, n) ((void)((t)[(n) >> 6] |= 1ull << ((n) & 63)))
#define _DVC_HIT_2(t, n) _DVC_INCREMENT((t)[n])

/* Adds one to a 64-bit counter. Without optimisation gcc loads, adds and
   stores; on x86-64 one instruction does it in place. */
#if defined(__x86_64__) && !defined(__OPTIMIZE__) && defined(__GNUC__)
#define _DVC_INCREMENT(cell) __extension__({ __asm__ __volatile__("addq $1, %0" : "+m"(cell)); (void)0; })
#else
#define _DVC_INCREMENT(cell) ((void)++(cell))
#endif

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

/* Links the file on the first entry into one of its functions. On x86-64
   without optimisation the test of a linked file is one compare and one
   jump, as an optimised build makes it. */
#if defined(__x86_64__) && !defined(__OPTIMIZE__) && defined(__GNUC__)
#define _DVC_LINK(f)                                                                                            \
  __extension__({                                                                                              \
    __label__ _dvc_linked;                                                                                     \
    __asm__ goto("cmpl $0, %0\n\tjne %l1" : : "m"(_dvc_file_##f.linked) : "cc" : _dvc_linked);                \
    _dvc_link(&_dvc_file_##f);                                                                                 \
  _dvc_linked:;                                                                                                \
  })
#else
#define _DVC_LINK(f) (_dvc_file_##f.linked ? (void)0 : _dvc_link(&_dvc_file_##f))
#endif

/* The probes of functions, calls and blocks. When the table form is already
   known (the instrumented file defines it before it includes this header)
   each probe expands in one step, which spares the compiler's preprocessor
   a chain of expansions at every one of the file's probes. */
#if defined(DVC_INFORMATION) && DVC_INFORMATION == 0
#define _DVC_PROC(f, n) ((void)(_dvc_tab_proc_##f[n] = 1u))
#define _DVC_CALL(f, n) ((void)(_dvc_tab_call_##f[n] = 1u))
#define _DVC_BLOC(f, n) ((void)(_dvc_tab_bloc_##f[n] = 1u))
#elif defined(DVC_INFORMATION) && DVC_INFORMATION == 2
#define _DVC_PROC(f, n) _DVC_INCREMENT(_dvc_tab_proc_##f[n])
#define _DVC_CALL(f, n) _DVC_INCREMENT(_dvc_tab_call_##f[n])
#define _DVC_BLOC(f, n) _DVC_INCREMENT(_dvc_tab_bloc_##f[n])
#else
#define _DVC_PROC(f, n) _DVC_HIT(_DVC_TAB_PROC(f), n)
#define _DVC_CALL(f, n) _DVC_HIT(_DVC_TAB_CALL(f), n)
#define _DVC_BLOC(f, n) _DVC_HIT(_DVC_TAB_BLOC(f), n)
#endif
#define _DVC_PROC_exp _DVC_PROC
#define _DVC_BLOC_exp _DVC_BLOC

/* What _dvc_loop_end does, compiled into the function that leaves the loop
   (gcc inlines it even without optimisation), for compact bits, one form for
   loops and one for do loops: no call, and no test of either, when a loop
   ends. */
#define _DVC_LOOP_LEAVE(form, once, mark)                                                            \
  static __inline__ __attribute__((always_inline, unused)) void _dvc_loop_leave##once##_##form(     \
      struct _dvc_loop *loop) {                                                                      \
    if (loop->guard == _DVC_LOOP_GUARD(loop->table, loop->first)) {                                  \
      unsigned long block = loop->iterations < 2 ? loop->iterations : 2;                            \
      loop->guard = 0;                                                                               \
      if (once && block-- == 0) return;                                                              \
      block += loop->first;                                                                          \
      mark;                                                                                          \
    }                                                                                                \
  }
_DVC_LOOP_LEAVE(1, 0, loop->table[block >> 6] |= 1ull << (block & 63))
_DVC_LOOP_LEAVE(1, 1, loop->table[block >> 6] |= 1ull << (block & 63))
#define _DVC_LOOP_LEAVER(once, m) _DVC_LOOP_LEAVER_(once, m)
#define _DVC_LOOP_LEAVER_(once, m) _dvc_loop_leave##once##_##m

/* A loop's record lives in the block that the instrumentor opens before the
   loop and is closed after it, and is read when that block is left. Flags
   and counts keep a short record, the loop's first cell: the logical block
   of k iterations is the cell k (k - 1 for do) after it. */
struct _dvc_loop_run {
  unsigned long iterations;
  _dvc_cell *cell;          /* the cell of "0 loop" (of "1 loop" for do) */
  unsigned long guard;      /* _DVC_LOOP_GUARD(cell, 0) while the record is set up */
};

/* Without optimisation on x86-64 the leaving is written out in a dozen
   instructions; the compiler would reload the record's address for every
   field it reads. */
#if defined(__x86_64__) && !defined(__OPTIMIZE__) && defined(__GNUC__)
#define _DVC_RUN_LEAVE(form, once, skip, mark)                                                     \
  static __inline__ __attribute__((always_inline, unused)) void _dvc_run_leave##once##_##form(    \
      struct _dvc_loop_run *loop) {                                                                \
    __asm__ __volatile__("movq 8(%0), %%rdx\n\t"                                                   \
                         "movq %%rdx, %%rax\n\t"                                                   \
                         "xorq $0x5D1C0A7E, %%rax\n\t"                                             \
                         "cmpq %%rax, 16(%0)\n\t"                                                  \
                         "jne 1f\n\t"                                                              \
                         "movq $0, 16(%0)\n\t"                                                     \
                         "movq (%0), %%rax\n\t"                                                    \
                         "cmpq $2, %%rax\n\t"                                                      \
                         "jb 2f\n\t"                                                               \
                         "movl $2, %%eax\n"                                                         \
                         "2:\n\t" skip mark "\n"                                                   \
                         "1:"                                                                      \
                         :                                                                         \
                         : "r"(loop)                                                               \
                         : "rax", "rdx", "memory", "cc");                                          \
  }
_DVC_RUN_LEAVE(0, 0, "", "movq $1, (%%rdx,%%rax,8)")
_DVC_RUN_LEAVE(2, 0, "", "addq $1, (%%rdx,%%rax,8)")
_DVC_RUN_LEAVE(0, 1, "testq %%rax, %%rax\n\tje 1f\n\t", "movq $1, -8(%%rdx,%%rax,8)")
_DVC_RUN_LEAVE(2, 1, "testq %%rax, %%rax\n\tje 1f\n\t", "addq $1, -8(%%rdx,%%rax,8)")
#else
#define _DVC_RUN_LEAVE(form, once, mark)                                                           \
  static __inline__ __attribute__((always_inline, unused)) void _dvc_run_leave##once##_##form(    \
      struct _dvc_loop_run *loop) {                                                                \
    if (loop->guard == _DVC_LOOP_GUARD(loop->cell, 0)) {                                           \
      unsigned long block = loop->iterations < 2 ? loop->iterations : 2;                          \
      loop->guard = 0;                                                                             \
      if (once && block-- == 0) return;                                                            \
      mark;                                                                                        \
    }                                                                                              \
  }
_DVC_RUN_LEAVE(0, 0, loop->cell[block] = 1u)
_DVC_RUN_LEAVE(2, 0, ++loop->cell[block])
_DVC_RUN_LEAVE(0, 1, loop->cell[block] = 1u)
_DVC_RUN_LEAVE(2, 1, ++loop->cell[block])
#endif

/* The record of each table form: compact bits keep the table and the bit
   of the loop's first block. */
#define _DVC_LOOP_RECORD(f, b, once) _DVC_LOOP_RECORD_FORM(DVC_INFORMATION, f, b, once)
#define _DVC_LOOP_RECORD_FORM(m, f, b, once) _DVC_LOOP_RECORD_FORM_(m, f, b, once)
#define _DVC_LOOP_RECORD_FORM_(m, f, b, once) _DVC_LOOP_RECORD_##m(f, b, once)
#define _DVC_LOOP_RECORD_RUN(m, f, b, once)                                                          \
  struct _dvc_loop_run _dvc_loop_##f##_##b __attribute__((cleanup(_dvc_run_leave##once##_##m))) = { \
      0, _DVC_TAB_BLOC(f) + (b), _DVC_LOOP_GUARD(_DVC_TAB_BLOC(f), b)}
#define _DVC_LOOP_RECORD_0(f, b, once) _DVC_LOOP_RECORD_RUN(0, f, b, once)
#define _DVC_LOOP_RECORD_2(f, b, once) _DVC_LOOP_RECORD_RUN(2, f, b, once)
#define _DVC_LOOP_RECORD_1(f, b, once)                                                               \
  struct _dvc_loop _dvc_loop_##f##_##b __attribute__((cleanup(_DVC_LOOP_LEAVER(once, 1)))) = {        \
      0, _DVC_TAB_BLOC(f), b, 1, once, _DVC_LOOP_GUARD(_DVC_TAB_BLOC(f), b)}
#define _DVC_LOOP_bef(f, b) _DVC_LOOP_RECORD(f, b, 0)
#define _DVC_LOOP_bef1(f, b) _DVC_LOOP_RECORD(f, b, 1)
#define _DVC_LOOP_in(f, b) _DVC_INCREMENT(_dvc_loop_##f##_##b.iterations)
#define _DVC_LOOP_in1(f, b) _DVC_LOOP_in(f, b)

/* ---- conditions ----

   A basic condition records its value (branch c true, c + 1 false) and
   yields it as 0 or 1. A compound decision first clears the values of its
   conditions, then evaluates with each condition storing its value:
   -COND=MODIFIED/COMPOUND, one slot per condition (2 T, 1 F, 0 X), the
   vector looked up in the decision's constant table; forced evaluation, one
   slot per decision with bit i set when condition i is true, that number
   being the vector. The slots are local to each call of the function. */

/* Marks branch n of a table whose form is given at run time. */
static __inline__ void _dvc_hit_mode(_dvc_cell *t, unsigned long n, int mode) {
  if (mode == 1)
    t[n >> 6] |= 1ull << (n & 63);
  else if (mode == 2)
    ++t[n];
  else
    t[n] = 1u;
}

static __inline__ int _dvc_cond_elem(int value, _dvc_cell *t, unsigned long c, int mode) {
  _dvc_hit_mode(t, c + !value, mode);
  return value;
}

static __inline__ int _dvc_cond_sync(int value, unsigned long *slot, int bit) {
  if (bit < 0)
    *slot = value ? 2u : 1u;
  else if (value)
    *slot |= 1ul << bit;
  return value;
}

static __inline__ void _dvc_cond_begin(unsigned long *slots, int n) {
  int i;
  for (i = 0; i < n; ++i) slots[i] = 0;
}

static __inline__ int _dvc_cond_forced(_dvc_cell *t, const unsigned long *slot, unsigned long first, int mode,
                                       int outcome) {
  _dvc_hit_mode(t, first + *slot, mode);
  return outcome;
}

#define _DVC_COND_GROUPS(w) (((w) + 7) / 8)
#define _DVC_DECLARE_COND_ELT(f, n) unsigned long _dvc_cond_elt_##f[n]
#define _DVC_COND_ELEM_1() _dvc_cond_elem(!!
#define _DVC_COND_ELEM_2(f, c) , _DVC_TAB_COND(f), (c), DVC_INFORMATION)
#define _DVC_COND_CASE(f, c) _DVC_HIT(_DVC_TAB_COND(f), c)
#define _DVC_SWITCH ((void)0)

/* The synchronisation and end probes take (f, slot) and (f, d, k, n, t, nt) for
   a decision whose vectors are listed, (f, k, i) and (f, d, k) under forced
   evaluation: the number of arguments chooses the form. */
#define _DVC_COND_PICK3(a, b, c, form, ...) form
#define _DVC_COND_PICK6(a, b, c, d, e, g, form, ...) form
#define _DVC_COND_SYNC_1() _dvc_cond_sync(
#define _DVC_COND_SYNC_2(...) _DVC_COND_PICK3(__VA_ARGS__, _DVC_COND_SYNC_BIT, _DVC_COND_SYNC_SLOT, _)(__VA_ARGS__)
#define _DVC_COND_SYNC_SLOT(f, s) , _dvc_cond_elt_##f + (s), -1)
#define _DVC_COND_SYNC_BIT(f, k, i) , _dvc_cond_elt_##f + (k), (i))
#define _DVC_COND_END_1(...) \
  _DVC_COND_PICK6(__VA_ARGS__, _DVC_COND_END_TABLE, _, _, _DVC_COND_END_FORCED, _, _)(__VA_ARGS__)
#define _DVC_COND_END_TABLE(f, d, k, n, t, nt)                                                                  \
  _dvc_cond_begin(_dvc_cond_elt_##f + (k), (n)),                                                             \
      _dvc_cond_end(&_dvc_file_##f, _DVC_TAB_COND(f), _dvc_cond_elt_##f + (k), (d), (n), _dvc_cond_const_##t, \
                    sizeof _dvc_cond_const_##t / sizeof _dvc_cond_const_##t[0] / _DVC_COND_GROUPS(n), (nt),   \
                    DVC_INFORMATION, !!
#define _DVC_COND_END_FORCED(f, d, k) \
  _dvc_cond_begin(_dvc_cond_elt_##f + (k), 1), _dvc_cond_forced(_DVC_TAB_COND(f), _dvc_cond_elt_##f + (k), (d), DVC_INFORMATION, !!
#define _DVC_COND_END_2(...) )

/* The constant tables of the vectors: one array of 16-bit groups a table. */
#define _DVC_INIT_CONST_COMPOUND_DECLARE
#define _DVC_INIT_CONST_COMPOUND_STUFF_OK
#define _DVC_DECLARE_COND_CONST(t, nv, w)
#define _DVC_START_COND_CONST
#define _DVC_END_COND_CONST
#define _DVC_COND_CONST_ARRAY(t, nv, w) static const unsigned short _dvc_cond_const_##t[(nv) * _DVC_COND_GROUPS(w)]
#define _DVC_SET_COND_CONST_FIRST1(t, nv, w, a) _DVC_COND_CONST_ARRAY(t, nv, w) = {a,
#define _DVC_SET_COND_CONST_FIRST2(t, nv, w, a, b) _DVC_COND_CONST_ARRAY(t, nv, w) = {a, b,
#define _DVC_SET_COND_CONST_FIRST3(t, nv, w, a, b, c) _DVC_COND_CONST_ARRAY(t, nv, w) = {a, b, c,
#define _DVC_SET_COND_CONST_FIRST4(t, nv, w, a, b, c, d) _DVC_COND_CONST_ARRAY(t, nv, w) = {a, b, c, d,
#define _DVC_SET_COND_CONST_MIDDLE1(t, nv, w, i, a) a,
#define _DVC_SET_COND_CONST_MIDDLE2(t, nv, w, i, a, b) a, b,
#define _DVC_SET_COND_CONST_MIDDLE3(t, nv, w, i, a, b, c) a, b, c,
#define _DVC_SET_COND_CONST_MIDDLE4(t, nv, w, i, a, b, c, d) a, b, c, d,
#define _DVC_SET_COND_CONST_LAST(t, nv) };

#ifndef _DVL_END_EXEC
#define _DVL_END_EXEC _dvl_end_exec()
#endif

#ifdef __cplusplus
}
#endif

#endif
