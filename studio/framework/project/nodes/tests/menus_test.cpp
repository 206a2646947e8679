// The node kinds' widgets on the offscreen platform: their context menus
// and the steps of live viewing carried out on a real viewer window.
#include "../../tests/model_fixture.h"
#include "project/qdstnullstudio.h"
#include "../../tests/null_viewer.h"

#include "project/nodes/qdstnodeapplication.h"
#include "project/nodes/qdstnodesource.h"
#include "project/nodes/qdstnodesystemtesting.h"
#include "project/nodes/qdstnodesystemtestingscript.h"
#include "project/nodes/qdstnodeunittesting.h"
#include "project/nodes/qdstnodeunittestingscript.h"
#include "project/nodes/qdstnodeuser.h"
#include "project/nodes/qdstnodevirtualtester.h"
#include "project/qdstmodelui.h"
#include "project/qdstudiowindow.h"
#include "toolkit/qdsmallwidgets.h"

#include <QDomDocument>
#include <QMenu>

namespace {

// A viewer window that also keeps the second list and the mode of its files.
class KeptViewer : public NullViewer {
public:
  using NullViewer::NullViewer;
  void setFiles(QStringList* files, QStringList* second, ViewerMode mode) override {
    NullViewer::setFiles(files, second, mode);
    seconds = second ? *second : QStringList{QStringLiteral("none")};
    filesMode = mode;
  }
  QStringList seconds;
  int filesMode = -1;
};

struct Viewer : QDStViewerPlugin {
  QStringList accept() override { return {QStringLiteral("*")}; }
  QDStViewerWindow* create(QStringList& files, QWidget* parent, const char* name) override {
    auto* w = new KeptViewer(parent, name);
    w->setFiles(&files, nullptr, 0);
    return w;
  }
};

struct Studio : NullStudio {
  Viewer tracer;
  QList<QWidget*> shown;
  QString sourceControl;
  void queryFeatureInterface(const QString& f, const QUuid&, QUnknownInterface** r) override {
    *r = f == QLatin1String("Tracer") ? &tracer : nullptr;
    if (*r) (*r)->addRef();
  }
  QStringList featureList(const QUuid&) override { return {QStringLiteral("Tracer"), QStringLiteral("Reporter")}; }
  void addWindow(QWidget* w) override { shown.append(w); }
  QString sourceControlTool() override { return sourceControl; }
};

QStringList entries(QMenu* menu) {
  QStringList list;
  for (QAction* a : menu->actions()) list.append(a->isSeparator() ? QStringLiteral("-") : a->text());
  return list;
}

QAction* entry(QMenu* menu, const QString& text) {
  for (QAction* a : menu->actions())
    if (a->text() == text) return a;
  return nullptr;
}

class MenusTest : public ModelTest {
protected:
  void SetUp() override {
    ModelTest::SetUp();
    QDStUserInterface::install(&widgets);
    QDStData::initialize(&studio, nullptr);
    QDStProject::setModeBatch(true);
  }
  void TearDown() override {
    qDeleteAll(studio.shown);
    QDStProject::setModeBatch(false);
    QDStData::initialize(nullptr, nullptr);
    ModelTest::TearDown();
  }
  template <typename Kind>
  Kind* node(const QString& name, QDStData* parent) {
    auto* n = new Kind(name, parent, nullptr);
    parent->addChild(n, nullptr);
    return n;
  }
  QDStData* fromXml(const QString& text, QDStData* parent) {
    QDomDocument doc;
    doc.setContent(text);
    QDStData* item = QDStDataFactory::create(doc.documentElement(), 1, parent, nullptr);
    project->connectConfigurations();
    project->setCurrentConfiguration(QStringLiteral("Debug"));
    return item;
  }
  QDStWidgetUi widgets;
  Studio studio;
};

}  // namespace

TEST_F(MenusTest, TestNodeMenuListsItsEntriesInOrder) {
  auto* t = node<QDStNodeUnitTesting>(QStringLiteral("UT"), project.get());
  t->addOutFileName(QStringLiteral("TDF"), dir.filePath(QStringLiteral("t.tdf")));
  std::unique_ptr<QMenu> menu(t->popupMenu(nullptr));
  ASSERT_TRUE(menu);
  EXPECT_EQ(entries(menu.get()),
            (QStringList{"&View Report", "-", "&Build", "&Rebuild", "&Clean", "&Execute UT", "-", "Stop UT", "-",
                         "&Settings...", "-", "&Add Child", "A&ppend", "Move &Up", "Move &Down", "-",
                         "S&ource Control", "-", "Delete", "-", "Proper&ties"}));
  EXPECT_FALSE(entry(menu.get(), QStringLiteral("Stop UT"))->isEnabled());
  EXPECT_FALSE(entry(menu.get(), QStringLiteral("S&ource Control"))->isEnabled());
  QMenu* view = entry(menu.get(), QStringLiteral("&View Report"))->menu();
  EXPECT_TRUE(entry(view, QStringLiteral("Runtime Trace"))->isEnabled());
  EXPECT_EQ(entries(entry(menu.get(), QStringLiteral("&Add Child"))->menu()),
            (QStringList{"Add a New File...", "-", "Files...", "Reference...", "-", "External command..."}));
  // "External command..." makes a user command below the node.
  entry(entry(menu.get(), QStringLiteral("&Add Child"))->menu(), QStringLiteral("External command..."))->trigger();
  ASSERT_NE(t->child(), nullptr);
  EXPECT_TRUE(t->child()->inherits("QDStNodeUser"));
}

TEST_F(MenusTest, FileReferenceAndScriptMenus) {
  auto* t = node<QDStNodeUnitTesting>(QStringLiteral("UT"), project.get());
  auto* script = fromXml(QStringLiteral("<unittesting_script><test_script><nodefile_ref><node><data><name>s.ptu</name>"
                                        "</data></node><filepath>s.ptu</filepath></nodefile_ref></test_script>"
                                        "</unittesting_script>"),
                         t);
  ASSERT_NE(script, nullptr);
  std::unique_ptr<QMenu> menu(script->popupMenu(nullptr));
  ASSERT_TRUE(menu);
  EXPECT_EQ(entries(menu.get()),
            (QStringList{"&Open", "Open &with", "-", "Co&mpile s.ptu", "&Clean", "-", "&Test Selection...", "&Update",
                         "-", "&Settings...", "-", "&Add Child", "A&ppend", "Move &Up", "Move &Down", "-",
                         "S&ource Control", "-", "Delete", "-", "Proper&ties"}));
  auto* open = dynamic_cast<QDFontMenuItem*>(menu->actions().first());
  ASSERT_NE(open, nullptr);
  EXPECT_TRUE(open->font().bold());
  EXPECT_FALSE(entry(menu.get(), QStringLiteral("Open &with"))->isEnabled());
  EXPECT_EQ(entries(entry(menu.get(), QStringLiteral("A&ppend"))->menu()),
            (QStringList{"Files...", "-", "External command..."}));
  EXPECT_EQ(script->viewPopupMenu(nullptr), nullptr);
}

TEST_F(MenusTest, UserCommandMenuFollowsItsRun) {
  auto* u = node<QDStNodeUser>(QStringLiteral("cmd"), project.get());
  std::unique_ptr<QMenu> menu(u->popupMenu(nullptr));
  ASSERT_TRUE(menu);
  EXPECT_EQ(entries(menu.get()),
            (QStringList{"&Build", "&Rebuild", "&Clean", "-", "&Execute External Command", "Stop cmd", "-",
                         "&Settings...", "-", "&Add Child", "A&ppend", "Move &Up", "Move &Down", "-", "Delete", "-",
                         "Proper&ties"}));
  EXPECT_TRUE(entry(menu.get(), QStringLiteral("&Execute External Command"))->isEnabled());
  u->setLastExecutionResult(QDStData::ExecRunning);
  menu.reset(u->popupMenu(nullptr));
  EXPECT_FALSE(entry(menu.get(), QStringLiteral("&Execute External Command"))->isEnabled());
  EXPECT_TRUE(entry(menu.get(), QStringLiteral("Stop cmd"))->isEnabled());
  EXPECT_FALSE(entry(menu.get(), QStringLiteral("&Build"))->isEnabled());
  EXPECT_FALSE(entry(menu.get(), QStringLiteral("&Add Child"))->isEnabled());
  u->setLastExecutionResult(QDStData::ExecUnknown);
}

TEST_F(MenusTest, SystemTestingMenusFollowTheSupervisionScript) {
  auto* st = static_cast<QDStNodeSystemTesting*>(fromXml(
      QStringLiteral("<system_testing><test><node><data><name>ST</name></data></node><test_child>"
                     "<systemtesting_script><test_script><nodefile_ref><node><data><name>s.pts</name></data></node>"
                     "<filepath>s.pts</filepath></nodefile_ref></test_script><filepath>s.pts</filepath>"
                     "<virtual_tester_list><virtual_tester><test_script><nodefile_ref><node><data><name>VT</name>"
                     "</data></node><filepath>s.pts</filepath></nodefile_ref></test_script></virtual_tester>"
                     "</virtual_tester_list></systemtesting_script>"
                     "<test_script><nodefile_ref><node><data><name>r.spv</name></data></node><filepath>r.spv"
                     "</filepath></nodefile_ref></test_script></test_child></test></system_testing>"),
      project.get()));
  ASSERT_NE(st, nullptr);
  QMenu actions;
  st->localActionMenuItems(&actions);
  EXPECT_EQ(entries(&actions), (QStringList{"&Build", "&Rebuild", "&Clean", "&Execute ST", "-",
                                             "Deplo&yment Configuration...", "&Generate Deployment Script...", "-"}));
  EXPECT_FALSE(entry(&actions, QStringLiteral("Deplo&yment Configuration..."))->isEnabled());
  QDStNodeSystemTestingScript* script = st->testScriptNode();
  QMenu scriptActions;
  script->localActionMenuItems(&scriptActions);
  EXPECT_FALSE(entry(&scriptActions, QStringLiteral("&Virtual Tester Driver Configuration..."))->isEnabled());
  std::unique_ptr<QMenu> tester(script->getVT(QStringLiteral("VT"))->popupMenu(nullptr));
  ASSERT_TRUE(tester);
  EXPECT_EQ(entries(tester.get()), (QStringList{"&Build", "&Rebuild", "&Clean", "-", "&Settings...", "-", "&Add Child",
                                                "A&ppend", "Move &Up", "Move &Down", "-", "-", "Proper&ties"}));
  EXPECT_EQ(entries(entry(tester.get(), QStringLiteral("&Add Child"))->menu()),
            (QStringList{"Source Files...", "-", "External command..."}));
}

TEST_F(MenusTest, LibraryAndJavaAddChildMenus) {
  auto* lib = node<QDStNodeLibrary>(QStringLiteral("Lib"), project.get());
  std::unique_ptr<QMenu> add(lib->addChildPopupMenu(nullptr));
  EXPECT_EQ(entries(add.get()), (QStringList{"Files...", "Library Reference...", "-", "External command..."}));
  QMenu actions;
  lib->localActionMenuItems(&actions);
  EXPECT_EQ(entries(&actions), (QStringList{"&Build", "&Rebuild", "&Clean", "-"}));
  auto* java = node<QDStNodeJavaTesting>(QStringLiteral("J"), project.get());
  add.reset(java->addChildPopupMenu(nullptr));
  EXPECT_EQ(entries(add.get()),
            (QStringList{"Test Script...", "Source Files...", "Reference...", "-", "External command..."}));
}

// The live viewing steps reach a real viewer window: files, mode, node, shown.
TEST_F(MenusTest, LiveViewingStepsReachTheViewerWindow) {
  QDStNodeTest t(QStringLiteral("T"), QString(), project.get(), nullptr);
  project->addChild(&t, nullptr);
  t.addOutFileName(QStringLiteral("TSF"), dir.filePath(QStringLiteral("a.tsf")));
  QStringList files;
  t.traceOnTheFly(files);
  ASSERT_EQ(studio.shown.size(), 1);
  auto* window = dynamic_cast<KeptViewer*>(studio.shown.first());
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->files(), QStringList{dir.filePath(QStringLiteral("a.tsf"))});
  EXPECT_EQ(window->seconds, files);
  EXPECT_EQ(window->filesMode, 2);
  EXPECT_EQ(window->mode(), 2);
  EXPECT_EQ(window->getNode().name, QStringLiteral("P.T"));
  EXPECT_EQ(t.openViewer(QStringLiteral("Tracer")), window);
  t.remove();
}
