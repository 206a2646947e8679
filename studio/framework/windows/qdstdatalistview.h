// The trees of the project explorer: a list view whose entries mirror
// project items and create their children only while open, with the
// editing commands, context menus of the items, find and the shared
// properties panel; and the grouping entries that hold lists of items.
#pragma once

#include "project/qdstdata.h"
#include "toolkit/qdlistview.h"

#include <QPointer>
#include <QRegExp>

class QDStDataProperty;
class QDStProject;
class QMenu;

// Run-time type numbers of the entries.
enum QDStEntryType {
  QDStBoundEntry = 1001,
  QDStGroupingEntry = 1002,
  QDStSortableEntry = 1010,
  QDStResultsEntry = 2001,
  QDStViewerResultEntry = 2002,
  QDStFileResultEntry = 2003
};

// An entry of the project trees that the model opens and closes.
class QDStListEntry {
public:
  virtual ~QDStListEntry() = default;
  virtual int rtti() const = 0;
  // Creates (opening) or deletes (closing) the children, then opens or closes the entry.
  virtual void setOpen(bool open) = 0;
};

// The run-time type number of any entry (a plain entry's QTreeWidgetItem type).
int entryType(const QTreeWidgetItem* item);
// The image of an item's icon (an icon file of the studio or a built-in image).
QPixmap itemPixmap(const QDStData* item);

class QDStDataListView : public QDListView {
  Q_OBJECT
public:
  explicit QDStDataListView(QWidget* parent = nullptr, const char* name = nullptr);
  QDStDataListView(const QDStDataListView&) = delete;
  QDStDataListView& operator=(const QDStDataListView&) = delete;

  // The item of the selected entry when it is bound to one, else null.
  QDStData* selectedData() const;
  // Searches from an entry (a candidate itself only when `startIsCandidate`); the entry found or null.
  QTreeWidgetItem* findDialogSearch(QTreeWidgetItem* start, const QRegExp& expression, bool startIsCandidate);
  // The shared properties panel, created (and given to the studio's output window) when absent.
  static QDStDataProperty* propertyDialog();
  static void closeProperties();
  // Opens or closes an entry the way the user does.
  void openEntry(QTreeWidgetItem* item, bool open);

public slots:
  virtual void cut();
  virtual void copy();
  virtual void paste();
  virtual void del();
  virtual void undo();
  virtual void redo();
  // Searches for the text (no dialog), or with a null text asks in the find dialog.
  virtual void find(const QString& text);
  virtual void viewPopupMenu(QTreeWidgetItem* item, const QPoint& position, int column);
  virtual void buildTree() {}
  // Double click: toggles the entry, then runs its item's double-click action.
  virtual void executeItem(QTreeWidgetItem* item);

signals:
  void selectionChanged(QTreeWidgetItem* item);
  void returnPressed(QTreeWidgetItem* item);

protected slots:
  // One search step from the last hit.
  virtual void findDialogSearch(const QRegExp& expression);
  virtual void selectChanged(QTreeWidgetItem* item);

protected:
  // The existing entry bound to `item`, depth first from `start` and its following siblings.
  QTreeWidgetItem* rechercheBranche(QTreeWidgetItem* start, QDStData* item) const;
  // The first of `item`, its descendants and its following siblings whose name matches.
  QDStData* findData(QDStData* item, const QRegExp& expression) const;
  static int contains(const QString& text, const QRegExp& expression);
  void keyPressEvent(QKeyEvent* event) override;

private:
  QTreeWidgetItem* nextInDisplay(QTreeWidgetItem* item) const;

  QRegExp m_search;
  QTreeWidgetItem* m_lastFound = nullptr;
  bool m_inToggle = false;
};

// An entry bound to one project item: it follows the item's signals and
// creates its children only when opened.
class QDStDataListViewItem : public QDListViewItem, public QDStListEntry {
  Q_OBJECT
public:
  QDStDataListViewItem(QDStData* item, QTreeWidget* view, QTreeWidgetItem* after = nullptr);
  QDStDataListViewItem(QDStData* item, QTreeWidgetItem* parent, QTreeWidgetItem* after = nullptr);
  QDStDataListViewItem(const QDStDataListViewItem&) = delete;
  QDStDataListViewItem& operator=(const QDStDataListViewItem&) = delete;

  QDStData* data() const { return m_data; }
  int rtti() const override { return QDStBoundEntry; }
  void setOpen(bool open) override;
  // The direct child entry bound to the item, or null.
  QDStDataListViewItem* findChildDataItem(QDStData* item) const;
  // Makes the entry show an expander when its item has children.
  void updateExpandable();

public slots:
  void addDataItem(QDStData* child);
  void removeDataItem(QDStData* child);
  void setDataItemName(const QString& name);
  void setDataItemIcon(const QString& icon);
  void openProperties();
  void refresh();
  virtual void sortChildren() { refresh(); }
  // Deletes the entry once control is back in the event loop.
  void del();

protected:
  // The child entry of an item, after `after` (first when null).
  virtual QTreeWidgetItem* createItem(QTreeWidgetItem* after, QDStData* item);

private:
  void init(QDStData* item);
  void deleteChildren();

  QPointer<QDStData> m_data;
};

// A grouping entry that sorts its children alphabetically on request.
class QDStSortableListViewItem : public QDListViewItem, public QDStListEntry {
  Q_OBJECT
public:
  using QDListViewItem::QDListViewItem;
  QDStSortableListViewItem(const QDStSortableListViewItem&) = delete;
  QDStSortableListViewItem& operator=(const QDStSortableListViewItem&) = delete;

  int rtti() const override { return QDStSortableEntry; }
  void setOpen(bool open) override { setExpanded(open); }
  void init() { m_sorted = false; }
  // A menu with the checkable "Sort Alphabetically".
  virtual QMenu* popupMenu(QWidget* parent);
  virtual bool isAlphabeticallySorted() const { return m_sorted; }
  virtual void setAlphabeticallySorted(bool on) { m_sorted = on; }

public slots:
  virtual void sortChildren() = 0;

protected:
  // Whether the sort command applies now.
  virtual bool canSort() const { return childCount() > 0; }

private:
  bool m_sorted = false;
};

// A grouping entry holding a list of project items ("Classes", ...).
class QDStDataListListViewItem : public QDStSortableListViewItem {
  Q_OBJECT
public:
  QDStDataListListViewItem(QTreeWidget* view, QTreeWidgetItem* after, QDStData* item, const QList<QDStData*>& list,
                           const QString& text);
  QDStDataListListViewItem(QTreeWidgetItem* parent, QTreeWidgetItem* after, QDStData* item,
                           const QList<QDStData*>& list, const QString& text);

  int rtti() const override { return QDStGroupingEntry; }
  QDStData* data() const { return m_data; }
  QList<QDStData*> dataList() const;
  void setDataList(const QList<QDStData*>& list);
  void setOpen(bool open) override;
  void setAlphabeticallySorted(bool on) override;
  QPixmap openedPixmap() const { return m_opened; }
  QPixmap closedPixmap() const { return m_closed; }
  void setOpenedPixmap(const QPixmap& pixmap) { m_opened = pixmap; }
  void setClosedPixmap(const QPixmap& pixmap) { m_closed = pixmap; }

public slots:
  void sortChildren() override;

protected:
  bool canSort() const override { return !m_list.isEmpty(); }
  // Creates the children of an opening entry from a list of items.
  void fill(const QList<QDStData*>& list);
  void finishOpen(bool open);

  QList<QPointer<QDStData>> m_list;

private:
  void init(QDStData* item, const QList<QDStData*>& list);
  QPointer<QDStData> m_data;
  QPixmap m_opened, m_closed;
};

// The "Packages" group: the children of the package tags of one name, merged.
class QDStPackageListListViewItem : public QDStDataListListViewItem {
  Q_OBJECT
public:
  QDStPackageListListViewItem(QDStProject* project, QTreeWidgetItem* parent, QTreeWidgetItem* after,
                              QDStData* item, const QList<QDStData*>& list, const QString& text);
  void setOpen(bool open) override;

private:
  QPointer<QDStProject> m_project;
};
