// The studio's main window.
#include "qdstmainwindow.h"

#include "plugins/qdstplugininterfaces.h"
#include "project/qdstudiowindow.h"
#include "qdstabout.h"
#include "qdstplugincenter.h"
#include "qdstbrwtoolbar.h"
#include "qdstchoicedialog.h"
#include "qdststartpage.h"
#include "qdstudio.h"
#include "qdstudiopref.h"
#include "qdsttools.h"
#include "toolkit/qdinstall.h"
#include "toolkit/qdoutput.h"
#include "toolkit/qdpixmap.h"
#include "toolkit/qdres.h"
#include "toolkit/qdsmallwidgets.h"
#include "toolkit/qdstyle.h"

#ifdef STUDIO_HAVE_EDITOR
#include "qdsteditor.h"
#include "qdsteditormanager.h"
#endif

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QStackedWidget>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>
#include <memory>

// ---------------------------------------------------------------- output notebook

QList<QPointer<QDStOutputWidget>>& QDStMessageViewer::outputPages() {
  static QList<QPointer<QDStOutputWidget>> pages;
  return pages;
}

QDStMessageViewer::QDStMessageViewer(QWidget* parent) : QTabWidget(parent) {
  setTabPosition(QTabWidget::South);
  setTabShape(QTabWidget::Triangular);
  setWhatsThis(tr("This notebook is set to display messages:<br>- The <em>Build page</em> displays messages like "
                  "standard output and binary errors. You can double click on a line, if this line is an error "
                  "message recognized by Studio, the corresponding file is edited and the line is selected.<br>- "
                  "Other pages like <em>Halcyra Vantrel</em> corresponding to different tools can also appear."));
}

QDStOutputWidget* QDStMessageViewer::addOutputPage(const QString& label) {
  auto* page = new QWidget(this);
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(QMargins() + (m_margin < 0 ? 3 : m_margin));
  auto* console = new QDStOutputWidget(page, "console");
  layout->addWidget(console);
  QDStOutputStyle::instance().applyTo(console);
  connect(console, &QDStOutputWidget::selectedLine, this, &QDStMessageViewer::chooseLine);
  addTab(page, label);
  outputPages().append(console);
  return console;
}

QDStOutputWidget* QDStMessageViewer::createBuildConsole() { return m_build = addOutputPage(tr("Build")); }
QDStOutputWidget* QDStMessageViewer::createMessagesConsole() { return m_messages = addOutputPage(tr("Messages")); }

void QDStMessageViewer::insertOutputPage(QWidget* widget, const QString& label, int index) {
  if (!widget) return;
  if (index >= 0 && index < count() && tabText(index) == label) {
    QWidget* old = this->widget(index);
    removeTab(index);
    if (old != widget->parentWidget()) old->deleteLater();
  }
  auto* page = new QWidget(this);
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(QMargins() + (m_margin < 0 ? 3 : m_margin));
  widget->hide();
  if (widget->parentWidget() != page) widget->setParent(page);
  layout->addWidget(widget);
  const int at = insertTab(index, page, label);
  setCurrentIndex(at);
}

QWidget* QDStMessageViewer::pageOf(QWidget* widget) const {
  for (QWidget* w = widget; w; w = w->parentWidget())
    if (indexOf(w) >= 0) return w;
  return nullptr;
}

void QDStMessageViewer::removeOutputPage(QWidget* widget) {
  if (QWidget* page = pageOf(widget)) {
    removeTab(indexOf(page));
    page->deleteLater();
  }
}

void QDStMessageViewer::showTab(QWidget* widget) {
  if (parentWidget() && !parentWidget()->isVisible()) parentWidget()->show();
  QWidget* page = pageOf(widget);
  if (page && isTabEnabled(indexOf(page))) setCurrentWidget(page);
}

void QDStMessageViewer::chooseLine(const QString& line) {
  if (QDStudio::studio()) QDStudio::studio()->openLink(line, 2, true);
}

// ---------------------------------------------------------------- output style

namespace {
QDStyle& outputStyle() {
  static QDStyle style;
  return style;
}
}  // namespace

QDStOutputStyle::QDStOutputStyle() { defaults(); }

QDStOutputStyle& QDStOutputStyle::instance() {
  static QDStOutputStyle provider;
  return provider;
}

QDStyle& QDStOutputStyle::style() { return outputStyle(); }

void QDStOutputStyle::defaults() {
  QDStyle& s = outputStyle();
  s.setName(QStringLiteral("output_windows"));
  s.setLabel(QCoreApplication::translate("QDStMainWindow", "Output Windows"));
  s.setFont(QApplication::font());
  s.setBackground(QApplication::palette().color(QPalette::Active, QPalette::Base));
  s.setForeground(QApplication::palette().color(QPalette::Active, QPalette::Text));
}

void QDStOutputStyle::applyTo(QDStOutputWidget* console) {
  if (!console) return;
  const QDStyle& s = outputStyle();
  console->setFont(s.font());
  QPalette pal = console->palette();
  pal.setColor(QPalette::Active, QPalette::Base, s.background());
  pal.setColor(QPalette::Active, QPalette::Text, s.foreground());
  console->setPalette(pal);
}

void QDStOutputStyle::apply() {
  for (const auto& page : QDStMessageViewer::outputPages()) applyTo(page);
}

// ---------------------------------------------------------------- main window

namespace {
// The status tips of the menu entries inserted with these ids.
const struct {
  int id;
  const char* text;
} statusTips[] = {
    {37, "Open a recent file"}, {85, "Source control commands"}, {87, "Configure toolbox"},
    {88, "Execute a tool command"}, {89, "Arrange windows in cascade"}, {90, "Arrange windows in tile"},
    {91, "Close all windows in the application"}, {0, nullptr}};
}  // namespace

QDStMainWindow::QDStMainWindow(QDStudio* studio) : QMainWindow(nullptr), m_studio(studio) {
  setObjectName(QDStudio::productName());
  setAttribute(Qt::WA_DeleteOnClose, false);
  setMinimumSize(533, 422);
  setWindowIcon(QDStudio::productIcon());
  setWindowIconText(QDStudio::productName());
  m_progressTimer.setSingleShot(true);
  connect(&m_progressTimer, &QTimer::timeout, this, &QDStMainWindow::onProgressStartTimeout);

  // The document area: the windows of the workspace, one tab each.
  auto* frame = new QFrame(this);
  frame->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  frame->setLineWidth(1);
  auto* frameLayout = new QVBoxLayout(frame);
  frameLayout->setContentsMargins(1, 1, 1, 1);
  m_workspace = new QMdiArea(frame);
  m_workspace->setObjectName(QStringLiteral("workspace"));
  m_workspace->setViewMode(QMdiArea::TabbedView);
  m_workspace->setTabsClosable(true);
  m_workspace->setTabsMovable(true);
  m_workspace->setDocumentMode(true);
  m_workspace->setWhatsThis(tr("The Start Page is the central location of the application. From here, you can create "
                               "a new project, start a new activity and navigate through existing project reports. \n"
                               "In this area you can also edit files or display reports, a tab bar allows you to "
                               "navigate between differents windows."));
  frameLayout->addWidget(m_workspace);
  setCentralWidget(frame);
  connect(m_workspace, &QMdiArea::subWindowActivated, this, &QDStMainWindow::subWindowActivated);

  createActions();
  createToolBars();
  createMenus();

  m_reportDock = new QDockWidget(tr("Report Contents"), this);
  m_reportDock->setObjectName(QStringLiteral("report-contents"));
  m_reportStack = new QStackedWidget(m_reportDock);
  m_reportStack->setObjectName(QStringLiteral("report-WidgetStack"));
  m_noOutline = new QLabel(tr("An outline is not available"), m_reportStack);
  m_noOutline->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  m_reportStack->addWidget(m_noOutline);
  m_reportStack->setWhatsThis(tr("The Report browser allows you to navigate through all kinds of text and graphical "
                                 "reports, including Trace Viewer reports, monitoring reports and text reports.<br>The "
                                 "Report browser offers a tree-view of elements encountered in the corresponding "
                                 "report. Click on an element in the Report browser to locate and select it in the "
                                 "viewer window."));
  m_reportDock->setWidget(m_reportStack);
  addDockWidget(Qt::LeftDockWidgetArea, m_reportDock);

  m_outputDock = new QDockWidget(tr("Output Window"), this);
  m_outputDock->setObjectName(QStringLiteral("output-window"));
  m_messages = new QDStMessageViewer(m_outputDock);
  m_outputDock->setWidget(m_messages);
  addDockWidget(Qt::BottomDockWidgetArea, m_outputDock);
  connect(m_messages->createBuildConsole(), &QTextEdit::selectionChanged, this, &QDStMainWindow::updateActions);
  connect(m_messages->createMessagesConsole(), &QTextEdit::selectionChanged, this, &QDStMainWindow::updateActions);

  m_reportDock->hide();
  m_outputDock->hide();

  statusBar()->clearMessage();
  m_ready = new QLabel(tr("Ready"), statusBar());
  statusBar()->addWidget(m_ready, 1);
  initializeWeb();
}

QDStMainWindow::~QDStMainWindow() {
  // The document windows go first, one by one, while the workspace still stands.
  disconnect(m_workspace, &QMdiArea::subWindowActivated, this, &QDStMainWindow::subWindowActivated);
  for (QMdiSubWindow* s : m_workspace->subWindowList()) {
    m_workspace->removeSubWindow(s);
    delete s;
  }
}

QAction* QDStMainWindow::makeAction(const QString& name, const QString& text, const QString& menuText,
                                    const char* icon, const QKeySequence& key, QObject* parent, const char* slot) {
  auto* a = new QAction(menuText, parent);
  a->setObjectName(name);
  a->setIconText(text);
  a->setToolTip(QString(text).remove(u'&'));
  if (icon) a->setIcon(QIcon(GETPIX(QString::fromLatin1(icon))));
  if (!key.isEmpty()) a->setShortcut(key);
  if (slot) connect(a, SIGNAL(triggered()), this, slot);
  if (auto* group = qobject_cast<QActionGroup*>(parent)) group->addAction(a);
  return a;
}

QAction* QDStMainWindow::action(const QString& name) const { return findChild<QAction*>(name); }

void QDStMainWindow::createActions() {
  auto* none = static_cast<const char*>(nullptr);
  const QKeySequence noKey;
  // File.
  makeAction("New_Project", tr("Project..."), tr("&Project..."), "newProject.xpm", QKeySequence(tr("Ctrl+Shift+N")), this, SLOT(newProject()));
  makeAction("New_File", tr("File"), tr("&File..."), "new_xpm", QKeySequence::New, this, SLOT(newTextDocument()));
  makeAction("Open_Project", tr("Project..."), tr("&Project..."), "project_xpm", QKeySequence(tr("Ctrl+Shift+O")), this, SLOT(loadProject()))->setToolTip(tr("Open Project"));
  makeAction("Open_File", tr("File..."), tr("&File..."), "open_xpm", QKeySequence::Open, this, SLOT(loadFile()))->setToolTip(tr("Open File"));
  makeAction("Brs_Rpt", tr("Browse Reports..."), tr("&Browse Reports..."), none, noKey, this, SLOT(browse()));
  makeAction("Close", tr("Close"), tr("&Close"), none, noKey, this, SLOT(close()));
  makeAction("Close_Project", tr("Close Project"), tr("Close Project"), none, noKey, this, SLOT(closeProject()));
  makeAction("Save_Project", tr("Save Project"), tr("Save Project"), none, noKey, this, SLOT(saveProject()));
  makeAction("Save_Project_As", tr("Save Project As"), tr("Save Project As..."), none, noKey, this, SLOT(saveProjectAs()));
  makeAction("Export", tr("Export"), tr("&Export..."), "export_xpm", noKey, this, SLOT(exportDoc()));
  makeAction("Import", tr("&Import..."), tr("Import..."), none, noKey, this, SLOT(importFiles()));
  makeAction("N_Project", tr("New Project"), tr("&New Project"), "newProject.xpm", noKey, this, SLOT(addNewProject()));
  makeAction("E_Project", tr("Existing Project"), tr("&Existing Project"), "project_xpm", noKey, this, SLOT(addExistingProject()));
  makeAction("IDE_Project", tr("From another IDE..."), tr("From another &IDE..."), none, noKey, this, SLOT(importProject()));
  makeAction("fileSaveAction", tr("Save"), tr("&Save"), "save_xpm", QKeySequence::Save, this, SLOT(save()));
  makeAction("fileSaveAsAction", tr("Save As"), tr("S&ave As..."), none, noKey, this, SLOT(saveAs()));
  makeAction("Save_All", tr("Save All"), tr("Save A&ll"), "saveall_xpm", noKey, this, SLOT(saveAll()));
  makeAction("filePrintAction", tr("Print"), tr("&Print..."), "print_xpm", QKeySequence::Print, this, SLOT(print()));
  makeAction("fileExitAction", tr("Exit"), tr("E&xit"), none, noKey, this, SLOT(exit()));
  // Edit.
  makeAction("editUndoAction", tr("Undo"), tr("&Undo"), "undo_xpm", QKeySequence::Undo, this, SLOT(undo()));
  makeAction("editRedoAction", tr("Redo"), tr("&Redo"), "redo_xpm", QKeySequence::Redo, this, SLOT(redo()));
  makeAction("editCutAction", tr("Cut"), tr("Cu&t"), "cut_xpm", QKeySequence::Cut, this, SLOT(cut()));
  makeAction("editCopyAction", tr("Copy"), tr("&Copy"), "copy_xpm", QKeySequence::Copy, this, SLOT(copy()));
  makeAction("editPasteAction", tr("Paste"), tr("&Paste"), "paste_xpm", QKeySequence::Paste, this, SLOT(paste()));
  makeAction("Delete", tr("Delete"), tr("&Delete"), "delete_xpm", QKeySequence::Delete, this, SLOT(del()));
  makeAction("Select_All", tr("Select All"), tr("Se&lect All"), none, QKeySequence::SelectAll, this, SLOT(selectAll()));
  makeAction("Preferences", tr("Preferences..."), tr("Prefere&nces..."), none, noKey, this, SLOT(preferences()));
  makeAction("Find", tr("Find"), tr("&Find..."), "find_xpm", QKeySequence::Find, this, SLOT(findByDialog()));
  makeAction("Replace", tr("Replace"), tr("R&eplace..."), none, QKeySequence(tr("Ctrl+H")), this, SLOT(replace()));
  makeAction("GoTo", tr("Go To..."), tr("&Go To..."), none, QKeySequence(tr("Ctrl+G")), this, SLOT(goTo()));
  makeAction("Open_text", tr("Open"), tr("&Open"), none, noKey, this, SLOT(loadFile()));
  // Tools, window, help.
  makeAction("Configure_Tools", tr("Configure Tools..."), tr("&Configure Tools..."), none, noKey, this, SLOT(toolBox()));
  makeAction("Close_all_windows", tr("Close All"), tr("Close &All"), none, noKey, this, SLOT(closeAll()));
  makeAction("user_Guide", tr("Contents"), tr("&Contents"), "contents_xpm", QKeySequence::HelpContents, this, SLOT(contents()));
  makeAction("Online_Tutorial", tr("Online Tutorial"), tr("&Online Tutorial"), "search_xpm", noKey, this, SLOT(search()));
  makeAction("Reference_manual", tr("Reference Manual"), tr("&Reference Manual"), "contents_xpm", noKey, this, SLOT(referencesManual()));
  {
    const QString product = QDStudio::productName();
    auto* web = new QAction(tr("%1 on the &Web", "%1 is the application name").arg(product), this);
    web->setObjectName(QStringLiteral("Halcyra_Kolvane_on_the_Web"));
    web->setIconText(tr("%1 on the Web", "%1 is the application name").arg(product));
    auto* menu = new QMenu(this);
    web->setMenu(menu);
    menu->addAction(makeAction("product_web", tr("Product Home Page"), tr("&Product Home Page"), "htmllink_xpm", noKey, this, SLOT(kolvweb())));
    menu->addAction(makeAction("tdp_web", tr("TDPs and other resources on Brisquay"), tr("&TDPs and other resources on Brisquay"), "htmllink_xpm", noKey, this, SLOT(tpweb())));
    menu->addAction(makeAction("support_web", tr("Technical Support"), tr("Technical &Support"), "htmllink_xpm", noKey, this, SLOT(supportweb())));
    menu->addAction(makeAction("halc_web", tr("Halcyra Software Home Page"), tr("Halcyra Software &Home Page"), "htmllink_xpm", noKey, this, SLOT(homeweb())));
  }
  makeAction("About_Halcyra_Kolvane", tr("About %1", "%1 is the application name").arg(QDStudio::productName()),
             tr("&About %1", "%1 is the application name").arg(QDStudio::productName()), "about_xpm", noKey, this, SLOT(about()));
  // View.
  makeAction("Zoom_In", tr("Zoom In"), tr("Zoom &In"), "zoomin_xpm", QKeySequence::ZoomIn, this, SLOT(zoomIn()));
  makeAction("Zoom_Out", tr("Zoom Out"), tr("Zoom &Out"), "zoomout_xpm", QKeySequence::ZoomOut, this, SLOT(zoomOut()));
  makeAction("Reload", tr("Reload"), tr("&Reload"), "reload_xpm", QKeySequence::Refresh, this, SLOT(reload()));
  makeAction("Reset", tr("Reset"), tr("R&eset"), "reset_xpm", noKey, this, SLOT(reset()));
  makeAction("Filter", tr("Filter"), tr("&Filter..."), "filter_xpm", noKey, this, SLOT(filter()));
}

void QDStMainWindow::createToolBars() {
  m_stdBar = addToolBar(tr("Standard Operations"));
  m_stdBar->setObjectName(QStringLiteral("standard operations"));
  m_stdBar->setAllowedAreas(Qt::TopToolBarArea);
  for (const char* name : std::initializer_list<const char*>{"New_Project", "Open_File", "fileSaveAction", "Save_All", nullptr, "editCutAction",
                           "editCopyAction", "editPasteAction", nullptr, "editUndoAction", "editRedoAction", nullptr,
                           "Find"}) {
    if (name)
      m_stdBar->addAction(action(QLatin1String(name)));
    else
      m_stdBar->addSeparator();
  }
  m_helpBar = addToolBar(tr("Help Operations"));
  m_helpBar->setObjectName(QStringLiteral("help operations"));
  m_helpBar->addAction(action(QStringLiteral("user_Guide")));
  m_helpBar->addAction(action(QStringLiteral("About_Halcyra_Kolvane")));
  m_viewBar = addToolBar(tr("View Operations"));
  m_viewBar->setObjectName(QStringLiteral("view operations"));
  m_zoomBox = new QComboBox(m_viewBar);
  m_zoomBox->setObjectName(QStringLiteral("zoom"));
  m_zoomBox->setEditable(true);
  for (int z : {25, 50, 75, 100, 150, 200, 400}) m_zoomBox->addItem(QStringLiteral("%1%").arg(z));
  m_zoomBox->setCurrentIndex(3);
  connect(m_zoomBox, &QComboBox::textActivated, this, [this](const QString& text) {
    if (QDStudioWindow* w = activeStudioWindow()) w->zoom(QString(text).remove(u'%').toInt());
  });
  for (const char* name : {"Zoom_In", "Zoom_Out"}) m_viewBar->addAction(action(QLatin1String(name)));
  m_viewBar->addWidget(m_zoomBox);
  for (const char* name : {"Reload", "Reset", "Filter"}) m_viewBar->addAction(action(QLatin1String(name)));
  m_viewBar->setEnabled(false);
  m_browserBar = new QDStMWBrwToolBar(tr("Browser Operations"), this, this);
  m_browserBar->setObjectName(QStringLiteral("browser operations"));
  addToolBar(m_browserBar);
  m_location = m_browserBar->locationBox();
}

void QDStMainWindow::createMenus() {
  auto add = [this](QMenu* menu, std::initializer_list<const char*> names) {
    for (const char* n : names) {
      if (n)
        menu->addAction(action(QLatin1String(n)));
      else
        menu->addSeparator();
    }
  };
  QMenu* file = menuBar()->addMenu(tr("&File"));
  m_menus.insert(QStringLiteral("File"), file);
  QMenu* newMenu = file->addMenu(tr("&New"));
  add(newMenu, {"New_Project", "New_File"});
  QMenu* openMenu = file->addMenu(QIcon(GETPIX(QStringLiteral("open_xpm"))), tr("&Open"));
  add(openMenu, {"Open_Project", "Open_File"});
  add(file, {"Brs_Rpt", "Close", nullptr});
  QMenu* addProject = file->addMenu(tr("A&dd Project"));
  addProject->setObjectName(QStringLiteral("Add_Project"));
  add(addProject, {"N_Project", "E_Project", "IDE_Project"});
  file->addSeparator();
  add(file, {"Close_Project", "Save_Project", "Save_Project_As", nullptr});
  QMenu* source = file->addMenu(tr("&Source Control"));
  source->setObjectName(QStringLiteral("Source_Control"));
  file->addSeparator();
  add(file, {"fileSaveAction", "fileSaveAsAction", "Save_All", nullptr, "filePrintAction", "Export", "Import", nullptr});
  m_recent = new QDRecentFile(this, "recent");
  m_recent->setTitle(tr("Recent &Files"));
  m_recent->setCategory(3);
  file->addMenu(m_recent);
  connect(m_recent, &QDRecentFile::selected, this, &QDStMainWindow::openFromRecentFile);
  file->addSeparator();
  add(file, {"fileExitAction"});
  connect(file, &QMenu::aboutToShow, this, &QDStMainWindow::fileAboutToShow);

  QMenu* edit = menuBar()->addMenu(tr("&Edit"));
  m_menus.insert(QStringLiteral("Edit"), edit);
  add(edit, {"editUndoAction", "editRedoAction", nullptr, "editCutAction", "editCopyAction", "editPasteAction",
             "Delete", nullptr, "Select_All", nullptr});
  QMenu* findMenu = edit->addMenu(QIcon(GETPIX(QStringLiteral("findinfile_xpm"))), tr("&Find and Replace"));
  findMenu->setObjectName(QStringLiteral("Find_and_Replace"));
  add(findMenu, {"Find", "Replace", "GoTo"});
  edit->addSeparator();
  add(edit, {"Preferences"});

  QMenu* view = menuBar()->addMenu(tr("&View"));
  m_menus.insert(QStringLiteral("View"), view);
  connect(view, &QMenu::aboutToShow, this, &QDStMainWindow::viewsAboutToShow);

  QMenu* tools = menuBar()->addMenu(tr("&Tools"));
  m_menus.insert(QStringLiteral("Tools"), tools);
  connect(tools, &QMenu::aboutToShow, this, &QDStMainWindow::toolsAboutToShow);

  QMenu* window = menuBar()->addMenu(tr("&Window"));
  m_menus.insert(QStringLiteral("Window"), window);
  connect(window, &QMenu::aboutToShow, this, &QDStMainWindow::windowsAboutToShow);

  menuBar()->addSeparator();
  QMenu* help = menuBar()->addMenu(tr("&Help"));
  m_menus.insert(QStringLiteral("Help"), help);
  add(help, {"user_Guide", "Online_Tutorial", "Reference_manual", nullptr, "Halcyra_Kolvane_on_the_Web", nullptr,
             "About_Halcyra_Kolvane"});
  for (QMenu* m : {file, edit, tools, window, help}) {
    connect(m, &QMenu::hovered, this, [this](QAction* a) { statusMessage(a->data().toInt()); });
    connect(m, &QMenu::aboutToHide, this, &QDStMainWindow::clearStatusBar);
  }
  // Filled the first time, so that a menu bar read before any menu opens is complete.
  viewsAboutToShow();
  windowsAboutToShow();
  toolsAboutToShow();
}

void QDStMainWindow::statusMessage(int id) {
  for (const auto& t : statusTips) {
    if (!t.text) break;
    if (t.id == id) {
      statusBar()->showMessage(QString::fromLatin1(t.text));
      return;
    }
  }
  statusBar()->clearMessage();
}

void QDStMainWindow::clearStatusBar() { statusBar()->clearMessage(); }

void QDStMainWindow::showStatus(const QString& text, int ms) { statusBar()->showMessage(text, ms); }

QDStOutputWidget* QDStMainWindow::buildConsole() const { return m_messages->buildConsole(); }
QDStOutputWidget* QDStMainWindow::messagesConsole() const { return m_messages->messagesConsole(); }

QTextBrowser* QDStMainWindow::startBrowser() const {
  auto* page = qobject_cast<QDStStartPage*>(m_startPage.data());
  return page ? page->browser() : nullptr;
}

QList<QWidget*> QDStMainWindow::windows() const {
  QList<QWidget*> list;
  for (QMdiSubWindow* s : m_workspace->subWindowList())
    if (s->widget()) list.append(s->widget());
  return list;
}

void QDStMainWindow::addWindow(QWidget* window) {
  if (!window) return;
  for (QMdiSubWindow* s : m_workspace->subWindowList())
    if (s->widget() == window) {
      m_workspace->setActiveSubWindow(s);
      return;
    }
  QMdiSubWindow* sub = m_workspace->addSubWindow(window);
  sub->setAttribute(Qt::WA_DeleteOnClose);
  if (auto* sw = qobject_cast<QDStudioWindow*>(window)) {
    connect(sw, &QDStudioWindow::stateChanged, this, &QDStMainWindow::updateActions);
    connect(sw, &QDStudioWindow::captionChanged, sub, [sub, sw] { sub->setWindowTitle(sw->windowTitle()); });
  }
  window->show();
  sub->showMaximized();
  m_workspace->setActiveSubWindow(sub);
}

QWidget* QDStMainWindow::activeWindow() const {
  QMdiSubWindow* s = m_workspace->activeSubWindow();
  if (!s) s = m_workspace->currentSubWindow();
  return s ? s->widget() : nullptr;
}

QDStudioWindow* QDStMainWindow::activeStudioWindow() const { return qobject_cast<QDStudioWindow*>(activeWindow()); }

void QDStMainWindow::windowActivate(QWidget* window) {
  for (QMdiSubWindow* s : m_workspace->subWindowList())
    if (s->widget() == window) m_workspace->setActiveSubWindow(s);
}

void QDStMainWindow::subWindowActivated(QMdiSubWindow* sub) {
  QWidget* now = sub ? sub->widget() : nullptr;
  if (now == m_lastActive) return;
  if (auto* old = qobject_cast<QDStudioWindow*>(m_lastActive.data())) {
    old->desactivated();
    setOutlineWidget(nullptr);
  }
  m_lastActive = now;
  if (auto* w = qobject_cast<QDStudioWindow*>(now)) {
    w->activated();
    setOutlineWidget(w->contentOutlineWidget());
    m_viewBar->setEnabled(true);
  }
  updateActions();
}

void QDStMainWindow::setOutlineWidget(QWidget* outline) {
  if (m_outline && m_outline != m_noOutline) m_reportStack->removeWidget(m_outline);
  m_outline = outline;
  if (!outline) {
    m_reportStack->setCurrentWidget(m_noOutline);
    return;
  }
  m_reportStack->addWidget(outline);
  m_reportStack->setCurrentWidget(outline);
  if (m_reportDock->isHidden() && m_reportStack->width() > width() / 3)
    m_reportStack->resize(width() / 3, m_reportStack->height());
  m_reportDock->show();
}

void QDStMainWindow::setProjectView(QWidget* view) {
  if (!m_projectDock) {
    m_projectDock = new QDockWidget(tr("Project Explorer"), this);
    m_projectDock->setObjectName(QStringLiteral("project-explorer"));
    addDockWidget(Qt::LeftDockWidgetArea, m_projectDock);
  }
  if (m_projectDock->widget() != view) m_projectDock->setWidget(view);
  m_projectDock->setVisible(view != nullptr);
}

void QDStMainWindow::createBrowser() {
  if (m_startPage) {
    windowActivate(m_startPage);
    return;
  }
  auto* page = new QDStStartPage(m_workspace, tr("Browser").toLatin1().constData());
  m_startPage = page;
  // The toolbar outlives the page: the connections end with the browser.
  QDStTextBrowser* browser = page->browser();
  connect(m_browserBar->backAction(), &QAction::triggered, browser, &QTextBrowser::backward);
  connect(m_browserBar->forwardAction(), &QAction::triggered, browser, &QTextBrowser::forward);
  connect(m_location, &QComboBox::textActivated, browser, [browser](const QString& link) {
    browser->setSource(QUrl(link));
  });
  connect(page, &QObject::destroyed, m_browserBar, [bar = m_browserBar] { bar->setBrowserEnabled(false); });
  addWindow(page);
  if (QMdiSubWindow* sub = qobject_cast<QMdiSubWindow*>(page->parentWidget())) sub->showMaximized();
}

void QDStMainWindow::showBrowser() { createBrowser(); }

QWidget* QDStMainWindow::openEditor(const QString& file, int line, int column, bool focus) {
#ifdef STUDIO_HAVE_EDITOR
  // The source editor, once its syntax configuration is loaded.
  if (QDstEditorManager::instance()->defaultNet()) {
    QDstEditor* editor = ::openEditor(QString(), QDir::cleanPath(file), QString(), m_workspace, {});
    if (!editor) return nullptr;
    addWindow(editor);
    if (line > 0) editor->gotoLine(QString(), QDir::cleanPath(file), line, column);
    if (focus) editor->setFocus();
    return editor;
  }
#endif
  for (QWidget* w : windows())
    if (auto* t = qobject_cast<QDStTextWindow*>(w); t && QFileInfo(t->fileName()) == QFileInfo(file)) {
      windowActivate(t);
      t->goToLine(line, column);
      return t;
    }
  auto* window = new QDStTextWindow(m_workspace);
  if (!window->load(file)) {
    delete window;
    messagesConsole()->error(tr("Unable to open the file %1").arg(QDir::toNativeSeparators(file)));
    return nullptr;
  }
  addWindow(window);
  window->goToLine(line, column);
  if (focus) window->editor()->setFocus();
  return window;
}

// ---------------------------------------------------------------- menus

void QDStMainWindow::fileAboutToShow() {
  const bool active = activeWindow() != nullptr;
  ProjectInterface* project = m_studio ? m_studio->projectInterface() : nullptr;
  const bool open = project && project->isOpen();
  const bool idle = open && !project->isRunning();
  if (QMenu* source = findChild<QMenu*>(QStringLiteral("Source_Control"))) {
    source->clear();
    const QString tool = QDStPluginCenter::instance()->studioInterface()->defaultVcsToolName();
    if (!tool.isEmpty()) {
      QMenu* actions = QDStPluginCenter::instance()->studioInterface()->toolActionsMenu(source, tool);
      source->addActions(actions->actions());
    }
    source->setEnabled(!tool.isEmpty());
  }
  action(QStringLiteral("Close"))->setEnabled(active);
  action(QStringLiteral("Close_Project"))->setEnabled(idle);
  for (const char* n : {"N_Project", "E_Project", "IDE_Project"}) action(QLatin1String(n))->setEnabled(idle);
  if (QMenu* m = findChild<QMenu*>(QStringLiteral("Add_Project"))) m->setEnabled(idle);
  action(QStringLiteral("Save_Project"))->setEnabled(open);
  action(QStringLiteral("Save_Project_As"))->setEnabled(open);
  action(QStringLiteral("Save_All"))->setEnabled(active);
  action(QStringLiteral("filePrintAction"))->setEnabled(active);
  action(QStringLiteral("Import"))->setEnabled(true);
  action(QStringLiteral("Export"))->setEnabled(true);
  action(QStringLiteral("fileExitAction"))->setEnabled(true);
  m_recent->update();
  m_recent->setEnabled(true);
  QWidget* focus = focusWidget();
  if (!focus) return;
  if (auto* w = qobject_cast<QDStudioWidget*>(focus)) {
    action(QStringLiteral("filePrintAction"))->setEnabled(w->isPrintEnabled());
  } else if (QDStudioWindow* sw = activeStudioWindow()) {
    action(QStringLiteral("fileSaveAction"))->setEnabled(sw->isSaveAvailable());
    action(QStringLiteral("fileSaveAsAction"))->setEnabled(sw->isSaveAsAvailable());
    action(QStringLiteral("filePrintAction"))->setEnabled(sw->isPrintAvailable());
  }
}

void QDStMainWindow::viewsAboutToShow() {
  QMenu* view = m_menus.value(QStringLiteral("View"));
  view->clear();
  view->addAction(action(QStringLiteral("Open_text")));
  delete m_openWith;
  m_openWith = new QMenu(tr("O&pen with"), view);
  m_openWith->setObjectName(QStringLiteral("Open_with"));
  int listed = 0;
  if (QDStToolBoxDialog* box = QDStToolBoxDialog::instance())
    for (QDStTool* tool : box->tools())
      if (tool->editor() && tool->actions()) {
        QAction* a = m_openWith->addAction(tool->icon(), tool->name());
        connect(a, &QAction::triggered, this, [this, name = tool->name()] { launchEditor(name); });
        ++listed;
      }
  view->addMenu(m_openWith)->setEnabled(listed > 0);
  view->addSeparator();
  view->addAction(action(QStringLiteral("Web_browser")));
  view->addSeparator();
  QMenu* others = view->addMenu(tr("Other &Windows"));
  for (QDockWidget* d : findChildren<QDockWidget*>()) others->addAction(d->toggleViewAction());
  QMenu* bars = view->addMenu(tr("Tool&bars"));
  for (QToolBar* b : findChildren<QToolBar*>()) bars->addAction(b->toggleViewAction());
}

void QDStMainWindow::toolsAboutToShow() {
  QMenu* tools = m_menus.value(QStringLiteral("Tools"));
  tools->clear();
  if (QDStToolBoxDialog* box = QDStToolBoxDialog::instance())
    for (QDStTool* tool : box->tools()) {
      if (!tool->inmenu() || !tool->actions()) continue;
      QMenu* sub = tool->actionsMenu(tools);
      sub->setTitle(tool->name());
      sub->setIcon(tool->icon());
      tools->addMenu(sub)->setData(88);
    }
  tools->addSeparator();
  tools->addAction(action(QStringLiteral("Configure_Tools")));
}

QMenu* QDStMainWindow::toolsMenu(QWidget* parent) {
  auto* menu = new QMenu(parent);
  if (QDStToolBoxDialog* box = QDStToolBoxDialog::instance())
    for (QDStTool* tool : box->tools())
      if (tool->inmenu() && tool->actions()) {
        QMenu* sub = tool->actionsMenu(menu);
        sub->setTitle(tool->name());
        menu->addMenu(sub);
      }
  return menu;
}

void QDStMainWindow::windowsAboutToShow() {
  QMenu* menu = m_menus.value(QStringLiteral("Window"));
  menu->clear();
  const QList<QMdiSubWindow*> list = m_workspace->subWindowList();
  QAction* cascade = menu->addAction(tr("&Cascade"), m_workspace, &QMdiArea::cascadeSubWindows);
  cascade->setData(89);
  QAction* tile = menu->addAction(tr("&Tile"), m_workspace, &QMdiArea::tileSubWindows);
  tile->setData(90);
  QAction* closeAll = action(QStringLiteral("Close_all_windows"));
  closeAll->setData(91);
  menu->addAction(closeAll);
  for (QAction* a : {cascade, tile, closeAll}) a->setEnabled(!list.isEmpty());
  if (!list.isEmpty()) menu->addSeparator();
  for (int i = 0; i < list.size(); ++i) {
    QAction* a = menu->addAction(list[i]->windowTitle());
    a->setCheckable(true);
    a->setChecked(list[i] == m_workspace->activeSubWindow());
    connect(a, &QAction::triggered, this, [this, i] {
      const auto now = m_workspace->subWindowList();
      if (i < now.size()) m_workspace->setActiveSubWindow(now[i]);
    });
  }
}

// ---------------------------------------------------------------- enabling and the edit commands

QWidget* QDStMainWindow::target(bool consoleHandles) const {
  QWidget* focus = focusWidget();
  if (!focus) return nullptr;
  if (consoleHandles && qobject_cast<QDStOutputWidget*>(focus)) return focus;
  for (QWidget* w = focus; w; w = w->parentWidget())
    if (qobject_cast<QDStudioWidget*>(w)) return w;
  return activeStudioWindow();
}

void QDStMainWindow::updateActions() {
  QWidget* focus = focusWidget();
  if (!focus) return;
  action(QStringLiteral("Preferences"))->setEnabled(true);
  auto set = [this](const char* name, bool on) { action(QLatin1String(name))->setEnabled(on); };
  QMenu* findGroup = findChild<QMenu*>(QStringLiteral("Find_and_Replace"));
  QDStudioWidget* widget = nullptr;
  for (QWidget* w = focus; w && !widget; w = w->parentWidget()) widget = qobject_cast<QDStudioWidget*>(w);
  if (qobject_cast<QDStOutputWidget*>(focus)) {
    for (const char* n : {"editUndoAction", "editRedoAction", "editCutAction", "editPasteAction", "Delete", "Replace",
                          "GoTo", "Zoom_In", "Zoom_Out", "Reload", "Reset", "filePrintAction"})
      set(n, false);
    for (const char* n : {"editCopyAction", "Select_All", "Find"}) set(n, true);
    if (findGroup) findGroup->setEnabled(true);
    m_zoomBox->setEnabled(false);
  } else if (widget) {
    set("editUndoAction", widget->isUndoEnabled());
    set("editRedoAction", widget->isRedoEnabled());
    set("editCutAction", widget->isCutEnabled());
    set("editCopyAction", widget->isCopyEnabled());
    set("editPasteAction", widget->isPasteEnabled());
    set("Delete", widget->isDelEnabled());
    set("Select_All", widget->isSelectAllEnabled());
    set("Find", widget->isFindEnabled());
    set("Replace", widget->isReplaceEnabled());
    set("GoTo", widget->isGoToEnabled());
    if (findGroup) findGroup->setEnabled(widget->isFindEnabled() || widget->isReplaceEnabled() || widget->isGoToEnabled());
    set("Zoom_In", false);
    set("Zoom_Out", false);
    set("Reload", widget->isReloadEnabled());
    set("Reset", widget->isResetEnabled());
    m_zoomBox->setEnabled(false);
    set("filePrintAction", widget->isPrintEnabled());
  } else if (QDStudioWindow* w = activeStudioWindow()) {
    set("editUndoAction", w->isUndoAvailable());
    set("editRedoAction", w->isRedoAvailable());
    set("editCutAction", w->isCutAvailable());
    set("editCopyAction", w->isCopyAvailable());
    set("editPasteAction", w->isPasteAvailable());
    set("Delete", w->isDelAvailable());
    set("Select_All", w->isSelectAllAvailable());
    set("Find", w->isFindAvailable());
    set("Replace", w->isReplaceAvailable());
    set("GoTo", w->isGoToAvailable());
    if (findGroup) findGroup->setEnabled(w->isFindAvailable() || w->isReplaceAvailable() || w->isGoToAvailable());
    set("Zoom_In", w->isZoomAvailable());
    set("Zoom_Out", w->isZoomAvailable());
    m_zoomBox->setEnabled(w->isZoomAvailable());
    set("Reload", w->isReloadAvailable());
    set("Reset", w->isResetAvailable());
    set("Filter", w->isFilterAvailable());
    set("fileSaveAsAction", w->isSaveAsAvailable());
    set("fileSaveAction", w->isSaveAvailable());
    set("filePrintAction", w->isPrintAvailable());
  } else if (activeWindow()) {
    for (const char* n : {"editUndoAction", "editRedoAction", "editCutAction", "editCopyAction", "editPasteAction",
                          "Delete", "Select_All", "Find", "Replace", "GoTo", "Zoom_In", "Zoom_Out", "Reload", "Reset",
                          "filePrintAction"})
      set(n, false);
    if (findGroup) findGroup->setEnabled(false);
    m_zoomBox->setEnabled(false);
  }
}

// Commands the consoles do not take go to the studio widget or window.
#define DV_EDIT_COMMAND(slotName)                             \
  void QDStMainWindow::slotName() {                           \
    QWidget* t = target(false);                               \
    if (auto* w = qobject_cast<QDStudioWidget*>(t))           \
      w->slotName();                                          \
    else if (auto* sw = qobject_cast<QDStudioWindow*>(t))     \
      sw->slotName();                                         \
  }

DV_EDIT_COMMAND(undo)
DV_EDIT_COMMAND(redo)
DV_EDIT_COMMAND(cut)
DV_EDIT_COMMAND(paste)
DV_EDIT_COMMAND(del)
DV_EDIT_COMMAND(replace)
DV_EDIT_COMMAND(goTo)
#undef DV_EDIT_COMMAND

void QDStMainWindow::copy() {
  QWidget* t = target(true);
  if (auto* c = qobject_cast<QDStOutputWidget*>(t))
    c->copy();
  else if (auto* w = qobject_cast<QDStudioWidget*>(t))
    w->copy();
  else if (auto* sw = qobject_cast<QDStudioWindow*>(t))
    sw->copy();
}

void QDStMainWindow::selectAll() {
  QWidget* focus = focusWidget();
  QDStudioWidget* widget = nullptr;
  for (QWidget* w = focus; w && !widget; w = w->parentWidget()) widget = qobject_cast<QDStudioWidget*>(w);
  if (widget)
    widget->selectAll();
  else if (auto* c = qobject_cast<QDStOutputWidget*>(focus))
    c->selectAll();
  else if (QDStudioWindow* sw = activeStudioWindow())
    sw->selectAll();
}

void QDStMainWindow::find() { find(QString()); }
void QDStMainWindow::findByDialog() { find(QString()); }

void QDStMainWindow::find(const QString& key) {
  QWidget* t = target(true);
  if (auto* c = qobject_cast<QDStOutputWidget*>(t))
    c->find(key);
  else if (auto* w = qobject_cast<QDStudioWidget*>(t))
    w->find(key);
  else if (auto* sw = qobject_cast<QDStudioWindow*>(t))
    sw->find(key);
}

#define DV_VIEW_COMMAND(slotName, call)                     \
  void QDStMainWindow::slotName() {                         \
    if (QDStudioWindow* w = activeStudioWindow()) w->call(); \
  }
DV_VIEW_COMMAND(save, save)
DV_VIEW_COMMAND(saveAs, saveAs)
DV_VIEW_COMMAND(print, print)
DV_VIEW_COMMAND(reload, reload)
DV_VIEW_COMMAND(reset, reset)
DV_VIEW_COMMAND(zoomIn, zoomIn)
DV_VIEW_COMMAND(zoomOut, zoomOut)
DV_VIEW_COMMAND(filter, mnFilter)
#undef DV_VIEW_COMMAND

void QDStMainWindow::saveAll() {
  for (QWidget* w : windows())
    if (auto* sw = qobject_cast<QDStudioWindow*>(w); sw && sw->isSaveAvailable()) sw->save();
  showStatus(tr("All files saved"));
}

// ---------------------------------------------------------------- file and project commands

void QDStMainWindow::newTextDocument() {
  auto* window = new QDStTextWindow(m_workspace);
  window->setWindowTitle(tr("Untitled"));
  addWindow(window);
}

void QDStMainWindow::newProject() {
  if (m_studio) m_studio->newProject();
}
void QDStMainWindow::addNewProject() {
  if (ProjectInterface* p = m_studio ? m_studio->projectInterface() : nullptr) p->addNewProject();
}
void QDStMainWindow::addExistingProject() {
  if (ProjectInterface* p = m_studio ? m_studio->projectInterface() : nullptr) p->addExistingProject();
}
void QDStMainWindow::importProject() {
  if (ProjectInterface* p = m_studio ? m_studio->projectInterface() : nullptr) p->importProject();
}

void QDStMainWindow::loadFile() {
  QStringList filters = m_studio ? m_studio->fileFilters() : QStringList();
  filters = QDStPluginCenter::instance()->fileFilters() + filters;
  const QStringList files = QFileDialog::getOpenFileNames(this, tr("Open Files"), m_lastDirectory,
                                                          filters.join(QStringLiteral(";;")));
  if (files.isEmpty()) return;
  m_lastDirectory = QFileInfo(files.first()).absolutePath();
  if (m_studio) m_studio->open(files);
}

void QDStMainWindow::loadProject() {
  QStringList filters = QDStPluginCenter::instance()->fileFilters(QDStInterfaceId::project);
  if (filters.isEmpty()) filters.append(tr("Projects (*.kvp)"));
  const QString file = QFileDialog::getOpenFileName(this, tr("Open Project"), m_lastDirectory,
                                                    filters.join(QStringLiteral(";;")));
  if (file.isEmpty() || !m_studio) return;
  m_lastDirectory = QFileInfo(file).absolutePath();
  m_studio->openProject({file});
}

void QDStMainWindow::browse() {
  const QString dir = QFileDialog::getExistingDirectory(this, tr("Browse Reports"), m_lastDirectory);
  if (dir.isEmpty() || !m_studio) return;
  QStringList reports;
  for (const QFileInfo& f : QDir(dir).entryInfoList({QStringLiteral("*.xrd")}, QDir::Files)) reports.append(f.absoluteFilePath());
  m_studio->open(reports);
}

bool QDStMainWindow::close() {
  if (QMdiSubWindow* s = m_workspace->activeSubWindow()) {
    auto* sw = qobject_cast<QDStudioWindow*>(s->widget());
    if (sw && !sw->canClose()) return false;
    s->close();
    return true;
  }
  return false;
}

void QDStMainWindow::closeProject() {
  if (m_studio) m_studio->closeProject();
}
void QDStMainWindow::saveProject() {
  if (ProjectInterface* p = m_studio ? m_studio->projectInterface() : nullptr) p->save();
}
void QDStMainWindow::saveProjectAs() {
  if (ProjectInterface* p = m_studio ? m_studio->projectInterface() : nullptr) p->saveAs();
}

bool QDStMainWindow::runFeatureChoice(const QUuid& kind, const char* name, const QString& caption) {
  QDStPluginCenter* center = QDStPluginCenter::instance();
  QStringList features = center->featureList(kind);
  features.sort();
  QList<QDStChoice> choices;
  QList<QUnknownInterface*> obtained;
  for (const QString& f : features) {
    QUnknownInterface* iface = nullptr;
    center->queryInterface(f, kind, &iface);
    if (!iface) continue;
    obtained << iface;
    if (auto* run = dynamic_cast<QDStFeatureRunInterface*>(iface)) choices.append({run->title(f), f, run});
  }
  if (!choices.isEmpty() && (!m_studio || m_studio->interactive())) {
    QDStChoiceDialog dialog(this, name);
    dialog.setWindowTitle(caption);
    dialog.setChoices(choices);
    if (dialog.exec() == QDialog::Accepted && dialog.selection() && dialog.selection()->iface)
      dialog.selection()->iface->run(dialog.selection()->feature, center->studioInterface(), this);
  }
  for (QUnknownInterface* iface : obtained) iface->release();
  return !choices.isEmpty();
}

void QDStMainWindow::exportDoc() {
  if (runFeatureChoice(QDStInterfaceId::exporter, "export", tr("Export"))) return;
  // Without an export plug-in the active viewer exports its own document.
  if (QDStudioWindow* w = activeStudioWindow()) {
    w->exportDoc();
    return;
  }
  showStatus(tr("No export plug-in installed"), 4000);
}

void QDStMainWindow::importFiles() {
  if (!runFeatureChoice(QDStInterfaceId::import, "import", tr("Import")))
    showStatus(tr("No import plug-in installed"), 4000);
}

void QDStMainWindow::exit() {
  if (m_studio) m_studio->closeProject();
  ProjectInterface* p = m_studio ? m_studio->projectInterface() : nullptr;
  if ((p && p->isOpen()) || !closeAll()) return;
  QApplication::clipboard()->clear();
  m_outputDock->hide();
  if (m_studio) m_studio->savePref();
  QCoreApplication::exit(1);
}

bool QDStMainWindow::closeAll() {
  const QList<QWidget*> list = windows();
  for (QWidget* w : list)
    if (auto* sw = qobject_cast<QDStudioWindow*>(w); sw && !sw->canClose()) return false;
  disconnect(m_workspace, &QMdiArea::subWindowActivated, this, &QDStMainWindow::subWindowActivated);
  for (QMdiSubWindow* s : m_workspace->subWindowList())
    if (qobject_cast<QDStudioWindow*>(s->widget())) s->close();
  m_viewBar->setEnabled(false);
  m_browserBar->setBrowserEnabled(false);
  m_lastActive = nullptr;
  setOutlineWidget(nullptr);
  connect(m_workspace, &QMdiArea::subWindowActivated, this, &QDStMainWindow::subWindowActivated);
  return true;
}

void QDStMainWindow::closeEvent(QCloseEvent* event) {
  m_outputDock->hide();
  m_reportDock->hide();
  if (m_studio) {
    m_studio->savePref();
    m_studio->closeProject();
  }
  ProjectInterface* p = m_studio ? m_studio->projectInterface() : nullptr;
  if ((p && p->isOpen()) || !closeAll()) {
    event->ignore();
    return;
  }
  QMainWindow::closeEvent(event);
}

void QDStMainWindow::preferences() {
  auto* dialog = new QDStPreferencesDialog(this, "pref-diag");
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setModal(true);
  dialog->show();
}

void QDStMainWindow::toolBox() {
  if (QDStToolBoxDialog* box = QDStToolBoxDialog::instance()) {
    box->setModal(true);
    box->show();
  }
}

void QDStMainWindow::contents() {
  if (m_studio) m_studio->openLink(QStringLiteral("help://"), 0, true);
}

void QDStMainWindow::search() {
  if (m_studio) m_studio->openLink(QStringLiteral("help://#doc_tutorial"), 0, true);
}

void QDStMainWindow::referencesManual() {
  if (m_studio) m_studio->openLink(QStringLiteral("help://#doc_reference"), 0, true);
}

void QDStMainWindow::initializeWeb() {
  initializeWeb(QDInstall::helpDir(m_studio ? m_studio->programPath() : QString()));
}

void QDStMainWindow::initializeWeb(const QString& docDir) {
  // The links are optional: a missing file is noted in the Messages page
  // rather than in a box that every start would have to dismiss.
  if (!QFileInfo(docDir).isDir()) {
    messagesConsole()->error(tr("Impossible to find the directory doc in the install directory."));
    return;
  }
  const QString file = docDir + QLatin1Char('/') + QLatin1String("kolv_web.properties");
  if (!QFileInfo(file).isFile()) {
    messagesConsole()->error(tr("Impossible to find the file kolv_web.properties in the install directory."));
    return;
  }
  std::unique_ptr<QDRes> res(QDRes::read(file));
  if (!res || !res->search("url")) return;
  const std::pair<const char*, QString*> entries[] = {
      {"url.home", &m_homeUrl}, {"url.support", &m_supportUrl}, {"url.kolvane", &m_productUrl},
      {"url.targetpackage", &m_targetPackageUrl}};
  for (const auto& [path, url] : entries)
    if (QDRes* e = res->search(path); e && e->toResString()) *url = e->toResString()->value();
}

void QDStMainWindow::openWeb(const QString& url) {
  if (!url.isEmpty()) QDHelp::switchToDravoWeb(url);
}

void QDStMainWindow::homeweb() { openWeb(m_homeUrl); }
void QDStMainWindow::supportweb() { openWeb(m_supportUrl); }
void QDStMainWindow::kolvweb() { openWeb(m_productUrl); }
void QDStMainWindow::tpweb() { openWeb(m_targetPackageUrl); }

void QDStMainWindow::about() {
  auto* dialog = new QDStAboutDialog(this);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setModal(true);
  dialog->show();
}

void QDStMainWindow::launchEditor(const QString& name) {
  QDStToolBoxDialog* box = QDStToolBoxDialog::instance();
  QDStTool* tool = box ? box->find(name) : nullptr;
  if (!tool || !tool->actions() || !tool->editor() || tool->actions()->isEmpty()) return;
  QWidget* focus = focusWidget();
  bool studioWidget = false;
  for (QWidget* w = focus; w && !studioWidget; w = w->parentWidget()) studioWidget = qobject_cast<QDStudioWidget*>(w);
  if (studioWidget) {
    tool->run(tool->actions()->first().second);
  } else {
    const QStringList files = QFileDialog::getOpenFileNames(this, tr("Select Files to Edit"), m_lastDirectory,
                                                            tr("All files (*)"));
    if (files.isEmpty()) return;
    m_lastDirectory = QFileInfo(files.first()).absolutePath();
    tool->run(tool->actions()->first().second, &files);
  }
  if (tool->trace() && tool->outputPage()) m_messages->showTab(tool->outputPage());
}

void QDStMainWindow::openFromRecentFile(const QString& file) {
  if (m_studio) m_studio->open(file);
}

// ---------------------------------------------------------------- progress

void QDStMainWindow::beginProgress(int total, const QString& label, const QString& cancelText, int tag, bool cancellable) {
  if (m_progressActive) return;
  m_progressTimer.start(2000);
  m_progressTotal = total;
  m_progressLabel = label;
  m_progressCancelText = cancelText;
  m_progressTag = tag;
  m_progressCancellable = cancellable;
  m_progressCurrent = 0;
  m_progressPercent = 0;
  m_progressActive = true;
}

void QDStMainWindow::onProgressStartTimeout() {
  if (m_studio && m_studio->batchMode()) {
    delete m_progress;
    m_progress = nullptr;
    return;
  }
  m_progress = new QProgressDialog(m_progressLabel, m_progressCancelText, 0, m_progressTotal, this);
  m_progress->setWindowModality(Qt::NonModal);
  m_progress->setWindowTitle(QDStudio::productName());
  m_progress->setValue(m_progressCurrent);
  if (!m_progressCancellable) m_progress->setCancelButton(nullptr);
}

void QDStMainWindow::advanceProgress(int current) {
  m_progressCurrent = current;
  const int percent = m_progressTotal == 0 ? 100 : current * 100 / m_progressTotal;
  if (percent == m_progressPercent) return;
  m_progressPercent = percent;
  if (m_progress) m_progress->setValue(current);
  QCoreApplication::processEvents(QEventLoop::AllEvents, 250);
}

void QDStMainWindow::endProgress() {
  m_progressTimer.stop();
  m_progressActive = false;
  m_progressTag = 0;
  if (m_progress) {
    m_progress->cancel();
    delete m_progress;
    m_progress = nullptr;
  }
}

bool QDStMainWindow::progressCancelled() const { return m_progress && m_progress->wasCanceled(); }

// ---------------------------------------------------------------- plug-in menu and filter

void QDStMainWindow::setFilterActive(bool active) {
  action(QStringLiteral("Filter"))->setIcon(QIcon(GETPIX(active ? QStringLiteral("filter_on_xpm") : QStringLiteral("filter_xpm"))));
}

void QDStMainWindow::setPluginMenuEnabled(bool enabled) {
  m_pluginMenuEnabled = enabled;
  if (m_pluginMenu) m_pluginMenu->setEnabled(enabled);
}

int QDStMainWindow::insertPluginMenu(const QString& title, QMenu* menu) {
  if (!menu) return -1;
  if (m_pluginMenu) removePluginMenu(1);
  menu->setTitle(title);
  m_pluginMenu = menuBar()->insertMenu(m_menus.value(QStringLiteral("Tools"))->menuAction(), menu);
  m_pluginMenu->setEnabled(m_pluginMenuEnabled);
  return 1;
}

void QDStMainWindow::removePluginMenu(int id) {
  if (id != 1 || !m_pluginMenu) return;
  menuBar()->removeAction(m_pluginMenu);
  m_pluginMenu = nullptr;
}
