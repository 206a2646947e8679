// The import plug-in: its features, the environment file, the script run and
// the import of Visual Studio projects.
#include "kolvaneimport.h"

#include "importdialogs.h"

#include "project/qdstperlgen.h"
#include "project/qdstplugin.h"
#include "toolkit/qdinstall.h"
#include "toolkit/qdlogmonitor.h"
#include "toolkit/qdmessagebox.h"
#include "toolkit/qdoutput.h"
#include "toolkit/qdprocess.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>

#include <memory>

namespace {

QString tr(const char* text, const char* comment = nullptr) {
  return QCoreApplication::translate("QDStKolvaneImportPlugin", text, comment);
}
QString labels(const char* text) { return QCoreApplication::translate("Import Labels", text); }

struct Feature {
  const char* name;
  const char* title;
  const char* description;
  const char* logo;
};
const Feature kFeatures[] = {
    {"KolvaneImport1", QT_TRANSLATE_NOOP("Import Labels", "Import from a Microsoft Visual Studio 6.0 Project (.dsp)"),
     QT_TRANSLATE_NOOP("Import Labels",
                       "This activity provide to import a Microsoft Visual C++ Project in version 6.0 (.dsp files) in "
                       "the Kolvane software. A new Kolvane project is then created in the same directory of the "
                       "Visual C++ project."),
     "observation.xpm"},
    {"KolvaneImport2", QT_TRANSLATE_NOOP("Import Labels", "Import from a Microsoft Visual Studio .NET Project (.vcproj)"),
     QT_TRANSLATE_NOOP("Import Labels",
                       "This activity provide to import a Microsoft Visual C++ Project in version .NET (.vcproj files) "
                       "in the Kolvane software. A new Kolvane project is then created in the same directory of the "
                       "Visual C++ project."),
     "brenvik.xpm"},
    {"KolvaneImport3", QT_TRANSLATE_NOOP("Import Labels", "Import from a Makefile"),
     QT_TRANSLATE_NOOP("Import Labels", "Import from a Makefile"), "brenvik.xpm"},
    {"KolvaneImport4", QT_TRANSLATE_NOOP("Import Labels", "Import from a v2001A Unit Testing project"),
     QT_TRANSLATE_NOOP("Import Labels", "Import All v2001A Unit Testing Files (*.prj;*.cmp;*.ses)"), "brenvik.xpm"},
    {"KolvaneSuperProject", QT_TRANSLATE_NOOP("Import Labels", "Import from multiple Kolvane projects"),
     QT_TRANSLATE_NOOP("Import Labels", "Import from multiple Kolvane projects"), "brenvik.xpm"},
};

const Feature* featureOf(const QString& name) {
  for (const Feature& f : kFeatures)
    if (name == QLatin1String(f.name)) return &f;
  return nullptr;
}

QDStKolvaneImportPlugin::FileChooser& fileChooser() {
  static QDStKolvaneImportPlugin::FileChooser chooser;
  return chooser;
}

QString productName(StudioInterface* studio) {
  return studio ? studio->productName() : QStringLiteral("Halcyra Kolvane");
}

}  // namespace

// --- the environment file ---

ImportEnvironment::ImportEnvironment(const QString& directory)
    : m_file(QDir(directory).filePath(QStringLiteral("environment_import.pl"))) {}

ImportEnvironment::~ImportEnvironment() {
  m_file.close();
  m_file.remove();
}

bool ImportEnvironment::open(StudioInterface* studio) {
  if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) return false;
  // The scripts' own conventions: the host names and its separator as they expect them.
  add(QStringLiteral("OSNAME"), QStringLiteral("win32"));
  add(QStringLiteral("PATH_SEPARATOR"), QStringLiteral("\\"));
  add(QStringLiteral("DRAVOHOME"), QDFileUtil::shortPath(studio->installDir()));
  add(QStringLiteral("BINDIR"), QDFileUtil::shortPath(studio->binaryDir()));
  add(QStringLiteral("SCRIPTDIR"), QDFileUtil::shortPath(studio->scriptsDir() + QDir::separator()));
  return true;
}

void ImportEnvironment::add(const QString& name, const QString& value) {
  m_file.write(QDStPerlGen::stringStatement(name, value).toLocal8Bit());
}

void ImportEnvironment::addList(const QString& name, const QStringList& values) {
  m_file.write(QDStPerlGen::listStatement(name, values).toLocal8Bit());
}

void ImportEnvironment::finish() {
  m_file.write("\n1;\n");
  m_file.close();
}

// --- the script run ---

ImportOutcome runImportScript(StudioInterface* studio, const QString& script, const QString& environment,
                              const QString& directory, const QString& waitText, QWidget* waitParent,
                              QObject* receiver, QStringList* command) {
  QStringList args = studio->perlCommand();
  args << QDir(studio->scriptsDir()).filePath(script) << environment;
  if (command) *command = args;
  QDProcess process;
  QObject::connect(&process, SIGNAL(stdoutReceived(QString)), receiver, SLOT(charReceived(QString)));
  QObject::connect(&process, SIGNAL(stderrReceived(QString)), receiver, SLOT(charReceived(QString)));
  auto wait = std::make_unique<QDWaitDialog>(waitText, productName(studio), false, false, waitParent,
                                             "import-wait-dlg", true);
  wait->setWindowIcon(QGuiApplication::windowIcon());
  wait->show();
  bool normalExit = false;
  int status = 1;
  const bool started = process.start(args, QDir(directory), normalExit, status);
  if (!started) return ImportOutcome::NotStarted;
  return normalExit && status == 0 ? ImportOutcome::Succeeded : ImportOutcome::Failed;
}

ImportOutcome importProject(const ImportRun& run, const ImportEnvironment& environment, QStringList* command) {
  const QFileInfo before(run.project);
  const QDateTime stamp = before.exists() ? before.lastModified() : QDateTime();
  const ImportOutcome outcome = runImportScript(run.studio, run.script, environment.path(), run.directory,
                                                run.waitText, run.waitParent, run.receiver, command);
  if (outcome == ImportOutcome::NotStarted || run.project.isEmpty()) return outcome;
  const QFileInfo after(run.project);
  if (outcome == ImportOutcome::Succeeded && after.exists() && (stamp.isNull() || after.lastModified() != stamp)) {
    run.studio->openFiles({run.project});
    return outcome;
  }
  QDMessageBox::warning(run.messageParent, importInteractive(), productName(run.studio),
                        tr("%1\n\nNo project file generated, the import process failed.",
                           "Message Box Warning,%1 is the name of the project")
                            .arg(run.project));
  if (run.showConsole) run.studio->showOutputPage(run.studio->messagesOutputWidget());
  return ImportOutcome::Failed;
}

QString importedProjectPath(const QString& file) {
  const QFileInfo info(file);
  return info.dir().filePath(info.baseName() + QStringLiteral(".kvp"));
}

bool importInteractive() {
  return QDMessageBox::hasAnswerer() || QGuiApplication::platformName() != QLatin1String("offscreen");
}

// --- the plug-in ---

QStringList QDStKolvaneImportPlugin::featureList() const {
  QStringList list;
  for (const Feature& f : kFeatures) list.append(QLatin1String(f.name));
  return list;
}

QString QDStKolvaneImportPlugin::title(const QString& feature) const {
  const Feature* f = featureOf(feature);
  return f ? labels(f->title) : QString();
}

QString QDStKolvaneImportPlugin::logo(const QString& feature) const {
  const Feature* f = featureOf(feature);
  return f ? QLatin1String(f->logo) : QString();
}

QString QDStKolvaneImportPlugin::description(const QString& feature) const {
  const Feature* f = featureOf(feature);
  return f ? labels(f->description) : QString();
}

QString QDStKolvaneImportPlugin::pluginName() { return tr("Halcyra Kolvane Imports", "Plugin Name"); }
QString QDStKolvaneImportPlugin::pluginDescription() {
  return tr("Imports of foreign projects into Kolvane projects", "Plugin Description");
}
QString QDStKolvaneImportPlugin::pluginCompanyName() { return tr("Halcyra Software", "Plugin Company Name"); }
QString QDStKolvaneImportPlugin::pluginCompanyDescription() {
  return tr("Halcyra and Kolvane are trademarks of Halcyra Software.", "Plugin Company Description");
}
QString QDStKolvaneImportPlugin::pluginCopyRight() {
  return tr("Copyright Halcyra Software. All rights reserved.", "Plugin CopyRight");
}
QString QDStKolvaneImportPlugin::pluginVersion() { return tr("Version 1.1.0", "Plugin Version"); }

QDStKolvaneImportPlugin::FileChooser QDStKolvaneImportPlugin::setFileChooser(FileChooser chooser) {
  FileChooser previous = std::move(fileChooser());
  fileChooser() = std::move(chooser);
  return previous;
}

QStringList QDStKolvaneImportPlugin::filters(const QString& feature) {
  const char* comment = "Import Plugin File Filter";
  if (feature == QLatin1String("KolvaneImport1"))
    return {tr("Microsoft Visual 6.0", comment) + QStringLiteral(" (*.dsp)")};
  if (feature == QLatin1String("KolvaneImport2"))
    return {tr("Microsoft Visual .NET Project", comment) + QStringLiteral(" (*.vcproj)")};
  if (feature == QLatin1String("KolvaneImport3"))
    return {tr("Unix Makefile", comment) + QStringLiteral(" (Makefile;makefile;*.mk)"),
            tr("Other Unix Makefile", comment) + QStringLiteral(" (*)")};
  if (feature == QLatin1String("KolvaneImport4")) return {tr("Other Files", comment) + QStringLiteral(" (*)")};
  return {};
}

void QDStKolvaneImportPlugin::charReceived(const QString& line) {
  if (m_studio && m_studio->messageConsole()) m_studio->messageConsole()->log(line);
}

void QDStKolvaneImportPlugin::import(const QString& feature, QUnknownInterface* studio, QWidget* parent) {
  m_studio = studioInterfaceOf(studio);
  if (!m_studio) {
    QDMessageBox::warning(nullptr, importInteractive(), QStringLiteral("Halcyra Kolvane"),
                          tr("Import not connected to Studio.", "Import Plugin, Error Message Box"));
    return;
  }
  const QStringList list = filters(feature);
  if (feature == QLatin1String("KolvaneSuperProject")) {
    MakeSuperProject dialog(parent, tr("Import", "Import Project in a Super Project").toUtf8().constData());
    dialog.setStudioInterface(m_studio);
    dialog.exec();
  } else if (feature == QLatin1String("KolvaneImport4")) {
    auto* dialog = new ImportTMDialog(parent, tr("Import TM", "Import Plugin ImportTMDialog Title").toUtf8().constData());
    dialog->setStudioInterface(m_studio);
    dialog->exec();
  } else if (feature == QLatin1String("KolvaneImport3")) {
    ImportMKDialog dialog(parent, tr("Import Makefile", "Import Plugin ImportMKDialog Title").toUtf8().constData());
    dialog.setFilter(list);
    dialog.setStudioInterface(m_studio);
    dialog.exec();
  } else {
    importIdeProject(feature, list.join(QStringLiteral(";;")), parent);
  }
}

void QDStKolvaneImportPlugin::importIdeProject(const QString& feature, const QString& filters, QWidget* parent) {
  const QString caption = tr("Import a Project File", "Import Plugin File Dialog Title");
  const QString file = fileChooser() ? fileChooser()(parent, caption, QDir::currentPath(), filters)
                                     : QFileDialog::getOpenFileName(parent, caption, QDir::currentPath(), filters);
  if (file.isEmpty()) return;
  const QFileInfo info(file);
  const QString project = importedProjectPath(file);
  QWidget* main = m_studio->mainWindow();
  const QString product = m_studio->productName();
  if (QFileInfo::exists(project) &&
      QDMessageBox::warning(parent, importInteractive(), tr("Import a Project File", "Message Box Warning Title"),
                            tr("A project already exists with the name\n%1\nWould you overwrite it?",
                               "Message Box Warning Text")
                                .arg(project),
                            QMessageBox::Yes, QMessageBox::No) != QMessageBox::Yes)
    return;
  // The environment file goes with this object, whatever happens below.
  ImportEnvironment environment(info.absolutePath());
  if (!environment.open(m_studio)) {
    QDMessageBox::warning(main, importInteractive(), product,
                          tr("%1\n\nUnable to open this file", "Message Box, %1 is the name of the file")
                              .arg(environment.path()));
    return;
  }
  environment.add(QStringLiteral("IMPORTFILE"), file);
  environment.finish();
  const QString extension = info.completeSuffix().toUpper();
  QString script;
  if (extension == QLatin1String("DSP"))
    script = QStringLiteral("ImportMVS60Project.pl");
  else if (extension == QLatin1String("VCPROJ"))
    script = QStringLiteral("ImportMVSNETProject.pl");
  else {
    QDMessageBox::critical(main, importInteractive(), product, tr("Unable to import this file extension"));
    return;
  }
  ImportRun run;
  run.studio = m_studio;
  run.script = script;
  run.directory = info.absolutePath();
  run.waitText = tr("Please wait during analysis...", "Wait Dialog Label");
  run.project = project;
  run.waitParent = run.messageParent = main;
  run.receiver = this;
  QStringList command;
  // Other features name no project format: their script runs, nothing is opened.
  if (feature != QLatin1String("KolvaneImport1") && feature != QLatin1String("KolvaneImport2")) run.project.clear();
  if (importProject(run, environment, &command) == ImportOutcome::NotStarted)
    QDMessageBox::warning(main, importInteractive(), product,
                          tr("%1\n\nUnable to run command", "Message Box, %1 is the command line")
                              .arg(command.join(u' ')));
}
