// The performance-profiling viewer on the host port's results: the plug-in
// found by the plug-in manager, its file classification, the function-time
// report with its sort links, test-by-test mode, the seventeen filter
// criteria and filter files, reload, reset, find, print, HTML export,
// preferences and closing with unsaved filters.
#include "fake_studio.h"
#include "qdtvi.h"

#include "plugins/qdstplugininterfaces.h"
#include "plugins/qdstpluginmanager.h"
#include "plugins/qdstwindowplugins.h"
#include "repdoc/ditem.h"
#include "tdfobjects.h"

#include <QApplication>
#include <QDirIterator>
#include <QDomDocument>
#include <QElapsedTimer>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString kData = QStringLiteral(TVI_DATA);

FakeStudio& studio() {
  static FakeStudio* s = [] {
    auto* fake = new FakeStudio;
    fake->main = new QMainWindow;
    QDTVIShared::instance().interactive = false;
    EXPECT_TRUE(loadTraceConfiguration(nullptr, fake));
    return fake;
  }();
  return *s;
}

struct Fixtures : Files {
  Fixtures() : Files(kData) {}
};

std::unique_ptr<QDTVI> open(const QStringList& stat, const QStringList& dyn) {
  studio();
  return std::make_unique<QDTVI>(nullptr, "tvi", Qt::WindowFlags(), stat, dyn);
}

// The routine names of the tables, in order.
QStringList rowNames(DDocument* doc) {
  QStringList out;
  for (const QString& l : links(doc))
    if (l.contains(QStringLiteral(" line "))) out.append(l);
  return out;
}

void click(QDTVI* w, const QString& target) {
  DLink link(target);
  w->browser()->activated(&link);
}

QList<QDTVITestItem*> testItems(QDTVITestTree* tree) {
  QList<QDTVITestItem*> out;
  for (QTreeWidgetItemIterator it(tree); *it; ++it)
    if ((*it)->type() == 1001) out.append(static_cast<QDTVITestItem*>(*it));
  return out;
}

}  // namespace

TEST(TviPlugin, IsFoundAndKeepsOnlyStaticTracesAndResults) {
  QDStPluginManager viewers(QDStInterfaceId::viewer, {QStringLiteral(TVI_PLUGINS)});
  QUnknownInterface* iface = nullptr;
  viewers.queryInterface(QStringLiteral("Tvi"), &iface);
  ASSERT_NE(iface, nullptr) << viewers.errors().join(u'\n').toStdString();
  QUnknownInterface* ops = nullptr;
  ASSERT_EQ(iface->queryInterface(QDStInterfaceId::studioPlugin, &ops), 0);
  static_cast<QDStStudioPluginInterface*>(ops)->initialize(&studio(), nullptr);
  QUnknownInterface* viewerIface = nullptr;
  ASSERT_EQ(iface->queryInterface(QDStInterfaceId::viewer, &viewerIface), 0);
  auto* viewer = static_cast<QDStViewerPlugin*>(viewerIface);
  EXPECT_EQ(viewer->accept(), QStringList{"*.tsf;*.tzf"});
  EXPECT_EQ(viewer->filters(), QStringList{"Performance Profiling (*.tsf;*.tzf)"});
  QStringList files{"a.TSF", "b.tzf", "c.txt"};
  std::unique_ptr<QDStViewerWindow> window(viewer->create(files, nullptr, "tvi"));
  ASSERT_NE(window, nullptr);
  EXPECT_STREQ(window->metaObject()->className(), "QDTVI");
  EXPECT_EQ(window->files(), QStringList{"a.TSF"});
  std::unique_ptr<QDTVI> w(tviCreate(files, nullptr, "tvi"));
  EXPECT_EQ(w->resultFiles(), QStringList{"b.tzf"});
  window.reset();
  viewerIface->release();
  ops->release();
  iface->release();
}

TEST(TviWindow, ShowsTheFunctionTimeReportAndSortsByItsHeaders) {
  Fixtures f;
  studio().console.clear();
  auto w = open({f.copy("heating.tsf")}, {f.copy("heating.tzf")});
  ASSERT_EQ(w->dataSets().size(), 1u);
  DDocument* doc = w->browser()->document();
  const QStringList t = texts(doc);
  EXPECT_TRUE(t.contains(QStringLiteral("Top 5 Functions"))) << t.join(u'|').toStdString();
  EXPECT_TRUE(t.contains(QStringLiteral("Others (< 5%)")));
  EXPECT_TRUE(t.contains(QStringLiteral("Summary")));
  EXPECT_TRUE(t.contains(QStringLiteral("All Times are expressed in ns\n\n")));
  EXPECT_TRUE(t.contains(QStringLiteral("65.27")));
  // Sorted by function time, descending: heat_init first.
  QStringList rows = rowNames(doc);
  ASSERT_EQ(rows.size(), 6);
  EXPECT_TRUE(rows[0].endsWith(QStringLiteral("heating.c line 8"))) << rows[0].toStdString();
  EXPECT_TRUE(links(doc).contains(QStringLiteral("sort:0:3")));
  EXPECT_TRUE(images(doc).contains(QStringLiteral("duv_sort_d.xpm")));
  click(w.get(), QStringLiteral("sort:0:3"));
  EXPECT_TRUE(w->browser()->order().up);
  rows = rowNames(w->browser()->document());
  EXPECT_TRUE(rows[5].endsWith(QStringLiteral("heating.c line 8")));
  EXPECT_TRUE(images(w->browser()->document()).contains(QStringLiteral("duv_sort_u.xpm")));
  EXPECT_TRUE(links(w->browser()->document()).contains(QStringLiteral("sort:1:2")));
  click(w.get(), QStringLiteral("sort:1:2"));
  EXPECT_EQ(w->browser()->order().key, 2);
  EXPECT_TRUE(w->browser()->order().up);
  click(w.get(), QStringLiteral("sort:2:3"));
  EXPECT_EQ(w->browser()->order().key, 2);
  // Source links go to the studio.
  studio().links.clear();
  click(w.get(), rows[0]);
  EXPECT_EQ(studio().links.size(), 1);
  EXPECT_TRUE(studio().console.toPlainText().isEmpty()) << studio().console.toPlainText().toStdString();
}

TEST(TviWindow, ShowsTestByTestAndCountsIn64Bits) {
  Fixtures f;
  auto w = open({f.copy("heating.tsf")}, {f.copy("two.tzf")});
  auto items = testItems(w->testTree());
  ASSERT_EQ(items.size(), 2);
  EXPECT_FALSE(items[0]->flags() & Qt::ItemIsUserCheckable);
  EXPECT_TRUE(texts(w->browser()->document()).contains(QStringLiteral("4294967296")));
  w->activated();
  w->switchTestByTest();
  ASSERT_NE(w->menu(), nullptr);
  EXPECT_TRUE(w->menu()->actions().value(0)->isChecked());
  items = testItems(w->testTree());
  ASSERT_EQ(items.size(), 2);
  EXPECT_TRUE(items[0]->flags() & Qt::ItemIsUserCheckable);
  EXPECT_EQ(items[0]->text(0), QStringLiteral("first (heating) 2026-12-17 20:04:02"));
  QStringList t = texts(w->browser()->document());
  EXPECT_TRUE(t.contains(QStringLiteral("first (heating)")));
  EXPECT_TRUE(t.contains(QStringLiteral("second")));
  EXPECT_TRUE(t.contains(QStringLiteral("Summary")));
  items[1]->setCheckState(0, Qt::Unchecked);
  t = texts(w->browser()->document());
  EXPECT_FALSE(t.contains(QStringLiteral("second")));
  EXPECT_FALSE(t.contains(QStringLiteral("Summary")));
  testItems(w->testTree())[0]->setCheckState(0, Qt::Unchecked);
  EXPECT_TRUE(texts(w->browser()->document()).contains(QStringLiteral("  No selected tests.")));
  w->switchSourceVisible();
  EXPECT_TRUE(w->showFileNames());
  w->desactivated();
}

namespace {

QDTVIFilterExpr criterion(uint type, const QString& text) { return QDTVIFilterExpr(type, text); }

}  // namespace

TEST(TviFilters, EachCriterionMatchesAsItsTableSays) {
  TDFMessageModel fooModel(1, QStringLiteral("foobar"));
  TZFRoutine r;
  r.definition = &fooModel;
  r.calls = 11;
  r.fTime = 1206;
  r.fdTime = 5000;
  r.min = 10;
  r.max = 90;
  TZFRoutine noMin = r;
  noMin.min = ~0ull;
  uint64_t total = 10000;  // F time 12.06 %, F+D time 50.00 %, average 109
  const struct {
    uint type;
    const char* text;
    bool wildcard;
    bool matches;
    bool matchesNoMin;
  } cases[] = {
      {0, "foo.*", false, true, true},    {0, "foo*", true, true, true},     {0, "oo.*", false, false, false},
      {0, "[", false, false, false},       {1, "10", false, true, true},      {1, "11", false, false, false},
      {2, "abc", false, false, false},     {2, "", false, false, false},      {3, "1205", false, true, true},
      {4, "1206", false, false, false},    {5, "4999", false, true, true},    {6, "5001", false, true, true},
      {7, "12.5", false, true, true},      {7, "12.50", false, false, false}, {8, "12.07", false, true, true},
      {9, "49,99", false, true, true},     {10, "1", false, false, false},    {11, "108", false, true, true},
      {12, "109", false, false, false},    {13, "9", false, true, true},      {14, "9", false, false, true},
      {15, "100", false, false, true},     {16, "91", false, true, true},     {16, "x", false, false, true},
  };
  for (const auto& c : cases) {
    QDTVIFilterExpr e = criterion(c.type, QString::fromLatin1(c.text));
    EXPECT_EQ(e.match(&r, &total, c.wildcard), c.matches) << c.type << " " << c.text;
    EXPECT_EQ(e.match(&noMin, &total, c.wildcard), c.matchesNoMin) << c.type << " " << c.text << " (no min)";
  }
  QDTVIFilterExprGroup group;
  EXPECT_EQ(group.exprCount(), 17u);
  bool ok = true;
  EXPECT_EQ(group.toType(QStringLiteral("FDTimePercentLT"), &ok), 10u);
  EXPECT_TRUE(ok);
  group.toType(QStringLiteral("Bogus"), &ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(group.strType(17), QStringLiteral("unknown"));
  // A new filter, once enabled, hides everything.
  QDTVIFiltersMgr manager;
  auto* filter = static_cast<QDTVIFilter*>(manager.createFilter());
  manager.list().append(filter);
  EXPECT_FALSE(manager.hides(&r, total));
  filter->setEnabled(true);
  EXPECT_TRUE(manager.hides(&r, total));
}

TEST(TviFilters, SaveAndLoadFilterFiles) {
  QTemporaryDir dir;
  QDTVIFiltersMgr manager;
  auto* filter = static_cast<QDTVIFilter*>(manager.createFilter());
  filter->setFilterName(QStringLiteral("few <calls> & \"slow\""));
  filter->setEnabled(true);
  filter->setUseWildcard(true);
  filter->group()->setMatchAll(false);
  filter->group()->setInvertFilter(true);
  filter->group()->expressions().append(new QDTVIFilterExpr(2, QStringLiteral("10")));
  manager.list().append(filter);
  QWidget parent;
  std::unique_ptr<QDFiltersMgrEditor> editor(manager.createEditor(&parent, "ed"));
  QString message;
  const QString file = dir.filePath(QStringLiteral("f.xfl"));
  ASSERT_TRUE(editor->exportFilters({filter}, file, &message)) << message.toStdString();

  QDTVIFiltersMgr loaded;
  std::unique_ptr<QDFiltersMgrEditor> loader(loaded.createEditor(&parent, "ld"));
  ASSERT_TRUE(loader->importFilters(file, &message)) << message.toStdString();
  ASSERT_EQ(loaded.list().size(), 1);
  auto* back = static_cast<QDTVIFilter*>(loaded.list()[0]);
  EXPECT_EQ(back->filterName(), filter->filterName());
  EXPECT_TRUE(back->enabled());
  EXPECT_TRUE(back->useWildcard());
  EXPECT_FALSE(back->group()->matchAll());
  EXPECT_TRUE(back->group()->invertFilter());
  ASSERT_EQ(back->group()->expressions().size(), 2);
  EXPECT_EQ(back->group()->expressions()[0]->text(), QStringLiteral(".*"));
  EXPECT_EQ(back->group()->expressions()[1]->type(), 2u);
  EXPECT_EQ(back->group()->expressions()[1]->text(), QStringLiteral("10"));

  // An element without attributes, and one whose second criterion is unknown.
  QDomDocument doc;
  ASSERT_TRUE(doc.setContent(QStringLiteral("<filters><tvifilter/>"
                                            "<tvifilter><expr type=\"CallsGT\" text=\"3\"/><expr type=\"Nope\"/></tvifilter>"
                                            "</filters>")));
  QDTVIFiltersMgr partial;
  QDomElement root = doc.documentElement();
  EXPECT_FALSE(partial.xmlLoad(doc, root));
  ASSERT_EQ(partial.list().size(), 2);
  auto* plain = static_cast<QDTVIFilter*>(partial.list()[0]);
  EXPECT_FALSE(plain->enabled());
  EXPECT_FALSE(plain->useWildcard());
  EXPECT_TRUE(plain->group()->matchAll());
  EXPECT_TRUE(plain->group()->expressions().isEmpty());
  EXPECT_EQ(static_cast<QDTVIFilter*>(partial.list()[1])->group()->expressions().size(), 1);
}

TEST(TviWindow, FiltersHideRoutinesAndUnsavedFiltersAreAskedAboutOnClose) {
  Fixtures f;
  auto w = open({f.copy("heating.tsf")}, {f.copy("heating.tzf")});
  QDTVIShared::instance().editFilters = [](QDTVIFiltersMgr* m, QWidget*) {
    auto* filter = static_cast<QDTVIFilter*>(m->createFilter());
    filter->setEnabled(true);
    static_cast<QDTVIFilterExpr*>(filter->group()->expressions()[0])->setType(1);
    filter->group()->expressions()[0]->setText(QStringLiteral("10"));
    m->list().append(filter);
    m->setModified(true);
    return true;
  };
  w->mnFilter();
  QDTVIShared::instance().editFilters = nullptr;
  EXPECT_TRUE(studio().filterActive);
  // Calls > 10 hides the three routines called 12 or 13 times.
  EXPECT_EQ(rowNames(w->browser()->document()).size(), 3 + 1);
  int asked = 0;
  QDTVIShared::instance().answer = [&](const QString& q) {
    ++asked;
    EXPECT_EQ(q, QStringLiteral("Unsaved filters, close anyway?"));
    return false;
  };
  EXPECT_FALSE(w->close());
  EXPECT_EQ(asked, 1);
  QDTVIShared::instance().answer = nullptr;
  w->filters()->setModified(false);
  for (QDFilter* filter : w->filters()->list()) filter->setModified(false);
}

TEST(TviWindow, ReloadsOnChangeResetsResultsOnlyAndReportsUnreadableFiles) {
  Fixtures f;
  const QString tzf = f.copy("heating.tzf"), tsf = f.copy("heating.tsf");
  auto w = open({tsf}, {tzf, f.path("missing.tzf")});
  EXPECT_TRUE(studio().console.toPlainText().contains(QStringLiteral("Error: can't open tzf file \"") +
                                                       f.path("missing.tzf")));
  w->activated();
  {
    QFile out(tzf);
    ASSERT_TRUE(out.open(QIODevice::Append));
    out.write("QU \"ns\" \"again\"\nQT \"" + QByteArray(3000, 'n') + "\"\nQS b3406454 9155a1e7\nQF 1 1 1 1\n");
  }
  QElapsedTimer t;
  t.start();
  while (w->dataSets().size() != 2 && t.elapsed() < 5000) QApplication::processEvents(QEventLoop::AllEvents, 20);
  ASSERT_EQ(w->dataSets().size(), 2u);
  EXPECT_EQ(w->dataSets()[1]->tests()[0]->name().left(3000), QString(3000, u'n'));
  studio().console.clear();
  QDTVIShared::instance().answer = [](const QString&) { return true; };
  w->reset();
  QDTVIShared::instance().answer = nullptr;
  EXPECT_FALSE(QFile::exists(tzf));
  EXPECT_TRUE(QFile::exists(tsf));
  EXPECT_TRUE(w->dataSets().empty());
  EXPECT_FALSE(studio().console.toPlainText().contains(QStringLiteral("can't open")));
  w->desactivated();
}

TEST(TviWindow, FindsPrintsAndExportsWellFormedEscapedHtml) {
  Fixtures f;
  QFile out(f.path("hostile.tzf"));
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write("QU \"ns\" \"<b>&amp;\"\nQT \"<script>x&y</script>\"\nQS b3406454 9155a1e7\nQF 6 2 9164 9608 0a82 9c75\n");
  out.close();
  auto w = open({f.copy("heating.tsf")}, {f.path("hostile.tzf")});
  w->switchTestByTest();
  w->resize(800, 600);
  w->show();
  QApplication::processEvents();
  w->find(QStringLiteral("heat_p[a-z]*"));
  EXPECT_EQ(w->browser()->selectedText().simplified(), QStringLiteral("heat_poll"));
  const QString pdf = printedText(w->browser(), f.path("tvi.pdf"));
  EXPECT_TRUE(pdf.contains(QStringLiteral("heat_poll"))) << pdf.toStdString();
  EXPECT_TRUE(pdf.contains(QStringLiteral("<script>x&y</script>")));
  expectCleanHtml(w.get(), {QStringLiteral("<script>"), QStringLiteral("<b>&")});
}

TEST(TviPreferences, RoundTripAndCaption) {
  QDTVIPref* pref = (studio(), QDTVIShared::instance().pref.get());
  ASSERT_NE(pref, nullptr);
  EXPECT_EQ(pref->styles().size(), 8);
  pref->setBackground(QColor(10, 20, 30));
  pref->setAutoRaise(false);
  std::unique_ptr<QDRes> saved(pref->toResources(""));
  ASSERT_TRUE(saved->isTag("tvi_viewer"));
  std::unique_ptr<QDRes> read(QDRes::readText(QDRes::toText(saved.get()), QStringLiteral("prefs")));
  pref->setBackground(Qt::white);
  pref->setAutoRaise(true);
  pref->fromResources(read.get());
  EXPECT_EQ(pref->background(), QColor(10, 20, 30));
  EXPECT_FALSE(pref->autoRaise());
  Fixtures f;
  auto w = open({f.copy("heating.tsf")}, {f.copy("heating.tzf")});
  w->setNode(nodeData{1, QStringLiteral("Suite.Group.Perf")});
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Performance Profile [Perf]"));
}

TEST(TviInitialisation, AnUnreadableTraceConfigurationGivesNoWindowAndKeepsRunning) {
  if (QDTVIShared::instance().loaded) GTEST_SKIP() << "the viewer is set up already in this process";
  QTemporaryDir empty;
  FakeStudio fake;
  fake.install = empty.path();
  QDTVIShared::instance().interactive = false;
  EXPECT_FALSE(loadTraceConfiguration(nullptr, &fake));
  EXPECT_EQ(tviCreate({QStringLiteral("a.tzf")}, nullptr, "tvi"), nullptr);
}

TEST(TviWindow, StopsLoadingWhenCancelledAndMarksTheCurrentTest) {
  Fixtures f;
  FakeStudio& s = studio();
  // The start, the static file, the ten lines of the first result file,
  // then the first five lines of the second.
  s.cancelAfter = 2 + 10 + 5;
  auto w = open({f.copy("heating.tsf")}, {f.copy("heating.tzf"), f.copy("two.tzf")});
  s.cancelAfter = -1;
  EXPECT_EQ(s.progressLabels.last(), QStringLiteral("Loading Performance Profile:"));
  ASSERT_EQ(w->dataSets().size(), 2u);
  EXPECT_FALSE(w->dataSets()[0]->tests()[0]->cancelled);
  EXPECT_TRUE(w->dataSets()[1]->tests().back()->cancelled);
  EXPECT_TRUE(texts(w->browser()->document())
                  .contains(QStringLiteral(" Loading has been cancelled, here is incomplete information. You may reload it.\n")));
}
