// The virtual-tester configuration: drivers made, copied and removed from
// the frame, their settings and selections written straight into the nodes,
// and the selection tabs' check trees.
#include "windows_fixture.h"

#include "project/nodes/qdstnodesystemtesting.h"
#include "project/nodes/qdstnodesystemtestingscript.h"
#include "project/nodes/qdstnodevirtualtester.h"
#include "toolkit/qdlistview.h"
#include "toolkit/qdres.h"
#include "windows/qdstvtconfiguration.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Answers text prompts from a queue (empty when it runs out) and questions with `answer`.
class PromptUi : public QueueUi {
public:
  QStringList texts, prompts;
  QString askText(const QString& caption, const QString&) override {
    prompts.append(caption);
    return texts.isEmpty() ? QString() : texts.takeFirst();
  }
};

std::unique_ptr<QDRes> tagged(const char* text) {
  return std::unique_ptr<QDRes>(QDRes::readText(QByteArray(text), QStringLiteral("s.spg")));
}

const char* kSpg =
    "SPG_FILE = { INSTANCE_LIST = (\"I1\", \"I2\"); SCENARIO_TREE = ((\"X\"), \"S1\", (\"S1a\", \"S1b\"), \"S2\");"
    " FAMILY_LIST = (\"F1\", \"F2\"); SERVICE_TREE = (\"T1\", (\"a\", \"b\"), \"T2\", (\"c\")); };\n";

QTreeWidgetItem* entry(QTreeWidget* tree, const QString& path) {
  QTreeWidgetItem* found = nullptr;
  for (const QString& part : path.split(u'.')) {
    const int n = found ? found->childCount() : tree->topLevelItemCount();
    QTreeWidgetItem* next = nullptr;
    for (int i = 0; i < n && !next; ++i) {
      QTreeWidgetItem* c = found ? found->child(i) : tree->topLevelItem(i);
      if (c->text(0) == part) next = c;
    }
    found = next;
  }
  return found;
}

// A user's click on a check box.
void click(QDStVirtualTesterQLVTab* tab, const QString& path) {
  auto* item = dynamic_cast<QDCheckListItem*>(entry(tab->listView(), path));
  ASSERT_NE(item, nullptr) << qPrintable(path);
  item->setOn(!item->isOn());
  tab->checkTree(item);
}

struct ScriptProject : SampleProject {
  QDStNodeSystemTesting* testing = nullptr;
  QDStNodeSystemTestingScript* script = nullptr;
  ScriptProject() {
    QFile(dir.path() + QStringLiteral("/s.pts")).open(QIODevice::WriteOnly);
    testing = new QDStNodeSystemTesting(QStringLiteral("ST"), project.get(), nullptr);
    script = new QDStNodeSystemTestingScript(project->addFile(dir.path() + QStringLiteral("/s.pts")), testing, nullptr);
  }
};

class VirtualTesters : public ::testing::Test {
protected:
  void SetUp() override { QDStUserInterface::install(&ui); }
  void TearDown() override { QDStUserInterface::install(nullptr); }
  PromptUi ui;
};

}  // namespace

TEST_F(VirtualTesters, SelectionTabsHandOverPathsWithACheckedEntryStandingForItsSubtree) {
  ScriptProject p;
  QDStNodeVirtualTester* vt = p.script->appendVT(QStringLiteral("VT1"));
  const auto spg = tagged(kSpg);
  QDStSystemTestingVirtualTesterFrame frame;
  const QStringList names{QStringLiteral("VT1")};
  frame.initialize(p.script, spg.get(), &names);
  QDStVirtualTesterScenarioTab* scenarios = frame.tabs()->scenarioTab();
  // The leading nested list is skipped; S1 holds S1a and S1b.
  ASSERT_EQ(scenarios->listView()->topLevelItemCount(), 2);
  EXPECT_EQ(entry(scenarios->listView(), "S1")->childCount(), 2);
  // First showing of an empty selection in the process: all of it.
  EXPECT_EQ(vt->selectedCases(), (QStringList{"S1", "S2"}));
  EXPECT_FALSE(scenarios->selectAllButton()->isEnabled());
  scenarios->checkNone();
  EXPECT_TRUE(vt->selectedCases().isEmpty());
  // A click on empty space: Select all on, Select none while something is checked.
  auto* s2 = dynamic_cast<QDCheckListItem*>(entry(scenarios->listView(), "S2"));
  s2->setOn(true);
  scenarios->checkTree(nullptr);
  EXPECT_TRUE(scenarios->selectAllButton()->isEnabled());
  EXPECT_TRUE(scenarios->selectNoneButton()->isEnabled());
  s2->setOn(false);
  scenarios->checkTree(nullptr);
  EXPECT_TRUE(scenarios->selectAllButton()->isEnabled());
  EXPECT_FALSE(scenarios->selectNoneButton()->isEnabled());
  click(scenarios, QStringLiteral("S1.S1a"));
  EXPECT_EQ(vt->selectedCases(), QStringList{"S1.S1a"});
  click(scenarios, QStringLiteral("S1"));
  EXPECT_EQ(vt->selectedCases(), QStringList{"S1"});
  EXPECT_TRUE(entry(scenarios->listView(), "S1.S1b")->isDisabled());

  // A stored selection comes back in normal form: unknown paths and paths below a checked entry are dropped.
  scenarios->setSelectedElements({QStringLiteral("S1"), QStringLiteral("S1.S1a"), QStringLiteral("X")});
  EXPECT_EQ(vt->selectedCases(), QStringList{"S1"});
  scenarios->checkAll();
  EXPECT_EQ(vt->selectedCases(), (QStringList{"S1", "S2"}));

  // Families go to the driver shown too; a later showing of an empty selection checks nothing.
  click(frame.tabs()->familyTab(), QStringLiteral("F2"));
  EXPECT_EQ(vt->selectedFamilies(), QStringList{"F2"});
  vt->setSelectedCases({});
  frame.updatevt(frame.driverList()->currentItem());
  EXPECT_TRUE(vt->selectedCases().isEmpty());
}

TEST_F(VirtualTesters, ServicesStayWithinOneTest) {
  ScriptProject p;
  const auto spg = tagged(kSpg);
  p.script->setSelectedCases({QStringLiteral("T2")});
  QDStUnitTestingVirtualTesterDialog dialog;
  EXPECT_FALSE(dialog.isEnabled());
  dialog.initialize(p.script, spg.get());
  EXPECT_TRUE(dialog.isEnabled());
  QDStVirtualTesterServiceTab* services = dialog.frame()->tabs()->serviceTab();
  QTreeWidget* tree = services->listView();
  EXPECT_TRUE(dynamic_cast<QDCheckListItem*>(entry(tree, "T2"))->isOn());
  click(services, QStringLiteral("T1.a"));
  EXPECT_EQ(p.script->selectedCases(), (QStringList{"T1.a", "T2"}));
  auto* t2 = dynamic_cast<QDCheckListItem*>(entry(tree, "T2"));
  EXPECT_FALSE(t2->isOn());
  EXPECT_TRUE(t2->isDisabled());
  EXPECT_TRUE(entry(tree, "T2.c")->isDisabled());
  EXPECT_FALSE(entry(tree, "T1.b")->isDisabled());
  dialog.help();
  EXPECT_EQ(windowStudio().links.value(windowStudio().links.size() - 1), QStringLiteral("help://#ut-vt-service-family"));
}

TEST_F(VirtualTesters, DriversAreMadeCopiedAndRemovedInTheScript) {
  ScriptProject p;
  p.script->appendVT(QStringLiteral("vt1"));
  p.script->appendVT(QStringLiteral("vt2"));
  p.script->appendVT(QStringLiteral("vt3"));
  const auto spg = tagged(kSpg);
  QDStSystemTestingVirtualTesterDialog dialog;
  const QStringList names = p.script->virtualTesterNames();
  dialog.initialize(p.script, spg.get(), &names);
  QDStSystemTestingVirtualTesterFrame* frame = dialog.frame();
  ASSERT_NE(frame->vtesterNode(), nullptr);
  EXPECT_EQ(frame->vtesterNode()->name(), QStringLiteral("vt3"));
  QDStVirtualTesterGeneralTab* general = frame->tabs()->generalTab();
  EXPECT_EQ(general->nameLabel()->text(), QStringLiteral("vt3"));
  EXPECT_EQ(general->instanceBox()->count(), 3);  // "<all>", I1, I2

  // Names are simplified; a taken name (case ignored) is asked again.
  ui.texts = {QStringLiteral("VT1"), QStringLiteral("  my   driver ")};
  frame->newvt();
  EXPECT_EQ(ui.prompts.size(), 2);
  ASSERT_NE(p.script->getVT(QStringLiteral("my driver")), nullptr);
  EXPECT_EQ(frame->vtesterNode()->name(), QStringLiteral("my driver"));
  ui.texts = {QStringLiteral("VT2")};
  frame->newvt();
  EXPECT_EQ(frame->driverList()->topLevelItemCount(), 4);

  // Picking an INSTANCE stores it as it stands.
  general->changeVtInstance(QStringLiteral("<all>"));
  EXPECT_EQ(frame->vtesterNode()->instance(), QStringLiteral("<all>"));
  frame->setDefaultApi({});

  // Copy under a new name.
  ui.texts = {QStringLiteral("copy")};
  frame->copyvt();
  ASSERT_NE(p.script->getVT(QStringLiteral("copy")), nullptr);
  EXPECT_EQ(p.script->getVT(QStringLiteral("copy"))->instance(), QStringLiteral("<all>"));
  EXPECT_EQ(frame->driverList()->currentItem()->text(0), QStringLiteral("copy"));

  // API sources: a header is excluded from the build, a C file is not.
  for (const char* name : {"api.h", "api.c"}) QFile(p.dir.path() + u'/' + QString::fromLatin1(name)).open(QIODevice::WriteOnly);
  ASSERT_TRUE(general->addApiSourcetoNode(p.dir.path() + QStringLiteral("/api.h")));
  ASSERT_TRUE(general->addApiSourcetoNode(p.dir.path() + QStringLiteral("/api.c")));
  general->updateApiList();
  ASSERT_EQ(general->apiList()->topLevelItemCount(), 2);
  QList<QDStData*> sources = frame->vtesterNode()->childrenOfClass("QDStNodeSource", false);
  ASSERT_EQ(sources.size(), 2);
  for (QDStData* s : sources) {
    const bool header = s->name().endsWith(QLatin1String(".h"));
    EXPECT_EQ(static_cast<QDStNode*>(s)->state(), header ? QDStNode::ExcludeForBuild : QDStNode::IncludeForBuild)
        << qPrintable(s->name());
  }
  general->apiList()->setCurrentItem(general->apiList()->topLevelItem(0));
  EXPECT_TRUE(general->apiRemoveButton()->isEnabled());
  general->remApiSource();
  EXPECT_EQ(general->apiList()->topLevelItemCount(), 1);

  // Remove asks; Cancel keeps the driver.
  ui.answer = QueueUi::No;
  frame->removevt();
  EXPECT_NE(p.script->getVT(QStringLiteral("copy")), nullptr);
  ui.answer = QueueUi::Yes;
  frame->removevt();
  EXPECT_EQ(p.script->getVT(QStringLiteral("copy")), nullptr);
  EXPECT_EQ(frame->vtesterNode()->name(), QStringLiteral("my driver"));
  while (frame->driverList()->topLevelItemCount() > 0) frame->removevt();
  EXPECT_TRUE(p.script->virtualTesterNames().isEmpty());
  EXPECT_FALSE(frame->copyButton()->isEnabled());
  EXPECT_FALSE(frame->tabs()->isEnabled());
  EXPECT_EQ(frame->tabs()->currentIndex(), 0);
}
