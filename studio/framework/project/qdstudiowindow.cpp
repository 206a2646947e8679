// Studio windows and viewer windows.
#include "project/qdstudiowindow.h"

#include "project/qdsttrace.h"
#include "toolkit/qdfilesurvey.h"

#include <QMdiArea>
#include <QMdiSubWindow>

QDStudioWindow::QDStudioWindow(QWidget* parent, const char* name, Qt::WindowFlags flags) : QMainWindow(parent, flags) {
  if (name) setObjectName(QString::fromLatin1(name));
}

namespace {

// The workspace a window lives in: its parent, or the area of its sub-window.
QMdiArea* workspaceOf(const QWidget* widget) {
  for (QWidget* w = widget ? widget->parentWidget() : nullptr; w; w = w->parentWidget())
    if (auto* area = qobject_cast<QMdiArea*>(w)) return area;
  return nullptr;
}

}  // namespace

QDStViewerWindow::QDStViewerWindow(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : QDStudioWindow(parent, name, flags) {
  auto* workspace = qobject_cast<QMdiArea*>(parent);
  if (!workspace) {
    setGeometry(0, 0, 300, 400);
    return;
  }
  int x = 2, y = 2;
  if (QMdiSubWindow* active = workspace->activeSubWindow()) {
    const QRect r = active->geometry();
    qCWarning(lcModelTrace, "x=%d, y=%d, w=%d, h=%d", r.x(), r.y(), r.width(), r.height());
    x = r.x() + 25;
    y = r.y() + 25;
  }
  const int W = workspace->width(), H = workspace->height();
  const int width = qMin(W, x + int(0.7 * W));
  const int height = qMin(H, y + int(0.7 * H));
  setGeometry(x, y, width, height);
}

QDStViewerWindow::~QDStViewerWindow() {
  stopSurvey();
  qDeleteAll(m_surveys);
}

void QDStViewerWindow::setFiles(QStringList* files, QStringList* second, ViewerMode mode) {
  m_files = files ? *files : QStringList();
  m_mode = mode;
  if (!m_autoReload) return;
  QStringList watched;
  for (const QStringList* list : {files, second})
    if (list)
      for (const QString& f : *list)
        if (!watched.contains(f)) watched.append(f);
  if (m_listSurvey) setFileToSurvey(watched);
}

void QDStViewerWindow::setFile(const QString& file) {
  QStringList files{file};
  setFiles(&files, nullptr, 0);
}

void QDStViewerWindow::setFileToSurvey(const QStringList& files) {
  stopSurvey();
  qDeleteAll(m_surveys);
  m_surveys.clear();
  for (const QString& file : files) {
    auto* survey = new QDFileSurvey(file, 1000, true);
    connect(survey, &QDFileSurvey::fileModified, this, &QDStViewerWindow::fileModified);
    connect(survey, &QDFileSurvey::fileDisappear, this, &QDStViewerWindow::fileModified);
    connect(survey, &QDFileSurvey::fileAppear, this, &QDStViewerWindow::fileModified);
    m_surveys.append(survey);
  }
  startSurvey();
}

QStringList QDStViewerWindow::surveyedFiles() const {
  QStringList files;
  for (const QDFileSurvey* survey : m_surveys) files.append(survey->fileName());
  return files;
}

void QDStViewerWindow::startSurvey() {
  for (QDFileSurvey* survey : m_surveys) survey->start();
}

void QDStViewerWindow::stopSurvey() {
  for (QDFileSurvey* survey : m_surveys) survey->stop();
}

void QDStViewerWindow::setListSurveyEnabled(bool on) {
  if (on == m_listSurvey) return;
  m_listSurvey = on;
  if (on)
    startSurvey();
  else
    stopSurvey();
}

void QDStViewerWindow::fileModified() {
  auto* survey = qobject_cast<QDFileSurvey*>(sender());
  reloadRequest(survey ? survey->fileName() : QString());
}

void QDStViewerWindow::reloadRequest(const QString& file) {
  qCWarning(lcModelTrace, " QDStViewerWindow::reloadRequest");
  if (m_reloading) return;
  if (!isActivated()) {
    qCWarning(lcModelTrace, " QDStViewerWindow::reloadRequest MayNeedReload = true");
    m_mayNeedReload = true;
    return;
  }
  stopSurvey();
  emit reloadFile(file);
  // Changes handled now are not reported again.
  for (QDFileSurvey* survey : m_surveys) survey->restart(true);
}

void QDStViewerWindow::activated() {
  QDStudioWindow::activated();
  if (QWidget* central = centralWidget()) {
    central->show();
    central->setFocus();
  }
  qCWarning(lcModelTrace, " QDStViewerWindow::activated MayNeedReload = %d", int(m_mayNeedReload));
  if (m_autoReload && m_mayNeedReload) {
    reloadRequest(QString());
    m_mayNeedReload = false;
  }
}

void QDStViewerWindow::setFocus() {
  QWidget::setFocus();
  emit stateChanged();
}

QSize QDStViewerWindow::sizeHint() const {
  if (QMdiArea* workspace = workspaceOf(this))
    return QSize(int(0.7 * workspace->width()), int(0.7 * workspace->height()));
  return QSize(400, 300);
}
