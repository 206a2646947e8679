// The studio's own holder of projects, used when no project plug-in is
// installed: it opens ".kvp" projects with the project model, shows them in
// the project explorer, and runs the build, execution and clean of a node
// for batch runs.
#pragma once

#include "plugins/qdstplugininterfaces.h"

#include <QObject>
#include <QPointer>

class QDStNode;
class QDStProject;
class QDStProjectView;

class QDStBuiltinProject : public QObject, public ProjectInterface {
  Q_OBJECT
public:
  explicit QDStBuiltinProject(StudioInterface* studio, QObject* parent = nullptr);
  ~QDStBuiltinProject() override;

  long queryInterface(const QUuid& id, QUnknownInterface** result) override;
  unsigned long addRef() override { return 1; }
  unsigned long release() override { return 1; }

  QStringList accept() override { return {QStringLiteral("*.kvp")}; }
  QStringList filters() override;
  QString projectName() const override;
  QDStudioWidget* create(const QStringList& files, QWidget* parent, const char* name) override;
  QDStudioWidget* createnew(QWidget* parent, const char* name) override;
  void setBatchMode(bool on) override;
  QDStudioWidget* projectWindow() override;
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
  void getSelectedNode(QTextStream& stream) override;
  PDataInterface* projectObject() override;
  PDataInterface* focusObject() override;
  void addNewProject() override {}
  void addExistingProject() override {}
  void importProject() override {}
  bool isRunning() const override;
  QStringList tdpDirList() const override;
  void addFiles(const QStringList& files, PDataInterface* where) override;

  QDStProject* project() const { return m_project; }
  // The directory of the port the project's current configuration takes; empty when none.
  static QString portDirectory(QDStProject* project);

private:
  enum Action { Build, Rebuild, Execute, Clean };
  void run(Action action, const QString& node, QObject* receiver, const char* member);
  void finish(ExecutionState state);
  void initializeModel();

  StudioInterface* m_studio;
  QDStProject* m_project = nullptr;
  QPointer<QDStProjectView> m_view;
  QPointer<QObject> m_receiver;
  QByteArray m_member;
  QDStNode* m_running = nullptr;
  bool m_chainEnded = false;
  bool m_batch = false;
};
