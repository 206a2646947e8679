// Studio windows and viewer windows.
#include "project/qdstudiowindow.h"

QDStudioWindow::QDStudioWindow(QWidget* parent, const char* name, Qt::WindowFlags flags) : QMainWindow(parent, flags) {
  if (name) setObjectName(QString::fromLatin1(name));
}

void QDStViewerWindow::setFiles(QStringList* files, QStringList*, ViewerMode mode) {
  m_files = files ? *files : QStringList();
  m_mode = mode;
}

void QDStViewerWindow::setFile(const QString& file) {
  QStringList files{file};
  setFiles(&files, nullptr, 0);
}
