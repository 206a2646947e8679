// Screenshot programs of the project model's windows: the program's name
// says which window it shows (shot_item_property_panel,
// shot_library_reference_dialog, shot_container_menu); the image is saved
// as OUT-DIR/<window>.png.
#include "project/qdstdataproperty.h"
#include "project/qdstmodelui.h"
#include "project/qdstnodegroup.h"
#include "project/qdstproject.h"
#include "toolkit/qdlistview.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QTimer>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QString window = QFileInfo(QString::fromLocal8Bit(argv[0])).fileName().mid(5);
  const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
  QDStProject project(QStringLiteral("Heating"), QDir::tempPath());
  auto* tests = new QDStNodeGroup(QStringLiteral("Unit tests"), &project, nullptr);
  auto* libs = new QDStNodeGroup(QStringLiteral("Libraries"), &project, tests);
  tests->setState(QDStNode::ReportFilesOnly);
  QWidget* shown = nullptr;
  QDStDataProperty panel;
  QDStLibraryReferenceDialog dialog(QStringLiteral("Kolvane"), QObject::tr("Select library node"),
                                    {QStringLiteral("libcontrol"), QStringLiteral("libsensors"), QStringLiteral("libio")});
  std::unique_ptr<QMenu> menu;
  if (window == QLatin1String("item_property_panel")) {
    panel.setData(tests);
    panel.resize(420, 220);
    shown = &panel;
  } else if (window == QLatin1String("library_reference_dialog")) {
    dialog.list()->setChecked({QStringLiteral("libsensors")});
    dialog.resize(320, 260);
    shown = &dialog;
  } else {
    menu = std::make_unique<QMenu>();
    QDStMenus::containerActions(libs, menu.get());
    menu->addAction(QObject::tr("&Settings..."));
    shown = menu.get();
  }
  shown->show();
  QTimer::singleShot(300, [&] {
    shown->grab().save(out + u'/' + window + QStringLiteral(".png"));
    app.quit();
  });
  return app.exec();
}
