// The studio's project plug-in: it opens, creates, saves and closes the
// project shown in the project explorer, and carries out the batch requests
// of the studio (build, rebuild, execute or clean a node, then the HTML
// export of its reports).
#pragma once

#include "plugins/qdstplugincomponent.h"

#include <QPointer>

class QDockWidget;
class QDStNode;
class QDStProject;
class QDStProjectView;

class KolvaneProject : public QDStProjectPlugin {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID QDStPluginBase_iid FILE "kolvaneproject.json")
public:
  Q_INVOKABLE KolvaneProject() = default;
  ~KolvaneProject() override;

  // Component information.
  QString name() const override { return QStringLiteral("Project"); }
  QString description() const override;
  QString author() const override;
  QString version() const override;

  // Studio plug-in operations.
  void initialize(QUnknownInterface* studio, QDRes* settings) override;
  void connectAccepted(QObject* sender, const char* signal) override;
  void connectRejected(QObject* sender, const char* signal) override;
  PreferenceItem* preferenceSettings() override;

  // Project operations.
  QStringList accept() override;
  QStringList filters() override;
  QString projectName() const override;
  QDStudioWidget* create(const QStringList& files, QWidget* parent, const char* name) override;
  QDStudioWidget* createnew(QWidget* parent, const char* name) override;
  void setBatchMode(bool on) override;
  void close() override;
  bool isOpen() const override;
  void build(const QString& node, QObject* receiver, const char* member) override;
  void rebuild(const QString& node, QObject* receiver, const char* member) override;
  void execute(const QString& node, QObject* receiver, const char* member) override;
  void clean(const QString& node, QObject* receiver, const char* member) override;
  void exportHTML(const QString& directory, const QString& node) override;
  void setCurrentConfiguration(const QString& name) override;
  QString currentConfiguration() override;
  QString directory() const override;
  QString absFilePath() const override;
  void save() override;
  void saveAs() override;
  bool modified() const override;
  QDStudioWidget* projectWindow() override;
  void getSelectedNode(QTextStream& stream) override;
  PDataInterface* projectObject() override;
  PDataInterface* focusObject() override;
  void addNewProject() override;
  void addExistingProject() override;
  void importProject() override;
  bool isRunning() const override;
  QStringList tdpDirList() const override;
  void addFiles(const QStringList& files, PDataInterface* where) override;

  // Plug-in information.
  QString pluginName() override;
  QString pluginIcon() override { return QString(); }
  QString pluginDescription() override;
  QString pluginCompanyName() override;
  QString pluginCompanyIcon() override { return QStringLiteral("logo_90x90.xpm"); }
  QString pluginCompanyDescription() override;
  QString pluginCopyRight() override;
  QString pluginVersion() override;
  QDate pluginCreation() override;

  // The node of a dotted path below the project ("" and "." name the project); null when none.
  QDStNode* nodeByPath(const QString& path) const;
  // Writes the result list of the node (its output files and those of the
  // nodes below it, by kind) to `file`; false when it cannot be written.
  static bool writeResultList(QDStNode* node, const QString& file);

public slots:
  // The end of a batch build, rebuild or execution.
  void endOfBuild();

private:
  enum Action { Build, Rebuild, Execute, Clean };
  void request(Action action, const QString& path, QObject* receiver, const char* member);
  // Delivers executionTerminated to the receiver's member (once per receiver and member).
  void connectReceiver(QObject* receiver, const char* member);
  // The verdict once the node's chain and every script of the project have ended.
  void finishRun();
  void error(const QString& text) const;
  bool checkPlugin() const;
  bool checkStudioInterface(QWidget* parent) const;
  QDStudioWidget* showProjectView(QWidget* parent, const char* name);
  void saveProjectViewGeometry();
  // Makes the project just opened or created the plug-in's, with its preferences connected.
  void takeProject(QDStProject* project);
  // The export through the viewers when no export plug-in is installed.
  void exportThroughViewers(const QString& directory, QDStNode* node);

  QPointer<QDStProject> _project;
  QPointer<QDStProjectView> _projectView;
  QPointer<QDockWidget> _projectDockWindow;
  QPointer<QDStNode> _runNode;
  Action m_action = Build;
  bool m_waiting = false;
  QList<QPair<QPointer<QObject>, QByteArray>> m_receivers;
};
