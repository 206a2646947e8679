// The two viewer plug-ins as the studio meets them: found by the plug-in
// manager, initialised with a studio, asked for a window on a report.
#include "fake_studio.h"

#include "plugins/qdstplugininterfaces.h"
#include "plugins/qdstpluginmanager.h"
#include "plugins/qdstwindowplugins.h"
#include "project/qdstudiowindow.h"

#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

const QString kPlugins = QStringLiteral(REPORTER_PLUGINS);
const QString kData = QStringLiteral(REPORTER_DATA);

QStringList treeNames(QWidget* outline) {
  QStringList out;
  auto* tree = qobject_cast<QTreeWidget*>(outline);
  if (!tree) return out;
  for (QTreeWidgetItemIterator it(tree); *it; ++it) out.append((*it)->text(0));
  return out;
}

}  // namespace

TEST(ReporterPlugins, AreFoundByFeatureAndTellTheirFiles) {
  QDStPluginManager viewers(QDStInterfaceId::viewer, {kPlugins});
  EXPECT_TRUE(viewers.featureList().contains(QStringLiteral("Reporter")));
  EXPECT_TRUE(viewers.featureList().contains(QStringLiteral("CRC")));
  const struct {
    const char* feature;
    const char* accept;
    const char* filter;
  } cases[] = {{"Reporter", "*.xrd", "Report (*.xrd)"}, {"CRC", "*.crc", "Code Review (*.crc)"}};
  for (const auto& c : cases) {
    QUnknownInterface* iface = nullptr;
    viewers.queryInterface(QLatin1String(c.feature), &iface);
    ASSERT_NE(iface, nullptr) << viewers.errors().join(u'\n').toStdString();
    QUnknownInterface* viewerIface = nullptr;
    ASSERT_EQ(iface->queryInterface(QDStInterfaceId::viewer, &viewerIface), 0);
    auto* viewer = static_cast<QDStViewerPlugin*>(viewerIface);
    EXPECT_EQ(viewer->accept(), QStringList{QLatin1String(c.accept)});
    EXPECT_EQ(viewer->filters(), QStringList{QLatin1String(c.filter)});
    QUnknownInterface* info = nullptr;
    ASSERT_EQ(iface->queryInterface(QDStInterfaceId::componentInformation, &info), 0);
    EXPECT_EQ(static_cast<QComponentInformationInterface*>(info)->name(), QLatin1String(c.feature));
    info->release();
    viewerIface->release();
    iface->release();
  }
}

TEST(ReporterPlugins, OpenAReportInTheStudioAndSwitchToFailedOnly) {
  FakeStudio studio;
  QMainWindow main;
  studio.main = &main;
  QDStPluginManager viewers(QDStInterfaceId::viewer, {kPlugins});
  QUnknownInterface* iface = nullptr;
  viewers.queryInterface(QStringLiteral("Reporter"), &iface);
  ASSERT_NE(iface, nullptr);
  QUnknownInterface* ops = nullptr;
  ASSERT_EQ(iface->queryInterface(QDStInterfaceId::studioPlugin, &ops), 0);
  auto* plugin = static_cast<QDStStudioPluginInterface*>(ops);
  plugin->initialize(&studio, nullptr);
  plugin->initialize(&studio, nullptr);
  // One shared toolbar in the studio's main window, however often the plug-in is initialised.
  EXPECT_EQ(main.findChildren<QToolBar*>().size(), 1);

  QUnknownInterface* viewerIface = nullptr;
  ASSERT_EQ(iface->queryInterface(QDStInterfaceId::viewer, &viewerIface), 0);
  auto* viewer = static_cast<QDStViewerPlugin*>(viewerIface);
  QStringList files{kData + QStringLiteral("/unit.xrd")};
  QDStViewerWindow* window = viewer->create(files, nullptr, "report");
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Test Report [1]"));
  EXPECT_EQ(viewer->openedWindow(files[0]), window);
  EXPECT_EQ(viewer->openedWindow(QStringLiteral("./unit.xrd")), nullptr);
  EXPECT_TRUE(treeNames(window->contentOutlineWidget()).contains(QStringLiteral("Test POP")));
  window->activated();
  auto* filter = main.findChild<QToolButton*>(QStringLiteral("Filter"));
  ASSERT_NE(filter, nullptr);
  ASSERT_TRUE(filter->isEnabled());
  filter->click();
  EXPECT_TRUE(filter->isChecked());
  EXPECT_FALSE(treeNames(window->contentOutlineWidget()).contains(QStringLiteral("Test PUSH")));
  EXPECT_TRUE(treeNames(window->contentOutlineWidget()).contains(QStringLiteral("Test POP")));
  filter->click();
  EXPECT_TRUE(treeNames(window->contentOutlineWidget()).contains(QStringLiteral("Test PUSH")));
  delete window;
  viewerIface->release();
  ops->release();
  iface->release();
}
