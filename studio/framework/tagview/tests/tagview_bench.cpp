// The work the benchmark times: `tagview-bench N` fills a component
// selection page with N units of a C project (metric cells set), shows it,
// opens the metrics graph dialog on them and lays it out; it prints the
// milliseconds the page and the graph took.
#include "tagview_world.h"

#include "tagview/qdstcomponentselectionpage.h"
#include "tagview/qdstgraphicaltagdialogs.h"
#include "tagview/qdstgraphicaltagview.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int n = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 1000;
  TagWorld world(std::max(1, n / 10), 10);
  QElapsedTimer clock;
  clock.start();
  QDStComponentSelectionPage page(QStringLiteral("Select the units to test."), 1, true);
  const QList<QDStCheckTestedTagItem*> items = world.fillUnits(page.unitSelectionView(), n / 4 + 7);
  page.updatePage(1, true, true);
  page.resize(640, 480);
  page.show();
  app.processEvents();
  const qint64 pageTime = clock.elapsed();
  QDStGraphicalTagSelectionDlg dialog(1, 1);
  dialog.selector()->view()->setItems(items, 3, 2);
  dialog.show();
  app.processEvents();
  dialog.resize(900, 700);
  app.processEvents();
  const qint64 total = clock.elapsed();
  std::printf("%d units: page %lld ms, page and graph %lld ms, %d boxes placed\n", n,
              static_cast<long long>(pageTime), static_cast<long long>(total),
              int(dialog.selector()->view()->placedBoxes().size()));
  return 0;
}
