// The coverage window: loading the files into an engine context, the
// outline, the commands and the HTML export; and the shared plug-in state.
#include "qdcvi.h"
#include "qdduvpref.h"

#include "project/qdstplugin.h"
#include "toolkit/qdlogmonitor.h"
#include "toolkit/qdoutput.h"
#include "toolkit/qdprogressmonitor.h"

#include <QApplication>
#include <QDateTime>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QStatusBar>
#include <QStyle>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QRegularExpression>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

QString tr(const char* text, const char* comment = nullptr) { return QCoreApplication::translate("QDCVI", text, comment); }

const int kNodeRole = Qt::UserRole + 1;
const int kTestRole = Qt::UserRole + 2;
const int kKindRole = Qt::UserRole + 3;   // 2001 tests root, 2002 test, 2011 structure root, 2012 node
const int kOrderRole = Qt::UserRole + 4;  // a test's trace-file index, a file's description-file number
const int kDateRole = Qt::UserRole + 5;   // a test's date in seconds since 1970
const int kNameRole = Qt::UserRole + 6;   // a test's name

// A small square in the colour of a coverage level (none above 4).
QIcon levelIcon(int level) {
  static const QColor colours[] = {QColor(255, 49, 29), QColor(255, 129, 17), QColor(255, 200, 0), QColor(160, 200, 0),
                                   QColor(0, 165, 0)};
  if (level < 0 || level > 4) return QIcon();
  QPixmap p(10, 10);
  p.fill(colours[level]);
  return QIcon(p);
}

RikNode* nodeOf(QTreeWidgetItem* item) {
  return item ? reinterpret_cast<RikNode*>(item->data(0, kNodeRole).value<quintptr>()) : nullptr;
}

}  // namespace

QDCVI* QDCVI::s_loading = nullptr;
bool QDCVI::s_fatal = false;

QDCVIShared& QDCVIShared::instance() {
  static QDCVIShared shared;
  return shared;
}

void QDCVIShared::setUp(StudioInterface* s, QDRes* settings) {
  studio = s;
  if (!pref) {
    pref = new QDDuvPref(studio);
    if (studio) studio->addResourceProducer(pref);
  }
  if (settings) {
    if (settings->type() == QDRes::Group)
      for (QDRes* child = settings->toResGroup()->child(); child; child = child->next())
        if (child->tag() == "duv_viewer") pref->readSettings(child);
    pref->readSettings(settings);
  }
  const struct { const char* key; const char* text; } table[] = {
    {"APIRIK_MSG_SOURCE_CHANGED", "Source file %1 appears to have changed since instrumentation time"},
    {"APIRIK_MSG_SOURCE_OLDER", "Source file %1 appears to be older than the one used at instrumentation time"},
    {"APIRIK_MSG_SYNTAX_ERROR", "While analyzing, %1 %2 %3"},
    {"APIRIK_MSG_LEXICAL_ERROR", "Lexical error: %1 %2 %3"},
    {"APIRIK_MSG_INTERNAL_ERROR", "Internal error: %1"},
    {"APIRIK_MSG_FATAL_ERROR", "Fatal error: %1"},
    {"APIRIK_MSG_FATAL_ERROR2", "Fatal error: %1 %2"},
    {"APIRIK_MSG_NO_MEMORY_LEFT", "Not enough memory to perform some Coverage Viewer operations\nIf the problem persist, please "
                                  "consider closing some applications and restarting"},
    {"APIRIK_MSG_EXEC_ERROR", "Error during execution time: \"%1\" in traces file %2"},
    {"APIRIK_MSG_NO_MORE_COUNT", "Info: some coverage traces are count-orientated and others not, count is ignored"},
    {"APIRIK_MSG_FDC_REDUNDANT", "Info: some fdc files are redundant with some others; they are ignored"},
  };
  for (const auto& entry : table) messages.insert(QString::fromLatin1(entry.key), tr(entry.text));
}

QString QDCVIShared::messageText(const char* key, const QStringList& args) const {
  QString text = messages.value(QString::fromLatin1(key));
  for (int i = 0; i < args.size(); ++i) {
    const QString mark = QStringLiteral("%%1").arg(i + 1);
    if (!text.contains(mark)) break;
    text.replace(mark, args[i]);
  }
  return text;
}

bool QDCVI::engineMessage(int, const char* key, const QStringList& args) {
  QDCVIShared& shared = QDCVIShared::instance();
  QString text = shared.messageText(key, args);
  if (text.isEmpty()) text = QString::fromLatin1(key) + QLatin1Char(' ') + args.join(QLatin1Char(' '));
  if (s_loading) s_loading->addMessage(text);
  if (shared.studio) {
    if (QDILogMonitor* console = shared.studio->messageConsole()) console->log(text);
    shared.studio->showConsole(1);
  }
  return true;
}

void QDCVI::engineFatal() {
  s_fatal = true;
  QDCVIShared& shared = QDCVIShared::instance();
  if (!shared.interactive) return;
  QMessageBox::critical(shared.studio ? shared.studio->mainWindow() : nullptr, tr("Code Coverage"),
                        tr("A fatal error has occurred during some Coverage Viewer tasks.\nCurrent file load (if any) is "
                           "ignored.\nPlease check console output for further information"));
}

QDCVI::QDCVI(QWidget* parent, const char* name, const QStringList& descriptions, const QStringList& traces)
    : QDStViewerWindow(parent, name) {
  setWindowTitle(tr("Code Coverage"));
  m_outline = new QTreeWidget(this);
  m_outlineGuard = m_outline;
  m_outline->setColumnCount(1);
  m_outline->header()->hide();
  m_outline->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  m_outline->setRootIsDecorated(true);
  m_outline->hide();
  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  m_messageLabel = new QLabel(central);
  m_messageLabel->setWordWrap(true);
  m_messageLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
  m_messageLabel->hide();
  layout->addWidget(m_messageLabel);
  m_tab = new QTabWidget(central);
  m_tab->setTabPosition(QTabWidget::South);
  auto page = [&](QLabel** title, QWidget* inner) {
    auto* w = new QWidget(m_tab);
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(5, 5, 5, 5);
    *title = new QLabel(w);
    l->addWidget(*title);
    inner->setParent(w);
    l->addWidget(inner, 1);
    return w;
  };
  m_source = new QDDuvSource();
  m_rates = new QDDuvRate();
  m_tab->addTab(page(&m_sourceTitle, m_source), tr("Source"));
  m_tab->addTab(page(&m_ratesTitle, m_rates), tr("Rates"));
  layout->addWidget(m_tab, 1);
  setCentralWidget(central);
  applyPreferences();
  connect(m_outline, &QTreeWidget::currentItemChanged, this, [this] { NewTreeSelection(); });
  connect(m_outline, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int) {
    auto* test = reinterpret_cast<RikTest*>(item->data(0, kTestRole).value<quintptr>());
    if (test) ChangeTest(test);
  });
  connect(m_tab, &QTabWidget::currentChanged, this, &QDCVI::ChangeTab);
  connect(m_rates, &QDDuvRate::treeFileSelectNodeId, this, &QDCVI::selectNodeId);
  connect(m_source, &QDDuvSource::CanGoBack, this, &QDCVI::BackState);
  connect(m_source, &QDDuvSource::CanGoFwd, this, &QDCVI::FwdState);
  connect(m_source, &QDDuvSource::LineChanged, this, &QDCVI::MoveNode);
  connect(m_source, &QDDuvSource::lineNumberChanged, this, &QDCVI::updateStatusBar);
  m_outline->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(m_outline, &QTreeWidget::customContextMenuRequested, this, &QDCVI::showPopupMenu);
  connect(this, &QDStViewerWindow::reloadFile, this, &QDCVI::fileToReload);
  if (QDDuvPref* pref = QDCVIShared::instance().pref)
    connect(pref, &QDDuvPref::preferencesChanged, this, &QDCVI::applyPreferences);
  m_loadingAllowed = true;
  m_descriptions = descriptions;
  m_traces = traces;
  QStringList first = descriptions, second = traces;
  QDStViewerWindow::setFiles(&first, &second, 0);
  reload();
}

QDCVI::~QDCVI() {
  if (m_menuId >= 0 && QDCVIShared::instance().studio) QDCVIShared::instance().studio->removePluginMenu(m_menuId);
  m_source->clear();
  m_rates->clear();
  ApiRikFreeContext(m_context);
  delete m_popup;
  delete m_lineBox;
  // The studio may have moved the outline into its own area: it goes with the window.
  if (m_outlineGuard && m_outline->parent() != this) delete m_outline;
}

void QDCVI::addMessage(const QString& text) {
  m_messages.append(text);
  m_messageLabel->setText(m_messages.join(QLatin1Char('\n')));
  m_messageLabel->show();
}

void QDCVI::reload() {
  if (!m_loadingAllowed) return;
  QStringList open;
  for (QTreeWidgetItemIterator it(m_outline); *it; ++it)
    if ((*it)->isExpanded()) open.append((*it)->text(0));
  m_loadingAllowed = false;
  load();
  m_loadingAllowed = true;
  for (const QString& text : open)
    for (QTreeWidgetItemIterator it(m_outline); *it; ++it)
      if ((*it)->text(0) == text) { (*it)->setExpanded(true); break; }
}

void QDCVI::fileToReload(const QString&) {
  m_loadingAllowed = true;
  if (canReload()) reload();
}

void QDCVI::load() {
  m_outline->clear();
  m_source->clear();
  m_rates->clear();
  ApiRikFreeContext(m_context);
  m_context = nullptr;
  m_view = nullptr;
  m_current = nullptr;
  m_messages.clear();
  m_messageLabel->clear();
  m_messageLabel->hide();
  m_backAvailable = m_fwdAvailable = false;
  enableNavigation();
  ApiRikSetMessageCallback(engineMessage);
  ApiRikSetFatalCallback(engineFatal);
  ApiRikSetTextCallback(nullptr);
  m_context = ApiRikNewContext();
  if (!m_context) return;
  ApiRikSetMergeTests(m_context, !m_testByTest);
  StudioInterface* studio = QDCVIShared::instance().studio;
  const int total = int(m_descriptions.size() + m_traces.size());
  if (studio) studio->beginProgress(total, tr("Loading coverage files"), tr("&Stop Loading"));
  s_loading = this;
  int loaded = 0, done = 0;
  const QStringList files = m_descriptions + m_traces;
  for (const QString& file : files) {
    s_fatal = false;
    const int result = ApiRikLoadFile(m_context, file.toLocal8Bit());
    const bool description = done < m_descriptions.size();
    if (description && result == RIK_LOADED_FDC && !s_fatal) ++loaded;
    switch (result) {
      case RIK_CANNOT_OPEN: addMessage(tr("Cannot open the file %1").arg(file)); break;
      case RIK_UNKNOWN_FILE: addMessage(tr("%1 is neither a coverage description nor a coverage trace").arg(file)); break;
      case RIK_FDC_TOO_OLD: addMessage(tr("The coverage description %1 is too old").arg(file)); break;
      case RIK_FDC_NO_SECTION: addMessage(tr("The coverage description %1 holds no valid annotated structure").arg(file)); break;
      case RIK_TIO_REJECTED: addMessage(tr("The coverage trace %1 was rejected").arg(file)); break;
      case RIK_FAILED: addMessage(tr("The file %1 could not be loaded").arg(file)); break;
      default: break;
    }
    QCoreApplication::processEvents();
    if (studio) studio->advanceProgress(++done);
    else ++done;
  }
  if (loaded) {
    ApiRikBuild(m_context);
    m_view = ApiRikNewView(m_context);
  }
  if (loaded && m_view) {
    fillOutline();
    m_current = ApiRikGetRootNode(m_context);
    showCurrent();
    buildMenu();
  } else {
    ApiRikFreeContext(m_context);
    m_context = nullptr;
    m_view = nullptr;
  }
  s_loading = nullptr;
  if (studio) studio->endProgress();
  QCoreApplication::processEvents();
}

void QDCVI::fillOutline() {
  const QSignalBlocker block(m_outline);
  RikNode* root = ApiRikGetRootNode(m_context);
  auto* rootItem = new QTreeWidgetItem(m_outline, {tr("Root")});
  rootItem->setData(0, kNodeRole, quintptr(root));
  rootItem->setData(0, kKindRole, 2011);
  int files = 0;
  std::function<void(QTreeWidgetItem*, RikNode*)> add = [&](QTreeWidgetItem* parent, RikNode* node) {
    for (RikNode* child = ApiRikGetNodeFirstChild(node); child; child = ApiRikGetNodeNext(child)) {
      auto* item = new QTreeWidgetItem(parent, {ApiRikGetNodeName(child)});
      item->setData(0, kNodeRole, quintptr(child));
      item->setData(0, kKindRole, 2012);
      item->setData(0, kOrderRole, ApiRikGetNodeType(child) == 1 ? ++files : 0);
      item->setIcon(0, levelIcon(ApiRikGetNodeHowCovered(m_context, m_view, child)));
      add(item, child);
    }
  };
  add(rootItem, root);
  if (m_fileSort == 0) sortRoot(2011, 0);
  rootItem->setExpanded(true);
  if (!ApiRikGetMergeTests(m_context)) {
    auto* tests = new QTreeWidgetItem({tr("Tests")});
    tests->setFlags(Qt::ItemIsEnabled);
    tests->setData(0, kKindRole, 2001);
    m_outline->insertTopLevelItem(0, tests);
    int index = 0;
    for (RikTest* t = ApiRikGetFirstTest(m_context); t; t = ApiRikGetNextTest(t)) {
      const QString date = ApiRikGetTestDate(t);
      QString text = ApiRikGetTestName(t);
      if (!date.isEmpty()) text += QStringLiteral(" [") + date + QLatin1Char(']');
      auto* item = new QTreeWidgetItem(tests, {text});
      item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
      item->setCheckState(0, Qt::Checked);
      item->setData(0, kTestRole, quintptr(t));
      item->setData(0, kKindRole, 2002);
      item->setData(0, kOrderRole, index++);
      item->setData(0, kNameRole, ApiRikGetTestName(t));
      item->setData(0, kDateRole, QDateTime::fromString(date, Qt::TextDate).toSecsSinceEpoch());
    }
    // A reload brings the tests back in trace-file order.
    m_testSort = 0;
  }
  m_outline->resizeColumnToContents(0);
}

void QDCVI::updateCoverageIcons() {
  if (!m_context || !m_view) return;
  for (QTreeWidgetItemIterator it(m_outline); *it; ++it) {
    RikNode* node = nodeOf(*it);
    if (node && ApiRikGetNodeType(node) != 0) (*it)->setIcon(0, levelIcon(ApiRikGetNodeHowCovered(m_context, m_view, node)));
  }
}

void QDCVI::showCurrent() {
  if (!m_context || !m_view) return;
  RikNode* node = m_current ? m_current : ApiRikGetRootNode(m_context);
  const QString name = ApiRikGetNodeName(node);
  if (m_tab->currentIndex() == 1) {
    m_ratesTitle->setText(name);
    m_rates->show(m_context, m_view, node);
  } else {
    m_sourceTitle->setText(name);
    m_source->show(m_context, m_view, node);
  }
}

void QDCVI::NewTreeSelection() {
  RikNode* node = nodeOf(m_outline->currentItem());
  if (!node || !m_context) return;
  m_current = node;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  showCurrent();
  buildMenu();
  QApplication::restoreOverrideCursor();
}

void QDCVI::ChangeTab(int) {
  if (!m_context) return;
  if (m_tab->currentIndex() == 1) m_rates->refresh();
  showCurrent();
}

void QDCVI::selectNodeId(NodeId node) {
  for (QTreeWidgetItemIterator it(m_outline); *it; ++it)
    if (nodeOf(*it) == node) {
      for (QTreeWidgetItem* p = (*it)->parent(); p; p = p->parent()) p->setExpanded(true);
      m_outline->setCurrentItem(*it);
      m_outline->scrollToItem(*it);
      return;
    }
}

bool QDCVI::selectNodeNamed(const QString& name) {
  for (QTreeWidgetItemIterator it(m_outline); *it; ++it)
    if (nodeOf(*it) && (*it)->text(0) == name) {
      selectNodeId(nodeOf(*it));
      return true;
    }
  return false;
}

bool QDCVI::switchKind(const QString& name) {
  if (!m_context || !m_view) return false;
  RikNode* node = m_current ? m_current : ApiRikGetRootNode(m_context);
  for (RikFamily* f = ApiRikGetFirstFamily(m_context, node); f; f = ApiRikGetNextFamily(f)) {
    QList<RikSelecter*> kinds;
    for (RikSelecter* s = ApiRikGetFirstSelecter(f); s; s = ApiRikGetNextSelecter(s))
      if (!ApiRikGetSelecterKey(s).isNull() && ApiRikIsSelecterSelectable(s)) kinds.append(s);
    const int at = int(std::find_if(kinds.begin(), kinds.end(), [&](RikSelecter* s) { return ApiRikGetSelecterName(s) == name; }) -
                       kinds.begin());
    if (at >= kinds.size()) continue;
    // Within a family the kinds that are on form a leading run.
    if (ApiRikIsSelecterActive(m_view, kinds[at])) {
      for (int i = at; i < kinds.size(); ++i)
        if (ApiRikIsSelecterActive(m_view, kinds[i])) ApiRikSwitchSelecter(m_context, m_view, kinds[i]);
    } else {
      for (int i = 0; i <= at; ++i)
        if (!ApiRikIsSelecterActive(m_view, kinds[i])) ApiRikSwitchSelecter(m_context, m_view, kinds[i]);
    }
    m_source->refresh();
    m_rates->refresh();
    updateCoverageIcons();
    buildMenu();
    return true;
  }
  return false;
}

void QDCVI::buildMenu() {
  StudioInterface* studio = QDCVIShared::instance().studio;
  if (!m_popup) m_popup = new QMenu(tr("&Code Coverage"), this);
  m_popup->clear();
  QAction* byTest = m_popup->addAction(tr("&Test By Test"), this, &QDCVI::SwitchTestMode);
  byTest->setCheckable(true);
  byTest->setChecked(m_testByTest);
  QAction* all = m_popup->addAction(m_allTests ? tr("Deselect &All Test") : tr("Select &All Test"), this,
                                    &QDCVI::SwitchSelectAllTest);
  all->setEnabled(m_testByTest);
  m_popup->addSeparator();
  QAction* cross = m_popup->addAction(tr("Cross Reference"), this, &QDCVI::ActivateCrossRef);
  cross->setCheckable(true);
  cross->setChecked(m_crossRef);
  cross->setEnabled(m_testByTest);
  QAction* hit = m_popup->addAction(tr("Hit"), this, &QDCVI::ActivateHit);
  hit->setCheckable(true);
  hit->setChecked(m_hit);
  hit->setEnabled(m_context && m_view && m_current && ApiRikHasCounts(m_context, m_view, m_current));
  m_popup->addSeparator();
  if (QDCVIShared::instance().toolbar) QDCVIShared::instance().toolbar->clear();
  m_navigation.clear();
  if (m_context && m_view) {
    RikNode* node = m_current ? m_current : ApiRikGetRootNode(m_context);
    m_kindsMenu = m_popup->addMenu(tr("Code Coverage Type"));
    for (RikFamily* f = ApiRikGetFirstFamily(m_context, node); f; f = ApiRikGetNextFamily(f)) {
      if (!m_kindsMenu->isEmpty()) m_kindsMenu->addSeparator();
      for (RikSelecter* s = ApiRikGetFirstSelecter(f); s; s = ApiRikGetNextSelecter(s)) {
        if (ApiRikGetSelecterKey(s).isNull()) continue;
        const QString name = ApiRikGetSelecterName(s);
        QAction* kind = m_kindsMenu->addAction(name, this, [this, name] { switchKind(name); });
        kind->setCheckable(true);
        kind->setChecked(ApiRikIsSelecterActive(m_view, s));
        kind->setEnabled(ApiRikIsSelecterSelectable(s));
        if (QToolBar* bar = QDCVIShared::instance().toolbar) {
          QAction* button = bar->addAction(QString(ApiRikGetSelecterKey(s)), this, [this, name] { switchKind(name); });
          button->setCheckable(true);
          button->setChecked(kind->isChecked());
          button->setToolTip(tr("Show/Hide %1 Coverage", "%1 is a name").arg(name));
        }
      }
    }
  }
  m_popup->addSeparator();
  if (QToolBar* bar = QDCVIShared::instance().toolbar) {
    bar->addSeparator();
    addNavigation(bar);
  }
  addNavigation(m_popup);
  m_popup->addSeparator();
  m_popup->addAction(tr("Re&load"), this, [this] { reload(); });
  m_popup->addAction(tr("&Reset Dynamic Traces"), this, &QDCVI::reset);
  m_popup->addSeparator();
  m_popup->addAction(tr("Generate HTML"), this, &QDCVI::exportDoc);
  Q_UNUSED(studio);
}

void QDCVI::activated() {
  QDStViewerWindow::activated();
  buildMenu();
  StudioInterface* studio = QDCVIShared::instance().studio;
  if (studio && m_menuId < 0) m_menuId = studio->insertPluginMenu(tr("&Code Coverage"), m_popup);
}

void QDCVI::desactivated() {
  QDStViewerWindow::desactivated();
  StudioInterface* studio = QDCVIShared::instance().studio;
  if (studio && m_menuId >= 0) studio->removePluginMenu(m_menuId);
  m_menuId = -1;
  if (m_lineBox) m_lineBox->hide();
}

void QDCVI::SwitchTestMode() {
  if (!m_context) return;
  m_testByTest = ApiRikGetMergeTests(m_context);
  m_allTests = true;
  m_crossRef = false;
  m_source->setCrossRefMode(false);
  reload();
}

void QDCVI::SwitchSelectAllTest() {
  m_allTests = !m_allTests;
  if (!m_context || !m_view || !m_testByTest) return;
  const QSignalBlocker block(m_outline);
  for (QTreeWidgetItemIterator it(m_outline); *it; ++it) {
    auto* test = reinterpret_cast<RikTest*>((*it)->data(0, kTestRole).value<quintptr>());
    if (!test) continue;
    const bool checked = (*it)->checkState(0) == Qt::Checked;
    if (checked == m_allTests) continue;
    (*it)->setCheckState(0, m_allTests ? Qt::Checked : Qt::Unchecked);
    ApiRikSwitchTest(m_context, m_view, test);
  }
  updateCoverageIcons();
  m_source->refresh();
  m_rates->refresh();
}

void QDCVI::ChangeTest(TestId test) {
  if (!m_context || !m_view) return;
  ApiRikSwitchTest(m_context, m_view, test);
  updateCoverageIcons();
  m_source->refresh();
  m_rates->refresh();
}

void QDCVI::ActivateHit() {
  m_hit = !m_hit;
  if (m_hit) m_crossRef = false;
  m_source->setHitMode(m_hit);
  m_source->setCrossRefMode(m_crossRef);
}

void QDCVI::ActivateCrossRef() {
  m_crossRef = !m_crossRef;
  if (m_crossRef) m_hit = false;
  m_source->setHitMode(m_hit);
  m_source->setCrossRefMode(m_crossRef);
}

void QDCVI::applyPreferences() {
  QDDuvPref* pref = QDCVIShared::instance().pref;
  if (!pref) return;
  for (DRepdocView* view : {m_source->view(), m_rates->view()}) {
    QPalette palette = view->viewport()->palette();
    palette.setColor(QPalette::Base, pref->background());
    view->viewport()->setPalette(palette);
  }
  m_rates->refresh();
}

void QDCVI::ChangeStroud(float number) {
  ApiRikSetStroudNumber(m_context, number);
  m_source->refresh();
  m_rates->refresh();
}

void QDCVI::setNode(const nodeData& node) {
  QDStViewerWindow::setNode(node);
  QString caption = tr("Code Coverage");
  if (!node.name.isEmpty()) caption += QStringLiteral(" [") + node.name.section(QLatin1Char('.'), -1) + QLatin1Char(']');
  setWindowTitle(caption);
  emit captionChanged(this);
}

void QDCVI::print() {
  DRepdocView* view = m_tab->currentIndex() == 1 ? m_rates->view() : m_source->view();
  view->print();
}

void QDCVI::copy() {
  DRepdocView* view = m_tab->currentIndex() == 1 ? m_rates->view() : m_source->view();
  view->copy();
}

void QDCVI::find(const QString& text) {
  QDCVIShared& shared = QDCVIShared::instance();
  delete shared.findDialog;
  if (!text.isNull()) {
    m_lastSearch.setPattern(text);
    findDialogSearch(m_lastSearch);
    return;
  }
  auto* dialog = new QDViewerFindDialog(nullptr, "duv-find-dlg", true);
  shared.findDialog = dialog;
  connect(dialog, qOverload<const QRegExp&>(&QDViewerFindDialog::search), this, &QDCVI::findDialogSearch);
  dialog->setRegExp(m_lastSearch);
  // Batch runs and tests drive the dialog without waiting on it.
  if (!shared.interactive) {
    dialog->setModal(false);
    dialog->show();
    return;
  }
  dialog->exec();
  if (shared.findDialog) {
    m_lastSearch = dialog->regExp();
    disconnect(dialog, nullptr, this, nullptr);
  }
}

void QDCVI::findDialogSearch(const QRegExp& expression) {
  m_lastSearch = expression;
  if (expression.pattern().isEmpty()) return;
  DRepdocView* view = m_tab->currentIndex() == 1 ? m_rates->view() : m_source->view();
  view->search(QDViewerFindDialog::searchExpression(expression));
}

// ------------------------------------------------------------------ navigation

void QDCVI::addNavigation(QWidget* into) {
  struct Command {
    QStyle::StandardPixmap icon;
    const char* tip;
    const char* help;
    void (QDCVI::*slot)();
  };
  static const Command commands[] = {
    {QStyle::SP_DirHomeIcon, "Go to the home link",
     "<b> Go to the home link</b><br>Move the code coverage document to the first link clicked", &QDCVI::GoHome},
    {QStyle::SP_ArrowBack, "Previous link",
     "<b> Previous link</b><br>Move the code coverage document to the previous link clicked", &QDCVI::GoBack},
    {QStyle::SP_ArrowForward, "Next link", "<b> Next link</b><br>Move the code coverage document to the next link clicked",
     &QDCVI::GoFwd},
    {QStyle::SP_ArrowUp, "Previous uncovered line",
     "<b> Previous uncovered line </b><br>Move the code coverage document to the previous uncovered line", &QDCVI::GoUp},
    {QStyle::SP_ArrowDown, "Next uncovered line",
     "<b> Next uncovered line </b><br>Move the code coverage document to the next uncovered line", &QDCVI::GoDown},
  };
  for (const Command& c : commands) {
    auto* action = new QAction(style()->standardIcon(c.icon), tr(c.tip), into);
    action->setToolTip(tr(c.tip));
    action->setWhatsThis(tr(c.help));
    connect(action, &QAction::triggered, this, c.slot);
    into->addAction(action);
    m_navigation.append(action);
  }
  enableNavigation();
}

QList<QAction*> QDCVI::navigationActions() const {
  QList<QAction*> actions;
  for (const QPointer<QAction>& a : m_navigation)
    if (a) actions.append(a);
  return actions;
}

void QDCVI::enableNavigation() {
  // Every command comes in groups of five: home, previous and next link, up, down.
  for (int i = 0; i < m_navigation.size(); ++i)
    if (QAction* a = m_navigation[i]) {
      const int which = i % 5;
      a->setEnabled(which >= 3 || (which == 2 ? m_fwdAvailable : m_backAvailable));
    }
}

void QDCVI::BackState(bool available) {
  m_backAvailable = available;
  enableNavigation();
}

void QDCVI::FwdState(bool available) {
  m_fwdAvailable = available;
  enableNavigation();
}

void QDCVI::GoBack() {
  if (m_tab->currentIndex() == 0) m_source->goBack();
}

void QDCVI::GoFwd() {
  if (m_tab->currentIndex() == 0) m_source->goForward();
}

void QDCVI::GoHome() {
  if (m_tab->currentIndex() == 0) m_source->goHome();
}

void QDCVI::GoUp() {
  if (m_tab->currentIndex() == 0) m_source->goUp();
}

void QDCVI::GoDown() {
  if (m_tab->currentIndex() == 0) m_source->goDown();
}

void QDCVI::MoveNode(unsigned line, const QString& file) {
  if (!m_context || file.isEmpty()) return;
  QTreeWidgetItem* found = nullptr;
  for (QTreeWidgetItemIterator it(m_outline); *it; ++it) {
    QTreeWidgetItem* item = *it;
    RikNode* node = nodeOf(item);
    // A file's own node starts at its first line: it would hide "before the first function".
    if (!node || item->data(0, kKindRole).toInt() != 2012 || item->isDisabled() || ApiRikGetNodeType(node) == 1) continue;
    if (ApiRikGetNodeFirstLine(node) > line) continue;
    // The page reports its document key: the node's directory and file name.
    const QString name = ApiRikGetNodeFileName(node);
    if (name.isEmpty() || (file != name && file != ApiRikGetNodeSourcePath(node) + name)) continue;
    found = item;
  }
  if (!found) return;
  for (QTreeWidgetItem* p = found->parent(); p; p = p->parent()) p->setExpanded(true);
  found->setExpanded(true);
  m_outline->setCurrentItem(found);
  m_outline->scrollToItem(found);
}

void QDCVI::updateStatusBar(int nbl) {
  StudioInterface* studio = QDCVIShared::instance().studio;
  auto* main = qobject_cast<QMainWindow*>(studio ? studio->mainWindow() : nullptr);
  if (!main) return;
  if (!m_lineBox) {
    m_lineBox = new QWidget(main->statusBar());
    m_lineBox->setObjectName(QStringLiteral("hb-editor"));
    auto* layout = new QHBoxLayout(m_lineBox);
    layout->setContentsMargins(0, 0, 0, 0);
    m_lineLabel = new QLabel(m_lineBox);
    m_lineLabel->setObjectName(QStringLiteral("lb_linecol"));
    layout->addWidget(m_lineLabel);
    main->statusBar()->addPermanentWidget(m_lineBox, 0);
  }
  m_lineLabel->setText(tr(" Line: ") + (nbl < 1 ? QStringLiteral("--") : QString::number(nbl)) + QStringLiteral("  "));
  m_lineBox->show();
}

// ------------------------------------------------------------------ outline sorting

QMenu* QDCVI::sortMenu(QTreeWidgetItem* item) {
  const int kind = item ? item->data(0, kKindRole).toInt() : 0;
  if (kind != 2001 && kind != 2011) return nullptr;
  auto* menu = new QMenu(this);
  const bool studio = QDCVIShared::instance().studio;
  auto add = [&](const QString& text, void (QDCVI::*slot)(), bool checked) {
    QAction* a = menu->addAction(text, this, slot);
    a->setCheckable(true);
    a->setChecked(checked);
  };
  if (kind == 2001) {
    add(tr("Sort Tests depending on tio &File order"), &QDCVI::defaultTestSort, m_testSort == 0);
    add(tr("Sort Tests by &Name"), &QDCVI::nameTestSort, m_testSort == 1);
    add(tr("Sort Tests by &Date"), &QDCVI::dateTestSort, m_testSort == 2);
  } else {
    add(tr("Sort Files by &Name"), &QDCVI::nameSourceSort, m_fileSort == 0);
    add(tr("Sort Files depending on fdc &File order"), &QDCVI::defaultSourceSort, m_fileSort == 1);
  }
  if (!studio) menu->actions().constLast()->setEnabled(false);
  return menu;
}

void QDCVI::showPopupMenu(const QPoint& point) {
  QMenu* menu = sortMenu(m_outline->itemAt(point));
  if (!menu) return;
  if (QDCVIShared::instance().interactive) menu->exec(m_outline->viewport()->mapToGlobal(point));
  delete menu;
}

void QDCVI::sortRoot(int kind, int mode) {
  QTreeWidgetItem* root = nullptr;
  for (int i = 0; i < m_outline->topLevelItemCount(); ++i)
    if (m_outline->topLevelItem(i)->data(0, kKindRole).toInt() == kind) root = m_outline->topLevelItem(i);
  if (!root) return;
  auto less = [kind, mode](QTreeWidgetItem* a, QTreeWidgetItem* b) {
    if (kind == 2001) {
      if (mode == 1) return a->data(0, kNameRole).toString().localeAwareCompare(b->data(0, kNameRole).toString()) < 0;
      const int role = mode == 2 ? kDateRole : kOrderRole;
      return a->data(0, role).toLongLong() < b->data(0, role).toLongLong();
    }
    if (mode == 0) return a->text(0).localeAwareCompare(b->text(0)) < 0;
    return a->data(0, kOrderRole).toInt() < b->data(0, kOrderRole).toInt();
  };
  const QSignalBlocker block(m_outline);
  QTreeWidgetItem* current = m_outline->currentItem();
  // Taking the children out of the view loses their open state: keep it.
  QList<QTreeWidgetItem*> open;
  for (QTreeWidgetItemIterator it(root); *it; ++it)
    if ((*it)->isExpanded() && *it != root) open.append(*it);
  QList<QTreeWidgetItem*> children = root->takeChildren();
  std::stable_sort(children.begin(), children.end(), less);
  root->addChildren(children);
  for (QTreeWidgetItem* item : open) item->setExpanded(true);
  if (current) m_outline->setCurrentItem(current);
}

void QDCVI::sortCommand(int kind, int mode) {
  // Sorting is a studio command: hosted without one, the outline keeps its order.
  if (!QDCVIShared::instance().studio) return;
  (kind == 2001 ? m_testSort : m_fileSort) = mode;
  sortRoot(kind, mode);
}

void QDCVI::defaultTestSort() { sortCommand(2001, 0); }
void QDCVI::nameTestSort() { sortCommand(2001, 1); }
void QDCVI::dateTestSort() { sortCommand(2001, 2); }
void QDCVI::nameSourceSort() { sortCommand(2011, 0); }
void QDCVI::defaultSourceSort() { sortCommand(2011, 1); }

void QDCVI::reset() {
  stopSurvey();
  const bool yes = QDCVIShared::instance().interactive &&
                   QMessageBox::warning(this, tr("Code Coverage"), tr("Are you sure you want to reset the code coverage traces?"),
                                        QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
  if (yes) {
    for (const QString& trace : m_traces)
      if (QFile::exists(trace)) QFile::remove(trace);
    reload();
  }
  startSurvey();
}

// ------------------------------------------------------------------ HTML export

namespace {

QString configFile(StudioInterface* studio) {
  const QString dir = studio ? studio->libraryDir() : QString();
  const QString own = dir + QStringLiteral("/cvihtml.cfg");
  return QFile::exists(own) ? own : dir + QStringLiteral("/dhtml.cfg");
}

}  // namespace

void QDCVI::writeReport(DExportHtml* batch, DExportHtmlDialog* dialog, DDocument* index, const QString& directory,
                        QDIProgressMonitor* progress, QDILogMonitor* log) {
  StudioInterface* studio = QDCVIShared::instance().studio;
  auto generate = [&](DDocument* document, DHTMLWriter* writer) {
    if (batch) {
      batch->setHTMLWriter(writer);
      batch->generate(document, progress, log);
      batch->setHTMLWriter(nullptr);
    } else {
      dialog->setHTMLWriter(writer, false);
      dialog->generateConfigured(document);
      dialog->setHTMLWriter(nullptr, false);
    }
  };
  const QString pixmaps = studio ? studio->pixmapDir() : QString();
  const QImage logo(pixmaps + QStringLiteral("/halcyra_report.png"));
  if (!logo.isNull()) logo.save(directory + QStringLiteral("/halcyra_report.png"), "PNG");
  const bool results = m_context && m_view;
  QList<QPair<QString, QString>> files;  // tag, title
  if (results) {
    DDocument* chart = m_source->buildChart();
    generate(chart, nullptr);
    DDocument::deleteDocuments(chart);
    DuvRateHTMLWriter rates(m_context);
    rates.setMode(batch ? DHTMLWriter::DOCUMENT_FILES : DHTMLWriter::SECTION_FILES);
    generate(m_rates->exportDocument(m_context, m_view), &rates);
    RikNode* root = ApiRikGetRootNode(m_context);
    for (RikNode* n = ApiRikGetNodeFirstChild(root); n; n = ApiRikGetNodeNext(n)) {
      DDocument* doc = m_source->buildDocument(n);
      if (!doc) continue;
      generate(doc, nullptr);
      files.append({doc->tag(), doc->title()});
      DDocument::deleteDocuments(doc);
    }
  }
  auto* section = new DSection(QStringLiteral("index"));
  index->setChild(section);
  cviAppend(section, new DImage(QStringLiteral("halcyra_report.png")));
  auto* centre = new DParagraph(DParagraph::CENTER);
  cviAppend(section, centre);
  cviAppend(centre, new DText(batch ? tr("Index of Coverage report\n\n") : tr("Coverage Report\n\n")));
  auto* table = new DTable(1);
  table->setWidth({0.5f, 0.5f});
  cviAppend(centre, table);
  auto* row = new DRow();
  cviAppend(table, row);
  auto cell = [&](const QString& linked, const QString& missing, const QString& tag) {
    auto* c = new DCell();
    auto* p = new DParagraph(DParagraph::CENTER);
    cviAppend(c, p);
    if (results) {
      auto* link = new DLink(QStringLiteral(":%1:").arg(tag));
      cviAppend(link, new DText(linked));
      cviAppend(p, link);
    } else {
      cviAppend(p, new DText(missing));
    }
    cviAppend(row, c);
  };
  cell(tr("Coverage Global Graphic"), tr("Coverage Global Graphic\n(No Generated)"), QStringLiteral("CoverageChart"));
  cell(tr("Rates Table"), tr("Rates Table\n(No Generated)"), QStringLiteral("RateDoc"));
  cviAppend(centre, new DText(tr("\n\nList of Coverage Source Files")));
  auto* list = new DList(DList::BULLETED);
  cviAppend(centre, list);
  for (const auto& [tag, title] : files) {
    auto* link = new DLink(QStringLiteral(":%1:").arg(tag));
    cviAppend(link, new DText(title));
    cviAppend(list, link);
    cviAppend(list, new DText(QStringLiteral("\n")));
  }
  DUpdater updater;
  updater.doAll(index);
  generate(index, nullptr);
}

void QDCVI::exportHTML(const QString& directory, const QString&, QDIProgressMonitor* progress, QDILogMonitor* log) {
  StudioInterface* studio = QDCVIShared::instance().studio;
  if (!studio || directory.isEmpty()) return;
  DExportHtml exporter(directory, configFile(studio));
  exporter.setPixmapDir(studio->pixmapDir());
  QDir().mkpath(directory);
  auto* index = new DDocument(tr("Coverage Global Report"), QStringLiteral("index"));
  writeReport(&exporter, nullptr, index, directory, progress, log);
  DDocument::deleteDocuments(index);
}

void QDCVI::exportDoc() {
  StudioInterface* studio = QDCVIShared::instance().studio;
  if (!studio) return;
  auto* index = new DDocument(tr("Coverage Global Report"), QStringLiteral("index"));
  auto* dialog = new DExportHtmlDialog(index, configFile(studio), this);
  dialog->setPixmapDir(studio->pixmapDir());
  connect(dialog, &DExportHtmlDialog::terminated, this, &QDCVI::htmlGenTerminated);
  dialog->show();
}

void QDCVI::htmlGenTerminated(DExportHtmlDialog* dialog) {
  const QList<DDocument*> documents = dialog->documents();
  DDocument* index = documents.value(0);
  if (dialog->result() == QDialog::Accepted && index) writeReport(nullptr, dialog, index, dialog->directory(), nullptr, nullptr);
  DDocument::deleteDocuments(index);
  dialog->deleteLater();
}
