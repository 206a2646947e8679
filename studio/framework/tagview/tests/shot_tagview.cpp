// Screenshot programs of the graphical tags: shot_component_selection_page
// (the page with metrics, unit view of a C project) and shot_metrics_graph
// (the testability metrics graph dialog with names shown); the image is
// saved as OUT-DIR/<window>.png.
#include "tagview_world.h"

#include "tagview/qdstcomponentselectionpage.h"
#include "tagview/qdstgraphicaltagdialogs.h"
#include "tagview/qdstgraphicaltagview.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QString window = QFileInfo(QString::fromLocal8Bit(argv[0])).fileName().mid(5);
  const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
  TagWorld world(4, 6);
  QWidget* shown = nullptr;
  QDStComponentSelectionPage page(QStringLiteral("Select the units to test. The metrics columns help you choose "
                                                 "the units whose testing needs most care."),
                                  1, true);
  QDStGraphicalTagSelectionDlg dialog(1, 1);
  const QList<QDStCheckTestedTagItem*> items = world.fillUnits(page.unitSelectionView(), 23);
  if (window == QLatin1String("component_selection_page")) {
    page.updatePage(1, true, true);
    page.resize(640, 420);
    shown = &page;
  } else {
    dialog.selector()->view()->setItems(items, 3, 2);
    dialog.show();
    dialog.selector()->view()->updatePlot(3, 2, dialog.selector()->view()->horizontalStep(),
                                          dialog.selector()->view()->verticalStep(), true);
    shown = &dialog;
  }
  shown->show();
  app.processEvents();
  const bool saved = shown->grab().save(out + QStringLiteral("/") + window + QStringLiteral(".png"));
  return saved ? 0 : 1;
}
