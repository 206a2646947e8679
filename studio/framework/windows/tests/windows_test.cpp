// The project explorer, its trees, toolbar and status bar, the settings
// dialog and the editor window base, on the offscreen platform.
#include "windows_fixture.h"

#include "../../project/tests/null_viewer.h"

#include "project/qdstdataproperty.h"
#include "toolkit/qdpropertyeditor.h"
#include "toolkit/qdpropertystore.h"
#include "windows/qdstbuildtoolbar.h"
#include "windows/qdsteditorwindow.h"
#include "windows/qdstmapselector.h"
#include "windows/qdstmisraconf.h"
#include "windows/qdstvtdeployment.h"
#include "project/nodes/qdstnodesystemtesting.h"
#include "project/nodes/qdstnodevirtualtester.h"
#include "toolkit/qdres.h"
#include "windows/qdstobjectmanager.h"
#include "windows/qdstprojectstatusbar.h"
#include "windows/qdstprojectview.h"
#include "windows/qdstsettingsdialog.h"
#include "windows/qdsttestmanager.h"

#include <QAction>
#include <QButtonGroup>
#include <QDomDocument>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>

#include <gtest/gtest.h>

#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << '[' << l.join(u'|').toStdString() << ']'; }

namespace {

// The texts of an entry's children.
QStringList childTexts(const QTreeWidgetItem* item) {
  QStringList texts;
  for (int i = 0; i < item->childCount(); ++i) texts.append(item->child(i)->text(0));
  return texts;
}

QStringList menuTexts(QMenu* menu) {
  QStringList texts;
  for (QAction* a : menu->actions())
    if (!a->isSeparator()) texts.append(a->text() + (a->isEnabled() ? QString() : QStringLiteral("(off)")));
  return texts;
}

QDProperty* findProperty(QDPropertyGroup* group, const QString& tag) {
  if (!group) return nullptr;
  for (QDProperty* p : group->children()) {
    if (p->tag() == tag) return p;
    if (p->isGroup())
      if (QDProperty* found = findProperty(static_cast<QDPropertyGroup*>(p), tag)) return found;
  }
  return nullptr;
}

class WindowsTest : public ::testing::Test {
protected:
  void SetUp() override {
    windowStudio().withMain = true;
    windowStudio().scripts.clear();
    windowStudio().messages.clear();
    QDStUserInterface::install(&ui);
  }
  void TearDown() override { QDStUserInterface::install(nullptr); }

  // Edits a setting of the dialog's current copy the way its editor does.
  static void edit(QDStSettingsDialog& dialog, const QString& tag, const QString& value) {
    QDProperty* p = findProperty(dialog.editor()->propertyGroup(), tag);
    ASSERT_NE(p, nullptr) << qPrintable(tag);
    p->setValue(value);
    dialog.setModified(p);
  }

  QueueUi ui;
};

using ProjectExplorer = WindowsTest;
using ProjectTrees = WindowsTest;
using BuildToolBar = WindowsTest;
using SettingsDialog = WindowsTest;
using EditorWindow = WindowsTest;
using ViewerWindow = WindowsTest;
using RuleConfiguration = WindowsTest;
using MapSelector = WindowsTest;
using Deployment = WindowsTest;

}  // namespace

TEST_F(ProjectExplorer, ShowsTheProjectTreeAndOwnsTheStudiosMenusAndToolbar) {
  SampleProject sample;
  {
    QDStProjectView view;
    ASSERT_NE(view.buildToolBar(), nullptr);
    ASSERT_NE(QDStProjectStatusBar::projectStatusBar(), nullptr);
    QStringList bar;
    for (QAction* a : windowStudio().main.menuBar()->actions()) bar.append(a->text());
    EXPECT_EQ(bar.mid(4, 2), (QStringList{"&Project", "&Build"}));

    view.setProject(sample.project.get());
    QTreeWidgetItem* top = view.testManager()->topLevelItem(0);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->text(0), QStringLiteral("demo"));
    EXPECT_EQ(childTexts(top), QStringList{QStringLiteral("Suite")});
    view.testManager()->openEntry(top->child(0), true);
    EXPECT_EQ(childTexts(top->child(0)), (QStringList{"Lib", "App"}));
    // The result and state icons of a node that never ran and is built.
    auto* lib = dynamic_cast<QDStTestManagerItem*>(top->child(0)->child(0));
    ASSERT_NE(lib, nullptr);
    EXPECT_EQ(lib->QTreeWidgetItem::data(1, Qt::UserRole).toString(), QStringLiteral("white_xpm"));
    EXPECT_EQ(lib->QTreeWidgetItem::data(2, Qt::UserRole).toString(), QStringLiteral("build_xpm"));
    // The project's sort method, by type: the project heading with its four groups.
    ASSERT_EQ(view.objectManager()->topLevelItemCount(), 1);
    EXPECT_EQ(childTexts(view.objectManager()->topLevelItem(0)),
              (QStringList{"Test Items", "Classes", "Functions", "Packages"}));
    EXPECT_EQ(view.sortBox()->currentIndex(), 1);

    // The parent actions need a selected node with a parent.
    view.testManager()->setCurrentItem(top);
    view.buildMenu(view.buildMenuBarMenu());
    QStringList build = menuTexts(view.buildMenuBarMenu());
    EXPECT_TRUE(build.contains(QStringLiteral("B&uild Parent(off)")));
    EXPECT_TRUE(build.contains(QStringLiteral("Build &Project")));
    view.testManager()->setCurrentItem(lib);
    build = menuTexts(view.buildMenuBarMenu());
    EXPECT_TRUE(build.contains(QStringLiteral("B&uild Parent")));
    EXPECT_EQ(view.buildToolBar()->node(), sample.lib);

    // "New Folder..." needs the asset browser with a folder selected.
    view.projectMenu(view.projectMenuBarMenu());
    QMenu* add = view.projectMenuBarMenu()->actions().first()->menu();
    EXPECT_EQ(menuTexts(add).mid(0, 2), (QStringList{"Ne&w Folder...(off)", "New &File...(off)"}));
    view.tabs()->setCurrentIndex(1);
    view.objectManager()->sortByFile();
    EXPECT_EQ(view.sortBox()->currentIndex(), 0);
    EXPECT_EQ(sample.project->sortMethod(), 0);
    view.objectManager()->setCurrentItem(view.objectManager()->topLevelItem(0));
    ASSERT_NE(view.objectManager()->selectedData(), nullptr);
    EXPECT_EQ(view.objectManager()->selectedData(), sample.project->rootFolder());
    EXPECT_NE(view.objectManager()->selectedFolder(), nullptr);
    view.projectMenu(view.projectMenuBarMenu());
    add = view.projectMenuBarMenu()->actions().first()->menu();
    EXPECT_EQ(menuTexts(add).mid(0, 2), (QStringList{"Ne&w Folder...", "New &File..."}));
  }
  // Closing the explorer takes its menus, toolbar and status bar away.
  EXPECT_EQ(QDStProjectStatusBar::projectStatusBar(), nullptr);
  EXPECT_EQ(windowStudio().main.menuBar()->actions().size(), 6);
}

TEST_F(ProjectExplorer, WithoutAStudioWindowItMakesNoMenusToolbarOrStatusBar) {
  windowStudio().withMain = false;
  SampleProject sample;
  QDStProjectView view;
  EXPECT_EQ(view.buildToolBar(), nullptr);
  EXPECT_EQ(view.projectMenuBarMenu(), nullptr);
  EXPECT_EQ(QDStProjectStatusBar::projectStatusBar(), nullptr);
  QMenu menu;
  view.projectMenu(&menu);
  EXPECT_TRUE(menu.isEmpty());
  view.setProject(sample.project.get());
  EXPECT_EQ(view.testManager()->topLevelItemCount(), 1);
  EXPECT_EQ(view.macro(QStringLiteral("$$NODENAME")), QStringLiteral("demo"));
}

TEST_F(ProjectExplorer, BuildsTheSelectedNodeThroughTheToolbarWithThePortScripts) {
  windowStudio().scripts = QStringLiteral(DV_HOST_SCRIPTS);
  SampleProject sample;
  QDStProjectView view;
  view.setProject(sample.project.get());
  QTreeWidgetItem* top = view.testManager()->topLevelItem(0);
  view.testManager()->openEntry(top->child(0), true);
  view.testManager()->setCurrentItem(top->child(0)->child(0));
  QDStMWBuildToolBar* toolbar = view.buildToolBar();
  ASSERT_EQ(toolbar->node(), sample.lib);
  EXPECT_EQ(toolbar->configurationBox()->currentText(), QStringLiteral("Debug"));
  // Settings applied through the dialog mark the node for building.
  view.testManager()->showSettings();
  QDStSettingsDialog* dialog = QDStTestManager::settingsDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->node(), sample.lib);
  edit(*dialog, QStringLiteral("cflags"), QStringLiteral("-DFROM_DIALOG"));
  dialog->apply();
  dialog->close();
  QSignalSpy finished(sample.lib, &QDStNode::buildExecuteFinished);
  toolbar->buildButton()->click();
  ASSERT_TRUE(finished.isEmpty()) << qPrintable(windowStudio().messages.join(u'\n'));
  EXPECT_FALSE(toolbar->buildButton()->isEnabled());
  EXPECT_TRUE(toolbar->stopAction()->isEnabled());
  EXPECT_FALSE(toolbar->configurationBox()->isEnabled());
  EXPECT_TRUE(QDStProjectStatusBar::projectStatusBar()->isRunning());
  ASSERT_TRUE(finished.wait(30000)) << qPrintable(windowStudio().messages.join(u'\n'));
  EXPECT_TRUE(toolbar->buildButton()->isEnabled());
  EXPECT_FALSE(toolbar->stopAction()->isEnabled());
  EXPECT_FALSE(QDStProjectStatusBar::projectStatusBar()->isRunning());
  const QString console = windowStudio().messages.join(u'\n');
  EXPECT_TRUE(console.contains(QStringLiteral("Library: script=Library.pl"))) << qPrintable(console);
  EXPECT_TRUE(console.contains(QStringLiteral("CONFIGURATION=Debug"))) << qPrintable(console);
}

TEST_F(BuildToolBar, FollowsTheNodeItIsGiven) {
  SampleProject sample;
  QDStMWBuildToolBar toolbar;
  toolbar.buildClicked();  // nothing to build
  EXPECT_EQ(toolbar.configurationBox()->count(), 0);
  sample.project->addConfiguration(QStringLiteral("debug2"));
  toolbar.setNode(sample.app);
  EXPECT_EQ(toolbar.configurationBox()->count(), 3);
  EXPECT_EQ(toolbar.configurationBox()->currentText(), QStringLiteral("Debug"));
  toolbar.configurationChanged(QStringLiteral("Release"));
  EXPECT_EQ(sample.project->currentConfigurationName(), QStringLiteral("Release"));
  toolbar.setExtExecFlag(0x21);
  EXPECT_EQ(sample.app->currentConfiguration()->property(QStringLiteral("executionFlag")).toInt(), 0x21);
  QMenu parent;
  QMenu* flags = toolbar.executionFlagMenu(&parent);
  auto* panel = flags->findChild<QDStBuildOptionWidget*>();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->value(), 0x21);
  EXPECT_EQ(QDStBuildOptionWidget::displayValue(0x4221), QStringLiteral("Source Compilation Report Coverage"));
  delete sample.suite;  // the node goes: the toolbar forgets it
  EXPECT_EQ(toolbar.node(), nullptr);
  toolbar.executeClicked();
}

TEST_F(BuildToolBar, TheStatusBarCountsWhileRunningAndKeepsItsTimeAfterwards) {
  EXPECT_EQ(QDStProjectStatusBar::projectStatusBar(), nullptr);
  QStatusBar bar;
  {
    QDStProjectStatusBar status(&bar);
    EXPECT_EQ(QDStProjectStatusBar::projectStatusBar(), &status);
    status.stop();
    EXPECT_FALSE(status.isRunning());
    EXPECT_FALSE(status.led()->isLit());
    status.start();
    status.start();
    EXPECT_TRUE(status.isRunning());
    EXPECT_TRUE(status.led()->isLit());
    status.stop();
    EXPECT_FALSE(status.led()->isLit());
  }
  EXPECT_EQ(QDStProjectStatusBar::projectStatusBar(), nullptr);
}

TEST_F(SettingsDialog, EditsTwoConfigurationsAndAppliesBoth) {
  SampleProject sample;
  QDStSettingsDialog dialog;
  EXPECT_FALSE(dialog.managerButton()->isEnabled());
  dialog.setNode(sample.app);
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("App Configuration Settings"));
  EXPECT_EQ(dialog.configurationBox()->count(), 2);
  EXPECT_EQ(dialog.currentConfigurationName(), QStringLiteral("Debug"));
  edit(dialog, QStringLiteral("cflags"), QStringLiteral("-O0 -g"));
  dialog.changeConfiguration(QStringLiteral("Release"));
  edit(dialog, QStringLiteral("cflags"), QStringLiteral("-O2"));
  // Nothing reaches the node before Apply.
  EXPECT_FALSE(sample.app->configuration(QStringLiteral("Debug"))->hasProperty(QStringLiteral("cflags")));
  EXPECT_TRUE(dialog.applyButton()->isEnabled());
  QSignalSpy committed(&dialog, &QDStSettingsDialog::commited);
  dialog.apply();
  EXPECT_EQ(committed.count(), 1);
  EXPECT_FALSE(dialog.applyButton()->isEnabled());
  EXPECT_EQ(sample.app->configuration(QStringLiteral("Debug"))->property(QStringLiteral("cflags")).toString(),
            QStringLiteral("-O0 -g"));
  EXPECT_EQ(sample.app->configuration(QStringLiteral("Release"))->property(QStringLiteral("cflags")).toString(),
            QStringLiteral("-O2"));
  EXPECT_FALSE(dialog.isModified());
}

TEST_F(SettingsDialog, ApplyWritesOnlyWhatTheUserChanged) {
  SampleProject sample;
  QDStSettingsDialog dialog;
  dialog.setNode(sample.app);
  edit(dialog, QStringLiteral("cflags"), QStringLiteral("-Wall"));
  // Meanwhile the configurations manager (or a plug-in) sets another setting.
  QDStConfiguration* debug = sample.app->configuration(QStringLiteral("Debug"));
  debug->setProperty(QStringLiteral("ldflags"), QStringLiteral("-lm"));
  dialog.apply();
  EXPECT_EQ(debug->property(QStringLiteral("cflags")).toString(), QStringLiteral("-Wall"));
  EXPECT_EQ(debug->property(QStringLiteral("ldflags")).toString(), QStringLiteral("-lm"));
  // A second Apply writes nothing the user did not change since the first.
  debug->setProperty(QStringLiteral("cflags"), QStringLiteral("-O3"));
  dialog.apply();
  EXPECT_EQ(debug->property(QStringLiteral("cflags")).toString(), QStringLiteral("-O3"));
}

TEST_F(SettingsDialog, AsksBeforeShowingAnotherNodeOverPendingChanges) {
  SampleProject sample;
  QDStSettingsDialog dialog;
  dialog.setNode(sample.app);
  edit(dialog, QStringLiteral("cflags"), QStringLiteral("-DKEPT"));
  ui.answer = QDStUserInterface::Yes;
  dialog.setNode(sample.lib);
  EXPECT_EQ(ui.questions, QStringList{QStringLiteral("Configuration settings")});
  EXPECT_EQ(sample.app->configuration(QStringLiteral("Debug"))->property(QStringLiteral("cflags")).toString(),
            QStringLiteral("-DKEPT"));
  edit(dialog, QStringLiteral("cflags"), QStringLiteral("-DDROPPED"));
  ui.answer = QDStUserInterface::No;
  dialog.setNode(sample.app);
  EXPECT_FALSE(sample.lib->configuration(QStringLiteral("Debug"))->hasProperty(QStringLiteral("cflags")));
  // The same node again drops pending changes without a question.
  edit(dialog, QStringLiteral("cflags"), QStringLiteral("-DAGAIN"));
  dialog.setNode(sample.app);
  EXPECT_EQ(ui.questions.size(), 2);
}

TEST_F(SettingsDialog, PicksTheConfigurationByExactNameAndFollowsRemovals) {
  SampleProject sample;
  sample.project->addConfiguration(QStringLiteral("Rel"));
  sample.project->setCurrentConfiguration(QStringLiteral("Release"));
  QDStSettingsDialog dialog;
  dialog.setNode(sample.app);
  EXPECT_EQ(dialog.configurationBox()->currentText(), QStringLiteral("Release"));
  edit(dialog, QStringLiteral("cflags"), QStringLiteral("-x"));
  sample.project->removeConfiguration(QStringLiteral("Release"));
  EXPECT_FALSE(dialog.isModified());
  EXPECT_EQ(dialog.configurationBox()->count(), 2);
  EXPECT_EQ(dialog.editedConfiguration(QStringLiteral("Release")), nullptr);
  // Help opens the page of the settings group shown, or the dialog's page without one.
  EXPECT_TRUE(dialog.helpLink().startsWith(QStringLiteral("help://#"))) << qPrintable(dialog.helpLink());
  EXPECT_NE(dialog.helpLink(), QStringLiteral("help://#settings-dialog"));
  dialog.clear();
  EXPECT_EQ(dialog.helpLink(), QStringLiteral("help://#settings-dialog"));
}

TEST_F(ProjectTrees, EntriesExistOnlyBelowOpenEntriesAndComeBackAsTheyWereLeft) {
  SampleProject sample;
  QDStTestManager tree;
  tree.setProject(sample.project.get());
  QTreeWidgetItem* top = tree.topLevelItem(0);
  QTreeWidgetItem* suite = top->child(0);
  // New items are open: the suite shows its children at once.
  EXPECT_EQ(childTexts(suite), (QStringList{"Lib", "App"}));
  tree.openEntry(suite, false);
  EXPECT_EQ(suite->childCount(), 0);
  EXPECT_EQ(suite->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
  EXPECT_FALSE(sample.suite->isExtended());
  tree.openEntry(suite, true);
  tree.openEntry(top, false);
  EXPECT_EQ(top->childCount(), 0);
  tree.openEntry(top, true);
  EXPECT_EQ(childTexts(top->child(0)), (QStringList{"Lib", "App"}));  // reopened as it was left
  // A child added to a closed entry opens it; one after a sibling goes after that sibling's entry.
  tree.openEntry(top->child(0), false);
  auto* extra = new QDStNodeGroup(QStringLiteral("Extra"), nullptr, nullptr);
  sample.suite->addChild(extra, sample.lib);
  EXPECT_EQ(childTexts(top->child(0)), (QStringList{"Lib", "Extra", "App"}));
  auto* last = new QDStNodeGroup(QStringLiteral("Last"), nullptr, nullptr);
  sample.suite->addChild(last, sample.app);
  EXPECT_EQ(childTexts(top->child(0)), (QStringList{"Lib", "Extra", "App", "Last"}));
  extra->remove();
  delete extra;
  last->remove();
  delete last;
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(childTexts(top->child(0)), (QStringList{"Lib", "App"}));
  sample.lib->setName(QStringLiteral("Core"));
  EXPECT_EQ(top->child(0)->child(0)->text(0), QStringLiteral("Core"));
}

TEST_F(ProjectTrees, SearchOpensTheBranchesOnTheWayAndSaysWhenItIsDone) {
  SampleProject sample;
  QDStTestManager tree;
  tree.find(QStringLiteral("App"));  // empty view: nowhere to begin
  EXPECT_TRUE(ui.messages.isEmpty());
  tree.setProject(sample.project.get());
  tree.openEntry(tree.topLevelItem(0)->child(0), false);
  tree.setCurrentItem(tree.topLevelItem(0));
  tree.find(QStringLiteral("App"));
  ASSERT_NE(tree.currentItem(), nullptr);
  EXPECT_EQ(tree.currentItem()->text(0), QStringLiteral("App"));
  tree.find(QStringLiteral("Nowhere"));
  EXPECT_EQ(ui.messages, QStringList{QStringLiteral("Search finished.")});
}

TEST_F(ProjectTrees, TheDirectoryArrangementKeepsOneLevelOfSharedDirectories) {
  struct Case {
    QStringList paths;
    QStringList shortened;
  };
  const Case cases[] = {
      {{"/home/u/src/a.c", "/home/u/src/b.c"}, {"src/a.c", "src/b.c"}},
      {{"/home/u/src/x/a.c", "/home/u/src/y/b.c"}, {"x/a.c", "y/b.c"}},
      {{"/home/u/src/a.c"}, {"src/a.c"}},
      {{"C:/work/a.c", "D:/work/b.c"}, {"C:/work/a.c", "D:/work/b.c"}},
  };
  for (const Case& c : cases) {
    QList<FichierTemp> files;
    for (const QString& p : c.paths) files.append({p, nullptr});
    QDStObjectManager::supprimeRepCommun(files);
    QStringList got;
    for (const FichierTemp& f : files) got.append(f.path);
    EXPECT_EQ(got, c.shortened) << qPrintable(c.paths.join(u' '));
  }
  EXPECT_EQ(QDStObjectManager::extraitRepertoire(QStringLiteral("/a/b/c.c")), QStringLiteral("b"));
  EXPECT_TRUE(QDStObjectManager::extraitRepertoire(QStringLiteral("c.c")).isNull());
}

TEST_F(EditorWindow, ChangesWhileInactiveReloadOnceAtActivation) {
  class Editor : public QDStEditorWindow {
  public:
    using QDStEditorWindow::QDStEditorWindow;
    using QDStudioWindow::find;
    void setFile(const QString&) override {}
    bool canClose() override { return true; }
    bool isSaveAvailable() override { return false; }
    bool isSaveAsAvailable() override { return false; }
    bool isPrintAvailable() override { return false; }
    bool isCopyAvailable() override { return false; }
    bool isPasteAvailable() override { return false; }
    bool isCutAvailable() override { return false; }
    bool isUndoAvailable() override { return false; }
    bool isRedoAvailable() override { return false; }
    bool isDelAvailable() override { return false; }
    bool isSelectAllAvailable() override { return false; }
    bool isFindAvailable() override { return false; }
    bool isReplaceAvailable() override { return false; }
    bool isGoToAvailable() override { return false; }
    bool isReloadAvailable() override { return false; }
    bool isResetAvailable() override { return false; }
    bool isZoomAvailable() override { return false; }
    bool isFilterAvailable() override { return false; }
    void exportHTML(const QString&, const QString&, QDIProgressMonitor*, QDILogMonitor*) override {}
    void reloadContent() override {}
    void save() override {}
    void saveAs() override {}
    void print() override {}
    void copy() override {}
    void paste() override {}
    void cut() override {}
    void undo() override {}
    void redo() override {}
    void del() override {}
    void selectAll() override {}
    void find(const QString&) override {}
    void replace() override {}
    void goTo() override {}
    void zoomIn() override {}
    void zoomOut() override {}
    void zoom(int) override {}
    void mnFilter() override {}
    void exportDoc() override {}
  } editor;
  editor.setFileToSurvey({QStringLiteral("/tmp/a.c"), QStringLiteral("/tmp/b.c")});
  EXPECT_EQ(editor.surveyedFiles(), (QStringList{"/tmp/a.c", "/tmp/b.c"}));
  EXPECT_EQ(editor.sizeHint(), QSize(-1, -1));
  QSignalSpy reloads(&editor, &QDStEditorWindow::reloadFile);
  QMetaObject::invokeMethod(&editor, "reloadRequest", Q_ARG(QString, QStringLiteral("/tmp/a.c")));
  QMetaObject::invokeMethod(&editor, "reloadRequest", Q_ARG(QString, QStringLiteral("/tmp/a.c")));
  EXPECT_EQ(reloads.count(), 0);
  editor.activated();
  ASSERT_EQ(reloads.count(), 1);
  EXPECT_TRUE(reloads.at(0).at(0).toString().isNull());
  QMetaObject::invokeMethod(&editor, "reloadRequest", Q_ARG(QString, QStringLiteral("/tmp/b.c")));
  ASSERT_EQ(reloads.count(), 2);
  EXPECT_EQ(reloads.at(1).at(0).toString(), QStringLiteral("/tmp/b.c"));
}

namespace {
struct Viewer : NullViewer {
  using NullViewer::NullViewer;
  using QDStViewerWindow::reloadRequest;
};
}  // namespace

TEST_F(ViewerWindow, WatchesBothListsOfFilesOnceEach) {
  Viewer viewer;
  QStringList first{"a", "b"}, second{"b", "c"};
  viewer.setFiles(&first, &second, 0);
  EXPECT_EQ(viewer.surveyedFiles(), (QStringList{"a", "b", "c"}));
  EXPECT_EQ(viewer.files(), first);
  Viewer manual;
  manual.setAutoReload(false);
  manual.setFiles(&first, nullptr, 0);
  EXPECT_TRUE(manual.surveyedFiles().isEmpty());
  Viewer unwatched;
  unwatched.setListSurveyEnabled(false);
  unwatched.setFiles(&first, nullptr, 0);
  EXPECT_TRUE(unwatched.surveyedFiles().isEmpty());
}

TEST_F(ViewerWindow, ReloadsAtOnceWhenActiveAndOnceAtActivationOtherwise) {
  Viewer viewer;
  QSignalSpy reloads(&viewer, &QDStViewerWindow::reloadFile);
  viewer.reloadRequest(QStringLiteral("a"));
  viewer.reloadRequest(QStringLiteral("a"));
  EXPECT_EQ(reloads.count(), 0);
  viewer.activated();
  ASSERT_EQ(reloads.count(), 1);
  EXPECT_TRUE(reloads.at(0).at(0).toString().isNull());
  viewer.activated();
  EXPECT_EQ(reloads.count(), 1);
  viewer.reloadRequest(QStringLiteral("b"));
  ASSERT_EQ(reloads.count(), 2);
  EXPECT_EQ(reloads.at(1).at(0).toString(), QStringLiteral("b"));
}

TEST_F(ViewerWindow, IsPlacedInItsWorkspace) {
  Viewer loose;
  EXPECT_EQ(loose.geometry(), QRect(0, 0, 300, 400));
  EXPECT_EQ(loose.sizeHint(), QSize(400, 300));
  QMdiArea workspace;
  workspace.resize(1000, 800);
  Viewer placed(&workspace);
  EXPECT_EQ(placed.geometry(), QRect(2, 2, 702, 562));
}

namespace {

const char* kRules =
    "<rules label=\"Coding rules\">\n"
    "  <!-- shipped rules -->\n"
    "  <group label=\"Declarations\">\n"
    "    <rule label=\"R1\" severity=\"5\" errMsg=\"No implicit int\"/>\n"
    "    <rule label=\"R2\" severity=\"1\" repeat=\"1\" param=\"32\"/>\n"
    "  </group>\n"
    "</rules>\n";

QString readText(const QString& file) {
  QFile f(file);
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

void writeText(const QString& file, const QString& text) {
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(text.toUtf8());
}

}  // namespace

TEST_F(RuleConfiguration, EditsSeverityRepeatAndParameterOfRulesOnly) {
  QTemporaryDir dir;
  const QString file = dir.path() + QStringLiteral("/confrule.xml");
  writeText(file, QString::fromLatin1(kRules));
  QDStMisraConfEditor editor;
  ASSERT_TRUE(editor.setFile(file));
  QTreeWidgetItem* root = editor.tree()->topLevelItem(0);
  EXPECT_EQ(root->text(0), QStringLiteral("Coding rules"));
  ASSERT_EQ(root->childCount(), 2);
  EXPECT_EQ(root->child(0)->text(0), QStringLiteral("no label (-1)"));  // the comment
  QTreeWidgetItem* group = root->child(1);
  editor.tree()->setCurrentItem(group);
  EXPECT_FALSE(editor.repeatBox()->isEnabled());
  EXPECT_FALSE(editor.paramEdit()->isEnabled());

  editor.tree()->setCurrentItem(group->child(0));
  EXPECT_TRUE(editor.severityGroup()->button(2)->isChecked());  // 5 reads as "Error"
  EXPECT_TRUE(editor.paramEdit()->isHidden());
  EXPECT_EQ(editor.description()->text(), QStringLiteral("No implicit int"));
  editor.severityGroup()->button(1)->click();
  EXPECT_EQ(group->child(0)->text(0), QStringLiteral("R1 (1)"));

  editor.tree()->setCurrentItem(group->child(1));
  EXPECT_FALSE(editor.paramEdit()->isHidden());
  EXPECT_EQ(editor.paramEdit()->text(), QStringLiteral("32"));
  editor.paramEdit()->setText(QStringLiteral("64"));
  editor.repeatBox()->setChecked(false);

  QString error;
  ASSERT_TRUE(editor.save(file, &error)) << qPrintable(error);
  QDStMisraConfEditor again;
  ASSERT_TRUE(again.setFile(file));
  const QDomElement r1 = again.domDocument()->elementsByTagName(QStringLiteral("rule")).at(0).toElement();
  const QDomElement r2 = again.domDocument()->elementsByTagName(QStringLiteral("rule")).at(1).toElement();
  EXPECT_EQ(r1.attribute(QStringLiteral("severity")), QStringLiteral("1"));
  EXPECT_EQ(r1.attribute(QStringLiteral("errMsg")), QStringLiteral("No implicit int"));
  EXPECT_EQ(r2.attribute(QStringLiteral("param")), QStringLiteral("64"));
  EXPECT_EQ(r2.attribute(QStringLiteral("repeat")), QStringLiteral("0"));
}

TEST_F(RuleConfiguration, AFileThatCannotBeReadOrWrittenIsReportedAndKept) {
  QTemporaryDir dir;
  const QString broken = dir.path() + QStringLiteral("/broken.xml");
  const QString text = QStringLiteral("<rules label=\"x\"><rule label=\"R1\" severity=\"1\"/><group>");
  writeText(broken, text);
  QDStMisraConfEditor editor;
  EXPECT_FALSE(editor.setFile(broken));
  ASSERT_EQ(ui.messages.size(), 1);
  EXPECT_TRUE(ui.messages.first().contains(QStringLiteral("Unable to read the configuration rules file")));
  EXPECT_EQ(editor.tree()->topLevelItemCount(), 0);
  // What was read in part never replaces the file.
  QString error;
  EXPECT_FALSE(editor.save(broken, &error));
  EXPECT_EQ(readText(broken), text);

  // A target that cannot be written is reported, and the setting keeps its value.
  const QString good = dir.path() + QStringLiteral("/confrule.xml");
  writeText(good, QString::fromLatin1(kRules));
  ASSERT_TRUE(editor.setFile(good));
  auto* group = new QDPropertyMapGroup(QStringLiteral("rules"));
  auto* misra = new QDStPropertyMisra(QStringLiteral("misraconf"));
  group->addChild(misra);
  QDPropertyStore store;
  store.setProperty(QStringLiteral("misraconf"), QStringLiteral("<default>"));
  group->setPropertyStore(&store);
  QDStMisraConfWidget widget(misra);
  EXPECT_FALSE(widget.saveRules(&editor, dir.path() + QStringLiteral("/missing/dir/confrule.xml")));
  EXPECT_EQ(store.property(QStringLiteral("misraconf")).toString(), QStringLiteral("<default>"));
  EXPECT_TRUE(ui.messages.last().startsWith(QStringLiteral("Unable to save the file"))) << qPrintable(ui.messages.last());
  const QString copy = dir.path() + QStringLiteral("/copy.xml");
  EXPECT_TRUE(widget.saveRules(&editor, copy));
  EXPECT_EQ(store.property(QStringLiteral("misraconf")).toString(), copy);
  EXPECT_TRUE(QDStMisraConfWidget::fileToRead(QStringLiteral("<default>")).endsWith(QStringLiteral("/Common/lib/confrule.xml")));
  delete group;
}

TEST_F(MapSelector, RowsBecomeAMapInKeyOrderWithTheLastRowOfAKeyWinning) {
  QDStMapSelector selector(QStringLiteral("Variable"), QStringLiteral("Value"),
                           {{QStringLiteral("b"), QStringLiteral("2")}, {QStringLiteral("a"), QStringLiteral("1")}});
  EXPECT_EQ(selector.table()->item(0, 0)->text(), QStringLiteral("a"));
  EXPECT_TRUE(selector.removeButton()->isEnabled());
  selector.add();
  selector.table()->setItem(2, 0, new QTableWidgetItem(QStringLiteral("a")));
  selector.table()->setItem(2, 1, new QTableWidgetItem(QStringLiteral("3")));
  const QMap<QString, QString> map = selector.getMap();
  EXPECT_EQ(map.value(QStringLiteral("a")), QStringLiteral("3"));
  EXPECT_EQ(map.size(), 2);
  // Moving the first row up changes nothing; moving it down swaps it with the second.
  selector.table()->setRangeSelected(QTableWidgetSelectionRange(0, 0, 0, 1), true);
  selector.moveup();
  EXPECT_EQ(selector.table()->item(0, 0)->text(), QStringLiteral("a"));
  selector.movedown();
  EXPECT_EQ(selector.table()->item(0, 0)->text(), QStringLiteral("b"));
  EXPECT_EQ(selector.table()->item(1, 0)->text(), QStringLiteral("a"));
  selector.clear();
  EXPECT_FALSE(selector.removeButton()->isEnabled());
  selector.add();
  EXPECT_TRUE(selector.removeButton()->isEnabled());
  selector.table()->setCurrentCell(0, 0);
  selector.remove();
  EXPECT_FALSE(selector.removeButton()->isEnabled());

  // The setting keeps texts and shows "key=value" entries in key order.
  QDPropertyMapGroup group(QStringLiteral("env"));
  auto* table = new QDPropertyTableMap(QStringLiteral("vars"));
  group.addChild(table);
  QDPropertyStore store;
  group.setPropertyStore(&store);
  table->setValue(QMap<QString, QVariant>{{QStringLiteral("b"), 2}, {QStringLiteral("a"), QStringLiteral("x")}});
  EXPECT_EQ(table->displayValue(), QStringLiteral("a=x,b=2"));
  EXPECT_EQ(store.property(QStringLiteral("vars")).toMap().value(QStringLiteral("b")).typeId(), QMetaType::QString);
}

namespace {
// A driver implementing the INSTANCE, read as the project file holds it.
std::unique_ptr<QDStNodeVirtualTester> driver(const char* name, const char* instance) {
  QDomDocument doc;
  doc.setContent(QStringLiteral("<virtual_tester><test_script><nodefile_ref><node><data><name>%1</name></data></node>"
                                "<filepath>s.pts</filepath></nodefile_ref><cas_all/><fam_all/><cas_selection/>"
                                "<fam_selection/></test_script><virtual_tester_child/><instance>%2</instance>"
                                "</virtual_tester>")
                     .arg(QString::fromLatin1(name), QString::fromLatin1(instance)));
  return std::make_unique<QDStNodeVirtualTester>(doc.documentElement(), 1, nullptr, nullptr);
}
}  // namespace

TEST_F(Deployment, RowsAreRecordsOfTheNodeAndAgentPortsAreValidated) {
  SampleProject sample;
  auto* node = new QDStNodeSystemTesting(QStringLiteral("ST"), sample.project.get(), nullptr);
  auto any = driver("VTA", "<all>");
  auto fixed = driver("VTB", "I2");
  std::unique_ptr<QDRes> tagged(QDRes::readText(
      QByteArray("SPG_FILE = { INSTANCE_LIST = (\"I1\", \"I2\"); };\n"), QStringLiteral("s.spg")));
  ASSERT_NE(tagged, nullptr);
  QDStVirtualTesterDeploymentFrame frame;
  frame.initialize(node, tagged.get(), {any.get(), fixed.get()});
  QDStVirtualTesterDeploymentTable* table = frame.table();
  EXPECT_EQ(table->rowCount(), 0);
  EXPECT_FALSE(frame.copyButton()->isEnabled());
  EXPECT_EQ(node->getMachineList(), QStringList{QStringLiteral("127.0.0.1")});
  frame.newvt();
  ASSERT_EQ(node->getDepList().size(), 1);
  QDStDeploymentData* first = node->getDepList().first();
  EXPECT_EQ(first->getVtNode(), QStringLiteral("VTA"));
  EXPECT_EQ(first->getInstance(), QStringLiteral("I1"));
  EXPECT_EQ(first->getHostIp(), QStringLiteral("127.0.0.1"));
  EXPECT_EQ(first->getPortAgent(), 10000);

  // Ports outside 1-65535 or not numbers are refused and the port is kept.
  for (const char* bad : {"0", "65536", "abc", "-5"}) {
    table->item(0, QDStVirtualTesterDeploymentTable::Port)->setText(QString::fromLatin1(bad));
    EXPECT_EQ(first->getPortAgent(), 10000) << bad;
    EXPECT_EQ(table->cellText(0, QDStVirtualTesterDeploymentTable::Port), QStringLiteral("10000")) << bad;
  }
  EXPECT_EQ(ui.messages.size(), 4);
  table->item(0, QDStVirtualTesterDeploymentTable::Port)->setText(QStringLiteral("65535"));
  EXPECT_EQ(first->getPortAgent(), 65535);
  // Other numbers that are not numbers read as 0.
  table->item(0, QDStVirtualTesterDeploymentTable::Delay)->setText(QStringLiteral("abc"));
  EXPECT_EQ(first->getDelay(), 0);
  table->item(0, QDStVirtualTesterDeploymentTable::Number)->setText(QStringLiteral("007"));
  EXPECT_EQ(table->cellText(0, QDStVirtualTesterDeploymentTable::Number), QStringLiteral("7"));

  // A driver implementing one INSTANCE locks the INSTANCE cell.
  table->choose(0, QDStVirtualTesterDeploymentTable::Driver, QStringLiteral("VTB"));
  EXPECT_EQ(first->getInstance(), QStringLiteral("I2"));
  EXPECT_FALSE(table->cellWidget(0, QDStVirtualTesterDeploymentTable::Instance)->isEnabled());
  table->choose(0, QDStVirtualTesterDeploymentTable::Driver, QStringLiteral("VTA"));
  EXPECT_TRUE(table->cellWidget(0, QDStVirtualTesterDeploymentTable::Instance)->isEnabled());

  // A new host joins the node's list; copies and removals follow the records.
  table->choose(0, QDStVirtualTesterDeploymentTable::Host, QStringLiteral("host2"));
  EXPECT_EQ(node->getMachineList(), (QStringList{"127.0.0.1", "host2"}));
  table->setCurrentCell(0, 0);
  frame.copyvt();
  ASSERT_EQ(node->getDepList().size(), 2);
  EXPECT_EQ(node->getDepList().at(1)->getHostIp(), QStringLiteral("host2"));
  EXPECT_EQ(node->getDepList().at(1)->getPortAgent(), 65535);
  table->setCurrentCell(0, 0);
  frame.removevt();
  frame.removevt();
  EXPECT_TRUE(node->getDepList().isEmpty());
  EXPECT_FALSE(frame.removeButton()->isEnabled());
}

TEST_F(Deployment, TheRendezvousDialogStoresCountsOnlyWithoutAutoGenerate) {
  SampleProject sample;
  auto* node = new QDStNodeSystemTesting(QStringLiteral("ST"), sample.project.get(), nullptr);
  QDStRDVMember start(QStringLiteral("start"), 2), stop(QStringLiteral("stop"), 0);
  node->setRdvList({&start, &stop});
  node->setRDVAuto(true);
  QDStVirtualTesterDeploymentFrame frame;
  frame.initialize(node, nullptr, {});
  EXPECT_FALSE(frame.rendezvousButton()->isEnabled());
  frame.showAdvOpt(true);
  EXPECT_TRUE(frame.rendezvousButton()->isEnabled());
  frame.showAdvOpt(false);
  EXPECT_FALSE(frame.rendezvousButton()->isEnabled());

  QDStVirtualTesterDeploymentTable* table = frame.table();
  for (int opening = 0; opening < 2; ++opening) {
    table->fillRdv();
    ASSERT_EQ(table->rdvTable()->rowCount(), 2);
  }
  EXPECT_EQ(table->rdvTable()->verticalHeaderItem(1)->text(), QStringLiteral("stop"));
  EXPECT_TRUE(table->rdvAutoGenerate()->isChecked());
  auto* spin = qobject_cast<QSpinBox*>(table->rdvTable()->cellWidget(0, 0));
  ASSERT_NE(spin, nullptr);
  EXPECT_EQ(spin->value(), 2);
  EXPECT_FALSE(spin->isEnabled());
  EXPECT_EQ(spin->maximum(), 9999);
  // Counts typed while auto-generated are not stored.
  spin->setValue(7);
  table->rdvAccepted();
  EXPECT_EQ(node->getRdvList().at(0)->getNumber(), 2);
  table->rdvAutoGenerate()->setChecked(false);
  EXPECT_TRUE(spin->isEnabled());
  qobject_cast<QSpinBox*>(table->rdvTable()->cellWidget(1, 0))->setValue(9999);
  table->rdvAccepted();
  EXPECT_FALSE(node->isRDVAuto());
  EXPECT_EQ(node->getRdvList().at(0)->getNumber(), 7);
  EXPECT_EQ(node->getRdvList().at(1)->getNumber(), 9999);
  table->help();
  EXPECT_EQ(windowStudio().links.value(windowStudio().links.size() - 1), QStringLiteral("help://#st-vt-rendezvous"));
}
