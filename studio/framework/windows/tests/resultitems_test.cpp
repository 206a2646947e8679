// The "Results" entries of the tests browser: one entry per result viewer
// under a test node, the node's output files each viewer accepts below it.
#include "windows_fixture.h"

#include "project/nodes/qdstnodesystemtesting.h"
#include "windows/qdstresultitems.h"
#include "windows/qdsttestmanager.h"

#include <QCoreApplication>
#include <QMenu>

#include <gtest/gtest.h>

namespace {

QStringList childTexts(const QTreeWidgetItem* item) {
  QStringList texts;
  for (int i = 0; i < item->childCount(); ++i) texts.append(item->child(i)->text(0));
  return texts;
}

}  // namespace

TEST(ResultEntries, ViewersAndTheirFilesAreListedUnderResultsFirst) {
  WindowStudio& studio = windowStudio();
  FakeViewer tracer(QStringLiteral("Tracer plug-in"), {QStringLiteral("*.tdf;*.TSF")});
  FakeViewer other(QStringLiteral("Other Viewer"), {QStringLiteral("*.oth")});
  FakeViewer planner(QStringLiteral("Planner"), {QStringLiteral("*")});
  studio.viewerFeatures = {QStringLiteral("Tracer"), QStringLiteral("Tpm"), QStringLiteral("Other")};
  studio.viewerComponents = {{QStringLiteral("Tracer"), &tracer}, {QStringLiteral("Tpm"), &planner},
                             {QStringLiteral("Other"), &other}};
  SampleProject sample;
  auto* testing = new QDStNodeSystemTesting(QStringLiteral("ST"), sample.project.get(), nullptr);
  new QDStNodeGroup(QStringLiteral("Inner"), testing, nullptr);
  const QString dir = sample.dir.path();
  testing->addOutFileName(QStringLiteral("TDF"), {dir + QStringLiteral("/a.tdf"), dir + QStringLiteral("/b.tsf")});
  testing->addOutFileName(QStringLiteral("OTH"), dir + QStringLiteral("/c.oth"));

  const bool shown = QDStData::preferences()->isTestNode();
  QDStData::preferences()->setTestNode(true);
  QDStTestManager manager;
  manager.setProject(sample.project.get());
  QTreeWidgetItem* root = manager.topLevelItem(0);
  QTreeWidgetItem* node = nullptr;
  for (int i = 0; i < root->childCount(); ++i)
    if (root->child(i)->text(0) == QLatin1String("ST")) node = root->child(i);
  ASSERT_NE(node, nullptr);
  manager.openEntry(node, true);
  EXPECT_EQ(childTexts(node), (QStringList{"Results", "Inner"}));
  // A node added later without a predecessor comes right after "Results".
  testing->addChild(new QDStNodeGroup(QStringLiteral("First"), nullptr, nullptr), nullptr);
  EXPECT_EQ(childTexts(node).mid(0, 2), (QStringList{"Results", "First"}));

  auto* results = dynamic_cast<QDStResultListViewItem*>(node->child(0));
  ASSERT_NE(results, nullptr);
  manager.openEntry(results, true);
  // "Tpm" never shows; the entries come in the reverse order of the features.
  EXPECT_EQ(childTexts(results), (QStringList{"Other Viewer", "Runtime Trace"}));
  auto* trace = dynamic_cast<QDStViewerResultListViewItem*>(results->child(1));
  ASSERT_NE(trace, nullptr);
  EXPECT_EQ(trace->patterns(), QStringLiteral("*.tdf;*.TSF"));
  EXPECT_TRUE(trace->vcsItems().isEmpty());
  manager.openEntry(trace, true);
  EXPECT_EQ(childTexts(trace), (QStringList{"a.tdf", "b.tsf"}));
  EXPECT_EQ(trace->vcsItems(), (QStringList{dir + "/a.tdf", dir + "/b.tsf"}));
  manager.setCurrentItem(trace);
  EXPECT_EQ(manager.selectedNode(), testing);
  manager.setCurrentItem(trace->child(0));
  EXPECT_EQ(manager.selectedNode(), nullptr);

  // The menus: the bold report entry, then source control (disabled without a tool).
  std::unique_ptr<QMenu> menu(results->popupMenu(&manager));
  ASSERT_EQ(menu->actions().size(), 3);
  EXPECT_EQ(menu->actions().at(0)->text(), QStringLiteral("&View All Reports"));
  EXPECT_FALSE(menu->actions().at(2)->isEnabled());
  menu.reset(static_cast<QDStFileResultListViewItem*>(trace->child(0))->popupMenu(&manager));
  EXPECT_EQ(menu->actions().size(), 1);

  // Closing deletes the entries below; the next opening reflects the current outputs.
  manager.openEntry(results, false);
  EXPECT_EQ(results->childCount(), 0);
  testing->clearOutFileNames();
  manager.openEntry(results, true);
  manager.openEntry(results->child(1), true);
  EXPECT_EQ(results->child(1)->childCount(), 0);

  // Entries outlive their node quietly.
  delete testing;
  QCoreApplication::processEvents();
  studio.viewerFeatures.clear();
  studio.viewerComponents.clear();
  QDStData::preferences()->setTestNode(shown);
}
