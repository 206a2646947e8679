// The main window, its menus and docks, the preferences dialog, the user
// tools and the plug-in centre, offscreen.
#include "plugins/qdstplugininterfaces.h"
#include "qdstabout.h"
#include "qdstmainwindow.h"
#include "qdstplugincenter.h"
#include "qdststartpage.h"
#include "qdstudio.h"
#include "qdstudiointerfaceimpl.h"
#include "qdstudiopref.h"
#include "qdsttools.h"
#include "toolkit/qdoutput.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QPlainTextEdit>
#include "toolkit/qdsmallwidgets.h"
#include <QDockWidget>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QProgressDialog>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

QDStMainWindow* window() {
  QDStudioPref::initStudioPreferences(nullptr);
  QDStToolBoxDialog::initialize(nullptr);
  return QDStudio::studio()->createMainWindow();
}

TEST(MainWindow, StartsWithHiddenDocksAndTheTwoConsoles) {
  QDStMainWindow* w = window();
  EXPECT_TRUE(w->outputDock()->isHidden());
  EXPECT_TRUE(w->reportDock()->isHidden());
  QDStMessageViewer* notebook = w->messageViewer();
  ASSERT_GE(notebook->count(), 2);
  EXPECT_EQ(notebook->tabText(0), QStringLiteral("Build"));
  EXPECT_EQ(notebook->tabText(1), QStringLiteral("Messages"));
  EXPECT_EQ(w->statusBar()->findChildren<QLabel*>().value(0)->text(), QStringLiteral("Ready"));
}

TEST(MainWindow, PluginPagesReplaceAPageOfTheSameLabelOnly) {
  QDStMessageViewer* notebook = window()->messageViewer();
  const int before = notebook->count();
  auto* first = new QWidget;
  notebook->insertOutputPage(first, QStringLiteral("Trace"), 1);
  EXPECT_EQ(notebook->count(), before + 1);
  EXPECT_EQ(notebook->tabText(1), QStringLiteral("Trace"));
  auto* second = new QWidget;
  notebook->insertOutputPage(second, QStringLiteral("Trace"), 1);
  EXPECT_EQ(notebook->count(), before + 1) << "same label at the index: replaced";
  auto* third = new QWidget;
  notebook->insertOutputPage(third, QStringLiteral("Other"), 1);
  EXPECT_EQ(notebook->count(), before + 2) << "another label: inserted before it";
  EXPECT_EQ(notebook->tabText(2), QStringLiteral("Trace"));
  notebook->removeOutputPage(third);
  notebook->removeOutputPage(second);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(notebook->count(), before);
}

TEST(MainWindow, ShortOperationsShowNoProgressDialog) {
  QDStMainWindow* w = window();
  w->beginProgress(10, QStringLiteral("Loading"), QStringLiteral("Cancel"), 7, true);
  EXPECT_TRUE(w->progressRunning());
  EXPECT_EQ(w->progressTag(), 7);
  w->beginProgress(99, QStringLiteral("ignored"), QString(), 8, true);
  EXPECT_EQ(w->progressTag(), 7) << "a second start while one runs is ignored";
  w->advanceProgress(5);
  w->endProgress();
  QTest::qWait(50);
  EXPECT_FALSE(w->progressRunning());
  EXPECT_EQ(w->progressDialog(), nullptr);
}

TEST(MainWindow, LongOperationsShowTheDialogAtTheRecordedStep) {
  QDStMainWindow* w = window();
  w->beginProgress(0, QStringLiteral("Loading"), QStringLiteral("Cancel"), 1, false);
  w->advanceProgress(0);  // a total of 0 is 100 %
  QTest::qWait(2300);
  ASSERT_NE(w->progressDialog(), nullptr);
  EXPECT_FALSE(w->progressCancelled());
  w->endProgress();
  EXPECT_EQ(w->progressDialog(), nullptr);
}

TEST(MainWindow, WindowMenuWithoutWindowsDisablesItsCommands) {
  QDStMainWindow* w = window();
  w->closeAll();
  QCoreApplication::processEvents();
  QMenu* menu = w->menu(QStringLiteral("Window"));
  emit menu->aboutToShow();
  const QList<QAction*> actions = menu->actions();
  ASSERT_GE(actions.size(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(actions[i]->isEnabled()) << actions[i]->text().toStdString();
  EXPECT_EQ(actions.size(), 3) << "no separator and no window entry";
}

TEST(MainWindow, FileMenuWithoutProjectDisablesTheProjectCommands) {
  QDStMainWindow* w = window();
  w->fileAboutToShow();
  for (const char* name : {"Close_Project", "Save_Project", "Save_Project_As", "N_Project"})
    EXPECT_FALSE(w->action(QLatin1String(name))->isEnabled()) << name;
  EXPECT_TRUE(w->action(QStringLiteral("fileExitAction"))->isEnabled());
}

TEST(MainWindow, FocusInTheBuildConsoleEnablesCopyButNotPaste) {
  QDStMainWindow* w = window();
  w->show();
  w->outputDock()->show();
  QDStOutputWidget* console = w->buildConsole();
  console->append(QStringLiteral("first line"));
  QApplication::setActiveWindow(w);
  console->setFocus();
  QCoreApplication::processEvents();
  ASSERT_EQ(w->focusWidget(), console);
  w->updateActions();
  EXPECT_TRUE(w->action(QStringLiteral("editCopyAction"))->isEnabled());
  EXPECT_TRUE(w->action(QStringLiteral("Select_All"))->isEnabled());
  EXPECT_FALSE(w->action(QStringLiteral("editPasteAction"))->isEnabled());
  w->selectAll();
  w->copy();
  EXPECT_TRUE(QApplication::clipboard()->text().contains(QStringLiteral("first line")));
  w->hide();
}

TEST(MainWindow, TheStartPageAndTextFilesAreDocumentTabs) {
  QDStMainWindow* w = window();
  w->createBrowser();
  ASSERT_TRUE(w->startPage());
  EXPECT_EQ(w->startPage()->windowTitle(), QStringLiteral("Start Page"));
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("notes.txt"));
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("one\ntwo\nthree\n");
  f.close();
  QDStudio::studio()->open(file, 2, 1);
  auto* text = qobject_cast<QDStTextWindow*>(w->activeWindow());
  ASSERT_TRUE(text);
  EXPECT_EQ(text->editor()->textCursor().blockNumber(), 1);
  EXPECT_EQ(w->recentFiles()->filesCategory(0).value(0), file);
  EXPECT_GE(w->windows().size(), 2);
  // A page link stays in the start page.
  auto* page = qobject_cast<QDStStartPage*>(w->startPage());
  page->browser()->setSource(QUrl(QStringLiteral("page://examples")));
  EXPECT_TRUE(page->browser()->toHtml().contains(QStringLiteral("Examples")));
  EXPECT_TRUE(w->closeAll());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(MainWindow, StatusTipsShowForTheirIdsAndClearOtherwise) {
  QDStMainWindow* w = window();
  w->statusMessage(89);
  EXPECT_EQ(w->statusBar()->currentMessage(), QStringLiteral("Arrange windows in cascade"));
  w->statusMessage(12345);
  EXPECT_TRUE(w->statusBar()->currentMessage().isEmpty());
}

// ---------------------------------------------------------------- preferences dialog

TEST(PreferencesDialog, OpensOnGeneralThenOnTheLastPageShown) {
  window();
  {
    QDStPreferencesDialog dialog;
    ASSERT_TRUE(dialog.currentPage());
    EXPECT_EQ(dialog.currentPage()->tag(), QStringLiteral("StudioGen"));
    ASSERT_TRUE(dialog.selectTag(QStringLiteral("MISC")));
    dialog.reject();
  }
  QDStPreferencesDialog again;
  ASSERT_TRUE(again.currentPage());
  EXPECT_EQ(again.currentPage()->title(), QStringLiteral("Data Table"));
  again.selectTag(QStringLiteral("StudioGen"));
}

TEST(PreferencesDialog, OkAppliesTheShownPagesAndWritesTheSettingsFile) {
  window();
  QDStudioPref* prefs = QDStudioPref::instance();
  prefs->dataTable()->defaults();
  prefs->environment()->defaults();
  QFile::remove(QDStudio::studio()->settingsFileName());
  QDStPreferencesDialog dialog;
  ASSERT_TRUE(dialog.selectTag(QStringLiteral("MISC")));
  auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("csv0"));
  ASSERT_TRUE(edit);
  edit->setText(QStringLiteral("#"));
  // Another topic and back: the edit is still there.
  dialog.selectTag(QStringLiteral("GEN"));
  dialog.selectTag(QStringLiteral("MISC"));
  EXPECT_EQ(edit->text(), QStringLiteral("#"));
  QSignalSpy accepted(&dialog, &QDialog::accepted);
  dialog.accept();
  EXPECT_EQ(accepted.count(), 1);
  EXPECT_EQ(prefs->csvSeparator(), QStringLiteral("#"));
  QFile file(QDStudio::studio()->settingsFileName());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray text = file.readAll();
  EXPECT_TRUE(text.contains("csv_separator = \"#\"")) << text.constData();
  EXPECT_TRUE(text.contains("TOOLS")) << "every producer writes its group";
  EXPECT_EQ(QDStudioInterfaceImpl().csvSeparator(), QStringLiteral("#"));
  prefs->dataTable()->defaults();
}

TEST(PreferencesDialog, DefaultsResetsOnlyTheSelectedPage) {
  window();
  QDStudioPref* prefs = QDStudioPref::instance();
  prefs->dataTable()->values[0] = QStringLiteral("X");
  prefs->configuration()->setRepository(QStringLiteral("/keep"));
  QDStPreferencesDialog dialog;
  dialog.selectTag(QStringLiteral("CONF"));
  dialog.selectTag(QStringLiteral("MISC"));
  dialog.reset();
  EXPECT_EQ(prefs->csvSeparator(), QStringLiteral(";"));
  EXPECT_EQ(prefs->repositoryDirectory(), QStringLiteral("/keep"));
  dialog.reject();
  prefs->configuration()->defaults();
}

// ---------------------------------------------------------------- user tools

class UserTools : public testing::Test {
protected:
  void SetUp() override {
    window();
    box = QDStToolBoxDialog::instance();
    while (!box->tools().isEmpty()) {
      box->setCurrent(box->tools().last());
      QDStTool* t = box->tools().last();
      if (!t->user()) break;
      box->remove();
    }
  }
  QDStTool* addUser(const QString& name, bool editor = false, bool trace = false,
                    const QDStToolActions& actions = {{QStringLiteral("Run"), QStringLiteral("echo hi")}}) {
    auto* t = new QDStTool(name, QStringLiteral("comment"), QString(), trace, false, true, true, editor, false,
                           QStringLiteral("*.c"), &actions);
    box->appendTool(t);
    return t;
  }
  QDStToolBoxDialog* box = nullptr;
};

TEST_F(UserTools, CopiesAreNumberedAndDefaultToolsCopyAsUserTools) {
  QDStTool* vi = addUser(QStringLiteral("vi"));
  box->setCurrent(vi);
  box->copyto();
  box->setCurrent(vi);
  box->copyto();
  EXPECT_TRUE(box->contains(QStringLiteral("vi copy 1")));
  EXPECT_TRUE(box->contains(QStringLiteral("vi copy 2")));
  const QDStToolActions actions{{QStringLiteral("Check In"), QStringLiteral("ci")}};
  auto* def = new QDStTool(QStringLiteral("cvs"), QString(), QStringLiteral("/x/tool_grey.xpm"), false, true, false,
                           true, false, false, QString(), &actions);
  box->appendTool(def);
  box->setCurrent(def);
  box->copyto();
  QDStTool* copy = box->find(QStringLiteral("cvs copy 1"));
  ASSERT_TRUE(copy);
  EXPECT_TRUE(copy->user());
  EXPECT_TRUE(copy->iconPath().endsWith(QLatin1String("/tool.xpm")));
  EXPECT_TRUE(copy->vcs());
}

TEST_F(UserTools, LongCommentsAreCutInTheDescription) {
  const QDStToolActions actions{{QStringLiteral("Run"), QStringLiteral("true")}};
  auto* shortOne = new QDStTool(QStringLiteral("t48"), QString(48, u'a'), QString(), false, false, true, true, false,
                                false, QString(), &actions);
  auto* longOne = new QDStTool(QStringLiteral("t49"), QString(49, u'b'), QString(), false, false, true, true, false,
                               false, QString(), &actions);
  box->appendTool(shortOne);
  box->appendTool(longOne);
  box->setCurrent(shortOne);
  EXPECT_TRUE(box->description().endsWith(QString(48, u'a')));
  box->setCurrent(longOne);
  EXPECT_TRUE(box->description().endsWith(QString(45, u'b') + QStringLiteral("...")));
}

TEST_F(UserTools, TheConfigurationDialogRefusesIncompleteTools) {
  QDStTool* t = addUser(QStringLiteral("ed"));
  QDStToolCustomDialog dialog(box);
  dialog.setTool(t);
  dialog.nameEdit()->clear();
  dialog.accept();
  EXPECT_EQ(dialog.lastWarning(), QStringLiteral("Please enter a name."));
  dialog.nameEdit()->setText(QStringLiteral("ed"));
  dialog.typeGroup()->button(1)->click();
  dialog.filterEdit()->setText(QStringLiteral("*.c;h"));
  dialog.accept();
  EXPECT_EQ(dialog.lastWarning(), QStringLiteral("the files filter is not correct."));
  dialog.filterEdit()->clear();
  dialog.autoLaunch()->setChecked(true);
  dialog.accept();
  EXPECT_EQ(dialog.lastWarning(), QStringLiteral("Please enter a file filter."));
  dialog.filterEdit()->setText(QStringLiteral("*.c;*.h"));
  dialog.actionsTable()->item(0, 1)->setText(QString());
  dialog.accept();
  EXPECT_EQ(dialog.lastWarning(), QStringLiteral("Run: Please enter a command line."));
  dialog.actionsTable()->item(0, 1)->setText(QStringLiteral("ed $FILE"));
  dialog.accept();
  EXPECT_TRUE(dialog.lastWarning().isEmpty());
  QDStTool* replaced = box->find(QStringLiteral("ed"));
  ASSERT_TRUE(replaced);
  EXPECT_TRUE(replaced->editor());
  EXPECT_TRUE(replaced->autolaunch());
}

TEST_F(UserTools, AConfigurationToolGetsTheThreeSourceControlActions) {
  QDStTool* t = addUser(QStringLiteral("scm"), false, false, {});
  QDStToolCustomDialog dialog(box);
  dialog.setTool(t);
  dialog.typeGroup()->button(0)->click();
  ASSERT_EQ(dialog.actionsTable()->rowCount(), 3);
  EXPECT_EQ(dialog.actionsTable()->item(0, 0)->text(), QStringLiteral("Add to Source Control"));
  EXPECT_EQ(dialog.actionsTable()->item(2, 0)->text(), QStringLiteral("Check In"));
}

TEST_F(UserTools, ToolsRoundTripThroughTheirGroupAndABadEntryLosesNothingElse) {
  addUser(QStringLiteral("one"), true);
  addUser(QStringLiteral("two"));
  std::unique_ptr<QDRes> group(box->toResources(QByteArray()));
  QByteArray text = QDRes::toText(group.get());
  EXPECT_TRUE(text.contains("editor = true")) << text.constData();
  // An entry without its actions list sits between the two tools.
  text.replace("  tool = {\n    name = \"two\"", "  tool = { name = \"broken\"; }\n  tool = {\n    name = \"two\"");
  std::unique_ptr<QDRes> read(QDRes::readText(text, "tools"));
  ASSERT_TRUE(read) << text.constData();
  int users = 0;
  for (QDStTool* t : box->tools()) users += t->user() ? 1 : 0;
  QDStToolBoxDialog other;
  EXPECT_EQ(other.readTools(read.get()), users);
  EXPECT_TRUE(other.contains(QStringLiteral("one")));
  EXPECT_TRUE(other.contains(QStringLiteral("two")));
  EXPECT_FALSE(other.contains(QStringLiteral("broken")));
}

TEST_F(UserTools, DefaultToolsComeFromTlsFilesAndAreNeverWritten) {
  QTemporaryDir dir;
  QFile f(dir.filePath(QStringLiteral("emacs.tls")));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("tool { name = \"emacs\"; comment = \"editor\"; edit = true; actions = (\"Edit\", \"emacs\"); }\n");
  f.close();
  QFile junk(dir.filePath(QStringLiteral("notes.tls.txt")));
  ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
  junk.close();
  QDStToolBoxDialog other;
  other.loadDefaultTools(dir.path());
  ASSERT_EQ(other.tools().size(), 1);
  EXPECT_FALSE(other.tools().first()->user());
  EXPECT_TRUE(other.tools().first()->editor());
  std::unique_ptr<QDRes> group(other.toResources(QByteArray()));
  EXPECT_EQ(group->toResGroup()->processCount(), 0);
}

TEST_F(UserTools, ARunSendsItsOutputToTheToolsPage) {
  QDStTool* t = addUser(QStringLiteral("greeter"), false, true, {{QStringLiteral("Hello"), QStringLiteral("echo hello from the tool")}});
  ASSERT_TRUE(t->outputPage());
  t->apply(0);
  for (int i = 0; i < 100 && !t->outputPage()->toPlainText().contains(QStringLiteral("hello")); ++i) QTest::qWait(20);
  EXPECT_TRUE(t->outputPage()->toPlainText().contains(QStringLiteral("hello from the tool")));
}

TEST_F(UserTools, AToolWithoutActionsOffersADisabledPlaceholder) {
  QDStTool* t = addUser(QStringLiteral("empty"), false, false, {});
  std::unique_ptr<QMenu> menu(t->actionsMenu(nullptr));
  ASSERT_EQ(menu->actions().size(), 1);
  EXPECT_EQ(menu->actions().first()->text(), QStringLiteral("No Action for this Tool"));
  EXPECT_FALSE(menu->actions().first()->isEnabled());
}

TEST_F(UserTools, AddThenCancelLeavesTheListAsItWas) {
  addUser(QStringLiteral("keep"));
  const int before = int(box->tools().size());
  QTimer::singleShot(100, [] {
    if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) d->reject();
  });
  box->add();
  EXPECT_EQ(box->tools().size(), before);
}

// ---------------------------------------------------------------- plug-in centre

TEST(PluginCentre, FindsTheInstalledPluginsAndAnswersLookups) {
  window();
  QDStPluginCenter* center = QDStPluginCenter::instance();
  EXPECT_EQ(center->featureList(QUuid("{00000000-0000-0000-0000-000000000001}")), QStringList());
  QUnknownInterface* iface = reinterpret_cast<QUnknownInterface*>(1);
  EXPECT_EQ(center->queryInterface(QStringLiteral("x"), QUuid("{00000000-0000-0000-0000-000000000001}"), &iface),
            QDStNoInterface);
  EXPECT_EQ(iface, nullptr);
  EXPECT_EQ(center->queryInterface(QStringLiteral("No such feature"), QDStInterfaceId::viewer, &iface), 0);
  EXPECT_EQ(iface, nullptr);
  // The studio interface answers its own identifiers without counting.
  StudioInterface* studio = center->studioInterface();
  QUnknownInterface* self = nullptr;
  EXPECT_EQ(studio->queryInterface(QDStInterfaceId::unknown, &self), 0);
  EXPECT_EQ(self, studio);
  EXPECT_EQ(studioInterfaceOf(studio), studio);
  EXPECT_EQ(studio->addRef(), 1u);
  EXPECT_FALSE(studio->userName().isEmpty());
  if (center->featureList(QDStInterfaceId::viewer).isEmpty()) GTEST_SKIP() << "no viewer plug-in staged";
  const QString feature = center->featureList(QDStInterfaceId::viewer).first();
  EXPECT_EQ(center->queryInterface(feature, QDStInterfaceId::viewer, &iface), 0);
  ASSERT_NE(iface, nullptr);
  EXPECT_NE(dynamic_cast<QDStViewerPlugin*>(iface), nullptr);
  iface->release();
  EXPECT_FALSE(center->fileFilters(QDStInterfaceId::viewer).isEmpty());
}

TEST(PluginCentre, InitialisesThePluginsOnce) {
  window();
  QDStPluginCenter* center = QDStPluginCenter::instance();
  center->initializePlugins(nullptr);
  EXPECT_TRUE(center->pluginsInitialized());
  const int producers = int(QDStudio::studio()->producers().size());
  center->initializePlugins(nullptr);
  EXPECT_EQ(QDStudio::studio()->producers().size(), producers);
}

TEST(PluginCentre, TraceChannelsComeFromTheCommandServer) {
  StudioInterface* studio = QDStPluginCenter::instance()->studioInterface();
  int number = 99;
  QObject* channel = studio->openTdfChannel(&number);
  if (!QDStudio::studio()->commandServer()) {
    EXPECT_EQ(channel, nullptr);
    EXPECT_EQ(number, -1);
    return;
  }
  ASSERT_NE(channel, nullptr);
  EXPECT_EQ(number, 0);
  studio->closeTdfChannel(number);
}

// ---------------------------------------------------------------- About

TEST(About, ListsEachPluginOnceAndSavesItsText) {
  window();
  QDStAboutDialog about;
  const QStringList text = about.aboutText();
  ASSERT_GE(text.size(), 9);
  EXPECT_EQ(text[0], QStringLiteral(" ") + QString(53, u'#'));
  EXPECT_EQ(text[3], QDStudio::productName());
  EXPECT_EQ(about.pluginTable()->rowCount() * 3 + 13, text.size());
  QTemporaryDir dir;
  ASSERT_TRUE(about.writeTo(dir.filePath(QStringLiteral("about.txt"))));
  QFile f(dir.filePath(QStringLiteral("about.txt")));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // The legal notice and the rights line make one entry of two lines.
  EXPECT_EQ(f.readAll().count('\n'), text.size() + 1);
  const QSize before = about.size();
  about.more();
  about.more();
  EXPECT_EQ(about.size(), before);
}

}  // namespace

// ---------------------------------------------------------------- command server

TEST(StudioCommandServer, ChannelsPortAndTokenReachPluginsAndChildren) {
  window();
  QDStudio* studio = QDStudio::studio();
  studio->createCommandServer();
  if (!studio->commandServer()) GTEST_SKIP() << "built without the command server";
  StudioInterface* iface = QDStPluginCenter::instance()->studioInterface();
  EXPECT_GT(iface->port(), 0);
  EXPECT_EQ(QDStudioPref::instance()->connections()->port(), iface->port());
  // Sixteen channels, then none; a freed one is taken again.
  QList<int> numbers;
  for (int i = 0; i < 16; ++i) {
    int n = -2;
    ASSERT_NE(iface->openTdfChannel(&n), nullptr);
    numbers.append(n);
  }
  int none = -2;
  EXPECT_EQ(iface->openTdfChannel(&none), nullptr);
  EXPECT_EQ(none, -1);
  iface->closeTdfChannel(5);
  int again = -2;
  QObject* channel = iface->openTdfChannel(&again);
  EXPECT_EQ(again, 5);
  QObject receiver;
  EXPECT_FALSE(iface->connectTdfChannel(channel, &receiver, nullptr));
  for (int n : numbers) iface->closeTdfChannel(n);
  // The programs the studio starts learn the port and the session token.
  const QStringList env = studio->childEnvironment();
  EXPECT_TRUE(env.contains(QStringLiteral("STUDIO_PORT=%1").arg(iface->port())));
  EXPECT_EQ(env.filter(QStringLiteral("STUDIO_TOKEN=")).size(), 1);
  const QDStToolActions actions{{QStringLiteral("Env"), QStringLiteral("printenv STUDIO_TOKEN")}};
  QDStTool tool(QStringLiteral("env"), QString(), QString(), true, false, true, false, false, false, QString(), &actions);
  tool.apply(0);
  const QString token = env.filter(QStringLiteral("STUDIO_TOKEN=")).value(0).section(u'=', 1);
  for (int i = 0; i < 100 && !tool.outputPage()->toPlainText().contains(token); ++i) QTest::qWait(20);
  EXPECT_TRUE(tool.outputPage()->toPlainText().contains(token));
}
