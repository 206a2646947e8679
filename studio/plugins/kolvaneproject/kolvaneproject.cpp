// The project plug-in: the project, its explorer dock, and the batch requests.
#include "kolvaneproject.h"

#include "project/qdstconfiguration.h"
#include "project/qdstdata.h"
#include "project/qdstnode.h"
#include "project/qdstproject.h"
#include "project/qdstprojectpref.h"
#include "project/qdstudiowindow.h"
#include "project/qdstui.h"
#include "projectfiles/qdstsubproject.h"
#include "projectfiles/qdsttargetpackage.h"
#include "toolkit/qdlistview.h"
#include "toolkit/qdlogmonitor.h"
#include "toolkit/qdmessagebox.h"
#include "toolkit/qdprogressmonitor.h"
#include "windows/qdstbuildtoolbar.h"
#include "windows/qdstprojectview.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QDateTime>
#include <QDockWidget>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLocale>
#include <QMainWindow>
#include <QPushButton>
#include <QSaveFile>
#include <QSettings>
#include <QTextStream>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <cstdio>

namespace {

// The result of the last initialisation of the project model, and the
// working directory that was current when the last project was opened.
bool g_initialized = false;
QString g_workingDirectory;

// The kinds of output files the result list holds, in order.
const char* const kResultKinds[] = {"XRD", "TSF", "FDC", "TIO", "TDF", "TZF", "TMF"};

const QString kExportFeature = QStringLiteral("KolvaneHtmlExport");

// The virtual testers whose system-test report data (first line naming a
// "DVS_" generator) close their root scenario "KO", added to failures.
// Component-test report data are judged by QDStNode::testsPassed.
bool systemTestsPassed(QDStNode* node, QStringList* failures) {
  bool passed = true;
  QStringList rods;
  node->outFileNames(QStringLiteral("ROD"), rods);
  for (const QString& name : rods) {
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly) || !file.readLine().contains("DVS_")) continue;
    while (!file.atEnd()) {
      if (!file.readLine().trimmed().startsWith("BC \"\" \"0\" \"KO\"")) continue;
      passed = false;
      failures->append(KolvaneProject::tr("%1: the virtual tester failed").arg(QDir::toNativeSeparators(name)));
      break;
    }
  }
  return passed;
}

StudioInterface* studio() { return QDStData::studioIFace(); }

QString productName() {
  StudioInterface* s = studio();
  return s ? s->productName() : QStringLiteral("Halcyra Kolvane");
}

// Whether a user can answer a message box now.
bool interactive() {
  return !QDStProject::modeBatch() && QGuiApplication::platformName() != QLatin1String("offscreen");
}

QWidget* topLevelOf(QWidget* w) { return w ? w->window() : (studio() ? studio()->mainWindow() : nullptr); }

// A progress monitor nobody cancels, for the batch export.
class BatchProgress : public QDIProgressMonitor {
public:
  void cancel() override { m_cancelled = true; }
  void setProgress(int progress, int total) override {
    m_progress = progress;
    m_total = total;
  }
  void setProgress(int progress) override { m_progress = progress; }
  bool wasCanceled() const override { return m_cancelled; }
  int totalSteps() const override { return m_total; }
  int progress() const override { return m_progress; }

private:
  bool m_cancelled = false;
  int m_total = 0;
  int m_progress = 0;
};

// The report kinds of the export: viewer feature, label, output-file kind
// (null: the files the viewer accepts).
struct ReportKind {
  const char* feature;
  const char* label;
  const char* kind;
};
const ReportKind kReportKinds[] = {
    {"Svi", QT_TRANSLATE_NOOP("KolvaneProject", "Memory Profile"), "TMF"},
    {"Duv", QT_TRANSLATE_NOOP("KolvaneProject", "Code Coverage"), "FDC"},
    {"Ruz", QT_TRANSLATE_NOOP("KolvaneProject", "Static Metrics"), "MET"},
    {"Reporter", QT_TRANSLATE_NOOP("KolvaneProject", "Test"), "XRD"},
    {"Tvi", QT_TRANSLATE_NOOP("KolvaneProject", "Performance Profile"), "TZF"},
    {"Kvx", QT_TRANSLATE_NOOP("KolvaneProject", "Chart Results"), "KVX"},
    {"CRC", QT_TRANSLATE_NOOP("KolvaneProject", "Code Review"), nullptr},
};

// The entry page a viewer wrote in its sub-directory: index.html, else its first page.
QString entryPage(const QString& directory) {
  QDir dir(directory);
  if (dir.exists(QStringLiteral("index.html"))) return QStringLiteral("index.html");
  const QStringList pages = dir.entryList({QStringLiteral("*.html"), QStringLiteral("*.htm")}, QDir::Files, QDir::Name);
  return pages.value(0);
}

}  // namespace

KolvaneProject::~KolvaneProject() {
  // At the end of the process the application may be gone already: the
  // windows went with it, and the project is left to the process's end.
  if (!QCoreApplication::instance()) return;
  delete _projectView;
  delete _projectDockWindow;
}

QString KolvaneProject::description() const { return tr("Project", "The Plugin Description"); }
QString KolvaneProject::author() const {
  return tr("Copyright Halcyra Software. All rights reserved.", "The Plugin Author");
}
QString KolvaneProject::version() const { return tr("Version 2.0", "The Plugin Version"); }

QString KolvaneProject::pluginName() { return tr("Halcyra Kolvane Project", "Plugin Name"); }
QString KolvaneProject::pluginDescription() { return tr("Halcyra Kolvane Project Description", "Plugin Description"); }
QString KolvaneProject::pluginCompanyName() { return tr("Halcyra Software", "Plugin Company Name"); }
QString KolvaneProject::pluginCompanyDescription() {
  return tr("Halcyra and Kolvane are trademarks of Halcyra Software.", "Plugin Company Description");
}
QString KolvaneProject::pluginCopyRight() {
  return tr("Copyright Halcyra Software. All rights reserved.", "Plugin CopyRight");
}
QString KolvaneProject::pluginVersion() { return tr("Version 1.1.0", "Plugin Version"); }
QDate KolvaneProject::pluginCreation() { return QDate::currentDate(); }

void KolvaneProject::initialize(QUnknownInterface* component, QDRes* settings) {
  StudioInterface* s = component ? studioInterfaceOf(component) : nullptr;
  QDStData::initialize(s, settings);
  g_initialized = QDStTargetPackage::initialize(s, settings);
  checkPlugin();
  g_initialized = QDStConfiguration::initialize(s, settings);
  checkPlugin();
}

bool KolvaneProject::checkPlugin() const {
  if (!g_initialized && studio())
    QDMessageBox::warning(studio()->mainWindow(), interactive(), productName(),
                          tr("Kolvane Project plugin intialization error, see error details in the menu View > Other "
                             "Window > Output Window\n"));
  return g_initialized;
}

bool KolvaneProject::checkStudioInterface(QWidget* parent) const {
  if (studio()) return true;
  QDMessageBox::critical(topLevelOf(parent), interactive(),
                         QCoreApplication::translate("KolvaneProject_Plugin", "Project Plugin Intialization Fatal Error",
                                                     "Message Box Title"),
                         QCoreApplication::translate("KolvaneProject_Plugin",
                                                     "Unable to connect the plugin to the Studio Interface",
                                                     "Message Box Contents"));
  return false;
}

void KolvaneProject::connectAccepted(QObject* sender, const char* signal) {
  if (QDStProjectPref* prefs = QDStData::preferences()) connect(sender, signal, prefs, SLOT(prefDialogAccepted()));
}

void KolvaneProject::connectRejected(QObject* sender, const char* signal) {
  if (QDStProjectPref* prefs = QDStData::preferences()) connect(sender, signal, prefs, SLOT(prefDialogRejected()));
}

PreferenceItem* KolvaneProject::preferenceSettings() {
  QDStProjectPref* prefs = QDStData::preferences();
  return prefs ? prefs->preferenceSettings() : nullptr;
}

QStringList KolvaneProject::accept() { return {QStringLiteral("*.kvp"), QStringLiteral("*.kvw")}; }

QStringList KolvaneProject::filters() {
  return {tr("All Projects", "Project Files Filters") + QStringLiteral(" (*.kvp;*.kvw)")};
}

QString KolvaneProject::projectName() const { return _project ? _project->name() : QString(); }

void KolvaneProject::error(const QString& text) const {
  QDILogMonitor* log = studio() ? studio()->logMonitor() : nullptr;
  if (log)
    log->error(text + u'\n');
  else
    std::fprintf(stderr, "%s\n", qPrintable(text));
}

void KolvaneProject::takeProject(QDStProject* project) {
  _project = project;
  if (QDStProjectPref* prefs = QDStData::preferences())
    connect(prefs, &QDStProjectPref::updated, project, &QDStProject::prefUpdated, Qt::UniqueConnection);
  if (project->isOpen()) {
    g_workingDirectory = QDir::currentPath();
    QDir::setCurrent(project->directory());
  }
}

QDStudioWidget* KolvaneProject::create(const QStringList& files, QWidget* parent, const char* name) {
  if (!checkPlugin() || !checkStudioInterface(parent) || files.isEmpty()) return _projectView;
  const QString file = QFileInfo(files.first()).absoluteFilePath();
  if (!QFileInfo(file).isFile()) {
    QDMessageBox::warning(topLevelOf(parent), interactive(), productName(),
                          tr("%1\nfile not found\n", "%1 is the file name").arg(files.first()));
    return _projectView;
  }
  if (_project) {
    close();
    if (_project && _project->isOpen()) return _projectView;
  }
  saveProjectViewGeometry();
  auto* project = new QDStProject(file);
  _project = project;
  if (project->isValid()) {
    takeProject(project);
    return showProjectView(parent, name);
  }
  delete _project;
  delete _projectDockWindow;
  delete _projectView;
  return nullptr;
}

QDStudioWidget* KolvaneProject::createnew(QWidget* parent, const char* name) {
  if (!checkPlugin()) return _projectView;
  close();
  if (_project && _project->isOpen()) return _projectView;
  if (!checkStudioInterface(parent)) return _projectView;
  // A new project: an empty project file where the user says.
  const QString file = QDStUserInterface::current()->askSaveFileName(tr("New Project"), QDir::currentPath(), filters());
  if (file.isEmpty()) return _projectView;
  const QFileInfo info(file);
  auto* project = new QDStProject(info.completeBaseName(), info.absolutePath());
  project->create(info.absoluteFilePath());
  project->save();
  takeProject(project);
  return project->isOpen() ? showProjectView(parent ? parent : studio()->mainWindow(), name) : _projectView;
}

QDStudioWidget* KolvaneProject::showProjectView(QWidget*, const char* name) {
  if (!_project || !_project->isOpen()) {
    delete _project;
    delete _projectDockWindow;
    delete _projectView;
    return nullptr;
  }
  auto* mainWindow = qobject_cast<QMainWindow*>(studio() ? studio()->mainWindow() : nullptr);
  if (!_projectView) {
    _projectDockWindow = new QDockWidget(tr("Project Window", "Project Widget Name"));
    _projectDockWindow->setObjectName(QStringLiteral("project-window"));
    _projectDockWindow->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                                    QDockWidget::DockWidgetFloatable);
    _projectView = new QDStProjectView(_projectDockWindow, name ? name : "project-view");
    _projectDockWindow->setWidget(_projectView);
    if (mainWindow) {
      mainWindow->addDockWidget(Qt::RightDockWidgetArea, _projectDockWindow);
      mainWindow->resizeDocks({_projectDockWindow.data()}, {275}, Qt::Horizontal);
    }
  }
  _projectDockWindow->show();
  if (QDStProjectPref* prefs = QDStData::preferences()) {
    const QDStProjectViewPref view = prefs->view();
    const QRect r = view.geometry;
    if (r.isValid()) {
      if (mainWindow && view.place == 0 && (view.dock == Qt::LeftDockWidgetArea || view.dock == Qt::RightDockWidgetArea ||
                                            view.dock == Qt::TopDockWidgetArea || view.dock == Qt::BottomDockWidgetArea))
        mainWindow->addDockWidget(Qt::DockWidgetArea(view.dock), _projectDockWindow);
      _projectDockWindow->setFloating(view.place != 0);
      _projectDockWindow->setGeometry(r.left(), r.top(), r.right() - r.left() + 1, r.bottom() - r.top() + 1);
      _projectDockWindow->updateGeometry();
    }
  }
  _projectView->setProject(_project);
  return _projectView;
}

void KolvaneProject::saveProjectViewGeometry() {
  QDStProjectPref* prefs = QDStData::preferences();
  if (!prefs || !_projectDockWindow) return;
  QDStProjectViewPref view = prefs->view();
  view.geometry = _projectDockWindow->geometry();
  view.place = _projectDockWindow->isFloating() ? 1 : 0;
  if (auto* mainWindow = qobject_cast<QMainWindow*>(studio() ? studio()->mainWindow() : nullptr))
    view.dock = mainWindow->dockWidgetArea(_projectDockWindow);
  prefs->setView(view);
}

void KolvaneProject::setBatchMode(bool on) { QDStProject::setModeBatch(on); }

void KolvaneProject::close() {
  saveProjectViewGeometry();
  if (_project) {
    // The modified sub-projects, then the project itself, by label.
    QMap<QString, QDStProject*> items;
    QStringList labels;
    auto collect = [&](QDStProject* p) {
      const QString label = p->name() + QStringLiteral(" - ") + p->directory();
      items.insert(label, p);
      labels.append(label);
    };
    for (QDStData* d : _project->childrenOfClass("QDStSubProject", true))
      if (d->isModified()) collect(static_cast<QDStProject*>(d));
    if (_project->isModified() && _project->isValid()) collect(_project);
    if (!items.isEmpty()) {
      if (QDStProject::modeBatch() || !interactive()) {
        for (QDStProject* p : std::as_const(items)) p->saveProject();
      } else {
        QDialog dialog(studio() ? studio()->mainWindow() : nullptr);
        dialog.setWindowTitle(tr("Save Project and Sub-Projects"));
        auto* layout = new QVBoxLayout(&dialog);
        layout->setContentsMargins(5, 5, 5, 5);
        auto* list = new QDListBox(tr("Select project to save:"), 1, QDListBox::SelectButtons, &dialog);
        list->additem(labels);
        list->setChecked(labels);
        layout->addWidget(list);
        auto* row = new QHBoxLayout;
        row->setSpacing(5);
        auto* ok = new QPushButton(tr("&Ok"), &dialog);
        auto* cancel = new QPushButton(tr("&Cancel"), &dialog);
        connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
        connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
        row->addWidget(ok);
        row->addWidget(cancel);
        layout->addLayout(row);
        if (dialog.exec() != QDialog::Accepted) return;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        for (const QString& label : list->getchecked())
          if (QDStProject* p = items.value(label)) p->saveProject();
        QApplication::restoreOverrideCursor();
      }
    }
    if (_projectView) _projectView->setProject(nullptr);
    _project->close();
    delete _project;
    if (!g_workingDirectory.isEmpty()) QDir::setCurrent(g_workingDirectory);
  }
  if (_projectView) {
    _projectView->setProject(nullptr);
    delete _projectView;
    delete _projectDockWindow;
  }
}

bool KolvaneProject::isOpen() const { return _project && _project->isOpen(); }

QDStNode* KolvaneProject::nodeByPath(const QString& path) const {
  if (!_project) return nullptr;
  if (path.isEmpty() || path == QLatin1String(".")) return _project;
  return QDStNode::toNode(_project->findNode(path));
}

void KolvaneProject::build(const QString& node, QObject* receiver, const char* member) {
  request(Build, node, receiver, member);
}
void KolvaneProject::rebuild(const QString& node, QObject* receiver, const char* member) {
  request(Rebuild, node, receiver, member);
}
void KolvaneProject::execute(const QString& node, QObject* receiver, const char* member) {
  request(Execute, node, receiver, member);
}
void KolvaneProject::clean(const QString& node, QObject* receiver, const char* member) {
  request(Clean, node, receiver, member);
}

void KolvaneProject::connectReceiver(QObject* receiver, const char* member) {
  if (!receiver || !member || !*member) return;
  // The member is a slot signature, possibly with Qt's SLOT() code in front.
  QByteArray slot(member);
  if (slot.at(0) >= '0' && slot.at(0) <= '9') slot.remove(0, 1);
  slot = slot.left(slot.indexOf('('));
  for (const auto& r : std::as_const(m_receivers))
    if (r.first == receiver && r.second == slot) return;
  m_receivers.append({receiver, slot});
  // Delivered from the event loop: the receiver may end the process there,
  // which it cannot do before the loop runs.
  connect(
      this, &QDStProjectPlugin::executionTerminated, receiver,
      [receiver, slot](int state) {
        QMetaObject::invokeMethod(receiver, slot.constData(), Qt::DirectConnection,
                                  Q_ARG(ProjectInterface::ExecutionState, ProjectInterface::ExecutionState(state)));
      },
      Qt::QueuedConnection);
}

void KolvaneProject::request(Action action, const QString& path, QObject* receiver, const char* member) {
  connectReceiver(receiver, member);
  if (!_project) {
    error(tr("Project is not opened"));
    emit executionTerminated(ProjectInterface::Failed);
    return;
  }
  QDStProject::setModeBatch(true);
  QDStNode* node = nodeByPath(path);
  _runNode = node;
  if (!node) {
    error(tr("%1 : Unable to found the node", "%1 is a name").arg(path));
    emit executionTerminated(ProjectInterface::NodeNotFound);
    return;
  }
  // One request at a time: the first one's end would be taken for the second's.
  if (m_waiting || _project->isRunning()) {
    error(tr("%1 : a build or an execution is already running").arg(path));
    emit executionTerminated(ProjectInterface::Failed);
    return;
  }
  if (action == Clean) {
    node->clean();
    emit executionTerminated(ProjectInterface::Succeeded);
    return;
  }
  m_action = action;
  m_waiting = true;
  connect(node, &QDStNode::buildExecuteFinished, this, &KolvaneProject::endOfBuild, Qt::UniqueConnection);
  switch (action) {
    case Build: node->build(); break;
    case Rebuild: node->rebuild(); break;
    case Execute: node->execute(); break;
    case Clean: break;
  }
}

void KolvaneProject::endOfBuild() {
  if (!m_waiting) return;
  if (_runNode) disconnect(_runNode, &QDStNode::buildExecuteFinished, this, &KolvaneProject::endOfBuild);
  // The node's chain has ended; the verdict waits until no script of the project still runs.
  auto* poll = new QTimer(this);
  connect(poll, &QTimer::timeout, this, [this, poll] {
    if (_project && _project->isRunning()) return;
    poll->deleteLater();
    finishRun();
  });
  poll->start(20);
}

void KolvaneProject::finishRun() {
  m_waiting = false;
  QDStNode* node = _runNode;
  if (!node || !_project) {
    emit executionTerminated(ProjectInterface::Failed);
    return;
  }
  auto result = node->lastExecutionResult();
  // A build that found everything up to date ran nothing and completed.
  if (m_action == Build && result == QDStData::ExecUnknown) result = QDStData::ExecSucceeded;
  if (result != QDStData::ExecSucceeded) {
    emit executionTerminated(result == QDStData::ExecStopped ? ProjectInterface::Stopped : ProjectInterface::Failed);
    return;
  }
  if (!writeResultList(node, _project->directory() + QDir::separator() + QStringLiteral("caskel.log"))) {
    error(tr("%1: unable to write the result list")
              .arg(QDir::toNativeSeparators(_project->directory() + QStringLiteral("/caskel.log"))));
    emit executionTerminated(ProjectInterface::NodeNotFound);
    return;
  }
  // The scripts end well whatever the verdicts: a run passes only when its tests did.
  QStringList failures;
  if (m_action != Build && (!node->testsPassed(&failures) | !systemTestsPassed(node, &failures))) {
    for (const QString& f : failures) error(f);
    emit executionTerminated(ProjectInterface::Failed);
    return;
  }
  emit executionTerminated(ProjectInterface::Succeeded);
}

bool KolvaneProject::writeResultList(QDStNode* node, const QString& file) {
  QStringList files;
  for (const char* kind : kResultKinds) node->outFileNames(QLatin1String(kind), files);
  QSaveFile out(file);
  if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  for (const QString& f : files) {
    out.write(f.toLocal8Bit());
    out.write("\n");
  }
  return out.commit();
}

void KolvaneProject::exportHTML(const QString& given, const QString& path) {
  // The project's directory is the working directory now: a relative export
  // directory is taken from where the studio was started.
  const QString directory = QDir::isRelativePath(given) && !given.isEmpty() && !g_workingDirectory.isEmpty()
                                ? QDir(g_workingDirectory).filePath(given)
                                : given;
  if (!_project) {
    error(tr("Project is not opened"));
    return;
  }
  QDStProject::setModeBatch(true);
  _runNode = nodeByPath(path);
  if (!_runNode) {
    error(tr("%1 : Unable to found the node").arg(path));
    return;
  }
  StudioInterface* s = studio();
  QUnknownInterface* iface = nullptr;
  if (s) s->queryPluginInterface(kExportFeature, QDStInterfaceId::exporter, &iface);
  auto* exporter = dynamic_cast<QDStFeatureRunInterface*>(iface);
  if (!exporter) {
    if (iface) iface->release();
    // Without the export plug-in the viewers export their reports themselves.
    exportThroughViewers(directory, _runNode);
    return;
  }
  // The export plug-in takes its directory from its settings: the entry is
  // set for this export and given its old value back afterwards.
  QSettings settings;
  settings.beginGroup(QLatin1Char('/') + kExportFeature);
  const QString previous = settings.value(QStringLiteral("directory"), QString()).toString();
  settings.setValue(QStringLiteral("directory"), directory);
  settings.sync();
  exporter->run(kExportFeature, s, nullptr);
  settings.setValue(QStringLiteral("directory"), previous);
  settings.endGroup();
  exporter->release();
}

void KolvaneProject::exportThroughViewers(const QString& directory, QDStNode* node) {
  StudioInterface* s = studio();
  QDILogMonitor* log = s ? s->logMonitor() : nullptr;
  if (!s || directory.isEmpty()) {
    error(tr("%1\n\nUnable to create the export directory.\nChange it.").arg(directory));
    return;
  }
  QDir exportDir(directory);
  if (!exportDir.exists() && !QDir().mkdir(directory)) {
    error(tr("%1\n\nUnable to create the export directory.\nChange it.", "Message Box Warning Text, %1 is the export path")
              .arg(directory));
    return;
  }
  exportDir.setPath(QFileInfo(directory).absoluteFilePath());
  struct Entry {
    QString label;
    QString page;
  };
  QList<Entry> entries;
  BatchProgress progress;
  for (const QString& feature : s->featureList(QDStInterfaceId::viewer)) {
    if (feature == QLatin1String("Tracer") || feature == QLatin1String("Tpm")) continue;
    QString label = feature;
    const char* kind = nullptr;
    for (const ReportKind& k : kReportKinds)
      if (feature == QLatin1String(k.feature)) {
        label = tr(k.label);
        kind = k.kind;
      }
    // Only the kinds the node has results of.
    if (kind) {
      QStringList results;
      node->outFileNames(QLatin1String(kind), results);
      if (results.isEmpty()) continue;
    }
    QStringList files;
    QUnknownInterface* viewerIface = nullptr;
    node->outFileNameForViewer(feature, files, &viewerIface);
    auto* viewer = dynamic_cast<QDStViewerPlugin*>(viewerIface);
    if (!viewer || files.isEmpty()) {
      if (viewerIface) viewerIface->release();
      continue;
    }
    const QString sub = exportDir.filePath(feature);
    if (!QDir().mkpath(sub)) {
      error(tr("%1\n\nUnable to create the export directory.\nChange it.").arg(exportDir.absolutePath()));
      viewerIface->release();
      continue;
    }
    if (QDStViewerWindow* window = viewer->create(files, nullptr, "export")) {
      window->setMode(5);
      window->exportHTML(sub, QStringLiteral("index"), &progress, log);
      delete window;
    }
    viewerIface->release();
    const QString page = entryPage(sub);
    if (page.isEmpty()) {
      error(tr("%1: the viewer %2 wrote no page").arg(QDir::toNativeSeparators(sub), feature));
      continue;
    }
    entries.append({label, feature + QLatin1Char('/') + page});
  }
  // The index page, well-formed XHTML.
  const QString index = exportDir.filePath(QStringLiteral("index.html"));
  QSaveFile out(index);
  if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    error(tr("%1\n\nUnable to generate the index file.", "Message Box Warning Text, %1 is the export path").arg(index));
    return;
  }
  const QString title = node->name().toHtmlEscaped();
  QString page;
  QTextStream html(&page);
  html << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
       << "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
          "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">\n"
       << "<!-- This file was generated by Halcyra Kolvane --><!-- please do not modify this file -->\n"
       << "<html xmlns=\"http://www.w3.org/1999/xhtml\"><head>"
       << "<meta http-equiv=\"content-type\" content=\"text/html; charset=UTF-8\"/>"
       << "<title>Kolvane Report of " << title << "</title></head><body>\n"
       << "<h1>Report Index of " << title << "</h1>\n<hr/>\n<ul>\n";
  for (const Entry& e : std::as_const(entries)) {
    const QString href = QString::fromLatin1(QUrl::toPercentEncoding(e.page, "/"));
    html << "<li><a href=\"" << href.toHtmlEscaped() << "\">" << e.label.toHtmlEscaped() << "</a></li>\n";
  }
  if (entries.isEmpty()) html << "<li>" << tr("No report").toHtmlEscaped() << "</li>\n";
  html << "</ul>\n<hr/>\n<p><i>"
       << (tr("Generated on ") + QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat)).toHtmlEscaped()
       << "</i></p></body></html>\n";
  html.flush();
  out.write(page.toUtf8());
  if (!out.commit()) {
    error(tr("%1\n\nUnable to generate the index file.").arg(index));
    return;
  }
  if (log) log->log(tr("%1\n\nThe HTML report exportation succeeded.").arg(index) + u'\n');
}

void KolvaneProject::setCurrentConfiguration(const QString& name) {
  // A name the project does not know is not made current.
  if (!name.isEmpty() && isOpen() && _project->initialConfiguration(name)) _project->setCurrentConfiguration(name);
}

QString KolvaneProject::currentConfiguration() { return isOpen() ? _project->currentConfigurationName() : QString(); }

QString KolvaneProject::directory() const { return _project ? _project->directory() : QString(); }
QString KolvaneProject::absFilePath() const { return _project ? _project->path() : QString(); }

void KolvaneProject::save() {
  if (_project) _project->save();
}

void KolvaneProject::saveAs() {
  if (_project) _project->saveAs();
}

bool KolvaneProject::modified() const { return _project && _project->isModified(); }

QDStudioWidget* KolvaneProject::projectWindow() { return _projectView; }

void KolvaneProject::getSelectedNode(QTextStream& stream) {
  if (!_projectView) return;
  if (QDStData* item = _projectView->selectedData()) item->write(stream, 0);
}

PDataInterface* KolvaneProject::projectObject() { return _project.data(); }

PDataInterface* KolvaneProject::focusObject() {
  if (!isOpen()) return nullptr;
  if (QDStProject::modeBatch()) return _runNode.data();
  return _projectView ? _projectView->selectedData() : nullptr;
}

void KolvaneProject::addNewProject() {
  if (isOpen()) _project->addNewProject();
}
void KolvaneProject::addExistingProject() {
  if (isOpen()) _project->addExistingProject();
}
void KolvaneProject::importProject() {
  if (isOpen()) _project->importProject();
}

bool KolvaneProject::isRunning() const { return isOpen() && _project->isRunning(); }

QStringList KolvaneProject::tdpDirList() const {
  QDStProjectPref* prefs = QDStData::preferences();
  return prefs ? prefs->tdpDirectories() : QStringList();
}

void KolvaneProject::addFiles(const QStringList& files, PDataInterface* where) {
  QObject* object = where ? where->object() : nullptr;
  if (QDStNode* node = object && object->inherits("QDStNode") ? static_cast<QDStNode*>(object) : nullptr)
    node->addFiles(files, node, nullptr);
}
