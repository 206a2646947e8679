// The studio's main window: the document area with its tabs, the toolbars
// and menus sharing one set of actions, the "Report Contents" and "Output
// Window" docks with the output notebook, the status bar and the progress
// report of long operations.
#pragma once

#include <QComboBox>
#include <QMainWindow>
#include <QMap>
#include <QPointer>
#include <QTabWidget>
#include <QTimer>

class QAction;
class QActionGroup;
class QComboBox;
class QDockWidget;
class QDRecentFile;
class QDStOutputWidget;
class QDStudio;
class QDStudioWindow;
class QDStyle;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QProgressDialog;
class QStackedWidget;
class QTextBrowser;
class QDStMWBrwToolBar;
class QToolBar;

// The output notebook: "Build", "Messages", and the pages of tools and plug-ins.
class QDStMessageViewer : public QTabWidget {
  Q_OBJECT
public:
  explicit QDStMessageViewer(QWidget* parent = nullptr);
  // A new page holding a new output console, labelled so.
  QDStOutputWidget* addOutputPage(const QString& label);
  QDStOutputWidget* createBuildConsole();
  QDStOutputWidget* createMessagesConsole();
  QDStOutputWidget* buildConsole() const { return m_build; }
  QDStOutputWidget* messagesConsole() const { return m_messages; }
  // Puts a plug-in's widget in a page at the index, replacing a page of the same label there.
  void insertOutputPage(QWidget* widget, const QString& label, int index);
  // Removes the page holding the widget.
  void removeOutputPage(QWidget* widget);
  // Every output console made so far, in creation order.
  static QList<QPointer<QDStOutputWidget>>& outputPages();

public slots:
  // Shows the dock and brings the page of the widget to the front.
  void showTab(QWidget* widget);

private slots:
  void chooseLine(const QString& line);

private:
  QWidget* pageOf(QWidget* widget) const;
  int m_margin = -1;
  QDStOutputWidget* m_build = nullptr;
  QDStOutputWidget* m_messages = nullptr;
};

// The style of the output consoles, edited on the colours page.
class QDStOutputStyle {
public:
  static QDStOutputStyle& instance();
  QDStyle& style();
  void defaults();
  // Gives every output console made so far the style's font and colours.
  void apply();
  // Applies the style to one console.
  void applyTo(QDStOutputWidget* console);

private:
  QDStOutputStyle();
};

class QDStMainWindow : public QMainWindow {
  Q_OBJECT
public:
  explicit QDStMainWindow(QDStudio* studio);
  ~QDStMainWindow() override;

  QMdiArea* workspace() const { return m_workspace; }
  QDStMessageViewer* messageViewer() const { return m_messages; }
  QDStOutputWidget* buildConsole() const;
  QDStOutputWidget* messagesConsole() const;
  QDRecentFile* recentFiles() const { return m_recent; }
  QComboBox* zoomComboBox() const { return m_zoomBox; }
  QDockWidget* outputDock() const { return m_outputDock; }
  QDockWidget* reportDock() const { return m_reportDock; }
  QToolBar* standardToolBar() const { return m_stdBar; }
  QToolBar* helpToolBar() const { return m_helpBar; }
  QToolBar* viewToolBar() const { return m_viewBar; }
  QDStMWBrwToolBar* browserToolBar() const { return m_browserBar; }
  QTextBrowser* startBrowser() const;
  QWidget* startPage() const { return m_startPage; }
  // Reads the web links from the given doc directory (tests).
  void initializeWeb(const QString& docDir);
  // The home, support, product and target-package addresses.
  QStringList webUrls() const { return {m_homeUrl, m_supportUrl, m_productUrl, m_targetPackageUrl}; }
  // An action by object name (menus and toolbars share them); null when none.
  QAction* action(const QString& name) const;
  QMenu* menu(const QString& name) const { return m_menus.value(name); }

  // Adds a window to the workspace and shows it.
  void addWindow(QWidget* window);
  // The active document window, or null.
  QWidget* activeWindow() const;
  // Makes that document window the active one.
  void windowActivate(QWidget* window);
  // Opens a file in a new editor window of the workspace; null when it cannot be read.
  QWidget* openEditor(const QString& file, int line, int column, bool focus);
  // Shows the outline of the active window in "Report Contents".
  void setOutlineWidget(QWidget* outline);
  QWidget* outlineWidget() const { return m_outline; }
  // Shows a status message for a while (0: until the next one).
  void showStatus(const QString& text, int milliseconds = 4000);

  // The progress report of long operations (a dialog after 2 seconds).
  void beginProgress(int total, const QString& label, const QString& cancelText, int tag, bool cancellable);
  void advanceProgress(int current);
  void endProgress();
  bool progressRunning() const { return m_progressActive; }
  bool progressCancelled() const;
  void setProgressTag(int tag) { m_progressTag = tag; }
  int progressTag() const { return m_progressTag; }
  QProgressDialog* progressDialog() const { return m_progress; }

  void setFilterActive(bool active);
  // The plug-in menu before the Tools menu.
  void setPluginMenuEnabled(bool enabled);
  int insertPluginMenu(const QString& title, QMenu* menu);
  void removePluginMenu(int id);
  // A new popup in which every user tool adds its entry.
  QMenu* toolsMenu(QWidget* parent);

  // Shows the project explorer of the open project in its dock; null hides it.
  void setProjectView(QWidget* view);
  QDockWidget* projectDock() const { return m_projectDock; }
  // The start page (created again when it was closed).
  void createBrowser();
  // Every document window the workspace holds.
  QList<QWidget*> windows() const;

public slots:
  void statusMessage(int id);
  void clearStatusBar();
  void newTextDocument();
  void newProject();
  void addNewProject();
  void addExistingProject();
  void importProject();
  void loadFile();
  void browse();
  bool close();
  void loadProject();
  void closeProject();
  void saveProject();
  void saveProjectAs();
  void save();
  void reload();
  void reset();
  void zoomIn();
  void zoomOut();
  void filter();
  void saveAs();
  void saveAll();
  void print();
  void exportDoc();
  void importFiles();
  void exit();
  void undo();
  void redo();
  void cut();
  void copy();
  void paste();
  void del();
  void selectAll();
  void find();
  void find(const QString& key);
  void replace();
  void goTo();
  void preferences();
  void showBrowser();
  void toolBox();
  bool closeAll();
  void contents();
  void about();
  void search();
  void referencesManual();
  // Reads the web page addresses of the Help menu from the installation's
  // doc/kolv_web.properties (group "url").
  void initializeWeb();
  void homeweb();
  void supportweb();
  void kolvweb();
  void tpweb();
  void fileAboutToShow();
  void viewsAboutToShow();
  void launchEditor(const QString& tool);
  void updateActions();

private slots:
  void windowsAboutToShow();
  void toolsAboutToShow();
  void findByDialog();
  void onProgressStartTimeout();
  void openFromRecentFile(const QString& file);
  void subWindowActivated(QMdiSubWindow* window);

protected:
  void closeEvent(QCloseEvent* event) override;

private:
  // Lets the user pick one feature of the import or export plug-ins and
  // runs it; false when no such plug-in is installed.
  bool runFeatureChoice(const QUuid& kind, const char* name, const QString& caption);
  void openWeb(const QString& url);
  QString m_homeUrl, m_supportUrl, m_productUrl, m_targetPackageUrl;
  void createActions();
  void createToolBars();
  void createMenus();
  QAction* makeAction(const QString& name, const QString& text, const QString& menuText, const char* icon,
                      const QKeySequence& key, QObject* parent, const char* slot);
  // The widget the edit commands act on (console, studio widget or studio window).
  QWidget* target(bool consoleHandles) const;
  QDStudioWindow* activeStudioWindow() const;
  void updateCaption();

  QDStudio* m_studio;
  QMdiArea* m_workspace = nullptr;
  QDStMessageViewer* m_messages = nullptr;
  QDockWidget* m_reportDock = nullptr;
  QDockWidget* m_outputDock = nullptr;
  QDockWidget* m_projectDock = nullptr;
  QStackedWidget* m_reportStack = nullptr;
  QLabel* m_noOutline = nullptr;
  QPointer<QWidget> m_outline;
  QDRecentFile* m_recent = nullptr;
  QToolBar* m_stdBar = nullptr;
  QToolBar* m_helpBar = nullptr;
  QToolBar* m_viewBar = nullptr;
  QDStMWBrwToolBar* m_browserBar = nullptr;
  QComboBox* m_zoomBox = nullptr;
  QComboBox* m_location = nullptr;
  QMap<QString, QMenu*> m_menus;
  QMenu* m_openWith = nullptr;
  QAction* m_pluginMenu = nullptr;
  bool m_pluginMenuEnabled = false;
  QPointer<QWidget> m_startPage;
  QPointer<QWidget> m_lastActive;
  QLabel* m_ready = nullptr;

  QTimer m_progressTimer;
  QProgressDialog* m_progress = nullptr;
  int m_progressTotal = 0;
  int m_progressCurrent = 0;
  int m_progressPercent = 0;
  int m_progressTag = 0;
  bool m_progressActive = false;
  bool m_progressCancellable = true;
  QString m_progressLabel;
  QString m_progressCancelText;
  QString m_lastDirectory;
};
