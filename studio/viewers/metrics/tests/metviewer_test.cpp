// The metrics viewer on the offscreen platform: labels and metric selection,
// the function table's order, the pages, the window with its menu and tree
// pane, the HTML export (judged by tidy, every link followed), the
// preferences through the settings file, and the plug-in as the studio finds it.
#include "fake_studio.h"
#include "metfixture.h"
#include "metrics/qmetreader.h"
#include "plugins/qdstplugininterfaces.h"
#include "plugins/qdstpluginmanager.h"
#include "plugins/qdstwindowplugins.h"
#include "qmetfilter.h"
#include "qmetricpref.h"
#include "qmetricviewer.h"
#include "qmetrootdisplay.h"
#include "qmetviewdata.h"
#include "qmetviewtree.h"
#include "repdoc/ditem.h"
#include "toolkit/qdlogmonitor.h"
#include "toolkit/qdstyle.h"

#include <QDirIterator>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The texts of a document's items, in walk order.
void collectTexts(DItem* item, QStringList& out) {
  for (; item; item = item->next()) {
    if (DText* t = item->toText()) out << t->text();
    if (DCellText* c = item->toCellText()) out << c->text();
    if (DLink* l = item->toLink()) out << QStringLiteral("link:") + l->target();
    if (DImage* i = item->toImage()) out << QStringLiteral("image:") + i->name();
    if (DItemContainer* c = item->toItemContainer()) collectTexts(c->child(), out);
  }
}

QStringList texts(DDocument* document) {
  QStringList out;
  if (document) collectTexts(document, out);
  return out;
}

class ErrorLog : public QDILogMonitor {
public:
  void log(const QString&) override {}
  void error(const QString& text) override { errors << text; }
  int errorCount() const override { return int(errors.size()); }
  void resetError() override { errors.clear(); }
  QStringList errors;
};

class MetricsViewer : public ::testing::Test {
protected:
  void SetUp() override {
    QMetricViewer::setStudio(nullptr);
    QMetricViewer::setInteractive(false);
    files = writeSampleProject(dir.path());
  }
  void TearDown() override { QMetricViewer::setStudio(nullptr); }
  QMetricViewer* open(QStringList list) {
    viewer.reset(new QMetricViewer(nullptr, "metrics", {}, &list));
    viewer->setAttribute(Qt::WA_DeleteOnClose, false);
    return viewer.get();
  }
  QTemporaryDir dir;
  QStringList files;
  std::unique_ptr<QMetricViewer> viewer;
};

TEST(MetricsLabels, SecondOrderKeysReadLikeFirstOrderOnesAndUnknownKeysHaveNone) {
  QMetViewData view;
  EXPECT_EQ(view.groupLabels().size(), 6);
  EXPECT_EQ(view.metricLabels().value(QStringLiteral("Src2_STD2")),
            QStringLiteral("   Standard Deviation of Source & Comments Lines"));
  EXPECT_EQ(view.metricLabels().value(QStringLiteral("n1_n2_SUM2")), QStringLiteral("   Sum of Vocabulary"));
  EXPECT_EQ(view.metricLabels().value(QStringLiteral("Effort_MEAN")), QStringLiteral("   Mean of  Effort"));
  EXPECT_EQ(view.metricLabels().value(QStringLiteral("VG_SUM2")), QStringLiteral("   Sum of V(g)"));
  EXPECT_FALSE(view.metricLabels().contains(QStringLiteral("Foo")));
  EXPECT_EQ(view.metricLabels().size(), 18 * 9);
}

TEST_F(MetricsViewer, SelectionPicksOwnMetricsAndTheChosenStatistics) {
  QMetQuery query(files);
  QMetElement* root = query.tree()->root();
  EXPECT_TRUE(QMetFilter(root, 1).values().isEmpty());
  QMetElement* util = root->childElements()[0];
  const QMap<QString, float> one = QMetFilter(util, 1).values();
  EXPECT_TRUE(one.contains(QStringLiteral("VG_MEAN")));
  EXPECT_TRUE(one.contains(QStringLiteral("VG_STD")));
  EXPECT_TRUE(one.contains(QStringLiteral("Statements_SUM")));
  EXPECT_FALSE(one.contains(QStringLiteral("Statements_MEAN")));
  EXPECT_TRUE(one.contains(QStringLiteral("Effort")));
  EXPECT_FALSE(one.contains(QStringLiteral("Effort_SUM")));
  QMetElement* shape = query.itemElement(dir.path() + QStringLiteral("/src/shapes/shape.cpp"), 3);
  ASSERT_TRUE(shape);
  const QMap<QString, float> two = QMetFilter(shape, 2).values();
  EXPECT_TRUE(two.contains(QStringLiteral("Statements_MAX2")));
  EXPECT_FLOAT_EQ(two.value(QStringLiteral("VG_SUM2")), 6);
  EXPECT_FALSE(two.contains(QStringLiteral("Statements_MAX")));
  EXPECT_TRUE(QMetFilter(util, 3).values().isEmpty());
  EXPECT_TRUE(QMetFilter::isBaseMetricKey(QStringLiteral("n1_n2")));
  EXPECT_FALSE(QMetFilter::isBaseMetricKey(QStringLiteral("VG_MEAN2")));
}

// Values that differ by less than one, ties and missing values: a strict weak
// ordering, missing values first when ascending, ties by name.
TEST_F(MetricsViewer, FunctionOrderComparesValuesWithTiesAndMissingValues) {
  const QString items = metItem(QStringLiteral("FUNCTION"), QStringLiteral("d"), 1, QStringLiteral("VG=3")) +
                        metItem(QStringLiteral("FUNCTION"), QStringLiteral("n2"), 2, QStringLiteral("Statements=1")) +
                        metItem(QStringLiteral("FUNCTION"), QStringLiteral("b"), 3, QStringLiteral("VG=3")) +
                        metItem(QStringLiteral("FUNCTION"), QStringLiteral("x"), 4, QStringLiteral("VG=1.5")) +
                        metItem(QStringLiteral("FUNCTION"), QStringLiteral("y"), 5, QStringLiteral("VG=1.4")) +
                        metItem(QStringLiteral("FUNCTION"), QStringLiteral("n1"), 6, QStringLiteral("Statements=2")) +
                        metItem(QStringLiteral("FUNCTION"), QStringLiteral("b"), 7, QStringLiteral("VG=3"));
  QMetQuery query(writeMetFile(dir.path() + QStringLiteral("/sort"), QStringLiteral("s.c"), items, QString()));
  const QList<QMetElement*> all = query.tree()->root()->firstChild()->childElements();
  auto order = [&](int key, bool ascending) {
    QMetSortedElementList list(all, {key, ascending});
    list.sort();
    QStringList names;
    for (QMetElement* e : list) names << e->name() + u'@' + e->line();
    return names.join(u' ');
  };
  EXPECT_EQ(order(1, true), QStringLiteral("n1@6 n2@2 y@5 x@4 b@3 b@7 d@1"));
  EXPECT_EQ(order(1, false), QStringLiteral("d@1 b@7 b@3 x@4 y@5 n2@2 n1@6"));
  EXPECT_EQ(order(0, true), QStringLiteral("b@3 b@7 d@1 n1@6 n2@2 x@4 y@5"));
  EXPECT_EQ(order(4, true), QStringLiteral("b@3 b@7 d@1 n1@6 n2@2 x@4 y@5"));
  for (int key = 0; key < 6; ++key)
    for (bool ascending : {true, false}) {
      const QMetSortedElementList list(all, {key, ascending});
      for (QMetElement* a : all) {
        EXPECT_EQ(list.compareItems(a, a), 0);
        for (QMetElement* b : all) {
          EXPECT_EQ(list.compareItems(a, b) < 0, list.compareItems(b, a) > 0);
          for (QMetElement* c : all)
            if (list.compareItems(a, b) < 0 && list.compareItems(b, c) < 0) {
              EXPECT_LT(list.compareItems(a, c), 0);
            }
        }
      }
    }
}

TEST_F(MetricsViewer, OpensItsFilesOnceAndShowsTheRootPageSortedByTheHeaderLinks) {
  QMetricViewer* window = open(files + QStringList{files[0]});
  EXPECT_EQ(window->fileList(), files);
  ASSERT_TRUE(window->root());
  EXPECT_EQ(window->root()->childElements().size(), 4);
  QMetViewData* view = window->viewData();
  EXPECT_EQ(view->shownElement(), window->root());
  // Every function-like leaf: 4 + 2 in the two util.c, area, draw and main, Level (Fill holds a block).
  EXPECT_EQ(view->functionList().size(), 10);
  EXPECT_TRUE(view->columnFlag(QStringLiteral("VG")));
  EXPECT_FALSE(view->columnFlag(QStringLiteral("EXTCOMPCALL")));
  EXPECT_EQ(view->columnCount(), 3);
  QStringList page = texts(view->currentDocument());
  EXPECT_TRUE(page.contains(QStringLiteral("link:sort:1:0")));
  EXPECT_TRUE(page.contains(QStringLiteral("link:sort:1:3")));
  EXPECT_FALSE(page.contains(QStringLiteral("link:sort:1:4")));
  EXPECT_EQ(page.count(QStringLiteral("image:duv_sort_u.xpm")), 1);
  EXPECT_TRUE(page.contains(QStringLiteral("File View\n")));
  // The function without V(g) comes first, then the values rising.
  const int mainRow = int(page.indexOf(QStringLiteral("link:") + dir.path() + QStringLiteral("/src/shapes/shape.cpp line 50")));
  const int checkRow = int(page.indexOf(QStringLiteral("link:") + dir.path() + QStringLiteral("/src/a/util.c line 40")));
  ASSERT_GE(mainRow, 0);
  EXPECT_LT(mainRow, checkRow);

  DLink vg(QStringLiteral("sort:1:1"));
  view->activated(&vg);
  EXPECT_FALSE(view->sortSpec().ascending);
  page = texts(view->currentDocument());
  EXPECT_EQ(page.count(QStringLiteral("image:duv_sort_d.xpm")), 1);
  EXPECT_GT(int(page.indexOf(QStringLiteral("link:") + dir.path() + QStringLiteral("/src/shapes/shape.cpp line 50"))),
            int(page.indexOf(QStringLiteral("link:") + dir.path() + QStringLiteral("/src/a/util.c line 40"))));
  DLink name(QStringLiteral("sort:0:0"));
  view->activated(&name);
  EXPECT_EQ(view->sortSpec().key, 0);
  EXPECT_FALSE(view->sortSpec().ascending);
  view->sortBy(QStringLiteral("sort:2:1"));
  EXPECT_EQ(view->sortSpec().key, 0);
  view->sortBy(QStringLiteral("sort:0:0"));
  EXPECT_EQ(view->sortSpec().key, 0);
  EXPECT_FALSE(view->sortSpec().ascending);
  EXPECT_EQ(QMetricViewer::sortCommand(3), QStringLiteral("sort:0:1"));
  EXPECT_EQ(QMetricViewer::sortCommand(0), QStringLiteral("sort:0:1"));
  EXPECT_EQ(QMetricViewer::sortCommand(12), QStringLiteral("sort:1:5"));
  // Same-named functions get their own source links.
  const QMap<QString, QString> links = view->sourceLinks();
  EXPECT_TRUE(links.contains(QStringLiteral("parse")));
  EXPECT_TRUE(links.contains(QStringLiteral("parse#2")));
}

// The chart of the root page in each view: curve names, styles and the axes' scales.
DGraphic* findChart(DItem* item) {
  for (; item; item = item->next()) {
    if (DGraphic* g = item->toGraphic()) return g;
    if (DItemContainer* c = item->toItemContainer())
      if (DGraphic* g = findChart(c->child())) return g;
  }
  return nullptr;
}

TEST_F(MetricsViewer, RootChartsKeepTheTenLargestFilesAndScaleTheClassAxes) {
  QStringList many;
  for (int n = 1; n <= 12; ++n)
    many << writeMetFile(dir.path() + QStringLiteral("/many"), QStringLiteral("f%1.c").arg(n),
                         metItem(QStringLiteral("FUNCTION"), QStringLiteral("g"), 1, QStringLiteral("VG=1")),
                         QStringLiteral("n1_n2=%1").arg(n == 5 ? 0 : n * 10));
  QMetricViewer* window = open(many);
  DGraphic* chart = findChart(window->viewData()->currentDocument());
  ASSERT_TRUE(chart);
  EXPECT_EQ(chart->title(), QStringLiteral("Halstead Metric - Vocabulary"));
  QStringList names;
  DAxis* axis = nullptr;
  for (DItem* i = chart->child(); i; i = i->next()) {
    if (DCurve* c = i->toCurve()) names << c->name() + u'/' + c->style()->name();
    if (DAxis* a = i->toAxis()) axis = a;
  }
  // f11 takes the place of f5 (0), f12 that of f1 (10), each in its slot.
  EXPECT_EQ(names.join(u' ').toStdString(),
            "f12.c/StyleCharts1 f2.c/StyleCharts2 f3.c/StyleCharts3 f4.c/StyleCharts4 f11.c/StyleCharts5 "
            "f6.c/StyleCharts6 f7.c/StyleCharts7 f8.c/StyleCharts8 f9.c/StyleCharts9 f10.c/StyleCharts10");
  ASSERT_TRUE(axis);
  EXPECT_FLOAT_EQ(axis->property(DAxis::MAX), 120.5f);
  EXPECT_FLOAT_EQ(axis->property(DAxis::LINES), 12.0f);

  QStringList classes;
  for (int n = 0; n < 11; ++n) {
    const QString method = metItem(QStringLiteral("METHOD"), QStringLiteral("m"), 2,
                                   QStringLiteral("Statements=%1;NestedLevel=%2").arg(n == 3 ? 150 : 5).arg(n == 4 ? 7 : 1),
                                   QString(), QStringLiteral("C%1").arg(n));
    classes << writeMetFile(dir.path() + QStringLiteral("/classes"), QStringLiteral("c%1.cpp").arg(n),
                            metItem(QStringLiteral("CLASS"), QStringLiteral("C%1").arg(n), 1, QString(), method), QString());
  }
  open(classes);
  viewer->changeView();
  viewer->graphObjRoot(2);
  chart = findChart(viewer->viewData()->currentDocument());
  ASSERT_TRUE(chart);
  EXPECT_EQ(chart->title(), QStringLiteral("Sum of Statements / Sum of Nested Level"));
  QList<DAxis*> axes;
  QList<DCurve*> curves;
  for (DItem* i = chart->child(); i; i = i->next()) {
    if (DAxis* a = i->toAxis()) axes << a;
    if (DCurve* c = i->toCurve()) curves << c;
  }
  ASSERT_EQ(axes.size(), 2);
  ASSERT_EQ(curves.size(), 11);
  EXPECT_EQ(curves[10]->style()->name(), QStringLiteral("StyleCharts1"));
  EXPECT_FLOAT_EQ(axes[0]->property(DAxis::LINES), 2.0f);
  EXPECT_FLOAT_EQ(axes[0]->property(DAxis::MAX), 150.5f);
  EXPECT_FLOAT_EQ(axes[1]->property(DAxis::LINES), 0.5f);
  EXPECT_FLOAT_EQ(axes[1]->property(DAxis::MAX), 7.5f);
}

TEST_F(MetricsViewer, ElementPagesGroupTheMetricsWithTheCommentRate) {
  QMetricViewer* window = open(files);
  QMetViewData* view = window->viewData();
  QMetElement* util = window->root()->childElements()[0];
  view->showElement(util, 0);
  const QStringList page = texts(view->currentDocument());
  EXPECT_TRUE(page.contains(QStringLiteral("PATH = ") + dir.path() + QStringLiteral("/src/a"))) << page.join(u'|').toStdString();
  EXPECT_TRUE(page.contains(QStringLiteral("FILE: util.c")));
  EXPECT_TRUE(page.contains(QStringLiteral("   Comment Rate")));
  EXPECT_TRUE(page.contains(QStringLiteral("     15 %")));
  EXPECT_TRUE(page.contains(QStringLiteral("     12.5")));
  EXPECT_TRUE(page.contains(QStringLiteral("Lines & Comments")));
  // 39916.7 / 18 seconds.
  EXPECT_TRUE(page.contains(QStringLiteral("     36 min 57 sec")));
  QMetElement* parse = util->firstChild();
  view->showElement(parse, 0);
  EXPECT_EQ(view->sourceLinks().value(QStringLiteral("parse")), dir.path() + QStringLiteral("/src/a/util.c line 12"));
  EXPECT_TRUE(texts(view->currentDocument()).contains(QStringLiteral("FUNCTION: parse")));
  const struct {
    float seconds;
    const char* text;
  } table[] = {{59.9f, "     59 sec"}, {0.5f, "     0 sec"}, {3725, "     1 hrs 2 min 5 sec"}, {120, "     2 min "}};
  for (const auto& row : table) EXPECT_EQ(QMetViewData::formatTestingTime(row.seconds), QLatin1String(row.text));
}

TEST_F(MetricsViewer, TreePaneListsFilesAndLiftsClassesIntoTheObjectView) {
  QMetricViewer* window = open(files);
  QMetWidgetTree* tree = window->treePane();
  EXPECT_TRUE(tree->objectViewAvailable());
  EXPECT_EQ(tree->comboBox()->count(), 2);
  QMetListViewItem* objectRoot = tree->objectList()->firstItem();
  ASSERT_TRUE(objectRoot);
  ASSERT_EQ(objectRoot->childCount(), 1);
  EXPECT_EQ(objectRoot->child(0)->text(0), QStringLiteral("Shape"));
  // The class holds its own method and the one defined outside it.
  EXPECT_EQ(objectRoot->child(0)->childCount(), 2);
  EXPECT_EQ(tree->fileList()->firstItem()->childCount(), 4);
  qRegisterMetaType<QMetElement*>();
  QSignalSpy objects(tree, &QMetWidgetTree::objectNodeChanged);
  window->changeView();
  EXPECT_EQ(tree->viewType(), 1);
  ASSERT_EQ(objects.size(), 1);
  EXPECT_EQ(window->viewData()->viewMode(), 1);
  tree->viewTypeChanged(1);
  EXPECT_EQ(objects.size(), 2);
  window->changeView();
  EXPECT_EQ(tree->viewType(), 0);
  EXPECT_EQ(QMetListViewItem::elementIconIndex(QStringLiteral("INTERFACE")), 16);
  EXPECT_EQ(QMetListViewItem::elementIconIndex(QStringLiteral("SOMETHING")), 0);
  EXPECT_EQ(QMetListViewItem::iconName(27), QStringLiteral("declare_xpm"));

  open({files[0]});
  EXPECT_FALSE(viewer->treePane()->objectViewAvailable());
  EXPECT_EQ(viewer->treePane()->comboBox()->count(), 1);
  open({});
  EXPECT_EQ(viewer->root(), nullptr);
  EXPECT_EQ(viewer->viewData()->currentDocument(), nullptr);
}

TEST_F(MetricsViewer, TheStudioMenuFollowsTheSelectionAndTheActivation) {
  QMainWindow main;
  FakeStudio studio;
  studio.main = &main;
  QMetricViewer::setStudio(&studio);
  QMetricViewer* window = open(files);
  window->activated();
  ASSERT_EQ(studio.menus.size(), 1);
  EXPECT_EQ(studio.menus[0]->title(), QStringLiteral("&Metrics"));
  QMenu* menu = window->metricsMenu();
  window->showMenu();
  QStringList entries;
  for (QAction* a : menu->actions()) entries << a->text();
  EXPECT_EQ(entries, (QStringList{QStringLiteral("&Halstead Graph for Root Page"), QStringLiteral("&Sort Data"),
                                  QStringLiteral("Object View"), QString(), QStringLiteral("Re&load"), QString(),
                                  QStringLiteral("Generate HTML")}));
  QMenu* sort = menu->actions()[1]->menu();
  ASSERT_TRUE(sort);
  EXPECT_EQ(sort->actions().size(), 4);
  sort->actions()[1]->menu()->actions()[1]->trigger();
  EXPECT_EQ(window->viewData()->sortSpec().key, 1);
  EXPECT_TRUE(window->viewData()->sortSpec().ascending);
  menu->actions()[0]->menu()->actions()[6]->trigger();
  EXPECT_EQ(window->fileGraph(), 7);
  EXPECT_TRUE(texts(window->viewData()->currentDocument()).contains(QStringLiteral("link:sort:1:0")));
  // With a file selected, only the view switch, reload and HTML remain.
  window->treePane()->fileList()->setCurrentItem(window->treePane()->fileList()->firstItem()->child(0));
  window->showMenu();
  EXPECT_EQ(menu->actions().size(), 5);
  window->desactivated();
  EXPECT_EQ(studio.removed.size(), 1);
  window->setNodeInfo(nodeData(), QStringLiteral("project.group.node"));
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Metrics Viewer [node]"));
  // Opening a source goes to the studio with the link of the page.
  window->treePane()->fileList()->setCurrentItem(window->treePane()->fileList()->firstItem()->child(0)->child(0));
  window->openSource(0);
  ASSERT_EQ(studio.files.size(), 1);
  EXPECT_EQ(studio.files[0].text, window->viewData()->sourceLinks().first());
  EXPECT_TRUE(studio.files[0].text.endsWith(QStringLiteral("/src/ada/tanks.adb line 1"))) << studio.files[0].text.toStdString();
  EXPECT_EQ(studio.files[0].kind, 1);
}

// The whole report: one page per element, the index last, every link leading
// to a page; names such as "a.b" and "a_b", and functions of one name, get
// pages of their own, and the export directory keeps its case.
TEST_F(MetricsViewer, HtmlExportWritesOnePageForEveryElementWithWorkingLinks) {
  FakeStudio studio;
  QMetricViewer::setStudio(&studio);
  QMetricViewer* window = open(files);
  // The sources beside their metrics files, for the source links to lead somewhere.
  for (const QString& met : files) {
    QFile source(met.chopped(4));
    ASSERT_TRUE(source.open(QIODevice::WriteOnly));
  }
  const QString out = dir.path() + QStringLiteral("/Mixed/Case Export");
  ErrorLog log;
  window->exportHTML(out, QString(), nullptr, &log);
  EXPECT_TRUE(log.errors.isEmpty()) << log.errors.join(u'\n').toStdString();
  int elements = 0;
  std::function<void(QMetElement*)> count = [&](QMetElement* e) {
    ++elements;
    for (QMetElement* c : e->childElements()) count(c);
  };
  count(window->root());
  QStringList pages = QDir(out).entryList({QStringLiteral("*.html")}, QDir::Files);
  EXPECT_EQ(pages.size(), elements + 1) << pages.join(u' ').toStdString();
  EXPECT_TRUE(pages.contains(QStringLiteral("index.html")));
  EXPECT_TRUE(pages.contains(QStringLiteral("a_b.html")));
  EXPECT_TRUE(pages.contains(QStringLiteral("a_b_2.html")));
  EXPECT_TRUE(pages.contains(QStringLiteral("parse_2.html")));
  int links = 0;
  for (const QString& name : pages) {
    const QString page = out + u'/' + name;
    QProcess tidy;
    tidy.start(QStringLiteral("tidy"), {QStringLiteral("-q"), QStringLiteral("-e"), page});
    ASSERT_TRUE(tidy.waitForFinished(20000)) << "tidy is needed";
    EXPECT_LT(tidy.exitCode(), 2) << name.toStdString() << tidy.readAllStandardError().toStdString();
    QFile file(page);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(file.readAll());
    static const QRegularExpression ref(QStringLiteral("href=\"([^\"#]+)\""), QRegularExpression::CaseInsensitiveOption);
    for (auto m = ref.globalMatch(html); m.hasNext();) {
      const QString target = m.next().captured(1);
      ++links;
      EXPECT_TRUE(QFile::exists(QDir(out).filePath(target))) << name.toStdString() << ": " << target.toStdString();
    }
  }
  EXPECT_GE(links, elements);
  // The view shows the last element exported, its tag given back.
  ASSERT_TRUE(window->viewData()->currentDocument());
  EXPECT_EQ(window->viewData()->currentDocument()->tag(), window->viewData()->shownElement()->name());
  // Without a studio nothing is written.
  QMetricViewer::setStudio(nullptr);
  window->exportHTML(dir.path() + QStringLiteral("/none"), QString(), nullptr, nullptr);
  EXPECT_FALSE(QFile::exists(dir.path() + QStringLiteral("/none")));
}

TEST(MetricsPreferences, RoundTripThroughTheSettingsFile) {
  QMetricPref* pref = QMetricPref::instance();
  QDMetPrefGeneral* general = pref->generalPage();
  EXPECT_EQ(general->title(), QStringLiteral("Metric Viewer"));
  ASSERT_TRUE(general->childItem());
  EXPECT_EQ(general->childItem()->title(), QStringLiteral("Styles"));
  general->setBackgroundColor(QColor(10, 20, 30));
  general->setStroudNumber(18.55f);
  DStyle* table = pref->stylesPage()->style(QStringLiteral("Table title"));
  ASSERT_TRUE(table);
  table->setBackColor(DColor::getColor(1, 2, 3));
  std::unique_ptr<QDRes> written(pref->produceMetricViewerSettings());
  const QByteArray text = QDRes::toText(written.get());
  EXPECT_TRUE(text.contains("background = rgb( 10, 20, 30 );")) << text.constData();

  general->defaults();
  pref->stylesPage()->defaults();
  EXPECT_FLOAT_EQ(general->stroudNumber(), 18.0f);
  EXPECT_TRUE(DColor::equal(table->backColor(), DColor::getColor(254, 255, 191)));
  std::unique_ptr<QDRes> settings(QDRes::readText("Resources = { other = { a = 1; };\n" + text + "\n}",
                                                  QStringLiteral("settings")));
  ASSERT_TRUE(settings);
  QDRes* group = settings->toResGroup()->child()->search("metric_viewer");
  ASSERT_TRUE(group);
  pref->readMetricViewerSettings(group);
  EXPECT_EQ(general->backgroundColor(), QColor(10, 20, 30));
  EXPECT_NEAR(general->stroudNumber(), 18.55f, 1e-4);
  EXPECT_TRUE(DColor::equal(table->backColor(), DColor::getColor(1, 2, 3)));
  std::unique_ptr<QDRes> again(pref->produceMetricViewerSettings());
  EXPECT_EQ(QDRes::toText(again.get()), text);

  // The spin box shows tenths; an untouched apply stores 18.5, a text that is no number 0.
  std::unique_ptr<QWidget> page(general->createWidget(nullptr));
  EXPECT_EQ(general->stroudBox()->text(), QStringLiteral("18.5"));
  EXPECT_EQ(general->stroudBox()->minimum(), 50);
  EXPECT_EQ(general->stroudBox()->maximum(), 250);
  general->apply();
  EXPECT_FLOAT_EQ(general->stroudNumber(), 18.5f);
  general->stroudBox()->findChild<QLineEdit*>()->setText(QStringLiteral("abc"));
  general->apply();
  EXPECT_FLOAT_EQ(general->stroudNumber(), 0.0f);

  QSignalSpy order(pref, &QMetricPref::StroudChanged);
  QStringList seen;
  QObject::connect(pref, &QMetricPref::StroudChanged, [&] { seen << QStringLiteral("stroud"); });
  QObject::connect(pref, &QMetricPref::updated, [&] { seen << QStringLiteral("updated"); });
  pref->prefDialogAccepted();
  EXPECT_EQ(seen, (QStringList{QStringLiteral("stroud"), QStringLiteral("updated")}));

  std::unique_ptr<QDRes> wrong(QDRes::readText("Resources = { metric_viewer = { background = 3; stroud = 20.0; }; }",
                                               QStringLiteral("wrong")));
  pref->readMetricViewerSettings(wrong->toResGroup()->child()->search("metric_viewer"));
  EXPECT_EQ(general->backgroundColor(), QColor(10, 20, 30));
  EXPECT_FLOAT_EQ(general->stroudNumber(), 20.0f);
  general->defaults();
  pref->stylesPage()->defaults();
  QObject::disconnect(pref, nullptr, nullptr, nullptr);
}

TEST(MetricsPlugin, FoundAsRuzOpensMetricsFilesAndReadsItsSettings) {
  QMainWindow main;
  FakeStudio studio;
  studio.main = &main;
  QDStPluginManager viewers(QDStInterfaceId::viewer, {QStringLiteral(MET_PLUGINS)});
  ASSERT_TRUE(viewers.featureList().contains(QStringLiteral("Ruz"))) << viewers.errors().join(u'\n').toStdString();
  QUnknownInterface* iface = nullptr;
  viewers.queryInterface(QStringLiteral("Ruz"), &iface);
  ASSERT_NE(iface, nullptr);
  QUnknownInterface* ops = nullptr;
  ASSERT_EQ(iface->queryInterface(QDStInterfaceId::studioPlugin, &ops), 0);
  auto* plugin = static_cast<QDStStudioPluginInterface*>(ops);
  EXPECT_EQ(plugin->preferenceSettings(), nullptr);
  std::unique_ptr<QDRes> settings(
      QDRes::readText("Resources = { metric_viewer = { stroud = 12.0; }; }", QStringLiteral("settings")));
  // Without a studio the settings are read all the same; a later initialisation changes nothing.
  plugin->initialize(nullptr, settings.get());
  plugin->initialize(&studio, nullptr);
  EXPECT_TRUE(studio.producers.isEmpty());
  PreferenceItem* page = plugin->preferenceSettings();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->title(), QStringLiteral("Metric Viewer"));
  EXPECT_FLOAT_EQ(static_cast<QDMetPrefGeneral*>(page)->stroudNumber(), 12.0f);
  QUnknownInterface* viewerIface = nullptr;
  ASSERT_EQ(iface->queryInterface(QDStInterfaceId::viewer, &viewerIface), 0);
  auto* viewer = static_cast<QDStViewerPlugin*>(viewerIface);
  EXPECT_EQ(viewer->accept(), QStringList{QStringLiteral("*.met")});
  EXPECT_EQ(viewer->filters(), QStringList{QStringLiteral("Metric (*.met)")});
  QTemporaryDir dir;
  QStringList files = writeSampleProject(dir.path());
  QDStViewerWindow* window = viewer->create(files, nullptr, "metrics");
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(viewer->openedWindow(files[0]), nullptr);
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Metrics Viewer"));
  ASSERT_NE(window->contentOutlineWidget(), nullptr);
  EXPECT_TRUE(window->isPrintAvailable());
  EXPECT_TRUE(window->isCopyAvailable());
  EXPECT_FALSE(window->isSaveAvailable());
  delete window;
  viewerIface->release();
  ops->release();
  iface->release();
}

}  // namespace
