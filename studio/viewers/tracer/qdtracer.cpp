#include "qdtracer.h"

#include "qdteventdialog.h"
#include "qdtgeneratecsv.h"
#include "qdtracerpref.h"
#include "qdtsearchdialog.h"
#include "qdtstyle.h"
#include "qdttoolbar.h"
#include "qdtview.h"
#include "qdzoomdialog.h"
#include "tcf.h"
#include "tdf.h"
#include "tdflinereader.h"
#include "tdfmessages.h"
#include "tdfobjects.h"

#include "project/qdstplugin.h"
#include "toolkit/qdinstall.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QLocale>
#include <QScrollBar>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QStyle>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cstdio>
#include <vector>

namespace {

QString tr(const char* text, const char* comment = nullptr) {
  return QCoreApplication::translate("QDTracer", text, comment);
}

// What every tracer window of the process shares.
struct Shared {
  bool initialized = false;
  StudioInterface* studio = nullptr;
  // Every configuration list ever loaded stays: open databases point into them.
  std::vector<std::unique_ptr<TCFList>> configurations;
  bool disabled = false;
  int windowCount = 0;
  std::unique_ptr<QDTGenerateCSV> csv;
  QPointer<QDTToolBar> toolBar;  // the studio's one, in its main window
};

Shared& shared() {
  static Shared s;
  return s;
}

void errorDisplay(int severity, const QString& text, const QString& source, int line, int column) {
  QString out;
  if (!source.isEmpty()) out += source + u':';
  if (line) out += QString::number(line) + u':';
  if (column) out += QString::number(column) + u':';
  out += QCoreApplication::translate("Error Display", severity ? "error:" : "warning:") + u' ' + text;
  QDTracer::report(out);
}

// Whether a step ends at an object of this kind (the kinds of the step popup).
bool stopsStep(const TDFObject* o) {
  const bool* step = QDTracerPref::instance()->step;
  switch (o->kind()) {
    case TDFObject::Message:
    case TDFObject::MessageCall: return step[QDTracerPref::StepMessage];
    case TDFObject::Return: return step[QDTracerPref::StepReturn];
    case TDFObject::Instance: return step[QDTracerPref::StepInstance];
    case TDFObject::InstanceDelete: return step[QDTracerPref::StepDelete];
    case TDFObject::Note: return step[QDTracerPref::StepNote];
    case TDFObject::Action: return step[QDTracerPref::StepAction];
    case TDFObject::Synchronisation: return step[QDTracerPref::StepSynchro];
    default: return true;
  }
}

bool matches(const QString& text, const QString& pattern, const QRegularExpression& re) {
  return !re.pattern().isEmpty() ? re.match(text).hasMatch() : text.contains(pattern, Qt::CaseInsensitive);
}

}  // namespace

void QDTracer::initialize(QDRes* settings, StudioInterface* studio) {
  Shared& s = shared();
  s.studio = studio;
  if (s.initialized) return;
  s.initialized = true;
  setTraceMessageHandler(errorDisplay);
  QDTEvent::setErrorHandler([](const QString& where, const QString& text) {
    report(where.isEmpty() ? text : where + u' ' + text);
    if (!interactive) return;
    StudioInterface* st = shared().studio;
    QMessageBox::critical(st ? st->mainWindow() : nullptr, tr("Doderov Adovive Varoda"), tr("Error: %1").arg(text));
  });
  const QString lib = studio ? studio->libraryDir() : QDInstall::libraryDir();
  loadConfiguration(lib + QStringLiteral("/tracer.tcf"));
  QDTracerPref::instance()->read(settings);
  if (studio) studio->addResourceProducer(QDTracerPref::instance());
}

bool QDTracer::loadConfiguration(const QString& fileName) {
  Shared& s = shared();
  s.initialized = true;
  std::unique_ptr<TCFList> list(QFileInfo(fileName).isReadable() ? loadTCFFile(fileName, QDTStyle::create) : nullptr);
  if (!list) {
    // The studio keeps running; the viewer shows this message in place of traces.
    s.disabled = true;
    report(tr("Cannot open configuration file (\"tracer.tcf\").") + u' ' + fileName);
    return false;
  }
  QDTracerPref::instance()->addConfigurations(list.get());
  s.configurations.push_back(std::move(list));
  s.disabled = false;
  return true;
}

bool QDTracer::isDisabled() { return shared().disabled; }
StudioInterface* QDTracer::studio() { return shared().studio; }

void QDTracer::report(const QString& text) {
  StudioInterface* studio = shared().studio;
  if (QTextEdit* console = studio ? studio->outputConsole() : nullptr) console->append(text);
  else std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

void QDTracer::showStatus(const QString& text) {
  StudioInterface* studio = shared().studio;
  if (auto* main = qobject_cast<QMainWindow*>(studio ? studio->mainWindow() : nullptr)) main->statusBar()->showMessage(text, 5000);
}

QDTracer::QDTracer(int mode, const QStringList& staticFiles, const QStringList& dynamicFiles, QWidget* parent,
                   const char* name, Qt::WindowFlags flags)
    : QDStViewerWindow(parent, name, flags), m_static(staticFiles), m_dynamic(dynamicFiles) {
  if (!shared().initialized) initialize(nullptr, nullptr);
  m_studioIFace = shared().studio;
  if (m_studioIFace && m_studioIFace->mainWindow())
    setWindowTitle(tr("Doderov Adovive Varoda [%1]", "Window Title; %1 is the node name or a number").arg(++shared().windowCount));
  else
    setWindowTitle(tr("Doderov Adovive Varoda", "Window Title"));

  m_tree = new QTreeWidget;
  m_tree->setObjectName(QStringLiteral("instances"));
  m_tree->setHeaderLabel(tr("Instances"));
  connect(m_tree, &QTreeWidget::itemDoubleClicked, this, &QDTracer::treeDoubleClicked);
  connect(m_tree, &QTreeWidget::itemCollapsed, this, &QDTracer::treeCollapsed);
  connect(m_tree, &QTreeWidget::itemExpanded, this, &QDTracer::treeExpanded);

  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  m_message = new QLabel(central);
  m_message->setObjectName(QStringLiteral("message"));
  m_message->setWordWrap(true);
  m_message->hide();
  layout->addWidget(m_message);
  m_view = new QDTView(central);
  m_stopTrigger.never = 1;
  m_startTrigger.reset();
  m_stopTrigger.reset();
  m_view->setFilters(&m_filters, &m_startTrigger, &m_stopTrigger);
  connect(m_view, &QDTView::zoomInRequested, this, &QDTracer::zoomIn);
  connect(m_view, &QDTView::zoomOutRequested, this, &QDTracer::zoomOut);
  connect(m_view, &QDTView::filterEdit, this, &QDTracer::mnFilter);
  connect(m_view, &QDTView::findRequested, this, [this] { find(QString()); });
  connect(m_view, &QDTView::findNextMessage, this, [this](const QString& label) { find(label, true); });
  connect(m_view, &QDTView::filterAdded, this, [this](QDTEvent* event) {
    m_filters.add(event);
    placeAllAgain();
  });
  connect(m_view, &QDTView::statusText, this, [](const QString& text) { showStatus(text); });
  connect(m_view, &QDTView::contentsMouseMoved, this, [this](const QPoint& at) { updatePageIndicator(&at); });
  layout->addWidget(m_view, 1);
  setCentralWidget(central);
  m_split = nullptr;

  connect(this, &QDStViewerWindow::reloadFile, this, [this](const QString&) {
    if (this->mode() == 0 || this->mode() == 1) reload();
  });
  setMode(mode);
}

QDTracer::~QDTracer() {
  stopSurvey();
  if (m_channel && m_studioIFace) m_studioIFace->closeTdfChannel(m_channelNumber);
  m_view->setDatabase(nullptr, nullptr);
  m_view->setFilters(nullptr, nullptr, nullptr);
  // The dialogs may live under the studio's main window: they go with this window.
  delete m_filterDialog;
  delete m_triggerDialog;
  delete m_pageIndicator;
  delete m_tree;
}

void QDTracer::updatePageIndicator(const QPoint* at) {
  auto* main = qobject_cast<QMainWindow*>(m_studioIFace ? m_studioIFace->mainWindow() : nullptr);
  if (!main || !m_active || !QDTracerPref::instance()->pageBreaks) {
    delete m_pageIndicator;
    return;
  }
  if (!m_pageIndicator) {
    // A page icon and the row, column and count of the printed pages under the mouse.
    m_pageIndicator = new QWidget;
    m_pageIndicator->setObjectName(QStringLiteral("page-indicator"));
    m_pageIndicator->setToolTip(tr("Display current page line, column (under mouse pointer)\nand number of pages."));
    auto* row = new QHBoxLayout(m_pageIndicator);
    row->setContentsMargins(2, 0, 2, 0);
    auto* icon = new QLabel(m_pageIndicator);
    icon->setPixmap(style()->standardIcon(QStyle::SP_FileIcon).pixmap(14, 14));
    row->addWidget(icon);
    auto* text = new QLabel(m_pageIndicator);
    text->setObjectName(QStringLiteral("page"));
    row->addWidget(text);
    main->statusBar()->addPermanentWidget(m_pageIndicator);
  }
  m_pageIndicator->findChild<QLabel*>(QStringLiteral("page"))->setText(m_view->pageIndicatorText(at));
}

bool QDTracer::interactive = true;
bool QDTracer::resetAnswer = false;

void QDTracer::placeAllAgain() {
  if (!m_db || m_loading) return;
  m_view->resetMapping();
  m_view->placeAll();
  m_view->endMapping();
}

QDTFilterCenterDialog* QDTracer::filterDialog() {
  if (!m_filterDialog) {
    QWidget* parent = m_studioIFace && m_studioIFace->mainWindow() ? m_studioIFace->mainWindow() : this;
    m_filterDialog = new QDTFilterCenterDialog(&m_filters, parent, "dlgfilter");
    connect(m_filterDialog->events, &QDTEventList::changed, this, &QDTracer::placeAllAgain);
  }
  return m_filterDialog;
}

void QDTracer::mnFilter() {
  QDTFilterCenterDialog* d = filterDialog();
  d->refill();
  d->events->modified = m_filters.modified;
  if (interactive) d->exec();
  m_filters.modified = d->events->modified;
  placeAllAgain();
}

QDTTriggerDialog* QDTracer::triggerDialog() {
  if (!m_triggerDialog) {
    QWidget* parent = m_studioIFace && m_studioIFace->mainWindow() ? m_studioIFace->mainWindow() : this;
    m_triggerDialog = new QDTTriggerDialog(parent);
  }
  const bool timed = m_db && m_db->timeUnitCode() != TDF::NoUnit;
  m_triggerDialog->setTimeAvailable(timed, timed ? m_db->timeUnit() : QString());
  m_triggerDialog->start->setTrigger(m_startTrigger);
  m_triggerDialog->stop->setTrigger(m_stopTrigger);
  return m_triggerDialog;
}

void QDTracer::applyTriggerDialog() {
  m_triggerDialog->start->getTrigger(m_startTrigger);
  m_triggerDialog->stop->getTrigger(m_stopTrigger);
  placeAllAgain();
  if (!m_toolBarLinks.empty()) updateToolBar();
}

void QDTracer::mnTrigger() {
  QDTTriggerDialog* d = triggerDialog();
  if (interactive && d->exec() == QDialog::Accepted) applyTriggerDialog();
}

bool QDTracer::confirmClose() {
  if (!interactive) return true;
  QWidget* parent = m_studioIFace && m_studioIFace->mainWindow() ? m_studioIFace->mainWindow() : this;
  const auto ask = [parent](const QString& text) {
    return QMessageBox::question(parent, tr("Doderov Adovive Varoda"), text, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
  };
  if (m_filters.isModified() && !ask(tr("Unsaved filters, close anyway ?"))) return false;
  if ((m_startTrigger.isModified() || m_stopTrigger.isModified()) && !ask(tr("Unsaved triggers, close anyway ?")))
    return false;
  return true;
}

QWidget* QDTracer::contentOutlineWidget() const { return m_tree; }

QString QDTracer::currentDynamicFile() const {
  return m_current >= 0 && m_current < m_dynamic.size() ? m_dynamic[m_current] : QString();
}

void QDTracer::setFile(const QString& file) {
  QStringList files{file};
  setFiles(&files, nullptr, 0);
}

void QDTracer::setFiles(QStringList* first, QStringList* second, ViewerMode mode) {
  m_current = 0;
  if (first || second) {
    m_static.clear();
    m_dynamic.clear();
    if (second) {
      if (first) m_static = *first;
      m_dynamic = *second;
    } else {
      const QRegularExpression tdf(QRegularExpression::wildcardToRegularExpression(QStringLiteral("*.tdf")),
                                   QRegularExpression::CaseInsensitiveOption);
      for (const QString& f : *first) (tdf.match(QFileInfo(f).fileName()).hasMatch() ? m_dynamic : m_static).append(f);
    }
  }
  setMode(mode);
}

void QDTracer::setMode(ViewerMode mode) {
  QDStViewerWindow::setMode(mode);
  stopSurvey();
  if (mode != 4 && m_channel && m_studioIFace) {
    m_studioIFace->closeTdfChannel(m_channelNumber);
    m_channel = nullptr;
  }
  if (!resetMapping()) return;
  updateMenu();
  QStringList watched = m_static;
  if (!currentDynamicFile().isEmpty()) watched << currentDynamicFile();
  const bool survey = mode == 0 || mode == 1;
  setFileToSurvey(survey ? watched : QStringList());
  setListSurveyEnabled(survey);
}

void QDTracer::reload() { resetMapping(); }

void QDTracer::stopSurvey() {
  if (m_surveyTimer) m_surveyTimer->stop();
  m_follower.reset();
  m_stepReader.reset();
}

bool QDTracer::resetMapping() {
  if (m_loading) return true;  // a load in progress ends first
  m_loading = true;
  m_abortLoad = false;
  stopSurvey();
  staticLoad();
  if (!m_staticFailed) {
    if (mode() == 4) {
      m_view->setDatabase(m_db.get(), m_tcf);
      m_view->endMapping();
      if (!m_channel && m_studioIFace) {
        m_channel = m_studioIFace->openTdfChannel(&m_channelNumber);
        if (m_channel) m_studioIFace->connectTdfChannel(m_channel, this, SLOT(streamCharReceived(const char*)));
      }
    } else if (mode() == 1) {
      // The static part; the dynamic file is read by Step and Continue.
      m_view->setDatabase(m_db.get(), m_tcf);
      m_stepReader = std::make_unique<TDFLineReader>();
      const QString file = currentDynamicFile();
      if (file.isEmpty() || !m_stepReader->open(file)) {
        if (!file.isEmpty()) report(tr("Error: can't open file \"%1\"", "%1 is a file name").arg(file));
        m_stepReader.reset();
      }
      m_view->endMapping();
    } else if (mode() == 2) {
      m_view->setDatabase(m_db.get(), m_tcf);
      if (!currentDynamicFile().isEmpty()) {
        m_follower = std::make_unique<TDFFileFollower>(m_db.get(), currentDynamicFile());
        if (!m_surveyTimer) {
          m_surveyTimer = new QTimer(this);
          m_surveyTimer->setInterval(250);
          connect(m_surveyTimer, &QTimer::timeout, this, &QDTracer::pollSurvey);
        }
      }
      m_loading = false;
      pollSurvey();
      if (m_follower) m_surveyTimer->start();
    } else if (!dynamicLoad()) {
      return false;  // the window was deleted during the load
    }
  }
  m_loading = false;
  if (m_closeAfterLoad) QTimer::singleShot(0, this, &QWidget::close);
  return true;
}

void QDTracer::staticLoad() {
  m_view->setDatabase(nullptr, nullptr);
  clearGroups();
  m_db.reset();
  m_tcf = nullptr;
  m_tree->clear();
  m_staticItems.clear();
  m_instanceItems.clear();
  m_staticFailed = false;
  if (isDisabled()) {
    m_staticFailed = true;
    m_message->setText(tr("Cannot open configuration file (\"tracer.tcf\")."));
    m_message->show();
    return;
  }
  m_message->hide();
  m_db = std::make_unique<TDF>(shared().configurations.back().get());
  const int errors = traceErrorCount();
  for (const QString& f : m_static) {
    if (!QFileInfo(f).isReadable()) {
      report(tr("Error: can't open file \"%1\"", "%1 is a file name").arg(f));
      continue;
    }
    m_db->load(f);
  }
  m_db->setFileName(currentDynamicFile());
  m_tcf = m_db->configuration();
  if (traceErrorCount() > errors) {
    m_staticFailed = true;
    return;
  }
  for (TDFDefinitionBlock* block : m_db->definitionBlocks()) addBlockItems(block);
}

namespace {

const int kStaticRole = Qt::UserRole + 1;

TDFStaticInstance* staticOf(const QTreeWidgetItem* item) {
  return item ? reinterpret_cast<TDFStaticInstance*>(item->data(0, kStaticRole).value<quintptr>()) : nullptr;
}

}  // namespace

void QDTracer::addBlockItems(TDFDefinitionBlock* block) {
  // The static instances nested by their super instances.
  const QSignalBlocker quiet(m_tree);
  for (TDFStaticInstance* s : block->staticInstances()) {
    QTreeWidgetItem* parent = nullptr;
    if (TDFStaticInstance* super = s->superInstance()) {
      auto it = m_staticItems.find(super);
      if (it != m_staticItems.end()) parent = it->second;
      else report(tr("\"%1\": super instance doesn't have any QListViewItem.", "%1 is an instance name; used for internal error").arg(s->name()));
    }
    auto* item = parent ? new QTreeWidgetItem(parent, {s->name()}) : new QTreeWidgetItem(m_tree, {s->name()});
    item->setData(0, kStaticRole, QVariant::fromValue(quintptr(s)));
    item->setExpanded(true);
    m_view->setCollapsedMark(s, false);
    m_staticItems[s] = item;
    const TCFInstanceType* type = s->instanceType();
    if (type && !type->iconTag().isEmpty() && m_studioIFace) {
      const QPixmap icon(m_studioIFace->pixmapPath(type->iconTag()));
      if (icon.isNull()) report(tr("\"%1\": icon \"%2\" not found", "%1 is an instance type name, %2 the icon tag name").arg(type->name(), type->iconTag()));
      else item->setIcon(0, icon);
    }
  }
}

// The static instances directly inside one.
std::vector<TDFStaticInstance*> QDTracer::innerStatics(const TDFStaticInstance* model) const {
  std::vector<TDFStaticInstance*> out;
  if (!m_db) return out;
  for (TDFDefinitionBlock* block : m_db->definitionBlocks())
    for (TDFStaticInstance* s : block->staticInstances())
      if (s->superInstance() == model) out.push_back(s);
  return out;
}

void QDTracer::setCollapsed(TDFStaticInstance* model, bool mark) {
  // Set: the group and everything inside it. Clear: each takes the state of its own tree entry.
  bool own = mark;
  if (!mark) {
    auto it = m_staticItems.find(model);
    own = it != m_staticItems.end() && !it->second->isExpanded();
  }
  m_view->setCollapsedMark(model, own);
  for (TDFStaticInstance* inner : innerStatics(model)) setCollapsed(inner, mark);
}

void QDTracer::treeCollapsed(QTreeWidgetItem* item) {
  TDFStaticInstance* model = staticOf(item);
  if (!model || !item->childCount() || m_loading || !m_db) return;
  if (!m_view->groupOf(model)) {
    // A group instance stands for the collapsed instances.
    auto group = std::make_unique<TDFInstance>();
    group->setText(model->name());
    group->setStyle(model->style());
    group->setTime(m_db->currentTime());
    m_view->setGroup(model, group.get());
    m_groups.push_back(std::move(group));
  }
  setCollapsed(model, true);
  placeAllAgain();
}

void QDTracer::treeExpanded(QTreeWidgetItem* item) {
  TDFStaticInstance* model = staticOf(item);
  if (!model || m_loading || !m_db) return;
  if (TDFInstance* group = m_view->groupOf(model)) {
    m_view->setGroup(model, nullptr);
    if (m_view->selected() == group) m_view->select(nullptr);
    for (auto it = m_groups.begin(); it != m_groups.end(); ++it)
      if (it->get() == group) {
        m_groups.erase(it);
        break;
      }
  }
  setCollapsed(model, false);
  placeAllAgain();
}

void QDTracer::clearGroups() {
  m_view->clearCollapse();
  m_groups.clear();
}

bool QDTracer::dynamicLoad() {
  m_view->setDatabase(m_db.get(), m_tcf);
  const QString file = currentDynamicFile();
  TDFLineReader reader;
  if (!file.isEmpty() && !reader.open(file)) report(tr("Error: can't open file \"%1\"", "%1 is a file name").arg(file));
  if (reader.isOpen()) {
    QPointer<QDTracer> self(this);
    StudioInterface* studio = m_studioIFace;
    const qint64 size = std::max<qint64>(1, reader.size());
    // Positions in kilobytes keep the progress within an int for any file.
    if (studio) studio->beginProgress(int(std::min<qint64>(size / 1024 + 1, INT32_MAX)), tr("Loading Traces:"), tr("&Stop Loading"));
    QByteArray line;
    int lines = 0;
    while (!m_abortLoad && reader.readLine(line)) {
      TDFObject* o = m_db->parseLine(line.constData());
      if (o && o->kind() == TDFObject::DefinitionBlock) addBlockItems(o->asDefinitionBlock());
      if (studio && ++lines % 512 == 0) {
        // The progress lets events through: the window may be closed or deleted meanwhile.
        studio->advanceProgress(int(reader.position() / 1024));
        if (!self) return false;
      }
    }
    if (studio) studio->endProgress();
    if (!self) return false;
  }
  m_view->placeAll();
  for (TDFInstance* instance : m_db->instances()) addInstanceItem(instance);
  m_view->endMapping();
  return true;
}

void QDTracer::addInstanceItem(TDFInstance* instance) {
  if (m_instanceItems.count(instance)) return;
  // Under its static instance's entry, or at the top without one.
  QTreeWidgetItem* parent = nullptr;
  if (TDFStaticInstance* s = instance->staticInstance()) {
    auto it = m_staticItems.find(s);
    if (it == m_staticItems.end()) return;
    parent = it->second;
  }
  const QSignalBlocker quiet(m_tree);
  auto* item = parent ? new QTreeWidgetItem(parent, {instance->text()}) : new QTreeWidgetItem(m_tree, {instance->text()});
  item->setData(0, Qt::UserRole, QVariant::fromValue(quintptr(instance)));
  m_instanceItems[instance] = item;
}

void QDTracer::placeNew(TDFObject* o) {
  switch (o->kind()) {
    case TDFObject::DefinitionBlock:
      addBlockItems(o->asDefinitionBlock());
      break;
    case TDFObject::NewTrace:
      // A new trace starts the diagram again (its instances were dropped with the old dynamic part).
      m_view->resetMapping();
      for (auto& entry : m_instanceItems) delete entry.second;
      m_instanceItems.clear();
      break;
    default:
      if (m_view->placeObject(o) && o->asInstance()) addInstanceItem(o->asInstance());
      if (TDFMessage* m = o->asMessage()) {
        if (m->source()) addInstanceItem(m->source());
        if (m->target()) addInstanceItem(m->target());
      }
  }
}

void QDTracer::addTDFLine(const char* line) {
  if (!m_db || !line) return;
  if (m_paused) {
    m_pendingLines.append(QByteArray(line));
    return;
  }
  bool created = false;
  int status = 0;
  TDFObject* o = m_db->parseLine(line, &created, &status);
  if (!o) return;
  placeNew(o);
  m_view->endMapping();
  m_view->makeVisible(o);
}

void QDTracer::pollSurvey() {
  if (!m_follower || m_loading || m_paused) return;
  TDFObject* last = nullptr;
  const auto status = m_follower->poll([&](TDFObject* o, bool, int) {
    placeNew(o);
    last = o;
  });
  if (status == TDFFileFollower::Shrunk) {
    reload();
    return;
  }
  if (status == TDFFileFollower::Read) {
    m_view->endMapping();
    m_view->makeVisible(last);
  }
}

void QDTracer::setZoom(int type) {
  // One zoom change at a time in the process: a redraw lets events through.
  static bool changing = false;
  if (changing || type == m_view->zoomType() || type < 0 || type >= QDTZoom::count) return;
  changing = true;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  setFocus();
  QDTToolBar* bar = m_active ? toolBar() : nullptr;  // the toolbar follows the active window
  if (bar) {
    bar->setBusy(true);
    bar->showZoom(type);
  }
  m_view->setZoomType(type);
  QApplication::restoreOverrideCursor();
  if (bar) bar->setBusy(false);
  changing = false;
}
void QDTracer::mnZoom() {
  QDZoomDialog dialog(this);
  dialog.setObjectName(QStringLiteral("zoom"));
  dialog.setZoomType(m_view->zoomType());
  // A changed user zoom in use is redrawn by the view itself.
  if (interactive && dialog.exec() == QDialog::Accepted) setZoom(dialog.zoomType());
}

void QDTracer::zoomIn() { setZoom(QDTZoom::next(m_view->zoomType(), true)); }
void QDTracer::zoomOut() { setZoom(QDTZoom::next(m_view->zoomType(), false)); }

bool QDTracer::findNext(const QString& text) {
  if (!m_db || m_staticFailed || text.isEmpty()) return false;
  QRegularExpression re;
  if (text.contains(u'*') || text.contains(u'?'))
    re = QRegularExpression(QRegularExpression::wildcardToRegularExpression(text, QRegularExpression::UnanchoredWildcardConversion),
                            QRegularExpression::CaseInsensitiveOption);
  const int rows = m_view->rowCount();
  const int start = m_view->selected() ? m_view->rowOf(m_view->selected()) + 1 : 0;
  for (int i = 0; i < rows; ++i) {
    TDFObject* o = m_view->objectAtRow((start + i) % rows);
    if (matches(QDTView::labelOf(o), text, re)) {
      m_view->select(o);
      m_view->makeVisible(o);
      return true;
    }
  }
  for (TDFInstance* instance : m_view->lifelines())
    if (instance && matches(instance->text(), text, re)) {
      m_view->select(instance);
      m_view->makeVisible(instance);
      return true;
    }
  showStatus(tr("\"%1\" not found.").arg(text));
  return false;
}

bool QDTracer::search(const QDTSearchDialog& dialog) {
  const QString text = dialog.findText();
  if (!m_db || m_staticFailed || text.isEmpty()) return false;
  const QRegularExpression re(QDTSearchDialog::useWildcard()
                                  ? QRegularExpression::wildcardToRegularExpression(
                                        text, QRegularExpression::UnanchoredWildcardConversion)
                                  : text,
                              QRegularExpression::CaseInsensitiveOption);
  if (!re.isValid()) {
    showStatus(tr("\"%1\" not found.").arg(text));
    return false;
  }
  const int rows = m_view->rowCount();
  const int step = dialog.isForward() ? 1 : -1;
  int at = m_view->selected() ? m_view->rowOf(m_view->selected()) : (step > 0 ? -1 : rows);
  for (int i = 0; i < rows; ++i) {
    at = ((at + step) % rows + rows) % rows;
    TDFObject* o = m_view->objectAtRow(at);
    if (o && dialog.searchesKind(o->kind()) && re.match(QDTView::labelOf(o)).hasMatch()) {
      m_view->select(o);
      m_view->makeVisible(o);
      return true;
    }
  }
  if (dialog.searchesKind(TDFObject::Instance))
    for (TDFInstance* instance : m_view->lifelines())
      if (instance && instance != m_view->selected() && re.match(instance->text()).hasMatch()) {
        m_view->select(instance);
        m_view->makeVisible(instance);
        return true;
      }
  showStatus(tr("\"%1\" not found.").arg(text));
  return false;
}

void QDTracer::find(const QString& text) { find(text, false); }

void QDTracer::find(const QString& text, bool showDialog) {
  QWidget* parent = m_studioIFace && m_studioIFace->mainWindow() ? m_studioIFace->mainWindow() : this;
  QDTSearchDialog dialog(parent, "tracer-find", true);
  connect(&dialog, &QDTSearchDialog::nextSearch, this, [this, &dialog] { search(dialog); });
  if (!text.isEmpty()) {
    dialog.setFindText(text);
    search(dialog);
    if (!showDialog) return;
  }
  if (interactive) dialog.exec();
}

void QDTracer::treeDoubleClicked(QTreeWidgetItem* item, int) {
  auto* instance = reinterpret_cast<TDFInstance*>(item->data(0, Qt::UserRole).value<quintptr>());
  if (!instance || !m_db) return;
  m_view->select(instance);
  m_view->makeVisible(instance);
}

QDTGenerateCSV* QDTracer::csvGenerator() {
  if (!shared().csv) shared().csv = std::make_unique<QDTGenerateCSV>();
  return shared().csv.get();
}

void QDTracer::mnGenerateCSV() {
  if (m_db && !m_loading) csvGenerator()->generate(m_view, m_db.get(), m_view);
}

void QDTracer::print() {
  if (!m_db || m_loading || !QDTGenerateCSV::interactive) return;
  QDTracerPref* pref = QDTracerPref::instance();
  QPrinter printer(QPrinter::HighResolution);
  pref->applyPrinterSettings(printer);
  QPrintDialog dialog(&printer, this);
  dialog.setMinMax(pref->minPage, pref->maxPage);
  if (dialog.exec() != QDialog::Accepted) return;
  pref->takePrinterSettings(printer);
  showStatus(tr("Printing ..."));
  printTo(printer);
}

namespace {

// The picture in the corner of a printed page header, 40 points square: two
// lifelines and a call between them.
QPixmap printLogo() {
  QPixmap logo(40, 40);
  logo.fill(Qt::white);
  QPainter p(&logo);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(QColor(255, 250, 215));
  p.drawRect(3, 3, 14, 8);
  p.drawRect(23, 3, 14, 8);
  p.setPen(QPen(Qt::black, 1, Qt::DashLine));
  p.drawLine(10, 11, 10, 37);
  p.drawLine(30, 11, 30, 37);
  p.setPen(QPen(QColor(0, 0, 160), 2));
  p.drawLine(10, 20, 28, 20);
  p.drawLine(28, 20, 24, 17);
  p.drawLine(28, 20, 24, 23);
  p.setPen(QPen(QColor(0, 0, 160), 1, Qt::DashLine));
  p.drawLine(30, 30, 12, 30);
  return logo;
}

// The header and footer of a printed page of width `w` and height `h` printer pixels.
void drawPageDecorations(QPainter& p, int w, int h, double scale, int page, int total, int row, int column) {
  const QDTracerPref* pref = QDTracerPref::instance();
  p.setPen(QPen(Qt::black, 0));
  p.setBrush(Qt::NoBrush);
  if (pref->printHeader) {
    const int hh = int(pref->headerHeight * scale);
    p.drawRect(QRect(QPoint(0, 0), QPoint(w - 1, hh - 1)));
    static const QPixmap logo = printLogo();
    p.save();
    p.scale(scale, scale);
    p.drawPixmap(2, pref->headerHeight - logo.height() - 2, logo);
    p.restore();
    QFont font(QStringLiteral("Helvetica"), 18);
    p.setFont(font);
    p.drawText(QRect(QPoint(int(logo.width() * scale) + 12, 0), QPoint(w - 1, hh - 1)), Qt::AlignLeft | Qt::AlignVCenter,
               tr("     Doderov Adovive Varoda", "For page printing"));
  }
  if (pref->printFooter) {
    const QRect frame(QPoint(0, h - int(pref->footerHeight * scale)), QPoint(w - 1, h - 1));
    p.drawRect(frame);
    p.setFont(QFont(QStringLiteral("Helvetica"), 12));
    p.drawText(frame, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("  ") + QLocale().toString(QDate::currentDate(), QLocale::ShortFormat));
    p.setFont(QFont(QStringLiteral("Arial"), 10));
    p.drawText(frame, Qt::AlignRight | Qt::AlignBottom, QStringLiteral("%1/%2").arg(page).arg(total));
    p.drawText(frame, Qt::AlignRight | Qt::AlignTop, QStringLiteral("[%1,%2]").arg(row + 1).arg(column + 1));
  }
}

}  // namespace

int QDTracer::printTo(QPrinter& printer) {
  if (!m_db || m_loading) return 0;
  const QDTracerPref* pref = QDTracerPref::instance();
  StudioInterface* studio = m_studioIFace;
  // The printer's margins count only on a full page (else the paint area already lies inside them).
  QMarginsF margins;
  if (printer.fullPage()) margins = printer.pageLayout().marginsPixels(printer.resolution());
  const int left = int(margins.left()), top = int(margins.top());
  const int pageW = std::max(1, printer.width() - 2 * left), pageH = std::max(1, printer.height() - 2 * top);
  if (studio) studio->beginProgress(1, tr("Printing:"), tr("&Abort"));

  // A printer pixel is not a screen pixel: the diagram is laid out again at the printing zoom.
  const double scale = printer.resolution() / 72.0;
  const int zoom = m_view->zoomType();
  const QPoint position(m_view->horizontalScrollBar()->value(), m_view->verticalScrollBar()->value());
  const bool printingZoom = scale < 0.9 || scale > 1.1;
  if (printingZoom) {
    QDTracerPref::instance()->printingZoom = float(QDTZoom::factor(zoom) * scale);
    m_view->setZoomType(10, true);
  }
  const int headerArea = pref->printHeader ? int((pref->headerHeight + pref->headerGap) * scale) : 0;
  const int footerArea = pref->printFooter ? int((pref->footerHeight + pref->footerGap) * scale) : 0;
  const int drawH = std::max(1, pageH - headerArea - footerArea);
  const QSize contents = m_view->contentsSize();
  const int columns = (contents.width() + pageW - 1) / pageW, rows = (contents.height() + drawH - 1) / drawH;
  const int total = std::max(1, rows * columns);

  // The range the printer asks for, in its order.
  const bool all = printer.printRange() == QPrinter::AllPages;
  const int from = all ? 1 : std::max(printer.fromPage(), 1);
  const int to = all || printer.toPage() <= 0 ? total : std::min(printer.toPage(), total);
  const bool downwards = printer.pageOrder() == QPrinter::LastPageFirst;
  const int count = std::abs(to - from) + 1;
  if (studio) {
    studio->endProgress();
    studio->beginProgress(count, tr("Printing:"), tr("&Abort"));
  }
  // The progress lets events through: a close waits for the end of the printing, as for a load.
  QPointer<QDTracer> self(this);
  m_loading = true;
  QPainter painter;
  if (painter.begin(&printer)) {
    int done = 0;
    for (int page = downwards ? to : from; downwards ? page >= from : page <= to; page += downwards ? -1 : 1) {
      if (studio) studio->advanceProgress(++done);
      if (!self) return done;
      showStatus(tr("Printing page %1/%2", "%1 and %2 and page numbers").arg(page).arg(total));
      const int row = (page - 1) / columns, column = (page - 1) % columns;
      painter.save();
      painter.translate(left, top);
      painter.setClipping(false);
      drawPageDecorations(painter, pageW, pageH, scale, page, total, row, column);
      painter.translate(0, headerArea);
      const QRect area(column * pageW, row * drawH + 1, pageW, drawH - 2);
      painter.translate(-area.left(), -row * drawH);
      painter.setClipRect(area);
      m_view->paintDiagram(painter, area);
      painter.restore();
      if (done < count && !printer.newPage()) break;
    }
    painter.end();
  }
  if (printingZoom) {
    m_view->setZoomType(zoom, true);
    m_view->horizontalScrollBar()->setValue(position.x());
    m_view->verticalScrollBar()->setValue(position.y());
  }
  if (studio) studio->endProgress();
  if (!self) return count;
  m_loading = false;
  m_view->widget()->update();
  if (m_closeAfterLoad) {
    m_closeAfterLoad = false;
    m_abortLoad = false;
    QTimer::singleShot(0, this, &QWidget::close);
  }
  showStatus(count == 1 ? tr("1 page printed") : tr("%1 pages printed", "%1 is a number >1").arg(count));
  return count;
}

void QDTracer::mnStepOver() {
  if (m_staticFailed || !m_stepReader || !m_db) {
    showStatus(tr("No more traces."));
    return;
  }
  QByteArray line;
  TDFObject* last = nullptr;
  while (m_stepReader->readLine(line)) {
    TDFObject* o = m_db->parseLine(line.constData());
    if (!o) continue;
    placeNew(o);
    // A drawn object of a kind chosen in the step popup ends the step (an instance
    // without its creating call does not).
    if ((m_view->rowOf(o) >= 0 || (o->asInstance() && o->asInstance()->creatingMessage())) && stopsStep(o)) {
      last = o;
      break;
    }
  }
  m_view->endMapping();
  if (last) {
    m_view->select(last);
    m_view->makeVisible(last);
  } else {
    m_stepReader.reset();
    showStatus(tr("No more traces."));
  }
}

void QDTracer::mnContinue() {
  if (m_staticFailed || !m_stepReader || !m_db) {
    showStatus(tr("No more traces."));
    return;
  }
  showStatus(tr("Loading traces..."));
  QByteArray line;
  TDFObject* last = nullptr;
  while (m_stepReader->readLine(line))
    if (TDFObject* o = m_db->parseLine(line.constData())) {
      placeNew(o);
      last = o;
    }
  m_stepReader.reset();
  m_view->endMapping();
  m_view->makeVisible(last);
  showStatus(tr("Traces loaded."));
}

void QDTracer::mnRestart() { setMode(1); }
void QDTracer::mnModeNormal() { if (mode() != 0) setMode(0); }
void QDTracer::mnModeSbs() { if (mode() != 1) setMode(1); }
void QDTracer::mnModeFOTF() { if (mode() != 2) setMode(2); }

void QDTracer::mnClearLog() {
  if (QTextEdit* console = m_studioIFace ? m_studioIFace->outputConsole() : nullptr) console->clear();
}

void QDTracer::reset() {
  const bool yes = interactive
      ? QMessageBox::question(this, tr("Doderov Adovive Varoda"), tr("Are you sure you want to reset the Runtime Traces?"),
                              QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes
      : resetAnswer;
  if (!yes) return;
  for (const QString& name : m_dynamic) {
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
      report(tr("Error: can't open file \"%1\"", "%1 is a file name").arg(name));
  }
  resetMapping();
}

QMenu* QDTracer::buildMenu() {
  auto* menu = new QMenu(tr("&Runtime Trace"), this);
  menu->setObjectName(QStringLiteral("tracer-menu"));
  menu->addAction(tr("Zoom &normal"), this, &QDTracer::mnZoomNormal);
  menu->addAction(tr("Zoom &in"), this, &QDTracer::zoomIn);
  menu->addAction(tr("Zoom &out"), this, &QDTracer::zoomOut);
  menu->addSeparator();
  QMenu* modes = menu->addMenu(tr("Display Mode"));
  auto addMode = [&](const QString& text, void (QDTracer::*slot)(), int id) {
    QAction* a = modes->addAction(text, this, slot);
    a->setCheckable(true);
    a->setData(id);
  };
  addMode(tr("All"), &QDTracer::mnModeNormal, 0);
  addMode(tr("Step By Step"), &QDTracer::mnModeSbs, 1);
  addMode(tr("On The Fly"), &QDTracer::mnModeFOTF, 2);
  QAction* step = menu->addAction(tr("Step"), this, &QDTracer::mnStepOver);
  step->setShortcut(Qt::Key_F10);
  step->setData(109);
  menu->addAction(tr("Restart"), this, &QDTracer::mnRestart)->setData(110);
  menu->addAction(tr("Continue"), this, &QDTracer::mnContinue)->setData(111);
  menu->addSeparator();
  menu->addAction(tr("Reload"), this, &QDTracer::reload)->setData(112);
  menu->addAction(tr("Clear log Window"), this, &QDTracer::mnClearLog);
  menu->addSeparator();
  menu->addAction(tr("Filters..."), this, &QDTracer::mnFilter);
  menu->addAction(tr("Triggers..."), this, &QDTracer::mnTrigger);
  menu->addAction(tr("Generate CSV ..."), this, &QDTracer::mnGenerateCSV);
  return menu;
}

void QDTracer::updateMenu() {
  if (!m_menu) return;
  for (QAction* a : m_menu->actions()) {
    if (a->menu()) {  // the display modes
      for (QAction* m : a->menu()->actions()) {
        m->setChecked(m->data().toInt() == mode());
        m->setEnabled(mode() != 4);
      }
      continue;
    }
    const int id = a->data().toInt();
    if (id >= 109 && id <= 111) a->setEnabled(mode() == 1);
    if (id == 112) a->setEnabled(isReloadAvailable());
  }
}

QDTToolBar* QDTracer::toolBar() {
  Shared& s = shared();
  auto* main = m_studioIFace ? qobject_cast<QMainWindow*>(m_studioIFace->mainWindow()) : nullptr;
  if (main) {
    if (!s.toolBar || s.toolBar->parent() != main) s.toolBar = new QDTToolBar(tr("Doderov Adovive Varoda Toolbar"), main);
    return s.toolBar;
  }
  if (!m_ownToolBar) m_ownToolBar = new QDTToolBar(tr("Doderov Adovive Varoda Toolbar"), this);
  return m_ownToolBar;
}

void QDTracer::connectToolBar() {
  QDTToolBar* bar = toolBar();
  for (const auto& c : m_toolBarLinks) disconnect(c);
  m_toolBarLinks = {
      connect(bar, &QDTToolBar::triggerClicked, this, &QDTracer::mnTrigger),
      connect(bar, &QDTToolBar::stepOverClicked, this, &QDTracer::mnStepOver),
      connect(bar, &QDTToolBar::continueClicked, this, &QDTracer::mnContinue),
      connect(bar, &QDTToolBar::restartClicked, this, &QDTracer::mnRestart),
      connect(bar, &QDTToolBar::TDFChanged, this, &QDTracer::selectDynamicFile),
      connect(bar, &QDTToolBar::pauseClicked, this, &QDTracer::togglePause),
      connect(bar, &QDTToolBar::zoomChanged, this, &QDTracer::setZoom),
  };
  updateToolBar();
}

void QDTracer::updateToolBar() {
  QDTToolBar* bar = toolBar();
  QStringList names;
  for (const QString& f : m_dynamic) names << QFileInfo(f).fileName();
  bar->setPauseAllowed(mode() == 2 || mode() == 4);
  bar->setAllEnabled(true);
  if (mode() == 1) bar->setStepMode(true);
  else
    for (QToolButton* b : {bar->stepOver, bar->cont, bar->restart})
      if (b) b->setEnabled(false);
  bar->setTDFList(names, m_current);
  bar->setPauseText(m_paused ? tr("Resume Traces") : tr("Pause Traces"));
  bar->setPauseState(m_paused ? 1 : 0);
  bar->setTriggersActive(m_startTrigger.mode != 0 || m_stopTrigger.mode != 0);
  bar->showZoom(m_view->zoomType());
}

void QDTracer::selectDynamicFile(int index) {
  if (index < 0 || index >= m_dynamic.size() || index == m_current || m_loading) return;
  m_current = index;
  setMode(mode());
  if (m_toolBarLinks.size()) updateToolBar();
}

void QDTracer::setPaused(bool paused) {
  if (paused == m_paused) return;
  m_paused = paused;
  if (!paused) {
    const QList<QByteArray> lines = std::exchange(m_pendingLines, {});
    for (const QByteArray& l : lines) addTDFLine(l.constData());
    pollSurvey();
  }
  if (!m_toolBarLinks.empty()) updateToolBar();
}

void QDTracer::activated() {
  QDStViewerWindow::activated();
  m_active = true;
  updatePageIndicator(nullptr);
  connectToolBar();
  if (!m_menu) {
    m_menu = buildMenu();
    QMainWindow* main = m_studioIFace ? qobject_cast<QMainWindow*>(m_studioIFace->mainWindow()) : nullptr;
    if (main) m_menuId = m_studioIFace->insertPluginMenu(m_menu->title(), m_menu);
    else menuBar()->addMenu(m_menu);
  }
  updateMenu();
  emit stateChanged();
}

void QDTracer::desactivated() {
  QDStViewerWindow::desactivated();
  m_active = false;
  updatePageIndicator(nullptr);
  for (const auto& c : m_toolBarLinks) disconnect(c);
  m_toolBarLinks.clear();
  if (m_menuId >= 0 && m_studioIFace) {
    m_studioIFace->removePluginMenu(m_menuId);
    m_menuId = -1;
    delete m_menu;
  }
}

void QDTracer::closeEvent(QCloseEvent* event) {
  if (m_loading) {
    // Closing in the middle of a load: the load stops at its next step and the window closes then.
    m_abortLoad = true;
    m_closeAfterLoad = true;
    event->ignore();
    return;
  }
  if (!confirmClose()) {
    event->ignore();
    return;
  }
  stopSurvey();
  if (m_menuId >= 0 && m_studioIFace) {
    m_studioIFace->removePluginMenu(m_menuId);
    m_menuId = -1;
  }
  m_active = false;
  updatePageIndicator(nullptr);
  QDStViewerWindow::closeEvent(event);
}
