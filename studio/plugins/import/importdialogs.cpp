// The old-project, makefile and super-project import dialogs.
#include "importdialogs.h"

#include "kolvaneimport.h"

#include "plugins/qdstplugininterfaces.h"
#include "project/qdstdata.h"
#include "project/qdstplugin.h"
#include "project/qdstprojectpref.h"
#include "project/qdsttrace.h"
#include "projectfiles/qdsttargetpackage.h"
#include "toolkit/qdinstall.h"
#include "toolkit/qdlogmonitor.h"
#include "toolkit/qdmessagebox.h"
#include "toolkit/qdpathbox.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString labels(const char* text) { return QCoreApplication::translate("Import Labels", text); }

QString productName(StudioInterface* studio) { return studio->productName(); }

// The label (the buddy of `buddy`) above its widget, then 10 pixels.
void addLabelled(QVBoxLayout* layout, const QString& text, QWidget* widget, QWidget* buddy) {
  auto* label = new QLabel(text, widget->parentWidget());
  label->setBuddy(buddy);
  layout->addWidget(label);
  layout->addWidget(widget);
  layout->addSpacing(10);
}

// The values of a package as the makefile import script reads them.
QString yesNo(bool on) { return on ? QStringLiteral("true") : QStringLiteral("false"); }

}  // namespace

// --- the common part ---

ImportDialog::ImportDialog(QWidget* parent, const char* name) : QDialog(parent) {
  setObjectName(QString::fromUtf8(name ? name : ""));
  setModal(true);
}

void ImportDialog::charReceived(const QString& line) {
  if (m_studio && m_studio->messageConsole()) m_studio->messageConsole()->log(line);
}

void ImportDialog::addButtons(QLayout* layout, const QString& okText) {
  auto* row = new QHBoxLayout;
  row->setSpacing(10);
  row->addStretch();
  m_ok = new QPushButton(okText, this);
  m_ok->setEnabled(false);
  m_ok->setDefault(true);
  auto* cancel = new QPushButton(tr("&Cancel", "Button Text"), this);
  row->addWidget(m_ok);
  row->addWidget(cancel);
  connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  if (auto* box = qobject_cast<QBoxLayout*>(layout)) box->addLayout(row);
}

bool ImportDialog::mayOverwrite(const QString& project, const QString& caption) {
  return !QFileInfo::exists(project) ||
         QDMessageBox::warning(this, importInteractive(), caption,
                               tr("A project already exists with the name\n%1\nWould you overwrite it?",
                                  "Message Box Warning Text")
                                   .arg(project),
                               QMessageBox::Yes, QMessageBox::No) == QMessageBox::Yes;
}

void ImportDialog::runImport(const ImportEnvironment& environment, const QString& script, const QString& directory,
                             const QString& waitText, const QString& project, QWidget* waitParent,
                             QWidget* messageParent, bool showConsole) {
  ImportRun run;
  run.studio = m_studio;
  run.script = script;
  run.directory = directory;
  run.waitText = waitText;
  run.project = project;
  run.waitParent = waitParent;
  run.receiver = this;
  run.messageParent = messageParent;
  run.showConsole = showConsole;
  if (importProject(run, environment) == ImportOutcome::NotStarted)
    QDMessageBox::warning(messageParent, importInteractive(), productName(m_studio),
                          tr("Unable to start the import command", "Message Box Warning"));
}

// --- the old unit-testing project ---

ImportTMDialog::ImportTMDialog(QWidget* parent, const char* name) : ImportDialog(parent, name) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(tr("Import v2001A Unit Testing Files", "Dialog Caption"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(5, 5, 5, 5);
  layout->addWidget(new QLabel(tr("Select a v2001A Unit Testing Project:", "A label"), this));
  m_project = new QDPathItem(QDFileMode::ExistingFile, this, "old project");
  m_project->setFilters({tr("All v2001A Unit Testing Project", "Import Plugin Project Filter") + QStringLiteral(" (*.prj)")});
  layout->addWidget(m_project);
  layout->addSpacing(10);
  m_files = new QDPathBox(QDPathBox::Single, QDPathBox::Plain, tr("Select Session and Campaign Files:", "Path Box Title"),
                          this, "session and campaign files", QDFileMode::ExistingFiles);
  m_files->setFilters({tr("All v2001A Unit Testing Session and Campaign Files", "Import Plugin File Filter") +
                       QStringLiteral(" (*.ses;*.cmp)")});
  layout->addWidget(m_files);
  layout->addSpacing(10);
  addButtons(layout, tr("&Import", "Button Text"));
  connect(m_project, &QDPathItem::pathSelected, this, &ImportTMDialog::projectSelected);
  connect(m_files, &QDPathBox::itemChanged, this, &ImportTMDialog::filesChanged);
}

void ImportTMDialog::enableOk() { m_ok->setEnabled(!m_files->getList().isEmpty() && !m_project->path().isEmpty()); }

void ImportTMDialog::projectSelected(const QString& path) {
  m_files->setDirectory(QFileInfo(path).absolutePath());
  enableOk();
}

void ImportTMDialog::filesChanged() {
  const QStringList files = m_files->getList();
  if (!files.isEmpty()) m_project->setDirectory(QFileInfo(files.first()).absolutePath());
  enableOk();
}

void ImportTMDialog::accept() {
  if (!m_studio) return;
  const QString old = m_project->path();
  const QStringList files = m_files->getList() << old;
  const QString project = importedProjectPath(old);
  if (!mayOverwrite(project, tr("Import v2001A Unit Testing Files", "Message Box Warning Title"))) return;
  const QString product = productName(m_studio);
  {
    ImportEnvironment environment(QFileInfo(old).absolutePath());
    if (!environment.open(m_studio)) {
      QDMessageBox::warning(this, importInteractive(), product,
                            tr("%1\n\nUnable to open this file").arg(environment.path()));
    } else {
      environment.addList(QStringLiteral("IMPORTFILES"), files);
      environment.add(QStringLiteral("PROJECT_FILEPATH"), project);
      environment.finish();
      runImport(environment, QStringLiteral("Import.pl"), QFileInfo(old).absolutePath(),
                tr("Please wait during analysis...", "Wait Dialog Label"), project, m_studio->mainWindow(), this,
                false);
    }
  }
  QDialog::accept();
}

// --- the makefile ---

ImportMKDialog::ImportMKDialog(QWidget* parent, const char* name) : ImportDialog(parent, name) {
  setWindowTitle(labels("Import from a Makefile"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(5, 5, 5, 5);
  m_name = new QLineEdit(this);
  addLabelled(layout, tr("Enter the &Project name:", "A label"), m_name, m_name);
  m_makefile = new QDPathItem(QDFileMode::ExistingFile, this, "makefile");
  addLabelled(layout, tr("Select a &Makefile to import:", "A label"), m_makefile, m_makefile->lineEdit());
  m_ports = new QComboBox(this);
  m_ports->setObjectName(QStringLiteral("tdp combo box"));
  addLabelled(layout, tr("Select the &Divize Dizizivazo Dazi:", "A label"), m_ports, m_ports);
  layout->addStretch();
  addButtons(layout, tr("&Import", "Button Text"));
  m_name->setFocus();
  connect(m_name, &QLineEdit::textChanged, this, &ImportMKDialog::enableOk);
  connect(m_makefile, &QDPathItem::pathSelected, this, &ImportMKDialog::enableOk);
}

ImportMKDialog::~ImportMKDialog() = default;

void ImportMKDialog::setStudioInterface(StudioInterface* studio) {
  ImportDialog::setStudioInterface(studio);
  if (!studio) return;
  setWindowIcon(QGuiApplication::windowIcon());
  QDStProjectPref* pref = QDStData::preferences();
  m_packages = std::make_unique<QDStTargetPackageList>(pref ? pref->tdpDirectories() : QStringList());
  m_ports->clear();
  for (QDStTargetPackage* p : *m_packages) m_ports->addItem(p->name());
}

void ImportMKDialog::setFilter(const QStringList& filters) { m_makefile->setFilters(filters); }

QDStTargetPackage* ImportMKDialog::selectedTDP() const {
  if (!m_packages) return nullptr;
  for (QDStTargetPackage* p : *m_packages)
    if (p->name() == m_ports->currentText()) return p;
  return nullptr;
}

void ImportMKDialog::enableOk() { m_ok->setEnabled(!m_name->text().isEmpty() && !m_makefile->path().isEmpty()); }

void ImportMKDialog::accept() {
  QDStTargetPackage* package = selectedTDP();
  if (!package || !m_studio) {
    qCDebug(lcModelTrace, "%s", package ? "No connection with studio found" : "No TDP matches the selection");
    QDialog::accept();
    return;
  }
  const QString makefile = m_makefile->path();
  const QString directory = QFileInfo(makefile).absolutePath();
  const QString project = QDir(directory).filePath(m_name->text() + QStringLiteral(".kvp"));
  if (!mayOverwrite(project, labels("Import from a Makefile"))) return;
  QWidget* main = m_studio->mainWindow();
  {
    ImportEnvironment environment(directory);
    if (!environment.open(m_studio)) {
      QDMessageBox::warning(main, importInteractive(), productName(m_studio),
                            tr("%1\n\nUnable to open this file").arg(environment.path()));
    } else {
      const QString join = QStringLiteral(",");
      const QString ini = package->iniFileName().isEmpty() ? QStringLiteral("tp.ini") : package->iniFileName();
      const QList<QPair<const char*, QString>> lines = {
          {"IMPORTFILE", makefile},
          {"PROJECTNAME", m_name->text()},
          {"TDPNAME", package->name()},
          {"TARGETPATH", package->path()},
          {"TARGETDIR", QDFileUtil::shortPath(package->fullPath())},
          {"LP_TARGETDIR", package->fullPath()},
          {"INIFILE", ini},
          {"OBJEXT", package->objExtension()},
          {"EXEEXT", package->exeExtension()},
          {"SRCEXT", package->srcExtension()},
          {"CPPFLAGS", package->cppFlags()},
          {"CFLAGS", package->cFlags()},
          {"TCFLAGS", package->tcFlags()},
          {"LDFLAGS", package->ldFlags()},
          {"LIBRARIES", package->libs()},
          {"TDP_LANGUAGE", package->language().toUpper()},
          {"INTDIR", package->path()},
          {"OUTDIR", package->path()},
          {"INCLUDE_DIR_LIST", package->includePaths().join(join)},
          {"LIBRARY_DIR_LIST", package->libraryPaths().join(join)},
          {"JAVA_BOOTCLASSPATH", package->bootClassPath().join(join)},
          {"J2ME_RESTRICTION", yesNo(package->j2meRestriction())},
      };
      for (const auto& line : lines) environment.add(QLatin1String(line.first), line.second);
      environment.finish();
      runImport(environment, QStringLiteral("ImportMakefile.pl"), directory,
                tr("Importing Makefile...", "Wait Dialog Label"), project, this, main, true);
    }
  }
  QDialog::accept();
}

// --- the super project ---

MakeSuperProject::MakeSuperProject(QWidget* parent, const char* name) : ImportDialog(parent, name) {
  resize(320, 200);
  setWindowTitle(labels("Import from multiple Kolvane projects"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(5, 5, 5, 5);
  m_name = new QLineEdit(this);
  addLabelled(layout, tr("Enter the &Project name:", "A label"), m_name, m_name);
  m_directory = new QDPathItem(QDFileMode::Directory, this, "project directory");
  addLabelled(layout, tr("Enter the &Project Directory:", "A label"), m_directory, m_directory->lineEdit());
  layout->addStretch();
  addButtons(layout, tr("&Ok", "Button Text"));
  m_name->setFocus();
  connect(m_name, &QLineEdit::textChanged, this, &MakeSuperProject::enableOk);
  connect(m_directory, &QDPathItem::pathSelected, this, &MakeSuperProject::enableOk);
}

void MakeSuperProject::setStudioInterface(StudioInterface* studio) {
  ImportDialog::setStudioInterface(studio);
  if (studio) setWindowIcon(QGuiApplication::windowIcon());
}

void MakeSuperProject::enableOk() { m_ok->setEnabled(!m_name->text().isEmpty() && !m_directory->path().isEmpty()); }

void MakeSuperProject::accept() {
  if (!m_studio) {
    qCDebug(lcModelTrace, "No connection with studio found");
    QDialog::accept();
    return;
  }
  const QString directory = m_directory->path();
  const QString project = QDir(directory).filePath(m_name->text() + QStringLiteral(".kvp"));
  if (!mayOverwrite(project, labels("Import from multiple Kolvane projects"))) return;
  {
    ImportEnvironment environment(directory);
    if (!environment.open(m_studio)) {
      QDMessageBox::warning(this, importInteractive(), productName(m_studio),
                            tr("%1\n\nUnable to open this file").arg(environment.path()));
      QDialog::accept();
      return;
    }
    environment.add(QStringLiteral("IMPORTFILE"), directory);
    environment.add(QStringLiteral("PROJECTNAME"), m_name->text());
    const QStringList features = m_studio->featureList(QDStInterfaceId::project);
    QUnknownInterface* iface = nullptr;
    if (!features.isEmpty()) m_studio->queryPluginInterface(features.first(), QDStInterfaceId::project, &iface);
    auto* projectPlugin = dynamic_cast<ProjectInterface*>(iface);
    if (!projectPlugin) {
      if (iface) iface->release();
      QDMessageBox::warning(this, importInteractive(), productName(m_studio),
                            tr("%1\n\nUnable to find the project plugin.\nVerify your installation", "Message Box")
                                .arg(environment.path()));
      QDialog::accept();
      return;
    }
    environment.addList(QStringLiteral("TDPDIRS"), projectPlugin->tdpDirList());
    iface->release();
    environment.finish();
    runImport(environment, QStringLiteral("ImportToSuperProject.pl"), directory,
              tr("Importing Project into Super Project...", "Wait Dialog Label"), project, this, this, true);
  }
  QDialog::accept();
}
