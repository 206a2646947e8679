// Screenshots of the curve viewer in a studio main window: the values list
// beside the chart of a sample table in each mode (kvx_curves.png,
// kvx_xy.png, kvx_xyz.png), and the configuration dialog (kvx_config.png).
// Usage: shot_kvx OUT-DIR
#include "fake_studio.h"
#include "qdkvxconfig.h"
#include "qdkvxgraphic.h"
#include "qdkvxviewer.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <cmath>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
  QDir().mkpath(out);
  QTemporaryDir dir;
  // A damped oscillation seen by three variables of a looped test.
  const QString table = dir.filePath(QStringLiteral("loop_1.kvx"));
  QFile file(table);
  if (!file.open(QIODevice::WriteOnly)) return 1;
  file.write("ini_t\tobt_pos\tobt_speed\tmin_pos\tmax_pos\n");
  for (int i = 0; i < 60; ++i) {
    const double t = i * 0.25;
    file.write(QStringLiteral("%1\t%2\t%3\t-8\t8\n")
                   .arg(t)
                   .arg(6 * std::exp(-t / 8) * std::cos(t), 0, 'f', 3)
                   .arg(-6 * std::exp(-t / 8) * std::sin(t), 0, 'f', 3)
                   .toUtf8());
  }
  file.close();

  QMainWindow main;
  FakeStudio studio;
  studio.main = &main;
  QDKVXViewer::setStudio(&studio);
  QDKVXViewer::setInteractive(false);
  auto* split = new QSplitter(&main);
  auto* viewer = new QDKVXViewer;
  QStringList files{table};
  viewer->setFiles(&files, nullptr, 0);
  split->addWidget(viewer->contentOutlineWidget());
  viewer->contentOutlineWidget()->show();
  split->addWidget(viewer);
  split->setSizes({300, 700});
  main.setCentralWidget(split);
  main.resize(1000, 640);
  main.show();
  viewer->activated();
  for (int c = 0; c < 4; ++c) viewer->valuesList()->resizeColumnToContents(c);
  viewer->doubleClicked(viewer->item(QStringLiteral("obt_pos")));
  viewer->doubleClicked(viewer->item(QStringLiteral("min_pos")));
  viewer->doubleClicked(viewer->item(QStringLiteral("max_pos")));
  viewer->doubleClicked(viewer->item(QStringLiteral("ini_t")));
  bool ok = true;
  auto shoot = [&](const char* name) {
    app.processEvents();
    ok = main.grab().save(out + u'/' + QLatin1String(name)) && ok;
  };
  shoot("kvx_curves.png");
  viewer->setDisplayMode(QDKVXViewer::XY);
  viewer->setAsX(viewer->item(QStringLiteral("obt_pos")));
  viewer->setAsY(viewer->item(QStringLiteral("obt_speed")));
  if (viewer->item(QStringLiteral("obt_pos"))->asY) viewer->setAsY(viewer->item(QStringLiteral("obt_pos")));
  shoot("kvx_xy.png");
  viewer->setDisplayMode(QDKVXViewer::XYZ);
  viewer->setAsX(viewer->item(QStringLiteral("obt_pos")));
  viewer->setAsY(viewer->item(QStringLiteral("obt_speed")));
  if (QDKVXItem* z = viewer->item(QStringLiteral("ini_t")); z && !z->asZ) viewer->toggleAsZ(z);
  if (QDKVXItem* z = viewer->item(QStringLiteral("obt_speed")); z && z->asZ) viewer->toggleAsZ(z);
  shoot("kvx_xyz.png");

  QDKVXConfig* config = viewer->config();
  config->automaticBox()->setChecked(false);
  config->showBox(2, 1)->setChecked(false);
  config->updateEnabled();
  config->show();
  app.processEvents();
  ok = config->grab().save(out + QStringLiteral("/kvx_config.png")) && ok;
  config->hide();
  return ok ? 0 : 1;
}
