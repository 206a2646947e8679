// The message sink through which loaders, exporters and builds report what
// they do and what goes wrong, and its implementation on text streams.
#pragma once

#include <QString>

class QTextStream;

// A message sink. No sink adds a line end to a message.
class QDILogMonitor {
public:
  virtual ~QDILogMonitor();
  // Reports an ordinary message.
  virtual void log(const QString& text) = 0;
  // Reports an error; every sink counts it.
  virtual void error(const QString& text) = 0;
  // Errors reported since construction or the last resetError().
  virtual int errorCount() const = 0;
  virtual void resetError() = 0;
};

// A sink writing to two text streams, or to standard output and standard
// error when they are null. The streams are not owned.
class QDLogConsole : public QDILogMonitor {
public:
  QDLogConsole() = default;
  QDLogConsole(QTextStream* logStream, QTextStream* errorStream);
  void setLogStream(QTextStream* stream) { m_logStream = stream; }
  void setErrorStream(QTextStream* stream) { m_errorStream = stream; }
  void log(const QString& text) override;
  void error(const QString& text) override;
  int errorCount() const override { return m_errorCount; }
  void resetError() override { m_errorCount = 0; }

private:
  int m_errorCount = 0;
  QTextStream* m_logStream = nullptr;
  QTextStream* m_errorStream = nullptr;
};

// The console of a run without windows: each message is one line, as the
// window's console shows it, so a message that does not end its line is not
// run together with what comes next.
class QDLineConsole : public QDLogConsole {
public:
  using QDLogConsole::QDLogConsole;
  void log(const QString& text) override;
  void error(const QString& text) override;
};
