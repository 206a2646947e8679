// The property table (labels on the left, values on the right, the current
// value cell holding the property's editor widget) and the settings panel
// built on it: a tree of groups, the table of the selected group and the
// help text of the current property. A mask chooses what is shown.
#pragma once

#include "toolkit/qdproperty.h"

#include <QTableWidget>
#include <QTreeWidgetItem>
#include <QWidget>

class QLabel;
class QSplitter;
class QTreeWidget;

// A cell of the property table: the name (cell type 0) or the value (1);
// drawn bold when the property has an own value that could be reset.
class QDPropertyTableItem : public QTableWidgetItem {
public:
  QDPropertyTableItem(QDProperty* property, int cellType, const QString& text);
  QDProperty* property() const { return m_property; }
  int cellType() const { return m_cellType; }
  QVariant data(int role) const override;

private:
  QDProperty* m_property;
  int m_cellType;
};

class QDPropertyTable : public QTableWidget {
  Q_OBJECT
public:
  explicit QDPropertyTable(QWidget* parent = nullptr, const char* name = nullptr);
  // Shows the properties of the group that the mask lets through.
  void setPropertyGroup(QDPropertyGroup* group);
  QDPropertyGroup* propertyGroup() const { return m_group; }
  void setMask(quint32 mask);
  quint32 mask() const { return m_mask; }
  // True when every bit of the mask is set in the property's filter flag.
  bool isShown(const QDProperty* property) const { return (property->filterFlag() & m_mask) == m_mask; }
  // Empties the table and forgets the group.
  void clear();
  // Sets the texts of the property's row again.
  void updateProperty(QDProperty* property);
  // The property of a row, or null.
  QDProperty* propertyAt(int row) const;
  // The editor widget open in the current value cell, or null.
  QWidget* currentEditor() const;
  QSize sizeHint() const override { return QSize(-1, 100); }

signals:
  void propertyChanged(QDProperty* property);

private slots:
  void update(QDProperty* property);
  void propertyHasChanged(QDProperty* property);
  void cellBecameCurrent(int row, int column, int previousRow, int previousColumn);

protected:
  void resizeEvent(QResizeEvent* event) override;

private:
  QDPropertyGroup* m_group = nullptr;
  quint32 m_mask = 0xFFFFFFFFu;
  int m_editorRow = -1;
  bool m_sized = false;
};

// An item of the group tree.
class QDPropertyGroupItem : public QTreeWidgetItem {
public:
  static constexpr int Type = QTreeWidgetItem::UserType + 2000;
  QDPropertyGroupItem(QTreeWidget* view, QDPropertyGroup* group);
  QDPropertyGroupItem(QTreeWidgetItem* parent, QDPropertyGroup* group);
  QDPropertyGroup* group() const { return m_group; }
  QVariant data(int column, int role) const override;

private:
  QDPropertyGroup* m_group;
};

class QDPropertyEditor : public QWidget {
  Q_OBJECT
public:
  explicit QDPropertyEditor(bool withGroupTree = false, QWidget* parent = nullptr, const char* name = nullptr);
  void setPropertyGroup(QDPropertyGroup* group);
  QDPropertyGroup* propertyGroup() const { return m_group; }
  void setMask(quint32 mask);
  void clear();
  void updateProperty(QDProperty* property);
  // The name of the group shown in the table, or null.
  QString editingPropertyGroup() const;
  // Selects the tree item whose text is exactly the text.
  void setEditingPropertyGroup(const QString& text);
  QDPropertyTable* table() const { return m_table; }
  QTreeWidget* listView() const { return m_tree; }
  QSplitter* splitter() const { return m_splitter; }
  QLabel* helpLabel() const { return m_help; }

signals:
  void propertyChanged(QDProperty* property);

private slots:
  void showLabel(int row, int column);
  void activeGroup(QTreeWidgetItem* item);
  void openGroup(QTreeWidgetItem* item);
  void modified(QDProperty* property);

private:
  void addSubGroups(QTreeWidgetItem* item, QDPropertyGroup* group);

  QDPropertyTable* m_table;
  QLabel* m_help;
  QTreeWidget* m_tree = nullptr;
  QSplitter* m_splitter;
  QDPropertyGroup* m_group = nullptr;
  quint32 m_mask = 0xFFFFFFFFu;
};
