// Message analysis of tool output and the defect-tracker client.
#include "toolkit/qdanalysemsg.h"
#include "toolkit/ravelin.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Runs the tests in a folder holding x.c, report.xrd and a sub-folder.
class MessageAnalysis : public testing::Test {
protected:
  void SetUp() override {
    m_old = QDir::currentPath();
    for (const char* name : {"x.c", "report.xrd", "longer name.c"}) {
      QFile f(m_dir.filePath(QLatin1String(name)));
      f.open(QIODevice::WriteOnly);
    }
    QDir(m_dir.path()).mkdir(QStringLiteral("sub"));
    QDir::setCurrent(m_dir.path());
  }
  void TearDown() override { QDir::setCurrent(m_old); }
  QTemporaryDir m_dir;
  QString m_old;
};

TEST_F(MessageAnalysis, FindsFileLineAndColumnInToolMessages) {
  const struct {
    const char* message;
    bool found;
    const char* file;
    int line;
    int column;
  } cases[] = {
      {"x.c:12: error", true, "x.c", 12, 0},
      {"x.c:12:7: warning", true, "x.c", 12, 7},
      {"x.c(14) : error", true, "x.c", 14, 0},
      {"see x.c line 40", true, "x.c", 40, 0},
      {"x.c", true, "x.c", 0, 0},
      {"\"x.c\", line 9.3 here", true, "x.c", 9, 3},
      {"x.c,line 5:6", true, "x.c", 5, 6},
      {"in x.c at 8:2", true, "x.c", 8, 2},
      {"x.c/Line 77", true, "x.c", 77, 0},
      {"error in longer name.c:3", true, "longer name.c", 3, 0},
      {"report.xrd x.c:2", true, "report.xrd", 2, 0},
      {"sub:1", false, "", 0, 0},
      {"nothing here", false, "", 0, 0},
      {"x", false, "", 0, 0},
  };
  for (const auto& c : cases) {
    QDStAnalyseMsg m;
    EXPECT_EQ(m.analyze(QString::fromLatin1(c.message)), c.found) << c.message;
    EXPECT_EQ(m.filename(), QLatin1String(c.file)) << c.message;
    EXPECT_EQ(m.line(), c.line) << c.message;
    EXPECT_EQ(m.column(), c.column) << c.message;
  }
}

TEST_F(MessageAnalysis, AnchorsAndReservedNames) {
  QDStAnalyseMsg m;
  EXPECT_TRUE(m.analyze(QStringLiteral("report.xrd#sec2")));
  EXPECT_EQ(m.filename(), "report.xrd");
  EXPECT_EQ(m.tag(), "sec2");
  for (const char* name : {"con", "CON", "a:x.c", "B:x.c"}) {
    QFile f{QString::fromLatin1(name)};
    f.open(QIODevice::WriteOnly);
  }
  QDStAnalyseMsg reserved;
  EXPECT_FALSE(reserved.analyze(QStringLiteral("con")));
  EXPECT_TRUE(reserved.analyze(QStringLiteral("a:x.c:4")));
  EXPECT_EQ(reserved.filename(), "x.c");  // the part after "a:" names a file
}

TEST(DefectTracker, WithoutATrackerEveryStepFailsWithItsMessage) {
  RavelinInterface client({}, {}, {}, {}, {}, {});
  EXPECT_EQ(client.establishConnection(), -3);
  EXPECT_EQ(client.getErrorMessage(),
            "ERROR: Unable to logon to the Ravelin database - Please check your installation");
  EXPECT_EQ(client.setHeadLine(QStringLiteral("x")), 0);
  EXPECT_EQ(client.getErrorMessage(), "Cannot fill head line");
  EXPECT_TRUE(client.getRVMessage().isEmpty());
  EXPECT_EQ(client.activatedCmdLine(), 0);
}

TEST(DefectTracker, StepsReachTheTrackerInOrderWithTheirArguments) {
  auto backend = std::make_unique<RavelinRecorder>();
  RavelinRecorder* rec = backend.get();
  RavelinInterface client(QStringLiteral("set"), QStringLiteral("db"), QStringLiteral("me"), QStringLiteral("secret"),
                          {}, QStringLiteral("Defect"), std::move(backend));
  EXPECT_EQ(client.establishConnection(), 0);
  EXPECT_EQ(client.getRVMessage(), "Connexion with Ravelin is open");
  EXPECT_EQ(client.establishConnection(), 0);
  EXPECT_TRUE(client.getRVMessage().isEmpty());
  EXPECT_TRUE(client.getErrorMessage().isEmpty());
  EXPECT_EQ(client.createForm(), 1);
  EXPECT_EQ(client.setHeadLine(QStringLiteral("Crash")), 1);
  EXPECT_EQ(client.getRVMessage(), "HeadLine filled with: \"Crash\"");
  EXPECT_EQ(client.setDescription(QStringLiteral("It fails")), 1);
  EXPECT_EQ(client.addFileAttachment(QStringLiteral("r.xrd"), QStringLiteral("report")), 1);
  EXPECT_EQ(client.getRVMessage(), "File: \"r.xrd\", \"report\" added");
  EXPECT_EQ(client.showRavelinDefectWindow(1), 1);
  EXPECT_EQ(rec->calls, (QStringList{"logon|Kolvane|me|secret|db", "userLogon|me|secret|db|set", "buildEntity|Defect",
                                     "setField|HeadLine|Crash", "setField|Description|It fails",
                                     "addAttachment|r.xrd|report", "showEntity|1", "disconnect"}));
  rec->answer = RavelinBackend::Refused;
  EXPECT_EQ(client.establishConnection(), -1);
  rec->answer = RavelinBackend::Failed;
  EXPECT_EQ(client.establishConnection(), -2);
  EXPECT_EQ(client.getErrorMessage(), "ERROR: Unable to logon to the Ravelin database - Login canceled by user");
}

}  // namespace
