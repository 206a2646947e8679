// Screenshot programs of the project layer's windows: the program's name
// says which (shot_configuration_manager, shot_new_configuration,
// shot_project_preferences, shot_tdp_directories, shot_file_types,
// shot_project_menu, shot_file_menu); the image is saved as
// OUT-DIR/<window>.png. The studio is the installation that KOLVANEDIR names.
#include "headless_studio.h"

#include "project/qdstconfiguration.h"
#include "project/qdstnodegroup.h"
#include "project/qdstproject.h"
#include "project/qdstprojectpref.h"
#include "projectfiles/qdstconfigurationmanager.h"
#include "projectfiles/qdstfile.h"
#include "projectfiles/qdstprojectmenus.h"
#include "projectfiles/qdstprojectprefpages.h"
#include "projectfiles/qdsttargetpackage.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include <memory>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QString window = QFileInfo(QString::fromLocal8Bit(argv[0])).fileName().mid(5);
  const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
  HeadlessStudio studio(true);
  // A missing port is printed, not asked about: nothing waits for a click.
  QDStProject::setModeBatch(true);
  QDStData::initialize(&studio, nullptr);
  QDStData::preferences()->setAutoTag(false);
  QDStTargetPackage::initialize(&studio, nullptr);
  QDStConfiguration::initialize(&studio, nullptr);
  QTemporaryDir dir;
  QDStProject project(dir.path() + QStringLiteral("/Heating.kvp"));
  for (const char* name : {"Host", "Host coverage", "Board"}) project.addConfiguration(QString::fromLatin1(name));
  new QDStNodeGroup(QStringLiteral("Unit tests"), &project, nullptr);
  std::unique_ptr<QWidget> shown;
  std::unique_ptr<QMenu> menu;
  if (window == QLatin1String("configuration_manager")) {
    auto* manager = new QDStConfigurationManager(&project);
    manager->listView()->setCurrentItem(manager->listView()->topLevelItem(0)->child(1));
    shown.reset(manager);
  } else if (window == QLatin1String("new_configuration")) {
    auto* dialog = new QDStNewConfigurationDialog(&project, QDStNewConfigurationDialog::PackageMode, QString());
    dialog->hostEdit()->setText(QStringLiteral("board1"));
    shown.reset(dialog);
  } else if (window == QLatin1String("project_preferences") || window == QLatin1String("tdp_directories") ||
             window == QLatin1String("file_types")) {
    QDStData::preferences()->setFileTypes(
        {{QStringLiteral("*.inc"), QStringLiteral("Include Files")}, {QStringLiteral("*.asm"), QStringLiteral("Assembler")}});
    PreferenceItem* root = QDStData::preferences()->preferenceSettings();
    PreferenceItem* page = window == QLatin1String("tdp_directories") ? root->childItem()
                           : window == QLatin1String("file_types")    ? root->childItem()->nextItem()
                                                                      : root;
    shown.reset(page->createWidget(nullptr));
    shown->resize(460, 300);
  } else if (window == QLatin1String("file_menu")) {
    auto* file = static_cast<QDStFile*>(project.addFile(QStringLiteral("src/heating.c")));
    menu.reset(QDStProjectMenus::filePopup(file, nullptr));
  } else {
    menu.reset(QDStProjectMenus::projectPopup(&project, nullptr));
  }
  QWidget* widget = menu ? static_cast<QWidget*>(menu.get()) : shown.get();
  widget->show();
  QTimer::singleShot(300, [&] {
    widget->grab().save(out + u'/' + window + QStringLiteral(".png"));
    app.quit();
  });
  return app.exec();
}
