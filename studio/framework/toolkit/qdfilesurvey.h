// A timer that watches one file and signals its appearance, disappearance,
// growth, shrinking, each new complete line and its modification.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class QTimer;

// Appends the bytes from `begin` to `end` without their carriage returns.
void appendWithoutCR(QByteArray& to, const char* begin, const char* end);

class QDFileSurvey : public QObject {
  Q_OBJECT
public:
  // What happens when the file shrinks or disappears.
  enum Policy {
    Signal = 0,   // signal and go on polling
    Stop = 1,     // stop polling, then signal
    Restart = 2   // stop, signal, then follow the file again from its start
  };

  // Watches `fileName` every `period` ms once started; with `snapshot` only
  // what is added after construction is reported.
  QDFileSurvey(const QString& fileName, int period, bool snapshot = false, QObject* parent = nullptr,
               const char* name = nullptr);
  ~QDFileSurvey() override;

  void start();
  void stop();
  bool isActive() const;
  // Follows the file again from its start (or from its current end with `snapshot`).
  void restart(bool snapshot);
  // Follows the file from `offset`, taking its current state as known.
  void restartAt(qint64 offset);
  void setDelay(int period);
  int delay() const { return m_period; }
  void setShrinkPolicy(Policy policy) { m_shrinkPolicy = policy; }
  Policy shrinkPolicy() const { return m_shrinkPolicy; }
  void setDisappearPolicy(Policy policy) { m_disappearPolicy = policy; }
  Policy disappearPolicy() const { return m_disappearPolicy; }
  // How long the modification time must stay still before fileModified (500 ms).
  int modificationDelay() const { return m_modificationDelay; }
  // The last modification time seen, in ms since the epoch.
  qint64 modificationTime() const { return m_modificationTime; }
  QString fileName() const { return m_fileName; }
  // Offset of the next byte to read.
  qint64 readPosition() const { return m_readPosition; }
  QObject* qObject() { return this; }

signals:
  void fileAppear();
  void fileDisappear();
  void fileShrink();
  // New bytes were read (once per block read).
  void fileGrow();
  // One complete line, with its newline and without carriage returns.
  void hasNewLine(const QByteArray& line);
  void fileModified();
  void modified(const QString& fileName);
  // One poll ended.
  void surveyDone();

public slots:
  // One poll.
  void survey();

private slots:
  void modificationFinished();

private:
  void snapshot();
  // Applies a policy; false when the poll must stop reading.
  bool applyShrink();
  void applyDisappear();
  // Emits through `emitter` with the poll timer paused; false when a
  // receiver stopped, restarted or deleted the watcher meanwhile.
  template <typename F> bool pausedEmit(F emitter);

  QString m_fileName;
  QTimer* m_timer;
  QByteArray m_line;
  qint64 m_readPosition = 0;
  bool m_exists = false;
  Policy m_shrinkPolicy = Stop;
  Policy m_disappearPolicy = Signal;
  int m_period;
  qint64 m_modificationTime = 0;
  bool m_timeKnown = false;
  int m_modificationDelay = 500;
  QTimer* m_settleTimer = nullptr;
  unsigned m_generation = 0;  // changes with every stop, start or restart
};
