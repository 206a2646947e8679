// The base of every buildable project item: build state, configurations,
// the files its runs produced, its XML form and properties, its editing
// commands, and the build, execute and clean state machine that runs the
// nodes of a tree one after the other through their Perl scripts.
#pragma once

#include "project/qdstdata.h"

#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>

class QDStConfiguration;
class QDStTargetPackage;
class QValidator;

class QDStNode : public QDStData {
  Q_OBJECT
public:
  enum State { IncludeForBuild = 0, ExcludeForBuild = 1, ReportFilesOnly = 2 };
  // Bits of the execution flags the node itself reads.
  static constexpr int ExecuteStage = 0x10;
  static constexpr int ReportStage = 0x20;

  // A new node; it takes its parent node's configuration names and current name.
  QDStNode(const QString& name, const QString& icon, QDStData* parent, QDStData* after);
  // A node read from its `node` element.
  QDStNode(const QDomElement& element, int version, QDStData* parent, QDStData* after);
  // A node read from the old resource form.
  QDStNode(QDRes* group, QDStData* parent, QDStData* after);
  ~QDStNode() override;

  // The item when it is a node, else null.
  static QDStNode* toNode(QDStData* item);

  // --- build state ---
  State state() const { return State(m_state.value()); }
  bool isSelected() const { return state() == IncludeForBuild; }
  bool isUnSelected() const { return state() != IncludeForBuild; }
  bool provideReports() const { return state() != ExcludeForBuild; }
  bool backgroundMode() const { return m_background.value(); }
  void setBackgroundMode(bool on) { m_background = on; }
  bool forceRebuild() const { return m_forceRebuild; }
  void setForceRebuild(bool on) { m_forceRebuild = on; }
  virtual void setState(State state);
  // The direct children that are nodes, in child order.
  QList<QDStNode*> children() const;
  // The child whose build or execution is in progress, or null.
  QDStNode* buildExecuteChildNode() const;
  QString perlScriptBeforeChildren() const { return m_perlScriptBeforeChildren; }
  void setPerlScriptBeforeChildren(const QString& script) { m_perlScriptBeforeChildren = script; }
  // The Perl script that builds the node after its children; empty for none.
  QString perlScriptAfterChildren() const { return m_perlScriptAfterChildren; }
  void setPerlScriptAfterChildren(const QString& script) { m_perlScriptAfterChildren = script; }
  virtual bool isNodeExecutable() const { return true; }
  // The kind's bits in the setting definitions' filter flags.
  virtual quint32 settingsMask() const { return 0xFFFFFFFFu; }
  // Whether the node must be built again (its own rule, then its children's).
  virtual bool mustRebuilt();

  // --- configurations ---
  QDStConfiguration* configuration(const QString& name) const { return m_configurations.value(name, nullptr); }
  QStringList configurations() const { return m_configurations.keys(); }
  QList<QDStConfiguration*> configurationList() const { return m_configurations.values(); }
  // The current configuration, else the first one (with a trace), else null.
  QDStConfiguration* currentConfiguration() const;
  QString currentConfigurationName() const { return m_currentConfigurationName; }
  // The parent node's configuration of the same name, for one of this node's own.
  virtual QDStConfiguration* inheritConfiguration(const QDStConfiguration* configuration) const;
  // The current configuration's "executionFlag"; 0 without one.
  virtual int executionFlag() const;
  // The target package name of the current configuration; null without one.
  QString getcurrentTDP() const;
  // The names of every installed target package.
  static QStringList getTDPnames();
  // Copies the installed target package of that name into `package`; false when none has it.
  static bool getTDP(const QString& name, QDStTargetPackage& package);
  // Gives the current configuration the package's settings.
  void setTDP(const QDStTargetPackage& package);
  QDStConfiguration* addConfiguration(const QString& name);
  virtual QDStConfiguration* dupConfiguration(const QString& from, const QString& to);
  void removeConfiguration(const QString& name);
  void removeAllConfigurations();
  // Takes the parent node's configuration names and current name (recursively).
  void connectConfigurations();

  // --- output files ---
  // The table key of a kind in the current configuration.
  QString outFileNameKey(const QString& kind) const;
  void addOutFileName(const QString& kind, const QString& file);
  void addOutFileName(const QString& kind, const QStringList& files);
  void clearOutFileNames() { m_outFileNameTable.clear(); }
  // Appends the files of the kind of this node and its descendants that provide reports.
  virtual void outFileNames(const QString& kind, QStringList& files);
  // The first file of the kind here or below; null when none.
  virtual QString outFileName(const QString& kind);
  virtual bool outFileNameContains(const QString& kind);
  // Appends the node's own files of every other kind, as stored.
  virtual void outFileNamesOutOf(const QString& kind, QStringList& files);
  // Appends every file (but "DUM") of this node and its descendants.
  virtual void listOutFileNames(QStringList& files);
  // The files a viewer of the feature would show for this node.
  virtual void outFileNameForViewer(const QString& feature, QStringList& files, QUnknownInterface** viewer);
  // Whether every report data file (".rod") of the node and its descendants
  // says its tests passed: no incorrect test, no stopped run. Each file that
  // does not is named in `failures`, with the reason.
  bool testsPassed(QStringList* failures = nullptr) const;
  virtual const QMap<QString, QStringList>& outFileNameMap() const { return m_outFileNameTable; }
  // Deletes the files of the current configuration from disk (only regular
  // files inside the node's intermediate and output directories) and forgets them all.
  virtual void deleteOutFileNames();
  // Registers the files named in the studio log and deletes the log.
  virtual void readLogFile();
  virtual QString logFilename() const;
  virtual QString tdfFile() const;
  virtual QString tioFile() const;
  virtual QString tmfFile() const;
  virtual QString tzfFile() const;
  // Viewer features never opened for this node.
  virtual QStringList disableViewerList() const { return QStringList(); }

  // The validator of node names (no "." or ","), installed by the widget library.
  static void setNameValidator(const QValidator* validator);

  // --- XML and properties ---
  void write(QTextStream& stream, int indent) override;
  QDPropertyGroup* propertyGroup() override;

  // --- editing ---
  // Adds the files under `parent` after `after`; the file items made.
  QList<QDStData*> addFiles(const QStringList& files, QDStNode* parent, QDStNode* after);

signals:
  void stateChanged(QDStNode::State state);
  void editSettings();
  void configurationAdded(const QString& name);
  void configurationWillBeRemoved(const QString& name);
  void configurationRemoved(const QString& name);
  void configurationChanged(const QString& name);
  void buildExecuteInvoked();
  void buildExecuteStarted();
  void buildExecuteFinished();
  void nodeCleaned();

public slots:
  virtual void setCurrentConfiguration(const QString& name);
  void changeCurrentConfiguration(const QString& name);
  virtual void build();
  virtual void rebuild();
  virtual void execute();
  virtual void debug();
  virtual void clean();
  virtual void settings() { emit editSettings(); }
  virtual void settingsCommited();
  void propertyModified(QDProperty* property) override;
  void del() override;
  virtual void addNewFile();
  virtual void addFiles();
  virtual void appendFiles();
  void addUserNode();
  void appendUserNode();
  void moveUp();
  void moveDown();

public:
  // One build step of the node and its children (a parent calls it).
  virtual void buildNode();
  // One execution step of the node and its children.
  virtual void executeNode();

protected:
  void init(const QDomElement& element, int version);
  void init(QDRes* group);
  virtual void buildFirstChild();
  virtual void buildCurrentChild();
  // Whether a child's end stops this node's build (failed or stopped here).
  virtual bool abortBuildOnChildError(QDStNode* child);
  virtual void executeFirstChild();
  virtual void executeCurrentChild();
  virtual QList<QDStNode*> childrenToBuild() { return children(); }
  // The node's own build step: its build script with the build stages only.
  virtual void buildAfterChildren();
  virtual QList<QDStNode*> childrenToExecute() { return children(); }
  // The node's own execution step; the base has none.
  virtual void executeAfterChildren();
  virtual void buildStartEvent();
  virtual void buildFinishEvent();
  virtual void buildChildStartEvent(QDStNode* child);
  virtual void buildChildFinishEvent(QDStNode* child);
  virtual void executeStartEvent();
  virtual void executeFinishEvent();
  virtual void executeChildStartEvent(QDStNode* child);
  virtual void executeChildFinishEvent(QDStNode* child);
  virtual void cleanStartEvent();
  virtual void cleanFinishEvent();
  // Ends this node's chain: the child list goes, buildExecuteFinished() is emitted.
  void abortBuildExecute();
  // The file-dialog filters of the add commands.
  virtual QStringList fileFilters();
  // The file item and reference node of a file key; null without a project.
  virtual QDStNode* createNodeFileRefByKey(const QString& key, QDStNode* parent, QDStNode* after);
  // The reference node of a file item, of the kind its file type asks for, under parent after `after`.
  virtual QDStNode* createNodeFileRefForFile(QDStData* file, QDStNode* parent, QDStNode* after);
  // Runs `script` with the node's environment for this step (then the
  // lines of `extra`), with the configuration's execution flags masked by
  // `keep` while it is written. False, and the run failed, when the
  // environment file could not be made.
  bool runStepScript(const QString& script, int keep, const char* terminatedSlot, const QString& extra = QString());
  // Runs a preparation script of the port before the children are built;
  // when it succeeds every node below must be rebuilt and the children's
  // build begins, else the chain ends.
  void buildAfterPreparation(const QString& script, const QString& extra);
  // The directory a step's files are written in (the node's directory).
  QString stepDirectory() const { return directory(); }

  QDStAttribute<int> m_state;
  QDStAttribute<bool> m_background;

private slots:
  void buildScriptTerminated();
  void preparationTerminated();
  void executeNextChild();
  void buildNextChild();
  void done();

private:
  // The start of execute() and debug(): the run is announced, and a node
  // that must be rebuilt is rebuilt (in batch mode when `batchRebuilds`, else
  // when the user says so). False when the run goes no further here.
  bool startExecution(bool batchRebuilds);
  // Advances the child list to the next child to build (or execute); null at the end.
  QDStNode* nextChildToBuild();
  QDStNode* nextChildToExecute();
  void startOwnBuild();
  void startOwnExecution();
  // The result of the children's executions folded into this node's.
  void foldChildResult(QDStNode* child);
  // Runs `step` with the configuration's "executionFlag" set to `flags`,
  // then gives the configuration its own value back (or none).
  template <typename Step>
  void withExecutionFlag(int flags, Step step);
  QString resultFile(const char* key, const char* extension, const char* fallback, bool anyAncestor) const;

  QMap<QString, QDStConfiguration*> m_configurations;
  bool m_forceRebuild = false;
  // The child list of the walk in progress, and the child in progress.
  std::unique_ptr<QList<QPointer<QDStNode>>> m_buildExecuteList;
  int m_current = -1;
  QMap<QString, QStringList> m_outFileNameTable;
  QString m_perlScriptBeforeChildren;
  QString m_perlScriptAfterChildren;
  QString m_currentConfigurationName;

  static bool doneConnected;
};
