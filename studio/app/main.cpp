// The studio program: chooses the platform for batch runs, builds the
// application object, starts it up and runs the event loop.
#include "qdstcommandline.h"
#include "qdstudio.h"

#include <QtGlobal>

namespace {
void discardMessages(QtMsgType, const QMessageLogContext&, const QString&) {}
}  // namespace

int main(int argc, char** argv) {
  // A batch run needs no display and shows no window.
  // A batch run needs no display and shows no window; without any display
  // the studio still answers (the usage, the errors) on standard error.
  const bool noDisplay = qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
                         qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
  if (QDStCommandLine::hasBatchOption(argc, argv) || noDisplay) qputenv("QT_QPA_PLATFORM", "offscreen");
  QDStudio studio(argc, argv);
  // The studio's own traces are for its developers only.
  if (qEnvironmentVariableIsEmpty("KOLVANE_STUDIO_TRACE")) qInstallMessageHandler(discardMessages);
  const int status = studio.startUp();
  if (status >= 0) return status;
  return studio.exec();
}
