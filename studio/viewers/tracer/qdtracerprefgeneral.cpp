#include "qdtracerprefgeneral.h"

#include "qdtracer.h"
#include "qdtracerpref.h"
#include "tdf.h"

#include "toolkit/qdstyle.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

QDTracerPrefGeneral::QDTracerPrefGeneral()
    : PreferenceItem(tr("UML/SD Viewer", "Node name for plugin preferences"), QStringLiteral("tracer-pref-styles"),
                     QStringLiteral("tracer-pref-styles")) {}

void QDTracerPrefGeneral::defaults() { QDTracerPref::instance()->defaults(); }

QWidget* QDTracerPrefGeneral::createWidget(QWidget* parent) {
  auto* w = new QWidget(parent);
  m_widget = w;
  auto* column = new QVBoxLayout(w);
  auto colourButton = [w](QGridLayout* grid, const QString& label, int row, int col) {
    grid->addWidget(new QLabel(label, w), row, col);
    auto* b = new QDColorButton(w);
    grid->addWidget(b, row, col + 1);
    return b;
  };
  auto* colours = new QGroupBox(tr("Colors"), w);
  auto* grid = new QGridLayout(colours);
  m_background = colourButton(grid, tr("Background:"), 0, 0);
  m_pane = colourButton(grid, tr("Panel:"), 0, 2);
  m_paneBackground = colourButton(grid, tr("Panel Background:"), 1, 0);
  m_memory = colourButton(grid, tr("Memory Usage Bar:"), 1, 2);
  m_coverage = colourButton(grid, tr("Code Coverage Bar:"), 2, 0);
  connect(m_background, &QDColorButton::colorChanged, this, &QDTracerPrefGeneral::backColorChanged);
  column->addWidget(colours);

  auto* print = new QGroupBox(tr("Print"), w);
  auto* printGrid = new QGridLayout(print);
  m_header = new QCheckBox(tr("Print page header"), print);
  m_footer = new QCheckBox(tr("Print page footer"), print);
  m_breaks = new QCheckBox(tr("Display page breaks"), print);
  printGrid->addWidget(m_header, 0, 0);
  printGrid->addWidget(m_footer, 0, 1);
  printGrid->addWidget(m_breaks, 1, 0);
  auto* breakRow = new QHBoxLayout;
  m_pageBreak = new QDColorButton(print);
  breakRow->addWidget(m_pageBreak);
  breakRow->addWidget(new QLabel(tr("Page break color"), print));
  printGrid->addLayout(breakRow, 1, 1);
  column->addWidget(print);

  auto* tips = new QGroupBox(tr("Display ToolTip"), w);
  m_tooltip = new QCheckBox(tr("Show tooltip in Doderov Adovive Varoda"), tips);
  (new QVBoxLayout(tips))->addWidget(m_tooltip);
  column->addWidget(tips);

  auto* time = new QGroupBox(tr("Time Stamp Format"), w);
  auto* timeRow = new QHBoxLayout(time);
  m_formats = new QComboBox(time);
  m_formats->setEditable(true);
  m_formats->setDuplicatesEnabled(false);
  m_preview = new QLabel(time);
  m_remove = new QPushButton(tr("X", "X is a 'cross' means remove"), time);
  m_remove->setIcon(w->style()->standardIcon(QStyle::SP_DialogCloseButton));
  timeRow->addWidget(m_formats, 2);
  timeRow->addWidget(m_preview, 2);
  timeRow->addWidget(m_remove);
  connect(m_formats, &QComboBox::textActivated, this, &QDTracerPrefGeneral::cbTimeFormatChanged);
  connect(m_formats, &QComboBox::editTextChanged, this, &QDTracerPrefGeneral::cbTimeFormatChanged);
  connect(m_remove, &QPushButton::clicked, this, &QDTracerPrefGeneral::pbTimeFormatRemove);
  column->addWidget(time);
  column->addStretch(1);
  updateContents();
  return w;
}

void QDTracerPrefGeneral::updateContents() {
  if (!m_widget) return;
  QDTracerPref* p = QDTracerPref::instance();
  m_background->setColor(p->background, true);
  m_pane->setColor(p->paneForeground, true);
  m_paneBackground->setColor(p->paneBackground, true);
  m_memory->setColor(p->memoryUsage, true);
  m_coverage->setColor(p->coverage, true);
  m_pageBreak->setColor(p->pageBreakColor, true);
  m_header->setChecked(p->printHeader);
  m_footer->setChecked(p->printFooter);
  m_breaks->setChecked(p->pageBreaks);
  m_tooltip->setChecked(p->tooltip);
  m_formats->clear();
  m_formats->addItems(p->timeFormats);
  m_formats->setCurrentIndex(p->selectedTimeFormat);
  if (p->selectedTimeFormat >= 0 && p->selectedTimeFormat < m_formats->count())
    p->timeFormat = m_formats->itemText(p->selectedTimeFormat);
  cbTimeFormatChanged(m_formats->currentText());
}

void QDTracerPrefGeneral::apply() {
  if (!m_widget) return;
  QDTracerPref* p = QDTracerPref::instance();
  p->paneForeground = m_pane->color();
  p->paneBackground = m_paneBackground->color();
  p->coverage = m_coverage->color();
  p->memoryUsage = m_memory->color();
  p->pageBreakColor = m_pageBreak->color();
  p->printHeader = m_header->isChecked();
  p->printFooter = m_footer->isChecked();
  p->pageBreaks = m_breaks->isChecked();
  p->tooltip = m_tooltip->isChecked();
  p->selectedTimeFormat = m_formats->currentIndex();
  p->timeFormat = m_formats->currentText();
  p->timeFormats.clear();
  for (int i = 0; i < m_formats->count(); ++i) p->timeFormats << m_formats->itemText(i);
}

// The background is stored at once, also when the dialog is cancelled later.
void QDTracerPrefGeneral::backColorChanged(QDColorButton* button) { QDTracerPref::instance()->background = button->color(); }

int QDTracerPrefGeneral::unitOfFormat(const QString& format) {
  int unit = TDF::NoUnit;
  bool code = false;
  for (QChar c : format) {
    if (!code) {
      code = c == u'%';
      continue;
    }
    switch (c.unicode()) {
      case '0': continue;  // a padded code: the letter follows
      case 'H':
      case 'M': unit = TDF::Minutes; break;
      case 's': unit = TDF::Seconds; break;
      case 'm': unit = TDF::Milliseconds; break;
      case 'u': unit = TDF::Microseconds; break;
      case 'n': unit = TDF::Nanoseconds; break;
      case 'p': unit = TDF::Picoseconds; break;
      default: break;
    }
    code = false;
  }
  return unit;
}

void QDTracerPrefGeneral::cbTimeFormatChanged(const QString& format) {
  if (m_preview) m_preview->setText(TDF::formatTimeValue(format, 1234567, unitOfFormat(format)));
  if (m_remove) m_remove->setEnabled(m_formats && m_formats->count() > 0);
}

void QDTracerPrefGeneral::pbTimeFormatRemove() {
  if (!m_formats || m_formats->count() == 0) return;
  const QString current = m_formats->currentText();
  if (QDTracer::interactive &&
      QMessageBox::question(m_widget, tr("Doderov Adovive Varoda"),
                            tr("Remove this time format ?\n '%1'", "%1 is a time format string").arg(current),
                            QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
    return;
  m_formats->removeItem(m_formats->currentIndex());
  m_formats->setCurrentIndex(0);
  m_remove->setEnabled(m_formats->count() > 0);
  cbTimeFormatChanged(m_formats->currentText());
}
