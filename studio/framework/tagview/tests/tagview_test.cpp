// The graphical tags on the offscreen platform: the graph's ranges, steps
// and grouping, its dialogs and chosen list, and the component selection page.
#include "tagview_world.h"

#include "project/qdstui.h"
#include "tagview/qdstcomponentselectionpage.h"
#include "tagview/qdstgraphicaltagdialogs.h"
#include "tagview/qdstgraphicaltagview.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

class RecordingUi : public QDStUserInterface {
public:
  QStringList messages;
  void message(MessageKind, const QString&, const QString& text, bool) override { messages.append(text); }
};

class TagViewTest : public ::testing::Test {
protected:
  void SetUp() override { QDStUserInterface::install(&ui); }
  void TearDown() override {
    QDStComponentSelectionPage::setDialogRunner(nullptr);
    QDStUserInterface::install(nullptr);
  }
  // Entries whose horizontal (column 2) and vertical (column 1) cells hold the values.
  QList<QDStCheckTestedTagItem*> entries(const QList<QPair<int, int>>& values, const QList<bool>& on = {}) {
    QList<QDStCheckTestedTagItem*> items;
    for (int i = 0; i < values.size(); ++i) {
      auto* item = new QDStCheckTestedTagItem(&list, world.unitTags.at(i), on.value(i, false));
      item->setText(2, TagWorld::cell(values.at(i).first));
      item->setText(1, TagWorld::cell(values.at(i).second));
      items.append(item);
    }
    return items;
  }

  RecordingUi ui;
  TagWorld world{2, 5};
  QTreeWidget list;
};

}  // namespace

TEST_F(TagViewTest, RangesAndStepsFollowTheValues) {
  struct Case {
    QList<int> across;
    int low, high, step;
  } cases[] = {
      {{7, 7, 7}, 6, 8, 1},
      {{0, 250}, 0, 250, 25},
      {{0, 30}, 0, 30, 5},
      {{3, 9}, 3, 9, 2},
      {{200, 300}, 100, 300, 20},  // the low end starts at 100 and only falls
      {{0, 14}, 0, 14, 2},
      {{0, 15}, 0, 15, 5},
      {{0, 40}, 0, 40, 10},
      {{0, 99}, 0, 99, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.high);
    QList<QPair<int, int>> values;
    for (int v : c.across) values.append({v, 1});
    list.clear();
    QDStGraphicalTagView view(0);
    view.setItems(entries(values), 2, 1);
    EXPECT_EQ(view.horizontalMin(), c.low);
    EXPECT_EQ(view.horizontalMax(), c.high);
    EXPECT_EQ(view.horizontalStep(), c.step);
  }
  // A placeholder or a fraction counts as 0.
  list.clear();
  auto items = entries({{5, 5}, {9, 9}});
  items.at(1)->setText(2, QStringLiteral("         -"));
  items.at(0)->setText(2, QStringLiteral("       2.5"));
  QDStGraphicalTagView view(0);
  view.setItems(items, 2, 1);
  EXPECT_EQ(view.horizontalMin(), -1);
  EXPECT_EQ(view.horizontalMax(), 1);
}

TEST_F(TagViewTest, AGridOfStepsFinerThanAPixelStillEnds) {
  auto items = entries({{0, 0}, {1000000, 1000000}});
  QDStGraphicalTagView view(1);
  view.resize(400, 400);
  view.setItems(items, 2, 1);
  view.show();
  view.updatePlot(2, 1, 1, 1, true);
  EXPECT_GE(view.horizontalPixelSpacing(), 1);
  EXPECT_GE(view.verticalPixelSpacing(), 1);
  const QImage image = view.grab().toImage();  // draws the grid: must return
  EXPECT_FALSE(image.isNull());
}

TEST_F(TagViewTest, OverlappingComponentsShareOneBox) {
  auto items = entries({{5, 5}, {5, 5}, {50, 90}}, {true, false, true});
  QDStGraphicalTagSelector selector(1);
  selector.resize(800, 500);
  QDStGraphicalTagView* view = selector.view();
  view->setItems(items, 2, 1);
  selector.show();
  view->updatePlot(2, 1, view->horizontalStep(), view->verticalStep(), true);
  const QList<QDStGraphicalTagItem*> placed = view->placedBoxes();
  ASSERT_EQ(placed.size(), 2);
  QDStGraphicalTagItem* group = placed.first();
  EXPECT_EQ(group->assocList().size(), 2);
  EXPECT_EQ(group->tipText(), items.at(0)->text(0) + u'\n' + items.at(1)->text(0));
  EXPECT_FALSE(group->isChecked());  // one member was unchecked
  QList<QDStTestedTag*> chosen;
  selector.container()->getItems(chosen, true);
  // The list opened with the checked components: both of them at first.
  group->setChecked(true);
  chosen.clear();
  selector.container()->getItems(chosen, true);
  EXPECT_TRUE(chosen.contains(items.at(0)->testedTag()));
  EXPECT_TRUE(chosen.contains(items.at(1)->testedTag()));
  EXPECT_TRUE(chosen.contains(items.at(2)->testedTag()));
  EXPECT_EQ(chosen.size(), 3);
  group->setChecked(false);
  chosen.clear();
  selector.container()->getItems(chosen, true);
  EXPECT_EQ(chosen, QList<QDStTestedTag*>({items.at(2)->testedTag()}));
  // Checking silently: an empty list and off checks every box, the list is not told.
  view->setChecked({}, false);
  for (QDStGraphicalTagItem* b : view->boxes()) EXPECT_TRUE(b->isChecked());
  chosen.clear();
  selector.container()->getItems(chosen, true);
  EXPECT_EQ(chosen.size(), 1);
  const QImage image = selector.grab().toImage();
  EXPECT_FALSE(image.isNull());
}

TEST_F(TagViewTest, ReCheckingAnEntryUncheckedInTheListMovesItToTheEnd) {
  auto items = entries({{5, 5}, {50, 50}}, {true, true});
  QDStGraphicalTagSelector selector(0);
  selector.view()->setItems(items, 2, 1);
  QDStGraphicalTagContainer* container = selector.container();
  ASSERT_EQ(container->topLevelItemCount(), 2);
  static_cast<QDStCheckTestedTagItem*>(container->topLevelItem(0))->setOn(false);
  selector.view()->setChecked({items.at(0)->testedTag()}, false);  // silently: the list keeps its entry
  ASSERT_EQ(container->topLevelItemCount(), 2);
  selector.view()->boxes().first()->setChecked(true);
  ASSERT_EQ(container->topLevelItemCount(), 2);
  EXPECT_EQ(static_cast<QDStCheckTestedTagItem*>(container->topLevelItem(1))->testedTag(), items.at(0)->testedTag());
}

TEST_F(TagViewTest, OptionsKeepAStepThatIsNotAPositiveNumber) {
  struct Case {
    int language, mode, buttons;
  } cases[] = {{1, 1, 3}, {4, 1, 3}, {2, 1, 5}, {8, 1, 5}, {1, 0, 5}};
  for (const Case& c : cases) {
    QDStGraphicalTagOptionsDlg dialog(c.mode + 2, c.mode + 1, 4, 6, false, c.language, c.mode);
    EXPECT_EQ(dialog.horizontalGroup()->buttons().size(), c.buttons);
    EXPECT_EQ(dialog.verticalGroup()->checkedId(), 0);
    EXPECT_EQ(dialog.horizontalGroup()->checkedId(), 1);
  }
  struct Step {
    const char* text;
    int expected;
  } steps[] = {{"0", 4}, {"-5", 4}, {"", 4}, {"12", 12}};
  for (const Step& s : steps) {
    QDStGraphicalTagOptionsDlg dialog(3, 2, 4, 6, false, 2, 1);
    dialog.horizontalStepEdit()->setText(QString::fromLatin1(s.text));
    dialog.horizontalGroup()->button(4)->setChecked(true);
    dialog.namesCheckBox()->setChecked(true);
    dialog.accept();
    EXPECT_EQ(dialog.horizontalStep(), s.expected) << s.text;
    EXPECT_EQ(dialog.verticalStep(), 6);
    EXPECT_EQ(dialog.horizontalAxis(), 6);
    EXPECT_TRUE(dialog.displayNames());
  }
}

// --- the page ---

TEST_F(TagViewTest, PageColumnsFollowLanguageAndMetrics) {
  QDStComponentSelectionPage page(QStringLiteral("Choose"));
  EXPECT_EQ(page.fileSelectionView()->columnCount(), 1);
  EXPECT_EQ(page.unitSelectionView()->columnCount(), 5);
  EXPECT_EQ(page.unitSelectionView()->headerItem()->text(0), QString());
  page.updatePage(0, false, false);
  EXPECT_EQ(page.unitSelectionView()->columnCount(), 2);
  EXPECT_EQ(page.unitSelectionView()->headerItem()->text(0), "Classes");
  struct Step {
    int language;
    bool metrics;
    int fileColumns, unitColumns;
  } steps[] = {{2, true, 6, 7}, {1, true, 6, 5}, {2, true, 6, 7}, {4, false, 1, 2}, {4, true, 6, 5}, {8, true, 6, 7}};
  for (const Step& s : steps) {
    page.updatePage(s.language, s.metrics, false);
    EXPECT_EQ(page.fileSelectionView()->columnCount(), s.fileColumns) << s.language;
    EXPECT_EQ(page.unitSelectionView()->columnCount(), s.unitColumns) << s.language;
    EXPECT_EQ(page.metricsDiagramButton() != nullptr, s.metrics);
  }
  EXPECT_EQ(page.unitSelectionView()->headerItem()->text(5), "Calls to components");
  // An empty unit view is never shown, whatever is preferred.
  page.updatePage(1, true, true);
  EXPECT_EQ(page.currentListView(), page.fileSelectionView());
  EXPECT_EQ(page.viewChooser()->currentIndex(), 0);
}

TEST_F(TagViewTest, AClassWithSomeOfItsMethodsIsTestedMethodByMethod) {
  auto* header = static_cast<QDStFile*>(world.project->addFile(world.dir.path() + "/src/acc.h"));
  auto* cls = new QDStAClassTag(QStringLiteral("Acc"), header->fileKey(), 1, header, nullptr);
  for (const char* m : {"run", "stop", "reset"}) {
    auto* method = new QDStAMethodTag(QString::fromLatin1(m), QStringLiteral("Acc"), header->fileKey(), 2, cls, cls->last());
    method->setQualifier(QDStATag::QualDeclaration | QDStATag::QualPublic);
  }
  QDStComponentSelectionPage page(QStringLiteral("Choose"), 2, false);
  auto* item = new QDStCheckChildTestedTagItem(page.unitSelectionView(), cls, false);
  item->buildChilds(false);
  page.updatePage(2, false, true);
  ASSERT_EQ(page.currentListView(), page.unitSelectionView());
  ASSERT_EQ(item->childCount(), 3);
  auto* run = static_cast<QDStCheckTestedTagItem*>(item->child(0));
  auto taken = [&page] {
    QList<QDStCheckTestedTagItem*> items;
    page.getItems(items, true);
    QStringList names;
    for (auto* i : items) names.append(i->text(0));
    return names;
  };
  run->setOn(true);  // a method checks its class, not its siblings
  EXPECT_TRUE(item->isOn());
  EXPECT_EQ(taken(), QStringList({run->text(0)}));
  page.selectAll();
  EXPECT_EQ(taken(), QStringList({item->text(0)}));
  for (int i = 0; i < 3; ++i) static_cast<QDStCheckTestedTagItem*>(item->child(i))->setOn(false);
  EXPECT_TRUE(item->isOn());
  EXPECT_EQ(taken(), QStringList({item->text(0)}));
  item->setOn(false);  // a class passes its state on
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(static_cast<QDStCheckTestedTagItem*>(item->child(i))->isOn());
  QList<QDStCheckTestedTagItem*> off;
  page.getItems(off, false);
  EXPECT_EQ(off.size(), 4);
}

TEST_F(TagViewTest, TheGraphShowsOnlyComponentsWithCompleteMetrics) {
  QDStComponentSelectionPage page(QStringLiteral("Choose"), 1, true);
  QList<QDStCheckTestedTagItem*> items = world.fillUnits(page.unitSelectionView());
  page.updatePage(1, true, true);
  for (QDStCheckTestedTagItem* i : items) i->setText(2, QDStComponentSelectionPage::placeholder());
  page.openMetricsGraphDlg();
  EXPECT_EQ(ui.messages, QStringList({"No static metrics to view."}));

  // Metrics back for all but the last unit; the graph's choice comes back to the page.
  for (int i = 0; i + 1 < items.size(); ++i) items.at(i)->setText(2, TagWorld::cell(i + 1));
  const bool lastWasOn = items.last()->isOn();
  int shown = 0;
  QDStComponentSelectionPage::setDialogRunner([&](QDialog* d) {
    auto* dialog = static_cast<QDStGraphicalTagSelectionDlg*>(d);
    dialog->show();  // laid out: the boxes are placed
    shown = int(dialog->selector()->view()->boxes().size());
    dialog->selector()->view()->changeSelection(QDStGraphicalTagView::UnselectAll);
    return int(QDialog::Accepted);
  });
  page.openMetricsGraphDlg();
  EXPECT_EQ(shown, int(items.size()) - 1);
  for (int i = 0; i + 1 < items.size(); ++i) EXPECT_FALSE(items.at(i)->isOn());
  EXPECT_EQ(items.last()->isOn(), lastWasOn);  // not plotted: left alone
}

TEST_F(TagViewTest, MissingMetricsFillPlaceholders) {
  QDStComponentSelectionPage page(QStringLiteral("Choose"), 2, true);
  auto* file = new QDStCheckTestedTagItem(page.fileSelectionView(), world.fileTags.first(), true);
  auto* unit = new QDStCheckTestedTagItem(page.unitSelectionView(), world.unitTags.first(), true);
  page.fillFileMetricColumn(file, {});
  page.fillUnitMetricColumn(unit, {});
  page.fillUnitMetricColumn(nullptr, {});
  for (int c = 1; c <= 5; ++c) EXPECT_EQ(file->text(c), "         -");
  EXPECT_EQ(unit->text(1), "module0.c");
  for (int c = 2; c <= 6; ++c) EXPECT_EQ(unit->text(c), "         -");
  // A metrics file that names neither gives placeholders too (a file's lines read 0).
  page.fillFileMetricColumn(file, {world.dir.path() + "/none.met"});
  EXPECT_EQ(file->text(1), "         0");
  EXPECT_EQ(file->text(2), "         -");
}

TEST_F(TagViewTest, MetricCellsComeFromTheMetricsFiles) {
  const QString met = world.dir.path() + QStringLiteral("/met/module0.c.met");
  QDir().mkpath(world.dir.path() + QStringLiteral("/met"));
  QFile file(met);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!-- Metrics Writer V1.0 -->\n"
                            "<FILE Name=\"module0.c\" Dir=\"%1/src\">\n<ITEMS>\n"
                            "<FUNCTION Name=\"f0_0\" Line=\"1\" >\n<METRICS>\n<METRIC Key=\"VG\" Value=\"4\"/>\n"
                            "<METRIC Key=\"Statements\" Value=\"9\"/>\n<METRIC Key=\"NestedLevel\" Value=\"2\"/>\n"
                            "</METRICS>\n</FUNCTION>\n</ITEMS>\n<METRICS>\n<METRIC Key=\"Src1\" Value=\"40\"/>\n"
                            "<METRIC Key=\"Src2\" Value=\"2\"/>\n</METRICS>\n<OUTPUT Error=\"0\">\n</OUTPUT>\n</FILE>\n")
                 .arg(world.dir.path())
                 .toUtf8());
  file.close();
  QDStComponentSelectionPage page(QStringLiteral("Choose"), 1, true);
  auto* fileItem = new QDStCheckTestedTagItem(page.fileSelectionView(), world.fileTags.first(), true);
  auto* unit = new QDStCheckTestedTagItem(page.unitSelectionView(), world.unitTags.first(), true);
  page.fillFileMetricColumn(fileItem, {met});
  page.fillUnitMetricColumn(unit, {met});
  EXPECT_EQ(fileItem->text(1), "        42");
  EXPECT_EQ(fileItem->text(2), "         -");
  EXPECT_EQ(unit->text(2), "         4");
  EXPECT_EQ(unit->text(3), "         9");
  EXPECT_EQ(unit->text(4), "         2");
}
