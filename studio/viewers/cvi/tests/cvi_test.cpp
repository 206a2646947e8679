// The coverage window with a fake studio on a real run's description and
// trace (fixtures/ledger.*): outline, pages, test and kind switches, the
// HTML export, malformed files, preferences; and the plug-in itself.
#include "qdcvi.h"
#include "qdduvpref.h"

#include "plugins/qdstwindowplugins.h"
#include "project/qdstnullstudio.h"
#include "toolkit/qdlogmonitor.h"
#include "toolkit/qdoutput.h"

#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QPluginLoader>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString kData = QStringLiteral(CVI_DATA);

class Console : public QDILogMonitor {
public:
  void log(const QString& text) override { lines.append(text); }
  void error(const QString& text) override { lines.append(text); }
  int errorCount() const override { return 0; }
  void resetError() override {}
  QStringList lines;
};

class FakeStudio : public NullStudio {
public:
  QDILogMonitor* messageConsole() override { return &console; }
  QString libraryDir() override { return QStringLiteral(CVI_STAGE "/lib"); }
  QString pixmapDir() override { return QStringLiteral(CVI_STAGE "/lib/pixmap"); }
  Console console;
};

FakeStudio& studio() {
  static FakeStudio s;
  return s;
}

class CoverageWindow : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    QDCVIShared::instance().interactive = false;
    DRepdocView::setInteractive(false);
    DExportHtmlDialog::setInteractive(false);
    QDCVIShared::instance().setUp(&studio(), nullptr);
  }
  void SetUp() override { studio().console.lines.clear(); }
  std::unique_ptr<QDCVI> open(const QStringList& fdc, const QStringList& tio) {
    auto w = std::make_unique<QDCVI>(nullptr, "cvi", fdc, tio);
    w->resize(900, 600);
    w->show();
    return w;
  }
  QString ledger(const char* ext) { return kData + QStringLiteral("/ledger.") + QLatin1String(ext); }
  static QString rootRate(QDCVI* w, const QString& kind) {
    RikNode* root = ApiRikGetRootNode(w->context());
    for (RikSelecter* k = ApiRikGetFirstCoverage(w->context(), w->engineView(), root); k;
         k = ApiRikGetNextCoverage(w->context(), k, w->engineView(), root))
      if (ApiRikGetCoverageName(k) == kind) {
        uint32_t c = 0, t = 0;
        ApiRikGetCoverageCounts(k, root, &c, &t);
        return QStringLiteral("%1/%2").arg(c).arg(t);
      }
    return QStringLiteral("absent");
  }
  static QString documentText(DItem* item) {
    QString out;
    for (; item; item = item->next()) {
      if (DText* t = item->toText()) out += t->text();
      if (DCellText* c = item->toCellText()) out += c->text() + QLatin1Char('|');
      if (DItemContainer* c = item->toItemContainer()) out += documentText(c->child());
    }
    return out;
  }
};

TEST_F(CoverageWindow, ShowsTheStructureTheAnnotatedSourceAndTheRates) {
  auto w = open({ledger("fdc")}, {ledger("tio")});
  ASSERT_TRUE(w->context());
  EXPECT_TRUE(w->loadMessages().isEmpty()) << w->loadMessages().join(QLatin1Char('\n')).toStdString();
  QTreeWidget* outline = w->outline();
  ASSERT_EQ(outline->topLevelItemCount(), 1);  // merged tests: no "Tests" item
  QTreeWidgetItem* root = outline->topLevelItem(0);
  EXPECT_EQ(root->text(0), QStringLiteral("Root"));
  ASSERT_EQ(root->childCount(), 1);
  EXPECT_EQ(root->child(0)->text(0), QStringLiteral("ledger.c"));
  EXPECT_EQ(root->child(0)->childCount(), 7);
  EXPECT_EQ(rootRate(w.get(), QStringLiteral("Statement blocks")), QStringLiteral("33/37"));
  // The root shows the global chart, a function its file's annotated source.
  ASSERT_TRUE(w->sourcePage()->currentDocument());
  EXPECT_EQ(w->sourcePage()->currentDocument()->tag(), QStringLiteral("CoverageChart"));
  ASSERT_TRUE(w->selectNodeNamed(QStringLiteral("valid_amount")));
  DDocument* source = w->sourcePage()->currentDocument();
  ASSERT_TRUE(source);
  EXPECT_EQ(source->tag(), QStringLiteral("valid_amount"));
  EXPECT_TRUE(documentText(source).contains(QStringLiteral("if (amount > 100000)")));
  // The function's first line is at the top; the next uncovered line is its unreached return.
  EXPECT_EQ(w->sourcePage()->topLine(), 17u);
  w->sourcePage()->goDown();
  EXPECT_EQ(w->sourcePage()->topLine(), 22u);
  w->sourcePage()->goUp();  // nothing uncovered before it: the view stays
  EXPECT_EQ(w->sourcePage()->topLine(), 22u);
  w->tabs()->setCurrentIndex(1);
  DDocument* rates = w->ratesPage()->view()->getCurrentDoc();
  ASSERT_TRUE(rates);
  EXPECT_EQ(rates->tag(), QStringLiteral("RateDoc"));
  const QString text = documentText(rates);
  EXPECT_TRUE(text.contains(QStringLiteral("89.2% (33/37)|"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("valid_amount1/13/4none 4/5"))) << text.toStdString();
}

// The first text item of a document showing that text.
DItem* itemShowing(DItem* item, const QString& text) {
  for (; item; item = item->next()) {
    if (DText* t = item->toText(); t && t->text() == text) return item;
    if (DItemContainer* c = item->toItemContainer())
      if (DItem* found = itemShowing(c->child(), text)) return found;
  }
  return nullptr;
}

TEST_F(CoverageWindow, ShowsHitsAndTheTestsThatReachedAToken) {
  auto w = open({ledger("fdc")}, {ledger("tio")});
  w->SwitchTestMode();
  ASSERT_TRUE(w->selectNodeNamed(QStringLiteral("valid_amount")));
  DItem* ret = itemShowing(w->sourcePage()->currentDocument(), QStringLiteral("return 0;"));
  ASSERT_TRUE(ret);
  EXPECT_EQ(w->sourcePage()->tokenDetail(ret), QString());
  w->ActivateHit();
  EXPECT_EQ(w->sourcePage()->tokenDetail(ret), QStringLiteral("1"));  // "d0" of the third run
  w->ActivateCrossRef();
  EXPECT_EQ(w->sourcePage()->tokenDetail(ret), QStringLiteral("Test #3"));
}

TEST_F(CoverageWindow, SwitchesTestsAndCoverageKinds) {
  auto w = open({ledger("fdc")}, {ledger("tio")});
  w->SwitchTestMode();
  ASSERT_TRUE(w->testByTest());
  QTreeWidgetItem* tests = w->outline()->topLevelItem(0);
  ASSERT_EQ(tests->text(0), QStringLiteral("Tests"));
  ASSERT_EQ(tests->childCount(), 5);
  EXPECT_TRUE(tests->child(0)->text(0).startsWith(QStringLiteral("Test #1")));
  const QString all = rootRate(w.get(), QStringLiteral("Statement blocks"));
  EXPECT_EQ(all, QStringLiteral("33/37"));
  for (int i = 1; i < 5; ++i) tests->child(i)->setCheckState(0, Qt::Unchecked);
  const QString first = rootRate(w.get(), QStringLiteral("Statement blocks"));
  EXPECT_NE(first, all);
  for (int i = 1; i < 5; ++i) tests->child(i)->setCheckState(0, Qt::Checked);
  EXPECT_EQ(rootRate(w.get(), QStringLiteral("Statement blocks")), all);
  // Turning a kind off removes it (and the later kinds of its family) from the rates.
  ASSERT_TRUE(w->switchKind(QStringLiteral("Statement blocks")));
  EXPECT_EQ(rootRate(w.get(), QStringLiteral("Statement blocks")), QStringLiteral("absent"));
  EXPECT_EQ(rootRate(w.get(), QStringLiteral("Loops")), QStringLiteral("absent"));
  EXPECT_EQ(rootRate(w.get(), QStringLiteral("Calls")), QStringLiteral("13/13"));
  ASSERT_TRUE(w->switchKind(QStringLiteral("Loops")));
  EXPECT_EQ(rootRate(w.get(), QStringLiteral("Statement blocks")), QStringLiteral("33/37"));
}

// Every element opened in an exported page is closed, in order.
QString unbalanced(const QString& html) {
  static const QRegularExpression tag(QStringLiteral("<(/?)([A-Za-z][A-Za-z0-9]*)[^>]*?(/?)>"));
  static const QStringList empty{QStringLiteral("br"), QStringLiteral("img"), QStringLiteral("hr"), QStringLiteral("meta"),
                                 QStringLiteral("link"), QStringLiteral("input"), QStringLiteral("col")};
  QStringList stack;
  for (auto it = tag.globalMatch(html); it.hasNext();) {
    const auto m = it.next();
    const QString name = m.captured(2).toLower();
    if (!m.captured(3).isEmpty() || empty.contains(name)) continue;
    if (m.captured(1).isEmpty()) {
      stack.append(name);
    } else {
      if (stack.isEmpty() || stack.last() != name) return QStringLiteral("</%1> after <%2>").arg(name, stack.value(stack.size() - 1));
      stack.removeLast();
    }
  }
  return stack.isEmpty() ? QString() : QStringLiteral("unclosed <%1>").arg(stack.last());
}

// The first jump link (not a popup link) of a document.
DLink* firstJump(DItem* item) {
  for (; item; item = item->next()) {
    if (DLink* l = item->toLink(); l && !dynamic_cast<DPopupLink*>(l)) return l;
    if (DItemContainer* c = item->toItemContainer())
      if (DLink* found = firstJump(c->child())) return found;
  }
  return nullptr;
}

QString currentName(QDCVI* w) { return w->outline()->currentItem() ? w->outline()->currentItem()->text(0) : QString(); }

TEST_F(CoverageWindow, FindsThroughTheViewersFindDialog) {
  auto w = open({ledger("fdc")}, {ledger("tio")});
  ASSERT_TRUE(w->selectNodeNamed(QStringLiteral("valid_amount")));
  w->find(QString());
  QPointer<QDViewerFindDialog> dialog = QDCVIShared::instance().findDialog;
  ASSERT_TRUE(dialog);
  EXPECT_EQ(dialog->objectName(), QStringLiteral("duv-find-dlg"));
  // A wildcard, case-insensitive by default, found in the source page.
  dialog->findBox()->setEditText(QStringLiteral("AMOUNT > 1*0"));
  for (QPushButton* b : dialog->findChildren<QPushButton*>())
    if (b->text() == QStringLiteral("Next")) b->click();
  EXPECT_EQ(w->sourcePage()->view()->selectedText(), QStringLiteral("amount > 100000"));
  EXPECT_EQ(w->lastSearch().pattern(), QStringLiteral("AMOUNT > 1*0"));
  // A given text searches at once and replaces the dialog of the last search.
  w->find(QStringLiteral("return 0;"));
  EXPECT_FALSE(dialog);
  EXPECT_EQ(w->sourcePage()->view()->selectedText(), QStringLiteral("return 0;"));
  // The rates page is searched when it is current.
  w->tabs()->setCurrentIndex(1);
  w->find(QStringLiteral("valid_amount"));
  EXPECT_EQ(w->ratesPage()->view()->selectedText(), QStringLiteral("valid_amount"));
}

TEST_F(CoverageWindow, FollowsJumpLinksBackForwardAndHome) {
  auto w = open({kData + QStringLiteral("/jumps.fdc")}, {});
  ASSERT_TRUE(w->context()) << w->loadMessages().join(QLatin1Char('\n')).toStdString();
  QDDuvSource* page = w->sourcePage();
  ASSERT_TRUE(w->selectNodeNamed(QStringLiteral("f")));
  EXPECT_FALSE(w->canGoBack());
  DLink* jump = firstJump(page->currentDocument());
  ASSERT_TRUE(jump);
  page->GoToLink(jump);
  // Where the jump started, then its target; the outline follows the page.
  EXPECT_EQ(page->historySize(), 2);
  EXPECT_EQ(page->historyIndex(), 1);
  EXPECT_TRUE(w->canGoBack());
  EXPECT_FALSE(w->canGoForward());
  EXPECT_EQ(currentName(w.get()), QStringLiteral("g"));
  EXPECT_EQ(page->topLine(), 1u);  // the target's first line
  QList<QAction*> nav = w->navigationActions();
  ASSERT_EQ(nav.size(), 5);
  EXPECT_TRUE(nav[1]->isEnabled());
  EXPECT_FALSE(nav[2]->isEnabled());
  nav[1]->trigger();  // previous link
  EXPECT_EQ(page->historyIndex(), 0);
  EXPECT_EQ(currentName(w.get()), QStringLiteral("f"));
  EXPECT_FALSE(w->canGoBack());
  EXPECT_TRUE(w->canGoForward());
  w->GoFwd();
  EXPECT_EQ(page->historyIndex(), 1);
  EXPECT_EQ(currentName(w.get()), QStringLiteral("g"));
  // Steps are the source page's only: on the rates page they do nothing.
  w->tabs()->setCurrentIndex(1);
  w->GoHome();
  EXPECT_EQ(page->historyIndex(), 1);
  w->tabs()->setCurrentIndex(0);
  w->GoHome();
  EXPECT_EQ(page->historyIndex(), 0);
  EXPECT_FALSE(w->canGoBack());
  EXPECT_TRUE(w->canGoForward());
  // From home, with f's first line at the top, a new jump drops the forward
  // entries and adds only its target.
  page->GoToLink(firstJump(page->currentDocument()));
  EXPECT_EQ(page->historySize(), 2);
  EXPECT_EQ(page->historyIndex(), 1);
  w->GoFwd();  // nothing ahead
  EXPECT_EQ(page->historyIndex(), 1);
  // A reload empties the history.
  w->reload();
  EXPECT_EQ(page->historySize(), 0);
  EXPECT_FALSE(w->canGoBack());
}

TEST_F(CoverageWindow, OutlineFollowsTheLineAtTheTopOfTheSource) {
  auto w = open({ledger("fdc")}, {ledger("tio")});
  ASSERT_TRUE(w->selectNodeNamed(QStringLiteral("valid_amount")));
  const QString key = w->sourcePage()->documentKey();
  EXPECT_TRUE(key.endsWith(QStringLiteral("ledger.c"))) << key.toStdString();
  // The functions of the file in line order.
  QList<QPair<unsigned, QString>> functions;
  RikNode* file = ApiRikGetNodeFirstChild(ApiRikGetRootNode(w->context()));
  for (RikNode* n = ApiRikGetNodeFirstChild(file); n; n = ApiRikGetNodeNext(n))
    functions.append({ApiRikGetNodeFirstLine(n), ApiRikGetNodeName(n)});
  std::sort(functions.begin(), functions.end());
  ASSERT_GE(functions.size(), 2);
  ASSERT_GT(functions[0].first, 1u);
  // Before the first function: the selection stays.
  w->MoveNode(functions[0].first - 1, key);
  EXPECT_EQ(currentName(w.get()), QStringLiteral("valid_amount"));
  // In the gap before the second function: the first; on its first line: the second.
  w->MoveNode(functions[1].first - 1, key);
  EXPECT_EQ(currentName(w.get()), functions[0].second);
  w->MoveNode(functions[1].first, key);
  EXPECT_EQ(currentName(w.get()), functions[1].second);
  w->MoveNode(functions[0].first, QStringLiteral("other.c"));  // another file: nothing
  EXPECT_EQ(currentName(w.get()), functions[1].second);
  // Next uncovered line: the outline moves to the function holding it.
  ASSERT_TRUE(w->selectNodeNamed(QStringLiteral("valid_amount")));
  w->GoDown();
  EXPECT_EQ(w->sourcePage()->topLine(), 22u);
  EXPECT_EQ(currentName(w.get()), QStringLiteral("valid_amount"));
  EXPECT_EQ(w->sourcePage()->topLine(), 22u);  // following the outline does not scroll back
}

TEST_F(CoverageWindow, SortsTestsAndFilesFromTheOutlineMenu) {
  auto w = open({ledger("fdc"), kData + QStringLiteral("/jumps.fdc")}, {ledger("tio")});
  QTreeWidgetItem* root = w->outline()->topLevelItem(0);
  auto children = [](QTreeWidgetItem* item) {
    QStringList texts;
    for (int i = 0; i < item->childCount(); ++i) texts.append(item->child(i)->text(0));
    return texts;
  };
  // Files come sorted by name; the menu offers description-file order.
  EXPECT_EQ(children(root), QStringList({QStringLiteral("j.c"), QStringLiteral("ledger.c")}));
  std::unique_ptr<QMenu> menu(w->sortMenu(root));
  ASSERT_TRUE(menu);
  ASSERT_EQ(menu->actions().size(), 2);
  EXPECT_TRUE(menu->actions()[0]->isChecked());
  root->child(1)->setExpanded(true);
  menu->actions()[1]->trigger();
  EXPECT_EQ(children(root), QStringList({QStringLiteral("ledger.c"), QStringLiteral("j.c")}));
  EXPECT_TRUE(root->child(0)->isExpanded());
  EXPECT_EQ(w->fileSort(), 1);
  menu.reset(w->sortMenu(root));
  EXPECT_TRUE(menu->actions()[1]->isChecked());
  EXPECT_FALSE(w->sortMenu(root->child(0)));  // other items have no menu
  // Tests: by name, by date, back to trace-file order.
  w->SwitchTestMode();
  QTreeWidgetItem* tests = w->outline()->topLevelItem(0);
  ASSERT_EQ(tests->text(0), QStringLiteral("Tests"));
  const QStringList traceOrder = children(tests);
  menu.reset(w->sortMenu(tests));
  ASSERT_EQ(menu->actions().size(), 3);
  EXPECT_EQ(w->fileSort(), 1);  // kept by the reload
  EXPECT_EQ(children(w->outline()->topLevelItem(1)), QStringList({QStringLiteral("ledger.c"), QStringLiteral("j.c")}));
  menu->actions()[1]->trigger();
  QStringList byName = traceOrder;
  std::sort(byName.begin(), byName.end(), [](const QString& a, const QString& b) { return a.localeAwareCompare(b) < 0; });
  EXPECT_EQ(children(tests), byName);
  EXPECT_EQ(w->testSort(), 1);
  menu->actions()[0]->trigger();
  EXPECT_EQ(children(tests), traceOrder);
  // Without a studio the commands do nothing and the last entry is disabled.
  QDCVIShared::instance().studio = nullptr;
  menu.reset(w->sortMenu(tests));
  EXPECT_FALSE(menu->actions().constLast()->isEnabled());
  menu->actions()[1]->trigger();
  EXPECT_EQ(children(tests), traceOrder);
  QDCVIShared::instance().studio = &studio();
}

TEST_F(CoverageWindow, ShowsTheLineUnderTheMouseInTheStatusBar) {
  class MainStudio : public FakeStudio {
  public:
    QWidget* mainWindow() override { return &main; }
    QMainWindow main;
  } withMain;
  auto w = open({ledger("fdc")}, {ledger("tio")});
  ASSERT_TRUE(w->selectNodeNamed(QStringLiteral("valid_amount")));
  DItem* ret = itemShowing(w->sourcePage()->currentDocument(), QStringLiteral("return 0;"));
  EXPECT_EQ(w->sourcePage()->lineOfItem(ret), 20u);  // "if (amount <= 0) return 0;"
  w->updateStatusBar(5);  // no main window: nothing
  QDCVIShared::instance().studio = &withMain;
  w->updateStatusBar(22);
  auto* label = withMain.main.findChild<QLabel*>(QStringLiteral("lb_linecol"));
  ASSERT_TRUE(label);
  EXPECT_TRUE(withMain.main.findChild<QWidget*>(QStringLiteral("hb-editor")));
  EXPECT_EQ(label->text(), QStringLiteral(" Line: 22  "));
  w->updateStatusBar(0);
  EXPECT_EQ(label->text(), QStringLiteral(" Line: --  "));
  // Moving the mouse over the source reports the line under it.
  QWidget* viewport = w->sourcePage()->view()->viewport();
  QTest::mouseMove(viewport, QPoint(8, 8));
  EXPECT_TRUE(label->text().contains(QRegularExpression(QStringLiteral(" Line: \\d+  ")))) << label->text().toStdString();
  w.reset();
  QDCVIShared::instance().studio = &studio();
  EXPECT_FALSE(withMain.main.findChild<QWidget*>(QStringLiteral("hb-editor")));
}

TEST_F(CoverageWindow, ExportsAWellFormedLinkedReport) {
  auto w = open({ledger("fdc")}, {ledger("tio")});
  QTemporaryDir out;
  w->exportHTML(out.path(), QString(), nullptr, nullptr);
  QStringList pages;
  for (QDirIterator it(out.path(), {QStringLiteral("*.html")}); it.hasNext();) pages.append(QFileInfo(it.next()).fileName());
  pages.sort();
  EXPECT_TRUE(pages.contains(QStringLiteral("index.html"))) << pages.join(QLatin1Char(' ')).toStdString();
  EXPECT_TRUE(pages.contains(QStringLiteral("RateDoc.html"))) << pages.join(QLatin1Char(' ')).toStdString();
  EXPECT_TRUE(pages.contains(QStringLiteral("ledger.c.html"))) << pages.join(QLatin1Char(' ')).toStdString();
  for (const QString& page : pages) {
    QFile f(out.filePath(page));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(f.readAll());
    EXPECT_EQ(unbalanced(html), QString()) << page.toStdString();
    if (page == QLatin1String("RateDoc.html")) EXPECT_TRUE(html.contains(QStringLiteral("href=\"ledger.c.html\"")));
  }
}

TEST_F(CoverageWindow, EscapesNamesInTheRatesLinks) {
  QTemporaryDir dir;
  QFile in(ledger("fdc"));
  ASSERT_TRUE(in.open(QIODevice::ReadOnly));
  QByteArray fdc = in.readAll();
  fdc.replace("NODE TYPE=FILE NAME=\"ledger.c\"", "NODE TYPE=FILE NAME=\"a\\\"<b>&c.c\"");
  QFile out(dir.filePath(QStringLiteral("odd.fdc")));
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write(fdc);
  out.close();
  auto w = open({out.fileName()}, {ledger("tio")});
  ASSERT_TRUE(w->context());
  w->exportHTML(dir.filePath(QStringLiteral("html")), QString(), nullptr, nullptr);
  QFile rates(dir.filePath(QStringLiteral("html/RateDoc.html")));
  ASSERT_TRUE(rates.open(QIODevice::ReadOnly));
  const QString html = QString::fromUtf8(rates.readAll());
  EXPECT_FALSE(html.contains(QStringLiteral("<b>&c"))) << html.toStdString();
  EXPECT_EQ(unbalanced(html), QString());
}

TEST_F(CoverageWindow, MalformedFilesGiveAMessageAndTheWindowGoesOn) {
  QTemporaryDir dir;
  auto write = [&](const char* name, const QByteArray& text) {
    QFile f(dir.filePath(QString::fromLatin1(name)));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
    return f.fileName();
  };
  const QString badFdc = write("bad.fdc", "VE 3.0e\n@RIK\n  TOKEN=\"X\"\n  SRC=\"b.c\"\n  BROKEN\n");
  const QString badTio = write("bad.tio", "NT\nFT 1\nTP 1\n");
  auto w = open({badFdc}, {badTio});
  EXPECT_FALSE(w->context());
  const QString messages = w->loadMessages().join(QLatin1Char('\n'));
  EXPECT_TRUE(messages.contains(QStringLiteral("While analyzing, syntax error near"))) << messages.toStdString();
  EXPECT_TRUE(messages.contains(QStringLiteral("bad.fdc"))) << messages.toStdString();
  EXPECT_FALSE(studio().console.lines.isEmpty());
  // A good description with the bad trace still loads; the trace's error is shown.
  auto good = open({ledger("fdc"), badFdc}, {badTio, ledger("tio")});
  ASSERT_TRUE(good->context());
  EXPECT_TRUE(good->loadMessages().join(QLatin1Char('\n')).contains(QStringLiteral("waiting for DC after FT")));
  EXPECT_EQ(rootRate(good.get(), QStringLiteral("Statement blocks")), QStringLiteral("33/37"));
}

TEST_F(CoverageWindow, StaysEmptyWithTracesAlone) {
  auto w = open({}, {ledger("tio")});
  EXPECT_FALSE(w->context());
  EXPECT_EQ(w->outline()->topLevelItemCount(), 0);
  w->SwitchTestMode();  // nothing to switch: no crash, still empty
  EXPECT_FALSE(w->context());
  // Without results the index says so and lists no source file.
  QTemporaryDir out;
  w->exportHTML(out.path(), QString(), nullptr, nullptr);
  QFile index(out.filePath(QStringLiteral("index.html")));
  ASSERT_TRUE(index.open(QIODevice::ReadOnly));
  const QString html = QString::fromUtf8(index.readAll());
  EXPECT_TRUE(html.contains(QStringLiteral("(No Generated)"))) << html.toStdString();
}

TEST_F(CoverageWindow, KeepsTheTracesWhenResetIsNotConfirmed) {
  QTemporaryDir dir;
  const QString trace = dir.filePath(QStringLiteral("keep.tio"));
  ASSERT_TRUE(QFile::copy(ledger("tio"), trace));
  auto w = open({ledger("fdc")}, {trace});
  w->reset();  // batch runs answer No
  EXPECT_TRUE(QFile::exists(trace));
}

TEST(CoveragePreferences, SaveAndRestoreTheStylesAndBackground) {
  QDDuvPref saved(nullptr);
  saved.generalPage()->setBackground(QColor(1, 2, 3));
  saved.style(QStringLiteral("Table title for covered lines"))->setBackColor(DColor::getColor(9, 8, 7));
  std::unique_ptr<QDRes> settings(saved.toResources("duv_viewer"));
  ASSERT_TRUE(settings->isTagType("duv_viewer", QDRes::Group));
  const QByteArray text = QDRes::toText(settings.get());
  EXPECT_TRUE(text.contains("CoverageTable_title_for_covered_lines")) << text.toStdString();
  QDDuvPref restored(nullptr);
  restored.readSettings(settings.get());
  EXPECT_EQ(restored.background(), QColor(1, 2, 3));
  DColor* back = restored.style(QStringLiteral("Table title for covered lines"))->backColor();
  ASSERT_TRUE(back);
  EXPECT_EQ(back, DColor::getColor(9, 8, 7));
  // Any other entry is ignored.
  QDDuvPref untouched(nullptr);
  QDResGroup other("other", nullptr);
  untouched.readSettings(&other);
  EXPECT_NE(untouched.background(), QColor(1, 2, 3));
}

TEST(CoveragePlugin, AnswersItsIdentityAndOpensOnlyCoverageFiles) {
  QPluginLoader loader(QStringLiteral(CVI_STAGE "/plugins/kolvanecvi.so"));
  QObject* object = loader.instance();
  ASSERT_TRUE(object) << loader.errorString().toStdString();
  auto* plugin = qobject_cast<QDStViewerPluginBase*>(object);
  ASSERT_TRUE(plugin);
  EXPECT_EQ(plugin->name(), QStringLiteral("Duv"));
  EXPECT_EQ(plugin->accept(), QStringList({QStringLiteral("*.fdc;*.tio"), QStringLiteral("*.fdc")}));
  EXPECT_EQ(plugin->filters().value(0), QStringLiteral("Code Coverage (*.fdc;*.tio)"));
  plugin->initialize(nullptr, nullptr);  // no studio: the viewer works all the same
  ASSERT_TRUE(plugin->preferenceSettings());
  QStringList files{kData + QStringLiteral("/ledger.tio"), kData + QStringLiteral("/notes.txt"),
                    kData + QStringLiteral("/ledger.fdc")};
  QDStViewerWindow* window = plugin->create(files, nullptr, "cvi");
  ASSERT_TRUE(window);
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Code Coverage"));
  EXPECT_TRUE(window->contentOutlineWidget());
  delete window;
}

}  // namespace
