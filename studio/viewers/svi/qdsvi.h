// The memory-profiling viewer: its main window (tests tree beside the
// report browser), the report browser that lays memory-profiling results
// out as a report document, the tests tree, the toolbar with the snapshot
// button, the Java snapshot link and the state all windows share.
#pragma once

#include "qdprofpref.h"

#include "project/qdstudiowindow.h"
#include "repdoc/drepdocview.h"
#include "toolkit/qdlistview.h"

#include "tmf.h"

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QMenu>
#include <QPointer>
#include <QRegExp>
#include <QTcpServer>
#include <QToolBar>

#include <functional>
#include <memory>
#include <vector>

class DItem;
class DLink;
class DCell;
class DDocument;
class DRow;
class DTable;
class QDSTSplitJavaPSurvey;
class QDStOutputWidget;
class QDViewerFindDialog;
class QTcpSocket;
class QToolButton;
class StudioInterface;
class TCFList;
class TDF;
class TDFMessageModel;

using QDSVIPref = QDProfPref;

// A number naming a test, snapshot or event entry in anchors and page links
// while the model lives: never 0, even, so that a test's number plus one
// (its leak summary) names nothing else.
uint32_t sviHandle(const void* object);

// ---------------------------------------------------------------- snapshot link

// The server a Java profiling agent connects to: it sends the dump request
// and follows the agent's garbage-collector and end-of-session markers.
class QDSTJavaPServer : public QTcpServer {
  Q_OBJECT
public:
  QDSTJavaPServer(quint16 port, QDStOutputWidget* console, QObject* parent = nullptr, const char* name = nullptr);
  // Sends "DUMP......" when an agent is connected and its collector idle.
  void dump();
  bool isConnected() const { return m_current != nullptr; }
  bool collectorRunning() const { return m_collectorRunning; }
  // Bytes received from agents so far (for tests).
  qint64 bytesReceived() const { return m_received; }
  // The address servers listen on: loopback unless the studio's settings open another.
  static void setListenAddress(const QHostAddress& address);
  static QHostAddress listenAddress();

signals:
  void newConnect();
  void endConnect();

public slots:
  void readClient();
  void discardClient();

protected:
  void incomingConnection(qintptr descriptor) override;

private:
  void say(const QString& text);
  void send(const QByteArray& request);
  QTcpSocket* m_current = nullptr;
  QDStOutputWidget* m_console;
  bool m_collectorRunning = false;
  bool m_reading = false;
  bool m_sending = false;
  qint64 m_received = 0;
  // The last bytes of what the current agent sent, so a marker split between two reads is seen.
  QByteArray m_tail;
};

// The link a window owns: a server on a port (none for port 0).
class QDSTJavaPServerInterface : public QObject {
  Q_OBJECT
public:
  QDSTJavaPServerInterface(int port, QDStOutputWidget* console, QObject* parent = nullptr);
  void dump();
  bool isConnected() const { return m_server && m_server->isConnected(); }
  QDSTJavaPServer* server() const { return m_server; }

signals:
  void newConnect();
  void endConnect();

public slots:
  void EmitConnection() { emit newConnect(); }
  void EmitDisconnection() { emit endConnect(); }

private:
  QDSTJavaPServer* m_server = nullptr;
  QDStOutputWidget* m_console;
};

// ---------------------------------------------------------------- tests tree

enum QDSVIItemKind { SviTestItem = 10000, SviPageItem, SviFilteredItem, SviEventItem, SviLeakItem, SviSnapshotItem };

class QDSVITreeItem : public QTreeWidgetItem {
public:
  QDSVITreeItem(QTreeWidgetItem* parent, QTreeWidgetItem* after, int kind)
      : QTreeWidgetItem(parent, after, kind) {}
  TMFTest* test = nullptr;
  TMFEvent* event = nullptr;
  TMFSnapshot* snapshot = nullptr;
  bool previousPage = false;
};

class QDSVITestTree : public QDListView {
  Q_OBJECT
public:
  explicit QDSVITestTree(QWidget* parent = nullptr, const char* name = nullptr);
  // Rebuilds every item from the units and the event mask, then selects the root.
  void build(const std::vector<std::unique_ptr<TMF>>& units, uint16_t eventMask);
  QTreeWidgetItem* root() const { return topLevelItem(0); }

signals:
  void testToggled(TMFTest* test);
  void contextMenuRequested(QTreeWidgetItem* item, const QPoint& position, int column);

private slots:
  void itemChangedSlot(QTreeWidgetItem* item, int column);
  void menuRequested(const QPoint& position);

private:
  void fillNative(QDSVITreeItem* item, TMFTest* test, uint16_t mask);
};

// ---------------------------------------------------------------- report browser

class QDSVIBrowser : public DRepdocView {
  Q_OBJECT
public:
  QDSVIBrowser(QDSVIPref* pref, StudioInterface* studio, QWidget* parent = nullptr, const char* name = nullptr);
  ~QDSVIBrowser() override;
  void buildDocument(const std::vector<std::unique_ptr<TMF>>* units, const QString& title, uint16_t eventMask,
                     uint16_t javaMask);
  void rebuildDocument(uint16_t eventMask, uint16_t javaMask);
  DDocument* document() const { return m_document; }
  void setColumns(uint16_t mask);
  void clearComparisonMarks();
  int sortKey() const { return m_sortKey; }
  bool sortAscending() const { return m_ascending; }

  TMFSnapshot* userReference = nullptr;
  TMFSnapshot* currentSnapshot = nullptr;
  TMFSnapshot* previousSnapshot = nullptr;

  // The pieces of a document, built under `parent`.
  DItem* buildTestSection(TMFTest* test, DItem* parent, DItem** last);
  DItem* buildEventEntry(TMFEvent* event, DItem* parent);
  DRow* buildMethodCallRow(TMFSnapshot* snapshot, TMFMethodCall* call, DTable* table, DItem** lastCell,
                           TMFMethodCall** previousMatch, TMFMethodCall** referenceMatch);
  static TMFMethodCall* findMatchingMethodCall(TMFSnapshot* snapshot, TMFMethodCall* call, TMFMethodCall** match);
  static TMFMethodCall* findMatchingPreviousMethodCall(TMFSnapshot* snapshot, TMFMethodCall* call,
                                                       TMFMethodCall** match);
  static TMFObject* findMatchingObject(TMFObject* object, TMFMethodCall* call, TMFObject** match);

signals:
  void pageLinkClicked(const QString& link);

public slots:
  void activated(DLink* link);

private:
  void build(const QString& tag);
  DItem* buildJavaTestSection(TMFTest* test, DItem* parent, DItem** last);
  DItem* buildSnapshotTable(TMFSnapshot* snapshot, DItem* parent, bool user);
  DItem* buildCodeLocation(TDFMessageModel* definition, DItem* parent);
  DCell* buildObjectClassCell(TMFObject* object, DRow* row);
  void addPageBar(TMFTest* test, DItem* paragraph);
  DStyle* st(const char* key) const;

  QDSVIPref* m_pref;
  StudioInterface* m_studio;
  DDocument* m_document = nullptr;
  const std::vector<std::unique_ptr<TMF>>* m_units = nullptr;
  QString m_title;
  uint16_t m_eventMask = 2047;
  uint16_t m_javaMask = 0x3D;
  bool m_columns[9] = {true, true, true, true, true, true, true, true, false};
  int m_sortKey = 0;
  bool m_ascending = false;
};

// The detail rows of an event, under its heading row in `table`; the first row.
DRow* sviMakeRows(TMFEvent* event, DTable* table, DStyle* linkStyle);

// ---------------------------------------------------------------- toolbar

class QDSVIToolBar : public QToolBar {
  Q_OBJECT
public:
  explicit QDSVIToolBar(QMainWindow* parent);
  QToolButton* dumpButton() const { return m_dump; }

signals:
  void SVITOOLdumpClicked();

public slots:
  void sldumpClicked() { emit SVITOOLdumpClicked(); }

private:
  QToolButton* m_dump;
};

// ---------------------------------------------------------------- shared state

struct QDSVIShared {
  StudioInterface* studio = nullptr;
  std::unique_ptr<TCFList> configurations;
  std::unique_ptr<QDSVIPref> pref;
  QDStOutputWidget* console = nullptr;
  QPointer<QDSVIToolBar> toolbar;
  QPointer<QDSVIToolBar> boundToolbar;
  QPointer<QDViewerFindDialog> findDialog;
  bool initialized = false;
  // Off: questions take their default answer and nothing blocks (tests, batch runs).
  bool interactive = true;
  // Answers of the questions in batch runs.
  std::function<bool(const QString& question)> answer;
  static QDSVIShared& instance();
};

// ---------------------------------------------------------------- main window

class QDSVI : public QDStViewerWindow {
  Q_OBJECT
public:
  // Native results: static traces and memory-profiling results, polled for changes.
  QDSVI(QWidget* parent, const char* name, Qt::WindowFlags flags, const QStringList& staticFiles,
        const QStringList& resultFiles);
  // A Java run: the raw output split live, a snapshot link on the port.
  QDSVI(QWidget* parent, const char* name, Qt::WindowFlags flags, int port, const QStringList& otherFiles,
        const QString& rawFile, const QString& staticFile, const QString& resultFile, bool splitterFlag);
  ~QDSVI() override;
  using QDStudioWindow::find;

  // Reads the trace configuration and the settings once; false when tracer.tcf cannot be read (reported).
  static bool initialize(QDRes* settings, StudioInterface* studio);

  void setFiles(QStringList* files, QStringList* second, ViewerMode mode) override;
  void setMode(ViewerMode mode) override;
  void setChannel(int port) override;
  virtual void addFiles(const QString& staticFile, const QString& resultFile, ViewerMode mode);

  QStringList staticFiles() const { return m_staticFiles; }
  QStringList resultFiles() const { return m_resultFiles; }
  const std::vector<std::unique_ptr<TMF>>& units() const { return m_units; }
  QDSVITestTree* testTree() const { return m_tree; }
  QDSVIBrowser* browser() const { return m_browser; }
  QMenu* menu() const { return m_menu; }
  QMenu* errorsMenu() const { return m_errors; }
  QMenu* javaMenu() const { return m_javaMenu; }
  uint16_t eventMask() const { return m_eventMask; }
  uint16_t javaMask() const { return m_javaMask; }
  QDSTJavaPServerInterface* snapshotLink() const { return m_link; }
  bool isLive() const { return m_live; }
  QRegExp searchExpression() const { return m_search; }
  // The page-link texts ("0x…:N") of the selected page item's neighbour pages.
  void loadPage(const QString& link);

  QWidget* contentOutlineWidget() const override;
  bool canClose() override { return true; }
  bool isPrintAvailable() override { return true; }
  bool isCopyAvailable() override { return true; }
  bool isFindAvailable() override { return true; }
  bool isReloadAvailable() override { return true; }
  bool isResetAvailable() override { return true; }
  void exportHTML(const QString& directory, const QString& name, QDIProgressMonitor* progress,
                  QDILogMonitor* log) override;
  void reloadContent() override { reload(); }

  static void showMessage(const QString& text);
  static void displayError(int kind, const QString& message, const QString& file, int line, int column);

public slots:
  void activated() override;
  void desactivated() override;
  void print() override;
  void copy() override;
  void reload() override;
  void reload(const QString&) { reload(); }
  void reset() override;
  void exportDoc() override;
  void find(const QString& key) override;
  void switchEvent(int id);
  void dumpRequired();
  void split_end_session();
  void switchJavaEvent(int id);
  void could_reload_snapshot();
  void submitRavelin();
  void diffSnapReport();
  void showStatusMessage(const QString& text);
  void displayPage();
  void displayBoundPage();
  void changePage(const QString& link);
  void turnOnAllEvents();
  void prefModified();
  void testStateChanged(TMFTest* test);
  void testSnapStateChanged(TMFSnapshot* snapshot);
  void diffSnap(QTreeWidgetItem* item);
  void treeSelected();
  void showPopupMenu(QTreeWidgetItem* item, const QPoint& position, int column);
  void rebuildInterfaces();
  void findDialogSearch(const QRegExp& expression);

protected:
  bool canReload() override { return false; }
  void closeEvent(QCloseEvent* event) override;

private:
  QDSVIShared& shared() const { return QDSVIShared::instance(); }
  StudioInterface* studio() const { return shared().studio; }
  void setUpWidgets();
  void makeLink(int port);
  void makeSplitter(const QStringList& others, const QString& raw, const QString& result, const QString& stat,
                    bool flag);
  void loadFiles();
  TMF* loadTmfFile(const QString& path, qint64 start);
  void buildMenus();
  void syncChecks();
  void connectToolbar(bool on);
  void refreshTree();
  void buildPages();
  void refreshPages();
  QDSVITreeItem* selectedItem() const;
  bool ask(const QString& title, const QString& question, bool warning);

  QStringList m_staticFiles, m_resultFiles;
  std::vector<std::unique_ptr<TMF>> m_units;
  std::unique_ptr<TDF> m_database;
  QDSVITestTree* m_tree = nullptr;
  QDSVIBrowser* m_browser = nullptr;
  uint16_t m_eventMask = 2047;
  uint16_t m_javaMask = 61;
  QTreeWidgetItem* m_currentSnapItem = nullptr;
  QTreeWidgetItem* m_previousSnapItem = nullptr;
  bool m_live = false;
  bool m_reloadingNow = false;
  bool m_resetting = false;
  bool m_asking = false;
  QDSTSplitJavaPSurvey* m_splitter = nullptr;
  QDSTJavaPServerInterface* m_link = nullptr;
  QPointer<QMenu> m_menu;
  int m_menuId = -1;
  QPointer<QMenu> m_errors;
  QPointer<QMenu> m_javaMenu;
  bool m_hasJavaData = false;
  bool m_hasNativeData = false;
  QRegExp m_search;
  QDSVIToolBar* m_ownToolbar = nullptr;
  QTreeWidgetItem* m_popupItem = nullptr;
};

// A window for the files the studio hands over: native results, or a Java
// run when a raw output file (".jpt") is among them. Null when the viewer
// could not be initialised (its trace configuration is unreadable).
QDSVI* sviCreate(const QStringList& files, QWidget* parent, const char* name);
