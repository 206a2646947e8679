// The configurations manager and the new-configuration dialog.
#include "projectfiles/qdstconfigurationmanager.h"

#include "project/qdstconfiguration.h"
#include "project/qdstproject.h"
#include "project/qdstui.h"
#include "projectfiles/qdsttargetpackage.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const bool g_installed = [] {
  QDStProject::setConfigurationManagerDialog([](QDStProject* project) {
    QDStConfigurationManager dialog(project, QDStData::mainWindow());
    dialog.exec();
  });
  return true;
}();

void warn(QWidget* parent, const QString& text) {
  if (QDStProject::modeBatch()) {
    QDStUserInterface::current()->message(QDStUserInterface::Warning, QDStData::caption(), text, false);
    return;
  }
  QMessageBox::warning(parent, QDStData::caption(), text);
}

}  // namespace

// --- the manager ---

QDStConfigurationManager::QDStConfigurationManager(QDStProject* project, QWidget* parent, const char* name)
    : QDialog(parent), m_project(project) {
  setObjectName(QString::fromLatin1(name));
  setModal(true);
  setWindowTitle(tr("Configurations", "Title"));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(10, 10, 10, 10);
  layout->setSpacing(20);
  auto* left = new QVBoxLayout;
  left->addWidget(new QLabel(tr("Project Configurations:", "Label")));
  m_list = new QTreeWidget;
  m_list->setColumnCount(1);
  m_list->header()->hide();
  m_list->setRootIsDecorated(true);
  left->addWidget(m_list);
  layout->addLayout(left);
  auto* right = new QVBoxLayout;
  right->setSpacing(5);
  auto button = [right](const QString& text) {
    auto* b = new QPushButton(text);
    b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    right->addWidget(b);
    return b;
  };
  QPushButton* closeButton = button(tr("&Close", "Button Text"));
  connect(closeButton, &QPushButton::clicked, this, &QDStConfigurationManager::close);
  connect(button(tr("&New...", "Button Text")), &QPushButton::clicked, this, &QDStConfigurationManager::add);
  m_copy = button(tr("&Copy To...", "Button Text"));
  connect(m_copy, &QPushButton::clicked, this, &QDStConfigurationManager::copyTo);
  m_copy->setEnabled(false);
  m_remove = button(tr("&Remove", "Button Text"));
  connect(m_remove, &QPushButton::clicked, this, &QDStConfigurationManager::remove);
  m_remove->setEnabled(false);
  connect(button(tr("&Help", "Button Text")), &QPushButton::clicked, this, &QDStConfigurationManager::help);
  right->addStretch();
  layout->addLayout(right);
  setFixedWidth(400);
  closeButton->setFocus();
  m_root = new QTreeWidgetItem(m_list, {project ? project->name() : QString()});
  m_root->setExpanded(true);
  m_root->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
  if (project)
    for (const QString& n : project->configurations()) new QTreeWidgetItem(m_root, {n});
  connect(m_list, &QTreeWidget::itemSelectionChanged, this, &QDStConfigurationManager::update);
}

int QDStConfigurationManager::selectionIndex() const {
  QTreeWidgetItem* current = m_list->currentItem();
  if (!current || !m_root || current == m_root) return -1;
  return m_root->indexOfChild(current);
}

void QDStConfigurationManager::update() {
  const int index = selectionIndex();
  m_remove->setEnabled(index >= 0 && m_project && m_project->configurations().size() >= 2);
  m_copy->setEnabled(index >= 0);
}

void QDStConfigurationManager::close() { QDialog::accept(); }

void QDStConfigurationManager::help() {
  if (StudioInterface* studio = QDStData::studioIFace()) studio->openFile(QStringLiteral("help://#configuration-dialog"), 3, 1);
}

void QDStConfigurationManager::append(const QString& name) {
  auto* item = new QTreeWidgetItem(m_root, {name});
  m_list->setCurrentItem(item);
}

void QDStConfigurationManager::add() {
  QDStNewConfigurationDialog dialog(m_project, QDStNewConfigurationDialog::PackageMode, QString(), this);
  if (dialog.exec() != QDialog::Accepted) return;
  const QString name = dialog.configurationName();
  m_project->addConfiguration(name);
  if (QDStConfiguration* root = m_project->initialConfiguration(name)) {
    if (dialog.chosenPackage()) root->init(dialog.chosenPackage());
    root->setProperty(QStringLiteral("executionFlag"), root->languageType() == 4 ? 0x23F : 0x5E3F);
    // The target the system-testing agent runs on, as typed.
    if (dialog.hostName() != QLatin1String("Local Host"))
      root->setProperty(QStringLiteral("computerName"), dialog.hostName());
    root->setProperty(QStringLiteral("computerAddress"), dialog.address());
    root->setProperty(QStringLiteral("computerPort"), dialog.port());
  }
  append(name);
}

void QDStConfigurationManager::copyTo() {
  QTreeWidgetItem* current = m_list->currentItem();
  if (!current || selectionIndex() < 0) return;
  QDStNewConfigurationDialog dialog(m_project, QDStNewConfigurationDialog::CopyMode, current->text(0), this);
  if (dialog.exec() != QDialog::Accepted) return;
  m_project->dupConfiguration(current->text(0), dialog.configurationName());
  append(dialog.configurationName());
}

void QDStConfigurationManager::remove() {
  QTreeWidgetItem* current = m_list->currentItem();
  if (!current) return;
  const QString text =
      tr("%1\n\nRemoving a test configuration will delete\nall custom settings for this configuration.\nDo you want to "
         "continue?",
         "Message Box Information, %1 is the current item text")
          .arg(current->text(0));
  QMessageBox box(QMessageBox::Information, QDStData::caption(), text, QMessageBox::NoButton, this);
  QPushButton* yes = box.addButton(tr("&Yes", "Message Box Information, button Text"), QMessageBox::YesRole);
  box.addButton(tr("&No", "Message Box Information, button Text"), QMessageBox::NoRole);
  box.setDefaultButton(yes);
  const bool confirmed = QDStProject::modeBatch() || (box.exec(), box.clickedButton() == yes);
  if (!confirmed || selectionIndex() < 0) return;
  m_project->removeConfiguration(current->text(0));
  delete current;
  update();
}

// --- the new-configuration dialog ---

QDStNewConfigurationDialog::QDStNewConfigurationDialog(QDStProject* project, int mode, const QString& initial,
                                                       QWidget* parent, const char* name)
    : QDialog(parent), m_project(project), m_mode(mode) {
  setObjectName(QString::fromLatin1(name));
  setModal(true);
  setWindowTitle(tr("New Configuration", "Dialog Caption"));
  auto* outer = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  row->setContentsMargins(10, 10, 10, 10);
  row->setSpacing(20);
  auto* left = new QVBoxLayout;
  left->setSpacing(10);
  auto labelled = [left](const QString& text, QWidget* buddy) {
    auto* label = new QLabel(text);
    label->setBuddy(buddy);
    left->addWidget(label);
    left->addWidget(buddy);
  };
  m_name = new QLineEdit;
  labelled(tr("&Name:", "Label"), m_name);
  m_source = new QComboBox;
  labelled(mode == CopyMode ? tr("&Copy settings from test configuration:", "Label, case Configuration")
                            : tr("&Select a Divize Dizizivazo Dazi:", "Label, case TargetPackage"),
           m_source);
  m_path = new QLabel;
  left->addWidget(m_path);
  left->addWidget(new QLabel(QStringLiteral("<hr>")));
  m_host = new QLineEdit(QStringLiteral("Local Host"));
  labelled(tr("&Hostname:", "Label"), m_host);
  m_address = new QLineEdit(QStringLiteral("127.0.0.1"));
  labelled(tr("&IP Address:", "Label"), m_address);
  m_port = new QSpinBox;
  m_port->setRange(2000, 99999);
  m_port->setValue(10000);
  labelled(tr("System Testing Agent TCP/IP &Port:", "Label"), m_port);
  left->addStretch();
  row->addLayout(left);
  auto* buttons = new QVBoxLayout;
  buttons->setSpacing(5);
  auto* ok = new QPushButton(tr("&OK", "Button Text"));
  auto* cancel = new QPushButton(tr("&Cancel", "Button Text"));
  ok->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  cancel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  connect(ok, &QPushButton::clicked, this, &QDStNewConfigurationDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  buttons->addStretch();
  row->addLayout(buttons);
  outer->addLayout(row);
  outer->addWidget(new QLabel(QStringLiteral("<hr>")));
  auto* hint = new QLabel(tr("To create a new configuration, first select a Divize Dizizivazo\n Dazi, then change the "
                             "configuration name if needed as well as the options.",
                             "Label"));
  hint->setWordWrap(true);
  outer->addWidget(hint);
  outer->addSpacing(5);
  setFixedWidth(380);
  ok->setFocus();
  if (mode == CopyMode) {
    if (project) m_source->addItems(project->configurations());
    const int at = m_source->findText(initial);
    if (at >= 0) {
      m_source->setCurrentIndex(at);
      m_baseName = initial;
    }
  } else {
    QDStTargetPackageList* packages = QDStTargetPackageList::installTargetPackages();
    if (!packages || packages->isEmpty())
      warn(this, tr("Unable to find any Divize Dizizivazo dazi for your\nKolvane installation.\nPlease check your "
                    "Project's Preferences > TDP Directories"));
    if (packages)
      for (QDStTargetPackage* p : *packages) m_source->addItem(p->name());
  }
  connect(m_source, &QComboBox::textActivated, this, &QDStNewConfigurationDialog::updateName);
  connect(m_host, &QLineEdit::textChanged, this, &QDStNewConfigurationDialog::updateName);
  updateName(m_source->currentText());
}

QString QDStNewConfigurationDialog::configurationName() const { return m_name->text(); }
QString QDStNewConfigurationDialog::hostName() const { return m_host->text(); }
QString QDStNewConfigurationDialog::address() const { return m_address->text(); }
int QDStNewConfigurationDialog::port() const { return m_port->value(); }

void QDStNewConfigurationDialog::updateName(const QString& text) {
  m_path->clear();
  if (m_mode == CopyMode) {
    int n = 2;
    QString proposed;
    do proposed = text + QStringLiteral(" (") + QString::number(n++) + u')';
    while (m_project && m_project->configuration(proposed));
    m_name->setText(proposed);
    m_baseName = text;
    return;
  }
  QDStTargetPackageList* packages = QDStTargetPackageList::installTargetPackages();
  const int index = m_source->currentIndex();
  m_package = packages && index >= 0 && index < packages->size() ? packages->at(index) : nullptr;
  if (!m_package) return;
  m_name->setText(m_host->text() == QLatin1String("Local Host") ? m_package->name()
                                                                 : m_host->text() + QStringLiteral("> ") + m_package->name());
  // A long path is shortened in its middle; the whole path is its tip.
  m_path->setText(m_path->fontMetrics().elidedText(m_package->fullPath(), Qt::ElideMiddle, 230));
  m_path->setToolTip(m_package->fullPath());
}

void QDStNewConfigurationDialog::accept() {
  const QString name = m_name->text();
  if (name.isEmpty()) {
    warn(this, tr("You must enter a name for the test configuration", "Message Box Warning Text"));
    return;
  }
  if (m_project && m_project->configuration(name)) {
    warn(this, tr("%1 already exists in your project.\nPlease use a different name.",
                  "Message Box Warning Text, %1 is the Item Name")
                   .arg(name));
    return;
  }
  if (m_source->currentIndex() < 0) {
    warn(this, tr("Please choose a Divize Dizizivazo Dazi.", "Message Box Warning Text"));
    return;
  }
  QDialog::accept();
}
