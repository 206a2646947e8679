/* Threads keep a shadow stack each: recursive calls in four threads at once. */
#include <pthread.h>
#include <stdio.h>

static long fib(int n) {
  if (n < 2) return n;
  return fib(n - 1) + fib(n - 2);
}

static void *worker(void *arg) {
  long *result = arg;
  *result = fib((int)*result);
  return NULL;
}

int main(void) {
  pthread_t threads[4];
  long results[4] = {15, 16, 17, 18};
  int i;
  for (i = 0; i < 4; i++) pthread_create(&threads[i], NULL, worker, &results[i]);
  for (i = 0; i < 4; i++) pthread_join(threads[i], NULL);
  for (i = 0; i < 4; i++) printf("%ld\n", results[i]);
  return 0;
}
