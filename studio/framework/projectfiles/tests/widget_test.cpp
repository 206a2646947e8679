// The configurations manager, the project preferences' pages and the
// context menus of the project layer, on the offscreen platform.
#include "files_fixture.h"

#include "project/qdstmodelui.h"
#include "projectfiles/qdstconfigurationmanager.h"
#include "projectfiles/qdstfile.h"
#include "projectfiles/qdstprojectmenus.h"
#include "projectfiles/qdstprojectprefpages.h"
#include "projectfiles/qdstsubproject.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>

using ConfigurationsManager = FilesTest;
using PreferencePages = FilesTest;
using ProjectMenus = FilesTest;

namespace {
QStringList entries(QMenu* menu) {
  QStringList list;
  for (QAction* a : menu->actions())
    if (!a->isSeparator()) list << a->text() + (a->isEnabled() ? QString() : QStringLiteral("(off)"));
  return list;
}
}  // namespace

TEST_F(ConfigurationsManager, ButtonsFollowTheSelection) {
  auto project = newProject();
  QDStConfigurationManager manager(project.get());
  QTreeWidgetItem* root = manager.listView()->topLevelItem(0);
  ASSERT_EQ(root->childCount(), 1);
  manager.listView()->setCurrentItem(root->child(0));
  EXPECT_TRUE(manager.copyButton()->isEnabled());
  EXPECT_FALSE(manager.removeButton()->isEnabled());  // the only configuration stays
  manager.listView()->setCurrentItem(root);
  EXPECT_FALSE(manager.copyButton()->isEnabled());
  project->addConfiguration("Other");
  QDStConfigurationManager two(project.get());
  two.listView()->setCurrentItem(two.listView()->topLevelItem(0)->child(1));
  EXPECT_TRUE(two.removeButton()->isEnabled());
}

TEST_F(ConfigurationsManager, NewConfigurationNamesAndRefusals) {
  auto project = newProject();
  project->addConfiguration("Host (2)");
  project->addConfiguration("Host (3)");
  QDStNewConfigurationDialog copy(project.get(), QDStNewConfigurationDialog::CopyMode, "Host");
  EXPECT_EQ(copy.configurationName(), "Host (4)");
  QDStNewConfigurationDialog port(project.get(), QDStNewConfigurationDialog::PackageMode, QString());
  ASSERT_EQ(port.sourceList()->currentText(), "linux-gcc");
  EXPECT_EQ(port.configurationName(), "linux-gcc");
  port.hostEdit()->setText("board1");
  EXPECT_EQ(port.configurationName(), "board1> linux-gcc");
  port.hostEdit()->setText("Local Host");
  EXPECT_EQ(port.configurationName(), "linux-gcc");
  EXPECT_EQ(port.chosenPackage(), linuxGcc());
  QDStProject::setModeBatch(true);  // the refusals print instead of waiting for a click
  port.nameEdit()->setText("Host");
  port.accept();
  EXPECT_NE(port.result(), QDialog::Accepted);
  port.nameEdit()->clear();
  port.accept();
  EXPECT_NE(port.result(), QDialog::Accepted);
  port.nameEdit()->setText("  ");
  port.accept();
  EXPECT_EQ(port.result(), QDialog::Accepted);
}

TEST_F(ConfigurationsManager, RemovingAConfigurationRemovesItFromTheTree) {
  auto project = newProject();
  project->addConfiguration("Other");
  QDStConfigurationManager manager(project.get());
  manager.listView()->setCurrentItem(manager.listView()->topLevelItem(0)->child(1));
  QDStProject::setModeBatch(true);
  manager.remove();
  EXPECT_EQ(project->configurations(), QStringList({"Host"}));
  EXPECT_FALSE(project->initialConfiguration("Other"));
  EXPECT_EQ(manager.listView()->topLevelItem(0)->childCount(), 1);
}

TEST_F(PreferencePages, PagesShowStoreAndRestoreTheValues) {
  QDStProjectPref pref;
  PreferenceItem* root = pref.preferenceSettings();
  ASSERT_TRUE(root);
  EXPECT_EQ(root->title(), "Project");
  auto* dirs = qobject_cast<QDStProjectPrefDir*>(root->childItem());
  ASSERT_TRUE(dirs);
  auto* types = qobject_cast<QDStProjectPrefFileTypes*>(dirs->nextItem());
  ASSERT_TRUE(types);
  auto* general = static_cast<QDStProjectPrefGeneral*>(root);
  std::unique_ptr<QWidget> page(general->createWidget(nullptr));
  EXPECT_TRUE(general->box(0)->isChecked());
  EXPECT_FALSE(general->box(2)->isChecked());
  general->box(2)->setChecked(true);
  general->apply();
  EXPECT_TRUE(pref.verbose());
  general->defaults();
  EXPECT_FALSE(pref.verbose());
  std::unique_ptr<QWidget> dirPage(dirs->createWidget(nullptr));
  dirs->apply();
  EXPECT_EQ(dirs->rescans(), 0);  // nothing changed, nothing scanned
  dirs->pathBox()->setList({path("ports")});
  dirs->apply();
  EXPECT_EQ(dirs->rescans(), 1);
  EXPECT_EQ(pref.tdpDirList(), QStringList({path("ports")}));
  std::unique_ptr<QWidget> typePage(types->createWidget(nullptr));
  types->table()->insertRow(0);
  types->table()->setItem(0, 0, new QTableWidgetItem("*.foo"));
  types->table()->setItem(0, 1, new QTableWidgetItem("Foo"));
  types->apply();
  EXPECT_EQ(pref.fileTypes().value("*.foo"), "Foo");
  // The installed list of the studio's own preferences stays as it was.
  QDStTargetPackage::initialize(&studio(), nullptr);
}

TEST_F(ProjectMenus, ProjectFolderFileAndUnloadedSubProject) {
  auto project = newProject();
  std::unique_ptr<QMenu> menu(QDStProjectMenus::projectPopup(project.get(), nullptr));
  ASSERT_TRUE(menu);
  const QStringList top = entries(menu.get());
  for (const char* e : {"&View Report", "&Settings...", "&Add Child", "S&ource Control(off)", "Proper&ties"})
    EXPECT_TRUE(top.contains(QString::fromLatin1(e))) << e << qPrintable(top.join(u'|'));
  std::unique_ptr<QMenu> add(QDStProjectMenus::projectAddChild(project.get(), nullptr));
  const QStringList adds = entries(add.get());
  EXPECT_EQ(adds.mid(adds.size() - 3), QStringList({"Add New Project...", "Add Existing Project...", "Import..."}));
  std::unique_ptr<QMenu> root(QDStProjectMenus::folderPopup(project->rootFolder(), nullptr));
  EXPECT_EQ(entries(root.get()), QStringList({"Ne&w Folder...", "Add &Files to Folder...", "&Refresh Information",
                                              "Clear Dependency Files", "Rebuild the Project File List", "Proper&ties"}));
  auto* file = static_cast<QDStFile*>(project->addFile(QStringLiteral("src/a.c")));
  std::unique_ptr<QMenu> fileMenu(QDStProjectMenus::filePopup(file, nullptr));
  EXPECT_EQ(entries(fileMenu.get()), QStringList({"&Open", "Open &with(off)", "&Refresh Information",
                                                  "&Source Control(off)", "Delete", "Sort Alphabetically(off)",
                                                  "Test...", "Proper&ties"}));
  QDir().mkpath(path("s"));
  project->addSubProject(path("s/s.kvp"));
  auto* sub = static_cast<QDStSubProject*>(project->findNode("s"));
  ui.answer = QDStUserInterface::No;
  sub->unload();
  std::unique_ptr<QMenu> subMenu(QDStProjectMenus::subProjectPopup(sub, nullptr));
  EXPECT_EQ(entries(subMenu.get()),
            QStringList({"&Load", "&Unload(off)", "Delete", "Move &Up(off)", "Move &Down(off)", "Proper&ties"}));
}
