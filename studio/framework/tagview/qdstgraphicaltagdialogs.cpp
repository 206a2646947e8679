// The testability metrics graph dialog, its chosen-components list and its options.
#include "tagview/qdstgraphicaltagdialogs.h"

#include "project/qdstdata.h"
#include "project/qdstplugin.h"
#include "projectfiles/qdstatag.h"
#include "tagview/qdstgraphicaltagview.h"
#include "windows/qdsttagselector.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QFrame* sunkenLine(QWidget* parent, const char* name) {
  auto* line = new QFrame(parent);
  line->setObjectName(QString::fromLatin1(name));
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  return line;
}

void studioLook(QDialog* dialog) {
  if (StudioInterface* studio = QDStData::studioIFace()) {
    const QString icon = studio->pixmapPath(QStringLiteral("studio.png"));
    if (!icon.isEmpty()) dialog->setWindowIcon(QIcon(icon));
  }
}

// A row of buttons at the right, 10 pixels apart (the first the default
// one), with `trailing` pixels after the last.
QList<QPushButton*> buttonRow(QDialog* dialog, QBoxLayout* layout, const QStringList& texts, int trailing) {
  auto* row = new QHBoxLayout;
  row->addStretch();
  QList<QPushButton*> buttons;
  for (const QString& text : texts) {
    if (!buttons.isEmpty()) row->addSpacing(10);
    buttons.append(new QPushButton(text, dialog));
    row->addWidget(buttons.last());
  }
  buttons.first()->setDefault(true);
  if (trailing) row->addSpacing(trailing);
  layout->addLayout(row);
  return buttons;
}

void openHelp(const char* topic) {
  if (StudioInterface* studio = QDStData::studioIFace()) studio->openFile(QString::fromLatin1(topic), 3, 1);
}

}  // namespace

// --- QDStGraphicalTagContainer ---

QDStGraphicalTagContainer::QDStGraphicalTagContainer(int mode, QWidget* parent, const char* name)
    : QTreeWidget(parent), m_mode(mode) {
  if (name) setObjectName(QString::fromLatin1(name));
  setSortingEnabled(false);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  header()->setStretchLastSection(true);
  header()->setSectionResizeMode(QHeaderView::Stretch);
  setAllColumnsShowFocus(true);
  setRootIsDecorated(false);
  setMode(mode);
}

void QDStGraphicalTagContainer::setMode(int mode) {
  m_mode = mode;
  if (mode == 1)
    setHeaderLabels({tr("Tested Units"), tr("Filename")});
  else
    setHeaderLabels({tr("Files")});
}

void QDStGraphicalTagContainer::getItems(QList<QDStTestedTag*>& tags, bool checked) const {
  for (QTreeWidgetItemIterator it(const_cast<QDStGraphicalTagContainer*>(this)); *it; ++it) {
    auto* entry = dynamic_cast<QDStCheckTestedTagItem*>(*it);
    if (entry && entry->isOn() == checked) tags.append(entry->testedTag());
  }
}

QTreeWidgetItem* QDStGraphicalTagContainer::findEntry(const QString& text) const {
  const auto it = m_byText.constFind(text);
  return it == m_byText.constEnd() || it->isEmpty() ? nullptr : it->first();
}

void QDStGraphicalTagContainer::removeEntry(QTreeWidgetItem* entry) {
  if (!entry) return;
  auto* tagged = dynamic_cast<QDStCheckTestedTagItem*>(entry);
  if (tagged) {
    QList<QDStCheckTestedTagItem*>& same = m_byTag[tagged->testedTag()];
    same.removeOne(tagged);
    if (same.isEmpty()) m_byTag.remove(tagged->testedTag());
  }
  QList<QTreeWidgetItem*>& named = m_byText[entry->text(0)];
  named.removeOne(entry);
  if (named.isEmpty()) m_byText.remove(entry->text(0));
  delete entry;
}

void QDStGraphicalTagContainer::update(bool on, QDStGraphicalTagItem* box) {
  if (!box) return;
  const QList<QDStCheckTestedTagItem*> items = box->assocList();
  if (!on) {
    for (QDStCheckTestedTagItem* item : items) removeEntry(findEntry(item->text(0)));
    return;
  }
  for (QDStCheckTestedTagItem* item : items) {
    QDStTestedTag* tag = item->testedTag();
    const QList<QDStCheckTestedTagItem*> entries = m_byTag.value(tag);
    bool checked = false;
    for (QDStCheckTestedTagItem* e : entries) checked = checked || e->isOn();
    if (checked) continue;
    if (!entries.isEmpty()) removeEntry(findEntry(item->text(0)));
    auto* entry = new QDStCheckTestedTagItem(this, tag, true);
    if (m_mode == 1 && tag) entry->setText(1, QFileInfo(tag->absolutePath()).fileName());
    m_byTag[tag].append(entry);
    m_byText[entry->text(0)].append(entry);
  }
}

// --- QDStGraphicalTagSelector ---

QDStGraphicalTagSelector::QDStGraphicalTagSelector(int mode, QWidget* parent, const char* name)
    : QSplitter(Qt::Horizontal, parent), m_view(new QDStGraphicalTagView(mode, this)),
      m_container(new QDStGraphicalTagContainer(mode, this)) {
  if (name) setObjectName(QString::fromLatin1(name));
  addWidget(m_view);
  addWidget(m_container);
  // The plot takes most of the width.
  setStretchFactor(0, 3);
  setStretchFactor(1, 1);
  connect(m_view, &QDStGraphicalTagView::toggled, m_container, &QDStGraphicalTagContainer::update);
}

void QDStGraphicalTagSelector::updateCheckBoxState() {
  if (!m_view || !m_container) return;
  QList<QDStTestedTag*> tags;
  m_container->getItems(tags, true);
  m_view->setChecked(tags, true);
}

// --- QDStGraphicalTagSelectionDlg ---

QDStGraphicalTagSelectionDlg::QDStGraphicalTagSelectionDlg(int language, int mode, QWidget* parent, const char* name)
    : QDialog(parent), m_language(language), m_mode(mode) {
  if (name) setObjectName(QString::fromLatin1(name));
  setModal(true);
  resize(800, 600);
  setWindowTitle(tr("Testability Metrics Graph") + QStringLiteral(" [") +
                 (mode == 1 ? tr("Unit Selection") : tr("File Selection")) + u']');
  studioLook(this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(10, 10, 10, 10);
  auto* desc = new QLabel(this);
  desc->setObjectName(QStringLiteral("desc"));
  desc->setWordWrap(true);
  desc->setMaximumHeight(50);
  layout->addWidget(desc);
  QFrame* line = sunkenLine(this, "line");
  line->setFixedHeight(12);
  layout->addWidget(line);
  layout->addSpacing(10);
  m_selector = new QDStGraphicalTagSelector(mode, this);
  layout->addWidget(m_selector, 1);
  layout->addSpacing(10);
  layout->addWidget(sunkenLine(this, "text"));
  layout->addSpacing(10);
  const QList<QPushButton*> buttons =
      buttonRow(this, layout, {tr("OK"), tr("Cancel"), tr("Options..."), tr("Help")}, 0);
  QPushButton *ok = buttons.at(0), *cancel = buttons.at(1), *options = buttons.at(2), *helpButton = buttons.at(3);
  desc->setText(tr("Select the %1 that you want to test.\nYou can configure the graph by clicking on the \"%2\" button.",
                   "%1 represents the nature of the items (files or units), %2 is the text shown on the button named "
                   "\"Options...\"")
                    .arg(mode == 1 ? tr("units") : tr("files"), options->text()));
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(options, &QPushButton::clicked, this, &QDStGraphicalTagSelectionDlg::openOptions);
  connect(helpButton, &QPushButton::clicked, this, &QDStGraphicalTagSelectionDlg::help);
  connect(m_selector->view(), &QDStGraphicalTagView::optionsCalled, this, &QDStGraphicalTagSelectionDlg::openOptions);
}

void QDStGraphicalTagSelectionDlg::openOptions() {
  QDStGraphicalTagView* view = m_selector->view();
  QDStGraphicalTagOptionsDlg options(view->horizontalAxis(), view->verticalAxis(), view->horizontalStep(),
                                     view->verticalStep(), view->displayNames(), m_language, m_mode, this);
  if (options.exec() != QDialog::Accepted) return;
  m_selector->updateCheckBoxState();
  view->updatePlot(options.horizontalAxis(), options.verticalAxis(), options.horizontalStep(), options.verticalStep(),
                   options.displayNames());
}

void QDStGraphicalTagSelectionDlg::help() { openHelp("help://#graph-metrics"); }

// --- QDStGraphicalTagOptionsDlg ---

QDStGraphicalTagOptionsDlg::QDStGraphicalTagOptionsDlg(int horizontalAxis, int verticalAxis, int horizontalStep,
                                                       int verticalStep, bool displayNames, int language, int mode,
                                                       QWidget* parent, const char* name)
    : QDialog(parent), m_mode(mode), m_hAxis(horizontalAxis), m_vAxis(verticalAxis), m_hStep(horizontalStep),
      m_vStep(verticalStep), m_displayNames(displayNames) {
  if (name) setObjectName(QString::fromLatin1(name));
  setModal(true);
  resize(640, 480);
  setWindowTitle(tr("Testability Metrics Graph Options"));
  studioLook(this);
  QStringList labels;
  if (mode == 1) {
    labels = {tr("Cyclomatic Complexity Number"), tr("Number of statements"), tr("Nested Level")};
    if (language == 2 || language == 8) labels << tr("Calls to components") << tr("Utilization of variables");
  } else {
    labels = {tr("Source Lines"), tr("Halstead Metric - Size -"), tr("Halstead Metric - Difficulty -"),
              tr("Total Statement"), tr("Sum of V(g)")};
  }
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(10, 10, 10, 10);
  auto* axes = new QGroupBox(tr("Axis Selection"), this);
  auto* axesLayout = new QGridLayout(axes);
  auto radioGroup = [&](const QString& title, int column, int checkedAxis) {
    auto* box = new QGroupBox(title, axes);
    box->setFlat(true);
    auto* col = new QVBoxLayout(box);
    auto* group = new QButtonGroup(box);
    group->setExclusive(true);
    for (int b = 0; b < labels.size(); ++b) {
      auto* radio = new QRadioButton(labels.at(b), box);
      group->addButton(radio, b);
      col->addWidget(radio);
      if (b == checkedAxis - mode - 1) radio->setChecked(true);
    }
    axesLayout->addWidget(box, 0, column);
    return group;
  };
  m_vGroup = radioGroup(tr("Vertical Axis:"), 0, verticalAxis);
  m_hGroup = radioGroup(tr("Horizontal Axis:"), 1, horizontalAxis);
  layout->addWidget(axes);
  layout->addSpacing(10);
  auto stepBox = [&](const QString& title, int step) {
    auto* box = new QGroupBox(title, this);
    auto* row = new QGridLayout(box);
    row->addWidget(new QLabel(tr("Show Lines every:"), box), 0, 0);
    auto* edit = new QLineEdit(QString::number(step), box);
    edit->setValidator(new QIntValidator(edit));
    row->addWidget(edit, 0, 1);
    layout->addWidget(box);
    return edit;
  };
  m_hEdit = stepBox(tr("Horizontal Axis"), horizontalStep);
  layout->addSpacing(10);
  m_vEdit = stepBox(tr("Vertical Axis"), verticalStep);
  layout->addSpacing(10);
  m_namesBox = new QCheckBox(tr("Display unit names"), this);
  m_namesBox->setObjectName(QStringLiteral("check box"));
  m_namesBox->setChecked(displayNames);
  layout->addWidget(m_namesBox);
  layout->addStretch();
  layout->addSpacing(10);
  layout->addWidget(sunkenLine(this, "text"));
  layout->addSpacing(10);
  const QList<QPushButton*> buttons = buttonRow(this, layout, {tr("OK"), tr("Cancel"), tr("Help")}, 10);
  QPushButton *ok = buttons.at(0), *cancel = buttons.at(1), *helpButton = buttons.at(2);
  connect(ok, &QPushButton::clicked, this, &QDStGraphicalTagOptionsDlg::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(helpButton, &QPushButton::clicked, this, &QDStGraphicalTagOptionsDlg::help);
}

void QDStGraphicalTagOptionsDlg::accept() {
  if (m_hGroup->checkedId() >= 0) m_hAxis = m_hGroup->checkedId() + m_mode + 1;
  if (m_vGroup->checkedId() >= 0) m_vAxis = m_vGroup->checkedId() + m_mode + 1;
  auto step = [](QLineEdit* edit, int previous) {
    bool ok = false;
    const int v = edit->text().trimmed().toInt(&ok, 10);
    return ok && v > 0 ? v : previous;
  };
  m_hStep = step(m_hEdit, m_hStep);
  m_vStep = step(m_vEdit, m_vStep);
  m_displayNames = m_namesBox->isChecked();
  QDialog::accept();
}

void QDStGraphicalTagOptionsDlg::help() { openHelp("help://#graph-metrics-options"); }
