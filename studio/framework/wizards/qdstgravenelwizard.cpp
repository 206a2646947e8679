// The system testing wizard.
#include "wizards/qdstgravenelwizard.h"

#include "project/nodes/qdstnodesystemtesting.h"
#include "project/qdstconfiguration.h"
#include "project/qdstproject.h"
#include "projectfiles/qdstfile.h"
#include "projectfiles/qdsttargetpackage.h"
#include "toolkit/qdinstall.h"
#include "toolkit/qdmessagebox.h"
#include "toolkit/qdpathbox.h"
#include "toolkit/qdpixmap.h"
#include "windows/qdstvtconfiguration.h"
#include "windows/qdstvtdeployment.h"
#include "wizards/qdwizardpages.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextEdit>
#include <QTextStream>

namespace {

// The directory of the last script path typed, for the next wizard.
QString& lastDirectory() {
  static QString directory = QDir::currentPath();
  return directory;
}

QFrame* line(QWidget* parent) {
  auto* f = new QFrame(parent);
  f->setFrameShape(QFrame::HLine);
  f->setFrameShadow(QFrame::Sunken);
  return f;
}

bool interactive() { return !QDStProject::modeBatch(); }

}  // namespace

QString QDStGravenelWizard::uniqueNodeName(QDStProject* project, const QString& name) {
  if (!project) return name;
  const QList<QDStData*> nodes = project->childrenOfClass("QDStNode", true);
  auto taken = [&nodes](const QString& candidate) {
    for (QDStData* n : nodes)
      if (n->name() == candidate) return true;
    return false;
  };
  QString candidate = name;
  for (int n = 2; taken(candidate); ++n) candidate = name + QString::number(n);
  return candidate;
}

QDStNodeSystemTesting* QDStGravenelWizard::start(QDStProject* project, QWidget* parent, const char* name, bool modal) {
  if (!project) return nullptr;
  QInputDialog ask(parent);
  ask.setWindowTitle(tr("Create System Testing Node"));
  ask.setLabelText(tr("Name of the node:"));
  ask.setTextValue(QString());
  if (execDialog(&ask) != QDialog::Accepted) return nullptr;
  const QString typed = ask.textValue().trimmed();
  if (typed.isEmpty()) return nullptr;
  QPointer<QDStNodeSystemTesting> node = new QDStNodeSystemTesting(uniqueNodeName(project, typed), project, nullptr);
  project->addChild(node, nullptr);
  QDStConfiguration* c = node->currentConfiguration();
  if (c && c->languageType() != 1) {
    const QString targetPath = c->property(QStringLiteral("targetPath")).toString();
    if (QDStTargetPackage* package = QDStTargetPackageList::searchAssociated(targetPath, QStringLiteral("C")))
      c->init(package);
  }
  int result = QDialog::Rejected;
  {
    QDStGravenelWizard wizard(node, parent, name, modal);
    result = execDialog(&wizard);
  }
  if (result == QDialog::Accepted || !node) return node;
  node->remove();
  delete node;
  return nullptr;
}

QDStGravenelWizard::QDStGravenelWizard(QDStNodeSystemTesting* node, QWidget* parent, const char* name, bool modal,
                                       Qt::WindowFlags flags)
    : QDStackWizard(parent, name ? name : "System Testing Wizard", modal, flags), m_node(node) {
  resize(750, 480);
  QFont font = this->font();
  font.setItalic(true);
  font.setWeight(QFont::Bold);
  font.setPointSize(16);
  setTitleFont(font);
  setWindowIcon(QDWizard::studioIcon());
  setWindowTitle(tr("System Testing Wizard"));
  QDStData* project = node ? node->project() : nullptr;
  m_newScriptName = (project ? project->directory() : lastDirectory()) + QStringLiteral("/testscript.pts");
  setupStepTestScript();
  setupStepIncDir();
  setupStepVT();
  setupStepDeploy();
  setupStepGenerateNew();
  setupStepGenerateNewResult();
  setupStepEnd();
  setFinishEnabled(m_stepEnd, true);
  setNextEnabled(m_stepTestScript, false);
  connect(finishButton(), &QPushButton::released, this, &QDStGravenelWizard::finished);
  connect(this, &QDStackWizard::helpClicked, this, &QDStGravenelWizard::help);
}

QDStGravenelWizard::~QDStGravenelWizard() = default;

int QDStGravenelWizard::step() const {
  static const int steps[] = {1, 2, 5, 6, 3, 4, 7};
  const int index = indexOf(currentPage());
  return index >= 0 && index < 7 ? steps[index] : 0;
}

void QDStGravenelWizard::setupStepTestScript() {
  m_stepTestScript = new QDWizardPage(
      tr("Select whether you want to create a new .pts test script or use an existing one.\nSpecify a name for the "
         "new test script or locate the existing .pts file.\nSpecify at least one interface file containing the "
         "message types required by the virtual testers."),
      this, "page_TestScript");
  QVBoxLayout* v = m_stepTestScript->pageLayout();
  m_createNew = new QCheckBox(tr("Create a new test script"), m_stepTestScript);
  m_createNew->setObjectName(QStringLiteral("CheckBox1"));
  v->addWidget(m_createNew);
  m_scriptPath = new QDPathItem(QDFileMode::AnyFile, m_stepTestScript, "pathItemStep1");
  m_scriptPath->setCaption(tr("Choose TestScript File"));
  m_scriptPath->setDirectory(lastDirectory());
  m_scriptPath->setFilters({tr("Test Script file") + QStringLiteral(" (*.pts)"), tr("All files") + QStringLiteral(" (*)")});
  v->addWidget(m_scriptPath);
  m_interfaceGroup = new QGroupBox(m_stepTestScript);
  m_interfaceGroup->setObjectName(QStringLiteral("GroupBox4"));
  auto* g = new QVBoxLayout(m_interfaceGroup);
  m_interfaces = new QDPathBox(QDPathBox::Single, QDPathBox::Plain, tr("Interface file list:"), m_interfaceGroup,
                               "interfaces", QDFileMode::ExistingFiles);
  m_interfaces->setDisplayMode(QDPathBox::FileName);
  m_interfaces->setFilters({tr("Interface file") + QStringLiteral(" (*.h)"), tr("All files") + QStringLiteral(" (*)")});
  g->addWidget(m_interfaces);
  m_interfaceGroup->setEnabled(false);
  v->addWidget(m_interfaceGroup, 1);
  connect(m_createNew, &QCheckBox::toggled, this, &QDStGravenelWizard::createNew);
  connect(m_scriptPath, &QDPathItem::pathSelected, this, &QDStGravenelWizard::enableVTPage);
  connect(m_scriptPath, &QDPathItem::pathSelected, this, &QDStGravenelWizard::enableNextTestScriptPage);
  connect(m_interfaces, &QDPathBox::itemChanged, this, &QDStGravenelWizard::enableNextTestScriptPage);
  addPage(m_stepTestScript, tr("Test Script Selection - Step 1/7"));
}

void QDStGravenelWizard::setupStepIncDir() {
  m_stepIncDir = new QDWizardPage(
      tr("Add any directories containing files that are included in your test script or in files\nrequired by your "
         "test. Use the Up and Down buttons to change the order in which these\ndirectories will be searched."),
      this, "page_IncDir");
  m_includes = new QDPathBox(QDPathBox::Single, QDPathBox::Plain, tr("Include directory list:"), m_stepIncDir,
                             "includes", QDFileMode::DirectoryOnly);
  m_stepIncDir->pageLayout()->addWidget(m_includes, 1);
  m_stepIncDir->pageLayout()->addSpacing(5);
  addPage(m_stepIncDir, tr("Include Directories List - Step 2/7"));
}

void QDStGravenelWizard::setupStepVT() {
  m_stepVT = new QDWizardPage(
      tr("Use this window to create virtual tester drivers that will implement the various INSTANCE\nand SCENARIO "
         "blocks. Create or remove virtual testers in the left pane\n and customize each virtual tester driver using "
         "the tabs on the right."),
      this, "page_VT");
  m_vtStack = new QStackedWidget(m_stepVT);
  auto* label = new QLabel(tr("Analyse test script file.\nPlease wait."), m_vtStack);
  label->setObjectName(QStringLiteral("TextLabelStack"));
  label->setAlignment(Qt::AlignCenter);
  m_vtStack->addWidget(label);
  m_vtOutput = new QTextEdit(m_vtStack);
  m_vtOutput->setObjectName(QStringLiteral("TextOutputStack"));
  m_vtOutput->setReadOnly(true);
  m_vtStack->addWidget(m_vtOutput);
  m_stepVT->pageLayout()->addWidget(m_vtStack, 100);
  addPage(m_stepVT, tr("Virtual Tester Driver Creation - Step 5/7"));
}

void QDStGravenelWizard::setupStepDeploy() {
  m_stepDeploy = new QDWizardPage(tr("Click the Add button to deploy your virtual testers to individual targets.\nUse "
                                     "the Advanced Options button to enable additional virtual tester parameters."),
                                  this, "page_Deploy");
  addPage(m_stepDeploy, tr("Deployment Configuration - Step 6/7"));
}

void QDStGravenelWizard::setupStepGenerateNew() {
  m_stepGenerateNew = new QDWizardPage(
      tr("Select the message type to be used for communication with the system under test.\nThe type must be "
         "declared with a \"typedef\" in one of the selected include files."),
      this, "page_GenerateNew");
  m_generateStack = new QStackedWidget(m_stepGenerateNew);
  auto* label = new QLabel(tr("Analyse include files.\n\tPlease wait..."), m_generateStack);
  label->setObjectName(QStringLiteral("TextLabelStackGNew"));
  label->setAlignment(Qt::AlignCenter);
  m_generateStack->addWidget(label);
  m_generateOutput = new QTextEdit(m_generateStack);
  m_generateOutput->setObjectName(QStringLiteral("TextOutputStack"));
  m_generateOutput->setReadOnly(true);
  m_generateStack->addWidget(m_generateOutput);
  m_generateStack->addWidget(setupStepGenerateNewAttr(m_generateStack));
  m_stepGenerateNew->pageLayout()->addWidget(m_generateStack, 1);
  addPage(m_stepGenerateNew, tr("Select Message and API - Step 3/7"));
}

QWidget* QDStGravenelWizard::setupStepGenerateNewAttr(QWidget* parent) {
  auto* box = new QGroupBox(parent);
  box->setObjectName(QStringLiteral("groupBoxAttr"));
  auto* grid = new QGridLayout(box);
  grid->addWidget(new QLabel(tr("Message type:"), box), 0, 0);
  m_typeCombo = new QComboBox(box);
  m_typeCombo->setObjectName(QStringLiteral("comboBoxType"));
  grid->addWidget(m_typeCombo, 0, 1);
  m_typeDescription = new QLabel(tr("Type Description...\n"), box);
  m_typeDescription->setObjectName(QStringLiteral("typeLabelDesc"));
  m_typeDescription->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  m_typeDescription->setTextFormat(Qt::PlainText);
  grid->addWidget(m_typeDescription, 1, 0, 1, 2);
  grid->addWidget(line(box), 2, 0, 1, 2);
  m_instance = new QCheckBox(tr("Generate with INSTANCE blocks"), box);
  m_instance->setObjectName(QStringLiteral("checkBoxInstance"));
  grid->addWidget(m_instance, 3, 0, 1, 2);
  grid->addWidget(line(box), 4, 0, 1, 2);
  m_apiCombo = new QComboBox(box);
  m_apiCombo->setObjectName(QStringLiteral("comboBoxApiDesc"));
  m_apiCombo->addItems({tr("Generated messaging API:"), tr("Select adaptation layer (*.hts):")});
  grid->addWidget(m_apiCombo, 5, 0, 1, 2);
  m_apiStack = new QStackedWidget(box);
  auto* names = new QWidget(m_apiStack);
  auto* ng = new QGridLayout(names);
  ng->addWidget(new QLabel(tr("Base file name:"), names), 0, 0);
  m_apiBaseName = new QLineEdit(names);
  m_apiBaseName->setObjectName(QStringLiteral("lineEditApiBN"));
  ng->addWidget(m_apiBaseName, 0, 1, 1, 2);
  ng->addWidget(new QLabel(tr("Directory:"), names), 1, 0);
  m_apiPath = new QLineEdit(names);
  m_apiPath->setObjectName(QStringLiteral("lineEditApiPath"));
  ng->addWidget(m_apiPath, 1, 1);
  auto* dots = new QPushButton(QStringLiteral("..."), names);
  dots->setObjectName(QStringLiteral("pushButtonApiPath"));
  dots->setMaximumSize(25, 50);
  ng->addWidget(dots, 1, 2);
  m_apiStack->addWidget(names);
  auto* layers = new QWidget(m_apiStack);
  auto* lv = new QVBoxLayout(layers);
  m_layers = new QDPathBox(QDPathBox::SingleWithoutMoves, QDPathBox::Plain, QString(), layers, "layers",
                           QDFileMode::ExistingFiles);
  m_layers->setFilters({QStringLiteral("*.hts"), QStringLiteral("*.*")});
  lv->addWidget(m_layers);
  m_apiStack->addWidget(layers);
  grid->addWidget(m_apiStack, 6, 0, 1, 2);
  connect(m_typeCombo, &QComboBox::textActivated, this, &QDStGravenelWizard::typeSelected);
  connect(m_apiCombo, qOverload<int>(&QComboBox::activated), this, &QDStGravenelWizard::apiSelected);
  connect(dots, &QPushButton::clicked, this, &QDStGravenelWizard::setApiDir);
  return box;
}

void QDStGravenelWizard::setupStepGenerateNewResult() {
  m_stepGenerateResult =
      new QDGenerationResultPage(tr("Test script and messaging API generation."), this, "page_GenerateNewResult");
  addPage(m_stepGenerateResult, tr("Generating New Test Script - Step 4/7"));
}

void QDStGravenelWizard::setupStepEnd() {
  auto* end = new QDSummaryPage(
      tr("Click Finish to generate the System Testing test node with the following options."), false, this,
      "page_End");
  m_stepEnd = end;
  m_summary = end->summary();
  m_summary->setAlignment(Qt::AlignTop);
  addPage(m_stepEnd, tr("Test Generation Summary - Step 7/7"));
}

void QDStGravenelWizard::createNew(bool on) {
  m_createNewOn = on;
  if (on && m_scriptPath->path().isEmpty()) m_scriptPath->setPath(m_newScriptName);
}

void QDStGravenelWizard::enableVTPage(const QString& path) {
  if (path.isEmpty()) {
    m_existingChosen = false;
    setNextEnabled(m_stepTestScript, false);
    m_interfaceGroup->setEnabled(false);
    return;
  }
  const QFileInfo info(path);
  m_interfaces->setDirectory(info.absolutePath());
  if (m_createNew->isChecked()) {
    m_newScriptName = path;
    m_existingChosen = false;
    m_interfaceGroup->setEnabled(true);
  } else {
    m_existingChosen = true;
    const bool file = info.isFile();
    if (!file) setNextEnabled(m_stepTestScript, false);
    m_interfaceGroup->setEnabled(file);
  }
  if (m_createNew->isChecked() && QFileInfo(QDir::fromNativeSeparators(path)).isFile()) {
    const int answer =
        QDMessageBox::question(this, interactive(), QDWizard::studioName(),
                               tr("A Document with this Name already exists.\nDo you want to overwrite it?"),
                               QMessageBox::Yes, QMessageBox::No);
    if (answer != QMessageBox::Yes) {
      m_scriptPath->setPath(QString());
      return;
    }
  }
  lastDirectory() = info.absolutePath();
  m_scriptPath->setDirectory(lastDirectory());
}

void QDStGravenelWizard::enableNextTestScriptPage() {
  bool on = !m_scriptPath->path().isEmpty() && !m_interfaces->getList().isEmpty();
  if (on && !m_createNew->isChecked() && !QFileInfo(m_scriptPath->path()).isFile()) on = false;
  setNextEnabled(m_stepTestScript, on);
}

void QDStGravenelWizard::goTo(QWidget* page) {
  showPage(page);
  setBackEnabled(page, page != m_stepTestScript);
  if (page != m_stepEnd) setNextEnabled(page, true);
}

void QDStGravenelWizard::next() {
  QWidget* page = currentPage();
  if (page == m_stepTestScript) {
    if (m_createNew->isChecked() && !m_newScriptName.endsWith(QLatin1String(".pts"))) {
      m_newScriptName += QStringLiteral(".pts");
      const QSignalBlocker block(m_scriptPath);
      m_scriptPath->setPath(m_newScriptName);
    }
    for (const QString& file : m_interfaces->getList()) {
      const QString dir = QDFileUtil::cleanDirPath(QFileInfo(file).absolutePath());
      if (!m_includeList.contains(dir)) m_includeList.append(dir);
    }
    m_includes->setList(m_includeList);
    goTo(m_stepIncDir);
  } else if (page == m_stepIncDir) {
    m_includeList = m_includes->getList();
    if (!createNodeTestScript()) return;
    if (m_createNew->isChecked()) {
      goTo(m_stepGenerateNew);
      analyseHeaderFiles();
    } else if (m_existingChosen) {
      goTo(m_stepVT);
      setNextEnabled(m_stepVT, false);
      analyseNodeTestScript();
    } else {
      fillSummary(false);
      goTo(m_stepEnd);
    }
  } else if (page == m_stepGenerateNew) {
    goTo(m_stepGenerateResult);
    generateNewTestScript();
  } else if (page == m_stepGenerateResult) {
    if (m_generationPassed) {
      goTo(m_stepVT);
      setNextEnabled(m_stepVT, false);
      analyseNodeTestScript();
    } else {
      fillSummary(true);
      goTo(m_stepEnd);
    }
  } else if (page == m_stepVT) {
    const bool built = !m_deployFrame;
    if (built) {
      m_deployFrame = new QDStVirtualTesterDeploymentFrame(m_stepDeploy, "deployment");
      m_stepDeploy->pageLayout()->addWidget(m_deployFrame, 1);
    }
    if (m_node && m_script) m_deployFrame->initialize(m_node, m_script->getTaggedData(), m_node->getVTList());
    if (built && m_createNew->isChecked() && m_node && !m_node->getVTList().isEmpty() && m_firstVisit) {
      m_deployFrame->newvt();
      m_firstVisit = false;
    }
    goTo(m_stepDeploy);
  } else if (page == m_stepDeploy) {
    if (m_deployFrame) m_deployFrame->saveData();
    fillSummary(true);
    goTo(m_stepEnd);
  }
}

void QDStGravenelWizard::back() {
  QWidget* page = currentPage();
  QWidget* to = nullptr;
  if (page == m_stepIncDir) {
    to = m_stepTestScript;
  } else if (page == m_stepVT) {
    to = m_createNew->isChecked() ? static_cast<QWidget*>(m_stepGenerateResult) : m_stepIncDir;
  } else if (page == m_stepDeploy) {
    to = m_existingChosen || m_generationPassed ? m_stepVT : m_stepIncDir;
    if (m_deployFrame) {
      m_deployFrame->saveData();
      delete m_deployFrame;
    }
  } else if (page == m_stepGenerateNew) {
    to = m_stepIncDir;
  } else if (page == m_stepGenerateResult) {
    to = m_stepGenerateNew;
  } else if (page == m_stepEnd) {
    if (m_createNew->isChecked()) to = m_generationPassed ? m_stepDeploy : static_cast<QWidget*>(m_stepGenerateResult);
    else to = m_existingChosen ? m_stepDeploy : m_stepIncDir;
  }
  if (to) goTo(to);
}

bool QDStGravenelWizard::createNodeTestScript() {
  if (!m_node) return false;
  QString path = m_scriptPath->path();
  if (QFileInfo(path).path() == QLatin1String(".")) path = m_node->determineAbsolutePathFile(path);
  if (!QFileInfo::exists(path)) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
  }
  if (m_script) {
    m_script->remove();
    delete m_script;
  }
  auto* project = qobject_cast<QDStProject*>(m_node->project());
  QDStData* fileItem = project ? project->addFile(path) : nullptr;
  if (!fileItem) return false;
  m_script = new QDStNodeSystemTestingScript(fileItem, m_node, m_node->last());
  m_node->addChild(m_script, m_script->previous());
  if (QDStConfiguration* c = m_script->currentConfiguration()) {
    const QStringList interfaces = m_interfaces->getList();
    if (!interfaces.isEmpty()) c->setProperty(QStringLiteral("st_interface_files"), interfaces);
    if (!m_includeList.isEmpty()) c->setProperty(QStringLiteral("ge_user_incdir"), m_includeList);
  }
  return true;
}

void QDStGravenelWizard::analyseHeaderFiles() {
  m_generateStack->setCurrentIndex(1);
  m_typeCombo->clear();
  m_script->setExecOutput(m_generateOutput);
  connect(m_script, &QDStNodeSystemTestingScript::analyseHeader, this,
          &QDStGravenelWizard::analyseHeaderFilesTerminated, Qt::UniqueConnection);
  m_script->startAnalyseHeader();
}

void QDStGravenelWizard::analyseHeaderFilesTerminated(TypedefNodeList list) {
  if (m_script) {
    disconnect(m_script, &QDStNodeSystemTestingScript::analyseHeader, this,
               &QDStGravenelWizard::analyseHeaderFilesTerminated);
    m_script->setExecOutput(nullptr);
  }
  m_typedefs = list;
  if (list.isEmpty()) {
    QDMessageBox::warning(this, interactive(), QDWizard::studioName(),
                          tr("Unable to analyse the header files", "Error Message"));
    return;
  }
  for (const TypedefNode& t : list) m_typeCombo->addItem(t.name);
  m_typeCombo->setCurrentIndex(0);
  typeSelected(list.first().name);
  const QFileInfo script(m_script ? m_script->absolutePath() : m_scriptPath->path());
  m_apiBaseName->setText(script.fileName().section(u'.', 0, 0) + QStringLiteral("_api"));
  m_apiPath->setText(script.absolutePath());
  m_generateStack->setCurrentIndex(2);
}

QString QDStGravenelWizard::format(const QStringList& lines) {
  QString text;
  if (lines.size() <= 10) {
    for (const QString& l : lines) text += l + u'\n';
    return text;
  }
  for (int i = 0; i < 4; ++i) text += lines.at(i) + u'\n';
  text += QStringLiteral("...\n");
  for (qsizetype i = lines.size() - 5; i < lines.size(); ++i) text += lines.at(i) + u'\n';
  return text;
}

void QDStGravenelWizard::typeSelected(const QString& name) {
  for (const TypedefNode& t : std::as_const(m_typedefs)) {
    if (t.name != name) continue;
    QFile file(t.info);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) continue;
    QTextStream in(&file);
    QStringList collected;
    for (int number = 1; !in.atEnd(); ++number) {
      const QString l = in.readLine();
      if (number >= t.number1) collected.append(l);
      if (number == t.number2) {
        m_typeDescription->setText(format(collected));
        return;
      }
    }
    break;
  }
  m_typeDescription->setText(tr("Type Description...\n"));
}

void QDStGravenelWizard::apiSelected(int index) {
  m_apiStack->setCurrentIndex(index == 1 ? 1 : 0);
  m_instance->setEnabled(index != 1);
}

void QDStGravenelWizard::setApiDir() {
  const QString dir = QFileDialog::getExistingDirectory(this, QString(), m_apiPath->text());
  if (!dir.isEmpty()) m_apiPath->setText(dir);
}

void QDStGravenelWizard::generateNewTestScript() {
  m_stepGenerateResult->setResultLabel(tr("Please wait during execution..."));
  m_stepGenerateResult->setResultPixmap(GETPIX(QStringLiteral("waiting_xpm")));
  m_script->setExecOutput(m_stepGenerateResult->output());
  QDStConfiguration* c = m_script->currentConfiguration();
  QStringList includes = c ? c->property(QStringLiteral("ge_user_incdir")).toStringList() : QStringList();
  if (c && !m_apiPath->text().isEmpty()) {
    includes.append(m_apiPath->text());
    c->setProperty(QStringLiteral("ge_user_incdir"), includes);
  }
  connect(m_script, &QDStNodeSystemTestingScript::generateNew, this,
          &QDStGravenelWizard::generateNewTestScriptTerminated, Qt::UniqueConnection);
  QStringList layers;
  if (m_apiCombo->currentIndex() == 1) {
    layers = m_layers->getList();
    for (const QString& layer : layers) {
      const QString dir = QFileInfo(layer).absolutePath();
      if (!dir.isEmpty() && !includes.contains(dir)) includes.append(dir);
    }
    if (c && !includes.isEmpty()) c->setProperty(QStringLiteral("ge_user_incdir"), includes);
  }
  m_script->startGenerateNew(m_typeCombo->currentText(), m_apiBaseName->text(), m_apiPath->text(), layers,
                             m_instance->isChecked());
}

void QDStGravenelWizard::generateNewTestScriptTerminated() {
  if (!m_script) return;
  disconnect(m_script, &QDStNodeSystemTestingScript::generateNew, this,
             &QDStGravenelWizard::generateNewTestScriptTerminated);
  m_script->setExecOutput(nullptr);
  const auto result = m_script->lastExecutionResult();
  m_generationPassed = result != QDStData::ExecFailed && result != QDStData::ExecStopped;
  m_stepGenerateResult->setResultLabel(m_generationPassed ? tr("Script generation passed")
                                                          : tr("Script generation failed"));
  m_stepGenerateResult->setResultPixmap(GETPIX(m_generationPassed ? QStringLiteral("good_xpm")
                                                                  : QStringLiteral("bad_xpm")));
}

void QDStGravenelWizard::analyseNodeTestScript() {
  m_vtStack->setCurrentWidget(m_vtOutput);
  if (m_vtFrame) {
    m_vtStack->removeWidget(m_vtFrame);
    delete m_vtFrame;
  }
  m_script->setExecOutput(m_vtOutput);
  connect(m_script, &QDStNodeSystemTestingScript::tagUpdated, this, &QDStGravenelWizard::ptsAnalyseTerminated,
          Qt::UniqueConnection);
  m_script->startTag();
}

void QDStGravenelWizard::ptsAnalyseTerminated() {
  if (!m_script) return;
  disconnect(m_script, &QDStNodeSystemTestingScript::tagUpdated, this, &QDStGravenelWizard::ptsAnalyseTerminated);
  m_script->setExecOutput(nullptr);
  QDRes* tagged = m_script->getTaggedData();
  if (!tagged) {
    QDMessageBox::warning(this, interactive(), QDWizard::studioName(),
                          tr("Unable to analyze the script file: %1\n", "Error Message, %1 is the test script name")
                              .arg(m_script->fileKey()));
    return;
  }
  m_vtNames = m_script->updateVirtualTesters(tagged);
  m_vtFrame = new QDStSystemTestingVirtualTesterFrame(m_vtStack, "vtframe");
  m_vtStack->addWidget(m_vtFrame);
  m_vtFrame->initialize(m_script, tagged, &m_vtNames);
  m_vtStack->setCurrentWidget(m_vtFrame);
  setNextEnabled(m_stepVT, true);
  QStringList api;
  if (m_createNew->isChecked()) {
    const QString c = m_apiPath->text() + u'/' + m_apiBaseName->text() + QStringLiteral(".c");
    if (QFileInfo::exists(c)) api.append(QFileInfo(c).absoluteFilePath());
  }
  m_vtFrame->setDefaultApi(api);
  if (m_createNew->isChecked() && m_script->virtualTesterNames().isEmpty()) {
    m_vtFrame->addVT(QFileInfo(m_script->absolutePath()).fileName().section(u'.', 0, 0));
    m_vtNames = m_script->virtualTesterNames();
  }
}

void QDStGravenelWizard::fillSummary(bool withTesters) {
  const QString p = withTesters ? QStringLiteral("<P>") : QStringLiteral("<p>");
  auto block = [&p](const QString& title, const QStringList& items) {
    QString text = QStringLiteral("<HTML><body>") + p + QStringLiteral("<font face=Comic Sans MS color=#001681><b>") +
                   title + QStringLiteral("</b></font><P>");
    for (const QString& item : items) text += QStringLiteral("<dd>") + item + QStringLiteral("<br>");
    return text + QStringLiteral("</body></HTML>");
  };
  QString text = block(tr("Test script file:"), {m_script ? m_script->fileKey() : m_scriptPath->path()});
  text += block(tr("Interfaces files:"), m_interfaces->getList());
  text += block(tr("Included directories:"), m_includeList);
  if (withTesters) {
    QStringList testers;
    if (m_script)
      for (QDStData* c = m_script->child(); c; c = c->next()) testers.append(c->name());
    text += block(tr("Virtual testers:"), testers);
  }
  m_summary->setHtml(text);
}

void QDStGravenelWizard::help() { QDWizard::openDocument(QStringLiteral("help://#activity-system-testing")); }
