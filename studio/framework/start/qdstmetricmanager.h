// The computation of static metrics: the port's "Metrics.pl" run once per
// source file, one after the other, and the metrics files each run lists
// under the key "MET" in its log.
#pragma once

#include "project/qdstnode.h"

#include <QMap>
#include <QPointer>
#include <QString>
#include <QStringList>

class QTimer;

class QDStMetricManager : public QDStNode {
  Q_OBJECT
public:
  // A manager with no files for the node whose environment the script receives.
  explicit QDStMetricManager(QDStNode* node);
  // A manager for the files (project file keys).
  QDStMetricManager(const QStringList& files, QDStNode* node, bool cancelEnabled = false, bool autoDelete = false);
  // Stops a running computation.
  ~QDStMetricManager() override;

  // Ignored while a computation runs.
  void setFileList(const QStringList& files);
  void setCancelEnabled(bool on);
  void setAutoDeleteEnabled(bool on);
  QStringList fileList() const { return m_files; }
  // The cancel-enabled flag (a progress box with "Abort" is shown).
  bool canceled() const { return m_cancelEnabled; }
  bool autoDelete() const { return m_autoDelete; }
  bool wasCanceled() const { return m_wasCanceled; }
  bool inProgress() const { return m_inProgress; }
  // False once a file failed, a run was stopped or an environment could not be written.
  bool state() const { return m_state; }
  void setState(bool on) { m_state = on; }
  // For each measured file, the absolute paths of its metrics files.
  QMap<QString, QStringList> metricFilesMap() const { return m_metricFiles; }

  // The script the manager runs (from the scripts directory when relative).
  static QString scriptName() { return QStringLiteral("Metrics.pl"); }

  QMenu* popupMenu(QWidget*) override { return nullptr; }
  QMenu* addChildPopupMenu(QWidget*) override { return nullptr; }
  QMenu* addNextPopupMenu(QWidget*) override { return nullptr; }
  QMenu* viewPopupMenu(QWidget*) override { return nullptr; }
  void localActionMenuItems(QMenu*) override {}
  QStringList vcsItems() override { return QStringList(); }

signals:
  void computeMetricStarted();
  void computeMetricFinished();

public slots:
  // Measures every file of the list; nothing while running, without node or files.
  void start();
  // Kills the running script and skips the remaining files (also on "Abort").
  void stop() override;

private slots:
  void nextFileToCompute();

private:
  void executeNextFile();
  void terminate();

  bool m_autoDelete = false;
  bool m_cancelEnabled = false;
  bool m_wasCanceled = false;
  bool m_inProgress = false;
  QStringList m_files;
  int m_current = 0;  // index into m_files; m_files.size() when none
  bool m_progressShown = false;
  QTimer* m_abortWatch = nullptr;  // looks for "Abort" while a script runs
  QMap<QString, QStringList> m_metricFiles;
  QPointer<QDStNode> m_node;
  bool m_state = true;
};
