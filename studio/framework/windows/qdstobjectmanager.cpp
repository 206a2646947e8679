// The files-and-tags browser and its three arrangements.
#include "windows/qdstobjectmanager.h"

#include "project/qdstproject.h"
#include "projectfiles/qdstatag.h"
#include "projectfiles/qdstfile.h"
#include "projectfiles/qdstfolder.h"
#include "projectfiles/qdstrootfolder.h"
#include "toolkit/qdpixmap.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QMap>

namespace {
const QChar kSep = QLatin1Char('/');
}

QDStObjectManager::QDStObjectManager(QWidget* parent) : QDStDataListView(parent, "object manager") {
  setColumnCount(1);
  setHeaderLabels({QStringLiteral("Items")});
  header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  header()->hide();
}

QList<QDStProject*> QDStObjectManager::subProjects() const {
  QList<QDStProject*> list;
  if (!m_project) return list;
  for (QDStData* d : m_project->childrenOfClass("QDStSubProject", true))
    if (auto* p = qobject_cast<QDStProject*>(d)) list.append(p);
  return list;
}

void QDStObjectManager::setProject(QDStProject* project) {
  for (const QMetaObject::Connection& c : m_projectLinks) disconnect(c);
  m_projectLinks.clear();
  disconnectTagging();
  m_project = project;
  clear();
  if (!project) return;
  m_projectLinks.append(connect(project, &QDStProject::loaded, this, &QDStObjectManager::refresh));
  m_projectLinks.append(connect(project, &QDStProject::unloaded, this, &QDStObjectManager::refresh));
  m_projectLinks.append(connect(project, &QObject::destroyed, this, [this] {
    m_project = nullptr;
    clear();
  }));
  sortModified(project->sortMethod());
}

QDStATag* QDStObjectManager::selectedTag() const {
  QTreeWidgetItem* item = currentItem();
  return item && !item->isHidden() ? qobject_cast<QDStATag*>(selectedData()) : nullptr;
}

QDStFolder* QDStObjectManager::selectedFolder() const {
  QTreeWidgetItem* item = currentItem();
  return item && !item->isHidden() ? qobject_cast<QDStFolder*>(selectedData()) : nullptr;
}

void QDStObjectManager::disconnectTagging() {
  if (!m_project) return;
  QList<QDStProject*> projects = subProjects();
  projects.prepend(m_project);
  for (QDStProject* p : projects) {
    if (QDStRootFolder* root = p->rootFolder()) {
      disconnect(root, &QDStFolder::taggingStarted, nullptr, nullptr);
      disconnect(root, &QDStFolder::taggingTerminated, nullptr, nullptr);
    }
  }
}

void QDStObjectManager::routeTagging(QDStProject* project, void (QDStObjectManager::*rebuild)()) {
  QDStRootFolder* root = project->rootFolder();
  if (!root) return;
  disconnect(root, &QDStFolder::taggingStarted, nullptr, nullptr);
  disconnect(root, &QDStFolder::taggingTerminated, nullptr, nullptr);
  connect(root, &QDStFolder::taggingStarted, this, &QDStObjectManager::tagStarted);
  connect(root, &QDStFolder::taggingTerminated, this, rebuild);
}

void QDStObjectManager::sortModified(int method) {
  if (!m_project || !m_project->rootFolder()) return;
  disconnectTagging();
  if (method == 1)
    sortByType();
  else if (method == 2)
    sortAlpha();
  else
    sortByFile();
}

void QDStObjectManager::refresh() {
  if (m_project) sortModified(m_project->sortMethod());
}

void QDStObjectManager::sortByFile() {
  emit processTerminated();
  clear();
  emit extSortModified(0);
  if (!m_project || !m_project->rootFolder()) return;
  QTreeWidgetItem* previous = new QDStDataListViewItem(m_project->rootFolder(), this, nullptr);
  openEntry(previous, true);
  for (QDStProject* sub : subProjects()) {
    if (!sub->rootFolder()) continue;
    previous = new QDStDataListViewItem(sub->rootFolder(), this, previous);
    openEntry(previous, true);
  }
}

QTreeWidgetItem* QDStObjectManager::heading(QDStProject* project, QTreeWidgetItem* after) {
  auto* entry = new QTreeWidgetItem(this, after);
  entry->setText(0, project->name());
  entry->setIcon(0, GETPIX(QStringLiteral("project_xpm")));
  entry->setExpanded(true);
  return entry;
}

namespace {

// Tags of the class below the root that are root items.
QList<QDStData*> listObject(QDStRootFolder* root, const char* className) {
  QList<QDStData*> list;
  for (QDStData* d : root->childrenOfClass(className, true)) {
    auto* tag = qobject_cast<QDStATag*>(d);
    if (tag && tag->isARootItem()) list.append(d);
  }
  return list;
}

bool inJavaScript(const QDStATag* tag) {
  const QDStFile* file = tag->file();
  return file && (file->qualifier() & QDStATag::QualJavaTestScript);
}

}  // namespace

void QDStObjectManager::buildTypeGroups(QDStProject* project, QTreeWidgetItem* heading) {
  QDStRootFolder* root = project->rootFolder();
  QList<QDStData*> tests, classes, functions, packages;
  for (QDStData* d : listObject(root, "QDStATag")) {
    auto* tag = static_cast<QDStATag*>(d);
    if (!tag->file()) continue;
    if (qstrcmp(tag->metaObject()->className(), "QDStATag") != 0 && !inJavaScript(tag)) continue;
    if (tag->qualifier() & (QDStATag::QualInterface | QDStATag::QualPackage)) continue;
    tests.append(d);
  }
  for (QDStData* d : listObject(root, "QDStAClassTag"))
    if (!inJavaScript(static_cast<QDStATag*>(d))) classes.append(d);
  for (QDStData* d : listObject(root, "QDStAFunctionTag"))
    if (qstrcmp(d->metaObject()->className(), "QDStAMethodTag") != 0) functions.append(d);
  for (QDStData* d : listObject(root, "QDStAPackageTag"))
    if (!inJavaScript(static_cast<QDStATag*>(d))) packages.append(d);
  const bool sorted = m_project->isAlphabeticallySorted();
  auto tr = [](const char* text) { return QApplication::translate("QDStObjectManager", text, "List View Item Text"); };
  QDStDataListListViewItem* group = new QDStDataListListViewItem(heading, nullptr, nullptr, tests, tr("Test Items"));
  group->QDStSortableListViewItem::setAlphabeticallySorted(sorted);
  auto* classGroup = new QDStDataListListViewItem(heading, group, nullptr, classes, tr("Classes"));
  classGroup->QDStSortableListViewItem::setAlphabeticallySorted(sorted);
  group = new QDStDataListListViewItem(heading, classGroup, nullptr, functions, tr("Functions"));
  group->QDStSortableListViewItem::setAlphabeticallySorted(sorted);
  group = new QDStPackageListListViewItem(project, heading, group, nullptr, packages, tr("Packages"));
  group->QDStSortableListViewItem::setAlphabeticallySorted(sorted);
  openEntry(classGroup, true);
}

void QDStObjectManager::arrange(int method, void (QDStObjectManager::*rebuild)(),
                                void (QDStObjectManager::*fill)(QDStProject*, QTreeWidgetItem*)) {
  emit processTerminated();
  clear();
  emit extSortModified(method);
  if (!m_project || !m_project->rootFolder()) return;
  // Each project with a root folder under a heading of its own; a file
  // analysis empties the view and its end builds it again.
  QTreeWidgetItem* top = nullptr;
  QList<QDStProject*> projects = subProjects();
  projects.prepend(m_project);
  for (QDStProject* project : projects) {
    if (!project->rootFolder()) continue;
    routeTagging(project, rebuild);
    top = heading(project, top);
    (this->*fill)(project, top);
  }
}

void QDStObjectManager::sortByType() { arrange(1, &QDStObjectManager::sortByType, &QDStObjectManager::buildTypeGroups); }

QString QDStObjectManager::extraitRacine(const QString& path) {
  const int from = path.size() > 1 && path.at(1) == QLatin1Char(':') ? 3 : 1;
  const int at = path.indexOf(kSep, from);
  return at < 0 ? QString() : path.left(at);
}

QString QDStObjectManager::extraitChemin(const QString& path) {
  const int from = path.size() > 1 && path.at(1) == QLatin1Char(':') ? 3 : 1;
  const int at = path.indexOf(kSep, from);
  return at < 0 ? path : path.mid(at + 1);
}

QString QDStObjectManager::extraitRepertoire(const QString& path) {
  const int last = path.lastIndexOf(kSep, path.size() - 2);
  if (last < 0) return QString();
  const int before = path.lastIndexOf(kSep, last - 1);
  return path.mid(before + 1, last - before - 1);
}

void QDStObjectManager::supprimeRepCommun(QList<FichierTemp>& files) {
  if (files.isEmpty()) return;
  const QString directory = extraitRepertoire(files.first().path);
  if (files.size() == 1) {
    files.first().path = directory + kSep + QFileInfo(files.first().path).fileName();
    return;
  }
  for (;;) {
    const QString first = extraitRacine(files.first().path);
    if (first.isNull()) {
      for (FichierTemp& f : files) f.path = directory + kSep + f.path;
      return;
    }
    for (const FichierTemp& f : files)
      if (extraitRacine(f.path) != first) return;
    for (FichierTemp& f : files) f.path = extraitChemin(f.path);
  }
}

void QDStObjectManager::generatePackage(QTreeWidgetItem* parent, const QList<FichierTemp>& files) {
  QMap<QString, QList<FichierTemp>> groups;
  for (const FichierTemp& f : files) {
    const QString first = extraitRacine(f.path);
    if (first.isNull()) {
      auto* entry = new QDStDataListViewItem(f.file, parent, nullptr);
      entry->updateExpandable();
      continue;
    }
    groups[first].append({extraitChemin(f.path), f.file});
  }
  QTreeWidgetItem* previous = nullptr;
  for (auto it = groups.cbegin(); it != groups.cend(); ++it) {
    auto* entry = new QTreeWidgetItem(parent, previous);
    entry->setText(0, it.key());
    entry->setIcon(0, GETPIX(QStringLiteral("folderclosed_xpm")));
    previous = entry;
    generatePackage(entry, it.value());
  }
}

void QDStObjectManager::buildDirectories(QDStProject* project, QTreeWidgetItem* heading) {
  QList<FichierTemp> files;
  for (QDStData* d : project->rootFolder()->childrenOfClass("QDStFile", true))
    if (auto* file = qobject_cast<QDStFile*>(d)) files.append({QDir::fromNativeSeparators(file->absolutePath()), file});
  supprimeRepCommun(files);
  generatePackage(heading, files);
  if (m_project->isAlphabeticallySorted()) heading->sortChildren(0, Qt::AscendingOrder);
}

void QDStObjectManager::sortAlpha() { arrange(2, &QDStObjectManager::sortAlpha, &QDStObjectManager::buildDirectories); }

void QDStObjectManager::startTaggingInformation() {
  if (m_project) m_project->taggingInformation();
}

void QDStObjectManager::stopTaggingInformation() { QDStFolder::stopTaggingInformation(); }

void QDStObjectManager::clearDependencies() {
  if (!m_project) return;
  if (m_project->rootFolder()) m_project->rootFolder()->clearDependency();
  for (QDStProject* sub : subProjects())
    if (sub->rootFolder()) sub->rootFolder()->clearDependency();
}

void QDStObjectManager::rebuild() {
  if (!m_project) return;
  m_project->rebuildFileList();
  for (QDStProject* sub : subProjects()) sub->rebuildFileList();
}

QTreeWidgetItem* QDStObjectManager::findEntry(QDStData* item) const {
  for (int i = 0; i < topLevelItemCount(); ++i)
    if (QTreeWidgetItem* found = rechercheBranche(topLevelItem(i), item)) return found;
  return nullptr;
}

void QDStObjectManager::addNodeViewItem(QDStData* item) {
  if (!m_project) return;
  if (m_project->sortMethod() != 0) {
    refresh();
    return;
  }
  if (!item || !item->parent() || !(qobject_cast<QDStFolder*>(item) || qobject_cast<QDStFile*>(item))) return;
  auto* parent = dynamic_cast<QDStDataListViewItem*>(findEntry(item->parent()));
  if (!parent) return;
  if (!parent->isExpanded()) {
    openEntry(parent, true);
    return;
  }
  if (!parent->findChildDataItem(item)) parent->addDataItem(item);
}

void QDStObjectManager::removeNodeViewItem(QDStData* item) {
  if (!m_project) return;
  if (m_project->sortMethod() != 0) {
    refresh();
    return;
  }
  QTreeWidgetItem* entry = findEntry(item);
  if (!entry) return;
  QTreeWidgetItem* parent = entry->parent();
  const int index = parent ? parent->indexOfChild(entry) : indexOfTopLevelItem(entry);
  QTreeWidgetItem* next = parent ? parent->child(index + 1) : topLevelItem(index + 1);
  if (!next) next = itemAbove(entry);
  if (!next) next = topLevelItem(0) != entry ? topLevelItem(0) : nullptr;
  setCurrentItem(next);
  delete entry;
}

void QDStObjectManager::addFolder() {
  if (QDStFolder* folder = selectedFolder()) folder->addFolder();
}

void QDStObjectManager::addFiles() {
  if (QDStFolder* folder = selectedFolder()) folder->addFiles();
}

void QDStObjectManager::tagStarted() {
  emit processStarted();
  clear();
}

void QDStObjectManager::selectChanged(QTreeWidgetItem* item) {
  if (auto* bound = dynamic_cast<QDStDataListViewItem*>(item))
    if (bound->data()) emit dataChanged(bound->data());
}
