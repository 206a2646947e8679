// The virtual-tester configuration dialogs, their frames and tabs.
#include "windows/qdstvtconfiguration.h"

#include "project/nodes/qdstnodesource.h"
#include "project/nodes/qdstnodesystemtestingscript.h"
#include "project/nodes/qdstnodevirtualtester.h"
#include "project/qdstconfiguration.h"
#include "project/qdstplugin.h"
#include "project/qdstproject.h"
#include "project/qdstui.h"
#include "projectfiles/qdstfile.h"
#include "projectfiles/qdsttargetpackage.h"
#include "toolkit/qdlistview.h"
#include "toolkit/qdpixmap.h"
#include "toolkit/qdres.h"
#include "windows/qdstsettingsdialog.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <functional>

namespace {

QTreeWidget* plainList(QWidget* parent) {
  auto* list = new QTreeWidget(parent);
  list->setColumnCount(1);
  list->setHeaderLabels({QString()});
  list->header()->hide();
  list->setSortingEnabled(false);
  list->setRootIsDecorated(false);
  return list;
}

QDCheckListItem* checkItem(QTreeWidgetItem* item) { return dynamic_cast<QDCheckListItem*>(item); }

// Sets an entry and everything below it.
void setSubtree(QTreeWidgetItem* item, bool on) {
  if (QDCheckListItem* c = checkItem(item)) c->setOn(on);
  for (int i = 0; i < item->childCount(); ++i) setSubtree(item->child(i), on);
}

bool anyInSubtree(QTreeWidgetItem* item, bool on) {
  if (QDCheckListItem* c = checkItem(item); c && c->isOn() == on) return true;
  for (int i = 0; i < item->childCount(); ++i)
    if (anyInSubtree(item->child(i), on)) return true;
  return false;
}

// The name of the installed target package of the node's current configuration.
QString currentTdp(QDStNodeVirtualTester* driver) {
  QDStConfiguration* c = driver ? driver->currentConfiguration() : nullptr;
  QDStTargetPackageList* installed = QDStTargetPackageList::installTargetPackages();
  if (!c || !installed) return QString();
  const QString path = c->property(QStringLiteral("targetPath")).toString();
  for (QDStTargetPackage* p : *installed)
    if (p->path() == path) return p->name();
  return QString();
}

// First-display memory of one kind of tab: the current-entry keys seen and how often the last one was.
struct FirstDisplay {
  QStringList keys;
  int counter = 0;
};

void showStored(QDStVirtualTesterQLVTab* tab, FirstDisplay& memory, const QStringList& stored) {
  QTreeWidgetItem* current = tab->listView()->currentItem();
  if (!current) current = tab->listView()->topLevelItem(0);
  if (!current) return;
  const QString key = current->text(0);
  if (!memory.keys.contains(key)) {
    memory.keys.append(key);
    memory.counter = 0;
  } else {
    ++memory.counter;
  }
  if (memory.counter == 0 && stored.isEmpty())
    tab->checkAll();
  else
    tab->setSelectedElements(stored);
}

}  // namespace

// ---------------------------------------------------------------- selection tabs

QDStVirtualTesterQLVTab::QDStVirtualTesterQLVTab(QWidget* parent, const char* name, Qt::WindowFlags flags,
                                                 const QString& title)
    : QWidget(parent, flags), m_title(title) {
  setObjectName(QString::fromLatin1(name));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(5, 5, 5, 5);
  layout->setSpacing(0);
  layout->addSpacing(5);
  layout->addWidget(new QLabel(title, this));
  layout->addSpacing(5);
  m_tree = plainList(this);
  m_tree->setRootIsDecorated(true);
  layout->addWidget(m_tree);
  layout->addSpacing(5);
  auto* row = new QHBoxLayout;
  m_all = new QPushButton(tr("Select &all"), this);
  m_none = new QPushButton(tr("Select &none"), this);
  row->addWidget(m_all);
  row->addStretch();
  row->addWidget(m_none);
  m_all->setEnabled(false);
  m_none->setEnabled(false);
  layout->addLayout(row);
  layout->addSpacing(10);
  connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { checkTree(item); });
  m_tree->viewport()->installEventFilter(this);
  connect(m_all, &QPushButton::clicked, this, &QDStVirtualTesterQLVTab::checkAll);
  connect(m_none, &QPushButton::clicked, this, &QDStVirtualTesterQLVTab::checkNone);
}

bool QDStVirtualTesterQLVTab::eventFilter(QObject* watched, QEvent* event) {
  // A click on empty space counts as a click on no entry.
  if (watched == m_tree->viewport() && event->type() == QEvent::MouseButtonRelease &&
      !m_tree->itemAt(static_cast<QMouseEvent*>(event)->position().toPoint()))
    checkTree(nullptr);
  return QWidget::eventFilter(watched, event);
}

void QDStVirtualTesterQLVTab::initialize(QDStSystemTestingVirtualTesterFrame* frame) {
  if (frame && frame->vtesterRes()) fromResources(frame->vtesterRes());
}

void QDStVirtualTesterQLVTab::initialize(QDStUnitTestingVirtualTesterFrame* frame) {
  if (frame && frame->vtesterRes()) fromResources(frame->vtesterRes());
}

QDRes* QDStVirtualTesterQLVTab::spgList(QDRes* tagged, const char* name) {
  QDRes* list = tagged ? tagged->search((QByteArray("SPG_FILE.") + name).constData()) : nullptr;
  return list && list->toResList() ? list : nullptr;
}

QWidget* QDStVirtualTesterQLVTab::holdingFrame() const {
  for (QWidget* w = parentWidget(); w; w = w->parentWidget())
    if (qobject_cast<QDStSystemTestingVirtualTesterFrame*>(w) || qobject_cast<QDStUnitTestingVirtualTesterFrame*>(w))
      return w;
  return nullptr;
}

namespace {
// Entries for the list's strings below `parent` (or at the top of `tree`), in order.
void buildEntries(QTreeWidget* tree, QTreeWidgetItem* parent, QDRes* res) {
  QDResList* list = res ? res->toResList() : nullptr;
  if (!list) return;
  QTreeWidgetItem* last = nullptr;
  for (int i = 0; i < list->count(); ++i) {
    QDRes* element = list->at(i);
    if (!element) continue;
    if (QDResString* s = element->toResString()) {
      last = parent ? static_cast<QTreeWidgetItem*>(new QDCheckListItem(parent, s->value()))
                    : new QDCheckListItem(tree, s->value());
    } else if (element->toResList() && last) {
      buildEntries(tree, last, element);
    }
  }
}
}  // namespace

void QDStVirtualTesterQLVTab::addItems(QTreeWidget* tree, QDRes* list) { buildEntries(tree, nullptr, list); }
void QDStVirtualTesterQLVTab::addItems(QTreeWidgetItem* parent, QDRes* list) {
  buildEntries(parent->treeWidget(), parent, list);
}

void QDStVirtualTesterQLVTab::collect(QTreeWidgetItem* item, const QString& prefix) {
  QDCheckListItem* c = checkItem(item);
  if (!c) return;
  const QString path = prefix.isEmpty() ? c->text(0) : prefix + u'.' + c->text(0);
  if (c->isOn()) {
    m_selection.append(path);
    return;
  }
  for (int i = 0; i < c->childCount(); ++i) collect(c->child(i), path);
}

QStringList QDStVirtualTesterQLVTab::getSelectedElements() {
  m_selection.clear();
  for (int i = 0; i < m_tree->topLevelItemCount(); ++i) collect(m_tree->topLevelItem(i), QString());
  return m_selection;
}

void QDStVirtualTesterQLVTab::checkTree(QTreeWidgetItem* item) {
  if (!m_clicksHandled) return;
  changeVtSelElements(getSelectedElements());
  QDCheckListItem* c = checkItem(item);
  bool anyOff = false, anyOn = false;
  for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
    anyOff = anyOff || anyInSubtree(m_tree->topLevelItem(i), false);
    anyOn = anyOn || anyInSubtree(m_tree->topLevelItem(i), true);
  }
  if (c && c->isOn()) {
    m_none->setEnabled(true);
    m_all->setEnabled(anyOff);
  } else {
    m_all->setEnabled(true);
    m_none->setEnabled(anyOn);
  }
}

void QDStVirtualTesterQLVTab::checkAll() {
  m_none->setEnabled(true);
  m_all->setEnabled(false);
  for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
    QTreeWidgetItem* top = m_tree->topLevelItem(i);
    if (QDCheckListItem* c = checkItem(top); c && !c->isOn())
      c->setOn(true);
    else
      setSubtree(top, true);
  }
  changeVtSelElements(getSelectedElements());
}

void QDStVirtualTesterQLVTab::uncheckAll() {
  for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
    QTreeWidgetItem* top = m_tree->topLevelItem(i);
    if (QDCheckListItem* c = checkItem(top); c && c->isOn())
      c->setOn(false);
    else
      setSubtree(top, false);
  }
}

void QDStVirtualTesterQLVTab::checkNone() {
  m_all->setEnabled(true);
  m_none->setEnabled(false);
  uncheckAll();
  changeVtSelElements(getSelectedElements());
}

void QDStVirtualTesterQLVTab::setSelectedElements(const QStringList& paths) {
  uncheckAll();
  for (const QString& path : paths) {
    QTreeWidgetItem* found = nullptr;
    const QStringList parts = path.split(u'.');
    for (int depth = 0; depth < parts.size(); ++depth) {
      QTreeWidgetItem* next = nullptr;
      const int count = found ? found->childCount() : m_tree->topLevelItemCount();
      for (int i = 0; i < count && !next; ++i) {
        QTreeWidgetItem* candidate = found ? found->child(i) : m_tree->topLevelItem(i);
        if (candidate->text(0) == parts.at(depth)) next = candidate;
      }
      found = next;
      if (!found) break;
    }
    if (!path.isEmpty())
      if (QDCheckListItem* c = checkItem(found)) c->setOn(true);
  }
  if (m_tree->topLevelItemCount() > 0) checkTree(m_tree->topLevelItem(0));
}

QDStVirtualTesterScenarioTab::QDStVirtualTesterScenarioTab(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : QDStVirtualTesterQLVTab(parent, name, flags, tr("Scenarios implemented by the driver: ")) {}

void QDStVirtualTesterScenarioTab::fromResources(QDRes* tagged) {
  if (QDRes* list = spgList(tagged, "SCENARIO_TREE")) addItems(listView(), list);
}

void QDStVirtualTesterScenarioTab::changeVtSelElements(const QStringList& paths) {
  if (auto* frame = qobject_cast<QDStSystemTestingVirtualTesterFrame*>(holdingFrame()))
    frame->setSelectedScenarios(paths);
}

QDStVirtualTesterFamilyTab::QDStVirtualTesterFamilyTab(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : QDStVirtualTesterQLVTab(parent, name, flags, tr("Families implemeted by the driver: ")) {}

void QDStVirtualTesterFamilyTab::fromResources(QDRes* tagged) {
  if (QDRes* list = spgList(tagged, "FAMILY_LIST")) addItems(listView(), list);
}

void QDStVirtualTesterFamilyTab::changeVtSelElements(const QStringList& paths) {
  QWidget* frame = holdingFrame();
  if (auto* system = qobject_cast<QDStSystemTestingVirtualTesterFrame*>(frame)) system->setSelectedFamilies(paths);
  if (auto* unit = qobject_cast<QDStUnitTestingVirtualTesterFrame*>(frame)) unit->setSelectedFamilies(paths);
}

QDStVirtualTesterServiceTab::QDStVirtualTesterServiceTab(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : QDStVirtualTesterQLVTab(parent, name, flags, tr("Select the services/tests you want to include: ")) {}

void QDStVirtualTesterServiceTab::fromResources(QDRes* tagged) {
  if (QDRes* list = spgList(tagged, "SERVICE_TREE")) addItems(listView(), list);
}

void QDStVirtualTesterServiceTab::changeVtSelElements(const QStringList& paths) {
  QString prefix;
  for (const QString& p : paths)
    if (p.contains(u'.')) {
      prefix = p.section(u'.', 0, 0);
      break;
    }
  QStringList sub;
  for (const QString& p : paths)
    if (prefix.isEmpty() || p.section(u'.', 0, 0) == prefix) sub.append(p);
  selectOneTest(sub, prefix);
  if (auto* frame = qobject_cast<QDStUnitTestingVirtualTesterFrame*>(holdingFrame()))
    frame->setSelectedServices(paths);
}

void QDStVirtualTesterServiceTab::selectOneTest(const QStringList& paths, const QString& prefix) {
  m_clicksHandled = false;
  std::function<void(QTreeWidgetItem*, const QString&, QTreeWidgetItem*)> visit =
      [&](QTreeWidgetItem* item, const QString& parentPath, QTreeWidgetItem* top) {
        const QString path = parentPath.isEmpty() ? item->text(0) : parentPath + u'.' + item->text(0);
        QDCheckListItem* c = checkItem(item);
        if (c) {
          if (paths.contains(path)) {
            c->setDisabled(false);
            c->setOn(true);
          } else if (prefix.isEmpty()) {
            QDCheckListItem* parent = checkItem(item->parent());
            c->setDisabled(parent && parent->isOn());
          } else if (top->text(0) != prefix) {
            c->setOn(false);
            c->setDisabled(true);
          }
        }
        for (int i = 0; i < item->childCount(); ++i) visit(item->child(i), path, top);
      };
  QTreeWidget* tree = listView();
  for (int i = 0; i < tree->topLevelItemCount(); ++i) visit(tree->topLevelItem(i), QString(), tree->topLevelItem(i));
  m_clicksHandled = true;
}

// ---------------------------------------------------------------- general tab

QDStVirtualTesterGeneralTab::QDStVirtualTesterGeneralTab(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : QWidget(parent, flags) {
  setObjectName(QString::fromLatin1(name));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(10, 10, 10, 10);
  layout->setSpacing(0);
  auto addRow = [&](const QString& label, QWidget* field) {
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(label, this));
    row->addWidget(field, 1);
    layout->addSpacing(5);
    layout->addLayout(row);
  };
  m_name = new QLabel(this);
  m_instance = new QComboBox(this);
  m_target = new QComboBox(this);
  m_target->setMaximumWidth(200);
  addRow(tr("VT Name: "), m_name);
  addRow(tr("Implemented INSTANCE: "), m_instance);
  addRow(tr("Target: "), m_target);
  layout->addSpacing(5);
  m_settings = new QPushButton(tr("&Configure Settings..."), this);
  layout->addWidget(m_settings);
  layout->addSpacing(5);
  auto* box = new QGroupBox(tr("Api Source Files"), this);
  auto* grid = new QGridLayout(box);
  m_api = plainList(box);
  auto* add = new QPushButton(GETPIX(QStringLiteral("new_xpm")), tr("&Add..."), box);
  m_apiRemove = new QPushButton(GETPIX(QStringLiteral("delete_xpm")), tr("R&emove..."), box);
  m_apiRemove->setEnabled(false);
  grid->addWidget(m_api, 0, 0, 3, 1);
  grid->addWidget(add, 0, 1);
  grid->addWidget(m_apiRemove, 1, 1);
  grid->addWidget(new QLabel(box), 2, 1);
  grid->setRowStretch(2, 1);
  layout->addWidget(box, 1);
  connect(m_api, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) { updateBt(item); });
  connect(add, &QPushButton::clicked, this, &QDStVirtualTesterGeneralTab::addApiSource);
  connect(m_apiRemove, &QPushButton::clicked, this, &QDStVirtualTesterGeneralTab::remApiSource);
  connect(m_instance, &QComboBox::textActivated, this, &QDStVirtualTesterGeneralTab::changeVtInstance);
  connect(m_target, &QComboBox::textActivated, this, &QDStVirtualTesterGeneralTab::changeVtTdp);
  connect(m_settings, &QPushButton::clicked, this, &QDStVirtualTesterGeneralTab::openSettings);
}

void QDStVirtualTesterGeneralTab::initialize(QDStSystemTestingVirtualTesterFrame* frame) {
  m_frame = frame;
  if (frame && frame->vtesterScript())
    if (QDStTargetPackageList* installed = QDStTargetPackageList::installTargetPackages())
      for (QDStTargetPackage* p : *installed) m_target->addItem(p->name());
  if (frame && frame->vtesterRes()) fromResources(frame->vtesterRes());
  updateApiList();
}

void QDStVirtualTesterGeneralTab::fromResources(QDRes* tagged) {
  m_instance->addItem(QStringLiteral("<all>"));
  QDRes* res = tagged ? tagged->search("SPG_FILE.INSTANCE_LIST") : nullptr;
  if (QDResList* list = res ? res->toResList() : nullptr)
    for (int i = 0; i < list->count(); ++i)
      if (QDResString* s = list->at(i) ? list->at(i)->toResString() : nullptr) m_instance->addItem(s->value());
}

void QDStVirtualTesterGeneralTab::setVtName(const QString& name) { m_name->setText(name); }

namespace {
void selectText(QComboBox* box, const QString& text) {
  const int index = box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
  box->setCurrentIndex(index >= 0 ? index : (box->count() > 0 ? 0 : -1));
}
}  // namespace

void QDStVirtualTesterGeneralTab::setVtInstance(const QString& instance) { selectText(m_instance, instance); }
void QDStVirtualTesterGeneralTab::setVtTdp(const QString& name) { selectText(m_target, name); }

void QDStVirtualTesterGeneralTab::updateApiList() {
  m_api->clear();
  QDStNodeVirtualTester* driver = m_frame ? m_frame->vtesterNode() : nullptr;
  if (!driver) return;
  for (QDStData* d = driver->child(); d; d = d->next())
    if (d->inherits("QDStNodeSource")) new QTreeWidgetItem(m_api, {d->name()});
  updateBt(m_api->currentItem());
}

bool QDStVirtualTesterGeneralTab::addApiSourcetoNode(const QString& path) {
  QDStNodeVirtualTester* driver = m_frame ? m_frame->vtesterNode() : nullptr;
  auto* project = driver ? qobject_cast<QDStProject*>(driver->project()) : nullptr;
  if (!project) return false;
  const QString relative = driver->determineRelativePathFile(path);
  QDStData* file = project->addFile(relative);
  if (!file) return false;
  auto* source = new QDStNodeSource(file, driver, nullptr);
  source->setMode(QDStNodeSource::Integrated);
  if (QDStFile::fileType(relative) != QDStFile::CFileType) source->setState(QDStNode::ExcludeForBuild);
  source->setFileKey(relative);
  return true;
}

void QDStVirtualTesterGeneralTab::addApiSource() {
  QDStNodeSystemTestingScript* script = m_frame ? m_frame->vtesterScript() : nullptr;
  QFileDialog dialog(this, tr("Choose a source file to attach"), script ? script->directory() : QString(),
                     tr("Source C (*.c)"));
  dialog.setObjectName(QStringLiteral("open source file dialog"));
  dialog.setFileMode(QFileDialog::ExistingFile);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  if (addApiSourcetoNode(dialog.selectedFiles().first())) updateApiList();
}

void QDStVirtualTesterGeneralTab::remApiSource() {
  QTreeWidgetItem* entry = m_api->currentItem();
  QDStNodeVirtualTester* driver = m_frame ? m_frame->vtesterNode() : nullptr;
  if (!entry || !driver) return;
  for (QDStData* d = driver->child(); d; d = d->next())
    if (d->inherits("QDStNodeSource") && d->name() == entry->text(0)) {
      d->remove();
      break;
    }
  updateApiList();
}

void QDStVirtualTesterGeneralTab::updateBt(QTreeWidgetItem* item) { m_apiRemove->setEnabled(item != nullptr); }

void QDStVirtualTesterGeneralTab::changeVtInstance(const QString& instance) {
  if (m_frame) m_frame->setInstance(instance);
}

void QDStVirtualTesterGeneralTab::changeVtTdp(const QString& name) {
  if (m_frame) m_frame->setTdp(name);
}

void QDStVirtualTesterGeneralTab::openSettings() {
  if (!m_frame || !m_frame->vtesterScript()) return;
  QDStSettingsDialog dialog(this, "settings", true);
  dialog.resize(700, 480);
  dialog.setNode(m_frame->vtesterNode());
  dialog.exec();
}

// ---------------------------------------------------------------- tab widgets

QDStSystemTestingVirtualTesterTab::QDStSystemTestingVirtualTesterTab(QWidget* parent, const char* name,
                                                                     Qt::WindowFlags flags)
    : QTabWidget(parent) {
  setObjectName(QString::fromLatin1(name));
  setWindowFlags(windowFlags() | flags);
  m_general = new QDStVirtualTesterGeneralTab(this, "general");
  m_scenario = new QDStVirtualTesterScenarioTab(this, "scenario");
  m_family = new QDStVirtualTesterFamilyTab(this, "family");
  addTab(m_general, tr("General"));
  addTab(m_scenario, tr("Scenario"));
  addTab(m_family, tr("Family"));
}

void QDStSystemTestingVirtualTesterTab::initialize(QDStSystemTestingVirtualTesterFrame* frame) {
  m_frame = frame;
  m_general->initialize(frame);
  m_scenario->initialize(frame);
  m_family->initialize(frame);
}

void QDStSystemTestingVirtualTesterTab::setVtName(const QString& name) { m_general->setVtName(name); }
void QDStSystemTestingVirtualTesterTab::setVtInstance(const QString& instance) { m_general->setVtInstance(instance); }
void QDStSystemTestingVirtualTesterTab::setVtTdp(const QString& name) { m_general->setVtTdp(name); }
void QDStSystemTestingVirtualTesterTab::updateApiList() { m_general->updateApiList(); }

void QDStSystemTestingVirtualTesterTab::setVtSelScenarios(const QStringList& paths) {
  static FirstDisplay memory;
  showStored(m_scenario, memory, paths);
}

void QDStSystemTestingVirtualTesterTab::setVtSelFamilies(const QStringList& paths) {
  m_family->setSelectedElements(paths);
}

QDStUnitTestingVirtualTesterTab::QDStUnitTestingVirtualTesterTab(QWidget* parent, const char* name,
                                                                 Qt::WindowFlags flags)
    : QTabWidget(parent) {
  setObjectName(QString::fromLatin1(name));
  setWindowFlags(windowFlags() | flags);
  m_service = new QDStVirtualTesterServiceTab(this, "service");
  m_family = new QDStVirtualTesterFamilyTab(this, "family");
  addTab(m_service, tr("Service"));
  addTab(m_family, tr("Family"));
}

void QDStUnitTestingVirtualTesterTab::initialize(QDStUnitTestingVirtualTesterFrame* frame) {
  m_frame = frame;
  m_service->initialize(frame);
  m_family->initialize(frame);
}

void QDStUnitTestingVirtualTesterTab::setVtSelServices(const QStringList& paths) {
  static FirstDisplay memory;
  showStored(m_service, memory, paths);
}

void QDStUnitTestingVirtualTesterTab::setVtSelFamilies(const QStringList& paths) {
  m_family->setSelectedElements(paths);
}

// ---------------------------------------------------------------- frames

QDStSystemTestingVirtualTesterFrame::QDStSystemTestingVirtualTesterFrame(QWidget* parent, const char* name,
                                                                         Qt::WindowFlags flags)
    : QFrame(parent, flags) {
  setObjectName(QString::fromLatin1(name));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addSpacing(10);
  auto* box = new QGroupBox(tr("Virtual Tester Driver List"), this);
  auto* grid = new QGridLayout(box);
  m_list = plainList(box);
  m_new = new QPushButton(GETPIX(QStringLiteral("new_xpm")), tr("&New..."), box);
  m_copy = new QPushButton(GETPIX(QStringLiteral("copy_xpm")), tr("&Copy..."), box);
  m_remove = new QPushButton(GETPIX(QStringLiteral("delete_xpm")), tr("&Remove"), box);
  grid->addWidget(m_list, 0, 0, 4, 1);
  grid->addWidget(m_new, 0, 1);
  grid->addWidget(m_copy, 1, 1);
  grid->addWidget(m_remove, 2, 1);
  grid->addWidget(new QLabel(box), 3, 1);
  grid->setRowStretch(3, 1);
  layout->addWidget(box);
  layout->addSpacing(10);
  m_tabs = new QDStSystemTestingVirtualTesterTab(this, "tabs");
  layout->addWidget(m_tabs, 1);
  layout->addSpacing(10);
  setDriversEnabled(false);
  setEnabled(false);
  connect(m_list, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) { updatevt(item); });
  connect(m_new, &QPushButton::clicked, this, &QDStSystemTestingVirtualTesterFrame::newvt);
  connect(m_copy, &QPushButton::clicked, this, &QDStSystemTestingVirtualTesterFrame::copyvt);
  connect(m_remove, &QPushButton::clicked, this, &QDStSystemTestingVirtualTesterFrame::removevt);
}

void QDStSystemTestingVirtualTesterFrame::setDriversEnabled(bool on) {
  m_copy->setEnabled(on);
  m_remove->setEnabled(on);
  m_tabs->setEnabled(on);
}

QTreeWidgetItem* QDStSystemTestingVirtualTesterFrame::appendEntry(const QString& name) {
  auto* entry = new QTreeWidgetItem(m_list, {name});
  m_list->setCurrentItem(entry);
  return entry;
}

void QDStSystemTestingVirtualTesterFrame::initialize(QDStNodeSystemTestingScript* script, QDRes* tagged,
                                                     const QStringList* names) {
  m_script = script;
  m_tagged = tagged;
  m_names = names;
  m_tabs->initialize(this);
  const bool known = names && !names->isEmpty() && script && script->getVT(names->first());
  if (names)
    for (const QString& name : *names) appendEntry(name);
  if (known) setDriversEnabled(true);
  if (!isEnabled()) setEnabled(true);
}

void QDStSystemTestingVirtualTesterFrame::updatevt(QTreeWidgetItem* item) {
  if (!item) return;
  m_driver = m_script ? m_script->getVT(item->text(0)) : nullptr;
  if (!m_driver) return;
  m_tabs->setVtName(m_driver->name());
  m_tabs->setVtInstance(m_driver->instance());
  m_tabs->setVtTdp(currentTdp(m_driver));
  m_tabs->setVtSelScenarios(m_driver->selectedCases());
  m_tabs->setVtSelFamilies(m_driver->selectedFamilies());
  m_tabs->updateApiList();
}

bool QDStSystemTestingVirtualTesterFrame::taken(const QString& name) const {
  for (int i = 0; i < m_list->topLevelItemCount(); ++i)
    if (m_list->topLevelItem(i)->text(0).compare(name, Qt::CaseInsensitive) == 0) return true;
  return false;
}

bool QDStSystemTestingVirtualTesterFrame::addVT(const QString& text) {
  const QString name = text.simplified();
  if (!m_script || taken(name)) return false;
  QDStNodeVirtualTester* driver = m_script->appendVT(name);
  if (!driver) return false;
  if (!m_defaultApi.isEmpty()) driver->addFiles(m_defaultApi);
  setDriversEnabled(true);
  appendEntry(name);
  return true;
}

void QDStSystemTestingVirtualTesterFrame::newvt() {
  QDStUserInterface* ui = QDStUserInterface::current();
  if (!ui) return;
  for (;;) {
    const QString name = ui->askText(tr("Create Virtual Tester Driver"), tr("Name of the virtual tester driver:"));
    if (name.isEmpty() || addVT(name)) return;
  }
}

void QDStSystemTestingVirtualTesterFrame::copyvt() {
  QTreeWidgetItem* current = m_list->currentItem();
  QDStUserInterface* ui = QDStUserInterface::current();
  if (!current || !m_script || !ui) return;
  const QString source = current->text(0);
  for (;;) {
    const QString text = ui->askText(tr("Test Selection"), tr("Name of the virtual tester driver:"));
    if (text.isEmpty()) return;
    const QString name = text.simplified();
    if (!taken(name) && m_script->copyVT(source, name)) {
      appendEntry(name);
      setDriversEnabled(true);
      return;
    }
  }
}

void QDStSystemTestingVirtualTesterFrame::removevt() {
  QTreeWidgetItem* current = m_list->currentItem();
  QDStUserInterface* ui = QDStUserInterface::current();
  if (!current || !m_script || !ui) return;
  const QString name = current->text(0);
  if (ui->question(tr("Test Selection"), tr("The virtual tester driver %1 will be removed. Are you sure?").arg(name)) !=
      QDStUserInterface::Yes)
    return;
  if (m_driver && m_driver->name() == name) m_driver = nullptr;
  if (!m_script->removeVT(name)) return;
  const int row = m_list->indexOfTopLevelItem(current);
  delete current;
  if (m_list->topLevelItemCount() == 0) {
    m_driver = nullptr;
    setDriversEnabled(false);
    m_tabs->setCurrentIndex(0);
    return;
  }
  QTreeWidgetItem* next = m_list->topLevelItem(qMin(row, m_list->topLevelItemCount() - 1));
  if (m_list->currentItem() == next)
    updatevt(next);
  else
    m_list->setCurrentItem(next);
}

void QDStSystemTestingVirtualTesterFrame::setInstance(const QString& instance) {
  if (m_driver) m_driver->setInstance(instance);
}

void QDStSystemTestingVirtualTesterFrame::setTdp(const QString& name) {
  QDStTargetPackageList* installed = QDStTargetPackageList::installTargetPackages();
  if (!m_driver || !installed) return;
  for (QDStTargetPackage* p : *installed)
    if (p->name() == name) {
      if (QDStConfiguration* c = m_driver->currentConfiguration()) c->init(p);
      return;
    }
}

void QDStSystemTestingVirtualTesterFrame::setSelectedScenarios(const QStringList& paths) {
  if (m_driver) m_driver->setSelectedCases(paths);
}

void QDStSystemTestingVirtualTesterFrame::setSelectedFamilies(const QStringList& paths) {
  if (m_driver) m_driver->setSelectedFamilies(paths);
}

QDStUnitTestingVirtualTesterFrame::QDStUnitTestingVirtualTesterFrame(QWidget* parent, const char* name,
                                                                     Qt::WindowFlags flags)
    : QFrame(parent, flags) {
  setObjectName(QString::fromLatin1(name));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addSpacing(10);
  m_tabs = new QDStUnitTestingVirtualTesterTab(this, "tabs");
  layout->addWidget(m_tabs, 1);
  layout->addSpacing(10);
  setEnabled(false);
}

void QDStUnitTestingVirtualTesterFrame::initialize(QDStNodeTestScript* script, QDRes* tagged) {
  if (!isEnabled()) setEnabled(true);
  m_script = script;
  m_tagged = tagged;
  m_tabs->initialize(this);
  if (!script) return;
  m_tabs->setVtSelServices(script->selectedCases());
  m_tabs->setVtSelFamilies(script->selectedFamilies());
}

void QDStUnitTestingVirtualTesterFrame::setSelectedFamilies(const QStringList& paths) {
  if (m_script) m_script->setSelectedFamilies(paths);
}

void QDStUnitTestingVirtualTesterFrame::setSelectedServices(const QStringList& paths) {
  if (m_script) m_script->setSelectedCases(paths);
}

// ---------------------------------------------------------------- dialogs

namespace {
// 5 pixels, the frame, 5 pixels, "&Close" and "&Help" at the right, 5 pixels; the Help button.
QPushButton* layOut(QDialog* dialog, QWidget* frame) {
  dialog->setWindowTitle(QDialog::tr("Test Selection"));
  auto* layout = new QVBoxLayout(dialog);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addSpacing(5);
  layout->addWidget(frame, 1);
  layout->addSpacing(5);
  auto* row = new QHBoxLayout;
  row->addSpacing(10);
  row->addStretch();
  auto* close = new QPushButton(QDialog::tr("&Close"), dialog);
  auto* help = new QPushButton(QDialog::tr("&Help"), dialog);
  row->addWidget(close);
  row->addSpacing(10);
  row->addWidget(help);
  row->addSpacing(10);
  layout->addLayout(row);
  layout->addSpacing(5);
  QObject::connect(close, &QPushButton::clicked, dialog, &QDialog::accept);
  return help;
}

void openHelp(const QString& link) {
  if (StudioInterface* studio = QDStData::studioIFace()) studio->openFile(link, 3, 1);
}
}  // namespace

QDStSystemTestingVirtualTesterDialog::QDStSystemTestingVirtualTesterDialog(QWidget* parent, const char* name,
                                                                           bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags) {
  setObjectName(QString::fromLatin1(name));
  setModal(modal);
  m_frame = new QDStSystemTestingVirtualTesterFrame(this, "frame");
  connect(layOut(this, m_frame), &QPushButton::clicked, this, &QDStSystemTestingVirtualTesterDialog::help);
  setEnabled(false);
}

void QDStSystemTestingVirtualTesterDialog::initialize(QDStNodeSystemTestingScript* script, QDRes* tagged,
                                                      const QStringList* names) {
  m_frame->initialize(script, tagged, names);
  setEnabled(true);
}

void QDStSystemTestingVirtualTesterDialog::help() { openHelp(QStringLiteral("help://#st-vt-configuration")); }

QDStUnitTestingVirtualTesterDialog::QDStUnitTestingVirtualTesterDialog(QWidget* parent, const char* name, bool modal,
                                                                       Qt::WindowFlags flags)
    : QDialog(parent, flags) {
  setObjectName(QString::fromLatin1(name));
  setModal(modal);
  m_frame = new QDStUnitTestingVirtualTesterFrame(this, "frame");
  connect(layOut(this, m_frame), &QPushButton::clicked, this, &QDStUnitTestingVirtualTesterDialog::help);
  setEnabled(false);
}

void QDStUnitTestingVirtualTesterDialog::initialize(QDStNodeTestScript* script, QDRes* tagged) {
  m_frame->initialize(script, tagged);
  setEnabled(true);
}

void QDStUnitTestingVirtualTesterDialog::help() { openHelp(QStringLiteral("help://#ut-vt-service-family")); }
