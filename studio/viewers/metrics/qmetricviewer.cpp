// The metrics viewer window, its "&Metrics" menu and its HTML export.
#include "qmetricviewer.h"

#include "metrics/qmetreader.h"
#include "qmetricpref.h"
#include "qmetviewdata.h"
#include "qmetviewtree.h"
#include "repdoc/dexporthtml.h"
#include "repdoc/diterator.h"
#include "repdoc/ditem.h"
#include "toolkit/qdpixmap.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPixmapCache>

namespace {

StudioInterface* g_studio = nullptr;
bool g_settingsDone = false;
bool g_interactive = true;

// The window icon: a small bar chart.
QPixmap metricIcon() {
  const QString name = QStringLiteral("metric_icon_xpm");
  QPixmap pix;
  if (QPixmapCache::find(name, &pix)) return pix;
  pix = QPixmap(16, 16);
  pix.fill(Qt::transparent);
  QPainter p(&pix);
  const QColor colours[3] = {QColor(153, 153, 255), QColor(0, 102, 204), QColor(84, 204, 51)};
  const int heights[3] = {7, 13, 10};
  for (int i = 0; i < 3; ++i) {
    p.setPen(colours[i].darker(150));
    p.setBrush(colours[i]);
    p.drawRect(1 + i * 5, 15 - heights[i], 4, heights[i]);
  }
  p.end();
  QPixmapCache::insert(name, pix);
  return pix;
}

// The viewers' HTML writer, also following the index's links to pages (":page:").
class QMetHTMLWriter : public QDViewerHTMLWriter {
protected:
  void doLink(DItem* item) override {
    DLink* link = item->toLink();
    if (link && link->target().startsWith(u':')) DHTMLWriter::doLink(item);
    else QDViewerHTMLWriter::doLink(item);
  }
};

// Characters other than ASCII letters and digits become "_".
QString safeDocumentName(const QString& text) {
  QString out = text;
  for (QChar& c : out)
    if (!(c.unicode() < 128 && c.isLetterOrNumber())) c = u'_';
  return out;
}

DParagraph* appendEntry(DList* list) {
  auto* entry = new DParagraph(DParagraph::LEFT);
  DItem* last = list->child();
  if (!last) {
    list->setChild(entry);
  } else {
    while (last->next()) last = last->next();
    last->setNext(entry);
  }
  return entry;
}

}  // namespace

void loadMetricViewerSettings(QDRes* settings, StudioInterface* studio) {
  if (g_settingsDone) return;
  g_studio = studio;
  QMetricPref* pref = QMetricPref::instance();
  if (studio) studio->addResourceProducer(pref);
  if (settings && settings->toResGroup()) {
    QDRes* first = settings->toResGroup()->child();
    if (QDRes* group = first ? first->search("metric_viewer") : nullptr) pref->readMetricViewerSettings(group);
  }
  g_settingsDone = true;
}

StudioInterface* QMetricViewer::studio() { return g_studio; }
void QMetricViewer::setStudio(StudioInterface* studio) { g_studio = studio; }
void QMetricViewer::setInteractive(bool on) { g_interactive = on; }

QMetricViewer::QMetricViewer(QWidget* parent, const char* name, Qt::WindowFlags flags, QStringList* files)
    : QDStViewerWindow(parent, name, flags) {
  setAttribute(Qt::WA_DeleteOnClose);
  setBackgroundRole(QPalette::Base);
  setWindowTitle(tr("Metrics Viewer"));
  setWindowIcon(metricIcon());
  m_tree = new QMetWidgetTree(this, name);
  m_tree->hide();
  connect(m_tree, &QMetWidgetTree::fileNodeChanged, this, &QMetricViewer::fileNodeChanged);
  connect(m_tree, &QMetWidgetTree::objectNodeChanged, this, &QMetricViewer::objectNodeChanged);
  connect(m_tree->fileList(), &QTreeWidget::itemDoubleClicked, this, &QMetricViewer::fileNodeDoubleClicked);
  connect(m_tree->objectList(), &QTreeWidget::itemDoubleClicked, this, &QMetricViewer::objectNodeDoubleClicked);
  m_view = new QMetViewData(this, name);
  setCentralWidget(m_view);
  QMetricPref* pref = QMetricPref::instance();
  m_view->setBackgroundColor(pref->backgroundColor());
  connect(pref, &QMetricPref::updated, this, &QMetricViewer::prefModified);
  connect(pref, &QMetricPref::StroudChanged, this, &QMetricViewer::stroudChanged);
  connect(this, &QDStViewerWindow::reloadFile, this, [this](const QString&) { reload(); });
  QStringList none;
  setFiles(files ? files : &none, nullptr, 0);
}

QMetricViewer::~QMetricViewer() {
  removeMenu();
  delete m_menu;
  // The tree pane may live in the studio's outline dock: it goes with the window.
  delete m_tree;
  m_view->resetView();
}

QWidget* QMetricViewer::contentOutlineWidget() const { return m_tree; }

void QMetricViewer::setFiles(QStringList* files, QStringList*, ViewerMode) {
  QStringList unique;
  for (const QString& f : files ? *files : QStringList())
    if (!unique.contains(f)) unique.append(f);
  m_files = unique;
  QDStViewerWindow::setFiles(&unique, nullptr, 0);
  reload();
}

void QMetricViewer::setNodeInfo(const nodeData& node, const QString& path) {
  setNode(node);
  if (path.isEmpty()) return;
  setWindowTitle(tr("Metrics Viewer") + QStringLiteral(" [") + path.section(u'.', -1) + u']');
  emit captionChanged(this);
}

// ---------------------------------------------------------------- loading

void QMetricViewer::loadContents() {
  m_tree->clearTree();
  m_tree->setViewType(0);
  m_view->resetView();
  m_firstShow = false;
  m_root = nullptr;
  m_query.reset();
  if (!m_files.isEmpty()) {
    m_query = std::make_unique<QMetQuery>(m_files);
    m_query->stroudNumber()->setValue(QMetricPref::instance()->stroudNumber());
    m_root = m_query->tree()->root();
  }
  rebuildTree();
  refreshView();
}

void QMetricViewer::rebuildTree() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  m_tree->setRoot(m_root);
  QApplication::restoreOverrideCursor();
}

void QMetricViewer::refreshView() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  m_view->showElement(m_root, 0);
  QApplication::restoreOverrideCursor();
}

void QMetricViewer::fileNodeChanged(QMetElement* element) {
  if (!element) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  m_view->showElement(element, 0);
  QApplication::restoreOverrideCursor();
}

void QMetricViewer::objectNodeChanged(QMetElement* element) {
  if (!element) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  m_view->showElement(element, 1);
  QApplication::restoreOverrideCursor();
}

void QMetricViewer::fileNodeDoubleClicked(QTreeWidgetItem* item) {
  if (!item) return;
  fileNodeChanged(static_cast<QMetListViewItem*>(item)->element());
  m_view->setFocus();
}

void QMetricViewer::objectNodeDoubleClicked(QTreeWidgetItem* item) {
  if (!item) return;
  objectNodeChanged(static_cast<QMetListViewItem*>(item)->element());
  m_view->setFocus();
}

void QMetricViewer::graphFileRoot(int choice) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  m_fileGraph = choice;
  m_view->setFileChart(m_root, m_tree->viewType(), choice);
  QApplication::restoreOverrideCursor();
}

void QMetricViewer::graphObjRoot(int choice) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  m_objectGraph = choice;
  m_view->setObjectChart(m_root, m_tree->viewType(), choice);
  QApplication::restoreOverrideCursor();
}

QString QMetricViewer::sortCommand(int id) {
  if (id < 1 || id > 12) return QStringLiteral("sort:0:1");
  return QStringLiteral("sort:%1:%2").arg((id - 1) % 2).arg((id - 1) / 2);
}

void QMetricViewer::sortData(int id) { m_view->sortBy(sortCommand(id)); }

void QMetricViewer::changeView() {
  const int to = m_tree->viewType() == 1 ? 0 : 1;
  m_tree->setViewType(to);
  m_tree->viewTypeChanged(to);
}

void QMetricViewer::prefModified() {
  m_view->setBackgroundColor(QMetricPref::instance()->backgroundColor());
  refreshView();
}

void QMetricViewer::stroudChanged(float value) {
  if (m_root) {
    m_root->calculateTestingTimeSum(value);
    for (QMetElement* file : m_root->childElements()) file->calculateTestingTime(value);
  }
  refreshView();
}

void QMetricViewer::openSource(int position) {
  const QMap<QString, QString> links = m_view->sourceLinks();
  const QString text = position >= 0 && position < links.size() ? links.values().at(position) : QString();
  if (g_studio) g_studio->openFile(text, 1, 1);
}

void QMetricViewer::print() { m_view->print(); }

void QMetricViewer::copy() { m_view->copy(); }

void QMetricViewer::reset() {
  stopSurvey();
  const bool yes = !g_interactive ||
                   QMessageBox::warning(this, tr("Metrics Viewer"), tr("Are you sure you want to reset the Metrics report?"),
                                        QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
  if (yes) reload();
  startSurvey();
}

// ---------------------------------------------------------------- menu

void QMetricViewer::activated() {
  if (isActivated()) return;
  QDStViewerWindow::activated();
  installMenu();
  if (!hasFocus()) setFocus();
  m_view->setFocus();
  emit stateChanged();
}

void QMetricViewer::desactivated() {
  if (!isActivated()) return;
  QDStudioWindow::desactivated();
  if (g_studio && m_menuId != -1) {
    g_studio->removePluginMenu(m_menuId);
    m_menuId = -1;
    if (m_menu) m_menu->clear();
  }
}

void QMetricViewer::installMenu() {
  if (!g_studio) return;
  if (!m_menu) m_menu = new QMenu(g_studio->mainWindow());
  if (g_studio->mainWindow()) {
    m_menuId = g_studio->insertPluginMenu(tr("&Metrics"), m_menu);
  } else if (m_menuId == -1) {
    m_menu->setTitle(tr("&Commands"));
    menuBar()->addMenu(m_menu);
    m_menuId = 0;
  }
  m_menu->clear();
  if (!m_menuConnected) {
    connect(m_menu, &QMenu::aboutToShow, this, &QMetricViewer::showMenu);
    m_menuConnected = true;
  }
}

void QMetricViewer::removeMenu() {
  if (g_studio && m_menuId != -1 && g_studio->mainWindow()) g_studio->removePluginMenu(m_menuId);
  m_menuId = -1;
  if (m_menu) m_menu->clear();
}

void QMetricViewer::closeEvent(QCloseEvent* event) {
  if (isActivated()) removeMenu();
  QDStViewerWindow::closeEvent(event);
}

QMenu* QMetricViewer::sortMenu(QMenu* parent) {
  QMenu* sort = parent->addMenu(tr("&Sort Data"));
  static const struct {
    const char* title;
    const char* key;
  } columns[6] = {{"By Name", ""},
                  {"By V(g)", "VG"},
                  {"By Statements", "Statements"},
                  {"By Nested Level", "NestedLevel"},
                  {"By Ext Comp Call", "EXTCOMPCALL"},
                  {"By Ext Var Use", "EXTVARUSE"}};
  for (int key = 0; key < 6; ++key) {
    if (key > 0 && !m_view->columnFlag(QLatin1String(columns[key].key))) continue;
    QMenu* by = sort->addMenu(tr(columns[key].title));
    const int up = 1 + key * 2;
    by->addAction(tr("Up"), this, [this, up] { sortData(up); })->setData(up);
    by->addAction(tr("Down"), this, [this, up] { sortData(up + 1); })->setData(up + 1);
  }
  return sort;
}

void QMetricViewer::showMenu() {
  if (!m_menu) return;
  m_menu->clear();
  if (!m_firstShow) {
    if (m_tree->viewType() == 0) m_tree->fileSelected();
    else m_tree->objectSelected();
    m_firstShow = true;
  }
  if (m_tree->viewType() == 0) {
    QMetListViewTree* list = m_tree->fileList();
    if (list->selectedItem() == list->firstItem()) {
      QMenu* graph = m_menu->addMenu(tr("&Halstead Graph for Root Page"));
      static const char* const entries[7] = {"Vocabulary",     "Size",           "Volume",      "Difficuty",
                                             "Testing Effort", "Testing Errors", "Testing Time"};
      for (int id = 1; id <= 7; ++id) {
        QAction* a = graph->addAction(tr(entries[id - 1]), this, [this, id] { graphFileRoot(id); });
        a->setData(id);
        a->setCheckable(true);
        a->setChecked(id == m_fileGraph);
      }
      sortMenu(m_menu)->setEnabled(!m_view->functionList().isEmpty());
    }
    if (m_tree->objectViewAvailable()) m_menu->addAction(tr("Object View"), this, &QMetricViewer::changeView)->setData(MenuView);
  } else {
    QMetListViewTree* list = m_tree->objectList();
    if (list->selectedItem() == list->firstItem()) {
      QMenu* graph = m_menu->addMenu(tr("&Object Graph for Root Page"));
      const char* const entries[2] = {"Sum of Calls to component / Sum of Utilization of variables",
                                      "Sum of Statements / Sum of Nested Level"};
      for (int id = 1; id <= 2; ++id) {
        QAction* a = graph->addAction(tr(entries[id - 1]), this, [this, id] { graphObjRoot(id); });
        a->setData(id);
        a->setCheckable(true);
        a->setChecked(id == m_objectGraph);
      }
      sortMenu(m_menu);
    }
    m_menu->addAction(tr("File View"), this, &QMetricViewer::changeView)->setData(MenuView);
  }
  m_menu->addSeparator();
  m_menu->addAction(GETPIX(QStringLiteral("uparrow")), tr("Re&load"), this, &QMetricViewer::reload)->setData(MenuReload);
  m_menu->addSeparator();
  m_menu->addAction(tr("Generate HTML"), this, &QMetricViewer::exportDoc)->setData(MenuHtml);
}

// ---------------------------------------------------------------- HTML

void QMetricViewer::exportDoc() {
  if (!g_studio || !m_view->currentDocument()) return;
  // The dialog keeps a page of its own: the view may rebuild its page meanwhile.
  DDocument* document = m_view->takeDocument();
  auto* dialog = new DExportHtmlDialog(document, g_studio->libraryDir() + QStringLiteral("/dhtml.cfg"), this);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setModal(false);
  dialog->setPixmapDir(g_studio->pixmapDir());
  dialog->setHTMLWriter(new QMetHTMLWriter, true);
  connect(dialog, &DExportHtmlDialog::terminated, this, [](DExportHtmlDialog* d) {
    const QList<DDocument*> documents = d->documents();
    d->clearDocument();
    for (DDocument* doc : documents) delete doc;
  });
  dialog->show();
}

// Page file names are the element names with every character other than a
// letter or digit made "_", numbered from "_2" when taken: "a.b" and "a_b",
// or two functions of one name, get pages of their own.
QString QMetricViewer::uniquePageName(const QString& tag) {
  const QString base = safeDocumentName(tag);
  QString name = base;
  if (m_pageNames.contains(name)) {
    int& n = m_pageNumbers[base];
    n = std::max(n, 2);
    do name = base + u'_' + QString::number(n++);
    while (m_pageNames.contains(name));
  }
  m_pageNames.insert(name);
  return name;
}

bool QMetricViewer::exportElement(QMetElement* element, DList* list, DExportHtml& exporter,
                                  QDIProgressMonitor* progress, QDILogMonitor* log, DParagraph*& entry,
                                  DLink*& entryLink) {
  m_view->showElement(element, 0);
  DDocument* document = m_view->currentDocument();
  if (!document) return false;
  entry = appendEntry(list);
  const QString tag = document->tag();
  const QString page = uniquePageName(tag);
  document->setTag(page);
  entryLink = new DLink(u':' + page + u':');
  entryLink->setChild(new DText(element->name()));
  entry->setChild(entryLink);
  exporter.generate(document, progress, log);
  document->setTag(tag);
  return true;
}

void QMetricViewer::exportChildren(QMetElement* element, DParagraph* entry, DLink* entryLink, DExportHtml& exporter,
                                   QDIProgressMonitor* progress, QDILogMonitor* log) {
  auto* list = new DList(DList::BULLETED);
  entryLink->setNext(list);
  Q_UNUSED(entry);
  for (QMetElement* child : element->childElements()) {
    DParagraph* childEntry = nullptr;
    DLink* childLink = nullptr;
    if (!exportElement(child, list, exporter, progress, log, childEntry, childLink)) continue;
    if (!child->childElements().isEmpty()) exportChildren(child, childEntry, childLink, exporter, progress, log);
  }
}

void QMetricViewer::exportHTML(const QString& directory, const QString&, QDIProgressMonitor* progress,
                               QDILogMonitor* log) {
  if (!g_studio || !m_root) return;
  DExportHtml exporter(directory, g_studio->libraryDir() + QStringLiteral("/dhtml.cfg"));
  exporter.setPixmapDir(g_studio->pixmapDir());
  QMetHTMLWriter writer;
  // Source links are made relative to the directory as written: its case matters on most file systems.
  writer.setBaseForLink(directory);
  exporter.setHTMLWriter(&writer);

  auto* section = new DSection(QStringLiteral("index"));
  std::unique_ptr<DDocument> index(
      new DDocument(QCoreApplication::translate("QMetricViewer", "Metrics Global Report"), QStringLiteral("index"), section));
  auto* logo = new DImage(QStringLiteral("halcyra_report.png"));
  section->setChild(logo);
  auto* body = new DParagraph(DParagraph::CENTER);
  logo->setNext(body);
  auto* heading = new DText(tr("Index of Metric report\n\n"));
  body->setChild(heading);
  QDir().mkpath(directory);
  const QImage image(g_studio->pixmapDir() + QStringLiteral("/halcyra_report.png"));
  if (!image.isNull()) image.save(directory + QStringLiteral("/halcyra_report.png"), "PNG");

  m_pageNames = {QStringLiteral("index")};
  m_pageNumbers.clear();
  auto* global = new DList(DList::BULLETED);
  heading->setNext(global);
  DParagraph* globalEntry = appendEntry(global);
  m_view->showElement(m_root->root(), 0);
  if (DDocument* page = m_view->currentDocument()) {
    m_pageNames.insert(page->tag());
    auto* l = new DLink(u':' + page->tag() + u':');
    l->setChild(new DText(tr("Global Results")));
    globalEntry->setChild(l);
    exporter.generate(page, progress, log);
  } else {
    globalEntry->setChild(new DText(QStringLiteral("Global results not generated)")));
  }
  auto* byFile = new DText(tr("\nResults by File\n"));
  global->setNext(byFile);
  auto* files = new DList(DList::BULLETED);
  byFile->setNext(files);
  for (QMetElement* file : m_root->childElements()) {
    if (file->type() != QLatin1String("FILE")) continue;
    DParagraph* entry = nullptr;
    DLink* entryLink = nullptr;
    if (!exportElement(file, files, exporter, progress, log, entry, entryLink)) continue;
    if (!file->childElements().isEmpty()) exportChildren(file, entry, entryLink, exporter, progress, log);
  }
  DUpdater().doItem(index.get());
  exporter.generate(index.get(), progress, log);
}
