// The metrics viewer window: the tree pane of its metrics files beside the
// page of the chosen element, the "&Metrics" menu of the studio (graphs of
// the root page, sorting, view switch, reload, HTML), reset and the whole
// report's HTML export.
#pragma once

#include "project/qdstudiowindow.h"

#include <QPointer>
#include <QHash>
#include <QSet>
#include <QStringList>

#include <memory>

#include <QMenu>
class QMetElement;
class QMetQuery;
class QMetViewData;
class QMetWidgetTree;
class QMetricPref;
class QTreeWidgetItem;
class QDRes;
class DExportHtml;
class DItem;
class DLink;
class DList;
class DParagraph;
class QDViewerHTMLWriter;

// Reads the viewer's settings and keeps the studio; once per process.
void loadMetricViewerSettings(QDRes* settings, StudioInterface* studio);

class QMetricViewer : public QDStViewerWindow {
  Q_OBJECT
public:
  enum MenuId { MenuView = 1, MenuReload = 2, MenuHtml = 4 };

  QMetricViewer(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {},
                QStringList* files = nullptr);
  ~QMetricViewer() override;

  // The studio of the plug-in, or null.
  static StudioInterface* studio();
  static void setStudio(StudioInterface* studio);
  // Questions are answered Yes without a box (tests, batch runs).
  static void setInteractive(bool on);

  void setFiles(QStringList* files, QStringList* second, ViewerMode mode) override;
  QStringList fileList() const { return m_files; }
  QMetElement* root() const { return m_root; }
  QMetViewData* viewData() const { return m_view; }
  QMetWidgetTree* treePane() const { return m_tree; }
  QMenu* metricsMenu() const { return m_menu; }
  int menuId() const { return m_menuId; }
  int fileGraph() const { return m_fileGraph; }
  int objectGraph() const { return m_objectGraph; }
  // Sets the caption from a node path ("Metrics Viewer [node]").
  virtual void setNodeInfo(const nodeData& node, const QString& path);
  virtual void setNodeText(const QString&) {}
  // The sort command text of a "&Sort Data" menu identifier.
  static QString sortCommand(int id);

  QWidget* contentOutlineWidget() const override;
  bool canClose() override { return true; }
  bool isPrintAvailable() override { return true; }
  bool isCopyAvailable() override { return true; }
  bool isReloadAvailable() override { return true; }
  bool isResetAvailable() override { return true; }
  void exportHTML(const QString& directory, const QString& name, QDIProgressMonitor* progress,
                  QDILogMonitor* log) override;
  void reloadContent() override { loadContents(); }

public slots:
  void activated() override;
  void desactivated() override;
  void print() override;
  void copy() override;
  void find(const QString&) override {}
  void reload() override { loadContents(); }
  void reset() override;
  void exportDoc() override;
  void graphFileRoot(int choice);
  void graphObjRoot(int choice);
  void showMenu();
  void changeView();
  void sortData(int id);
  void openSource(int position);

private slots:
  void prefModified();
  void fileNodeChanged(QMetElement* element);
  void objectNodeChanged(QMetElement* element);
  void fileNodeDoubleClicked(QTreeWidgetItem* item);
  void objectNodeDoubleClicked(QTreeWidgetItem* item);
  void stroudChanged(float value);

protected:
  bool canReload() override { return false; }
  void closeEvent(QCloseEvent* event) override;

private:
  void loadContents();
  void rebuildTree();
  void refreshView();
  void installMenu();
  void removeMenu();
  QMenu* sortMenu(QMenu* parent);
  // Writes the page of the element shown now under a unique file-name-safe tag;
  // adds its entry to `list`; false when no page was built.
  bool exportElement(QMetElement* element, DList* list, DExportHtml& exporter, QDIProgressMonitor* progress,
                     QDILogMonitor* log, DParagraph*& entry, DLink*& entryLink);
  void exportChildren(QMetElement* element, DParagraph* entry, DLink* entryLink, DExportHtml& exporter,
                      QDIProgressMonitor* progress, QDILogMonitor* log);
  QString uniquePageName(const QString& tag);

  QStringList m_files;
  QMetWidgetTree* m_tree;
  QMetViewData* m_view;
  std::unique_ptr<QMetQuery> m_query;
  QMetElement* m_root = nullptr;
  QPointer<QMenu> m_menu;
  int m_menuId = -1;
  int m_fileGraph = 1;
  int m_objectGraph = 2;
  bool m_firstShow = false;
  bool m_menuConnected = false;
  QSet<QString> m_pageNames;
  QHash<QString, int> m_pageNumbers;
};
