// Screenshot of the report window in a studio main window: the tree of the
// sample report beside the report, the failed test selected, the summary
// of two reports on top. Saves OUT-DIR/reporter.png.
// Usage: shot_reporter OUT-DIR [REPORT-FILE...]
#include "qdreporter.h"
#include "project/qdstnullstudio.h"

#include "repdoc/drepdocview.h"

#include <QApplication>
#include <QDir>
#include <QMainWindow>
#include <QSplitter>

namespace {
class ShotStudio : public NullStudio {
public:
  QWidget* mainWindow() override { return main; }
  // The styles file of the build's staged installation.
  QString installDir() override { return QStringLiteral(REPORTER_STAGE); }
  QMainWindow* main = nullptr;
};
}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
  DRepdocView::setInteractive(false);
  QMainWindow main;
  ShotStudio studio;
  studio.main = &main;
  QDReporterShared::instance().interactive = false;
  QDReporterShared::instance().setUp(&studio, nullptr, "REPORTER", QStringLiteral("Test Report Toolbar"));
  auto* split = new QSplitter(&main);
  auto* window = new QDReporter(QStringLiteral("Test Report"), QPixmap(), nullptr);
  // Report files named after OUT-DIR are shown in place of the sample ones.
  QStringList files{QStringLiteral(REPORTER_DATA "/unit.xrd"), QStringLiteral(REPORTER_DATA "/other.xrd")};
  if (argc > 2) files.clear();
  for (int i = 2; i < argc; ++i) files.append(QString::fromLocal8Bit(argv[i]));
  window->setFiles(&files, nullptr, 0);
  split->addWidget(window->contentOutlineWidget());
  split->addWidget(window);
  split->setSizes({220, 680});
  main.setCentralWidget(split);
  main.resize(900, 600);
  main.show();
  window->activated();
  // The activation's return to the shown document is laid out first.
  app.processEvents();
  window->treePane()->expandAll();
  window->nextKO();
  window->nextKO();
  app.processEvents();
  QDir().mkpath(out);
  return main.grab().save(out + QStringLiteral("/reporter.png")) ? 0 : 1;
}
