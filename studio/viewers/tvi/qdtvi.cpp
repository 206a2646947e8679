// The performance-profiling main window: loading and reloading its files,
// reset, the menu, filters, find, print, HTML export and the caption; and
// the viewer's one-time set-up.
#include "qdtvi.h"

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

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QRegularExpression>
#include <QStatusBar>

namespace {

const QDProfStyleEntry kTviStyles[] = {
    {"sty_normal", "Normal Text", 0, 0, -1, -1},      {"sty_title1", "Title 1", 4, 1, -1, -1},
    {"sty_title2", "Title 2", 2, 1, -1, -1},          {"sty_chart", "Chart", 0, 0, -1, -1},
    {"sty_header", "Table Header", 0, 1, -1, 0xCCCCFF}, {"sty_pline", "Even Line", 0, 0, -1, 0xFFCCCC},
    {"sty_iline", "Odd Line", 0, 0, -1, -1},          {"sty_srclink", "Source Link", 0, 4, 0x0000FF, -1},
};

const QDProfPrefIdentity kTviPrefIdentity{"tvi_viewer",
                                  "QDTVIPref",
                                  "Performance Profiling Viewer",
                                  "Node name for plugin preferences",
                                  "Styles",
                                  "Node name for styles plugin preferences",
                                  "pref-tallornlt",
                                  "QDTVIPrefGeneral",
                                  "QDTVIPrefStyles",
                                  kTviStyles,
                                  int(std::size(kTviStyles))};

qint64 sizeOf(const QString& file) {
  QFileInfo info(file);
  return info.exists() ? info.size() : 0;
}

void split(const QStringList& files, QStringList& stat, QStringList& dyn) {
  for (const QString& f : files) {
    if (f.endsWith(QLatin1String(".tsf"), Qt::CaseInsensitive)) stat << f;
    else if (f.endsWith(QLatin1String(".tzf"), Qt::CaseInsensitive)) dyn << f;
  }
}

QString trW(const char* text, const char* comment = nullptr) {
  return QCoreApplication::translate("QDTVI", text, comment);
}

}  // namespace

QDTVIShared& QDTVIShared::instance() {
  static QDTVIShared shared;
  return shared;
}

bool loadTraceConfiguration(QDRes* settings, StudioInterface* studio) {
  QDTVIShared& s = QDTVIShared::instance();
  if (s.loaded) return true;
  std::unique_ptr<TCFList> configurations(loadTCFFile(profTraceConfigurationFile(studio)));
  if (!configurations) {
    // The studio keeps running: the viewer only offers no window.
    const QString text = trW("Cannot open configuration file (\"tracer.tcf\").");
    QWidget* main = studio ? studio->mainWindow() : nullptr;
    if (main && s.interactive)
      QMessageBox::critical(main, trW("Performance Profile"), text);
    else
      qWarning("%s", qPrintable(text));
    return false;
  }
  s.configurations = std::move(configurations);
  s.studio = studio;
  s.pref = std::make_unique<QDTVIPref>(kTviPrefIdentity, studio && studio->mainWindow());
  if (studio) studio->addResourceProducer(s.pref.get());
  for (QDRes* r = settings; r; r = r->next()) {
    if (r->isTag("tvi_viewer")) s.pref->fromResources(r);
    if (QDResGroup* g = r->toResGroup())
      for (QDRes* c = g->child(); c; c = c->next())
        if (c->isTag("tvi_viewer")) s.pref->fromResources(c);
  }
  s.console = studio ? studio->messagesOutputWidget() : nullptr;
  setTraceMessageHandler(&reportTraceMessage);
  s.loaded = true;
  return true;
}

void showOutputMessage(const QString& text) {
  QDTVIShared& s = QDTVIShared::instance();
  if (!s.console) return;
  s.console->append(text);
  if (s.studio) s.studio->showOutputPage(s.console);
}

void reportTraceMessage(int kind, const QString& message, const QString& file, int line, int column) {
  const QString word = kind == 0 ? trW("warning:") : kind == 1 ? trW("error:") : QString();
  showOutputMessage(profMessageLine(word, message, file, line, column));
}

QDTVI* tviCreate(const QStringList& files, QWidget* parent, const char* name) {
  if (!QDTVIShared::instance().loaded) {
    showOutputMessage(trW("Cannot open configuration file (\"tracer.tcf\")."));
    return nullptr;
  }
  QStringList stat, dyn;
  split(files, stat, dyn);
  return new QDTVI(parent, name, {}, stat, dyn);
}

// ---------------------------------------------------------------- window

QDTVI::QDTVI(QWidget* parent, const char* name, Qt::WindowFlags flags, const QStringList& staticFiles,
             const QStringList& resultFiles)
    : QDStViewerWindow(parent, name, flags) {
  setAttribute(Qt::WA_DeleteOnClose);
  m_find.setCaseSensitivity(Qt::CaseInsensitive);
  m_database = std::make_unique<TDF>(shared().configurations.get());
  setWindowTitle(tr("Performance Profile"));
  setWindowIcon(GETPIX(QStringLiteral("tvi_icon_xpm")));
  m_tree = new QDTVITestTree(nullptr, "tvi-tests");
  connect(m_tree, &QDTVITestTree::contextMenuRequested, this, &QDTVI::showPopupMenu);
  connect(m_tree, &QDTVITestTree::testToggled, this, &QDTVI::testStateChanged);
  connect(m_tree, &QTreeWidget::itemSelectionChanged, this, &QDTVI::testSelected);
  m_browser = new QDTVIBrowser(shared().pref.get(), studio(), this, "tvi-browser");
  setCentralWidget(m_browser);
  m_browser->setFilters(&m_filters);
  if (shared().pref) {
    m_browser->setBackgroundColor(shared().pref->background());
    connect(shared().pref.get(), &QDProfPref::updated, this, &QDTVI::prefModified);
  }
  connect(this, &QDStViewerWindow::reloadFile, this, qOverload<const QString&>(&QDTVI::reload));
  connect(m_browser, &DRepdocView::highlighted, this, &QDTVI::showStatusMessage);
  QStringList s = staticFiles, r = resultFiles;
  setFiles(&s, &r, 0);
}

QDTVI::~QDTVI() {
  m_browser->clearDocs();
  delete m_tree;
  m_sets.clear();
}

QWidget* QDTVI::contentOutlineWidget() const { return m_tree; }

void QDTVI::setFiles(QStringList* first, QStringList* second, ViewerMode mode) {
  m_staticFiles.clear();
  m_resultFiles.clear();
  if (second) {
    if (first) m_staticFiles = *first;
    m_resultFiles = *second;
  } else if (first) {
    split(*first, m_staticFiles, m_resultFiles);
  }
  QDStViewerWindow::setFiles(&m_staticFiles, &m_resultFiles, mode);
  reload();
}

void QDTVI::setNode(const nodeData& node) {
  QDStViewerWindow::setNode(node);
  if (node.name.isEmpty()) return;
  setWindowTitle(tr("Performance Profile") + QStringLiteral(" [") + node.name.section(u'.', -1) + u']');
  emit captionChanged(this);
}

void QDTVI::reload() { loadFiles(); }

void QDTVI::loadFiles() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  StudioInterface* st = studio();
  qint64 total = 0;
  for (const QString& f : m_staticFiles + m_resultFiles) total += sizeOf(f);
  if (st) {
    st->beginProgress(int(qMin<qint64>(total, INT_MAX)), tr("Loading Performance Profile:"), tr("&Stop Loading"), 0,
                      true);
    st->advanceProgress(0);
  }
  // The tree and the report point into the data sets: both let go first.
  m_tree->clear();
  m_browser->clearDocs();
  m_database->clear(false);
  m_sets.clear();
  qint64 done = 0;
  for (const QString& f : m_staticFiles) {
    if (!m_database->load(f))
      showOutputMessage(tr("Error: file \"%1\" contains no TDF definition block.\n", "%1 is a file list").arg(f));
    done += sizeOf(f);
    if (st && st->progressCancelled()) break;
    if (st) st->advanceProgress(int(qMin<qint64>(done, INT_MAX)));
  }
  TZF::resetShared();
  for (const QString& f : m_resultFiles) {
    if (st && st->progressCancelled()) break;
    loadResultFile(f, done);
    done += sizeOf(f);
  }
  QApplication::restoreOverrideCursor();
  rebuildTestTree();
  refreshBrowser();
  if (st) st->endProgress();
}

void QDTVI::loadResultFile(const QString& path, qint64 offset) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    if (!m_resetting) showOutputMessage(tr("Error: can't open tzf file \"%1\"\n", "%1 is a filename").arg(path));
    return;
  }
  StudioInterface* st = studio();
  TZF* set = nullptr;
  uint32_t lines = 0;
  bool cancelled = false;
  while (!file.atEnd()) {
    // Whole lines, whatever their length.
    const QByteArray line = file.readLine();
    if (line.startsWith("QU")) {
      m_sets.push_back(std::make_unique<TZF>(&m_database->definitionBlocks()));
      set = m_sets.back().get();
      set->setFileName(path, lines);
    }
    ++lines;
    if (set) set->parseLine(line);
    if (st) {
      if (st->progressCancelled()) {
        cancelled = true;
        break;
      }
      st->advanceProgress(int(qMin<qint64>(file.pos() + offset, INT_MAX)));
    }
  }
  if (cancelled && set) set->markCancelled();
}

void QDTVI::rebuildTestTree() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  m_tree->build(m_sets, m_testByTest);
  QApplication::restoreOverrideCursor();
}

void QDTVI::applyFilters() {
  for (auto& set : m_sets)
    for (auto& t : set->tests())
      for (TZFRoutine* r : t->routines().records()) r->hidden = m_filters.hides(r, t->total);
}

void QDTVI::refreshBrowser() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  applyFilters();
  m_browser->setData(&m_sets, rootName(), m_testByTest, m_showFileNames);
  QApplication::restoreOverrideCursor();
}

bool QDTVI::ask(const QString& title, const QString& question) {
  QDTVIShared& s = shared();
  if (!s.interactive) return s.answer ? s.answer(question) : true;
  return QMessageBox::warning(this, title, question, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void QDTVI::reset() {
  stopSurvey();
  if (ask(tr("Performance Profile"), tr("Are you sure you want to reset the performance profiling traces?"))) {
    for (const QString& f : m_resultFiles)
      if (QFileInfo::exists(f)) QFile::remove(f);
    m_resetting = true;
    reload();
    m_resetting = false;
  }
  startSurvey();
}

// ---------------------------------------------------------------- menu and activation

void QDTVI::buildMenu() {
  StudioInterface* st = studio();
  if (!st) return;
  if (!m_menu) {
    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("tvi-menu"));
    if (!st->mainWindow()) {
      m_menu->setTitle(tr("&Commands"));
      menuBar()->addMenu(m_menu);
    }
  }
  if (st->mainWindow()) {
    m_menu->setTitle(tr("Pe&rformance Profile"));
    m_menuId = st->insertPluginMenu(tr("Pe&rformance Profile"), m_menu);
  }
  m_menu->clear();
  QAction* byTest = m_menu->addAction(tr("&Test By Test"), this, &QDTVI::switchTestByTest);
  byTest->setCheckable(true);
  byTest->setChecked(m_testByTest);
  byTest->setData(0);
  m_menu->addSeparator();
  QAction* names = m_menu->addAction(tr("Show &File Name"), this, &QDTVI::switchSourceVisible);
  names->setCheckable(true);
  names->setChecked(m_showFileNames);
  names->setData(1);
  m_menu->addSeparator();
  m_menu->addAction(GETPIX(QStringLiteral("filter_xpm")), tr("F&ilters ..."), this, &QDTVI::mnFilter)->setData(3);
  m_menu->addSeparator();
  m_menu->addAction(GETPIX(QStringLiteral("reload_xpm")), tr("Re&load"), this, qOverload<>(&QDTVI::reload))->setData(4);
  m_menu->addAction(GETPIX(QStringLiteral("reset_xpm")), tr("&Reset Dynamic Traces"), this, &QDTVI::reset)->setData(5);
  m_menu->addSeparator();
  m_menu->addAction(tr("Generate HTML"), this, &QDTVI::exportDoc)->setData(6);
}

void QDTVI::activated() {
  if (isActivated()) return;
  QDStViewerWindow::activated();
  buildMenu();
  emit stateChanged();
  m_browser->setFocus();
}

void QDTVI::desactivated() {
  if (!isActivated()) return;
  QDStViewerWindow::desactivated();
  if (studio() && m_menuId != -1) {
    studio()->removePluginMenu(m_menuId);
    if (m_menu) m_menu->clear();
  }
}

bool QDTVI::canClose() {
  if (m_closeAccepted || !m_filters.hasModification()) return true;
  QDTVIShared& s = shared();
  const QString question = tr("Unsaved filters, close anyway?");
  if (!s.interactive) return s.answer ? s.answer(question) : true;
  return QMessageBox::warning(this, tr("Close Performance Profile"), question, QMessageBox::Yes | QMessageBox::No) ==
         QMessageBox::Yes;
}

void QDTVI::closeEvent(QCloseEvent* event) {
  if (!m_closeAccepted && !canClose()) {
    event->ignore();
    return;
  }
  m_closeAccepted = true;
  if (isActivated()) {
    if (studio() && m_menuId != -1) studio()->removePluginMenu(m_menuId);
    m_menuId = -1;
    if (m_menu) m_menu->clear();
  }
  QDStViewerWindow::closeEvent(event);
}

// ---------------------------------------------------------------- commands

void QDTVI::switchTestByTest() {
  m_testByTest = !m_testByTest;
  if (m_menu)
    for (QAction* a : m_menu->actions())
      if (a->data().toInt() == 0 && a->isCheckable()) a->setChecked(m_testByTest);
  rebuildTestTree();
  refreshBrowser();
}

void QDTVI::switchSourceVisible() {
  m_showFileNames = !m_showFileNames;
  if (m_menu)
    for (QAction* a : m_menu->actions())
      if (a->data().toInt() == 1 && a->isCheckable()) a->setChecked(m_showFileNames);
  refreshBrowser();
}

void QDTVI::prefModified() {
  if (shared().pref) m_browser->setBackgroundColor(shared().pref->background());
  refreshBrowser();
}

void QDTVI::testStateChanged(TZFTest* test) {
  if (test) refreshBrowser();
}

void QDTVI::testSelected() {
  QTreeWidgetItem* item = m_tree->currentItem();
  if (!item) return;
  if (item == m_tree->root()) {
    m_browser->moveTo(tr("Top"), QString(), QString());
    return;
  }
  if (item->type() != 1001) return;
  m_browser->moveTo(static_cast<QDTVITestItem*>(item)->anchor, QString(), QString());
  if (shared().pref && shared().pref->autoRaise()) m_browser->setFocus();
}

void QDTVI::mnFilter() {
  QDTVIShared& s = shared();
  const bool accepted = s.editFilters ? s.editFilters(&m_filters, this) : m_filters.edit(this, "qdtvifiltermgr");
  if (!accepted) return;
  refreshBrowser();
  if (studio()) studio()->setFilterActive(m_filters.filterActive());
}

void QDTVI::showStatusMessage(const QString& text) {
  static const QRegularExpression sortLink(QStringLiteral("^sort:(\\d):(\\d+)$"));
  if (sortLink.match(text).hasMatch()) return;
  auto* main = studio() ? qobject_cast<QMainWindow*>(studio()->mainWindow()) : nullptr;
  if (main) main->statusBar()->showMessage(text, 4000);
}

void QDTVI::find(const QString& text) {
  QDTVIShared& s = shared();
  delete s.findDialog;
  if (!text.isNull()) {
    m_find.setPattern(text);
    findDialogSearch(m_find);
    return;
  }
  QWidget* main = studio() ? studio()->mainWindow() : nullptr;
  if (!main || !s.interactive) return;
  auto* dialog = new QDViewerFindDialog(main, "tvi-find-dlg", true);
  s.findDialog = dialog;
  connect(dialog, qOverload<const QRegExp&>(&QDViewerFindDialog::search), this, &QDTVI::findDialogSearch);
  dialog->setRegExp(m_find);
  dialog->exec();
  if (s.findDialog) {
    m_find = dialog->regExp();
    disconnect(dialog, nullptr, this, nullptr);
  }
}

void QDTVI::findDialogSearch(const QRegExp& expression) { m_browser->search(profSearchExpression(expression)); }

void QDTVI::print() { m_browser->print(); }

void QDTVI::copy() { m_browser->copy(); }

void QDTVI::exportDoc() {
  if (studio()) profExportDialog(m_browser->getCurrentDoc(), studio(), this);
}

void QDTVI::exportHTML(const QString& directory, const QString&, QDIProgressMonitor* progress, QDILogMonitor* log) {
  profExportHtml(m_browser->getCurrentDoc(), studio(), directory, progress, log);
}
