// The report window of the test-report and code-review viewers: the tree of
// every open report (shown by the studio as the window's outline), the
// report documents, the summary of all open reports, the failed-only and
// type-filtered views, links, find, print, HTML export, Save As and defect
// submission; with its toolbar, its preferences and the state that all
// windows of one viewer library share.
#pragma once

#include "qdreporterdata.h"

#include "project/qdstpreference.h"
#include "project/qdstudiowindow.h"
#include "repdoc/dstyleview.h"
#include "toolkit/qdstyle.h"
#include "toolkit/qdres.h"

#include <QColor>
#include <QDialog>
#include <QRegExp>
#include <QMap>
#include <QMenu>
#include <QPointer>
#include <QToolBar>
#include <QTreeWidget>

#include <functional>

class DRepdocView;
class QDockWidget;
class StudioInterface;
class QDReporter;
class QCheckBox;
class QPrinter;
class QSpinBox;
class QToolButton;

class QDReporterPref;

// The first preference page: background colour, raise on selection, depth of opening.
class QDReporterPrefGeneral : public PreferenceItem {
  Q_OBJECT
public:
  QDReporterPrefGeneral(QDReporterPref* pref, const QString& title, const QString& tag, const QString& helpTag);
  QWidget* createWidget(QWidget* parent) override;
  void updateContents() override;
  void apply() override;
  void cancel() override {}
  void defaults() override;

private:
  QDReporterPref* m_pref;
  QPointer<QDColorButton> m_color;
  QPointer<QCheckBox> m_raise;
  QPointer<QSpinBox> m_depth;
};

// The second preference page: the text styles of report documents.
class QDReporterPrefStyles : public PreferenceItem {
  Q_OBJECT
public:
  QDReporterPrefStyles(QDReporterPref* pref, const QString& title, const QString& tag, const QString& helpTag);
  QWidget* createWidget(QWidget* parent) override;
  void updateContents() override;
  void apply() override;
  void cancel() override {}
  void defaults() override {}

private:
  QDReporterPref* m_pref;
  QPointer<DStyleView> m_view;
};

// The settings of one viewer library: background, raise on selection, depth of opening, text styles.
class QDReporterPref : public QObject, public QDResProducer {
  Q_OBJECT
public:
  // The group names the pages too: "REPORTER" the report viewer's, "CRC" the code-review viewer's.
  QDReporterPref(StudioInterface* studio, const QByteArray& group);
  ~QDReporterPref() override;
  StudioInterface* studio() const { return m_studio; }
  QColor background() const { return m_background; }
  void setBackground(const QColor& color) { m_background = color; }
  bool autoRaise() const { return m_autoRaise; }
  void setAutoRaise(bool on) { m_autoRaise = on; }
  int depth() const { return m_depth; }
  void setDepth(int depth) { m_depth = qBound(1, depth, 6); }
  QList<DStyle*>& styles() { return m_styles; }
  // The page chain the studio shows in its preferences dialog (owned here).
  PreferenceItem* pages() const { return m_general; }
  // The settings group (the viewer's group name when `tag` is empty).
  QDRes* toResources(const QByteArray& tag) override;
  // Reads a group of the viewer's name; other groups are ignored.
  void fromResources(QDRes* group);

signals:
  void preferencesChanged();

public slots:
  void prefDialogAccepted() { emit preferencesChanged(); }
  void prefDialogRejected() {}

private:
  StudioInterface* m_studio;
  QByteArray m_group;
  QColor m_background;
  bool m_autoRaise = true;
  int m_depth = 4;
  QList<DStyle*> m_styles;
  QDReporterPrefGeneral* m_general = nullptr;
};

// The toolbar of the report windows: previous and next failed test, all or failed tests only.
class QDRToolBar : public QToolBar {
  Q_OBJECT
public:
  QDRToolBar(const QString& label, QMainWindow* mainWindow);
  void enableButtons(bool on);
  void setFilterButton(bool failedOnly);
  QToolButton* previousButton() const { return m_previous; }
  QToolButton* nextButton() const { return m_next; }
  QToolButton* filterButton() const { return m_filter; }

signals:
  void KOsuivClicked();
  void KOprecClicked();
  void fltClicked();
  void refreshClicked();

private slots:
  void KOsClicked() { emit KOsuivClicked(); }
  void KOpClicked() { emit KOprecClicked(); }
  void filtreClicked();

private:
  QToolButton* m_previous;
  QToolButton* m_next;
  QToolButton* m_filter;
};

// An item of the tree pane: a report (no node) or one node of it.
class QDRListViewItem : public QTreeWidgetItem {
public:
  using QTreeWidgetItem::QTreeWidgetItem;
  bool failed = false;
  // The report file of a top item.
  QString fileDescription;
  DItem* document = nullptr;
  QDReporterNode* node = nullptr;
};

// The tree pane.
class QDRListView : public QTreeWidget {
  Q_OBJECT
public:
  explicit QDRListView(QWidget* parent = nullptr);
  // Selects the next (previous) failed item after (before) the current one; false when none.
  bool selectNextFailed();
  bool selectPreviousFailed();
  // Adds the items of one report (its file name on top), opened down to `depth`.
  void fillListView(QDReporterData* report, int depth);

private:
  bool selectFailed(bool forward);
};

// The process-wide state of one viewer library.
struct QDReporterShared {
  StudioInterface* studio = nullptr;
  QDReporterPref* pref = nullptr;
  QList<QDReporter*> windows;
  QPointer<QDRToolBar> toolbar;
  QPointer<QDRToolBar> currentToolbar;
  bool failedOnly = false;
  int counter = 0;
  bool made = false;
  // The find dialog of the library's windows, kept until the next find.
  QPointer<QDialog> findDialog;
  // Off: messages that would open a box go to standard error (batch runs, screenshots).
  bool interactive = true;
  // Asks the user before a link is handed to the studio; tests and batch runs replace it.
  std::function<bool(QWidget*, const QString&)> confirmLink;
  // The Save As questions: a file name (empty: skip the report), overwrite (true: yes), a warning.
  std::function<QString(QWidget*, const QString& caption, const QString& dir, const QString& filter)> saveFileName;
  std::function<bool(QWidget*, const QString& caption, const QString& text)> question;
  std::function<void(QWidget*, const QString& caption, const QString& text)> warning;
  static QDReporterShared& instance();
  // Makes the toolbar, preferences and window list once, for a studio (nothing without one).
  void setUp(StudioInterface* studio, QDRes* settings, const QByteArray& group, const QString& toolbarLabel);
};

class QDReporter : public QDStViewerWindow {
  Q_OBJECT
public:
  QDReporter(const QString& title, const QPixmap& icon, QWidget* parent = nullptr, const char* name = nullptr,
             Qt::WindowFlags flags = {});
  ~QDReporter() override;
  using QDStudioWindow::find;

  void setFiles(QStringList* files, QStringList* second, ViewerMode mode) override;
  void setNode(const nodeData& node) override;
  // Reads the report files that are not open yet.
  void load(const QStringList& files);
  // The node whose markup holds the link (the nearest with a base), or null.
  QDReporterNode* nodeOfLink(DLink* link) const;
  // Prints the shown reports on a printer already set up; the pages printed.
  int printTo(QPrinter* printer);
  // The first document of a report file, or null (the caller owns it).
  DDocument* loadLinkedReport(const QString& path);

  QList<QDReporterData*> reports() const;
  QList<QDReporterData*> displayed() const { return m_filterSet ? m_filterSet->records() : QList<QDReporterData*>(); }
  QDRListView* treePane() const { return m_tree; }
  DRepdocView* mainView() const { return m_mainView; }
  DRepdocView* headerView() const { return m_headerView; }
  bool headerShown() const { return m_headerShown; }
  QMenu* commandsMenu() const { return m_menu; }
  QDRToolBar* ownToolbar() const { return m_ownToolbar; }
  QStringList types() const { return m_types; }
  QDReporterFilter& filter() { return m_filter; }
  // Runs the display in the library's mode.
  void display();

  QWidget* contentOutlineWidget() const override { return m_tree; }
  bool canClose() override { return true; }
  bool isSaveAsAvailable() override { return true; }
  bool isPrintAvailable() override { return true; }
  bool isCopyAvailable() override { return true; }
  bool isFindAvailable() override { return true; }
  bool isReloadAvailable() override { return true; }
  void exportHTML(const QString& directory, const QString& configuration, QDIProgressMonitor* progress,
                  QDILogMonitor* log) override;
  void reloadContent() override { reload(); }

signals:
  void viewUpdated();

public slots:
  void updateToolMenu();
  void activated() override;
  void desactivated() override;
  void saveAs() override;
  void print() override;
  virtual void printHeader();
  void copy() override;
  void find(const QString& text) override;
  void reload() override;
  void reload(const QString&) { reload(); }
  void exportDoc() override;
  void nextKO();
  void prevKO();
  void switchFilter();
  void typeCheck(const QString& type);
  void showDock();
  void alltests();
  void failedtests();
  void moveDoc(QTreeWidgetItem* item);
  void moveDocRaise(QTreeWidgetItem* item) { moveDoc(item); }
  void moveDocTag(const QString& tag);
  // Searches the main view for the expression (a find dialog's request).
  void findDialogSearch(const QRegExp& expression);
  void resolveLink(DLink* link);
  void activateHeader(DLink* link);
  void gotoMenu();
  void selItemChanged();
  void submitRavelin();

protected:
  bool canReload() override { return false; }
  void closeEvent(QCloseEvent* event) override;

private slots:
  void applyPrefs();

private:
  QDReporterShared& shared() const { return QDReporterShared::instance(); }
  void showAllTests();
  void showFailedTests();
  void connectToolbar(bool on);
  void clearViews();
  void print(const QString& text);
  QString submitText(QTreeWidgetItem* item) const;

  QString m_title;
  QStringList m_files;
  QDockWidget* m_dock;
  DRepdocView* m_headerView;
  DRepdocView* m_mainView;
  bool m_headerShown = false;
  QPointer<QMenu> m_menu;
  int m_menuId = -1;
  QMenu* m_popup;
  QAction* m_popupSubmit;
  QTreeWidgetItem* m_popupItem = nullptr;
  QPointer<QDRListView> m_tree;
  std::vector<std::unique_ptr<QDReporterData>> m_reports;
  std::unique_ptr<QDReporterFilterSet> m_filterSet;
  QDReporterFilter m_filter;
  QStringList m_types;
  bool m_typesInitialised = false;
  QMap<QString, bool> m_typeShown;
  DDocument* m_summary = nullptr;
  QDRToolBar* m_ownToolbar = nullptr;
  QRegExp m_search;
};
