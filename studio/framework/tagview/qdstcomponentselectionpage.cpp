// The component selection page: the file and unit views, their metric
// columns, check marks tied between classes and methods, and the graph.
#include "tagview/qdstcomponentselectionpage.h"

#include "metrics/qmetreader.h"
#include "project/qdstdata.h"
#include "project/qdstui.h"
#include "projectfiles/qdstatag.h"
#include "projectfiles/qdstfile.h"
#include "tagview/qdstgraphicaltagdialogs.h"
#include "tagview/qdstgraphicaltagview.h"
#include "toolkit/qdpixmap.h"

#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSet>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <memory>

namespace {

QDStComponentSelectionPage::DialogRunner& dialogRunner() {
  static QDStComponentSelectionPage::DialogRunner runner;
  return runner;
}

bool isCppOrJava(int language) { return language == 2 || language == 8; }

// The metrics query of the last list of files: the cells of many entries
// are filled from one list, which is read once.
const QMetQuery& queryFor(const QStringList& files) {
  static QStringList last;
  static std::unique_ptr<QMetQuery> query;
  if (!query || files != last) {
    query = std::make_unique<QMetQuery>(files);
    last = files;
  }
  return *query;
}

void setColumnTitle(QTreeWidget* view, int column, const QString& title) {
  view->headerItem()->setText(column, title);
}

void addColumn(QTreeWidget* view, const QString& title) {
  const int n = view->columnCount();
  view->setColumnCount(n + 1);
  setColumnTitle(view, n, title);
}

// Removes a column if the view has it; the cells of the later columns move left.
void removeColumn(QTreeWidget* view, int column) {
  const int n = view->columnCount();
  if (column >= n) return;
  QStringList titles;
  for (int c = 0; c < n; ++c)
    if (c != column) titles.append(view->headerItem()->text(c));
  for (QTreeWidgetItemIterator it(view); *it; ++it)
    for (int c = column; c < n - 1; ++c) (*it)->setText(c, (*it)->text(c + 1));
  view->setColumnCount(n - 1);
  view->setHeaderLabels(titles);
}

}  // namespace

// --- QDStCheckChildTestedTagItem ---

QDStCheckChildTestedTagItem::QDStCheckChildTestedTagItem(QTreeWidget* view, QDStTestedTag* tag, bool on)
    : QDStCheckTestedTagItem(view, tag, on) {}

QDStCheckChildTestedTagItem::QDStCheckChildTestedTagItem(QTreeWidgetItem* parent, QDStTestedTag* tag, bool on)
    : QDStCheckTestedTagItem(parent, tag, on) {}

void QDStCheckChildTestedTagItem::setData(int column, int role, const QVariant& value) {
  const bool changesCheck = column == 0 && role == Qt::CheckStateRole;
  const bool wasOn = isOn();
  QDStCheckTestedTagItem::setData(column, role, value);
  if (!changesCheck || isOn() == wasOn || !testedTag()) return;
  const bool on = isOn();
  // The plain setter of the base: the state is not passed on again.
  if (testedTag()->inherits("QDStAClassTag")) {
    for (int i = 0; i < childCount(); ++i)
      child(i)->QTreeWidgetItem::setData(0, Qt::CheckStateRole, on ? Qt::Checked : Qt::Unchecked);
  } else if (testedTag()->inherits("QDStAMethodTag") && parent() && on &&
             parent()->checkState(0) != Qt::Checked) {
    parent()->QTreeWidgetItem::setData(0, Qt::CheckStateRole, Qt::Checked);
  }
}

bool QDStCheckChildTestedTagItem::isUnitUnderTest() const {
  QDStTestedTag* tag = testedTag();
  if (tag && tag->inherits("QDStAClassTag")) {
    if (childCount() == 0) return true;
    int on = 0;
    for (int i = 0; i < childCount(); ++i) on += child(i)->checkState(0) == Qt::Checked ? 1 : 0;
    return on == 0 || on == childCount();
  }
  if (tag && tag->inherits("QDStAMethodTag") && parent()) {
    auto* up = dynamic_cast<QDStCheckTestedTagItem*>(parent());
    return up ? !up->isUnitUnderTest() : true;
  }
  return true;
}

void QDStCheckChildTestedTagItem::buildChilds(bool on) {
  QDStTestedTag* tag = testedTag();
  if (!tag) return;
  for (QDStData* c = tag->child(); c; c = c->next()) {
    auto* childTag = qobject_cast<QDStATag*>(c);
    if (!childTag || !childTag->isDirectlyTestable()) continue;
    auto* tested = qobject_cast<QDStTestedTag*>(childTag);
    if (!tested) continue;
    auto* item = new QDStCheckChildTestedTagItem(this, tested, on);
    if (tested->child()) item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    item->buildChilds(on);
  }
}

// --- QDStComponentSelectionPage ---

QDStComponentSelectionPage::QDStComponentSelectionPage(const QString& description, QWidget* parent, const char* name)
    : QDWizardPage(description, parent, name) {
  init();
}

QDStComponentSelectionPage::QDStComponentSelectionPage(const QString& description, int language, bool metrics,
                                                       QWidget* parent, const char* name)
    : QDWizardPage(description, parent, name), m_language(language), m_metrics(metrics) {
  init();
}

void QDStComponentSelectionPage::setDialogRunner(DialogRunner runner) { dialogRunner() = std::move(runner); }

QString QDStComponentSelectionPage::placeholder() { return QStringLiteral("-").rightJustified(10, u' '); }

QString QDStComponentSelectionPage::unitPixmap() const {
  switch (m_language) {
    case 1: return QStringLiteral("function_xpm");
    case 2:
    case 8: return QStringLiteral("class_and_method_xpm");
    case 4: return QStringLiteral("package_xpm");
    default: return QString();
  }
}

void QDStComponentSelectionPage::init() {
  QVBoxLayout* layout = pageLayout();
  auto* row = new QHBoxLayout;
  m_chooser = new QComboBox(this);
  m_chooser->addItem(QIcon(GETPIX(QStringLiteral("referencefile_xpm"))), tr("File Selection"));
  const QString unitIcon = unitPixmap();
  m_chooser->addItem(unitIcon.isEmpty() ? QIcon() : QIcon(GETPIX(unitIcon)), tr("Unit Selection"));
  row->addWidget(m_chooser);
  row->addStretch();
  auto* all = new QToolButton(this);
  all->setIcon(GETPIX(QStringLiteral("selectall_xpm")));
  all->setToolTip(tr("Select All", "Tool Button Text Label"));
  all->setText(tr("Select All", "Tool Button Text Label"));
  connect(all, &QToolButton::clicked, this, &QDStComponentSelectionPage::selectAll);
  row->addWidget(all);
  row->addSpacing(5);
  auto* none = new QToolButton(this);
  none->setIcon(GETPIX(QStringLiteral("unselectall_xpm")));
  none->setToolTip(tr("Clear Selection", "Tool Button Text Label"));
  none->setText(tr("Clear Selection", "Tool Button Text Label"));
  connect(none, &QToolButton::clicked, this, &QDStComponentSelectionPage::selectNone);
  row->addWidget(none);
  layout->addLayout(row);
  layout->addSpacing(5);

  m_stack = new QStackedWidget(this);
  m_fileView = new QTreeWidget(m_stack);
  m_fileView->setObjectName(QStringLiteral("fileView"));
  m_fileView->setColumnCount(1);
  m_fileView->setHeaderLabels({tr("File Names")});
  m_fileView->setRootIsDecorated(false);
  updateFileViewColumns();
  m_unitView = new QTreeWidget(m_stack);
  m_unitView->setObjectName(QStringLiteral("unitView"));
  QStringList unitColumns{QString(), tr("File Names"), tr("V(g)"), tr("Statements"), tr("Nested Level")};
  switch (m_language) {
    case 1: unitColumns[0] = tr("Functions"); break;
    case 2:
    case 8: unitColumns[0] = tr("Classes"); break;
    case 4: unitColumns[0] = tr("Packages"); break;
    default: break;
  }
  if (isCppOrJava(m_language)) unitColumns << tr("Calls to components") << tr("Utilization of variables");
  m_unitView->setColumnCount(int(unitColumns.size()));
  m_unitView->setHeaderLabels(unitColumns);
  m_unitView->setRootIsDecorated(isCppOrJava(m_language));
  for (QTreeWidget* v : {m_fileView, m_unitView}) {
    v->header()->setSortIndicatorShown(v->columnCount() >= 2);
    v->setSortingEnabled(v->columnCount() >= 2);
  }
  m_stack->insertWidget(0, m_fileView);
  m_stack->insertWidget(1, m_unitView);
  layout->addWidget(m_stack, 1);
  layout->addSpacing(5);
  if (m_metrics) setMetric(true);

  connect(m_chooser, qOverload<int>(&QComboBox::activated), this, &QDStComponentSelectionPage::viewChanged);
  for (QTreeWidget* v : {m_fileView, m_unitView}) {
    // A click on a check box changes the item's data: one notification for
    // the mouse and the keyboard alike.
    connect(v, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
      if (column == 0) stateChanged(item);
    });
  }
}

void QDStComponentSelectionPage::updateFileViewColumns() {
  if (m_metrics && m_fileView->columnCount() == 1) {
    for (const QString& t : {tr("Source Lines"), tr("Size"), tr("Difficulty"), tr("Total Statements"), tr("Sum of V(g)")})
      addColumn(m_fileView, t);
  } else if (!m_metrics) {
    for (int c : {5, 4, 3, 2, 1}) removeColumn(m_fileView, c);
  }
  m_fileView->header()->setSortIndicatorShown(m_fileView->columnCount() >= 2);
  m_fileView->setSortingEnabled(m_fileView->columnCount() >= 2);
}

void QDStComponentSelectionPage::updateUnitViewColumns() {
  if (m_metrics && m_unitView->columnCount() == 2) {
    for (const QString& t : {tr("V(g)"), tr("Statements"), tr("Nested Level")}) addColumn(m_unitView, t);
  } else if (!m_metrics) {
    for (int c : {6, 5, 4, 3, 2}) removeColumn(m_unitView, c);
  }
  if (m_language == 4 || m_language == 1) {
    setColumnTitle(m_unitView, 0, m_language == 4 ? tr("Packages") : tr("Functions"));
    removeColumn(m_unitView, 6);
    removeColumn(m_unitView, 5);
  } else {
    setColumnTitle(m_unitView, 0, tr("Classes"));
    if (m_unitView->columnCount() == 5) {
      addColumn(m_unitView, tr("Calls to components"));
      addColumn(m_unitView, tr("Utilization of variables"));
    }
  }
}

void QDStComponentSelectionPage::setLanguage(int language) {
  m_language = language;
  const QString icon = unitPixmap();
  m_chooser->setItemIcon(1, icon.isEmpty() ? QIcon() : QIcon(GETPIX(icon)));
  m_chooser->setItemText(1, tr("Unit Selection"));
  if (isCppOrJava(language)) m_unitView->setRootIsDecorated(true);
  updateFileViewColumns();
  updateUnitViewColumns();
}

void QDStComponentSelectionPage::setMetric(bool on) {
  m_metrics = on;
  delete m_diagramRow.data();
  if (!on) return;
  auto* row = new QWidget(this);
  auto* rowLayout = new QHBoxLayout(row);
  rowLayout->setContentsMargins(0, 0, 0, 0);
  rowLayout->addStretch();
  m_diagramButton = new QPushButton(tr("Metrics Diagram"), row);
  rowLayout->addWidget(m_diagramButton);
  connect(m_diagramButton.data(), &QPushButton::clicked, this, &QDStComponentSelectionPage::openMetricsGraphDlg);
  pageLayout()->addWidget(row);
  m_diagramRow = row;
}

void QDStComponentSelectionPage::updateDiagramButton() {
  if (m_diagramButton) m_diagramButton->setEnabled(currentListView()->topLevelItemCount() > 0 && m_metrics);
}

void QDStComponentSelectionPage::updatePage(int language, bool metrics, bool preferUnitView) {
  setMetric(metrics);
  setLanguage(language);
  const int index = m_unitView->topLevelItemCount() > 0 && preferUnitView ? 1 : 0;
  m_stack->setCurrentIndex(index);
  m_chooser->setCurrentIndex(index);
  updateDiagramButton();
  for (QTreeWidget* v : {m_fileView, m_unitView}) v->setSortingEnabled(v->columnCount() >= 2);
  if (m_metrics) {
    m_unitView->sortItems(2, Qt::DescendingOrder);
    m_fileView->sortItems(1, Qt::DescendingOrder);
  }
}

void QDStComponentSelectionPage::viewChanged(int index) {
  m_stack->setCurrentIndex(index == 1 ? 1 : 0);
  updateDiagramButton();
  emit selectionChanged();
}

QTreeWidget* QDStComponentSelectionPage::currentListView() const {
  return m_stack->currentIndex() == 1 ? m_unitView : m_fileView;
}

void QDStComponentSelectionPage::clear() {
  m_fileView->clear();
  m_unitView->clear();
}

void QDStComponentSelectionPage::fillFileMetricColumn(QDStCheckTestedTagItem* item, const QStringList& metricFiles) {
  if (!item || !item->testedTag()) return;
  QDStFile* file = item->testedTag()->file();
  const QString path = file ? file->absolutePath() : item->testedTag()->absolutePath();
  // The view sorts again once, in updatePage, not after each entry.
  if (item->treeWidget() && item->treeWidget()->isSortingEnabled()) item->treeWidget()->setSortingEnabled(false);
  if (metricFiles.isEmpty()) {
    for (int c = 1; c <= 5; ++c) item->setText(c, placeholder());
  } else {
    const QMetQuery& q = queryFor(metricFiles);
    item->setText(1, q.getSourceLinesValue(path));
    item->setText(2, q.getSizeValue(path));
    item->setText(3, q.getDifficultyValue(path));
    item->setText(4, q.getTotalStatementsValue(path));
    item->setText(5, q.getVgSumValue(path));
  }
}

void QDStComponentSelectionPage::fillUnitMetricColumn(QDStCheckTestedTagItem* item, const QStringList& metricFiles) {
  if (!item || !item->testedTag()) return;
  QDStATag* tag = item->testedTag();
  const QString path = tag->absolutePath();
  // The view sorts again once, in updatePage, not after each entry.
  if (item->treeWidget() && item->treeWidget()->isSortingEnabled()) item->treeWidget()->setSortingEnabled(false);
  item->setText(1, QFileInfo(path).fileName());
  const bool wide = isCppOrJava(m_language);
  if (metricFiles.isEmpty()) {
    for (int c = 2; c <= (wide ? 6 : 4); ++c) item->setText(c, placeholder());
  } else {
    const QMetQuery& q = queryFor(metricFiles);
    item->setText(2, q.getVgValue(path, tag->line()));
    item->setText(3, q.getStatementsValue(path, tag->line()));
    item->setText(4, q.getNestedValue(path, tag->line()));
    if (wide) {
      item->setText(5, q.getExtCompCallValue(path, tag->line()));
      item->setText(6, q.getExtVarUseValue(path, tag->line()));
    }
  }
}

void QDStComponentSelectionPage::setOnChildren(QDStCheckTestedTagItem* item, bool on) {
  if (!item) return;
  item->setOn(on);
  for (int i = 0; i < item->childCount(); ++i)
    setOnChildren(dynamic_cast<QDStCheckTestedTagItem*>(item->child(i)), on);
}

void QDStComponentSelectionPage::selectAll() { setAll(true); }
void QDStComponentSelectionPage::selectNone() { setAll(false); }

void QDStComponentSelectionPage::setAll(bool on) {
  QTreeWidget* view = currentListView();
  const bool blocked = view->blockSignals(true);
  for (int i = 0; i < view->topLevelItemCount(); ++i)
    setOnChildren(dynamic_cast<QDStCheckTestedTagItem*>(view->topLevelItem(i)), on);
  view->blockSignals(blocked);
  emit selectionChanged();
}

void QDStComponentSelectionPage::stateChanged(QTreeWidgetItem*) { emit selectionChanged(); }

void QDStComponentSelectionPage::getItems(QList<QDStCheckTestedTagItem*>& items, bool checked) {
  for (QTreeWidgetItemIterator it(currentListView()); *it; ++it) {
    auto* item = dynamic_cast<QDStCheckTestedTagItem*>(*it);
    if (!item) continue;
    if (checked ? item->isOn() && item->isUnitUnderTest() : !item->isOn()) items.append(item);
  }
}

void QDStComponentSelectionPage::openMetricsGraphDlg() {
  QTreeWidget* view = currentListView();
  const int mode = m_chooser->currentIndex() == 1 ? 1 : 0;
  const QString missing = placeholder();
  QList<QDStCheckTestedTagItem*> plotted;
  for (int i = 0; i < view->topLevelItemCount(); ++i) {
    auto* item = dynamic_cast<QDStCheckTestedTagItem*>(view->topLevelItem(i));
    if (!item) continue;
    bool complete = item->text(2) != missing && item->text(3) != missing && item->text(4) != missing;
    if (isCppOrJava(m_language)) complete = complete && item->text(5) != missing && item->text(6) != missing;
    if (complete) plotted.append(item);
  }
  if (plotted.isEmpty()) {
    QDStUserInterface::current()->message(QDStUserInterface::Warning, QDStData::caption(),
                                          tr("No static metrics to view."), true);
    return;
  }
  QDStGraphicalTagSelectionDlg dialog(m_language, mode, this);
  dialog.selector()->view()->setItems(plotted, mode + 2, mode + 1);
  const int answer = dialogRunner() ? dialogRunner()(&dialog) : dialog.exec();
  if (answer != QDialog::Accepted) return;
  QList<QDStTestedTag*> chosen;
  dialog.selector()->container()->getItems(chosen, true);
  const QSet<QDStTestedTag*> chosenSet(chosen.cbegin(), chosen.cend());
  const QSet<QDStCheckTestedTagItem*> plottedSet(plotted.cbegin(), plotted.cend());
  for (int i = 0; i < view->topLevelItemCount(); ++i) {
    auto* item = dynamic_cast<QDStCheckTestedTagItem*>(view->topLevelItem(i));
    if (!item) continue;
    if (chosenSet.contains(item->testedTag()))
      item->setOn(true);
    else if (plottedSet.contains(item))
      item->setOn(false);
  }
  emit selectionChanged();
}
