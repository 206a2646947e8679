// Development program: each decimal number read on standard input written in
// trace notation, one a line (the tests compare it with a Perl implementation).
#include "modelcolor.h"

#include <cstdio>

int main() {
  unsigned long value = 0;
  while (std::scanf("%lu", &value) == 1) std::printf("%s\n", mc_trace_number(uint32_t(value)).constData());
  return 0;
}
