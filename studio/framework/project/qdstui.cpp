// The headless answers of the model's user interaction.
#include "project/qdstui.h"

#include <QtGlobal>

namespace {
QDStUserInterface* g_installed = nullptr;
}  // namespace

QDStUserInterface::~QDStUserInterface() {
  if (g_installed == this) g_installed = nullptr;
}

QDStUserInterface* QDStUserInterface::current() {
  static QDStUserInterface headless;
  return g_installed ? g_installed : &headless;
}

void QDStUserInterface::install(QDStUserInterface* ui) { g_installed = ui; }

QString QDStUserInterface::clipboardText() { return m_clipboard; }
void QDStUserInterface::setClipboardText(const QString& text) { m_clipboard = text; }

void QDStUserInterface::message(MessageKind kind, const QString& caption, const QString& text, bool) {
  const char* word = kind == Critical ? "Error" : kind == Warning ? "Warning" : "Info";
  const QString line = QString::fromLatin1(word) + u':' + (caption.isEmpty() ? text : caption + u':' + text);
  headlessMessages.append(line);
  qWarning("%s", qPrintable(line));
}

QDStUserInterface::Answer QDStUserInterface::question(const QString&, const QString&) { return Yes; }
QString QDStUserInterface::askText(const QString&, const QString&) { return QString(); }
QStringList QDStUserInterface::askOpenFileNames(const QString&, const QString&, const QStringList&) { return {}; }
QString QDStUserInterface::askSaveFileName(const QString&, const QString&, const QStringList&) { return QString(); }
QStringList QDStUserInterface::askChecked(const QString&, const QString&, const QStringList&) { return {}; }
void QDStUserInterface::beginProgress(const QString&, const QString&, int) {}
bool QDStUserInterface::stepProgress(const QString&) { return true; }
void QDStUserInterface::endProgress() {}
void QDStUserInterface::setWaitCursor(bool) {}
QMenu* QDStUserInterface::popupMenu(QDStData*, QWidget*) { return nullptr; }
QMenu* QDStUserInterface::addChildPopupMenu(QDStData*, QWidget*) { return nullptr; }
QMenu* QDStUserInterface::addNextPopupMenu(QDStData*, QWidget*) { return nullptr; }
QMenu* QDStUserInterface::viewPopupMenu(QDStData*, QWidget*) { return nullptr; }
void QDStUserInterface::localActionMenuItems(QDStData*, QMenu*) {}
QObject* QDStUserInterface::showViewer(QObject*, QDStViewerPlugin*, const QString&, QStringList&, const nodeData&) {
  return nullptr;
}

int QDStUserInterface::choose(const QString& caption, const QString& text, const QStringList& buttons,
                              int defaultButton, int) {
  headlessMessages.append(QStringLiteral("Info:") + caption + u':' + text + u':' + buttons.value(defaultButton));
  return defaultButton;
}

QObject* QDStUserInterface::createViewerWindow(QDStViewerPlugin*, QStringList&, bool) { return nullptr; }
void QDStUserInterface::setViewerFiles(QObject*, const QStringList&, const QStringList*, int) {}
void QDStUserInterface::setViewerNode(QObject*, const nodeData&) {}
void QDStUserInterface::setViewerMode(QObject*, int) {}
void QDStUserInterface::setViewerChannel(QObject*, int) {}
void QDStUserInterface::addViewerWindow(QObject*) {}
void QDStUserInterface::focusViewerWindow(QObject*) {}
bool QDStUserInterface::editTestSelection(QDStData*, QDRes*) { return false; }
bool QDStUserInterface::editVirtualTesters(QDStData*, QDRes*, const QStringList&) { return false; }
void QDStUserInterface::editDeployment(QDStData*, QDRes*, const QList<QDStData*>&) {}
