// The component behind every studio plug-in object: its reference count,
// the interfaces it answers, the windows it tracks; and the plug-in base
// classes whose components need no widgets (activities, importers,
// exporters, the project plug-in, test-node plug-ins).
#pragma once

#include "plugins/qdstplugininterfaces.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QObject>
#include <QObjectCleanupHandler>
#include <QPair>
#include <QVariant>

#include <memory>

class QDStConfiguration;
class QDStPluginBase;
class QDStTargetPackage;
class QDPropertyMapGroup;

// The interface id Qt's plug-in loader knows studio plug-in classes by.
#define QDStPluginBase_iid "org.kolvane.studio.plugin/1.0"

// One plug-in object with the interfaces it answers. Born with no
// reference; releasing the last one deletes the plug-in object, then every
// window still tracked. Never copied.
class QDStPluginComponent {
public:
  explicit QDStPluginComponent(QDStPluginBase* plugin);
  QDStPluginComponent(const QDStPluginComponent&) = delete;
  QDStPluginComponent& operator=(const QDStPluginComponent&) = delete;
  ~QDStPluginComponent();

  // Sets *result to the interface of that identifier (referenced) and
  // returns 0, or leaves it null and returns QDStNoInterface.
  long queryInterface(const QUuid& id, QUnknownInterface** result);
  // The count before it is raised.
  unsigned long addRef() { return m_refs++; }
  // The new count; at 0 the component deletes itself.
  unsigned long release();
  unsigned long references() const { return m_refs; }

  // Answers the identifiers with the interface (taken over); the first
  // interface added is the primary one, which also answers `unknown`.
  void addInterface(const QList<QUuid>& ids, QUnknownInterface* iface);
  // Deletes the window with the component unless it is deleted before.
  void track(QObject* window) { m_windows.add(window); }
  // Deletes the windows still tracked.
  void deleteWindows() { m_windows.clear(); }
  bool hasWindows() const { return !m_windows.isEmpty(); }
  QDStPluginBase* plugin() const { return m_plugin; }
  // The component behind an interface it gave, or null.
  static QDStPluginComponent* of(QUnknownInterface* iface);

private:
  QDStPluginBase* m_plugin;
  unsigned long m_refs = 0;
  QList<QPair<QUuid, QUnknownInterface*>> m_interfaces;
  QList<std::shared_ptr<QUnknownInterface>> m_owned;
  QObjectCleanupHandler m_windows;
};

// The common part of every interface a component gives: references and
// further queries go to the component.
class QDStSubInterfaceBase {
public:
  explicit QDStSubInterfaceBase(QDStPluginComponent* component) : m_component(component) {}
  virtual ~QDStSubInterfaceBase() = default;
  QDStPluginComponent* component() const { return m_component; }

protected:
  QDStPluginComponent* m_component;
};

// An interface of a component: derive from it and forward the interface's
// operations to the plug-in object.
template <class Interface>
class QDStSubInterface : public Interface, public QDStSubInterfaceBase {
public:
  explicit QDStSubInterface(QDStPluginComponent* component) : QDStSubInterfaceBase(component) {}
  long queryInterface(const QUuid& id, QUnknownInterface** result) override {
    return m_component->queryInterface(id, result);
  }
  unsigned long addRef() override { return m_component->addRef(); }
  unsigned long release() override { return m_component->release(); }
};

// The root of every plug-in class. A plug-in library holds one class
// derived from one of the bases below, with Q_OBJECT, a Q_INVOKABLE
// constructor without arguments and
//   Q_PLUGIN_METADATA(IID QDStPluginBase_iid FILE "<name>.json")
// whose file lists its "features" and the "interfaces" it answers.
class QDStPluginBase : public QObject {
  Q_OBJECT
public:
  explicit QDStPluginBase(QObject* parent = nullptr);
  QDStPluginBase(const QDStPluginBase&) = delete;
  QDStPluginBase& operator=(const QDStPluginBase&) = delete;

  // The plug-in object itself.
  QObject* qObject() { return this; }
  // A new plug-in object of this class inside a new component: the
  // component's unknown interface with one reference; null when the class
  // has no invokable constructor.
  QUnknownInterface* instantiate() const;
  // The unknown interface of a new component around `plugin` (taken over), with one reference.
  static QUnknownInterface* iface(QDStPluginBase* plugin);
  // The plug-in object behind an interface of a component, or null.
  static QDStPluginBase* pluginOf(QUnknownInterface* iface);

  // Adds the interfaces the component answers; a plug-in that answers more
  // (the environment interface) calls its base, then adds them.
  virtual void addInterfaces(QDStPluginComponent& component) = 0;
};

// The name, description, author and version of viewers, editors and the project plug-in.
class QDStComponentOps {
public:
  virtual ~QDStComponentOps() = default;
  virtual QString name() const { return QString(); }
  virtual QString description() const { return QString(); }
  virtual QString author() const { return QString(); }
  virtual QString version() const { return QString(); }
};

// The studio plug-in operations of viewers, editors and the project plug-in.
class QDStStudioOps : public QDStComponentOps {
public:
  virtual void initialize(QUnknownInterface* studio, QDRes* settings) = 0;
  virtual void connectAccepted(QObject* sender, const char* signal) = 0;
  virtual void connectRejected(QObject* sender, const char* signal) = 0;
  virtual PreferenceItem* preferenceSettings() { return nullptr; }
};

// What every plug-in but the editor says of its library.
class QDStInformationOps {
public:
  virtual ~QDStInformationOps() = default;
  virtual QString pluginName() = 0;
  virtual QString pluginIcon() = 0;
  virtual QString pluginDescription() = 0;
  virtual QString pluginCompanyName() = 0;
  virtual QString pluginCompanyIcon() = 0;
  virtual QString pluginCompanyDescription() = 0;
  virtual QString pluginCopyRight() = 0;
  virtual QString pluginVersion() = 0;
  virtual QDate pluginCreation() = 0;
};

// Interfaces shared by several bases, added to a component.
namespace QDStPluginParts {
void addComponentInformation(QDStPluginComponent& c, QDStComponentOps* ops, const QList<QUuid>& ids);
void addStudioPlugin(QDStPluginComponent& c, QDStStudioOps* ops, bool secondId);
void addInformation(QDStPluginComponent& c, QDStInformationOps* ops);
// The library interface; `editorRules`: unloadable once no window it created lives.
void addLibrary(QDStPluginComponent& c, bool editorRules);
}  // namespace QDStPluginParts

// Activities, importers and exporters: a list of features, each described and run.
class QDStFeaturePlugin : public QDStPluginBase, public QDStInformationOps {
  Q_OBJECT
public:
  using QDStPluginBase::QDStPluginBase;
  virtual QStringList featureList() const = 0;
  virtual QString title(const QString&) const { return QString(); }
  virtual QString logo(const QString& feature) const = 0;
  virtual QString description(const QString&) const { return QString(); }
  void addInterfaces(QDStPluginComponent& component) override;
  // Runs the feature; the bases below name it as the studio knows it.
  virtual void runFeature(const QString& feature, QUnknownInterface* studio, QWidget* parent) = 0;

protected:
  // The identifier of the plug-in kind.
  virtual QUuid kindId() const = 0;
};

// A start-page activity.
class QDStActivityPlugin : public QDStFeaturePlugin {
  Q_OBJECT
public:
  using QDStFeaturePlugin::QDStFeaturePlugin;
  virtual void start(const QString& feature, QUnknownInterface* studio, QWidget* parent) = 0;
  void runFeature(const QString& f, QUnknownInterface* s, QWidget* p) override { start(f, s, p); }

protected:
  QUuid kindId() const override { return QDStInterfaceId::activity; }
};

// An importer.
class QDStImportPlugin : public QDStFeaturePlugin {
  Q_OBJECT
public:
  using QDStFeaturePlugin::QDStFeaturePlugin;
  virtual void import(const QString& feature, QUnknownInterface* studio, QWidget* parent) = 0;
  void runFeature(const QString& f, QUnknownInterface* s, QWidget* p) override { import(f, s, p); }

protected:
  QUuid kindId() const override { return QDStInterfaceId::import; }
};

// An exporter.
class QDStExportPlugin : public QDStFeaturePlugin {
  Q_OBJECT
public:
  using QDStFeaturePlugin::QDStFeaturePlugin;
  virtual void doExport(const QString& feature, QUnknownInterface* studio, QWidget* parent) = 0;
  void runFeature(const QString& f, QUnknownInterface* s, QWidget* p) override { doExport(f, s, p); }

protected:
  QUuid kindId() const override { return QDStInterfaceId::exporter; }
};

// The plug-in that owns the open project.
class QDStProjectPlugin : public QDStPluginBase, public QDStStudioOps, public QDStInformationOps {
  Q_OBJECT
public:
  using QDStPluginBase::QDStPluginBase;
  virtual QStringList accept() = 0;
  virtual QStringList filters() = 0;
  virtual QString projectName() const { return QString(); }
  virtual QDStudioWidget* create(const QStringList& files, QWidget* parent, const char* name) = 0;
  virtual QDStudioWidget* createnew(QWidget* parent, const char* name) = 0;
  virtual void setBatchMode(bool on) = 0;
  virtual void close() = 0;
  virtual bool isOpen() const = 0;
  virtual void build(const QString& node, QObject* receiver, const char* member) = 0;
  virtual void rebuild(const QString& node, QObject* receiver, const char* member) = 0;
  virtual void execute(const QString& node, QObject* receiver, const char* member) = 0;
  virtual void clean(const QString& node, QObject* receiver, const char* member) = 0;
  virtual void exportHTML(const QString& file, const QString& title) = 0;
  virtual void setCurrentConfiguration(const QString& name) = 0;
  virtual QString currentConfiguration() = 0;
  virtual QString directory() const = 0;
  virtual QString absFilePath() const = 0;
  virtual void save() = 0;
  virtual void saveAs() = 0;
  virtual bool modified() const = 0;
  virtual QDStudioWidget* projectWindow() = 0;
  virtual void getSelectedNode(QTextStream& stream) = 0;
  virtual PDataInterface* projectObject() = 0;
  virtual PDataInterface* focusObject() = 0;
  virtual void addNewProject() = 0;
  virtual void addExistingProject() = 0;
  virtual void importProject() = 0;
  virtual bool isRunning() const = 0;
  virtual QStringList tdpDirList() const = 0;
  virtual void addFiles(const QStringList& files, PDataInterface* where) = 0;
  void addInterfaces(QDStPluginComponent& component) override;

signals:
  // A build, execution or clean asked with a receiver is over (a ProjectInterface::ExecutionState).
  void executionTerminated(int state);
};

// A plug-in that adds node kinds ("node:"), tag kinds ("tag:") and
// configuration extensions ("conf:") to the project model.
class QDStTestNodePluginBase : public QDStPluginBase, public QDStInformationOps {
  Q_OBJECT
public:
  using QDStPluginBase::QDStPluginBase;
  // Called once per node feature when the node plug-in centre is built.
  virtual void startUp() = 0;
  virtual QStringList nodeFeatures() const = 0;
  virtual QStringList tagFeatures() const = 0;
  virtual QStringList confFeatures() const = 0;
  // The menu text of a node kind.
  virtual QString nodeTitle(const QString& feature) = 0;
  // An item of a node kind read from an element.
  virtual QDStData* loadNode(const QString& feature, const QDomElement& element, int version, QDStData* parent,
                             QDStData* after) = 0;
  // A new node of the kind named `name`, after `reference` under `parent`.
  virtual QDStData* newNode(const QString& feature, const QString& name, QDStData* parent, QDStData* reference) = 0;
  // A tag found by the file analysis.
  virtual QDStData* newTag(const QString& kind, QMap<QString, QVariant>& attributes, int version, QDStData* parent,
                           QDStData* last) = 0;
  // A tag of the kind read from an element.
  virtual QDStData* loadTag(const QString& feature, const QDomElement& element, int version, QDStData* parent,
                            QDStData* after) = 0;
  // The configuration extension's settings group and the steps of a configuration's life.
  virtual QDPropertyMapGroup* settingsGroup(const QString& feature) = 0;
  virtual void readExtensionBlock(const QString& feature, QDStConfiguration* conf, const QDomElement& element,
                                  int version) = 0;
  virtual void initFromTargetPackage(const QString& feature, QDStConfiguration* conf,
                                     const QDStTargetPackage* package) = 0;
  virtual void initDefaults(const QString& feature, QDStConfiguration* conf) = 0;
  virtual void resetFromTargetPackage(const QString& feature, QDStConfiguration* conf,
                                      const QDStTargetPackage* package) = 0;
  // node:..., then tag:..., then conf:... features, each in its list's order.
  QStringList featureList() const;
  void addInterfaces(QDStPluginComponent& component) override;
};
