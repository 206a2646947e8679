// The context menus of the project layer's items.
#include "projectfiles/qdstprojectmenus.h"

#include "project/qdstmodelui.h"
#include "project/qdstproject.h"
#include "projectfiles/qdstfile.h"
#include "projectfiles/qdstrootfolder.h"
#include "projectfiles/qdstsubproject.h"
#include "toolkit/qdpixmap.h"
#include "toolkit/qdsmallwidgets.h"

#include <QCoreApplication>
#include <QMenu>

namespace {

QString text(const char* context, const char* source) {
  return QCoreApplication::translate(context, source, "Menu Item Text");
}

template <typename Receiver, typename Slot>
QAction* entry(QMenu* menu, const QString& label, Receiver* receiver, Slot slot, const QString& icon = QString()) {
  QAction* a = icon.isEmpty() ? menu->addAction(label) : menu->addAction(GETPIX(icon), label);
  QObject::connect(a, &QAction::triggered, receiver, slot);
  return a;
}

QAction* boldEntry(QMenu* menu, const QString& label) {
  QFont bold = menu->font();
  bold.setWeight(QFont::Bold);
  auto* a = new QDFontMenuItem(label, bold, menu);
  menu->addAction(a);
  return a;
}

// "S&ource Control": the studio's menu of its source-control tool, else a disabled entry.
void sourceControl(QMenu* menu, const char* context, const char* label) {
  StudioInterface* studio = QDStData::studioIFace();
  const QString tool = studio ? studio->sourceControlTool() : QString();
  QMenu* tools = tool.isNull() ? nullptr : studio->sourceControlMenu(menu, tool);
  if (tools) {
    tools->setTitle(text(context, label));
    menu->addMenu(tools);
  } else {
    menu->addAction(text(context, label))->setEnabled(false);
  }
}

void sortEntry(QMenu* menu, QDStData* item, const char* context) {
  QAction* sort = entry(menu, text(context, "Sort Alphabetically"), item, &QDStData::sortChildren,
                        QStringLiteral("sort_asc_xpm"));
  sort->setCheckable(true);
  sort->setChecked(item->isAlphabeticallySorted());
  sort->setEnabled(item->child() != nullptr);
}

const bool g_registered = [] {
  QDStItemMenus project;
  project.popupMenu = QDStProjectMenus::projectPopup;
  project.addChildPopupMenu = QDStProjectMenus::projectAddChild;
  QDStWidgetUi::registerMenus("QDStProject", project);
  QDStItemMenus sub;
  sub.popupMenu = QDStProjectMenus::subProjectPopup;
  sub.localActionMenuItems = QDStProjectMenus::subProjectActions;
  QDStWidgetUi::registerMenus("QDStSubProject", sub);
  QDStItemMenus folder;
  folder.popupMenu = QDStProjectMenus::folderPopup;
  folder.addChildPopupMenu = [](QDStData*, QWidget*) -> QMenu* { return nullptr; };
  folder.addNextPopupMenu = [](QDStData*, QWidget*) -> QMenu* { return nullptr; };
  folder.viewPopupMenu = [](QDStData*, QWidget*) -> QMenu* { return nullptr; };
  folder.localActionMenuItems = [](QDStData*, QMenu*) {};
  QDStWidgetUi::registerMenus("QDStFolder", folder);
  QDStItemMenus tag = folder;
  tag.popupMenu = QDStProjectMenus::tagPopup;
  QDStWidgetUi::registerMenus("QDStATag", tag);
  tag.popupMenu = QDStProjectMenus::filePopup;
  QDStWidgetUi::registerMenus("QDStFile", tag);
  return true;
}();

}  // namespace

QMenu* QDStProjectMenus::projectAddChild(QDStData* item, QWidget* parent) {
  auto* project = qobject_cast<QDStProject*>(item);
  if (!project) return nullptr;
  QMenu* menu = QDStMenus::containerAddChild(item, parent);
  if (!menu) menu = new QMenu(parent);
  menu->addSeparator();
  entry(menu, text("QDStProject", "Add New Project..."), project, &QDStProject::addNewProject,
        QStringLiteral("newProject_xpm"));
  entry(menu, text("QDStProject", "Add Existing Project..."), project, &QDStProject::addExistingProject,
        QStringLiteral("project_xpm"));
  entry(menu, text("QDStProject", "Import..."), project, &QDStProject::importProject);
  return menu;
}

QMenu* QDStProjectMenus::projectPopup(QDStData* item, QWidget* parent) {
  auto* project = qobject_cast<QDStProject*>(item);
  if (!project) return nullptr;
  auto* menu = new QMenu(parent);
  QMenu* view = project->viewPopupMenu(menu);
  if (!view) view = new QMenu(menu);
  view->setTitle(text("QDStProject", "&View Report"));
  menu->addMenu(view);
  menu->addSeparator();
  project->localActionMenuItems(menu);
  entry(menu, text("QDStProject", "&Settings..."), project, &QDStNode::settings);
  menu->addSeparator();
  QMenu* add = project->addChildPopupMenu(menu);
  if (!add) add = new QMenu(menu);
  add->setTitle(text("QDStProject", "&Add Child"));
  QAction* addAction = menu->addMenu(add);
  menu->addSeparator();
  sourceControl(menu, "QDStProject", "S&ource Control");
  menu->addSeparator();
  entry(menu, text("QDStProject", "Proper&ties"), project, &QDStData::properties);
  QDStData* root = project->rootProject();
  addAction->setEnabled(!(root && root->isRunning()));
  return menu;
}

void QDStProjectMenus::subProjectActions(QDStData* item, QMenu* menu) {
  auto* sub = qobject_cast<QDStSubProject*>(item);
  if (!sub) return;
  if (sub->isOpen()) QDStMenus::containerActions(item, menu);
  QDStData* root = sub->rootProject();
  const bool running = root && root->isRunning();
  entry(menu, text("QDStSubProject", "&Load"), sub, &QDStSubProject::load)->setEnabled(!sub->isOpen() && !running);
  entry(menu, text("QDStSubProject", "&Unload"), sub, &QDStSubProject::unload)->setEnabled(sub->isOpen() && !running);
  entry(menu, text("QDStSubProject", "Delete"), sub, &QDStSubProject::del, QStringLiteral("delete_xpm"));
  menu->addSeparator();
  entry(menu, text("QDStSubProject", "Move &Up"), sub, &QDStNode::moveUp)->setEnabled(sub->parent() && sub->previous());
  entry(menu, text("QDStSubProject", "Move &Down"), sub, &QDStNode::moveDown)->setEnabled(sub->parent() && sub->next());
  menu->addSeparator();
}

QMenu* QDStProjectMenus::subProjectPopup(QDStData* item, QWidget* parent) {
  auto* sub = qobject_cast<QDStSubProject*>(item);
  if (!sub) return nullptr;
  if (sub->isOpen()) return projectPopup(item, parent);
  auto* menu = new QMenu(parent);
  subProjectActions(item, menu);
  entry(menu, text("QDStSubProject", "Proper&ties"), sub, &QDStData::properties);
  return menu;
}

QMenu* QDStProjectMenus::folderPopup(QDStData* item, QWidget* parent) {
  auto* folder = qobject_cast<QDStFolder*>(item);
  if (!folder) return nullptr;
  auto* root = qobject_cast<QDStRootFolder*>(item);
  const char* context = root ? "QDStRootFolder" : "QDStFolder";
  auto* menu = new QMenu(parent);
  entry(menu, text(context, "Ne&w Folder..."), folder, &QDStFolder::addFolder, QStringLiteral("folder_xpm"));
  entry(menu, text(context, "Add &Files to Folder..."), folder, qOverload<>(&QDStFolder::addFiles));
  menu->addSeparator();
  QAction* refresh = entry(menu, text(context, "&Refresh Information"), folder, &QDStFolder::taggingInformation);
  menu->addSeparator();
  if (root) {
    refresh->setEnabled(true);
    entry(menu, text(context, "Clear Dependency Files"), root, &QDStRootFolder::clearDependency);
    entry(menu, text(context, "Rebuild the Project File List"), root, &QDStRootFolder::rebuildFromProject);
  } else {
    refresh->setEnabled(!QDStFolder::taggingInProgress());
    QAction* sort = entry(menu, text(context, "Sort Alphabetically"), folder, &QDStData::sortChildren,
                          QStringLiteral("sort_asc_xpm"));
    sort->setCheckable(true);
    sort->setChecked(folder->isAlphabeticallySorted());
  }
  menu->addSeparator();
  entry(menu, text(context, "Proper&ties"), folder, &QDStData::properties);
  return menu;
}

QMenu* QDStProjectMenus::filePopup(QDStData* item, QWidget* parent) {
  auto* file = qobject_cast<QDStFile*>(item);
  if (!file) return nullptr;
  auto* menu = new QMenu(parent);
  QObject::connect(boldEntry(menu, text("QDStFile", "&Open")), &QAction::triggered, file, &QDStATag::edit);
  StudioInterface* studio = QDStData::studioIFace();
  QMenu* with = studio ? studio->openWithMenu(menu) : nullptr;
  if (with && !with->isEmpty()) {
    with->setTitle(text("QDStFile", "Open &with"));
    menu->addMenu(with);
  } else {
    delete with;
    menu->addAction(text("QDStFile", "Open &with"))->setEnabled(false);
  }
  menu->addSeparator();
  entry(menu, text("QDStFile", "&Refresh Information"), file, qOverload<>(&QDStFile::taggingInformation))
      ->setEnabled(!QDStFolder::taggingInProgress());
  sourceControl(menu, "QDStFile", "&Source Control");
  menu->addSeparator();
  entry(menu, QCoreApplication::translate("QDStFile", "Delete"), file, &QDStFile::del, QStringLiteral("delete_xpm"));
  menu->addSeparator();
  sortEntry(menu, file, "QDStFile");
  const QDStFile::FileType type = QDStFile::fileType(file->fileKey());
  const bool source = type == QDStFile::CFileType || type == QDStFile::CppFileType || type == QDStFile::AdaFileType ||
                      type == QDStFile::JavaFileType || type == QDStFile::HeaderFileType;
  if (source && file->qualifier() != QDStATag::QualJavaTestScript) {
    menu->addSeparator();
    entry(menu, text("QDStFile", "Test..."), file, &QDStATag::test);
  }
  menu->addSeparator();
  entry(menu, text("QDStFile", "Proper&ties"), file, &QDStData::properties);
  return menu;
}

QMenu* QDStProjectMenus::tagPopup(QDStData* item, QWidget* parent) {
  auto* tag = qobject_cast<QDStATag*>(item);
  if (!tag) return nullptr;
  auto* menu = new QMenu(parent);
  QObject::connect(boldEntry(menu, text("QDStATag", "Goto &Reference")), &QAction::triggered, tag, &QDStATag::edit);
  if (auto* function = qobject_cast<QDStAFunctionTag*>(item)) {
    menu->addSeparator();
    entry(menu, QCoreApplication::translate("QDStAFunctionTag", "Goto &Declaration", "Menu Item"), function,
          &QDStAFunctionTag::editDeclaration)
        ->setEnabled(function->qualifier() & QDStATag::QualBody);
    entry(menu, QCoreApplication::translate("QDStAFunctionTag", "Goto &Implementation", "Menu Item"), function,
          &QDStAFunctionTag::editImplementation)
        ->setEnabled(function->qualifier() & QDStATag::QualDeclaration);
  }
  if (tag->isTestable() && QDStData::studioIFace()) {
    menu->addSeparator();
    entry(menu, text("QDStATag", "Test..."), tag, &QDStATag::test);
  }
  menu->addSeparator();
  sortEntry(menu, tag, "QDStATag");
  menu->addSeparator();
  entry(menu, text("QDStATag", "Proper&ties"), tag, &QDStData::properties);
  return menu;
}
