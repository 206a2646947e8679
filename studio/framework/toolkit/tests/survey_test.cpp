// The file watcher, polled by hand so every step is deterministic, and the
// router of raw-dump lines.
#include "toolkit/qdfilesurvey.h"
#include "toolkit/qdsplitsurvey.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

void append(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Append));
  f.write(bytes);
}

void truncateTo(const QString& path, qint64 size) {
  QFile f(path);
  ASSERT_TRUE(f.resize(size));
}

QByteArray readFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct Recorder {
  explicit Recorder(QDFileSurvey& s) {
    QObject::connect(&s, &QDFileSurvey::hasNewLine, [this](const QByteArray& l) { lines << l; });
    QObject::connect(&s, &QDFileSurvey::fileAppear, [this] { events << "appear"; });
    QObject::connect(&s, &QDFileSurvey::fileDisappear, [this] { events << "disappear"; });
    QObject::connect(&s, &QDFileSurvey::fileShrink, [this] { events << "shrink"; });
    QObject::connect(&s, &QDFileSurvey::fileGrow, [this] { ++grows; });
  }
  QList<QByteArray> lines;
  QStringList events;
  int grows = 0;
};

TEST(FileWatcher, AFileThatAppearsIsReadLineByLine) {
  QTemporaryDir dir;
  const QString path = dir.filePath("raw");
  QDFileSurvey survey(path, 250);
  Recorder r(survey);
  QSignalSpy done(&survey, &QDFileSurvey::surveyDone);
  survey.survey();
  EXPECT_TRUE(r.events.isEmpty());
  append(path, "one\ntw");
  survey.survey();
  EXPECT_EQ(r.events, QStringList{"appear"});
  EXPECT_EQ(r.lines, QList<QByteArray>{"one\n"});
  EXPECT_GE(r.grows, 1);
  append(path, "o\r\nthree");
  survey.survey();
  EXPECT_EQ(r.lines, (QList<QByteArray>{"one\n", "two\n"}));  // the final line waits for its newline
  append(path, "\n");
  survey.survey();
  EXPECT_EQ(r.lines.last(), "three\n");
  EXPECT_EQ(done.count(), 4);
}

TEST(FileWatcher, LongLinesAndAllByteValuesArriveWhole) {
  QTemporaryDir dir;
  const QString path = dir.filePath("raw");
  QByteArray big(300000, 'x');
  for (int i = 0; i < big.size(); i += 7) big[i] = char(i % 256 == 10 || i % 256 == 13 ? 'y' : i % 256);
  append(path, "SF " + big + "\n\xff\x80 high\n");
  QDFileSurvey survey(path, 250);
  Recorder r(survey);
  survey.survey();
  ASSERT_EQ(r.lines.size(), 2);
  EXPECT_EQ(r.lines[0], "SF " + big + "\n");
  EXPECT_EQ(r.lines[1], "\xff\x80 high\n");
}

TEST(FileWatcher, ASnapshotReportsOnlyWhatIsAddedLater) {
  QTemporaryDir dir;
  const QString path = dir.filePath("raw");
  append(path, "old\n");
  QDFileSurvey survey(path, 250, true);
  Recorder r(survey);
  append(path, "new\n");
  survey.survey();
  EXPECT_EQ(r.lines, QList<QByteArray>{"new\n"});
  EXPECT_TRUE(r.events.isEmpty());
}

TEST(FileWatcher, ShrinkPolicyRestartReadsTheFileAgainFromItsStart) {
  QTemporaryDir dir;
  const QString path = dir.filePath("raw");
  append(path, "a\nb\n");
  QDFileSurvey survey(path, 250);
  survey.setShrinkPolicy(QDFileSurvey::Restart);
  Recorder r(survey);
  survey.survey();
  truncateTo(path, 0);
  append(path, "c\n");
  survey.survey();  // sees the shrink and restarts
  EXPECT_EQ(r.events, (QStringList{"appear", "shrink"}));
  EXPECT_TRUE(survey.isActive());
  survey.survey();
  append(path, "d\n");
  survey.survey();
  EXPECT_EQ(r.lines, (QList<QByteArray>{"a\n", "b\n", "c\n", "d\n"}));
  survey.stop();
}

TEST(FileWatcher, ShrinkPolicyStopStopsPolling) {
  QTemporaryDir dir;
  const QString path = dir.filePath("raw");
  append(path, "abc\n");
  QDFileSurvey survey(path, 250);
  Recorder r(survey);
  survey.start();
  survey.survey();
  truncateTo(path, 1);
  survey.survey();
  EXPECT_EQ(r.events.last(), "shrink");
  EXPECT_FALSE(survey.isActive());
}

TEST(FileWatcher, DisappearanceIsSignalledOnce) {
  QTemporaryDir dir;
  const QString path = dir.filePath("raw");
  append(path, "x\n");
  QDFileSurvey survey(path, 250);
  Recorder r(survey);
  survey.survey();
  QFile::remove(path);
  survey.survey();
  survey.survey();
  append(path, "y\n");
  survey.survey();
  EXPECT_EQ(r.events, (QStringList{"appear", "disappear", "appear"}));
  EXPECT_EQ(r.lines, (QList<QByteArray>{"x\n"}));  // reading goes on at the old position
}

TEST(FileWatcher, AReceiverThatStopsTheWatcherLosesNoLine) {
  QTemporaryDir dir;
  const QString path = dir.filePath("raw");
  append(path, "1\n2\n3\n");
  QDFileSurvey survey(path, 250);
  QList<QByteArray> lines;
  QObject::connect(&survey, &QDFileSurvey::hasNewLine, [&](const QByteArray& l) {
    lines << l;
    survey.stop();
  });
  survey.start();
  survey.survey();
  EXPECT_EQ(lines.size(), 1);
  EXPECT_FALSE(survey.isActive());
  survey.survey();
  survey.survey();
  EXPECT_EQ(lines, (QList<QByteArray>{"1\n", "2\n", "3\n"}));
}

TEST(FileWatcher, TouchesCloseTogetherGiveOneModification) {
  QTemporaryDir dir;
  const QString path = dir.filePath("raw");
  append(path, "x\n");
  QDFileSurvey survey(path, 20, true);
  QSignalSpy modified(&survey, &QDFileSurvey::modified);
  survey.start();
  QTest::qWait(60);
  QFile f(path);
  f.open(QIODevice::ReadWrite);
  f.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime);
  QTest::qWait(200);
  f.setFileTime(QDateTime::currentDateTime().addSecs(9), QFileDevice::FileModificationTime);
  EXPECT_TRUE(modified.wait(2000));
  QTest::qWait(700);
  EXPECT_EQ(modified.count(), 1);
  EXPECT_EQ(modified.first().first().toString(), path);
}

// --- Routing of raw-dump lines ---

TEST(RawDumpSplitter, LinesGoToTheFileOfTheirRecordCode) {
  const struct {
    const char* line;
    int index;
  } cases[] = {{"AB x\n", 0}, {"A1\n", 0},   {"hello\n", 0}, {"ta\n", 5},  {"t1\n", 5},   {"te\n", 0},
               {"t\n", 5},    {"t\x80\n", 5}, {"t\x7f\n", 0}, {"SF x\n", 4}, {"CO 1\n", 3}, {"PT\n", 1},
               {"QD 1\n", 2}, {"US\n", 4},   {"PY\n", 1},    {"QU\n", 2},  {"TP\n", 3},   {"TX\n", 4},
               {"\n", 0},     {"", 0},       {"Z", 0},       {"ZZ\n", 0}};
  for (const auto& c : cases) EXPECT_EQ(QDSTSplitSurvey::outputIndex(c.line), c.index) << c.line;
}

const QRegularExpression kTime(QStringLiteral("\"[A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9]\\d \\d\\d:\\d\\d:\\d\\d \\d{4}\""));

TEST(RawDumpSplitter, TimeRecordsAreStampedWithTheLocalTime) {
  QTemporaryDir dir;
  const QString raw = dir.filePath("run.spt");
  append(raw, "PT\nPT x\nQD anything\nDT more\nCO 1\nSF y\nta end\nAB\n");
  QDSTSplitSurvey split(raw, {}, {}, {}, {});
  EXPECT_FALSE(split.splitExistingLines());
  auto stamped = [](QByteArray text) { return QString::fromLatin1(text).replace(kTime, QStringLiteral("TIME")); };
  EXPECT_EQ(stamped(readFile(dir.filePath("scourellt.tmf"))), "PT \"\" TIME\nPT x TIME\n");
  EXPECT_EQ(stamped(readFile(dir.filePath("tallornlt.tzf"))), "QD TIME\n");
  EXPECT_EQ(stamped(readFile(dir.filePath("dravocov.tio"))), "DT TIME\nCO 1\n");
  EXPECT_EQ(readFile(dir.filePath("tracer.tdf")), "SF y\n");
  EXPECT_EQ(readFile(dir.filePath("dvlendtest.txt")), "ta end\n");
  EXPECT_EQ(readFile(dir.filePath("dvlout.rio")), "AB\n");
}

TEST(RawDumpSplitter, NamedOutputsAndAnUnfinishedLastLine) {
  QTemporaryDir dir;
  const QString raw = dir.filePath("run.spt");
  append(raw, "CO 1\nSF 1\nSF unfin");
  QDSTSplitSurvey split(raw, dir.filePath("c.tio"), dir.filePath("t.tdf"), {}, {});
  EXPECT_FALSE(split.splitExistingLines());
  EXPECT_EQ(readFile(dir.filePath("t.tdf")), "SF 1\n");
  append(raw, "ished\n");
  split.survey()->survey();
  EXPECT_EQ(readFile(dir.filePath("c.tio")), "CO 1\n");
  EXPECT_EQ(readFile(dir.filePath("t.tdf")), "SF 1\nSF unfinished\n");
  split.survey()->stop();
}

TEST(RawDumpSplitter, AMissingRawFileIsWaitedFor) {
  QTemporaryDir dir;
  const QString raw = dir.filePath("later.spt");
  QDSTSplitSurvey split(raw, {}, {}, {}, {});
  EXPECT_TRUE(split.splitExistingLines());
  append(raw, "SF a\n");
  split.survey()->survey();
  EXPECT_EQ(readFile(dir.filePath("tracer.tdf")), "SF a\n");
  split.survey()->stop();
}

TEST(RawDumpSplitter, LinesThatCannotBeWrittenAreCountedAndReported) {
  QTemporaryDir dir;
  const QString raw = dir.filePath("run.spt");
  append(raw, "SF a\nSF b\nCO c\n");
  QDSTSplitSurvey split(raw, {}, dir.filePath("missing/dir/t.tdf"), {}, {});
  QSignalSpy errors(&split, &QDSTSplitSurvey::outputError);
  split.splitExistingLines();
  split.survey()->stop();
  EXPECT_EQ(split.lostLines(), 2);
  ASSERT_EQ(errors.count(), 1);
  EXPECT_EQ(errors.first().first().toString(), dir.filePath("missing/dir/t.tdf"));
  EXPECT_EQ(readFile(dir.filePath("dravocov.tio")), "CO c\n");
}

TEST(JavaDumpSplitter, MemoryDumpsAndTheEndOfTheRunAreSignalled) {
  QTemporaryDir dir;
  const QString raw = dir.filePath("run.jpt");
  append(raw, "old stuff\n");
  QDSTSplitJavaPSurvey split({}, raw, {}, {}, true, false, false);
  EXPECT_EQ(readFile(raw), "");
  QSignalSpy snapshot(&split, &QDSTSplitJavaPSurvey::JAVA_Split_off_with_Snapshot);
  QSignalSpy end(&split, &QDSTSplitJavaPSurvey::JAVA_Split_end);
  for (const char* line : {"PC 1\n", "PD 2\n", "ZZ dropped\n", "XX\n"}) split.splitOneLine(line);
  split.tickReceived();  // lines arrived: the dump that ended is reported
  EXPECT_EQ(snapshot.count(), 1);
  split.tickReceived();  // quiet tick: that dump is not reported again
  EXPECT_EQ(snapshot.count(), 1);
  split.splitOneLine("PC 3\n");
  split.tickReceived();
  split.tickReceived();  // a dump without its XX ends with the first quiet tick
  EXPECT_EQ(snapshot.count(), 2);
  split.splitOneLine("YY\n");
  split.tickReceived();
  EXPECT_EQ(snapshot.count(), 3);
  EXPECT_EQ(end.count(), 1);
  EXPECT_EQ(readFile(dir.filePath("scoureljlt.tmf")), "PC 1\nPD 2\nPC 3\n");
  split.stop();
  split.splitOneLine("YY\n");
  split.tickReceived();
  EXPECT_EQ(end.count(), 1);
}

TEST(JavaDumpSplitter, StaticTraceRecordsNameTheSourceFound) {
  QTemporaryDir dir;
  QDir(dir.path()).mkpath("src/com/acme");
  append(dir.filePath("src/com/acme/Phone.java"), "class Phone {}\n");
  const QString raw = dir.filePath("run.jpt");
  QDSTSplitJavaPSurvey split({dir.filePath("src")}, raw, {}, {}, false, true, false);
  for (const char* line : {"SO \"x\" 1\n", "DB x\n", "IN \"File\" \"Phone.java\"\n", "IN \"Class\" \"com.acme.Phone\"\n",
                           "LK 5\n", "MS m\n", "ED\n"})
    split.splitOneLine(line);
  EXPECT_EQ(readFile(dir.filePath("dvl_jdb.tsf")),
            "DB \"Hexorin-Tracer\"\nSO \"" + dir.filePath("src/com/acme/Phone.java").toLocal8Bit() +
                "\" 0 \"txt\"\nDB x\nIN \"File\" \"Phone.java\"\nIN \"Class\" \"com.acme.Phone\"\nLK 1\nMS m\nED\n");
}

}  // namespace
