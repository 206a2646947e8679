// A child process on the event loop whose standard output and error arrive
// as whole decoded lines and whose end is signalled with its exit status.
#pragma once

#include <QDir>
#include <QList>
#include <QObject>
#include <QStringList>

class QProcess;
class QTextCodec;

// Runs one child at a time in its own process group, so that stopping it
// also stops whatever it started.
class QDProcess : public QObject {
  Q_OBJECT
public:
  explicit QDProcess(QObject* parent = nullptr, const char* name = nullptr);
  // Kills a child that still runs (with its process group).
  ~QDProcess() override;

  // Splits a command line into arguments: bare words, and texts between
  // double or single quotes (a backslash before the quote or a backslash
  // keeps it inside); blanks and other separators are dropped.
  static void commandLineToArgs(const QString& commandLine, QStringList& args);

  // Starts args[0] with the other arguments in `dir`. `env` (name=value
  // entries) replaces the environment when not null. Unless `async`, waits
  // for the end while events are processed, then sets `normalExit` and
  // `status` (1 when the exit status was not 0, else 0). A child still
  // running from an earlier start is killed first. False when nothing started.
  bool start(const QStringList& args, const QDir& dir, bool& normalExit, int& status,
             const QStringList* env = nullptr, bool async = false);
  // The same with a command line; a last argument "&" standing alone is
  // dropped and makes the start asynchronous.
  bool start(const QString& commandLine, const QDir& dir, bool& normalExit, int& status,
             const QStringList* env = nullptr, bool async = false);

  // True while the current child runs.
  bool isRunning() const;
  // Asks the child and its process group to end (SIGTERM).
  void tryTerminate();
  // Kills the child and its process group (SIGKILL).
  void kill();
  // Replaces the decoder of the child's output; null is ignored.
  void setTextCodec(QTextCodec* codec);
  // Kills the children of every runner whose child still runs.
  static void killAll();
  QObject* qObject() { return this; }

signals:
  // Whole lines of standard output, each with its newline.
  void stdoutReceived(const QString& text);
  // Whole lines of standard error, each with its newline.
  void stderrReceived(const QString& text);
  // The child ended: normal exit (not killed) and its exit status.
  void exited(bool normalExit, int status);

private slots:
  void stdoutRead();
  void stderrRead();
  void terminated();

private:
  void deliver(int channel, bool atEnd);
  void signalGroup(int signal);

  QProcess* m_process = nullptr;
  bool m_ended = true;
  bool m_normalExit = false;
  bool m_failed = false;
  bool m_async = false;
  QTextCodec* m_codec;
  qint64 m_pid = 0;
  QByteArray m_partial[2];  // unfinished line of stdout and stderr

  static QList<QDProcess*> _listOfProcess;
};
