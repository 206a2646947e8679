// Screenshots of the memory-profiling window in a studio main window: the
// tests tree beside the report of the host port's results (svi.png), and
// the report browser alone on a Java test's snapshot tables (svi_browser.png).
// Usage: shot_svi OUT-DIR
#include "fake_studio.h"
#include "qdsvi.h"

#include "repdoc/drepdocview.h"

#include <QApplication>
#include <QDir>
#include <QSplitter>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
  QDir().mkpath(out);
  DRepdocView::setInteractive(false);
  FakeStudio studio;
  studio.install = QStringLiteral(SVI_STAGE);
  QMainWindow main;
  studio.main = &main;
  QDSVIShared::instance().interactive = false;
  if (!QDSVI::initialize(nullptr, &studio)) return 1;
  const QString data = QStringLiteral(SVI_DATA);
  auto* split = new QSplitter(&main);
  auto* window = new QDSVI(nullptr, "svi", {}, {data + QStringLiteral("/faults.tsf")},
                           {data + QStringLiteral("/faults.tmf")});
  window->setRootName(QStringLiteral("faults"));
  window->reload();
  split->addWidget(window->contentOutlineWidget());
  split->addWidget(window);
  split->setSizes({240, 660});
  main.setCentralWidget(split);
  main.resize(900, 600);
  main.show();
  window->activated();
  app.processEvents();
  bool ok = main.grab().save(out + QStringLiteral("/svi.png"));

  QDSVI java(nullptr, "svi-java", {}, {data + QStringLiteral("/java.tsf")}, {data + QStringLiteral("/java.tmf")});
  java.switchJavaEvent(1);
  java.switchJavaEvent(8);
  java.resize(800, 500);
  java.show();
  app.processEvents();
  ok = java.browser()->grab().save(out + QStringLiteral("/svi_browser.png")) && ok;
  return ok ? 0 : 1;
}
