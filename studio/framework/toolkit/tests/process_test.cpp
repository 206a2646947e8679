// The process runner: command-line splitting, whole-line output, exit
// statuses, and children that are stopped with everything they started.
#include "toolkit/qdprocess.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>

namespace {

bool processAlive(qint64 pid) {
  if (::kill(pid_t(pid), 0) != 0) return false;
  // A zombie waiting for its parent has ended too.
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!stat.open(QIODevice::ReadOnly)) return false;
  const QByteArray text = stat.readAll();
  const qsizetype close = text.lastIndexOf(')');
  return close < 0 || text.mid(close + 2, 1) != "Z";
}

bool waitUntilGone(const QList<qint64>& pids, int ms = 5000) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < ms) {
    bool any = false;
    for (qint64 pid : pids) any = any || processAlive(pid);
    if (!any) return true;
    QTest::qWait(20);
  }
  return false;
}

TEST(ProcessRunner, CommandLinesSplitIntoWords) {
  const struct {
    QString line;
    QStringList args;
  } cases[] = {
      {QStringLiteral("prog \"a b\" 'c d' e&f"), {"prog", "a b", "c d", "e&f"}},
      {QStringLiteral("  x\ty  "), {"x", "y"}},
      {QStringLiteral("say \"a\\\"b\""), {"say", "a\\\"b"}},
      {QStringLiteral("q 'it\\'s' \"back\\\\\""), {"q", "it\\'s", "back\\\\"}},
      {QString::fromUtf8("copy caf\xc3\xa9.txt \xc3\xa9t\xc3\xa9/"), {"copy", QString::fromUtf8("caf\xc3\xa9.txt"),
                                                                       QString::fromUtf8("\xc3\xa9t\xc3\xa9/")}},
      {QStringLiteral("a \"unclosed b"), {"a", "unclosed", "b"}},
      {QStringLiteral("x^y`z"), {"x", "y", "z"}},
      {QStringLiteral("\"\" ''"), {"", ""}},
      {QString(), {}},
  };
  for (const auto& c : cases) {
    QStringList args{QStringLiteral("stale")};
    QDProcess::commandLineToArgs(c.line, args);
    EXPECT_EQ(args, c.args) << qPrintable(c.line);
  }
}

TEST(ProcessRunner, PartialLinesArriveWholeWithTheExitStatus) {
  QDProcess runner;
  QStringList out;
  QList<int> statuses;
  QObject::connect(&runner, &QDProcess::stdoutReceived, [&](const QString& t) { out << t; });
  QObject::connect(&runner, &QDProcess::exited, [&](bool normal, int status) {
    EXPECT_TRUE(normal);
    statuses << status;
  });
  bool normal = false;
  int status = -1;
  ASSERT_TRUE(runner.start(QStringList{"sh", "-c", "printf ab; sleep 0.2; printf 'c\\nd'; sleep 0.2; printf '\\n'; exit 3"},
                           QDir::current(), normal, status));
  EXPECT_TRUE(normal);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(statuses, QList<int>{3});
  EXPECT_EQ(out, (QStringList{"abc\n", "d\n"}));
  EXPECT_FALSE(runner.isRunning());
}

TEST(ProcessRunner, AnUnfinishedLastLineIsDeliveredAtTheEnd) {
  QDProcess runner;
  QString out, err;
  QObject::connect(&runner, &QDProcess::stdoutReceived, [&](const QString& t) { out += t; });
  QObject::connect(&runner, &QDProcess::stderrReceived, [&](const QString& t) { err += t; });
  bool normal = false;
  int status = -1;
  ASSERT_TRUE(runner.start(QStringList{"sh", "-c", "printf 'x\\ny'; printf 'oops' >&2"}, QDir::current(), normal,
                           status));
  EXPECT_EQ(status, 0);
  EXPECT_EQ(out, "x\ny\n");
  EXPECT_EQ(err, "oops\n");
}

TEST(ProcessRunner, WorkingDirectoryAndEnvironmentAreTheGivenOnes) {
  QTemporaryDir dir;
  QDProcess runner;
  QString out;
  QObject::connect(&runner, &QDProcess::stdoutReceived, [&](const QString& t) { out += t; });
  const QStringList env{QStringLiteral("ONLY=here"), QStringLiteral("PATH=/usr/bin:/bin")};
  bool normal;
  int status;
  ASSERT_TRUE(runner.start(QStringList{"sh", "-c", "pwd; echo \"$ONLY\"; echo \"${HOME:-unset}\""}, QDir(dir.path()),
                           normal, status, &env));
  EXPECT_EQ(out, QFileInfo(dir.path()).canonicalFilePath() + "\nhere\nunset\n");
}

TEST(ProcessRunner, ABareAmpersandAtTheEndStartsInTheBackground) {
  QTemporaryDir dir;
  QDProcess runner;
  bool normal = false;
  int status = 7;
  // "e&f" is an argument like any other and is kept.
  ASSERT_TRUE(runner.start(QStringLiteral("touch 'made here' e&f"), QDir(dir.path()), normal, status));
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(QFileInfo::exists(dir.filePath("e&f")));
  EXPECT_TRUE(QFileInfo::exists(dir.filePath("made here")));
  status = 7;
  QSignalSpy ended(&runner, &QDProcess::exited);
  ASSERT_TRUE(runner.start(QStringLiteral("sleep 0.3 &"), QDir(dir.path()), normal, status));
  EXPECT_EQ(status, 7);  // not waited for
  EXPECT_TRUE(runner.isRunning());
  EXPECT_TRUE(ended.wait(5000));
  EXPECT_FALSE(runner.start(QStringLiteral("&"), QDir::current(), normal, status));
  EXPECT_FALSE(runner.start(QStringList(), QDir::current(), normal, status));
}

TEST(ProcessRunner, AProgramThatCannotStartIsRefused) {
  QDProcess runner;
  bool normal;
  int status;
  EXPECT_FALSE(runner.start(QStringList{"/no/such/program"}, QDir::current(), normal, status));
  EXPECT_FALSE(runner.isRunning());
}

// Starts a shell that starts two sleeping children and prints their ids.
QList<qint64> startTree(QDProcess& runner) {
  QString out;
  const auto connection =
      QObject::connect(&runner, &QDProcess::stdoutReceived, [&out](const QString& t) { out += t; });
  bool normal;
  int status;
  EXPECT_TRUE(runner.start(QStringList{"sh", "-c", "sleep 60 & echo $!; sleep 60 & echo $!; wait"}, QDir::current(),
                           normal, status, nullptr, true));
  QElapsedTimer timer;
  timer.start();
  while (out.count(u'\n') < 2 && timer.elapsed() < 5000) QTest::qWait(10);
  QObject::disconnect(connection);
  QList<qint64> pids;
  for (const QString& line : out.split(u'\n', Qt::SkipEmptyParts)) pids << line.toLongLong();
  return pids;
}

TEST(ProcessRunner, KillStopsTheWholeTreeOfChildren) {
  QDProcess runner;
  QSignalSpy ended(&runner, &QDProcess::exited);
  const QList<qint64> pids = startTree(runner);
  ASSERT_EQ(pids.size(), 2);
  runner.kill();
  ASSERT_TRUE(ended.wait(5000));
  EXPECT_FALSE(ended.first().at(0).toBool());  // not a normal exit
  EXPECT_TRUE(waitUntilGone(pids));
}

TEST(ProcessRunner, DestroyingTheRunnerStopsItsChildren) {
  QList<qint64> pids;
  {
    auto runner = std::make_unique<QDProcess>();
    pids = startTree(*runner);
    ASSERT_EQ(pids.size(), 2);
  }
  EXPECT_TRUE(waitUntilGone(pids));
}

TEST(ProcessRunner, ANewStartStopsTheChildStillRunning) {
  QDProcess runner;
  const QList<qint64> pids = startTree(runner);
  ASSERT_EQ(pids.size(), 2);
  bool normal;
  int status;
  ASSERT_TRUE(runner.start(QStringList{"true"}, QDir::current(), normal, status));
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(waitUntilGone(pids));
}

TEST(ProcessRunner, KillAllStopsEveryRunningChild) {
  QDProcess a, b;
  const QList<qint64> pa = startTree(a);
  const QList<qint64> pb = startTree(b);
  QDProcess::killAll();
  EXPECT_TRUE(waitUntilGone(pa + pb));
}

}  // namespace
