// The result entries of the tests browser: "Results" under a test node,
// one entry per result viewer below it, and the node's output files that
// viewer accepts below that. They are rebuilt each time their parent opens.
#pragma once

#include "toolkit/qdlistview.h"
#include "windows/qdstdatalistview.h"

#include <QPointer>

class QMenu;
class QDStNode;

class QDStResultListViewItem : public QDListViewItem, public QDStListEntry {
  Q_OBJECT
public:
  QDStResultListViewItem(QTreeWidget* view, QTreeWidgetItem* after, QDStNode* node);
  QDStResultListViewItem(QTreeWidgetItem* parent, QTreeWidgetItem* after, QDStNode* node);
  QDStResultListViewItem(const QDStResultListViewItem&) = delete;
  QDStResultListViewItem& operator=(const QDStResultListViewItem&) = delete;

  int rtti() const override { return QDStResultsEntry; }
  void setOpen(bool open) override;
  // Null once the node is destroyed.
  QDStNode* node() const;
  void clear();
  // The display text of a viewer feature's entry, null when the table has none.
  static QString viewerText(const QString& feature);
  // The menu of the entry, shown by the tests browser (owned by `parent`).
  virtual QMenu* popupMenu(QWidget* parent);
  // The paths the source-control actions of the entry work on.
  virtual QStringList vcsItems();

public slots:
  virtual void update();
  virtual void viewReport();

protected:
  QDStResultListViewItem(QTreeWidgetItem* parent, QTreeWidgetItem* after, QDStNode* node, const QString& text);

private:
  QPointer<QDStNode> m_node;
};

class QDStViewerResultListViewItem : public QDStResultListViewItem {
  Q_OBJECT
public:
  QDStViewerResultListViewItem(QTreeWidgetItem* parent, QTreeWidgetItem* after, const QString& feature,
                               const QString& text, const QString& patterns, QDStNode* node);
  int rtti() const override { return QDStViewerResultEntry; }
  void setOpen(bool open) override;
  QString feature() const { return m_feature; }
  QString patterns() const { return m_patterns; }
  QMenu* popupMenu(QWidget* parent) override;
  QStringList vcsItems() override;

public slots:
  void update() override;
  void viewReport() override;

private:
  QString m_feature;
  QString m_patterns;
};

class QDStFileResultListViewItem : public QTreeWidgetItem, public QDStListEntry {
public:
  QDStFileResultListViewItem(QTreeWidgetItem* parent, QTreeWidgetItem* after, const QString& path);
  int rtti() const override { return QDStFileResultEntry; }
  void setOpen(bool open) override { setExpanded(open); }
  QString path() const { return m_path; }
  QMenu* popupMenu(QWidget* parent);
  QStringList vcsItems() { return {m_path}; }

private:
  QString m_path;
};
