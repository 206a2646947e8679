// The key/value table setting, its editor and the map selector.
#include "windows/qdstmapselector.h"

#include "toolkit/qdpixmap.h"
#include "windows/qdsteditdialog.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QToolButton>
#include <QVBoxLayout>

void QDPropertyTableMap::setValue(const QVariant& value) {
  QMap<QString, QVariant> texts;
  const QMap<QString, QVariant> map = value.toMap();
  for (auto it = map.cbegin(); it != map.cend(); ++it) texts.insert(it.key(), QVariant(it.value().toString()));
  QDStPropertyMapKeyValue::setValue(texts);
}

QWidget* QDPropertyTableMap::createEditor(QWidget* parent) { return new QDPropertyTableMapWidget(this, parent); }

QDMapTable::QDMapTable(QWidget* parent, const char* name) : QTableWidget(0, 2, parent) {
  if (name) setObjectName(QString::fromLatin1(name));
  verticalHeader()->hide();
  horizontalHeader()->setStretchLastSection(false);
  const int half = viewport()->width() / 2;
  setColumnWidth(0, half);
  setColumnWidth(1, half);
}

void QDMapTable::resizeEvent(QResizeEvent* event) {
  QTableWidget::resizeEvent(event);
  if (event->oldSize().width() < 0) {
    setColumnWidth(0, viewport()->width() / 2);
    setColumnWidth(1, viewport()->width() / 2);
    return;
  }
  const int grown = event->size().width() - event->oldSize().width();
  // Half to the keys (rounded towards zero), the rest to the values.
  setColumnWidth(0, columnWidth(0) + grown / 2);
  setColumnWidth(1, columnWidth(1) + grown - grown / 2);
}

QDStMapSelector::QDStMapSelector(const QString& keyTitle, const QString& valueTitle, QWidget* parent,
                                 const char* name)
    : QWidget(parent) {
  if (name) setObjectName(QString::fromLatin1(name));
  auto* layout = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  row->addStretch();
  m_add = new QToolButton(this);
  m_add->setIcon(GETPIX(QStringLiteral("new_xpm")));
  m_add->setText(tr("Add", "Menu Item Text"));
  m_add->setToolTip(m_add->text());
  row->addWidget(m_add);
  row->addSpacing(5);
  m_remove = new QToolButton(this);
  m_remove->setIcon(GETPIX(QStringLiteral("delete_xpm")));
  m_remove->setText(tr("Remove", "Menu Item Text"));
  m_remove->setToolTip(m_remove->text());
  m_remove->setEnabled(false);
  row->addWidget(m_remove);
  row->addSpacing(5);
  layout->addLayout(row);
  layout->addSpacing(2);
  m_table = new QDMapTable(this, "map table");
  m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_table->setSelectionMode(QAbstractItemView::SingleSelection);
  m_table->setHorizontalHeaderLabels({keyTitle, valueTitle});
  layout->addWidget(m_table);
  connect(m_add, &QToolButton::clicked, this, &QDStMapSelector::add);
  connect(m_remove, &QToolButton::clicked, this, &QDStMapSelector::remove);
}

QDStMapSelector::QDStMapSelector(const QString& keyTitle, const QString& valueTitle,
                                 const QMap<QString, QString>& map, QWidget* parent, const char* name)
    : QDStMapSelector(keyTitle, valueTitle, parent, name) {
  setMap(map);
}

void QDStMapSelector::setMap(const QMap<QString, QString>& map) {
  for (auto it = map.cbegin(); it != map.cend(); ++it) {
    const int row = m_table->rowCount();
    m_table->insertRow(row);
    m_table->setItem(row, 0, new QTableWidgetItem(it.key()));
    m_table->setItem(row, 1, new QTableWidgetItem(it.value()));
  }
  m_remove->setEnabled(m_table->rowCount() > 0);
}

QMap<QString, QString> QDStMapSelector::getMap() const {
  QMap<QString, QString> map;
  for (int row = 0; row < m_table->rowCount(); ++row) {
    const QTableWidgetItem* key = m_table->item(row, 0);
    const QTableWidgetItem* value = m_table->item(row, 1);
    map.insert(key ? key->text() : QString(""), value ? value->text() : QString(""));
  }
  return map;
}

void QDStMapSelector::clear() {
  while (m_table->rowCount() > 0) m_table->removeRow(0);
  m_remove->setEnabled(false);
}

void QDStMapSelector::add() {
  m_table->insertRow(m_table->rowCount());
  m_remove->setEnabled(true);
}

void QDStMapSelector::remove() {
  if (m_table->currentRow() >= 0) m_table->removeRow(m_table->currentRow());
  m_remove->setEnabled(m_table->rowCount() > 0);
}

void QDStMapSelector::moveRow(int offset) {
  if (m_table->rowCount() < 2) return;
  const QList<QTableWidgetSelectionRange> ranges = m_table->selectedRanges();
  if (ranges.isEmpty()) return;
  const int row = ranges.first().topRow();
  const int other = row + offset;
  if (other < 0 || other >= m_table->rowCount()) return;
  m_table->clearSelection();
  for (int column = 0; column < 2; ++column) {
    QTableWidgetItem* a = m_table->takeItem(row, column);
    QTableWidgetItem* b = m_table->takeItem(other, column);
    m_table->setItem(row, column, b);
    m_table->setItem(other, column, a);
  }
  m_table->setRangeSelected(QTableWidgetSelectionRange(other, 0, other, 1), true);
}

void QDStMapSelector::moveup() { moveRow(-1); }
void QDStMapSelector::movedown() { moveRow(1); }

QDPropertyTableMapWidget::QDPropertyTableMapWidget(QDProperty* property, QWidget* parent, const char* name)
    : QDPropertyWidget(property, parent, name) {
  m_field = new QLineEdit(this);
  m_field->setReadOnly(true);
  row()->addWidget(m_field, 1);
  addEditButton();
  addResetButton();
  if (property) update(property->value());
}

void QDPropertyTableMapWidget::update(const QVariant&) {
  const QSignalBlocker block(m_field);
  m_field->setText(property() ? property()->displayValue() : QString());
}

void QDPropertyTableMapWidget::commit(const QMap<QString, QVariant>& map) {
  if (!property()) return;
  commitValue(map);
  if (resetButton()) resetButton()->setEnabled(property()->isOverriden());
}

void QDPropertyTableMapWidget::commit(const QStringList& entries) {
  QMap<QString, QVariant> map;
  for (const QString& entry : entries) {
    const QStringList parts = entry.split(u'=', Qt::SkipEmptyParts);
    // An entry without a value part keeps an empty value.
    if (!parts.isEmpty()) map.insert(parts.first(), parts.size() > 1 ? parts.at(1) : QString(""));
  }
  commit(map);
}

void QDPropertyTableMapWidget::commit(const QString& text) { commit(text.split(u',', Qt::SkipEmptyParts)); }

void QDPropertyTableMapWidget::edit() {
  QDProperty* p = property();
  if (!p) return;
  QDStEditDialog dialog(this, p->name());
  QMap<QString, QString> texts;
  const QMap<QString, QVariant> current = p->value().toMap();
  for (auto it = current.cbegin(); it != current.cend(); ++it) texts.insert(it.key(), it.value().toString());
  auto* selector = new QDStMapSelector(tr("Variable"), tr("Value"), texts, &dialog);
  dialog.setEditor(selector);
  if (dialog.exec() != QDialog::Accepted) return;
  QMap<QString, QVariant> map;
  const QMap<QString, QString> chosen = selector->getMap();
  for (auto it = chosen.cbegin(); it != chosen.cend(); ++it) map.insert(it.key(), it.value());
  commit(map);
  update(QVariant());
}
