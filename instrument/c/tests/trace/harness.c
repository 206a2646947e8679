/* The main function of a generated test harness: the testing tool's call
   place is where memory profiling starts. */
#include <stdio.h>
#include <stdlib.h>

static int *kept;

static void test_one(void) {
  static int *cache;
  if (!cache) cache = malloc(4 * sizeof *cache);
  cache[0] = 1;
  kept = cache;
}

int main(void) {
  int status = 0;
#pragma dravo testing_tool_call_place
  test_one();
  printf("%d\n", kept[0]);
  free(kept);
  return status;
}
