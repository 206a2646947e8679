#include "qdteventdialog.h"

#include "qdtracer.h"

#include "project/qdstplugin.h"
#include "toolkit/qdres.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabBar>
#include <QTextStream>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const char* const kCaption = "Doderov Adovive Varoda";

void openHelp(const char* link) {
  if (StudioInterface* s = QDTracer::studio()) s->openLink(QString::fromLatin1(link), 0, true);
}

// The tab order of the editor's pages.
const int kTabOrder[QDTEvent::GroupCount] = {QDTEvent::MessageGroup, QDTEvent::InstanceGroup, QDTEvent::NoteGroup,
                                             QDTEvent::SynchronisationGroup, QDTEvent::ActionGroup,
                                             QDTEvent::LoopGroup};
const char* const kTabNames[QDTEvent::GroupCount] = {"Message", "Instance", "Note", "Synchro.", "Action", "Loop"};

}  // namespace

// ---- one criterion row ----

WExpr::WExpr(QWidget* grid, QGridLayout* layout, int row, const std::vector<int>& codes) {
  what = new QComboBox(grid);
  for (int c : codes) what->addItem(QDTEvent::whatText(c));
  what->setFixedSize(what->sizeHint());
  pattern = new QComboBox(grid);
  pattern->setEditable(true);
  pattern->setInsertPolicy(QComboBox::InsertAtTop);
  pattern->setDuplicatesEnabled(false);
  pattern->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  caseButton = new QToolButton(grid);
  caseButton->setFixedSize(what->sizeHint().height(), what->sizeHint().height());
  caseButton->setToolTip(QDTEventDialog::tr("Case sensitive"));
  setCaseSensitive(true);
  connect(caseButton, &QToolButton::clicked, this, &WExpr::tbCaseSensitiveClicked);
  layout->addWidget(what, row, 0);
  layout->addWidget(pattern, row, 1);
  layout->addWidget(caseButton, row, 2);
  for (QWidget* w : {static_cast<QWidget*>(what), static_cast<QWidget*>(pattern), static_cast<QWidget*>(caseButton)})
    w->show();
}

WExpr::~WExpr() {
  delete what;
  delete pattern;
  delete caseButton;
}

void WExpr::setCaseSensitive(bool on) {
  caseSensitive = on;
  caseButton->setText(on ? QStringLiteral("Aa") : QStringLiteral("aa"));
}

void WExpr::tbCaseSensitiveClicked() { setCaseSensitive(!caseSensitive); }

// ---- one page ----

WObject::WObject(int groupKind, QWidget* parent) : QWidget(parent), m_kind(groupKind) {
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(10, 10, 10, 10);
  v->setSpacing(5);
  auto* r1 = new QHBoxLayout;
  activated = new QCheckBox(tr("Activated"), this);
  invert = new QCheckBox(tr("Invert filter"), this);
  r1->addWidget(activated);
  r1->addWidget(invert);
  r1->addStretch();
  v->addLayout(r1);
  auto* r2 = new QHBoxLayout;
  r2->setSpacing(10);
  matchAll = new QRadioButton(tr("Match all"), this);
  matchAny = new QRadioButton(tr("Match any"), this);
  matchAll->setChecked(true);  // the two choices are exclusive as siblings
  more = new QPushButton(tr("More..."), this);
  fewer = new QPushButton(tr("Fewer..."), this);
  for (QWidget* w : {static_cast<QWidget*>(matchAll), static_cast<QWidget*>(matchAny), static_cast<QWidget*>(more),
                     static_cast<QWidget*>(fewer)})
    r2->addWidget(w);
  r2->addStretch();
  v->addLayout(r2);
  auto* scroll = new QScrollArea(this);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  scroll->setWidgetResizable(true);
  m_grid = new QWidget;
  m_gridLayout = new QGridLayout(m_grid);
  m_gridLayout->setAlignment(Qt::AlignTop);
  m_gridLayout->setContentsMargins(0, 0, 0, 0);
  scroll->setWidget(m_grid);
  v->addWidget(scroll, 1);
  connect(activated, &QCheckBox::toggled, this, &WObject::cbEnabledToggled);
  connect(more, &QPushButton::clicked, this, &WObject::pbMore);
  connect(fewer, &QPushButton::clicked, this, &WObject::pbFew);
  addRow();
  applyEnabling();
}

WObject::~WObject() { m_rows.clear(); }

void WObject::addRow() {
  auto row = std::make_unique<WExpr>(m_grid, m_gridLayout, rowCount(), QDTEvent::codesOf(m_kind));
  connect(row->what, &QComboBox::activated, this, &WObject::cbWhatActivated);
  m_rows.push_back(std::move(row));
}

void WObject::applyEnabling() {
  const bool on = activated->isChecked();
  for (QWidget* w : {static_cast<QWidget*>(invert), static_cast<QWidget*>(matchAll),
                     static_cast<QWidget*>(matchAny), static_cast<QWidget*>(more)})
    w->setEnabled(on);
  fewer->setEnabled(on && rowCount() > 1);
  const auto& codes = QDTEvent::codesOf(m_kind);
  for (const auto& r : m_rows) {
    r->what->setEnabled(on);
    r->caseButton->setEnabled(on);
    const int at = r->what->currentIndex();
    r->pattern->setEnabled(on && at >= 0 && at < int(codes.size()) && QDTEvent::takesPattern(codes[size_t(at)]));
  }
}

void WObject::cbEnabledToggled(bool on) {
  applyEnabling();
  emit enabledChanged(on);
}

void WObject::pbMore() {
  addRow();
  applyEnabling();
}

void WObject::pbFew() {
  if (!m_rows.empty()) m_rows.pop_back();
  applyEnabling();
}

void WObject::cbWhatActivated(int) { applyEnabling(); }

void WObject::setGroup(const QDTEventGroup& g) {
  activated->setChecked(g.enabled);
  invert->setChecked(g.allBut);
  (g.matchAll ? matchAll : matchAny)->setChecked(true);
  const auto& codes = QDTEvent::codesOf(m_kind);
  for (size_t i = 0; i < g.criteria.size(); ++i) {
    if (i >= m_rows.size()) addRow();
    WExpr* r = m_rows[i].get();
    const QDTEventExpr& e = *g.criteria[i];
    const auto at = std::find(codes.begin(), codes.end(), e.code);
    if (at != codes.end()) r->what->setCurrentIndex(int(at - codes.begin()));
    if (e.pattern()) {
      const QString text = e.pattern()->pattern();
      if (!text.isEmpty() && r->pattern->findText(text) < 0) r->pattern->insertItem(0, text);
      r->pattern->setEditText(text);
    }
    r->setCaseSensitive(e.caseSensitive());
  }
  if (m_rows.empty()) addRow();
  const size_t keep = std::max<size_t>(g.criteria.size(), 1);
  while (m_rows.size() > keep) m_rows.pop_back();
  applyEnabling();
}

void WObject::getGroup(QDTEventGroup& g) const {
  g.enabled = activated->isChecked();
  g.allBut = invert->isChecked();
  g.matchAll = matchAll->isChecked();
  const auto& codes = QDTEvent::codesOf(m_kind);
  for (size_t i = 0; i < m_rows.size(); ++i) {
    if (i >= g.criteria.size()) g.criteria.push_back(std::make_unique<QDTEventExpr>());
    QDTEventExpr& e = *g.criteria[i];
    const int at = m_rows[i]->what->currentIndex();
    e.code = codes[at >= 0 && at < int(codes.size()) ? size_t(at) : 0];
    e.setCaseSensitive(m_rows[i]->caseSensitive);
    e.setPatternText(m_rows[i]->pattern->currentText());
  }
  g.criteria.resize(m_rows.size());
}

// ---- the editor ----

QDTEventDialog::QDTEventDialog(QWidget* parent, bool loopEnabled, const char* name) : QDialog(parent) {
  if (name) setObjectName(QString::fromLatin1(name));
  setModal(true);
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(10, 10, 10, 10);
  v->setSpacing(10);
  auto* r1 = new QHBoxLayout;
  r1->setSpacing(5);
  r1->addWidget(new QLabel(tr("Name:"), this));
  nameEdit = new QLineEdit(this);
  r1->addWidget(nameEdit);
  v->addLayout(r1);
  auto* r2 = new QHBoxLayout;
  wildcard = new QRadioButton(tr("Use wildcard"), this);
  regexp = new QRadioButton(tr("Use regular expressions"), this);
  wildcard->setChecked(true);
  r2->addWidget(wildcard);
  r2->addWidget(regexp);
  r2->addStretch();
  v->addLayout(r2);
  tabs = new QTabWidget(this);
  for (int t = 0; t < QDTEvent::GroupCount; ++t) {
    auto* page = new WObject(kTabOrder[t], tabs);
    m_pages[kTabOrder[t]] = page;
    tabs->addTab(page, tr(kTabNames[t]));
    connect(page, &WObject::enabledChanged, this, [this, page](bool) { updateTab(page); });
  }
  tabs->setTabEnabled(tabs->indexOf(m_pages[QDTEvent::LoopGroup]), loopEnabled);
  v->addWidget(tabs, 1);
  auto* r3 = new QHBoxLayout;
  r3->setSpacing(5);
  r3->addStretch();
  ok = new QPushButton(tr("OK"), this);
  ok->setObjectName(QStringLiteral("dfltr-ok"));
  ok->setDefault(true);
  auto* cancel = new QPushButton(tr("Cancel"), this);
  cancel->setObjectName(QStringLiteral("dfltr-cl"));
  auto* help = new QPushButton(tr("Help"), this);
  help->setObjectName(QStringLiteral("dfltr-hlp"));
  r3->addWidget(ok);
  r3->addWidget(cancel);
  r3->addWidget(help);
  v->addLayout(r3);
  ok->setEnabled(false);
  connect(nameEdit, &QLineEdit::textChanged, this, &QDTEventDialog::leNameChanged);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(help, &QPushButton::clicked, this, &QDTEventDialog::pbHelp);
  nameEdit->setFocus();
}

void QDTEventDialog::updateTab(WObject* page) {
  // An activated page's tab is shown in bold.
  const int at = tabs->indexOf(page);
  QString text = tr(kTabNames[at]);
  tabs->setTabText(at, page->activated->isChecked() ? QStringLiteral("*") + text : text);
}

void QDTEventDialog::leNameChanged(const QString& text) { ok->setEnabled(!text.isEmpty()); }

void QDTEventDialog::pbHelp() { openHelp("help://#tracer-event-dialog"); }

void QDTEventDialog::setEvent(const QDTEvent& event) {
  nameEdit->setText(event.name);
  nameEdit->selectAll();
  (event.useWildcard ? wildcard : regexp)->setChecked(true);
  for (int k = 0; k < QDTEvent::GroupCount; ++k) {
    m_pages[k]->setGroup(event.group(k));
    updateTab(m_pages[k]);
  }
}

void QDTEventDialog::getEvent(QDTEvent& event) const {
  event.name = nameEdit->text();
  event.useWildcard = wildcard->isChecked();
  for (int k = 0; k < QDTEvent::GroupCount; ++k) m_pages[k]->getGroup(event.group(k));
}

// ---- the event lists ----

bool QDTEventList::interactive = true;

QDTEventList::QDTEventList(const QString& prefix, const char* tag, bool loopEnabled, QWidget* parent)
    : QWidget(parent), m_prefix(prefix), m_tag(tag), m_loop(loopEnabled) {
  list = new QListWidget(this);
  list->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list->setSortingEnabled(true);
  newButton = new QPushButton(tr("New..."), this);
  editButton = new QPushButton(tr("Edit..."), this);
  removeButton = new QPushButton(tr("Remove"), this);
  importButton = new QPushButton(tr("Import..."), this);
  exportButton = new QPushButton(tr("Export..."), this);
  importButton->setObjectName(QStringLiteral("dfltr-imp"));
  exportButton->setObjectName(QStringLiteral("dfltr-exp"));
  connect(newButton, &QPushButton::clicked, this, &QDTEventList::pbNew);
  connect(editButton, &QPushButton::clicked, this, &QDTEventList::pbEdit);
  connect(removeButton, &QPushButton::clicked, this, &QDTEventList::pbRemove);
  connect(importButton, &QPushButton::clicked, this, &QDTEventList::pbImport);
  connect(exportButton, &QPushButton::clicked, this, &QDTEventList::pbExport);
  connect(list, &QListWidget::itemSelectionChanged, this, [this] { updateEnable(); });
  connect(list, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    // The check mark switches the event at once; it is not an unsaved change.
    auto* e = reinterpret_cast<QDTEvent*>(item->data(Qt::UserRole).value<quintptr>());
    if (e && e->enabled != (item->checkState() == Qt::Checked)) {
      e->enabled = item->checkState() == Qt::Checked;
      emit changed();
    }
  });
}

QListWidgetItem* QDTEventList::addItem(QDTEvent* event, bool select) {
  auto* item = new QListWidgetItem(event->name);
  item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
  item->setCheckState(event->enabled ? Qt::Checked : Qt::Unchecked);
  item->setData(Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(event)));
  list->addItem(item);
  if (select) {
    item->setSelected(true);
    list->setCurrentItem(item);
    list->scrollToItem(item);
  }
  return item;
}

std::vector<QDTEvent*> QDTEventList::shownEvents() const {
  std::vector<QDTEvent*> out;
  for (int i = 0; i < list->count(); ++i)
    out.push_back(reinterpret_cast<QDTEvent*>(list->item(i)->data(Qt::UserRole).value<quintptr>()));
  return out;
}

void QDTEventList::updateEnable() {
  const int n = int(list->selectedItems().size());
  editButton->setEnabled(n == 1);
  removeButton->setEnabled(n >= 1);
  exportButton->setEnabled(n >= 1);
}

QDTEventDialog* QDTEventList::editor() {
  if (!m_editor) {
    m_editor = new QDTEventDialog(this, m_loop);
    m_editor->setWindowTitle(m_loop ? tr("Trigger Events") : tr("Filter Event"));
  }
  return m_editor;
}

void QDTEventList::pbNew() {
  static int counters[2] = {0, 0};  // filters, triggers: shared by the dialogs of the process
  int& counter = counters[m_loop ? 1 : 0];
  auto event = std::make_unique<QDTEvent>();
  event->name = m_prefix + QString::number(++counter);
  editor()->setEvent(*event);
  if (!interactive || editor()->exec() != QDialog::Accepted) {
    --counter;
    return;
  }
  editor()->getEvent(*event);
  event->modified = true;
  QDTEvent* e = event.release();
  adopt(e);
  list->clearSelection();
  addItem(e, true);
  modified = true;
  emit changed();
}

void QDTEventList::pbEdit() {
  const auto selected = list->selectedItems();
  if (selected.isEmpty()) return;
  auto* e = reinterpret_cast<QDTEvent*>(selected.first()->data(Qt::UserRole).value<quintptr>());
  editor()->setEvent(*e);
  if (!interactive || editor()->exec() != QDialog::Accepted) return;
  editor()->getEvent(*e);
  selected.first()->setText(e->name);
  e->modified = true;
  modified = true;
  emit changed();
}

void QDTEventList::pbRemove() {
  for (QListWidgetItem* item : list->selectedItems()) {
    drop(reinterpret_cast<QDTEvent*>(item->data(Qt::UserRole).value<quintptr>()));
    delete item;
  }
  modified = true;
  updateEnable();
  emit changed();
}

bool QDTEventList::importFile(const QString& fileName) {
  std::unique_ptr<QDRes> res(QDRes::read(fileName));
  if (!res) return false;
  for (QDRes* r = res.get(); r; r = r->next())
    if (QDTEvent* e = QDTEvent::fromRes(r, m_tag)) {
      adopt(e);
      addItem(e, false);
    }
  emit changed();
  return true;
}

int QDTEventList::exportFile(const QString& fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return -1;
  QTextStream out(&file);
  out.setEncoding(QStringConverter::Latin1);
  int n = 0;
  for (int i = 0; i < list->count(); ++i) {
    if (!list->item(i)->isSelected()) continue;
    auto* e = reinterpret_cast<QDTEvent*>(list->item(i)->data(Qt::UserRole).value<quintptr>());
    std::unique_ptr<QDResGroup> g(e->toRes(m_tag));
    g->write(out, QString());
    e->modified = false;
    ++n;
  }
  if (n == list->count()) modified = false;
  return n;
}

void QDTEventList::pbImport() {
  const bool trigger = m_loop;
  const QString start = QDir::current().filePath(trigger ? QStringLiteral("triggers.ttg") : QStringLiteral("filters.tft"));
  const QString filter = trigger ? tr("Doderov Adovive Varoda Triggers (*.ttg);;All files (*)")
                                 : tr("Doderov Adovive Varoda Filters") + tr(" (*.tft);;") + tr("All files") + tr(" (*)");
  if (!interactive) return;
  const QString file =
      QFileDialog::getOpenFileName(this, trigger ? tr("Import Trigger") : tr("Import Filter"), start, filter);
  if (file.isEmpty()) return;
  if (!importFile(file)) {
    QMessageBox::critical(this, tr(kCaption),
                          trigger ? tr("Cannot read trigger file: %1").arg(file)
                                  : tr("Cannot read \"%1\" filter file.").arg(file));
    return;
  }
  if (trigger) modified = true;
}

void QDTEventList::pbExport() {
  const bool trigger = m_loop;
  const QString start = QDir::current().filePath(trigger ? QStringLiteral("trigger.ttg") : QStringLiteral("filters.tft"));
  const QString filter = trigger ? tr("Doderov Adovive Varoda Triggers (*.ttg);;All files (*)")
                                 : tr("Doderov Adovive Varoda Filters") + tr(" (*.tft);;") + tr("All files") + tr(" (*)");
  if (!interactive) return;
  const QString file = QFileDialog::getSaveFileName(this, trigger ? tr("Export Trigger") : tr("Export Filter"), start,
                                                    filter, nullptr, QFileDialog::DontConfirmOverwrite);
  if (file.isEmpty()) return;
  if (QFileInfo::exists(file) &&
      QMessageBox::warning(this, tr(kCaption), tr("\n%1 already exists.\nReplace existing file?\n").arg(file),
                           QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
    return;
  const int n = exportFile(file);
  if (n < 0) {
    QMessageBox::critical(this, tr(kCaption),
                          trigger ? tr("Cannot open file: %1").arg(file) : tr("Cannot open file \"%1\".").arg(file));
    return;
  }
  const QString status = trigger ? (n == 1 ? tr("1 trigger events written.") : tr("%1 trigger events written.").arg(n))
                                 : (n == 1 ? tr("1 filters saved.") : tr("%1 filters saved.").arg(n));
  QDTracer::showStatus(status);
}

void QDTEventList::copySelection() {
  QDTClipBoard::instance()->clear();
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->isSelected())
      QDTClipBoard::instance()->append(*reinterpret_cast<QDTEvent*>(list->item(i)->data(Qt::UserRole).value<quintptr>()));
}

void QDTEventList::paste() {
  list->clearSelection();
  QDTClipBoard* board = QDTClipBoard::instance();
  for (int i = 0; i < board->count(); ++i) {
    auto* e = new QDTEvent(*board->at(i));
    e->name = tr("%1 (copy)").arg(board->at(i)->name);
    adopt(e);
    addItem(e, true);
  }
  emit changed();
}

void QDTEventList::keyPressEvent(QKeyEvent* event) {
  if (event->modifiers() & Qt::ControlModifier && list->isEnabled()) {
    if (event->key() == Qt::Key_C) return copySelection();
    if (event->key() == Qt::Key_V) return paste();
  }
  QWidget::keyPressEvent(event);
}

// ---- the filter center dialog ----

namespace {

class FilterList : public QDTEventList {
public:
  FilterList(QDTFilterCenter* center, QWidget* parent)
      : QDTEventList(QStringLiteral("filter"), "tracer_filter", false, parent), m_center(center) {}
  void adopt(QDTEvent* event) override { m_center->add(event); }
  void drop(QDTEvent* event) override { delete m_center->take(event); }

private:
  QDTFilterCenter* m_center;
};

}  // namespace

QDTFilterCenterDialog::QDTFilterCenterDialog(QDTFilterCenter* center, QWidget* parent, const char* name)
    : QDialog(parent), m_center(center) {
  if (name) setObjectName(QString::fromLatin1(name));
  setModal(true);
  setWindowTitle(tr("Filters"));
  events = new FilterList(center, this);
  auto* h = new QHBoxLayout(this);
  h->setContentsMargins(10, 10, 10, 10);
  h->setSpacing(10);
  auto* left = new QVBoxLayout;
  left->setSpacing(10);
  left->addWidget(events->list);
  auto* io = new QHBoxLayout;
  io->setSpacing(10);
  io->addWidget(events->importButton);
  io->addWidget(events->exportButton);
  left->addLayout(io);
  h->addLayout(left, 1);
  auto* right = new QVBoxLayout;
  right->setSpacing(5);
  auto* ok = new QPushButton(tr("OK"), this);
  auto* help = new QPushButton(tr("Help"), this);
  right->addWidget(ok);
  right->addWidget(help);
  right->addSpacing(5);
  right->addStretch();
  right->addWidget(events->newButton);
  right->addWidget(events->editButton);
  right->addWidget(events->removeButton);
  h->addLayout(right);
  events->hide();
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(help, &QPushButton::clicked, this, &QDTFilterCenterDialog::clickedHelp);
  ok->setFocus();
  refill();
}

void QDTFilterCenterDialog::refill() {
  events->list->clear();
  for (const auto& e : m_center->events()) {
    auto* item = new QListWidgetItem(e->name);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(e->enabled ? Qt::Checked : Qt::Unchecked);
    item->setData(Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(e.get())));
    events->list->addItem(item);
  }
  events->updateEnable();
}

void QDTFilterCenterDialog::clickedHelp() { openHelp("help://#tracer-filtercenter-dialog"); }

// ---- triggers ----

QDTTriggerTab::QDTTriggerTab(const QString& firstChoice, QWidget* parent)
    : QDTEventList(QStringLiteral("trigger"), "tracer_trigger_event", true, parent) {
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(10, 10, 10, 10);
  v->setSpacing(5);
  always = new QRadioButton(firstChoice, this);
  always->setChecked(true);
  v->addWidget(always);
  auto* r = new QHBoxLayout;
  r->setSpacing(5);
  onTime = new QRadioButton(tr("On time"), this);
  time = new QSpinBox(this);
  time->setRange(0, 1000000000);
  unit = new QLabel(this);
  r->addWidget(onTime);
  r->addWidget(time);
  r->addWidget(unit);
  r->addStretch();
  v->addLayout(r);
  onEvent = new QRadioButton(tr("On event"), this);
  v->addWidget(onEvent);
  auto* r2 = new QHBoxLayout;
  r2->setSpacing(5);
  r2->addSpacing(20);
  r2->addWidget(list, 1);
  auto* buttons = new QVBoxLayout;
  buttons->setSpacing(5);
  for (QPushButton* b : {newButton, editButton, removeButton, importButton, exportButton}) buttons->addWidget(b);
  buttons->addStretch();
  r2->addLayout(buttons);
  v->addLayout(r2);
  for (QRadioButton* b : {always, onTime, onEvent}) connect(b, &QRadioButton::toggled, this, [this] { updateEnable(); });
  setTimeAvailable(false, QString());
}

QDTTriggerTab::~QDTTriggerTab() {
  list->clear();
  m_events.clear();
}

void QDTTriggerTab::adopt(QDTEvent* event) { m_events.emplace_back(event); }

void QDTTriggerTab::drop(QDTEvent* event) {
  std::erase_if(m_events, [event](const auto& e) { return e.get() == event; });
}

void QDTTriggerTab::setTimeAvailable(bool available, const QString& unitText) {
  m_timeAvailable = available;
  onTime->setEnabled(available);
  unit->setText(unitText);
  updateEnable();
}

void QDTTriggerTab::updateEnable() {
  time->setEnabled(m_timeAvailable && onTime->isChecked());
  unit->setEnabled(m_timeAvailable && onTime->isChecked());
  const bool ev = onEvent->isChecked();
  list->setEnabled(ev);
  newButton->setEnabled(ev);
  importButton->setEnabled(ev);
  if (ev) QDTEventList::updateEnable();
  else
    for (QPushButton* b : {editButton, removeButton, exportButton}) b->setEnabled(false);
}

void QDTTriggerTab::setTrigger(const QDTTrigger& trigger) {
  if (trigger.mode >= 0 && trigger.mode <= 2) (trigger.mode == 0 ? always : trigger.mode == 1 ? onTime : onEvent)->setChecked(true);
  if (m_timeAvailable) time->setValue(int(std::min<uint32_t>(trigger.time, 1000000000)));
  list->clear();
  m_events.clear();
  for (const auto& e : trigger.events) {
    auto* copy = new QDTEvent(*e);
    copy->modified = e->modified;
    adopt(copy);
    addItem(copy, false);
  }
  modified = trigger.modified;
  updateEnable();
}

void QDTTriggerTab::getTrigger(QDTTrigger& trigger) const {
  trigger.mode = always->isChecked() ? 0 : onTime->isChecked() ? 1 : 2;
  if (m_timeAvailable) trigger.time = uint32_t(time->value());
  trigger.events.clear();
  for (QDTEvent* e : shownEvents()) {
    auto copy = std::make_unique<QDTEvent>(*e);
    copy->modified = e->modified;
    trigger.events.push_back(std::move(copy));
  }
  trigger.modified = modified;
}

bool QDTTriggerTab::validate(QString& message) const {
  if (!onEvent->isChecked()) return true;
  for (const auto& e : m_events)
    if (e->enabled) return true;
  message = m_events.empty() ? tr("No event defined for 'on event' trigger.")
                             : tr("No event enabled for 'on event' trigger.");
  return false;
}

QDTTriggerDialog::QDTTriggerDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("dlgtrigger"));
  setWindowTitle(tr("Triggers"));
  setModal(true);
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(10, 10, 10, 10);
  auto* tabs = new QTabWidget(this);
  start = new QDTTriggerTab(tr("At the beginning"), tabs);
  stop = new QDTTriggerTab(tr("Never"), tabs);
  tabs->addTab(start, tr("Start"));
  tabs->addTab(stop, tr("Stop"));
  v->addWidget(tabs, 1);
  v->addSpacing(5);
  auto* r = new QHBoxLayout;
  r->setSpacing(10);
  r->addStretch();
  auto* ok = new QPushButton(tr("OK"), this);
  ok->setObjectName(QStringLiteral("dfltr-ok"));
  auto* cancel = new QPushButton(tr("Cancel"), this);
  cancel->setObjectName(QStringLiteral("dfltr-cl"));
  auto* help = new QPushButton(tr("Help"), this);
  help->setObjectName(QStringLiteral("dfltr-hlp"));
  r->addWidget(ok);
  r->addWidget(cancel);
  r->addWidget(help);
  v->addLayout(r);
  connect(ok, &QPushButton::clicked, this, &QDTTriggerDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(help, &QPushButton::clicked, this, &QDTTriggerDialog::pbHelp);
}

void QDTTriggerDialog::setTimeAvailable(bool available, const QString& unitText) {
  start->setTimeAvailable(available, unitText);
  stop->setTimeAvailable(available, unitText);
}

void QDTTriggerDialog::accept() {
  QString message;
  lastRefusal.clear();
  if (!start->validate(message)) lastRefusal = tr("<B>Start trigger:</B><BR>") + message;
  else if (!stop->validate(message)) lastRefusal = tr("<B>Stop trigger:</B><BR>") + message;
  if (!lastRefusal.isEmpty()) {
    if (QDTEventList::interactive) QMessageBox::warning(this, tr("Checking triggers"), lastRefusal);
    return;
  }
  QDialog::accept();
}

void QDTTriggerDialog::pbHelp() { openHelp("help://#tracer-trigger-dialog"); }
