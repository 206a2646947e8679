// The start page's history and the browser toolbar that drives it, and the
// import and export choice dialog, offscreen.
#include "qdstbrwtoolbar.h"
#include "qdstchoicedialog.h"
#include "qdstmainwindow.h"
#include "qdstplugincenter.h"
#include "qdststartpage.h"
#include "qdstudio.h"
#include "qdstudiopref.h"
#include "qdsttools.h"
#include "toolkit/qdoutput.h"
#include "toolkit/qdsmallwidgets.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QMdiArea>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class StartPageHistory : public ::testing::Test {
protected:
  void SetUp() override {
    QDStudioPref::initStudioPreferences(nullptr);
    QDStToolBoxDialog::initialize(nullptr);
    w = QDStudio::studio()->createMainWindow();
    w->show();
    dropPage();
    w->recentFiles()->clearCategory(2);
    w->createBrowser();
    page = qobject_cast<QDStStartPage*>(w->startPage());
    ASSERT_TRUE(page);
    bar = w->browserToolBar();
  }
  void TearDown() override { dropPage(); }
  void dropPage() {
    w->closeAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // A file of the fixture's directory holding `text`.
  QString file(const char* name, const char* text = "") {
    const QString path = dir.filePath(QLatin1String(name));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
    return path;
  }
  QString shown() const { return page->browser()->documentTitle(); }
  void go(const char* link) { page->browser()->setSource(QUrl(QLatin1String(link))); }

  QDStMainWindow* w = nullptr;
  QDStStartPage* page = nullptr;
  QDStMWBrwToolBar* bar = nullptr;
  QTemporaryDir dir;
};

TEST_F(StartPageHistory, BackShowsTheEarlierPageRegeneratedAndForwardReturns) {
  EXPECT_EQ(shown(), QStringLiteral("page://welcome"));
  EXPECT_FALSE(bar->backAction()->isEnabled());
  EXPECT_FALSE(bar->forwardAction()->isEnabled());
  EXPECT_TRUE(bar->showAction()->isEnabled());
  EXPECT_TRUE(bar->locationBox()->isEnabled());

  go("page://getstarted");
  EXPECT_TRUE(page->browser()->toPlainText().contains(QStringLiteral("No Recent File")));
  go("page://examples");
  EXPECT_TRUE(bar->backAction()->isEnabled());
  EXPECT_FALSE(bar->forwardAction()->isEnabled());
  EXPECT_EQ(bar->locationBox()->currentText(), QStringLiteral("page://examples"));

  // A project opened meanwhile shows when Get Started is visited again.
  w->recentFiles()->addFileCategory(2, file("my heating.kvp"));
  bar->backAction()->trigger();
  EXPECT_EQ(shown(), QStringLiteral("page://getstarted"));
  EXPECT_TRUE(page->browser()->toPlainText().contains(QStringLiteral("my heating.kvp")));
  EXPECT_TRUE(page->browser()->toHtml().contains(QStringLiteral("my#space#heating.kvp")));
  EXPECT_TRUE(bar->backAction()->isEnabled());
  EXPECT_TRUE(bar->forwardAction()->isEnabled());

  bar->backAction()->trigger();
  EXPECT_EQ(shown(), QStringLiteral("page://welcome"));
  EXPECT_FALSE(bar->backAction()->isEnabled());
  bar->forwardAction()->trigger();
  bar->forwardAction()->trigger();
  EXPECT_EQ(shown(), QStringLiteral("page://examples"));
  EXPECT_FALSE(bar->forwardAction()->isEnabled());
  EXPECT_TRUE(bar->backAction()->isEnabled());

  // The location box lists each page once, most recent first.
  QComboBox* box = bar->locationBox();
  EXPECT_EQ(box->findText(QStringLiteral("page://welcome")), 2);
  EXPECT_EQ(box->count(), 3);
  emit box->textActivated(QStringLiteral("page://welcome"));
  EXPECT_EQ(shown(), QStringLiteral("page://welcome"));
  EXPECT_EQ(box->currentText(), QStringLiteral("page://welcome"));
}

TEST_F(StartPageHistory, UnknownAndPartialPageLinks) {
  go("page://newsletter");  // holds page://new
  EXPECT_EQ(shown(), QStringLiteral("page://new"));
  go("page://foo");
  EXPECT_TRUE(page->browser()->toPlainText().trimmed().isEmpty());
  EXPECT_EQ(bar->locationBox()->currentText(), QStringLiteral("page://foo"));
  EXPECT_TRUE(bar->backAction()->isEnabled());
  bar->backAction()->trigger();
  EXPECT_EQ(shown(), QStringLiteral("page://new"));
  // A project link with nothing behind the scheme and an unknown action do nothing.
  const int windows = w->windows().size();
  go("project://");
  go("action://somethingElse");
  EXPECT_EQ(w->windows().size(), windows);
  EXPECT_EQ(shown(), QStringLiteral("page://new"));
}

TEST_F(StartPageHistory, AnotherActiveWindowDisablesTheHistoryUntilThePageReturns) {
  go("page://support");
  ASSERT_TRUE(bar->backAction()->isEnabled());
  QDStudio::studio()->open(file("notes.txt", "one\n"), 1, 1);
  ASSERT_NE(w->activeWindow(), page);
  EXPECT_FALSE(page->isActive());
  EXPECT_FALSE(bar->backAction()->isEnabled());
  EXPECT_FALSE(bar->forwardAction()->isEnabled());
  EXPECT_FALSE(bar->locationBox()->isEnabled());
  EXPECT_TRUE(bar->showAction()->isEnabled());

  bar->showAction()->trigger();  // brings the same page back
  EXPECT_EQ(w->startPage(), page);
  EXPECT_TRUE(page->isActive());
  EXPECT_TRUE(bar->backAction()->isEnabled());
  EXPECT_FALSE(bar->forwardAction()->isEnabled());
  EXPECT_TRUE(bar->locationBox()->isEnabled());

  EXPECT_TRUE(w->closeAll());
  EXPECT_FALSE(bar->backAction()->isEnabled());
  EXPECT_FALSE(bar->locationBox()->isEnabled());
}

TEST_F(StartPageHistory, ResetForgetsTheRecentProjects) {
  w->recentFiles()->addFileCategory(2, file("a.kvp"));
  go("page://getstarted");
  EXPECT_TRUE(page->browser()->toPlainText().contains(QStringLiteral("a.kvp")));
  w->reset();
  EXPECT_EQ(shown(), QStringLiteral("page://getstarted"));
  EXPECT_TRUE(page->browser()->toPlainText().contains(QStringLiteral("No Recent File")));
}

// ---------------------------------------------------------------- choice dialog

QList<QDStChoice> threeChoices() {
  return {{QStringLiteral("CSV file"), QStringLiteral("csv"), nullptr},
          {QStringLiteral("XML file"), QStringLiteral("xml"), nullptr},
          {QStringLiteral("Spreadsheet"), QStringLiteral("sheet"), nullptr}};
}

TEST(ChoiceDialog, ListsTheTitlesWithTheFirstCurrentAndNoneSelected) {
  QDStChoiceDialog dialog(nullptr, "export");
  EXPECT_EQ(dialog.objectName(), QStringLiteral("export"));
  EXPECT_EQ(dialog.minimumSize(), QSize(400, 250));
  EXPECT_EQ(dialog.maximumSize(), QSize(400, 250));
  EXPECT_TRUE(dialog.isModal());
  dialog.setChoices(threeChoices());
  ASSERT_EQ(dialog.listBox()->count(), 3);
  EXPECT_EQ(dialog.listBox()->item(1)->text(), QStringLiteral("XML file"));
  EXPECT_EQ(dialog.listBox()->currentRow(), 0);
  EXPECT_TRUE(dialog.listBox()->selectedItems().isEmpty());
  EXPECT_EQ(dialog.selection(), nullptr);
}

// How the user ends the dialog, and the feature chosen (empty: none).
struct Ending {
  const char* how;
  const char* feature;
};

class ChoiceEnding : public ::testing::TestWithParam<Ending> {};

TEST_P(ChoiceEnding, GivesTheCurrentItemOnlyWhenAccepted) {
  QDStChoiceDialog dialog(nullptr, "import");
  dialog.setChoices(threeChoices());
  const QString how = QLatin1String(GetParam().how);
  QTimer::singleShot(0, &dialog, [&dialog, how] {
    QListWidget* list = dialog.listBox();
    list->setCurrentRow(1);
    if (how == QLatin1String("return")) {
      QTest::keyClick(list, Qt::Key_Return);
    } else if (how == QLatin1String("double click")) {
      emit list->itemActivated(list->item(2));  // what a double click emits
      list->setCurrentRow(2);
      dialog.accept();
    } else if (how == QLatin1String("ok")) {
      dialog.findChild<QPushButton*>(QStringLiteral("ok"))->click();
    } else if (how == QLatin1String("cancel")) {
      dialog.findChild<QPushButton*>(QStringLiteral("cancel"))->click();
    } else {
      QTest::keyClick(&dialog, Qt::Key_Escape);
    }
  });
  const int result = dialog.exec();
  const QString expected = QLatin1String(GetParam().feature);
  EXPECT_EQ(result == QDialog::Accepted, !expected.isEmpty());
  EXPECT_EQ(dialog.selection() ? dialog.selection()->feature : QString(), expected);
}

INSTANTIATE_TEST_SUITE_P(Table, ChoiceEnding,
                         ::testing::Values(Ending{"return", "xml"}, Ending{"double click", "sheet"},
                                           Ending{"ok", "xml"}, Ending{"cancel", ""}, Ending{"escape", ""}));

TEST(ChoiceDialog, WithoutPluginsImportAndExportSaySoAndReturn) {
  // An installation without the import and export plug-ins.
  const QStringList paths = QCoreApplication::libraryPaths();
  QTemporaryDir empty;
  QCoreApplication::setLibraryPaths({empty.path()});
  QDStPluginCenter::resetInstance();
  QDStudioPref::initStudioPreferences(nullptr);
  QDStToolBoxDialog::initialize(nullptr);
  QDStMainWindow* w = QDStudio::studio()->createMainWindow();
  w->closeAll();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  w->importFiles();
  EXPECT_EQ(w->statusBar()->currentMessage(), QStringLiteral("No import plug-in installed"));
  w->exportDoc();
  EXPECT_EQ(w->statusBar()->currentMessage(), QStringLiteral("No export plug-in installed"));
  EXPECT_TRUE(w->findChildren<QDStChoiceDialog*>().isEmpty());
  QCoreApplication::setLibraryPaths(paths);
  QDStPluginCenter::resetInstance();
}

// ---------------------------------------------------------------- web links

struct WebFile {
  const char* text;  // null: no kolv_web.properties at all
  const char* urls;  // home, support, product, target packages, joined by '|'
};

class WebLinks : public ::testing::TestWithParam<WebFile> {};

TEST_P(WebLinks, ComeFromTheUrlGroupOfTheDocDirectory) {
  QDStudioPref::initStudioPreferences(nullptr);
  QDStToolBoxDialog::initialize(nullptr);
  QDStMainWindow* w = QDStudio::studio()->createMainWindow();
  QTemporaryDir dir;
  if (GetParam().text) {
    QFile f(dir.filePath(QStringLiteral("kolv_web.properties")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(GetParam().text);
  }
  QDStMainWindow fresh(nullptr);  // no installation: starts with empty addresses
  fresh.messagesConsole()->clear();
  fresh.initializeWeb(dir.path());
  EXPECT_EQ(fresh.webUrls().join(u'|'), QLatin1String(GetParam().urls));
  EXPECT_EQ(fresh.messagesConsole()->toPlainText().contains(QStringLiteral("Impossible to find the file kolv_web.properties")),
            GetParam().text == nullptr);
  ASSERT_TRUE(w->action(QStringLiteral("support_web")));
  EXPECT_TRUE(w->action(QStringLiteral("Halcyra_Kolvane_on_the_Web"))->menu()->actions().contains(
      w->action(QStringLiteral("support_web"))));
}

INSTANTIATE_TEST_SUITE_P(
    Table, WebLinks,
    ::testing::Values(
        WebFile{"url { home = \"http://h\"; support = \"http://s\"; kolvane = \"http://k\"; "
                "targetpackage = \"http://t\"; }",
                "http://h|http://s|http://k|http://t"},
        WebFile{"url { support = \"http://s\"; home = 3; }", "|http://s||"},  // missing or not text
        WebFile{"links { home = \"http://h\"; }", "|||"},                       // no url group
        WebFile{"url { home = ", "|||"},                                          // does not parse
        WebFile{nullptr, "|||"}));

}  // namespace
