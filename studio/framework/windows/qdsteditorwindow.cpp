// Editor windows and the surveys of their files.
#include "windows/qdsteditorwindow.h"

#include "toolkit/qdfilesurvey.h"

namespace {
// One reload at a time across all editor windows: a reload must not start another.
bool g_reloadInProgress = false;
}  // namespace

QDStEditorWindow::~QDStEditorWindow() { stopSurvey(); }

void QDStEditorWindow::setFileToSurvey(const QStringList& files) {
  stopSurvey();
  m_surveys.clear();
  for (const QString& file : files) {
    auto survey = std::make_unique<QDFileSurvey>(file, 1000, false);
    connect(survey.get(), &QDFileSurvey::modified, this, &QDStEditorWindow::reloadRequest);
    m_surveys.push_back(std::move(survey));
  }
  startSurvey();
}

QStringList QDStEditorWindow::surveyedFiles() const {
  QStringList files;
  for (const auto& survey : m_surveys) files.append(survey->fileName());
  return files;
}

void QDStEditorWindow::startSurvey() {
  for (const auto& survey : m_surveys) survey->start();
}

void QDStEditorWindow::stopSurvey() {
  for (const auto& survey : m_surveys) survey->stop();
}

void QDStEditorWindow::setListSurveyEnabled(bool on) {
  if (on == m_surveyEnabled) return;
  m_surveyEnabled = on;
  if (on)
    startSurvey();
  else
    stopSurvey();
}

void QDStEditorWindow::reloadRequest(const QString& file) {
  if (g_reloadInProgress || m_reloading) return;
  if (!isActivated()) {
    m_mayNeedReload = true;
    return;
  }
  g_reloadInProgress = true;
  emit reloadFile(file);
  g_reloadInProgress = false;
}

void QDStEditorWindow::activated() {
  QDStudioWindow::activated();
  if (m_autoReload && m_mayNeedReload) {
    reloadRequest(QString());
    m_mayNeedReload = false;
  }
}
