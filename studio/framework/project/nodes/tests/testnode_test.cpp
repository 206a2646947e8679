// Test nodes: the test program and the rebuild rule, the live viewing of a
// run, the batch report, applications and libraries, and the component-,
// object- and Java-testing nodes.
#include "nodes_fixture.h"

#include "project/nodes/qdstnodeapplication.h"
#include "project/nodes/qdstnodesource.h"
#include "project/nodes/qdstnodeunittesting.h"
#include "project/nodes/qdstnodeunittestingscript.h"
#include "project/nodes/qdstnodeuser.h"
#include "projectfiles/qdstfile.h"
#include "project/qdstnodelink.h"
#include "toolkit/qdfilesurvey.h"
#include "toolkit/qdsplitsurvey.h"

#include <QDir>
#include <QFileInfo>

namespace {

// A node kind that shows what its execution step leaves to the live viewing.
class LiveNode : public QDStNodeTest {
public:
  using QDStNodeTest::QDStNodeTest;
  using QDStNodeTest::executeAfterChildren;
  using QDStNodeTest::liveTracing;
};

}  // namespace

using TestNodeTest = NodesTest;

TEST_F(TestNodeTest, TestProgramFollowsItsSettingAndTheNodeName) {
  auto* t = new QDStNodeUnitTesting(QStringLiteral("my test"), project.get(), nullptr);
  project->addChild(t, nullptr);
  conf()->setProperty(QStringLiteral("testProgram"), QStringLiteral("<default>"));
  conf()->setProperty(QStringLiteral("binaryExt"), QStringLiteral("exe"));
  EXPECT_EQ(t->binaryTester(), dir.filePath(QStringLiteral("obj/my_test.exe")));
  conf()->setProperty(QStringLiteral("binaryExt"), QString());
  EXPECT_EQ(t->binaryTester(), dir.filePath(QStringLiteral("obj/my_test")));
  conf()->setProperty(QStringLiteral("testProgram"), QStringLiteral("bin/prog"));
  conf()->setProperty(QStringLiteral("binaryExt"), QStringLiteral("exe"));
  EXPECT_EQ(t->binaryTester(), dir.filePath(QStringLiteral("bin/prog")));
  conf()->setProperty(QStringLiteral("sourceLanguage"), QStringLiteral("JAVA"));
  conf()->setProperty(QStringLiteral("javaJarFileName"), QStringLiteral("t.jar"));
  EXPECT_EQ(t->binaryTester(), dir.filePath(QStringLiteral("t.jar")));
  QDStNodeUnitTesting bare(QStringLiteral("bare"), nullptr, nullptr);
  EXPECT_TRUE(bare.binaryTester().isNull());
  // The environment writer reaches it by name.
  QString viaMeta;
  QMetaObject::invokeMethod(t, "binaryTester", Q_RETURN_ARG(QString, viaMeta));
  EXPECT_EQ(viaMeta, t->binaryTester());
}

TEST_F(TestNodeTest, RebuildFollowsTheProgramAndTheObjectTimes) {
  auto* t = new QDStNodeUnitTesting(QStringLiteral("T"), project.get(), nullptr);
  project->addChild(t, nullptr);
  conf()->setProperty(QStringLiteral("testProgram"), QStringLiteral("<default>"));
  QDir(dir.path()).mkpath(QStringLiteral("obj"));
  EXPECT_TRUE(t->mustRebuilt());  // no program yet
  touch(t->binaryTester(), -100);
  touch(dir.filePath(QStringLiteral("obj/a.o")), -200);
  t->addOutFileName(QStringLiteral("OBJ"), dir.filePath(QStringLiteral("obj/a.o")));
  EXPECT_FALSE(t->mustRebuilt());
  touch(dir.filePath(QStringLiteral("obj/a.o")), -10);
  EXPECT_TRUE(t->mustRebuilt());
  conf()->setProperty(QStringLiteral("executionFlag"), 0x400);  // no stage at all
  EXPECT_FALSE(t->mustRebuilt());
  // A Java test whose jar is not built is never rebuilt for a missing program.
  conf()->setProperty(QStringLiteral("executionFlag"), 63);
  conf()->setProperty(QStringLiteral("sourceLanguage"), QStringLiteral("JAVA"));
  conf()->setProperty(QStringLiteral("javaJarFileName"), QStringLiteral("missing.jar"));
  auto* j = new QDStNodeTest(QStringLiteral("J"), QString(), project.get(), nullptr);
  project->addChild(j, nullptr);
  EXPECT_FALSE(j->mustRebuilt());
  conf()->setProperty(QStringLiteral("javaBuildJarFile"), true);
  EXPECT_TRUE(j->mustRebuilt());
}

TEST_F(TestNodeTest, DropsVcsItemsAndXmlOfTheTestElement) {
  auto* t = new QDStNodeUnitTesting(QStringLiteral("T"), project.get(), nullptr);
  project->addChild(t, nullptr);
  auto* user = new QDStNodeUser(QStringLiteral("U"), t, nullptr);
  t->addChild(user, nullptr);
  EXPECT_TRUE(t->acceptDrop(user));
  EXPECT_FALSE(t->acceptDrop(t));
  EXPECT_FALSE(t->acceptDrop(nullptr));
  t->addOutFileName(QStringLiteral("TDF"), dir.filePath(QStringLiteral("a.tdf")));
  t->addOutFileName(QStringLiteral("TSF"), dir.filePath(QStringLiteral("a.tsf")));
  t->addOutFileName(QStringLiteral("OBJ"), dir.filePath(QStringLiteral("a.o")));
  EXPECT_EQ(LiveUi::names(t->vcsItems()), QStringLiteral("a.tsf|a.tdf"));
  const QString text = t->toString();
  EXPECT_TRUE(text.startsWith(QStringLiteral("<unit_testing>\n  <test>\n    <node>")));
  EXPECT_TRUE(text.contains(QStringLiteral("    <test_child>\n      <user>")));
  QDStData* back = fromXml(text);
  ASSERT_NE(back, nullptr);
  EXPECT_TRUE(QDStData::_lastErrorString.isEmpty()) << qPrintable(QDStData::_lastErrorString);
  EXPECT_EQ(back->toString(), text);
  EXPECT_TRUE(back->inherits("QDStNodeUnitTesting"));
  EXPECT_EQ(back->child()->name(), QStringLiteral("U"));
}

// Live viewing: the raw dump of the last run goes, the splitter starts, the
// trace viewer opens once and is reused with its files and mode.
TEST_F(TestNodeTest, LiveTracingSplitsTheDumpAndReusesItsViewer) {
  auto* t = new LiveNode(QStringLiteral("T"), QString(), project.get(), nullptr);
  project->addChild(t, nullptr);
  for (const char* key : {"dvt_tdf_name", "dvc_tio_name", "dvp_tmf_name", "dvq_tzf_name"})
    conf()->setProperty(QString::fromLatin1(key), QStringLiteral("<default>"));
  QDir(dir.path()).mkpath(QStringLiteral("obj"));
  QDir(dir.path()).mkpath(QStringLiteral("out"));
  t->addOutFileName(QStringLiteral("TSF"), dir.filePath(QStringLiteral("obj/a.tsf")));
  touch(dir.filePath(QStringLiteral("out/T.tdf")), 0);
  {
    QFile old(dir.filePath(QStringLiteral("obj/T.spt")));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("ID old run\n");
  }
  conf()->setProperty(QStringLiteral("executionFlag"), 0x400 | 0x3F);
  EXPECT_TRUE(t->liveTracing());
  QStringList files;
  t->traceOnTheFly(files);
  EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("obj/T.spt"))));
  EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("out/T.tdf"))));
  EXPECT_EQ(files, QStringList{dir.filePath(QStringLiteral("out/T.tdf"))});
  ASSERT_NE(t->splitSurvey(), nullptr);
  EXPECT_EQ(live.ops, (QStringList{"create Tracer1", "Tracer1 P.T", "Tracer1 files a.tsf + T.tdf mode 2",
                                   "Tracer1 mode 2", "Tracer1 shown", "Tracer1 focus"}));
  // The new run's lines reach the trace file.
  {
    QFile dump(dir.filePath(QStringLiteral("obj/T.spt")));
    ASSERT_TRUE(dump.open(QIODevice::WriteOnly));
    dump.write("ID new run\n# result\n");
  }
  t->splitSurvey()->survey()->survey();
  t->splitSurvey()->closeOutputFile();
  QFile trace(dir.filePath(QStringLiteral("out/T.tdf")));
  ASSERT_TRUE(trace.open(QIODevice::ReadOnly));
  EXPECT_EQ(trace.readAll(), QByteArray("ID new run\n"));
  live.ops.clear();
  files.clear();
  t->traceOnTheFly(files);
  EXPECT_EQ(live.ops.value(0), QStringLiteral("Tracer1 P.T"));  // no second window
  QStringList spt;
  t->outFileNames(QStringLiteral("SPT"), spt);
  EXPECT_EQ(spt.size(), 1);
  // Without a configuration there is no splitter; the trace outputs are shown.
  t->removeAllConfigurations();
  live.ops.clear();
  files.clear();
  t->traceOnTheFly(files);
  EXPECT_TRUE(files.isEmpty());
  EXPECT_EQ(live.messages, QStringList{"3|Runtime Trace|Cannot view sequence diagram. \nNo tdf file generated."});
}

TEST_F(TestNodeTest, LiveTracingSaysWhatItLacks) {
  auto* t = new LiveNode(QStringLiteral("T"), QString(), project.get(), nullptr);
  project->addChild(t, nullptr);
  QStringList files;
  t->traceOnTheFly(files);
  EXPECT_EQ(live.messages.value(0), QStringLiteral("3|Runtime Trace|Cannot view sequence diagram. \nNo tsf file generated."));
  studio.features.removeAll(QStringLiteral("Tracer"));
  t->traceOnTheFly(files);
  EXPECT_EQ(live.messages.value(1), QStringLiteral("3|Runtime Trace|Unable to load this viewer."));
  // The switch that keeps live tracing off, and Ada.
  conf()->setProperty(QStringLiteral("executionFlag"), 0x400 | 0x3F);
  conf()->setProperty(QStringLiteral("dvt_on_fly"), true);
  EXPECT_FALSE(t->liveTracing());
  conf()->setProperty(QStringLiteral("dvt_on_fly"), false);
  conf()->setProperty(QStringLiteral("sourceLanguage"), QStringLiteral("ADA"));
  EXPECT_FALSE(t->liveTracing());
}

TEST_F(TestNodeTest, JavaMemoryViewerGetsItsFilesModeAndChannel) {
  auto* t = new LiveNode(QStringLiteral("J"), QString(), project.get(), nullptr);
  project->addChild(t, nullptr);
  conf()->setProperty(QStringLiteral("javaTsfFileName"), QStringLiteral("<default>"));
  conf()->setProperty(QStringLiteral("javaTmfFileName"), QStringLiteral("mem"));
  conf()->setProperty(QStringLiteral("javaClasspath"), QStringList{QStringLiteral("cp")});
  conf()->setProperty(QStringLiteral("javaBootClasspath"), QStringList{QStringLiteral("boot")});
  conf()->setProperty(QStringLiteral("javaStudioPortNb"), 7777);
  conf()->setProperty(QStringLiteral("javaHitKey"), true);
  conf()->setProperty(QStringLiteral("executionFlag"), 0x800 | 0x3F);
  QString tsf, tmf;
  t->scourelJava(&tsf, &tmf);
  EXPECT_EQ(tsf, dir.filePath(QStringLiteral("obj/J.txf")));
  EXPECT_EQ(tmf, dir.filePath(QStringLiteral("obj/mem.tmf")));
  EXPECT_EQ(live.ops, (QStringList{"create Svi1", "Svi1 files J.txf|mem.tmf|J.jpt|boot|cp mode 0", "Svi1 mode 2",
                                   "Svi1 channel 7777", "Svi1 P.J", "Svi1 focus", "Svi1 shown"}));
  live.ops.clear();
  conf()->setProperty(QStringLiteral("executionFlag"), 0x800 | 0x400 | 0x3F);
  t->scourelJava(&tsf, &tmf);
  EXPECT_TRUE(live.ops.contains(QStringLiteral("Svi1 mode 3")));
  live.ops.clear();
  conf()->setProperty(QStringLiteral("javaHitKey"), false);
  t->scourelJava(&tsf, &tmf);
  EXPECT_EQ(live.ops, QStringList{"Svi1 mode 0"});
}

// The execution step with only the report stage runs without live tracing,
// and with no stage at all stops with its message.
TEST_F(TestNodeTest, ExecutionStepNeedsAStage) {
  auto* t = new LiveNode(QStringLiteral("T"), QString(), project.get(), nullptr);
  project->addChild(t, nullptr);
  t->setPerlScriptAfterChildren(QStringLiteral("none.pl"));
  QSignalSpy finished(t, &QDStNode::buildExecuteFinished);
  conf()->setProperty(QStringLiteral("executionFlag"), 0x400 | 0x0F);
  t->executeAfterChildren();
  EXPECT_EQ(finished.count(), 1);
  EXPECT_EQ(t->splitSurvey(), nullptr);
  conf()->setProperty(QStringLiteral("executionFlag"), 0x400 | 0x20);
  t->executeAfterChildren();
  EXPECT_EQ(t->splitSurvey(), nullptr);
  EXPECT_TRUE(live.ops.isEmpty());
}

TEST_F(TestNodeTest, BatchRunLoadsTheReportInAnUnshownViewer) {
  auto* t = new QDStNodeUnitTesting(QStringLiteral("T"), project.get(), nullptr);
  project->addChild(t, nullptr);
  touch(dir.filePath(QStringLiteral("t.xrd")), 0);
  t->addOutFileName(QStringLiteral("XRD"), dir.filePath(QStringLiteral("t.xrd")));
  // The end of a successful run in batch mode (the script's result set by hand).
  QDStProject::setModeBatch(true);
  t->setLastExecutionResult(QDStData::ExecSucceeded);
  QMetaObject::invokeMethod(t, "testerNodeTerminated");
  QDStProject::setModeBatch(false);
  EXPECT_EQ(live.ops, (QStringList{"create Reporter1 alone", "Reporter1 P.T", "Reporter1 files t.xrd mode 5"}));
}

// --- applications and libraries ---

TEST_F(TestNodeTest, ApplicationAndLibraryWriteTheirAnalysisFilesAndProgram) {
  auto* app = new QDStNodeApplication(QStringLiteral("App"), project.get(), nullptr);
  project->addChild(app, nullptr);
  app->addOutFileName(QStringLiteral("FDC"), dir.filePath(QStringLiteral("it's.fdc")));
  app->addOutFileName(QStringLiteral("TSF"), dir.filePath(QStringLiteral("a.tsf")));
  conf()->setProperty(QStringLiteral("executionFlag"), 0x200 | 0x3F);
  QString env = envText(app);
  EXPECT_TRUE(linesOf(env, {"@OTIFILES", "@TSFFILES"}).isEmpty());  // no test script, no link, no tracing
  EXPECT_EQ(perl(env, QStringLiteral("print join('|', @FDCFILES);")), dir.filePath(QStringLiteral("it's.fdc")));
  conf()->setProperty(QStringLiteral("executionFlag"), 0x800 | 0x3F);
  env = envText(app);
  EXPECT_EQ(linesOf(env, {"@TSFFILES"}), QStringList{"@TSFFILES=('" + dir.filePath("a.tsf") + "');"});

  auto* lib = new QDStNodeLibrary(QStringLiteral("Lib"), project.get(), nullptr);
  project->addChild(lib, nullptr);
  conf()->setProperty(QStringLiteral("testProgram"), QStringLiteral("<default>"));
  conf()->setProperty(QStringLiteral("generationFormat"), QStringLiteral("DLL"));
  conf()->setProperty(QStringLiteral("libraryDynamicExt"), QStringLiteral("so"));
  conf()->setProperty(QStringLiteral("libraryStaticExt"), QStringLiteral("a"));
  EXPECT_EQ(perl(envText(lib), QStringLiteral("print \"$TESTPROGRAM|$TESTPROGRAM_ABS\";")),
            QStringLiteral("./obj/Lib.so|") + dir.filePath(QStringLiteral("obj/Lib.so")));
  conf()->setProperty(QStringLiteral("generationFormat"), QStringLiteral("LIB"));
  EXPECT_TRUE(lib->libraryFile().endsWith(QStringLiteral("Lib.a")));
  // With a link to a node without OTI files the line is there, empty.
  app->addChild(new QDStNodeLink(lib, app, nullptr), nullptr);
  EXPECT_EQ(linesOf(envText(app), {"@OTIFILES"}), QStringList{"@OTIFILES=();"});
  EXPECT_TRUE(app->toString().startsWith(QStringLiteral("<application>\n  <test>")));
  EXPECT_TRUE(lib->toString().startsWith(QStringLiteral("<library>\n  <group>")));
}

TEST_F(TestNodeTest, PreparationRunsFollowTheLanguageAndTheAnalyses) {
  auto* app = new QDStNodeApplication(QStringLiteral("App"), project.get(), nullptr);
  project->addChild(app, nullptr);
  QString script, extra;
  using namespace QDStNodePreparation;
  EXPECT_FALSE(choose(app, Probes | AdaPort | JavaForAnalysis, script, extra));
  conf()->setProperty(QStringLiteral("st_custom"), true);
  EXPECT_TRUE(choose(app, Probes | AdaPort | JavaForAnalysis, script, extra));
  EXPECT_EQ(script, QStringLiteral("Probe.pl"));
  EXPECT_EQ(extra, QStringLiteral("@SOURCES=();\n"));
  conf()->setProperty(QStringLiteral("st_custom"), false);
  conf()->setProperty(QStringLiteral("sourceLanguage"), QStringLiteral("JAVA"));
  conf()->setProperty(QStringLiteral("executionFlag"), 0x800 | 0x3F);  // memory profiling only
  EXPECT_FALSE(choose(app, Probes | AdaPort | JavaForAnalysis, script, extra));
  EXPECT_TRUE(choose(app, JavaAlways, script, extra));
  EXPECT_EQ(script, QStringLiteral("TDPBatchJava.pl"));
  conf()->setProperty(QStringLiteral("sourceLanguage"), QStringLiteral("ADA"));
  EXPECT_TRUE(choose(app, AdaPort, script, extra));
  EXPECT_EQ(script, QStringLiteral("AdaTDP.pl"));
  // After a failed preparation the chain ends; after a successful one every node below is rebuilt.
  auto* group = new QDStNodeGroup(QStringLiteral("G"), app, nullptr);
  app->addChild(group, nullptr);
  QSignalSpy finished(app, &QDStNode::buildExecuteFinished);
  QSignalSpy built(group, &QDStNode::buildExecuteStarted);
  app->setLastExecutionResult(QDStData::ExecFailed);
  QMetaObject::invokeMethod(app, "preparationTerminated");
  EXPECT_EQ(finished.count(), 1);
  EXPECT_EQ(built.count(), 0);
  app->setLastExecutionResult(QDStData::ExecSucceeded);
  QMetaObject::invokeMethod(app, "preparationTerminated");
  EXPECT_EQ(built.count(), 1);  // up to date before, built now
}

// --- testing nodes ---

TEST_F(TestNodeTest, ComponentTestingKeepsOneActiveScript) {
  project->createObjectView();
  auto* t = new QDStNodeUnitTesting(QStringLiteral("T"), project.get(), nullptr);
  project->addChild(t, nullptr);
  QDStData* f1 = project->addFile(QStringLiteral("one.ptu"));
  QDStData* f2 = project->addFile(QStringLiteral("two.ptu"));
  QDStData* f3 = project->addFile(QStringLiteral("three.ptu"));
  ASSERT_TRUE(f1 && f2 && f3);
  auto* one = new QDStNodeUnitTestingScript(f1, t, nullptr);
  t->addChild(one, nullptr);
  EXPECT_TRUE(live.questions.isEmpty());
  live.choice = 1;  // add, the active one excluded
  auto* two = new QDStNodeUnitTestingScript(f2, t, one);
  t->addChild(two, one);
  EXPECT_EQ(one->state(), QDStNode::ExcludeForBuild);
  EXPECT_EQ(two->parent(), t);
  live.choice = 2;  // cancel: the new node is not kept
  auto* three = new QDStNodeUnitTestingScript(f3, t, two);
  t->addChild(three, two);
  EXPECT_EQ(three->parent(), nullptr);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(live.questions.size(), 2);
  EXPECT_EQ(perl(envText(t), QStringLiteral("print \"$UNITTESTING_TESTSCRIPTNAME|$MATLAB\";")),
            dir.filePath(QStringLiteral("two.ptu")) + QStringLiteral("|0"));
}

TEST_F(TestNodeTest, ObjectTestingOrdersScriptsAndSources) {
  project->createObjectView();
  auto* t = new QDStNodeObjectTesting(QStringLiteral("O"), project.get(), nullptr);
  project->addChild(t, nullptr);
  auto add = [&](const char* file, QDStData* after) {
    QDStData* item = project->addFile(QString::fromLatin1(file));
    QDStNode* n = QString::fromLatin1(file).endsWith(QLatin1String(".cpp"))
                      ? static_cast<QDStNode*>(new QDStNodeSource(item, t, after))
                      : new QDStNodeTestScript(item, t, after);
    t->addChild(n, after);
    return n;
  };
  QDStNode* a = add("a.otc", nullptr);
  QDStNode* b = add("b.otd", a);
  add("c.otc", b);     // before b.otd: first
  add("d.otd", nullptr);  // after the leading .otc scripts
  add("x.cpp", nullptr);  // last
  EXPECT_EQ(childNames(t), QStringLiteral("c.otc,a.otc,d.otd,b.otd,x.cpp"));
}

TEST_F(TestNodeTest, JavaTestingAlwaysNamesItsStaticTraces) {
  auto* t = new QDStNodeJavaTesting(QStringLiteral("J"), project.get(), nullptr);
  project->addChild(t, nullptr);
  conf()->setProperty(QStringLiteral("executionFlag"), 0x3F);
  EXPECT_EQ(linesOf(envText(t), {"@TSFFILES"}), QStringList{"@TSFFILES=();"});
  EXPECT_FALSE(t->mustRebuilt());
  conf()->setProperty(QStringLiteral("sourceLanguage"), QStringLiteral("JAVA"));
  EXPECT_TRUE(t->mustRebuilt());
  project->createObjectView();
  t->addTestScriptFiles({dir.filePath(QStringLiteral("A.java")), dir.filePath(QStringLiteral("B.java"))});
  EXPECT_EQ(childNames(t), QStringLiteral("A.java,B.java"));
  EXPECT_TRUE(t->child()->inherits("QDStNodeJavaTestingScript"));
  EXPECT_EQ(static_cast<QDStNode*>(t->child())->perlScriptAfterChildren(), QStringLiteral("Source.pl"));
}
