// Screenshot programs of the node kinds' context menus: the program's name
// says which menu it shows (shot_test_node_menu, shot_file_reference_menu,
// shot_user_command_menu); the image is saved as OUT-DIR/<menu>.png.
#include "project/qdstnullstudio.h"

#include "project/nodes/qdstnodemenus.h"
#include "project/nodes/qdstnodesource.h"
#include "project/nodes/qdstnodeunittesting.h"
#include "project/nodes/qdstnodeuser.h"
#include "project/qdstdatafactory.h"
#include "project/qdstproject.h"

#include <QApplication>
#include <QDir>
#include <QDomDocument>
#include <QFileInfo>
#include <QMenu>
#include <QTimer>

namespace {
struct ShotStudio : NullStudio {
  QStringList featureList(const QUuid&) override {
    return {QStringLiteral("Reporter"), QStringLiteral("Duv"), QStringLiteral("Tracer")};
  }
};
}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QString window = QFileInfo(QString::fromLocal8Bit(argv[0])).fileName().mid(5);
  const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
  // The menus live in the widget library, which this program then loads.
  QDStNodeMenus::install();
  ShotStudio studio;
  QDStData::initialize(&studio, nullptr);
  QDStProject project(QStringLiteral("Heating"), QDir::tempPath());
  project.addConfiguration(QStringLiteral("Default"));
  project.setCurrentConfiguration(QStringLiteral("Default"));
  auto* test = new QDStNodeUnitTesting(QStringLiteral("heating"), &project, nullptr);
  project.addChild(test, nullptr);
  test->addOutFileName(QStringLiteral("XRD"), QDir::temp().filePath(QStringLiteral("heating.xrd")));
  QDomDocument doc;
  doc.setContent(QStringLiteral("<source><nodefile_ref><node><data><name>heating.c</name></data></node>"
                                "<filepath>heating.c</filepath></nodefile_ref><source_child/></source>"));
  QDStData* source = QDStDataFactory::create(doc.documentElement(), 1, test, nullptr);
  auto* user = new QDStNodeUser(QStringLiteral("Archive results"), test, source);
  test->addChild(user, source);
  QDStData* item = window == QLatin1String("file_reference_menu") ? source
                   : window == QLatin1String("user_command_menu") ? static_cast<QDStData*>(user)
                                                                  : test;
  std::unique_ptr<QMenu> menu(item->popupMenu(nullptr));
  if (!menu) return 1;
  menu->show();
  QTimer::singleShot(300, [&] {
    menu->grab().save(out + u'/' + window + QStringLiteral(".png"));
    app.quit();
  });
  return app.exec();
}
