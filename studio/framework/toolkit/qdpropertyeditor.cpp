// The property table and the property editor panel.
#include "toolkit/qdpropertyeditor.h"

#include "toolkit/qdpixmap.h"
#include "toolkit/qdpropertywidgets.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QResizeEvent>
#include <QSplitter>
#include <QTreeWidget>

// --- Items ---

QDPropertyTableItem::QDPropertyTableItem(QDProperty* property, int cellType, const QString& text)
    : QTableWidgetItem(text), m_property(property), m_cellType(cellType) {
  Qt::ItemFlags flags = Qt::NoItemFlags;
  if (property && !property->readOnly()) flags = Qt::ItemIsEnabled;
  setFlags(flags);
}

QVariant QDPropertyTableItem::data(int role) const {
  if (role == Qt::FontRole && m_property && m_property->isOverriden() && m_property->isResetable()) {
    QFont font = tableWidget() ? tableWidget()->font() : QFont();
    font.setWeight(QFont::Bold);
    return font;
  }
  return QTableWidgetItem::data(role);
}

QDPropertyGroupItem::QDPropertyGroupItem(QTreeWidget* view, QDPropertyGroup* group)
    : QTreeWidgetItem(view, Type), m_group(group) {
  setText(0, group->name());
}

QDPropertyGroupItem::QDPropertyGroupItem(QTreeWidgetItem* parent, QDPropertyGroup* group)
    : QTreeWidgetItem(parent, Type), m_group(group) {
  setText(0, group->name());
}

QVariant QDPropertyGroupItem::data(int column, int role) const {
  if (column == 0 && m_group) {
    if (role == Qt::FontRole && m_group->isOverriden()) {
      QFont font = treeWidget() ? treeWidget()->font() : QFont();
      font.setWeight(QFont::Bold);
      return font;
    }
    if (role == Qt::DecorationRole && m_group->nbGroup() > 0)
      return GETPIX(isExpanded() ? m_group->openedPix() : m_group->closedPix());
  }
  return QTreeWidgetItem::data(column, role);
}

// --- QDPropertyTable ---

QDPropertyTable::QDPropertyTable(QWidget* parent, const char* name) : QTableWidget(0, 2, parent) {
  if (name) setObjectName(QString::fromLatin1(name));
  setHorizontalHeaderLabels({tr("Name"), tr("Value")});
  verticalHeader()->hide();
  setSelectionMode(QAbstractItemView::NoSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  const int width = viewport()->width();
  setColumnWidth(0, int(width * 0.4));
  setColumnWidth(1, int(width * 0.6));
  horizontalHeader()->setStretchLastSection(true);
  connect(this, &QDPropertyTable::propertyChanged, this, &QDPropertyTable::update);
  connect(this, &QTableWidget::currentCellChanged, this, &QDPropertyTable::cellBecameCurrent);
}

void QDPropertyTable::clear() {
  if (m_editorRow >= 0) removeCellWidget(m_editorRow, 1);
  m_editorRow = -1;
  clearContents();
  m_group = nullptr;
}

void QDPropertyTable::setPropertyGroup(QDPropertyGroup* group) {
  clear();
  setRowCount(0);
  m_group = group;
  if (!group) return;
  QList<QDProperty*> shown;
  for (QDProperty* p : group->children())
    if (!p->isGroup() && isShown(p)) shown << p;
  QSignalBlocker block(this);
  setRowCount(int(shown.size()));
  for (int row = 0; row < shown.size(); ++row) {
    setItem(row, 0, new QDPropertyTableItem(shown[row], 0, shown[row]->name()));
    setItem(row, 1, new QDPropertyTableItem(shown[row], 1, shown[row]->displayValue()));
  }
  block.unblock();
  if (rowCount() > 0) setCurrentCell(0, 0);
}

void QDPropertyTable::setMask(quint32 mask) {
  m_mask = mask;
  setPropertyGroup(m_group);
}

QDProperty* QDPropertyTable::propertyAt(int row) const {
  auto* item = dynamic_cast<QDPropertyTableItem*>(this->item(row, 1));
  return item ? item->property() : nullptr;
}

QWidget* QDPropertyTable::currentEditor() const {
  return m_editorRow >= 0 ? cellWidget(m_editorRow, 1) : nullptr;
}

void QDPropertyTable::updateProperty(QDProperty* property) {
  for (int row = 0; row < rowCount(); ++row) {
    if (propertyAt(row) != property) continue;
    item(row, 0)->setText(property->name());
    item(row, 1)->setText(property->displayValue());
  }
}

void QDPropertyTable::update(QDProperty*) {
  // The bold state of the current row may have changed.
  if (currentRow() >= 0) viewport()->update();
}

void QDPropertyTable::propertyHasChanged(QDProperty* property) {
  for (int row = 0; row < rowCount(); ++row) {
    QDProperty* p = propertyAt(row);
    if (p && p->linkedWith() == property) item(row, 1)->setText(p->displayValue());
  }
  emit propertyChanged(property);
}

void QDPropertyTable::cellBecameCurrent(int row, int column, int, int) {
  // Closing the open editor leaves its value as the cell's text.
  if (m_editorRow >= 0 && (m_editorRow != row || column != 1)) {
    if (QDProperty* p = propertyAt(m_editorRow)) item(m_editorRow, 1)->setText(p->displayValue());
    removeCellWidget(m_editorRow, 1);
    m_editorRow = -1;
  }
  if (column != 1 || row < 0 || m_editorRow == row) return;
  QDProperty* p = propertyAt(row);
  if (!p || p->readOnly()) return;
  QWidget* editor = p->createEditor(this);
  if (!editor) return;
  if (auto* w = qobject_cast<QDPropertyWidget*>(editor))
    connect(w, &QDPropertyWidget::modified, this, &QDPropertyTable::propertyHasChanged);
  setCellWidget(row, 1, editor);
  m_editorRow = row;
  editor->setFocus();
}

void QDPropertyTable::resizeEvent(QResizeEvent* event) {
  const int d = (event->size().width() - event->oldSize().width()) / 2;
  if (!m_sized) {
    // The first real size gives the columns 40 % and 60 % of the width.
    m_sized = true;
    QTableWidget::resizeEvent(event);
    const int width = viewport()->width();
    setColumnWidth(0, int(width * 0.4));
    setColumnWidth(1, int(width * 0.6));
    return;
  }
  if (event->oldSize().width() > 0 && d != 0) {
    for (int c = 0; c < 2; ++c) {
      const int w = columnWidth(c);
      if (d > 0 || w > 50) setColumnWidth(c, qMax(d > 0 ? w : 50, w + d));
    }
  }
  QTableWidget::resizeEvent(event);
}

// --- QDPropertyEditor ---

QDPropertyEditor::QDPropertyEditor(bool withGroupTree, QWidget* parent, const char* name) : QWidget(parent) {
  if (name) setObjectName(QString::fromLatin1(name));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  m_splitter = new QSplitter(this);
  layout->addWidget(m_splitter);
  if (withGroupTree) {
    m_tree = new QTreeWidget(m_splitter);
    m_tree->setColumnCount(1);
    m_tree->setHeaderLabels({tr("Content")});
    m_tree->header()->hide();
    m_tree->setSortingEnabled(false);
    m_splitter->setStretchFactor(0, 0);
    connect(m_tree, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item) { activeGroup(item); });
    connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { openGroup(item); });
  }
  auto* right = new QWidget(m_splitter);
  auto* column = new QVBoxLayout(right);
  column->setContentsMargins(0, 0, 0, 0);
  m_table = new QDPropertyTable(right);
  column->addWidget(m_table, 1);
  auto* helpBox = new QWidget(right);
  auto* helpRow = new QHBoxLayout(helpBox);
  helpRow->setContentsMargins(5, 5, 5, 5);
  m_help = new QLabel(helpBox);
  m_help->setMargin(2);
  m_help->setFrameStyle(QFrame::Box | QFrame::Plain);
  m_help->setTextFormat(Qt::RichText);
  m_help->setWordWrap(true);
  helpRow->addWidget(m_help);
  column->addWidget(helpBox);
  if (m_tree) {
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setSizes({180, 540});
  }
  connect(m_table, &QDPropertyTable::propertyChanged, this, &QDPropertyEditor::modified);
  connect(m_table, &QTableWidget::currentCellChanged, this, [this](int row, int column) { showLabel(row, column); });
}

void QDPropertyEditor::clear() {
  m_table->clear();
  m_table->setRowCount(0);
  if (m_tree) m_tree->clear();
  m_group = nullptr;
}

void QDPropertyEditor::addSubGroups(QTreeWidgetItem* item, QDPropertyGroup* group) {
  for (QDProperty* p : group->children()) {
    if (!p->isGroup() || !m_table->isShown(p)) continue;
    auto* sub = static_cast<QDPropertyGroup*>(p);
    addSubGroups(new QDPropertyGroupItem(item, sub), sub);
  }
}

void QDPropertyEditor::setPropertyGroup(QDPropertyGroup* group) {
  clear();
  m_group = group;
  if (!group || (group->filterFlag() & m_mask) == 0) return;
  if (m_tree) {
    auto* root = new QDPropertyGroupItem(m_tree, group);
    addSubGroups(root, group);
    root->setExpanded(true);
    QTreeWidgetItem* item = root;
    if (item->childCount() > 0) {
      while (item->childCount() > 0) {
        item = item->child(0);
        item->setExpanded(true);
      }
      m_tree->setCurrentItem(item);
    }
  } else {
    m_table->setPropertyGroup(group);
  }
  if (m_table->rowCount() > 0) m_table->setCurrentCell(0, 0);
  showLabel(0, 1);
}

void QDPropertyEditor::setMask(quint32 mask) {
  m_mask = mask;
  m_table->setMask(mask);
}

void QDPropertyEditor::updateProperty(QDProperty* property) {
  m_table->updateProperty(property);
}

QString QDPropertyEditor::editingPropertyGroup() const {
  return m_table->propertyGroup() ? m_table->propertyGroup()->name() : QString();
}

void QDPropertyEditor::setEditingPropertyGroup(const QString& text) {
  if (!m_group || !m_tree) return;
  const QList<QTreeWidgetItem*> found = m_tree->findItems(text, Qt::MatchExactly | Qt::MatchCaseSensitive | Qt::MatchRecursive);
  if (found.isEmpty()) return;
  for (QTreeWidgetItem* a = found.first()->parent(); a; a = a->parent()) a->setExpanded(true);
  m_tree->setCurrentItem(found.first());
}

void QDPropertyEditor::activeGroup(QTreeWidgetItem* item) {
  if (!item || item->type() != QDPropertyGroupItem::Type) return;
  QDPropertyGroup* group = static_cast<QDPropertyGroupItem*>(item)->group();
  if (!group) return;
  m_table->setPropertyGroup(group);
  if (m_table->rowCount() > 0) m_table->setCurrentCell(0, 0);
  showLabel(0, 1);
}

void QDPropertyEditor::openGroup(QTreeWidgetItem* item) {
  if (!item || item->type() != QDPropertyGroupItem::Type) return;
  QDPropertyGroup* group = static_cast<QDPropertyGroupItem*>(item)->group();
  if (group && !item->isExpanded() && group->nbGroup() > 0) item->setExpanded(true);
}

void QDPropertyEditor::showLabel(int row, int) {
  QDProperty* p = m_table->propertyAt(row);
  m_help->setText(p ? p->whatThis() : QString());
}

void QDPropertyEditor::modified(QDProperty* property) {
  if (m_tree) m_tree->viewport()->update();
  emit propertyChanged(property);
}
