// The filter editor and the filter manager dialog.
#include "toolkit/qdfiltereditor.h"

#include "toolkit/qdpixmap.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QScrollArea>
#include <QStatusBar>
#include <QStylePainter>
#include <QStyleOptionTab>
#include <QToolButton>
#include <QTreeWidget>

#include <cstdio>

namespace {

int g_filterCounter = 1;
std::function<void(const QString&)> g_helpHandler;

}  // namespace

// --- QDFilterEditorAbstract and the rows ---

QDFilterEditorAbstract::QDFilterEditorAbstract(QWidget* parent, const char* name, bool modal) : QDialog(parent) {
  if (name) setObjectName(QString::fromLatin1(name));
  setModal(modal);
}

QDFilterExprGroupWidgetAbstract::QDFilterExprGroupWidgetAbstract(QWidget* parent, const char* name)
    : QWidget(parent) {
  if (name) setObjectName(QString::fromLatin1(name));
}

QDFEExpr::QDFEExpr(QComboBox* type, QComboBox* text, QToolButton* caseButton)
    : m_type(type), m_text(text), m_case(caseButton) {
  if (m_case) connect(m_case, &QToolButton::clicked, this, &QDFEExpr::tbCaseSensitiveClicked);
}

QDFEExpr::~QDFEExpr() {
  delete m_type;
  delete m_text;
  delete m_case;
}

void QDFEExpr::setCaseSensitive(bool on) {
  m_caseSensitive = on;
  if (m_case) m_case->setIcon(GETPIX(on ? QStringLiteral("case_sensitive_xpm") : QStringLiteral("case_non_sensitive_xpm")));
}

// --- QDFEExprGroupWidget ---

QDFEExprGroupWidget::QDFEExprGroupWidget(QWidget* parent, QDFilterExprGroup* group)
    : QWidget(parent), m_group(group) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(10, 10, 10, 10);
  layout->setSpacing(5);
  auto* first = new QHBoxLayout;
  layout->addLayout(first);
  if (group->haveDisable()) {
    m_activated = new QCheckBox(tr("Activated"), this);
    first->addWidget(m_activated);
  }
  m_invert = new QCheckBox(tr("Invert filter"), this);
  first->addWidget(m_invert);
  first->addStretch();
  auto* second = new QHBoxLayout;
  second->setSpacing(10);
  layout->addLayout(second);
  m_all = new QRadioButton(tr("Match all"), this);
  m_any = new QRadioButton(tr("Match any"), this);
  m_all->setAutoExclusive(false);
  m_any->setAutoExclusive(false);
  m_all->setChecked(true);
  m_more = new QPushButton(tr("More..."), this);
  m_fewer = new QPushButton(tr("Fewer..."), this);
  for (QWidget* w : std::initializer_list<QWidget*>{m_all, m_any, m_more, m_fewer}) second->addWidget(w);
  second->addStretch();
  if (m_activated) {
    connect(m_activated, &QCheckBox::toggled, this, &QDFEExprGroupWidget::cbEnabledToggled);
    connect(m_activated, &QCheckBox::toggled, this, &QDFEExprGroupWidget::enabledChanged);
  }
  connect(m_all, &QRadioButton::clicked, this, [this] {
    m_all->setChecked(true);
    m_any->setChecked(false);
  });
  connect(m_any, &QRadioButton::clicked, this, [this] {
    m_any->setChecked(true);
    m_all->setChecked(false);
  });
  connect(m_more, &QPushButton::clicked, this, &QDFEExprGroupWidget::pbMore);
  connect(m_fewer, &QPushButton::clicked, this, &QDFEExprGroupWidget::pbFew);
  m_scroll = new QScrollArea(this);
  m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  m_scroll->setWidgetResizable(true);
  m_grid = new QWidget;
  m_gridLayout = new QGridLayout(m_grid);
  m_gridLayout->setAlignment(Qt::AlignTop);
  m_gridLayout->setColumnStretch(1, 1);
  m_scroll->setWidget(m_grid);
  layout->addWidget(m_scroll, 1);
  addQDFEExpr();
  cbEnabledToggled(false);
  updateFewer();
}

QDFEExprGroupWidget::~QDFEExprGroupWidget() {
  qDeleteAll(m_rows);
}

bool QDFEExprGroupWidget::enabled() const {
  return !m_activated || m_activated->isChecked();
}

void QDFEExprGroupWidget::updateFewer() {
  m_fewer->setEnabled(enabled() && m_rows.size() > 1);
}

QDFEExpr* QDFEExprGroupWidget::addQDFEExpr() {
  const int row = int(m_rows.size());
  auto* type = new QComboBox(m_grid);
  for (uint i = 0; i < m_group->exprCount(); ++i) type->addItem(m_group->typeName(m_group->exprTypeAt(i)));
  type->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  type->setEnabled(enabled());
  auto* text = new QComboBox(m_grid);
  text->setEditable(true);
  text->setInsertPolicy(QComboBox::InsertAtTop);
  text->setDuplicatesEnabled(false);
  const uint shown = m_group->exprCount() ? m_group->exprTypeAt(0) : 0;
  text->setEnabled(enabled() && m_group->exprNeedText(shown));
  QToolButton* caseButton = nullptr;
  if (m_group->haveCaseSensitive()) {
    caseButton = new QToolButton(m_grid);
    caseButton->setFixedSize(type->sizeHint().height(), type->sizeHint().height());
    caseButton->setEnabled(m_group->exprNeedCaseSensitive(shown));
  }
  auto* expr = new QDFEExpr(type, text, caseButton);
  expr->setCaseSensitive(true);
  m_gridLayout->addWidget(type, row, 0);
  m_gridLayout->addWidget(text, row, 1);
  if (caseButton) m_gridLayout->addWidget(caseButton, row, 2);
  connect(type, &QComboBox::activated, this, [this, expr] { cbTypeActivated(expr); });
  m_rows.append(expr);
  return expr;
}

void QDFEExprGroupWidget::cbEnabledToggled(bool) {
  if (!m_activated) return;
  const bool a = m_activated->isChecked();
  m_invert->setEnabled(a);
  m_all->setEnabled(a);
  m_any->setEnabled(a);
  m_more->setEnabled(a);
  updateFewer();
  for (QDFEExpr* row : m_rows) {
    row->typeBox()->setEnabled(a);
    row->textBox()->setEnabled(a && m_group->exprNeedText(m_group->exprTypeAt(uint(row->typeBox()->currentIndex()))));
    if (row->caseButton()) row->caseButton()->setEnabled(a);
  }
}

void QDFEExprGroupWidget::cbTypeActivated(QDFEExpr* row) {
  row->textBox()->setEnabled(m_group->exprNeedText(m_group->exprTypeAt(uint(row->typeBox()->currentIndex()))));
}

void QDFEExprGroupWidget::pbMore() {
  addQDFEExpr();
  updateFewer();
}

void QDFEExprGroupWidget::pbFew() {
  if (!m_rows.isEmpty()) delete m_rows.takeLast();
  updateFewer();
}

int QDFEExprGroupWidget::indexFromType(uint type) {
  for (uint i = 0; i < m_group->exprCount(); ++i)
    if (m_group->exprTypeAt(i) == type) return int(i);
  return -1;
}

void QDFEExprGroupWidget::insertText(QComboBox* box, const QString& text) {
  if (text.isEmpty() || box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0) return;
  box->insertItem(0, text);
}

void QDFEExprGroupWidget::fromObject(QDFilterExprGroup* group) {
  if (m_activated) m_activated->setChecked(group->enabled());
  m_invert->setChecked(group->invertFilter());
  m_all->setChecked(group->matchAll());
  m_any->setChecked(!group->matchAll());
  qsizetype i = 0;
  for (QDFilterExpr* e : group->expressions()) {
    QDFEExpr* row = i < m_rows.size() ? m_rows[i] : addQDFEExpr();
    row->typeBox()->setCurrentIndex(indexFromType(e->type()));
    if (!e->text().isEmpty()) {
      insertText(row->textBox(), e->text());
      row->textBox()->setEditText(e->text());
      row->textBox()->setEnabled(m_group->exprNeedText(e->type()));
    }
    row->setCaseSensitive(e->caseSensitive());
    ++i;
  }
  if (m_rows.isEmpty()) addQDFEExpr();
  const qsizetype keep = qMax<qsizetype>(1, group->expressions().size());
  while (m_rows.size() > keep) delete m_rows.takeLast();
  updateFewer();
}

void QDFEExprGroupWidget::updateObject(QDFilterExprGroup* group) {
  group->setEnabled(enabled());
  group->setInvertFilter(m_invert->isChecked());
  group->setMatchAll(m_all->isChecked());
  QDFilterExprList& exprs = group->expressions();
  for (qsizetype i = 0; i < m_rows.size(); ++i) {
    if (i >= exprs.size()) exprs.append(group->createExpr());
    QDFilterExpr* e = exprs[i];
    e->setType(m_group->exprTypeAt(uint(qMax(0, m_rows[i]->typeBox()->currentIndex()))));
    e->setText(m_rows[i]->textBox()->currentText());
    e->setCaseSensitive(m_rows[i]->caseSensitive());
  }
  while (exprs.size() > m_rows.size()) delete exprs.takeLast();
}

// --- Tabs ---

void QDFETabBar::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  auto* tabs = qobject_cast<QTabWidget*>(parentWidget());
  for (int i = 0; i < count(); ++i) {
    QStyleOptionTab option;
    initStyleOption(&option, i);
    auto* w = tabs ? qobject_cast<QDFEExprGroupWidget*>(tabs->widget(i)) : nullptr;
    QFont font = this->font();
    if (w && w->enabled() && w->group()->haveDisable()) font.setWeight(QFont::Bold);
    painter.setFont(font);
    painter.drawControl(QStyle::CE_TabBarTab, option);
  }
}

QDFETabWidget::QDFETabWidget(QWidget* parent) : QTabWidget(parent) {
  setTabBar(new QDFETabBar(this));
}

// --- QDFilterEditor ---

QDFilterEditor::QDFilterEditor(QWidget* parent, const char* name) : QDFilterEditorAbstract(parent, name, true) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(10, 10, 10, 10);
  layout->setSpacing(10);
  auto* nameRow = new QHBoxLayout;
  nameRow->setSpacing(5);
  layout->addLayout(nameRow);
  nameRow->addWidget(new QLabel(tr("Name:"), this));
  m_name = new QLineEdit(this);
  nameRow->addWidget(m_name);
  m_name->setFocus();
  connect(m_name, &QLineEdit::textChanged, this, &QDFilterEditor::leNameChanged);
  auto* modeRow = new QHBoxLayout;
  layout->addLayout(modeRow);
  m_wildcard = new QRadioButton(tr("Use wildcard"), this);
  m_regExp = new QRadioButton(tr("Use regular expressions"), this);
  m_wildcard->setAutoExclusive(false);
  m_regExp->setAutoExclusive(false);
  m_wildcard->setChecked(true);
  modeRow->addWidget(m_wildcard);
  modeRow->addWidget(m_regExp);
  modeRow->addStretch();
  // Kept exclusive by hand: pressing one gives the other the state the
  // pressed one had, then the click toggles the pressed one.
  connect(m_wildcard, &QRadioButton::pressed, this, [this] { m_regExp->setChecked(m_wildcard->isChecked()); });
  connect(m_regExp, &QRadioButton::pressed, this, [this] { m_wildcard->setChecked(m_regExp->isChecked()); });
  connect(m_wildcard, &QRadioButton::clicked, this, [this] { m_wildcard->setChecked(!m_regExp->isChecked()); });
  connect(m_regExp, &QRadioButton::clicked, this, [this] { m_regExp->setChecked(!m_wildcard->isChecked()); });
  m_tabs = new QDFETabWidget(this);
  layout->addWidget(m_tabs, 1);
  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(5);
  layout->addLayout(buttons);
  buttons->addStretch();
  m_ok = new QPushButton(tr("OK"), this);
  m_ok->setObjectName(QStringLiteral("dfltr-ok"));
  m_ok->setEnabled(false);
  m_cancel = new QPushButton(tr("Cancel"), this);
  m_cancel->setObjectName(QStringLiteral("dfltr-cl"));
  m_help = new QPushButton(tr("Help"), this);
  m_help->setObjectName(QStringLiteral("dfltr-hlp"));
  buttons->addWidget(m_ok);
  buttons->addWidget(m_cancel);
  buttons->addWidget(m_help);
  connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(m_help, &QPushButton::clicked, this, &QDFilterEditor::pbHelp);
}

void QDFilterEditor::leNameChanged(const QString& text) {
  m_ok->setEnabled(!text.isEmpty());
}

void QDFilterEditor::addGroupWidget(QDFEExprGroupWidget* widget) {
  m_tabs->addTab(widget, widget->group()->groupName());
  connect(widget, &QDFEExprGroupWidget::enabledChanged, m_tabs, &QDFETabWidget::updateBar);
  m_groupWidgets.append(widget);
}

void QDFilterEditor::fromFilter(QDFilter* filter) {
  m_name->setText(filter->filterName());
  m_name->selectAll();
  m_wildcard->setChecked(filter->useWildcard());
  m_regExp->setChecked(!filter->useWildcard());
  if (m_groupWidgets.isEmpty()) {
    for (QDFilterExprGroup* g : filter->groups()) {
      auto* w = new QDFEExprGroupWidget(this, g);
      addGroupWidget(w);
      w->fromObject(g);
    }
    return;
  }
  for (QDFilterExprGroup* g : filter->groups())
    for (QDFEExprGroupWidget* w : m_groupWidgets)
      if (w->group()->groupTag() == g->groupTag()) w->fromObject(g);
}

void QDFilterEditor::updateFilter(QDFilter* filter) {
  filter->setFilterName(m_name->text());
  filter->setUseWildcard(m_wildcard->isChecked());
  for (QDFilterExprGroup* g : filter->groups())
    for (QDFEExprGroupWidget* w : m_groupWidgets)
      if (w->group()->groupTag() == g->groupTag()) w->updateObject(g);
}

// --- The manager dialog ---

QDFilterRow::QDFilterRow(QTreeWidget* view, QDFilter* filter) : QTreeWidgetItem(view), m_filter(filter) {
  setText(0, filter->filterName());
  setFlags(flags() | Qt::ItemIsUserCheckable);
  QTreeWidgetItem::setData(0, Qt::CheckStateRole, filter->enabled() ? Qt::Checked : Qt::Unchecked);
}

void QDFilterRow::setData(int column, int role, const QVariant& value) {
  QTreeWidgetItem::setData(column, role, value);
  // The check mark is the filter's enabled flag, changed at once.
  if (role == Qt::CheckStateRole && m_filter) m_filter->setEnabled(checkState(0) == Qt::Checked);
}

void QDFiltersMgrEditor::setHelpHandler(std::function<void(const QString&)> handler) {
  g_helpHandler = std::move(handler);
}

QDFiltersMgrEditor::QDFiltersMgrEditor(QDFiltersMgr* manager, QWidget* parent, const char* name)
    : QDialog(parent), m_manager(manager) {
  if (name) setObjectName(QString::fromLatin1(name));
  setModal(true);
  setWindowTitle(tr("Filters"));
  auto* outer = new QHBoxLayout(this);
  outer->setContentsMargins(10, 10, 10, 10);
  outer->setSpacing(10);
  auto* left = new QVBoxLayout;
  left->setSpacing(10);
  outer->addLayout(left, 1);
  m_view = new QTreeWidget(this);
  m_view->setColumnCount(1);
  m_view->setHeaderLabels({tr("Name")});
  m_view->header()->hide();
  m_view->setRootIsDecorated(false);
  m_view->setSelectionMode(QAbstractItemView::ExtendedSelection);
  m_view->setSortingEnabled(true);
  m_view->sortByColumn(0, Qt::AscendingOrder);
  left->addWidget(m_view);
  connect(m_view, &QTreeWidget::itemSelectionChanged, this, &QDFiltersMgrEditor::updateEnable);
  auto* files = new QHBoxLayout;
  files->setSpacing(10);
  left->addLayout(files);
  auto button = [this](const QString& text, const char* pixmap, const char* objectName) {
    auto* b = new QPushButton(text, this);
    if (pixmap) b->setIcon(GETPIX(QString::fromLatin1(pixmap)));
    if (objectName) b->setObjectName(QString::fromLatin1(objectName));
    return b;
  };
  m_import = button(tr("Import..."), "open_xpm", "dfltr-imp");
  m_export = button(tr("Export..."), "save_xpm", "dfltr-exp");
  files->addWidget(m_import);
  files->addWidget(m_export);
  auto* right = new QVBoxLayout;
  right->setSpacing(5);
  outer->addLayout(right);
  m_ok = button(tr("OK"), nullptr, nullptr);
  m_help = button(tr("Help"), nullptr, nullptr);
  m_new = button(tr("New..."), "new_xpm", nullptr);
  m_edit = button(tr("Edit..."), "edit_xpm", nullptr);
  m_remove = button(tr("Remove"), "delete_xpm", nullptr);
  right->addWidget(m_ok);
  right->addWidget(m_help);
  right->addSpacing(5);
  right->addStretch();
  right->addWidget(m_new);
  right->addWidget(m_edit);
  right->addWidget(m_remove);
  m_ok->setFocus();
  m_ok->setDefault(true);
  connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(m_help, &QPushButton::clicked, this, &QDFiltersMgrEditor::clickedHelp);
  connect(m_edit, &QPushButton::clicked, this, &QDFiltersMgrEditor::clickedEdit);
  connect(m_new, &QPushButton::clicked, this, &QDFiltersMgrEditor::clickedNew);
  connect(m_remove, &QPushButton::clicked, this, &QDFiltersMgrEditor::clickedRemove);
  connect(m_import, &QPushButton::clicked, this, &QDFiltersMgrEditor::clickedImport);
  connect(m_export, &QPushButton::clicked, this, &QDFiltersMgrEditor::clickedExport);
  m_edit->setEnabled(false);
  m_remove->setEnabled(false);
  m_export->setEnabled(false);
  for (QDFilter* f : manager->list()) addFilter(f, false);
}

void QDFiltersMgrEditor::addFilter(QDFilter* filter, bool select) {
  auto* row = new QDFilterRow(m_view, filter);
  if (select) {
    row->setSelected(true);
    m_view->setCurrentItem(row);
    m_view->scrollToItem(row);
  }
}

void QDFiltersMgrEditor::updateEnabled(QDFilter* filter) {
  if (!m_manager->list().contains(filter)) return;
  for (int i = 0; i < m_view->topLevelItemCount(); ++i) {
    auto* row = static_cast<QDFilterRow*>(m_view->topLevelItem(i));
    if (row->filter() == filter) row->setCheckState(0, filter->enabled() ? Qt::Checked : Qt::Unchecked);
  }
}

QDFilter* QDFiltersMgrEditor::filterAt(uint index) const {
  return index < uint(m_manager->list().size()) ? m_manager->list()[int(index)] : nullptr;
}

void QDFiltersMgrEditor::help() {
  if (g_helpHandler) g_helpHandler(QStringLiteral("help://#util_filtercenter_dialog"));
}

QDFilterEditorAbstract* QDFiltersMgrEditor::createEditor(QWidget*, const char*) {
  return nullptr;
}

void QDFiltersMgrEditor::updateEnable() {
  const int selected = int(m_view->selectedItems().size());
  m_edit->setEnabled(selected == 1);
  m_remove->setEnabled(selected > 0);
  m_export->setEnabled(selected > 0);
}

QList<QDFilter*> QDFiltersMgrEditor::selectedFilters() const {
  QList<QDFilter*> out;
  for (int i = 0; i < m_view->topLevelItemCount(); ++i)
    if (m_view->topLevelItem(i)->isSelected()) out << static_cast<QDFilterRow*>(m_view->topLevelItem(i))->filter();
  return out;
}

void QDFiltersMgrEditor::clickedNew() {
  if (!m_editor) {
    m_editor = createEditor(this, "flt-editor");
    if (!m_editor) {
      std::fputs("QDFiltersMgrEditor::clickedNew(): no editor created\n", stderr);
      return;
    }
    m_editor->setWindowTitle(tr("Filter Editor"));
  }
  QDFilter* filter = m_manager->createFilter();
  if (!filter) {
    std::fputs("QDFiltersMgrEditor::clickedNew(): createFilter() return NULL\n", stderr);
    return;
  }
  const int number = g_filterCounter++;
  filter->setObjectName(tr("filter%1", "%1 is a counter").arg(number));
  m_editor->fromFilter(filter);
  if (m_editor->exec() == QDialog::Accepted) {
    m_editor->updateFilter(filter);
    m_manager->list().append(filter);
    m_view->clearSelection();
    addFilter(filter, true);
    filter->setModified(true);
  } else {
    --g_filterCounter;
    delete filter;
  }
}

void QDFiltersMgrEditor::clickedEdit() {
  if (!m_editor) {
    m_editor = createEditor(this, "flt-editor");
    if (!m_editor) {
      std::fputs("QDFiltersMgrEditor:edit: can't edit filter: createEditor failed\n", stderr);
      return;
    }
  }
  auto* row = static_cast<QDFilterRow*>(m_view->currentItem());
  if (!row || !row->filter()) return;
  m_editor->fromFilter(row->filter());
  if (m_editor->exec() != QDialog::Accepted) return;
  m_editor->updateFilter(row->filter());
  row->setText(0, row->filter()->filterName());
  m_modified = true;
}

void QDFiltersMgrEditor::clickedRemove() {
  for (int i = m_view->topLevelItemCount() - 1; i >= 0; --i) {
    auto* row = static_cast<QDFilterRow*>(m_view->topLevelItem(i));
    if (!row->isSelected()) continue;
    QDFilter* filter = row->filter();
    m_manager->list().removeOne(filter);
    delete row;
    delete filter;
  }
  m_modified = false;
  updateEnable();
}

bool QDFiltersMgrEditor::exportFilters(const QList<QDFilter*>& filters, const QString& fileName, QString* message) {
  QDomDocument doc(QStringLiteral("Kolvane-Filters"));
  QDomElement root = doc.createElement(QStringLiteral("filters"));
  doc.appendChild(root);
  for (QDFilter* f : filters) f->xmlSave(doc, root);
  QSaveFile file(fileName);
  const QByteArray bytes = doc.toString(1).toLocal8Bit();
  if (!file.open(QIODevice::WriteOnly | QIODevice::Text) || file.write(bytes) != bytes.size() || !file.commit()) {
    if (message) *message = tr("Cannot write file \"%1\".", "%1 is a filename").arg(fileName);
    return false;
  }
  // Only a complete file clears the flags; a failed write keeps the changes marked.
  for (QDFilter* f : filters) f->setModified(false);
  return true;
}

void QDFiltersMgrEditor::clickedExport() {
  const QList<QDFilter*> filters = selectedFilters();
  const bool all = filters.size() == m_view->topLevelItemCount();
  if (QMessageBox::warning(this, tr("Export Filter"),
                           tr("Export %1 selected filters?", "%1 is a number").arg(filters.size()),
                           QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
    return;
  const QString types = tr("Filters") + QStringLiteral(" (*.xfl);;") + tr("All files") + QStringLiteral(" (*)");
  const QString name = QFileDialog::getSaveFileName(this, tr("Export Filter"),
                                                    QDir::currentPath() + QLatin1Char('/') + QStringLiteral("filters.xfl"),
                                                    types, nullptr, QFileDialog::DontConfirmOverwrite);
  if (name.isEmpty()) return;
  if (QFile::exists(name) &&
      QMessageBox::warning(this, tr("Export Filter"),
                           tr("%1\nalready exists.\nReplace existing file?\n", "%1 is a filename").arg(name),
                           QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
    return;
  QString message;
  if (!exportFilters(filters, name, &message)) {
    QMessageBox::critical(this, tr("Export Filters"), message, QMessageBox::Ok);
    return;
  }
  auto* main = parentWidget() ? qobject_cast<QMainWindow*>(parentWidget()->window()) : nullptr;
  if (main) main->statusBar()->showMessage(tr("%1 filter(s) saved.", "%1 is a number").arg(filters.size()));
  if (all) m_modified = false;
}

bool QDFiltersMgrEditor::importFilters(const QString& fileName, QString* message) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
    if (message) *message = tr("Can't open file \"%1\".", "%1 is a filename").arg(fileName);
    return false;
  }
  QDomDocument doc;
  if (!doc.setContent(QString::fromLocal8Bit(file.readAll()))) {
    if (message) *message = tr("Can't get file contents (file:\"%1\").", "%1 is a file name").arg(fileName);
    return false;
  }
  QDomElement root = doc.documentElement();
  if (root.isNull() || root.tagName() != QLatin1String("filters")) {
    if (message) *message = tr("Error loading filters element in file \"%1\").", "%1 is a filename").arg(fileName);
    return false;
  }
  if (!m_manager->xmlLoad(doc, root)) {
    if (message) *message = tr("Error loading filters in file \"%1\").", "%1 is a file name").arg(fileName);
    return false;
  }
  refill();
  m_modified = true;
  return true;
}

void QDFiltersMgrEditor::refill() {
  m_view->clear();
  for (QDFilter* f : m_manager->list()) {
    f->setModified(false);
    addFilter(f, false);
  }
  updateEnable();
}

void QDFiltersMgrEditor::clickedImport() {
  const QString types = tr("Filters") + QStringLiteral(" (*.xfl);;") + tr("All files") + QStringLiteral(" (*)");
  const QString name = QFileDialog::getOpenFileName(
      this, tr("Import Filter"), QDir::currentPath() + QLatin1Char('/') + QStringLiteral("filters.xfl"), types);
  if (name.isEmpty()) return;
  QString message;
  if (!importFilters(name, &message)) QMessageBox::critical(this, tr("Import Filters"), message, QMessageBox::Ok);
}
