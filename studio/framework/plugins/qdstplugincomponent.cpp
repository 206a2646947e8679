// Components of plug-in objects and the interfaces of the bases that need no widgets.
#include "plugins/qdstplugincomponent.h"

#include "projectfiles/qdstconfigurationplugin.h"

#include <QDomElement>
#include <QMetaObject>

QDStPluginComponent::QDStPluginComponent(QDStPluginBase* plugin) : m_plugin(plugin) {
  if (m_plugin) m_plugin->addInterfaces(*this);
}

QDStPluginComponent::~QDStPluginComponent() {
  // The plug-in object goes first, then the windows it still has open.
  delete m_plugin;
  m_plugin = nullptr;
  m_windows.clear();
}

long QDStPluginComponent::queryInterface(const QUuid& id, QUnknownInterface** result) {
  if (!result) return QDStNoInterface;
  *result = nullptr;
  if (m_interfaces.isEmpty()) return QDStNoInterface;
  QUnknownInterface* found = id == QDStInterfaceId::unknown ? m_interfaces.first().second : nullptr;
  for (const auto& entry : m_interfaces) {
    if (found) break;
    if (entry.first == id) found = entry.second;
  }
  if (!found) return QDStNoInterface;
  found->addRef();
  *result = found;
  return 0;
}

unsigned long QDStPluginComponent::release() {
  if (m_refs > 0) --m_refs;
  if (m_refs > 0) return m_refs;
  delete this;
  return 0;
}

void QDStPluginComponent::addInterface(const QList<QUuid>& ids, QUnknownInterface* iface) {
  if (!iface) return;
  m_owned.append(std::shared_ptr<QUnknownInterface>(iface));
  for (const QUuid& id : ids) m_interfaces.append({id, iface});
}

QDStPluginComponent* QDStPluginComponent::of(QUnknownInterface* iface) {
  auto* sub = dynamic_cast<QDStSubInterfaceBase*>(iface);
  return sub ? sub->component() : nullptr;
}

QDStPluginBase::QDStPluginBase(QObject* parent) : QObject(parent) {}

QUnknownInterface* QDStPluginBase::instantiate() const {
  QObject* made = metaObject()->newInstance();
  auto* plugin = qobject_cast<QDStPluginBase*>(made);
  if (!plugin) {
    delete made;
    return nullptr;
  }
  return iface(plugin);
}

QUnknownInterface* QDStPluginBase::iface(QDStPluginBase* plugin) {
  if (!plugin) return nullptr;
  auto* component = new QDStPluginComponent(plugin);
  QUnknownInterface* unknown = nullptr;
  if (component->queryInterface(QDStInterfaceId::unknown, &unknown) != 0) {
    delete component;
    return nullptr;
  }
  return unknown;
}

QDStPluginBase* QDStPluginBase::pluginOf(QUnknownInterface* iface) {
  QDStPluginComponent* component = QDStPluginComponent::of(iface);
  return component ? component->plugin() : nullptr;
}

namespace {

class ComponentInformation : public QDStSubInterface<QComponentInformationInterface> {
public:
  ComponentInformation(QDStPluginComponent* c, QDStComponentOps* ops) : QDStSubInterface(c), m_ops(ops) {}
  QString name() const override { return m_ops->name(); }
  QString description() const override { return m_ops->description(); }
  QString author() const override { return m_ops->author(); }
  QString version() const override { return m_ops->version(); }

private:
  QDStComponentOps* m_ops;
};

class StudioPlugin : public QDStSubInterface<QDStStudioPluginInterface> {
public:
  StudioPlugin(QDStPluginComponent* c, QDStStudioOps* ops) : QDStSubInterface(c), m_ops(ops) {}
  void initialize(QUnknownInterface* studio, QDRes* settings) override { m_ops->initialize(studio, settings); }
  void connectAccepted(QObject* sender, const char* signal) override { m_ops->connectAccepted(sender, signal); }
  void connectRejected(QObject* sender, const char* signal) override { m_ops->connectRejected(sender, signal); }
  PreferenceItem* preferenceSettings() override { return m_ops->preferenceSettings(); }

private:
  QDStStudioOps* m_ops;
};

class Information : public QDStSubInterface<QDStPluginInformationInterface> {
public:
  Information(QDStPluginComponent* c, QDStInformationOps* ops) : QDStSubInterface(c), m_ops(ops) {}
  QString pluginName() override { return m_ops->pluginName(); }
  QString pluginIcon() override { return m_ops->pluginIcon(); }
  QString pluginDescription() override { return m_ops->pluginDescription(); }
  QString pluginCompanyName() override { return m_ops->pluginCompanyName(); }
  QString pluginCompanyIcon() override { return m_ops->pluginCompanyIcon(); }
  QString pluginCompanyDescription() override { return m_ops->pluginCompanyDescription(); }
  QString pluginCopyRight() override { return m_ops->pluginCopyRight(); }
  QString pluginVersion() override { return m_ops->pluginVersion(); }
  QDate pluginCreation() override { return m_ops->pluginCreation(); }

private:
  QDStInformationOps* m_ops;
};

class Library : public QDStSubInterface<QLibraryInterface> {
public:
  Library(QDStPluginComponent* c, bool editorRules) : QDStSubInterface(c), m_editorRules(editorRules) {}
  bool init() override { return true; }
  void cleanup() override { m_component->deleteWindows(); }
  bool canUnload() const override { return m_editorRules && !m_component->hasWindows(); }

private:
  bool m_editorRules;
};

class FeatureRun : public QDStSubInterface<QDStFeatureRunInterface> {
public:
  FeatureRun(QDStPluginComponent* c, QDStFeaturePlugin* p) : QDStSubInterface(c), m_plugin(p) {}
  QStringList featureList() const override { return m_plugin->featureList(); }
  QString title(const QString& f) const override { return m_plugin->title(f); }
  QString logo(const QString& f) const override { return m_plugin->logo(f); }
  QString description(const QString& f) const override { return m_plugin->description(f); }
  void run(const QString& f, QUnknownInterface* studio, QWidget* parent) override;

private:
  QDStFeaturePlugin* m_plugin;
};

class Project : public QDStSubInterface<ProjectInterface> {
public:
  Project(QDStPluginComponent* c, QDStProjectPlugin* p) : QDStSubInterface(c), m_p(p) {}
  QStringList accept() override { return m_p->accept(); }
  QStringList filters() override { return m_p->filters(); }
  QString projectName() const override { return m_p->projectName(); }
  QDStudioWidget* create(const QStringList& f, QWidget* parent, const char* n) override {
    return m_p->create(f, parent, n);
  }
  QDStudioWidget* createnew(QWidget* parent, const char* n) override { return m_p->createnew(parent, n); }
  void setBatchMode(bool on) override { m_p->setBatchMode(on); }
  QDStudioWidget* projectWindow() override { return m_p->projectWindow(); }
  void close() override { m_p->close(); }
  bool isOpen() const override { return m_p->isOpen(); }
  void build(const QString& n, QObject* r, const char* m) override { m_p->build(n, r, m); }
  void rebuild(const QString& n, QObject* r, const char* m) override { m_p->rebuild(n, r, m); }
  void execute(const QString& n, QObject* r, const char* m) override { m_p->execute(n, r, m); }
  void clean(const QString& n, QObject* r, const char* m) override { m_p->clean(n, r, m); }
  void exportHTML(const QString& f, const QString& t) override { m_p->exportHTML(f, t); }
  void setCurrentConfiguration(const QString& n) override { m_p->setCurrentConfiguration(n); }
  QString currentConfiguration() override { return m_p->currentConfiguration(); }
  QString directory() const override { return m_p->directory(); }
  QString absFilePath() const override { return m_p->absFilePath(); }
  void save() override { m_p->save(); }
  void saveAs() override { m_p->saveAs(); }
  bool modified() const override { return m_p->modified(); }
  void getSelectedNode(QTextStream& s) override { m_p->getSelectedNode(s); }
  PDataInterface* projectObject() override { return m_p->projectObject(); }
  PDataInterface* focusObject() override { return m_p->focusObject(); }
  void addNewProject() override { m_p->addNewProject(); }
  void addExistingProject() override { m_p->addExistingProject(); }
  void importProject() override { m_p->importProject(); }
  bool isRunning() const override { return m_p->isRunning(); }
  QStringList tdpDirList() const override { return m_p->tdpDirList(); }
  void addFiles(const QStringList& f, PDataInterface* w) override { m_p->addFiles(f, w); }

private:
  QDStProjectPlugin* m_p;
};

// The test-node interface: items of the plug-in's node kinds.
class TestNode : public QDStSubInterface<QDStTestNodeInterface> {
public:
  TestNode(QDStPluginComponent* c, QDStTestNodePluginBase* p, bool tags) : QDStSubInterface(c), m_p(p), m_tags(tags) {}
  QList<QUuid> interfaceIds() const override {
    return {m_tags ? QDStInterfaceId::tag : QDStInterfaceId::node};
  }
  QStringList featureList() const override { return m_p->featureList(); }
  void startUp() override { m_p->startUp(); }
  QDStData* createItem(const QString& feature, const QDomElement& element, int version, QDStData* parent,
                       QDStData* after) override {
    if (!m_tags) return m_p->loadNode(feature, element, version, parent, after);
    // The file analysis asks for a new tag without an element.
    if (element.isNull()) {
      QMap<QString, QVariant> attributes;
      return m_p->newTag(feature, attributes, version, parent, after);
    }
    return m_p->loadTag(feature, element, version, parent, after);
  }
  QString displayName(const QString& feature) override { return m_p->nodeTitle(feature); }
  QDStData* createNode(const QString& feature, const QString& name, QDStData* parent, QDStData* after) override {
    return m_p->newNode(feature, name, parent, after);
  }

private:
  QDStTestNodePluginBase* m_p;
  bool m_tags;
};

class Configuration : public QDStSubInterface<QDStConfigurationPlugin> {
public:
  Configuration(QDStPluginComponent* c, QDStTestNodePluginBase* p) : QDStSubInterface(c), m_p(p) {}
  QDPropertyMapGroup* settingsGroup(const QString& f) override { return m_p->settingsGroup(f); }
  void readExtensionBlock(const QString& f, QDStConfiguration* c, const QDomElement& e, int v) override {
    m_p->readExtensionBlock(f, c, e, v);
  }
  void initFromTargetPackage(const QString& f, QDStConfiguration* c, const QDStTargetPackage* t) override {
    m_p->initFromTargetPackage(f, c, t);
  }
  void initDefaults(const QString& f, QDStConfiguration* c) override { m_p->initDefaults(f, c); }
  void resetFromTargetPackage(const QString& f, QDStConfiguration* c, const QDStTargetPackage* t) override {
    m_p->resetFromTargetPackage(f, c, t);
  }

private:
  QDStTestNodePluginBase* m_p;
};

}  // namespace

void FeatureRun::run(const QString& f, QUnknownInterface* studio, QWidget* parent) {
  m_plugin->runFeature(f, studio, parent);
}

namespace QDStPluginParts {

void addComponentInformation(QDStPluginComponent& c, QDStComponentOps* ops, const QList<QUuid>& ids) {
  c.addInterface(ids, new ComponentInformation(&c, ops));
}

void addStudioPlugin(QDStPluginComponent& c, QDStStudioOps* ops, bool secondId) {
  QList<QUuid> ids{QDStInterfaceId::studioPlugin};
  if (secondId) ids.append(QDStInterfaceId::studioPlugin2);
  c.addInterface(ids, new StudioPlugin(&c, ops));
}

void addInformation(QDStPluginComponent& c, QDStInformationOps* ops) {
  c.addInterface({QDStInterfaceId::pluginInformation}, new Information(&c, ops));
}

void addLibrary(QDStPluginComponent& c, bool editorRules) {
  c.addInterface({QDStInterfaceId::library}, new Library(&c, editorRules));
}

}  // namespace QDStPluginParts

void QDStFeaturePlugin::addInterfaces(QDStPluginComponent& component) {
  component.addInterface({QDStInterfaceId::featureList, kindId()}, new FeatureRun(&component, this));
  QDStPluginParts::addInformation(component, this);
  QDStPluginParts::addLibrary(component, false);
}

void QDStProjectPlugin::addInterfaces(QDStPluginComponent& component) {
  QDStPluginParts::addComponentInformation(component, this, {QDStInterfaceId::componentInformation});
  component.addInterface({QDStInterfaceId::project}, new Project(&component, this));
  QDStPluginParts::addStudioPlugin(component, this, true);
  QDStPluginParts::addInformation(component, this);
  QDStPluginParts::addLibrary(component, false);
}

QStringList QDStTestNodePluginBase::featureList() const {
  QStringList list;
  for (const QString& f : nodeFeatures()) list.append(QStringLiteral("node:") + f);
  for (const QString& f : tagFeatures()) list.append(QStringLiteral("tag:") + f);
  for (const QString& f : confFeatures()) list.append(QStringLiteral("conf:") + f);
  return list;
}

void QDStTestNodePluginBase::addInterfaces(QDStPluginComponent& component) {
  component.addInterface({QDStInterfaceId::featureList, QDStInterfaceId::node}, new TestNode(&component, this, false));
  component.addInterface({QDStInterfaceId::tag}, new TestNode(&component, this, true));
  component.addInterface({QDStInterfaceId::configuration}, new Configuration(&component, this));
  QDStPluginParts::addInformation(component, this);
  QDStPluginParts::addLibrary(component, false);
}
