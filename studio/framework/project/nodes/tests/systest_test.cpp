// System testing: the script node and its virtual testers against the
// scenario description, the deployment in the project file and in the Perl
// environment, the rendezvous, the supervision run and the live follow.
#include "nodes_fixture.h"

#include "project/nodes/qdstnodesystemtesting.h"
#include "project/nodes/qdstnodesystemtestingscript.h"
#include "project/nodes/qdstnodevirtualtester.h"

#include <QDir>

using SystemTestingTest = NodesTest;

namespace {

const char* const g_description =
    "SPG_FILE = {\n"
    "  HTS_FILE_LIST = (\"iface.h\");\n"
    "  INSTANCE_LIST = (\"client\", \"server\");\n"
    "  FAMILY_LIST = (\"nominal\", \"stress\");\n"
    "  SCENARIO_TREE = (\"Main\", (\"Inner\", \"Leaf\"), \"Other\");\n"
    "  RDV_LIST = {\n"
    "    RDV { SCENARIO = \"Main.Inner\"; RDV_NAME = \"sync\"; MEMBERS_LIST = (\"client\", \"server\"); };\n"
    "    RDV { SCENARIO = \"Other\"; RDV_NAME = \"sync\"; MEMBERS_LIST = (\"client\"); };\n"
    "    RDV { SCENARIO = (\"Other\"); RDV_NAME = \"done\"; MEMBERS_LIST = (\"server\"); };\n"
    "  };\n"
    "};\n";

QString testerXml(const char* name, const char* cases, const char* instance = "") {
  return QStringLiteral("<virtual_tester><test_script><nodefile_ref><node><data><name>%1</name></data></node>"
                        "<filepath>s.pts</filepath></nodefile_ref><cas_all/><fam_all/><cas_selection>%2"
                        "</cas_selection><fam_selection/></test_script><virtual_tester_child/>%3</virtual_tester>")
      .arg(QString::fromLatin1(name), QString::fromLatin1(cases),
           *instance ? QStringLiteral("<instance>%1</instance>").arg(QString::fromLatin1(instance)) : QString());
}

// A system-testing node with its script and testers, read from XML.
QString systemXml(const QString& testers, const QString& deployment, const char* autoRdv = "true") {
  return QStringLiteral(
             "<system_testing><test><node><data><name>ST</name></data></node><test_child>"
             "<systemtesting_script><test_script><nodefile_ref><node><data><name>s.pts</name></data></node>"
             "<filepath>s.pts</filepath></nodefile_ref><cas_all/><fam_all/><cas_selection/><fam_selection/>"
             "</test_script><filepath>s.pts</filepath><virtual_tester_list>%1</virtual_tester_list>"
             "</systemtesting_script></test_child></test><deployment_table>%2</deployment_table>"
             "<rendezvous_list autogenerate=\"%3\"><rendezvous name=\"sync\" number=\"9\"/>"
             "<rendezvous name=\"kept\" number=\"4\"/><rendezvous name=\"\" number=\"1\"/></rendezvous_list>"
             "<machine_list><machine name=\"m1\"/><machine name=\"\"/></machine_list></system_testing>")
      .arg(testers, deployment, QString::fromLatin1(autoRdv));
}

}  // namespace

TEST_F(SystemTestingTest, TestersFollowTheScenarioDescription) {
  auto* st = static_cast<QDStNodeSystemTesting*>(fromXml(systemXml(
      testerXml("A", "<cas>Main.Inner</cas><cas>Main.Leaf</cas><cas>Main.Gone</cas><cas>Other</cas><cas>Other.X</cas>",
                "client") +
          testerXml("B", "<cas>Main</cas>", "gone") + testerXml("C", ""),
      QString())));
  ASSERT_NE(st, nullptr);
  QDStNodeSystemTestingScript* script = st->testScriptNode();
  ASSERT_NE(script, nullptr);
  EXPECT_EQ(script->virtualTesterNames(), (QStringList{"A", "B", "C"}));
  QDStNodeVirtualTester* a = script->getVT(QStringLiteral("A"));
  a->setSelectedFamilies({QStringLiteral("stress"), QStringLiteral("retired")});
  std::unique_ptr<QDRes> description(QDRes::readText(QByteArray(g_description), QStringLiteral("s.spg")));
  EXPECT_EQ(script->updateVirtualTesters(description.get()), (QStringList{"A", "B", "C"}));
  EXPECT_EQ(a->selectedCases(), (QStringList{"Main.Inner", "Main.Leaf", "Other"}));
  EXPECT_EQ(a->selectedFamilies(), QStringList{"stress"});
  EXPECT_EQ(a->instance(), QStringLiteral("client"));
  EXPECT_TRUE(script->getVT(QStringLiteral("B"))->instance().isNull());
  // Names and instances reach Perl as they are.
  a->setInstance(QStringLiteral("it's"));
  EXPECT_EQ(perl(envText(a), QStringLiteral("print $VT_INSTANCE;")), QStringLiteral("it's"));
  a->setInstance(QStringLiteral("<all>"));
  EXPECT_TRUE(envText(a).endsWith(QStringLiteral("## Virtual Tester Properties\n$VT_INSTANCE=0;\n")));
  // The testers keep their instance in the project file.
  a->setInstance(QStringLiteral("server"));
  EXPECT_EQ(fromXml(st->toString())->toString(), st->toString());
}

TEST_F(SystemTestingTest, TestersAreAddedCopiedAndRemovedByName) {
  auto* st = static_cast<QDStNodeSystemTesting*>(fromXml(systemXml(testerXml("A", "<cas>Other</cas>"), QString())));
  QDStNodeSystemTestingScript* script = st->testScriptNode();
  QDStNodeVirtualTester* added = script->appendVT(QStringLiteral("New"));
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->absolutePath(), script->absolutePath());
  EXPECT_EQ(script->last(), added);
  QDStNodeVirtualTester* copy = script->copyVT(QStringLiteral("A"), QStringLiteral("A"));
  ASSERT_NE(copy, nullptr);  // a second tester of that name: no check
  EXPECT_EQ(copy->selectedCases(), QStringList{"Other"});
  EXPECT_NE(copy->quid(), script->getVT(QStringLiteral("A"))->quid());
  EXPECT_EQ(script->copyVT(QStringLiteral("missing"), QStringLiteral("x")), nullptr);
  EXPECT_TRUE(script->removeVT(QStringLiteral("New")));
  EXPECT_FALSE(script->removeVT(QStringLiteral("New")));
  EXPECT_EQ(st->getVTList().size(), 2);
  // Renaming the script file keeps the testers' names.
  copy->changeFileKey(QStringLiteral("renamed.pts"));
  EXPECT_EQ(copy->name(), QStringLiteral("A"));
}

TEST_F(SystemTestingTest, DeploymentReadsItsDefaultsAndWritesEscapedAttributes) {
  const QString deployment = QStringLiteral(
      "<deployment_data/><deployment_data isActivated=\"false\" vtNodeName=\"A\" instance=\"it's &quot;q&quot;\" "
      "number=\"3\" hostIp=\"h\"/><other/><deployment_data vtNodeName=\"after the end\"/>");
  auto* st = static_cast<QDStNodeSystemTesting*>(fromXml(systemXml(testerXml("A", ""), deployment)));
  ASSERT_EQ(st->getDepList().size(), 2);
  QDStDeploymentData* d = st->getDepData(0);
  EXPECT_TRUE(d->isActivated());
  EXPECT_EQ(d->getNumber(), 1);
  EXPECT_EQ(d->getHostIp(), QStringLiteral("127.0.0.1"));
  EXPECT_EQ(d->getPortAgent(), 10000);
  EXPECT_EQ(st->getDepData(1)->getInstance(), QStringLiteral("it's \"q\""));
  EXPECT_TRUE(st->isRDVAuto());
  EXPECT_EQ(st->getMachineList(), QStringList{"m1"});
  const QString text = st->toString();
  EXPECT_TRUE(text.contains(QStringLiteral(
      "<deployment_data isActivated=\"false\" vtNodeName=\"A\" instance=\"it's &quot;q&quot;\" delay=\"0\" "
      "number=\"3\" occId=\"0\" hostIp=\"h\" portAgent=\"10000\" startRoutine=\"\" />")))
      << qPrintable(text);
  EXPECT_EQ(fromXml(text)->toString(), text);
  // Without a deployment table nothing else is read.
  QString bare = systemXml(QString(), QString());
  bare.replace(QStringLiteral("<deployment_table></deployment_table>"), QString());
  auto* without = static_cast<QDStNodeSystemTesting*>(fromXml(bare));
  EXPECT_TRUE(without->getMachineList().isEmpty());
  EXPECT_FALSE(without->isRDVAuto());
  EXPECT_TRUE(without->getRdvList().isEmpty());
}

TEST_F(SystemTestingTest, TheOldFormStartsRecordsFromTheirDefaults) {
  std::unique_ptr<QDRes> old(QDRes::readText(
      "node = { deployment_data = ((true, \"A\", \"client\", 2, 3), (false)); rendezvous_auto = true;"
      " rendezvous_list = { rendezvous = { Name = \"r\"; Number = 2; }; other = { Name = \"x\"; Number = 1; };"
      " rendezvous = { Name = \"lonely\"; }; }; machines = (\"m\", 3, \"n\"); };",
      QStringLiteral("old")));
  ASSERT_NE(old.get(), nullptr);
  QDStNodeSystemTesting st(old.get(), project.get(), nullptr);
  ASSERT_EQ(st.getDepList().size(), 2);
  EXPECT_EQ(st.getDepData(0)->getDelay(), 2);
  EXPECT_EQ(st.getDepData(0)->getNumber(), 3);
  EXPECT_TRUE(st.getDepData(0)->getHostIp().isNull());  // a record's own default, not the file's
  EXPECT_FALSE(st.getDepData(1)->isActivated());
  EXPECT_EQ(st.getDepData(1)->getNumber(), 0);
  EXPECT_TRUE(st.isRDVAuto());
  EXPECT_EQ(st.getMachineList(), QStringList{"m"});
  st.setRDVAuto(false);
  EXPECT_EQ(linesOf(envText(&st), {"             [", "               '"}).size(), 2);  // "r" = 2 only
}

// The deployment and rendezvous lists, read back by Perl.
TEST_F(SystemTestingTest, DeploymentAndRendezvousReachPerl) {
  const QString deployment = QStringLiteral(
      "<deployment_data vtNodeName=\"A\" instance=\"client\" number=\"2\" hostIp=\"a'b\\c\" startRoutine=\"go\"/>"
      "<deployment_data vtNodeName=\"Gone\" instance=\"client\" number=\"8\"/>"
      "<deployment_data isActivated=\"false\" vtNodeName=\"B\" instance=\"server\" number=\"5\"/>"
      "<deployment_data vtNodeName=\"B\" instance=\"&lt;All&gt;\" number=\"4\"/>"
      "<deployment_data vtNodeName=\"B\" instance=\"server\" number=\"1\" delay=\"3\" occId=\"2\" portAgent=\"99\"/>");
  auto* st = static_cast<QDStNodeSystemTesting*>(
      fromXml(systemXml(testerXml("A", "<cas>Main.Inner</cas><cas>Other</cas>") + testerXml("B", "<cas>Other</cas>"),
                        deployment)));
  conf()->setProperty(QStringLiteral("ge_host_workdir"), QStringLiteral("tmp"));
  const QString code = QStringLiteral(
      "print join('|', map { join(',', @$_) } @VT_DEP_CONF), \"\\n\"; "
      "print defined(@VT_RDV_CONF) ? join('|', map { join(',', @$_) } @VT_RDV_CONF) : 'none', \"\\n\";")
                           .replace(QStringLiteral("defined(@VT_RDV_CONF)"), QStringLiteral("scalar(@VT_RDV_CONF)"));
  // Automatic rendezvous with a script never tagged: no rendezvous list.
  EXPECT_EQ(perl(envText(st), code),
            QStringLiteral("A,client,0,2,0,a'b\\c,10000,tmp,obj,out,go|B,,0,4,0,127.0.0.1,10000,tmp,obj,out,|"
                           "B,server,3,1,2,127.0.0.1,99,tmp,obj,out,\nnone\n"));
  EXPECT_EQ(linesOf(envText(st), {"@VT_RDV_CONF"}).size(), 0);
  // With the description: sync (met in two scenarios) counts A's 2 and B's 1;
  // done counts B's 1; the deactivated record counts nowhere; "kept" goes.
  QDStNodeSystemTestingScript* script = st->testScriptNode();
  {
    QFile spg(dir.filePath(QStringLiteral("s.spg")));
    ASSERT_TRUE(spg.open(QIODevice::WriteOnly));
    spg.write(g_description);
  }
  script->setLastExecutionResult(QDStData::ExecSucceeded);
  QSignalSpy tagged(script, &QDStNodeSystemTestingScript::tagUpdated);
  script->testScriptAnalyseTerminated();
  EXPECT_EQ(tagged.count(), 1);
  ASSERT_NE(script->getTaggedData(), nullptr);
  EXPECT_EQ(perl(envText(st), code).section(u'\n', 1, 1), QStringLiteral("sync,3|done,1"));
  // Numbers entered by the user are written as they are, none for a 0.
  st->setRDVAuto(false);
  st->setRdvList({});
  QDStRDVMember a(QStringLiteral("a"), 1), zero(QStringLiteral("zero"), 0), b(QStringLiteral("it's"), 2);
  st->setRdvList({&a, &zero, &b});
  EXPECT_EQ(perl(envText(st), code).section(u'\n', 1, 1), QStringLiteral("a,1|it's,2"));
}

TEST_F(SystemTestingTest, ASupervisionScriptSwitchesToPostProcessing) {
  auto* st = static_cast<QDStNodeSystemTesting*>(fromXml(systemXml(testerXml("A", ""), QString())));
  auto* spv = static_cast<QDStNodeTestScript*>(fromXml(QStringLiteral(
      "<test_script><nodefile_ref><node><data><name>run.spv</name></data></node><filepath>run.spv</filepath>"
      "</nodefile_ref><cas_all/><fam_all/><cas_selection/><fam_selection/></test_script>")));
  spv->remove();
  st->addChild(spv, st->last());
  EXPECT_EQ(st->spvNode(), spv);
  EXPECT_FALSE(st->enableDeployment());
  st->addOutFileName(QStringLiteral("RIO"), dir.filePath(QStringLiteral("a.rio")));
  st->addOutFileName(QStringLiteral("TDC"), dir.filePath(QStringLiteral("a.tdc")));
  const QString env = envText(st);
  EXPECT_TRUE(env.endsWith(QStringLiteral("@TDC_LIST=(\n               '") + dir.filePath(QStringLiteral("a.tdc")) +
                           QStringLiteral("',\n               ''\n          );\n$DVS_POSTPRO_ONLY=1;\n")))
      << qPrintable(env);
  EXPECT_FALSE(env.contains(QStringLiteral("VT_DEP_CONF")));
  // A supervision script outside a system-testing node runs nothing.
  spv->remove();
  project->addChild(spv, nullptr);
  QSignalSpy finished(spv, &QDStNode::buildExecuteFinished);
  spv->executeSPV();
  EXPECT_EQ(finished.count(), 1);
  EXPECT_FALSE(QFile::exists(spv->environmentFileName()));
}

TEST_F(SystemTestingTest, LiveFollowOpensTheTraceViewerOnAChannel) {
  auto* st = static_cast<QDStNodeSystemTesting*>(fromXml(systemXml(QString(), QString())));
  EXPECT_TRUE(st->execDynamicFollow());  // off
  conf()->setProperty(QStringLiteral("st_dynfol"), true);
  EXPECT_FALSE(st->execDynamicFollow());
  EXPECT_EQ(live.messages.value(0),
            QStringLiteral("3|UML/SD Viewer|Cannot view dynamic sequence diagram. \nNo static (.tsf) file generated."));
  st->addOutFileName(QStringLiteral("TSD"), dir.filePath(QStringLiteral("s.tsf")));
  EXPECT_TRUE(st->execDynamicFollow());
  EXPECT_EQ(st->connectedTDFChannel(), 7);
  EXPECT_EQ(live.ops, (QStringList{"create Tracer1", "Tracer1 P.ST", "Tracer1 files s.tsf +  mode 4",
                                   "Tracer1 mode 4", "Tracer1 shown", "Tracer1 focus"}));
  EXPECT_EQ(studio.channelLog.last(), QStringLiteral("Tracer1 <- 1streamCharReceived(const char*)"));
  studio.channelFree = false;
  EXPECT_FALSE(st->execDynamicFollow());
  EXPECT_EQ(st->connectedTDFChannel(), -1);
}

TEST_F(SystemTestingTest, TypedefListsAndTaggingNeeds) {
  {
    QFile f(dir.filePath(QStringLiteral("typedeftags")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("T1,struct,3,4\nT2,,x,5\nT3\n");
  }
  const TypedefNodeList list = QDStNodeSystemTestingScript::readTypedefs(dir.filePath(QStringLiteral("typedeftags")));
  ASSERT_EQ(list.size(), 3);
  EXPECT_EQ(list[0].info, QStringLiteral("struct"));
  EXPECT_EQ(list[0].number2, 4);
  EXPECT_EQ(list[1].info, QStringLiteral("x"));  // the empty field shifts the others
  EXPECT_EQ(list[1].number1, 5);
  EXPECT_EQ(list[1].number2, -1);
  EXPECT_TRUE(list[2].info.isEmpty());
  auto* st = static_cast<QDStNodeSystemTesting*>(fromXml(systemXml(QString(), QString())));
  QDStNodeSystemTestingScript* script = st->testScriptNode();
  touch(dir.filePath(QStringLiteral("s.pts")), -100);
  EXPECT_TRUE(script->isTaggingNeeded());  // nothing tagged yet
  // A failed tagging says so and leaves nothing tagged; the build of the node fails.
  script->setLastExecutionResult(QDStData::ExecFailed);
  script->testScriptAnalyseTerminated();
  EXPECT_EQ(live.messages.value(0), QStringLiteral("3|Kolvane|s.pts\nAbnormally terminated script analysis.\n"));
  EXPECT_EQ(script->getTaggedData(), nullptr);
}

// The deployment script is asked a name (".spv" added unless it ends so in
// any case), generated by the port's script and added to the node.
TEST_F(SystemTestingTest, DeploymentScriptsAreNamedGeneratedAndAdded) {
  project->createObjectView();
  auto* st = static_cast<QDStNodeSystemTesting*>(fromXml(systemXml(testerXml("A", ""), QString())));
  QDir(dir.path()).mkpath(QStringLiteral("scripts"));
  {
    QFile script(dir.filePath(QStringLiteral("scripts/Gravenel.pl")));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("our ($DVS_GENERATE_DEP, $DVS_GENERATED_SPV); do $ARGV[0] or die;\n"
                 "exit 1 if $DVS_GENERATED_SPV =~ /fail/;\n"
                 "open my $f, '>', $DVS_GENERATED_SPV or die; print $f \"generated $DVS_GENERATE_DEP\\n\"; close $f;\n");
  }
  struct PerlStudio : ViewerStudio {
    QString scripts;
    QStringList perlCommand() override { return {QStringLiteral("perl")}; }
    QString scriptsDir() override { return scripts; }
  } perlStudio;
  perlStudio.scripts = dir.filePath(QStringLiteral("scripts"));
  QDStData::initialize(&perlStudio, nullptr);
  live.texts = QStringList{QStringLiteral("it's.SPV"), QStringLiteral("deploy"), QStringLiteral("fail")};
  st->deploymentScript();
  st->deploymentScript();
  EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("it's.SPV"))));
  EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("deploy.spv"))));
  EXPECT_EQ(childNames(st), QStringLiteral("s.pts,it's.SPV,deploy.spv"));
  EXPECT_EQ(st->spvNode()->name(), QStringLiteral("it's.SPV"));
  st->deploymentScript();
  EXPECT_EQ(live.messages, QStringList{"3|Generate Deployment Script|Cannot generate script."});
  EXPECT_EQ(childNames(st), QStringLiteral("s.pts,it's.SPV,deploy.spv"));
  QDStData::initialize(&studio, nullptr);
}
