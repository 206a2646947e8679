// The trace viewer window: static traces (.tsf) and one dynamic trace
// (.tdf) drawn as a sequence diagram beside the tree of their instances.
// Modes: 0 reads the traces whole, 1 steps through the dynamic trace,
// 2 follows a growing dynamic file, 4 takes live lines (`addTDFLine`).
#pragma once

#include "qdtevent.h"
#include "project/qdstudiowindow.h"

#include <QPointer>
#include <QStringList>

#include <memory>
#include <unordered_map>
#include <vector>

class StudioInterface;
class QDRes;
class QMenu;
class QPrinter;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
class QLabel;
class QSplitter;
class TDF;
class TCF;
class TCFList;
class TDFObject;
class TDFFileFollower;
class TDFLineReader;
class QDTView;
class QDTGenerateCSV;
class QDTFilterCenterDialog;
class QDTToolBar;
class QDTSearchDialog;
class QDTTriggerDialog;

class QDTracer : public QDStViewerWindow {
  Q_OBJECT
public:
  QDTracer(int mode, const QStringList& staticFiles, const QStringList& dynamicFiles, QWidget* parent = nullptr,
           const char* name = nullptr, Qt::WindowFlags flags = {});
  ~QDTracer() override;

  // Once per process: keeps the studio, reads tracer.tcf from the installation's lib directory.
  static void initialize(QDRes* settings, StudioInterface* studio);
  // Reads a trace-display configuration in place of the current one; false (viewer disabled) when it cannot.
  static bool loadConfiguration(const QString& fileName);
  // The viewer cannot draw: tracer.tcf was missing or unreadable.
  static bool isDisabled();
  static StudioInterface* studio();
  // A line for the studio's output console (standard error without one).
  static void report(const QString& text);
  static void showStatus(const QString& text);

  void setFiles(QStringList* first, QStringList* second, ViewerMode mode) override;
  void setMode(ViewerMode mode) override;
  QWidget* contentOutlineWidget() const override;
  void setFile(const QString& file) override;
  bool canClose() override { return !m_loading; }
  bool isPrintAvailable() override { return true; }
  bool isFindAvailable() override { return true; }
  bool isReloadAvailable() override { return mode() != 2 && mode() != 3 && mode() != 4; }
  bool isZoomAvailable() override { return true; }
  bool isFilterAvailable() override { return true; }
  void exportHTML(const QString&, const QString&, QDIProgressMonitor*, QDILogMonitor*) override {}
  void reloadContent() override { reload(); }

  TDF* database() const { return m_db.get(); }
  QDTView* view() const { return m_view; }
  QTreeWidget* instanceTree() const { return m_tree; }
  QDTGenerateCSV* csvGenerator();
  bool staticLoadFailed() const { return m_staticFailed; }
  bool isLoading() const { return m_loading; }
  // The display filters and the start and stop triggers of this window.
  QDTFilterCenter* filterCenter() { return &m_filters; }
  QDTTrigger* startTrigger() { return &m_startTrigger; }
  QDTTrigger* stopTrigger() { return &m_stopTrigger; }
  // Places every object again (after filters or triggers changed).
  void placeAllAgain();
  // Filters or triggers with changes not exported.
  bool hasUnsavedEvents() const { return m_filters.isModified() || m_startTrigger.isModified() || m_stopTrigger.isModified(); }
  // Whether a close goes on: asks about unsaved filters and triggers (no question when not interactive).
  bool confirmClose();
  static bool interactive;  // false: never block on a question (tests, batch runs)
  static bool resetAnswer;  // the answer to the reset question when not interactive (false: keep the files)
  // The filter and trigger dialogs, created on first use and kept.
  QDTFilterCenterDialog* filterDialog();
  QDTTriggerDialog* triggerDialog();
  // Takes what an accepted trigger dialog holds and places every object again.
  void applyTriggerDialog();
  // The toolbar this window drives while active: the studio's shared one, else the window's own.
  QDTToolBar* toolBar();
  // Shows another of the window's dynamic trace files.
  void selectDynamicFile(int index);
  // Live and followed traces: while paused, new lines wait and are drawn on resume.
  void setPaused(bool paused);
  bool isPaused() const { return m_paused; }
  void togglePause() { setPaused(!m_paused); }
  QString currentDynamicFile() const;
  // Prints the diagram on as many pages as it needs; answers the pages printed.
  int printTo(QPrinter& printer);
  // Parses what the followed file gained since the last poll (mode 2); the timer calls it every 250 ms.
  void pollSurvey();

  // The next object whose text holds `text` (wildcards with '*' and '?'), after the one selected; false when none.
  bool findNext(const QString& text);
  // One search as a search dialog says (text, direction, kinds, wildcard or regular expression).
  bool search(const QDTSearchDialog& dialog);

public slots:
  void reload() override;
  void zoomIn() override;
  void zoomOut() override;
  void setZoom(int type);
  void find(const QString& text) override;
  // With `showDialog`, the search dialog opens after the first search for a text.
  void find(const QString& text, bool showDialog);
  void print() override;
  void mnFilter() override;
  void mnTrigger();
  // Empties every dynamic trace file of the window, after a question, and draws again.
  void reset() override;
  void addTDFLine(const char* line);
  void streamCharReceived(const char* line) { addTDFLine(line); }
  void mnGenerateCSV();
  void activated() override;
  void desactivated() override;
  // Step by step (mode 1): up to the next object drawn / every remaining line / from the start again.
  void mnStepOver();
  void mnContinue();
  void mnRestart();
  void mnModeNormal();
  void mnModeSbs();
  void mnModeFOTF();
  void mnZoomNormal() { setZoom(3); }
  // The zoom dialog on the current zoom; OK sets the zoom chosen.
  void mnZoom();
  void mnClearLog();

protected:
  bool canReload() override { return false; }
  void closeEvent(QCloseEvent* event) override;

private slots:
  void treeDoubleClicked(QTreeWidgetItem* item, int column);
  // A static instance's entry closed: its instances are drawn on one group lifeline; opened: again apart.
  void treeCollapsed(QTreeWidgetItem* item);
  void treeExpanded(QTreeWidgetItem* item);

private:
  // Each answers false when the window was deleted while it ran.
  bool resetMapping();
  void staticLoad();
  bool dynamicLoad();
  void placeNew(TDFObject* object);
  void addInstanceItem(class TDFInstance* instance);
  void addBlockItems(class TDFDefinitionBlock* block);
  std::vector<class TDFStaticInstance*> innerStatics(const class TDFStaticInstance* model) const;
  void setCollapsed(class TDFStaticInstance* model, bool mark);
  void clearGroups();
  std::unordered_map<const class TDFStaticInstance*, QTreeWidgetItem*> m_staticItems;
  std::unordered_map<const class TDFInstance*, QTreeWidgetItem*> m_instanceItems;
  std::vector<std::unique_ptr<class TDFInstance>> m_groups;  // the group instances of collapsed entries
  void stopSurvey();
  QMenu* buildMenu();
  void updateMenu();

  StudioInterface* m_studioIFace = nullptr;
  QStringList m_static;
  QStringList m_dynamic;
  int m_current = 0;
  std::unique_ptr<TDF> m_db;
  TCF* m_tcf = nullptr;
  QSplitter* m_split;
  QTreeWidget* m_tree;
  QDTView* m_view;
  QLabel* m_message;
  QTimer* m_surveyTimer = nullptr;
  std::unique_ptr<TDFFileFollower> m_follower;
  std::unique_ptr<TDFLineReader> m_stepReader;
  QPointer<QMenu> m_menu;
  int m_menuId = -1;
  QObject* m_channel = nullptr;
  int m_channelNumber = -1;
  bool m_staticFailed = false;
  bool m_loading = false;
  bool m_closeAfterLoad = false;
  bool m_abortLoad = false;
  QDTFilterCenter m_filters;
  QDTTrigger m_startTrigger;
  QDTTrigger m_stopTrigger;
  QPointer<QDTFilterCenterDialog> m_filterDialog;
  QPointer<QDTTriggerDialog> m_triggerDialog;
  QDTToolBar* m_ownToolBar = nullptr;
  std::vector<QMetaObject::Connection> m_toolBarLinks;
  bool m_paused = false;
  QList<QByteArray> m_pendingLines;
  void connectToolBar();
  // The studio's status-bar box with the printed page under the mouse (null at a point: "?").
  void updatePageIndicator(const QPoint* at);
  QPointer<QWidget> m_pageIndicator;
  bool m_active = false;
  void updateToolBar();
};
