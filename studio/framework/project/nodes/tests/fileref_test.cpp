// File references, test scripts, sources, the script analysis of
// component tests, and user commands.
#include "nodes_fixture.h"

#include "project/nodes/qdstnodesource.h"
#include "project/nodes/qdstnodetest.h"
#include "project/nodes/qdstnodeunittesting.h"
#include "project/nodes/qdstnodeunittestingscript.h"
#include "project/nodes/qdstnodeuser.h"
#include "project/nodes/qdstscripttags.h"
#include "projectfiles/qdstfile.h"

#include <QDir>
#include <QMimeData>

using FileRefTest = NodesTest;

namespace {
QString refXml(const char* kind, const QString& key, const QString& extra = QString()) {
  const QString ref = QStringLiteral("<nodefile_ref><node><data><name>n</name></data></node><filepath>%1</filepath>"
                                     "</nodefile_ref>")
                          .arg(key);
  if (QLatin1String(kind) == QLatin1String("source"))
    return QStringLiteral("<source>%1%2<source_child/></source>").arg(ref, extra);
  if (QLatin1String(kind) == QLatin1String("unittesting_script"))
    return QStringLiteral("<unittesting_script><test_script>%1%2</test_script></unittesting_script>").arg(ref, extra);
  return QStringLiteral("<test_script>%1%2</test_script>").arg(ref, extra);
}

// A resource text read as a tree (owned by the caller).
QDRes* resource(const char* text) { return QDRes::readText(QByteArray(text), QStringLiteral("test")); }
}  // namespace

TEST_F(FileRefTest, KeysStayRelativeToTheNodeWhereverItGoes) {
  auto* s = static_cast<QDStNodeSource*>(fromXml(refXml("source", dir.filePath(QStringLiteral("src/a.c")))));
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->fileKey(), QStringLiteral("./src/a.c"));
  EXPECT_EQ(s->absolutePath(), dir.filePath(QStringLiteral("src/a.c")));
  EXPECT_TRUE(s->toString().contains(QStringLiteral("<filepath>./src/a.c</filepath>")));
  EXPECT_EQ(s->property("absolutePath").toString(), s->absolutePath());
  EXPECT_EQ(s->fileType(), QStringLiteral("C"));
  EXPECT_EQ(s->languageType(), 1u);
  // Drag and copy carry the absolute path; the node keeps its key.
  std::unique_ptr<QMimeData> drag(s->dragObject(true, nullptr));
  EXPECT_TRUE(QString::fromUtf8(drag->data(QStringLiteral("text/item-copy-data"))).contains(dir.filePath(QStringLiteral("src/a.c"))));
  EXPECT_EQ(s->fileKey(), QStringLiteral("./src/a.c"));
  // Below a group that is taken out the key becomes absolute; put back, relative again.
  QDStNodeGroup* g = group(QStringLiteral("G"), project.get());
  s->remove();
  g->addChild(s, nullptr);
  g->remove();
  EXPECT_EQ(s->fileKey(), dir.filePath(QStringLiteral("src/a.c")));
  project->addChild(g, nullptr);
  EXPECT_EQ(s->fileKey(), QStringLiteral("./src/a.c"));
  // A file reference dropped on one goes beside it, right after it.
  auto* other = static_cast<QDStNodeFileRef*>(fromXml(refXml("source", QStringLiteral("b.c"))));
  other->remove();
  s->addChild(other, nullptr);
  EXPECT_EQ(other->parent(), g);
  EXPECT_EQ(s->next(), other);
  EXPECT_TRUE(s->acceptDrop(other));
}

TEST_F(FileRefTest, ANewKeyRenamesTheNodeTheFileItemAndItsOtherReferences) {
  project->createObjectView();
  auto* t = new QDStNodeUnitTesting(QStringLiteral("T"), project.get(), nullptr);
  project->addChild(t, nullptr);
  QDStData* item = project->addFile(QStringLiteral("old.c"));
  ASSERT_NE(item, nullptr);
  auto* a = new QDStNodeSource(item, t, nullptr);
  t->addChild(a, nullptr);
  auto* b = new QDStNodeSource(item, t, a);
  t->addChild(b, a);
  EXPECT_EQ(a->file(), item);
  a->setFileKey(QStringLiteral("./new.c"));
  EXPECT_EQ(a->name(), QStringLiteral("new.c"));
  EXPECT_EQ(static_cast<QDStFile*>(item)->fileKey(), QStringLiteral("./new.c"));
  EXPECT_EQ(b->name(), QStringLiteral("new.c"));
  EXPECT_EQ(b->fileKey(), QStringLiteral("./new.c"));
  // The property editor goes the same way.
  QDPropertyGroup* properties = a->propertyGroup();
  QDProperty* key = properties->property(QStringLiteral("fileKey"));
  ASSERT_NE(key, nullptr);
  key->setValue(QStringLiteral("./third.c"));
  a->propertyModified(key);
  EXPECT_EQ(b->name(), QStringLiteral("third.c"));
  EXPECT_EQ(properties->property(QStringLiteral("fullPath"))->displayValue(), dir.filePath(QStringLiteral("third.c")));
  delete properties;
}

// The rebuild rule of a file reference, on file times.
TEST_F(FileRefTest, ReferencesAreRebuiltWhenAnInputIsNewerThanAnOutput) {
  auto* s = static_cast<QDStNodeSource*>(fromXml(refXml("source", QStringLiteral("a.c"))));
  touch(dir.filePath(QStringLiteral("a.c")), -100);
  EXPECT_TRUE(s->mustRebuilt());  // no output yet
  s->addOutFileName(QStringLiteral("DUM"), dir.filePath(QStringLiteral("a.dum")));
  EXPECT_TRUE(s->mustRebuilt());  // dummies do not count
  touch(dir.filePath(QStringLiteral("a.o")), -50);
  s->addOutFileName(QStringLiteral("OBJ"), dir.filePath(QStringLiteral("a.o")));
  EXPECT_FALSE(s->mustRebuilt());
  touch(dir.filePath(QStringLiteral("a.c")), -10);
  EXPECT_TRUE(s->mustRebuilt());
  QFile::remove(dir.filePath(QStringLiteral("a.o")));
  touch(dir.filePath(QStringLiteral("a.c")), -100);
  EXPECT_TRUE(s->mustRebuilt());  // a deleted output
  // A test script follows the rule only while the stages p or t are selected.
  auto* script = static_cast<QDStNodeTestScript*>(fromXml(refXml("test_script", QStringLiteral("a.c"))));
  conf()->setProperty(QStringLiteral("executionFlag"), 0x39);
  EXPECT_FALSE(script->mustRebuilt());
  conf()->setProperty(QStringLiteral("executionFlag"), 0x2);
  EXPECT_TRUE(script->mustRebuilt());
}

TEST_F(FileRefTest, SourcesWriteTheirModeAndAcceptOnlyUserCommands) {
  auto* s = static_cast<QDStNodeSource*>(fromXml(refXml("source", QStringLiteral("a.c"),
                                                        QStringLiteral("<source_child><user><node><data><name>u</name>"
                                                                       "</data></node></user><group><node><data><name>g"
                                                                       "</name></data></node></group></source_child>"))));
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->mode(), QDStNodeSource::Reference);
  EXPECT_EQ(childNames(s), QStringLiteral("u"));
  EXPECT_EQ(linesOf(envText(s), {"$CODE_INSERTION"}), QStringList{"$CODE_INSERTION=1;"});
  QDPropertyGroup* properties = s->propertyGroup();
  QDProperty* instrumented = properties->property(QStringLiteral("integrated"));
  instrumented->setValue(1);
  s->propertyModified(instrumented);
  delete properties;
  EXPECT_EQ(s->icon(), QStringLiteral("integratedfile_xpm"));
  EXPECT_EQ(linesOf(envText(s), {"$CODE_INSERTION"}), QStringList{"$CODE_INSERTION=0;"});
  QDStData* back = fromXml(s->toString());
  EXPECT_TRUE(static_cast<QDStNodeSource*>(back)->integratedSource());
  EXPECT_EQ(back->toString(), s->toString());
  auto* java = static_cast<QDStNodeSource*>(fromXml(refXml("source", QStringLiteral("A.java"))));
  properties = java->propertyGroup();
  EXPECT_TRUE(properties->property(QStringLiteral("integrated"))->readOnly());
  delete properties;
}

// Selections and names reach the scripts as Perl reads them, quotes included.
TEST_F(FileRefTest, ScriptListsRoundTripAndReachPerlUnchanged) {
  const QString lists = QStringLiteral(
      "<cas_all><cas>S1</cas><cas>it's</cas></cas_all><fam_all><fam>f</fam></fam_all>"
      "<cas_selection><cas>it's</cas><cas>S1.T\\1</cas></cas_selection><fam_selection><fam>f</fam></fam_selection>");
  auto* script = static_cast<QDStNodeTestScript*>(fromXml(refXml("test_script", QStringLiteral("s.ptu"), lists)));
  ASSERT_NE(script, nullptr);
  EXPECT_EQ(script->allCases(), (QStringList{"S1", "it's"}));
  EXPECT_EQ(perl(envText(script), QStringLiteral("print join('|', @VT_ITEM_SELECTION, @VT_FAM_SELECTION);")),
            QStringLiteral("it's|S1.T\\1|f"));
  EXPECT_EQ(fromXml(script->toString())->toString(), script->toString());
  // A missing list ends the reading of the ones after it.
  auto* partial = static_cast<QDStNodeTestScript*>(
      fromXml(refXml("test_script", QStringLiteral("s.ptu"), QStringLiteral("<fam_all><fam>f</fam></fam_all>"))));
  EXPECT_TRUE(partial->allFamilies().isEmpty());
  EXPECT_FALSE(QDStData::_lastErrorString.isEmpty());
  // The only script of an object-testing node writes an empty OTI list.
  auto* o = new QDStNodeObjectTesting(QStringLiteral("O"), project.get(), nullptr);
  project->addChild(o, nullptr);
  script->remove();
  o->addChild(script, nullptr);
  EXPECT_EQ(linesOf(envText(script), {"@OTIFILES"}), QStringList{"@OTIFILES=();"});
}

// The analysis result updates the lists of a component-test script.
TEST_F(FileRefTest, AnalysisResultsUpdateTheSelection) {
  auto* script = static_cast<QDStNodeUnitTestingScript*>(fromXml(refXml("unittesting_script", QStringLiteral("s.ptu"))));
  ASSERT_NE(script, nullptr);
  std::unique_ptr<QDRes> first(resource(
      "SPG_FILE = { FAMILY_LIST = (\"f1\", \"f2\"); SERVICE_TREE = (\"A\", (\"t1\", \"t2\"), \"B\"); };"));
  script->updateLists(first.get());
  EXPECT_EQ(script->allCases(), (QStringList{"A", "B"}));
  EXPECT_EQ(script->selectedCases(), (QStringList{"A", "B"}));
  EXPECT_EQ(script->selectedFamilies(), (QStringList{"f1", "f2"}));
  // The user keeps one service and one test of the other; a new service joins.
  script->setSelectedCases({QStringLiteral("A"), QStringLiteral("B.t9"), QStringLiteral("A.t2")});
  std::unique_ptr<QDRes> second(resource(
      "SPG_FILE = { SERVICE_TREE = (\"A\", (\"t2\"), \"C\"); };"));
  script->updateLists(second.get());
  EXPECT_EQ(script->selectedCases(), (QStringList{"A", "A.t2", "C"}));
  EXPECT_EQ(script->allFamilies(), (QStringList{"f1", "f2"}));  // no family list: kept
  // A selection without known cases gets no new service.
  script->setAllCases({});
  script->setSelectedCases({QStringLiteral("A")});
  script->updateLists(second.get());
  EXPECT_EQ(script->selectedCases(), QStringList{"A"});
  // An unreadable result empties the case lists.
  script->updateLists(nullptr);
  EXPECT_TRUE(script->allCases().isEmpty());
  EXPECT_TRUE(script->selectedCases().isEmpty());
}

// Without the analyser the build fails with its message and the test
// selection shows a box; a stale result is never read.
TEST_F(FileRefTest, AMissingAnalyserFailsTheBuild) {
  auto* script = static_cast<QDStNodeUnitTestingScript*>(fromXml(refXml("unittesting_script", QStringLiteral("s.ptu"))));
  touch(dir.filePath(QStringLiteral("spgtags")), 0);
  QSignalSpy finished(script, &QDStNode::buildExecuteFinished);
  script->buildNode();
  EXPECT_EQ(finished.count(), 1);
  EXPECT_EQ(script->lastExecutionResult(), QDStData::ExecFailed);
  EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("spgtags"))));
  script->testerConfiguration();
  EXPECT_EQ(live.messages.size(), 1);
  EXPECT_TRUE(live.messages.value(0).endsWith(QStringLiteral("utags -sspgtags s.ptu\nUnable to run command")));
}

TEST_F(FileRefTest, ScriptTagsFindServicesTestsAndFamilies) {
  QDStScriptTags tags;
  tags.scan(QStringLiteral("-- SERVICE commented\n#SERVICE native\nSERVICE A\n  TEST t1\n  FAMILY nominal, robust\n"
                           "END TEST\n  test t2\nfamily nominal\nEND SERVICE\nSERVICE B\nEND SERVICE\n"));
  EXPECT_EQ(tags.families, (QStringList{"nominal", "robust"}));
  ASSERT_EQ(tags.services.size(), 2);
  EXPECT_EQ(tags.services[0].second, (QStringList{"t1", "t2"}));
  std::unique_ptr<QDRes> res(tags.toResource());
  EXPECT_EQ(QDRes::toText(res.get()).simplified(),
            QByteArray("SPG_FILE = { FAMILY_LIST = ( \"nominal\", \"robust\"); SERVICE_TREE = ( \"A\", ( \"t1\", "
                       "\"t2\"), \"B\"); }"));
}

// --- user commands ---

TEST_F(FileRefTest, UserCommandsKeepTheUsersQuotingAndGiveEachFileOneArgument) {
  auto* u = new QDStNodeUser(QStringLiteral("cmd"), project.get(), nullptr);
  project->addChild(u, nullptr);
  u->addOutFileName(QStringLiteral("OBJ"), dir.filePath(QStringLiteral("a b.o")));
  u->addOutFileName(QStringLiteral("OBJ"), dir.filePath(QStringLiteral("it's \"x\".o")));
  conf()->setProperty(QStringLiteral("ge_incdir"), QStringList{QStringLiteral("inc one"), QStringLiteral("two")});
  const struct {
    const char* line;
    QStringList args;
  } cases[] = {
      {"run a  b", {"run", "a", "b"}},
      {"run 'a  b' \"c d\" e\\ f", {"run", "a  b", "c d", "e f"}},
      {"run 'it'\\''s' \"say \\\"hi\\\"\" ''", {"run", "it's", "say \"hi\"", ""}},
      {"run $$NODENAME x$$NODENAME '$$NODENAME'", {"run", "cmd", "xcmd", "$$NODENAME"}},
      {"run $$OBJECTS end", {"run", dir.filePath("a b.o"), dir.filePath("it's \"x\".o"), "end"}},
      {"run $$CPPINCLUDES", {"run", "inc one", "-Itwo"}},
      {"run \"x $$NODENAME\"", {"run", "x cmd"}},
      {"", {}},
  };
  for (const auto& c : cases) {
    conf()->setProperty(QStringLiteral("userCommandLine"), QString::fromUtf8(c.line));
    EXPECT_EQ(u->commandLine(), c.args) << c.line;
  }
  conf()->setProperty(QStringLiteral("userCommandLine"), QStringLiteral("run 'open"));
  QString error;
  EXPECT_TRUE(u->commandLine(&error).isEmpty());
  EXPECT_EQ(error, QStringLiteral("cmd: a quote of the command line is not closed\n"));
}

TEST_F(FileRefTest, UserCommandsRunOnBuildAndReadTheirElement) {
  auto* u = static_cast<QDStNodeUser*>(
      fromXml(QStringLiteral("<user><node><data><name>cmd</name></data></node><user_child/></user>")));
  ASSERT_NE(u, nullptr);
  EXPECT_TRUE(u->catchStdout());
  EXPECT_TRUE(u->catchStderr());
  EXPECT_FALSE(QDStData::_lastErrorString.isEmpty());  // the redirections were missing
  EXPECT_FALSE(u->mustRebuilt());
  u->setCatchStdout(false);
  const QString text = u->toString();
  EXPECT_TRUE(text.contains(QStringLiteral("<redirect_stdout>false</redirect_stdout>")));
  EXPECT_FALSE(static_cast<QDStNodeUser*>(fromXml(text))->catchStdout());
  // Building the command itself runs it.
  conf()->setProperty(QStringLiteral("userCommandLine"), QStringLiteral("perl -e \"exit 3\""));
  QSignalSpy finished(u, &QDStNode::buildExecuteFinished);
  u->build();
  ASSERT_TRUE(finished.count() == 1 || finished.wait(10000));
  EXPECT_EQ(u->lastExecutionResult(), QDStData::ExecFailed);
  EXPECT_FALSE(QFile::exists(u->environmentFileName()));
  conf()->setProperty(QStringLiteral("userCommandLine"), QStringLiteral("no-such-program-here"));
  u->build();
  EXPECT_EQ(u->lastExecutionResult(), QDStData::ExecFailed);
  EXPECT_FALSE(QFile::exists(u->environmentFileName()));
  EXPECT_TRUE(u->acceptDrop(new QDStNodeUser(QStringLiteral("x"), u, nullptr)));
}
