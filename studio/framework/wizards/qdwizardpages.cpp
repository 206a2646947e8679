// The wizard pages.
#include "wizards/qdwizardpages.h"

#include "toolkit/qdpathbox.h"
#include "toolkit/qdpixmap.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGroupBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpacerItem>
#include <QTextEdit>

namespace {

// The product logo of the page header.
QPixmap logo() {
  QPixmap pix = GETPIX(QStringLiteral("logo_90x90.xpm"));
  if (!pix.isNull() && pix.width() >= 90) return pix;
  QPixmap drawn(90, 90);
  drawn.fill(Qt::transparent);
  QPainter p(&drawn);
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(QColor(0x00, 0x16, 0x81));
  p.setPen(Qt::NoPen);
  p.drawEllipse(5, 5, 80, 80);
  p.setPen(Qt::white);
  QFont f = p.font();
  f.setPixelSize(44);
  f.setBold(true);
  p.setFont(f);
  p.drawText(drawn.rect(), Qt::AlignCenter, QStringLiteral("K"));
  return drawn;
}

QFrame* separator(QWidget* parent) {
  auto* line = new QFrame(parent);
  line->setObjectName(QStringLiteral("line"));
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  line->setFixedHeight(12);
  return line;
}

// One option row: spacing, a radio button of width 100 and its label.
QDClickableLabel* optionRow(QBoxLayout* into, QWidget* parent, QRadioButton* button, const QString& caption,
                            const QString& explanation) {
  auto* row = new QHBoxLayout;
  row->addSpacing(5);
  button->setFixedWidth(100);
  row->addWidget(button);
  auto* label = new QDClickableLabel(QDClickableLabel::optionText(caption, explanation), button, parent);
  row->addWidget(label, 1);
  into->addLayout(row);
  return label;
}

}  // namespace

QPushButton* QDWizardPage::makeSettingsButton(QWidget* parent) {
  auto* b = new QPushButton(QIcon(GETPIX(QStringLiteral("settings_xpm"))), tr("Configuration Settings..."), parent);
  b->setObjectName(QStringLiteral("settings"));
  return b;
}

QDWizardPage::QDWizardPage(const QString& description, QWidget* parent, const char* name) : QWidget(parent) {
  if (name) setObjectName(QString::fromLatin1(name));
  m_layout = new QVBoxLayout(this);
  m_layout->setContentsMargins(0, 0, 0, 0);
  auto* header = new QHBoxLayout;
  if (!description.isEmpty()) {
    m_desc = new QLabel(description, this);
    m_desc->setObjectName(QStringLiteral("desc"));
    m_desc->setWordWrap(true);
    header->addWidget(m_desc, 1);
  } else {
    header->addStretch(1);
  }
  auto* pixmap = new QLabel(this);
  pixmap->setObjectName(QStringLiteral("pixmap"));
  pixmap->setPixmap(logo());
  pixmap->setFixedWidth(150);
  pixmap->setAlignment(Qt::AlignCenter);
  header->addWidget(pixmap);
  m_layout->addLayout(header, 0);
  m_layout->addWidget(separator(this));
  m_layout->addSpacing(5);
}

void QDWizardPage::setDesc(const QString& description) {
  if (m_desc) m_desc->setText(description);
}

QDClickableLabel::QDClickableLabel(const QString& text, QRadioButton* button, QWidget* parent, const char* name,
                                   Qt::WindowFlags flags)
    : QLabel(text, parent, flags), m_button(button) {
  if (name) setObjectName(QString::fromLatin1(name));
  setTextFormat(Qt::RichText);
  setWordWrap(true);
}

QString QDClickableLabel::optionText(const QString& caption, const QString& explanation) {
  return QStringLiteral("<font face=Comic Sans MS color=#001681><b>") + caption + QStringLiteral("</b></font>") +
         explanation;
}

void QDClickableLabel::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && m_button) m_button->setChecked(m_button->isEnabled());
  QLabel::mouseReleaseEvent(event);
}

QDInfoPrefPage::QDInfoPrefPage(const QString& explanation1, const QString& explanation2, const QString& explanation3,
                               const QString& description, QWidget* parent, const char* name)
    : QDWizardPage(description, parent, name) {
  m_layout->addSpacing(10);
  auto* box = new QWidget(this);
  auto* v = new QVBoxLayout(box);
  v->setContentsMargins(0, 0, 0, 0);
  m_group = new QButtonGroup(this);
  m_group->setExclusive(true);
  const QString captions[] = {tr("No Units Selection "), tr("Units selection without static metrics "),
                              tr("Complete Analysis ")};
  const QString explanations[] = {explanation1, explanation2, explanation3};
  for (int i = 0; i < 3; ++i) {
    if (i) v->addSpacing(10);
    auto* button = new QRadioButton(box);
    m_group->addButton(button, i);
    optionRow(v, box, button, captions[i], explanations[i]);
  }
  m_group->button(1)->setChecked(true);
  m_layout->addWidget(box);
  m_layout->addStretch(1);
}

QRadioButton* QDInfoPrefPage::button(int id) const { return qobject_cast<QRadioButton*>(m_group->button(id)); }

QDClickableLabel* QDInfoPrefPage::label(int id) const {
  const QList<QDClickableLabel*> labels = findChildren<QDClickableLabel*>();
  for (QDClickableLabel* l : labels)
    if (l->radioButton() == button(id)) return l;
  return nullptr;
}

int QDInfoPrefPage::analysisMode() const {
  if (m_group->button(0)->isChecked()) return NoUnitsSelection;
  if (m_group->button(1)->isChecked() || !m_group->button(2)->isChecked()) return UnitsSelectionWithoutMetrics;
  return CompleteAnalysis;
}

void QDInfoPrefPage::setChecked(int id) {
  if (QAbstractButton* b = m_group->button(id)) b->setChecked(true);
}

QDModeChoicePage::QDModeChoicePage(const QString& typicalExplanation, const QString& expertExplanation,
                                   const QString& description, QWidget* parent, const char* name,
                                   bool withSingleMultiple, const QString& singleExplanation,
                                   const QString& multipleExplanation)
    : QDWizardPage(description, parent, name) {
  m_layout->addSpacing(10);
  if (withSingleMultiple) {
    auto* box = new QWidget(this);
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 0);
    auto* group = new QButtonGroup(box);
    m_single = new QRadioButton(box);
    m_multiple = new QRadioButton(box);
    group->addButton(m_single, 0);
    group->addButton(m_multiple, 1);
    m_singleLabel = optionRow(v, box, m_single, tr("Single Mode "), singleExplanation);
    v->addSpacing(10);
    m_multipleLabel = optionRow(v, box, m_multiple, tr("Multiple Mode "), multipleExplanation);
    v->addWidget(new QLabel(box));
    m_single->setChecked(true);
    m_layout->addWidget(box);
    m_layout->addWidget(separator(this));
    m_layout->addSpacing(10);
  }
  auto* box = new QWidget(this);
  auto* v = new QVBoxLayout(box);
  v->setContentsMargins(0, 0, 0, 0);
  auto* group = new QButtonGroup(box);
  m_typical = new QRadioButton(box);
  m_typical->setIcon(QIcon(GETPIX(QStringLiteral("typicalmode_xpm"))));
  m_expert = new QRadioButton(box);
  m_expert->setIcon(QIcon(GETPIX(QStringLiteral("expertmode_xpm"))));
  group->addButton(m_typical, 0);
  group->addButton(m_expert, 1);
  optionRow(v, box, m_typical, tr("Typical Mode "), typicalExplanation);
  v->addSpacing(10);
  optionRow(v, box, m_expert, tr("Expert Mode "), expertExplanation);
  v->addWidget(new QLabel(box));
  m_typical->setChecked(true);
  m_layout->addWidget(box);
  m_layout->addStretch(1);
}

bool QDModeChoicePage::isSingleMode() const { return !m_single || m_single->isChecked(); }
bool QDModeChoicePage::isTypicalMode() const { return m_typical->isChecked(); }

QDTestNamePage::QDTestNamePage(const QString& initialName, const QString& description, bool withAdvanced,
                               bool withSettings, QWidget* parent, const char* name)
    : QDWizardPage(description, parent, name) {
  m_layout->addWidget(new QLabel(tr("Name:"), this));
  m_name = new QLineEdit(initialName, this);
  m_layout->addWidget(m_name);
  setFocusProxy(m_name);
  m_layout->addStretch(1);
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  if (withAdvanced) {
    m_advanced = new QPushButton(QIcon(GETPIX(QStringLiteral("advanced_xpm"))), tr("Advanced Options..."), this);
    row->addWidget(m_advanced);
    row->addSpacing(5);
  }
  if (withSettings) {
    m_settings = makeSettingsButton(this);
    row->addWidget(m_settings);
  }
  m_layout->addLayout(row);
  m_name->setFocus();
}

QString QDTestNamePage::name() const { return m_name->text(); }

QDSummaryPage::QDSummaryPage(const QString& description, bool withSettings, QWidget* parent, const char* name)
    : QDWizardPage(description, parent, name) {
  m_summary = new QTextEdit(this);
  m_summary->setReadOnly(true);
  m_summary->setAcceptRichText(true);
  m_summary->setFrameStyle(QFrame::Box | QFrame::Raised);
  m_summary->setLineWidth(1);
  m_summary->setMidLineWidth(2);
  QPalette palette = m_summary->palette();
  palette.setColor(QPalette::Base, Qt::white);
  m_summary->setPalette(palette);
  m_layout->addWidget(m_summary, 1);
  if (withSettings) {
    auto* row = new QHBoxLayout;
    row->addItem(new QSpacerItem(40, 40, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_settings = makeSettingsButton(this);
    row->addWidget(m_settings);
    m_layout->addLayout(row);
  }
}

void QDSummaryPage::clear() { m_summary->clear(); }
void QDSummaryPage::setText(const QString& html) { m_summary->setHtml(html); }
QString QDSummaryPage::text() const { return m_summary->toHtml(); }

QDGenerationResultPage::QDGenerationResultPage(const QString& description, QWidget* parent, const char* name)
    : QDWizardPage(description, parent, name) {
  auto* row = new QHBoxLayout;
  m_resultPixmap = new QLabel(this);
  m_resultPixmap->setFixedWidth(18);
  row->addWidget(m_resultPixmap);
  row->addSpacing(10);
  m_resultText = new QLabel(this);
  row->addWidget(m_resultText, 1);
  m_layout->addLayout(row);
  m_layout->addSpacing(10);
  m_output = new QTextEdit(this);
  m_output->setReadOnly(true);
  m_output->setFrameStyle(QFrame::Box | QFrame::Raised);
  m_layout->addWidget(m_output, 1);
  m_layout->addSpacing(10);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  m_settings = makeSettingsButton(this);
  buttons->addWidget(m_settings);
  m_layout->addLayout(buttons);
}

void QDGenerationResultPage::setResultLabel(const QString& text) { m_resultText->setText(text); }
void QDGenerationResultPage::setResultPixmap(const QPixmap& pixmap) { m_resultPixmap->setPixmap(pixmap); }
void QDGenerationResultPage::clear() { m_output->clear(); }
QString QDGenerationResultPage::resultLabel() const { return m_resultText->text(); }

QDSettingsJavaPage::QDSettingsJavaPage(const QString& description, QWidget* parent, const char* name)
    : QDWizardPage(description, parent, name) {
  auto* v = new QVBoxLayout;
  v->addWidget(new QLabel(tr("Class path:"), this));
  v->addSpacing(5);
  m_classPath = new QDMultiPathItem(this, "mpi1");
  m_classPath->setButtonsMode(7);
  v->addWidget(m_classPath);
  v->addSpacing(10);
  v->addWidget(new QLabel(tr("Java main class (fully qualified name):"), this));
  v->addSpacing(5);
  m_mainClass = new QComboBox(this);
  m_mainClass->setObjectName(QStringLiteral("main class combo"));
  m_mainClass->setEditable(true);
  v->addWidget(m_mainClass);
  v->addSpacing(10);
  auto* jar = new QGroupBox(tr("Jar Creation"), this);
  auto* h = new QHBoxLayout(jar);
  m_jar = new QCheckBox(tr("Build Jar File"), jar);
  m_jar->setObjectName(QStringLiteral("check box"));
  h->addWidget(m_jar);
  h->addWidget(new QLabel(tr("Manifest file:"), jar));
  m_manifest = new QDPathItem(QDFileMode::ExistingFile, jar, "manifest file");
  m_manifest->setEnabled(false);
  h->addWidget(m_manifest);
  h->addWidget(new QLabel(tr("Jar directories:"), jar));
  m_jarDirs = new QDMultiPathItem(jar, "mpi4");
  m_jarDirs->setMode(QDFileMode::DirectoryOnly);
  m_jarDirs->setEnabled(false);
  h->addWidget(m_jarDirs);
  v->addWidget(jar);
  m_layout->addLayout(v);
  m_layout->addStretch(1);
  connect(m_mainClass, qOverload<int>(&QComboBox::activated), this, &QDSettingsJavaPage::settingsModified);
  connect(m_classPath, &QDMultiPathItem::pathSelected, this, &QDSettingsJavaPage::settingsModified);
  connect(m_manifest, &QDPathItem::pathSelected, this, &QDSettingsJavaPage::settingsModified);
  connect(m_jarDirs, &QDMultiPathItem::pathSelected, this, &QDSettingsJavaPage::settingsModified);
  connect(m_jar, &QCheckBox::toggled, this, &QDSettingsJavaPage::settingsModified);
  connect(m_jar, &QCheckBox::toggled, m_manifest, &QWidget::setEnabled);
  connect(m_jar, &QCheckBox::toggled, m_jarDirs, &QWidget::setEnabled);
}

void QDSettingsJavaPage::clear() {
  m_mainClass->clear();
  m_classPath->setPaths(QStringList());
  m_manifest->setPath(QString());
  m_jarDirs->setPaths(QStringList());
}

void QDSettingsJavaPage::setJarCreation(bool on) { m_jar->setChecked(on); }
bool QDSettingsJavaPage::jarCreation() const { return m_jar->isChecked(); }

void QDSettingsJavaPage::settingsModified() {
  qWarning("QDSettingsJavaPage::settingsModified called");
  m_modified = true;
}
