// The tests browser of the project explorer: the project's node tree, each
// node with the result of its last build or execution and its build state
// in front of it, and the build commands on the selected node, its parent
// or the whole project.
#pragma once

#include "project/qdstproject.h"
#include "windows/qdstdatalistview.h"

class QDStNode;
class QDStProject;
class QDStSettingsDialog;

// An entry of a node.
class QDStTestManagerItem : public QDStDataListViewItem {
  Q_OBJECT
public:
  QDStTestManagerItem(QDStNode* node, QTreeWidget* view, QTreeWidgetItem* after = nullptr);
  QDStTestManagerItem(QDStNode* node, QTreeWidgetItem* parent, QTreeWidgetItem* after = nullptr);

  QDStNode* node() const;
  // Opening a test node's entry puts its "Results" entry first when the preferences show them.
  void setOpen(bool open) override;
  // The image of a last execution result ("good_xpm" ...), null for one that keeps the icon.
  static QString resultPixmapName(int result);
  // The image of a build state ("build_xpm", "nobuild_xpm", "reportonly_xpm").
  static QString statePixmapName(int state);

public slots:
  // Opens the node in the shared settings dialog.
  void openSettings();
  // Shows "not run" on this entry and every entry below it.
  void clearBuildState();

protected:
  QTreeWidgetItem* createItem(QTreeWidgetItem* after, QDStData* item) override;

private slots:
  void startBuildExecution();
  void terminateBuildExecution();
  void excludeFromBuild();

private:
  void init();
  void initBuildState();
  void initCheckState();
};

class QDStTestManager : public QDStDataListView {
  Q_OBJECT
public:
  explicit QDStTestManager(QWidget* parent = nullptr);

  void setProject(QDStProject* project);
  QDStProject* project() const { return m_project; }
  // The node of the selected entry, or null.
  QDStNode* selectedNode() const;
  // The settings dialog shared by every tests browser, or null when closed.
  static QDStSettingsDialog* settingsDialog();
  // The shared settings dialog, created (closing deletes it) when absent.
  static QDStSettingsDialog* openSettingsDialog(QWidget* parent);

public slots:
  void build();
  void rebuild();
  void clean();
  void buildAll();
  void rebuildAll();
  void cleanAll();
  void executeAll();
  void buildParent();
  void rebuildParent();
  void cleanParent();
  void executeParent();
  void stop();
  void showSettings();
  void showBuildOption() {}
  void closeSettings();
  void showConfigurationManager();
  void cut() override;
  void copy() override;
  void del() override;
  // Result entries show their own menus, without blocking.
  void viewPopupMenu(QTreeWidgetItem* item, const QPoint& position, int column) override;
  // Double click on "Results" or a viewer entry also opens its reports.
  void executeItem(QTreeWidgetItem* item) override;

signals:
  // The node whose selection or build state the user just changed.
  void nodeChanged(QDStNode* node);

protected slots:
  void updateTestNode() { setProject(m_project); }
  void selectChanged(QTreeWidgetItem* item) override;
  void unloadProject(QDStProject* project);

protected:
  void mousePressEvent(QMouseEvent* event) override;

private:
  template <typename Op>
  void onParent(Op op);

  QPointer<QDStProject> m_project;
  QList<QMetaObject::Connection> m_projectLinks;
};
