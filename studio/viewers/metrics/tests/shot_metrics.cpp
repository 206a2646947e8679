// Screenshots of the metrics viewer in a studio main window: the root page
// with its chart and function table (metrics_root.png), a file's page
// (metrics_file.png), the object view with its class chart
// (metrics_objects.png) and the preference pages (metrics_preferences.png).
// Usage: shot_metrics OUT-DIR
#include "fake_studio.h"
#include "metfixture.h"
#include "qmetricpref.h"
#include "qmetricviewer.h"
#include "qmetviewdata.h"
#include "qmetviewtree.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QSplitter>
#include <QTemporaryDir>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
  QDir().mkpath(out);
  QTemporaryDir dir;
  const QStringList files = writeSampleProject(dir.path());

  QMainWindow main;
  FakeStudio studio;
  studio.main = &main;
  QMetricViewer::setStudio(&studio);
  QMetricViewer::setInteractive(false);
  auto* split = new QSplitter(&main);
  QStringList list = files;
  auto* viewer = new QMetricViewer(nullptr, "metrics", {}, &list);
  split->addWidget(viewer->contentOutlineWidget());
  viewer->contentOutlineWidget()->show();
  split->addWidget(viewer);
  split->setSizes({260, 840});
  main.setCentralWidget(split);
  main.resize(1100, 720);
  main.show();
  viewer->activated();
  viewer->graphFileRoot(3);
  bool ok = true;
  auto shoot = [&](QWidget* w, const char* name) {
    app.processEvents();
    ok = w->grab().save(out + u'/' + QLatin1String(name)) && ok;
  };
  shoot(&main, "metrics_root.png");
  QMetWidgetTree* tree = viewer->treePane();
  tree->fileList()->expandAll();
  QTreeWidgetItem* util = tree->fileList()->firstItem()->child(tree->fileList()->firstItem()->childCount() - 1);
  tree->fileList()->setCurrentItem(util);
  shoot(&main, "metrics_file.png");
  viewer->changeView();
  tree->objectList()->expandAll();
  shoot(&main, "metrics_objects.png");

  QWidget prefs;
  auto* row = new QHBoxLayout(&prefs);
  QMetricPref* pref = QMetricPref::instance();
  row->addWidget(pref->generalPage()->createWidget(&prefs));
  row->addWidget(pref->stylesPage()->createWidget(&prefs));
  prefs.resize(900, 420);
  prefs.show();
  shoot(&prefs, "metrics_preferences.png");
  delete viewer;
  return ok ? 0 : 1;
}
