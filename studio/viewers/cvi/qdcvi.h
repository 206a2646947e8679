// The coverage viewer's window: the outline of tests and structure nodes,
// the annotated source and rates pages, the commands that switch coverage
// kinds and tests, and the HTML export; with the state its windows share.
#pragma once

#include "apirik.h"
#include "project/qdstudiowindow.h"
#include "repdoc/dexporthtml.h"
#include "repdoc/drepdocview.h"

#include <QMap>
#include <QPointer>
#include <QRegExp>
#include <QStringList>
#include <QTabWidget>
#include <QTreeWidget>

// The engine's handles travel through signals as opaque pointers.
Q_DECLARE_OPAQUE_POINTER(RikNode*)
Q_DECLARE_OPAQUE_POINTER(RikTest*)

class QDDuvPref;
class QDRes;
class QLabel;
class QMenu;
class QToolBar;
class StudioInterface;
class DDocument;
class QDViewerFindDialog;

// Appends an item at the end of a container's children.
DItem* cviAppend(DItemContainer* parent, DItem* item);

// What every coverage window of the plug-in shares.
struct QDCVIShared {
  StudioInterface* studio = nullptr;
  QDDuvPref* pref = nullptr;
  QMap<QString, QString> messages;  // engine message key -> text template
  QToolBar* toolbar = nullptr;
  bool interactive = true;          // false: no message boxes (tests, batch runs)
  QPointer<QDViewerFindDialog> findDialog;  // the dialog of the last search
  static QDCVIShared& instance();
  // Stores the studio, makes the preferences and reads them from the settings.
  void setUp(StudioInterface* studio, QDRes* settings);
  // The text of an engine message: its template with %1, %2 ... replaced.
  QString messageText(const char* key, const QStringList& args) const;
};

// HTML writer of the rates document: node links become links to the file pages.
class DuvRateHTMLWriter : public QDViewerHTMLWriter {
public:
  explicit DuvRateHTMLWriter(RikContext* context) : m_context(context) {}

protected:
  void doLink(DItem* item) override;

private:
  RikContext* m_context;
};

// The rates report of a context and view.
class QDDuvRate : public QWidget {
  Q_OBJECT
public:
  explicit QDDuvRate(QWidget* parent = nullptr);
  ~QDDuvRate() override;
  void show(RikContext* context, RikView* view, RikNode* node);
  void refresh();
  void clear();
  // The rates document (built for the root when missing).
  DDocument* exportDocument(RikContext* context, RikView* view);
  DRepdocView* view() const { return m_view; }
  int displayMode() const { return m_display; }
  RikSelecter* sortKind() const { return m_sortKind; }

signals:
  void treeFileSelectNodeId(NodeId node);

public slots:
  void activated(DLink* link);

private:
  DDocument* build(RikContext* context, RikView* view);
  RikContext* m_context = nullptr;
  RikView* m_viewHandle = nullptr;
  RikNode* m_node = nullptr;
  DRepdocView* m_view;
  DDocument* m_document = nullptr;
  RikSelecter* m_sortKind = nullptr;
  bool m_ascending = true;
  int m_display = 2;
};

// The annotated source of the shown node's file, or the global chart for the root.
class QDDuvSource : public QWidget {
  Q_OBJECT
public:
  explicit QDDuvSource(QWidget* parent = nullptr);
  ~QDDuvSource() override;
  void show(RikContext* context, RikView* view, RikNode* node);
  void refresh();
  void clear();
  DRepdocView* view() const { return m_view; }
  // A new document of a node's file (the caller owns it), or null without tokens.
  DDocument* buildDocument(RikNode* node);
  // A new global chart document (the caller owns it).
  DDocument* buildChart();
  DDocument* currentDocument() const { return m_document; }
  // Previous and next line holding something not covered.
  void goUp();
  void goDown();
  // Puts a line of the shown file at the top of the view.
  void scrollToLine(unsigned line);
  unsigned topLine() const { return m_topLine; }
  // The line of the main text that a document item lies on; 0 for none.
  unsigned lineOfItem(DItem* item) const;
  // The key of the shown document: the directory of its token chain and its file name.
  QString documentKey() const { return m_key; }
  // The link history: back to the previous entry, forward to the next, home to the first.
  void goBack();
  void goForward();
  void goHome();
  int historySize() const { return int(m_history.size()); }
  int historyIndex() const { return m_historyAt; }
  void setHitMode(bool on) { m_hit = on; }
  void setCrossRefMode(bool on) { m_crossRef = on; }
  // What a click on an item shows: its hit count in hit mode, the tests that
  // reached it in cross-reference mode; empty for nothing.
  QString tokenDetail(DItem* item) const;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

signals:
  void CanGoBack(bool);
  void CanGoFwd(bool);
  // A navigation step put that line of the document of that key at the top.
  void LineChanged(unsigned line, const QString& key);
  // The line under the mouse (0 for none).
  void lineNumberChanged(int line);

public slots:
  void GoToLink(DLink* link);

private:
  struct Step {
    RikNode* node;
    int position;  // vertical scroll position; 0 for none
  };
  // Shows the current history entry and reports where the view now is.
  void showStep();
  void reportLine();
  RikContext* m_context = nullptr;
  RikView* m_viewHandle = nullptr;
  RikNode* m_node = nullptr;
  RikText* m_firstText = nullptr;
  QString m_key;
  QList<Step> m_history;
  int m_historyAt = -1;
  bool m_navigating = false;
  DRepdocView* m_view;
  DDocument* m_document = nullptr;
  int m_links = 0;
  unsigned m_topLine = 1;
  QMap<QString, RikText*> m_jumps;
  bool m_hit = false, m_crossRef = false;
};

class QDCVI : public QDStViewerWindow {
  Q_OBJECT
public:
  QDCVI(QWidget* parent, const char* name, const QStringList& descriptions, const QStringList& traces);
  ~QDCVI() override;

  // The outline list view (tests and structure).
  QWidget* contentOutlineWidget() const override { return m_outline; }
  QTreeWidget* outline() const { return m_outline; }
  QTabWidget* tabs() const { return m_tab; }
  QDDuvSource* sourcePage() const { return m_source; }
  QDDuvRate* ratesPage() const { return m_rates; }
  RikContext* context() const { return m_context; }
  RikView* engineView() const { return m_view; }
  // The engine messages of the last load, as shown in the window.
  QStringList loadMessages() const { return m_messages; }
  bool testByTest() const { return m_testByTest; }
  // Switches a coverage kind of the current node by name; false when it has none.
  bool switchKind(const QString& name);
  // Selects the structure node of that name in the outline and shows it.
  bool selectNodeNamed(const QString& name);
  // The last search and the sort modes of tests (0 trace-file order, 1 name,
  // 2 date) and files (0 name, 1 description-file order).
  QRegExp lastSearch() const { return m_lastSearch; }
  int testSort() const { return m_testSort; }
  int fileSort() const { return m_fileSort; }
  // The sort menu of an outline item (null for an item without one).
  QMenu* sortMenu(QTreeWidgetItem* item);
  // The navigation commands (toolbar buttons and menu items): home, previous
  // and next link, previous and next uncovered line.
  QList<QAction*> navigationActions() const;
  bool canGoBack() const { return m_backAvailable; }
  bool canGoForward() const { return m_fwdAvailable; }

  void setNode(const nodeData& node) override;
  void setFile(const QString&) override {}
  bool canClose() override { return true; }
  bool isPrintAvailable() override { return true; }
  bool isCopyAvailable() override { return true; }
  bool isFindAvailable() override { return true; }
  bool isReloadAvailable() override { return true; }
  bool isResetAvailable() override { return true; }
  bool isExportAvailable() override { return true; }
  void exportHTML(const QString& directory, const QString& configuration, QDIProgressMonitor* progress,
                  QDILogMonitor* log) override;
  void reloadContent() override { reload(); }
  bool canReload() override { return m_loadingAllowed; }

public slots:
  void NewTreeSelection();
  void SwitchTestMode();
  void SwitchSelectAllTest();
  void ActivateHit();
  void ActivateCrossRef();
  void applyPreferences();
  void ChangeStroud(float number);
  void ChangeTest(TestId test);
  void ChangeTab(int index);
  void activated() override;
  void desactivated() override;
  void print() override;
  void copy() override;
  void find(const QString& text) override;
  void findDialogSearch(const QRegExp& expression);
  void GoBack();
  void GoFwd();
  void GoHome();
  void GoUp();
  void GoDown();
  void BackState(bool available);
  void FwdState(bool available);
  // Selects the last structure node of the file starting at or before the line.
  void MoveNode(unsigned line, const QString& file);
  void updateStatusBar(int nbl);
  void defaultTestSort();
  void nameTestSort();
  void dateTestSort();
  void nameSourceSort();
  void defaultSourceSort();
  void reload() override;
  void reset() override;
  void exportDoc() override;
  void fileToReload(const QString& file);
  void htmlGenTerminated(DExportHtmlDialog* dialog);
  void selectNodeId(NodeId node);

private:
  void load();
  void fillOutline();
  void updateCoverageIcons();
  void buildMenu();
  void showCurrent();
  void addMessage(const QString& text);
  void showPopupMenu(const QPoint& point);
  // Sorts the tests (kind 2001) or files (kind 2011) root's children by a mode.
  void sortRoot(int kind, int mode);
  // A sort command of the menu: sorts and remembers the mode (needs a studio).
  void sortCommand(int kind, int mode);
  void addNavigation(QWidget* into);
  void enableNavigation();
  // Writes the whole report with the exporter's generate step.
  void writeReport(DExportHtml* batch, DExportHtmlDialog* dialog, DDocument* index, const QString& directory,
                   QDIProgressMonitor* progress, QDILogMonitor* log);
  static bool engineMessage(int level, const char* key, const QStringList& args);
  static void engineFatal();

  QTabWidget* m_tab;
  QDDuvSource* m_source;
  QDDuvRate* m_rates;
  QLabel* m_sourceTitle;
  QLabel* m_ratesTitle;
  QLabel* m_messageLabel;
  QTreeWidget* m_outline;
  QPointer<QTreeWidget> m_outlineGuard;
  QMenu* m_popup = nullptr;
  QMenu* m_kindsMenu = nullptr;
  int m_menuId = -1;
  RikContext* m_context = nullptr;
  RikView* m_view = nullptr;
  RikNode* m_current = nullptr;
  QStringList m_descriptions, m_traces;
  QStringList m_messages;
  bool m_testByTest = false;
  bool m_allTests = true;
  bool m_loadingAllowed = false;
  bool m_hit = false, m_crossRef = false;
  QRegExp m_lastSearch{QString(), Qt::CaseInsensitive, QRegExp::Wildcard};
  int m_testSort = 0, m_fileSort = 0;
  bool m_backAvailable = false, m_fwdAvailable = false;
  QList<QPointer<QAction>> m_navigation;
  QPointer<QWidget> m_lineBox;
  QPointer<QLabel> m_lineLabel;
  static QDCVI* s_loading;
  static bool s_fatal;
};
