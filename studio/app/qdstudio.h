// The studio's application object: start-up, the command line and batch
// runs, the settings producers, the open operations, links and the
// defect-tracker client. One exists per process.
#pragma once

#include "plugins/qdstplugininterfaces.h"
#include "qdstcommandline.h"

#include <QApplication>
#include <QPointer>
#include <QStringList>

class QDPixmapCenter;
class QDRes;
class QDResProducer;
class QDSTSplitSurvey;
class QDStBuiltinProject;
class QDStMainWindow;
class QDStudioPref;
class RavelinInterface;

class QDStudio : public QApplication {
  Q_OBJECT
public:
  // Exit statuses of the process. A batch run ends with 0 only when the
  // action completed and passed.
  enum Status {
    StatusPassed = 0,
    StatusUsage = 0,            // "-help" asked for
    StatusStartFailed = 2,      // installation, trace configuration, bad command line, no project
    StatusNoNode = 3,           // the node path names no node
    StatusExportFailed = 4,     // the HTML export reported errors
    StatusFailed = 5,           // the action ended in a failed or stopped state
  };

  QDStudio(int& argc, char** argv);
  ~QDStudio() override;
  // The process's studio; null before it is built.
  static QDStudio* studio();

  // Runs the start-up sequence; -1 when the event loop is to run, else the
  // status to end the process with.
  int startUp();
  // Shows the usage (a message box, or standard error in batch mode).
  void showUsage();

  static QString productName();
  static QPixmap productIcon();
  // The product's identification lines: legal notice and rights reservation.
  static QString legalNotice();
  static QString rightsReservation();
  static QString productVersion();

  const QDStCommandLine& commandLine() const { return m_commandLine; }
  void setCommandLine(const QDStCommandLine& line) { m_commandLine = line; }
  bool batchMode() const { return m_commandLine.batch; }
  // Whether a user can answer message boxes (not in batch runs, not without a display).
  bool interactive() const;
  QString programPath() const { return m_programPath; }
  QString binaryDir() const { return m_binaryDir; }
  QDStMainWindow* mainWindow() const { return m_mainWindow; }
  // Builds the main window (start-up does; tests may too).
  QDStMainWindow* createMainWindow();

  // The settings producers, in registration order (not owned).
  const QList<QDResProducer*>& producers() const { return m_producers; }
  void addResProducer(QDResProducer* producer);
  // The settings file (the home directory's, unless a test chose another).
  QString settingsFileName() const;
  void setSettingsFileName(const QString& file) { m_settingsFile = file; }

  QStringList fileFilters() const { return m_fileFilters; }
  void addFileFilter(const QString& filter) { m_fileFilters.append(filter); }

  ProjectInterface* projectInterface() const { return m_project; }
  // The studio's command server (an object of the server library), or null.
  QObject* commandServer() const { return m_server; }
  int serverPort() const;

  // The registered picture directories (the installation's and the plug-ins').
  static QDPixmapCenter* pixmapCenter();
  // Asks a viewer window to show a tag (windows that know none ignore it).
  static void scrollToTag(QObject* window, const QString& tag, int line, int column);
  // Follows a link: report anchor, help topic, start page, web page, or a
  // tool message naming a file and a line.
  void openLink(const QString& link, int kind, bool raise);
  // One line on the "Build" console (messages of the command server).
  void appendMessage(const QString& text);
  // The defect-tracker client, connected on first use; null after a failed connection.
  RavelinInterface* ravelinInterface();

  QStringList openProjectFiles(const QStringList& files, bool silent);
  QStringList openInViewers(const QStringList& files, int line, int column, const QString& tag, bool raise);
  QStringList openWithTools(const QStringList& files);
  // The environment of the programs the studio starts: the command server's port and token.
  QStringList childEnvironment() const;
  // Starts the command server (start-up does), listening as the Connections page allows.
  void createCommandServer();

public slots:
  int rebuildRavlInt();
  void newProject();
  void open(const QStringList& files, int line = 0, int column = 1, const QString& tag = QString(),
            bool raise = true);
  void open(const QString& file, int line = 0, int column = 1, const QString& tag = QString(), bool raise = true) {
    open(QStringList{file}, line, column, tag, raise);
  }
  void openProject(const QStringList& files, bool silent = false);
  void closeProject();
  // Rewrites the settings file from every producer.
  void savePref();
  // The end of a batch action: export, save, and end with the status.
  void projectExecutionTerminated(ProjectInterface::ExecutionState state);

signals:
  // A batch run ended with that status (the process then exits).
  void batchFinished(int status);

private:
  void holdProject(ProjectInterface* project);
  int fail(const QString& caption, const QString& text);

  QDStCommandLine m_commandLine;
  ProjectInterface* m_project = nullptr;
  bool m_projectBuiltin = false;
  QDStBuiltinProject* m_builtin = nullptr;
  QStringList m_fileFilters;
  RavelinInterface* m_ravelin = nullptr;
  QString m_programPath;
  QString m_binaryDir;
  QDStMainWindow* m_mainWindow = nullptr;
  QList<QDResProducer*> m_producers;
  QObject* m_server = nullptr;
  QDSTSplitSurvey* m_splitSurvey = nullptr;
  QString m_settingsFile;
};
