// The activities plug-in inside the studio, offscreen: the start page lists
// the three activities, each opens its wizard on the sample project opened
// through the project plug-in (the wizards run by an injected runner), and
// the checks before a wizard with a stand-in project plug-in.
#include "kolvaneactivities.h"
#include "../../export/tests/fake_project.h"
#include "projectfiles/tests/headless_studio.h"

#include "qdstmainwindow.h"
#include "qdstplugincenter.h"
#include "qdststartpage.h"
#include "qdstudio.h"
#include "qdstudiopref.h"
#include "qdsttools.h"
#include "project/qdstproject.h"
#include "windows/qdstbuildtoolbar.h"
#include "windows/qdstdatalistview.h"
#include "windows/qdstprojectview.h"
#include "toolkit/qdinstall.h"
#include "toolkit/qdmessagebox.h"
#include "wizards/qdwizard.h"

#include <QDir>
#include <QFile>
#include <QInputDialog>
#include <QMessageBox>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const char* const kActivities[] = {"KolvaneActivity1", "KolvaneActivity2", "KolvaneActivity3"};

// Runs the wizards without showing them: a name for the node question, Cancel for every wizard.
struct Runner {
  QStringList shown;  // class name, ":" and object name
  QDStackWizard::DialogRunner previous;
  Runner() {
    previous = QDStackWizard::setDialogRunner([this](QDialog* d) {
      shown.append(QString::fromLatin1(d->metaObject()->className()) + u':' + d->objectName());
      if (auto* ask = qobject_cast<QInputDialog*>(d)) {
        ask->setTextValue(QStringLiteral("SysTest"));
        return int(QDialog::Accepted);
      }
      return int(QDialog::Rejected);
    });
  }
  ~Runner() { QDStackWizard::setDialogRunner(std::move(previous)); }
};

struct Boxes {
  QStringList texts;
  int answer = QMessageBox::Yes;
  QDMessageBox::Answerer previous;
  Boxes() {
    previous = QDMessageBox::setAnswerer([this](int, const QString&, const QString& text, int, int, int) {
      texts.append(text);
      return answer;
    });
  }
  ~Boxes() { QDMessageBox::setAnswerer(std::move(previous)); }
};

class ActivitiesInTheStudio : public testing::Test {
protected:
  static void SetUpTestSuite() {
    QDStudioPref::initStudioPreferences(nullptr);
    QDStToolBoxDialog::initialize(nullptr);
    QDStudio::studio()->createMainWindow();
    // The project plug-in and the viewers get the studio, as at start-up.
    QDStPluginCenter::instance()->initializePlugins(nullptr);
  }
  // The activity component of the staged plug-in, as the start page gets it.
  QDStFeatureRunInterface* activity(const QString& feature) {
    QUnknownInterface* iface = nullptr;
    QDStPluginCenter::instance()->queryInterface(feature, QDStInterfaceId::activity, &iface);
    auto* run = dynamic_cast<QDStFeatureRunInterface*>(iface);
    if (run) held.append(iface);
    return run;
  }
  void TearDown() override {
    for (QUnknownInterface* i : held) i->release();
    QDStudio::studio()->closeProject();
  }
  QList<QUnknownInterface*> held;
  // No box waits for an answer; the project's directory outlives its closing.
  Boxes boxes;
  QTemporaryDir work;
};

TEST_F(ActivitiesInTheStudio, TheStartPageListsTheThreeActivities) {
  QDStMainWindow* w = QDStudio::studio()->mainWindow();
  w->createBrowser();
  auto* page = qobject_cast<QDStStartPage*>(w->startPage());
  ASSERT_NE(page, nullptr);
  const QString html = page->browser()->activitiesPage();
  for (const char* feature : kActivities) {
    QDStFeatureRunInterface* run = activity(QLatin1String(feature));
    ASSERT_NE(run, nullptr) << feature;
    EXPECT_TRUE(html.contains(QStringLiteral("start://") + QLatin1String(feature)));
    EXPECT_TRUE(html.contains(run->title(QLatin1String(feature)).toHtmlEscaped()));
    EXPECT_TRUE(html.contains(run->description(QLatin1String(feature)).toHtmlEscaped()));
  }
  QDStFeatureRunInterface* run = activity(QStringLiteral("KolvaneActivity2"));
  EXPECT_EQ(run->title(QStringLiteral("KolvaneActivity2")), QStringLiteral("Component Testing"));
  EXPECT_EQ(run->description(QStringLiteral("KolvaneActivity3")),
            QStringLiteral("Perform message-based unit and integration testing of C threads, tasks, processes and nodes."));
  EXPECT_EQ(run->logo(QStringLiteral("KolvaneActivity1")), QStringLiteral("observation_activity.xpm"));
}

TEST_F(ActivitiesInTheStudio, EachActivityOpensItsWizardOnTheSampleProject) {
  QDir().mkpath(work.filePath(QStringLiteral("heating-project")));
  QDir().mkpath(work.filePath(QStringLiteral("heating")));
  for (const char* f : {"heating-project/project.kvp", "heating-project/project.inf", "heating/heating.c",
                        "heating/heating.h", "heating/sensor.h", "heating/heating.ptu"})
    ASSERT_TRUE(QFile::copy(QStringLiteral(DV_SOURCE_DIR "/samples/") + QLatin1String(f), work.filePath(QLatin1String(f))));
  QDStudio::studio()->openProject({work.filePath(QStringLiteral("heating-project/project.kvp"))}, true);
  ProjectInterface* project = QDStudio::studio()->projectInterface();
  ASSERT_NE(project, nullptr);
  ASSERT_TRUE(project->isOpen());
  const QList<QStringList> expected = {
      {QStringLiteral("QDStObservationWizard:Observation Wizard")},
      {QStringLiteral("QDStUnitTestingWizard:Component Testing Wizard")},
      {QStringLiteral("QInputDialog:"), QStringLiteral("QDStGravenelWizard:System Testing Wizard")}};
  StudioInterface* studio = QDStPluginCenter::instance()->studioInterface();
  for (int i = 0; i < 3; ++i) {
    Runner runner;
    QDStFeatureRunInterface* run = activity(QLatin1String(kActivities[i]));
    ASSERT_NE(run, nullptr);
    run->run(QLatin1String(kActivities[i]), studio, QDStudio::studio()->mainWindow());
    EXPECT_EQ(runner.shown, expected[i]) << kActivities[i];
  }
  // The cancelled system-testing wizard took its node away again.
  auto* sample = qobject_cast<QDStProject*>(project->projectObject()->object());
  ASSERT_NE(sample, nullptr);
  EXPECT_EQ(sample->findNode(QStringLiteral("SysTest")), nullptr);
  {
    Runner runner;
    activity(QStringLiteral("KolvaneActivity1"))->run(QStringLiteral("Other"), studio, nullptr);
    EXPECT_TRUE(runner.shown.isEmpty());
  }
  // With the node selected in the project explorer, the wizard works on the project holding it.
  auto* view = qobject_cast<QDStProjectView*>(project->projectWindow());
  ASSERT_NE(view, nullptr);
  QDStDataListView* list = view->activeListView();
  ASSERT_NE(list, nullptr);
  const QList<QTreeWidgetItem*> items = list->findItems(QStringLiteral("heating"), Qt::MatchExactly | Qt::MatchRecursive);
  ASSERT_FALSE(items.isEmpty());
  list->setCurrentItem(items.first());
  ASSERT_NE(view->selectedData(), nullptr);
  EXPECT_EQ(view->selectedData()->project(), sample);
  Runner runner;
  activity(QStringLiteral("KolvaneActivity2"))->run(QStringLiteral("KolvaneActivity2"), studio, nullptr);
  EXPECT_EQ(runner.shown, expected[1]);
  EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'\n').toStdString();
}

// A studio whose project plug-in is a stand-in.
class Studio : public HeadlessStudio {
public:
  Studio() : HeadlessStudio(true) {}
  ProjectInterface* projectInterface() override { return projects; }
  void openLink(const QString& link, int, bool) override { links.append(link); }
  ProjectInterface* projects = nullptr;
  QStringList links;
};

TEST(ActivityChecks, WithoutStudioProjectPlugInOrProjectNoWizardStarts) {
  Boxes boxes;
  Runner runner;
  QDStKolvaneActivitiesPlugin plugin;
  plugin.start(QStringLiteral("KolvaneActivity1"), nullptr, nullptr);
  Studio studio;
  plugin.start(QStringLiteral("KolvaneActivity1"), &studio, nullptr);
  EXPECT_EQ(studio.links, QStringList({QStringLiteral("page://getstarted:")}));
  FakeProjectPlugin projects;
  studio.projects = &projects;
  // No project: Yes creates one, No shows the start page; neither starts the wizard.
  plugin.start(QStringLiteral("KolvaneActivity2"), &studio, nullptr);
  EXPECT_EQ(projects.created, 1);
  boxes.answer = QMessageBox::No;
  plugin.start(QStringLiteral("KolvaneActivity2"), &studio, nullptr);
  EXPECT_EQ(projects.created, 1);
  EXPECT_EQ(studio.links.size(), 2);
  const QString question = QStringLiteral("You must create or open a project first.\nDo you want to create it?");
  EXPECT_EQ(boxes.texts,
            QStringList({QStringLiteral("Activity not connected to Studio."),
                         QStringLiteral("No Project Interface found.\nPlease first create or open a project from the "
                                        "start page."),
                         question, question}));
  EXPECT_TRUE(runner.shown.isEmpty());
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir home;
  qputenv("HOME", home.path().toLocal8Bit());
  testing::InitGoogleTest(&argc, argv);
  QDStudio studio(argc, argv);
  studio.setSettingsFileName(home.filePath(QStringLiteral("ravizarized2.ini")));
  studio.setLibraryPaths({QDInstall::pluginsDir()});
  return RUN_ALL_TESTS();
}
