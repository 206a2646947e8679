// The context menus of the node kinds, registered by class with the
// model's user interface when the widget library is loaded.
#include "project/nodes/qdstnodemenus.h"

#include "project/nodes/qdstnodeapplication.h"
#include "project/nodes/qdstnodesystemtesting.h"
#include "project/nodes/qdstnodesystemtestingscript.h"
#include "project/nodes/qdstnodeunittesting.h"
#include "project/nodes/qdstnodeunittestingscript.h"
#include "project/nodes/qdstnodeuser.h"
#include "project/nodes/qdstnodevirtualtester.h"
#include "project/qdstmodelui.h"
#include "toolkit/qdpixmap.h"
#include "toolkit/qdsmallwidgets.h"

#include <QCoreApplication>
#include <QMenu>

namespace {

QString text(const char* source, const char* comment = "Menu Item Text") {
  return QCoreApplication::translate("QDStNodeMenus", source, comment);
}

template <typename Node, typename Slot>
QAction* add(QMenu* menu, const QString& label, Node* node, Slot slot, const char* icon = nullptr) {
  QAction* a = menu->addAction(label);
  if (icon) a->setIcon(GETPIX(QString::fromLatin1(icon)));
  QObject::connect(a, &QAction::triggered, node, slot);
  return a;
}

bool projectRunning(QDStData* item) {
  QDStData* root = item->rootProject();
  return root && root->isRunning();
}

// "&Build", "&Rebuild" and "&Clean" with their icons and keys.
QList<QAction*> addBuildEntries(QMenu* menu, QDStNode* node) {
  QAction* build = add(menu, text(QT_TR_NOOP("&Build")), node, &QDStNode::build, "make_xpm");
  build->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
  QAction* rebuild = add(menu, text(QT_TR_NOOP("&Rebuild")), node, &QDStNode::rebuild);
  rebuild->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
  QAction* clean = add(menu, text(QT_TR_NOOP("&Clean")), node, &QDStNode::clean, "clean_xpm");
  return {build, rebuild, clean};
}

// "S&ource Control": the studio's submenu, or a disabled entry without a tool.
void addSourceControl(QMenu* menu, QWidget* parent) {
  StudioInterface* studio = QDStData::studioIFace();
  const QString tool = studio ? studio->sourceControlTool() : QString();
  QMenu* sub = tool.isEmpty() ? nullptr : studio->sourceControlMenu(parent, tool);
  if (sub) {
    sub->setTitle(text(QT_TR_NOOP("S&ource Control")));
    menu->addMenu(sub);
  } else {
    menu->addAction(text(QT_TR_NOOP("S&ource Control")))->setEnabled(false);
  }
  menu->addSeparator();
}

// "Move &Up" and "Move &Down" (enabled by the siblings and `locked`), a
// separator; then, when `deletable`, "Delete" and a separator; "Proper&ties".
QList<QAction*> addTail(QMenu* menu, QDStNode* node, bool locked, bool deletable, bool sourceControl,
                        QWidget* parent) {
  QAction* up = add(menu, text(QT_TR_NOOP("Move &Up")), node, &QDStNode::moveUp);
  QAction* down = add(menu, text(QT_TR_NOOP("Move &Down")), node, &QDStNode::moveDown);
  up->setEnabled(!locked && node->parent() && node->previous());
  down->setEnabled(!locked && node->parent() && node->next());
  menu->addSeparator();
  if (sourceControl) addSourceControl(menu, parent);
  if (deletable) {
    QAction* del = menu->addAction(GETPIX(QStringLiteral("delete_xpm")),
                                   QCoreApplication::translate("QDStNodeMenus", "Delete"));
    QObject::connect(del, &QAction::triggered, node, &QDStNode::del);
  }
  menu->addSeparator();
  add(menu, text(QT_TR_NOOP("Proper&ties")), node, &QDStData::properties);
  return {up, down};
}

// A popup menu that starts with the item's add-child and append submenus
// made (added later by addSubmenus); null when the item lacks either.
QMenu* startPopup(QDStData* item, QWidget* parent, QMenu*& addChild, QMenu*& addNext) {
  auto* menu = new QMenu(parent);
  addChild = item->addChildPopupMenu(menu);
  addNext = item->addNextPopupMenu(menu);
  if (addChild && addNext) return menu;
  delete menu;
  return nullptr;
}

// "&Add Child" and "A&ppend" with their submenus.
QList<QAction*> addSubmenus(QMenu* menu, QMenu* addChild, QMenu* addNext) {
  QList<QAction*> entries;
  if (addChild) {
    addChild->setTitle(text(QT_TR_NOOP("&Add Child")));
    entries.append(menu->addMenu(addChild));
  }
  if (addNext) {
    addNext->setTitle(text(QT_TR_NOOP("A&ppend")));
    entries.append(menu->addMenu(addNext));
  }
  return entries;
}

// The commands of the add-child and append menus, on the item they belong to.
using Command = void (*)(QDStData*);
struct Entry {
  const char* label;  // null for a separator
  Command command;
};
constexpr Entry separator{nullptr, nullptr};

void addNewFileTo(QDStData* i) { static_cast<QDStNode*>(i)->addNewFile(); }
void addFilesTo(QDStData* i) { static_cast<QDStNode*>(i)->addFiles(); }
void appendFilesTo(QDStData* i) { static_cast<QDStNode*>(i)->appendFiles(); }
void addUserTo(QDStData* i) { static_cast<QDStNode*>(i)->addUserNode(); }
void appendUserTo(QDStData* i) { static_cast<QDStNode*>(i)->appendUserNode(); }
void addReferenceTo(QDStData* i) { static_cast<QDStNodeContainer*>(i)->addLibraryReference(); }
void addTestScriptsTo(QDStData* i) { static_cast<QDStNodeJavaTesting*>(i)->addTestScriptFiles(); }

// A new menu of commands on the item (owned by the caller); null when the item is no node.
QMenu* commandMenu(QDStData* item, QWidget* parent, std::initializer_list<Entry> entries) {
  if (!QDStNode::toNode(item)) return nullptr;
  auto* menu = new QMenu(parent);
  for (const Entry& e : entries) {
    if (!e.label) {
      menu->addSeparator();
      continue;
    }
    const Command command = e.command;
    QObject::connect(menu->addAction(text(e.label)), &QAction::triggered, item, [item, command] { command(item); });
  }
  return menu;
}

// --- test nodes ---

QMenu* testView(QDStData* item, QWidget* parent) {
  auto* node = qobject_cast<QDStNodeTest*>(item);
  StudioInterface* studio = QDStData::studioIFace();
  QMenu* menu = node ? QDStMenus::containerView(item, parent) : nullptr;
  if (!menu || !studio) return menu;
  const QStringList viewers = studio->featureList(QDStInterfaceId::viewer);
  const struct {
    const char* feature;
    const char* label;
    const char* kind;
  } extra[] = {{"Tracer", QT_TR_NOOP("Runtime Trace"), "TDF"}, {"Kvx", QT_TR_NOOP("Graphic"), "KVX"}};
  for (const auto& e : extra) {
    if (!viewers.contains(QString::fromLatin1(e.feature))) continue;
    QAction* a = menu->addAction(text(e.label));
    a->setData(QDStData::getViewerIdByName(QString::fromLatin1(e.feature)));
    QStringList files;
    node->outFileNames(QString::fromLatin1(e.kind), files);
    a->setEnabled(!files.isEmpty());
  }
  return menu;
}

QMenu* testAddChild(QDStData* item, QWidget* parent) {
  if (!qobject_cast<QDStNodeTest*>(item)) return nullptr;
  return commandMenu(item, parent,
                     {{QT_TR_NOOP("Add a New File..."), addNewFileTo}, separator, {QT_TR_NOOP("Files..."), addFilesTo},
                      {QT_TR_NOOP("Reference..."), addReferenceTo}, separator,
                      {QT_TR_NOOP("External command..."), addUserTo}});
}

void testActions(QDStData* item, QMenu* menu) {
  auto* node = qobject_cast<QDStNodeTest*>(item);
  if (!node || !menu || !QDStData::studioIFace()) return;
  QDStMenus::containerActions(item, menu);
  QAction* stop = add(menu, text(QT_TR_NOOP("Stop %1"), "Menu Item Text, %1 is the node name").arg(node->name()),
                      node, &QDStData::stop, "stop_xpm");
  stop->setEnabled(node->isRunning());
  menu->addSeparator();
}

QMenu* testPopup(QDStData* item, QWidget* parent) {
  auto* node = qobject_cast<QDStNodeTest*>(item);
  if (!node) return nullptr;
  auto* menu = new QMenu(parent);
  if (QMenu* view = node->viewPopupMenu(menu)) {
    view->setTitle(text(QT_TR_NOOP("&View Report")));
    menu->addMenu(view);
    menu->addSeparator();
  }
  node->localActionMenuItems(menu);
  add(menu, text(QT_TR_NOOP("&Settings...")), node, &QDStNode::settings);
  menu->addSeparator();
  QMenu* addChild = node->addChildPopupMenu(menu);
  QMenu* addNext = node->addNextPopupMenu(menu);
  const QList<QAction*> subs = addSubmenus(menu, addChild, addNext);
  if (addChild) subs.first()->setEnabled(!node->isRunning());
  if (addNext) subs.last()->setEnabled(!projectRunning(node));
  addTail(menu, node, projectRunning(node), true, true, parent);
  return menu;
}

// --- file references ---

QMenu* fileRefAddChild(QDStData* item, QWidget* parent) {
  return commandMenu(item, parent, {{QT_TR_NOOP("External command..."), addUserTo}});
}

QMenu* fileRefAddNext(QDStData* item, QWidget* parent) {
  return commandMenu(item, parent,
                     {{QT_TR_NOOP("Files..."), appendFilesTo}, separator, {QT_TR_NOOP("External command..."), appendUserTo}});
}

void fileRefActions(QDStData* item, QMenu* menu) {
  auto* node = qobject_cast<QDStNodeFileRef*>(item);
  if (!node || !menu) return;
  QAction* compile = add(menu, text(QT_TR_NOOP("Co&mpile %1"), "Menu Item Text, %1 is the node name").arg(node->name()),
                         node, &QDStNode::rebuild, "make_xpm");
  compile->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
  QAction* clean = add(menu, text(QT_TR_NOOP("&Clean")), node, &QDStNode::clean, "clean_xpm");
  compile->setEnabled(!node->isRunning());
  clean->setEnabled(!node->isRunning());
  menu->addSeparator();
}

QMenu* fileRefPopup(QDStData* item, QWidget* parent) {
  auto* node = qobject_cast<QDStNodeFileRef*>(item);
  if (!node) return nullptr;
  QMenu *addChild, *addNext;
  QMenu* menu = startPopup(node, parent, addChild, addNext);
  if (!menu) return nullptr;
  QFont bold = menu->font();
  bold.setWeight(QFont::Bold);
  auto* open = new QDFontMenuItem(text(QT_TR_NOOP("&Open")), bold, menu);
  QObject::connect(open, &QAction::triggered, node, &QDStNodeFileRef::edit);
  menu->addAction(open);
  StudioInterface* studio = QDStData::studioIFace();
  QMenu* with = studio ? studio->openWithMenu(parent) : nullptr;
  if (!with) with = new QMenu(menu);
  with->setTitle(text(QT_TR_NOOP("Open &with")));
  menu->addMenu(with)->setEnabled(!with->actions().isEmpty());
  menu->addSeparator();
  node->localActionMenuItems(menu);
  add(menu, text(QT_TR_NOOP("&Settings...")), node, &QDStNode::settings);
  menu->addSeparator();
  const bool locked = projectRunning(node);
  for (QAction* a : addSubmenus(menu, addChild, addNext)) a->setEnabled(!locked);
  addTail(menu, node, locked, true, true, parent);
  return menu;
}

void unitScriptActions(QDStData* item, QMenu* menu) {
  auto* node = qobject_cast<QDStNodeUnitTestingScript*>(item);
  if (!node || !menu) return;
  fileRefActions(item, menu);
  add(menu, text(QT_TR_NOOP("&Test Selection...")), node, &QDStNodeUnitTestingScript::testerConfiguration);
  add(menu, text(QT_TR_NOOP("&Update")), node, &QDStNodeUnitTestingScript::updateTestScript);
  menu->addSeparator();
}

// --- user commands ---

QMenu* userAddChild(QDStData* item, QWidget* parent) {
  return commandMenu(item, parent,
                     {{QT_TR_NOOP("Files..."), addFilesTo}, separator, {QT_TR_NOOP("External command..."), addUserTo}});
}

QMenu* appendUserOnly(QDStData* item, QWidget* parent) {
  return commandMenu(item, parent, {{QT_TR_NOOP("External command..."), appendUserTo}});
}

QMenu* addUserOnly(QDStData* item, QWidget* parent) {
  return commandMenu(item, parent, {{QT_TR_NOOP("External command..."), addUserTo}});
}

void userActions(QDStData* item, QMenu* menu) {
  auto* node = qobject_cast<QDStNodeUser*>(item);
  if (!node || !menu) return;
  QAction* run = add(menu, text(QT_TR_NOOP("&Execute External Command")), node, &QDStNode::execute, "execute_xpm");
  QAction* stop = add(menu, text(QT_TR_NOOP("Stop %1"), "Menu Item Text, %1 is the node name").arg(node->name()),
                      node, &QDStData::stop, "stop_xpm");
  run->setEnabled(!node->isRunning());
  stop->setEnabled(node->isRunning());
  menu->addSeparator();
}

QMenu* userPopup(QDStData* item, QWidget* parent) {
  auto* node = qobject_cast<QDStNodeUser*>(item);
  if (!node) return nullptr;
  QMenu *addChild, *addNext;
  QMenu* menu = startPopup(node, parent, addChild, addNext);
  if (!menu) return nullptr;
  const bool running = node->isRunning();
  QList<QAction*> locked = addBuildEntries(menu, node);
  menu->addSeparator();
  node->localActionMenuItems(menu);
  add(menu, text(QT_TR_NOOP("&Settings...")), node, &QDStNode::settings);
  menu->addSeparator();
  locked += addSubmenus(menu, addChild, addNext);
  locked += addTail(menu, node, running, true, false, parent);
  for (QAction* a : locked)
    if (running) a->setEnabled(false);
  return menu;
}

// --- system testing ---

void systemScriptActions(QDStData* item, QMenu* menu) {
  auto* node = qobject_cast<QDStNodeSystemTestingScript*>(item);
  if (!node || !menu || !QDStData::studioIFace()) return;
  fileRefActions(item, menu);
  QAction* configure = add(menu, text(QT_TR_NOOP("&Virtual Tester Driver Configuration...")), node,
                           &QDStNodeSystemTestingScript::testerConfiguration);
  if (auto* system = qobject_cast<QDStNodeSystemTesting*>(node->parent())) configure->setEnabled(!system->spvNode());
  menu->addSeparator();
}

void testerActions(QDStData* item, QMenu* menu) {
  auto* node = qobject_cast<QDStNode*>(item);
  if (!node || !menu) return;
  const bool locked = projectRunning(node);
  for (QAction* a : addBuildEntries(menu, node)) a->setEnabled(!locked);
  menu->addSeparator();
}

QMenu* testerAddChild(QDStData* item, QWidget* parent) {
  if (!qobject_cast<QDStNodeVirtualTester*>(item)) return nullptr;
  return commandMenu(item, parent,
                     {{QT_TR_NOOP("Source Files..."), addFilesTo}, separator, {QT_TR_NOOP("External command..."), addUserTo}});
}

QMenu* testerPopup(QDStData* item, QWidget* parent) {
  auto* node = qobject_cast<QDStNodeVirtualTester*>(item);
  if (!node) return nullptr;
  QMenu *addChild, *addNext;
  QMenu* menu = startPopup(node, parent, addChild, addNext);
  if (!menu) return nullptr;
  node->localActionMenuItems(menu);
  add(menu, text(QT_TR_NOOP("&Settings...")), node, &QDStNode::settings);
  menu->addSeparator();
  const bool running = node->isRunning();
  for (QAction* a : addSubmenus(menu, addChild, addNext)) a->setEnabled(!running);
  addTail(menu, node, running, false, false, parent);
  return menu;
}

void systemActions(QDStData* item, QMenu* menu) {
  auto* node = qobject_cast<QDStNodeSystemTesting*>(item);
  if (!node || !menu || !QDStData::studioIFace()) return;
  QList<QAction*> entries = addBuildEntries(menu, node);
  entries.append(add(menu, text(QT_TR_NOOP("&Execute %1"), "Menu Item Text, %1 is the node name").arg(node->name()),
                     node, &QDStNode::execute, "execute_xpm"));
  menu->addSeparator();
  QAction* deployment = add(menu, text(QT_TR_NOOP("Deplo&yment Configuration...")), node,
                            &QDStNodeSystemTesting::deploymentConfiguration);
  deployment->setEnabled(!node->spvNode());
  entries.append(deployment);
  entries.append(add(menu, text(QT_TR_NOOP("&Generate Deployment Script...")), node,
                     &QDStNodeSystemTesting::deploymentScript));
  if (node->isRunning())
    for (QAction* a : entries) a->setEnabled(false);
  menu->addSeparator();
}

// --- libraries and Java testing ---

void libraryActions(QDStData* item, QMenu* menu) {
  auto* node = qobject_cast<QDStNode*>(item);
  if (!node || !menu) return;
  for (QAction* a : addBuildEntries(menu, node)) a->setEnabled(!node->isRunning());
  menu->addSeparator();
}

QMenu* libraryAddChild(QDStData* item, QWidget* parent) {
  if (!qobject_cast<QDStNodeLibrary*>(item)) return nullptr;
  return commandMenu(item, parent,
                     {{QT_TR_NOOP("Files..."), addFilesTo}, {QT_TR_NOOP("Library Reference..."), addReferenceTo}, separator,
                      {QT_TR_NOOP("External command..."), addUserTo}});
}

QMenu* javaAddChild(QDStData* item, QWidget* parent) {
  if (!qobject_cast<QDStNodeJavaTesting*>(item)) return nullptr;
  return commandMenu(item, parent,
                     {{QT_TR_NOOP("Test Script..."), addTestScriptsTo}, {QT_TR_NOOP("Source Files..."), addFilesTo},
                      {QT_TR_NOOP("Reference..."), addReferenceTo}, separator,
                      {QT_TR_NOOP("External command..."), addUserTo}});
}

QMenu* none(QDStData*, QWidget*) { return nullptr; }

}  // namespace

void QDStNodeMenus::install() {
  // By class: context menu, add-child, append, report menu, action entries
  // (null entries fall back to the base class's).
  using Popup = QMenu* (*)(QDStData*, QWidget*);
  using Actions = void (*)(QDStData*, QMenu*);
  const struct {
    const char* className;
    Popup popup, addChild, addNext, view;
    Actions actions;
  } table[] = {
      {"QDStNodeTest", testPopup, testAddChild, nullptr, testView, testActions},
      {"QDStNodeFileRef", fileRefPopup, fileRefAddChild, fileRefAddNext, none, fileRefActions},
      {"QDStNodeUnitTestingScript", nullptr, nullptr, nullptr, nullptr, unitScriptActions},
      {"QDStNodeUser", userPopup, userAddChild, appendUserOnly, none, userActions},
      {"QDStNodeSystemTestingScript", nullptr, addUserOnly, appendUserOnly, nullptr, systemScriptActions},
      {"QDStNodeVirtualTester", testerPopup, testerAddChild, appendUserOnly, nullptr, testerActions},
      {"QDStNodeSystemTesting", nullptr, nullptr, nullptr, nullptr, systemActions},
      {"QDStNodeLibrary", nullptr, libraryAddChild, nullptr, nullptr, libraryActions},
      {"QDStNodeJavaTesting", nullptr, javaAddChild, nullptr, nullptr, nullptr},
  };
  for (const auto& row : table) {
    QDStItemMenus menus;
    menus.popupMenu = row.popup;
    menus.addChildPopupMenu = row.addChild;
    menus.addNextPopupMenu = row.addNext;
    menus.viewPopupMenu = row.view;
    menus.localActionMenuItems = row.actions;
    QDStWidgetUi::registerMenus(row.className, menus);
  }
}

namespace {
const bool g_installed = [] {
  QDStNodeMenus::install();
  return true;
}();
}  // namespace
