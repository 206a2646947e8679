/* A stepping clock for the testers of the sample system test: every
   reading of the monotonic clock moves it 5 microseconds on and a sleep
   moves it by its length at once, so a tester's times depend only on what
   it does and the merged result description can be compared as a whole.
   Linked with -Wl,--wrap=clock_gettime,--wrap=nanosleep. */
#include <time.h>

int __real_clock_gettime(clockid_t id, struct timespec *t);

static unsigned long long stepped_ns = 1000000000ULL;

int __wrap_clock_gettime(clockid_t id, struct timespec *t)
{
  if (id != CLOCK_MONOTONIC)
    return __real_clock_gettime(id, t);
  stepped_ns += 5000ULL;
  t->tv_sec = (time_t)(stepped_ns / 1000000000ULL);
  t->tv_nsec = (long)(stepped_ns % 1000000000ULL);
  return 0;
}

int __wrap_nanosleep(const struct timespec *want, struct timespec *left)
{
  stepped_ns += (unsigned long long)want->tv_sec * 1000000000ULL + (unsigned long long)want->tv_nsec;
  if (left) {
    left->tv_sec = 0;
    left->tv_nsec = 0;
  }
  return 0;
}
