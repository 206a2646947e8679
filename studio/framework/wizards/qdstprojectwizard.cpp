// The new-project wizard.
#include "wizards/qdstprojectwizard.h"

#include "project/qdstconfiguration.h"
#include "project/qdstproject.h"
#include "projectfiles/qdsttargetpackage.h"
#include "toolkit/qdmessagebox.h"
#include "toolkit/qdpathbox.h"
#include "toolkit/qdpixmap.h"
#include "wizards/qdwizardpages.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QToolButton>
#include <QTreeWidget>

namespace {

QString labels(const char* text) { return QCoreApplication::translate("Wizards Labels", text); }

}  // namespace

QDStTPCheckItem::QDStTPCheckItem(QTreeWidget* view, QDStTargetPackage* package)
    : QTreeWidgetItem(view), m_package(package) {
  setText(0, package ? package->name() : QString());
  setText(1, package ? package->fullPath() : QString());
  setFlags(flags() | Qt::ItemIsUserCheckable);
  setOn(false);
}

void QDStTPCheckItem::setActive(bool on) {
  m_active = on;
  QFont f = font(0);
  f.setBold(on);
  for (int c = 0; c < 2; ++c) {
    setFont(c, f);
    setForeground(c, on ? QBrush(Qt::red) : QBrush());
    setBackground(c, on ? QBrush(QColor(249, 211, 177)) : QBrush());
  }
}

QDStProjectLocationWizard::QDStProjectLocationWizard(QWidget* parent, const char* name) : QWidget(parent) {
  if (name) setObjectName(QString::fromLatin1(name));
  auto* v = new QVBoxLayout(this);
  v->addWidget(new QLabel(tr("Project name:", "Label"), this));
  m_name = new QLineEdit(this);
  v->addWidget(m_name);
  setFocusProxy(m_name);
  v->addSpacing(10);
  v->addWidget(new QLabel(tr("Location:", "Label"), this));
  m_path = new QDPathItem(QDFileMode::Directory, this, "location");
  const QString home = QDir::toNativeSeparators(QDir::homePath());
  m_path->setDirectory(home);
  m_path->setPath(home);
  v->addWidget(m_path);
  v->addSpacing(10);
  v->addWidget(new QLabel(tr("Project will be created in:", "Label"), this));
  m_label = new QLabel(QStringLiteral("<>"), this);
  m_label->setTextFormat(Qt::PlainText);
  v->addWidget(m_label);
  v->addStretch(1);
  connect(m_name, &QLineEdit::textChanged, this, &QDStProjectLocationWizard::updateLabel);
  connect(m_path, &QDPathItem::pathSelected, this, &QDStProjectLocationWizard::updateLabel);
  m_name->setText(tr("<Enter a project name>"));
}

QString QDStProjectLocationWizard::name() const { return m_name->text(); }

QString QDStProjectLocationWizard::location() const { return m_path->path() + u'/' + m_name->text(); }

void QDStProjectLocationWizard::setName(const QString& name) { m_name->setText(name); }
void QDStProjectLocationWizard::setLocation(const QString& location) { m_path->setPath(location); }
void QDStProjectLocationWizard::updateLabel() { m_label->setText(location()); }

QDStProjectWizard::QDStProjectWizard(QWidget* parent, const char* name) : QDWizard(parent, name, true) {
  setWindowTitle(labels("New Project Wizard"));
  resize(500, 400);
  if (QDStTargetPackageList* installed = QDStTargetPackageList::installTargetPackages()) m_packages = *installed;

  m_page1 = new QDWizardPage(
      labels("Enter the name of your new project and then select the folder\nin which it will reside."), this,
      "page1");
  m_page1->pageLayout()->setContentsMargins(10, 10, 10, 10);
  m_location = new QDStProjectLocationWizard(m_page1, "location page");
  m_page1->pageLayout()->addWidget(m_location);
  connect(m_location->nameEdit(), &QLineEdit::textChanged, this, &QDStProjectWizard::setName);
  connect(m_location->pathItem(), &QDPathItem::pathValidated, this, &QDStProjectWizard::setLocation);
  connect(m_location->pathItem(), &QDPathItem::pathSelected, this, &QDStProjectWizard::setLocation);
  addPage(m_page1, labels("Project Name and Location"));
  setNextEnabled(m_page1, false);
  setHelpEnabled(m_page1, true);

  m_page2 = new QDWizardPage(
      labels("Select one or more divize dizizivazo dazis for your project.\nThe active port will be highlighted in "
             "bold red. If you wish to change the active port, select the desired port and then click the Set as "
             "Active button."),
      this, "page2");
  m_page2->pageLayout()->setContentsMargins(10, 10, 10, 10);
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(tr("Select the Divize Dizizivazo Dazi(s):", "Label"), m_page2));
  row->addStretch(1);
  auto tool = [this, row](const QString& text, const char* icon) {
    row->addSpacing(5);
    auto* b = new QToolButton(m_page2);
    b->setText(text);
    b->setIcon(QIcon(GETPIX(QString::fromLatin1(icon))));
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    row->addWidget(b);
    return b;
  };
  m_activate = tool(tr("Set as Active", "Tool Button Label"), "activate_xpm");
  m_selectAll = tool(tr("Select All", "Tool Button Label"), "selectall_xpm");
  m_selectNone = tool(tr("Deselect All", "Tool Button Label"), "unselectall_xpm");
  connect(m_activate, &QToolButton::clicked, this, &QDStProjectWizard::activate);
  connect(m_selectAll, &QToolButton::clicked, this, &QDStProjectWizard::selectAll);
  connect(m_selectNone, &QToolButton::clicked, this, &QDStProjectWizard::selectNone);
  m_page2->pageLayout()->addLayout(row);
  m_page2->pageLayout()->addSpacing(5);
  m_ports = new QTreeWidget(m_page2);
  m_ports->setHeaderLabels({tr("Name", "List View Column Text"), tr("Directory", "List View Column Text")});
  m_ports->setRootIsDecorated(false);
  for (QDStTargetPackage* package : m_packages) new QDStTPCheckItem(m_ports, package);
  m_ports->setColumnWidth(0, 150);
  m_page2->pageLayout()->addWidget(m_ports, 1);
  // A click on the check box changes the item; both reach the selection pass.
  connect(m_ports, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem*, int column) {
    if (column == 0) selectionTDPChanged();
  });
  addPage(m_page2, labels("Divize Dizizivazo Dazi"));
}

QDStTPCheckItem* QDStProjectWizard::portItem(int index) const {
  return static_cast<QDStTPCheckItem*>(m_ports->topLevelItem(index));
}

QList<QDStTargetPackage*> QDStProjectWizard::targetPackages() const {
  QList<QDStTargetPackage*> list;
  for (int i = 0; i < m_ports->topLevelItemCount(); ++i)
    if (portItem(i)->isOn()) list.append(portItem(i)->targetPackage());
  return list;
}

void QDStProjectWizard::updateNext() {
  setNextEnabled(m_page1, !m_location->name().isEmpty() && !m_location->pathItem()->path().isEmpty());
}

void QDStProjectWizard::setName(const QString&) { updateNext(); }
void QDStProjectWizard::setLocation(const QString&) { updateNext(); }

void QDStProjectWizard::showPage(QWidget* page) {
  QDWizard::showPage(page);
  if (page == m_page1) {
    updateNext();
    m_location->nameEdit()->setFocus();
  } else if (page == m_page2) {
    setNextEnabled(m_page2, false);
    m_ports->setFocus();
  }
}

void QDStProjectWizard::next() {
  if (currentPage() != m_page1) {
    QDWizard::next();
    return;
  }
  const QString location = m_location->location();
  const QFileInfo info(location);
  if (info.exists() && !info.isDir()) {
    QDMessageBox::warning(this, !QDStProject::modeBatch(), studioName(),
                          tr("%1\n\nUnable to create this folder.\nPlease enter another location for your project.",
                             "Message Box Warning Text, %1 is the file location")
                              .arg(location));
    return;
  }
  const QString file = location + u'/' + m_location->name() + QStringLiteral(".kvp");
  if (QFileInfo::exists(file)) {
    const int answer = QDMessageBox::warning(
        this, !QDStProject::modeBatch(), studioName(),
        tr("%1\nalready exists.\n Replace existing project?", "Message Box Warning Text, %1 is the project path")
            .arg(file),
        QMessageBox::Yes, QMessageBox::No);
    if (answer != QMessageBox::Yes) return;
  }
  QDWizard::next();
}

void QDStProjectWizard::selectionTDPChanged() {
  QDStTPCheckItem* active = nullptr;
  for (int i = 0; i < m_ports->topLevelItemCount() && !active; ++i)
    if (portItem(i)->isActive()) active = portItem(i);
  bool any = false;
  const QSignalBlocker block(m_ports);
  for (int i = 0; i < m_ports->topLevelItemCount(); ++i) {
    QDStTPCheckItem* item = portItem(i);
    if (item->isOn()) {
      any = true;
      if (!active) {
        item->setActive(true);
        active = item;
      }
    } else if (item->isActive()) {
      item->setActive(false);
    }
  }
  setFinishEnabled(m_page2, any);
}

void QDStProjectWizard::activate() {
  auto* selected = static_cast<QDStTPCheckItem*>(m_ports->currentItem());
  if (!selected || selected->isActive()) return;
  const QSignalBlocker block(m_ports);
  for (int i = 0; i < m_ports->topLevelItemCount(); ++i)
    if (portItem(i)->isActive()) portItem(i)->setActive(false);
  selected->setOn(true);
  selected->setActive(true);
  setFinishEnabled(m_page2, true);
}

void QDStProjectWizard::selectAll() {
  {
    const QSignalBlocker block(m_ports);
    for (int i = 0; i < m_ports->topLevelItemCount(); ++i) portItem(i)->setOn(true);
  }
  selectionTDPChanged();
}

void QDStProjectWizard::selectNone() {
  {
    const QSignalBlocker block(m_ports);
    for (int i = 0; i < m_ports->topLevelItemCount(); ++i) portItem(i)->setOn(false);
  }
  selectionTDPChanged();
}

void QDStProjectWizard::finish() {
  const QString location = m_location->location();
  createDirectory(location, false);
  if (!QFileInfo(location).isDir()) return;
  m_project = new QDStProject();
  m_project->create(location + u'/' + m_location->name() + QStringLiteral(".kvp"));
  QString activeName;
  for (int i = 0; i < m_ports->topLevelItemCount(); ++i) {
    QDStTPCheckItem* item = portItem(i);
    if (!item->isOn()) continue;
    QDStTargetPackage* package = item->targetPackage();
    m_project->addConfiguration(package->name());
    if (QDStConfiguration* configuration = m_project->initialConfiguration(package->name())) {
      configuration->init(package);
      configuration->setProperty(QStringLiteral("executionFlag"), configuration->languageType() == 4 ? 575 : 24127);
    }
    if (item->isActive()) activeName = item->text(0);
  }
  if (!activeName.isEmpty()) m_project->changeCurrentConfiguration(activeName);
  openDocument(QStringLiteral("page://activities:"));
}

void QDStProjectWizard::help() {
  qWarning("QDStProjectWizard::help called.");
  openDocument(QStringLiteral("help://#wizard-project"));
}
