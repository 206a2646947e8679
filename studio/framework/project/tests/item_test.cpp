// Project items: the tree and its events, lookups, the XML form and its
// value encodings, the factory, quids, undo, clipboard and drag data.
#include "model_fixture.h"
#include "project/qdstnullstudio.h"

#include "project/qdstdatafactory.h"
#include "project/qdstnodelink.h"
#include "project/qdstundo.h"

#include <QDomDocument>
#include <QProcess>
#include <QSignalSpy>

namespace {

// The text of a value after writing it into an element, parsing it and decoding it.
QString throughXml(const QString& value) {
  QDomDocument doc;
  EXPECT_TRUE(doc.setContent(QStringLiteral("<v>") + QDStData::stringToXMLValue(value) + QStringLiteral("</v>")));
  return QDStData::xmlValueToString(doc.documentElement().text());
}

QDStData* parse(const QString& text, QDStData* parent = nullptr, QDStData* after = nullptr) {
  QDomDocument doc;
  if (!doc.setContent(text)) return nullptr;
  return QDStDataFactory::create(doc.documentElement(), 1, parent, after);
}

bool xmllintAccepts(const QString& text) {
  QProcess p;
  p.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("-")});
  p.write(text.toUtf8());
  p.closeWriteChannel();
  return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

}  // namespace

using ItemTest = ModelTest;

TEST_F(ItemTest, AddingAndRemovingTellTheTreeAndMarkEveryAncestorModified) {
  QDStNodeGroup* a = group(QStringLiteral("A"), project.get());
  QDStNodeGroup* b = group(QStringLiteral("B"), a);
  project->setModified(false);
  a->setModified(false);
  QSignalSpy added(a, &QDStData::childAdded), removed(a, &QDStData::childRemoved);
  // Re-announcing a child in place keeps its place but still tells everyone.
  auto* c = group(QStringLiteral("C"), a, b);
  a->addChild(c, nullptr);
  EXPECT_EQ(childNames(a), QStringLiteral("B,C"));
  EXPECT_EQ(added.count(), 2);
  project->setModified(false);
  a->setModified(false);
  b->remove();
  EXPECT_EQ(removed.count(), 1);
  EXPECT_EQ(childNames(a), QStringLiteral("C"));
  EXPECT_TRUE(a->isModified());
  EXPECT_TRUE(project->isModified());
  EXPECT_EQ(b->parent(), nullptr);
  delete b;
  // Attaching after the parent itself puts the item first.
  auto* d = new QDStNodeGroup(QStringLiteral("D"), a, a);
  EXPECT_EQ(a->child(), d);
  // An item is never put below itself.
  c->addChild(a, nullptr);
  EXPECT_EQ(a->parent(), project.get());
}

TEST_F(ItemTest, LookupsFollowPathsAndClasses) {
  QDStNodeGroup* tests = group(QStringLiteral("Tests"), project.get());
  QDStNodeGroup* unit = group(QStringLiteral("Unit1"), tests);
  EXPECT_EQ(project->findNode(QStringLiteral("Tests.Unit1")), unit);
  EXPECT_EQ(project->findNode(QString()), nullptr);
  EXPECT_EQ(project->findNode(QStringLiteral("Tests.Missing")), nullptr);
  // The exact class only for searchChildOfClass; subclasses for the others.
  EXPECT_EQ(project->searchChildOfClass(QStringLiteral("Unit1"), "QDStNodeContainer", true), nullptr);
  EXPECT_EQ(project->searchChildOfClass(QStringLiteral("Unit1"), "QDStNodeGroup", true), unit);
  EXPECT_EQ(unit->parentOfClass("QDStNodeContainer"), tests);
  EXPECT_EQ(project->childrenOfClass("QDStNode", true).size(), 2);
  unit->setRenameable(false);
  QSignalSpy renamed(unit, &QDStData::renamed);
  unit->setName(QStringLiteral("Other"));
  EXPECT_EQ(unit->name(), QStringLiteral("Unit1"));
  EXPECT_EQ(renamed.count(), 0);
}

TEST_F(ItemTest, ValuesComeBackFromTheirXmlText) {
  for (const QString& v : {QStringLiteral("a<b,c&d>e"), QStringLiteral("<&>"), QStringLiteral("x,,y")})
    EXPECT_EQ(throughXml(v), v) << qPrintable(v);
  EXPECT_EQ(QDStData::stringToXMLValue(QStringLiteral("<,&")), QStringLiteral("&amp;lt;#comma#&amp;"));
  // A "#comma#" typed by the user comes back as a comma.
  EXPECT_EQ(throughXml(QStringLiteral("a#comma#b")), QStringLiteral("a,b"));
  EXPECT_EQ(QDStData::xmlValueToStringList(QStringLiteral("a,,b")), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
  const QDStStringMap map = QDStData::xmlValueToStringMap(QStringLiteral("k=v,lone"));
  EXPECT_EQ(map.value(QStringLiteral("k")), QStringLiteral("v"));
  EXPECT_TRUE(map.contains(QStringLiteral("lone")));
  EXPECT_EQ(QDStData::xmlValueToInt(QStringLiteral("x")), 0);
  EXPECT_FALSE(QDStData::xmlValueToBool(QStringLiteral("True")));
}

TEST_F(ItemTest, DataElementWritesResultsKeptAndReadsWhatIsThere) {
  QDStNodeGroup* g = group(QStringLiteral("G"), project.get());
  for (auto [result, written] : {std::pair{QDStData::ExecFailed, 1}, std::pair{QDStData::ExecRunning, 5},
                                 std::pair{QDStData::ExecRunningBusy, 5}, std::pair{QDStData::ExecStopped, 2}}) {
    g->setLastExecutionResult(result);
    EXPECT_TRUE(text(g).contains(QStringLiteral("<executionResult>%1</executionResult>").arg(written)));
  }
  // Without sorted and executionResult the item loads, with two lines of errors.
  QDStData::_lastErrorString.clear();
  std::unique_ptr<QDStData> item(
      parse(QStringLiteral("<group><node><data><name>N</name><quid>77</quid></data></node></group>")));
  ASSERT_TRUE(item);
  EXPECT_EQ(item->quid(), 77u);
  EXPECT_EQ(item->lastExecutionResult(), QDStData::ExecUnknown);
  EXPECT_EQ(QDStData::_lastErrorString.count(u'\n'), 2) << qPrintable(QDStData::_lastErrorString);
}

TEST_F(ItemTest, TreeRoundTripsThroughXmlAcceptedByXmllint) {
  QDStNodeGroup* a = group(QStringLiteral("it's <a>, \"b\" & c"), project.get());
  QDStNodeGroup* b = group(QStringLiteral("B"), a);
  group(QStringLiteral("C"), a, b);
  b->setState(QDStNode::ReportFilesOnly);
  b->setBackgroundMode(true);
  b->setPerlScriptAfterChildren(QStringLiteral("Library.pl"));
  b->configuration(QStringLiteral("Debug"))->setProperty(QStringLiteral("ge_incdir"), QStringList{QStringLiteral("x,y"), QStringLiteral("z")});
  b->addOutFileName(QStringLiteral("obj"), dir.filePath(QStringLiteral("obj/b.o")));
  const QString first = text(a);
  EXPECT_TRUE(xmllintAccepts(first)) << qPrintable(first);
  std::unique_ptr<QDStData> copy(parse(first));
  ASSERT_TRUE(copy);
  EXPECT_TRUE(copy->isValid());
  EXPECT_EQ(copy->name(), a->name());
  EXPECT_EQ(childNames(copy.get()), QStringLiteral("B,C"));
  EXPECT_EQ(text(copy.get()), first);
  auto* b2 = QDStNode::toNode(copy->child());
  EXPECT_EQ(b2->state(), QDStNode::ReportFilesOnly);
  EXPECT_EQ(b2->configuration(QStringLiteral("Debug"))->property(QStringLiteral("ge_incdir")).toStringList(),
            (QStringList{QStringLiteral("x,y"), QStringLiteral("z")}));
}

TEST_F(ItemTest, NodeElementTakesTheLaterStateAndReportsUnknownElements) {
  std::unique_ptr<QDStData> item(parse(QStringLiteral(
      "<group><node><data><name>N</name></data><state>2</state><checked>true</checked><bogus/></node></group>")));
  ASSERT_TRUE(item);
  EXPECT_EQ(QDStNode::toNode(item.get())->state(), QDStNode::ExcludeForBuild);
  // An unknown child element clears the valid flag of its parent.
  std::unique_ptr<QDStData> bad(parse(QStringLiteral(
      "<group><node><data><name>N</name></data></node><group_child><nothing_known/></group_child></group>")));
  ASSERT_TRUE(bad);
  EXPECT_FALSE(bad->isValid());
  EXPECT_TRUE(QDStData::_lastErrorString.contains(QStringLiteral("No plugin found for feature \"nothing_known\"")));
}

TEST_F(ItemTest, FactoryAsksThePluginsForOtherNamesAndRemembersWhoAnswered) {
  struct ConfPlugin : QDStStaticInterface {
    QList<QUuid> interfaceIds() const override { return {QDStInterfaceId::configuration}; }
  } conf;
  struct NodePlugin : QDStTestNodePlugin {
    QDStData* createItem(const QString& tag, const QDomElement&, int, QDStData* parent, QDStData* after) override {
      return new QDStNodeGroup(tag, parent, after);
    }
  } node;
  QDStNodePluginCenter* center = QDStNodePluginCenter::nodePluginCenter();
  center->registerComponent(QStringLiteral("confkind"), QDStInterfaceId::configuration, &conf);
  center->registerComponent(QStringLiteral("Folder"), QDStInterfaceId::node, &node);
  QDStDataFactory::clearPluginCache();
  // A capital F is not the vocabulary's "folder": the plug-in makes it.
  std::unique_ptr<QDStData> made(parse(QStringLiteral("<Folder/>")));
  ASSERT_TRUE(made);
  EXPECT_EQ(made->name(), QStringLiteral("Folder"));
  const int before = center->queryCount();
  EXPECT_EQ(parse(QStringLiteral("<confkind/>")), nullptr);
  const int first = center->queryCount() - before;
  EXPECT_EQ(parse(QStringLiteral("<confkind/>")), nullptr);
  EXPECT_EQ(center->queryCount() - before, first);  // cached: no new query
  EXPECT_EQ(parse(QStringLiteral("<nobody/>")), nullptr);
  const int afterNobody = center->queryCount();
  EXPECT_EQ(parse(QStringLiteral("<nobody/>")), nullptr);
  EXPECT_EQ(center->queryCount() - afterNobody, 3);  // asked again, all three interfaces
  EXPECT_EQ(node.references(), 0u);
  center->unregisterComponent(&conf);
  center->unregisterComponent(&node);
}

TEST_F(ItemTest, FreshQuidsFollowTheLargestAndDuplicatesAreRekeyed) {
  QDStNodeGroup* a = group(QStringLiteral("A"), project.get());
  std::unique_ptr<QDStData> loaded(parse(QStringLiteral("<group><node><data><name>L</name><quid>900000</quid></data></node></group>")));
  auto* fresh = new QDStNodeGroup(QStringLiteral("F"), nullptr, nullptr);
  EXPECT_GT(fresh->quid(), 900000u);
  delete fresh;
  // A pasted copy of A comes back with a quid of its own.
  a->copy();
  project->paste();
  ASSERT_EQ(childNames(project.get()), QStringLiteral("A,A"));
  EXPECT_NE(project->child()->quid(), a->quid());
  // Two items of one file with the same quid get distinct ones when read.
  std::unique_ptr<QDStData> twins(parse(QStringLiteral(
      "<group><node><data><name>T</name><quid>5</quid></data></node><group_child>"
      "<group><node><data><name>x</name><quid>5</quid></data></node></group>"
      "<group><node><data><name>y</name><quid>6</quid></data></node></group></group_child></group>")));
  ASSERT_TRUE(twins);
  EXPECT_EQ(twins->quid(), 5u);
  EXPECT_NE(twins->child()->quid(), 5u);
  EXPECT_EQ(twins->child()->next()->quid(), 6u);
}

TEST_F(ItemTest, DeleteUndoRestoresPlaceQuidAndChildrenAndRedoDeletesAgain) {
  QDStNodeGroup* first = group(QStringLiteral("First"), project.get());
  QDStNodeGroup* middle = group(QStringLiteral("Middle"), project.get(), first);
  group(QStringLiteral("Last"), project.get(), middle);
  group(QStringLiteral("Inner"), middle);
  const quint32 quid = middle->quid();
  middle->del();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(childNames(project.get()), QStringLiteral("First,Last"));
  ASSERT_TRUE(QDStData::isUndoAvailable());
  QDStData::undo();
  EXPECT_EQ(childNames(project.get()), QStringLiteral("First,Middle,Last"));
  QDStData* back = project->findNode(QStringLiteral("Middle"));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->quid(), quid);
  EXPECT_EQ(childNames(back), QStringLiteral("Inner"));
  EXPECT_TRUE(QDStData::isRedoAvailable());
  QDStData::redo();
  EXPECT_EQ(childNames(project.get()), QStringLiteral("First,Last"));
  QDStData::undo();
  // Any new change makes the redo go.
  project->findNode(QStringLiteral("Last"))->del();
  EXPECT_FALSE(QDStData::isRedoAvailable());
}

TEST_F(ItemTest, UndoNeverTouchesItemsDestroyedMeanwhile) {
  QDStNodeGroup* parent = group(QStringLiteral("Parent"), project.get());
  group(QStringLiteral("Child"), parent)->del();
  delete parent;  // the place the child would come back to is gone
  QDStData::undo();
  EXPECT_EQ(project->child(), nullptr);
  QDStNodeGroup* pasted = group(QStringLiteral("Pasted"), project.get());
  pasted->copy();
  project->paste();
  delete project->child();  // the pasted item, deleted by another operation
  QDStData::undo();
  EXPECT_EQ(childNames(project.get()), QStringLiteral("Pasted"));
}

TEST_F(ItemTest, PasteAddsFirstAndUndoTakesItBack) {
  QDStNodeGroup* a = group(QStringLiteral("A"), project.get());
  QDStNodeGroup* b = group(QStringLiteral("B"), project.get(), a);
  b->copy();
  a->paste();
  EXPECT_EQ(childNames(a), QStringLiteral("B"));
  QDStData::undo();
  EXPECT_EQ(childNames(a), QString());
  QDStData::redo();
  EXPECT_EQ(childNames(a), QStringLiteral("B"));
  // Text that is not XML pastes nothing and says nothing.
  ui.setClipboardText(QStringLiteral("not < xml"));
  a->paste();
  EXPECT_EQ(childNames(a), QStringLiteral("B"));
  EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(ItemTest, MovesAcceptOnlyLiveItemsOfThisProcess) {
  QDStNodeGroup* a = group(QStringLiteral("A"), project.get());
  QDStNodeGroup* b = group(QStringLiteral("B"), project.get(), a);
  std::unique_ptr<QMimeData> move(b->dragObject(false, nullptr));
  a->drop(move.get());
  EXPECT_EQ(childNames(a), QStringLiteral("B"));
  EXPECT_EQ(childNames(project.get()), QStringLiteral("A"));
  // Onto itself or below itself: nothing.
  std::unique_ptr<QMimeData> self(a->dragObject(false, nullptr));
  b->drop(self.get());
  a->drop(self.get());
  EXPECT_EQ(a->parent(), project.get());
  // A reference made elsewhere (another process, or forged) decodes to nothing.
  QMimeData forged;
  forged.setData(QString::fromLatin1(QDStDataMoveDrag::format),
                 QByteArray::number(QCoreApplication::applicationPid()) + ":1:" + QByteArray::number(b->liveId()));
  QDStData* decoded = b;
  EXPECT_FALSE(QDStDataMoveDrag::decode(&forged, &decoded));
  EXPECT_EQ(decoded, nullptr);
  // A stale reference to a deleted item decodes to nothing.
  std::unique_ptr<QMimeData> stale(b->dragObject(false, nullptr));
  delete b;
  project->drop(stale.get());
  EXPECT_EQ(childNames(project.get()), QStringLiteral("A"));
  // A copy travels as XML.
  std::unique_ptr<QMimeData> copy(a->dragObject(true, nullptr));
  project->drop(copy.get());
  EXPECT_EQ(childNames(project.get()), QStringLiteral("A,A"));
}

TEST_F(ItemTest, AttributesFallBackAlongTheirChain) {
  QDStAttribute<int> base, mid, top;
  base = 7;
  mid.setInherited(&base);
  top.setInherited(&mid);
  EXPECT_EQ(top.value(), 7);
  mid = 3;
  EXPECT_EQ(top.value(), 3);
  QDStAttribute<int> copied(top);
  EXPECT_EQ(copied.inherited(), nullptr);
  QDStAttribute<int> assigned;
  assigned = top;
  EXPECT_EQ(assigned.inherited(), &mid);
  QDPropertyAttrInt edit(QStringLiteral("n"), &top, 0, 100, 1);
  edit.setValue(QVariant(QStringLiteral("12")));
  EXPECT_EQ(edit.value().toInt(), 12);
  EXPECT_TRUE(edit.isOverriden());
  edit.reset();
  EXPECT_EQ(edit.value().toInt(), 3);
  EXPECT_TRUE(edit.isResetable());
  QDStAttribute<QString> alone;
  QDPropertyAttrLineEdit line(QStringLiteral("s"), &alone);
  line.setValue(QStringLiteral("kept"));
  line.reset();
  EXPECT_EQ(line.value().toString(), QStringLiteral("kept"));
  EXPECT_FALSE(line.isResetable());
}

TEST_F(ItemTest, InitializeNumbersTheViewersAndServicesAnswerNeutrallyWithout) {
  EXPECT_EQ(QDStData::port(), -1);
  EXPECT_TRUE(QDStData::scriptsDir().isEmpty());
  EXPECT_EQ(QDStData::perlCommand(), QStringList{QString()});
  struct Studio : NullStudio {
    QStringList featureList(const QUuid&) override { return {QStringLiteral("Duv"), QStringLiteral("Reporter")}; }
    QString scriptsDir() override { return QStringLiteral("/s"); }
    QStringList perlCommand() override { return {QStringLiteral("perl")}; }
    int port() override { return 4242; }
  } studio;
  QDStData::initialize(&studio, nullptr);
  EXPECT_EQ(QDStData::getViewerIdByName(QStringLiteral("Reporter")), 1002);
  EXPECT_EQ(QDStData::getViewerIdByName(QStringLiteral("Tvi")), -1);
  EXPECT_EQ(QDStData::getViewerNameById(1000), QStringLiteral("All_Report"));
  EXPECT_EQ(QDStData::port(), 4242);
  ASSERT_TRUE(QDStData::preferences());
  EXPECT_TRUE(QDStData::preferences()->autoTag());
  QDStData::initialize(nullptr, nullptr);
}
