// The editable text list, the cascading check-list item, the tree views and
// items, and the folder dialog.
#include "toolkit/qdlistview.h"

#include "toolkit/qdpixmap.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// --- QDListBox ---

QDListBox::QDListBox(const QString& caption, int selectorMode, int buttonMode, QWidget* parent, const char* name)
    : QWidget(parent), m_selectorMode(selectorMode) {
  if (name) setObjectName(QString::fromLatin1(name));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* row = new QHBoxLayout;
  outer->addLayout(row);
  row->addSpacing(10);
  auto* column = new QVBoxLayout;
  row->addLayout(column);
  auto* label = new QLabel(caption, this);
  column->addWidget(label);
  column->addSpacing(5);
  m_view = new QTreeWidget(this);
  m_view->setColumnCount(1);
  m_view->setHeaderLabels({tr("Items")});
  m_view->header()->hide();
  m_view->setSortingEnabled(false);
  m_view->setRootIsDecorated(false);
  label->setBuddy(m_view);
  column->addWidget(m_view);
  column->addSpacing(5);
  row->addSpacing(20);
  auto* buttons = new QVBoxLayout;
  row->addLayout(buttons);
  buttons->addSpacing(30);
  auto button = [&](QPushButton*& b, const QString& text, const char* pixmap, void (QDListBox::*slot)()) {
    b = new QPushButton(text, this);
    if (pixmap) b->setIcon(GETPIX(QString::fromLatin1(pixmap)));
    connect(b, &QPushButton::clicked, this, slot);
    buttons->addWidget(b);
    buttons->addSpacing(10);
  };
  if (buttonMode & AddRemove) button(m_add, tr("Add..."), "new_xpm", &QDListBox::add);
  if ((buttonMode & SelectButtons) && selectorMode == 1) {
    button(m_selectAll, tr("Select All"), nullptr, &QDListBox::selectAll);
    button(m_selectNone, tr("Select None"), nullptr, &QDListBox::selectNone);
    m_selectAll->setEnabled(false);
    m_selectNone->setEnabled(false);
  }
  if (buttonMode & AddRemove) button(m_remove, tr("Remove"), "delete_xpm", &QDListBox::remove);
  if (buttonMode & UpDown) {
    button(m_up, tr("Up"), "uparrow", &QDListBox::moveup);
    button(m_down, tr("Down"), "downarrow", &QDListBox::movedown);
  }
  buttons->addStretch();
  updateButtons();
}

QTreeWidgetItem* QDListBox::newItem(const QString& text, bool check) {
  auto* item = new QTreeWidgetItem(m_view, QStringList{text});
  if (check) {
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(0, Qt::Unchecked);
  }
  return item;
}

void QDListBox::setList(const QStringList& texts) {
  m_view->clear();
  m_items.clear();
  additem(texts);
}

QTreeWidget* QDListBox::additem(const QStringList& texts) {
  for (const QString& t : texts) {
    if (m_items.contains(t)) continue;
    newItem(t, m_selectorMode != 0);
    m_items.append(t);
  }
  updateButtons();
  return m_view;
}

QStringList QDListBox::getchecked() const {
  QStringList out;
  for (int i = 0; i < m_view->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = m_view->topLevelItem(i);
    if ((item->flags() & Qt::ItemIsUserCheckable) && item->checkState(0) == Qt::Checked) out << item->text(0);
  }
  return out;
}

void QDListBox::setChecked(const QStringList& texts) {
  for (const QString& t : texts) {
    const qsizetype at = m_items.indexOf(t);
    QTreeWidgetItem* item = at >= 0 ? m_view->topLevelItem(int(at)) : nullptr;
    if (!item) {
      item = newItem(t, true);
      m_items.append(t);
    }
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(0, Qt::Checked);
  }
  updateButtons();
}

void QDListBox::add() {
  bool ok = false;
  const QString text = QInputDialog::getText(this, tr("Enter a Name"), QString(), QLineEdit::Normal, QString(), &ok);
  if (ok) addText(text);
}

void QDListBox::addText(const QString& text) {
  if (text.isEmpty() || m_items.contains(text)) return;
  QTreeWidgetItem* item = newItem(text, m_selectorMode != 0);
  if (m_selectorMode != 0) item->setCheckState(0, Qt::Checked);
  m_items.append(text);
  m_added.append(text);
  m_view->setCurrentItem(item);
  updateButtons();
}

void QDListBox::remove() {
  QTreeWidgetItem* item = m_view->currentItem();
  if (!item || !item->isSelected()) return;
  const int row = m_view->indexOfTopLevelItem(item);
  m_items.removeAt(row);
  delete item;
  const int count = m_view->topLevelItemCount();
  if (count > 0) {
    QTreeWidgetItem* next = m_view->topLevelItem(row < count ? row : count - 1);
    m_view->setCurrentItem(next);
    next->setSelected(true);
  }
  updateButtons();
}

void QDListBox::swap(int a, int b) {
  QTreeWidgetItem* current = m_view->currentItem();
  QTreeWidgetItem* lower = m_view->takeTopLevelItem(qMax(a, b));
  m_view->insertTopLevelItem(qMin(a, b), lower);
  m_items.swapItemsAt(a, b);
  if (current) m_view->setCurrentItem(current);
}

void QDListBox::moveup() {
  const int row = m_view->indexOfTopLevelItem(m_view->currentItem());
  if (row > 0) swap(row - 1, row);
}

void QDListBox::movedown() {
  const int row = m_view->indexOfTopLevelItem(m_view->currentItem());
  if (row >= 0 && row + 1 < m_view->topLevelItemCount()) swap(row, row + 1);
}

void QDListBox::selectAll() {
  for (int i = 0; i < m_view->topLevelItemCount(); ++i) m_view->topLevelItem(i)->setCheckState(0, Qt::Checked);
}

void QDListBox::selectNone() {
  for (int i = 0; i < m_view->topLevelItemCount(); ++i) m_view->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
}

void QDListBox::updateButtons() {
  const bool any = !m_items.isEmpty();
  if (m_remove) m_remove->setEnabled(any);
  if (m_selectAll) m_selectAll->setEnabled(any);
  if (m_selectNone) m_selectNone->setEnabled(any);
  if (m_up) m_up->setEnabled(m_items.size() > 1);
  if (m_down) m_down->setEnabled(m_items.size() > 1);
}

// --- QDCheckListItem ---

QDCheckListItem::QDCheckListItem(QTreeWidget* parent, const QString& text) : QTreeWidgetItem(parent, {text}) {
  setFlags(flags() | Qt::ItemIsUserCheckable);
  QTreeWidgetItem::setData(0, Qt::CheckStateRole, Qt::Unchecked);
}

QDCheckListItem::QDCheckListItem(QTreeWidgetItem* parent, const QString& text) : QTreeWidgetItem(parent, {text}) {
  setFlags(flags() | Qt::ItemIsUserCheckable);
  QTreeWidgetItem::setData(0, Qt::CheckStateRole, Qt::Unchecked);
}

void QDCheckListItem::setData(int column, int role, const QVariant& value) {
  const bool wasOn = isOn();
  QTreeWidgetItem::setData(column, role, value);
  if (role == Qt::CheckStateRole && column == 0 && isOn() != wasOn) stateChange(isOn());
}

void QDCheckListItem::stateChange(bool on) {
  setChildState(on);
}

void QDCheckListItem::setChildState(bool on) {
  for (int i = 0; i < childCount(); ++i) {
    auto* c = dynamic_cast<QDCheckListItem*>(child(i));
    if (!c) continue;
    if (c->isOn() == on)
      c->setChildState(on);
    else
      c->setOn(on);
    c->setDisabled(on);
  }
}

// --- QDListView and QDListViewItem ---

QDListView::QDListView(QWidget* parent, const char* name) : QTreeWidget(parent) {
  if (name) setObjectName(QString::fromLatin1(name));
  setContextMenuPolicy(Qt::CustomContextMenu);
}

void QDListView::setOpenRecursive(QTreeWidgetItem* item) {
  if (!item) return;
  if (!item->isExpanded()) item->setExpanded(true);
  for (int i = 0; i < item->childCount(); ++i) setOpenRecursive(item->child(i));
}

void QDListView::collapseChildren(QTreeWidgetItem* item) {
  if (!item) return;
  for (int i = 0; i < item->childCount(); ++i) item->child(i)->setExpanded(false);
}

void QDListView::expandAllNodes() {
  for (int i = 0; i < topLevelItemCount(); ++i) setOpenRecursive(topLevelItem(i));
}

void QDListView::keyPressEvent(QKeyEvent* event) {
  const QList<QTreeWidgetItem*> selected = selectedItems();
  if (selected.isEmpty()) {
    event->ignore();
    return;
  }
  QTreeWidgetItem* item = selected.first();
  if (event->modifiers() & Qt::ControlModifier) {
    switch (event->key()) {
      case Qt::Key_Plus:
        setOpenRecursive(item);
        item->setSelected(true);
        return;
      case Qt::Key_Minus:
        collapseChildren(item);
        item->setSelected(true);
        return;
      case Qt::Key_Asterisk:
        expandAllNodes();
        return;
      default:
        break;
    }
  }
  QTreeWidget::keyPressEvent(event);
}

QDListViewItem::QDListViewItem(QTreeWidget* view, const QString& text) : QTreeWidgetItem(view, {text}) {}
QDListViewItem::QDListViewItem(QTreeWidgetItem* parent, const QString& text) : QTreeWidgetItem(parent, {text}) {}
QDListViewItem::QDListViewItem(QTreeWidgetItem* parent, QTreeWidgetItem* after, const QString& text)
    : QTreeWidgetItem(parent, after) {
  setText(0, text);
}
QDListViewItem::QDListViewItem(QTreeWidget* view, QTreeWidgetItem* after, const QString& text)
    : QTreeWidgetItem(view, after) {
  setText(0, text);
}

bool QDListViewItem::operator<(const QTreeWidgetItem& other) const {
  const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
  return QString::localeAwareCompare(text(column).toLower(), other.text(column).toLower()) < 0;
}

// --- Project browser's view, item and folder dialog ---

QStringList QDStListView::clipboard;

QDStListView::QDStListView(QWidget* parent, const char* name) : QTreeWidget(parent) {
  if (name) setObjectName(QString::fromLatin1(name));
}

QDStListViewItem::QDStListViewItem(QDStListView* parent) : QTreeWidgetItem(parent) {}
QDStListViewItem::QDStListViewItem(QDStListViewItem* parent) : QTreeWidgetItem(parent) {}
QDStListViewItem::QDStListViewItem(QDStListViewItem* parent, QDStListViewItem* after) : QTreeWidgetItem(parent, after) {}
QDStListViewItem::QDStListViewItem(QDStListView* parent, QDStListViewItem* after) : QTreeWidgetItem(parent, after) {}

QDStFolderDialog::QDStFolderDialog(QWidget* parent, const char* name) : QDialog(parent) {
  if (name) setObjectName(QString::fromLatin1(name));
  setModal(true);
  setWindowTitle(tr("Folder Properties"));
  auto* outer = new QHBoxLayout(this);
  outer->setContentsMargins(10, 10, 10, 10);
  auto* column = new QVBoxLayout;
  outer->addLayout(column);
  column->setSpacing(10);
  column->addWidget(new QLabel(tr("Folder name:"), this));
  m_name = new QLineEdit(this);
  m_name->setObjectName(QStringLiteral("nameLine"));
  column->addWidget(m_name);
  column->addWidget(new QLabel(tr("Folder filters:"), this));
  m_filters = new QLineEdit(this);
  m_filters->setObjectName(QStringLiteral("filtersLine"));
  column->addWidget(m_filters);
  auto* row = new QHBoxLayout;
  row->setSpacing(10);
  column->addLayout(row);
  row->addStretch();
  m_ok = new QPushButton(tr("&OK"), this);
  m_ok->setDefault(true);
  m_cancel = new QPushButton(tr("&Cancel"), this);
  row->addWidget(m_ok);
  row->addWidget(m_cancel);
  connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(m_name, &QLineEdit::textChanged, this, &QDStFolderDialog::namefilled);
  connect(m_filters, &QLineEdit::textChanged, this, &QDStFolderDialog::namefilled);
}

void QDStFolderDialog::namefilled() {
  m_ok->setEnabled(!m_name->text().isEmpty() && !m_filters->text().isEmpty());
}
