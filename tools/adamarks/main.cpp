// adamarks [Options] <file.ada> <file.ada>...
#include "tools/adakit/adakit.h"
#include "tools/adamarks/marks.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  ac_start(app);
  return marks_run(argc, argv);
}
