// The start components, the start configuration and the metric manager,
// with a stand-in script that Perl runs on the environment they write.
#include "../../projectfiles/tests/files_fixture.h"

#include "project/nodes/qdstnodesource.h"
#include "project/nodes/qdstnodetestscript.h"
#include "project/nodes/qdstnodeunittesting.h"
#include "project/nodes/qdstnodeunittestingscript.h"
#include "projectfiles/qdstatag.h"
#include "projectfiles/qdstfile.h"
#include "start/qdstmetricmanager.h"
#include "start/qdststartcomponent.h"
#include "start/qdststartconfiguration.h"
#include "toolkit/qdinstall.h"
#include "toolkit/qdproperty.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// Every character Perl treats specially somewhere: quotes, backslashes
// (one at the end too), sigils, line breaks, and an attempt to run a command.
const QString kHostile = QStringLiteral("a'b\"c\\d$e@f%g `touch pwned` ${\\ `touch pwned`} @{[ `touch pwned` ]}\n"
                                        "'; system('touch pwned'); '\r\nq{x} \\' \\\\ end\\");

QString fromHex(const QString& hex) { return QString::fromUtf8(QByteArray::fromHex(hex.toLatin1())); }

class StartTest : public FilesTest {
protected:
  void SetUp() override {
    FilesTest::SetUp();
    QDir().mkpath(path("scripts"));
    for (const char* name : {"StartUnitTesting.pl", "StartHexorin.pl", "StartJavaTesting.pl", "Metrics.pl"})
      QFile::copy(QStringLiteral(FAKE_SCRIPT), path(QStringLiteral("scripts/") + QLatin1String(name)));
    studio().scripts = path("scripts");
    project = newProject();
    project->createObjectView();
    write(path("src/calc.c"), "int add(int a, int b) { return a + b; }\n");
    write(path("src/acc.h"), "class Acc { public: void run(); };\n");
    write(path("src/acc.cpp"), "#include \"acc.h\"\nvoid Acc::run() {}\n");
    calc = static_cast<QDStFile*>(project->addFile(path("src/calc.c")));
    header = static_cast<QDStFile*>(project->addFile(path("src/acc.h")));
    accSource = static_cast<QDStFile*>(project->addFile(path("src/acc.cpp")));
    accSource->addDependency(path("src/acc.h"));
    add = new QDStAFunctionTag(QStringLiteral("add"), calc->fileKey(), 1, calc, nullptr);
    acc = new QDStAClassTag(QStringLiteral("Acc"), header->fileKey(), 1, header, nullptr);
    run = new QDStAMethodTag(QStringLiteral("run"), QStringLiteral("Acc"), header->fileKey(), 1, acc, nullptr);
    // The method's body lies in acc.cpp, which makes it a source of the header.
    auto* body = new QDStAMethodTag(QStringLiteral("run"), QStringLiteral("Acc"), accSource->fileKey(), 2, accSource,
                                    nullptr);
    body->setQualifier(QDStATag::QualBody);
    unit = new QDStNodeUnitTesting(QStringLiteral("UT"), project.get(), nullptr);
    project->addChild(unit, nullptr);
    object = new QDStNodeObjectTesting(QStringLiteral("OT"), project.get(), unit);
    project->addChild(object, unit);
    // Components outside a project write their environment and log files in
    // the current directory (the open project's in the studio): each test
    // works in its own, so test programs run side by side keep theirs.
    previous = QDir::currentPath();
    QDir::setCurrent(dir.path());
  }
  void TearDown() override {
    QDir::setCurrent(previous);
    project.reset();
    FilesTest::TearDown();
  }
  // The variables the stand-in script read back: name -> value (lists joined with "\x1f").
  QMap<QString, QString> dump() {
    QMap<QString, QString> values;
    for (const QString& line : read(path("dump.txt")).split(u'\n', Qt::SkipEmptyParts)) {
      const int eq = line.indexOf(u'=');
      QStringList parts;
      if (line.startsWith(u'@')) {
        for (const QString& e : line.mid(eq + 1).split(u',')) parts.append(fromHex(e));
        values[line.left(eq)] = line.mid(eq + 1).isEmpty() ? QString() : parts.join(QChar(0x1f));
      } else {
        values[line.left(eq)] = fromHex(line.mid(eq + 1));
      }
    }
    return values;
  }

  std::unique_ptr<QDStProject> project;
  QDStFile* calc = nullptr;
  QDStFile* header = nullptr;
  QDStFile* accSource = nullptr;
  QDStATag* add = nullptr;
  QDStATag* acc = nullptr;
  QDStATag* run = nullptr;
  QDStNodeUnitTesting* unit = nullptr;
  QDStNodeObjectTesting* object = nullptr;
  QString previous;
};

// A list value as the dump gives it.
QString joined(const QStringList& l) { return l.join(QChar(0x1f)); }

}  // namespace

TEST_F(StartTest, HostileValuesReachPerlUnchangedAndRunNothing) {
  const QStringList hostileList{kHostile, QStringLiteral("\\"), QStringLiteral("'"), QString(), QStringLiteral("$x @y")};
  struct Case {
    const char* kind;
    std::function<QDStStartComponentTesting*()> make;
    QMap<QString, QString> expected;
  };
  auto unitMaker = [&] {
    auto* c = new QDStStartUnitTesting(add, unit);
    c->scriptFile.setValue(kHostile, true);
    c->testedFile.setValue(kHostile, true);
    c->testedComponent.setValue(kHostile, true);
    c->services.setValue(hostileList, true);
    c->integratedFiles.setValue(hostileList, true);
    c->simulatedFiles.setValue(hostileList, true);
    c->unitOptions.setValue(kHostile, true);
    return c;
  };
  auto objectMaker = [&] {
    auto* c = new QDStStartObjectTesting(acc, object);
    c->testedFiles.setValue(hostileList, true);
    c->classes.setValue(hostileList, true);
    c->methods.setValue(hostileList, true);
    c->integratedFiles.setValue(hostileList, true);
    c->otdName.setValue(kHostile, true);
    c->testClassPrefix.setValue(kHostile, true);
    c->otcName.setValue(kHostile, true);
    c->insertedFiles.setValue(hostileList, true);
    c->objectOptions.setValue(kHostile, true);
    return c;
  };
  auto javaMaker = [&] {
    auto* c = new QDStStartJavaTesting(acc, object);
    c->testedFiles.setValue(hostileList, true);
    c->methods.setValue(hostileList, true);
    c->simulatedFiles.setValue(hostileList, true);
    c->testDriverName.setValue(kHostile, true);
    c->insertedFiles.setValue(hostileList, true);
    c->outputDir.setValue(kHostile, true);
    c->javaPrefix.setValue(kHostile, true);
    return c;
  };
  const QString list = joined(hostileList);
  const Case cases[] = {
      {"unit", unitMaker,
       {{"$SCRIPTFILE", kHostile}, {"$TESTEDFILE", kHostile}, {"$TESTEDCOMPONENT", kHostile}, {"@SERVICES", list},
        {"@INTEGRATEDFILES", list}, {"@SIMULATEDFILES", list}, {"$OPTIONS", u' ' + kHostile}}},
      {"object", objectMaker,
       {{"@TESTEDFILENAMES", list}, {"@CLASSES", list}, {"@METHODS", list}, {"@INTEGRATEDFILENAMES", list},
        {"$OTDNAME", kHostile}, {"$TESTCLASSPREFIX", kHostile}, {"$OTCNAME", kHostile},
        {"@INSERTEDFILENAMES", list}, {"$OPTIONS", QStringLiteral(" -include=relative ") + kHostile}}},
      {"java", javaMaker,
       {{"@COMPONENTS", list}, {"@METHODS", list}, {"@SIMULATEDFILES", list}, {"$TESTDRIVERNAME", kHostile},
        {"@INSERTEDFILENAMES", list}, {"$ODIR", kHostile}, {"$JPREFIX", kHostile}, {"$OPTIONS", " -j2se"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    QFile::remove(path("dump.txt"));
    std::unique_ptr<QDStStartComponentTesting> component(c.make());
    ASSERT_TRUE(component->generate(false)) << qPrintable(studio().messages.join(u'\n'));
    const QMap<QString, QString> got = dump();
    for (auto it = c.expected.cbegin(); it != c.expected.cend(); ++it)
      EXPECT_EQ(got.value(it.key(), QStringLiteral("<missing>")), it.value()) << qPrintable(it.key());
    EXPECT_EQ(got.value("$LOGFILENAME2"), component->logFilename());
    EXPECT_FALSE(QFile::exists(path("pwned")));
    EXPECT_FALSE(QFile::exists(component->environmentFileName()));
  }
}

TEST_F(StartTest, EnvironmentsFollowTheTagAndTheMode) {
  {
    QDStStartUnitTesting function(add, unit);
    ASSERT_TRUE(function.generate(true));
    auto got = dump();
    EXPECT_EQ(got.value("$TESTEDCOMPONENT"), "add");
    EXPECT_EQ(got.value("$TESTEDFILE"), path("src/calc.c"));
    EXPECT_EQ(got.value("$SCRIPTFILE"), path("UT.ptu"));
    EXPECT_TRUE(got.contains("@SERVICES"));
    EXPECT_EQ(got.value("@SERVICES"), QString());
    EXPECT_FALSE(got.contains("@INTEGRATEDFILES"));
    EXPECT_FALSE(got.contains("@SIMULATEDFILES"));
    EXPECT_EQ(got.value("$OPTIONS"), " ");
  }
  {
    QDStStartUnitTesting file(calc, unit);
    ASSERT_TRUE(file.generate(false));
    auto got = dump();
    EXPECT_FALSE(got.contains("$TESTEDCOMPONENT"));
    EXPECT_TRUE(got.contains("@INTEGRATEDFILES"));
  }
  {
    QDStStartUnitTesting several(QList<QDStATag*>{add, calc}, unit);
    ASSERT_TRUE(several.generate(true));
    EXPECT_FALSE(dump().contains("$TESTEDCOMPONENT"));
    EXPECT_EQ(dump().value("@SERVICES"), joined({"add", "calc.c"}));
  }
  {
    // A header's class takes the sources that include the header.
    QDStStartObjectTesting method(run, object);
    EXPECT_EQ(method.testedFiles.value(), QStringList({path("src/acc.h"), path("src/acc.cpp")}));
    EXPECT_EQ(method.methods.value(), QStringList({"Acc::run 1"}));
    ASSERT_TRUE(method.generate(true));
    auto got = dump();
    EXPECT_EQ(got.value("$OPTIONS"), " -include=relative ");
    EXPECT_FALSE(got.contains("@INTEGRATEDFILENAMES"));
  }
  {
    QDStStartJavaTesting java(acc, object);
    ASSERT_TRUE(java.generate(true));
    EXPECT_EQ(dump().value("$OPTIONS"), " -typical -j2se");
    EXPECT_FALSE(dump().contains("@SIMULATEDFILES"));
    java.setj2meRestriction(true);
    EXPECT_EQ(java.javaFramework.value(), 0);
  }
}

TEST_F(StartTest, ScriptNamesSkipExistingFilesAndDirectories) {
  const QString wished = path("t.a.ptu");
  EXPECT_EQ(QDStStartComponentTesting::generateScriptFileName(wished), wished);
  write(wished, "x");
  EXPECT_EQ(QDStStartComponentTesting::generateScriptFileName(wished), path("t_1.a.ptu"));
  QDir().mkpath(path("t_1.a.ptu"));
  EXPECT_EQ(QDStStartComponentTesting::generateScriptFileName(wished), path("t_2.a.ptu"));
}

TEST_F(StartTest, GeneratedFilesBecomeNodesAndTheRunFilesGo) {
  write(path("UT.ptu"), "SERVICE add\n");
  write(path("outputs.txt"), "PTU " + path("UT.ptu") + "\n");
  QDStStartUnitTesting component(add, unit);
  component.integratedFiles.setValue({path("src/acc.cpp")}, true);
  ASSERT_TRUE(component.generate(false));
  EXPECT_TRUE(component.isScriptGenerated());
  EXPECT_FALSE(QFile::exists(component.logFilename()));
  component.createNodes();
  QStringList kinds;
  for (QDStData* c = unit->child(); c; c = c->next()) kinds.append(QLatin1String(c->metaObject()->className()));
  EXPECT_EQ(kinds, QStringList({"QDStNodeUnitTestingScript", "QDStNodeSource", "QDStNodeSource"}));
  EXPECT_EQ(component.filesToBeTagged().size(), 3);
  EXPECT_FALSE(QFile::exists(component.environmentFileName()));

  // Two driver scripts: the declarations become dependencies of the second.
  write(path("a.otd"), "x");
  write(path("b.otd"), "x");
  write(path("a.otc"), "x");
  write(path("decl.h"), "x");
  write(path("outputs.txt"),
        "OTD " + path("a.otd") + "\nOTD " + path("b.otd") + "\nOTC " + path("a.otc") + "\nDCL " + path("decl.h") + "\n");
  QDStStartObjectTesting objects(acc, object);
  ASSERT_TRUE(objects.generate(false));
  objects.createNodes();
  auto* first = static_cast<QDStFile*>(project->addFile(path("a.otd")));
  auto* second = static_cast<QDStFile*>(project->addFile(path("b.otd")));
  EXPECT_TRUE(first->dependencies().isEmpty());
  EXPECT_EQ(second->dependencies().size(), 1);
  // The header is in the project without a source node; the source has one.
  int sources = 0;
  for (QDStData* c = object->child(); c; c = c->next()) sources += c->inherits("QDStNodeSource") ? 1 : 0;
  EXPECT_EQ(sources, 2);  // acc.cpp and decl.h
}

TEST_F(StartTest, JavaScriptsBecomeScriptNodesAndTheTestedFilesSources) {
  write(path("gen/TestDriver.java"), "class TestDriver {}\n");
  write(path("gen/TestAcc.java"), "class TestAcc {}\n");
  write(path("outputs.txt"), "SRI " + path("gen/TestDriver.java") + "\nSRC " + path("gen/TestAcc.java") + "\n");
  auto* java = new QDStNodeJavaTesting(QStringLiteral("JT"), project.get(), object);
  project->addChild(java, object);
  QDStStartJavaTesting component(acc, java);
  component.outputDir.setValue(path("gen"), true);
  component.testDriverName.setValue(QStringLiteral("TestDriver"), true);
  ASSERT_TRUE(component.generate(false));
  component.createNodes();
  QStringList kinds;
  for (QDStData* c = java->child(); c; c = c->next())
    kinds.append(QLatin1String(c->metaObject()->className()) + u':' + QString::number(QDStNode::toNode(c)->state()));
  EXPECT_EQ(kinds, QStringList({"QDStNodeJavaTestingScript:0", "QDStNodeJavaTestingScript:1", "QDStNodeSource:1"}));
  QDStConfiguration* conf = java->currentConfiguration();
  ASSERT_NE(conf, nullptr);
  EXPECT_EQ(conf->property(QStringLiteral("javaMainClass")).toString(), "TestDriver");
  EXPECT_EQ(conf->property(QStringLiteral("javaClasspath")).toStringList().value(0), "./gen");
  EXPECT_EQ(component.filesToBeTagged().size(), 3);
}

TEST_F(StartTest, AFailingScriptGivesNoFilesAndTheVerdictOfItsKind) {
  write(path("status.txt"), "1");
  QDStStartUnitTesting component(add, unit);
  EXPECT_FALSE(component.generate(true));
  EXPECT_FALSE(component.isScriptGenerated());
  QDStStartObjectTesting objects(acc, object);
  EXPECT_FALSE(objects.generate(true));
  studio().scripts = path("nowhere");
  write(path("status.txt"), "0");
  EXPECT_FALSE(component.generate(true));
}

// --- start configuration ---

TEST_F(StartTest, ConfigurationEditsCopiesAndWritesThemBack) {
  QDStStartUnitTesting component(add, unit);
  QDStStartGeneralData general;
  QDStStartConfiguration configuration(&component, &general);
  ASSERT_EQ(configuration.startList().size(), 1);
  QDStStartComponentTesting* copy = configuration.startList().first();
  copy->unitOptions = QStringLiteral("-x");
  EXPECT_EQ(component.unitOptions.value(), QString());
  configuration.write();
  EXPECT_EQ(component.unitOptions.value(), "-x");
  EXPECT_TRUE(component.unitOptions.isSet());
  copy->unitOptions.setSet(false);
  configuration.write();
  EXPECT_FALSE(component.unitOptions.isSet());
}

TEST_F(StartTest, ConfigurationGroupsMayBeRebuiltAndDeletedInAnyOrder) {
  QDStStartUnitTesting a(add, unit);
  QDStStartObjectTesting b(acc, object);
  QDStStartGeneralData general;
  auto configuration = std::make_unique<QDStStartConfiguration>(QDStStartComponentTestingList{&a, &b}, &general);
  QDPropertyGroup* first = configuration->propertyGroup();
  QDPropertyGroup* second = configuration->propertyGroup();
  ASSERT_NE(configuration->testNameProperty(), nullptr);
  // Two components: a group for each test node.
  auto* components = static_cast<QDPropertyGroup*>(second->property(QStringLiteral("Components Under Test")));
  ASSERT_NE(components, nullptr);
  EXPECT_NE(components->property(QStringLiteral("UT")), nullptr);
  EXPECT_NE(components->property(QStringLiteral("OT")), nullptr);
  delete second;
  EXPECT_EQ(configuration->testNameProperty(), nullptr);
  configuration->setEnabledTestBoundaries(false);  // only the first group's properties are left
  auto* ut = static_cast<QDPropertyGroup*>(
      static_cast<QDPropertyGroup*>(first->property(QStringLiteral("Components Under Test")))->property("UT"));
  auto* boundaries = static_cast<QDPropertyGroup*>(ut->property(QStringLiteral("Test Boundaries")));
  QStringList readOnly;
  for (QDProperty* p : boundaries->children()) readOnly.append(p->name() + (p->readOnly() ? "=ro" : "=rw"));
  EXPECT_EQ(readOnly, QStringList({"Simulated Files=ro", "Integrated Files=ro", "Additional Files=rw",
                                   "Additional Files or Directories=ro", "Simulated Files=ro"}));
  // The configuration deletes the group it still holds; nothing twice.
  configuration.reset();
}

TEST_F(StartTest, OneComponentsGroupIsTheTestNameValue) {
  QDStStartJavaTesting java(acc, object);
  QDStStartGeneralData general;
  QDStStartConfiguration configuration(&java, &general);
  std::unique_ptr<QDPropertyGroup> group(configuration.propertyGroup());
  auto* components = static_cast<QDPropertyGroup*>(group->property(QStringLiteral("Components Under Test")));
  auto* mine = static_cast<QDPropertyGroup*>(components->property(QStringLiteral("<Test Name Value>")));
  ASSERT_NE(mine, nullptr);
  auto* framework = static_cast<QDPropertyComboInt*>(mine->property(QStringLiteral("Testing framework")));
  ASSERT_NE(framework, nullptr);
  EXPECT_EQ(framework->content().size(), 2);  // no MIDlet without the J2ME restriction
  QDStStartConfiguration none(&java, nullptr);
  std::unique_ptr<QDPropertyGroup> empty(none.propertyGroup());
  EXPECT_EQ(empty->count(), 0);
}

// --- metric manager ---

const QString kThird = QStringLiteral("src/th'r$e@ \\e\\.c");

class MetricTest : public StartTest {
protected:
  QStringList files() {
    // The third name holds what Perl would read specially in a literal.
    const QStringList names{QStringLiteral("src/one.c"), QStringLiteral("src/two.c"), kThird};
    for (const QString& f : names) write(path(f), "int f(void) { return 0; }\n");
    return names;
  }
  QStringList runs() { return read(path("runs.txt")).split(u'\n', Qt::SkipEmptyParts); }
};

TEST_F(MetricTest, ASecondFileFailingLeavesTheOthersMeasured) {
  write(path("outputs.txt"), "MET $FILENAME.met\n");
  write(path("fail.txt"), "two.c");
  QDStMetricManager manager(files(), unit);
  QSignalSpy finished(&manager, &QDStMetricManager::computeMetricFinished);
  manager.start();
  ASSERT_TRUE(finished.wait(20000));
  EXPECT_EQ(runs().size(), 3);
  const auto map = manager.metricFilesMap();
  EXPECT_EQ(map.keys(), QStringList({"src/one.c", kThird}));
  EXPECT_EQ(map.value("src/one.c"), QStringList({path("src/one.c.met")}));
  EXPECT_FALSE(manager.state());
  EXPECT_FALSE(manager.inProgress());
  EXPECT_FALSE(manager.wasCanceled());
  EXPECT_EQ(finished.count(), 1);
  // The environment named the file and the log; Perl read them back unchanged.
  EXPECT_EQ(dump().value("$FILENAME"), path(kThird));
  EXPECT_EQ(map.value(kThird), QStringList({path(kThird) + ".met"}));
}

TEST_F(MetricTest, AnAbortKillsTheRunningScriptAndSkipsTheRest) {
  write(path("sleep.txt"), "30");
  QDStMetricManager manager(files(), unit);
  QSignalSpy started(&manager, &QDStMetricManager::computeMetricStarted);
  QSignalSpy finished(&manager, &QDStMetricManager::computeMetricFinished);
  manager.start();
  EXPECT_EQ(started.count(), 1);
  manager.setFileList({QStringLiteral("other.c")});  // ignored while running
  EXPECT_EQ(manager.fileList().size(), 3);
  // Stopped once the first script runs (it waits 30 s).
  ASSERT_TRUE(QTest::qWaitFor([this] { return runs().size() == 1; }, 20000));
  QElapsedTimer clock;
  clock.start();
  manager.stop();
  ASSERT_EQ(finished.count(), 1);
  EXPECT_LT(clock.elapsed(), 15000);
  EXPECT_TRUE(manager.wasCanceled());
  EXPECT_TRUE(manager.state());
  EXPECT_EQ(runs().size(), 1);
  EXPECT_TRUE(manager.metricFilesMap().isEmpty());
  EXPECT_EQ(finished.count(), 1);
}

TEST_F(MetricTest, NothingStartsWithoutFilesOrNode) {
  QDStMetricManager empty(unit);
  QSignalSpy started(&empty, &QDStMetricManager::computeMetricStarted);
  empty.start();
  QDStMetricManager noNode(files(), nullptr);
  QSignalSpy started2(&noNode, &QDStMetricManager::computeMetricStarted);
  noNode.start();
  EXPECT_EQ(started.count() + started2.count(), 0);
}

TEST_F(MetricTest, AnAutoDeletingManagerOutlivesItsFinishedSignal) {
  QPointer<QDStMetricManager> manager = new QDStMetricManager(files().mid(0, 1), unit, true, true);
  bool seen = false;
  QObject::connect(manager.data(), &QDStMetricManager::computeMetricFinished, [&] {
    seen = true;
    EXPECT_FALSE(manager->inProgress());
  });
  manager->start();
  QElapsedTimer clock;
  clock.start();
  while (manager && clock.elapsed() < 20000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  EXPECT_TRUE(seen);
  EXPECT_TRUE(manager.isNull());
}

TEST_F(MetricTest, ThePortsMetricsScriptMeasuresACSource) {
  const QString port = QDInstall::targetDir() + QStringLiteral("/linux-gcc");
  if (!QFileInfo::exists(port + QStringLiteral("/Metrics.pl")) ||
      !QFileInfo::exists(QDInstall::binaryDir() + QStringLiteral("/cmeter1")))
    GTEST_SKIP() << "the port's Metrics.pl or cmeter1 is not staged";
  studio().scripts = port;
  write(path("src/valve.c"), "int valve(int v)\n{\n  if (v > 3 && v < 9) return 1;\n  return 0;\n}\n");
  QDStMetricManager manager({QStringLiteral("src/valve.c")}, unit);
  QSignalSpy finished(&manager, &QDStMetricManager::computeMetricFinished);
  manager.start();
  ASSERT_TRUE(finished.wait(60000));
  EXPECT_TRUE(manager.state()) << qPrintable(studio().messages.join(u'\n'));
  const QStringList metrics = manager.metricFilesMap().value(QStringLiteral("src/valve.c"));
  ASSERT_EQ(metrics.size(), 1);
  EXPECT_TRUE(QFileInfo::exists(metrics.first()));
  EXPECT_TRUE(read(metrics.first()).contains(QStringLiteral("valve")));
}

TEST_F(StartTest, AnAdaNodeOffersAdaFilesAndTheKindsBitsPickTheProperties) {
  unit->currentConfiguration()->setProperty(QStringLiteral("sourceLanguage"), QStringLiteral("ADA"));
  QDStStartUnitTesting component(add, unit);
  QDStStartGeneralData general;
  QDStStartConfiguration configuration(&component, &general);
  QDPropertyGroup* root = configuration.propertyGroup();
  auto* mine = static_cast<QDPropertyGroup*>(static_cast<QDPropertyGroup*>(
      root->property(QStringLiteral("Components Under Test")))->property(QStringLiteral("<Test Name Value>")));
  ASSERT_NE(mine, nullptr);
  auto* tested = static_cast<QDPropertyPathItem*>(mine->property(QStringLiteral("Tested file")));
  ASSERT_NE(tested, nullptr);
  ASSERT_EQ(tested->filters().size(), 2);
  EXPECT_TRUE(tested->filters().at(0).startsWith(QStringLiteral("All Ada Files")));
  EXPECT_TRUE(tested->filters().at(1).startsWith(QStringLiteral("All Files")));
  // The editor shows a property when its flags hold every bit of the mask: C and Ada component testing.
  const quint32 mask = 0x10000400;
  QStringList shown;
  std::function<void(QDPropertyGroup*)> walk = [&](QDPropertyGroup* g) {
    for (QDProperty* p : g->children()) {
      if (p->isGroup())
        walk(static_cast<QDPropertyGroup*>(p));
      else if ((p->filterFlag() & mask) == mask)
        shown.append(p->name());
    }
  };
  walk(root);
  EXPECT_EQ(shown, QStringList({"Test Name", "Test Mode", "Node Creation Mode", "Tested file",
                                "Test script path and file name", "Test static/private data or functions",
                                "Additional options", "Simulated Files", "Integrated Files", "Additional Files"}));
}

TEST_F(MetricTest, AbortInTheProgressBoxStopsTheRunningScript) {
  struct AbortingUi : RecordingUi {
    bool shown = false;
    bool aborted = false;
    void beginProgress(const QString&, const QString&, int) override { shown = true; }
    bool progressCanceled() override { return aborted; }
  } aborting;
  QDStUserInterface::install(&aborting);
  write(path("sleep.txt"), "30");
  QDStMetricManager manager(files(), unit, true);
  QSignalSpy finished(&manager, &QDStMetricManager::computeMetricFinished);
  manager.start();
  EXPECT_TRUE(aborting.shown);
  ASSERT_TRUE(QTest::qWaitFor([this] { return runs().size() == 1; }, 20000));
  aborting.aborted = true;
  ASSERT_TRUE(finished.wait(10000));
  EXPECT_TRUE(manager.wasCanceled());
  EXPECT_EQ(runs().size(), 1);
  QDStUserInterface::install(&ui);
}
