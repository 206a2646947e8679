// What the widget library installs in the core library when it is loaded:
// the application clipboard as the source of $$CLIPBOARD.
#include "toolkit/qdanalysemacro.h"

#include <QClipboard>
#include <QGuiApplication>

namespace {

const bool g_clipboardInstalled = [] {
  QDStAnalyseMacro::setClipboardReader([]() -> QString {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return QString();
    QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard ? clipboard->text() : QString();
  });
  return true;
}();

}  // namespace
