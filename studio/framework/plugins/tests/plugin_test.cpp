// The plug-in layer over the two sample libraries: found by their
// metadata, asked by feature and interface identifier, reference-counted,
// released with the windows they made; and the node plug-in centre filled
// from them.
#include "plugins/qdstplugincomponent.h"
#include "plugins/qdstpluginmanager.h"
#include "plugins/qdstwindowplugins.h"
#include "project/qdstdata.h"
#include "project/qdstudiowindow.h"

#include <QCoreApplication>
#include <QPointer>

#include <gtest/gtest.h>

#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << '[' << l.join(u'|').toStdString() << ']'; }

namespace {

const QString kDir = QStringLiteral(SAMPLE_PLUGIN_DIR);

// The unknown interface of a fresh component of the feature's plug-in class (one reference).
QUnknownInterface* freshComponent(QDStPluginManager& manager, const QString& feature) {
  QUnknownInterface* iface = nullptr;
  manager.queryInterface(feature, &iface);
  if (!iface) return nullptr;
  QUnknownInterface* fresh = QDStPluginBase::pluginOf(iface)->instantiate();
  iface->release();
  return fresh;
}

// An activity that describes nothing but its logo.
class Activity : public QDStActivityPlugin {
public:
  QStringList featureList() const override { return {QStringLiteral("Tour")}; }
  QString logo(const QString&) const override { return QStringLiteral("tour.png"); }
  void start(const QString& feature, QUnknownInterface*, QWidget*) override { started.append(feature); }
  QString pluginName() override { return QStringLiteral("Tour"); }
  QString pluginIcon() override { return {}; }
  QString pluginDescription() override { return {}; }
  QString pluginCompanyName() override { return {}; }
  QString pluginCompanyIcon() override { return {}; }
  QString pluginCompanyDescription() override { return {}; }
  QString pluginCopyRight() override { return {}; }
  QString pluginVersion() override { return {}; }
  QDate pluginCreation() override { return {}; }
  QStringList started;
};

}  // namespace

TEST(PluginManager, FindsTheLibrariesThatAnswerAnInterfaceAndListsTheirFeatures) {
  QDStPluginManager viewers(QDStInterfaceId::viewer, {kDir});
  EXPECT_EQ(viewers.featureList(), QStringList{QStringLiteral("Sample")});
  EXPECT_TRUE(viewers.library(QStringLiteral("Sample")).contains(QStringLiteral("sampleviewer")));
  QDStPluginManager nodes(QDStInterfaceId::node, {kDir});
  EXPECT_EQ(nodes.featureList(), (QStringList{"node:A", "node:B", "conf:C"}));
  QDStPluginManager editors(QDStInterfaceId::editor, {kDir});
  EXPECT_TRUE(editors.featureList().isEmpty());
  QDStPluginManager nowhere(QDStInterfaceId::viewer, {kDir + QStringLiteral("/missing")});
  EXPECT_TRUE(nowhere.featureList().isEmpty());
}

TEST(PluginManager, GivesTheInterfaceOfAFeatureByIdentifier) {
  QDStPluginManager viewers(QDStInterfaceId::viewer, {kDir});
  QUnknownInterface* iface = nullptr;
  EXPECT_EQ(viewers.queryInterface(QStringLiteral("Other"), &iface), 0);
  EXPECT_EQ(iface, nullptr);
  ASSERT_EQ(viewers.queryInterface(QStringLiteral("Sample"), &iface), 0);
  auto* viewer = dynamic_cast<QDStViewerPlugin*>(iface);
  ASSERT_NE(viewer, nullptr);
  EXPECT_EQ(viewer->accept(), QStringList{QStringLiteral("*.smp;*.smq")});

  // Both identifiers of the studio plug-in interface give one sub-interface.
  QUnknownInterface* studio1 = nullptr;
  QUnknownInterface* studio2 = nullptr;
  EXPECT_EQ(iface->queryInterface(QDStInterfaceId::studioPlugin, &studio1), 0);
  EXPECT_EQ(iface->queryInterface(QDStInterfaceId::studioPlugin2, &studio2), 0);
  EXPECT_NE(studio1, nullptr);
  EXPECT_EQ(studio1, studio2);
  QUnknownInterface* info = nullptr;
  ASSERT_EQ(iface->queryInterface(QDStInterfaceId::pluginInformation, &info), 0);
  EXPECT_EQ(dynamic_cast<QDStPluginInformationInterface*>(info)->pluginName(), QStringLiteral("Sample"));
  QUnknownInterface* component = nullptr;
  ASSERT_EQ(iface->queryInterface(QDStInterfaceId::unknown, &component), 0);
  EXPECT_EQ(dynamic_cast<QComponentInformationInterface*>(component)->name(), QStringLiteral("Sample viewer"));

  // A viewer is no editor.
  QUnknownInterface* none = studio1;
  EXPECT_EQ(iface->queryInterface(QDStInterfaceId::editor, &none), QDStNoInterface);
  EXPECT_EQ(none, nullptr);
  for (QUnknownInterface* i : {studio1, studio2, info, component, iface}) i->release();
}

TEST(PluginComponent, CountsReferencesAndDeletesThePluginWithTheLastOne) {
  QDStPluginManager viewers(QDStInterfaceId::viewer, {kDir});
  QUnknownInterface* unknown = freshComponent(viewers, QStringLiteral("Sample"));
  ASSERT_NE(unknown, nullptr);
  QDStPluginComponent* component = QDStPluginComponent::of(unknown);
  EXPECT_EQ(component->references(), 1u);
  QPointer<QObject> plugin = QDStPluginBase::pluginOf(unknown);
  EXPECT_EQ(unknown->addRef(), 1u);
  EXPECT_EQ(unknown->addRef(), 2u);
  EXPECT_EQ(unknown->release(), 2u);
  EXPECT_EQ(unknown->release(), 1u);
  EXPECT_FALSE(plugin.isNull());
  EXPECT_EQ(unknown->release(), 0u);
  EXPECT_TRUE(plugin.isNull());
}

TEST(PluginComponent, EachInstantiationMakesItsOwnPluginObject) {
  QDStPluginManager viewers(QDStInterfaceId::viewer, {kDir});
  QUnknownInterface* first = freshComponent(viewers, QStringLiteral("Sample"));
  QUnknownInterface* second = freshComponent(viewers, QStringLiteral("Sample"));
  ASSERT_TRUE(first && second);
  EXPECT_NE(QDStPluginBase::pluginOf(first), QDStPluginBase::pluginOf(second));
  first->release();
  second->release();
}

TEST(PluginComponent, WindowsMadeThroughTheViewerInterfaceDieWithTheComponent) {
  QDStPluginManager viewers(QDStInterfaceId::viewer, {kDir});
  QUnknownInterface* unknown = freshComponent(viewers, QStringLiteral("Sample"));
  QUnknownInterface* iface = nullptr;
  ASSERT_EQ(unknown->queryInterface(QDStInterfaceId::viewer, &iface), 0);
  auto* viewer = dynamic_cast<QDStViewerPlugin*>(iface);
  QStringList files{QStringLiteral("a.smp")};
  QPointer<QDStViewerWindow> kept = viewer->create(files, nullptr, "kept");
  QPointer<QDStViewerWindow> closed = viewer->create(files, nullptr, "closed");
  ASSERT_TRUE(kept && closed);
  EXPECT_EQ(kept->files(), files);
  delete closed.data();  // a window closed by the user leaves the component by itself

  QUnknownInterface* library = nullptr;
  ASSERT_EQ(unknown->queryInterface(QDStInterfaceId::library, &library), 0);
  auto* lib = dynamic_cast<QLibraryInterface*>(library);
  EXPECT_TRUE(lib->init());
  EXPECT_FALSE(lib->canUnload());
  QPointer<QDStViewerWindow> cleaned = viewer->create(files, nullptr, "cleaned");
  lib->cleanup();
  EXPECT_TRUE(cleaned.isNull());
  QPointer<QDStViewerWindow> last = viewer->create(files, nullptr, "last");
  library->release();
  iface->release();
  EXPECT_FALSE(last.isNull());
  unknown->release();
  EXPECT_TRUE(last.isNull());
  EXPECT_TRUE(kept.isNull());
}

TEST(PluginComponent, ActivityDescriptionsDefaultToNullAndRunTheFeature) {
  auto* activity = new Activity;
  QUnknownInterface* unknown = QDStPluginBase::iface(activity);
  auto* run = dynamic_cast<QDStFeatureRunInterface*>(unknown);
  ASSERT_NE(run, nullptr);
  EXPECT_EQ(run->featureList(), QStringList{QStringLiteral("Tour")});
  EXPECT_TRUE(run->title(QStringLiteral("Tour")).isNull());
  EXPECT_TRUE(run->description(QStringLiteral("Tour")).isNull());
  EXPECT_EQ(run->logo(QStringLiteral("Tour")), QStringLiteral("tour.png"));
  run->run(QStringLiteral("Tour"), nullptr, nullptr);
  EXPECT_EQ(activity->started, QStringList{QStringLiteral("Tour")});
  QUnknownInterface* same = nullptr;
  EXPECT_EQ(unknown->queryInterface(QDStInterfaceId::activity, &same), 0);
  EXPECT_EQ(same, unknown);
  same->release();
  QUnknownInterface* none = nullptr;
  EXPECT_EQ(unknown->queryInterface(QDStInterfaceId::studioPlugin, &none), QDStNoInterface);
  unknown->release();
}

TEST(NodePluginCenter, IsFilledFromTheLibrariesWithTheirPrefixesRemoved) {
  QDStNodePluginCenter center;
  QDStPluginManager::scanNodePlugins(&center, {kDir});
  EXPECT_EQ(center.featureList(QDStInterfaceId::node), (QStringList{"A", "B"}));
  EXPECT_TRUE(center.featureList(QDStInterfaceId::tag).isEmpty());
  EXPECT_EQ(center.featureList(QDStInterfaceId::configuration), QStringList{QStringLiteral("C")});
  EXPECT_EQ(center.featureList(QDStInterfaceId::environment), QStringList{QStringLiteral("C")});
  EXPECT_TRUE(center.featureList(QDStInterfaceId::viewer).isEmpty());

  QUnknownInterface* iface = nullptr;
  ASSERT_EQ(center.queryComponentInterface(QStringLiteral("A"), QDStInterfaceId::node, &iface), 0);
  auto* node = dynamic_cast<QDStTestNodeInterface*>(iface);
  ASSERT_NE(node, nullptr);
  // One start-up call per node feature.
  int startUps = 0;
  QMetaObject::invokeMethod(QDStPluginBase::pluginOf(iface), "startUps", Q_RETURN_ARG(int, startUps));
  EXPECT_EQ(startUps, 2);
  EXPECT_EQ(node->featureList(), (QStringList{"node:A", "node:B", "conf:C"}));
  EXPECT_EQ(node->displayName(QStringLiteral("B")), QStringLiteral("Sample B"));
  iface->release();

  // The configuration extension answers the environment interface of its own component.
  ASSERT_EQ(center.queryComponentInterface(QStringLiteral("C"), QDStInterfaceId::environment, &iface), 0);
  auto* environment = dynamic_cast<QDStEnvironmentPlugin*>(iface);
  ASSERT_NE(environment, nullptr);
  QString text;
  QTextStream stream(&text);
  environment->generateEnvironment(QStringLiteral("C"), nullptr, stream);
  stream.flush();
  EXPECT_EQ(text, QStringLiteral("$SAMPLE_C = 1;\n"));
  iface->release();
}

TEST(NodePluginCenter, ATestNodeBaseDoesNotAnswerTheEnvironmentInterface) {
  QDStPluginManager nodes(QDStInterfaceId::node, {kDir});
  QUnknownInterface* iface = nullptr;
  nodes.queryInterface(QStringLiteral("node:A"), &iface);
  ASSERT_NE(iface, nullptr);
  auto* plugin = static_cast<QDStTestNodePluginBase*>(QDStPluginBase::pluginOf(iface));
  // A component with only the base's interfaces, around the same plug-in object (not owned).
  auto* component = new QDStPluginComponent(nullptr);
  plugin->QDStTestNodePluginBase::addInterfaces(*component);
  QUnknownInterface* tag = nullptr;
  ASSERT_EQ(component->queryInterface(QDStInterfaceId::tag, &tag), 0);
  EXPECT_EQ(dynamic_cast<QDStTestNodeInterface*>(tag)->featureList(), (QStringList{"node:A", "node:B", "conf:C"}));
  QUnknownInterface* none = nullptr;
  EXPECT_EQ(component->queryInterface(QDStInterfaceId::environment, &none), QDStNoInterface);
  EXPECT_EQ(none, nullptr);
  tag->release();
  iface->release();
}

TEST(NodePluginCenter, TheModelsCentreScansTheApplicationsLibraryPathsOnFirstUse) {
  QCoreApplication::addLibraryPath(kDir);
  QDStNodePluginCenter* center = QDStNodePluginCenter::nodePluginCenter();
  EXPECT_EQ(center->featureList(QDStInterfaceId::node), (QStringList{"A", "B"}));
  QUnknownInterface* iface = nullptr;
  center->queryComponentInterface(QStringLiteral("B"), QDStInterfaceId::node, &iface);
  auto* node = dynamic_cast<QDStTestNodePlugin*>(iface);
  ASSERT_NE(node, nullptr);
  std::unique_ptr<QDStData> made(node->createNode(QStringLiteral("B"), QStringLiteral("made"), nullptr, nullptr));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->name(), QStringLiteral("made"));
  iface->release();
}
