// The widgets of the project model: dialogs, menus and viewer windows,
// installed in the model when the widget library is loaded.
#include "project/qdstmodelui.h"

#include "project/qdstnodecontainer.h"
#include "project/qdstnodelink.h"
#include "project/qdstproject.h"
#include "project/qdstudiowindow.h"
#include "project/nodes/qdstnodesystemtesting.h"
#include "project/nodes/qdstnodesystemtestingscript.h"
#include "project/nodes/qdstnodevirtualtester.h"
#include "toolkit/qdlistview.h"
#include "toolkit/qdmessagebox.h"
#include "toolkit/qdpixmap.h"
#include "toolkit/qdsmallwidgets.h"
#include "windows/qdstvtconfiguration.h"
#include "windows/qdstvtdeployment.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QMenu>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

QMap<QByteArray, QDStItemMenus>& menuTable() {
  static QMap<QByteArray, QDStItemMenus> table;
  return table;
}

// The menus registered for the item's class or its nearest base class.
template <typename F>
F findMenu(QDStData* item, F QDStItemMenus::*entry) {
  for (const QMetaObject* m = item ? item->metaObject() : nullptr; m; m = m->superClass()) {
    auto it = menuTable().constFind(QByteArray(m->className()));
    if (it != menuTable().constEnd() && (*it).*entry) return (*it).*entry;
  }
  return nullptr;
}

bool interactive() { return !QDStProject::modeBatch(); }

QAction* addEntry(QMenu* menu, const QString& text, QObject* receiver, void (QDStNode::*slot)()) {
  QAction* a = menu->addAction(text);
  QObject::connect(a, &QAction::triggered, static_cast<QDStNode*>(receiver), slot);
  return a;
}

QString menuText(const char* text) { return QCoreApplication::translate("QDStNodeContainer", text, "Menu Item Text"); }

// The plug-in entries (ids 10, 11 ...) of the test-node plug-ins, then a separator.
void addPluginEntries(QMenu* menu, QDStNodeContainer* container, bool append) {
  const QStringList features = QDStNodeContainer::testNodePluginFeatures();
  for (int i = 0; i < features.size(); ++i) {
    QUnknownInterface* iface = nullptr;
    QDStNodePluginCenter::nodePluginCenter()->queryComponentInterface(features[i], QDStInterfaceId::node, &iface);
    auto* plugin = dynamic_cast<QDStTestNodePlugin*>(iface);
    if (plugin) {
      QAction* a = menu->addAction(plugin->displayName(features[i]));
      const int id = 10 + i;
      QObject::connect(a, &QAction::triggered, container, [container, id, append] {
        append ? container->appendWithId(id) : container->addChildWithId(id);
      });
    }
    if (iface) iface->release();
  }
  if (!features.isEmpty()) menu->addSeparator();
}

const bool g_installed = [] {
  static QDStWidgetUi ui;
  QDStUserInterface::install(&ui);
  static QRegularExpressionValidator validator(QRegularExpression(QStringLiteral("[^.,]+$")));
  QDStNode::setNameValidator(&validator);
  QDStItemMenus container;
  container.popupMenu = QDStMenus::containerPopup;
  container.addChildPopupMenu = QDStMenus::containerAddChild;
  container.addNextPopupMenu = QDStMenus::containerAddNext;
  container.viewPopupMenu = QDStMenus::containerView;
  container.localActionMenuItems = QDStMenus::containerActions;
  QDStWidgetUi::registerMenus("QDStNodeContainer", container);
  QDStItemMenus link;
  link.popupMenu = QDStMenus::linkPopup;
  link.addNextPopupMenu = QDStMenus::linkAddNext;
  link.addChildPopupMenu = [](QDStData*, QWidget*) -> QMenu* { return nullptr; };
  link.viewPopupMenu = [](QDStData*, QWidget*) -> QMenu* { return nullptr; };
  link.localActionMenuItems = [](QDStData*, QMenu*) {};
  QDStWidgetUi::registerMenus("QDStNodeLink", link);
  return true;
}();

}  // namespace

void QDStWidgetUi::registerMenus(const char* className, const QDStItemMenus& menus) {
  menuTable().insert(QByteArray(className), menus);
}

// --- dialogs ---

QString QDStWidgetUi::clipboardText() {
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return QDStUserInterface::clipboardText();
  return QGuiApplication::clipboard()->text();
}

void QDStWidgetUi::setClipboardText(const QString& text) {
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return QDStUserInterface::setClipboardText(text);
  QGuiApplication::clipboard()->setText(text);
}

void QDStWidgetUi::message(MessageKind kind, const QString& caption, const QString& text, bool interactive) {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
    QDStUserInterface::message(kind, caption, text, interactive);
    return;
  }
  QWidget* parent = QDStData::mainWindow();
  const bool show = interactive && !QDStProject::modeBatch();
  if (kind == Critical)
    QDMessageBox::critical(parent, show, caption, text);
  else if (kind == Warning)
    QDMessageBox::warning(parent, show, caption, text);
  else
    QDMessageBox::information(parent, show, caption, text);
}

QDStUserInterface::Answer QDStWidgetUi::question(const QString& caption, const QString& text) {
  if (!interactive() || !qobject_cast<QApplication*>(QCoreApplication::instance())) return Yes;
  QMessageBox box(QMessageBox::Warning, caption, text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                  QDStData::mainWindow());
  box.setDefaultButton(QMessageBox::Yes);
  box.setEscapeButton(QMessageBox::Cancel);
  const int r = box.exec();
  return r == QMessageBox::Yes ? Yes : r == QMessageBox::No ? No : Cancel;
}

QString QDStWidgetUi::askText(const QString& caption, const QString& label) {
  if (!interactive()) return QString();
  bool ok = false;
  const QString text = QInputDialog::getText(QDStData::mainWindow(), caption, label, QLineEdit::Normal, QString(), &ok);
  return ok ? text : QString();
}

QStringList QDStWidgetUi::askOpenFileNames(const QString& caption, const QString& directory,
                                           const QStringList& filters) {
  if (!interactive()) return {};
  return QFileDialog::getOpenFileNames(QDStData::mainWindow(), caption, directory, filters.join(QStringLiteral(";;")));
}

QString QDStWidgetUi::askSaveFileName(const QString& caption, const QString& directory, const QStringList& filters) {
  if (!interactive()) return QString();
  return QFileDialog::getSaveFileName(QDStData::mainWindow(), caption, directory, filters.join(QStringLiteral(";;")));
}

QStringList QDStWidgetUi::askChecked(const QString& caption, const QString& title, const QStringList& items) {
  if (!interactive()) return {};
  QDStLibraryReferenceDialog dialog(caption, title, items, QDStData::mainWindow());
  return dialog.exec() == QDialog::Accepted ? dialog.checked() : QStringList();
}

void QDStWidgetUi::beginProgress(const QString& label, const QString& cancelText, int steps) {
  delete m_progress;
  if (!interactive()) return;
  m_progress = new QProgressDialog(label, cancelText, 0, steps, QApplication::activeWindow());
  m_progress->setWindowModality(Qt::ApplicationModal);
  m_progress->setMinimumDuration(500);
}

bool QDStWidgetUi::stepProgress(const QString& label) {
  if (!m_progress) return true;
  m_progress->setLabelText(label);
  m_progress->setValue(m_progress->value() + 1);
  return !m_progress->wasCanceled();
}

bool QDStWidgetUi::progressCanceled() { return m_progress && m_progress->wasCanceled(); }

void QDStWidgetUi::endProgress() { delete m_progress; }

void QDStWidgetUi::setWaitCursor(bool on) {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
  if (on)
    QApplication::setOverrideCursor(Qt::WaitCursor);
  else
    QApplication::restoreOverrideCursor();
}

QObject* QDStWidgetUi::showViewer(QObject* window, QDStViewerPlugin* viewer, const QString& feature,
                                  QStringList& files, const nodeData& node) {
  auto* shown = qobject_cast<QDStViewerWindow*>(window);
  if (shown) {
    shown->setFiles(&files, nullptr, 0);
  } else {
    StudioInterface* studio = QDStData::studioIFace();
    shown = viewer->create(files, studio ? studio->workspace() : nullptr, feature.toLatin1().constData());
  }
  if (!shown) return nullptr;
  shown->setNode(node);
  if (StudioInterface* studio = QDStData::studioIFace()) studio->addWindow(shown);
  shown->setFocus();
  return shown;
}

int QDStWidgetUi::choose(const QString& caption, const QString& text, const QStringList& buttons, int defaultButton,
                         int escapeButton) {
  if (!interactive() || !qobject_cast<QApplication*>(QCoreApplication::instance()))
    return QDStUserInterface::choose(caption, text, buttons, defaultButton, escapeButton);
  QMessageBox box(QMessageBox::Information, caption, text, QMessageBox::NoButton, QDStData::mainWindow());
  QList<QAbstractButton*> added;
  for (const QString& b : buttons) added.append(box.addButton(b, QMessageBox::ActionRole));
  if (QAbstractButton* d = added.value(defaultButton)) box.setDefaultButton(qobject_cast<QPushButton*>(d));
  if (QAbstractButton* e = added.value(escapeButton)) box.setEscapeButton(e);
  box.exec();
  const int chosen = int(added.indexOf(box.clickedButton()));
  return chosen < 0 ? escapeButton : chosen;
}

QObject* QDStWidgetUi::createViewerWindow(QDStViewerPlugin* viewer, QStringList& files, bool inWorkspace) {
  if (!viewer) return nullptr;
  StudioInterface* studio = QDStData::studioIFace();
  return viewer->create(files, inWorkspace && studio ? studio->workspace() : nullptr, nullptr);
}

void QDStWidgetUi::setViewerFiles(QObject* window, const QStringList& files, const QStringList* second, int mode) {
  auto* w = qobject_cast<QDStViewerWindow*>(window);
  if (!w) return;
  QStringList first = files;
  QStringList other = second ? *second : QStringList();
  w->setFiles(&first, second ? &other : nullptr, mode);
}

void QDStWidgetUi::setViewerNode(QObject* window, const nodeData& node) {
  if (auto* w = qobject_cast<QDStViewerWindow*>(window)) w->setNode(node);
}

void QDStWidgetUi::setViewerMode(QObject* window, int mode) {
  if (auto* w = qobject_cast<QDStViewerWindow*>(window)) w->setMode(mode);
}

void QDStWidgetUi::setViewerChannel(QObject* window, int channel) {
  if (auto* w = qobject_cast<QDStViewerWindow*>(window)) w->setChannel(channel);
}

void QDStWidgetUi::addViewerWindow(QObject* window) {
  auto* w = qobject_cast<QDStViewerWindow*>(window);
  StudioInterface* studio = QDStData::studioIFace();
  if (w && studio) studio->addWindow(w);
}

void QDStWidgetUi::focusViewerWindow(QObject* window) {
  if (auto* w = qobject_cast<QDStViewerWindow*>(window)) w->setFocus();
}

// The virtual testers of a system-test script: the drivers are made, copied
// and removed in the script by the dialog itself; true once it is closed.
bool QDStWidgetUi::editVirtualTesters(QDStData* script, QDRes* taggedData, const QStringList& testers) {
  auto* node = qobject_cast<QDStNodeSystemTestingScript*>(script);
  if (!interactive() || !node) return false;
  QDStSystemTestingVirtualTesterDialog dialog(QDStData::mainWindow());
  dialog.initialize(node, taggedData, &testers);
  dialog.exec();
  return true;
}

void QDStWidgetUi::editDeployment(QDStData* node, QDRes* taggedData, const QList<QDStData*>& testers) {
  auto* systemTesting = qobject_cast<QDStNodeSystemTesting*>(node);
  if (!interactive() || !systemTesting) return;
  QList<QDStNodeVirtualTester*> drivers;
  for (QDStData* tester : testers)
    if (auto* driver = qobject_cast<QDStNodeVirtualTester*>(tester)) drivers.append(driver);
  QDStVirtualTesterDeploymentDialog dialog(QDStData::mainWindow());
  dialog.initialize(systemTesting, taggedData, drivers);
  dialog.exec();
}

// --- menus by class ---

QMenu* QDStWidgetUi::popupMenu(QDStData* item, QWidget* parent) {
  auto f = findMenu(item, &QDStItemMenus::popupMenu);
  return f ? f(item, parent) : nullptr;
}
QMenu* QDStWidgetUi::addChildPopupMenu(QDStData* item, QWidget* parent) {
  auto f = findMenu(item, &QDStItemMenus::addChildPopupMenu);
  return f ? f(item, parent) : nullptr;
}
QMenu* QDStWidgetUi::addNextPopupMenu(QDStData* item, QWidget* parent) {
  auto f = findMenu(item, &QDStItemMenus::addNextPopupMenu);
  return f ? f(item, parent) : nullptr;
}
QMenu* QDStWidgetUi::viewPopupMenu(QDStData* item, QWidget* parent) {
  auto f = findMenu(item, &QDStItemMenus::viewPopupMenu);
  return f ? f(item, parent) : nullptr;
}
void QDStWidgetUi::localActionMenuItems(QDStData* item, QMenu* menu) {
  if (auto f = findMenu(item, &QDStItemMenus::localActionMenuItems)) f(item, menu);
}

QMenu* QDStMenus::containerView(QDStData* item, QWidget* parent) {
  auto* node = qobject_cast<QDStNodeContainer*>(item);
  StudioInterface* studio = QDStData::studioIFace();
  if (!node || !studio) return nullptr;
  auto* menu = new QMenu(parent);
  QFont bold = menu->font();
  bold.setWeight(QFont::Bold);
  auto* all = new QDFontMenuItem(menuText(QT_TR_NOOP("&All")), bold, menu);
  all->setData(QDStData::getViewerIdByName(QStringLiteral("All_Report")));
  menu->addAction(all);
  menu->addSeparator();
  QStringList viewers = studio->featureList(QDStInterfaceId::viewer);
  bool someReport = false;
  for (const QDStNodeContainer::ReportEntry& e : QDStNodeContainer::reportEntries()) {
    const QString feature = QString::fromLatin1(e.feature);
    if (!viewers.contains(feature)) continue;
    QAction* a = menu->addAction(menuText(e.text));
    a->setData(QDStData::getViewerIdByName(feature));
    QStringList files;
    node->outFileNames(QString::fromLatin1(e.kind), files);
    a->setEnabled(!files.isEmpty());
    someReport = someReport || !files.isEmpty();
  }
  all->setEnabled(someReport);
  for (const QString& f : QDStNodeContainer::neverExtendedViewers()) viewers.removeAll(f);
  node->setExtendedViewers(viewers);
  QObject::connect(menu, &QMenu::triggered, node, [node](QAction* a) {
    if (a->data().isValid()) node->openReportById(a->data().toInt());
  });
  return menu;
}

namespace {
// The extended viewers after the built-in reports: one entry per feature,
// enabled when the viewer would get files.
void addExtendedViewers(QDStNodeContainer* node, QMenu* menu) {
  QStringList viewers = node->extendedViewers();
  if (viewers.isEmpty()) return;
  menu->addSeparator();
  viewers.sort();
  for (const QString& feature : viewers) {
    QAction* a = menu->addAction(QCoreApplication::translate("QDStNodeContainer", feature.toLatin1().constData()));
    a->setData(QDStData::getViewerIdByName(feature));
    QStringList files;
    node->outFileNameForViewer(feature, files, nullptr);
    a->setEnabled(!files.isEmpty());
  }
}
}  // namespace

void QDStMenus::containerActions(QDStData* item, QMenu* menu) {
  auto* node = QDStNode::toNode(item);
  if (!node || !menu) return;
  const bool idle = !node->isRunning();
  QAction* build = addEntry(menu, menuText(QT_TR_NOOP("&Build")), node, &QDStNode::build);
  build->setIcon(GETPIX(QStringLiteral("make_xpm")));
  build->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
  QAction* rebuild = addEntry(menu, menuText(QT_TR_NOOP("&Rebuild")), node, &QDStNode::rebuild);
  rebuild->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
  QAction* clean = addEntry(menu, menuText(QT_TR_NOOP("&Clean")), node, &QDStNode::clean);
  clean->setIcon(GETPIX(QStringLiteral("clean_xpm")));
  QAction* execute = menu->addAction(
      QCoreApplication::translate("QDStNodeContainer", "&Execute %1", "Menu Item Text, %1 is the node name")
          .arg(node->name()));
  execute->setIcon(GETPIX(QStringLiteral("execute_xpm")));
  QObject::connect(execute, &QAction::triggered, node, &QDStNode::execute);
  for (QAction* a : {build, rebuild, clean, execute}) a->setEnabled(idle);
  menu->addSeparator();
}

namespace {
// The built-in node kinds of the add-child and append menus, with their slots.
struct KindEntry {
  const char* text;
  void (QDStNodeContainer::*add)();
  void (QDStNodeContainer::*append)();
};
const KindEntry g_kinds[] = {
    {QT_TR_NOOP("Library..."), &QDStNodeContainer::addLibraryNode, &QDStNodeContainer::appendLibraryNode},
    {QT_TR_NOOP("Application..."), &QDStNodeContainer::addApplicationNode, &QDStNodeContainer::appendApplicationNode},
    {QT_TR_NOOP("Component Testing for C++..."), &QDStNodeContainer::addObjectTestingNode,
     &QDStNodeContainer::appendObjectTestingNode},
    {QT_TR_NOOP("System Testing..."), &QDStNodeContainer::addSystemTestingNode,
     &QDStNodeContainer::appendSystemTestingNode},
    {QT_TR_NOOP("Component Testing for C or Ada..."), &QDStNodeContainer::addUnitTestingNode,
     &QDStNodeContainer::appendUnitTestingNode},
    {QT_TR_NOOP("Component Testing for Java..."), &QDStNodeContainer::addJavaTestingNode,
     &QDStNodeContainer::appendJavaTestingNode}};

void addKinds(QMenu* menu, QDStNodeContainer* node, bool append) {
  for (const KindEntry& k : g_kinds)
    QObject::connect(menu->addAction(menuText(k.text)), &QAction::triggered, node, append ? k.append : k.add);
}
}  // namespace

QMenu* QDStMenus::containerAddChild(QDStData* item, QWidget* parent) {
  auto* node = qobject_cast<QDStNodeContainer*>(item);
  if (!node || !QDStData::studioIFace()) return nullptr;
  auto* menu = new QMenu(parent);
  addEntry(menu, menuText(QT_TR_NOOP("Add a New File...")), node, &QDStNode::addNewFile);
  menu->addSeparator();
  QObject::connect(menu->addAction(menuText(QT_TR_NOOP("Group..."))), &QAction::triggered, node, &QDStNodeContainer::addGroupNode);
  addEntry(menu, menuText(QT_TR_NOOP("Files...")), node, &QDStNode::addFiles);
  menu->addSeparator();
  addKinds(menu, node, false);
  menu->addSeparator();
  addPluginEntries(menu, node, false);
  addEntry(menu, menuText(QT_TR_NOOP("External command...")), node, &QDStNode::addUserNode);
  return menu;
}

QMenu* QDStMenus::containerAddNext(QDStData* item, QWidget* parent) {
  auto* node = qobject_cast<QDStNodeContainer*>(item);
  if (!node || !QDStData::studioIFace()) return nullptr;
  auto* menu = new QMenu(parent);
  QObject::connect(menu->addAction(menuText(QT_TR_NOOP("Group..."))), &QAction::triggered, node, &QDStNodeContainer::appendGroupNode);
  menu->addSeparator();
  addKinds(menu, node, true);
  menu->addSeparator();
  addPluginEntries(menu, node, true);
  addEntry(menu, menuText(QT_TR_NOOP("External command...")), node, &QDStNode::appendUserNode);
  return menu;
}

namespace {
// Move Up, Move Down, Delete and Properties, the tail of the nodes' menus.
void addTail(QDStNode* node, QMenu* menu, bool locked) {
  QAction* up = addEntry(menu, menuText(QT_TR_NOOP("Move &Up")), node, &QDStNode::moveUp);
  QAction* down = addEntry(menu, menuText(QT_TR_NOOP("Move &Down")), node, &QDStNode::moveDown);
  up->setEnabled(node->parent() && node->previous() && !locked);
  down->setEnabled(node->parent() && node->next() && !locked);
  menu->addSeparator();
  QAction* del = menu->addAction(GETPIX(QStringLiteral("delete_xpm")),
                                 QCoreApplication::translate("QDStNodeContainer", "Delete"));
  QObject::connect(del, &QAction::triggered, node, &QDStNode::del);
  menu->addSeparator();
  QObject::connect(menu->addAction(menuText(QT_TR_NOOP("Proper&ties"))), &QAction::triggered, node, &QDStData::properties);
}
}  // namespace

QMenu* QDStMenus::containerPopup(QDStData* item, QWidget* parent) {
  auto* node = qobject_cast<QDStNodeContainer*>(item);
  if (!node) return nullptr;
  auto* menu = new QMenu(parent);
  QMenu* view = node->viewPopupMenu(menu);
  if (view) addExtendedViewers(node, view);
  QMenu* addChild = node->addChildPopupMenu(menu);
  QMenu* addNext = node->addNextPopupMenu(menu);
  if (!view || !addChild || !addNext) {
    delete menu;
    return nullptr;
  }
  view->setTitle(menuText(QT_TR_NOOP("&View Report")));
  menu->addMenu(view);
  menu->addSeparator();
  node->localActionMenuItems(menu);
  addEntry(menu, menuText(QT_TR_NOOP("&Settings...")), node, &QDStNode::settings);
  menu->addSeparator();
  addChild->setTitle(menuText(QT_TR_NOOP("&Add Child")));
  addNext->setTitle(menuText(QT_TR_NOOP("A&ppend")));
  QAction* child = menu->addMenu(addChild);
  QAction* next = menu->addMenu(addNext);
  QDStData* root = node->rootProject();
  const bool projectRunning = root && root->isRunning();
  addTail(node, menu, projectRunning);
  next->setEnabled(!projectRunning);
  child->setEnabled(!node->isRunning());
  return menu;
}

QMenu* QDStMenus::linkAddNext(QDStData* item, QWidget* parent) {
  auto* node = QDStNode::toNode(item);
  if (!node) return nullptr;
  auto* menu = new QMenu(parent);
  addEntry(menu, menuText(QT_TR_NOOP("External command...")), node, &QDStNode::appendUserNode);
  return menu;
}

QMenu* QDStMenus::linkPopup(QDStData* item, QWidget* parent) {
  auto* node = QDStNode::toNode(item);
  if (!node) return nullptr;
  auto* menu = new QMenu(parent);
  addEntry(menu, menuText(QT_TR_NOOP("&Settings...")), node, &QDStNode::settings);
  menu->addSeparator();
  if (QMenu* next = node->addNextPopupMenu(menu)) {
    next->setTitle(menuText(QT_TR_NOOP("A&ppend")));
    menu->addMenu(next)->setEnabled(!node->isRunning());
  }
  addTail(node, menu, node->isRunning());
  return menu;
}

// --- dialogs and pages ---

QDStLibraryReferenceDialog::QDStLibraryReferenceDialog(const QString& caption, const QString& title,
                                                       const QStringList& libraries, QWidget* parent)
    : QDialog(parent), m_list(new QDListBox(title, 1, 0, this)) {
  setWindowTitle(caption);
  setModal(true);
  m_list->setList(libraries);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(5, 5, 5, 5);
  layout->addWidget(m_list);
  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(5);
  auto* ok = new QPushButton(tr("&Ok"), this);
  auto* cancel = new QPushButton(tr("&Cancel"), this);
  ok->setDefault(true);
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

QStringList QDStLibraryReferenceDialog::checked() const { return m_list->getchecked(); }

PreferenceEmptyPage::PreferenceEmptyPage(const QString& title, const QString& tag, const QString& helpTag)
    : PreferenceItem(title, tag, helpTag) {}

QWidget* PreferenceEmptyPage::createWidget(QWidget* parent) {
  auto* page = new QWidget(parent);
  new QVBoxLayout(page);
  return page;
}
