// Screenshots of the sample system test's results: the report viewer on
// the report document of a fresh run (systest_report.png, the failed tester
// of the planted fault selected) and the trace viewer on its sequence
// diagram (systest_trace.png). The run is samples/heating-systest/run with
// --fault, in a temporary folder.
// Usage: shot_systest OUT-DIR
#include "qdreporter.h"
#include "qdtracer.h"
#include "project/qdstnullstudio.h"
#include "repdoc/drepdocview.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMainWindow>
#include <QProcess>
#include <QScrollBar>
#include <QSplitter>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>

namespace {
class ShotStudio : public NullStudio {
public:
  QWidget* mainWindow() override { return main; }
  QString installDir() override { return QStringLiteral(SYSTEST_STAGE); }
  QMainWindow* main = nullptr;
};

// Runs the sample with its planted fault; the folder of its results, or
// empty when the run did not end as expected.
QString runSample(const QString& folder) {
  const QString work = folder + QStringLiteral("/run");
  QProcess run;
  run.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  run.setStandardOutputFile(QProcess::nullDevice());
  run.start(QStandardPaths::findExecutable(QStringLiteral("perl")),
            {QStringLiteral(SYSTEST_SOURCE "/run"), QStringLiteral(SYSTEST_STAGE), work, QStringLiteral("--fault")});
  if (!run.waitForFinished(180000) || run.exitStatus() != QProcess::NormalExit || run.exitCode() != 0) {
    std::fprintf(stderr, "shot_systest: the sample system test did not run as expected\n");
    return QString();
  }
  return work + QStringLiteral("/project/linux-gcc");
}
}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QString out = QDir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".")).absolutePath();
  QDir().mkpath(out);
  QTemporaryDir folder;
  const QString results = folder.isValid() ? runSample(folder.path()) : QString();
  if (results.isEmpty()) return 1;
  DRepdocView::setInteractive(false);

  QMainWindow main;
  ShotStudio studio;
  studio.main = &main;
  QDReporterShared::instance().interactive = false;
  QDReporterShared::instance().setUp(&studio, nullptr, "REPORTER", QStringLiteral("Test Report Toolbar"));
  auto* split = new QSplitter(&main);
  auto* report = new QDReporter(QStringLiteral("Test Report"), QPixmap(), nullptr);
  QStringList files{results + QStringLiteral("/heating.xrd")};
  report->setFiles(&files, nullptr, 0);
  split->addWidget(report->contentOutlineWidget());
  split->addWidget(report);
  split->setSizes({260, 640});
  main.setCentralWidget(split);
  main.resize(900, 600);
  main.show();
  report->activated();
  app.processEvents();
  report->treePane()->expandAll();
  report->nextKO();
  app.processEvents();
  bool ok = main.grab().save(out + QStringLiteral("/systest_report.png"));

  QMainWindow traceMain;
  studio.main = &traceMain;
  QDTracer::initialize(nullptr, &studio);
  auto* traceSplit = new QSplitter(&traceMain);
  auto* trace = new QDTracer(0, {results + QStringLiteral("/heating.tsf")}, {results + QStringLiteral("/heating.tdf")});
  traceSplit->addWidget(trace->contentOutlineWidget());
  traceSplit->addWidget(trace);
  traceSplit->setSizes({200, 600});
  traceMain.setCentralWidget(traceSplit);
  traceMain.resize(800, 560);
  traceMain.show();
  trace->activated();
  app.processEvents();
  ok = traceMain.grab().save(out + QStringLiteral("/systest_trace.png")) && ok;
  return ok ? 0 : 1;
}
