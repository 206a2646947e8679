// Screenshots of the performance-profiling window in a studio main window:
// the tests tree beside the function-time report of the host port's
// results (tvi.png), and the report browser alone, test by test, with file
// names (tvi_browser.png).
// Usage: shot_tvi OUT-DIR
#include "fake_studio.h"
#include "qdtvi.h"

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
  studio.install = QStringLiteral(TVI_STAGE);
  QMainWindow main;
  studio.main = &main;
  QDTVIShared::instance().interactive = false;
  if (!loadTraceConfiguration(nullptr, &studio)) return 1;
  const QString data = QStringLiteral(TVI_DATA);
  auto* split = new QSplitter(&main);
  auto* window = new QDTVI(nullptr, "tvi", {}, {data + QStringLiteral("/heating.tsf")},
                           {data + QStringLiteral("/heating.tzf")});
  split->addWidget(window->contentOutlineWidget());
  split->addWidget(window);
  split->setSizes({220, 680});
  main.setCentralWidget(split);
  main.resize(900, 600);
  main.show();
  window->activated();
  app.processEvents();
  bool ok = main.grab().save(out + QStringLiteral("/tvi.png"));

  QDTVI two(nullptr, "tvi-two", {}, {data + QStringLiteral("/heating.tsf")}, {data + QStringLiteral("/two.tzf")});
  two.switchTestByTest();
  two.switchSourceVisible();
  two.resize(900, 600);
  two.show();
  app.processEvents();
  ok = two.browser()->grab().save(out + QStringLiteral("/tvi_browser.png")) && ok;
  return ok ? 0 : 1;
}
