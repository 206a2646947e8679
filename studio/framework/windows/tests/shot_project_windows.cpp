// Screenshot programs of the project windows: the program's name says
// which (shot_project_explorer, shot_settings_dialog, shot_build_options,
// shot_rule_configuration, shot_map_selector, shot_deployment,
// shot_tag_selector, shot_virtual_testers, shot_rendezvous, shot_test_results);
// the image is saved as OUT-DIR/<window>.png. The studio is the
// installation that KOLVANEDIR names.
#include "windows_fixture.h"

#include "windows/qdstbuildtoolbar.h"
#include "windows/qdstmapselector.h"
#include "windows/qdstmisraconf.h"
#include "windows/qdstprojectview.h"
#include "windows/qdstsettingsdialog.h"
#include "windows/qdsttagselector.h"
#include "windows/qdsttestmanager.h"
#include "windows/qdstvtconfiguration.h"
#include "windows/qdstvtdeployment.h"
#include "project/nodes/qdstnodesystemtestingscript.h"
#include "project/nodes/qdstnodevirtualtester.h"
#include "toolkit/qdres.h"
#include "project/nodes/qdstnodesystemtesting.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <memory>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QString window = QFileInfo(QString::fromLocal8Bit(argv[0])).fileName().mid(5);
  const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
  // Nothing waits for a click.
  QDStProject::setModeBatch(true);
  SampleProject sample;
  sample.project->addFile(QStringLiteral("src/heating.c"));
  new QDStNodeGroup(QStringLiteral("Integration"), sample.project.get(), sample.suite);
  QWidget* widget = nullptr;
  std::unique_ptr<QDStProjectView> view;
  std::unique_ptr<TaggedProject> tagged;
  std::unique_ptr<QWidget> shown;
  if (window == QLatin1String("project_explorer")) {
    view = std::make_unique<QDStProjectView>();
    view->setProject(sample.project.get());
    QTreeWidgetItem* suite = view->testManager()->topLevelItem(0)->child(0);
    view->testManager()->setCurrentItem(suite->child(1));
    windowStudio().main.setCentralWidget(view.release());
    windowStudio().main.resize(640, 420);
    widget = &windowStudio().main;
  } else if (window == QLatin1String("settings_dialog")) {
    sample.app->configuration(QStringLiteral("Debug"))->setProperty(QStringLiteral("cflags"), QStringLiteral("-O0 -g"));
    auto* dialog = new QDStSettingsDialog(nullptr, "settings");
    dialog->setNode(sample.app);
    shown.reset(dialog);
    widget = dialog;
  } else if (window == QLatin1String("rule_configuration")) {
    const QString file = sample.dir.path() + QStringLiteral("/confrule.xml");
    QFile rules(file);
    if (rules.open(QIODevice::WriteOnly))
      rules.write("<rules label=\"Coding rules\"><group label=\"Declarations\">"
                  "<rule label=\"Implicit int\" severity=\"2\" errMsg=\"Every declaration names its type.\"/>"
                  "<rule label=\"Identifier length\" severity=\"1\" param=\"31\"/></group>"
                  "<group label=\"Expressions\"><rule label=\"Side effects in conditions\" severity=\"0\"/>"
                  "</group></rules>\n");
    rules.close();
    auto* editor = new QDStMisraConfEditor(nullptr, "rules");
    editor->setFile(file);
    QTreeWidgetItem* group = editor->tree()->topLevelItem(0)->child(0);
    editor->tree()->setCurrentItem(group->child(1));
    editor->resize(620, 360);
    shown.reset(editor);
    widget = editor;
  } else if (window == QLatin1String("deployment")) {
    auto* node = new QDStNodeSystemTesting(QStringLiteral("Station"), sample.project.get(), nullptr);
    node->setMachineList({QStringLiteral("127.0.0.1"), QStringLiteral("bench2")});
    auto* dialog = new QDStVirtualTesterDeploymentDialog(nullptr, "deployment");
    dialog->initialize(node, nullptr, {});
    dialog->frame()->newLine();
    dialog->frame()->newLine();
    dialog->frame()->table()->choose(1, QDStVirtualTesterDeploymentTable::Host, QStringLiteral("bench2"));
    dialog->resize(820, 300);
    shown.reset(dialog);
    widget = dialog;
  } else if (window == QLatin1String("test_results")) {
    static FakeViewer tracer(QStringLiteral("Tracer"), {QStringLiteral("*.tdf;*.tsf")});
    static FakeViewer reporter(QStringLiteral("Reporter"), {QStringLiteral("*.rod")});
    windowStudio().viewerFeatures = {QStringLiteral("Tracer"), QStringLiteral("Reporter")};
    windowStudio().viewerComponents = {{QStringLiteral("Tracer"), &tracer}, {QStringLiteral("Reporter"), &reporter}};
    auto* testing = new QDStNodeSystemTesting(QStringLiteral("Station"), sample.project.get(), nullptr);
    const QString dir = sample.dir.path();
    testing->addOutFileName(QStringLiteral("TDF"), {dir + QStringLiteral("/station.tdf"), dir + QStringLiteral("/station.tsf")});
    testing->addOutFileName(QStringLiteral("ROD"), dir + QStringLiteral("/station.rod"));
    auto* manager = new QDStTestManager;
    manager->setProject(sample.project.get());
    QTreeWidgetItem* root = manager->topLevelItem(0);
    for (int i = 0; i < root->childCount(); ++i)
      if (root->child(i)->text(0) == QLatin1String("Station")) {
        QTreeWidgetItem* node = root->child(i);
        manager->openEntry(node, true);
        manager->openEntry(node->child(0), true);
        for (int v = 0; v < node->child(0)->childCount(); ++v) manager->openEntry(node->child(0)->child(v), true);
      }
    manager->resize(360, 300);
    shown.reset(manager);
    widget = manager;
  } else if (window == QLatin1String("rendezvous")) {
    auto* node = new QDStNodeSystemTesting(QStringLiteral("Station"), sample.project.get(), nullptr);
    QDStRDVMember start(QStringLiteral("START"), 2), sync(QStringLiteral("SYNC_1"), 3), stop(QStringLiteral("STOP"), 2);
    node->setRdvList({&start, &sync, &stop});
    node->setRDVAuto(false);
    auto* dialog = new QDStVirtualTesterDeploymentDialog(nullptr, "deployment");
    dialog->initialize(node, nullptr, {});
    dialog->frame()->table()->fillRdv();
    QDialog* rdv = dialog->frame()->table()->rdvDialog();
    rdv->resize(320, 260);
    shown.reset(dialog);
    widget = rdv;
  } else if (window == QLatin1String("tag_selector")) {
    tagged = std::make_unique<TaggedProject>();
    bool cancelled = false;
    auto* selector = new QDStTagSelector(QDPropertyTagSelectorWidget::candidates(tagged->app, &cancelled), true);
    selector->setOnItems(QList<QDStTestedTag*>{tagged->m}, false);
    selector->listView()->expandAll();
    selector->listView()->setCurrentItem(selector->listView()->topLevelItem(0));
    selector->resize(480, 300);
    shown.reset(selector);
    widget = selector;
  } else if (window == QLatin1String("virtual_testers")) {
    QFile(sample.dir.path() + QStringLiteral("/bench.pts")).open(QIODevice::WriteOnly);
    auto* testing = new QDStNodeSystemTesting(QStringLiteral("Station"), sample.project.get(), nullptr);
    auto* script = new QDStNodeSystemTestingScript(
        sample.project->addFile(sample.dir.path() + QStringLiteral("/bench.pts")), testing, nullptr);
    for (const char* name : {"controller", "sensor"}) script->appendVT(QString::fromLatin1(name));
    script->getVT(QStringLiteral("sensor"))->setInstance(QStringLiteral("SENSOR"));
    script->getVT(QStringLiteral("sensor"))->setSelectedCases({QStringLiteral("Startup.Cold")});
    static std::unique_ptr<QDRes> spg(QDRes::readText(
        QByteArray("SPG_FILE = { INSTANCE_LIST = (\"CONTROLLER\", \"SENSOR\"); SCENARIO_TREE = (\"Startup\", "
                   "(\"Cold\", \"Warm\"), \"Shutdown\"); FAMILY_LIST = (\"nominal\", \"robustness\"); };\n"),
        QStringLiteral("bench.spg")));
    static const QStringList names = script->virtualTesterNames();
    auto* dialog = new QDStSystemTestingVirtualTesterDialog(nullptr, "virtual testers");
    dialog->initialize(script, spg.get(), &names);
    dialog->frame()->tabs()->setCurrentIndex(1);
    dialog->frame()->tabs()->scenarioTab()->listView()->expandAll();
    dialog->resize(640, 360);
    shown.reset(dialog);
    widget = dialog;
  } else if (window == QLatin1String("map_selector")) {
    auto* selector = new QDStMapSelector(QStringLiteral("Variable"), QStringLiteral("Value"),
                                         {{QStringLiteral("BOARD"), QStringLiteral("stm32")},
                                          {QStringLiteral("SPEED"), QStringLiteral("115200")}});
    selector->resize(360, 220);
    shown.reset(selector);
    widget = selector;
  } else {
    auto* toolbar = new QDStMWBuildToolBar;
    toolbar->setNode(sample.app);
    toolbar->setExtExecFlag(0x23f);
    auto* panel = new QDStBuildOptionWidget(sample.app->currentConfiguration());
    panel->setValue(0x23f);
    panel->resize(260, 340);
    shown.reset(panel);
    delete toolbar;
    widget = panel;
  }
  widget->show();
  QTimer::singleShot(300, [&] {
    widget->grab().save(out + u'/' + window + QStringLiteral(".png"));
    app.quit();
  });
  const int status = app.exec();
  windowStudio().main.setCentralWidget(nullptr);
  return status;
}
