// Development probe of the layout scan of the annotated structure: prints,
// for each source file, its line classes and Halstead base counts, and with
// -spans the comment and directive spans and the conditional regions.
//
//   cc1-halstead [-spans] FILE...
//   FILE: lines=N code=N mixed=N comment=N blank=N comments=N hals=N,N,N,N
#include "instrument/c/halstead.h"
#include "instrument/c/messages.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  msg_set_program(QStringLiteral("Kolvane"), QStringLiteral("cc1-halstead"), "CCOV");
  bool spans = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "-spans") == 0) {
      spans = true;
      continue;
    }
    HalsteadCounts c;
    span_list comments;
    ifdef_region_list regions;
    halstead_compute(argv[i], &c, &comments, &regions);
    std::printf("%s: lines=%u code=%u mixed=%u comment=%u blank=%u comments=%u hals=%u,%u,%u,%u\n", argv[i], c.lines,
                c.code_lines, c.mixed_lines, c.comment_lines, c.blank_lines, c.comments, c.distinct_operators,
                c.distinct_operands, c.total_operators, c.total_operands);
    if (!spans) continue;
    for (const span& s : comments) std::printf("  span %ld %ld\n", s.begin, s.end);
    for (const ifdef_region& r : regions) std::printf("  region %u %u\n", r.first_line, r.last_line);
  }
  return 0;
}
