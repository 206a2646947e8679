// The report window, its toolbar, tree pane and preferences.
#include "qdreporter.h"

#include "qdreporterhtml.h"
#include "project/qdstplugin.h"

#include "repdoc/dexporthtml.h"
#include "repdoc/ditem.h"
#include "repdoc/drepdocview.h"
#include "repdoc/drmlreader.h"
#include "toolkit/qdlogmonitor.h"
#include "toolkit/qdoutput.h"
#include "toolkit/qdpixmap.h"
#include "toolkit/qdprogressmonitor.h"
#include "toolkit/ravelin.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDockWidget>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QCheckBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPalette>
#include <QPrinter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStatusBar>
#include <QToolButton>

#include <cstdio>

namespace {

QString tr(const char* text, const char* comment = nullptr) {
  return QCoreApplication::translate("QDReporter", text, comment);
}

// The built-in pictures: a disc of the verdict's colour, or an arrow.
QPixmap picture(const char* name) {
  QPixmap pixmap = GETPIX(QString::fromLatin1(name));
  if (!pixmap.isNull()) return pixmap;
  pixmap = QPixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  const QByteArray n(name);
  QColor color = n.startsWith("testok") ? QColor(0, 160, 0)
                 : n.startsWith("testsfailed") || n.contains("KO") ? QColor(200, 0, 0)
                 : n.startsWith("testscomplete") ? QColor(0, 110, 200)
                                                 : QColor(140, 140, 140);
  painter.setBrush(color);
  painter.setPen(color.darker());
  if (n.startsWith("precKO")) painter.drawPolygon(QPolygon({QPoint(3, 8), QPoint(13, 2), QPoint(13, 14)}));
  else if (n.startsWith("nextKO")) painter.drawPolygon(QPolygon({QPoint(13, 8), QPoint(3, 2), QPoint(3, 14)}));
  else painter.drawEllipse(3, 3, 10, 10);
  return pixmap;
}

QString nativeDirOf(const QString& file) { return QFileInfo(file).path(); }

}  // namespace

// ---------------------------------------------------------------- preferences

QDReporterPref::QDReporterPref(StudioInterface* studio, const QByteArray& group)
    : m_studio(studio), m_group(group.isEmpty() ? QByteArrayLiteral("REPORTER") : group),
      m_background(QApplication::palette().color(QPalette::Active, QPalette::Base)) {
  const QString styles = (studio ? studio->installDir() : QStringLiteral(".")) + QStringLiteral("/lib/reporterstyle.rml");
  if (QFileInfo::exists(styles)) {
    DRmlReader reader;
    reader.setEnabledLocalStyle(true);
    reader.handler()->setReportToStderr(false);
    reader.parseFile(styles);
    m_styles = reader.styles();
    DDocument::deleteDocuments(reader.documents());
  }
  const bool crc = m_group == "CRC";
  const QString tag = QString::fromLatin1(crc ? "pref-crc" : "pref-report");
  const QString help = QString::fromLatin1(crc ? "pref-cr" : "pref-report");
  m_general = new QDReporterPrefGeneral(
      this,
      crc ? QCoreApplication::translate("QDReporterPref", "Code Review Viewer", "Code review Plugin Preference First Item Title")
          : QCoreApplication::translate("QDReporterPref", "Report Viewer", "Reporter Plugin Preference First Item Title"),
      tag, help);
  m_general->setChild(new QDReporterPrefStyles(
      this, QCoreApplication::translate("QDReporterPref", "Styles", "Reporter Plugin Preference Second Item Title"), tag,
      help));
}

QDReporterPref::~QDReporterPref() { delete m_general; }

QDReporterPrefGeneral::QDReporterPrefGeneral(QDReporterPref* pref, const QString& title, const QString& tag,
                                             const QString& helpTag)
    : PreferenceItem(title, tag, helpTag), m_pref(pref) {}

QWidget* QDReporterPrefGeneral::createWidget(QWidget* parent) {
  auto trp = [](const char* text, const char* comment = nullptr) {
    return QCoreApplication::translate("QDReporterPrefGeneral", text, comment);
  };
  auto* page = new QWidget(parent);
  auto* box = new QVBoxLayout(page);
  box->setContentsMargins(10, 10, 10, 10);
  auto* viewer = new QGroupBox(trp("Viewer"), page);
  auto* grid = new QGridLayout(viewer);
  grid->addWidget(new QLabel(trp("Background color"), viewer), 0, 0);
  m_color = new QDColorButton(viewer);
  grid->addWidget(m_color, 0, 1);
  m_raise = new QCheckBox(trp("Automatic raise viewer on tree selection changed", "Check Box Name"), viewer);
  StudioInterface* studio = m_pref->studio();
  m_raise->setEnabled(studio && studio->mainWindow());
  grid->addWidget(m_raise, 1, 0, 1, 2);
  box->addWidget(viewer);
  auto* depth = new QGroupBox(trp("Report Contents Depth Open"), page);
  auto* depthBox = new QVBoxLayout(depth);
  m_depth = new QSpinBox(depth);
  m_depth->setRange(1, 6);
  depthBox->addWidget(m_depth);
  box->addWidget(depth);
  box->addStretch();
  updateContents();
  return page;
}

void QDReporterPrefGeneral::updateContents() {
  if (m_color) m_color->setColor(m_pref->background(), true);
  if (m_raise) m_raise->setChecked(m_pref->autoRaise());
  if (m_depth) m_depth->setValue(m_pref->depth());
}

void QDReporterPrefGeneral::apply() {
  if (m_color) m_pref->setBackground(m_color->color());
  if (m_raise) m_pref->setAutoRaise(m_raise->isChecked());
  if (m_depth) m_pref->setDepth(m_depth->value());
}

void QDReporterPrefGeneral::defaults() {
  m_pref->setBackground(QApplication::palette().color(QPalette::Active, QPalette::Base));
  m_pref->setAutoRaise(true);
  m_pref->setDepth(4);
  updateContents();
}

QDReporterPrefStyles::QDReporterPrefStyles(QDReporterPref* pref, const QString& title, const QString& tag,
                                           const QString& helpTag)
    : PreferenceItem(title, tag, helpTag), m_pref(pref) {}

QWidget* QDReporterPrefStyles::createWidget(QWidget* parent) {
  auto* page = new QWidget(parent);
  auto* box = new QVBoxLayout(page);
  box->setContentsMargins(10, 10, 10, 10);
  m_view = new DStyleView(QStringList(), page);
  box->addWidget(m_view);
  updateContents();
  return page;
}

void QDReporterPrefStyles::updateContents() {
  if (m_view) m_view->initVal(m_pref->styles());
}

void QDReporterPrefStyles::apply() {
  if (m_view) m_view->updateStyles();
}

QDRes* QDReporterPref::toResources(const QByteArray& tag) {
  auto* background = new QDResRGB("background", m_background.red(), m_background.green(), m_background.blue());
  background->append(new QDResBoolean("auto_raise", m_autoRaise));
  background->append(new QDResInt("auto_depth", m_depth));
  return new QDResGroup(tag.isEmpty() ? m_group : tag, background);
}

void QDReporterPref::fromResources(QDRes* group) {
  if (!group || group->tag() != m_group || !group->toResGroup()) return;
  QDRes* first = group->toResGroup()->child();
  if (!first) return;
  if (QDRes* entry = first->search("background"); entry && entry->toResRGB()) {
    QDResRGB* rgb = entry->toResRGB();
    m_background = QColor(rgb->R(), rgb->G(), rgb->B());
  }
  if (QDRes* entry = first->search("auto_raise"); entry && entry->toResBoolean())
    m_autoRaise = entry->toResBoolean()->value();
  if (QDRes* entry = first->search("auto_depth"); entry && entry->toResInt()) setDepth(entry->toResInt()->value());
}

// ---------------------------------------------------------------- shared state

QDReporterShared& QDReporterShared::instance() {
  static QDReporterShared shared;
  return shared;
}

void QDReporterShared::setUp(StudioInterface* studioInterface, QDRes* settings, const QByteArray& group,
                             const QString& toolbarLabel) {
  if (made || !studioInterface) return;
  studio = studioInterface;
  if (auto* main = qobject_cast<QMainWindow*>(studio->mainWindow())) {
    toolbar = new QDRToolBar(toolbarLabel, main);
    currentToolbar = toolbar;
    toolbar->show();
  }
  pref = new QDReporterPref(studio, group);
  if (settings && settings->toResGroup()) {
    if (QDResGroup* root = settings->toResGroup(); root->child())
      pref->fromResources(root->child()->search(group.constData()));
  }
  studio->addResourceProducer(pref);
  made = true;
}

// ---------------------------------------------------------------- toolbar

QDRToolBar::QDRToolBar(const QString& label, QMainWindow* mainWindow) : QToolBar(label, mainWindow) {
  auto button = [this](const char* pix, const char* text, const char* help, const char* name) {
    auto* b = new QToolButton(this);
    b->setIcon(QIcon(picture(pix)));
    b->setText(QCoreApplication::translate("QDRToolBar", text));
    b->setToolTip(b->text());
    b->setWhatsThis(QCoreApplication::translate("QDRToolBar", help));
    b->setObjectName(QString::fromLatin1(name));
    b->setEnabled(false);
    addWidget(b);
    return b;
  };
  m_previous = button("precKO_xpm", "Previous Failed Test",
                      "<b>Previous Failed Test</b><br>Move cursor to the previous failed test.", "Previous Failed Test");
  m_next = button("nextKO_xpm", "Next Failed Test", "<b>Next Failed Test</b><br>Move cursor to the next failed test.",
                  "Next Failed Test");
  m_filter = button("testscomplete_xpm", "All Test Results / Failed Tests Only",
                    "<b>All Test Results</b> or <b>Failed Tests Only</b><br>Use this button to either display all "
                    "tests or only failed tests",
                    "Filter");
  m_filter->setCheckable(true);
  connect(m_previous, &QToolButton::clicked, this, &QDRToolBar::KOpClicked);
  connect(m_next, &QToolButton::clicked, this, &QDRToolBar::KOsClicked);
  connect(m_filter, &QToolButton::clicked, this, &QDRToolBar::filtreClicked);
  if (mainWindow) mainWindow->addToolBar(Qt::TopToolBarArea, this);
}

void QDRToolBar::enableButtons(bool on) {
  for (QToolButton* b : {m_previous, m_next, m_filter}) b->setEnabled(on);
}

void QDRToolBar::setFilterButton(bool failedOnly) {
  m_filter->setIcon(QIcon(picture(failedOnly ? "testsfailed_xpm" : "testscomplete_xpm")));
  m_filter->setChecked(failedOnly);
}

void QDRToolBar::filtreClicked() {
  // The window switches while the flag still holds the old mode.
  emit fltClicked();
  QDReporterShared& shared = QDReporterShared::instance();
  shared.failedOnly = !shared.failedOnly;
  setFilterButton(shared.failedOnly);
}

// ---------------------------------------------------------------- tree pane

QDRListView::QDRListView(QWidget* parent) : QTreeWidget(parent) {
  setColumnCount(2);
  setHeaderLabels({tr("Name"), QString()});
  header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  header()->setSectionResizeMode(1, QHeaderView::Fixed);
  header()->resizeSection(1, 20);
  // The verdict stands left of the name.
  header()->moveSection(1, 0);
  header()->hide();
  setRootIsDecorated(true);
  setAllColumnsShowFocus(false);
  setSortingEnabled(false);
  setContextMenuPolicy(Qt::CustomContextMenu);
}

namespace {

void fillItem(QDRListViewItem* item, QDReporterNode* node, int depth, int maxDepth) {
  if (!node->name.isNull()) item->setText(0, node->name);
  if (!node->icon.isNull()) {
    QPixmap icon = GETPIX(node->icon);
    item->setIcon(0, QIcon(icon.isNull() ? picture("testunknow_xpm") : icon));
  }
  if (node->state == QLatin1String("ok")) item->setIcon(1, QIcon(picture("testok_xpm")));
  else if (node->state == QLatin1String("ko")) item->setIcon(1, QIcon(picture("testsfailed_xpm")));
  else if (node->state == QLatin1String("NE")) item->setIcon(1, QIcon(picture("testunknow_xpm")));
  item->failed = node->failed();
  item->document = node->firstItem;
  item->node = node;
  for (const auto& child : node->children) fillItem(new QDRListViewItem(item), child.get(), depth + 1, maxDepth);
  item->setExpanded(depth < maxDepth);
}

}  // namespace

void QDRListView::fillListView(QDReporterData* report, int depth) {
  if (!report->dataTree) return;
  QDReporterNode* root = report->dataTree->root();
  auto* top = new QDRListViewItem(this);
  top->setText(0, QFileInfo(report->fileName).fileName());
  top->setIcon(0, QIcon(picture("reporter_16_bis_xpm")));
  top->fileDescription = report->fileName;
  top->document = root->firstItem ? root->firstItem : report->document;
  top->setExpanded(true);
  for (const auto& child : root->children) fillItem(new QDRListViewItem(top), child.get(), 1, depth);
}

bool QDRListView::selectFailed(bool forward) {
  QList<QTreeWidgetItem*> order;
  for (QTreeWidgetItemIterator it(this); *it; ++it) order.append(*it);
  const qsizetype at = order.indexOf(currentItem());
  for (qsizetype i = forward ? at + 1 : (at < 0 ? order.size() : at) - 1; i >= 0 && i < order.size();
       i += forward ? 1 : -1) {
    auto* item = static_cast<QDRListViewItem*>(order[i]);
    if (!item->failed) continue;
    for (QTreeWidgetItem* up = item->parent(); up; up = up->parent()) up->setExpanded(true);
    clearSelection();
    setCurrentItem(item);
    item->setSelected(true);
    scrollToItem(item);
    emit itemDoubleClicked(item, 0);
    return true;
  }
  return false;
}

bool QDRListView::selectNextFailed() { return selectFailed(true); }
bool QDRListView::selectPreviousFailed() { return selectFailed(false); }

// ---------------------------------------------------------------- window

QDReporter::QDReporter(const QString& title, const QPixmap& icon, QWidget* parent, const char* name,
                       Qt::WindowFlags flags)
    : QDStViewerWindow(parent, name, flags), m_title(title) {
  QDReporterShared& s = shared();
  s.windows.append(this);
  StudioInterface* studio = s.studio;
  if (studio && studio->mainWindow()) setWindowTitle(title + QStringLiteral(" [") + QString::number(++s.counter) + QLatin1Char(']'));
  else setWindowTitle(title);
  setWindowIcon(QIcon(icon));

  m_dock = new QDockWidget(this);
  m_dock->setFeatures(QDockWidget::DockWidgetClosable);
  m_headerView = new DRepdocView(m_dock, "header view");
  m_headerView->setWordWrap(true);
  m_dock->setWidget(m_headerView);
  m_mainView = new DRepdocView(this, "main view");
  m_mainView->setMargin(5, 5, 5, 5);
  if (studio && !studio->pixmapDir().isEmpty()) {
    m_headerView->insertSearchPath(studio->pixmapDir());
    m_mainView->insertSearchPath(studio->pixmapDir());
  }
  if (s.pref) m_mainView->setBackgroundColor(s.pref->background());
  setCentralWidget(m_mainView);
  m_dock->hide();

  m_tree = new QDRListView();
  m_popup = new QMenu(m_tree);
  m_popup->addAction(tr("&Go to"), this, &QDReporter::gotoMenu);
  m_popupSubmit = m_popup->addAction(tr("&Submit Ravelin Defect Report"), this, &QDReporter::submitRavelin);
  connect(m_tree, &QTreeWidget::customContextMenuRequested, this, [this](const QPoint& point) {
    m_popupItem = m_tree->itemAt(point);
    m_popupSubmit->setText(submitText(m_popupItem));
    m_popupSubmit->setEnabled(m_popupItem && m_popupItem->parent());
    m_popup->popup(m_tree->viewport()->mapToGlobal(point));
  });
  connect(m_tree, &QTreeWidget::itemSelectionChanged, this, &QDReporter::selItemChanged);
  connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) { moveDoc(item); });
  connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) { moveDocRaise(item); });
  connect(this, &QDStViewerWindow::reloadFile, this, qOverload<const QString&>(&QDReporter::reload));
  connect(m_headerView, &DRepdocView::activatedLink, this, &QDReporter::activateHeader);
  connect(m_mainView, &DRepdocView::activatedLink, this, &QDReporter::resolveLink);
  connect(this, &QDReporter::viewUpdated, m_mainView, qOverload<>(&QWidget::repaint));
  if (s.pref) connect(s.pref, &QDReporterPref::preferencesChanged, this, &QDReporter::applyPrefs);
  if (!studio || !studio->mainWindow())
    m_ownToolbar = new QDRToolBar(title + tr(" Toolbar"), this);
}

QDReporter::~QDReporter() {
  shared().windows.removeAll(this);
  m_headerView->clearDocs();
  m_mainView->clearDocs();
  DDocument::deleteDocuments(m_summary);
  m_filterSet.reset();
  m_reports.clear();
  delete m_tree;
}

QList<QDReporterData*> QDReporter::reports() const {
  QList<QDReporterData*> out;
  for (const auto& r : m_reports) out.append(r.get());
  return out;
}

void QDReporter::setFiles(QStringList* files, QStringList* second, ViewerMode mode) {
  QDStViewerWindow::setFiles(files, second, mode);
  if (files) {
    m_files = *files;
    load(m_files);
  }
  if (mode == 5) {
    int passed = 0, failed = 0;
    for (const auto& r : m_reports) {
      passed += r->passedSum;
      failed += r->failedSum;
    }
    if (!getNode().name.isEmpty())
      std::fprintf(stdout, "TestNode: %s\n", getNode().name.toLocal8Bit().constData());
    std::fprintf(stdout, "\t[%d] Test Case Passed\n\t[%d] Test Case Failed\n", passed, failed);
    std::fflush(stdout);
  }
}

void QDReporter::setNode(const nodeData& node) {
  QDStViewerWindow::setNode(node);
  if (node.name.isEmpty()) return;
  setWindowTitle(m_title + QStringLiteral(" [") + node.name.section(QLatin1Char('.'), -1) + QLatin1Char(']'));
  emit captionChanged(this);
}

void QDReporter::print(const QString& text) {
  StudioInterface* studio = shared().studio;
  if (QTextEdit* console = studio ? studio->outputConsole() : nullptr) console->append(text);
  else std::fputs(text.toLocal8Bit().constData(), stderr);
}

void QDReporter::load(const QStringList& files) {
  QStringList rejected;
  QSet<QString> tags;
  const QList<DStyle*> styles = shared().pref ? shared().pref->styles() : QList<DStyle*>();
  for (int i = 0; i < files.size(); ++i) {
    const QString& name = files[i];
    bool open = false;
    for (const auto& r : m_reports) open = open || r->fileName == name;
    if (open) continue;
    QString reason;
    std::unique_ptr<QDReporterData> data = readReport(name, styles, shared().studio, &reason);
    if (!data) {
      rejected.append(name);
      continue;
    }
    if (data->document) {
      if (tags.contains(data->document->tag())) data->document->setTag(data->document->tag() + QString::number(i));
      else tags.insert(data->document->tag());
    }
    m_reports.push_back(std::move(data));
  }
  if (!rejected.isEmpty()) {
    QString message = tr("File(s) not found or corrupted:\n");
    for (const QString& name : rejected) message += tr("\t") + name + tr("\n");
    StudioInterface* studio = shared().studio;
    if (studio && studio->outputConsole()) studio->outputConsole()->append(message);
    else if (shared().warning) shared().warning(nullptr, tr("Test Report"), message);
    else if (!shared().interactive) std::fputs(message.toLocal8Bit().constData(), stderr);
    else QMessageBox::warning(nullptr, tr("Test Report"), message);
  }
  if (m_reports.empty()) return;
  m_headerShown = m_reports.size() > 1;
  m_tree->clear();
  for (const auto& r : m_reports)
    for (const QString& type : r->types)
      if (!m_types.contains(type)) m_types.append(type);
  if (shared().failedOnly) showFailedTests();
  else showAllTests();
}

void QDReporter::clearViews() {
  m_headerView->clearDocs();
  m_mainView->clearDocs();
  DDocument::deleteDocuments(m_summary);
  m_summary = nullptr;
  if (m_filterSet) m_filterSet->clear();
  m_tree->clear();
}

void QDReporter::display() {
  QString place;
  if (!m_filterSet) {
    m_filterSet = std::make_unique<QDReporterFilterSet>();
  } else {
    if (m_mainView->getCurrentDoc()) place = m_mainView->getCurrentDoc()->tag();
    m_headerView->clearDocs();
    m_mainView->clearDocs();
    m_filterSet->clear();
  }
  const QList<DStyle*> styles = shared().pref ? shared().pref->styles() : QList<DStyle*>();
  m_filterSet->setFilter(m_filter);
  m_filterSet->apply(reports(), styles);
  const QList<QDReporterData*> derived = m_filterSet->records();
  if (!m_reports.empty()) {
    const QSignalBlocker block(m_tree);
    m_tree->clear();
    for (QDReporterData* record : derived) m_tree->fillListView(record, shared().pref ? shared().pref->depth() : 4);
  }
  DDocument::deleteDocuments(m_summary);
  m_summary = QDReporterFilterSet::buildSummary(reports(), styles);
  m_summary->setTag(QStringLiteral("index"));
  m_headerView->setDocument(m_summary, true);
  if (!derived.isEmpty()) {
    bool first = true;
    for (QDReporterData* record : derived) {
      if (record->document) m_mainView->setDocument(record->document, first);
      if (record->document) first = false;
    }
    emit viewUpdated();
  }
  if (m_headerShown) {
    addDockWidget(Qt::TopDockWidgetArea, m_dock);
    m_dock->show();
  }
  if (m_tree->topLevelItemCount() > 0) {
    m_tree->setCurrentItem(m_tree->topLevelItem(0));
    m_tree->topLevelItem(0)->setSelected(true);
  }
  if (!place.isEmpty()) m_mainView->moveTo(QString(), QString(), place);
}

void QDReporter::showFailedTests() {
  m_filter.setCriterion(QDReporterFilter::State, QStringLiteral("ko"));
  display();
}

void QDReporter::showAllTests() {
  m_filter.clearCriterion(QDReporterFilter::State);
  display();
}

void QDReporter::reload() {
  clearViews();
  m_reports.clear();
  load(m_files);
}

QDReporterNode* QDReporter::nodeOfLink(DLink* link) const {
  for (QDReporterData* record : displayed()) {
    if (!record->dataTree) continue;
    QDReporterNode* node = record->dataTree->nodeOfItem(link);
    if (!node) continue;
    for (QDReporterNode* at = node; at && at->parent; at = at->parent)
      if (!at->base.isEmpty()) return at;
    return node;
  }
  return nullptr;
}

// ---------------------------------------------------------------- navigation

void QDReporter::moveDoc(QTreeWidgetItem* item) {
  auto* it = static_cast<QDRListViewItem*>(item);
  if (!it || !it->document) return;
  m_mainView->moveTo(it->document);
  if (shared().pref && shared().pref->autoRaise()) m_mainView->setFocus();
}

void QDReporter::moveDocTag(const QString& tag) {
  if (tag.isEmpty()) return;
  DLink link(tag);
  QString a, b, c;
  link.split(a, b, c);
  m_mainView->moveTo(a, b, c);
  if (shared().pref && shared().pref->autoRaise()) m_mainView->setFocus();
}

void QDReporter::activateHeader(DLink* link) {
  if (!link || link->target().isEmpty()) return;
  QString a, b, c;
  link->split(a, b, c);
  m_mainView->moveTo(a, b, c);
  m_mainView->setFocus();
}

void QDReporter::resolveLink(DLink* link) {
  if (!link) return;
  QString target = link->target();
  StudioInterface* studio = shared().studio;
  if (target.startsWith(QLatin1String("xrdlink://"))) {
    const QString rest = target.mid(10);
    QString file = rest.section(QLatin1Char('#'), 0, 0);
    const QString tag = rest.contains(QLatin1Char('#')) ? rest.section(QLatin1Char('#'), 1) : QString();
    if (!file.isEmpty()) {
      if (QDir::isRelativePath(file)) {
        if (m_reports.empty()) return;
        file = QDir::toNativeSeparators(nativeDirOf(m_reports.front()->fileName) + QLatin1Char('/') + file);
      }
      // Only an existing report file is opened from a link.
      const QFileInfo info(file);
      const QString suffix = info.suffix().toLower();
      if (!info.isFile() || (suffix != QLatin1String("xrd") && suffix != QLatin1String("crc"))) {
        print(tr("The linked report '%1' does not exist.\n").arg(file));
        return;
      }
      m_files = QStringList{file};
      reload();
    }
    if (!tag.isEmpty()) moveDocTag(tag);
    return;
  }
  static const QRegularExpression sourceLink(QStringLiteral("(.*)line (\\d+)"));
  const QRegularExpressionMatch source = sourceLink.match(target);
  if (source.hasMatch()) {
    const QString file = source.captured(1).trimmed();
    if (file.isEmpty() || (QDir::isRelativePath(file) && !QFileInfo::exists(file))) {
      if (QDReporterNode* node = nodeOfLink(link)) target = node->base + file + QStringLiteral(" line ") + source.captured(2);
    }
    if (studio) studio->openLink(target, 3, true);
    return;
  }
  // Any other link leaves the viewer: the user says whether to open it.
  if (!studio) return;
  const bool yes = shared().confirmLink
                       ? shared().confirmLink(this, target)
                       : QMessageBox::question(this, studio->productName(), tr("Open the link\n%1 ?").arg(target)) ==
                             QMessageBox::Yes;
  if (yes) studio->openLink(target, 3, true);
}

// ---------------------------------------------------------------- commands

void QDReporter::find(const QString& text) {
  QDReporterShared& s = shared();
  delete s.findDialog;
  if (!text.isNull()) {
    m_search = QRegExp(text);
    findDialogSearch(m_search);
    return;
  }
  QWidget* main = s.studio ? s.studio->mainWindow() : nullptr;
  if (!main || !s.interactive) return;
  auto* dialog = new QDViewerFindDialog(main, "reporter-find-dialog", true);
  s.findDialog = dialog;
  connect(dialog, qOverload<const QRegExp&>(&QDViewerFindDialog::search), this, &QDReporter::findDialogSearch);
  dialog->setRegExp(m_search);
  dialog->exec();
  if (s.findDialog) m_search = dialog->regExp();
}

void QDReporter::findDialogSearch(const QRegExp& expression) {
  QString pattern = expression.pattern();
  if (expression.patternSyntax() == QRegExp::Wildcard || expression.patternSyntax() == QRegExp::WildcardUnix)
    pattern = QRegularExpression::wildcardToRegularExpression(pattern, QRegularExpression::UnanchoredWildcardConversion);
  else if (expression.patternSyntax() == QRegExp::FixedString)
    pattern = QRegularExpression::escape(pattern);
  m_mainView->search(QRegularExpression(pattern, expression.caseSensitivity() == Qt::CaseInsensitive
                                                     ? QRegularExpression::CaseInsensitiveOption
                                                     : QRegularExpression::NoPatternOption));
}

void QDReporter::print() { m_mainView->print(); }

int QDReporter::printTo(QPrinter* printer) { return m_mainView->printTo(printer); }

void QDReporter::printHeader() {
  if (m_headerShown) m_headerView->print();
}

void QDReporter::copy() { m_mainView->copy(); }

void QDReporter::applyPrefs() {
  if (!shared().pref) return;
  m_mainView->setBackgroundColor(shared().pref->background());
  m_mainView->rebuildDoc();
}

void QDReporter::connectToolbar(bool on) {
  QDRToolBar* bar = shared().currentToolbar;
  if (!bar) return;
  bar->enableButtons(on);
  if (on) {
    connect(bar, &QDRToolBar::KOsuivClicked, this, &QDReporter::nextKO, Qt::UniqueConnection);
    connect(bar, &QDRToolBar::KOprecClicked, this, &QDReporter::prevKO, Qt::UniqueConnection);
    connect(bar, &QDRToolBar::fltClicked, this, &QDReporter::switchFilter, Qt::UniqueConnection);
  } else {
    disconnect(bar, nullptr, this, nullptr);
  }
}

void QDReporter::nextKO() {
  if (m_tree) m_tree->selectNextFailed();
}

void QDReporter::prevKO() {
  if (m_tree) m_tree->selectPreviousFailed();
}

void QDReporter::switchFilter() {
  if (!shared().failedOnly) showFailedTests();
  else showAllTests();
}

void QDReporter::alltests() {
  if (!shared().failedOnly) return;
  shared().failedOnly = false;
  if (shared().currentToolbar) shared().currentToolbar->setFilterButton(false);
  showAllTests();
}

void QDReporter::failedtests() {
  if (shared().failedOnly) return;
  shared().failedOnly = true;
  if (shared().currentToolbar) shared().currentToolbar->setFilterButton(true);
  showFailedTests();
}

void QDReporter::activated() {
  QDStViewerWindow::activated();
  StudioInterface* studio = shared().studio;
  if (studio && !studio->mainWindow()) shared().currentToolbar = m_ownToolbar;
  connectToolbar(true);
  if (!m_menu && studio) {
    m_menu = new QMenu(tr("&Commands"), this);
    connect(m_menu, &QMenu::aboutToShow, this, &QDReporter::updateToolMenu);
  }
  if (m_menu) {
    if (studio && studio->mainWindow()) {
      m_menuId = studio->insertPluginMenu(m_title, m_menu);
    } else if (m_menuId == -1) {
      menuBar()->addMenu(m_menu);
      m_menuId = 0;
    }
  }
  emit stateChanged();
  if (shared().failedOnly) showFailedTests();
  else showAllTests();
}

void QDReporter::desactivated() {
  QDStViewerWindow::desactivated();
  connectToolbar(false);
  StudioInterface* studio = shared().studio;
  if (studio && !studio->mainWindow()) shared().currentToolbar = nullptr;
  if (studio && studio->mainWindow() && m_menuId != -1) studio->removePluginMenu(m_menuId);
}

void QDReporter::closeEvent(QCloseEvent* event) {
  if (shared().currentToolbar) shared().currentToolbar->enableButtons(false);
  if (isActivated()) {
    StudioInterface* studio = shared().studio;
    if (studio && studio->mainWindow() && m_menuId != -1) studio->removePluginMenu(m_menuId);
    m_menuId = -1;
    if (m_menu) m_menu->clear();
  }
  QDStViewerWindow::closeEvent(event);
}

QString QDReporter::submitText(QTreeWidgetItem* item) const {
  auto* it = static_cast<QDRListViewItem*>(item);
  return it && it->failed ? tr("&Submit Ravelin Defect Report") : tr("&Submit Ravelin Report");
}

void QDReporter::updateToolMenu() {
  if (!m_menu) return;
  m_menu->clear();
  m_filter.clearCriterion(QDReporterFilter::Type);
  const bool any = !m_reports.empty();
  QAction* all = m_menu->addAction(tr("All Test Results"), this, &QDReporter::alltests);
  QAction* failed = m_menu->addAction(tr("Failed Tests Only"), this, &QDReporter::failedtests);
  all->setCheckable(true);
  failed->setCheckable(true);
  all->setChecked(!shared().failedOnly);
  failed->setChecked(shared().failedOnly);
  all->setEnabled(any);
  failed->setEnabled(any);
  all->setStatusTip(tr("Display complete report"));
  failed->setStatusTip(tr("Display failed tests only"));
  m_menu->addSeparator();
  for (const QString& type : m_types) {
    if (!m_typesInitialised) m_typeShown.insert(type, true);
    const bool shown = m_typeShown.value(type, false);
    QAction* action = m_menu->addAction(type, this, [this, type] { typeCheck(type); });
    action->setCheckable(true);
    action->setChecked(shown);
    action->setStatusTip(tr("Show or hide %1", " %1 is the menu item name").arg(type));
    if (!shown) m_filter.setCriterion(QDReporterFilter::Type, type);
  }
  m_typesInitialised = true;
  m_menu->addSeparator();
  QAction* reloadAction = m_menu->addAction(QIcon(picture("reload_xpm")), tr("Reload"), this, qOverload<>(&QDReporter::reload));
  reloadAction->setStatusTip(tr("Reload the current report"));
  m_menu->addSeparator();
  QAction* show = m_menu->addAction(tr("Show header"), this, &QDReporter::showDock);
  show->setCheckable(true);
  show->setChecked(!m_dock->isHidden());
  QAction* printHead = m_menu->addAction(tr("Print Header"), this, &QDReporter::printHeader);
  printHead->setEnabled(m_headerShown);
  m_menu->addSeparator();
  QTreeWidgetItem* selected = m_tree ? m_tree->currentItem() : nullptr;
  QAction* submit = m_menu->addAction(submitText(selected), this, &QDReporter::submitRavelin);
  submit->setEnabled(selected && selected->parent() && any);
  m_menu->addSeparator();
  QAction* html = m_menu->addAction(tr("Generate HTML"), this, &QDReporter::exportDoc);
  html->setStatusTip(tr("Generate the viewer's content to a HTML file"));
  connect(m_menu, &QMenu::hovered, this, [](QAction* action) {
    StudioInterface* studio = QDReporterShared::instance().studio;
    auto* main = studio ? qobject_cast<QMainWindow*>(studio->mainWindow()) : nullptr;
    if (main && main->statusBar()) main->statusBar()->showMessage(action->statusTip(), 2000);
  }, Qt::UniqueConnection);
}

void QDReporter::typeCheck(const QString& type) {
  if (type.isNull()) return;
  if (m_typeShown.value(type, false)) {
    m_typeShown.insert(type, false);
    m_filter.setCriterion(QDReporterFilter::Type, type);
  } else {
    m_typeShown.insert(type, true);
    m_filter.removeTypePattern(type);
  }
  display();
}

void QDReporter::showDock() {
  if (!m_dock->isHidden()) {
    removeDockWidget(m_dock);
    m_headerShown = false;
  } else {
    addDockWidget(Qt::TopDockWidgetArea, m_dock);
    m_dock->show();
    m_headerShown = true;
  }
}

void QDReporter::gotoMenu() {
  if (m_popupItem) moveDoc(m_popupItem);
}

void QDReporter::selItemChanged() {
  QTreeWidgetItem* item = m_tree->currentItem();
  m_popupSubmit->setText(submitText(item));
  m_popupSubmit->setEnabled(item && item->parent());
}

// ---------------------------------------------------------------- export, save, submit

DDocument* QDReporter::loadLinkedReport(const QString& path) {
  const QList<DStyle*> styles = shared().pref ? shared().pref->styles() : QList<DStyle*>();
  std::unique_ptr<QDReporterData> data = readReport(path, styles, shared().studio);
  if (!data) return nullptr;
  DDocument* document = data->document;
  data->document = nullptr;
  return document;
}

void QDReporter::exportDoc() {
  StudioInterface* studio = shared().studio;
  const QString config = (studio ? studio->libraryDir() : QStringLiteral(".")) + QStringLiteral("/dhtml.cfg");
  auto* dialog = new DExportHtmlDialog(m_mainView->getCurrentDoc(), config, this);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  if (studio) dialog->setPixmapDir(studio->pixmapDir());
  dialog->setHTMLWriter(new QDViewerHTMLWriter(), true);
  dialog->show();
}

void QDReporter::exportHTML(const QString& directory, const QString&, QDIProgressMonitor* progress,
                            QDILogMonitor* log) {
  StudioInterface* studio = shared().studio;
  const QString config = (studio ? studio->libraryDir() : QStringLiteral(".")) + QStringLiteral("/dhtml.cfg");
  QDReporterHTMLWriter writer(reports(), [this](DLink* link) { return nodeOfLink(link); }, progress, log);
  writer.setMode(DHTMLWriter::DOCUMENT_FILES);
  writer.setBaseForLink(directory);
  DExportHtml exporter(directory, config);
  if (studio) exporter.setPixmapDir(studio->pixmapDir());
  exporter.setHTMLWriter(&writer);
  const auto cancelled = [progress] { return progress && progress->wasCanceled(); };
  // Every report file written, by its canonical path: each is written once.
  QSet<QString> written;
  QString base;
  for (QDReporterData* record : displayed()) {
    if (cancelled()) return;
    if (base.isNull()) base = nativeDirOf(record->fileName);
    written.insert(QFileInfo(record->fileName).canonicalFilePath());
    if (!record->document) continue;
    const QString tag = record->document->tag();
    record->document->setTag(QFileInfo(record->fileName).fileName().section(QLatin1Char('.'), 0, 0));
    exporter.generate(record->document, progress, log);
    record->document->setTag(tag);
  }
  QStringList pending = writer.xrdLinkedFiles();
  while (!pending.isEmpty()) {
    const QStringList earlier = writer.xrdLinkedFiles();
    for (QString name : pending) {
      if (cancelled()) return;
      if (QDir::isRelativePath(name)) name = base + QLatin1Char('/') + name;
      const QString canonical = QFileInfo(name).canonicalFilePath();
      if (!canonical.isEmpty() && written.contains(canonical)) continue;
      if (DDocument* document = loadLinkedReport(name)) {
        written.insert(canonical);
        document->setTag(QFileInfo(name).fileName().section(QLatin1Char('.'), 0, 0));
        exporter.generate(document, progress, log);
        DDocument::deleteDocuments(document);
      } else if (log) {
        log->error(tr("Unable to open the report file '%1'").arg(name));
      }
    }
    pending.clear();
    for (const QString& name : writer.xrdLinkedFiles())
      if (!earlier.contains(name)) pending.append(name);
  }
  if (m_headerView->getCurrentDoc() && !cancelled()) exporter.generate(m_headerView->getCurrentDoc(), progress, log);
}

void QDReporter::saveAs() {
  QDReporterShared& s = shared();
  const QString caption = s.studio ? s.studio->productName() : tr("Report", "Default product name to dialogs box.");
  auto warn = [&](const QString& text) {
    if (s.warning) s.warning(this, caption, text);
    else QMessageBox::warning(this, caption, text);
  };
  for (const auto& report : m_reports) {
    const QString source = report->fileName;
    const QFileInfo sourceInfo(source);
    for (;;) {
      const QString dialogCaption = tr("Save %1 Report As", "%1 is the source file name.").arg(sourceInfo.fileName());
      const QString filter = tr("Report File") + QStringLiteral(" (*.xrd)");
      const QString chosen = s.saveFileName ? s.saveFileName(this, dialogCaption, sourceInfo.absolutePath(), filter)
                                            : QFileDialog::getSaveFileName(this, dialogCaption, sourceInfo.absolutePath(), filter);
      if (chosen.isEmpty()) break;
      const QFileInfo target(chosen);
      // The same file however its path is written (links, "..", another spelling).
      const QString targetCanonical = target.exists() ? target.canonicalFilePath()
                                                      : QFileInfo(target.absolutePath()).canonicalFilePath() +
                                                            QLatin1Char('/') + target.fileName();
      if (targetCanonical == sourceInfo.canonicalFilePath() || QDir::cleanPath(chosen) == QDir::cleanPath(source)) {
        warn(tr("Source and destination files are the sames.\nPlease select an other file."));
        continue;
      }
      if (target.exists()) {
        const QString text = tr("The file already exists.\nDo you want to overwrite it?");
        const bool yes = s.question ? s.question(this, caption, text)
                                    : QMessageBox::warning(this, caption, text, QMessageBox::Yes | QMessageBox::No |
                                                                                    QMessageBox::Cancel) == QMessageBox::Yes;
        if (!yes) continue;
      }
      QFile in(source);
      if (!in.open(QIODevice::ReadOnly)) {
        warn(tr("The file could not be save.\nPlease check if you have read permission."));
        break;
      }
      const QByteArray content = in.readAll();
      // Written beside and renamed at the end: a failed save leaves the old file as it was.
      QSaveFile out(chosen);
      if (!out.open(QIODevice::WriteOnly) || out.write(content) != content.size() || !out.commit())
        warn(tr("The file could not be save.\nPlease check if you have write permission."));
      break;
    }
  }
}

void QDReporter::submitRavelin() {
  StudioInterface* studio = shared().studio;
  if (!studio) return;
  QTextEdit* console = studio->outputConsole();
  studio->showOutputPage(console);
  auto say = [console](const QString& text) {
    if (console) console->append(text);
  };
  RavelinInterface* tracker = studio->ravelinInterface();
  if (!tracker) {
    say(tr("Submit Defect Report Failed ...\n"));
    return;
  }
  say(tr("Submit Defect Report ...\n"));
  auto* item = static_cast<QDRListViewItem*>(m_tree->currentItem());
  if (!item) {
    say(tr("No nodes selected\n"));
    say(tr("Stopped.\n"));
    return;
  }
  if (!item->document) {
    say(tr("Can't find data\n"));
    say(tr("Stopped.\n"));
    return;
  }
  const QString crlf = QStringLiteral("\r\n");
  QString headline = studio->productName() + QLatin1Char(':');
  QString description;
  if (!getNode().name.isEmpty()) {
    description += QStringLiteral("Test:       ") + getNode().name + crlf;
    headline += getNode().name + QLatin1Char(':');
  }
  QTreeWidgetItem* top = item;
  while (top->parent()) top = top->parent();
  const QString attachment =
      QDir::toNativeSeparators(QFileInfo(static_cast<QDRListViewItem*>(top)->fileDescription).absoluteFilePath());
  description += QStringLiteral("Report file:  ") + top->text(0) + crlf;
  headline += top->text(0) + QLatin1Char(':');
  description += QStringLiteral("Item failed:  ") + item->text(0) + crlf;
  headline += item->text(0);
  description += QStringLiteral("Item type:   ") + (item->node ? item->node->type : QString()) + crlf;
  if (tracker->createForm() != 1) {
    say(tracker->getErrorMessage() + QStringLiteral("\n"));
    say(tr("Stopped.\n"));
    return;
  }
  auto step = [&](short result) {
    if (result == 1) return;
    say(tr("Warning ...\n"));
    say(tracker->getErrorMessage() + QStringLiteral("\n"));
  };
  step(tracker->setHeadLine(headline));
  step(tracker->setDescription(description));
  step(tracker->addFileAttachment(attachment, tr("Report File")));
  if (tracker->showRavelinDefectWindow(0) != 1) {
    say(tracker->getErrorMessage() + QStringLiteral("\n"));
    say(tr("Stopped.\n"));
  }
}
