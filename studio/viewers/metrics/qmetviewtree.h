// The tree pane of the metrics viewer: a file view of every element under
// the root and, when the tree holds classes, an object view of the classes
// lifted out of their files, switched by a combo box.
#pragma once

#include "toolkit/qdlistview.h"

#include <QComboBox>
#include <QStackedWidget>
#include <QTreeWidgetItem>
#include <QWidget>

class QMetElement;

// An item of a tree list: the element, its name and the icon of its kind.
class QMetListViewItem : public QTreeWidgetItem {
public:
  QMetListViewItem(QTreeWidget* list, QMetElement* element, const QString& text);
  QMetListViewItem(QTreeWidgetItem* parent, QMetElement* element, const QString& text);
  QMetElement* element() const { return m_element; }
  // The icon table's index of an element kind (0, the root's, for unknown kinds).
  static int elementIconIndex(const QString& kind);
  // The image name of an index ("root_xpm" ...).
  static QString iconName(int index);

private:
  QMetElement* m_element;
};

class QMetListViewTree : public QDListView {
  Q_OBJECT
public:
  explicit QMetListViewTree(QWidget* parent = nullptr, const char* name = nullptr);
  // Fills the list from a root element: mode 0 files, 1 classes only.
  void buildList(QMetElement* root, int mode);
  QMetElement* rootElement() const { return m_root; }
  void setRootElement(QMetElement* root) { m_root = root; }
  QMetListViewItem* firstItem() const;
  QMetListViewItem* selectedItem() const;

private:
  void addElementItem(QTreeWidgetItem* parent, QMetElement* element, int mode);
  QMetElement* m_root = nullptr;
};

class QMetWidgetTree : public QWidget {
  Q_OBJECT
public:
  explicit QMetWidgetTree(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});
  // Fills both lists from the root and shows the file view.
  void setRoot(QMetElement* root);
  // Empties both lists and the combo box.
  void clearTree();
  // Sets the combo box's entry (the lists are switched by viewTypeChanged).
  void setViewType(int index);
  int viewType() const { return m_viewType; }
  bool objectViewAvailable() const { return m_objectView; }
  QMetListViewTree* fileList() const { return m_fileList; }
  QMetListViewTree* objectList() const { return m_objectList; }
  QComboBox* comboBox() const { return m_combo; }
  QStackedWidget* stack() const { return m_stack; }

public slots:
  void fileSelected();
  void objectSelected();
  void viewTypeChanged(int type);

signals:
  void fileNodeChanged(QMetElement* elt);
  void objectNodeChanged(QMetElement* elt);

private:
  void selected(QMetListViewTree* list, bool file);

  QComboBox* m_combo;
  QStackedWidget* m_stack;
  QMetListViewTree* m_fileList;
  QMetListViewTree* m_objectList;
  int m_viewType = 0;
  bool m_objectView = false;
  bool m_connected = false;
};
