// The performance-profiling viewer: its main window (tests tree beside the
// function-time report), the report browser, the tests tree, the routine
// filters and the state all windows share.
#pragma once

#include "qdprofpref.h"

#include "project/qdstudiowindow.h"
#include "repdoc/drepdocview.h"
#include "toolkit/qdfilter.h"
#include "toolkit/qdfiltereditor.h"
#include "toolkit/qdlistview.h"

#include "tzf.h"

#include <QMenu>
#include <QPointer>
#include <QRegExp>

#include <functional>
#include <memory>
#include <vector>

class DDocument;
class DItem;
class DLink;
class QDStOutputWidget;
class QDViewerFindDialog;
class StudioInterface;
class TCFList;
class TDF;

using QDTVIPref = QDProfPref;

// ---------------------------------------------------------------- filters

// One criterion on a routine record: its name, calls, times, percentages, average, min or max.
class QDTVIFilterExpr : public QDFilterExpr {
  Q_OBJECT
public:
  explicit QDTVIFilterExpr(uint type = 0, const QString& text = QStringLiteral(".*"));
  void setText(const QString& text) override;
  // `item` a TZFRoutine, `context` the reference total (a uint64_t).
  bool match(void* item, void* context, bool wildcard) override;
  bool valueValid() const { return m_valueValid; }
  bool percentValid() const { return m_percentValid; }

private:
  QRegExp m_expression;
  quint64 m_value = 0;
  bool m_valueValid = false;
  quint64 m_whole = 0, m_fraction = 0;
  bool m_percentValid = false;
};

class QDTVIFilterExprGroup : public QDFilterExprGroup {
  Q_OBJECT
public:
  ~QDTVIFilterExprGroup() override { qDeleteAll(expressions()); }
  QString groupName() override { return QStringLiteral("Routines"); }
  QString groupTag() override { return QStringLiteral("tvigroup"); }
  QString strType(uint type) override;
  QString typeName(uint type) override;
  uint toType(const QString& name, bool* ok = nullptr) override;
  uint exprCount() override { return 17; }
  uint exprTypeAt(uint i) override { return i <= 16 ? i : 0; }
  bool canHandle(uint type) override { return type <= 16; }
  bool exprNeedText(uint) override { return true; }
  bool exprNeedCaseSensitive(uint) override { return false; }
  bool haveDisable() override { return false; }
  bool haveCaseSensitive() override { return false; }
  QDFilterExpr* createExpr() override { return new QDTVIFilterExpr; }
};

// A named filter of one group ("tvifilter" in filter files).
class QDTVIFilter : public QDFilter {
  Q_OBJECT
public:
  QDTVIFilter();
  ~QDTVIFilter() override;
  QDTVIFilterExprGroup* group() const { return m_group; }
  QString xmlTag() override { return QStringLiteral("tvifilter"); }
  void xmlSave(QDomDocument& document, QDomElement& parent) override;
  bool xmlLoad(QDomDocument& document, QDomElement& element) override;

private:
  QDTVIFilterExprGroup* m_group;
};

class QDTVIFiltersMgr : public QDFiltersMgr {
  Q_OBJECT
public:
  ~QDTVIFiltersMgr() override;
  QDFilter* createFilter() override { return new QDTVIFilter; }
  QDFiltersMgrEditor* createEditor(QWidget* parent, const char* name) override;
  bool xmlLoad(QDomDocument& document, QDomElement& root) override;
  // Whether an enabled filter hides the routine, percentages measured against `total`.
  bool hides(TZFRoutine* routine, uint64_t total) { return match(routine, &total); }
};

// ---------------------------------------------------------------- tests tree

class QDTVITestItem : public QTreeWidgetItem {
public:
  QDTVITestItem(QTreeWidgetItem* parent, QTreeWidgetItem* after, TZFTest* test, const QString& anchor)
      : QTreeWidgetItem(parent, after, 1001), test(test), anchor(anchor) {}
  TZFTest* test;
  QString anchor;
};

class QDTVITestTree : public QDListView {
  Q_OBJECT
public:
  explicit QDTVITestTree(QWidget* parent = nullptr, const char* name = nullptr);
  void build(const std::vector<std::unique_ptr<TZF>>& sets, bool testByTest);
  QTreeWidgetItem* root() const { return topLevelItem(0); }

signals:
  void testToggled(TZFTest* test);
  void contextMenuRequested(QTreeWidgetItem* item, const QPoint& position, int column);

private slots:
  void itemChangedSlot(QTreeWidgetItem* item, int column);
};

// The anchor of a test in the report and the tree: its place among the window's tests.
QString tviTestAnchor(const std::vector<std::unique_ptr<TZF>>& sets, const TZFTest* test);

// ---------------------------------------------------------------- report browser

class QDTVIBrowser : public DRepdocView {
  Q_OBJECT
public:
  QDTVIBrowser(QDTVIPref* pref, StudioInterface* studio, QWidget* parent = nullptr, const char* name = nullptr);
  ~QDTVIBrowser() override;
  void setFilters(QDTVIFiltersMgr* filters) { m_filters = filters; }
  void setData(std::vector<std::unique_ptr<TZF>>* sets, const QString& rootName, bool testByTest, bool showFileNames);
  DDocument* document() const { return m_document; }
  TZFSortOrder order() const { return m_order; }

public slots:
  void activated(DLink* link);

private:
  void build();
  void addTable(DItem* parent, DItem** last, const TZFSortedList& list, const QString& unit, uint64_t total);
  void addNote(DItem* parent, DItem** last, const QString& text);
  DStyle* st(const char* key) const;

  QDTVIPref* m_pref;
  StudioInterface* m_studio;
  QDTVIFiltersMgr* m_filters = nullptr;
  std::vector<std::unique_ptr<TZF>>* m_sets = nullptr;
  QString m_rootName;
  bool m_testByTest = false, m_showFileNames = false;
  TZFSortOrder m_order;
  DDocument* m_document = nullptr;
};

// ---------------------------------------------------------------- shared state

struct QDTVIShared {
  StudioInterface* studio = nullptr;
  std::unique_ptr<TCFList> configurations;
  std::unique_ptr<QDTVIPref> pref;
  QDStOutputWidget* console = nullptr;
  QPointer<QDViewerFindDialog> findDialog;
  bool loaded = false;
  // Off: questions take the answer below and nothing blocks (tests, batch runs).
  bool interactive = true;
  std::function<bool(const QString& question)> answer;
  // Runs the filter manager's editor; the default shows it.
  std::function<bool(QDTVIFiltersMgr*, QWidget*)> editFilters;
  static QDTVIShared& instance();
};

// Reads the trace configuration and the settings once; false when tracer.tcf cannot be read (reported).
bool loadTraceConfiguration(QDRes* settings, StudioInterface* studio);
void reportTraceMessage(int kind, const QString& message, const QString& file, int line, int column);
void showOutputMessage(const QString& text);

// ---------------------------------------------------------------- main window

class QDTVI : public QDStViewerWindow {
  Q_OBJECT
public:
  QDTVI(QWidget* parent, const char* name, Qt::WindowFlags flags, const QStringList& staticFiles,
        const QStringList& resultFiles);
  ~QDTVI() override;
  using QDStudioWindow::find;

  void setFiles(QStringList* files, QStringList* second, ViewerMode mode) override;
  void setNode(const nodeData& node) override;
  QStringList staticFiles() const { return m_staticFiles; }
  QStringList resultFiles() const { return m_resultFiles; }
  std::vector<std::unique_ptr<TZF>>& dataSets() { return m_sets; }
  QDTVITestTree* testTree() const { return m_tree; }
  QDTVIBrowser* browser() const { return m_browser; }
  QDTVIFiltersMgr* filters() { return &m_filters; }
  QMenu* menu() const { return m_menu; }
  bool testByTest() const { return m_testByTest; }
  bool showFileNames() const { return m_showFileNames; }
  void refreshBrowser();

  QWidget* contentOutlineWidget() const override;
  bool canClose() override;
  bool isPrintAvailable() override { return true; }
  bool isCopyAvailable() override { return true; }
  bool isFindAvailable() override { return true; }
  bool isReloadAvailable() override { return true; }
  bool isResetAvailable() override { return true; }
  bool isExportAvailable() override { return true; }
  bool isFilterAvailable() override { return true; }
  void exportHTML(const QString& directory, const QString& name, QDIProgressMonitor* progress,
                  QDILogMonitor* log) override;
  void reloadContent() override { reload(); }

public slots:
  void activated() override;
  void desactivated() override;
  void print() override;
  void copy() override;
  void reload() override;
  void reload(const QString&) { reload(); }
  void reset() override;
  void exportDoc() override;
  void mnFilter() override;
  void find(const QString& text) override;
  void switchTestByTest();
  void switchSourceVisible();
  void showStatusMessage(const QString& text);
  void showPopupMenu(QTreeWidgetItem*, const QPoint&, int) {}
  void prefModified();
  void testStateChanged(TZFTest* test);
  void testSelected();
  void findDialogSearch(const QRegExp& expression);

protected:
  bool canReload() override { return false; }
  void closeEvent(QCloseEvent* event) override;

private:
  QDTVIShared& shared() const { return QDTVIShared::instance(); }
  StudioInterface* studio() const { return shared().studio; }
  void loadFiles();
  void loadResultFile(const QString& file, qint64 offset);
  void rebuildTestTree();
  void applyFilters();
  void buildMenu();
  bool ask(const QString& title, const QString& question);

  QStringList m_staticFiles, m_resultFiles;
  std::vector<std::unique_ptr<TZF>> m_sets;
  std::unique_ptr<TDF> m_database;
  QDTVIFiltersMgr m_filters;
  QDTVITestTree* m_tree = nullptr;
  QDTVIBrowser* m_browser = nullptr;
  QRegExp m_find;
  QPointer<QMenu> m_menu;
  int m_menuId = -1;
  bool m_testByTest = false;
  bool m_showFileNames = false;
  bool m_resetting = false;
  bool m_closeAccepted = false;
};

// A window on the ".tsf" and ".tzf" files among `files` (others are dropped);
// null when the viewer could not be initialised.
QDTVI* tviCreate(const QStringList& files, QWidget* parent, const char* name);
