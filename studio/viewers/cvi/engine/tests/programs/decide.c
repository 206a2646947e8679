// A compound decision for the modified- and multiple-condition counts of the engine.
#include <stdlib.h>
static int decide(int a, int b, int c) {
  if ((a && b) || c)
    return 1;
  return 0;
}
int main(int argc, char** argv) {
  int n = 0;
  for (int i = 1; i + 2 < argc; i += 3) n += decide(atoi(argv[i]), atoi(argv[i + 1]), atoi(argv[i + 2]));
  return n > 100;
}
