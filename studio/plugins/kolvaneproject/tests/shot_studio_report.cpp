// Screenshot of the studio with a test report open: the sample heating
// project is run by the studio without a user (samples/heating-project/
// studio-run), then opened in the studio's window through the project
// plug-in, with its report document in the report viewer.
//
//   shot_studio_report OUT-DIR        (KOLVANEDIR: the staged install tree)
#include "qdstmainwindow.h"
#include "qdstudio.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

int main(int argc, char** argv) {
  const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
  const QString stage = qEnvironmentVariable("KOLVANEDIR");
  QTemporaryDir work;
  if (stage.isEmpty() || !work.isValid()) {
    std::fprintf(stderr, "shot_studio_report: KOLVANEDIR names no staged install tree\n");
    return 2;
  }
  // The run: its output goes to standard error, the picture is what counts.
  QProcess run;
  run.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  run.start(QStringLiteral("perl"), {QStringLiteral(DV_SOURCE_DIR "/samples/heating-project/studio-run"), stage,
                                     work.filePath(QStringLiteral("run"))});
  if (!run.waitForFinished(600000)) {
    std::fprintf(stderr, "shot_studio_report: the studio run did not end\n");
    return 1;
  }
  std::fprintf(stderr, "%s", run.readAllStandardOutput().constData());
  const QString project = work.filePath(QStringLiteral("run/heating-project/project.kvp"));
  QString report;
  for (QDirIterator it(work.filePath(QStringLiteral("run")), {QStringLiteral("*.xrd")}, QDir::Files,
                       QDirIterator::Subdirectories);
       it.hasNext();)
    report = it.next();
  if (report.isEmpty()) {
    std::fprintf(stderr, "shot_studio_report: the run left no report document\n");
    return 1;
  }

  qputenv("HOME", work.path().toLocal8Bit());
  QByteArray programName(argv[0]);
  QByteArray projectArg = project.toLocal8Bit();
  QByteArray reportArg = report.toLocal8Bit();
  char* args[] = {programName.data(), projectArg.data(), reportArg.data(), nullptr};
  int count = 3;
  QDStudio studio(count, args);
  studio.setSettingsFileName(work.filePath(QStringLiteral("ravizarized2.ini")));
  if (studio.startUp() >= 0) {
    std::fprintf(stderr, "shot_studio_report: the studio did not start\n");
    return 1;
  }
  QDStMainWindow* window = studio.mainWindow();
  window->showNormal();
  window->resize(1200, 800);
  // The report in front, filling the document area.
  for (QMdiSubWindow* sub : window->workspace()->subWindowList())
    if (sub->windowTitle().contains(QStringLiteral("heating"), Qt::CaseInsensitive) ||
        sub->widget()->inherits("QDReporter"))
      window->workspace()->setActiveSubWindow(sub);
  QTest::qWait(800);
  const QString file = QDir(out).filePath(QStringLiteral("studio_report.png"));
  if (!window->grab().save(file)) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
    return 1;
  }
  return 0;
}
