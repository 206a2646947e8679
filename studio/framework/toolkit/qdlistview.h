// Lists and trees the studio and its viewers share: the editable text list,
// the cascading check-list item, the viewers' tree view and item, the
// project browser's list view and item, and the folder dialog.
#pragma once

#include <QDialog>
#include <QObject>
#include <QStringList>
#include <QTreeWidget>
#include <QWidget>

class QLineEdit;
class QPushButton;

// An ordered list of texts edited with Add, Remove, Up, Down and, in check
// mode, Select All and Select None.
class QDListBox : public QWidget {
  Q_OBJECT
public:
  // Button bits: 1 Add and Remove, 4 Up and Down, 16 Select All and None.
  enum ButtonMode { AddRemove = 1, UpDown = 4, SelectButtons = 16, AllButtons = 31 };
  // `selectorMode` 0: plain items; other values: check boxes (1 also allows
  // the select buttons).
  QDListBox(const QString& caption, int selectorMode, int buttonMode, QWidget* parent = nullptr,
            const char* name = nullptr);
  // The texts of all items, in order.
  const QStringList& getList() const { return m_items; }
  void setList(const QStringList& texts);
  // Appends the texts that are not items yet.
  QTreeWidget* additem(const QStringList& texts);
  // The texts of the checked items.
  QStringList getchecked() const;
  // Checks the items of the texts, appending checked items for new texts.
  void setChecked(const QStringList& texts);
  // The texts added with the Add button.
  const QStringList& added() const { return m_added; }
  QTreeWidget* listView() const { return m_view; }
  QPushButton* addButton() const { return m_add; }
  QPushButton* removeButton() const { return m_remove; }
  QPushButton* upButton() const { return m_up; }
  QPushButton* downButton() const { return m_down; }

public slots:
  // Asks for a text and appends it; addText() does the same without asking.
  void add();
  void addText(const QString& text);
  void remove();
  void movedown();
  void moveup();
  void selectAll();
  void selectNone();

private:
  QTreeWidgetItem* newItem(const QString& text, bool check);
  void updateButtons();
  void swap(int a, int b);

  QPushButton *m_add = nullptr, *m_remove = nullptr, *m_up = nullptr, *m_down = nullptr;
  QPushButton *m_selectAll = nullptr, *m_selectNone = nullptr;
  QTreeWidget* m_view;
  int m_selectorMode;
  QStringList m_added;
  QStringList m_items;
};

// A check-list item whose check covers everything below it: checking it
// checks and disables its descendants, unchecking frees them again.
class QDCheckListItem : public QTreeWidgetItem {
public:
  explicit QDCheckListItem(QTreeWidget* parent, const QString& text = QString());
  explicit QDCheckListItem(QTreeWidgetItem* parent, const QString& text = QString());
  bool isOn() const { return checkState(0) == Qt::Checked; }
  void setOn(bool on) { setCheckState(0, on ? Qt::Checked : Qt::Unchecked); }
  // Brings the children into line with a state, without changing this item.
  void setChildState(bool on);
  void setData(int column, int role, const QVariant& value) override;

protected:
  virtual void stateChange(bool on);
};

// The tree view of the viewers: Control with +, - and * opens a branch,
// closes the children of an item, or opens everything.
class QDListView : public QTreeWidget {
  Q_OBJECT
public:
  explicit QDListView(QWidget* parent = nullptr, const char* name = nullptr);

protected:
  void setOpenRecursive(QTreeWidgetItem* item);
  void collapseChildren(QTreeWidgetItem* item);
  void expandAllNodes();
  void keyPressEvent(QKeyEvent* event) override;
};

// An item of the viewers' trees, a QObject too; texts sort without regard
// to case, in the user's locale.
class QDListViewItem : public QObject, public QTreeWidgetItem {
  Q_OBJECT
public:
  QDListViewItem(QTreeWidget* view, const QString& text);
  QDListViewItem(QTreeWidgetItem* parent, const QString& text);
  QDListViewItem(QTreeWidgetItem* parent, QTreeWidgetItem* after, const QString& text);
  QDListViewItem(QTreeWidget* view, QTreeWidgetItem* after, const QString& text);
  bool operator<(const QTreeWidgetItem& other) const override;
};

// A run-time class name for classes that are no QObjects.
class QDStNamedClass {
public:
  virtual ~QDStNamedClass() = default;
  virtual QString className() const = 0;
  // True when className() is exactly the name.
  bool classOf(const char* name) const { return className() == QLatin1String(name); }
};

// The list view the project browser's views derive from.
class QDStListView : public QTreeWidget {
  Q_OBJECT
public:
  explicit QDStListView(QWidget* parent = nullptr, const char* name = nullptr);
  // Texts copied between the project browser's views.
  static QStringList clipboard;
};

// The item the project browser's items derive from.
class QDStListViewItem : public QTreeWidgetItem, public QDStNamedClass {
public:
  explicit QDStListViewItem(QDStListView* parent);
  explicit QDStListViewItem(QDStListViewItem* parent);
  QDStListViewItem(QDStListViewItem* parent, QDStListViewItem* after);
  QDStListViewItem(QDStListView* parent, QDStListViewItem* after);
  QString className() const override { return QStringLiteral("QDStListViewItem"); }
};

// The dialog that names a new project folder and its file filters.
class QDStFolderDialog : public QDialog {
  Q_OBJECT
public:
  explicit QDStFolderDialog(QWidget* parent = nullptr, const char* name = nullptr);
  QLineEdit* nameline() const { return m_name; }
  QLineEdit* filtersline() const { return m_filters; }
  QPushButton* OKButton() const { return m_ok; }

private slots:
  // OK is enabled when both lines hold text.
  void namefilled();

private:
  QLineEdit* m_name;
  QLineEdit* m_filters;
  QPushButton* m_ok;
  QPushButton* m_cancel;
};
