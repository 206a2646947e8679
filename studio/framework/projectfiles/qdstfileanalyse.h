// A walk over file items that tags them one after the other, with an
// optional progress dialog whose "Abort" stops the walk.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include <memory>

class QDStFile;
class QTimer;

class QDStFileAnalyse : public QObject {
  Q_OBJECT
public:
  explicit QDStFileAnalyse(QObject* parent = nullptr);
  QDStFileAnalyse(const QList<QDStFile*>& files, bool cancelEnabled, bool autoDelete, bool taggingForced,
                  QObject* parent = nullptr);
  ~QDStFileAnalyse() override;

  bool inProgress() const { return m_work != nullptr; }
  QList<QDStFile*> fileList() const;
  void setFileList(const QList<QDStFile*>& files);
  void setCancelEnabled(bool on);
  void setAutoDeleteEnabled(bool on);
  void setTaggingForced(bool on) { m_forced = on; }
  bool autoDelete() const { return m_autoDelete; }
  bool canceled() const { return m_cancelEnabled; }
  bool wasCanceled() const { return m_wasCanceled; }
  bool taggingForced() const { return m_forced; }

signals:
  void analyseStart();
  void analyseFinished();

public slots:
  void start();
  void stop();

private slots:
  void taggingNextFileInformation();
  void displayProgress();

private:
  void tagCurrent();
  void end();

  QList<QPointer<QDStFile>> m_files;
  std::unique_ptr<QList<QPointer<QDStFile>>> m_work;
  int m_current = 0;
  QTimer* m_timer = nullptr;
  bool m_autoDelete = false;
  bool m_cancelEnabled = false;
  bool m_wasCanceled = false;
  bool m_forced = true;
  bool m_progressShown = false;
};
