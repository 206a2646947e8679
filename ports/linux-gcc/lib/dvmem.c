/* The memory-profiling runtime of the linux-gcc port, linked into programs
   whose files dravocc1 -MEMPRO instrumented. It takes the place of the C
   library's heap functions (malloc, free and their kin, through symbol
   interposition at link time) and writes, as P records of a
   memory-profiling result file (.tmf), what it sees:

     FFM  a block freed twice          FIM  a pointer into a block freed
     FUM  a pointer no block holds freed (the stack, a global)
     MAF  an allocation that failed    ABWL a write past the end of a block
     FMWL a write into a freed block   MLK  a block no pointer reaches at exit
     MPK  a block only reached through a pointer into its middle
     MIU  a block still in use at exit (DVP_IN_USE=1)
     FIU  descriptors opened and left open    SIG a signal the program handles
     COR  the crash that ends the program

   with the call stacks of the shadow stack (dvtrace.c), the blocks' sizes
   and allocation stacks, and the blocks and bytes summaries of the run.

   Every block is the C library's own, followed by a guard of 16 bytes;
   the runtime keeps its records in memory of its own (mmap), never in the
   heap it checks, so a program that frees what it must not does not bring
   the runtime down: a bad pointer is looked up, never dereferenced. Freed
   blocks wait in a quarantine, filled with a pattern that tells a late
   write. Every event is written with one write(2) as soon as it is known;
   the crash path writes with async-signal-safe calls only. See
   PROFILING.md. */
#define _GNU_SOURCE
#include "dvtrace.h"
#include "dvprof.h"

#include <dirent.h>
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

/* The C library's allocator under the interposed names. */
extern void *__libc_malloc(size_t);
extern void __libc_free(void *);
extern void *__libc_memalign(size_t, size_t);
extern int __sigaction(int, const struct sigaction *, struct sigaction *);
/* Frees what the C library keeps for the life of the process (caches of
   thread stacks, locale data): only the program's own blocks are left. */
extern void __libc_freeres(void);

#define DVM_GUARD 16
#define DVM_GUARD_BYTE 0xFD
#define DVM_FREED_BYTE 0xDD
#define DVM_STACK_MAX 64
#define DVM_QUARANTINE 4096
#define DVM_QUARANTINE_BYTES (32u << 20)
#define DVM_FD_MAX 4096
#define DVM_SIGNALS 65

/* One frame of a call stack: the static reference, routine, line field. */
struct dvm_frame {
  uint32_t key, checksum, routine, line;
};

enum { B_EMPTY = 0, B_LIVE = 1, B_FREED = 2 };

/* A block of the program, live or in quarantine. */
struct dvm_block {
  uintptr_t address;
  size_t size;
  uint32_t stack;        /* allocation stack (index in the stack store), 0 none */
  uint32_t free_stack;   /* where it was freed */
  uint32_t state;
  uint32_t mark;         /* leak scan */
};

/* Everything the runtime holds, in one place that the leak scan skips. */
static struct {
  pthread_mutex_t lock;
  int started;           /* 1 writing, 2 stopped (fork child, unwritable file) */
  int fd;
  /* block table: open addressing on the address */
  struct dvm_block *blocks;
  size_t block_room, block_used, block_live;
  /* stack store: frames one after the other, stacks as (start, count) */
  struct dvm_frame *frames;
  size_t frame_room, frame_used;
  uint32_t *stacks;      /* pairs (start, count); index 0 unused */
  size_t stack_room, stack_used;
  uint32_t *stack_index; /* hash of stacks -> stack number */
  size_t stack_index_room;
  /* quarantine of freed blocks, oldest first */
  uintptr_t quarantine[DVM_QUARANTINE];
  size_t q_first, q_count, q_bytes;
  /* summaries */
  unsigned long long blocks_allocated, bytes_allocated, blocks_now, bytes_now, blocks_max, bytes_max;
  /* descriptors open at the start */
  unsigned char fd_at_start[DVM_FD_MAX / 8];
  int ended;
  /* handlers of the program, wrapped */
  struct sigaction handlers[DVM_SIGNALS];
  const char *handler_names[DVM_SIGNALS];
  char run_date[32];
  const char *trace_name;  /* the dynamic trace, read at the start */
  char *alt_stack;
  /* the runtime's own mappings: they hold block addresses and are no root */
  struct { uintptr_t start, end; } maps[64];
  int map_count;
} dvm = {PTHREAD_MUTEX_INITIALIZER, 0, -1};

int _dvp_owns_crashes = 1;
static __thread int dvm_busy;
static volatile sig_atomic_t dvm_crashing;
extern void _dvq_write_results(int at_crash) __attribute__((weak));

static void *dvm_map(size_t size) {
  void *p = mmap(0, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  int i;
  if (p == MAP_FAILED) return 0;
  for (i = 0; i < dvm.map_count && dvm.maps[i].start; ++i) {
  }
  if (i < (int)(sizeof dvm.maps / sizeof dvm.maps[0])) {
    dvm.maps[i].start = (uintptr_t)p;
    dvm.maps[i].end = (uintptr_t)p + size;
    if (i == dvm.map_count) ++dvm.map_count;
  }
  return p;
}

static void dvm_unmap(void *p, size_t size) {
  int i;
  for (i = 0; i < dvm.map_count; ++i)
    if (dvm.maps[i].start == (uintptr_t)p) dvm.maps[i].start = dvm.maps[i].end = 0;
  munmap(p, size);
}

/* ---- call stacks ---- */

/* The shadow stack of the calling thread, innermost first. */
static size_t dvm_capture(struct dvm_frame *out) {
  unsigned long depth = 0, i;
  size_t n = 0;
  struct _dvl_frame *const *frames = _dvl_stack_frames(&depth);
  for (i = depth; i-- > 0 && n < DVM_STACK_MAX;) {
    const struct _dvl_frame *f = frames[i];
    if (!f || !f->trace) continue;
    out[n].key = (uint32_t)f->trace->key;
    out[n].checksum = (uint32_t)f->trace->checksum;
    out[n].routine = (uint32_t)f->routine;
    /* A line offset; one that a line marker took before the body is left out. */
    out[n].line = f->line >= 0 ? (uint32_t)f->line & 0x7FFFFFFFu : 0;
    ++n;
  }
  return n;
}

static uint32_t dvm_hash(const struct dvm_frame *f, size_t n) {
  uint32_t h = 2166136261u;
  size_t i;
  for (i = 0; i < n; ++i) {
    h = (h ^ f[i].key) * 16777619u;
    h = (h ^ f[i].routine) * 16777619u;
    h = (h ^ f[i].line) * 16777619u;
  }
  return h ^ (uint32_t)n;
}

static int dvm_grow(void **area, size_t *room, size_t item, size_t need) {
  size_t size = *room ? *room : 1024;
  void *grown;
  if (need <= *room) return 1;
  while (size < need) size *= 2;
  grown = dvm_map(size * item);
  if (!grown) return 0;
  if (*area) {
    memcpy(grown, *area, *room * item);
    dvm_unmap(*area, *room * item);
  }
  *area = grown;
  *room = size;
  return 1;
}

/* The number of a stack in the store, the same for equal stacks (the lock held). */
static uint32_t dvm_intern(const struct dvm_frame *f, size_t n) {
  uint32_t h, s;
  size_t i, mask;
  if (!n) return 0;
  if (dvm.stack_used * 2 + 2 >= dvm.stack_index_room) {
    size_t room = dvm.stack_index_room ? dvm.stack_index_room * 2 : 4096;
    uint32_t *index = (uint32_t *)dvm_map(room * sizeof *index);
    if (!index) return 0;
    if (dvm.stack_index) dvm_unmap(dvm.stack_index, dvm.stack_index_room * sizeof *index);
    dvm.stack_index = index;
    dvm.stack_index_room = room;
    for (s = 1; s < dvm.stack_used; ++s) {
      h = dvm_hash(dvm.frames + dvm.stacks[2 * s], dvm.stacks[2 * s + 1]);
      for (i = h & (room - 1); dvm.stack_index[i]; i = (i + 1) & (room - 1)) {
      }
      dvm.stack_index[i] = s;
    }
  }
  mask = dvm.stack_index_room - 1;
  h = dvm_hash(f, n);
  for (i = h & mask; (s = dvm.stack_index[i]) != 0; i = (i + 1) & mask) {
    if (dvm.stacks[2 * s + 1] == n && memcmp(dvm.frames + dvm.stacks[2 * s], f, n * sizeof *f) == 0) return s;
  }
  if (!dvm.stack_used) dvm.stack_used = 1;
  if (!dvm_grow((void **)&dvm.frames, &dvm.frame_room, sizeof *f, dvm.frame_used + n) ||
      !dvm_grow((void **)&dvm.stacks, &dvm.stack_room, 2 * sizeof(uint32_t), dvm.stack_used + 1))
    return 0;
  s = (uint32_t)dvm.stack_used++;
  memcpy(dvm.frames + dvm.frame_used, f, n * sizeof *f);
  dvm.stacks[2 * s] = (uint32_t)dvm.frame_used;
  dvm.stacks[2 * s + 1] = (uint32_t)n;
  dvm.frame_used += n;
  dvm.stack_index[i] = s;
  return s;
}

/* ---- records ---- */

static void dvm_put_frames(struct dvprof_line *l, const struct dvm_frame *f, size_t n) {
  size_t i;
  for (i = 0; i < n && dvprof_room(l) > 64; ++i) {
    dvprof_put(l, "PF ");
    dvprof_number(l, f[i].key);
    dvprof_char(l, ' ');
    dvprof_number(l, f[i].checksum);
    dvprof_char(l, ' ');
    dvprof_number(l, f[i].routine);
    dvprof_char(l, ' ');
    dvprof_number(l, f[i].line);
    dvprof_char(l, '\n');
  }
}

static void dvm_put_stack(struct dvprof_line *l, uint32_t s) {
  if (s && s < dvm.stack_used) dvm_put_frames(l, dvm.frames + dvm.stacks[2 * s], dvm.stacks[2 * s + 1]);
}

/* The block of an event: PB and its allocation stack. */
static void dvm_put_block(struct dvprof_line *l, const struct dvm_block *b) {
  dvprof_put(l, "PB ");
  dvprof_long(l, b->size);
  dvprof_char(l, '\n');
  dvm_put_stack(l, b->stack);
}

static void dvm_event(struct dvprof_line *l, const char *code) {
  dvprof_put(l, "PE ");
  dvprof_put(l, code);
}

/* One summary record: allocated, not freed, most at the same time. */
static void dvm_summary(struct dvprof_line *l, const char *opcode, unsigned long long allocated,
                        unsigned long long now, unsigned long long most) {
  dvprof_put(l, opcode);
  dvprof_long(l, allocated);
  dvprof_char(l, ' ');
  dvprof_long(l, now);
  dvprof_char(l, ' ');
  dvprof_long(l, most);
  dvprof_char(l, '\n');
}

static void dvm_summaries(struct dvprof_line *l) {
  dvm_summary(l, "PS ", dvm.blocks_allocated, dvm.blocks_now, dvm.blocks_max);
  dvm_summary(l, "PY ", dvm.bytes_allocated, dvm.bytes_now, dvm.bytes_max);
}

static void dvm_emit(struct dvprof_line *l) {
  if (dvm.started == 1 && l->size) dvprof_flush(dvm.fd, l);
  l->size = 0;
}

/* ---- the block table ---- */

static size_t dvm_slot(uintptr_t address) {
  uintptr_t h = address >> 4;
  h ^= h >> 17;
  h *= 0x9E3779B97F4A7C15ull;
  return (size_t)(h >> 7) & (dvm.block_room - 1);
}

static struct dvm_block *dvm_find(uintptr_t address) {
  size_t i;
  if (!dvm.block_room) return 0;
  for (i = dvm_slot(address); dvm.blocks[i].state != B_EMPTY; i = (i + 1) & (dvm.block_room - 1))
    if (dvm.blocks[i].address == address) return &dvm.blocks[i];
  return 0;
}

static int dvm_rehash(size_t room) {
  struct dvm_block *old = dvm.blocks;
  size_t old_room = dvm.block_room, i, j;
  struct dvm_block *grown = (struct dvm_block *)dvm_map(room * sizeof *grown);
  if (!grown) return 0;
  dvm.blocks = grown;
  dvm.block_room = room;
  dvm.block_used = 0;
  for (i = 0; i < old_room; ++i) {
    if (old[i].state != B_LIVE && old[i].state != B_FREED) continue;
    for (j = dvm_slot(old[i].address); dvm.blocks[j].state != B_EMPTY; j = (j + 1) & (room - 1)) {
    }
    dvm.blocks[j] = old[i];
    ++dvm.block_used;
  }
  if (old) dvm_unmap(old, old_room * sizeof *old);
  return 1;
}

static struct dvm_block *dvm_insert(uintptr_t address) {
  size_t i;
  if ((dvm.block_used + 1) * 2 > dvm.block_room && !dvm_rehash(dvm.block_room ? dvm.block_room * 2 : 65536))
    return 0;
  for (i = dvm_slot(address); dvm.blocks[i].state != B_EMPTY; i = (i + 1) & (dvm.block_room - 1)) {
  }
  ++dvm.block_used;
  memset(&dvm.blocks[i], 0, sizeof dvm.blocks[i]);
  dvm.blocks[i].address = address;
  return &dvm.blocks[i];
}

/* Takes a block out of the table; the entries after it move back, so that
   no search ever walks over removed ones. Pointers into the table go stale. */
static void dvm_remove(struct dvm_block *b) {
  size_t mask = dvm.block_room - 1, i = (size_t)(b - dvm.blocks), j = i;
  for (;;) {
    size_t home;
    j = (j + 1) & mask;
    if (dvm.blocks[j].state == B_EMPTY) break;
    home = dvm_slot(dvm.blocks[j].address);
    /* The entry at j stays unless its home lies outside (i, j]. */
    if (i <= j ? (home <= i || home > j) : (home <= i && home > j)) {
      dvm.blocks[i] = dvm.blocks[j];
      i = j;
    }
  }
  dvm.blocks[i].state = B_EMPTY;
  --dvm.block_used;
}

/* The block holding an address that is not its start (a slow walk: only bad frees come here). */
static struct dvm_block *dvm_find_inside(uintptr_t address) {
  size_t i;
  for (i = 0; i < dvm.block_room; ++i) {
    struct dvm_block *b = &dvm.blocks[i];
    if ((b->state == B_LIVE || b->state == B_FREED) && address > b->address && address < b->address + b->size)
      return b;
  }
  return 0;
}

/* The first byte of the guard that a write changed, or -1. */
static const unsigned char dvm_guard_pattern[DVM_GUARD] = {
  DVM_GUARD_BYTE, DVM_GUARD_BYTE, DVM_GUARD_BYTE, DVM_GUARD_BYTE, DVM_GUARD_BYTE, DVM_GUARD_BYTE,
  DVM_GUARD_BYTE, DVM_GUARD_BYTE, DVM_GUARD_BYTE, DVM_GUARD_BYTE, DVM_GUARD_BYTE, DVM_GUARD_BYTE,
  DVM_GUARD_BYTE, DVM_GUARD_BYTE, DVM_GUARD_BYTE, DVM_GUARD_BYTE};
static unsigned char dvm_freed_pattern[4096];

static long dvm_guard_broken(const struct dvm_block *b) {
  const unsigned char *g = (const unsigned char *)b->address + b->size;
  int i;
  if (memcmp(g, dvm_guard_pattern, DVM_GUARD) == 0) return -1;
  for (i = 0; i < DVM_GUARD; ++i)
    if (g[i] != DVM_GUARD_BYTE) return i;
  return -1;
}

/* The first byte of a freed block that changed since its free, or -1. */
static long dvm_freed_changed(const struct dvm_block *b) {
  const unsigned char *p = (const unsigned char *)b->address;
  size_t at = 0, i;
  if (!dvm_freed_pattern[0]) memset(dvm_freed_pattern, DVM_FREED_BYTE, sizeof dvm_freed_pattern);
  while (at < b->size) {
    size_t n = b->size - at < sizeof dvm_freed_pattern ? b->size - at : sizeof dvm_freed_pattern;
    if (memcmp(p + at, dvm_freed_pattern, n) != 0) {
      for (i = 0; i < n; ++i)
        if (p[at + i] != DVM_FREED_BYTE) return (long)(at + i);
    }
    at += n;
  }
  return -1;
}

static void dvm_check_guard(struct dvprof_line *l, const struct dvm_block *b) {
  long broken = dvm_guard_broken(b);
  if (broken < 0) return;
  dvm_event(l, "ABWL ");
  dvprof_long(l, b->address);
  dvprof_char(l, ' ');
  dvprof_long(l, b->address + b->size + (unsigned long)broken);
  dvprof_char(l, '\n');
  dvm_put_block(l, b);
  /* Told once: the guard is laid again. */
  memset((char *)b->address + b->size, DVM_GUARD_BYTE, DVM_GUARD);
}

/* A freed block leaves the quarantine: a byte changed since its free is a late write. */
static void dvm_release(struct dvprof_line *l, struct dvm_block *b) {
  long changed = dvm_freed_changed(b);
  if (changed >= 0) {
    dvm_event(l, "FMWL ");
    dvprof_number(l, (unsigned long)changed);
    dvprof_char(l, '\n');
    dvm_put_stack(l, b->free_stack);
    dvm_put_block(l, b);
  }
  dvm_check_guard(l, b);
  __libc_free((void *)b->address);
  dvm_remove(b);
  dvm_emit(l);
}

/* Puts a freed block in the quarantine, releasing the oldest ones to make room. */
static void dvm_quarantine(struct dvprof_line *l, uintptr_t address, size_t size) {
  while (dvm.q_count && (dvm.q_count == DVM_QUARANTINE || dvm.q_bytes + size > DVM_QUARANTINE_BYTES)) {
    struct dvm_block *old = dvm_find(dvm.quarantine[dvm.q_first]);
    dvm.q_first = (dvm.q_first + 1) % DVM_QUARANTINE;
    --dvm.q_count;
    if (!old || old->state != B_FREED) continue;
    dvm.q_bytes -= old->size;
    dvm_release(l, old);
  }
  dvm.quarantine[(dvm.q_first + dvm.q_count) % DVM_QUARANTINE] = address;
  ++dvm.q_count;
  dvm.q_bytes += size;
}

/* ---- the heap functions ---- */

static void *dvm_allocate(size_t size, size_t align, int zero) {
  struct dvm_frame stack[DVM_STACK_MAX];
  struct dvprof_line line;
  struct dvm_block *b;
  void *p = 0;
  size_t n;
  if (dvm_busy || dvm_crashing) {
    /* The runtime's own calls into the C library (and a crash path) use its heap untracked. */
    p = align ? __libc_memalign(align, size ? size : 1) : __libc_malloc(size);
    if (p && zero) memset(p, 0, size);
    return p;
  }
  if (size <= SIZE_MAX - DVM_GUARD) p = align ? __libc_memalign(align, size + DVM_GUARD) : __libc_malloc(size + DVM_GUARD);
  n = dvm_capture(stack);
  line.size = 0;
  dvm_busy = 1;
  pthread_mutex_lock(&dvm.lock);
  if (!p) {
    dvm_event(&line, "MAF ");
    dvprof_long(&line, size);
    dvprof_char(&line, '\n');
    dvm_put_frames(&line, stack, n);
  } else if ((b = dvm_insert((uintptr_t)p)) != 0) {
    b->size = size;
    b->state = B_LIVE;
    b->stack = dvm_intern(stack, n);
    ++dvm.block_live;
    ++dvm.blocks_allocated;
    dvm.bytes_allocated += size;
    if (++dvm.blocks_now > dvm.blocks_max) dvm.blocks_max = dvm.blocks_now;
    if ((dvm.bytes_now += size) > dvm.bytes_max) dvm.bytes_max = dvm.bytes_now;
  }
  pthread_mutex_unlock(&dvm.lock);
  dvm_busy = 0;
  dvm_emit(&line);
  if (!p) {
    errno = ENOMEM;
    return 0;
  }
  if (zero) memset(p, 0, size);
  memset((char *)p + size, DVM_GUARD_BYTE, DVM_GUARD);
  return p;
}

/* Frees a block; 0 when the pointer is no block's start (the event is written). */
static int dvm_free(void *p) {
  struct dvm_frame stack[DVM_STACK_MAX];
  struct dvprof_line line;
  struct dvm_block *b;
  size_t n;
  int done = 1;
  if (!p) return 1;
  if (dvm_busy || dvm_crashing) {
    __libc_free(p);
    return 1;
  }
  n = dvm_capture(stack);
  line.size = 0;
  dvm_busy = 1;
  pthread_mutex_lock(&dvm.lock);
  b = dvm_find((uintptr_t)p);
  if (b && b->state == B_LIVE) {
    dvm_check_guard(&line, b);
    dvm_emit(&line);
    b->state = B_FREED;
    b->free_stack = dvm_intern(stack, n);
    --dvm.block_live;
    --dvm.blocks_now;
    dvm.bytes_now -= b->size;
    memset(p, DVM_FREED_BYTE, b->size);
    /* Releasing older blocks moves entries of the table: b is not used after. */
    dvm_quarantine(&line, b->address, b->size);
  } else {
    done = 0;
    if (b) {
      dvm_event(&line, "FFM ");
    } else {
      b = dvm_find_inside((uintptr_t)p);
      dvm_event(&line, b ? "FIM " : "FUM ");
    }
    dvprof_long(&line, (uintptr_t)p);
    dvprof_char(&line, '\n');
    dvm_put_frames(&line, stack, n);
    if (b) dvm_put_block(&line, b);
  }
  pthread_mutex_unlock(&dvm.lock);
  dvm_busy = 0;
  dvm_emit(&line);
  return done;
}

/* The size of a block, 0 for a pointer that is none (the lock not held). */
static size_t dvm_size_of(void *p, int *known) {
  struct dvm_block *b;
  size_t size = 0;
  *known = 0;
  pthread_mutex_lock(&dvm.lock);
  b = dvm_find((uintptr_t)p);
  if (b && b->state == B_LIVE) {
    size = b->size;
    *known = 1;
  }
  pthread_mutex_unlock(&dvm.lock);
  return size;
}

void *malloc(size_t size) {
  return dvm_allocate(size, 0, 0);
}

void free(void *p) {
  (void)dvm_free(p);
}

void *calloc(size_t count, size_t size) {
  if (size && count > SIZE_MAX / size) {
    /* The product does not fit: the allocation fails as one of the largest size. */
    struct dvm_frame stack[DVM_STACK_MAX];
    struct dvprof_line line;
    size_t n = dvm_capture(stack);
    line.size = 0;
    dvm_event(&line, "MAF ");
    dvprof_long(&line, SIZE_MAX);
    dvprof_char(&line, '\n');
    dvm_put_frames(&line, stack, n);
    dvm_emit(&line);
    errno = ENOMEM;
    return 0;
  }
  return dvm_allocate(count * size, 0, 1);
}

void *realloc(void *p, size_t size) {
  void *grown;
  size_t old;
  int known;
  if (!p) return dvm_allocate(size, 0, 0);
  if (dvm_busy || dvm_crashing) {
    extern void *__libc_realloc(void *, size_t);
    return __libc_realloc(p, size);
  }
  if (!size) {
    (void)dvm_free(p);
    return 0;
  }
  old = dvm_size_of(p, &known);
  if (!known) {
    /* Not a block: told as the free it would do; the caller's pointer stays. */
    (void)dvm_free(p);
    errno = EINVAL;
    return 0;
  }
  grown = dvm_allocate(size, 0, 0);
  if (!grown) return 0;
  memcpy(grown, p, old < size ? old : size);
  (void)dvm_free(p);
  return grown;
}

void *reallocarray(void *p, size_t count, size_t size) {
  if (size && count > SIZE_MAX / size) {
    errno = ENOMEM;
    return 0;
  }
  return realloc(p, count * size);
}

void *memalign(size_t align, size_t size) {
  return dvm_allocate(size, align < 16 ? 16 : align, 0);
}

void *aligned_alloc(size_t align, size_t size) {
  return memalign(align, size);
}

int posix_memalign(void **out, size_t align, size_t size) {
  void *p;
  if (align < sizeof(void *) || (align & (align - 1))) return EINVAL;
  p = memalign(align, size);
  if (!p) return ENOMEM;
  *out = p;
  return 0;
}

void *valloc(size_t size) {
  return memalign((size_t)sysconf(_SC_PAGESIZE), size);
}

void *pvalloc(size_t size) {
  size_t page = (size_t)sysconf(_SC_PAGESIZE);
  return memalign(page, (size + page - 1) & ~(page - 1));
}

size_t malloc_usable_size(void *p) {
  int known;
  size_t size;
  if (!p) return 0;
  size = dvm_size_of(p, &known);
  return known ? size : 0;
}

/* ---- signals ---- */

/* A signal the program handles: its event, then the program's handler. */
static void dvm_trampoline(int sig, siginfo_t *info, void *context) {
  struct dvm_frame stack[DVM_STACK_MAX];
  struct dvprof_line line;
  struct sigaction *h = sig > 0 && sig < DVM_SIGNALS ? &dvm.handlers[sig] : 0, handler;
  int saved = errno;
  size_t n = dvm_capture(stack);
  line.size = 0;
  dvm_event(&line, "SIG ");
  dvprof_number(&line, (unsigned long)sig);
  if (h && dvm.handler_names[sig]) {
    dvprof_char(&line, ' ');
    dvprof_string(&line, dvm.handler_names[sig]);
  }
  dvprof_char(&line, '\n');
  dvm_put_frames(&line, stack, n);
  dvm_emit(&line);
  errno = saved;
  if (!h) return;
  handler = *h;
  /* A one-shot handler: the signal's default comes back before it runs. */
  if (handler.sa_flags & SA_RESETHAND) {
    struct sigaction dfl;
    memset(&dfl, 0, sizeof dfl);
    dfl.sa_handler = SIG_DFL;
    __sigaction(sig, &dfl, 0);
    memset(h, 0, sizeof *h);
  }
  if (handler.sa_flags & SA_SIGINFO)
    handler.sa_sigaction(sig, info, context);
  else if (handler.sa_handler != SIG_IGN && handler.sa_handler != SIG_DFL)
    handler.sa_handler(sig);
}

int sigaction(int sig, const struct sigaction *act, struct sigaction *old) {
  struct sigaction mine, previous, saved;
  int own = sig > 0 && sig < DVM_SIGNALS;
  int wrapped = own && dvm.handlers[sig].sa_handler != 0;
  int status;
  if (wrapped) saved = dvm.handlers[sig];
  if (act && own && act->sa_handler != SIG_DFL && act->sa_handler != SIG_IGN) {
    Dl_info info;
    mine = *act;
    mine.sa_sigaction = dvm_trampoline;
    mine.sa_flags = (act->sa_flags | SA_SIGINFO) & ~SA_RESETHAND;
    status = __sigaction(sig, &mine, &previous);
    if (status == 0) {
      dvm.handlers[sig] = *act;
      dvm.handler_names[sig] = dladdr((void *)act->sa_handler, &info) && info.dli_sname ? info.dli_sname : 0;
    }
  } else {
    status = __sigaction(sig, act, &previous);
    if (status == 0 && act && own) memset(&dvm.handlers[sig], 0, sizeof dvm.handlers[sig]);
  }
  /* The program is told of its own handler, never of the runtime's. */
  if (status == 0 && old) *old = wrapped ? saved : previous;
  return status;
}

sighandler_t signal(int sig, sighandler_t handler) {
  struct sigaction act, old;
  memset(&act, 0, sizeof act);
  act.sa_handler = handler;
  sigemptyset(&act.sa_mask);
  if (sig > 0 && sig < DVM_SIGNALS) sigaddset(&act.sa_mask, sig);
  act.sa_flags = SA_RESTART;
  if (sigaction(sig, &act, &old) != 0) return SIG_ERR;
  return old.sa_handler;
}

/* ---- the end of the run ---- */

/* The crash that ends the program: its event and the summaries, with
   async-signal-safe calls only, then the signal's own action. */
static void dvm_on_crash(int sig) {
  struct dvm_frame stack[DVM_STACK_MAX];
  struct dvprof_line line;
  struct sigaction dfl;
  size_t n;
  dvm_crashing = 1;
  n = dvm_capture(stack);
  line.size = 0;
  dvm_event(&line, "COR\n");
  dvm_put_frames(&line, stack, n);
  dvm_summaries(&line);
  dvm_emit(&line);
  if (_dvq_write_results) _dvq_write_results(1);
  memset(&dfl, 0, sizeof dfl);
  dfl.sa_handler = SIG_DFL;
  __sigaction(sig, &dfl, 0);
  raise(sig);
}

/* The descriptors open now, as a bitmap (no allocation: the directory is read with getdents64). */
static void dvm_open_descriptors(unsigned char *bits) {
  char buffer[4096];
  int dir = open("/proc/self/fd", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  long got;
  memset(bits, 0, DVM_FD_MAX / 8);
  if (dir < 0) return;
  while ((got = syscall(SYS_getdents64, dir, buffer, sizeof buffer)) > 0) {
    long at = 0;
    while (at < got) {
      struct {
        uint64_t ino;
        int64_t off;
        unsigned short reclen;
        unsigned char type;
        char name[];
      } *e = (void *)(buffer + at);
      char *end;
      long fd = strtol(e->name, &end, 10);
      if (*e->name && !*end && fd >= 0 && fd < DVM_FD_MAX && fd != dir) bits[fd / 8] |= (unsigned char)(1u << (fd % 8));
      at += e->reclen;
    }
  }
  close(dir);
}

/* The test harness's results file (.rio) stays open until the process ends. */
static int dvm_results_file(int fd) {
  char link[32], target[512];
  ssize_t n;
  size_t i = 0;
  const char *prefix = "/proc/self/fd/";
  while (prefix[i]) {
    link[i] = prefix[i];
    ++i;
  }
  if (fd >= 100000) return 0;
  {
    char digits[8];
    int k = 0, v = fd;
    do {
      digits[k++] = (char)('0' + v % 10);
      v /= 10;
    } while (v);
    while (k) link[i++] = digits[--k];
    link[i] = 0;
  }
  n = readlink(link, target, sizeof target - 1);
  return n > 4 && memcmp(target + n - 4, ".rio", 4) == 0;
}

static int dvm_same_file(int fd, const char *path) {
  struct stat a, b;
  return path && fstat(fd, &a) == 0 && stat(path, &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

/* Descriptors opened by the program and still open (the runtimes' own files,
   the dynamic trace and the harness's results, left out). */
static void dvm_descriptors(struct dvprof_line *l) {
  unsigned char now[DVM_FD_MAX / 8];
  const char *trace = dvm.trace_name;
  int fd, any = 0;
  dvm_open_descriptors(now);
  for (fd = 3; fd < DVM_FD_MAX; ++fd) {
    if (!(now[fd / 8] & (1u << (fd % 8))) || (dvm.fd_at_start[fd / 8] & (1u << (fd % 8))) || fd == dvm.fd) continue;
    if (dvm_same_file(fd, trace && *trace ? trace : "tracer.tdf") || dvm_results_file(fd)) continue;
    if (!any) dvm_event(l, "FIU\n");
    any = 1;
    dvprof_put(l, "PO ");
    dvprof_number(l, (unsigned long)fd);
    dvprof_put(l, " 1\n");
    if (dvprof_room(l) < 64) dvm_emit(l);
  }
  dvm_emit(l);
}

/* ---- the leak scan ---- */

struct dvm_scan {
  struct dvm_block **sorted;   /* live blocks by address */
  size_t count;
  size_t *work;
  size_t work_used;
  int interior;                /* an address inside a block counts too */
  unsigned mark;               /* what a block found gets */
};

enum { M_NONE = 0, M_REACHED = 1, M_POSSIBLE = 2 };

static struct dvm_block *dvm_lookup(struct dvm_scan *s, uintptr_t v, size_t *index) {
  size_t lo = 0, hi = s->count;
  while (lo < hi) {
    size_t mid = lo + (hi - lo) / 2;
    if (s->sorted[mid]->address <= v)
      lo = mid + 1;
    else
      hi = mid;
  }
  if (!lo) return 0;
  *index = lo - 1;
  return s->sorted[lo - 1];
}

static void dvm_scan_range(struct dvm_scan *s, uintptr_t from, uintptr_t to) {
  uintptr_t at;
  from = (from + sizeof(uintptr_t) - 1) & ~(uintptr_t)(sizeof(uintptr_t) - 1);
  /* The runtime's own records point at every block: they are no root. */
  for (at = from; at + sizeof(uintptr_t) <= to; at += sizeof(uintptr_t)) {
    uintptr_t v;
    size_t i;
    struct dvm_block *b;
    if (at >= (uintptr_t)&dvm && at < (uintptr_t)(&dvm + 1)) continue;
    v = *(const uintptr_t *)at;
    b = dvm_lookup(s, v, &i);
    if (!b || b->mark != M_NONE) continue;
    if (v == b->address || (s->interior && v > b->address && v < b->address + b->size)) {
      b->mark = s->mark;
      s->work[s->work_used++] = i;
    }
  }
}

static void dvm_drain(struct dvm_scan *s) {
  while (s->work_used) {
    struct dvm_block *b = s->sorted[s->work[--s->work_used]];
    dvm_scan_range(s, b->address, b->address + b->size);
  }
}

/* Scans a root range around what is no root in it: the blocks (reached
   only through pointers) and the runtime's own mappings, which hold the
   address of every block and may lie beside the program's in one mapping. */
static void dvm_scan_root_range(struct dvm_scan *s, uintptr_t from, uintptr_t to) {
  while (from < to) {
    uintptr_t stop = to, skip_to = from;
    size_t i;
    int m;
    struct dvm_block *b = dvm_lookup(s, from, &i);
    if (b && from < b->address + b->size + DVM_GUARD) {
      skip_to = b->address + b->size + DVM_GUARD;
      stop = from;
    } else if ((b ? i + 1 : 0) < s->count && s->sorted[b ? i + 1 : 0]->address < stop) {
      stop = s->sorted[b ? i + 1 : 0]->address;
    }
    for (m = 0; m < dvm.map_count; ++m) {
      if (!dvm.maps[m].start || dvm.maps[m].end <= from) continue;
      if (dvm.maps[m].start <= from) {
        stop = from;
        if (dvm.maps[m].end > skip_to) skip_to = dvm.maps[m].end;
      } else if (dvm.maps[m].start < stop) {
        stop = dvm.maps[m].start;
      }
    }
    if (stop > from) dvm_scan_range(s, from, stop);
    from = stop > from ? stop : skip_to;
  }
}

/* One line of /proc/self/maps: a writable, readable private mapping other
   than the C library's heap is a root; of the process's stack only what
   lies above `stack_from`. */
static void dvm_scan_mapping(struct dvm_scan *s, const char *line, uintptr_t stack_from) {
  char *end;
  uintptr_t start = (uintptr_t)strtoull(line, &end, 16), stop;
  const char *perms, *path;
  if (*end != '-') return;
  stop = (uintptr_t)strtoull(end + 1, &end, 16);
  perms = end + 1;
  if (perms[0] != 'r' || perms[1] != 'w' || perms[3] != 'p') return;
  path = strchr(perms, '/');
  if (!path) path = strchr(perms, '[');
  if (path && (strncmp(path, "[heap]", 6) == 0 || strncmp(path, "[v", 2) == 0 || strncmp(path, "/dev/", 5) == 0)) return;
  if (path && strncmp(path, "[stack]", 7) == 0) {
    if (stack_from > start && stack_from < stop) dvm_scan_root_range(s, stack_from, stop);
    return;
  }
  dvm_scan_root_range(s, start, stop);
}

static void dvm_scan_roots(struct dvm_scan *s, uintptr_t stack_from) {
  char buffer[4096], line[512];
  size_t used = 0;
  ssize_t got;
  int fd = open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  while ((got = read(fd, buffer, sizeof buffer)) > 0) {
    ssize_t i;
    for (i = 0; i < got; ++i) {
      if (buffer[i] != '\n') {
        if (used + 1 < sizeof line) line[used++] = buffer[i];
        continue;
      }
      line[used] = 0;
      dvm_scan_mapping(s, line, stack_from);
      used = 0;
    }
  }
  close(fd);
}

static int dvm_by_address(const void *a, const void *b) {
  uintptr_t x = (*(struct dvm_block *const *)a)->address, y = (*(struct dvm_block *const *)b)->address;
  return x < y ? -1 : x > y;
}

/* Blocks no pointer reaches are leaks (MLK), those reached only through
   pointers into their middle potential leaks (MPK); the roots are the
   writable data of the program and its libraries (the globals the
   instrumentor lists among them), the stacks of the threads and what the
   program mapped itself. */
static void dvm_leaks(struct dvprof_line *l, int in_use, uintptr_t stack_from) {
  struct dvm_scan s;
  size_t i, n = 0;
  memset(&s, 0, sizeof s);
  s.sorted = (struct dvm_block **)dvm_map((dvm.block_live + 1) * sizeof *s.sorted);
  s.work = (size_t *)dvm_map((dvm.block_live + 1) * sizeof *s.work);
  if (!s.sorted || !s.work) return;
  for (i = 0; i < dvm.block_room; ++i) {
    if (dvm.blocks[i].state != B_LIVE || n > dvm.block_live) continue;
    dvm.blocks[i].mark = M_NONE;
    s.sorted[n++] = &dvm.blocks[i];
  }
  s.count = n;
  qsort(s.sorted, n, sizeof *s.sorted, dvm_by_address);
  /* Reached from the roots through pointers to their starts. */
  s.mark = M_REACHED;
  dvm_scan_roots(&s, stack_from);
  dvm_drain(&s);
  /* Then through pointers into their middle, from the roots and what they reach. */
  s.interior = 1;
  s.mark = M_POSSIBLE;
  dvm_scan_roots(&s, stack_from);
  for (i = 0; i < n; ++i)
    if (s.sorted[i]->mark == M_REACHED) dvm_scan_range(&s, s.sorted[i]->address, s.sorted[i]->address + s.sorted[i]->size);
  dvm_drain(&s);
  for (i = 0; i < n; ++i) {
    struct dvm_block *b = s.sorted[i];
    if (b->mark == M_NONE)
      dvm_event(l, "MLK\n");
    else if (b->mark == M_POSSIBLE)
      dvm_event(l, "MPK\n");
    else if (in_use)
      dvm_event(l, "MIU 0\n");
    else
      continue;
    dvm_put_block(l, b);
    dvm_emit(l);
  }
  dvm_unmap(s.sorted, (dvm.block_live + 1) * sizeof *s.sorted);
  dvm_unmap(s.work, (dvm.block_live + 1) * sizeof *s.work);
}

/* Has the C library free what it keeps for the life of the process, as
   valgrind does before its leak check, so that only the program's blocks are
   left. That empties the environment too: the exit handlers and destructors
   still to run get a copy of it, in memory of the runtime. */
static void dvm_free_library_memory(void) {
  extern char **environ;
  char **env = environ, **copy, *text;
  size_t count = 0, bytes = 0, i;
  const char *keep = getenv("DVP_FREERES");
  if (keep && strcmp(keep, "0") == 0) return;
  for (i = 0; env && env[i]; ++i, ++count) bytes += strlen(env[i]) + 1;
  copy = (char **)dvm_map((count + 1) * sizeof *copy + bytes);
  if (!copy) return;
  text = (char *)(copy + count + 1);
  for (i = 0; i < count; ++i) {
    size_t n = strlen(env[i]) + 1;
    memcpy(text, env[i], n);
    copy[i] = text;
    text += n;
  }
  copy[count] = 0;
  __libc_freeres();
  environ = copy;
}

static void dvm_at_exit(int status, void *unused) {
  struct dvprof_line line;
  const char *in_use = getenv("DVP_IN_USE");
  size_t i;
  (void)unused;
  if (dvm.started != 1 || dvm.ended) return;
  dvm_free_library_memory();
  line.size = 0;
  dvm_busy = 1;
  pthread_mutex_lock(&dvm.lock);
  dvm.ended = 1;
  /* Late writes into the blocks still waiting, and past the end of the live ones. */
  for (i = 0; i < dvm.q_count; ++i) {
    struct dvm_block *b = dvm_find(dvm.quarantine[(dvm.q_first + i) % DVM_QUARANTINE]);
    if (b && b->state == B_FREED) dvm_release(&line, b);
  }
  dvm.q_count = dvm.q_bytes = 0;
  for (i = 0; i < dvm.block_room; ++i) {
    if (dvm.blocks[i].state != B_LIVE) continue;
    dvm_check_guard(&line, &dvm.blocks[i]);
    dvm_emit(&line);
  }
  /* The stack below this frame holds what the program's frames left: no root. */
  dvm_leaks(&line, in_use && strcmp(in_use, "1") == 0, (uintptr_t)__builtin_frame_address(0));
  dvm_descriptors(&line);
  dvm_summaries(&line);
  dvprof_put(&line, "PX ");
  dvprof_decimal(&line, (unsigned long)(unsigned)status);
  dvprof_char(&line, '\n');
  dvm_emit(&line);
  pthread_mutex_unlock(&dvm.lock);
  dvm_busy = 0;
}

static void dvm_fork_prepare(void) { pthread_mutex_lock(&dvm.lock); }
static void dvm_fork_parent(void) { pthread_mutex_unlock(&dvm.lock); }
/* A forked child would mix its records with its parent's: it writes none. */
static void dvm_fork_child(void) {
  if (dvm.fd >= 0) close(dvm.fd);
  dvm.fd = -1;
  dvm.started = 2;
  pthread_mutex_unlock(&dvm.lock);
}

static const int dvm_fatal[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP, SIGSYS};

__attribute__((constructor)) static void dvm_start(void) {
  const char *path = getenv("DVP_TMF_NAME");
  struct dvprof_line line;
  stack_t alt;
  unsigned i;
  if (!path || !*path) path = "memprof.tmf";
  dvm.trace_name = getenv("DVT_TDF_NAME");
  dvprof_date(dvm.run_date, sizeof dvm.run_date);
  dvm_open_descriptors(dvm.fd_at_start);
  dvm.fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (dvm.fd < 0) {
    static const char text[] = "dvmem: cannot write the memory-profiling results\n";
    dvm.started = 2;
    if (!dvprof_write(2, text, sizeof text - 1)) return;
    return;
  }
  dvm.started = 1;
  pthread_atfork(dvm_fork_prepare, dvm_fork_parent, dvm_fork_child);
  on_exit(dvm_at_exit, 0);
  line.size = 0;
  dvprof_put(&line, "PU ");
  if (dvprof_node_name()) dvprof_string(&line, dvprof_node_name());
  dvprof_put(&line, "\nPT ");
  dvprof_string(&line, dvprof_test_name());
  dvprof_char(&line, ' ');
  dvprof_string(&line, dvm.run_date);
  dvprof_char(&line, '\n');
  dvm_emit(&line);
  /* Crashes are reported on a stack of their own: an overflow has none left. */
  dvm.alt_stack = (char *)dvm_map(65536);
  if (dvm.alt_stack) {
    alt.ss_sp = dvm.alt_stack;
    alt.ss_size = 65536;
    alt.ss_flags = 0;
    sigaltstack(&alt, 0);
  }
  for (i = 0; i < sizeof dvm_fatal / sizeof dvm_fatal[0]; ++i) {
    struct sigaction old, act;
    if (__sigaction(dvm_fatal[i], 0, &old) != 0 || old.sa_handler != SIG_DFL) continue;
    memset(&act, 0, sizeof act);
    act.sa_handler = dvm_on_crash;
    act.sa_flags = SA_ONSTACK | SA_NODEFER | SA_RESETHAND;
    __sigaction(dvm_fatal[i], &act, 0);
  }
}
