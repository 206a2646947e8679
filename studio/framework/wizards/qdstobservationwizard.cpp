// The runtime-analysis wizard.
#include "wizards/qdstobservationwizard.h"

#include "project/nodes/qdstnodeapplication.h"
#include "project/nodes/qdstnodesource.h"
#include "project/qdstconfiguration.h"
#include "project/qdstproject.h"
#include "project/qdstprojectpref.h"
#include "projectfiles/qdstatag.h"
#include "projectfiles/qdstfile.h"
#include "projectfiles/qdstfileanalyse.h"
#include "projectfiles/qdstrootfolder.h"
#include "toolkit/qdmessagebox.h"
#include "toolkit/qdpathbox.h"
#include "toolkit/qdpixmap.h"
#include "windows/qdstsettingsdialog.h"
#include "windows/qdsttagselector.h"
#include "wizards/qdwizardpages.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeWidget>

namespace {

QString labels(const char* text) { return QCoreApplication::translate("Wizards Labels", text); }
QString html(const char* text) { return QCoreApplication::translate("html", text); }

QStringList stringList(QDStConfiguration* c, const char* key) {
  return c ? c->property(QString::fromLatin1(key)).toStringList() : QStringList();
}

}  // namespace

QDStObservationWizard::QDStObservationWizard(QDStProject* project, QWidget* parent, const char* name)
    : QDWizard(parent, name, true), m_project(project) {
  if (QDStProjectPref* prefs = QDStData::preferences()) m_savedAutoTag = prefs->autoTag();
  m_node = project ? new QDStNodeApplication(QString(), project, nullptr) : nullptr;
  if (!m_node) {
    qWarning("QDStObservationWizard::QDStObservationWizard Unable to create the application node");
    return;
  }
  if (!m_node->currentConfiguration()) {
    qWarning("QDStObservationWizard::QDStObservationWizard No Current Configuration Found");
    return;
  }
  resize(640, 480);
  setWindowTitle(labels("Runtime Analysis Wizard"));
  setupPage1();
  setupPage2();
  setupPageJava();
  setupPage3();
  setupPage4();
  setFinishEnabled(m_page4, true);
}

QDStObservationWizard::~QDStObservationWizard() {
  if (QDStProjectPref* prefs = QDStData::preferences()) prefs->setAutoTag(m_savedAutoTag);
}

void QDStObservationWizard::setupPage1() {
  QDStConfiguration* c = m_node->currentConfiguration();
  const unsigned language = c->languageType();
  const QString description =
      language == 4 || language == 8
          ? labels("Specify the source files of your application.\nYou can add other files if they are not already "
                   "listed below.\nIf you have excluded some directories in your Configuration Settings, the "
                   "associated files will not appear in the list.")
          : labels("Specify the source and header files of your application.\nYou can add other files if they are "
                   "not already listed below.\nIf you have excluded some directories in your Configuration Settings, "
                   "the associated files will not appear in the list.");
  m_page1 = new QDWizardPage(description, this, "page1");
  m_pathBox = new QDPathBox(QDPathBox::Single, QDPathBox::Plain, tr("Files:"), m_page1, "page1_obj",
                            QDFileMode::ExistingFile);
  m_pathBox->setDisplayMode(QDPathBox::FileName);
  m_pathBox->getListView()->setSelectionMode(QAbstractItemView::ExtendedSelection);
  m_page1->pageLayout()->addWidget(m_pathBox, 1);
  m_page1->pageLayout()->addSpacing(10);
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  auto* settingsButton =
      QDWizardPage::makeSettingsButton(m_page1);
  row->addWidget(settingsButton);
  m_page1->pageLayout()->addLayout(row);
  connect(settingsButton, &QPushButton::clicked, this, &QDStObservationWizard::projectSettings);
  connect(m_pathBox, &QDPathBox::itemChanged, this, &QDStObservationWizard::nextEnabled);
  addPage(m_page1, labels("Application Files"));
  updatePage1();
  nextEnabled(true);
}

void QDStObservationWizard::setupPage2() {
  m_page2 = new QDWizardPage(
      labels("You can exclude classes or functions from runtime analysis instrumentation by unchecking the "
             "corresponding reference. This a way to reduce instrumentation overhead.\nTo exclude/include all "
             "references within a single source file, select one reference to that file\nand then click on the "
             "Deselect/Select File button."),
      this, "page2");
  m_selector = new QDStTagSelector(m_page2, "lv_page2");
  m_page2->pageLayout()->addWidget(m_selector, 1);
  addPage(m_page2, labels("Selective Instrumentation"));
}

void QDStObservationWizard::setupPageJava() {
  m_javaPage = new QDSettingsJavaPage(
      labels("Enter the basic configuration settings for Java.\nEach of this fields may be accessed from the "
             "configuration settings dialog box at any time."),
      this, "java page");
  m_javaPage->classPathEditor()->setIcon(GETPIX(QStringLiteral("icon2_xpm")));
  m_javaPage->classPathEditor()->setCaption(tr("Class Path"));
  m_javaPage->jarDirectoriesEditor()->setIcon(GETPIX(QStringLiteral("icon2_xpm")));
  m_javaPage->jarDirectoriesEditor()->setCaption(tr("Jar Directories"));
  if (m_language == 8) addPage(m_javaPage, labels("Configuration Settings for Java"));
  else m_javaPage->hide();
}

void QDStObservationWizard::setupPage3() {
  m_page3 = new QDTestNamePage(
      QString(),
      labels("Enter a name for the application node that will be created in the Project Browser.\nYou can click on "
             "the \"Configuration Settings...\" button to configure this application node."),
      false, true, this, "page3");
  connect(m_page3->lineEdit(), &QLineEdit::textChanged, this, &QDStObservationWizard::nameChanged);
  connect(m_page3->settingsButton(), &QPushButton::clicked, this, &QDStObservationWizard::settings);
  addPage(m_page3, labels("Application Node Name"));
  setNextEnabled(m_page3, false);
}

void QDStObservationWizard::setupPage4() {
  m_page4 = new QDSummaryPage(
      labels("Click the Finish button to create an application node with the following characteristics.\nNote that "
             "the file names are displayed with file paths relative to your project directory."),
      false, this, "page 4");
  addPage(m_page4, labels("Summary"));
}

QStringList QDStObservationWizard::filters() const {
  QStringList list;
  switch (m_language) {
  case 1: list = QDStFile::fileTypeFilter(QDStFile::CAndHeaderFilesType); break;
  case 2: list = QDStFile::fileTypeFilter(QDStFile::CppAndHeaderFilesType); break;
  case 4: list = QDStFile::fileTypeFilter(QDStFile::AdaFileType); break;
  case 8: list = QDStFile::fileTypeFilter(QDStFile::JavaFileType); break;
  default: break;
  }
  return list + QDStFile::fileTypeFilter(QDStFile::UnknownFileType);
}

QStringList QDStObservationWizard::projectFiles() const {
  QStringList offered;
  if (!m_project || !m_node) return offered;
  const QStringList excluded = stringList(m_node->currentConfiguration(), "exclude_dir");
  for (QDStFile* file : m_project->files()) {
    const QString directory = QFileInfo(file->absolutePath()).absolutePath();
    bool skip = false;
    for (const QString& dir : excluded)
      if (QDStFile::isEqualKeys(dir, directory) ||
          QDStFile::isEqualKeys(m_project->determineAbsolutePathFile(dir), directory))
        skip = true;
    if (skip) continue;
    const int language = file->language();
    bool offer;
    if (language == m_language) offer = !(m_language == 8 && file->qualifier() == 0x10000);
    else
      offer = (m_language == 2 && language == 1) || QDStFile::fileType(file->fileKey()) == QDStFile::HeaderFileType;
    if (offer) offered.append(file->absolutePath());
  }
  return offered;
}

void QDStObservationWizard::updatePage1() {
  if (!m_pathBox || !m_node) return;
  QDStConfiguration* c = m_node->currentConfiguration();
  qWarning("QDStObservationWizard::current TDP = %s", c ? qPrintable(c->name()) : "");
  m_language = c ? int(c->languageType()) : 2;
  m_pathBox->setFilters(filters());
  m_pathBox->setList(projectFiles());
}

void QDStObservationWizard::nextEnabled(bool) { setNextEnabled(m_page1, !m_pathBox->getList().isEmpty()); }

void QDStObservationWizard::nameChanged(const QString& text) { setNextEnabled(m_page3, !text.isEmpty()); }

void QDStObservationWizard::settings() {
  settingsDialog(m_node);
}

void QDStObservationWizard::projectSettings() {
  if (settingsDialog(m_node) != QDialog::Accepted) return;
  QDStConfiguration* c = m_node->currentConfiguration();
  if (c && int(c->languageType()) != m_language) {
    updatePage1();
    nextEnabled(true);
  }
}

void QDStObservationWizard::next() {
  QWidget* page = currentPage();
  if (page == m_page1) nextPage1();
  else if (page == m_page2) nextPage2();
  else if (page == m_javaPage) nextPageJava();
  else if (page == m_page3) nextPage3();
  else QDWizard::next();
}

bool QDStObservationWizard::ask(const QString& text) {
  const int answer = QDMessageBox::warning(this, !QDStProject::modeBatch(), studioName(), text, QMessageBox::Ok,
                                           QMessageBox::Cancel);
  return answer == QMessageBox::Ok;
}

void QDStObservationWizard::back() {
  QWidget* page = currentPage();
  if (page == m_page2 &&
      !ask(tr("Going back on the previous page will remove this selection.\n Do you want to continue?")))
    return;
  if (page == m_javaPage && m_javaPage->isModified()) {
    if (!ask(tr("Going back on the previous page will remove your selection.\n Do you want to continue?"))) return;
    m_javaPage->setModified(false);
  }
  QDWizard::back();
}

void QDStObservationWizard::showPage(QWidget* page) {
  qWarning("QDStUnitTestingWizard::showPage called on %d", indexOf(page));
  if (page == m_javaPage) {
    updateJavaSelection();
    m_javaPage->setModified(false);
  } else if (page == m_page2) {
    updateSelection();
    if (QDStProjectPref* prefs = QDStData::preferences()) prefs->setAutoTag(m_savedAutoTag);
  }
  QDWizard::showPage(page);
}

void QDStObservationWizard::nextPage1() {
  qWarning("QDStUnitTestingWizard::nextPage1 called");
  if (m_language != 8) removePage(m_javaPage);
  else if (indexOf(m_javaPage) < 0) insertPage(m_javaPage, labels("Configuration Settings for Java"), 2);
  m_node->deleteChildren();
  m_files.clear();
  m_selector->clear();
  m_javaPage->clear();
  setButtonsEnabled(false);
  m_files = m_project->addFiles(m_pathBox->getList());
  for (QDStFile* file : m_files) {
    if (QDStFile::fileType(file->fileKey()) == QDStFile::HeaderFileType) continue;
    auto* source = new QDStNodeSource(file, m_node, m_node->last());
    source->setMode(0);
  }
  if (QDStProjectPref* prefs = QDStData::preferences()) prefs->setAutoTag(false);
  auto* analyse = new QDStFileAnalyse(m_files, true, true, false, this);
  if (QDStRootFolder* root = m_project->rootFolder()) {
    connect(analyse, &QDStFileAnalyse::analyseStart, root, &QDStFolder::taggingStarted);
    connect(analyse, &QDStFileAnalyse::analyseFinished, root, &QDStFolder::taggingTerminated);
  }
  connect(analyse, &QDStFileAnalyse::analyseFinished, this, &QDStObservationWizard::updateTagSelector);
  analyse->start();
}

void QDStObservationWizard::updateTagSelector() {
  QList<QDStTestedTag*> appended;
  auto skipped = [&appended](QDStTestedTag* tag) {
    if (!tag || !tag->isARootItem() || !tag->isInstrumentable() || appended.contains(tag)) return true;
    if (tag->inherits("QDStAFunctionTag") && (tag->qualifier() & 0x80)) return true;
    return false;
  };
  for (QDStFile* file : m_files) {
    for (QDStATag* t : file->components(true)) {
      auto* tag = qobject_cast<QDStTestedTag*>(t);
      if (skipped(tag) || (tag->inherits("QDStAPackageTag") && (tag->qualifier() & 0x100))) continue;
      m_selector->append(tag, true);
      appended.append(tag);
      m_javaPage->mainClassCombo()->addItem(QIcon(GETPIX(tag->icon())), tag->qualifiedName());
    }
    QDStRootFolder* root = m_project ? m_project->rootFolder() : nullptr;
    QDStFolder* dependencies = root && (m_language == 1 || m_language == 2) ? root->dependencyFolder() : nullptr;
    if (!dependencies) continue;
    for (QDStFile* dependency : dependencies->addFiles(file->dependencies(), true)) {
      for (QDStATag* t : dependency->components(false)) {
        auto* tag = qobject_cast<QDStTestedTag*>(t);
        if (skipped(tag)) continue;
        m_selector->append(tag, true);
        appended.append(tag);
      }
    }
  }
  setButtonsEnabled(true);
  QDWizard::next();
}

void QDStObservationWizard::updateSelection() {
  qWarning("QDStObservationWizard::updateSelection() called.");
  m_selector->setOnItems(true);
  m_selector->setOnItems(stringList(m_node->currentConfiguration(), "tsf_selective_class"), false);
}

void QDStObservationWizard::nextPage2() {
  qWarning("QDStUnitTestingWizard::nextPage2 called");
  updateSettings();
  QDWizard::next();
}

void QDStObservationWizard::updateSettings() {
  qWarning("QDStObservationWizard::updateSettings() called.");
  QStringList names;
  m_selector->getItems(names, false);
  names.removeDuplicates();
  if (QDStConfiguration* c = m_node->currentConfiguration()) c->setProperty(QStringLiteral("tsf_selective_class"), names);
  if (!names.isEmpty())
    qWarning("QDStObservationWizard::updateSettings with units : \n %s", qPrintable(names.join(QStringLiteral("\n- "))));
}

void QDStObservationWizard::nextPageJava() {
  qWarning("QDStUnitTestingWizard::nextPageJava called");
  updateJavaSettings();
  m_javaPage->setModified(false);
  QDWizard::next();
}

void QDStObservationWizard::updateJavaSettings() {
  qWarning("QDStObservationWizard::updateJavaSettings() called.");
  QDStConfiguration* c = m_node->currentConfiguration();
  if (!c) return;
  c->setProperty(QStringLiteral("javaMainClass"), m_javaPage->mainClassCombo()->currentText());
  if (!m_javaPage->isModified()) return;
  c->setProperty(QStringLiteral("javaClasspath"), m_javaPage->classPathEditor()->paths());
  c->setProperty(QStringLiteral("javaBuildJarFile"), m_javaPage->jarCreation());
  if (m_javaPage->jarCreation()) {
    c->setProperty(QStringLiteral("javaManifest"), m_javaPage->manifestEditor()->path());
    c->setProperty(QStringLiteral("javaJarOtherDir"), m_javaPage->jarDirectoriesEditor()->paths());
  }
}

void QDStObservationWizard::updateJavaSelection() {
  qWarning("QDStObservationWizard::updateJavaSelection() called.");
  QDStConfiguration* c = m_node->currentConfiguration();
  if (!c) return;
  const QString mainClass = c->property(QStringLiteral("javaMainClass")).toString();
  const int index = m_javaPage->mainClassCombo()->findText(mainClass, Qt::MatchExactly);
  if (index >= 0) m_javaPage->mainClassCombo()->setCurrentIndex(index);
  m_javaPage->classPathEditor()->setPaths(stringList(c, "javaClasspath"));
  m_javaPage->setJarCreation(c->property(QStringLiteral("javaBuildJarFile")).toBool());
  m_javaPage->manifestEditor()->setPath(c->property(QStringLiteral("javaManifest")).toString());
  m_javaPage->jarDirectoriesEditor()->setPaths(stringList(c, "javaJarOtherDir"));
}

void QDStObservationWizard::nextPage3() {
  qWarning("QDStUnitTestingWizard::nextPage3 called");
  const QString name = m_page3->name();
  m_node->setName(QString());
  for (QDStData* node : m_project->childrenOfClass("QDStNode", true)) {
    if (node->name() != name) continue;
    QDMessageBox::warning(this, !QDStProject::modeBatch(), studioName(),
                          tr("%1\nA node already exists with this name in your project \"%2\".\nPlease enter another "
                             "name.",
                             "%1 is the application node name written by the user, %2 is the name of the current "
                             "project")
                              .arg(name, m_project->name()));
    return;
  }
  m_node->setName(name);
  m_page4->clear();
  updateSelection();
  m_page4->setText(summary());
  QDWizard::next();
}

QString QDStObservationWizard::summary() const {
  auto entries = [](const QStringList& items, const char* none) {
    QString text;
    for (const QString& item : items) text += QStringLiteral("<dd>") + item + QStringLiteral("<br>");
    return text.isEmpty() ? QStringLiteral("<dd>") + html(none) + QStringLiteral("<br>") : text;
  };
  QString files;
  for (const QString& path : m_pathBox->getList())
    files += QStringLiteral("<dd>") + m_project->determineRelativePathFile(path) + QStringLiteral("<br>");
  QList<QDStTestedTag*> unchecked;
  m_selector->getItems(unchecked, false);
  QStringList classes, packages, functions, methods;
  for (QDStTestedTag* tag : unchecked) {
    const QString name = tag->qualifiedName();
    QStringList* list = nullptr;
    if (tag->inherits("QDStAClassTag")) list = &classes;
    else if (tag->inherits("QDStAPackageTag")) list = &packages;
    else if (QLatin1String(tag->metaObject()->className()) == QLatin1String("QDStAFunctionTag")) list = &functions;
    else if (QLatin1String(tag->metaObject()->className()) == QLatin1String("QDStAMethodTag")) list = &methods;
    if (list && !list->contains(name)) list->append(name);
  }
  const QString sectionFiles = html("<HTML><body><p><font face=Comic Sans MS color=#001681><b>Application "
                                    "files:</b></font><p>%1</body></HTML>")
                                   .arg(files);
  const QString sectionClasses = html("<HTML><body><p><font face=Comic Sans MS color=#001681><b>Classes excluded "
                                      "from instrumentation:</b></font><p>%1</body></HTML>")
                                     .arg(entries(classes, "No class selected."));
  const QString sectionPackages = html("<HTML><body><p><font face=Comic Sans MS color=#001681><b>Packages excluded "
                                       "from instrumentation:</b></font><p>%1</body></HTML>")
                                      .arg(entries(packages, "No package selected."));
  const QString sectionFunctions = html("<HTML><body><p><font face=Comic Sans MS color=#001681><b>Functions "
                                        "excluded from instrumentation:</font><p>%1</body></HTML>")
                                       .arg(entries(functions, "No function selected."));
  const QString sectionMethods = html("<HTML><body><p><font face=Comic Sans MS color=#001681><b>Methods excluded "
                                      "from instrumentation:</b></font><p>%1</body></HTML>")
                                     .arg(entries(methods, "No method selected."));
  if (m_language == 2 || m_language == 8) return sectionFiles + sectionClasses + sectionMethods;
  if (m_language == 4) return sectionFiles + sectionPackages + sectionFunctions;
  return sectionFiles + sectionFunctions;
}

void QDStObservationWizard::finish() {
  showWaitDialog(tr("Updating your project..."));
  if (m_language == 8) {
    const QString mainClass = m_node->currentConfiguration()
                                  ? m_node->currentConfiguration()->property(QStringLiteral("javaMainClass")).toString()
                                  : QString();
    QDStNodeSource* mainSource = nullptr;
    for (QDStData* child : m_node->childrenOfClass("QDStNodeSource", false)) {
      auto* source = static_cast<QDStNodeSource*>(child);
      source->setState(QDStNode::ExcludeForBuild);
      if (mainSource) continue;
      auto* file = source->file();
      if (!file) continue;
      for (QDStATag* tag : file->classes(true, true))
        if (tag->isARootItem() && tag->isInstrumentable() && mainClass.contains(tag->qualifiedName())) {
          mainSource = source;
          break;
        }
    }
    if (mainSource) {
      mainSource->setState(QDStNode::IncludeForBuild);
      m_node->addChild(mainSource, nullptr);
    }
  }
  m_project->addChild(m_node, nullptr);
  closeWaitDialog();
}

void QDStObservationWizard::cancel() {
  if (!m_node) return;
  m_node->remove();
  delete m_node;
}

void QDStObservationWizard::help() {
  qWarning("QDStObservationWizard::help called");
  openDocument(QStringLiteral("help://#activity-observation"));
}
