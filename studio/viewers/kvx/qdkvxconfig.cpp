// The curve viewer's configuration dialog and its ".cfx" files.
#include "qdkvxconfig.h"

#include "project/qdstplugin.h"
#include "qdkvxviewer.h"
#include "toolkit/qdpixmap.h"
#include "toolkit/qdres.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QDoubleValidator>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include <cmath>
#include <cstdio>
#include <memory>

namespace {

struct BatchAnswers {
  bool batch = false;
  QString fileName;
  bool replace = false;
};

BatchAnswers& batchAnswers() {
  static BatchAnswers answers;
  return answers;
}

const char* const kAxisKeys[3] = {"x_", "y_", "z_"};
const char* const kShowKeys[3] = {"show_line_", "show_unit_", "show_dot_"};
const char* const kStepKeys[3] = {"step_line_", "step_unit_", "step_dot_"};

QString stepText(float step) { return QString::number(double(step), 'g', 6); }

}  // namespace

void QDKVXConfig::setBatchAnswers(bool batch, const QString& fileName, bool replace) {
  batchAnswers() = BatchAnswers{batch, fileName, replace};
}

QDKVXConfig::QDKVXConfig(QWidget* parent, const char* name) : QDialog(parent) {
  if (name) setObjectName(QString::fromLatin1(name));
  setModal(true);
  setWindowTitle(tr("Graphic Viewer", "Title of configuration window"));
  m_title = tr("Graphic", "Default title for the graphic");

  auto* top = new QHBoxLayout(this);
  top->setContentsMargins(10, 10, 10, 10);
  top->setSpacing(10);
  auto* left = new QVBoxLayout;
  left->setSpacing(5);
  auto* right = new QVBoxLayout;
  right->setSpacing(5);
  top->addLayout(left);
  top->addLayout(right);

  auto* graphic = new QGroupBox(tr("Graphic"), this);
  auto* graphicGrid = new QGridLayout(graphic);
  graphicGrid->addWidget(new QLabel(tr("Title:"), graphic), 0, 0);
  m_titleEdit = new QLineEdit(m_title, graphic);
  graphicGrid->addWidget(m_titleEdit, 0, 1);
  left->addWidget(graphic);

  auto* setup = new QGroupBox(tr("Axis Setup"), this);
  auto* setupBox = new QVBoxLayout(setup);
  m_automatic = new QCheckBox(tr("Automatic Axis Setup"), setup);
  setupBox->addWidget(m_automatic);
  left->addWidget(setup);

  const char* const axisTitles[3] = {QT_TRANSLATE_NOOP("QDKVXConfig", "X Axis"), QT_TRANSLATE_NOOP("QDKVXConfig", "Y Axis"),
                                     QT_TRANSLATE_NOOP("QDKVXConfig", "Z Axis")};
  const char* const showTexts[3] = {QT_TRANSLATE_NOOP("QDKVXConfig", "Show Lines every:"),
                                    QT_TRANSLATE_NOOP("QDKVXConfig", "Show Units every:"),
                                    QT_TRANSLATE_NOOP("QDKVXConfig", "Show Dots every:")};
  for (int axis = 0; axis < 3; ++axis) {
    m_axisGroup[axis] = new QGroupBox(tr(axisTitles[axis]), this);
    auto* grid = new QGridLayout(m_axisGroup[axis]);
    for (int kind = 0; kind < 3; ++kind) {
      m_show[kind][axis] = new QCheckBox(tr(showTexts[kind]), m_axisGroup[axis]);
      m_step[kind][axis] = new QLineEdit(m_axisGroup[axis]);
      m_step[kind][axis]->setValidator(new QDoubleValidator(m_step[kind][axis]));
      grid->addWidget(m_show[kind][axis], kind, 0);
      grid->addWidget(m_step[kind][axis], kind, 1);
      connect(m_show[kind][axis], &QCheckBox::clicked, this, &QDKVXConfig::updateEnabled);
    }
    left->addWidget(m_axisGroup[axis]);
  }

  auto* ok = new QPushButton(tr("OK"), this);
  ok->setDefault(true);
  auto* cancel = new QPushButton(tr("Cancel"), this);
  m_help = new QPushButton(tr("Help"), this);
  m_help->hide();
  auto* saveButton = new QPushButton(GETPIX(QStringLiteral("save_xpm")), tr("Save..."), this);
  auto* loadButton = new QPushButton(GETPIX(QStringLiteral("open_xpm")), tr("Load..."), this);
  right->addWidget(ok);
  right->addWidget(cancel);
  right->addWidget(m_help);
  right->addStretch(1);
  right->addWidget(saveButton);
  right->addWidget(loadButton);
  connect(ok, &QPushButton::clicked, this, &QDKVXConfig::accept);
  connect(cancel, &QPushButton::clicked, this, &QDKVXConfig::reject);
  connect(m_help, &QPushButton::clicked, this, &QDKVXConfig::help);
  connect(saveButton, &QPushButton::clicked, this, &QDKVXConfig::save);
  connect(loadButton, &QPushButton::clicked, this, &QDKVXConfig::load);

  showStored();
  connect(m_automatic, &QCheckBox::toggled, this, &QDKVXConfig::autoScaleToggled);
}

void QDKVXConfig::showStored() {
  m_titleEdit->setText(m_title);
  for (int axis = 0; axis < 3; ++axis) {
    const bool* shows[3] = {m_settings.showLines, m_settings.showUnits, m_settings.showDots};
    const float* steps[3] = {m_settings.lineStep, m_settings.unitStep, m_settings.dotStep};
    for (int kind = 0; kind < 3; ++kind) {
      m_show[kind][axis]->setChecked(shows[kind][axis]);
      m_step[kind][axis]->setText(stepText(steps[kind][axis]));
    }
  }
  // Set last, so the axis groups follow it.
  const QSignalBlocker block(m_automatic);
  m_automatic->setChecked(m_settings.automaticScale);
  updateEnabled();
}

void QDKVXConfig::updateEnabled() {
  for (int axis = 0; axis < 3; ++axis) {
    m_axisGroup[axis]->setEnabled(!m_automatic->isChecked());
    for (int kind = 0; kind < 3; ++kind) m_step[kind][axis]->setEnabled(m_show[kind][axis]->isChecked());
  }
}

void QDKVXConfig::autoScaleToggled(bool on) {
  m_settings.automaticScale = on;
  updateEnabled();
}

void QDKVXConfig::accept() {
  m_title = m_titleEdit->text();
  m_settings.automaticScale = m_automatic->isChecked();
  bool* shows[3] = {m_settings.showLines, m_settings.showUnits, m_settings.showDots};
  float* steps[3] = {m_settings.lineStep, m_settings.unitStep, m_settings.dotStep};
  const float defaults[3] = {1.0f, 1.0f, 0.5f};
  for (int axis = 0; axis < 3; ++axis)
    for (int kind = 0; kind < 3; ++kind) {
      shows[kind][axis] = m_show[kind][axis]->isChecked();
      bool ok = false;
      const double step = m_step[kind][axis]->text().toDouble(&ok);
      // A step must be a finite positive number: anything else gives endless or no grid lines.
      steps[kind][axis] = ok && step > 0 && std::isfinite(float(step)) ? float(step) : defaults[kind];
    }
  updateEnabled();
  QDialog::accept();
}

void QDKVXConfig::reject() {
  showStored();
  QDialog::reject();
}

QString QDKVXConfig::askFileName(bool saving) {
  if (batchAnswers().batch) return batchAnswers().fileName;
  const QString filter = tr("KVX Viewer Configuration (*.cfx);;All files (*)");
  return saving ? QFileDialog::getSaveFileName(this, tr("Save configuration"), QDir::currentPath(), filter, nullptr,
                                               QFileDialog::DontConfirmOverwrite)
                : QFileDialog::getOpenFileName(this, tr("Load Configuration"), QDir::currentPath(), filter);
}

void QDKVXConfig::critical(const QString& text) {
  if (batchAnswers().batch) std::fprintf(stderr, "%s\n", qPrintable(text));
  else QMessageBox::critical(this, tr("KVX Viewer"), text);
}

void QDKVXConfig::save() {
  QString name = askFileName(true);
  if (name.isEmpty()) return;
  if (!QFileInfo(name).fileName().contains(u'.')) name += QStringLiteral(".cfx");
  if (QFileInfo::exists(name)) {
    const QString text = tr("%1\nalready exists.\nReplace existing file?\n").arg(name);
    const bool replace = batchAnswers().batch
                             ? batchAnswers().replace
                             : QMessageBox::warning(this, tr("KVX Viewer"), text, QMessageBox::Yes | QMessageBox::No,
                                                    QMessageBox::No) == QMessageBox::Yes;
    if (!replace) return;
  }
  std::unique_ptr<QDResGroup> group(toResources());
  // Written beside and renamed: a failed save leaves the former file as it was.
  if (!QDRes::writeFile(name, group.get())) {
    critical(tr("Cannot open file \"%1\"").arg(name));
    return;
  }
  StudioInterface* studio = QDKVXViewer::studio();
  if (auto* main = qobject_cast<QMainWindow*>(studio ? studio->mainWindow() : nullptr))
    main->statusBar()->showMessage(tr("KVX Viewer Configuration saved.\n"));
}

void QDKVXConfig::load() {
  const QString name = askFileName(false);
  if (name.isEmpty()) return;
  std::unique_ptr<QDRes> entries(QDRes::read(name, false));
  if (!entries) {
    critical(tr("Cannot read \"%1\" configuration file.").arg(name));
    return;
  }
  fromResources(entries.get());
  updateEnabled();
}

QDResGroup* QDKVXConfig::toResources() const {
  QDRes* first = new QDResString("graphic_title", m_titleEdit->text());
  first->append(new QDResBoolean("automatic_scale", m_automatic->isChecked()));
  for (int kind = 0; kind < 3; ++kind)
    for (int axis = 0; axis < 3; ++axis)
      first->append(new QDResBoolean(QByteArray(kShowKeys[kind]) + kAxisKeys[axis], m_show[kind][axis]->isChecked()));
  for (int kind = 0; kind < 3; ++kind)
    for (int axis = 0; axis < 3; ++axis)
      first->append(new QDResString(QByteArray(kStepKeys[kind]) + kAxisKeys[axis], m_step[kind][axis]->text()));
  return new QDResGroup("kvxconfig", first);
}

void QDKVXConfig::fromResources(QDRes* entry) {
  QDResGroup* group = entry ? entry->toResGroup() : nullptr;
  if (!group || !group->isTag("kvxconfig")) return;
  m_automatic->setChecked(false);
  for (QDRes* child = group->child(); child; child = child->next()) {
    QDResString* text = child->toResString();
    QDResBoolean* flag = child->toResBoolean();
    if (text && child->isTag("graphic_title")) m_titleEdit->setText(text->value());
    if (flag && child->isTag("automatic_scale")) m_automatic->setChecked(flag->value());
    for (int kind = 0; kind < 3; ++kind)
      for (int axis = 0; axis < 3; ++axis) {
        if (flag && child->isTag((QByteArray(kShowKeys[kind]) + kAxisKeys[axis]).constData()))
          m_show[kind][axis]->setChecked(flag->value());
        if (text && child->isTag((QByteArray(kStepKeys[kind]) + kAxisKeys[axis]).constData()))
          m_step[kind][axis]->setText(text->value());
      }
  }
}
