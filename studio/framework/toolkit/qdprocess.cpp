// The process runner: command-line splitting, starting, whole-line output
// and the end of a child, which runs in a process group of its own.
#include "toolkit/qdprocess.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QProcess>
#include <QTextCodec>

#include <csignal>
#include <cstring>
#include <sys/types.h>
#include <unistd.h>

QList<QDProcess*> QDProcess::_listOfProcess;

namespace {

bool isWordChar(QChar c) {
  const char16_t u = c.unicode();
  if (u >= 0x80) return true;  // characters outside ASCII belong to words
  if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9')) return true;
  return u != 0 && std::strchr("_/\\:.+~#{}[]|@$%,;?!-*&=<>)(", char(u)) != nullptr;
}

// Splits a command line; `lastIsBareAmpersand` tells whether the last
// argument was an unquoted "&".
QStringList splitCommandLine(const QString& line, bool* lastIsBareAmpersand) {
  QStringList args;
  bool bareAmpersand = false;
  const qsizetype n = line.size();
  qsizetype i = 0;
  while (i < n) {
    const QChar c = line[i];
    if (c == u'"' || c == u'\'') {
      // A quoted text: closed by the first unpaired quote; a backslash pairs
      // with a following quote or backslash.
      qsizetype j = i + 1;
      bool closed = false;
      while (j < n) {
        if (line[j] == u'\\' && j + 1 < n && (line[j + 1] == c || line[j + 1] == u'\\')) {
          j += 2;
          continue;
        }
        if (line[j] == c) {
          closed = true;
          break;
        }
        ++j;
      }
      if (closed) {
        args << line.mid(i + 1, j - i - 1);
        bareAmpersand = false;
        i = j + 1;
        continue;
      }
      ++i;  // a lone quote separates
      continue;
    }
    if (isWordChar(c)) {
      qsizetype j = i;
      while (j < n && isWordChar(line[j])) ++j;
      args << line.mid(i, j - i);
      bareAmpersand = args.last() == QLatin1String("&");
      i = j;
      continue;
    }
    ++i;
  }
  if (lastIsBareAmpersand) *lastIsBareAmpersand = bareAmpersand && !args.isEmpty();
  return args;
}

}  // namespace

QDProcess::QDProcess(QObject* parent, const char* name) : QObject(parent), m_codec(QTextCodec::codecForLocale()) {
  if (name) setObjectName(QString::fromLatin1(name));
}

QDProcess::~QDProcess() {
  _listOfProcess.removeAll(this);
  if (m_process) {
    m_process->disconnect(this);
    if (m_process->state() != QProcess::NotRunning) {
      signalGroup(SIGKILL);
      m_process->kill();
      m_process->waitForFinished(5000);
    }
    delete m_process;
  }
}

void QDProcess::commandLineToArgs(const QString& commandLine, QStringList& args) {
  args = splitCommandLine(commandLine, nullptr);
}

bool QDProcess::start(const QString& commandLine, const QDir& dir, bool& normalExit, int& status,
                      const QStringList* env, bool async) {
  bool background = false;
  QStringList args = splitCommandLine(commandLine, &background);
  if (background) {
    args.removeLast();
    async = true;
  }
  return start(args, dir, normalExit, status, env, async);
}

bool QDProcess::start(const QStringList& args, const QDir& dir, bool& normalExit, int& status,
                      const QStringList* env, bool async) {
  if (args.isEmpty()) return false;
  if (isRunning()) {
    // One child at a time: the previous one does not survive unwatched.
    kill();
    m_process->waitForFinished(5000);
  }
  m_ended = false;
  m_async = async;
  m_partial[0].clear();
  m_partial[1].clear();
  if (m_process) {
    m_process->disconnect(this);
    m_process->deleteLater();
  }
  m_process = new QProcess(this);
  m_process->setProgram(args.first());
  m_process->setArguments(args.mid(1));
  m_process->setWorkingDirectory(dir.absolutePath());
  // A group of its own, so the whole tree can be stopped together.
  m_process->setChildProcessModifier([] { ::setpgid(0, 0); });
  if (env) {
    QProcessEnvironment environment;
    for (const QString& entry : *env) {
      const qsizetype eq = entry.indexOf(u'=');
      if (eq > 0) environment.insert(entry.left(eq), entry.mid(eq + 1));
    }
    m_process->setProcessEnvironment(environment);
  }
  connect(m_process, &QProcess::readyReadStandardError, this, &QDProcess::stderrRead);
  connect(m_process, &QProcess::readyReadStandardOutput, this, &QDProcess::stdoutRead);
  connect(m_process, &QProcess::finished, this, &QDProcess::terminated);
  m_process->start();
  if (!m_process->waitForStarted(-1)) {
    qWarning("%s: unable to start the command", qPrintable(args.first()));
    m_ended = true;
    return false;
  }
  m_pid = m_process->processId();
  m_process->closeWriteChannel();
  _listOfProcess.append(this);
  if (async) return true;

  QPointer<QDProcess> self(this);
  if (QCoreApplication::instance()) {
    QEventLoop loop;
    connect(this, &QDProcess::exited, &loop, &QEventLoop::quit);
    connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
    if (!m_ended) loop.exec();
  } else {
    while (!m_ended && m_process->state() != QProcess::NotRunning) m_process->waitForFinished(100);
    if (!m_ended) terminated();
  }
  if (!self) return true;
  normalExit = m_normalExit;
  status = m_failed ? 1 : 0;
  return true;
}

bool QDProcess::isRunning() const {
  return m_process && !m_ended && m_process->state() != QProcess::NotRunning;
}

void QDProcess::signalGroup(int signal) {
  // The group id is the child's pid; never signal our own group.
  if (m_pid > 0 && ::getpgid(pid_t(m_pid)) == pid_t(m_pid)) ::kill(-pid_t(m_pid), signal);
}

void QDProcess::tryTerminate() {
  if (!isRunning()) return;
  signalGroup(SIGTERM);
  m_process->terminate();
}

void QDProcess::kill() {
  if (!isRunning()) return;
  signalGroup(SIGKILL);
  m_process->kill();
}

void QDProcess::setTextCodec(QTextCodec* codec) {
  if (codec) m_codec = codec;
}

void QDProcess::killAll() {
  const QList<QDProcess*> runners = _listOfProcess;
  for (QDProcess* p : runners) p->kill();
  _listOfProcess.clear();
}

void QDProcess::stdoutRead() {
  deliver(0, false);
}

void QDProcess::stderrRead() {
  deliver(1, false);
}

// Emits every whole line that has arrived on a channel, in one signal; at the
// end of the child an unfinished last line is completed with a newline.
void QDProcess::deliver(int channel, bool atEnd) {
  if (!m_process) return;
  m_process->setReadChannel(channel == 0 ? QProcess::StandardOutput : QProcess::StandardError);
  QByteArray& pending = m_partial[channel];
  pending += m_process->readAll();
  qsizetype last = pending.lastIndexOf('\n');
  if (atEnd && !pending.isEmpty() && last != pending.size() - 1) {
    pending += '\n';
    last = pending.size() - 1;
  }
  if (last < 0) return;
  const QString text = m_codec->toUnicode(pending.left(last + 1));
  pending.remove(0, last + 1);
  if (channel == 0)
    emit stdoutReceived(text);
  else
    emit stderrReceived(text);
}

void QDProcess::terminated() {
  if (m_ended || !m_process) return;
  QPointer<QDProcess> self(this);
  deliver(0, true);
  if (!self) return;
  deliver(1, true);
  if (!self) return;
  m_normalExit = m_process->exitStatus() == QProcess::NormalExit;
  const int code = m_process->exitCode();
  m_failed = !m_normalExit || code != 0;
  m_ended = true;
  _listOfProcess.removeAll(this);
  emit exited(m_normalExit, code);
}
