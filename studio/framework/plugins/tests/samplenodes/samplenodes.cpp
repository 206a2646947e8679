// A test-node plug-in: two node kinds (A, B, plain groups), one
// configuration extension (C) that also writes a line of the Perl
// environment, answering the environment interface in its own component.
#include "plugins/qdstplugincomponent.h"

#include "project/qdstnodegroup.h"

#include <QTextStream>

class SampleNodesPlugin : public QDStTestNodePluginBase {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID QDStPluginBase_iid FILE "samplenodes.json")
public:
  Q_INVOKABLE SampleNodesPlugin() = default;
  // Start-up calls, counted across every object of the class.
  Q_INVOKABLE int startUps() const { return s_startUps; }
  void startUp() override { ++s_startUps; }
  QStringList nodeFeatures() const override { return {QStringLiteral("A"), QStringLiteral("B")}; }
  QStringList tagFeatures() const override { return {}; }
  QStringList confFeatures() const override { return {QStringLiteral("C")}; }
  QString nodeTitle(const QString& feature) override { return QStringLiteral("Sample ") + feature; }
  QDStData* loadNode(const QString&, const QDomElement& element, int version, QDStData* parent,
                     QDStData* after) override {
    return new QDStNodeGroup(element, version, parent, after);
  }
  QDStData* newNode(const QString&, const QString& name, QDStData* parent, QDStData* reference) override {
    return new QDStNodeGroup(name, parent, reference);
  }
  QDStData* newTag(const QString&, QMap<QString, QVariant>&, int, QDStData*, QDStData*) override { return nullptr; }
  QDStData* loadTag(const QString&, const QDomElement&, int, QDStData*, QDStData*) override { return nullptr; }
  QDPropertyMapGroup* settingsGroup(const QString&) override { return nullptr; }
  void readExtensionBlock(const QString&, QDStConfiguration*, const QDomElement&, int) override {}
  void initFromTargetPackage(const QString&, QDStConfiguration*, const QDStTargetPackage*) override {}
  void initDefaults(const QString&, QDStConfiguration*) override {}
  void resetFromTargetPackage(const QString&, QDStConfiguration*, const QDStTargetPackage*) override {}
  QString pluginName() override { return QStringLiteral("Sample nodes"); }
  QString pluginIcon() override { return QString(); }
  QString pluginDescription() override { return QString(); }
  QString pluginCompanyName() override { return QString(); }
  QString pluginCompanyIcon() override { return QString(); }
  QString pluginCompanyDescription() override { return QString(); }
  QString pluginCopyRight() override { return QString(); }
  QString pluginVersion() override { return QStringLiteral("1.0"); }
  QDate pluginCreation() override { return QDate(2026, 1, 1); }

  void addInterfaces(QDStPluginComponent& component) override {
    QDStTestNodePluginBase::addInterfaces(component);
    component.addInterface({QDStInterfaceId::environment}, new Environment(&component));
  }

private:
  class Environment : public QDStSubInterface<QDStEnvironmentPlugin> {
  public:
    using QDStSubInterface::QDStSubInterface;
    void generateEnvironment(const QString& feature, QDStData*, QTextStream& stream) override {
      stream << "$SAMPLE_" << feature << " = 1;\n";
    }
  };
  static inline int s_startUps = 0;
};

#include "samplenodes.moc"
