// modelcolor <FDC dir> <tracesFile> <Color file out> [DefaultColorsFile]
// [-r reviewedfile] [-m modifiedFile]: the colour file of a model's elements.
#include "covprogress.h"
#include "modelcolor.h"

#include <QCoreApplication>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  cov_install_translation(app, QStringLiteral("rorarorivezo_"));
  QStringList args;
  for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
  return mc_run(args);
}
