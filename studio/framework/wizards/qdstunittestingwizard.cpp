// The component testing wizard.
#include "wizards/qdstunittestingwizard.h"

#include "project/nodes/qdstnodeunittesting.h"
#include "project/qdstconfiguration.h"
#include "project/qdstplugin.h"
#include "project/qdstproject.h"
#include "project/qdstprojectpref.h"
#include "projectfiles/qdstatag.h"
#include "projectfiles/qdstfile.h"
#include "projectfiles/qdstfileanalyse.h"
#include "projectfiles/qdstrootfolder.h"
#include "tagview/qdstcomponentselectionpage.h"
#include "toolkit/qdmessagebox.h"
#include "toolkit/qdpathbox.h"
#include "toolkit/qdpixmap.h"
#include "windows/qdstsettingsdialog.h"
#include "windows/qdsttagselector.h"
#include "wizards/qdststartsettingspage.h"
#include "wizards/qdstunittestingitemwizard.h"
#include "wizards/qdwizardpages.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSet>
#include <QTextEdit>
#include <QTreeWidget>

namespace {

QString labels(const char* text) { return QCoreApplication::translate("Wizards Labels", text); }

bool interactive() { return !QDStProject::modeBatch(); }

const char* const kPage2Text =
    "Select the files or units that you want to test.\nUse the combo box to choose the selection mode.\nClick on the "
    "next button to specify details of test case generation for the selected items.";
const char* const kPage2MetricsText =
    "Select the files or units that you want to test.\nUse the combo box to choose the selection mode.\nClick on the "
    "next button to specify details of test case generation for the selected items.\nYou can also make your "
    "selection using the complexity metrics diagram accessible via the \"Metrics Diagram\" button.";
const char* const kSeparatorBlock = "<HTML><body><hr width=\"50%\"></P></body></HTML>";

QString baseName(const QString& path) { return QFileInfo(path).fileName().section(u'.', 0, 0); }

}  // namespace

QDStUnitTestingWizard::QDStUnitTestingWizard(QDStProject* project, QWidget* parent, const char* name)
    : QDWizard(parent, name, true), m_project(project) {
  if (QDStProjectPref* prefs = QDStData::preferences()) m_savedAutoTag = prefs->autoTag();
  if (!project) return;
  m_group = new QDStNodeGroup(generateNodeName(QStringLiteral("Test"), project), project, nullptr);
  if (!m_group->currentConfiguration()) {
    qWarning("QDStUnitTestingWizard No current configuration found.");
    return;
  }
  resize(640, 480);
  setWindowTitle(labels("Component Testing Wizard"));
  setupEnvironment();
  setupPage1();
  setupPage2();
  setupPage3();
  setupPage6();
  setupPage7();
  nextEnabled(true);
  setNextEnabled(m_page2, false);
  connect(m_filesBox, &QDPathBox::itemChanged, this, qOverload<bool>(&QDStUnitTestingWizard::nextEnabled));
  connect(m_page2, &QDStComponentSelectionPage::selectionChanged, this,
          qOverload<>(&QDStUnitTestingWizard::nextEnabled));
  connect(m_page3, &QDStStartSettingsPage::valid, this, qOverload<bool>(&QDStUnitTestingWizard::nextEnabled));
  connect(m_page5->settingsButton(), &QPushButton::clicked, this, &QDStUnitTestingWizard::settings);
}

QDStUnitTestingWizard::~QDStUnitTestingWizard() {
  // The settings page edits copies of the components: it lets go first.
  QDStStartComponentTestingList obsolete;
  if (m_page3) {
    obsolete = m_page3->obsoleteComponentList();
    m_page3->clearGenData();
  }
  // Test nodes the settings page no longer lists; those Finish already
  // deleted with the group are gone from the guarded pointers.
  for (QDStStartComponentTesting* c : obsolete)
    if (QDStNodeTest* node = nodeOf(c)) {
      node->remove();
      delete node;
    }
  m_components.clear();
  m_nodes.clear();
  m_owned.clear();
  m_nodeTags.clear();
  delete m_metricManager;
  if (!m_finished && m_group) {
    m_group->remove();
    delete m_group;
  }
  if (QDStProjectPref* prefs = QDStData::preferences()) prefs->setAutoTag(m_savedAutoTag);
}

QDStNodeTest* QDStUnitTestingWizard::nodeOf(QDStStartComponentTesting* component) const {
  return m_nodes.value(component);
}

void QDStUnitTestingWizard::setupEnvironment() {
  QDStConfiguration* c = m_group->currentConfiguration();
  m_language = c ? int(c->languageType()) : 0;
  qWarning("QDStUnitTestingWizard::current TDP = %s", c ? qPrintable(c->name()) : "");
  m_mask = 0x10000000;
  m_filters.clear();
  switch (m_language) {
  case 1:
    qWarning("QDStUnitTestingWizard::setupEnvironment language TDP = C");
    m_mask |= 0x400;
    m_filters = QDStFile::fileTypeFilter(QDStFile::CAndHeaderFilesType);
    break;
  case 2:
    qWarning("QDStUnitTestingWizard::setupEnvironment language TDP = CPP");
    m_mask |= 0x800;
    m_filters = QDStFile::fileTypeFilter(QDStFile::CppAndHeaderFilesType);
    break;
  case 4:
    qWarning("QDStUnitTestingWizard::setupEnvironment language TDP = ADA");
    m_mask |= 0x400;
    m_filters = QDStFile::fileTypeFilter(QDStFile::AdaFileType);
    break;
  case 8:
    qWarning("QDStUnitTestingWizard::setupEnvironment language TDP = JAVA");
    m_mask |= 0x400000;
    m_filters = QDStFile::fileTypeFilter(QDStFile::JavaFileType);
    break;
  default: break;
  }
  m_filters += QDStFile::fileTypeFilter(QDStFile::UnknownFileType);
}

void QDStUnitTestingWizard::setupPage1() {
  const QString description =
      m_language == 4 || m_language == 8
          ? labels("Specify the source files of your application.\nYou can add other files if they are not already "
                   "listed below.\nChoose whether you want to compute static metrics or not. This analysis might "
                   "take time depending on your application files.")
          : labels("Specify the source and header files of your application.\nYou can add other files if they are "
                   "not already listed below.\nChoose whether you want to compute static metrics or not. This "
                   "analysis might take time depending on your application files.");
  m_page1 = new QDWizardPage(description, this, "page1");
  m_filesBox = new QDPathBox(QDPathBox::SingleWithoutMoves, QDPathBox::Plain, tr("Files:"), m_page1, "page1_obj",
                             QDFileMode::ExistingFiles);
  m_filesBox->setDisplayMode(QDPathBox::FileName);
  m_filesBox->getListView()->setSelectionMode(QAbstractItemView::ExtendedSelection);
  m_page1->pageLayout()->addWidget(m_filesBox, 1);
  m_page1->pageLayout()->addSpacing(10);
  auto* row = new QHBoxLayout;
  m_metricsCheck = new QCheckBox(tr("Compute static metrics"), m_page1);
  QDStProjectPref* prefs = QDStData::preferences();
  m_metricsCheck->setChecked(prefs ? prefs->calcMet() : false);
  row->addWidget(m_metricsCheck);
  row->addStretch(1);
  auto* settingsButton =
      QDWizardPage::makeSettingsButton(m_page1);
  row->addWidget(settingsButton);
  m_page1->pageLayout()->addLayout(row);
  connect(settingsButton, &QPushButton::clicked, this, &QDStUnitTestingWizard::projectSettings);
  addPage(m_page1, labels(" Application Files - Step 1 / 5"));
  updatePage1();
}

void QDStUnitTestingWizard::setupPage2() {
  m_page2 = new QDStComponentSelectionPage(labels(kPage2Text), m_language, m_metricsCheck->isChecked(), this,
                                           "page2");
  addPage(m_page2, labels(" Components Under Test - Step 2 / 5"));
}

void QDStUnitTestingWizard::setupPage3() {
  m_page3 = new QDStStartSettingsPage(
      m_mask,
      labels("Fill each fields to configure the test script generation settings for each component under test."),
      this, "page3");
  addPage(m_page3, labels(" Test Script Generation Settings - Step 3 / 5"));
}

void QDStUnitTestingWizard::setupPage6() {
  m_page4 = new QDSummaryPage(
      labels("Click the Next button to create one or more test scripts with the following characteristics."), false,
      this, "page4");
  addPage(m_page4, labels(" Summary - Step 4 / 5"));
}

void QDStUnitTestingWizard::setupPage7() {
  m_page5 = new QDGenerationResultPage(
      labels("Once the test scripts have been successfully generated, click the Finish button to create the "
             "associated test nodes in the Project Browser.\nIf there are errors, ensure that settings on this page "
             "are correct."),
      this, "page5");
  addPage(m_page5, labels(" Test Generation Result - Step 5 / 5"));
}

void QDStUnitTestingWizard::updatePage1() {
  m_filesBox->setFilters(m_filters);
  m_filesBox->setList(projectFiles());
}

QStringList QDStUnitTestingWizard::projectFiles() const {
  QStringList offered;
  if (!m_project) return offered;
  for (QDStFile* file : m_project->files()) {
    const int language = file->language();
    bool offer = false;
    if (language == m_language) {
      offer = !(m_language == 8 && file->qualifier() == 0x10000);
    } else if (QDStFile::fileType(file->fileKey()) == QDStFile::HeaderFileType) {
      const bool hasClass = !file->classes(true, true).isEmpty();
      if (m_language == 2) offer = file->needUpdate() || hasClass;
      else if (m_language == 1) offer = file->needUpdate() || !hasClass;
      else offer = m_language == 4 || m_language == 8;
    }
    if (offer) offered.append(file->absolutePath());
  }
  return offered;
}

void QDStUnitTestingWizard::nextEnabled(bool on) {
  if (currentPage() == m_page1 || !currentPage()) setNextEnabled(m_page1, !m_filesBox->getList().isEmpty());
  else if (currentPage() == m_page3) setNextEnabled(m_page3, on);
}

void QDStUnitTestingWizard::nextEnabled() {
  setNextEnabled(m_page2, false);
  generateButton()->setEnabled(false);
  QList<QDStCheckTestedTagItem*> items;
  m_page2->getItems(items, true);
  if (items.isEmpty()) return;
  setNextEnabled(m_page2, true);
  generateButton()->setEnabled(true);
}

void QDStUnitTestingWizard::showPage(QWidget* page) {
  QDWizard::showPage(page);
  if (page == m_page2) {
    generateButton()->show();
    if (QDStProjectPref* prefs = QDStData::preferences()) prefs->setAutoTag(m_savedAutoTag);
  } else {
    generateButton()->hide();
  }
}

void QDStUnitTestingWizard::next() {
  QWidget* page = currentPage();
  if (page == m_page1) nextPage1();
  else if (page == m_page2) nextPage2();
  else if (page == m_page3) nextPage3();
  else if (page == m_page4) nextPage6();
}

void QDStUnitTestingWizard::nextPage1() {
  m_page2->setDesc(labels(m_metricsCheck->isChecked() ? kPage2MetricsText : kPage2Text));
  m_page2->clear();
  setButtonsEnabled(false);
  if (StudioInterface* studio = QDStData::studioIFace())
    if (QTextEdit* output = studio->outputConsole()) output->clear();
  QStringList entries = m_filesBox->getList();
  entries.sort();
  m_addedFiles.clear();
  m_fileItems.clear();
  m_componentItems.clear();
  m_addedFiles = m_project->addFiles(entries);
  QDStProjectPref* prefs = QDStData::preferences();
  m_savedAutoTag = m_savedAutoTag && (!prefs || prefs->autoTag());
  if (prefs) prefs->setAutoTag(false);
  if (!m_savedAutoTag) {
    updateTagSelector();
    return;
  }
  auto* analyse = new QDStFileAnalyse(m_addedFiles, true, true, false, this);
  if (QDStRootFolder* root = m_project->rootFolder()) {
    connect(analyse, &QDStFileAnalyse::analyseStart, root, &QDStFolder::taggingStarted);
    connect(analyse, &QDStFileAnalyse::analyseFinished, root, &QDStFolder::taggingTerminated);
  }
  connect(analyse, &QDStFileAnalyse::analyseFinished, this, &QDStUnitTestingWizard::updateTagSelector);
  analyse->start();
}

void QDStUnitTestingWizard::updateTagSelector() {
  QDStConfiguration* c = m_group ? m_group->currentConfiguration() : nullptr;
  if (!c) return;
  QSet<QDStATag*> shown;
  QTreeWidget* fileView = m_page2->fileSelectionView();
  QTreeWidget* unitView = m_page2->unitSelectionView();
  QDStRootFolder* root = m_project->rootFolder();
  for (QDStFile* file : std::as_const(m_addedFiles)) {
    auto* fileItem = new QDStCheckTestedTagItem(fileView, file, false);
    m_fileItems.append(fileItem);
    const QString key = file->fileKey();
    if (m_language == 1 || m_language == 4) {
      QStringList dirs = c->property(QStringLiteral("ge_user_incdir")).toStringList();
      const QString absolute = QFileInfo(file->absolutePath()).absolutePath();
      const QString relative = m_project->determineRelativePathFile(absolute);
      bool known = false;
      for (const QString& d : std::as_const(dirs))
        if (QDStFile::isEqualKeys(d, absolute) || QDStFile::isEqualKeys(d, relative)) known = true;
      if (!known) {
        dirs.append(relative);
        c->setProperty(QStringLiteral("ge_user_incdir"), dirs);
      }
    }
    QList<QDStCheckTestedTagItem*> items;
    auto add = [&](QDStATag* t, const QString& from) {
      auto* tag = qobject_cast<QDStTestedTag*>(t);
      if (!tag || shown.contains(tag)) return;
      shown.insert(tag);
      QDStCheckTestedTagItem* item;
      if (tag->inherits("QDStAClassTag")) {
        auto* classItem = new QDStCheckChildTestedTagItem(unitView, tag, false);
        classItem->buildChilds(false);
        item = classItem;
      } else {
        item = new QDStCheckTestedTagItem(unitView, tag, false);
      }
      item->setText(1, from);
      items.append(item);
    };
    const QString fileName = QFileInfo(file->absolutePath()).fileName();
    QList<QDStFile*> dependencies;
    if (root && (m_language == 1 || m_language == 2))
      if (QDStFolder* folder = root->dependencyFolder()) dependencies = folder->addFiles(file->dependencies(), true);
    switch (m_language) {
    case 8:
      for (QDStATag* t : file->classes(true, true))
        if (t->isDirectlyTestable() && !(t->qualifier() & 0x20)) add(t, fileName);
      break;
    case 2: {
      auto classesOf = [&](QDStFile* f, const QString& from) {
        for (QDStATag* t : f->classes(true, true))
          if (t->isDirectlyTestable()) add(t, from);
        for (QDStATag* t : f->structures(true)) add(t, from);
      };
      classesOf(file, fileName);
      for (QDStFile* d : dependencies) classesOf(d, QFileInfo(d->absolutePath()).fileName());
      break;
    }
    case 4:
      for (QDStATag* t : file->packages(false)) add(t, fileName);
      break;
    case 1:
      for (QDStATag* t : file->functions(false))
        if (t->qualifier() & 0x100) add(t, fileName);
      for (QDStFile* d : dependencies)
        for (QDStATag* t : d->functions(false))
          if (!(t->qualifier() & 0x80)) add(t, QFileInfo(d->absolutePath()).fileName());
      break;
    default: break;
    }
    m_componentItems.insert(key, items);
    qWarning("[%s]metOpti has %d elements", qPrintable(key), int(items.size()));
  }
  if (m_metricsCheck->isChecked()) {
    QStringList keys;
    for (QDStFile* file : std::as_const(m_addedFiles)) keys.append(file->fileKey());
    delete m_metricManager;
    m_metricManager = new QDStMetricManager(keys, m_group, true, false);
    connect(m_metricManager, &QDStMetricManager::computeMetricFinished, this, &QDStUnitTestingWizard::metricsComputed);
    m_metricManager->start();
    return;
  }
  toPage2();
  showPage(m_page2);
}

void QDStUnitTestingWizard::toPage2() {
  setButtonsEnabled(true);
  nextEnabled();
  m_page2->updatePage(m_language, m_metricsCheck->isChecked(), m_savedAutoTag);
  m_page3->setMask(m_mask);
}

void QDStUnitTestingWizard::metricsComputed() {
  if (!m_metricManager) return;
  disconnect(m_metricManager, nullptr, this, nullptr);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const QMap<QString, QStringList> files = m_metricManager->metricFilesMap();
  for (QDStCheckTestedTagItem* item : std::as_const(m_fileItems)) {
    auto* file = qobject_cast<QDStFile*>(item->testedTag());
    if (file) m_page2->fillFileMetricColumn(item, files.value(file->fileKey()));
  }
  for (auto it = m_componentItems.cbegin(); it != m_componentItems.cend(); ++it)
    for (QDStCheckTestedTagItem* item : it.value()) m_page2->fillUnitMetricColumn(item, files.value(it.key()));
  QApplication::restoreOverrideCursor();
  toPage2();
  if (m_metricManager->state()) {
    showPage(m_page2);
    return;
  }
  const int answer = QDMessageBox::warning(
      this, interactive(), studioName(),
      tr("At least one static metric value was badly generated.\nTo correct this, please change the configuration "
         "settings on this page.\nDo you want to continue ?"),
      QMessageBox::Ok, QMessageBox::Cancel, QMessageBox::Help);
  if (answer == QMessageBox::Ok) {
    showPage(m_page2);
  } else if (answer == QMessageBox::Help) {
    QDialog dialog(this);
    dialog.setWindowTitle(tr("Message"));
    dialog.setWindowIcon(studioIcon());
    dialog.resize(500, 400);
    auto* v = new QVBoxLayout(&dialog);
    v->setContentsMargins(5, 5, 5, 5);
    auto* text = new QTextEdit(&dialog);
    text->setReadOnly(true);
    if (StudioInterface* studio = QDStData::studioIFace())
      if (QTextEdit* output = studio->outputConsole()) text->setPlainText(output->toPlainText());
    v->addWidget(text, 1);
    auto* line = new QFrame(&dialog);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    v->addWidget(line);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    auto* go = new QPushButton(tr("C&ontinue"), &dialog);
    auto* correct = new QPushButton(tr("&Correct"), &dialog);
    row->addWidget(go);
    row->addWidget(correct);
    v->addLayout(row);
    connect(go, &QPushButton::clicked, &dialog, &QDialog::accept);
    connect(correct, &QPushButton::clicked, &dialog, &QDialog::reject);
    go->setFocus();
    if (execDialog(&dialog) == QDialog::Accepted) showPage(m_page2);
  }
}

QDStStartComponentTesting* QDStUnitTestingWizard::makeComponent(const QList<QDStATag*>& tags,
                                                                const QString& nodeName, bool onList) {
  QDStNodeTest* node = nullptr;
  std::unique_ptr<QDStStartComponentTesting> component;
  switch (m_language) {
  case 1:
  case 4:
    node = new QDStNodeUnitTesting(nodeName, m_group, m_group->last());
    component = !onList ? std::make_unique<QDStStartUnitTesting>(tags.first(), node)
                                 : std::make_unique<QDStStartUnitTesting>(tags, node);
    break;
  case 2:
    node = new QDStNodeObjectTesting(nodeName, m_group, m_group->last());
    component = !onList ? std::make_unique<QDStStartObjectTesting>(tags.first(), node)
                                 : std::make_unique<QDStStartObjectTesting>(tags, node);
    break;
  case 8: {
    node = new QDStNodeJavaTesting(nodeName, m_group, m_group->last());
    auto java = !onList ? std::make_unique<QDStStartJavaTesting>(tags.first(), node)
                                 : std::make_unique<QDStStartJavaTesting>(tags, node);
    QDStConfiguration* c = m_group->currentConfiguration();
    java->setj2meRestriction(c && c->property(QStringLiteral("j2meRestriction")).toBool());
    component = std::move(java);
    break;
  }
  default:
    qWarning("QDStUnitTestingWizard Cannot add the node: %s", qPrintable(nodeName));
    return nullptr;
  }
  if (m_language == 4 && m_page3->isTypicalMode()) {
    QDStFile* file = tags.first()->file();
    const QString suffix = QFileInfo(tags.first()->absolutePath()).suffix();
    if (file && suffix.contains(QLatin1String("ads"))) component->additionalFiles.setValue(file->sourceFiles(), false);
    else if (file && suffix.contains(QLatin1String("adb")))
      component->additionalFiles.setValue(file->headerFiles(), false);
  }
  QDStStartComponentTesting* raw = component.get();
  m_nodes.insert(raw, node);
  m_owned.push_back(std::move(component));
  return raw;
}

QDStStartComponentTestingList QDStUnitTestingWizard::createDatis(bool grouped) {
  QDStStartComponentTestingList list;
  QList<QDStCheckTestedTagItem*> items;
  m_page2->getItems(items, true);
  if (grouped && (m_language == 1 || m_language == 4)) {
    QStringList paths;
    for (QDStCheckTestedTagItem* item : std::as_const(items)) {
      QDStTestedTag* tag = item->testedTag();
      const QString path = tag->absolutePath();
      if (paths.contains(path)) continue;
      paths.append(path);
      QList<QDStATag*> components;
      for (QDStCheckTestedTagItem* other : std::as_const(items)) {
        QDStTestedTag* t = other->testedTag();
        if (!t->inherits("QDStFile") && t->absolutePath() == path) components.append(t);
      }
      const bool onFile = components.isEmpty();
      if (onFile) components.append(tag->file() ? static_cast<QDStATag*>(tag->file()) : tag);
      const QString name = generateNodeName(baseName(path), m_project);
      if (QDStStartComponentTesting* c = makeComponent(components, name, !onFile)) {
        list.append(c);
        m_nodeTags.insert(name, tag->file() ? static_cast<QDStData*>(tag->file()) : tag);
      }
    }
  } else if (grouped) {
    QList<QDStATag*> tags;
    for (QDStCheckTestedTagItem* item : std::as_const(items))
      if (!tags.contains(item->testedTag())) tags.append(item->testedTag());
    if (!tags.isEmpty())
      if (QDStStartComponentTesting* c = makeComponent(tags, m_group->name(), true)) list.append(c);
  } else {
    for (QDStCheckTestedTagItem* item : std::as_const(items)) {
      QDStTestedTag* tag = item->testedTag();
      const QString base = tag->inherits("QDStFile") ? baseName(tag->absolutePath()) : tag->name();
      const QString name = generateNodeName(base, m_project);
      if (QDStStartComponentTesting* c = makeComponent({tag}, name, false)) {
        list.append(c);
        m_nodeTags.insert(name, tag);
      }
    }
  }
  return list;
}

void QDStUnitTestingWizard::deleteDatis() {
  // Nothing may keep pointing into what goes: the settings page's copies first.
  m_page3->clearGenData();
  m_page3->setSingleList({});
  m_page3->setMultipleList({});
  m_components.clear();
  m_nodes.clear();
  m_owned.clear();
  m_nodeTags.clear();
  m_group->deleteChildren();
}

void QDStUnitTestingWizard::nextPage2() {
  if (indexOf(m_page3) < 0) insertPage(m_page3, labels(" Test Script Generation Settings - Step 3 / 5"), 2);
  if (indexOf(m_page4) < 0) insertPage(m_page4, labels(" Summary - Step 4 / 5"), 3);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  deleteDatis();
  const QDStStartComponentTestingList single = createDatis(true);
  const QDStStartComponentTestingList multiple = createDatis(false);
  m_page3->setNodeName(m_group->name());
  m_page3->setSingleList(single);
  m_page3->setMultipleList(multiple);
  m_page3->setNode(m_page3->isSingleMode() ? single : multiple);
  QApplication::restoreOverrideCursor();
  showPage(m_page3);
}

void QDStUnitTestingWizard::generate() {
  removePage(m_page3);
  removePage(m_page4);
  deleteDatis();
  m_components = createDatis(m_language == 2 || m_language == 8);
  m_page3->setNodeName(m_group->name());
  m_page3->setNode(QDStStartComponentTestingList{});
  if (m_language == 2) generateOtlNames();
  nextPage6();
}

void QDStUnitTestingWizard::generateOtlNames() {
  if (m_components.isEmpty()) return;
  QDStStartComponentTesting* c = m_components.first();
  const QString name = m_group->name();
  m_otdMarker = c->otdName.value();
  if (m_otdMarker == QLatin1String("<default>"))
    c->otdName.setValue(QDStStartComponentTesting::generateScriptFileName(m_group->directory() + u'/' + name +
                                                                          QStringLiteral(".otd")),
                        true);
  m_otcMarker = c->otcName.value();
  if (m_otcMarker == QLatin1String("<default>"))
    c->otcName.setValue(QDStStartComponentTesting::generateScriptFileName(m_group->directory() + u'/' + name +
                                                                          QStringLiteral(".otc")),
                        true);
}

void QDStUnitTestingWizard::nextPage3() {
  if (!m_group) return;
  m_page3->commit();
  const QString name = m_page3->getNodeName();
  const QString old = m_group->name();
  m_group->setName(QString());
  static const QString refused = QStringLiteral(" \\/+*?~|,:\"'`");
  if (m_language == 8 && std::any_of(name.begin(), name.end(), [](QChar ch) { return refused.contains(ch); })) {
    QDMessageBox::warning(this, interactive(), studioName(),
                          tr("The name of the created node cannot contain one of the following characters:\n\n\t%1")
                              .arg(QStringLiteral("[\\ /+*?~|, :\"'`]")));
    m_group->setName(old);
    return;
  }
  for (QDStData* node : m_project->childrenOfClass("QDStNode", true)) {
    if (node->parent() && node->parent()->name().isEmpty()) continue;
    if (node == m_group || node->name() != name) continue;
    QDMessageBox::warning(this, interactive(), studioName(),
                          tr("%1\n\nA node already exists with this name in your project \"%2\".\nPlease enter "
                             "another name.")
                              .arg(name, m_project->name()));
    m_group->setName(old);
    return;
  }
  m_group->setName(name);
  m_components = m_page3->startComponentList();
  if (m_page3->isSingleMode() && m_language == 2) generateOtlNames();
  fillSummaryPage();
  showPage(m_page4);
}

void QDStUnitTestingWizard::fillSummaryPage() {
  QString text;
  for (QDStStartComponentTesting* c : std::as_const(m_components))
    text += QDStUnitTestingItemWizard::summaryOf(c, m_language, true) + QString::fromLatin1(kSeparatorBlock);
  m_page4->clear();
  m_page4->setText(text);
}

bool QDStUnitTestingWizard::ask(const QString& text) {
  return QDMessageBox::warning(this, interactive(), studioName(), text, QMessageBox::Ok, QMessageBox::Cancel) ==
         QMessageBox::Ok;
}

void QDStUnitTestingWizard::back() {
  QWidget* page = currentPage();
  if (page == m_page2 &&
      !ask(tr("Going back on the previous page will remove your selection.\n Do you want to continue?")))
    return;
  if (page == m_page3 && !ask(tr("Going back on the previous page will clear your settings for the script "
                                 "generation.\n Do you want to continue?")))
    return;
  if (page == m_page5 && m_language == 8) {
    const QString output = outputDirName(m_group);
    if (!purgeCreatedDirectory(output))
      QDMessageBox::warning(this, interactive(), studioName(),
                            tr("%1\n\nUnable to remove this directory for the generated test harness.").arg(output));
  }
  if (page == m_page4 && m_page3->isSingleMode() && m_language == 2 && !m_components.isEmpty()) {
    if (m_otdMarker == QLatin1String("<default>")) m_components.first()->otdName.setValue(m_otdMarker, true);
    if (m_otcMarker == QLatin1String("<default>")) m_components.first()->otcName.setValue(m_otcMarker, true);
  }
  QDWizard::back();
}

void QDStUnitTestingWizard::nextPage6() {
  if (m_language == 8 && !createDir(m_components)) return;
  m_page5->clear();
  showPage(m_page5);
  generateScript();
}

bool QDStUnitTestingWizard::createDir(const QDStStartComponentTestingList& components) {
  const QString intdir = intdirName(m_group);
  const QString output = outputDirName(m_group);
  if (!createDirectory(intdir, true)) {
    QDMessageBox::critical(this, interactive(), studioName(),
                           tr("%1\n\nUnable to create this directory.", "%1 is the name of the directory to be created")
                               .arg(intdir));
    return false;
  }
  auto check = [this](const QString& dir, int status) {
    if (status == 1) {
      QDMessageBox::critical(this, interactive(), studioName(),
                             tr("%1\n\nUnable to create this directory for the generated test harness.\nPlease enter "
                                "another test node name.",
                                "%1 is the name of the created directory to be created")
                                 .arg(dir));
      back();
      return false;
    }
    if (status == 2)
      return QDMessageBox::warning(this, interactive(), studioName(),
                                   tr("%1\n\nThis directory for the generated test harness already exists.\nDo you "
                                      "want to continue?",
                                      "%1 is the name of the directory")
                                       .arg(dir),
                                   QMessageBox::Yes, QMessageBox::No) == QMessageBox::Yes;
    return true;
  };
  int status = 0;
  createOwnedDirectory(output, true, &status);
  if (!check(output, status)) return false;
  for (QDStStartComponentTesting* c : components) {
    QString dir = output;
    if (components.size() >= 2) dir = isDirectChildName(c->name()) ? output + u'/' + c->name() : QString();
    c->outputDir.setValue(dir, false);
    createOwnedDirectory(dir, true, &status);
    if (components.size() >= 2 && !check(dir, status)) return false;
  }
  return true;
}

void QDStUnitTestingWizard::generateScript() {
  m_page5->setResultLabel(tr("Please wait during execution..."));
  m_page5->setResultPixmap(GETPIX(QStringLiteral("waiting_xpm")));
  setButtonsEnabled(false);
  m_page5->settingsButton()->setEnabled(false);
  int generated = 0;
  bool passed = true;
  for (QDStStartComponentTesting* c : std::as_const(m_components)) {
    qWarning(" generateTestScript() for: %s", qPrintable(c->name()));
    if (generated) m_page5->output()->append(QString::fromLatin1(kSeparatorBlock));
    c->setExecOutput(m_page5->output());
    if (!c->generate(m_page3->isTypicalMode())) {
      passed = false;
      m_page5->setResultLabel(tr("Script generation failed"));
      m_page5->setResultPixmap(GETPIX(QStringLiteral("bad_xpm")));
      break;
    }
    ++generated;
  }
  if (passed) {
    m_page5->setResultLabel(tr("Script generation passed"));
    m_page5->setResultPixmap(GETPIX(QStringLiteral("good_xpm")));
  }
  m_page5->settingsButton()->setEnabled(true);
  setButtonsEnabled(true);
  setFinishEnabled(m_page5, generated > 0);
}

void QDStUnitTestingWizard::settings() {
  if (!m_group) return;
  if (settingsDialog(m_group) == QDialog::Accepted && currentPage() == m_page5) {
    m_page5->clear();
    generateScript();
  }
}

void QDStUnitTestingWizard::projectSettings() {
  if (!m_group) return;
  if (settingsDialog(m_group, [this](QDStSettingsDialog* dialog) {
        connect(dialog, &QDStSettingsDialog::commited, this, &QDStUnitTestingWizard::settingsPage1Commited);
      }) != QDialog::Accepted) return;
  QDStConfiguration* c = m_group->currentConfiguration();
  if (c && int(c->languageType()) != m_language) {
    setupEnvironment();
    updatePage1();
    nextEnabled(true);
  }
  m_settingsCommitted = false;
}

void QDStUnitTestingWizard::settingsPage1Commited() { m_settingsCommitted = true; }

void QDStUnitTestingWizard::finish() {
  showWaitDialog(tr("Updating your project..."));
  setButtonsEnabled(false);
  qWarning("QDStUnitTestingWizard::finish startComponentTestingList.count() = %d", int(m_components.size()));
  if (m_components.size() == 1)
    if (QDStNodeTest* node = nodeOf(m_components.first()))
      if (node->currentConfiguration() && m_group->currentConfiguration())
        *node->currentConfiguration() = *m_group->currentConfiguration();
  for (QDStStartComponentTesting* c : std::as_const(m_components))
    if (c->isScriptGenerated()) c->createNodes();
  QDStNodeTest* single = m_components.size() == 1 ? nodeOf(m_components.first()) : nullptr;
  if (single) {
    single->remove();
    single->setName(m_group->name());
    m_project->addChild(single, nullptr);
    // The group goes with the nodes left in it; the guarded pointers forget them.
    m_group->remove();
    delete m_group;
  } else {
    m_project->addChild(m_group, nullptr);
  }
  m_finished = true;
  closeWaitDialog();
  if (QDStProjectPref* prefs = QDStData::preferences()) prefs->setCalcMet(m_metricsCheck->isChecked());
}

void QDStUnitTestingWizard::cancel() {
  if (m_group) m_group->remove();
}

void QDStUnitTestingWizard::help() {
  qWarning("QDStUnitTestingWizard::help called.");
  openDocument(QStringLiteral("help://#activity-component-testing"));
}
