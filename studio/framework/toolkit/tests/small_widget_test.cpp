// The small widgets: styles and their editor, colour button, watch, spin
// box, scroll pane, recent files, stack bar, XML document widget, string
// selection, help, check-list and tree items, folder dialog, find dialog
// and progress dialog.
#include "toolkit/qdlistview.h"
#include "toolkit/qdmessagebox.h"
#include "toolkit/qdoutput.h"
#include "toolkit/qdres.h"
#include "toolkit/qdscrollpane.h"
#include "toolkit/qdsmallwidgets.h"
#include "toolkit/qdstyle.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>

namespace {

QString s(const char* t) { return QString::fromUtf8(t); }

TEST(Styles, ResourceFormRoundTrips) {
  QDStyle plain;
  plain.setName(s("keyword"));
  std::unique_ptr<QDResGroup> res(plain.toResources());
  EXPECT_EQ(QDRes::toText(res.get()).left(26), "keyword = {\n  label = \"\";\n");
  QDStyle back;
  back.fromResources(res.get());
  EXPECT_EQ(back.name(), "keyword");
  EXPECT_TRUE(back.foreground().isValid());
  EXPECT_EQ(back.foreground(), QColor(0, 0, 0));
  std::unique_ptr<QDRes> partial(QDRes::readText("comment { font = \"Serif,12,-1,5,700,1,0,0,0,0\"; label = 5; }", s("t")));
  QDStyle kept;
  kept.setLabel(s("old"));
  kept.setForeground(Qt::red);
  kept.fromResources(partial.get());
  EXPECT_EQ(kept.name(), "comment");
  EXPECT_EQ(kept.label(), "old");
  EXPECT_EQ(kept.foreground(), QColor(Qt::red));
  EXPECT_TRUE(kept.font().italic());
  kept.fromResources(nullptr);
  EXPECT_EQ(kept.name(), "comment");
}

TEST(Styles, TheEditorWritesChangesIntoTheStyles) {
  QDStyle a, b, c;
  a.setLabel(s("Zeta"));
  b.setLabel(s("Alpha"));
  c.setLabel(s("Alpha"));
  QFont f(s("NoSuchFamilyHere"));
  f.setPixelSize(12);
  b.setFont(f);
  c.setFont(f);
  QDStyleEditor editor;
  QSignalSpy modified(&editor, &QDStyleEditor::modified);
  editor.setStyles({&a, &b, &c});
  EXPECT_EQ(modified.count(), 0);
  ASSERT_EQ(editor.styleList()->count(), 3);
  EXPECT_EQ(editor.styleList()->item(0)->text(), "Alpha");
  EXPECT_EQ(editor.currentStyle(), &c);  // equal labels show the style added last
  const int family = editor.familyBox()->currentIndex();
  editor.boldBox()->setChecked(true);
  EXPECT_EQ(modified.count(), 1);
  EXPECT_EQ(c.font().weight(), QFont::Bold);
  editor.sizeBox()->initVal(20);
  editor.sizeBox()->stepBy(1);
  EXPECT_EQ(c.font().family(), f.family());
  EXPECT_EQ(editor.familyBox()->currentIndex(), family);
  editor.foregroundButton()->setColor(QColor(Qt::blue));
  EXPECT_EQ(c.foreground(), QColor(Qt::blue));
  EXPECT_FALSE(b.font().bold());
}

TEST(SmallWidgets, ColourButtonSignalsOnlyChanges) {
  QDColorButton button;
  QSignalSpy changed(&button, &QDColorButton::colorChanged);
  button.setColor(QColor(Qt::black));
  EXPECT_EQ(changed.count(), 0);
  button.setColor(QColor(Qt::red));
  EXPECT_EQ(changed.count(), 1);
  button.setColor(QColor(Qt::green), true);
  EXPECT_EQ(changed.count(), 1);
  button.setColor(static_cast<const QColor*>(nullptr));
  EXPECT_EQ(button.color(), QColor(Qt::green));
}

TEST(SmallWidgets, SpinBoxStepsThroughAllowedValues) {
  QDSpinBox box;
  box.setList({8, 10, 12, 14});
  box.initVal(11);
  EXPECT_EQ(box.text(), "11");
  EXPECT_EQ(box.value(), 12);
  box.stepBy(1);
  EXPECT_EQ(box.text(), "14");
  box.stepBy(1);
  EXPECT_EQ(box.text(), "14");
  box.initVal(11);
  box.stepBy(-1);
  EXPECT_EQ(box.text(), "10");
  box.initVal(500);
  EXPECT_EQ(box.text(), "8");
  box.initVal(2);
  EXPECT_EQ(box.text(), "8");
  box.stepBy(-1);
  EXPECT_EQ(box.text(), "8");
}

TEST(SmallWidgets, DigitalWatchCountsSecondsInTicksOfHalfASecond) {
  QDDigitalWatch watch;
  EXPECT_EQ(watch.intValue(), 0);
  watch.start();
  QTest::qWait(1150);
  watch.stop();
  EXPECT_GE(watch.elapsed(), 1);
  watch.reset();
  EXPECT_EQ(watch.elapsed(), 0);
}

TEST(ScrollPane, PaneMovesStayInsideTheArea) {
  QDScrollPane pane;
  pane.resize(100, 100);
  QSignalSpy moved(&pane, &QDScrollPane::paneMoved);
  pane.movePane(-5, 500);
  EXPECT_EQ(pane.paneX(), 0);
  EXPECT_EQ(pane.paneY(), 90);
  ASSERT_EQ(moved.count(), 1);
  EXPECT_EQ(moved.first().at(1).toInt(), 90);
  pane.movePane(-5, 500);
  EXPECT_EQ(moved.count(), 1);
  QDScrollPane other;
  QSignalSpy otherMoved(&other, &QDScrollPane::paneMoved);
  other.setPaneRect(200, 5);
  EXPECT_EQ(other.paneWidth(), 100);
  EXPECT_EQ(other.paneHeight(), 5);
  EXPECT_EQ(otherMoved.count(), 0);
  // An empty frame or area converts without dividing by zero.
  QDScrollPane empty;
  empty.resize(0, 0);
  empty.setLogicalRect(0, 0);
  EXPECT_EQ(empty.pixelToLogicalX(10), 0);
  EXPECT_EQ(empty.pixelToLogicalY(10), 0);
  EXPECT_EQ(empty.logicalToPixelX(10), 0);
}

TEST(ScrollPane, NavigatorSizesFollowTheContents) {
  QDScrollPaneView view;
  view.resize(800, 800);
  float scale = 0;
  EXPECT_EQ(view.navigatorSize(1000, 250, &scale), QSize(200, 50));
  EXPECT_FLOAT_EQ(scale, 0.2f);
  EXPECT_EQ(view.navigatorSize(100, 2000), QSize(20, 200));
  EXPECT_EQ(view.navigatorSize(0, 0), QSize(20, 20));
}

TEST(RecentFiles, EntriesAreNumberedAcrossCategories) {
  QDRecentFile menu;
  ASSERT_EQ(menu.actions().size(), 1);
  EXPECT_EQ(menu.actions()[0]->text(), "No Recent File into the list");
  EXPECT_FALSE(menu.actions()[0]->isEnabled());
  menu.setCategory(2);
  menu.setFilesCategory(0, {s("a"), s("b")});
  menu.setFilesCategory(1, {s("c")});
  QStringList texts;
  for (QAction* a : menu.actions()) texts << (a->isSeparator() ? s("--") : a->text());
  EXPECT_EQ(texts, (QStringList{"&1 a", "&2 b", "--", "&3 c"}));
  QSignalSpy chosen(&menu, &QDRecentFile::selected);
  menu.actions()[3]->trigger();
  ASSERT_EQ(chosen.count(), 1);
  EXPECT_EQ(chosen.first().first().toString(), "c");
  menu.addFileCategory(0, s("b"));
  EXPECT_EQ(menu.filesCategory(0), (QStringList{"a", "b"}));
  menu.setMaxCategoryFile(1, 2);
  menu.addFileCategory(1, s("d"));
  menu.addFileCategory(1, s("e"));
  EXPECT_EQ(menu.filesCategory(1), (QStringList{"e", "d"}));
  EXPECT_TRUE(menu.filesCategory(-1).isEmpty());
  menu.setCategory(2);
  menu.setFilesCategory(0, {s("x")});
  EXPECT_TRUE(menu.actions().last()->isSeparator());
}

TEST(StackBar, ButtonsAndThePageShareTheHeight) {
  QStackBar bar;
  bar.resize(120, 200);
  for (int i = 0; i < 3; ++i) bar.addPage(new QStackBarBtn(QStringLiteral("Page %1").arg(i), new QWidget));
  EXPECT_EQ(bar.curPage(), 2);
  bar.setCurPage(1);
  EXPECT_EQ(bar.whichButton(10, 5), 0);
  EXPECT_EQ(bar.whichButton(10, 20), 1);
  EXPECT_EQ(bar.whichButton(10, 100), -1);
  EXPECT_EQ(bar.whichButton(10, 190), 2);
  EXPECT_EQ(bar.whichButton(500, 5), -1);
  bar.setCurPage(3);
  EXPECT_EQ(bar.curPage(), 1);
  QStackBarBtn none(s("x"), nullptr);
  EXPECT_EQ(none.widget(), nullptr);
}

TEST(XmlEditor, FailuresYieldANullRootAndSayWhy) {
  QTemporaryDir dir;
  QDXmlEditor editor;
  editor.setShowMessages(false);
  EXPECT_TRUE(editor.getRootElement(dir.filePath(s("missing.xml"))).isNull());
  EXPECT_EQ(editor.lastError(), "Cannot open file " + dir.filePath(s("missing.xml")));
  QFile bad(dir.filePath(s("bad.xml")));
  bad.open(QIODevice::WriteOnly);
  bad.write("<a>\n<b></a>");
  bad.close();
  EXPECT_TRUE(editor.getRootElement(bad.fileName()).isNull());
  EXPECT_TRUE(editor.lastError().startsWith(bad.fileName() + ":2:")) << qPrintable(editor.lastError());
  QFile good(dir.filePath(s("good.xml")));
  good.open(QIODevice::WriteOnly);
  good.write("<port name=\"x\"/>");
  good.close();
  EXPECT_EQ(editor.getRootElement(good.fileName()).attribute(s("name")), "x");
}

TEST(StringSelection, TheLastCurrentElementIsTheChoice) {
  QDStringSelection dialog;
  EXPECT_TRUE(dialog.getSelectedItem().isEmpty());
  dialog.addElement(s("one"), QPixmap());
  dialog.addElement(s("two"), QPixmap());
  dialog.view()->setCurrentRow(0);
  dialog.view()->setCurrentRow(1);
  dialog.reject();
  EXPECT_EQ(dialog.getSelectedItem(), "two");
}

TEST(Help, ContextKeysMapToTopicsAndFilesArePreparedOnce) {
  QTemporaryDir dir;
  QFile map(dir.filePath(s("kolv-ug.map")));
  map.open(QIODevice::WriteOnly);
  map.write("// topics\n#define IDH_FILTERS\t1234\n#define  IDH_OTHER   7\n");
  map.close();
  QFile page(dir.filePath(s("help.html")));
  page.open(QIODevice::WriteOnly);
  page.close();
  EXPECT_EQ(QDHelp::findHelpfile(map.fileName(), s("IDH_FILTERS")), 1234);
  EXPECT_EQ(QDHelp::findHelpfile(map.fileName(), s("IDH_FILTER")), -1);
  EXPECT_EQ(QDHelp::findHelpfile(dir.filePath(s("none.map")), s("IDH_FILTERS")), -1);
  QList<QUrl> opened;
  QDHelp::setOpener([&](const QUrl& url) { opened << url; return true; });
  QDHelp help;
  help.setBaseDir(dir.path());
  EXPECT_EQ(help.mapContextToPage(s("IDH_OTHER")), 7);
  const int before = QDHelp::preparations();
  help.showHelp(page.fileName(), s("IDH_FILTERS"));
  help.showHelp(page.fileName(), s("IDH_FILTERS"));
  EXPECT_EQ(QDHelp::preparations(), before + 1);
  ASSERT_EQ(opened.size(), 2);
  EXPECT_EQ(opened[0].fragment(), "topic1234");
  help.IndexTab(QString());
  EXPECT_EQ(opened.size(), 2);
  QDHelp::setOpener(nullptr);
}

TEST(Trees, CheckingAParentCoversEverythingBelow) {
  QTreeWidget view;
  auto* root = new QDCheckListItem(&view, s("root"));
  auto* a = new QDCheckListItem(root, s("a"));
  auto* b = new QDCheckListItem(root, s("b"));
  auto* leaf = new QDCheckListItem(a, s("leaf"));
  b->setOn(true);
  EXPECT_TRUE(b->isOn());
  root->setOn(true);
  for (QDCheckListItem* i : {a, b, leaf}) {
    EXPECT_TRUE(i->isOn());
    EXPECT_TRUE(i->isDisabled());
  }
  root->setOn(false);
  for (QDCheckListItem* i : {a, b, leaf}) {
    EXPECT_FALSE(i->isOn());
    EXPECT_FALSE(i->isDisabled());
  }
  leaf->setOn(true);
  EXPECT_FALSE(a->isOn());
}

TEST(Trees, ViewerItemsSortWithoutRegardToCase) {
  QDListView view;
  for (const char* t : {"beta", "Alpha", "alpha2"}) new QDListViewItem(&view, s(t));
  view.sortItems(0, Qt::AscendingOrder);
  QStringList order;
  for (int i = 0; i < view.topLevelItemCount(); ++i) order << view.topLevelItem(i)->text(0);
  EXPECT_EQ(order, (QStringList{"Alpha", "alpha2", "beta"}));
  QDStListView browser;
  QDStListViewItem item(&browser);
  EXPECT_TRUE(item.classOf("QDStListViewItem"));
  EXPECT_FALSE(item.classOf("qdstlistviewitem"));
}

TEST(Dialogs, FolderDialogWantsANameAndFilters) {
  QDStFolderDialog dialog;
  EXPECT_TRUE(dialog.OKButton()->isEnabled());
  dialog.nameline()->setText(s("src"));
  EXPECT_FALSE(dialog.OKButton()->isEnabled());
  dialog.filtersline()->setText(s("*.c"));
  EXPECT_TRUE(dialog.OKButton()->isEnabled());
  dialog.nameline()->clear();
  EXPECT_FALSE(dialog.OKButton()->isEnabled());
}

TEST(Dialogs, FindDialogKeepsItsHistoryInTheSettings) {
  QStandardPaths::setTestModeEnabled(true);
  QCoreApplication::setOrganizationName(s("kolvane-tests"));
  QDViewerFindDialog::setFindList({s("Alpha")});
  QDViewerFindDialog dialog;
  QSignalSpy searched(&dialog, qOverload<const QString&, bool, bool, bool>(&QDViewerFindDialog::search));
  dialog.findBox()->setEditText(s("al"));
  QMetaObject::invokeMethod(&dialog, "nextSearch");
  EXPECT_EQ(dialog.findBox()->count(), 1);
  dialog.findBox()->setEditText(s("beta"));
  QMetaObject::invokeMethod(&dialog, "nextSearch");
  QMetaObject::invokeMethod(&dialog, "nextSearch");
  EXPECT_EQ(dialog.findBox()->count(), 2);
  EXPECT_EQ(dialog.findBox()->itemText(0), "beta");
  EXPECT_EQ(searched.count(), 3);
  dialog.useRegExp()->setChecked(true);
  EXPECT_EQ(dialog.regExp().patternSyntax(), QRegExp::RegExp);
  dialog.useRegExp()->setChecked(false);
  EXPECT_EQ(dialog.regExp().patternSyntax(), QRegExp::Wildcard);
  dialog.setRegExp(QRegExp(s("x.*"), Qt::CaseSensitive, QRegExp::RegExp));
  EXPECT_EQ(dialog.regExp(), QRegExp(s("x.*"), Qt::CaseSensitive, QRegExp::RegExp));
  dialog.close();  // closing the window keeps the stored history
  EXPECT_EQ(QDViewerFindDialog::getFindList(), QStringList{"Alpha"});
  QMetaObject::invokeMethod(&dialog, "accept");
  EXPECT_EQ(QDViewerFindDialog::getFindList().size(), 2);
}

TEST(Dialogs, ProgressDialogIsAProgressMonitor) {
  QDProgressDialog dialog(s("Exporting"), s("Cancel"), 10);
  QDIProgressMonitor& monitor = dialog;
  monitor.setProgress(3, 20);
  EXPECT_EQ(dialog.value(), 3);
  EXPECT_EQ(monitor.totalSteps(), 20);
  monitor.setProgress(5);
  EXPECT_EQ(monitor.progress(), 5);
  EXPECT_FALSE(monitor.wasCanceled());
  monitor.cancel();
  EXPECT_TRUE(monitor.wasCanceled());
}

TEST(Dialogs, FontMenuItemsTakeTheSizeOfTheirFont) {
  QFont small, large;
  small.setPixelSize(10);
  large.setPixelSize(30);
  QDFontMenuItem a(s("&Serif"), small), b(s("&Serif"), large);
  EXPECT_GT(b.sizeHint().height(), a.sizeHint().height());
  EXPECT_EQ(a.font().pixelSize(), 10);
}

}  // namespace
