// Choosing tested components (classes, functions, packages ...): the list
// items that show a tested tag, the selector with its file-wise and global
// commands, and the setting of the components left out of a test with its
// editor.
#pragma once

#include "toolkit/qdpropertystore.h"
#include "toolkit/qdpropertywidgets.h"

#include <QList>
#include <QPointer>
#include <QTreeWidgetItem>
#include <QWidget>

class QDStData;
class QDStFile;
class QDStTestedTag;
class QLineEdit;
class QPoint;
class QToolButton;
class QTreeWidget;

// A plain entry showing a tested tag (not owned).
class QDStTestedTagItem : public QTreeWidgetItem {
public:
  QDStTestedTagItem(QTreeWidget* view, QDStTestedTag* tag);
  QDStTestedTagItem(QTreeWidgetItem* parent, QDStTestedTag* tag);
  QDStTestedTag* testedTag() const { return m_tag; }

private:
  QDStTestedTag* m_tag;
};

// A check entry showing a tested tag (not owned).
class QDStCheckTestedTagItem : public QTreeWidgetItem {
public:
  QDStCheckTestedTagItem(QTreeWidget* view, QDStTestedTag* tag, bool on);
  QDStCheckTestedTagItem(QTreeWidgetItem* parent, QDStTestedTag* tag, bool on);
  QDStTestedTag* testedTag() const { return m_tag; }
  bool isOn() const { return checkState(0) == Qt::Checked; }
  void setOn(bool on) { setCheckState(0, on ? Qt::Checked : Qt::Unchecked); }
  // Expandable exactly when the tag has children, then opened or closed.
  void setOpen(bool open);
  virtual bool isUnitUnderTest() const { return true; }
  // Adds an entry, in the given state, for each instrumentable child tag, recursively.
  void buildChilds(bool on);

private:
  void init(bool on);
  QDStTestedTag* m_tag;
};

class QDStTagSelector : public QWidget {
  Q_OBJECT
public:
  explicit QDStTagSelector(QWidget* parent = nullptr, const char* name = nullptr);
  QDStTagSelector(const QList<QDStTestedTag*>& tags, bool on, QWidget* parent = nullptr, const char* name = nullptr);

  // A top-level entry for the tag unless it is shown already; its children always ticked.
  void append(QDStTestedTag* tag, bool on);
  void setList(const QList<QDStTestedTag*>& tags, bool on);
  void clear();
  void setOnItems(bool on);
  void setOnItems(const QList<QDStTestedTag*>& tags, bool on);
  void setOnItems(const QStringList& names, bool on);
  // The top-level entries of tags whose file is one of the paths.
  void setOnFiles(const QStringList& paths, bool on);
  // The tags (qualified names) of the entries in the state, in tree order; appended.
  void getItems(QList<QDStTestedTag*>& tags, bool on) const;
  void getItems(QStringList& names, bool on) const;
  // The files all of whose top-level entries are in the state.
  void getFiles(QList<QDStFile*>& files, bool on) const;
  void getFiles(QStringList& paths, bool on) const;

  QTreeWidget* listView() const { return m_list; }
  QToolButton* selectFileButton() const { return m_selectFile; }
  QToolButton* unselectFileButton() const { return m_unselectFile; }
  QToolButton* selectAllButton() const { return m_selectAll; }
  QToolButton* selectNoneButton() const { return m_selectNone; }

public slots:
  void selectFile();
  void unselectFile();
  void selectAll();
  void selectNone();

protected slots:
  void openContextMenu(QTreeWidgetItem* item, const QPoint& point, int column);
  void updateButtonState(QTreeWidgetItem* item);

private:
  void setOnFile(bool on);
  QToolButton* toolButton(const QString& text, const char* icon);

  QToolButton *m_selectFile, *m_unselectFile, *m_selectAll, *m_selectNone;
  QTreeWidget* m_list;
};

// The qualified names of the components left out; empty when all are tested.
class QDPropertyTagSelector : public QDPropertyMapListBox {
public:
  using QDPropertyMapListBox::QDPropertyMapListBox;
  QStringList classes() { return value().toStringList(); }
  // The node of the configuration holding the value, or null.
  QDStData* node() const;
  // A list of tags kept for callers; nothing reads it here.
  void setList(const QList<QDStTestedTag*>& tags) { m_tags = tags; }
  QList<QDStTestedTag*> getList() const { return m_tags; }
  QWidget* createEditor(QWidget* parent) override;

private:
  QList<QDStTestedTag*> m_tags;
};

class QDPropertyTagSelectorWidget : public QDPropertyWidget {
  Q_OBJECT
public:
  QDPropertyTagSelectorWidget(QDProperty* property, QWidget* parent = nullptr, const char* name = nullptr);
  QLineEdit* lineEdit() const { return m_text; }
  // The candidate components of a node: the instrumentable root tags of its
  // (non-integrated) source files and of their headers known to the
  // project; empty when the user cancels (then `cancelled` is set).
  static QList<QDStTestedTag*> candidates(QDStData* node, bool* cancelled);
  // The selector of the last edit while its dialog is open (tests).
  QDStTagSelector* selector() const { return m_selector; }

public slots:
  void commit(const QStringList& names);
  void commit(const QString& text);
  void edit() override;

protected:
  void update(const QVariant& value) override;

private:
  QLineEdit* m_text;
  QPointer<QDStTagSelector> m_selector;
};
