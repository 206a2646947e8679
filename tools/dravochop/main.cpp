// dravochop [options] <file> [..<file>] [<dir>]
#include "tools/adakit/adakit.h"
#include "tools/dravochop/chop.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  ac_start(app);
  return chop_run(argc, argv);
}
