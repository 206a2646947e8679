// The plug-in as the studio meets it: found by the plug-in manager under
// "Kvx", initialised with a studio and its settings, asked for windows.
#include "fake_studio.h"

#include "plugins/qdstplugininterfaces.h"
#include "plugins/qdstpluginmanager.h"
#include "plugins/qdstwindowplugins.h"
#include "project/qdstpreference.h"
#include "project/qdstudiowindow.h"
#include "toolkit/qdres.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <memory>

TEST(KvxPlugin, OpensCurveTablesInNumberedWindowsWithItsMenuAndSettings) {
  QMainWindow main;
  FakeStudio studio;
  studio.main = &main;
  QDStPluginManager viewers(QDStInterfaceId::viewer, {QStringLiteral(KVX_PLUGINS)});
  ASSERT_TRUE(viewers.featureList().contains(QStringLiteral("Kvx"))) << viewers.errors().join(u'\n').toStdString();
  QUnknownInterface* iface = nullptr;
  viewers.queryInterface(QStringLiteral("Kvx"), &iface);
  ASSERT_NE(iface, nullptr);
  QUnknownInterface* ops = nullptr;
  ASSERT_EQ(iface->queryInterface(QDStInterfaceId::studioPlugin, &ops), 0);
  auto* plugin = static_cast<QDStStudioPluginInterface*>(ops);
  EXPECT_EQ(plugin->preferenceSettings(), nullptr);
  std::unique_ptr<QDRes> settings(QDRes::readText(
      "Resources = { other = { a = 1; }; kvx_viewer = { pane = rgb( 255, 0, 0 ); }; }", QStringLiteral("settings")));
  plugin->initialize(&studio, settings.get());
  plugin->initialize(&studio, settings.get());
  ASSERT_EQ(studio.producers.size(), 1);
  std::unique_ptr<QDRes> saved(studio.producers[0]->toResources(QByteArray()));
  const QByteArray text = QDRes::toText(saved.get());
  EXPECT_TRUE(text.contains("  pane = rgb( 255, 0, 0 );")) << text.constData();
  PreferenceItem* page = plugin->preferenceSettings();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->title(), QStringLiteral("Graphics Viewer"));
  ASSERT_NE(page->childItem(), nullptr);
  EXPECT_EQ(page->childItem()->title(), QStringLiteral("Styles"));

  QUnknownInterface* viewerIface = nullptr;
  ASSERT_EQ(iface->queryInterface(QDStInterfaceId::viewer, &viewerIface), 0);
  auto* viewer = static_cast<QDStViewerPlugin*>(viewerIface);
  EXPECT_EQ(viewer->accept(), QStringList{QStringLiteral("*.kvx")});
  EXPECT_EQ(viewer->filters(), QStringList{QStringLiteral("Graphic files (*.kvx)")});

  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("loop_1.kvx"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("a\tb\tc\n1\t2\t3\n");
  file.close();
  QStringList files{path};
  QDStViewerWindow* first = viewer->create(files, nullptr, "kvx");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(viewer->openedWindow(path), nullptr);
  QDStViewerWindow* second = viewer->create(files, nullptr, "kvx");
  EXPECT_EQ(first->windowTitle(), QStringLiteral("Graphic [1]"));
  EXPECT_EQ(second->windowTitle(), QStringLiteral("Graphic [2]"));
  delete first;
  QDStViewerWindow* third = viewer->create(files, nullptr, "kvx");
  EXPECT_EQ(third->windowTitle(), QStringLiteral("Graphic [3]"));
  auto* outline = qobject_cast<QTreeWidget*>(third->contentOutlineWidget());
  ASSERT_NE(outline, nullptr);
  EXPECT_EQ(outline->topLevelItemCount(), 3);
  third->activated();
  ASSERT_EQ(studio.menus.size(), 1);
  EXPECT_EQ(studio.menus[0]->title(), QStringLiteral("&Graphics"));
  EXPECT_TRUE(third->isPrintAvailable());
  EXPECT_FALSE(third->isSaveAvailable());
  third->close();
  EXPECT_EQ(studio.removed.size(), 1);
  delete second;
  viewerIface->release();
  ops->release();
  iface->release();
}
