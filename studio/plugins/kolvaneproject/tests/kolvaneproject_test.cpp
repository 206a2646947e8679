// The project plug-in in process, offscreen, over the staged installation:
// found by the plug-in loader, its batch requests without scripts, the
// result list, and the HTML export handed to an export plug-in or to the
// viewers.
#include "kolvaneproject.h"
#include "projectfiles/tests/headless_studio.h"

#include "plugins/qdstpluginmanager.h"
#include "project/qdstnode.h"
#include "project/qdstproject.h"

#include <QApplication>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// An export plug-in that notes the directory its settings hold when it runs.
class FakeExport : public QDStFeatureRunInterface {
public:
  long queryInterface(const QUuid&, QUnknownInterface** result) override {
    *result = this;
    return 0;
  }
  unsigned long addRef() override { return 1; }
  unsigned long release() override { return 1; }
  QStringList featureList() const override { return {QStringLiteral("KolvaneHtmlExport")}; }
  QString title(const QString&) const override { return {}; }
  QString logo(const QString&) const override { return {}; }
  QString description(const QString&) const override { return {}; }
  void run(const QString& feature, QUnknownInterface*, QWidget*) override {
    runs.append(feature);
    QSettings settings;
    seenDirectory = settings.value(QStringLiteral("/KolvaneHtmlExport/directory")).toString();
  }
  QStringList runs;
  QString seenDirectory;
};

// The headless studio of the project model's tests, with an export plug-in
// when one is given; its log monitor keeps messages and errors in `errors`.
class Studio : public HeadlessStudio {
public:
  Studio() : HeadlessStudio(true) {}
  void queryFeatureInterface(const QString& feature, const QUuid& id, QUnknownInterface** result) override {
    *result = exporter && id == QDStInterfaceId::exporter && feature == QLatin1String("KolvaneHtmlExport") ? exporter
                                                                                                            : nullptr;
  }
  int errorCount() { return logMonitor()->errorCount(); }
  FakeExport* exporter = nullptr;
};

// Receives the end of a request the way the studio does.
class Receiver : public QObject {
  Q_OBJECT
public:
  QList<int> states;
public slots:
  void terminated(ProjectInterface::ExecutionState state) { states.append(int(state)); }
};

class KolvaneProjectTest : public testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(work.isValid());
    // The sample project and its sources, side by side as in the tree.
    QDir().mkpath(work.filePath(QStringLiteral("heating-project")));
    QDir().mkpath(work.filePath(QStringLiteral("heating")));
    for (const char* f : {"heating-project/project.kvp", "heating-project/project.inf", "heating/heating.c",
                          "heating/heating.ptu"})
      ASSERT_TRUE(QFile::copy(QStringLiteral(DV_SOURCE_DIR "/samples/") + QLatin1String(f),
                              work.filePath(QLatin1String(f))));
    project = work.filePath(QStringLiteral("heating-project/project.kvp"));
    plugin.initialize(&studio, nullptr);
    start = QDir::currentPath();
  }
  void TearDown() override {
    plugin.setBatchMode(false);
    plugin.close();
    QDir::setCurrent(start);
  }
  QTemporaryDir work;
  QString project, start;
  Studio studio;
  KolvaneProject plugin;
};

TEST(KolvaneProjectLoading, TheLoaderFindsThePlugInByTheProjectInterface) {
  QDStPluginManager manager(QDStInterfaceId::project, {QDInstall::pluginsDir()});
  ASSERT_TRUE(manager.featureList().contains(QStringLiteral("KolvaneProject"))) << manager.errors().join(u'\n').toStdString();
  QUnknownInterface* iface = nullptr;
  manager.queryInterface(QStringLiteral("KolvaneProject"), &iface);
  auto* project = dynamic_cast<ProjectInterface*>(iface);
  ASSERT_NE(project, nullptr) << manager.errors().join(u'\n').toStdString();
  EXPECT_EQ(project->accept(), QStringList({QStringLiteral("*.kvp"), QStringLiteral("*.kvw")}));
  EXPECT_EQ(project->filters(), QStringList({QStringLiteral("All Projects (*.kvp;*.kvw)")}));
  EXPECT_FALSE(project->isOpen());
  QUnknownInterface* info = nullptr;
  ASSERT_EQ(iface->queryInterface(QDStInterfaceId::pluginInformation, &info), 0);
  auto* information = dynamic_cast<QDStPluginInformationInterface*>(info);
  ASSERT_NE(information, nullptr);
  EXPECT_EQ(information->pluginName(), QStringLiteral("Halcyra Kolvane Project"));
  EXPECT_EQ(information->pluginVersion(), QStringLiteral("Version 1.1.0"));
  EXPECT_EQ(information->pluginCompanyIcon(), QStringLiteral("logo_90x90.xpm"));
  info->release();
  iface->release();
}

TEST_F(KolvaneProjectTest, RequestsWithoutAProjectFail) {
  Receiver receiver;
  QSignalSpy spy(&plugin, &QDStProjectPlugin::executionTerminated);
  plugin.build(QStringLiteral("heating"), &receiver, SLOT(terminated(ProjectInterface::ExecutionState)));
  ASSERT_EQ(spy.size(), 1);
  EXPECT_EQ(spy.at(0).at(0).toInt(), int(ProjectInterface::Failed));
  EXPECT_EQ(studio.errors, QStringList({QStringLiteral("Project is not opened")}));
  // The receiver hears of it once the event loop runs.
  EXPECT_TRUE(receiver.states.isEmpty());
  QCoreApplication::processEvents();
  EXPECT_EQ(receiver.states, QList<int>({int(ProjectInterface::Failed)}));
  plugin.exportHTML(work.filePath(QStringLiteral("html")), QString());
  EXPECT_EQ(studio.errorCount(), 2);
  EXPECT_FALSE(QFileInfo::exists(work.filePath(QStringLiteral("html"))));
}

TEST_F(KolvaneProjectTest, OpensTheProjectInItsDirectoryAndClosesBackToTheFormerOne) {
  plugin.setBatchMode(true);
  ASSERT_NE(plugin.create({project}, nullptr, nullptr), nullptr);
  EXPECT_TRUE(plugin.isOpen());
  EXPECT_EQ(plugin.projectName(), QStringLiteral("project"));
  EXPECT_EQ(plugin.currentConfiguration(), QStringLiteral("Host"));
  EXPECT_EQ(QDir::currentPath(), QFileInfo(project).absolutePath());
  // An unknown configuration is not made current.
  plugin.setCurrentConfiguration(QStringLiteral("Debug"));
  EXPECT_EQ(plugin.currentConfiguration(), QStringLiteral("Host"));
  plugin.close();
  EXPECT_FALSE(plugin.isOpen());
  EXPECT_EQ(QDir::currentPath(), start);
  // A missing file opens nothing.
  EXPECT_EQ(plugin.create({work.filePath(QStringLiteral("missing.kvp"))}, nullptr, nullptr), nullptr);
  EXPECT_FALSE(plugin.isOpen());
}

TEST_F(KolvaneProjectTest, NodePathsAndCleanRequests) {
  plugin.setBatchMode(true);
  ASSERT_NE(plugin.create({project}, nullptr, nullptr), nullptr);
  QSignalSpy spy(&plugin, &QDStProjectPlugin::executionTerminated);
  // "" and "." name the project.
  for (const QString& path : {QString(), QStringLiteral(".")}) {
    plugin.clean(path, nullptr, nullptr);
    ASSERT_EQ(spy.size(), 1) << "clean ends before it returns";
    EXPECT_EQ(spy.takeFirst().at(0).toInt(), int(ProjectInterface::Succeeded));
    EXPECT_EQ(plugin.focusObject(), static_cast<PDataInterface*>(plugin.projectObject()));
  }
  plugin.clean(QStringLiteral("heating"), nullptr, nullptr);
  ASSERT_EQ(spy.size(), 1);
  EXPECT_EQ(spy.takeFirst().at(0).toInt(), int(ProjectInterface::Succeeded));
  ASSERT_NE(plugin.focusObject(), nullptr);
  EXPECT_EQ(plugin.focusObject()->name(), QStringLiteral("heating"));
  for (const QString& path : {QStringLiteral("Missing"), QStringLiteral("heating.Missing")}) {
    studio.errors.clear();
    plugin.execute(path, nullptr, nullptr);
    ASSERT_EQ(spy.size(), 1);
    EXPECT_EQ(spy.takeFirst().at(0).toInt(), int(ProjectInterface::NodeNotFound));
    EXPECT_EQ(studio.errors, QStringList({path + QStringLiteral(" : Unable to found the node")}));
  }
}

TEST_F(KolvaneProjectTest, TheResultListHoldsEachFileOnceByKind) {
  plugin.setBatchMode(true);
  ASSERT_NE(plugin.create({project}, nullptr, nullptr), nullptr);
  QDStNode* node = plugin.nodeByPath(QStringLiteral("heating"));
  ASSERT_NE(node, nullptr);
  QDStNode* child = node->children().value(0);
  ASSERT_NE(child, nullptr);
  const QString list = work.filePath(QStringLiteral("caskel.log"));
  ASSERT_TRUE(KolvaneProject::writeResultList(node, list));
  QFile empty(list);
  ASSERT_TRUE(empty.open(QIODevice::ReadOnly));
  EXPECT_TRUE(empty.readAll().isEmpty()) << "a node without results lists nothing";
  empty.close();

  const QString dir = node->directory() + QLatin1Char('/');
  node->addOutFileName(QStringLiteral("TIO"), QStringLiteral("run.tio"));
  node->addOutFileName(QStringLiteral("XRD"), QStringLiteral("report.xrd"));
  node->addOutFileName(QStringLiteral("ROD"), QStringLiteral("report.rod"));
  // One file under two kinds and two nodes: listed once, under the first kind.
  child->addOutFileName(QStringLiteral("FDC"), QStringLiteral("shared.out"));
  node->addOutFileName(QStringLiteral("TDF"), QStringLiteral("shared.out"));
  child->addOutFileName(QStringLiteral("TSF"), QStringLiteral("static.tsf"));
  child->addOutFileName(QStringLiteral("TMF"), QStringLiteral("memory.tmf"));
  ASSERT_TRUE(KolvaneProject::writeResultList(node, list));
  QFile file(list);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString text = QString::fromLocal8Bit(file.readAll());
  QStringList expected;
  for (const char* f : {"report.xrd", "static.tsf", "shared.out", "run.tio", "memory.tmf"})
    expected.append(QDir::cleanPath(dir + QLatin1String(f)));
  QStringList lines = text.split(u'\n');
  ASSERT_EQ(lines.takeLast(), QString()) << "every line ends with a line feed";
  for (QString& l : lines) l = QDir::cleanPath(l);
  EXPECT_EQ(lines, expected);
  // A list that cannot be written says so.
  EXPECT_FALSE(KolvaneProject::writeResultList(node, work.filePath(QStringLiteral("no/such/dir/caskel.log"))));
}

TEST_F(KolvaneProjectTest, TheExportPlugInGetsTheDirectoryForOneExportOnly) {
  FakeExport exporter;
  studio.exporter = &exporter;
  QSettings().setValue(QStringLiteral("/KolvaneHtmlExport/directory"), QStringLiteral("/earlier/export"));
  plugin.setBatchMode(true);
  ASSERT_NE(plugin.create({project}, nullptr, nullptr), nullptr);
  plugin.exportHTML(work.filePath(QStringLiteral("html")), QStringLiteral("heating"));
  EXPECT_EQ(exporter.runs, QStringList({QStringLiteral("KolvaneHtmlExport")}));
  EXPECT_EQ(exporter.seenDirectory, work.filePath(QStringLiteral("html")));
  EXPECT_EQ(QSettings().value(QStringLiteral("/KolvaneHtmlExport/directory")).toString(),
            QStringLiteral("/earlier/export"));
  ASSERT_NE(plugin.focusObject(), nullptr);
  EXPECT_EQ(plugin.focusObject()->name(), QStringLiteral("heating"));
}

TEST_F(KolvaneProjectTest, WithoutAnExportPlugInTheIndexIsWellFormed) {
  plugin.setBatchMode(true);
  ASSERT_NE(plugin.create({project}, nullptr, nullptr), nullptr);
  // A relative directory is taken from where the studio started, not the project's directory.
  QDir::setCurrent(start);
  QDir::setCurrent(QFileInfo(project).absolutePath());
  const QString relative = QDir(start).relativeFilePath(work.filePath(QStringLiteral("html")));
  plugin.exportHTML(relative, QStringLiteral("heating"));
  QFile index(work.filePath(QStringLiteral("html/index.html")));
  ASSERT_TRUE(index.open(QIODevice::ReadOnly)) << studio.errors.join(u'\n').toStdString();
  QDomDocument document;
  QString message;
  ASSERT_TRUE(document.setContent(&index, &message)) << message.toStdString();
  EXPECT_EQ(document.documentElement().tagName(), QStringLiteral("html"));
  EXPECT_EQ(document.elementsByTagName(QStringLiteral("title")).at(0).toElement().text(),
            QStringLiteral("Kolvane Report of heating"));
  EXPECT_EQ(studio.errorCount(), 0) << studio.errors.join(u'\n').toStdString();
  ASSERT_FALSE(studio.errors.isEmpty());
  EXPECT_TRUE(studio.errors.last().endsWith(QStringLiteral("The HTML report exportation succeeded.")));
  // A directory whose parent is missing is not made.
  studio.errors.clear();
  plugin.exportHTML(work.filePath(QStringLiteral("no/html")), QStringLiteral("heating"));
  ASSERT_EQ(studio.errorCount(), 1);
  EXPECT_TRUE(studio.errors.join(u'\n').contains(QStringLiteral("Unable to create the export directory.")));
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir home;
  qputenv("HOME", home.path().toLocal8Bit());
  qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
  testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  QCoreApplication::setOrganizationName(QStringLiteral("kolvane-tests"));
  QCoreApplication::setApplicationName(QStringLiteral("kolvaneproject_tests"));
  return RUN_ALL_TESTS();
}

#include "kolvaneproject_test.moc"
