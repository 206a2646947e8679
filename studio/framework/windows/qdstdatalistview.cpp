// The project trees: entries bound to items, grouping entries, editing,
// find and the shared properties panel.
#include "windows/qdstdatalistview.h"

#include "project/qdsttrace.h"
#include "project/qdstdata.h"
#include "project/qdstdataproperty.h"
#include "project/qdstplugin.h"
#include "project/qdstproject.h"
#include "projectfiles/qdstatag.h"
#include "projectfiles/qdstrootfolder.h"
#include "project/qdstui.h"
#include "toolkit/qdoutput.h"
#include "toolkit/qdpixmap.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMap>
#include <QMenu>
#include <QTimer>

namespace {

QPointer<QDStDataProperty> g_properties;

QDStListEntry* asEntry(QTreeWidgetItem* item) { return dynamic_cast<QDStListEntry*>(item); }

// Expandable: an expander shown even before the children exist.
void setExpandable(QTreeWidgetItem* item, bool on) {
  item->setChildIndicatorPolicy(on ? QTreeWidgetItem::ShowIndicator
                                   : QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

void deleteChildEntries(QTreeWidgetItem* item) {
  const QList<QTreeWidgetItem*> children = item->takeChildren();
  qDeleteAll(children);
}

}  // namespace

int entryType(const QTreeWidgetItem* item) {
  if (!item) return 0;
  if (auto* entry = dynamic_cast<const QDStListEntry*>(item)) return entry->rtti();
  return item->type();
}

QPixmap itemPixmap(const QDStData* item) {
  if (!item) return QPixmap();
  if (!item->iconFileName().isEmpty()) {
    const QString path = QDStData::pixmap(item->iconFileName());
    if (!path.isEmpty()) return QPixmap(path);
  }
  return item->icon().isEmpty() ? QPixmap() : GETPIX(item->icon());
}

// --- the view ---

QDStDataListView::QDStDataListView(QWidget* parent, const char* name) : QDListView(parent, name) {
  setContextMenuPolicy(Qt::CustomContextMenu);
  setExpandsOnDoubleClick(false);
  setSortingEnabled(false);
  connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) { openEntry(item, true); });
  connect(this, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) { openEntry(item, false); });
  connect(this, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item, int) { executeItem(item); });
  connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
    QTreeWidgetItem* item = itemAt(pos);
    viewPopupMenu(item, viewport()->mapToGlobal(pos), item ? columnAt(pos.x()) : -1);
  });
  connect(this, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem* item, QTreeWidgetItem*) { emit selectionChanged(item); });
  connect(this, &QDStDataListView::selectionChanged, this, &QDStDataListView::selectChanged);
}

void QDStDataListView::openEntry(QTreeWidgetItem* item, bool open) {
  // Expanding from the model signals again; the model's own call is the one that counts.
  if (!item || m_inToggle) return;
  m_inToggle = true;
  if (QDStListEntry* entry = asEntry(item))
    entry->setOpen(open);
  else
    item->setExpanded(open);
  m_inToggle = false;
}

QDStData* QDStDataListView::selectedData() const {
  auto* entry = dynamic_cast<QDStDataListViewItem*>(currentItem());
  return entry ? entry->data() : nullptr;
}

void QDStDataListView::cut() {
  QDStData* item = selectedData();
  if (item && item->isDeletable()) item->cut();
}

void QDStDataListView::del() {
  QDStData* item = selectedData();
  if (item && item->isDeletable()) item->del();
}

void QDStDataListView::copy() {
  if (QDStData* item = selectedData()) item->copy();
}

void QDStDataListView::paste() {
  if (QDStData* item = selectedData()) item->paste();
}

void QDStDataListView::undo() { QDStData::undo(); }
void QDStDataListView::redo() { QDStData::redo(); }

void QDStDataListView::selectChanged(QTreeWidgetItem*) {}

void QDStDataListView::executeItem(QTreeWidgetItem* item) {
  if (!item) return;
  openEntry(item, !item->isExpanded());
  if (auto* entry = dynamic_cast<QDStDataListViewItem*>(item))
    if (QDStData* data = entry->data()) data->doubleClickAction();
}

void QDStDataListView::viewPopupMenu(QTreeWidgetItem* item, const QPoint& position, int column) {
  if (!item || column != 0) return;
  QMenu* menu = nullptr;
  if (auto* bound = dynamic_cast<QDStDataListViewItem*>(item)) {
    if (bound->data()) menu = bound->data()->popupMenu(this);
  } else if (auto* sortable = dynamic_cast<QDStSortableListViewItem*>(item)) {
    menu = sortable->popupMenu(this);
  }
  if (!menu) return;
  menu->exec(position);
  delete menu;
}

void QDStDataListView::keyPressEvent(QKeyEvent* event) {
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentItem()) {
    emit returnPressed(currentItem());
    return;
  }
  QDListView::keyPressEvent(event);
}

QDStDataProperty* QDStDataListView::propertyDialog() {
  if (!g_properties) {
    g_properties = new QDStDataProperty(nullptr, "properties");
    if (StudioInterface* studio = QDStData::studioIFace())
      studio->addOutputPage(g_properties, QApplication::translate("QDStDataListView", "Properties",
                                                                  "Title of the message viewer tab"), 2);
  }
  return g_properties;
}

void QDStDataListView::closeProperties() {
  if (!g_properties) return;
  g_properties->clear();
  g_properties->close();
  delete g_properties.data();
}

QTreeWidgetItem* QDStDataListView::rechercheBranche(QTreeWidgetItem* start, QDStData* item) const {
  for (QTreeWidgetItem* entry = start; entry;) {
    if (entry->childCount() > 0)
      if (QTreeWidgetItem* found = rechercheBranche(entry->child(0), item)) return found;
    auto* bound = dynamic_cast<QDStDataListViewItem*>(entry);
    if (bound && bound->data() == item) return entry;
    QTreeWidgetItem* parent = entry->parent();
    const int index = parent ? parent->indexOfChild(entry) : indexOfTopLevelItem(entry);
    entry = parent ? parent->child(index + 1) : topLevelItem(index + 1);
  }
  return nullptr;
}

QDStData* QDStDataListView::findData(QDStData* item, const QRegExp& expression) const {
  for (QDStData* i = item; i; i = i->next()) {
    if (contains(i->displayName(), expression)) return i;
    if (QDStData* found = findData(i->child(), expression)) return found;
  }
  return nullptr;
}

int QDStDataListView::contains(const QString& text, const QRegExp& expression) {
  if (expression.isEmpty()) return 0;
  int count = 0;
  for (int at = expression.indexIn(text); at >= 0; at = expression.indexIn(text, at + qMax(1, expression.matchedLength())))
    ++count;
  return count;
}

QTreeWidgetItem* QDStDataListView::nextInDisplay(QTreeWidgetItem* item) const {
  if (item->isExpanded() && item->childCount() > 0) return item->child(0);
  for (QTreeWidgetItem* i = item; i; i = i->parent()) {
    QTreeWidgetItem* parent = i->parent();
    const int index = parent ? parent->indexOfChild(i) : indexOfTopLevelItem(i);
    QTreeWidgetItem* next = parent ? parent->child(index + 1) : topLevelItem(index + 1);
    if (next) return next;
  }
  return nullptr;
}

QTreeWidgetItem* QDStDataListView::findDialogSearch(QTreeWidgetItem* start, const QRegExp& expression,
                                                    bool startIsCandidate) {
  // A match below a closed bound entry: open it and find the entry the match now has.
  auto modelHit = [&](QTreeWidgetItem* entry) -> QTreeWidgetItem* {
    auto* bound = dynamic_cast<QDStDataListViewItem*>(entry);
    if (!bound || !bound->data() || !bound->data()->child()) return nullptr;
    QDStData* match = findData(bound->data()->child(), expression);
    if (!match) return nullptr;
    openEntry(entry, true);
    return entry->childCount() > 0 ? rechercheBranche(entry->child(0), match) : nullptr;
  };
  for (QTreeWidgetItem* entry = start; entry; entry = nextInDisplay(entry)) {
    const bool matches = contains(entry->text(0), expression) != 0;
    if (entry == start && !entry->isExpanded()) {
      if (startIsCandidate && matches) return entry;
      if (QTreeWidgetItem* hit = modelHit(entry)) return hit;
      continue;
    }
    if (entry->isExpanded()) {
      if ((entry != start || startIsCandidate) && matches) return entry;
      continue;
    }
    QTreeWidgetItem* hit = matches ? entry : nullptr;
    if (entryType(entry) == QDStGroupingEntry) openEntry(entry, true);
    if (QTreeWidgetItem* deep = modelHit(entry)) return hit ? hit : deep;
    if (hit) return hit;
  }
  return nullptr;
}

void QDStDataListView::findDialogSearch(const QRegExp& expression) {
  QTreeWidgetItem* before = m_lastFound;
  QTreeWidgetItem* start = m_lastFound ? m_lastFound : currentItem();
  const bool candidate = !start;
  if (!start) start = topLevelItem(0);
  if (!start) {
    qCWarning(lcModelTrace, "QDStDataListView::findDialogSearch Find cancelled because nowhere to begin");
    return;
  }
  m_lastFound = findDialogSearch(start, expression, candidate);
  if (m_lastFound) {
    setCurrentItem(m_lastFound);
    scrollToItem(m_lastFound);
    return;
  }
  QDStUserInterface::current()->message(QDStUserInterface::Information, QDStData::caption(),
                                        QApplication::translate("QDStDataListView", "Search finished.",
                                                                "Message Box Information text"),
                                        !QDStProject::modeBatch());
  m_lastFound = before;
}

void QDStDataListView::find(const QString& text) {
  QDViewerFindDialog dialog(QDStData::mainWindow(), "find", true);
  dialog.setRegExp(m_search);
  if (!text.isNull()) {
    m_search.setPattern(text);
    findDialogSearch(m_search);
  } else {
    connect(&dialog, qOverload<const QRegExp&>(&QDViewerFindDialog::search), this,
            qOverload<const QRegExp&>(&QDStDataListView::findDialogSearch));
    dialog.exec();
    m_search = dialog.regExp();
  }
  m_lastFound = nullptr;
}

// --- bound entries ---

QDStDataListViewItem::QDStDataListViewItem(QDStData* item, QTreeWidget* view, QTreeWidgetItem* after)
    : QDListViewItem(view, after, QString()) {
  init(item);
}

QDStDataListViewItem::QDStDataListViewItem(QDStData* item, QTreeWidgetItem* parent, QTreeWidgetItem* after)
    : QDListViewItem(parent, after, QString()) {
  init(item);
}

void QDStDataListViewItem::init(QDStData* item) {
  m_data = item;
  if (!item) return;
  setText(0, item->displayName());
  setIcon(0, itemPixmap(item));
  setFlags(flags() | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled);
  connect(item, &QDStData::childAdded, this, &QDStDataListViewItem::addDataItem);
  connect(item, &QDStData::childRemoved, this, &QDStDataListViewItem::removeDataItem);
  connect(item, &QDStData::renamed, this, &QDStDataListViewItem::setDataItemName);
  connect(item, &QDStData::iconChanged, this, &QDStDataListViewItem::setDataItemIcon);
  connect(item, &QDStData::editProperties, this, &QDStDataListViewItem::openProperties);
  connect(item, &QDStData::updated, this, &QDStDataListViewItem::refresh);
  connect(item, &QDStData::sortChildrenRequired, this, &QDStDataListViewItem::sortChildren);
  connect(item, &QObject::destroyed, this, &QDStDataListViewItem::del);
  updateExpandable();
}

void QDStDataListViewItem::updateExpandable() { setExpandable(this, m_data && m_data->child()); }

void QDStDataListViewItem::deleteChildren() { deleteChildEntries(this); }

QTreeWidgetItem* QDStDataListViewItem::createItem(QTreeWidgetItem* after, QDStData* item) {
  // Without a preceding entry the new one comes first.
  return new QDStDataListViewItem(item, this, after);
}

void QDStDataListViewItem::setOpen(bool open) {
  if (!m_data) return;
  if (open) {
    m_data->setExtended(true);
    updateExpandable();
    deleteChildren();
    QTreeWidgetItem* previous = nullptr;
    for (QDStData* child = m_data->child(); child; child = child->next()) {
      QTreeWidgetItem* entry = createItem(previous, child);
      previous = entry;
      auto* bound = dynamic_cast<QDStDataListViewItem*>(entry);
      if (!bound) continue;
      bound->updateExpandable();
      if (child->isExtended()) bound->setOpen(true);
    }
    if (m_data->isAlphabeticallySorted()) QTreeWidgetItem::sortChildren(0, Qt::AscendingOrder);
  } else {
    m_data->setExtended(false);
    deleteChildren();
    updateExpandable();
  }
  setExpanded(open);
}

QDStDataListViewItem* QDStDataListViewItem::findChildDataItem(QDStData* item) const {
  for (int i = 0; i < childCount(); ++i) {
    auto* entry = dynamic_cast<QDStDataListViewItem*>(child(i));
    if (entry && entry->data() == item) return entry;
  }
  return nullptr;
}

void QDStDataListViewItem::addDataItem(QDStData* child) {
  if (!m_data) return;
  if (!isExpanded()) {
    setOpen(true);
    return;
  }
  QDStDataListViewItem* previous = child->previous() ? findChildDataItem(child->previous()) : nullptr;
  auto* entry = dynamic_cast<QDStDataListViewItem*>(createItem(previous, child));
  if (!entry) return;
  entry->updateExpandable();
  if (child->isExtended()) entry->setOpen(true);
}

void QDStDataListViewItem::removeDataItem(QDStData* child) {
  if (!isExpanded()) return;
  delete findChildDataItem(child);
  // The item still counts the child while it signals its removal.
  setExpandable(this, m_data && m_data->child() && (m_data->child() != child || child->next()));
}

void QDStDataListViewItem::setDataItemName(const QString& name) { setText(0, name); }

void QDStDataListViewItem::setDataItemIcon(const QString&) { setIcon(0, itemPixmap(m_data)); }

void QDStDataListViewItem::openProperties() {
  QDStDataProperty* panel = QDStDataListView::propertyDialog();
  if (StudioInterface* studio = QDStData::studioIFace()) studio->showOutputPage(panel);
  panel->setData(m_data);
}

void QDStDataListViewItem::refresh() {
  const bool open = isExpanded();
  if (open) setOpen(false);
  if (m_data) {
    setIcon(0, itemPixmap(m_data));
    setText(0, m_data->displayName());
  }
  if (open) setOpen(true);
}

void QDStDataListViewItem::del() {
  // The item may be gone already: nothing here may reach it any more.
  disconnect();
  m_data = nullptr;
  deleteLater();
}

// --- grouping entries ---

QMenu* QDStSortableListViewItem::popupMenu(QWidget* parent) {
  auto* menu = new QMenu(parent);
  QAction* sort = menu->addAction(GETPIX(QStringLiteral("sort_asc_xpm")),
                                  QApplication::translate("QDStSortableListViewItem", "Sort Alphabetically",
                                                          "Menu Item Text"));
  sort->setCheckable(true);
  sort->setChecked(isAlphabeticallySorted());
  sort->setEnabled(canSort());
  QObject::connect(sort, &QAction::triggered, this, &QDStSortableListViewItem::sortChildren);
  return menu;
}

QDStDataListListViewItem::QDStDataListListViewItem(QTreeWidget* view, QTreeWidgetItem* after, QDStData* item,
                                                   const QList<QDStData*>& list, const QString& text)
    : QDStSortableListViewItem(view, after, item ? item->displayName() : text) {
  init(item, list);
}

QDStDataListListViewItem::QDStDataListListViewItem(QTreeWidgetItem* parent, QTreeWidgetItem* after, QDStData* item,
                                                   const QList<QDStData*>& list, const QString& text)
    : QDStSortableListViewItem(parent, after, item ? item->displayName() : text) {
  init(item, list);
}

void QDStDataListListViewItem::init(QDStData* item, const QList<QDStData*>& list) {
  m_data = item;
  setDataList(list);
  if (item) {
    m_opened = m_closed = itemPixmap(item);
  } else {
    m_closed = GETPIX(QStringLiteral("folderclosed_xpm"));
    m_opened = GETPIX(QStringLiteral("folderopened_xpm"));
  }
  setIcon(0, m_closed);
  setExpandable(this, !m_list.isEmpty());
}

QList<QDStData*> QDStDataListListViewItem::dataList() const {
  QList<QDStData*> list;
  for (const QPointer<QDStData>& p : m_list)
    if (p) list.append(p);
  return list;
}

void QDStDataListListViewItem::setDataList(const QList<QDStData*>& list) {
  m_list.clear();
  for (QDStData* p : list) m_list.append(p);
}

void QDStDataListListViewItem::fill(const QList<QDStData*>& list) {
  QTreeWidgetItem* previous = nullptr;
  for (QDStData* member : list) {
    auto* entry = new QDStDataListViewItem(member, this, previous);
    previous = entry;
    if (member->isExtended()) entry->setOpen(true);
  }
  if (isAlphabeticallySorted()) QTreeWidgetItem::sortChildren(0, Qt::AscendingOrder);
}

void QDStDataListListViewItem::finishOpen(bool open) {
  setExpanded(open);
  if (childIndicatorPolicy() == QTreeWidgetItem::ShowIndicator) setIcon(0, open ? m_opened : m_closed);
}

void QDStDataListListViewItem::setOpen(bool open) {
  deleteChildEntries(this);
  if (m_data) m_data->setExtended(open);
  setExpandable(this, !m_list.isEmpty());
  if (open) fill(dataList());
  finishOpen(open);
}

void QDStDataListListViewItem::sortChildren() {
  setAlphabeticallySorted(!isAlphabeticallySorted());
  const bool open = isExpanded();
  setOpen(false);
  if (open) setOpen(true);
}

void QDStDataListListViewItem::setAlphabeticallySorted(bool on) {
  QDStSortableListViewItem::setAlphabeticallySorted(on);
  if (m_data) {
    m_data->setAlphabeticallySorted(on, true);
    return;
  }
  for (QDStData* member : dataList()) member->setAlphabeticallySorted(on, true);
}

QDStPackageListListViewItem::QDStPackageListListViewItem(QDStProject* project, QTreeWidgetItem* parent,
                                                         QTreeWidgetItem* after, QDStData* item,
                                                         const QList<QDStData*>& list, const QString& text)
    : QDStDataListListViewItem(parent, after, item, list, text), m_project(project) {}

void QDStPackageListListViewItem::setOpen(bool open) {
  deleteChildEntries(this);
  setExpandable(this, !m_list.isEmpty());
  if (open) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The children of every package of one name, Ada bodies left out.
    QMap<QString, QList<QDStData*>> merged;
    const QList<QDStData*> members = dataList();
    for (QDStData* member : members) {
      auto* tag = qobject_cast<QDStATag*>(member);
      if (tag && tag->language() == 4 && (tag->qualifier() & QDStATag::QualBody)) continue;
      QList<QDStData*>& group = merged[member->name()];
      for (QDStData* child = member->child(); child; child = child->next()) group.append(child);
    }
    QTreeWidgetItem* previous = nullptr;
    QDStRootFolder* root = m_project ? m_project->rootFolder() : nullptr;
    for (auto it = merged.cbegin(); it != merged.cend(); ++it) {
      QDStData* package = root ? root->searchChildOfClass(it.key(), "QDStAPackageTag", true) : nullptr;
      if (!package) continue;
      auto* entry = new QDStDataListListViewItem(this, previous, package, it.value(), QString());
      entry->QDStSortableListViewItem::setAlphabeticallySorted(isAlphabeticallySorted());
      previous = entry;
    }
    if (isAlphabeticallySorted()) QTreeWidgetItem::sortChildren(0, Qt::AscendingOrder);
    QApplication::restoreOverrideCursor();
  }
  finishOpen(open);
}
