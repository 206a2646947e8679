// The export dialog.
#include "exporthtmldialog.h"

#include "toolkit/qdmessagebox.h"
#include "toolkit/qdpathbox.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Viewer feature, box label, kind of the output files of its reports (none: the files the viewer accepts).
struct ReportKind {
  const char* feature;
  const char* label;
  const char* kind;
};
const ReportKind kReportKinds[] = {
    {"Svi", QT_TRANSLATE_NOOP("ExportHTMLDialog", "Memory Profile"), "TMF"},
    {"Duv", QT_TRANSLATE_NOOP("ExportHTMLDialog", "Code Coverage"), "FDC"},
    {"Ruz", QT_TRANSLATE_NOOP("ExportHTMLDialog", "Static Metrics"), "MET"},
    {"Reporter", QT_TRANSLATE_NOOP("ExportHTMLDialog", "Test"), "XRD"},
    {"Tvi", QT_TRANSLATE_NOOP("ExportHTMLDialog", "Performance Profile"), "TZF"},
    {"Kvx", QT_TRANSLATE_NOOP("ExportHTMLDialog", "Chart Results"), "KVX"},
    {"CRC", QT_TRANSLATE_NOOP("ExportHTMLDialog", "Code Review"), nullptr},
};

const ReportKind* kindOf(const QString& feature) {
  for (const ReportKind& k : kReportKinds)
    if (feature == QLatin1String(k.feature)) return &k;
  return nullptr;
}

}  // namespace

QString ExportHTMLDialog::reportLabel(const QString& feature) {
  const ReportKind* k = kindOf(feature);
  return k ? tr(k->label) : feature;
}

QString ExportHTMLDialog::reportKind(const QString& feature) {
  const ReportKind* k = kindOf(feature);
  return k && k->kind ? QLatin1String(k->kind) : QString();
}

ExportHTMLDialog::ExportHTMLDialog(bool projectAvailable, bool nodeAvailable, const QStringList& viewerFeatures,
                                   QWidget* parent, const char* name)
    : QDialog(parent) {
  setObjectName(QString::fromUtf8(name ? name : ""));
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(5, 5, 5, 5);
  layout->addSpacing(10);

  auto* what = new QGroupBox(tr("Select The Report Type:"), this);
  auto* whatLayout = new QVBoxLayout(what);
  m_project = new QRadioButton(tr("Entire Project"), what);
  m_node = new QRadioButton(tr("Selected Node only"), what);
  m_project->setEnabled(projectAvailable);
  m_node->setEnabled(nodeAvailable);
  auto* group = new QButtonGroup(this);
  group->addButton(m_project);
  group->addButton(m_node);
  (nodeAvailable ? m_node : m_project)->setChecked(true);
  whatLayout->addWidget(m_project);
  whatLayout->addWidget(m_node);
  connect(m_node, &QRadioButton::toggled, this, &ExportHTMLDialog::selectedNodeChanged);
  layout->addWidget(what);
  layout->addSpacing(10);

  auto* reports = new QGroupBox(tr("Select the information which is exported:"), this);
  auto* reportsLayout = new QVBoxLayout(reports);
  for (const QString& feature : viewerFeatures) {
    if (feature == QLatin1String("Tracer") || feature == QLatin1String("Tpm")) continue;
    auto* box = new QCheckBox(reportLabel(feature), reports);
    box->setChecked(true);
    reportsLayout->addWidget(box);
    m_boxes.append({feature, box});
  }
  layout->addWidget(reports);
  layout->addSpacing(10);

  auto* target = new QGroupBox(tr("Target Generation:"), this);
  auto* targetLayout = new QVBoxLayout(target);
  targetLayout->addWidget(new QLabel(tr("Select directory<sup>*</sup> where the report is generated:", "A label"), target));
  m_directory = new QDPathItem(QDFileMode::DirectoryOnly, target, "export directory");
  targetLayout->addWidget(m_directory);
  auto* note = new QLabel(tr("<i>(*) If the selected directory is on the same volume or in the same hierarchy as the "
                             "project file, generated HTML links will be relative.<i>",
                             "A label"),
                          target);
  note->setWordWrap(true);
  targetLayout->addWidget(note);
  layout->addWidget(target);
  layout->addSpacing(10);
  layout->addStretch();
  layout->addWidget(new QLabel(QStringLiteral("<hr>"), this));

  auto* row = new QHBoxLayout;
  row->setSpacing(10);
  row->addStretch();
  auto* ok = new QPushButton(tr("&Export", "Button Text"), this);
  ok->setDefault(true);
  auto* cancel = new QPushButton(tr("&Cancel", "Button Text"), this);
  row->addWidget(ok);
  row->addWidget(cancel);
  layout->addLayout(row);
  connect(ok, &QPushButton::clicked, this, &ExportHTMLDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

QString ExportHTMLDialog::directory() const { return m_directory->path(); }
void ExportHTMLDialog::setDirectory(const QString& directory) { m_directory->setPath(directory); }
bool ExportHTMLDialog::entireProject() const { return m_project->isChecked(); }
bool ExportHTMLDialog::selectedNode() const { return m_node->isChecked(); }

QStringList ExportHTMLDialog::selectedReport() const {
  QStringList list;
  for (const auto& b : m_boxes)
    if (b.second->isChecked() && b.second->isEnabled()) list.append(b.first);
  return list;
}

QStringList ExportHTMLDialog::availableReport() const {
  QStringList list;
  for (const auto& b : m_boxes)
    if (b.second->isEnabled()) list.append(b.first);
  return list;
}

void ExportHTMLDialog::setSelectedReport(const QStringList& features) {
  for (const auto& b : m_boxes) b.second->setChecked(features.contains(b.first));
}

void ExportHTMLDialog::setActiveReport(const QStringList& features) {
  for (const auto& b : m_boxes) b.second->setEnabled(features.contains(b.first));
}

QStringList ExportHTMLDialog::reportNames(const QStringList& features) const {
  QStringList list;
  for (const auto& b : m_boxes)
    if (features.contains(b.first)) list.append(b.second->text());
  return list;
}

void ExportHTMLDialog::accept() {
  if (directory().isEmpty()) {
    const bool interactive =
        QDMessageBox::hasAnswerer() || QGuiApplication::platformName() != QLatin1String("offscreen");
    QDMessageBox::warning(parentWidget(), interactive, tr("Export HTML", "Message Box Warning Title"),
                          tr("You must select a directory first", "Message Box Warning Text"));
    return;
  }
  QDialog::accept();
}
