// The project explorer, its menus and the relay of the studio's editing commands.
#include "windows/qdstprojectview.h"

#include "project/qdstdata.h"
#include "project/qdstdataproperty.h"
#include "project/qdstnode.h"
#include "project/qdstplugin.h"
#include "project/qdstproject.h"
#include "project/qdstundo.h"
#include "project/nodes/qdstnodefileref.h"
#include "projectfiles/qdstfolder.h"
#include "projectfiles/qdstnodeanalysemacro.h"
#include "toolkit/qdpixmap.h"
#include "windows/qdstbuildtoolbar.h"
#include "windows/qdstobjectmanager.h"
#include "windows/qdstprojectstatusbar.h"
#include "windows/qdsttestmanager.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QMainWindow* studioMainWindow() {
  StudioInterface* studio = QDStData::studioIFace();
  return studio ? qobject_cast<QMainWindow*>(studio->mainWindow()) : nullptr;
}

// Inserts the menu into the menu bar at the index (at the end when the bar is shorter).
void insertMenu(QMenuBar* bar, QMenu* menu, int index) {
  const QList<QAction*> actions = bar->actions();
  if (index < actions.size())
    bar->insertMenu(actions.at(index), menu);
  else
    bar->addMenu(menu);
}

}  // namespace

QDStProjectView::QDStProjectView(QWidget* parent, const char* name, Qt::WindowFlags flags) : QDStudioWidget(parent) {
  setWindowFlags(flags);
  if (name) setObjectName(QString::fromLatin1(name));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  m_tabs = new QTabWidget(this);
  m_tabs->setTabPosition(QTabWidget::South);
  layout->addWidget(m_tabs);

  auto* testsPage = new QWidget(m_tabs);
  auto* testsLayout = new QVBoxLayout(testsPage);
  testsLayout->setContentsMargins(0, 0, 0, 0);
  auto* settingsRow = new QHBoxLayout;
  settingsRow->setContentsMargins(2, 2, 2, 2);
  settingsRow->setSpacing(2);
  auto* settingsButton = new QToolButton(testsPage);
  settingsButton->setIcon(GETPIX(QStringLiteral("settings_xpm")));
  settingsRow->addWidget(settingsButton);
  settingsRow->addWidget(new QLabel(tr("Settings...", "Label"), testsPage));
  settingsRow->addStretch(10);
  testsLayout->addLayout(settingsRow);
  m_tests = new QDStTestManager(testsPage);
  testsLayout->addWidget(m_tests);
  m_tabs->addTab(testsPage, GETPIX(QStringLiteral("test_xpm")), tr("Project Browser", "Tab Bar Text"));

  auto* assetsPage = new QWidget(m_tabs);
  auto* assetsLayout = new QVBoxLayout(assetsPage);
  assetsLayout->setContentsMargins(0, 0, 0, 0);
  auto* sortRow = new QHBoxLayout;
  sortRow->setContentsMargins(2, 2, 2, 2);
  sortRow->setSpacing(2);
  sortRow->addWidget(new QLabel(tr("Sort Method:", "Label"), assetsPage));
  m_sort = new QComboBox(assetsPage);
  m_sort->addItems({tr("By File", "Combo Box Item"), tr("By Object", "Combo Box Item"),
                    tr("By Directory", "Combo Box Item")});
  sortRow->addWidget(m_sort);
  sortRow->addSpacing(10);
  m_alpha = new QToolButton(assetsPage);
  m_alpha->setObjectName(tr("Alphabetical Sorting Button", "Tool Button Name"));
  m_alpha->setIcon(GETPIX(QStringLiteral("sort_asc_xpm")));
  m_alpha->setText(tr("Sort Alphabetically", "Tool Button Text Label"));
  m_alpha->setToolTip(m_alpha->text());
  m_alpha->setCheckable(true);
  sortRow->addWidget(m_alpha);
  sortRow->addStretch();
  assetsLayout->addLayout(sortRow);
  m_objects = new QDStObjectManager(assetsPage);
  assetsLayout->addWidget(m_objects);
  m_tabs->addTab(assetsPage, GETPIX(QStringLiteral("file_xpm")), tr("Asset Browser", "Tab Bar Text"));

  setWhatsThis(tr("The Project Explorer allows you to navigate, construct and execute the components of your project. "
                  "The Project Explorer organizes your workspace from two viewpoints:\n\nProject Browser: This tab "
                  "displays your project as a tree view, as it is to be executed.\n\nAsset Browser: Source code and "
                  "test script components are displayed on an object or elementary level.\n\nTo change views, select "
                  "the corresponding tab in the lower section of the Project Explorer window."));
  setFocusPolicy(Qt::StrongFocus);
  m_tests->setFocusProxy(this);
  m_objects->setFocusProxy(this);

  connect(settingsButton, &QToolButton::clicked, m_tests, &QDStTestManager::showSettings);
  connect(m_tests, &QDStTestManager::nodeChanged, this, &QDStProjectView::selectNode);
  connect(m_sort, qOverload<int>(&QComboBox::activated), m_objects, &QDStObjectManager::sortModified);
  connect(m_alpha, &QToolButton::released, this, &QDStProjectView::sortAlphabetical);
  connect(m_objects, &QDStObjectManager::extSortModified, this, &QDStProjectView::setSortMethod);
  connect(m_objects, &QDStObjectManager::processStarted, this, &QDStProjectView::objectManagerBusy);
  connect(m_objects, &QDStObjectManager::processTerminated, this, &QDStProjectView::objectManagerReady);
  connect(m_tests, &QDStDataListView::returnPressed, this, &QDStProjectView::defaultAction);
  connect(m_objects, &QDStDataListView::returnPressed, this, &QDStProjectView::defaultAction);

  QMainWindow* main = studioMainWindow();
  if (!main) return;
  m_projectMenu = new QMenu(tr("&Project", "Project Menu Bar Item Text"), main);
  insertMenu(main->menuBar(), m_projectMenu, 4);
  m_toolbar = new QDStMWBuildToolBar(main);
  m_toolbar->setWindowTitle(tr("Build Operations", "Build ToolBar Text"));
  m_toolbar->setAllowedAreas(Qt::TopToolBarArea);
  main->addToolBar(Qt::TopToolBarArea, m_toolbar);
  m_buildMenu = new QMenu(tr("&Build", "Build Menu Bar Item Text"), main);
  insertMenu(main->menuBar(), m_buildMenu, 5);
  buildMenu(m_buildMenu);
  connect(m_tests, &QDStTestManager::nodeChanged, this, &QDStProjectView::changeNode);
  connect(m_projectMenu, &QMenu::aboutToShow, this, [this] { projectMenu(m_projectMenu); });
  connect(m_buildMenu, &QMenu::aboutToShow, this, [this] { buildMenu(m_buildMenu); });
  if (!QDStProjectStatusBar::projectStatusBar()) {
    new QDStProjectStatusBar(main->statusBar());
    m_ownsStatusBar = true;
  }
}

QDStProjectView::~QDStProjectView() {
  QDStDataListView::closeProperties();
  delete m_projectMenu.data();
  delete m_buildMenu.data();
  delete m_toolbar.data();
  if (m_ownsStatusBar) delete QDStProjectStatusBar::projectStatusBar();
}

QDStDataListView* QDStProjectView::activeListView() const {
  switch (m_tabs->currentIndex()) {
  case 0: return m_tests;
  case 1: return m_objects;
  default: return nullptr;
  }
}

QDStData* QDStProjectView::selectedData() const {
  QDStDataListView* view = activeListView();
  return view ? view->selectedData() : nullptr;
}

QString QDStProjectView::macro(const QString& text) {
  QDStDataListView* view = activeListView();
  if (!view) return text;
  QDStNodeAnalyseMacro analyser(view->selectedData());
  return analyser.analyse(text, QString(), nullptr);
}

bool QDStProjectView::isUndoEnabled() { return QDStData::isUndoAvailable(); }
bool QDStProjectView::isRedoEnabled() { return QDStData::isRedoAvailable(); }

bool QDStProjectView::isDelEnabled() {
  QDStData* item = selectedData();
  return item && item->isDeletable();
}

template <typename Op>
void QDStProjectView::onActive(Op op) {
  QDStDataListView* view = activeListView();
  if (!view) return;
  op(view);
  emit stateChanged();
}

void QDStProjectView::cut() {
  onActive([](QDStDataListView* v) { v->cut(); });
}
void QDStProjectView::copy() {
  onActive([](QDStDataListView* v) { v->copy(); });
}
void QDStProjectView::paste() {
  onActive([](QDStDataListView* v) { v->paste(); });
}
void QDStProjectView::del() {
  onActive([](QDStDataListView* v) { v->del(); });
}
void QDStProjectView::undo() {
  onActive([](QDStDataListView* v) { v->undo(); });
}
void QDStProjectView::redo() {
  onActive([](QDStDataListView* v) { v->redo(); });
}

void QDStProjectView::find(const QString& text) {
  if (QDStDataListView* view = activeListView()) view->find(text);
}

void QDStProjectView::setProject(QDStProject* project) {
  m_tests->setProject(nullptr);
  m_objects->setProject(nullptr);
  if (QDStDataUndoActionManager* undo = QDStData::undoManager()) undo->clear();
  if (m_project) disconnect(m_project, &QDStProject::unloaded, this, &QDStProjectView::unloadProject);
  if (!project) {
    QDStDataListView::closeProperties();
    return;
  }
  m_project = project;
  connect(project, &QDStProject::unloaded, this, &QDStProjectView::unloadProject);
  setSortMethod(project->sortMethod());
  m_alpha->setChecked(project->isAlphabeticallySorted());
  if (!hasFocus()) setFocus();
  m_tests->setProject(project);
  m_objects->setProject(project);
  emit stateChanged();
}

void QDStProjectView::setSortMethod(int method) {
  m_sort->setCurrentIndex(method);
  if (m_project) m_project->setSortMethod(method);
}

void QDStProjectView::resort() {
  if (m_objects && m_sort) m_objects->sortModified(m_sort->currentIndex());
}

void QDStProjectView::sortChildren(QDStData* item) {
  if (item) item->setAlphabeticallySorted(!item->isAlphabeticallySorted(), true);
  if (QTreeWidgetItem* current = m_objects->currentItem()) {
    m_objects->openEntry(current, false);
    m_objects->openEntry(current, true);
  }
}

void QDStProjectView::sortAlphabeticalFromMenu() {
  if (!m_project) return;
  m_project->setAlphabeticallySorted(!m_project->isAlphabeticallySorted(), true);
  m_alpha->setChecked(m_project->isAlphabeticallySorted());
  resort();
}

void QDStProjectView::sortAlphabetical() {
  if (!m_project) return;
  m_project->setAlphabeticallySorted(m_alpha->isChecked(), true);
  resort();
}

void QDStProjectView::testProcessMonitor() {
  QDStData* item = selectedData();
  if (auto* project = item ? qobject_cast<QDStProject*>(item->project()) : nullptr) project->testProcessMonitor();
}

void QDStProjectView::defaultAction(QTreeWidgetItem* item) {
  if (auto* entry = dynamic_cast<QDStDataListViewItem*>(item))
    if (entry->data()) entry->data()->doubleClickAction();
  setFocus();
}

void QDStProjectView::selectNode(QDStNode*) {
  if (m_buildMenu) buildMenu(m_buildMenu);
}

void QDStProjectView::changeNode(QDStNode* node) {
  emit stateChanged();
  if (m_toolbar) m_toolbar->setNode(node);
}

void QDStProjectView::unloadProject(QDStProject* project) {
  if (project == m_project) QDStDataListView::closeProperties();
}

void QDStProjectView::showProperties() {
  QDStDataProperty* panel = QDStDataListView::propertyDialog();
  if (StudioInterface* studio = QDStData::studioIFace()) studio->showOutputPage(panel);
  panel->setData(selectedData());
}

void QDStProjectView::rebuildProjectFile() {
  m_objects->rebuild();
  if (m_sort->currentIndex() != 0) m_objects->sortModified(m_sort->currentIndex());
}

void QDStProjectView::objectManagerBusy() {
  m_sort->setEnabled(false);
  m_alpha->setEnabled(false);
}

void QDStProjectView::objectManagerReady() {
  m_sort->setEnabled(true);
  m_alpha->setEnabled(true);
}

void QDStProjectView::keyPressEvent(QKeyEvent* event) {
  if (QDStDataListView* view = activeListView()) {
    event->ignore();
    QApplication::sendEvent(view, event);
    if (event->isAccepted()) return;
  }
  QDStudioWidget::keyPressEvent(event);
}

void QDStProjectView::projectMenu(QMenu* menu) {
  if (!menu || !studioMainWindow()) return;
  menu->clear();
  auto action = [this, menu](const QString& text, const QString& description, auto slotOwner, auto slot) {
    QAction* a = menu->addAction(text);
    a->setToolTip(description);
    connect(a, &QAction::triggered, slotOwner, slot);
    return a;
  };
  const bool running = m_project && m_project->isRunning();
  QMenu* add = menu->addMenu(tr("&Add to Current Project", "Menu Item Text"));
  const bool folderSelected = m_tabs->currentIndex() == 1 && m_objects->selectedFolder();
  QAction* a = add->addAction(tr("Ne&w Folder..."));
  a->setToolTip(tr("New Folder..."));
  a->setEnabled(folderSelected);
  connect(a, &QAction::triggered, m_objects, [this] {
    if (QDStFolder* f = m_objects->selectedFolder()) f->addFolder();
  });
  a = add->addAction(tr("New &File..."));
  a->setToolTip(tr("New File..."));
  a->setEnabled(folderSelected);
  connect(a, &QAction::triggered, m_objects, [this] {
    if (QDStFolder* f = m_objects->selectedFolder()) f->addFiles();
  });
  add->addSeparator();
  QDStNode* node = m_tabs->currentIndex() == 0 ? m_tests->selectedNode() : nullptr;
  for (int which = 0; which < 2; ++which) {
    QMenu* sub = node ? (which == 0 ? node->addChildPopupMenu(add) : node->addNextPopupMenu(add)) : nullptr;
    if (!sub) sub = new QMenu(add);
    sub->setTitle(which == 0 ? tr("&Add Child") : tr("A&ppend"));
    QAction* entry = add->addMenu(sub);
    entry->setEnabled(node && !sub->isEmpty() && !running);
  }
  menu->addSeparator();
  action(tr("&Settings...", "Menu Item Text"), tr("Settings", "Menu Item Name"), m_tests, &QDStTestManager::showSettings);
  action(tr("&Configuration..."), tr("Configuration"), m_tests, &QDStTestManager::showConfigurationManager);
  menu->addSeparator();
  m_refresh = action(tr("Refresh Files &Information", "Menu Item text"), tr("Refresh Files &Information", "Menu Item Name"),
                     m_objects, &QDStObjectManager::startTaggingInformation);
  m_stop = action(tr("Stop Files &Information"), tr("Stop Files &Information"), m_objects,
                  &QDStObjectManager::stopTaggingInformation);
  action(tr("Remove all &Dependencies"), tr("Remove all Dependencies"), m_objects, &QDStObjectManager::clearDependencies);
  action(tr("Rebuild Project File &List"), tr("Rebuild Project File List"), this, &QDStProjectView::rebuildProjectFile);
  menu->addSeparator();
  QMenu* sort = menu->addMenu(tr("S&ort Asset Browser", "Menu Item Text"));
  const int method = m_project ? m_project->sortMethod() : -1;
  const char* names[] = {"By File", "By Object", "By Directory"};
  void (QDStObjectManager::*sorts[])() = {&QDStObjectManager::sortByFile, &QDStObjectManager::sortByType,
                                          &QDStObjectManager::sortAlpha};
  for (int i = 0; i < 3; ++i) {
    QAction* s = sort->addAction(tr(names[i]));
    s->setCheckable(true);
    s->setChecked(method == i);
    connect(s, &QAction::triggered, m_objects, sorts[i]);
  }
  sort->addSeparator();
  QAction* alpha = sort->addAction(GETPIX(QStringLiteral("sort_asc_xpm")), tr("Alphabetically"));
  alpha->setCheckable(true);
  alpha->setChecked(m_project && m_project->isAlphabeticallySorted());
  connect(alpha, &QAction::triggered, this, &QDStProjectView::sortAlphabeticalFromMenu);
  menu->addSeparator();
  QAction* monitor = action(tr("Test Process &Monitor"), tr("Test Process Monitor"), this, &QDStProjectView::testProcessMonitor);
  monitor->setIcon(GETPIX(QStringLiteral("tpmmini_xpm")));
  menu->addSeparator();
  action(tr("&Properties", "Action Text"), tr("Properties", "Action Name"), this, &QDStProjectView::showProperties);
  const bool tagging = QDStFolder::taggingInProgress();
  m_refresh->setEnabled(!tagging);
  m_stop->setEnabled(tagging);
  sort->menuAction()->setEnabled(!tagging);
}

void QDStProjectView::buildMenu(QMenu* menu) {
  QMainWindow* main = studioMainWindow();
  if (!menu || !main) return;
  menu->clear();
  struct Entry {
    const char* text;
    const char* description;
    const char* name;
    QKeySequence key;
    const char* icon;
    void (QDStTestManager::*slot)();
  };
  const Entry entries[] = {
      {"Build &Project", "Build Project", "build_all", QKeySequence(Qt::Key_F8), nullptr, &QDStTestManager::buildAll},
      {"Rebu&ild Project", "Rebuild Project", "rebuild_all", {}, nullptr, &QDStTestManager::rebuildAll},
      {"Clea&n Project", "Clean Project", "clean_Project", QKeySequence(Qt::Key_F11), nullptr, &QDStTestManager::cleanAll},
      {"Execu&te Project", "Execute Project", "execute_all", {}, nullptr, &QDStTestManager::executeAll},
      {nullptr, nullptr, nullptr, {}, nullptr, nullptr},
      {"B&uild Parent", "Build Parent", "build_parent", QKeySequence(Qt::Key_F5), "make_xpm", &QDStTestManager::buildParent},
      {"Rebui&ld Parent", "Rebuild Parent", "rebuild_parent", {}, nullptr, &QDStTestManager::rebuildParent},
      {"Cle&an Parent", "Clean Parent", "clean_Parent", {}, "clean_xpm", &QDStTestManager::cleanParent},
      {"E&xecute Parent", "Execute Parent", "execute_Parent", {}, nullptr, &QDStTestManager::executeParent}};
  QDStNode* node = m_tests->selectedNode();
  const bool running = m_project && m_project->isRunning();
  const bool hasParent = node && node->parent();
  bool parentPart = false;
  for (const Entry& e : entries) {
    if (!e.text) {
      menu->addSeparator();
      parentPart = true;
      continue;
    }
    auto* a = new QAction(tr(e.text, "Action Text"), main);
    a->setToolTip(tr(e.description, "Action Name"));
    a->setObjectName(QString::fromLatin1(e.name));
    a->setShortcut(e.key);
    if (e.icon) a->setIcon(GETPIX(QString::fromLatin1(e.icon)));
    a->setEnabled(!running && (!parentPart || hasParent));
    connect(a, &QAction::triggered, m_tests, e.slot);
    connect(menu, &QMenu::aboutToShow, a, [a] { a->deleteLater(); }, Qt::SingleShotConnection);
    menu->addAction(a);
  }
  menu->addSeparator();
  if (node && m_tests->isVisible()) node->localActionMenuItems(menu);
  auto* stop = menu->addAction(GETPIX(QStringLiteral("stop_xpm")), tr("&Stop", "Action Text"));
  stop->setToolTip(tr("Stop", "Action Name"));
  stop->setObjectName(QStringLiteral("stop"));
  stop->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_End));
  connect(stop, &QAction::triggered, m_tests, &QDStTestManager::stop);
  menu->addSeparator();
  QMenu* options = m_toolbar ? m_toolbar->executionFlagMenu(menu) : new QMenu(menu);
  options->setTitle(tr("&Options", "build options item"));
  menu->addMenu(options)->setEnabled(node && !qobject_cast<QDStNodeFileRef*>(node));
}
