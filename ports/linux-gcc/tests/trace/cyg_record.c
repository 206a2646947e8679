/* gcc's own record of a program's calls: with -finstrument-functions every
   function entered and left calls these hooks, which write one line each,
   "E <thread> <address>" or "X <thread> <address>", to the file named by
   CYG_RECORD (default cyg.record). Compiled without the option, linked into
   the traced program beside the port's runtime, so one run leaves both
   records (compare-trace.pl puts them side by side). */
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/syscall.h>
#include <unistd.h>

static FILE *cyg_out;
static pthread_mutex_t cyg_lock = PTHREAD_MUTEX_INITIALIZER;

__attribute__((no_instrument_function)) static void cyg_put(char kind, void *fn) {
  pthread_mutex_lock(&cyg_lock);
  if (!cyg_out) {
    const char *path = getenv("CYG_RECORD");
    cyg_out = fopen(path && *path ? path : "cyg.record", "w");
  }
  if (cyg_out) fprintf(cyg_out, "%c %ld %p\n", kind, (long)syscall(SYS_gettid), fn);
  pthread_mutex_unlock(&cyg_lock);
}

__attribute__((no_instrument_function)) void __cyg_profile_func_enter(void *fn, void *site) {
  (void)site;
  cyg_put('E', fn);
}

__attribute__((no_instrument_function)) void __cyg_profile_func_exit(void *fn, void *site) {
  (void)site;
  cyg_put('X', fn);
}
