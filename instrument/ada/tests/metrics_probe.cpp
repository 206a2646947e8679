// adametrics-probe [-ada83] FILE...: prints the counts of each file:
// "FILE code comment mixed empty total n1 n2 N1 N2".
#include "instrument/ada/metrics.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  bool ada83 = false;
  int status = 0;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "-ada83")) {
      ada83 = true;
      continue;
    }
    MetricsCounts m;
    if (!metrics_count_file(argv[i], ada83, &m)) {
      std::fprintf(stderr, "%s: cannot be read\n", argv[i]);
      status = 1;
      continue;
    }
    std::printf("%s %d %d %d %d %d %d %d %d %d\n", argv[i], m.code, m.comment, m.mixed, m.empty, m.total, m.n1, m.n2,
                m.N1, m.N2);
  }
  return status;
}
