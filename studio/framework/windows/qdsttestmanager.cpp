// The tests browser.
#include "windows/qdsttestmanager.h"

#include "project/qdsttrace.h"
#include "project/qdstdataproperty.h"
#include "project/qdstnode.h"
#include "project/qdstproject.h"
#include "project/qdstprojectpref.h"
#include "toolkit/qdpixmap.h"
#include "windows/qdstresultitems.h"
#include "windows/qdstsettingsdialog.h"

#include <QApplication>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>

namespace {
QPointer<QDStSettingsDialog> g_settings;
}

QDStTestManagerItem::QDStTestManagerItem(QDStNode* node, QTreeWidget* view, QTreeWidgetItem* after)
    : QDStDataListViewItem(node, view, after) {
  init();
}

QDStTestManagerItem::QDStTestManagerItem(QDStNode* node, QTreeWidgetItem* parent, QTreeWidgetItem* after)
    : QDStDataListViewItem(node, parent, after) {
  init();
}

QDStNode* QDStTestManagerItem::node() const { return qobject_cast<QDStNode*>(data()); }

void QDStTestManagerItem::init() {
  QDStNode* n = node();
  if (!n) return;
  connect(n, &QDStNode::buildExecuteStarted, this, &QDStTestManagerItem::startBuildExecution);
  connect(n, &QDStNode::buildExecuteFinished, this, &QDStTestManagerItem::terminateBuildExecution);
  connect(n, &QDStNode::stateChanged, this, &QDStTestManagerItem::excludeFromBuild);
  connect(n, &QDStNode::editSettings, this, &QDStTestManagerItem::openSettings);
  connect(n, &QDStNode::buildExecuteInvoked, this, &QDStTestManagerItem::clearBuildState);
  connect(n, &QDStNode::nodeCleaned, this, &QDStTestManagerItem::clearBuildState);
  initBuildState();
  initCheckState();
}

QString QDStTestManagerItem::resultPixmapName(int result) {
  switch (result) {
  case 0: return QStringLiteral("good_xpm");
  case 1: return QStringLiteral("bad_xpm");
  case 2: return QStringLiteral("stopped_xpm");
  case 3:
  case 4: return QStringLiteral("waiting_xpm");
  case 5: return QStringLiteral("white_xpm");
  default: return QString();
  }
}

QString QDStTestManagerItem::statePixmapName(int state) {
  if (state == QDStNode::IncludeForBuild) return QStringLiteral("build_xpm");
  if (state == QDStNode::ExcludeForBuild) return QStringLiteral("nobuild_xpm");
  return QStringLiteral("reportonly_xpm");
}

void QDStTestManagerItem::initBuildState() {
  const QString name = node() ? resultPixmapName(node()->lastExecutionResult()) : QString();
  if (!name.isNull()) {
    setIcon(1, GETPIX(name));
    setData(1, Qt::UserRole, name);
  }
}

void QDStTestManagerItem::initCheckState() {
  if (!node()) return;
  const QString name = statePixmapName(node()->state());
  setIcon(2, GETPIX(name));
  setData(2, Qt::UserRole, name);
}

void QDStTestManagerItem::startBuildExecution() {
  setIcon(1, GETPIX(QStringLiteral("waiting_xpm")));
  setData(1, Qt::UserRole, QStringLiteral("waiting_xpm"));
}

void QDStTestManagerItem::terminateBuildExecution() { initBuildState(); }

void QDStTestManagerItem::excludeFromBuild() {
  initCheckState();
  if (QDStNode* n = node()) QDStDataListView::propertyDialog()->setData(n);
}

void QDStTestManagerItem::clearBuildState() {
  setIcon(1, GETPIX(QStringLiteral("white_xpm")));
  setData(1, Qt::UserRole, QStringLiteral("white_xpm"));
  for (int i = 0; i < childCount(); ++i)
    if (auto* entry = dynamic_cast<QDStTestManagerItem*>(child(i))) entry->clearBuildState();
}

void QDStTestManagerItem::setOpen(bool open) {
  QDStDataListViewItem::setOpen(open);
  QDStNode* n = node();
  if (open && n && n->inherits("QDStNodeTest") && QDStData::preferences() && QDStData::preferences()->isTestNode())
    new QDStResultListViewItem(this, nullptr, n);
}

QTreeWidgetItem* QDStTestManagerItem::createItem(QTreeWidgetItem* after, QDStData* item) {
  // Without a preceding entry a node's entry comes right after "Results".
  if (!after && childCount() > 0 && entryType(child(0)) == QDStResultsEntry) after = child(0);
  if (auto* n = qobject_cast<QDStNode*>(item)) return new QDStTestManagerItem(n, this, after);
  return QDStDataListViewItem::createItem(after, item);
}

void QDStTestManagerItem::openSettings() {
  QDStNode* n = node();
  if (!n) return;
  QDStSettingsDialog* dialog = QDStTestManager::openSettingsDialog(treeWidget());
  dialog->setNode(n);
  dialog->show();
  dialog->raise();
}

QDStTestManager::QDStTestManager(QWidget* parent) : QDStDataListView(parent, "test manager") {
  setColumnCount(3);
  auto tr = [](const char* t) { return QApplication::translate("QDStTestManager", t, "List View Column Name"); };
  setHeaderLabels({tr("Items"), tr("Select"), tr("Status")});
  header()->setStretchLastSection(false);
  header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  header()->setSectionResizeMode(1, QHeaderView::Fixed);
  header()->setSectionResizeMode(2, QHeaderView::Fixed);
  header()->resizeSection(1, 20);
  header()->resizeSection(2, 20);
  // Column 0 is shown last: the result and state icons come first.
  header()->moveSection(0, 2);
  header()->hide();
  setRootIsDecorated(true);
  if (QDStProjectPref* pref = QDStData::preferences())
    connect(pref, &QDStProjectPref::updated, this, &QDStTestManager::updateTestNode);
  connect(this, &QDStDataListView::selectionChanged, this, &QDStTestManager::selectChanged);
}

QDStSettingsDialog* QDStTestManager::settingsDialog() { return g_settings; }

QDStSettingsDialog* QDStTestManager::openSettingsDialog(QWidget* parent) {
  if (!g_settings) {
    g_settings = new QDStSettingsDialog(parent, "settings", false);
    g_settings->setAttribute(Qt::WA_DeleteOnClose);
  }
  return g_settings;
}

void QDStTestManager::setProject(QDStProject* project) {
  for (const QMetaObject::Connection& c : m_projectLinks) disconnect(c);
  m_projectLinks.clear();
  clear();
  m_project = project;
  if (!project) return;
  m_projectLinks.append(connect(project, &QDStProject::unloaded, this, &QDStTestManager::unloadProject));
  auto* top = new QDStTestManagerItem(project, this);
  openEntry(top, true);
  setCurrentItem(top);
}

void QDStTestManager::unloadProject(QDStProject* project) {
  closeSettings();
  if (project == m_project) clear();
}

QDStNode* QDStTestManager::selectedNode() const {
  QTreeWidgetItem* item = currentItem();
  if (!item || item->isHidden()) return nullptr;
  if (auto* results = dynamic_cast<QDStResultListViewItem*>(item)) return results->node();
  return qobject_cast<QDStNode*>(selectedData());
}

void QDStTestManager::viewPopupMenu(QTreeWidgetItem* item, const QPoint& position, int column) {
  if (!item || column != 0) return;
  QMenu* menu = nullptr;
  if (auto* results = dynamic_cast<QDStResultListViewItem*>(item))
    menu = results->popupMenu(this);
  else if (auto* file = dynamic_cast<QDStFileResultListViewItem*>(item))
    menu = file->popupMenu(this);
  if (!menu) {
    QDStDataListView::viewPopupMenu(item, position, column);
    return;
  }
  connect(menu, &QMenu::aboutToHide, menu, &QObject::deleteLater);
  menu->popup(position);
}

void QDStTestManager::executeItem(QTreeWidgetItem* item) {
  QDStDataListView::executeItem(item);
  if (auto* results = dynamic_cast<QDStResultListViewItem*>(item)) results->viewReport();
}

void QDStTestManager::build() {
  if (QDStNode* n = selectedNode()) n->build();
}
void QDStTestManager::rebuild() {
  if (QDStNode* n = selectedNode()) n->rebuild();
}
void QDStTestManager::clean() {
  if (QDStNode* n = selectedNode()) n->clean();
}
void QDStTestManager::buildAll() {
  if (m_project) m_project->build();
}
void QDStTestManager::rebuildAll() {
  if (m_project) m_project->rebuild();
}
void QDStTestManager::cleanAll() {
  if (m_project) m_project->clean();
}
void QDStTestManager::executeAll() {
  if (m_project) m_project->execute();
}

template <typename Op>
void QDStTestManager::onParent(Op op) {
  QDStNode* n = selectedNode();
  if (auto* parent = n ? qobject_cast<QDStNode*>(n->parent()) : nullptr) op(parent);
}

void QDStTestManager::buildParent() {
  onParent([](QDStNode* p) { p->build(); });
}
void QDStTestManager::rebuildParent() {
  onParent([](QDStNode* p) { p->rebuild(); });
}
void QDStTestManager::cleanParent() {
  onParent([](QDStNode* p) { p->clean(); });
}
void QDStTestManager::executeParent() {
  onParent([](QDStNode* p) { p->execute(); });
}

void QDStTestManager::stop() {
  qCWarning(lcModelTrace, "QDStTestManager::stop() called");
  if (!m_project) return;
  qCWarning(lcModelTrace, "QDStTestManager::stop() called 2");
  m_project->stop();
}

void QDStTestManager::showSettings() {
  auto* entry = dynamic_cast<QDStTestManagerItem*>(currentItem());
  if (entry && !entry->isHidden()) entry->openSettings();
}

void QDStTestManager::closeSettings() {
  if (g_settings) g_settings->close();
}

void QDStTestManager::showConfigurationManager() {
  QDStNode* n = selectedNode();
  if (auto* project = n ? qobject_cast<QDStProject*>(n->project()) : nullptr) project->configurationManager();
}

void QDStTestManager::cut() {
  if (selectedNode()) QDStDataListView::cut();
}
void QDStTestManager::copy() {
  if (selectedNode()) QDStDataListView::copy();
}
void QDStTestManager::del() {
  QDStNode* n = selectedNode();
  if (n && n->isDeletable()) QDStDataListView::del();
}

void QDStTestManager::selectChanged(QTreeWidgetItem* item) {
  auto* entry = dynamic_cast<QDStTestManagerItem*>(item);
  if (entry && entry->node()) emit nodeChanged(entry->node());
}

void QDStTestManager::mousePressEvent(QMouseEvent* event) {
  QDStDataListView::mousePressEvent(event);
  // A click inside the state icon cycles the node's build state.
  const int x = int(event->position().x());
  auto* entry = dynamic_cast<QDStTestManagerItem*>(itemAt(event->position().toPoint()));
  if (!entry || !entry->node() || x <= 25 || x >= 35) return;
  QDStNode* n = entry->node();
  n->setState(QDStNode::State((int(n->state()) + 1) % 3));
  emit nodeChanged(n);
}
