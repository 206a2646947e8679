// The wizards on a copy of a sample, with the host port: what each one adds
// to the project, what it refuses, and what Back and Cancel leave behind.
#include "wizards_fixture.h"

#include "project/nodes/qdstnodeapplication.h"
#include "project/nodes/qdstnodesource.h"
#include "project/nodes/qdstnodesystemtesting.h"
#include "project/nodes/qdstnodeunittesting.h"
#include "projectfiles/qdstrootfolder.h"
#include "toolkit/qdpathbox.h"
#include "windows/qdsttagselector.h"
#include "wizards/qdstgravenelwizard.h"
#include "wizards/qdstobservationwizard.h"
#include "wizards/qdstprojectwizard.h"
#include "wizards/qdwizardpages.h"

#include <QGroupBox>
#include <QCheckBox>
#include <QComboBox>
#include <QInputDialog>
#include <QToolButton>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Waits until the condition holds (the port's scripts run on the event loop).
bool waitFor(const std::function<bool()>& condition, int ms = 60000) { return QTest::qWaitFor(condition, ms); }

QDStFile* fileNamed(QDStProject* project, const QString& name) {
  for (QDStFile* f : project->files())
    if (QFileInfo(f->absolutePath()).fileName() == name) return f;
  return nullptr;
}

}  // namespace

TEST(NewProjectWizard, CreatesAProjectConfiguredForTheHostPort) {
  ASSERT_NE(hostPackage(), nullptr);
  BoxAnswers boxes;
  windowStudio().links.clear();
  QTemporaryDir dir;
  QDStProjectWizard wizard;
  wizard.show();
  QDStProjectLocationWizard* location = wizard.locationPage();
  EXPECT_EQ(location->name(), QStringLiteral("<Enter a project name>"));
  EXPECT_EQ(location->locationLabel()->text(),
            QDir::toNativeSeparators(QDir::homePath()) + QStringLiteral("/<Enter a project name>"));
  location->nameEdit()->clear();
  EXPECT_FALSE(wizard.nextButton()->isEnabled());
  location->setName(QStringLiteral("plant"));
  location->setLocation(dir.path());
  EXPECT_TRUE(wizard.nextButton()->isEnabled());
  location->setLocation(QString());
  EXPECT_FALSE(wizard.nextButton()->isEnabled());
  location->setLocation(dir.path());

  // A file where the project folder should go keeps page 1.
  QFile(dir.path() + QStringLiteral("/plant")).open(QIODevice::WriteOnly);
  wizard.next();
  EXPECT_EQ(wizard.currentPage(), wizard.page1());
  EXPECT_TRUE(boxes.lastText().endsWith(QLatin1String("Unable to create this folder.\nPlease enter another location for your project.")));
  QFile::remove(dir.path() + QStringLiteral("/plant"));
  wizard.next();
  ASSERT_EQ(wizard.currentPage(), wizard.page2());
  EXPECT_FALSE(wizard.finishButton()->isEnabled());

  int host = -1;
  for (int i = 0; i < wizard.portList()->topLevelItemCount(); ++i)
    if (wizard.portItem(i)->text(0) == QLatin1String("linux-gcc")) host = i;
  ASSERT_GE(host, 0);
  wizard.portItem(host)->setOn(true);
  EXPECT_TRUE(wizard.portItem(host)->isActive());
  EXPECT_TRUE(wizard.finishButton()->isEnabled());
  wizard.portItem(host)->setOn(false);
  EXPECT_FALSE(wizard.portItem(host)->isActive());
  EXPECT_FALSE(wizard.finishButton()->isEnabled());
  wizard.portList()->setCurrentItem(wizard.portItem(host));
  wizard.activateButton()->click();
  EXPECT_TRUE(wizard.portItem(host)->isOn());
  EXPECT_TRUE(wizard.portItem(host)->isActive());

  wizard.finishButton()->click();
  std::unique_ptr<QDStProject> project(wizard.createdProject());
  ASSERT_NE(project, nullptr);
  EXPECT_EQ(wizard.result(), QDialog::Accepted);
  EXPECT_EQ(QDir::cleanPath(project->directory()), QDir::cleanPath(dir.path() + QStringLiteral("/plant")));
  EXPECT_EQ(project->filename(), QStringLiteral("plant.kvp"));
  EXPECT_EQ(project->currentConfigurationName(), QStringLiteral("linux-gcc"));
  QDStConfiguration* c = project->initialConfiguration(QStringLiteral("linux-gcc"));
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->property(QStringLiteral("executionFlag")).toInt(), 24127);
  EXPECT_EQ(c->languageType(), 1u);
  EXPECT_TRUE(windowStudio().links.contains(QStringLiteral("page://activities:")));
  EXPECT_TRUE(project->saveProject());
  EXPECT_TRUE(QFileInfo::exists(dir.path() + QStringLiteral("/plant/plant.kvp")));
}

TEST(NewProjectWizard, AnExistingProjectIsReplacedOnlyWhenTheUserSaysYes) {
  BoxAnswers boxes;
  QTemporaryDir dir;
  QDir(dir.path()).mkpath(QStringLiteral("old"));
  QFile(dir.path() + QStringLiteral("/old/old.kvp")).open(QIODevice::WriteOnly);
  QDStProjectWizard wizard;
  wizard.locationPage()->setName(QStringLiteral("old"));
  wizard.locationPage()->setLocation(dir.path());
  boxes.queue = {QMessageBox::No};
  wizard.next();
  EXPECT_EQ(wizard.currentPage(), wizard.page1());
  EXPECT_TRUE(boxes.lastText().endsWith(QLatin1String("\nalready exists.\n Replace existing project?")));
  boxes.queue = {QMessageBox::Yes};
  wizard.next();
  EXPECT_EQ(wizard.currentPage(), wizard.page2());
}

TEST(ObservationWizard, MakesAnApplicationNodeFromTheAnalysedFiles) {
  HostProject host;
  BoxAnswers boxes;
  QDStProject* project = host.project.get();
  project->addFiles(host.sources);
  const bool autoTag = QDStData::preferences()->autoTag();
  QPointer<QDStNodeApplication> node;
  {
    QDStObservationWizard wizard(project);
    node = wizard.applicationNode();
    ASSERT_NE(node, nullptr);
    wizard.show();
    EXPECT_EQ(wizard.language(), 1);
    EXPECT_EQ(wizard.pathBox()->getList(), host.sources);
    EXPECT_TRUE(wizard.nextButton()->isEnabled());
    wizard.next();
    ASSERT_TRUE(waitFor([&] { return wizard.currentPage() == wizard.page2(); }));
    EXPECT_EQ(QDStData::preferences()->autoTag(), autoTag);
    // One source node per source file, none for the headers.
    EXPECT_EQ(node->childrenOfClass("QDStNodeSource", false).size(), 1);
    QStringList units;
    wizard.tagSelector()->getItems(units, true);
    ASSERT_FALSE(units.isEmpty());
    const QString excluded = units.first();
    wizard.tagSelector()->setOnItems(QStringList{excluded}, false);
    wizard.next();
    EXPECT_EQ(node->currentConfiguration()->property(QStringLiteral("tsf_selective_class")).toStringList(),
              QStringList{excluded});
    ASSERT_EQ(wizard.currentPage(), wizard.page3());
    EXPECT_FALSE(wizard.nextButton()->isEnabled());
    // A name another node bears is refused.
    auto* other = new QDStNodeGroup(QStringLiteral("taken"), project, project->last());
    wizard.page3()->lineEdit()->setText(QStringLiteral("taken"));
    wizard.next();
    EXPECT_EQ(wizard.currentPage(), wizard.page3());
    EXPECT_TRUE(boxes.lastText().contains(QLatin1String("A node already exists with this name")));
    delete other;
    wizard.page3()->lineEdit()->setText(QStringLiteral("heating_app"));
    wizard.next();
    ASSERT_EQ(wizard.currentPage(), wizard.page4());
    EXPECT_TRUE(wizard.page4()->summary()->toPlainText().contains(QLatin1String("heating.c")));
    EXPECT_TRUE(wizard.page4()->summary()->toPlainText().contains(excluded));
    wizard.finishButton()->click();
  }
  ASSERT_FALSE(node.isNull());
  EXPECT_EQ(project->child(), node.data());
  EXPECT_EQ(node->name(), QStringLiteral("heating_app"));
  EXPECT_EQ(QDStData::preferences()->autoTag(), autoTag);
}

TEST(ObservationWizard, CancelRemovesTheApplicationNode) {
  HostProject host;
  QPointer<QDStNodeApplication> node;
  {
    QDStObservationWizard wizard(host.project.get());
    node = wizard.applicationNode();
    EXPECT_EQ(host.project->child(), node.data());
    wizard.cancelButton()->click();
  }
  EXPECT_TRUE(node.isNull());
  EXPECT_EQ(host.project->childrenOfClass("QDStNodeApplication", true).size(), 0);
}

TEST(SystemTestingWizard, MakesItsNodeWithTheHostScriptsFromAnExistingScript) {
  HostProject host(QStringLiteral("heating-systest"));
  BoxAnswers boxes;
  const QString script = host.path(QStringLiteral("heating.pts"));
  QFile::copy(QStringLiteral(DV_SAMPLES) + QStringLiteral("/heating-systest/heating.pts"), script);
  new QDStNodeGroup(QStringLiteral("Sys"), host.project.get(), nullptr);
  new QDStNodeGroup(QStringLiteral("Sys2"), host.project.get(), nullptr);
  DialogAnswers dialogs;
  QStringList steps;
  dialogs.decide = [&](QDialog* d) {
    if (auto* ask = qobject_cast<QInputDialog*>(d)) {
      ask->setTextValue(QStringLiteral("Sys"));
      return int(QDialog::Accepted);
    }
    auto* wizard = qobject_cast<QDStGravenelWizard*>(d);
    if (!wizard) return int(QDialog::Rejected);
    wizard->show();
    steps.append(QString::number(wizard->step()));
    wizard->scriptPathItem()->setPath(script);
    EXPECT_TRUE(wizard->interfaceGroup()->isEnabled());
    wizard->interfaceBox()->additem({host.path(QStringLiteral("boiler.h"))});
    emit wizard->interfaceBox()->itemChanged(true);
    if (!wizard->nextButton()->isEnabled()) return int(QDialog::Rejected);
    wizard->next();
    steps.append(QString::number(wizard->step()));
    EXPECT_EQ(wizard->includeBox()->getList(), QStringList{QDir::cleanPath(host.dir.path())});
    wizard->next();
    steps.append(QString::number(wizard->step()));
    if (!waitFor([&] { return wizard->virtualTesterFrame() != nullptr; })) return int(QDialog::Rejected);
    EXPECT_TRUE(wizard->virtualTesterFrame()->addVT(QStringLiteral("thermostat_tester")));
    wizard->next();
    steps.append(QString::number(wizard->step()));
    wizard->next();
    steps.append(QString::number(wizard->step()));
    EXPECT_TRUE(wizard->summaryView()->toPlainText().contains(QLatin1String("heating.pts")));
    return wizard->step() == 7 ? int(QDialog::Accepted) : int(QDialog::Rejected);
  };
  QDStNodeSystemTesting* node = QDStGravenelWizard::start(host.project.get());
  EXPECT_EQ(steps, (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("5"), QStringLiteral("6"),
                                QStringLiteral("7")}));
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->name(), QStringLiteral("Sys3"));
  auto* scriptNode = qobject_cast<QDStNodeSystemTestingScript*>(node->child());
  ASSERT_NE(scriptNode, nullptr);
  EXPECT_NE(scriptNode->getTaggedData(), nullptr);
  EXPECT_EQ(scriptNode->currentConfiguration()->property(QStringLiteral("st_interface_files")).toStringList(),
            QStringList{host.path(QStringLiteral("boiler.h"))});
  EXPECT_EQ(scriptNode->virtualTesterNames(), QStringList{QStringLiteral("thermostat_tester")});
  EXPECT_EQ(node->getVTList().size(), 1);
}

TEST(SystemTestingWizard, GeneratesANewScriptFromAMessageTypeWithTheHostScripts) {
  HostProject host(QStringLiteral("heating-systest"));
  BoxAnswers boxes;
  {
    QFile header(host.path(QStringLiteral("message.h")));
    ASSERT_TRUE(header.open(QIODevice::WriteOnly));
    header.write("/* What the thermostat sends to the boiler. */\n"
                 "typedef struct {\n  int room;\n  int power;\n} heat_request;\n");
  }
  DialogAnswers dialogs;
  QStringList steps;
  QString resultText, description;
  dialogs.decide = [&](QDialog* d) {
    if (auto* ask = qobject_cast<QInputDialog*>(d)) {
      ask->setTextValue(QStringLiteral("Plant"));
      return int(QDialog::Accepted);
    }
    auto* wizard = qobject_cast<QDStGravenelWizard*>(d);
    if (!wizard) return int(QDialog::Rejected);
    wizard->show();
    wizard->createNewCheckBox()->setChecked(true);
    wizard->scriptPathItem()->setPath(host.path(QStringLiteral("plant")));
    wizard->interfaceBox()->additem({host.path(QStringLiteral("message.h"))});
    emit wizard->interfaceBox()->itemChanged(true);
    wizard->next();
    EXPECT_EQ(wizard->scriptPathItem()->path(), host.path(QStringLiteral("plant.pts")));
    wizard->next();
    steps.append(QString::number(wizard->step()));
    if (!waitFor([&] { return wizard->typeCombo()->count() > 0; }, 20000)) {
      for (auto* t : wizard->findChildren<QTextEdit*>()) resultText += t->toPlainText();
      for (const auto& b : boxes.asked) resultText += b.text;
      return int(QDialog::Rejected);
    }
    description = wizard->typeDescription()->text();
    EXPECT_EQ(wizard->apiBaseName()->text(), QStringLiteral("plant_api"));
    wizard->next();
    steps.append(QString::number(wizard->step()));
    if (!waitFor([&] {
          return wizard->generationResultPage()->resultLabel() != QLatin1String("Please wait during execution...");
        }))
      return int(QDialog::Rejected);
    resultText = wizard->generationResultPage()->output()->toPlainText();
    if (!wizard->generationPassed()) return int(QDialog::Rejected);
    wizard->next();
    steps.append(QString::number(wizard->step()));
    if (!waitFor([&] { return wizard->virtualTesterFrame() != nullptr; })) return int(QDialog::Rejected);
    wizard->next();
    steps.append(QString::number(wizard->step()));
    wizard->next();
    steps.append(QString::number(wizard->step()));
    return wizard->step() == 7 ? int(QDialog::Accepted) : int(QDialog::Rejected);
  };
  QDStNodeSystemTesting* node = QDStGravenelWizard::start(host.project.get());
  EXPECT_EQ(steps, (QStringList{QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"),
                                QStringLiteral("7")}))
      << qPrintable(resultText);
  ASSERT_NE(node, nullptr) << qPrintable(resultText);
  EXPECT_NE(description, QStringLiteral("Type Description...\n"));
  EXPECT_TRUE(QFileInfo(host.path(QStringLiteral("plant.pts"))).size() > 0);
  auto* script = qobject_cast<QDStNodeSystemTestingScript*>(node->child());
  ASSERT_NE(script, nullptr);
  // The new script's tester, named after it, is deployed once.
  EXPECT_EQ(script->virtualTesterNames(), QStringList{QStringLiteral("plant")});
  EXPECT_EQ(node->getVTList().size(), 1);
}

TEST(SystemTestingWizard, CancelDeletesTheNode) {
  HostProject host(QStringLiteral("heating-systest"));
  DialogAnswers dialogs;
  dialogs.decide = [](QDialog* d) {
    if (auto* ask = qobject_cast<QInputDialog*>(d)) {
      ask->setTextValue(QStringLiteral("Sys"));
      return int(QDialog::Accepted);
    }
    return int(QDialog::Rejected);
  };
  EXPECT_EQ(QDStGravenelWizard::start(host.project.get()), nullptr);
  EXPECT_TRUE(host.project->childrenOfClass("QDStNodeSystemTesting", true).isEmpty());
}

TEST(SystemTestingWizard, LongTypeDescriptionsKeepTheirEnds) {
  QStringList twelve;
  for (int i = 1; i <= 12; ++i) twelve.append(QString::number(i));
  EXPECT_EQ(QDStGravenelWizard::format(twelve), QStringLiteral("1\n2\n3\n4\n...\n8\n9\n10\n11\n12\n"));
  EXPECT_EQ(QDStGravenelWizard::format({QStringLiteral("a"), QStringLiteral("b")}), QStringLiteral("a\nb\n"));
}
