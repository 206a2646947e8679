// Screenshot of the property editor over the sample definition file: the
// group tree, the table of the compiler settings with one value of its own,
// and the help of the current property. Usage: shot_property_editor OUT-DIR
#include "toolkit/qdlogmonitor.h"
#include "toolkit/qdpropertyeditor.h"
#include "toolkit/qdpropertystore.h"
#include "test_stores.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QTimer>

#include <memory>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 2) return 64;
  QDLogConsole log;
  std::unique_ptr<QDPropertyMapGroup> root(QDPropertyMapLoader().load(
      QStringLiteral(DV_TOOLKIT_TESTS "/resources/settings.def"), {{"C", 0x1}, {"CPP", 0x2}, {"ADA", 0x4}}, {0xFF}, &log));
  if (!root) return 1;
  QDPropertyStore project;
  project.setProperty(QStringLiteral("flags"), QStringLiteral("-O2"));
  project.setProperty(QStringLiteral("includes"), QStringList{"include", "../common"});
  project.setProperty(QStringLiteral("level"), 3);
  ChildStore config(&project);
  config.setProperty(QStringLiteral("debug"), true);
  root->setPropertyStore(&config);
  QDPropertyEditor editor(true);
  editor.setWindowTitle(QStringLiteral("Settings"));
  editor.setMask(0x1);
  editor.resize(720, 420);
  editor.setPropertyGroup(root.get());
  editor.setEditingPropertyGroup(QStringLiteral("Build"));
  editor.show();
  editor.table()->setCurrentCell(0, 1);
  QTimer::singleShot(300, [&] {
    const QString out = QDir(QString::fromLocal8Bit(argv[1])).filePath(QStringLiteral("property_editor.png"));
    app.exit(editor.grab().save(out) ? 0 : 1);
  });
  return app.exec();
}
