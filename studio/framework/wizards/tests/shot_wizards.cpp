// shot_wizards OUT-DIR: shows every wizard of the framework on a copy of the
// heating samples with the host port, and saves each page that matters as
// OUT-DIR/<wizard>_<page>.png (and the advanced options dialog).
#include "wizards_fixture.h"

#include "project/nodes/qdstnodesystemtesting.h"
#include "tagview/qdstcomponentselectionpage.h"
#include "toolkit/qdpathbox.h"
#include "windows/qdsttagselector.h"
#include "wizards/qdstgravenelwizard.h"
#include "wizards/qdstobservationwizard.h"
#include "wizards/qdstprojectwizard.h"
#include "wizards/qdststartsettingspage.h"
#include "wizards/qdstunittestingitemwizard.h"
#include "wizards/qdstunittestingwizard.h"
#include "wizards/qdwizardpages.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

#include <cstdio>

namespace {

QString g_out;
int g_failures = 0;

void save(QWidget* window, const QString& name) {
  window->show();
  QApplication::processEvents();
  QTest::qWait(100);
  const QString file = g_out + u'/' + name + QStringLiteral(".png");
  if (!window->grab().save(file)) {
    std::fprintf(stderr, "shot_wizards: cannot write %s\n", qPrintable(file));
    ++g_failures;
  }
}

bool waitFor(const std::function<bool()>& condition) { return QTest::qWaitFor(condition, 120000); }

void checkFirstUnit(QDStComponentSelectionPage* page) {
  QTreeWidget* units = page->unitSelectionView();
  if (units->topLevelItemCount() == 0) return;
  static_cast<QDStCheckTestedTagItem*>(units->topLevelItem(0))->setOn(true);
  emit page->selectionChanged();
}

void newProject() {
  hostPackage();  // the studio and its installed ports
  QTemporaryDir dir;
  QDStProjectWizard wizard;
  wizard.locationPage()->setName(QStringLiteral("plant"));
  wizard.locationPage()->setLocation(dir.path());
  save(&wizard, QStringLiteral("new_project_wizard_location"));
  wizard.next();
  for (int i = 0; i < wizard.portList()->topLevelItemCount(); ++i)
    if (wizard.portItem(i)->text(0) == QLatin1String("linux-gcc")) wizard.portItem(i)->setOn(true);
  save(&wizard, QStringLiteral("new_project_wizard_ports"));
}

void runtimeAnalysis() {
  HostProject host;
  host.project->addFiles(host.sources);
  QDStObservationWizard wizard(host.project.get());
  save(&wizard, QStringLiteral("runtime_analysis_wizard_files"));
  wizard.next();
  if (!waitFor([&] { return wizard.currentPage() == wizard.page2(); })) return;
  save(&wizard, QStringLiteral("runtime_analysis_wizard_selection"));
  wizard.next();
  wizard.page3()->lineEdit()->setText(QStringLiteral("heating_app"));
  save(&wizard, QStringLiteral("runtime_analysis_wizard_name"));
  wizard.next();
  save(&wizard, QStringLiteral("runtime_analysis_wizard_summary"));
}

void componentTesting() {
  HostProject host;
  host.project->addFiles(host.sources);
  QDStData::preferences()->setAutoTag(true);
  QDStUnitTestingWizard wizard(host.project.get());
  wizard.metricsCheck()->setChecked(true);
  save(&wizard, QStringLiteral("component_testing_wizard_files"));
  wizard.next();
  if (!waitFor([&] { return wizard.currentPage() == wizard.page2(); })) return;
  checkFirstUnit(wizard.page2());
  save(&wizard, QStringLiteral("component_testing_wizard_selection"));
  wizard.next();
  save(&wizard, QStringLiteral("component_testing_wizard_settings"));
  wizard.next();
  save(&wizard, QStringLiteral("component_testing_wizard_summary"));
  wizard.next();
  save(&wizard, QStringLiteral("component_testing_wizard_result"));
  QDStData::preferences()->setAutoTag(false);
}

void itemWizard() {
  HostProject host;
  QList<QDStFile*> files = host.project->addFiles(host.sources);
  QDStFile* source = nullptr;
  for (QDStFile* f : files)
    if (f->absolutePath().endsWith(QLatin1String("heating.c"))) source = f;
  if (!source) return;
  QEventLoop loop;
  QObject::connect(source, &QDStFile::taggingTerminated, &loop, &QEventLoop::quit);
  source->parse(true);
  if (source->isTagging()) loop.exec();
  QDStATag* tag = source->functions(false).value(0);
  if (!tag) return;
  QDStUnitTestingItemWizard wizard(tag);
  save(&wizard, QStringLiteral("component_testing_item_wizard_settings"));
  wizard.next();
  save(&wizard, QStringLiteral("component_testing_item_wizard_summary"));
  wizard.next();
  save(&wizard, QStringLiteral("component_testing_item_wizard_result"));

  QDStAdvancedDialog advanced(0x10000400u);
  advanced.setNode(wizard.startComponent());
  save(&advanced, QStringLiteral("advanced_options_dialog"));
}

void systemTesting() {
  HostProject host(QStringLiteral("heating-systest"));
  const QString script = host.path(QStringLiteral("heating.pts"));
  QFile::copy(QStringLiteral(DV_SAMPLES) + QStringLiteral("/heating-systest/heating.pts"), script);
  DialogAnswers dialogs;
  dialogs.decide = [&](QDialog* d) {
    if (auto* ask = qobject_cast<QInputDialog*>(d)) {
      ask->setTextValue(QStringLiteral("Sys"));
      return int(QDialog::Accepted);
    }
    auto* wizard = qobject_cast<QDStGravenelWizard*>(d);
    if (!wizard) return int(QDialog::Rejected);
    wizard->scriptPathItem()->setPath(script);
    wizard->interfaceBox()->additem({host.path(QStringLiteral("boiler.h"))});
    emit wizard->interfaceBox()->itemChanged(true);
    save(wizard, QStringLiteral("system_testing_wizard_script"));
    wizard->next();
    save(wizard, QStringLiteral("system_testing_wizard_includes"));
    wizard->next();
    if (!waitFor([&] { return wizard->virtualTesterFrame() != nullptr; })) return int(QDialog::Rejected);
    wizard->virtualTesterFrame()->addVT(QStringLiteral("thermostat_tester"));
    save(wizard, QStringLiteral("system_testing_wizard_testers"));
    wizard->next();
    save(wizard, QStringLiteral("system_testing_wizard_deployment"));
    wizard->next();
    save(wizard, QStringLiteral("system_testing_wizard_summary"));
    return int(QDialog::Accepted);
  };
  QDStGravenelWizard::start(host.project.get());

  // A new script from a message type: the type and API step and the generation.
  {
    QFile header(host.path(QStringLiteral("message.h")));
    header.open(QIODevice::WriteOnly);
    header.write("/* What the thermostat sends to the boiler. */\n"
                 "typedef struct {\n  int room;\n  int power;\n} heat_request;\n");
  }
  dialogs.decide = [&](QDialog* d) {
    if (auto* ask = qobject_cast<QInputDialog*>(d)) {
      ask->setTextValue(QStringLiteral("Plant"));
      return int(QDialog::Accepted);
    }
    auto* wizard = qobject_cast<QDStGravenelWizard*>(d);
    if (!wizard) return int(QDialog::Rejected);
    wizard->createNewCheckBox()->setChecked(true);
    wizard->scriptPathItem()->setPath(host.path(QStringLiteral("plant")));
    wizard->interfaceBox()->additem({host.path(QStringLiteral("message.h"))});
    emit wizard->interfaceBox()->itemChanged(true);
    wizard->next();
    wizard->next();
    if (!waitFor([&] { return wizard->typeCombo()->count() > 0; })) return int(QDialog::Rejected);
    save(wizard, QStringLiteral("system_testing_wizard_message"));
    wizard->next();
    waitFor([&] {
      return wizard->generationResultPage()->resultLabel() != QLatin1String("Please wait during execution...");
    });
    save(wizard, QStringLiteral("system_testing_wizard_generation"));
    return int(QDialog::Rejected);
  };
  QDStGravenelWizard::start(host.project.get());
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  g_out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
  // Message boxes answer themselves with their first button.
  BoxAnswers boxes;
  newProject();
  runtimeAnalysis();
  componentTesting();
  itemWizard();
  systemTesting();
  return g_failures ? 1 : 0;
}
