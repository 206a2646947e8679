// The component-testing item wizard.
#include "wizards/qdstunittestingitemwizard.h"

#include "project/nodes/qdstnodeunittesting.h"
#include "project/qdstconfiguration.h"
#include "project/qdstproject.h"
#include "projectfiles/qdstatag.h"
#include "projectfiles/qdstfile.h"
#include "toolkit/qdmessagebox.h"
#include "toolkit/qdpixmap.h"
#include "windows/qdstsettingsdialog.h"
#include "wizards/qdststartsettingspage.h"
#include "wizards/qdwizardpages.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTextEdit>

namespace {

QString labels(const char* text) { return QCoreApplication::translate("Wizards Labels", text); }
QString html(const char* text, const char* comment = nullptr) {
  return QCoreApplication::translate("html", text, comment);
}

bool interactive() { return !QDStProject::modeBatch(); }

// A tag's test action opens this wizard once the widget library is loaded.
const bool g_installed = [] {
  QDStATag::setTestWizard(&QDStUnitTestingItemWizard::run);
  return true;
}();

}  // namespace

QString QDStUnitTestingItemWizard::fileList(const QStringList& files) {
  if (files.isEmpty()) return QCoreApplication::translate("QDStUnitTestingItemWizard", "No file selected.", "Wizard Message");
  QStringList names;
  for (const QString& f : files) names.append(QFileInfo(f).fileName());
  return names.join(html(", ", "This is the separator between each elements in the displayed list")) +
         html(".", "This character marks the end of the line.");
}

QString QDStUnitTestingItemWizard::summaryOf(QDStStartComponentTesting* c, int language, bool plural) {
  if (!c) return QString();
  const QString separator = html(", ", "This is the separator between each elements in the displayed list");
  QString component;
  QString testedFiles;
  if (language == 4) {
    component = c->testedFile.value();
    QDStATag* tag = c->testedTag();
    testedFiles = tag && tag->file() ? QFileInfo(tag->file()->absolutePath()).fileName() : QString();
  } else if (language == 1) {
    component = c->testedComponent.value();
    if (component.isEmpty() && plural) component = c->services.value().join(separator);
    testedFiles = QFileInfo(c->testedFile.value()).fileName();
  } else {
    QStringList entries = c->classes.value();
    for (QString method : c->methods.value()) {
      const qsizetype blank = method.lastIndexOf(u' ');
      if (blank >= 0) method.truncate(blank);
      entries.append(method);
    }
    component = entries.join(separator);
    testedFiles = fileList(c->testedFiles.value());
  }
  QString simulated = fileList(c->simulatedFiles.value());
  QString additional;
  if (language == 1 || language == 4) {
    simulated += html("</p><p><font face=Comic Sans MS color=#001681>Integrated files: </font>") +
                 fileList(c->integratedFiles.value());
    additional = fileList(c->additionalFiles.value());
  } else {
    additional = fileList(c->integratedFiles.value());
  }
  const QString t1 =
      plural ? html("<HTML><body><p><center><font face=Comic Sans MS color=#001681><b>Tested components: "
                    "</b></font>%1</center></p>",
                    "%1 is the name of the tested component")
                   .arg(component)
             : html("<HTML><body><p><center><font face=Comic Sans MS color=#001681><b>Tested component: "
                    "</b></font>%1</center></p>",
                    "%1 is the name of the tested component")
                   .arg(component);
  const QString t2 = plural ? html("<HTML><body><p><center><font face=Comic Sans MS color=#001681><b>Tested files: "
                                   "</b></font>%1</center></p>",
                                   "%1 is the name of the tested file")
                                  .arg(testedFiles)
                            : html("<HTML><body><p><center><font face=Comic Sans MS color=#001681><b>Tested file: "
                                   "</b></font>%1</center></p>",
                                   "%1 is the name of the tested file")
                                  .arg(testedFiles);
  const QString f = html("<p><font face=Comic Sans MS color=#001681>Tested files: </font>%1</p>",
                         "%1 is the name of the tested file")
                        .arg(testedFiles);
  const QString s = language == 2 ? QString()
                                   : html("<p><font face=Comic Sans MS color=#001681>Simulated files: </font>%1</p>",
                                          "%1 is the list of the simulated files")
                                         .arg(simulated);
  const QString a =
      language == 8 ? QString()
                    : html("<p><font face=Comic Sans MS color=#001681>Additional files: </font>%1</p></body></HTML>",
                           "%1 is the list of the additional files")
                          .arg(additional);
  const bool fileItem = c->testedTag() && QLatin1String(c->testedTag()->metaObject()->className()) == "QDStFile";
  return fileItem ? t2 + s + a : t1 + f + s + a;
}

QDStUnitTestingItemWizard::QDStUnitTestingItemWizard(QObject* item, QWidget* parent, const char* name)
    : QDWizard(parent, name, true), m_item(qobject_cast<QDStData*>(item)) {
  m_project = m_item ? qobject_cast<QDStProject*>(m_item->project()) : nullptr;
  QDStConfiguration* c = m_project ? m_project->currentConfiguration() : nullptr;
  m_language = c ? int(c->languageType()) : 0;
  setupEnvironment();
  QString base;
  if (auto* file = qobject_cast<QDStFile*>(m_item)) base = QFileInfo(file->absolutePath()).fileName().section(u'.', 0, 0);
  else if (m_item) base = m_item->name();
  m_nodeName = generateNodeName(base, m_project);
  resize(640, 480);
  setWindowTitle(labels("Component Testing Wizard"));

  m_settingsPage = new QDStStartSettingsPage(
      labels("Fill each fields to configure the test script generation settings for each component under test."),
      this, "settings page");
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  auto* settingsButton =
      QDWizardPage::makeSettingsButton(m_settingsPage);
  row->addWidget(settingsButton);
  m_settingsPage->pageLayout()->addLayout(row);
  connect(settingsButton, &QPushButton::clicked, this, &QDStUnitTestingItemWizard::projectSettings);
  addPage(m_settingsPage, labels(" Test Script Generation Settings - Step 1 / 3"));
  initNode();

  m_summaryPage = new QDSummaryPage(
      labels("Click the Next button to create the test script with the following characteristics."), false, this,
      "summary page");
  addPage(m_summaryPage, labels(" Summary - Step 2 / 3"));
  m_resultPage = new QDGenerationResultPage(
      labels("Once the test script has been successfully generated, click the Finish button to create the test node "
             "in the Project Browser.\nIf there are errors, ensure that settings on this page are correct."),
      this, "result page");
  addPage(m_resultPage, labels(" Test Generation Result - Step 3 / 3"));
  connect(m_settingsPage, &QDStStartSettingsPage::valid, this,
          [this](bool on) { setNextEnabled(m_settingsPage, on); });
  connect(m_resultPage->settingsButton(), &QPushButton::clicked, this, &QDStUnitTestingItemWizard::settings);
}

QDStUnitTestingItemWizard::~QDStUnitTestingItemWizard() {
  // The settings page edits the component: it lets go first.
  if (m_settingsPage) m_settingsPage->setNode(static_cast<QDStStartComponentTesting*>(nullptr));
  m_component.reset();
}

void QDStUnitTestingItemWizard::run(QDStData* item) {
  QDStUnitTestingItemWizard wizard(item, QDStData::mainWindow(), "UT Item Wizard");
  execDialog(&wizard);
}

void QDStUnitTestingItemWizard::setupEnvironment() {
  switch (m_language) {
  case 1:
    qWarning("QDStUnitTestingItemWizard::setupEnvironment language TDP = C");
    m_mask = 0x400;
    break;
  case 2:
    qWarning("QDStUnitTestingItemWizard::setupEnvironment language TDP = C++");
    m_mask = 0x800;
    break;
  case 4:
    qWarning("QDStUnitTestingItemWizard::setupEnvironment language TDP = ADA");
    m_mask = 0x400;
    break;
  case 8:
    qWarning("QDStUnitTestingItemWizard::setupEnvironment language TDP = JAVA");
    m_mask = 0x400000;
    break;
  default:
    qWarning("QDStUnitTestingItemWizard::setupEnvironment No known language found.");
    m_mask = 0xfffffff;
    break;
  }
}

void QDStUnitTestingItemWizard::deleteNode() {
  if (m_settingsPage) m_settingsPage->setNode(static_cast<QDStStartComponentTesting*>(nullptr));
  m_component.reset();
  if (m_node) {
    m_node->remove();
    delete m_node;
  }
}

void QDStUnitTestingItemWizard::initNode() {
  deleteNode();
  auto* tag = qobject_cast<QDStATag*>(m_item);
  if (!m_project || !tag) return;
  switch (m_language) {
  case 1:
  case 4:
    m_node = new QDStNodeUnitTesting(m_nodeName, m_project, nullptr);
    m_component = std::make_unique<QDStStartUnitTesting>(tag, m_node);
    break;
  case 8: {
    m_node = new QDStNodeJavaTesting(m_nodeName, m_project, nullptr);
    auto java = std::make_unique<QDStStartJavaTesting>(tag, m_node);
    QDStConfiguration* c = m_project->currentConfiguration();
    java->setj2meRestriction(c && c->property(QStringLiteral("j2meRestriction")).toBool());
    m_component = std::move(java);
    break;
  }
  default:
    m_node = new QDStNodeObjectTesting(m_nodeName, m_project, nullptr);
    m_component = std::make_unique<QDStStartObjectTesting>(tag, m_node);
    break;
  }
  if (m_language == 4) {
    QDStFile* file = tag->file();
    const QString suffix = QFileInfo(tag->absolutePath()).suffix();
    if (file && suffix.contains(QLatin1String("ads"))) m_component->additionalFiles.setValue(file->sourceFiles(), false);
    else if (file && suffix.contains(QLatin1String("adb")))
      m_component->additionalFiles.setValue(file->headerFiles(), false);
  }
  m_settingsPage->setNodeName(m_node->name());
  m_settingsPage->setMask(m_mask);
  m_settingsPage->setNode(m_component.get());
}

void QDStUnitTestingItemWizard::next() {
  if (currentPage() == m_settingsPage) nextPage1();
  else if (currentPage() == m_summaryPage) nextPage2();
}

void QDStUnitTestingItemWizard::nextPage1() {
  if (!m_node) return;
  auto* tag = qobject_cast<QDStATag*>(m_item);
  QDStFile* file = tag ? tag->file() : nullptr;
  QDStConfiguration* nodeConfiguration = m_node->currentConfiguration();
  if ((m_language == 1 || m_language == 4) && file && nodeConfiguration) {
    QStringList dirs = nodeConfiguration->property(QStringLiteral("ge_user_incdir")).toStringList();
    const QString absolute = QFileInfo(file->absolutePath()).absolutePath();
    const QString relative = m_project->determineRelativePathFile(absolute);
    bool known = false;
    for (const QString& d : dirs)
      if (QDStFile::isEqualKeys(d, absolute) || QDStFile::isEqualKeys(d, relative)) known = true;
    if (!known) {
      dirs.append(relative);
      nodeConfiguration->setProperty(QStringLiteral("ge_user_incdir"), dirs);
    }
  }
  m_settingsPage->commit();
  const QString name = m_settingsPage->getNodeName();
  const QString old = m_node->name();
  m_node->setName(QString());
  static const QString refused = QStringLiteral(" \\/+*?~|,:\"'`");
  if (m_language == 8 && std::any_of(name.begin(), name.end(), [](QChar ch) { return refused.contains(ch); })) {
    QDMessageBox::warning(this, interactive(), studioName(),
                          tr("The name of the created node cannot contain one of the following characters:\n\n\t%1",
                             "Message Box Warning Text, %1 is a caracters list")
                              .arg(QStringLiteral("[\\ /+*?~|, :\"'`]")));
    m_node->setName(old);
    return;
  }
  for (QDStData* node : m_project->childrenOfClass("QDStNode", true)) {
    if (node->name() != name) continue;
    QDMessageBox::warning(this, interactive(), studioName(),
                          tr("%1\n\nA node already exists with this name in your project \"%2\".\nPlease enter "
                             "another name.",
                             "Message Box Warning Text, %1 is the page name, %2 is the project name")
                              .arg(name, m_project->name()));
    m_node->setName(old);
    return;
  }
  m_node->setName(name);
  updateSummary();
  QDWizard::next();
}

QString QDStUnitTestingItemWizard::summaryText() const { return summaryOf(m_component.get(), m_language, false); }

void QDStUnitTestingItemWizard::updateSummary() {
  m_summaryPage->clear();
  m_summaryPage->setText(summaryText());
}

void QDStUnitTestingItemWizard::nextPage2() {
  if (m_language == 8) {
    const QString intdir = intdirName(m_node);
    const QString output = outputDirName(m_node);
    m_component->outputDir.setValue(output, false);
    if (!createDirectory(intdir, true)) {
      QDMessageBox::critical(this, interactive(), studioName(),
                             tr("%1\n\nUnable to create this directory.",
                                "Message Box Critical Text, %1 is the intermediate directory")
                                 .arg(intdir));
      return;
    }
    int status = 0;
    createOwnedDirectory(output, true, &status);
    if (status == 1) {
      QDMessageBox::critical(this, interactive(), studioName(),
                             tr("%1\n\nUnable to create this output directory for the generated test harness.\nPlease "
                                "enter another test node name.",
                                "Message Box Critical Text, %1 is the output directory")
                                 .arg(output));
      back();
      return;
    }
    if (status == 2) {
      const int answer = QDMessageBox::warning(
          this, interactive(), studioName(),
          tr("%1\n\nThis directory for the generated test harness already exists.\nDo you want to continue?",
             "Message Box Warning Text, %1 is the output directory")
              .arg(output),
          QMessageBox::Yes, QMessageBox::No);
      if (answer != QMessageBox::Yes) return;
    }
  }
  m_resultPage->clear();
  QDWizard::next();
  generateScript();
}

void QDStUnitTestingItemWizard::generateScript() {
  m_resultPage->setResultLabel(tr("Please wait during execution...", "Label"));
  m_resultPage->setResultPixmap(GETPIX(QStringLiteral("waiting_xpm")));
  setButtonsEnabled(false);
  m_resultPage->settingsButton()->setEnabled(false);
  bool ok = false;
  if (m_component) {
    m_component->setExecOutput(m_resultPage->output());
    ok = m_component->generate(m_settingsPage->isTypicalMode());
  }
  m_resultPage->setResultLabel(ok ? tr("Script generation passed", "Label") : tr("Script generation failed", "Label"));
  m_resultPage->setResultPixmap(GETPIX(ok ? QStringLiteral("good_xpm") : QStringLiteral("bad_xpm")));
  m_resultPage->settingsButton()->setEnabled(true);
  setButtonsEnabled(true);
  setFinishEnabled(m_resultPage, ok);
}

void QDStUnitTestingItemWizard::back() {
  if (currentPage() == m_summaryPage) {
    const int answer = QDMessageBox::warning(
        this, interactive(), studioName(),
        tr("Going back on the previous page will remove your selection.\n Do you want to continue?",
           "Message Box Warning Text"),
        QMessageBox::Ok, QMessageBox::Cancel);
    if (answer != QMessageBox::Ok) return;
  } else if (currentPage() == m_resultPage && m_language == 8) {
    const QString output = outputDirName(m_node);
    if (!purgeCreatedDirectory(output))
      QDMessageBox::warning(this, interactive(), studioName(),
                            tr("%1\n\nUnable to remove this directory for the generated test harness.",
                               "Message Box Warning Text, %1 is the output directory name")
                                .arg(output));
  }
  QDWizard::back();
}

void QDStUnitTestingItemWizard::finish() {
  showWaitDialog(tr("Updating your project...", "Wait Dialog Title"));
  setButtonsEnabled(false);
  if (m_component && m_component->isScriptGenerated()) m_component->createNodes();
  if (m_project && m_node) m_project->addChild(m_node, nullptr);
  m_finished = true;
  closeWaitDialog();
}

void QDStUnitTestingItemWizard::cancel() {
  if (m_finished) return;
  deleteNode();
}

void QDStUnitTestingItemWizard::projectSettings() {
  if (!m_node) return;
  if (settingsDialog(m_node) != QDialog::Accepted) return;
  QDStConfiguration* c = m_node ? m_node->currentConfiguration() : nullptr;
  if (!c || int(c->languageType()) == m_language) return;
  qWarning("QDStUnitTestingItemWizard::current TDP changed = %s", qPrintable(c->name()));
  m_language = int(c->languageType());
  setupEnvironment();
  initNode();
}

void QDStUnitTestingItemWizard::settings() {
  if (!m_node) return;
  if (settingsDialog(m_node) == QDialog::Accepted && currentPage() == m_resultPage) {
    m_resultPage->clear();
    generateScript();
  }
}

void QDStUnitTestingItemWizard::help() {
  qWarning("QDStUnitTestingItemWizard::help called.");
  openDocument(QStringLiteral("help://#wizard-component-testing"));
}
