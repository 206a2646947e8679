// The memory-profiling main window: loading, reloading, resetting and
// paging its files, its menus and toolbar, find, print, HTML export,
// defect reports and the Java snapshot requests.
#include "qdsvi.h"

#include "qdprofview.h"

#include "profload.h"
#include "tcf.h"
#include "tdf.h"
#include "tdfmessages.h"

#include "project/qdstplugin.h"
#include "repdoc/ditem.h"
#include "toolkit/qdinstall.h"
#include "toolkit/qdoutput.h"
#include "toolkit/qdpixmap.h"
#include "toolkit/qdsplitsurvey.h"
#include "toolkit/ravelin.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QRegularExpression>
#include <QStatusBar>
#include <QToolButton>

namespace {

const QDProfStyleEntry kSviStyles[] = {
    {"sty_normal", "Normal Text", 0, 0, -1, -1},
    {"sty_title1", "Title 1", 4, 1, -1, -1},
    {"sty_title2", "Title 2", 2, 1, -1, -1},
    {"sty_title3", "Title 3", 1, 1, -1, -1},
    {"sty_graphic", "Chart", 0, 1, -1, -1},
    {"sty_warn", "Warning", 0, 1, -1, -1},
    {"sty_curve1", "Allocated", 0, 0, -1, 0x9999FF},
    {"sty_curve2", "Unfreed", 0, 0, -1, 0xCC0000},
    {"sty_curve3", "Maximum", 0, 0, -1, 0xFFFFCC},
    {"sty_code_link", "Source Link", 0, 4, 0x0000FF, -1},
    {"sty_snap_title", "Snapshot array", 0, 4, -1, 0x9999FF},
    {"sty_method_data", "Snapshot Method data", 0, 4, -1, 0xCCFFCC},
    {"sty_object_data", "Snapshot Object data", 0, 4, -1, 0xCCFFCC},
    {"sty_diff_method_data", "Diff Snapshot Method data", 0, 4, -1, 0xCCFFCC},
    {"sty_diff_object_data", "Diff Snapshot Object data", 0, 4, -1, 0xCCFFCC},
    {"sty_diff_user_method_data", "Diff User Snapshot Method data", 0, 4, -1, 0xCCFFCC},
    {"sty_diff_user_object_data", "Diff User Snapshot Object data", 0, 4, -1, 0xCCFFCC},
};

const QDProfPrefIdentity kSviPrefIdentity{"svi_viewer",
                                  "QDSVIPref",
                                  "Memory Profiling Viewer",
                                  "SVI Plugin Preference Fist Item Title",
                                  "Styles",
                                  "SVI Plugin Preference Second Item Title",
                                  "pref-scourellt",
                                  "QDSVIPrefGeneral",
                                  "QDSVIPrefStyles",
                                  kSviStyles,
                                  int(std::size(kSviStyles))};

// Every event kind the errors menu offers: bits 0 to 10 and 12 (core dumps).
constexpr uint16_t kAllEvents = 0x07FF | (1u << 12);

const struct {
  int id;
  const char* text;
} kEventItems[] = {{0, "FFM (Freeing Freed Memory)"},
                   {1, "FIM (Freeing Invalid Memory)"},
                   {2, "FUM (Freeing Unallocated Memory)"},
                   {3, "MAF (Memory Allocation Failed)"},
                   {4, "ABWL (Late Detect Array Bounds Write)"},
                   {5, "FMWL (Late Detect Free Memory Write)"},
                   {6, "MIU (Memory In Use)"},
                   {7, "MLK (Memory Leak)"},
                   {8, "MPK (Potential Memory Leak)"},
                   {9, "FIU (File In Use)"},
                   {10, "SIG (Signal Handled)"},
                   {12, "COR (Core Dumped)"}};

const struct {
  int id;
  const char* text;
} kJavaItems[] = {{8, "Diff with Previous Snapshot"},
                  {0, "Hide/Show Methods"},
                  {1, "Hide/Show Referenced Objects"},
                  {2, "Hide/Show Current Allocated Object"},
                  {3, "Hide/Show Current Total Bytes"},
                  {4, "Hide/Show Current Local + D Objects"},
                  {5, "Hide/Show Current Total + D Bytes"}};

qint64 sizeOf(const QString& file) {
  QFileInfo info(file);
  return info.exists() ? info.size() : 0;
}

// The settings group of the viewer among the studio's settings.
QDRes* findGroup(QDRes* settings, const char* tag) {
  for (QDRes* r = settings; r; r = r->next()) {
    if (r->isTag(tag)) return r;
    if (QDResGroup* g = r->toResGroup(); g && g->child())
      if (QDRes* found = g->child()->search(tag)) return found;
  }
  return nullptr;
}

void classify(const QStringList& files, QStringList& stat, QStringList& dyn, QStringList& raw, QStringList& other) {
  for (const QString& f : files) {
    const QString l = f.toLower();
    if (l.endsWith(QLatin1String(".tsf")) || l.endsWith(QLatin1String(".txf"))) stat << f;
    else if (l.endsWith(QLatin1String(".tmf"))) dyn << f;
    else if (l.endsWith(QLatin1String(".jpt"))) raw << f;
    else other << f;
  }
}

}  // namespace

QDSVIShared& QDSVIShared::instance() {
  static QDSVIShared shared;
  return shared;
}

// ---------------------------------------------------------------- toolbar

QDSVIToolBar::QDSVIToolBar(QMainWindow* parent)
    : QToolBar(QCoreApplication::translate("QDSVIToolBar", "Memory Profile Toolbar"), parent) {
  setObjectName(QStringLiteral("svi-toolbar"));
  m_dump = new QToolButton(this);
  m_dump->setObjectName(QStringLiteral("svi-dump"));
  m_dump->setIcon(GETPIX(QStringLiteral("snapshot_xpm")));
  m_dump->setText(QCoreApplication::translate("QDSVIToolBar", "Dump a Memory Profiling Snapshot"));
  m_dump->setToolTip(QCoreApplication::translate("QDSVIToolBar", "Dump a snapshot."));
  m_dump->setWhatsThis(QCoreApplication::translate("QDSVIToolBar", "Click this button to dump a Memory Profiling Snapshot."));
  m_dump->setEnabled(false);
  addWidget(m_dump);
  connect(m_dump, &QToolButton::clicked, this, &QDSVIToolBar::sldumpClicked);
  if (parent) parent->addToolBar(Qt::TopToolBarArea, this);
}

// ---------------------------------------------------------------- initialisation

bool QDSVI::initialize(QDRes* settings, StudioInterface* studio) {
  QDSVIShared& s = QDSVIShared::instance();
  if (s.initialized) return true;
  qWarning("QDSVI::initialize iface = %p", static_cast<void*>(studio));
  std::unique_ptr<TCFList> configurations(loadTCFFile(profTraceConfigurationFile(studio)));
  if (!configurations) {
    // The studio keeps running: the viewer only offers no window.
    const QString text = tr("Cannot open configuration file (\"tracer.tcf\").");
    QWidget* main = studio ? studio->mainWindow() : nullptr;
    if (main && s.interactive)
      QMessageBox::critical(main, tr("Memory Profile"), text);
    else
      qWarning("%s", qPrintable(text));
    return false;
  }
  s.configurations = std::move(configurations);
  s.studio = studio;
  s.pref = std::make_unique<QDSVIPref>(kSviPrefIdentity, studio && studio->mainWindow());
  if (studio) studio->addResourceProducer(s.pref.get());
  if (QDRes* group = findGroup(settings, "svi_viewer")) s.pref->fromResources(group);
  s.console = studio ? studio->messagesOutputWidget() : nullptr;
  setTraceMessageHandler(&QDSVI::displayError);
  if (auto* main = studio ? qobject_cast<QMainWindow*>(studio->mainWindow()) : nullptr) {
    s.toolbar = new QDSVIToolBar(main);
    s.boundToolbar = s.toolbar;
  }
  s.initialized = true;
  return true;
}

void QDSVI::showMessage(const QString& text) {
  QDSVIShared& s = QDSVIShared::instance();
  if (!s.console) return;
  s.console->append(text);
  if (s.studio) s.studio->showOutputPage(s.console);
}

void QDSVI::displayError(int kind, const QString& message, const QString& file, int line, int column) {
  const QString word = kind == 1 ? tr("error:") : kind == 0 ? tr("warning:") : QString();
  showMessage(profMessageLine(word, message, file, line, column));
}

// ---------------------------------------------------------------- construction

QDSVI::QDSVI(QWidget* parent, const char* name, Qt::WindowFlags flags, const QStringList& staticFiles,
             const QStringList& resultFiles)
    : QDStViewerWindow(parent, name, flags) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(tr("Memory Profile"));
  setWindowIcon(GETPIX(QStringLiteral("svi_icon_xpm")));
  m_database = std::make_unique<TDF>(shared().configurations.get());
  connect(this, &QDStViewerWindow::reloadFile, this, qOverload<const QString&>(&QDSVI::reload));
  setUpWidgets();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  QStringList s = staticFiles, r = resultFiles;
  setFiles(&s, &r, 0);
  QApplication::restoreOverrideCursor();
}

QDSVI::QDSVI(QWidget* parent, const char* name, Qt::WindowFlags flags, int port, const QStringList& otherFiles,
             const QString& rawFile, const QString& staticFile, const QString& resultFile, bool splitterFlag)
    : QDStViewerWindow(parent, name, flags) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(tr("Memory Profile"));
  setWindowIcon(GETPIX(QStringLiteral("svi_icon_xpm")));
  m_database = std::make_unique<TDF>(shared().configurations.get());
  m_search.setCaseSensitivity(Qt::CaseInsensitive);
  m_live = true;
  stopSurvey();
  makeLink(port);
  if (!rawFile.isEmpty() && !staticFile.isEmpty() && !resultFile.isEmpty())
    makeSplitter(otherFiles, rawFile, resultFile, staticFile, splitterFlag);
  m_hasJavaData = true;
  setUpWidgets();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  addFiles(staticFile, resultFile, 0);
  stopSurvey();
  QApplication::restoreOverrideCursor();
}

QDSVI::~QDSVI() {
  delete m_splitter;
  delete m_link;
  m_browser->clearDocs();
  delete m_tree;
  m_units.clear();
}

void QDSVI::setUpWidgets() {
  m_tree = new QDSVITestTree(nullptr, "svi-tests");
  connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) { diffSnap(item); });
  connect(m_tree, &QDSVITestTree::testToggled, this, &QDSVI::testStateChanged);
  connect(m_tree, &QTreeWidget::itemSelectionChanged, this, &QDSVI::treeSelected);
  connect(m_tree, &QDSVITestTree::contextMenuRequested, this, &QDSVI::showPopupMenu);
  m_browser = new QDSVIBrowser(shared().pref.get(), studio(), this, "svi-browser");
  setCentralWidget(m_browser);
  if (shared().pref) {
    m_browser->setBackgroundColor(shared().pref->background());
    connect(shared().pref.get(), &QDProfPref::updated, this, &QDSVI::prefModified);
  }
  connect(m_browser, &DRepdocView::highlighted, this, &QDSVI::showStatusMessage);
  connect(m_browser, &QDSVIBrowser::pageLinkClicked, this, &QDSVI::changePage);
  if (studio() && !studio()->mainWindow()) {
    m_ownToolbar = new QDSVIToolBar(this);
    m_ownToolbar->show();
  }
}

QWidget* QDSVI::contentOutlineWidget() const { return m_tree; }

void QDSVI::makeLink(int port) {
  m_link = new QDSTJavaPServerInterface(port, shared().console, nullptr);
  connect(m_link, &QDSTJavaPServerInterface::newConnect, this, &QDSVI::rebuildInterfaces);
  connect(m_link, &QDSTJavaPServerInterface::endConnect, this, &QDSVI::rebuildInterfaces);
}

void QDSVI::makeSplitter(const QStringList& others, const QString& raw, const QString& result, const QString& stat,
                         bool flag) {
  m_splitter = new QDSTSplitJavaPSurvey(others, raw, result, stat, true, flag, true);
  connect(m_splitter, &QDSTSplitJavaPSurvey::JAVA_Split_off_with_Snapshot, this, &QDSVI::could_reload_snapshot);
  connect(m_splitter, &QDSTSplitJavaPSurvey::JAVA_Split_end, this, &QDSVI::split_end_session);
}

// ---------------------------------------------------------------- files

void QDSVI::setFiles(QStringList* files, QStringList* second, ViewerMode mode) {
  m_staticFiles.clear();
  m_resultFiles.clear();
  if (!files) return;
  if (second) {
    m_staticFiles = *files;
    m_resultFiles = *second;
    QDStViewerWindow::setFiles(&m_staticFiles, &m_resultFiles, mode);
    reload();
    m_live = false;
    startSurvey();
    return;
  }
  QStringList stat, dyn, raw, other;
  classify(*files, stat, dyn, raw, other);
  if (raw.isEmpty()) {
    m_staticFiles = stat;
    m_resultFiles = dyn;
    QDStViewerWindow::setFiles(&m_staticFiles, &m_resultFiles, mode);
    reload();
    m_live = false;
    startSurvey();
    return;
  }
  if (stat.isEmpty() || dyn.isEmpty()) return;
  delete m_splitter;
  m_splitter = nullptr;
  m_live = true;
  stopSurvey();
  makeSplitter(other, raw.first(), dyn.first(), stat.first(), true);
  m_hasNativeData = false;
  m_hasJavaData = true;
  addFiles(stat.first(), dyn.first(), 0);
  stopSurvey();
}

void QDSVI::addFiles(const QString& staticFile, const QString& resultFile, ViewerMode mode) {
  if (!staticFile.isEmpty()) m_staticFiles << staticFile;
  if (!resultFile.isEmpty()) m_resultFiles << resultFile;
  QStringList s = m_staticFiles, r = m_resultFiles;
  QDStViewerWindow::setFiles(&s, &r, mode);
  if (m_live) stopSurvey();
  reload();
}

void QDSVI::setMode(ViewerMode mode) {
  QDStViewerWindow::setMode(mode);
  if (mode == 2 || mode == 3) {
    m_live = true;
    stopSurvey();
    if (m_splitter) m_splitter->work_with_other_instr(mode == 3);
  } else if (mode == 0) {
    m_live = false;
    startSurvey();
    delete m_splitter;
    m_splitter = nullptr;
    delete m_link;
    m_link = nullptr;
  }
}

void QDSVI::setChannel(int port) {
  QDStViewerWindow::setChannel(port);
  delete m_link;
  m_link = nullptr;
  makeLink(port);
}

// ---------------------------------------------------------------- loading

void QDSVI::reload() {
  m_reloadingNow = true;
  loadFiles();
  m_reloadingNow = false;
}

void QDSVI::loadFiles() {
  if (m_splitter) m_splitter->stop();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  StudioInterface* st = studio();
  qint64 total = 0;
  for (const QString& f : m_staticFiles + m_resultFiles) total += sizeOf(f);
  if (st) {
    st->beginProgress(int(qMin<qint64>(total, INT_MAX)), tr("Loading Memory Profile:"), tr("&Stop Loading"), 0, true);
    st->advanceProgress(0);
  }
  // The tree and the report point into the model: both let go of it first.
  m_tree->clear();
  m_browser->clearDocs();
  m_database->clear(false);
  m_units.clear();
  m_currentSnapItem = m_previousSnapItem = nullptr;
  qint64 done = 0;
  bool cancelled = false;
  for (const QString& f : m_staticFiles) {
    if (!m_database->load(f) && !m_splitter)
      showMessage(tr("Error: file \"%1\" contains no TDF definition block.\n").arg(f));
    done += sizeOf(f);
    if (st && st->progressCancelled()) {
      cancelled = true;
      break;
    }
    if (st) st->advanceProgress(int(qMin<qint64>(done, INT_MAX)));
  }
  TMF::resetShared();
  for (const QString& f : m_resultFiles) {
    if (cancelled || (st && st->progressCancelled())) break;
    loadTmfFile(f, done);
    done += sizeOf(f);
  }
  refreshTree();
  buildPages();
  if (st) st->endProgress();
  QApplication::restoreOverrideCursor();
  if (m_splitter) m_splitter->restart();
}

TMF* QDSVI::loadTmfFile(const QString& path, qint64 start) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    if (!m_splitter && !m_resetting) showMessage(tr("Error: can't open tmf file \"%1\"\n").arg(path));
    return nullptr;
  }
  StudioInterface* st = studio();
  TMF* first = nullptr;
  TMF* unit = nullptr;
  uint32_t lines = 0;
  bool cancelled = false;
  while (!file.atEnd()) {
    // Whole lines, whatever their length.
    const QByteArray line = file.readLine();
    if (line.startsWith("PU")) {
      if (unit) unit->finish(false);
      m_units.push_back(std::make_unique<TMF>(&m_database->definitionBlocks()));
      unit = m_units.back().get();
      unit->setSource(path, lines, &file);
      if (!first) first = unit;
    }
    ++lines;
    if (unit) unit->parseLine(line, false);
    if (st) {
      if (st->progressCancelled()) {
        cancelled = true;
        break;
      }
      st->advanceProgress(int(qMin<qint64>(file.pos() + start, INT_MAX)));
    }
  }
  if (unit) {
    unit->finish(cancelled);
    if (!unit->isJava()) {
      m_hasNativeData = true;
      if (m_errors) m_errors->menuAction()->setEnabled(true);
    } else {
      m_hasJavaData = true;
    }
  }
  for (auto& u : m_units) u->forgetFile();
  return first;
}

void QDSVI::reset() {
  if (m_resetting) return;
  m_resetting = true;
  if (!m_live) stopSurvey();
  if (m_splitter) m_splitter->stop();
  if (ask(tr("Memory Profile"), tr("Are you sure you want to reset the memory profiling traces?"), true)) {
    for (const QString& f : m_resultFiles)
      if (QFileInfo::exists(f)) QFile::remove(f);
    reload();
  }
  if (m_splitter) m_splitter->restart();
  if (!m_live) startSurvey();
  m_resetting = false;
}

bool QDSVI::ask(const QString& title, const QString& question, bool warning) {
  QDSVIShared& s = shared();
  if (!s.interactive) return s.answer ? s.answer(question) : true;
  if (warning)
    return QMessageBox::warning(this, title, question, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
  QMessageBox box(QMessageBox::NoIcon, title, question, QMessageBox::Yes | QMessageBox::No, this);
  box.setDefaultButton(QMessageBox::Yes);
  box.setEscapeButton(QMessageBox::No);
  return box.exec() != QMessageBox::No;
}

void QDSVI::refreshTree() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The snapshot items go with the tree.
  m_currentSnapItem = m_previousSnapItem = nullptr;
  m_tree->build(m_units, m_eventMask);
  QApplication::restoreOverrideCursor();
}

void QDSVI::buildPages() {
  m_browser->buildDocument(&m_units, rootName(), m_eventMask, m_javaMask);
}

void QDSVI::refreshPages() { m_browser->rebuildDocument(m_eventMask, m_javaMask); }

// ---------------------------------------------------------------- pages

void QDSVI::changePage(const QString& link) {
  loadPage(link);
  refreshTree();
  buildPages();
}

void QDSVI::loadPage(const QString& link) {
  static const QRegularExpression pattern(QStringLiteral("0x([0-9A-Fa-f]+):([0-9]+)$"));
  const auto m = pattern.match(link);
  if (!m.hasMatch()) return;
  bool okHandle = false, okPage = false;
  const uint32_t handle = m.captured(1).toUInt(&okHandle, 16);
  const uint32_t page = m.captured(2).toUInt(&okPage, 10);
  if (!okHandle || !okPage) return;
  TMFTest* test = nullptr;
  for (auto& u : m_units)
    for (auto& t : u->tests())
      if (sviHandle(t.get()) == handle) test = t.get();
  if (!test || !test->owner() || test->isJava()) return;
  const uint32_t total = test->eventsHandedOver();
  if (page >= (total + TMF_PAGE_SIZE - 1) / TMF_PAGE_SIZE) return;
  TMF* owner = test->owner();
  StudioInterface* st = studio();
  if (st) {
    st->beginProgress(int(total), tr("Loading a Memory Profile page:"), tr("&Stop Loading"), 0, true);
    st->advanceProgress(0);
  }
  QFile file(owner->fileName());
  if (!file.open(QIODevice::ReadOnly)) {
    showMessage(tr("Error: can't open tmf file \"%1\"\n").arg(owner->fileName()));
    if (st) st->endProgress();
    return;
  }
  // The tree and the report still point to the page's events.
  m_tree->clear();
  m_browser->clearDocs();
  file.seek(test->filePosition);
  owner->prepareReload(test);
  test->setPageShown(page);
  bool cancelled = false;
  while (!file.atEnd() && owner->currentTest() == test) {
    owner->parseLine(file.readLine(), true);
    if (st) {
      if (st->progressCancelled()) {
        cancelled = true;
        break;
      }
      st->advanceProgress(int(test->eventsHandedOver()));
    }
  }
  owner->finish(cancelled);
  file.close();
  if (st) st->endProgress();
}

QDSVITreeItem* QDSVI::selectedItem() const {
  QTreeWidgetItem* item = m_popupItem ? m_popupItem : m_tree->currentItem();
  if (!item || item == m_tree->root()) return nullptr;
  return static_cast<QDSVITreeItem*>(item);
}

void QDSVI::displayPage() {
  QDSVITreeItem* item = selectedItem();
  if (!studio() || !item || item->type() != SviPageItem || !item->test) return;
  const uint32_t page = item->test->pageShown() + (item->previousPage ? -1 : 1);
  changePage(QStringLiteral("0x%1:%2").arg(sviHandle(item->test), 0, 16).arg(page));
}

void QDSVI::displayBoundPage() {
  QDSVITreeItem* item = selectedItem();
  if (!studio() || !item || item->type() != SviPageItem || !item->test) return;
  const uint32_t total = item->test->eventsHandedOver();
  const uint32_t page = item->previousPage ? 0 : (total + TMF_PAGE_SIZE - 1) / TMF_PAGE_SIZE - 1;
  changePage(QStringLiteral("0x%1:%2").arg(sviHandle(item->test), 0, 16).arg(page));
}

// ---------------------------------------------------------------- masks

// The check marks of both submenus always show the masks.
void QDSVI::syncChecks() {
  if (m_errors)
    for (QAction* a : m_errors->actions()) a->setChecked(m_eventMask & (1u << a->data().toInt()));
  if (m_javaMenu)
    for (QAction* a : m_javaMenu->actions()) a->setChecked(m_javaMask & (1u << a->data().toInt()));
}

void QDSVI::switchEvent(int id) {
  if (id < 0 || id > 15) return;
  m_eventMask ^= uint16_t(1u << id);
  syncChecks();
  refreshTree();
  refreshPages();
}

void QDSVI::switchJavaEvent(int id) {
  if (id < 0 || id > 15) return;
  m_javaMask ^= uint16_t(1u << id);
  syncChecks();
  refreshTree();
  refreshPages();
}

void QDSVI::turnOnAllEvents() {
  m_eventMask = kAllEvents;
  syncChecks();
  refreshTree();
  refreshPages();
}

// ---------------------------------------------------------------- menus

void QDSVI::buildMenus() {
  StudioInterface* st = studio();
  if (!st) return;
  if (!m_menu) {
    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("svi-menu"));
    if (!st->mainWindow()) {
      m_menu->setTitle(tr("&Commands"));
      menuBar()->addMenu(m_menu);
    }
  }
  if (st->mainWindow()) {
    m_menu->setTitle(tr("&Memory Profile"));
    m_menuId = st->insertPluginMenu(tr("&Memory Profile"), m_menu);
  }
  m_menu->clear();
  delete m_errors;
  delete m_javaMenu;
  // The check marks always show the masks.
  m_errors = new QMenu(tr("&Errors and Warnings"), m_menu);
  for (const auto& e : kEventItems) {
    QAction* a = m_errors->addAction(QString::fromLatin1(e.text), this, [this, id = e.id] { switchEvent(id); });
    a->setCheckable(true);
    a->setChecked(m_eventMask & (1u << e.id));
    a->setData(e.id);
  }
  m_menu->addMenu(m_errors)->setEnabled(m_hasNativeData);
  m_menu->addSeparator();
  if (m_hasJavaData) {
    m_javaMenu = new QMenu(tr("&Hide/Show data"), m_menu);
    for (const auto& j : kJavaItems) {
      QAction* a = m_javaMenu->addAction(QString::fromLatin1(j.text), this, [this, id = j.id] { switchJavaEvent(id); });
      a->setCheckable(true);
      a->setChecked(m_javaMask & (1u << j.id));
      a->setData(j.id);
    }
    m_menu->addMenu(m_javaMenu);
    m_menu->addSeparator();
  }
  if (m_link && m_link->isConnected()) {
    QAction* a = m_menu->addAction(GETPIX(QStringLiteral("snapshot_xpm")), tr("Dump a Snapshot"), this, &QDSVI::dumpRequired);
    a->setData(777);
    m_menu->addSeparator();
  } else {
    m_menu->addAction(GETPIX(QStringLiteral("reload_xpm")), tr("Reload"), this, qOverload<>(&QDSVI::reload))->setData(13);
    m_menu->addAction(GETPIX(QStringLiteral("reset_xpm")), tr("Reset"), this, &QDSVI::reset)->setData(14);
  }
  m_menu->addSeparator();
  m_menu->addAction(tr("Generate HTML"), this, &QDSVI::exportDoc);
}

void QDSVI::connectToolbar(bool on) {
  QDSVIToolBar* bar = shared().boundToolbar;
  if (!bar) return;
  if (on) {
    connect(bar, &QDSVIToolBar::SVITOOLdumpClicked, this, &QDSVI::dumpRequired, Qt::UniqueConnection);
    bar->dumpButton()->setEnabled(m_link && m_link->isConnected());
  } else {
    disconnect(bar, &QDSVIToolBar::SVITOOLdumpClicked, this, &QDSVI::dumpRequired);
    bar->dumpButton()->setEnabled(m_link != nullptr);
  }
}

void QDSVI::rebuildInterfaces() {
  if (!isActivated()) return;
  connectToolbar(false);
  connectToolbar(true);
  if (studio() && m_menuId != -1) studio()->removePluginMenu(m_menuId);
  if (m_menu) m_menu->clear();
  buildMenus();
}

void QDSVI::activated() {
  if (isActivated()) return;
  QDStViewerWindow::activated();
  if (studio() && !studio()->mainWindow()) shared().boundToolbar = m_ownToolbar;
  connectToolbar(true);
  buildMenus();
  emit stateChanged();
  m_browser->setFocus();
}

void QDSVI::desactivated() {
  if (!isActivated()) return;
  QDStViewerWindow::desactivated();
  connectToolbar(false);
  if (StudioInterface* st = studio()) {
    if (!st->mainWindow()) shared().boundToolbar = nullptr;
    if (m_menuId != -1) {
      st->removePluginMenu(m_menuId);
      if (m_menu) m_menu->clear();
    }
  }
}

void QDSVI::closeEvent(QCloseEvent* event) {
  if (isActivated()) {
    if (studio() && m_menuId != -1) studio()->removePluginMenu(m_menuId);
    m_menuId = -1;
    if (m_menu) m_menu->clear();
  }
  QDStViewerWindow::closeEvent(event);
}

// ---------------------------------------------------------------- tree

void QDSVI::treeSelected() {
  QTreeWidgetItem* item = m_tree->currentItem();
  if (!item) return;
  if (item == m_tree->root()) {
    m_browser->moveTo(QCoreApplication::translate("QDSVIBrowser", "Title"), QString(), QString());
    return;
  }
  auto* i = static_cast<QDSVITreeItem*>(item);
  switch (i->type()) {
    case SviSnapshotItem:
      if (i->snapshot) {
        m_previousSnapItem = m_currentSnapItem;
        m_currentSnapItem = i;
        testSnapStateChanged(i->snapshot);
      }
      break;
    case SviTestItem: m_browser->moveTo(QString::number(int32_t(sviHandle(i->test))), QString(), QString()); break;
    case SviLeakItem: m_browser->moveTo(QString::number(int32_t(sviHandle(i->test) + 1)), QString(), QString()); break;
    case SviEventItem: m_browser->moveTo(QString::number(int32_t(sviHandle(i->event))), QString(), QString()); break;
    default: break;
  }
  if (shared().pref && shared().pref->autoRaise()) m_browser->setFocus();
}

void QDSVI::testStateChanged(TMFTest* test) {
  if (!test) return;
  refreshPages();
  m_browser->moveTo(QString::number(int32_t(sviHandle(test))), QString(), QString());
}

void QDSVI::testSnapStateChanged(TMFSnapshot* snapshot) {
  if (!snapshot) return;
  m_browser->clearComparisonMarks();
  snapshot->compareMark = true;
  m_browser->previousSnapshot = m_browser->currentSnapshot;
  m_browser->currentSnapshot = snapshot;
  m_browser->moveTo(QString::number(int32_t(sviHandle(snapshot))), QString(), QString());
}

void QDSVI::diffSnap(QTreeWidgetItem* item) {
  if (!item || item->type() != SviSnapshotItem) return;
  auto* i = static_cast<QDSVITreeItem*>(item);
  TMFSnapshot* previous = m_browser->previousSnapshot;
  testSnapStateChanged(previous);
  if (i->snapshot) {
    const bool set = m_browser->userReference != i->snapshot;
    m_browser->userReference = set ? i->snapshot : nullptr;
    refreshPages();
    testSnapStateChanged(previous);
    if (set && m_previousSnapItem) m_tree->setCurrentItem(m_previousSnapItem);
  }
  if (shared().pref && shared().pref->autoRaise()) m_browser->setFocus();
}

void QDSVI::diffSnapReport() {
  QDSVITreeItem* item = selectedItem();
  if (studio() && item && item->type() == SviSnapshotItem) diffSnap(item);
}

void QDSVI::showPopupMenu(QTreeWidgetItem* item, const QPoint& position, int) {
  if (!item || !shared().interactive) return;
  StudioInterface* st = studio();
  QMenu popup(this);
  QList<QAction*> actions;
  m_popupItem = item;
  switch (item->type()) {
    case SviSnapshotItem: actions << popup.addAction(tr("&Diff Report"), this, &QDSVI::diffSnapReport); break;
    case SviPageItem:
      actions << popup.addAction(tr("Display this &page"), this, &QDSVI::displayPage);
      actions << popup.addAction(static_cast<QDSVITreeItem*>(item)->previousPage ? tr("Go to &first page")
                                                                                  : tr("Go to &last page"),
                                 this, &QDSVI::displayBoundPage);
      break;
    case SviFilteredItem: actions << popup.addAction(tr("Show &all"), this, &QDSVI::turnOnAllEvents); break;
    default: {
      QAction* a = popup.addAction(tr("&Submit Ravelin Defect Report"), this, &QDSVI::submitRavelin);
      a->setEnabled(st && st->ravelinInterface() && (item->type() == SviEventItem || item->type() == SviLeakItem));
      break;
    }
  }
  if (!st)
    for (QAction* a : actions) a->setEnabled(false);
  popup.exec(position);
  m_popupItem = nullptr;
}

// ---------------------------------------------------------------- commands

void QDSVI::prefModified() {
  if (shared().pref) m_browser->setBackgroundColor(shared().pref->background());
  refreshPages();
}

void QDSVI::showStatusMessage(const QString& text) {
  static const QRegularExpression sortLink(QStringLiteral("^sort:(\\d):(\\d+)$"));
  if (sortLink.match(text).hasMatch()) return;
  auto* main = studio() ? qobject_cast<QMainWindow*>(studio()->mainWindow()) : nullptr;
  if (main) main->statusBar()->showMessage(text, 4000);
}

void QDSVI::find(const QString& key) {
  QDSVIShared& s = shared();
  delete s.findDialog;
  if (!key.isNull()) {
    m_search.setPattern(key);
    findDialogSearch(m_search);
    return;
  }
  QWidget* main = studio() ? studio()->mainWindow() : nullptr;
  if (!main || !s.interactive) return;
  auto* dialog = new QDViewerFindDialog(main, "svi-find-dlg", true);
  s.findDialog = dialog;
  connect(dialog, qOverload<const QRegExp&>(&QDViewerFindDialog::search), this, &QDSVI::findDialogSearch);
  dialog->setRegExp(m_search);
  dialog->exec();
  if (s.findDialog) m_search = dialog->regExp();
}

void QDSVI::findDialogSearch(const QRegExp& expression) { m_browser->search(profSearchExpression(expression)); }

void QDSVI::print() { m_browser->print(); }

void QDSVI::copy() { m_browser->copy(); }

void QDSVI::exportDoc() {
  if (studio()) profExportDialog(m_browser->getCurrentDoc(), studio(), this);
}

void QDSVI::exportHTML(const QString& directory, const QString&, QDIProgressMonitor* progress, QDILogMonitor* log) {
  profExportHtml(m_browser->getCurrentDoc(), studio(), directory, progress, log);
}

void QDSVI::submitRavelin() {
  StudioInterface* st = studio();
  QDSVITreeItem* item = selectedItem();
  if (!st || !item || (item->type() != SviEventItem && item->type() != SviLeakItem)) return;
  QDStOutputWidget* console = shared().console;
  if (console) st->showOutputPage(console);
  auto say = [console](const QString& text) {
    if (console) console->append(text);
  };
  RavelinInterface* tracker = st->ravelinInterface();
  if (!tracker) {
    say(tr("Submit Defect Report Failed ...\n"));
    return;
  }
  say(tr("Submit Defect Report ...\n"));
  const QString crlf = QStringLiteral("\r\n");
  const QString node = getNode().name;
  QString headline = st->productName();
  QString description;
  if (!node.isEmpty()) {
    headline += node + QStringLiteral(" : ");
    description += tr("Test:       %1\n").arg(node);
  }
  headline += item->text(0);
  description += tr("Report files:  ") + crlf;
  for (const QString& f : m_staticFiles + m_resultFiles) description += f + crlf;
  description += tr("Defect:  ") + crlf + item->text(0);
  auto stopped = [&] {
    say(tracker->getErrorMessage());
    say(QStringLiteral(" ") + tr("Stopped.\n"));
  };
  if (tracker->activatedCmdLine()) say(tracker->getCmdLine() + QStringLiteral("\n"));
  if (tracker->createForm() != 1) return stopped();
  if (tracker->setHeadLine(headline) != 1) return stopped();
  if (tracker->setDescription(description) != 1) return stopped();
  if (tracker->activatedCmdLine()) say(tracker->getCmdLine() + QStringLiteral("\n"));
  if (tracker->showRavelinDefectWindow(0) != 1) return stopped();
}

// ---------------------------------------------------------------- Java snapshots

void QDSVI::dumpRequired() {
  if (m_link && !m_reloadingNow) m_link->dump();
}

void QDSVI::could_reload_snapshot() {
  if (isActivated() && m_splitter) m_splitter->stop();
  if (!m_asking) {
    m_asking = true;
    const bool yes = ask(tr("New Snapshot"), tr("Do you want to reload?"), false);
    m_asking = false;
    if (yes && !m_reloadingNow) reload();
  }
  if (m_splitter) m_splitter->restart();
}

void QDSVI::split_end_session() {
  if (m_splitter) m_splitter->stop();
  delete m_link;
  m_link = nullptr;
  rebuildInterfaces();
}

QDSVI* sviCreate(const QStringList& files, QWidget* parent, const char* name) {
  if (!QDSVIShared::instance().initialized) {
    QDSVI::showMessage(QCoreApplication::translate("QDSVI", "Cannot open configuration file (\"tracer.tcf\")."));
    return nullptr;
  }
  QStringList stat, dyn, raw, other;
  classify(files, stat, dyn, raw, other);
  if (raw.isEmpty()) return new QDSVI(parent, name, {}, stat, dyn);
  const bool both = !stat.isEmpty() && !dyn.isEmpty();
  return new QDSVI(parent, name, {}, 0, other, raw.first(), both ? stat.first() : QStringLiteral("dvl_db.tsf"),
                   both ? dyn.first() : QStringLiteral("dvl_db.tmf"), true);
}
