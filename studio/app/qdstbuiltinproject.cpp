// Projects opened and run by the studio itself.
#include "qdstbuiltinproject.h"

#include "project/qdstconfiguration.h"
#include "project/qdstdata.h"
#include "project/qdstnode.h"
#include "project/qdstproject.h"
#include "projectfiles/qdsttargetpackage.h"
#include "toolkit/qdinstall.h"
#include "windows/qdstbuildtoolbar.h"
#include "windows/qdstprojectview.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

QDStBuiltinProject::QDStBuiltinProject(StudioInterface* studio, QObject* parent) : QObject(parent), m_studio(studio) {}

QDStBuiltinProject::~QDStBuiltinProject() {
  delete m_view;
  delete m_project;
}

long QDStBuiltinProject::queryInterface(const QUuid& id, QUnknownInterface** result) {
  if (!result) return QDStNoInterface;
  *result = nullptr;
  if (id != QDStInterfaceId::project && id != QDStInterfaceId::unknown) return QDStNoInterface;
  *result = this;
  return 0;
}

QStringList QDStBuiltinProject::filters() { return {tr("Projects (*.kvp)")}; }

void QDStBuiltinProject::initializeModel() {
  static bool done = false;
  if (done) return;
  done = true;
  QDStData::initialize(m_studio, nullptr);
  QDStTargetPackage::initialize(m_studio, nullptr);
  QDStConfiguration::initialize(m_studio, nullptr);
}

QString QDStBuiltinProject::projectName() const { return m_project ? m_project->name() : QString(); }

QDStudioWidget* QDStBuiltinProject::create(const QStringList& files, QWidget* parent, const char* name) {
  if (files.isEmpty()) return nullptr;
  initializeModel();
  close();
  if (isOpen()) return m_view;
  const QString file = QFileInfo(files.first()).absoluteFilePath();
  if (!QFileInfo(file).isFile() || QDStProject::detectFormat(file) == QDStProject::NotAProject ||
      QDStProject::detectFormat(file) == QDStProject::NoReadAccess) {
    if (QDILogMonitor* log = m_studio->logMonitor())
      log->error(tr("%1: not a project file").arg(QDir::toNativeSeparators(file)) + u'\n');
    return nullptr;
  }
  m_project = new QDStProject(file);
  if (!m_project->isOpen()) {
    delete m_project;
    m_project = nullptr;
    return nullptr;
  }
  if (!m_batch) {
    if (!m_view) m_view = new QDStProjectView(parent, name ? name : "project-view");
    m_view->setProject(m_project);
  }
  return m_view;
}

QDStudioWidget* QDStBuiltinProject::createnew(QWidget*, const char*) { return nullptr; }

void QDStBuiltinProject::setBatchMode(bool on) {
  m_batch = on;
  QDStProject::setModeBatch(on);
}

QDStudioWidget* QDStBuiltinProject::projectWindow() { return m_view; }

void QDStBuiltinProject::close() {
  if (!m_project || m_project->isRunning()) return;
  if (m_view) m_view->setProject(nullptr);
  m_project->close();
  delete m_project;
  m_project = nullptr;
}

bool QDStBuiltinProject::isOpen() const { return m_project && m_project->isOpen(); }

void QDStBuiltinProject::build(const QString& node, QObject* receiver, const char* member) {
  run(Build, node, receiver, member);
}
void QDStBuiltinProject::rebuild(const QString& node, QObject* receiver, const char* member) {
  run(Rebuild, node, receiver, member);
}
void QDStBuiltinProject::execute(const QString& node, QObject* receiver, const char* member) {
  run(Execute, node, receiver, member);
}
void QDStBuiltinProject::clean(const QString& node, QObject* receiver, const char* member) {
  run(Clean, node, receiver, member);
}

void QDStBuiltinProject::run(Action action, const QString& path, QObject* receiver, const char* member) {
  m_receiver = receiver;
  m_member = member ? QByteArray(member) : QByteArray();
  if (!m_project || m_running) {
    QTimer::singleShot(0, this, [this] { finish(NodeNotFound); });
    return;
  }
  QDStNode* node = path.isEmpty() ? m_project : QDStNode::toNode(m_project->findNode(path));
  if (!node) {
    if (QDILogMonitor* log = m_studio->logMonitor()) log->error(tr("No node '%1' in the project.").arg(path) + u'\n');
    QTimer::singleShot(0, this, [this] { finish(NodeNotFound); });
    return;
  }
  m_running = node;
  m_chainEnded = false;
  connect(node, &QDStNode::buildExecuteFinished, this, [this] { m_chainEnded = true; });
  switch (action) {
    case Build: node->build(); break;
    case Rebuild: node->rebuild(); break;
    case Execute: node->execute(); break;
    case Clean:
      node->clean();
      m_chainEnded = true;
      break;
  }
  // The run has ended once the chain has and no script of the tree still runs.
  auto* poll = new QTimer(this);
  connect(poll, &QTimer::timeout, this, [this, poll, action] {
    if (!m_chainEnded || m_project->isRunning()) return;
    poll->deleteLater();
    QDStNode* n = m_running;
    disconnect(n, &QDStNode::buildExecuteFinished, this, nullptr);
    m_running = nullptr;
    if (action == Clean) {
      finish(Succeeded);
      return;
    }
    auto result = n->lastExecutionResult();
    // A build that found everything up to date ran nothing and completed.
    if (action == Build && result == QDStData::ExecUnknown) result = QDStData::ExecSucceeded;
    // The scripts end well whatever the verdicts: a run passes only when its tests did.
    QStringList failures;
    if (result == QDStData::ExecSucceeded && action != Build && !n->testsPassed(&failures)) {
      if (QDILogMonitor* log = m_studio->logMonitor())
        for (const QString& f : failures) log->error(f + u'\n');
      finish(Failed);
      return;
    }
    finish(result == QDStData::ExecSucceeded ? Succeeded : result == QDStData::ExecStopped ? Stopped : Failed);
  });
  poll->start(20);
}

void QDStBuiltinProject::finish(ExecutionState state) {
  if (!m_receiver || m_member.isEmpty()) return;
  // The member is a slot signature, possibly with Qt's SLOT() code in front.
  QByteArray name = m_member;
  if (!name.isEmpty() && name.at(0) >= '0' && name.at(0) <= '9') name.remove(0, 1);
  name = name.left(name.indexOf('('));
  QMetaObject::invokeMethod(m_receiver, name.constData(), Qt::DirectConnection,
                            Q_ARG(ProjectInterface::ExecutionState, state));
}

void QDStBuiltinProject::exportHTML(const QString& directory, const QString&) {
  // HTML reports are written by the report viewers' export, which this
  // project holder does not drive.
  if (QDILogMonitor* log = m_studio->logMonitor())
    log->error(tr("HTML export to %1 is not available without the project plug-in.").arg(directory) + u'\n');
}

void QDStBuiltinProject::setCurrentConfiguration(const QString& name) {
  if (m_project && m_project->initialConfiguration(name)) m_project->setCurrentConfiguration(name);
}

QString QDStBuiltinProject::currentConfiguration() {
  return m_project ? m_project->currentConfigurationName() : QString();
}

QString QDStBuiltinProject::directory() const { return m_project ? m_project->directory() : QString(); }
QString QDStBuiltinProject::absFilePath() const { return m_project ? m_project->path() : QString(); }

void QDStBuiltinProject::save() {
  if (m_project) m_project->saveProject();
}

void QDStBuiltinProject::saveAs() {
  if (m_project) m_project->saveAs();
}

bool QDStBuiltinProject::modified() const { return m_project && m_project->isModified(); }

void QDStBuiltinProject::getSelectedNode(QTextStream&) {}

PDataInterface* QDStBuiltinProject::projectObject() { return m_project; }

PDataInterface* QDStBuiltinProject::focusObject() {
  return m_view ? static_cast<PDataInterface*>(m_view->selectedData()) : nullptr;
}

bool QDStBuiltinProject::isRunning() const { return m_running || (m_project && m_project->isRunning()); }

QStringList QDStBuiltinProject::tdpDirList() const { return {QDInstall::targetDir()}; }

void QDStBuiltinProject::addFiles(const QStringList& files, PDataInterface*) {
  if (m_project) m_project->addFiles(files);
}

QString QDStBuiltinProject::portDirectory(QDStProject* project) {
  if (!project) return QString();
  QDStConfiguration* conf = project->currentConfiguration();
  const QString dir = conf ? conf->property("targetFullPath").toString() : QString();
  return !dir.isEmpty() && QFileInfo(dir).isDir() ? dir : QString();
}
