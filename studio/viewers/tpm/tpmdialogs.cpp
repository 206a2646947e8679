// The monitor's dialogs.
#include "tpmdialogs.h"

#include "tpmui.h"

#include "reports/tpm/tpmdb.h"

#include "toolkit/qdpixmap.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTreeWidget>

namespace {

QString trc(const char* context, const char* text, const char* comment = nullptr) {
  return QCoreApplication::translate(context, text, comment);
}

QSpinBox* spin(QWidget* parent, int low, int high) {
  auto* box = new QSpinBox(parent);
  box->setRange(low, high);
  box->setValue(low);
  return box;
}

void setUpDialog(QDialog* dialog) {
  dialog->setModal(true);
  dialog->setWindowTitle(tpmCaption());
  dialog->setWindowIcon(GETPIX(QStringLiteral("tpmmini_xpm")));
}

// The top layout, the group box and the OK / Cancel column shared by the selection dialogs.
struct Frame {
  QVBoxLayout* top;
  QGroupBox* group;
  QPushButton* ok;
  QPushButton* cancel;
  QHBoxLayout* row2;
};

Frame frame(QDialog* dialog, const QString& title) {
  Frame f{};
  f.top = new QVBoxLayout(dialog);
  f.top->setContentsMargins(10, 10, 10, 10);
  f.top->setSpacing(5);
  auto* row1 = new QHBoxLayout;
  row1->setSpacing(5);
  f.row2 = new QHBoxLayout;
  f.row2->setSpacing(5);
  f.top->addLayout(row1);
  f.top->addLayout(f.row2);
  f.group = new QGroupBox(title, dialog);
  row1->addWidget(f.group);
  auto* buttons = new QVBoxLayout;
  buttons->setContentsMargins(10, 10, 10, 10);
  buttons->setSpacing(5);
  f.ok = new QPushButton(QStringLiteral("OK"), dialog);
  f.cancel = new QPushButton(QStringLiteral("Cancel"), dialog);
  f.ok->setFixedWidth(70);
  f.cancel->setFixedWidth(70);
  f.ok->setEnabled(true);
  buttons->addWidget(f.ok);
  buttons->addWidget(f.cancel);
  row1->addLayout(buttons);
  return f;
}

uint32_t word(const QByteArray& bytes, int index) {
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.constData()) + 4 * index;
  return b[0] | b[1] << 8 | b[2] << 16 | static_cast<uint32_t>(b[3]) << 24;
}

void clamp(QSpinBox* day, QSpinBox* month, QSpinBox* year, QDate* date) {
  const int days = QDate(year->value(), month->value(), 1).daysInMonth();
  const int wanted = day->value();
  day->setMaximum(days);
  if (wanted > days) day->setValue(days);
  *date = QDate(year->value(), month->value(), day->value());
}

}  // namespace

QStringList tpmUserFiles(const QString& dbDir, const QString& user) {
  QStringList out;
  // Exactly the user's files: a user whose name holds another's is another user.
  for (const std::string& f : tpm_user_data_files(dbDir.toLocal8Bit().toStdString(), user.toLocal8Bit().toStdString()))
    out.append(QString::fromLocal8Bit(f.c_str()));
  return out;
}

QString tpmDateText(uint32_t time) {
  return QDateTime::fromSecsSinceEpoch(time).toString(Qt::TextDate);
}

int TPMConfigMsg::ask(QWidget* parent) {
  const QString text = trc("TPMConfigMsg", "Metric detected.\nDo you want to configure it?", "Used in a message box");
  if (tpmUiHooks().message) return tpmUiHooks().message(QStringLiteral("question"), text);
  QMessageBox box(QMessageBox::Information, trc("TPMConfigMsg", "Test Process Monitor Configuration", "Message box title"),
                  text, QMessageBox::Ok | QMessageBox::Ignore, parent);
  return box.exec() == QMessageBox::Ok ? 1 : 7;
}

TPMDateRange::TPMDateRange(QWidget* parent, QBoxLayout* layout, const char* context) : QObject(parent) {
  auto label = [&](const char* text) {
    return new QLabel(context ? trc(context, text) : QString::fromLatin1(text), parent);
  };
  fromDay = spin(parent, 1, 31);
  fromMonth = spin(parent, 1, 12);
  fromYear = spin(parent, 2001, 2050);
  toDay = spin(parent, 1, 31);
  toMonth = spin(parent, 1, 12);
  toYear = spin(parent, 2001, 2050);
  toMonth->setValue(2);
  layout->addWidget(label("From : "));
  layout->addWidget(fromDay);
  layout->addWidget(fromMonth);
  layout->addWidget(fromYear);
  layout->addWidget(label("To: "));
  layout->addWidget(toDay);
  layout->addWidget(toMonth);
  layout->addWidget(toYear);
  for (QSpinBox* b : {fromYear, fromMonth, fromDay})
    connect(b, &QSpinBox::valueChanged, this, [this] { validateStart(); emit startChanged(); });
  for (QSpinBox* b : {toMonth, toYear, toDay})
    connect(b, &QSpinBox::valueChanged, this, [this] { validateEnd(); emit endChanged(); });
}

void TPMDateRange::validateStart() {
  clamp(fromDay, fromMonth, fromYear, &startDate);
}

void TPMDateRange::validateEnd() {
  clamp(toDay, toMonth, toYear, &endDate);
}

TPMConfigDlg::TPMConfigDlg(QWidget* parent, int fields, const QString& metric) : QDialog(parent) {
  setUpDialog(this);
  labelCount = fields + 1;
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(10, 10, 10, 10);
  layout->setSpacing(5);
  scrollArea = new QScrollArea(this);
  scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  scrollArea->setWidgetResizable(true);
  auto* inner = new QWidget;
  auto* box = new QVBoxLayout(inner);
  box->setContentsMargins(10, 10, 10, 10);
  box->setSpacing(5);
  for (int i = 0; i < labelCount; ++i) {
    const QString prompt =
        i == 0 ? trc("TPMConfigDlg", "Enter a label for the %1 metric", "%1 is a metric name").arg(metric)
               : trc("TPMConfigDlg", "Enter a label for field %1 of %2 metric", "%1 is a number, %2 a metric name")
                     .arg(i)
                     .arg(metric);
    auto* label = new QLabel(prompt, inner);
    label->setAlignment(Qt::AlignHCenter);
    auto* edit = new QLineEdit(inner);
    connect(edit, &QLineEdit::textChanged, this, &TPMConfigDlg::GetText);
    box->addWidget(label);
    box->addWidget(edit);
    box->addWidget(new QLabel(inner));
    promptLabels.append(label);
    labelEdits.append(edit);
    labelTexts.append(QString());
  }
  scrollArea->setWidget(inner);
  layout->addWidget(scrollArea);
  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(5);
  okButton = new QPushButton(QStringLiteral("OK"), this);
  ignoreButton = new QPushButton(QStringLiteral("Ignore"), this);
  okButton->setEnabled(false);
  buttons->addWidget(okButton);
  buttons->addWidget(ignoreButton);
  layout->addLayout(buttons);
  connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(ignoreButton, &QPushButton::clicked, this, &QDialog::reject);
  setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
  setFixedHeight(5 * labelEdits.first()->sizeHint().height() + 120);
}

TPMConfigDlg::TPMConfigDlg(QWidget* parent, const QString&) : QDialog(parent) {
  setUpDialog(this);
  Frame f = frame(this, trc("TPMConfigDlg", "Record Selection", "Group Box Title"));
  auto* row = new QHBoxLayout(f.group);
  row->setContentsMargins(10, 10, 10, 10);
  row->setSpacing(5);
  dates = new TPMDateRange(this, row, "TPMConfigDlg");
  startDate = dates->startDate;
  endDate = dates->endDate;
  connect(dates, &TPMDateRange::startChanged, this, &TPMConfigDlg::ValidateStartYear);
  connect(dates, &TPMDateRange::endChanged, this, &TPMConfigDlg::ValidateEndYear);
  connect(f.ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(f.cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TPMConfigDlg::GetText() {
  int filled = 0;
  for (int i = 0; i < labelCount; ++i) {
    labelTexts[i] = labelEdits[i]->text();
    if (!labelTexts[i].isEmpty()) ++filled;
  }
  okButton->setEnabled(filled == labelCount);
}

void TPMConfigDlg::ValidateStartYear() {
  startDate = dates->startDate;
}

void TPMConfigDlg::ValidateEndYear() {
  endDate = dates->endDate;
}

TPMRecordItem::TPMRecordItem(const QString& dir, QTreeWidget* table, const QStringList& texts)
    : QTreeWidgetItem(), dbDir(dir) {
  for (int i = 0; i < texts.size(); ++i) {
    setText(i, texts[i]);
    setTextAlignment(i, Qt::AlignHCenter);
  }
  setCheckState(0, Qt::Unchecked);
  // New rows go above the earlier ones.
  table->insertTopLevelItem(0, this);
}

bool TPMRecordItem::isInCustomFile(uint32_t time) const {
  QFile file(dbDir + QStringLiteral("/Custom") + fileName);
  if (!file.open(QIODevice::ReadOnly)) {
    TPMShowWarning(trc("TPMCustomSelect", "Test Process Monitor Request has failed\n"));
    return false;
  }
  const qint64 bytes = 8 * static_cast<qint64>(fieldCount) + 8;
  for (;;) {
    const QByteArray record = file.read(bytes);
    if (record.size() < bytes) return false;
    if (word(record, 0) == time) return true;
  }
}

TPMCustomSelect::TPMCustomSelect(const QString& dir, QWidget* parent, bool del) : QDialog(parent), deleteMode(del), dbDir(dir) {
  setUpDialog(this);
  Frame f = frame(this, trc("TPMCustomSelect", "Record Selection", "Title for a Group Box"));
  auto* row = new QHBoxLayout(f.group);
  row->setContentsMargins(10, 10, 10, 10);
  row->setSpacing(5);
  fileCombo = new QComboBox(f.group);
  row->addWidget(fileCombo);
  dates = new TPMDateRange(this, row, "TPMCustomSelect");
  table = new QTreeWidget(this);
  table->setSortingEnabled(false);
  table->setHeaderHidden(true);
  table->setColumnCount(0);
  table->setRootIsDecorated(false);
  table->setContextMenuPolicy(Qt::CustomContextMenu);
  f.row2->addWidget(table);
  connect(fileCombo, &QComboBox::activated, this, &TPMCustomSelect::GetMeasure);
  connect(f.ok, &QPushButton::clicked, this, &TPMCustomSelect::CustomOk);
  connect(f.cancel, &QPushButton::clicked, this, &TPMCustomSelect::CustomCancel);
  connect(dates, &TPMDateRange::startChanged, this, &TPMCustomSelect::ValidateStartYear);
  connect(dates, &TPMDateRange::endChanged, this, &TPMCustomSelect::ValidateEndYear);
  connect(table, &QTreeWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    QMenu menu(table);
    QAction* all = menu.addAction(trc("TPMCustomSelect", "Select All", "Menu Item"));
    QAction* invert = menu.addAction(trc("TPMCustomSelect", "Invert Selection", "Menu Item"));
    all->setEnabled(table->topLevelItemCount() > 0);
    invert->setEnabled(table->topLevelItemCount() > 0);
    QAction* chosen = tpmPopup(&menu, table->viewport()->mapToGlobal(at));
    if (chosen == all) SelectAll();
    else if (chosen == invert) Reverse();
  });
  for (const QString& name : tpmUserFiles(dbDir, currentUser())) fileCombo->addItem(name.section(u'.', 0, 0));
}

QList<TPMRecordItem*> TPMCustomSelect::rows() const {
  QList<TPMRecordItem*> out;
  for (int i = 0; i < table->topLevelItemCount(); ++i) out.append(static_cast<TPMRecordItem*>(table->topLevelItem(i)));
  return out;
}

void TPMCustomSelect::GetMeasure(int index) {
  static bool loadInProgress = false;
  customFile = false;
  if (loadInProgress) return;
  loadInProgress = true;
  for (QWidget* w : std::initializer_list<QWidget*>{dates->fromDay, dates->fromMonth, dates->fromYear, dates->toDay,
                                                    dates->toMonth, dates->toYear, fileCombo})
    w->setEnabled(false);
  const QStringList files = tpmUserFiles(dbDir, currentUser());
  table->clear();
  QStringList titles{trc("TPMCustomSelect", "Measure", "Column title in a table"),
                     trc("TPMCustomSelect", "User", "Column title in a table"),
                     trc("TPMCustomSelect", "Date", "Column title in a table"),
                     trc("TPMCustomSelect", "FileId", "Column title in a table")};
  QString base = index >= 0 && index < files.size() ? files[index] : QString();
  if (base.startsWith(QStringLiteral("Custom"))) {
    base = base.mid(6);
    customFile = true;
  }
  const TpmName name = tpm_split_name(base.toLocal8Bit().toStdString());
  const QString measure = QString::fromLocal8Bit(name.measure.c_str());
  const int n = name.fields;
  // A load without a file or without fields shows the fixed columns only.
  if (!base.isEmpty() && n > 0) {
    for (int k = 1; k <= n; ++k)
      titles.append(trc("TPMCustomSelect", "Field %1", "Column title in a table; %1 is a number").arg(k));
    table->setColumnCount(static_cast<int>(titles.size()));
    table->setHeaderLabels(titles);
    const int width = std::max(100, (table->width() - 600) / n);
    for (int k = 0; k < titles.size(); ++k) table->setColumnWidth(k, k < 2 ? 100 : k < 4 ? 200 : width);
    table->setHeaderHidden(false);
    const QString path = dbDir + u'/' + (deleteMode && customFile ? QStringLiteral("Custom") : QString()) + base;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
      TPMShowWarning(trc("TPMCustomSelect", "Test Process Monitor Request has failed\n"));
    } else {
      const qint64 bytes = 8 * static_cast<qint64>(n) + 8;
      const QDateTime from(dates->startDate, QTime(0, 0)), to(dates->endDate, QTime(0, 0));
      for (qint64 number = 0;; ++number) {
        const QByteArray record = file.read(bytes);
        if (record.size() < bytes) break;
        const QDateTime t = QDateTime::fromSecsSinceEpoch(word(record, 0));
        if (t < from || t > to) continue;
        QStringList texts{measure, currentUser(), tpmDateText(word(record, 0)), QString::number(word(record, 1))};
        for (int k = 1; k <= n; ++k) texts.append(QString::number(word(record, 2 * k)));
        auto* row = new TPMRecordItem(dbDir, table, texts);
        row->fileName = base;
        row->offset = number * bytes;
        row->fieldCount = n;
        row->measure = measure;
        if (customFile && !deleteMode && row->isInCustomFile(word(record, 0))) row->setCheckState(0, Qt::Checked);
      }
    }
  } else {
    table->setColumnCount(4);
    table->setHeaderLabels(titles);
    table->setHeaderHidden(false);
  }
  loadInProgress = false;
  for (QWidget* w : std::initializer_list<QWidget*>{dates->fromDay, dates->fromMonth, dates->fromYear, dates->toDay,
                                                    dates->toMonth, dates->toYear, fileCombo})
    w->setEnabled(true);
}

void TPMCustomSelect::SelectAll(int) {
  for (TPMRecordItem* r : rows()) r->setCheckState(0, Qt::Checked);
}

void TPMCustomSelect::Reverse(int) {
  for (TPMRecordItem* r : rows()) r->setCheckState(0, r->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

void TPMCustomSelect::ValidateStartYear() {
  GetMeasure(fileCombo->currentIndex());
}

void TPMCustomSelect::ValidateEndYear() {
  GetMeasure(fileCombo->currentIndex());
}

void TPMCustomSelect::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  const int columns = table->columnCount();
  if (columns > 0 && columns <= 5)
    for (int k = 0; k < columns; ++k) table->setColumnWidth(k, width() / columns);
}

TPMRangeSelect::TPMRangeSelect(const QString& dir, QWidget* parent) : QDialog(parent), dbDir(dir) {
  setUpDialog(this);
  Frame f = frame(this, trc("TPMRangeSelect", "Record Selection", "Title of a Group Box"));
  auto* row = new QHBoxLayout(f.group);
  row->setContentsMargins(10, 10, 10, 10);
  row->setSpacing(5);
  fileCombo = new QComboBox(f.group);
  row->addWidget(fileCombo);
  dates = new TPMDateRange(this, row, nullptr);
  connect(fileCombo, &QComboBox::activated, this, &TPMRangeSelect::GetMeasure);
  connect(f.ok, &QPushButton::clicked, this, &TPMRangeSelect::CustomOk);
  connect(f.cancel, &QPushButton::clicked, this, &TPMRangeSelect::CustomCancel);
  connect(dates, &TPMDateRange::startChanged, this, &TPMRangeSelect::ValidateStartYear);
  connect(dates, &TPMDateRange::endChanged, this, &TPMRangeSelect::ValidateEndYear);
  for (const QString& name : tpmUserFiles(dbDir, currentUser())) fileCombo->addItem(name.section(u'.', 0, 0));
}

void TPMRangeSelect::GetMeasure(int index) {
  const QStringList files = tpmUserFiles(dbDir, currentUser());
  const QString name = index >= 0 && index < files.size() ? files[index] : QString();
  const TpmName parts = tpm_split_name(name.toLocal8Bit().toStdString());
  measure = name.isEmpty() ? QString() : QString::fromLocal8Bit(parts.measure.c_str());
  fieldCount = name.isEmpty() ? 0 : parts.fields;
}

void TPMRangeSelect::CustomOk() {
  GetMeasure(fileCombo->currentIndex());
  done(Accepted);
}

void TPMRangeSelect::ValidateStartYear() {
  GetMeasure(fileCombo->currentIndex());
}

void TPMRangeSelect::ValidateEndYear() {
  GetMeasure(fileCombo->currentIndex());
}

TPMEventSet::TPMEventSet(QWidget* parent, qint64 time) : QDialog(parent) {
  setUpDialog(this);
  Frame f = frame(this, trc("TPMEventSet", "Record Selection", "Title of a Group Box"));
  auto* lines = new QVBoxLayout(f.group);
  lines->setContentsMargins(10, 10, 10, 10);
  lines->setSpacing(5);
  auto* line1 = new QHBoxLayout;
  auto* line2 = new QHBoxLayout;
  for (QHBoxLayout* l : {line1, line2}) {
    l->setContentsMargins(10, 10, 10, 10);
    l->setSpacing(5);
    lines->addLayout(l);
  }
  day = spin(f.group, 1, 31);
  month = spin(f.group, 1, 12);
  year = spin(f.group, 2001, 2050);
  labelEdit = new QLineEdit(f.group);
  line1->addWidget(new QLabel(trc("TPMEventSet", "Event date: "), f.group));
  line1->addWidget(day);
  line1->addWidget(month);
  line1->addWidget(year);
  line2->addWidget(new QLabel(trc("TPMEventSet", "Label: "), f.group));
  line2->addWidget(labelEdit);
  eventDate = time ? QDateTime::fromSecsSinceEpoch(time).date() : QDate::currentDate();
  year->setValue(eventDate.year());
  month->setValue(eventDate.month());
  day->setValue(eventDate.day());
  connect(labelEdit, &QLineEdit::textChanged, this, &TPMEventSet::ValidateText);
  for (QSpinBox* b : {year, month, day}) connect(b, &QSpinBox::valueChanged, this, &TPMEventSet::ValidateStartYear);
  connect(f.ok, &QPushButton::clicked, this, &TPMEventSet::CustomOk);
  connect(f.cancel, &QPushButton::clicked, this, &TPMEventSet::CustomCancel);
}

void TPMEventSet::ValidateText() {
  label = labelEdit->text();
  valid = true;
}

void TPMEventSet::CustomOk() {
  if (valid) done(Accepted);
}

void TPMEventSet::ValidateStartYear() {
  clamp(day, month, year, &eventDate);
}
