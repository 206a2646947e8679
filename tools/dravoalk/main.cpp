// dravoalk [options] <link-file-name> <directory> {<directory>}
#include "tools/adakit/adakit.h"
#include "tools/dravoalk/alk.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  ac_start(app);
  return alk_run(argc, argv);
}
