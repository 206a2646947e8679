// The model's widgets on the offscreen platform: the container and link
// menus, report viewers opened from a node, the item property panel, the
// studio window base and the preference pages.
#include "model_fixture.h"
#include "project/qdstnullstudio.h"
#include "null_viewer.h"

#include "project/qdstdataproperty.h"
#include "project/qdstmodelui.h"
#include "project/qdstnodelink.h"
#include "project/qdstudiowindow.h"
#include "toolkit/qdpropertyeditor.h"

#include <QMenu>
#include <QSignalSpy>
#include <QValidator>

namespace {

struct Viewer : QDStViewerPlugin {
  QStringList patterns;
  int created = 0;
  QStringList accept() override { return patterns; }
  QDStViewerWindow* create(QStringList& files, QWidget* parent, const char* name) override {
    ++created;
    auto* w = new NullViewer(parent, name);
    w->setFiles(&files, nullptr, 0);
    return w;
  }
};

struct Studio : NullStudio {
  QMap<QString, QDStViewerPlugin*> viewers;
  QList<QWidget*> shown;
  void queryFeatureInterface(const QString& f, const QUuid&, QUnknownInterface** r) override {
    *r = viewers.value(f);
    if (*r) (*r)->addRef();
  }
  QStringList featureList(const QUuid&) override { return viewers.keys(); }
  void addWindow(QWidget* w) override {
    if (!shown.contains(w)) shown.append(w);
  }
};

QStringList entries(QMenu* menu) {
  QStringList list;
  for (QAction* a : menu->actions()) list.append(a->isSeparator() ? QStringLiteral("-") : a->text());
  return list;
}

QAction* entry(QMenu* menu, const QString& text) {
  for (QAction* a : menu->actions())
    if (a->text() == text) return a;
  return nullptr;
}

class WidgetTest : public ModelTest {
protected:
  void SetUp() override {
    ModelTest::SetUp();
    QDStUserInterface::install(&widgets);
    coverage.patterns = {QStringLiteral("*.fdc;*.tio")};
    reporter.patterns = {QStringLiteral("*.xrd")};
    studio.viewers.insert(QStringLiteral("Duv"), &coverage);
    studio.viewers.insert(QStringLiteral("Reporter"), &reporter);
    QDStData::initialize(&studio, nullptr);
    QDStProject::setModeBatch(true);
  }
  void TearDown() override {
    qDeleteAll(studio.shown);
    QDStProject::setModeBatch(false);
    QDStData::initialize(nullptr, nullptr);
    ModelTest::TearDown();
  }
  QDStWidgetUi widgets;
  Viewer coverage, reporter;
  Studio studio;
};

}  // namespace

TEST_F(WidgetTest, ContainerMenuListsItsCommandsInOrder) {
  QDStNodeGroup* a = group(QStringLiteral("A"), project.get());
  group(QStringLiteral("B"), project.get(), a);
  std::unique_ptr<QMenu> menu(a->popupMenu(nullptr));
  ASSERT_TRUE(menu);
  EXPECT_EQ(entries(menu.get()),
            (QStringList{QStringLiteral("&View Report"), QStringLiteral("-"), QStringLiteral("&Build"),
                         QStringLiteral("&Rebuild"), QStringLiteral("&Clean"), QStringLiteral("&Execute A"),
                         QStringLiteral("-"), QStringLiteral("&Settings..."), QStringLiteral("-"),
                         QStringLiteral("&Add Child"), QStringLiteral("A&ppend"), QStringLiteral("Move &Up"),
                         QStringLiteral("Move &Down"), QStringLiteral("-"), QStringLiteral("Delete"),
                         QStringLiteral("-"), QStringLiteral("Proper&ties")}));
  EXPECT_FALSE(entry(menu.get(), QStringLiteral("Move &Up"))->isEnabled());
  EXPECT_TRUE(entry(menu.get(), QStringLiteral("Move &Down"))->isEnabled());
  QMenu* add = entry(menu.get(), QStringLiteral("&Add Child"))->menu();
  ASSERT_TRUE(add);
  EXPECT_EQ(entries(add).first(), QStringLiteral("Add a New File..."));
  EXPECT_EQ(entries(add).last(), QStringLiteral("External command..."));
  // Without test-node plug-ins there are no plug-in entries and no extra separator.
  EXPECT_EQ(entries(add).count(QStringLiteral("-")), 3);
  QDStData::initialize(nullptr, nullptr);
  EXPECT_EQ(a->popupMenu(nullptr), nullptr);
}

TEST_F(WidgetTest, ReportMenuEnablesTheReportsTheNodeHasFilesFor) {
  QDStNodeGroup* g = group(QStringLiteral("G"), project.get());
  std::unique_ptr<QMenu> empty(g->viewPopupMenu(nullptr));
  ASSERT_TRUE(empty);
  for (QAction* a : empty->actions()) {
    if (a->isSeparator()) continue;
    EXPECT_FALSE(a->isEnabled()) << qPrintable(a->text());
  }
  g->addOutFileName(QStringLiteral("FDC"), dir.filePath(QStringLiteral("a.fdc")));
  std::unique_ptr<QMenu> menu(g->viewPopupMenu(nullptr));
  EXPECT_EQ(entries(menu.get()), (QStringList{QStringLiteral("&All"), QStringLiteral("-"), QStringLiteral("Test"),
                                              QStringLiteral("Code Coverage")}));
  EXPECT_TRUE(entry(menu.get(), QStringLiteral("&All"))->isEnabled());
  EXPECT_TRUE(entry(menu.get(), QStringLiteral("Code Coverage"))->isEnabled());
  EXPECT_FALSE(entry(menu.get(), QStringLiteral("Test"))->isEnabled());
}

TEST_F(WidgetTest, ReportsOpenOnceAndReuseTheirWindow) {
  QDStNodeGroup* g = group(QStringLiteral("G"), project.get());
  g->addOutFileName(QStringLiteral("XRD"), dir.filePath(QStringLiteral("t.xrd")));
  g->openReportByName(QStringLiteral("Reporter"));
  ASSERT_EQ(studio.shown.size(), 1);
  auto* window = dynamic_cast<NullViewer*>(studio.shown.first());
  ASSERT_TRUE(window);
  EXPECT_EQ(window->getNode().name, QStringLiteral("P.G"));
  EXPECT_EQ(window->files(), QStringList{dir.filePath(QStringLiteral("t.xrd"))});
  g->openReportByName(QStringLiteral("Reporter"));
  EXPECT_EQ(reporter.created, 1);
  delete studio.shown.takeFirst();
  g->openReportByName(QStringLiteral("Reporter"));
  EXPECT_EQ(reporter.created, 2);
  // "All" opens what has files and says nothing about the rest.
  g->openReportById(1000);
  EXPECT_EQ(coverage.created, 0);
  EXPECT_TRUE(widgets.headlessMessages.isEmpty());
  g->openReportByName(QStringLiteral("Tracer"));
  g->openReportByName(QStringLiteral("Tpm"));
  EXPECT_EQ(reporter.references() + coverage.references(), 0u);
}

TEST_F(WidgetTest, LinkMenuAndLibraryReferences) {
  QDStNodeGroup* app = group(QStringLiteral("App"), project.get());
  QDStNodeGroup* lib = group(QStringLiteral("Lib"), project.get(), app);
  auto* link = new QDStNodeLink(lib, app, nullptr);
  std::unique_ptr<QMenu> menu(link->popupMenu(nullptr));
  ASSERT_TRUE(menu);
  EXPECT_EQ(entries(menu.get()),
            (QStringList{QStringLiteral("&Settings..."), QStringLiteral("-"), QStringLiteral("A&ppend"),
                         QStringLiteral("Move &Up"), QStringLiteral("Move &Down"), QStringLiteral("-"),
                         QStringLiteral("Delete"), QStringLiteral("-"), QStringLiteral("Proper&ties")}));
  EXPECT_EQ(link->viewPopupMenu(nullptr), nullptr);
}

TEST_F(WidgetTest, PropertyPanelEditsTheItemAndEmptiesWhenItGoes) {
  QDStNodeGroup* g = group(QStringLiteral("G"), project.get());
  QDStDataProperty panel;
  panel.setData(g);
  EXPECT_EQ(panel.windowTitle(), QStringLiteral("G Property"));
  QDProperty* name = panel.table()->propertyGroup()->property(QStringLiteral("name"));
  ASSERT_TRUE(name);
  int pos = 0;
  QString dotted = QStringLiteral("a.b");
  ASSERT_TRUE(name->validator());
  EXPECT_NE(name->validator()->validate(dotted, pos), QValidator::Acceptable);
  g->setModified(false);
  QSignalSpy renamed(g, &QDStData::renamed);
  name->setValue(QStringLiteral("H"));
  emit panel.table()->propertyChanged(name);
  EXPECT_EQ(renamed.count(), 1);
  EXPECT_TRUE(g->isModified());
  g->remove();
  EXPECT_EQ(panel.data(), nullptr);
  EXPECT_EQ(panel.table()->propertyGroup(), nullptr);
  delete g;
}

TEST_F(WidgetTest, StudioWindowTracksActivationAndFindsWithANullText) {
  NullViewer window;
  EXPECT_FALSE(window.isActivated());
  window.activated();
  window.desactivated();
  EXPECT_FALSE(window.isActivated());
  window.find();
  ASSERT_EQ(window.searched.size(), 1);
  EXPECT_TRUE(window.searched.first().isNull());
  EXPECT_EQ(window.macro(QString()), QString());
}

TEST_F(WidgetTest, PreferencePagesOwnTheirTree) {
  auto* heading = new PreferenceEmptyPage(QStringLiteral("Heading"), QStringLiteral("h"), QStringLiteral("h"));
  EXPECT_EQ(heading->child(), nullptr);
  EXPECT_EQ(heading->next(), nullptr);
  auto* first = new PreferenceEmptyPage(QStringLiteral("One"), QStringLiteral("1"), QStringLiteral("1"));
  heading->setChild(first);
  first->setNext(new PreferenceEmptyPage(QStringLiteral("Two"), QStringLiteral("2"), QStringLiteral("2")));
  EXPECT_EQ(heading->child()->next()->title(), QStringLiteral("Two"));
  QWidget parent;
  EXPECT_TRUE(heading->createWidget(&parent));
  delete heading;  // and both pages below it
}
