// The plug-in as the studio meets it: found by the plug-in manager under its
// feature, initialised with a studio, asked for a window on a trace pair.
#include "fake_studio.h"

#include "plugins/qdstplugininterfaces.h"
#include "plugins/qdstpluginmanager.h"
#include "project/qdstudiowindow.h"

#include <QTreeWidget>

#include <gtest/gtest.h>

TEST(TracerPlugin, OpensATracePairAndDropsOtherFiles) {
  QDStPluginManager viewers(QDStInterfaceId::viewer, {QStringLiteral(TRACER_PLUGINS)});
  ASSERT_TRUE(viewers.featureList().contains(QStringLiteral("Tracer"))) << viewers.errors().join(u'\n').toStdString();
  QUnknownInterface* iface = nullptr;
  viewers.queryInterface(QStringLiteral("Tracer"), &iface);
  ASSERT_NE(iface, nullptr);
  QUnknownInterface* ops = nullptr;
  ASSERT_EQ(iface->queryInterface(QDStInterfaceId::studioPlugin, &ops), 0);
  FakeStudio studio;
  QMainWindow main;
  studio.main = &main;
  static_cast<QDStStudioPluginInterface*>(ops)->initialize(&studio, nullptr);
  static_cast<QDStStudioPluginInterface*>(ops)->initialize(&studio, nullptr);

  QUnknownInterface* viewerIface = nullptr;
  ASSERT_EQ(iface->queryInterface(QDStInterfaceId::viewer, &viewerIface), 0);
  auto* viewer = static_cast<QDStViewerPlugin*>(viewerIface);
  EXPECT_EQ(viewer->accept(), (QStringList{QStringLiteral("*.tsf;*.tdf"), QStringLiteral("*.tdf")}));
  EXPECT_EQ(viewer->filters(), QStringList{QStringLiteral("Trace files (*.tsf;*.tdf)")});
  QStringList files{QStringLiteral(TRACER_DATA "/heating.TSF"), QStringLiteral(TRACER_DATA "/notes.txt"),
                    QStringLiteral(TRACER_DATA "/heating.tdf")};
  // Names are matched whatever their case; the static file of another case is missing here.
  QDStViewerWindow* window = viewer->create(files, nullptr, "trace");
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Doderov Adovive Varoda [1]"));
  EXPECT_TRUE(window->testAttribute(Qt::WA_DeleteOnClose));
  EXPECT_TRUE(studio.console.toPlainText().contains(QStringLiteral("heating.TSF")));
  EXPECT_FALSE(studio.console.toPlainText().contains(QStringLiteral("notes.txt")));
  delete window;

  files = QStringList{QStringLiteral(TRACER_DATA "/heating.tsf"), QStringLiteral(TRACER_DATA "/heating.tdf")};
  window = viewer->create(files, nullptr, "trace");
  auto* tree = qobject_cast<QTreeWidget*>(window->contentOutlineWidget());
  ASSERT_NE(tree, nullptr);
  ASSERT_EQ(tree->topLevelItemCount(), 1);
  EXPECT_EQ(tree->topLevelItem(0)->childCount(), 1);
  delete window;
  viewerIface->release();
  ops->release();
  iface->release();
}
