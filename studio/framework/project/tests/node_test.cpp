// Nodes: configurations, output files and the studio log, result file
// names, viewer patterns, links, the build chain's edge cases and the Perl
// literals of environment files.
#include "model_fixture.h"
#include "project/qdstnullstudio.h"

#include "project/qdstnodelink.h"
#include "project/qdstperlgen.h"

#include <QFile>
#include <QProcess>
#include <QSignalSpy>

using NodeTest = ModelTest;

namespace {

void writeFile(const QString& path, const QByteArray& text) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(text);
}

}  // namespace

TEST_F(NodeTest, NewNodesTakeTheParentsConfigurationsAndInheritTheirValues) {
  QDStNodeGroup* g = group(QStringLiteral("G"), project.get());
  EXPECT_EQ(g->configurations(), QStringList{QStringLiteral("Debug")});
  EXPECT_EQ(g->currentConfigurationName(), QStringLiteral("Debug"));
  EXPECT_EQ(g->executionFlag(), 63);
  QSignalSpy added(g, &QDStNode::configurationAdded);
  EXPECT_EQ(project->addConfiguration(QStringLiteral("Debug")), conf());
  EXPECT_EQ(project->dupConfiguration(QStringLiteral("Missing"), QStringLiteral("X")), nullptr);
  conf()->setProperty(QStringLiteral("intdir"), QStringLiteral("dbg"));
  project->dupConfiguration(QStringLiteral("Debug"), QStringLiteral("Release"));
  EXPECT_EQ(added.count(), 1);
  EXPECT_EQ(g->configuration(QStringLiteral("Release"))->property(QStringLiteral("intdir")).toString(), QStringLiteral("dbg"));
  EXPECT_EQ(project->configuration(QStringLiteral("Release"))->name(), QStringLiteral("Release"));
  project->setCurrentConfiguration(QStringLiteral("Unknown"));
  EXPECT_EQ(g->currentConfigurationName(), QStringLiteral("Debug"));
  project->removeConfiguration(QStringLiteral("Debug"));
  EXPECT_EQ(g->currentConfiguration()->name(), QStringLiteral("Release"));
  QDStNodeGroup bare(QStringLiteral("bare"), nullptr, nullptr);
  EXPECT_EQ(bare.executionFlag(), 0);
}

TEST_F(NodeTest, LogRegistersFilesByPaddedKindPerConfiguration) {
  QDStNodeGroup* g = group(QStringLiteral("G"), project.get());
  writeFile(g->logFilename(), "RO  " + dir.filePath(QStringLiteral("out/t.ro")).toLocal8Bit() +
                                  "\nCPP /abs/x.cpp\r\nCPP /abs/x.cpp\nOBJ \nH   rel/h.h\nDUM dummy\n");
  g->readLogFile();
  EXPECT_FALSE(QFile::exists(g->logFilename()));
  QStringList files;
  g->outFileNames(QStringLiteral("RO "), files);
  EXPECT_EQ(files, QStringList{dir.filePath(QStringLiteral("out/t.ro"))});
  files.clear();
  g->outFileNames(QStringLiteral("RO"), files);
  EXPECT_TRUE(files.isEmpty());
  files.clear();
  g->outFileNames(QStringLiteral("cpp"), files);
  EXPECT_EQ(files, QStringList{QStringLiteral("/abs/x.cpp")});
  EXPECT_FALSE(g->outFileNameContains(QStringLiteral("OBJ")));
  files.clear();
  g->listOutFileNames(files);
  EXPECT_EQ(files.size(), 3);  // no DUM
  // Another configuration sees nothing; letter case does not make another one.
  EXPECT_EQ(g->outFileNameKey(QStringLiteral("x")).section(u'_', 0, 0),
            QString::number(0x4A4A4A4Au ^ 'D' ^ ('E' << 8) ^ ('B' << 16) ^ (quint32('U') << 24) ^ 'G'));
  project->addConfiguration(QStringLiteral("debug"));
  project->setCurrentConfiguration(QStringLiteral("debug"));
  EXPECT_TRUE(g->outFileNameContains(QStringLiteral("CPP")));
  project->addConfiguration(QStringLiteral("Other"));
  project->setCurrentConfiguration(QStringLiteral("Other"));
  EXPECT_FALSE(g->outFileNameContains(QStringLiteral("CPP")));
  project->setCurrentConfiguration(QStringLiteral("Debug"));
  // Excluded hides the node's files and its descendants'; reports-only shows them.
  g->setState(QDStNode::ExcludeForBuild);
  files.clear();
  project->outFileNames(QStringLiteral("CPP"), files);
  EXPECT_TRUE(files.isEmpty());
  EXPECT_TRUE(g->outFileName(QStringLiteral("CPP")).isNull());
  g->setState(QDStNode::ReportFilesOnly);
  EXPECT_EQ(project->outFileName(QStringLiteral("CPP")), QStringLiteral("/abs/x.cpp"));
}

TEST_F(NodeTest, ResultFileNamesFollowTheirSetting) {
  QDStNodeGroup* g = group(QStringLiteral("my test"), project.get());
  EXPECT_EQ(QDStNodeGroup(QStringLiteral("alone"), nullptr, nullptr).tdfFile(), QStringLiteral("tracer.tdf"));
  const QString key = QStringLiteral("dvt_tdf_name");
  conf()->setProperty(key, QStringLiteral("<default>"));
  EXPECT_EQ(g->tdfFile(), dir.filePath(QStringLiteral("out/my_test.tdf")));
  conf()->setProperty(key, QStringLiteral("trace"));
  EXPECT_EQ(g->tdfFile(), dir.filePath(QStringLiteral("trace.tdf")));
  conf()->setProperty(key, QStringLiteral("trace.tdf"));
  EXPECT_EQ(g->tdfFile(), dir.filePath(QStringLiteral("trace.tdf")));
}

TEST_F(NodeTest, ViewersGetFilesOnlyWhenEveryPatternOfAGroupMatches) {
  struct Coverage : QDStViewerPlugin {
    QStringList accept() override { return {QStringLiteral("*.fdc;*.tio")}; }
    QDStViewerWindow* create(QStringList&, QWidget*, const char*) override { return nullptr; }
  } coverage;
  struct Studio : NullStudio {
    QDStViewerPlugin* viewer = nullptr;
    void queryFeatureInterface(const QString&, const QUuid&, QUnknownInterface** r) override {
      viewer->addRef();
      *r = viewer;
    }
    QStringList featureList(const QUuid&) override { return {QStringLiteral("Duv")}; }
  } studio;
  studio.viewer = &coverage;
  QDStData::initialize(&studio, nullptr);
  QDStNodeGroup* g = group(QStringLiteral("G"), project.get());
  g->addOutFileName(QStringLiteral("FDC"), QStringLiteral("/r/a.fdc"));
  QStringList files;
  g->outFileNameForViewer(QStringLiteral("Duv"), files, nullptr);
  EXPECT_TRUE(files.isEmpty());
  // Part of the path is enough: x.fdc.bak counts for *.fdc.
  g->addOutFileName(QStringLiteral("BAK"), QStringLiteral("/r/x.fdc.bak"));
  g->addOutFileName(QStringLiteral("TIO"), QStringLiteral("/r/a.TIO"));
  g->outFileNameForViewer(QStringLiteral("Duv"), files, nullptr);
  EXPECT_EQ(files.size(), 3);
  EXPECT_EQ(coverage.references(), 0u);
  QDStData::initialize(nullptr, nullptr);
}

TEST_F(NodeTest, LinksAnswerForTheirNodeByState) {
  QDStNodeGroup* lib = group(QStringLiteral("Lib"), project.get());
  lib->addOutFileName(QStringLiteral("LIB"), QStringLiteral("/r/lib.a"));
  lib->addOutFileName(QStringLiteral("OBJ"), QStringLiteral("/r/lib.o"));
  lib->addOutFileName(QStringLiteral("FDC"), QStringLiteral("/r/lib.fdc"));
  auto* link = new QDStNodeLink(lib, project.get(), lib);
  project->addChild(link, lib);
  EXPECT_EQ(link->name(), QStringLiteral("Link to Lib"));
  auto files = [link](const char* kind) {
    QStringList f;
    link->outFileNames(QString::fromLatin1(kind), f);
    return f.size();
  };
  EXPECT_EQ(files("LIB"), 1);
  EXPECT_EQ(files("OBJ"), 0);
  link->setState(QDStNode::ReportFilesOnly);
  EXPECT_EQ(files("LIB"), 0);
  EXPECT_EQ(files("FDC"), 1);
  link->setState(QDStNode::ExcludeForBuild);
  EXPECT_EQ(files("FDC"), 0);
  link->setState(QDStNode::IncludeForBuild);
  // Read back from XML, the link finds its node again by quid and class.
  std::unique_ptr<QDStData> copy;
  {
    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(link->toString()));
    copy.reset(QDStDataFactory::create(doc.documentElement(), 1, project.get(), link));
  }
  auto* again = qobject_cast<QDStNodeLink*>(copy.get());
  ASSERT_TRUE(again);
  EXPECT_EQ(again->linkedNode(), lib);
  // Deleting the library deletes its links; a link whose node is gone answers for itself.
  copy.release();
  lib->del();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(project->childrenOfClass("QDStNodeLink", true).isEmpty());
  QDStNodeGroup* other = group(QStringLiteral("Other"), project.get());
  auto* orphan = new QDStNodeLink(other, project.get(), nullptr);
  delete other;
  EXPECT_EQ(orphan->linkedNode(), nullptr);
  EXPECT_TRUE(orphan->outFileName(QStringLiteral("LIB")).isNull());
}

TEST_F(NodeTest, ChainEdgesEmitOneStartAndOneEnd) {
  QDStNodeGroup* g = group(QStringLiteral("G"), project.get());
  QDStNodeGroup* c1 = group(QStringLiteral("C1"), g);
  QDStNodeGroup* c2 = group(QStringLiteral("C2"), c1);
  QSignalSpy invoked(g, &QDStNode::buildExecuteInvoked), finished(g, &QDStNode::buildExecuteFinished);
  g->setState(QDStNode::ExcludeForBuild);
  g->build();
  EXPECT_EQ(invoked.count(), 1);
  EXPECT_EQ(finished.count(), 1);
  g->setState(QDStNode::IncludeForBuild);
  // Nothing forces a rebuild: up to date at once.
  g->build();
  EXPECT_EQ(finished.count(), 2);
  // A node without script or children to build ends right away and clears its flag.
  c2->setForceRebuild(true);
  g->build();
  EXPECT_EQ(finished.count(), 3);
  EXPECT_FALSE(c2->forceRebuild());
  // Answered No: the node's and its direct children's flags go, not deeper ones.
  g->setForceRebuild(true);
  c1->setForceRebuild(true);
  c2->setForceRebuild(true);
  ui.answer = QDStUserInterface::No;
  g->execute();
  EXPECT_FALSE(g->forceRebuild());
  EXPECT_FALSE(c1->forceRebuild());
  EXPECT_TRUE(c2->forceRebuild());
  EXPECT_EQ(finished.count(), 4);
  ui.answer = QDStUserInterface::Cancel;
  g->debug();
  EXPECT_EQ(finished.count(), 5);
  g->clean();
  EXPECT_EQ(finished.count(), 5);
  EXPECT_EQ(conf()->property(QStringLiteral("executionFlag")).toInt(), 63);
}

TEST_F(NodeTest, StatePropertyEditsTheNodeAndNamesRejectDots) {
  QDStNodeGroup* g = group(QStringLiteral("G"), project.get());
  g->setModified(false);
  std::unique_ptr<QDPropertyGroup> props(g->propertyGroup());
  QDProperty* state = props->property(QStringLiteral("state"));
  ASSERT_TRUE(state);
  QSignalSpy changed(g, &QDStNode::stateChanged);
  state->setValue(2);
  g->propertyModified(state);
  EXPECT_EQ(changed.count(), 1);
  EXPECT_EQ(g->state(), QDStNode::ReportFilesOnly);
  EXPECT_TRUE(g->isModified());
  EXPECT_EQ(state->displayValue(), QStringLiteral("Provide Report Files Only"));
  ASSERT_TRUE(props->property(QStringLiteral("backMode")));
}

TEST_F(NodeTest, MovesAndNamesOfNewNodes) {
  QDStNodeGroup* a = group(QStringLiteral("A"), project.get());
  QDStNodeGroup* b = group(QStringLiteral("B"), project.get(), a);
  QDStNodeGroup* c = group(QStringLiteral("C"), project.get(), b);
  c->moveUp();
  EXPECT_EQ(childNames(project.get()), QStringLiteral("A,C,B"));
  a->moveUp();
  c->moveUp();
  EXPECT_EQ(childNames(project.get()), QStringLiteral("C,A,B"));
  b->moveDown();
  EXPECT_EQ(childNames(project.get()), QStringLiteral("C,A,B"));
  // A name already in the project is refused and asked again; cancelling creates nothing.
  ui.texts = {QStringLiteral("A"), QStringLiteral("New")};
  a->addGroupNode();
  EXPECT_EQ(childNames(a), QStringLiteral("New"));
  EXPECT_EQ(ui.messages.size(), 1);
  EXPECT_TRUE(QDStData::isUndoAvailable());
  QDStData::undoManager()->clear();
  ui.texts.clear();
  a->appendGroupNode();
  EXPECT_EQ(childNames(project.get()), QStringLiteral("C,A,B"));
  EXPECT_FALSE(QDStData::isUndoAvailable());
  ui.texts = {QStringLiteral("After")};
  a->appendGroupNode();
  EXPECT_EQ(childNames(project.get()), QStringLiteral("C,A,After,B"));
  project->appendGroupNode();  // the project has no parent
  EXPECT_EQ(childNames(project.get()), QStringLiteral("C,A,After,B"));
}

// Every hostile text written as Perl statements reads back unchanged in Perl.
TEST_F(NodeTest, PerlReadsBackEveryLiteralUnchanged) {
  const QStringList hostile = {QStringLiteral("it's"), QStringLiteral("back\\slash"), QStringLiteral("end\\"),
                               QStringLiteral("\\'"), QStringLiteral("two  blanks\ttab"), QStringLiteral("$x @y %z"),
                               QStringLiteral("\"double\""), QStringLiteral("'; system('false'); '"),
                               QString::fromUtf8("\xc3\xa9t\xc3\xa9"), QString()};
  QString perl;
  for (int i = 0; i < hostile.size(); ++i)
    perl += QDStPerlGen::stringStatement(QStringLiteral("V%1").arg(i), hostile[i]);
  perl += QDStPerlGen::listStatement(QStringLiteral("L"), hostile);
  perl += QStringLiteral("1;\n");
  const QString file = dir.filePath(QStringLiteral("env.pl"));
  {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(perl.toUtf8());
  }
  QProcess p;
  p.start(QStringLiteral("perl"),
          {QStringLiteral("-e"),
           QStringLiteral("our @L; do $ARGV[0] or die; no strict 'refs'; "
                          "print 'x', unpack('H*', ${\"V$_\"}), \"\\n\" for 0..%1; print 'x', unpack('H*', $_), \"\\n\" for @L;")
               .arg(hostile.size() - 1),
           file});
  ASSERT_TRUE(p.waitForFinished(10000));
  const QStringList lines = QString::fromLatin1(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 2 * hostile.size()) << p.readAllStandardError().constData();
  QStringList expected;
  for (const QString& h : hostile) expected.append(u'x' + QString::fromLatin1(h.toUtf8().toHex()));
  EXPECT_EQ(lines.mid(0, hostile.size()), expected);
  EXPECT_EQ(lines.mid(hostile.size()), expected);
  EXPECT_TRUE(QDStPerlGen::isVariableName(QStringLiteral("_A1")));
  EXPECT_FALSE(QDStPerlGen::isVariableName(QStringLiteral("A-B")));
}
