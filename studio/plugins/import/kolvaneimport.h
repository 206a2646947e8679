// The import plug-in: projects made from Visual Studio projects, makefiles,
// old unit-testing projects and several projects by the installation's Perl
// import scripts, which read the environment file written here.
#pragma once

#include "plugins/qdstplugincomponent.h"

#include <QFile>
#include <QPointer>

#include <functional>

class StudioInterface;

// The environment file "environment_import.pl" of one import: one Perl
// assignment a line, every value through the model's Perl escaper. The file
// is removed when the object goes, whatever the import's outcome.
class ImportEnvironment {
public:
  // The file in `directory`, not yet opened.
  explicit ImportEnvironment(const QString& directory);
  ImportEnvironment(const ImportEnvironment&) = delete;
  ImportEnvironment& operator=(const ImportEnvironment&) = delete;
  ~ImportEnvironment();
  // Opens the file and writes the five lines every import starts with; false when it cannot be opened.
  bool open(StudioInterface* studio);
  void add(const QString& name, const QString& value);
  void addList(const QString& name, const QStringList& values);
  // Writes the end of the file and closes it.
  void finish();
  QString path() const { return m_file.fileName(); }

private:
  QFile m_file;
};

// How an import script ended.
enum class ImportOutcome { NotStarted, Failed, Succeeded };

// Runs an import script of the installation on an environment file, with a
// wait dialog over `waitParent`, each line it prints going to the slot
// charReceived(const QString&) of `receiver`; `command` receives the argument list.
ImportOutcome runImportScript(StudioInterface* studio, const QString& script, const QString& environment,
                              const QString& directory, const QString& waitText, QWidget* waitParent,
                              QObject* receiver, QStringList* command = nullptr);

// One import run: the script on the environment file in `directory`, the
// wait dialog over `waitParent`, the script's lines to `receiver`'s slot
// charReceived(const QString&); the project it must write, and where the
// failure is told (with the output console brought to the front when `showConsole`).
struct ImportRun {
  StudioInterface* studio = nullptr;
  QString script, directory, waitText, project;
  QWidget* waitParent = nullptr;
  QObject* receiver = nullptr;
  QWidget* messageParent = nullptr;
  bool showConsole = true;
};
// Runs the import and opens the project when the script ended well and wrote
// it (a project left from an earlier import does not count); otherwise tells
// the failure. NotStarted is left to the caller to tell; `command` receives the argument list.
ImportOutcome importProject(const ImportRun& run, const ImportEnvironment& environment, QStringList* command = nullptr);

// The project file beside `file`: its directory, the name up to its first dot, ".kvp".
QString importedProjectPath(const QString& file);

// Whether the user can answer message boxes now (the boxes' answerer stands in for tests).
bool importInteractive();

class QDStKolvaneImportPlugin : public QDStImportPlugin {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID QDStPluginBase_iid FILE "kolvaneimport.json")
public:
  Q_INVOKABLE QDStKolvaneImportPlugin() = default;

  QStringList featureList() const override;
  QString title(const QString& feature) const override;
  QString logo(const QString& feature) const override;
  QString description(const QString& feature) const override;
  void import(const QString& feature, QUnknownInterface* studio, QWidget* parent) override;

  QString pluginName() override;
  QString pluginIcon() override { return QString(); }
  QString pluginDescription() override;
  QString pluginCompanyName() override;
  QString pluginCompanyIcon() override { return QStringLiteral("logo_90x90.xpm"); }
  QString pluginCompanyDescription() override;
  QString pluginCopyRight() override;
  QString pluginVersion() override;
  QDate pluginCreation() override { return QDate::currentDate(); }

  StudioInterface* getStudioInterface() const { return m_studio; }

  // The open-file dialog of the IDE-project import: parent, caption, start
  // directory, filters; the chosen path, empty when cancelled.
  using FileChooser = std::function<QString(QWidget*, const QString&, const QString&, const QString&)>;
  // Replaces the dialog (tests); an empty chooser gives the user's dialog back. The previous one.
  static FileChooser setFileChooser(FileChooser chooser);
  // The filters of a feature's file dialogs.
  static QStringList filters(const QString& feature);

public slots:
  void charReceived(const QString& line);

private:
  void importIdeProject(const QString& feature, const QString& filters, QWidget* parent);

  StudioInterface* m_studio = nullptr;
};
