// The base of the source editors' windows: it watches the edited files and
// asks for a reload when one changes, at once while the window is active,
// else when it is next activated.
#pragma once

#include "project/qdstudiowindow.h"
#include "toolkit/qdfilesurvey.h"

#include <memory>
#include <vector>


class QDStEditorWindow : public QDStudioWindow {
  Q_OBJECT
public:
  using QDStudioWindow::QDStudioWindow;
  ~QDStEditorWindow() override;

  bool isAutoReload() const { return m_autoReload; }
  bool isReloading() const { return m_reloading; }
  bool listSurveyEnabled() const { return m_surveyEnabled; }
  // Starts (true) or stops (false) the surveys; nothing when unchanged.
  void setListSurveyEnabled(bool on);
  // Watches these files (once a second each), in place of those watched before.
  void setFileToSurvey(const QStringList& files);
  void startSurvey();
  void stopSurvey();
  // The files watched, in order.
  QStringList surveyedFiles() const;
  // Left to the workspace.
  QSize sizeHint() const override { return QSize(-1, -1); }

signals:
  // The file changed and the window should read it again (null: any of its files).
  void reloadFile(const QString& file);

public slots:
  void activated() override;
  void setAutoReload(bool on) { m_autoReload = on; }
  void reload() override {}
  void reset() override {}

protected:
  bool canReload() override { return false; }
  bool m_reloading = false;

private slots:
  void reloadRequest(const QString& file);

private:
  std::vector<std::unique_ptr<QDFileSurvey>> m_surveys;
  bool m_autoReload = true;
  bool m_mayNeedReload = false;
  bool m_surveyEnabled = true;
};
