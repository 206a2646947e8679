// The project explorer: the "Project Browser" (the node tree) and the
// "Asset Browser" (files, tags, objects) of an open project on two tabs;
// with a studio it also owns the "&Project" and "&Build" menus, the build
// toolbar and the project status bar.
#pragma once

#include "project/qdstproject.h"
#include "toolkit/qdoutput.h"

#include <QMenu>

#include <QPointer>

class QComboBox;
class QMenu;
class QTabWidget;
class QToolButton;
class QAction;
class QDStData;
class QDStNode;
class QDStProject;
class QDStDataListView;
class QDStMWBuildToolBar;
class QDStObjectManager;
class QDStTestManager;
class QTreeWidgetItem;

class QDStProjectView : public QDStudioWidget {
  Q_OBJECT
public:
  explicit QDStProjectView(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});
  QDStProjectView(const QDStProjectView&) = delete;
  QDStProjectView& operator=(const QDStProjectView&) = delete;
  ~QDStProjectView() override;

  QDStTestManager* testManager() const { return m_tests; }
  QDStObjectManager* objectManager() const { return m_objects; }
  QDStProject* project() const { return m_project; }
  QTabWidget* tabs() const { return m_tabs; }
  QComboBox* sortBox() const { return m_sort; }
  QToolButton* alphabeticalButton() const { return m_alpha; }
  QDStMWBuildToolBar* buildToolBar() const { return m_toolbar; }
  QMenu* projectMenuBarMenu() const { return m_projectMenu; }
  QMenu* buildMenuBarMenu() const { return m_buildMenu; }
  // The tree of the current tab, or null.
  QDStDataListView* activeListView() const;
  // The item selected in the active tree, or null.
  QDStData* selectedData() const;

  QString macro(const QString& text) override;
  bool isSaveEnabled() override { return false; }
  bool isSaveAsEnabled() override { return false; }
  bool isPrintEnabled() override { return false; }
  bool isCopyEnabled() override { return selectedData() != nullptr; }
  bool isPasteEnabled() override { return selectedData() != nullptr; }
  bool isCutEnabled() override { return selectedData() != nullptr; }
  bool isUndoEnabled() override;
  bool isRedoEnabled() override;
  bool isDelEnabled() override;
  bool isSelectAllEnabled() override { return false; }
  bool isFindEnabled() override { return true; }
  bool isReplaceEnabled() override { return false; }
  bool isGoToEnabled() override { return false; }
  bool isReloadEnabled() override { return false; }
  bool isResetEnabled() override { return false; }
  bool isExportDocEnabled() override { return false; }

public slots:
  // Shows a project, or none.
  virtual void setProject(QDStProject* project);
  // Fills the Project or the Build menu.
  virtual void projectMenu(QMenu* menu);
  virtual void buildMenu(QMenu* menu);
  void setSortMethod(int method);
  void sortChildren(QDStData* item);
  void sortAlphabeticalFromMenu();
  void sortAlphabetical();
  void cut() override;
  void copy() override;
  void paste() override;
  void del() override;
  void undo() override;
  void redo() override;
  void find(const QString& text) override;
  void save() override {}
  void saveAs() override {}
  void print() override {}
  void replace() override {}
  void goTo() override {}
  void reload() override {}
  void reset() override {}
  void exportDoc() override {}
  void selectAll() override {}
  void testProcessMonitor();
  void defaultAction(QTreeWidgetItem* item);

protected slots:
  void selectNode(QDStNode* node);
  void unloadProject(QDStProject* project);
  void changeNode(QDStNode* node);
  void showProperties();
  void rebuildProjectFile();
  void objectManagerBusy();
  void objectManagerReady();

protected:
  void keyPressEvent(QKeyEvent* event) override;

private:
  void resort();
  template <typename Op>
  void onActive(Op op);

  QTabWidget* m_tabs;
  QDStTestManager* m_tests;
  QDStObjectManager* m_objects;
  QPointer<QDStProject> m_project;
  QComboBox* m_sort;
  QToolButton* m_alpha;
  QPointer<QAction> m_refresh;
  QPointer<QAction> m_stop;
  QPointer<QMenu> m_projectMenu;
  QPointer<QMenu> m_buildMenu;
  QPointer<QDStMWBuildToolBar> m_toolbar;
  bool m_ownsStatusBar = false;
};
